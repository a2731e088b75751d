// A class graded with every output on: each student's files named after theirs, the class's
// files whole, and every path that would go over an input or cannot be written refused before
// anything runs.

#include "batchRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Keeps the first word in r2 before the second arrives, so both reach the add. For the cases below
// that leaves 0005 + 0007 = 000C and FFFF + 0002 = 0001 in r1: both pass, for 8 of 8 points.
const std::string addition = "%c\n"
                             "        sys $101\n"
                             "        cp r2, r1\n"
                             "        sys $101\n"
                             "        add r1, r1, r2\n"
                             "        sys $102\n"
                             "        hlt\n";
// Has no copy between the two calls, so the second word replaces the first and is added to itself:
// 0007 + 0007 = 000E and 0002 + 0002 = 0004. Both cases fail, for 0 points.
const std::string doubling = "%c\n"
                             "        sys $101\n"
                             "        sys $101\n"
                             "        add r1, r1, r1\n"
                             "        sys $102\n"
                             "        hlt\n";
const std::string cases = R"(title = "Lab 3"
max_instructions = 1000
[[case]]
name = "small"
points = 5
keypad = ["0005", "0007"]
[case.expect]
registers = { 1 = "000C" }
[[case]]
name = "wraps"
points = 3
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 1 = "0001" }
)";

// Fills the test's folder with one case file and three students' programs. anna/sum.vxs has the
// text of lab.vxs but sits in a folder, which shows whether the outputs keep the folder part of a
// name.
struct OutputRig : BatchRig {
    OutputRig()
    {
        write("cases.toml", cases);
        write("lab.vxs", addition);
        write("twice.vxs", doubling);
        fs::create_directory(dir.path / "anna");
        write("anna/sum.vxs", addition);
    }
    // Gives the bytes as they are on disk, with no line end changed. A file that cannot be opened
    // gives an empty string, so exists() is needed where absent and empty must be told apart.
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir.path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return fs::exists(dir.path / name); }
};

// Goes on one character after each match, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(GradeOutputFiles, EveryOutputIsWrittenForTheClass)
{
    OutputRig rig;
    // The rig makes neither out/results nor feedback, so the run has to make them, the first one
    // two levels deep.
    const int status = rig.run({"--grade", "cases.toml", "--junit", "class.xml", "--results-json", "out/results",
                                "--feedback", "feedback", "--report", "class.html", "lab.vxs", "twice.vxs",
                                "anna/sum.vxs"});
    ASSERT_EQ(status, 0) << rig.err;
    EXPECT_EQ(rig.lines().size(), 3u) << "the lines are as they were";

    const Json lab = Json::parse(rig.read("out/results/lab.vxs.json"));
    EXPECT_EQ(lab["score"], 8);
    EXPECT_EQ(lab["tests"][0]["max_score"], 5);
    const Json twice = Json::parse(rig.read("out/results/twice.vxs.json"));
    EXPECT_EQ(twice["tests"][0]["output"], "REG-1 is 000E; expected 000C");
    EXPECT_EQ(Json::parse(rig.read("out/results/anna/sum.vxs.json"))["score"], 8);

    EXPECT_TRUE(rig.read("feedback/twice.vxs.txt").starts_with("twice.vxs: 0 of 8 points\n"));
    EXPECT_TRUE(rig.read("feedback/anna/sum.vxs.txt").starts_with("anna/sum.vxs: 8 of 8 points\n"));

    const std::string xml = rig.read("class.xml");
    // The space after the tag's name matters: without it the enclosing testsuites element would be
    // counted as well. The two failures on the next line are the two cases of twice.vxs.
    EXPECT_EQ(count(xml, "<testsuite "), 3u) << xml;
    EXPECT_EQ(count(xml, "<failure "), 2u) << xml;
    const std::string page = rig.read("class.html");
    EXPECT_EQ(count(page, "<tr><td>"), 3u) << page;
    EXPECT_TRUE(page.ends_with("</html>\n"));
}

