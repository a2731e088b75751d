/*
 * Turns finished grades into the text of the outputs: a JSON and a plain-text result for one
 * student's file, a JUnit file and an HTML page for the class. The functions share no state and
 * write nothing to disk; GradeOutputFiles calls the per-file ones as each grade comes in, the
 * class ones at the end with the grades gathered so far, and does the writing. A grade's cases are
 * paired with the case file's by position, so both lists must keep one order. A hidden case's
 * failure sentences are left out of what is built here, while its name, points and pass or fail
 * still appear.
 */
#include "batch/gradeOutputs.h"

#include "batch/markupText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

// Looks up what a case is worth by its position in the case file. A position past the end counts
// as 0 points rather than reading outside the vector.
int maxPointsOf(const GradeCases& cases, std::size_t index)
{
    return index < cases.cases.size() ? cases.cases[index].points : 0;
}

// The plural follows the maximum, not the points earned: "1 of 5 points", but "0 of 1 point".
std::string pointsText(int points, int of)
{
    return std::to_string(points) + " of " + std::to_string(of) + (of == 1 ? " point" : " points");
}

// What a student is told of a case that failed: its sentences, or for a hidden case nothing,
// since they hold the expected values.
std::vector<std::string> shownFailures(const FileGrade::Case& c)
{
    // Both platformJson and feedback take a case's sentences through here, so a new output meant
    // for students should do the same instead of reading `failures` directly.
    return c.hidden ? std::vector<std::string>() : c.failures;
}

// The separator goes in only once some text has been gathered, so there is none at either end, and
// empty lines at the start of the list leave no trace: "", "a", "b" joined with "; " gives "a; b".
std::string joined(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : separator) + line;
    return text;
}

// What the file's line says of the file itself, for a student: the assembler's messages (of
// their own source), a warning about the load, a run that crashed.
std::vector<std::string> aboutTheFile(const FileGrade& grade)
{
    // An empty result means there is nothing to say, and the callers then leave out their whole
    // section. The order is fixed: assembler messages under their heading, then the warning, then
    // the error.
    std::vector<std::string> lines;
    if (!grade.assembler.empty()) {
        lines.push_back("The assembler said:");
        for (const std::string& message : grade.assembler)
            lines.push_back("  " + message);
    }
    if (grade.warning)
        lines.push_back("Warning: " + *grade.warning);
    if (grade.error)
        lines.push_back("Error: " + *grade.error);
    return lines;
}

// Formats with a set number of decimals, for example 6.5 with 1 gives "6.5". snprintf is bounded
// by the buffer, so a text of 32 characters or more would be cut short, not overflow.
std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// How many files, out of how many points, and how the totals lie.
std::string summary(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    const int maxPoints = cases.maxPoints();
    std::vector<int> totals;
    for (const FileGrade& grade : grades)
        totals.push_back(grade.points);
    // The median needs the totals in order, and the lowest and highest are then simply the first
    // and the last.
    std::sort(totals.begin(), totals.end());
    std::string text = "<p id=\"summary\">" + std::to_string(grades.size()) + (grades.size() == 1 ? " file" : " files")
        + " graded, out of " + std::to_string(maxPoints) + (maxPoints == 1 ? " point" : " points");
    // With no grades there is no mean or median to work out, and front() and back() need at least
    // one element; the sentence then ends after the points.
    if (!totals.empty()) {
        double sum = 0;
        for (const int total : totals)
            sum += total;
        const std::size_t n = totals.size();
        // An even count takes the mean of the middle two: for 3, 5, 8, 10 that is totals[1] and
        // totals[2], (5 + 8) / 2.0 = 6.5. Dividing by 2.0 rather than 2 keeps the half.
        const double median = n % 2 ? totals[n / 2] : (totals[n / 2 - 1] + totals[n / 2]) / 2.0;
        text += ": mean " + fixed(sum / static_cast<double>(n), 1) + ", median " + fixed(median, 1) + ", lowest "
            + std::to_string(totals.front()) + ", highest " + std::to_string(totals.back());
    }
    return text + ".</p>\n";
}

