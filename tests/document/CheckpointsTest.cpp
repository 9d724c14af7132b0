/*
 * Runs an undo tree through its checkpoint operations: loading a saved list, writing it back,
 * creating and renaming checkpoints, choosing the history brush source and collecting neighbouring
 * documents. InitFromCheckpoints must come first; it turns the list into the states of the active
 * root and returns the current document. The commit helper then appends further states, and the
 * tests read the result through ActiveRoot and CurrentState. Documents are fakes compared by
 * pointer, so a check can tell a shared version from a copy.
 */
#include "document/UndoTree.h"

#include "FakeUndoDocument.h"

#include <gtest/gtest.h>

#include <QDateTime>

using Orvik::Document::snapshots_t;
using Orvik::Document::UndoRedo;
using Orvik::Document::UndoRedoTree;
using Orvik::Test::FakeUndoDocument;
using DocumentPtr = UndoRedoTree::DocumentPtr;

namespace {

// Covers the three kinds of entry: an ordinary name loads as a checkpoint, the $AUTO_SAVE$ marker
// as an automatic save, and the entry with a null name becomes the opening state.
snapshots_t savedList(const DocumentPtr& d1, const DocumentPtr& d2, const DocumentPtr& d3)
{
    snapshots_t list;
    list.documents = {{d1, "Before retouch"}, {d2, "$AUTO_SAVE$"}, {d3, QString()}};
    return list;
}

// Appends one state. The slot is both input and output: the transaction opens on the document it
// holds, then the slot receives a new document that is committed. Because it ends up holding the
// new current document, calls can follow one another with the same slot.
void commit(UndoRedoTree& tree, DocumentPtr& slot, const QString& name)
{
    UndoRedo::sState s;
    s.document = slot;
    s.name = name;
    tree.OpenTransaction(s, false);
    slot = FakeUndoDocument::make(name);
    tree.CommitTransaction(slot);
}

} // namespace

TEST(Checkpoints, LoadAndSaveRoundTrip)
{
    const DocumentPtr d1 = FakeUndoDocument::make("d1");
    const DocumentPtr d2 = FakeUndoDocument::make("d2");
    const DocumentPtr d3 = FakeUndoDocument::make("d3");
    UndoRedoTree tree;
    const auto current = tree.InitFromCheckpoints(savedList(d1, d2, d3));
    EXPECT_EQ(current.first, d3);

    const UndoRedo* root = tree.ActiveRoot();
    ASSERT_EQ(root->states.size(), 3u);
    EXPECT_EQ(root->states[0].kind, UndoRedo::Checkpoint);
    EXPECT_EQ(root->states[0].name, "Before retouch");
    EXPECT_EQ(root->states[0].icon, "components/checkpoint");
    EXPECT_EQ(root->states[1].kind, UndoRedo::AutoSaveCheckpoint);
    EXPECT_EQ(root->states[1].name, "Auto Save");
    EXPECT_EQ(root->states[2].kind, UndoRedo::Opening);
    EXPECT_EQ(root->states[2].name, "Open");
    EXPECT_EQ(root->states[2].document, d3);
    // The opened document serves as the base, and the position is the index of its state, behind
    // the two checkpoints.
    EXPECT_EQ(root->base, d3);
    EXPECT_EQ(root->position, 2);
    EXPECT_FALSE(tree.CanFlip());

    // Saving writes the automatic-save marker back, so the checkpoint loads
    // as one again rather than as an ordinary "Auto Save".
    snapshots_t saved;
    tree.GetCheckpoints(saved);
    ASSERT_EQ(saved.documents.size(), 3u);
    EXPECT_EQ(saved.documents[0], (snapshots_t::Pair{d1, "Before retouch"}));
    EXPECT_EQ(saved.documents[1], (snapshots_t::Pair{d2, "$AUTO_SAVE$"}));
    // The current document is not a checkpoint, so it is added last under a null name, and current
    // stays -1 because no listed checkpoint is the current one.
    EXPECT_EQ(saved.documents[2], (snapshots_t::Pair{d3, QString()}));
    EXPECT_EQ(saved.current, -1);

    UndoRedoTree reloaded;
    reloaded.InitFromCheckpoints(saved);
    EXPECT_EQ(reloaded.ActiveRoot()->states[1].kind, UndoRedo::AutoSaveCheckpoint);

    // Positioned on a checkpoint, the list points at it instead of adding
    // the current document.
    tree.SetPosition(0, 0, false);
    // The same list object is filled again and shrinks from three entries to two, so
    // GetCheckpoints has to replace old content rather than append to it.
    tree.GetCheckpoints(saved);
    EXPECT_EQ(saved.documents.size(), 2u);
    EXPECT_EQ(saved.current, 0);
}

