#include "listing.h"

#include <ostream>

namespace tavika {

namespace {

// The columns are as wide as a two-digit address and a word: "00  B105  ". Addresses past FF
// take the digits they need and push the rest of their line along.
constexpr std::string_view no_word = "          ";

// The words' text is handed to the file in pieces of about this size.
constexpr std::size_t piece = 1 << 16;

void append_hex(std::string& text, unsigned long long value, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char buffer[16];
    int length = 0;
    do {
        buffer[length++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0 && length < 16);
    for (int pad = length; pad < width; ++pad)
        text += '0';
    while (length > 0)
        text += buffer[--length];
}

void append_number(std::string& text, int number, std::size_t width)
{
    const std::string digits = std::to_string(number);
    if (digits.size() < width)
        text.append(width - digits.size(), ' ');
    text += digits;
}

}  // namespace

void Listing::source_line(int number, std::string_view raw)
{
    if (holding_)
        write_held(no_word);
    held_.assign(raw);
    held_number_ = number;
    holding_ = true;
}

void Listing::word(long long address, unsigned word)
{
    std::string columns;
    append_hex(columns, static_cast<unsigned long long>(address), 2);
    columns += "  ";
    append_hex(columns, word & 0xFFFF, 4);
    if (holding_) {
        columns += "  ";
        write_held(columns);
        return;
    }
    // A later word of the same line: its address and word alone.
    text_ += columns;
    text_ += '\n';
    flush_if_large();
}

void Listing::write_held(std::string_view columns)
{
    text_ += columns;
    append_number(text_, held_number_, 5);
    if (!held_.empty()) {
        text_ += "  ";
        text_ += held_;
    }
    text_ += '\n';
    holding_ = false;
    flush_if_large();
}

void Listing::flush_if_large()
{
    if (text_.size() > piece) {
        file_ << text_;
        text_.clear();
    }
}

void Listing::finish()
{
    if (holding_)
        write_held(no_word);
    file_ << text_;
    text_.clear();
}

}  // namespace tavika
