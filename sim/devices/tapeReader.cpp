#include "devices/tapeReader.h"

#include "devices/readerLink.h"
#include "machine/machineAccess.h"

#include <chrono>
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

int TapeReader::replyNumber(const QByteArray& reply)
{
    const auto byte = [&reply](qsizetype i) { return static_cast<quint32>(static_cast<unsigned char>(reply.at(i))); };
    qsizetype first = 0;
    while (first < reply.size() && byte(first) == 0)
        ++first;
    if (reply.size() - first <= 2) {
        quint32 value = 0;
        for (qsizetype i = first; i < reply.size(); ++i)
            value = (value << 8) | byte(i);
        return static_cast<int>(value);
    }
    // Wider than 16 bits: a register takes the leading 16 digits of the value's binary form,
    // so the 16 bits below the highest 1 are kept, not the low 16 (01 02 03 gives 8101).
    const quint32 leading = (byte(first) << 16) | (byte(first + 1) << 8) | byte(first + 2);
    int width = 0; // of the first byte that is not 0
    for (quint32 bits = byte(first); bits != 0; bits >>= 1)
        ++width;
    return static_cast<int>(leading >> width);
}

QString TapeReader::maxStartText(int words)
{
    const int m = 256 - words;
    const QString digits = QString::number(m < 0 ? -m : m, 16).toUpper();
    return m < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<int> TapeReader::get_ptr_status()
{
    const std::optional<QByteArray> reply = link.ptr_request(QByteArrayLiteral("status"));
    if (!reply) {
        machine.prompt(QStringLiteral("NO PAPER TAPE DEVICE FOUND - get status"));
        return std::nullopt;
    }
    return replyNumber(*reply);
}

void TapeReader::request_ptr_data()
{
    if (!link.ptr_request(QByteArrayLiteral("requestdata")))
        machine.prompt(QStringLiteral("NO PAPER TAPE DEVICE FOUND - request data"));
}

std::optional<int> TapeReader::get_ptr_data()
{
    const std::optional<QByteArray> reply = link.ptr_request(QByteArrayLiteral("getdata"));
    if (!reply) {
        machine.prompt(QStringLiteral("NO PAPER TAPE DEVICE FOUND - get data"));
        return std::nullopt;
    }
    return replyNumber(*reply);
}

void TapeReader::kill_ptr()
{
    if (!link.ptr_request(QByteArrayLiteral("die"))) {
        machine.prompt(QStringLiteral("can't kill ptr program"));
        return;
    }
    pause(500);
}

void TapeReader::ptr_load(const QString&)
{
    const std::optional<int> status = get_ptr_status();
    if (status != readerRunning)
        return;
    const std::optional<QByteArray> burst = link.ptr_request(QByteArrayLiteral("burst"));
    if (!burst) {
        machine.prompt(QStringLiteral("NO PAPER TAPE DEVICE FOUND - tape load"));
        return;
    }
    store_burst(*burst);
}

void TapeReader::store_burst(const QByteArray& burst)
{
    // A running reader always has a tape of at least one row to send, so nothing at all means
    // it went away (or was reset) during the burst. Loaded from 0, an empty tape would clear
    // the program already in memory; refuse it like any other tape that cannot be right.
    if (burst.isEmpty()) {
        machine.prompt(QStringLiteral("PTR sent no bytes - Aborting"));
        return;
    }
    if (burst.size() % 2 != 0) {
        machine.prompt(QStringLiteral("PTR sent ODD number of bytes - Aborting"));
        return;
    }
    const int words = static_cast<int>(burst.size() / 2);
    const int start = machine.addressSwitches() & 0xFF;
    if (start + words > 256) {
        machine.prompt(QStringLiteral("Max start address %1 Exceeded - Aborting").arg(maxStartText(words)));
        return;
    }
    if (start == 0)
        machine.clearMemory();
    const auto byte = [&](int i) { return static_cast<unsigned char>(burst.at(i)); };
    for (int k = 0; k < words; ++k)
        machine.storeWord(start + k, (byte(2 * k) << 8) | byte(2 * k + 1));
    // Loaded from the bottom of memory it is a program: start it afresh.
    if (start == 0)
        machine.clearRegisters();
}
