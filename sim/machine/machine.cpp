/*
 * Builds the memory grid and the lamp bars on their scenes, then moves words between them.
 * Registers are read back from lamp states and memory from the cells' hex text. A move of the
 * program counter updates its lamps and the underline together, after which the instruction
 * register is filled from the new cell. Switch readings fall back to 0 or the middle position
 * until a port is set.
 */
#include "machine/machine.h"

#include "machine/clipFrame.h"
#include "machine/hexWord.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <algorithm>

namespace {

// Where the eighteen bars stand on the lamp panel: two columns, rows 35 pixels apart.
constexpr int lampColumnX[2] = {11, 278};
constexpr int lampTopY = 15;
constexpr int lampRowStep = 35;

// The memory map grid: cell n's text at (35 + 40 j, 39 + 22 r) for row r, column j.
constexpr int cellLeft = 35, cellTop = 39, cellStepX = 40, cellStepY = 22;

// The break lamp rows lie on top of the DATA/BREAK and SEL REG keys.
constexpr qreal breakLampLayer = 1.0;

bool isFourHexDigits(const QString& text)
{
    // The size test also rules out an empty text, for which all_of alone would be true.
    return text.size() == 4 && std::all_of(text.begin(), text.end(), isHexDigit);
}

} // namespace

// The message line gets the address of running before that flag is initialised, since message is
// declared first: its constructor must not read through the pointer.
Machine::Machine(QGraphicsScene* lampPanel, QGraphicsScene* keyPanel, QGraphicsScene* memoryMap,
                 const PanelImages& images, const PanelStyle& style, MachineHost& host_, const QString& workingDir_)
    : message(memoryMap, 25, 390, style, &running), host(host_), workingDir(workingDir_)
{
    for (int row = 0; row < 16; ++row) {
        QGraphicsRectItem* frame = addClipFrame(memoryMap); // one per grid row, see clipFrame.h
        for (int column = 0; column < 16; ++column) {
            auto& cell = memory[row * 16 + column];
            cell = std::make_unique<ramLocation>(cellLeft + cellStepX * column, cellTop + cellStepY * row,
                                                 QStringLiteral("0000"), memoryMap, images, style);
            cell->text->setParentItem(frame); // the frame stands at (0, 0): positions stay canvas pixels
            cell->underline->setParentItem(frame);
        }
        fitClipFrame(frame);
    }

    const int lampRed = 0, lampBlue = 2;
    for (int n = 0; n < 16; ++n) {
        const QString label = QStringLiteral("REG-") + QString::number(n, 16).toUpper();
        // Registers alternate between the columns: REG-5 stands in column 1, row 2, at x = 278 and
        // y = 15 + 35 * 2 = 85.
        r[n] = std::make_unique<lampBar>(lampColumnX[n % 2], lampTopY + lampRowStep * (n / 2), 16, 16, label, true,
                                         lampRed, lampPanel, images, style);
    }
    const int lastRow = lampTopY + lampRowStep * 8;
    pc = std::make_unique<lampBar>(lampColumnX[0], lastRow, 16, 16, QStringLiteral("PROGRAM COUNTER"), true, lampRed,
                                   lampPanel, images, style);
    ir = std::make_unique<lampBar>(lampColumnX[1], lastRow, 16, 16, QStringLiteral("INSTRUCTION"), true, lampRed,
                                   lampPanel, images, style);
    // These pointers are borrowed: replacing a bar later would leave its entry here dangling.
    for (auto& bar : r)
        lampBars.push_back(bar.get());
    lampBars.push_back(pc.get());
    lampBars.push_back(ir.get());

    databreaklamps = std::make_unique<lampBar>(89, 35, 23, 16, QString(), false, lampBlue, keyPanel, images, style);
    regbreaklamps = std::make_unique<lampBar>(185, 175, 23, 4, QString(), false, lampBlue, keyPanel, images, style);
    databreaklamps->setZValue(breakLampLayer);
    regbreaklamps->setZValue(breakLampLayer);

    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // never early: at most one tick per 16 ms (or 500 ms)
    // With the timer as context, the connection ends when the timer is destroyed along with the
    // machine.
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { run(); });
}

