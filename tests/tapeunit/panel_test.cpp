/*
 * Drives the whole unit through its window with simulated presses, then checks the lamps, the
 * drawn tape, the name and the state behind them. The fixture answers the file dialog from
 * next_file, where empty means cancel; dialogs counts how often it opened and ended how often the
 * program was told to end. The order of calls matters: status() lights the alloc lamp, and a later
 * press on load then resets the reader instead of unloading its tape.
 */
#include "unit_fixture.h"
#include "window_geometry.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QMessageBox>
#include <QWindow>

#include <fstream>

namespace tapeunit {
namespace {

class PanelTest : public testing::UnitFixture {
protected:
    // The order must match the numeric values of Lamp, since the press test fills its expected
    // list by static_cast<int>(button).
    std::vector<LampState> lamps()
    {
        return {lamp(Lamp::pty), lamp(Lamp::load), lamp(Lamp::alloc), lamp(Lamp::run)};
    }
    // The holes row i of the tape shows, as a byte.
    int shown_row(int i)
    {
        int value = 0;
        // Hole n has the weight 2^n: holes 3 and 6 alone give 0x08 + 0x40 = 0x48.
        for (int bit = 0; bit < 8; ++bit)
            value |= unit.window().tapereader().row(i).hole_shown(bit) << bit;
        return value;
    }
};

struct PressCase {
    int x;
    int y;
    // The button expected to react; empty when the press must hit none.
    std::optional<Lamp> button;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PressCase; a
// failure then prints the point instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << "press at (" << c.x << ", " << c.y << ")";
}

class PanelPressTest : public PanelTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PanelPressTest, PressRunsTheButtonUnderThePointerOnly)
{
    const PressCase& c = GetParam();
    // Load's dialog is cancelled, so that press leaves its lamp out and shows only in dialogs.
    next_file.reset();
    press_at(c.x, c.y);
    std::vector<LampState> expected(4, LampState::off);
    if (c.button && *c.button != Lamp::load)
        expected[static_cast<int>(*c.button)] = LampState::on;
    EXPECT_EQ(lamps(), expected);
    EXPECT_EQ(dialogs, c.button == Lamp::load ? 1 : 0);
    // An empty optional equals no lamp, so the presses that miss expect false here without a
    // branch of their own.
    EXPECT_EQ(unit.state().paritycheck(), c.button == Lamp::pty);
    EXPECT_EQ(unit.state().running(), c.button == Lamp::run);
}

// The alloc button's action is a reset, which leaves every lamp out; it is seen by its effect
// in the tests further down.
INSTANTIATE_TEST_SUITE_P(
    Presses, PanelPressTest,
    ::testing::Values(PressCase{42, 59, Lamp::pty}, PressCase{24, 43, Lamp::pty}, PressCase{60, 75, Lamp::pty},
                      PressCase{42, 109, Lamp::load}, PressCase{42, 209, Lamp::run},
                      PressCase{23, 59, std::nullopt},  // on the edges: strictly inside only
                      PressCase{61, 59, std::nullopt}, PressCase{42, 42, std::nullopt},
                      PressCase{42, 76, std::nullopt},
                      PressCase{42, 84, std::nullopt},  // between the buttons
                      PressCase{42, 180, std::nullopt}, PressCase{42, 250, std::nullopt},
                      PressCase{5, 5, std::nullopt}, PressCase{80, 280, std::nullopt}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique, so two
        // cases cannot share a point.
        return "at_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
    });

TEST_F(PanelTest, PressOnTheTapeBedDoesNothing)
{
    // On the panel, (42, 59) would switch parity checking on; here the same point belongs to
    // another view.
    QTest::mousePress(unit.window().Tapebed().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(42, 59));
    QTest::mousePress(unit.window().Papertape().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 59));
    EXPECT_EQ(lamps(), std::vector<LampState>(4, LampState::off));
    EXPECT_EQ(dialogs, 0);
}

