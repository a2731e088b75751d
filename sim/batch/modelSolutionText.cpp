#include "batch/modelSolution.h"

#include "batch/jsonText.h"
#include "batch/runReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>
#include <vector>

// The filled-in case file as text, apart from the model's runs: it needs only the case file as
// read and the values, so a reader of case files can check it on its own.

namespace {

using What = GradeCase::SolutionSpot::What;

// A string as a TOML basic string writes it, or, when `text` holds a byte that is not part of
// valid UTF-8 (which no TOML string can hold, and no escape reads back as), where that byte is.
struct TomlString {
    std::string text;
    std::optional<std::size_t> notUtf8;
};

TomlString tomlString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            char32_t ignored = 0;
            const std::size_t length = jsonText::sequenceLength(std::string_view(text).substr(at), ignored);
            if (length == 0)
                return {std::string(), at};
            out.append(text, at, length);
            at += length;
            continue;
        }
        ++at;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return {out + '"', std::nullopt};
}

std::string quotedWord(int word)
{
    return "\"" + RunReport::hexWord(word) + "\"";
}

// What stands in the file for the value a spot of `filled` holds; nothing, with `why` set,
// when no TOML text can stand for it.
std::optional<std::string> written(const GradeCase::SolutionSpot& spot, const GradeCase& filled, std::string* why)
{
    const GradeCase::Expect& expect = filled.expect;
    const auto notUtf8 = [&](const std::string& what, const std::string& text, std::size_t at) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(text[at]));
        *why = "the model's " + what + " holds the byte " + byte + ", which is not UTF-8: no case file can expect it";
        return std::nullopt;
    };
    switch (spot.what) {
    case What::stop: {
        const TomlString stop = tomlString(*expect.stop);
        if (stop.notUtf8)
            return notUtf8("stop", *expect.stop, *stop.notUtf8);
        return stop.text;
    }
    case What::reg:
        return quotedWord(expect.registers.at(spot.index));
    case What::cell:
    case What::cellRun: {
        auto run = expect.memory.upper_bound(spot.index);
        --run;
        const std::string word = quotedWord(run->second[static_cast<std::size_t>(spot.index - run->first)]);
        return spot.what == What::cell ? word : "[" + word + "]";
    }
    case What::console: {
        std::string list = "[";
        for (std::size_t i = 0; i < expect.console->size(); ++i) {
            const std::string& line = (*expect.console)[i];
            const TomlString text = tomlString(line);
            if (text.notUtf8)
                return notUtf8("console line " + std::to_string(i + 1), line, *text.notUtf8);
            list += (list.size() > 1 ? ", " : "") + text.text;
        }
        return list + "]";
    }
    case What::notes: {
        std::string list = "[";
        for (const GradeCase::Note& note : *expect.notes)
            list += (list.size() > 1 ? ", " : "") + std::string("[") + std::to_string(note.number) + ", "
                + nlohmann::json(RunReport::roundedMs(note.lengthMs)).dump() + "]";
        return list + "]";
    }
    }
    return std::string();
}

// The byte offset of a place as TOML counts it: lines from 1, columns from 1 in characters.
std::size_t offsetOf(const std::string& text, const GradeCase::Place& place)
{
    std::size_t at = 0;
    for (long line = 1; line < place.line && at < text.size(); ++at)
        if (text[at] == '\n')
            ++line;
    for (long column = 1; column < place.column && at < text.size(); ++column) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

// How long the string that starts at `at` is, quotes included: basic or literal, on one line
// or on many.
std::size_t stringLength(const std::string& text, std::size_t at)
{
    const char quote = text[at];
    const std::string close = text.compare(at, 3, std::string(3, quote)) == 0 ? std::string(3, quote)
                                                                              : std::string(1, quote);
    std::size_t end = at + close.size();
    while (end < text.size() && text.compare(end, close.size(), close) != 0)
        end += quote == '"' && text[end] == '\\' ? 2 : 1;
    return std::min(end + close.size(), text.size()) - at;
}

} // namespace

std::optional<std::string> ModelSolution::filledText(const std::string& text, const GradeCases& read,
                                                     const GradeCases& filled, const std::string& name,
                                                     std::string* error)
{
    // A byte-order mark is no character of the first line to the TOML reader: places are
    // counted after it, and it stays in front.
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t start = std::string_view(text).starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    const std::string body = text.substr(start);
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> edits;
    for (std::size_t i = 0; i < read.cases.size(); ++i)
        for (const GradeCase::SolutionSpot& spot : read.cases[i].expect.fromSolution) {
            std::string why;
            const std::optional<std::string> value = written(spot, filled.cases[i], &why);
            if (!value) {
                if (error)
                    *error = name + ":" + std::to_string(spot.at.line) + ":" + std::to_string(spot.at.column)
                        + ": case \"" + read.cases[i].name + "\": " + why;
                return std::nullopt;
            }
            const std::size_t at = offsetOf(body, spot.at);
            edits.emplace_back(at, stringLength(body, at), *value);
        }
    // From the end back, so that each edit leaves the places before it where they were.
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::string out = body;
    for (const auto& [at, length, value] : edits)
        out.replace(at, length, value);
    return text.substr(0, start) + out;
}
