#pragma once

#include "machine/panelImages.h"
#include "machine/style.h"
#include "core/switchPort.h"
#include "panel/canvasLabel.h"
#include "panel/keyBar.h"

#include <array>
#include <memory>
#include <vector>

class ActionTable;
class QGraphicsPixmapItem;
class QGraphicsScene;

// The lower half of the front panel: logo, grill, clock display and the eight key rows with
// every key set up for its function.
class KeyPanel : public SwitchPort {
public:
    static constexpr int width = 545;
    static constexpr int height = 290;

    KeyPanel(QGraphicsScene* canvas, const PanelImages& images, const PanelStyle& style, const ActionTable& actions);

    // The pointer on the key panel: button 1 only, canvas pixels.
    void MasterKey1Down(int px, int py);
    void MasterKey1Up(int px, int py);

    // SwitchPort: the rows and keys the machine reads and moves.
    int dataRow() const override;
    int addressRow() const override;
    int selectedRegister() const override;
    Position brkSlow() const override;
    Position runStep() const override;
    void returnBrkSlow() override;
    void returnRunStep() override;
    void pressRun() override;

    key& brkSlowKey() const { return *masterkeys->bank[0]; }
    key& zeroClrMemKey() const { return *masterkeys->bank[1]; }
    key& ptrLoadKey() const { return *masterkeys->bank[2]; }
    key& runStepKey() const { return *masterkeys->bank[3]; }

    QGraphicsPixmapItem* logo;
    QGraphicsPixmapItem* grill;
    // Label 0 is the rightmost: seconds, then minutes (1) and hours (2).
    std::array<std::unique_ptr<CanvasLabel>, 3> clockdata;

    std::unique_ptr<keyBar> datakeys;           // DATA/BREAK
    std::unique_ptr<keyBar> datacontrolkeys;    // CLR/FFFF
    std::unique_ptr<keyBar> addresskeys;        // ADDRESS
    std::unique_ptr<keyBar> addresscontrolkeys; // CLR/INC
    std::unique_ptr<keyBar> dechexkey;          // DEC/BIN
    std::unique_ptr<keyBar> controlkeys;        // SEL REG
    std::unique_ptr<keyBar> loadkey;            // REG/MEM, PC/IR
    std::unique_ptr<keyBar> masterkeys;         // BRK/SLOW, ZERO/CLR MEM, PTR/LOAD PRG, RUN/STEP

    // The rows in the order the pointer handlers try them.
    std::vector<keyBar*> keygroups;

private:
    void build_rows(const PanelImages& images, const PanelStyle& style, const ActionTable& actions);
    void set_up_keys();

    QGraphicsScene* canvas;
};
