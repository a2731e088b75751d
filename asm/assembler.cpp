#include "assembler.h"
#include "assembly_stop.h"
#include "listing.h"
#include "source_reader.h"

#include <fstream>
#include <vector>

namespace tavika {

namespace {

// Outputs of a large program run to tens of megabytes: a larger buffer saves system calls.
constexpr std::size_t output_buffer = 1 << 16;

void open_output(std::ofstream& file, std::vector<char>& buffer, const std::filesystem::path& name)
{
    buffer.resize(output_buffer);
    // The buffer must be set before the open to take effect, and it must outlive the stream, so
    // the caller declares its vectors ahead of its streams.
    file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.open(name, std::ios::binary | std::ios::trunc);
}

void check_written(std::ofstream& file, const std::filesystem::path& name)
{
    // Closing flushes the last buffered bytes, so a full disk may show only here; the fail state
    // also keeps earlier write errors.
    file.close();
    if (file.fail())
        throw AssemblyStop("Error: cannot write the file \"" + name.string() + "\"");
}

}  // namespace

Assembler::Assembler(std::ostream& out) : out_(out), reg_table_(build_reg_table()), op_table_(build_op_table())
{
    reg_by_character_.fill(-1);
    for (const auto& [name, number] : reg_table_)
        reg_by_character_[static_cast<unsigned char>(name[1])] = static_cast<std::int8_t>(number);
    // The keys follow the order of op_table_, so an index into one fits the other.
    for (const OpEntry& entry : op_table_)
        op_keys_.push_back(*packed_mnemonic(entry.instr));
}

Outcome Assembler::assemble(const std::filesystem::path& filename, const std::filesystem::path& outputfilename,
                            const std::filesystem::path& names, const std::optional<std::filesystem::path>& ptr)
{
    return assemble(filename, outputfilename, names, ptr, std::nullopt);
}

Outcome Assembler::assemble(const std::filesystem::path& filename, const std::filesystem::path& outputfilename,
                            const std::filesystem::path& names, const std::optional<std::filesystem::path>& ptr,
                            const std::optional<std::filesystem::path>& listing)
{
    source_ = filename;
    std::vector<char> names_buffer;
    std::vector<char> tape_buffer;
    std::vector<char> hex_buffer;
    std::ofstream names_file;
    open_output(names_file, names_buffer, names);
    if (!names_file)
        throw AssemblyStop("Error: cannot create the names file \"" + names.string() + "\"");
    std::ofstream tape_file;
    if (ptr) {
        open_output(tape_file, tape_buffer, *ptr);
        if (!tape_file)
            throw AssemblyStop("Error: cannot create the tape image \"" + ptr->string() + "\"");
    }

    SymbolTable symbols;
    {
        SourceReader source(filename);
        SymbolPass pass = build_sym_table(source);
        names_file << pass.names;
        symbols = std::move(pass.symbols);
    }

    SourceReader source(filename);
    std::ofstream hex_file;
    open_output(hex_file, hex_buffer, outputfilename);
    if (!hex_file)
        throw AssemblyStop("Error: cannot create the hex program file \"" + outputfilename.string() + "\"");
    // The listing is made beside the hex program file, as it lists the same words.
    std::ofstream listing_file;
    std::optional<Listing> lister;
    if (listing) {
        // The listing gathers its own pieces of text: they go to the file as they are, uncopied.
        listing_file.rdbuf()->pubsetbuf(nullptr, 0);
        listing_file.open(*listing, std::ios::binary | std::ios::trunc);
        if (!listing_file)
            throw AssemblyStop("Error: cannot create the listing \"" + listing->string() + "\"");
        lister.emplace(listing_file);
        source.list_into(&*lister);
    }
    const Outcome outcome =
        translate_asm(source, symbols, hex_file, ptr ? &tape_file : nullptr, lister ? &*lister : nullptr);

    // Only a run whose every output is safely written is OK. The hex program file is closed
    // before the listing's last text goes out: a listing dated before its hex program file is
    // taken for one of an earlier assembly.
    check_written(hex_file, outputfilename);
    if (lister)
        lister->finish();
    if (listing)
        check_written(listing_file, *listing);
    check_written(names_file, names);
    if (ptr)
        check_written(tape_file, *ptr);
    if (outcome.complete)
        out_ << "Seems OK\n";
    return outcome;
}

}  // namespace tavika
