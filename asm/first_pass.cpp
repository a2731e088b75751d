#include "assembler.h"
#include "assembly_stop.h"
#include "hex_format.h"
#include "source_reader.h"

#include <climits>

#include <ostream>

namespace tavika {

namespace {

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
    if (!line.starts_with("#"))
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

// The next word of `text` at or after `start`, which moves past it; empty at the end.
std::string_view next_word(std::string_view text, std::size_t& start)
{
    start = text.find_first_not_of(' ', start);
    if (start == std::string_view::npos) {
        start = text.size();
        return {};
    }
    const auto end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    start = end;
    return word;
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

bool Assembler::tokenize_symbol_line(const SourceLine& l, SymbolLine& result)
{
    const std::string_view line = trim_end(skip_blanks(l.text));
    result.line = l.line;
    result.text.clear();

    const auto literal_of = [&](std::string_view text, const std::string& what) {
        try {
            return parse_literal(text);
        } catch (const LiteralError& error) {
            stop_on_value(error, l.line, what);
        }
    };

    if (line.starts_with("%s")) {
        result.kind = LineKind::setting;
        result.value = literal_of(skip_blanks(line.substr(2)), "the %s line");
        return true;
    }
    if (const auto equate = equate_parts(line)) {
        result.kind = LineKind::equate;
        result.name = equate->first;
        result.value = literal_of(equate->second, "the equate \"" + equate->first + "\"");
        return true;
    }
    // A directive is known by its first two characters; the rest of its line is ignored.
    for (const char letter : {'c', 'd', 'h', 't'}) {
        if (line.size() >= 2 && line[0] == '%' && line[1] == letter) {
            section_ = letter;
            return false;
        }
    }
    if (line.starts_with(".")) {
        const std::string_view rest = skip_blanks(line.substr(1));
        if (rest.empty())
            throw AssemblyStop(where(l.line) + "the label line has no label name");
        // The name, then the statement on the same line with its words one blank apart.
        std::size_t start = 0;
        result.kind = LineKind::label;
        result.name = next_word(rest, start);
        for (std::string_view word; !(word = next_word(rest, start)).empty();) {
            if (!result.text.empty())
                result.text += ' ';
            result.text += word;
        }
        return true;
    }
    if (line.starts_with("%m")) {
        result.kind = LineKind::origin;
        result.value = literal_of(skip_blanks(line.substr(2)), "the %m line");
        return true;
    }

    result.kind = LineKind::statement;
    switch (section_) {
    case 'd':
        result.text = "d ";
        break;
    case 't':
        result.text = "%t ";
        break;
    case 'h':
        result.text = "h ";
        result.text.append(l.text, std::min(l.text.size(), l.text.find_first_not_of('$')));
        return true;
    default:
        break;
    }
    result.text += l.text;
    return true;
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
        names += line.label ? '.' : '#';
        names += line.name;
        names += "   ";
        names += upper_hex(line.value, line.label ? 2 : 4);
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

    SourceLine source_line;
    SymbolLine line;
    while (source.next(source_line)) {
        if (!tokenize_symbol_line(source_line, line))
            continue;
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
