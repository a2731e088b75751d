#pragma once

#include "editor/sourceArea.h"
#include "editor/sourceEncoding.h"
#include "editorRules/assemblerCommand.h"
#include "editorRules/sourceLines.h"
#include "editorRules/typingHints.h"

#include <QObject>
#include <QString>
#include <QTextEdit>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditorDialogs;
class MachineAccess;
class ProcessRunner;
class QAction;
class QActionGroup;
class QDialog;
class QFont;
class QFrame;
class QLabel;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QWidget;

// What the editor is given by the program around it.
struct EditorContext {
    EditorDialogs& dialogs;
    ProcessRunner& processes;
    MachineAccess& machine;
    QString workingDir;
    int fo = -2;              // the editor's font step
    bool windowsHost = false; // programs are started without "./"
    std::function<void()> iconise; // minimise the editor window as the loader does
    // How long an assembly may run before it is ended; tests shorten it.
    std::chrono::milliseconds assemblerTimeLimit = std::chrono::seconds(30);
};

// The face of the editor's texts: a fixed-pitch face whose braces, which open and close block
// comments, stand clearly apart from parentheses at the editor's small size.
QFont editorFont(int points);

// The Help menu's reference box: the instruction set and the sys functions, read-only, in the
// editor's face at its font step `fo`. Hidden until shown; owned by `parent`.
QDialog* makeReferenceBox(QWidget* parent, int fo);

// The program editor inside its window: the source text, the console, the menus, the hint
// label and the label map, and every menu command. Sources live in the programs folder of
// the working directory.
class Editor : public QObject, private TypingView {
public:
    // Builds the editor's widgets inside `window`, which owns them; the editor itself belongs
    // to whoever made it.
    Editor(QWidget* window, EditorContext context);
    ~Editor() override;

    // File menu.
    void opn();
    std::optional<bool> new_filename();
    void new_file();
    void save();
    void saveas();
    void assemble();
    void load();
    // Edit menu.
    void copy();
    void paste();
    void clear();
    void clearall();
    void undo();
    void redo();

    // Help menu: the instruction set and the sys functions in a read-only box of their own.
    void show_reference();
    QDialog* reference() const { return referenceBox; }

    // Debug menu: source-line debugging of the program Load... put into the machine, by the
    // line of the text cursor.
    void break_at_line();
    void run_to_line();
    // A break on source line `line` (from 1), or on the next line that gave a word, set on its
    // address as the memory map sets it; cleared again when the line has one.
    void toggle_break(int line);
    void run_to(int line);
    // The machine moved or was drawn: the PC's source line and the break lines are shown anew,
    // except during a full-speed run, which shows no PC line until it stops.
    void follow_machine();
    // Another program went into memory, or memory was cleared: the loaded listing is dropped.
    void forget_listing();

    void iconise();
    void hinton() { hints.hinton(); }
    void hintoff() { hints.hintoff(); }

    // What the window shows, for the tests.
    QPlainTextEdit* text() const { return textArea; }
    QPlainTextEdit* console() const { return consoleArea; }
    QListWidget* progmap() const { return labelMap; }
    QLabel* hint() const { return hintLabel; }
    QMenuBar* menus() const { return menuBar; }
    QAction* loadEntry() const { return loadAction; }
    const QString& currentFileName() const { return currentfilename; }
    const QString& tapeType() const { return tapetype; }
    AssemblerChoice assembler() const { return assmprog; }
    // The source lines (from 1) that carry the "search" mark now.
    std::vector<int> searchMarkedLines() const;
    int textLines() const { return lines; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TypingView
    void showHint(const std::string& hintText) override;
    void hideHint() override;
    bool labelMapHolds(const std::string& entry) const override;
    void appendToLabelMap(const std::string& entry) override;
    void consoleLine(const std::string& line) override;
    void consoleLine(const QString& line);

    void build_widgets();
    void build_menus();
    QString programPath(const QString& fileName) const;
    std::optional<QString> take_new_name(bool* answered);
    std::optional<QString> create_empty(const QString& fileName) const;
    std::optional<QString> write_source(const QString& fileName, SourceEncoding* written) const;
    void start_history();
    void show_newest_console_line();
    void setTitle(const QString& title);
    void restoreWindow();
    void fill_label_map();
    void mark_lines(const std::vector<int>& sourceLines);
    // The search marks, the break lines and the PC line drawn together, the PC line on top.
    void show_marks();
    // The listing of the program just loaded, when it is the loaded program's own: written by
    // tavika no earlier than the hex program file. Nothing when there is none such.
    std::optional<std::string> loaded_listing() const;
    // Source line `line` (from 1) as the text reads now.
    std::optional<std::string> text_line(int line) const;
    void keep_in_view(int line);
    void appendRed(const QString& output);

    QWidget* window;
    EditorContext context;
    TypingHints hints{*this};
    const int lines; // the source area's height in lines

    QMenuBar* menuBar = nullptr;
    QFrame* sourceFrame = nullptr;
    SourceArea* textArea = nullptr;
    QPlainTextEdit* consoleArea = nullptr;
    QLabel* hintLabel = nullptr;
    QListWidget* labelMap = nullptr;
    QAction* loadAction = nullptr;
    QAction* breakAction = nullptr;
    QAction* runToAction = nullptr;
    QDialog* referenceBox = nullptr; // made when first asked for

    const QString progdir = QStringLiteral("programs");
    QString currentfilename = QStringLiteral("untitled.vxs");
    QString savedfilename;
    // How the current source was read, so that Save writes it back the same way.
    SourceEncoding encoding = SourceEncoding::Utf8;
    QString tapetype = QStringLiteral("0");
    AssemblerChoice assmprog = AssemblerChoice::Tavika;
    std::optional<AssemblerChoice> assembledBy; // the assembler of the last Save&Assemble

    QList<QTextEdit::ExtraSelection> searchMarks;
    // The source lines of the program Load... loaded, while it is in memory; what the editor
    // last marked by them.
    SourceLines sourceLines{context.machine, [this](int line) { return text_line(line); }};
    SourceLines::Marks shown;
};