TEST(Checkpoints, LoadHonoursTheCurrentIndexAndSmartObjectLabel)
{
    const DocumentPtr d1 = FakeUndoDocument::make("d1");
    const DocumentPtr d2 = FakeUndoDocument::make("d2");
    snapshots_t list;
    // Both entries are named, so neither can serve as the opening state. Loading adds a third
    // state for it, while the base and the returned document come from entry 0, the current one.
    list.documents = {{d1, "one"}, {d2, "two"}};
    list.current = 0;
    list.openedAsSmartObject = true;
    UndoRedoTree tree;
    EXPECT_EQ(tree.InitFromCheckpoints(list).first, d1);
    const UndoRedo* root = tree.ActiveRoot();
    ASSERT_EQ(root->states.size(), 3u);
    EXPECT_EQ(root->states[2].name, "Open As Smart Object");
    EXPECT_EQ(root->base, d1);

    EXPECT_THROW(UndoRedoTree().InitFromCheckpoints(snapshots_t()), std::invalid_argument);
}

TEST(Checkpoints, CreateStampsACopyAndMakesItCurrent)
{
    UndoRedoTree tree;
    EXPECT_EQ(tree.CreateCheckpoint("none", -1, false), -1); // a fresh tree has no state

    snapshots_t list;
    // A single entry with a null name gives one opening state, so D0 is state 0 and the two
    // commits become states 1 and 2.
    list.documents = {{FakeUndoDocument::make("D0"), QString()}};
    DocumentPtr slot = tree.InitFromCheckpoints(list).first;
    commit(tree, slot, "A");
    commit(tree, slot, "B");
    tree.SetPosition(0, 1, true); // on A
    const DocumentPtr a = tree.CurrentState().document;

    // The clock is read on both sides of the call, so the creation time of the copy must fall
    // between the two readings.
    const QDateTime before = QDateTime::currentDateTime();
    // Index -1 puts the checkpoint directly behind the current state: A is at 1, so K lands at 2
    // and becomes current.
    EXPECT_EQ(tree.CreateCheckpoint("K", -1, false), 2);
    const QDateTime after = QDateTime::currentDateTime();
    const UndoRedo* root = tree.ActiveRoot();
    EXPECT_EQ(root->position, 2);
    const auto& k = root->states[2];
    EXPECT_EQ(k.kind, UndoRedo::Checkpoint);
    EXPECT_EQ(k.icon, "components/checkpoint");
    // A new version for the checkpoint; the state's own one is untouched.
    EXPECT_NE(k.document, a);
    EXPECT_EQ(FakeUndoDocument::of(a)->calls, QStringList{"CheckpointCopy"});
    const QDateTime stamped = FakeUndoDocument::of(k.document)->created;
    EXPECT_TRUE(stamped >= before && stamped <= after);

    // At an index: in front, the current state moves down with it.
    EXPECT_EQ(tree.CreateCheckpoint("front", 0, false), 0);
    // An insertion at or before the position raises it by one, so that it keeps pointing at K:
    // index 0 moves it from 2 to 3, and index 3 further down moves it from 3 to 4. Index 4 lies
    // behind K and changes nothing.
    EXPECT_EQ(tree.ActiveRoot()->position, 3);
    EXPECT_EQ(tree.CurrentState().name, "K");
    // Behind the current state, the current state stays.
    EXPECT_EQ(tree.CreateCheckpoint("back", 4, false), 4);
    EXPECT_EQ(tree.CurrentState().name, "K");
    EXPECT_EQ(tree.CreateCheckpoint("beyond", 6, false), -1);
    // At the current state's own index: it too moves down.
    EXPECT_EQ(tree.CreateCheckpoint("at", 3, false), 3);
    EXPECT_EQ(tree.ActiveRoot()->position, 4);
    EXPECT_EQ(tree.CurrentState().name, "K");
}

