#include "view/Ruler.h"

#include "ImageWindowFixture.h"
#include "RulerFixture.h"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

struct TickCase {
    double unitScale;
    int unit;
    double step;
    int count;
    int minor;
    double major;
    double minorSpacing;
};

// A window at zoom 1 with a horizontal ruler over its top.
struct RulerRig {
    Test::ImageWindowFixture f{200, 100};
    Test::TestRulerHost host{f.window.get()};
    Test::TestGuideTool tool;
    Ruler ruler{Ruler::kHorizontal, &host, f.window.get()};

    RulerRig()
    {
        f.window->SetImageZoom(1.0, false);
        f.settle();
        host.tool = &tool;
        ruler.SetWindow(f.window.get());
        ruler.setGeometry(0, 0, 300, 13);
        ruler.show();
    }
    ~RulerRig()
    {
        if (f.window->IsTemporaryToolActive())
            f.window->SetTemporaryTool(nullptr);
    }
    void pressRuler(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&ruler, button, Qt::NoModifier, QPoint(40, 5));
    }
};

} // namespace

TEST(Ruler, TickSpacingTable)
{
    const TickCase cases[] = {
        {1, kUnitPixels, 50, 5, 2, 50, 5},     // labels every 50, medium 10, minor 5
        {2, kUnitPixels, 20, 2, 5, 40, 4},     // minor every 2 units, 4 view pixels
        {0.1, kUnitPixels, 500, 5, 2, 50, 5},  // 700 units folded to 70 times 10
        {72, kUnitInches, 1, 4, 4, 72, 4.5},   // quarter and sixteenth inches
        {10, kUnitPercent, 5, 5, 1, 50, 10},   // 1000 view pixels wide
        {1, kUnitPoints, 36, 3, 4, 36, 3},
        {1, kUnitPicas, 60, 2, 5, 60, 6},
        {40, kUnitCentimetres, 1, 2, 5, 40, 4},  // half centimetres and millimetres
        {50, kUnitMillimetres, 1, 2, 5, 50, 5},  // half and tenth millimetres
        {14, kUnitPixels, 5, 5, 1, 70, 14},     // 70 / 14 = 5 exactly: the row of 5
        {0.7, kUnitPixels, 50, 5, 2, 35, 3.5},  // 100 units is not yet folded
        {0.1, kUnitPoints, 360, 5, 2, 36, 3.6}, // 700 points stay below 10 x 360: row 360
    };
    for (const auto& c : cases) {
        const RulerTickSpacing s = RulerTicks(c.unitScale, c.unit, 1.0);
        EXPECT_DOUBLE_EQ(s.step, c.step) << c.unitScale << " unit " << c.unit;
        EXPECT_EQ(s.count, c.count) << c.unitScale << " unit " << c.unit;
        EXPECT_EQ(s.minor, c.minor) << c.unitScale << " unit " << c.unit;
        EXPECT_DOUBLE_EQ(s.major, c.major) << c.unitScale << " unit " << c.unit;
        EXPECT_DOUBLE_EQ(s.minorSpacing, c.minorSpacing) << c.unitScale << " unit " << c.unit;
    }
}

// The 70 pixels the rows are chosen by are style pixels: at style scale 2
// two view pixels per unit span 70 units, as one view pixel per unit at 1.
TEST(Ruler, TickSpacingCountsStylePixels)
{
    const RulerTickSpacing s = RulerTicks(2, kUnitPixels, 2.0);
    EXPECT_DOUBLE_EQ(s.step, 50);
    EXPECT_EQ(s.count, 5);
    EXPECT_DOUBLE_EQ(s.major, 100);
}

// Minor ticks only when they lie more than 3.5 view pixels apart.
TEST(Ruler, MinorTicksNeedMoreThanThreeAndAHalfPixels)
{
    const struct {
        double unitScale;
        bool minors;
    } cases[] = {{0.7, false}, {2, true}}; // minor spacing 3.5 and 4
    for (const auto& c : cases) {
        const RulerMarks m = RulerTickMarks(RulerTicks(c.unitScale, kUnitPixels, 1), c.unitScale, 0, 0, 0, 200);
        EXPECT_FALSE(m.mediums.empty()) << c.unitScale;
        EXPECT_EQ(!m.minors.empty(), c.minors) << c.unitScale;
    }
}

