/*
 * Keeps the states in a list and their ids in a parallel vector, with one index naming the current
 * entry of both.
 */
#include "masking/refine/StrokeHistory.h"

#include <iterator>

namespace Orvik {

void StrokeHistory::push(MarkSnapshot snapshot)
{
    const int next = index_ + 1;
    // With three states and index 0, next is 1: the two undone states and their ids go before the
    // append.
    if (next < int(ids_.size())) {
        snapshots_.erase(std::next(snapshots_.begin(), next), snapshots_.end());
        ids_.resize(std::size_t(next));
    }
    snapshots_.push_back(std::move(snapshot));
    ids_.push_back(++counter_);
    index_ = int(ids_.size()) - 1;
}

const MarkSnapshot* StrokeHistory::undo()
{
    if (!canUndo())
        return nullptr;
    return &at(--index_);
}

const MarkSnapshot* StrokeHistory::redo()
{
    if (!canRedo())
        return nullptr;
    return &at(++index_);
}

const MarkSnapshot& StrokeHistory::current() const
{
    return index_ < 0 ? empty_ : at(index_);
}

const MarkSnapshot& StrokeHistory::at(int index) const
{
    // From the nearer end of the list.
    const int n = int(snapshots_.size());
    // For five states, index 3 is reached by two steps back from the end.
    if (index < n / 2)
        return *std::next(snapshots_.begin(), index);
    return *std::prev(snapshots_.end(), n - index);
}

void StrokeHistory::clear()
{
    snapshots_.clear();
    ids_.clear();
    index_ = -1;
}

} // namespace Orvik
