// Small programs run through the grading runner, each against the JSON it should give.

#include "batchRig.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    QByteArray program;     // one word per line, as the assembler writes them
    QStringList options;    // before the file name
    QByteArray tape;        // a tape image, passed with --tape when not empty
    QByteArray expected;    // the keys to compare; "memory" lists the leading words, the rest 0000
    int status;
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

const QByteArray zeroRegisters = R"("0000","0000","0000","0000","0000","0000","0000","0000")";

const std::vector<Row> rows = {
    {"halt", "B105\n1211\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":2,"jumps":0,"pc":"02","ir":"0000",
         "registers":["0000","0005","000A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "memory":["B105","1211"],"console":["","","","","","","","",""],"notes":[]})",
     0},
    {"break", "B105\n1211\nB303\n0000\n", {"--break", "2,000A"}, {},
     R"({"stop":"Stopped on Break","instructions":2,"jumps":0,"pc":"02","ir":"B303",
         "registers":["0000","0005","000A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     3},
    {"illegal word", "B105\n0123\n0000\n", {}, {},
     R"({"stop":"Illegal Instruction","instructions":1,"jumps":0,"pc":"01","ir":"0123",
         "memory":["B105","0123"]})",
     3},
    {"halt word reached with the last instruction allowed", "B105\n1211\n0000\n", {"--max-instructions", "2"}, {},
     R"({"stop":"Halt","instructions":2,"pc":"02"})", 0},
    {"limit", "B107\n5001\n", {"--max-instructions", "50"}, {},
     R"({"stop":"limit","instructions":50,"jumps":49,"pc":"01","ir":"5001"})", 3},
    {"keypad input", "4101\n4201\n1312\n0000\n", {"--keypad", "12,30"}, {},
     R"({"stop":"Halt","instructions":3,"pc":"03",
         "registers":["0000","0012","0030","0042","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "console":["","->$0012","->$0030","","","","","",""]})",
     0},
    {"keypad read with no word left", "4101\n4201\n0000\n", {"--keypad", "7"}, {},
     R"({"stop":"No keypad input left","instructions":2,"pc":"02",
         "registers":["0000","0007","0000","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(],
         "console":["","->$0007","","","","","","",""]})",
     3},
    {"timer wait", "B164\n4115\nB200\n4253\n6202\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":68,"jumps":21,"pc":"05",
         "registers":["0000","0064","0000","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    {"console text", "4488\n4698\nB12A\n4102\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":4,"console":["Hi","$002A\t42\t*","","","","","","",""]})", 0},
    {"notes", "9110\n4183\n42E3\n6202\n9111\n4183\n0000\nm10\n3C03\n4005\n", {}, {},
     R"({"stop":"Halt","notes":[[60,750],[64,1500]]})", 0},
    {"switches", "4106\n4246\n0000\n", {"--switches", "1234,5A"}, {},
     R"({"stop":"Halt",
         "registers":["0000","1234","005A","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    {"tape read to its end", "B303\nB502\n4019\n4109\n2213\n7209\n4229\n4203\n5002\n2215\n7202\n0000\n", {},
     "-O--O.---\n-OO-O.--O\n",
     R"({"stop":"Halt","registers":["0000","0003","0000","0003","0000","0002","0000","0000",)" + zeroRegisters + R"(],
         "console":["Hi","","","","","","","",""]})",
     0},
    // A character that is neither a hole nor a blank: the reader plays the tape all the same.
    {"tape with a bad character", "4109\n4019\n4229\n0000\n", {}, "-OO-O.--x\n-O--O.---\n",
     R"({"stop":"Halt","instructions":3,
         "registers":["0000","0001","0068","0000","0000","0000","0000","0000",)" + zeroRegisters + R"(]})",
     0},
    {"no tape reader", "4109\n0000\n", {}, {},
     R"({"stop":"Halt","instructions":1,"console":["","","","","","","","",""]})", 0},
};

class BatchTable : public ::testing::TestWithParam<Row> {};

