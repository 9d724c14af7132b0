// The refinement panel on a small document: the data choice at opening,
// the calculation policy (restart without waiting, marks wait, nothing for
// unchanged results), switching Mask and Selection, Reset All, OK and
// Cancel, and the view modes.

#include "support/PostedCalls.h"

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "masking/refine/RefineThread.h"
#include "RefineDocSupport.h"
#include "RefineThreadSupport.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "support/TestGates.h"
#include "tools/base/DataUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace RefineDialogTest {

using namespace Orvik;
using namespace Orvik::DataStorage;
using Document::Detail::cSceneGraph;
using ns_RefineEdge::calcParams;

using RefineDocTest::kBackground;
using RefineDocTest::kForeground;
using RefineDocTest::kOriginal;
constexpr ISize kSize{64, 48};

// Red left, blue right; the mask keeps the left half, the selection the
// top half.
struct EdgeDoc : RefineDocTest::RefineDoc {
    // maskOffset places the mask and the selection so that their edges stay
    // at the document's middle column and row; both are clear above
    // uncovered.y and left of uncovered.x.
    explicit EdgeDoc(bool withSelection, IPoint maskOffset = {0, 0}, IPoint uncovered = {0, 0},
                     IPoint layerOffset = {0, 0})
    {
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(kSize.width, kSize.height);
        std::vector<std::uint8_t> px(std::size_t(kSize.width * kSize.height * 3));
        for (int y = 0; y < kSize.height; ++y)
            for (int x = 0; x < kSize.width; ++x) {
                std::uint8_t* q = &px[std::size_t((y * kSize.width + x) * 3)];
                q[0] = x < kSize.width / 2 ? 220 : 20;
                q[1] = std::uint8_t(y * 3);
                q[2] = x < kSize.width / 2 ? 30 : 200;
            }
        addLayers(*doc.data(), kSize, px, [&](Document::RasterLayer& layer) {
            Document::ChannelPtr mask = Document::ChannelPtr::make(kSize, kTypeUInt8);
            mask.data()->fillRectMax(IRect{uncovered.x, uncovered.y, kSize.width / 2 - maskOffset.x, kSize.height});
            layer.SetMask(mask);
            layer.SetMaskOffset(maskOffset);
            layer.SetOffset(layerOffset);
        });
        if (withSelection) {
            Document::Selection::ptr_t selection(new Document::Selection);
            DataChannel channel(kSize, kTypeUInt8);
            channel.fillRectMax(IRect{uncovered.x, uncovered.y, kSize.width, kSize.height / 2 - maskOffset.y});
            selection.data()->SetChannel(Document::ChannelPtr::make(channel));
            selection.data()->SetOffset(maskOffset);
            selectionId = doc.data()->AddSelection(selection, 0, 0);
        }
        show(doc);
    }
};

using RefineDocTest::channelBytes;

std::vector<std::vector<std::uint8_t>> colourBytes(const PixelPlane& p)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (int id : {kChRed, kChGreen, kChBlue})
        if (const DataChannel* c = p.getChannel(id))
            out.push_back(channelBytes(*c));
    return out;
}

// A blue mark across the mask's edge, as a finished stroke leaves it.
void paintBlueMark(ToolUtils& tools)
{
    DataPyramid& blue = tools.blueMarks();
    DataChannel* level = blue.level(0).channelForWrite(blue.level(0).rect(), kChIndexed);
    level->fillRectMax(IRect{24, 8, 40, 40});
    tools.pushHistory();
}

void paintBlueMark(ToolUtils& tools, IRect r)
{
    DataPyramid& blue = tools.blueMarks();
    blue.level(0).channelForWrite(blue.level(0).rect(), kChIndexed)->fillRectMax(r);
    tools.pushHistory();
}

using OrvikTest::StageGate;

// Connects for a scope; a test that stops early still closes before its
// document goes.
struct Link {
    RefineEdgeUI& panel;
    Link(RefineEdgeUI& p, EdgeDoc& doc) : panel(p) { panel.OnConnect(&doc.data, nullptr); }
    ~Link()
    {
        if (panel.isConnected())
            panel.OnDisconnect(false);
    }
};

struct DialogFixture : ::testing::Test {
    std::unique_ptr<RefineEdgeUI> panel;

