// The guide tool's markers at another interface scale: rebuilt to the new
// size and, while the tool is on a window, painted there again.
#include "view/ImageWindowFixture.h"

#include "app/OrvikApplication.h"
#include "view/DecoShape.h"
#include "view/Decoration.h"
#include "view/GuideTool.h"
#include "view/Guidelines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

class QuietGuideTool : public GuideTool {
public:
    QuietGuideTool() : GuideTool(false) {}
    void CommitGuides(const QString&) override {}
};

// The interface scale for one test, given back afterwards.
struct ScopedStyleScale {
    double previous = OrvikApplication::instance()->styleScale();
    explicit ScopedStyleScale(double scale) { OrvikApplication::instance()->setStyleScale(scale); }
    ~ScopedStyleScale() { OrvikApplication::instance()->setStyleScale(previous); }
};

} // namespace

// At scale 2 the cross has arms from 7 to 15 view pixels out (a pixel
// shorter on the outer right and bottom, inner left and top ends), and the
// rotation rings of radius 7 sit 2 x 7 + 10 = 24 pixels either side of the
// pivot. A scale change while the tool is on a window shows them there.
TEST(GuideToolScale, MarkersRebuiltForANewScaleArePaintedOnTheWindow)
{
    ASSERT_EQ(OrvikApplication::instance()->styleScale(), 1.0);
    Orvik::Test::ImageWindowFixture f(200, 100, 480, 360);
    f.window->SetImagePivotZoom({100, 50}, 1.0, false);
    Guidelines& g = *f.window->GetGuidelines();
    g.SetGuides({{100, 50, 0}});
    g.SetGuidesVisible(true);
    QuietGuideTool tool;
    tool.SetGuideWindow(f.window.get());
    f.window->SetTool(&tool);

    ScopedStyleScale scale(2.0);
    GPU::Decoration* pivot = tool.PivotMarker();
    EXPECT_TRUE(pivot->IsConnected());
    std::vector<std::vector<DPoint>> lines;
    for (int i = 0; i < pivot->ShapeCount(); ++i)
        if (auto* line = dynamic_cast<const GPU::cShapeLine*>(pivot->Shape(i)))
            lines.push_back(line->points());
    const std::vector<std::vector<DPoint>> want = {
        {{-8, 0}, {-15, 0}}, {{7, 0}, {14, 0}}, {{0, -8}, {0, -15}}, {{0, 7}, {0, 14}}};
    EXPECT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < std::min(lines.size(), want.size()); ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(lines[i][k].x, want[i][k].x) << i;
            EXPECT_EQ(lines[i][k].y, want[i][k].y) << i;
        }

    auto view = [&](double x, double y) {
        const DPoint v = f.window->MasterViewport()->ImageToView(DPoint{x, y});
        return IPoint{int(std::lround(v.x)), int(std::lround(v.y))};
    };
    tool.mouseMoveEvent(view(50, 50), 0, 0, nullptr, 0, nullptr);
    ASSERT_TRUE(pivot->IsVisible());
    f.gpu()->Render();
    const QImage frame = f.gpu()->Context()->device->backBuffer();
    const IPoint bare = view(170, 20);
    const QRgb flat = frame.pixel(bare.x, bare.y);
    // Rows above the guide, whose own line runs through the centres.
    auto changedAbove = [&](IPoint c, int from, int to, int half) {
        int n = 0;
        for (int y = c.y - from; y <= c.y - to; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                n += frame.pixel(x, y) != flat;
        return n;
    };
    // Each ring's top (7 above its centre, give or take a pixel) is drawn,
    // its inside is not.
    for (const IPoint ring : {view(76, 50), view(124, 50)}) {
        EXPECT_GE(changedAbove(ring, 8, 6, 1), 1) << ring.x;
        EXPECT_EQ(changedAbove(ring, 4, 1, 1), 0) << ring.x;
    }
    EXPECT_GE(changedAbove(view(100, 50), 10, 1, 10), 6);
    EXPECT_EQ(changedAbove(view(160, 50), 10, 1, 10), 0);
    f.window->SetTool(nullptr);
    EXPECT_FALSE(tool.PivotMarker()->IsConnected());
}
