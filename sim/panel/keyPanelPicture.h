#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"
#include "panel/canvasLabel.h"
#include "panel/keyPicture.h"
#include "switches/keyPanel.h"

#include <array>
#include <memory>
#include <vector>

class QGraphicsPixmapItem;
class QGraphicsScene;

// The lower half of the front panel as drawn: logo, grill, clock display and the pictures of
// the key panel's rows.
class KeyPanelPicture {
public:
    KeyPanelPicture(QGraphicsScene* canvas, KeyPanel& panel, const PanelImages& images, const PanelStyle& style);

    // The picture of one of the panel's keys.
    const KeyPicture& of(const key& k) const;

    QGraphicsPixmapItem* logo;
    QGraphicsPixmapItem* grill;
    // Label 0 is the rightmost: seconds, then minutes (1) and hours (2).
    std::array<std::unique_ptr<CanvasLabel>, 3> clockdata;
    std::vector<KeyBarPicture> rows; // as the panel's keygroups
};
