/*
 * Gathers typed characters into a word and decides, when a space, Return or Tab ends it, whether
 * it is a mnemonic to explain or a name to record. Two flags, set by "." and "#", carry that
 * choice from one key to the next. Placing the hint is a separate calculation that shares no state
 * with the typing.
 */
#include "editor/typingHints.h"

#include "editor/hintTables.h"

#include <algorithm>

namespace {

bool endsCollection(const QString& character)
{
    static const QString ignored = QStringLiteral("#%.\t\n\r");
    return character.size() == 1 && ignored.contains(character.front());
}

} // namespace

void TypingHints::click(TypedKey key, const QString& character)
{
    if (key == TypedKey::Return || key == TypedKey::Tab) {
        view.hideHint();
        // No space has been collected here, so the word is used whole; the space path below has to
        // chop its last character first.
        if (get_label) {
            new_entry(QLatin1Char('.') + command);
            get_label = false;
        } else if (get_equate) {
            new_entry(QLatin1Char('#') + command);
            get_equate = false;
        }
        command.clear();
    }

    if (character == QLatin1String(".")) {
        command.clear();
        get_label = true;
    } else if (character == QLatin1String("#")) {
        command.clear();
        get_equate = true;
    }

    // Must follow the block above, which acts on "." and "#" before they are kept out of the word.
    if (endsCollection(character))
        return;
    if (key == TypedKey::BackSpace) {
        command.chop(1);
        return;
    }
    command += character;
    if (character != QLatin1String(" "))
        return;

    // The word still holds its closing space, as the table keys do. A space on its own matches
    // nothing and is cleared below, so indentation does not spoil the next mnemonic.
    if (!get_label && !get_equate) {
        const auto effect = commands().find(command);
        if (effect != commands().end() && hintson)
            view.showHint(regies().value(command) + QLatin1Char('\n') + *effect);
    } else if (get_label) {
        new_entry(QLatin1Char('.') + command.chopped(1));
        get_label = false;
    } else {
        new_entry(QLatin1Char('#') + command.chopped(1));
        get_equate = false;
    }
    command.clear();
}

bool TypingHints::new_entry(const QString& entry)
{
    // A size of one is the bare "." or "#".
    if (entry.size() <= 1)
        return false;
    if (view.labelMapHolds(entry)) {
        view.consoleLine(QStringLiteral("Name: %1 already in use").arg(entry));
        return false;
    }
    view.appendToLabelMap(entry);
    return true;
}

std::optional<QPoint> hintPosition(const std::optional<QRect>& cursorBox, int lines, int fontSize,
                                   QSize hintSize, const QRect& area)
{
    if (!cursorBox)
        return std::nullopt;
    const int x = cursorBox->x();
    const int y = cursorBox->y();
    const QPoint wanted = (lines - 1) * fontSize < y ? QPoint(x + 200, y - 20) : QPoint(x + 200, y);

    // Right and bottom first, so that a hint larger than the area keeps its top left in sight.
    const auto inside = [&](QPoint at) {
        // QRect::right() is the last pixel inside, hence the + 1. In an area 300 wide from 0, a
        // hint 120 wide stops at x = 180.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - hintSize.width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - hintSize.height())));
        return at;
    };
    QPoint at = inside(wanted);
    // Say that hint is 40 high and the cursor box is 1 by 16 at (200, 100): they overlap, so the
    // hint moves down to y = 116.
    if (!QRect(at, hintSize).intersects(*cursorBox))
        return at;
    // Pushed onto the cursor, the hint would hide what is being typed.
    const int below = cursorBox->bottom() + 1;
    if (below + hintSize.height() <= area.bottom() + 1)
        return inside(QPoint(at.x(), below));
    return inside(QPoint(at.x(), cursorBox->top() - hintSize.height()));
}
