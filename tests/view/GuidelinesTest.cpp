// The image window's guidelines: the grid keeps its lines 5 view pixels
// apart and survives zero steps, the pixel grid's zoom and opacity, origin
// changes that repaint only when they change something, the lock, and
// guides and snap marker as they appear on the software back buffer.
#include "GuidelinesTestSupport.h"
#include "ImageWindowFixture.h"

#include "view/CornerWidget.h"
#include "view/Guidelines.h"
#include "view/Ruler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;
using Orvik::Test::linePoints;

namespace {

struct GridFixture {
    ImageWindowFixture f;
    Guidelines& g;
    GridFixture(int w, int h) : f(w, h, 480, 360), g(*f.window->GetGuidelines()) {}
    void zoom(double z, DPoint pivot)
    {
        f.window->SetImagePivotZoom(pivot, z, false);
        g.Refresh();
    }
};

// Distinct positions along one axis of a lines list.
std::vector<double> gridPositions(const std::vector<DPoint>& points, bool columns)
{
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        if ((columns ? points[i].x == points[i + 1].x : points[i].y == points[i + 1].y))
            out.push_back(columns ? points[i].x : points[i].y);
    return out;
}

} // namespace

TEST(Guidelines, GridKeepsLinesFivePixelsApart)
{
    GridFixture h(2000, 2000);
    h.g.SetGridVisible(true);
    const struct {
        double zoom;
        double majorStep; // view pixels between major lines
        bool minors;
        double minorStep = 7.5;
    } cases[] = {{0.04, 8, false}, {0.06, 6, false}, {0.3, 30, true},
                 // 20 / 4 is not above 5: two subdivisions, one minor line
                 // halfway between majors, so the minors lie 20 apart.
                 {0.2, 20, true, 20}};
    for (const auto& c : cases) {
        h.zoom(c.zoom, {1000, 1000});
        GPU::Decoration* d = h.g.GridDecoration(0);
        ASSERT_TRUE(d->IsVisible()) << c.zoom;
        const std::vector<double> ys = gridPositions(linePoints(d, 1), false);
        ASSERT_GE(ys.size(), 3u) << c.zoom;
        EXPECT_NEAR(ys[2] - ys[1], c.majorStep, 1e-9) << c.zoom;
        const std::vector<DPoint> minor = linePoints(d, 2);
        EXPECT_EQ(!minor.empty(), c.minors) << c.zoom;
        if (c.minors) {
            const std::vector<double> my = gridPositions(minor, false);
            ASSERT_GE(my.size(), 2u);
            EXPECT_NEAR(my[1] - my[0], c.minorStep, 1e-9) << c.zoom;
        }
    }
}

// Minor lines lie strictly inside the image: on a 274-row image the eleventh
// (one row above 275) would fall on its bottom edge.
TEST(Guidelines, MinorGridLinesStayStrictlyInsideTheImage)
{
    GridFixture h(400, 274);
    h.g.SetGridVisible(true);
    h.zoom(1.0, {200, 137});
    const IRect r = h.f.window->MasterViewport()->MapRectToView(IRect(0, 0, 400, 274));
    const std::vector<double> rows = gridPositions(linePoints(h.g.GridDecoration(0), 2), false);
    ASSERT_FALSE(rows.empty());
    for (double y : rows) {
        EXPECT_GT(y, r.top);
        EXPECT_LT(y, r.bottom);
    }
}

TEST(Guidelines, GridWithoutAStepDrawsNothingAndDoesNotHang)
{
    GridFixture h(400, 300);
    h.g.SetGridVisible(true);
    h.zoom(1.0, {200, 150});
    ASSERT_TRUE(h.g.GridDecoration(0)->IsVisible());

    h.g.Grid().spacing = 0;
    h.g.Refresh();
    EXPECT_FALSE(h.g.GridDecoration(0)->IsVisible());

    h.g.Grid().spacing = -50;
    h.g.Refresh();
    EXPECT_FALSE(h.g.GridDecoration(0)->IsVisible());

    // Inches at no resolution have no size either.
    h.g.Grid().spacing = 1;
    h.g.Grid().unit = kUnitInches;
    h.g.SetResolution({0, 0});
    h.g.Refresh();
    EXPECT_FALSE(h.g.GridDecoration(0)->IsVisible());

    // No subdivisions: major lines only.
    h.g.Grid() = Guidelines::GridSettings();
    h.g.Grid().subdivisions = 0;
    h.g.Refresh();
    EXPECT_TRUE(h.g.GridDecoration(0)->IsVisible());
    EXPECT_TRUE(linePoints(h.g.GridDecoration(0), 2).empty());
}

