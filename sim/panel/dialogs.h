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

    // The editor's questions. A stand-in that does not answer them behaves as a user who
    // cancels and an empty clipboard.
    // A one-line input box; nullopt when the user cancels.
    virtual std::optional<QString> askText(QWidget* /*parent*/, const QString& /*title*/, const QString& /*label*/)
    {
        return std::nullopt;
    }
    // The clipboard's text; nullopt when it holds none.
    virtual std::optional<QString> clipboardText() { return std::nullopt; }
    virtual void setClipboardText(const QString& /*text*/) {}
};
