/*
 * Turns the command line into a BatchOptions value for runs without a window, or into one error
 * text. A cheap scan first tells whether a mode was asked for at all; the full parse then works in
 * two stages. Its loop checks each option's own value and stores it, noting which inputs and
 * outputs were named. Once the loop has seen all arguments, the mode is settled and the
 * combinations are checked, so options may stand in any order around the mode. The first fault
 * found ends the parse, and no half-filled options are handed back.
 */
#include "batch/batchOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <locale>
#include <sstream>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The options that take a value, as the next argument or after "=".
constexpr std::array valued{"--max-instructions"sv, "--max-seconds"sv, "--keypad"sv, "--switches"sv, "--break"sv, "--tape"sv,
                            "--jobs"sv,   "--grade"sv,    "--csv"sv,     "--seed"sv,  "--solution"sv,
                            "--fill"sv,   "--cases"sv,    "--case"sv,    "--junit"sv, "--results-json"sv,
                            "--feedback"sv, "--report"sv};
// The outputs of --grade besides its lines and the class table, each a path.
constexpr std::array gradeOutputs{"--junit"sv, "--results-json"sv, "--feedback"sv, "--report"sv};
// The inputs a case file gives each of its cases instead.
constexpr std::array caseInputs{"--max-instructions"sv, "--max-seconds"sv, "--keypad"sv, "--switches"sv, "--break"sv,
                                 "--tape"sv};

// A template over the list, since the arrays above differ in length and so in type.
bool isOneOf(std::string_view name, const auto& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The "=" forms are matched just for the two modes that take a value. "--batch=x" is no mode here,
// and parse refuses it as an unknown option too.
bool isModeFlag(std::string_view argument)
{
    return argument == "--batch" || argument == "--trace" || argument == "--help" || argument == "-h"
        || argument == "--grade" || argument.starts_with("--grade=") || argument == "--fill"
        || argument.starts_with("--fill=");
}

// A hex number of one to `digits` digits.
std::optional<int> hexField(std::string_view text, int digits)
{
    // Blanks around a word are dropped so that a quoted list such as "12AB, 7" reads as two words.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The length is checked on the characters, not on the value: with `digits` 4, "0012" is taken
    // but "00012" is refused, though both mean 12 hex. The limit also keeps the callers' one to
    // four digits far inside the range of an int.
    if (text.empty() || text.size() > static_cast<std::size_t>(digits))
        return std::nullopt;
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first character that is no hex digit, so the end must be
    // compared as well. "1G" would otherwise pass as 1, and "0x1F" as 0, because no "0x" prefix is
    // skipped.
    if (fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A decimal number that fills the whole text. Blanks, a leading "+", trailing characters and
// numbers too large for a long long give nothing. A minus sign is accepted, so each caller checks
// the lower bound itself.
std::optional<long long> wholeNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Gives one part more than there are separators, empty parts included: "7,,A" gives "7", "" and
// "A", and an empty text gives one empty part. Callers rely on this to refuse stray commas and to
// count fields. The parts point into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        // After a trailing separator `start` equals the size of the text. The next find then fails
        // and substr gives the empty last part, which ends the loop.
        start = end + 1;
    }
}

} // namespace

// True at the first argument that looks like a mode; options such as "--jobs 4" without one give
// false. Nothing is validated here, so a true answer still leaves parse free to fail.
bool BatchOptions::wanted(const std::vector<std::string>& arguments)
{
    // Argument 0 is the program's own name, here and in parse.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // What follows "--" is a file name, as in parse, so "-- --batch" asks for no mode.
        if (arguments[i] == "--")
            return false;
        if (isModeFlag(arguments[i]))
            return true;
    }
    return false;
}

// The text has no line break at its end; help() sets it in the middle of its own text and adds the
// break there.
std::string BatchOptions::usage()
{
    return "usage: taviksim --batch [--max-instructions N] [--max-seconds S] [--keypad W1,W2,...]\n"
           "                        [--switches DDDD,AA] [--break R,VVVV] [--tape FILE.vx8] [--jobs N] FILE...\n"
           "       taviksim --grade CASES.toml [--csv FILE] [OUTPUTS] [--solution MODEL] [--seed N] [--jobs N] FILE...\n"
           "       taviksim --trace [--batch's inputs | --cases CASES.toml --case NAME [--seed N]] FILE\n"
           "       taviksim --fill CASES.toml --solution MODEL [--seed N]\n"
           "       taviksim --help";
}

