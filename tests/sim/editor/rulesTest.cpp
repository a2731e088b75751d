// The editor's rules without a window: typing hints and names in use, the Error rule, new
// names, the assembler commands and the hint's place.

#include "editor/assemblerCommand.h"
#include "editor/errorRule.h"
#include "editor/hintTables.h"
#include "editor/sourceEncoding.h"
#include "editor/sourceNames.h"
#include "editor/typingHints.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the window: it keeps what the typing hints ask to have shown, so a test can
// compare the outcome as plain values.
struct RecordingView : TypingView {
    std::optional<QString> hint; // what is shown, nothing while hidden
    // Entries are kept in the order of their arrival and are not filtered, so a name added twice
    // would show up twice.
    QStringList map;
    QStringList console;

    void showHint(const QString& text) override { hint = text; }
    void hideHint() override { hint.reset(); }
    // Answers from the same list that appendToLabelMap fills, and that is how a name typed a
    // second time is found to be in use.
    bool labelMapHolds(const QString& entry) const override { return map.contains(entry); }
    void appendToLabelMap(const QString& entry) override { map << entry; }
    void consoleLine(const QString& line) override { console << line; }
};

// Keys as the window passes them: named keys by name, the rest by their character.
struct Typist {
    RecordingView view;
    // Built from view, and members are built in the order they are declared, so view has to stay
    // above it.
    TypingHints hints{view};

    // Lets a case write a whole run of keys as one string, with \r, \t and \b standing for the
    // named keys. BackSpace passes an empty text, as it brings no character.
    void type(const QString& characters)
    {
        for (const QChar c : characters) {
            if (c == QLatin1Char('\r'))
                hints.click(TypedKey::Return, QStringLiteral("\r"));
            else if (c == QLatin1Char('\t'))
                hints.click(TypedKey::Tab, QStringLiteral("\t"));
            else if (c == QLatin1Char('\b'))
                hints.click(TypedKey::BackSpace, QString());
            else
                hints.click(TypedKey::Other, QString(c));
        }
    }
};

TEST(HintTables, BothTablesHaveTheSameTwentyFiveMnemonicsEachEndingInASpace)
{
    EXPECT_EQ(commands().size(), 25);
    EXPECT_EQ(regies().size(), 25);
    for (auto it = commands().begin(); it != commands().end(); ++it) {
        // Equal sizes and every key of one table found in the other mean that the two have the
        // same keys; no second loop is needed.
        EXPECT_TRUE(regies().contains(it.key())) << it.key().toStdString();
        // The space is part of the key because a mnemonic is recognised at the space that ends it:
        // "add " is looked up, not "add".
        EXPECT_TRUE(it.key().endsWith(QLatin1Char(' '))) << it.key().toStdString();
    }
}

struct HintCase {
    const char* name;
    // False means that hinton is not called at all, so that row tests the state in which a
    // TypingHints starts.
    bool hintsOn;
    const char* typed;
    std::optional<const char*> hint; // nothing: no hint shown
};

// In "adx\bd " the BackSpace takes the x away again, so the word that the space ends is "add ". In
// "ld r1 " the hint comes with "ld " and stays through "r1 ", which is no mnemonic. The % is
// passed over, so "%cp " counts as "cp " at a word's start, while the x of "xadd " does not let
// "add " count.
const HintCase hintCases[] = {
    {"AddAtLineStart", true, "add ", "rd rs rt\nr[d] <-r[s] + r[t]"},
    {"UpperCaseIsNoMnemonic", true, "ADD ", std::nullopt},
    {"TwoSpacesThenJmp", true, "  jmp ", "aa\npc <- addr"},
    {"AfterATab", true, "\tdjnzi ", "rd rs rt\nr[d] = r[d] - 1; if (r[d] <> 0) pc <- r[s] + r[t]"},
    {"StoreTakesTheAddressFirst", true, "st ", "aa rd\nmem[addr] <- r[d]"},
    {"IndexedStore", true, "sti ", "rs rt rd\nmem[r[s] + r[t]] <- r[d]"},
    {"HintsOff", false, "add ", std::nullopt},
    {"PercentIsNotCollected", true, "%m ", std::nullopt},
    {"PercentBeforeAMnemonic", true, "%cp ", "rd rs\nr[d] <- r[s]"},
    {"NotAtAWordStart", true, "xadd ", std::nullopt},
    {"BackSpaceMendsTheMnemonic", true, "adx\bd ", "rd rs rt\nr[d] <-r[s] + r[t]"},
    {"ReturnHidesTheHint", true, "add \r", std::nullopt},
    {"TabHidesTheHint", true, "add \t", std::nullopt},
    {"AWordThatIsNoMnemonicLeavesTheHint", true, "ld r1 ", "rd aa\nr[d] <- mem[addr]"},
};

