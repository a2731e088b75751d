#include "panel/memoryMap.h"

#include "core/machine.h"
#include "machine/clipFrame.h"
#include "machine/machineView.h"
#include "panel/simulator.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <algorithm>

MemoryMap::MemoryMap(QGraphicsScene* canvas_, const PanelImages& images, const PanelStyle& style)
    : tapedeck(canvas_, images, style), canvas(canvas_)
{
    const QFont font = courier(10 + style.fs);
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (int i = 0; i < 16; ++i)
        columnHeaders.push_back(std::make_unique<CanvasLabel>(canvas, 34 + 40 * i, 15, 3, font,
                                                              QStringLiteral("Black"), QStringLiteral("darkgreen"),
                                                              CanvasLabel::Anchor::Centre, digits.mid(i, 1)));
    for (int i = 0; i < 16; ++i)
        rowHeaders.push_back(std::make_unique<CanvasLabel>(canvas, 5, 37 + 22 * i, 2, font, QStringLiteral("Black"),
                                                           QStringLiteral("darkgreen"), CanvasLabel::Anchor::Centre,
                                                           digits.mid(i, 1)));
    // The headers stay in front of the deck when it shows. Each row of them stands in a frame
    // of its own: a redraw of the cells then passes the headers over as two items, not 32.
    for (auto* headers : {&columnHeaders, &rowHeaders}) {
        std::vector<QGraphicsItem*> boxes;
        for (auto& header : *headers) {
            header->setZValue(2);
            boxes.push_back(header->box());
        }
        addFrameAround(canvas, boxes)->setZValue(2);
    }
}

void MemoryMap::attach(Machine& machine_, MachineView& view_, Simulator& simulator_)
{
    machine = &machine_;
    view = &view_;
    simulator = &simulator_;
    // The deck covers the lower rows of cells when it shows; the message line, made after
    // the deck at the same level, stays in front of it.
    for (auto& cell : view->memory) {
        cell->text->setZValue(-1);
        cell->underline->setZValue(-1);
    }
}

void MemoryMap::MemoryKeyDown(int px, int py, int button)
{
    if (!machine)
        return;
    for (int a = 0; a < Machine::memorySize; ++a)
        check_loc(a, px, py, button, true);
}

void MemoryMap::MemoryKey1Up(int px, int py, int button)
{
    if (!machine || button != 1)
        return;
    for (int a = 0; a < Machine::memorySize; ++a)
        check_loc(a, px, py, 1, false);
}

// A cell holding 0000, shown or not, counts as empty: it takes no mark and offers no
// replacement.
void MemoryMap::check_loc(int address, int px, int py, int button, bool down)
{
    const ramLocation& cell = *view->memory[static_cast<std::size_t>(address)];
    if (px < cell.x + 1 || px > cell.x + 29 || py < cell.y + 1 || py > cell.y + 12)
        return;
    if (button == 1) {
        if (down) {
            mark(address);
        } else if (machine->cell(address).breakset) {
            machine->restoreMessageColour();
            machine->decode_ram(machine->memoryLocation());
        }
    } else if (down && machine->cell(address).word != 0) {
        offer_replacement(address);
    }
}

void MemoryMap::mark(int address)
{
    const Machine::Cell& cell = machine->cell(address);
    if (cell.breakset) {
        machine->setBreakMark(address, false); // limegreen again; the message line is left as it is
        return;
    }
    if (cell.word == 0)
        return;
    machine->setMessageColour("pink");
    machine->show_hint(cell.word);
    machine->setBreakMark(address, true);
}

void MemoryMap::offer_replacement(int address)
{
    const Word word = machine->cell(address).word;
    const Word replacement = static_cast<Word>(machine->dataSwitches());
    view->offerCell(address);
    const std::string current = machine->show_hint(word);
    const std::string change = machine->show_hint(replacement);
    machine->setMessageColour("yellow");
    machine->prompt(current);
    // The yellow cell and line show before the box opens.
    view->flush();
    simulator->processEvents();
    const QString question = QStringLiteral("Replace %1 with %2\n(Decodes to:-\n%3)")
                                 .arg(QString::fromStdString(hex4(word)), QString::fromStdString(hex4(replacement)),
                                      QString::fromStdString(change));
    if (simulator->askOkCancel(QStringLiteral("About to"), question))
        machine->rewrite_cell(address, replacement);
    view->offerCell(std::nullopt);
    machine->restoreMessageColour();
    machine->decode_ram(machine->currentpc());
}
