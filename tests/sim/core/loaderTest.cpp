// Loading hex program files and names files: formats, choosing the file, every failure, and
// the boot program.

#include "coreRig.h"
#include "namedPipe.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Common ground for the load tests. Each test writes its files below the rig's own folder, starts
// a load through load_program, the load key or boot, and then reads the machine, the switches and
// the fake host to see what happened. Tests that care what a load clears or keeps call fillMachine
// first, since on a fresh machine a cleared state and an untouched one would look alike.
class Loader : public ::testing::Test {
protected:
    CoreRig rig;
    // Must stay below rig: members are initialised in the order they are declared, and this
    // reference binds to a part of rig.
    Machine& m = rig.machine;

    // Memory, registers and breaks in a recognisable state, to see whether a load touched them.
    void fillMachine()
    {
        rig.place({0x1111, 0x2222});
        m.setBreakMark(1, true);
        m.setRegister(5, 55);
        m.setLabel(1, ".old");
        m.prompt("before");
    }
    // The counterpart of fillMachine, which must have run before the load. The message is left to
    // the caller, because some loads change nothing but that line.
    void expectUntouched()
    {
        EXPECT_EQ(m.cell(0).word, 0x1111);
        EXPECT_TRUE(m.cell(1).breakset);
        EXPECT_EQ(m.reg(5), 55);
        // Fatal, because at() on the next line throws when the label is missing.
        ASSERT_EQ(m.labels().count(1), 1u);
        EXPECT_EQ(m.labels().at(1), ".old");
    }
    // Gives count cells as four-digit hex with single spaces between them, the same form as the
    // expected strings in the tables. The caller keeps from + count within the memory size.
    std::string words(int from, int count)
    {
        std::string out;
        for (int a = from; a < from + count; ++a)
            out += (a == from ? "" : " ") + hex4(m.cell(a).word);
        return out;
    }
};

// One file and the words it must leave in memory. The start address is 0 unless the file has an
// address line that moves it.
struct FormatCase {
    const char* name;
    const char* file;
    const char* expected; // words from `from` on
    int from = 0;
};

// Loader is already a gtest fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Format : public Loader, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Format, StoresWordsWhereTheFileSays)
{
    const FormatCase& c = GetParam();
    rig.writeFile("programs/p.vxh", c.file);
    m.load_program("programs/p.vxh");
    const std::string expected = c.expected;
    // The number of words is the number of blanks plus one: "1201 0000" has one blank, so two
    // cells are read back.
    const auto count = static_cast<int>(std::count(expected.begin(), expected.end(), ' ')) + 1;
    EXPECT_EQ(words(c.from, count), expected);
    // A loaded 0000 counts as shown too, which sets it apart from a cell the file did not reach.
    for (int a = c.from; a < c.from + count; ++a)
        EXPECT_TRUE(m.cell(a).shown) << a;
    EXPECT_EQ(rig.host.memoryMapTitle, "p.vxh");
    // The exact message depends on the first word, so only the failure text is ruled out.
    EXPECT_NE(m.message(), "Corrupt File");
}

// An address line sets where the next word goes, and later words follow from there. In
// address_backwards AAAA goes to 20, then m1f puts BBBB at 1F and CCCC at 20, over AAAA. The mark
// before B105 is a separate literal because B would otherwise be read as one more digit of the hex
// escape.
INSTANTIATE_TEST_SUITE_P(
    Files, Format,
    ::testing::Values(FormatCase{"plain", "B105\nB203\n1312\n0000\n", "B105 B203 1312 0000"},
                      FormatCase{"crlf", "B105\r\nB203\r\n", "B105 B203"},
                      FormatCase{"cr", "B105\rB203\r", "B105 B203"},
                      FormatCase{"no_final_end", "B105\nB203", "B105 B203"},
                      FormatCase{"lower_case", "ab0c\n", "AB0C"},
                      FormatCase{"extra_characters", "1234abc\n", "1234"},
                      FormatCase{"comments_and_blanks", ";head\n\n\nB105\n; mid\n\nB203\n", "B105 B203"},
                      FormatCase{"address_line", "m10\n1201\n0000\n", "1201 0000", 0x10},
                      FormatCase{"address_backwards", "m20\nAAAA\nm1f\nBBBB\nCCCC\n", "BBBB CCCC", 0x1F},
                      FormatCase{"address_remark", "m30 start here\n1234\n", "1234", 0x30},
                      FormatCase{"address_upper_case", "mFF\n4321\n", "4321", 0xFF},
                      FormatCase{"byte_order_mark", "\xEF\xBB\xBF" "B105\nB203\n", "B105 B203"},
                      FormatCase{"byte_order_mark_then_address", "\xEF\xBB\xBFm10\n1201\n", "1201", 0x10}),
    [](const auto& info) { return std::string(info.param.name); });

