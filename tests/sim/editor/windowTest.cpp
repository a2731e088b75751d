// The editor window as built: menus, widgets, colours and fonts.

#include "editorRig.h"


#include <QFontInfo>
#include <QLabel>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Walks the menu bar and the table of expected entries by the same index, so an entry that is
// missing, added, renamed or out of order makes the test fail.
TEST(EditorWindow, MenusHoldTheirEntriesInOrder)
{
    EditorRig rig;
    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("File"),
         {"New...", "Open...", "SaveAs...", "Save...", "Save&Assemble...", "Load..."}},
        {QStringLiteral("Edit"),
         {"Copy", "Paste", "-", "UnDo", "ReDo", "-", "Clear Selection", "Clear All"}},
        {QStringLiteral("Tape"), {"None", "PTR8"}},
        {QStringLiteral("Hints"), {"Off", "On"}},
        {QStringLiteral("Assembler"), {"tavika", "morsk2"}},
        {QStringLiteral("Checks"), {"Off", "On"}},
        {QStringLiteral("Debug"), {"Break at Line", "Run to Line"}},
        {QStringLiteral("Help"), {"Instruction Set..."}},
    };
    const QList<QAction*> menus = rig.editor->menus()->actions();
    // Asserted rather than expected, because the loop below indexes the bar by the table's size
    // and would read past the end of a shorter bar.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].first.toStdString());
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        QStringList shown;
        // Separators are listed as "-", so their places are compared too. A doubled ampersand is
        // how Qt writes a literal one in a menu text, so "Save&&Assemble..." is compared as
        // "Save&Assemble...".
        for (QAction* item : menus[m]->menu()->actions())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text().replace(QLatin1String("&&"), QLatin1String("&")));
        EXPECT_EQ(shown, expected[m].second);
    }
}

// The defaults hold although no item shows them: nothing is checked, yet the tape type and the
// assembler already have values.
TEST(EditorWindow, LoadIsDisabledAndNoRadioItemIsMarkedAtStart)
{
    EditorRig rig;
    EXPECT_FALSE(rig.loadEnabled());
    int radios = 0;
    for (QAction* top : rig.editor->menus()->actions())
        for (QAction* item : top->menu()->actions())
            if (item->isCheckable()) {
                ++radios;
                EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
            }
    // Two items each in Tape, Hints, Assembler and Checks. The count also proves that the loop
    // above met the checkable items and did not pass by finding none.
    EXPECT_EQ(radios, 8);
    EXPECT_EQ(rig.editor->tapeType(), QStringLiteral("0"));
    EXPECT_EQ(rig.editor->assembler(), AssemblerChoice::Tavika);
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("untitled.vxs"));
}

TEST(EditorWindow, RadioItemsSetTheChoicesAndMarkOneAtATime)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Tape"), QStringLiteral("PTR8"));
    EXPECT_EQ(rig.editor->tapeType(), QStringLiteral("8"));
    rig.choose(QStringLiteral("Tape"), QStringLiteral("None"));
    EXPECT_EQ(rig.editor->tapeType(), QStringLiteral("0"));
    // None was chosen after PTR8, so PTR8 must have lost its mark: the two exclude each other.
    EXPECT_TRUE(rig.entry(QStringLiteral("Tape"), QStringLiteral("None"))->isChecked());
    EXPECT_FALSE(rig.entry(QStringLiteral("Tape"), QStringLiteral("PTR8"))->isChecked());
    rig.choose(QStringLiteral("Assembler"), QStringLiteral("morsk2"));
    EXPECT_EQ(rig.editor->assembler(), AssemblerChoice::Morsk2);
}

TEST(EditorWindow, TheChecksMenuSwitchesTheRunTimeChecks)
{
    EditorRig rig;
    EXPECT_TRUE(rig.machine.runChecks.empty()) << "off until chosen";
    rig.choose(QStringLiteral("Checks"), QStringLiteral("On"));
    rig.choose(QStringLiteral("Checks"), QStringLiteral("Off"));
    // The rig's machine keeps each switch in the order it came, so On followed by Off leaves true,
    // then false. The empty list before the first choice shows that building the editor sends no
    // switch of its own.
    EXPECT_EQ(rig.machine.runChecks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.entry(QStringLiteral("Checks"), QStringLiteral("Off"))->isChecked());
    EXPECT_FALSE(rig.entry(QStringLiteral("Checks"), QStringLiteral("On"))->isChecked());
}

