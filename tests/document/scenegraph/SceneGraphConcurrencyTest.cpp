// Validation on the graph's work thread: the visible part first, and a
// change during a job restarting it without announcing a half result.
#include "GraphHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace sgc = Orvik::Document::Detail;

namespace {

constexpr ISize kAsyncDoc{512, 384};
// The idle priority is SCHED_IDLE on Linux: on a busy machine the work
// thread would wait for an idle core while settle() runs out.
constexpr int kWorkPriority = QThread::NormalPriority;

// Processes events until the graph is validated with nothing pending (a
// guard against hanging, not a timing check).
bool settle(cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g.GetRunState() == cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

struct AsyncScene {
    AsyncScene()
        : a(solidLayer(1, {0, 0, 512, 384}, 200, 20, 20, 255)), b(solidLayer(2, {30, 40, 500, 300}, 20, 20, 200, 128)),
          doc(documentOf(kAsyncDoc, {b, a}))
    {
        QObject::connect(&g, &cSceneGraph::Validated, [this] { ++validated; });
        QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Updated,
                         [this](int, const DataStorage::Region& area) {
                             areas.push_back(area);
                             if (onPass)
                                 onPass();
                         });
        showDocument(g, doc);
        g.Validate(sgc::SGValidateFullSync); // the first render builds the shown pyramid
        view.visible = DRect{100.5, 70.2, 300.7, 250.1};
        g.SetViewport(&view);
        validated = 0;
    }
    ~AsyncScene() { g.SetViewport(nullptr); }

    void editEverything()
    {
        g.InvalidateNode(2, DataStorage::ChannelSet(kRgba));
    }

    FakeViewport view;
    Layer::ptr_t a, b;
    DocumentData::ptr_t doc;
    std::vector<Region> areas;
    std::function<void()> onPass;
    int validated = 0;
    // Last, so it goes first: stopping a running job delivers its report,
    // which the connections above still take.
    cSceneGraph g{kWorkPriority, false};
};

} // namespace

TEST(SceneGraphConcurrency, AQuarterVisibleRendersTheAlignedVisiblePartFirst)
{
    AsyncScene s;
    s.editEverything();
    ASSERT_TRUE(settle(s.g));
    EXPECT_EQ(s.validated, 1);
    ASSERT_EQ(s.areas.size(), 2u);
    EXPECT_EQ(s.areas[0].boundingRect(), (IRect{64, 64, 320, 256}));
    Region rest = s.areas[1];
    rest.unite(s.areas[0]);
    EXPECT_EQ(rest.boundingRect(), (IRect{0, 0, 512, 384}));
    EXPECT_EQ(pixelAt(*s.g.GetCompositePlane(), 10, 10).r, 200);
}

TEST(SceneGraphConcurrency, TheWholeImageVisibleIsOnePass)
{
    AsyncScene s;
    s.view.visible = DRect{0, 0, 512, 384};
    s.editEverything();
    ASSERT_TRUE(settle(s.g));
    EXPECT_EQ(s.validated, 1);
    EXPECT_EQ(s.areas.size(), 1u);
}

TEST(SceneGraphConcurrency, AChangeDuringAJobRestartsItWithoutAnIntermediateValidated)
{
    AsyncScene s;
    int validatedAtEdit = -1;
    s.onPass = [&] {
        if (s.areas.size() == 1) {
            validatedAtEdit = s.validated;
            s.editEverything(); // while the job waits for this pass to be taken
        }
    };
    s.editEverything();
    ASSERT_TRUE(settle(s.g));
    EXPECT_EQ(validatedAtEdit, 0);
    EXPECT_EQ(s.validated, 1);
    EXPECT_GE(s.areas.size(), 3u);
    EXPECT_TRUE(s.g.Composite().level(0).dirty.isEmpty());
}

TEST(SceneGraphConcurrency, ASynchronousValidationDuringAJobLeavesNothingBehind)
{
    AsyncScene s;
    for (int round = 0; round < 5; ++round) {
        s.editEverything();
        QCoreApplication::processEvents(); // the job starts on the work thread
        s.editEverything();
        s.g.Validate(sgc::SGValidateFullSync);
        EXPECT_TRUE(s.g.Composite().level(0).dirty.isEmpty()) << round;
        ASSERT_TRUE(settle(s.g)) << round;
        EXPECT_EQ(pixelAt(*s.g.GetCompositePlane(), 200, 200).b, 110) << round; // 200 over 20 at 128/255
    }
}

TEST(SceneGraphConcurrency, TheVisibleFirstRectangleIsScaledToTheLevel)
{
    // At 1/4 the job renders level 2; the 64-aligned visible rectangle
    // (64, 64, 320, 256) becomes (16, 16, 80, 64) there, not the same numbers.
    const Layer::ptr_t a = solidLayer(1, {0, 0, 1100, 800}, 200, 20, 20, 255);
    const DocumentData::ptr_t doc = documentOf({1100, 800}, {a});
    // Before the graph: a job stopped by its destructor still reads the
    // viewport and reports here.
    FakeViewport view;
    std::vector<int> levels;
    std::vector<IRect> rendered;
    cSceneGraph g(kWorkPriority, false);
    showDocument(g, doc);
    g.Validate(sgc::SGValidateFullSync);
    view.scale = 0.25;
    view.visible = DRect{100.5, 70.2, 300.7, 250.1};
    g.SetViewport(&view);
    QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Updated,
                     [&](int, const DataStorage::Region&) { levels.push_back(g.CompositePyramid().currentLevel()); });
    g.InvalidateNode(1, DataStorage::ChannelSet(kRgba));
    // The first pass leaves exactly the rest of level 2 dirty.
    QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Updated, [&](int, const DataStorage::Region&) {
        if (rendered.empty()) {
            Region left = g.Composite().level(2).dirty.totalRegion();
            Region all(IRect{0, 0, 275, 200});
            all.subtract(left);
            rendered.push_back(all.boundingRect());
        }
    });
    ASSERT_TRUE(settle(g));
    g.SetViewport(nullptr);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 2);
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered.front(), (IRect{16, 16, 80, 64}));
}