Machine::~Machine() { timer.stop(); }

void Machine::setSwitches(SwitchPort& s) { switches = &s; }

std::vector<std::pair<QString, Machine::KeyAction>> Machine::keyActions()
{
    using Member = void (Machine::*)(const QString&);
    const std::pair<const char*, Member> table[] = {
        {"stub", &Machine::stub},
        {"set_break", &Machine::set_break},
        {"clr_memory", &Machine::clr_memory},
        {"clr_registers", &Machine::clr_registers},
        {"load_program", &Machine::load_program},
    };
    std::vector<std::pair<QString, KeyAction>> actions;
    // Each action captures this, so none may be called once the machine is gone.
    for (const auto& [name, member] : table)
        actions.emplace_back(QString::fromLatin1(name), [this, member](const QString& label) { (this->*member)(label); });
    return actions;
}

// Address 26 gives "1A", or "1A [loop]" when it carries the label loop.
QString Machine::address_name(int address) const
{
    QString name = QString::number(address, 16).toUpper();
    if (const auto it = labels.find(address); it != labels.end())
        name += QStringLiteral(" [") + it->second + QLatin1Char(']');
    return name;
}

std::optional<int> Machine::cellWord(int address) const
{
    // The index is not checked: callers must pass an address from 0 to 255.
    const QString& text = memory[address]->data;
    if (!isFourHexDigits(text))
        return std::nullopt;
    return text.toInt(nullptr, 16);
}

// A damaged cell and a stored 0000 look alike here; use cellWord where the difference matters.
int Machine::cell_value(int address) const { return cellWord(address).value_or(0); }

void Machine::read_ram_location(int address, lampBar& destination) { destination.set_bits(cell_value(address)); }

int Machine::dataSwitches() const { return switches ? switches->dataRow() : 0; }

int Machine::addressSwitches() const { return switches ? switches->addressRow() : 0; }

int Machine::selectedRegister() const { return switches ? switches->selectedRegister() : 0; }

SwitchPort::Position Machine::brkSlowState() const { return switches ? switches->brkSlow() : SwitchPort::middle; }

SwitchPort::Position Machine::runStepState() const { return switches ? switches->runStep() : SwitchPort::middle; }

void Machine::stopRunStepKey()
{
    if (switches)
        switches->returnRunStep();
}

void Machine::stopBrkSlowKey()
{
    if (switches)
        switches->returnBrkSlow();
}

// Until the last line memoryLocation still names the old cell, which is how its underline is
// found. Clearing comes before setting, so a move to the same address leaves the cell underlined.
void Machine::place_pc(int address)
{
    currentpc = address;
    pc->set_bits(address);
    memory[memoryLocation]->clear_underline();
    memory[address]->set_underline();
    memoryLocation = address;
}

void Machine::movePc(int address)
{
    place_pc(address);
    read_ram_location(address, *ir);
    decode_ram(address); // its memory break mark is of no interest here
}

int Machine::registerValue(int n) const { return r[n]->get_bits(); }

// The mask makes the value wrap: 0x10000 becomes 0. Unmasked, set_bits would keep the leading
// sixteen binary digits and show 0x8000. The result is false when the value equals the register's
// break value.
bool Machine::setRegister(int n, int value) { return r[n]->set_bits(value & 0xFFFF); }

int Machine::memoryWord(int address) const { return cell_value(address); }

// The instruction register keeps its old word even when this cell is under the program counter,
// unlike in rewrite_cell.
void Machine::storeWord(int address, int value) { memory[address]->set_data(hex4(value)); }

void Machine::prompt(const QString& text) { message.prompt(text); }

void Machine::rewrite_cell(int address, const QString& word)
{
    // The cell is written first because the instruction register is filled from the cell, not from
    // word.
    memory[address]->set_data(word);
    if (address == memoryLocation)
        read_ram_location(address, *ir);
}
