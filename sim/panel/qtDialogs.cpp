#include "panel/qtDialogs.h"

#include <QFileDialog>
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
