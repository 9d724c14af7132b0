/*
 * Checks a box that folds its content away under a clickable header. Heights are compared as exact
 * sums of header, content and 8 further pixels, which is why a style with a known scale is
 * installed before any box is made. The box adopts a child widget as its content as soon as the
 * child is parented to it, so the tests seldom call setContent. Toggling is tried through
 * doExpand, the header and the expander button.
 */
#include "gui/StyleTestSupport.h"

#include "gui/widgets/RollupBox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using Orvik::GUI::RollupBox;

namespace {

// Widgets given to deleteLater die only when their DeferredDelete event is handled. The null
// receiver handles those events for all objects at once, without running the rest of the event
// loop.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends a release without a press before it, so the header's toggle is tested as a reaction to the
// release alone.
void releaseOnHeader(RollupBox& box, Qt::MouseButton button)
{
    QWidget* header = box.headerWidget();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(header->mapToGlobal(QPoint(5, 5))),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header, &release);
}


// A content of a known minimum height made without a parent, so the box sees
// its size when it takes it.
QLabel* contentOf(int minimumHeight, RollupBox& box)
{
    auto* label = new QLabel(QStringLiteral("content"));
    label->setMinimumHeight(minimumHeight);
    label->setParent(&box);
    return label;
}

} // namespace

// A fresh fixture is built for each test, so the style is in place before the test body makes its
// box. The scale of 1.0 gives the 18 px header used in the sums. The test that changes the scale
// installs its own style and therefore does not use this fixture.
class RollupBoxTest : public ::testing::Test {
    InstalledStyle style{"ModernDarkShadow", 1.0};
};

TEST(RollupBox, CollapsedHeightIsTheScaledHeader)
{
    const struct {
        double scale;
        int height;
    } cases[] = {{1.0, 18}, {1.5, 27}};
    for (const auto& c : cases) {
        InstalledStyle style("ModernDarkShadow", c.scale);
        RollupBox box;
        EXPECT_FALSE(box.isExpanded());
        // Height, minimum and maximum agree, so a layout cannot stretch a collapsed box. At scale
        // 1.5 the header is 18 * 1.5 = 27.
        EXPECT_EQ(box.height(), c.height) << c.scale;
        EXPECT_EQ(box.minimumHeight(), c.height) << c.scale;
        EXPECT_EQ(box.maximumHeight(), c.height) << c.scale;
    }
}

TEST_F(RollupBoxTest, ExpandAnimatesOnceThenJumps)
{
    RollupBox box;
    QLabel* content = contentOf(40, box);
    ASSERT_EQ(box.contentWidget(), content);
    EXPECT_EQ(box.expandedHeight(), 18 + 40 + 8);

    QSignalSpy changes(&box, &RollupBox::expandChanged);
    QSignalSpy finished(box.animationHelper(), &QAbstractAnimation::finished);
    box.doExpand(true, true);
    EXPECT_EQ(box.animationHelper()->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(box.height(), 66);
    // Once the animation is over the box follows its content's size.
    content->setMinimumHeight(50);
    // The box is never shown, and Qt holds back resize events of hidden widgets until they are
    // shown, so the event is sent by hand.
    QResizeEvent grown(QSize(content->width(), 50), content->size());
    QApplication::sendEvent(content, &grown);
    EXPECT_EQ(box.height(), 18 + 50 + 8);

    box.doExpand(true, true);
    EXPECT_NE(box.animationHelper()->state(), QAbstractAnimation::Running);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0], (QList<QVariant>{true, true}));
    // The second argument tells what happened and not what was asked for: the repeated call also
    // passed true, but it started no animation and reports false.
    EXPECT_EQ(changes[1], (QList<QVariant>{true, false}));

    box.setAnimated(false);
    releaseOnHeader(box, Qt::LeftButton);
    EXPECT_FALSE(box.isExpanded());
    EXPECT_EQ(box.height(), 18);
}

TEST_F(RollupBoxTest, OnlyTheLeftButtonOnAnEnabledHeaderToggles)
{
    RollupBox box;
    box.setAnimated(false);
    QSignalSpy clicks(&box, &RollupBox::expandClicked);
    releaseOnHeader(box, Qt::RightButton);
    EXPECT_FALSE(box.isExpanded());
    box.headerWidget()->setEnabled(false);
    releaseOnHeader(box, Qt::LeftButton);
    EXPECT_FALSE(box.isExpanded());
    box.headerWidget()->setEnabled(true);
    releaseOnHeader(box, Qt::LeftButton);
    EXPECT_TRUE(box.isExpanded());
    // Three releases were sent and one signal came, so the ignored ones are silent. Its argument
    // is the new state.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_TRUE(clicks[0][0].toBool());

    // The expander mirrors the state and toggles it too.
    EXPECT_TRUE(box.expanderButton()->isChecked());
    box.expanderButton()->click();
    EXPECT_FALSE(box.isExpanded());
}

TEST_F(RollupBoxTest, NewChildReplacesAndDeletesTheContent)
{
    RollupBox box;
    box.setAnimated(false);
    box.doExpand(true, false);
    // The QPointer turns null when the label is destroyed, which makes the deletion visible
    // without touching freed memory.
    QPointer<QLabel> first = contentOf(30, box);
    EXPECT_EQ(box.height(), 18 + 30 + 8);

    // Panels make their contents with the box as parent; one without a
    // minimum height contributes its size hint.
    auto* second = new QLabel(QStringLiteral("second"), &box);
    EXPECT_EQ(box.contentWidget(), second);
    // The replaced label is only scheduled for deletion, so it has to be flushed before the
    // pointer is checked.
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(box.expandedHeight(), 18 + second->sizeHint().height() + 8);

    // Replacing by hand keeps the old widget when asked.
    auto keep = std::make_unique<QLabel>(QStringLiteral("kept"));
    box.setContent(keep.get(), false);
    flushDeferredDeletes();
    EXPECT_EQ(box.contentWidget(), keep.get());
    // Detached from the box so that the unique_ptr is its only owner when both go out of scope.
    keep->setParent(nullptr);
}
