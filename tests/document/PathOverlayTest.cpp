// The path overlay: point-selection validity, anchors, marker drawing
// through a recording decoration, and the projective painter-path map.
#include "document/DocumentData.h"
#include "document/PathOverlay.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"
#include "document/WorkSpaceViewHooks.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"
#include "DocumentTestSupport.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <map>

using namespace Orvik;
using namespace Orvik::Document;
using DataStorage::VPath;
using DataStorage::VPaths;

namespace {

// Stands in for a real decoration and keeps what the overlay last sent, so that tests can read it
// back. Shapes are stored by id, and a later call for the same id overwrites the earlier one,
// while areaCalls goes on counting every call.
class RecordingDecoration : public OverlayDecoration {
public:
    struct Area {
        DRect rect;
        QColor colour;
    };
    void Reset(int, int, int, int) override { ++resets; }
    void SetPathShape(int, const VPaths* p, const QColor&) override { paths = p; }
    void SetAreaShape(int id, const DRect& rect, const QColor& colour, bool) override
    {
        areas[id] = {rect, colour};
        ++areaCalls;
    }
    void SetTransform(const Matrix3x3& t) override { transform = t; }
    Matrix3x3 GetTransform() const override { return transform; }
    void Update() override { ++updates; }
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() const override { return visible; }

    int resets = 0, updates = 0, areaCalls = 0;
    // A borrowed address, kept only to be compared. The overlay's shared pointer is what keeps the
    // paths alive.
    const VPaths* paths = nullptr;
    std::map<int, Area> areas;
    Matrix3x3 transform;
    bool visible = false;
};

// Path 0: move, line, cubic (control, control, end) = anchors 0, 1, 4.
// Path 1: move, line.
PathOverlay::PathsPtr twoPaths()
{
    PathOverlay::PathsPtr paths = PathOverlay::PathsPtr::make();
    SharedPtr<VPath, CloneViaCopyConstructor<VPath>> a = decltype(a)::make();
    a.data()->moveTo(0, 0);
    a.data()->lineTo(10, 0);
    // One cubic adds three nodes: 2 and 3 are controls and 4 is the end point. The selection tests
    // depend on these numbers.
    a.data()->cubicTo({12, 2}, {14, 4}, {16, 6});
    SharedPtr<VPath, CloneViaCopyConstructor<VPath>> b = decltype(b)::make();
    b.data()->moveTo(5, 5);
    b.data()->lineTo(6, 6);
    paths.data()->paths() = {a, b};
    return paths;
}

struct PathOverlayTest : ::testing::Test {
    PathOverlayTest()
    {
        auto o = std::make_unique<RecordingDecoration>();
        auto m = std::make_unique<RecordingDecoration>();
        // The raw pointers are taken before the move, because the overlay owns both decorations
        // afterwards. They stay valid as long as the overlay member lives.
        outline = o.get();
        markers = m.get();
        overlay = std::make_unique<PathOverlay>(std::move(o), std::move(m));
        // Sets the scale before any marker is drawn. The marker coordinates expected below, and
        // the tiny change of scale, are relative to this 1.0.
        overlay->Rescale(1.0);
    }
    RecordingDecoration* outline;
    RecordingDecoration* markers;
    std::unique_ptr<PathOverlay> overlay;
};

} // namespace

TEST(PathOverlaySelection, ValidityTable)
{
    const PathOverlay::PathsPtr paths = twoPaths();
    // Outer keys are path indices and inner numbers are node indices. A key of -1 stands for all
    // paths and a node of -1 for all points of a path. Explicit nodes need a real path index,
    // since a node number means nothing across several paths.
    const struct {
        PathOverlay::PointSelection selection;
        bool valid;
    } cases[] = {
        {{}, true},
        {{{-1, {}}}, true},
        {{{-1, {-1}}}, true},
        {{{-1, {2}}}, false},         // a leading -1 key with explicit nodes
        {{{0, {0, 1, 4}}}, true},     // anchors
        {{{0, {2}}}, false},          // control node
        {{{0, {3}}}, false},          // second control node
        {{{0, {5}}}, false},          // past the last node
        {{{0, {-1}}, {1, {1}}}, true},
        {{{2, {0}}}, false},          // past the last path
        {{{-2, {0}}}, false},         // negative path index
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathOverlay::IsSelectionValid(c.selection, paths.get()), c.valid)
            << ::testing::PrintToString(c.selection);
    // The last argument set to false lifts the anchors-only rule, so control node 2 of path 0 is
    // accepted.
    EXPECT_TRUE(PathOverlay::IsSelectionValid({{0, {2}}}, paths.get(), false));
    EXPECT_EQ(PathOverlay::AnchorIndices(*paths->paths()[0]), (std::vector<int>{0, 1, 4}));
}

