#pragma once

#include <QRectF>

#include <vector>

class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsScene;

// An invisible frame that holds a group of canvas items, all of them inside it. A redraw of
// another part of the canvas then passes over the whole group at once instead of visiting each
// item, which keeps a tick's redraw small when lamps change on rows far apart. Its children
// never reach past it, so it does not clip them: clipping to it cost every redraw of the group
// a clip of its own and changed no pixel.
QGraphicsRectItem* addClipFrame(QGraphicsScene* scene);

// Sizes the frame to cover its items, hidden ones included, and `extra`.
void fitClipFrame(QGraphicsRectItem* frame, const QRectF& extra = QRectF());

// A frame put around items already on the canvas, in their order: it stands at (0, 0), so their
// positions stay canvas pixels.
QGraphicsRectItem* addFrameAround(QGraphicsScene* scene, const std::vector<QGraphicsItem*>& items);
