#include "panel/qtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title, const QString& dir,
                                           const QString& filterText, const QString& extension)
{
    const QString filter = QStringLiteral("%1 (*%2)").arg(filterText, extension);
    const QString chosen = QFileDialog::getOpenFileName(parent, title, dir, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool QtDialogs::askOkCancel(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

void QtDialogs::showInfo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& title, const QString& label)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::clipboardText()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void QtDialogs::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}
