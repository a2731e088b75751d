// Lays the generated pictures out for a person to judge: a sheet of every
// image enlarged on its canvas colour, and a sheet of the panels as the
// programs will arrange them. Reads the GIFs back, so what it shows is what
// the programs will load.
//
//   tavik_contact_sheet IMAGES_FOLDER SHEET.png SCENES.png CLOSEUP.png

#include "imageCatalogue.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdio>

namespace {

// Composes three pictures from GIFs on disk and saves them as a sheet, a scene and a close-up. One
// Pictures object is shared by the three builders, so a GIF is read from disk once however many
// panels use it, and its count of failed reads decides the exit code at the end. The scene builder
// first draws panels at natural size with fixed sample values, then places them on a larger
// canvas; the close-up reuses the tape deck panel. The text helpers measure with the font already
// set on the painter, so a caller has to set the font before calling them.
const QColor grey83(212, 212, 212);
const QColor grey10(26, 26, 26);
const QColor grey40(102, 102, 102);
const QColor grey70(179, 179, 179);

// Loads GIFs by file name from one folder and keeps them for the life of the object. A lookup
// changes the cache and perhaps the failure count, which is why the builders take it by non-const
// reference.
class Pictures {
public:
    explicit Pictures(const QDir &folder) : folder_(folder) {}

    QImage operator()(const QString &name)
    {
        auto it = cache_.find(name);
        if (it == cache_.end()) {
            QImageReader reader(folder_.filePath(name), "gif");
            QImage image = reader.read();
            if (image.isNull()) {
                std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(name), qPrintable(reader.errorString()));
                // A picture that can't be read becomes a magenta square, so the layout carries on
                // and the gap is plain to see.
                image = QImage(8, 8, QImage::Format_ARGB32);
                image.fill(Qt::magenta);
                ++missing_;
            }
            // The placeholder is cached like a real picture, so a bad file is reported and counted
            // once, not at each use.
            it = cache_.insert(name, image);
        }
        return *it;
    }

    // Complete only once the builders have run, since files are opened on first use: a name nobody
    // asked for is never counted.
    int missing() const { return missing_; }

private:
    QDir folder_;
    QHash<QString, QImage> cache_;
    int missing_ = 0;
};

// The style hint lets Qt fall back on another typewriter face where Courier isn't installed, which
// matters because the captions reserve a fixed 8 pixels per character.
QFont courier(int points)
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(points);
    return font;
}

// Text with its top centre (anchor "n") or bottom centre (anchor "s") at a point.
void drawTextAt(QPainter &painter, const QString &text, QPointF at, bool anchorBottom, const QColor &colour)
{
    const QFontMetricsF m(painter.font());
    const double w = m.horizontalAdvance(text);
    // QPainter places text by its baseline, so the top edge is worked out first and the ascent
    // added when drawing. For the bottom anchor the top is one full text height above the point.
    const double top = anchorBottom ? at.y() - m.height() : at.y();
    painter.setPen(colour);
    painter.drawText(QPointF(at.x() - w / 2, top + m.ascent()), text);
}

void drawCentred(QPainter &painter, const QImage &image, QPointF centre)
{
    // The halves are integer divisions, so with a whole-number centre the picture lands on whole
    // pixels and isn't smeared. A picture 25 wide centred on 85 starts at 73.
    painter.drawImage(QPointF(centre.x() - image.width() / 2, centre.y() - image.height() / 2), image);
}

// ---- the sheet of single images -------------------------------------------------

