// A class graded against a case file: sources assembled aside, points per case, a sentence
// for every difference, the class table, and a result for every file whatever became of it.

#include "batchRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The lab of the case file below: add two keypad words and write the sum.
const std::string addition = "%c\n"
                            "        sys $101\n"
                            "        cp r2, r1\n"
                            "        sys $101\n"
                            "        add r1, r1, r2\n"
                            "        sys $102\n"
                            "        hlt\n";
// Doubles the second word instead.
const std::string doubling = "%c\n"
                            "        sys $101\n"
                            "        sys $101\n"
                            "        add r1, r1, r1\n"
                            "        sys $102\n"
                            "        hlt\n";
// `frob` is no opcode; the message naming it is expected word for word in the result line.
const std::string broken = "%c\n"
                          "        frob r1\n"
                          "        hlt\n";

// Two cases worth 5 + 3 = 8 points. `max_instructions` has two meanings: at the head of the file
// it is the limit at which a run is cut off, and inside `[case.expect]` it is an expectation that
// can be missed. A console line for a word holds its hex form, its decimal form and the character
// with that code, so 000C gives 12 and a form feed. In "wraps", FFFF + 0002 is 10001, of which 16
// bits keep 0001.
const std::string cases = R"(title = "Lab 3: add two keypad words"
max_instructions = 1000

[[case]]
name = "small"
points = 5
keypad = ["0005", "0007"]
[case.expect]
stop = "Halt"
registers = { 1 = "000C" }
console = ["->$0005", "->$0007", "$000C\t12\t\f"]
console_contains = ["$000C"]

[[case]]
name = "wraps"
points = 3
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 1 = "0001" }
max_instructions = 10
)";

// A folder with the case file, a right program, a wrong one and one that does not assemble. Tests
// add further files of their own.
struct GradeRig : BatchRig {
    GradeRig()
    {
        write("cases.toml", cases);
        write("lab.vxs", addition);
        write("twice.vxs", doubling);
        write("broken.vxs", broken);
    }
    // Every file in the folder, relative to it.
    std::vector<std::string> files() const
    {
        std::vector<std::string> all;
        // Goes into subfolders too, so a stray file left in a new folder would also be found. The
        // paths are made relative because the rig's folder is not a fixed name.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path))
            if (entry.is_regular_file())
                all.push_back(std::filesystem::relative(entry.path(), dir.path).string());
        // The order in which a directory is read is unspecified, so the names are sorted before
        // they are compared with a fixed list.
        std::sort(all.begin(), all.end());
        return all;
    }
};

