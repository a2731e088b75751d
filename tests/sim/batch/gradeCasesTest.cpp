// A teacher's case file: every value read as written, and every fault refused with the line
// and column a teacher needs to find it.

#include "batch/gradeCases.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

namespace fs = std::filesystem;

TEST(GradeCases, AFullFileIsReadValueByValue)
{
    // The fixture is also a seed of the case file's fuzz target.
    const fs::path file = fs::path(TAVIK_CASES_DIR) / "every_key.toml";
    std::string error;
    const std::optional<GradeCases> read = GradeCases::read(file, &error);
    // ASSERT, because a refused file gives an empty optional and the lines below dereference it.
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->title, "Lab 3: add two keypad words");
    ASSERT_EQ(read->cases.size(), 2u);
    EXPECT_EQ(read->maxPoints(), 8);

    const GradeCase& small = read->cases[0];
    EXPECT_EQ(small.name, "small");
    EXPECT_EQ(small.points, 5);
    EXPECT_EQ(small.maxInstructions, 5000);
    EXPECT_EQ(small.keypad, (std::vector<int>{5, 7}));
    EXPECT_EQ(small.dataSwitches, 0x12AB);
    EXPECT_EQ(small.addressSwitches, 0xA5);
    EXPECT_EQ(small.tape, file.parent_path() / "tapes" / "five.vx8");
    ASSERT_TRUE(small.registerBreak);
    EXPECT_EQ(small.registerBreak->reg, 12);
    EXPECT_EQ(small.registerBreak->value, 0xC);
    EXPECT_EQ(small.registers, (std::map<int, int>{{1, 0}, {15, 0xFFFF}}));
    // Each key is the address of a run's first word, and the words after it fill the next cells:
    // 0x20 holds 0xA and 0x21 holds 0x14. A run at 0xFF has room for one word, since that is the
    // last cell.
    EXPECT_EQ(small.memory, (GradeCase::Words{{0x20, {0xA, 0x14}}, {0xFF, {1}}}));
    EXPECT_EQ(small.expect.stop, "Halt");
    EXPECT_EQ(small.expect.registers, (std::map<int, int>{{1, 0xC}}));
    EXPECT_EQ(small.expect.memory, (GradeCase::Words{{0x30, {0xC}}}));
    EXPECT_EQ(small.expect.console, (std::vector<std::string>{"->$0005", "->$0007", "$000C\t12\t\f"}));
    EXPECT_EQ(small.expect.consoleContains, std::vector<std::string>{"$000C"});
    ASSERT_TRUE(small.expect.notes);
    ASSERT_EQ(small.expect.notes->size(), 2u);
    EXPECT_EQ((*small.expect.notes)[0].number, 60);
    EXPECT_EQ((*small.expect.notes)[0].lengthMs, 250.0);
    EXPECT_EQ((*small.expect.notes)[1].number, 72);
    EXPECT_EQ((*small.expect.notes)[1].lengthMs, 12.5);
    // The same key name under the case and under its expectations fills two separate fields: the
    // 5000 above belongs to the case, the 400 here to what it expects.
    EXPECT_EQ(small.expect.maxInstructions, 400);

    // Nothing given is nothing set; the file's limit is inherited.
    const GradeCase& big = read->cases[1];
    EXPECT_EQ(big.name, "big");
    EXPECT_EQ(big.points, 3);
    EXPECT_EQ(big.maxInstructions, 100000);
    EXPECT_TRUE(big.keypad.empty());
    EXPECT_EQ(big.dataSwitches, 0);
    EXPECT_EQ(big.addressSwitches, 0);
    EXPECT_FALSE(big.tape);
    EXPECT_FALSE(big.registerBreak);
    EXPECT_TRUE(big.registers.empty());
    EXPECT_TRUE(big.memory.empty());
    // These are optionals, so a case that expects nothing of the console differs from one that
    // expects an empty console. An empty vector alone could not tell the two apart.
    EXPECT_FALSE(big.expect.stop);
    EXPECT_FALSE(big.expect.console);
    EXPECT_FALSE(big.expect.notes);
    EXPECT_FALSE(big.expect.maxInstructions);
}

