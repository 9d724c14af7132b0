/*
 * Pairs a reader with a writer for each channel id and keeps raw pointers to the current tile's
 * elements for the kernel loops. The constructor fixes the pairs and their common extent; moveTo
 * must run before in_ and out_ are used, since they start out null.
 */
#include "storage/TileWalk.h"

#include "storage/PixelPlane.h"

#include <algorithm>
#include <stdexcept>

namespace Orvik::DataStorage {

TileWalkState::TileWalkState(const PixelPlane& source, PixelPlane& destination, const std::vector<int>& ids)
{
    if (int(ids.size()) > kMaxChannels)
        throw std::invalid_argument("TileWalk: too many channels");
    // Index i follows ascending id, not the caller's order: ids {5, 2} put channel 2 at index 0.
    std::vector<int> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    readers.reserve(sorted.size());
    writers.reserve(sorted.size());
    bounds_ = source.rect().intersected(destination.rect());
    for (int id : sorted) {
        // The writable channel first: in place, the reader then sees the
        // channel the writer un-shared rather than one another holder owns.
        DataChannel* d = destination.getWritableChannel(id);
        const DataChannel* s = source.getChannel(id);
        if (!s || !d)
            throw std::invalid_argument("TileWalk: missing channel");
        bounds_ = bounds_.intersected(s->rect()).intersected(d->rect());
        readers.emplace_back(s);
        writers.emplace_back(d);
    }
}

void TileWalkState::moveTo(std::uint32_t column, std::uint32_t row)
{
    for (std::size_t i = 0; i < readers.size(); ++i) {
        readers[i].moveTo(int(column), int(row));
        in_[i] = readers[i].tile.data();
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        writers[i].moveTo(int(column), int(row));
        out_[i] = writers[i].tile.data();
    }
}

} // namespace Orvik::DataStorage