// Grades a right, a wrong and a broken program in one run and checks the three places where the
// result shows: the JSON lines, the class table and the folder, which should have gained the table
// and nothing else.
TEST(Grade, EveryFileGetsItsPointsAndEveryDifferenceASentence)
{
    GradeRig rig;
    const int status = rig.run({"--grade", "cases.toml", "--csv",
                                "class.csv", "lab.vxs", "twice.vxs",
                                "broken.vxs"});
    EXPECT_EQ(status, 0) << "every file has its line, whatever its points: " << rig.err;
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 3u) << rig.out;

    const Json& lab = lines[0];
    EXPECT_EQ(lab["file"], "lab.vxs");
    // Both cases pass, 5 + 3.
    EXPECT_EQ(lab["points"], 8);
    EXPECT_EQ(lab["max_points"], 8);
    const Json& labCases = lab["cases"];
    ASSERT_EQ(labCases.size(), 2u);
    // Keys in the order of their names.
    EXPECT_EQ(labCases[0].dump(),
              R"({"failures":[],"instructions":5,"name":"small","passed":true,"pc":"05","points":5,"stop":"Halt"})");

    const Json& twice = lines[1];
    // twice.vxs halts properly in both cases and still gets 0: points given as a plain number are
    // all or nothing, so meeting some of the expectations earns no part of them.
    EXPECT_EQ(twice["points"], 0);
    // The program doubles the second word: 7 + 7 = 14, which is 000E. The first two console lines
    // echo the keypad and match, so the third alone is named. One wrong sum gives three sentences,
    // as registers, `console` and `console_contains` are checked separately.
    EXPECT_EQ(twice["cases"][0]["failures"],
              Json::array({"REG-1 is 000E; expected 000C", R"(console line 3 is "$000E\t14\t\x0E"; expected "$000C\t12\t\f")",
                    R"(the console lacks "$000C")"}));
    // Here the second word is 0002, doubled to 0004. The instruction count stays below the 10
    // allowed, so there is one sentence and no more.
    EXPECT_EQ(twice["cases"][1]["failures"], Json::array({"REG-1 is 0004; expected 0001"}));

    const Json& bad = lines[2];
    EXPECT_EQ(bad["points"], 0);
    // The maximum does not shrink for a file that never ran, so totals stay comparable across the
    // class.
    EXPECT_EQ(bad["max_points"], 8);
    const Json& assembler = bad["assembler"];
    // ASSERT, not EXPECT: the next check reads the first message, and there has to be one.
    ASSERT_FALSE(assembler.empty());
    EXPECT_EQ(assembler[0], "Can't understand opcode: frob");
    for (const Json& c : bad["cases"])
        EXPECT_EQ(c["failures"][0], "the source does not assemble");

    std::ifstream table(rig.path("class.csv"), std::ios::binary);
    ASSERT_TRUE(table);
    // Rows come in the order of the command line, and the broken file has a full row of zeros
    // instead of being left out.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(table), {}),
              "file,small,wraps,total\nlab.vxs,5,3,8\ntwice.vxs,0,0,0\nbroken.vxs,0,0,0\n");
    // `class.csv` is the one name the rig did not write itself. An assembled file left next to its
    // source would show up in this list.
    EXPECT_EQ(rig.files(), (std::vector<std::string>{"broken.vxs", "cases.toml", "class.csv", "lab.vxs", "twice.vxs"}))
        << "nothing is written beside a student's file";
}

// The loop never halts, so only the limit ends it. The program comes as hex words, which are run
// without an assembler, and the option is spelt `--grade=FILE` here, joined by an equals sign.
TEST(Grade, ARunThatNeverStopsIsToldByItsLimitAndAHexFileIsGradedAsItIs)
{
    GradeRig rig;
    rig.write("loop.vxh", "B107\n5001\n");
    // This `max_instructions` stands before `[case.expect]`, so it is the case's own limit and not
    // an expectation; the expectation that fails is the stop.
    rig.write("limit.toml", "[[case]]\nname = \"stops\"\npoints = 1\nmax_instructions = 50\n"
                                            "[case.expect]\nstop = \"Halt\"\n");
    EXPECT_EQ(rig.run({"--grade=limit.toml", "loop.vxh"}), 0);
    const Json c = rig.objects().at(0)["cases"][0];
    EXPECT_EQ(c["stop"], "limit");
    // Exactly 50: the limit is the number of instructions that run, with none more or fewer.
    EXPECT_EQ(c["instructions"], 50);
    EXPECT_EQ(c["failures"][0], "stopped on limit after 50 instructions; expected Halt");
}

// A case that would take hours ends at its wall-clock bound, told as a limit with the
// instructions it got through.
TEST(Grade, ACaseStopsAtItsWallClockBoundBeforeItsInstructionLimit)
{
    GradeRig rig;
    rig.write("loop.vxh", "B107\n5001\n");
    // Ten thousand million instructions do not fit in 32 bits, so the limit has to be read as a
    // 64-bit number. The 0.2 seconds should run out long before it.
    rig.write("slow.toml", "[[case]]\nname = \"slow\"\npoints = 1\nmax_instructions = 10000000000\n"
                           "max_seconds = 0.2\n[case.expect]\nstop = \"Halt\"\n");
    EXPECT_EQ(rig.run({"--grade", "slow.toml", "loop.vxh"}), 0);
    const Json c = rig.objects().at(0)["cases"][0];
    EXPECT_EQ(c["stop"], "limit");
    // How many instructions fit into the time depends on the machine, so the count is checked
    // against a range, and the sentence below is built from the count the line itself reports.
    EXPECT_GT(c["instructions"].get<long long>(), 0);
    EXPECT_LT(c["instructions"].get<long long>(), 10000000000LL);
    EXPECT_EQ(c["failures"][0], "stopped on limit after " + std::to_string(c["instructions"].get<long long>())
                                    + " instructions; expected Halt");
}

