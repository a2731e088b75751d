// Loading hex program files and names files: formats, choosing the file, every failure, and
// the boot program.

#include "machineRig.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

// Common ground for the load tests: a rig with its own directory, and m as a short name for its
// machine. rig must stay declared above m, because m is bound to the machine that rig holds. The
// usual path is to write files through the rig, call load_program, then look at memory, registers,
// message line and the host's record of titles, boxes and dialogs.
class Loader : public ::testing::Test {
protected:
    MachineRig rig;
    Machine& m = *rig.machine;

    // Memory, registers and breaks in a recognisable state, to see whether a load touched them.
    void fillMachine()
    {
        rig.place({0x1111, 0x2222});
        m.memory[1]->breakset = true;
        m.reg(5).set_bits(55);
        m.labels[1] = QStringLiteral(".old");
        m.message.prompt(QStringLiteral("before"));
    }
    // Counterpart of fillMachine(). The message is left out because a refused load may replace it
    // while the rest stays as it was; callers check the message themselves.
    void expectUntouched()
    {
        EXPECT_EQ(m.memory[0]->data, QStringLiteral("1111"));
        EXPECT_TRUE(m.memory[1]->breakset);
        EXPECT_EQ(m.reg(5).get_bits(), 55);
        EXPECT_EQ(m.labels.at(1), QStringLiteral(".old"));
    }
    // Joins the data of count cells with blanks. A cleared cell holds "0000" like a stored zero,
    // so use textShown() where that difference matters. from + count must not pass the end of
    // memory.
    QString words(int from, int count)
    {
        QStringList out;
        for (int a = from; a < from + count; ++a)
            out << m.memory[a]->data;
        return out.join(QLatin1Char(' '));
    }
};

// expected also sets how many cells are compared: one for each word separated by a blank.
struct FormatCase {
    const char* name;
    const char* file;
    const char* expected; // words from address 0
    // Address of the first cell compared, needed where the file has an address line: "m10" puts
    // its first word at 0x10.
    int from = 0;
};

// Loader is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Format : public Loader, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Format, StoresWordsWhereTheFileSays)
{
    const FormatCase& c = GetParam();
    rig.writeFile(QStringLiteral("programs/p.vxh"), QByteArray(c.file));
    m.load_program(QStringLiteral("programs/p.vxh"));
    const QString expected = QString::fromLatin1(c.expected);
    // For "address_backwards" this reads cells 1F and 20. AAAA went to 20 first, then "m1f" moved
    // back, so BBBB took 1F and CCCC replaced AAAA.
    EXPECT_EQ(words(c.from, static_cast<int>(expected.split(QLatin1Char(' ')).size())), expected);
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("p.vxh"));
    EXPECT_NE(m.message.text(), QStringLiteral("Corrupt File"));
}

// A word is the first four characters of its line, whatever follows: "1234abc" stores 1234.
// Remarks and blank lines take no address, so the words around them land in neighbouring cells.
// The address after "m" is hexadecimal in either case and may be followed by a remark.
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
                      FormatCase{"address_upper_case", "mFF\n4321\n", "4321", 0xFF}),
    [](const auto& info) { return std::string(info.param.name); });

// The peak resident memory of this process so far, in kB (Linux); nothing elsewhere.
std::optional<long> peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The line looks like "VmHWM:  1234 kB": dropping the six characters of the label, trimming,
    // and cutting at the blank leaves the number. The value is a high-water mark and does not fall
    // when memory is freed.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return std::nullopt;
}

