#pragma once

#include "panel/key.h"

#include <memory>
#include <vector>

class QGraphicsScene;

// A row of keys read and set as a binary number: leftmost key most significant, a key down
// is a 1, a key in the middle a 0.
class keyBar {
public:
    static constexpr int KeyImageWidth = PanelImages::keyWidth;

    keyBar(int x, int y, int gap, int switches, int color, const QString& label, QGraphicsScene* canvas,
           const PanelImages& images, const PanelStyle& style, const ActionTable& actions);

    void set_keys(int value);
    int get_keys() const;

    int x;
    int y;
    int gap;
    int switches;
    int color;
    QString label;
    QGraphicsScene* canvas;
    int labelLength;
    int lineLength;
    std::vector<std::unique_ptr<key>> bank;
    QFont font;
};