// An Oper Clear resets the panel's counter, not what ran: an efficiency case cannot be won by
// clearing at the end, and a run stopped at its limit says how far it got.
TEST(Grade, InstructionsAreTheOnesThatRanWhateverClearedTheCounter)
{
    // Four instructions run before the halt in the fifth word, and the last of the four, 4013, is
    // the clear. Counting from the panel would lose the earlier ones.
    GradeRig rig;
    rig.write("clears.vxh", "B105\n1211\n1211\n4013\n0000\n");
    // Clears and jumps back to the start, so the panel's counter is reset in each round and would
    // never come near 30. A limit checked against that counter would let this run on.
    rig.write("spins.vxh", "4013\n5000\n");
    // 30 cuts the run off; the 2 inside `[case.expect]` is the efficiency the case asks for.
    // clears.vxh stays below the first and misses the second.
    rig.write("quick.toml", "[[case]]\nname = \"quick\"\npoints = 1\nmax_instructions = 30\n"
                            "[case.expect]\nstop = \"Halt\"\nmax_instructions = 2\n");
    EXPECT_EQ(rig.run({"--grade", "quick.toml", "clears.vxh", "spins.vxh"}), 0);
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 2u) << rig.out;
    const Json clears = lines[0]["cases"][0];
    EXPECT_EQ(clears["instructions"], 4);
    EXPECT_EQ(clears["failures"], Json::array({"took 4 instructions; expected at most 2"}));
    const Json spins = lines[1]["cases"][0];
    EXPECT_EQ(spins["instructions"], 30);
    EXPECT_EQ(spins["failures"][0], "stopped on limit after 30 instructions; expected Halt");
}

// The start given by the case and the results expected after it, in one run: 0030 + 0012 is 0042,
// and it is looked for in cell 21 because REG-1 is overwritten by the switch row afterwards.
TEST(Grade, ACaseSetsRegistersMemoryAndSwitchesAndReadsATapeBesideItsFile)
{
    GradeRig rig;
    std::filesystem::create_directory(rig.dir.path / "lab");
    // A row of the tape image: O is a set bit, - a clear one, and the dot separates the two parts.
    // -O--O.--- reads 0100 1000, which is the 0048 expected in REG-3.
    rig.write("lab/tape.vx8", "-O--O.---\n");
    // Adds the words in REG-1 and cell 20, stores the sum in cell 21, then reads the switch
    // rows (REG-1, REG-2) and a tape byte (REG-3).
    rig.write("sum.vxh", "9220\n1312\nA321\n4106\n4246\n4019\n4329\n0000\n");
    // The tape is named without its folder: it lies beside the case file in `lab`, while the
    // command is given paths from the folder above. The list under `memory` runs on from its first
    // cell, so 20 stands for cells 20 and 21.
    rig.write("lab/set.toml", R"([[case]]
name = "set"
points = 2
registers = { 1 = "0030" }
memory = { 20 = ["0012"] }
switches = { data = "BEEF", address = "7F" }
tape = "tape.vx8"
[case.expect]
stop = "Halt"
registers = { 1 = "BEEF", 2 = "007F", 3 = "0048" }
memory = { 20 = ["0012", "0042"] }
)");
    EXPECT_EQ(rig.run({"--grade", "lab/set.toml", "sum.vxh"}), 0);
    const Json line = rig.objects().at(0);
    // Points are all or nothing here, so 2 means that the stop, the three registers and both cells
    // were right.
    EXPECT_EQ(line["points"], 2) << rig.out;
}

