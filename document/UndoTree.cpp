/*
 * Keeps an undo history as a tree, where a state may hold a nested group with states of its own,
 * in two versions, so that the latest change can be flipped back and forth. The way to the current
 * node runs through the state at each node's position. A change first hands the old tree to the
 * other version and then edits a deep copy, so node pointers taken earlier must be looked up
 * again. Entering a group stores a copy of the tree in it; leaving the group by a move or without
 * keeping it restores that copy.
 */
#include "document/UndoTree.h"

#include "document/DocumentLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Orvik::Document {

namespace {


[[noreturn]] void brokenPosition(const char* where, int nodeId, int position)
{
    throw std::runtime_error(std::string(where) + ": Invalid position( " + std::to_string(nodeId) + "[" +
                             std::to_string(position) + "] )");
}

bool skippedByUndoRedo(const UndoRedo::sState& s)
{
    return s.isCheckpoint() || (s.nested && s.nested->states.empty());
}

} // namespace

UndoRedoTree::UndoRedoTree()
{
    UndoRedo::ptr_t root(new UndoRedo);
    m_versions[0].root = root;
    m_versions[1].root = root;
}

void UndoRedoTree::SetMaxStates(int n)
{
    m_maxStates = n <= 0 ? -1 : n;
}

void UndoRedoTree::Swap(UndoRedoTree& other) noexcept
{
    std::swap(m_maxStates, other.m_maxStates);
    for (int i = 0; i < 2; ++i)
        std::swap(m_versions[i], other.m_versions[i]);
    std::swap(m_active, other.m_active);
    std::swap(m_flipForward, other.m_flipForward);
    std::swap(m_transactionOpen, other.m_transactionOpen);
    std::swap(m_mergeSameName, other.m_mergeSameName);
    std::swap(m_pending, other.m_pending);
    std::swap(m_savedActiveLayers, other.m_savedActiveLayers);
}

// Follows the state at each node's position down until the id matches. When the way breaks off,
// the deepest node reached is returned instead of null, so positions above the current node must
// stay on the states that hold its groups.
UndoRedo* UndoRedoTree::CurrentNode(const sVersion& version) const
{
    UndoRedo* n = version.root.data();
    while (n && n->id != version.currentId) {
        if (n->position < 0 || n->position >= int(n->states.size()))
            break;
        UndoRedo* next = n->states[n->position].nested.data();
        if (!next)
            break;
        n = next;
    }
    return n;
}

UndoRedo::sState UndoRedoTree::CurrentState() const
{
    const UndoRedo* n = CurrentNode();
    // Position -1 stands for the base, which has no entry in states, so a state holding only the
    // base document is made up for it.
    if (n->position < 0 || n->position >= int(n->states.size())) {
        UndoRedo::sState base;
        base.document = n->base;
        return base;
    }
    return n->states[n->position];
}

UndoRedo* UndoRedoTree::FindNode(int nodeId) const
{
    return ActiveRoot()->FindNode(nodeId);
}

// The result points into a states vector and is good only until that vector changes. A null node,
// the root and a node outside the active tree give null.
const UndoRedo::sState* UndoRedoTree::FindHolder(const UndoRedo* node) const
{
    UndoRedo* root = ActiveRoot();
    if (!node || node == root)
        return nullptr;
    // Usually the node lies on the current path.
    for (UndoRedo* n = root; n && n->position >= 0 && n->position < int(n->states.size());) {
        const auto& s = n->states[n->position];
        if (s.nested.get() == node)
            return &s;
        n = s.nested.data();
    }
    int index = -1;
    if (UndoRedo* parent = root->FindParent(node, index))
        return &parent->states[index];
    return nullptr;
}

bool UndoRedoTree::PathTo(int nodeId, std::vector<UndoRedo*>& chain) const
{
    chain.clear();
    UndoRedo* n = ActiveRoot();
    chain.push_back(n);
    while (n->id != nodeId) {
        UndoRedo* next = nullptr;
        for (auto& s : n->states)
            if (s.nested && s.nested.data()->FindNode(nodeId)) {
                next = s.nested.data();
                break;
            }
        if (!next)
            return false;
        chain.push_back(next);
        n = next;
    }
    return true;
}

std::vector<UndoRedo*> UndoRedoTree::CurrentPath() const
{
    std::vector<UndoRedo*> path;
    const sVersion& v = ActiveVersion();
    UndoRedo* n = v.root.data();
    path.push_back(n);
    while (n->id != v.currentId && n->position >= 0 && n->position < int(n->states.size())) {
        UndoRedo* next = n->states[n->position].nested.data();
        if (!next)
            break;
        path.push_back(next);
        n = next;
    }
    return path;
}

