// What a teacher adds to a case file beyond inputs and answers: random starts that catch a
// program relying on zeros, points shared among a case's expectations, hidden cases, expected
// values taken from a model solution, a trace with a case's inputs, and where each run stopped.

#include "batchRig.h"

#include "batch/fileGrade.h"
#include "batch/randomFill.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Adds two keypad words and writes the sum: relies on nothing but its inputs.
const std::string sum = "%c\n"
                        "        sys $101\n"
                        "        cp r2, r1\n"
                        "        sys $101\n"
                        "        add r1, r1, r2\n"
                        "        sys $102\n"
                        "        hlt\n";
// The same program as a hex file.
const std::string sumHex = "4101\nD211\n4101\n1112\n4102\n0000\n";
// Adds both words into REG-3, which it never clears: right only when REG-3 starts at zero.
const std::string zeroes = "%c\n"
                           "        sys $101\n"
                           "        add r3, r3, r1\n"
                           "        sys $101\n"
                           "        add r3, r3, r1\n"
                           "        cp r1, r3\n"
                           "        sys $102\n"
                           "        hlt\n";
// The sum, and then one keypad read too many.
const std::string extraRead = "%c\n"
                              "        sys $101\n"
                              "        cp r2, r1\n"
                              "        sys $101\n"
                              "        add r1, r1, r2\n"
                              "        sys $102\n"
                              "        sys $101\n"
                              "        hlt\n";
// The sum in REG-1, never written out.
const std::string silent = "%c\n"
                           "        sys $101\n"
                           "        cp r2, r1\n"
                           "        sys $101\n"
                           "        add r1, r1, r2\n"
                           "        hlt\n";
// REG-1 from cell 40, which it never stored: right only when the cell starts at zero.
const std::string emptyCell = "9140\n0000\n";
// REG-1 from cell 03, a 0000 the program itself loads there.
const std::string loadedZero = "9103\n0000\n0000\n0000\n";
// `frob` is no opcode, so the assembler refuses this source. As a student's file it earns 0
// points; as a model solution it ends the command with status 2.
const std::string broken = "%c\n        frob r1\n        hlt\n";

// Puts the eight programs above into the rig's folder at construction, so a test names them on its
// command line and has only its case file left to write. The extension matters: `.vxs` files hold
// source to assemble, `.vxh` files hold the words themselves.
struct StartsRig : BatchRig {
    StartsRig()
    {
        write("sum.vxs", sum);
        write("sum.vxh", sumHex);
        write("zeroes.vxs", zeroes);
        write("extra.vxs", extraRead);
        write("silent.vxs", silent);
        write("cell.vxh", emptyCell);
        write("kept.vxh", loadedZero);
        write("broken.vxs", broken);
    }
    // The line of the only file graded, read as JSON.
    Json only() const
    {
        // With no line or with several the result is a null Json, so a check cannot quietly read
        // the first line of a longer output as though it were the one expected.
        const std::vector<Json> all = objects();
        return all.size() == 1 ? all.front() : Json();
    }
};

// 0005 + 0007 is 12, hence 000C. The text ends inside the `[case.expect]` table, so a key meant
// for the case itself has to be put in front of it; a `registers` line added behind it would not
// set the start.
const std::string sumCase = "keypad = [\"0005\", \"0007\"]\n[case.expect]\nregisters = { 1 = \"000C\" }\n";
// Has no keypad line: the two hex programs graded with it load REG-1 from a cell and halt without
// reading a word.
const std::string zeroCase = "[case.expect]\nregisters = { 1 = \"0000\" }\n";

// One row: a program, the lines that choose its start, and whether the case should then pass.
// `top` and `caseLines` are separate because `fill` may stand at the head of the file or in the
// case, and the case's own choice wins.
struct Start {
    const char* name;
    const char* file;
    std::string top;       // before the case
    std::string caseLines; // in the case, after its name and points
    // Compared with the line's `passed`; the command's exit status is 0 either way.
    bool passes;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const Start& start, std::ostream* os)
{
    *os << start.name;
}

class RandomStart : public ::testing::TestWithParam<Start> {};

