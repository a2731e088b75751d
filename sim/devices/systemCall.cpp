/*
 * Carries out a system call given as the fields d, s and t by routing it to the devices or to the
 * number conversions. The text tables supply the message shown first, then execute() acts by t,
 * with separate switches on s for t = 3 and t = 9. Register results pass through write(), which
 * changes nothing when a device or conversion has no value to give. A keypad read is split in two:
 * execute() opens it and asks for input, and complete() or withdraw() closes it later.
 */
#include "devices/systemCall.h"

#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "devices/systemClock.h"
#include "devices/tapeReader.h"
#include "devices/toneGenerator.h"
#include "core/machineAccess.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Descriptions of t = 3 by s; an empty text means the word has none.
const std::array<const char*, 16> group3Texts = {
    "Write Ascii char in REG-{d} to Oper",
    "Oper Clear",
    "Read Keypad key number to REG-{d}",
    "Stop System Timer",
    "Reset/Start System Timer",
    "Get Timer Delay status to REG-{d}",
    "Set REG-{d} to Random Number",
    "Set REG-{d} to Platform Type",
    "Play Tone defined in REG-{d}",
    "Convert Mins in REG-{d} to BCD Hrs/Mins",
    "Convert BCD Hrs/Mins in REG-{d} to Mins",
    "Convert REG-{d} to BCD",
    "Convert BCD in REG-{d} to binary",
    "Set Tone Attributes defined in REG-{d}",
    "Get Tone Status to REG-{d}",
    "",
};

// Indexed by s, so the order must match the cases of group9(); textOf() answers for s above 3
// itself.
const std::array<const char*, 4> group9Texts = {
    "PTR Get Status to REG-{d}",
    "PTR Request Data",
    "PTR Get Data to REG-{d}",
    "PTR Get Data to Ram Location in REG-{d}",
};

// The rest by t; groups 3 and 9 and function 5 are looked up apart.
const std::array<const char*, 16> functionTexts = {
    "",
    "Waiting to read Oper KeyPad into REG-{d}",
    "Write REG-{d} to Oper",
    nullptr,
    "Read System Timer : MS to REG-{d} LS to REG-{s}",
    nullptr,
    "Store switch settings to REG-{d}",
    "Write MT Definition REG-{s} with Lights in REG-{d}",
    "Write char Literal to Oper",
    nullptr,
    "*PTP Get Status to REG-{d}",
    "", "", "", "", "",
};

constexpr int platformType = 0x8000;

// The four hex digits of a word from the top, or nothing when one is above 9.
std::optional<std::array<int, 4>> bcdDigits(int word)
{
    // The word 1234 hex gives {1, 2, 3, 4}; 12A4 is refused at its third digit.
    std::array<int, 4> k{};
    for (int i = 0; i < 4; ++i) {
        k[i] = (word >> (12 - 4 * i)) & 0xF;
        if (k[i] > 9)
            return std::nullopt;
    }
    return k;
}

int packDigits(int a, int b, int c, int d)
{
    return (a << 12) | (b << 8) | (c << 4) | d;
}

} // namespace

// The devices are held by reference and must outlive this object.
SystemCall::SystemCall(Devices devices, std::uint32_t seed) : dev(std::move(devices)), random(seed) {}

// s and t index the tables unchecked, so both must be 0-15. The entries of functionTexts for 3, 5
// and 9 are null and must be answered before the last line, because the callers read the result as
// a text.
const char* SystemCall::textOf(int d, int s, int t)
{
    if (t == 3)
        return group3Texts[s];
    if (t == 9)
        return s < 4 ? group9Texts[s] : "";
    if (t == 5)
        return s != d ? "Set Timer Long Delay : MS in REG-{d} LS in REG-{s}" : "Set Timer Short Delay in REG-{s}";
    return functionTexts[t];
}

bool SystemCall::hasDescription(int s, int t)
{
    // Which of the two delay texts t = 5 takes depends on d; it has one either way.
    return *textOf(0, s, t) != '\0';
}

