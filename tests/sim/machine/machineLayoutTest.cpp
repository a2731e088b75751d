// Where the machine puts its bars, cells and message line, and the images it needs.

#include "machineRig.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>

#include <gtest/gtest.h>

namespace {

TEST(MachineLayout, BarsCellsAndMessageLineStandWhereThePanelsPutThem)
{
    MachineRig rig;
    MachineView& m = rig.view;
    ASSERT_EQ(m.lampBars.size(), 18u);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(m.lampBars[n], &m.reg(n));
        EXPECT_EQ(m.reg(n).x, n % 2 ? 278 : 11) << n;
        EXPECT_EQ(m.reg(n).y, 15 + 35 * (n / 2)) << n;
        EXPECT_EQ(QString::fromStdString(m.reg(n).label), QStringLiteral("REG-") + QString::number(n, 16).toUpper());
        EXPECT_EQ(&m.reg(n).list, &m.lampPanel.list);
    }
    EXPECT_EQ(m.lampBars[16], m.pc.get());
    EXPECT_EQ(m.lampBars[17], m.ir.get());
    EXPECT_EQ(QPoint(m.pc->x, m.pc->y), QPoint(11, 295));
    EXPECT_EQ(QPoint(m.ir->x, m.ir->y), QPoint(278, 295));
    EXPECT_EQ(m.pc->label, "PROGRAM COUNTER");
    EXPECT_EQ(m.ir->label, "INSTRUCTION");

    // The break lamp rows lie on the tops of the DATA/BREAK and SEL REG keys, in front of them.
    ASSERT_EQ(m.databreaklamps->bits, 16);
    ASSERT_EQ(m.regbreaklamps->bits, 4);
    const DisplayList& keys = rig.keyPanel;
    const CanvasItem& data15 = keys[m.databreaklamps->lampItem(15)];
    const CanvasItem& reg3 = keys[m.regbreaklamps->lampItem(3)];
    EXPECT_EQ(QPointF(data15.x, data15.y), QPointF(96 + 23 * 15, 40));
    EXPECT_EQ(QPointF(reg3.x, reg3.y), QPointF(192 + 23 * 3, 180));
    EXPECT_EQ(data15.image, "lampOff2"); // on the key panel's list
    EXPECT_EQ(m.databreaklamps->lampItem(0) + 1, m.databreaklamps->lampItem(1)); // one after the other, last

    EXPECT_EQ(QPoint(m.memory[0]->x, m.memory[0]->y), QPoint(35, 39));
    EXPECT_EQ(QPoint(m.memory[0x1F]->x, m.memory[0x1F]->y), QPoint(35 + 40 * 15, 39 + 22));
    EXPECT_EQ(QPoint(m.memory[0xFF]->x, m.memory[0xFF]->y), QPoint(635, 39 + 22 * 15));
    const DisplayList& map = m.memoryMap.list;
    EXPECT_EQ(QPointF(map[m.memory[0xFF]->text].x, map[m.memory[0xFF]->text].y), QPointF(635, 369));
    EXPECT_EQ(QPointF(map[m.message.background].x, map[m.message.background].y), QPointF(25, 390));
    EXPECT_GT(m.message.background, m.memory[0xFF]->text) << "painted over the cells";
    EXPECT_EQ(m.message.text(), "");
    EXPECT_EQ(m.message.colour(), "limegreen");
    for (const auto& cell : m.memory)
        EXPECT_FALSE(cell->underlineShown());
}

TEST(MachineView, DrawsWhatTheMachineHolds)
{
    MachineRig rig;
    Machine& m = rig.machine;
    MachineView& v = rig.view;
    m.storeWord(3, 0x0000);
    m.storeWord(4, 0xB105);
    m.setBreakMark(4, true);
    EXPECT_TRUE(v.memory[3]->textShown()); // a stored zero shows
    EXPECT_EQ(v.memoryMap.list[v.memory[4]->text].text, "B105");
    EXPECT_EQ(v.memory[4]->textColour(), "pink");
    v.offerCell(4);
    EXPECT_EQ(v.memory[4]->textColour(), "yellow");
    v.offerCell(std::nullopt);
    EXPECT_EQ(v.memory[4]->textColour(), "pink");

    rig.switches.selected = 1;
    rig.switches.data = 5;
    m.set_break();
    m.movePc(4);
    EXPECT_TRUE(v.memory[4]->underlineShown());
    EXPECT_EQ(v.pc->get_bits(), 4);
    EXPECT_EQ(v.ir->get_bits(), 0xB105);
    EXPECT_EQ(v.message.text(), "Load REG-1 with 5");
    EXPECT_EQ(v.databreaklamps->get_bits(), 5);
    EXPECT_EQ(v.regbreaklamps->get_bits(), 1);
    rig.switches.brk = SwitchPort::up;
    m.stub("STEP");
    EXPECT_EQ(v.reg(1).get_bits(), 5);
    EXPECT_TRUE(v.reg(1).breakLampShown());
    EXPECT_FALSE(v.memory[4]->underlineShown());
    EXPECT_TRUE(v.memory[5]->underlineShown());
    EXPECT_EQ(rig.operTitle, QStringLiteral("Instructions:1 Jumps:0"));

    m.clr_memory();
    EXPECT_FALSE(v.memory[4]->textShown());
    EXPECT_EQ(v.memory[4]->textColour(), "limegreen");
    for (const auto& cell : v.memory)
        EXPECT_FALSE(cell->underlineShown());
}

