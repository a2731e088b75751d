#pragma once

#include "devices/keypad.h"
#include "devices/operConsole.h"
#include "canvas/keypadCanvas.h"
#include "canvas/operConsoleCanvas.h"
#include "machine/canvasPainter.h"
#include "machine/panelImages.h"
#include "machine/style.h"
#include "switches/keypadSwitches.h"

#include <QString>

class ActionTable;
class QWidget;

// What the OPER window holds: the console view with its nine lines and, over its right edge,
// the keypad panel with two rows of switches and the four-digit read-out.
class OperWindow : public ConsoleView, public KeypadView {
public:
    static constexpr int viewWidth = 530;
    static constexpr int panelLeft = 520;
    static constexpr int panelWidth = 153;
    static constexpr int height = 175;
    static constexpr int lineWidth = 63; // characters

    OperWindow(QWidget* window, const PanelImages& images, const PanelStyle& style, const ActionTable& actions);
    ~OperWindow() override;
    OperWindow(const OperWindow&) = delete;
    OperWindow& operator=(const OperWindow&) = delete;

    // ConsoleView
    void showLine(int line, const std::string& text) override;
    // KeypadView
    void showDigit(int position, const std::string& digit) override;
    SwitchPort::Position keyPosition(int row, int column) const override;
    void showWaiting(bool waiting) override;
    bool waitingShown() const;

    // A key typed while the window has the focus: a hex digit (0-9, A-F in either case) flicks
    // the keypad's key for it. True when the key was one of them.
    bool keyTyped(int code, bool repeated);

    // A console line as it is drawn: tabs stop every eight columns, and other control
    // characters show as a blank.
    static QString displayText(const QString& text);

    PanelMeasure measure;
    OperConsoleCanvas consoleCanvas; // the nine lines, painted by operView
    CanvasWidget* operView;  // owned by the window
    // The keypad's switches, pressed and released by the pointer's first button on the keypad
    // panel; their pictures, the read-out and the wait cue are keypadCanvas, painted by
    // operPanel.
    KeypadSwitches keys;
    KeypadCanvas keypadCanvas;
    CanvasWidget* operPanel; // owned by the window
};
