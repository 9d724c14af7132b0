#pragma once
// The tiled texture cache of one data pyramid, and the record shared by
// every grid showing one (pyramid, channel set) that decides how samples
// become texels: texture format, layout, display colour transform and the
// path the samples take (direct, through converted planes, through a
// transformed palette). GUI thread only.

#include "color/Processing.h"
#include "color/Profile.h"
#include "color/XForm.h"
#include "storage/DataPalette.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PlaneRegionList.h"
#include "storage/RefCounted.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvik::DataStorage {
class DataPyramid;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::GPU {

class cTexture;

class cTextureGrid {
public:
    static constexpr int kTileSize = 128;
    static constexpr int kFrameMs = 33;
    static constexpr int kMinBudget = 5;
    static constexpr int kMaxBudget = 500;
    static constexpr int kRecycleLimit = 256;

    // Steady milliseconds; injectable so that tests can drive the budget.
    using Clock = std::function<std::int64_t()>;

    // 0 none or mixed, 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed.
    static int channelSetFormat(std::uint32_t set);

    struct sCacheEntry : RefCounted<MultiThreadedLocks> {
        enum Mode : std::int32_t { Direct = 0, ConvertedPlanes = 1, TransformedPalette = 2 };

        explicit sCacheEntry(DataStorage::DataPyramid* pyramid) : source(pyramid) {}
        ~sCacheEntry() override;

        void Setup(int transaction, int channelSet, const CMM::cProfile::ptr_t& monitor);
        // Writes rect of level `level` at bits in the texture pixel format.
        bool Convert(int level, const IRect& rect, std::uint8_t* bits, int pitch);
        void UpdateConvertedPlane(int level, const IRect& rect);

        DataStorage::DataPyramid* source = nullptr;
        std::uint32_t channelSet = 0;
        std::int32_t textureFormat = 8;
        DataStorage::PixelFormat texturePixelFormat;
        std::uint32_t sourceColorFormat = 0;
        std::uint32_t outputColorFormat = 0;
        CMM::cXForm::ptr_t transform;
        CMM::cProcessing::ptr_t processing;
        DataStorage::PixelFormat sourcePixelFormat;
        DataStorage::PixelFormat outputPixelFormat;
        std::int32_t mode = Direct;
        std::int32_t transaction = 0;
        DataStorage::PlaneRegionList convertedPlanes;
        DataStorage::DataPalette paletteCopy;
        bool paletteFlag = false;
        bool maskedFlag = false;

    private:
        bool readThroughPaletteCopy(int level, const IRect& rect, std::uint8_t* bits, int pitch,
                                    bool hideMasked);
    };
    using EntryRef = SharedPtr<sCacheEntry, DataStorage::NoClone<sCacheEntry>>;

    // Every live entry, in the order they were made. Views live on the GUI
    // thread only, so the list has no lock.
    static std::vector<EntryRef>& cacheEntries();

    struct sNodeInfo {
        enum : std::uint32_t { Valid = 1, Drawn = 2 };
        std::uint32_t flags = 0;
        cTexture* texture = nullptr; // owned
        float corners[4][2] = {};    // top-left, top-right, bottom-right, bottom-left
        IRect viewRect;
        std::int32_t tileWidth = 0;
        std::int32_t tileHeight = 0;
    };

    struct sQueueEntry {
        std::int32_t distance = 0;
        IRect tile;
        sNodeInfo* node = nullptr;
    };

    cTextureGrid();
    ~cTextureGrid();
    cTextureGrid(const cTextureGrid&) = delete;
    cTextureGrid& operator=(const cTextureGrid&) = delete;

    bool Attach(DataStorage::DataPyramid* pyramid, int channelSet, const CMM::cProfile::ptr_t& monitor);
    int Update(const IRect& tiles, int level, const DPoint& scale, const Detail::Matrix3x3& toView,
               int minFilter, int magFilter, bool testUniform);
    void AddUndrawnArea(DataStorage::Region& region, const IRect& clip) const;
    void InvalidateAll(int transaction);
    void InvalidateUpdated(int transaction);
    void ReleaseTextures();
    bool HasTextures() const;
    bool IsValid() const;
    bool IsDirectDisplay() const;
    int GetTextureFormat() const;

