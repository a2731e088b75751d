// "Check my program": the page's way into the grader of `taviksim --grade`, run in the page
// itself, case by case, so that the page can show each case as it comes and stay live between
// them. Requests and replies are JSON, as for the page's other bridge, through a session of
// their own (tavik_grade_open), so grading never touches the machine the panel shows.
//
// The page puts the case file into the module's file system beside the programs folder's
// files, so that a tape the case file names is found in the programs folder, and the
// student's source into a folder of its own, where it is graded under its own name.

#include "batch/fileGrade.h"
#include "batch/gradeCases.h"
#include "batch/preparedProgram.h"

#include "tape_image.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One grading: the case file read and checked, its tapes, the program prepared once for all
// the cases, and the file's line as the cases come in.
struct Grading {
    GradeCases cases;
    FileGrade::Tapes tapes;
    fs::path workingDir;
    std::unique_ptr<PreparedProgram> program;
    FileGrade grade;
};

// The grader's one case, as `taviksim --grade` runs it.
FileGrade::Outcome gradedCase(const Grading& grading, std::size_t index)
{
    return FileGrade::runCase(grading.cases, grading.tapes, *grading.program, grading.workingDir, index);
}

class GradeSession {
public:
    std::string call(std::string_view requestText)
    {
        json reply;
        try {
            const json request = json::parse(requestText);
            const std::string op = request.at("op").get<std::string>();
            if (op == "grade.open")
                reply = open(request);
            else if (op == "grade.case")
                reply = runCase(request);
            else if (op == "grade.line")
                reply = line();
            else
                reply = {{"error", "no such request: " + op}};
        } catch (const std::exception& failure) {
            reply = {{"error", failure.what()}};
        }
        return reply.dump(-1, ' ', false, json::error_handler_t::replace);
    }

    // The reply stays valid until the next request.
    const char* answer(const char* request)
    {
        lastReply = call(request);
        return lastReply.c_str();
    }

private:
    // Reads the case file `cases` (told as `name`, the name the user knows it by) and its
    // tapes, and prepares `file` of `workingDir`. A case file that cannot be taken answers the
    // one line --grade would write, and nothing is graded.
    json open(const json& request)
    {
        grading.reset();
        const std::string casesPath = request.at("cases").get<std::string>();
        const std::string name = request.at("name").get<std::string>();
        std::string error;
        std::optional<GradeCases> cases = GradeCases::read(casesPath, &error);
        if (!cases) {
            if (error.starts_with(casesPath))
                error.replace(0, casesPath.size(), name);
            return {{"refused", "taviksim: " + error}};
        }
        auto made = std::make_unique<Grading>();
        std::optional<FileGrade::Tapes> tapes = FileGrade::readTapes(*cases, name, false, &error);
        if (!tapes)
            return {{"refused", "taviksim: " + error}};
        made->tapes = std::move(*tapes);
        // The page has no model solution to take such values from: refused as --grade refuses
        // them without --solution.
        if (const std::optional<std::string> why = cases->withoutSolution(name))
            return {{"refused", "taviksim: " + *why}};
        made->cases = std::move(*cases);
        made->workingDir = request.at("workingDir").get<std::string>();
        const std::string file = request.at("file").get<std::string>();
        made->program = std::make_unique<PreparedProgram>(file, made->workingDir);
        made->grade.file = file;
        made->grade.maxPoints = made->cases.maxPoints();

        json listed = json::array();
        for (const GradeCase& c : made->cases.cases)
            listed.push_back({{"name", c.name}, {"points", c.points}});
        grading = std::move(made);
        return {{"title", grading->cases.title}, {"cases", listed}, {"maxPoints", grading->grade.maxPoints}};
    }

    Grading& current()
    {
        if (!grading)
            throw std::runtime_error("no case file is open");
        return *grading;
    }

    // The next case, which must be the one after those already graded.
    json runCase(const json& request)
    {
        Grading& g = current();
        const std::size_t index = request.at("index").get<std::size_t>();
        if (index != g.grade.cases.size() || index >= g.cases.cases.size())
            throw std::runtime_error("cases are graded in order, each once");
        g.grade.add(gradedCase(g, index));
        const FileGrade::Case& c = g.grade.cases.back();
        // What the student sees of a hidden case, as in a feedback file: whether it passed and
        // its points, never a sentence that gives its inputs or expected values away.
        if (c.hidden)
            return {{"name", c.name}, {"passed", c.passed}, {"points", c.points}, {"hidden", true}};
        json shown{{"name", c.name},     {"passed", c.passed}, {"points", c.points},
                   {"stop", c.stop},     {"instructions", c.instructions}, {"failures", c.failures}};
        if (c.shared)
            shown["met"] = c.met;
        return shown;
    }

    // The file's line exactly as --grade writes it, once every case has run.
    json line()
    {
        Grading& g = current();
        if (g.grade.cases.size() != g.cases.cases.size())
            throw std::runtime_error("not every case has been graded");
        std::string text = g.grade.jsonLine();
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // The program and its temporary folder go now; the line stays with the page.
        g.program.reset();
        return {{"line", text}};
    }

    std::unique_ptr<Grading> grading;
    std::string lastReply;
};

} // namespace

extern "C" {

void* tavik_grade_open();
const char* tavik_grade_call(void* session, const char* request);

void* tavik_grade_open()
{
    return new GradeSession();
}

// The reply stays valid until the next call on the same session.
const char* tavik_grade_call(void* session, const char* request)
{
    return static_cast<GradeSession*>(session)->answer(request);
}

}
