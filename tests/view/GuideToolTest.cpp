// The guide tool on a real image window: pulling a new guide, dropping it
// outside, releasing where it started, copying, rotating in steps, snapping
// only across a guide, Esc, and a guide moved onto another one.
#include "ImageWindowFixture.h"

#include "gui/style/StyleServices.h"
#include "view/DecoShape.h"
#include "view/Decoration.h"
#include "view/GuideTool.h"
#include "view/Guidelines.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;

namespace {

class CommitRecordingGuideTool : public GuideTool {
public:
    using GuideTool::GuideTool;
    std::vector<QString> commits;
    void CommitGuides(const QString& name) override { commits.push_back(name); }
};

constexpr std::uint32_t kLeft = Qt::LeftButton;
constexpr std::uint32_t kAltMod = Qt::AltModifier;
constexpr std::uint32_t kShiftMod = Qt::ShiftModifier;
constexpr std::uint32_t kControlMod = Qt::ControlModifier;

struct GuideToolHarness {
    ImageWindowFixture f;
    Guidelines& g;
    CommitRecordingGuideTool tool;

    GuideToolHarness(bool fromRuler, double zoom, DPoint pivot)
        : f(200, 100, 480, 360), g(*f.window->GetGuidelines()), tool(fromRuler)
    {
        f.window->SetImagePivotZoom(pivot, zoom, false);
        tool.SetGuideWindow(f.window.get());
        f.window->SetTool(&tool);
    }
    ~GuideToolHarness() { f.window->SetTool(nullptr); }

    IPoint view(double x, double y) const
    {
        const DPoint v = f.window->MasterViewport()->ImageToView(DPoint{x, y});
        return {int(std::lround(v.x)), int(std::lround(v.y))};
    }
    bool press(IPoint at, std::uint32_t mods = 0)
    {
        bool handled = false;
        tool.mousePressEvent(at, kLeft, mods, Qt::LeftButton, &handled, 0, nullptr);
        return handled;
    }
    void move(IPoint at, std::uint32_t mods = 0)
    {
        bool handled = false;
        tool.mouseMoveEvent(at, kLeft, mods, &handled, 0, nullptr);
    }
    void release(IPoint at, std::uint32_t mods = 0)
    {
        bool handled = false;
        tool.mouseReleaseEvent(at, 0, mods, Qt::LeftButton, &handled, 0, nullptr);
    }
    void drag(IPoint from, IPoint to, std::uint32_t mods = 0)
    {
        tool.mouseMoveEvent(from, 0, mods, nullptr, 0, nullptr); // hover first
        press(from, mods);
        move(to, mods);
        release(to, mods);
    }
    void showGuides(std::vector<GuidePosition> guides)
    {
        g.SetGuides(guides);
        g.SetGuidesVisible(true);
    }
};

} // namespace

TEST(GuideTool, PullsANewGuideFromTheRuler)
{
    GuideToolHarness h(true, 5.0, {100, 40});
    // Locked: the press is taken and nothing starts.
    int notices = 0;
    Guidelines::SetLockedNotice([&](QWidget*) { ++notices; });
    h.g.SetLocked(true);
    EXPECT_TRUE(h.press(h.view(100, 30)));
    EXPECT_FALSE(h.tool.IsDragging());
    EXPECT_EQ(notices, 1);
    h.g.SetLocked(false);
    Guidelines::SetLockedNotice({});

    const IPoint to = h.view(100, 40.6);
    ASSERT_NEAR(h.f.window->MasterViewport()->ViewToImage(DPoint{double(to.x), double(to.y)}).y, 40.6, 1e-9);
    EXPECT_TRUE(h.press(h.view(30, 30)));
    h.move(to);
    EXPECT_TRUE(h.tool.DragLine()->IsVisible());
    h.release(to);
    ASSERT_EQ(h.g.GetGuides().size(), 1u);
    EXPECT_EQ(h.g.GetGuides()[0], (GuidePosition{100, 41, 0}));
    EXPECT_EQ(h.tool.commits, std::vector<QString>{QStringLiteral("New Guidelines")});
    EXPECT_TRUE(h.g.GuidesVisible());
    EXPECT_FALSE(h.tool.DragLine()->IsVisible());
}

