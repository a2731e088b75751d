#include "assembler.h"
#include "assembly_stop.h"

#include <fstream>

namespace tavika {

namespace {

void check_written(std::ofstream& file, const std::filesystem::path& name)
{
    file.close();
    if (file.fail())
        throw AssemblyStop("Error: cannot write the file \"" + name.string() + "\"");
}

}  // namespace

Assembler::Assembler(std::ostream& out) : out_(out), reg_table_(build_reg_table()), op_table_(build_op_table())
{
    for (std::size_t i = 0; i < op_table_.size(); ++i)
        op_index_.emplace(op_table_[i].instr, i);
}

std::vector<Encoded> Assembler::assemble(const std::filesystem::path& filename,
                                         const std::filesystem::path& outputfilename,
                                         const std::filesystem::path& names,
                                         const std::optional<std::filesystem::path>& ptr)
{
    source_ = filename;
    std::ofstream names_file(names, std::ios::binary | std::ios::trunc);
    if (!names_file)
        throw AssemblyStop("Error: cannot create the names file \"" + names.string() + "\"");
    std::ofstream tape_file;
    if (ptr) {
        tape_file.open(*ptr, std::ios::binary | std::ios::trunc);
        if (!tape_file)
            throw AssemblyStop("Error: cannot create the tape image \"" + ptr->string() + "\"");
    }

    SourceLines lines = read_and_clean_asm(filename);
    section_ = 'c';
    Placement placed = add_pat_codes(build_sym_table(std::move(lines), &names_file));

    std::ofstream hex_file(outputfilename, std::ios::binary | std::ios::trunc);
    if (!hex_file)
        throw AssemblyStop("Error: cannot create the hex program file \"" + outputfilename.string() + "\"");
    std::vector<Encoded> encoded = translate_asm(std::move(placed.statements), placed.symbols, hex_file, ptr ? &tape_file : nullptr);

    check_written(hex_file, outputfilename);
    check_written(names_file, names);
    if (ptr)
        check_written(tape_file, *ptr);
    return encoded;
}

}  // namespace tavika
