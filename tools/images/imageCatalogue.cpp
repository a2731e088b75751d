/*
 * Assembles the list that ties each output file name to a size, a canvas colour and a function
 * that paints the picture. Nothing is painted while the list is built: the functions run later,
 * when a caller hands them a painter. For that reason the lambdas capture their settings by value
 * and hold no reference to locals here. The small helpers append to one shared vector, so the list
 * order follows the order of the calls.
 */
#include "imageCatalogue.h"

#include "grillArt.h"
#include "keyArt.h"
#include "lampArt.h"
#include "logoArt.h"
#include "panelColours.h"
#include "readerButtonArt.h"
#include "tapeDeckArt.h"

namespace {

// A lamp image is 8 x 8: a lamp bar places it 4 pixels left of its slot's centre.
constexpr QSize lampSize{8, 8};

// Crosses five colours with three positions for 15 entries, named like RedKeyUpS.gif. Positions
// form the outer loop, so one position is listed in all colours before the next begins.
void addKeys(QVector<ImageRecipe> &out)
{
    struct Colour {
        const char *name;
        KeyPaint paint;
    };
    const Colour colours[] = {{"Black", blackKeyPaint()}, {"Red", redKeyPaint()}, {"Grey", greyKeyPaint()},
                              {"White", whiteKeyPaint()}, {"Green", greenKeyPaint()}};
    struct Position {
        const char *name;
        KeyPosition position;
    };
    // The middle position is spelled "Off" in the file names.
    const Position positions[] = {{"Off", KeyPosition::Middle}, {"Down", KeyPosition::Down}, {"Up", KeyPosition::Up}};
    for (const Position &p : positions)
        for (const Colour &c : colours)
            out.append({QStringLiteral("%1Key%2S.gif").arg(QLatin1String(c.name), QLatin1String(p.name)),
                        QSize(keyImageWidth, keyImageHeight), panel_colours::keyPanel,
                        [paint = c.paint, position = p.position](QPainter &painter) {
                            drawKey(painter, paint, position);
                        }});
}

// The centre (4, 4) is the middle of the 8 x 8 image. The background must match the panel the lamp
// sits on, since soft edge pixels are blended onto it and would otherwise leave a fringe.
void addLamp(QVector<ImageRecipe> &out, const char *name, const QColor &background, LampLook look)
{
    out.append({QString::fromLatin1(name), lampSize, background,
                [look](QPainter &painter) { drawLamp(painter, QPointF(4.0, 4.0), look); }});
}

// The legend is turned into a QString held by the lambda, so the entry does not depend on the
// caller's character pointer.
void addButton(QVector<ImageRecipe> &out, const char *name, const char *legend, const QColor &lens, ButtonLamp lamp)
{
    out.append({QString::fromLatin1(name), readerButtonSize, panel_colours::keyPanel,
                [text = QString::fromLatin1(legend), lens, lamp](QPainter &painter) {
                    drawReaderButton(painter, text, lens, lamp);
                }});
}

}  // namespace

QVector<ImageRecipe> imageCatalogue()
{
    QVector<ImageRecipe> out;
    addKeys(out);

    // Red and yellow lamps show on the black lamp panel and tape deck; the
    // small blue ones sit on the grey key panel above the switches.
    addLamp(out, "RedLampOnS.gif", panel_colours::lampPanel, redLampOn());
    addLamp(out, "RedLampOffS.gif", panel_colours::lampPanel, redLampOff());
    addLamp(out, "YellowLampOnS.gif", panel_colours::lampPanel, yellowLampOn());
    addLamp(out, "TinyblueOn.gif", panel_colours::keyPanel, tinyBlueOn());
    addLamp(out, "TinyblueOff.gif", panel_colours::keyPanel, tinyBlueOff());

    // These drawing functions need nothing but the painter, so they are stored directly without a
    // lambda.
    out.append({QStringLiteral("tavik.gif"), logoSize, panel_colours::keyPanel, drawLogo});
    out.append({QStringLiteral("grill.gif"), grillSize, panel_colours::keyPanel, drawGrill});

    // Each lambda keeps its own copy of the frame number, which also goes into the file name,
    // counting from 0.
    for (int frame = 0; frame < reelFrameCount; ++frame)
        out.append({QStringLiteral("tapedeck%1.gif").arg(frame), reelSize, panel_colours::lampPanel,
                    [frame](QPainter &painter) { drawReel(painter, frame); }});
    out.append({QStringLiteral("tapehead.gif"), headSize, panel_colours::lampPanel, drawTapeHead});

    addButton(out, "ptybuttonOff.gif", "PTY", ptyLens(), ButtonLamp::Off);
    addButton(out, "ptybuttonOn.gif", "PTY", ptyLens(), ButtonLamp::On);
    // The fault picture is a lit button with another lens colour; it shares the legend of the
    // other two.
    addButton(out, "ptybuttonFault.gif", "PTY", faultLens(), ButtonLamp::On);
    addButton(out, "loadbuttonOff.gif", "LOAD", loadLens(), ButtonLamp::Off);
    addButton(out, "loadbuttonOn.gif", "LOAD", loadLens(), ButtonLamp::On);
    addButton(out, "allocbuttonOff.gif", "ALLOC", allocLens(), ButtonLamp::Off);
    addButton(out, "allocbuttonOn.gif", "ALLOC", allocLens(), ButtonLamp::On);
    addButton(out, "runbuttonOff.gif", "RUN", runLens(), ButtonLamp::Off);
    addButton(out, "runbuttonOn.gif", "RUN", runLens(), ButtonLamp::On);
    return out;
}
