#pragma once

#include "op_table.h"

#include <string>

namespace tavika {

// What a field of an instruction word stands for, as the warnings and the word readings see it.
enum class FieldRole {
    reg,        // a register, r0-rf
    low_reg,    // a register of which only r0-r7 can be named (the "& 7" fields)
    store_reg,  // st's register: r8-rf make the indexed store
    address,    // an address or count, 0-FF
    sys_code,   // sys's function code, 000-FFF
    value       // a data or hex word: any 16 bits
};

FieldRole field_role(OpType type, const TypeRule& rule, const FieldUse& field);

// How the machine reads a word, written as the source would write it: "shr r0, $02",
// "sys $065", "jmp $2C" (a jump keeps only the low byte of a direct word); "hlt" for 0000 and
// "an illegal word" for the other words of opcode 0.
std::string read_as(const OpTable& table, unsigned word);

}  // namespace tavika
