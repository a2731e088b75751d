/*
 * Turns a TOML case file into a GradeCases value, or into one error line that gives the file, line
 * and column of the first fault met. GradeCases::read loads the text and passes it to parse, which
 * checks size and nesting, lets toml++ build the tree and has CaseFileReader convert that tree
 * into GradeCase values. Checks inside the reader throw Refusal, so the first fault ends the work
 * and no half-read result gets out. Tables are walked through readKeys in file order, and rules
 * that need more than one key are checked once the whole table has been read. Expected values
 * written "solution" become placeholders, with their places kept in expect.fromSolution, which
 * needsSolution and withoutSolution consult.
 */
#include "batch/gradeCases.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

// One fault in the case file, where it is and what is wrong. Thrown from deep inside the
// checks so that each check reads as a straight line; `parse` turns it into the one message.
struct Refusal {
    toml::source_position where;
    std::string message;
};

// Since this never returns, a reader function can end in a call to it without a return statement
// of its own. The fault is placed at the start of the region, so pass the source of the key when
// the key is wrong and that of the value when the value is.
[[noreturn]] void refuse(const toml::source_region& at, std::string message)
{
    throw Refusal{at.begin, std::move(message)};
}

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Fills the digits from the right and pads with zeros on the left: hex(10, 2) writes A, then 0,
// and gives "0A". Digits that do not fit are dropped, so `digits` must be wide enough for the
// value.
std::string hex(int value, int digits)
{
    static constexpr char digitChars[] = "0123456789ABCDEF";
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[i] = digitChars[value & 0xF];
    return text;
}

// 1 to `maxDigits` hex digits of either case, nothing else: no sign, no prefix, no blanks.
std::optional<int> hexNumber(std::string_view text, std::size_t maxDigits)
{
    // The length limit also bounds the result: 1 digit gives at most 15, 2 give 255 and 4 give
    // 65535. Callers rely on that and do no range check of their own.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // For "1F" the value goes 0, 1, then 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}

// Words only as strings, never TOML integers: 12 and "12" would otherwise both be accepted and
// mean different numbers, and a teacher writing decimal by habit would get no warning.
const std::string wordForm = "a hex word written as a string of 1 to 4 hex digits, like \"000C\"";

// A hex number of 1 to `digits` digits written as a string; else the file is refused with
// `refusal`.
int hexString(const toml::node& node, std::size_t digits, const std::string& refusal)
{
    // A node that is not a string and a string that is not hex both fall through to the same
    // refusal, so `refusal` has to describe the whole accepted form.
    if (const auto* text = node.as_string())
        if (const auto value = hexNumber(text->get(), digits))
            return *value;
    refuse(node.source(), refusal);
}

// The result lies between 0 and 0xFFFF. Leading zeros are optional, so "C" and "000C" both give
// 12.
int word(const toml::node& node, const std::string& what)
{
    return hexString(node, 4, what + " must be " + wordForm);
}

// A string; an empty one too unless `nonEmpty`. Else the file is refused with `refusal`.
const std::string& text(const toml::node& node, const std::string& refusal, bool nonEmpty = false)
{
    const auto* value = node.as_string();
    if (!value || (nonEmpty && value->get().empty()))
        refuse(node.source(), refusal);
    // The reference points into the parsed tree, so it is good only while that tree lives; callers
    // copy the string into the result.
    return value->get();
}

// The word that stands for the model solution's value.
constexpr std::string_view solutionWord = "solution";

// The match is exact. "Solution" with a capital is not recognised here and goes on to the ordinary
// check, which refuses it as a bad word, stop or list.
bool isSolution(const toml::node& node)
{
    const auto* value = node.as_string();
    return value && value->get() == solutionWord;
}

// Copies the numbers out of the tree, because the resulting GradeCase outlives the TOML table that
// parse holds.
GradeCase::Place placeOf(const toml::node& node)
{
    const toml::source_position& at = node.source().begin;
    return {static_cast<long>(at.line), static_cast<long>(at.column)};
}

using Spots = std::vector<GradeCase::SolutionSpot>;

// A table's entries in the order they stand in the file, so that of two faults the one
// further up is reported: toml++ keeps a table's keys sorted by name.
std::vector<std::pair<const toml::key*, const toml::node*>> inFileOrder(const toml::table& table)
{
    // The entries are pointers into `table`, so the table must stay alive and unchanged while they
    // are in use.
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    for (const auto& [key, node] : table)
        entries.emplace_back(&key, &node);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const toml::source_position& pa = a.first->source().begin;
        const toml::source_position& pb = b.first->source().begin;
        return std::pair(pa.line, pa.column) < std::pair(pb.line, pb.column);
    });
    return entries;
}

