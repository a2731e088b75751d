// Photographs the editor following a program line by line, for the editor's guide: the PC in
// a subroutine and a break on the line after the call. sourceLinesShot <tavika> <file.png>.

#include "application.h"
#include "panel/dialogs.h"
#include "panel/platform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// Names the new source; asks nothing else.
class ShotDialogs : public Dialogs {
public:
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&) override
    {
        return QStringLiteral("double");
    }
    // Every confirmation is accepted and the boxes below stay unseen, so the run never waits for a
    // person.
    bool askOkCancel(QWidget*, const QString&, const QString&) override { return true; }
    void showInfo(QWidget*, const QString&, const QString&) override {}
    void showError(QWidget*, const QString&, const QString&) override {}
};

// Triggers a menu entry by its exact texts, mnemonic marks included: "&&" is how Qt writes a plain
// ampersand. A disabled entry counts as absent, so the caller can stop there.
bool choose(QWidget* window, const QString& menu, const QString& entry)
{
    for (QAction* top : window->findChild<QMenuBar*>()->actions())
        if (top->text() == menu)
            for (QAction* item : top->menu()->actions())
                if (item->text() == entry && item->isEnabled()) {
                    item->trigger();
                    return true;
                }
    return false;
}

// The comment line and the empty line give no word, so the words count from the first lda at 0:
// jlk is 1, the second lda 2, hlt 3 and the subroutine starts at 4.
const char* const program = "; doubles REG-1 in a subroutine\n"
                            "        lda r1, 3\n"
                            "        jlk r7, double      ; REG-7 := the return address\n"
                            "        lda r2, 1\n"
                            "        hlt\n"
                            "\n"
                            ". double add r1, r1, r1     ; the subroutine\n"
                            "        jmpi r7, r0         ; back to the word after the call";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication qt(argc, argv);
    // Declared before the application, as the dialogs are, so that both outlive it: locals are
    // destroyed in reverse order.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("programs"));
    // The editor starts its assembler as a program in the working directory, so the given one is
    // linked there under the name it looks for.
    if (!QFile::link(QString::fromLocal8Bit(argv[1]), QDir(dir.path()).filePath(QStringLiteral("tavika"))))
        return 1;
    ShotDialogs dialogs;
    Application app(std::make_unique<Simulator>(Platform{QStringLiteral("Linux"), QStringLiteral("x86")}, dir.path(),
                                                 dialogs, PanelImages::blank()));
    Simulator& sim = app.simulator();
    QWidget* editor = sim.editorWindow;
    editor->show();
    if (!choose(editor, QStringLiteral("File"), QStringLiteral("New...")))
        return 1;
    editor->findChild<QPlainTextEdit*>(QStringLiteral("text"))->insertPlainText(QString::fromLatin1(program));
    // The order matters: the source must be in the text area before it is saved, and Load... is
    // tried only once the assembling entry was found and enabled.
    if (!choose(editor, QStringLiteral("File"), QStringLiteral("Save&&Assemble...")) ||
        !choose(editor, QStringLiteral("File"), QStringLiteral("Load...")))
        return 1;
    // Brings the window back to its normal state should loading have minimised it.
    editor->showNormal();
    // The first step runs the lda at 0 and the second the jlk at 1, which leaves the PC on the
    // subroutine's add.
    for (int step = 0; step < 2; ++step)
        sim.machine->stub("STEP"); // into the subroutine
    sim.machine->setBreakMark(2, true); // the word after the call
    // Lets pending repaints happen before the window is grabbed.
    QApplication::processEvents();
    return editor->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
