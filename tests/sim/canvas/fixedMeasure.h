#pragma once

#include "canvas/displayList.h"

#include <string>

// Fonts and pictures of fixed sizes: every character 8 x 13 pixels at any size, a lamp 8 x 8,
// a tape head 60 x 31, a reel 121 x 121 (odd sizes: centred pictures fall between pixels).
class FixedMeasure : public CanvasMeasure {
public:
    Size text(int, const std::string& text) const override { return {8.0 * double(text.size()), 13}; }
    int digitWidth(int) const override { return 8; }
    int lineHeight(int) const override { return 13; }
    Size picture(const std::string& name) const override
    {
        if (name.starts_with("lamp"))
            return {8, 8};
        if (name == "tapehead")
            return {60, 31};
        return {121, 121};
    }
};
