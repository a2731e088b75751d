// Save on a file system mounted read-only. The test needs such a folder, holding
// programs/untitled.vxs; readOnlyMount.sh makes one in a mount namespace of its own and runs
// this test there, naming the folder in TAVIK_READ_ONLY_DIR. Run by itself, it is skipped.

#include "editorRig.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ReadOnlyFileSystem, SaveGivesTheSystemsReason)
{
    const QString workingDir = qEnvironmentVariable("TAVIK_READ_ONLY_DIR");
    if (workingDir.isEmpty())
        GTEST_SKIP() << "needs a read-only mount: run through readOnlyMount.sh";
    ScriptedEditorDialogs dialogs;
    ScriptedRunner runner;
    FakeMachine machine;
    QWidget window;
    Editor editor(&window, EditorContext{dialogs, runner, machine, workingDir, -2, false, {}});
    editor.text()->setPlainText(QStringLiteral("hlt"));

    editor.assemble();
    EXPECT_EQ(editor.console()->toPlainText().toStdString(),
              QStringLiteral("Cannot write programs/untitled.vxs: %1\n").arg(qt_error_string(EROFS)).toStdString());
    EXPECT_TRUE(runner.commands.empty());
}

} // namespace
