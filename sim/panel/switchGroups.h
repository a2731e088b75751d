#pragma once

#include <vector>

class keyBar;

// The pointer handlers of a switch panel, shared by the key panel and the OPER keypad: a
// press of the first button moves the key under the pointer, a release springs back a key
// that stands in a momentary position if the pointer is still over it.
void keysPressed(const std::vector<keyBar*>& group, int px, int py);
void keysReleased(const std::vector<keyBar*>& group, int px, int py);
