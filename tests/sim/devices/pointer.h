#pragma once

#include "machine/canvasPainter.h"

#include <QCoreApplication>
#include <QMouseEvent>

// Where a canvas takes its pointer events: the canvas widget itself.
inline QWidget* pointerTarget(CanvasWidget* canvas) { return canvas; }

// Real pointer events on a canvas, at canvas pixels.
template <typename Canvas>
void sendPointer(Canvas* view, QEvent::Type type, int x, int y)
{
    QWidget* target = pointerTarget(view);
    const QPointF local(x + 0.5, y + 0.5);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

template <typename Canvas>
void pressAt(Canvas* view, QPoint at)
{
    sendPointer(view, QEvent::MouseButtonPress, at.x(), at.y());
}

template <typename Canvas>
void releaseAt(Canvas* view, QPoint at)
{
    sendPointer(view, QEvent::MouseButtonRelease, at.x(), at.y());
}

template <typename Canvas>
void flick(Canvas* view, QPoint at)
{
    pressAt(view, at);
    releaseAt(view, at);
}
