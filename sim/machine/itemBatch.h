#pragma once

#include "machine/rasterTarget.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QTransform>

#include <optional>
#include <utility>
#include <vector>

// Paints a run of neighbouring items as one item: the lamps, rules, ticks, caption and bit
// numbers of a lamp bar. Left to themselves, every one of them is visited, measured and
// painted on its own whenever a lamp of the bar changes, and that cost several times the
// lamps' own drawing. The members stay what they are -- their pictures, lines, texts, places
// and visibility are still read from them -- but they leave the canvas, and Qt no longer sees
// them at all: the batch paints the shown members under the redrawn area, in their stacking order, exactly as
// Qt would have (a cached text from a picture of it made once for the current transform, as
// its cache mode asks), and nothing else -- not even a cached text whose picture is clear
// under the redrawn rects, since setting it down there would change no pixel.
class ItemBatch : public QGraphicsItem {
public:
    // The members must share the batch's parent and keep their places; the batch stands at the
    // parent's origin with no transform of its own and takes their place in the stacking order.
    // The members leave the scene and their parent, keeping their places, and the batch owns
    // them from then on.
    ItemBatch(QGraphicsItem* parent, std::vector<QGraphicsItem*> members);
    ~ItemBatch() override;
    ItemBatch(const ItemBatch&) = delete;
    ItemBatch& operator=(const ItemBatch&) = delete;

    // Qt no longer sees a member's changes: call after one changes its picture, or after
    // members are shown or hidden.
    void memberChanged(const QGraphicsItem* member);
    void membersChanged();
    // The same for a member whose new picture covers exactly the place of the old, as a lamp's
    // does: its place need not be measured again.
    void memberRepainted(const QGraphicsItem* member);

    // While one is held, the members' changes are gathered, and the scene is told of them when
    // it ends: neighbours on one row, a narrow gap apart, as one area. Every area a redraw holds
    // costs it more than the few pixels of a gap, and telling the scene costs each time.
    class ChangeGroup {
    public:
        explicit ChangeGroup(ItemBatch* batch);
        ~ChangeGroup();
        ChangeGroup(const ChangeGroup&) = delete;
        ChangeGroup& operator=(const ChangeGroup&) = delete;

    private:
        ItemBatch* batch;
    };

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Member {
        QGraphicsItem* item; // owned by the batch
        QRectF area; // what the member can paint, in the batch's coordinates
        QRect deviceArea; // the same in device pixels, for the batch's last place on the device
        // A member with a device coordinate cache is drawn from this picture, made for `madeFor`.
        QPixmap picture;
        QRect deviceRect;
        QRect ink; // the part of the picture that is not fully transparent, in device pixels
        QTransform madeFor;
        bool pictured = false;
    };

    static QRectF areaOf(const QGraphicsItem* item);
    std::optional<std::size_t> find(const QGraphicsItem* member);
    bool setDown(RasterTarget& target, const QGraphicsItem* member, QPoint batchOnDevice);
    // The pictures of the pixmap members met so far, by the pixmaps' keys, as opaque runs when
    // they can be set down directly (a bar's lamps share two).
    std::vector<std::pair<qint64, std::optional<OpaqueRuns>>> runsByKey;
    static constexpr std::size_t keptPictures = 8;
    static void makePicture(QPainter::RenderHints hints, qreal ratio, const QStyleOptionGraphicsItem* option,
                            Member& member, const QTransform& world);

    std::vector<Member> members;
    QRectF bounds;
    // Where the batch's origin last stood on the device, when the members' device areas are
    // measured for it.
    std::optional<QPointF> measuredAt;
    void redraw(const QRectF& area);

    // The areas to redraw gathered by the change group held, if one is, and how far apart two
    // members on one row may stand to be redrawn as one area.
    std::vector<QRectF> gathered;
    bool gathering = false;
    static constexpr qreal joinedGap = 8;
    std::size_t lastChanged = 0; // where to start looking for the next member to change
};