// The peak resident memory of this process so far, in kB (Linux); nothing elsewhere.
std::optional<long> peakMemoryKb()
{
    // Where this file does not exist the stream fails to open, the loop is not entered and the
    // result is empty, so the caller leaves out its memory check.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            // Drops the six characters of "VmHWM:"; reading a number then skips the padding and
            // stops before the unit.
            std::istringstream fields(line.substr(6));
            long kb = 0;
            if (fields >> kb)
                return kb;
        }
    return std::nullopt;
}

// A program file is read only as far as memory goes, and a line only as far as it matters,
// so huge files load or are refused at once and in little memory.
TEST_F(Loader, HugeFilesAreReadOnlyAsFarAsNeeded)
{
    {
        // The inner block closes the file, and so writes out its last bytes, before it is loaded.
        // Binary mode keeps each line end as the one byte written.
        std::ofstream many(rig.dir.path() / "programs/many.vxh", std::ios::binary);
        std::string block;
        for (int i = 0; i < 100000; ++i)
            block += "B105\n";
        for (int i = 0; i < 100; ++i) // ten million word lines, 50 MB
            many << block;
        // A failed write, as on a full disk, stops the test here instead of looking like a loading
        // error.
        ASSERT_TRUE(many.good());
    }
    {
        std::ofstream longLine(rig.dir.path() / "programs/long.vxh", std::ios::binary);
        std::ofstream longBlank(rig.dir.path() / "programs/blank.vxh", std::ios::binary);
        // Four good digits come first, so the long tail counts as extra characters and the line
        // still gives the word ABCD.
        longLine << "ABCD";
        const std::string letters(1 << 20, 'x'), blanks(1 << 20, ' ');
        for (int i = 0; i < 100; ++i) { // one line of 100 MB
            longLine << letters;
            longBlank << blanks;
        }
        longLine << "\n1234\n";
        longBlank << "!\n1234\n"; // not blank after all: a damaged word line
        ASSERT_TRUE(longLine.good());
        ASSERT_TRUE(longBlank.good());
    }
    // Taken after the files are written, so the blocks built above are already in the figure. The
    // peak does not go down, so the difference at the end is only what the loads added.
    const std::optional<long> before = peakMemoryKb();

    m.load_program("programs/many.vxh");
    EXPECT_EQ(m.message(), "Store full or file error");
    EXPECT_EQ(words(0xFE, 2), "B105 B105");

    m.load_program("programs/long.vxh");
    // The 1234 in cell 1 shows that the loader found the end of the 100 MB line and went on with
    // the next one.
    EXPECT_EQ(words(0, 2), "ABCD 1234");
    EXPECT_EQ(m.ir(), 0xABCD);

    m.load_program("programs/blank.vxh");
    EXPECT_EQ(m.message(), "Corrupt File");

    if (before) {
        const std::optional<long> after = peakMemoryKb();
        ASSERT_TRUE(after);
        // The limit of 32 MB is below the size of each of the three files, so holding one of them
        // whole in memory would break it.
        EXPECT_LT(*after - *before, 32 * 1024) << "kB more at the peak";
    }
}

// A load in the middle of a run ends the run quietly: the new program stands at word 0,
// described, with no "Halt" written over it by a later tick.
TEST_F(Loader, LoadingDuringARunStopsItQuietly)
{
    rig.place({0x5000}); // a jump to itself
    rig.standAt(0);
    rig.pressRun();
    ASSERT_TRUE(m.running());
    rig.writeFile("programs/p.vxh", "B105\n0000\n");
    m.load_program("programs/p.vxh");
    EXPECT_FALSE(m.running());
    // A tick still waiting would act on the new program.
    EXPECT_FALSE(rig.host.pendingTick);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.cell(0).word, 0xB105);
    EXPECT_EQ(m.message(), "Load REG-1 with 5");
    EXPECT_EQ(m.ir(), 0xB105);
}

