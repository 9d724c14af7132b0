/*
 * Searches and copies the tree that nodes form through their states' nested pointers, each method
 * recursing into those nodes.
 */
#include "document/UndoTreeNode.h"

namespace Orvik::Document {

UndoRedo::~UndoRedo() = default;

UndoRedo* UndoRedo::FindNode(int nodeId)
{
    if (id == nodeId)
        return this;
    for (auto& s : states)
        if (s.nested)
            if (UndoRedo* n = s.nested.data()->FindNode(nodeId))
                return n;
    return nullptr;
}

// index is written only on a match, so a null result leaves the caller's value as it was.
UndoRedo* UndoRedo::FindParent(const UndoRedo* node, int& index)
{
    for (int i = 0; i < int(states.size()); ++i) {
        const auto& s = states[i];
        if (!s.nested)
            continue;
        if (s.nested.get() == node) {
            index = i;
            return this;
        }
        if (UndoRedo* p = s.nested.data()->FindParent(node, index))
            return p;
    }
    return nullptr;
}

UndoRedo::ptr_t UndoRedo::DeepCopy() const
{
    ptr_t copy(new UndoRedo);
    UndoRedo* c = copy.data();
    c->id = id;
    c->name = name;
    c->kind = kind;
    c->base = base;
    c->states = states;
    c->position = position;
    c->savedTree = savedTree;
    c->savedPosition = savedPosition;
    // The vector copy above still shares the nested nodes, so each is replaced by its own copy;
    // otherwise a change in one tree would show in the other.
    for (auto& s : c->states)
        if (s.nested)
            s.nested = s.nested->DeepCopy();
    return copy;
}

} // namespace Orvik::Document
