/*
 * Drives an eyedropper tool through press, drag, release, enter, leave and key events and checks
 * the colours and points it reports. A rig paints an 8 x 8 plane, hands it to the tool, attaches
 * the tool to a fake window and records each signal in a list. Tests paint pixels first, then
 * either call Sample directly or send events and read the lists. The expected colours are
 * alpha-weighted means over a square that is cut off at the image edge.
 */
#include "view/EyeDropperTool.h"

#include "FakeToolHost.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::DataView;
using DataStorage::ColorExchange;

namespace {

// An 8 x 8 RGBA float plane shown at zoom 1 with view pixels equal to image
// pixels, and the signals the eyedropper sends, recorded.
struct DropperRig {
    // Declared before plane because members are built in declaration order and plane's initializer
    // reads it; pixels() passes it again to describe its four floats.
    const DataStorage::PixelFormat format{{DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                           DataStorage::kChAlpha},
                                          DataStorage::kTypeFloat};
    DataStorage::PixelPlane plane{format, ISize{8, 8}};
    GPU::GPUWidget widget;
    Test::FakeToolHost host;
    EyeDropperTool tool;
    // Each entry pairs the reported colour with the image pixel it was reported for.
    std::vector<std::pair<ColorExchange, IPoint>> pressed, selected;
    std::vector<std::pair<IPoint, int>> points;
    std::vector<std::pair<IPoint, bool>> current;
    std::vector<int> types;
    int releases = 0;

    // The signals are connected after AttachWindow, so anything sent while attaching is not
    // recorded.
    DropperRig()
    {
        host.image = ISize{8, 8};
        host.paneSize = ISize{200, 100};
        // The pivot equals the pane centre (200 / 2, 100 / 2), so at zoom 1 the host's mapping
        // cancels out: view (3, 2) is image (3, 2).
        host.pivot = DPoint{100, 50};
        host.widget = &widget;
        host.current = &tool;
        // Opaque black everywhere, so a pixel a test leaves alone still counts with weight 1 in
        // the averages.
        pixels(IRect(0, 0, 8, 8), 0, 0, 0, 1);
        tool.SetSourcePlane(&plane);
        tool.AttachWindow(&host);
        QObject::connect(&tool, &EyeDropperTool::mousePress,
                         [this](const ColorExchange& c, IPoint p) { pressed.emplace_back(c, p); });
        QObject::connect(&tool, &EyeDropperTool::colorSelected,
                         [this](const ColorExchange& c, IPoint p) { selected.emplace_back(c, p); });
        QObject::connect(&tool, &EyeDropperTool::pointSelected,
                         [this](IPoint p, int mode) { points.emplace_back(p, mode); });
        QObject::connect(&tool, &EyeDropperTool::currentColor,
                         [this](const ColorExchange&, IPoint p, bool down) { current.emplace_back(p, down); });
        QObject::connect(&tool, &EyeDropperTool::pointTypeChanged, [this](int type) { types.push_back(type); });
        QObject::connect(&tool, &EyeDropperTool::mouseRelease, [this] { ++releases; });
    }
    // Detaches while the host, the widget and the lists still exist; the members are destroyed
    // only after this body, in reverse order of declaration.
    ~DropperRig() { tool.DetachWindow(); }

    // Right and bottom are exclusive, so (3, 3, 4, 4) is the single pixel (3, 3). A later call
    // replaces what an earlier one put there.
    void pixels(const IRect& r, float red, float green, float blue, float alpha)
    {
        const float value[4] = {red, green, blue, alpha};
        plane.fillRect(r, value, format);
    }
    // Also expects the tool to take the press, which holds even where no colour can be sampled,
    // such as beside the image.
    void press(int x, int y)
    {
        bool handled = false;
        tool.mousePressEvent(IPoint{x, y}, Qt::LeftButton, 0, Qt::LeftButton, &handled, 0, nullptr);
        EXPECT_TRUE(handled);
    }
    void release(int x, int y)
    {
        bool handled = false;
        tool.mouseReleaseEvent(IPoint{x, y}, 0, 0, Qt::LeftButton, &handled, 0, nullptr);
    }
    void drag(int x, int y)
    {
        bool handled = false;
        tool.mouseMoveEvent(IPoint{x, y}, Qt::LeftButton, 0, &handled, 0, nullptr);
    }
};

} // namespace

