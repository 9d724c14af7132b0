// Data pyramids: lazily derived resolution levels around one authoritative
// level, with change tracking and the announcements that drive the views.
#include "storage/DataPyramid.h"

#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Orvik::DataStorage {

namespace {

// Slack for levelForScale: a scale this close to 1, 1/2, 1/4 and so on counts as that power of
// two, so 0.4999995 still picks the half-size level despite rounding in the caller's arithmetic.
constexpr double kScaleEpsilon = 9.999999974752427e-7;

// Tiles needed to cover n elements, 0 for n <= 0. Applied to a right or bottom edge it gives the
// exclusive end of a tile loop: an edge at 65 gives 2, so tiles 0 and 1 are visited.
int tilesFor(int n)
{
    return n > 0 ? (n + kTileSize - 1) / kTileSize : 0;
}

// Clearing the low six bits rounds towards minus infinity for negative values too: 70 gives 64 and
// -1 gives -64.
int floorTo64(int v)
{
    return v & ~(kTileSize - 1);
}

// The sum is formed in 64 bits so that adding 63 cannot overflow int. 64 stays 64 and 65 becomes
// 128.
int ceilTo64(int v)
{
    return int((std::int64_t(v) + kTileSize - 1) & ~std::int64_t(kTileSize - 1));
}

// Grows r outward to whole tiles. An empty rectangle need not stay empty: {10, 10, 10, 10} becomes
// {0, 0, 64, 64}, so callers that may hold one test for it before aligning.
IRect alignToTiles(const IRect& r)
{
    return {floorTo64(r.left), floorTo64(r.top), ceilTo64(r.right), ceilTo64(r.bottom)};
}

// The part of the next coarser level that r touches. Far edges round up so that a last odd row or
// column keeps its half-size element: {64, 0, 129, 65} gives {32, 0, 65, 33}.
IRect halved(const IRect& r)
{
    return {r.left / 2, r.top / 2, (r.right + 1) / 2, (r.bottom + 1) / 2};
}

// The part of the next finer level under r. It can reach one element past that level when its size
// is odd: a width of 129 halves to 65, which doubles to 130. Callers that build sources clip the
// result.
IRect doubled(const IRect& r)
{
    return {r.left * 2, r.top * 2, r.right * 2, r.bottom * 2};
}

// Turns every kind of non-overlap into the default rectangle, so that callers need a single
// isEmpty() test and never work with inverted edges.
IRect clipped(const IRect& r, const IRect& k)
{
    const IRect c = IRect::intersected(r, k);
    return c.isEmpty() ? IRect() : c;
}

// Rounds up and stays at 1 or more, so a long thin image keeps halving its long side: 129x1 gives
// 65x1.
ISize nextLevelSize(ISize s)
{
    return {std::max(1, (s.width + 1) >> 1), std::max(1, (s.height + 1) >> 1)};
}

// One counter for all pyramids of the process, advanced by nextTransaction.
std::atomic<int> transactionCounter{0};

// Qt has to know Region by name before a queued signal can carry it. The function-local static
// makes the registration run once, however many pyramids are built and on whichever threads.
int registerRegionMetaType()
{
    static const int id = qRegisterMetaType<Orvik::DataStorage::Region>("Orvik::DataStorage::Region");
    return id;
}

[[noreturn]] void refuse(const std::string& text)
{
    throw std::runtime_error(text);
}

// The pyramid's format rules: ids 1..16, one numeric type, a palette only
// with the single 8-bit Indexed channel.
void checkFormat(const PixelFormat& format, bool hasPalette)
{
    // Stays 0 when no entry with a non-zero id is found; the palette test at the end relies on
    // that.
    int firstType = 0;
    bool first = true;
    for (int i = 0; i < format.count(); ++i) {
        const PixelFormat::Entry& e = format.entry(i);
        // Entries with id 0 take room in a pixel but name no channel, so none of the rules apply
        // to them.
        if (e.id == 0)
            continue;
        if (e.id < 1 || e.id > 16)
            refuse(fmt::format("Unsupported ChannelId: {}", e.id));
        // Together with the next test this ties the two both ways: Indexed needs a palette, and a
        // palette admits no other channel.
        if (e.id == kChIndexed && !hasPalette)
            refuse("For indexed mode, palette must be defined");
        if (e.id != kChIndexed && hasPalette)
            refuse(fmt::format("Unsupported ChannelId: {} with palette", e.id));
        // Usable element types have negative codes. Zero, which getChannelType returns for "no
        // channel", is refused here as well.
        if (e.type >= 0)
            refuse(fmt::format("Unsupported ChannelType: {}", e.type));
        if (first) {
            firstType = e.type;
            first = false;
        } else if (e.type != firstType) {
            refuse(fmt::format("Expected ChannelType: {}", firstType));
        }
    }
    // Also catches a palette given with no channel at all, since firstType is then still 0.
    if (hasPalette && firstType != kTypeUInt8)
        refuse("Palette supported only 8bit channel type");
}

} // namespace

// ---- levels ----

DataPyramid::Level::Level(const Level& o)
    : owner_(nullptr), size_(o.size_), tilesX_(o.tilesX_), tilesY_(o.tilesY_), index_(o.index_), dirty_(o.dirty_),
      masks_(o.masks_)
{
    // The lock guards the channel references. Each channel becomes a new DataChannel that shares
    // the tiles of the old one, so the copy costs a tile table and not the elements. owner_ stays
    // null until the pyramid that takes the level calls repointLevels.
    SpinLockGuard g(o.lock_);
    for (int i = 0; i < kMaxLevelChannels; ++i)
        if (o.channels_[i])
            channels_[i].reset(new DataChannel(*o.channels_[i]));
}

DataPyramid::Level& DataPyramid::Level::operator=(const Level& o)
{
    if (this != &o) {
        // The copy is finished before this level changes, so a failed allocation leaves it as it
        // was. Because copy is declared before the guard below, the old channels swapped into it
        // are destroyed after the lock is released.
        Level copy(o);
        // The level does not know its new pyramid here; repointLevels has to run before anything
        // that goes through owner_.
        owner_ = nullptr;
        size_ = copy.size_;
        tilesX_ = copy.tilesX_;
        tilesY_ = copy.tilesY_;
        index_ = copy.index_;
        dirty_.swap(copy.dirty_);
        masks_.swap(copy.masks_);
        SpinLockGuard g(lock_);
        for (int i = 0; i < kMaxLevelChannels; ++i)
            channels_[i].swap(copy.channels_[i]);
    }
    return *this;
}

void DataPyramid::Level::init(DataPyramid* owner, int index, ISize size, const PixelFormat& format,
                              bool shareLevelZero)
{
    owner_ = owner;
    index_ = index;
    size_ = size;
    tilesX_ = tilesFor(size.width);
    tilesY_ = tilesFor(size.height);
    // With shareLevelZero, level 0 gets no channels of its own: the constructor from a plane puts
    // the plane's channels in afterwards.
    if (!(index == 0 && shareLevelZero)) {
        // Channels are built outside the spin lock, then swapped in under it. The ones they
        // replace end up in fresh and are destroyed after the guard, so no allocation or release
        // of tiles happens while others spin.
        ChannelRef fresh[kMaxLevelChannels];
        for (int i = 0; i < format.count(); ++i) {
            const PixelFormat::Entry& e = format.entry(i);
            if (e.id > 0 && e.id < kMaxLevelChannels)
                fresh[e.id].reset(new DataChannel(size, e.type));
        }
        SpinLockGuard g(lock_);
        for (int i = 0; i < kMaxLevelChannels; ++i)
            channels_[i].swap(fresh[i]);
    }
    dirty_.set(rect());
    // The current level is the authority and carries no masks. Any other level has one word per
    // tile, in which bit id says that this channel's tile is up to date; zero means nothing is
    // built yet. current_ must therefore be set before the levels are initialised.
    if (index == owner->current_)
        masks_.clear();
    else
        masks_.assign(std::size_t(tilesX_) * std::size_t(tilesY_), 0u);
    if (index == 0)
        owner->pending_ = dirty_;
}

