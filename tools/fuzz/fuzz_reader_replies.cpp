// The simulator's handling of what the reader sends back: the status and data replies read as
// numbers, and the burst reply stored by the PTR key. Besides not crashing: a number reply of
// one byte is that byte and an empty one is 0; a burst is either refused whole (empty, odd or
// too long), with its message and no cell, register or clear touched, or stored word for word
// from the ADDRESS row's address, no word past the last cell and no other cell changed.

#include "fuzzCheck.h"

#include "devices/readerLink.h"
#include "devices/tapeReader.h"
#include "core/machineAccess.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int untouched = -1;

class RecordingMachine : public MachineAccess {
public:
    int registerValue(int n) const override { return registers.at(static_cast<std::size_t>(n)); }
    bool setRegister(int n, int value) override
    {
        registers.at(static_cast<std::size_t>(n)) = value;
        return true;
    }
    int memoryWord(int address) const override { return cells.at(static_cast<std::size_t>(address)); }
    void storeWord(int address, int value) override
    {
        FUZZ_CHECK(address >= 0 && address < 256);
        FUZZ_CHECK(value >= 0 && value <= 0xFFFF);
        cells[static_cast<std::size_t>(address)] = value;
        ++stores;
    }
    void movePc(int) override {}
    void prompt(const std::string& text) override { prompts.push_back(text); }
    bool isRunning() const override { return false; }
    int dataSwitches() const override { return 0; }
    int addressSwitches() const override { return address; }
    SwitchPort::Position brkSlowPosition() const override { return SwitchPort::middle; }
    void clearMemory() override
    {
        cells.fill(0);
        ++memoryClears;
    }
    void clearRegisters() override
    {
        registers.fill(0);
        ++registerClears;
    }
    void loadProgram(const std::string&) override { FUZZ_CHECK(false); }

    int address = 0;
    std::array<int, 256> cells{};
    std::array<int, 16> registers{};
    std::vector<std::string> prompts;
    int stores = 0;
    int memoryClears = 0;
    int registerClears = 0;
};

// The burst is handed over directly; no request is made.
class NoReader : public ReaderLink {
public:
    std::optional<std::string> ptr_request(const std::string&) override { return std::nullopt; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int address = input.ConsumeIntegral<std::uint16_t>();
    const std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();
    // The link hands on at most this much of any reply.
    const std::string reply(reinterpret_cast<const char*>(rest.data()),
                            std::min<std::size_t>(rest.size(), ReaderLink::maxReply));

    // Number replies: unsigned big-endian, kept to a machine word as a register takes a value:
    // the leading 16 digits of its binary form.
    const int number = TapeReader::replyNumber(reply);
    FUZZ_CHECK(number >= 0 && number <= 0xFFFF);
    std::string binary;
    for (const char byte : reply)
        for (int bit = 7; bit >= 0; --bit)
            binary += ((static_cast<unsigned char>(byte) >> bit) & 1) != 0 ? '1' : '0';
    binary.erase(0, std::min(binary.find('1'), binary.size()));
    const std::string leading = binary.substr(0, 16);
    FUZZ_CHECK(number == (leading.empty() ? 0 : std::stoi(leading, nullptr, 2)));

    // The burst.
    RecordingMachine machine;
    machine.address = address;
    for (int a = 0; a < 256; ++a)
        machine.cells[static_cast<std::size_t>(a)] = untouched;
    machine.registers.fill(untouched);
    NoReader link;
    TapeReader ptr(link, machine, [](int) {});
    ptr.store_burst(reply);

    const int words = static_cast<int>(reply.size() / 2);
    const int start = address & 0xFF;
    if (reply.empty() || reply.size() % 2 != 0 || start + words > 256) {
        FUZZ_CHECK(machine.prompts.size() == 1);
        FUZZ_CHECK(machine.prompts.front().ends_with(" - Aborting"));
        FUZZ_CHECK(machine.stores == 0 && machine.memoryClears == 0 && machine.registerClears == 0);
        return 0;
    }
    FUZZ_CHECK(machine.prompts.empty());
    FUZZ_CHECK(machine.stores == words);
    FUZZ_CHECK(machine.memoryClears == (start == 0 ? 1 : 0));
    FUZZ_CHECK(machine.registerClears == (start == 0 ? 1 : 0));
    for (int a = 0; a < 256; ++a) {
        const int cell = machine.cells[static_cast<std::size_t>(a)];
        if (a >= start && a < start + words) {
            const int k = a - start;
            const auto at = static_cast<std::size_t>(2 * k);
            const int word = (static_cast<unsigned char>(reply[at]) << 8) | static_cast<unsigned char>(reply[at + 1]);
            FUZZ_CHECK(cell == word);
        } else {
            FUZZ_CHECK(cell == (start == 0 ? 0 : untouched));
        }
    }
    return 0;
}
