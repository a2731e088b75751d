// The hex program file and names file reader, fed whatever bytes the fuzzer makes. Besides
// not crashing, a read must: store at most one word per cell and never past the last cell;
// never call a file both full and damaged;
// and come out the same whether the file arrives whole or a few bytes at a time.

#include "fuzzCheck.h"

#include "core/programFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// A stream that hands out at most a few bytes per read, as a slow disk or pipe might.
class TrickleBuffer : public std::streambuf {
public:
    TrickleBuffer(const std::string& data, std::size_t piece) : bytes(data), pieceSize(piece) {}

protected:
    int_type underflow() override
    {
        if (at >= bytes.size())
            return traits_type::eof();
        const std::size_t n = std::min(pieceSize, bytes.size() - at);
        std::copy_n(bytes.data() + at, n, window);
        at += n;
        setg(window, window, window + n);
        return traits_type::to_int_type(window[0]);
    }

private:
    const std::string bytes;
    const std::size_t pieceSize;
    std::size_t at = 0;
    char window[8];
};

void checkProgram(const ParsedProgram& parsed)
{
    FUZZ_CHECK(!(parsed.full && parsed.corrupt));
    FUZZ_CHECK(parsed.stores.size() <= static_cast<std::size_t>(programFileCells));
    for (const auto& [address, word] : parsed.stores)
        FUZZ_CHECK(address >= 0 && address < programFileCells);
    // Full means a store reached the last cell, and nothing could follow it.
    if (parsed.full)
        FUZZ_CHECK(!parsed.stores.empty() && parsed.stores.back().first == programFileCells - 1);
}

void checkLabels(const Labels& labels)
{
    for (const auto& [address, name] : labels) {
        FUZZ_CHECK(address >= 0 && address < programFileCells);
        FUZZ_CHECK(name.starts_with('.'));
        FUZZ_CHECK(name.find(' ') == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream whole(bytes);
    const ParsedProgram parsed = parseProgram(whole);
    checkProgram(parsed);

    TrickleBuffer trickle(bytes, 1 + size % 7);
    std::istream trickled(&trickle);
    const ParsedProgram again = parseProgram(trickled);
    FUZZ_CHECK(again.stores == parsed.stores);
    FUZZ_CHECK(again.full == parsed.full && again.corrupt == parsed.corrupt);

    std::istringstream names(bytes);
    Labels labels;
    readLabels(names, labels);
    checkLabels(labels);
    return 0;
}