using KeyHandlers = std::vector<std::pair<std::string_view, std::function<void(const toml::node&)>>>;

// Hands each entry to the handler for its key; a key with no handler is refused, named, with
// `where` telling which table it stands in.
void readKeys(const toml::table& table, const KeyHandlers& handlers, const std::string& where)
{
    // Handlers run in the order the keys stand in the file, not the order of the handler list. A
    // handler must therefore not count on another key having been read; such checks belong after
    // the call to readKeys.
    for (const auto& entry : inFileOrder(table)) {
        const auto& [key, node] = entry;
        const std::string_view name = key->str();
        const auto handler =
            std::find_if(handlers.begin(), handlers.end(), [name](const auto& h) { return h.first == name; });
        // An unknown key is refused only when the walk reaches it, so a bad value further up is
        // reported first.
        if (handler == handlers.end())
            refuse(key->source(), "unknown key " + inQuotes(key->str()) + " " + where);
        handler->second(*node);
    }
}

const toml::table& tableOf(const toml::node& node, const std::string& form)
{
    if (const auto* table = node.as_table())
        return *table;
    refuse(node.source(), form);
}

// The lower bound of 1 keeps 0 free, which CaseFileReader::read takes to mean that a case gave no
// limit. The message spells out the upper bound, so it has to change together with
// GradeCases::maxMaxInstructions.
long long instructionLimit(const toml::node& node)
{
    if (const auto* number = node.as_integer())
        if (number->get() >= 1 && number->get() <= GradeCases::maxMaxInstructions)
            return number->get();
    refuse(node.source(), "max_instructions must be a whole number from 1 to 10000000000");
}

double secondsLimit(const toml::node& node)
{
    // 30 and 0.5 alike: a teacher writes whole seconds as often as not.
    std::optional<double> seconds;
    if (const auto* real = node.as_floating_point())
        seconds = real->get();
    else if (const auto* whole = node.as_integer())
        seconds = static_cast<double>(whole->get());
    // TOML allows nan and inf as floats. A nan fails the first comparison and inf the second, so
    // neither becomes a limit. Refusing 0 keeps it free to mean "not given" in
    // CaseFileReader::read.
    if (seconds && *seconds > 0 && *seconds <= GradeCases::maxMaxSeconds)
        return *seconds;
    refuse(node.source(), "max_seconds must be a number of seconds above 0 and at most 3600");
}

// An empty list is accepted and gives an empty vector. `form` is the message for a value that is
// no list, placed at the value; `each` is the one for an element that is no string, placed at that
// element.
std::vector<std::string> strings(const toml::node& node, const std::string& form, const std::string& each)
{
    const auto* array = node.as_array();
    if (!array)
        refuse(node.source(), form);
    std::vector<std::string> texts;
    for (const toml::node& element : *array) {
        texts.push_back(text(element, each));
    }
    return texts;
}

// `spots`, when given, takes the registers written "solution" (their values left 0).
std::map<int, int> registerValues(const toml::node& node, const std::string& whose, Spots* spots = nullptr)
{
    const toml::table& table =
        tableOf(node, whose + " must be a table of register = hex word, like { 1 = \"0000\" }");
    std::map<int, int> values;
    for (const auto& [key, value] : inFileOrder(table)) {
        // One digit at most, so a register number is 0 to 15 and "A" becomes 10.
        const auto reg = hexNumber(key->str(), 1);
        if (!reg)
            refuse(key->source(),
                   inQuotes(key->str()) + " is not a register: registers are named by one hex digit, 0 to F");
        // "a" and "A" are two keys to TOML but one register here.
        if (values.contains(*reg))
            refuse(key->source(), "register " + hex(*reg, 1) + " is given twice");
        // Without `spots`, as for a case's starting registers, "solution" gets no special
        // treatment and is refused by word() as no hex word.
        if (spots && isSolution(*value)) {
            // The entry is made even though its value is not known yet, so that a second key for
            // this register is caught and the registers count as an expectation.
            values[*reg] = 0;
            spots->push_back({GradeCase::SolutionSpot::What::reg, *reg, placeOf(*value)});
            continue;
        }
        values[*reg] = word(*value, "the value of register " + hex(*reg, 1)
                                        + (spots ? " (or \"solution\")" : ""));
    }
    return values;
}

