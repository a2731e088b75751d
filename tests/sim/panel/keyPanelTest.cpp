/*
 * Works the simulator's key panel as a user would and checks what comes of it. A press is sent at
 * a key's coordinates, moves the key, and the key runs an action bound by name; that action
 * changes the machine, whose registers, memory cells, lamps and message are then read back from
 * the view. Rows can also be set as numbers, to spare a test sixteen presses. The first tests fix
 * the layout and the pointer rules that the later ones, on loading and running programs, depend
 * on.
 */
#include "simulatorRig.h"

#include <QGraphicsPixmapItem>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so latched keys and stored words do not carry over.
// The rig is declared first because the references below it are taken from it.
class KeyPanelTest : public ::testing::Test {
protected:
    SimulatorRig rig;
    MachineView& m = rig.view();
    Machine& core = rig.machine();
    KeyPanel& panel = rig.panel();

    // Counts the calls of one action name, with the labels it was given.
    void spy(const std::string& name)
    {
        // Emptied here so that a test can spy on a second action without the first one's labels in
        // the list.
        calls.clear();
        rig.sim->actions.bind(name, [this](const std::string& label) { calls.push_back(label); });
    }
    std::vector<std::string> calls;
};

// ---- set-up ---------------------------------------------------------------------------

struct KeyCase {
    // A function rather than a pointer to the row, because the table is built before any panel
    // exists; each test looks the row up in its own panel.
    keyBar* (*row)(KeyPanel&);
    int index;
    QPoint at;
    int colour, ways, pulse;
    const char *labelUp, *doUp, *labelDown, *doDown;
};

// Takes the member as a template argument, so each row gets a plain function with the signature
// KeyCase::row needs. The panel keeps ownership of the row.
template <std::unique_ptr<keyBar> KeyPanel::*Row>
keyBar* rowOf(KeyPanel& p)
{
    return (p.*Row).get();
}

// Samples from each row, enough to pin its start and spacing. The data keys stand 23 px apart from
// x = 90, so key 4 is at 90 + 4 * 23 = 182 and key 15 at 435; the master keys stand 30 px apart.
const KeyCase keyCases[] = {
    {rowOf<&KeyPanel::datakeys>, 0, {90, 40}, 0, 1, 0, "", "stub", "0", "stub"},
    {rowOf<&KeyPanel::datakeys>, 4, {182, 40}, 2, 1, 0, "", "stub", "4", "stub"},
    {rowOf<&KeyPanel::datakeys>, 11, {343, 40}, 0, 1, 0, "", "stub", "11", "stub"},
    {rowOf<&KeyPanel::datakeys>, 15, {435, 40}, 2, 1, 0, "", "stub", "15", "stub"},
    {rowOf<&KeyPanel::datacontrolkeys>, 0, {470, 40}, 3, 2, 3, "CLR", "clr_Datakeys", "FFFF", "set_Datakeys"},
    {rowOf<&KeyPanel::addresskeys>, 3, {254, 110}, 0, 1, 0, "", "stub", "3", "stub"},
    {rowOf<&KeyPanel::addresskeys>, 7, {346, 110}, 2, 1, 0, "", "stub", "7", "stub"},
    {rowOf<&KeyPanel::addresscontrolkeys>, 0, {380, 110}, 3, 2, 3, "CLR", "clr_Addkeys", "INC", "inc_Addkeys"},
    {rowOf<&KeyPanel::dechexkey>, 0, {145, 180}, 2, 2, 3, "BIN", "switch_bin", "DEC", "switch_dec"},
    {rowOf<&KeyPanel::controlkeys>, 3, {254, 180}, 3, 1, 0, "", "stub", "3", "stub"},
    {rowOf<&KeyPanel::loadkey>, 0, {295, 180}, 4, 2, 3, "REG", "store_data", "MEM", "store_data"},
    {rowOf<&KeyPanel::loadkey>, 1, {325, 180}, 4, 2, 3, "PC", "store_data", "IR", "store_data"},
    {rowOf<&KeyPanel::masterkeys>, 0, {380, 180}, 3, 2, 0, "BRK", "set_break", "SLOW", "stub"},
    {rowOf<&KeyPanel::masterkeys>, 1, {410, 180}, 3, 2, 3, "ZERO", "clr_registers", "CLR MEM", "clr_memory"},
    {rowOf<&KeyPanel::masterkeys>, 2, {440, 180}, 0, 2, 3, "PTR", "ptr_load", "LOAD PRG", "load_program"},
    {rowOf<&KeyPanel::masterkeys>, 3, {470, 180}, 1, 2, 2, "STEP", "stub", "RUN", "stub"},
};

