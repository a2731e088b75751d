// Runs the real tavika binary on every case folder and compares what it prints and
// writes byte for byte with what the case expects.
//
// A case folder holds:
//   args      the command line, one argument per line
//   input/    files placed in the working folder before the run (sources, older outputs);
//             a symbolic link is placed as a link, so an output can lead to /dev/full, or to
//             another output not written yet
//   expected/ every file the run must leave written or changed
//   stdout    the expected standard output
//   stderr    the expected error output (absent: none)
//   status    the expected exit status (absent: 0)
// After the run the working folder must hold exactly the input files (unchanged unless
// expected/ names them) and the expected files, nothing else.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> read_args(const fs::path& path)
{
    std::vector<std::string> args;
    std::istringstream lines(read_file(path));
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    return args;
}

// Every regular file below `root`, by relative path, with its content.
std::map<std::string, std::string> files_below(const fs::path& root)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = read_file(entry.path());
    return files;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tavika in `folder` with `args`, capturing both outputs.
RunResult run_tavika(const fs::path& folder, const std::vector<std::string>& args)
{
    const fs::path out_path = folder.parent_path() / (folder.filename().string() + ".out");
    const fs::path err_path = folder.parent_path() / (folder.filename().string() + ".err");
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        std::string program = TAVIKA_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    int raw = 0;
    waitpid(child, &raw, 0);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    fs::remove(out_path);
    fs::remove(err_path);
    return result;
}

fs::path scratch_folder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("tavika-case-" + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void remove_scratch(const fs::path& folder)
{
    fs::remove_all(folder);
    std::error_code still_in_use;
    fs::remove(folder.parent_path(), still_in_use);
}

std::vector<std::string> case_names()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CASES_DIR))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sample_names()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PROGRAMS_DIR))
        if (entry.path().extension() == ".vxs")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AssemblerCase : public testing::TestWithParam<std::string> {};

TEST_P(AssemblerCase, MatchesExpectedOutputs)
{
    const fs::path source = fs::path(CASES_DIR) / GetParam();
    const fs::path folder = scratch_folder(GetParam());
    if (fs::exists(source / "input"))
        fs::copy(source / "input", folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const auto before = files_below(folder);

    const RunResult result = run_tavika(folder, read_args(source / "args"));

    EXPECT_EQ(result.out, read_file(source / "stdout")) << "standard output";
    EXPECT_EQ(result.err, fs::exists(source / "stderr") ? read_file(source / "stderr") : "") << "error output";
    const int status = fs::exists(source / "status") ? std::stoi(read_file(source / "status")) : 0;
    EXPECT_EQ(result.status, status) << "exit status";

    auto wanted = before;
    for (const auto& [name, content] : files_below(source / "expected"))
        wanted[name] = content;
    const auto found = files_below(folder);
    for (const auto& [name, content] : wanted) {
        const auto file = found.find(name);
        if (file == found.end())
            ADD_FAILURE() << "missing file " << name;
        else
            EXPECT_EQ(file->second, content) << "content of " << name;
    }
    for (const auto& [name, content] : found)
        EXPECT_TRUE(wanted.count(name)) << "unexpected file " << name << ":\n" << content;
    remove_scratch(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssemblerCase, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Every sample program assembles cleanly, with a names file and a tape image.
class SampleProgram : public testing::TestWithParam<std::string> {};

TEST_P(SampleProgram, AssemblesCleanly)
{
    const fs::path folder = scratch_folder("sample-" + GetParam());
    fs::copy_file(fs::path(PROGRAMS_DIR) / (GetParam() + ".vxs"), folder / (GetParam() + ".vxs"));

    const RunResult result = run_tavika(folder, {"-i", GetParam() + ".vxs", "-t", "8"});

    EXPECT_EQ(result.out, "tavika V2.1\nSeems OK\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    const std::string hex = read_file(folder / (GetParam() + ".vxh"));
    EXPECT_FALSE(hex.empty());
    const auto words = static_cast<std::size_t>(std::count(hex.begin(), hex.end(), '\n'));
    EXPECT_LE(words, 256u) << "the program must fit the machine's memory";
    EXPECT_EQ(read_file(folder / (GetParam() + ".vx8")).size(), words * 2 * 10);
    remove_scratch(folder);
}

// The words of a hex program file by address: word lines one after another, an "m" line
// moving the address.
std::map<long, std::string> hex_file_words(const std::string& text)
{
    std::map<long, std::string> words;
    std::istringstream lines(text);
    long address = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == 'm')
            address = std::stol(line.substr(1), nullptr, 16);
        else
            words[address++] = line;
    }
    return words;
}

// The words of a listing by address (the lines that begin with an address), and the source
// line numbers it lists, in order.
struct ListedWords {
    std::map<long, std::string> words;
    std::vector<int> lines;
};

ListedWords listing_words(const std::string& text)
{
    ListedWords listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (!line.empty() && line[0] != ' ') {
            std::string address;
            std::string word;
            fields >> address >> word;
            EXPECT_TRUE(listed.words.emplace(std::stol(address, nullptr, 16), word).second) << "address listed twice: " << line;
        }
        // The line number stands in the columns after the address and the word.
        if (line.size() >= 15 && line.substr(10, 5).find_first_not_of(' ') != std::string::npos)
            listed.lines.push_back(std::stoi(line.substr(10, 5)));
    }
    return listed;
}

void expect_listing_agrees(const std::string& listing, const std::string& hex, std::size_t source_lines)
{
    const ListedWords listed = listing_words(listing);
    EXPECT_EQ(listed.words, hex_file_words(hex)) << "the listing's words are the hex program file's";
    std::vector<int> every(source_lines);
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(listed.lines, every) << "every source line is listed once, in order";
}

// Every sample program's listing holds the words of its hex program file at their addresses,
// beside every line of the source.
TEST_P(SampleProgram, ListingAgreesWithTheHexFile)
{
    const fs::path folder = scratch_folder("listing-" + GetParam());
    fs::copy_file(fs::path(PROGRAMS_DIR) / (GetParam() + ".vxs"), folder / (GetParam() + ".vxs"));

    const RunResult result = run_tavika(folder, {"-i", GetParam() + ".vxs", "-t", "8", "-l"});

    EXPECT_EQ(result.out, "tavika V2.1\nSeems OK\n");
    const std::string source = read_file(folder / (GetParam() + ".vxs"));
    const auto lines = static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) +
                       (!source.empty() && source.back() != '\n' ? 1 : 0);
    expect_listing_agrees(read_file(folder / (GetParam() + ".vxl")), read_file(folder / (GetParam() + ".vxh")), lines);
    remove_scratch(folder);
}

// A case that expects a listing expects it to hold its hex program file's words, word for word.
TEST(AssemblerCases, ExpectedListingsAgreeWithTheirHexFiles)
{
    int listings = 0;
    for (const std::string& name : case_names()) {
        const fs::path expected = fs::path(CASES_DIR) / name / "expected";
        for (const auto& [file, content] : files_below(expected)) {
            if (fs::path(file).extension() != ".vxl")
                continue;
            SCOPED_TRACE(name + "/" + file);
            ++listings;
            fs::path hex = fs::path(file).replace_extension(".vxh");
            if (!fs::exists(expected / hex))
                hex = fs::path(file).replace_extension(".hex");
            const ListedWords listed = listing_words(content);
            EXPECT_EQ(listed.words, hex_file_words(read_file(expected / hex)));
        }
    }
    EXPECT_GE(listings, 5) << "the listing cases are found";
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleProgram, testing::ValuesIn(sample_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
