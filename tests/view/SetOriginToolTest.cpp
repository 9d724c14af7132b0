#include "view/CornerWidget.h"
#include "view/MouseInfoPanel.h"
#include "view/SetOriginTool.h"

#include "FakeToolHost.h"
#include "ImageWindowFixture.h"
#include "RulerFixture.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

// A window at zoom 1 with the corner widget at its top-left.
struct OriginRig {
    Test::ImageWindowFixture f{200, 100};
    Test::TestRulerHost host{f.window.get()};
    CornerWidget corner{&host, f.window.get()};

    OriginRig()
    {
        f.window->SetImageZoom(1.0, false);
        f.settle();
        corner.SetWindow(f.window.get());
        corner.setGeometry(0, 0, 12, 12);
        corner.show();
    }
    ~OriginRig()
    {
        if (f.window->IsTemporaryToolActive())
            f.window->SetTemporaryTool(nullptr);
    }
    // The pane pixel nearest to an image point.
    IPoint viewOf(double x, double y) const
    {
        const DPoint v = f.window->ImageToView(DPoint{x, y});
        return {int(std::lround(v.x)), int(std::lround(v.y))};
    }
    // A mouse event on the corner at a GPU-widget point, as a drag from it sends.
    void cornerMouse(QEvent::Type type, const IPoint& gpuPoint, Qt::MouseButtons held,
                     Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint global = f.gpu()->mapToGlobal(QPoint(gpuPoint.x, gpuPoint.y));
        f.pointer = global;
        QMouseEvent e(type, corner.mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
        QApplication::sendEvent(&corner, &e);
    }
    SetOriginTool& tool() { return corner.OriginTool(); }
};

void releaseAt(OriginRig& rig, const IPoint& at, std::uint32_t modifiers)
{
    SetOriginTool& tool = rig.tool();
    tool.AttachWindow(rig.f.window.get());
    bool handled = false;
    tool.mousePressEvent(at, Qt::LeftButton, modifiers, Qt::LeftButton, &handled, 0, nullptr);
    tool.mouseReleaseEvent(at, 0, modifiers, Qt::LeftButton, &handled, 0, nullptr);
    EXPECT_TRUE(handled);
}

} // namespace

// The cross lives in one pane at a time: it moves with the current pane and
// leaves the window when the window has no such pane.
TEST(SetOriginTool, TheCrossFollowsTheCurrentPane)
{
    Orvik::Test::TestRulerHost ruler(nullptr);
    Orvik::Test::FakeToolHost host;
    SetOriginTool tool(&ruler);
    auto* cross = const_cast<GPU::Decoration*>(&tool.Cross());
    tool.AttachWindow(&host);
    EXPECT_TRUE(host.IsConnected(0, cross));
    const struct {
        int pane;
        bool in0, in1;
    } steps[] = {{1, false, true}, {0, true, false}, {7, false, false}, {1, false, true}};
    for (const auto& s : steps) {
        host.pane = s.pane;
        tool.FollowCurrentPane();
        EXPECT_EQ(host.IsConnected(0, cross), s.in0) << s.pane;
        EXPECT_EQ(host.IsConnected(1, cross), s.in1) << s.pane;
    }
    tool.DetachWindow();
    EXPECT_FALSE(host.IsConnected(1, cross));
    EXPECT_FALSE(cross->IsConnected());
}

TEST(SetOriginTool, ControlReleaseTruncatesToTens)
{
    OriginRig rig;
    releaseAt(rig, rig.viewOf(47.9, 12.2), Qt::ControlModifier);
    EXPECT_EQ(rig.host.origin, (IPoint{40, 10}));
}

TEST(SetOriginTool, ReleaseRoundsToTheNearestPixel)
{
    OriginRig rig;
    releaseAt(rig, rig.viewOf(30.2, 20.7), Qt::AltModifier); // Alt: no snapping
    EXPECT_EQ(rig.host.origin, (IPoint{30, 21}));
    // At zoom 4 a pane pixel lies inside an image pixel: the nearest edge wins.
    rig.f.window->SetImagePivotZoom(DPoint{30, 20}, 4.0, false);
    rig.f.settle();
    releaseAt(rig, rig.viewOf(30.7, 20.2), Qt::AltModifier);
    EXPECT_EQ(rig.host.origin, (IPoint{31, 20}));
}

// Left of and above the image (a smaller image in the pane) the nearest
// pixel below -n.5 is the lower one.
TEST(SetOriginTool, ReleaseBeforeTheImageRoundsToTheNearestPixel)
{
    OriginRig rig;
    const IPoint at = rig.viewOf(-3.7, -2.4);
    const DPoint image = rig.f.window->ViewToImage(DPoint{double(at.x), double(at.y)});
    ASSERT_LT(image.x, -3.5);
    ASSERT_LT(image.y, -1.5);
    releaseAt(rig, at, Qt::AltModifier);
    EXPECT_EQ(rig.host.origin, (IPoint{int(std::floor(image.x + 0.5)), int(std::floor(image.y + 0.5))}));
    EXPECT_LE(rig.host.origin.x, -4);
}