// The limits and defaults quoted here are plain text, not built from the RunInputs constants. A
// changed constant has to be changed here too, and in the messages of parse that repeat it.
std::string BatchOptions::help()
{
    return "taviksim: the TAVIK-B simulator.\n"
           "\n"
           "Without options it opens the front panel. With one of the modes below it opens no\n"
           "window and needs no display.\n"
           "\n"
           + usage()
           + "\n"
             "\n"
             "Modes:\n"
             "  --batch               run each program and write one JSON line per file\n"
             "  --grade CASES.toml    run each program against the case file's test cases and\n"
             "                        write one JSON line of points per file\n"
             "  --trace               run one program and write one JSON line per instruction\n"
             "  --fill CASES.toml     write the case file with every \"solution\" value filled in\n"
             "                        from the model solution's runs\n"
             "  --help, -h            show this text\n"
             "\n"
             "Inputs (--batch and --trace; a case file gives each case its own):\n"
             "  --max-instructions N  stop a run after N instructions (default 1000000;\n"
             "                        10000 for --trace; at most 10000000000)\n"
             "  --max-seconds S       stop a run after S seconds of wall-clock time (default 60\n"
             "                        for --batch, none for --trace; at most 3600)\n"
             "  --keypad W1,W2,...    hex words for the program's keypad reads, in order;\n"
             "                        given again, the words are added to the first ones\n"
             "  --switches DDDD,AA    the DATA/BREAK and ADDRESS switch rows, in hex\n"
             "  --break R,VVVV        stop when register R (hex) is written with VVVV\n"
             "  --tape FILE.vx8       the tape image the tape reader serves\n"
             "\n"
             "Outputs (with --grade; OUTPUTS above; a DIR is made if it is not there):\n"
             "  --csv FILE            write the class table to FILE\n"
             "  --junit FILE          write the class as JUnit XML to FILE\n"
             "  --results-json DIR    a JSON file of results per FILE for a course platform,\n"
             "                        DIR/FILE.json\n"
             "  --feedback DIR        a text of points and failures per FILE for its student,\n"
             "                        DIR/FILE.txt\n"
             "  --report FILE.html    the class report: one page, totals, pass rates, the table\n"
             "\n"
             "Other options:\n"
             "  --solution MODEL      the model solution (.vxs or .vxh) whose runs give the\n"
             "                        expected values written \"solution\"\n"
             "  --seed N              every random start from seed N (0 to 4294967295) instead\n"
             "                        of each case's own\n"
             "  --cases CASES.toml, --case NAME\n"
             "                        with --trace: run with that case's inputs, random start\n"
             "                        included; the trace stops at the case's limit or sooner\n"
             "  --jobs N              files run at once (default: one per core)\n"
             "  --follow-links        read a FILE or tape that is a symbolic link (refused without)\n"
             "  --                    everything after it is a file name\n"
             "\n"
             "A source file (.vxs) is assembled into a temporary folder first; nothing is\n"
             "written beside it. See man taviksim and the grading guide in\n"
             "/usr/share/doc/tavik-b/grading.md.gz.\n";
}

