#include "document/UndoTree.h"

#include "FakeUndoDocument.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <string>

using Orvik::Document::snapshots_t;
using Orvik::Document::UndoRedo;
using Orvik::Document::UndoRedoTree;
using Orvik::Test::FakeUndoDocument;
using DocumentPtr = UndoRedoTree::DocumentPtr;

namespace {

// The workspace's side of the history, reduced to its document slot: every
// edit makes a new version, every position change shows the current state.
struct History {
    History()
    {
        snapshots_t list;
        list.documents.emplace_back(FakeUndoDocument::make("D0"), QString());
        slot = tree.InitFromCheckpoints(list).first;
    }

    void edit(const QString& name, bool merge, bool change)
    {
        UndoRedo::sState s;
        s.document = slot;
        s.name = name;
        tree.OpenTransaction(s, merge);
        if (change)
            slot = FakeUndoDocument::make(name);
        tree.CommitTransaction(slot);
    }
    void show() { slot = tree.CurrentState().document; }

    // One operation: "commit A", "merge A", "same A" (an edit that changed
    // nothing), "undo", "redo", "flip", "cp K", "del first last", "max n",
    // "brush i", "setpos p". Returns whether it took effect.
    bool run(const QString& op)
    {
        const QStringList w = op.split(' ', Qt::SkipEmptyParts);
        const QString& verb = w[0];
        int id = 0, pos = -1;
        bool ok = true;
        if (verb == "commit" || verb == "merge" || verb == "same") {
            edit(w[1], verb == "merge", verb != "same");
        } else if (verb == "undo") {
            ok = tree.PreviousUndoPosition(id, pos) && tree.SetPosition(id, pos, true);
        } else if (verb == "redo") {
            ok = tree.NextRedoPosition(id, pos) && tree.SetPosition(id, pos, true);
        } else if (verb == "flip") {
            ok = tree.CanFlip();
            tree.FlipState();
        } else if (verb == "cp") {
            ok = tree.CreateCheckpoint(w[1], -1, false) >= 0;
        } else if (verb == "del") {
            tree.DeleteStates(w[1].toInt(), w[2].toInt());
        } else if (verb == "max") {
            tree.SetMaxStates(w[1].toInt());
        } else if (verb == "brush") {
            tree.SetHistoryBrushSource(tree.ActiveRoot()->states[w[1].toInt()].document);
        } else if (verb == "setpos") {
            ok = tree.SetPosition(0, w[1].toInt(), true);
        } else {
            ADD_FAILURE() << "unknown operation " << op.toStdString();
        }
        show();
        return ok;
    }

    // "name:kind" per root state.
    std::string states() const
    {
        QStringList out;
        for (const auto& s : tree.ActiveRoot()->states)
            out << QStringLiteral("%1:%2").arg(s.name).arg(s.kind);
        return out.join(' ').toStdString();
    }

    UndoRedoTree tree;
    DocumentPtr slot;
};

struct Case {
    const char* ops;
    const char* states;
    int position;
    const char* flip;
    bool lastOk;
};

} // namespace