// Goes through owner_, so the level must belong to a pyramid; a lone copy of a level has a null
// owner_.
const PaletteRef& DataPyramid::Level::getPalette() const
{
    return owner_->palette_;
}

const ProfileRef& DataPyramid::Level::getProfile() const
{
    return owner_->profile_;
}

bool DataPyramid::Level::hasChannel(int id) const
{
    if (id < 0 || id >= kMaxLevelChannels)
        return false;
    SpinLockGuard g(lock_);
    return bool(channels_[id]);
}

int DataPyramid::Level::channelCount() const
{
    SpinLockGuard g(lock_);
    int n = 0;
    for (const ChannelRef& c : channels_)
        n += c ? 1 : 0;
    return n;
}

ChannelSet DataPyramid::Level::getChannels(ChannelSet mask) const
{
    std::uint32_t bits = 0;
    SpinLockGuard g(lock_);
    for (int i = 0; i < kMaxLevelChannels; ++i)
        if (channels_[i])
            bits |= 1u << i;
    return bits & mask;
}

// Id 0 asks for the type of the level as a whole. The first channel found can answer, because
// checkFormat admits one type per pyramid. 0 means no such channel.
int DataPyramid::Level::getChannelType(int id) const
{
    if (id < 0 || id >= kMaxLevelChannels)
        return 0;
    SpinLockGuard g(lock_);
    if (id == 0) {
        for (const ChannelRef& c : channels_)
            if (c)
                return c->type();
        return 0;
    }
    return channels_[id] ? channels_[id]->type() : 0;
}

PixelFormat DataPyramid::Level::getPixelFormat(ChannelSet mask) const
{
    PixelFormat f;
    SpinLockGuard g(lock_);
    // Entries come out in ascending id order; slot 0 is skipped because id 0 names no channel.
    for (int i = 1; i < kMaxLevelChannels; ++i)
        if (channels_[i] && mask.contains(i))
            f.append(i, channels_[i]->type());
    f.update();
    return f;
}

// Makes the tiles under rect valid for this channel, then returns the channel. Elements outside
// rect may be stale on a level other than the current one. The pointer carries no reference, so it
// lasts only as long as the level or another owner keeps the channel. Null means a bad id or an
// absent channel.
const DataChannel* DataPyramid::Level::channelForRead(const IRect& rect, int id) const
{
    if (id < 0 || id >= kMaxLevelChannels)
        return nullptr;
    const IRect r = clipped(rect, this->rect());
    // Runs before the lock is taken, because a build locks this level itself.
    if (!r.isEmpty())
        owner_->rebuildLevels(index_, r, id);
    SpinLockGuard g(lock_);
    return channels_[id].get();
}

void DataPyramid::Level::channelsForRead(const IRect& rect, const int* ids, int count,
                                         const DataChannel** out) const
{
    // Ids found in the first pass. Collecting them as bits makes an id listed twice build once,
    // and keeps absent or out-of-range ids out of the build.
    std::uint32_t present = 0;
    {
        SpinLockGuard g(lock_);
        for (int k = 0; k < count; ++k)
            if (ids[k] > 0 && ids[k] < kMaxLevelChannels && channels_[ids[k]])
                present |= 1u << ids[k];
    }
    const IRect r = clipped(rect, this->rect());
    if (present && !r.isEmpty()) {
        // The current level makes no tiles: one pass over its dirty region
        // does for every channel.
        if (index_ == owner_->current_)
            owner_->rebuildLevels(index_, r, 0);
        else
            for (int id = 1; id < kMaxLevelChannels; ++id)
                if (present >> id & 1u)
                    owner_->rebuildLevels(index_, r, id);
    }
    // The lock is taken again after the builds, which need it themselves. A channel that was
    // absent in the first pass is reported as null even if it has appeared since, because nothing
    // was built for it.
    SpinLockGuard g(lock_);
    for (int k = 0; k < count; ++k)
        out[k] = ids[k] > 0 && ids[k] < kMaxLevelChannels && (present >> ids[k] & 1u) ? channels_[ids[k]].get()
                                                                                       : nullptr;
}

DataChannel* DataPyramid::Level::channelForWrite(const IRect& rect, int id)
{
    if (id < 0 || id >= kMaxLevelChannels)
        return nullptr;
    const IRect r = clipped(rect, this->rect());
    if (!r.isEmpty()) {
        // The caller may write just part of a tile, so the tiles are brought up to date first; the
        // elements it leaves alone must be valid. The marks are then set ahead of the write, so
        // the write has to be finished before another level is read, or that level would be built
        // from old elements and count as valid.
        owner_->rebuildLevels(index_, r, id);
        markDirty(r, id);
    }
    SpinLockGuard g(lock_);
    // Writers go through detach() and not get(), since update and the constructor from a plane
    // store channel objects that a plane may hold too.
    return channels_[id].detach();
}

// Records a change at this level and carries it away from the current level in both directions. A
// tile is invalidated for all channels at once, whichever id was written. With level 1 current,
// {64, 0, 128, 64} reaches level 2 as {32, 0, 64, 32}, aligned there to {0, 0, 64, 64}, and level
// 0 as {128, 0, 256, 128}.
void DataPyramid::Level::markDirty(const IRect& rect, int id)
{
    // Tested before alignment, which would turn an empty rectangle into a whole tile.
    if (rect.isEmpty())
        return;
    const IRect r = clipped(alignToTiles(rect), this->rect());
    if (r.isEmpty())
        return;
    DataPyramid& p = *owner_;
    const bool isCurrent = index_ == p.current_;
    const bool changed = dirty_.add(r);
    // pending_ is kept in level-zero coordinates: at level 2, {0, 0, 64, 64} adds {0, 0, 256,
    // 256}. It is added to before the early return below, so that a second write to tiles that are
    // still dirty is announced even when an announcement in between cleared pending_.
    if (isCurrent)
        p.pending_.add({r.left << index_, r.top << index_, r.right << index_, r.bottom << index_});
    // The area was already dirty, so an earlier call has carried the marks outward. claimTiles
    // removes tiles from dirty_ whenever something is read or built from them, and that is what
    // lets a later write spread again.
    if (!changed)
        return;
    if (!isCurrent) {
        bool any = false;
        for (int row = r.top >> kTileShift; row < tilesFor(r.bottom); ++row)
            for (int col = r.left >> kTileShift; col < tilesFor(r.right); ++col) {
                std::uint32_t& w = masks_[std::size_t(row) * std::size_t(tilesX_) + std::size_t(col)];
                any |= w != 0;
                w = 0;
            }
        // No tile here was valid for any channel, so no level farther out can have been built from
        // them and there is nothing more to invalidate.
        if (!any)
            return;
    }
    // At the current level this test and the next both hold and the marks spread both ways.
    // Elsewhere just one holds, the one leading away from the current level, so the recursion ends
    // at the first or last level.
    if (index_ + 1 < p.levelCount() && index_ >= p.current_)
        p.levels_[std::size_t(index_ + 1)].markDirty(halved(r), id);
    if (index_ > 0 && index_ <= p.current_)
        p.levels_[std::size_t(index_ - 1)].markDirty(doubled(r), id);
}

