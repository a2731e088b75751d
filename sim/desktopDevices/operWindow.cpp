#include "desktopDevices/operWindow.h"

#include <QKeyCombination>
#include <QWidget>

namespace {

constexpr int tabStop = 8;

} // namespace

static_assert(OperConsoleCanvas::lineCount == OperConsole::lineCount);
static_assert(KeypadCanvas::width == OperWindow::panelWidth && KeypadCanvas::height == OperWindow::height);
static_assert(OperConsoleCanvas::width == OperWindow::viewWidth && OperConsoleCanvas::height == OperWindow::height);

OperWindow::OperWindow(QWidget* window, const PanelImages& images, const PanelStyle& style,
                       const ActionTable& actions)
    : measure(images), consoleCanvas(measure, style.fo), keys(actions), keypadCanvas(keys, measure, style.fs)
{
    operView = new CanvasWidget(consoleCanvas.list, measure, window);
    operView->move(0, 0);
    operPanel = new CanvasWidget(keypadCanvas.list, measure, window);
    operPanel->move(panelLeft, 0); // over the last ten pixels of the view
    operPanel->raise();
    keypadCanvas.whenKeysChange([this] { operPanel->refresh(); });

    operPanel->onPress = [this](int px, int py, int button) {
        if (button == 1)
            keys.press(px, py);
    };
    operPanel->onRelease = [this](int px, int py, int button) {
        if (button == 1)
            keys.release(px, py);
    };
}

OperWindow::~OperWindow()
{
    // The canvases belong to the window, which may outlive the lists they show.
    delete operPanel;
    delete operView;
}

bool OperWindow::keyTyped(int code, bool repeated)
{
    const QKeyCombination combination = QKeyCombination::fromCombined(code);
    // Shift makes the capital letter and the number pad sends its own digits; with any other
    // modifier held the key is a command, not a digit.
    if (combination.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const Qt::Key pressed = combination.key();
    int digit = -1;
    if (pressed >= Qt::Key_0 && pressed <= Qt::Key_9)
        digit = pressed - Qt::Key_0;
    else if (pressed >= Qt::Key_A && pressed <= Qt::Key_F)
        digit = 10 + (pressed - Qt::Key_A);
    if (digit < 0)
        return false;
    // One flick a press: a digit held down is not typed again, as a key held on the keypad
    // stays where it is.
    if (!repeated)
        keys.flick(digit);
    return true;
}

QString OperWindow::displayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            shown += QString(tabStop - shown.size() % tabStop, QLatin1Char(' '));
        else if (c.unicode() < 32 || c.unicode() == 127)
            shown += QLatin1Char(' ');
        else
            shown += c;
    }
    return shown;
}

void OperWindow::showLine(int line, const std::string& text)
{
    consoleCanvas.showLine(line, displayText(QString::fromStdString(text)).toStdString());
    operView->refresh();
}

void OperWindow::showDigit(int position, const std::string& digit)
{
    keypadCanvas.showDigit(position, digit);
    operPanel->refresh();
}

void OperWindow::showWaiting(bool waiting)
{
    keypadCanvas.showWaiting(waiting);
    operPanel->refresh();
}

bool OperWindow::waitingShown() const
{
    return keypadCanvas.waitingShown();
}

SwitchPort::Position OperWindow::keyPosition(int row, int column) const
{
    return keys.position(row, column);
}
