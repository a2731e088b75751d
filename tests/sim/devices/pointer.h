/*
 * Sends left-button presses and releases straight to a canvas's viewport; each is handled before
 * the call returns.
 */
#pragma once

#include "panel/canvasView.h"

#include <QCoreApplication>
#include <QMouseEvent>

// Real pointer events on a canvas's viewport, at canvas pixels.
inline void sendPointer(CanvasView* view, QEvent::Type type, int x, int y)
{
    QWidget* target = view->viewport();
    // The half pixel aims at the pixel's centre, away from its edges.
    const QPointF local(x + 0.5, y + 0.5);
    // Qt reports the buttons still down after the event, so a release carries none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void pressAt(CanvasView* view, QPoint at)
{
    sendPointer(view, QEvent::MouseButtonPress, at.x(), at.y());
}

inline void releaseAt(CanvasView* view, QPoint at)
{
    sendPointer(view, QEvent::MouseButtonRelease, at.x(), at.y());
}

inline void flick(CanvasView* view, QPoint at)
{
    pressAt(view, at);
    releaseAt(view, at);
}
