// The workspace: busy state, transactions and their guards, edit
// accessors, change notification, and the document as a history version.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"

#include "DocumentTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::rasterLayer;

namespace {

// A workspace over a document with raster layers 1 and 2, recording every
// WorkSpaceChanges emission and busy change.
struct WorkSpaceTest : ::testing::Test {
    // The signal connections come after SetDocument, so what loading emits is not recorded. Tests
    // therefore start with an empty emission list and a document 256 by 128 pixels in size.
    WorkSpaceTest() : ws(3, true)
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(256, 128);
        for (std::uint32_t id : {1u, 2u}) {
            Layer::ptr_t layer = rasterLayer(id);
            doc.data()->AddLayer(layer, 0, 0, 1);
        }
        ws.SetDocument(doc);
        QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int bits) { emitted.push_back(bits); });
        QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [this] { ++busySignals; });
        emitted.clear();
    }

    // Counts the states in the current history node. The loaded document is itself one state, so
    // the count is 1 before any edit and 2 after the first recorded commit.
    int historyStates() const { return int(ws.UndoTree().CurrentNode()->states.size()); }

    WorkSpace ws;
    std::vector<int> emitted;
    int busySignals = 0;
};

class RecordingClient : public WorkSpaceClient {
public:
    bool IsAttachedToWindow() const override { return attached; }
    int ChangeMask() const override { return mask; }
    void WorkSpaceChanged(int bits) override { received.push_back(bits); }
    QVariant Property(const char* name) const override
    {
        // Any property name other than SOF_EditId gets the applyInit flag as its answer, so a new
        // property queried by the workspace would silently receive a bool here.
        return QByteArray(name) == "SOF_EditId" ? QVariant(editId) : QVariant(applyInit);
    }

    // Starts out false, so a client must be attached explicitly before a test can expect it to
    // receive notifications as a tool.
    bool attached = false;
    int mask = 0;
    bool applyInit = false;
    QString editId;
    std::vector<int> received;
};

} // namespace

TEST(WorkSpaceBusy, CurrentStateTable)
{
    struct Case {
        std::vector<int> pushes;
        int pops; // pop code 0 this many times afterwards
        int state;
    };
    // The stack does not simply report its top. 9 wins over 6 in either push order, while for 6
    // then 18 the later code wins. The row with 5, 18 and one pop expects 5: code 0 takes the top
    // entry, 18, and leaves 5. Popping an empty stack is harmless and leaves state 0.
    const Case cases[] = {
        {{6, 9}, 0, 9}, {{9, 6}, 0, 9}, {{18, 5}, 0, 5}, {{18}, 0, 18}, {{}, 0, 0},
        {{}, 1, 0},     {{5, 18}, 1, 5}, {{6, 18}, 0, 18},
    };
    for (const Case& c : cases) {
        // A fresh workspace for each row keeps codes left on the stack by one case from deciding
        // the state of the next.
        WorkSpace ws(3, false);
        for (int code : c.pushes)
            ws.ChangeBusyState(true, code);
        for (int i = 0; i < c.pops; ++i)
            ws.ChangeBusyState(false, 0);
        EXPECT_EQ(ws.BusyState(), c.state) << ::testing::PrintToString(c.pushes);
    }
}

TEST(WorkSpaceBusy, PopRemovesTopmostOccurrenceAndSignalsOnlyChanges)
{
    WorkSpace ws(3, false);
    int busySignals = 0;
    QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [&] { ++busySignals; });
    ws.ChangeBusyState(true, 18);
    ws.ChangeBusyState(true, 6);
    ws.ChangeBusyState(true, 18);
    // The state goes 18, then 6, then 18 again, so each push changes it and each one signals.
    EXPECT_EQ(busySignals, 3);
    // The 6 lies in the middle of 18, 6, 18. Popping by code removes it from there without
    // touching the entries above, and since the top stays 18 the state does not change and no
    // signal follows.
    ws.ChangeBusyState(false, 6);
    EXPECT_EQ(ws.BusyStack(), (std::vector<int>{18, 18}));
    EXPECT_EQ(busySignals, 3); // still 18
    ws.ChangeBusyState(false, 7); // not on the stack: nothing
    EXPECT_EQ(ws.BusyStack().size(), 2u);
}

