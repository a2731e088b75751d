// The Help menu's reference: its text from the assembler's and the machine's own tables, and
// the read-only box that the menu opens.

#include "editorRig.h"

#include "assembler.h"
#include "source_reader.h"
#include "core/machine.h"
#include "devices/systemCall.h"
#include "editorRules/instructionReference.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

std::string theReference()
{
    return instructionReference([](int d, int s, int t) { return SystemCall::description(d, s, t); });
}

// Register numbers left out: a description names whichever registers its word's fields name.
std::string withoutRegisterNumbers(const std::string& text)
{
    return std::regex_replace(text, std::regex("REG-[0-9A-F]"), "REG-?");
}

// Every number left out as well: the example words name addresses and counts of their own.
std::string withoutNumbers(const std::string& text)
{
    return std::regex_replace(withoutRegisterNumbers(text), std::regex("\\b[0-9A-F]+\\b"), "#");
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Reference, NamesEveryMnemonicWithItsOperandsAndAnExampleWord)
{
    const std::string reference = theReference();
    const std::vector<std::string> lines = linesOf(reference);
    for (const tavika::OpEntry& entry : tavika::Assembler::build_op_table()) {
        SCOPED_TRACE(entry.instr);
        // The mnemonic's own line, then its example: the statement assembled gives the word shown.
        const auto own = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(entry.instr + ' ', 0) == 0 || line == entry.instr;
        });
        ASSERT_NE(own, lines.end());
        ASSERT_NE(own + 1, lines.end());
        std::istringstream example(*(own + 1));
        std::string mnemonic;
        example >> mnemonic;
        EXPECT_EQ(mnemonic, entry.instr);
        const std::size_t wordAt = (own + 1)->find_first_not_of(' ', 24);
        ASSERT_NE(wordAt, std::string::npos) << *(own + 1);
        const std::string statement = (own + 1)->substr(4, 20);
        const std::string word = (own + 1)->substr(24, 4);
        std::ostringstream messages;
        tavika::Assembler assembler(messages);
        std::ostringstream hex;
        // The assembler reads the example as the reference shows it.
        std::istringstream source(statement + "\n");
        tavika::SourceReader reader(source, "example");
        const tavika::Outcome outcome = assembler.translate_asm(reader, tavika::SymbolTable{}, hex, nullptr);
        EXPECT_TRUE(outcome.complete) << messages.str();
        EXPECT_EQ(hex.str(), word + "\n") << statement;
    }
}

TEST(Reference, HoldsTheMachinesDescriptionOfEveryOpcode)
{
    const std::string reference = theReference();
    for (int opcode = 1; opcode < 16; ++opcode) {
        if (opcode == 4)
            continue; // sys: its functions follow below
        SCOPED_TRACE(opcode);
        // The direct and the indexed form (d = 9) of the address-taking opcodes.
        for (const int d : {1, 9}) {
            const Word word = static_cast<Word>(opcode << 12 | d << 8 | 0x23);
            const std::string sentence = Machine::describe(word, 5, {}, nullptr);
            EXPECT_NE(withoutNumbers(reference).find(withoutNumbers(sentence)), std::string::npos)
                << sentence;
        }
    }
    EXPECT_NE(reference.find("Halt"), std::string::npos);
    EXPECT_NE(reference.find("No-Op"), std::string::npos);
    EXPECT_NE(reference.find("Copy REG-"), std::string::npos);
}

// Every function of every sys word that has a description is in the reference, whatever its
// registers.
TEST(Reference, HoldsEverySysFunctionThatHasADescription)
{
    const std::string reference = withoutRegisterNumbers(theReference());
    int described = 0;
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 16; ++s)
            for (int d = 0; d < 16; ++d) {
                const std::string description = SystemCall::description(d, s, t);
                if (description.empty())
                    continue;
                ++described;
                EXPECT_NE(reference.find(withoutRegisterNumbers(description)), std::string::npos)
                    << "sys d=" << d << " s=" << s << " t=" << t << ": " << description;
            }
    EXPECT_GT(described, 0);
}

// Help > Instruction Set... chosen with the pointer opens the reference, read-only.
TEST(Reference, TheHelpMenuOpensItInABoxThatCannotBeTypedInto)
{
    EditorRig rig;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
    QMenuBar* bar = rig.editor->menus();
    QAction* help = nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == QStringLiteral("Help"))
            help = top;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(bar->actions().back(), help) << "the last menu";

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help).center());
    QMenu* menu = help->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* entry = menu->actions().front();
    EXPECT_EQ(entry->text(), QStringLiteral("Instruction Set..."));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());

    QDialog* box = rig.editor->reference();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Instruction Set"));
    auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("reference"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toPlainText().toStdString(), theReference());

    QTest::keyClicks(view, QStringLiteral("xyz"));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->toPlainText().toStdString(), theReference()) << "read-only";
    EXPECT_TRUE(rig.text().isEmpty()) << "nothing typed into the source either";
}

} // namespace
