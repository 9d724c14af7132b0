#pragma once
// The image container: up to 31 channels of one size, one slot per channel
// id, with an optional palette and colour profile.
//
// Copies are cheap: a copy shares every channel, the palette and the
// profile. getWritableChannel clones a shared channel first (the clone
// shares its tiles), getChannelForOverwrite replaces it by a zero channel.
// The spin lock guards the slots only for the moment they are read or
// replaced; pixels are never touched under it.

#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/DataPalette.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/RefCounted.h"
#include "storage/SpinLock.h"

namespace Orvik::DataStorage {

class Region;
class ChannelRegion;

class PixelPlane : public RefCounted<MultiThreadedLocks>, public Tagged {
public:
    using ChannelRef = SharedPtr<DataChannel>;

    PixelPlane();
    PixelPlane(PixelPlane&& o) noexcept;
    PixelPlane(const PixelPlane& o);
    PixelPlane(const DataChannel& channel, int id);
    // Zero channels for every non-skip entry of format, in entry order.
    PixelPlane(const PixelFormat& format, ISize size, const ProfileRef& profile = {});
    PixelPlane(ChannelSet set, int type, ISize size, const ProfileRef& profile = {});
    ~PixelPlane() override;
    PixelPlane& operator=(PixelPlane&& o) noexcept;
    PixelPlane& operator=(const PixelPlane& o);
    // Exchanges content; tags and reference counts stay.
    void swap(PixelPlane& o) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    ISize size() const { return {width_, height_}; }
    IRect rect() const { return {0, 0, width_, height_}; }
    int tilesX() const { return tilesX_; }
    int tilesY() const { return tilesY_; }
    int channelCount() const { return channelCount_; }
    int defaultType() const { return defaultType_; }

    // Slots; id outside 0..30 answers null / does nothing.
    const DataChannel* getChannel(int id) const;
    DataChannel* getWritableChannel(int id);
    // A shared channel is replaced by a zero one of its size and type; an
    // absent id gives null.
    DataChannel* getChannelForOverwrite(int id);
    // Stores a copy of channel (sharing its tiles).
    void setChannel(int id, const DataChannel& channel);
    // A present channel of another type is converted; an absent one is added zero-filled.
    void addChannel(int id, int type);
    void removeChannel(int id);
    // Swaps two slot references; counts, types and sizes stay as they were.
    void exchangeChannel(int id, PixelPlane& other, int otherId);
    bool hasChannel(int id) const;

    ChannelSet getChannels(ChannelSet mask = ChannelSet(0xFFFFFFFFu)) const;
    // Id 0 answers the default type.
    int getChannelType(int id) const;
    int getColorType() const;
    // Occupied ids of mask in ascending order with their own types (first 16).
    PixelFormat getPixelFormat(ChannelSet mask) const;

    ProfileRef profile() const;
    void setProfile(const ProfileRef& profile);
    bool isProfileCompatible(const ColorProfileHandle* profile) const;
    PaletteRef palette() const;
    void setPalette(const PaletteRef& palette);

    void resize(ISize size, bool keepContent);
    // Turns the plane to an EXIF orientation (1 to 8) in place; other values
    // leave an equal copy. Every channel keeps its element type; the plane
    // is replaced only at the end, so a throw leaves it as it was
    // (PlaneOrientation.cpp).
    void applyOrientation(int orientation);

    void copyChannelFrom(const DataChannel& src, int id, const IRect& rect, IPoint point);
    void copyChannelFrom(const Region& region, const DataChannel& src, int id, IPoint offset);

    // value laid out by format; null fills zeros.
    void fillRect(const IRect& rect, const void* value, const PixelFormat& format);
    void fillRegion(const Region& region, const void* value, const PixelFormat& format);
    void fillRegion(const ChannelRegion& region, const void* value, const PixelFormat& format);

    // Transfers through a colour transform (stride 0: packed rows of the
    // rectangle as passed). Throw std::runtime_error when the plane lacks a
    // channel the transform's format names.
    void getConvertedData(const IRect& rect, void* dst, unsigned stride, const ColorTransform& xform) const;
    void setConvertedData(const IRect& rect, const void* src, unsigned stride, const ColorTransform& xform);

private:
    void setSize(ISize size);
    void addChannelLocked(int id, int type);
    void swapLocked(PixelPlane& o) noexcept;

    int width_ = 0;
    int height_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    int channelCount_ = 0;
    int defaultType_ = 0;
    PaletteRef palette_;
    ProfileRef profile_;
    ChannelRef channels_[kChannelIdCount];
    mutable SpinLock lock_;
};
using PlaneRef = SharedPtr<PixelPlane>;

// Lowest id of set, 32 for the empty set.
int lowestChannel(ChannelSet set);

// Plain channel copies between planes: ids absent on either side are
// skipped, nothing is created, destination rectangles are clipped.
void copyChannels(PixelPlane& dst, const PixelPlane& src, ChannelSet set, const IRect& rect, IPoint point);
void copyChannels(PixelPlane& dst, const PixelPlane& src, ChannelSet set, const Region& region, IPoint offset);
void copyChannels(PixelPlane& dst, const PixelPlane& src, const ChannelRegion& region, IPoint offset);
void updateChannels(PixelPlane& dst, const Region& region, const PixelPlane& src, ChannelSet set, IPoint offset);
void updateChannels(PixelPlane& dst, const ChannelRegion& region, const PixelPlane& src, IPoint offset);
void copyChannelTo(DataChannel& dst, const PixelPlane& src, int id, const IRect& rect, IPoint point);
void copyChannelTo(DataChannel& dst, const Region& region, const PixelPlane& src, int id, IPoint offset);

// Copies every channel; the colour channels go through a transform when
// the planes' colour channels or profiles differ and one can be made.
void copyData(PixelPlane& dst, const PixelPlane& src, const IRect& rect, IPoint point);
void copyData(PixelPlane& dst, const PixelPlane& src, const Region& region, IPoint offset);
// Converts only the colour channels, through xform.
void copyData(PixelPlane& dst, const PixelPlane& src, const ColorTransform& xform, const IRect& rect, IPoint point);

} // namespace Orvik::DataStorage