TEST(WorkSpaceBusy, ModalGuardRestoresTheStackExactly)
{
    // A 5 below the guard used to come back twice, and the stale 5 then
    // outranked every later code (the interface never disabled again).
    WorkSpace ws(3, false);
    ws.ChangeBusyState(true, 5);
    {
        // The guard pushes 9 on construction and must take exactly that entry off on destruction,
        // leaving the 5 that belongs to someone else.
        WorkSpace::ModalGuard guard(ws);
        EXPECT_EQ(ws.BusyStack(), (std::vector<int>{5, 9}));
    }
    EXPECT_EQ(ws.BusyStack(), (std::vector<int>{5}));
    // One pop has to be enough to clear the 5. If a second copy were left behind, the 9 pushed
    // next would not become the state and the last check would fail.
    ws.ChangeBusyState(false, 5);
    ws.ChangeBusyState(true, 9);
    EXPECT_EQ(ws.BusyState(), 9);
}

TEST(WorkSpaceBusy, SuspendingGuardPutsTheModalCodeBackInPlace)
{
    WorkSpace ws(3, false);
    ws.ChangeBusyState(true, 9);
    ws.ChangeBusyState(true, 18);
    {
        // With true as second argument the guard works the other way round: it takes the 9 out for
        // its lifetime, so 18 becomes the state. On destruction the 9 returns to its old position
        // below the 18, not to the top.
        WorkSpace::ModalGuard lift(ws, true);
        EXPECT_EQ(ws.BusyStack(), (std::vector<int>{18}));
        EXPECT_EQ(ws.BusyState(), 18);
    }
    EXPECT_EQ(ws.BusyStack(), (std::vector<int>{9, 18}));
    {
        // The 9 outranks the 18 above it, so the state is already modal. The guard must remember
        // that it pushed nothing, or its destructor would remove the 9 owned by the outer code.
        WorkSpace::ModalGuard enter(ws); // state 9: the guard does nothing
        EXPECT_EQ(ws.BusyStack(), (std::vector<int>{9, 18}));
    }
    EXPECT_EQ(ws.BusyStack(), (std::vector<int>{9, 18}));
}

TEST_F(WorkSpaceTest, EditOutsideTransactionThrows)
{
    // The message is compared as well as the type, which EXPECT_THROW cannot do. The remaining
    // accessors are checked by type only.
    try {
        ws.EditDocument();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Attempt change document outside transaction");
    }
    EXPECT_THROW(ws.EditLayerPixels(1, 0), std::runtime_error);
    EXPECT_THROW(ws.EditLayerMask(1), std::runtime_error);
    EXPECT_THROW(ws.EditSelectionMask(1), std::runtime_error);
    Layer::ptr_t layer = rasterLayer(0);
    EXPECT_THROW(ws.AddLayer(layer, false, 0, 0, 1), std::runtime_error);
}

TEST_F(WorkSpaceTest, NestedBeginTransactionIsRefused)
{
    ws.BeginTransaction(QStringLiteral("Outer"), QString(), 5);
    Layer::ptr_t& slot = ws.EditLayer(ws.EditDocument(), 1, 0);
    slot.data()->SetName(QStringLiteral("edited"));
    // The refusal must come before any side effect. The 6 does not reach the busy stack, and the
    // outer transaction stays open with its edit, so the commit below still records it under the
    // name Outer.
    EXPECT_THROW(ws.BeginTransaction(QStringLiteral("Inner"), QString(), 6), std::logic_error);
    EXPECT_EQ(ws.BusyStack(), (std::vector<int>{5}));
    ws.Commit();
    EXPECT_TRUE(ws.BusyStack().empty());
    EXPECT_EQ(historyStates(), 2);
    EXPECT_EQ(ws.UndoTree().CurrentState().name, QStringLiteral("Outer"));
}

TEST_F(WorkSpaceTest, UnchangedCommitRecordsNothingButPopsTheCode)
{
    ws.BeginTransaction(QStringLiteral("Nothing"), QString(), 18);
    EXPECT_EQ(ws.BusyState(), 18);
    // No edit accessor was called, so there is nothing to record. The commit must still pop the 18
    // pushed at the start, or the workspace would stay busy after an empty transaction.
    ws.Commit();
    EXPECT_EQ(historyStates(), 1);
    EXPECT_TRUE(ws.BusyStack().empty());
    EXPECT_FALSE(ws.IsModified());
    EXPECT_FALSE(ws.CanUndo());
}

