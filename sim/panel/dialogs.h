#pragma once

#include "editor/editorDialogs.h"

#include <QString>

class QWidget;

// Every modal question the simulator asks goes through here, so tests can answer them: the
// editor's (the file-open dialog, the input box, the clipboard) and the panel's boxes.
class Dialogs : public EditorDialogs {
public:
    // true for OK, false for Cancel.
    virtual bool askOkCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void showInfo(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
};