// `spots`, when given, takes the cells written "solution" (their words left 0): a whole value
// of "solution" is the one cell at its address.
GradeCase::Words memoryWords(const toml::node& node, const std::string& whose, Spots* spots = nullptr)
{
    const toml::table& table =
        tableOf(node, whose + " must be a table of address = list of hex words, like { 20 = [\"000A\", \"0014\"] }");
    GradeCase::Words words;
    // One bit per memory cell, set as soon as a word is placed there, across all the runs of this
    // table. With 20 = ["000A", "0014"] cells 20 and 21 are taken, and a later 21 = ["0001"] is
    // refused at its first word. It also catches "5" and "05", which are two keys to TOML but one
    // address here.
    std::bitset<256> taken;
    for (const auto& [key, value] : inFileOrder(table)) {
        const auto address = hexNumber(key->str(), 2);
        if (!address)
            refuse(key->source(),
                   inQuotes(key->str()) + " is not a memory address: addresses are 1 or 2 hex digits, 00 to FF");
        const std::string from = "the words from address " + hex(*address, 2);
        if (spots && isSolution(*value)) {
            if (taken[*address])
                refuse(value->source(), from + " overlap other words at cell " + hex(*address, 2));
            taken[*address] = true;
            words[*address] = {0};
            // cellRun differs from the `cell` used for "solution" inside a list: it records that
            // the whole value was the word, not one element of a list.
            spots->push_back({GradeCase::SolutionSpot::What::cellRun, *address, placeOf(*value)});
            continue;
        }
        const auto* array = value->as_array();
        if (!array)
            refuse(value->source(), from + " must be a list of hex words, like [\"000A\", \"0014\"]");
        std::vector<int>& placed = words[*address];
        int cell = *address;
        for (const toml::node& element : *array) {
            // This has to come before the look at `taken`, which has no bit 256. A run of three
            // words from FE fills FE and FF, and its third word, with `cell` at 256, is refused
            // here.
            if (cell > 0xFF)
                refuse(element.source(), from + " run past the last cell, FF");
            // Two runs over one cell would leave it to the order of the keys which word wins.
            if (taken[cell])
                refuse(element.source(), from + " overlap other words at cell " + hex(cell, 2));
            taken[cell] = true;
            if (spots && isSolution(element)) {
                placed.push_back(0);
                // The spot holds the cell's own address, not that of the run: in 20 = ["000A",
                // "solution"] it is cell 21.
                spots->push_back({GradeCase::SolutionSpot::What::cell, cell, placeOf(element)});
            } else {
                placed.push_back(word(element, std::string("each word in memory") + (spots ? " (or \"solution\")" : "")));
            }
            ++cell;
        }
    }
    return words;
}

std::vector<GradeCase::Note> notes(const toml::node& node)
{
    const std::string form = "notes must be a list of [note number, length in ms] pairs, like [[60, 250]]";
    const auto* array = node.as_array();
    if (!array)
        refuse(node.source(), form);
    std::vector<GradeCase::Note> notes;
    for (const toml::node& element : *array) {
        const auto* pair = element.as_array();
        // The size check must come first, as get(0) and get(1) are dereferenced right after it.
        if (!pair || pair->size() != 2)
            refuse(element.source(), form);
        const toml::node& number = *pair->get(0);
        const toml::node& length = *pair->get(1);
        const auto* whole = number.as_integer();
        if (!whole || whole->get() < 0 || whole->get() > 127)
            refuse(number.source(), "a note number must be a whole number from 0 to 127");
        std::optional<double> ms;
        if (const auto* real = length.as_floating_point())
            ms = real->get();
        else if (const auto* whole = length.as_integer())
            ms = static_cast<double>(whole->get());
        // Both inf and nan are valid TOML floats, hence the test for a finite number. A length of
        // 0 is allowed.
        if (!ms || !std::isfinite(*ms) || *ms < 0)
            refuse(length.source(), "a note length must be a number of milliseconds, at least 0");
        notes.push_back({static_cast<int>(whole->get()), *ms});
    }
    return notes;
}

// Converts one parsed case file. The only state it carries is the folder that tape names are
// resolved against; defaults, names and results live in read(), which passes them down to
// readCase.
class CaseFileReader {
public:
    CaseFileReader(const std::filesystem::path& file) : folder(folderOf(file)) {}

