// The grading runner's command line: what it takes, and what it refuses before running.

#include "batchRig.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchOptions, OnlyACommandLineWithBatchIsForTheRunner)
{
    EXPECT_TRUE(BatchOptions::wanted({QStringLiteral("taviksim"), QStringLiteral("--batch"), QStringLiteral("a.vxh")}));
    EXPECT_FALSE(BatchOptions::wanted({QStringLiteral("taviksim")}));
    EXPECT_FALSE(BatchOptions::wanted({QStringLiteral("--batch")})) << "the program name is not an option";
}

TEST(BatchOptions, EveryOptionIsRead)
{
    QString error;
    const std::optional<BatchOptions> options = BatchOptions::parse(
        {QStringLiteral("taviksim"), QStringLiteral("--max-instructions"), QStringLiteral("42"), QStringLiteral("--batch"),
         QStringLiteral("--keypad=1,ab,FFFF"), QStringLiteral("--switches"), QStringLiteral("BEEF,7f"),
         QStringLiteral("--break"), QStringLiteral("c,0100"), QStringLiteral("--tape"), QStringLiteral("t.vx8"),
         QStringLiteral("a.vxh"), QStringLiteral("--"), QStringLiteral("--odd.vxh")},
        &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->maxInstructions, 42);
    EXPECT_EQ(options->keypad, (std::vector<int>{0x1, 0xAB, 0xFFFF}));
    EXPECT_EQ(options->dataSwitches, 0xBEEF);
    EXPECT_EQ(options->addressSwitches, 0x7F);
    ASSERT_TRUE(options->registerBreak);
    EXPECT_EQ(options->registerBreak->reg, 12);
    EXPECT_EQ(options->registerBreak->value, 0x100);
    EXPECT_EQ(options->tape, QStringLiteral("t.vx8"));
    EXPECT_EQ(options->files, (QStringList{QStringLiteral("a.vxh"), QStringLiteral("--odd.vxh")}));
}

TEST(BatchOptions, OneFilesCommandLineCarriesEveryInput)
{
    QString error;
    const std::optional<BatchOptions> options = BatchOptions::parse(
        {QStringLiteral("taviksim"), QStringLiteral("--batch"), QStringLiteral("--jobs"), QStringLiteral("4"),
         QStringLiteral("--max-instructions"), QStringLiteral("77"), QStringLiteral("--keypad"), QStringLiteral("1,ab"),
         QStringLiteral("--switches"), QStringLiteral("BEEF,7f"), QStringLiteral("--break"), QStringLiteral("c,0100"),
         QStringLiteral("--tape"), QStringLiteral("t.vx8"), QStringLiteral("a.vxh"), QStringLiteral("b.vxh")},
        &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->jobs, 4);
    const std::optional<BatchOptions> single = BatchOptions::parse(
        QStringList{QStringLiteral("taviksim")} + options->singleFileArguments(QStringLiteral("--b.vxh")), &error);
    ASSERT_TRUE(single) << error.toStdString();
    EXPECT_EQ(single->jobs, 1);
    EXPECT_EQ(single->maxInstructions, 77);
    EXPECT_EQ(single->keypad, options->keypad);
    EXPECT_EQ(single->dataSwitches, 0xBEEF);
    EXPECT_EQ(single->addressSwitches, 0x7F);
    ASSERT_TRUE(single->registerBreak);
    EXPECT_EQ(single->registerBreak->reg, 12);
    EXPECT_EQ(single->registerBreak->value, 0x100);
    EXPECT_EQ(single->tape, options->tape);
    EXPECT_EQ(single->files, QStringList{QStringLiteral("--b.vxh")});
}

struct BadLine {
    const char* name;
    QStringList arguments;
    const char* complaint; // part of what the runner says
};

void PrintTo(const BadLine& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithStatus2AndNothingRuns)
{
    const BadLine& bad = GetParam();
    BatchRig rig;
    rig.write(QStringLiteral("a.vxh"), "0000\n");
    EXPECT_EQ(rig.run(bad.arguments), 2) << bad.name;
    EXPECT_TRUE(rig.out.isEmpty()) << bad.name;
    EXPECT_TRUE(rig.err.contains(bad.complaint)) << bad.name << ": " << rig.err.constData();
    EXPECT_TRUE(rig.err.contains("usage: taviksim --batch") || QByteArray(bad.complaint).contains("tape")) << bad.name;
}

const QString batch = QStringLiteral("--batch");
const QString file = QStringLiteral("a.vxh");

INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLine,
    ::testing::Values(
        BadLine{"no files", {batch}, "no program files"},
        BadLine{"unknown option", {batch, QStringLiteral("--fast"), file}, "unknown option --fast"},
        BadLine{"missing value", {batch, file, QStringLiteral("--keypad")}, "--keypad needs a value"},
        BadLine{"zero limit", {batch, QStringLiteral("--max-instructions"), QStringLiteral("0"), file}, "--max-instructions"},
        BadLine{"limit not a number", {batch, QStringLiteral("--max-instructions=lots"), file}, "--max-instructions"},
        BadLine{"keypad word too long", {batch, QStringLiteral("--keypad"), QStringLiteral("1,12345"), file}, "12345"},
        BadLine{"keypad word not hex", {batch, QStringLiteral("--keypad"), QStringLiteral("1,,2"), file}, "--keypad"},
        BadLine{"switches without address", {batch, QStringLiteral("--switches"), QStringLiteral("1234"), file},
                "--switches"},
        BadLine{"address row too wide", {batch, QStringLiteral("--switches"), QStringLiteral("1234,100"), file},
                "--switches"},
        BadLine{"break register too wide", {batch, QStringLiteral("--break"), QStringLiteral("10,0001"), file},
                "--break"},
        BadLine{"no jobs", {batch, QStringLiteral("--jobs"), QStringLiteral("0"), file}, "--jobs"},
        BadLine{"tape missing", {batch, QStringLiteral("--tape"), QStringLiteral("none.vx8"), file}, "tape image"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(BadTape, ARowThatIsNotATapeRowIsRefusedWithItsLine)
{
    BatchRig rig;
    rig.write(QStringLiteral("a.vxh"), "0000\n");
    rig.write(QStringLiteral("t.vx8"), "-O--O.---\n-O--O----\n");
    EXPECT_EQ(rig.run({batch, QStringLiteral("--tape"), rig.path(QStringLiteral("t.vx8")), file}), 2);
    EXPECT_TRUE(rig.err.contains("line 2")) << rig.err.constData();
    EXPECT_TRUE(rig.out.isEmpty());
}

} // namespace
