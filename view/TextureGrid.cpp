// The tiled texture cache: layout of 128-texel tiles over the visible part
// of a level, uploads under a per-frame budget, recycling on scroll and zoom.
#include "view/TextureGrid.h"

#include "platform/SteadyClock.h"
#include "storage/DataPyramid.h"
#include "storage/Region.h"
#include "view/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::GPU {

namespace DS = DataStorage;

namespace {

// Division rounded up, for positive d. 129 / 128 gives 2; for negative v, integer division already
// drops the fraction towards zero, so -130 / 128 gives -1.
int ceilDivide(int v, int d)
{
    return v >= 0 ? (v + d - 1) / d : -((-v) / d);
}

} // namespace

cTextureGrid::cTextureGrid() = default;

// The nodes own their textures through plain pointers, so they are deleted by hand after the
// shared entry is given up.
cTextureGrid::~cTextureGrid()
{
    Detach();
    for (sNodeInfo& n : nodes_)
        delete n.texture;
}

void cTextureGrid::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

std::int64_t cTextureGrid::Now() const
{
    return clock_ ? clock_() : Platform::steadyMilliseconds();
}

// Turns a measured batch of n tiles in ms into the number that would fit one frame. A higher
// figure is adopted at once; a moderate fall is met halfway, and a fall below half is ignored as a
// single slow frame. With a budget of 20, a result of 12 gives 16, while 8 leaves 20.
int cTextureGrid::adjustedBudget(int budget, int n, std::int64_t ms)
{
    // Guards the division; a batch too short for the clock says nothing about speed.
    if (ms <= 0)
        return budget;
    const int r = int(std::clamp<std::int64_t>(std::int64_t(n) * kFrameMs / ms, kMinBudget, kMaxBudget));
    if (r > budget)
        return r;
    if (r >= budget / 2.0)
        return (budget + r) / 2;
    return budget;
}

// ---- the shared entry

bool cTextureGrid::Attach(DS::DataPyramid* pyramid, int channelSet, const CMM::cProfile::ptr_t& monitor)
{
    // Does its work only after an invalidation has raised attach_; otherwise the present entry is
    // kept and just its validity reported.
    if (!attach_)
        return IsValid();
    attach_ = false;
    if (!pyramid) {
        Detach();
        return false;
    }
    const std::uint32_t levelColors =
        pyramid->levelCount() ? std::uint32_t(pyramid->level(0).getChannels(DS::ChannelSet(DS::kColorGroupMask))) : 0u;
    const std::uint32_t asked = std::uint32_t(channelSet) & DS::kColorGroupMask;
    // The requested channels are used when they lead to the same format as the level's own colour
    // channels; otherwise all of the level's colour channels are taken.
    const std::uint32_t set = channelSetFormat(levelColors) == channelSetFormat(asked) ? asked : levelColors;

    EntryRef found;
    // An entry is shared by grids on the same pyramid with the same channels. Two single-channel
    // sets also match, whichever channel each names; the entry is then set up again below for the
    // one wanted here.
    for (const EntryRef& e : cacheEntries())
        if (e->source == pyramid && (e->channelSet == set || (__builtin_popcount(e->channelSet) == 1 && __builtin_popcount(set) == 1))) {
            found = e;
            break;
        }
    if (found) {
        // The old entry is dropped only when the match is a different one. Detach counts
        // references, and the extra one held by found would otherwise mislead it.
        if (found != entry_) {
            Detach();
            entry_ = found;
        }
        // Setup changes the entry for every grid that shares it. It runs when this grid carries a
        // nonzero transaction the entry has not seen, or when the channels differ.
        if ((transaction_ != 0 && transaction_ != entry_->transaction) || entry_->channelSet != set)
            entry_.data()->Setup(transaction_, int(set), monitor);
    } else {
        Detach();
        EntryRef e(new sCacheEntry(pyramid));
        e.data()->Setup(0, int(set), monitor);
        entry_ = e;
        cacheEntries().push_back(e);
    }
    return IsValid();
}