    GradeCases read(const toml::table& root)
    {
        GradeCases result;
        std::optional<long long> fileLimit;
        std::optional<double> fileSeconds;
        bool fileFill = false;
        // Only the array is noted during readKeys, and the cases are read afterwards. The
        // file-wide `fill` and limits are then known for every case, even if an inline `case =
        // [...]` stands above them.
        const toml::array* caseTables = nullptr;
        readKeys(root,
                 {{"title",
                   [&](const toml::node& node) { result.title = text(node, "title must be a string"); }},
                  {"max_instructions", [&](const toml::node& node) { fileLimit = instructionLimit(node); }},
                  {"max_seconds", [&](const toml::node& node) { fileSeconds = secondsLimit(node); }},
                  {"fill", [&](const toml::node& node) { fileFill = randomFill(node); }},
                  {"case",
                   [&](const toml::node& node) {
                       caseTables = node.as_array();
                       if (!caseTables)
                           refuse(node.source(), "case must be a list of tables, each starting with [[case]]");
                       if (caseTables->empty())
                           refuse(node.source(), "the case file has no case; each case starts with [[case]]");
                   }}},
                 "at the top of the case file");
        if (!caseTables)
            throw Refusal{{1, 1}, "the case file has no case; each case starts with [[case]]"};

        // Maps each case name to where it first stood, so that the message about a duplicate can
        // point back to that line.
        std::map<std::string, toml::source_position> names;
        int number = 0;
        for (const toml::node& node : *caseTables) {
            ++number;
            const auto* table = node.as_table();
            if (!table)
                refuse(node.source(), "each case must be a table, starting with [[case]]");
            GradeCase gradeCase = readCase(*table, number, names, fileFill);
            // 0 means the case gave no limit of its own. A case without one in a file that says
            // 5000 gets 5000, and the built-in default applies only if the file is silent too. The
            // seconds below work the same way.
            if (gradeCase.maxInstructions == 0)
                gradeCase.maxInstructions = fileLimit.value_or(GradeCases::defaultMaxInstructions);
            if (gradeCase.maxSeconds == 0)
                gradeCase.maxSeconds = fileSeconds.value_or(GradeCases::defaultMaxSeconds);
            result.cases.push_back(std::move(gradeCase));
        }
        return result;
    }

private:
    // The folder is made absolute here, so tape paths do not depend on the working directory at
    // the time they are opened. If that fails, the path is used as given rather than refusing the
    // file.
    static std::filesystem::path folderOf(const std::filesystem::path& file)
    {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(file, error);
        return (error ? file : absolute).parent_path();
    }

