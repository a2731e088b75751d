#include "assembler.h"
#include "assembly_stop.h"

#include <fstream>
#include <iterator>

namespace tavika {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Blanks off both ends, tabs inside turned into spaces, the ";" comment cut off
// (blanks before it stay, a text can end in one).
std::string clean(std::string_view raw)
{
    std::size_t first = 0;
    std::size_t last = raw.size();
    while (first < last && is_blank(raw[first]))
        ++first;
    while (last > first && is_blank(raw[last - 1]))
        --last;
    std::string line(raw.substr(first, last - first));
    for (char& c : line)
        if (c == '\t')
            c = ' ';
    if (const auto comment = line.find(';'); comment != std::string::npos)
        line.erase(comment);
    return line;
}

}  // namespace

SourceLines Assembler::read_and_clean_asm(const std::filesystem::path& filename)
{
    source_ = filename;
    std::ifstream file(filename, std::ios::binary);
    std::error_code ignored;
    if (!file || std::filesystem::is_directory(filename, ignored))
        throw AssemblyStop("Error: cannot read the source file \"" + filename.string() + "\"");
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw AssemblyStop("Error: cannot read the source file \"" + filename.string() + "\"");

    SourceLines lines;
    bool in_comment = false;
    int number = 0;
    // A byte order mark that some editors put at the start is not part of the first line.
    std::size_t start = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < source.size()) {
        // A line ends at a line feed, a carriage return and line feed, or a carriage return.
        std::size_t end = source.find_first_of("\r\n", start);
        const bool has_break = end != std::string::npos;
        if (!has_break)
            end = source.size();
        const std::string_view raw(source.data() + start, end - start);
        start = end;
        if (has_break)
            start += (source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n') ? 2 : 1;
        ++number;

        // Block comments run from a line that is exactly "{" to the next line that is
        // exactly "}"; they do not nest.
        if (in_comment) {
            if (raw == "}")
                in_comment = false;
            continue;
        }
        if (raw == "{" && has_break) {
            in_comment = true;
            continue;
        }
        std::string line = clean(raw);
        if (!line.empty())
            lines.push_back({number, std::move(line)});
    }
    return lines;
}

}  // namespace tavika
