// The grading runner's command line: what it takes, and what it refuses before running.

#include "batchRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks which command lines the grading runner claims as its own, how their arguments become
// options, and which lines it refuses before a program runs. Expected successes are parsed
// straight from a list of arguments, and each test stops at an empty result, printing the parser's
// complaint, before it reads through the optional. Refusals go through a BatchRig and the whole
// runner instead, because there the exit status, the empty output and the wording of the complaint
// are what counts. No test leaves anything behind for the next, so they can run in any order.
std::optional<BatchOptions> parsed(std::vector<std::string> arguments, std::string* error)
{
    // The parser takes the whole line, program name included, and that first element turns up in
    // none of the parsed fields. Without it the first real argument would stand in its place.
    arguments.insert(arguments.begin(), "taviksim");
    return BatchOptions::parse(arguments, error);
}

TEST(BatchOptions, OnlyACommandLineWithAModeIsForTheRunner)
{
    EXPECT_TRUE(BatchOptions::wanted({"taviksim", "--batch", "a.vxh"}));
    // A value joined on with = must not hide the mode from this check, which sees the line before
    // it is parsed.
    EXPECT_TRUE(BatchOptions::wanted({"taviksim", "--grade=c.toml", "a.vxh"}));
    EXPECT_TRUE(BatchOptions::wanted({"taviksim", "--trace", "a.vxh"}));
    EXPECT_TRUE(BatchOptions::wanted({"taviksim", "--help"}));
    EXPECT_FALSE(BatchOptions::wanted({"taviksim"}));
    EXPECT_FALSE(BatchOptions::wanted({"--batch"})) << "the program name is not an option";
    EXPECT_FALSE(BatchOptions::wanted({"taviksim", "--", "--batch"})) << "a file name";
}

TEST(BatchOptions, EveryOptionIsRead)
{
    std::string error;
    // One line mixes everything that may vary: options before the mode, values after a space and
    // after =, hexadecimal digits in both cases, and a file name before the bare --. What follows
    // -- is a name even when it starts with dashes, so --odd.vxh joins the files rather than being
    // refused as an unknown option.
    const std::optional<BatchOptions> options =
        parsed({"--max-instructions", "42", "--batch", "--keypad=1,ab,FFFF", "--switches", "BEEF,7f", "--break",
                "c,0100", "--tape", "t.vx8", "--jobs", "3", "a.vxh", "--", "--odd.vxh"},
               &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, BatchOptions::Mode::batch);
    // The instruction limit is decimal, unlike the words given to --keypad, --switches and
    // --break: 42 stays 42, while ab becomes 0xAB.
    EXPECT_EQ(options->inputs.maxInstructions, 42);
    EXPECT_EQ(options->inputs.keypad, (std::vector<int>{0x1, 0xAB, 0xFFFF}));
    EXPECT_EQ(options->inputs.dataSwitches, 0xBEEF);
    EXPECT_EQ(options->inputs.addressSwitches, 0x7F);
    ASSERT_TRUE(options->inputs.registerBreak);
    // Both halves of --break are hexadecimal, the register first: c is register 12, and 0100 is
    // the value 0x100, or 256.
    EXPECT_EQ(options->inputs.registerBreak->reg, 12);
    EXPECT_EQ(options->inputs.registerBreak->value, 0x100);
    EXPECT_EQ(options->tape, "t.vx8");
    EXPECT_EQ(options->jobs, 3);
    EXPECT_EQ(options->files, (std::vector<std::string>{"a.vxh", "--odd.vxh"}));
}

TEST(BatchOptions, ModesTakeTheirOwnOptions)
{
    std::string error;
    const std::optional<BatchOptions> grade = parsed({"--grade", "lab.toml", "--csv=class.csv", "a.vxs", "b.vxh"}, &error);
    ASSERT_TRUE(grade) << error;
    EXPECT_EQ(grade->mode, BatchOptions::Mode::grade);
    EXPECT_EQ(grade->cases, "lab.toml");
    EXPECT_EQ(grade->csv, "class.csv");
    EXPECT_EQ(grade->files.size(), 2u);

    // The four report options may be given together on one --grade line, and each keeps its own
    // path. Outside --grade they have no place: the refusals below cover --csv and --report under
    // other modes.
    const std::optional<BatchOptions> outputs =
        parsed({"--grade", "lab.toml", "--junit", "c.xml", "--results-json=r", "--feedback", "f", "--report", "c.html", "a.vxs"},
               &error);
    ASSERT_TRUE(outputs) << error;
    EXPECT_EQ(outputs->junit, "c.xml");
    EXPECT_EQ(outputs->resultsJson, "r");
    EXPECT_EQ(outputs->feedback, "f");
    EXPECT_EQ(outputs->report, "c.html");
    EXPECT_EQ(outputs->files, std::vector<std::string>{"a.vxs"});

    // A trace takes the machine's inputs on the command line just as a batch run does; the same
    // --keypad under --grade is refused.
    const std::optional<BatchOptions> trace = parsed({"--trace", "--keypad", "5", "a.vxh"}, &error);
    ASSERT_TRUE(trace) << error;
    EXPECT_EQ(trace->mode, BatchOptions::Mode::trace);

    const std::optional<BatchOptions> help = parsed({"--batch", "--help"}, &error);
    ASSERT_TRUE(help) << error;
    EXPECT_EQ(help->mode, BatchOptions::Mode::help) << "help wins, and needs no file";
}

