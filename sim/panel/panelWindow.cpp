#include "panel/panelWindow.h"

#include "panel/platform.h"

#include <QCloseEvent>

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
    if (!onCloseRequest || onCloseRequest())
        event->accept();
    else
        event->ignore();
}