    // The name first: every later message names the case. Missing points are told once every
    // key has been read, so that a misspelt key is named rather than the points it lacks.
    GradeCase readCase(const toml::table& table, int number, std::map<std::string, toml::source_position>& names,
                       bool fileFill)
    {
        GradeCase gradeCase;
        // Set before the keys are read, so that the case's own `fill` replaces the file's.
        gradeCase.fillRandom = fileFill;
        const toml::node* name = table.get("name");
        if (!name)
            refuse(table.source(), "case " + std::to_string(number) + " has no name");
        gradeCase.name = text(*name, "a case's name must be a non-empty string", true);
        // emplace leaves an existing entry alone and returns it, so on a duplicate `first` is the
        // earlier case, whose line the message quotes.
        const auto [first, fresh] = names.emplace(gradeCase.name, name->source().begin);
        if (!fresh)
            refuse(name->source(), "case name " + inQuotes(gradeCase.name) + " is used twice; the first is on line " +
                                       std::to_string(first->second.line));
        // The class table heads its first and last columns so; a case of either name would make
        // the header read two ways.
        if (gradeCase.name == "file" || gradeCase.name == "total")
            refuse(name->source(), "a case cannot be named " + inQuotes(gradeCase.name)
                                       + ": the class table has a column of that name");
        const std::string which = "case " + inQuotes(gradeCase.name);

        // `name` was dealt with above, but needs its empty handler here, or readKeys would refuse
        // it as unknown.
        readKeys(
            table,
            {{"name", [](const toml::node&) {}},
             {"points",
              [&](const toml::node& node) {
                  // A table shares the points out; it is checked against the expectations once
                  // they have all been read.
                  if (node.is_table())
                      return;
                  const auto* points = node.as_integer();
                  if (!points || points->get() < 0)
                      refuse(node.source(), "points must be a whole number of at least 0, or a table sharing "
                                            "them among the expectations, like { registers = 2, console = 2 }");
                  // A cap far above any real grade keeps points a plain int and a file's total far
                  // from overflowing one.
                  if (points->get() > maxCasePoints)
                      refuse(node.source(), "points must be no more than " + std::to_string(maxCasePoints));
                  // The cap checked just before makes this narrowing from TOML's 64-bit integer
                  // exact.
                  gradeCase.points = static_cast<int>(points->get());
              }},
             {"hidden",
              [&](const toml::node& node) {
                  const auto* hidden = node.as_boolean();
                  if (!hidden)
                      refuse(node.source(), "hidden must be true or false");
                  gradeCase.hidden = hidden->get();
              }},
             {"fill", [&](const toml::node& node) { gradeCase.fillRandom = randomFill(node); }},
             {"keypad",
              [&](const toml::node& node) {
                  const auto* array = node.as_array();
                  if (!array)
                      refuse(node.source(), "keypad must be a list of hex words, like [\"0005\", \"0007\"]");
                  for (const toml::node& element : *array)
                      gradeCase.keypad.push_back(word(element, "each keypad word"));
              }},
             {"switches", [&](const toml::node& node) { readSwitches(node, gradeCase, which); }},
             {"tape",
              [&](const toml::node& node) {
                  gradeCase.tapeName = text(node, "tape must be a file name written as a string", true);
                  // A relative name is taken from the case file's folder; an absolute one replaces
                  // the folder altogether. The path is tidied as text only, without looking at the
                  // disk: "../tapes/a" from /c/hw becomes /c/tapes/a, so different spellings of
                  // one path come out equal.
                  gradeCase.tape = (folder / gradeCase.tapeName).lexically_normal();
                  // The key rather than its value: the teacher looks for the line that says `tape`.
                  const toml::source_position& at = table.find("tape")->first.source().begin;
                  gradeCase.tapeAt = {static_cast<long>(at.line), static_cast<long>(at.column)};
              }},
             {"break", [&](const toml::node& node) { gradeCase.registerBreak = readBreak(node, which); }},
             {"registers", [&](const toml::node& node) { gradeCase.registers = registerValues(node, "registers"); }},
             {"memory", [&](const toml::node& node) { gradeCase.memory = memoryWords(node, "memory"); }},
             {"max_instructions", [&](const toml::node& node) { gradeCase.maxInstructions = instructionLimit(node); }},
             {"max_seconds", [&](const toml::node& node) { gradeCase.maxSeconds = secondsLimit(node); }},
             {"expect", [&](const toml::node& node) { readExpect(node, gradeCase.expect, which); }}},
            "in " + which);
        // After the keys: a misspelt "points" is named as the unknown key it is.
        const toml::node* points = table.get("points");
        if (!points)
            refuse(table.source(), which + " has no points");
        // The shares can be checked only now, when `expect` has been read, whichever of the two
        // stands first in the case.
        if (const toml::table* shares = points->as_table())
            readShares(*shares, gradeCase, which);
        return gradeCase;
    }

    // "random" or "zero"; a case's own says which of the two it is, whatever the file says.
    static bool randomFill(const toml::node& node)
    {
        const auto* value = node.as_string();
        if (!value || (value->get() != "random" && value->get() != "zero"))
            refuse(node.source(), "fill must be \"random\" or \"zero\"");
        return value->get() == "random";
    }

    // The points of a case shared out: every expectation named, nothing else.
    static void readShares(const toml::table& table, GradeCase& gradeCase, const std::string& which)
    {
        // These are the names of the keys that count under [case.expect], so the keys of the
        // points table must be spelled the same way.
        const std::vector<std::string> expected = gradeCase.expectations();
        std::string all;
        for (const std::string& name : expected)
            all += (all.empty() ? "" : ", ") + name;
        if (expected.empty())
            refuse(table.source(), which + " shares its points but expects nothing; its expectations go under [case.expect]");
        long long sum = 0;
        for (const auto& [key, value] : inFileOrder(table)) {
            const std::string name(key->str());
            // This loop refuses names that are not expected, and the one below refuses expected
            // names that are absent. After both, `shares` has exactly the names in `expected`.
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                refuse(key->source(), "points names " + inQuotes(name) + ", which is not an expectation of " + which
                                          + "; it expects " + all);
            const auto* share = value->as_integer();
            if (!share || share->get() < 0 || share->get() > maxCasePoints)
                refuse(value->source(), "the points for " + inQuotes(name) + " must be a whole number from 0 to "
                                            + std::to_string(maxCasePoints));
            // Summed in a wider type and narrowed only after the check against the cap. With {
            // registers = 2, console = 2 } the case is worth 4 points.
            sum += share->get();
            gradeCase.shares[name] = static_cast<int>(share->get());
        }
        for (const std::string& name : expected)
            if (!gradeCase.shares.contains(name))
                refuse(table.source(), "the points of " + which + " give no share to " + inQuotes(name)
                                           + ": shared points name every expectation (" + all + ")");
        if (sum > maxCasePoints)
            refuse(table.source(), "the points of " + which + " add up to more than " + std::to_string(maxCasePoints));
        gradeCase.points = static_cast<int>(sum);
    }