TEST(Guidelines, PixelGridShowsFromZoomSixAndFadesIn)
{
    GridFixture h(100, 80);
    h.g.SetPixelGridVisible(true);
    const struct {
        double zoom;
        bool shown;
        float opacity;
    } cases[] = {{5.9, false, 0}, {6.0, true, 0.125f}, {9.0, true, 0.1875f}, {12.0, true, 0.25f}, {24.0, true, 0.25f}};
    for (const auto& c : cases) {
        h.zoom(c.zoom, {50, 40});
        GPU::Decoration* d = h.g.PixelGridDecoration(0);
        EXPECT_EQ(d->IsVisible(), c.shown) << c.zoom;
        if (!c.shown) {
            EXPECT_TRUE(linePoints(d, 1).empty());
            continue;
        }
        EXPECT_FLOAT_EQ(Orvik::Test::shapeOpacity(d, 1), c.opacity) << c.zoom;
        const std::vector<double> xs = gridPositions(linePoints(d, 1), true);
        ASSERT_GE(xs.size(), 3u);
        EXPECT_NEAR(xs[2] - xs[1], c.zoom, 1.0) << c.zoom; // whole view pixels
    }
    // Shown from a lower zoom, the fade stops at half the set opacity.
    h.g.PixelGrid().minimumZoom = 3.0;
    h.zoom(4.0, {50, 40});
    ASSERT_TRUE(h.g.PixelGridDecoration(0)->IsVisible());
    EXPECT_FLOAT_EQ(Orvik::Test::shapeOpacity(h.g.PixelGridDecoration(0), 1), 0.25f * 0.5f);
}

// Each visible pixel boundary at its view position rounded half away from
// zero: zoom 7.5 on a whole image, and zoom 3 on a wide one whose 160
// visible columns take two blocks of boundaries.
TEST(Guidelines, PixelGridLinesSitOnRoundedPixelBoundaries)
{
    const struct {
        ISize image;
        double zoom, minimumZoom;
    } cases[] = {{{40, 30}, 7.5, 6.0}, {{400, 30}, 3.0, 3.0}};
    for (const auto& c : cases) {
        GridFixture h(c.image.width, c.image.height);
        h.g.SetPixelGridVisible(true);
        h.g.PixelGrid().minimumZoom = c.minimumZoom;
        h.zoom(c.zoom, {c.image.width / 2.0, c.image.height / 2.0});
        const std::vector<double> xs = gridPositions(linePoints(h.g.PixelGridDecoration(0), 1), true);
        const int width = h.f.window->MasterViewport()->GetViewportSize().width;
        std::vector<double> want;
        for (int i = 0; i <= c.image.width; ++i) {
            const double x = std::round(h.f.window->MasterViewport()->ImageToView(DPoint{double(i), 0}).x);
            if (x >= 0 && x < width)
                want.push_back(x);
        }
        EXPECT_GT(want.size(), 40u);
        EXPECT_EQ(xs, want) << c.zoom;
    }
}

TEST(Guidelines, SettingTheSameOriginRepaintsNothing)
{
    GridFixture h(400, 300);
    h.g.SetGridVisible(true);
    h.zoom(1.0, {200, 150});
    QSignalSpy spy(h.g.GridDecoration(0), &GPU::Decoration::Repaint);
    h.g.SetOrigin({0, 0});
    h.g.SetResolution({72, 72});
    EXPECT_EQ(spy.count(), 0);
    const std::vector<double> before = gridPositions(linePoints(h.g.GridDecoration(0), 1), true);
    h.g.SetOrigin({30, 0});
    EXPECT_GT(spy.count(), 0);
    const std::vector<double> after = gridPositions(linePoints(h.g.GridDecoration(0), 1), true);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_NE(before, after);
    // A change along y alone counts too.
    const std::vector<double> rows = gridPositions(linePoints(h.g.GridDecoration(0), 1), false);
    h.g.SetOrigin({30, 20});
    EXPECT_EQ(h.g.GetOrigin(), (IPoint{30, 20}));
    EXPECT_NE(gridPositions(linePoints(h.g.GridDecoration(0), 1), false), rows);
}

