// Writes an assembler source of a given number of statements for the tavika benchmark:
// blocks of ten statements with labels, equates, forward references, a text string,
// operator chains (one of them printing its token list) and data words.

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: bench_asm_generate <statements> <source file>\n";
        return 2;
    }
    const long statements = std::stol(argv[1]);
    const long blocks = (statements + 9) / 10;
    std::ofstream out(argv[2], std::ios::binary);
    out << "{\nGenerated benchmark source: " << blocks * 10 << " statements\n}\n";
    for (long i = 0; i < blocks; ++i) {
        const long next = (i + 1) % blocks;
        out << "#E" << i << ' ' << i % 200 << "\n"
            << ". L" << i << " add r1, r2, r3      ; block " << i << "\n"
            << "ld r" << i % 8 << ", E" << i << " + 3\n"
            << "lda r2, L" << i << " & 255\n"
            << "jmp L" << next << " & 255\n"
            << "st $40, r9\n"
            << "sys $102\n"
            << "%t\n"
            << ". M" << i << "\n"
            << "Text number " << i << "\n"
            << "%c\n"
            << "djnz r3, L" << i << " & 255\n"
            << "ld r1, E" << i << " - 1 - 1\n"
            << "d -" << i % 100 << "\n";
    }
    return out ? 0 : 1;
}