TEST_F(WorkSpaceTest, EditDetachesAndTheStagedVersionStays)
{
    // These raw pointers do not keep anything alive. The checks after the edit rely on the
    // workspace holding on to the earlier version while the new one is being changed.
    const DocumentData* before = ws.GetDocument().get();
    const Layer* layerBefore = before->FindLayer(1).get();
    ws.BeginTransaction(QStringLiteral("Rename"), QString(), 5);
    Layer::ptr_t& slot = ws.EditLayer(ws.EditDocument(), 1, 0);
    ASSERT_TRUE(slot);
    slot.data()->SetName(QStringLiteral("renamed"));
    EXPECT_NE(ws.GetDocument().get(), before);
    EXPECT_TRUE(before->FindLayer(1)->GetName().isEmpty());
    EXPECT_EQ(before->FindLayer(1).get(), layerBefore);
    // The untouched layer is still shared.
    EXPECT_EQ(before->FindLayer(2).get(), ws.GetDocument()->FindLayer(2).get());
    // An unknown id gives an empty slot and does not throw, so callers have to test the result
    // before using it.
    EXPECT_FALSE(ws.EditRasterLayer(ws.EditDocument(), 99, 0));
    EXPECT_FALSE(ws.EditLayerGroup(ws.EditDocument(), 1, 0)); // a raster layer, not a group
    ws.Commit();
    EXPECT_EQ(historyStates(), 2);
    EXPECT_TRUE(ws.IsModified());
    EXPECT_TRUE(ws.CanUndo());
}

TEST_F(WorkSpaceTest, OneEmissionPerTransactionCarryingEveryBit)
{
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QStringLiteral("x"));
    // Neither 0x40 nor 0x200 contains the forcing bit 0x200000, so both are only collected until
    // the commit sends them together.
    ws.NotifyChanges(0x40);
    ws.NotifyChanges(0x200);
    EXPECT_TRUE(emitted.empty());
    ws.Commit();
    ASSERT_EQ(emitted.size(), 1u);
    const int bits = emitted.front();
    // The test passes only 0x40 and 0x200 itself. The other four bits have to be contributed by
    // the transaction.
    for (int bit : {0x40, 0x200, 0x4000, 0x10000, 0x200000, 0x40000})
        EXPECT_TRUE(bits & bit) << std::hex << bit;
    EXPECT_EQ(ws.PendingChangeBits(), 0);
}

TEST_F(WorkSpaceTest, NotificationBitTable)
{
    struct Case {
        int in;
        int mustHave;
        int mustLack;
        bool emits;
    };
    // The rows share one workspace and depend on their order. The 0x40 collected by the second row
    // goes out with the third, and the fifth row, which must lack 0x7E0, also shows that emitted
    // bits do not linger. In the fourth row 0x4010 is widened to at least 0x2047F0, whereas 0x4000
    // alone gains 0x200000 but none of 0x7E0.
    const Case cases[] = {
        {0x1000000, 0, 0, false},               // consumed without a window
        {0x40, 0, 0, false},                    // collected only
        {0x200040, 0x200040, 0x4000, true},     // forced emission
        {0x4010, 0x2047F0, 0x1000000, true},    // every kind of change
        {0x4000, 0x204000, 0x7E0, true},        // history only
        {0x600000, 0, 0, true},                 // emits with what was pending
    };
    for (const Case& c : cases) {
        emitted.clear();
        ws.NotifyChanges(c.in);
        // This has to be an assertion that ends the test, because the checks below call back() on
        // the list, which is undefined when it is empty.
        ASSERT_EQ(!emitted.empty(), c.emits) << std::hex << c.in;
        if (!c.emits)
            continue;
        EXPECT_EQ(emitted.back() & c.mustHave, c.mustHave) << std::hex << c.in;
        EXPECT_EQ(emitted.back() & c.mustLack, 0) << std::hex << c.in;
    }
}

