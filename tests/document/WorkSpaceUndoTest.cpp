// Undo positions and named states in the workspace: moving through the
// history, rolling back a transaction, and exchanging document lists.
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::rasterLayer;

namespace {

// Each test starts from a workspace holding a document of two layers and drives its history
// through transactions, undo, redo, flips and deletes. Two things are compared: the address of the
// current document, which shows whether a stored state came back or a copy was made, and the bits
// sent with WorkSpaceChanges, which the fixture collects in order. Tests clear that list just
// before the step they examine. Where exact bits matter, the constant here is masked out, so it
// may be set or not.
constexpr int kForced = 0x200000;

// Keeps the resolution it is given and counts guide reloads; the display calls do nothing.
class UndoWindow : public WorkSpaceWindow {
public:
    DPoint GetResolution() const override { return resolution; }
    void SetResolution(const DPoint& r) override { resolution = r; }
    void ReloadGuides() override { ++guideReloads; }
    void ShowComposite(std::uint32_t) override {}
    void ShowMaskView(int, int, bool) override {}
    void ShowActiveLayerOverlay(bool, int) override {}

    DPoint resolution{72, 72};
    int guideReloads = 0;
};

// Builds a 128 by 64 document whose layers have the ids 1 and 2 and the names "Layer 1" and "Layer
// 2". It sets no metadata, which the tests on resolution and on loaded lists build upon.
DocumentData::ptr_t twoLayerDocument()
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(128, 64);
    for (std::uint32_t id : {1u, 2u}) {
        Layer::ptr_t layer = rasterLayer(id, QStringLiteral("Layer %1").arg(id));
        doc.data()->AddLayer(layer, 0, 0, 1);
    }
    return doc;
}

void setResolution(DocumentData& doc, double ppi)
{
    // The document may come without metadata, and the section below can only be edited once there
    // is some.
    if (!doc.GetMetaData())
        doc.SetMetaData(MetaData::ptr_t(new MetaData));
    MetaDataSection* std = doc.MetaSectionForEdit("/STD").data();
    std->SetValue("XResolution", ppi);
    std->SetValue("YResolution", ppi);
    std->SetValue("ResolutionUnit", 2);
}

struct WorkSpaceUndoTest : ::testing::Test {
    WorkSpaceUndoTest() : ws(3, false)
    {
        ws.SetDocument(twoLayerDocument());
        // Connected after the document is set, so the list holds only what the tests cause.
        QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int bits) { emitted.push_back(bits); });
        emitted.clear();
    }

    // One committed edit: layer 2 renamed.
    void renameLayer(const QString& name)
    {
        // The edit goes through EditDocument inside the transaction, which leaves the previous
        // document intact for Undo. Each call adds one state to the history.
        ws.BeginTransaction(QStringLiteral("Rename"), QString(), WorkSpace::BusyEdit);
        ws.EditLayer(ws.EditDocument(), 2, 0).data()->SetName(name);
        ws.Commit();
    }

    // Declared before the workspace and so destroyed after it: a signal sent while the workspace
    // goes away still finds the list.
    std::vector<int> emitted;
    WorkSpace ws;
};

TEST_F(WorkSpaceUndoTest, UndoAtTheOldestStateOnlyReportsTheRefusal)
{
    // Addresses are compared, not contents: a refused Undo must leave the very same document
    // object current.
    const DocumentData* before = ws.GetDocument().get();
    ws.Undo();
    EXPECT_EQ(ws.GetDocument().get(), before);
    ASSERT_EQ(emitted.size(), 1u);
    // Apart from the masked bit the value must match exactly, so a refusal may not claim any other
    // change.
    EXPECT_EQ(emitted[0] & ~kForced, 0x4001);
    EXPECT_TRUE(ws.BusyStack().empty());
}

TEST_F(WorkSpaceUndoTest, UndoAndRedoSwapTheDocumentAndItsSelection)
{
    const DocumentData* original = ws.GetDocument().get();
    ws.ActiveLayersForEdit().Set(2);
    renameLayer(QStringLiteral("Sky"));
    const DocumentData* edited = ws.GetDocument().get();
    // Changed after the commit, so the current selection differs from the committed one. Redo has
    // to bring back layer 2, not this layer 1.
    ws.ActiveLayersForEdit().Set(1);
    emitted.clear();

    ws.Undo();
    EXPECT_EQ(ws.GetDocument().get(), original);
    EXPECT_EQ(ws.GetDocument()->FindLayer(2)->GetName(), QStringLiteral("Layer 2"));
    ASSERT_EQ(emitted.size(), 1u);
    // Only these bits are required; others may come along with them.
    EXPECT_EQ(emitted[0] & 0x4011, 0x4011);
    ws.Redo();
    EXPECT_EQ(ws.GetDocument().get(), edited);
    // The selection committed with the edit comes back with it.
    EXPECT_EQ(ws.GetActiveLayers().ids, std::vector<std::uint32_t>{2});
    // The newest state is already current, so this Redo is refused and reports the same bits as an
    // Undo at the oldest state.
    ws.Redo();
    EXPECT_EQ(emitted.back() & ~kForced, 0x4001);
}