// Builds a one-case file around the row's lines and grades one program with it. The case is called
// "c" in each row, and the seed comes from that name, so the random start is the same on every run
// and a row cannot pass or fail by luck.
TEST_P(RandomStart, OnlyAProgramThatReliesOnZerosFails)
{
    const Start& start = GetParam();
    StartsRig rig;
    // The order is fixed by TOML: a key belongs to the table header above it, so `top` has to come
    // before `[[case]]` to count for the whole file, and `caseLines` after it.
    rig.write("cases.toml", start.top + "[[case]]\nname = \"c\"\npoints = 1\n" + start.caseLines);
    // A case that fails is still a graded case, so status 0 is required for the rows with `passes`
    // false too. Another status means that the command itself refused its input.
    ASSERT_EQ(rig.run({"--grade", "cases.toml", start.file}), 0) << rig.err;
    // Held by value on purpose: `operator[]` returns a reference into the temporary that `only()`
    // gives, and a reference kept here would dangle after this statement.
    const Json c = rig.only()["cases"][0];
    EXPECT_EQ(c["passed"], start.passes) << c.dump();
}

// Under a fill REG-3 starts at some word w, so zeroes.vxs ends with w + 000C and misses 000C
// unless w is 0. The rows then restore the zero in three ways: the case sets REG-3 or cell 40
// itself, the case says `fill = "zero"` over the file's "random", or the program's own file loads
// the 0000. Each of these has to win over the fill, or a correct program would lose its points.
INSTANTIATE_TEST_SUITE_P(
    Programs, RandomStart,
    ::testing::Values(
        Start{"zero_registers_without_fill", "zeroes.vxs", "", sumCase, true},
        Start{"zero_registers_under_fill", "zeroes.vxs", "fill = \"random\"\n", sumCase, false},
        Start{"zero_register_the_case_sets", "zeroes.vxs", "fill = \"random\"\n",
              "registers = { 3 = \"0000\" }\n" + sumCase, true},
        Start{"the_cases_own_fill", "zeroes.vxs", "", "fill = \"random\"\n" + sumCase, false},
        Start{"the_case_keeps_zeros_the_file_fills", "zeroes.vxs", "fill = \"random\"\n", "fill = \"zero\"\n" + sumCase,
              true},
        Start{"inputs_only_under_fill", "sum.vxs", "fill = \"random\"\n", sumCase, true},
        Start{"empty_cell_without_fill", "cell.vxh", "", zeroCase, true},
        Start{"empty_cell_under_fill", "cell.vxh", "fill = \"random\"\n", zeroCase, false},
        Start{"empty_cell_the_case_sets", "cell.vxh", "fill = \"random\"\n", "memory = { 40 = [\"0000\"] }\n" + zeroCase,
              true},
        Start{"a_zero_the_program_loads_stays", "kept.vxh", "fill = \"random\"\n", zeroCase, true}),
    [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// Three random starts and one plain case, for a class of three.
const std::string fillCases = R"(fill = "random"
[[case]]
name = "a"
points = 1
keypad = ["0005", "0007"]
[case.expect]
registers = { 1 = "000C" }

[[case]]
name = "b"
points = 1
keypad = ["0100", "0001"]
[case.expect]
registers = { 1 = "0101" }

[[case]]
name = "plain"
points = 1
fill = "zero"
keypad = ["0001", "0001"]

[[case]]
name = "c"
points = 1
keypad = ["0000", "0000"]
[case.expect]
registers = { 1 = "0000" }
)";

// Grades three files with one job and then with four and compares the two outputs as text, so the
// order of the lines counts as well as what they say. The seeds and points are then read from the
// output of the second run.
TEST(RandomStarts, TheSameSeedsGiveTheSameLinesWithEveryNumberOfJobs)
{
    StartsRig rig;
    rig.write("cases.toml", fillCases);
    const std::vector<std::string> files{"zeroes.vxs", "sum.vxs", "cell.vxh"};
    std::vector<std::string> outputs;
    for (const char* jobs : {"1", "4"}) {
        // Emptied before each run, so that each entry of `outputs` holds the text of one run
        // alone.
        rig.out.clear();
        std::vector<std::string> line{"--grade", "cases.toml", "--jobs", jobs};
        // The files come last and in a fixed order, which is what lets the checks below take
        // `lines[0]` for zeroes.vxs and `lines[1]` for sum.vxs.
        line.insert(line.end(), files.begin(), files.end());
        ASSERT_EQ(rig.run(line), 0) << rig.err;
        outputs.push_back(rig.out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);

    // `rig.out` still holds the run with four jobs, the last one made.
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 3u) << rig.out;
    for (const Json& line : lines) {
        const Json& cases = line["cases"];
        // Each case's seed comes from its name: the same for every file.
        EXPECT_EQ(cases[0]["seed"], RandomFill::seedFor("a"));
        EXPECT_EQ(cases[1]["seed"], RandomFill::seedFor("b"));
        EXPECT_FALSE(cases[2].contains("seed")) << "a case without a random start has no seed";
        EXPECT_EQ(cases[3]["seed"], RandomFill::seedFor("c"));
    }
    // Two cases of one file should not share a start, so different names have to give different
    // seeds.
    EXPECT_NE(RandomFill::seedFor("a"), RandomFill::seedFor("b"));
    // Cases "a", "b" and "c" start REG-3 at a random word and come out wrong, even "c", whose sum
    // is 0. "plain" has no expectation to miss and gives its 1 point.
    EXPECT_EQ(lines[0]["points"], 1) << "zeroes.vxs passes only the case that starts from zero";
    // Each of the four cases gives its 1 point: sum.vxs overwrites REG-1 and REG-2 before it uses
    // them, so the fill never reaches its result.
    EXPECT_EQ(lines[1]["points"], 4) << "sum.vxs relies on nothing";
}

// Grades once, takes the seed of case "b" from the line, and grades again with that seed given by
// `--seed`. The number in a result line is thus enough to repeat the run it came from.
TEST(RandomStarts, AGivenSeedReplaysACase)
{
    StartsRig rig;
    rig.write("cases.toml", fillCases);
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "zeroes.vxs"}), 0) << rig.err;
    const Json first = rig.only()["cases"][1];
    // Index 1 is case "b". Its seed is copied out as a number because it goes back in as
    // command-line text.
    const std::uint32_t seed = first["seed"];

    rig.out.clear();
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--seed", std::to_string(seed), "zeroes.vxs"}), 0) << rig.err;
    const Json replay = rig.only()["cases"];
    // Compares the whole object for the case, so the failure sentences, the instruction count and
    // the seed must all come back the same, not just the verdict.
    EXPECT_EQ(replay[1], first);
    // Case "a" would otherwise use the seed of its own name; `--seed` replaces that for each case
    // with a random start, not only for the one being replayed.
    EXPECT_EQ(replay[0]["seed"], seed) << "every random start takes the given seed";
    EXPECT_EQ(replay[3]["seed"], seed);

    // Another seed, other words: the sentence names another REG-1.
    rig.out.clear();
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--seed", std::to_string(seed + 1), "zeroes.vxs"}), 0) << rig.err;
    // zeroes.vxs ends case "b" with w + 0101 in REG-1, where w is the start of REG-3. The failure
    // sentence quotes that sum, so a different w shows up as a different sentence.
    EXPECT_NE(rig.only()["cases"][1]["failures"], first["failures"]);
}