TEST(SetOriginTool, ReleaseOutsideThePaneKeepsTheOrigin)
{
    OriginRig rig;
    rig.host.origin = {5, 6};
    const ISize pane = rig.f.window->PaneSize(0);
    for (IPoint outside : {IPoint{-3, 10}, IPoint{10, -1}, IPoint{pane.width, 10}, IPoint{10, pane.height}})
        releaseAt(rig, outside, Qt::AltModifier);
    EXPECT_EQ(rig.host.origin, (IPoint{5, 6}));
    EXPECT_EQ(rig.host.originChanges, 0);
}

TEST(SetOriginTool, ReadoutTextInTheRulerUnit)
{
    const ISize image{200, 100};
    const QString mm = SetOriginTool::ReadoutText(DPoint{72, 36}, kUnitMillimetres, 72, image);
    EXPECT_TRUE(mm.contains("25.4mm")) << mm.toStdString();
    EXPECT_TRUE(mm.contains("12.7mm")) << mm.toStdString();
    const QString px = SetOriginTool::ReadoutText(DPoint{72.4, 36}, kUnitPixels, 72, image);
    EXPECT_TRUE(px.contains(">72px<")) << px.toStdString();
    EXPECT_TRUE(px.contains(">36px<")) << px.toStdString();
    // Percent counts x against the width and y against the height.
    const QString pr = SetOriginTool::ReadoutText(DPoint{50, 50}, kUnitPercent, 72, image);
    EXPECT_TRUE(pr.contains(">25%<")) << pr.toStdString();
    EXPECT_TRUE(pr.contains(">50%<")) << pr.toStdString();
    // No resolution: physical units read 0 rather than dividing by zero.
    const QString none = SetOriginTool::ReadoutText(DPoint{72, 36}, kUnitInches, 0, image);
    EXPECT_TRUE(none.contains(">0in<")) << none.toStdString();
}

TEST(MouseInfoPanel, PlacedBesideThePointerInsideTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(100, 40);
    // Usually 10 pixels right of the point, its bottom 5 below it.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(100, 500), size, screen, -10), QPoint(110, 465));
    // At the right edge: moved left of the pointer and, with room, below it.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1900, 500), size, screen, -10), QPoint(1819, 505));
    // At the right edge near the bottom: no room below, it stays above.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1900, 1060), size, screen, -10), QPoint(1819, 1025));
    // The last column before the right edge is left free: a panel ending on
    // it moves one left, one ending just before it stays.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1809, 500), size, screen, -10), QPoint(1819, 465));
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1810, 500), size, screen, -10), QPoint(1819, 505));
    // Below the pointer only when the panel's lower place ends before the last row.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1900, 1034), size, screen, -10), QPoint(1819, 1039));
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(1900, 1035), size, screen, -10), QPoint(1819, 1000));
    // At the top-left corner: pushed in 2 pixels from the edges.
    EXPECT_EQ(MouseInfoPanel::Place(QPoint(-20, 0), size, screen, -10), QPoint(2, 2));
}

TEST(CornerWidget, DragFromTheCornerSetsTheOrigin)
{
    OriginRig rig;
    rig.f.buttons = Qt::LeftButton;
    rig.cornerMouse(QEvent::MouseButtonPress, IPoint{0, 0}, Qt::LeftButton);
    EXPECT_TRUE(rig.corner.IsPressed());
    EXPECT_EQ(rig.f.window->ActiveTemporaryTool(), &rig.tool());
    EXPECT_TRUE(rig.tool().IsDragging());

    const IPoint target = rig.viewOf(60, 30);
    rig.cornerMouse(QEvent::MouseMove, target, Qt::LeftButton, Qt::AltModifier);
    ASSERT_NE(rig.host.panel, nullptr);
    ASSERT_NE(rig.host.panel->ContentLabel(), nullptr);
    EXPECT_TRUE(rig.host.panel->isVisible());
    EXPECT_TRUE(rig.host.panel->ContentLabel()->text().contains(">60px<"));
    EXPECT_TRUE(rig.tool().Cross().IsVisible());

    rig.f.buttons = 0;
    rig.cornerMouse(QEvent::MouseButtonRelease, target, Qt::NoButton, Qt::AltModifier);
    EXPECT_FALSE(rig.corner.IsPressed());
    EXPECT_EQ(rig.host.origin, (IPoint{60, 30}));
    EXPECT_EQ(rig.f.window->ActiveTemporaryTool(), nullptr);
    EXPECT_FALSE(rig.host.panel->isVisible());
    EXPECT_EQ(rig.host.panel->Content(), nullptr);
    EXPECT_EQ(rig.tool().Pane(), 2); // the cross left the pane with the tool
}

TEST(CornerWidget, DoubleClickReturnsTheOriginToZero)
{
    OriginRig rig;
    QTest::mouseDClick(&rig.corner, Qt::LeftButton);
    EXPECT_EQ(rig.host.originChanges, 0); // already there: nothing to repaint
    rig.host.origin = {12, 34};
    QTest::mouseDClick(&rig.corner, Qt::LeftButton);
    EXPECT_EQ(rig.host.origin, (IPoint{0, 0}));
    EXPECT_EQ(rig.host.originChanges, 1);
}
