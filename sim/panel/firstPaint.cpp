#include "panel/firstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

FirstPaint::FirstPaint(QWidget* watched, std::function<void()> then_) : QObject(watched), then(std::move(then_))
{
    watched->installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && then) {
        watched->removeEventFilter(this);
        // Once the whole window has been painted and flushed, not in the middle of it.
        QTimer::singleShot(0, this, std::exchange(then, nullptr));
    }
    return false;
}
