#include "editorRules/hintPlace.h"

#include <algorithm>

bool Box::intersects(const Box& other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    return x <= other.right() && other.x <= right() && y <= other.bottom() && other.y <= bottom();
}

bool Box::contains(const Box& other) const
{
    return !isEmpty() && !other.isEmpty() && x <= other.x && other.right() <= right() && y <= other.y &&
           other.bottom() <= bottom();
}

std::optional<Point> hintPosition(const std::optional<Box>& cursorBox, int lines, int fontSize, Size hintSize,
                                  const Box& area)
{
    if (!cursorBox)
        return std::nullopt;
    const int x = cursorBox->x;
    const int y = cursorBox->y;
    const Point wanted = (lines - 1) * fontSize < y ? Point{x + 200, y - 20} : Point{x + 200, y};

    // Right and bottom first, so that a hint larger than the area keeps its top left in sight.
    const auto inside = [&](Point at) {
        at.x = std::max(area.x, std::min(at.x, area.right() + 1 - hintSize.width));
        at.y = std::max(area.y, std::min(at.y, area.bottom() + 1 - hintSize.height));
        return at;
    };
    const Point at = inside(wanted);
    if (!Box(at, hintSize).intersects(*cursorBox))
        return at;
    // Pushed onto the cursor, the hint would hide what is being typed.
    const int below = cursorBox->bottom() + 1;
    if (below + hintSize.height <= area.bottom() + 1)
        return inside(Point{at.x, below});
    return inside(Point{at.x, cursorBox->y - hintSize.height});
}
