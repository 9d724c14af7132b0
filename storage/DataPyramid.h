#pragma once
// An image as a stack of resolution levels: level 0 full size, each further
// level half the one before, down to the first that fits one 64x64 tile.
// One level (the current one) holds the authoritative pixels; the others
// are derived lazily, tile by tile and channel by channel, when read:
// coarser levels by halving, finer ones by enlarging. Writers change the
// current level through the pyramid, which gathers the changed area and
// announces it with signals, emitted on the thread that made the change.
//
// The only storage header that brings in QtCore: the pyramid is a QObject.

#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/DataPalette.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/Region.h"
#include "storage/SpinLock.h"

#include <QMetaType>
#include <QObject>

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class PixelPlane;

class DataPyramid : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLevelChannels = 17; // slots 0..16; id 0 is never filled

    class Level {
    public:
        Level() = default;
        Level(const Level& o);
        Level& operator=(const Level& o);

        int index() const { return index_; }
        int width() const { return size_.width; }
        int height() const { return size_.height; }
        ISize size() const { return size_; }
        IRect rect() const { return {0, 0, size_.width, size_.height}; }
        int tilesX() const { return tilesX_; }
        int tilesY() const { return tilesY_; }
        const Region& dirtyRegion() const { return dirty_; }
        // Bit i: channel i of tile n is up to date (empty on the current level).
        const std::vector<std::uint32_t>& validityMasks() const { return masks_; }
        const PaletteRef& getPalette() const;
        const ProfileRef& getProfile() const;

        bool hasChannel(int id) const;
        int channelCount() const;
        ChannelSet getChannels(ChannelSet mask) const;
        // Id 0: type of the lowest present channel; 0 when absent or above 16.
        int getChannelType(int id) const;
        PixelFormat getPixelFormat(ChannelSet mask) const;

        // The channel brought up to date over rect (clipped); null when absent.
        const DataChannel* channelForRead(const IRect& rect, int id) const;
        // channelForRead of count ids at once (out[k] null where ids[k] is
        // absent or outside 1..16): absent channels are left alone, as after
        // a hasChannel test, and the slots are read under one hold of the lock.
        void channelsForRead(const IRect& rect, const int* ids, int count, const DataChannel** out) const;
        // Brings rect up to date, marks it changed and un-shares the channel.
        DataChannel* channelForWrite(const IRect& rect, int id);
        void markDirty(const IRect& rect, int id);

        // Interleaved pixels of format; buffer position (0, 0) is rect's
        // top-left even where clipping drops part of rect; stride 0 packs.
        // A missing Alpha reads as opaque, other missing channels are skipped.
        void readData(const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format) const;
        // Channel 12 through the palette into 32-bit pixels; stride 0 packs.
        void readIndexed(const IRect& rect, std::uint32_t* buffer, unsigned stride, const DataPalette& palette) const;
        // A plane's region into this level (rectangles moved by offset).
        void copyData(const PixelPlane& plane, ChannelSet set, const Region& region, IPoint offset);

    private:
        friend class DataPyramid;
        using ChannelRef = SharedPtr<DataChannel>;

        void init(DataPyramid* owner, int index, ISize size, const PixelFormat& format, bool shareLevelZero);

        DataPyramid* owner_ = nullptr;
        ISize size_;
        int tilesX_ = 0;
        int tilesY_ = 0;
        int index_ = -1;
        ChannelRef channels_[kMaxLevelChannels];
        Region dirty_;
        std::vector<std::uint32_t> masks_;
        mutable SpinLock lock_;
    };

    explicit DataPyramid(QObject* parent = nullptr);
    DataPyramid(const DataPyramid& o);
    // An indexed pyramid: one 8-bit channel 12 that halves by sampling.
    DataPyramid(const PaletteRef& palette, ISize size, const ProfileRef& profile);
    DataPyramid(const PixelFormat& format, ISize size, const ProfileRef& profile);
    DataPyramid(ChannelSet set, int type, ISize size, const ProfileRef& profile);
    // Level 0 shares the plane's channels. Planes a pyramid cannot hold
    // (ids outside 1..16, mixed element types, a palette beside other
    // channels, opaque types) throw std::runtime_error.
    explicit DataPyramid(const PixelPlane& plane);
    ~DataPyramid() override;

    // Same structure: takes the changed area and announces Updated;
    // otherwise rebuilds and announces Recreated.
    DataPyramid& operator=(const DataPyramid& o);
    void assign(const PixelPlane& plane);
    void swap(DataPyramid& o);

    static int levelCount(ISize size);
    int levelCount() const { return int(levels_.size()); }
    // The coarsest level whose scale is still at least scale; scale becomes
    // the factor left to apply on that level.
    int levelForScale(double& scale) const;
    int currentLevel() const { return current_; }
    void setCurrentLevel(int index, bool computeNow);
    Level& level(int i) { return levels_[std::size_t(i)]; }
    const Level& level(int i) const { return levels_[std::size_t(i)]; }

    bool hasChannel(int id) const;
    PixelFormat getPixelFormat(ChannelSet mask) const;
    // The current level's channel, up to date over the whole level.
    const DataChannel* getChannel(int id) const;
    const PaletteRef& palette() const { return palette_; }
    const ProfileRef& profile() const { return profile_; }
    bool smooth() const { return smooth_ != 0; }
    void setProfile(const ProfileRef& profile);

    // The area changed since the last announcement, in level-0 coordinates.
    const Region& pendingRegion() const { return pending_; }
    void flushUpdates();

    // Writers: into the current level, marking and propagating the change
    // and leaving it pending for flushUpdates (setChannel announces at once).
    void copyData(const DataChannel& src, int id, const IRect& rect, IPoint point);
    void copyData(const DataChannel& src, int id, const Region& region, IPoint offset);
    void copyData(const Region& region, const DataChannel& src, int id, IPoint offset);
    void copyData(const PixelPlane& plane, ChannelSet set, const IRect& rect, IPoint point);
    // pixel laid out by format; null fills zeros.
    void fill(const Region& region, const void* pixel, const PixelFormat& format);
    // The channel must have the current level's size and the pyramid's
    // type (std::logic_error otherwise).
    void setChannel(int id, const DataChannel& channel, const Region& region);
    // Shares the plane's channels into the current level and announces.
    void update(const PixelPlane& plane, const Region& region);
    void updateFrom(const DataPyramid& source, const Region& region);

    // Readers of the current level.
    void copyTo(DataChannel& dst, int id, const IRect& rect, IPoint point) const;
    void readData(const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format) const;

    // How many coarser levels one pool task makes together: 0 chooses by
    // the number of tiles, 1 makes a level at a time (tests compare both).
    static int fusedLevels;

    // The process-wide transaction counter's next value (never 0).
    static int nextTransaction();

