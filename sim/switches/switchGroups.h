#pragma once

#include "switches/key.h"

#include <optional>
#include <vector>

class keyBar;

// The key a pointer at (px, py) acts on and the half of it under the pointer.
struct KeyHit {
    key* reached;
    key::Zone zone;
};

// The rows of one panel do not overlap, so at most one key is under the pointer; a pixel on a
// key's rim, between two keys or on a one-way key's upper half reaches none.
std::optional<KeyHit> keyAt(const std::vector<keyBar*>& group, int px, int py);

// The pointer handlers of a switch panel, shared by the key panel and the OPER keypad: a
// press of the first button moves the key under the pointer, a release springs back a key
// that stands in a momentary position if the pointer is still over it.
void keysPressed(const std::vector<keyBar*>& group, int px, int py);
void keysReleased(const std::vector<keyBar*>& group, int px, int py);
