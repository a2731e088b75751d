#include "editor/typingHints.h"

#include "editor/hintTables.h"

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

    if (endsCollection(character))
        return;
    if (key == TypedKey::BackSpace) {
        command.chop(1);
        return;
    }
    command += character;
    if (character != QLatin1String(" "))
        return;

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
    if (entry.size() <= 1)
        return false;
    if (view.labelMapHolds(entry)) {
        view.consoleLine(QStringLiteral("Name: %1 already in use").arg(entry));
        return false;
    }
    view.appendToLabelMap(entry);
    return true;
}

std::optional<QPoint> hintPosition(const std::optional<QRect>& cursorBox, int lines, int fontSize)
{
    if (!cursorBox)
        return std::nullopt;
    const int x = cursorBox->x();
    const int y = cursorBox->y();
    if ((lines - 1) * fontSize < y)
        return QPoint(x + 200, y - 20);
    return QPoint(x + 200, y);
}