// At full speed a run draws once a frame, however many changes a tick makes; slowly, every
// change shows at once, and a run that stops shows where it stopped.
TEST(MachineView, AFullSpeedRunDrawsOnceAFrame)
{
    MachineRig rig;
    Machine& m = rig.machine;
    MachineView& v = rig.view;
    m.storeWord(0, 0xB107); // lda REG-1,7
    m.storeWord(1, 0x5000); // jmp 0
    m.clr_registers();
    rig.switches.run = SwitchPort::down;
    m.stub("RUN");
    EXPECT_EQ(m.reg(1), 7);
    EXPECT_EQ(v.reg(1).get_bits(), 0); // not yet drawn
    EXPECT_EQ(v.message.text(), "Load REG-1 with 7"); // as it stood before the run
    v.flush(); // the frame
    EXPECT_EQ(v.reg(1).get_bits(), 7);
    EXPECT_EQ(v.message.text(), "Running");
    EXPECT_EQ(v.pc->get_bits(), 1);

    rig.switches.brk = SwitchPort::down; // SLOW
    m.tick();
    EXPECT_EQ(v.pc->get_bits(), 0);
    rig.switches.run = SwitchPort::middle;
    rig.switches.brk = SwitchPort::middle;
    m.tick();
    EXPECT_FALSE(m.running());
    EXPECT_EQ(v.message.text(), "Halt");
}

TEST(PanelImages, LoadNamesTheFirstMissingFile)
{
    QTemporaryDir empty;
    QString error;
    EXPECT_FALSE(PanelImages::load(empty.path(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("BlackKeyOffS.gif"))) << error.toStdString();
}

TEST(PanelImages, LoadReadsEveryImageOfTheTable)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("images"));
    const QPixmap sample = PanelImages::blank().lampOn[0];
    QStringList files;
    for (const char* colour : {"Black", "Red", "Grey", "White", "Green"})
        for (const char* position : {"Off", "Down", "Up"})
            files << QStringLiteral("%1Key%2S.gif").arg(QLatin1String(colour), QLatin1String(position));
    files << QStringLiteral("RedLampOnS.gif") << QStringLiteral("YellowLampOnS.gif") << QStringLiteral("TinyblueOn.gif")
          << QStringLiteral("RedLampOffS.gif") << QStringLiteral("TinyblueOff.gif") << QStringLiteral("tavik.gif")
          << QStringLiteral("grill.gif") << QStringLiteral("tapehead.gif");
    for (int f = 0; f < 15; ++f)
        files << QStringLiteral("tapedeck%1.gif").arg(f);
    // Qt writes no GIF, so PNG data stands in under the GIF names: the reader goes by content.
    for (const QString& file : files)
        ASSERT_TRUE(sample.save(QDir(dir.path()).filePath(QStringLiteral("images/") + file), "PNG"));
    QString error;
    const auto images = PanelImages::load(dir.path(), &error);
    ASSERT_TRUE(images.has_value()) << error.toStdString();
    EXPECT_EQ(images->keyUp[4].size(), sample.size());
    EXPECT_EQ(images->reelFrame(14).size(), sample.size());
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("images/tapedeck14.gif")));
    EXPECT_FALSE(PanelImages::load(dir.path(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("tapedeck14.gif")));

    // Begun, the later reel frames are still being read on the side: the missing one shows
    // only when they are waited for, and then as load() shows it.
    error.clear();
    std::optional<PanelImages> begun = PanelImages::begin(dir.path(), &error);
    ASSERT_TRUE(begun.has_value()) << error.toStdString();
    EXPECT_FALSE(begun->finish(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("tapedeck14.gif"))) << error.toStdString();
    ASSERT_TRUE(sample.save(QDir(dir.path()).filePath(QStringLiteral("images/tapedeck14.gif")), "PNG"));
    begun = PanelImages::begin(dir.path(), &error);
    ASSERT_TRUE(begun.has_value() && begun->finish(&error)) << error.toStdString();
    // The later frames are made into pictures only when first asked for, and then in full.
    const QImage expected = sample.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int f = 0; f < 15; ++f)
        EXPECT_EQ(begun->reelFrame(f).toImage().convertToFormat(QImage::Format_ARGB32), expected) << f;
}

} // namespace