TEST(UndoRedoTree, OperationTable)
{
    const Case cases[] = {
        // Recording; a same-name change merges only when asked to.
        {"commit A; commit B", "Open:1 A:0 B:0", 2, "Undo - B", true},
        {"merge Brush; merge Brush; merge Smudge", "Open:1 Brush:0 Smudge:0", 2, "Undo - Smudge", true},
        {"commit Brush; commit Brush", "Open:1 Brush:0 Brush:0", 2, "Undo - Brush", true},
        {"commit A; same B", "Open:1 A:0", 1, "Undo - A", true},
        // A commit in mid-history drops the redo states; checkpoints move in
        // front of the opening state, the history-brush source keeps its place.
        {"commit A; commit B; cp K; commit C; undo; undo; commit D", "K:2 Open:1 A:0 D:0", 3, "Undo - D",
         true},
        {"commit A; commit B; cp K; commit C; brush 4; undo; undo; commit D", "K:2 Open:1 A:0 C:0 D:0", 4,
         "Undo - D", true},
        // The limit counts plain states only.
        {"max 2; commit A; commit B; commit C", "Open:1 B:0 C:0", 2, "Undo - C", true},
        {"max 2; cp K; commit A; commit B; commit C", "Open:1 K:2 B:0 C:0", 3, "Undo - C", true},
        // A checkpoint inside the trimmed range survives and moves in front;
        // checkpoints that would leave nothing to trim stop it.
        {"max 2; commit A; cp K; commit B; commit C", "K:2 Open:1 B:0 C:0", 3, "Undo - C", true},
        {"max 2; commit A; cp K; cp L; commit B", "Open:1 A:0 K:2 L:2 B:0", 4, "Undo - B", true},
        {"max 2; commit A; cp K; cp L; commit B; commit C", "K:2 L:2 Open:1 B:0 C:0", 4, "Undo - C", true},
        // The history-brush source is neither counted nor removed.
        {"max 2; commit A; commit B; brush 1; commit C; commit D", "Open:1 A:0 C:0 D:0", 3, "Undo - D", true},
        // 0 or less: no limit.
        {"max 0; commit A; commit B; commit C", "Open:1 A:0 B:0 C:0", 3, "Undo - C", true},
        {"max -4; commit A; commit B; commit C", "Open:1 A:0 B:0 C:0", 3, "Undo - C", true},
        // Undo stops at the opening state and skips checkpoints.
        {"commit A; undo", "Open:1 A:0", 0, "Undo - Position State", true},
        {"commit A; undo; undo", "Open:1 A:0", 0, "Undo - Position State", false},
        {"commit A; cp K; commit B; undo", "Open:1 A:0 K:2 B:0", 1, "Undo - Position State", true},
        {"commit A; cp K; commit B; undo; redo", "Open:1 A:0 K:2 B:0", 3, "Undo - Position State", true},
        {"commit A; redo", "Open:1 A:0", 1, "Undo - A", false},
        // Deletes: to the end keeps checkpoints; the opening state stays; a
        // checkpoint goes alone (the position becomes the smaller of its index
        // and the last); an explicit range takes plain states.
        {"commit A; commit B; cp K; commit C; del 2 -1", "K:2 Open:1 A:0", 2, "Undo - Delete States", true},
        {"commit A; del 0 -1", "Open:1 A:0", 1, "Undo - A", true},
        {"commit A; cp K; del 2 2", "Open:1 A:0", 1, "Undo - Delete States", true},
        {"commit A; cp K; commit B; undo; del 2 2", "Open:1 A:0 B:0", 2, "Undo - Delete States", true},
        {"commit A; commit B; commit C; del 1 2", "Open:1 C:0", 1, "Undo - Delete States", true},
        {"commit A; commit B; commit C; del 1 1", "Open:1 B:0 C:0", 1, "Undo - Delete States", true},
        // The flip shows the previous history; two flips change nothing.
        {"commit A; commit B; flip", "Open:1 A:0", 1, "Redo - B", true},
        {"commit A; commit B; flip; flip", "Open:1 A:0 B:0", 2, "Undo - B", true},
        {"commit A; undo; flip", "Open:1 A:0", 1, "Redo - Position State", true},
        {"commit A; undo; flip; flip", "Open:1 A:0", 0, "Undo - Position State", true},
        {"flip", "Open:1", 0, "Flip State", false},
        // A refused position keeps the flip record: the flip still returns to B.
        {"commit A; commit B; flip; setpos 9", "Open:1 A:0", 1, "Redo - B", false},
        {"commit A; commit B; flip; setpos 9; flip", "Open:1 A:0 B:0", 2, "Undo - B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        History h;
        bool last = true;
        for (const QString& op : QString::fromLatin1(c.ops).split(';'))
            last = h.run(op.trimmed());
        EXPECT_EQ(h.states(), c.states);
        EXPECT_EQ(h.tree.ActiveRoot()->position, c.position);
        EXPECT_EQ(h.tree.FlipText().toStdString(), c.flip);
        EXPECT_EQ(last, c.lastOk);
        // The shown document is always the current state's.
        EXPECT_EQ(h.slot, h.tree.CurrentState().document);
    }
}

TEST(UndoRedoTree, FlipKeepsTheOtherHistoryUntouched)
{
    History h;
    h.run("commit A");
    h.run("commit B");
    h.run("undo");
    h.run("commit C"); // B goes from the active history only
    h.run("flip");
    EXPECT_EQ(h.states(), "Open:1 A:0 B:0");
    EXPECT_EQ(FakeUndoDocument::labelOf(h.slot), "A");
    h.run("flip");
    EXPECT_EQ(h.states(), "Open:1 A:0 C:0");
    EXPECT_EQ(FakeUndoDocument::labelOf(h.slot), "C");
}

TEST(UndoRedoTree, TransactionsRecordOnlyChangesAndCancelRestores)
{
    History h;
    const DocumentPtr before = h.slot;
    FakeUndoDocument::of(before)->activeLayers = 7;

    UndoRedo::sState s;
    s.document = h.slot;
    s.name = "Move";
    h.tree.OpenTransaction(s, false);
    EXPECT_TRUE(h.tree.IsTransactionOpen());
    EXPECT_FALSE(h.tree.CanFlip());
    // The edit changes the selection in place and detaches a new version.
    FakeUndoDocument::of(before)->activeLayers = 9;
    h.slot = FakeUndoDocument::make("edited");
    h.tree.CancelTransaction(h.slot);
    EXPECT_EQ(h.slot, before);
    EXPECT_EQ(FakeUndoDocument::of(before)->activeLayers, 7);
    EXPECT_FALSE(h.tree.IsTransactionOpen());
    EXPECT_EQ(h.states(), "Open:1");

    // Neither a commit nor a cancel without a transaction touches the slot.
    h.tree.CancelTransaction(h.slot);
    h.tree.CommitTransaction(h.slot);
    EXPECT_EQ(h.slot, before);
    EXPECT_EQ(h.states(), "Open:1");
}

TEST(UndoRedoTree, RootOnlyTreeAcceptsGroupOperations)
{
    History h;
    h.run("commit A");
    std::vector<UndoRedo*> chain;
    EXPECT_TRUE(h.tree.PathTo(0, chain));
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_FALSE(h.tree.PathTo(5, chain));
    EXPECT_EQ(h.tree.FindHolder(h.tree.ActiveRoot()), nullptr);
    h.tree.CollapseGroup(0);
    h.tree.CollapseGroup(3);
    EXPECT_EQ(h.states(), "Open:1 A:0");
    EXPECT_THROW(h.tree.EndIsolationGroup(0, true, false), std::logic_error);
    EXPECT_EQ(h.states(), "Open:1 A:0");
}

TEST(UndoRedoTree, PositionsInsideAGroup)
{
    // No operation opens a group; build one by hand to check the walks:
    // root [Open, G] with G holding [x, y], entered at y.
    History h;
    h.run("commit G");
    UndoRedo* root = h.tree.ActiveRoot();
    UndoRedo::ptr_t group(new UndoRedo);
    group.data()->id = 4;
    group.data()->base = root->states[1].document;
    for (const char* n : {"x", "y"}) {
        UndoRedo::sState s;
        s.document = FakeUndoDocument::make(n);
        s.name = n;
        group.data()->states.push_back(s);
    }
    root->states[1].nested = group;

    EXPECT_TRUE(h.tree.SetPosition(4, 1, false));
    EXPECT_EQ(h.tree.CurrentNode()->id, 4);
    EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "y");
    EXPECT_EQ(h.tree.FindHolder(h.tree.CurrentNode()), &h.tree.ActiveRoot()->states[1]);
    int id = -1, pos = -2;
    // Inside a group undo may reach the group's base.
    ASSERT_TRUE(h.tree.PreviousUndoPosition(id, pos));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(h.tree.SetPosition(4, 0, false));
    ASSERT_TRUE(h.tree.PreviousUndoPosition(id, pos));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(pos, -1);
    EXPECT_TRUE(h.tree.SetPosition(4, -1, false));
    ASSERT_FALSE(h.tree.PreviousUndoPosition(id, pos));
    EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "G");

    // Leaving the group for the root gives back the tree as it was entered.
    EXPECT_TRUE(h.tree.SetPosition(0, 0, false));
    EXPECT_EQ(h.tree.CurrentNode(), h.tree.ActiveRoot());
    EXPECT_EQ(h.tree.ActiveRoot()->position, 0);
}