// Pins the generator and the seed to literal values. Comparing two runs of the same build would
// not notice a change that gave new words on another machine or in a later build, and with it new
// results for the same class.
TEST(RandomStarts, TheWordsAreSplitmix64sOnEveryMachine)
{
    // splitmix64 from 0 gives E220A8397B1DCDAF, then 6E789E6AA1B965F4: four words each, the
    // low one first. REG-0 to REG-3 take the first, REG-4 to REG-7 the second.
    const RandomFill::Words words = RandomFill::words(0);
    // The parentheses around each argument are needed: the preprocessor does not treat braces as
    // grouping and would split the list at its commas.
    EXPECT_EQ((std::vector<int>(words.begin(), words.begin() + 8)),
              (std::vector<int>{0xCDAF, 0x7B1D, 0xA839, 0xE220, 0x65F4, 0xA1B9, 0x9E6A, 0x6E78}));
    // 64-bit FNV-1a of the name, its halves folded together.
    EXPECT_EQ(RandomFill::seedFor(""), 0xCBF29CE4u ^ 0x84222325u);
    // The 64-bit hash of "a" is AF63DC4C8601EC8C. Its upper half XOR its lower half gives
    // 296230C0, so the seed fits 32 bits and still depends on both halves.
    EXPECT_EQ(RandomFill::seedFor("a"), 0xAF63DC4Cu ^ 0x8601EC8Cu);
}

// One row: a program, the points it should earn out of 6, and the expectations it should meet.
struct Share {
    const char* name;
    const char* file;
    int points;
    // Compared as a JSON array, so the order counts: stop, registers, console.
    std::vector<std::string> met;
};

void PrintTo(const Share& share, std::ostream* os)
{
    *os << share.name;
}

class SharedPoints : public ::testing::TestWithParam<Share> {};