    // Either switch setting may be left out, and the one not given keeps the value the GradeCase
    // started with.
    static void readSwitches(const toml::node& node, GradeCase& gradeCase, const std::string& which)
    {
        const toml::table& table =
            tableOf(node, "switches must be a table, like { data = \"1234\", address = \"A5\" }");
        readKeys(table,
                 {{"data", [&](const toml::node& value) { gradeCase.dataSwitches = word(value, "the data switches"); }},
                  {"address",
                   [&](const toml::node& value) {
                       gradeCase.addressSwitches = hexString(
                           value, 2, "the address switches must be 1 or 2 hex digits written as a string, like \"A5\"");
                   }}},
                 "in the switches of " + which);
    }

    static GradeCase::Break readBreak(const toml::node& node, const std::string& which)
    {
        const toml::table& table = tableOf(node, "break must be a table, like { register = \"5\", value = \"000C\" }");
        GradeCase::Break registerBreak;
        // Flags record what was given, because 0 is both a real register and a real value and
        // could not stand for "missing".
        bool hasRegister = false;
        bool hasValue = false;
        readKeys(table,
                 {{"register",
                   [&](const toml::node& value) {
                       registerBreak.reg =
                           hexString(value, 1, "the break register must be one hex digit written as a string, like \"5\"");
                       hasRegister = true;
                   }},
                  {"value",
                   [&](const toml::node& value) {
                       registerBreak.value = word(value, "the break value");
                       hasValue = true;
                   }}},
                 "in the break of " + which);
        if (!hasRegister)
            refuse(table.source(), "the break of " + which + " needs a register");
        if (!hasValue)
            refuse(table.source(), "the break of " + which + " needs a value");
        return registerBreak;
    }

    // Each "solution" adds a spot to expect.fromSolution at the moment its handler meets it, while
    // the expectation itself is set to a placeholder so that GradeCase::expectations() still lists
    // it.
    static void readExpect(const toml::node& node, GradeCase::Expect& expect, const std::string& which)
    {
        const toml::table& table = tableOf(node, "expect must be a table, written [case.expect]");
        readKeys(table,
                 {{"stop",
                   [&](const toml::node& value) {
                       expect.stop = text(value, "stop must be a string naming how the run ends, like \"Halt\"");
                       // The word stays in expect.stop as the placeholder. It has to be tested
                       // before the list of stops, which does not contain it.
                       if (*expect.stop == solutionWord) {
                           expect.fromSolution.push_back({GradeCase::SolutionSpot::What::stop, 0, placeOf(value)});
                           return;
                       }
                       // A stop that no run can give would fail every student.
                       static constexpr std::array<std::string_view, 5> stops{
                           "Halt", "Stopped on Break", "Illegal Instruction", "No keypad input left", "limit"};
                       // Compared exactly, so "halt" is refused while "Halt" passes.
                       if (std::find(stops.begin(), stops.end(), *expect.stop) == stops.end())
                           refuse(value.source(), "stop " + inQuotes(*expect.stop)
                                                      + " is none of \"Halt\", \"Stopped on Break\", \"Illegal "
                                                        "Instruction\", \"No keypad input left\" and \"limit\" (or "
                                                        "\"solution\")");
                   }},
                  {"registers",
                   [&](const toml::node& value) {
                       expect.registers = registerValues(value, "expected registers", &expect.fromSolution);
                   }},
                  {"memory",
                   [&](const toml::node& value) {
                       expect.memory = memoryWords(value, "expected memory", &expect.fromSolution);
                   }},
                  {"console",
                   [&](const toml::node& value) {
                       if (isSolution(value)) {
                           // Makes the console present but empty. On its own that equals `console
                           // = []`; only the spot added next tells the two apart. `notes` below
                           // does the same.
                           expect.console.emplace();
                           expect.fromSolution.push_back({GradeCase::SolutionSpot::What::console, 0, placeOf(value)});
                           return;
                       }
                       expect.console = strings(value, "console must be a list of strings, one a line",
                                                "each console line must be a string");
                   }},
                  {"console_contains",
                   [&](const toml::node& value) {
                       expect.consoleContains = strings(value, "console_contains must be a list of strings",
                                                        "each text console_contains looks for must be a string");
                   }},
                  {"notes",
                   [&](const toml::node& value) {
                       if (isSolution(value)) {
                           expect.notes.emplace();
                           expect.fromSolution.push_back({GradeCase::SolutionSpot::What::notes, 0, placeOf(value)});
                           return;
                       }
                       expect.notes = notes(value);
                   }},
                  {"max_instructions",
                   [&](const toml::node& value) { expect.maxInstructions = instructionLimit(value); }}},
                 "in the expectations of " + which);
    }