TEST(GuideTool, DropsAPulledGuideOutsideTheViewAndIgnoresAClickInPlace)
{
    GuideToolHarness h(true, 1.0, {100, 50});
    h.press(h.view(30, 30));
    h.move({50, -20});
    h.release({50, -20});
    EXPECT_TRUE(h.g.GetGuides().empty());
    EXPECT_TRUE(h.tool.commits.empty());

    GuideToolHarness free(false, 1.0, {100, 50});
    free.showGuides({{50, 0, 90}});
    free.drag(free.view(50, 40), free.view(50, 40));
    EXPECT_EQ(free.g.GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}}));
    EXPECT_TRUE(free.tool.commits.empty());
}

TEST(GuideTool, MovesCopiesAndMergesGuides)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{50, 0, 90}, {150, 0, 90}});

    // Alt+Shift copies.
    h.drag(h.view(50, 40), h.view(80, 40), kAltMod | kShiftMod);
    EXPECT_EQ(h.g.GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}, {150, 0, 90}, {80, 0, 90}}));
    EXPECT_EQ(h.tool.commits.back(), QStringLiteral("New Guidelines"));

    // A plain drag moves.
    h.drag(h.view(150, 40), h.view(120, 40));
    EXPECT_EQ(h.g.GetGuides()[1], (GuidePosition{120, 0, 90}));
    EXPECT_EQ(h.tool.commits.back(), QStringLiteral("Refresh Guidelines"));

    // Moved onto another guide: the two become one, nothing stays hidden.
    h.drag(h.view(120, 40), h.view(80, 40), kAltMod); // Alt: no snapping
    EXPECT_EQ(h.g.GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}, {80, 0, 90}}));
    EXPECT_EQ(h.tool.commits.size(), 3u);
    EXPECT_EQ(h.tool.commits.back(), QStringLiteral("Refresh Guidelines"));
    EXPECT_EQ(guidesToString(h.g.GetGuides()).indexOf(QStringLiteral("777")), -1);
}

// With Control the pointer's image point goes down to a multiple of ten on
// both axes, so either kind of guide lands on one.
TEST(GuideTool, ControlDragsToMultiplesOfTen)
{
    const struct {
        GuidePosition guide;
        IPoint from, to;
        GuidePosition want;
    } cases[] = {
        {{100, 50, 0}, {40, 50}, {40, 77}, {100, 70, 0}},
        {{50, 50, 90}, {50, 40}, {87, 40}, {80, 50, 90}},
    };
    for (const auto& c : cases) {
        GuideToolHarness h(false, 1.0, {100, 50});
        h.showGuides({c.guide});
        h.drag(h.view(c.from.x, c.from.y), h.view(c.to.x, c.to.y), kControlMod);
        ASSERT_EQ(h.g.GetGuides().size(), 1u);
        EXPECT_EQ(h.g.GetGuides()[0], c.want) << c.guide.angle;
    }
}