void cTextureGrid::Detach()
{
    if (!entry_)
        return;
    // Two references are this grid's and the list's. More than two mean another holder, so just
    // this grid's reference goes; otherwise the entry leaves the list too and is freed with it.
    if (entry_->refCount() > 2) {
        entry_.reset();
        return;
    }
    auto& list = cacheEntries();
    // Looked up before entry_ is reset, because the search compares against it. The reset does not
    // alter the list, so the iterator stays good.
    const auto it = std::find(list.begin(), list.end(), entry_);
    entry_.reset();
    if (it != list.end())
        list.erase(it);
}

bool cTextureGrid::IsValid() const
{
    return entry_ && entry_->source && entry_->source->levelCount() > 0 && entry_->textureFormat != TF_None;
}

bool cTextureGrid::IsDirectDisplay() const
{
    // The colour formats name the layout even when no transform runs: what
    // counts is whether one does.
    return IsValid() && !entry_->processing;
}

int cTextureGrid::GetTextureFormat() const
{
    return entry_ ? entry_->textureFormat : TF_None;
}

bool cTextureGrid::HasTextures() const
{
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [](const sNodeInfo& n) { return n.texture && n.texture->IsCreated(); });
}

// ---- layout

IRect cTextureGrid::TileRect(int column, int row) const
{
    // Column and row count from the level's origin, not from tileRange_. Edge tiles are cut to the
    // level: at a width of 300, column 2 spans 256 to 300 and column 3 is empty.
    const IRect tile(column * kTileSize, row * kTileSize, column * kTileSize + kTileSize, row * kTileSize + kTileSize);
    const IRect r = IRect::intersected(tile, levelRect_);
    return r.isEmpty() ? IRect() : r;
}

// Maps each tile's corners to the view, in the order left-top, right-top, right-bottom,
// left-bottom, and derives the bounding viewRect. Drawn is cleared because the tile may now lie
// elsewhere. Tiles outside the level get an empty viewRect, which AddUndrawnArea skips.
void cTextureGrid::ComputeCorners(const Detail::Matrix3x3& m)
{
    toView_ = m;
    const bool affine = m.isAffine();
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Columns(); ++col) {
            sNodeInfo& n = Node(col, row);
            n.flags &= ~sNodeInfo::Drawn;
            const IRect r = TileRect(tileRange_.left + col, tileRange_.top + row);
            if (r.isEmpty()) {
                n.viewRect = IRect();
                continue;
            }
            n.tileWidth = r.width();
            n.tileHeight = r.height();
            const double pts[4][2] = {{double(r.left), double(r.top)},
                                      {double(r.right), double(r.top)},
                                      {double(r.right), double(r.bottom)},
                                      {double(r.left), double(r.bottom)}};
            double minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (int i = 0; i < 4; ++i) {
                const double x = pts[i][0], y = pts[i][1];
                // The point is a row vector, so the translation sits in row 2 of the matrix.
                double vx = m(0, 0) * x + m(1, 0) * y + m(2, 0);
                double vy = m(0, 1) * x + m(1, 1) * y + m(2, 1);
                if (!affine) {
                    const double w = m(0, 2) * x + m(1, 2) * y + m(2, 2);
                    vx /= w;
                    vy /= w;
                }
                // Whole view pixels: neighbouring tiles map the same shared corners and round them
                // alike, which leaves no seam between them.
                vx = std::round(vx);
                vy = std::round(vy);
                n.corners[i][0] = float(vx);
                n.corners[i][1] = float(vy);
                minX = i ? std::min(minX, vx) : vx;
                minY = i ? std::min(minY, vy) : vy;
                maxX = i ? std::max(maxX, vx) : vx;
                maxY = i ? std::max(maxY, vy) : vy;
            }
            IRect v(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY)));
            // A tile shrunk to nothing still covers one pixel, so it does not pass for a tile
            // outside the level.
            if (v.right == v.left)
                ++v.right;
            if (v.bottom == v.top)
                ++v.bottom;
            n.viewRect = v;
        }
}

