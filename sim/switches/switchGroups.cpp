/*
 * Finds the key under the pointer by asking each row's keys in turn, and presses or releases it.
 */
#include "switches/switchGroups.h"

#include "switches/keyBar.h"

std::optional<KeyHit> keyAt(const std::vector<keyBar*>& group, int px, int py)
{
    for (const keyBar* row : group)
        for (const auto& k : row->bank)
            if (const std::optional<key::Zone> zone = k->zoneAt(px, py))
                return KeyHit{k.get(), *zone};
    return std::nullopt;
}

void keysPressed(const std::vector<keyBar*>& group, int px, int py)
{
    if (const std::optional<KeyHit> hit = keyAt(group, px, py))
        hit->reached->press(hit->zone);
}

void keysReleased(const std::vector<keyBar*>& group, int px, int py)
{
    // Pressing a key that is out of the middle sends it back whichever half is hit, so press also
    // serves as the release. Latched keys stay put.
    if (const std::optional<KeyHit> hit = keyAt(group, px, py); hit && hit->reached->isMomentary())
        hit->reached->press(hit->zone);
}