// Grades one program against a case whose points are a table instead of a number. The points
// earned are the sum of the shares whose expectation was met, while `passed` still asks for all
// three.
TEST_P(SharedPoints, EachExpectationMetEarnsItsShare)
{
    const Share& share = GetParam();
    StartsRig rig;
    rig.write("cases.toml", R"([[case]]
name = "sum"
points = { stop = 1, registers = 2, console = 3 }
keypad = ["0005", "0007"]
[case.expect]
stop = "Halt"
registers = { 1 = "000C" }
console = ["->$0005", "->$0007", "$000C\t12\t\f"]
)");
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--csv", "class.csv", share.file}), 0) << rig.err;
    const Json line = rig.only();
    // The maximum is the sum of the shares, 1 + 2 + 3, and stays 6 for a source that does not
    // assemble.
    EXPECT_EQ(line["max_points"], 6);
    EXPECT_EQ(line["points"], share.points);
    const Json c = line["cases"][0];
    EXPECT_EQ(c["points"], share.points);
    // An empty `met` has to appear as `[]` and not be left out: the row for broken.vxs compares it
    // with an empty array.
    EXPECT_EQ(c["met"], Json(share.met));
    EXPECT_EQ(c["passed"], share.met.size() == 3);
}

// Each total follows from the shares. extra.vxs asks for a third word that is not there, so it
// loses the stop and keeps 2 + 3 = 5. silent.vxs never writes the sum, so it loses the console and
// keeps 1 + 2 = 3. zeroes.vxs earns all 6 because this case file asks for no fill and REG-3 starts
// at zero.
INSTANTIATE_TEST_SUITE_P(
    Programs, SharedPoints,
    ::testing::Values(Share{"everything", "sum.vxs", 6, {"stop", "registers", "console"}},
                      Share{"one_keypad_read_too_many", "extra.vxs", 5, {"registers", "console"}},
                      Share{"nothing_written", "silent.vxs", 3, {"stop", "registers"}},
                      Share{"relies_on_zeros_and_is_lucky_here", "zeroes.vxs", 6, {"stop", "registers", "console"}},
                      Share{"does_not_assemble", "broken.vxs", 0, {}}),
    [](const ::testing::TestParamInfo<Share>& info) { return std::string(info.param.name); });

// First a share under a name the case does not expect, then the same file with the name put right.
// The second run shows how a shared case and an all-or-nothing case stand side by side in the
// table.
TEST(SharedPoints, TheClassTableAddsTheShares)
{
    StartsRig rig;
    rig.write("cases.toml", "[[case]]\nname = \"sum\"\npoints = { stop = 1, console = 3 }\nkeypad = [\"5\", \"7\"]\n"
                            "[case.expect]\nstop = \"Halt\"\nconsole_contains = [\"$000C\"]\n"
                            "[[case]]\nname = \"whole\"\npoints = 2\nkeypad = [\"5\", \"7\"]\n"
                            "[case.expect]\nstop = \"Halt\"\nconsole_contains = [\"$000C\"]\n");
    // A share named for the wrong expectation: refused before anything runs.
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "--csv", "class.csv", "extra.vxs"}), 2);
    // The place is that of the key inside the inline table: `points = { stop = 1, ` is 21
    // characters long, so `console` begins at column 22.
    EXPECT_EQ(rig.err, "taviksim: cases.toml:3:22: points names \"console\", which is not an expectation of case "
                       "\"sum\"; it expects stop, console_contains\n");
    EXPECT_TRUE(rig.out.empty());

    rig.err.clear();
    rig.write("cases.toml", "[[case]]\nname = \"sum\"\npoints = { stop = 1, console_contains = 3 }\nkeypad = [\"5\", \"7\"]\n"
                            "[case.expect]\nstop = \"Halt\"\nconsole_contains = [\"$000C\"]\n"
                            "[[case]]\nname = \"whole\"\npoints = 2\nkeypad = [\"5\", \"7\"]\n"
                            "[case.expect]\nstop = \"Halt\"\nconsole_contains = [\"$000C\"]\n");
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--csv", "class.csv", "extra.vxs"}), 0) << rig.err;
    // Opened in binary so that the bytes are compared as they were written, line ends included.
    std::ifstream table(rig.path("class.csv"), std::ios::binary);
    // extra.vxs misses the stop in both cases. "sum" still gives the 3 points of
    // `console_contains`; "whole" is worth 2 points as a unit and gives 0 for the same run, so the
    // total is 3.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(table), {}), "file,sum,whole,total\nextra.vxs,3,0,3\n");
    const Json whole = rig.only()["cases"][1];
    EXPECT_FALSE(whole.contains("met")) << "an all-or-nothing case's line is as before";
}