// Orders the missing tiles for uploads spread over several frames. The entries point into nodes_,
// so the queue has to be cleared or rebuilt whenever that vector is replaced.
void cTextureGrid::BuildQueue(int dx, int dy)
{
    queue_.clear();
    // No queue is needed before a budget has been measured or when all pending tiles fit into it;
    // Update then uploads them in one pass.
    if (!(budget_ >= 0 && budget_ < pending_))
        return;
    const IRect& t = tileRange_;
    // dx and dy are the old range's origin minus the new one's. A negative dx means the view moved
    // right, so ordering starts at the right-most column; a positive one starts at the left, and 0
    // at the middle. For columns 0 to 9 that is 9, 0 or 5.
    const int cc = dx < 0 ? t.right - 1 : dx > 0 ? t.left : (t.left + t.right) / 2;
    const int cr = dy < 0 ? t.bottom - 1 : dy > 0 ? t.top : (t.top + t.bottom) / 2;
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Columns(); ++col) {
            sNodeInfo& n = Node(col, row);
            const IRect r = TileRect(t.left + col, t.top + row);
            if ((n.flags & sNodeInfo::Valid) || r.isEmpty())
                continue;
            const int c = t.left + col - cc, w = t.top + row - cr;
            queue_.push_back({w * w + c * c, r, &n});
        }
    // Nearest first by squared distance; ties go top to bottom, then left to right, which keeps
    // the order fixed.
    std::stable_sort(queue_.begin(), queue_.end(), [](const sQueueEntry& a, const sQueueEntry& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.tile.top != b.tile.top)
            return a.tile.top < b.tile.top;
        return a.tile.left < b.tile.left;
    });
}