    // The nodes, row-major over the tile range.
    int Columns() const { return tileRange_.width() > 0 ? tileRange_.width() : 0; }
    int Rows() const { return tileRange_.height() > 0 ? tileRange_.height() : 0; }
    sNodeInfo& Node(int column, int row) { return nodes_[std::size_t(row * Columns() + column)]; }
    const sNodeInfo& Node(int column, int row) const { return nodes_[std::size_t(row * Columns() + column)]; }
    const IRect& TileRange() const { return tileRange_; }
    const IRect& LevelRect() const { return levelRect_; }
    int Level() const { return level_; }
    int Pending() const { return pending_; }
    int Budget() const { return budget_; }
    const std::vector<sQueueEntry>& Queue() const { return queue_; }
    const EntryRef& Entry() const { return entry_; }

    void setClock(Clock clock);
    // For tests: preset the measured budget.
    void setBudget(int budget) { budget_ = budget; }
    // The budget rule after n uploads took t ms (n equal to the budget).
    static int adjustedBudget(int budget, int n, std::int64_t ms);

private:
    void Detach();
    void Layout(const IRect& tiles, const IRect& levelRect, int level, const DPoint& scale,
                const Detail::Matrix3x3& toView, int minFilter, int magFilter);
    void ComputeCorners(const Detail::Matrix3x3& toView);
    void BuildQueue(int dx, int dy);
    IRect TileRect(int column, int row) const; // clipped to the level, level pixels
    bool UploadTile(sNodeInfo& node, const IRect& rect, bool testUniform);
    std::int64_t Now() const;

    IRect levelRect_;
    IRect tileRange_;
    int level_ = -1;
    DPoint scale_;
    IRect viewBounds_;
    int minFilter_ = 3;
    int magFilter_ = 0;
    std::vector<sNodeInfo> nodes_;
    int pending_ = 0;
    std::vector<sQueueEntry> queue_;
    int budget_ = -1;
    bool attach_ = true;
    int transaction_ = -1;
    EntryRef entry_;
    Detail::Matrix3x3 toView_;
    Clock clock_;
};

// The run converter that turns pixels of the transform's input format into
// 8-bit B, G, R (or B, G, R, A); null for spaces other than Lab, Gray, RGB and CMYK.
CMM::cProcessing::ptr_t makeDisplayProcessing(const CMM::cXForm::ptr_t& transform);

// Ink samples of type srcType to bytes, inverted so that no ink is white.
// width x rows samples; steps and pitches in bytes.
void invertToBytes(std::uint8_t* dst, const void* src, int srcType, int width, int rows,
                   std::ptrdiff_t dstStep, std::ptrdiff_t dstPitch, std::ptrdiff_t srcStep,
                   std::ptrdiff_t srcPitch);

// rect of the level into bits laid out by `format` (8-bit entries). The
// inverted form writes CMYK channels inverted; the masked form writes 0 for
// channels that `source` hides.
void readLevelInverted(const DataStorage::DataPyramid& pyramid, int level, const IRect& rect,
                       std::uint8_t* bits, int pitch, const DataStorage::PixelFormat& format);
void readLevelMasked(const DataStorage::DataPyramid& pyramid, int level, const IRect& rect,
                     std::uint8_t* bits, int pitch, const DataStorage::PixelFormat& format,
                     const DataStorage::PixelFormat& source);

// Converts rect of the pyramid's level into the plane through processing:
// source pixels laid out by `in` (skip entries keep what `inBuffer` holds),
// results by `out`. With planarTransform (the one processing applies),
// 8-bit R, G, B planes may go through it plane to plane, the same bytes.
void convertPlaneTiles(const DataStorage::DataPyramid& pyramid, int level, DataStorage::PixelPlane& plane,
                       const IRect& rect, const CMM::cProcessing& processing,
                       const DataStorage::PixelFormat& in, const DataStorage::PixelFormat& out,
                       std::uint8_t* inBuffer, std::uint8_t* outBuffer,
                       const CMM::cXForm* planarTransform = nullptr);

} // namespace Orvik::GPU
