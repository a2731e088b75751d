#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>

namespace tapeunit {

// Gives work exclusive use of the reader state on the window's thread. A button action runs
// through `action`; work sent from the service thread runs as soon as no action is under way.
// An action may run a nested event loop (the file dialog of the load button): work arriving
// meanwhile is held back until the action has finished, so it never interleaves with it.
class ExclusiveAccess : public QObject {
public:
    using Job = std::function<void()>;

    explicit ExclusiveAccess(QObject* parent = nullptr);

    // On the window's thread: runs `job` with exclusive access.
    void action(const Job& job);

    // From any other thread: has `job` run on the window's thread and waits until it has run.
    // Gives up waiting, returning false, once `abandon` is set (the program is closing); the
    // job may then never run, so it must own everything it touches apart from the reader.
    bool run_on_window_thread(Job job, const std::atomic<bool>& abandon);

    bool busy() const { return depth_ > 0; }
    // How many jobs from other threads are held back until the action under way has finished.
    std::size_t held() const { return waiting_.size(); }

private:
    struct Pending {
        Job job;
        std::promise<void> done;
    };

    void submit(const std::shared_ptr<Pending>& pending);
    void run(const std::shared_ptr<Pending>& pending);
    void drain();

    int depth_ = 0;
    std::deque<std::shared_ptr<Pending>> waiting_;
};

}  // namespace tapeunit
