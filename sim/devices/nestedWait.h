#pragma once

class QEventLoop;

// A wait that keeps the event loop going on the GUI thread until something wakes it: the
// keypad read holds its instruction this way while the windows keep working. Tests put in a
// wait of their own.
class NestedWait {
public:
    virtual ~NestedWait() = default;
    // Returns once wake() has been called, or early when the application is quitting.
    virtual void wait() = 0;
    virtual void wake() = 0;
};

// The real one: a nested event loop.
class EventLoopWait : public NestedWait {
public:
    void wait() override;
    void wake() override;

private:
    QEventLoop* loop = nullptr;
};