TEST(PathOverlaySelection, SelectPoint)
{
    PathOverlay::PointSelection s;
    // Point 4 is added before point 1, and the result still compares equal to {1, 4}.
    PathOverlay::SelectPoint(s, 0, 4, false);
    PathOverlay::SelectPoint(s, 0, 1, false);
    PathOverlay::SelectPoint(s, 1, 0, false);
    EXPECT_EQ(s, (PathOverlay::PointSelection{{0, {1, 4}}, {1, {0}}}));
    // With true the new point replaces the whole selection, so the points of path 0 go as well as
    // point 0 of path 1.
    PathOverlay::SelectPoint(s, 1, 1, true);
    EXPECT_EQ(s, (PathOverlay::PointSelection{{1, {1}}}));
    s = {{-1, {-1}}};
    PathOverlay::SelectPoint(s, 0, 0, false); // everything is selected already
    EXPECT_EQ(s, (PathOverlay::PointSelection{{-1, {-1}}}));
}

TEST_F(PathOverlayTest, MarkersFollowTheSelection)
{
    const auto paths = twoPaths();
    // An empty selection draws the outline alone. Markers need at least one path named in the
    // selection.
    overlay->SetPaths(paths, {}, Matrix3x3(), false);
    EXPECT_EQ(overlay->MarkerCount(), 0); // outline only
    EXPECT_TRUE(outline->visible);
    EXPECT_EQ(outline->paths, paths.get());
    EXPECT_FALSE(markers->visible);

    // All paths with all points gives three anchors from path 0 and two from path 1, hence five
    // markers. The control nodes 2 and 3 get none.
    overlay->SetPaths(paths, {{-1, {-1}}}, Matrix3x3(), false);
    EXPECT_EQ(overlay->MarkerCount(), 5);
    EXPECT_TRUE(markers->visible);
    // Each marker takes two shape ids, the inner square first and its outline second: 1 and 2 for
    // the first marker, 9 and 10 for the fifth.
    EXPECT_EQ(markers->areas[1].colour, overlay->Colour()); // selected inner square
    // Anchor (0,0) with size 7: outline square from -3.5 to 2.5.
    EXPECT_DOUBLE_EQ(markers->areas[2].rect.left, -3.5);

    // Path 0 is named without any points, so its anchors are drawn but unselected: white inside
    // with a black outline.
    overlay->SetPaths(paths, {{0, {}}}, Matrix3x3(), true);
    // Three markers use ids 1 to 6. Ids 7 to 10 are left from the previous five and are given an
    // inverted rectangle, its right edge less than its left, which is how the check below
    // recognises a hidden marker.
    EXPECT_EQ(overlay->MarkerCount(), 3);
    EXPECT_EQ(markers->areas[1].colour, QColor(Qt::white));
    EXPECT_EQ(markers->areas[2].colour, QColor(Qt::black));
    // The two surplus markers are hidden, their shapes kept.
    for (int id : {7, 8, 9, 10})
        EXPECT_LT(markers->areas[id].rect.right, markers->areas[id].rect.left) << id;
}

TEST_F(PathOverlayTest, TinyScaleChangeDoesNotRedraw)
{
    overlay->SetPaths(twoPaths(), {{-1, {-1}}}, Matrix3x3(), false);
    // The number of SetAreaShape calls serves as the sign of a redraw.
    const int calls = markers->areaCalls;
    // A change of one part in ten million counts as the same scale and sends no shapes, while the
    // doubling below must send them again.
    overlay->Rescale(1.0 + 1e-7);
    EXPECT_EQ(markers->areaCalls, calls);
    overlay->Rescale(2.0);
    EXPECT_GT(markers->areaCalls, calls);
}

TEST_F(PathOverlayTest, NoPathsHidesBoth)
{
    overlay->SetPaths(twoPaths(), {{-1, {-1}}}, Matrix3x3(), false);
    // The paths from the call above are held by nobody but the overlay. Once it lets go of them
    // the outline must be given null, or it would keep the address of freed paths.
    overlay->SetPaths({}, {}, std::nullopt, false);
    EXPECT_FALSE(outline->visible);
    EXPECT_FALSE(markers->visible);
    EXPECT_EQ(outline->paths, nullptr);
}

