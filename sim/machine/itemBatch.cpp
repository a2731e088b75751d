#include "machine/itemBatch.h"

#include "machine/devicePicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Whether two rects of whole pixels, neither empty, share a pixel. Asked of every member and
// redrawn rect of a batch at every redraw, and the library's own test costs a call each time.
bool meets(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool meetsAny(const QVarLengthArray<QRect, 16>& parts, const QRect& rect)
{
    return std::any_of(parts.begin(), parts.end(), [&rect](const QRect& part) { return meets(part, rect); });
}

} // namespace

ItemBatch::ItemBatch(QGraphicsItem* parent, std::vector<QGraphicsItem*> items) : QGraphicsItem(parent)
{
    for (QGraphicsItem* item : items) {
        // Qt would skip a member that has no contents of its own: the batch paints it instead.
        item->setFlag(QGraphicsItem::ItemHasNoContents);
        members.push_back(Member{item, areaOf(item), {}, {}, {}, {}, {}, false});
        bounds |= members.back().area;
    }
    if (!members.empty())
        stackBefore(members.front().item);
    // Then the members leave the canvas, in the batch's keeping. Left there, Qt went over every
    // one of them at each redraw of the bar, and marked each swapped lamp for redrawing, which
    // sent it over the whole bar once more to find it.
    for (const Member& member : members) {
        if (QGraphicsScene* canvas = member.item->scene())
            canvas->removeItem(member.item);
        else
            member.item->setParentItem(nullptr);
    }
}

ItemBatch::~ItemBatch()
{
    for (const Member& member : members)
        delete member.item;
}

// A cached member's picture reaches one device pixel beyond its bounding rect.
QRectF ItemBatch::areaOf(const QGraphicsItem* item)
{
    const QRectF area = item->mapRectToParent(item->boundingRect());
    return item->cacheMode() == QGraphicsItem::DeviceCoordinateCache ? area.adjusted(-1, -1, 1, 1) : area;
}

std::optional<std::size_t> ItemBatch::find(const QGraphicsItem* member)
{
    // Lamps change in the order they stand: the next one is looked for after the last.
    for (std::size_t step = 0; step < members.size(); ++step) {
        const std::size_t index = (lastChanged + step) % members.size();
        if (members[index].item == member) {
            lastChanged = index;
            return index;
        }
    }
    return std::nullopt;
}

void ItemBatch::memberChanged(const QGraphicsItem* changed)
{
    const std::optional<std::size_t> index = find(changed);
    if (!index)
        return;
    Member& member = members[*index];
    const QRectF before = member.area;
    member.area = areaOf(changed);
    if (measuredAt)
        member.deviceArea = member.area.translated(*measuredAt).toAlignedRect();
    member.pictured = false;
    if (member.area != before) {
        prepareGeometryChange();
        bounds |= member.area;
    }
    redraw(before | member.area);
}

void ItemBatch::memberRepainted(const QGraphicsItem* changed)
{
    if (const std::optional<std::size_t> index = find(changed)) {
        members[*index].pictured = false;
        redraw(members[*index].area);
    }
}

// Straight to the scene: an item keeps one dirty rect, the union of all its updates, and two
// lamps changed at either end of a bar would redraw the whole bar between them.
void ItemBatch::redraw(const QRectF& area)
{
    if (!gathering) {
        if (scene() && isVisible())
            scene()->update(mapRectToScene(area));
        return;
    }
    if (!gathered.empty()) {
        QRectF& last = gathered.back();
        const bool oneRow = last.top() == area.top() && last.bottom() == area.bottom();
        if (oneRow && area.left() >= last.right() && area.left() - last.right() <= joinedGap) {
            last.setRight(area.right());
            return;
        }
        if (oneRow && last.left() >= area.right() && last.left() - area.right() <= joinedGap) {
            last.setLeft(area.left());
            return;
        }
    }
    gathered.push_back(area);
}

ItemBatch::ChangeGroup::ChangeGroup(ItemBatch* batch_) : batch(batch_)
{
    if (batch)
        batch->gathering = true;
}

ItemBatch::ChangeGroup::~ChangeGroup()
{
    if (!batch)
        return;
    batch->gathering = false;
    for (const QRectF& area : batch->gathered)
        batch->redraw(area);
    batch->gathered.clear();
}

void ItemBatch::membersChanged()
{
    for (Member& member : members)
        member.pictured = false;
    update();
}

QRectF ItemBatch::boundingRect() const { return bounds; }

