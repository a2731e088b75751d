#pragma once

#include "core/word.h"

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Reading the two files an assembled program comes in: the hex program file and the names
// file. Pure reading: nothing here touches the machine, so a load can be checked whole before
// anything is stored.

// The number of memory cells a program file can fill.
inline constexpr int programFileCells = 256;

// The table from an address to its label, leading "." included.
using Labels = std::map<int, std::string>;

// What reading a program file gives: the words to store, with their addresses, one word a
// cell (the last the file gives it), in the order the cells first appear; whether memory
// filled up; whether a line was damaged.
struct ParsedProgram {
    std::vector<std::pair<int, Word>> stores;
    bool full = false;
    bool longer = false; // words or addresses follow once memory is full: they were not loaded
    bool corrupt = false;
};

// Every line is checked before anything is stored, so a damaged file loads nothing rather
// than leaving a cell that cannot be read back. Reading stops where memory is full: of what
// follows only the first line that is not blank or a remark is read, to tell a program
// longer than memory from one that fills it exactly, so a file of any size loads in the time
// its first words take.
ParsedProgram parseProgram(std::istream& file);

// Label lines of a names file: ".name   1A". Equate lines and lines whose value is not a
// memory address are passed over.
void readLabels(std::istream& file, Labels& labels);
