#include "editor/editor.h"

#include "editor/errorRule.h"
#include "editor/processRunner.h"
#include "editor/sourceArea.h"
#include "editor/sourceNames.h"
#include "core/machineAccess.h"
#include "machine/namedColour.h"
#include "panel/dialogs.h"

#include <QAction>
#include <QActionGroup>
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
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both text areas: light text on dark blue, and a 2 px border that darkens with the focus.
const QString textAreaLook = QStringLiteral(
    "QPlainTextEdit { color: white; background-color: midnightblue; border: 2px solid palette(window); }"
    "QPlainTextEdit:focus { border: 2px solid black; }");

QTextCharFormat colours(const QString& foreground, const QString& background)
{
    QTextCharFormat format;
    format.setForeground(namedColour(foreground));
    format.setBackground(namedColour(background));
    return format;
}

// The "search" mark of a failing source line and the "RED" mark of assembler output.
QTextCharFormat searchTag() { return colours(QStringLiteral("yellow"), QStringLiteral("grey30")); }
QTextCharFormat redTag() { return colours(QStringLiteral("darkred"), QStringLiteral("lightyellow")); }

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
    mapColours.setColor(QPalette::Text, namedColour(QStringLiteral("lavenderblush")));
    mapColours.setColor(QPalette::Base, namedColour(QStringLiteral("darkslateblue")));
    mapColours.setColor(QPalette::HighlightedText, namedColour(QStringLiteral("lavenderblush")));
    mapColours.setColor(QPalette::Highlight, namedColour(QStringLiteral("darkblue")));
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
    sourceLayout->addWidget(textArea);
    layout->addWidget(sourceFrame);

    hintLabel = new QLabel(QStringLiteral("hint"), sourceFrame);
    hintLabel->setObjectName(QStringLiteral("hint"));
    hintLabel->setFont(font);
    hintLabel->setAutoFillBackground(true);
    QPalette hintColours = hintLabel->palette();
    hintColours.setColor(QPalette::WindowText, namedColour(QStringLiteral("yellow")));
    hintColours.setColor(QPalette::Window, namedColour(QStringLiteral("darkblue")));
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
    QFile names(programPath(withExtension(currentfilename, QStringLiteral(".vxm"))));
    if (!names.open(QIODevice::ReadOnly))
        return;
    const QStringList nameLines = decodeSource(names.readAll()).text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : nameLines) {
        const QString entry = line.section(QLatin1Char(' '), 0, 0).trimmed();
        if (!entry.isEmpty())
            appendToLabelMap(entry);
    }
}

std::optional<bool> Editor::new_filename()
{
    const std::optional<QString> typed =
        context.dialogs.askText(window, QStringLiteral("New File"), QStringLiteral("Name"));
    if (!typed)
        return std::nullopt;
    const std::variant<QString, NameRefused> checked = newSourceName(*typed);
    if (const auto* refused = std::get_if<NameRefused>(&checked)) {
        consoleLine(refused->reason);
        return false;
    }
    const QString name = std::get<QString>(checked);
    if (QFileInfo::exists(programPath(name))) {
        consoleLine(QStringLiteral("File %1 already exists").arg(name));
        return false;
    }
    // The file is made before anything changes, so that a name the folder does not take (too
    // long, a folder that takes no files) leaves the editor as it was.
    if (const std::optional<QString> failure = create_empty(name)) {
        consoleLine(QStringLiteral("Cannot create %1/%2: %3").arg(progdir, name, *failure));
        return false;
    }
    currentfilename = name;
    loadAction->setEnabled(false);
    return true;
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
    const QString path = programPath(currentfilename);
    QDir().mkpath(QFileInfo(path).path());
    const EncodedSource bytes = encodeSource(SourceArea::sourceText(*textArea->document()) + QLatin1Char('\n'), encoding);
    // Written beside the old file and renamed over it only once all of it is on disk, so that a
    // full disk or a quota found as the file closes leaves the old source whole.
    QSaveFile file(path);
    std::optional<QString> failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.bytes) != bytes.bytes.size())
        failure = file.errorString();
    else if (!file.flush())
        failure = qt_error_string(); // Qt sees a short write only; the system's error says why
    else if (!file.commit())
        failure = file.errorString();
    if (failure) {
        consoleLine(QStringLiteral("Cannot write %1/%2: %3").arg(progdir, currentfilename, *failure));
        return;
    }
    encoding = bytes.encoding;
    savedfilename = currentfilename;
}

