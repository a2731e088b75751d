#include "panel/memoryMap.h"

#include "machine/machine.h"
#include "machine/hexWord.h"
#include "machine/ramLocation.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <algorithm>

namespace {

bool isEmpty(const ramLocation& cell)
{
    return cell.data == QLatin1String("0000");
}

} // namespace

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
    // The headers stay in front of the deck when it shows.
    for (auto* headers : {&columnHeaders, &rowHeaders})
        for (auto& header : *headers)
            header->setZValue(2);
}

void MemoryMap::attach(Machine& machine_)
{
    machine = &machine_;
    // The deck covers the lower rows of cells when it shows; the message line, made after
    // the deck at the same level, stays in front of it.
    for (auto& cell : machine->memory) {
        cell->text->setZValue(-1);
        cell->underline->setZValue(-1);
    }
}

void MemoryMap::MemoryKeyDown(int px, int py, int button)
{
    if (!machine)
        return;
    for (auto& cell : machine->memory)
        check_loc(*cell, px, py, button, true);
}

void MemoryMap::MemoryKey1Up(int px, int py, int button)
{
    if (!machine || button != 1)
        return;
    for (auto& cell : machine->memory)
        check_loc(*cell, px, py, 1, false);
}

void MemoryMap::check_loc(ramLocation& cell, int px, int py, int button, bool down)
{
    if (px < cell.x + 1 || px > cell.x + 29 || py < cell.y + 1 || py > cell.y + 12)
        return;
    if (button == 1) {
        if (down) {
            mark(cell);
        } else if (cell.breakset) {
            machine->message.restoreColour();
            machine->decode_ram(machine->memoryLocation);
        }
    } else if (down && !isEmpty(cell)) {
        offer_replacement(cell);
    }
}

void MemoryMap::mark(ramLocation& cell)
{
    if (cell.breakset) {
        cell.clear_break(); // limegreen again; the message line is left as it is
        return;
    }
    if (isEmpty(cell))
        return;
    cell.setTextColour(QStringLiteral("pink"));
    machine->message.setColour(QStringLiteral("pink"));
    machine->show_hint(cell.data);
    cell.breakset = true;
}

int MemoryMap::addressOf(const ramLocation& cell) const
{
    const auto& cells = machine->memory;
    const auto found = std::find_if(cells.begin(), cells.end(), [&cell](const auto& c) { return c.get() == &cell; });
    return static_cast<int>(found - cells.begin());
}

void MemoryMap::offer_replacement(ramLocation& cell)
{
    MessageLine& message = machine->message;
    cell.setTextColour(QStringLiteral("yellow"));
    const QString replacement = hex4(machine->dataSwitches());
    const QString current = machine->show_hint(cell.data);
    const QString change = machine->show_hint(replacement);
    message.setColour(QStringLiteral("yellow"));
    message.prompt(current);
    // The yellow cell and line show before the box opens.
    machine->host.processEvents();
    const QString question = QStringLiteral("Replace %1 with %2\n(Decodes to:-\n%3)").arg(cell.data, replacement, change);
    if (machine->host.askOkCancel(QStringLiteral("About to"), question))
        machine->rewrite_cell(addressOf(cell), replacement);
    cell.setTextColour(cell.breakset ? QStringLiteral("pink") : QStringLiteral("limegreen"));
    message.restoreColour();
    machine->decode_ram(machine->currentpc);
}
