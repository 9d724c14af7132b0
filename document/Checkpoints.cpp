// Checkpoints, the exchange of the history with a document list, the
// history-brush source and the documents around the current state.

#include "document/UndoTree.h"

#include <QDateTime>

#include <stdexcept>

namespace Orvik::Document {

namespace {

const QString kCheckpointIcon = QStringLiteral("components/checkpoint");

// Visits the states of a node in order, each followed by its nested node's
// states; stops when visit returns true.
template <class Visit> bool walkStates(UndoRedo* node, Visit&& visit)
{
    // Depth first, the outer state before its nested ones: A, B with nested B1 and B2, then C are
    // visited as A, B, B1, B2, C. Callers rely on this order for what counts as before a state.
    for (auto& s : node->states) {
        if (visit(s))
            return true;
        if (s.nested && walkStates(s.nested.data(), visit))
            return true;
    }
    return false;
}

// The result points into a node's state list, so it must not be kept across an insertion there.
UndoRedo::sState* firstBrushSource(UndoRedo* root)
{
    UndoRedo::sState* found = nullptr;
    walkStates(root, [&](UndoRedo::sState& s) {
        if (s.document && s.document->IsHistoryBrushSource())
            found = &s;
        return found != nullptr;
    });
    return found;
}

} // namespace

// Puts a copy of the current document into the root history, at index or next to the current state
// when index is negative. Returns the place used, or -1 when there is no current state, the index
// is past the end or no document is held. Later states stay in the list.
int UndoRedoTree::CreateCheckpoint(const QString& name, int index, bool autoSave)
{
    UndoRedo* r = ActiveRoot();
    if (index < 0)
        index = -1;
    if (r->position == -1 || index >= int(r->states.size()))
        return -1;
    const UndoRedo::sState current = CurrentState();
    if (!current.document)
        return -1;
    UndoRedo::sState checkpoint;
    checkpoint.document = current.document->CheckpointCopy(QDateTime::currentDateTime());
    checkpoint.name = name;
    checkpoint.icon = kCheckpointIcon;
    checkpoint.kind = autoSave ? UndoRedo::AutoSaveCheckpoint : UndoRedo::Checkpoint;
    int insertAt = index;
    // With the root as current node the checkpoint follows the current state: position 2 inserts
    // at 3. With a nested node current it goes before the root state at position, so it lands at 2
    // and that state moves to 3.
    if (index < 0)
        insertAt = CurrentNode() == r ? r->position + 1 : r->position;
    r->states.insert(r->states.begin() + insertAt, checkpoint);
    // A checkpoint placed without an index becomes the root's current state. One placed by index
    // leaves the current state as it was: with position 3 and index 1, position turns 4 and still
    // names the same state.
    if (index < 0)
        r->position = insertAt;
    else if (insertAt <= r->position)
        ++r->position; // the current state moved down by one
    return insertAt;
}

bool UndoRedoTree::RenameCheckpoint(const QString& name, int index)
{
    UndoRedo* r = ActiveRoot();
    if (index < 0 || index >= int(r->states.size()))
        return false;
    auto& s = r->states[index];
    // Automatic-save checkpoints and other states keep their names. An unchanged name also returns
    // false, so true means that something was altered.
    if (s.kind != UndoRedo::Checkpoint || s.name == name)
        return false;
    s.name = name;
    return true;
}

// Fills the list that InitFromCheckpoints reads back. Only the root's own states are looked at,
// not nested ones.
void UndoRedoTree::GetCheckpoints(snapshots_t& list) const
{
    list.documents.clear();
    list.current = -1;
    list.openedAsSmartObject = false;
    const UndoRedo* r = ActiveRoot();
    const DocumentPtr currentDocument = CurrentState().document;
    int currentPair = -1;
    for (const auto& s : r->states) {
        if (!s.isCheckpoint())
            continue;
        // Matched by document pointer; the first checkpoint holding the current document wins.
        if (s.document == currentDocument && currentPair < 0)
            currentPair = int(list.documents.size());
        // An automatic-save checkpoint keeps its marker name so that loading
        // makes it one again.
        const QString name =
            s.kind == UndoRedo::AutoSaveCheckpoint ? QString::fromLatin1(kAutoSaveCheckpointName) : s.name;
        list.documents.emplace_back(s.document, name);
    }
    // When no checkpoint holds the current document, it goes last with an empty name and current
    // stays -1, which stands for the last pair. The empty name tells InitFromCheckpoints that this
    // pair is no checkpoint.
    if (currentPair >= 0)
        list.current = currentPair;
    else
        list.documents.emplace_back(currentDocument, QString());
}

// Replaces the history with the listed checkpoints followed by one opening state, and returns the
// pair that became current. Both checks throw before any member changes, so a bad list leaves the
// old history in place.
snapshots_t::Pair UndoRedoTree::InitFromCheckpoints(const snapshots_t& list)
{
    const int count = int(list.documents.size());
    if (count == 0)
        throw std::invalid_argument("UndoRedoTree::InitFromCheckpoints: empty document list");
    for (const auto& pair : list.documents)
        if (!pair.first)
            throw std::invalid_argument("UndoRedoTree::InitFromCheckpoints: null document");
    const QString label =
        list.openedAsSmartObject ? QStringLiteral("Open As Smart Object") : QStringLiteral("Open");
    UndoRedo::ptr_t root(new UndoRedo);
    UndoRedo* r = root.data();
    // An unnamed last pair is the current document and gets no checkpoint state of its own.
    const bool lastIsCurrent = list.documents.back().second.isEmpty();
    const int checkpoints = lastIsCurrent ? count - 1 : count;
    for (int i = 0; i < checkpoints; ++i) {
        const auto& pair = list.documents[i];
        UndoRedo::sState s;
        s.document = pair.first;
        s.icon = kCheckpointIcon;
        if (pair.second == QLatin1String(kAutoSaveCheckpointName)) {
            s.kind = UndoRedo::AutoSaveCheckpoint;
            s.name = QStringLiteral("Auto Save");
        } else {
            s.kind = UndoRedo::Checkpoint;
            s.name = pair.second;
        }
        r->states.push_back(s);
    }
    // Three named pairs with current 1 give three checkpoints and an opening state on the document
    // of pair 1, at position 3. Two named pairs and an unnamed one give two checkpoints and an
    // opening state on the last document, at position 2. An index out of range falls back to the
    // last pair.
    int b = count - 1;
    if (!lastIsCurrent && list.current >= 0 && list.current < count)
        b = list.current;
    const auto& current = list.documents[b];
    r->base = current.first;
    UndoRedo::sState opening;
    opening.document = current.first;
    opening.name = label;
    opening.kind = UndoRedo::Opening;
    r->states.push_back(opening);
    r->position = int(r->states.size()) - 1;

    // Both versions start on the same root, so they share one history until one of them is
    // replaced.
    m_versions[0] = sVersion{root, 0, -2, label};
    m_versions[1] = m_versions[0];
    m_active = 0;
    m_flipForward = true;
    return current;
}

void UndoRedoTree::DocumentsBefore(std::vector<DocumentPtr>& out) const
{
    const UndoRedo* c = CurrentNode();
    // A root position below 0 means that no state has been reached, so nothing comes before it.
    if (c == ActiveRoot() && c->position < 0)
        return;
    const DocumentPtr current = CurrentState().document;
    // Stops at the first state that holds the current document; that document itself is not
    // listed.
    walkStates(ActiveRoot(), [&](UndoRedo::sState& s) {
        if (s.document == current)
            return true;
        out.push_back(s.document);
        return false;
    });
}

namespace {

// Appends the documents after the state holding `d`; true once found.
bool appendAfter(const UndoRedo* node, const UndoRedoTree::DocumentPtr& d,
                 std::vector<UndoRedoTree::DocumentPtr>& out)
{
    const auto& states = node->states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        bool found = states[i].document == d;
        // Searches inside the state before moving to the next one. As the calls return, each level
        // adds its own later states: for A, B with nested B1, B2, B3, then C, asking after B2
        // gives B3 and C. Nested states of the later ones are not entered, so asking after A gives
        // B and C.
        if (!found && states[i].nested)
            found = appendAfter(states[i].nested.get(), d, out);
        if (found) {
            for (std::size_t j = i + 1; j < states.size(); ++j)
                out.push_back(states[j].document);
            return true;
        }
    }
    return false;
}

} // namespace

