#pragma once
// A set of disjoint double rectangles with cached bounds; the bounds of path
// sets are gathered in it.

#include "storage/Geometry.h"

#include <vector>

namespace Orvik::DataStorage {

class RegionF {
public:
    const std::vector<DRect>& rects() const { return rects_; }
    bool isEmpty() const { return rects_.empty(); }

    // Adds the part of r not yet covered, merging rectangles that share a
    // whole edge. False when nothing was added.
    bool add(const DRect& r);
    const DRect& boundingRect();
    void clear();
    void swap(RegionF& o) noexcept;

private:
    std::vector<DRect> rects_;
    DRect bounds_;
    bool boundsDirty_ = false;
};

} // namespace Orvik::DataStorage