TEST(GuideTool, RotatesInStepsAndSnapsOnlyAcrossTheGuide)
{
    const struct {
        std::uint32_t mods;
        float angle;
    } cases[] = {{kAltMod, 5.0f}, {kAltMod | kControlMod, 5.71f}};
    for (const auto& c : cases) {
        GuideToolHarness h(false, 1.0, {100, 50});
        h.showGuides({{100, 50, 0}});
        // The rotation handle sits 17 view pixels right of the pivot.
        const IPoint handle = h.view(117, 50);
        h.tool.mouseMoveEvent(handle, 0, c.mods, nullptr, 0, nullptr);
        EXPECT_EQ(h.tool.HoverPart(), kPartRotate);
        h.press(handle, c.mods);
        const IPoint to = h.view(200, 60); // atan(10 / 100) = 5.71° from the pivot
        h.move(to, c.mods);
        h.release(to, c.mods);
        ASSERT_EQ(h.g.GetGuides().size(), 1u);
        EXPECT_NEAR(h.g.GetGuides()[0].angle, c.angle, 1e-4);
    }
    {
        // In hundredths of a degree, one view pixel further out still turns
        // it: atan(10 / 101) = 5.65°.
        GuideToolHarness r(false, 1.0, {100, 50});
        r.showGuides({{100, 50, 0}});
        const IPoint handle = r.view(117, 50);
        r.tool.mouseMoveEvent(handle, 0, 0, nullptr, 0, nullptr);
        r.press(handle);
        r.move(r.view(200, 60));
        r.move(r.view(201, 60));
        r.release(r.view(201, 60));
        ASSERT_EQ(r.g.GetGuides().size(), 1u);
        EXPECT_NEAR(r.g.GetGuides()[0].angle, 5.65f, 1e-4);
    }

    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{100, 30, 0}});
    EXPECT_EQ(h.tool.SnapFlags(), 247u);
    h.tool.mouseMoveEvent(h.view(60, 30), 0, 0, nullptr, 0, nullptr);
    h.press(h.view(60, 30));
    h.move(h.view(62, 97));
    EXPECT_EQ(h.tool.SnapFlags(), 503u);
    EXPECT_EQ(h.tool.SnappedX(), 0);
    EXPECT_EQ(h.tool.SnappedY(), 1);
    h.release(h.view(62, 97));
    EXPECT_EQ(h.g.GetGuides()[0], (GuidePosition{100, 100, 0}));
}

TEST(GuideTool, EscapeRestoresTheMovedGuide)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{50, 0, 90}});
    h.tool.mouseMoveEvent(h.view(50, 40), 0, 0, nullptr, 0, nullptr);
    h.press(h.view(50, 40));
    h.move(h.view(70, 40));
    EXPECT_EQ(h.g.GetGuides()[0].angle, GuideHiddenAngle);
    bool handled = false;
    h.tool.keyPressEvent(Qt::Key_Escape, 0, false, &handled, 0);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(h.tool.IsDragging());
    EXPECT_EQ(h.g.GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}}));
    EXPECT_TRUE(h.tool.commits.empty());
}

TEST(GuideTool, ItsCursorsAreDrawnAndLoad)
{
    for (int i = 0; i < GuideTool::kCursorCount; ++i)
        EXPECT_FALSE(Style::loadCursor(GuideTool::CursorName(i)).pixmap().isNull()) << GuideTool::CursorName(i);
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{50, 0, 90}, {0, 30, 0}});
    h.tool.mouseMoveEvent(h.view(50, 60), 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(h.tool.CurrentCursor(), GuideTool::kCursorSplitHor);
    EXPECT_TRUE(h.tool.PivotMarker()->IsVisible());
    // The pivot marker sits on the hovered guide's pivot, in whole view pixels.
    const DPoint marker = h.tool.PivotMarker()->Transform().map({0, 0});
    EXPECT_EQ(marker.x, h.view(50, 0).x);
    EXPECT_EQ(marker.y, h.view(50, 0).y);
    h.tool.mouseMoveEvent(h.view(150, 30), 0, kAltMod | kShiftMod, nullptr, 0, nullptr);
    EXPECT_EQ(h.tool.CurrentCursor(), GuideTool::kCursorSplitVerCopy);

    // Hot spots: the split cursors keep their image's default; the move
    // cursor's sits at (3.5, 1.5) at style scale 1.
    h.showGuides({{50, 0, 90}, {0, 30, 0}, {150, 80, 45}});
    auto hotSpot = [&] { return h.f.window->MasterViewport()->Widget()->cursor().hotSpot(); };
    h.tool.mouseMoveEvent(h.view(50, 60), 0, 0, nullptr, 0, nullptr);
    ASSERT_EQ(h.tool.CurrentCursor(), GuideTool::kCursorSplitHor);
    EXPECT_EQ(hotSpot(), Style::loadCursor("split_hor_cursor.svg").hotSpot());
    h.tool.mouseMoveEvent(h.view(120, 50), 0, 0, nullptr, 0, nullptr);
    ASSERT_EQ(h.tool.CurrentCursor(), GuideTool::kCursorMove);
    EXPECT_EQ(hotSpot(), QPoint(4, 2));
    for (int outside : {-1, int(GuideTool::kCursorCount)})
        EXPECT_STREQ(GuideTool::CursorName(outside), "");
}

