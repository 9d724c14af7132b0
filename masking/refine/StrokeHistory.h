#pragma once
// The states of the refine marks, oldest first, with undo and redo. A state
// is a pair of channel copies that share tiles, so it costs only the tiles
// a stroke changed; there is no depth limit. State ids only grow, even
// across clear, so a calculation that cached a result under an id never
// mistakes a later state for it. Not locked: the owner guards it.

#include "storage/DataChannel.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Orvik {

struct MarkSnapshot {
    DataStorage::DataChannel red;
    DataStorage::DataChannel blue;
};

class StrokeHistory {
public:
    // Drops the states that could have been redone, appends, names it current.
    void push(MarkSnapshot snapshot);
    // Moves one back or forward; null when there is no such state.
    const MarkSnapshot* undo();
    const MarkSnapshot* redo();
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < int(ids_.size()) - 1; }
    // The current state, or two empty channels when there is none.
    const MarkSnapshot& current() const;
    // The current state's id, 0 when there is none.
    std::int32_t currentId() const { return index_ < 0 ? 0 : ids_[std::size_t(index_)]; }
    int size() const { return int(ids_.size()); }
    int index() const { return index_; }
    // Empties the list; the id counter keeps counting.
    void clear();

private:
    const MarkSnapshot& at(int index) const;

    MarkSnapshot empty_;
    std::int32_t counter_ = 0;
    std::list<MarkSnapshot> snapshots_;
    std::vector<std::int32_t> ids_;
    int index_ = -1;
};

} // namespace Orvik