TEST_F(KeyPanelTest, EveryKeyIsSetUpForItsFunction)
{
    ASSERT_EQ(panel.keygroups.size(), 8u);
    const std::vector<keyBar*> order{panel.datakeys.get(),   panel.datacontrolkeys.get(), panel.addresskeys.get(),
                                     panel.addresscontrolkeys.get(), panel.dechexkey.get(), panel.controlkeys.get(),
                                     panel.loadkey.get(),    panel.masterkeys.get()};
    // Compares the pointers themselves, so both the order of the rows and their identity with the
    // named members are fixed.
    EXPECT_EQ(panel.keygroups, order);
    for (const KeyCase& c : keyCases) {
        const key& k = *c.row(panel)->bank[c.index];
        SCOPED_TRACE(c.labelDown);
        EXPECT_EQ(QPoint(k.x, k.y), c.at);
        EXPECT_EQ(k.color, c.colour);
        EXPECT_EQ(k.ways, c.ways);
        EXPECT_EQ(k.pulse, c.pulse);
        EXPECT_EQ(k.labelUp, c.labelUp);
        EXPECT_EQ(k.doUp, c.doUp);
        EXPECT_EQ(k.labelDown, c.labelDown);
        EXPECT_EQ(k.doDown, c.doDown);
    }
}

// ---- pointer mechanics on the real panel ----------------------------------------------

struct PulseCase {
    // Acts as two flags: 1 makes the down position momentary, 2 the up position. With pulse 2 a
    // press down latches and fires at once, while a press up fires on release and returns to the
    // middle; 3 makes both momentary and 0 neither.
    int pulse;
    bool upZone;
    int calledOnPress, stateAfterPress, calledOnRelease, stateAfterRelease;
};

const PulseCase pulseCases[] = {
    {0, false, 1, key::down, 0, key::down}, {0, true, 1, key::up, 0, key::up},
    {1, false, 0, key::down, 1, key::middle}, {1, true, 1, key::up, 0, key::up},
    {2, false, 1, key::down, 0, key::down}, {2, true, 0, key::up, 1, key::middle},
    {3, false, 0, key::down, 1, key::middle}, {3, true, 0, key::up, 1, key::middle},
};

TEST_F(KeyPanelTest, ThePulseDecidesWhatLatchesAndWhenTheActionFires)
{
    key& dechex = *panel.dechexkey->bank[0];
    for (const PulseCase& c : pulseCases) {
        SCOPED_TRACE(testing::Message() << "pulse " << c.pulse << (c.upZone ? " up" : " down"));
        // A latching case leaves the key out, and a press on a key that is out brings it back
        // instead of moving it, so each case starts from the middle.
        dechex.switch_off();
        dechex.pulse = c.pulse;
        std::vector<std::string> seen;
        // Bound again for each case because the actions write to this round's own list.
        for (const char* name : {"switch_dec", "switch_bin"})
            rig.sim->actions.bind(name, [&seen](const std::string& label) { seen.push_back(label); });
        const QPoint at = c.upZone ? SimulatorRig::upZone(dechex) : SimulatorRig::downZone(dechex);
        const std::string label = c.upZone ? "BIN" : "DEC";

        rig.pressPanel(at);
        EXPECT_EQ(static_cast<int>(seen.size()), c.calledOnPress);
        EXPECT_EQ(dechex.state, c.stateAfterPress);
        rig.releasePanel(at);
        // The list keeps growing through the case, so the total after the release is the sum of
        // both counts; a latching position must add nothing here.
        EXPECT_EQ(static_cast<int>(seen.size()), c.calledOnPress + c.calledOnRelease);
        EXPECT_EQ(dechex.state, c.stateAfterRelease);
        for (const std::string& l : seen)
            EXPECT_EQ(l, label);
    }
}

