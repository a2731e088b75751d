// A run paints again only what each tick changed: after every frame each window must show
// exactly what Qt gives when it paints the whole window afresh.

#include "simulatorRig.h"

#include "batch/batchSwitches.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A round lamp, clear at its corners, as the real pictures are.
QPixmap roundLamp(const QColor& colour)
{
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) < 14)
                picture.setPixel(x, y, (x + y < 6 ? colour.lighter() : colour).rgb());
    return QPixmap::fromImage(picture);
}

// What the window shows: its backing store, which only the redrawn parts have touched.
QImage shown(QWidget* window)
{
    return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The whole window painted afresh, under a clip of the painter's own.
QImage paintedWhole(QWidget* window)
{
    QImage whole(window->size(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter painter(&whole);
    painter.setClipRect(whole.rect());
    window->render(&painter);
    painter.end();
    return whole;
}

} // namespace

TEST(RunRedraw, LeavesEveryWindowAsAWholePaintByQtWould)
{
    PanelImages images = PanelImages::blank();
    images.lampOn[0] = roundLamp(Qt::red);
    images.lampOff[0] = roundLamp(Qt::darkRed);
    images.lampOff[1] = images.lampOff[0];
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Simulator sim({QStringLiteral("Linux"), QStringLiteral("x86")}, dir.path(), dialogs, images);
    sim.mainWindow->show();
    sim.memoryMapWindow->show();
    sim.memoryMap->move_tape(0, 0x0100); // the tape deck, a view of its own inside the memory map
    QCoreApplication::processEvents();

    Machine& machine = *sim.machine;
    BatchSwitches switches; // the RUN key held down, every row at 0
    switches.run = SwitchPort::down;
    machine.setSwitches(&switches);
    // add REG-2 = REG-2 + REG-3 ; st REG-2 -> 80 ; djnz REG-3 -> 0 ; jmp 0
    const Word program[] = {0x1223, 0xA280, 0x7300, 0x5000};
    for (int a = 0; a < 4; ++a)
        machine.storeWord(a, program[a]);
    machine.clr_registers();
    machine.setRegister(3, 300);
    machine.stub("RUN");
    sim.cancelTick(); // the test runs the ticks itself, each followed by its frame

    for (int tick = 1; tick <= 30; ++tick) {
        ASSERT_TRUE(machine.tick());
        sim.view->flush();
        QCoreApplication::processEvents();
        if (tick % 6 != 0)
            continue;
        for (QWidget* window : {static_cast<QWidget*>(sim.mainWindow.get()), static_cast<QWidget*>(sim.memoryMapWindow)}) {
            const QImage now = shown(window);
            ASSERT_FALSE(now.isNull());
            const QImage whole = paintedWhole(window);
            EXPECT_EQ(now, whole) << window->windowTitle().toStdString() << " after tick " << tick;
        }
    }
    EXPECT_GT(machine.runcount(), 29);
    EXPECT_TRUE(sim.memoryMap->tapedeck.isShown());
}
