#include "devices/tapeReader.h"

#include "devices/readerLink.h"
#include "core/machineAccess.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {
constexpr int readerRunning = 1;
}

TapeReader::TapeReader(ReaderLink& link_, MachineAccess& machine_, Pause pause_)
    : link(link_), machine(machine_), pause(std::move(pause_))
{
}

void TapeReader::sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TapeReader::replyNumber(const std::string& reply)
{
    const auto byte = [&reply](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(reply[i])); };
    std::size_t first = 0;
    while (first < reply.size() && byte(first) == 0)
        ++first;
    if (reply.size() - first <= 2) {
        std::uint32_t value = 0;
        for (std::size_t i = first; i < reply.size(); ++i)
            value = (value << 8) | byte(i);
        return static_cast<int>(value);
    }
    // Wider than 16 bits: a register takes the leading 16 digits of the value's binary form,
    // so the 16 bits below the highest 1 are kept, not the low 16 (01 02 03 gives 8101).
    const std::uint32_t leading = (byte(first) << 16) | (byte(first + 1) << 8) | byte(first + 2);
    int width = 0; // of the first byte that is not 0
    for (std::uint32_t bits = byte(first); bits != 0; bits >>= 1)
        ++width;
    return static_cast<int>(leading >> width);
}

std::string TapeReader::maxStartText(int words)
{
    const int m = 256 - words;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(m < 0 ? -m : m));
    return m < 0 ? '-' + std::string(digits) : std::string(digits);
}

std::optional<int> TapeReader::get_ptr_status()
{
    const std::optional<std::string> reply = link.ptr_request("status");
    if (!reply) {
        machine.prompt("NO PAPER TAPE DEVICE FOUND - get status");
        return std::nullopt;
    }
    return replyNumber(*reply);
}

void TapeReader::request_ptr_data()
{
    if (!link.ptr_request("requestdata"))
        machine.prompt("NO PAPER TAPE DEVICE FOUND - request data");
}

std::optional<int> TapeReader::get_ptr_data()
{
    const std::optional<std::string> reply = link.ptr_request("getdata");
    if (!reply) {
        machine.prompt("NO PAPER TAPE DEVICE FOUND - get data");
        return std::nullopt;
    }
    return replyNumber(*reply);
}

void TapeReader::kill_ptr()
{
    if (!link.ptr_request("die")) {
        machine.prompt("can't kill ptr program");
        return;
    }
    pause(500);
}

void TapeReader::ptr_load(const std::string&)
{
    const std::optional<int> status = get_ptr_status();
    if (status != readerRunning)
        return;
    const std::optional<std::string> burst = link.ptr_request("burst");
    if (!burst) {
        machine.prompt("NO PAPER TAPE DEVICE FOUND - tape load");
        return;
    }
    store_burst(*burst);
}

void TapeReader::store_burst(const std::string& burst)
{
    // A running reader always has a tape of at least one row to send, so nothing at all means
    // it went away (or was reset) during the burst. Loaded from 0, an empty tape would clear
    // the program already in memory; refuse it like any other tape that cannot be right.
    if (burst.empty()) {
        machine.prompt("PTR sent no bytes - Aborting");
        return;
    }
    if (burst.size() % 2 != 0) {
        machine.prompt("PTR sent ODD number of bytes - Aborting");
        return;
    }
    const int words = static_cast<int>(burst.size() / 2);
    const int start = machine.addressSwitches() & 0xFF;
    if (start + words > 256) {
        machine.prompt("Max start address " + maxStartText(words) + " Exceeded - Aborting");
        return;
    }
    if (start == 0)
        machine.clearMemory();
    else
        machine.startNewHistory();
    const auto byte = [&](int i) { return static_cast<unsigned char>(burst[static_cast<std::size_t>(i)]); };
    for (int k = 0; k < words; ++k)
        machine.storeWord(start + k, (byte(2 * k) << 8) | byte(2 * k + 1));
    // Loaded from the bottom of memory it is a program: start it afresh.
    if (start == 0)
        machine.clearRegisters();
}