struct ZoneCase {
    // Offsets from the key's corner. The rows below bracket each edge: x is live from 1 to 19, the
    // up zone from y = 1 to 25 and the down zone from 26 to 49. A one-way key ignores its up zone,
    // hence the cases where oneWay stays in the middle and twoWay goes up.
    int dx, dy;
    int oneWay, twoWay; // state after one press
};

// Edges of the zones, relative to the key image's top-left corner.
const ZoneCase zoneCases[] = {
    {0, 37, key::middle, key::middle},  {1, 37, key::down, key::down},    {19, 37, key::down, key::down},
    {20, 37, key::middle, key::middle}, {10, 0, key::middle, key::middle}, {10, 1, key::middle, key::up},
    {10, 25, key::middle, key::up},     {10, 26, key::down, key::down},    {10, 49, key::down, key::down},
    {10, 50, key::middle, key::middle},
};

TEST_F(KeyPanelTest, PressesReachAKeyOnlyInsideItsZones)
{
    key& oneWay = *panel.datakeys->bank[5];
    key& twoWay = *panel.masterkeys->bank[1]; // ZERO/CLR MEM, pulse 3
    // Do-nothing actions keep the machine out of this test, which looks at key states alone.
    rig.sim->actions.bind("clr_registers", [](const std::string&) {});
    rig.sim->actions.bind("clr_memory", [](const std::string&) {});
    for (const ZoneCase& c : zoneCases) {
        SCOPED_TRACE(testing::Message() << "at +" << c.dx << ",+" << c.dy);
        for (key* k : {&oneWay, &twoWay}) {
            // Needed because the release below misses the keys: a momentary key then stays out,
            // and the next press would return it to the middle wherever in its zones it fell.
            k->switch_off();
            rig.press(rig.sim->keyView, k->x + c.dx, k->y + c.dy);
            EXPECT_EQ(k->state, k == &oneWay ? c.oneWay : c.twoWay);
            rig.release(rig.sim->keyView, -5, -5); // away from every key
        }
    }
}

TEST_F(KeyPanelTest, OnlyTheFirstButtonWorksTheKeys)
{
    key& data = *panel.datakeys->bank[0];
    rig.press(rig.sim->keyView, data.x + 10, data.y + 37, Qt::RightButton);
    rig.press(rig.sim->keyView, data.x + 10, data.y + 37, Qt::MiddleButton);
    EXPECT_EQ(data.state, key::middle);
    // The same point with the left button does move the key, which shows that the two presses
    // above were refused for their button and not for their place.
    rig.press(rig.sim->keyView, data.x + 10, data.y + 37);
    EXPECT_EQ(data.state, key::down);
}

// A quick second click reaches the widget as a double-click event in place of its press (as
// the window system delivers it); it is a press all the same.
TEST_F(KeyPanelTest, TheSecondPressOfADoubleClickMovesTheKeyAgain)
{
    key& clrInc = *panel.addresscontrolkeys->bank[0];
    const QPoint at = SimulatorRig::downZone(clrInc);
    rig.pressPanel(at);
    rig.releasePanel(at);
    // Sent in place of a press, with no separate press event before it. INC is momentary and fires
    // on release, so two press and release pairs count the address row from 0 to 2.
    SimulatorRig::send(rig.sim->keyView, QEvent::MouseButtonDblClick, at.x(), at.y(), Qt::LeftButton);
    EXPECT_EQ(clrInc.state, key::down);
    rig.releasePanel(at);
    EXPECT_EQ(clrInc.state, key::middle);
    EXPECT_EQ(panel.addresskeys->get_keys(), 2) << "INC twice";

    // A data key latches, so here the second press has the opposite effect: the first puts it down
    // and the second brings it back.
    key& data = *panel.datakeys->bank[0];
    rig.pressPanel(SimulatorRig::downZone(data));
    rig.releasePanel(SimulatorRig::downZone(data));
    SimulatorRig::send(rig.sim->keyView, QEvent::MouseButtonDblClick, data.x + 10, data.y + 37, Qt::LeftButton);
    rig.releasePanel(SimulatorRig::downZone(data));
    EXPECT_EQ(data.state, key::middle) << "down and back";
}

