#pragma once
// One node of the undo history: the document before its first state and
// its states in order, with the current position. A state holds a whole
// document version; versions share everything they did not change, so a
// state costs what its change detached.
//
// Nothing in the system opens an isolation group, so in practice only the
// root node exists; the walks below still follow nested nodes.

#include "document/UndoTreeDocument.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Orvik::Document {

class UndoRedo : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SharedPtr<UndoRedo>;
    using DocumentPtr = UndoTreeDocument::ptr_t;

    enum StateKind : std::int32_t { Plain = 0, Opening = 1, Checkpoint = 2, AutoSaveCheckpoint = 3 };

    struct sState {
        DocumentPtr document; // after the change; never null in a node
        QString name;         // untranslated, in the name markup
        QString icon;
        ptr_t nested; // the isolation group opened here
        std::int32_t kind = Plain;

        bool isCheckpoint() const { return kind >= Checkpoint; }
    };

    UndoRedo() = default;
    ~UndoRedo() override;
    UndoRedo(const UndoRedo&) = delete;
    UndoRedo& operator=(const UndoRedo&) = delete;

    // Depth first: this node, then each state's nested node in order.
    UndoRedo* FindNode(int nodeId);
    // The node below this one holding `node` as a nested node, with the index
    // of the holding state; null when none.
    UndoRedo* FindParent(const UndoRedo* node, int& index);
    // Copies the structure, sharing documents and saved trees; nested nodes
    // are copied too.
    ptr_t DeepCopy() const;

    bool isValidPosition(int p) const { return p >= -1 && p < int(states.size()); }

    std::int32_t id = 0;
    QString name;
    std::int32_t kind = 0;
    DocumentPtr base;           // the document at position -1
    std::vector<sState> states; // oldest first
    std::int32_t position = -1;
    ptr_t savedTree; // nested node: the whole tree as it was entered
    std::int32_t savedPosition = -1;
};

} // namespace Orvik::Document
