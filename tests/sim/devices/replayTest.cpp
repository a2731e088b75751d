// Stepping forward again over steps undone: the devices' answers (a random number, a tape
// byte, a keypad word) come from the history instead of the devices, which are not asked again,
// and what the steps did outside the machine (a console line) is not done twice; once the
// operator changes something, the next step runs anew.

#include "coreRig.h"
#include "recordingViews.h"

#include "core/coreAccess.h"
#include "devices/keypad.h"
#include "devices/systemCall.h"
#include "devices/tapeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A reader whose every byte is a new one, so that asking it again would show.
struct CountingLink : ReaderLink {
    std::optional<std::string> ptr_request(const std::string& message) override
    {
        requests.push_back(message);
        if (message == "getdata")
            return std::string(1, static_cast<char>(++sent));
        return std::string("\x04", 1);
    }
    std::vector<std::string> requests;
    int sent = 0x40;
};

struct ReplayRig : CoreRig {
    ReplayRig()
    {
        machine.setSystem(&sys);
        machine.history().enable(true);
        // REG-1 := random ; REG-1 to the console ; REG-2 := a tape byte ; REG-3 := the keypad ; hlt
        place({0x4163, 0x4102, 0x4229, 0x4301, 0x0000});
        zero();
    }
    // Every step of the program, the keypad's word given when the read waits.
    void stepThrough()
    {
        for (int i = 0; i < 4; ++i) {
            step();
            if (machine.waitsForInput())
                machine.provideInput(0x1A2F);
        }
    }
    struct Seen {
        std::vector<Word> registers;
        std::array<std::string, OperConsole::lineCount> console;
        int pc;
        long long runs;
        bool operator==(const Seen&) const = default;
    };
    Seen seen() const
    {
        return {{machine.reg(1), machine.reg(2), machine.reg(3)}, consoleView.shown, machine.pc(), machine.runcount()};
    }

    CoreAccess access{machine};
    RecordingConsole consoleView;
    OperConsole console{consoleView};
    RecordingKeypad keypadView;
    Keypad keypad{keypadView, console};
    RecordingClockView clockView;
    ManualClock clockHost{0.0};
    SystemClock clock{clockView, clockHost.source()};
    RecordingSound sound;
    ManualNoteTimers noteTimers;
    ToneGenerator tones{ToneGenerator::Host::aplay, sound, noteTimers.timer()};
    CountingLink link;
    TapeReader reader{link, access};
    SystemCall sys{{access, console, keypad, clock, tones, reader, [](int, int) {}, [] {}}, 12345};
};

TEST(Replay, StepsForwardAgainWithTheDevicesAnswersOfTheFirstPass)
{
    ReplayRig rig;
    rig.stepThrough();
    const ReplayRig::Seen first = rig.seen();
    ASSERT_EQ(first.pc, 4);
    ASSERT_EQ(first.registers[2], 0x1A2F);
    const std::size_t asked = rig.link.requests.size();
    const int readsCued = rig.keypadView.waitingShown;

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(rig.machine.stepBack());
    EXPECT_EQ(rig.machine.pc(), 0);
    EXPECT_EQ(rig.machine.reg(1), 0);
    for (int i = 0; i < 4; ++i) {
        rig.step();
        EXPECT_FALSE(rig.machine.waitsForInput()) << i;
    }
    EXPECT_EQ(rig.seen(), first);
    EXPECT_EQ(rig.link.requests.size(), asked);
    EXPECT_EQ(rig.keypadView.waitingShown, readsCued);

    // And again: the same history, the same pass.
    for (int i = 0; i < 4; ++i)
        rig.machine.stepBack();
    for (int i = 0; i < 4; ++i)
        rig.step();
    EXPECT_EQ(rig.seen(), first);
}

TEST(Replay, EndsWhenTheOperatorChangesSomething)
{
    ReplayRig rig;
    rig.stepThrough();
    for (int i = 0; i < 3; ++i)
        rig.machine.stepBack(); // before the console write
    rig.armBreak(5, 0x7777);
    const int consoleUpdates = rig.consoleView.updates;
    rig.step(); // written again
    EXPECT_GT(rig.consoleView.updates, consoleUpdates);
    EXPECT_EQ(rig.machine.history().undone(), 0u);
    rig.step(); // the tape byte asked anew: the next one
    EXPECT_EQ(rig.machine.reg(2), 0x42);
    rig.step();
    EXPECT_TRUE(rig.machine.waitsForInput());
}

} // namespace