// Two quick presses arrive from the window system as a press and a double click: the second one
// is a press of its own all the same.
TEST_F(PanelTest, QuickSecondPressIsAPressToo)
{
    QWindow* window = unit.window().windowHandle();
    ASSERT_NE(window, nullptr);
    // In window coordinates: the panel starts at y = 330 and run is hit at y = 209 on it, which
    // gives 539.
    const QPoint on_run(42, 330 + 209);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, on_run);
    EXPECT_FALSE(unit.state().running());
    EXPECT_EQ(lamp(Lamp::run), LampState::off);
    // If run had not been hit at all, status would still be the 0 of a fresh reader.
    EXPECT_EQ(unit.state().status(), 2);  // switched on, then off again
}

TEST_F(PanelTest, OtherPointerButtonsDoNothing)
{
    QTest::mousePress(unit.window().Panel().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(42, 209));
    EXPECT_FALSE(unit.state().running());
}

TEST_F(PanelTest, LoadAnsweredShowsTheTapeAndItsName)
{
    load_through_button(folder.write_bytes("my_tape-1.vx8", {0x80, 0x48, 0xFF}));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lamp(Lamp::load), LampState::on);
    EXPECT_TRUE(unit.state().loaded());
    EXPECT_EQ(unit.state().status(), 2);
    EXPECT_EQ(shown_row(0), 0x80);  // one hole at bit 7, odd parity, drawn as it is
    EXPECT_EQ(shown_row(1), 0x48);
    EXPECT_EQ(shown_row(2), 0xFF);
    // A row past the end of this three-row tape shows no holes.
    EXPECT_EQ(shown_row(3), 0);
    const tapename& name = unit.window().ident();
    // The suffix is dropped, and the underscore and the hyphen both appear as a bar.
    EXPECT_EQ(name.text(), "my|tape|1");
    // Written from the top, then moved up one row by the head update that ends loading.
    EXPECT_EQ(name.letter_position(0), QPointF(25, 24));
    // Letters stand 20 pixels apart: the start at 30, less one row of 6, puts the first at 24 and
    // the second at 44.
    EXPECT_EQ(name.letter_position(1), QPointF(25, 44));
}

TEST_F(PanelTest, LongNamesAreCutAtThirtyLetters)
{
    const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789";
    load_through_button(folder.write_bytes(name + ".ptr", {0x01}));
    // The 36 characters are cut after 30, which leaves the alphabet and 0123.
    EXPECT_EQ(unit.window().ident().text().toStdString(), name.substr(0, 30));
}

TEST_F(PanelTest, ATapeTooLongIsRefusedOnTheWindow)
{
    const std::string longer = (folder.path() / "longer.vx8").string();
    {
        // The inner block closes the stream, so all rows are on disk before loading reads them;
        // the <= writes one row more than the limit.
        std::ofstream out(longer, std::ios::binary);
        for (std::size_t i = 0; i <= max_tape_rows; ++i)
            out << "-O--O.---\n";
    }
    load_through_button(longer);
    EXPECT_EQ(lamp(Lamp::load), LampState::off);
    EXPECT_TRUE(unit.state().datafile().empty());
    EXPECT_EQ(unit.window().ident().text(), "");
    // The box must still be open once the press has returned, so it is looked up among the
    // window's children.
    const auto* box = unit.window().findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QString::number(max_tape_rows))) << box->text().toStdString();
}

TEST_F(PanelTest, LoadCancelledChangesNothing)
{
    next_file.reset();
    press(Lamp::load);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lamps(), std::vector<LampState>(4, LampState::off));
    EXPECT_FALSE(unit.state().loaded());
    EXPECT_EQ(unit.state().status(), 0);
}

TEST_F(PanelTest, LoadTwiceWithoutPollingUnloadsAndKeepsTheTapeInView)
{
    load_through_button(folder.write_bytes("t.vx8", {0x48, 0x05}));
    // No status request has come, so the alloc lamp is out and this press unloads: no second
    // dialog, while the data, the drawn rows and the name stay.
    press(Lamp::load);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lamp(Lamp::load), LampState::off);
    EXPECT_FALSE(unit.state().loaded());
    EXPECT_EQ(unit.state().datafile().size(), 2u);
    EXPECT_EQ(shown_row(0), 0x48);
    EXPECT_EQ(unit.window().ident().text(), "t");
}

