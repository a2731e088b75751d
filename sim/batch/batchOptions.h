#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a grading run was asked to do, read from its command line.
struct BatchOptions {
    static constexpr long long defaultMaxInstructions = 1000000;

    long long maxInstructions = defaultMaxInstructions;
    std::vector<int> keypad;     // words a program's keypad reads take, in order
    int dataSwitches = 0;        // DATA/BREAK row
    int addressSwitches = 0;     // ADDRESS row
    struct Break {
        int reg;
        int value;
    };
    std::optional<Break> registerBreak; // armed as the BRK key arms one
    std::optional<QString> tape;        // tape image the reader link reads
    int jobs = 0;                       // programs run at once; 0: one per core
    QStringList files;                  // program files, in the order given

    // Whether a command line asks for a grading run at all.
    static bool wanted(const QStringList& arguments);
    // The options of a command line (the program name first); nothing, with `error` set, when
    // the line cannot be used.
    static std::optional<BatchOptions> parse(const QStringList& arguments, QString* error);

    static QString usage();

    // The command line that runs one of the files alone, with the same inputs.
    QStringList singleFileArguments(const QString& file) const;
};
