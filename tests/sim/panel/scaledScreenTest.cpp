// The panels on a scaled screen (run with QT_SCALE_FACTOR set): each canvas is painted at the
// screen's pixel ratio, not enlarged, and after every frame of a run each window shows what a
// whole paint of it at that ratio gives.

#include "simulatorRig.h"

#include "batch/batchSwitches.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

qreal screenRatio()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

QImage shown(QWidget* window)
{
    return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintedWhole(QWidget* window, qreal ratio)
{
    QImage whole((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGB32);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::black);
    QPainter painter(&whole);
    window->render(&painter);
    painter.end();
    whole.setDevicePixelRatio(1);
    return whole;
}

TEST(ScaledScreen, CanvasesArePaintedAtTheScreensRatioAndRedrawnExactly)
{
    const qreal ratio = screenRatio();
    SimulatorRig rig;
    Simulator& sim = *rig.sim;
    sim.mainWindow->show();
    sim.memoryMapWindow->show();
    sim.memoryMap->move_tape(0, 0x0100);
    QCoreApplication::processEvents();
    ASSERT_EQ(sim.lampView->devicePixelRatioF(), ratio);
    sim.view->flush();
    for (const CanvasWidget* canvas : {sim.lampView, sim.memoryView}) {
        EXPECT_EQ(canvas->image().devicePixelRatio(), ratio);
        EXPECT_EQ(canvas->image().size(), (QSizeF(canvas->size()) * ratio).toSize());
    }

    Machine& machine = *sim.machine;
    BatchSwitches switches;
    switches.run = SwitchPort::down;
    machine.setSwitches(&switches);
    // add REG-2 = REG-2 + REG-3 ; st REG-2 -> 80 ; djnz REG-3 -> 0 ; jmp 0
    const Word program[] = {0x1223, 0xA280, 0x7300, 0x5000};
    for (int a = 0; a < 4; ++a)
        machine.storeWord(a, program[a]);
    machine.clr_registers();
    machine.setRegister(3, 300);
    machine.stub("RUN");
    sim.cancelTick();
    for (int tick = 1; tick <= 24; ++tick) {
        ASSERT_TRUE(machine.tick());
        sim.view->flush();
        QCoreApplication::processEvents();
        if (tick % 6 != 0)
            continue;
        for (QWidget* window : {static_cast<QWidget*>(sim.mainWindow.get()), static_cast<QWidget*>(sim.memoryMapWindow)}) {
            const QImage now = shown(window);
            ASSERT_EQ(now.size(), (QSizeF(window->size()) * ratio).toSize()) << "the screen's pixels";
            EXPECT_EQ(now, paintedWhole(window, ratio)) << window->windowTitle().toStdString() << " after tick " << tick;
        }
    }
}

} // namespace