TEST(UndoRedoTree, EndingAGroup)
{
    // root [Open, G{x, y}], positioned on y inside the group.
    auto build = [](History& h) {
        h.run("commit G");
        UndoRedo::ptr_t group(new UndoRedo);
        group.data()->id = 4;
        group.data()->base = h.tree.ActiveRoot()->states[1].document;
        for (const char* n : {"x", "y"}) {
            UndoRedo::sState s;
            s.document = FakeUndoDocument::make(n);
            s.name = n;
            group.data()->states.push_back(s);
        }
        h.tree.ActiveRoot()->states[1].nested = group;
        h.tree.SetPosition(4, 1, false);
    };
    {
        // Kept: the holding state takes the group's current document.
        History h;
        build(h);
        h.tree.EndIsolationGroup(4, true, false);
        EXPECT_EQ(h.tree.CurrentNode(), h.tree.ActiveRoot());
        EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "y");
        EXPECT_EQ(h.tree.FlipText().toStdString(), "Undo - End Group");
    }
    {
        // Dropped: the tree as it was entered comes back.
        History h;
        build(h);
        h.tree.EndIsolationGroup(4, false, false);
        EXPECT_EQ(h.tree.CurrentNode(), h.tree.ActiveRoot());
        EXPECT_EQ(h.tree.ActiveRoot()->position, 1);
        EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "G");
    }
    {
        // A group of the kind opened at a fresh root folds into the opening
        // state when kept: one state, holding the group's result.
        History h;
        build(h);
        h.tree.ActiveRoot()->states[1].nested.data()->kind = 3;
        h.tree.EndIsolationGroup(4, true, false);
        EXPECT_EQ(h.tree.CurrentNode(), h.tree.ActiveRoot());
        ASSERT_EQ(h.tree.ActiveRoot()->states.size(), 1u);
        EXPECT_EQ(h.tree.ActiveRoot()->position, 0);
        EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "y");
        EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.ActiveRoot()->base), "y");
    }
}

