// The files a grading run writes for platforms, students and the teacher: made from finished
// grades, with every name and sentence kept as text, and a hidden case's sentences kept back.

#include "batch/gradeOutputs.h"
#include "batch/markupText.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The title holds markup characters on purpose. The cases expect nothing, as the grades below are
// built by hand and take from here only names and points: 5, 3 and 2 make 10. No case is marked
// hidden in this text; result() marks that on the grade.
GradeCases labCases()
{
    std::string error;
    const std::optional<GradeCases> cases = GradeCases::parse(R"(title = "Lab <3> & more"
[[case]]
name = "small"
points = 5
[[case]]
name = "wraps"
points = 3
[[case]]
name = "secret"
points = 2
)",
                                                              "lab.toml", &error);
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // one. If the text were refused, the empty GradeCases would let the test go on with the
    // failure noted.
    EXPECT_TRUE(cases) << error;
    return cases.value_or(GradeCases());
}

// A case passes when it has no failure sentence. That is asked before failures is moved from, as a
// moved-from vector need not keep its content. The points are taken as given and not checked
// against the result.
FileGrade::Case result(const std::string& name, int points, std::vector<std::string> failures, bool hidden = false)
{
    FileGrade::Case c;
    c.name = name;
    c.passed = failures.empty();
    c.points = points;
    c.stop = "Halt";
    c.instructions = 4;
    c.failures = std::move(failures);
    c.hidden = hidden;
    return c;
}

// Ben passes the visible case he can and fails the hidden one, whose sentence gives its
// expected value away.
FileGrade ben()
{
    FileGrade grade;
    grade.file = "ben/sum.vxs";
    grade.maxPoints = 10;
    grade.cases = {result("small", 0, {"REG-1 is 000E; expected 000C", "the console lacks \"$000C\""}),
                   result("wraps", 3, {}), result("secret", 0, {"REG-1 is 0004; expected 0777"}, true)};
    // Set by hand, so it has to be kept equal to the sum of the cases' points: 0 + 3 + 0 here, and
    // 5 + 3 + 2 for Anna.
    grade.points = 3;
    return grade;
}

FileGrade anna()
{
    FileGrade grade;
    grade.file = "anna/sum.vxs";
    grade.maxPoints = 10;
    grade.cases = {result("small", 5, {}), result("wraps", 3, {}), result("secret", 2, {}, true)};
    grade.points = 10;
    return grade;
}

struct Markup {
    const char* name;
    std::string text;
    // True for text that goes between an attribute's quotes. An XML reader turns a raw tab or line
    // end there into a space, so these are written as character references; in element text a tab
    // or line feed can stay as it is.
    bool attribute;
    std::string written;
};

void PrintTo(const Markup& markup, std::ostream* os)
{
    *os << markup.name;
}

class MarkupOf : public ::testing::TestWithParam<Markup> {};

TEST_P(MarkupOf, KeepsEveryCharacterVisibleAndNoneMarkup)
{
    EXPECT_EQ(markupText::escaped(GetParam().text, GetParam().attribute), GetParam().written);
}

