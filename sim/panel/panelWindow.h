#pragma once

#include <QWidget>

#include <functional>

// A top-level window of the simulator with a fixed size and place. What a request to close
// it does is decided by its owner: the main window ends the program, the others refuse.
class PanelWindow : public QWidget {
public:
    // A window with a parent is owned by it and stays in its window group.
    PanelWindow(const QString& title, const QString& geometry, QWidget* owner = nullptr);

    // Called when the user asks to close the window; return true to let it close.
    std::function<bool()> onCloseRequest;
    // A key pressed (its code with the modifiers held, as Qt combines them) while the window (or a canvas in it that has no use for the key) has the
    // focus, `repeated` when it is the repeat of a key held down; return true when the key was
    // taken.
    std::function<bool(int key, bool repeated)> onKey;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
