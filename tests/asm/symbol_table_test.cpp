// The symbol table against a plain map as the model: names held in their slot and names
// kept aside, names that pack alike, redefinitions, and growth far past what was reserved,
// through tables large enough to be given memory on huge pages and then freed again.

#include "symbol_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using tavika::SymbolTable;
using tavika::Value;

void expectSame(const SymbolTable& table, const std::map<std::string, Value>& model, const std::string& probe)
{
    const auto expected = model.find(probe);
    const std::optional<Value> found = table.find(probe);
    if (expected == model.end() || probe.empty())
        EXPECT_FALSE(found) << '"' << probe << '"';
    else
        EXPECT_EQ(found, expected->second) << '"' << probe << '"';
}

TEST(SymbolTable, FindsWhatWasDefinedLastWhateverTheNameLength)
{
    SymbolTable table;
    std::map<std::string, Value> model;
    const std::string names[] = {"a",         "loop",           "fifteen_chars_x",  "sixteen_chars_xy",
                                 "a_rather_long_label_name_indeed", "loop2", "",     "fifteen_chars_y"};
    Value next = -3;
    for (int round = 0; round < 2; ++round)
        for (const std::string& name : names) {
            table.define(name, next);
            model[name] = next++;
        }
    EXPECT_EQ(table.size(), model.size());
    for (const std::string& name : names)
        expectSame(table, model, name);
    // Near misses: prefixes, extensions and a name differing only in its last character.
    for (const std::string probe : {"lo", "loops", "fifteen_chars_", "sixteen_chars_xyz", "sixteen_chars_xz", "b"})
        expectSame(table, model, probe);
}

TEST(SymbolTable, GrowsPastItsReservationWithoutLosingANameOrAValue)
{
    SymbolTable table;
    table.reserve(10);
    std::map<std::string, Value> model;
    for (int i = 0; i < 150000; ++i) {
        // Every fifth name is too long to be held in its slot.
        const std::string name = (i % 5 == 0 ? "long_label_number_" : "L") + std::to_string(i);
        table.define(name, i * 7);
        model[name] = i * 7;
    }
    table.define("L1", -1);
    model["L1"] = -1;
    EXPECT_EQ(table.size(), model.size());
    for (const auto& [name, value] : model)
        ASSERT_EQ(table.find(name), value) << name;
    expectSame(table, model, "L150000");
    expectSame(table, model, "long_label_number_1");
}

}  // namespace
