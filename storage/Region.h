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

    // Area equality, independent of how it is cut (for tests and callers comparing areas).
    friend bool sameArea(const Region& a, const Region& b);

private:
    std::vector<IRect> rects_;
    IRect bounds_;
    bool boundsDirty_ = false;
};

class ChannelRegion {
public:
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