TEST_F(KeyPanelTest, AMomentaryKeyReleasedElsewhereWaitsForItsNextPress)
{
    key& clrMem = *panel.masterkeys->bank[1];
    spy("clr_memory");
    rig.pressPanel(SimulatorRig::downZone(clrMem));
    // A release that misses the key neither returns it nor runs its action; both stay pending.
    rig.release(rig.sim->keyView, 5, 5);
    EXPECT_EQ(clrMem.state, key::down);
    EXPECT_TRUE(calls.empty());
    rig.pressPanel(SimulatorRig::upZone(clrMem)); // any active zone brings it back
    EXPECT_EQ(clrMem.state, key::middle);
    // The action belongs to the position being left, not to the zone pressed: CLR MEM runs
    // although the press fell in the up zone, and it runs on that press, before any release.
    EXPECT_EQ(calls, std::vector<std::string>{"CLR MEM"});

    // Pressed down, dragged to the up zone and released there: back, the down action once.
    calls.clear();
    rig.pressPanel(SimulatorRig::downZone(clrMem));
    rig.releasePanel(SimulatorRig::upZone(clrMem));
    EXPECT_EQ(clrMem.state, key::middle);
    EXPECT_EQ(calls, std::vector<std::string>{"CLR MEM"});
}

TEST_F(KeyPanelTest, RunStartsOnPressAndStepFiresOnRelease)
{
    key& runStep = panel.runStepKey();
    // The same add in three cells, REG-2 <- REG-0 + REG-1. STEP uses up the first, which leaves
    // two for RUN before it halts.
    for (int address : {0, 1, 2})
        core.storeWord(address, 0x1201);
    core.setRegister(0, 3);
    core.setRegister(1, 4);
    core.movePc(0);

    rig.pressPanel(SimulatorRig::upZone(runStep));
    EXPECT_EQ(runStep.state, key::up);
    EXPECT_EQ(core.runcount(), 0) << "STEP waits for the release";
    rig.releasePanel(SimulatorRig::upZone(runStep));
    EXPECT_EQ(runStep.state, key::middle);
    EXPECT_EQ(core.runcount(), 1);
    EXPECT_EQ(m.pc->get_bits(), 1);

    rig.pressPanel(SimulatorRig::downZone(runStep));
    EXPECT_EQ(runStep.state, key::down);
    EXPECT_TRUE(core.running()) << "RUN starts at once";
    rig.releasePanel(SimulatorRig::downZone(runStep));
    EXPECT_EQ(runStep.state, key::down) << "RUN latches";
    // The ticks are given by hand, so the test does not wait on a timer.
    while (core.running())
        core.tick();
    rig.sim->cancelTick();
    EXPECT_EQ(m.message.text(), "Halt");
    // RUN latched, yet the end of the run puts the key back in the middle without a press.
    EXPECT_EQ(runStep.state, key::middle);
    // 3 + 4, the same after each of the adds because none of them writes to its own operands.
    EXPECT_EQ(m.reg(2).get_bits(), 7);
}

// ---- the panel's own key actions -------------------------------------------------------

TEST_F(KeyPanelTest, FfffAndClrFillAndEmptyTheDataRow)
{
    key& clrFfff = *panel.datacontrolkeys->bank[0];
    // FFFF puts all sixteen data keys down at once; the control key itself is momentary and must
    // be back in the middle afterwards.
    rig.flickDown(clrFfff);
    EXPECT_EQ(panel.datakeys->get_keys(), 0xFFFF);
    EXPECT_EQ(clrFfff.state, key::middle);
    rig.flickUp(clrFfff);
    EXPECT_EQ(panel.datakeys->get_keys(), 0);
}