TEST_F(WorkSpaceTest, ImmediateSceneWorkEmitsNothing)
{
    ws.BeginTransaction(QStringLiteral("Stroke"), QString(), 5);
    // The value is 0x400000, the flag for immediate work, plus 0x40 and the scene-graph bit 0x1.
    // The flag and 0x1 are used up within the call, and 0x40 stays pending for the commit.
    ws.NotifyChanges(0x400041);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(ws.PendingChangeBits(), 0x40); // scene-graph bits and the flag are done
    ws.Commit();
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(emitted.front() & 0x40);
}

TEST_F(WorkSpaceTest, ToolAndFilterReceiveTheirBits)
{
    auto tool = std::make_shared<RecordingClient>();
    auto filter = std::make_shared<RecordingClient>();
    // Binding a filter switches the tool off: the tool comes second.
    ws.SetFilter(filter);
    ws.SetTool(tool);
    ws.NotifyChanges(0x200100); // detached tool: only 0x8000 reaches it
    EXPECT_TRUE(tool->received.empty());
    tool->attached = true;
    tool->mask = 0x100;
    ws.NotifyChanges(0x200100);
    ASSERT_EQ(tool->received.size(), 1u);
    // The expected value works out to 0x100. That bit passes through the client's own mask, while
    // 0x200000 is in neither that mask nor the fixed set 0x8086D4 and is filtered out.
    EXPECT_EQ(tool->received.front(), 0x200100 & (0x100 | 0x8086D4));
    EXPECT_EQ(ws.FilterRerunRequest(), 0);
    // The combined value is 0x2A0000. It raises the rerun request from 0 to 2 even though the
    // filter was never marked as attached.
    ws.NotifyChanges(0x220000 | 0x80000);
    EXPECT_EQ(ws.FilterRerunRequest(), 2);
}

TEST_F(WorkSpaceTest, SmartFilterEditWrapsTheStateName)
{
    auto filter = std::make_shared<RecordingClient>();
    ws.SetFilter(filter);
    const auto commitRename = [this](const QString& name) {
        ws.BeginTransaction(name, QString(), 5);
        ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(name);
        ws.Commit();
        return ws.UndoTree().CurrentState().name;
    };
    EXPECT_EQ(commitRename(QStringLiteral("Blur")), QStringLiteral("Blur"));
    filter->editId = QStringLiteral("7");
    // The layer is already called Blur, so this commit must record a state even though the same
    // name is set again. The %1 stays in the stored name as a literal placeholder, and the edit id
    // 7 does not appear in it.
    EXPECT_EQ(commitRename(QStringLiteral("Blur")), QStringLiteral("Edit Smart Filter ( %1 ){TT1}Blur{/TT1}"));
}

TEST_F(WorkSpaceTest, SaveFinishedMarksSavedOnlyWhenUnchangedSinceTheStart)
{
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QStringLiteral("x"));
    ws.Commit();
    ws.SaveStarted();
    // This commit moves the document past the state noted by SaveStarted. The finished save then
    // covers an older state, so the workspace must stay modified and emit nothing.
    ws.BeginTransaction(QStringLiteral("During save"), QString(), 5);
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QStringLiteral("y"));
    ws.Commit();
    emitted.clear();
    ws.SaveFinished(QString());
    EXPECT_TRUE(ws.IsModified());
    EXPECT_TRUE(emitted.empty());
    ws.SaveStarted();
    ws.SaveFinished(QStringLiteral("/tmp/a.psd"));
    EXPECT_FALSE(ws.IsModified());
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted.front() & 0x240000, 0x240000);
}

TEST_F(WorkSpaceTest, WorkingChannelsTable)
{
    // Runs the scene work left over from loading, so that the emissions counted below come from
    // SetWorkingChannels alone.
    ws.SceneGraph()->Validate(0);
    emitted.clear();
    ws.SetWorkingChannels(0x201C); // already in force
    EXPECT_TRUE(emitted.empty());
    ws.SetWorkingChannels(0x1E0); // CMYK in an RGB document: refused
    EXPECT_TRUE(emitted.empty());
    ws.SetWorkingChannels(0x4000 | 0x201C); // the layer mask
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted.back() & 0xC4, 0xC4);
    EXPECT_EQ(ws.GetActiveLayers().editTarget, int(ActiveLayers::EditMask));
    // The mask bit 0x4000 is still set, so the edit target does not move and, of 0xC4, only 0x4 is
    // expected. Had this call emitted nothing, back() would still show the earlier 0xC4 and the
    // check would fail.
    ws.SetWorkingChannels(0x4004 | 0x2000);
    EXPECT_EQ(emitted.back() & 0xC4, 0x4);
}