// ---- transactions

void UndoRedoTree::OpenTransaction(const UndoRedo::sState& state, bool merge)
{
    m_transactionOpen = true;
    m_mergeSameName = merge;
    m_pending = state;
    m_savedActiveLayers = state.document ? state.document->ActiveLayersRecord() : std::any();
}

void UndoRedoTree::ClearPending()
{
    m_pending = UndoRedo::sState();
    m_savedActiveLayers.reset();
    m_transactionOpen = false;
    m_mergeSameName = false;
}

void UndoRedoTree::CommitTransaction(DocumentPtr& slot)
{
    // Without an open transaction there is no version from before to keep.
    if (!m_transactionOpen)
        return;
    // Changes are told by the document pointer: the same document, or an empty slot, records
    // nothing and just closes the transaction.
    if (slot && m_pending.document != slot) {
        m_pending.document = slot;
        BeginChange(m_pending.name);
        // Looked up only after BeginChange, whose deep copy has replaced the tree; an earlier
        // pointer would edit the version kept for the flip.
        UndoRedo* n = CurrentNode();
        // A new state follows the current one, a merged one takes its place: at position 3 the cut
        // starts at 4, or at 3 when merging and kind and name match.
        int insertAt = n->position + 1;
        if (m_mergeSameName && n->position >= 0) {
            const auto& cur = n->states[n->position];
            if (cur.kind == m_pending.kind && cur.name == m_pending.name)
                insertAt = n->position;
        }
        TruncateAfter(n, insertAt);
        EnforceMaxStates(n);
        n->states.push_back(m_pending);
        // Set last, because both removals above may move position.
        n->position = int(n->states.size()) - 1;
    }
    ClearPending();
}

void UndoRedoTree::CancelTransaction(DocumentPtr& slot)
{
    if (!m_transactionOpen)
        return;
    slot = m_pending.document;
    if (slot && m_savedActiveLayers.has_value())
        slot.data()->SetActiveLayersRecord(m_savedActiveLayers);
    ClearPending();
}

// Gives the other version the present tree and position, then lets the active one go on with a
// deep copy. Copying first would lose the tree to flip back to. What the other version held before
// is let go, so just one step can be flipped.
void UndoRedoTree::BeginChange(const QString& name)
{
    m_flipForward = true;
    const sVersion& a = ActiveVersion();
    Other() = sVersion{a.root, a.currentId, CurrentNode()->position, a.name};
    Active().root = a.root->DeepCopy();
    Active().name = name;
}

void UndoRedoTree::RecordFlip(const QString& name)
{
    m_flipForward = true;
    const sVersion& a = ActiveVersion();
    // No copy is made, so both versions share one tree and the stored position can be all that
    // tells them apart.
    Other() = sVersion{a.root, a.currentId, CurrentNode()->position, a.name};
    Active().name = name;
}

// ---- positions

bool UndoRedoTree::SetPosition(int nodeId, int position, bool recordFlip)
{
    sVersion& a = Active();
    if (nodeId == a.currentId) {
        UndoRedo* c = CurrentNode();
        if (position != c->position && !c->isValidPosition(position)) {
            // Refused before the flip record is made: the flip still returns
            // to the history as it was.
            qCWarning(lcDocument()) << "UndoRedoTree::SetPosition: Invalid position(" << nodeId << "[" << position
                               << "] )";
            return false;
        }
        if (recordFlip)
            RecordFlip(QStringLiteral("Position State"));
        c->position = position;
        // -2 is no real position (the base is -1), so it differs from the one RecordFlip stored,
        // and CanFlip sees two versions even when they share the tree.
        a.storedPosition = -2;
        return true;
    }
    if (recordFlip)
        RecordFlip(QStringLiteral("Position State"));
    return SetPositionAcross(nodeId, position);
}

