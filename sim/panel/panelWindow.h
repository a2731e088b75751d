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

protected:
    void closeEvent(QCloseEvent* event) override;
};
