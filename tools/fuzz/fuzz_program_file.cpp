// The hex program file and names file reader, fed whatever bytes the fuzzer makes. Besides
// not crashing, a read must: store at most one word per cell and never past the last cell;
// give only words of four upper-case hex digits; never call a file both full and damaged;
// and come out the same whether the file arrives whole or a few bytes at a time.

#include "fuzzCheck.h"

#include "machine/programFile.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// A device that hands out at most a few bytes per read, as a slow disk or pipe might.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(const QByteArray& data, qint64 piece) : bytes(data), pieceSize(piece) { open(ReadOnly); }
    bool isSequential() const override { return true; }
    // Like a socket, it says how much has arrived; the reader may ask for exactly that.
    qint64 bytesAvailable() const override { return bytes.size() - at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, pieceSize, static_cast<qint64>(bytes.size()) - at});
        if (n <= 0)
            return at >= bytes.size() ? -1 : 0;
        std::copy_n(bytes.constData() + at, n, data);
        at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray bytes;
    const qint64 pieceSize;
    qint64 at = 0;
};

bool isUpperHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

void checkProgram(const ParsedProgram& parsed)
{
    FUZZ_CHECK(!(parsed.full && parsed.corrupt));
    FUZZ_CHECK(parsed.stores.size() <= static_cast<std::size_t>(programFileCells));
    for (const auto& [address, word] : parsed.stores) {
        FUZZ_CHECK(address >= 0 && address < programFileCells);
        FUZZ_CHECK(word.size() == 4);
        FUZZ_CHECK(std::all_of(word.begin(), word.end(), isUpperHex));
    }
    // Full means a store reached the last cell, and nothing could follow it.
    if (parsed.full)
        FUZZ_CHECK(!parsed.stores.empty() && parsed.stores.back().first == programFileCells - 1);
}

void checkLabels(const std::map<int, QString>& labels)
{
    for (const auto& [address, name] : labels) {
        FUZZ_CHECK(address >= 0 && address < programFileCells);
        FUZZ_CHECK(name.startsWith(QLatin1Char('.')));
        FUZZ_CHECK(!name.contains(QLatin1Char(' ')));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QBuffer whole;
    whole.setData(bytes);
    whole.open(QIODevice::ReadOnly);
    const ParsedProgram parsed = parseProgram(whole);
    checkProgram(parsed);

    TrickleDevice trickle(bytes, 1 + static_cast<qint64>(size % 7));
    const ParsedProgram trickled = parseProgram(trickle);
    FUZZ_CHECK(trickled.stores == parsed.stores);
    FUZZ_CHECK(trickled.full == parsed.full && trickled.corrupt == parsed.corrupt);

    QBuffer names;
    names.setData(bytes);
    names.open(QIODevice::ReadOnly);
    std::map<int, QString> labels;
    readLabels(names, labels);
    checkLabels(labels);
    return 0;
}