// The hidden case expects 000D where 5 + 7 gives 000C. It is wrong on purpose, so that there is a
// failure sentence to look for in the line.
TEST(HiddenCases, AreCarriedIntoTheResultAndTheLine)
{
    StartsRig rig;
    rig.write("cases.toml", "[[case]]\nname = \"open\"\npoints = 1\n[[case]]\nname = \"secret\"\npoints = 1\n"
                            "hidden = true\nkeypad = [\"5\", \"7\"]\n[case.expect]\nregisters = { 1 = \"000D\" }\n");
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "sum.vxs"}), 0) << rig.err;
    const Json cases = rig.only()["cases"];
    // The key is left out for an open case, not written as false; a reader of the lines has to
    // take its absence as "not hidden".
    EXPECT_FALSE(cases[0].contains("hidden"));
    EXPECT_EQ(cases[1]["hidden"], true);
    // The teacher's line keeps everything, the expected value too.
    EXPECT_EQ(cases[1]["failures"], Json::array({"REG-1 is 000C; expected 000D"}));
}

// Sends a case through `serialized()` and `parse()` and compares what comes back. A field that
// either of the two forgets would return with its default, so the values set here differ from what
// an empty case would hold.
TEST(HiddenCases, ACaseComesHomeFromItsWorkerWhole)
{
    FileGrade::Outcome outcome;
    // A reference, not a copy: the changes made to `c` further down are what the second
    // `outcome.serialized()` sends.
    FileGrade::Case& c = outcome.result;
    c.name = "secret";
    c.points = 3;
    c.stop = "Halt";
    c.instructions = 7;
    c.failures = {"REG-1 is 000C; expected 000D"};
    c.pc = 0x2A;
    c.hidden = true;
    c.met = {"stop", "console"};
    c.shared = true;
    // Larger than 2147483647, so a seed read back as a signed 32-bit number would not survive.
    c.seed = 4000000000u;
    const FileGrade::Case back = FileGrade::Outcome::parse(outcome.serialized()).result;
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.points, c.points);
    EXPECT_EQ(back.failures, c.failures);
    EXPECT_EQ(back.pc, c.pc);
    EXPECT_TRUE(back.hidden);
    EXPECT_EQ(back.met, c.met);
    EXPECT_TRUE(back.shared);
    EXPECT_EQ(back.seed, c.seed);

    // The second trip checks the opposite state: a case with no seed must come back with none,
    // which is not the same as a seed of 0, and `hidden` must be able to come back false.
    c.seed.reset();
    c.hidden = false;
    const FileGrade::Case plain = FileGrade::Outcome::parse(outcome.serialized()).result;
    EXPECT_FALSE(plain.seed);
    EXPECT_FALSE(plain.hidden);
}

// Expected values from the model, with random starts: cell 30 is one the program never writes,
// so it holds the fill's word, the same for the model as for the student.
const std::string modelCases = R"(# Lab 3, answers from the model
fill = "random"

[[case]]
name = "small"
points = { stop = 1, registers = 2, console = 2, memory = 1 }
keypad = ["0005", "0007"]
[case.expect]
stop = "solution"
registers = { 1 = "solution", 2 = 'solution' }
console = "solution"   # the whole console
memory = { 30 = "solution", 31 = ["solution", "solution"] }

[[case]]
name = "hidden wrap"
points = 3
hidden = true
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 1 = "solution" }
notes = "solution"
)";

// The same expectations worked out by hand.
const std::string handCases = R"(fill = "random"

[[case]]
name = "small"
points = { stop = 1, registers = 2, console = 2, memory = 1 }
keypad = ["0005", "0007"]
[case.expect]
stop = "Halt"
registers = { 1 = "000C", 2 = "0005" }
console = ["->$0005", "->$0007", "$000C\t12\t\f"]
memory = { 30 = ["%1"], 31 = ["%2", "%3"] }

[[case]]
name = "hidden wrap"
points = 3
hidden = true
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 1 = "0001" }
notes = []
)";