TEST(UndoRedoTree, JumpsBetweenGroupsLeaveOneAndEnterTheOther)
{
    // root [Open, G{x, y}, H{p, q}], G holding K{k} after x: jumps from one
    // group into another, and into a group two levels down.
    History h;
    h.run("commit G");
    h.run("commit H");
    const auto group = [](int id, DocumentPtr base, std::initializer_list<const char*> names) {
        UndoRedo::ptr_t g(new UndoRedo);
        g.data()->id = id;
        g.data()->base = base;
        for (const char* n : names) {
            UndoRedo::sState s;
            s.document = FakeUndoDocument::make(n);
            s.name = n;
            g.data()->states.push_back(s);
        }
        return g;
    };
    UndoRedo* root = h.tree.ActiveRoot();
    UndoRedo::ptr_t g = group(4, root->states[1].document, {"x", "y"});
    g.data()->states[0].nested = group(9, g->states[0].document, {"k"});
    root->states[1].nested = g;
    root->states[2].nested = group(7, root->states[2].document, {"p", "q"});

    ASSERT_TRUE(h.tree.SetPosition(4, 1, false));
    ASSERT_TRUE(h.tree.SetPosition(7, 1, false));
    EXPECT_EQ(h.tree.CurrentNode()->id, 7);
    EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "q");
    EXPECT_EQ(h.tree.ActiveRoot()->position, 2);
    EXPECT_EQ(h.tree.FindHolder(h.tree.CurrentNode()), &h.tree.ActiveRoot()->states[2]);

    // Two levels down from inside H: H is left, G and then K are entered.
    ASSERT_TRUE(h.tree.SetPosition(9, 0, false));
    EXPECT_EQ(h.tree.CurrentNode()->id, 9);
    EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "k");
    EXPECT_EQ(h.tree.ActiveRoot()->position, 1);
    const UndoRedo* inG = h.tree.ActiveRoot()->states[1].nested.get();
    ASSERT_NE(inG, nullptr);
    EXPECT_EQ(inG->position, 0);
    EXPECT_EQ(h.tree.FindHolder(h.tree.CurrentNode()), &inG->states[0]);

    // Back to the root: the tree as it was before the first group was entered.
    ASSERT_TRUE(h.tree.SetPosition(0, 2, false));
    EXPECT_EQ(h.tree.CurrentNode(), h.tree.ActiveRoot());
    EXPECT_EQ(h.tree.ActiveRoot()->position, 2);
    EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "H");
}