std::optional<BatchOptions> BatchOptions::parse(const std::vector<std::string>& arguments, std::string* error)
{
    BatchOptions options;
    // Each refusal leaves through this helper. The return type is spelled out so that the nullopt
    // becomes parse's own result; a caller that wants no text may pass a null `error`.
    const auto fail = [error](const std::string& text) -> std::optional<BatchOptions> {
        if (error)
            *error = text;
        return std::nullopt;
    };

    // Counts mentions of a mode rather than different modes, so "--batch --batch" is refused just
    // as "--batch --trace" is.
    int modes = 0;
    bool trace = false;
    bool fill = false;
    bool help = false;
    // The names as given, in command line order. The stored values can't show whether an option
    // was typed or holds its default, and the later refusals name the first offender from these
    // lists.
    std::vector<std::string> inputsGiven;
    std::vector<std::string> gradeOutputsGiven;
    bool onlyFiles = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" counts as a file name. Arguments taken as an option's value never get here,
        // since the loop steps over them below.
        if (onlyFiles || !argument.starts_with("-") || argument == "-") {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        if (argument == "--follow-links") {
            options.followLinks = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--batch" || argument == "--trace") {
            ++modes;
            trace = trace || argument == "--trace";
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // Split at the first "=", so "--csv=a=b.csv" keeps "a=b.csv" as its value. "--csv=" gives
        // an empty value rather than none: it does not reach for the next argument and is refused
        // further down.
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        // An unknown option is named as such before anything is taken as its value.
        if (!isOneOf(name, valued))
            return fail("unknown option " + name);
        if (!value) {
            if (i + 1 >= arguments.size())
                return fail(name + " needs a value");
            // The next argument is taken whatever it looks like, even with a leading "-".
            // Advancing `i` keeps the loop from reading it again as an option or a file.
            value = arguments[++i];
        }
        if (isOneOf(name, caseInputs))
            inputsGiven.push_back(name);

        RunInputs& in = options.inputs;
        if (name == "--max-instructions") {
            const std::optional<long long> n = wholeNumber(*value);
            if (!n || *n < 1 || *n > RunInputs::maxMaxInstructions)
                return fail("--max-instructions needs a whole number from 1 to 10000000000, not \"" + *value + "\"");
            in.maxInstructions = *n;
        } else if (name == "--max-seconds") {
            // 30 and 0.5 alike, in the C locale's form whatever the user's locale.
            std::istringstream text(*value);
            text.imbue(std::locale::classic());
            double seconds = 0;
            // With noskipws a leading blank makes the read fail, and the eof test below demands
            // that the number reach the end of the text: "12s" stops at the "s" and is refused.
            // Writing !(seconds > 0) rather than seconds <= 0 would turn away a NaN as well.
            text >> std::noskipws >> seconds;
            if (value->empty() || text.fail() || !text.eof() || !(seconds > 0) || seconds > RunInputs::maxMaxSeconds)
                return fail("--max-seconds needs a number of seconds above 0 and at most 3600, not \"" + *value + "\"");
            in.maxSeconds = seconds;
        } else if (name == "--keypad") {
            // A second --keypad goes on where the first left off.
            for (const std::string_view word : split(*value, ',')) {
                // An empty word, as in "1,,2", fails here too, so a stray comma is reported rather
                // than dropped. "12AB,7" adds 0x12AB and then 7.
                const std::optional<int> w = hexField(word, 4);
                if (!w)
                    return fail("--keypad takes hex words of up to four digits, not \"" + std::string(word) + "\"");
                in.keypad.push_back(*w);
            }
        } else if (name == "--switches") {
            // The size is tested before either row is indexed; "1234" or "1234,56,78" leaves both
            // fields empty and ends in the same message as a bad digit.
            const std::vector<std::string_view> rows = split(*value, ',');
            const std::optional<int> data = rows.size() == 2 ? hexField(rows[0], 4) : std::nullopt;
            const std::optional<int> address = rows.size() == 2 ? hexField(rows[1], 2) : std::nullopt;
            if (!data || !address)
                return fail("--switches takes DDDD,AA in hex, not \"" + *value + "\"");
            in.dataSwitches = *data;
            in.addressSwitches = *address;
        } else if (name == "--break") {
            const std::vector<std::string_view> parts = split(*value, ',');
            // One hex digit limits the register to 0 through F.
            const std::optional<int> reg = parts.size() == 2 ? hexField(parts[0], 1) : std::nullopt;
            const std::optional<int> word = parts.size() == 2 ? hexField(parts[1], 4) : std::nullopt;
            if (!reg || !word)
                return fail("--break takes R,VVVV in hex, not \"" + *value + "\"");
            in.registerBreak = RunInputs::Break{*reg, *word};
        } else if (name == "--jobs") {
            const std::optional<long long> n = wholeNumber(*value);
            if (!n || *n < 1 || *n > 1024)
                return fail("--jobs needs a whole number from 1 to 1024, not \"" + *value + "\"");
            options.jobs = static_cast<int>(*n);
        } else if (name == "--seed") {
            const std::optional<long long> n = wholeNumber(*value);
            if (!n || *n < 0 || *n > 0xFFFFFFFFll)
                return fail("--seed needs a whole number from 0 to 4294967295, not \"" + *value + "\"");
            // The range check above matches 32 bits exactly, 4294967295 being 0xFFFFFFFF, so the
            // cast loses nothing.
            options.seed = static_cast<std::uint32_t>(*n);
        } else if (name == "--case") {
            if (value->empty())
                return fail("--case needs a case name");
            options.caseName = *value;
        } else if (isOneOf(name, gradeOutputs)) {
            // The last arm of the choice below takes whatever name is left. A name added to
            // gradeOutputs without an arm of its own would overwrite the report path.
            if (value->empty())
                return fail(name + " needs a path");
            (name == "--junit" ? options.junit : name == "--results-json" ? options.resultsJson
                                              : name == "--feedback"      ? options.feedback
                                                                          : options.report) = *value;
            gradeOutputsGiven.push_back(name);
        } else if (name == "--tape" || name == "--grade" || name == "--csv" || name == "--solution" || name == "--fill"
                   || name == "--cases") {
            if (value->empty())
                return fail(name + " needs a file name");
            // As with the outputs above, the final else stands for the one name left, "--cases".
            // --grade and --fill share options.cases, which is why `fill` is kept to tell them
            // apart.
            if (name == "--tape")
                options.tape = *value;
            else if (name == "--grade" || name == "--fill")
                options.cases = *value;
            else if (name == "--csv")
                options.csv = *value;
            else if (name == "--solution")
                options.solution = *value;
            else
                options.traceCases = *value;
            // These two are modes and options with a value at once, so they are counted here and
            // not with --batch and --trace. "--cases" names a case file as well but only
            // supplements --trace, so it adds nothing.
            modes += name == "--grade" || name == "--fill" ? 1 : 0;
            fill = fill || name == "--fill";
        }
    }

    // Help wins over the mode count and all checks of combinations, so "--help --batch --trace"
    // still shows the text. A fault met inside the loop has already ended the parse by now.
    if (help) {
        options.mode = Mode::help;
        return options;
    }
    if (modes == 0)
        return fail("no mode given: --batch, --grade, --trace or --fill");
    if (modes > 1)
        return fail("give one of --batch, --grade and --trace, or --fill, once");
    // Exactly one mode was counted, so the order matters for one pair: --fill sets options.cases
    // too and has to be tested before it, or it would be taken for --grade.
    options.mode = fill ? Mode::fill : options.cases ? Mode::grade : trace ? Mode::trace : Mode::batch;
    const bool limitGiven =
        std::find(inputsGiven.begin(), inputsGiven.end(), "--max-instructions") != inputsGiven.end();
    // A trace has its own default limit, set only when the user typed none. Comparing
    // maxInstructions with its default would not do, as the user may have typed that very number.
    if (options.mode == Mode::trace && !limitGiven)
        options.inputs.maxInstructions = RunInputs::traceMaxInstructions;
    if (options.mode == Mode::batch && !options.inputs.maxSeconds)
        options.inputs.maxSeconds = RunInputs::batchMaxSeconds;
    // Checked before the pairing below, so that a lone --case with --batch is told about the mode
    // and not about a missing --cases.
    if ((options.traceCases || options.caseName) && options.mode != Mode::trace)
        return fail(std::string(options.traceCases ? "--cases" : "--case") + " goes with --trace");
    // Unequal when just one of the two was given; both or neither pass.
    if (options.traceCases.has_value() != options.caseName.has_value())
        return fail("--trace takes --cases CASES.toml and --case NAME together");
    if (options.traceCases) {
        // The case gives the run its inputs; the command line can only stop the trace sooner.
        for (const std::string& given : inputsGiven)
            if (given != "--max-instructions")
                return fail(given + " does not go with --cases: the case gives the run its inputs");
    }
    // A trace may take a seed only along with a case, whose random start the seed replaces.
    if (options.seed && options.mode != Mode::grade && options.mode != Mode::fill && !options.traceCases)
        return fail("--seed goes with --grade, --fill or --trace --cases");
    if (options.solution && options.mode != Mode::grade && options.mode != Mode::fill)
        return fail("--solution goes with --grade or --fill");
    // Settled and returned here, ahead of the check for program files, which would refuse a fill
    // for having none. The grade-only checks below are covered by the refusals inside this block.
    if (options.mode == Mode::fill) {
        if (!options.solution)
            return fail("--fill needs --solution MODEL: the values come from its runs");
        if (options.csv || options.jobs || !inputsGiven.empty() || !gradeOutputsGiven.empty())
            return fail("--fill takes only --solution and --seed");
        if (!options.files.empty())
            return fail("--fill takes no program files");
        return options;
    }
    if (options.csv && options.mode != Mode::grade)
        return fail("--csv goes with --grade");
    if (!gradeOutputsGiven.empty() && options.mode != Mode::grade)
        return fail(gradeOutputsGiven.front() + " goes with --grade");
    // Options such as --tape and --keypad are refused rather than ignored, so nobody believes they
    // changed the points. The message names the one typed first.
    if (options.mode == Mode::grade && !inputsGiven.empty())
        return fail(inputsGiven.front() + " does not go with --grade: the case file gives every case its inputs");
    if (options.files.empty())
        return fail("no program files given");
    if (options.mode == Mode::trace && options.files.size() != 1)
        return fail("--trace takes one program file");
    return options;
}
