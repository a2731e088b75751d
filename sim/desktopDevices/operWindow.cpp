#include "desktopDevices/operWindow.h"

#include "machine/namedColour.h"
#include "panel/canvasView.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QWidget>

namespace {

constexpr int tabStop = 8;

} // namespace

OperWindow::OperWindow(QWidget* window, const PanelImages& images, const PanelStyle& style,
                       const ActionTable& actions)
    : keys(actions)
{
    operViewScene.setBackgroundBrush(namedColour(QStringLiteral("midnightblue")));
    operView = new CanvasView(&operViewScene, viewWidth, height, window);
    operView->move(0, 0);
    operPanelScene.setBackgroundBrush(namedColour(QStringLiteral("grey83")));
    operPanel = new CanvasView(&operPanelScene, panelWidth, height, window);
    operPanel->move(panelLeft, 0); // over the last ten pixels of the view
    operPanel->raise();

    const QFont lineFont = courier(12 + style.fo);
    for (int i = 0; i < OperConsole::lineCount; ++i) {
        operlines[i] = std::make_unique<CanvasLabel>(&operViewScene, 5, 18 * i + 6, lineWidth, lineFont,
                                                     QStringLiteral("white"), QStringLiteral("midnightblue"),
                                                     CanvasLabel::Anchor::TopLeft);
        // A long line is cut at the label's right edge; the console keeps the whole text.
        operlines[i]->box()->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    }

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
    operlines[line]->setText(displayText(QString::fromStdString(text)));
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