TEST(GradeCases, RandomStartsHiddenCasesSharedPointsAndModelValuesAreRead)
{
    std::string error;
    // The fixture is also a seed of the case file's fuzz target.
    const std::optional<GradeCases> read =
        GradeCases::read(fs::path(TAVIK_CASES_DIR) / "starts_and_shares.toml", &error);
    ASSERT_TRUE(read) << error;
    const GradeCase& shared = read->cases.at(0);
    EXPECT_TRUE(shared.fillRandom) << "the file's fill";
    EXPECT_TRUE(shared.hidden);
    // 2 for registers, 3 for console, 0 for stop, 1 for memory and 1 for notes make 7. A share of
    // 0 is allowed but still has to be written, since shared points name every expectation.
    EXPECT_EQ(shared.points, 7) << "the sum of the shares";
    EXPECT_EQ(shared.shares, (std::map<std::string, int>{{"registers", 2}, {"console", 3}, {"stop", 0}, {"memory", 1}, {"notes", 1}}));
    // The names come in the order of the expectations' lines in the fixture, 7 to 11, and not in
    // the alphabetical order of the shares map.
    EXPECT_EQ(shared.expectations(), (std::vector<std::string>{"stop", "registers", "memory", "console", "notes"}));
    // A value left to the solution is read as 0 and keeps its place: register 2 here, and cell
    // 0x41 as the second word of the run at 0x40. That 0 looks like a written one, so fromSolution
    // is what marks these spots.
    EXPECT_EQ(shared.expect.registers, (std::map<int, int>{{1, 0xC}, {2, 0}}));
    EXPECT_EQ(shared.expect.memory, (GradeCase::Words{{0x30, {0}}, {0x40, {1, 0}}}));
    using What = GradeCase::SolutionSpot::What;
    std::vector<std::tuple<What, int, long, long>> spots;
    for (const GradeCase::SolutionSpot& spot : shared.expect.fromSolution)
        spots.emplace_back(spot.what, spot.index, spot.at.line, spot.at.column);
    EXPECT_EQ(spots, (std::vector<std::tuple<What, int, long, long>>{{What::stop, 0, 7, 8},
                                                                      {What::reg, 2, 8, 31},
                                                                      {What::cellRun, 0x30, 9, 17},
                                                                      {What::cell, 0x41, 9, 43},
                                                                      {What::console, 0, 10, 11},
                                                                      {What::notes, 0, 11, 9}}));
    EXPECT_TRUE(read->needsSolution());
    EXPECT_EQ(read->maxPoints(), 11);

    const GradeCase& zeroed = read->cases.at(1);
    EXPECT_FALSE(zeroed.fillRandom) << "the case's own fill";
    EXPECT_FALSE(zeroed.hidden);
    EXPECT_TRUE(zeroed.shares.empty());
}

// The limit comes from the case, else from the top of the file, else from the default. This text
// gives neither of the first two, and its 0 points are accepted.
TEST(GradeCases, WithNoLimitAnywhereACaseGetsTheDefault)
{
    std::string error;
    const std::optional<GradeCases> read = GradeCases::parse("[[case]]\nname = \"a\"\npoints = 0\n", "cases.toml", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->cases.at(0).maxInstructions, GradeCases::defaultMaxInstructions);
}

// In the first text, own keeps its 0.5 and the other case falls back to the file's 30. The second
// text has no max_seconds at all, which leaves the default. A bound may be a fraction or a whole
// number; both are read as a double.
TEST(GradeCases, AWallClockBoundIsTheCasesOwnElseTheFilesElseTheDefault)
{
    std::string error;
    const std::optional<GradeCases> read = GradeCases::parse(
        "max_seconds = 30\n[[case]]\nname = \"own\"\npoints = 1\nmax_seconds = 0.5\n"
        "[[case]]\nname = \"file's\"\npoints = 1\n",
        "cases.toml", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->cases.at(0).maxSeconds, 0.5);
    EXPECT_EQ(read->cases.at(1).maxSeconds, 30.0);
    const std::optional<GradeCases> plain = GradeCases::parse("[[case]]\nname = \"a\"\npoints = 0\n", "cases.toml", &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->cases.at(0).maxSeconds, GradeCases::defaultMaxSeconds);
}

// The name given to parse decides the folder. From lab3, the tape is at lab3/../tapes/./five.vx8,
// which is tapes/five.vx8 under the current folder. Paths compare part by part as text, so this
// matches only if the reader has made the path absolute and removed its . and .. parts.
TEST(GradeCases, ATapeIsFoundBesideTheCaseFileWhereverTheRunStarts)
{
    std::string error;
    const std::optional<GradeCases> read =
        GradeCases::parse("[[case]]\nname = \"a\"\npoints = 1\ntape = \"../tapes/./five.vx8\"\n", "lab3/cases.toml", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->cases.at(0).tape, fs::current_path() / "tapes" / "five.vx8");
}

