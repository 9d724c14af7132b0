// The blending-options panel end to end over one opaque square above a
// grey backdrop, its change rules, and the channel set text it records.
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/Layer.h"
#include "document/LayerGroup.h"
#include "document/PanelFactories.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/SceneNode.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/PanelHost.h"
#include "panels/effects/CombinerUI.h"
#include "view/WorkSpaceViewLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Drives the blending-options panel as a user would and checks three results: the composited
// pixels, the undo states and the settings the panel emits for recording. One helper builds a
// small document in a shown workspace, and a second opens the panel on its square and collects
// what the panel emits. Tests change form controls, let the scene graph settle before reading a
// pixel, then finish through the OK or Cancel button. A few tests need no rendering, so they start
// the panel directly on a bare workspace or call its static helpers.
constexpr std::uint32_t kBlendBackdropId = 1;
constexpr std::uint32_t kBlendSquareId = 2;

// Pumps the event loop in slices of up to 5 ms until the graph has nothing running and nothing
// queued. Returns false if that has not happened within 60 seconds, so a stuck render ends the
// wait instead of hanging the test run.
bool settleBlendGraph(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // All three conditions must hold in the same pass: an idle run state with validation still
        // pending would let a caller read pixels from before the change.
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

// A white 24 × 24 square at (20, 20) (or a group holding it) over a grey
// 64 × 64 backdrop, in a workspace shown in an image window.
struct BlendScene {
    // Declaration order matters: the link is built from the fixture's window, and since members
    // are destroyed in reverse order, the workspace goes first, then the link, then the window.
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};

    // The prepare callback runs on the layer before it joins the document, so what it sets belongs
    // to the starting state and adds no undo step. With asGroup the group takes id 2 and the solid
    // layer inside it gets id 3, so square() then returns the group.
    explicit BlendScene(const std::function<void(Layer&)>& prepare = {}, bool asGroup = false)
    {
        Layer::ptr_t square = TestSupport::solidLayer(kBlendSquareId, IRect{20, 20, 44, 44}, 255, 255, 255, 255);
        if (asGroup)
            square = TestSupport::groupOf(kBlendSquareId, LayerCombiner::kPassThrough,
                                          {TestSupport::solidLayer(3, IRect{20, 20, 44, 44}, 255, 255, 255, 255)});
        if (prepare)
            prepare(*square.data());
        Layer::ptr_t backdrop = TestSupport::solidLayer(kBlendBackdropId, IRect{0, 0, 64, 64}, 128, 128, 128, 255);
        // The list runs from the top layer down: the square comes first and covers the backdrop.
        ws.SetDocument(TestSupport::documentOf(ISize{64, 64}, {square, backdrop}));
        ws.ConnectImageWindow(&link);
        settleBlendGraph(*ws.SceneGraph());
    }
    ~BlendScene()
    {
        // Objects queued with deleteLater() are destroyed now, while the workspace and the window
        // still exist. Only then is the link detached, before the members themselves go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
    Layer* square() const { return ws.GetDocument()->FindLayer(kBlendSquareId).data(); }
    // Settles the graph before reading, so a test can change a control and ask for the resulting
    // pixel in the next statement.
    int red(int x, int y)
    {
        settleBlendGraph(*ws.SceneGraph());
        return TestSupport::pixelAt(*ws.GetCompositePlane(2), x, y).r;
    }
    // Counts the documents that precede the current one in the undo tree. Tests compare two
    // counts: one more means a single new undo step, an equal count means that nothing was added.
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

// Opens the panel on the scene's square and gathers each WriteCommand it emits. If the factory's
// result is not a CombinerUI, the constructor returns early with host still null, which is why
// tests assert panel before touching anything else. The connected lambda writes into this object
// through its address, so the object must stay where it was constructed.
struct BlendShown {
    PanelHost* host = nullptr;
    CombinerUI* panel = nullptr;
    QStringList commands;
    QStringList keys;
    QMap<QString, QVariant> recorded;
    bool inTransaction = false;

    explicit BlendShown(BlendScene& s)
    {
        panel = qobject_cast<CombinerUI*>(createBlendingPanel(s.square()));
        if (!panel)
            return;
        host = new PanelHost(panel, &s.ws);
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel,
                         [this, &s](const char* tag, WorkSpace*, SettingsGroupRO* params) {
                             commands << QString::fromUtf8(tag);
                             // Sampled during the signal, because by the time the click returns
                             // the transaction has already been closed.
                             inTransaction = s.ws.IsInTransaction();
                             if (params)
                                 for (const QString& key : params->allKeys()) {
                                     // A key sent twice appears twice in keys, while recorded
                                     // keeps only its last value.
                                     keys << key;
                                     recorded[key] = params->value(key);
                                 }
                         });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    // setValue() does not emit editingFinished, which Qt sends when the user presses Enter or
    // leaves the field, so it is emitted by hand to complete the edit. It goes out even when v
    // equals the value already shown.
    static void type(GUI::Param* row, int v)
    {
        QSpinBox* box = row->spinBox()->spinBox();
        box->setValue(v);
        emit box->editingFinished();
    }
    // Takes four handle positions on the 0 to 255 scale, lower pair first, and hands them to the
    // slider as fractions: 20 becomes 20 / 255, about 0.078. The vector must hold at least four
    // values, as they are read without a size check.
    void moveRange(GUI::RangeGradientSlider* slider, std::vector<int> values)
    {
        slider->setHandles({values[0] / 255.f, values[1] / 255.f, values[2] / 255.f, values[3] / 255.f});
        emit slider->defferedValueChanged();
    }
};

} // namespace

TEST(BlendingPanel, TypedOpacityHalvesTheSquareAndOkRecordsOnlyTheCombiner)
{
    BlendScene s;
    ASSERT_EQ(s.red(30, 30), 255);
    const int statesBefore = s.states();
    BlendShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(s.ws.IsInTransaction());
    BlendShown::type(shown.panel->form().slOpacity, 50);
    // Half of white over grey 128 is 128 + 0.5 × 127 = 191.5, so either rounding passes.
    EXPECT_NEAR(s.red(30, 30), 192, 1);
    // (5, 5) lies outside the square and must keep the plain backdrop value.
    EXPECT_EQ(s.red(5, 5), 128);
    const QImage image = shown.host->popup()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The grab is written to disk only when the environment variable names a folder; otherwise the
    // test leaves no file behind.
    if (const QString dir = qEnvironmentVariable("ORVIK_PANEL_GRABS"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/CombinerUIClass.png"));

    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Blend Property");
    EXPECT_EQ(shown.commands, QStringList{"SetLayerBlendParams"});
    EXPECT_TRUE(shown.inTransaction);
    // Without this check the loop below would also pass on an empty list.
    ASSERT_FALSE(shown.keys.isEmpty());
    for (const QString& key : shown.keys)
        EXPECT_TRUE(key.startsWith("Combiner/")) << key.toStdString();
    EXPECT_NEAR(s.red(30, 30), 192, 1);
    // One undo has to bring back full opacity, which shows that the whole edit went into a single
    // state.
    s.ws.Undo();
    EXPECT_EQ(s.red(30, 30), 255);
}

TEST(BlendingPanel, AGroupWithoutCombinerShowsPassThroughAndGetsOneCombiner)
{
    // The group is built with a pass-through combiner, which the callback strips, so the mode
    // shown by the panel cannot come from a stored one.
    BlendScene s([](Layer& l) { l.SetCombiner(LayerCombiner::ptr_t()); }, true);
    BlendShown shown(s);
    ASSERT_TRUE(shown.panel);
    QComboBox* modes = shown.panel->form().cbBlendMode;
    EXPECT_EQ(modes->currentData().toInt(), LayerCombiner::kPassThrough);
    modes->setCurrentIndex(modes->findData(LayerCombiner::kNormal));
    ASSERT_TRUE(shown.panel->editedLayer());
    const LayerCombiner* made = shown.panel->editedLayer()->GetCombiner().get();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->mode, LayerCombiner::kNormal);
    modes->setCurrentIndex(modes->findData(LayerCombiner::kPassThrough));
    // Comparing addresses shows that the second mode change edits the combiner made by the first
    // instead of creating another.
    EXPECT_EQ(shown.panel->editedLayer()->GetCombiner().get(), made);
    EXPECT_EQ(made->mode, LayerCombiner::kPassThrough);
    shown.host->okButton()->click();
    EXPECT_EQ(shown.commands, QStringList{"SetLayerBlendParams"}); // a combiner where there was none
}

TEST(BlendingPanel, OpacityRulesChannelsAndRanges)
{
    {
        // No combiner: an opacity change records the new combiner; an equal one sends nothing.
        BlendScene s([](Layer& l) { l.SetCombiner(LayerCombiner::ptr_t()); });
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        // type() signals a finished edit even if the value stays the same, so the panel itself has
        // to notice that 100 changes nothing and leave editedLayer() null.
        BlendShown::type(shown.panel->form().slFill, 100);
        EXPECT_EQ(shown.panel->editedLayer(), nullptr);
        BlendShown::type(shown.panel->form().slOpacity, 40);
        shown.host->okButton()->click();
        EXPECT_TRUE(shown.recorded.contains("Combiner/OpacityCoeff"));
    }
    {
        // Unticking G records the rest by name.
        BlendScene s;
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        const auto& boxes = shown.panel->form().channels;
        EXPECT_EQ(boxes[0]->text(), "R");
        EXPECT_EQ(boxes[1]->text(), "G");
        EXPECT_EQ(boxes[2]->text(), "B");
        EXPECT_FALSE(boxes[3]->isVisibleTo(shown.panel));
        boxes[1]->click();
        shown.host->okButton()->click();
        EXPECT_EQ(shown.recorded.value("BlendChannels/Set").toString(), "Red|Blue");
        // Opacity was not touched, so a channel change must not bring combiner values into the
        // record.
        EXPECT_FALSE(shown.recorded.contains("Combiner/OpacityCoeff"));
    }
    {
        // A Lab document's boxes: L, A and B.
        BlendScene s;
        // 0x2E00 sets bits 9, 10, 11 and 13. Three of these four channels get a box, so the last
        // box stays hidden. The set is changed before the panel is created, so the panel sees it
        // from the start.
        s.ws.GetDocument().data()->SetChannels(DataStorage::ChannelSet(0x2E00));
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        const auto& boxes = shown.panel->form().channels;
        EXPECT_EQ(boxes[0]->text(), "L");
        EXPECT_EQ(boxes[1]->text(), "A");
        EXPECT_EQ(boxes[2]->text(), "B");
        EXPECT_FALSE(boxes[3]->isVisibleTo(shown.panel));
        shown.host->cancelButton()->click();
    }
    {
        // A split pair shows both numbers; ranges back to neutral remove the filter.
        BlendScene s([](Layer& l) {
            LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
            // Both halves of the lower pair are 10, so the label shows one number. The upper pair
            // keeps its default and reads 255.
            f.data()->thisLayer[0] = 10;
            f.data()->thisLayer[1] = 10;
            l.SetCombinerFilter(f);
        });
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        EXPECT_EQ(shown.panel->form().vThisLayerMin->text(), "10");
        EXPECT_EQ(shown.panel->form().vThisLayerMax->text(), "255");
        shown.moveRange(shown.panel->form().slThisLayer, {0, 20, 255, 255});
        EXPECT_EQ(shown.panel->form().vThisLayerMin->text(), "0 / 20");
        shown.moveRange(shown.panel->form().slThisLayer, {0, 0, 255, 255});
        EXPECT_EQ(shown.panel->form().vThisLayerMin->text(), "0");
        shown.host->okButton()->click();
        // The record carries a removal flag for the filter, and the layer itself ends up with
        // none.
        EXPECT_EQ(shown.recorded.value("CombinerFilter/remove").toBool(), true);
        EXPECT_FALSE(s.square()->GetCombinerFilter());
    }
    {
        // Without a filter before, a range moved and back records nothing.
        BlendScene s;
        const int statesBefore = s.states();
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        // The first move leaves the neutral range and the second returns to it. As the layer had
        // no filter at the start, OK must find no difference: no command and no new undo state.
        shown.moveRange(shown.panel->form().slUnderLayer, {30, 30, 255, 255});
        shown.moveRange(shown.panel->form().slUnderLayer, {0, 0, 255, 255});
        shown.host->okButton()->click();
        EXPECT_TRUE(shown.commands.isEmpty());
        EXPECT_EQ(s.states(), statesBefore);
    }
}

TEST(BlendingPanel, CancelAfterChangesRestoresAndRecordsNothing)
{
    BlendScene s;
    const int statesBefore = s.states();
    BlendShown shown(s);
    ASSERT_TRUE(shown.panel);
    BlendShown::type(shown.panel->form().slOpacity, 30);
    // A second kind of change, so Cancel has to take back more than the opacity.
    shown.panel->form().cbBlendMode->setCurrentIndex(shown.panel->form().cbBlendMode->findData(21));
    shown.host->cancelButton()->click();
    EXPECT_TRUE(shown.commands.isEmpty());
    EXPECT_EQ(s.states(), statesBefore);
    // The pixel is read after a fresh settle, so this covers the rendered composite as well as the
    // document.
    EXPECT_EQ(s.red(30, 30), 255);
}

TEST(BlendingPanel, IndexedDocumentsShowNoChannelBoxes)
{
    WorkSpace ws{3, false};
    DocumentData::ptr_t doc = TestSupport::documentOf(
        ISize{8, 8}, {TestSupport::solidLayer(kBlendSquareId, IRect{0, 0, 8, 8}, 1, 1, 1, 255)});
    // Only bits 12 and 13 are set, and neither of these channels gets a box.
    doc.data()->SetChannels(DataStorage::ChannelSet((1u << 12) | (1u << 13)));
    ws.SetDocument(doc);
    CombinerUI panel(ws.GetDocument()->FindLayer(kBlendSquareId).data());
    panel.start(&ws);
    for (QCheckBox* box : panel.form().channels)
        EXPECT_FALSE(box->isVisibleTo(&panel));
    panel.accept(false);
    EXPECT_FALSE(ws.IsInTransaction());
}

TEST(BlendingPanel, MoreChannelsThanBoxesFillTheFourBoxesInOrder)
{
    WorkSpace ws{3, false};
    DocumentData::ptr_t doc = TestSupport::documentOf(
        ISize{8, 8}, {TestSupport::solidLayer(kBlendSquareId, IRect{0, 0, 8, 8}, 1, 1, 1, 255)});
    // Gray, RGB and CMYK ids together: eight channels for four boxes.
    doc.data()->SetChannels(DataStorage::ChannelSet(0x1FEu));
    ws.SetDocument(doc);
    CombinerUI panel(ws.GetDocument()->FindLayer(kBlendSquareId).data());
    panel.start(&ws);
    int id = 1;
    for (QCheckBox* box : panel.form().channels) {
        EXPECT_TRUE(box->isVisibleTo(&panel)) << id;
        EXPECT_EQ(box->property("channelType").toInt(), id) << id;
        ++id;
    }
    panel.accept(false);
    EXPECT_FALSE(ws.IsInTransaction());
}

TEST(BlendingPanel, AChangeAfterTheLayerIsGoneLeavesTheDocumentAlone)
{
    BlendScene s;
    BlendShown shown(s);
    ASSERT_TRUE(shown.panel);
    // The square is removed from the document behind the open panel's back, while the transaction
    // is still running.
    WorkSpace::DocPtr& doc = s.ws.EditDocument();
    Layer::ptr_t& root = doc.data()->RootForEdit();
    root.detach();
    ASSERT_TRUE(static_cast<LayerGroup*>(root.data())->RemoveLayer(kBlendSquareId));
    ASSERT_FALSE(s.ws.GetDocument()->FindLayer(kBlendSquareId));
    // This second reference keeps the current document data alive and shared, so an edit that
    // copies shared data would show up as a different pointer below.
    const WorkSpace::DocPtr held = s.ws.GetDocument();
    BlendShown::type(shown.panel->form().slOpacity, 50);
    EXPECT_EQ(s.ws.GetDocument().data(), held.data());
    shown.host->cancelButton()->click();
}

TEST(BlendingPanel, ModeChangeCodesAndChannelSetText)
{
    struct Code {
        int from, to, code;
    };
    // In these rows a change into or out of mode 1 gives -4, and one into or out of mode 3 gives
    // -3 when mode 1 is not involved. The row from 1 to 3 shows that mode 1 takes precedence. The
    // rest give -2, including 1 to 1, where nothing changes.
    for (const Code& c : {Code{1, 2, -4}, Code{2, 1, -4}, Code{1, 3, -4}, Code{2, 3, -3}, Code{3, 11, -3},
                          Code{2, 11, -2}, Code{1, 1, -2}})
        EXPECT_EQ(CombinerUI::modeChangeCode(c.from, c.to), c.code) << c.from << " to " << c.to;

    struct Text {
        std::uint32_t set;
        const char* text;
    };
    // Bit n stands for channel id n, and names are joined with a bar in rising id order. An empty
    // set gives an empty string, and bit 31, which has no name, gives the error text.
    for (const Text& t : {Text{(1u << 2) | (1u << 3) | (1u << 4), "Red|Green|Blue"}, Text{1u << 1, "Gray"},
                          Text{0, ""}, Text{1u << 31, "(wrong channel id)"}}) {
        SettingsMap map;
        SettingsGroupRW group(&map, QStringLiteral("BlendChannels"));
        saveChannelSet(&t.set, group);
        EXPECT_EQ(group.value("Set").toString(), QString::fromLatin1(t.text)) << t.set;
    }
    EXPECT_EQ(CombinerUI::rangeText(0, 0), "0");
    EXPECT_EQ(CombinerUI::rangeText(0, 20), "0 / 20");
}

// The square's scene-graph node holds the combiner and the blend ranges the
// render of a change reads: the next change goes into copies of their own,
// so what the node holds stays as it was while the composite follows.
TEST(BlendingPanel, ChangesLeaveTheCombinerAndRangesARenderHoldsAlone)
{
    using Read = std::function<std::vector<float>(const LayerCombiner*, const LayerCombinerFilter*)>;
    // One kind of edit, applied twice. change receives step 0 and then step 1, and read turns the
    // matching values into a plain list, empty when the object is missing.
    struct Case {
        const char* name;
        std::function<void(BlendShown&, int)> change;
        // The white square's red over the grey backdrop after each change.
        int first, second;
        Read read;
    };
    const Case cases[] = {
        {"opacity",
         [](BlendShown& shown, int step) { BlendShown::type(shown.panel->form().slOpacity, step == 0 ? 50 : 25); },
         // 128 + opacity × 127
         192, 160,
         [](const LayerCombiner* c, const LayerCombinerFilter*) {
             return c ? std::vector<float>{c->opacity} : std::vector<float>{};
         }},
        {"this layer's range",
         [](BlendShown& shown, int step) {
             // White lies above 200, so the square is hidden; the full range shows it again.
             shown.moveRange(shown.panel->form().slThisLayer,
                             step == 0 ? std::vector<int>{0, 0, 200, 200} : std::vector<int>{0, 0, 255, 255});
         },
         128, 255,
         [](const LayerCombiner*, const LayerCombinerFilter* f) {
             return f ? std::vector<float>(f->thisLayer, f->thisLayer + 4) : std::vector<float>{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlendScene s;
        BlendShown shown(s);
        ASSERT_TRUE(shown.panel);
        c.change(shown, 0);
        // Reading the pixel also settles the graph, so the node has taken the first change by the
        // time it is looked up.
        EXPECT_NEAR(s.red(30, 30), c.first, 1);
        // What the square's node took for the render of that change.
        const Document::Detail::cBaseNodeSG* node = nullptr;
        for (const auto& n : s.ws.SceneGraph()->Nodes())
            if (n->layerId == kBlendSquareId)
                node = n.data();
        ASSERT_TRUE(node);
        // Keeping these pointers stands in for a render still using the objects: they stay alive
        // and shared while the next change is made. The values are copied into held separately, so
        // a change made in place would be caught.
        const LayerCombiner::ptr_t heldCombiner = node->combiner;
        const LayerCombinerFilter::ptr_t heldFilter = node->combinerFilter;
        const std::vector<float> held = c.read(heldCombiner.get(), heldFilter.get());
        // Two empty lists would compare equal, so the comparison below needs real values to mean
        // anything.
        ASSERT_FALSE(held.empty());
        c.change(shown, 1);
        EXPECT_NEAR(s.red(30, 30), c.second, 1);
        EXPECT_EQ(c.read(heldCombiner.get(), heldFilter.get()), held);
        // The layer must have moved on from the held values; otherwise the check above could pass
        // simply because the second change did nothing.
        EXPECT_NE(c.read(s.square()->GetCombiner().get(), s.square()->GetCombinerFilter().get()), held);
        shown.host->okButton()->click();
    }
}

TEST(BlendingPanel, StoredValuesShowAndEachControlEditsItsOwnField)
{
    // Neither value is a round default, so a control that showed the wrong field, or no stored
    // field at all, would be noticed.
    BlendScene s([](Layer& l) {
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetOpacity(0.37f);
        c.data()->SetFillOpacity(0.6f);
        l.SetCombiner(c);
    });
    BlendShown shown(s);
    ASSERT_TRUE(shown.panel);
    const CombinerUI::Form& form = shown.panel->form();
    EXPECT_EQ(form.slOpacity->value(), 37);
    EXPECT_EQ(form.slFill->value(), 60);

    BlendShown::type(form.slFill, 25);
    ASSERT_TRUE(shown.panel->editedLayer());
    const LayerCombiner* edited = shown.panel->editedLayer()->GetCombiner().get();
    ASSERT_TRUE(edited);
    EXPECT_FLOAT_EQ(edited->fillOpacity, 0.25f);
    // Typing a fill value must leave the stored opacity as it was, not rewrite it from the
    // control.
    EXPECT_FLOAT_EQ(edited->opacity, 0.37f);

    // Handles out of order are kept from the top down: 200 falls to the upper start 120.
    shown.moveRange(form.slUnderLayer, {10, 200, 120, 255});
    EXPECT_EQ(form.vUnderLayerMin->text(), "10 / 120");
    EXPECT_EQ(form.vUnderLayerMax->text(), "120 / 255");
    const LayerCombinerFilter* filter = shown.panel->editedLayer()->GetCombinerFilter().get();
    ASSERT_TRUE(filter);
    EXPECT_EQ(std::vector<int>(filter->underlying, filter->underlying + 4), (std::vector<int>{10, 120, 120, 255}));
    // The new filter was made for the underlying range alone, so this layer's range has to hold
    // the neutral values.
    EXPECT_EQ(std::vector<int>(filter->thisLayer, filter->thisLayer + 4), (std::vector<int>{0, 0, 255, 255}));
    shown.host->cancelButton()->click();
}
