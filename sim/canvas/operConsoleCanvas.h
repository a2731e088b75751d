#pragma once

#include "canvas/displayList.h"

#include <array>
#include <string>

// The OPER window's console view as plain data: nine lines of white text on midnightblue, each
// a label 63 characters wide that cuts a longer text at its right edge.
class OperConsoleCanvas {
public:
    static constexpr int width = 530;
    static constexpr int height = 175;
    static constexpr int lineCount = 9;
    static constexpr int lineWidth = 63; // characters

    // fo: the console font step; the lines are Courier at 12 + fo points.
    OperConsoleCanvas(const CanvasMeasure& measure, int fo);

    // A line's text as it is drawn (UTF-8, tabs already expanded).
    void showLine(int line, const std::string& text);
    const std::string& lineText(int line) const { return list[operlines[static_cast<std::size_t>(line)].label].text; }

    struct Line {
        DisplayList::Index box;
        DisplayList::Index label;
    };

    DisplayList list;
    std::array<Line, lineCount> operlines{};

private:
    const CanvasMeasure& measure;
    const int points;
};