TEST_P(BatchTable, RunGivesItsJson)
{
    const Row& row = GetParam();
    BatchRig rig;
    rig.write(QStringLiteral("prog.vxh"), row.program);
    QStringList arguments{QStringLiteral("--batch")};
    arguments += row.options;
    if (!row.tape.isEmpty()) {
        rig.write(QStringLiteral("tape.vx8"), row.tape);
        arguments << QStringLiteral("--tape") << rig.path(QStringLiteral("tape.vx8"));
    }
    arguments << QStringLiteral("prog.vxh");

    const int status = rig.run(arguments);
    ASSERT_EQ(rig.lines().size(), 1) << row.name << ": " << rig.err.constData();
    const QJsonObject actual = rig.objects().front();
    const QJsonObject expected = QJsonDocument::fromJson(row.expected).object();
    ASSERT_FALSE(expected.isEmpty()) << row.name << ": the expected JSON does not parse";

    EXPECT_EQ(actual.value(QStringLiteral("file")).toString(), QStringLiteral("prog.vxh")) << row.name;
    for (auto key = expected.begin(); key != expected.end(); ++key) {
        if (key.key() == QLatin1String("memory")) {
            const QJsonArray leading = key.value().toArray();
            const QJsonArray memory = actual.value(key.key()).toArray();
            ASSERT_EQ(memory.size(), 256) << row.name;
            for (qsizetype a = 0; a < memory.size(); ++a)
                EXPECT_EQ(memory[a].toString(), a < leading.size() ? leading[a].toString() : QStringLiteral("0000"))
                    << row.name << ": memory " << a;
            continue;
        }
        const auto compact = [&](const QJsonValue& value) {
            return QJsonDocument(QJsonObject{{key.key(), value}}).toJson(QJsonDocument::Compact).toStdString();
        };
        EXPECT_EQ(compact(actual.value(key.key())), compact(key.value())) << row.name;
    }
    EXPECT_EQ(status, row.status) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, BatchTable, ::testing::ValuesIn(rows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(BatchRunner, EveryLineHoldsTheKeysInTheirOrderAndTheWholeMachine)
{
    BatchRig rig;
    rig.write(QStringLiteral("a.vxh"), "B1FF\n0000\n");
    ASSERT_EQ(rig.run({QStringLiteral("--batch"), QStringLiteral("a.vxh")}), 0);
    const QByteArray line = rig.lines().value(0);
    const char* keys[] = {"file", "stop", "instructions", "jumps", "pc", "ir", "registers", "memory", "console", "notes"};
    qsizetype last = -1;
    for (const char* key : keys) {
        const qsizetype at = line.indexOf(QByteArray("\"") + key + "\":");
        EXPECT_GT(at, last) << key;
        last = at;
    }
    const QJsonObject object = rig.objects().front();
    EXPECT_EQ(object.value(QStringLiteral("registers")).toArray().size(), 16);
    EXPECT_EQ(object.value(QStringLiteral("registers")).toArray()[1].toString(), QStringLiteral("00FF"));
    EXPECT_EQ(object.value(QStringLiteral("memory")).toArray().size(), 256);
    EXPECT_FALSE(line.contains(' ')) << "one compact line";
}

TEST(BatchRunner, CorruptFileAmongGoodOnesIsReportedAndTheOthersStillRun)
{
    BatchRig rig;
    rig.write(QStringLiteral("one.vxh"), "B101\n0000\n");
    rig.write(QStringLiteral("bad.vxh"), "B101\nnot a word\n");
    rig.write(QStringLiteral("two.vxh"), "B102\n0000\n");
    const int status = rig.run({QStringLiteral("--batch"), QStringLiteral("one.vxh"), QStringLiteral("bad.vxh"),
                                QStringLiteral("missing.vxh"), QStringLiteral("two.vxh")});
    EXPECT_EQ(status, 1);
    const std::vector<QJsonObject> results = rig.objects();
    ASSERT_EQ(results.size(), 4u);
    const auto field = [&](int i, const char* key) { return results[i].value(QLatin1String(key)); };
    EXPECT_EQ(field(0, "stop").toString(), QStringLiteral("Halt"));
    EXPECT_EQ(field(1, "file").toString(), QStringLiteral("bad.vxh"));
    EXPECT_EQ(field(1, "stop").toString(), QStringLiteral("Corrupt File"));
    EXPECT_EQ(field(1, "instructions").toInt(), 0);
    EXPECT_EQ(field(2, "stop").toString(), QStringLiteral("Filename missing.vxh not found"));
    EXPECT_EQ(field(3, "stop").toString(), QStringLiteral("Halt"));
    // Each program has a machine of its own: the second good one sees nothing of the first.
    EXPECT_EQ(field(3, "registers").toArray()[1].toString(), QStringLiteral("0002"));
    EXPECT_EQ(field(3, "memory").toArray()[0].toString(), QStringLiteral("B102"));
}

TEST(BatchRunner, ALoadFailureOutranksARunThatStoppedOtherwise)
{
    BatchRig rig;
    rig.write(QStringLiteral("loop.vxh"), "5000\n");
    EXPECT_EQ(rig.run({QStringLiteral("--batch"), QStringLiteral("--max-instructions"), QStringLiteral("5"),
                       QStringLiteral("loop.vxh"), QStringLiteral("gone.vxh")}),
              1);
    EXPECT_EQ(rig.lines().size(), 2);
}

TEST(BatchRunner, TheSameProgramGivesTheSameLineEveryRun)
{
    // A random number, the system timer and a timer wait: all on machine time and one seed.
    const QByteArray program = "B100\n4163\n4244\nB564\n4555\nB600\n4653\n6605\n4274\n0000\n";
    BatchRig first, second;
    first.write(QStringLiteral("p.vxh"), program);
    second.write(QStringLiteral("p.vxh"), program);
    ASSERT_EQ(first.run({QStringLiteral("--batch"), QStringLiteral("p.vxh")}), 0);
    ASSERT_EQ(second.run({QStringLiteral("--batch"), QStringLiteral("p.vxh")}), 0);
    EXPECT_EQ(first.out, second.out);
    const QJsonArray registers = first.objects().front().value(QStringLiteral("registers")).toArray();
    EXPECT_GE(registers[7].toString().toInt(nullptr, 16), 100) << "the timer read after the wait is a second on";
}

TEST(BatchRunner, TheWholeConsoleIsKeptBesideTheNineLinesItHolds)
{
    BatchRig rig;
    QByteArray program = "B107\n";
    for (int i = 0; i < 12; ++i)
        program += "4102\n";
    // Characters after the last word line go on a line of their own: "Hi".
    rig.write(QStringLiteral("a.vxh"), program + "4008\n4488\n4698\n0000\n");
    ASSERT_EQ(rig.run({QStringLiteral("--batch"), QStringLiteral("a.vxh")}), 0);
    const QJsonObject line = rig.objects().front();
    const QString word = QStringLiteral("$0007\t7\t") + QChar(7);
    QStringList all(12, word);
    all << QStringLiteral("Hi");
    EXPECT_EQ(line[QStringLiteral("transcript")].toVariant().toStringList(), all);
    EXPECT_EQ(line[QStringLiteral("console")].toArray().size(), 9);
    EXPECT_EQ(line[QStringLiteral("console")].toArray()[8].toString(), QStringLiteral("Hi"));
}

TEST(BatchRunner, AProgramLongerThanMemorySaysSo)
{
    BatchRig rig;
    rig.write(QStringLiteral("long.vxh"), QByteArray("B101\n").repeated(300));
    rig.write(QStringLiteral("full.vxh"), QByteArray("B101\n").repeated(255) + "0000\n; the end\n\n");
    rig.run({QStringLiteral("--batch"), QStringLiteral("long.vxh"), QStringLiteral("full.vxh")});
    const std::vector<QJsonObject> lines = rig.objects();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][QStringLiteral("warning")].toString(),
              QStringLiteral("the program is longer than memory: only its first 256 words were loaded"));
    EXPECT_FALSE(lines[1].contains(QStringLiteral("warning"))) << "a program that fills memory exactly";
}