void DataPyramid::Level::readData(const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format) const
{
    const IRect r = clipped(rect, this->rect());
    if (r.isEmpty() || !buffer)
        return;
    const std::ptrdiff_t pixel = format.pixelSize();
    // Stride is in bytes, and 0 means rows packed at the width of the requested rect, not of the
    // clipped one.
    const std::ptrdiff_t rowStep = stride ? std::ptrdiff_t(stride) : pixel * rect.width();
    auto* base = static_cast<std::uint8_t*>(buffer);
    for (int i = 0; i < format.count(); ++i) {
        const PixelFormat::Entry& e = format.entry(i);
        if (e.id <= 0)
            continue;
        const int size = elementSize(e.type);
        // Positions count from the corner of rect as the caller gave it, so a rect that hangs over
        // the level's edge still lands in place and the pixels outside the level stay untouched.
        auto at = [&](int x, int y) {
            return base + (y - rect.top) * rowStep + (x - rect.left) * pixel + format.offset(i);
        };
        const DataChannel* ch = channelForRead(r, e.id);
        if (!ch) {
            // A missing alpha channel reads as opaque: 255 as an 8-bit sample is converted to the
            // requested type and filled in. Other missing channels leave their part of the buffer
            // as it was.
            if (e.id == kChAlpha) {
                const std::uint8_t opaque = 255;
                std::uint8_t value[8] = {};
                if (convertElements(value, &opaque, e.type, kTypeUInt8, 1))
                    fillElements(at(r.left, r.top), value, size, r.width(), r.height(), pixel, rowStep);
            }
            continue;
        }
        for (int row = r.top >> kTileShift; row < tilesFor(r.bottom); ++row)
            for (int col = r.left >> kTileShift; col < tilesFor(r.right); ++col) {
                const int n = ch->tileNumber(col, row);
                const IRect part = IRect::intersected(ch->tileRect(n), r);
                // A uniform tile needs one element read and converted, up to 4096 times less work
                // than the general path, and its data is never attached.
                if (ch->isTileUniform(n)) {
                    std::uint8_t raw[16] = {}, value[16] = {};
                    ch->getTileValue(n, raw);
                    const void* v = raw;
                    if (ch->type() != e.type) {
                        // A pair of types that cannot be converted leaves this tile's part of the
                        // buffer untouched.
                        if (!convertElements(value, raw, e.type, ch->type(), 1))
                            continue;
                        v = value;
                    }
                    fillElements(at(part.left, part.top), v, size, part.width(), part.height(), pixel, rowStep);
                    continue;
                }
                DataChannel::TileReadOnly t(ch, n);
                // The & 63 turns level coordinates into coordinates within the tile: top 70 and
                // left 130 are row 6, column 2, so element 6 * 64 + 2 = 386.
                const std::uint8_t* src = t.data() + (std::ptrdiff_t((part.top & 63) * kTileSize + (part.left & 63)) *
                                                      ch->elementSize());
                convertElements(at(part.left, part.top), src, e.type, ch->type(), part.width(), part.height(), pixel,
                                ch->elementSize(), rowStep, std::ptrdiff_t(kTileSize) * ch->elementSize());
            }
    }
}

void DataPyramid::Level::readIndexed(const IRect& rect, std::uint32_t* buffer, unsigned stride,
                                     const DataPalette& palette) const
{
    const IRect r = clipped(rect, this->rect());
    if (r.isEmpty() || !buffer)
        return;
    const DataChannel* ch = channelForRead(r, kChIndexed);
    // Indices are read as single bytes below, so any other element type leaves the buffer alone.
    if (!ch || ch->type() != kTypeUInt8)
        return;
    // Stride is in bytes although the buffer is of 32-bit colours, which is why rows are stepped
    // through a byte pointer and cast afterwards.
    const std::ptrdiff_t rowStep = stride ? std::ptrdiff_t(stride) : 4 * std::ptrdiff_t(rect.width());
    auto* base = reinterpret_cast<std::uint8_t*>(buffer);
    for (int row = r.top >> kTileShift; row < tilesFor(r.bottom); ++row)
        for (int col = r.left >> kTileShift; col < tilesFor(r.right); ++col) {
            const int n = ch->tileNumber(col, row);
            const IRect part = IRect::intersected(ch->tileRect(n), r);
            if (ch->isTileUniform(n)) {
                std::uint8_t index = 0;
                ch->getTileValue(n, &index);
                // A byte index cannot leave the palette's 256 entries, so no check against its
                // count is made; entries past the count are looked up like the rest.
                const std::uint32_t color = palette.colors[index];
                fillElements(base + (part.top - rect.top) * rowStep + (part.left - rect.left) * 4, &color, 4,
                             part.width(), part.height(), rowStep);
                continue;
            }
            DataChannel::TileReadOnly t(ch, n);
            for (int y = part.top; y < part.bottom; ++y) {
                auto* out = reinterpret_cast<std::uint32_t*>(base + (y - rect.top) * rowStep) + (part.left - rect.left);
                const std::uint8_t* in = t.data() + (y & 63) * kTileSize + (part.left & 63);
                for (int x = 0; x < part.width(); ++x)
                    out[x] = palette.colors[in[x]];
            }
        }
}

void DataPyramid::Level::copyData(const PixelPlane& plane, ChannelSet set, const Region& region, IPoint offset)
{
    // Only ids present in the request, in this level and in the plane are copied, so src is not
    // tested again.
    for (int id : ChannelSet(set & getChannels(kAllChannelsMask) & plane.getChannels(kAllChannelsMask))) {
        const DataChannel* src = plane.getChannel(id);
        for (const IRect& r : region.rects()) {
            // region is in plane coordinates and d in level coordinates. Moving d back gives the
            // source after clipping: {0, 0, 100, 100} with offset {-30, 0} writes {0, 0, 70, 100}
            // from {30, 0, 100, 100}.
            const IRect d = clipped(r.translated(offset.x, offset.y), rect());
            if (d.isEmpty())
                continue;
            DataChannel* dst = channelForWrite(d, id);
            if (dst)
                dst->copyRect(*src, d.translated(-offset.x, -offset.y), IPoint{d.left, d.top});
        }
    }
}

// ---- construction ----

DataPyramid::DataPyramid(QObject* parent) : QObject(parent)
{
    // The constructors that build levels delegate here, so the type is registered before any
    // signal can be sent. Until init runs there are no levels, and the queries and writers return
    // early on that.
    registerRegionMetaType();
}

DataPyramid::DataPyramid(const DataPyramid& o)
    : QObject(nullptr), current_(o.current_), levels_(o.levels_), palette_(o.palette_), profile_(o.profile_),
      smooth_(o.smooth_)
{
    registerRegionMetaType();
    // Copied levels have a null owner_ and cannot be read until they point here. The QObject side
    // is not copied: the new pyramid has no parent and no connections.
    repointLevels();
    pending_ = Region(levelZeroRect());
}

DataPyramid::DataPyramid(const PaletteRef& palette, ISize size, const ProfileRef& profile) : DataPyramid()
{
    // Palette indices have no meaningful mean, so levels of an indexed pyramid are sampled and not
    // averaged.
    smooth_ = 0;
    init(size, PixelFormat(ChannelSet::of(kChIndexed), kTypeUInt8), palette, profile, false);
}

DataPyramid::DataPyramid(const PixelFormat& format, ISize size, const ProfileRef& profile) : DataPyramid()
{
    init(size, format, {}, profile, false);
}