// Over a guide its pivot marker, the two rotation rings 17 view pixels
// either side and the end squares are painted: the frame differs from the
// one without hover around those points and nowhere else along the guide.
TEST(GuideTool, PivotHandlesAndEndsArePainted)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{100, 50, 0}});
    auto frameHovering = [&](IPoint at) {
        h.tool.mouseMoveEvent(at, 0, 0, nullptr, 0, nullptr);
        h.f.gpu()->Render();
        return h.f.gpu()->Context()->device->backBuffer().copy();
    };
    const QImage plain = frameHovering(h.view(60, 90));
    ASSERT_FALSE(h.tool.PivotMarker()->IsVisible());
    const QImage hovered = frameHovering(h.view(60, 50));
    ASSERT_TRUE(h.tool.PivotMarker()->IsVisible());
    // Rows above the guide only: the guide's own line runs through the centres.
    auto changedAbove = [&](IPoint c) {
        int n = 0;
        for (int y = c.y - 6; y < c.y; ++y)
            for (int x = std::max(0, c.x - 6); x <= std::min(plain.width() - 1, c.x + 6); ++x)
                n += hovered.pixel(x, y) != plain.pixel(x, y);
        return n;
    };
    EXPECT_GE(changedAbove(h.view(83, 50)), 4);
    EXPECT_GE(changedAbove(h.view(100, 50)), 3);
    EXPECT_GE(changedAbove(h.view(117, 50)), 4);
    EXPECT_EQ(changedAbove(h.view(150, 50)), 0);
    // The end squares sit 4.5 view pixels inside the view's edges.
    const int row = h.view(100, 50).y;
    EXPECT_GE(changedAbove({4, row}), 8);
    EXPECT_GE(changedAbove({plain.width() - 5, row}), 8);
    EXPECT_EQ(changedAbove({40, row}), 0);
}

// Leaving the window takes every marker off it, also one already taken off.
TEST(GuideTool, DetachingLeavesNoMarkerConnected)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    GPU::Decoration* pivot = h.tool.PivotMarker();
    ASSERT_TRUE(pivot->IsConnected());
    h.f.window->DisconnectDecoration(0, pivot);
    h.f.window->SetTool(nullptr);
    EXPECT_FALSE(pivot->IsConnected());
}

namespace {

// Where the line through p at angle deg leaves the rectangle going forwards (+1) or backwards (-1).
DPoint guideExitPoint(DPoint p, double deg, double l, double t, double r, double b, int sense)
{
    const double ux = sense * std::cos(deg * M_PI / 180), uy = sense * std::sin(deg * M_PI / 180);
    double s = 1e300;
    if (ux > 1e-12)
        s = std::min(s, (r - p.x) / ux);
    if (ux < -1e-12)
        s = std::min(s, (l - p.x) / ux);
    if (uy > 1e-12)
        s = std::min(s, (b - p.y) / uy);
    if (uy < -1e-12)
        s = std::min(s, (t - p.y) / uy);
    return {p.x + s * ux, p.y + s * uy};
}

} // namespace

