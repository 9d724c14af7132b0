// The navigator over an image window: zoom controls and the window's zoom
// in step, the zoom box's text, the frame around the visible part (through
// the ratio of a reduced navigator image), clicking and dragging the frame.
#include "ImageWindowFixture.h"

#include "gui/widgets/SkinnedSlider.h"
#include "view/DecoShape.h"
#include "view/MultiViewport.h"
#include "view/Navigator.h"
#include "view/ZoomSteps.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

// The pivot's tolerance at zoom 4: the offset rounds to a whole view pixel, so it is off by at
// most half of one, 0.5 / 4 = 0.125 image pixels, plus a little for floating point. It holds only
// for tests that set the window's zoom to 4.
constexpr double kPivotSnap = 0.5 / 4.0 + 1e-9;

// An image window over a 600 × 400 image with a shown navigator that
// follows it and shows navImage (the same pyramid unless given).
struct NavigatorFixture {
    Orvik::Test::ImageWindowFixture f{600, 400, 400, 300};
    // Declared before nav, so that it also outlives the navigator, whose viewport is connected to
    // it through a plain pointer.
    std::unique_ptr<DataStorage::DataPyramid> reduced;
    std::unique_ptr<Navigator> nav;

    // reducedSize counts only when reducedImage is true; otherwise the navigator shows the
    // window's own pyramid and both ratios are 1.
    explicit NavigatorFixture(bool reducedImage = false, ISize reducedSize = {300, 200})
    {
        nav = std::make_unique<Navigator>();
        nav->resize(220, 260);
        nav->show();
        QApplication::processEvents();
        DataStorage::DataPyramid* shown = f.image.get();
        if (reducedImage) {
            using namespace DataStorage;
            const PixelFormat pf({kChRed, kChGreen, kChBlue}, kTypeUInt8);
            reduced = std::make_unique<DataPyramid>(pf, reducedSize, ProfileRef());
            shown = reduced.get();
        }
        // The navigator gets its image before the window takes it on, so the ratio of the two
        // image sizes can be worked out from the start.
        nav->Viewport()->ConnectSource(shown, DPoint{0, 0}, 0, 1.0f);
        f.window->SetNavigator(nav.get());
        QApplication::processEvents();
    }
    ~NavigatorFixture()
    {
        // The window was given a plain pointer and lives until the members are destroyed, after
        // this body. It has to let go of the navigator before that is deleted.
        f.window->SetNavigator(nullptr);
        nav.reset();
    }
    QString boxText() const { return nav->ZoomBox()->currentText(); }
    void typeZoom(const QString& text)
    {
        // Setting the edit text alone does not commit it, and no Return key is simulated, so the
        // handler is called directly.
        nav->ZoomBox()->setEditText(text);
        nav->OnZoomEdit();
    }
    // The frame's rectangle in navigator view pixels (its translation and area).
    DRect frameRect()
    {
        // The shape's bounds are added to the mapped origin unscaled, which is right only while
        // the decoration's transform is a pure translation.
        GPU::Decoration& d = nav->FrameDecoration();
        const DPoint origin = d.Transform().map({0, 0});
        const DRect area = d.FindShape(0, -1)->bounds();
        return {origin.x + area.left, origin.y + area.top, origin.x + area.right, origin.y + area.bottom};
    }
};

TEST(NavigatorTest, SliderAndZoomBoxFollowTheWindowsZoom)
{
    NavigatorFixture n;
    struct Case {
        int slider;
        double zoom;
        const char* text;
    };
    // The middle of the slider is 100%. The lower half spans a factor of 100 (0.01 to 1) and the
    // upper half a factor of 64 (1 to 64), so the two halves need different scales.
    const Case cases[] = {{80000, 1.0, "100%"}, {0, 0.01, "1%"}, {160000, 64.0, "6400%"}};
    for (const Case& c : cases) {
        n.nav->ZoomSlider()->setValue(c.slider);
        EXPECT_DOUBLE_EQ(n.f.window->GetImageZoom(), c.zoom) << c.slider;
        EXPECT_EQ(n.boxText(), QString::fromLatin1(c.text)) << c.slider;
        // The zoom set by the slider comes back to it from the window; the value has to survive
        // that round trip exactly, or the handle would shift under the user.
        EXPECT_EQ(n.nav->ZoomSlider()->value(), c.slider);
    }
    // Two thirds shows to the nearest tenth of a percent.
    n.f.window->SetImageZoom(2.0 / 3.0, false);
    EXPECT_EQ(n.boxText(), QStringLiteral("66.7%"));
}

