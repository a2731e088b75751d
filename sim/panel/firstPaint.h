#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Calls a function once, after a widget's first paint has been handled and put on the screen.
// Owned by the widget it watches.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* watched, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> then;
};
