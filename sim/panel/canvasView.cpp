#include "panel/canvasView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CanvasView::CanvasView(QGraphicsScene* scene, int width, int height, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    scene->setSceneRect(0, 0, width, height);
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setContentsMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setInteractive(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(width, height);
    setSceneRect(0, 0, width, height);

    // A run redraws a few small areas at every tick, and each used to be filled twice: by the
    // viewport with its palette's colour, then by the scene's background brush over it. The
    // brush alone does (see drawBackground), so the viewport paints nothing of its own.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Saving and restoring the painter around every item cost a few percent of each redraw.
    // Qt sets each item's transform and opacity itself; the items on the canvases -- Qt's own
    // pixmap, text, line and rect items and the keys' wrapped labels -- set the pen, brush and
    // font they paint with, and none leaves a clip, a composition mode or a render hint changed
    // behind it.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
}

// The viewport no longer fills its background: a scene without an opaque background brush
// gets the fill the viewport would have given it.
void CanvasView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!scene() || !scene()->backgroundBrush().isOpaque())
        painter->fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
    QGraphicsView::drawBackground(painter, rect);
}

int CanvasView::buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 9;
    default:
        return 0;
    }
}

bool CanvasView::overEmbeddedWidget(QMouseEvent* event) const
{
    const QGraphicsItem* top = itemAt(event->position().toPoint());
    return top && top->isWidget() && qgraphicsitem_cast<const QGraphicsProxyWidget*>(top) != nullptr;
}

void CanvasView::deliver(const PointerHandler& handler, QMouseEvent* event)
{
    // The pixel under the pointer, even where the platform reports fractions of one.
    const QPointF pos = event->position();
    const QPointF at = mapToScene(QPoint(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y()))));
    if (handler)
        handler(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())),
                buttonNumber(event->button()));
    event->accept();
}

// Notes where a press goes; one on the canvas itself reaches the press handler here. True when
// the press belongs to the embedded widget instead.
bool CanvasView::startPress(QMouseEvent* event)
{
    pressWentToEmbedded = overEmbeddedWidget(event);
    if (!pressWentToEmbedded)
        deliver(onPress, event);
    return pressWentToEmbedded;
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    if (startPress(event))
        QGraphicsView::mousePressEvent(event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release goes where its press went, wherever the pointer now is.
    const bool embedded = pressWentToEmbedded;
    pressWentToEmbedded = false;
    if (embedded) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    deliver(onRelease, event);
}

// The window system hands a quick second press over as a double click instead of a press:
// on a switch or a memory cell it is a press like any other.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (startPress(event))
        QGraphicsView::mouseDoubleClickEvent(event);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (overEmbeddedWidget(event))
        QGraphicsView::mouseMoveEvent(event);
}

// The canvas never scrolls.
void CanvasView::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