TEST(BatchRunner, ASourceIsAssembledAsideAndOneThatFailsSaysWhy)
{
    BatchRig rig;
    rig.write(QStringLiteral("ok.vxs"), "%c\n        lda r1, 5\n        hlt\n");
    rig.write(QStringLiteral("bad.vxs"), "%c\n        frob r1\n");
    EXPECT_EQ(rig.run({QStringLiteral("--batch"), QStringLiteral("ok.vxs"), QStringLiteral("bad.vxs")}), 1);
    const std::vector<QJsonObject> lines = rig.objects();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][QStringLiteral("stop")].toString(), QStringLiteral("Halt"));
    EXPECT_EQ(lines[0][QStringLiteral("registers")].toArray()[1].toString(), QStringLiteral("0005"));
    EXPECT_EQ(lines[1][QStringLiteral("stop")].toString(), QStringLiteral("Assembly failed"));
    EXPECT_EQ(lines[1][QStringLiteral("assembler")].toArray()[0].toString(), QStringLiteral("Can't understand opcode: frob"));
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files).size(), 2) << "nothing is written beside a source";
}

TEST(BatchRunner, AFileNameThatIsNotUtf8IsFoundAndReportedAsGiven)
{
    BatchRig rig;
    const std::string name = "caf\xe9.vxh";
    std::ofstream(rig.dir.path().toStdString() + "/" + name) << "B105\n0000\n";
    BatchRunner runner(
        [&](std::string_view line) {
            rig.out += QByteArray(line.data(), static_cast<qsizetype>(line.size()));
            return true;
        },
        [](std::string_view) { return true; }, rig.dir.path().toStdString());
    EXPECT_EQ(runner.run({"taviksim", "--batch", name}), 0);
    EXPECT_TRUE(rig.out.startsWith(R"({"file":"caf\udce9.vxh","stop":"Halt",)")) << rig.out.constData();
    // Qt cannot name the file to remove it with its folder.
    std::filesystem::remove(rig.dir.path().toStdString() + "/" + name);
}

