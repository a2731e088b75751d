#include "listing.h"

#include <cstring>
#include <ostream>

namespace tavika {

namespace {

// The columns are as wide as the address and a word: "00  B105  ", "105  5105  ". The address
// has at least two digits; a line that gives no word gets blanks as wide as the next word's.
constexpr std::size_t word_columns = 8; // two blanks, the word, two blanks

std::size_t hex_digits(unsigned long long value)
{
    std::size_t count = 1;
    while (value >>= 4)
        ++count;
    return count < 2 ? 2 : count;
}

// The listing's text is handed to the file in pieces of about this size.
constexpr std::size_t piece = 1 << 16;

constexpr char digits[] = "0123456789ABCDEF";

// An address (at least two digits), two blanks and a word: "0A  B105".
std::size_t address_and_word(char* out, unsigned long long address, unsigned word)
{
    char reversed[16];
    int length = 0;
    do {
        reversed[length++] = digits[address & 0xF];
        address >>= 4;
    } while (address != 0 && length < 16);
    if (length < 2)
        reversed[length++] = '0';
    std::size_t at = 0;
    while (length > 0)
        out[at++] = reversed[--length];
    out[at++] = ' ';
    out[at++] = ' ';
    for (int shift = 12; shift >= 0; shift -= 4)
        out[at++] = digits[(word >> shift) & 0xF];
    return at;
}

}  // namespace

void Listing::source_line(int number, std::string_view raw)
{
    // Handed on only between lines, so that a line waiting for its word is still here.
    if (text_.size() > piece) {
        file_ << text_;
        text_.clear();
    }
    char number_text[12];
    std::size_t digit_count = 0;
    for (unsigned value = static_cast<unsigned>(number); value != 0 || digit_count == 0; value /= 10)
        number_text[digit_count++] = static_cast<char>('0' + value % 10);
    const std::size_t number_width = digit_count < 5 ? 5 : digit_count;
    columns_ = hex_digits(next_address_) + word_columns;
    const std::size_t length = columns_ + number_width + (raw.empty() ? 0 : 2 + raw.size()) + 1;
    // The line goes in at once, in one piece, with blanks for its columns, which its first word fills.
    held_at_ = text_.size();
    holding_ = true;
    text_.resize(held_at_ + length, ' ');
    char* out = text_.data() + held_at_ + columns_ + number_width;
    for (std::size_t i = 0; i < digit_count; ++i)
        *--out = number_text[i];
    out = text_.data() + held_at_ + columns_ + number_width;
    if (!raw.empty()) {
        out += 2;
        std::memcpy(out, raw.data(), raw.size());
        out += raw.size();
    }
    *out = '\n';
}

void Listing::word(long long address, unsigned word)
{
    char columns[32];
    const std::size_t length = address_and_word(columns, static_cast<unsigned long long>(address), word & 0xFFFF);
    next_address_ = static_cast<unsigned long long>(address) + 1;
    if (holding_) {
        holding_ = false;
        // "00  B105" and its two blanks fill the blanks; an address that is not the next one
        // (never, as words are placed one after another) may need more room.
        if (length + 2 == columns_)
            std::memcpy(text_.data() + held_at_, columns, length);
        else
            text_.replace(held_at_, columns_ - 2, columns, length);
        return;
    }
    // A later word of the same line: its address and word alone.
    columns[length] = '\n';
    text_.append(columns, length + 1);
}

void Listing::finish()
{
    holding_ = false;
    file_ << text_;
    text_.clear();
}

}  // namespace tavika
