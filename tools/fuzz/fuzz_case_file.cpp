// A teacher's case file, fed whatever bytes the fuzzer makes. Besides not crashing, a read
// must either give cases that a run can use as they are (named once each, points from 0,
// a limit of at least 1, registers and words within the machine) or refuse the file with one
// line that names it and the place of the fault.

#include "fuzzCheck.h"

#include "batch/gradeCases.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

bool wordsFit(const GradeCase::Words& words)
{
    for (const auto& [from, list] : words) {
        if (from < 0 || from + static_cast<long long>(list.size()) > 256)
            return false;
        for (const int word : list)
            if (word < 0 || word > 0xFFFF)
                return false;
    }
    return true;
}

bool registersFit(const std::map<int, int>& registers)
{
    for (const auto& [n, word] : registers)
        if (n < 0 || n > 15 || word < 0 || word > 0xFFFF)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<GradeCases> cases = GradeCases::parse(text, "lab/fuzz.toml", &error);
    if (!cases) {
        FUZZ_CHECK(error.starts_with("lab/fuzz.toml:"));
        FUZZ_CHECK(error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(!cases->cases.empty());
    std::set<std::string> names;
    long long total = 0;
    for (const GradeCase& c : cases->cases) {
        FUZZ_CHECK(!c.name.empty());
        FUZZ_CHECK(names.insert(c.name).second);
        FUZZ_CHECK(c.points >= 0);
        total += c.points;
        FUZZ_CHECK(c.maxInstructions >= 1);
        FUZZ_CHECK(c.dataSwitches >= 0 && c.dataSwitches <= 0xFFFF);
        FUZZ_CHECK(c.addressSwitches >= 0 && c.addressSwitches <= 0xFF);
        for (const int word : c.keypad)
            FUZZ_CHECK(word >= 0 && word <= 0xFFFF);
        if (c.registerBreak)
            FUZZ_CHECK(c.registerBreak->reg >= 0 && c.registerBreak->reg <= 15 && c.registerBreak->value >= 0
                       && c.registerBreak->value <= 0xFFFF);
        FUZZ_CHECK(registersFit(c.registers) && registersFit(c.expect.registers));
        FUZZ_CHECK(wordsFit(c.memory) && wordsFit(c.expect.memory));
        if (c.expect.maxInstructions)
            FUZZ_CHECK(*c.expect.maxInstructions >= 1);
        if (c.tape)
            FUZZ_CHECK(c.tape->is_absolute() || c.tape->string().starts_with("lab"));
    }
    if (total <= 0x7FFFFFFF)
        FUZZ_CHECK(cases->maxPoints() == total);
    return 0;
}
