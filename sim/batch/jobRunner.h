#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs numbered jobs on threads, in a process of its own, and hands their results back in the
// order of their numbers. Threads make a class of short programs as quick as one process can
// be; the process of their own means a job that brings its runner down costs only its own
// result: the jobs that were under way when it died are run again one by one, and the one
// that dies again is reported by `crashed`.
class JobRunner {
public:
    struct Result {
        std::string line; // what is written for the job
        int status = 0;   // the job's exit status
        std::string row;  // a second output, for a table
    };
    using Job = std::function<Result(std::size_t index)>;
    // The result for a job whose run died; `why` says how ("killed by signal 11").
    using Crashed = std::function<Result(std::size_t index, const std::string& why)>;
    // Takes each result, in order; false stops the run (the output cannot be written).
    using Deliver = std::function<bool(std::size_t index, const Result& result)>;

    // `stopFd`, when not -1, is watched throughout (a StopSignals' fd): once it is readable the
    // worker is killed and the run ends with the results delivered so far.
    explicit JobRunner(int threads, int stopFd = -1);

    // Runs jobs 0 to count - 1; false when `deliver` stopped the run or `stopFd` did.
    bool run(std::size_t count, const Job& job, const Crashed& crashed, const Deliver& deliver) const;

private:
    int threads;
    int stopFd;
};
