#include "editor/editor.h"

#include "editor/editorDialogs.h"
#include "editor/processRunner.h"
#include "editor/sourceArea.h"
#include "core/machineAccess.h"
#include "editor/sourceFile.h"
#include "devices/systemCall.h"
#include "editorRules/errorRule.h"
#include "editorRules/instructionReference.h"
#include "editorRules/hintPlace.h"
#include "editorRules/labelMap.h"
#include "editorRules/sourceNames.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Both text areas: light text on dark blue, and a 2 px border that darkens with the focus.
const QString textAreaLook = QStringLiteral(
    "QPlainTextEdit { color: white; background-color: midnightblue; border: 2px solid palette(window); }"
    "QPlainTextEdit:focus { border: 2px solid black; }");

// The editor's colours by their names; all but one are names Qt knows.
QColor colour(const char* name)
{
    if (std::string_view(name) == "grey30")
        return QColor(77, 77, 77); // the grey scale's 30 %, which Qt does not name
    return QColor::fromString(QLatin1String(name));
}

QTextCharFormat colours(const char* foreground, const char* background)
{
    QTextCharFormat format;
    format.setForeground(colour(foreground));
    format.setBackground(colour(background));
    return format;
}

// The "search" mark of a failing source line and the "RED" mark of assembler output.
QTextCharFormat searchTag() { return colours("yellow", "grey30"); }
QTextCharFormat redTag() { return colours("darkred", "lightyellow"); }
// The line of the word under the PC and a line that carries a break, across the whole width:
// colours of their own, apart from the search mark's yellow on grey.
QTextCharFormat lineTag(const char* foreground, const char* background)
{
    QTextCharFormat format = colours(foreground, background);
    format.setProperty(QTextFormat::FullWidthSelection, true);
    return format;
}
QTextCharFormat pcTag() { return lineTag("white", "darkgreen"); }
QTextCharFormat breakTag() { return lineTag("white", "darkred"); }

QTextEdit::ExtraSelection wholeLine(const QTextBlock& block, const QTextCharFormat& format)
{
    return {QTextCursor(block), format};
}

Box toBox(const QRect& rect) { return Box(rect.x(), rect.y(), rect.width(), rect.height()); }

// A thin inner margin: the window's fixed height has no pixel to spare for the lines.
constexpr int textMargin = 2;

// The height of one line as a text area lays it out: the face's own height with its leading,
// which is not always what the font metrics call the line spacing (a negative leading counts
// there, but not on the screen).
int linePitch(const QFont& font)
{
    QTextLayout layout(QStringLiteral("M"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return static_cast<int>(std::ceil(line.height()));
}

// A text area's height in pixels for `lines` whole lines inside its 2 px border.
int areaHeight(const QFont& font, int lines)
{
    return lines * linePitch(font) + 2 * textMargin + 2 * 2;
}

QString seconds(std::chrono::milliseconds time)
{
    return QString::number(static_cast<double>(time.count()) / 1000.0);
}

TypedKey typedKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: // both end a line in the source text
        return TypedKey::Return;
    case Qt::Key_Tab:
        return TypedKey::Tab;
    case Qt::Key_Backspace:
        return TypedKey::BackSpace;
    default:
        return TypedKey::Other;
    }
}

// The character a key puts into the text: control characters other than tab and the line
// ends (Delete, Ctrl+letter ...) put none in.
QString typedCharacter(const QString& text)
{
    if (text.size() != 1)
        return text;
    const QChar c = text.front();
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
        return text;
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return QString();
    return text;
}

} // namespace

