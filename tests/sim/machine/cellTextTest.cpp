// A memory cell's word is drawn exactly as Qt draws a text item that keeps a device coordinate
// cache, whether its picture was made afresh or put together from the digits' pictures.

#include "machine/cellText.h"
#include "machine/devicePicture.h"
#include "machine/digitPictures.h"
#include "machine/namedColour.h"
#include "machine/style.h"
#include "shownCanvas.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QRandomGenerator>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>


namespace {

QStringList hexWords()
{
    QStringList words;
    words.reserve(316);
    for (const QChar d : QStringLiteral("0123456789ABCDEF"))
        words << QString(4, d);
    QRandomGenerator random(1234);
    for (int i = 0; i < 300; ++i)
        words << QStringLiteral("%1").arg(random.bounded(65536), 4, 16, QLatin1Char('0')).toUpper();
    return words;
}

// One text on a canvas of its own, shown in a view as the memory map shows its cells.
struct Canvas : ShownCanvas {
    Canvas(QGraphicsSimpleTextItem* item, QPointF at) : ShownCanvas(QSize(60, 30), Qt::black), text(item)
    {
        scene.addItem(text);
        text->setPos(at);
    }

    QGraphicsSimpleTextItem* text;
};

} // namespace

TEST(DigitPictures, PutWordsTogetherExactlyAsTheyAreDrawn)
{
    const QFont font = courier(10);
    const QStyleOptionGraphicsItem option;
    for (const char* colour : {"limegreen", "pink"}) {
        const QBrush brush(namedColour(QString::fromLatin1(colour)));
        for (const QTransform& world : {QTransform::fromTranslate(35, 39), QTransform::fromTranslate(7.5, 3.25)}) {
            DigitPictures digits;
            QGraphicsSimpleTextItem plain;
            plain.setFont(font);
            plain.setBrush(brush);
            int together = 0;
            const QStringList words = hexWords();
            for (const QString& word : words) {
                plain.setText(word);
                const QPainter::RenderHints hints = QPainter::TextAntialiasing;
                const std::optional<QImage> composed =
                    digits.word(word, font, brush, world, hints, DevicePicture::deviceRectOf(plain, world));
                if (!composed)
                    continue;
                ++together;
                ASSERT_EQ(*composed, DevicePicture::paint(plain, world, hints, 1.0, option).image)
                    << colour << " " << word.toStdString() << " at " << world.dx() << "," << world.dy();
            }
            // Most words are put together; the rest have digits whose pixels meet.
            EXPECT_GT(together, words.size() / 2) << colour;
        }
    }
}

TEST(DigitPictures, TakesOnlyFourHexDigitsInASolidColour)
{
    DigitPictures digits;
    const QFont font = courier(10);
    const QBrush solid(Qt::green);
    const QRect rect(0, 0, 40, 20);
    const QTransform at = QTransform::fromTranslate(3, 3);
    for (const QString& text : {QStringLiteral("12G4"), QStringLiteral("abcd"), QStringLiteral("123"),
                                QStringLiteral("12345"), QStringLiteral("1 23")})
        EXPECT_FALSE(digits.word(text, font, solid, at, QPainter::TextAntialiasing, rect)) << text.toStdString();
    EXPECT_FALSE(digits.word(QStringLiteral("1234"), font, QBrush(Qt::green, Qt::Dense4Pattern), at,
                             QPainter::TextAntialiasing, rect));
    EXPECT_FALSE(digits.word(QStringLiteral("1234"), font, solid, QTransform::fromScale(2, 2), QPainter::TextAntialiasing,
                             rect));
}

// On a canvas, a cell's word beside a text with Qt's own device cache: the same pixels after
// each change of word or colour, hex or not.
TEST(CellText, ShowsWhatQtsOwnCacheShows)
{
    const QFont font = courier(10);
    DigitPictures digits;
    auto* plain = new QGraphicsSimpleTextItem; // owned by its canvas
    plain->setFont(font);
    plain->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    Canvas qt(plain, QPointF(12, 6));
    Canvas cell(new CellText(QStringLiteral("0000"), font, &digits), QPointF(12, 6));
    const struct {
        const char* text;
        const char* colour;
    } steps[] = {{"0000", "limegreen"}, {"12AB", "limegreen"}, {"89AB", "limegreen"}, {"FFFF", "yellow"},
                 {"7E3C", "pink"},      {"x?9", "pink"},       {"C0DE", "limegreen"}};
    for (const auto& step : steps) {
        for (QGraphicsSimpleTextItem* text : {qt.text, cell.text}) {
            text->setText(QString::fromLatin1(step.text));
            text->setBrush(namedColour(QString::fromLatin1(step.colour)));
        }
        const QImage expected = qt.shown();
        ASSERT_FALSE(expected.isNull());
        EXPECT_NE(expected, QImage(expected.size(), expected.format())) << "nothing drawn";
        EXPECT_EQ(cell.shown(), expected) << step.text << " in " << step.colour;
    }
}