// A student's file that is missing or no regular file is told as such, never as a source
// that does not assemble; a tape that is a pipe is refused by the name the case file gives.
TEST(Grade, AFileThatCannotBeReadIsToldSoAndAPipeTapeIsRefused)
{
    GradeRig rig;
    // Opening a named pipe for reading normally blocks until someone writes to it, and nobody does
    // here. A grader that simply opened the file would hang instead of failing.
    ASSERT_EQ(::mkfifo(rig.path("pipe.vxh").c_str(), 0600), 0);
    // A student's unreadable file does not end the run: status 0, and four lines in the order of
    // the arguments, with lab.vxs between the bad ones.
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "pipe.vxh", "gone.vxs", "lab.vxs", "gone.vxh"}), 0);
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 4u) << rig.out;
    // A missing hex file is missing as a source is, not a load that found no file.
    EXPECT_EQ(lines[3]["cases"][0]["failures"], Json::array({"gone.vxh cannot be read: No such file or directory"}));
    EXPECT_EQ(lines[0]["cases"][0]["failures"],
              Json::array({"pipe.vxh cannot be read: it is a named pipe, not a regular file"}));
    EXPECT_EQ(lines[1]["cases"][0]["failures"], Json::array({"gone.vxs cannot be read: No such file or directory"}));
    // The key would say that the source was read and refused by the assembler, which is a
    // different thing to tell a student.
    EXPECT_FALSE(lines[1].contains("assembler"));
    // The files around it could not be read, and lab.vxs still gets its full points.
    EXPECT_EQ(lines[2]["points"], 8);

    ASSERT_EQ(::mkfifo(rig.path("pipe.vx8").c_str(), 0600), 0);
    rig.write("tape.toml", "[[case]]\nname = \"a\"\npoints = 1\ntape = \"pipe.vx8\"\n");
    rig.out.clear();
    // The tape belongs to the case file, which serves the whole class, so this is status 2 and no
    // lines, where a student's own pipe cost that student alone.
    EXPECT_EQ(rig.run({"--grade", "tape.toml", "lab.vxs"}), 2);
    EXPECT_TRUE(rig.out.empty());
    EXPECT_EQ(rig.err, "taviksim: tape.toml:4:1: case \"a\": cannot read the tape image pipe.vx8: it is a named pipe, "
                       "not a regular file\n");
}

// Joins `times` copies of `part`; with 0 or less the result is empty. Used to build inputs too
// long to write out.
std::string repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// One row: the text of a case file and how the complaint about it should begin.
struct BadCases {
    const char* name;
    std::string text;
    // Follows "taviksim: " and is compared as a prefix, so a row may pin just the file and line or
    // go on into the sentence.
    const char* complaint;
};