TEST(EyeDropperTool, CornerAveragesTheSquareInsideTheImage)
{
    DropperRig rig;
    // Four faint pixels: their alpha sum 0.2 over the 4 pixels inside the
    // image passes the 10/255 floor; over the 9 of the whole square it would not.
    rig.pixels(IRect(0, 0, 2, 2), 0, 0, 0, 0.05f);
    // Overwrites one of the four pixels: red weighs 0.05 out of a total of 0.2, hence 0.25.
    rig.pixels(IRect(0, 0, 1, 1), 1, 0, 0, 0.05f);
    rig.press(0, 0);
    ASSERT_EQ(rig.pressed.size(), 1u);
    const ColorExchange& c = rig.pressed[0].first;
    EXPECT_EQ(c.colorSpace, DataStorage::ColorSpace_RGB);
    EXPECT_NEAR(c.values[0], 0.25, 1e-6); // alpha-weighted mean of the red
    EXPECT_FLOAT_EQ(c.values[3], 1.0f);   // a successful sample is opaque
    EXPECT_EQ(rig.pressed[0].second, (IPoint{0, 0}));
}

TEST(EyeDropperTool, AlphaWeightsAndLeavesOutTransparentPixels)
{
    DropperRig rig;
    rig.pixels(IRect(3, 3, 4, 4), 1, 0, 0, 1);
    rig.pixels(IRect(4, 3, 5, 4), 0, 1, 0, 0.5f);
    // The size-3 square at (4, 4) spans 3 to 5 both ways, so this pixel lies inside it and is
    // dropped for its alpha alone.
    rig.pixels(IRect(5, 5, 6, 6), 0, 0, 1, 0.02f); // below 10/255: left out
    rig.tool.sampleSize = 3;
    ColorExchange c;
    ASSERT_TRUE(rig.tool.Sample(IPoint{4, 4}, 3, &c));
    // Weights: red 1, green 0.5, six black pixels 1.
    EXPECT_NEAR(c.values[0], 1.0 / 7.5, 1e-6);
    EXPECT_NEAR(c.values[1], 0.5 * 1.0 / 7.5, 1e-6);
    // Had the faint blue pixel counted, this would be 0.02 / 7.52, about 0.0027, far beyond the
    // tolerance.
    EXPECT_NEAR(c.values[2], 0.0, 1e-6);
}

TEST(EyeDropperTool, AllTransparentSamplesNothingButThePointStillComes)
{
    DropperRig rig;
    // 0.03 is below 10/255, about 0.039, so no pixel in the square contributes and no colour is
    // reported.
    rig.pixels(IRect(0, 0, 8, 8), 1, 1, 1, 0.03f);
    rig.tool.pointTypesEnabled = true;
    rig.tool.currentPointType = EyeDropperTool::kSubtract;
    rig.press(4, 4);
    EXPECT_TRUE(rig.pressed.empty());
    ASSERT_EQ(rig.points.size(), 1u);
    EXPECT_EQ(rig.points[0].first, (IPoint{4, 4}));
    // The second value is the point type in force at the press.
    EXPECT_EQ(rig.points[0].second, EyeDropperTool::kSubtract);
}

TEST(EyeDropperTool, EvenSizeReachesOneMoreRightAndDown)
{
    DropperRig rig;
    rig.pixels(IRect(1, 0, 2, 8), 0.5f, 0, 0, 1); // x - 2: outside a size-4 square at x = 3
    rig.pixels(IRect(5, 0, 6, 8), 1, 0, 0, 1);    // x + 2: inside
    ColorExchange c;
    ASSERT_TRUE(rig.tool.Sample(IPoint{3, 3}, 4, &c));
    // The square covers x 2 to 5: three black columns and one red give 1/4. Reaching left instead,
    // over 1 to 4, would give 0.5 / 4 = 0.125.
    EXPECT_NEAR(c.values[0], 0.25, 1e-6);
}

TEST(EyeDropperTool, NothingOutsideTheImageOrWithoutPixels)
{
    DropperRig rig;
    ColorExchange c;
    // The sampled point itself must be in the image: a size-3 square around (8, 0) would still
    // touch column 7, yet the sample fails.
    EXPECT_FALSE(rig.tool.Sample(IPoint{8, 0}, 3, &c));
    EXPECT_FALSE(rig.tool.Sample(IPoint{-1, 4}, 3, &c));
    DataStorage::PixelPlane empty;
    rig.tool.SetSourcePlane(&empty);
    // A plane without pixels counts as no source at all.
    EXPECT_EQ(rig.tool.SourcePlane(), nullptr);
    rig.press(2, 2); // still taken, nothing reported
    EXPECT_TRUE(rig.pressed.empty());
}

