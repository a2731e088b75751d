#include "batch/batchRunner.h"

#include "batch/batchSession.h"
#include "batch/fileGrade.h"
#include "batch/gradeCases.h"
#include "batch/gradeOutputFiles.h"
#include "batch/jobRunner.h"
#include "batch/modelSolution.h"
#include "batch/preparedProgram.h"
#include "batch/programShelf.h"
#include "batch/runFolder.h"
#include "batch/runReport.h"
#include "batch/stopSignals.h"
#include "batch/traceWatcher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What a run of a file gives when it cannot run: the file did not assemble.
RunResult notAssembled(const std::string& file, const std::vector<std::string>& messages)
{
    RunResult result;
    result.file = file;
    result.loaded = false;
    result.stop = "Assembly failed";
    result.assembler = messages;
    return result;
}

int statusOf(const RunResult& result)
{
    if (!result.loaded)
        return BatchRunner::loadFailed;
    return result.halted ? BatchRunner::allHalted : BatchRunner::runStoppedOtherwise;
}

} // namespace

BatchRunner::BatchRunner(Write out_, Write err_, std::string workingDir_)
    : out(std::move(out_)), err(std::move(err_)), workingDir(std::move(workingDir_))
{
}

int BatchRunner::run(const std::vector<std::string>& arguments)
{
    std::string error;
    const std::optional<BatchOptions> options = BatchOptions::parse(arguments, &error);
    if (!options) {
        err("taviksim: " + error + '\n' + BatchOptions::usage() + '\n');
        return badCommandLine;
    }
    switch (options->mode) {
    case BatchOptions::Mode::help:
        return out(BatchOptions::help()) ? allHalted : cannotWrite("the help");
    case BatchOptions::Mode::grade:
        return runGrade(*options);
    case BatchOptions::Mode::trace:
        return runTrace(*options);
    case BatchOptions::Mode::fill:
        return runFill(*options);
    case BatchOptions::Mode::batch:
        break;
    }
    return runBatch(*options);
}

