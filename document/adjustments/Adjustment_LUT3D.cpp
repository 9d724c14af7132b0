/*
 * Sends red, green and blue through a shared LUT and copies alpha, or copies the source when there
 * are no usable numbers. Apply has the LUT library fill the settings record while holding
 * loadLock_, takes its own shared pointer, and maps the pixels after the lock is released. Saving,
 * loading, comparing and copying go through the same lock. applyTile is a separate way in that
 * receives its LUT as an argument and uses no record.
 */
#include "document/adjustments/Adjustment_LUT3D.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/LUTLibrary.h"
#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <tuple>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

// Bits 2, 3 and 4 together, 0x1C; GetWorkingFormat accepts a colour set only if it equals exactly
// this.
constexpr std::uint32_t kRGBBits = (1u << 2) | (1u << 3) | (1u << 4);
constexpr int kAlphaId = 13;

} // namespace

Adjustment_LUT3D::sParams& Adjustment_LUT3D::sParams::operator=(sParams&& o) noexcept
{
    // Without this test a self-move would clear the comments and drop the LUT further down.
    if (this == &o)
        return *this;
    // The swaps leave o holding this record's former texts, while its comments and LUT end up
    // empty. The move constructor starts from default members, so there o receives empty texts.
    name.swap(o.name);
    title.swap(o.title);
    copyright.swap(o.copyright);
    author.swap(o.author);
    editorData.swap(o.editorData);
    comments = std::move(o.comments);
    o.comments.clear();
    lut = std::move(o.lut);
    o.lut.reset();
    editCount = o.editCount;
    trilinear = o.trilinear;
    return *this;
}

Adjustment_LUT3D::Adjustment_LUT3D()
{
    setObjectName(QStringLiteral("LUT3D"));
}

// Reads o's record under o's lock, since a render may be filling it at that moment; the new object
// has a mutex of its own.
Adjustment_LUT3D::Adjustment_LUT3D(const Adjustment_LUT3D& o) : Adjustment(o), params(o.lockedParams()) {}

Adjustment_LUT3D::sParams Adjustment_LUT3D::lockedParams() const
{
    const std::lock_guard<std::mutex> hold(loadLock_);
    return params;
}

Adjustment_LUT3D* Adjustment_LUT3D::Clone() const
{
    return new Adjustment_LUT3D(*this);
}

bool Adjustment_LUT3D::IsEqual(const Adjustment& other) const
{
    // Another adjustment type yields a null pointer here and compares unequal.
    const auto* o = dynamic_cast<const Adjustment_LUT3D*>(&other);
    if (!o)
        return false;
    if (o == this)
        return true;
    // One lock at a time: the two records are compared as copies.
    const auto key = [](const Adjustment_LUT3D& a) {
        const std::lock_guard<std::mutex> hold(a.loadLock_);
        // The LUT's numbers take no part, so a record still waiting for its first load equals a
        // loaded one with the same name, edit count and trilinear flag.
        return std::make_tuple(a.params.name, a.params.editCount, a.params.trilinear);
    };
    return key(*o) == key(*this);
}

void Adjustment_LUT3D::GetWorkingFormat(ChannelSet& channels, int&, ProfileRef& profile) const
{
    // A plane that already has exactly the RGB colours keeps its format and profile. Otherwise the
    // set becomes RGB, plus alpha if it was asked for, and the profile is replaced by an empty
    // one.
    if ((channels.bits() & kColorGroupMask) == kRGBBits)
        return;
    channels = ChannelSet(kRGBBits | (channels.contains(kAlphaId) ? 1u << kAlphaId : 0u));
    profile = ProfileRef();
}

void Adjustment_LUT3D::Save(SettingsGroupRW& group) const
{
    QString name;
    {
        // The name is copied out so that the lock is not held while the settings are written.
        const std::lock_guard<std::mutex> hold(loadLock_);
        name = params.name;
    }
    SettingsGroupRW g(group, QStringLiteral("LUT3D"));
    g.setValue(QStringLiteral("Name"), name);
}

void Adjustment_LUT3D::Load(const SettingsGroupRO& group)
{
    const QString name = SettingsGroupRO(group, QStringLiteral("LUT3D")).value(QStringLiteral("Name")).toString();
    const std::lock_guard<std::mutex> hold(loadLock_);
    // Another name must not keep the old numbers: with data the record would
    // never be looked up again.
    if (name != params.name)
        params.lut.reset();
    params.name = name;
    params.editCount = 0;
}

void Adjustment_LUT3D::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                             ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    if ((region.channels().bits() & kColorGroupMask) == 0)
        return;
    cLUT_1D3_3D::ptr_t lut;
    bool trilinear = false;
    {
        const std::lock_guard<std::mutex> hold(loadLock_);
        LUTLibrary* library = LUTLibrary::instance();
        // Testing hasData first means the library is asked only while the numbers are lacking. The
        // lock covers the load, so a second render of this adjustment waits and then finds the
        // record filled.
        if (params.hasData() || (library && library->ensureLoaded(params)))
            lut = params.lut;
        trilinear = params.trilinear;
    }
    if (lut && (lut->has1D || lut->has3D)) {
        const bool differ = &source != &destination;
        if (differ && region.channels().contains(kAlphaId)) {
            const DataChannel* a = source.getChannel(kAlphaId);
            const Region& r = region.region(kAlphaId);
            if (a && destination.hasChannel(kAlphaId) && !r.isEmpty())
                destination.getWritableChannel(kAlphaId)->copyRects(*a, r.rects(), {0, 0});
        }
        // The mapping takes one region for all channels, so the rectangles of ids 13 (alpha) to 17
        // are joined to those of the colours.
        Region rects = region.colorRegion();
        for (int id = 13; id <= 17; ++id)
            rects.unite(region.region(id));
        applyLUT(destination.defaultType(), rects, progress, source, destination, *lut, trilinear);
        return;
    }
    AdjustmentSupport::copyUntouched(source, destination, region, 0);
}

bool Adjustment_LUT3D::applyTile(cLUT_1D3_3D::ptr_t lut, bool trilinear, const PixelPlane& source,
                                 PixelPlane& destination, const Region& rects, ProgressData* progress)
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    // Holds a reference until the return, so the LUT stays alive even if the caller drops its own.
    const cLUT_1D3_3D::ptr_t held = std::move(lut);
    if (rects.isEmpty())
        return true;
    const bool differ = &source != &destination;
    // Without a table the preview shows the source unchanged; in place there is nothing to copy.
    if (!held || (!held->has1D && !held->has3D)) {
        if (differ)
            copyData(destination, source, rects, {0, 0});
        return true;
    }
    if (differ && destination.hasChannel(kAlphaId) && source.hasChannel(kAlphaId))
        destination.getWritableChannel(kAlphaId)->copyRects(*source.getChannel(kAlphaId), rects.rects(), {0, 0});
    applyLUT(destination.defaultType(), rects, progress, source, destination, *held, trilinear);
    // Read after the mapping, so on false the destination may be only partly written.
    return !(progress && progress->isCancelled());
}

} // namespace Orvik::Document