TEST_F(PanelTest, LoadOnAnAllocatedReaderResetsItBeforeTheDialog)
{
    load_through_button(folder.write_bytes("first.vx8", {0x48, 0x05}));
    press(Lamp::run);
    // This poll lights alloc, which turns the next press on load from an unload into a reset
    // followed by the dialog.
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(lamp(Lamp::alloc), LampState::on);

    // These three start with values a reset reader does not give, so the checks below fail if the
    // callback never runs.
    std::vector<LampState> lamps_in_dialog;
    std::string name_in_dialog = "unset";
    int row_in_dialog = -1;
    // Captures the locals above by reference, so it must not be called once the test body has
    // returned.
    while_dialog_open = [&] {
        lamps_in_dialog = lamps();
        name_in_dialog = unit.window().ident().text().toStdString();
        row_in_dialog = shown_row(0);
    };
    next_file.reset();  // cancelled
    press(Lamp::load);
    EXPECT_EQ(lamps_in_dialog, std::vector<LampState>(4, LampState::off));
    EXPECT_EQ(name_in_dialog, "");
    EXPECT_EQ(row_in_dialog, 0);
    // The cancel leaves the reader reset.
    EXPECT_EQ(lamps(), std::vector<LampState>(4, LampState::off));
    EXPECT_TRUE(unit.state().datafile().empty());
    EXPECT_EQ(unit.state().status(), 0);
    EXPECT_FALSE(unit.state().running());

    // Allocated again, load always loads a new tape, never unloads.
    EXPECT_EQ(status(), 0);
    load_through_button(folder.write_bytes("second.vx8", {0x11}));
    EXPECT_EQ(lamp(Lamp::load), LampState::on);
    EXPECT_EQ(unit.window().ident().text(), "second");
    // Polling lights alloc again; without it the next press would unload this tape instead of
    // asking for the third.
    EXPECT_EQ(status(), 2);
    load_through_button(folder.write_bytes("third.vx8", {0x22}));
    EXPECT_EQ(lamp(Lamp::load), LampState::on);
    EXPECT_EQ(unit.window().ident().text(), "third");
    EXPECT_EQ(shown_row(0), 0x22);
}

TEST_F(PanelTest, AllocResetsButKeepsTheParityFault)
{
    press(Lamp::pty);
    // 0x80 has a single hole, an odd count, so the check fails as soon as loading brings the row
    // to the head.
    load_through_button(folder.write_bytes("odd.vx8", {0x80, 0x48}));
    EXPECT_EQ(lamp(Lamp::pty), LampState::fault);
    EXPECT_EQ(status(), 8);
    press(Lamp::alloc);
    EXPECT_EQ(lamps(), (std::vector<LampState>{LampState::fault, LampState::off, LampState::off, LampState::off}));
    EXPECT_TRUE(unit.state().datafile().empty());
    EXPECT_EQ(unit.window().ident().text(), "");
    // With the name cleared, the first letter's place is back at 30, its height before a load
    // moves it up.
    EXPECT_EQ(unit.window().ident().letter_position(0), QPointF(25, 30));
    EXPECT_EQ(shown_row(0), 0);
    EXPECT_TRUE(unit.state().paritycheck());
    // Parity checking outlived the reset, so this press switches it off, which also puts out the
    // fault.
    press(Lamp::pty);
    EXPECT_EQ(lamp(Lamp::pty), LampState::off);
    EXPECT_FALSE(unit.state().paritycheck());
    EXPECT_EQ(unit.state().status(), 2);
}

TEST_F(PanelTest, RunTogglesRunningWithItsLamp)
{
    press(Lamp::run);
    EXPECT_EQ(lamp(Lamp::run), LampState::on);
    EXPECT_EQ(unit.state().status(), 1);
    press(Lamp::run);
    EXPECT_EQ(lamp(Lamp::run), LampState::off);
    // Stopping gives 2, not the 0 of a fresh reader.
    EXPECT_EQ(unit.state().status(), 2);
}

