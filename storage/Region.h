#pragma once
// Changed areas as lists of disjoint, non-empty rectangles in insertion
// order, with lazily recomputed bounds; and the same per channel group.

#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

#include <vector>

namespace Orvik::DataStorage {

class Region {
public:
    Region() = default;
    explicit Region(const IRect& r);

    const std::vector<IRect>& rects() const { return rects_; }
    bool isEmpty() const { return rects_.empty(); }
    void swap(Region& o) noexcept;

    const IRect& boundingRect();
    IRect boundingRect() const;

    bool add(const IRect& r);
    bool unite(const Region& other);
    bool subtract(const IRect& r);
    bool subtract(const Region& other);
    void set(const IRect& r);
    void clear();
    void clip(const IRect& k);
    void adjust(int dl, int dt, int dr, int db);
    void snap(int alignment, bool clipToBounds);
    // Keeps what also lies in other.
    void intersect(const Region& other);
    // A copy with every rectangle clipped to k.
    Region clipped(const IRect& k) const;

    // Area equality, independent of how it is cut (for tests and callers comparing areas).
    friend bool sameArea(const Region& a, const Region& b);
    friend Region offsetRegion(const Region& region, const IPoint& offset);

private:
    std::vector<IRect> rects_;
    IRect bounds_;
    bool boundsDirty_ = false;
};

// Pixels covered (64-bit sum; the rectangles are disjoint).
std::int64_t regionArea(const Region& region);
// A copy moved by offset; valid cached bounds move along.
Region offsetRegion(const Region& region, const IPoint& offset);

class ChannelRegion {
public:
    ChannelRegion() = default;
    // region for every group of set (nothing for an empty region).
    ChannelRegion(const Region& region, ChannelSet set);

    ChannelSet channels() const { return channels_; }
    // The region of a channel id: the colour group for 1..12, its own for 13..17,
    // an empty region otherwise.
    const Region& region(int id) const;
    const Region& colorRegion() const { return colorRegion_; }
    // Writable forms for owners that keep per-group records in step (level
    // caches); mutableRegion answers null for ids outside 1..17.
    Region* mutableRegion(int id);
    void setChannels(ChannelSet set) { channels_ = set; }

    bool add(ChannelSet set, const IRect& r);
    void set(ChannelSet set, const IRect& r);
    void clear();
    bool isEmpty() const { return channels_.isEmpty(); }

    // Group by group; each answers whether any region changed. A group
    // whose region empties loses its bits (all colour bits for colour).
    bool addRegion(ChannelSet set, const Region& region);
    bool unite(const ChannelRegion& other);
    void intersect(const ChannelRegion& other);
    void clip(const IRect& k);
    bool subtract(ChannelSet set, const Region& region);
    bool subtract(const ChannelRegion& other);
    bool subtractChannel(int id, const Region& region);
    // Empties the group of id (the whole colour group for 1..12).
    void clearChannel(int id);
    // The union of the groups of set that are present.
    Region unitedRegion(ChannelSet set) const;
    // The union of all six regions, whatever the set.
    Region totalRegion() const;

private:
    ChannelSet channels_;
    Region colorRegion_;
    Region auxRegions_[5];
};

// Cuts r into pieces that each lie in one 64x64 tile of two sources (source
// coordinates = destination + offset), clipped to clip and to each source's
// bounds. Appends to out (empty pieces included; callers skip them).
void splitAtSourceTiles(const IRect& r, std::vector<IRect>& out, const IRect& clip, const IRect& bounds1,
                        const IRect& bounds2, IPoint offset1, IPoint offset2);

} // namespace Orvik::DataStorage
