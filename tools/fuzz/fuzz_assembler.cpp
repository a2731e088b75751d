// The assembler from source text to its outputs, with no file in between, and the outputs
// read back by the simulator's loader and the tape reader. Besides not crashing: every hex
// line is a word of four upper-case hex digits or an address line; there is one word line per
// word encoded; the tape holds two rows of nine characters per word and reads back, in the
// reader, as exactly the words of the hex file; the loader stores those same words, at most
// 256 of them; every names file line is a marked name, three blanks and a hex value; and a run that
// does not encode everything says where it failed.

#include "fuzzCheck.h"

#include "assembler.h"
#include "assembly_stop.h"
#include "source_reader.h"

#include "core/programFile.h"
#include "tape_image.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        FUZZ_CHECK(end != std::string_view::npos); // every line written ends with its break
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool allOf(std::string_view text, std::string_view allowed)
{
    return std::all_of(text.begin(), text.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

constexpr std::string_view upperHex = "0123456789ABCDEF";
constexpr std::string_view lowerHex = "0123456789abcdef";

// The words of the hex file, in file order.
std::vector<unsigned> checkHex(std::string_view hex)
{
    std::vector<unsigned> words;
    for (const std::string_view line : linesOf(hex)) {
        if (line.starts_with('m')) {
            FUZZ_CHECK(line.size() >= 3 && allOf(line.substr(1), lowerHex));
            continue;
        }
        FUZZ_CHECK(line.size() == 4 && allOf(line, upperHex));
        words.push_back(static_cast<unsigned>(std::stoul(std::string(line), nullptr, 16)));
    }
    return words;
}

void checkTape(std::string_view tape, const std::vector<unsigned>& words)
{
    const std::vector<std::string_view> rows = linesOf(tape);
    FUZZ_CHECK(rows.size() == 2 * words.size());
    for (const std::string_view row : rows)
        FUZZ_CHECK(row.size() == 9 && row[5] == '.' && allOf(row.substr(0, 5), "O-") && allOf(row.substr(6), "O-"));

    std::istringstream in{std::string(tape)};
    const std::optional<tapeunit::TapeImage> image = tapeunit::read_tape_image(in);
    FUZZ_CHECK(image && !image->bad_characters);
    if (image->too_long)
        return;
    FUZZ_CHECK(image->rows.size() == rows.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto magnitude = [&](std::size_t i) { return static_cast<unsigned>(std::abs(image->rows[i])); };
        FUZZ_CHECK(magnitude(2 * k) == words[k] >> 8);
        FUZZ_CHECK(magnitude(2 * k + 1) == (words[k] & 0xFF));
    }
}

void checkLoad(const std::string& hex, const std::vector<unsigned>& words)
{
    std::istringstream file(hex);
    const ParsedProgram loaded = parseProgram(file);
    FUZZ_CHECK(!loaded.corrupt);
    const std::size_t expected = std::min<std::size_t>(words.size(), programFileCells);
    FUZZ_CHECK(loaded.stores.size() == expected);
    FUZZ_CHECK(loaded.full == (words.size() >= static_cast<std::size_t>(programFileCells)));
    for (std::size_t k = 0; k < expected; ++k) {
        FUZZ_CHECK(loaded.stores[k].first == static_cast<int>(k));
        FUZZ_CHECK(loaded.stores[k].second == words[k]);
    }
}

void checkNames(std::string_view names)
{
    for (const std::string_view line : linesOf(names)) {
        FUZZ_CHECK(line.starts_with('.') || line.starts_with('#'));
        const std::size_t gap = line.find("   ");
        // A label always has a name; an equate's may be empty ("# 10").
        FUZZ_CHECK(gap != std::string_view::npos && (gap > 1 || line.starts_with('#')));
        FUZZ_CHECK(line.substr(0, gap).find(' ') == std::string_view::npos);
        // A negative value keeps its minus sign inside the width.
        const std::string_view value = line.substr(gap + 3);
        const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
        FUZZ_CHECK(value.size() >= (line.starts_with('.') ? 2u : 4u));
        FUZZ_CHECK(!digits.empty() && allOf(digits, upperHex));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::ostringstream messages;
    tavika::Assembler assembler(messages);
    tavika::SymbolPass pass;
    std::ostringstream hex;
    std::ostringstream tape;
    tavika::Outcome outcome;
    try {
        std::istringstream first(source);
        tavika::SourceReader firstReading(first, "fuzz.vxs");
        pass = assembler.build_sym_table(firstReading);
        std::istringstream second(source);
        tavika::SourceReader secondReading(second, "fuzz.vxs");
        outcome = assembler.translate_asm(secondReading, pass.symbols, hex, &tape);
    } catch (const tavika::AssemblyStop& stop) {
        // A stop before encoding: a one-line report, nothing more to check.
        FUZZ_CHECK(std::string_view(stop.what()).find('\n') == std::string_view::npos);
        return 0;
    }

    const std::vector<unsigned> words = checkHex(hex.str());
    FUZZ_CHECK(static_cast<long long>(words.size()) == outcome.words);
    checkTape(tape.str(), words);
    checkLoad(hex.str(), words);
    checkNames(pass.names);
    if (!outcome.complete)
        FUZZ_CHECK(messages.str().find("Assembly Failed at:- ") != std::string::npos);
    return 0;
}