TEST_F(PanelTest, ButtonShowsTheImageOfItsState)
{
    const QGraphicsPixmapItem& image = unit.window().panelkey(Lamp::run).keyimage();
    EXPECT_EQ(image.pos(), QPointF(21, 190));
    // Equal cache keys mean the same pixmap contents, so the last check shows that the off picture
    // is back. Without pictures the pixmap is null and its key is the same in both states, hence
    // the guard around the inequality.
    const qint64 off = image.pixmap().cacheKey();
    press(Lamp::run);
    if (!image.pixmap().isNull()) {  // the pictures come from images/ when they are there
        EXPECT_NE(image.pixmap().cacheKey(), off);
    }
    press(Lamp::run);
    EXPECT_EQ(image.pixmap().cacheKey(), off);
}

TEST_F(PanelTest, ClosingTheWindowEndsTheProgramASecondLater)
{
    unit.window().close();
    EXPECT_FALSE(unit.window().isVisible());
    EXPECT_EQ(ended, 0);
    // Taken after close() has returned, so the measured wait is slightly shorter than the delay; a
    // lower bound of 500 ms leaves room for that.
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_TRUE(pumpUntil([&] { return ended > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(500));
    EXPECT_EQ(ended, 1);
}

TEST(WindowGeometry, DependsOnSystemAndMachine)
{
    EXPECT_EQ(window_geometry("linux", "x86_64"), QRect(1286, 30, 90, 640));
    EXPECT_EQ(window_geometry("linux", "arm"), QRect(1256, 30, 90, 624));
    EXPECT_EQ(window_geometry("linux", "armv7l"), QRect(1256, 30, 90, 624));
    // On linux, aarch64 gets the rectangle of x86_64, while arm and armv7l get the smaller one.
    EXPECT_EQ(window_geometry("linux", "aarch64"), QRect(1286, 30, 90, 640));
    EXPECT_EQ(window_geometry("darwin", "arm64"), QRect(1256, 30, 90, 624));
    EXPECT_EQ(window_geometry("darwin", "x86_64"), QRect(1256, 30, 90, 624));
    EXPECT_EQ(window_geometry("winnt", "x86_64"), QRect(1256, 30, 90, 624));
}

TEST_F(PanelTest, WindowIsNarrowAndFixed)
{
    const QRect expected = window_geometry_here();
    EXPECT_EQ(unit.window().size(), expected.size());
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(unit.window().minimumSize(), unit.window().maximumSize());
    EXPECT_EQ(unit.window().windowTitle(), "");
    EXPECT_EQ(unit.window().Tapebed().geometry(), QRect(0, 0, 90, 330));
    EXPECT_EQ(unit.window().Papertape().geometry(), QRect(22, 20, 48, 300));
    EXPECT_EQ(unit.window().Panel().geometry(), QRect(0, 330, 90, 290));
}

TEST_F(PanelTest, BelowThePanelTheWindowIsThePanelsColour)
{
    const QImage picture = unit.window().grab().toImage();
    // The panel ends at 330 + 290 = 620, which leaves 20 rows to check in a window 640 high and 4
    // in one of 624.
    ASSERT_GE(picture.height(), 620);
    for (int y = 620; y < picture.height(); ++y)
        for (const int x : {0, 45, 89})
            EXPECT_EQ(picture.pixelColor(x, y), QColor(212, 212, 212)) << x << "," << y;
}

TEST_F(PanelTest, HolesAreDrawnRound)
{
    load_through_button(folder.write_bytes("full.vx8", {0xFF}));
    const QImage paper = unit.window().Papertape().grab().toImage();
    // The head row's first hole is a three-pixel oval at (4, 3): smoothed, its corner pixels
    // are blends of the hole and the paper, where a square would fill them outright.
    const QColor corner = paper.pixelColor(4, 3);
    // The centre of the oval, which covers pixels 4 to 6 across and 3 to 5 down, so it has the
    // full hole colour.
    const QColor middle = paper.pixelColor(5, 4);
    EXPECT_NE(corner, middle);
    // A corner left in the bare paper colour would also differ from the middle, so that case needs
    // its own check.
    EXPECT_NE(corner, QColor(240, 230, 140)) << "the hole is missing";
}

}  // namespace
}  // namespace tapeunit