void cTextureGrid::Layout(const IRect& tiles, const IRect& levelRect, int level, const DPoint& scale,
                          const Detail::Matrix3x3& toView, int minFilter, int magFilter)
{
    // Where the whole level lands in the view. Comparing these bounds with the stored ones shows a
    // moved view even when the tiles and the scale are the same.
    const DRect mapped = toView.mapRect(
        DRect(double(levelRect.left), double(levelRect.top), double(levelRect.right), double(levelRect.bottom)));
    const IRect bounds(int(std::floor(mapped.left)), int(std::floor(mapped.top)), int(std::ceil(mapped.right)),
                       int(std::ceil(mapped.bottom)));
    // All empty ranges are reduced to one value, so that two of them compare equal.
    const IRect range = tiles.isEmpty() ? IRect() : tiles;
    const bool sameTiles = range == tileRange_ && level == level_;

    // Same tiles and filters: at most the geometry is recomputed, while textures, pending count
    // and queue carry on.
    if (!nodes_.empty() && sameTiles && minFilter == minFilter_ && magFilter == magFilter_) {
        if (levelRect == levelRect_ && scale == scale_ && bounds == viewBounds_)
            return;
        levelRect_ = levelRect;
        scale_ = scale;
        viewBounds_ = bounds;
        ComputeCorners(toView);
        return;
    }
    levelRect_ = levelRect;
    viewBounds_ = bounds;
    const std::size_t count = std::size_t(std::max(0, range.width())) * std::size_t(std::max(0, range.height()));

    if (nodes_.empty()) {
        tileRange_ = range;
        level_ = level;
        scale_ = scale;
        minFilter_ = minFilter;
        magFilter_ = magFilter;
        nodes_.assign(count, sNodeInfo());
        for (sNodeInfo& n : nodes_)
            n.texture = new cTexture;
        ComputeCorners(toView);
        pending_ = int(count);
        BuildQueue(0, 0);
        return;
    }

    // Filters belong to the binding and not to the texels, so tiles stay valid. Textures whose
    // minifying filter is 3 keep their own setting.
    if (minFilter != minFilter_ || magFilter != magFilter_) {
        minFilter_ = minFilter;
        magFilter_ = magFilter;
        for (sNodeInfo& n : nodes_)
            if (n.texture && n.texture->MinFilter() != 3)
                n.texture->SetFilters(minFilter, magFilter);
        if (sameTiles) {
            scale_ = scale;
            ComputeCorners(toView);
            return;
        }
    }

    // From here the node matrix is replaced. The old nodes stay in a local vector until their
    // textures have been moved over or deleted.
    const IRect oldRange = tileRange_;
    std::vector<sNodeInfo> old;
    old.swap(nodes_);
    nodes_.assign(count, sNodeInfo());
    tileRange_ = range;
    scale_ = scale;
    pending_ = int(count);
    const IRect overlap = IRect::intersected(range, oldRange);

    if (level == level_ && !overlap.isEmpty() && !range.isEmpty()) {
        // Scrolling: the overlap keeps its textures and content.
        int limit = int(std::min({count, old.size(), std::size_t(kRecycleLimit)}));
        // limit bounds how many created textures are carried along. If a 4 x 3 range scrolls by
        // one column and kRecycleLimit is at least 12, the 9 kept tiles leave room for 3 recycled
        // ones. It can drop below zero, and then nothing is pooled.
        const int oldColumns = oldRange.width();
        for (int row = overlap.top; row < overlap.bottom; ++row)
            for (int col = overlap.left; col < overlap.right; ++col) {
                sNodeInfo& from = old[std::size_t((row - oldRange.top) * oldColumns + (col - oldRange.left))];
                sNodeInfo& to = Node(col - range.left, row - range.top);
                // The copy takes the texture pointer along, so the old node's pointer is cleared
                // below; otherwise the final loop would delete a texture still in use. Valid is
                // the one flag that survives.
                to = from;
                to.flags &= sNodeInfo::Valid;
                from.texture = nullptr;
                if (to.texture && to.texture->IsCreated())
                    --limit;
                if (to.flags & sNodeInfo::Valid)
                    --pending_;
            }
        std::vector<cTexture*> pool;
        for (sNodeInfo& n : old)
            if (n.texture && n.texture->IsCreated()) {
                if (int(pool.size()) < limit) {
                    pool.push_back(n.texture);
                    n.texture = nullptr;
                } else {
                    n.texture->Release();
                }
            }
        // Gives the pooled textures to new tiles first come, first served, and also to kept tiles
        // whose own texture has no device texture yet. A recycled texture holds another tile's
        // texels, but its node is not Valid and gets rewritten.
        for (sNodeInfo& n : nodes_) {
            if (!n.texture) {
                if (!pool.empty()) {
                    n.texture = pool.back();
                    pool.pop_back();
                } else {
                    n.texture = new cTexture;
                }
            } else if (!n.texture->IsCreated() && !pool.empty()) {
                delete n.texture;
                n.texture = pool.back();
                pool.pop_back();
            }
        }
        ComputeCorners(toView);
        // Passes the scroll direction, so the newly exposed side is uploaded first.
        BuildQueue(oldRange.left - range.left, oldRange.top - range.top);
        for (cTexture* t : pool)
            delete t;
        for (sNodeInfo& n : old)
            delete n.texture;
        return;
    }

    // Another level, or no overlap: every old texture is offered in matrix order.
    level_ = level;
    // Textures are handed over by index alone. The new nodes start without flags, so the old
    // texels count as missing, yet UploadTile can write into the existing device textures.
    const std::size_t reuse = std::min(count, old.size());
    for (std::size_t i = 0; i < reuse; ++i) {
        nodes_[i].texture = old[i].texture;
        old[i].texture = nullptr;
    }
    for (sNodeInfo& n : old)
        if (n.texture) {
            n.texture->Release();
            delete n.texture;
        }
    for (std::size_t i = reuse; i < count; ++i)
        nodes_[i].texture = new cTexture;
    ComputeCorners(toView);
    BuildQueue(0, 0);
}

// ---- uploads