bool UndoRedoTree::SetPositionAcross(int nodeId, int position)
{
    std::vector<UndoRedo*> p = CurrentPath();
    std::vector<UndoRedo*> t;
    if (!PathTo(nodeId, t))
        brokenPosition("UndoRedoTree::SetPosition", nodeId, position);
    std::size_t i = 0;
    // Finds the last node the two paths share: root, A, B against root, C stops at 0, so A is the
    // group being left.
    while (i + 1 < p.size() && i + 1 < t.size() && p[i + 1] == t[i + 1])
        ++i;
    sVersion& a = Active();
    if (p.size() > i + 1) {
        // Leaving a group gives back the tree as it was when the group was
        // entered; what was done inside goes.
        UndoRedo* left = p[i + 1];
        const int parentId = p[i]->id;
        const int restored = left->savedPosition;
        UndoRedo::ptr_t dropped = a.root; // holds `left` until its fields are cleared
        a.root = left->savedTree;
        left->savedTree.reset();
        left->savedPosition = -1;
        if (!a.root)
            brokenPosition("UndoRedoTree::SetPosition", parentId, restored);
        a.currentId = parentId;
        UndoRedo* parent = a.root.data()->FindNode(parentId);
        if (!parent || !parent->isValidPosition(restored))
            brokenPosition("UndoRedoTree::SetPosition", parentId, restored);
        parent->position = restored;
        // The first chain pointed into the tree just dropped. A target that existed only there is
        // not found now, and the call throws.
        if (!PathTo(nodeId, t))
            brokenPosition("UndoRedoTree::SetPosition", nodeId, position);
        i = std::min(i, t.size() - 1);
    }
    // Walks into each group on the way. The tree is copied into the child before position moves
    // inside it, and that copy together with savedPosition is what leaving the group later
    // restores.
    for (std::size_t k = i; k + 1 < t.size(); ++k) {
        UndoRedo* parent = t[k];
        UndoRedo* child = t[k + 1];
        int holder = -1;
        for (int s = 0; s < int(parent->states.size()); ++s)
            if (parent->states[s].nested.get() == child) {
                holder = s;
                break;
            }
        parent->position = holder;
        child->savedPosition = holder;
        child->savedTree = a.root->DeepCopy();
    }
    UndoRedo* target = t.back();
    if (!target->isValidPosition(position))
        brokenPosition("UndoRedoTree::SetPosition", nodeId, position);
    target->position = position;
    a.currentId = target->id;
    a.storedPosition = -2;
    return true;
}

bool UndoRedoTree::NextRedoPosition(int& nodeId, int& position) const
{
    const UndoRedo* n = CurrentNode();
    for (int i = n->position + 1; i < int(n->states.size()); ++i)
        if (!skippedByUndoRedo(n->states[i])) {
            nodeId = n->id;
            position = i;
            return true;
        }
    nodeId = 0;
    position = -1;
    return false;
}

// A true result with position -1 means the base of a group, while a false one also sets -1, so
// callers must go by the return value.
bool UndoRedoTree::PreviousUndoPosition(int& nodeId, int& position) const
{
    const UndoRedo* n = CurrentNode();
    if (n->position >= 0) {
        for (int i = n->position - 1; i >= 0; --i)
            if (!skippedByUndoRedo(n->states[i])) {
                nodeId = n->id;
                position = i;
                return true;
            }
        // Only a group may go back to its base; the root stops at its opening state.
        if (n != ActiveRoot()) {
            nodeId = n->id;
            position = -1;
            return true;
        }
    }
    nodeId = 0;
    position = -1;
    return false;
}

// ---- flip

bool UndoRedoTree::CanFlip() const
{
    if (m_transactionOpen)
        return false;
    const sVersion& a = m_versions[0];
    const sVersion& b = m_versions[1];
    return a.root != b.root || a.currentId != b.currentId || a.storedPosition != b.storedPosition;
}

void UndoRedoTree::FlipState()
{
    if (!CanFlip())
        return;
    m_flipForward = !m_flipForward;
    // The version being left stores its position first, because a shared tree is about to have it
    // overwritten. The move then runs without a flip record, which would replace the version just
    // left. After a move from 4 to 1, flipping goes to 4 and keeps 1 for the way back.
    Active().storedPosition = CurrentNode()->position;
    m_active = 1 - m_active;
    SetPosition(Active().currentId, Active().storedPosition, false);
}

QString UndoRedoTree::FlipText() const
{
    if (!CanFlip())
        return QCoreApplication::translate("UndoRedo", "Flip State");
    QString format;
    QString name;
    // The name belongs to the version the change made. After BeginChange with "Move" that is the
    // active one, giving "Undo - Move"; after a flip it is the other one, giving "Redo - Move".
    if (m_flipForward) {
        format = QCoreApplication::translate("UndoRedo", "Undo %1");
        name = ActiveVersion().name;
    } else {
        format = QCoreApplication::translate("UndoRedo", "Redo %1");
        name = OtherVersion().name;
    }
    return format.arg(QStringLiteral("- ") + DisplayText(UndoText(name)));
}

// ---- removal

