#include "machine/machineView.h"

#include "machine/canvasPainter.h"
#include "machine/clipFrame.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <algorithm>

namespace {

// Where the eighteen bars stand on the lamp panel: two columns, rows 35 pixels apart.
constexpr int lampColumnX[2] = {11, 278};
constexpr int lampTopY = 15;
constexpr int lampRowStep = 35;

// The break lamp rows lie on top of the DATA/BREAK and SEL REG keys.
constexpr qreal breakLampLayer = 1.0;

} // namespace

MachineView::MachineView(Machine& machine_, QGraphicsScene* lampPanel, QGraphicsScene* keyPanel,
                         const CanvasMeasure& measure, const PanelImages& images, const PanelStyle& style,
                         TitleSetter setOperTitle_)
    : memoryMap(machine_, measure, style.fs), machine(machine_), setOperTitle(std::move(setOperTitle_))
{
    // A run swaps lamp pictures at every tick, and each swap would move the item in the
    // scene's search tree; these canvases hold a few hundred items that never move, and Qt
    // finds the ones to redraw or under the pointer among them quickly without the tree.
    for (QGraphicsScene* scene : {lampPanel, keyPanel})
        if (scene)
            scene->setItemIndexMethod(QGraphicsScene::NoIndex);

    const int lampRed = 0, lampBlue = 2;
    for (int n = 0; n < Machine::registerCount; ++n) {
        const QString label = QStringLiteral("REG-") + QString::number(n, 16).toUpper();
        r[static_cast<std::size_t>(n)] = std::make_unique<lampBar>(
            lampColumnX[n % 2], lampTopY + lampRowStep * (n / 2), 16, 16, label, true, lampRed, lampPanel, images, style);
    }
    const int lastRow = lampTopY + lampRowStep * 8;
    pc = std::make_unique<lampBar>(lampColumnX[0], lastRow, 16, 16, QStringLiteral("PROGRAM COUNTER"), true, lampRed,
                                   lampPanel, images, style);
    ir = std::make_unique<lampBar>(lampColumnX[1], lastRow, 16, 16, QStringLiteral("INSTRUCTION"), true, lampRed,
                                   lampPanel, images, style);
    for (auto& bar : r)
        lampBars.push_back(bar.get());
    lampBars.push_back(pc.get());
    lampBars.push_back(ir.get());
    // Each row of two bars stands in a frame as well: a redraw of a few lamps passes the other
    // rows over as one item each.
    for (std::size_t first = 0; first < lampBars.size(); first += 2) {
        std::vector<QGraphicsItem*> row;
        for (std::size_t k = first; k < std::min(first + 2, lampBars.size()); ++k)
            row.push_back(lampBars[k]->item());
        addFrameAround(lampPanel, row);
    }

    databreaklamps = std::make_unique<lampBar>(89, 35, 23, 16, QString(), false, lampBlue, keyPanel, images, style);
    regbreaklamps = std::make_unique<lampBar>(185, 175, 23, 4, QString(), false, lampBlue, keyPanel, images, style);
    databreaklamps->setZValue(breakLampLayer);
    regbreaklamps->setZValue(breakLampLayer);

    frame.setSingleShot(true);
    frame.setInterval(frameMs);
    QObject::connect(&frame, &QTimer::timeout, &frame, [this] { flush(); });
    machine.setObserver(this);
}

MachineView::~MachineView() { machine.setObserver(nullptr); }

void MachineView::changed()
{
    if (machine.running() && machine.speed() == Machine::fullSpeed) {
        if (!frame.isActive())
            frame.start();
        return;
    }
    flush();
}

void MachineView::registerChanged(int n)
{
    dirtyRegisters.set(static_cast<std::size_t>(n));
    changed();
}

void MachineView::cellChanged(int address)
{
    memoryMap.cellChanged(address);
    changed();
}

void MachineView::programCounterChanged()
{
    dirtyPc = true;
    memoryMap.programCounterChanged();
    changed();
}

void MachineView::instructionChanged()
{
    dirtyIr = true;
    changed();
}

void MachineView::breakRowsChanged()
{
    dirtyBreakRows = true;
    changed();
}

void MachineView::messageChanged()
{
    memoryMap.messageChanged();
    changed();
}

void MachineView::countersChanged()
{
    dirtyCounters = true;
    changed();
}

// A run that ends shows where it ended at once, whatever the frame.
void MachineView::runStateChanged()
{
    memoryMap.runStateChanged();
    changed();
}

void MachineView::offerCell(std::optional<int> address)
{
    memoryMap.offerCell(address);
    flush();
}

void MachineView::flush()
{
    frame.stop();
    if (dirtyRegisters.any()) {
        for (int n = 0; n < Machine::registerCount; ++n) {
            if (!dirtyRegisters.test(static_cast<std::size_t>(n)))
                continue;
            lampBar& bar = *r[static_cast<std::size_t>(n)];
            bar.set_bits(machine.reg(n));
            bar.show_break_lamp(machine.breakLampLit(n));
        }
        dirtyRegisters.reset();
    }
    if (dirtyPc) {
        dirtyPc = false;
        pc->set_bits(machine.pc());
    }
    if (dirtyIr) {
        dirtyIr = false;
        ir->set_bits(machine.ir());
    }
    if (dirtyBreakRows) {
        dirtyBreakRows = false;
        databreaklamps->set_bits(machine.databreaklamps());
        regbreaklamps->set_bits(machine.regbreaklamps());
    }
    if (dirtyCounters) {
        dirtyCounters = false;
        if (setOperTitle)
            setOperTitle(QString::fromStdString(machine.operTitle()));
    }
    memoryMap.refresh();
    if (mapPainter)
        mapPainter->refresh();
}
