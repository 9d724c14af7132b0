#pragma once
// The undo history of a workspace's document.
//
// A state holds a whole document version, so undo and redo only move a
// position. Two versions of the history are kept: the active one and the
// one the flip returns to. A structural change (a commit, a delete) first
// deep-copies the node structure of the active version, so the other
// version keeps the old history without copying any document; a position
// change with a flip record shares the tree and remembers the position as
// a number.
//
// Checkpoints (kind 2 and 3) survive the removal of plain states and gather
// in front of the opening state. Lives on the workspace's (GUI) thread;
// nothing here is locked.

#include "document/CheckpointList.h"
#include "document/UndoTreeNode.h"

#include <QString>

#include <any>
#include <cstdint>
#include <vector>

namespace Orvik::Document {

class UndoRedoTree {
public:
    struct sVersion {
        UndoRedo::ptr_t root;
        std::int32_t currentId = 0;
        // -2 while active (positions live in the nodes), else the position a flip restores.
        std::int32_t storedPosition = -2;
        QString name; // the change that produced this version
    };
    using DocumentPtr = UndoTreeDocument::ptr_t;

    UndoRedoTree();
    UndoRedoTree(const UndoRedoTree&) = delete;
    UndoRedoTree& operator=(const UndoRedoTree&) = delete;

    // n <= 0 means unlimited.
    void SetMaxStates(int n);
    int MaxStates() const { return m_maxStates; }
    void Swap(UndoRedoTree& other) noexcept;

    const sVersion& ActiveVersion() const { return m_versions[m_active]; }
    const sVersion& OtherVersion() const { return m_versions[1 - m_active]; }
    UndoRedo* ActiveRoot() const { return m_versions[m_active].root.data(); }
    bool FlipForward() const { return m_flipForward; }
    bool IsTransactionOpen() const { return m_transactionOpen; }

    UndoRedo* CurrentNode(const sVersion& version) const;
    UndoRedo* CurrentNode() const { return CurrentNode(ActiveVersion()); }
    // The state at the current position, or the node's base as a pseudo-state
    // (only its document is meaningful) at position -1.
    UndoRedo::sState CurrentState() const;
    UndoRedo* FindNode(int nodeId) const;
    // The state holding `node` as its nested node; null for the root.
    const UndoRedo::sState* FindHolder(const UndoRedo* node) const;
    // The chain of nodes from the active root to the node with the id; false
    // when there is none (the chain then holds the nodes reached).
    bool PathTo(int nodeId, std::vector<UndoRedo*>& chain) const;

    // Transactions. A commit records a state only when the edit replaced the
    // document object in the slot; a cancel puts the old version back.
    void OpenTransaction(const UndoRedo::sState& state, bool merge);
    void CommitTransaction(DocumentPtr& slot);
    void CancelTransaction(DocumentPtr& slot);

    // Moves the current position; false (and a warning) for a position outside
    // the node. recordFlip remembers the old position for the flip.
    bool SetPosition(int nodeId, int position, bool recordFlip);
    bool NextRedoPosition(int& nodeId, int& position) const;
    bool PreviousUndoPosition(int& nodeId, int& position) const;

    bool CanFlip() const;
    void FlipState();
    QString FlipText() const;

    // The history panel's delete; last < 0 means to the end.
    void DeleteStates(int first, int last);

    // Isolation groups (none is ever opened; these accept a root-only tree).
    void EndIsolationGroup(int groupId, bool keep, bool dropNested);
    void CollapseGroup(int groupId);

    // Checkpoints (UndoTreeCheckpoints.cpp).
    int CreateCheckpoint(const QString& name, int index, bool autoSave);
    bool RenameCheckpoint(const QString& name, int index);
    snapshots_t::Pair InitFromCheckpoints(const snapshots_t& list);
    void GetCheckpoints(snapshots_t& list) const;
    void DocumentsBefore(std::vector<DocumentPtr>& out) const;
    void DocumentsAfter(std::vector<DocumentPtr>& out, const DocumentPtr& document) const;

    // History-brush source: the document carrying the mark, the base by default.
    UndoRedo::sState HistoryBrushSource();
    void SetHistoryBrushSource(const DocumentPtr& document);
    const UndoRedo::sState* FindStateByDocument(const DocumentPtr& document) const;

    // State-name markup (StateNames.cpp).
    static QString UndoText(const QString& name);
    static bool ParseUndoName(const QString& name, QString& context, QString& text, int argument);
    static void StripUndoTail(UndoRedo::sState& state);
    // The translated label of a stored name.
    static QString DisplayText(const QString& name);

private:
    void BeginChange(const QString& name);
    void RecordFlip(const QString& name);
    void ClearPending();
    bool IsProtected(const UndoRedo::sState& s, bool brushSourceCounts) const;
    void RemoveStates(UndoRedo* node, int first, int last, bool keepProtected);
    void TruncateAfter(UndoRedo* node, int index);
    void EnforceMaxStates(UndoRedo* node);
    std::vector<UndoRedo*> CurrentPath() const;
    bool SetPositionAcross(int nodeId, int position);
    sVersion& Active() { return m_versions[m_active]; }
    sVersion& Other() { return m_versions[1 - m_active]; }

    std::int32_t m_maxStates = -1;
    sVersion m_versions[2];
    std::int32_t m_active = 0;
    bool m_flipForward = true;
    bool m_transactionOpen = false;
    bool m_mergeSameName = false;
    UndoRedo::sState m_pending;
    std::any m_savedActiveLayers;
};

} // namespace Orvik::Document
