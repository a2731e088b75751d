#pragma once

#include "canvas/displayList.h"
#include "machine/panelImages.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <array>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The desktop's fonts and pictures for the display lists: a text is measured as Qt lays it out
// in Courier, a picture is one of the panel images by its name.
class PanelMeasure : public CanvasMeasure {
public:
    explicit PanelMeasure(const PanelImages& images);

    Size text(int points, const std::string& text) const override;
    int digitWidth(int points) const override;
    int lineHeight(int points) const override;
    Size picture(const std::string& name) const override;
    CanvasBox ink(int points, const std::string& text) const override;
    Size wrapped(int points, const std::string& text, double width) const override;

    const QFont& font(int points) const;
    // The text laid out once, as it is painted, and the colour of a name, looked up once.
    const QTextLayout& layout(int points, const std::string& text) const;
    // A text item's layout: wrapped at its width, each line centred, when it wraps.
    const QTextLayout& layout(const CanvasItem& text) const;
    const QColor& colour(const std::string& name) const;
    // A solid pen of that colour and width.
    const QPen& pen(const std::string& colour, double width = 1) const;
    // For a text of two or more plain ASCII characters in a fixed-pitch font, the advance that
    // stands its glyphs apart; such a text is measured from its characters without laying it out.
    std::optional<qreal> monospacedAdvance(int points, const std::string& text) const;
    // The picture of that name; a blank one for a name the panels do not have.
    const QPixmap& pixmap(const std::string& name) const;

private:
    const QPixmap& findPixmap(const std::string& name) const;

    const PanelImages& images;
    mutable std::unordered_map<std::string, const QPixmap*> pixmaps; // by name, found once
    mutable std::map<int, QFont> fonts;
    mutable std::unordered_map<std::string, Size> measured; // texts by size and content
    mutable std::unordered_map<std::string, CanvasBox> inks;
    mutable std::map<int, std::optional<qreal>> advances; // by font size; none: not fixed-pitch
    mutable std::unordered_map<std::string, std::unique_ptr<QTextLayout>> layouts;
    mutable std::unordered_map<std::string, std::unique_ptr<QTextLayout>> wraps; // by size, width and content
    mutable std::unordered_map<std::string, QColor> colours;
    mutable std::map<std::pair<std::string, double>, QPen> pens;
};

// One canvas painted from its display list into one image at the screen's pixel ratio: at
// first whole, then only where the list says something changed.
class CanvasPainter {
public:
    CanvasPainter(const DisplayList& list, const PanelMeasure& measure);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Paints what changed since the last call (everything when the ratio is new); returns the
    // canvas pixels painted again.
    QRegion paintChanges(DisplayList& list, qreal ratio);
    const QImage& image() const { return picture; }
    // Whether every pixel of the picture is opaque: it is when the list's background is.
    bool opaque() const { return opaqueBackground; }

private:
    void paint(QPainter& painter, const CanvasBox& area);
    void paintItem(QPainter& painter, const CanvasItem& item);
    // The items that may reach into an area, in painting order.
    const std::vector<DisplayList::Index>& itemsNear(const CanvasBox& area);
    void buildGrid();
    void moveInGrid(DisplayList::Index item, const CanvasBox& from);
    std::array<int, 4> cellRange(const CanvasBox& box) const; // first and last column, first and last row

    // A text drawn once into a picture of its own, for its place within a device pixel, and then
    // copied: most texts a tick paints again (the bit numbers under a changed lamp) are the
    // same as before.
    struct TextPicture {
        QImage image;
        QPoint offset; // from the text's device pixel to the picture's corner
    };
    const TextPicture& textPicture(const CanvasItem& item, QPointF device);
    static TextPicture croppedToInk(TextPicture made);
    const std::string& pictureKey(const CanvasItem& item, int fx, int fy, std::string_view text);
    std::string keyBuffer; // pictureKey's, reused
    // The picture put together from its characters' pictures, where no two of them share a
    // pixel (then it is the picture of the text drawn whole); nothing where two do.
    std::optional<TextPicture> composed(const CanvasItem& item, QPointF device, QSize size, int margin, qreal advance);

    const DisplayList& list;
    const PanelMeasure& measure;
    QImage picture;
    std::unique_ptr<QPainter> open; // on the picture, ended before it goes
    qreal ratio = 1;
    std::unordered_map<std::string, TextPicture> texts, glyphs;
    std::unordered_map<std::string, QImage> enlarged; // pictures at a whole ratio, by name
    const bool textPictures;
    const bool opaqueBackground;
    // Which items reach into each cell of a grid over the canvas, for the places they had then.
    static constexpr int cellWidth = 64;
    static constexpr int cellHeight = 16;
    std::vector<std::vector<DisplayList::Index>> grid;
    std::vector<std::uint32_t> stamps; // the last area each item was gathered for
    std::uint32_t stamp = 0;
    std::vector<DisplayList::Index> near;
};

// A plain widget that shows a canvas's picture. Pointer presses and releases go to the
// handlers with the canvas position and the button number (1 left, 2 middle, 3 right).
class CanvasWidget : public QWidget {
public:
    using PointerHandler = std::function<void(int px, int py, int button)>;

    CanvasWidget(DisplayList& list, const PanelMeasure& measure, QWidget* parent = nullptr);

    // Paints what changed into the picture and has the window show it.
    void refresh();
    const QImage& image() const { return painter.image(); }

    PointerHandler onPress;
    PointerHandler onRelease;

    static int buttonNumber(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void deliver(const PointerHandler& handler, QMouseEvent* event);

    DisplayList& list;
    CanvasPainter painter;
};