TEST_F(WorkSpaceTest, InvalidateWithEmptyChannelsTouchesOnlyTheLayer)
{
    ws.SceneGraph()->Validate(0);
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    Layer::ptr_t& slot = ws.EditLayer(ws.EditDocument(), 1, 0);
    // Clears the flag first, so that finding it set later proves that InvalidateLayer did it and
    // not the edit.
    slot.data()->SetFlags(slot->GetFlags() & ~std::uint32_t(Layer::MaskChanged));
    // The baseline is taken after EditLayer, so any marks made by the edit itself are not counted
    // against the invalidation.
    const auto marks = ws.SceneGraph()->DirtyMarks().size();
    ws.InvalidateLayer(1, DataStorage::ChannelSet(), true);
    EXPECT_EQ(ws.SceneGraph()->DirtyMarks().size(), marks);
    // Channel 0x4000 is the layer mask. It sets MaskChanged on the layer and adds exactly one
    // dirty mark, where the empty set above added none.
    ws.InvalidateLayer(1, DataStorage::ChannelSet(0x4000), true);
    EXPECT_EQ(ws.GetDocument()->FindLayer(1)->GetFlags() & Layer::MaskChanged, std::uint32_t(Layer::MaskChanged));
    EXPECT_EQ(ws.SceneGraph()->DirtyMarks().size(), marks + 1);
    ws.Commit();
}

TEST(DocumentHistoryFace, CheckpointCopyDropsTransientMetadataAndStampsTheDate)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetMetaData(MetaData::ptr_t::make());
    doc.data()->MetaSectionForEdit("/TMP/FileHints").data()->SetValue("OriginalFilename", QStringLiteral("a.png"));
    doc.data()->MetaSectionForEdit("/EXIF").data()->SetValue("Make", QStringLiteral("x"));
    // A fixed time passed in from outside lets the stamped date be compared exactly, independent
    // of the clock.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
    UndoTreeDocument::ptr_t history(static_cast<UndoTreeDocument*>(doc.data()));
    EXPECT_EQ(doc->refCount(), 2); // one count for both faces
    UndoTreeDocument::ptr_t copy = history->CheckpointCopy(when);
    const DocumentData* c = DocumentData::FromHistory(copy);
    ASSERT_TRUE(c);
    // FileHints was the sole section under /TMP, so the parent disappears with it. /STD, which the
    // test never made, appears in the copy to hold the date.
    EXPECT_FALSE(c->GetMetaSection("/TMP"));
    EXPECT_TRUE(c->GetMetaSection("/EXIF"));
    EXPECT_EQ(c->GetMetaSection("/STD")->GetValue("CreationDate").toDateTime(), when);
    EXPECT_TRUE(doc->GetMetaSection("/TMP")); // the source keeps its own
    // The copy shares the layer tree with its source; just the metadata differs.
    EXPECT_EQ(c->Root().get(), doc->Root().get());
}