// `handCases` with cells 30 to 32 as the fill from the seed of "small" gives them.
std::string handWritten()
{
    // The seed comes from the case's name, so "small" here has to match the name in `handCases`
    // and `modelCases`; renaming the case in one place would change the words expected in cells 30
    // to 32.
    const RandomFill::Words words = RandomFill::words(RandomFill::seedFor("small"));
    std::string text = handCases;
    for (int k = 0; k < 3; ++k) {
        char word[8];
        // The fill's words start with those for the registers, and the memory cells follow, so
        // cell 30 (hex) is at `registerWords + 0x30`. The buffer holds four hex digits and the
        // closing null.
        std::snprintf(word, sizeof word, "%04X", words[static_cast<std::size_t>(RandomFill::registerWords + 0x30 + k)]);
        const std::string mark = "%" + std::to_string(k + 1);
        // Replaces %1, %2 and %3 in turn. The text put in is made of hex digits, so it cannot
        // create a new mark for a later round to find.
        text.replace(text.find(mark), mark.size(), word);
    }
    return text;
}

// The parameter is the file name of the model solution.
class FromModel : public ::testing::TestWithParam<const char*> {};

// Grades the same three programs twice, once with values from the model and once with the values
// worked out by hand, and requires the same output to the last byte. The two case files must
// therefore agree in names, points and keypad words, because these reach the lines as well.
TEST_P(FromModel, GivesTheValuesATeacherWouldWorkOut)
{
    StartsRig rig;
    rig.write("cases.toml", modelCases);
    rig.write("hand.toml", handWritten());
    const std::vector<std::string> files{"sum.vxs", "zeroes.vxs", "extra.vxs"};
    std::vector<std::string> line{"--grade", "cases.toml", "--solution", GetParam()};
    line.insert(line.end(), files.begin(), files.end());
    ASSERT_EQ(rig.run(line), 0) << rig.err;
    // Kept before `rig.out` is emptied for the second run.
    const std::string fromModel = rig.out;

    rig.out.clear();
    line = {"--grade", "hand.toml"};
    line.insert(line.end(), files.begin(), files.end());
    ASSERT_EQ(rig.run(line), 0) << rig.err;
    EXPECT_EQ(fromModel, rig.out);

    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 3u);
    // The shares of "small" are 1 + 2 + 2 + 1 = 6, and "hidden wrap" adds 3.
    EXPECT_EQ(lines[0]["points"], 9) << "the model's own program earns everything";
    // REG-3 starts at a random word, so REG-1 and the console come out wrong in "small", leaving 1
    // for the stop and 1 for the memory. "hidden wrap" is all or nothing and gives 0.
    EXPECT_EQ(lines[1]["points"], 2) << "zeroes.vxs under a random start: the stop and the cells it leaves alone";
    // "small" gives 6 - 1 = 5. "hidden wrap" expects only registers and notes, so the unfinished
    // run costs nothing there and its 3 points stay.
    EXPECT_EQ(lines[2]["points"], 8) << "one read too many: all but the stop";
}

// The model is given once as source and once as the same program in hex words; both have to lead
// to the same expected values.
INSTANTIATE_TEST_SUITE_P(Models, FromModel, ::testing::Values("sum.vxs", "sum.vxh"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows letters, digits and underscores in a test name,
                             // so the dot has to go. Position 3 is the dot in "sum.vxs"; a model
                             // whose name has another length before the dot would need another
                             // position.
                             return std::string(info.param).replace(3, 1, "_");
                         });

// Three refusals that end with status 2 before a student's file is graded: values asked of a model
// that was not named, a model that does not assemble, and `--fill` without a model to fill from.
TEST(ModelSolutionRefusal, ValuesFromAModelNeedOne)
{
    StartsRig rig;
    rig.write("cases.toml", modelCases);
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "sum.vxs"}), 2);
    EXPECT_EQ(rig.err, "taviksim: cases.toml:9:8: case \"small\" takes expected values from a model solution: give "
                       "it with --solution MODEL\n");
    EXPECT_TRUE(rig.out.empty());

    rig.err.clear();
    // Unlike a student's broken source, which gets a line with 0 points and status 0, a broken
    // model leaves nothing to compare with, so the whole command stops.
    EXPECT_EQ(rig.run({"--grade", "cases.toml", "--solution", "broken.vxs", "sum.vxs"}), 2);
    EXPECT_EQ(rig.err, "taviksim: the model solution broken.vxs does not assemble: Can't understand opcode: frob\n");
    EXPECT_TRUE(rig.out.empty());

    rig.err.clear();
    EXPECT_EQ(rig.run({"--fill", "cases.toml"}), 2);
    EXPECT_TRUE(contains(rig.err, "--fill needs --solution MODEL")) << rig.err;
}

