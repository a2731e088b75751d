/*
 * Runs the reader model without a window: PanelActions plays the buttons, ReaderCommands takes the
 * requests, and both work on one ReaderState that draws on a FakeView. A typical test loads a
 * tape, presses run and steps through it in pairs: requestdata latches the byte at the head while
 * the reader runs, and getdata sends the latched byte and advances one row. The checks follow the
 * 50-slot window, its two pointers, the status numbers and what the view recorded.
 */
#include "fake_view.h"
#include "panel_actions.h"
#include "reader_commands.h"
#include "reader_state.h"
#include "tape_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace tapeunit {
namespace {

using testing::FakeView;
using testing::TapeFolder;

constexpr int empty = -1;  // "no row" in the tables below

// A reader with its view, the panel's actions (the file dialog answered by `next_file`) and
// the requests, as the simulator drives it.
class ReaderTest : public ::testing::Test {
protected:
    // Goes through the load button, so on a loaded reader whose alloc lamp is out it would unload
    // instead; a test that loads twice must unload in between.
    void load(const std::vector<int>& bytes, const std::string& name = "tape.vx8")
    {
        next_file = folder.write_bytes(name, bytes);
        actions.load();
    }
    void load_lines(const std::vector<std::string>& lines)
    {
        next_file = folder.write_lines("lines.vx8", lines);
        actions.load();
    }
    int request(std::string_view word)
    {
        const Reply reply = commands.handle(word);
        // The byte is widened as unsigned, so 0x80 comes back as 128, and -1 is left to mean a
        // reply that is empty or longer than one byte.
        return reply.bytes.size() == 1 ? static_cast<unsigned char>(reply.bytes[0]) : -1;
    }

