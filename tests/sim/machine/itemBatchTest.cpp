// A batch paints its members exactly as Qt paints the same items on their own, and keeps doing
// so after a member changes its picture or is hidden and shown again.

#include "machine/canvasText.h"
#include "machine/fixedLine.h"
#include "machine/itemBatch.h"
#include "machine/panelImages.h"
#include "machine/style.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One canvas: a frame holding a lamp, a tick, a bit number over the lamp's corner and a
// caption, either painted by Qt item by item or through a batch.
struct Canvas {
    explicit Canvas(bool batched)
    {
        scene.setSceneRect(0, 0, 120, 60);
        scene.setBackgroundBrush(Qt::black);
        frame = scene.addRect(QRectF(0, 0, 120, 60), Qt::NoPen, Qt::NoBrush);
        lampImage = scene.addPixmap(images.lampOff[0]);
        lampImage->setPos(20, 20);
        tick = addFixedLine(&scene, QLineF(18, 30, 18, 40), QPen(QColor(102, 102, 102)));
        number = addAnchoredText(&scene, QStringLiteral("7"), courier(8), QColor(179, 179, 179), TextAnchor::Centre,
                                 QPointF(24, 32));
        caption = addAnchoredText(&scene, QStringLiteral("REG-0"), courier(8), QColor(179, 179, 179),
                                  TextAnchor::Centre, QPointF(60, 10));
        const std::vector<QGraphicsItem*> members{lampImage, tick, number, caption};
        for (QGraphicsItem* item : members)
            item->setParentItem(frame);
        if (batched)
            batch = new ItemBatch(frame, members); // owned by the frame

        // The canvas lies away from its window's corner, as the key panel below the lamps does:
        // the redrawn rects reach the batch in the window's pixels.
        window = std::make_unique<QWidget>();
        window->setFixedSize(140, 130);
        view = new QGraphicsView(&scene, window.get()); // owned by the window
        view->move(7, 50);
        view->setFixedSize(120, 60);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        window->show();
    }

    void light(bool on)
    {
        lampImage->setPixmap(on ? images.lampOn[0] : images.lampOff[0]);
        if (batch)
            batch->memberChanged(lampImage);
    }

    void showNumber(bool shown)
    {
        number->setVisible(shown);
        if (batch)
            batch->membersChanged();
    }

    // What the window shows now: its backing store, which only the redrawn parts have touched.
    QImage shown() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    }

    PanelImages images = PanelImages::blank();
    QGraphicsScene scene;
    QGraphicsRectItem* frame;
    QGraphicsPixmapItem* lampImage;
    FixedLine* tick;
    QGraphicsSimpleTextItem* number;
    QGraphicsSimpleTextItem* caption;
    ItemBatch* batch = nullptr;
    std::unique_ptr<QWidget> window;
    QGraphicsView* view;
};

} // namespace

TEST(ItemBatch, PaintsItsMembersAsQtPaintsThemOneByOne)
{
    Canvas plain(false), batched(true);
    const QImage first = plain.shown();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(batched.shown(), first);
    EXPECT_TRUE(batched.number->flags() & QGraphicsItem::ItemHasNoContents); // Qt leaves it to the batch
}

TEST(ItemBatch, RedrawsAMemberThatChangedItsPicture)
{
    Canvas plain(false), batched(true);
    const QImage dark = plain.shown();
    batched.shown();
    plain.light(true);
    batched.light(true);
    const QImage lit = plain.shown();
    EXPECT_NE(lit, dark);
    EXPECT_EQ(batched.shown(), lit);
    plain.light(false);
    batched.light(false);
    EXPECT_EQ(batched.shown(), plain.shown());
}

TEST(ItemBatch, RedrawsAMemberHiddenAndShownAgain)
{
    Canvas plain(false), batched(true);
    batched.shown();
    plain.showNumber(false);
    batched.showNumber(false);
    const QImage without = plain.shown();
    EXPECT_EQ(batched.shown(), without);
    plain.showNumber(true);
    batched.showNumber(true);
    const QImage with = plain.shown();
    EXPECT_NE(with, without);
    EXPECT_EQ(batched.shown(), with);
}