TEST(GuideTool, DraggingAnEndSlidesItAlongItsEdgeAndKeepsThePivotsShare)
{
    // An end on a side edge slides vertically, one on the top or bottom
    // edge horizontally, each by the pointer's offset from the pivot; the
    // last ones slide past the corner and the line is clipped there.
    const struct {
        float angle;
        int part;
        DPoint to; // the pointer, image pixels
    } cases[] = {{30.0f, kPartEnd2, {300, 0}},
                 {60.0f, kPartEnd1, {60, -100}},
                 {120.0f, kPartEnd2, {140, 150}},
                 {-30.0f, kPartEnd1, {-100, 90}},
                 // Slid far past the view: the line through both ends still reaches it.
                 {30.0f, kPartEnd2, {300, 3000}},
                 {-30.0f, kPartEnd1, {-100, -3000}},
                 {60.0f, kPartEnd1, {3000, -100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        GuideToolHarness h(false, 1.0, {100, 50});
        const DPoint pivot{100, 50};
        h.showGuides({{pivot.x, pivot.y, c.angle}});
        const ISize vs = h.f.window->MasterViewport()->GetViewportSize();
        const DPoint tl = h.f.window->MasterViewport()->ViewToImage(DPoint{0, 0});
        const DPoint br =
            h.f.window->MasterViewport()->ViewToImage(DPoint{double(vs.width), double(vs.height)});
        const DPoint e1 = guideExitPoint(pivot, c.angle, tl.x, tl.y, br.x, br.y, -1);
        const DPoint e2 = guideExitPoint(pivot, c.angle, tl.x, tl.y, br.x, br.y, +1);
        const DPoint moved = c.part == kPartEnd1 ? e1 : e2, fixed = c.part == kPartEnd1 ? e2 : e1;
        const bool side = std::fabs(moved.x - tl.x) < 1e-6 || std::fabs(moved.x - br.x) < 1e-6;

        // Grab the end from just inside the line.
        const double ux = (fixed.x - moved.x) / std::hypot(fixed.x - moved.x, fixed.y - moved.y);
        const double uy = (fixed.y - moved.y) / std::hypot(fixed.x - moved.x, fixed.y - moved.y);
        const IPoint grab = h.view(moved.x + 2 * ux, moved.y + 2 * uy);
        h.tool.mouseMoveEvent(grab, 0, kAltMod, nullptr, 0, nullptr);
        ASSERT_EQ(h.tool.HoverPart(), c.part);
        h.press(grab, kAltMod);
        const IPoint to = h.view(c.to.x, c.to.y);
        h.move(to, kAltMod);
        h.release(to, kAltMod);

        const DPoint at = h.f.window->MasterViewport()->ViewToImage(DPoint{double(to.x), double(to.y)});
        const DPoint slid =
            side ? DPoint{moved.x, moved.y + at.y - pivot.y} : DPoint{moved.x + at.x - pivot.x, moved.y};
        const double share = std::hypot(moved.x - pivot.x, moved.y - pivot.y) /
                             std::hypot(fixed.x - moved.x, fixed.y - moved.y);
        // The new line runs from where it leaves the view past the slid end to the fixed end.
        const DPoint a = guideExitPoint(fixed, std::atan2(slid.y - fixed.y, slid.x - fixed.x) * 180 / M_PI,
                                        tl.x, tl.y, br.x, br.y, +1);
        const DPoint want{a.x + (fixed.x - a.x) * share, a.y + (fixed.y - a.y) * share};
        // Slid vertically the angle reads towards growing x, else towards growing y.
        double deg = std::atan2(fixed.y - slid.y, fixed.x - slid.x) * 180 / M_PI;
        if (side && deg > 90)
            deg -= 180;
        else if (side && deg <= -90)
            deg += 180;
        else if (!side && deg < 0)
            deg += 180;

        ASSERT_EQ(h.g.GetGuides().size(), 1u);
        const GuidePosition& g = h.g.GetGuides()[0];
        EXPECT_EQ(g.x, std::round(want.x));
        EXPECT_EQ(g.y, std::round(want.y));
        EXPECT_NEAR(g.angle, deg, 0.006);
        EXPECT_EQ(h.tool.commits, std::vector<QString>{QStringLiteral("Refresh Guidelines")});
    }
}

TEST(GuideTool, DoubleClickPutsThePivotUnderThePointer)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{100, 50, 30.0f}});
    const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
    // Three pixels off the line, still close enough to hover it.
    const IPoint at = h.view(100 + 70 * c - 3 * s, 50 + 70 * s + 3 * c);
    auto doubleClick = [&] {
        bool handled = false;
        h.tool.mouseMoveEvent(at, 0, 0, nullptr, 0, nullptr);
        h.tool.mouseDoubleClickEvent(at, kLeft, 0, Qt::LeftButton, &handled, 0, nullptr);
        return handled;
    };

    // Locked guides take the click and stay.
    Guidelines::SetLockedNotice([](QWidget*) {});
    h.g.SetLocked(true);
    EXPECT_TRUE(doubleClick());
    EXPECT_EQ(h.g.GetGuides(), (std::vector<GuidePosition>{{100, 50, 30.0f}}));
    h.g.SetLocked(false);
    Guidelines::SetLockedNotice({});

    EXPECT_TRUE(doubleClick());
    // The foot of the perpendicular from the click onto the guide, in whole pixels.
    const DPoint i = h.f.window->MasterViewport()->ViewToImage(DPoint{double(at.x), double(at.y)});
    const double along = (i.x - 100) * c + (i.y - 50) * s;
    const GuidePosition want{std::round(100 + along * c), std::round(50 + along * s), 30.0f};
    EXPECT_EQ(h.g.GetGuides(), std::vector<GuidePosition>{want});
    EXPECT_EQ(h.tool.commits, std::vector<QString>{QStringLiteral("Refresh Guidelines")});

    // Again on the same spot: the pivot is there already, nothing is recorded.
    EXPECT_TRUE(doubleClick());
    EXPECT_EQ(h.g.GetGuides(), std::vector<GuidePosition>{want});
    EXPECT_EQ(h.tool.commits.size(), 1u);
}