DataPyramid::DataPyramid(ChannelSet set, int type, ISize size, const ProfileRef& profile) : DataPyramid()
{
    init(size, PixelFormat(set, type), {}, profile, false);
}

DataPyramid::DataPyramid(const PixelPlane& plane) : DataPyramid()
{
    // A copy takes the plane's channels under its lock and keeps them alive.
    const PixelPlane shared(plane);
    const PixelFormat format = shared.getPixelFormat(kTrackedMask);
    // Channels outside the tracked set would be lost silently, so the plane is refused and the
    // lowest such id is named.
    if (shared.getChannels(kAllChannelsMask) & ~kTrackedMask)
        refuse(fmt::format("Unsupported ChannelId: {}", lowestChannel(shared.getChannels(kAllChannelsMask) & ~kTrackedMask)));
    init(shared.size(), format, shared.palette(), shared.profile(), true);
    Level& l0 = levels_.front();
    // init replaces an empty size with 64x64, and channels of another size cannot stand in for
    // that level. An empty plane without channels passes.
    if (format.count() > 0 && l0.size() != shared.size())
        refuse("A pyramid cannot share the channels of an empty plane");
    SpinLockGuard g(l0.lock_);
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        // Level zero and the plane now hold the same channel object. The const_cast serves the
        // reference type; writes to the level go through detach().
        l0.channels_[id].reset(const_cast<DataChannel*>(shared.getChannel(id)));
    }
}

DataPyramid::~DataPyramid() = default;

void DataPyramid::init(ISize size, const PixelFormat& format, const PaletteRef& palette, const ProfileRef& profile,
                       bool shareLevelZero)
{
    // Checked before any member changes, so a refused format leaves the pyramid as it was.
    checkFormat(format, bool(palette));
    palette_ = palette;
    profile_ = profile;
    int n = levelCount(size);
    // An empty size still yields a usable pyramid: one level of a single 64x64 tile.
    if (n == 0) {
        size = {64, 64};
        n = 1;
    }
    levels_.clear();
    levels_.resize(std::size_t(n));
    // Set before the loop, because Level::init compares its index with current_ to decide whether
    // to keep masks, and level 0 hands its dirty region to pending_.
    current_ = 0;
    for (int j = 0; j < n; ++j) {
        levels_[std::size_t(j)].init(this, j, size, format, shareLevelZero);
        size = nextLevelSize(size);
    }
}

// Has to follow every copy or exchange of levels_, since each level finds its neighbours, palette
// and profile through owner_.
void DataPyramid::repointLevels()
{
    for (Level& l : levels_)
        l.owner_ = this;
}

IRect DataPyramid::levelZeroRect() const
{
    return levels_.empty() ? IRect() : levels_.front().rect();
}

// Counts halvings until the longer side fits one tile. A width of 300 takes 5 tiles, then 3, 2 and
// 1, which makes 4 levels with widths 300, 150, 75 and 38.
int DataPyramid::levelCount(ISize size)
{
    const int tiles = std::max(tilesFor(size.width), tilesFor(size.height));
    if (tiles <= 0)
        return 0;
    int n = 1;
    for (int t = tiles; t > 1; t = (t + 1) / 2)
        ++n;
    return n;
}

// Picks the coarsest level that still has at least the resolution asked for and rewrites scale
// relative to it. For 0.3 the loop stops at i = 2 (0.25); that is not an exact match, so level 1
// is returned and scale becomes 0.6. For 0.25 the answer is level 2 at scale 1. Scales of 1 and
// more stay on level 0 unchanged.
int DataPyramid::levelForScale(double& scale) const
{
    const int n = levelCount();
    if (n == 0)
        return 0;
    int i = 0;
    // Written as a negated comparison so that NaN runs on to the last level instead of passing as
    // level 0.
    while (i < n && !(scale + kScaleEpsilon >= 1.0 / double(1 << i)))
        ++i;
    if (i == 0)
        return 0;
    // i == n means the scale is smaller than any level's, so the last level serves and the caller
    // shrinks further.
    if (i == n || std::fabs(scale - 1.0 / double(1 << i)) > kScaleEpsilon)
        --i;
    scale *= double(1 << i);
    return i;
}

int DataPyramid::nextTransaction()
{
    int old = transactionCounter.load(std::memory_order_relaxed);
    int next;
    do {
        // 0 is never handed out: -1 is followed by 1. The addition is unsigned because signed
        // overflow at the largest int would be undefined. A failed exchange reloads old, so next
        // is worked out afresh on each try.
        next = old == -1 ? 1 : int(std::uint32_t(old) + 1u);
    } while (!transactionCounter.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return next;
}

// ---- queries ----

bool DataPyramid::hasChannel(int id) const
{
    // Level zero answers for the whole pyramid, since every level is given the same ids.
    return !levels_.empty() && id <= 16 && levels_.front().hasChannel(id);
}

PixelFormat DataPyramid::getPixelFormat(ChannelSet mask) const
{
    return levels_.empty() ? PixelFormat() : levels_.front().getPixelFormat(mask);
}

const DataChannel* DataPyramid::getChannel(int id) const
{
    if (levels_.empty())
        return nullptr;
    const Level& l = levels_[std::size_t(current_)];
    return l.channelForRead(l.rect(), id);
}

// ---- bringing levels up to date ----

void DataPyramid::rebuildLevels(int index, const IRect& rect, int id)
{
    // The current level has no tiles to make (as in claimTiles): readers of
    // it, the view's every tile upload among them, skip the lists.
    if (index == current_) {
        // Reading the current level still has to clear its dirty region, or markDirty would find
        // the area already dirty at the next write and not invalidate the other levels.
        levels_[std::size_t(index)].dirty_.subtract(alignToTiles(rect));
        return;
    }
    rebuildTiles(index, std::vector<IRect>{rect}, id);
}

namespace {

// The tiles rects cover (aligned to tiles) leave dirty. A build claims a
// level's thousands of tiles on the calling thread while the pool waits:
// they go as runs along each tile row, rows of the same runs as one rect,
// not a subtraction each. A rect reaching outside the tiles goes as it is.
void subtractTileRuns(Region& dirty, const std::vector<IRect>& rects, int tilesX, int tilesY)
{
    constexpr std::size_t kFew = 8;
    // For a few rectangles the bitmap costs more than it saves, and without a grid there is no
    // bitmap to use.
    if (rects.size() <= kFew || tilesX <= 0 || tilesY <= 0) {
        for (const IRect& rect : rects)
            dirty.subtract(alignToTiles(rect));
        return;
    }
    // One byte per tile of the grid. Overlapping and repeated rectangles merge here at no cost.
    std::vector<std::uint8_t> covered(std::size_t(tilesX) * std::size_t(tilesY), 0);
    for (const IRect& rect : rects) {
        const IRect a = alignToTiles(rect);
        if (a.isEmpty())
            continue;
        if (a.left < 0 || a.top < 0 || a.right > tilesX * kTileSize || a.bottom > tilesY * kTileSize) {
            dirty.subtract(a);
            continue;
        }
        for (int row = a.top >> kTileShift; row < a.bottom >> kTileShift; ++row)
            std::fill_n(covered.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(tilesX) +
                                                         std::size_t(a.left >> kTileShift)),
                        (a.right - a.left) >> kTileShift, std::uint8_t(1));
    }
    // open holds the column runs of the band being gathered, which began at row openTop; runs
    // holds those of the row at hand. The second number of each pair is exclusive.
    std::vector<std::pair<int, int>> open, runs;
    int openTop = 0;
    auto close = [&](int bottom) {
        for (const auto& r : open)
            dirty.subtract(IRect(r.first * kTileSize, openTop * kTileSize, r.second * kTileSize, bottom * kTileSize));
    };
    for (int row = 0; row < tilesY; ++row) {
        runs.clear();
        const std::uint8_t* c = covered.data() + std::size_t(row) * std::size_t(tilesX);
        for (int col = 0; col < tilesX;) {
            if (!c[col]) {
                ++col;
                continue;
            }
            const int from = col;
            while (col < tilesX && c[col])
                ++col;
            runs.emplace_back(from, col);
        }
        // A band ends only where a row's runs differ from those above it. Three rows that each
        // cover columns 2 to 4 become one subtraction of {128, 0, 320, 192}. Rows without runs
        // leave open empty, and closing that subtracts nothing.
        if (runs != open) {
            close(row);
            open.swap(runs);
            openTop = row;
        }
    }
    // The last band has no differing row below it to end it, so it is closed at the bottom of the
    // grid.
    close(tilesY);
}

} // namespace

