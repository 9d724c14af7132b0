/*
 * Keeps an image as one reference-counted channel per id and copies, fills and resizes it with as
 * little pixel copying as possible. Copying a plane copies references only; a writer then asks for
 * a writable channel, which separates it from the other holders before pixels change. Slot access
 * takes the spin lock briefly, while allocation and pixel work in the copy and fill paths run
 * outside it on the pointer obtained. The free copy functions first try to share the whole source
 * plane and otherwise go channel by channel, and fills convert the given value to each channel's
 * type before touching that channel.
 */
#include "storage/PixelPlane.h"

#include "storage/ElementConvert.h"
#include "storage/Region.h"

#include <cstring>
#include <utility>

namespace Orvik::DataStorage {

namespace {

bool validId(int id)
{
    return id >= 0 && id < kChannelIdCount;
}

// Rounds up, so kTileSize + 1 pixels take two tiles; zero or negative sizes take none.
int tilesFor(int n)
{
    return n > 0 ? (n + kTileSize - 1) / kTileSize : 0;
}

} // namespace

int lowestChannel(ChannelSet set)
{
    // __builtin_ctz is undefined for zero, hence the separate answer. Bits 0x201C give 2.
    return set.isEmpty() ? 32 : __builtin_ctz(set.bits());
}

// ---- construction ----

PixelPlane::PixelPlane() = default;

// The members start from their empty defaults, so after the swap o is an empty plane.
PixelPlane::PixelPlane(PixelPlane&& o) noexcept
{
    swap(o);
}

PixelPlane::PixelPlane(const PixelPlane& o) : RefCounted(o), Tagged(o)
{
    // Holding the source's lock makes size, counts and slots one consistent snapshot. The new
    // plane needs no locking, as no other thread can know it yet.
    SpinLockGuard g(o.lock_);
    width_ = o.width_;
    height_ = o.height_;
    tilesX_ = o.tilesX_;
    tilesY_ = o.tilesY_;
    channelCount_ = o.channelCount_;
    defaultType_ = o.defaultType_;
    palette_ = o.palette_;
    profile_ = o.profile_;
    for (int i = 0; i < kChannelIdCount; ++i)
        channels_[i] = o.channels_[i];
}

// Size and type are set first so that they hold even when id is invalid and setChannel does
// nothing.
PixelPlane::PixelPlane(const DataChannel& channel, int id)
{
    setSize(channel.size());
    defaultType_ = channel.type();
    setChannel(id, channel);
}

PixelPlane::PixelPlane(const PixelFormat& format, ISize size, const ProfileRef& profile) : profile_(profile)
{
    // The size must come first, because addChannel creates absent channels at the plane's current
    // size.
    setSize(size);
    for (int i = 0; i < format.count(); ++i)
        if (format.entry(i).id != 0)
            addChannel(format.entry(i).id, format.entry(i).type);
}

PixelPlane::PixelPlane(ChannelSet set, int type, ISize size, const ProfileRef& profile) : profile_(profile)
{
    setSize(size);
    // With an empty set no channel is added, and this is what records the type.
    defaultType_ = type;
    for (int id : set)
        addChannel(id, type);
}

PixelPlane::~PixelPlane() = default;

// The old content of this plane ends up in o and lives until o drops it.
PixelPlane& PixelPlane::operator=(PixelPlane&& o) noexcept
{
    swap(o);
    return *this;
}

PixelPlane& PixelPlane::operator=(const PixelPlane& o)
{
    if (this != &o) {
        // The copy is finished before this plane changes, so a throw while copying leaves it
        // untouched. The old content is released with the temporary.
        PixelPlane copy(o);
        swap(copy);
    }
    return *this;
}

// The caller holds the locks of both planes, or of one when the other is a local that no other
// thread sees. The locks themselves stay in place.
void PixelPlane::swapLocked(PixelPlane& o) noexcept
{
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(tilesX_, o.tilesX_);
    std::swap(tilesY_, o.tilesY_);
    std::swap(channelCount_, o.channelCount_);
    std::swap(defaultType_, o.defaultType_);
    palette_.swap(o.palette_);
    profile_.swap(o.profile_);
    for (int i = 0; i < kChannelIdCount; ++i)
        channels_[i].swap(o.channels_[i]);
}

void PixelPlane::swap(PixelPlane& o) noexcept
{
    if (this == &o)
        return;
    // Address order, as for every two-object operation, so opposite swaps cannot deadlock.
    SpinLockPairGuard g(lock_, o.lock_);
    swapLocked(o);
}

// Records the geometry only; channels already in the slots keep their own size.
void PixelPlane::setSize(ISize size)
{
    width_ = size.width;
    height_ = size.height;
    tilesX_ = tilesFor(width_);
    tilesY_ = tilesFor(height_);
}

// ---- slots ----

const DataChannel* PixelPlane::getChannel(int id) const
{
    if (!validId(id))
        return nullptr;
    // The pointer outlives the lock but holds no reference, so the caller must make sure the slot
    // is not replaced or removed while using it.
    SpinLockGuard g(lock_);
    return channels_[id].get();
}

DataChannel* PixelPlane::getWritableChannel(int id)
{
    if (!validId(id))
        return nullptr;
    SpinLockGuard g(lock_);
    // Detaching gives this plane its own channel. A plane copy made afterwards shares that channel
    // again, so a pointer fetched before the copy would write into both; fetch it anew after
    // copying.
    return channels_[id].detach();
}

DataChannel* PixelPlane::getChannelForOverwrite(int id)
{
    if (!validId(id))
        return nullptr;
    SpinLockGuard g(lock_);
    ChannelRef& slot = channels_[id];
    // Replacing a shared channel spares the clone that getWritableChannel would make. An unshared
    // one comes back with its old pixels, so the caller must write everything it relies on.
    if (slot.isShared())
        slot = ChannelRef(new DataChannel(slot->size(), slot->type()));
    return slot.data();
}

void PixelPlane::setChannel(int id, const DataChannel& channel)
{
    if (!validId(id))
        return;
    // The allocation happens before the lock is taken, which keeps the spin short.
    ChannelRef fresh(new DataChannel(channel));
    SpinLockGuard g(lock_);
    if (!channels_[id])
        ++channelCount_;
    channels_[id].swap(fresh);
    // A sole channel dictates the plane's type and size. With others present the size stays as it
    // is, so the channel passed in should already match it.
    if (channelCount_ == 1) {
        defaultType_ = channel.type();
        setSize(channel.size());
    } else if (channel.type() != defaultType_) {
        defaultType_ = 0;
    }
    // fresh (now the old channel) is released after the lock.
}

void PixelPlane::addChannel(int id, int type)
{
    if (!validId(id))
        return;
    // This reference keeps the old channel alive while the conversion below runs without the lock.
    ChannelRef old;
    {
        SpinLockGuard g(lock_);
        old = channels_[id];
    }
    // Nothing is replaced here, so a shared channel stays shared.
    if (old && old->type() == type)
        return;
    ChannelRef fresh(old ? new DataChannel(*old, type) : new DataChannel(size(), type));
    SpinLockGuard g(lock_);
    // The slot is tested again because the lock was released in between; the count must follow
    // what the slot holds now.
    if (!channels_[id])
        ++channelCount_;
    channels_[id].swap(fresh);
    // Adding a byte channel and then a float one takes the default type from the byte type to 0,
    // which stands for mixed types.
    if (channelCount_ == 1)
        defaultType_ = type;
    else if (type != defaultType_)
        defaultType_ = 0;
}

void PixelPlane::removeChannel(int id)
{
    if (!validId(id))
        return;
    // Declared before the guard, so it is destroyed after it and the channel is released outside
    // the lock.
    ChannelRef old;
    SpinLockGuard g(lock_);
    if (!channels_[id])
        return;
    old.swap(channels_[id]);
    --channelCount_;
    // A plane of one type keeps that type when a channel goes. Only a mixed plane can become
    // uniform, so only then are the slots scanned: with bytes in two slots and floats in a third,
    // removing the third restores the byte type.
    if (channelCount_ == 0) {
        defaultType_ = 0;
    } else if (defaultType_ == 0) {
        int common = 0;
        bool mixed = false;
        // Slot 0 is left out of the comparison and counts only when no other slot is occupied.
        for (int i = 1; i < kChannelIdCount && !mixed; ++i) {
            if (!channels_[i])
                continue;
            if (common == 0)
                common = channels_[i]->type();
            else if (channels_[i]->type() != common)
                mixed = true;
        }
        // Only slot 0 left: its type is the plane's.
        if (common == 0 && channels_[0])
            common = channels_[0]->type();
        defaultType_ = mixed ? 0 : common;
    }
}

void PixelPlane::exchangeChannel(int id, PixelPlane& other, int otherId)
{
    if (!validId(id) || !validId(otherId))
        return;
    // Both slots sit under the same lock here, so it is taken once.
    if (&other == this) {
        if (id == otherId)
            return;
        SpinLockGuard g(lock_);
        channels_[id].swap(channels_[otherId]);
        return;
    }
    SpinLockPairGuard g(lock_, other.lock_);
    // Because channelCount_ and defaultType_ are not adjusted, the two slots should both be
    // occupied, with channels of equal size and type, for the planes to stay consistent.
    channels_[id].swap(other.channels_[otherId]);
}

bool PixelPlane::hasChannel(int id) const
{
    return getChannel(id) != nullptr;
}

// ---- queries ----

ChannelSet PixelPlane::getChannels(ChannelSet mask) const
{
    std::uint32_t bits = 0;
    SpinLockGuard g(lock_);
    // Ids stay below 31, so the shift fits the 32-bit mask.
    for (int i = 0; i < kChannelIdCount; ++i)
        if (channels_[i] && mask.contains(i))
            bits |= 1u << i;
    return bits;
}

int PixelPlane::getChannelType(int id) const
{
    if (id == 0)
        return defaultType_;
    const DataChannel* ch = getChannel(id);
    // An absent or invalid id gives 0, the same answer that id 0 gives for a plane of mixed types.
    return ch ? ch->type() : 0;
}

// A uniform plane answers at once. Otherwise only the slots from kChGray to kChIndexed are
// compared, so a channel outside that range with another type does not matter; 0 means the colour
// channels differ or there are none.
int PixelPlane::getColorType() const
{
    SpinLockGuard g(lock_);
    if (defaultType_ != 0)
        return defaultType_;
    int common = 0;
    for (int i = kChGray; i <= kChIndexed; ++i) {
        if (!channels_[i])
            continue;
        if (common == 0)
            common = channels_[i]->type();
        else if (channels_[i]->type() != common)
            return 0;
    }
    return common;
}

PixelFormat PixelPlane::getPixelFormat(ChannelSet mask) const
{
    PixelFormat f;
    SpinLockGuard g(lock_);
    for (int i = 0; i < kChannelIdCount && f.count() < PixelFormat::kMaxEntries; ++i)
        if (channels_[i] && mask.contains(i))
            f.append(i, channels_[i]->type());
    // append leaves id 0 out of the index, so the derived values are rebuilt by the rules the
    // other constructors follow.
    f.update();
    return f;
}

// ---- profile and palette ----

ProfileRef PixelPlane::profile() const
{
    SpinLockGuard g(lock_);
    return profile_;
}

void PixelPlane::setProfile(const ProfileRef& profile)
{
    if (profile_ == profile)
        return;
    // The guard comes after this local, so the profile swapped out is released once the lock is
    // free.
    ProfileRef fresh(profile);
    SpinLockGuard g(lock_);
    profile_.swap(fresh);
}

bool PixelPlane::isProfileCompatible(const ColorProfileHandle* profile) const
{
    // With no pixels or no profile there is nothing to contradict, so the answer is yes.
    if ((width_ == 0 && height_ == 0) || !profile)
        return true;
    std::uint32_t needed = 0;
    // The colour channels must match one case exactly: red and green without blue fall to the
    // default and fail, as does a plane with no colour channel. Channels outside the colour group
    // are masked away first.
    switch (getChannels(kColorGroupMask).bits()) {
    case 1u << kChGray:
        needed = kSigGrayData;
        break;
    case (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue):
    case 1u << kChIndexed:
        needed = kSigRgbData;
        break;
    case (1u << kChCyan) | (1u << kChMagenta) | (1u << kChYellow) | (1u << kChBlack):
        needed = kSigCmykData;
        break;
    case (1u << kChL) | (1u << kChA) | (1u << kChB):
        needed = kSigLabData;
        break;
    default:
        return false;
    }
    return profile->colorSpaceSignature() == needed;
}

PaletteRef PixelPlane::palette() const
{
    SpinLockGuard g(lock_);
    return palette_;
}

void PixelPlane::setPalette(const PaletteRef& palette)
{
    // Same order as in setProfile: reference first, lock second, release of the old palette last.
    PaletteRef fresh(palette);
    SpinLockGuard g(lock_);
    palette_.swap(fresh);
}

// ---- geometry ----

void PixelPlane::resize(ISize size, bool keepContent)
{
    // The new state is assembled here and swapped in at the end, so an allocation failure leaves
    // this plane as it was. Being declared before the guard, it also frees the old channels after
    // the lock is released.
    PixelPlane next;
    SpinLockGuard g(lock_);
    next.setSize(size);
    next.channelCount_ = channelCount_;
    next.defaultType_ = defaultType_;
    next.palette_ = palette_;
    next.profile_ = profile_;
    for (int i = 0; i < kChannelIdCount; ++i) {
        const ChannelRef& ch = channels_[i];
        if (!ch)
            continue;
        // A channel already at the new size is kept with its pixels, even when keepContent is
        // false.
        if (ch->size() == size) {
            next.channels_[i] = ch;
        } else if (keepContent) {
            next.channels_[i] = ch;
            // The slot in this plane still refers to the channel, so detach separates the new
            // reference first and the original is not resized.
            next.channels_[i].detach()->resize(size, true);
        } else {
            next.channels_[i] = ChannelRef(new DataChannel(size, ch->type()));
        }
    }
    swapLocked(next);
}

// ---- single-channel copies ----

void PixelPlane::copyChannelFrom(const DataChannel& src, int id, const IRect& rect, IPoint point)
{
    // With an absent id there is no channel to write, and nothing is created.
    if (DataChannel* d = getWritableChannel(id))
        d->copyRect(src, rect, point);
}

void PixelPlane::copyChannelFrom(const Region& region, const DataChannel& src, int id, IPoint offset)
{
    // Tested before the writable channel is fetched, so a copy that would read nothing does not
    // separate a shared channel.
    if (region.boundingRect().translated(-offset.x, -offset.y).intersected(src.rect()).isEmpty())
        return;
    DataChannel* d = getWritableChannel(id);
    if (!d)
        return;
    // The region lies in destination coordinates and the source position is that minus the offset:
    // with offset x 4, a rectangle at left 10 reads from left 6 and is written at 10.
    for (const IRect& r : region.rects())
        d->copyRect(src, r.translated(-offset.x, -offset.y), {r.left, r.top});
}

void copyChannelTo(DataChannel& dst, const PixelPlane& src, int id, const IRect& rect, IPoint point)
{
    if (const DataChannel* s = src.getChannel(id))
        dst.copyRect(*s, rect, point);
}

void copyChannelTo(DataChannel& dst, const Region& region, const PixelPlane& src, int id, IPoint offset)
{
    // The region is in dst's coordinates here too, so it is moved back by the offset before it is
    // compared with the source plane.
    if (region.boundingRect().translated(-offset.x, -offset.y).intersected(src.rect()).isEmpty())
        return;
    const DataChannel* s = src.getChannel(id);
    if (!s)
        return;
    for (const IRect& r : region.rects())
        dst.copyRect(*s, r.translated(-offset.x, -offset.y), {r.left, r.top});
}

// ---- plane copies ----

namespace {

// The whole source replaces the destination by sharing, when nothing would differ.
bool wholePlaneShare(PixelPlane& dst, const PixelPlane& src, ChannelSet set, const IRect& rect, IPoint point)
{
    // Sharing replaces the whole destination, so the rectangle must cover the source exactly, land
    // at the origin and meet a destination of equal size.
    if (rect != src.rect() || point != IPoint{0, 0} || dst.size() != src.size())
        return false;
    // A plain copy keeps the destination's element types, so both planes must be uniform and of
    // the same type.
    if (src.defaultType() == 0 || src.defaultType() != dst.defaultType())
        return false;
    // The assignment below also carries over the profile and palette, which a channel copy leaves
    // alone.
    if (src.profile() != dst.profile() || bool(src.palette()) != bool(dst.palette()))
        return false;
    const ChannelSet all(kAllChannelsMask);
    // The set must name exactly the channels of both planes; otherwise sharing would add or drop a
    // channel the caller did not ask for.
    if (set.bits() != src.getChannels(all).bits() || set.bits() != dst.getChannels(all).bits())
        return false;
    // Only references are copied. The first later write through getWritableChannel separates the
    // channel concerned.
    dst = src;
    return true;
}

// Channel pairs present on both sides; the destination is taken writable
// before the source is read, so a plane copying onto itself reads the
// channel it writes.
template <class Fn> void forCommonChannels(PixelPlane& dst, const PixelPlane& src, ChannelSet set, Fn fn)
{
    for (int id : set) {
        // A set can carry bit 31, which has no slot. Presence is checked on both sides before the
        // destination is made writable, so an id missing from the source never causes a clone.
        if (id >= kChannelIdCount || !src.hasChannel(id) || !dst.hasChannel(id))
            continue;
        DataChannel* d = dst.getWritableChannel(id);
        const DataChannel* s = src.getChannel(id);
        if (d && s)
            fn(id, *d, *s);
    }
}

} // namespace

void copyChannels(PixelPlane& dst, const PixelPlane& src, ChannelSet set, const IRect& rect, IPoint point)
{
    if (rect.isEmpty() || wholePlaneShare(dst, src, set, rect, point))
        return;
    forCommonChannels(dst, src, set,
                      [&](int, DataChannel& d, const DataChannel& s) { d.copyRect(s, rect, point); });
}

void copyChannels(PixelPlane& dst, const PixelPlane& src, ChannelSet set, const Region& region, IPoint offset)
{
    // Here the region is in source coordinates and the offset leads to the destination: with
    // offset x 5, a rectangle at left 10 lands at 15. The updateChannels functions take the region
    // on the destination side instead.
    if (region.boundingRect().translated(offset.x, offset.y).intersected(dst.rect()).isEmpty())
        return;
    // front() needs a rectangle to exist, which the count test ensures. Sharing further requires
    // it to equal the source's full rectangle.
    if (offset == IPoint{0, 0} && region.rects().size() == 1) {
        const IRect& r = region.rects().front();
        if (wholePlaneShare(dst, src, set, r, {r.left, r.top}))
            return;
    }
    forCommonChannels(dst, src, set,
                      [&](int, DataChannel& d, const DataChannel& s) { d.copyRects(s, region.rects(), offset); });
}

void copyChannels(PixelPlane& dst, const PixelPlane& src, const ChannelRegion& region, IPoint offset)
{
    // Each channel copies its own list of rectangles, so whole-plane sharing is not tried.
    forCommonChannels(dst, src, region.channels(), [&](int id, DataChannel& d, const DataChannel& s) {
        d.copyRects(s, region.region(id).rects(), offset);
    });
}

namespace {
void updateRects(DataChannel& d, const DataChannel& s, const Region& region, IPoint offset)
{
    // Rectangles are destination positions: with offset x 5, the one at left 10 reads from left 5.
    for (const IRect& r : region.rects())
        d.copyRect(s, r.translated(-offset.x, -offset.y), {r.left, r.top});
}
} // namespace

void updateChannels(PixelPlane& dst, const Region& region, const PixelPlane& src, ChannelSet set, IPoint offset)
{
    // Moves the destination-side region back into the source, so an update with nothing to read
    // ends before a destination channel is separated.
    if (region.boundingRect().translated(-offset.x, -offset.y).intersected(src.rect()).isEmpty())
        return;
    if (offset == IPoint{0, 0} && region.rects().size() == 1) {
        const IRect& r = region.rects().front();
        if (wholePlaneShare(dst, src, set, r, {r.left, r.top}))
            return;
    }
    forCommonChannels(dst, src, set,
                      [&](int, DataChannel& d, const DataChannel& s) { updateRects(d, s, region, offset); });
}

void updateChannels(PixelPlane& dst, const ChannelRegion& region, const PixelPlane& src, IPoint offset)
{
    // Every channel is updated over its own region, by the same destination-side mapping.
    forCommonChannels(dst, src, region.channels(), [&](int id, DataChannel& d, const DataChannel& s) {
        updateRects(d, s, region.region(id), offset);
    });
}

// ---- fills ----

namespace {

// The entry's value in the channel's type; false when it cannot be converted.
bool channelValue(const PixelFormat& format, int i, const void* value, int channelType, std::uint8_t* out)
{
    // out must hold 256 bytes. Clearing it first makes a null value mean zero, provided the
    // element fits.
    std::memset(out, 0, 256);
    if (!value)
        return elementSize(channelType) <= 256;
    const std::uint8_t* sample = static_cast<const std::uint8_t*>(value) + format.offset(i);
    const int type = format.entry(i).type;
    // Equal types are copied byte for byte, with no conversion that could alter the value.
    if (type == channelType) {
        if (elementSize(type) > 256)
            return false;
        std::memcpy(out, sample, std::size_t(elementSize(type)));
        return true;
    }
    return convertElements(out, sample, channelType, type, 1);
}

template <class RectsOf>
void fillEntries(PixelPlane& plane, const void* value, const PixelFormat& format, RectsOf rectsOf)
{
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        // Skip entries and ids absent from the plane are passed over. When an id occurs twice,
        // only the first entry supplies the value, so the second cannot fill over it.
        if (id == 0 || format.indexOf(id) != i || !plane.hasChannel(id))
            continue;
        const int first = format.indexOf(id);
        std::uint8_t v[256];
        // The conversion comes before the channel is made writable, so a value that cannot be
        // converted leaves a shared channel shared.
        if (!channelValue(format, first, value, plane.getChannelType(id), v))
            continue;
        DataChannel* ch = plane.getWritableChannel(id);
        if (!ch)
            continue;
        // rectsOf decides which rectangles apply to this id and calls back for each. The callback
        // refers to v and ch in this iteration, so it must not be kept.
        rectsOf(id, [&](const IRect& r) { ch->fillRect(r, v); });
    }
}

} // namespace

void PixelPlane::fillRect(const IRect& rect, const void* value, const PixelFormat& format)
{
    if (rect.isEmpty())
        return;
    // The id is ignored, since one rectangle serves every channel that is filled.
    fillEntries(*this, value, format, [&](int, auto fill) { fill(rect); });
}

void PixelPlane::fillRegion(const Region& region, const void* value, const PixelFormat& format)
{
    // Taken once before the loop; each rectangle is clipped to it, so parts of the region outside
    // the plane are cut off.
    const IRect bounds = rect();
    fillEntries(*this, value, format, [&](int, auto fill) {
        for (const IRect& r : region.rects())
            fill(r.intersected(bounds));
    });
}

void PixelPlane::fillRegion(const ChannelRegion& region, const void* value, const PixelFormat& format)
{
    if (region.channels().isEmpty())
        return;
    const IRect bounds = rect();
    // Here the id selects the rectangles, so one call can fill different areas in different
    // channels, while format still supplies the value for each.
    fillEntries(*this, value, format, [&](int id, auto fill) {
        for (const IRect& r : region.region(id).rects())
            fill(r.intersected(bounds));
    });
}

} // namespace Orvik::DataStorage
