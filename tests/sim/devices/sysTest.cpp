/*
 * Runs the system call word by word against recording devices, each table word twice on one rig:
 * first as a description, which may add a line to the prompts and must change nothing else, then
 * for real. A case supplies the word, the state to start from, the expected line, the expected
 * result and a closing check on registers, cells and devices. The rig splits the word into digits
 * and plays the operator when a call asks for input. Random draws are tested by repetition, and
 * the number conversions are also called directly, without a machine.
 */
#include "fakeMachine.h"
#include "recordingViews.h"

#include "devices/keypad.h"
#include "devices/systemCall.h"
#include "devices/tapeReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>
#include <tuple>

namespace {

// Every device the system call reaches, with recording views, a hand-moved clock, a sound
// output that only remembers, and a scripted tape reader.
struct SysRig {
    SysRig()
    {
        // The clock was started at host time 0 and has been running.
        clock.timer_running = true;
        // Gives the prompts a line to start from, so a word without a description can be seen to
        // leave it in place.
        machine.prompts.push_back("previous");
    }

    int word(int d, int s, int t) const { return 0x4000 | d << 8 | s << 4 | t; }
    // The call as the machine makes it: one that needs input waits while the operator acts,
    // and is finished with the word the keypad hands on.
    std::optional<bool> call(int word, bool hint)
    {
        // The digits after the leading 4 are d, s and t. For 0x4301 they are 3, 0 and 1. The last
        // digit picks the group of functions, and the group decides whether d and s name
        // registers, a function or the two halves of a literal.
        const int d = (word >> 8) & 0xF, s = (word >> 4) & 0xF, t = word & 0xF;
        const SystemPort::Outcome outcome = sys.sys(d, s, t, hint);
        // A call that needs no input has already finished here, and the optional it carries is its
        // result. Only the waiting kind goes on to `complete`.
        if (!std::holds_alternative<SystemPort::NeedsInput>(outcome))
            return std::get<std::optional<bool>>(outcome);
        ++waits;
        std::optional<Word> typed;
        // The typed word arrives through this callback while the operator acts. It refers to the
        // local `typed`, so it is taken down before the function returns; otherwise a later key
        // press would write to a variable that no longer exists.
        keypad.wordTyped = [&typed](int w) { typed = static_cast<Word>(w); };
        // With no operator set, `typed` stays empty and the call is completed without a word.
        if (whileWaiting)
            whileWaiting();
        keypad.wordTyped = nullptr;
        return sys.complete(d, s, t, typed);
    }

    // Everything a description must leave alone.
    auto state() const
    {
        // `make_tuple` copies the registers and cells, so the result is a snapshot that later
        // calls cannot alter. Logs are compared by length alone. `waits` is part of it so that a
        // description that stopped for input would be noticed.
        return std::make_tuple(machine.regs, machine.cells, consoleView.shown, console.operline(), clock.taviktime,
                               clock.timer_running, clock.timers[0].expiry, clock.timers[1].expired, tones.gate,
                               tones.tempo, tones.check_note_finished(), sound.played.size(), moves.size(),
                               operClears, waits, link.requests.size());
    }