// `--fill` prints the case file with each "solution" replaced by what the model gave. The test
// checks the text of that file, then grades with it alone and compares the lines with those graded
// straight from the model.
TEST(FilledCaseFile, ReadsBackAsTheCasesTheModelGave)
{
    StartsRig rig;
    rig.write("cases.toml", modelCases);
    ASSERT_EQ(rig.run({"--fill", "cases.toml", "--solution", "sum.vxs"}), 0) << rig.err;
    const std::string filled = rig.out;
    // The closing quote is part of the search, so this finds the quoted placeholder and not the
    // bare word in running text. The next check does the same for TOML's single-quoted strings.
    EXPECT_FALSE(contains(filled, "solution\"")) << filled;
    EXPECT_FALSE(contains(filled, "'solution'")) << filled;
    // Everything else stays as the teacher wrote it.
    EXPECT_TRUE(contains(filled, "# Lab 3, answers from the model\n")) << filled;
    // The tab and the form feed have to be written as escapes, since TOML does not allow a bare
    // form feed in a quoted string. The comment behind the value and the spaces before it stay.
    EXPECT_TRUE(contains(filled, "console = [\"->$0005\", \"->$0007\", \"$000C\\t12\\t\\f\"]   # the whole console\n"))
        << filled;
    // REG-2 is 0005 because sum.vxs copies the first keypad word there before it reads the second.
    EXPECT_TRUE(contains(filled, "registers = { 1 = \"000C\", 2 = \"0005\" }\n")) << filled;
    // sum.vxs plays no notes, and that is written as an empty list: an expectation of silence, not
    // a missing one.
    EXPECT_TRUE(contains(filled, "notes = []\n")) << filled;

    rig.out.clear();
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "--solution", "sum.vxs", "zeroes.vxs", "extra.vxs"}), 0) << rig.err;
    const std::string fromModel = rig.out;
    rig.write("filled.toml", filled);
    rig.out.clear();
    // Run without `--solution`, so a placeholder left in the filled file would be refused here.
    // The case names are unchanged, so the seeds, and with them the random words in cells 30 to
    // 32, are the same as before.
    ASSERT_EQ(rig.run({"--grade", "filled.toml", "zeroes.vxs", "extra.vxs"}), 0) << rig.err;
    EXPECT_EQ(rig.out, fromModel);
}

// Covers the values the sum program cannot show: notes with their lengths, a list of cells of
// which only one is asked of the model, and a placeholder in triple quotes.
TEST(FilledCaseFile, WritesNotesAndCellsAsTheCaseFileWritesThem)
{
    StartsRig rig;
    // Plays note 60 for 750 ms, waits for its end, then note 64 for 1500 ms.
    rig.write("tune.vxh", "9110\n4183\n42E3\n6202\n9111\n4183\n0000\nm10\n3C03\n4005\n");
    rig.write("cases.toml", "[[case]]\nname = \"tune\"\npoints = 1\n[case.expect]\nnotes = \"solution\"\n"
                            "memory = { 10 = [\"solution\", \"4005\"], 12 = '''solution''' }\n");
    ASSERT_EQ(rig.run({"--fill", "cases.toml", "--solution", "tune.vxh"}), 0) << rig.err;
    // The upper byte of each data word is the note: 3C is 60 and 40 is 64. In cell 10's list the
    // teacher's own "4005" stays as it was. The single placeholder for cell 12 becomes a list of
    // one word, 0000, since this case has no fill.
    EXPECT_EQ(rig.out, "[[case]]\nname = \"tune\"\npoints = 1\n[case.expect]\nnotes = [[60, 750.0], [64, 1500.0]]\n"
                       "memory = { 10 = [\"3C03\", \"4005\"], 12 = [\"0000\"] }\n");
    rig.write("filled.toml", rig.out);
    rig.out.clear();
    ASSERT_EQ(rig.run({"--grade", "filled.toml", "tune.vxh"}), 0) << rig.err;
    EXPECT_EQ(rig.only()["points"], 1) << rig.out;
}