// The tiles of l that rects meet and that are not yet valid for the
// channel bit, marked valid; rects leave the level's dirty region. The
// current level has no tiles to make.
std::vector<IRect> DataPyramid::claimTiles(Level& l, const std::vector<IRect>& rects, std::uint32_t bit)
{
    // Done for the current level too, ahead of the early return, because its dirty region must
    // shrink on reads as well for later writes to spread.
    subtractTileRuns(l.dirty_, rects, l.tilesX_, l.tilesY_);
    std::vector<IRect> tiles;
    if (l.index_ == current_)
        return tiles;
    tiles.reserve(rects.size());
    for (const IRect& rect : rects) {
        const IRect aligned = alignToTiles(rect);
        const IRect r = clipped(aligned, l.rect());
        if (r.isEmpty())
            continue;
        for (int row = r.top >> kTileShift; row < tilesFor(r.bottom); ++row)
            for (int col = r.left >> kTileShift; col < tilesFor(r.right); ++col) {
                std::uint32_t& mask = l.masks_[std::size_t(row) * std::size_t(l.tilesX_) + std::size_t(col)];
                // Skips tiles that are already valid and also a tile met twice in rects, since the
                // first meeting set the bit. Each tile is thus listed once, and pool threads never
                // share a destination tile.
                if (mask & bit)
                    continue;
                // The tile counts as valid from here on although it is not yet made; the caller
                // has to build every tile it gets back.
                mask |= bit;
                // Edge tiles are cut to the level: with a width of 100, tile column 1 spans 64 to
                // 100.
                tiles.push_back(clipped(
                    {col * kTileSize, row * kTileSize, (col + 1) * kTileSize, (row + 1) * kTileSize}, l.rect()));
            }
    }
    return tiles;
}

// 0 lets rebuildTiles choose how many levels to make together. A positive value fixes that number
// and skips the reduction by tile count.
int DataPyramid::fusedLevels = 0;

namespace {

// Halves tiles[first, last) of one level from their sources; a run of
// neighbours in one tile row halves in one call, which attaches its tiles
// a row at a time.
void halveTiles(DataChannel& dst, const DataChannel& src, const IRect* tiles, const IRect* sources,
                std::uint32_t first, std::uint32_t last, bool sample)
{
    for (std::uint32_t i = first; i < last; ++i) {
        IRect t = tiles[i], u = sources[i];
        std::uint32_t j = i;
        // Neighbours join only when both the tiles and their sources touch and share a top and
        // bottom, so the joined pair is still an exact halving: {0, 0, 64, 64} and {64, 0, 128,
        // 64} go as {0, 0, 128, 64} from {0, 0, 256, 128}.
        while (j + 1 < last && tiles[j + 1].top == t.top && tiles[j + 1].bottom == t.bottom &&
               tiles[j + 1].left == t.right && sources[j + 1].top == u.top && sources[j + 1].bottom == u.bottom &&
               sources[j + 1].left == u.right) {
            ++j;
            t.right = tiles[j].right;
            u.right = sources[j].right;
        }
        if (sample ? dst.halveSample(src, t, u) : dst.halveAverage(src, t, u)) {
            i = j;
            continue;
        }
        // The joined call was refused, so each tile of the run is tried by itself; a refusal there
        // is not reported.
        for (; i <= j; ++i) {
            if (sample)
                dst.halveSample(src, tiles[i], sources[i]);
            else
                dst.halveAverage(src, tiles[i], sources[i]);
        }
        // The retry loop left i at j + 1; stepping back lets the outer loop's increment land on
        // the next tile, not one past it.
        i = j;
    }
}

} // namespace

