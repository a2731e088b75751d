#include "batch/gradeOutputFiles.h"

#include "batch/gradeOutputs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string reason(int error)
{
    return std::strerror(error ? error : EIO);
}

// Whether a file can be made in `folder`: made and removed again, as no test of permissions
// alone can tell (a read-only disk, a full one, another user's folder read as root).
std::optional<std::string> cannotMakeIn(const fs::path& folder)
{
    std::string name = (folder / ".taviksim-XXXXXX").string();
    errno = 0;
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return reason(errno);
    ::close(fd);
    ::unlink(name.c_str());
    return std::nullopt;
}

bool writeWhole(const fs::path& path, const std::string& text)
{
    std::error_code ignored;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

std::optional<std::string> GradeOutputFiles::inputAt(const fs::path& output, const fs::path& casesPath,
                                                     const std::string& casesName, const std::vector<std::string>& files,
                                                     const fs::path& workingDir)
{
    std::error_code error;
    if (fs::equivalent(output, casesPath, error))
        return "the case file " + casesName;
    for (const std::string& file : files)
        if (fs::equivalent(output, workingDir / file, error))
            return "the file " + file;
    return std::nullopt;
}

std::optional<GradeOutputFiles> GradeOutputFiles::open(const BatchOptions& options, const fs::path& workingDir,
                                                       const fs::path& casesPath, std::string* error)
{
    const auto fail = [error](const std::string& why) -> std::optional<GradeOutputFiles> {
        *error = why;
        return std::nullopt;
    };
    // The inputs by the file each is, looked at once: a class of a thousand files, each with
    // outputs left from the last run, is checked in a moment rather than a million looks.
    std::map<std::pair<dev_t, ino_t>, std::string> inputs;
    const auto identity = [](const fs::path& path) -> std::optional<std::pair<dev_t, ino_t>> {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return std::nullopt;
        return std::pair{status.st_dev, status.st_ino};
    };
    if (const auto at = identity(casesPath))
        inputs.emplace(*at, "the case file " + *options.cases);
    for (const std::string& file : options.files)
        if (const auto at = identity(workingDir / file))
            inputs.emplace(*at, "the file " + file);
    const auto clash = [&](const fs::path& path) -> std::optional<std::string> {
        const auto at = identity(path);
        if (!at || !inputs.contains(*at))
            return std::nullopt;
        return inputs.at(*at);
    };
    GradeOutputFiles outputs;
    outputs.files = options.files;
    // The files of the class already opened, so that two options never write one file: the
    // table (opened before these) and each one opened here.
    std::vector<std::pair<std::pair<dev_t, ino_t>, std::string>> opened;
    if (options.csv)
        if (const auto at = identity(workingDir / *options.csv))
            opened.emplace_back(*at, "--csv " + *options.csv);

    const auto whole = [&](const std::optional<std::string>& given, const std::string& option,
                           const std::string& what) -> std::optional<std::string> {
        const fs::path path = workingDir / *given;
        if (const std::optional<std::string> input = clash(path))
            return option + " " + *given + " is " + *input + ": " + what + " would be written over it";
        if (const auto at = identity(path))
            for (const auto& [other, name] : opened)
                if (other == *at)
                    return option + " " + *given + " is the file of " + name + ": each output needs a file of its own";
        errno = 0;
        auto stream = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!stream->is_open())
            return "cannot write " + what + " " + *given + ": " + reason(errno);
        if (const auto at = identity(path))
            opened.emplace_back(*at, option + " " + *given);
        (option == "--junit" ? outputs.junit : outputs.report) = Whole{option, *given, std::move(stream)};
        return std::nullopt;
    };
    const auto folder = [&](const std::optional<std::string>& given, const std::string& option, const std::string& what,
                            const std::string& suffix) -> std::optional<std::string> {
        const fs::path path = workingDir / *given;
        if (const std::optional<std::string> input = clash(path))
            return option + " " + *given + " is " + *input + ": it must be a folder for " + what;
        std::error_code made;
        fs::create_directories(path, made);
        if (made || !fs::is_directory(path))
            return "cannot write " + what + " in " + *given + ": "
                + (made ? made.message() : std::string("it is not a folder"));
        if (const std::optional<std::string> why = cannotMakeIn(path))
            return "cannot write " + what + " in " + *given + ": " + *why;
        // Two FILEs that come to one name, or an output that is an input, are told now.
        std::map<fs::path, std::string> taken;
        for (const std::string& file : options.files) {
            const fs::path name = gradeOutputs::outputName(file, suffix);
            const auto [at, fresh] = taken.emplace(name, file);
            if (!fresh)
                return option + " " + *given + ": " + at->second + " and " + file + " would both be written to "
                    + (fs::path(*given) / name).string();
            if (const std::optional<std::string> input = clash(path / name))
                return option + " " + *given + ": " + (fs::path(*given) / name).string() + " is " + *input
                    + ": it would be written over";
        }
        (option == "--results-json" ? outputs.results : outputs.feedback) = Folder{option, *given, path, suffix};
        return std::nullopt;
    };

    std::optional<std::string> why;
    if (!why && options.junit)
        why = whole(options.junit, "--junit", "the JUnit file");
    if (!why && options.report)
        why = whole(options.report, "--report", "the class report");
    if (!why && options.resultsJson)
        why = folder(options.resultsJson, "--results-json", "the results", ".json");
    if (!why && options.feedback)
        why = folder(options.feedback, "--feedback", "the feedback", ".txt");
    if (why)
        return fail(*why);
    return outputs;
}

bool GradeOutputFiles::fileGraded(const GradeCases& cases, FileGrade grade, std::string* error)
{
    const auto write = [&](const std::optional<Folder>& folder, const std::string& text) {
        if (!folder)
            return true;
        const fs::path name = gradeOutputs::outputName(grade.file, folder->suffix);
        errno = 0;
        if (writeWhole(folder->path / name, text))
            return true;
        *error = "cannot write " + (fs::path(folder->given) / name).string() + ": " + reason(errno);
        return false;
    };
    if (results && !write(results, gradeOutputs::platformJson(cases, grade)))
        return false;
    if (feedback && !write(feedback, gradeOutputs::feedback(cases, grade)))
        return false;
    if (junit || report)
        grades.push_back(std::move(grade));
    return true;
}

bool GradeOutputFiles::classGraded(const GradeCases& cases, std::string* error)
{
    const auto write = [&](std::optional<Whole>& whole, const std::string& text) {
        errno = 0;
        *whole->stream << text;
        whole->stream->flush();
        if (*whole->stream)
            return true;
        *error = "cannot write " + whole->given + ": " + reason(errno);
        return false;
    };
    if (junit && !write(junit, gradeOutputs::junit(cases, grades)))
        return false;
    if (report && !write(report, gradeOutputs::classReport(cases, grades)))
        return false;
    return true;
}
