// A stroke dragged over the image window runs through the tool's work
// thread and its blocking reports: the layer's mask changes only under the
// brush, and the stroke is one undo state.
#include "BrushStrokeFixture.h"

#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Orvik::BrushTool;
using Orvik::DPoint;
using Orvik::Test::BrushStrokeDoc;
using Orvik::Test::channelBytes;

namespace {

// Distance from p to the segment a-b.
double dragSegmentDistance(DPoint p, DPoint a, DPoint b)
{
    // Projects p onto the line through a and b, as a fraction t of the segment's length. Clamping
    // t to 0..1 makes points past either end measure to that end, which matches the round caps of
    // a stroke. The squared length is the divisor, so a and b must differ.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

TEST(BrushToolConcurrency, DraggedStrokeChangesTheMaskOnlyUnderTheBrush)
{
    Orvik::Test::ImageWindowFixture f{256, 192};
    BrushStrokeDoc d;
    f.window->SetImagePivotZoom({128, 96}, 1.0, false);
    QApplication::processEvents();
    // The kind is chosen before the window gets the tool, so the first press already belongs to an
    // Erase stroke.
    d.tool.setToolId(BrushTool::kErase);
    f.window->SetTool(&d.tool);
    const int states = d.undoStates();
    const std::vector<std::uint8_t> before = channelBytes(d.layerMask());

    Orvik::GPU::FastViewport* viewport = d.tool.ToolViewport();
    ASSERT_NE(viewport, nullptr);
    const DPoint from{40, 50}, to{110, 90};
    // Mouse events take whole view pixels, so the image points are rounded here.
    auto view = [viewport](DPoint image) {
        const DPoint v = viewport->ImageToView(image);
        return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
    };
    const QPoint a = view(from), b = view(to);
    f.move(a.x(), a.y());
    f.press(Qt::LeftButton, a.x(), a.y());
    for (int i = 1; i <= 10; ++i)
        f.move(a.x() + (b.x() - a.x()) * i / 10, a.y() + (b.y() - a.y()) * i / 10);
    f.release(Qt::LeftButton, b.x(), b.y());
    // The release only ends the input. The mask may be read once the work thread has run out of
    // queued work.
    d.tool.WaitIdle();

    // The rounded view points are mapped back, so the distance check uses the path that was really
    // dragged and not the ideal from and to.
    const DPoint start = viewport->ViewToImage(DPoint{double(a.x()), double(a.y())});
    const DPoint end = viewport->ViewToImage(DPoint{double(b.x()), double(b.y())});
    const std::vector<std::uint8_t> after = channelBytes(d.layerMask());
    const double reach = d.tool.penSize() * 0.5 + 1.5; // the tip's radius and its anti-aliased rim
    int changed = 0;
    for (int y = 0; y < d.size.height; ++y)
        for (int x = 0; x < d.size.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(d.size.width) + std::size_t(x);
            if (after[i] == before[i])
                continue;
            ++changed;
            // Pixels are measured at their centres. With a pen of 40, reach is 20 + 1.5 = 21.5.
            EXPECT_LE(dragSegmentDistance({x + 0.5, y + 0.5}, start, end), reach) << x << "," << y;
        }
    EXPECT_GT(changed, 1000);
    // Column 75, row 70 is the midpoint of (40, 50) and (110, 90).
    const std::size_t mid = std::size_t(70) * std::size_t(d.size.width) + 75;
    EXPECT_EQ(after[mid], 0); // under the brush's core
    EXPECT_EQ(d.undoStates(), states + 1);
    EXPECT_FALSE(d.ws->IsInTransaction());
    // d is declared after f and is destroyed first, so the window must let go of the tool while
    // both still exist.
    f.window->SetTool(nullptr);
}
