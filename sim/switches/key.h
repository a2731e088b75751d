#pragma once

#include "core/switchPort.h"
#include "switches/actionTable.h"

#include <optional>
#include <string>

class key;

// Told of every change a key's picture has to show, naming the key: a front end redraws that
// key alone.
class KeyObserver {
public:
    enum class Change { position, labels, colour };

    virtual void keyChanged(const key& changed, Change change) = 0;

protected:
    ~KeyObserver() = default;
};

// A three-position panel switch: middle, down and (for a two-way key) up. Each outer position
// carries a label and a named action; the pulse says which positions spring back and so
// whether the action fires on entering or on leaving. Positions are canvas pixels, the key's
// picture having its top-left corner at (x, y).
class key {
public:
    enum State { middle = SwitchPort::middle, down = SwitchPort::down, up = SwitchPort::up };
    // The half of a key a pointer acts on: the upper one moves a two-way key up.
    enum class Zone { upper, lower };

    static constexpr int width = 20;
    static constexpr int height = 50;

    key(int x, int y, int color, int ways, int pulse, std::string labelDown, std::string labelUp, int lwidth,
        std::string doUp, std::string doDown, const ActionTable& actions);
    key(const key&) = delete;
    key& operator=(const key&) = delete;

    // Which half of the key a pointer at (px, py) acts on, if any: the picture less its
    // one-pixel rim, split after its 25th row. A one-way key has no upper half to press.
    std::optional<Zone> zoneAt(int px, int py) const;

    // The pointer pressed on one of the key's halves: out of the middle towards that half, or
    // back to the middle from either outer position.
    void press(Zone zone);

    void switch_down();
    void switch_up();
    void switch_off();
    void set_labelDown(const std::string& text);
    void set_labelUp(const std::string& text);
    void set_color(int index);

    // Puts the key in the middle from code without firing any action: how run control and a
    // halt return the RUN/STEP and BRK/SLOW keys.
    void return_to_middle();
    // Puts the key back where it stood from code, again without firing: stepping back over a
    // break's stop returns the BRK/SLOW key to BRK.
    void return_to(int position);

    // Whether the key stands in a position that springs back on release.
    bool isMomentary() const;

    // Where the paddle stands: what a picture of the key shows. The same as `state` except
    // while a momentary position's action runs, when the paddle is already back in the middle
    // but the key still counts as in the position being left.
    int paddle() const { return standing; }

    // The one watcher told of this key's changes (its picture), or none.
    void watch(KeyObserver* watcher) { observer = watcher; }

    int x;
    int y;
    int color;
    int ways;
    int pulse;
    std::string labelDown;
    std::string labelUp;
    int lwidth; // the width its labels wrap at
    std::string doUp;
    std::string doDown;
    int state = middle;

private:
    void stand(int position);
    void notify(KeyObserver::Change change) const;

    const ActionTable& actions;
    KeyObserver* observer = nullptr;
    int standing = middle;
};