int BatchRunner::jobs(const BatchOptions& options) const
{
    if (options.jobs > 0)
        return options.jobs;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

std::string signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace

// The rows of the tape image the options name, relative to the working folder: nothing
// inside when there is no tape, nothing at all (with the complaint made) when it cannot be read.
std::optional<std::optional<tapeunit::TapeImage>> BatchRunner::tapeOf(const BatchOptions& options)
{
    if (!options.tape)
        return std::optional<tapeunit::TapeImage>();
    std::string why;
    std::optional<tapeunit::TapeImage> image =
        FileGrade::readTape(fs::path(workingDir) / *options.tape, *options.tape, options.followLinks, &why);
    if (!image) {
        err("taviksim: " + why + '\n');
        return std::nullopt;
    }
    return image;
}

int BatchRunner::cannotWrite(const std::string& what)
{
    err("taviksim: cannot write " + what + ": " + std::strerror(errno ? errno : EIO) + '\n');
    return notWritten;
}

int BatchRunner::runBatch(const BatchOptions& options)
{
    const auto tape = tapeOf(options);
    if (!tape)
        return badCommandLine;

    int status = allHalted;
    std::size_t done = 0;
    // As for --grade: the folders sources are assembled in are inside this one, and a signal
    // ends the run with the lines so far whole.
    const RunFolder folder;
    const StopSignals signals;
    const auto job = [&](std::size_t i) {
        // A machine of its own for every file: nothing one program leaves behind (timers,
        // tone attributes, keypad words taken, the tape's head) reaches the next.
        const std::string& file = options.files[i];
        const PreparedProgram program(file, workingDir, options.followLinks, folder.path().value_or(fs::path()));
        RunResult result = notAssembled(file, program.messages());
        if (program.unreadable()) {
            result.stop = *program.unreadable();
            result.assembler.clear();
        } else if (program.loadPath()) {
            BatchSession session(options.inputs, *tape, workingDir);
            result = session.run(*program.loadPath());
            result.file = file;
        }
        return JobRunner::Result{RunReport::jsonLine(result), statusOf(result), {}};
    };
    const auto crashed = [&](std::size_t i, const std::string& why) {
        RunResult result;
        result.file = options.files[i];
        result.stop = "the run crashed: " + why;
        return JobRunner::Result{RunReport::jsonLine(result), runStoppedOtherwise, {}};
    };
    const auto deliver = [&](std::size_t, const JobRunner::Result& result) {
        // A file that did not load outweighs one that did not halt.
        if (result.status == loadFailed || (result.status == runStoppedOtherwise && status == allHalted))
            status = result.status;
        if (!out(result.line))
            return false;
        ++done;
        return true;
    };
    const bool finished = JobRunner(jobs(options), signals.fd()).run(options.files.size(), job, crashed, deliver);
    if (const std::optional<int> signal = signals.caught()) {
        const std::size_t left = options.files.size() - done;
        return stoppedBy(*signal, std::to_string(left) + (left == 1 ? " file" : " files") + " not run");
    }
    if (!finished)
        return cannotWrite("the results");
    return status;
}

std::optional<BatchRunner::CaseFile> BatchRunner::caseFile(const std::string& name, const BatchOptions& options,
                                                           bool resolve, int stopFd, const fs::path& temporaryBase)
{
    std::string error;
    const std::string casesPath = (fs::path(workingDir) / name).string();
    std::optional<GradeCases> cases = GradeCases::read(casesPath, &error);
    if (!cases) {
        // The teacher is told of the file by the name they gave.
        if (error.starts_with(casesPath))
            error.replace(0, casesPath.size(), name);
        err("taviksim: " + error + '\n');
        return std::nullopt;
    }
    std::optional<FileGrade::Tapes> tapes = FileGrade::readTapes(*cases, name, options.followLinks, &error);
    if (!tapes) {
        err("taviksim: " + error + '\n');
        return std::nullopt;
    }
    CaseFile file{casesPath, *cases, std::move(*tapes), std::move(*cases)};
    if (!resolve || !file.read.needsSolution())
        return file;
    if (!options.solution) {
        err("taviksim: " + file.read.withoutSolution(name).value_or(name) + '\n');
        return std::nullopt;
    }
    const PreparedProgram model(*options.solution, workingDir, options.followLinks, temporaryBase);
    std::optional<GradeCases> filled = ModelSolution::fillIn(file.read, file.tapes, model, *options.solution,
                                                             workingDir, options.seed, &error, stopFd);
    if (!filled) {
        // A signal is told by the caller, which knows what it left undone.
        if (!StopSignals::raised(stopFd))
            err("taviksim: " + error + '\n');
        return std::nullopt;
    }
    file.cases = std::move(*filled);
    return file;
}

int BatchRunner::stoppedBy(int signal, const std::string& left)
{
    err("taviksim: stopped by " + signalName(signal) + ": " + left + '\n');
    return 128 + signal;
}

int BatchRunner::runFill(const BatchOptions& options)
{
    const RunFolder folder;
    const StopSignals signals;
    const std::optional<CaseFile> file =
        caseFile(*options.cases, options, true, signals.fd(), folder.path().value_or(fs::path()));
    if (const std::optional<int> signal = signals.caught())
        return stoppedBy(*signal, "the case file was not filled in");
    if (!file)
        return badCommandLine;
    // Read once more as text: the file was checked as a regular file of at most 1 MiB.
    std::ifstream in(file->path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        err("taviksim: cannot read the case file " + *options.cases + '\n');
        return badCommandLine;
    }
    std::string unfilled;
    const std::optional<std::string> filled =
        ModelSolution::filledText(text, file->read, file->cases, *options.cases, &unfilled);
    if (!filled) {
        err("taviksim: " + unfilled + '\n');
        return badCommandLine;
    }
    if (!out(*filled))
        return cannotWrite("the case file");
    return allHalted;
}

int BatchRunner::runGrade(const BatchOptions& options)
{
    // Made before the model runs and the worker starts, and gone after both: whatever becomes
    // of a worker, the folders it assembled in go with this one.
    const RunFolder folder;
    const StopSignals signals;
    const auto notGraded = [&](std::size_t left) {
        return std::to_string(left) + (left == 1 ? " file" : " files") + " not graded";
    };
    const std::optional<CaseFile> file =
        caseFile(*options.cases, options, true, signals.fd(), folder.path().value_or(fs::path()));
    if (const std::optional<int> signal = signals.caught())
        return stoppedBy(*signal, notGraded(options.files.size()));
    if (!file)
        return badCommandLine;
    const std::string& casesPath = file->path;
    const GradeCases* const cases = &file->cases;
    const FileGrade::Tapes& tapes = file->tapes;

    // The table and the other outputs are opened before anything runs, so that one that cannot
    // be written is told before the class has run, and never over the case file or a student's
    // file; every path is checked before any is opened.
    std::string unwritten;
    if (const std::optional<std::string> refused = GradeOutputFiles::refusal(options, workingDir, casesPath)) {
        err("taviksim: " + *refused + '\n');
        return badCommandLine;
    }
    std::optional<GradeOutputFiles> outputs = GradeOutputFiles::open(options, *cases, workingDir, &unwritten);
    if (!outputs) {
        err("taviksim: " + unwritten + '\n');
        return badCommandLine;
    }

    // Every case of every file is a job of its own, so that the cores share out a class of one
    // file with long cases as well as a class of many. A file's line goes out with its last case.
    const std::size_t perFile = cases->cases.size();
    FileGrade grade;
    std::size_t graded = 0;
    ProgramShelf programs(options.files, perFile, workingDir, options.followLinks, folder.path().value_or(fs::path()));
    const auto job = [&](std::size_t k) {
        const std::shared_ptr<const PreparedProgram> program = programs.take(k / perFile);
        const FileGrade::Outcome outcome =
            FileGrade::runCase(*cases, tapes, *program, workingDir, k % perFile, options.seed);
        return JobRunner::Result{outcome.serialized(), allHalted, {}};
    };
    const auto crashed = [&](std::size_t k, const std::string& why) {
        return JobRunner::Result{FileGrade::crashed(cases->cases[k % perFile], why).serialized(), allHalted, {}};
    };
    const auto deliver = [&](std::size_t k, const JobRunner::Result& result) {
        if (k % perFile == 0) {
            grade = FileGrade();
            grade.file = options.files[k / perFile];
            grade.maxPoints = cases->maxPoints();
        }
        grade.add(FileGrade::Outcome::parse(result.line));
        if (k % perFile != perFile - 1)
            return true;
        // The student's own files first: once the line is out, they are whole.
        if (!outputs->fileGraded(*cases, grade, &unwritten) || !out(grade.jsonLine()))
            return false;
        ++graded;
        return true;
    };
    const bool done = JobRunner(jobs(options), signals.fd()).run(options.files.size() * perFile, job, crashed, deliver);
    const std::optional<int> signal = signals.caught();
    if (!unwritten.empty()) {
        err("taviksim: " + unwritten + '\n');
        return notWritten;
    }
    if (!done && !signal)
        return cannotWrite("the results");
    // The lines so far are whole and stay; the table holds their rows.
    const int status = signal ? stoppedBy(*signal, notGraded(options.files.size() - graded)) : allHalted;

    if (!outputs->classGraded(*cases, &unwritten)) {
        err("taviksim: " + unwritten + '\n');
        return notWritten;
    }
    return status;
}

int BatchRunner::runTrace(const BatchOptions& options)
{
    std::optional<std::optional<tapeunit::TapeImage>> tape;
    std::optional<CaseFile> caseSet;
    RunInputs inputs = options.inputs;
    if (options.traceCases) {
        // A case's inputs, random start included, as grading gives them; no expected value is
        // looked at, so none need come from a model solution.
        caseSet = caseFile(*options.traceCases, options, false);
        if (!caseSet)
            return badCommandLine;
        const auto c = std::find_if(caseSet->read.cases.begin(), caseSet->read.cases.end(),
                                    [&](const GradeCase& one) { return one.name == *options.caseName; });
        if (c == caseSet->read.cases.end()) {
            err("taviksim: " + *options.traceCases + " has no case named \"" + *options.caseName + "\"\n");
            return badCommandLine;
        }
        inputs = FileGrade::inputsOf(*c, options.seed);
        inputs.maxInstructions = std::min(inputs.maxInstructions, options.inputs.maxInstructions);
        tape.emplace();
        if (c->tape)
            tape->emplace(caseSet->tapes.at(*c->tape));
    } else {
        tape = tapeOf(options);
    }
    if (!tape)
        return badCommandLine;
    const std::string& file = options.files.front();
    // Caught from before the source is assembled, so that its folder goes however the trace ends.
    const StopSignals signals;
    const RunFolder folder;
    const PreparedProgram program(file, workingDir, options.followLinks, folder.path().value_or(fs::path()));
    if (program.unreadable()) {
        err("taviksim: " + *program.unreadable() + '\n');
        return loadFailed;
    }
    if (!program.loadPath()) {
        err("taviksim: " + file + " does not assemble:\n");
        for (const std::string& message : program.messages())
            err(message + '\n');
        return loadFailed;
    }
    TraceWatcher watcher(out, signals.fd());
    BatchSession session(inputs, *tape, workingDir);
    const RunResult result = session.run(*program.loadPath(), &watcher);
    if (const std::optional<int> signal = signals.caught()) {
        // Every line written is whole; the stop line is left out, as the run did not stop.
        err("taviksim: stopped by " + signalName(*signal) + " after " + std::to_string(result.executed)
            + " instructions\n");
        return 128 + *signal;
    }
    if (!result.loaded) {
        if (!watcher.written())
            return cannotWrite("the trace");
        err("taviksim: " + file + ": " + result.stop + '\n');
        return loadFailed;
    }
    // The last line says why and where the run stopped, whatever the stop.
    if (!watcher.written() || !out(TraceWatcher::stopLine(result)))
        return cannotWrite("the trace");
    return statusOf(result);
}

bool BatchRunner::wanted(int argc, char* argv[])
{
    return BatchOptions::wanted(std::vector<std::string>(argv, argv + argc));
}

int BatchRunner::main(int argc, char* argv[])
{
    // Nothing is drawn and no event loop runs: there is no application object, and so no
    // window system to find. Each piece of output is one whole line or more, flushed at once:
    // a file's result is out as soon as it is known, so a run stopped halfway loses nothing
    // that was finished and never leaves half a line. A write that fails is reported.
    const auto writeTo = [](std::FILE* stream) {
        return [stream](std::string_view text) {
            return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
        };
    };
    std::error_code error;
    const fs::path here = fs::current_path(error);
    BatchRunner runner(writeTo(stdout), writeTo(stderr), error ? std::string(".") : here.string());
    const int status = runner.run(std::vector<std::string>(argv, argv + argc));
    if (status != notWritten && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        return runner.cannotWrite("the results");
    return status;
}
