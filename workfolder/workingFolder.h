#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where taviksim and tapeunit run. Both read images/, sounds/ and programs/ relative to the
// folder they run in. Started in such a folder (the build's run folder, or a folder the user
// set up by hand) they stay there. Started anywhere else from an installed package, as the
// desktop menu does, they run in a folder of their own in the user's home, made on first
// start: the sample sources are copied into its programs/ and images, sounds and the
// assembler are linked to the package's copies. Nothing the user already has there is
// overwritten or removed, so an edited sample or a hand-made link survives every start.
class WorkingFolder {
public:
    // The home working folder's name, in the user's home folder.
    static constexpr const char* homeFolderName = "tavik-b";

    // startFolder: where the program was started; applicationDir: where its executable lies;
    // homeDir: the user's home folder.
    WorkingFolder(const QString& startFolder, const QString& applicationDir, const QString& homeDir);

    // The same for this process: the current folder, the executable's folder and $HOME.
    static WorkingFolder forThisProcess();

    // Whether a folder can be run in as it is: it holds the panel images.
    static bool isWorkingFolder(const QString& folder);

    // The package's data folder, <prefix>/share/tavik-b beside <prefix>/bin, when the
    // executable lies in an installed prefix.
    std::optional<QString> packageData() const;

    // The folder to run in.
    QString folder() const;

    // Whether that is the home working folder, which prepare() makes ready.
    bool usesHomeFolder() const;

    // Set when something other than a folder lies where the home working folder belongs:
    // nothing can be made there and no other folder will do, so `program` cannot start. Says
    // what is in the way and how to clear it.
    std::optional<QString> obstacle(const QString& program) const;

    // Makes the home working folder ready (nothing to do for any other folder). Returns what
    // could not be done, one line each; empty when everything is in place.
    QStringList prepare() const;

    // prepare(), then makes folder() the current folder, which the programs' relative paths
    // and the assembler's child process rely on. Returns the problems as prepare() does, plus
    // one when the folder cannot be entered.
    QStringList enter() const;

private:
    QString start;
    QString applicationDir;
    QString homeDir;
};
