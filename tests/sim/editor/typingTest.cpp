// Hints and names through real key events typed into the source text.

#include "editorRig.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Types key strings into a fresh editor and compares what the user would then see: the hint label,
// the list of names, the console and the source text. A table of cases runs through one
// parameterised test, and single tests follow for behaviour that needs several steps. All of them
// go through typeKeys, which turns a string into separate key events, so the editor reacts after
// each character as it would to a typist. The last group measures where the hint stands relative
// to the cursor. Hints must be switched on before typing wherever one is expected.
struct TypedCase {
    const char* name;
    const char* typed; // \r is the Return key, \t Tab, \b BackSpace
    // Without a value the hint must be hidden once the last key is typed; with one it must be
    // shown with exactly this text.
    std::optional<const char*> hint;
    // The names in list order; left empty, it demands an empty list.
    std::vector<const char*> map;
    const char* console;
};

const TypedCase typedCases[] = {
    {"AddShowsTwoLines", "add ", "rd rs rt\nr[d] <-r[s] + r[t]", {}, ""},
    {"UpperCaseShowsNothing", "ADD ", std::nullopt, {}, ""},
    {"TwoSpacesThenJmp", "  jmp ", "aa\npc <- addr", {}, ""},
    {"LabelEntered", ".loop ", std::nullopt, {".loop"}, ""},
    {"LabelTwice", ".loop hlt\r.loop ", std::nullopt, {".loop"}, "Name: .loop already in use\n"},
    {"EquateByReturn", "#max 7\r", std::nullopt, {"#max"}, ""},
    {"LoneHashByReturn", "#\r", std::nullopt, {}, ""},
    {"BackSpaceInAName", ".loox\bp ", std::nullopt, {".loop"}, ""},
    {"PercentThenM", "%m ", std::nullopt, {}, ""},
    {"ReturnHidesTheHint", "add r1, r2, r3\r", std::nullopt, {}, ""},
};

// Control characters become presses of the named keys, and the rest is typed one character at a
// time. For ".loox\bp " that is five characters, a BackSpace that takes the x away, then p and the
// space that ends the name.
void typeKeys(EditorRig& rig, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\r'))
            rig.press(Qt::Key_Return);
        else if (c == QLatin1Char('\t'))
            rig.press(Qt::Key_Tab);
        else if (c == QLatin1Char('\b'))
            rig.press(Qt::Key_Backspace);
        else
            rig.type(QString(c));
    }
}

class TypedKeys : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeys, ShowHintsAndCollectNames)
{
    const TypedCase& c = GetParam();
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    typeKeys(rig, QString::fromLatin1(c.typed));
    EXPECT_EQ(rig.hintShown(), c.hint.has_value());
    // A hidden hint may still hold an older text, so its text is compared only when a hint is due.
    if (c.hint) {
        EXPECT_EQ(rig.editor->hint()->text(), QString::fromLatin1(*c.hint));
    }
    QStringList map;
    for (const char* entry : c.map)
        map << QString::fromLatin1(entry);
    EXPECT_EQ(rig.labelMap(), map);
    // The whole console is compared, so an empty string also proves that no message was written.
    EXPECT_EQ(rig.console(), QString::fromLatin1(c.console));
}