// A program file is read only as far as memory goes, and a line only as far as it matters,
// so huge files load or are refused at once and in little memory.
TEST_F(Loader, HugeFilesAreReadOnlyAsFarAsNeeded)
{
    const QString many = QDir(rig.dir.path()).filePath(QStringLiteral("programs/many.vxh"));
    {
        // Each file lives in a block of its own, so that it is closed, and its buffered bytes are
        // written out, before the loader opens it.
        QFile file(many);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block = QByteArray("B105\n").repeated(100000);
        for (int i = 0; i < 100; ++i) // ten million word lines, 50 MB
            ASSERT_EQ(file.write(block), block.size());
    }
    const QString longLine = QDir(rig.dir.path()).filePath(QStringLiteral("programs/long.vxh"));
    const QString longBlank = QDir(rig.dir.path()).filePath(QStringLiteral("programs/blank.vxh"));
    {
        QFile file(longLine), blank(longBlank);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("ABCD"), 4);
        const QByteArray letters(1 << 20, 'x'), blanks(1 << 20, ' ');
        for (int i = 0; i < 100; ++i) { // one line of 100 MB
            ASSERT_EQ(file.write(letters), letters.size());
            ASSERT_EQ(blank.write(blanks), blanks.size());
        }
        file.write("\n1234\n");
        blank.write("!\n1234\n"); // not blank after all: a damaged word line
    }
    // Taken after the files are written, so that the buffers used to make them are already part of
    // the peak and do not count against the loader.
    const std::optional<long> before = peakMemoryKb();

    m.load_program(QStringLiteral("programs/many.vxh"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Store full or file error"));
    // The last two cells, FE and FF: the store was filled to its end before the load stopped.
    EXPECT_EQ(words(0xFE, 2), QStringLiteral("B105 B105"));

    m.load_program(QStringLiteral("programs/long.vxh"));
    // The 100 MB of letters are extra characters after ABCD, so the first line is still one word
    // and 1234 follows in cell 1.
    EXPECT_EQ(words(0, 2), QStringLiteral("ABCD 1234"));
    EXPECT_EQ(m.ir->get_bits(), 0xABCD);

    m.load_program(QStringLiteral("programs/blank.vxh"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Corrupt File"));

    if (before) {
        const std::optional<long> after = peakMemoryKb();
        ASSERT_TRUE(after);
        // The limit of 32 MB lies below the smallest of the files, which is 50 MB, so a loader
        // that held a whole file in memory would be expected to exceed it.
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
    // Without a run really under way, the checks after the load would hold for no reason.
    ASSERT_TRUE(m.running);
    rig.writeFile(QStringLiteral("programs/p.vxh"), "B105\n0000\n");
    m.load_program(QStringLiteral("programs/p.vxh"));
    EXPECT_FALSE(m.running);
    EXPECT_FALSE(m.tickPending());
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("B105"));
    EXPECT_EQ(m.message.text(), m.show_hint(QStringLiteral("B105")));
    EXPECT_EQ(m.ir->get_bits(), 0xB105);
}

// Starts from a filled machine, so that what the old program left behind has to be cleared and not
// merely be absent.
TEST_F(Loader, SuccessfulLoadStandsAtZeroWithFirstDescription)
{
    fillMachine();
    rig.writeFile(QStringLiteral("programs/p.vxh"), "B105\n0000\n");
    m.load_program(QStringLiteral("programs/p.vxh"));
    EXPECT_EQ(m.pc->get_bits(), 0);
    EXPECT_EQ(m.memoryLocation, 0);
    EXPECT_TRUE(m.memory[0]->underlineShown());
    EXPECT_EQ(m.ir->get_bits(), 0xB105);
    EXPECT_EQ(m.message.text(), QStringLiteral("Load REG-1 with 5"));
    EXPECT_EQ(m.message.colour(), QStringLiteral("limegreen"));
    EXPECT_FALSE(m.memory[1]->breakset);
    // The new file has two words and does not reach cell 2, so this cell is empty because memory
    // was cleared, not because it was overwritten.
    EXPECT_FALSE(m.memory[2]->textShown()); // the old 2222 is gone
    EXPECT_EQ(m.reg(5).get_bits(), 0);
    EXPECT_TRUE(m.labels.empty());
    EXPECT_EQ(rig.host.editorIconised, 1);
}

// The name ends in .vxs and the loader swaps the ending. The source file does not exist here, so
// it is not needed for the load.
TEST_F(Loader, EditorNameLoadsTheHexFileBesideTheSource)
{
    rig.writeFile(QStringLiteral("programs/demo.vxh"), "B105\n");
    m.load_program(QStringLiteral("programs/demo.vxs"));
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("B105"));
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("demo.vxh"));
}

// A file without words is a successful load, not a corrupt one: the title takes the file's name
// and the old program is not expected to stay.
TEST_F(Loader, EmptyFileLeavesMemoryEmptyAndShowsHalt)
{
    rig.writeFile(QStringLiteral("programs/e.vxh"), "; nothing\n\n");
    m.load_program(QStringLiteral("programs/e.vxh"));
    EXPECT_FALSE(m.memory[0]->textShown());
    EXPECT_EQ(m.pc->get_bits(), 0);
    EXPECT_EQ(m.message.text(), QStringLiteral("Halt"));
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("e.vxh"));
}