    TapeFolder folder;
    FakeView view;
    // Declaration order matters: state is built on view, and commands and actions on state, so
    // each must come after what it uses.
    ReaderState state{view};
    ReaderCommands commands{state};
    std::optional<std::string> next_file;
    PanelActions actions{state, [this] { return next_file; }};
};

std::vector<int> numbered_rows(int n)
{
    // Row k holds k + 1 (never 0, so a row is told apart from an empty slot), with its bit 6
    // set so that every value has an even number of holes and parity never interferes.
    std::vector<int> bytes(n);
    // Row 0 holds 1, a single hole, and becomes 0x41; row 2 holds 3, two holes, and stays 3. n
    // must stay below 64, because the value 64 is bit 6 itself and would keep its odd count.
    for (int k = 0; k < n; ++k) {
        const int value = k + 1;
        bytes[k] = __builtin_popcount(value) % 2 ? value | 0x40 : value;
    }
    return bytes;
}

// The state expected after so many rows were served. Until the tape has run out, bufferpointer is
// the number of rows left in the window, head row included, and datapointer the number of rows
// taken from the tape so far.
struct Moment {
    int getdata;  // how many requestdata/getdata pairs have been served
    int bufferpointer;
    int datapointer;
    int slot0;   // row number or empty
    int slot49;  // row number or empty
    int status;
};

// The worked example: a 60-row tape loaded into a reset reader, run pressed, then requestdata
// followed by getdata again and again.
TEST_F(ReaderTest, SixtyRowTapeRunsThroughTheWindow)
{
    const std::vector<int> bytes = numbered_rows(60);
    load(bytes);
    auto row_of = [&](int slot) {
        // Works back from a value to its row number, which needs the tape's values to be distinct
        // and nonzero.
        const int v = state.readerbuffer()[slot];
        if (v == 0)
            return empty;
        return static_cast<int>(std::find(bytes.begin(), bytes.end(), v) - bytes.begin());
    };
    EXPECT_EQ(state.bufferpointer(), 50);
    EXPECT_EQ(state.datapointer(), 50);
    EXPECT_TRUE(state.full());
    EXPECT_EQ(row_of(0), 0);
    EXPECT_EQ(row_of(49), 49);
    EXPECT_EQ(state.status(), 2);
    actions.run();
    EXPECT_EQ(state.status(), 1);

    // After ten pairs the window holds rows 10 to 59 and the tape has nothing left to feed. From
    // the eleventh on bufferpointer falls and status is 4, then 3 once the window is empty.
    const Moment moments[] = {
        {1, 50, 51, 1, 50, 1},      {2, 50, 52, 2, 51, 1},      {3, 50, 53, 3, 52, 1},
        {4, 50, 54, 4, 53, 1},      {5, 50, 55, 5, 54, 1},      {6, 50, 56, 6, 55, 1},
        {7, 50, 57, 7, 56, 1},      {8, 50, 58, 8, 57, 1},      {9, 50, 59, 9, 58, 1},
        {10, 50, 60, 10, 59, 1},    {11, 49, 60, 11, empty, 4}, {12, 48, 60, 12, empty, 4},
        {30, 30, 60, 30, empty, 4}, {59, 1, 60, 59, empty, 4},  {60, 0, 60, empty, empty, 3},
    };
    int served = 0;
    for (const Moment& m : moments) {
        int sent = -1;
        // Serves rows up to the next moment; sent keeps the last byte, which belongs to the row
        // just before the one now at the head.
        while (served < m.getdata) {
            request("requestdata");
            sent = request("getdata");
            ++served;
        }
        SCOPED_TRACE("after getdata " + std::to_string(m.getdata));
        EXPECT_EQ(sent, bytes[m.getdata - 1]);
        EXPECT_EQ(state.bufferpointer(), m.bufferpointer);
        EXPECT_EQ(state.datapointer(), m.datapointer);
        // Stays true while the window drains: it tells that the tape was longer than 50 rows, not
        // that the slots are occupied now.
        EXPECT_TRUE(state.full());
        EXPECT_EQ(row_of(0), m.slot0);
        EXPECT_EQ(row_of(49), m.slot49);
        EXPECT_EQ(state.status(), m.status);
    }
    // Running out switches both run and load off without a press, lamps included.
    EXPECT_FALSE(state.running());
    EXPECT_FALSE(state.loaded());
    EXPECT_EQ(view.lamp(Lamp::load), LampState::off);
    EXPECT_EQ(view.lamp(Lamp::run), LampState::off);

    // Past the end: the old latched byte again, the pointer below 0, still the end of tape.
    EXPECT_EQ(request("requestdata"), -1);
    // The reader has stopped, so requestdata latched nothing and getdata repeats row 59, yet the
    // pointer still counts down.
    EXPECT_EQ(request("getdata"), bytes[59]);
    EXPECT_EQ(state.bufferpointer(), -1);
    EXPECT_EQ(state.status(), 3);
    EXPECT_EQ(state.tapedata(), 0);
}

TEST_F(ReaderTest, TapeOfFiftyRowsIsNotFullAndEndsOnItsFiftiethAdvance)
{
    load(numbered_rows(50));
    // Fifty rows fill the slots but leave none to feed, so the first advance already takes
    // bufferpointer to 49 and status to 4.
    EXPECT_FALSE(state.full());
    EXPECT_EQ(state.bufferpointer(), 50);
    EXPECT_EQ(state.datapointer(), 50);
    actions.run();
    for (int k = 1; k < 50; ++k) {
        request("requestdata");
        request("getdata");
        ASSERT_EQ(state.bufferpointer(), 50 - k);
        ASSERT_EQ(state.status(), 4);
    }
    request("requestdata");
    request("getdata");
    EXPECT_EQ(state.bufferpointer(), 0);
    EXPECT_EQ(state.status(), 3);
    EXPECT_FALSE(state.loaded());
}

TEST_F(ReaderTest, TapeOfFiftyOneRowsFeedsItsLastRowOnTheFirstAdvance)
{
    const std::vector<int> bytes = numbered_rows(51);
    load(bytes);
    EXPECT_TRUE(state.full());
    EXPECT_EQ(state.bufferpointer(), 50);
    EXPECT_EQ(state.datapointer(), 50);
    // getdata advances the tape even though run was not pressed and nothing was latched.
    request("getdata");
    EXPECT_EQ(state.datapointer(), 51);
    EXPECT_EQ(state.bufferpointer(), 50);
    EXPECT_EQ(state.readerbuffer()[49], bytes[50]);
    // The row fed in is first seen at the next redraw.
    EXPECT_EQ(view.shown[49], 0);
    // The second advance shifts the fed row from slot 49 to 48 before drawing, so it becomes
    // visible there; with nothing left to feed, slot 49 is then 0.
    request("getdata");
    EXPECT_EQ(state.bufferpointer(), 49);
    EXPECT_EQ(state.readerbuffer()[49], 0);
    EXPECT_EQ(view.shown[48], bytes[50]);
}

struct ParityCase {
    const char* row;
    bool parity;
    int tapedata;
    int status;  // after run was pressed and the row reached the head
    bool stopped;
};

void PrintTo(const ParityCase& c, std::ostream* out)
{
    *out << c.row << (c.parity ? " checked" : " unchecked");
}

class ParityTest : public ReaderTest, public ::testing::WithParamInterface<ParityCase> {};

TEST_P(ParityTest, HeadRowIsCheckedWhenItReachesTheHead)
{
    const ParityCase& c = GetParam();
    if (c.parity)
        actions.parity();
    // The row under test is second, behind a row without holes that passes the check, so it is
    // judged by the advance and not by the load.
    load_lines({"-----.---", c.row, "-----.---"});
    actions.run();
    request("getdata");
    // With checking on, a row that passes loses bit 7, so 0x90 becomes 0x10; the row that fails
    // keeps its 0x80, and unchecked rows are unchanged.
    EXPECT_EQ(state.tapedata(), c.tapedata);
    EXPECT_EQ(state.status(), c.status);
    EXPECT_EQ(state.running(), !c.stopped);
    EXPECT_EQ(view.lamp(Lamp::run), c.stopped ? LampState::off : LampState::on);
    EXPECT_EQ(view.lamp(Lamp::pty), c.stopped ? LampState::fault : (c.parity ? LampState::on : LampState::off));
}

INSTANTIATE_TEST_SUITE_P(Rows, ParityTest,
                         ::testing::Values(ParityCase{"O--O-.---", true, 0x10, 1, false},
                                           ParityCase{"O--O-.---", false, 0x90, 1, false},
                                           ParityCase{"O----.---", true, 0x80, 8, true},
                                           ParityCase{"O----.---", false, 0x80, 1, false}),
                         [](const ::testing::TestParamInfo<ParityCase>& info) {
                             // The two-hole row gives 0x10 or 0x90, so comparing with 0x80 singles
                             // out the one-hole row.
                             return std::string(info.param.tapedata == 0x80 ? "one_hole" : "two_holes")
                                 + (info.param.parity ? "_checked" : "_unchecked");
                         });

TEST_F(ReaderTest, ParityStopHoldsUntilRunOrParityOff)
{
    actions.parity();
    load_lines({"O----.---", "-O--O.---"});
    EXPECT_EQ(state.status(), 8);  // the first row fails as soon as it is loaded
    EXPECT_EQ(view.lamp(Lamp::pty), LampState::fault);
    EXPECT_EQ(request("requestdata"), -1);
    EXPECT_EQ(state.tapedatabuffer(), 0);  // not running: nothing latched
    // Run gets the reader past the fault: status becomes 1, but the lamp keeps showing the fault
    // until checking is switched off.
    actions.run();
    EXPECT_EQ(state.status(), 1);
    EXPECT_EQ(state.tapedata(), 0x80);  // the head byte is not taken again
    EXPECT_EQ(view.lamp(Lamp::pty), LampState::fault);
    actions.parity();
    EXPECT_EQ(state.status(), 2);
    EXPECT_EQ(view.lamp(Lamp::pty), LampState::off);
    // A reset keeps parity checking and the pty lamp as they are.
    actions.parity();
    actions.alloc();
    EXPECT_TRUE(state.paritycheck());
    EXPECT_EQ(view.lamp(Lamp::pty), LampState::on);
}

TEST_F(ReaderTest, BadCharactersAreReportedOnceLoaded)
{
    load_lines({"X-O--.---", "-O--O.---"});
    // A row with a bad character still takes its place on the tape, here as a negative number.
    EXPECT_EQ(state.datafile(), (std::vector<int>{-0x40, 0x48}));
    EXPECT_EQ(state.status(), 6);
    EXPECT_TRUE(state.loaded());
    actions.run();
    EXPECT_EQ(state.status(), 1);
    EXPECT_EQ(request("requestdata"), -1);
    // The stored -0x40 is sent without its sign.
    EXPECT_EQ(request("getdata"), 0x40);
}

TEST_F(ReaderTest, ShortLinesAreBadCharactersAndEmptyLinesAreSkipped)
{
    load_lines({"O-O", "", "-O--O.---", "O----.-"});
    // Four lines give three rows: the empty line takes no place, while the short ones do.
    EXPECT_EQ(state.datafile(), (std::vector<int>{0xA0, 0x48, -0x80}));
    EXPECT_EQ(state.status(), 6);
}

TEST_F(ReaderTest, EmptyTapeLoadsAndHasRunOutAtOnce)
{
    // Run is on before the load, so the checks below show that an empty tape switches it off
    // again.
    actions.run();
    load_lines({});
    EXPECT_TRUE(state.datafile().empty());
    EXPECT_EQ(state.status(), 3);
    EXPECT_FALSE(state.loaded());
    EXPECT_FALSE(state.running());
    EXPECT_EQ(view.lamp(Lamp::load), LampState::off);
    EXPECT_EQ(view.lamp(Lamp::run), LampState::off);
    EXPECT_EQ(view.name, "lines");
    EXPECT_EQ(request("getdata"), 0);
    EXPECT_EQ(state.bufferpointer(), -1);
    EXPECT_EQ(state.status(), 3);
}

TEST_F(ReaderTest, UnreadableFileLoadsNothing)
{
    // Nothing was written under this path, so the dialog is answered but the file cannot be read.
    next_file = (folder.path() / "gone.vx8").string();
    actions.load();
    EXPECT_FALSE(state.loaded());
    EXPECT_EQ(state.status(), 0);
    EXPECT_EQ(view.lamp(Lamp::load), LampState::off);
}

TEST_F(ReaderTest, EveryLoadStartsFromAnEmptyWindow)
{
    load(numbered_rows(60), "first.vx8");
    actions.run();
    // Takes the pointers and the name well away from their starting values: one row at loading and
    // 20 here, 6 pixels each, put name_offset at -126.
    for (int k = 0; k < 20; ++k)
        request("getdata");
    actions.load();  // unloads: the alloc lamp is out, so no reset
    EXPECT_FALSE(state.loaded());
    const std::vector<int> second{0x11, 0x22, 0x33};
    load(second, "second.vx8");
    EXPECT_FALSE(state.full());
    // A tape shorter than the window sets bufferpointer to its own number of rows, not to 50.
    EXPECT_EQ(state.bufferpointer(), 3);
    EXPECT_EQ(state.datapointer(), 3);
    EXPECT_EQ(state.readerbuffer()[0], second[0]);
    EXPECT_EQ(state.readerbuffer()[3], 0);
    EXPECT_EQ(state.status(), 1);  // still running
    EXPECT_EQ(view.name, "second");
    // The earlier -126 is not carried over, so loading has to clear the name before it shows the
    // new one.
    EXPECT_EQ(view.name_offset, -6);  // written at the top, then moved up one row
    std::string sent;
    for (int k = 0; k < 3; ++k) {
        request("requestdata");
        sent.push_back(static_cast<char>(request("getdata")));
    }
    EXPECT_EQ(sent, "\x11\x22\x33");
    EXPECT_EQ(state.status(), 3);
}

TEST_F(ReaderTest, AdvancingPastTheEndIsHarmless)
{
    load({0x81, 0x42});
    for (int k = 0; k < 5; ++k)
        request("getdata");
    // Two rows and five advances give 2 - 5 = -3: the pointer is not held at 0, while status stays
    // at 3.
    EXPECT_EQ(state.bufferpointer(), -3);
    EXPECT_EQ(state.status(), 3);
    EXPECT_EQ(state.tapedata(), 0);
    EXPECT_EQ(view.shown, ReaderWindowSlots{});
}

TEST_F(ReaderTest, ResetEmptiesEverything)
{
    load(numbered_rows(60));
    actions.run();
    // These requests fill what the reset must empty: status lights alloc, requestdata latches a
    // byte and burst fills burstbuffer.
    request("status");
    request("requestdata");
    request("getdata");
    commands.handle("burst");
    actions.alloc();
    EXPECT_TRUE(state.datafile().empty());
    EXPECT_EQ(state.readerbuffer(), ReaderWindowSlots{});
    EXPECT_EQ(state.bufferpointer(), 0);
    EXPECT_EQ(state.datapointer(), 0);
    EXPECT_FALSE(state.full());
    EXPECT_EQ(state.tapedata(), 0);
    EXPECT_EQ(state.tapedatabuffer(), 0);
    EXPECT_TRUE(state.burstbuffer().empty());
    EXPECT_EQ(state.status(), 0);
    EXPECT_FALSE(state.running());
    EXPECT_FALSE(state.loaded());
    for (Lamp lamp : {Lamp::load, Lamp::alloc, Lamp::run})
        EXPECT_EQ(view.lamp(lamp), LampState::off);
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(view.name_offset, 0);
}

TEST_F(ReaderTest, EachAdvanceRedrawsAndShowsAtOnce)
{
    load(numbered_rows(4));
    // Loading has already drawn the window and moved the name, so the burst is measured against
    // these values.
    const int redraws = view.redraws;
    const int updates = view.updates;
    const int offset = view.name_offset;
    commands.handle("burst");
    EXPECT_EQ(view.redraws - redraws, 4);
    EXPECT_EQ(view.updates - updates, 4);
    // Four advances of 6 pixels each, upwards.
    EXPECT_EQ(view.name_offset - offset, -24);
    EXPECT_EQ(view.focus_taken, 1);
}

TEST_F(ReaderTest, ATapeTooLongIsReportedAndLoadsNothing)
{
    load({0x12, 0x33});
    const std::string longer = (folder.path() / "longer.vx8").string();
    {
        std::ofstream out(longer, std::ios::binary);
        for (std::size_t i = 0; i <= max_tape_rows; ++i)
            out << "-O--O.---\n";
    }
    // Called on the state directly, because actions.load() would unload the tape loaded above
    // instead of reading this one.
    EXPECT_FALSE(state.load_file(longer));
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_NE(view.reports[0].find(std::to_string(max_tape_rows)), std::string::npos) << view.reports[0];
    // The tape already in the reader stays as it was.
    EXPECT_EQ(state.datafile(), (std::vector<int>{0x12, 0x33}));
    EXPECT_EQ(view.name, "tape");
}

TEST_F(ReaderTest, RepeatedBurstsKeepAtMostTheLongestTape)
{
    next_file = (folder.path() / "longest.vx8").string();
    {
        // Exactly the limit, which must still load; one row more is refused.
        std::ofstream out(*next_file, std::ios::binary);
        for (std::size_t i = 0; i < max_tape_rows; ++i)
            out << "-O--O.---\n";
    }
    actions.load();
    ASSERT_EQ(state.datafile().size(), max_tape_rows);
    EXPECT_EQ(commands.handle("burst").bytes.size(), max_tape_rows);
    actions.run();
    // The first burst ran the tape to its end, yet this one again answers with one full tape of
    // 0x48 bytes, neither nothing nor twice the length.
    const Reply second = commands.handle("burst");
    EXPECT_EQ(second.bytes.size(), max_tape_rows);
    EXPECT_EQ(second.bytes, std::string(max_tape_rows, '\x48'));
}

}  // namespace
}  // namespace tapeunit