    // Members are built in the order they are declared, and the devices are handed the views,
    // clock source and machine above them. Keep each one below whatever its initialiser uses, with
    // `sys` last because it takes nearly all of them.
    FakeMachine machine;
    RecordingConsole consoleView;
    OperConsole console{consoleView};
    RecordingKeypad keypadView;
    Keypad keypad{keypadView, console};
    std::function<void()> whileWaiting; // the operator, while a call waits for input
    int waits = 0;
    RecordingClockView clockView;
    // Time stands still until a case assigns `now`, and the cases then call `inc_time` to bring
    // the system clock up to it.
    ManualClock host{0.0};
    SystemClock clock{clockView, host.source()};
    RecordingSound sound;
    // A note ends only when its timer is fired by hand. No case here fires one, so a tone that was
    // started is still playing when the check runs.
    ManualNoteTimers noteTimers;
    ToneGenerator tones{ToneGenerator::Host::aplay, sound, noteTimers.timer()};
    // The replies are raw bytes, not digits: the status case expects the number 4 in its register,
    // and the data cases expect 0x69.
    ScriptedLink link{{{"status", "\x04"}, {"requestdata", "requestdata"}, {"getdata", "\x69"}}};
    TapeReader reader{link, machine};
    std::vector<std::pair<int, int>> moves;
    int operClears = 0;
    SystemCall sys{{machine, console, keypad, clock, tones, reader,
                    [this](int reel, int pos) { moves.emplace_back(reel, pos); }, [this] { ++operClears; }},
                   12345};
};

struct SysCase {
    const char* name;
    int word;
    // Runs once, before the description pass, and is not repeated for the execute pass. What it
    // prepares therefore has to survive the description.
    std::function<void(SysRig&)> setup;
    const char* description; // empty: the word has none and the line keeps its text
    // Empty when the call reports nothing, true after a register write that it reports, and false
    // when that write met the armed break value.
    std::optional<bool> result;
    std::function<void(SysRig&)> check;
};

void none(SysRig&) {}

// In group 3 the first digit is the register and the second the function, so 0x4523 is function 2
// on REG-5. One-line cases worth knowing: with no key held, the key number reads as 65535, which
// is 0xFFFF; 0x0141 written as a character gives "A", because bit 8 is dropped; and the refused
// conversions leave the register as it was and report nothing.
const SysCase sysCases[] = {
    {"t0DoesNothing", 0x4120, none, "", std::nullopt, none},
    {"keypadRead", 0x4301,
     [](SysRig& r) {
         // The four keys are pressed only while the call waits. The keypad joins them into 0x1234
         // and hands that to the callback in `call`, which passes it to `complete`.
         r.whileWaiting = [&r] {
             for (const char* digit : {"1", "2", "3", "4"})
                 r.keypad.keypad(digit);
         };
     },
     "Waiting to read Oper KeyPad into REG-3", true,
     [](SysRig& r) {
         EXPECT_EQ(r.machine.regs[3], 0x1234);
         EXPECT_EQ(r.consoleView.shown[1], "->$1234");
     }},
    {"writeWord", 0x4A02, [](SysRig& r) { r.machine.regs[0xA] = 0x41; }, "Write REG-A to Oper", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.consoleView.shown[1], "$0041\t65\tA"); }},
    {"asciiLowSevenBits", 0x4403, [](SysRig& r) { r.machine.regs[4] = 0x0141; }, "Write Ascii char in REG-4 to Oper",
     std::nullopt, [](SysRig& r) { EXPECT_EQ(r.consoleView.shown[0], "A"); }},
    {"operClear", 0x4013, none, "Oper Clear", std::nullopt, [](SysRig& r) { EXPECT_EQ(r.operClears, 1); }},
    {"keyNumber", 0x4523, [](SysRig& r) { r.keypadView.held[1][3] = SwitchPort::down; },
     "Read Keypad key number to REG-5", true, [](SysRig& r) { EXPECT_EQ(r.machine.regs[5], 15); }},
    {"keyNumberNoneHeld", 0x4523, none, "Read Keypad key number to REG-5", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[5], 65535); }},
    {"stopSystemTimer", 0x4133, none, "Stop System Timer", std::nullopt,
     [](SysRig& r) { EXPECT_FALSE(r.clock.timer_running); }},
    {"resetSystemTimer", 0x4043,
     [](SysRig& r) {
         r.host.now = 50;
         // Brings elapsed time to 50, so the 10 second timer set next expires at 60.
         r.clock.inc_time();
         r.clock.set_timer(0, 10); // expires past 60 s
         r.clock.timer_running = false;
     },
     "Reset/Start System Timer", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.clock.taviktime, 0.0);
         EXPECT_EQ(r.clock.starttime, 50.0);
         EXPECT_EQ(r.clockView.last(), (RecordingClockView::Texts{"00", "00", "00"}));
         // Timer 4 is set to one second after the new zero, while timer 0 below keeps 60, the
         // expiry worked out before the reset. A reset does not shift the timers that programs
         // have set.
         EXPECT_EQ(r.clock.timers[4].expiry, 1.0);
         EXPECT_FALSE(r.clock.timer_running); // left as it was
         EXPECT_EQ(r.clock.timers[0].expiry, 60.0);
     }},
    {"timerStatusExpired", 0x4253, [](SysRig& r) { r.machine.regs[2] = 0; }, "Get Timer Delay status to REG-2", true,
     [](SysRig& r) {
         // The register is used both ways: it goes in as the timer number and comes back as the
         // status, 0 for expired and 1 for still counting.
         EXPECT_EQ(r.machine.regs[2], 0);
         EXPECT_FALSE(r.clock.timers[0].expired);
     }},
    {"timerStatusCounting", 0x4253,
     [](SysRig& r) {
         r.machine.regs[2] = 1;
         r.clock.set_timer(1, 5);
     },
     "Get Timer Delay status to REG-2", true, [](SysRig& r) { EXPECT_EQ(r.machine.regs[2], 1); }},
    {"timerStatusAbove3", 0x4253, [](SysRig& r) { r.machine.regs[2] = 4; }, "Get Timer Delay status to REG-2",
     std::nullopt,
     [](SysRig& r) {
         // Only timers 0 to 3 can be asked about, although the clock also has a timer 4. A larger
         // number is left in the register, and the write count proves it was not simply written
         // back.
         EXPECT_EQ(r.machine.regs[2], 4);
         EXPECT_EQ(r.machine.registerWrites, 0);
     }},
    {"timerStatusBreaksOnZero", 0x4253,
     [](SysRig& r) {
         // The status written here is 0, which is the armed value, so the same word that otherwise
         // gives true now gives false.
         r.machine.breakRegister = 2;
         r.machine.breakValue = 0;
     },
     "Get Timer Delay status to REG-2", false, none},
    {"randomUpToOne", 0x4663, [](SysRig& r) { r.machine.regs[6] = 1; }, "Set REG-6 to Random Number", true,
     [](SysRig& r) { EXPECT_LE(r.machine.regs[6], 1); }},
    {"platformType", 0x4773, none, "Set REG-7 to Platform Type", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[7], 0x8000); }},
    {"playTone", 0x4183, [](SysRig& r) { r.machine.regs[1] = 0x4506; }, "Play Tone defined in REG-1", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.sound.played.size(), 1u);
         // Despite its name, this is true while the note's time is still running.
         EXPECT_TRUE(r.tones.check_note_finished());
     }},
    {"minutesToBcd", 0x4193, [](SysRig& r) { r.machine.regs[1] = 125; }, "Convert Mins in REG-1 to BCD Hrs/Mins", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0x0205); }},
    {"minutesToBcdLargest", 0x4193, [](SysRig& r) { r.machine.regs[1] = 5999; },
     "Convert Mins in REG-1 to BCD Hrs/Mins", true, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0x9959); }},
    {"minutesToBcdRefused", 0x4193, [](SysRig& r) { r.machine.regs[1] = 6000; },
     "Convert Mins in REG-1 to BCD Hrs/Mins", std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 6000); }},
    {"bcdToMinutes", 0x41A3, [](SysRig& r) { r.machine.regs[1] = 0x0205; }, "Convert BCD Hrs/Mins in REG-1 to Mins",
     true, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 125); }},
    {"bcdToMinutesOf99", 0x41A3, [](SysRig& r) { r.machine.regs[1] = 0x0099; },
     "Convert BCD Hrs/Mins in REG-1 to Mins", true, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 99); }},
    {"bcdToMinutesRefused", 0x41A3, [](SysRig& r) { r.machine.regs[1] = 0x0A00; },
     "Convert BCD Hrs/Mins in REG-1 to Mins", std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0x0A00); }},
    {"toBcd", 0x41B3, [](SysRig& r) { r.machine.regs[1] = 1234; }, "Convert REG-1 to BCD", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0x1234); }},
    {"toBcdRefused", 0x41B3, [](SysRig& r) { r.machine.regs[1] = 10000; }, "Convert REG-1 to BCD", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 10000); }},
    {"bcdToBinary", 0x41C3, [](SysRig& r) { r.machine.regs[1] = 0x1234; }, "Convert BCD in REG-1 to binary", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 1234); }},
    {"bcdToBinaryRefused", 0x41C3, [](SysRig& r) { r.machine.regs[1] = 0x12A4; }, "Convert BCD in REG-1 to binary",
     std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0x12A4); }},
    {"toneAttributes", 0x41D3, [](SysRig& r) { r.machine.regs[1] = 0x0F5A; }, "Set Tone Attributes defined in REG-1",
     std::nullopt,
     [](SysRig& r) {
         // The word 0x0F5A splits into gate F, which is 15, and the low byte 5A, which is 90. The
         // tempo is that byte plus 30, hence 120.
         EXPECT_EQ(r.tones.gate, 15);
         EXPECT_EQ(r.tones.tempo, 120);
     }},
    {"toneStatusPlaying", 0x41E3, [](SysRig& r) { r.tones.play_tone(0x4506); }, "Get Tone Status to REG-1", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 1); }},
    {"toneStatusIdle", 0x41E3, [](SysRig& r) { r.machine.regs[1] = 7; }, "Get Tone Status to REG-1", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[1], 0); }},
    {"group3Function15", 0x41F3, none, "", std::nullopt, none},
    {"readSystemTimer", 0x4234,
     [](SysRig& r) {
         // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds. The first register gets hours and
         // minutes as 0x0102, the second gets the seconds in hundredths, 550. When both digits
         // name the same register, as in the next case, the second write wins and 550 remains.
         r.host.now = 3725.5;
         r.clock.inc_time();
         r.machine.breakRegister = 2; // armed on the value it gets: not reported
         r.machine.breakValue = 0x0102;
     },
     "Read System Timer : MS to REG-2 LS to REG-3", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.machine.regs[2], 0x0102);
         EXPECT_EQ(r.machine.regs[3], 550);
     }},
    {"readSystemTimerIntoOneRegister", 0x4224, [](SysRig& r) { r.host.now = 3725.5, r.clock.inc_time(); },
     "Read System Timer : MS to REG-2 LS to REG-2", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[2], 550); }},
    {"longDelay", 0x4125,
     [](SysRig& r) {
         // The top two bits of the second word choose the timer: 0xC000 is timer 3 with no
         // hundredths. Hours and minutes come from the first word, so 0x0102 is 62 minutes, or
         // 3720 seconds.
         r.machine.regs[1] = 0x0102;
         r.machine.regs[2] = 0xC000;
     },
     "Set Timer Long Delay : MS in REG-1 LS in REG-2", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.clock.timers[3].delay, 3720.0);
         EXPECT_FALSE(r.clock.timers[3].expired);
     }},
    {"shortDelay", 0x4225, [](SysRig& r) { r.machine.regs[2] = 0x4064; }, "Set Timer Short Delay in REG-2",
     std::nullopt,
     [](SysRig& r) {
         // Naming the same register twice selects the short form, which needs one word. In 0x4064
         // the top bits give timer 1, and the remaining 0x64 is 100 hundredths, one second.
         EXPECT_EQ(r.clock.timers[1].delay, 1.0);
         EXPECT_FALSE(r.clock.timers[1].expired);
     }},
    {"dataSwitches", 0x4326,
     [](SysRig& r) {
         r.machine.data = 0xBEEF;
         // Armed on the very value that is stored, yet the expected result is empty: this group
         // does not report a break either.
         r.machine.breakRegister = 3;
         r.machine.breakValue = 0xBEEF;
     },
     "Store switch settings to REG-3", std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.regs[3], 0xBEEF); }},
    {"addressSwitches", 0x4346, [](SysRig& r) { r.machine.address = 0xA5; }, "Store switch settings to REG-3",
     std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.regs[3], 0x00A5); }},
    {"switchRowAbove4", 0x4376, [](SysRig& r) { r.machine.data = 0xBEEF; }, "Store switch settings to REG-3",
     std::nullopt, [](SysRig& r) { EXPECT_EQ(r.machine.registerWrites, 0); }},
    {"moveTape", 0x4537, [](SysRig& r) { r.machine.regs[5] = 0x4000; },
     "Write MT Definition REG-3 with Lights in REG-5", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.moves, (std::vector<std::pair<int, int>>{{3, 0x4000}})); }},
    {"literalCharacter", 0x4418, none, "Write char Literal to Oper", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.consoleView.shown[0], "A"); }},
    {"literalNewLine", 0x4008, [](SysRig& r) { r.console.oper_write_ascii('x'); }, "Write char Literal to Oper",
     std::nullopt,
     [](SysRig& r) {
         // The literal is built from both digits, so 0x4418 writes 0x41, the letter A. Here it is
         // 0x00, which moves to the next line and leaves the earlier "x" on its own.
         EXPECT_EQ(r.console.operline(), 1);
         EXPECT_EQ(r.consoleView.shown[0], "x");
     }},
    {"readerStatus", 0x4209, none, "PTR Get Status to REG-2", true,
     [](SysRig& r) {
         EXPECT_EQ(r.machine.regs[2], 4);
         // One request over both passes shows that the description did not talk to the reader.
         EXPECT_EQ(r.link.requests, std::vector<std::string>{"status"});
     }},
    {"readerStatusNoReader", 0x4209,
     [](SysRig& r) {
         r.link.unplugged = true;
         // A value no reply would give, so a failed request that still wrote to the register would
         // show.
         r.machine.regs[2] = 0x77;
     },
     "PTR Get Status to REG-2", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.machine.regs[2], 0x77);
         // The failure text comes after the description, so it is the last prompt while the
         // description is the one before it.
         EXPECT_EQ(r.machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - get status");
     }},
    {"readerRequestData", 0x4219, none, "PTR Request Data", std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.link.requests, std::vector<std::string>{"requestdata"});
         EXPECT_EQ(r.machine.registerWrites, 0);
     }},
    {"readerGetData", 0x4229, none, "PTR Get Data to REG-2", true,
     [](SysRig& r) { EXPECT_EQ(r.machine.regs[2], 0x69); }},
    {"readerGetDataNoReader", 0x4229, [](SysRig& r) { r.link.unplugged = true; }, "PTR Get Data to REG-2",
     std::nullopt,
     [](SysRig& r) {
         EXPECT_EQ(r.machine.registerWrites, 0);
         EXPECT_EQ(r.machine.lastPrompt(), "NO PAPER TAPE DEVICE FOUND - get data");
     }},
    {"readerGetDataToMemory", 0x4339, [](SysRig& r) { r.machine.regs[3] = 0x30; },
     "PTR Get Data to Ram Location in REG-3", std::nullopt,
     [](SysRig& r) {
         // The byte goes to the cell whose address is in REG-3. No register is written, so there
         // is no result to report.
         EXPECT_EQ(r.machine.cells[0x30], 0x69);
         EXPECT_EQ(r.machine.registerWrites, 0);
     }},
    {"readerGetDataBeyondMemory", 0x4339, [](SysRig& r) { r.machine.regs[3] = 0x130; },
     "PTR Get Data to Ram Location in REG-3", std::nullopt,
     [](SysRig& r) {
         // The reader is still asked, so its byte is used up, but 0x130 lies beyond the last cell,
         // 0xFF. The address must not wrap round to 0x30, which is why every cell is checked for
         // being empty.
         EXPECT_EQ(r.link.requests, std::vector<std::string>{"getdata"});
         EXPECT_EQ(std::count_if(r.machine.cells.begin(), r.machine.cells.end(), [](auto c) { return c.has_value(); }),
                   0);
     }},
    {"readerFunction4", 0x4249, none, "", std::nullopt, none},
    {"readerFunction15", 0x42F9, none, "", std::nullopt, none},
    {"punchStatusOnlyDescribed", 0x432A, none, "*PTP Get Status to REG-3", std::nullopt,
     [](SysRig& r) { EXPECT_EQ(r.machine.registerWrites, 0); }},
    {"t11DoesNothing", 0x432B, none, "", std::nullopt, none},
    {"t15DoesNothing", 0x432F, none, "", std::nullopt, none},
};