TEST(PathOverlayTransform, PainterPathThroughProjectiveMatrix)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.cubicTo(10, 5, 5, 10, 0, 10);
    EXPECT_EQ(TransformPainterPath(path, Matrix3x3()), path);
    EXPECT_EQ(TransformPainterPath(path, Matrix3x3::translation(3, 4)), path.translated(3, 4));
    // w = 1 + x/10: (10,0) -> (5,0); (0,10) stays.
    const Matrix3x3 projective(1, 0, 0.1, 0, 1, 0, 0, 0, 1);
    // Control points are mapped like end points, each divided by its own w. The second control
    // (5,10) has w = 1.5 and goes to about (3.33, 6.67).
    const QPainterPath out = TransformPainterPath(path, projective);
    // Five elements go in and five come out: move, line and three for the cubic, which stays a
    // curve and is not split into lines.
    ASSERT_EQ(out.elementCount(), path.elementCount());
    EXPECT_DOUBLE_EQ(out.elementAt(1).x, 5.0);
    EXPECT_TRUE(out.elementAt(2).isCurveTo());
    // The end point (0,10) has x = 0, so w is 1 and it does not move.
    EXPECT_DOUBLE_EQ(out.elementAt(4).y, 10.0);
    EXPECT_DOUBLE_EQ(out.elementAt(2).x, 5.0); // (10,5) -> (10/2, 5/2)
}

namespace {

// The overlay draws only in a window whose pane shows an image.
class OverlayPane : public WorkSpaceViewport {
public:
    QColor CanvasColor() const override { return {}; }
    void SetCanvasColor(const QColor&) override {}
    Checkerboard GetCheckerboard() const override { return {}; }
    void SetCheckerboard(const Checkerboard&) override {}
    bool BlockSignals(bool) override { return false; }
    void ConnectBase(DataStorage::DataPyramid*, float) override {}
    void DisconnectSource(DataStorage::DataPyramid*) override {}
    bool IsConnected(DataStorage::DataPyramid*) const override { return false; }
    void ShowChannels(DataStorage::DataPyramid*, std::uint32_t) override {}
    // The same size as the document that the test below puts into the workspace.
    ISize ImageSize() const override { return {64, 64}; }
    DAffineTransform ImageToViewTransform() const override { return {}; }
    Orvik::Document::Detail::SceneViewport* SceneView() override { return nullptr; }
};

class OverlayWindow : public TestSupport::StubWindow {
public:
    WorkSpaceViewport* MasterView() override { return &pane; }
    OverlayPane pane;
};

} // namespace

TEST(PathOverlayWorkSpace, CommitWithPathBitsShowsTheActivePath)
{
    // Declared before the workspace, so it is destroyed after it.
    OverlayWindow window;
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(64, 64);
    DocPath::ptr_t path(new DocPath);
    path.data()->data = DocPath::DataPtr::make();
    path.data()->data.data()->paths = twoPaths();
    const std::int32_t pathId = doc.data()->AddPath(path, true, 0, 1);
    WorkSpace ws(3, false);
    ws.SetDocument(doc);
    auto o = std::make_unique<RecordingDecoration>();
    // Taken before the move, since the overlay owns the decoration from then on.
    RecordingDecoration* outline = o.get();
    ws.SetPathOverlay(std::make_unique<PathOverlay>(std::move(o), std::make_unique<RecordingDecoration>()));
    ws.SetImageWindow(&window);

    // This transaction changes the active path but reports no change bits, so Commit has no reason
    // to hand the path to the overlay.
    ws.BeginTransaction(QStringLiteral("Select path"), QString(), 5);
    ws.ActiveLayersForEdit().activePath = pathId;
    ws.Commit(); // no path bits: the overlay stays empty
    EXPECT_FALSE(ws.GetPathOverlay()->Paths());

    ws.BeginTransaction(QStringLiteral("Select points"), QString(), 5);
    ws.ActiveLayersForEdit().pathPointSelection = {{0, {1}}};
    // The 0x1000 bit is what makes this Commit update the overlay. The path made active by the
    // earlier transaction arrives now, together with the selected point.
    ws.NotifyChanges(0x1000);
    ws.Commit();
    // The overlay shares the document's own path data, so the addresses are equal.
    EXPECT_EQ(ws.GetPathOverlay()->Paths().get(), path->data->paths.get());
    EXPECT_EQ(ws.GetPathOverlay()->Selection(), (PathOverlay::PointSelection{{0, {1}}}));
    EXPECT_TRUE(outline->visible);
    // The workspace was given the plain address of a local window, so it is told to drop it before
    // the test ends.
    ws.SetImageWindow(nullptr);
}
