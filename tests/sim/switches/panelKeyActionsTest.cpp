// The front panel's own key actions as every front end binds them: the LOAD keys' stores from
// the DATA/BREAK row, the rows' clear, count and fill keys, and DEC/BIN handed to the read-out.

#include "switches/panelKeyActions.h"

#include "core/coreRig.h"
#include "switches/actionTable.h"
#include "switches/keyBar.h"
#include "switches/keyPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Members are built in the order they are declared, and that order matters: the machine takes the
// host, the panel takes the action table, and the key actions take both machine and panel.
struct Rig {
    Rig()
    {
        actions.bind("stub", [](const std::string&) {});
        keys.bind(actions);
        // Lets the machine read the rows through the same panel that the tests set.
        machine.setSwitches(&panel);
    }

    FakeHost host;
    Machine machine{host, std::filesystem::temp_directory_path()};
    ActionTable actions;
    KeyPanel panel{actions};
    // One entry per switch of the read-out: true for decimal, false for binary.
    std::vector<bool> readOuts;
    PanelKeyActions keys{machine, panel, [this](bool decimal) { readOuts.push_back(decimal); }};
};

struct ActionCase {
    const char* name;
    const char* action;
    const char* label;
    std::function<void(Rig&)> check;
};

class PanelKeyAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PanelKeyAction, DoesWhatItsKeySays)
{
    // The three rows hold different numbers, so a result shows which row an action read and where
    // it stored.
    Rig rig;
    rig.panel.datakeys->set_keys(0x1234);
    rig.panel.addresskeys->set_keys(0x42);
    rig.panel.controlkeys->set_keys(5);
    rig.actions.call(GetParam().action, GetParam().label);
    GetParam().check(rig);
}

// The four stores share one action and differ only by label. The program counter keeps the low
// byte of the data row: 0x1234 becomes 0x34.
const ActionCase actionCases[] = {
    {"loadMem", "store_data", "MEM", [](Rig& r) { EXPECT_EQ(r.machine.cell(0x42).word, 0x1234); }},
    {"loadReg", "store_data", "REG", [](Rig& r) { EXPECT_EQ(r.machine.reg(5), 0x1234); }},
    {"loadPc", "store_data", "PC", [](Rig& r) { EXPECT_EQ(r.machine.pc(), 0x34); }},
    {"loadIr", "store_data", "IR", [](Rig& r) { EXPECT_EQ(r.machine.ir(), 0x1234); }},
    {"unknownStoreDoesNothing", "store_data", "XX",
     [](Rig& r) {
         EXPECT_EQ(r.machine.cell(0x42).word, 0);
         EXPECT_EQ(r.machine.reg(5), 0);
     }},
    {"clearAddress", "clr_Addkeys", "CLR", [](Rig& r) { EXPECT_EQ(r.panel.addresskeys->get_keys(), 0); }},
    {"countAddress", "inc_Addkeys", "INC", [](Rig& r) { EXPECT_EQ(r.panel.addresskeys->get_keys(), 0x43); }},
    {"clearData", "clr_Datakeys", "CLR", [](Rig& r) { EXPECT_EQ(r.panel.datakeys->get_keys(), 0); }},
    {"fillData", "set_Datakeys", "FFFF", [](Rig& r) { EXPECT_EQ(r.panel.datakeys->get_keys(), 0xFFFF); }},
    {"decimal", "switch_dec", "DEC", [](Rig& r) { EXPECT_EQ(r.readOuts, std::vector<bool>{true}); }},
    {"binary", "switch_bin", "BIN", [](Rig& r) { EXPECT_EQ(r.readOuts, std::vector<bool>{false}); }},
};

// GoogleTest builds test names from these, so a case name may hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, PanelKeyAction, ::testing::ValuesIn(actionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelKeyActions, CountingStopsAtTheLastAddress)
{
    Rig rig;
    // 255 is all eight ADDRESS keys down; counting on must stay there and not wrap round to 0.
    rig.panel.addresskeys->set_keys(255);
    rig.actions.call("inc_Addkeys", "INC");
    EXPECT_EQ(rig.panel.addresskeys->get_keys(), 255);
}

} // namespace