    void SetUp() override
    {
        panel = std::make_unique<RefineEdgeUI>();
        panel->setPollInterval(std::chrono::milliseconds(1));
    }
    Ui_RefineEdgeUIClass& ui() { return panel->form(); }
    ns_RefineEdge::calcThread& calc() { return panel->calculation(); }
    int runs() { return calc().stageRuns(ns_RefineEdge::eStageSmooth) + calc().stageRuns(ns_RefineEdge::eStageContrast); }
    static void edit(OrvikParam* row, int v)
    {
        row->setIntValue(v);
        emit row->valueChanged(v);
    }
    // Runs events until no calculation runs or waits to be handled.
    void settle()
    {
        for (int i = 0; i < 10000; ++i) {
            QCoreApplication::processEvents();
            if (panel->calculationIdle() && !calc().isRunning()) {
                QCoreApplication::processEvents();
                if (panel->calculationIdle() && !calc().isRunning() && !calc().needsRun())
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the calculation never became idle";
    }
};

TEST_F(DialogFixture, DataChoiceAtOpeningFollowsTheSelection)
{
    {
        EdgeDoc doc(true);
        const Link link(*panel, doc);
        EXPECT_TRUE(ui().btnUseSelect->isEnabled());
        EXPECT_TRUE(ui().btnUseSelect->isChecked());
        EXPECT_FALSE(ui().vDesaturate->isEnabled());
        EXPECT_TRUE(doc.ws->IsInTransaction());
        panel->OnDisconnect(false);
    }
    EdgeDoc doc(false);
    const Link link(*panel, doc);
    EXPECT_FALSE(ui().btnUseSelect->isEnabled());
    EXPECT_TRUE(ui().btnUseMask->isChecked());
    EXPECT_TRUE(ui().vDesaturate->isEnabled());
    // The defaults ask for nothing: no calculation at opening.
    EXPECT_FALSE(calc().isRunning());
    EXPECT_EQ(runs(), 0);
}

TEST_F(DialogFixture, RowChangeWhileRunningRestartsWithoutWaitingAndMarksWait)
{
    EdgeDoc doc(false);
    const Link link(*panel, doc);
    std::atomic<bool> hold{true};
    std::atomic<int> held{0};
    calc().stageHook = [&](int stage) {
        if (stage == ns_RefineEdge::eStageSmooth) {
            ++held;
            while (hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    edit(ui().vSmooth, 10);
    while (held == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(calc().isRunning());

    // Returns while the calculation is held: no wait, only the restart flag.
    edit(ui().vContrast, 20);
    EXPECT_TRUE(calc().isRunning());
    EXPECT_TRUE(calc().progress.isInterrupted());
    EXPECT_EQ(calc().requestedParams().contrast, 20);

    // A mark change waits for the calculation to stop before handing over:
    // the call posted here is delivered by that wait, while the held run
    // still has the old marks.
    const int before = calc().markVersion();
    int versionAtRelease = -2;
    QObject opener;
    QMetaObject::invokeMethod(
        &opener,
        [&] {
            versionAtRelease = calc().markVersion();
            hold = false;
        },
        Qt::QueuedConnection);
    paintBlueMark(panel->brushTools());
    panel->paramChanged();
    EXPECT_EQ(versionAtRelease, before) << "the marks were handed over to a running calculation";
    EXPECT_NE(before, panel->brushTools().currentStateId());
    EXPECT_EQ(calc().markVersion(), panel->brushTools().currentStateId());
    EXPECT_EQ(calc().requestedParams().strokeVersion, panel->brushTools().currentStateId());
    EXPECT_EQ(calc().requestedParams().noStrokes, 0);
    settle();
    calc().stageHook = nullptr;
    const calcParams done = calc().finishedParams();
    EXPECT_EQ(done.contrast, 20);
    EXPECT_EQ(done.strokeVersion, panel->brushTools().currentStateId());
    EXPECT_TRUE(calcParams::equals(panel->lastAppliedParams(), done));
}

// A run that finished while the GUI thread was busy waits in its finished
// signal; destroying the panel then must not wait for it forever.
TEST_F(DialogFixture, DestroyedWithAResultPendingEndsTheThread)
{
    EdgeDoc doc(false);
    panel->OnConnect(&doc.data, nullptr);
    ns_RefineEdge::calcThread& thread = calc();
    std::atomic<int> stages{0};
    thread.stageHook = [&](int) { ++stages; };
    // The connection leaves a call of its own queued.
    const int queued = OrvikTest::postedCallsTo(panel.get());
    edit(ui().vSmooth, 10);
    // No events run here: once its run is over the thread sits in its
    // finished signal, neither running nor finished.
    ASSERT_TRUE(OrvikTest::waitUntilCallPosted([this](const QObject* to) { return to == panel.get(); }, queued))
        << "the run's finished signal never came";
    ASSERT_GT(stages, 0);
    ASSERT_FALSE(thread.isRunning());
    ASSERT_FALSE(thread.wait(0)); // held by its undelivered finished signal
    // A hang here is the fault: end the process with a message instead.
    std::atomic<bool> destroyed{false};
    std::thread rescue([&] {
        for (int i = 0; i < 30000 && !destroyed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!destroyed) {
            std::fprintf(stderr, "destroying the panel waited for its thread for ever\n");
            std::_Exit(1);
        }
    });
    panel.reset();
    destroyed = true;
    rescue.join();
    doc.ws->CancelTransaction();
}

TEST_F(DialogFixture, UnchangedResultsStartNothing)
{
    EdgeDoc doc(false);
    const Link link(*panel, doc);
    edit(ui().vSmooth, 10);
    settle();
    const int after = runs();
    ASSERT_GT(after, 0);
    const auto mask = channelBytes(doc.mask());

    // Back to the values of the last calculation.
    edit(ui().vSmooth, 10);
    // Threshold alone, without marks and radius, changes no result.
    int thres = 0, trans = 0;
    ui().vThresTrans->values(&thres, &trans);
    ui().vThresTrans->setValues(10, trans);
    emit ui().vThresTrans->valueChanged(10, trans);
    EXPECT_FALSE(calc().isRunning());
    settle();
    EXPECT_EQ(runs(), after);
    EXPECT_EQ(channelBytes(doc.mask()), mask);
}

TEST_F(DialogFixture, SwitchingDataPutsTheSavedMaskColoursAndSelectionBack)
{
    EdgeDoc doc(true);
    const auto mask0 = channelBytes(doc.mask());
    const auto selection0 = channelBytes(doc.selection());
    const auto colours0 = colourBytes(doc.pixels());
    const Link link(*panel, doc);
    // Feathering softens the hard edge.
    ui().vFeather->setValue(4.0);
    emit ui().vFeather->valueChanged(4.0);
    settle();
    EXPECT_NE(channelBytes(doc.selection()), selection0);

    ui().btnUseMask->click();
    settle();
    EXPECT_EQ(channelBytes(doc.selection()), selection0);
    EXPECT_NE(channelBytes(doc.mask()), mask0);
    edit(ui().vDesaturate, 100);
    settle();

    ui().btnUseSelect->click();
    EXPECT_EQ(channelBytes(doc.mask()), mask0);
    EXPECT_EQ(colourBytes(doc.pixels()), colours0);
    settle();
    EXPECT_NE(channelBytes(doc.selection()), selection0);
    EXPECT_EQ(channelBytes(doc.mask()), mask0);
}

TEST_F(DialogFixture, ResetAllClearsMarksAndHistoryKeepsDataAndView)
{
    EdgeDoc doc(false);
    const Link link(*panel, doc);
    ui().cbViewMode->setCurrentIndex(3);
    emit ui().cbViewMode->activated(3);
    edit(ui().vSmooth, 30);
    paintBlueMark(panel->brushTools());
    panel->paramChanged();
    settle();
    ASSERT_TRUE(panel->canUndo());

    ui().btnDefault->click();
    settle();
    EXPECT_FALSE(panel->canUndo());
    EXPECT_FALSE(panel->brushTools().hasHistory() && panel->canUndo());
    EXPECT_TRUE(ui().btnUseMask->isChecked());
    EXPECT_EQ(panel->currentViewMode(), 3);
    const calcParams done = calc().finishedParams();
    EXPECT_EQ(done.smooth, 0);
    EXPECT_EQ(done.transDrop, 50);
    EXPECT_EQ(done.noStrokes, 1);
}

TEST_F(DialogFixture, OkKeepsTheRunningResultCancelRestoresBitForBit)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        EdgeDoc doc(false);
        const auto mask0 = channelBytes(doc.mask());
        const auto colours0 = colourBytes(doc.pixels());
        const Link link(*panel, doc);
        edit(ui().vDesaturate, 100);
        ui().vFeather->setValue(4.0);
        emit ui().vFeather->valueChanged(4.0);
        paintBlueMark(panel->brushTools());
        panel->paramChanged();
        // Closed while the calculation may still run.
        panel->OnDisconnect(accept);
        EXPECT_FALSE(calc().isRunning());
        EXPECT_FALSE(doc.ws->IsInTransaction());
        if (accept) {
            EXPECT_NE(channelBytes(doc.mask()), mask0);
        } else {
            EXPECT_EQ(channelBytes(doc.mask()), mask0);
            EXPECT_EQ(colourBytes(doc.pixels()), colours0);
        }
    }
}

// OK given in the same batch of input as the end of a stroke: the stroke's
// queued recalculation has not run yet. OK must commit the result of the
// marks the user made last, neither the run before them nor a run without
// marks.
TEST_F(DialogFixture, OkRightAfterAStrokeCommitsTheResultOfTheLastMarks)
{
    const IRect first{24, 8, 40, 40}, last{0, 0, 20, 20};
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "a run going at OK" : "idle at OK");
        // The top rows are outside the mask: marks there change the result.
        EdgeDoc doc(false, {0, 0}, {0, 10});
        const DataChannel start = doc.mask();
        const PixelPlane original = *doc.ws->GetLayerPixels(kOriginal);
        StageGate gate;
        {
            const Link link(*panel, doc);
            if (running)
                calc().stageHook = gate.hook();
            paintBlueMark(panel->brushTools(), first);
            QCoreApplication::sendPostedEvents(panel.get(), QEvent::MetaCall);
            if (!running)
                settle();
            ASSERT_EQ(calc().markVersion(), panel->brushTools().currentStateId());
            ASSERT_EQ(calc().isRunning() || !panel->calculationIdle(), running);

            paintBlueMark(panel->brushTools(), last);
            const MarkSnapshot marks = panel->brushTools().currentMarks();
            calcParams wanted = panel->readParams();
            wanted.noStrokes = 0;
            // Opened from inside the close's wait: the run is still going when OK comes.
            QObject opener;
            QMetaObject::invokeMethod(&opener, [&gate] { gate.release(); }, Qt::QueuedConnection);
            panel->OnDisconnect(true);
            calc().stageHook = nullptr;

            const auto expected = RefineThreadTest::quietRefine(original, start, wanted, marks.red, marks.blue);
            calcParams none = wanted;
            none.noStrokes = 1;
            const auto unmarked = RefineThreadTest::quietRefine(original, start, none);
            ASSERT_NE(expected, unmarked);
            const auto committed = channelBytes(doc.mask());
            EXPECT_TRUE(committed == expected) << (committed == unmarked ? "the result without marks was committed"
                                                                          : "another result was committed");
        }
        EXPECT_FALSE(doc.ws->IsInTransaction());
    }
}

// Cancel in the same batch of input as the end of a stroke, with a run
// going: the stroke's queued recalculation must not start another run, whose
// work would only be rolled back.
TEST_F(DialogFixture, CancelRightAfterAStrokeStartsNoRun)
{
    EdgeDoc doc(false, {0, 0}, {0, 10});
    const auto start = channelBytes(doc.mask());
    std::promise<void> open;
    const std::shared_future<void> opened = open.get_future().share();
    std::atomic<int> stages{0};
    {
        const Link link(*panel, doc);
        calc().stageHook = [&stages, opened](int) {
            ++stages;
            opened.wait();
        };
        paintBlueMark(panel->brushTools(), IRect{24, 8, 40, 40});
        QCoreApplication::sendPostedEvents(panel.get(), QEvent::MetaCall);
        ASSERT_TRUE(calc().isRunning() || !panel->calculationIdle());
        paintBlueMark(panel->brushTools(), IRect{0, 0, 20, 20});
        QObject opener;
        QMetaObject::invokeMethod(&opener, [&open] { open.set_value(); }, Qt::QueuedConnection);
        panel->OnDisconnect(false);
        calc().stageHook = nullptr;
    }
    // The held run stopped at its first stage boundary.
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(channelBytes(doc.mask()), start);
    EXPECT_FALSE(doc.ws->IsInTransaction());
}

TEST_F(DialogFixture, AnOffsetMaskIsReadAndWrittenAtItsPlace)
{
    // The same mask (or selection) in the document, once at the origin
    // (clear where the other leaves the document uncovered) and once placed
    // at o: the results agree pixel for pixel.
    const IPoint o{5, 3};
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "selection" : "mask");
        auto refined = [this, selection](IPoint offset, IPoint uncovered) {
            EdgeDoc doc(selection, offset, uncovered);
            // A panel of its own for each run, and a feather that changes
            // whatever an earlier test left in the settings.
            panel = std::make_unique<RefineEdgeUI>();
            panel->setPollInterval(std::chrono::milliseconds(1));
            {
                const Link link(*panel, doc);
                for (const double feather : {0.0, 4.0}) {
                    ui().vFeather->setValue(feather);
                    emit ui().vFeather->valueChanged(feather);
                    settle();
                }
                panel->OnDisconnect(true);
            }
            return channelBytes(selection ? doc.selection() : doc.mask());
        };
        const auto plain = refined({0, 0}, o);
        const auto shifted = refined(o, {0, 0});
        const int w = kSize.width, h = kSize.height;
        // The feather softened the edge on both sides.
        const std::size_t in = selection ? std::size_t(23 * w + 40) : std::size_t(20 * w + 31);
        const std::size_t out = selection ? std::size_t(24 * w + 40) : std::size_t(20 * w + 32);
        EXPECT_GT(plain[out], 0);
        EXPECT_LT(plain[in], 255);
        for (int y = o.y; y < h; ++y)
            for (int x = o.x; x < w; ++x)
                ASSERT_EQ(shifted[std::size_t((y - o.y) * w + x - o.x)], plain[std::size_t(y * w + x)])
                    << x << "," << y;
    }
}

