#pragma once

#include "../panel/simulatorRig.h"

#include "editor/editor.h"
#include "editor/processRunner.h"
#include "machine/machineAccess.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A machine that only remembers what the editor asked of it.
class FakeMachine : public MachineAccess {
public:
    std::vector<QString> loaded;

    int registerValue(int) const override { return 0; }
    bool setRegister(int, int) override { return true; }
    int memoryWord(int) const override { return 0; }
    void storeWord(int, int) override {}
    void movePc(int) override {}
    void prompt(const QString&) override {}
    bool isRunning() const override { return false; }
    int dataSwitches() const override { return 0; }
    int addressSwitches() const override { return 0; }
    SwitchPort::Position brkSlowPosition() const override { return SwitchPort::middle; }
    void clearMemory() override {}
    void clearRegisters() override {}
    void loadProgram(const QString& name) override { loaded.push_back(name); }
};

// Runs nothing: remembers the command and answers with set output.
class ScriptedRunner : public ProcessRunner {
public:
    std::vector<ChildCommand> commands;
    ChildOutput answer{true, QByteArray("Seems OK\n"), QByteArray()};

    ChildOutput run(const ChildCommand& command, const QString&) override
    {
        commands.push_back(command);
        return answer;
    }
};

// The editor in a window of the Linux PC's size, working in a scratch directory with an
// empty programs folder.
struct EditorRig {
    explicit EditorRig(ProcessRunner* processes = nullptr, int fo = -2)
    {
        QDir(dir.path()).mkpath(QStringLiteral("programs"));
        window.setFixedSize(680, 606);
        editor = std::make_unique<Editor>(
            &window, EditorContext{dialogs, processes ? *processes : runner, machine, dir.path(), fo, false, [this] {
                                       iconised.push_back(machine.loaded.size());
                                   }});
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
    void write(const QString& name, const QString& text) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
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
    QString text() const { return editor->text()->toPlainText(); }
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
    ScriptedDialogs dialogs;
    FakeMachine machine;
    ScriptedRunner runner;
    // How many programs the machine had loaded at each iconising.
    std::vector<std::size_t> iconised;
    QWidget window;
    std::unique_ptr<Editor> editor;
};
