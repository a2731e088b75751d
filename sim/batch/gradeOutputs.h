#pragma once

#include "batch/fileGrade.h"
#include "batch/gradeCases.h"

#include <filesystem>
#include <string>
#include <vector>

// The files a grading run writes besides its lines, each made from the finished grades: a
// JUnit XML file for the class, a platform's JSON and a feedback text for each student, and a
// page for the teacher. Outputs meant for students never show a hidden case's inputs or
// expected values (its failure sentences hold them), only whether it passed and its points.
namespace gradeOutputs {

// The class as JUnit XML: a test suite per file, a test case per case, a failure per case that
// failed with its sentences as the message.
std::string junit(const GradeCases& cases, const std::vector<FileGrade>& grades);

// One file's results in the JSON autograding platforms read: `score`, and `tests` with `name`,
// `score`, `max_score`, `output` and `visibility` for each case.
std::string platformJson(const GradeCases& cases, const FileGrade& grade);

// One file's results as a student reads them: the total, then each case's points and what
// was wrong.
std::string feedback(const GradeCases& cases, const FileGrade& grade);

// The class on one page that needs nothing from anywhere: a histogram of the totals, each
// case's pass rate as a bar, and the class table with the maxima below it.
std::string classReport(const GradeCases& cases, const std::vector<FileGrade>& grades);

// Where a file's own output goes inside its folder: the FILE as given, with `suffix` added.
// A FILE in a folder keeps its folder (anna/sum.vxs gives anna/sum.vxs.json), so a class
// graded as */sum.vxs gets a file per student; the parts that would lead out of the folder (a
// root, "..", ".") are left out.
std::filesystem::path outputName(const std::string& file, const std::string& suffix);

} // namespace gradeOutputs