std::string SystemCall::description(int d, int s, int t)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result = textOf(d, s, t);
    // Each placeholder shrinks to one hex digit, so d = 10 turns REG-{d} into REG-A.
    for (const auto& [field, value] : {std::pair{std::string_view("{d}"), d}, std::pair{std::string_view("{s}"), s}})
        for (std::size_t at = result.find(field); at != std::string::npos; at = result.find(field, at + 1))
            result.replace(at, field.size(), 1, digits[value & 0xF]);
    return result;
}

SystemPort::Outcome SystemCall::sys(int nib0, int nib1, int nib2, bool hint)
{
    const std::string text = description(nib0, nib1, nib2);
    // A word with no description leaves the message line as it was.
    if (!text.empty())
        dev.machine.prompt(text);
    // An empty optional means neither a break result nor a wait for input; no device function has
    // run at this point.
    if (hint)
        return std::optional<bool>();
    return execute(nib0, nib1, nib2);
}

// The mask keeps the value in 0-65535, which the shifts and range checks on it rely on.
int SystemCall::reg(int n) const
{
    return dev.machine.registerValue(n) & 0xFFFF;
}

// An empty value is a refusal: the register keeps its content and no break result is reported.
std::optional<bool> SystemCall::write(int n, std::optional<int> value)
{
    if (!value)
        return std::nullopt;
    return dev.machine.setRegister(n, *value & 0xFFFF);
}

// A keypad read waits for its four digits without holding anything up: the machine waits, and
// the fourth digit finishes the call through complete().
std::optional<bool> SystemCall::complete(int d, int, int t, std::optional<Word> input)
{
    if (t != 1)
        return std::nullopt;
    // Closed before the input is looked at, so the keypad read ends even when no word came.
    dev.keypad.end_read();
    if (!input)
        return std::nullopt;
    return write(d, *input);
}

void SystemCall::withdraw(int, int, int t)
{
    if (t == 1)
        dev.keypad.end_read();
}

SystemPort::Outcome SystemCall::execute(int d, int s, int t)
{
    switch (t) {
    case 1:
        dev.keypad.begin_read();
        return NeedsInput{};
    case 2:
        dev.console.oper_write(reg(d), false);
        return std::nullopt;
    case 3:
        return group3(d, s);
    case 4: {
        const SystemClock::Reading now = dev.clock.get_sys_time();
        // Breaks on either register are not reported.
        dev.machine.setRegister(d, (now.hours * 256 + now.minutes) & 0xFFFF);
        // Written second, so when d and s name the same register the hundredths are what remains.
        dev.machine.setRegister(s, now.hundredths);
        return std::nullopt;
    }
    case 5: {
        // With two registers, REG-d holds hours and minutes in its two bytes, and REG-s the timer
        // number in its top 2 bits and hundredths of a second in the other 14. For example 0102
        // and 4064 hex set timer 1 to 3600 + 120 + 1 = 3721 seconds. Two bits reach only timers
        // 0-3, so a program cannot disturb the display's timer 4.
        const int high = s != d ? reg(d) : 0;
        const int low = reg(s);
        const int hours = high >> 8;
        const int minutes = high & 0xFF;
        const int timer = low >> 14;
        const int hundredths = low & 0x3FFF;
        dev.clock.set_timer(timer, 3600.0 * hours + 60.0 * minutes + hundredths / 100.0);
        return std::nullopt;
    }
    case 6:
        // s chooses the source: 0-3 the data switches, 4 the address switches cut to 8 bits; with
        // a higher s the register is left alone.
        if (s <= 3)
            dev.machine.setRegister(d, dev.machine.dataSwitches() & 0xFFFF);
        else if (s == 4)
            dev.machine.setRegister(d, dev.machine.addressSwitches() & 0xFF);
        return std::nullopt;
    case 7:
        // The s field itself, not a register, names the reel or the head.
        dev.moveTape(s, reg(d));
        return std::nullopt;
    case 8:
        // The character code is in the word itself: d = 4 and s = 1 make 41 hex, the letter A.
        dev.console.oper_write_ascii(d * 16 + s);
        return std::nullopt;
    case 9:
        return group9(d, s);
    default:
        return std::nullopt;
    }
}

