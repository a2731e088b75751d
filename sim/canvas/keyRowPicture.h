#pragma once

#include "canvas/displayList.h"
#include "switches/keyBar.h"
#include "switches/key.h"

#include <functional>
#include <string>
#include <vector>

// A row of keys on a display list: each key's picture with the label above and the label
// below it, and, when the row has a caption, the caption centred on its line over the keys.
// The keys' notices bring the items up to date; a key's picture is "keyOff{c}", "keyDown{c}"
// or "keyUp{c}" of its colour c.
class KeyRowPicture final : public KeyObserver {
public:
    struct Key {
        const key* shown;
        DisplayList::Index image, labelDown, labelUp;
    };

    // fs: the panel's font step; labels are Courier at 6 + fs points, the caption at 8 + fs.
    KeyRowPicture(keyBar& row, DisplayList& list, const CanvasMeasure& measure, int fs);
    ~KeyRowPicture();
    KeyRowPicture(const KeyRowPicture&) = delete;
    KeyRowPicture& operator=(const KeyRowPicture&) = delete;

    void keyChanged(const key& changed, Change change) override;

    // The items of the key, or nothing when the key is not in this row.
    const Key* of(const key& k) const;
    static std::string imageOf(const key& k);

    // Called after a key's notice changed the list.
    std::function<void()> changed;

    std::vector<Key> keys;
    std::vector<DisplayList::Index> caption; // the line's left half, the text, its right half

private:
    CanvasItem keyImage(const key& k) const;
    CanvasItem labelBelow(const key& k) const;
    CanvasItem labelAbove(const key& k) const;

    keyBar& row;
    DisplayList& list;
    const CanvasMeasure& measure;
    const int labelPoints;
};