void Editor::saveas()
{
    if (new_filename() != true)
        return;
    setTitle(currentfilename);
    loadAction->setEnabled(false);
    save();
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
    QList<QTextEdit::ExtraSelection> marks = textArea->extraSelections();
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
    textArea->setExtraSelections(marks);
    // A mark out of view would go unseen: the cursor goes to the topmost marked line, in sight.
    if (topmost) {
        textArea->setTextCursor(QTextCursor(*topmost));
        textArea->ensureCursorVisible();
    }
}

std::vector<int> Editor::searchMarkedLines() const
{
    std::vector<int> marked;
    for (const QTextEdit::ExtraSelection& mark : textArea->extraSelections())
        marked.push_back(textArea->document()->findBlock(mark.cursor.selectionStart()).blockNumber() + 1);
    return marked;
}

void Editor::assemble()
{
    consoleArea->clear();
    textArea->setExtraSelections({});

    save();
    if (savedfilename.isEmpty())
        return;

    const ChildCommand command = assemblerCommand(assmprog, savedfilename, tapetype, context.windowsHost);
    consoleLine(QStringLiteral("Assembling %1 Using %2").arg(savedfilename, assemblerName(assmprog)));
    const ChildOutput output = context.processes.run(command, context.workingDir, context.assemblerTimeLimit);
    savedfilename.clear();

    if (output.end == ChildEnd::NotStarted) {
        consoleLine(QStringLiteral("Cannot start the assembler %1").arg(command.program));
        loadAction->setEnabled(false);
        return;
    }
    appendRed(decodeSource(output.standardOutput).text);
    appendRed(decodeSource(output.standardError).text);
    // An assembler that did not end by itself may have left its files half written without a
    // word of it in its output: whatever that output says, there is nothing to load.
    if (output.end == ChildEnd::Crashed)
        consoleLine(QStringLiteral("The assembler %1 crashed").arg(command.program));
    else if (output.end == ChildEnd::TimedOut)
        consoleLine(QStringLiteral("The assembler %1 ran longer than %2 s and was stopped")
                        .arg(command.program, seconds(context.assemblerTimeLimit)));

    const AssemblyVerdict verdict = readVerdict(consoleArea->toPlainText());
    if (verdict.failed)
        mark_lines(verdict.lines);
    // A failed assembly may leave a partial hex file behind: nothing to load.
    loadAction->setEnabled(!verdict.failed && output.end == ChildEnd::Finished);
}

void Editor::load()
{
    iconise();
    context.machine.loadProgram((progdir + QLatin1Char('/') + currentfilename).toStdString());
}

void Editor::iconise()
{
    if (context.iconise)
        context.iconise();
    else
        window->showMinimized();
}

void Editor::showHint(const QString& hintText)
{
    hintLabel->setText(hintText);
    hintLabel->adjustSize();
    const QRect box = textArea->cursorRect();
    QWidget* viewport = textArea->viewport();
    std::optional<QRect> cursorBox;
    if (viewport->rect().intersects(box))
        cursorBox = QRect(viewport->mapTo(textArea, box.topLeft()), box.size());
    const QRect visible(viewport->mapTo(textArea, QPoint(0, 0)), viewport->size());
    // Out of sight, the cursor gives no place: the hint stays where it last was.
    if (const std::optional<QPoint> at = hintPosition(cursorBox, lines, 12 + context.fo, hintLabel->size(), visible))
        hintLabel->move(textArea->mapTo(sourceFrame, *at));
    hintLabel->show();
    hintLabel->raise();
}

void Editor::hideHint()
{
    hintLabel->stackUnder(textArea);
    hintLabel->hide();
    window->update();
}

bool Editor::labelMapHolds(const QString& entry) const
{
    return !labelMap->findItems(entry, Qt::MatchExactly).isEmpty();
}

void Editor::appendToLabelMap(const QString& entry)
{
    labelMap->addItem(entry);
}

bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textArea && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        hints.click(typedKey(key->key()), typedCharacter(key->text()));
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