// A column per total, or per range of totals when there are more than 21 of them (at most
// twenty columns then), its count above it and its total or range below.
std::string histogram(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    const int maxPoints = cases.maxPoints();
    // Totals run from 0 to the maximum inclusive, hence one more value than there are points.
    const int values = maxPoints + 1;
    // Rounds values / 20 up, so that twenty columns are enough. For 100 points there are 101
    // values, the width is (101 + 19) / 20 = 6, and the columns number (101 + 5) / 6 = 17.
    const int width = values <= 21 ? 1 : (values + 19) / 20;
    const int bins = (values + width - 1) / width;
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (const FileGrade& grade : grades)
        ++counts[static_cast<std::size_t>(std::clamp(grade.points, 0, maxPoints) / width)];
    // At least 1, since the column heights are divided by it and a class with no grades has only
    // zero counts.
    const int tallest = std::max(1, *std::max_element(counts.begin(), counts.end()));

    constexpr int binWidth = 36, plotHeight = 160, top = 20, bottom = 40;
    std::string svg = "<h2>Totals</h2>\n<svg id=\"histogram\" width=\"" + std::to_string(bins * binWidth + 20)
        + "\" height=\"" + std::to_string(top + plotHeight + bottom)
        + "\" role=\"img\" aria-label=\"how many files got each total\">\n";
    for (int b = 0; b < bins; ++b) {
        const int from = b * width;
        // The last column may cover fewer totals than the others: with 100 points and width 6 it
        // starts at 96 and would run to 101, so it is cut to 100.
        const int to = std::min(maxPoints, from + width - 1);
        const std::string range =
            from == to ? std::to_string(from) : std::to_string(from) + "\xE2\x80\x93" + std::to_string(to);
        const int count = counts[static_cast<std::size_t>(b)];
        // The fullest column takes the whole plot height and the others scale to it, multiplying
        // before dividing so that integer division does not lose the fraction: 3 files against a
        // tallest of 7 give 3 * 160 / 7 = 68.
        const int height = count * plotHeight / tallest;
        const int x = 10 + b * binWidth;
        const std::string middle = std::to_string(x + binWidth / 2);
        // SVG's y grows downwards, so a bar starts at the baseline (top + plotHeight) less its
        // height, with its count 4 above that. The data- attributes repeat the range and count in
        // a form that can be read without parsing the drawing.
        svg += "<g class=\"bin\" data-range=\"" + range + "\" data-count=\"" + std::to_string(count) + "\">"
            + "<title>" + range + ": " + std::to_string(count) + "</title>"
            + "<rect class=\"bar\" x=\"" + std::to_string(x + 3) + "\" y=\"" + std::to_string(top + plotHeight - height)
            + "\" width=\"" + std::to_string(binWidth - 6) + "\" height=\"" + std::to_string(height) + "\"/>"
            + "<text class=\"count\" x=\"" + middle + "\" y=\"" + std::to_string(top + plotHeight - height - 4)
            + "\" text-anchor=\"middle\">" + std::to_string(count) + "</text>"
            + "<text class=\"range\" x=\"" + middle + "\" y=\"" + std::to_string(top + plotHeight + 16)
            + "\" text-anchor=\"middle\">" + range + "</text></g>\n";
    }
    return svg + "<text x=\"10\" y=\"" + std::to_string(top + plotHeight + 34) + "\">total points</text>\n</svg>\n";
}

