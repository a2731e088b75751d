// Every picture the programs load must be in the run directory's images
// folder, readable by Qt's GIF reader, and of the size its place on the
// panels calls for.

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const QDir imagesFolder(QStringLiteral(TAVIK_RUN_DIR "/images"));

struct Expected {
    QString name;
    int width;
    int height;
};

// Switches are 20 wide; their pointer zones reach 49 pixels below the top.
constexpr int keyWidth = 20;
constexpr int keyHeight = 50;
// A lamp is centred in its slot with its left edge 4 pixels left of centre;
// the deck's head lamps stand 9 pixels apart.
constexpr int lampSize = 8;
// Reader buttons: pointer zone 2..40 across and 2..36 down, 50 pixels apart.
constexpr int buttonWidth = 42;
constexpr int buttonHeight = 38;
// Reels centred 150 pixels apart, 70 pixels below the deck's top.
constexpr int reelSize = 130;

std::vector<Expected> expectedImages()
{
    std::vector<Expected> out;
    for (const char *colour : {"Black", "Red", "Grey", "White", "Green"})
        for (const char *position : {"Off", "Down", "Up"})
            out.push_back({QStringLiteral("%1Key%2S.gif").arg(QLatin1String(colour), QLatin1String(position)), keyWidth,
                           keyHeight});
    for (const char *lamp : {"RedLampOnS.gif", "RedLampOffS.gif", "YellowLampOnS.gif", "TinyblueOn.gif", "TinyblueOff.gif"})
        out.push_back({QString::fromLatin1(lamp), lampSize, lampSize});
    // The logo is centred at (90, 140) on the key panel, between the DATA/BREAK
    // labels above, the ADDRESS row and DEC/BIN key to the right and the clock below.
    out.push_back({QStringLiteral("tavik.gif"), 156, 64});
    // The grill is centred at (470, 125), between the CLR/INC key, the FFFF
    // label above and the PROG row's up labels below.
    out.push_back({QStringLiteral("grill.gif"), 112, 52});
    for (int frame = 0; frame < 15; ++frame)
        out.push_back({QStringLiteral("tapedeck%1.gif").arg(frame), reelSize, reelSize});
    // Centred at (160, 140) between its reels, under the four head lamps.
    out.push_back({QStringLiteral("tapehead.gif"), 150, 60});
    for (const char *button : {"pty", "load", "alloc", "run"})
        for (const char *state : {"Off", "On"})
            out.push_back({QStringLiteral("%1button%2.gif").arg(QLatin1String(button), QLatin1String(state)), buttonWidth,
                           buttonHeight});
    out.push_back({QStringLiteral("ptybuttonFault.gif"), buttonWidth, buttonHeight});
    return out;
}

QImage readGif(const QString &name)
{
    QImageReader reader(imagesFolder.filePath(name));
    reader.setDecideFormatFromContent(true);
    EXPECT_TRUE(reader.canRead()) << name.toStdString();
    EXPECT_EQ(reader.format(), QByteArray("gif")) << name.toStdString();
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << name.toStdString() << ": " << reader.errorString().toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The first and last rows in which the picture covers any pixel.
std::pair<int, int> coveredRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

}  // namespace

TEST(Images, EveryPictureIsAReadableGifOfItsLayoutSize)
{
    const std::vector<Expected> expected = expectedImages();
    ASSERT_EQ(expected.size(), 47u);
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        ASSERT_TRUE(imagesFolder.exists(e.name));
        const QImage image = readGif(e.name);
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
    }
}

TEST(Images, SwitchLeversReachThePointerZonesOfTheirPositions)
{
    // Up zone: rows 1..25 of the image; down zone: rows 26..49. The labels
    // stand above row 10 and from row 43 on, so the lever stays clear of them.
    for (const char *colour : {"Black", "Red", "Grey", "White", "Green"}) {
        SCOPED_TRACE(colour);
        const auto [middleTop, middleBottom] = coveredRows(readGif(QStringLiteral("%1KeyOffS.gif").arg(QLatin1String(colour))));
        const auto [upTop, upBottom] = coveredRows(readGif(QStringLiteral("%1KeyUpS.gif").arg(QLatin1String(colour))));
        const auto [downTop, downBottom] = coveredRows(readGif(QStringLiteral("%1KeyDownS.gif").arg(QLatin1String(colour))));

        EXPECT_GE(upTop, 10);
        EXPECT_LE(upTop, 13);
        EXPECT_LT(upTop, middleTop - 3);
        EXPECT_GE(downBottom, 38);
        EXPECT_LE(downBottom, 43);
        EXPECT_GT(downBottom, middleBottom + 3);
        // In the middle the lever stays around the pivot between the zones.
        EXPECT_GT(middleTop, 13);
        EXPECT_LT(middleBottom, 38);
    }
}

