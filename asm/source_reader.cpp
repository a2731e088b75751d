#include "source_reader.h"

#include "assembly_stop.h"
#include "listing.h"

#include <algorithm>
#include <cstring>

namespace tavika {

namespace {

// The first line feed or carriage return at or after `from`. Carriage returns are rare, so
// the line feed is found first and only the line before it is searched for one.
std::size_t find_line_break(const std::string& data, std::size_t from)
{
    if (from >= data.size())
        return std::string::npos;
    const char* start = data.data() + from;
    const char* end = data.data() + data.size();
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
    const char* line_end = feed ? feed : end;
    const auto* ret = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(line_end - start)));
    if (ret)
        return static_cast<std::size_t>(ret - data.data());
    return feed ? static_cast<std::size_t>(feed - data.data()) : std::string::npos;
}

// Reads double up to this size, which keeps the reads of a large source few.
constexpr std::size_t largest_piece = 1 << 16;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

[[noreturn]] void cannot_read(const std::filesystem::path& filename)
{
    throw AssemblyStop("Error: cannot read the source file \"" + filename.string() + "\"");
}

}  // namespace

// Blanks off both ends, tabs inside turned into spaces, the ";" comment cut off (blanks
// before it stay, a text can end in one).
void clean_line(std::string_view raw, std::string& line)
{
    std::size_t first = 0;
    std::size_t last = raw.size();
    while (first < last && is_blank(raw[first]))
        ++first;
    while (last > first && is_blank(raw[last - 1]))
        --last;
    raw = raw.substr(first, last - first);
    if (const auto comment = raw.find(';'); comment != std::string_view::npos)
        raw = raw.substr(0, comment);
    // Assigned rather than made anew: a reader hands on millions of lines through one string.
    line.assign(raw);
    for (char& c : line)
        if (c == '\t')
            c = ' ';
}

SourceReader::SourceReader(const std::filesystem::path& filename) : filename_(filename)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(filename, ignored))
        cannot_read(filename);
    // A run reads its source twice; a pipe or a device would give its lines only once.
    if (std::filesystem::exists(filename, ignored) && !std::filesystem::is_regular_file(filename, ignored))
        throw AssemblyStop("Error: the source file \"" + filename.string() + "\" is not a regular file");
    file_.open(filename, std::ios::binary);
    if (!file_)
        cannot_read(filename);
    size_ = std::filesystem::file_size(filename, ignored);
    if (ignored)
        size_ = 0;
    skip_byte_order_mark();
}

SourceReader::SourceReader(std::istream& in, const std::filesystem::path& name) : filename_(name), in_(&in)
{
    skip_byte_order_mark();
}

void SourceReader::skip_byte_order_mark()
{
    read_more();
    // A byte order mark that some editors put at the start is not part of the first line.
    if (data_.starts_with("\xEF\xBB\xBF"))
        position_ = 3;
}

bool SourceReader::read_more()
{
    if (end_of_file_)
        return false;
    data_.erase(0, position_);
    position_ = 0;
    const std::size_t had = data_.size();
    data_.resize(had + piece_);
    in_->read(data_.data() + had, static_cast<std::streamsize>(piece_));
    piece_ = std::min(2 * piece_, largest_piece);
    data_.resize(had + static_cast<std::size_t>(in_->gcount()));
    if (in_->bad())
        cannot_read(filename_);
    if (!*in_)
        end_of_file_ = true;
    return data_.size() > had;
}

bool SourceReader::raw_line(std::string_view& raw, bool& has_break)
{
    // A line ends at a line feed, a carriage return and line feed, or a carriage return.
    std::size_t end = find_line_break(data_, position_);
    // A carriage return last in the piece may be the first half of a pair.
    while (end == std::string::npos || (data_[end] == '\r' && end + 1 == data_.size() && !end_of_file_)) {
        const std::size_t offset = end == std::string::npos ? data_.size() - position_ : end - position_;
        if (!read_more())
            break;
        end = find_line_break(data_, offset);
    }
    if (position_ >= data_.size())
        return false;
    has_break = end != std::string::npos;
    if (!has_break)
        end = data_.size();
    raw = std::string_view(data_).substr(position_, end - position_);
    position_ = end;
    if (has_break)
        position_ += (data_[end] == '\r' && end + 1 < data_.size() && data_[end + 1] == '\n') ? 2 : 1;
    ++number_;
    if (listing_)
        listing_->source_line(number_, raw);
    return true;
}

bool SourceReader::next(SourceLine& line)
{
    std::string_view raw;
    bool has_break = false;
    while (raw_line(raw, has_break)) {
        // Block comments run from a line that is exactly "{" to the next line that is
        // exactly "}"; they do not nest.
        if (in_comment_) {
            if (raw == "}")
                in_comment_ = false;
            continue;
        }
        if (raw == "{" && has_break) {
            in_comment_ = true;
            continue;
        }
        clean_line(raw, line.text);
        if (!line.text.empty()) {
            line.line = number_;
            return true;
        }
    }
    return false;
}

}  // namespace tavika
