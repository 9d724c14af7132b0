/*
 * Checks a single colour swatch: which signals a change gives and in what order, what clearing
 * leaves behind, and how frame options and drops are treated. The signals go into one shared
 * string list, because separate spies could not show the order between different signals. In the
 * table test a preparing step runs before the list is attached, so the list holds the effects of
 * the tested step alone.
 */
#include "gui/widgets/ColorWidget.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::GUI::ColorWidget;

namespace {
// Every signal of a swatch, in order.
QStringList* recordSwatch(ColorWidget& w)
{
    // The list lives as long as the swatch, whose destruction deletes it, so callers must read it
    // while the swatch still exists.
    auto* log = new QStringList;
    QObject::connect(&w, &QObject::destroyed, [log] { delete log; });
    QObject::connect(&w, &ColorWidget::colorSelected, [log] { *log << QStringLiteral("selected"); });
    QObject::connect(&w, &ColorWidget::colorChanged, [log] { *log << QStringLiteral("changed"); });
    QObject::connect(&w, &ColorWidget::colorDropped, [log] { *log << QStringLiteral("dropped"); });
    QObject::connect(&w, &ColorWidget::changed, [log](int id) { *log << QStringLiteral("id%1").arg(id); });
    return log;
}

void answerDialog(ColorWidget& w, const ColorExchange& c)
{
    // The slot is looked up by text, so renaming it or its parameter type breaks this at run time,
    // not at compile time. The direct connection runs it before the call returns.
    QMetaObject::invokeMethod(&w, "onColorSelected", Qt::DirectConnection, Q_ARG(Orvik::DataStorage::ColorExchange, c));
}

// The toolkit routes drags past disabled widgets; the swatch's own
// handlers are what must not refuse them.
class DropTarget : public ColorWidget {
public:
    using ColorWidget::dragEnterEvent;
    using ColorWidget::dropEvent;
};

ColorExchange rgb(int r, int g, int b, int a = 255)
{
    return ColorExchange(QColor(r, g, b, a));
}
} // namespace

TEST(ColorWidget, SignalsFollowEachChangeInOrder)
{
    using Step = std::function<void(ColorWidget&)>;
    struct Case {
        const char* what;
        Step before;
        Step act;
        QStringList expected;
    };
    // A step that does nothing, since calling an empty std::function would throw.
    const Step none = [](ColorWidget&) {};
    const Step showRed = [](ColorWidget& w) { w.setColor(rgb(255, 0, 0)); };
    // In these cases "dropped" goes with a colour leaving the swatch, by clearColor or a right
    // click. A transparent answer stands for a cancelled dialog, and a difference in alpha alone
    // counts as no change.
    const Case cases[] = {
        {"opaque colour on an empty swatch", none, showRed, {"changed", "id3"}},
        {"same colour but alpha on a showing one", showRed, [](ColorWidget& w) { w.setColor(rgb(255, 0, 0, 10)); },
         {}},
        {"dialog answer", showRed, [](ColorWidget& w) { answerDialog(w, rgb(0, 0, 255)); },
         {"selected", "changed", "id3"}},
        {"cancelled dialog", showRed, [](ColorWidget& w) { answerDialog(w, ColorExchange(QColor(Qt::transparent))); },
         {}},
        {"cleared", showRed, [](ColorWidget& w) { w.clearColor(); }, {"dropped", "id3"}},
        {"cleared twice", [&](ColorWidget& w) { showRed(w), w.clearColor(); }, [](ColorWidget& w) { w.clearColor(); },
         {}},
        {"left press on a showing swatch", showRed, [](ColorWidget& w) { QTest::mousePress(&w, Qt::LeftButton); },
         {"selected"}},
        {"left press on an empty swatch", none, [](ColorWidget& w) { QTest::mousePress(&w, Qt::LeftButton); }, {}},
        {"right click", showRed, [](ColorWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }, {"dropped", "id3"}},
        {"right release outside", showRed,
         [](ColorWidget& w) { QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(50, 50)); }, {}},
    };
    for (const Case& c : cases) {
        ColorWidget w;
        // At 20 × 20 pixels the release at (50, 50) falls outside, while presses without a
        // position land in the centre.
        w.resize(20, 20);
        w.show();
        // Needed for the "id3" entries, as a swatch with a negative id does not send changed.
        w.id = 3;
        c.before(w);
        QStringList* log = recordSwatch(w);
        c.act(w);
        EXPECT_EQ(*log, c.expected) << c.what;
    }
}

TEST(ColorWidget, NegativeIdNeverSignalsChangedAndClearingKeepsTheValue)
{
    // The id stays at its default, which this test relies on being negative.
    ColorWidget w;
    QSignalSpy changed(&w, &ColorWidget::changed);
    w.setColor(rgb(1, 2, 3));
    w.clearColor();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(w.isEmpty());
    ColorExchange at;
    // Clearing marks the swatch empty but leaves the old colour readable here.
    EXPECT_TRUE(w.colorAt(0, 0, at));
    EXPECT_TRUE(at.isEqual(rgb(1, 2, 3), false));
}

TEST(ColorWidget, TransparentFrameColourDropsTheFrame)
{
    ColorWidget w;
    ColorWidget::Options options;
    options.frameColor = QColor(10, 10, 10, 0);
    options.frameWidth = 3;
    w.setOptions(options);
    // The options are adjusted on the way in: an alpha of 0 turns the requested width 3 into 0.
    EXPECT_EQ(w.options().frameWidth, 0);
}

TEST(ColorWidget, DisabledSwatchStillTakesADroppedColour)
{
    DropTarget w;
    w.setEnabled(false);
    auto* mime = new Orvik::DataStorage::DragAndDropColorExchange(rgb(0, 128, 0));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Starting from ignored, an accepted event can be the handler's doing alone.
    enter.ignore();
    w.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&drop);
    EXPECT_TRUE(w.color().isEqual(rgb(0, 128, 0), false));
    // The events hold a bare pointer to the data, so it has to outlive both handlers.
    delete mime;

    QMimeData text;
    text.setText(QStringLiteral("green"));
    QDragEnterEvent refused(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    w.dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
}
