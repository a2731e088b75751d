// The function keys' rules as every front end shares them: the table F1 lists, step over,
// step out and the watch on the cell the ADDRESS row names.

#include "switches/functionKeys.h"

#include "core/coreRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(FunctionKeyTable, NamesEachKeyOnceAndOnlyTheSteppingKeysRepeat)
{
    std::set<std::string_view> names;
    for (const functionKeys::FunctionKey& k : functionKeys::table()) {
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
        EXPECT_FALSE(k.does.empty()) << k.name;
        EXPECT_EQ(k.repeats, k.name == "F7" || k.name == "F8") << k.name;
    }
    for (const char* name : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Shift+F11"})
        EXPECT_NE(functionKeys::find(name), nullptr) << name;
    for (const char* name : {"F11", "F12", "Shift+F10", ""})
        EXPECT_EQ(functionKeys::find(name), nullptr) << name;
}

TEST(FunctionKeyTable, TheListingHasALineForEveryKey)
{
    const std::string text = functionKeys::listing();
    for (const functionKeys::FunctionKey& k : functionKeys::table())
        EXPECT_NE(text.find(std::string(k.name) + "\t" + std::string(k.does)), std::string::npos) << k.name;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, static_cast<long>(functionKeys::table().size()));
}

// A call from 1 to 0x10 that returns through jmpi with REG-F at 0.
struct CallRig : CoreRig {
    CallRig()
    {
        machine.history().enable(true);
        place({0xB105, 0x8010, 0xB207, 0x0000}); // lda REG-1,5 ; jlk REG-0,10 ; lda REG-2,7 ; hlt
        place({0xB303, 0x580F}, 0x10);           // lda REG-3,3 ; jmpi REG-0
        zero();
    }
    void finish()
    {
        for (int i = 0; i < 1000 && fireTick(); ++i) {
        }
    }
};

TEST(FunctionKeys, StepOverRunsTheCallWhole)
{
    CallRig rig;
    rig.step();
    functionKeys::stepOver(rig.machine);
    rig.finish();
    EXPECT_EQ(rig.machine.pc(), 2);
    EXPECT_EQ(rig.machine.reg(3), 3);
    EXPECT_EQ(rig.machine.reg(2), 0);
}

TEST(FunctionKeys, StepOutLeavesTheCallOrSaysThereIsNone)
{
    CallRig rig;
    functionKeys::stepOut(rig.machine);
    EXPECT_EQ(rig.machine.message(), functionKeys::noCallToLeave);
    EXPECT_EQ(rig.machine.pc(), 0);

    rig.step();
    rig.step(); // into the call
    ASSERT_EQ(rig.machine.pc(), 0x10);
    functionKeys::stepOut(rig.machine);
    rig.finish();
    EXPECT_EQ(rig.machine.pc(), 2);
    EXPECT_EQ(rig.machine.reg(3), 3);
}

TEST(FunctionKeys, WatchCellTogglesTheCellTheAddressRowNames)
{
    CoreRig rig;
    rig.switches.address = 0x42;
    functionKeys::watchCell(rig.machine);
    EXPECT_TRUE(rig.machine.cell(0x42).watched);
    EXPECT_FALSE(rig.machine.cell(0x41).watched);
    functionKeys::watchCell(rig.machine);
    EXPECT_FALSE(rig.machine.cell(0x42).watched);
}

} // namespace
