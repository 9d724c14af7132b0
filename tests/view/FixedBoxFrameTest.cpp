// The adjustment panels' view box: the first box stays while shown, a new
// attach after detach takes the new box, the overlay follows zoom and pan
// only while attached, a zero-size box gives a zero-size area, and a frame
// without an overlay does nothing.
#include "view/FixedBoxFrame.h"

#include "ImageWindowFixture.h"
#include "view/DecoShape.h"
#include "view/Decoration.h"

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::Document::cFixedBoxFrame;

namespace {

GPU::Decoration* boxOverlay()
{
    auto* d = new GPU::Decoration;
    d->AddArea(0, 0, 0, 0, false, true, 1);
    return d;
}

DRect areaOf(const cFixedBoxFrame& f)
{
    for (int i = 0; i < f.overlayItem()->ShapeCount(); ++i)
        if (auto* a = dynamic_cast<GPU::cShapeArea*>(f.overlayItem()->Shape(i)); a && a->id() == 1)
            return a->rect();
    return {};
}

// Where the overlay puts shape point p.
DPoint viewOf(const cFixedBoxFrame& f, const DPoint& p)
{
    return f.overlayItem()->Transform().map(p);
}

} // namespace

TEST(FixedBoxFrame, AttachFollowsTheViewUntilDetach)
{
    Orvik::Test::ImageWindowFixture fx(800, 600);
    cFixedBoxFrame frame(boxOverlay());
    EXPECT_FALSE(frame.decoration());
    frame.attach(fx.window.get(), IRect(10, 20, 110, 70));
    ASSERT_TRUE(frame.decoration());
    EXPECT_EQ(areaOf(frame), DRect(0, 0, 100, 50));
    GPU::FastViewport* v = fx.window->CurrentViewport();
    const auto expectPlaced = [&] {
        const DPoint s = v->GetScales();
        const DPoint o = v->ImageToView(DPoint{0, 0});
        const DPoint at = viewOf(frame, DPoint{5, 7});
        EXPECT_NEAR(at.x, o.x + s.x * (frame.currentBox().left + 5), 1e-9);
        EXPECT_NEAR(at.y, o.y + s.y * (frame.currentBox().top + 7), 1e-9);
    };
    expectPlaced();

    // A second attach while shown keeps the first box.
    frame.attach(fx.window.get(), IRect(0, 0, 5, 5));
    EXPECT_EQ(frame.currentBox(), IRect(10, 20, 110, 70));

    fx.window->SetImageZoom(2.0);
    fx.window->SetImagePivot(DPoint{300, 250});
    QApplication::processEvents();
    expectPlaced();

    frame.detach();
    EXPECT_FALSE(frame.decoration());
    const DAffineTransform kept = frame.overlayItem()->Transform();
    fx.window->SetImageZoom(0.5);
    fx.window->SetImagePivot(DPoint{100, 100});
    QApplication::processEvents();
    EXPECT_EQ(frame.overlayItem()->Transform(), kept);

    // Attach after detach takes the new box.
    frame.attach(fx.window.get(), IRect(3, 4, 3, 9));
    EXPECT_EQ(frame.currentBox(), IRect(3, 4, 3, 9));
    EXPECT_EQ(areaOf(frame).width(), 0); // zero width: zero-size area
    expectPlaced();
    frame.detach();
}

TEST(FixedBoxFrame, WithoutOverlayItIsInert)
{
    Orvik::Test::ImageWindowFixture fx(200, 100);
    cFixedBoxFrame frame;
    frame.attach(fx.window.get(), IRect(0, 0, 10, 10));
    EXPECT_FALSE(frame.decoration());
    EXPECT_EQ(frame.attachedWindow(), nullptr);
    frame.detach();
    frame.updateViewportDecoration();
    // And with an overlay but no window.
    cFixedBoxFrame other(boxOverlay());
    other.attach(nullptr, IRect(0, 0, 10, 10));
    EXPECT_FALSE(other.decoration());
}
