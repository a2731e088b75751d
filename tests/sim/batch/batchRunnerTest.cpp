// Small programs run through the grading runner, each against the JSON it should give.

#include "batchRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs small programs through the whole grading runner and checks the JSON lines, messages and
// exit status that come back. Each test writes its files into the scratch folder of a BatchRig,
// runs a command line there and reads the captured output, either as raw text, where key order or
// exact bytes matter, or as parsed objects. Tables drive the cases that differ only in program and
// result; single tests cover several files at once, failing output, odd files and traces. A rig's
// out and err grow from run to run, so a test that runs twice clears out in between.
struct Row {
    const char* name;
    std::string program;              // one word per line, as the assembler writes them
    std::vector<std::string> options; // before the file name
    std::string tape;                 // a tape image, passed with --tape when not empty
    std::string expected;             // the keys to compare; "memory" lists the leading words, the rest 0000
    // The exit status: 0 when the program halted, 3 when something else stopped it.
    int status;
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Registers 8 to F, which these programs leave alone. Rows join this into their JSON while they
// are being built, so it has to be defined above them.
const std::string zeroRegisters = R"("0000","0000","0000","0000","0000","0000","0000","0000")";

// `word` on `count` lines.
std::string repeated(const std::string& word, int count)
{
    // Each copy brings its own newline, so the text can be joined to another line on either side:
    // 255 copies and one 0000 line make the 256 words that fill memory.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += word + '\n';
    return text;
}

// Counts follow from the programs, and the halt word is never counted. The limit row is one load
// and 49 jumps, 50 in all. The timer wait is two instructions of setup and 22 turns of three, 2 +
// 66 = 68, with 21 jumps because the last turn falls through. On tape a hole is a 1 and the dot
// only divides the row: -O--O.--- is 01001000, or 48, the letter H. The bad x in -OO-O.--x reads
// as no hole, which gives 68. In the notes row, m10 places the last two words at addresses 10 and
// 11, where the program loads them.
const std::vector<Row> rows = {
    {"halt", "B105\n1211\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":2,"jumps":0,"pc":"02","ir":"0000",
         "registers":["0000","0005","000A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "memory":["B105","1211"],"console":["","","","","","","","",""],"notes":[]})",
     0},
    {"break", "B105\n1211\nB303\n0000\n", {"--break", "2,000A"}, {},
     R"({"stop":"Stopped on Break","instructions":2,"jumps":0,"pc":"02","ir":"B303",
         "registers":["0000","0005","000A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     3},
    {"illegal word", "B105\n0123\n0000\n", {}, {},
     R"({"stop":"Illegal Instruction","instructions":1,"jumps":0,"pc":"01","ir":"0123",
         "memory":["B105","0123"]})",
     3},
    {"halt word reached with the last instruction allowed", "B105\n1211\n0000\n", {"--max-instructions", "2"}, {},
     R"({"stop":"Halt","instructions":2,"pc":"02"})", 0},
    {"limit", "B107\n5001\n", {"--max-instructions", "50"}, {},
     R"({"stop":"limit","instructions":50,"jumps":49,"pc":"01","ir":"5001"})", 3},
    {"keypad input", "4101\n4201\n1312\n0000\n", {"--keypad", "12,30"}, {},
     R"({"stop":"Halt","instructions":3,"pc":"03",
         "registers":["0000","0012","0030","0042","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "console":["","->$0012","->$0030","","","","","",""]})",
     0},
    {"keypad read with no word left", "4101\n4201\n0000\n", {"--keypad", "7"}, {},
     R"({"stop":"No keypad input left","instructions":2,"pc":"02",
         "registers":["0000","0007","0000","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "console":["","->$0007","","","","","","",""]})",
     3},
    {"timer wait", "B164\n4115\nB200\n4253\n6202\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":68,"jumps":21,"pc":"05",
         "registers":["0000","0064","0000","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    {"console text", "4488\n4698\nB12A\n4102\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":4,"console":["Hi","$002A\t42\t*","","","","","","",""]})", 0},
    {"notes", "9110\n4183\n42E3\n6202\n9111\n4183\n0000\nm10\n3C03\n4005\n", {}, {},
     R"({"stop":"Halt","notes":[[60,750],[64,1500]]})", 0},
    {"switches", "4106\n4246\n0000\n", {"--switches", "1234,5A"}, {},
     R"({"stop":"Halt",
         "registers":["0000","1234","005A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    {"tape read to its end", "B303\nB502\n4019\n4109\n2213\n7209\n4229\n4203\n5002\n2215\n7202\n0000\n", {},
     "-O--O.---\n-OO-O.--O\n",
     R"({"stop":"Halt","registers":["0000","0003","0000","0003","0000","0002","0000","0000",)" + zeroRegisters + R"(],
         "console":["Hi","","","","","","","",""]})",
     0},
    // A character that is neither a hole nor a blank: the reader plays the tape all the same.
    {"tape with a bad character", "4109\n4019\n4229\n0000\n", {}, "-OO-O.--x\n-O--O.---\n",
     R"({"stop":"Halt","instructions":3,
         "registers":["0000","0001","0068","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    // The OPER counter is the panel's, reset by the clear; what ran is counted beside it.
    {"oper clear", "B105\n4013\n1211\n0000\n", {}, {}, R"({"stop":"Halt","instructions":1,"executed":3})", 0},
    // A load that fills memory leaves its message on the line; a halt on word 0 is still a halt.
    {"full load that halts on its first word", "0000\n" + repeated("B101", 255), {}, {},
     R"({"stop":"Halt","pc":"00","ir":"0000"})", 0},
    {"full load that halts on its last word", repeated("B101", 255) + "0000\n", {}, {},
     R"({"stop":"Halt","pc":"FF","ir":"0000"})", 0},
    {"no tape reader", "4109\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":1,"console":["","","","","","","","",""]})", 0},
};

class BatchTable : public ::testing::TestWithParam<Row> {};

// Writes the row's program into a fresh folder, runs it under --batch and compares only the keys
// the row lists, so a row can leave out whatever it is not about.
TEST_P(BatchTable, RunGivesItsJson)
{
    const Row& row = GetParam();
    BatchRig rig;
    rig.write("prog.vxh", row.program);
    std::vector<std::string> arguments{"--batch"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    // An empty tape means no --tape at all, not a blank tape; the row without a tape reader
    // depends on that.
    if (!row.tape.empty()) {
        rig.write("tape.vx8", row.tape);
        arguments.insert(arguments.end(), {"--tape", rig.path("tape.vx8")});
    }
    // The bare name is enough because the rig gives the runner its folder to look in, and the
    // result's file key must repeat the name as it was typed.
    arguments.push_back("prog.vxh");

    const int status = rig.run(arguments);
    // This has to stop the test: with no line written, front() on the next line would read from an
    // empty vector.
    ASSERT_EQ(rig.lines().size(), 1u) << row.name << ": " << rig.err;
    const Json actual = rig.objects().front();
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object. The
    // check that follows then blames the row's own text instead of letting a loop over nothing
    // pass.
    const Json expected = Json::parse(row.expected, nullptr, false);
    ASSERT_TRUE(expected.is_object() && !expected.empty()) << row.name << ": the expected JSON does not parse";

    EXPECT_EQ(actual.value("file", ""), "prog.vxh") << row.name;
    for (const auto& [key, value] : expected.items()) {
        // All 256 cells are compared although a row lists only the first few. In the halt row the
        // list ends after B105 and 1211, so cells 2 to 255 must each read 0000, and a stray store
        // anywhere would show.
        if (key == "memory") {
            const Json& memory = actual[key];
            ASSERT_EQ(memory.size(), 256u) << row.name;
            for (std::size_t a = 0; a < memory.size(); ++a)
                EXPECT_EQ(memory[a], a < value.size() ? value[a] : Json("0000")) << row.name << ": memory " << a;
            continue;
        }
        // A key missing from the result is read as null and so fails the comparison. Both sides
        // are wrapped with their key before being turned into text, so that the failure message
        // says which key differs.
        EXPECT_EQ(Json({{key, actual.value(key, Json())}}).dump(), Json({{key, value}}).dump()) << row.name;
    }
    EXPECT_EQ(status, row.status) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, BatchTable, ::testing::ValuesIn(rows), [](const auto& info) {
    // GoogleTest allows only letters, digits and underscores in these names and wants each to be
    // unique, so two rows must not differ in punctuation alone. The cast matters because isalnum
    // is undefined for a negative char.
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(BatchRunner, EveryLineHoldsTheKeysInTheirOrderAndTheWholeMachine)
{
    BatchRig rig;
    rig.write("a.vxh", "B1FF\n0000\n");
    ASSERT_EQ(rig.run({"--batch", "a.vxh"}), 0);
    ASSERT_FALSE(rig.lines().empty());
    // Order is checked in the raw text, since parsing into Json sorts the keys of an object by
    // name and would lose it.
    const std::string line = rig.lines().front();
    const char* keys[] = {"file", "stop", "instructions", "jumps", "pc", "ir", "registers", "memory", "console", "notes"};
    std::ptrdiff_t last = -1;
    for (const char* key : keys) {
        const std::size_t found = line.find("\"" + std::string(key) + "\":");
        // A missing key becomes -1, which can never be greater than the last position; left as
        // npos it would be a huge number and would pass as found.
        const std::ptrdiff_t at = found == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(found);
        EXPECT_GT(at, last) << key;
        last = at;
    }
    const Json object = rig.objects().front();
    EXPECT_EQ(object["registers"].size(), 16u);
    EXPECT_EQ(object["registers"][1], "00FF");
    EXPECT_EQ(object["memory"].size(), 256u);
    EXPECT_FALSE(contains(line, " ")) << "one compact line";
}

TEST(BatchRunner, CorruptFileAmongGoodOnesIsReportedAndTheOthersStillRun)
{
    BatchRig rig;
    rig.write("one.vxh", "B101\n0000\n");
    rig.write("bad.vxh", "B101\nnot a word\n");
    rig.write("two.vxh", "B102\n0000\n");
    // Results must come back in the order of the command line, one for each name, whether or not
    // the file could be loaded. The two failures sit between good programs to show that neither
    // ends the run.
    const int status = rig.run({"--batch", "one.vxh", "bad.vxh",
                                "missing.vxh", "two.vxh"});
    EXPECT_EQ(status, 1);
    const std::vector<Json> results = rig.objects();
    ASSERT_EQ(results.size(), 4u);
    // Reading with a default gives null for an absent key, so a missing field fails its comparison
    // instead of being read out of bounds.
    const auto field = [&](std::size_t i, const char* key) { return results[i].value(key, Json()); };
    EXPECT_EQ(field(0, "stop"), "Halt");
    EXPECT_EQ(field(1, "file"), "bad.vxh");
    EXPECT_EQ(field(1, "stop"), "Corrupt File");
    EXPECT_EQ(field(1, "instructions"), 0);
    EXPECT_EQ(field(2, "stop"), "missing.vxh cannot be read: No such file or directory");
    EXPECT_EQ(field(3, "stop"), "Halt");
    // Each program has a machine of its own: the second good one sees nothing of the first.
    EXPECT_EQ(field(3, "registers")[1], "0002");
    EXPECT_EQ(field(3, "memory")[0], "B102");
}

TEST(BatchRunner, ALoadFailureOutranksARunThatStoppedOtherwise)
{
    BatchRig rig;
    // 5000 is a jump to address 0, where it stands itself, so this run can only end at its limit.
    // Alone that would give status 3; the file that is missing turns the status of the whole
    // command into 1.
    rig.write("loop.vxh", "5000\n");
    EXPECT_EQ(rig.run({"--batch", "--max-instructions", "5",
                       "loop.vxh", "gone.vxh"}),
              1);
    EXPECT_EQ(rig.lines().size(), 2u);
}

TEST(BatchRunner, TheSameProgramGivesTheSameLineEveryRun)
{
    // A random number, the system timer and a timer wait: all on machine time and one seed.
    const std::string program = "B100\n4163\n4244\nB564\n4555\nB600\n4653\n6605\n4274\n0000\n";
    // Two rigs mean two folders and two separate runners, so nothing can carry over from the first
    // run. The file has the same name in both because that name is part of the line being
    // compared.
    BatchRig first, second;
    first.write("p.vxh", program);
    second.write("p.vxh", program);
    ASSERT_EQ(first.run({"--batch", "p.vxh"}), 0);
    ASSERT_EQ(second.run({"--batch", "p.vxh"}), 0);
    EXPECT_EQ(first.out, second.out);
    const Json registers = first.objects().front()["registers"];
    // Registers are written as four hexadecimal digits, hence base 16. The wait is set up with
    // B564, and 0x64 is 100 ticks, so the later reading must be at least 100.
    EXPECT_GE(std::stoi(registers[7].get<std::string>(), nullptr, 16), 100)
        << "the timer read after the wait is a second on";
}

TEST(BatchRunner, TheWholeConsoleIsKeptBesideTheNineLinesItHolds)
{
    BatchRig rig;
    std::string program = "B107\n";
    for (int i = 0; i < 12; ++i)
        program += "4102\n";
    // Characters after the last word line go on a line of their own: "Hi".
    rig.write("a.vxh", program + "4008\n4488\n4698\n0000\n");
    ASSERT_EQ(rig.run({"--batch", "a.vxh"}), 0);
    const Json line = rig.objects().front();
    // A word is shown in hexadecimal, in decimal and as the character it codes for; 7 is the bell,
    // hence the \a.
    const std::string word = "$0007\t7\t\a";
    std::vector<std::string> all(12, word);
    all.push_back("Hi");
    // Twelve word lines and Hi make 13 lines in the transcript. The panel holds nine, so it has
    // scrolled: its last line is Hi, and the eight above it are words.
    EXPECT_EQ(line["transcript"].get<std::vector<std::string>>(), all);
    EXPECT_EQ(line["console"].size(), 9u);
    EXPECT_EQ(line["console"][8], "Hi");
}

TEST(BatchRunner, AProgramLongerThanMemorySaysSo)
{
    BatchRig rig;
    const auto words = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "B101\n";
        return text;
    };
    rig.write("long.vxh", words(300));
    // Exactly 256 words, 255 loads and the halt. The remark and the blank line after them do not
    // count as words, so there must be no warning.
    rig.write("full.vxh", words(255) + "0000\n; the end\n\n");
    rig.run({"--batch", "long.vxh", "full.vxh"});
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["warning"], "the program is longer than memory: only its first 256 words were loaded");
    EXPECT_FALSE(lines[1].contains("warning")) << "a program that fills memory exactly";
}

TEST(BatchRunner, ASourceIsAssembledAsideAndOneThatFailsSaysWhy)
{
    BatchRig rig;
    rig.write("ok.vxs", "%c\n        lda r1, 5\n        hlt\n");
    rig.write("bad.vxs", "%c\n        frob r1\n");
    // A source that does not assemble counts as a load failure, so the status is 1 even though the
    // other program halted.
    EXPECT_EQ(rig.run({"--batch", "ok.vxs", "bad.vxs"}), 1);
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["stop"], "Halt");
    EXPECT_EQ(lines[0]["registers"][1], "0005");
    EXPECT_EQ(lines[1]["stop"], "Assembly failed");
    EXPECT_EQ(lines[1]["assembler"][0], "Can't understand opcode: frob");
    // The folder held two files before the run. Counting its entries afterwards catches anything
    // the assembler step might leave there; the empty braces stand for the end iterator.
    const auto files = std::distance(std::filesystem::directory_iterator(rig.dir.path), {});
    EXPECT_EQ(files, 2) << "nothing is written beside a source";
}

TEST(BatchRunner, AFileNameThatIsNotUtf8IsFoundAndReportedAsGiven)
{
    BatchRig rig;
    const std::string name = "caf\xe9.vxh";
    std::ofstream(rig.dir.path / name) << "B105\n0000\n";
    BatchRunner runner(
        [&](std::string_view line) {
            rig.out += line;
            return true;
        },
        [](std::string_view) { return true; }, rig.dir.path.string());
    EXPECT_EQ(runner.run({"taviksim", "--batch", name}), 0);
    // The byte E9 cannot stand in JSON text by itself, so it is written as the code unit DC00 + E9
    // = DCE9, which still tells a reader the exact byte. The check is made on the text because the
    // JSON parser rejects such a unit when it stands alone.
    EXPECT_TRUE(rig.out.starts_with(R"({"file":"caf\udce9.vxh","stop":"Halt",)")) << rig.out;
}

TEST(BatchRunner, ResultsThatCannotBeWrittenAreToldAndEndTheRun)
{
    BatchRig rig;
    rig.write("a.vxh", "0000\n");
    std::string err;
    int lines = 0;
    // The first line is accepted and the second refused. The count must then stay at 2 although
    // four files were named: the runner has to give up at the first failed write, not try the
    // rest.
    BatchRunner runner([&](std::string_view) { return ++lines < 2; },
                       [&](std::string_view text) {
                           err += text;
                           return true;
                       },
                       rig.dir.path.string());
    EXPECT_EQ(runner.run({"taviksim", "--batch", "a.vxh", "a.vxh", "a.vxh", "a.vxh"}), BatchRunner::notWritten);
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(err.starts_with("taviksim: cannot write the results")) << err;
}

TEST(BatchRunner, ATraceTellsEveryInstructionAndWhatItChanged)
{
    BatchRig rig;
    // REG-1 := 5, cell 20 := REG-1, then an indexed load through REG-1 + REG-2.
    rig.write("t.vxh", "B105\nA120\nB21B\n9812\n0000\n");
    EXPECT_EQ(rig.run({"--trace", "t.vxh"}), 0);
    const std::vector<Json> lines = rig.objects();
    // Five words are traced, the halt word among them, and the stop line makes six. The stop line
    // still says 4 instructions, because the halt is shown but not counted.
    ASSERT_EQ(lines.size(), 6u) << rig.out;
    // Keys in the order of their names.
    const auto compact = [](const Json& object) { return object.dump(); };
    // The raw line is compared so that the order of its keys is fixed too; the parsed object below
    // would come out sorted.
    EXPECT_EQ(rig.lines()[0], R"({"count":1,"pc":"00","ir":"B105","description":"Load REG-1 with 5","registers":{"1":"0005"},"cells":{}})");
    EXPECT_EQ(compact(lines[1]), R"({"cells":{"20":"0005"},"count":2,"description":"Store REG-1 to memory location 20","ir":"A120","pc":"01","registers":{}})");
    // REG-1 holds 5 and REG-2 holds 1B, and 05 + 1B = 20 in hexadecimal, the cell that the second
    // instruction wrote.
    EXPECT_EQ(lines[3]["description"], "Load REG-0 with contents of address 20 (REG-1 + REG-2)")
        << "an indexed form names the cell its registers point at before it runs";
    EXPECT_EQ(lines[4]["ir"], "0000");
    EXPECT_EQ(rig.lines()[5], R"({"stop":"Halt","pc":"04","instructions":4})");
}

struct TraceEnd {
    const char* name;
    std::string program;
    std::vector<std::string> options;
    // Checked exactly, so one line too many before the stop fails as surely as one too few.
    std::size_t lines; // every line, the stop line included
    std::string last;
    std::string firstDescription;
};

void PrintTo(const TraceEnd& end, std::ostream* os)
{
    *os << end.name;
}

class TraceEnding : public ::testing::TestWithParam<TraceEnd> {};

// Whatever stops a trace, its last line says what and where; a word that is no instruction is
// called so, and a run that never stops ends at a limit a terminal can take.
TEST_P(TraceEnding, EndsWithTheStopAndThePc)
{
    const TraceEnd& end = GetParam();
    BatchRig rig;
    rig.write("t.vxh", end.program);
    // The row's options go between the mode and the file name, so a row without options runs with
    // the default limits of a trace.
    std::vector<std::string> arguments{"--trace"};
    arguments.insert(arguments.end(), end.options.begin(), end.options.end());
    arguments.push_back("t.vxh");
    rig.run(arguments);
    const std::vector<std::string> lines = rig.lines();
    ASSERT_EQ(lines.size(), end.lines) << rig.err;
    EXPECT_EQ(lines.back(), end.last);
    EXPECT_EQ(rig.objects().front()["description"], end.firstDescription);
}

// A halt word has a line of its own, so one load and a halt give 2 + 1 = 3 lines. An illegal word
// in first place is traced as such, counted and stepped over, but one reached after another
// instruction stops the run before it gets a line, which leaves 2. The default limit gives 10,000
// lines and the stop, 10001. In the break row both loads run, and the stop comes as soon as REG-2
// holds 000A, before the halt word at 02 is traced.
INSTANTIATE_TEST_SUITE_P(
    Stops, TraceEnding,
    ::testing::Values(
        TraceEnd{"halt", "B105\n0000\n", {}, 3, R"({"stop":"Halt","pc":"01","instructions":1})", "Load REG-1 with 5"},
        TraceEnd{"illegal_first_word", "0123\n0000\n", {}, 3, R"({"stop":"Halt","pc":"01","instructions":1})",
                 "Illegal Instruction"},
        TraceEnd{"illegal_next_word", "B105\n0123\n", {}, 2,
                 R"({"stop":"Illegal Instruction","pc":"01","instructions":1})", "Load REG-1 with 5"},
        TraceEnd{"default_limit", "B107\n5001\n", {}, 10001, R"({"stop":"limit","pc":"01","instructions":10000})",
                 "Load REG-1 with 7"},
        TraceEnd{"limit_given", "B107\n5001\n", {"--max-instructions", "20"}, 21,
                 R"({"stop":"limit","pc":"01","instructions":20})", "Load REG-1 with 7"},
        TraceEnd{"keypad_dry", "4101\n0000\n", {}, 2, R"({"stop":"No keypad input left","pc":"01","instructions":1})",
                 "Waiting to read Oper KeyPad into REG-1"},
        TraceEnd{"break", "B105\nB20A\n0000\n", {"--break", "2,000A"}, 3,
                 R"({"stop":"Stopped on Break","pc":"02","instructions":2})", "Load REG-1 with 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchRunner, HelpListsTheModesAndTheirOptions)
{
    BatchRig rig;
    EXPECT_EQ(rig.run({"--help"}), 0);
    for (const char* text : {"--batch", "--grade CASES.toml", "--trace", "--csv FILE", "--max-instructions N", "--jobs N"})
        EXPECT_TRUE(contains(rig.out, text)) << text;
    // Help that was asked for is a result, so it goes to the output with status 0; the error side
    // is for complaints.
    EXPECT_TRUE(rig.err.empty());
}

TEST(WallClockBound, StopsABatchRunAsItsLimitDoes)
{
    BatchRig rig;
    rig.write("spin.vxs", "%c\n. loop  jmp loop\n");
    // The instruction limit is the highest the command line takes, so that the clock is what ends
    // the loop. Status and stop word are the same as for an instruction limit; only the executed
    // count, still below 10000000000, shows which bound was met.
    EXPECT_EQ(rig.run({"--batch", "--max-seconds", "0.05", "--max-instructions", "10000000000", "spin.vxs"}), 3);
    ASSERT_EQ(rig.objects().size(), 1u) << rig.out;
    const Json line = rig.objects().front();
    EXPECT_EQ(line["stop"], "limit");
    EXPECT_LT(line["executed"].get<long long>(), 10000000000LL);
}

TEST(BatchRunner, ATraceNobodyCanReadStopsAtOnce)
{
    BatchRig rig;
    rig.write("spin.vxs", "%c\n. loop  jmp loop\n");
    long long lines = 0;
    std::string err;
    // The reader goes away after three lines, as `head -3` does.
    BatchRunner runner([&](std::string_view) { return ++lines <= 3; },
                       [&](std::string_view text) {
                           err += text;
                           return true;
                       },
                       rig.dir.path.string());
    EXPECT_EQ(runner.run(BatchRig::commandLine({"--trace", "--max-instructions", "10000000000", "spin.vxs"})),
              BatchRunner::notWritten);
    EXPECT_EQ(lines, 4) << "not one line is tried after the first that failed";
    EXPECT_TRUE(contains(err, "taviksim: cannot write the trace")) << err;
}

} // namespace

// The grading runner types each word into the read that waits for it before the trace looks,
// so a read shows as one instruction with its register written; a read with no word left
// ends the run there.
TEST(BatchRunner, ATraceShowsEachKeypadReadAsOneInstructionWithItsWord)
{
    BatchRig rig;
    rig.write("k.vxh", "4101\n4201\n4301\n0000\n");
    // The third read finds no word, so the run ends short of its halt with status 3, even though
    // the first two reads succeeded.
    EXPECT_EQ(rig.run({"--trace", "--keypad", "12,30", "k.vxh"}), 3);
    const std::vector<Json> lines = rig.objects();
    ASSERT_GE(lines.size(), 3u) << rig.out;
    const auto registers = [&](std::size_t i) { return lines[i]["registers"].dump(); };
    EXPECT_EQ(registers(0), R"({"1":"0012"})");
    EXPECT_EQ(registers(1), R"({"2":"0030"})");
    EXPECT_EQ(registers(2), R"({})") << "no word was left for the third read";
    // A trace line carries the address of its own instruction: the third read is at 02.
    EXPECT_EQ(lines[2]["pc"], "02");
}

// A file that is no regular file is never opened: a named pipe would wait for a writer and a
// device might never end. Each gets its line saying what it is, and the others still run.
TEST(BatchRunner, AFileThatIsNoRegularFileGetsALineSayingSoWithoutBlocking)
{
    BatchRig rig;
    ASSERT_EQ(::mkfifo(rig.path("pipe.vxh").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(rig.path("pipe.vxs").c_str(), 0600), 0);
    std::filesystem::create_directory(rig.dir.path / "folder.vxh");
    rig.write("ok.vxh", "B105\n0000\n");
    // The four unreadable names come first and the good program last, so its Halt shows that the
    // runner got past all of them. If it opened either pipe it would wait for a writer, and the
    // test would hang rather than fail.
    EXPECT_EQ(rig.run({"--batch", "pipe.vxh", "pipe.vxs", "folder.vxh", "/dev/zero", "ok.vxh"}), 1);
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 5u) << rig.out;
    EXPECT_EQ(lines[0]["stop"], "pipe.vxh cannot be read: it is a named pipe, not a regular file");
    EXPECT_EQ(lines[1]["stop"], "pipe.vxs cannot be read: it is a named pipe, not a regular file");
    // The name ends as a source does, yet the refusal comes before any assembling, so there are no
    // assembler messages to report.
    EXPECT_FALSE(lines[1].contains("assembler"));
    EXPECT_EQ(lines[2]["stop"], "folder.vxh cannot be read: it is a folder, not a regular file");
    EXPECT_EQ(lines[3]["stop"], "/dev/zero cannot be read: it is a device, not a regular file");
    EXPECT_EQ(lines[4]["stop"], "Halt");
}

TEST(BatchRunner, ATapeThatIsNoRegularFileIsRefusedByTheNameTyped)
{
    BatchRig rig;
    ASSERT_EQ(::mkfifo(rig.path("pipe.vx8").c_str(), 0600), 0);
    rig.write("ok.vxh", "B105\n0000\n");
    // The tape serves every program on the line, so it is checked before the first one runs:
    // status 2 and no output, although ok.vxh would have halted.
    EXPECT_EQ(rig.run({"--batch", "--tape", "pipe.vx8", "ok.vxh"}), 2);
    EXPECT_TRUE(rig.out.empty());
    // The exact text matters: the name as it was typed rather than its full path, and a single
    // line with no usage after it.
    EXPECT_EQ(rig.err, "taviksim: cannot read the tape image pipe.vx8: it is a named pipe, not a regular file\n");
}

// A submission that is a symbolic link is refused with its own line, so a link to a system
// file never has that file read and quoted back; --follow-links reads links as files.
TEST(BatchRunner, ASymbolicLinkIsRefusedUnlessLinksAreFollowed)
{
    BatchRig rig;
    rig.write("secret.txt", "root:hidden-word\n");
    rig.write("real.vxh", "B105\n0000\n");
    rig.write("tape.vx8", "-O--O.---\n");
    // The link has a source's name, so if it were followed the assembler would fail on the text
    // and quote it in its message. The check on hidden-word looks for that.
    std::filesystem::create_symlink(rig.path("secret.txt"), rig.path("sum.vxs"));
    // A relative target is resolved from the folder that holds the link, so this works whatever
    // the test's working folder is.
    std::filesystem::create_symlink("real.vxh", rig.path("link.vxh"));
    std::filesystem::create_symlink("tape.vx8", rig.path("link.vx8"));

    EXPECT_EQ(rig.run({"--batch", "sum.vxs", "link.vxh", "real.vxh"}), 1);
    const std::vector<Json> lines = rig.objects();
    ASSERT_EQ(lines.size(), 3u) << rig.out;
    EXPECT_EQ(lines[0]["stop"], "sum.vxs cannot be read: it is a symbolic link, read only with --follow-links");
    EXPECT_EQ(lines[1]["stop"], "link.vxh cannot be read: it is a symbolic link, read only with --follow-links");
    EXPECT_EQ(lines[2]["stop"], "Halt");
    EXPECT_FALSE(contains(rig.out, "hidden-word"));

    // Only out is cleared. The exact comparison of err below therefore also requires that the
    // first run wrote nothing there: refused programs are told in their result lines.
    rig.out.clear();
    EXPECT_EQ(rig.run({"--batch", "--tape", "link.vx8", "real.vxh"}), 2);
    EXPECT_EQ(rig.err, "taviksim: cannot read the tape image link.vx8: it is a symbolic link, read only with "
                       "--follow-links\n");

    rig.out.clear();
    // One option covers both kinds of file: the linked tape and the linked program are each read,
    // and the run ends with status 0.
    EXPECT_EQ(rig.run({"--batch", "--follow-links", "--tape", "link.vx8", "link.vxh"}), 0);
    EXPECT_EQ(rig.objects().at(0)["stop"], "Halt");
}

// A source is data: however long its lines, no message quotes more than 80 bytes of it.
TEST(BatchRunner, AnAssemblerMessageQuotesNoMoreThanEightyBytesOfTheSource)
{
    BatchRig rig;
    rig.write("long.vxs", "%c\n        frob " + std::string(5000, 'x') + "\n        hlt\n");
    EXPECT_EQ(rig.run({"--batch", "long.vxs"}), 1);
    const Json line = rig.objects().at(0);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(line["assembler"].empty()) << rig.out;
    for (const Json& message : line["assembler"])
        EXPECT_LE(message.get<std::string>().size(), 80u + std::string("…").size()) << message;
    EXPECT_LT(rig.out.size(), 5000u);
}

// A run of plain instructions hands the clock the ticks with nothing due at once; a trace
// checks the clock after every instruction. Programs that spin between reads of a delay timer,
// the system time and the tone status must end the same either way, to the instruction.
struct ClockedProgram {
    const char* name;
    std::string source;
};

void PrintTo(const ClockedProgram& program, std::ostream* os)
{
    *os << program.name;
}

class ClockSkip : public ::testing::TestWithParam<ClockedProgram> {};

// Runs the same source twice, once as a batch and once as a trace, and rebuilds the final
// registers from the trace's changes to compare them. Timer reads steer the loops, so a clock that
// was even one tick out could change the number of turns, and with it the instruction count.
TEST_P(ClockSkip, ATraceAndABatchRunKeepTheSameTime)
{
    BatchRig rig;
    rig.write("p.vxs", GetParam().source);
    // The limit is given to both runs because a trace would otherwise stop at 10,000 instructions.
    // Status 0 means the program halted by itself.
    ASSERT_EQ(rig.run({"--batch", "--max-instructions", "100000", "p.vxs"}), 0) << rig.err;
    const Json batch = rig.objects().at(0);
    // The trace would otherwise be added after the batch line, and objects() would return that
    // line as the first step.
    rig.out.clear();
    ASSERT_EQ(rig.run({"--trace", "--max-instructions", "100000", "p.vxs"}), 0) << rig.err;
    const std::vector<Json> steps = rig.objects();
    ASSERT_GE(steps.size(), 2u);
    // The trace's registers as its lines leave them.
    std::vector<std::string> registers(16, "0000");
    // The last line is the stop, which has no registers, so it is left out. Each earlier line
    // lists only what it changed, so the values are laid over zeros in order and the latest one
    // stays. Register numbers are hexadecimal digits, hence base 16.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        for (const auto& [number, value] : steps[i]["registers"].items())
            registers[static_cast<std::size_t>(std::stoi(number, nullptr, 16))] = value.get<std::string>();
    EXPECT_EQ(batch["registers"].get<std::vector<std::string>>(), registers);
    EXPECT_EQ(batch["instructions"], steps.back()["instructions"]);
    EXPECT_EQ(batch["stop"], "Halt");
    // The spin counter shows the timer ran out after several turns, not at the first.
    EXPECT_GT(std::stoi(registers[5], nullptr, 16), 2) << rig.out.substr(0, 400);
}

// In both programs the inner loop counts REG-6 down from 5, which is five subtractions and five
// jump tests, ten plain instructions between one look at the clock and the next. REG-5 counts the
// turns of the outer loop. That gives the batch run stretches it can take at once, with the timer
// or the tone ending at some point within them.
INSTANTIATE_TEST_SUITE_P(Lines, ClockSkip,
                         ::testing::Values(
                             ClockedProgram{"delay_timer_and_time",
                                            "%c\n"
                                            "        sys $043\n"      // the system timer from zero
                                            "        lda r1, 100\n"
                                            "        sys $115\n"      // delay timer 0: one second
                                            "        lda r7, 1\n"
                                            ". spin  lda r6, 5\n"
                                            ". inner sub r6, r6, r7\n"
                                            "        jp r6, inner\n"
                                            "        add r5, r5, r7\n"
                                            "        lda r2, 0\n"
                                            "        sys $253\n"      // REG-2 := 0 once it ran out
                                            "        jp r2, spin\n"
                                            "        sys $344\n"      // REG-3, REG-4: the time
                                            "        hlt\n"},
                             ClockedProgram{"tone_status",
                                            "%c\n"
                                            "        ld r1, tone\n"
                                            "        sys $183\n"      // play the note in REG-1
                                            "        lda r7, 1\n"
                                            ". spin  lda r6, 5\n"
                                            ". inner sub r6, r6, r7\n"
                                            "        jp r6, inner\n"
                                            "        add r5, r5, r7\n"
                                            "        sys $4E3\n"      // REG-4 := 1 while it sounds
                                            "        jp r4, spin\n"
                                            "        hlt\n"
                                            "%h\n"
                                            ". tone\n"
                                            "3C06\n"}),
                         [](const auto& info) { return std::string(info.param.name); });