INSTANTIATE_TEST_SUITE_P(Editor, TypedKeys, ::testing::ValuesIn(typedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameterised suite registers as Editor/TypedKeys, so this plain test can share the name
// without using the fixture.
TEST(TypedKeys, BackSpaceInANameMendsTheTextAndTheName)
{
    EditorRig rig;
    typeKeys(rig, QStringLiteral(".loox\bp "));
    EXPECT_EQ(rig.text(), QStringLiteral(".loop "));
    EXPECT_EQ(rig.labelMap(), QStringList{QStringLiteral(".loop")});
}

TEST(TypedKeys, HintsAreOffUntilChosen)
{
    EditorRig rig;
    typeKeys(rig, QStringLiteral("add "));
    EXPECT_FALSE(rig.hintShown());
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    typeKeys(rig, QStringLiteral("r1 add "));
    EXPECT_TRUE(rig.hintShown());
    rig.choose(QStringLiteral("Hints"), QStringLiteral("Off"));
    // With hints on, jmp would bring its own text; the unchanged add text shows that Off stops new
    // hints without hiding the present one.
    typeKeys(rig, QStringLiteral("r1 jmp "));
    EXPECT_EQ(rig.editor->hint()->text(), QStringLiteral("rd rs rt\nr[d] <-r[s] + r[t]")) << "the shown hint stays";
    // A Tab still hides the old hint although hints are now off.
    typeKeys(rig, QStringLiteral("\t"));
    EXPECT_FALSE(rig.hintShown());
}

TEST(TypedKeys, TheKeysGoIntoTheTextAsUsual)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    typeKeys(rig, QStringLiteral(".a\tadd r1\r#n 5\r"));
    EXPECT_EQ(rig.text(), QStringLiteral(".a\tadd r1\n#n 5\n"));
}

// Where the hint goes: 200 px right of the cursor, and 20 px up once the cursor is past the
// threshold line, which for 29 lines of size 10 is 280 px.
TEST(HintPlace, FollowsTheCursorAndRisesNearTheBottom)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    QPlainTextEdit* area = rig.editor->text();
    QLabel* hint = rig.editor->hint();
    bool sawHigh = false, sawLow = false;
    for (int line = 0; line < rig.editor->textLines(); ++line) {
        SCOPED_TRACE(line);
        // No hint is due until the space ends the word, so the cursor can be measured first.
        typeKeys(rig, QStringLiteral("\tld"));
        const QRect box = area->cursorRect();
        // The label's position counts from its parent, while cursorRect counts from the viewport,
        // hence the mapping.
        const QPoint cursor = area->viewport()->mapTo(hint->parentWidget(), box.topLeft());
        const int yInArea = area->viewport()->mapTo(area, box.topLeft()).y();
        typeKeys(rig, QStringLiteral(" "));
        ASSERT_TRUE(rig.hintShown());
        // The comparison is strict: a cursor at exactly 280 px does not lift the hint.
        const bool low = yInArea > 280;
        EXPECT_EQ(hint->pos(), cursor + QPoint(200, low ? -20 : 0));
        (low ? sawLow : sawHigh) = true;
        typeKeys(rig, QStringLiteral("\r"));
    }
    // Both placements must have occurred, or the loop would have tested one half of the rule.
    EXPECT_TRUE(sawHigh);
    EXPECT_TRUE(sawLow);
}

// The longest hint, typed far to the right on the top line and on the last: 200 px right of
// the cursor it would run past the area's right edge (and, low down, its bottom).
TEST(HintPlace, TheHintStaysInsideTheSourceTextAndOffTheCursor)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    QPlainTextEdit* area = rig.editor->text();
    QLabel* hint = rig.editor->hint();
    const QRect visible(area->viewport()->mapTo(hint->parentWidget(), QPoint(0, 0)), area->viewport()->size());
    for (const int line : {1, rig.editor->textLines()}) {
        SCOPED_TRACE(line);
        area->clear();
        typeKeys(rig, QString(line - 1, QLatin1Char('\r')) + QStringLiteral("\t\t\t\t\t\tdjnzi "));
        ASSERT_TRUE(rig.hintShown());
        ASSERT_TRUE(lineInSight(area, line));
        const QRect cursor(area->viewport()->mapTo(hint->parentWidget(), area->cursorRect().topLeft()),
                           area->cursorRect().size());
        EXPECT_TRUE(visible.contains(hint->geometry())) << "hint " << hint->geometry().x() << ","
                                                        << hint->geometry().y() << " " << hint->width() << "x"
                                                        << hint->height();
        EXPECT_FALSE(hint->geometry().intersects(cursor));
        typeKeys(rig, QStringLiteral("\r"));
    }
}

TEST(HintPlace, TheHintIsAboveTheSourceText)
{
    EditorRig rig;
    rig.choose(QStringLiteral("Hints"), QStringLiteral("On"));
    typeKeys(rig, QStringLiteral("add "));
    const QObjectList siblings = rig.editor->hint()->parentWidget()->children();
    // Qt paints later children over earlier ones, so the hint needs the higher index.
    EXPECT_GT(siblings.indexOf(rig.editor->hint()), siblings.indexOf(rig.editor->text()));
}

} // namespace
