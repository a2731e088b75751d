#pragma once

#include <QPainter>
#include <QSize>

// The magnetic tape transports of the memory map window: tape reels seen
// face-on, turning through a cycle of frames, and the head assembly between
// each pair of reels.
constexpr QSize reelSize{130, 130};
constexpr int reelFrameCount = 15;

// The reel has three spokes, so a third of a turn brings it back to the
// first frame's picture: frame after frame it turns by that third over the
// frame count, and the cycle joins up seamlessly.
void drawReel(QPainter &painter, int frame);

// The head image sits centred between two reels 150 pixels apart whose
// centres lie 70 pixels above its own centre; the four head lamps sit on its
// front, 5 to 13 pixels below its centre.
constexpr QSize headSize{150, 60};

void drawTapeHead(QPainter &painter);