    // Applies to plain points, to each single share and to the sum of a case's shares, so sharing
    // cannot make a case worth more than plain points could.
    static constexpr long long maxCasePoints = 1000000;

    std::filesystem::path folder;
};

// The message is one line whatever it quotes: a key or a character from the file may hold a
// line end or another control character, shown here as an escape.
std::string located(const std::filesystem::path& file, const toml::source_position& where, std::string_view message)
{
    std::string line = file.string() + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": ";
    for (const char c : message) {
        // Plain char may be signed. Without the cast, bytes of a UTF-8 character would be
        // negative, fall under 0x20 and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789ABCDEF";
            line += "\\x";
            // The high four bits come first: byte 0x1B is shown as \x1B.
            line += hex[byte >> 4];
            line += hex[byte & 15];
        } else
            line += c;
    }
    return line;
}

// Where the text first nests deeper than `maxDepth`: a key of more dotted parts, or values
// inside more brackets. Asked before the TOML library sees the text, as it reads each part
// and each bracket a level deeper into its own stack. Strings and comments are skipped, so a
// dot or a bracket inside them counts for nothing.
std::optional<toml::source_position> tooDeep(std::string_view text, int maxDepth)
{
    toml::source_position at{1, 1};
    // `parts` counts the pieces of the current dotted key and starts again at each separator;
    // `brackets` counts those open now. Each is held to `maxDepth` by itself, not their sum.
    int parts = 1;
    int brackets = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Moves over `n` characters while keeping line and column right, but leaves `i` on the
        // last of them, because the outer loop's ++i makes the final step.
        const auto step = [&](std::size_t n) {
            for (std::size_t k = 0; k < n && i < text.size(); ++k, ++i) {
                if (text[i] == '\n')
                    at = {at.line + 1, 1};
                else
                    ++at.column;
            }
            --i;
        };
        if (c == '#') {
            // Stops on the comment's last character, so that the line end is still seen by the
            // main loop, which resets `parts` there.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i, ++at.column;
        } else if (c == '"' || c == '\'') {
            // An empty string "" is not taken for the start of a triple quote, because the third
            // character is compared as well.
            const bool multi = text.substr(i, 3) == std::string_view(c == '"' ? "\"\"\"" : "'''");
            const std::string_view close = multi ? text.substr(i, 3) : text.substr(i, 1);
            std::size_t end = i + close.size();
            while (end < text.size()) {
                // A backslash escapes only in double-quoted strings; in single-quoted TOML strings
                // it is an ordinary character. Skipping two characters keeps an escaped quote from
                // ending the string, and may carry `end` past the text, hence the std::min below.
                if (c == '"' && text[end] == '\\') {
                    end += 2;
                    continue;
                }
                // A one-line string left open ends at the line end, so the lines after it are
                // still examined. The missing quote is left for toml++ to report.
                if (text.substr(end, close.size()) == close || (!multi && text[end] == '\n'))
                    break;
                ++end;
            }
            step(std::min(end + close.size(), text.size()) - i);
            continue;
        } else if (c == '.') {
            // In a.b.c the count goes 1, 2, 3, so with a limit of 2 the second dot is the place
            // reported. A dot in a number such as 1.5 counts too, but the count starts afresh
            // after the = or comma around it.
            if (++parts > maxDepth)
                return at;
        } else if (c == '[' || c == '{') {
            parts = 1;
            // The brackets of a header count as well: [[case]] goes up to 2 and back to 0.
            if (++brackets > maxDepth)
                return at;
        } else if (c == ']' || c == '}') {
            parts = 1;
            // Held at 0, as a stray closing bracket would otherwise make the count negative and
            // let later nesting go deeper than the limit.
            brackets = std::max(0, brackets - 1);
        } else if (c == '=' || c == ',' || c == '\n') {
            parts = 1;
        }
        step(1);
    }
    return std::nullopt;
}

} // namespace

