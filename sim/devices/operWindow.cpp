/*
 * Builds a console view with a keypad panel over its right edge and carries data both ways between
 * them and the devices. Pointer presses and releases on the panel go to two rows of keys, which
 * name the keypad action; lines, digits and the wait cue come in through the show methods. The
 * keys' state can also be read at any time, without a press being reported.
 */
#include "devices/operWindow.h"

#include "machine/namedColour.h"
#include "panel/canvasView.h"
#include "panel/switchGroups.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QWidget>

namespace {

constexpr int grey = 2; // key colour
constexpr int tabStop = 8;

// Up and down labels of the keypad switches by row and column.
const char* const upLabels[2][4] = {{"0", "1", "2", "3"}, {"8", "9", "A", "B"}};
// The labels must agree with the numbers Keypad::get_keypad works out: down is up plus 4, and the
// lower row adds 8, so column 2 of the lower row is A up and E down.
const char* const downLabels[2][4] = {{"4", "5", "6", "7"}, {"C", "D", "E", "F"}};

} // namespace

// Line numbers pass from OperConsole to the canvas unchanged, so both must count the same lines.
static_assert(OperConsoleCanvas::lineCount == OperConsole::lineCount);
static_assert(OperConsoleCanvas::width == OperWindow::viewWidth && OperConsoleCanvas::height == OperWindow::height);

OperWindow::OperWindow(QWidget* window, const PanelImages& images, const PanelStyle& style,
                       const ActionTable& actions)
    : measure(images), consoleCanvas(measure, style.fo)
{
    operView = new CanvasWidget(consoleCanvas.list, measure, window);
    operView->move(0, 0);
    operPanelScene.setBackgroundBrush(namedColour(QStringLiteral("grey83")));
    operPanel = new CanvasView(&operPanelScene, panelWidth, height, window);
    operPanel->move(panelLeft, 0); // over the last ten pixels of the view
    operPanel->raise();

    operKeys0 = std::make_unique<keyBar>(30, 20, 23, 4, grey, QStringLiteral("KEYPAD"), &operPanelScene, images,
                                         style, actions);
    operKeys1 = std::make_unique<keyBar>(30, 75, 23, 4, grey, QString(), &operPanelScene, images, style, actions);
    // The order matters: the index here is the row that keyPosition is asked for.
    operkeygroups = {operKeys0.get(), operKeys1.get()};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            key& k = *operkeygroups[row]->bank[column];
            k.ways = 2;
            k.pulse = 3; // acts when it springs back to the middle
            k.set_labelUp(QString::fromLatin1(upLabels[row][column]));
            k.set_labelDown(QString::fromLatin1(downLabels[row][column]));
            // Devices::bind ties this action name to Keypad::keypad, which accepts a text of
            // exactly one hex digit.
            k.doUp = QStringLiteral("keypad");
            k.doDown = QStringLiteral("keypad");
        }

    const QFont digitFont = courier(12 + style.fs);
    // Position 0 is the rightmost digit at x 102 and position 3 the leftmost at 33, in step with
    // the shift Keypad gives each digit.
    for (int i = 0; i < 4; ++i)
        keydata[i] = std::make_unique<CanvasLabel>(&operPanelScene, 102 - 23 * i, 135, 1, digitFont,
                                                   QStringLiteral("grey40"), QStringLiteral("grey83"),
                                                   CanvasLabel::Anchor::TopLeft);

    // The pen is 3 wide and centred on the rectangle's edge, so it reaches 1.5 outside; the inset
    // keeps the whole frame on the panel.
    waitFrame = operPanelScene.addRect(2, 2, panelWidth - 5, height - 5,
                                       QPen(namedColour(QStringLiteral("darkorange1")), 3));
    // Hidden until a keypad read begins.
    waitFrame->setVisible(false);

    operPanel->onPress = [this](int px, int py, int button) {
        if (button == 1)
            OperKey1Down(px, py);
    };
    operPanel->onRelease = [this](int px, int py, int button) {
        if (button == 1)
            OperKey1Up(px, py);
    };
}

OperWindow::~OperWindow()
{
    // The views belong to the window, which may outlive the scenes they show.
    delete operPanel;
    // Deleting a child takes it off its parent's list, so the window will not delete it again. The
    // window must still exist at this point, since it would have deleted both views with itself.
    delete operView;
}

void OperWindow::OperKey1Down(int px, int py)
{
    keysPressed(operkeygroups, px, py);
}

void OperWindow::OperKey1Up(int px, int py)
{
    keysReleased(operkeygroups, px, py);
}

QString OperWindow::displayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Blanks are counted from the text built so far, which earlier tabs have already widened.
        // After $FFFF, five characters, a tab adds three blanks and the number starts at column 8;
        // at column 8 it adds a full eight.
        if (c == QLatin1Char('\t'))
            shown += QString(tabStop - shown.size() % tabStop, QLatin1Char(' '));
        else if (c.unicode() < 32 || c.unicode() == 127)
            shown += QLatin1Char(' ');
        else
            shown += c;
    }
    return shown;
}

void OperWindow::showLine(int line, const QString& text)
{
    // Only the drawn copy loses its tabs and control characters.
    consoleCanvas.showLine(line, displayText(text).toStdString());
    operView->refresh();
}

void OperWindow::showDigit(int position, const QString& digit)
{
    keydata[position]->setText(digit);
}

void OperWindow::showWaiting(bool waiting)
{
    waitFrame->setVisible(waiting);
}

bool OperWindow::waitingShown() const
{
    // This is the frame's own flag, so it answers even while the window is hidden.
    return waitFrame->isVisible();
}

SwitchPort::Position OperWindow::keyPosition(int row, int column) const
{
    // The cast relies on the keys numbering their states as SwitchPort::Position does. Row must be
    // 0 or 1 and column 0 to 3, as neither is checked.
    return static_cast<SwitchPort::Position>(operkeygroups[row]->bank[column]->state);
}
