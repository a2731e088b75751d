#pragma once

#include <QString>

#include <vector>

class Simulator;

// The front panel from the keyboard: a few function keys that do what the pointer does on the
// RUN/STEP and BRK/SLOW keys, step back, and list themselves. They work while the main window
// or the memory map has the focus, and never change what the pointer does.
class PanelKeys {
public:
    struct Binding {
        int key; // a Qt key code
        const char* name;
        const char* does;
        void (PanelKeys::*action)();
    };

    static const std::vector<Binding>& bindings();
    static inline const QString nothingToUndo = QStringLiteral("Nothing to step back to");

    explicit PanelKeys(Simulator& simulator);

    // True when the key is one of the panel's and was acted on.
    bool press(int key);

    // The text of the F1 box: one line a key.
    static QString listing();

    void runOrStop();
    void slowOnOff();
    void step();
    void stepBack();
    void showKeys();

private:
    Simulator& sim;
};
