#pragma once

#include "panelbutton.h"
#include "reader_view.h"
#include "tape.h"
#include "tapename.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsView;

namespace tapeunit {

class PanelCanvas;

// The reader's narrow window: the tape bed with the paper tape running up through the reading
// head, and the panel with its caption and the pty, load, alloc and run buttons.
class ReaderWindow : public QWidget, public ReaderView {
public:
    // `run_command` runs a button's action; `close_requested` is called when the window is closed.
    ReaderWindow(std::function<void(const QString&)> run_command, std::function<void()> close_requested);
    ~ReaderWindow() override;

    // A press of the first pointer button on the panel at (x, y).
    void PanelKey1Down(double x, double y);

    void show_rows(const ReaderWindowSlots& window) override;
    void show_name(const std::string& text) override;
    void clear_name() override;
    void move_name(int pixels) override;
    void set_lamp(Lamp lamp, LampState state) override;
    LampState lamp(Lamp lamp) const override;
    void bring_up_to_date() override;
    void take_focus() override;
    void report(const std::string& message) override;

    QGraphicsView& Tapebed() const { return *tapebed_; }
    QGraphicsView& Papertape() const { return *papertape_; }
    QGraphicsView& Panel() const;
    // The tape and its name as drawn, brought up to the reader's latest change first.
    const tape& tapereader();
    const tapename& ident();
    const panelbutton& panelkey(Lamp lamp) const { return *panelkeys_[static_cast<int>(lamp)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void(const QString&)> run_command_;
    std::function<void()> close_requested_;
    QGraphicsView* tapebed_;
    QGraphicsView* papertape_;
    PanelCanvas* panel_;
    std::unique_ptr<tape> tapereader_;
    std::unique_ptr<tapename> ident_;
    std::vector<std::unique_ptr<panelbutton>> panelkeys_;  // pty, load, alloc, run
    bool panel_changed_ = false;  // a lamp changed since the window was last brought up to date

    // The reader may change the tape far more often than a screen can show it (a burst moves it
    // hundreds of rows in one go): changes are kept here and drawn at most once a display frame.
    void draw_changes();
    void paint_now();
    ReaderWindowSlots rows_{};
    bool rows_changed_ = false;
    int name_rise_ = 0;  // pixels the name has yet to move up
    QElapsedTimer since_paint_;
    QTimer* paint_later_;
};

}  // namespace tapeunit