// Zoomed in, a view pixel just left of the image lies over image x -0.5:
// outside, not pixel 0.
TEST(EyeDropperTool, ZoomedInAPressBesideTheImageTakesNothing)
{
    DropperRig rig;
    rig.host.zoom = 4;
    // View x 98 maps to (98 - 100) / 4 = -0.5, which cutting off the fraction would turn into
    // column 0. View x 101 maps to 0.25, which is column 0.
    rig.host.pivot = DPoint{0, 4}; // image x 0 at view 100, view y 50 on row 4
    rig.press(98, 50);
    EXPECT_TRUE(rig.pressed.empty());
    rig.release(98, 50);
    rig.press(101, 50);
    ASSERT_EQ(rig.pressed.size(), 1u);
    EXPECT_EQ(rig.pressed[0].second, (IPoint{0, 4}));
}

TEST(EyeDropperTool, DragReportsColoursAndTracking)
{
    DropperRig rig;
    rig.tool.trackCurrentColor = true;
    rig.press(2, 2);
    EXPECT_EQ(rig.pressed.size(), 1u);
    ASSERT_EQ(rig.current.size(), 1u);
    // The flag is true for the press; the drag below reports false although the button is still
    // held.
    EXPECT_TRUE(rig.current[0].second);
    rig.drag(3, 2);
    ASSERT_EQ(rig.selected.size(), 1u);
    EXPECT_EQ(rig.selected[0].second, (IPoint{3, 2}));
    ASSERT_EQ(rig.current.size(), 2u);
    EXPECT_FALSE(rig.current[1].second);
    rig.release(3, 2);
    EXPECT_EQ(rig.releases, 1);
    rig.drag(4, 2); // released: tracking only
    // The drag helper passes Qt::LeftButton even now, so the tool must go by the release it saw,
    // not by the buttons of the move.
    EXPECT_EQ(rig.selected.size(), 1u);
}

TEST(EyeDropperTool, ShiftOnEnteringChoosesAdd)
{
    DropperRig rig;
    rig.tool.pointTypesEnabled = true;
    // Replaces the modifier state the tool reads, so the result doesn't depend on the real
    // keyboard.
    rig.tool.SetModifierSource([] { return std::uint32_t(Qt::ShiftModifier); });
    rig.tool.enterEvent(IPoint{1, 1});
    EXPECT_EQ(rig.tool.currentPointType, EyeDropperTool::kAdd);
    // Comparing the whole list also proves that entering announced the change exactly once.
    EXPECT_EQ(rig.types, std::vector<int>{EyeDropperTool::kAdd});
    EXPECT_EQ(rig.tool.ShownCursor(), EyeDropperTool::kAdd);
    // Alt released over the view goes back to the default type.
    bool handled = false;
    rig.tool.keyReleaseEvent(Qt::Key_Alt, 0, false, &handled, 0);
    EXPECT_EQ(rig.tool.currentPointType, EyeDropperTool::kPlain);
    EXPECT_EQ(rig.tool.ShownCursor(), EyeDropperTool::kPlain);
}

TEST(EyeDropperTool, LeavingWhileTrackingReportsNoPoint)
{
    DropperRig rig;
    rig.tool.trackCurrentColor = true;
    rig.tool.leaveEvent(IPoint{1, 1});
    ASSERT_EQ(rig.current.size(), 1u);
    // (-1, -1) stands for no point, since (0, 0) is a real pixel.
    EXPECT_EQ(rig.current[0].first, (IPoint{-1, -1}));
    EXPECT_FALSE(rig.current[0].second);
}

TEST(EyeDropperTool, CursorsAreInTheResources)
{
    for (const char* name : {":/cursors/EyeDrop_32x32.png", ":/cursors/EyeDropAdd_32x32.png",
                             ":/cursors/EyeDropSub_32x32.png"}) {
        const QImage image(QString::fromLatin1(name));
        // A resource that can't be loaded gives a null image of size 0 x 0, so this catches a
        // missing cursor as well as one of the wrong size.
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    }
}