TEST_F(WorkSpaceUndoTest, AResolutionChangeReachesTheWindow)
{
    UndoWindow window;
    ws.SetImageWindow(&window);
    ws.BeginTransaction(QStringLiteral("Resolution"), QString(), WorkSpace::BusyEdit);
    setResolution(*ws.EditDocument().data(), 300);
    ws.EditDocument().data()->MetaSectionForEdit("/ORVIK").data()->SetValue("Guides", QStringLiteral("1"));
    ws.Commit();
    // Put to the edited value by hand, so that the 72 expected next can only come from Undo and
    // not from the window's starting value.
    window.resolution = DPoint{300, 300};
    // This Undo and the Redo below each cause one guide reload. The total of 2 at the end leaves
    // none for attaching the window or for the commit.
    ws.Undo();
    EXPECT_DOUBLE_EQ(window.resolution.x, 72.0);
    ws.Redo();
    EXPECT_DOUBLE_EQ(window.resolution.x, 300.0);
    // Another "/ORVIK" section object makes the window reload its guides.
    EXPECT_EQ(window.guideReloads, 2);
    // The window is a local and the workspace outlives it, so it is detached before it goes out of
    // scope.
    ws.SetImageWindow(nullptr);
}

TEST_F(WorkSpaceUndoTest, CancelWithoutAnEditPopsTheBusyCodeOnly)
{
    const DocumentData* before = ws.GetDocument().get();
    ws.ActiveLayersForEdit().Set(1);
    ws.BeginTransaction(QStringLiteral("Nothing"), QString(), WorkSpace::BusyPanel);
    // EditDocument was never called, so there is no changed document to give back and no signal to
    // send.
    ws.CancelTransaction();
    EXPECT_FALSE(ws.IsInTransaction());
    EXPECT_EQ(ws.GetDocument().get(), before);
    EXPECT_EQ(ws.GetActiveLayers().ids, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(ws.BusyStack().empty());
    EXPECT_TRUE(emitted.empty());
    ws.CancelTransaction(); // none open: nothing happens
    EXPECT_EQ(ws.GetDocument().get(), before);
}

TEST_F(WorkSpaceUndoTest, CancelAfterAnEditRestoresTheDocumentAndKeepsAValidSelection)
{
    const DocumentData* before = ws.GetDocument().get();
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), WorkSpace::BusyEdit);
    // The rename must land in a copy. If it touched the shared layer, the restored document would
    // show "changed" as well.
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QStringLiteral("changed"));
    // Made inside the transaction, yet it survives the cancel, because layer 2 exists in the
    // restored document too.
    ws.ActiveLayersForEdit().Set(2);
    ws.CancelTransaction();
    EXPECT_EQ(ws.GetDocument().get(), before);
    EXPECT_EQ(ws.GetDocument()->FindLayer(1)->GetName(), QStringLiteral("Layer 1"));
    EXPECT_EQ(ws.GetActiveLayers().ids, std::vector<std::uint32_t>{2}); // still valid: kept
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0] & 0x24011, 0x24011);
    EXPECT_TRUE(ws.BusyStack().empty());
    // The opening state stands alone: a cancelled edit leaves no entry in the history.
    EXPECT_EQ(int(ws.UndoTree().CurrentNode()->states.size()), 1);
}

TEST_F(WorkSpaceUndoTest, CancelDropsAnActiveLayerTheRestoredDocumentLacks)
{
    // Saved before the transaction, as this is the selection to fall back on when the new one
    // cannot be kept.
    const std::vector<std::uint32_t> before = ws.GetActiveLayers().ids;
    ws.BeginTransaction(QStringLiteral("Add"), QString(), WorkSpace::BusyEdit);
    Layer::ptr_t added = rasterLayer(7, QStringLiteral("added"));
    ws.EditDocument().data()->AddLayer(added, 0, 0, 1);
    // Layer 7 exists only in the document being edited, so this selection turns invalid the moment
    // the cancel restores the old one.
    ws.ActiveLayersForEdit().Set(7);
    ws.CancelTransaction();
    EXPECT_FALSE(ws.GetDocument()->FindLayer(7));
    EXPECT_EQ(ws.GetActiveLayers().ids, before);
    EXPECT_TRUE(ws.GetActiveLayers().IsValid(*ws.GetDocument()));
}