// The fixture for the table's rows, with no state of its own: each test makes a new Typist.
class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, ShowTheOperandsAndEffectOfAMnemonicJustTyped)
{
    const HintCase& c = GetParam();
    Typist typist;
    if (c.hintsOn)
        typist.hints.hinton();
    typist.type(QString::fromLatin1(c.typed));
    if (c.hint) {
        EXPECT_EQ(typist.view.hint, QString::fromLatin1(*c.hint));
    } else {
        EXPECT_EQ(typist.view.hint, std::nullopt);
    }
    // No row types a name with a dot or a hash, so nothing may reach the label map, whether a hint
    // is shown or not.
    EXPECT_TRUE(typist.view.map.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Typing, Hints, ::testing::ValuesIn(hintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test in suite Hints. The rows above run under Typing/Hints, so the shared word does not
// make the names clash.
TEST(Hints, SwitchingHintsOffLeavesAShownHintUntilReturn)
{
    Typist typist;
    typist.hints.hinton();
    typist.type(QStringLiteral("add "));
    typist.hints.hintoff();
    // With hints still on, "jmp " would replace the shown text by its own. The old hint staying
    // proves both that the switch works and that it does not hide anything.
    typist.type(QStringLiteral("r1 jmp "));
    EXPECT_EQ(typist.view.hint, QStringLiteral("rd rs rt\nr[d] <-r[s] + r[t]"));
    typist.type(QStringLiteral("\r"));
    EXPECT_EQ(typist.view.hint, std::nullopt);
}

struct NameCase {
    const char* name;
    const char* typed;
    // The whole label map expected at the end, in the order of typing. An empty list says that
    // nothing was collected.
    std::vector<const char*> map;
    std::vector<const char*> console;
};

// For ".loop \r.loop " the first space adds .loop to the map, and the second finds it there and
// writes the console line instead, so the map keeps one entry. The sign belongs to the entry, and
// so .size and #size do not clash. A sign with no name right behind it gives no entry.
const NameCase nameCases[] = {
    {"LabelEndedBySpace", ".loop ", {".loop"}, {}},
    {"LabelTwice", ".loop \r.loop ", {".loop"}, {"Name: .loop already in use"}},
    {"EquateEndedByReturn", "#max\r", {"#max"}, {}},
    {"EquateEndedByTab", "#max\t", {"#max"}, {}},
    {"LoneHashIsNoName", "#\r", {}, {}},
    {"LoneDotThenSpace", ". loop ", {}, {}},
    {"BackSpaceInAName", ".loox\bp ", {".loop"}, {}},
    {"LabelAndEquateShareTheMapButNotTheSign", ".size #size ", {".size", "#size"}, {}},
    {"EquateTwice", "#n\r#n\r", {"#n"}, {"Name: #n already in use"}},
    {"LabelThenAnInstruction", ".top add ", {".top"}, {}},
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreCollectedIntoTheLabelMapAndReportedWhenInUse)
{
    const NameCase& c = GetParam();
    // Hints are not switched on here: names are collected and reported whether or not hints are
    // shown.
    Typist typist;
    typist.type(QString::fromLatin1(c.typed));
    QStringList map, console;
    // The expected lists are turned into QStringList, so that the comparison covers number, order
    // and spelling at once.
    for (const char* entry : c.map)
        map << QString::fromLatin1(entry);
    for (const char* line : c.console)
        console << QString::fromLatin1(line);
    EXPECT_EQ(typist.view.map, map);
    EXPECT_EQ(typist.view.console, console);
}

INSTANTIATE_TEST_SUITE_P(Typing, Names, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct VerdictCase {
    const char* name;
    const char* output;
    bool failed;
    // The numbers in the order of the output. It can be empty although the assembly failed, so a
    // caller must look at failed and not at this list.
    std::vector<int> lines;
};

const VerdictCase verdictCases[] = {
    {"TwoLines", "Error in line 12 and 15", true, {12, 15}},
    {"NumberWithAFullStop", "Error at line 12.", true, {}},
    {"NumbersBeforeTheWordDoNotCount", "3 things\nError in line 4", true, {4}},
    {"InsideALongerWord", "Errors: 7", true, {7}},
    {"CaseMatters", "error in line 5", false, {}},
    {"Clean", "tavika V2.1\nSeems OK\n", false, {}},
    {"OnlyTheFirstErrorCounts", "x Error 1\nError 2", true, {1, 2}},
    {"SignedIsNotDigits", "Error -3 +4 5", true, {5}},
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, FollowTheFirstError)
{
    const VerdictCase& c = GetParam();
    // The rule needs the output text only; no process is run and no console is involved.
    const AssemblyVerdict verdict = readVerdict(QString::fromLatin1(c.output));
    EXPECT_EQ(verdict.failed, c.failed);
    EXPECT_EQ(verdict.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(ErrorRule, Verdicts, ::testing::ValuesIn(verdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NewNameCase {
    const char* name;
    const char* typed;
    std::optional<const char*> taken; // nothing: refused
};

// What follows the last dot is replaced, in whatever case it was typed: "demo.old.txt" gives
// demo.old.vxs. A dot at the very start opens no extension, so ".demo" gives .demo.vxs. A slash, a
// backslash or two dots in a row refuse the name wherever they stand, and so "a..b" is refused
// though it names no other folder.
const NewNameCase newNameCases[] = {
    {"NoExtension", "demo", "demo.vxs"},
    {"OtherExtension", "demo.txt", "demo.vxs"},
    {"SourceExtension", "demo.vxs", "demo.vxs"},
    {"ExtensionInCapitals", "demo.VXS", "demo.vxs"},
    {"OnlyTheLastExtension", "demo.old.txt", "demo.old.vxs"},
    {"TrailingDot", "demo.", "demo.vxs"},
    {"LeadingDotIsNoExtension", ".demo", ".demo.vxs"},
    {"Empty", "", std::nullopt},
    {"ParentFolder", "../escape", std::nullopt},
    {"SubFolder", "sub/demo", std::nullopt},
    {"AbsolutePath", "/tmp/demo", std::nullopt},
    {"BackSlash", "..\\escape", std::nullopt},
    {"TwoDotsInside", "a..b", std::nullopt},
};

class NewNames : public ::testing::TestWithParam<NewNameCase> {};

TEST_P(NewNames, TakeTheSourceExtensionOrAreRefused)
{
    const NewNameCase& c = GetParam();
    // The result is either the name to use or a NameRefused with its reason, so a refused name
    // cannot be taken for a usable one.
    const std::variant<QString, NameRefused> result = newSourceName(QString::fromLatin1(c.typed));
    if (c.taken) {
        // Has to stop the test, because std::get on the other alternative throws
        // std::bad_variant_access.
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        EXPECT_EQ(std::get<QString>(result), QString::fromLatin1(*c.taken));
    } else {
        ASSERT_TRUE(std::holds_alternative<NameRefused>(result));
        EXPECT_TRUE(std::get<NameRefused>(result).reason.startsWith(QLatin1String("File name")));
    }
}

INSTANTIATE_TEST_SUITE_P(SourceNames, NewNames, ::testing::ValuesIn(newNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceNames, ExtensionsAreReplacedInTheLastComponentOnly)
{
    EXPECT_EQ(withExtension(QStringLiteral("demo.vxs"), QStringLiteral(".vxm")), QStringLiteral("demo.vxm"));
    // The dot in "a.b" belongs to the folder, so the extension is added after demo rather than put
    // in place of "b/demo".
    EXPECT_EQ(withExtension(QStringLiteral("a.b/demo"), QStringLiteral(".vxm")), QStringLiteral("a.b/demo.vxm"));
    EXPECT_EQ(withoutExtension(QStringLiteral("my.prog.vxs")), QStringLiteral("my.prog"));
}

struct CommandCase {
    const char* name;
    AssemblerChoice choice;
    const char* tape;
    // Passed in as a value, so the rules for both platforms are tested on whichever machine runs
    // the test.
    bool windows;
    const char* program;
    std::vector<const char*> arguments;
};

// The assemblers take the same choices differently. Tavika gets the source's full name and the
// tape as an argument of its own, "0" included. Morsk2 gets the name without extension and the
// tape joined to its switch: "8" gives -hm8 and "0" plain -hm. On Windows both programs lose their
// "./", but only Morsk2's path loses it too.
const CommandCase commandCases[] = {
    {"TavikaNoTape", AssemblerChoice::Tavika, "0", false, "./tavika", {"-i", "./programs/demo.vxs", "-t", "0"}},
    {"TavikaPtr8", AssemblerChoice::Tavika, "8", false, "./tavika", {"-i", "./programs/demo.vxs", "-t", "8"}},
    {"TavikaOnWindows", AssemblerChoice::Tavika, "0", true, "tavika", {"-i", "./programs/demo.vxs", "-t", "0"}},
    {"Morsk2NoTape", AssemblerChoice::Morsk2, "0", false, "./morsk2", {"-hm", "./programs/demo"}},
    {"Morsk2Ptr8", AssemblerChoice::Morsk2, "8", false, "./morsk2", {"-hm8", "./programs/demo"}},
    {"Morsk2OnWindows", AssemblerChoice::Morsk2, "8", true, "morsk2", {"-hm8", "programs/demo"}},
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, NameTheProgramInTheWorkingDirectoryAndPassAnArgumentList)
{
    const CommandCase& c = GetParam();
    const ChildCommand command =
        assemblerCommand(c.choice, QStringLiteral("demo.vxs"), QString::fromLatin1(c.tape), c.windows);
    EXPECT_EQ(command.program, QString::fromLatin1(c.program));
    QStringList arguments;
    for (const char* a : c.arguments)
        arguments << QString::fromLatin1(a);
    EXPECT_EQ(command.arguments, arguments);
}

INSTANTIATE_TEST_SUITE_P(Assemblers, Commands, ::testing::ValuesIn(commandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, AFileNameWithShellSyntaxStaysOneArgument)
{
    const ChildCommand command =
        assemblerCommand(AssemblerChoice::Tavika, QStringLiteral("a b;rm x.vxs"), QStringLiteral("0"), false);
    // The size is checked as well, since a name split at its space would add to the four
    // arguments. The semicolon and the space stay inside one list element.
    EXPECT_EQ(command.arguments.size(), 4);
    EXPECT_EQ(command.arguments[1], QStringLiteral("./programs/a b;rm x.vxs"));
}

struct EncodingCase {
    const char* name;
    QByteArray bytes;
    QString text;
    SourceEncoding encoding;
};

// In Utf8CutShort the last byte opens a two-byte sequence that never ends, so the whole source is
// read as Latin-1 and \xc3 becomes a letter. The byte order mark stays in the text as U+FEFF;
// dropped there, it would be missing from the bytes written back.
const EncodingCase encodingCases[] = {
    {"Ascii", "hlt\n", QStringLiteral("hlt\n"), SourceEncoding::Utf8},
    {"Utf8", "caf\xc3\xa9", QStringLiteral("caf\u00e9"), SourceEncoding::Utf8},
    {"Latin1", "caf\xe9 \xa9", QStringLiteral("caf\u00e9 \u00a9"), SourceEncoding::Latin1},
    {"Utf8CutShort", "caf\xc3", QStringLiteral("caf\u00c3"), SourceEncoding::Latin1},
    {"ByteOrderMark", "\xef\xbb\xbfhlt", QStringLiteral("\ufeffhlt"), SourceEncoding::Utf8},
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, AreReadAndWrittenBackByteForByte)
{
    const EncodingCase& c = GetParam();
    const DecodedSource read = decodeSource(c.bytes);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.encoding, c.encoding);
    // The encoding found in reading is handed back for writing: the text alone cannot tell whether
    // é was one byte or two.
    const EncodedSource written = encodeSource(read.text, read.encoding);
    EXPECT_EQ(written.bytes, c.bytes);
    EXPECT_EQ(written.encoding, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(Source, Encodings, ::testing::ValuesIn(encodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Encodings, ALetterBeyondLatin1TurnsTheSourceIntoUtf8RatherThanLosingIt)
{
    // The euro sign U+20AC has no place in Latin-1. The whole text changes over, not just that
    // letter: é is written as the two bytes \xc3\xa9, and the returned encoding tells the caller
    // of the switch.
    const EncodedSource written = encodeSource(QStringLiteral("caf\u00e9 \u20ac"), SourceEncoding::Latin1);
    EXPECT_EQ(written.bytes, QByteArray("caf\xc3\xa9 \xe2\x82\xac"));
    EXPECT_EQ(written.encoding, SourceEncoding::Utf8);
}

struct PlaceCase {
    const char* name;
    // Together they set the threshold, and both figures of the table fit (lines - 1) * fontSize:
    // 28 * 10 = 280 and 32 * 14 = 448.
    int lines, fontSize;
    QPoint cursor; // the top left of the cursor's 1 x 12 box
    QSize hint;
    // The hint must lie wholly inside this, which may push it away from its first place.
    QRect area;
    QPoint placed;
};

// Room enough for the rule alone, and the source text of a Linux PC.
const QRect roomy(0, 0, 1000, 1000);
// Its far edges are at 2 + 660 = 662 and 2 + 440 = 442. A hint 250 wide therefore starts at 412 at
// the latest, and one 40 high at 402.
const QRect pcArea(2, 2, 660, 440);

// 29 lines at size 10 (Linux and Windows) put the threshold at 280 px; 33 at 14 (macOS), 448.
const PlaceCase placeCases[] = {
    {"PcAtTheThreshold", 29, 10, {37, 280}, {100, 30}, roomy, {237, 280}},
    {"PcJustBelowIt", 29, 10, {37, 281}, {100, 30}, roomy, {237, 261}},
    {"PcTopLine", 29, 10, {37, 4}, {100, 30}, roomy, {237, 4}},
    {"MacAtTheThreshold", 33, 14, {37, 448}, {100, 30}, roomy, {237, 448}},
    {"MacJustBelowIt", 33, 14, {37, 449}, {100, 30}, roomy, {237, 429}},
    {"PushedLeftOffTheRightEdge", 29, 10, {300, 100}, {250, 30}, pcArea, {412, 100}},
    {"PushedUpOffTheBottomEdge", 29, 10, {37, 430}, {100, 40}, pcArea, {237, 402}},
    {"PushedOntoTheCursorGoesBelowIt", 29, 10, {600, 100}, {250, 30}, pcArea, {412, 112}},
    {"PushedOntoTheCursorAtTheBottomGoesAboveIt", 29, 10, {600, 428}, {250, 30}, pcArea, {412, 398}},
};

class Places : public ::testing::TestWithParam<PlaceCase> {};

// The first place is 200 to the right of the cursor, at its height, or 20 higher once the cursor
// is below the threshold: 281 gives 261. Then the area's edges push it back. If that puts it on
// the cursor, it goes below, 100 + 12 = 112; if there is no room there, above: from 428, 428 + 12
// + 30 = 470 passes 442, so 428 - 30 = 398.
TEST_P(Places, TheHintSitsRightOfTheCursorInsideTheArea)
{
    const PlaceCase& c = GetParam();
    const QRect cursor(c.cursor, QSize(1, 12));
    const std::optional<QPoint> at = hintPosition(cursor, c.lines, c.fontSize, c.hint, c.area);
    // Stops the test before the optional is read, which would be undefined without a value.
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, c.placed);
    EXPECT_TRUE(c.area.contains(QRect(*at, c.hint)));
    // Checked for every row beside the exact place, so a new row whose expected point covers the
    // cursor fails as well.
    EXPECT_FALSE(QRect(*at, c.hint).intersects(cursor));
}

INSTANTIATE_TEST_SUITE_P(Hint, Places, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Places, ACursorOutOfSightGivesNoPlace)
{
    // Without a cursor box there is nothing to place the hint by, so the caller gets no point
    // rather than some default corner.
    EXPECT_EQ(hintPosition(std::nullopt, 29, 10, QSize(100, 30), pcArea), std::nullopt);
}

} // namespace