// With no text read there is no line or column to give, so the path alone comes before the fault,
// spelt as the caller gave it.
TEST(GradeCases, AFileThatCannotBeReadIsNamed)
{
    std::string error;
    EXPECT_FALSE(GradeCases::read("no/such/cases.toml", &error));
    EXPECT_EQ(error, "no/such/cases.toml: cannot read the case file");
}

// One faulty case file and the complaint it must raise. The name becomes part of the test's name,
// so it must be unique in the table and made of letters, digits and underscores.
struct BadFile {
    const char* name;
    const char* text;
    int line;
    // Line and column count from 1. A wrong key is placed at the key and a wrong value at the
    // value: in switches = { data = "1", adress = "2" } the key adress begins at column 26.
    // Something left out has no place of its own, so a case without a name or points is placed at
    // its [[case]] line.
    int column;
    const char* says;
};

class GradeCasesRefusal : public ::testing::TestWithParam<BadFile> {};

TEST_P(GradeCasesRefusal, NamesTheLineTheColumnAndTheFault)
{
    const BadFile& bad = GetParam();
    // A refusal that never writes its message leaves this word behind, and the position check
    // below then fails and shows it.
    std::string error = "untouched";
    EXPECT_FALSE(GradeCases::parse(bad.text, "cases.toml", &error));
    const std::string where = "cases.toml:" + std::to_string(bad.line) + ":" + std::to_string(bad.column) + ": ";
    // rfind from position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    // One fault is one line, even when it quotes text from the file. LineEndInAKey and
    // LineEndQuotedByTheParser have a line end in the quoted part, which must come out as a
    // backslash and an n.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Some rows fix which fault wins or where it is placed. MisspeltPoints has an unknown key and also
// lacks points; the unknown key is reported, as it explains the other. Three words from FE would
// need cells FE, FF and 100, so the complaint is placed at the third word, column 28. Of two
// overlapping runs, the word that lands on a taken cell is named: the first fills 20 and 21, so
// the "3" at column 35 is refused. Limits are also tried just past their edge, as with 10000000001
// and 3600.5.
INSTANTIATE_TEST_SUITE_P(
    Faults, GradeCasesRefusal,
    ::testing::Values(
        BadFile{"UnknownTopKey", "titel = \"t\"\n[[case]]\nname = \"a\"\npoints = 1\n", 1, 1,
                "unknown key \"titel\" at the top of the case file"},
        BadFile{"UnknownCaseKey", "[[case]]\nname = \"small\"\npionts = 5\npoints = 5\n", 3, 1,
                "unknown key \"pionts\" in case \"small\""},
        BadFile{"UnknownExpectKey", "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nstopp = \"Halt\"\n", 5, 1,
                "unknown key \"stopp\" in the expectations of case \"a\""},
        BadFile{"UnknownSwitchesKey", "[[case]]\nname = \"a\"\npoints = 1\nswitches = { data = \"1\", adress = \"2\" }\n",
                4, 26, "unknown key \"adress\" in the switches of case \"a\""},
        BadFile{"PointsOfTheWrongType", "[[case]]\nname = \"a\"\npoints = \"5\"\n", 3, 10,
                "points must be a whole number of at least 0"},
        BadFile{"NegativePoints", "[[case]]\nname = \"a\"\npoints = -1\n", 3, 10,
                "points must be a whole number of at least 0"},
        BadFile{"BadHexWord", "[[case]]\nname = \"a\"\npoints = 1\nkeypad = [\"0005\", \"12G4\"]\n", 4, 19,
                "each keypad word must be a hex word"},
        BadFile{"DecimalWord", "[[case]]\nname = \"a\"\npoints = 1\nregisters = { 1 = 12 }\n", 4, 19,
                "written as a string of 1 to 4 hex digits, like \"000C\""},
        BadFile{"RegisterTen", "[[case]]\nname = \"a\"\npoints = 1\nregisters = { 10 = \"0000\" }\n", 4, 15,
                "\"10\" is not a register"},
        BadFile{"MemoryPastTheLastCell", "[[case]]\nname = \"a\"\npoints = 1\nmemory = { FE = [\"1\", \"2\", \"3\"] }\n", 4,
                28, "the words from address FE run past the last cell"},
        BadFile{"OverlappingMemory",
                "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nmemory = { 20 = [\"1\", \"2\"], 21 = [\"3\"] }\n", 5, 35,
                "overlap"},
        BadFile{"MissingName", "title = \"t\"\n\n[[case]]\npoints = 1\n", 3, 1, "case 1 has no name"},
        BadFile{"MissingPoints", "[[case]]\nname = \"a\"\npoints = 1\n\n[[case]]\nname = \"b\"\n", 5, 1,
                "case \"b\" has no points"},
        BadFile{"MisspeltPoints", "[[case]]\nname = \"a\"\npionts = 1\n", 3, 1, "unknown key \"pionts\" in case \"a\""},
        BadFile{"DuplicateNames", "[[case]]\nname = \"a\"\npoints = 1\n[[case]]\nname = \"a\"\npoints = 2\n", 5, 8,
                "case name \"a\" is used twice; the first is on line 2"},
        BadFile{"LineEndInAKey", "\"a\\nb\" = 1\n", 1, 1, "unknown key \"a\\nb\""},
        BadFile{"LineEndQuotedByTheParser", "x = t\n", 1, 6, "expected 'true', saw 't\\n'"},
        BadFile{"LimitAboveTheBound", "[[case]]\nname = \"a\"\npoints = 1\nmax_instructions = 10000000001\n", 4, 20,
                "max_instructions must be a whole number from 1 to 10000000000"},
        BadFile{"ExpectedLimitAboveTheBound",
                "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nmax_instructions = 1000000000000\n", 5, 20,
                "max_instructions must be a whole number from 1 to 10000000000"},
        BadFile{"FileLimitAboveTheBound", "max_instructions = 1000000000000\n[[case]]\nname = \"a\"\npoints = 1\n", 1, 20,
                "max_instructions must be a whole number from 1 to 10000000000"},
        BadFile{"NoSeconds", "[[case]]\nname = \"a\"\npoints = 1\nmax_seconds = 0\n", 4, 15,
                "max_seconds must be a number of seconds above 0 and at most 3600"},
        BadFile{"SecondsAboveTheBound", "max_seconds = 3600.5\n[[case]]\nname = \"a\"\npoints = 1\n", 1, 15,
                "max_seconds must be a number of seconds above 0 and at most 3600"},
        BadFile{"SecondsAsText", "[[case]]\nname = \"a\"\npoints = 1\nmax_seconds = \"10\"\n", 4, 15,
                "max_seconds must be a number of seconds above 0 and at most 3600"},
        BadFile{"NoCases", "title = \"t\"\nmax_instructions = 10\n", 1, 1, "no case"},
        BadFile{"SyntaxError", "[[case]]\nname = \"a\"\npoints = = 1\n", 3, 10, "value"},
        BadFile{"ShareForANonExpectation",
                "[[case]]\nname = \"a\"\npoints = { registers = 2, stack = 1 }\n[case.expect]\nregisters = { 1 = \"0\" }\n",
                3, 27, "points names \"stack\", which is not an expectation of case \"a\"; it expects registers"},
        BadFile{"ShareMissing",
                "[[case]]\nname = \"a\"\npoints = { registers = 2 }\n[case.expect]\nregisters = { 1 = \"0\" }\n"
                "console = [\"x\"]\n",
                3, 10, "give no share to \"console\": shared points name every expectation (registers, console)"},
        BadFile{"ShareNegative",
                "[[case]]\nname = \"a\"\npoints = { stop = -1 }\n[case.expect]\nstop = \"Halt\"\n", 3, 19,
                "the points for \"stop\" must be a whole number from 0 to 1000000"},
        BadFile{"SharesWithNothingExpected", "[[case]]\nname = \"a\"\npoints = { stop = 1 }\n", 3, 10,
                "case \"a\" shares its points but expects nothing"},
        BadFile{"FillNeitherRandomNorZero", "fill = \"ones\"\n[[case]]\nname = \"a\"\npoints = 1\n", 1, 8,
                "fill must be \"random\" or \"zero\""},
        BadFile{"HiddenAsText", "[[case]]\nname = \"a\"\npoints = 1\nhidden = \"yes\"\n", 4, 10,
                "hidden must be true or false"},
        BadFile{"SolutionAsAnInput", "[[case]]\nname = \"a\"\npoints = 1\nregisters = { 1 = \"solution\" }\n", 4, 19,
                "the value of register 1 must be a hex word"},
        BadFile{"SolutionForALimit",
                "[[case]]\nname = \"a\"\npoints = 1\n[case.expect]\nmax_instructions = \"solution\"\n", 5, 20,
                "max_instructions must be a whole number"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

} // namespace