class SysFunctions : public ::testing::TestWithParam<SysCase> {};

TEST_P(SysFunctions, DescribesThenActsAndGivesItsResult)
{
    const SysCase& c = GetParam();
    SysRig rig;
    c.setup(rig);
    // Counts from here, so a check on `registerWrites` sees the call's own writes and nothing from
    // the setup.
    rig.machine.registerWrites = 0;
    const std::string described = c.description;
    const std::string expectedLine = described.empty() ? "previous" : described;

    // Description mode: the line and nothing else.
    const auto before = rig.state();
    // A description gives no result whatever the word does when it is executed, so this
    // expectation is the same for the whole table.
    EXPECT_EQ(rig.call(c.word, true), std::nullopt);
    EXPECT_EQ(rig.machine.lastPrompt(), expectedLine);
    EXPECT_TRUE(rig.state() == before) << "a description changed the machine or a device";

    // Execute mode.
    rig.machine.prompts = {"previous"};
    EXPECT_EQ(rig.call(c.word, false), c.result);
    // Looks at index 1 rather than the last prompt, because a device failure may add its own
    // message after the description. If nothing was added, the earlier line counts as still
    // showing.
    EXPECT_EQ(rig.machine.prompts.size() > 1 ? rig.machine.prompts[1] : "previous", expectedLine);
    c.check(rig);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sys, SysFunctions, ::testing::ValuesIn(sysCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sys, RandomWithLimitZeroDrawsFromTheWholeWord)
{
    SysRig rig;
    int largest = 0;
    for (int i = 0; i < 64; ++i) {
        // The register is both limit and result, so the limit has to be put back before each draw.
        rig.machine.regs[6] = 0;
        rig.call(0x4663, false);
        largest = std::max(largest, rig.machine.regs[6]);
    }
    // With 64 draws over the whole word, the chance that none exceeds 255 is negligible. A draw
    // limited to one byte would fail here.
    EXPECT_GT(largest, 255);
    EXPECT_LE(largest, 65535);
}

// The limit itself can be drawn, so limit 1 means 0 or 1. An exclusive limit would give only zeros
// and fail the comparison of the sets.
TEST(Sys, RandomWithLimitOneGivesBothEnds)
{
    SysRig rig;
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        rig.machine.regs[6] = 1;
        rig.call(0x4663, false);
        seen.insert(rig.machine.regs[6]);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

// Calls a conversion as a plain function. An empty `out` means the input is refused.
struct ConversionCase {
    const char* name;
    std::optional<int> (*convert)(int);
    int in;
    std::optional<int> out;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, WorkedValues)
{
    EXPECT_EQ(GetParam().convert(GetParam().in), GetParam().out);
}

// 125 minutes are 2 hours 5, so 0x0205, and 5999 is 99 hours 59, the most that two digits of hours
// can hold. Going back, the minutes may run past 59: 0x0099 is accepted as 99. A digit above 9
// anywhere refuses the whole word, as in 0xA000, 0x12A4 and 0x000F. 10000 is refused because it
// needs a fifth digit.
INSTANTIATE_TEST_SUITE_P(
    Sys, Conversions,
    ::testing::Values(ConversionCase{"minutes0", SystemCall::minutesToBcd, 0, 0},
                      ConversionCase{"minutes125", SystemCall::minutesToBcd, 125, 0x0205},
                      ConversionCase{"minutes5999", SystemCall::minutesToBcd, 5999, 0x9959},
                      ConversionCase{"minutes6000", SystemCall::minutesToBcd, 6000, std::nullopt},
                      ConversionCase{"bcdMinutes0205", SystemCall::bcdToMinutes, 0x0205, 125},
                      ConversionCase{"bcdMinutes0099", SystemCall::bcdToMinutes, 0x0099, 99},
                      ConversionCase{"bcdMinutes9959", SystemCall::bcdToMinutes, 0x9959, 5999},
                      ConversionCase{"bcdMinutesA000", SystemCall::bcdToMinutes, 0xA000, std::nullopt},
                      ConversionCase{"bcd1234", SystemCall::toBcd, 1234, 0x1234},
                      ConversionCase{"bcd9999", SystemCall::toBcd, 9999, 0x9999},
                      ConversionCase{"bcd10000", SystemCall::toBcd, 10000, std::nullopt},
                      ConversionCase{"binary1234", SystemCall::bcdToBinary, 0x1234, 1234},
                      ConversionCase{"binary12A4", SystemCall::bcdToBinary, 0x12A4, std::nullopt},
                      ConversionCase{"binary000F", SystemCall::bcdToBinary, 0x000F, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