// Brings the tiles of rects up to date: first every tile they need one
// level nearer the current one, then the tiles themselves, spread over
// the worker pool (each writes its own destination tile). Coarser levels
// are made several at once: one pool task makes the tiles under one tile of
// the highest of them, level by level, while the finer tiles it just wrote
// are still in the cache (a level at a time, each level would be read back
// from memory).
void DataPyramid::rebuildTiles(int index, const std::vector<IRect>& rects, int id)
{
    Level& l = levels_[std::size_t(index)];
    // The validity bit of this channel, the same in the masks of every level on the way.
    const std::uint32_t bit = 1u << id;
    std::vector<IRect> tiles = claimTiles(l, rects, bit);
    if (tiles.empty())
        return;
    // Coarser levels are made from index - 1 and finer ones from index + 1, always towards the
    // current level. The current level itself never gets this far, as claimTiles returns nothing
    // for it.
    const bool coarser = index > current_;
    if (!coarser) {
        Level& from = levels_[std::size_t(index + 1)];
        std::vector<IRect> sources;
        sources.reserve(tiles.size());
        for (const IRect& t : tiles)
            sources.push_back(clipped(halved(t), from.rect()));
        // The sources are made before the locks below, which the inner call takes for its own
        // levels. The recursion ends where nothing is left to claim, at the current level at the
        // latest.
        rebuildTiles(from.index_, sources, id);
        // The level farther from the current one is locked first, the same way round as for
        // coarser levels below.
        SpinLockGuard g1(l.lock_);
        SpinLockGuard g2(from.lock_);
        DataChannel* dst = l.channels_[id].detach();
        const DataChannel* src = from.channels_[id].get();
        // The channel is absent in one of the two levels, so there is nothing to scale.
        if (!dst || !src)
            return;
        Orvik::parallel_for(
            0, std::uint32_t(tiles.size()),
            [&](std::uint32_t first, std::uint32_t last) {
                // The destination is twice the source, cut by the level's
                // edge when clipped: an odd edge tile is one short of that,
                // and scaling into it as it is would stretch the source.
                for (std::uint32_t i = first; i < last; ++i)
                    dst->resampleNearest(*src, doubled(sources[i]), sources[i]);
            },
            64);
        return;
    }
    // Each level's tiles and their sources, from index down to the lowest
    // level with tiles to make; chain[k] is level index - k.
    struct Step {
        std::vector<IRect> tiles, sources;
    };
    std::vector<Step> chain;
    chain.push_back({std::move(tiles), {}});
    // Walks towards the current level and notes at each step what the tiles need. With level 0
    // current and one full tile wanted at level 3, it lists 1, 4 and 16 tiles for levels 3, 2 and
    // 1; level 0 claims none and ends the loop.
    for (int at = index;; --at) {
        Step& s = chain.back();
        const Level& from = levels_[std::size_t(at - 1)];
        s.sources.reserve(s.tiles.size());
        for (const IRect& t : s.tiles)
            s.sources.push_back(clipped(doubled(t), from.rect()));
        std::vector<IRect> below = claimTiles(levels_[std::size_t(at - 1)], s.sources, bit);
        if (below.empty())
            break;
        // push_back may move the steps, which ends the reference s, so the sources of a step must
        // be complete by now.
        chain.push_back({std::move(below), {}});
    }
    // A palette rules out averaging whatever smooth_ says, because the mean of two indices is an
    // unrelated colour.
    const bool sample = palette_ || smooth_ == 0;
    // In the example of level 3 with three steps, low is 1. Its sources are valid already, so
    // building can start there.
    const int low = index - int(chain.size()) + 1;
    auto step = [&](int level) -> Step& { return chain[std::size_t(index - level)]; };
    for (int a = low; a <= index;) {
        // Levels a .. b together, as long as the tiles of b give every pool
        // thread a few tasks.
        int depth = fusedLevels > 0 ? fusedLevels : 4;
        int b = std::min(index, a + depth - 1);
        // Too few tiles at b would mean too few tasks. With 8 threads the bound is 32: tile counts
        // of 400, 100, 25 and 7 from a upwards bring b down to a + 1, and the remaining levels
        // follow in the next round.
        if (fusedLevels <= 0)
            for (; b > a && step(b).tiles.size() < std::size_t(4 * std::max(1, Orvik::hardwareThreads)); --b) {
            }
        // The levels' locks, highest first as a single level's build takes them.
        struct Holds {
            std::vector<Level>& levels;
            int high, low;
            Holds(std::vector<Level>& v, int h, int l) : levels(v), high(h), low(l)
            {
                for (int m = high; m >= low; --m)
                    levels[std::size_t(m)].lock_.lock();
            }
            // Releases on the early returns below and when an exception leaves. It uses its own
            // high and low, so lowering b later does not change which locks are dropped.
            ~Holds()
            {
                for (int m = low; m <= high; ++m)
                    levels[std::size_t(m)].lock_.unlock();
            }
        } holds(levels_, b, a - 1);
        // dst[0] is the source level a - 1 and dst[k] is level a - 1 + k. Workers use these
        // pointers and take no level lock, as the calling thread holds them all until the pass is
        // over.
        std::vector<DataChannel*> dst(std::size_t(b - a + 2), nullptr);
        // The const_cast only lets the source sit in the same array; halveTiles takes it as const.
        dst[0] = const_cast<DataChannel*>(levels_[std::size_t(a - 1)].channels_[id].get());
        for (int m = a; m <= b; ++m)
            dst[std::size_t(m - a + 1)] = levels_[std::size_t(m)].channels_[id].detach();
        // A level without the channel ends the build there, as level by
        // level it would.
        const auto missing = std::find(dst.begin(), dst.end(), nullptr);
        // Index 0 means the source lacks the channel, index 1 the first destination; either way
        // nothing can be made.
        if (missing - dst.begin() < 2)
            return;
        const bool stop = missing != dst.end();
        // The last level before the gap. With a = 2 and dst[2] null, level 3 is missing and b
        // becomes 2. Without a gap the sum gives b again.
        b = a + int(missing - dst.begin()) - 2;
        // A single level needs no grouping; its tiles go to the pool in claimed order, in pieces
        // of 64.
        if (a == b) {
            const Step& s = step(a);
            Orvik::parallel_for_pieces(0, std::uint32_t(s.tiles.size()), 64,
                                       [&](std::uint32_t first, std::uint32_t last) {
                                           halveTiles(*dst[1], *dst[0], s.tiles.data(), s.sources.data(),
                                                      first, last, sample);
                                       });
            if (stop)
                return;
            a = b + 1;
            continue;
        }
        // Each level's tiles in the order of the tile of b above them
        // (row-major within, as claimed), and where each task's run starts.
        const Level& top = levels_[std::size_t(b)];
        // One task per tile of level b, including those with nothing below them to make; their
        // runs are simply empty.
        const std::size_t tasks = std::size_t(top.tilesX_) * std::size_t(top.tilesY_);
        struct Group {
            std::vector<IRect> tiles, sources;
            std::vector<std::uint32_t> start; // tasks + 1 offsets
        };
        std::vector<Group> groups(std::size_t(b - a + 1));
        for (int m = a; m <= b; ++m) {
            const Step& s = step(m);
            Group& g = groups[std::size_t(m - a)];
            // A tile of b covers 64 << (b - m) elements of level m. Two levels down that is 256,
            // so a tile at left 320 belongs under column 1.
            const int shift = kTileShift + b - m;
            std::vector<std::uint32_t> key(s.tiles.size());
            // A counting sort by task. Counts go one slot up so that the running sum turns them
            // into start offsets. Keys 0, 1, 0 give offsets 0, 2, 3 and places 0, 2, 1. It keeps
            // the claimed order within a task, which leaves neighbours side by side for halveTiles
            // to join.
            g.start.assign(tasks + 1, 0);
            for (std::size_t i = 0; i < s.tiles.size(); ++i) {
                key[i] = std::uint32_t(s.tiles[i].top >> shift) * std::uint32_t(top.tilesX_) +
                         std::uint32_t(s.tiles[i].left >> shift);
                ++g.start[key[i] + 1];
            }
            for (std::size_t k = 0; k < tasks; ++k)
                g.start[k + 1] += g.start[k];
            std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
            g.tiles.resize(s.tiles.size());
            g.sources.resize(s.tiles.size());
            for (std::size_t i = 0; i < s.tiles.size(); ++i) {
                const std::uint32_t at = fill[key[i]]++;
                g.tiles[at] = s.tiles[i];
                g.sources[at] = s.sources[i];
            }
        }
        Orvik::parallel_for_pieces(0, std::uint32_t(tasks), 1, [&](std::uint32_t k, std::uint32_t) {
            // Finest level first, since each level reads what the one before it wrote. All sources
            // of a tile above level a lie under the same tile of b, so a task never depends on
            // another's output.
            for (int m = a; m <= b; ++m) {
                const Group& g = groups[std::size_t(m - a)];
                halveTiles(*dst[std::size_t(m - a + 1)], *dst[std::size_t(m - a)], g.tiles.data(),
                           g.sources.data(), g.start[k], g.start[k + 1], sample);
            }
        });
        if (stop)
            return;
        a = b + 1;
    }
}

// Hands authority to another level. With computeNow its content is first derived from the old
// current level. Without it the level is taken as it stands, and everything else is declared out
// of date.
void DataPyramid::setCurrentLevel(int index, bool computeNow)
{
    if (index == current_ || index < 0 || index >= levelCount())
        return;
    Level& next = levels_[std::size_t(index)];
    Level& prev = levels_[std::size_t(current_)];
    std::uint32_t computed = 0;
    if (computeNow)
        for (int id : levels_.front().getChannels(kAllChannelsMask)) {
            // Has to happen while current_ still names the old level, the only source the tiles
            // can be made from.
            rebuildLevels(index, next.rect(), id);
            computed |= 1u << id;
        }
    // The old current level had no masks and needs them now. After a computed switch its elements
    // still match, so the bits of the computed channels are set; otherwise no tile counts as
    // valid.
    prev.masks_.assign(std::size_t(prev.tilesX_) * std::size_t(prev.tilesY_), computeNow ? computed : 0u);
    current_ = index;
    next.masks_.clear();
    if (!computeNow)
        for (Level& l : levels_) {
            l.dirty_.add(l.rect());
            if (l.index_ != index)
                std::fill(l.masks_.begin(), l.masks_.end(), 0u);
        }
    pending_ = Region(levelZeroRect());
}