void PrintTo(const BadCases& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadCaseFile : public ::testing::TestWithParam<BadCases> {};

// A fault in the case file concerns the whole class, so status 2 and an empty output are required:
// lab.vxs, which is a correct program, must not get a line.
TEST_P(BadCaseFile, IsRefusedWithItsPlaceBeforeAnythingRuns)
{
    GradeRig rig;
    rig.write("bad.toml", GetParam().text);
    EXPECT_EQ(rig.run({"--grade", "bad.toml", "lab.vxs"}), 2);
    EXPECT_TRUE(rig.out.empty());
    EXPECT_TRUE(rig.err.starts_with(std::string("taviksim: ") + GetParam().complaint)) << rig.err;
}

// Several columns follow from the depth limit of 64. In the dotted key, part n is at column 2n -
// 1, so the 64th part is at 127 and the dot that opens a 65th at 128. The table header begins with
// a bracket, which moves this to 129. The brackets after `x = ` start at column 5, so the 65th is
// at 69. The row with dots in a string and a comment has to get past the depth check and be
// refused for having no case.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCaseFile,
    ::testing::Values(BadCases{"unknown_key", "[[case]]\nname = \"a\"\npoints = 1\npionts = 2\n", "bad.toml:4:1:"},
                      BadCases{"syntax", "[[case]\nname = \"a\"\n", "bad.toml:1:"},
                      // The place is the `tape` key's, however the case's keys are laid out.
                      BadCases{"missing_tape", "[[case]]\nname = \"a\"\npoints = 1\n  tape = \"none.vx8\"\n",
                               "bad.toml:4:3: case \"a\": cannot read the tape image none.vx8"},
                      BadCases{"missing_tape_of_a_later_case",
                               "[[case]]\nname = \"a\"\npoints = 1\n\n[[case]]\nname = \"b\"\npoints = 1\n"
                               "tape   =   \"none.vx8\"\n",
                               "bad.toml:8:1: case \"b\": cannot read the tape image none.vx8"},
                      BadCases{"no_cases", "title = \"empty\"\n", "bad.toml:"},
                      // Bounds checked before the TOML library reads a part: its stack would
                      // overflow on a key of tens of thousands of parts.
                      BadCases{"dotted_key_of_40000_parts", "a" + repeated(".a", 40000) + " = 1\n",
                               "bad.toml:1:128: keys or values nest deeper than 64 levels"},
                      BadCases{"deep_table_header", "[[case]]\n[" + repeated("b.", 70) + "b]\n",
                               "bad.toml:2:129: keys or values nest deeper than 64 levels"},
                      BadCases{"deep_brackets", "x = " + repeated("[", 100) + repeated("]", 100) + "\n",
                               "bad.toml:1:69: keys or values nest deeper than 64 levels"},
                      BadCases{"dots_in_strings_and_comments_count_for_nothing",
                               "title = \"" + repeated(".", 100) + "\" # " + repeated(".", 100) + "\n",
                               "bad.toml:1:1: the case file has no case"},
                      BadCases{"a_stop_no_run_gives", "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nstop = \"halt\"\n",
                               "bad.toml:5:8: stop \"halt\" is none of"},
                      BadCases{"a_loader_message_as_stop",
                               "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nstop = \"Corrupt File\"\n",
                               "bad.toml:5:8: stop \"Corrupt File\" is none of"},
                      BadCases{"a_note_below_0",
                               "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nnotes = [[-1, 250]]\n",
                               "bad.toml:5:11: a note number must be a whole number from 0 to 127"},
                      BadCases{"a_note_above_127",
                               "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nnotes = [[128, 250]]\n",
                               "bad.toml:5:11: a note number must be a whole number from 0 to 127"},
                      BadCases{"a_case_named_like_a_column", "[[case]]\nname = \"total\"\npoints = 1\n",
                               "bad.toml:2:8: a case cannot be named \"total\": the class table has a column"},
                      BadCases{"over_a_mebibyte", "title = \"" + repeated("x", 1 << 20) + "\"\n",
                               "bad.toml: the case file is larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A student's file name is data in the class table: never a formula a spreadsheet would run,
// never a control character that breaks a row.
TEST(Grade, TheClassTableKeepsEveryNameText)
{
    // Gives the table file names that begin with characters a spreadsheet takes for a formula, or
    // that hold quotes and control characters, and compares the whole table as text.
    GradeRig rig;
    const std::vector<std::string> names = {"+1+2.vxh", "@SUM(A1).vxh", "=HYPERLINK(\"x\").vxh", "-1.vxh",
                                            "\tt.vxh", "a\nb\x01.vxh", "plain.vxh"};
    // The `--` ends the options, so that "-1.vxh" is taken for a file and not for an option.
    std::vector<std::string> arguments{"--grade", "cases.toml", "--csv", "class.csv", "--"};
    for (const std::string& name : names) {
        // A program that halts at once: it misses both cases, so the numbers in each row are 0 and
        // the rows differ in the name alone.
        rig.write(name, "0000\n");
        arguments.push_back(name);
    }
    ASSERT_EQ(rig.run(arguments), 0) << rig.err;
    std::ifstream table(rig.path("class.csv"), std::ios::binary);
    // A leading +, @, =, - or tab gets an apostrophe in front. A name with a double quote is put
    // in quotes with its own quotes doubled. Control characters become visible escapes, so a line
    // feed turns into the two characters \n and the row stays one line. plain.vxh passes through
    // unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(table), {}),
              "file,small,wraps,total\n"
              "'+1+2.vxh,0,0,0\n"
              "'@SUM(A1).vxh,0,0,0\n"
              "\"'=HYPERLINK(\"\"x\"\").vxh\",0,0,0\n"
              "'-1.vxh,0,0,0\n"
              "'\\tt.vxh,0,0,0\n"
              "a\\nb\\u0001.vxh,0,0,0\n"
              "plain.vxh,0,0,0\n");
}

TEST(Grade, ASymbolicLinkIsRefusedInEveryCaseUnlessLinksAreFollowed)
{
    GradeRig rig;
    // The target is relative to the link's own folder, so the link leads to the correct program
    // and nothing but the link can be the reason for a refusal.
    std::filesystem::create_symlink("lab.vxs", rig.path("link.vxs"));
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "link.vxs"}), 0);
    // Kept in a variable because the loop below walks over a part of it; the vector that
    // `objects()` returns is gone at the end of this statement.
    const Json result = rig.objects().at(0);
    for (const Json& c : result["cases"])
        EXPECT_EQ(c["failures"], Json::array({"link.vxs cannot be read: it is a symbolic link, read only with "
                                              "--follow-links"}));
    rig.out.clear();
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "--follow-links", "link.vxs"}), 0);
    // Through the link the same source is graded as lab.vxs is, with its full 8 points.
    EXPECT_EQ(rig.objects().at(0)["points"], 8);
}