// Each case's pass rate: a bar on a track as long as the class.
std::string passRates(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    using markupText::escaped;
    constexpr int rowHeight = 24, nameWidth = 180, trackWidth = 300;
    std::string svg = "<h2>Cases passed</h2>\n<svg id=\"passRates\" width=\"" + std::to_string(nameWidth + trackWidth + 160)
        + "\" height=\"" + std::to_string(static_cast<int>(cases.cases.size()) * rowHeight + 10)
        + "\" role=\"img\" aria-label=\"how many files passed each case\">\n";
    for (std::size_t i = 0; i < cases.cases.size(); ++i) {
        std::size_t passed = 0;
        bool hidden = false;
        for (const FileGrade& grade : grades) {
            // A grade may hold fewer cases than the case file. A case it lacks is not counted as
            // passed, yet the file still counts in the total the rate is taken from.
            if (i < grade.cases.size()) {
                passed += grade.cases[i].passed ? 1 : 0;
                // The hidden mark is taken from the grades, not from the case file, so with no
                // grades no case is labelled hidden.
                hidden = hidden || grade.cases[i].hidden;
            }
        }
        const std::size_t all = grades.size();
        // With no files the bar is empty and the percentage is left out, which avoids dividing by
        // zero. Otherwise 7 of 9 files give 7 * 300 / 9 = 233 of the 300 units of track.
        const int length = all == 0 ? 0 : static_cast<int>(passed * trackWidth / all);
        // Adding half the divisor rounds to the nearest whole percent, where plain integer
        // division would round down: 7 of 9 is (700 + 4) / 9 = 78, not 77.
        const std::string percent = all == 0 ? "" : " (" + std::to_string((passed * 100 + all / 2) / all) + "%)";
        const std::string barY = std::to_string(5 + static_cast<int>(i) * rowHeight + 3);
        const std::string textY = std::to_string(5 + static_cast<int>(i) * rowHeight + 15);
        // A name is escaped with `true` where it stands inside a quoted attribute and without it
        // where it is element text; the name appears here in both places.
        svg += "<g class=\"case\" data-name=\"" + escaped(cases.cases[i].name, true) + "\" data-passed=\""
            + std::to_string(passed) + "\" data-files=\"" + std::to_string(all) + "\">"
            + "<text x=\"0\" y=\"" + textY + "\">" + escaped(cases.cases[i].name) + (hidden ? " (hidden)" : "") + "</text>"
            + "<rect class=\"track\" x=\"" + std::to_string(nameWidth) + "\" y=\"" + barY + "\" width=\""
            + std::to_string(trackWidth) + "\" height=\"16\"/>"
            + "<rect class=\"bar\" x=\"" + std::to_string(nameWidth) + "\" y=\"" + barY + "\" width=\""
            + std::to_string(length) + "\" height=\"16\"/>"
            + "<text class=\"rate\" x=\"" + std::to_string(nameWidth + trackWidth + 8) + "\" y=\"" + textY + "\">"
            + std::to_string(passed) + " of " + std::to_string(all) + percent + "</text></g>\n";
    }
    return svg + "</svg>\n";
}

// The class table, and under it the most each case can give.
std::string classTable(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    using markupText::escaped;
    const auto points = [](int value) { return "<td class=\"points\">" + std::to_string(value) + "</td>"; };
    std::string table = "<h2>Class table</h2>\n<table id=\"classTable\">\n<thead><tr><th>file</th>";
    for (const GradeCase& c : cases.cases)
        table += "<th>" + escaped(c.name) + "</th>";
    table += "<th>total</th></tr></thead>\n<tbody>\n";
    for (const FileGrade& grade : grades) {
        table += "<tr><td>" + escaped(grade.file) + "</td>";
        // The cells come from the grade while the headings come from the case file, so the columns
        // line up only when the grade has one entry for each case, in the same order.
        for (const FileGrade::Case& c : grade.cases)
            table += points(c.points);
        table += points(grade.points) + "</tr>\n";
    }
    table += "</tbody>\n<tfoot><tr class=\"maxima\"><th>maximum</th>";
    for (const GradeCase& c : cases.cases)
        table += points(c.points);
    return table + points(cases.maxPoints()) + "</tr></tfoot>\n</table>\n";
}

} // namespace

