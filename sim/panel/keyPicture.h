#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"
#include "switches/keyBar.h"
#include "switches/key.h"

#include <memory>
#include <vector>

class QGraphicsPixmapItem;
class QGraphicsScene;
class WrappedText;

// What a key looks like on a canvas: its image, the label above and the label below. It is
// redrawn from the key's notices and reads everything it shows from the key.
class KeyPicture : public KeyObserver {
public:
    KeyPicture(key& shown, QGraphicsScene* canvas, const PanelImages& images, const PanelStyle& style);
    ~KeyPicture();
    KeyPicture(const KeyPicture&) = delete;
    KeyPicture& operator=(const KeyPicture&) = delete;

    void keyChanged(const key& changed, Change change) override;
    const key& shown() const { return watched; }

    QGraphicsPixmapItem* image;
    WrappedText* labelD;
    WrappedText* labelU;

private:
    const QPixmap& pixmapOf(const key& k) const;

    key& watched;
    const PanelImages& images;
};

// A row's keys and, when it has a caption, the caption centred on its line over the keys.
class KeyBarPicture {
public:
    KeyBarPicture(keyBar& row, QGraphicsScene* canvas, const PanelImages& images, const PanelStyle& style);

    // The picture of the key, or nothing when the key is not in this row.
    const KeyPicture* of(const key& k) const;

    std::vector<std::unique_ptr<KeyPicture>> keys;
};