TEST_F(KeyPanelTest, IncCountsTheAddressRowUpToFfAndClrEmptiesIt)
{
    key& clrInc = *panel.addresscontrolkeys->bank[0];
    // 0x7F to 0x80 turns seven keys off and one on, a carry through the row. The last pair shows
    // that the row stops at 255 and does not wrap to 0.
    const struct {
        int from, to;
    } steps[] = {{0, 1}, {0x7F, 0x80}, {254, 255}, {255, 255}};
    for (const auto& s : steps) {
        panel.addresskeys->set_keys(s.from);
        rig.flickDown(clrInc);
        EXPECT_EQ(panel.addresskeys->get_keys(), s.to) << s.from;
    }
    rig.flickUp(clrInc);
    EXPECT_EQ(panel.addresskeys->get_keys(), 0);
}

// The break lamp rows lie on the keys' tops, in front of them.
TEST_F(KeyPanelTest, BreakLampsStandInFrontOfTheirKeys)
{
    const KeyPanelCanvas& canvas = *rig.sim->keyCanvas;
    // Items are painted in list order, so a higher index means further in front.
    EXPECT_GT(m.databreaklamps->lampItem(0), canvas.of(*panel.datakeys->bank[0]).image);
    EXPECT_GT(m.regbreaklamps->lampItem(0), canvas.of(*panel.controlkeys->bank[0]).image);
    // The last item painted over the lamp's centre is the lamp.
    const CanvasItem& lamp = canvas.list[m.databreaklamps->lampItem(0)];
    // A half-pixel box at the lamp's centre, small enough that items merely near the lamp are not
    // counted.
    const CanvasBox centre{lamp.x + lamp.w / 2, lamp.y + lamp.h / 2, 0.5, 0.5};
    std::optional<DisplayList::Index> top;
    // Goes from back to front and keeps overwriting, so the hit left at the end is the frontmost
    // one. Hidden items are passed over.
    for (DisplayList::Index i = 0; i < canvas.list.items().size(); ++i)
        if (canvas.list[i].visible && canvas.list.reach(i).intersects(centre))
            top = i;
    EXPECT_EQ(top, m.databreaklamps->lampItem(0));
}

TEST_F(KeyPanelTest, LoadMemStoresTheDataRowAndDescribesIt)
{
    panel.addresskeys->set_keys(0x2A);
    panel.datakeys->set_keys(0x1201);
    rig.flickDown(*panel.loadkey->bank[0]);
    EXPECT_EQ(m.memory[0x2A]->data, "1201");
    EXPECT_TRUE(m.memory[0x2A]->textShown());
    // The message line must show the same description the machine gives for this word.
    EXPECT_EQ(m.message.text(), core.show_hint(0x1201));

    // A zero word is stored and shown, and describing it puts RUN/STEP in the middle, so a
    // running program (here a jump to itself) stops at its next tick.
    core.storeWord(0, 0x5000);
    core.movePc(0);
    panel.datakeys->set_keys(0);
    panel.runStepKey().switch_down();
    // Without this the check at the end could pass on a machine that had never started.
    ASSERT_TRUE(core.running());
    rig.flickDown(*panel.loadkey->bank[0]);
    EXPECT_EQ(m.memory[0x2A]->data, "0000");
    EXPECT_TRUE(m.memory[0x2A]->textShown());
    EXPECT_EQ(panel.runStepKey().state, key::middle);
    // Only the key has moved so far; the machine finds out at a tick, which is given by hand here.
    rig.sim->cancelTick();
    core.tick();
    EXPECT_FALSE(core.running());
    EXPECT_EQ(m.message.text(), "Halt");
}