// The corner, the top ruler and the left ruler share the top-left corner
// of the area the window's layout gives them: a corner of c - 1 pixels,
// rulers c thick that begin on the row and column just past it.
TEST(Guidelines, RulersAndCornerShareTheAreasTopLeft)
{
    GridFixture h(100, 80);
    h.g.SetRulersVisible(true);
    h.f.window->resize(h.f.window->width() + 1, h.f.window->height());
    QApplication::processEvents();
    const int c = h.g.RulerThickness();
    const QRect corner = h.g.Corner()->geometry();
    const QRect top = h.g.HorizontalRuler()->geometry();
    const QRect left = h.g.VerticalRuler()->geometry();
    ASSERT_TRUE(h.g.HorizontalRuler()->isVisible());
    EXPECT_EQ(corner.width(), c - 1);
    EXPECT_EQ(corner.height(), c - 1);
    EXPECT_EQ(top.topLeft(), QPoint(corner.right() + 1, corner.top()));
    EXPECT_EQ(top.height(), c);
    EXPECT_EQ(left.topLeft(), QPoint(corner.left(), corner.bottom() + 1));
    EXPECT_EQ(left.width(), c);
}

TEST(Guidelines, LockedGuidesAreNotEditable)
{
    GridFixture h(100, 80);
    int notices = 0;
    QWidget* parent = nullptr;
    Guidelines::SetLockedNotice([&](QWidget* p) {
        ++notices;
        parent = p;
    });
    EXPECT_TRUE(h.g.CheckEditable(nullptr));
    h.g.SetLocked(true);
    EXPECT_FALSE(h.g.CheckEditable(nullptr));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(parent, h.f.window.get());
    Guidelines::SetLockedNotice({});
}

TEST(Guidelines, GuidesAndSnapMarkerAppearOnTheBackBuffer)
{
    GridFixture h(200, 100);
    h.zoom(1.0, {100, 50});
    h.g.SetGuides({{0, 40, 0}, {120, 0, 90}, {0, 0, GuideHiddenAngle}});
    // Guides are hidden until shown: the decoration follows the flag.
    EXPECT_FALSE(h.g.GuideDecoration()->IsVisible());
    h.g.SetGuidesVisible(true);
    EXPECT_TRUE(h.g.GuideDecoration()->IsVisible());
    EXPECT_EQ(linePoints(h.g.GuideDecoration(), 1).size(), 4u); // the hidden one is left out

    int sx = 0, sy = 0;
    const DPoint offset = h.g.SnapPoint({197, 80}, kSnapImageEdges, &sx, &sy);
    EXPECT_EQ(offset.x, 3);
    EXPECT_TRUE(h.g.SnapMarker()->IsVisible());

    auto shown = [&](double x, double y) {
        for (int i = 0; i < 8; ++i)
            h.f.gpu()->Render();
        const DPoint v = h.f.window->ImageToView({x, y});
        return h.f.gpu()->Context()->device->backBuffer().pixel(int(std::floor(v.x)), int(std::floor(v.y))) &
               0xFFFFFFu;
    };
    EXPECT_EQ(shown(30, 40), 0x00FFFFu);  // horizontal guide
    EXPECT_EQ(shown(120, 70), 0x00FFFFu); // vertical guide
    EXPECT_EQ(shown(200, 60), 0xFF00FFu); // the marker on the right edge
    EXPECT_NE(shown(30, 60), 0x00FFFFu);  // plain image

    h.g.HideSnapFeedback();
    EXPECT_FALSE(h.g.SnapMarker()->IsVisible());
}
