// Jobs run on threads in a worker process: results in the order of the jobs whatever the
// threads, and a job that kills its process costs only its own result.

#include "batch/jobRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Runs small jobs through JobRunner and checks what reaches the deliver callback: the order, the
// text for a job that crashed or threw, and the return value of run. Most tests pass run a job
// count, a job, a crash handler that turns a reason into a Result, and a callback that records
// each result. The last test instead forks a runner, learns the worker's process id through a
// pipe, and watches /proc to see the worker end after the runner is killed.
struct Collected {
    std::vector<std::size_t> order;
    std::vector<std::string> lines;
    std::vector<std::string> rows;

    JobRunner::Deliver deliver()
    {
        // The callback holds a pointer to this object, so the object must outlive the run.
        // Returning true lets the run go on.
        return [this](std::size_t i, const JobRunner::Result& result) {
            order.push_back(i);
            lines.push_back(result.line);
            rows.push_back(result.row);
            return true;
        };
    }
};

JobRunner::Result line(std::size_t i)
{
    return {"job " + std::to_string(i), static_cast<int>(i % 3), "row " + std::to_string(i)};
}

// The reason is put into the line, so the tests can compare the runner's exact wording along with
// the job number.
const JobRunner::Crashed crashed = [](std::size_t i, const std::string& why) {
    return JobRunner::Result{"job " + std::to_string(i) + " crashed: " + why, 9, {}};
};

TEST(JobRunner, ResultsComeInTheOrderOfTheJobsWhateverTheThreads)
{
    for (const int threads : {1, 2, 7}) {
        Collected got;
        // Later jobs finish first: a job's work shrinks with its number.
        const auto job = [](std::size_t i) {
            // volatile keeps the compiler from dropping the loop, whose sum is never used.
            volatile unsigned spin = 0;
            // Job 0 spins 400000 times and job 19 only 20000, so with several threads results tend
            // to be ready out of order.
            for (unsigned k = 0; k < (20 - i) * 20000; ++k)
                spin = spin + k;
            return line(i);
        };
        ASSERT_TRUE(JobRunner(threads).run(20, job, crashed, got.deliver()));
        ASSERT_EQ(got.order.size(), 20u) << threads;
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(got.order[i], i) << threads;
            EXPECT_EQ(got.lines[i], "job " + std::to_string(i)) << threads;
            EXPECT_EQ(got.rows[i], "row " + std::to_string(i)) << threads;
        }
    }
}

TEST(JobRunner, AJobThatKillsItsProcessLeavesNoGap)
{
    for (const int threads : {1, 3}) {
        Collected got;
        const auto job = [](std::size_t i) {
            // Two ways to lose the process: abort raises signal 6, while _Exit ends it with a
            // plain status and runs no exit handlers.
            if (i == 4)
                std::abort();
            if (i == 7)
                std::_Exit(70);
            return line(i);
        };
        ASSERT_TRUE(JobRunner(threads).run(10, job, crashed, got.deliver()));
        ASSERT_EQ(got.lines.size(), 10u) << threads;
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(got.order[i], i);
            if (i == 4)
                EXPECT_EQ(got.lines[i], "job 4 crashed: killed by signal 6 (Aborted)");
            else if (i == 7)
                EXPECT_EQ(got.lines[i], "job 7 crashed: ended with status 70");
            else
                EXPECT_EQ(got.lines[i], "job " + std::to_string(i)) << threads;
        }
    }
}

TEST(JobRunner, AnErrorThrownByAJobIsItsResultAlone)
{
    Collected got;
    const auto job = [](std::size_t i) -> JobRunner::Result {
        // An exception leaves the process alive, so the reason carries the exception's own text
        // rather than a signal or status.
        if (i == 1)
            throw std::runtime_error("out of memory");
        return line(i);
    };
    ASSERT_TRUE(JobRunner(2).run(3, job, crashed, got.deliver()));
    EXPECT_EQ(got.lines, (std::vector<std::string>{"job 0", "job 1 crashed: stopped by an error: out of memory", "job 2"}));
}

TEST(JobRunner, OutputThatCannotBeWrittenStopsTheRun)
{
    std::size_t delivered = 0;
    // True for the first and second result, false for the third, which stands for a failed write.
    const auto deliver = [&](std::size_t, const JobRunner::Result&) { return ++delivered < 3; };
    EXPECT_FALSE(JobRunner(2).run(50, line, crashed, deliver));
    EXPECT_EQ(delivered, 3u) << "nothing is handed on once a write has failed";
}

} // namespace

namespace {

// Whether process `pid` has ended: gone, or a zombie nobody has reaped yet.
bool ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    // The command name stands in parentheses and may itself hold spaces or a parenthesis, so the
    // last one is sought. In "12 (a) b) Z 1" the state letter is two characters after it.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// A runner killed outright (SIGKILL: no handler of its own can run) takes its worker with it,
// so a case that would run for hours does not outlive the grading.
TEST(JobRunner, TheWorkerEndsWhenItsParentIsKilled)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t runner = ::fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        ::close(ends[0]);
        const auto job = [&](std::size_t) {
            // getpid runs inside the job, so the number sent is that of the process running the
            // job; the newline tells the reader it is complete.
            const std::string pid = std::to_string(::getpid()) + "\n";
            (void)!::write(ends[1], pid.data(), pid.size());
            for (;;)
                ::pause();
            return JobRunner::Result{};
        };
        JobRunner(1).run(
            1, job, [](std::size_t, const std::string&) { return JobRunner::Result{}; },
            [](std::size_t, const JobRunner::Result&) { return true; });
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char c = 0;
    // With this process's write end closed, read returns 0 once no other process holds one, so a
    // worker that dies early ends the loop.
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        text += c;
    ::close(ends[0]);
    ASSERT_FALSE(text.empty()) << "the worker never started its job";
    const pid_t worker = static_cast<pid_t>(std::stol(text));
    // The worker must be seen alive first, or the later check would pass without the kill having
    // done anything.
    ASSERT_FALSE(ended(worker));

    ::kill(runner, SIGKILL);
    ::waitpid(runner, nullptr, 0);
    // The worker ends some time after its parent, so its state is polled for up to 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended(worker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ended(worker)) << "worker " << worker << " outlived its parent";
    if (!ended(worker))
        ::kill(worker, SIGKILL);
}

} // namespace