// Inside a group (no opening state there): the limit trims the group's own
// states, a delete leaves the position on the state before the range, and
// leaving gives back the tree as it was entered, not as it was left.
TEST(UndoRedoTree, GroupLimitDeleteAndLeave)
{
    // root [Open, G{x, y, z}], positioned on z inside group 4.
    auto build = [](History& h) {
        h.run("commit G");
        UndoRedo::ptr_t group(new UndoRedo);
        group.data()->id = 4;
        group.data()->base = h.tree.ActiveRoot()->states[1].document;
        for (const char* n : {"x", "y", "z"}) {
            UndoRedo::sState s;
            s.document = FakeUndoDocument::make(n);
            s.name = n;
            group.data()->states.push_back(s);
        }
        h.tree.ActiveRoot()->states[1].nested = group;
        EXPECT_TRUE(h.tree.SetPosition(4, 2, false));
        h.show();
    };
    auto labels = [](const UndoRedo* n) {
        QStringList out;
        for (const auto& s : n->states)
            out << FakeUndoDocument::labelOf(s.document);
        return out.join(' ').toStdString();
    };
    {
        History h;
        build(h);
        h.tree.SetMaxStates(3);
        h.edit("w", false, true);
        ASSERT_EQ(h.tree.CurrentNode()->id, 4);
        EXPECT_EQ(labels(h.tree.CurrentNode()), "y z w");
        EXPECT_EQ(h.tree.CurrentNode()->position, 2);
    }
    {
        History h;
        build(h);
        h.tree.DeleteStates(1, 2);
        ASSERT_EQ(h.tree.CurrentNode()->id, 4);
        EXPECT_EQ(labels(h.tree.CurrentNode()), "x");
        EXPECT_EQ(h.tree.CurrentNode()->position, 0);
        EXPECT_EQ(FakeUndoDocument::labelOf(h.tree.CurrentState().document), "x");
    }
    {
        History h;
        build(h);
        EXPECT_TRUE(h.tree.SetPosition(4, 0, false));
        EXPECT_TRUE(h.tree.SetPosition(0, 0, false));
        ASSERT_TRUE(h.tree.FindNode(4));
        EXPECT_EQ(h.tree.FindNode(4)->position, -1);
    }
}

// Whatever checkpoints come between, no commit leaves more plain states than
// the limit; before the first checkpoint none is removed while there is room.
TEST(UndoRedoTree, LimitHoldsAfterEveryCommit)
{
    for (int max = 1; max <= 3; ++max) {
        History h;
        h.run(QStringLiteral("max %1").arg(max));
        for (int i = 1; i <= 9; ++i) {
            if (i % 4 == 0)
                h.run(QStringLiteral("cp K%1").arg(i));
            h.run(QStringLiteral("commit S%1").arg(i));
            int plain = 0;
            for (const auto& s : h.tree.ActiveRoot()->states)
                plain += s.kind == UndoRedo::Plain;
            EXPECT_LE(plain, max) << "limit " << max << " after " << i << " commits";
            if (i < 4) {
                EXPECT_EQ(plain, std::min(i, max)) << "limit " << max << " after " << i << " commits";
            }
            EXPECT_EQ(h.tree.ActiveRoot()->states.back().name, QStringLiteral("S%1").arg(i));
        }
    }
}