bool cTextureGrid::UploadTile(sNodeInfo& node, const IRect& rect, bool testUniform)
{
    // Fills one tile and marks it Valid. An existing device texture is rewritten in place if its
    // format fits and it holds no shared uniform content; otherwise Init and Lock prepare a fresh
    // one.
    if (!node.texture)
        node.texture = new cTexture;
    cTexture* t = node.texture;
    const int format = entry_ && entry_->textureFormat != TF_None ? entry_->textureFormat : TF_L8;
    sTextureLock lock;
    // Declared out here because LockRect stores its address in the lock record, which is used
    // until Unlock.
    IRect whole;
    bool locked = false;
    if (t->IsCreated() && t->Format() == format && t->Uniform() == 0) {
        whole = IRect(0, 0, t->Width(), t->Height());
        locked = t->LockRect(lock, whole, testUniform ? 1 : 0);
    } else {
        t->Init(kTileSize, kTileSize, format, 1, false, minFilter_, magFilter_);
        locked = t->Lock(lock, testUniform ? 1 : 0);
    }
    // The node stays without Valid, so a later pass tries this tile again.
    if (!locked)
        return false;
    const bool converted = entry_ && entry_.data()->Convert(level_, rect, lock.bits, lock.pitch);
    if (!converted) {
        // Tells Unlock that the texels are unusable. The tile still becomes Valid below, so it is
        // not converted again until something invalidates it.
        lock.uniform = -666;
    } else if (testUniform) {
        // The unused part repeats texel (0, 0): a uniform edge tile still tests uniform.
        const int size = texelSize(format);
        const int w = rect.width(), h = rect.height(), tw = t->Width(), th = t->Height();
        // For a tile 44 texels wide and 100 high, rows 0 to 99 are filled from column 44 and the
        // rows below from column 0.
        for (int y = 0; y < th; ++y) {
            std::uint8_t* row = lock.bits + std::ptrdiff_t(y) * lock.pitch;
            for (int x = y < h ? w : 0; x < tw; ++x)
                std::memcpy(row + std::ptrdiff_t(x) * size, lock.bits, std::size_t(size));
        }
    }
    t->Unlock(lock);
    // Assigning the flags also clears Drawn, so AddUndrawnArea reports the new content for
    // painting.
    node.flags = sNodeInfo::Valid;
    return true;
}

// Lays out the tiles, uploads what the budget allows and returns how many are still pending. An
// unusable entry or level returns 0 as well, so 0 does not prove that anything is shown.
int cTextureGrid::Update(const IRect& tiles, int level, const DPoint& scale, const Detail::Matrix3x3& toView,
                         int minFilter, int magFilter, bool testUniform)
{
    if (!IsValid() || level < 0 || level >= entry_->source->levelCount())
        return 0;
    const DS::DataPyramid::Level& l = entry_->source->level(level);
    Layout(tiles, IRect(0, 0, l.width(), l.height()), level, scale, toView, minFilter, magFilter);
    if (pending_ <= 0)
        return 0;
    const std::int64_t start = Now();

    if (!queue_.empty() && budget_ >= 0) {
        const int n = std::min(budget_, int(queue_.size()));
        int done = 0;
        // A tile that fails leaves the queue but remains pending, and the next BuildQueue picks it
        // up.
        for (int i = 0; i < n; ++i)
            if (UploadTile(*queue_[std::size_t(i)].node, queue_[std::size_t(i)].tile, testUniform))
                ++done;
        const std::int64_t elapsed = Now() - start;
        // A batch smaller than the budget is no fair measure of it, so only a full one adjusts it.
        if (n == budget_ && elapsed > 0)
            budget_ = adjustedBudget(budget_, n, elapsed);
        queue_.erase(queue_.begin(), queue_.begin() + n);
        pending_ = std::max(0, pending_ - done);
        // Tiles can be pending without being queued, through failed locks or invalidation. With a
        // budget of 10, a queue of 10 and 16 pending tiles, the queue is rebuilt because 16
        // exceeds 15.
        if (int(queue_.size()) <= budget_ && pending_ > 1.5 * budget_)
            BuildQueue(0, 0);
        return pending_;
    }

    // Without a queue, all missing tiles are uploaded in one pass.
    const int before = pending_;
    int failed = 0;
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Columns(); ++col) {
            sNodeInfo& n = Node(col, row);
            const IRect r = TileRect(tileRange_.left + col, tileRange_.top + row);
            if ((n.flags & sNodeInfo::Valid) || r.isEmpty())
                continue;
            if (!UploadTile(n, r, testUniform))
                ++failed;
        }
    const std::int64_t elapsed = Now() - start;
    // A budget of -1 means none has been measured. The first pass that overruns a frame sets it:
    // 60 tiles in four frame times give 15, before clamping.
    if (budget_ == -1 && elapsed > kFrameMs)
        budget_ = int(std::clamp<std::int64_t>(std::int64_t(before) * kFrameMs / elapsed, kMinBudget, kMaxBudget));
    // A tile whose lock failed stays pending for the next paint.
    pending_ = failed;
    return pending_;
}

