#pragma once
// A render cache: one image at scales 1/2^i, each level with the areas that
// are out of date per channel group. Owners render into the levels and
// subtract what they rendered; the adds here only mark. Dirty areas live on
// the 64-pixel tile grid and coarsen when they fragment. No lock: the owner
// serialises every change.

#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <vector>

namespace Orvik::DataStorage {

class PlaneRegionList {
public:
    // Merge granularity bounds of a level's dirty regions.
    static constexpr int kMinGranularity = 64;
    static constexpr int kMaxGranularity = 6400;
    // A region with this many rectangles is re-snapped coarser.
    static constexpr int kFragmentLimit = 100;

    class Level {
    public:
        Level() = default;

        PlaneRegionList* owner() const { return owner_; }
        int index() const { return index_; }
        PixelPlane plane;
        ChannelRegion dirty;
        // Channel 13, 14, 15, 16, 17, then the colour group.
        int granularity[6] = {64, 64, 64, 64, 64, 64};

        void adaptGranularity();

    private:
        friend class PlaneRegionList;
        PlaneRegionList* owner_ = nullptr;
        int index_ = -1;
    };

    PlaneRegionList() = default;
    PlaneRegionList(const PixelFormat& format, ISize size, const ProfileRef& profile, int minLevelSide);
    PlaneRegionList(ChannelSet channels, int type, ISize size, const ProfileRef& profile, int minLevelSide);
    PlaneRegionList(const PlaneRegionList& o);
    PlaneRegionList& operator=(const PlaneRegionList& o);
    void swap(PlaneRegionList& o) noexcept;

    void build(ISize size, const PixelFormat& format, const ProfileRef& profile, int minLevelSide);
    void clear();
    void clearDirty();

    // Level-0 areas, snapped outward to tiles and spread over every level.
    void addDirtyRect(const IRect& rect, ChannelSet channels);
    void addDirtyRegion(const Region& region, ChannelSet channels);
    void addDirty(const ChannelRegion& region);
    void setAllDirty(ChannelSet channels);
    void setProfile(const ProfileRef& profile);

    // The level for a view scale; scale becomes the factor left over.
    int levelForScale(double& scale) const;
    // 1: size or format differ (rebuild), -1: another profile object, 0: same.
    int compare(const PixelFormat& format, ISize size, const ProfileRef& profile) const;
    PixelFormat getPixelFormat(ChannelSet mask) const;
    const ProfileRef& getProfile() const;

    int minLevelSide() const { return minLevelSide_; }
    int levelCount() const { return int(levels_.size()); }
    bool isEmpty() const { return levels_.empty(); }
    Level& level(int i) { return levels_[std::size_t(i)]; }
    const Level& level(int i) const { return levels_[std::size_t(i)]; }
    // Level 0's rectangle; empty without levels.
    IRect rect() const;

private:
    void repoint() noexcept;

    int minLevelSide_ = -1;
    ProfileRef profile_; // level 0's, handed out by reference
    std::vector<Level> levels_;
};

} // namespace Orvik::DataStorage