// Everything fillMachine set must be gone: the old words, the break mark, the register and the
// label. With no names file beside the program, the messages are limegreen.
TEST_F(Loader, SuccessfulLoadStandsAtZeroWithFirstDescription)
{
    fillMachine();
    rig.writeFile("programs/p.vxh", "B105\n0000\n");
    m.load_program("programs/p.vxh");
    EXPECT_EQ(m.pc(), 0);
    EXPECT_EQ(m.memoryLocation(), 0);
    EXPECT_TRUE(m.pcUnderlined());
    EXPECT_EQ(m.ir(), 0xB105);
    EXPECT_EQ(m.message(), "Load REG-1 with 5");
    EXPECT_EQ(m.messageColour(), "limegreen");
    EXPECT_FALSE(m.cell(1).breakset);
    EXPECT_FALSE(m.cell(2).shown); // the old 2222 is gone
    EXPECT_EQ(m.reg(5), 0);
    EXPECT_TRUE(m.labels().empty());
    EXPECT_EQ(rig.host.editorIconised, 1);
}

// Only the .vxh file exists here, so the load can succeed only if the .vxs ending is exchanged;
// the title also names the file really read.
TEST_F(Loader, EditorNameLoadsTheHexFileBesideTheSource)
{
    rig.writeFile("programs/demo.vxh", "B105\n");
    m.load_program("programs/demo.vxs");
    EXPECT_EQ(m.cell(0).word, 0xB105);
    EXPECT_EQ(rig.host.memoryMapTitle, "demo.vxh");
}

// A file with no words is a successful load, as the title shows. Cell 0 stays empty, and its word
// 0000 is described as "Halt".
TEST_F(Loader, EmptyFileLeavesMemoryEmptyAndShowsHalt)
{
    rig.writeFile("programs/e.vxh", "; nothing\n\n");
    m.load_program("programs/e.vxh");
    EXPECT_FALSE(m.cell(0).shown);
    EXPECT_EQ(m.pc(), 0);
    EXPECT_EQ(m.message(), "Halt");
    EXPECT_EQ(rig.host.memoryMapTitle, "e.vxh");
}

struct FullCase {
    const char* name;
    // Word lines written ahead of the garbage line; at least 256, or the garbage would be reached.
    int lines;
};

