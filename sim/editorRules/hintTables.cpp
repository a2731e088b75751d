/*
 * Holds the typing hints as one fixed row per mnemonic and serves them as two lookup tables, one
 * for the operands and one for the effect. Both tables are made from the same rows by one helper,
 * which is told which column to take. Each is built at the first call of its accessor and then
 * handed out by reference.
 */
#include "editorRules/hintTables.h"

#include <array>

namespace {

struct HintRow {
    const char* key;
    const char* operands;
    const char* effect;
};

// One row per mnemonic keeps the two tables' keys the same.
constexpr std::array<HintRow, 25> hintRows{{
    {"add ", "rd rs rt", "r[d] <-r[s] + r[t]"},
    {"sub ", "rd rs rt", "r[d] <- r[s] - r[t]"},
    {"mul ", "rd rs rt", "r[d] <- r[s] * r[t]"},
    {"sys ", "rd rs rt", "function"},
    {"jmp ", "aa", "pc <- addr"},
    {"jmpi ", "rs rt", "pc <- r[s] + r[t]"},
    {"jp ", "rd aa", "if (r[d] > 0) pc <- addr"},
    {"jpi ", "rd rs rt", "if (r[d] > 0) pc <- r[s] + r[t]"},
    {"djnz ", "rd aa", "r[d] = r[d] - 1; if (r[d] <> 0) pc <- addr"},
    {"djnzi ", "rd rs rt", "r[d] = r[d] - 1; if (r[d] <> 0) pc <- r[s] + r[t]"},
    {"jlk ", "rd aa", "r[d] <- pc + 1; pc <- addr"},
    {"jlki ", "rd rs rt", "r[d] <- pc + 1; pc <- r[s] + r[t]"},
    {"ld ", "rd aa", "r[d] <- mem[addr]"},
    {"ldi ", "rd rs rt", "r[d] <- mem[r[s] + r[t]]"},
    {"st ", "aa rd", "mem[addr] <- r[d]"},
    {"sti ", "rs rt rd", "mem[r[s] + r[t]] <- r[d]"},
    {"lda ", "rd aa", "r[d] <- addr"},
    {"ldai ", "rd rs rt", "r[d] <- r[s] + r[t]"},
    {"xor ", "rd rs rt", "r[d] <- r[s] ^ r[t]"},
    {"and ", "rd rs rt", "r[d] <- r[s] & r[t]"},
    {"cp ", "rd rs", "r[d] <- r[s]"},
    {"shr ", "rd aa", "r[d] <- r[d] >> addr"},
    {"shri ", "rd rs rt", "r[d] <- r[d] >> r[s] + r[t]"},
    {"shl ", "rd aa", "r[d] <- r[d] << addr"},
    {"shli ", "rd rs rt", "r[d] <- r[d] << r[s] + r[t]"},
}};

// The pointer to member picks the column that becomes the value; the row's key, with its trailing
// space, is the key either way. `emplace` keeps the first entry, so a second row with the same key
// would be dropped without notice.
HintTable column(const char* HintRow::*field)
{
    HintTable table;
    for (const HintRow& row : hintRows)
        table.emplace(row.key, row.*field);
    return table;
}

} // namespace

const HintTable& regies()
{
    // Built once, even with several threads calling, and the reference stays good until the
    // program ends.
    static const HintTable table = column(&HintRow::operands);
    return table;
}

const HintTable& commands()
{
    static const HintTable table = column(&HintRow::effect);
    return table;
}