// Makes level zero current without deriving its content. assign and operator= call it just before
// they put new channels into the current level.
void DataPyramid::switchToLevelZero()
{
    if (current_ == 0)
        return;
    Level& prev = levels_[std::size_t(current_)];
    prev.masks_.assign(std::size_t(prev.tilesX_) * std::size_t(prev.tilesY_), 0u);
    current_ = 0;
    levels_.front().masks_.clear();
}

// ---- announcements ----

void DataPyramid::emitUpdated()
{
    if (pending_.isEmpty())
        return;
    // A copy, so that a slot that writes to the pyramid does not alter the region other slots are
    // receiving.
    const Region area = pending_;
    emit Updated(nextTransaction(), area);
    pending_.clear();
}

void DataPyramid::flushUpdates()
{
    emitUpdated();
}

// Sends one signal for a replaced content: ProfileChanged before PaletteChanged before Updated.
// Palettes compare by value, so an equal table in another object is no change and the held one
// stays.
void DataPyramid::announce(const PaletteRef& palette, const ProfileRef& profile)
{
    if (profile == profile_) {
        // A missing new palette cannot replace the held one: keep it.
        if (!palette_ || !palette || palette_ == palette || *palette_ == *palette) {
            emitUpdated();
        } else {
            palette_ = palette;
            emit PaletteChanged(nextTransaction());
        }
    } else {
        // A palette that comes with a new profile is taken over without a signal of its own.
        profile_ = profile;
        if (palette)
            palette_ = palette;
        emit ProfileChanged(nextTransaction());
    }
    // After a palette or profile signal the pending area is dropped and no Updated follows for it,
    // so listeners have to treat those signals as a change of everything.
    pending_.clear();
}

void DataPyramid::setProfile(const ProfileRef& profile)
{
    if (profile == profile_)
        return;
    // Unlike announce, this leaves pending_ alone, so changes gathered so far are still announced
    // later.
    profile_ = profile;
    emit ProfileChanged(nextTransaction());
}

// ---- writers ----

void DataPyramid::copyData(const DataChannel& src, int id, const IRect& rect, IPoint point)
{
    if (levels_.empty() || rect.isEmpty())
        return;
    Level& l = levels_[std::size_t(current_)];
    if (src.size() == l.size() && point.x == rect.left && point.y == rect.top &&
        src.type() == levels_.front().getChannelType(0) && src.type() != 0 && hasChannel(id)) {
        // With equal size and type and no shift, src is taken over by sharing its tiles. rect then
        // says only what to mark, and Updated is sent at once; the element copy below leaves the
        // change pending until it is flushed.
        setChannel(id, src, Region(rect));
        return;
    }
    const IRect s = clipped(rect, src.rect());
    const int dx = point.x - rect.left, dy = point.y - rect.top;
    // Clipped to the source first and then to the level. {0, 0, 100, 100} sent to {50, 0} on a
    // level 128 wide writes {50, 0, 128, 100} from {0, 0, 78, 100}.
    const IRect d = clipped(s.translated(dx, dy), l.rect());
    if (d.isEmpty())
        return;
    if (DataChannel* dst = l.channelForWrite(d, id))
        dst->copyRect(src, d.translated(-dx, -dy), IPoint{d.left, d.top});
}

// Here region is in source coordinates and offset leads from the source to the level.
void DataPyramid::copyData(const DataChannel& src, int id, const Region& region, IPoint offset)
{
    if (levels_.empty() || region.isEmpty())
        return;
    const Level& l = levels_[std::size_t(current_)];
    if (src.size() == l.size() && offset.x == 0 && offset.y == 0 &&
        src.type() == levels_.front().getChannelType(0) && src.type() != 0 && hasChannel(id)) {
        setChannel(id, src, region);
        return;
    }
    for (const IRect& r : region.rects())
        copyData(src, id, r, IPoint{r.left + offset.x, r.top + offset.y});
}

// Here region is in level coordinates, so the source rectangles are found by subtracting offset.
void DataPyramid::copyData(const Region& region, const DataChannel& src, int id, IPoint offset)
{
    if (levels_.empty() || region.isEmpty())
        return;
    const Level& l = levels_[std::size_t(current_)];
    if (src.size() == l.size() && offset.x == 0 && offset.y == 0 &&
        src.type() == levels_.front().getChannelType(0) && src.type() != 0 && hasChannel(id)) {
        setChannel(id, src, region);
        return;
    }
    for (const IRect& r : region.rects())
        copyData(src, id, r.translated(-offset.x, -offset.y), IPoint{r.left, r.top});
}

void DataPyramid::copyData(const PixelPlane& plane, ChannelSet set, const IRect& rect, IPoint point)
{
    if (levels_.empty() || rect.isEmpty())
        return;
    Level& l = levels_[std::size_t(current_)];
    const ChannelSet levelIds = levels_.front().getChannels(kAllChannelsMask);
    // A plane that covers the level and agrees in type, profile, ids and use of a palette is taken
    // over by update, which shares its channels and announces. Anything less is copied element by
    // element, and the change stays pending.
    if (rect == plane.rect() && point.x == 0 && point.y == 0 && plane.size() == l.size() &&
        plane.defaultType() != 0 && plane.defaultType() == levels_.front().getChannelType(0) &&
        plane.profile() == profile_ && bool(plane.palette()) == bool(palette_) &&
        set == plane.getChannels(kAllChannelsMask) && set == levelIds) {
        update(plane, Region(rect));
        return;
    }
    Region region(rect);
    l.copyData(plane, set, region, IPoint{point.x - rect.left, point.y - rect.top});
}

void DataPyramid::fill(const Region& region, const void* pixel, const PixelFormat& format)
{
    if (levels_.empty())
        return;
    Level& l = levels_[std::size_t(current_)];
    for (int i = 0; i < format.count(); ++i) {
        const PixelFormat::Entry& e = format.entry(i);
        if (e.id <= 0 || !l.hasChannel(e.id))
            continue;
        const int type = l.getChannelType(e.id);
        std::uint8_t value[16] = {};
        // The value is converted to the level's type once per channel. Channels are handled in
        // turn, so those before one that throws are already filled. A null pixel fills with zero
        // bytes.
        if (pixel && !convertElements(value, static_cast<const std::uint8_t*>(pixel) + format.offset(i), type,
                                      e.type, 1))
            throw std::runtime_error("Unsupported element conversion in pyramid fill");
        for (const IRect& r : region.rects()) {
            const IRect d = clipped(r, l.rect());
            if (d.isEmpty())
                continue;
            if (DataChannel* dst = l.channelForWrite(d, e.id))
                dst->fillRect(d, pixel ? value : nullptr);
        }
    }
}

void DataPyramid::setChannel(int id, const DataChannel& channel, const Region& region)
{
    if (levels_.empty())
        return;
    Level& l = levels_[std::size_t(current_)];
    if (!l.hasChannel(id) || channel.size() != l.size() || channel.type() != l.getChannelType(id))
        throw std::logic_error("DataPyramid::setChannel: channel does not fit the level");
    // Built ahead of the lock and swapped in, so the lock is held for an exchange of pointers and
    // the old channel is dropped after it is released.
    Level::ChannelRef fresh(new DataChannel(channel));
    {
        SpinLockGuard g(l.lock_);
        l.channels_[id].swap(fresh);
    }
    for (const IRect& r : region.rects())
        l.markDirty(r, id);
    emitUpdated();
}

