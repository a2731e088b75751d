#pragma once

#include <QGraphicsView>

#include <functional>

// A fixed-size view of a whole scene: no scroll bars, no frame, scene coordinates equal the
// view's pixels. Pointer presses and releases go to the handlers with the canvas position
// and the button number (1 left, 2 middle, 3 right), except a press over an embedded widget,
// which it gets itself together with its release.
//
// Its scene's background brush paints every redrawn area, and the items on it leave the painter
// as they found it (see the constructor).
class CanvasView : public QGraphicsView {
public:
    using PointerHandler = std::function<void(int px, int py, int button)>;

    CanvasView(QGraphicsScene* scene, int width, int height, QWidget* parent = nullptr);

    PointerHandler onPress;
    PointerHandler onRelease;

    static int buttonNumber(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    bool overEmbeddedWidget(QMouseEvent* event) const;
    bool pressWentToEmbedded = false; // its release goes there too
    void deliver(const PointerHandler& handler, QMouseEvent* event);
    bool startPress(QMouseEvent* event);
};
