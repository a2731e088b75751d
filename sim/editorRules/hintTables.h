#pragma once

#include <string>
#include <unordered_map>

// The typing hints of every mnemonic, keyed by the mnemonic followed by one space, as a hint
// is looked up right after the space that ends a mnemonic.
// `regies`: the operands in the order the assembler takes them (rd, rs, rt registers; aa an
// address or count). `commands`: what the instruction does.
using HintTable = std::unordered_map<std::string, std::string>;
const HintTable& regies();
const HintTable& commands();
