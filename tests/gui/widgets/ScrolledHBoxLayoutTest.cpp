#include "gui/StyleTestSupport.h"

#include "gui/widgets/ScrolledHBoxLayout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QRegion>

#include <gtest/gtest.h>

using Orvik::GUI::ScrolledHBoxLayout;

namespace {

// Four 60 px widgets in a row whose room between the buttons is 58 px short.
struct TightRow {
    InstalledStyle style{"ModernDarkShadow", 1.0};
    QWidget host;
    ScrolledHBoxLayout* row;
    QWidget* cells[4];

    TightRow()
    {
        row = new ScrolledHBoxLayout(&host);
        row->setSpacing(0);
        for (auto& cell : cells) {
            cell = new QWidget(&host);
            cell->setFixedSize(60, 20);
            row->addWidget(cell);
        }
        host.show();
        QCoreApplication::processEvents(); // the layout shows its widgets from the event loop
        const int buttons = row->backButton()->sizeHint().width() + row->forwardButton()->sizeHint().width();
        host.resize(240 - 58 + buttons, 20);
        QCoreApplication::processEvents();
    }
    QAbstractButton* back() const { return static_cast<QAbstractButton*>(row->backButton()); }
    QAbstractButton* forward() const { return static_cast<QAbstractButton*>(row->forwardButton()); }
};

} // namespace

TEST(ScrolledHBoxLayout, ClicksMoveByAtMostOneStepAndDisableAtTheEnd)
{
    TightRow r;
    EXPECT_EQ(r.row->hiddenAfter(), 58);
    EXPECT_FALSE(r.back()->isEnabled());
    const int start = r.cells[0]->x();
    const int backX = r.back()->x();

    const struct {
        bool forward;
        int moved; // total shift to the left after the click
        bool backEnabled;
        bool forwardEnabled;
    } clicks[] = {
        {true, 24, true, true},
        {true, 48, true, true},
        {true, 58, true, false}, // the last 10 px
        {false, 34, true, true},
        {false, 10, true, true},
        {false, 0, false, true}, // 10 px hidden before: one click shows them
    };
    for (const auto& c : clicks) {
        (c.forward ? r.forward() : r.back())->click();
        EXPECT_EQ(r.cells[0]->x(), start - c.moved) << c.moved;
        EXPECT_EQ(r.cells[3]->x(), start + 180 - c.moved) << c.moved;
        EXPECT_EQ(r.row->hiddenBefore(), c.moved);
        EXPECT_EQ(r.back()->isEnabled(), c.backEnabled) << c.moved;
        EXPECT_EQ(r.forward()->isEnabled(), c.forwardEnabled) << c.moved;
    }
    // The buttons themselves never move.
    EXPECT_EQ(r.back()->x(), backX);
}

TEST(ScrolledHBoxLayout, WidgetsAreClippedToTheVisiblePart)
{
    TightRow r;
    r.forward()->click();
    r.forward()->click();
    // Shifted 48 px: the first cell shows its right part, the second whole.
    const QRect visible = r.row->visibleRect();
    const int cut = visible.left() - r.cells[0]->x();
    ASSERT_GT(cut, 0);
    EXPECT_EQ(r.cells[0]->mask(), QRegion(cut, 0, 60 - cut, 20));
    EXPECT_TRUE(r.cells[1]->mask().isEmpty());

    // Wide enough: no buttons, nothing hidden, no masks.
    r.host.resize(400, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.row->hiddenBefore() + r.row->hiddenAfter(), 0);
    EXPECT_TRUE(r.cells[0]->mask().isEmpty());
    EXPECT_TRUE(r.back()->isHidden());
}

TEST(ScrolledHBoxLayout, RoomSmallerThanItsButtonsShowsNoWidgetAndIgnoresBadIndices)
{
    TightRow r;
    r.host.setMinimumSize(0, 0);
    r.row->setGeometry(QRect(0, 0, 10, 20));
    for (QWidget* cell : r.cells)
        EXPECT_EQ(cell->mask(), QRegion(-1, -1, 1, 1));
    EXPECT_EQ(r.row->takeAt(-1), nullptr);
    EXPECT_EQ(r.row->takeAt(r.row->count()), nullptr);
    EXPECT_EQ(r.row->itemAt(99), nullptr);
}

// Four 60-px widgets 5 px apart need 255 px: that much room shows them
// without buttons, a pixel less scrolls, the forward button ending at the
// row's last pixel.
TEST(ScrolledHBoxLayout, TheRowNeedsItsWidgetsAndTheGapsBetweenThem)
{
    InstalledStyle style{"ModernDarkShadow", 1.0};
    QWidget host;
    auto* row = new ScrolledHBoxLayout(&host);
    row->setSpacing(5);
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QWidget(&host);
        cell->setFixedSize(60, 20);
        row->addWidget(cell);
    }
    EXPECT_EQ(row->sizeHint().width(), 255);
    host.setMinimumSize(0, 0);
    row->setGeometry(QRect(0, 0, 255, 20));
    EXPECT_EQ(row->hiddenBefore() + row->hiddenAfter(), 0);
    EXPECT_TRUE(row->forwardButton()->isHidden());
    row->setGeometry(QRect(0, 0, 254, 20));
    EXPECT_FALSE(row->forwardButton()->isHidden());
    EXPECT_EQ(row->forwardButton()->geometry().right(), 253);
    EXPECT_EQ(row->backButton()->geometry().left(), 0);
}
