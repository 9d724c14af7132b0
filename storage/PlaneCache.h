#pragma once
// One image kept at several resolutions: level 0 full size, every further
// level half the one before, each a PixelPlane with its own record of
// out-of-date areas per channel group. The owner renders level 0 and
// records what changed; coarser levels are rebuilt lazily by halving, only
// over the area a viewer asks for. A plain value type: no lock, no signals.

#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <vector>

namespace Orvik::DataStorage {

class PixelFormat;

class PlaneCache {
public:
    class Level {
    public:
        Level() = default;

        int index() const { return index_; }
        const PixelPlane& plane() const { return plane_; }
        PixelPlane& plane() { return plane_; }
        const ChannelRegion& dirty() const { return dirty_; }

        // Brings the area (this level's coordinates) up to date for the
        // channels of set and returns the plane.
        const PixelPlane& update(const IRect& rect, ChannelSet set);
        const PixelPlane& update(const Region& region, ChannelSet set);
        const PixelPlane& update(const ChannelRegion& region);

    private:
        friend class PlaneCache;
        void updateChannel(const IRect& rect, int id, bool clear);
        void updateChannel(const Region& region, int id, bool clear);
        void rebuildArea(const IRect& rect, int id, bool clear);
        void rebuildTile(const IRect& tile, int id, bool clear);
        void clearRegion(int id, const Region& area);

        PlaneCache* owner_ = nullptr;
        int index_ = -1;
        PixelPlane plane_;
        ChannelRegion dirty_;
    };

    PlaneCache() = default;
    // minLevelSize above 64 drops the levels smaller than it.
    PlaneCache(const PixelFormat& format, ISize size, const ProfileRef& profile, int minLevelSize);
    PlaneCache(const PlaneCache& o);
    PlaneCache(PlaneCache&& o) noexcept;
    PlaneCache& operator=(const PlaneCache& o);
    PlaneCache& operator=(PlaneCache&& o) noexcept;
    void swap(PlaneCache& o) noexcept;
    void clear();

    int minLevelSize() const { return minLevelSize_; }
    int levelCount() const { return int(levels_.size()); }
    Level& level(int i) { return levels_[std::size_t(i)]; }
    const Level& level(int i) const { return levels_[std::size_t(i)]; }

    void setProfile(const ProfileRef& profile);
    // Keeps the cache when level 0 already has format and size (0, or -1
    // after taking the profile when it was another object); otherwise
    // rebuilds it wholly dirty (1).
    int ensure(const PixelFormat& format, ISize size, const ProfileRef& profile, int minLevelSize);
    // Records an area (level-0 coordinates) of the channel groups of set as
    // out of date on every level. levelZeroDone: the owner has already
    // rendered level 0, only the coarser levels need rebuilding.
    void invalidate(const Region& area, ChannelSet set, bool levelZeroDone);
    void invalidate(const ChannelRegion& area, bool levelZeroDone);
    // Level i brought up to date over its whole plane.
    const PixelPlane& plane(int i);

private:
    void repoint() noexcept;
    void addToCoarserLevels(const Region& area, ChannelSet set, int id);

    int minLevelSize_ = 0;
    std::vector<Level> levels_;
};

} // namespace Orvik::DataStorage
