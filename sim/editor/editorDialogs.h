#pragma once

#include <QString>

#include <optional>

class QWidget;

// The modal questions and the clipboard the editor uses, so tests can answer them. The
// simulator's dialogs implement them beside its own boxes.
class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;

    // A file-open dialog with one filter; nullopt when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& dir,
                                            const QString& filterText, const QString& extension) = 0;

    // A stand-in that does not answer the rest behaves as a user who cancels and an empty
    // clipboard.
    // A one-line input box; nullopt when the user cancels.
    virtual std::optional<QString> askText(QWidget* /*parent*/, const QString& /*title*/, const QString& /*label*/)
    {
        return std::nullopt;
    }
    // The clipboard's text; nullopt when it holds none.
    virtual std::optional<QString> clipboardText() { return std::nullopt; }
    virtual void setClipboardText(const QString& /*text*/) {}
};