TEST(Images, PicturesOnPanelsLetTheCanvasShowAroundThem)
{
    // Round and rounded pictures leave their corners transparent so the
    // canvas colour shows there.
    for (const char *name : {"BlackKeyOffS.gif", "WhiteKeyUpS.gif", "GreenKeyDownS.gif", "RedLampOnS.gif",
                             "RedLampOffS.gif", "YellowLampOnS.gif", "TinyblueOn.gif", "TinyblueOff.gif", "tavik.gif",
                             "grill.gif", "tapedeck0.gif", "tapedeck14.gif", "tapehead.gif", "ptybuttonFault.gif",
                             "runbuttonOn.gif"}) {
        SCOPED_TRACE(name);
        const QImage image = readGif(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull());
        const int w = image.width() - 1;
        const int h = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
        // ... and show something in the middle.
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
}

TEST(Images, LampsAndButtonsLookDifferentWhenLit)
{
    const auto brightness = [](const QImage &image) {
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    sum += qGray(image.pixel(x, y));
        return sum;
    };
    const std::pair<const char *, const char *> pairs[] = {
        {"RedLampOnS.gif", "RedLampOffS.gif"},     {"YellowLampOnS.gif", "RedLampOffS.gif"},
        {"TinyblueOn.gif", "TinyblueOff.gif"},     {"ptybuttonOn.gif", "ptybuttonOff.gif"},
        {"ptybuttonFault.gif", "ptybuttonOff.gif"}, {"loadbuttonOn.gif", "loadbuttonOff.gif"},
        {"allocbuttonOn.gif", "allocbuttonOff.gif"}, {"runbuttonOn.gif", "runbuttonOff.gif"}};
    for (const auto &[on, off] : pairs) {
        SCOPED_TRACE(std::string(on) + " / " + off);
        EXPECT_GT(brightness(readGif(QString::fromLatin1(on))), brightness(readGif(QString::fromLatin1(off))) * 13 / 10);
    }
}

namespace {

// Mean grey-level difference between `next` and `previous` turned clockwise
// by `degrees` about the picture's centre, over the reel's face.
double turnedDifference(const QImage &previous, const QImage &next, double degrees)
{
    const double cx = (next.width() - 1) / 2.0;
    const double cy = (next.height() - 1) / 2.0;
    const double a = -degrees * M_PI / 180.0;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < next.height(); ++y)
        for (int x = 0; x < next.width(); ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            if (dx * dx + dy * dy > 58.0 * 58.0)
                continue;
            const int sx = qRound(cx + dx * std::cos(a) - dy * std::sin(a));
            const int sy = qRound(cy + dx * std::sin(a) + dy * std::cos(a));
            sum += std::abs(qGray(next.pixel(x, y)) - qGray(previous.pixel(sx, sy)));
            ++count;
        }
    return sum / count;
}

}  // namespace

TEST(Images, ReelFramesShowTheReelTurningClockwiseInACycle)
{
    // The reel has three spokes, so fifteen frames of 8 degrees make a third
    // of a turn and the last frame leads back into the first.
    std::vector<QImage> frames;
    for (int i = 0; i < 15; ++i)
        frames.push_back(readGif(QStringLiteral("tapedeck%1.gif").arg(i)));
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const QImage &previous = frames[static_cast<std::size_t>(i)];
        const QImage &next = frames[static_cast<std::size_t>((i + 1) % 15)];
        const double clockwise = turnedDifference(previous, next, 8.0);
        EXPECT_LT(clockwise * 2, turnedDifference(previous, next, 0.0));
        EXPECT_LT(clockwise * 2, turnedDifference(previous, next, -8.0));
    }
}
