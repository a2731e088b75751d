#pragma once

#include <optional>

// Places in the source text, in pixels from its top left corner.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A box of whole pixels: `right` and `bottom` are its last column and row.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Box() = default;
    Box(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    Box(Point at, Size size) : x(at.x), y(at.y), width(size.width), height(size.height) {}

    int right() const { return x + width - 1; }
    int bottom() const { return y + height - 1; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Whether the two share a pixel.
    bool intersects(const Box& other) const;
    bool contains(const Box& other) const;
    friend bool operator==(const Box&, const Box&) = default;
};

// Where the hint of `hintSize` goes, given the insertion cursor's box in the source text:
// 200 px to its right, and 20 px higher once the cursor is below the area's last line but one
// (the font size stands in for the line height). It is then pushed back inside `area`, the
// visible part of the source text, and off the cursor's line when that push would cover the
// cursor: below it, or above it where below does not fit. Nothing when the cursor is out of
// sight.
std::optional<Point> hintPosition(const std::optional<Box>& cursorBox, int lines, int fontSize, Size hintSize,
                                  const Box& area);
