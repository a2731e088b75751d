#pragma once

#include <functional>
#include <string>

// The description of the sys function a word's d, s and t fields choose; empty for a
// function that has none. The devices own these texts, so they are handed in.
using SysDescription = std::function<std::string(int d, int s, int t)>;

// The instruction set and the sys functions as a plain text for the editor's reference: each
// mnemonic with its operands and what it does, from the assembler's mnemonic table and the
// typing hints, with an example word and the sentence the machine describes it with; then
// every sys function that has a description, by its code.
std::string instructionReference(const SysDescription& sysDescription);
