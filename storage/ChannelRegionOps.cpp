// Set operations on regions and channel regions: what render caches use to
// intersect, unite and subtract dirty areas group by group.
#include "storage/Region.h"

namespace Orvik::DataStorage {

// An empty side gives an empty result. If either side is a single rectangle, one clip is enough;
// otherwise this region is clipped against each rectangle of other and the pieces are united.
void Region::intersect(const Region& other)
{
    if (rects_.empty())
        return;
    if (other.rects_.empty()) {
        clear();
        return;
    }
    if (&other == this)
        return;
    if (other.rects_.size() == 1) {
        clip(other.rects_.front());
        return;
    }
    if (rects_.size() == 1) {
        // Intersection is symmetric, so the lone rectangle may do the clipping. It is copied first
        // because the assignment replaces rects_.
        const IRect r = rects_.front();
        *this = other;
        clip(r);
        return;
    }
    // Pieces gather in a separate region because each pass needs this one unclipped. The first
    // non-empty cut is swapped in whole, later ones go in rectangle by rectangle.
    Region out;
    for (const IRect& k : other.rects_) {
        Region cut = clipped(k);
        if (out.isEmpty())
            out.swap(cut);
        else
            for (const IRect& r : cut.rects_)
                out.add(r);
    }
    swap(out);
}

Region Region::clipped(const IRect& k) const
{
    Region copy = *this;
    copy.clip(k);
    return copy;
}

namespace {

// Auxiliary ids run from 13 to 17. Id n is bit n of a channel mask and slot n - 13 of the region
// arrays, so 15 is slot 2; the range must match their five elements.
constexpr int kFirstAux = 13;
constexpr int kLastAux = 17;

// Adds src to r rect by rect; an empty r takes src whole.
bool uniteInto(Region& r, const Region& src)
{
    if (r.isEmpty()) {
        r = src;
        return !src.isEmpty();
    }
    bool changed = false;
    for (const IRect& q : src.rects())
        changed |= r.add(q);
    return changed;
}

// Narrows a group's region with op; a group left empty drops out of bits.
template <class Op>
void narrowGroup(Region& r, std::uint32_t group, std::uint32_t& bits, Op&& op)
{
    op(r);
    // The colour channels share one region, so their bits all go together.
    if (r.isEmpty())
        bits &= ~group;
}

// Subtracts from each of groups the region source(id) names (id 0 for the
// colour group); groups left empty drop out of bits.
template <class Source>
bool subtractGroups(Region& color, Region (&aux)[5], std::uint32_t groups, std::uint32_t& bits, Source&& source)
{
    bool changed = false;
    if (groups & kColorGroupMask)
        narrowGroup(color, kColorGroupMask, bits, [&](Region& r) { changed |= r.subtract(source(0)); });
    for (int id = kFirstAux; id <= kLastAux; ++id)
        if (groups & (1u << id))
            narrowGroup(aux[id - kFirstAux], 1u << id, bits, [&](Region& r) { changed |= r.subtract(source(id)); });
    return changed;
}

} // namespace

// Each selected group gets its own copy of region. With an empty region or set nothing is stored,
// so no channel is listed without an area.
ChannelRegion::ChannelRegion(const Region& region, ChannelSet set)
{
    if (region.isEmpty() || set.isEmpty())
        return;
    channels_ = set;
    if (set & kColorGroupMask)
        colorRegion_ = region;
    for (int id = kFirstAux; id <= kLastAux; ++id)
        if (set.contains(id))
            auxRegions_[id - kFirstAux] = region;
}

// Colour channels share one region, so area added for one of them counts for every colour channel
// in channels_. The result is gathered from the region calls alone.
bool ChannelRegion::addRegion(ChannelSet set, const Region& region)
{
    if (region.isEmpty() || set.isEmpty())
        return false;
    channels_ = channels_ | set;
    bool changed = false;
    if (set & kColorGroupMask)
        changed |= colorRegion_.unite(region);
    for (int id = kFirstAux; id <= kLastAux; ++id) {
        if (!set.contains(id))
            continue;
        changed |= uniteInto(auxRegions_[id - kFirstAux], region);
    }
    return changed;
}

bool ChannelRegion::unite(const ChannelRegion& other)
{
    // Uniting with itself adds nothing, and going on would add to a rectangle list while reading
    // it.
    if (&other == this)
        return false;
    channels_ = channels_ | other.channels_;
    bool changed = colorRegion_.unite(other.colorRegion_);
    for (int k = 0; k < 5; ++k) {
        const Region& o = other.auxRegions_[k];
        if (!o.isEmpty())
            changed |= uniteInto(auxRegions_[k], o);
    }
    return changed;
}

void ChannelRegion::intersect(const ChannelRegion& other)
{
    if (channels_.isEmpty() || &other == this)
        return;
    if (other.channels_.isEmpty()) {
        clear();
        return;
    }
    const bool bothColor = (channels_ & kColorGroupMask) && (other.channels_ & kColorGroupMask);
    std::uint32_t bits = channels_ & other.channels_;
    if (bothColor)
        narrowGroup(colorRegion_, kColorGroupMask, bits, [&](Region& r) { r.intersect(other.colorRegion_); });
    else
        colorRegion_.clear();
    for (int id = kFirstAux; id <= kLastAux; ++id) {
        Region& r = auxRegions_[id - kFirstAux];
        if (bits & (1u << id))
            narrowGroup(r, 1u << id, bits, [&](Region& g) { g.intersect(other.auxRegions_[id - kFirstAux]); });
        else
            r.clear();
    }
    channels_ = bits;
}

void ChannelRegion::clip(const IRect& k)
{
    if (channels_.isEmpty())
        return;
    if (k.isEmpty()) {
        clear();
        return;
    }
    std::uint32_t bits = channels_;
    const auto clipTo = [&k](Region& r) { r.clip(k); };
    if (!colorRegion_.isEmpty())
        narrowGroup(colorRegion_, kColorGroupMask, bits, clipTo);
    for (int id = kFirstAux; id <= kLastAux; ++id)
        if (bits & (1u << id))
            narrowGroup(auxRegions_[id - kFirstAux], 1u << id, bits, clipTo);
    channels_ = bits;
}

namespace {

// The groups present in both sets: a group is present when any of its bits is.
std::uint32_t commonGroups(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t g = a & b & ~kColorGroupMask;
    // The whole colour mask is set even when the two sides name different colour channels, because
    // they are stored, and so subtracted from, as one region.
    if ((a & kColorGroupMask) && (b & kColorGroupMask))
        g |= kColorGroupMask;
    return g;
}

} // namespace

bool ChannelRegion::subtract(ChannelSet set, const Region& region)
{
    const std::uint32_t groups = commonGroups(set, channels_);
    if (!groups || region.isEmpty())
        return false;
    std::uint32_t bits = channels_;
    // The lambda states its return type because a deduced one would drop the reference and copy
    // the region on each call.
    const bool changed =
        subtractGroups(colorRegion_, auxRegions_, groups, bits, [&](int) -> const Region& { return region; });
    channels_ = bits;
    return changed;
}

bool ChannelRegion::subtract(const ChannelRegion& other)
{
    // Handled apart because subtracting a region from itself would change the rectangles being
    // read.
    if (&other == this) {
        const bool any = !channels_.isEmpty();
        clear();
        return any;
    }
    const std::uint32_t groups = commonGroups(channels_, other.channels_);
    if (!groups)
        return false;
    std::uint32_t bits = channels_;
    const bool changed = subtractGroups(colorRegion_, auxRegions_, groups, bits, [&](int id) -> const Region& {
        return id ? other.auxRegions_[id - kFirstAux] : other.colorRegion_;
    });
    channels_ = bits;
    return changed;
}

// For ids 1 to 12 the area leaves the region shared by all colour channels, for 13 to 17 just the
// channel's own. An id not in channels_ changes nothing and returns false.
bool ChannelRegion::subtractChannel(int id, const Region& region)
{
    if (region.isEmpty() || !channels_.contains(id))
        return false;
    if (id >= 1 && id <= 12)
        return subtract(ChannelSet(kColorGroupMask), region);
    if (id >= kFirstAux && id <= kLastAux)
        return subtract(ChannelSet::of(id), region);
    return false;
}

// Clearing one colour channel empties the shared region, so every colour bit goes with it. Ids
// outside 1 to 17 are ignored.
void ChannelRegion::clearChannel(int id)
{
    if (id >= 1 && id <= 12) {
        colorRegion_.clear();
        channels_ = channels_ & ~kColorGroupMask;
    } else if (id >= kFirstAux && id <= kLastAux) {
        auxRegions_[id - kFirstAux].clear();
        channels_ = channels_ & ~(1u << id);
    }
}

// A channel missing from channels_ adds nothing, while one matching colour channel brings in the
// whole colour region.
Region ChannelRegion::unitedRegion(ChannelSet set) const
{
    const std::uint32_t groups = set & channels_;
    Region out;
    if (groups & kColorGroupMask)
        out = colorRegion_;
    for (int id = kFirstAux; id <= kLastAux; ++id) {
        if (!(groups & (1u << id)))
            continue;
        uniteInto(out, auxRegions_[id - kFirstAux]);
    }
    return out;
}

Region ChannelRegion::totalRegion() const
{
    Region out = colorRegion_;
    for (const Region& r : auxRegions_)
        uniteInto(out, r);
    return out;
}

} // namespace Orvik::DataStorage