// Traces case "a" of the file used for grading and looks for the same wrong sum that grading
// reported. That sum depends on the random word in REG-3, so finding it shows that the trace began
// from the same start.
TEST(TraceACase, RunsWithTheCasesKeypadWordsAndRandomStart)
{
    StartsRig rig;
    rig.write("cases.toml", fillCases);
    ASSERT_EQ(rig.run({"--grade", "cases.toml", "zeroes.vxs"}), 0) << rig.err;
    // "REG-1 is XXXX; expected 000C": the word grading saw at the end.
    const std::string failure = rig.only()["cases"][0]["failures"][0];
    // Cuts the four hex digits that follow "REG-1 is " out of the sentence, so a change to the
    // wording of the sentence has to be followed here.
    const std::string graded = failure.substr(std::string("REG-1 is ").size(), 4);

    for (const bool seeded : {false, true}) {
        rig.out.clear();
        std::vector<std::string> line{"--trace", "--cases", "cases.toml", "--case", "a", "zeroes.vxs"};
        // Inserted before the last element, so that the file name stays at the end of the command
        // line.
        if (seeded)
            line.insert(line.end() - 1, {"--seed", std::to_string(RandomFill::seedFor("a") + 1)});
        ASSERT_EQ(rig.run(line), 0) << rig.err;
        const std::vector<Json> steps = rig.objects();
        // One line for each of the seven instructions, `hlt` among them, and one that sums up the
        // run.
        ASSERT_EQ(steps.size(), 8u) << rig.out;
        EXPECT_EQ(steps[0]["registers"], Json({{"1", "0005"}})) << "the case's first keypad word";
        EXPECT_EQ(steps[2]["registers"], Json({{"1", "0007"}})) << "and its second";
        // Step 4 is `cp r1, r3`, which puts the sum into REG-1. `value` gives an empty string if
        // the step names no REG-1, so the comparison is then false instead of throwing. Without
        // `--seed` the words must agree; with another seed they must differ.
        EXPECT_EQ(steps[4]["registers"].value("1", "") == graded, !seeded)
            << "the same start as grading gave the case, unless another seed is given: " << steps[4].dump();
        // `hlt` is in cell 06 and is not counted itself: six instructions ran before it.
        EXPECT_EQ(steps.back(), Json({{"stop", "Halt"}, {"pc", "06"}, {"instructions", 6}}));
    }

    rig.err.clear();
    // The file has "a", "b", "plain" and "c". An unknown name is refused, not traced with an empty
    // keypad.
    EXPECT_EQ(rig.run({"--trace", "--cases", "cases.toml", "--case", "d", "zeroes.vxs"}), 2);
    EXPECT_EQ(rig.err, "taviksim: cases.toml has no case named \"d\"\n");
    rig.err.clear();
    // The case already brings its keypad words, so a second source for them is refused instead of
    // one silently winning.
    EXPECT_EQ(rig.run({"--trace", "--cases", "cases.toml", "--case", "a", "--keypad", "1", "zeroes.vxs"}), 2);
    EXPECT_TRUE(contains(rig.err, "--keypad does not go with --cases")) << rig.err;
}

// One row: a program, its keypad words as a TOML list ready to paste into the case, and the cell
// where the run should stop, as two hex digits.
struct Stop {
    const char* name;
    const char* file;
    const char* keypad;
    const char* pc;
};

void PrintTo(const Stop& stop, std::ostream* os)
{
    *os << stop.name;
}

class StoppedAt : public ::testing::TestWithParam<Stop> {};

// The case has no expectations, so the outcome of the run does not matter here, just the `pc`
// reported for it.
TEST_P(StoppedAt, EachCaseSaysWhereItsRunStopped)
{
    const Stop& stop = GetParam();
    StartsRig rig;
    rig.write("cases.toml", std::string("[[case]]\nname = \"c\"\npoints = 1\nkeypad = ") + stop.keypad + "\n");
    ASSERT_EQ(rig.run({"--grade", "cases.toml", stop.file}), 0) << rig.err;
    EXPECT_EQ(rig.only()["cases"][0]["pc"], stop.pc);
}

// Cells count from 00, one per instruction. A halt reports its own cell: `hlt` of sum.vxs is the
// sixth instruction, cell 05. A read without an answer reports the cell after it: the second read
// of sum.vxs is in cell 02 and gives 03, and the third read of extra.vxs is in cell 05 and gives
// 06.
INSTANTIATE_TEST_SUITE_P(Runs, StoppedAt,
                         // A read the keypad could not answer has finished writing nothing: the
                         // run stops after it, as --batch and --trace say.
                         ::testing::Values(Stop{"halt", "sum.vxs", "[\"1\", \"2\"]", "05"},
                                           Stop{"keypad_ran_dry", "sum.vxs", "[\"1\"]", "03"},
                                           Stop{"extra_read", "extra.vxs", "[\"1\", \"2\"]", "06"},
                                           Stop{"hex_file_halt", "cell.vxh", "[]", "01"}),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });

} // namespace
