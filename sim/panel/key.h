#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"
#include "core/switchPort.h"
#include "panel/actionTable.h"

#include <QString>

class QGraphicsPixmapItem;
class QGraphicsScene;
class WrappedText;

// A three-position panel switch: middle, down and (for a two-way key) up. Each outer position
// carries a label and a named action; the pulse says which positions spring back and so
// whether the action fires on entering or on leaving.
class key {
public:
    enum State { middle = SwitchPort::middle, down = SwitchPort::down, up = SwitchPort::up };

    key(int x, int y, int color, int ways, int pulse, const QString& labelDown, const QString& labelUp, int lwidth,
        const QString& doUp, const QString& doDown, QGraphicsScene* canvas, const PanelImages& images,
        const PanelStyle& style, const ActionTable& actions);

    void check_switch(int px, int py);
    void switch_down();
    void switch_up();
    void switch_off();
    void set_labelDown(const QString& text);
    void set_labelUp(const QString& text);
    void set_color(int index);

    // Puts the key in the middle from code without firing any action: how run control and a
    // halt return the RUN/STEP and BRK/SLOW keys.
    void return_to_middle();

    // Whether the key stands in a position that springs back on release.
    bool isMomentary() const;

    int x;
    int y;
    int color;
    int ways;
    int pulse;
    QString labelDown;
    QString labelUp;
    int lwidth;
    QString doUp;
    QString doDown;
    QGraphicsScene* canvas;
    QFont font;
    QGraphicsPixmapItem* image;
    WrappedText* labelD;
    WrappedText* labelU;
    int state = middle;

private:
    const PanelImages& images;
    const ActionTable& actions;
};
