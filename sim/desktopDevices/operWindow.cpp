#include "desktopDevices/operWindow.h"

#include "machine/namedColour.h"
#include "panel/canvasView.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QWidget>

namespace {

constexpr int tabStop = 8;

} // namespace

static_assert(OperConsoleCanvas::lineCount == OperConsole::lineCount);
static_assert(OperConsoleCanvas::width == OperWindow::viewWidth && OperConsoleCanvas::height == OperWindow::height);

OperWindow::OperWindow(QWidget* window, const PanelImages& images, const PanelStyle& style,
                       const ActionTable& actions)
    : measure(images), consoleCanvas(measure, style.fo), keys(actions)
{
    operView = new CanvasWidget(consoleCanvas.list, measure, window);
    operView->move(0, 0);
    operPanelScene.setBackgroundBrush(namedColour(QStringLiteral("grey83")));
    operPanel = new CanvasView(&operPanelScene, panelWidth, height, window);
    operPanel->move(panelLeft, 0); // over the last ten pixels of the view
    operPanel->raise();

    keyPictures.reserve(keys.operkeygroups.size());
    for (keyBar* row : keys.operkeygroups)
        keyPictures.emplace_back(*row, &operPanelScene, images, style);

    const QFont digitFont = courier(12 + style.fs);
    for (int i = 0; i < 4; ++i)
        keydata[i] = std::make_unique<CanvasLabel>(&operPanelScene, 102 - 23 * i, 135, 1, digitFont,
                                                   QStringLiteral("grey40"), QStringLiteral("grey83"),
                                                   CanvasLabel::Anchor::TopLeft);

    waitFrame = operPanelScene.addRect(2, 2, panelWidth - 5, height - 5,
                                       QPen(namedColour(QStringLiteral("darkorange1")), 3));
    waitFrame->setVisible(false);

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
    // The views belong to the window, which may outlive the scenes they show.
    delete operPanel;
    delete operView;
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
    keydata[position]->setText(QString::fromStdString(digit));
}

void OperWindow::showWaiting(bool waiting)
{
    waitFrame->setVisible(waiting);
}

bool OperWindow::waitingShown() const
{
    return waitFrame->isVisible();
}

SwitchPort::Position OperWindow::keyPosition(int row, int column) const
{
    return keys.position(row, column);
}
