/*
 * Turns the command line into one assembler run and its result into an exit status. Options are
 * parsed first, then the tape type is reduced to a yes or no, and the output names are derived and
 * checked for clashes. The Assembler, which opens the outputs, is built only after all of these
 * have passed. Its messages go to `out`, while the reason for a nonzero status goes to `err`.
 */
#include "command_line.h"

#include "assembler.h"
#include "assembly_stop.h"
#include "file_names.h"
#include "output_clash.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>

namespace tavika {

namespace {

constexpr const char* usage_line = "Usage: tavika [-h] -i <input_file> [-t <tape_type>] [-o <output_file>] [-l]";

// Shows the options the way they are written, with their value names.
class UsageFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override { return std::string(usage_line) + "\n"; }
};

// A whole number with an optional sign; only whether it is zero matters, so any
// number of digits will do.
std::optional<bool> tape_wanted(const std::string& value)
{
    std::string_view text(value);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, last - first + 1);
    // One sign at most is dropped, so "-0" gives false, "+12" gives true, and "+" alone or "--1"
    // gives nothing.
    if (text[0] == '+' || text[0] == '-')
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return text.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

int run_tavika(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    out << "tavika V2.1" << std::endl;

    CLI::App app{"", "tavika"};
    app.formatter(std::make_shared<UsageFormatter>());
    app.set_help_flag("-h", "Print this help message and exit");
    std::string input;
    std::string tape_type = "0";
    std::string output;
    // TakeLast lets a repeated option override the earlier one; without it CLI11 reports the
    // repeat as an error.
    app.add_option("-i", input, "The input file to be assembled")
        ->required()
        ->type_name("<input_file>")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("-t", tape_type, "The kind of paper tape file")
        ->type_name("<tape_type>")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("-o", output, "The output file to be assembled")
        ->type_name("<output_file>")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool listing = false;
    app.add_flag("-l", listing, "Also write a listing of the source beside its words");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help() << std::flush;
        return 0;
    } catch (const CLI::ParseError& error) {
        err << usage_line << '\n' << "Error: " << error.what() << std::endl;
        return 2;
    }

    const auto tape = tape_wanted(tape_type);
    if (!tape) {
        err << "Error: the tape type \"" << tape_type << "\" is not a whole number" << std::endl;
        return 1;
    }
    const OutputNames names = output_names(input, output);
    if (const auto clash = output_clash(input, names, *tape, listing)) {
        err << *clash << std::endl;
        return 1;
    }
    try {
        Assembler assembler(out);
        // The returned Outcome is not examined: a statement that fails to encode is reported on
        // `out`, and the status is still 0.
        assembler.assemble(input, names.hex, names.names,
                           *tape ? std::optional<std::filesystem::path>(names.tape) : std::nullopt,
                           listing ? std::optional<std::filesystem::path>(names.listing) : std::nullopt);
    } catch (const AssemblyStop& stop) {
        // `out` is flushed before the report is written, so that on a shared terminal the earlier
        // messages come first.
        out.flush();
        err << stop.what() << std::endl;
        return 1;
    }
    out.flush();
    return 0;
}

}  // namespace tavika