// A command line that must be refused. The complaint is the whole message between the program's
// name and the line end, and is compared exactly.
struct Refusal {
    const char* name;
    std::vector<std::string> outputs;
    std::vector<std::string> files;
    const char* complaint;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the struct's namespace.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class OutputThatCannotBe : public ::testing::TestWithParam<Refusal> {};

TEST_P(OutputThatCannotBe, IsRefusedBeforeAnythingRuns)
{
    OutputRig rig;
    // blocker is a plain file where some rows need a folder. lab.vxs.json is a student's file in
    // one row, where the result of lab.vxs, written to the same folder, would land on it.
    rig.write("blocker", "not a folder\n");
    rig.write("lab.vxs.json", "{}\n");
    std::vector<std::string> arguments{"--grade", "cases.toml"};
    arguments.insert(arguments.end(), GetParam().outputs.begin(), GetParam().outputs.end());
    arguments.insert(arguments.end(), GetParam().files.begin(), GetParam().files.end());
    EXPECT_EQ(rig.run(arguments), 2);
    // A graded student gets a line of output, so no output at all shows that the refusal came
    // first.
    EXPECT_TRUE(rig.out.empty()) << rig.out;
    EXPECT_EQ(rig.err, std::string("taviksim: ") + GetParam().complaint + "\n");
    EXPECT_EQ(rig.read("cases.toml"), cases);
    EXPECT_EQ(rig.read("twice.vxs"), doubling);
    EXPECT_EQ(rig.read("lab.vxs.json"), "{}\n");
}

// Spelling does not hide a clash: ./cases.toml is caught as cases.toml, and the message keeps both
// spellings. Clashes are looked for with the case file, with the students' files, with other
// outputs, and between two results, as when lab.vxs and ./lab.vxs both come to fb/lab.vxs.txt. The
// endings "No such file or directory" and "Not a directory" are the system's own words for the
// error.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputThatCannotBe,
    ::testing::Values(
        Refusal{"junit_over_the_case_file", {"--junit", "./cases.toml"}, {"lab.vxs"},
                "--junit ./cases.toml is the case file cases.toml: the JUnit file would be written over it"},
        Refusal{"report_over_a_students_file", {"--report", "twice.vxs"}, {"lab.vxs", "twice.vxs"},
                "--report twice.vxs is the file twice.vxs: the class report would be written over it"},
        Refusal{"report_in_the_junit_file", {"--junit", "class.out", "--report", "./class.out"}, {"lab.vxs"},
                "--report ./class.out is the file of --junit class.out: each output needs a file of its own"},
        Refusal{"junit_in_the_class_table", {"--csv", "class.csv", "--junit", "class.csv"}, {"lab.vxs"},
                "--junit class.csv is the file of --csv class.csv: each output needs a file of its own"},
        Refusal{"junit_in_no_folder", {"--junit", "none/class.xml"}, {"lab.vxs"},
                "cannot write the JUnit file none/class.xml: No such file or directory"},
        Refusal{"results_folder_that_is_the_case_file", {"--results-json", "cases.toml"}, {"lab.vxs"},
                "--results-json cases.toml is the case file cases.toml: it must be a folder for the results"},
        Refusal{"feedback_folder_under_a_file", {"--feedback", "blocker/feedback"}, {"lab.vxs"},
                "cannot write the feedback in blocker/feedback: Not a directory"},
        Refusal{"feedback_folder_that_is_a_file", {"--feedback", "blocker"}, {"lab.vxs"},
                "cannot write the feedback in blocker: Not a directory"},
        Refusal{"two_files_of_one_name", {"--feedback", "fb"}, {"lab.vxs", "./lab.vxs"},
                "--feedback fb: lab.vxs and ./lab.vxs would both be written to fb/lab.vxs.txt"},
        Refusal{"a_result_over_a_students_file", {"--results-json", "."}, {"lab.vxs", "lab.vxs.json"},
                "--results-json .: ./lab.vxs.json is the file lab.vxs.json: it would be written over"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LastRun {
    const char* name;
    std::vector<std::string> outputs;
    const char* complaint;
};

void PrintTo(const LastRun& lastRun, std::ostream* os)
{
    *os << lastRun.name;
}

class ARefusedRun : public ::testing::TestWithParam<LastRun> {};

// Every path is checked, and every class file opened, before any output is emptied: a refused
// run leaves the last run's table, JUnit file and report as they were, and makes none of its own.
TEST_P(ARefusedRun, LeavesTheLastRunsOutputsAsTheyWere)
{
    OutputRig rig;
    rig.write("blocker", "not a folder\n");
    const std::vector<std::string> earlier{"class.csv", "class.xml", "class.html"};
    // Each file gets text of its own, so that one emptied, replaced or swapped with another is
    // noticed.
    for (const std::string& name : earlier)
        rig.write(name, "last run of " + name + "\n");
    std::vector<std::string> arguments{"--grade", "cases.toml"};
    arguments.insert(arguments.end(), GetParam().outputs.begin(), GetParam().outputs.end());
    arguments.push_back("lab.vxs");
    EXPECT_EQ(rig.run(arguments), 2);
    EXPECT_TRUE(rig.out.empty()) << rig.out;
    EXPECT_EQ(rig.err, std::string("taviksim: ") + GetParam().complaint + "\n");
    for (const std::string& name : earlier)
        EXPECT_EQ(rig.read(name), "last run of " + name + "\n") << name;
    // Only the row with the new files names these two. Both could be written, but the report
    // beside them could not, so neither may have been created.
    EXPECT_FALSE(rig.exists("new.csv"));
    EXPECT_FALSE(rig.exists("new.xml"));
}

// In each row the bad path comes last, after outputs that could be written. A run that checked and
// opened its outputs one by one would already have emptied or created the earlier ones when it met
// the fault.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ARefusedRun,
    ::testing::Values(
        LastRun{"two_options_in_one_file", {"--csv", "class.csv", "--junit", "class.xml", "--report", "class.xml"},
                "--report class.xml is the file of --junit class.xml: each output needs a file of its own"},
        LastRun{"table_then_junit_in_no_folder", {"--csv", "class.csv", "--junit", "none/class.xml"},
                "cannot write the JUnit file none/class.xml: No such file or directory"},
        LastRun{"table_then_report_in_no_folder", {"--csv", "class.csv", "--report", "none/class.html"},
                "cannot write the class report none/class.html: No such file or directory"},
        LastRun{"junit_then_report_in_no_folder", {"--junit", "class.xml", "--report", "none/class.html"},
                "cannot write the class report none/class.html: No such file or directory"},
        LastRun{"table_with_a_feedback_folder_that_is_a_file", {"--csv", "class.csv", "--feedback", "blocker"},
                "cannot write the feedback in blocker: Not a directory"},
        LastRun{"new_files_beside_a_report_in_no_folder",
                {"--csv", "new.csv", "--junit", "new.xml", "--report", "none/class.html"},
                "cannot write the class report none/class.html: No such file or directory"},
        LastRun{"table_over_the_case_file", {"--junit", "class.xml", "--csv", "cases.toml"},
                "--csv cases.toml is the case file cases.toml: the class table would be written over it"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that is not there yet is made, and a stopped class keeps what was written.
TEST(GradeOutputFiles, AFolderThatIsNotThereIsMade)
{
    // Neither a nor a/b is there at the start, so the missing parents have to be made too.
    OutputRig rig;
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--feedback", "a/b/c", "lab.vxs"}), 0) << rig.err;
    EXPECT_TRUE(rig.exists("a/b/c/lab.vxs.txt"));
}

// A class file that is no regular file (a device, as a teacher who wants only the lines gives
// /dev/null) is written to as it is: there is nothing in it to empty.
TEST(GradeOutputFiles, AClassFileMayBeADevice)
{
    OutputRig rig;
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--csv", "/dev/null", "--report", "class.html", "lab.vxs"}), 0)
        << rig.err;
    // One student gives one line, and the report named after the device is still written to its
    // end.
    EXPECT_EQ(rig.lines().size(), 1u);
    EXPECT_TRUE(rig.read("class.html").ends_with("</html>\n"));
}

} // namespace