namespace gradeOutputs {

// Gives one testsuite per file and one testcase per case, with points carried as properties. Each
// suite's body is built before its opening tag, because the tag states the number of failures, and
// the suites are likewise gathered before the root element with the class's sums.
std::string junit(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    using markupText::escaped;
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::string suites;
    for (const FileGrade& grade : grades) {
        std::size_t failed = 0;
        std::string body;
        for (std::size_t i = 0; i < grade.cases.size(); ++i) {
            const FileGrade::Case& c = grade.cases[i];
            body += "    <testcase name=\"" + escaped(c.name, true) + "\" classname=\"" + escaped(grade.file, true) + "\">\n";
            body += "      <properties>\n        <property name=\"points\" value=\"" + std::to_string(c.points)
                + "\"/>\n        <property name=\"max_points\" value=\"" + std::to_string(maxPointsOf(cases, i))
                + "\"/>\n";
            if (c.hidden)
                body += "        <property name=\"hidden\" value=\"true\"/>\n";
            body += "      </properties>\n";
            if (!c.passed) {
                ++failed;
                // A hidden case gets a fixed sentence, as its own sentences hold the expected
                // values. The text is used twice below, as an attribute and as the element's
                // content.
                const std::string message = c.hidden ? "a hidden case: failed" : joined(c.failures, "\n");
                body += "      <failure message=\"" + escaped(message, true) + "\">" + escaped(message) + "</failure>\n";
            }
            body += "    </testcase>\n";
        }
        // Messages about the file as a whole belong to no single case, so they go in the suite's
        // output. A run error is told here too and does not raise the `errors` count, which is
        // written as 0.
        const std::vector<std::string> about = aboutTheFile(grade);
        if (!about.empty())
            body += "    <system-out>" + escaped(joined(about, "\n")) + "</system-out>\n";
        suites += "  <testsuite name=\"" + escaped(grade.file, true) + "\" tests=\"" + std::to_string(grade.cases.size())
            + "\" failures=\"" + std::to_string(failed) + "\" errors=\"0\" skipped=\"0\">\n" + body + "  </testsuite>\n";
        tests += grade.cases.size();
        failures += failed;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" + escaped(cases.title, true)
        + "\" tests=\"" + std::to_string(tests) + "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\">\n"
        + suites + "</testsuites>\n";
}

std::string platformJson(const GradeCases& cases, const FileGrade& grade)
{
    // The ordered JSON type keeps keys as they are inserted, so the order of the assignments below
    // is the order in the output.
    Json json;
    json["score"] = grade.points;
    const std::vector<std::string> about = aboutTheFile(grade);
    if (!about.empty())
        json["output"] = joined(about, "\n");
    // `tests` refers to an element inside `json`. The ordered type stores its members in a vector,
    // so adding another top-level key after this line could move them and leave the reference
    // dangling; set such keys above.
    Json& tests = json["tests"] = Json::array();
    for (std::size_t i = 0; i < grade.cases.size(); ++i) {
        const FileGrade::Case& c = grade.cases[i];
        Json test;
        test["name"] = c.name;
        test["score"] = c.points;
        test["max_score"] = maxPointsOf(cases, i);
        // A passed case and a hidden failed one get one fixed word each; only a visible failure
        // shows its sentences, one to a line.
        test["output"] = c.passed ? std::string("Passed.")
                                  : c.hidden ? std::string("Failed.") : joined(shownFailures(c), "\n");
        // Shown once the teacher publishes the marks, and then without its expected values.
        test["visibility"] = c.hidden ? "after_published" : "visible";
        tests.push_back(std::move(test));
    }
    // Names and sentences may quote bytes that are not text.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

std::string feedback(const GradeCases& cases, const FileGrade& grade)
{
    using markupText::visible;
    // The total is set against the maximum the grade itself carries, whereas each case below is
    // set against its points in the case file.
    std::string text = visible(grade.file) + ": " + pointsText(grade.points, grade.maxPoints) + '\n';
    if (!cases.title.empty())
        text += visible(cases.title) + '\n';
    text += '\n';
    for (std::size_t i = 0; i < grade.cases.size(); ++i) {
        const FileGrade::Case& c = grade.cases[i];
        // A failed case can still have earned points when they are shared among its expectations,
        // so the line gives both, as in: Case "loop" (hidden): failed, 2 of 5 points.
        text += "Case \"" + visible(c.name) + "\"" + (c.hidden ? " (hidden)" : "") + ": "
            + (c.passed ? "passed" : "failed") + ", " + pointsText(c.points, maxPointsOf(cases, i)) + ".\n";
        for (const std::string& failure : shownFailures(c))
            text += "  - " + visible(failure) + '\n';
        // For a hidden case the loop above adds nothing, so this line tells the student why a
        // failure comes without reasons.
        if (c.hidden && !c.passed)
            text += "  (what it feeds your program and expects back is not shown)\n";
    }
    const std::vector<std::string> about = aboutTheFile(grade);
    if (!about.empty())
        text += '\n' + visible(joined(about, "\n")) + '\n';
    return text;
}

std::string classReport(const GradeCases& cases, const std::vector<FileGrade>& grades)
{
    using markupText::escaped;
    // The title serves both the browser's title and the page heading, so an untitled case file
    // gets a fallback instead of leaving them empty.
    const std::string title = cases.title.empty() ? std::string("Class report") : cases.title;
    // The policy shapes what can be added to the page: the inline style block works because inline
    // styles are allowed, but a script, a linked style sheet or an image would be blocked by
    // default-src 'none'. The sections follow in the order summary, histogram, pass rates, table.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           // Nothing is fetched, nothing runs: the page is what it holds.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'; form-action 'none'; base-uri 'none'\">\n"
           "<title>"
        + escaped(title) + "</title>\n"
        + "<style>\n"
          "body { font-family: sans-serif; margin: 2em; color: #222; }\n"
          "table { border-collapse: collapse; }\n"
          "th, td { border: 1px solid #aaa; padding: 0.2em 0.6em; }\n"
          "td.points { text-align: right; }\n"
          "tr.maxima { font-weight: bold; background: #eee; }\n"
          "svg text { font-size: 12px; }\n"
          ".bar { fill: #4a78b0; }\n"
          ".track { fill: #e4e4e4; }\n"
          "</style>\n</head>\n<body>\n<h1>"
        + escaped(title) + "</h1>\n" + summary(cases, grades) + histogram(cases, grades) + passRates(cases, grades)
        + classTable(cases, grades) + "</body>\n</html>\n";
}

// Maps a FILE as typed to a relative path below an output folder, keeping its subfolders:
// "../labs/./a.asm" with ".json" gives "labs/a.asm.json". Different FILEs can come to one name, as
// "../a.asm" and "a.asm" do, which is why GradeOutputFiles::refusal compares these names before a
// run. The check and the writing must both use this function, or they would speak of different
// files.
std::filesystem::path outputName(const std::string& file, const std::string& suffix)
{
    std::filesystem::path name;
    // relative_path() drops a leading root, since appending an absolute path with / would replace
    // the output folder altogether. Leaving out ".." keeps the name from climbing out of that
    // folder, and the empty part comes from a trailing slash.
    for (const std::filesystem::path& part : std::filesystem::path(file).relative_path()) {
        if (part != ".." && part != "." && !part.empty())
            name /= part;
    }
    // A path made only of dropped parts, such as "..", would leave nothing but the suffix for a
    // name.
    if (name.empty())
        name = "file";
    // The suffix is appended to the whole name and does not replace the extension, so "a.asm" and
    // "a.bin" keep separate outputs. Using += adds it without a path separator, which /= would
    // insert.
    name += suffix;
    return name;
}

} // namespace gradeOutputs
