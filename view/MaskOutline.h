#pragma once
// The marching-ants outline of a mask channel: traced once into closed
// polylines grouped in blocks with their bounds, then mapped into view
// pixels as at most 50 vertex lists per view, with a thinned set of
// polylines for views below half size.

#include "storage/Geometry.h"
#include "storage/Outline.h"
#include "storage/Region.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class DataChannel;
class DataPyramid;
class PixelPlane;
} // namespace Orvik::DataStorage

namespace Orvik::GPU {

class MaskOutline {
public:
    // One polyline: its points in the current point list and its bounds in
    // image pixels (right and bottom exclusive).
    struct Block {
        int first = 0;
        int count = 0;
        IRect bounds;
    };
    enum ViewFlags : std::uint32_t { kHasGeometry = 1, kDrawn = 2 };
    // One vertex list in view pixels: pairs of floats, drawn as a line list
    // (segments) or a line strip (strip). The drawer sets kDrawn.
    struct View {
        std::uint32_t flags = 0;
        IRect bounds;
        std::vector<float> segments;
        std::vector<float> strip;
    };
    static constexpr int kMaxViews = 50;
    static constexpr int kThreshold = 127;

    MaskOutline();
    ~MaskOutline();
    MaskOutline(const MaskOutline&) = delete;
    MaskOutline& operator=(const MaskOutline&) = delete;

    // Rebuild from a source while stale; true when up to date or when the
    // rebuild found at least one polyline.
    bool BuildFromPyramid(const DataStorage::DataPyramid& pyramid);
    bool BuildFromPlane(const DataStorage::PixelPlane& plane);
    bool Build(const DataStorage::DataChannel* channel);

    void Invalidate();
    void Reset();
    bool IsStale() const { return stale_; }

    // Maps the blocks meeting visible (image pixels) into view pixels through t.
    void Project(const IRect& visible, const DAffineTransform& t);

    bool CollectDirty(DataStorage::Region& out, const IRect& clip);
    bool TakeDirty(DataStorage::Region& out, const IRect& clip);

    DRect ImageBounds() const;

    std::vector<View>& Views() { return views_; }
    const std::vector<View>& Views() const { return views_; }
    const std::vector<Block>& Blocks() const { return blocks_; }
    bool IsCoarse() const { return coarse_ != 0; }
    int PolylineCount() const { return polylineCount_; }
    const std::vector<DataStorage::OutlinePoint>& CoarsePoints() const { return coarsePoints_; }

    // The channel an outline of a level or plane shows (ids up to lastId):
    // Gray; else a lone channel; else the lowest of two or more of Alpha,
    // Mask, Selection, Extra, VMask; else the lowest present. 0 for none.
    static int ChooseChannel(std::uint32_t present, int lastId);

private:
    void GroupBlocks(const std::vector<DataStorage::OutlinePoint>& points, int count);
    const std::vector<DataStorage::OutlinePoint>& CurrentPoints() const
    {
        return coarse_ ? coarsePoints_ : points_;
    }

    bool stale_ = true;
    IRect lastVisible_;
    double lastScaleX_ = -1.0;
    double lastScaleY_ = -1.0;
    int lastTranslateX_ = 0;
    int lastTranslateY_ = 0;
    std::vector<Block> blocks_;
    std::vector<View> views_;
    int coarse_ = 0;
    int polylineCount_ = 0;
    int coarsePolylineCount_ = 0;
    std::vector<DataStorage::OutlinePoint> points_;
    std::vector<DataStorage::OutlinePoint> coarsePoints_;
    DataStorage::Region dirty_;
};

} // namespace Orvik::GPU