TEST(BatchOptions, AWallClockBoundIsGivenOrTheBatchDefault)
{
    std::string error;
    // With no --max-seconds the bound is still set, to the batch default, so a batch run cannot go
    // on without a time limit.
    const std::optional<BatchOptions> batch = parsed({"--batch", "a.vxh"}, &error);
    ASSERT_TRUE(batch) << error;
    EXPECT_EQ(batch->inputs.maxSeconds, RunInputs::batchMaxSeconds);
    const std::optional<BatchOptions> given = parsed({"--batch", "--max-seconds", "0.5", "a.vxh"}, &error);
    ASSERT_TRUE(given) << error;
    // 0.5 has an exact binary form, so comparing for equality is sound here; a value such as 0.1
    // would depend on how the text was rounded.
    EXPECT_EQ(given->inputs.maxSeconds, 0.5);
    const std::optional<BatchOptions> trace = parsed({"--trace", "a.vxh"}, &error);
    ASSERT_TRUE(trace) << error;
    EXPECT_FALSE(trace->inputs.maxSeconds) << "a trace is bounded by its 10,000 instructions";
}

TEST(BatchOptions, TheOptionsOfModelsSeedsAndCasesAreRead)
{
    std::string error;
    // 4294967295 is the largest value 32 bits hold and the top of the accepted range; the refusals
    // below try the next number up.
    const std::optional<BatchOptions> grade =
        parsed({"--grade", "lab.toml", "--solution", "model.vxs", "--seed=4294967295", "a.vxs"}, &error);
    ASSERT_TRUE(grade) << error;
    EXPECT_EQ(grade->solution, "model.vxs");
    EXPECT_EQ(grade->seed, 4294967295u);

    // No program file is listed, and that is no error here: filling works from the cases and the
    // model alone, and a file added to this line is refused.
    const std::optional<BatchOptions> fill = parsed({"--fill", "lab.toml", "--solution", "model.vxh"}, &error);
    ASSERT_TRUE(fill) << error;
    EXPECT_EQ(fill->mode, BatchOptions::Mode::fill);
    EXPECT_EQ(fill->cases, "lab.toml");
    EXPECT_TRUE(BatchOptions::wanted({"taviksim", "--fill", "lab.toml", "--solution", "m.vxs"}));

    const std::optional<BatchOptions> trace =
        parsed({"--trace", "--cases", "lab.toml", "--case", "small", "--seed", "0", "--max-instructions", "50", "a.vxs"},
               &error);
    ASSERT_TRUE(trace) << error;
    EXPECT_EQ(trace->mode, BatchOptions::Mode::trace);
    // The cases file of a trace goes into a field of its own, traceCases, and not into cases,
    // where --grade and --fill put theirs.
    EXPECT_EQ(trace->traceCases, "lab.toml");
    EXPECT_EQ(trace->caseName, "small");
    // Zero is the lowest seed accepted, so it has to come through as a given value.
    EXPECT_EQ(trace->seed, 0u);
    EXPECT_EQ(trace->inputs.maxInstructions, 50);
}