TEST(BatchRunner, ResultsThatCannotBeWrittenAreToldAndEndTheRun)
{
    BatchRig rig;
    rig.write(QStringLiteral("a.vxh"), "0000\n");
    QByteArray err;
    int lines = 0;
    BatchRunner runner([&](std::string_view) { return ++lines < 2; },
                       [&](std::string_view text) {
                           err += QByteArray(text.data(), static_cast<qsizetype>(text.size()));
                           return true;
                       },
                       rig.dir.path().toStdString());
    EXPECT_EQ(runner.run({"taviksim", "--batch", "a.vxh", "a.vxh", "a.vxh", "a.vxh"}), BatchRunner::notWritten);
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(err.startsWith("taviksim: cannot write the results")) << err.constData();
}

TEST(BatchRunner, ATraceTellsEveryInstructionAndWhatItChanged)
{
    BatchRig rig;
    // REG-1 := 5, cell 20 := REG-1, then an indexed load through REG-1 + REG-2.
    rig.write(QStringLiteral("t.vxh"), "B105\nA120\nB21B\n9812\n0000\n");
    EXPECT_EQ(rig.run({QStringLiteral("--trace"), QStringLiteral("t.vxh")}), 0);
    const std::vector<QJsonObject> lines = rig.objects();
    ASSERT_EQ(lines.size(), 5u) << rig.out.constData();
    const auto compact = [](const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
    EXPECT_EQ(rig.lines()[0].toStdString(), R"({"count":1,"pc":"00","ir":"B105","description":"Load REG-1 with 5","registers":{"1":"0005"},"cells":{}})");
    EXPECT_EQ(compact(lines[1]), R"({"cells":{"20":"0005"},"count":2,"description":"Store REG-1 to memory location 20","ir":"A120","pc":"01","registers":{}})");
    EXPECT_EQ(lines[3][QStringLiteral("description")].toString(), QStringLiteral("Load REG-0 with contents of address 20 (REG-1 + REG-2)"))
        << "an indexed form names the cell its registers point at before it runs";
    EXPECT_EQ(lines[4][QStringLiteral("ir")].toString(), QStringLiteral("0000"));
}

TEST(BatchRunner, HelpListsTheModesAndTheirOptions)
{
    BatchRig rig;
    EXPECT_EQ(rig.run({QStringLiteral("--help")}), 0);
    for (const char* text : {"--batch", "--grade CASES.toml", "--trace", "--csv FILE", "--max-instructions N", "--jobs N"})
        EXPECT_TRUE(rig.out.contains(text)) << text;
    EXPECT_TRUE(rig.err.isEmpty());
}

} // namespace