// The names match the keys of [case.expect], and readShares checks shared points against them. An
// empty `registers`, `memory` or `console_contains` is left out, whereas `console = []` and `notes
// = []` are listed, because for those being present is what counts.
std::vector<std::string> GradeCase::expectations() const
{
    std::vector<std::string> names;
    if (expect.stop)
        names.emplace_back("stop");
    if (!expect.registers.empty())
        names.emplace_back("registers");
    if (!expect.memory.empty())
        names.emplace_back("memory");
    if (expect.console)
        names.emplace_back("console");
    if (!expect.consoleContains.empty())
        names.emplace_back("console_contains");
    if (expect.notes)
        names.emplace_back("notes");
    if (expect.maxInstructions)
        names.emplace_back("max_instructions");
    return names;
}

bool GradeCases::needsSolution() const
{
    return std::any_of(cases.begin(), cases.end(), [](const GradeCase& c) { return !c.expect.fromSolution.empty(); });
}

// Gives a message exactly when needsSolution() is true, and nothing otherwise. It names only the
// first such case and the first spot recorded in it; `name` is the case file as it should appear
// in the message.
std::optional<std::string> GradeCases::withoutSolution(const std::string& name) const
{
    for (const GradeCase& c : cases)
        if (!c.expect.fromSolution.empty()) {
            const GradeCase::Place& at = c.expect.fromSolution.front().at;
            return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": case \"" + c.name
                + "\" takes expected values from a model solution: give it with --solution MODEL";
        }
    return std::nullopt;
}

// Shared points need no special handling, since readShares has already put their sum in `points`.
int GradeCases::maxPoints() const
{
    int sum = 0;
    for (const GradeCase& gradeCase : cases)
        sum += gradeCase.points;
    return sum;
}

// `error` may be null if the caller does not want the message; it is written only on failure.
std::optional<GradeCases> GradeCases::read(const std::filesystem::path& file, std::string* error)
{
    // Only a regular file is opened: a folder opens as a stream on some systems and only fails
    // on reading, a named pipe waits for a writer and a device may never end.
    std::error_code status;
    std::ifstream in;
    // With the error_code overload a missing or unreachable file gives false instead of throwing.
    // The stream then stays closed and is reported below as unreadable.
    if (std::filesystem::is_regular_file(file, status))
        in.open(file, std::ios::binary);
    // One byte more than allowed: a file that is too large shows by filling it, and no more than
    // that is read however large the file is.
    std::string text(maxFileBytes + 1, '\0');
    if (in.is_open()) {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file shorter than the buffer sets the end and fail flags in normal use, so only bad()
    // marks a real read error. An empty file passes and is refused later for having no case.
    if (!in.is_open() || in.bad()) {
        if (error)
            *error = file.string() + ": cannot read the case file";
        return std::nullopt;
    }
    if (text.size() > maxFileBytes) {
        if (error)
            *error = file.string() + ": the case file is larger than 1 MiB";
        return std::nullopt;
    }
    return parse(text, file, error);
}

std::optional<GradeCases> GradeCases::parse(const std::string& text, const std::filesystem::path& file,
                                            std::string* error)
{
    // Checked here as well, since parse can be called directly with text that did not come through
    // read.
    if (text.size() > maxFileBytes) {
        if (error)
            *error = file.string() + ": the case file is larger than 1 MiB";
        return std::nullopt;
    }
    // Must stay ahead of toml::parse, whose recursion this limit bounds.
    if (const std::optional<toml::source_position> deep = tooDeep(text, maxKeyDepth)) {
        if (error)
            *error = located(file, *deep, "keys or values nest deeper than " + std::to_string(maxKeyDepth) + " levels");
        return std::nullopt;
    }
    try {
        const toml::table root = toml::parse(text, file.string());
        // The reader keeps pointers and references into `root` while it works, so `root` has to
        // live until read returns. The result holds its own copies.
        return CaseFileReader(file).read(root);
    } catch (const toml::parse_error& fault) {
        if (error)
            *error = located(file, fault.source().begin, fault.description());
    } catch (const Refusal& fault) {
        if (error)
            *error = located(file, fault.where, fault.message);
    }
    return std::nullopt;
}