QFont editorFont(int points)
{
    QFont font(QStringLiteral("Inconsolata"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setPointSize(std::max(1, points));
    return font;
}

Editor::Editor(QWidget* window_, EditorContext context_)
    : window(window_), context(std::move(context_)), lines(31 + context.fo)
{
    build_widgets();
    build_menus();
    setTitle(currentfilename);
}

Editor::~Editor() = default;

void Editor::build_widgets()
{
    const QFont font = editorFont(12 + context.fo);

    // The label map comes first so that every later widget lies above it: it is never shown,
    // only consulted.
    labelMap = new QListWidget(window);
    labelMap->setObjectName(QStringLiteral("progmap"));
    labelMap->setSelectionMode(QAbstractItemView::SingleSelection);
    labelMap->setFont(font);
    labelMap->setFrameStyle(QFrame::Box | QFrame::Sunken);
    labelMap->setLineWidth(2);
    labelMap->setMidLineWidth(1);
    labelMap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette mapColours = labelMap->palette();
    mapColours.setColor(QPalette::Text, colour("lavenderblush"));
    mapColours.setColor(QPalette::Base, colour("darkslateblue"));
    mapColours.setColor(QPalette::HighlightedText, colour("lavenderblush"));
    mapColours.setColor(QPalette::Highlight, colour("darkblue"));
    labelMap->setPalette(mapColours);
    const QFontMetrics mapMetrics(font);
    labelMap->resize(15 * mapMetrics.horizontalAdvance(QLatin1Char('M')) + 10 + labelMap->verticalScrollBar()->sizeHint().width(),
                     15 * mapMetrics.lineSpacing() + 10);
    labelMap->move(100, 0);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(window);
    layout->setMenuBar(menuBar);

    sourceFrame = new QFrame(window);
    sourceFrame->setObjectName(QStringLiteral("source frame"));
    auto* sourceLayout = new QHBoxLayout(sourceFrame);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    textArea = new SourceArea(sourceFrame);
    textArea->setObjectName(QStringLiteral("text"));
    textArea->setFont(font);
    textArea->setStyleSheet(textAreaLook);
    textArea->setUndoRedoEnabled(true);
    textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics metrics(font);
    textArea->setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
    textArea->document()->setDocumentMargin(textMargin);
    textArea->setFixedHeight(areaHeight(font, lines));
    textArea->installEventFilter(this);
    textArea->marginClicked = [this](int line) { toggle_break(line); };
    // An edit may take a marked line away from what the listing says it is.
    connect(textArea->document(), &QTextDocument::contentsChanged, this, [this] {
        if (sourceLines.following())
            follow_machine();
    });
    sourceLayout->addWidget(textArea);
    layout->addWidget(sourceFrame);

    hintLabel = new QLabel(QStringLiteral("hint"), sourceFrame);
    hintLabel->setObjectName(QStringLiteral("hint"));
    hintLabel->setFont(font);
    hintLabel->setAutoFillBackground(true);
    QPalette hintColours = hintLabel->palette();
    hintColours.setColor(QPalette::WindowText, colour("yellow"));
    hintColours.setColor(QPalette::Window, colour("darkblue"));
    hintLabel->setPalette(hintColours);
    hintLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    hintLabel->setLineWidth(2);
    hintLabel->move(10, 10);
    hintLabel->adjustSize();
    hideHint();

    // The console frame gets what the window has left below the source, up to its 200 px.
    auto* consoleFrame = new QFrame(window);
    consoleFrame->setObjectName(QStringLiteral("console frame"));
    consoleFrame->setMaximumSize(683, 200);
    consoleFrame->setMinimumHeight(0);
    auto* consoleLayout = new QHBoxLayout(consoleFrame);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    consoleArea = new QPlainTextEdit(consoleFrame);
    consoleArea->setObjectName(QStringLiteral("console"));
    consoleArea->setFont(font);
    consoleArea->setStyleSheet(textAreaLook);
    consoleArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    consoleArea->document()->setDocumentMargin(textMargin);
    consoleArea->setMinimumHeight(0);
    consoleLayout->addWidget(consoleArea);
    layout->addWidget(consoleFrame, 1);
    labelMap->lower();
}

void Editor::build_menus()
{
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("New..."), this, &Editor::new_file);
    file->addAction(QStringLiteral("Open..."), this, &Editor::opn);
    file->addAction(QStringLiteral("SaveAs..."), this, &Editor::saveas);
    file->addAction(QStringLiteral("Save..."), this, &Editor::save);
    file->addAction(QStringLiteral("Save&&Assemble..."), this, &Editor::assemble);
    loadAction = file->addAction(QStringLiteral("Load..."), this, &Editor::load);
    loadAction->setEnabled(false);

    QMenu* edit = menuBar->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Copy"), this, &Editor::copy);
    edit->addAction(QStringLiteral("Paste"), this, &Editor::paste);
    edit->addSeparator();
    edit->addAction(QStringLiteral("UnDo"), this, &Editor::undo);
    edit->addAction(QStringLiteral("ReDo"), this, &Editor::redo);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Clear Selection"), this, &Editor::clear);
    edit->addAction(QStringLiteral("Clear All"), this, &Editor::clearall);

    // Radio items: none is marked until the user picks one.
    const auto radioMenu = [this](const QString& title, std::initializer_list<std::pair<QString, std::function<void()>>> items) {
        QMenu* menu = menuBar->addMenu(title);
        auto* group = new QActionGroup(menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        for (const auto& [text, action] : items) {
            QAction* item = menu->addAction(text);
            item->setCheckable(true);
            item->setActionGroup(group);
            connect(item, &QAction::triggered, this, action);
        }
    };
    radioMenu(QStringLiteral("Tape"), {{QStringLiteral("None"), [this] { tapetype = QStringLiteral("0"); }},
                                       {QStringLiteral("PTR8"), [this] { tapetype = QStringLiteral("8"); }}});
    radioMenu(QStringLiteral("Hints"), {{QStringLiteral("Off"), [this] { hintoff(); }},
                                        {QStringLiteral("On"), [this] { hinton(); }}});
    radioMenu(QStringLiteral("Assembler"), {{QStringLiteral("tavika"), [this] { assmprog = AssemblerChoice::Tavika; }},
                                            {QStringLiteral("morsk2"), [this] { assmprog = AssemblerChoice::Morsk2; }}});
    // Off until chosen: a run that checks every word is for finding a mistake, not for every run.
    radioMenu(QStringLiteral("Checks"), {{QStringLiteral("Off"), [this] { context.machine.setRunChecks(false); }},
                                         {QStringLiteral("On"), [this] { context.machine.setRunChecks(true); }}});

    // Shortcuts that type nothing, so that they act from the source text too.
    QMenu* debug = menuBar->addMenu(QStringLiteral("Debug"));
    breakAction = debug->addAction(QStringLiteral("Break at Line"), this, &Editor::break_at_line);
    breakAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    runToAction = debug->addAction(QStringLiteral("Run to Line"), this, &Editor::run_to_line);
    runToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    for (QAction* entry : {breakAction, runToAction})
        entry->setShortcutContext(Qt::WindowShortcut);
    window->addActions({breakAction, runToAction});

    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Instruction Set..."), this, &Editor::show_reference);
}

void Editor::show_reference()
{
    if (!referenceBox)
        referenceBox = makeReferenceBox(window, context.fo);
    referenceBox->show();
    referenceBox->raise();
    referenceBox->activateWindow();
}

QDialog* makeReferenceBox(QWidget* parent, int fo)
{
    // The text comes from the tables the assembler encodes with and the machine describes
    // with, so it cannot say other than they do.
    const std::string reference =
        instructionReference([](int d, int s, int t) { return SystemCall::description(d, s, t); });
    auto* box = new QDialog(parent);
    box->setWindowTitle(QStringLiteral("Instruction Set"));
    auto* layout = new QVBoxLayout(box);
    auto* view = new QPlainTextEdit(box);
    view->setObjectName(QStringLiteral("reference"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(editorFont(12 + fo));
    view->setPlainText(QString::fromStdString(reference));
    layout->addWidget(view);
    box->resize(780, 560);
    return box;
}

QString Editor::programPath(const QString& fileName) const
{
    return QDir(context.workingDir).filePath(progdir + QLatin1Char('/') + fileName);
}

void Editor::setTitle(const QString& title)
{
    window->setWindowTitle(title);
}

void Editor::restoreWindow()
{
    if (window->isMinimized())
        window->showNormal();
}

void Editor::opn()
{
    loadAction->setEnabled(false);
    const std::optional<QString> chosen =
        context.dialogs.openFile(window, QStringLiteral("Open File"), QDir(context.workingDir).filePath(progdir),
                                 QStringLiteral("Source files"), QStringLiteral(".vxs"));
    if (chosen) {
        QFile file(QDir(context.workingDir).filePath(*chosen));
        if (file.open(QIODevice::ReadOnly)) {
            const DecodedSource source = decodeSource(file.readAll());
            clearall();
            currentfilename = QFileInfo(*chosen).fileName();
            encoding = source.encoding;
            setTitle(currentfilename);
            textArea->textCursor().insertText(source.text);
            start_history();
            fill_label_map();
        }
    }
    restoreWindow();
}

void Editor::fill_label_map()
{
    const QString path = programPath(QString::fromStdString(withExtension(currentfilename.toStdString(), ".vxm")));
    // The type is asked before the file is opened, as the loader asks it: opening a named pipe
    // waits for a writer that may never come, and a device may never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.toStdU16String()), error))
        return;
    QFile names(path);
    if (!names.open(QIODevice::ReadOnly))
        return;
    for (const std::string& entry : namesFileEntries(decodeSource(names.readAll()).text.toStdString()))
        appendToLabelMap(entry);
}

std::optional<bool> Editor::new_filename()
{
    bool answered = false;
    const std::optional<QString> name = take_new_name(&answered);
    if (!name)
        return answered ? std::optional<bool>(false) : std::nullopt;
    currentfilename = *name;
    loadAction->setEnabled(false);
    return true;
}

// Asks for a new name and creates its empty file, or says in the console why it cannot; the
// editor's own state is left to the caller. `answered` tells a refusal from a cancel.
std::optional<QString> Editor::take_new_name(bool* answered)
{
    const std::optional<QString> typed =
        context.dialogs.askText(window, QStringLiteral("New File"), QStringLiteral("Name"));
    *answered = typed.has_value();
    if (!typed)
        return std::nullopt;
    const std::variant<std::string, NameRefused> checked = newSourceName(typed->toStdString());
    if (const auto* refused = std::get_if<NameRefused>(&checked)) {
        consoleLine(refused->reason);
        return std::nullopt;
    }
    const QString name = QString::fromStdString(std::get<std::string>(checked));
    if (QFileInfo::exists(programPath(name))) {
        consoleLine(QStringLiteral("File %1 already exists").arg(name));
        return std::nullopt;
    }
    // The file is made before anything changes, so that a name the folder does not take (too
    // long, a folder that takes no files) leaves the editor as it was.
    if (const std::optional<QString> failure = create_empty(name)) {
        consoleLine(QStringLiteral("Cannot create %1/%2: %3").arg(progdir, name, *failure));
        return std::nullopt;
    }
    return name;
}

// A new source starts empty; an existing file is never truncated. Says why when it cannot.
std::optional<QString> Editor::create_empty(const QString& fileName) const
{
    const QString path = programPath(fileName);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    return std::nullopt;
}

// A new or opened source is a text of its own: UnDo does not reach back into the one before,
// which Save would then write over the new file.
void Editor::start_history()
{
    textArea->document()->clearUndoRedoStacks();
}

void Editor::new_file()
{
    restoreWindow();
    if (new_filename() != true)
        return;
    clearall();
    encoding = SourceEncoding::Utf8;
    start_history();
    setTitle(currentfilename);
}

void Editor::save()
{
    if (currentfilename.isEmpty())
        return;
    // Until this write has landed, nothing counts as saved: an assembly must not run on what
    // an earlier Save left.
    savedfilename.clear();
    SourceEncoding written = encoding;
    if (const std::optional<QString> failure = write_source(currentfilename, &written)) {
        consoleLine(QStringLiteral("Cannot write %1/%2: %3").arg(progdir, currentfilename, *failure));
        return;
    }
    encoding = written;
    savedfilename = currentfilename;
}

// Writes the source text, with a newline added, to `fileName` in the programs folder; says
// why when it cannot. `written` gets the encoding the bytes took.
std::optional<QString> Editor::write_source(const QString& fileName, SourceEncoding* written) const
{
    const QString path = programPath(fileName);
    QDir().mkpath(QFileInfo(path).path());
    const EncodedSource bytes = encodeSource(SourceArea::sourceText(*textArea->document()) + QLatin1Char('\n'), encoding);
    if (std::optional<QString> failure = writeWholeFile(path, bytes.bytes))
        return failure;
    *written = bytes.encoding;
    return std::nullopt;
}

// A new name is taken only with its text in it: a SaveAs that cannot write (a full disk)
// leaves the title, the name a later Save writes to, Load... and the folder as they were.
void Editor::saveas()
{
    bool answered = false;
    const std::optional<QString> name = take_new_name(&answered);
    if (!name)
        return;
    SourceEncoding written = encoding;
    if (const std::optional<QString> failure = write_source(*name, &written)) {
        consoleLine(QStringLiteral("Cannot write %1/%2: %3").arg(progdir, *name, *failure));
        QFile::remove(programPath(*name));
        return;
    }
    currentfilename = *name;
    encoding = written;
    savedfilename = currentfilename;
    setTitle(currentfilename);
    loadAction->setEnabled(false);
}

void Editor::copy()
{
    context.dialogs.setClipboardText(QString());
    const QTextCursor cursor = textArea->textCursor();
    if (cursor.hasSelection())
        context.dialogs.setClipboardText(cursor.selection().toPlainText());
}

void Editor::paste()
{
    const std::optional<QString> clip = context.dialogs.clipboardText();
    if (!clip || clip->isEmpty())
        return;
    // The text goes in at the insertion cursor; a selection stays as it is.
    QTextCursor at(textArea->document());
    at.setPosition(textArea->textCursor().position());
    // One step of its own on the undo history, never merged with the typing before it.
    at.beginEditBlock();
    at.insertText(SourceArea::withLineEnds(*clip));
    at.endEditBlock();
    textArea->setTextCursor(at);
}

void Editor::clear()
{
    QTextCursor cursor = textArea->textCursor();
    if (!cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    textArea->setTextCursor(cursor);
}

void Editor::clearall()
{
    // Through a cursor, so that Clear All can be undone like any edit.
    QTextCursor all(textArea->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    hideHint();
    labelMap->clear();
}

void Editor::undo()
{
    textArea->undo();
}

void Editor::redo()
{
    textArea->redo();
}

void Editor::appendRed(const QString& output)
{
    QTextCursor end(consoleArea->document());
    end.movePosition(QTextCursor::End);
    end.insertText(output, redTag());
    show_newest_console_line();
}

void Editor::consoleLine(const std::string& line)
{
    consoleLine(QString::fromStdString(line));
}

void Editor::consoleLine(const QString& line)
{
    QTextCursor end(consoleArea->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line + QLatin1Char('\n'), QTextCharFormat());
    show_newest_console_line();
}

void Editor::show_newest_console_line()
{
    QScrollBar* bar = consoleArea->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void Editor::mark_lines(const std::vector<int>& sourceLines)
{
    QList<QTextEdit::ExtraSelection>& marks = searchMarks;
    std::optional<QTextBlock> topmost;
    for (const int n : sourceLines) {
        // Numbers that name no line of the source mark nothing.
        const QTextBlock block = textArea->document()->findBlockByNumber(n - 1);
        if (n < 1 || !block.isValid())
            continue;
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        marks.append({line, searchTag()});
        if (!topmost || block.blockNumber() < topmost->blockNumber())
            topmost = block;
    }
    show_marks();
    // A mark out of view would go unseen: the cursor goes to the topmost marked line, in sight.
    if (topmost) {
        textArea->setTextCursor(QTextCursor(*topmost));
        textArea->ensureCursorVisible();
    }
}

std::vector<int> Editor::searchMarkedLines() const
{
    std::vector<int> marked;
    for (const QTextEdit::ExtraSelection& mark : searchMarks)
        marked.push_back(textArea->document()->findBlock(mark.cursor.selectionStart()).blockNumber() + 1);
    return marked;
}

void Editor::assemble()
{
    consoleArea->clear();
    searchMarks.clear();
    show_marks();

    save();
    if (savedfilename.isEmpty())
        return;

    assembledBy = assmprog;
    const ChildCommand command =
        assemblerCommand(assmprog, savedfilename.toStdString(), tapetype.toStdString(), context.windowsHost);
    const QString program = QString::fromStdString(command.program);
    consoleLine(QStringLiteral("Assembling %1 Using %2").arg(savedfilename, QString::fromStdString(assemblerName(assmprog))));
    const ChildOutput output = context.processes.run(command, context.workingDir, context.assemblerTimeLimit);
    savedfilename.clear();

    if (output.end == ChildEnd::NotStarted) {
        consoleLine(QStringLiteral("Cannot start the assembler %1").arg(program));
        loadAction->setEnabled(false);
        return;
    }
    appendRed(decodeSource(output.standardOutput).text);
    appendRed(decodeSource(output.standardError).text);
    // An assembler that did not end by itself may have left its files half written without a
    // word of it in its output: whatever that output says, there is nothing to load.
    if (output.end == ChildEnd::Crashed)
        consoleLine(QStringLiteral("The assembler %1 crashed").arg(program));
    else if (output.end == ChildEnd::TimedOut)
        consoleLine(QStringLiteral("The assembler %1 ran longer than %2 s and was stopped")
                        .arg(program, seconds(context.assemblerTimeLimit)));

    const AssemblyVerdict verdict = readVerdict(consoleArea->toPlainText().toStdString());
    if (verdict.failed)
        mark_lines(verdict.lines);
    // A failed assembly may leave a partial hex file behind: nothing to load.
    loadAction->setEnabled(!verdict.failed && output.end == ChildEnd::Finished);
}

void Editor::load()
{
    forget_listing();
    iconise();
    context.machine.loadProgram((progdir + QLatin1Char('/') + currentfilename).toStdString());
    if (const std::optional<std::string> listing = loaded_listing())
        sourceLines.take(*listing);
    follow_machine();
}

std::optional<std::string> Editor::loaded_listing() const
{
    // morsk2 writes no listing: one lying there is tavika's, of another assembly.
    if (assembledBy != AssemblerChoice::Tavika)
        return std::nullopt;
    const auto file = [this](const char* extension) {
        return std::filesystem::path(
            programPath(QString::fromStdString(withExtension(currentfilename.toStdString(), extension))).toStdU16String());
    };
    const std::filesystem::path hexFile = file(".vxh");
    const std::filesystem::path listingFile = file(".vxl");
    std::error_code error;
    if (!std::filesystem::is_regular_file(hexFile, error) || !std::filesystem::is_regular_file(listingFile, error))
        return std::nullopt;
    // tavika writes the listing after the hex program file: an older one is of an earlier
    // assembly.
    const auto hexTime = std::filesystem::last_write_time(hexFile, error);
    if (error)
        return std::nullopt;
    const auto listingTime = std::filesystem::last_write_time(listingFile, error);
    if (error || listingTime < hexTime)
        return std::nullopt;
    QFile text(QString::fromStdU16String(listingFile.u16string()));
    if (!text.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeSource(text.readAll()).text.toStdString();
}

void Editor::forget_listing()
{
    sourceLines.drop();
    follow_machine();
}

std::optional<std::string> Editor::text_line(int line) const
{
    const QTextBlock block = textArea->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return std::nullopt;
    return block.text().toStdString();
}

void Editor::follow_machine()
{
    SourceLines::Marks now = sourceLines.marks();
    if (now == shown)
        return;
    const bool moved = now.pc != shown.pc;
    shown = std::move(now);
    show_marks();
    if (moved && shown.pc)
        keep_in_view(*shown.pc);
}

void Editor::show_marks()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const int line : shown.breaks)
        marks.append(wholeLine(textArea->document()->findBlockByNumber(line - 1), breakTag()));
    // The search marks lie over the breaks: an assembly's failure is news.
    marks.append(searchMarks);
    if (shown.pc)
        marks.append(wholeLine(textArea->document()->findBlockByNumber(*shown.pc - 1), pcTag()));
    textArea->setExtraSelections(marks);
    textArea->setMarginMarks(shown.breaks, shown.pc);
}

// Scrolls, leaving the text cursor where the student left it.
void Editor::keep_in_view(int line)
{
    const QTextBlock block = textArea->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    const QRect box = textArea->cursorRect(QTextCursor(block));
    if (textArea->viewport()->rect().contains(box))
        return;
    // A third of the way down, with the lines before it in sight.
    textArea->verticalScrollBar()->setValue(std::max(0, block.firstLineNumber() - lines / 3));
}

void Editor::toggle_break(int line)
{
    if (const std::optional<std::string> said = sourceLines.toggleBreak(line))
        consoleLine(*said);
    follow_machine();
}

void Editor::run_to(int line)
{
    if (const std::optional<std::string> said = sourceLines.runTo(line))
        consoleLine(*said);
}

void Editor::break_at_line()
{
    toggle_break(textArea->textCursor().blockNumber() + 1);
}

void Editor::run_to_line()
{
    run_to(textArea->textCursor().blockNumber() + 1);
}

void Editor::iconise()
{
    if (context.iconise)
        context.iconise();
    else
        window->showMinimized();
}

void Editor::showHint(const std::string& hintText)
{
    hintLabel->setText(QString::fromStdString(hintText));
    hintLabel->adjustSize();
    const QRect box = textArea->cursorRect();
    QWidget* viewport = textArea->viewport();
    std::optional<Box> cursorBox;
    if (viewport->rect().intersects(box))
        cursorBox = toBox(QRect(viewport->mapTo(textArea, box.topLeft()), box.size()));
    const QRect visible(viewport->mapTo(textArea, QPoint(0, 0)), viewport->size());
    const Size hintSize{hintLabel->width(), hintLabel->height()};
    // Out of sight, the cursor gives no place: the hint stays where it last was.
    if (const std::optional<Point> at = hintPosition(cursorBox, lines, 12 + context.fo, hintSize, toBox(visible)))
        hintLabel->move(textArea->mapTo(sourceFrame, QPoint(at->x, at->y)));
    hintLabel->show();
    hintLabel->raise();
}

void Editor::hideHint()
{
    hintLabel->stackUnder(textArea);
    hintLabel->hide();
    window->update();
}

bool Editor::labelMapHolds(const std::string& entry) const
{
    return !labelMap->findItems(QString::fromStdString(entry), Qt::MatchExactly).isEmpty();
}

void Editor::appendToLabelMap(const std::string& entry)
{
    labelMap->addItem(QString::fromStdString(entry));
}

bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textArea && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        hints.click(typedKey(key->key()), typedCharacter(key->text()).toStdString());
        // Shift+Return would put in a soft line break, which the saved file turns into a line
        // end of its own: the assembler's line numbers would then miss the lines shown.
        if (key->matches(QKeySequence::InsertLineSeparator)) {
            QTextCursor cursor = textArea->textCursor();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertBlock();
            cursor.endEditBlock();
            textArea->setTextCursor(cursor);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