TEST(DocumentHistoryFace, CheckpointCopyKeepsTheFilesTagDirectoriesAndComments)
{
    // Sections the readers make under "/TMP", each with one value.
    struct Case {
        const char* path;
        bool kept;
    };
    // Names have to match in full: IFDX is dropped although it begins like IFD0. A section nested
    // below a kept one, such as PreviewImage under MakerNote, is kept as well.
    const Case cases[] = {{"/TMP/IFD0", true},      {"/TMP/IFD1", true},
                          {"/TMP/IFD2", true},      {"/TMP/MakerNote", true},
                          {"/TMP/MakerNote/PreviewImage", true},
                          {"/TMP/TEXT", true},      {"/TMP/FileHints", false},
                          {"/TMP/FILTER_Raw", false}, {"/TMP/LensInfo", false},
                          {"/TMP/IFDX", false}};
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetMetaData(MetaData::ptr_t::make());
    // Each section stores its own path as the value, so a copy that mixed up two sections would be
    // noticed.
    for (const Case& c : cases)
        doc.data()->MetaSectionForEdit(c.path).data()->SetValue("Artist", QString::fromLatin1(c.path));
    doc.data()->MetaSectionForEdit("/TMP").data()->SetValue("PathLayerIds", QStringLiteral("3:4"));
    UndoTreeDocument::ptr_t history(static_cast<UndoTreeDocument*>(doc.data()));
    UndoTreeDocument::ptr_t copy = history->CheckpointCopy(QDateTime::fromSecsSinceEpoch(1700000000));
    const DocumentData* snapshot = DocumentData::FromHistory(copy);
    ASSERT_TRUE(snapshot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const MetaDataSection::ptr_t& section = snapshot->GetMetaSection(c.path);
        EXPECT_EQ(bool(section), c.kept);
        if (section)
            EXPECT_EQ(section->GetValue("Artist").toString(), QString::fromLatin1(c.path));
        // The source keeps all of its own.
        EXPECT_EQ(doc->GetMetaSection(c.path)->GetValue("Artist").toString(), QString::fromLatin1(c.path));
    }
    // /TMP itself survives here because it has kept children, but a value stored directly on it is
    // still dropped.
    EXPECT_FALSE(snapshot->GetMetaSection("/TMP")->HasValue("PathLayerIds"));
    EXPECT_TRUE(doc->GetMetaSection("/TMP")->HasValue("PathLayerIds"));
}

namespace {

// Writes each call down as text with its arguments, so a test can compare the order of calls as
// well as their content in one check.
class RecordingWindow : public WorkSpaceWindow {
public:
    DPoint GetResolution() const override { return resolution; }
    void SetResolution(const DPoint& r) override
    {
        resolution = r;
        calls << QStringLiteral("SetResolution");
    }
    void ReloadGuides() override { calls << QStringLiteral("ReloadGuides"); }
    void ShowComposite(std::uint32_t format) override { calls << QStringLiteral("ShowComposite %1").arg(format, 0, 16); }
    void ShowMaskView(int kind, int style, bool) override { calls << QStringLiteral("ShowMaskView %1 %2").arg(kind).arg(style); }
    void ShowActiveLayerOverlay(bool show, int kind) override
    {
        calls << QStringLiteral("Overlay %1 %2").arg(show).arg(kind);
    }

    // Differs from the 72 by 72 that the test below expects, so a missing SetResolution call
    // cannot go unnoticed.
    DPoint resolution{300, 300};
    QStringList calls;
};

} // namespace

TEST_F(WorkSpaceTest, ViewRefreshWaitsForTheSceneGraph)
{
    RecordingWindow window;
    ws.SetImageWindow(&window);
    // With a window attached, both bits turn into window calls straight away and are consumed, so
    // no change signal follows.
    ws.NotifyChanges(0x3000000); // resolution and guides, consumed
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("SetResolution"), QStringLiteral("ReloadGuides")}));
    EXPECT_EQ(window.resolution, (DPoint{72, 72}));
    EXPECT_TRUE(emitted.empty());

    window.calls.clear();
    // Bit 0x1 schedules graph work, so the view calls are held back and the bit stays in the
    // deferred set. Drawing now would show a composite that is not rebuilt yet.
    ws.NotifyChanges(0x200005); // rebuild: the graph has work scheduled
    const int idle = Orvik::Document::Detail::cSceneGraph::Idle;
    EXPECT_NE(ws.SceneGraph()->GetRunState(), idle);
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(ws.DeferredDisplayBits() & 0x1, 0x1);
    // Validation finishes the graph's work and the held-back view calls run before it returns, the
    // composite first and the overlay after it.
    ws.SceneGraph()->Validate(0);
    EXPECT_EQ(ws.DeferredDisplayBits() & 0x3, 0);
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("ShowComposite 201c"), QStringLiteral("Overlay 0 8")}));
    EXPECT_EQ(ws.WorkingChannelsSnapshot(), 0x201Cu);

    window.calls.clear();
    ws.NotifyChanges(0x200004); // idle now: at once
    EXPECT_EQ(window.calls.size(), 2);
    // The window is local to this test while the workspace lives on in the fixture, so it must be
    // detached before it goes out of scope.
    ws.SetImageWindow(nullptr);
}
