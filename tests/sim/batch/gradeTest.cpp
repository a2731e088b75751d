// A class graded against a case file: sources assembled aside, points per case, a sentence
// for every difference, the class table, and a result for every file whatever became of it.

#include "batchRig.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// The lab of the case file below: add two keypad words and write the sum.
const QByteArray addition = "%c\n"
                            "        sys $101\n"
                            "        cp r2, r1\n"
                            "        sys $101\n"
                            "        add r1, r1, r2\n"
                            "        sys $102\n"
                            "        hlt\n";
// Doubles the second word instead.
const QByteArray doubling = "%c\n"
                            "        sys $101\n"
                            "        sys $101\n"
                            "        add r1, r1, r1\n"
                            "        sys $102\n"
                            "        hlt\n";
// frob is no opcode, so this source fails in the assembler and no case can run it.
const QByteArray broken = "%c\n"
                          "        frob r1\n"
                          "        hlt\n";

// In "small" 5 + 7 gives 000C; in "wraps" FFFF + 2 is 10001, cut to 16 bits as 0001. Doubling the
// second word gives 000E and 0004, so twice.vxs misses both. "wraps" says nothing of stop or
// console, so those are not held against a file. In this raw string \t and \f reach the TOML
// reader as escapes, which it decodes. The 1000 at the top limits the run, while the 10 under
// expect is a demand on the finished run.
const QByteArray cases = R"(title = "Lab 3: add two keypad words"
max_instructions = 1000

[[case]]
name = "small"
points = 5
keypad = ["0005", "0007"]
[case.expect]
stop = "Halt"
registers = { 1 = "000C" }
console = ["->$0005", "->$0007", "$000C\t12\t\f"]
console_contains = ["$000C"]

[[case]]
name = "wraps"
points = 3
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 1 = "0001" }
max_instructions = 10
)";

// Fills the rig's folder with the case file and three sources before a test begins. The list of
// files checked below counts on exactly these four.
struct GradeRig : BatchRig {
    GradeRig()
    {
        write(QStringLiteral("cases.toml"), cases);
        write(QStringLiteral("lab.vxs"), addition);
        write(QStringLiteral("twice.vxs"), doubling);
        write(QStringLiteral("broken.vxs"), broken);
    }
    // Every file in the folder, relative to it.
    QStringList files() const
    {
        QStringList all;
        // Hidden files are listed too, so that a leftover with a leading dot would show up.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(dir.path()).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting makes the list comparable.
        all.sort();
        return all;
    }
};