bool UndoRedoTree::IsProtected(const UndoRedo::sState& s, bool brushSourceCounts) const
{
    return s.kind != UndoRedo::Plain ||
           (brushSourceCounts && s.document && s.document->IsHistoryBrushSource());
}

void UndoRedoTree::RemoveStates(UndoRedo* node, int first, int last, bool keepProtected)
{
    auto& states = node->states;
    const int count = int(states.size());
    if (first < 0 || first >= count)
        return;
    last = std::min(last, count - 1);
    // In a group the whole range goes, protected or not, and position falls to the state before
    // it; with first 0 that is -1, the base.
    if (node != ActiveRoot()) {
        if (last >= first)
            states.erase(states.begin() + first, states.begin() + last + 1);
        node->position = first - 1;
        return;
    }
    while (first <= last && IsProtected(states[first], keepProtected))
        ++first;
    if (first > last)
        return;
    std::vector<UndoRedo::sState> kept;
    for (int i = first + 1; i <= last; ++i)
        if (IsProtected(states[i], keepProtected))
            kept.push_back(states[i]);
    states.erase(states.begin() + first, states.begin() + last + 1);
    if (!kept.empty()) {
        int k = first;
        for (int i = 0; i < first; ++i)
            if (states[i].kind == UndoRedo::Opening) {
                k = i;
                break;
            }
        // The history-brush source keeps its place among the survivors;
        // checkpoints gather in front of the opening state.
        UndoRedo::sState source;
        bool hasSource = false;
        if (keepProtected) {
            auto it = std::find_if(kept.begin(), kept.end(),
                                   [](const UndoRedo::sState& s) { return s.kind == UndoRedo::Plain; });
            if (it != kept.end()) {
                source = *it;
                hasSource = true;
                kept.erase(it);
            }
        }
        states.insert(states.begin() + k, kept.begin(), kept.end());
        // Example: opening, A, checkpoint, source, B with 1 to 4 removed leaves the opening; the
        // checkpoint goes in at 0 and the source at 1 + 1, giving checkpoint, opening, source.
        if (hasSource)
            states.insert(states.begin() + first + int(kept.size()), source);
    }
    // Lands on the state that moved up to first, or on the last one: removing 2 to 4 of five with
    // nothing kept gives min(2, 1) = 1.
    node->position = std::min(first, int(states.size()) - 1);
}

void UndoRedoTree::TruncateAfter(UndoRedo* node, int index)
{
    if (index < int(node->states.size()))
        RemoveStates(node, index, int(node->states.size()) - 1, true);
    if (node == ActiveRoot())
        return;
    // Climbs to the root: a new state inside a group also cuts what came after the holding state
    // at each level above.
    int holder = -1;
    if (UndoRedo* parent = ActiveRoot()->FindParent(node, holder))
        TruncateAfter(parent, holder + 1);
}

void UndoRedoTree::EnforceMaxStates(UndoRedo* node)
{
    const int count = int(node->states.size());
    if (m_maxStates == -1 || count < m_maxStates)
        return;
    // One more than the excess goes, to make room for the state about to be added: 20 states with
    // a limit of 20 give 1.
    int n = count - m_maxStates + 1;
    int start = 0;
    if (node == ActiveRoot()) {
        // Protected states at the front do not use up the limit: with a limit of 20, an opening
        // state and 19 plain ones give n = 1 - 1 = 0, and nothing is removed.
        while (start < count && IsProtected(node->states[start], true)) {
            ++start;
            --n;
        }
        int protectedLater = 0;
        for (int i = start; i < count; ++i)
            if (IsProtected(node->states[i], true))
                ++protectedLater;
        if (n - protectedLater <= 0)
            return;
    }
    if (n > 0)
        RemoveStates(node, start, start + n - 1, true);
}

void UndoRedoTree::DeleteStates(int first, int last)
{
    UndoRedo* c = CurrentNode();
    if (first < 0 || first >= int(c->states.size()))
        return;
    const bool inRoot = c == ActiveRoot();
    if (inRoot && c->states[first].kind == UndoRedo::Opening)
        return;
    // The refusals come before this call, so a refused deletion leaves the version kept for the
    // flip alone.
    BeginChange(QStringLiteral("Delete States"));
    c = CurrentNode();
    auto& states = c->states;
    if (inRoot && states[first].kind != UndoRedo::Plain) {
        states.erase(states.begin() + first);
        c->position = std::min(first, int(states.size()) - 1);
    } else {
        // A negative last means to the end and spares the history-brush source, unless first is
        // that source itself. With a last of 0 or more a source in the range goes too.
        const bool keepProtected = last < 0 && !states[first].document->IsHistoryBrushSource();
        if (last < first)
            last = int(states.size()) - 1;
        RemoveStates(c, first, last, keepProtected);
    }
    Active().storedPosition = -2;
}