std::optional<bool> SystemCall::group3(int d, int s)
{
    switch (s) {
    case 0:
        dev.console.oper_write_ascii(reg(d));
        return std::nullopt;
    case 1:
        dev.operClear();
        return std::nullopt;
    case 2:
        return write(d, dev.keypad.get_keypad());
    case 3:
        // This clears only the flag and leaves the time as it stands; the next clock tick finds it
        // cleared and starts the timer again from zero.
        dev.clock.timer_running = false;
        return std::nullopt;
    case 4:
        dev.clock.init_time();
        return std::nullopt;
    case 5:
        // REG-d gives the timer number and then receives the status; a number above 3 leaves it
        // unchanged.
        return write(d, dev.clock.timer_status(reg(d)));
    case 6: {
        // REG-d holds the highest number wanted, itself included, and 0 asks for the full 16-bit
        // range.
        const int limit = reg(d) == 0 ? 65535 : reg(d);
        return write(d, std::uniform_int_distribution<int>(0, limit)(random));
    }
    case 7:
        return write(d, platformType);
    case 8:
        dev.tones.play_tone(reg(d));
        return std::nullopt;
    case 9:
        return write(d, minutesToBcd(reg(d)));
    case 10:
        return write(d, bcdToMinutes(reg(d)));
    case 11:
        return write(d, toBcd(reg(d)));
    case 12:
        return write(d, bcdToBinary(reg(d)));
    case 13:
        dev.tones.set_tone_attributes(reg(d));
        return std::nullopt;
    case 14:
        // Reads 1 while a note is still within its length and 0 once it is over: the method
        // returns the playing flag, whatever its name suggests.
        return write(d, dev.tones.check_note_finished() ? 1 : 0);
    default:
        return std::nullopt;
    }
}

// When the reader cannot be reached, its methods put out their own message and return nothing, so
// neither a register nor memory changes.
std::optional<bool> SystemCall::group9(int d, int s)
{
    switch (s) {
    case 0:
        return write(d, dev.reader.get_ptr_status());
    case 1:
        dev.reader.request_ptr_data();
        return std::nullopt;
    case 2:
        return write(d, dev.reader.get_ptr_data());
    case 3: {
        const int address = reg(d);
        const std::optional<int> byte = dev.reader.get_ptr_data();
        // Memory ends at cell 255: a byte fetched for an address beyond it is dropped.
        if (byte && address < 256)
            dev.machine.storeWord(address, *byte);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The limit is 99 hours 59 minutes, the most four digits can show. 754 minutes are 12 hours 34
// minutes and give 1234 hex.
std::optional<int> SystemCall::minutesToBcd(int minutes)
{
    if (minutes > 5999)
        return std::nullopt;
    const int h = minutes / 60;
    const int n = minutes % 60;
    return packDigits(h / 10, h % 10, n / 10, n % 10);
}

// The reverse of minutesToBcd(): 1234 hex gives 12 * 60 + 34 = 754. Only the digits are checked,
// so minutes above 59 are accepted and simply added.
std::optional<int> SystemCall::bcdToMinutes(int bcd)
{
    const auto k = bcdDigits(bcd);
    if (!k)
        return std::nullopt;
    return (10 * (*k)[0] + (*k)[1]) * 60 + 10 * (*k)[2] + (*k)[3];
}

// Each decimal digit gets four bits of its own, so 255 becomes 0255 hex; above 9999 a fifth digit
// would be needed.
std::optional<int> SystemCall::toBcd(int value)
{
    if (value > 9999)
        return std::nullopt;
    return packDigits(value / 1000, value / 100 % 10, value / 10 % 10, value % 10);
}

// The reverse of toBcd(): 0255 hex gives 255. The result is at most 9999, so it fits a register.
std::optional<int> SystemCall::bcdToBinary(int bcd)
{
    const auto k = bcdDigits(bcd);
    if (!k)
        return std::nullopt;
    return 1000 * (*k)[0] + 100 * (*k)[1] + 10 * (*k)[2] + (*k)[3];
}