TEST_F(KeyPanelTest, LoadRegLoadsTheSelectedRegisterAndOnlyLightsABreak)
{
    // Sets the control row to 15, which selects REG-F both for the break and for the load that
    // follows.
    panel.controlkeys->set_keys(0xF);
    panel.datakeys->set_keys(0xBEEF);
    core.set_break(); // REG-F at BEEF, from the rows set above
    rig.flickUp(*panel.loadkey->bank[0]);
    EXPECT_EQ(m.reg(15).get_bits(), 0xBEEF);
    // The loaded value meets the break condition, so the lamp lights.
    EXPECT_TRUE(m.reg(15).breakLampShown());
    // A load must reach the selected register alone.
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(m.reg(n).get_bits(), 0);
}

// What STEP runs is what the cell under the program counter shows, even after the cell changed.
TEST_F(KeyPanelTest, LoadMemOnTheCellUnderThePcIsWhatStepRuns)
{
    core.storeWord(0x10, 0xB105); // lda REG-1, 5
    panel.datakeys->set_keys(0x10);
    rig.flickUp(*panel.loadkey->bank[1]); // LOAD PC
    panel.addresskeys->set_keys(0x10);
    panel.datakeys->set_keys(0xB207);
    rig.flickDown(*panel.loadkey->bank[0]); // LOAD MEM: lda REG-2, 7
    // The load also refreshes the instruction register, because address 0x10 is where the program
    // counter stands. With the old word left there, STEP would put 5 in REG-1 instead of 7 in
    // REG-2.
    EXPECT_EQ(m.ir->get_bits(), 0xB207);
    core.stub("STEP");
    EXPECT_EQ(m.reg(2).get_bits(), 7);
    EXPECT_EQ(m.reg(1).get_bits(), 0);

    // Elsewhere the instruction register keeps its word.
    panel.addresskeys->set_keys(0x30);
    panel.datakeys->set_keys(0xB309);
    rig.flickDown(*panel.loadkey->bank[0]);
    // STEP has moved the program counter on to 0x11, so a store at 0x30 must leave that cell's
    // word in place.
    EXPECT_EQ(m.ir->get_bits(), core.cell(0x11).word);
}

TEST_F(KeyPanelTest, LoadPcTakesTheLowByteAndFetchesFromThere)
{
    core.storeWord(0x34, 0x1201);
    // The high byte is dropped: 0x1234 gives address 0x34.
    panel.datakeys->set_keys(0x1234);
    rig.flickUp(*panel.loadkey->bank[1]);
    EXPECT_EQ(m.pc->get_bits(), 0x34);
    EXPECT_EQ(m.ir->get_bits(), 0x1201);
    EXPECT_EQ(core.memoryLocation(), 0x34);
    EXPECT_EQ(core.currentpc(), 0x34) << "the program counter moves in one piece";
    EXPECT_TRUE(m.memory[0x34]->underlineShown());
    EXPECT_FALSE(m.memory[0]->underlineShown());
    EXPECT_EQ(m.message.text(), core.show_hint(0x1201));

    // A second load shows that the underline moves: the cell left behind loses it and the new one
    // gains it.
    panel.datakeys->set_keys(0x0010);
    rig.flickUp(*panel.loadkey->bank[1]);
    EXPECT_FALSE(m.memory[0x34]->underlineShown());
    EXPECT_TRUE(m.memory[0x10]->underlineShown());
}