// The offset fo shifts both the number of text lines and the point size: -2 gives 29 lines at 10
// points, 2 gives 33 lines at 14 points.
TEST(EditorWindow, TextsAreInconsolataWhiteOnMidnightBlue)
{
    for (const int fo : {-2, 2}) {
        SCOPED_TRACE(fo);
        EditorRig rig(nullptr, fo);
        EXPECT_EQ(rig.editor->textLines(), 31 + fo);
        for (QPlainTextEdit* area : {rig.editor->text(), rig.editor->console()}) {
            // Qt may put off applying the style's palette and font to a widget until it is
            // polished, so this is done before they are read.
            area->ensurePolished();
            EXPECT_EQ(area->palette().color(QPalette::Text), QColor::fromString("white"));
            EXPECT_EQ(area->palette().color(QPalette::Base), QColor::fromString("midnightblue"));
        }
        // The face itself, not only its name: a missing font package would fall back to another.
        for (QWidget* shown : std::initializer_list<QWidget*>{rig.editor->text(), rig.editor->console(),
                                                              rig.editor->hint(), rig.editor->progmap()}) {
            SCOPED_TRACE(shown->objectName().toStdString());
            // QFontInfo tells which font was really matched, whereas the widget's QFont only
            // repeats what was asked for.
            const QFontInfo face(shown->font());
            EXPECT_EQ(face.family(), QStringLiteral("Inconsolata"));
            EXPECT_TRUE(face.fixedPitch());
            EXPECT_EQ(face.pointSize(), 12 + fo);
        }
        EXPECT_TRUE(rig.editor->text()->isUndoRedoEnabled());
    }
}

// In the Linux PC's window the source text shows all its 29 lines; the console, meant for ten,
// gets the nine whole lines that the fixed window has left.
TEST(EditorWindow, TheSourceShowsItsLinesAndTheConsoleTheRest)
{
    EditorRig rig;
    EXPECT_EQ(wholeLinesShown(rig.editor->text()), 29);
    EXPECT_EQ(wholeLinesShown(rig.editor->console()), 9);
}

// Types 80 of the same wide letter and counts the visual lines that the layout makes of the one
// text block.
TEST(EditorWindow, EightyColumnsFitBesideTheMarginStrip)
{
    EditorRig rig;
    rig.type(QString(80, QLatin1Char('M')));
    const QTextBlock line = rig.editor->text()->document()->firstBlock();
    // Makes sure that all 80 letters arrived in the first block; with fewer, the single visual
    // line would prove nothing.
    ASSERT_EQ(line.text().size(), 80);
    EXPECT_EQ(line.layout()->lineCount(), 1);
    // No Return is typed between the two, so these letters join the same block and make it 200
    // long.
    rig.type(QString(120, QLatin1Char('M')));
    EXPECT_GT(line.layout()->lineCount(), 1); // a longer line does wrap: the count means something
}

TEST(EditorWindow, HintStartsHiddenAtTenTenInYellowOnDarkBlue)
{
    EditorRig rig;
    QLabel* hint = rig.editor->hint();
    // isHidden() asks about the label's own state. A test of isVisible() would also be false
    // merely because the window around it was not shown.
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(hint->text(), QStringLiteral("hint"));
    EXPECT_EQ(hint->pos(), QPoint(10, 10));
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor::fromString("yellow"));
    EXPECT_EQ(hint->palette().color(QPalette::Window), QColor::fromString("darkblue"));
}

TEST(EditorWindow, TheLabelMapLiesOutOfSightBeneathEverything)
{
    EditorRig rig;
    QListWidget* map = rig.editor->progmap();
    EXPECT_EQ(map->pos(), QPoint(100, 0));
    EXPECT_EQ(map->parentWidget(), &rig.window);
    // Qt keeps child widgets in stacking order with the topmost last, so index 0 is beneath all
    // the others.
    EXPECT_EQ(rig.window.children().indexOf(map), 0) << "lowest of the window's children";
    EXPECT_EQ(map->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(map->palette().color(QPalette::Base), QColor::fromString("darkslateblue"));
    EXPECT_EQ(map->palette().color(QPalette::Text), QColor::fromString("lavenderblush"));
    EXPECT_EQ(map->palette().color(QPalette::Highlight), QColor::fromString("darkblue"));
    EXPECT_EQ(map->count(), 0);
}

} // namespace
