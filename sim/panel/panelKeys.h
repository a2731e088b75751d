#pragma once

#include "switches/functionKeys.h"

#include <QString>

#include <string>
#include <vector>

class Simulator;

// The front panel from the keyboard: a few function keys that do what the pointer does on the
// RUN/STEP and BRK/SLOW keys, step back, step over and out of a call, bring a window to the
// front, and list themselves. They work while any of the four windows has the focus (in the
// editor they reach the window past the source area, which types only text), and never change
// what the pointer does.
class PanelKeys {
public:
    // A key of functionKeys' table, by its name, and the Qt key code (combined with its
    // modifiers) that types it here.
    struct Binding {
        int key;
        const char* name;
        void (PanelKeys::*action)();
    };

    static const std::vector<Binding>& bindings();
    static inline const std::string& nothingToUndo = functionKeys::nothingToStepBackTo;
    static inline const std::string& noCallToLeave = functionKeys::noCallToLeave;

    explicit PanelKeys(Simulator& simulator);

    // True when the key is one of the panel's. A repeat of a key held down acts only for the keys
    // that step, so holding F5 or F6 does not flip the key to and fro.
    bool press(int key, bool repeated = false);

    // The text of the F1 box: one line a key.
    static QString listing();

    void runOrStop();
    void slowOnOff();
    void step();
    void stepBack();
    void stepOver();
    void stepOut();
    void watchCell();
    void showEditor();
    void showMemoryMap();
    void showOper();
    void showKeys();

private:
    Simulator& sim;
};