struct FullCase {
    int lines;
};

class FullStore : public Loader, public ::testing::WithParamInterface<FullCase> {};

// Runs with exactly 256 words and with more. Filling the last cell is enough for the message, and
// the program still stands loaded, with its first word in ir.
TEST_P(FullStore, FillsAllCellsAndSaysSo)
{
    QByteArray file;
    // Each of the first 256 words is its address plus 0x1000, so cell 255 holds 10FF. Later lines
    // are 2000, which would turn up in cell 0 if the address wrapped round.
    for (int i = 0; i < GetParam().lines; ++i)
        file += MachineRig::hex4(i < 256 ? 0x1000 + i : 0x2000).toLatin1() + '\n';
    // Read as a word, this line would make the file corrupt, so the "Store full" message shows
    // that reading stopped before it.
    file += "garbage that is never read\n";
    rig.writeFile(QStringLiteral("programs/f.vxh"), file);
    m.load_program(QStringLiteral("programs/f.vxh"));
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("1000"));
    EXPECT_EQ(m.memory[255]->data, QStringLiteral("10FF"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Store full or file error"));
    EXPECT_EQ(m.ir->get_bits(), 0x1000);
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("f.vxh"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullStore, ::testing::Values(FullCase{256}, FullCase{300}));

// The count of words does not matter, only the address reached: 1234 goes to FF and there is no
// cell left for 5678.
TEST_F(Loader, AddressLineToTopFillsTheStoreAfterOneWord)
{
    rig.writeFile(QStringLiteral("programs/t.vxh"), "mff\n1234\n5678\n");
    m.load_program(QStringLiteral("programs/t.vxh"));
    EXPECT_EQ(m.memory[255]->data, QStringLiteral("1234"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Store full or file error"));
}

struct CorruptCase {
    const char* name;
    const char* file;
};

class Corrupt : public Loader, public ::testing::WithParamInterface<CorruptCase> {};

// A bad line anywhere undoes the whole load, including good words before it, yet the previous
// program does not come back: memory, breaks, registers and labels end up cleared.
TEST_P(Corrupt, LoadsNothingAndSaysCorruptFile)
{
    fillMachine();
    rig.writeFile(QStringLiteral("programs/c.vxh"), QByteArray(GetParam().file));
    // A names file stands ready beside the program. Labels staying empty and the colour staying
    // limegreen show that it is not applied after a corrupt load.
    rig.writeFile(QStringLiteral("programs/c.vxm"), ".start   00\n");
    m.load_program(QStringLiteral("programs/c.vxh"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Corrupt File"));
    for (int a = 0; a < Machine::memorySize; ++a)
        ASSERT_FALSE(m.memory[a]->textShown()) << a;
    EXPECT_FALSE(m.memory[1]->breakset);
    EXPECT_EQ(m.reg(5).get_bits(), 0);
    EXPECT_TRUE(m.labels.empty());
    EXPECT_EQ(m.message.colour(), QStringLiteral("limegreen"));
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("MEMORY MAP"));
    EXPECT_EQ(m.ir->get_bits(), 0);
}

// These mark the edges of what Format accepts: three digits are too few, a blank among the first
// four characters is an error, and m100 is 256, one past the last address.
INSTANTIATE_TEST_SUITE_P(
    Files, Corrupt,
    ::testing::Values(CorruptCase{"bad_word_at_0", "12G4\n"}, CorruptCase{"bad_word_later", "B105\nB203\nXYZW\n"},
                      CorruptCase{"short_word", "B105\n123\n"}, CorruptCase{"address_not_hex", "mzz\n1234\n"},
                      CorruptCase{"address_empty", "m\n1234\n"}, CorruptCase{"address_too_high", "m100\n1234\n"},
                      CorruptCase{"blank_inside_word", "12 4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Six lines give two labels. The # line is not a label, XY is not hexadecimal, 123 lies above FF,
// and .loop and .again share 1A. The bad lines are passed over without failing the load. The jump
// in word 0 is then described with the label of its target.
TEST_F(Loader, NamesFileGivesLabelsAndCyan)
{
    rig.writeFile(QStringLiteral("programs/n.vxh"), "501A\n");
    rig.writeFile(QStringLiteral("programs/n.vxm"),
                  ".start   00\r\n#COUNT   0005\r\n.loop   1A\r\n.again   1A\r\n.bad   XY\r\n.far   123\r\n");
    m.load_program(QStringLiteral("programs/n.vxh"));
    EXPECT_EQ(m.message.msgcolor, QStringLiteral("cyan"));
    EXPECT_EQ(m.message.colour(), QStringLiteral("cyan"));
    EXPECT_EQ(m.labels.size(), 2u);
    EXPECT_EQ(m.labels.at(0), QStringLiteral(".start"));
    EXPECT_EQ(m.labels.at(0x1A), QStringLiteral(".again")); // a later line wins
    EXPECT_EQ(m.message.text(), QStringLiteral("Jump to address 1A [.again]"));
}

// The colour follows the presence of a names file, not the number of labels taken from it.
TEST_F(Loader, NamesFileWithOnlyEquatesIsStillCyan)
{
    rig.writeFile(QStringLiteral("programs/q.vxh"), "0000\n");
    rig.writeFile(QStringLiteral("programs/q.vxm"), "#COUNT   0005\n");
    m.load_program(QStringLiteral("programs/q.vxh"));
    EXPECT_EQ(m.message.colour(), QStringLiteral("cyan"));
    EXPECT_TRUE(m.labels.empty());
}

// files are created before the key is pressed. Exactly one of message and boxText applies: a null
// message means that one file matched and the box names it.
struct CodeCase {
    const char* name;
    int code;
    std::vector<const char*> files;
    const char* message;       // null: the box is asked
    const char* boxText = nullptr;
};

class FileCode : public Loader, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(FileCode, MatchesOneFileOrSaysWhyNot)
{
    const CodeCase& c = GetParam();
    for (const char* f : c.files)
        rig.writeFile(QString::fromLatin1(f), "B1EE\n");
    fillMachine();
    rig.switches.data = (c.code);
    // The box is answered with Cancel, so even a single match must leave the machine as it was,
    // and expectUntouched() fits both kinds of case.
    rig.host.okCancelAnswer = false;
    rig.loadProgramKey();
    expectUntouched();
    EXPECT_TRUE(rig.host.dialogs.empty());
    if (c.message) {
        EXPECT_EQ(m.message.text(), QString::fromLatin1(c.message));
        EXPECT_TRUE(rig.host.boxes.empty());
    } else {
        ASSERT_EQ(rig.host.boxes.size(), 1u);
        EXPECT_EQ(rig.host.boxes[0], (QStringList{QStringLiteral("Load File"), QString::fromLatin1(c.boxText)}));
        EXPECT_EQ(m.message.text(), QStringLiteral("before"));
    }
}

// Two matches are refused and neither is picked. A .vxs file with the right digits does not count
// as a match.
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

// The same search as above, but the box is not cancelled, so the one match is loaded.
TEST_F(Loader, FileCodeConfirmedLoadsTheMatch)
{
    rig.writeFile(QStringLiteral("programs/prog1234.vxh"), "B1EE\n");
    rig.switches.data = (0x1234);
    m.load_program(QStringLiteral("LOAD PRG"));
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("B1EE"));
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("prog1234.vxh"));
}

// No answer is queued for the dialog, which stands for Cancel. The choice comes before any
// clearing, so the machine, the message and the editor window are as before.
TEST_F(Loader, DialogCancelledChangesNothing)
{
    fillMachine();
    m.load_program(QStringLiteral("LOAD PRG"));
    ASSERT_EQ(rig.host.dialogs.size(), 1u);
    EXPECT_EQ(rig.host.dialogs[0][0], QStringLiteral("Open Program File"));
    EXPECT_EQ(rig.host.dialogs[0][1], QDir(rig.dir.path()).filePath(QStringLiteral("programs")));
    EXPECT_EQ(rig.host.dialogs[0][2], QStringLiteral("Tavik-b vxh files"));
    EXPECT_EQ(rig.host.dialogs[0][3], QStringLiteral(".vxh"));
    expectUntouched();
    EXPECT_EQ(m.message.text(), QStringLiteral("before"));
    EXPECT_EQ(rig.host.editorIconised, 0);
}

TEST_F(Loader, DialogChoiceIsLoaded)
{
    rig.writeFile(QStringLiteral("programs/chosen.vxh"), "B1CC\n");
    // The queued answer is a full path; the title still shows the bare file name.
    rig.host.dialogAnswers.append(QDir(rig.dir.path()).filePath(QStringLiteral("programs/chosen.vxh")));
    m.load_program(QStringLiteral("LOAD PRG"));
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("B1CC"));
    EXPECT_EQ(rig.host.memoryMapTitle, QStringLiteral("chosen.vxh"));
}

// Once a file is chosen the machine is cleared, and the file is opened after that. A file that
// cannot be found therefore costs the old program, unlike a cancelled dialog.
TEST_F(Loader, ChosenFileMissingAtReadingLeavesMachineCleared)
{
    fillMachine();
    rig.host.dialogAnswers.append(QStringLiteral("programs/gone.vxh"));
    m.load_program(QStringLiteral("LOAD PRG"));
    EXPECT_EQ(m.message.text(), QStringLiteral("Filename programs/gone.vxh not found"));
    EXPECT_FALSE(m.memory[0]->textShown());
    EXPECT_EQ(m.reg(5).get_bits(), 0);
    EXPECT_EQ(rig.host.editorIconised, 1);
}

// The boot program lies in the rig's top directory, not in programs. Its one word, 5000, jumps to
// address 0, so the run is still on when boot() returns and its state can be checked.
TEST_F(Loader, BootProgramLoadsAndRuns)
{
    rig.writeFile(QStringLiteral("programb.vxh"), "5000\n");
    m.boot();
    EXPECT_EQ(rig.host.editorIconised, 2); // once by the boot rule, once by the loader
    EXPECT_EQ(m.memory[0]->data, QStringLiteral("5000"));
    EXPECT_EQ(rig.switches.run, SwitchPort::down);
    EXPECT_TRUE(m.running);
    EXPECT_EQ(m.runcount, 1); // the first tick ran at once
    // The next tick is queued but has not run, which is why runcount is still 1.
    EXPECT_TRUE(m.tickPending());
}

// The rig's directory has no programb.vxh here, so boot() has to leave before iconising the editor
// or moving the run switch.
TEST_F(Loader, NoBootProgramDoesNothing)
{
    m.boot();
    EXPECT_EQ(rig.host.editorIconised, 0);
    EXPECT_FALSE(m.running);
    EXPECT_EQ(rig.switches.run, SwitchPort::middle);
}

} // namespace
