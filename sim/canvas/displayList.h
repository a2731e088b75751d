#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A rectangle in canvas pixels (fractions allowed: a centred text may fall between pixels).
struct CanvasBox {
    double x = 0, y = 0, w = 0, h = 0;

    // Spelled out for compilers that do not yet build an aggregate from parentheses.
    constexpr CanvasBox() = default;
    constexpr CanvasBox(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}

    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const CanvasBox& other) const;
    CanvasBox united(const CanvasBox& other) const;
    CanvasBox intersected(const CanvasBox& other) const;
    // Grown by `margin` on every side.
    CanvasBox grown(double margin) const;
    bool operator==(const CanvasBox&) const = default;
};

// One thing a canvas shows. Colours are named as the panels name them ("limegreen", "grey40"),
// pictures by the name of the image they are made from ("tapedeck7", "lampOn0"); every text is
// Courier at `points`.
struct CanvasItem {
    enum class Kind : std::uint8_t {
        Picture, // `image` with its top-left corner at (x, y), w x h pixels
        Fill,    // a rectangle filled with `colour`
        Outline, // an outline of the rectangle `pen` pixels wide, centred on its edges
        Line,    // from (x, y) to (x + w, y + h), one pixel wide
        Text,    // `text` laid out from (x, y), its lines w x h pixels
    };

    Kind kind = Kind::Fill;
    bool visible = true;
    double x = 0, y = 0, w = 0, h = 0;
    std::string colour;
    std::string image;
    std::string text;
    int points = 0;
    // An outline's width in pixels.
    int pen = 1;
    // A text wrapped at this many pixels, each of its lines centred in it; 0 for one line.
    double wrap = 0;
    // A text that seldom changes: a painter may draw it once and copy it from then on.
    bool steady = false;
    // A text longer than its box is cut at the box's edges.
    std::optional<CanvasBox> clip;
    // Where a text's glyphs lie, from (x, y): a painter touches no pixel further than one beyond.
    std::optional<CanvasBox> ink;

    static CanvasItem picture(std::string image, double x, double y, double w, double h);
    static CanvasItem fill(std::string colour, double x, double y, double w, double h);
    static CanvasItem outline(std::string colour, double x, double y, double w, double h);
    static CanvasItem line(std::string colour, double x1, double y1, double x2, double y2);
    // A text with its laid-out size.
    static CanvasItem label(std::string text, int points, std::string colour, double x, double y, double w, double h);
    CanvasItem hidden() const;

    // The pixels the item may touch when painted: its box, with a pixel's margin for a line's
    // or an outline's pen and for a text's antialiased edges, and never beyond its clip.
    CanvasBox reach() const;
    bool operator==(const CanvasItem&) const = default;
};

// How a front end draws texts and pictures: the model places texts by anchors and needs their
// sizes; the desktop answers from its fonts, a test from fixed numbers.
class CanvasMeasure {
public:
    struct Size {
        double width = 0, height = 0;
    };
    virtual ~CanvasMeasure() = default;
    // The laid-out size of a one-line text.
    virtual Size text(int points, const std::string& text) const = 0;
    // The whole-pixel advance of a digit and the whole-pixel line height: a label some
    // characters wide is sized from these.
    virtual int digitWidth(int points) const = 0;
    virtual int lineHeight(int points) const = 0;
    virtual Size picture(const std::string& name) const = 0;
    // The size of a text wrapped at `width` pixels, broken at spaces where it can be: as wide
    // as the width, as high as its lines.
    virtual Size wrapped(int points, const std::string& text, double width) const;
    // The lines such a text breaks into by that rule, for a front end that draws them itself.
    std::vector<std::string> wrappedLines(int points, const std::string& text, double width) const;
    // Where the glyphs of a one-line text lie within its laid-out box; the whole box when the
    // front end cannot tell.
    virtual CanvasBox ink(int points, const std::string& text) const;

    // Sets a text item's laid-out size and ink from its text and font.
    void fit(CanvasItem& text) const;
};

// The items of one canvas in painting order, with what changed since a painter last looked:
// which items, and the areas to paint again (where they stood before and where they stand
// now). An item that is set to what it already is changes nothing.
class DisplayList {
public:
    using Index = std::size_t;

    DisplayList(int width, int height, std::string background);

    int width() const { return canvasWidth; }
    int height() const { return canvasHeight; }
    const std::string& background() const { return backgroundColour; }

    Index add(CanvasItem item);
    const CanvasItem& operator[](Index i) const { return entries[i]; }
    const std::vector<CanvasItem>& items() const { return entries; }
    // Each item's reach(), kept as the items change.
    const CanvasBox& reach(Index i) const { return reaches[i]; }

    // Replaces an item; marks it and both its old and new places when it differs.
    void set(Index i, const CanvasItem& item);
    void setVisible(Index i, bool visible);
    void setColour(Index i, const std::string& colour);
    // Another picture in the same place (a lamp turning on or off).
    void setPicture(Index i, const std::string& image, double w, double h);

    struct Moved {
        Index item;
        CanvasBox from; // its reach before; reach(item) is where it is now
    };
    struct Changes {
        std::vector<Index> items; // in painting order, each once
        std::vector<CanvasBox> areas;
        std::vector<Moved> moved; // items whose reach changed, in the order they did
        bool empty() const { return areas.empty(); }
    };
    const Changes& changes() const { return pending; }
    // What changed, handed over once: the list is clean afterwards.
    Changes takeChanges();
    bool changed(Index i) const { return marked[i]; }

private:
    void mark(Index i, const CanvasItem& before);
    void markArea(const CanvasBox& area);

    int canvasWidth, canvasHeight;
    std::string backgroundColour;
    std::vector<CanvasItem> entries;
    std::vector<CanvasBox> reaches;
    std::vector<bool> marked;
    Changes pending;
};
