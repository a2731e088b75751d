/*
 * Offers the pointer position to every key of each row, leaving the hit test to check_switch; a
 * release skips keys whose isMomentary() is false.
 */
#include "panel/switchGroups.h"

#include "panel/keyBar.h"

void keysPressed(const std::vector<keyBar*>& group, int px, int py)
{
    for (keyBar* row : group)
        for (const auto& k : row->bank)
            k->check_switch(px, py);
}

void keysReleased(const std::vector<keyBar*>& group, int px, int py)
{
    for (keyBar* row : group)
        for (const auto& k : row->bank)
            if (k->isMomentary())
                k->check_switch(px, py);
}
