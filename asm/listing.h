#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tavika {

// The listing file: every source line as written, beside the address and the word of each
// word it gave. The source reader hands on each line as it reads it, and encoding hands on
// the words of the line read last, so the listing follows the source without holding it.
class Listing {
public:
    explicit Listing(std::ostream& file) : file_(file) {}

    // A line as the file holds it, without its line break; `number` counts from 1.
    void source_line(int number, std::string_view raw);
    // A word of the line read last; the second and later words of a line (a text string's)
    // get lines of their own under it.
    void word(long long address, unsigned word);
    // Writes out whatever is gathered.
    void finish();

private:
    char* room(std::size_t length);

    std::ostream& file_;
    // The listing's text not yet handed to the file: its first `used_` characters.
    std::vector<char> text_;
    std::size_t used_ = 0;
    // Where the line read last stands in `text_` while its columns wait for its first word.
    std::size_t held_at_ = 0;
    std::size_t columns_ = 0; // how wide its columns are
    bool holding_ = false;
    // The number of the line read last, and its decimal digits at the end of `number_text_`.
    int number_ = 0;
    static constexpr std::size_t number_digits = 12;
    char number_text_[2 * number_digits] = {};
    std::size_t number_count_ = 0;
    // The address the next word is expected at, which sets the columns' width.
    unsigned long long next_address_ = 0;
};

}  // namespace tavika
