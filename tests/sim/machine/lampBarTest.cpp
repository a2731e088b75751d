// Lamps, the break lamp rows and colour names.

#include "machine/lampBar.h"
#include "machine/namedColour.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>


namespace {

// Checks how a lamp bar turns a number into lit lamps and where it draws them, and how colour
// names resolve to RGB values. The bar tests build a fresh rig each, write through set_bits, then
// read back the number, the lamp states or the scene items. The colour tests need no rig and call
// namedColour directly.
struct BarRig {
    // Members are built in declaration order, so the scene and images must stay above the bars
    // whose initialisers use them.
    QGraphicsScene scene;
    PanelImages images = PanelImages::blank();
    lampBar row{89, 35, 23, 16, 2, &scene, images};
    lampBar shortBar{142, 140, 9, 4, 1, &scene, images};
};

// Reads the bank from index 0, the leftmost lamp and highest digit, so 5 on four lamps gives
// "0101".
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
};

class SetBits : public ::testing::TestWithParam<SetBitsCase> {};

TEST_P(SetBits, ShowsValue)
{
    BarRig rig;
    const SetBitsCase& c = GetParam();
    // Any width other than 16 falls to the four-lamp bar, so a new case must use 16 or 4.
    lampBar& bar = c.bits == 16 ? rig.row : rig.shortBar;
    bar.set_bits(c.value);
    EXPECT_EQ(bar.get_bits(), c.expected);
    EXPECT_EQ(lampsOf(bar), QStringLiteral("%1").arg(c.expected, c.bits, 2, QLatin1Char('0')));
}

// Sixteen lamps keep the low sixteen bits, so -65536 shows 0. Four lamps keep the leading binary
// digits of a longer number: 0x8000 shows 1000, which is 8, while 5 is padded to 0101.
INSTANTIATE_TEST_SUITE_P(Values, SetBits,
                         ::testing::Values(SetBitsCase{16, -1, 65535}, SetBitsCase{16, 32768, 32768},
                                           SetBitsCase{16, 5, 5}, SetBitsCase{16, -65536, 0},
                                           SetBitsCase{4, 20, 10}, // 10100 cut to its first four digits
                                           SetBitsCase{4, 65535, 15}, SetBitsCase{4, 0x8000, 8},
                                           SetBitsCase{4, 5, 5}));

TEST(LampBar, StartsDark)
{
    BarRig rig;
    EXPECT_EQ(rig.row.get_bits(), 0);
    EXPECT_FALSE(rig.row.readoutShown());
}

TEST(LampBar, LampImageChangesOnlyWithItsState)
{
    BarRig rig;
    lamp& first = rig.row.bank[0];
    const QPixmap marker = PanelImages::blank().logo;
    first.image->setPixmap(marker); // any re-set of the pixmap would replace this
    rig.row.set_bits(0x7FFF);       // leftmost lamp stays off
    EXPECT_EQ(first.image->pixmap().cacheKey(), marker.cacheKey());
    rig.row.set_bits(0x8000); // now it turns on
    EXPECT_EQ(first.image->pixmap().cacheKey(), rig.images.lampOn[2].cacheKey());
}

TEST(LampBar, DrawsLampsWhereTheyBelong)
{
    BarRig rig;
    // Each lamp sits at its slot's start plus half the pitch, rounded down, less 4: lamp 0 at 89 +
    // 11 - 4 = 96.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rig.row.bank[i].image->pos(), QPointF(89 + i * 23 + 11 - 4, 40)) << i;
    EXPECT_EQ(rig.shortBar.bank[3].image->pos(), QPointF(142 + 27 + 4 - 4, 145));
    rig.row.setZValue(1);
    EXPECT_EQ(rig.row.bank[7].image->zValue(), 1);
}

struct ColourCase {
    const char* name;
    QRgb rgb;
};

class NamedColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(NamedColour, KnowsQtAndX11Names)
{
    const QColor colour = namedColour(QString::fromLatin1(GetParam().name));
    // An invalid QColor also reads as black, so without this check "gray0" and "Black" could pass
    // unrecognised.
    ASSERT_TRUE(colour.isValid()) << GetParam().name;
    EXPECT_EQ(colour.rgb(), GetParam().rgb) << GetParam().name;
}

// A number after grey is a percentage of 255, rounded: 83 gives 211.65, so 212. Leading zeros,
// spaces and case make no difference.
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

// Numbers above 100 are refused, not clamped to white, and trailing characters spoil the name.
TEST(NamedColour, UnknownNameIsInvalid)
{
    for (const char* name : {"grey101", "grey1000", "grey-1", "grey5x", "greyish"})
        EXPECT_FALSE(namedColour(QString::fromUtf8(name)).isValid()) << name;
    EXPECT_FALSE(namedColour(QStringLiteral("nosuchcolour")).isValid());
}

} // namespace