QImage makeSheet(Pictures &pictures)
{
    // The catalogue has to hold at least one recipe, because the first band takes its colour from
    // the first entry. Its order matters too: a colour that comes back later, after another one,
    // opens a second band.
    const QVector<ImageRecipe> catalogue = imageCatalogue();
    const int scale = 2;
    const int width = 720;
    const int margin = 8;

    // Flow the images left to right, a new band whenever the canvas colour changes.
    struct Placed {
        QString name;
        QRect at;
        QColor background;
    };
    // Layout is a first pass that only records positions, because the height of the sheet isn't
    // known until the last row has been placed.
    QVector<Placed> placed;
    QVector<QPair<QRect, QColor>> bands;
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    int bandTop = 0;
    QColor bandColour = catalogue.first().background;
    const int captionHeight = 10;
    for (const ImageRecipe &r : catalogue) {
        if (r.background != bandColour) {
            // Closes the current band below its last row, then starts the next one exactly where
            // it ended. The row height goes back to zero so that the finished row isn't counted
            // again at the next wrap.
            y += rowHeight + margin;
            bands.append({QRect(0, bandTop, width, y - bandTop), bandColour});
            bandTop = y;
            bandColour = r.background;
            x = margin;
            y += margin;
            rowHeight = 0;
        }
        // A cell is at least 48 wide to leave room for the caption under a small picture. Such
        // cells start at 8, 64, 120 and so on; the twelfth ends at 672, while a thirteenth would
        // end at 728, past the limit of 712, and so wraps.
        const int cellWidth = std::max(r.size.width(), 48);
        if (x + cellWidth > width - margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.append({r.fileName, QRect(QPoint(x + (cellWidth - r.size.width()) / 2, y), r.size), r.background});
        x += cellWidth + margin;
        rowHeight = std::max(rowHeight, r.size.height() + captionHeight);
    }
    y += rowHeight + margin;
    // Bands are otherwise recorded only when the colour changes, so the last one has to be added
    // here.
    bands.append({QRect(0, bandTop, width, y - bandTop), bandColour});

    // A new QImage holds undefined pixels. The bands cover it completely, each starting where the
    // one before ended and spanning the full width, so no separate fill is needed.
    QImage sheet(width * scale, y * scale, QImage::Format_RGB32);
    QPainter painter(&sheet);
    // From here on coordinates are in layout units, and pictures and text come out twice as large:
    // the 5 pixel caption font is drawn 10 pixels high.
    painter.scale(scale, scale);
    for (const auto &[rect, colour] : bands)
        painter.fillRect(rect, colour);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(5);
    painter.setFont(small);
    for (const Placed &p : placed) {
        // Only the corner of the recorded rectangle is used, so a GIF whose size differs from its
        // recipe shows at its own size instead of being stretched to fit.
        painter.drawImage(p.at.topLeft(), pictures(p.name));
        const bool dark = p.background.lightness() < 128;
        // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one empty row.
        // A picture 20 high at y 8 has its bottom at 27, and its caption starts at 29.
        drawTextAt(painter, QString(p.name).remove(QStringLiteral(".gif")),
                   QPointF(p.at.left() + p.at.width() / 2.0, p.at.bottom() + 2), false,
                   dark ? QColor(200, 200, 200) : QColor(40, 40, 40));
    }
    return sheet;
}

// ---- the panels as laid out by the programs --------------------------------------

void drawKey(QPainter &painter, Pictures &pictures, int x, int y, const QString &colour, int state,
             const QString &down, const QString &up, int wrap)
{
    // Indexed by the state argument, which must be 0, 1 or 2. White with state 2 gives
    // WhiteKeyUpS.gif.
    static const char *positions[] = {"Off", "Down", "Up"};
    painter.drawImage(QPoint(x, y), pictures(QStringLiteral("%1Key%2S.gif").arg(colour, QLatin1String(positions[state]))));
    painter.setFont(courier(6));
    Q_UNUSED(wrap);
    if (!down.isEmpty())
        drawTextAt(painter, down, QPointF(x + 10, y + 43), false, Qt::black);
    if (!up.isEmpty())
        drawTextAt(painter, up, QPointF(x + 10, y + 10), true, Qt::black);
}

void drawRowCaption(QPainter &painter, double x, double y, double gap, int keys, const QString &caption)
{
    // The rule runs from the left edge of the first key to the right edge of the last, 20 wide,
    // with a gap for the caption. For 16 keys spaced 23 apart the span is 365; DATA/BREAK takes
    // 80, leaving 142.5 on each side. A caption longer than the span would make the length
    // negative and the lines would run backwards.
    const double labelLength = 8.0 * caption.size();
    const double lineLength = (keys - 1) * gap + 20 - labelLength;
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(QPointF(x, y), QPointF(x + lineLength / 2, y));
    painter.drawLine(QPointF(x + lineLength / 2 + labelLength, y), QPointF(x + (keys - 1) * gap + 20, y));
    painter.setFont(courier(8));
    const QFontMetricsF m(painter.font());
    painter.drawText(QPointF(x + keys * gap / 2 - 2 - m.horizontalAdvance(caption) / 2, y - 2 - m.height() / 2 + m.ascent()),
                     caption);
}

QImage keyPanel(Pictures &pictures)
{
    QImage panel(545, 290, QImage::Format_RGB32);
    panel.fill(grey83);
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawCentred(painter, pictures(QStringLiteral("tavik.gif")), QPointF(90, 140));
    drawCentred(painter, pictures(QStringLiteral("grill.gif")), QPointF(470, 125));

    painter.setFont(courier(14));
    // Listed from right to left: each box is 25 further left than the one before, so the panel
    // reads 12 34 56.
    const QStringList clock = {QStringLiteral("56"), QStringLiteral("34"), QStringLiteral("12")};
    for (int i = 0; i < 3; ++i) {
        const QFontMetrics m(painter.font());
        const QRect r(90 - 25 * i, 240, m.horizontalAdvance(QStringLiteral("00")) + 4, m.height() + 2);
        painter.fillRect(r, grey10);
        painter.setPen(QColor(255, 127, 0));
        painter.drawText(r.adjusted(0, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom, clock[i]);
    }

    const QString black = QStringLiteral("Black"), grey = QStringLiteral("Grey"), white = QStringLiteral("White"),
                  green = QStringLiteral("Green"), red = QStringLiteral("Red");
    const int dataValue = 0x1234;
    for (int i = 0; i < 16; ++i) {
        const bool dark = (i / 4) % 2 == 0;
        // Switch 0 is the most significant bit, and a set bit gives state 1, the down position.
        // 0x1234 therefore puts switches 3, 6, 10, 11 and 13 down.
        drawKey(painter, pictures, 90 + 23 * i, 40, dark ? black : grey, (dataValue >> (15 - i)) & 1,
                QString::number(i), QString(), 23);
    }
    drawRowCaption(painter, 90, 35, 23, 16, QStringLiteral("DATA/BREAK"));
    drawKey(painter, pictures, 470, 40, white, 0, QStringLiteral("FFFF"), QStringLiteral("CLR"), 30);
    for (int i = 0; i < 8; ++i)
        drawKey(painter, pictures, 185 + 23 * i, 110, i < 4 ? black : grey, i == 6 ? 1 : 0, QString::number(i),
                QString(), 23);
    drawRowCaption(painter, 185, 105, 23, 8, QStringLiteral("ADDRESS"));
    drawKey(painter, pictures, 380, 110, white, 0, QStringLiteral("INC"), QStringLiteral("CLR"), 30);
    drawKey(painter, pictures, 145, 180, grey, 0, QStringLiteral("DEC"), QStringLiteral("BIN"), 30);
    for (int i = 0; i < 4; ++i)
        drawKey(painter, pictures, 185 + 23 * i, 180, white, i == 3 ? 1 : 0, QString::number(i), QString(), 23);
    drawRowCaption(painter, 185, 175, 23, 4, QStringLiteral("SEL REG"));
    drawKey(painter, pictures, 295, 180, green, 2, QStringLiteral("MEM"), QStringLiteral("REG"), 30);
    drawKey(painter, pictures, 325, 180, green, 0, QStringLiteral("IR"), QStringLiteral("PC"), 30);
    drawRowCaption(painter, 295, 175, 30, 2, QStringLiteral("LOAD"));
    drawKey(painter, pictures, 380, 180, white, 2, QStringLiteral("SLOW"), QStringLiteral("BRK"), 30);
    drawKey(painter, pictures, 410, 180, white, 0, QStringLiteral("CLR MEM"), QStringLiteral("ZERO"), 30);
    drawKey(painter, pictures, 440, 180, black, 0, QStringLiteral("LOAD PRG"), QStringLiteral("PTR"), 30);
    drawKey(painter, pictures, 470, 180, red, 1, QStringLiteral("RUN"), QStringLiteral("STEP"), 30);
    drawRowCaption(painter, 380, 175, 30, 4, QStringLiteral("PROG"));

    // These small lamps lie within the switch pictures, so they are painted after them; drawn
    // earlier they would be covered. 0x00F0 lights lamps 8 to 11.
    const int breakValue = 0x00F0;
    for (int i = 0; i < 16; ++i)
        painter.drawImage(QPoint(96 + 23 * i, 40), pictures((breakValue >> (15 - i)) & 1 ? QStringLiteral("TinyblueOn.gif")
                                                                                            : QStringLiteral("TinyblueOff.gif")));
    for (int i = 0; i < 4; ++i)
        painter.drawImage(QPoint(192 + 23 * i, 180),
                          pictures(i == 2 ? QStringLiteral("TinyblueOn.gif") : QStringLiteral("TinyblueOff.gif")));
    return panel;
}

// Draws a 16-bit value as lamps, most significant bit on the left, in cells 16 wide, so a bar
// takes 256 pixels. Below the lamps come the scale marks and the digits 0 to 7, once for each
// byte.
void drawLampBar(QPainter &painter, Pictures &pictures, int x, int y, const QString &label, int value)
{
    const int gap = 16;
    for (int i = 0; i < 16; ++i)
        painter.drawImage(QPoint(x + i * gap + gap / 2 - 4, y + 5),
                          pictures((value >> (15 - i)) & 1 ? QStringLiteral("RedLampOnS.gif") : QStringLiteral("RedLampOffS.gif")));
    painter.setPen(QPen(grey40, 1.0));
    for (int k = 0; k <= 4; ++k)
        painter.drawLine(QPointF(x + k * 4 * gap, y + 15), QPointF(x + k * 4 * gap, y + 25));
    // The marks between bytes start 5 higher than those between groups of four and are drawn over
    // them, so byte boundaries stand out.
    for (int k = 0; k <= 2; ++k)
        painter.drawLine(QPointF(x + k * 8 * gap, y + 10), QPointF(x + k * 8 * gap, y + 25));
    // The line above the lamps is broken for the label, at 8 pixels a character. REG-0 takes 40,
    // so the line stops 108 from the left edge of the bar and resumes at 148.
    const double L = 8.0 * label.size();
    const double W = 16 * gap - L;
    painter.drawLine(QPointF(x + 5, y), QPointF(x + W / 2, y));
    painter.drawLine(QPointF(x + 16 * gap - 5, y), QPointF(x + W / 2 + L, y));
    painter.setFont(courier(8));
    const QFontMetricsF m(painter.font());
    painter.setPen(grey70);
    painter.drawText(QPointF(x + 16 * gap / 2.0 - m.horizontalAdvance(label) / 2, y - 2 - m.height() / 2 + m.ascent()), label);
    painter.setPen(grey40);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 8; ++j) {
            const QString digit = QString::number(j);
            painter.drawText(QPointF(x + i * 8 * gap + j * gap + gap / 2 - m.horizontalAdvance(digit) / 2,
                                     y + 18 - m.height() / 2 + m.ascent()),
                             digit);
        }
}

QImage lampPanel(Pictures &pictures)
{
    QImage panel(545, 85, QImage::Format_RGB32);
    panel.fill(Qt::black);
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawLampBar(painter, pictures, 11, 15, QStringLiteral("REG-0"), 0xA5F0);
    drawLampBar(painter, pictures, 278, 15, QStringLiteral("REG-1"), 0x0001);
    drawLampBar(painter, pictures, 11, 50, QStringLiteral("PROGRAM COUNTER"), 0x0012);
    drawLampBar(painter, pictures, 278, 50, QStringLiteral("INSTRUCTION"), 0x4506);
    // Placed in the first cell of the REG-1 bar, at the height of its digits, and painted last so
    // that it lies on top of them.
    painter.drawImage(QPoint(278 + 8 - 4, 15 + 20 - 4), pictures(QStringLiteral("YellowLampOnS.gif")));
    return panel;
}

QImage tapeDeck(Pictures &pictures)
{
    QImage deck(640, 180, QImage::Format_RGB32);
    deck.fill(Qt::black);
    QPainter painter(&deck);
    drawCentred(painter, pictures(QStringLiteral("tapehead.gif")), QPointF(160, 140));
    drawCentred(painter, pictures(QStringLiteral("tapehead.gif")), QPointF(470, 140));
    // Each reel shows a different animation frame, so several frames can be judged at once. The
    // heads at 160 and 470 sit midway between the reel pairs 85 and 235, and 395 and 545.
    const int frames[] = {0, 3, 7, 11};
    const int centres[] = {85, 235, 395, 545};
    for (int i = 0; i < 4; ++i)
        drawCentred(painter, pictures(QStringLiteral("tapedeck%1.gif").arg(frames[i])), QPointF(centres[i], 70));
    for (int i = 0; i < 4; ++i) {
        painter.drawImage(QPoint(142 + 9 * i, 145),
                          pictures(i % 2 ? QStringLiteral("YellowLampOnS.gif") : QStringLiteral("RedLampOffS.gif")));
        painter.drawImage(QPoint(452 + 9 * i, 145),
                          pictures(i == 3 ? QStringLiteral("YellowLampOnS.gif") : QStringLiteral("RedLampOffS.gif")));
    }
    return deck;
}

QImage readerPanel(Pictures &pictures)
{
    QImage reader(90, 400, QImage::Format_RGB32);
    reader.fill(grey10);
    QPainter painter(&reader);
    painter.fillRect(QRect(19, 19, 54, 11), Qt::white);
    // The tape strip ends at y 110, exactly where the grey lower part begins. The slot outline is
    // drawn after the strip so that it stays visible across it.
    painter.fillRect(QRect(22, 20, 48, 90), QColor(240, 230, 140));
    painter.setPen(Qt::black);
    painter.drawRect(QRect(20, 21, 52, 7));
    const int top = 110;
    painter.fillRect(QRect(0, top, 90, 290), grey83);
    const QString names[] = {QStringLiteral("ptybuttonFault.gif"), QStringLiteral("loadbuttonOn.gif"),
                             QStringLiteral("allocbuttonOn.gif"), QStringLiteral("runbuttonOff.gif")};
    for (int i = 0; i < 4; ++i)
        painter.drawImage(QPoint(21, top + 40 + 50 * i), pictures(names[i]));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    painter.drawText(QPointF(28, top + 250 + QFontMetricsF(painter.font()).ascent()), QStringLiteral("TAPEUNIT"));
    return reader;
}

QImage makeScenes(Pictures &pictures)
{
    const QImage keys = keyPanel(pictures);
    const QImage lamps = lampPanel(pictures);
    const QImage deck = tapeDeck(pictures);
    const QImage reader = readerPanel(pictures);

    const int gap = 10;
    // Two 545 wide panels' worth, the doubled reader and three gaps make 1300. The reader reaches
    // down to 810, beside the deck, which isn't doubled and ends at x 650, so the two don't
    // overlap.
    const int width = 2 * 545 + gap + 2 * 90 + 2 * gap;
    const int height = gap + 2 * 85 + 2 * 290 + gap + 180 + 2 * gap;
    QImage scenes(width, height, QImage::Format_RGB32);
    scenes.fill(QColor(60, 60, 64));
    QPainter painter(&scenes);
    int y = gap;
    painter.drawImage(QRect(gap, y, 2 * 545, 2 * 85), lamps);
    y += 2 * 85;
    painter.drawImage(QRect(gap, y, 2 * 545, 2 * 290), keys);
    painter.drawImage(QRect(gap + 2 * 545 + gap, gap, 2 * 90, 2 * 400), reader);
    y += 2 * 290 + gap;
    painter.drawImage(QPoint(gap, y), deck);
    return scenes;
}

// The switches, lamps, a head and two buttons pixel for pixel, enlarged four times.
QImage makeCloseUp(Pictures &pictures)
{
    const int scale = 4;
    const QStringList colours = {QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Grey"),
                                 QStringLiteral("White"), QStringLiteral("Green")};
    const QStringList positions = {QStringLiteral("Up"), QStringLiteral("Off"), QStringLiteral("Down")};
    const int cellX = 26;
    const int cellY = 56;
    QImage small(3 * cellX + 4 + 200, 5 * cellY + 4, QImage::Format_RGB32);
    small.fill(grey83);
    QPainter painter(&small);
    for (int row = 0; row < colours.size(); ++row)
        for (int col = 0; col < positions.size(); ++col) {
            // The offset of 4 leaves room for the zone bars, which stand 2 pixels left of the
            // switch so as not to hide any of it.
            const QPoint at(4 + col * cellX, 3 + row * cellY);
            painter.drawImage(at, pictures(QStringLiteral("%1Key%2S.gif").arg(colours[row], positions[col])));
            // The pointer zones: up 1..25, down 26..49 below the image top.
            painter.fillRect(QRect(at.x() - 2, at.y() + 1, 1, 25), QColor(0, 90, 200));
            painter.fillRect(QRect(at.x() - 2, at.y() + 26, 1, 24), QColor(200, 60, 0));
        }

    const int right = 3 * cellX + 4;
    const QImage deck = tapeDeck(pictures);
    // Copies a 200 by 120 part of the deck, starting at (60, 60), which takes in the first head
    // and its four lamps.
    painter.drawImage(QPoint(right, 0), deck, QRect(60, 60, 200, 120));

    painter.fillRect(QRect(right, 124, 200, 14), Qt::black);
    const QStringList lamps = {QStringLiteral("RedLampOnS.gif"), QStringLiteral("RedLampOffS.gif"),
                               QStringLiteral("YellowLampOnS.gif")};
    int x = right + 4;
    for (const QString &l : lamps) {
        painter.drawImage(QPoint(x, 127), pictures(l));
        x += 12;
    }
    painter.drawImage(QPoint(x + 10, 127), pictures(QStringLiteral("TinyblueOn.gif")));
    painter.drawImage(QPoint(x + 22, 127), pictures(QStringLiteral("TinyblueOff.gif")));
    const QStringList buttons = {QStringLiteral("ptybuttonOff.gif"), QStringLiteral("ptybuttonOn.gif"),
                                 QStringLiteral("ptybuttonFault.gif"), QStringLiteral("runbuttonOff.gif")};
    x = right + 4;
    for (const QString &b : buttons) {
        painter.drawImage(QPoint(x, 145), pictures(b));
        x += 48;
    }
    painter.drawImage(QPoint(right + 4, 190), pictures(QStringLiteral("allocbuttonOff.gif")));
    painter.drawImage(QPoint(right + 52, 190), pictures(QStringLiteral("loadbuttonOff.gif")));
    painter.end();
    // Fast transformation repeats pixels without blending, so each source pixel becomes a clean 4
    // by 4 block and the 282 by 284 drawing comes out as 1128 by 1136.
    return small.scaled(small.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object is built, since that is when Qt picks its platform
    // plugin. Offscreen lets the tool run without a display, and a value already in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s IMAGES_FOLDER SHEET.png SCENES.png CLOSEUP.png\n", qPrintable(args.value(0)));
        return 2;
    }
    Pictures pictures{QDir(args.at(1))};
    // The sheets are built and saved in order, and the first failed save stops the rest.
    const bool ok = makeSheet(pictures).save(args.at(2)) && makeScenes(pictures).save(args.at(3))
                    && makeCloseUp(pictures).save(args.at(4));
    // An unreadable GIF gives exit code 1 even though the sheets were written, with magenta
    // squares in its place; a wrong argument count gives 2.
    return ok && pictures.missing() == 0 ? 0 : 1;
}