// ---- isolation groups

void UndoRedoTree::EndIsolationGroup(int groupId, bool keep, bool dropNested)
{
    std::vector<UndoRedo*> p = CurrentPath();
    int g = -1;
    for (int k = int(p.size()) - 1; k >= 1; --k)
        if (p[k]->id == groupId) {
            g = k;
            break;
        }
    // The root is no group.
    if (g < 1)
        throw std::logic_error("Attempt ending not active isolation group: " + std::to_string(groupId));
    BeginChange(QStringLiteral("End Group"));
    p = CurrentPath();
    UndoRedo* group = p[g];
    Active().storedPosition = -2;
    if (keep) {
        // Closes groups from the innermost outwards, so a holding state has its final document
        // before its own node hands one up.
        for (int k = int(p.size()) - 1; k >= g; --k) {
            UndoRedo* n = p[k];
            UndoRedo* h = p[k - 1];
            Active().currentId = h->id;
            const int l = dropNested ? 2 : n->kind;
            int holderIndex = -1;
            for (int s = 0; s < int(h->states.size()); ++s)
                if (h->states[s].nested.get() == n) {
                    holderIndex = s;
                    break;
                }
            if (holderIndex < 0)
                brokenPosition("UndoRedoTree::EndIsolationGroup", h->id, holderIndex);
            if (n->position >= 0 || l == 4) {
                n->savedTree.reset();
                n->savedPosition = -1;
                UndoRedo::sState& holder = h->states[holderIndex];
                holder.document = n->position >= 0 ? n->states[n->position].document : n->base;
                // With l 0 or 4 the state at position stays in the group; otherwise it is cut too,
                // as the holder now has its document. At position 2, states 0 to 2 stay, or just 0
                // and 1.
                const int from = (l == 0 || l == 4) ? n->position + 1 : n->position;
                if (from >= 0 && from < int(n->states.size()))
                    n->states.erase(n->states.begin() + from, n->states.end());
                if ((n->states.empty() || l == 2) && l != 4)
                    holder.nested.reset();
            } else if (l != 4) {
                // Nothing was done in the group, so the cut starts at the parent's position, the
                // holding state itself.
                TruncateAfter(h, std::max(h->position, 0));
            }
        }
        // A group of kind 3 that ends back at a fresh root folds into the
        // opening state.
        UndoRedo* root = ActiveRoot();
        if (group->kind == 3 && Active().currentId == root->id && root->states.size() == 2 &&
            root->states[0].kind == UndoRedo::Opening) {
            root->states[0].document = root->states[1].document;
            root->states.erase(root->states.begin() + 1);
            root->base = root->states[0].document;
            root->position = 0;
            Other() = Active();
        }
        return;
    }
    UndoRedo* parent = p[g - 1];
    const int parentId = parent->id;
    const int restored = group->savedPosition;
    const int groupKind = group->kind;
    UndoRedo::ptr_t saved = group->savedTree;
    group->savedTree.reset();
    group->savedPosition = -1;
    if (!saved)
        brokenPosition("UndoRedoTree::EndIsolationGroup", parentId, restored);
    Active().root = saved; // drops the group with every change made inside it
    Active().currentId = parentId;
    UndoRedo* restoredParent = Active().root.data()->FindNode(parentId);
    if (!restoredParent || !restoredParent->isValidPosition(restored))
        brokenPosition("UndoRedoTree::EndIsolationGroup", parentId, restored);
    restoredParent->position = restored;
    if (groupKind == 3)
        Other() = Active();
}

void UndoRedoTree::CollapseGroup(int groupId)
{
    UndoRedo* node = FindNode(groupId);
    if (!node || node == ActiveRoot())
        return;
    int index = -1;
    UndoRedo* holder = ActiveRoot()->FindParent(node, index);
    if (!holder)
        return;
    const int holderId = holder->id;
    BeginChange(QStringLiteral("Delete States"));
    UndoRedo* copy = FindNode(holderId);
    copy->states[index].nested.reset();
    // If the current node was inside the group, CurrentPath now ends at the holder, so no saved
    // tree is restored. BeginChange has already recorded the flip, hence false.
    SetPosition(holderId, index, false);
}

} // namespace Orvik::Document
