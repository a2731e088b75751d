#include "editorRules/typingHints.h"

#include "editorRules/hintTables.h"
#include "editorRules/utf8Text.h"

namespace {

bool endsCollection(std::string_view character)
{
    return character.size() == 1 && std::string_view("#%.\t\n\r").find(character.front()) != std::string_view::npos;
}

} // namespace

void TypingHints::click(TypedKey key, std::string_view character)
{
    if (key == TypedKey::Return || key == TypedKey::Tab) {
        view.hideHint();
        if (get_label) {
            new_entry("." + command);
            get_label = false;
        } else if (get_equate) {
            new_entry("#" + command);
            get_equate = false;
        }
        command.clear();
    }

    if (character == ".") {
        command.clear();
        get_label = true;
    } else if (character == "#") {
        command.clear();
        get_equate = true;
    }

    if (endsCollection(character))
        return;
    if (key == TypedKey::BackSpace) {
        // A letter typed is taken back whole, however many bytes it takes.
        command.resize(withoutLastCharacter(command).size());
        return;
    }
    command += character;
    if (character != " ")
        return;

    const std::string name = command.substr(0, command.size() - 1);
    if (!get_label && !get_equate) {
        const auto effect = commands().find(command);
        if (effect != commands().end() && hintson)
            view.showHint(regies().at(command) + "\n" + effect->second);
    } else if (get_label) {
        new_entry("." + name);
        get_label = false;
    } else {
        new_entry("#" + name);
        get_equate = false;
    }
    command.clear();
}

bool TypingHints::new_entry(const std::string& entry)
{
    if (entry.size() <= 1)
        return false;
    if (view.labelMapHolds(entry)) {
        view.consoleLine("Name: " + entry + " already in use");
        return false;
    }
    view.appendToLabelMap(entry);
    return true;
}
