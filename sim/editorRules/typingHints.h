#pragma once

#include <string>
#include <string_view>

// What the typing rules need from the window: the hint label, the label map and the console.
// Texts are UTF-8.
class TypingView {
public:
    virtual ~TypingView() = default;

    // Show the hint's text beside the insertion cursor, above the source text.
    virtual void showHint(const std::string& text) = 0;
    // Put the hint back beneath the source text.
    virtual void hideHint() = 0;
    virtual bool labelMapHolds(const std::string& entry) const = 0;
    virtual void appendToLabelMap(const std::string& entry) = 0;
    virtual void consoleLine(const std::string& line) = 0;
};

// The keys that matter to the typing rules by name; every other key only by its character.
enum class TypedKey { Return, Tab, BackSpace, Other };

// Watches the keys typed into the source text: pops up a hint after a mnemonic and a space,
// and collects the names after "." (labels) and "#" (equates) into the label map, reporting
// a name typed twice. It follows the keys, not the text: moving the cursor or pasting does
// not change what it has collected.
class TypingHints {
public:
    explicit TypingHints(TypingView& view) : view(view) {}

    // A key pressed in the source text, before its character goes in. `character` is the
    // UTF-8 of the one character the key puts in, empty for a key that puts none in.
    void click(TypedKey key, std::string_view character);

    // Offers an entry ("." or "#" and a name) to the label map; refuses an empty name quietly
    // and a name in use with a console line. True when the entry was added.
    bool new_entry(const std::string& entry);

    void hinton() { hintson = true; }
    void hintoff() { hintson = false; }

private:
    TypingView& view;
    std::string command;
    bool get_label = false;
    bool get_equate = false;
    bool hintson = false;
};
