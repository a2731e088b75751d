// A key label is drawn exactly as a text item with a document of its own draws it, wrapped and
// centred at its width, through a device coordinate cache on a real view as on the panel.

#include "machine/canvasText.h"
#include "machine/style.h"
#include "machine/wrappedText.h"
#include "shownCanvas.h"

#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>


namespace {

// A label as a document-backed text item lays it out: no margin, each line centred, wrapped at
// word boundaries or anywhere.
QGraphicsTextItem* documentLabel(const QString& text, const QFont& font, const QColor& colour, int width)
{
    auto* item = new QGraphicsTextItem;
    item->setFont(font);
    item->document()->setDocumentMargin(0);
    QTextOption option = item->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    item->document()->setDefaultTextOption(option);
    item->setDefaultTextColor(colour);
    item->setTextWidth(width);
    item->setPlainText(text);
    return item;
}

// One label on a canvas of its own, placed by its anchor and shown in a view as the key panel
// shows it.
struct Canvas : ShownCanvas {
    Canvas(QGraphicsItem* item, TextAnchor anchor, QPointF at) : ShownCanvas(QSize(90, 90), QColor(212, 212, 212))
    {
        item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        scene.addItem(item);
        anchorText(item, anchor, at);
    }
};

struct LabelCase {
    const char* name;
    const char* text;
    int points;
    int width;
};

class WrappedLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(WrappedLabel, MatchesADocumentTextItemInPlaceAndPixels)
{
    const LabelCase& c = GetParam();
    const QFont font = courier(c.points);
    const QString text = QString::fromUtf8(c.text);
    for (const TextAnchor anchor : {TextAnchor::TopCentre, TextAnchor::BottomCentre}) {
        // The key panel's anchors: 10 px right of a key's left edge, above or below it.
        for (const QPointF at : {QPointF(45, 48), QPointF(44.5, 40.25)}) {
            SCOPED_TRACE(::testing::Message() << "anchor " << static_cast<int>(anchor) << " at " << at.x() << ","
                                              << at.y());
            QGraphicsTextItem* reference = documentLabel(text, font, Qt::black, c.width);
            auto* label = new WrappedText(font, Qt::black, c.width);
            label->setText(QStringLiteral("something else first"));
            label->setText(text);
            EXPECT_EQ(label->text(), text);
            Canvas expected(reference, anchor, at);
            Canvas actual(label, anchor, at);
            EXPECT_EQ(label->boundingRect(), reference->boundingRect());
            EXPECT_EQ(label->pos(), reference->pos());
            EXPECT_EQ(actual.shown(), expected.shown());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, WrappedLabel,
    ::testing::Values(LabelCase{"Digit", "7", 6, 25}, LabelCase{"TwoDigits", "15", 6, 25},
                      LabelCase{"Word", "FFFF", 6, 30}, LabelCase{"TwoWordsWrap", "LOAD PRG", 6, 30},
                      LabelCase{"ClrMem", "CLR MEM", 6, 30}, LabelCase{"Empty", "", 6, 25},
                      LabelCase{"LongWordBreaksAnywhere", "ABCDEFGHIJKL", 6, 25},
                      LabelCase{"LineEnd", "UP\nDN", 6, 25}, LabelCase{"LargerFont", "LOAD PRG", 8, 30},
                      LabelCase{"Hex", "B", 8, 40}, LabelCase{"WideRow", "STEP", 6, 45}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

} // namespace