class FullStore : public Loader, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullStore, FillsAllCellsAndSaysSo)
{
    std::string file;
    for (int i = 0; i < GetParam().lines; ++i)
        file += hex4(static_cast<Word>(i < 256 ? 0x1000 + i : 0x2000)) + '\n';
    // Read as a word line this would give "Corrupt File", so the message below also proves that
    // reading stopped before it.
    file += "garbage that is never read\n";
    rig.writeFile("programs/f.vxh", file);
    m.load_program("programs/f.vxh");
    EXPECT_EQ(m.cell(0).word, 0x1000);
    EXPECT_EQ(m.cell(255).word, 0x10FF);
    EXPECT_EQ(m.message(), "Store full or file error");
    EXPECT_EQ(m.ir(), 0x1000);
    EXPECT_EQ(rig.host.memoryMapTitle, "f.vxh");
    EXPECT_TRUE(m.programCut()) << "a line follows that was never read";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullStore, ::testing::Values(FullCase{"exactly_full", 256}, FullCase{"more", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// Filling the last cell gives the same message as a file that is too long; only programCut tells
// them apart. Comments and blank lines after word 256 do not count as something cut off.
TEST_F(Loader, AFileThatFillsTheStoreExactlyIsNotCut)
{
    std::string file;
    for (int i = 0; i < 256; ++i)
        file += hex4(static_cast<Word>(0x1000 + i)) + '\n';
    rig.writeFile("programs/f.vxh", file + "; the end\n\n");
    m.load_program("programs/f.vxh");
    EXPECT_EQ(m.message(), "Store full or file error");
    EXPECT_FALSE(m.programCut());
}

// The store is full once the top cell is written, however few words came before. 1234 goes to FF,
// and 5678 neither replaces it nor changes the message.
TEST_F(Loader, AddressLineToTopFillsTheStoreAfterOneWord)
{
    rig.writeFile("programs/t.vxh", "mff\n1234\n5678\n");
    m.load_program("programs/t.vxh");
    EXPECT_EQ(m.cell(255).word, 0x1234);
    EXPECT_EQ(m.message(), "Store full or file error");
}

struct CorruptCase {
    const char* name;
    const char* file;
};

class Corrupt : public Loader, public ::testing::WithParamInterface<CorruptCase> {};

// One bad line refuses the whole file. The machine is cleared all the same, so neither the old
// program nor the words ahead of the bad line remain.
TEST_P(Corrupt, LoadsNothingAndSaysCorruptFile)
{
    fillMachine();
    rig.writeFile("programs/c.vxh", GetParam().file);
    // A good names file lies beside the program, so the empty labels below are owed to the failed
    // load and not to a missing file.
    rig.writeFile("programs/c.vxm", ".start   00\n");
    m.load_program("programs/c.vxh");
    EXPECT_EQ(m.message(), "Corrupt File");
    // Every cell is checked because bad_word_later has two good words before its bad line; the
    // fatal form stops at the first cell found instead of reporting up to 256.
    for (int a = 0; a < Machine::memorySize; ++a)
        ASSERT_FALSE(m.cell(a).shown) << a;
    EXPECT_FALSE(m.cell(1).breakset);
    EXPECT_EQ(m.reg(5), 0);
    EXPECT_TRUE(m.labels().empty());
    EXPECT_EQ(m.messageColour(), "limegreen");
    EXPECT_EQ(rig.host.memoryMapTitle, "MEMORY MAP");
    EXPECT_EQ(m.ir(), 0);
}

// The highest address is FF, so m100 (256) is one too many. A word needs four hex digits at the
// start of its line: 123 is short, and the blank in "12 4" is no digit.
INSTANTIATE_TEST_SUITE_P(
    Files, Corrupt,
    ::testing::Values(CorruptCase{"bad_word_at_0", "12G4\n"}, CorruptCase{"bad_word_later", "B105\nB203\nXYZW\n"},
                      CorruptCase{"short_word", "B105\n123\n"}, CorruptCase{"address_not_hex", "mzz\n1234\n"},
                      CorruptCase{"address_empty", "m\n1234\n"}, CorruptCase{"address_too_high", "m100\n1234\n"},
                      CorruptCase{"blank_inside_word", "12 4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the six lines only two labels remain. The # line is no label, XY is not hex, 123 lies above
// FF, and .again takes address 1A from .loop. Lines that give no label do not spoil the rest of
// the file.
TEST_F(Loader, NamesFileGivesLabelsAndCyan)
{
    rig.writeFile("programs/n.vxh", "501A\n");
    rig.writeFile("programs/n.vxm",
                  ".start   00\r\n#COUNT   0005\r\n.loop   1A\r\n.again   1A\r\n.bad   XY\r\n.far   123\r\n");
    m.load_program("programs/n.vxh");
    EXPECT_EQ(m.msgcolor(), "cyan");
    EXPECT_EQ(m.messageColour(), "cyan");
    EXPECT_EQ(m.labels(), (Labels{{0, ".start"}, {0x1A, ".again"}})); // a later line wins
    EXPECT_EQ(m.message(), "Jump to address 1A [.again]");
}

// The mark stands before the dot of .start, so unless it is skipped the first line does not begin
// like a label.
TEST_F(Loader, NamesFileWithAByteOrderMarkKeepsItsFirstLabel)
{
    rig.writeFile("programs/n.vxh", "501A\n");
    rig.writeFile("programs/n.vxm", "\xEF\xBB\xBF.start   00\n.loop   1A\n");
    m.load_program("programs/n.vxh");
    EXPECT_EQ(m.labels(), (Labels{{0, ".start"}, {0x1A, ".loop"}}));
}

// What stands where a file is expected but is none: a named pipe, whose opening waits for a
// writer, a link to a device that never ends, and a folder.
enum class NotAFile { pipe, linkToEndlessDevice, folder };

struct NotAFileCase {
    const char* name;
    NotAFile kind;
};

// Puts the chosen obstacle at the given path, where nothing may exist yet. A failed ASSERT leaves
// only this helper and not the calling test, though the test still counts as failed.
void makeNotAFile(const std::filesystem::path& at, NotAFile kind)
{
    switch (kind) {
    case NotAFile::pipe:
        ASSERT_TRUE(makeNamedPipe(at)) << at;
        break;
    case NotAFile::linkToEndlessDevice:
        std::filesystem::create_symlink("/dev/zero", at);
        break;
    case NotAFile::folder:
        std::filesystem::create_directory(at);
        break;
    }
}

// Shared by two suites, so that programs and names files are tried against the same three kinds.
const auto notAFileCases =
    ::testing::Values(NotAFileCase{"named_pipe", NotAFile::pipe},
                      NotAFileCase{"link_to_dev_zero", NotAFile::linkToEndlessDevice},
                      NotAFileCase{"folder", NotAFile::folder});
const auto notAFileName = [](const auto& info) { return std::string(info.param.name); };

class NotAFileLoad : public Loader, public ::testing::WithParamInterface<NotAFileCase> {
protected:
    // Runs before each test body, and a skip here keeps the body from running. Only the pipe cases
    // are probed; the others go straight on.
    void SetUp() override
    {
        if (GetParam().kind != NotAFile::pipe)
            return;
        const std::filesystem::path probe = rig.dir.path() / "probe.fifo";
        if (!makeNamedPipe(probe))
            GTEST_SKIP() << "no named pipes on this platform";
        // The probe was only a trial; each test makes its own pipe under the name it needs.
        std::filesystem::remove(probe);
    }
};

// Each is refused at once, before anything is read from it; a load that hung here would stop
// the whole simulator, at start-up too.
class NotAFileProgram : public NotAFileLoad {};

// The refusal comes after the clearing: the old word and register are gone, and the title is back
// to its empty form.
TEST_P(NotAFileProgram, IsNotFoundAndLoadsNothing)
{
    fillMachine();
    makeNotAFile(rig.dir.path() / "programs/p.vxh", GetParam().kind);
    rig.writeFile("programs/p.vxm", ".start   00\n");
    m.load_program("programs/p.vxh");
    EXPECT_EQ(m.message(), "Filename programs/p.vxh not found");
    EXPECT_FALSE(m.cell(0).shown);
    EXPECT_EQ(m.reg(5), 0);
    EXPECT_EQ(rig.host.memoryMapTitle, "MEMORY MAP");
}

// The message repeats the name as it was given, here the full path from the dialog, where
// load_program above got a relative one.
TEST_P(NotAFileProgram, ChosenInTheDialogIsNotFound)
{
    makeNotAFile(rig.dir.path() / "programs/chosen.vxh", GetParam().kind);
    rig.host.dialogAnswers.push_back((rig.dir.path() / "programs/chosen.vxh").string());
    rig.loadProgramKey();
    EXPECT_EQ(m.message(), "Filename " + (rig.dir.path() / "programs/chosen.vxh").string() + " not found");
}

// The simulator still comes up, with the reason on the message line and nothing running.
TEST_P(NotAFileProgram, AsTheBootProgramIsNotFoundAndNothingRuns)
{
    // The boot program is looked for in the rig's folder itself, not in programs.
    makeNotAFile(rig.dir.path() / "programb.vxh", GetParam().kind);
    m.boot();
    EXPECT_EQ(m.message(), "Filename programb.vxh not found");
    EXPECT_FALSE(m.running());
    EXPECT_FALSE(m.cell(0).shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileProgram, notAFileCases, notAFileName);

class NotAFileNames : public NotAFileLoad {};

// The program loads as one without a names file: no labels, limegreen.
TEST_P(NotAFileNames, IsNoNamesFile)
{
    // The program is sound, so whatever is missing below comes from the names file alone.
    rig.writeFile("programs/n.vxh", "501A\n");
    makeNotAFile(rig.dir.path() / "programs/n.vxm", GetParam().kind);
    m.load_program("programs/n.vxh");
    EXPECT_EQ(m.cell(0).word, 0x501A);
    EXPECT_TRUE(m.labels().empty());
    EXPECT_EQ(m.messageColour(), "limegreen");
    EXPECT_EQ(m.message(), "Jump to address 1A");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileNames, notAFileCases, notAFileName);

// The colour goes by whether a names file was found, not by whether it gave labels.
TEST_F(Loader, NamesFileWithOnlyEquatesIsStillCyan)
{
    rig.writeFile("programs/q.vxh", "0000\n");
    rig.writeFile("programs/q.vxm", "#COUNT   0005\n");
    m.load_program("programs/q.vxh");
    EXPECT_EQ(m.messageColour(), "cyan");
    EXPECT_TRUE(m.labels().empty());
}

// A code on the data switches, the files it may match, and the outcome: either a message, or a box
// that names the one match.
struct CodeCase {
    const char* name;
    int code;
    std::vector<const char*> files;
    const char* message; // null: the box is asked
    const char* boxText = nullptr;
};

class FileCode : public Loader, public ::testing::WithParamInterface<CodeCase> {};

// In no row is anything loaded: either the code does not lead to exactly one file, or the box is
// cancelled. The machine must stay as fillMachine left it, unlike after a load that fails while
// reading.
TEST_P(FileCode, MatchesOneFileOrSaysWhyNot)
{
    const CodeCase& c = GetParam();
    // The word differs from the 1111 in cell 0, so a load by mistake would show.
    for (const char* f : c.files)
        rig.writeFile(f, "B1EE\n");
    fillMachine();
    rig.switches.data = c.code;
    // Refuses the box, so a match is found and offered but not loaded.
    rig.host.okCancelAnswer = false;
    rig.loadProgramKey();
    expectUntouched();
    // A code on the switches replaces the file dialog, even when it finds nothing.
    EXPECT_TRUE(rig.host.dialogs.empty());
    if (c.message) {
        EXPECT_EQ(m.message(), c.message);
        EXPECT_TRUE(rig.host.boxes.empty());
    } else {
        ASSERT_EQ(rig.host.boxes.size(), 1u);
        EXPECT_EQ(rig.host.boxes[0], (FakeHost::Box{"Load File", c.boxText}));
        EXPECT_EQ(m.message(), "before");
    }
}

// The code is searched for as four hex digits with leading zeros, anywhere in the name: 00A1 finds
// x00A1y.vxh. Only .vxh files count, and two matches are refused instead of one being picked.
INSTANTIATE_TEST_SUITE_P(
    Codes, FileCode,
    ::testing::Values(
        CodeCase{"one_match_cancelled", 0x1234, {"programs/prog1234.vxh", "programs/prog1235.vxh"}, nullptr,
                 "programs/prog1234.vxh"},
        CodeCase{"leading_zeros", 0x00A1, {"programs/x00A1y.vxh"}, nullptr, "programs/x00A1y.vxh"},
        CodeCase{"not_found", 0x00A1, {"programs/other.vxh"}, "Filename programs/*00A1*.vxh not found"},
        CodeCase{"wrong_extension", 0x1234, {"programs/prog1234.vxs"}, "Filename programs/*1234*.vxh not found"},
        CodeCase{"ambiguous", 0x1234, {"programs/a1234.vxh", "programs/b1234.vxh"}, "Ambiguous Filename"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same idea during a run; an empty message here stands for the cancelled dialog.
struct CodeDuringRunCase {
    const char* name;
    int code;
    std::vector<const char*> files;
    const char* message; // null: the run goes on
};

class FileCodeDuringARun : public Loader, public ::testing::WithParamInterface<CodeDuringRunCase> {};

// A file code that finds nothing stops the run first, so its message is seen instead of
// "Running"; the program that ran stays as it was, ready to go on. A dialog cancelled during
// a run says nothing, so the run goes on.
TEST_P(FileCodeDuringARun, StopsTheRunWhenThereIsNothingToLoad)
{
    const CodeDuringRunCase& c = GetParam();
    for (const char* f : c.files)
        rig.writeFile(f, "B1EE\n");
    rig.place({0xB105, 0x5000}); // REG-1 := 5, then a jump to itself
    rig.standAt(0);
    rig.pressRun(); // its first tick runs at once: REG-1 is 5, the jump is next
    ASSERT_TRUE(m.running());
    ASSERT_EQ(m.message(), "Running");
    rig.switches.data = c.code;
    rig.loadProgramKey();
    // The files hold B1EE, so the old word and register value show that the program was not
    // replaced.
    EXPECT_EQ(m.cell(0).word, 0xB105);
    EXPECT_EQ(m.reg(1), 5);
    if (!c.message) {
        EXPECT_TRUE(m.running());
        EXPECT_EQ(m.message(), "Running");
        return;
    }
    EXPECT_FALSE(m.running());
    EXPECT_FALSE(rig.host.pendingTick);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.message(), c.message);
    // The run stopped between two instructions: REG-1 was loaded, and the jump at 1 is next and
    // already in the instruction register.
    EXPECT_EQ(m.pc(), 1);
    EXPECT_EQ(m.ir(), 0x5000);
}

// Code 0 asks through the dialog instead of searching, and with no answer queued the dialog counts
// as cancelled.
INSTANTIATE_TEST_SUITE_P(
    Codes, FileCodeDuringARun,
    ::testing::Values(CodeDuringRunCase{"not_found", 0x00A1, {"programs/other.vxh"}, "Filename programs/*00A1*.vxh not found"},
                      CodeDuringRunCase{"ambiguous", 0x1234, {"programs/a1234.vxh", "programs/b1234.vxh"},
                                        "Ambiguous Filename"},
                      CodeDuringRunCase{"dialog_cancelled", 0, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer to the box is left at the rig's default, which confirms, so the same key press that
// FileCode cancels goes through here.
TEST_F(Loader, FileCodeConfirmedLoadsTheMatch)
{
    rig.writeFile("programs/prog1234.vxh", "B1EE\n");
    rig.switches.data = 0x1234;
    rig.loadProgramKey();
    EXPECT_EQ(m.cell(0).word, 0xB1EE);
    EXPECT_EQ(rig.host.memoryMapTitle, "prog1234.vxh");
}

// The switches are left alone, so the load key opens the dialog, set to the programs folder.
// Cancelling ends it before any load begins: nothing is cleared and the editor is not iconised.
TEST_F(Loader, DialogCancelledChangesNothing)
{
    fillMachine();
    rig.loadProgramKey();
    ASSERT_EQ(rig.host.dialogs.size(), 1u);
    EXPECT_EQ(rig.host.dialogs[0].title, "Open Program File");
    EXPECT_EQ(rig.host.dialogs[0].dir, (rig.dir.path() / "programs").string());
    EXPECT_EQ(rig.host.dialogs[0].filterText, "Tavik-b vxh files");
    EXPECT_EQ(rig.host.dialogs[0].extension, ".vxh");
    expectUntouched();
    EXPECT_EQ(m.message(), "before");
    EXPECT_EQ(rig.host.editorIconised, 0);
}

TEST_F(Loader, DialogChoiceIsLoaded)
{
    rig.writeFile("programs/chosen.vxh", "B1CC\n");
    rig.host.dialogAnswers.push_back((rig.dir.path() / "programs/chosen.vxh").string());
    rig.loadProgramKey();
    EXPECT_EQ(m.cell(0).word, 0xB1CC);
    EXPECT_EQ(rig.host.memoryMapTitle, "chosen.vxh");
}

// Unlike a cancelled dialog, a chosen name starts a load. The machine is cleared and the editor
// iconised even though the file then proves to be missing.
TEST_F(Loader, ChosenFileMissingAtReadingLeavesMachineCleared)
{
    fillMachine();
    rig.host.dialogAnswers.push_back("programs/gone.vxh");
    rig.loadProgramKey();
    EXPECT_EQ(m.message(), "Filename programs/gone.vxh not found");
    EXPECT_FALSE(m.cell(0).shown);
    EXPECT_EQ(m.reg(5), 0);
    EXPECT_EQ(rig.host.editorIconised, 1);
}

// Boot loads the program and also puts the run key down. The word 5000 jumps to itself, so the run
// is still going when the checks are made.
TEST_F(Loader, BootProgramLoadsAndRuns)
{
    rig.writeFile("programb.vxh", "5000\n");
    m.boot();
    EXPECT_EQ(rig.host.editorIconised, 2); // once by the boot rule, once by the loader
    EXPECT_EQ(m.cell(0).word, 0x5000);
    EXPECT_EQ(rig.switches.run, SwitchPort::down);
    EXPECT_TRUE(m.running());
    EXPECT_EQ(m.runcount(), 1); // the first tick ran at once
    // The next tick is already asked for, which is what keeps the run alive.
    EXPECT_TRUE(rig.host.pendingTick);
}

// A missing boot program is no error: the run key stays in the middle and the editor is left
// alone.
TEST_F(Loader, NoBootProgramDoesNothing)
{
    m.boot();
    EXPECT_EQ(rig.host.editorIconised, 0);
    EXPECT_FALSE(m.running());
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
}

} // namespace
