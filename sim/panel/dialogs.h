#pragma once

#include <QString>

#include <optional>

class QWidget;

// Every modal question the simulator asks goes through here, so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A file-open dialog with one filter; nullopt when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& dir,
                                            const QString& filterText, const QString& extension) = 0;
    // true for OK, false for Cancel.
    virtual bool askOkCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void showInfo(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
};
