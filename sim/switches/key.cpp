/*
 * Moves a panel key between its positions, fires its named actions and tells the observer what
 * changed. A press is turned into one of the switch methods, which move the paddle through stand,
 * update state and let pulse decide whether the action fires. The return methods take the same
 * path without the action. Names are looked up in the shared table only when an action fires, so
 * they may be bound after the key is built, but the table must outlive the key.
 */
#include "switches/key.h"

#include <utility>

key::key(int x_, int y_, int color_, int ways_, int pulse_, std::string labelDown_, std::string labelUp_,
         int lwidth_, std::string doUp_, std::string doDown_, const ActionTable& actions_)
    : x(x_), y(y_), color(color_), ways(ways_), pulse(pulse_), labelDown(std::move(labelDown_)),
      labelUp(std::move(labelUp_)), lwidth(lwidth_), doUp(std::move(doUp_)), doDown(std::move(doDown_)),
      actions(actions_)
{
}

std::optional<key::Zone> key::zoneAt(int px, int py) const
{
    // The rim is left out on both sides: a key at x = 90 answers to px 91 to 109, and 90 and 110
    // miss.
    if (px < x + 1 || px > x + width - 1)
        return std::nullopt;
    if (py >= y + 1 && py <= y + 25)
        return ways == 2 ? std::optional(Zone::upper) : std::nullopt;
    if (py >= y + 26 && py <= y + height - 1)
        return Zone::lower;
    return std::nullopt;
}

void key::press(Zone zone)
{
    if (state != middle)
        switch_off();
    else if (zone == Zone::upper)
        switch_up();
    else
        switch_down();
}

void key::switch_down()
{
    stand(down);
    // Set before the call, so the action already finds the key down.
    state = down;
    // Pulse works as two flags: 1 makes down momentary, 2 makes up momentary, 3 both and 0
    // neither. Only a latching position fires on entry.
    if (pulse == 0 || pulse == 2)
        actions.call(doDown, labelDown);
}

void key::switch_up()
{
    stand(up);
    state = up;
    if (pulse == 0 || pulse == 1)
        actions.call(doUp, labelUp);
}

// A key already in the middle passes through without firing or notifying.
void key::switch_off()
{
    stand(middle);
    // The action of a momentary position runs while the state still names the position
    // being left; only afterwards does the key count as in the middle.
    if (state == down && (pulse == 1 || pulse == 3))
        actions.call(doDown, labelDown);
    else if (state == up && (pulse == 2 || pulse == 3))
        actions.call(doUp, labelUp);
    state = middle;
}

void key::return_to_middle() { return_to(middle); }

void key::return_to(int position)
{
    if (state != position)
        stand(position);
    state = position;
}

void key::stand(int position)
{
    // Repeats stop here, so rewriting a whole row with keyBar::set_keys redraws only the keys that
    // move.
    if (standing == position)
        return;
    standing = position;
    notify(KeyObserver::Change::position);
}

void key::set_labelDown(const std::string& text)
{
    labelDown = text;
    notify(KeyObserver::Change::labels);
}

void key::set_labelUp(const std::string& text)
{
    labelUp = text;
    notify(KeyObserver::Change::labels);
}

void key::set_color(int index)
{
    color = index;
    notify(KeyObserver::Change::colour);
}

bool key::isMomentary() const
{
    // With pulse 2, as on RUN/STEP, up is momentary but down is not, so letting go over RUN leaves
    // it down.
    return (pulse == 3 && state != middle) || (pulse == 1 && state == down) || (pulse == 2 && state == up);
}

void key::notify(KeyObserver::Change change) const
{
    if (observer)
        observer->keyChanged(*this, change);
}
