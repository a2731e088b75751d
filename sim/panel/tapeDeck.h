#pragma once

#include "machine/lampBar.h"
#include "machine/panelImages.h"
#include "machine/style.h"

#include <QGraphicsScene>

#include <array>
#include <memory>

class CanvasView;
class QGraphicsPixmapItem;
class QGraphicsProxyWidget;

// Two tape transports drawn on a canvas of their own, embedded in the memory map and hidden
// until a program first moves a tape.
class TapeDeck {
public:
    static constexpr int width = 640;
    static constexpr int height = 180;
    static constexpr int left = 30; // place on the memory map
    static constexpr int top = 230;

    TapeDeck(QGraphicsScene* memoryMap, const PanelImages& images, const PanelStyle& style);
    ~TapeDeck();

    // Shows the deck and sets a reel's frame (reels 0-3 by number pairs) or a head's lamps.
    void move_tape(int reel, int pos);

    void show();
    void hide();
    bool isShown() const;

    // Which of the fifteen frames reel i shows.
    int reelFrame(int i) const { return frames[i]; }

    // The frame that stands for a position: 15 minus its lowest set bit among bits 15 to 1.
    static int frameFor(int pos);

    QGraphicsProxyWidget* window() const { return tapedeckWindow; }

private:
    void setFrame(int reel, int frame);

    const PanelImages& images;
    QGraphicsScene deckScene;
    CanvasView* tapedeckView; // owned by the proxy
    QGraphicsProxyWidget* tapedeckWindow;
    std::array<QGraphicsPixmapItem*, 2> heads{};
    std::array<QGraphicsPixmapItem*, 4> reels{};
    std::array<int, 4> frames{};

public:
    std::unique_ptr<lampBar> lamps0;
    std::unique_ptr<lampBar> lamps1;
};
