/*
 * Gathers the cleaned lines of a source in memory, pulling them from a reader until it has no
 * more.
 */
#include "assembler.h"
#include "source_reader.h"

namespace tavika {

SourceLines Assembler::read_and_clean_asm(const std::filesystem::path& filename)
{
    source_ = filename;
    SourceReader reader(filename);
    SourceLines lines;
    for (SourceLine line; reader.next(line);)
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace tavika