// The control character row is built with an explicit length and an added zero byte, as a plain
// literal would end at the zero. Only the bytes that are not valid UTF-8 are shown as codes: C3
// opens a two-byte sequence that ( cannot finish, so C3 is shown and ( stays. ED A0 80 would be a
// surrogate and EF BF BF is U+FFFF, neither of which XML allows, so their bytes are shown too.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupOf,
    ::testing::Values(Markup{"plain", "sum.vxs", false, "sum.vxs"},
                      Markup{"markup_characters", "<a href='x'>&\"</a>", false,
                             "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;"},
                      Markup{"non_ascii_letters_stay", "Zo\xC3\xAB \xE2\x82\xAC", false, "Zo\xC3\xAB \xE2\x82\xAC"},
                      Markup{"control_characters_shown", std::string("a\x01\x1B\x7F", 4) + std::string(1, '\0'), false,
                             "a\\x01\\x1B\\x7F\\x00"},
                      Markup{"bytes_that_are_not_utf8_shown", "\xFF\xC3(", false, "\\xFF\\xC3("},
                      Markup{"surrogate_and_non_character_shown", "\xED\xA0\x80\xEF\xBF\xBF", false,
                             "\\xED\\xA0\\x80\\xEF\\xBF\\xBF"},
                      Markup{"line_ends_kept_in_text", "a\tb\nc", false, "a\tb\nc"},
                      Markup{"line_ends_referenced_in_an_attribute", "a\tb\nc\rd", true, "a&#9;b&#10;c&#13;d"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that are hostile or not text at all, which every reader must still take.
const std::string hostileName = std::string("x<y>&\"]]>\x01\xFF.vxs");

// Reads the XML back with a real parser, so the names and messages are compared as a platform
// would see them after unescaping.
TEST(JUnit, ASuitePerFileACasePerCaseAndAFailurePerFailedCase)
{
    const GradeCases cases = labCases();
    const std::string xml = gradeOutputs::junit(cases, {anna(), ben()});
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<std::string> suites;
    std::vector<std::string> failures;
    int testCases = 0;
    // The reader also counts as at its end after an error, so hasError() has to be asked after the
    // loop; a broken document would otherwise look like a short one.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"testsuite") {
            suites.push_back(reader.attributes().value(QStringLiteral("name")).toString().toStdString() + " "
                             + reader.attributes().value(QStringLiteral("failures")).toString().toStdString());
        } else if (reader.name() == u"testcase") {
            ++testCases;
        } else if (reader.name() == u"failure") {
            failures.push_back(reader.attributes().value(QStringLiteral("message")).toString().toStdString());
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml;
    EXPECT_EQ(suites, (std::vector<std::string>{"anna/sum.vxs 0", "ben/sum.vxs 2"}));
    EXPECT_EQ(testCases, 6);
    // The visible case's two sentences form one message joined by a line end, which comes back as
    // such only because the attribute holds it as a reference. The hidden case gives a fixed
    // sentence in place of its own.
    EXPECT_EQ(failures, (std::vector<std::string>{"REG-1 is 000E; expected 000C\nthe console lacks \"$000C\"",
                                                  "a hidden case: failed"}));
    EXPECT_FALSE(contains(xml, "0777")) << "a hidden case's expected value is never shown";
    EXPECT_TRUE(contains(xml, "<testsuites name=\"Lab &lt;3&gt; &amp; more\" tests=\"6\" failures=\"2\""));
}

TEST(JUnit, AnyNameAndSentenceIsWellFormedXml)
{
    FileGrade grade = ben();
    grade.file = hostileName;
    grade.cases[0].failures = {std::string("console line 1 is \"\x02\"; expected \"]]>\""), "\xC3"};
    grade.assembler = {"Can't understand opcode: \x1B[31m"};
    const std::string xml = gradeOutputs::junit(labCases(), {grade});
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::string suite;
    std::string out;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"testsuite")
            suite = reader.attributes().value(QStringLiteral("name")).toString().toStdString();
        if (reader.name() == u"system-out")
            out = reader.readElementText().toStdString();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml;
    // Markup characters come back as themselves. The control character and the stray byte come
    // back as visible text, a backslash and their code, since XML 1.0 has no way to carry them.
    EXPECT_EQ(suite, "x<y>&\"]]>\\x01\\xFF.vxs");
    EXPECT_EQ(out, "The assembler said:\n  Can't understand opcode: \\x1B[31m");
}

TEST(PlatformJson, ScoresEachCaseAndKeepsAHiddenCasesExpectationsBack)
{
    const Json json = Json::parse(gradeOutputs::platformJson(labCases(), ben()));
    EXPECT_EQ(json["score"], 3);
    // With neither assembler lines nor a warning in the grade, the key is left out rather than
    // written empty.
    EXPECT_FALSE(json.contains("output"));
    // Compared as parsed values, so the order of keys in an object does not count but the order of
    // the cases does. The hidden case keeps its name and score, while its output says no more than
    // Failed.
    const Json expected = Json::parse(R"([
      {"name":"small","score":0,"max_score":5,
       "output":"REG-1 is 000E; expected 000C\nthe console lacks \"$000C\"","visibility":"visible"},
      {"name":"wraps","score":3,"max_score":3,"output":"Passed.","visibility":"visible"},
      {"name":"secret","score":0,"max_score":2,"output":"Failed.","visibility":"after_published"}])");
    EXPECT_EQ(json["tests"], expected);
}

TEST(PlatformJson, TellsWhatTheFileItselfCameTo)
{
    FileGrade grade = ben();
    grade.assembler = {"Can't understand opcode: frob", "Error in line 2"};
    grade.warning = "the program is longer than memory";
    const Json json = Json::parse(gradeOutputs::platformJson(labCases(), grade));
    EXPECT_EQ(json["output"], "The assembler said:\n  Can't understand opcode: frob\n  Error in line 2\n"
                              "Warning: the program is longer than memory");
}

TEST(Feedback, EachCasesPointsAndWhatWasWrongInPlainText)
{
    // This is plain text, so the title's markup characters stay as they are. A hidden case shows
    // its points, with a fixed sentence in place of what went wrong.
    EXPECT_EQ(gradeOutputs::feedback(labCases(), ben()),
              "ben/sum.vxs: 3 of 10 points\n"
              "Lab <3> & more\n"
              "\n"
              "Case \"small\": failed, 0 of 5 points.\n"
              "  - REG-1 is 000E; expected 000C\n"
              "  - the console lacks \"$000C\"\n"
              "Case \"wraps\": passed, 3 of 3 points.\n"
              "Case \"secret\" (hidden): failed, 0 of 2 points.\n"
              "  (what it feeds your program and expects back is not shown)\n");
    const std::string passed = gradeOutputs::feedback(labCases(), anna());
    EXPECT_TRUE(contains(passed, "Case \"secret\" (hidden): passed, 2 of 2 points.\n")) << passed;
}

