#pragma once

#include "editor/editor.h"
#include "editor/editorDialogs.h"
#include "editor/processRunner.h"
#include "editor/sourceArea.h"
#include "core/machineAccess.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Answers the editor's questions from a script and remembers what they asked.
class ScriptedEditorDialogs : public EditorDialogs {
public:
    struct Asked {
        QString kind; // "file", "text"
        QString title;
        QString text;
    };

    std::optional<QString> fileAnswer;              // the file-open dialog's answer
    std::deque<std::optional<QString>> textAnswers; // next answers to input boxes; Cancel when empty
    std::optional<QString> clipboard;               // what the clipboard holds
    std::vector<Asked> asked;

    std::optional<QString> openFile(QWidget*, const QString& title, const QString& dir, const QString&,
                                    const QString&) override
    {
        asked.push_back({QStringLiteral("file"), title, dir});
        return fileAnswer;
    }
    std::optional<QString> askText(QWidget*, const QString& title, const QString& label) override
    {
        asked.push_back({QStringLiteral("text"), title, label});
        if (textAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }
    std::optional<QString> clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override
    {
        if (text.isEmpty())
            clipboard.reset();
        else
            clipboard = text;
    }
};

// A machine that only remembers what the editor asked of it.
class FakeMachine : public MachineAccess {
public:
    std::vector<QString> loaded;
    std::vector<bool> runChecks; // every switch of the run-time checks, in order
    void setRunChecks(bool on) override { runChecks.push_back(on); }

    int registerValue(int) const override { return 0; }
    bool setRegister(int, int) override { return true; }
    int memoryWord(int) const override { return 0; }
    void storeWord(int, int) override {}
    void movePc(int) override {}
    void prompt(const std::string&) override {}
    bool isRunning() const override { return false; }
    int dataSwitches() const override { return 0; }
    int addressSwitches() const override { return 0; }
    SwitchPort::Position brkSlowPosition() const override { return SwitchPort::middle; }
    void clearMemory() override {}
    void clearRegisters() override {}
    void loadProgram(const std::string& name) override { loaded.push_back(QString::fromStdString(name)); }
};

// Runs nothing: remembers the command and answers with set output.
class ScriptedRunner : public ProcessRunner {
public:
    std::vector<ChildCommand> commands;
    ChildOutput answer{ChildEnd::Finished, QByteArray("Seems OK\n"), QByteArray()};

    ChildOutput run(const ChildCommand& command, const QString&, std::chrono::milliseconds) override
    {
        commands.push_back(command);
        return answer;
    }
};

// Whether source line `n` (from 1) of `area` is wholly in sight.
inline bool lineInSight(QPlainTextEdit* area, int n)
{
    const QTextBlock block = area->document()->findBlockByNumber(n - 1);
    return block.isValid() && area->viewport()->rect().contains(area->cursorRect(QTextCursor(block)));
}

// How many whole lines `area` shows: it is filled well past its height and scrolled to its top.
inline int wholeLinesShown(QPlainTextEdit* area)
{
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QString::number(i);
    area->setPlainText(lines.join(QLatin1Char('\n')));
    area->verticalScrollBar()->setValue(0);
    int shown = 0;
    while (lineInSight(area, shown + 1))
        ++shown;
    return shown;
}

// The editor in a window of the Linux PC's size, working in a scratch directory with an
// empty programs folder.
struct EditorRig {
    explicit EditorRig(ProcessRunner* processes = nullptr, int fo = -2,
                       std::chrono::milliseconds assemblerTimeLimit = std::chrono::seconds(30))
    {
        QDir(dir.path()).mkpath(QStringLiteral("programs"));
        window.setFixedSize(680, 606);
        editor = std::make_unique<Editor>(
            &window, EditorContext{dialogs, processes ? *processes : runner, machine, dir.path(), fo, false,
                                   [this] { iconised.push_back(machine.loaded.size()); }, assemblerTimeLimit});
        window.show();
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("programs/") + name); }
    QString read(const QString& name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(file.readAll());
    }
    void write(const QString& name, const QString& text) const { writeBytes(name, text.toUtf8()); }
    void writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    QByteArray readBytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // A menu entry as the user sees it ("Save&Assemble..." shows one "&").
    QAction* entry(const QString& menu, const QString& text) const
    {
        for (QAction* top : editor->menus()->actions()) {
            if (top->text() != menu)
                continue;
            for (QAction* item : top->menu()->actions())
                if (QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&")) == text)
                    return item;
        }
        return nullptr;
    }
    // Chooses a menu entry; fails the test when there is none or it is disabled.
    void choose(const QString& menu, const QString& text) const
    {
        QAction* item = entry(menu, text);
        if (!item) {
            ADD_FAILURE() << "no entry " << text.toStdString() << " in " << menu.toStdString();
            return;
        }
        EXPECT_TRUE(item->isEnabled()) << text.toStdString();
        item->trigger();
    }
    bool loadEnabled() const { return editor->loadEntry()->isEnabled(); }

    void type(const QString& keys) { QTest::keyClicks(editor->text(), keys); }
    void press(Qt::Key key) { QTest::keyClick(editor->text(), key); }
    // The source as it is saved, character for character.
    QString text() const { return SourceArea::sourceText(*editor->text()->document()); }
    QString console() const { return editor->console()->toPlainText(); }
    QStringList labelMap() const
    {
        QStringList entries;
        for (int i = 0; i < editor->progmap()->count(); ++i)
            entries << editor->progmap()->item(i)->text();
        return entries;
    }
    bool hintShown() const { return !editor->hint()->isHidden(); }

    QTemporaryDir dir;
    ScriptedEditorDialogs dialogs;
    FakeMachine machine;
    ScriptedRunner runner;
    // How many programs the machine had loaded at each iconising.
    std::vector<std::size_t> iconised;
    QWidget window;
    std::unique_ptr<Editor> editor;
};
