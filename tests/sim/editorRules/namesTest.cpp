// New source names, extensions and the label map's entries from a names file.

#include "editorRules/labelMap.h"
#include "editorRules/sourceNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how a typed name is turned into a source name ending in .vxs or refused with a reason,
// how extensions are cut and exchanged, and which words a names file yields. Two tables drive
// parameterised tests; a row's name becomes part of the test's name, so names must differ within a
// table and hold letters, digits or underscores. newSourceName answers with a variant, and the
// optional in a row says which alternative is expected. The extension functions are called
// directly, without a table.
struct NewNameCase {
    const char* name;
    const char* typed;
    std::optional<const char*> taken; // nothing: refused
    // Read only when taken holds nothing. It is a prefix, so a row may stop before the rule is
    // spelled out, as the sub/demo row does.
    const char* refusal = "";         // the console line's start when refused
};

// The last dot decides: demo.old.txt loses .txt and becomes demo.old.vxs, while the dot that opens
// .demo starts no extension. Spaces count at the end of the stem too, so "demo .vxs" is refused
// although its last character is a letter.
const NewNameCase newNameCases[] = {
    {"NoExtension", "demo", "demo.vxs"},
    {"OtherExtension", "demo.txt", "demo.vxs"},
    {"SourceExtension", "demo.vxs", "demo.vxs"},
    {"ExtensionInCapitals", "demo.VXS", "demo.vxs"},
    {"OnlyTheLastExtension", "demo.old.txt", "demo.old.vxs"},
    {"TrailingDot", "demo.", "demo.vxs"},
    {"LeadingDotIsNoExtension", ".demo", ".demo.vxs"},
    {"ASpaceInside", "my demo", "my demo.vxs"},
    {"ALetterBeyondAscii", "caf\xc3\xa9", "caf\xc3\xa9.vxs"},
    {"Empty", "", std::nullopt, "File name refused: the name is empty"},
    {"OnlySpaces", "   ", std::nullopt, "File name refused: the name is empty"},
    {"OnlyATab", "\t", std::nullopt, "File name refused: the name is empty"},
    {"EndsWithASpace", "demo ", std::nullopt,
     "File name \"demo \" refused: a name may not begin or end with a space"},
    {"BeginsWithASpace", " demo", std::nullopt,
     "File name \" demo\" refused: a name may not begin or end with a space"},
    {"SpaceBeforeTheExtension", "demo .vxs", std::nullopt,
     "File name \"demo .vxs\" refused: a name may not begin or end with a space"},
    {"SpaceAfterTheExtension", "demo.txt ", std::nullopt,
     "File name \"demo.txt \" refused: a name may not begin or end with a space"},
    {"EndsWithANoBreakSpace", "demo\xc2\xa0", std::nullopt,
     "File name \"demo\xc2\xa0\" refused: a name may not begin or end with a space"},
    {"ParentFolder", "../escape", std::nullopt, "File name ../escape refused: a name may not hold /, \\ or .."},
    {"SubFolder", "sub/demo", std::nullopt, "File name sub/demo refused"},
    {"AbsolutePath", "/tmp/demo", std::nullopt, "File name /tmp/demo refused"},
    {"BackSlash", "..\\escape", std::nullopt, "File name ..\\escape refused"},
    {"TwoDotsInside", "a..b", std::nullopt, "File name a..b refused"},
};

class NewNames : public ::testing::TestWithParam<NewNameCase> {};

TEST_P(NewNames, TakeTheSourceExtensionOrAreRefused)
{
    const NewNameCase& c = GetParam();
    const std::variant<std::string, NameRefused> result = newSourceName(c.typed);
    if (c.taken) {
        // ASSERT leaves the test here on the wrong alternative; std::get would otherwise throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_EQ(std::get<std::string>(result), *c.taken);
    } else {
        ASSERT_TRUE(std::holds_alternative<NameRefused>(result));
        EXPECT_TRUE(std::get<NameRefused>(result).reason.starts_with(c.refusal)) << std::get<NameRefused>(result).reason;
    }
}

INSTANTIATE_TEST_SUITE_P(SourceNames, NewNames, ::testing::ValuesIn(newNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceNames, ExtensionsAreReplacedInTheLastComponentOnly)
{
    EXPECT_EQ(withExtension("demo.vxs", ".vxm"), "demo.vxm");
    // The last dot belongs to the folder a.b. Cutting there without regard to the slash would give
    // a.vxm.
    EXPECT_EQ(withExtension("a.b/demo", ".vxm"), "a.b/demo.vxm");
    // One extension goes at a time: my.prog.vxs loses .vxs and keeps .prog.
    EXPECT_EQ(withoutExtension("my.prog.vxs"), "my.prog");
    EXPECT_EQ(withoutExtension("..vxs"), "..vxs") << "only dots before the last one: no extension";
    EXPECT_EQ(withExtension("caf\xc3\xa9.vxs", ".vxm"), "caf\xc3\xa9.vxm");
}

struct NamesFileCase {
    const char* name;
    const char* text;
    std::vector<std::string> entries;
};

const NamesFileCase namesFileCases[] = {
    {"AssemblersLines", ".start   00\n#size   0004\n", {".start", "#size"}},
    {"EmptyLinesGiveNothing", "\n\n.a 01\n\n", {".a"}},
    {"WindowsLineEnds", ".a 01\r\n#b 02\r\n", {".a", "#b"}},
    {"NoFinalLineEnd", ".a 01", {".a"}},
    {"ALineOfSpaces", "   \n.a 01", {".a"}},
    {"ALetterBeyondAscii", ".caf\xc3\xa9 01\n", {".caf\xc3\xa9"}},
    {"NamesInUseAreNotChecked", ".a 01\n.a 02\n", {".a", ".a"}},
    {"Empty", "", {}},
};

class NamesFiles : public ::testing::TestWithParam<NamesFileCase> {};

TEST_P(NamesFiles, GiveTheFirstWordOfEachLine)
{
    // The whole vector is compared, so order and repeats count: two lines that both begin with .a
    // must give .a twice.
    EXPECT_EQ(namesFileEntries(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(LabelMap, NamesFiles, ::testing::ValuesIn(namesFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