TEST(Ruler, UnitScaleFollowsThePhysicalLengths)
{
    // Inches per unit written out: a point is 1/72 inch, a pica 12 points.
    const double zoom = 2, dpi = 300, extent = 1234;
    const struct {
        int unit;
        double want;
    } cases[] = {
        {kUnitPixels, zoom},
        {kUnitInches, zoom * dpi},
        {kUnitMillimetres, zoom * dpi / 25.4},
        {kUnitCentimetres, zoom * dpi * 10 / 25.4},
        {kUnitPoints, zoom * dpi / 72},
        {kUnitPicas, zoom * dpi * 12 / 72},
        {kUnitPercent, extent / 100}, // a hundredth of the shown length, whatever the zoom
        {7, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RulerUnitScale(zoom, c.unit, dpi, extent), c.want, 1e-9 * c.want) << "unit " << c.unit;
    EXPECT_EQ(RulerUnitScale(zoom, kUnitPercent, dpi, 1e-7), 1.0);
}

TEST(Ruler, NoResolutionDrawsNoTicks)
{
    // Inches at 0 dpi: no unit width; nothing is divided by it or drawn.
    for (double unitScale : {0.0, 1e-9, -2.0}) {
        const RulerTickSpacing s = RulerTicks(unitScale, kUnitInches, 1.0);
        EXPECT_EQ(s.major, 0.0) << unitScale;
        EXPECT_TRUE(RulerTickMarks(s, unitScale, 0, 0, 0, 300).majors.empty()) << unitScale;
    }
    // A huge resolution: one unit spans far beyond the widget; positions stay in range.
    const RulerTickSpacing huge = RulerTicks(1e12, kUnitInches, 1.0);
    const RulerMarks m = RulerTickMarks(huge, 1e12, 0, 0, 0, 300);
    ASSERT_EQ(m.majors.size(), 2u);
    EXPECT_EQ(m.majors[0].second, "1");
    EXPECT_EQ(m.majors[1], std::make_pair(1, QString("0")));
}

TEST(Ruler, MarksCountFromTheOriginWithoutSign)
{
    const RulerTickSpacing s = RulerTicks(1, kUnitPixels, 1.0);
    const RulerMarks m = RulerTickMarks(s, 1, 0, 100, 0, 200); // origin 100 view pixels in
    ASSERT_GE(m.majors.size(), 4u);
    EXPECT_EQ(m.majors[0], std::make_pair(-49, QString("150")));
    EXPECT_EQ(m.majors[1], std::make_pair(1, QString("100")));
    EXPECT_EQ(m.majors[2], std::make_pair(51, QString("50")));
    EXPECT_EQ(m.majors[3], std::make_pair(101, QString("0")));
    EXPECT_EQ(m.majors.back().first, 151);
    for (const auto& major : m.majors)
        EXPECT_FALSE(major.second.contains('-')) << major.second.toStdString();
    ASSERT_FALSE(m.mediums.empty());
    ASSERT_FALSE(m.minors.empty());
    EXPECT_EQ(m.mediums[0], -39);
    EXPECT_EQ(m.minors[0], -44);
    // The range spans the length plus one pixel: with the origin 99 pixels
    // in, the majors fall on 0, 50, ... and the last one on pixel 200.
    const RulerMarks edge = RulerTickMarks(s, 1, 0, 99, 0, 200);
    ASSERT_FALSE(edge.majors.empty());
    EXPECT_EQ(edge.majors.front(), std::make_pair(0, QString("100")));
    EXPECT_EQ(edge.majors.back(), std::make_pair(200, QString("100")));
}

TEST(Ruler, PaintsTicksOnTheImageEdge)
{
    RulerRig rig;
    const QImage shot = rig.ruler.grab().toImage();
    const IRect image = rig.f.window->MasterViewport()->MapRectToView(IRect(0, 0, 200, 100));
    const RulerMarks m = RulerTickMarks(RulerTicks(1, kUnitPixels, 1), 1, image.left, 0, 0, 300);
    ASSERT_FALSE(m.mediums.empty());
    const int medium = m.mediums[3]; // the last of its major step, clear of the label
    // Bottom rows (away from the labels): a medium tick, background beside it.
    EXPECT_EQ(QColor(shot.pixel(medium, 10)), QColor(Qt::black)) << medium;
    EXPECT_EQ(QColor(shot.pixel(medium + 2, 11)), QColor(Qt::white)) << medium;
    EXPECT_EQ(QColor(shot.pixel(medium, 5)), QColor(Qt::white)) << medium;
    // The major tick crosses the whole ruler.
    const int major = m.majors[1].first;
    EXPECT_EQ(QColor(shot.pixel(major, 1)), QColor(Qt::black)) << major;
}

TEST(Ruler, MarkerFollowsThePointer)
{
    RulerRig rig;
    const QPoint local(123, 0);
    const QPoint global = rig.ruler.mapToGlobal(local);
    rig.ruler.SetPointer(IPoint{global.x(), global.y()});
    const QImage shot = rig.ruler.grab().toImage();
    const QColor marker = rig.host.style.marker;
    for (int y : {4, 6, 8})
        EXPECT_EQ(QColor(shot.pixel(local.x(), y)), marker) << y;
    EXPECT_NE(QColor(shot.pixel(local.x() + 1, 6)), marker);
    EXPECT_NE(QColor(shot.pixel(local.x() - 1, 6)), marker);
}

TEST(Ruler, ChoosingTheCurrentUnitDoesNothing)
{
    RulerRig rig;
    QSignalSpy changed(rig.f.window.get(), &ImageWindow::InternalAssistantChanged);
    rig.ruler.UnitActions()[kUnitPixels]->trigger();
    EXPECT_EQ(rig.host.unitChanges, 0);
    EXPECT_EQ(changed.count(), 0);
    rig.ruler.UnitActions()[kUnitMillimetres]->trigger();
    EXPECT_EQ(rig.host.style.unit, kUnitMillimetres);
    EXPECT_EQ(rig.host.unitChanges, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rig.ruler.UnitActions()[kUnitPercent]->text(), "percent");
}

TEST(Ruler, PressHandsTheGuideToolTheDrag)
{
    RulerRig rig;
    rig.pressRuler();
    EXPECT_TRUE(rig.ruler.IsDragging());
    EXPECT_EQ(rig.f.window->ActiveTemporaryTool(), &rig.tool);
    EXPECT_EQ(rig.host.vertical, 0);
    EXPECT_EQ(rig.tool.presses, 1);
    QTest::mouseRelease(&rig.ruler, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_FALSE(rig.ruler.IsDragging());
}

TEST(Ruler, PressDoesNothingWhenGuidesMayNotBeCreated)
{
    // Creation off, guides locked by the owner, a right press.
    for (int variant = 0; variant < 3; ++variant) {
        RulerRig rig;
        if (variant == 0)
            rig.host.creation = false;
        else if (variant == 1)
            rig.tool.editable = false;
        rig.pressRuler(variant == 2 ? Qt::RightButton : Qt::LeftButton);
        EXPECT_FALSE(rig.ruler.IsDragging()) << variant;
        EXPECT_EQ(rig.f.window->ActiveTemporaryTool(), nullptr) << variant;
        EXPECT_EQ(rig.host.vertical, -1) << variant;
        EXPECT_EQ(rig.tool.presses, 0) << variant;
    }
}

TEST(Ruler, VerticalRulerTicksOnItsRightSide)
{
    RulerRig rig;
    Ruler vertical(Ruler::kVertical, &rig.host, rig.f.window.get());
    vertical.SetWindow(rig.f.window.get());
    vertical.setGeometry(0, 20, 13, 200);
    vertical.show();
    const QImage shot = vertical.grab().toImage();
    const IRect image = rig.f.window->MasterViewport()->MapRectToView(IRect(0, 0, 200, 100));
    const RulerMarks m = RulerTickMarks(RulerTicks(1, kUnitPixels, 1), 1, image.top, 0, 0, 200);
    ASSERT_GE(m.mediums.size(), 4u);
    const int medium = m.mediums[3];
    EXPECT_EQ(QColor(shot.pixel(10, medium)), QColor(Qt::black)) << medium;
    EXPECT_EQ(QColor(shot.pixel(10, medium + 2)), QColor(Qt::white)) << medium;
    EXPECT_EQ(QColor(shot.pixel(12, medium + 2)), QColor(Qt::black)) << medium; // the edge facing the image
}

// In a split view the second pane's ticks reach the edge facing the image
// too, where no border line is drawn for them.
TEST(Ruler, TheSecondPanesTicksReachTheImageSide)
{
    RulerRig rig;
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        rig.f.window->SetSplitMode(2, direction);
        QApplication::processEvents();
        const bool horizontal = direction == 0;
        Ruler r(horizontal ? Ruler::kHorizontal : Ruler::kVertical, &rig.host, rig.f.window.get());
        r.SetWindow(rig.f.window.get());
        if (horizontal)
            r.setGeometry(0, 0, rig.f.gpu()->width(), 13);
        else
            r.setGeometry(0, 20, 13, rig.f.gpu()->height());
        r.show();
        const QImage shot = r.grab().toImage();
        GPU::FastViewport* first = rig.f.window->Viewport(rig.f.window->IsSplitSwapped() ? 0 : 1);
        ASSERT_NE(first, nullptr);
        const ISize firstSize = first->GetViewportSize();
        const int from = (horizontal ? firstSize.width : firstSize.height) + 3;
        const int to = horizontal ? shot.width() : shot.height();
        int inner = 0, edge = 0;
        for (int along = from; along < to; ++along) {
            auto black = [&](int across) {
                return QColor(horizontal ? shot.pixel(along, across) : shot.pixel(across, along)) ==
                       QColor(Qt::black);
            };
            inner += black(11);
            edge += black(12);
        }
        EXPECT_GT(inner, 0);
        EXPECT_EQ(edge, inner);
    }
}

// A pane's scale spans its length plus one pixel. On a ruler longer than
// the pane the next pixel shows only the background (the border line along
// the image side aside), wherever the origin puts the 5-pixel ticks.
TEST(Ruler, NothingOfTheScaleIsPaintedPastThePane)
{
    RulerRig rig;
    Ruler vertical(Ruler::kVertical, &rig.host, rig.f.window.get());
    vertical.SetWindow(rig.f.window.get());
    const ISize pane = rig.f.window->MasterViewport()->GetViewportSize();
    rig.ruler.setGeometry(0, 0, pane.width + 8, 13);
    vertical.setGeometry(0, 20, 13, pane.height + 8);
    vertical.show();
    for (Ruler* r : {&rig.ruler, &vertical}) {
        const bool horizontal = r == &rig.ruler;
        const int length = horizontal ? pane.width : pane.height;
        int ticksOnLast = 0;
        for (int origin = 0; origin < 5; ++origin) {
            rig.host.origin = {origin, origin};
            r->SetDirty();
            const QImage shot = r->grab().toImage();
            auto at = [&](int along, int across) {
                return QColor(horizontal ? shot.pixel(along, across) : shot.pixel(across, along));
            };
            for (int across = 0; across < 12; ++across)
                EXPECT_EQ(at(length + 1, across), QColor(Qt::white)) << horizontal << " origin " << origin;
            ticksOnLast += at(length, 11) == QColor(Qt::black);
        }
        EXPECT_GE(ticksOnLast, 1) << horizontal; // the ticks do reach the range's last pixel
    }
}