void cTextureGrid::AddUndrawnArea(DS::Region& region, const IRect& clip) const
{
    for (const sNodeInfo& n : nodes_) {
        // Collects the view area of tiles not yet marked Drawn, cut to clip, whether or not their
        // texels have arrived.
        if (n.viewRect.isEmpty() || (n.flags & sNodeInfo::Drawn))
            continue;
        const IRect r = IRect::intersected(n.viewRect, clip);
        if (!r.isEmpty())
            region.add(r);
    }
}

// ---- invalidation

void cTextureGrid::InvalidateAll(int transaction)
{
    // Marks all content stale but keeps the textures for rewriting. Raising attach_ makes the next
    // Attach look for its entry again and compare it with this transaction.
    queue_.clear();
    transaction_ = transaction;
    attach_ = true;
    pending_ = int(nodes_.size());
    for (sNodeInfo& n : nodes_)
        n.flags = 0;
}

void cTextureGrid::InvalidateUpdated(int transaction)
{
    // Without a usable entry there are no tiles to match against the changes; attaching again is
    // requested instead.
    if (!IsValid()) {
        attach_ = true;
        transaction_ = transaction;
        return;
    }
    DS::DataPyramid& pyramid = *entry_->source;
    if (attach_) {
        transaction_ = transaction;
    } else if (transaction != entry_->transaction) {
        sCacheEntry& e = *entry_.data();
        e.transaction = transaction;
        if (e.mode == sCacheEntry::ConvertedPlanes && !e.convertedPlanes.isEmpty()) {
            // If the lowest converted channel is numbered 12 or less, the colour channels among
            // them are marked dirty; otherwise that one channel is.
            const DS::ChannelSet channels = e.convertedPlanes.level(0).plane.getChannels();
            const int lowest = *channels.begin();
            e.convertedPlanes.addDirtyRegion(pyramid.pendingRegion(),
                                             lowest <= 12 ? DS::ChannelSet(channels & DS::kColorGroupMask)
                                                          : DS::ChannelSet::of(lowest));
        }
    }
    if (level_ < 0 || nodes_.empty())
        return;
    const int k = level_, step = 1 << k;
    // Pending rectangles are in level 0 texels and are rounded outwards twice, so a partly touched
    // tile counts. At level 1, columns 255 to 259 become 127 to 130, which touches tiles 0 and 1.
    // The shift by 7 stands for the tile size of 128, and the two must change together.
    for (const IRect& d : pyramid.pendingRegion().rects()) {
        if (d.isEmpty())
            continue;
        const IRect lv(d.left >> k, d.top >> k, ceilDivide(d.right, step), ceilDivide(d.bottom, step));
        IRect t(lv.left >> 7, lv.top >> 7, ceilDivide(lv.right, kTileSize), ceilDivide(lv.bottom, kTileSize));
        t.right = std::max(t.right, t.left + 1);
        t.bottom = std::max(t.bottom, t.top + 1);
        t = IRect::intersected(t, tileRange_);
        if (t.isEmpty())
            continue;
        for (int row = t.top; row < t.bottom; ++row)
            for (int col = t.left; col < t.right; ++col) {
                sNodeInfo& n = Node(col - tileRange_.left, row - tileRange_.top);
                // Tiles that are already missing have been counted, so overlapping rectangles do
                // not raise pending_ twice.
                if (n.flags & sNodeInfo::Valid) {
                    n.flags &= ~sNodeInfo::Valid;
                    ++pending_;
                }
            }
    }
}

// Frees the device textures but keeps the layout and the cTexture objects. The next Update finds
// the tiles missing and creates their textures again through Init and Lock.
void cTextureGrid::ReleaseTextures()
{
    pending_ = int(nodes_.size());
    queue_.clear();
    for (sNodeInfo& n : nodes_) {
        n.flags = 0;
        if (n.texture)
            n.texture->Release();
    }
}

} // namespace Orvik::GPU