TEST(Grade, EveryFileGetsItsPointsAndEveryDifferenceASentence)
{
    GradeRig rig;
    const int status = rig.run({QStringLiteral("--grade"), QStringLiteral("cases.toml"), QStringLiteral("--csv"),
                                QStringLiteral("class.csv"), QStringLiteral("lab.vxs"), QStringLiteral("twice.vxs"),
                                QStringLiteral("broken.vxs")});
    EXPECT_EQ(status, 0) << "every file has its line, whatever its points: " << rig.err.constData();
    const std::vector<QJsonObject> lines = rig.objects();
    ASSERT_EQ(lines.size(), 3u) << rig.out.constData();

    const QJsonObject lab = lines[0];
    EXPECT_EQ(lab[QStringLiteral("file")].toString(), QStringLiteral("lab.vxs"));
    EXPECT_EQ(lab[QStringLiteral("points")].toInt(), 8);
    EXPECT_EQ(lab[QStringLiteral("max_points")].toInt(), 8);
    const QJsonArray labCases = lab[QStringLiteral("cases")].toArray();
    ASSERT_EQ(labCases.size(), 2);
    // QJsonObject keeps its keys sorted, so this text does not depend on the order the program
    // wrote them in. Five instructions are counted for six in the source, as hlt is left out. A
    // passed case still has its failures array, empty.
    EXPECT_EQ(QJsonDocument(labCases[0].toObject()).toJson(QJsonDocument::Compact),
              R"({"failures":[],"instructions":5,"name":"small","passed":true,"points":5,"stop":"Halt"})");

    const QJsonObject twice = lines[1];
    // Cases are all or nothing: "small" halted as expected, yet its other differences cost the
    // full 5 points.
    EXPECT_EQ(twice[QStringLiteral("points")].toInt(), 0);
    const QJsonArray small = twice[QStringLiteral("cases")].toArray()[0].toObject()[QStringLiteral("failures")].toArray();
    // Registers come first, then console lines, then the texts the console lacks. Console lines
    // count from 1; the first two match and give no sentence. Character 14 cannot be printed, so
    // it is shown as \x0E.
    EXPECT_EQ(small.toVariantList(),
              (QVariantList{QStringLiteral("REG-1 is 000E; expected 000C"),
                            QStringLiteral(R"(console line 3 is "$000E\t14\t\x0E"; expected "$000C\t12\t\f")"),
                            QStringLiteral(R"(the console lacks "$000C")")}));
    const QJsonArray wraps = twice[QStringLiteral("cases")].toArray()[1].toObject()[QStringLiteral("failures")].toArray();
    // The second word is 0002, and 2 + 2 gives 4.
    EXPECT_EQ(wraps.toVariantList(), (QVariantList{QStringLiteral("REG-1 is 0004; expected 0001")}));

    const QJsonObject bad = lines[2];
    EXPECT_EQ(bad[QStringLiteral("points")].toInt(), 0);
    // A source that does not assemble is still measured against the full 8 points.
    EXPECT_EQ(bad[QStringLiteral("max_points")].toInt(), 8);
    const QJsonArray assembler = bad[QStringLiteral("assembler")].toArray();
    ASSERT_FALSE(assembler.isEmpty());
    EXPECT_EQ(assembler[0].toString(), QStringLiteral("Can't understand opcode: frob"));
    for (const QJsonValue c : bad[QStringLiteral("cases")].toArray())
        EXPECT_EQ(c.toObject()[QStringLiteral("failures")].toArray()[0].toString(),
                  QStringLiteral("the source does not assemble"));

    QFile table(rig.path(QStringLiteral("class.csv")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // Case names head the columns in file order. The source that failed to assemble gets a row of
    // zeros, so the class table has no gap.
    EXPECT_EQ(table.readAll(), "file,small,wraps,total\nlab.vxs,5,3,8\ntwice.vxs,0,0,0\nbroken.vxs,0,0,0\n");
    // class.csv is the one file added to the four the rig wrote; whatever assembling produces must
    // go elsewhere.
    EXPECT_EQ(rig.files(), (QStringList{QStringLiteral("broken.vxs"), QStringLiteral("cases.toml"),
                                        QStringLiteral("class.csv"), QStringLiteral("lab.vxs"), QStringLiteral("twice.vxs")}))
        << "nothing is written beside a student's file";
}

TEST(Grade, ARunThatNeverStopsIsToldByItsLimitAndAHexFileIsGradedAsItIs)
{
    GradeRig rig;
    rig.write(QStringLiteral("loop.vxh"), "B107\n5001\n");
    rig.write(QStringLiteral("limit.toml"), "[[case]]\nname = \"stops\"\npoints = 1\nmax_instructions = 50\n"
                                            "[case.expect]\nstop = \"Halt\"\n");
    // Here the value is joined to the option with an equals sign; the other tests pass it as the
    // next argument.
    EXPECT_EQ(rig.run({QStringLiteral("--grade=limit.toml"), QStringLiteral("loop.vxh")}), 0);
    const QJsonObject c = rig.objects().at(0)[QStringLiteral("cases")].toArray()[0].toObject();
    EXPECT_EQ(c[QStringLiteral("stop")].toString(), QStringLiteral("limit"));
    // The count equals the limit exactly, so the run stops after instruction 50 and not one later.
    EXPECT_EQ(c[QStringLiteral("instructions")].toInt(), 50);
    EXPECT_EQ(c[QStringLiteral("failures")].toArray()[0].toString(),
              QStringLiteral("stopped on limit after 50 instructions; expected Halt"));
}

TEST(Grade, ACaseSetsRegistersMemoryAndSwitchesAndReadsATapeBesideItsFile)
{
    GradeRig rig;
    // The case file and its tape go into lab while the program stays outside. The case names the
    // tape without a folder, so it is found only by starting from the case file's own place.
    QDir(rig.dir.path()).mkdir(QStringLiteral("lab"));
    // The holes read as 0100 1000, high bit first, which is 48; the dot carries no bit.
    rig.write(QStringLiteral("lab/tape.vx8"), "-O--O.---\n");
    // Adds the words in REG-1 and cell 20, stores the sum in cell 21, then reads the switch
    // rows (REG-1, REG-2) and a tape byte (REG-3).
    rig.write(QStringLiteral("sum.vxh"), "9220\n1312\nA321\n4106\n4246\n4019\n4329\n0000\n");
    // 0030 + 0012 gives 0042 in cell 21. REG-1 is then overwritten by the data switches, so the
    // sum can be checked in memory alone. The two expected words cover cells 20 and 21, which also
    // shows that cell 20 was left as set.
    rig.write(QStringLiteral("lab/set.toml"), R"([[case]]
name = "set"
points = 2
registers = { 1 = "0030" }
memory = { 20 = ["0012"] }
switches = { data = "BEEF", address = "7F" }
tape = "tape.vx8"
[case.expect]
stop = "Halt"
registers = { 1 = "BEEF", 2 = "007F", 3 = "0048" }
memory = { 20 = ["0012", "0042"] }
)");
    EXPECT_EQ(rig.run({QStringLiteral("--grade"), QStringLiteral("lab/set.toml"), QStringLiteral("sum.vxh")}), 0);
    const QJsonObject line = rig.objects().at(0);
    EXPECT_EQ(line[QStringLiteral("points")].toInt(), 2) << rig.out.constData();
}

// A case file that must be refused; complaint is what follows "taviksim: " at the start of
// standard error.
struct BadCases {
    const char* name;
    QByteArray text;
    const char* complaint;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadCases. Without it a parameter would be printed as raw bytes.
void PrintTo(const BadCases& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadCaseFile : public ::testing::TestWithParam<BadCases> {};

TEST_P(BadCaseFile, IsRefusedWithItsPlaceBeforeAnythingRuns)
{
    GradeRig rig;
    rig.write(QStringLiteral("bad.toml"), GetParam().text);
    // lab.vxs is a good source, so status 2 and the empty output come from the case file alone.
    EXPECT_EQ(rig.run({QStringLiteral("--grade"), QStringLiteral("bad.toml"), QStringLiteral("lab.vxs")}), 2);
    EXPECT_TRUE(rig.out.isEmpty());
    EXPECT_TRUE(rig.err.startsWith(QByteArray("taviksim: ") + GetParam().complaint)) << rig.err.constData();
}

// The missing tape sits in a file with no fault of syntax, so its complaint names the case in
// place of a line. The syntax row pins the line and leaves the column open.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCaseFile,
    ::testing::Values(BadCases{"unknown_key", "[[case]]\nname = \"a\"\npoints = 1\npionts = 2\n", "bad.toml:4:1:"},
                      BadCases{"syntax", "[[case]\nname = \"a\"\n", "bad.toml:1:"},
                      BadCases{"missing_tape", "[[case]]\nname = \"a\"\npoints = 1\ntape = \"none.vx8\"\n",
                               "bad.toml: case \"a\": cannot read the tape image"},
                      BadCases{"no_cases", "title = \"empty\"\n", "bad.toml:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Grade, AMissingCaseFileIsNamed)
{
    GradeRig rig;
    // A case file that is not there ends with the same status 2 as one that is refused.
    EXPECT_EQ(rig.run({QStringLiteral("--grade"), QStringLiteral("none.toml"), QStringLiteral("lab.vxs")}), 2);
    EXPECT_TRUE(rig.err.contains("none.toml")) << rig.err.constData();
}

} // namespace