void UndoRedoTree::DocumentsAfter(std::vector<DocumentPtr>& out, const DocumentPtr& document) const
{
    if (document)
        appendAfter(ActiveRoot(), document, out);
}

// Finds the marked document, first the base, then the states in walk order. With no mark it
// changes documents: it moves the mark to the base, which is why the method is not const. The
// state returned for the base carries just the document.
UndoRedo::sState UndoRedoTree::HistoryBrushSource()
{
    UndoRedo* r = ActiveRoot();
    UndoRedo::sState base;
    base.document = r->base;
    if (r->base && r->base->IsHistoryBrushSource())
        return base;
    if (UndoRedo::sState* s = firstBrushSource(r))
        return *s;
    // No mark in the active history: the base becomes the source again, and
    // a mark left in the other version goes.
    UndoRedo* other = OtherVersion().root.data();
    if (other->base && other->base->IsHistoryBrushSource())
        other->base.data()->SetHistoryBrushSource(false);
    else if (UndoRedo::sState* s = firstBrushSource(other))
        s->document.data()->SetHistoryBrushSource(false);
    if (r->base)
        r->base.data()->SetHistoryBrushSource(true);
    return base;
}

// Moves the mark from the current source to the document. The call to HistoryBrushSource may first
// put the mark on the base, and it is then taken off again here. With a null document no new mark
// is set, and the next HistoryBrushSource call goes back to the base.
void UndoRedoTree::SetHistoryBrushSource(const DocumentPtr& document)
{
    const UndoRedo::sState current = HistoryBrushSource();
    if (current.document == document)
        return;
    if (current.document)
        current.document.data()->SetHistoryBrushSource(false);
    if (document)
        document.data()->SetHistoryBrushSource(true);
}

const UndoRedo::sState* UndoRedoTree::FindStateByDocument(const DocumentPtr& document) const
{
    if (!document)
        return nullptr;
    const UndoRedo::sState* found = nullptr;
    walkStates(ActiveRoot(), [&](UndoRedo::sState& s) {
        if (s.document == document)
            found = &s;
        return found != nullptr;
    });
    return found;
}

} // namespace Orvik::Document