void ItemBatch::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QTransform batchWorld = painter->worldTransform();
    const QTransform toDevice = painter->deviceTransform();
    // Without Qt's extended style option (working it out cost more than the rest of the batch's
    // own work) the exposed rect is the batch's whole box; the redrawn rects come from the paint
    // engine instead, and only a scaled device falls back on the box.
    const QRectF exposed = option->exposedRect;
    // A redraw of a few small rects (the lamps that changed) paints only the members under
    // them; the region is in device pixels.
    const QPaintEngine* engine = painter->paintEngine();
    const QRegion redrawn = engine && toDevice.type() <= QTransform::TxTranslate
                                    && painter->device()->devicePixelRatio() == 1.0
                                ? engine->systemClip()
                                : QRegion();
    // Every member sets the pen, brush and font it paints with, as Qt's own items do, so one
    // save for the batch does; a member's picture is made with the view's render hints.
    const QPainter::RenderHints hints = painter->renderHints();
    const bool byRegion = !redrawn.isEmpty();
    // Of the rects redrawn on the whole canvas, those that reach this batch; under them, the
    // members to paint again are those that meet one -- painting any more would change no pixel.
    QVarLengthArray<QRect, 16> near;
    QPoint viewToWindow;
    if (byRegion) {
        const QPointF at(toDevice.dx(), toDevice.dy());
        viewToWindow = (at - QPointF(batchWorld.dx(), batchWorld.dy())).toPoint();
        if (measuredAt != at) {
            measuredAt = at;
            for (Member& member : members)
                member.deviceArea = member.area.translated(at).toAlignedRect();
        }
        const QRect reach = bounds.translated(at).toAlignedRect();
        for (const QRect& part : redrawn)
            if (!part.isEmpty() && meets(part, reach))
                near.append(part);
        if (near.isEmpty())
            return;
    }
    std::optional<RasterTarget> target = byRegion ? RasterTarget::of(painter) : std::nullopt;
    const std::optional<QPoint> batchOnDevice = target ? RasterTarget::wholePixelOrigin(painter) : std::nullopt;
    // Lamps set down directly leave the painter alone: it is saved before the first member
    // that paints through it.
    bool saved = false;
    const auto save = [painter, &saved] {
        if (!saved)
            painter->save();
        saved = true;
    };
    for (Member& member : members) {
        QGraphicsItem* item = member.item;
        if (byRegion ? member.deviceArea.isEmpty() || !meetsAny(near, member.deviceArea)
                     : !member.area.intersects(exposed))
            continue;
        if (!item->isVisible())
            continue;
        if (batchOnDevice && item->type() == QGraphicsPixmapItem::Type && setDown(*target, item, *batchOnDevice))
            continue;
        const QTransform world = QTransform::fromTranslate(item->pos().x(), item->pos().y()) * batchWorld;
        save();
        if (item->cacheMode() != QGraphicsItem::DeviceCoordinateCache) {
            painter->setWorldTransform(world);
            item->paint(painter, option, nullptr);
            continue;
        }
        if (!member.pictured || member.madeFor != world)
            makePicture(hints, painter->device()->devicePixelRatio(), option, member, world);
        // A bit number's box reaches under the lamp above it, but its digit does not: where
        // the picture is clear, setting it down would change no pixel. The picture lies in the
        // view's pixels, the redrawn rects in its window's.
        if (member.ink.isEmpty() || (byRegion && !meetsAny(near, member.ink.translated(viewToWindow))))
            continue;
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(member.deviceRect.topLeft(), member.picture);
    }
    if (saved)
        painter->restore();
}

// A lamp's picture is all opaque or clear pixels at whole-pixel places: it is set down straight
// onto the redrawn pixels, which the raster engine would do a scanline at a time.
bool ItemBatch::setDown(RasterTarget& target, const QGraphicsItem* member, QPoint batchOnDevice)
{
    const auto* item = static_cast<const QGraphicsPixmapItem*>(member);
    const QPointF at = item->pos() + item->offset();
    if (at != QPointF(at.toPoint()) || !item->transform().isIdentity() || !item->transformations().isEmpty())
        return false;
    const QPixmap& pixmap = item->pixmap();
    const qint64 key = pixmap.cacheKey();
    auto known = std::find_if(runsByKey.begin(), runsByKey.end(), [key](const auto& entry) { return entry.first == key; });
    if (known == runsByKey.end()) {
        if (runsByKey.size() >= keptPictures) // a bar's lamps use two; whatever else comes is rare
            runsByKey.clear();
        known = runsByKey.insert(runsByKey.end(), {key, OpaqueRuns::of(pixmap.toImage())});
    }
    if (!known->second)
        return false;
    target.setDown(*known->second, batchOnDevice + at.toPoint());
    return true;
}

// As Qt draws an item with a device coordinate cache: the item painted once into a transparent
// picture of its device bounds, widened by a pixel, to be set down untransformed.
void ItemBatch::makePicture(QPainter::RenderHints hints, qreal ratio, const QStyleOptionGraphicsItem* option,
                            Member& member, const QTransform& world)
{
    const DevicePicture made = DevicePicture::paint(*member.item, world, hints, ratio, *option);
    member.deviceRect = made.deviceRect;
    member.madeFor = world;
    member.pictured = true;
    member.picture = made.image.isNull() ? QPixmap() : QPixmap::fromImage(made.image);
    // On a scaled device the whole picture counts as ink.
    member.ink = made.image.isNull()         ? QRect()
                 : ratio != 1.0              ? made.deviceRect
                                             : inkOf(made.image).translated(made.deviceRect.topLeft());
}
