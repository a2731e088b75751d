/*
 * Answers the Dialogs calls with Qt boxes, a file dialog and the clipboard; a call that shows a
 * box returns only when it is answered or the program ends.
 */
#pragma once

#include "panel/dialogs.h"

// The real modal boxes and file dialog.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& dir,
                                    const QString& filterText, const QString& extension) override;
    bool askOkCancel(QWidget* parent, const QString& title, const QString& text) override;
    void showInfo(QWidget* parent, const QString& title, const QString& text) override;
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label) override;
    // Empty when the clipboard holds no text.
    std::optional<QString> clipboardText() override;
    void setClipboardText(const QString& text) override;
};