// One row: a path given to `--csv` and how the refusal should begin.
struct TableClash {
    const char* name;
    const char* csv;
    const char* complaint;
};

void PrintTo(const TableClash& clash, std::ostream* os)
{
    *os << clash.name;
}

class TableThatCannotBe : public ::testing::TestWithParam<TableClash> {};

// The class table would write over an input or could never be written: refused before any
// file runs, with every input as it was.
TEST_P(TableThatCannotBe, IsRefusedBeforeAnythingRuns)
{
    GradeRig rig;
    // Serves two rows: it is the folder that cannot be written as a table, and the existing step
    // in the path `./folder/../cases.toml`.
    std::filesystem::create_directory(rig.dir.path / "folder");
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "--csv", GetParam().csv, "lab.vxs", "twice.vxs"}), 2);
    EXPECT_TRUE(rig.out.empty()) << rig.out;
    EXPECT_TRUE(rig.err.starts_with(std::string("taviksim: ") + GetParam().complaint)) << rig.err;
    // Reads both inputs back in full. The message alone would not show whether a file had been
    // opened for writing, and so emptied, before the refusal.
    std::ifstream in(rig.path("cases.toml"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cases);
    std::ifstream source(rig.path("twice.vxs"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(source), {}), doubling);
}

// The second row spells the case file differently, so comparing the two paths as text would miss
// that they are one file. `none` is never created, which makes the last row a table that could not
// be written after all the grading was done.
INSTANTIATE_TEST_SUITE_P(
    Paths, TableThatCannotBe,
    ::testing::Values(TableClash{"case_file", "cases.toml", "--csv cases.toml is the case file cases.toml"},
                      TableClash{"case_file_spelt_otherwise", "./folder/../cases.toml",
                                 "--csv ./folder/../cases.toml is the case file cases.toml"},
                      TableClash{"a_students_file", "twice.vxs", "--csv twice.vxs is the file twice.vxs"},
                      TableClash{"a_folder", "folder", "cannot write the class table folder"},
                      TableClash{"in_no_folder", "none/class.csv", "cannot write the class table none/class.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

// The name alone is looked for in the message, not its full wording. lab.vxs exists, so the
// missing case file is the sole reason for status 2.
TEST(Grade, AMissingCaseFileIsNamed)
{
    GradeRig rig;
    EXPECT_EQ(rig.run({"--grade", "none.toml", "lab.vxs"}), 2);
    EXPECT_TRUE(contains(rig.err, "none.toml")) << rig.err;
}

} // namespace