TEST(Feedback, ShowsControlCharactersOfANameRatherThanWritingThem)
{
    FileGrade grade = anna();
    // The escape character with ]0; begins the sequence by which many terminals set their window
    // title, and \x07 ends it. Written raw, this name would do that to whoever prints the
    // feedback.
    grade.file = "a\x1B]0;x\x07.vxs";
    const std::string text = gradeOutputs::feedback(labCases(), grade);
    EXPECT_TRUE(text.starts_with("a\\x1B]0;x\\x07.vxs: 10 of 10 points\n")) << text;
}

TEST(ClassReport, NeedsNothingFromElsewhereAndKeepsEveryNameText)
{
    FileGrade hostile = ben();
    hostile.file = "<script>alert(1)</script>.vxs";
    const std::string page = gradeOutputs::classReport(labCases(), {anna(), hostile});
    EXPECT_TRUE(contains(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"));
    EXPECT_FALSE(contains(page, "<script")) << "no script of any kind, a student's name included";
    EXPECT_TRUE(contains(page, "<td>&lt;script&gt;alert(1)&lt;/script&gt;.vxs</td>"));
    EXPECT_FALSE(contains(page, "http:")) ;
    EXPECT_FALSE(contains(page, "src="));
}

// A lab of 100 points: 101 totals share at most twenty columns, six totals to a column, the
// last one holding what is left.
TEST(ClassReport, ManyTotalsShareColumnsOfEqualRanges)
{
    std::string error;
    const std::optional<GradeCases> cases = GradeCases::parse("[[case]]\nname = \"all\"\npoints = 100\n", "big.toml", &error);
    ASSERT_TRUE(cases) << error;
    std::vector<FileGrade> grades;
    // The totals sit at the columns' edges: 0 and 5 are the ends of the first, 6 opens the second,
    // and 99 and 100 share the last.
    for (const int total : {0, 5, 6, 50, 99, 100}) {
        FileGrade grade;
        grade.file = "s" + std::to_string(total) + ".vxs";
        grade.points = total;
        grade.maxPoints = 100;
        grade.cases = {result("all", total, total == 100 ? std::vector<std::string>{} : std::vector<std::string>{"no"})};
        grades.push_back(grade);
    }
    const std::string page = gradeOutputs::classReport(*cases, grades);
    // The columns with files in them, by range; the empty ones only counted.
    const std::regex bin(R"re(<g class="bin" data-range="([^"]*)" data-count="(\d+)">)re");
    std::vector<std::string> filled;
    std::size_t columns = 0;
    for (auto at = std::sregex_iterator(page.begin(), page.end(), bin); at != std::sregex_iterator(); ++at, ++columns)
        if ((*at)[2] != "0")
            filled.push_back((*at)[1].str() + ": " + (*at)[2].str());
    // Five totals to a column would need 21 columns, one too many, so it is six: 101 / 6 rounds up
    // to 17. The last column starts at 16 * 6 = 96 and holds just the five totals up to 100.
    EXPECT_EQ(columns, 17u);
    EXPECT_EQ(filled, (std::vector<std::string>{"0\u2013" "5: 2", "6\u2013" "11: 1", "48\u2013" "53: 1", "96\u2013" "100: 2"}));
}

struct OutputName {
    const char* name;
    const char* file;
    const char* written;
};

void PrintTo(const OutputName& name, std::ostream* os)
{
    *os << name.name;
}

class OutputNameOf : public ::testing::TestWithParam<OutputName> {};

TEST_P(OutputNameOf, StaysInsideItsFolder)
{
    EXPECT_EQ(gradeOutputs::outputName(GetParam().file, ".txt"), GetParam().written);
}

// Dropping parts can give two files one name: ./anna/./sum.vxs and anna/sum.vxs both come to
// anna/sum.vxs.txt. outputName() is given one file at a time, so such a clash has to be caught
// where the files are seen together, as the run does for lab.vxs and ./lab.vxs.
INSTANTIATE_TEST_SUITE_P(Files, OutputNameOf,
                         ::testing::Values(OutputName{"plain", "sum.vxs", "sum.vxs.txt"},
                                           OutputName{"in_a_folder", "anna/sum.vxs", "anna/sum.vxs.txt"},
                                           OutputName{"dot_parts_left_out", "./anna/./sum.vxs", "anna/sum.vxs.txt"},
                                           OutputName{"no_way_up", "../../etc/sum.vxs", "etc/sum.vxs.txt"},
                                           OutputName{"no_root", "/home/anna/sum.vxs", "home/anna/sum.vxs.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
