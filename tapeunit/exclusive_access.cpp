/*
 * Serialises jobs on the window's thread with one depth counter that only that thread touches, so
 * it needs no lock. While the counter is above zero, submit queues what arrives. When the
 * outermost action ends, drain runs the queue in arrival order.
 */
#include "exclusive_access.h"

#include <chrono>

namespace tapeunit {

ExclusiveAccess::ExclusiveAccess(QObject* parent) : QObject(parent) {}

void ExclusiveAccess::action(const Job& job)
{
    ++depth_;
    try {
        job();
    } catch (...) {
        --depth_;
        // Held-back jobs run even when the action failed; otherwise their callers would go on
        // waiting.
        drain();
        throw;
    }
    --depth_;
    drain();
}

bool ExclusiveAccess::run_on_window_thread(Job job, const std::atomic<bool>& abandon)
{
    auto pending = std::make_shared<Pending>();
    pending->job = std::move(job);
    std::future<void> done = pending->done.get_future();
    // The lambda shares ownership of pending, so the promise outlives a caller that gives up.
    QMetaObject::invokeMethod(this, [this, pending] { submit(pending); }, Qt::QueuedConnection);
    using namespace std::chrono_literals;
    while (done.wait_for(20ms) != std::future_status::ready) {
        if (abandon)
            return false;
    }
    // Rethrows in the calling thread whatever the job threw.
    done.get();
    return true;
}

void ExclusiveAccess::submit(const std::shared_ptr<Pending>& pending)
{
    if (busy()) {
        waiting_.push_back(pending);
        return;
    }
    run(pending);
}

void ExclusiveAccess::run(const std::shared_ptr<Pending>& pending)
{
    ++depth_;
    try {
        pending->job();
        pending->done.set_value();
    } catch (...) {
        pending->done.set_exception(std::current_exception());
    }
    --depth_;
}

void ExclusiveAccess::drain()
{
    while (!busy() && !waiting_.empty()) {
        std::shared_ptr<Pending> next = waiting_.front();
        waiting_.pop_front();
        run(next);
    }
}

}  // namespace tapeunit