TEST(BatchOptions, ARepeatedKeypadAddsItsWordsToTheFirst)
{
    std::string error;
    // The second --keypad appends rather than replaces, and the two ways of writing the value can
    // be mixed: 1,2 and then 3 are typed in that order.
    const std::optional<BatchOptions> options = parsed({"--batch", "--keypad", "1,2", "--keypad=3", "a.vxh"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->inputs.keypad, (std::vector<int>{1, 2, 3}));
}

TEST(BatchOptions, FileNamesAreKeptAsTheirBytes)
{
    std::string error;
    // Neither name is valid UTF-8: a lone E9 byte begins a sequence that never follows, and FF and
    // FE occur in no UTF-8 text. Names must pass through without conversion, or the file on disk
    // could no longer be found by them.
    const std::vector<std::string> line{"taviksim", "--batch", "caf\xe9.vxh", "\xff\xfe"};
    const std::optional<BatchOptions> options = BatchOptions::parse(line, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->files, (std::vector<std::string>{"caf\xe9.vxh", "\xff\xfe"}));
}

struct BadLine {
    // Becomes part of the test's name once its spaces are replaced, so it has to be unique in the
    // table and otherwise hold only letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    const char* complaint; // part of what the runner says
};

// GoogleTest finds this function through the type's namespace, so it must stay in the same one as
// BadLine. Without it a failure would print the struct as raw bytes.
void PrintTo(const BadLine& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithStatus2AndNothingRuns)
{
    const BadLine& bad = GetParam();
    BatchRig rig;
    // The file exists and holds a program that halts at once, so the refusal can only come from
    // the command line, and a line accepted by mistake would show up as output.
    rig.write("a.vxh", "0000\n");
    EXPECT_EQ(rig.run(bad.arguments), 2) << bad.name;
    EXPECT_TRUE(rig.out.empty()) << bad.name;
    EXPECT_TRUE(contains(rig.err, bad.complaint)) << bad.name << ": " << rig.err;
    EXPECT_TRUE(contains(rig.err, "usage: taviksim --batch") || contains(bad.complaint, "tape")) << bad.name;
    // An unreadable tape is a problem with a file rather than with the way the line is written, so
    // it gets one line and no usage. Every other complaint is one line followed by six of usage.
    // The choice hangs on the word tape in the expected complaint, so a new row must not use that
    // word for anything else.
    EXPECT_EQ(std::count(rig.err.begin(), rig.err.end(), '\n'), contains(bad.complaint, "tape") ? 1 : 7)
        << "the complaint, then the usage";
}

const std::string batch = "--batch";
const std::string file = "a.vxh";

// Several rows sit just past a limit. 10000000001 is one above the highest instruction limit and
// 4294967296 one above the highest seed; 100 is 0x100, too wide for an eight-bit address row;
// register 10 is 0x10, one past register F; and 12345 has five digits where a word has four. In
// 1,,2 the middle word is empty, and 1m is a number with text after it. The remaining rows pair
// options with modes that do not take them or leave out something a mode needs.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLine,
    ::testing::Values(
        BadLine{"no files", {batch}, "no program files"},
        BadLine{"unknown option", {batch, "--fast", file}, "unknown option --fast"},
        BadLine{"unknown option last", {batch, file, "--fast"}, "unknown option --fast"},
        BadLine{"unknown option with a value", {batch, "--fast=yes", file}, "unknown option --fast"},
        BadLine{"unknown short option", {batch, "-x", file}, "unknown option -x"},
        BadLine{"missing value", {batch, file, "--keypad"}, "--keypad needs a value"},
        BadLine{"two modes", {batch, "--trace", file}, "one of --batch, --grade and --trace"},
        BadLine{"trace of two files", {"--trace", file, file}, "--trace takes one program file"},
        BadLine{"csv without grade", {batch, "--csv", "x.csv", file}, "--csv goes with --grade"},
        BadLine{"report without grade", {"--trace", "--report=x.html", file}, "--report goes with --grade"},
        BadLine{"feedback without a folder", {"--grade", "c.toml", "--feedback=", file}, "--feedback needs a path"},
        BadLine{"inputs under grade", {"--grade", "c.toml", "--keypad",
                                       "1", file}, "--keypad does not go with --grade"},
        BadLine{"zero limit", {batch, "--max-instructions", "0", file}, "--max-instructions"},
        BadLine{"limit not a number", {batch, "--max-instructions=lots", file}, "--max-instructions"},
        BadLine{"keypad word too long", {batch, "--keypad", "1,12345", file}, "12345"},
        BadLine{"keypad word not hex", {batch, "--keypad", "1,,2", file}, "--keypad"},
        BadLine{"switches without address", {batch, "--switches", "1234", file},
                "--switches"},
        BadLine{"address row too wide", {batch, "--switches", "1234,100", file},
                "--switches"},
        BadLine{"break register too wide", {batch, "--break", "10,0001", file},
                "--break"},
        BadLine{"no jobs", {batch, "--jobs", "0", file}, "--jobs"},
        BadLine{"tape missing", {batch, "--tape", "none.vx8", file}, "tape image"},
        BadLine{"limit above the bound", {batch, "--max-instructions", "10000000001", file},
                "--max-instructions needs a whole number from 1 to 10000000000"},
        BadLine{"no seconds", {batch, "--max-seconds", "0", file}, "--max-seconds needs a number of seconds above 0"},
        BadLine{"seconds above the bound", {batch, "--max-seconds=3600.5", file}, "--max-seconds"},
        BadLine{"seconds as text", {batch, "--max-seconds", "1m", file}, "--max-seconds"},
        BadLine{"seconds under grade", {"--grade", "c.toml", "--max-seconds", "1", file},
                "--max-seconds does not go with --grade"},
        BadLine{"seed above the bound", {"--grade", "c.toml", "--seed", "4294967296", file},
                "--seed needs a whole number from 0 to 4294967295"},
        BadLine{"seed under batch", {batch, "--seed", "1", file}, "--seed goes with --grade, --fill or --trace --cases"},
        BadLine{"solution under batch", {batch, "--solution", "m.vxs", file}, "--solution goes with --grade or --fill"},
        BadLine{"fill without solution", {"--fill", "c.toml"}, "--fill needs --solution MODEL"},
        BadLine{"fill with files", {"--fill", "c.toml", "--solution", "m.vxs", file}, "--fill takes no program files"},
        BadLine{"case without cases", {"--trace", "--case", "a", file}, "--trace takes --cases CASES.toml and --case NAME"},
        BadLine{"cases under grade", {"--grade", "c.toml", "--cases", "d.toml", file}, "--cases goes with --trace"},
        BadLine{"inputs with a case", {"--trace", "--cases", "c.toml", "--case", "a", "--switches", "1,2", file},
                "--switches does not go with --cases"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