TEST_F(KeyPanelTest, LoadIrExecutesAtOnceAndAgainOnStep)
{
    key& pcIr = *panel.loadkey->bank[1];
    // Zero is a special case here: it goes into the register but gives no message, unlike a zero
    // word met by a stepped or running program, which shows Halt.
    panel.datakeys->set_keys(0);
    rig.flickDown(pcIr);
    EXPECT_EQ(m.ir->get_bits(), 0);
    EXPECT_EQ(m.message.text(), "") << "a zero word does nothing";

    // The operand is 5 throughout. The first word gives 5 + 5 = 10; then REG-0 is set to 1, and
    // the second word adds 5 on each execution, giving 6 and then 11.
    core.setRegister(1, 5);
    panel.datakeys->set_keys(0x1011); // REG-0 <- REG-1 + REG-1
    rig.flickDown(pcIr);
    EXPECT_EQ(m.ir->get_bits(), 0x1011);
    EXPECT_EQ(m.reg(0).get_bits(), 10);
    EXPECT_EQ(m.pc->get_bits(), 0) << "no advance";
    core.setRegister(0, 1);
    panel.datakeys->set_keys(0x1001); // REG-0 <- REG-0 + REG-1
    rig.flickDown(pcIr);
    EXPECT_EQ(m.reg(0).get_bits(), 6);
    rig.flickUp(panel.runStepKey()); // STEP executes the same word again
    EXPECT_EQ(m.reg(0).get_bits(), 11);

    // Also begins with a zero digit but is not the zero word, so it is refused as an instruction
    // and not ignored.
    panel.datakeys->set_keys(0x0001);
    rig.flickDown(pcIr);
    EXPECT_EQ(m.message.text(), "Illegal Instruction");
}

TEST_F(KeyPanelTest, DecAndBinSwitchEveryRegisterReadOutButNotTheBreakRows)
{
    key& decBin = *panel.dechexkey->bank[0];
    rig.flickDown(decBin);
    for (const RegisterBar* bar : m.lampBars)
        EXPECT_TRUE(bar->readoutShown());
    // The break rows keep their lamps: they have no read-out to show instead.
    for (const LampRow* row : {m.databreaklamps.get(), m.regbreaklamps.get()})
        for (int i = 0; i < row->bits; ++i) {
            // Both conditions matter: the lamp has to be visible and still be a picture, not
            // swapped for text.
            const CanvasItem& lamp = rig.sim->keyCanvas->list[row->lampItem(i)];
            EXPECT_TRUE(lamp.visible && lamp.kind == CanvasItem::Kind::Picture) << i;
        }
    rig.flickUp(decBin);
    for (const RegisterBar* bar : m.lampBars)
        EXPECT_FALSE(bar->readoutShown());
    // Guards the loops above, which would pass on an empty list.
    EXPECT_EQ(m.lampBars.size(), 18u);
}

TEST_F(KeyPanelTest, AProgramToggledInStepsCorrectly)
{
    // 0: REG-1 <- REG-0 + REG-0 ... toggled in with LOAD MEM, then LOAD PC 0 and STEPs.
    const int words[] = {0x1100, 0x1211, 0x0000};
    key& regMem = *panel.loadkey->bank[0];
    key& clrInc = *panel.addresscontrolkeys->bank[0];
    // The address row starts at 0 and INC moves it on after each store, so the three words land in
    // cells 0, 1 and 2.
    rig.flickUp(clrInc);
    for (int word : words) {
        panel.datakeys->set_keys(word);
        rig.flickDown(regMem);
        rig.flickDown(clrInc);
    }
    // The data row now supplies a register value, with control row 0 selecting REG-0. The program
    // then doubles it twice: 3 + 3 = 6 in REG-1, and 6 + 6 = 12 in REG-2.
    panel.datakeys->set_keys(3);
    panel.controlkeys->set_keys(0);
    rig.flickUp(regMem); // LOAD REG-0 with 3
    panel.datakeys->set_keys(0);
    rig.flickUp(*panel.loadkey->bank[1]); // LOAD PC 0
    EXPECT_EQ(m.ir->get_bits(), 0x1100);

    key& runStep = panel.runStepKey();
    rig.flickUp(runStep);
    EXPECT_EQ(m.reg(1).get_bits(), 6);
    EXPECT_EQ(m.pc->get_bits(), 1);
    rig.flickUp(runStep);
    EXPECT_EQ(m.reg(2).get_bits(), 12);
    EXPECT_EQ(m.pc->get_bits(), 2);
    // Halt shows already after the second step: the program counter has reached the zero word in
    // cell 2, and no third step is needed.
    EXPECT_EQ(m.message.text(), "Halt");
    EXPECT_TRUE(m.memory[2]->underlineShown());
}

} // namespace