TEST_F(WorkSpaceUndoTest, EndingTheRootAsAGroupIsRefusedBeforeAnythingChanges)
{
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), WorkSpace::BusyEdit);
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QStringLiteral("changed"));
    const DocumentData* edited = ws.GetDocument().get();
    // The refusal has to come before any work: the transaction, the edited document and the busy
    // code must all be as they were, with no signal sent.
    EXPECT_THROW(ws.EndIsolationGroup(0, true), std::logic_error);
    EXPECT_TRUE(ws.IsInTransaction());
    EXPECT_EQ(ws.GetDocument().get(), edited);
    EXPECT_EQ(ws.BusyStack(), std::vector<int>{WorkSpace::BusyEdit});
    EXPECT_TRUE(emitted.empty());
    // The refused call left the transaction open, so it is closed here.
    ws.CancelTransaction();
}

TEST_F(WorkSpaceUndoTest, DeletingStatesShowsTheStateLeftAndAFlipTakesTheDeleteBack)
{
    // States: opening, A, B, C; deleting from B to the end leaves A current.
    for (const char* name : {"A", "B", "C"})
        renameLayer(QString::fromLatin1(name));
    // Reads the current document anew at each call, so one lambda serves after every step.
    const auto shown = [this] { return ws.GetDocument()->FindLayer(2)->GetName(); };
    ASSERT_EQ(shown(), QStringLiteral("C"));
    const DocumentData* c = ws.GetDocument().get();
    emitted.clear();
    // Counted from 0, the states are opening 0, A 1, B 2 and C 3. A start of 2 with an end of -1
    // removes B and C.
    ws.DeleteStates(2, -1);
    EXPECT_EQ(shown(), QStringLiteral("A"));
    EXPECT_FALSE(emitted.empty());
    // Nothing follows A after the delete, so Redo stays where it is.
    ws.Redo();
    EXPECT_EQ(shown(), QStringLiteral("A"));
    // The flip swaps the history before and after the delete, each at its own position.
    ws.FlipState();
    EXPECT_EQ(ws.GetDocument().get(), c);
    ws.FlipState();
    EXPECT_EQ(shown(), QStringLiteral("A"));
    ws.FlipState();
    EXPECT_EQ(ws.GetDocument().get(), c);
    // Moves within the history that still has B and C. The flip after it leads from B back to C
    // and not to A, so a flip takes back the latest move, not always the delete.
    ws.Undo();
    EXPECT_EQ(shown(), QStringLiteral("B"));
    ws.FlipState();
    EXPECT_EQ(shown(), QStringLiteral("C"));
}

TEST_F(WorkSpaceUndoTest, CheckpointNamesCountOnAndARenameMarksTheDocumentModified)
{
    EXPECT_EQ(ws.MakeCheckpointName(), QStringLiteral("Checkpoint 1"));
    const int at = ws.CreateSnapshot(QStringLiteral("Checkpoint 7"), -1, 0);
    ASSERT_GE(at, 0);
    // The next number follows the one found in the name, 7, and not the count of checkpoints,
    // which would give 2.
    EXPECT_EQ(ws.MakeCheckpointName(), QStringLiteral("Checkpoint 8"));
    ws.SaveStarted();
    // Finishing a save clears the modified mark, so that the rename below is what sets it again.
    ws.SaveFinished(QStringLiteral("/tmp/a.orvik"));
    EXPECT_FALSE(ws.IsModified());
    emitted.clear();
    ws.RenameCheckpoint(QStringLiteral("Before sky"), at);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(ws.IsModified());
    // After the rename no name carries a checkpoint number any more, so counting starts over at 1.
    EXPECT_EQ(ws.MakeCheckpointName(), QStringLiteral("Checkpoint 1"));
}

