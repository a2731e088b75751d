#include "devices/nestedWait.h"

#include <QEventLoop>

void EventLoopWait::wait()
{
    QEventLoop nested;
    QEventLoop* const outer = loop;
    loop = &nested;
    // Returns at once when the application has been told to quit.
    nested.exec();
    loop = outer;
}

void EventLoopWait::wake()
{
    if (loop)
        loop->quit();
}
