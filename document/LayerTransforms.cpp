// MoveBy and ApplyTransform of raster layers, selections and smart objects.
// A transform always writes into new storage and installs it only once the
// resampler has finished, so a cancelled drag leaves the layer untouched.

#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SmartFilterCache.h"
#include "document/Selection.h"
#include "document/layers/LayerTransform.h"
#include "document/layers/TransformRecord.h"
#include "document/transform/Resample.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <cmath>
#include <cstdint>

namespace Orvik::Document {

namespace {

using DataStorage::DataChannel;
using Orvik::Detail::Matrix3x3;
using XFormUtils::sXForm;
using XFormUtils::StorageGeometry;

Document::Detail::Interpolation interpolationFor(std::uint32_t flags)
{
    // Either bit of 0x401 selects Nearest and wins over 0x800: flags 0xC00 give Nearest, 0x800
    // Bilinear and 0 Bicubic.
    if (flags & 0x401)
        return Document::Detail::Nearest;
    if (flags & 0x800)
        return Document::Detail::Bilinear;
    return Document::Detail::Bicubic;
}

bool cancelled(const DataStorage::ProgressData* progress)
{
    // Without a progress object the work cannot be cancelled.
    return progress && progress->isCancelled();
}

bool usable(const sXForm& record)
{
    // Comparing this way also turns away a NaN size.
    return record.size.x > 0 && record.size.y > 0;
}

// Source storage to the record's new document position.
Matrix3x3 composed(const sXForm& source, const sXForm& record)
{
    // Factors apply from left to right. With a source matrix moving by 10, a record position of 10
    // and a record matrix moving by 25, storage x 0 goes to 10, back to 0 and then to 25.
    return source.matrix * Matrix3x3::translation(-record.position.x, -record.position.y) * record.matrix;
}

// The content bounds of a layer that may be shared: never cached here.
IRect contentBounds(const Layer& layer)
{
    // The cached bounds count only when neither flag is set. Otherwise they are computed and
    // returned without being stored, because the layer is const and may be in use elsewhere.
    if (!(layer.GetFlags() & (Layer::BoundsInFull | Layer::BoundsDirty)))
        return layer.CachedBounds();
    const PlanePtr& pixels = layer.GetPixels();
    if (!pixels || pixels->width() <= 0 || pixels->height() <= 0)
        return {};
    const DataChannel* alpha = pixels->getChannel(DataStorage::kChAlpha);
    // Without an alpha channel the whole plane counts as content.
    return alpha ? DataChannel::dataBounds(*alpha, alpha->rect()) : pixels->rect();
}

DRect toDouble(const IRect& r)
{
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

// Destination storage pixel to source storage pixel.
Matrix3x3 storageToSource(const Matrix3x3& c, const StorageGeometry& g)
{
    // Undoes the placement of the box in its storage, then the transform. With box.left 100 and
    // shift.x 3, destination pixel 3 becomes document x 100 before the inverse is applied. The
    // same snapping is used in wholePixelMove, so both paths agree on the position.
    return Matrix3x3::translation(g.box.left - g.shift.x, g.box.top - g.shift.y) *
           XFormUtils::SnapTranslation(c).inverted();
}

// Where a pure (snapped) move puts the source's pixel (0, 0) in the new
// storage; false for anything else, which is resampled.
bool wholePixelMove(const Matrix3x3& c, const StorageGeometry& g, IPoint& at)
{
    const Matrix3x3 snapped = XFormUtils::SnapTranslation(c);
    constexpr double kLimit = 1 << 30;
    // The limit keeps the conversions to int below in range, and the negated comparisons also
    // reject NaN.
    if (!snapped.isTranslation() || !(std::fabs(snapped(2, 0)) < kLimit) || !(std::fabs(snapped(2, 1)) < kLimit))
        return false;
    // For a move by 25 with box.left 29 and shift.x 3, at.x is 25 - 29 + 3 = -1. Source pixel 4,
    // which moves to document x 29, then lands at storage pixel 3, the start of the box.
    at = {int(snapped(2, 0)) - g.box.left + g.shift.x, int(snapped(2, 1)) - g.box.top + g.shift.y};
    return true;
}

IRect destinationRect(const StorageGeometry& g)
{
    // The box may start inside the storage, at the shift, so only this part of the target is
    // resampled.
    return {g.shift.x, g.shift.y, g.shift.x + g.box.width(), g.shift.y + g.box.height()};
}

template <class T>
bool resampleChannelAs(const DataChannel& source, DataChannel& target, const IRect& rect, const Matrix3x3& toSource,
                       Document::Detail::Interpolation mode, DataStorage::ProgressData* progress)
{
    switch (mode) {
    case Document::Detail::Bilinear:
        return Document::Detail::resampleChannelBilinear<T>(source, target, source.rect(), rect, toSource,
                                                            progress, T(0));
    case Document::Detail::Bicubic:
        return Document::Detail::resampleChannelBicubic<T>(source, target, source.rect(), rect, toSource,
                                                           progress, T(0), true);
    default:
        return Document::Detail::resampleChannelNearest<T>(source, target, source.rect(), rect, toSource,
                                                           progress, T(0));
    }
}

// The element type picks the template instance, and source and target must share it. An
// unsupported type returns false, which Selection::ApplyTransform passes on without replacing its
// channel.
bool resampleChannel(const DataChannel& source, DataChannel& target, const IRect& rect, const Matrix3x3& toSource,
                     Document::Detail::Interpolation mode, DataStorage::ProgressData* progress)
{
    switch (source.type()) {
    case DataStorage::kTypeUInt8: return resampleChannelAs<std::uint8_t>(source, target, rect, toSource, mode, progress);
    case DataStorage::kTypeUInt16:
        return resampleChannelAs<std::uint16_t>(source, target, rect, toSource, mode, progress);
    case DataStorage::kTypeFloat: return resampleChannelAs<float>(source, target, rect, toSource, mode, progress);
    default: return false;
    }
}

} // namespace

void RasterLayer::ApplyTransform(const Layer* source, const sXForm& record, ISize,
                                 DataStorage::tBufferMgr<DataStorage::PixelPlane>*, std::uint32_t flags,
                                 DataStorage::ProgressData* progress)
{
    if (!source || !usable(record))
        return;
    // Held here: source may be this layer, whose slot is replaced below.
    const PlanePtr plane = source->GetPixels();
    // Bounds and transform are read from the source and not from this layer, so repeated steps of
    // a drag can start from the same original instead of adding up.
    const IRect bounds = contentBounds(*source);
    sXForm st;
    source->GetTransform(st);
    const Matrix3x3 c = composed(st, record);
    const StorageGeometry g = XFormUtils::TransformToStorage(toDouble(bounds), c);
    // With nothing to resample only the offset is taken over, and the pixels stay as they are.
    if (!plane || plane->width() <= 0 || bounds.isEmpty() || g.size.isEmpty()) {
        flags_ |= ContentToFit;
        offset_ = g.offset;
        return;
    }
    PlanePtr target = PlanePtr::make(plane->getChannels(), plane->defaultType(), g.size, plane->profile());
    // A pure move copies (whole tiles are shared when it keeps the grid).
    IPoint at;
    // Stays true on the copy path, which reports no result of its own.
    bool done = true;
    if (wholePixelMove(c, g, at))
        DataStorage::copyData(*target.data(), *plane, bounds, {at.x + bounds.left, at.y + bounds.top});
    else
        done = Document::Detail::transformPlane(*plane, *target.data(), destinationRect(g), storageToSource(c, g),
                                                interpolationFor(flags), progress, nullptr);
    // Cancellation is tested besides the result because the copy path does not look at progress.
    if (!done || cancelled(progress))
        return;
    pixels_ = target;
    offset_ = g.offset;
    flags_ |= ContentToFit | PositionChanged;
}

// Follows the raster layer's steps for a single channel. False means that nothing was installed,
// and a smart object transforming its filter masks gives up on it.
bool Selection::ApplyTransform(const Selection* source, const sXForm& record,
                               DataStorage::tBufferMgr<DataStorage::PixelPlane>*, std::uint32_t flags,
                               DataStorage::ProgressData* progress)
{
    if (!source || !usable(record))
        return false;
    // Holds the channel, since source may be this selection, whose channel is replaced at the end.
    const ChannelPtr channel = source->Channel();
    const IRect bounds = source->CurrentBounds();
    sXForm st;
    source->GetTransform(st);
    const Matrix3x3 c = composed(st, record);
    const StorageGeometry g = XFormUtils::TransformToStorage(toDouble(bounds), c);
    if (!channel || channel->width() <= 0 || bounds.isEmpty() || g.size.isEmpty()) {
        flags_ |= ToFit;
        offset_ = g.offset;
        // An empty selection counts as success, so one empty filter mask does not stop the
        // transform of its smart object.
        return true;
    }
    ChannelPtr target = ChannelPtr::make(g.size, channel->type());
    IPoint at;
    if (wholePixelMove(c, g, at))
        target.data()->copyRect(*channel, bounds, {at.x + bounds.left, at.y + bounds.top});
    else if (!resampleChannel(*channel, *target.data(), destinationRect(g), storageToSource(c, g),
                              interpolationFor(flags), progress))
        return false;
    if (cancelled(progress))
        return false;
    channel_ = target;
    offset_ = g.offset;
    flags_ |= Changed;
    return true;
}

void SmartObjectLayer::GetTransform(sXForm& record) const
{
    if (objectFlags_ & PixelEdit) {
        Layer::GetTransform(record);
        return;
    }
    // A placement whose size is not positive counts as unset.
    if (placement_.size.x > 0 && placement_.size.y > 0) {
        record = placement_;
        return;
    }
    // Without a placement the record describes the source plane at its natural size, at the
    // transformed origin. Without a source plane it stays reset.
    record.Reset();
    if (sourcePlane_ && sourcePlane_->width() > 0 && sourcePlane_->height() > 0)
        record.SetGeometry(transformedOrigin_,
                           DPoint{double(sourcePlane_->width()), double(sourcePlane_->height())});
}

void SmartObjectLayer::MoveBy(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Both origins move together. UseRendered copies transformedOrigin_ into offset_, so moving
    // offset_ alone would be undone there.
    transformedOrigin_.x += dx;
    transformedOrigin_.y += dy;
    offset_.x += dx;
    offset_.y += dy;
    // An unset placement needs no change, because GetTransform then falls back to the origin moved
    // above.
    if (placement_.size.x > 0 && placement_.size.y > 0)
        placement_.SetGeometry(DPoint{placement_.position.x + dx, placement_.position.y + dy}, placement_.size);
    // Fetched once, after any stale cache has been dropped; null means the cache steps below are
    // skipped.
    sBaseSOFsCache* cache = FilterCache().get();
    if (cache && !filters_.empty())
        objectFlags_ |= FiltersChanged;
    // Filter masks move with the object; they are shared with earlier states.
    for (sSmartFilter& f : filters_) {
        if (!f.mask)
            continue;
        const std::uint32_t id = f.mask->GetId();
        // The mask the workspace shows as its selection is that very object.
        if (cache && cache->ShowsAsActiveSelection(id))
            if (Selection* taken = cache->TakeBackFilterMask(*this, id)) {
                // The area is taken before the move, so the cache is also told about the place the
                // mask has left.
                DataStorage::Region area(FilterMaskArea(*taken));
                taken->MoveBy(dx, dy);
                cache->InvalidateLayerArea(*taken, area);
                // Going on would move this mask a second time.
                continue;
            }
        f.mask.detach()->MoveBy(dx, dy);
        if (cache)
            cache->RequestMaskThumbnail(id);
    }
    // Lets a later Validate take up the filters even when bit 0 of its flags is set.
    flags_ |= ContentToFit;
}

namespace {

bool isPureRotation(const sXForm& r)
{
    constexpr double eps = Matrix3x3::kEpsilon;
    // Position, translation and pivot are not looked at, and an angle of 0 passes too.
    return std::fabs(r.scaleX - 1) <= eps && std::fabs(r.scaleY - 1) <= eps && std::fabs(r.shearX) <= eps &&
           std::fabs(r.shearY) <= eps && std::fabs(r.perspectiveX) <= eps && std::fabs(r.perspectiveY) <= eps;
}

// The filter masks' own record in direct mode: the change of placement,
// applied over the whole document.
sXForm directMaskRecord(const sXForm& from, const sXForm& to, ISize documentSize)
{
    sXForm m;
    m.SetParams(sXForm::Difference(from, to));
    // Masks are placed in the document and not in the object's source plane, so the record spans
    // the document from its origin.
    m.SetGeometry(DPoint{0, 0}, DPoint{double(documentSize.width), double(documentSize.height)});
    // Only the change is added: a translation going from 10 to 25 adds 15 to what the record
    // already has.
    m.translation.x += to.translation.x - from.translation.x;
    m.translation.y += to.translation.y - from.translation.y;
    m.pivot.x += to.pivot.x - from.pivot.x;
    m.pivot.y += to.pivot.y - from.pivot.y;
    // The fields above were written directly, so the matrix has to be rebuilt from them.
    m.UpdateMatrix();
    return m;
}

} // namespace

// Resamples the original source plane through the combined transform, and not the plane left by an
// earlier transform, so loss from repeated resampling does not build up. The result is gathered in
// next, with masks first, then placement and plane, and its members are copied into this layer at
// the end.
void SmartObjectLayer::ApplyTransform(const Layer* sourceLayer, const sXForm& record, ISize documentSize,
                                      DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers,
                                      std::uint32_t flags, DataStorage::ProgressData* progress)
{
    if (!sourceLayer || !usable(record))
        return;
    sBaseSOFsCache* cache = FilterCache().get();
    // Null when the source is another kind of layer; the masks then come from this object's own
    // list.
    const auto* source = qobject_cast<const SmartObjectLayer*>(sourceLayer);
    // Everything below is built on the side and taken over at the end.
    SmartObjectLayer next(*this);
    // In direct mode the record holds the final parameters of the placement; otherwise it holds a
    // change to be applied to it.
    const bool direct = buffers && XFormUtils::IsDirectXForm(*buffers);
    sXForm sourcePlacement;
    sourceLayer->GetTransform(sourcePlacement);

    bool anyMask = false;
    for (const sSmartFilter& f : next.filters_)
        anyMask = anyMask || f.mask;
    if (anyMask) {
        // Masks need the change in both modes, so a direct record is first turned into a
        // difference.
        const sXForm maskRecord = direct ? directMaskRecord(sourcePlacement, record, documentSize) : record;
        for (std::size_t i = 0; i < next.filters_.size(); ++i) {
            sSmartFilter& f = next.filters_[i];
            if (!f.mask)
                continue;
            // This layer's own filter list keeps the mask as it was alive.
            const Selection::ptr_t kept = f.mask;
            const Selection* from = kept.get();
            // The source's mask at the same index is preferred, so repeated steps start from the
            // mask as it was before the transform. A shorter list or an empty slot falls back to
            // this object's own.
            if (source && i < source->filters_.size() && source->filters_[i].mask)
                from = source->filters_[i].mask.get();
            const std::uint32_t id = kept->GetId();
            // A mask shown as the active selection is changed in place, because the selection is
            // that object and a detached copy would not be seen.
            Selection* taken = cache && cache->ShowsAsActiveSelection(id) ? cache->TakeBackFilterMask(*this, id) : nullptr;
            DataStorage::Region area;
            if (taken) {
                area = DataStorage::Region(FilterMaskArea(*taken));
                // Read again after TakeBackFilterMask, which is given this object, so next refers
                // to the mask now in the list.
                f.mask = filters_[i].mask;
            }
            Selection* target = taken ? taken : f.mask.detach();
            // Leaves before the planes and placement of next are taken over.
            if (!target->ApplyTransform(from, maskRecord, buffers, flags, progress))
                return;
            if (taken)
                cache->InvalidateLayerArea(*taken, area);
            else if (cache)
                cache->RequestMaskThumbnail(id);
        }
        // Filter results depend on their masks, so the stack has to run again.
        next.MarkFiltersDirty();
    }
    next.flags_ |= ContentToFit;

    const Matrix3x3 c = composed(sourcePlacement, record);
    sXForm placement = sourcePlacement;
    if (direct) {
        placement.SetParams(record.GetParams());
    } else if (isPureRotation(record)) {
        // Adding angles avoids a decomposition: 30 and 15 give 45, with scale and shear kept as
        // they were.
        placement.angle = sourcePlacement.angle + record.angle;
    } else {
        const DPoint centre = sourcePlacement.pivot;
        XFormUtils::Decomposition d;
        // The translation puts the source's pivot at the origin of the decomposed matrix, so the
        // parameters are found about that point.
        if (XFormUtils::DecomposeTransform(Matrix3x3::translation(centre.x, centre.y) * c, d))
            placement.SetParams({float(d.angle), d.scaleX, d.scaleY, d.shearX, d.shearY, d.perspectiveX,
                                 d.perspectiveY});
    }

    // Stands when there is no source or the mapped box is empty; otherwise the resampled plane
    // replaces it below.
    next.transformedPlane_ = next.sourcePlane_;
    if (next.sourcePlane_ && next.sourcePlane_->width() > 0 && next.sourcePlane_->height() > 0) {
        const PlanePtr& src = next.sourcePlane_;
        const DRect mapped = c.mapRect(DRect{0, 0, double(src->width()), double(src->height())});
        const IRect box = XFormUtils::ToIntRect(mapped, true);
        // The placement keeps the unrounded corner and the source's unscaled size, with scale held
        // in the parameters. Storing the whole-pixel box instead would add a rounding error with
        // each transform.
        placement.SetGeometry(DPoint{mapped.left, mapped.top}, DPoint{double(src->width()), double(src->height())});
        // Provisional: after resampling, the dirty bit below has the bounds recomputed from alpha.
        next.transformedBounds_ = box;
        if (!box.isEmpty()) {
            // Pixel (0, 0) of the new plane lies at the corner of the box, so the origin follows
            // the box and not the placement's exact corner.
            next.transformedOrigin_ = {double(box.left), double(box.top)};
            PlanePtr target = PlanePtr::make(src->getChannels(), src->defaultType(),
                                             ISize{box.width(), box.height()}, src->profile());
            // No shift is needed here, unlike in storageToSource, because the target is exactly as
            // large as the box.
            const Matrix3x3 toSource =
                Matrix3x3::translation(box.left, box.top) * XFormUtils::SnapTranslation(c).inverted();
            if (!Document::Detail::transformPlane(*src, *target.data(), {0, 0, box.width(), box.height()},
                                                  toSource, interpolationFor(flags), progress, nullptr))
                return;
            next.transformedPlane_ = target;
            next.objectFlags_ |= TransformedBoundsDirty;
        }
    }
    // The last test before the result is taken over, for a cancel that came after the resampler
    // finished.
    if (cancelled(progress))
        return;
    next.placement_ = placement;
    // Filter output made for the old placement no longer fits, even when no filter has a mask.
    if (next.HasActiveFilters())
        next.objectFlags_ |= FiltersChanged;
    // Shows the transformed but unfiltered plane; with active filters, a later Validate replaces
    // it once they have run.
    next.UseRendered();

    // Take the result over; identity, name and thumbnails stay this layer's.
    pixels_ = next.pixels_;
    offset_ = next.offset_;
    bounds_ = next.bounds_;
    flags_ = next.flags_;
    sourcePlane_ = next.sourcePlane_;
    transformedPlane_ = next.transformedPlane_;
    transformedOrigin_ = next.transformedOrigin_;
    transformedBounds_ = next.transformedBounds_;
    objectFlags_ = next.objectFlags_;
    placement_ = next.placement_;
    // Brings in the transformed masks along with the FiltersChanged bit copied above, so the list
    // and its pending work agree.
    filters_ = next.filters_;
}

} // namespace Orvik::Document