// At style scale 1 the pivot marker's cross has arms from 3.5 to 7.5
// pixels out, each a pixel shorter on its outer (right, bottom) or inner
// (left, top) end.
TEST(GuideTool, ThePivotMarkerIsACrossWithAGap)
{
    CommitRecordingGuideTool tool(false);
    const GPU::Decoration* pivot = tool.PivotMarker();
    std::vector<std::vector<DPoint>> lines;
    for (int i = 0; i < pivot->ShapeCount(); ++i)
        if (auto* line = dynamic_cast<const GPU::cShapeLine*>(pivot->Shape(i)))
            lines.push_back(line->points());
    const std::vector<std::vector<DPoint>> want = {
        {{-4.5, 0}, {-7.5, 0}}, {{3.5, 0}, {6.5, 0}}, {{0, -4.5}, {0, -7.5}}, {{0, 3.5}, {0, 6.5}}};
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(lines[i][k].x, want[i][k].x) << i;
            EXPECT_EQ(lines[i][k].y, want[i][k].y) << i;
        }
}

// Shift going down with Alt (a copy) and up again is taken while a guide is
// under the pointer, the first one included, and left alone over bare image.
TEST(GuideTool, ShiftWithAltIsTakenOnlyOverAGuide)
{
    GuideToolHarness h(false, 1.0, {100, 50});
    h.showGuides({{50, 0, 90}, {150, 0, 90}});
    const struct {
        double x;
        bool taken;
    } cases[] = {{50, true}, {150, true}, {100, false}};
    for (const auto& c : cases) {
        h.tool.mouseMoveEvent(h.view(c.x, 40), 0, 0, nullptr, 0, nullptr);
        bool down = false, up = false;
        h.tool.keyPressEvent(Qt::Key_Shift, kAltMod | kShiftMod, false, &down, 0);
        h.tool.keyReleaseEvent(Qt::Key_Shift, kAltMod, false, &up, 0);
        EXPECT_EQ(down, c.taken) << c.x;
        EXPECT_EQ(up, c.taken) << c.x;
    }
}

// A pulled guide scrolls the view when it leaves it only after the pointer
// has been inside once; the left and top edge rows count as inside.
TEST(GuideTool, PulledGuideScrollsOnlyAfterEnteringTheView)
{
    const struct {
        IPoint inside; // {-1, -1}: never inside
        IPoint out;
        bool scrolls;
    } cases[] = {{{0, 10}, {-30, 10}, true}, {{10, 0}, {10, -30}, true}, {{-1, -1}, {-30, 10}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside.x * 100 + c.inside.y);
        GuideToolHarness h(true, 5.0, {100, 40});
        h.press(h.view(30, 30));
        if (c.inside.x >= 0)
            h.move(c.inside);
        h.move(c.out);
        EXPECT_EQ(h.tool.AutoScrollRunning(), c.scrolls);
        h.release(c.out);
    }
}
