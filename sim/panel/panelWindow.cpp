#include "panel/panelWindow.h"

#include "panel/platform.h"

#include <QCloseEvent>
#include <QKeyEvent>

PanelWindow::PanelWindow(const QString& title, const QString& geometry, QWidget* owner)
    : QWidget(owner, owner ? Qt::Window : Qt::WindowFlags())
{
    setWindowTitle(title);
    const QRect place = geometryRect(geometry);
    setFixedSize(place.size());
    move(place.topLeft());
}

void PanelWindow::closeEvent(QCloseEvent* event)
{
    // With no callback set, the window simply closes.
    if (!onCloseRequest || onCloseRequest())
        event->accept();
    else
        event->ignore();
}

void PanelWindow::keyPressEvent(QKeyEvent* event)
{
    // A key held down repeats; the panel's keys decide which of them act on each repeat.
    if (onKey && onKey(event->keyCombination().toCombined(), event->isAutoRepeat()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