TEST(Checkpoints, Rename)
{
    UndoRedoTree tree;
    snapshots_t list;
    list.documents = {{FakeUndoDocument::make("d1"), "K"},
                      {FakeUndoDocument::make("d2"), "$AUTO_SAVE$"},
                      {FakeUndoDocument::make("d3"), QString()}};
    tree.InitFromCheckpoints(list);
    // The cases share one tree and run in order. The row that renames to L has to stay last, since
    // the "unchanged" row needs the name to be K still.
    struct {
        int index;
        const char* name;
        bool renamed;
    } const cases[] = {
        {-1, "x", false}, {3, "x", false}, // outside
        {1, "x", false},                   // automatic-save checkpoint
        {2, "x", false},                   // opening state
        {0, "K", false},                   // unchanged
        {0, "L", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(tree.RenameCheckpoint(c.name, c.index), c.renamed);
    }
    EXPECT_EQ(tree.ActiveRoot()->states[0].name, "L");
}

TEST(Checkpoints, HistoryBrushSourceDefaultsToTheBase)
{
    UndoRedoTree tree;
    snapshots_t list;
    list.documents = {{FakeUndoDocument::make("D0"), QString()}};
    DocumentPtr slot = tree.InitFromCheckpoints(list).first;
    commit(tree, slot, "A");
    commit(tree, slot, "B");
    const UndoRedo* root = tree.ActiveRoot();
    const DocumentPtr base = root->base;
    const DocumentPtr a = root->states[1].document;

    // No source has been chosen yet, so the base stands in and already carries the mark.
    EXPECT_EQ(tree.HistoryBrushSource().document, base);
    EXPECT_TRUE(base->IsHistoryBrushSource());
    // Choosing a source moves the mark: it is taken from the base and set on the new document, so
    // the two are never marked together.
    tree.SetHistoryBrushSource(a);
    EXPECT_FALSE(base->IsHistoryBrushSource());
    EXPECT_TRUE(a->IsHistoryBrushSource());
    EXPECT_EQ(tree.HistoryBrushSource().document, a);
    ASSERT_NE(tree.FindStateByDocument(a), nullptr);
    EXPECT_EQ(tree.FindStateByDocument(a)->name, "A");
    EXPECT_EQ(tree.FindStateByDocument(DocumentPtr()), nullptr);
    EXPECT_EQ(tree.FindStateByDocument(FakeUndoDocument::make("elsewhere")), nullptr);

    // Deleting the source's state hands the mark back to the base.
    tree.DeleteStates(1, 1);
    // State 1 was the source. The base is read from the tree again after the deletion instead of
    // using the pointer saved earlier.
    EXPECT_EQ(tree.HistoryBrushSource().document, tree.ActiveRoot()->base);
    EXPECT_TRUE(tree.ActiveRoot()->base->IsHistoryBrushSource());
}

TEST(Checkpoints, DocumentsAroundTheCurrentState)
{
    UndoRedoTree tree;
    snapshots_t list;
    list.documents = {{FakeUndoDocument::make("D0"), QString()}};
    DocumentPtr slot = tree.InitFromCheckpoints(list).first;
    commit(tree, slot, "A");
    commit(tree, slot, "B");
    commit(tree, slot, "C");
    // States 0 to 3 are D0, A, B and C, and B is now current.
    tree.SetPosition(0, 2, false);
    const auto& states = tree.ActiveRoot()->states;

    std::vector<DocumentPtr> before;
    // Returns the documents in front of the current state, oldest first and without the current
    // one.
    tree.DocumentsBefore(before);
    EXPECT_EQ(before, (std::vector<DocumentPtr>{states[0].document, states[1].document}));

    std::vector<DocumentPtr> after;
    // Starts from the document passed in, not from the position: after state 1 come states 2 and
    // 3, and the current state 2 is among them.
    tree.DocumentsAfter(after, states[1].document);
    EXPECT_EQ(after, (std::vector<DocumentPtr>{states[2].document, states[3].document}));
    // Emptied first, so the check shows that a null document adds nothing.
    after.clear();
    tree.DocumentsAfter(after, DocumentPtr());
    EXPECT_TRUE(after.empty());
}