TEST_F(DialogFixture, RecoveredColoursLandWhereTheLayerShowsThem)
{
    // The foreground layer at o: its pixel p shows at document p + o, so it
    // gets the colour the layer at the origin gets at p + o.
    const IPoint o{5, 3};
    auto refined = [this](IPoint layerOffset) {
        EdgeDoc doc(false, {0, 0}, {0, 0}, layerOffset);
        panel = std::make_unique<RefineEdgeUI>();
        panel->setPollInterval(std::chrono::milliseconds(1));
        {
            const Link link(*panel, doc);
            edit(ui().vDecontame, 100);
            edit(ui().vDesaturate, 100);
            for (const double feather : {0.0, 4.0}) {
                ui().vFeather->setValue(feather);
                emit ui().vFeather->valueChanged(feather);
                settle();
            }
            panel->OnDisconnect(true);
        }
        return colourBytes(doc.pixels());
    };
    const auto plain = refined({0, 0});
    const auto shifted = refined(o);
    ASSERT_NE(plain, colourBytes(EdgeDoc(false).pixels())) << "no colours were recovered";
    const int w = kSize.width, h = kSize.height;
    for (std::size_t c = 0; c < 3; ++c)
        for (int y = 0; y + o.y < h; ++y)
            for (int x = 0; x + o.x < w; ++x)
                ASSERT_EQ(shifted[c][std::size_t(y * w + x)], plain[c][std::size_t((y + o.y) * w + x + o.x)])
                    << "channel " << c << " at " << x << "," << y;
}

