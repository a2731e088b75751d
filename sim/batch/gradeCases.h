#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A teacher's case file: what each test case feeds a program and what it expects back. Plain
// values only; reading the file checks every key and value, so a grading run never starts on
// a case file it would trip over halfway.
struct GradeCase {
    struct Break {
        int reg = 0;   // 0-15
        int value = 0; // 0000-FFFF
        bool operator==(const Break&) const = default;
    };
    struct Note {
        int number = 0;
        double lengthMs = 0;
        bool operator==(const Note&) const = default;
    };
    // Words placed from an address on; the address and every word after it stay inside memory.
    using Words = std::map<int, std::vector<int>>;
    struct Place {
        long line = 0;
        long column = 0;
        bool operator==(const Place&) const = default;
    };

    std::string name;
    int points = 0;                       // 0 or more; with shares, their sum
    // Points shared out among the expectations, by their names under [case.expect]
    // ("registers", "console", ...): each one met earns its share. Empty: all or nothing.
    std::map<std::string, int> shares;
    bool hidden = false;                  // students are told only whether it passed
    bool fillRandom = false;              // a random start: the case's own `fill`, else the file's
    long long maxInstructions = 0;        // the case's own, else the file's, else the default
    double maxSeconds = 0;                // wall-clock bound: the case's own, else the file's, else the default
    std::vector<int> keypad;              // words for keypad reads, in order
    int dataSwitches = 0;
    int addressSwitches = 0;
    std::optional<std::filesystem::path> tape; // made absolute: relative to the case file
    std::string tapeName;                 // the tape as the case file writes it, for messages
    Place tapeAt;                         // where the `tape` key stands, for a tape that cannot be read
    std::optional<Break> registerBreak;
    std::map<int, int> registers;         // set after loading, before the run
    Words memory;                         // placed after loading, before the run

    // Where an expected value is written "solution" in the file, to be taken from the model
    // solution's run of the case: what it stands for and where the word "solution" stands.
    struct SolutionSpot {
        enum class What { stop, reg, cell, cellRun, console, notes };
        What what = What::stop;
        int index = 0;                    // the register or the cell
        Place at;                         // the string's first character, as TOML counts columns
        bool operator==(const SolutionSpot&) const = default;
    };

    struct Expect {
        std::optional<std::string> stop;  // as a batch run names its stops
        std::map<int, int> registers;
        Words memory;
        std::optional<std::vector<std::string>> console; // the whole console, line by line
        std::vector<std::string> consoleContains;
        std::optional<std::vector<Note>> notes;
        std::optional<long long> maxInstructions; // efficiency: no more than this many
        // The values above that stand for the model solution's (a placeholder is in each
        // until it is filled in), in the order they stand in the file.
        std::vector<SolutionSpot> fromSolution;
        bool operator==(const Expect&) const = default;
    } expect;

    // The names of the expectations the case has, as [case.expect] writes them, in the order
    // they are checked.
    std::vector<std::string> expectations() const;

    // Two reads of one case file, or of a file and the same filled in, are equal.
    bool operator==(const GradeCase&) const = default;
};

struct GradeCases {
    static constexpr long long defaultMaxInstructions = 1000000;
    // A few minutes of one core: far above any lab, and a case that would run for hours (or
    // years, at 10^12) is a slip in the file, refused before the class runs.
    static constexpr long long maxMaxInstructions = 10000000000;
    // A case's wall-clock bound, whatever its instruction limit: a slow or busy machine still
    // ends every case in a known time. An hour at most, for the same reason as above.
    static constexpr double defaultMaxSeconds = 60;
    static constexpr double maxMaxSeconds = 3600;
    // Bounds far above any real lab's, that keep a hostile or broken file from costing more
    // than a moment: its size, and how many dotted parts a key has or brackets a value nests in.
    static constexpr std::size_t maxFileBytes = 1 << 20;
    static constexpr int maxKeyDepth = 64;

    std::string title;
    std::vector<GradeCase> cases;
    bool operator==(const GradeCases&) const = default;

    int maxPoints() const;
    // Whether some expected value is to come from a model solution.
    bool needsSolution() const;
    // Why the file cannot be graded without a model solution, naming it `name` and the first
    // value that needs one ("lab.toml:9:16: case ..."); nothing when no value needs one.
    std::optional<std::string> withoutSolution(const std::string& name) const;

    // Reads and checks a case file. On any fault (the file cannot be read, a TOML syntax error,
    // an unknown key, a value of the wrong kind or out of range, a missing `name` or `points`,
    // two cases of one name, no case at all) gives nothing and sets `error` to one line naming
    // the file, the line and the column: "cases.toml:12:9: ...".
    static std::optional<GradeCases> read(const std::filesystem::path& file, std::string* error);
    // The same from text already in memory; `file` names it in messages and anchors tape paths.
    static std::optional<GradeCases> parse(const std::string& text, const std::filesystem::path& file,
                                           std::string* error);
};