TEST(NavigatorTest, PlusAndMinusButtonsStepThroughTheZoomTable)
{
    NavigatorFixture n;
    // Each case sets its own starting zoom, so their order does not matter. 0.7 lies between two
    // steps and goes to the neighbour on the side asked for, 1.0 or 0.66; at the ends, 64 and
    // 0.01, a step changes nothing.
    const struct {
        double from;
        bool in;
        double to;
        const char* text;
    } cases[] = {{1.0, true, 1.25, "125%"}, {1.25, true, 1.5, "150%"}, {1.0, false, 0.66, "66%"},
                 {0.7, true, 1.0, "100%"},  {0.7, false, 0.66, "66%"}, {64.0, true, 64.0, "6400%"},
                 {0.01, false, 0.01, "1%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.in ? " in" : " out"));
        n.f.window->SetImageZoom(c.from, false);
        (c.in ? n.nav->ZoomInButton() : n.nav->ZoomOutButton())->click();
        EXPECT_DOUBLE_EQ(n.f.window->GetImageZoom(), c.to);
        EXPECT_EQ(n.boxText(), QString::fromLatin1(c.text));
    }
}

TEST(NavigatorTest, TypedZoomIsReadWithOrWithoutPercent)
{
    NavigatorFixture n;
    n.typeZoom(QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(n.f.window->GetImageZoom(), 2.5);
    EXPECT_EQ(n.boxText(), QStringLiteral("250%"));
    n.typeZoom(QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(n.f.window->GetImageZoom(), 0.5);
    const DPoint pivot = n.f.window->GetImagePivot();
    // Text that is no number must leave both the zoom and the pivot as they were.
    n.typeZoom(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(n.f.window->GetImageZoom(), 0.5);
    EXPECT_EQ(n.f.window->GetImagePivot(), pivot);
}

TEST(NavigatorTest, FitEntryFitsTheWindowAndShowsTheResultingZoom)
{
    NavigatorFixture n;
    n.typeZoom(n.nav->FitText());
    const double zoom = n.f.window->GetImageZoom();
    EXPECT_LT(zoom, 1.0);
    const ISize pane = n.f.window->MasterViewport()->GetViewportSize();
    // The tighter axis decides: a pane of 300 × 300, for example, gives min(300 / 600, 300 / 400)
    // = 0.5.
    EXPECT_NEAR(zoom, std::min(pane.width / 600.0, pane.height / 400.0), 1e-3);
    // Rounded to a tenth of a percent as the box does it: 0.4567 becomes 457 / 10 = 45.7, while a
    // whole value such as 50 prints without a decimal.
    EXPECT_EQ(n.boxText(), QStringLiteral("%1%").arg(std::round(zoom * 1000.0) / 10.0));
}

TEST(NavigatorTest, FrameCoversTheVisiblePartThroughTheRatios)
{
    // The ratios are the window image's size over the navigator image's: 600 / 300 = 2 across, and
    // 400 / 200 = 2 or 400 / 100 = 4 down. The last case tells the axes apart.
    const struct {
        bool reducedImage;
        ISize reduced;
        double ratioX, ratioY;
    } cases[] = {{false, {300, 200}, 1, 1}, {true, {300, 200}, 2, 2}, {true, {300, 100}, 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratioY);
        NavigatorFixture n(c.reducedImage, c.reduced);
        EXPECT_DOUBLE_EQ(n.nav->Ratios().x, c.ratioX);
        EXPECT_DOUBLE_EQ(n.nav->Ratios().y, c.ratioY);
        n.f.window->SetImageZoom(2.0, true);
        QApplication::processEvents();
        ASSERT_TRUE(n.nav->FrameDecoration().IsVisible());
        const DRect visible = n.f.window->GetVisibleImageRect(true);
        // The visible part is in pixels of the window's image. Dividing by the ratios gives
        // navigator image pixels, which the navigator's viewport then maps to its view.
        const DRect expected = n.nav->Viewport()->MapRectToView(DRect(
            visible.left / c.ratioX, visible.top / c.ratioY, visible.right / c.ratioX, visible.bottom / c.ratioY));
        const DRect frame = n.frameRect();
        // One pixel around the visible part, on the outline's inclusive edges.
        EXPECT_NEAR(frame.left, expected.left - 1, 1e-9);
        EXPECT_NEAR(frame.top, expected.top - 1, 1e-9);
        EXPECT_NEAR(frame.right, expected.right + 1, 1e-9);
        EXPECT_NEAR(frame.bottom, expected.bottom + 1, 1e-9);
        EXPECT_TRUE(n.nav->ShadeDecoration().IsVisible());

        // The shade fills the navigator image outside the frame: parts whose
        // areas add up to the image's less the framed part's.
        const ISize navImage = c.reducedImage ? c.reduced : ISize{600, 400};
        const DRect shown = n.nav->Viewport()->MapRectToView(DRect(0, 0, navImage.width, navImage.height));
        const IRect outer(int(std::lround(shown.left)), int(std::lround(shown.top)), int(std::lround(shown.right)),
                          int(std::lround(shown.bottom)));
        const IRect inner(int(std::lround(frame.left)), int(std::lround(frame.top)), int(std::lround(frame.right)),
                          int(std::lround(frame.bottom)));
        // The frame lies one pixel outside the visible part and can reach past the image's edge.
        // Only its overlap with the image is left unshaded, so only that is subtracted below.
        const IRect framed = IRect::intersected(outer, inner);
        double shaded = 0;
        for (int id = 1; id <= 4; ++id) {
            GPU::cDecoShape* part = n.nav->ShadeDecoration().FindShape(0, id);
            ASSERT_TRUE(part);
            // A hidden part shades nothing, whatever bounds it still has, so it must not count.
            if (part->isVisible())
                shaded += part->bounds().width() * part->bounds().height();
        }
        EXPECT_EQ(shaded, double(outer.width()) * outer.height() - double(framed.width()) * framed.height());
    }
}

TEST(NavigatorTest, ClickOutsideTheFrameCentresTheWindowThere)
{
    NavigatorFixture n;
    n.f.window->SetImageZoom(4.0, true);
    QApplication::processEvents();
    // The point has to lie outside the frame around the image's centre, since a press inside grabs
    // the frame without moving the window.
    const DPoint target{150, 120};
    const DPoint v = n.nav->Viewport()->ImageToView(target);
    QTest::mousePress(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(int(v.x), int(v.y)));
    // The press lands on whole widget pixels, so the expected pivot comes from the truncated
    // position and not from target itself.
    const DPoint expected = n.nav->Viewport()->ViewToImage(DPoint{double(int(v.x)), double(int(v.y))});
    // The window keeps its offset on whole view pixels: a quarter image pixel at zoom 4.
    EXPECT_NEAR(n.f.window->GetImagePivot().x, expected.x, kPivotSnap);
    EXPECT_NEAR(n.f.window->GetImagePivot().y, expected.y, kPivotSnap);
    QTest::mouseRelease(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(int(v.x), int(v.y)));
    EXPECT_FALSE(n.nav->IsDragging());
}

// A navigator image of other proportions: the click's point goes through
// each axis's own ratio (2 across, 4 down).
TEST(NavigatorTest, AClickCentresThroughEachAxisRatio)
{
    NavigatorFixture n(true, {300, 100});
    n.f.window->SetImageZoom(4.0, true);
    QApplication::processEvents();
    // In the window's image this is 75 * 2 = 150 across and 30 * 4 = 120 down, again outside the
    // frame.
    const DPoint v = n.nav->Viewport()->ImageToView(DPoint{75, 30});
    const QPoint at(int(v.x), int(v.y));
    QTest::mousePress(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, at);
    const DPoint nav = n.nav->Viewport()->ViewToImage(DPoint{double(at.x()), double(at.y())});
    EXPECT_NEAR(n.f.window->GetImagePivot().x, nav.x * 2, kPivotSnap);
    EXPECT_NEAR(n.f.window->GetImagePivot().y, nav.y * 4, kPivotSnap);
    QTest::mouseRelease(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST(NavigatorTest, DraggingTheFramePansTheWindowByThePointersTravel)
{
    NavigatorFixture n;
    n.f.window->SetImageZoom(4.0, true);
    QApplication::processEvents();
    const DPoint pivot = n.f.window->GetImagePivot();
    const DPoint c = n.nav->Viewport()->ImageToView(pivot);
    // The pivot is the middle of the visible part, so this pixel is inside the frame and the press
    // starts a drag.
    const QPoint grab(int(std::lround(c.x)), int(std::lround(c.y)));
    QTest::mousePress(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_TRUE(n.nav->IsDragging());
    EXPECT_EQ(n.f.window->GetImagePivot(), pivot); // grabbed inside: no jump
    // A move is caused by no button; the one held down is passed in the buttons state, as Qt
    // reports it during a drag.
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(10, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(n.nav->GpuWidget(), &move);
    const double s = n.nav->Viewport()->GetScale();
    // The travel is in navigator view pixels, and dividing by its scale gives image pixels: at a
    // scale of 0.25, 10 pixels would be 40. No ratio enters, as both show the same image.
    EXPECT_NEAR(n.f.window->GetImagePivot().x, pivot.x + 10 / s, kPivotSnap);
    EXPECT_NEAR(n.f.window->GetImagePivot().y, pivot.y + 5 / s, kPivotSnap);
    QTest::mouseRelease(n.nav->GpuWidget(), Qt::LeftButton, Qt::NoModifier, grab + QPoint(10, 5));
    EXPECT_FALSE(n.nav->IsDragging());
}

TEST(NavigatorTest, ControlsAreDisabledWithoutAFollowedImage)
{
    NavigatorFixture n;
    EXPECT_TRUE(n.nav->ZoomSlider()->isEnabled());
    // The fixture's destructor makes this call again, so letting go of the navigator twice has to
    // work.
    n.f.window->SetNavigator(nullptr);
    EXPECT_FALSE(n.nav->ZoomSlider()->isEnabled());
    EXPECT_FALSE(n.nav->FrameDecoration().IsVisible());
    const double zoom = n.f.window->GetImageZoom();
    // Called directly because click() does nothing on a disabled button; the handler itself has to
    // leave the zoom alone when no window is followed.
    n.nav->OnZoomButtonIn();
    EXPECT_EQ(n.f.window->GetImageZoom(), zoom);
}

} // namespace