TEST_F(DialogFixture, ViewModesSetChannelsAndDisplayCodes)
{
    struct Case {
        bool selection;
        int mode;
        std::uint32_t channels; // 0: the document's own
        int style;              // the shown channel's display code; -1: none
    };
    const Case cases[] = {
        {false, 1, cSceneGraph::kLayerMaskBit, 4}, {false, 2, cSceneGraph::kLayerMaskBit, 5},
        {false, 3, cSceneGraph::kLayerMaskBit, 0}, {false, 4, cSceneGraph::kLayerMaskBit, 1},
        {false, 5, cSceneGraph::kLayerMaskBit, 2}, {false, 6, cSceneGraph::kLayerMaskBit, 3},
        {true, 3, 0x8000, 0},                      {true, 6, 0x8000, 3},
        {false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EdgeDoc doc(c.selection);
        const std::uint32_t own = doc.ws->SceneGraph()->StateWord();
        const Link link(*panel, doc);
        ui().cbViewMode->setCurrentIndex(c.mode);
        emit ui().cbViewMode->activated(c.mode);
        EXPECT_EQ(doc.ws->SceneGraph()->StateWord(), c.channels ? c.channels : own);
        if (c.style >= 0) {
            EXPECT_EQ(doc.ws->SceneGraph()->MaskStyle(), c.style);
        }
        EXPECT_FALSE(doc.ws->GetDocument()->FindLayer(kBackground)->GetFlags() & Document::Layer::Visible);
        panel->OnDisconnect(false);
        EXPECT_EQ(doc.ws->SceneGraph()->StateWord(), own);
    }
    auto* model = qobject_cast<QStandardItemModel*>(ui().cbViewMode->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(7)->isEnabled());
}

} // namespace RefineDialogTest
