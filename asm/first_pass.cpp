#include "assembler.h"
#include "assembly_stop.h"
#include "hex_format.h"
#include "source_reader.h"

#include <climits>

#include <ostream>

namespace tavika {

namespace {

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view skip_blanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trim_end(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool is_name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "#", optional blanks, a name (possibly empty), at least one blank, a value.
std::optional<std::pair<std::string, std::string>> equate_parts(std::string_view line)
{
    if (!starts_with(line, "#"))
        return std::nullopt;
    std::string_view rest = skip_blanks(line.substr(1));
    std::size_t length = 0;
    while (length < rest.size() && is_name_character(rest[length]))
        ++length;
    std::string_view after = rest.substr(length);
    if (!after.empty() && after[0] == ' ')
        return std::pair<std::string, std::string>{std::string(rest.substr(0, length)), std::string(skip_blanks(after))};
    // Otherwise the blanks after "#" may separate an empty name from the value.
    if (line.size() > 1 && line[1] == ' ' && !rest.empty())
        return std::pair<std::string, std::string>{"", std::string(rest)};
    return std::nullopt;
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string_view::npos) {
        const auto end = std::min(text.find(' ', start), text.size());
        result.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

}  // namespace

std::string Assembler::where(int line) const
{
    std::string place = "Error in line " + std::to_string(line);
    if (!source_.empty())
        place += " of \"" + source_.string() + "\"";
    return place + ": ";
}

void Assembler::stop_on_value(const LiteralError& error, int line, const std::string& what) const
{
    throw AssemblyStop(where(line) + "the value of " + what + " " + error.what());
}

std::optional<SymbolLine> Assembler::tokenize_symbol_line(SourceLine l)
{
    const std::string_view line = trim_end(skip_blanks(l.text));
    SymbolLine result;
    result.line = l.line;

    const auto literal_of = [&](std::string_view text, const std::string& what) {
        try {
            return parse_literal(text);
        } catch (const LiteralError& error) {
            stop_on_value(error, l.line, what);
        }
    };

    if (starts_with(line, "%s")) {
        result.kind = LineKind::setting;
        result.value = literal_of(skip_blanks(line.substr(2)), "the %s line");
        return result;
    }
    if (const auto equate = equate_parts(line)) {
        result.kind = LineKind::equate;
        result.name = equate->first;
        result.value = literal_of(equate->second, "the equate \"" + equate->first + "\"");
        return result;
    }
    // A directive is known by its first two characters; the rest of its line is ignored.
    for (const char letter : {'c', 'd', 'h', 't'}) {
        if (line.size() >= 2 && line[0] == '%' && line[1] == letter) {
            section_ = letter;
            return std::nullopt;
        }
    }
    if (starts_with(line, ".")) {
        const std::string_view rest = skip_blanks(line.substr(1));
        if (rest.empty())
            throw AssemblyStop(where(l.line) + "the label line has no label name");
        auto parts = words(rest);
        result.kind = LineKind::label;
        result.name = std::move(parts.front());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (i > 1)
                result.text += ' ';
            result.text += parts[i];
        }
        return result;
    }
    if (starts_with(line, "%m")) {
        result.kind = LineKind::origin;
        result.value = literal_of(skip_blanks(line.substr(2)), "the %m line");
        return result;
    }

    result.kind = LineKind::statement;
    switch (section_) {
    case 'd':
        result.text = "d " + l.text;
        break;
    case 't':
        result.text = "%t " + l.text;
        break;
    case 'h':
        result.text = "h " + l.text.substr(std::min(l.text.size(), l.text.find_first_not_of('$')));
        break;
    default:
        result.text = std::move(l.text);
    }
    return result;
}

SymbolPass Assembler::build_sym_table(SourceReader& source)
{
    // A label's address is known only when the statement it labels comes. Until then its
    // names file line, and every line after it, waits here, so the file keeps source order.
    struct Waiting {
        std::string name;
        bool label = false;
        Value value = 0;
        bool redefined = false;  // an equate of the same name came after the label
    };
    std::vector<Waiting> waiting;
    const auto write_line = [](std::string& names, const Waiting& line) {
        names += line.label ? '.' + line.name + "   " + upper_hex(line.value, 2)
                            : '#' + line.name + "   " + upper_hex(line.value, 4);
        names += '\n';
    };

    SymbolPass pass;
    // A table that grows as it fills moves every name again at each step: give it room for
    // a name every few lines at once.
    pass.symbols.reserve(source.size_in_bytes() / 64);
    section_ = 'c';
    pc_ = 0;
    // The first-pass counter: where the statement would stand by the origins alone.
    long long counter = 0;
    int origin_line = 0;
    // The waiting labels take the placement counter as it stands.
    const auto settle = [&] {
        for (Waiting& name : waiting) {
            if (name.label) {
                name.value = pc_;
                if (!name.redefined)
                    pass.symbols.define(name.name, pc_);
            }
            write_line(pass.names, name);
        }
        waiting.clear();
    };
    const auto place = [&](const std::string& text, int line) {
        settle();
        if (counter == LLONG_MAX)
            throw AssemblyStop(where(origin_line) + "the value of the %m line is too large");
        ++counter;
        pc_ += statement_words(text, line);
    };

    for (SourceLine source_line; source.next(source_line);) {
        std::optional<SymbolLine> classified = tokenize_symbol_line(std::move(source_line));
        if (!classified)
            continue;
        SymbolLine& line = *classified;
        switch (line.kind) {
        case LineKind::equate:
            pass.symbols.define(line.name, line.value);
            for (Waiting& name : waiting)
                name.redefined = name.redefined || name.name == line.name;
            if (waiting.empty())
                write_line(pass.names, {line.name, false, line.value});
            else
                waiting.push_back({std::move(line.name), false, line.value});
            break;
        case LineKind::origin:
            counter = line.value;
            origin_line = line.line;
            break;
        case LineKind::label:
            waiting.push_back({std::move(line.name), true});
            if (!line.text.empty())
                place(line.text, line.line);
            break;
        case LineKind::statement:
            place(line.text, line.line);
            break;
        case LineKind::setting:
            break;
        }
    }
    // A label that no statement follows marks the end of the program: the address after
    // the last word.
    settle();
    pass.words = pc_;
    return pass;
}

}  // namespace tavika
