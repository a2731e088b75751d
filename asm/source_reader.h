#pragma once

#include "statement.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavika {

class Listing;

// Reads a source file line by line and hands on its cleaned lines: block comments gone,
// blanks off both ends, tabs made spaces, ";" comments cut, empty lines dropped. Only a
// piece of the file is held at a time, so a run can read the source once per pass without
// keeping it all.
class SourceReader {
public:
    // Throws AssemblyStop when the file cannot be opened.
    explicit SourceReader(const std::filesystem::path& filename);
    // Reads an open stream instead; `name` stands for it in reports. The stream must outlive
    // the reader.
    SourceReader(std::istream& in, const std::filesystem::path& name);

    // The next cleaned line into `line`; false at the end of the file. Throws AssemblyStop
    // when reading fails.
    bool next(SourceLine& line);

    // Hands every line as the file holds it to `listing` as it is read, comment lines too.
    void list_into(Listing* listing) { listing_ = listing; }

    // The size of the whole file.
    std::uintmax_t size_in_bytes() const { return size_; }

private:
    // The next line as it stands in the file, without its line break.
    bool raw_line(std::string_view& raw, bool& has_break);
    bool read_more();
    void skip_byte_order_mark();

    std::filesystem::path filename_;
    std::ifstream file_;
    std::istream* in_ = &file_;
    std::string data_;
    std::size_t position_ = 0;
    // How much the next read asks for: small at first, as most sources are small.
    std::size_t piece_ = 1 << 12;
    bool end_of_file_ = false;
    bool in_comment_ = false;
    int number_ = 0;
    Listing* listing_ = nullptr;
    std::uintmax_t size_ = 0;
};

// The cleaned line of a raw source line, into `line`.
void clean_line(std::string_view raw, std::string& line);

}  // namespace tavika
