// Lamps, lamp bars, memory cells, the message line and colour names.

#include "machine/lampBar.h"
#include "machine/namedColour.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct BarRig {
    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    PanelStyle style;
    lampBar reg{11, 15, 16, 16, QStringLiteral("REG-0"), true, 0, &scene, images, style};
    lampBar shortBar{142, 140, 9, 4, QString(), false, 1, &scene, images, style};
};

QString lampsOf(const lampBar& bar)
{
    QString pattern;
    for (const lamp& l : bar.bank)
        pattern += l.state ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

struct SetBitsCase {
    int bits;
    int value;
    int expected;
    const char* readout;
};

class SetBits : public ::testing::TestWithParam<SetBitsCase> {};

TEST_P(SetBits, ShowsValueAndReadOut)
{
    BarRig rig;
    const SetBitsCase& c = GetParam();
    lampBar& bar = c.bits == 16 ? rig.reg : rig.shortBar;
    EXPECT_TRUE(bar.set_bits(c.value));
    EXPECT_EQ(bar.get_bits(), c.expected);
    EXPECT_EQ(lampsOf(bar), QStringLiteral("%1").arg(c.expected, c.bits, 2, QLatin1Char('0')));
    if (c.readout) {
        EXPECT_EQ(bar.readout(), QString::fromLatin1(c.readout));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SetBits,
                         ::testing::Values(SetBitsCase{16, -1, 65535, "Hex:FFFF  Dec:-1"},
                                           SetBitsCase{16, 32768, 32768, "Hex:8000  Dec:-32768"},
                                           SetBitsCase{16, 32767, 32767, "Hex:7FFF  Dec:32767"},
                                           SetBitsCase{16, 5, 5, "Hex:5  Dec:5"},
                                           SetBitsCase{16, 0, 0, "Hex:0  Dec:0"},
                                           SetBitsCase{16, -65536, 0, "Hex:0  Dec:0"},
                                           SetBitsCase{16, 256, 256, "Hex:100  Dec:256"},
                                           SetBitsCase{4, 20, 10, nullptr},     // 10100 cut to its first four digits
                                           SetBitsCase{4, 65535, 15, nullptr},
                                           SetBitsCase{4, 0x8000, 8, nullptr},
                                           SetBitsCase{4, 5, 5, nullptr}));

TEST(LampBar, StartsDarkWithZeroReadOutAndNoBreak)
{
    BarRig rig;
    EXPECT_EQ(rig.reg.readout(), QStringLiteral("Hex:0000  Dec:0"));
    EXPECT_EQ(rig.reg.get_bits(), 0);
    EXPECT_EQ(rig.reg.breakvalue, lampBar::noBreak);
    EXPECT_FALSE(rig.reg.breakLampShown());
    EXPECT_FALSE(rig.reg.readoutShown());
}

TEST(LampBar, BreakFiresOnEveryWriteOfItsValue)
{
    BarRig rig;
    lampBar& bar = rig.reg;
    EXPECT_TRUE(bar.set_bits(7)); // no break armed
    bar.set_break(7);
    EXPECT_FALSE(bar.breakLampShown());
    EXPECT_FALSE(bar.set_bits(7));
    EXPECT_TRUE(bar.breakLampShown());
    EXPECT_TRUE(bar.set_bits(8));
    EXPECT_TRUE(bar.breakLampShown()); // a different value never hides it
    EXPECT_FALSE(bar.set_bits(7));
    bar.clear_break_lamp();
    EXPECT_FALSE(bar.breakLampShown());
    EXPECT_FALSE(bar.set_bits(7)); // the value is still armed
    bar.clear_break();
    EXPECT_FALSE(bar.breakLampShown());
    EXPECT_TRUE(bar.set_bits(7));
    EXPECT_FALSE(bar.breakLampShown());
}

TEST(LampBar, LampImageChangesOnlyWithItsState)
{
    BarRig rig;
    lamp& first = rig.reg.bank[0];
    const QPixmap marker = PanelImages::blank().logo;
    first.image->setPixmap(marker); // any re-set of the pixmap would replace this
    rig.reg.set_bits(0x7FFF);       // leftmost lamp stays off
    EXPECT_EQ(first.image->pixmap().cacheKey(), marker.cacheKey());
    rig.reg.set_bits(0x8000); // now it turns on
    EXPECT_EQ(first.image->pixmap().cacheKey(), rig.images.lampOn[0].cacheKey());
}

TEST(LampBar, DrawsLampsTicksNumbersAndBreakLampWhereTheyBelong)
{
    BarRig rig;
    const lampBar& bar = rig.reg;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bar.bank[i].image->pos(), QPointF(11 + i * 16 + 8 - 4, 20)) << i;
    ASSERT_EQ(bar.nibbles.size(), 5u);
    ASSERT_EQ(bar.bytes.size(), 3u);
    EXPECT_EQ(bar.nibbles[1]->line(), QLineF(11 + 64, 30, 11 + 64, 40));
    EXPECT_EQ(bar.bytes[2]->line(), QLineF(11 + 256, 25, 11 + 256, 40));
    ASSERT_EQ(bar.numbers.size(), 16u);
    EXPECT_EQ(bar.numbers[9]->text(), QStringLiteral("1")); // second byte numbered 0..7 again
    EXPECT_NEAR(bar.numbers[9]->sceneBoundingRect().center().x(), 11 + 128 + 16 + 8, 0.5);
    EXPECT_EQ(bar.breaklamp->sceneBoundingRect().center(), QPointF(11 + 8, 15 + 20));
    EXPECT_NEAR(bar.nonbin->sceneBoundingRect().center().x(), 11 + 160, 0.5);
    EXPECT_TRUE(rig.shortBar.numbers.empty());
    EXPECT_TRUE(rig.shortBar.nibbles.empty());
    EXPECT_EQ(rig.shortBar.bank[3].image->pos(), QPointF(142 + 27 + 4 - 4, 145));
}

TEST(LampBar, DecHexSwapsBitNumbersAndNibbleTicksForTheReadOut)
{
    BarRig rig;
    rig.reg.dechex_on();
    EXPECT_TRUE(rig.reg.readoutShown());
    EXPECT_FALSE(rig.reg.numbers[0]->isVisible());
    EXPECT_FALSE(rig.reg.nibbles[0]->isVisible());
    EXPECT_TRUE(rig.reg.bytes[0]->isVisible());
    rig.reg.set_bits(-2);
    EXPECT_EQ(rig.reg.readout(), QStringLiteral("Hex:FFFE  Dec:-2"));
    rig.reg.dechex_off();
    EXPECT_FALSE(rig.reg.readoutShown());
    EXPECT_TRUE(rig.reg.numbers[15]->isVisible());
    EXPECT_TRUE(rig.reg.nibbles[4]->isVisible());
}

struct ColourCase {
    const char* name;
    QRgb rgb;
};

class NamedColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(NamedColour, KnowsQtAndX11Names)
{
    const QColor colour = namedColour(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(colour.isValid()) << GetParam().name;
    EXPECT_EQ(colour.rgb(), GetParam().rgb) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, NamedColour,
                         ::testing::Values(ColourCase{"grey83", qRgb(212, 212, 212)},
                                           ColourCase{"grey10", qRgb(26, 26, 26)},
                                           ColourCase{"grey40", qRgb(102, 102, 102)},
                                           ColourCase{"grey70", qRgb(179, 179, 179)},
                                           ColourCase{"gray0", qRgb(0, 0, 0)},
                                           ColourCase{"grey100", qRgb(255, 255, 255)},
                                           ColourCase{"grey007", qRgb(18, 18, 18)},
                                           ColourCase{"GRAY 50", qRgb(128, 128, 128)},
                                           ColourCase{"grey", qRgb(128, 128, 128)},
                                           ColourCase{"darkorange1", qRgb(255, 127, 0)},
                                           ColourCase{"Black", qRgb(0, 0, 0)},
                                           ColourCase{"limegreen", qRgb(50, 205, 50)},
                                           ColourCase{"midnightblue", qRgb(25, 25, 112)}));

TEST(NamedColour, UnknownNameIsInvalid)
{
    for (const char* name : {"grey101", "grey1000", "grey-1", "grey5x", "greyish"})
        EXPECT_FALSE(namedColour(QString::fromUtf8(name)).isValid()) << name;
    EXPECT_FALSE(namedColour(QStringLiteral("nosuchcolour")).isValid());
}

} // namespace
