// A teacher's case file, fed whatever bytes the fuzzer makes. Besides not crashing, a read
// must either give cases that a run can use as they are (named once each, points from 0,
// a limit of at least 1, registers and words within the machine, shared points that name
// every expectation and add up to the case's) or refuse the file with one line that names it
// and the place of the fault. A file that reads is filled in as --fill fills it: with no
// value from a model its text stays as it is, and with values (any text a console can show
// among them) it reads back as the same cases with those values, hidden cases still hidden.

#include "fuzzCheck.h"

#include "batch/gradeCases.h"
#include "batch/modelSolution.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

bool sharesFit(const GradeCase& c)
{
    if (c.shares.empty())
        return true;
    long long sum = 0;
    for (const auto& [name, share] : c.shares) {
        if (share < 0)
            return false;
        sum += share;
    }
    const std::vector<std::string> named = c.expectations();
    std::set<std::string> shared;
    for (const auto& [name, share] : c.shares)
        shared.insert(name);
    return sum == c.points && shared == std::set<std::string>(named.begin(), named.end());
}

// What a model might give for each "solution": words from the place, and console lines with
// every kind of character a console shows, the word "solution" and TOML's quotes among them.
GradeCases modelValues(const GradeCases& read)
{
    static const std::vector<std::string> console{"->$0005", std::string("$0000\t0\t\0", 10), "$000C\t12\t\f",
                                                  "\"solution\"", "'''\\\"\"\"", "$00E9\t233\t\xC3\xA9",
                                                  "\x7F\x1B\r\b", "\xE2\x80\xA8", ""};
    using What = GradeCase::SolutionSpot::What;
    GradeCases filled = read;
    for (GradeCase& c : filled.cases) {
        GradeCase::Expect& expect = c.expect;
        for (const GradeCase::SolutionSpot& spot : expect.fromSolution) {
            const int word = static_cast<int>((spot.at.line * 40503 + spot.at.column * 7919 + spot.index) & 0xFFFF);
            switch (spot.what) {
            case What::stop: expect.stop = spot.at.column % 2 ? "Halt" : "limit"; break;
            case What::reg: expect.registers[spot.index] = word; break;
            case What::cell:
            case What::cellRun: {
                auto run = expect.memory.upper_bound(spot.index);
                --run;
                run->second[static_cast<std::size_t>(spot.index - run->first)] = word;
                break;
            }
            case What::console:
                expect.console = std::vector<std::string>(console.begin(),
                                                          console.begin() + 1 + spot.at.line % static_cast<long>(console.size()));
                break;
            case What::notes: expect.notes = std::vector<GradeCase::Note>{{60, 250}, {127, 0.5}, {0, 1.125}}; break;
            }
        }
        expect.fromSolution.clear();
    }
    return filled;
}

// The cases as they would read from another text of the same file: where a key stands may
// move when a value before it on its line is written out.
GradeCases placesLeftOut(GradeCases cases)
{
    for (GradeCase& c : cases.cases)
        c.tapeAt = {};
    return cases;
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
        FUZZ_CHECK(sharesFit(c));
    }
    if (total <= 0x7FFFFFFF)
        FUZZ_CHECK(cases->maxPoints() == total);

    const GradeCases filled = modelValues(*cases);
    std::string fillError;
    const std::optional<std::string> filledText =
        ModelSolution::filledText(text, *cases, filled, "lab/fuzz.toml", &fillError);
    FUZZ_CHECK(filledText);
    if (!cases->needsSolution())
        FUZZ_CHECK(*filledText == text);
    std::string readBackError;
    const std::optional<GradeCases> back = GradeCases::parse(*filledText, "lab/fuzz.toml", &readBackError);
    if (!back) {
        std::fprintf(stderr, "%s\n", readBackError.c_str());
        FUZZ_CHECK(back);
    }
    FUZZ_CHECK(!back->needsSolution());
    FUZZ_CHECK(back->cases.size() == cases->cases.size());
    for (std::size_t i = 0; i < back->cases.size(); ++i)
        FUZZ_CHECK(back->cases[i].hidden == cases->cases[i].hidden);
    FUZZ_CHECK(placesLeftOut(*back) == placesLeftOut(filled));
    return 0;
}