TEST_F(WorkSpaceUndoTest, ALoadedListNamesItsUnnamedPairsAndCompletesItsDocuments)
{
    snapshots_t list;
    std::vector<const DocumentData*> sources;
    for (int i = 0; i < 3; ++i) {
        DocumentData::ptr_t d = twoLayerDocument();
        // Only the first document gets layers without a name, one raster layer and one group, to
        // show that each kind is counted separately.
        if (i == 0) {
            Layer::ptr_t unnamed = rasterLayer(3);
            d.data()->AddLayer(unnamed, 0, 0, 1);
            Layer::ptr_t group = TestSupport::group(4);
            d.data()->AddLayer(group, 0, 0, 1);
        }
        sources.push_back(d.get());
        list.documents.push_back({UndoTreeDocument::ptr_t(d.data()), i == 2 ? QStringLiteral("Image 3") : QString()});
    }
    // The third document is held elsewhere too: it is detached, not changed.
    DocumentData::ptr_t held(const_cast<DocumentData*>(sources[2]));
    UndoWindow window;
    ws.SetImageWindow(&window);
    // The list is changed in place: missing names are filled in and documents may be replaced, so
    // the checks below read the same list again.
    ws.SetDocuments(list, QStringLiteral("/tmp/three.orvik"), true);
    ws.SetImageWindow(nullptr);

    ASSERT_EQ(list.documents.size(), 3u);
    // The unnamed pairs are numbered in list order, 4 and then 5, while the pair that came with a
    // name keeps it.
    EXPECT_EQ(list.documents[0].second, QStringLiteral("4"));
    EXPECT_EQ(list.documents[1].second, QStringLiteral("5"));
    EXPECT_EQ(list.documents[2].second, QStringLiteral("Image 3"));
    EXPECT_NE(list.documents[2].first.get(), static_cast<const UndoTreeDocument*>(held.get()));
    // The copy in the list received metadata; the document held here did not.
    EXPECT_FALSE(held->GetMetaData());
    // Unnamed layers count on over their own document.
    const DocumentData* firstDoc = DocumentData::FromHistory(list.documents[0].first);
    EXPECT_EQ(firstDoc->FindLayer(3)->GetName(), QStringLiteral("Layer 3"));
    // Groups have a count of their own: the raster layer follows "Layer 2" as "Layer 3", while the
    // first group starts at 1.
    EXPECT_EQ(firstDoc->FindLayer(4)->GetName(), QStringLiteral("Group 1"));
    for (const auto& pair : list.documents)
        EXPECT_TRUE(DocumentData::FromHistory(pair.first)->GetMetaData());
    EXPECT_EQ(ws.FilePath(), QStringLiteral("/tmp/three.orvik"));
    EXPECT_FALSE(ws.IsModified());
    EXPECT_EQ(window.guideReloads, 1);
    ASSERT_FALSE(emitted.empty());
    EXPECT_EQ(emitted.back() & 0x4015, 0x4015);
}

TEST_F(WorkSpaceUndoTest, ALabDocumentWithoutProfileGetsTheWorkingLabProfile)
{
    DocumentData::ptr_t lab(new DocumentData);
    lab.data()->SetSize(16, 16);
    lab.data()->SetChannels(DataStorage::ChannelSet(0xE00 | 0x2000));
    snapshots_t list;
    list.documents.push_back({UndoTreeDocument::ptr_t(lab.data()), QString()});
    // Drops the local reference, so the document is not held a second time from here when the list
    // is loaded.
    lab.reset();
    ws.SetDocuments(list, QString(), false);
    const DataStorage::ProfileRef expected = WorkSpace::WorkingProfile(4);
    // Without this check two null profiles would compare equal and the test would pass with no
    // profile at all.
    ASSERT_TRUE(expected);
    EXPECT_EQ(ws.GetDocument()->GetProfile().get(), expected.get());
    EXPECT_TRUE(ws.IsModified()); // not loaded as saved
}

TEST_F(WorkSpaceUndoTest, TheDocumentsToSaveCarryTheSelectionWithoutSubItems)
{
    ws.ActiveLayersForEdit().Set(2);
    ws.ActiveLayersForEdit().subItemKind = ActiveLayers::SubEffects;
    ws.ActiveLayersForEdit().subItemIndices = {0};
    snapshots_t list;
    ws.GetDocuments(list);
    ASSERT_FALSE(list.documents.empty());
    // The list holds a document for each state, so currentIndex picks the one that carries the
    // present selection.
    const DocumentData* saved = DocumentData::FromHistory(list.documents[std::size_t(list.currentIndex())].first);
    EXPECT_EQ(saved->GetActiveLayers().ids, std::vector<std::uint32_t>{2});
    // The layer ids are stored, but the choice of an effect within the layer is dropped from the
    // saved record.
    EXPECT_EQ(saved->GetActiveLayers().subItemKind, ActiveLayers::SubNone);
    EXPECT_TRUE(saved->GetActiveLayers().subItemIndices.empty());
    // The workspace's own record is untouched.
    EXPECT_EQ(ws.GetActiveLayers().subItemKind, ActiveLayers::SubEffects);
}

} // namespace
