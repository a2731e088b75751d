#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// What the typing rules need from the window: the hint label, the label map and the console.
class TypingView {
public:
    virtual ~TypingView() = default;

    // Show the hint's text beside the insertion cursor, above the source text.
    virtual void showHint(const QString& text) = 0;
    // Put the hint back beneath the source text.
    virtual void hideHint() = 0;
    virtual bool labelMapHolds(const QString& entry) const = 0;
    virtual void appendToLabelMap(const QString& entry) = 0;
    virtual void consoleLine(const QString& line) = 0;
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

    // A key pressed in the source text, before its character goes in. `character` is empty
    // for a key that produces none.
    void click(TypedKey key, const QString& character);

    // Offers an entry ("." or "#" and a name) to the label map; refuses an empty name quietly
    // and a name in use with a console line. True when the entry was added.
    bool new_entry(const QString& entry);

    void hinton() { hintson = true; }
    void hintoff() { hintson = false; }
    bool hintsOn() const { return hintson; }

    const QString& collected() const { return command; }

private:
    TypingView& view;
    QString command;
    bool get_label = false;
    bool get_equate = false;
    bool hintson = false;
};

// Where the hint of `hintSize` goes, given the insertion cursor's box in the source text:
// 200 px to its right, and 20 px higher once the cursor is below the area's last line but one
// (the font size stands in for the line height). It is then pushed back inside `area`, the
// visible part of the source text, and off the cursor's line when that push would cover the
// cursor: below it, or above it where below does not fit. Nothing when the cursor is out of
// sight.
std::optional<QPoint> hintPosition(const std::optional<QRect>& cursorBox, int lines, int fontSize,
                                   QSize hintSize, const QRect& area);