signals:
    // area: what changed, in level-0 coordinates; a copy, so a queued
    // receiver on another thread gets it even after the pending region is
    // cleared. pendingRegion() holds the same while the signal is delivered.
    void Recreated(int transaction, const Orvik::DataStorage::Region& area);
    void Updated(int transaction, const Orvik::DataStorage::Region& area);
    void PaletteChanged(int transaction);
    void ProfileChanged(int transaction);

private:
    void init(ISize size, const PixelFormat& format, const PaletteRef& palette, const ProfileRef& profile,
              bool shareLevelZero);
    void rebuildLevels(int level, const IRect& rect, int id);
    void rebuildTiles(int level, const std::vector<IRect>& rects, int id);
    std::vector<IRect> claimTiles(Level& l, const std::vector<IRect>& rects, std::uint32_t bit);
    void announce(const PaletteRef& palette, const ProfileRef& profile);
    void emitUpdated();
    void repointLevels();
    void switchToLevelZero();
    bool sameStructure(const PixelPlane& plane) const;
    IRect levelZeroRect() const;

    Region pending_;
    int current_ = 0;
    mutable std::vector<Level> levels_;
    PaletteRef palette_;
    ProfileRef profile_;
    int smooth_ = 1;
};

// Planes made from a pyramid's finest level, or from one level: the
// channels (brought up to date) shared, with the pyramid's palette and profile.
PixelPlane planeFromPyramid(const DataPyramid& pyramid);
PixelPlane planeFromLevel(const DataPyramid::Level& level);
// The bulk copy of a rectangle of the pyramid's finest level into a plane,
// converting colour as the plane-to-plane copy does.
void copyData(PixelPlane& dst, const DataPyramid& src, const IRect& rect, IPoint point);

} // namespace Orvik::DataStorage

Q_DECLARE_METATYPE(Orvik::DataStorage::Region)
