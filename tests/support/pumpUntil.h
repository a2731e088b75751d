#pragma once

#include <QCoreApplication>

#include <chrono>
#include <thread>

// Keeps the event loop going until `done()` holds or `limit` has passed; returns `done()`.
template <class Done>
bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Keeps the event loop going for `span`.
inline void pumpFor(std::chrono::milliseconds span)
{
    pumpUntil([] { return false; }, span);
}