void DataPyramid::update(const PixelPlane& plane, const Region& region)
{
    if (levels_.empty())
        return;
    Level& l = levels_[std::size_t(current_)];
    // The copy keeps the plane's channels alive and unchanged in number while they are checked and
    // then installed.
    const PixelPlane shared(plane);
    const ChannelSet ids = levels_.front().getChannels(kAllChannelsMask);
    // All channels are checked before the first is replaced, so a plane that does not fit leaves
    // the level untouched.
    for (int id : ids) {
        const DataChannel* c = shared.getChannel(id);
        if (c && (c->size() != l.size() || c->type() != l.getChannelType(id)))
            throw std::logic_error("DataPyramid::update: plane does not fit the level");
    }
    {
        SpinLockGuard g(l.lock_);
        // Ids the plane lacks keep their channel, so every level keeps the same ids.
        for (int id : ids)
            if (const DataChannel* c = shared.getChannel(id))
                l.channels_[id].reset(const_cast<DataChannel*>(c));
    }
    // Marked after the channels are in place, so a level rebuilt from here on reads the new ones.
    // Id 0 stands for no single channel; the marks cover them all.
    for (const IRect& r : region.rects())
        l.markDirty(r, 0);
    announce(shared.palette(), shared.profile());
}

void DataPyramid::updateFrom(const DataPyramid& source, const Region& region)
{
    // Pyramids with different numbers of levels are left alone without an error.
    if (levels_.empty() || source.levels_.size() != levels_.size())
        return;
    Level& l = levels_[std::size_t(current_)];
    const Level& s = source.levels_[std::size_t(current_)];
    for (int id : levels_.front().getChannels(kAllChannelsMask)) {
        // The source may have another level current, so the region is built there before its
        // channel is taken. This comes before the locks, which a build needs itself.
        for (const IRect& r : region.rects())
            s.channelForRead(r, id);
        SpinLockGuard g1(l.lock_);
        SpinLockGuard g2(s.lock_);
        if (s.channels_[id])
            l.channels_[id] = s.channels_[id];
    }
    for (const IRect& r : region.rects())
        l.markDirty(r, 0);
    announce(source.palette_, source.profile_);
}

bool DataPyramid::sameStructure(const PixelPlane& plane) const
{
    if (levels_.empty())
        return false;
    // An empty plane is compared as 64x64, the size init gives a pyramid made from one.
    const ISize size = plane.size().isEmpty() ? ISize{64, 64} : plane.size();
    return size == levels_.front().size() && plane.defaultType() == levels_.front().getChannelType(0) &&
           plane.getChannels(kAllChannelsMask) == levels_.front().getChannels(kAllChannelsMask) &&
           bool(plane.palette()) == bool(palette_);
}

void DataPyramid::assign(const PixelPlane& plane)
{
    if (!sameStructure(plane) || plane.size().isEmpty()) {
        DataPyramid fresh(plane);
        // The exchange keeps this QObject with its parent and connections; listeners learn of the
        // new content through Recreated.
        swap(fresh);
        return;
    }
    Region region;
    if (plane.profile() == profile_) {
        // Starts from what is already dirty and adds the tiles whose records differ, so tiles
        // shared by the plane and the level stay valid in the derived levels. It must be gathered
        // before update replaces the channels it compares.
        region = levels_.front().dirty_;
        for (int id : levels_.front().getChannels(kAllChannelsMask)) {
            const DataChannel* a = plane.getChannel(id);
            const DataChannel* b = levels_.front().channels_[id].get();
            if (a && b)
                DataChannel::addDifferences(*a, *b, region);
        }
    } else {
        region = Region(levelZeroRect());
    }
    pending_.unite(region);
    // Comes before update, which writes into whichever level is current.
    switchToLevelZero();
    update(plane, region);
}

DataPyramid& DataPyramid::operator=(const DataPyramid& o)
{
    if (this == &o)
        return *this;
    const bool same = !levels_.empty() && !o.levels_.empty() && levels_.front().size() == o.levels_.front().size() &&
                      levels_.size() == o.levels_.size() &&
                      levels_.front().getChannelType(0) == o.levels_.front().getChannelType(0) &&
                      levels_.front().getChannels(kAllChannelsMask) == o.levels_.front().getChannels(kAllChannelsMask) &&
                      bool(palette_) == bool(o.palette_);
    // Another structure cannot be patched tile by tile, so the whole content is copied and
    // exchanged, which announces Recreated.
    if (!same) {
        DataPyramid copy(o);
        swap(copy);
        return *this;
    }
    const int m = o.current_;
    Level& mine = levels_[std::size_t(m)];
    const Level& theirs = o.levels_[std::size_t(m)];
    Region region;
    if (profile_ == o.profile_ && smooth_ == o.smooth_) {
        region = mine.dirty_;
        for (int id : levels_.front().getChannels(kAllChannelsMask))
            if (mine.channels_[id] && theirs.channels_[id])
                DataChannel::addDifferences(*mine.channels_[id], *theirs.channels_[id], region);
    } else {
        region = Region(mine.rect());
    }
    // pending_ is in level-zero coordinates, which region shares only when m is 0.
    if (m == 0)
        pending_.unite(region);
    switchToLevelZero();
    // Set before updateFrom, whose signals may lead listeners to rebuild levels with it.
    smooth_ = o.smooth_;
    updateFrom(o, region);
    return *this;
}

// Exchanges content only; each object keeps its own parent and connections. Both then announce
// their full area under one transaction number, so a listener to both can tell that the signals
// belong together.
void DataPyramid::swap(DataPyramid& o)
{
    std::swap(current_, o.current_);
    levels_.swap(o.levels_);
    palette_.swap(o.palette_);
    profile_.swap(o.profile_);
    std::swap(smooth_, o.smooth_);
    repointLevels();
    o.repointLevels();
    const int transaction = nextTransaction();
    for (DataPyramid* p : {this, &o}) {
        p->pending_ = Region(p->levelZeroRect());
        const Region area = p->pending_;
        emit p->Recreated(transaction, area);
        p->pending_.clear();
    }
}

// ---- readers ----

void DataPyramid::copyTo(DataChannel& dst, int id, const IRect& rect, IPoint point) const
{
    if (levels_.empty())
        return;
    const Level& l = levels_[std::size_t(current_)];
    if (const DataChannel* ch = l.channelForRead(rect, id))
        dst.copyRect(*ch, rect, point);
}

void DataPyramid::readData(const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format) const
{
    if (!levels_.empty())
        levels_[std::size_t(current_)].readData(rect, buffer, stride, format);
}

// ---- planes from pyramids ----

PixelPlane planeFromLevel(const DataPyramid::Level& level)
{
    PixelPlane plane;
    // Asking for the whole rectangle builds every tile of the level that is out of date, so the
    // first call on a derived level can be costly.
    for (int id = 1; id < DataPyramid::kMaxLevelChannels; ++id)
        if (const DataChannel* ch = level.channelForRead(level.rect(), id))
            plane.setChannel(id, *ch);
    plane.setPalette(level.getPalette());
    plane.setProfile(level.getProfile());
    return plane;
}

PixelPlane planeFromPyramid(const DataPyramid& pyramid)
{
    return pyramid.levelCount() ? planeFromLevel(pyramid.level(0)) : PixelPlane();
}

// rect is in level-zero coordinates whichever level is current. A pyramid without levels leaves
// dst unchanged.
void copyData(PixelPlane& dst, const DataPyramid& src, const IRect& rect, IPoint point)
{
    if (src.levelCount() == 0)
        return;
    const DataPyramid::Level& l = src.level(0);
    for (int id : l.getChannels(kAllChannelsMask))
        l.channelForRead(rect, id);
    copyData(dst, planeFromLevel(l), rect, point);
}

} // namespace Orvik::DataStorage
