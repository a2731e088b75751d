#include "batch/gradeOutputFiles.h"

#include "batch/gradeOutputs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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

namespace {

using Identity = std::pair<dev_t, ino_t>;

// The file `path` is, when there is one: two spellings of one file have one identity.
std::optional<Identity> identity(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    if (fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal())
        return true;
    const std::optional<Identity> first = identity(a);
    return first && first == identity(b);
}

struct Output {
    const std::optional<std::string>& given;
    std::string option;
    std::string what;
    std::string suffix; // empty for a file of the class, else added to each FILE's name in the folder
};

} // namespace

std::optional<std::string> GradeOutputFiles::refusal(const BatchOptions& options, const fs::path& workingDir,
                                                     const fs::path& casesPath)
{
    // The inputs by the file each is, looked at once: a class of a thousand files, each with
    // outputs left from the last run, is checked in a moment rather than a million looks.
    std::map<Identity, std::string> inputs;
    if (const auto at = identity(casesPath))
        inputs.emplace(*at, "the case file " + *options.cases);
    for (const std::string& file : options.files)
        if (const auto at = identity(workingDir / file))
            inputs.emplace(*at, "the file " + file);
    if (options.solution)
        if (const auto at = identity(workingDir / *options.solution))
            inputs.emplace(*at, "the model solution " + *options.solution);
    const auto clash = [&](const fs::path& path) -> std::optional<std::string> {
        const auto at = identity(path);
        if (!at || !inputs.contains(*at))
            return std::nullopt;
        return inputs.at(*at);
    };

    // The class's files, the table first: no two options may write one.
    std::vector<std::pair<fs::path, std::string>> taken;
    const Output outputs[] = {{options.csv, "--csv", "the class table", ""},
                              {options.junit, "--junit", "the JUnit file", ""},
                              {options.report, "--report", "the class report", ""},
                              {options.resultsJson, "--results-json", "the results", ".json"},
                              {options.feedback, "--feedback", "the feedback", ".txt"}};
    for (const Output& output : outputs) {
        if (!output.given)
            continue;
        const std::string& given = *output.given;
        const fs::path path = workingDir / given;
        if (const std::optional<std::string> input = clash(path))
            return output.option + " " + given + " is " + *input + ": "
                + (output.suffix.empty() ? output.what + " would be written over it"
                                         : "it must be a folder for " + output.what);
        if (output.suffix.empty()) {
            for (const auto& [other, name] : taken)
                if (sameFile(path, other))
                    return output.option + " " + given + " is the file of " + name + ": each output needs a file of its own";
            taken.emplace_back(path, output.option + " " + given);
            continue;
        }
        // Two FILEs that come to one name, or an output that is an input, are told now.
        std::map<fs::path, std::string> names;
        for (const std::string& file : options.files) {
            const fs::path name = gradeOutputs::outputName(file, output.suffix);
            const auto [at, fresh] = names.emplace(name, file);
            if (!fresh)
                return output.option + " " + given + ": " + at->second + " and " + file + " would both be written to "
                    + (fs::path(given) / name).string();
            if (const std::optional<std::string> input = clash(path / name))
                return output.option + " " + given + ": " + (fs::path(given) / name).string() + " is " + *input
                    + ": it would be written over";
        }
    }
    return std::nullopt;
}

GradeOutputFiles::Whole& GradeOutputFiles::Whole::operator=(Whole&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        given = std::move(other.given);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

GradeOutputFiles::Whole::~Whole()
{
    if (fd >= 0)
        ::close(fd);
}

bool GradeOutputFiles::Whole::write(const std::string& text) const
{
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<GradeOutputFiles> GradeOutputFiles::open(const BatchOptions& options, const GradeCases& cases,
                                                       const fs::path& workingDir, std::string* error)
{
    GradeOutputFiles outputs;
    outputs.files = options.files;
    // The folders first, then the class's files, so that a folder that cannot be made leaves
    // last run's table, JUnit file and report as they were.
    const auto folder = [&](const std::optional<std::string>& given, const std::string& what, const std::string& suffix,
                            std::optional<Folder>& into) -> std::optional<std::string> {
        if (!given)
            return std::nullopt;
        const fs::path path = workingDir / *given;
        std::error_code made;
        fs::create_directories(path, made);
        if (made || !fs::is_directory(path))
            return "cannot write " + what + " in " + *given + ": "
                + (made ? made.message() : std::string("it is not a folder"));
        if (const std::optional<std::string> why = cannotMakeIn(path))
            return "cannot write " + what + " in " + *given + ": " + *why;
        into = Folder{*given, path, suffix};
        return std::nullopt;
    };
    std::optional<std::string> why = folder(options.resultsJson, "the results", ".json", outputs.results);
    if (!why)
        why = folder(options.feedback, "the feedback", ".txt", outputs.feedback);

    // Each class file is opened as it is, not emptied: only once every one has opened is any
    // emptied, and a file this run made is removed again if another cannot open.
    struct Opening {
        const std::optional<std::string>& given;
        std::string what;
        std::optional<Whole>& into;
    };
    const Opening openings[] = {{options.csv, "the class table", outputs.table},
                                {options.junit, "the JUnit file", outputs.junit},
                                {options.report, "the class report", outputs.report}};
    std::vector<fs::path> made;
    for (const Opening& opening : openings) {
        if (why)
            break;
        if (!opening.given)
            continue;
        const fs::path path = workingDir / *opening.given;
        errno = 0;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            made.push_back(path);
        else if (errno == EEXIST)
            fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            why = "cannot write " + opening.what + " " + *opening.given + ": " + reason(errno);
            break;
        }
        opening.into.emplace(*opening.given, fd);
    }
    for (const Opening& opening : openings) {
        if (why || !opening.into)
            continue;
        // A device or a pipe (/dev/null for a teacher who wants only the lines) has nothing
        // to empty, and refuses to be truncated.
        struct stat status {};
        if (::fstat(opening.into->fd, &status) == 0 && !S_ISREG(status.st_mode))
            continue;
        if (::ftruncate(opening.into->fd, 0) != 0)
            why = "cannot write " + opening.what + " " + *opening.given + ": " + reason(errno);
    }
    if (why) {
        for (const Opening& opening : openings)
            opening.into.reset();
        for (const fs::path& path : made)
            ::unlink(path.c_str());
        *error = *why;
        return std::nullopt;
    }
    if (outputs.table)
        outputs.tableText = FileGrade::csvHeader(cases);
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
    if (table)
        tableText += grade.csvRow();
    if (junit || report)
        grades.push_back(std::move(grade));
    return true;
}

bool GradeOutputFiles::classGraded(const GradeCases& cases, std::string* error)
{
    const auto write = [&](const std::optional<Whole>& whole, const std::string& name, const std::string& text) {
        errno = 0;
        if (whole->write(text))
            return true;
        *error = "cannot write " + name + ": " + reason(errno);
        return false;
    };
    if (table && !write(table, "the class table " + table->given, tableText))
        return false;
    if (junit && !write(junit, junit->given, gradeOutputs::junit(cases, grades)))
        return false;
    if (report && !write(report, report->given, gradeOutputs::classReport(cases, grades)))
        return false;
    return true;
}
