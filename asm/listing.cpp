#include "listing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>

namespace tavika {

namespace {

// The columns are as wide as the address and a word: "00  B105  ", "105  5105  ". The address
// has at least two digits; a line that gives no word gets blanks as wide as the next word's.
constexpr std::size_t word_columns = 8; // two blanks, the word, two blanks

std::size_t hex_digits(unsigned long long value)
{
    const std::size_t count = (static_cast<std::size_t>(std::bit_width(value)) + 3) / 4;
    return count < 2 ? 2 : count;
}

// The listing's text is handed to the file in pieces of about this size.
constexpr std::size_t piece = 1 << 20;

constexpr char digits[] = "0123456789ABCDEF";

// An address (at least two digits), two blanks and a word: "0A  B105". Each digit is taken
// straight from its place in the number: a listing writes one of these a word.
inline std::size_t address_and_word(char* out, unsigned long long address, unsigned word)
{
    const std::size_t count = hex_digits(address);
    for (char* digit = out + count; digit != out; address >>= 4)
        *--digit = digits[address & 0xF];
    out[count] = ' ';
    out[count + 1] = ' ';
    out[count + 2] = digits[(word >> 12) & 0xF];
    out[count + 3] = digits[(word >> 8) & 0xF];
    out[count + 4] = digits[(word >> 4) & 0xF];
    out[count + 5] = digits[word & 0xF];
    return count + 6;
}

}  // namespace

// Room for `length` more characters at the end of the text, and `slack` more after them that
// short pieces may be copied over whole before the next piece writes its own characters
// there; the text grows only for a line longer than any before and is never filled first.
constexpr std::size_t slack = 32;
constexpr char blanks[slack + 1] = "                                ";

inline char* Listing::room(std::size_t length)
{
    if (used_ + length + slack > text_.size())
        text_.resize(std::max(2 * text_.size(), used_ + length + slack + piece));
    char* const at = text_.data() + used_;
    used_ += length;
    return at;
}

void Listing::source_line(int number, std::string_view raw)
{
    // Handed on only between lines, so that a line waiting for its word is still here.
    if (used_ > piece) {
        file_.write(text_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }
    // Lines come one after another: the next number is the last one's digits counted on by one,
    // without dividing; any other number is written out afresh.
    constexpr std::size_t most = number_digits;
    if (number == number_ + 1 && number_ > 0) {
        std::size_t i = most;
        while (i > most - number_count_ && number_text_[i - 1] == '9')
            number_text_[--i] = '0';
        if (i == most - number_count_)
            number_text_[most - ++number_count_] = '1';
        else
            ++number_text_[i - 1];
    } else {
        number_count_ = 0;
        for (unsigned value = static_cast<unsigned>(number); value != 0 || number_count_ == 0; value /= 10)
            number_text_[most - ++number_count_] = static_cast<char>('0' + value % 10);
    }
    number_ = number;
    const std::size_t number_width = number_count_ < 5 ? 5 : number_count_;
    columns_ = hex_digits(next_address_) + word_columns;
    const std::size_t lead = columns_ + number_width - number_count_; // blanks before the number
    const std::size_t length = lead + number_count_ + (raw.empty() ? 0 : 2 + raw.size()) + 1;
    // The line goes in at once, in one piece, with blanks for its columns, which its first word fills.
    held_at_ = used_;
    holding_ = true;
    char* out = room(length);
    if (lead <= slack)
        std::memcpy(out, blanks, slack);
    else
        std::memset(out, ' ', lead);
    out += lead;
    // The digits with what follows them in `number_text_`, which the line's own text covers.
    std::memcpy(out, number_text_ + most - number_count_, number_digits);
    out += number_count_;
    if (!raw.empty()) {
        *out++ = ' ';
        *out++ = ' ';
        std::memcpy(out, raw.data(), raw.size());
        out += raw.size();
    }
    *out = '\n';
}

void Listing::word(long long address, unsigned word)
{
    const auto at = static_cast<unsigned long long>(address);
    const std::size_t length = hex_digits(at) + 6;
    next_address_ = at + 1;
    if (holding_) {
        holding_ = false;
        // "00  B105" and its two blanks fill the blanks; an address that is not the next one
        // (never, as words are placed one after another) may need more room.
        if (length + 2 == columns_) {
            address_and_word(text_.data() + held_at_, at, word & 0xFFFF);
            return;
        }
        char columns[32];
        address_and_word(columns, at, word & 0xFFFF);
        const std::size_t width = columns_ - 2;
        if (length > width) {
            room(length - width);
            std::memmove(text_.data() + held_at_ + length, text_.data() + held_at_ + width,
                         used_ - (held_at_ + length));
        } else {
            std::memmove(text_.data() + held_at_ + length, text_.data() + held_at_ + width, used_ - (held_at_ + width));
            used_ -= width - length;
        }
        std::memcpy(text_.data() + held_at_, columns, length);
        return;
    }
    // A later word of the same line: its address and word alone.
    char* const out = room(length + 1);
    address_and_word(out, at, word & 0xFFFF);
    out[length] = '\n';
}

void Listing::finish()
{
    holding_ = false;
    file_.write(text_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

}  // namespace tavika
