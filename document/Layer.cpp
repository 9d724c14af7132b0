/*
 * Holds the state shared by the layer kinds and brings it up to date on demand. Content and mask
 * run in parallel: each has an offset, cached bounds and flag bits that tell whether the bounds
 * need a scan and the storage a fit. Setters raise the bits, the bounds getters rescan through
 * CalcBounds or UpdateMaskBounds, and both update functions share one incremental rule.
 * validateBase then fits the mask and aligns profile, blend channels and thumbnail keys with the
 * document, while fitContent rebuilds the content plane. Kinds with pixels take part by overriding
 * contentSlot and GetPixels.
 */
#include "document/Layer.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/StorageFit.h"
#include "document/layers/TransformRecord.h"

#include <QImage>

#include <cmath>

namespace Orvik::Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;

namespace {

// The colour family of a channel set: RGB, Lab, CMYK, Gray, Indexed or none.
enum class Family { None, Rgb, Lab, Cmyk, Gray, Indexed };

// Any subset of one family's bits counts as that family, and a mix gives None: 0x14 lies within
// 0x1C and is Rgb, while 0x24 also has a bit of 0x1E0 and is None. Zero has to be caught first,
// since it would pass the Rgb test.
Family familyOf(ChannelSet set)
{
    const std::uint32_t c = set.bits() & DataStorage::kColorGroupMask;
    if (c == 0)
        return Family::None;
    if ((c & ~0x1Cu) == 0)
        return Family::Rgb;
    if ((c & ~0xE00u) == 0)
        return Family::Lab;
    if ((c & ~0x1E0u) == 0)
        return Family::Cmyk;
    if (c == 0x2)
        return Family::Gray;
    if (c == 0x1000)
        return Family::Indexed;
    return Family::None;
}

constexpr std::uint32_t kAlphaBit = 1u << DataStorage::kChAlpha;
constexpr std::uint32_t kMaskBit = 1u << DataStorage::kChMask;
constexpr std::uint32_t kVMaskBit = 1u << DataStorage::kChVMask;

} // namespace

Layer::Layer() = default;

// The members are listed by hand. A field added to the class must be added here too, or copies of
// a layer start with its default value.
Layer::Layer(const Layer& o)
    : Scriptable(o), isGroup_(o.isGroup_), id_(o.id_), name_(o.name_), flags_(o.flags_), locks_(o.locks_), offset_(o.offset_),
      bounds_(o.bounds_), maskOffset_(o.maskOffset_), maskBounds_(o.maskBounds_), mask_(o.mask_),
      vectorMask_(o.vectorMask_), combiner_(o.combiner_), blendChannels_(o.blendChannels_),
      combinerFilter_(o.combinerFilter_), effects_(o.effects_), contentThumbnails_(o.contentThumbnails_),
      maskThumbnails_(o.maskThumbnails_)
{
}

Layer::~Layer() = default;

bool Layer::IsVisible() const
{
    return (flags_ & Visible) && !blendChannels_.isEmpty();
}

// Without a content plane that has area, the record stays in its reset state.
void Layer::GetTransform(XFormUtils::sXForm& record) const
{
    record.Reset();
    const PlanePtr& pixels = GetPixels();
    if (pixels && pixels->width() > 0 && pixels->height() > 0)
        record.SetGeometry(offset_, DPoint{double(pixels->width()), double(pixels->height())});
}

void Layer::MoveBy(double, double) {}

void Layer::ApplyTransform(const Layer*, const XFormUtils::sXForm&, ISize,
                           DataStorage::tBufferMgr<DataStorage::PixelPlane>*, std::uint32_t,
                           DataStorage::ProgressData*)
{
}

// The plane is static because the function returns a reference, which must stay valid after the
// call.
const PlanePtr& Layer::GetPixels() const
{
    static const PlanePtr empty = PlanePtr::make();
    return empty;
}

void Layer::Validate(const DocumentData& document, std::uint32_t flags)
{
    validateBase(document, flags);
}

void Layer::ApplyMask() {}

void Layer::SetCombiner(const LayerCombiner::ptr_t& combiner)
{
    combiner_ = combiner;
}

void Layer::SetBlendChannels(ChannelSet channels)
{
    blendChannels_ = channels;
}

void Layer::SetCombinerFilter(const LayerCombinerFilter::ptr_t& filter)
{
    combinerFilter_ = filter;
}

const Layer::ptr_t& Layer::FindLayer(std::uint32_t) const
{
    return nullSlot<ptr_t>();
}

Layer::ptr_t& Layer::FindLayerForEdit(std::uint32_t)
{
    return nullSlot<ptr_t>();
}

void Layer::Accept(LayerVisitor& visitor)
{
    visitor.VisitLayer(this);
}

// Only an exact match counts as no change here, so a move by a fraction of a pixel is kept.
// PositionChanged combines BoundsDirty and ContentToFit, so the next GetBounds recalculates.
void Layer::SetOffset(double x, double y)
{
    if (x == offset_.x && y == offset_.y)
        return;
    offset_ = {x, y};
    flags_ |= PositionChanged;
}

// Compares whole pixels: an offset of (10.6, 4.2) set to (10, 4) keeps its fraction and raises no
// flag. SetMaskOffset follows the same rule.
void Layer::SetOffset(const IPoint& p)
{
    if (Detail::floorPoint(offset_) == p)
        return;
    offset_ = {double(p.x), double(p.y)};
    flags_ |= PositionChanged;
}

void Layer::SetMaskOffset(const IPoint& p)
{
    if (Detail::floorPoint(maskOffset_) == p)
        return;
    maskOffset_ = {double(p.x), double(p.y)};
    flags_ |= MaskChanged;
}

// The flags go up for a null mask as well, so that the next GetMaskBounds drops the bounds of the
// mask that was there before.
void Layer::SetMask(const ChannelPtr& mask)
{
    flags_ |= MaskChanged;
    if (mask && (mask->width() <= 0 || mask->height() <= 0))
        mask_.reset();
    else
        mask_ = mask;
}

// The flag is raised before the caller writes. Calling GetMaskBounds in between clears the dirty
// bit again, so finish writing first or fetch the slot anew for later edits.
ChannelPtr& Layer::MaskForEdit()
{
    flags_ |= MaskChanged;
    return mask_;
}

// The bounds are measured in the mask channel's own pixels, so a move leaves them valid. Only the
// fit to the document has to be checked again, hence MaskToFit without MaskBoundsDirty.
void Layer::MoveMaskBy(double dx, double dy)
{
    maskOffset_.x += dx;
    maskOffset_.y += dy;
    flags_ |= MaskToFit;
}

// With computed false, bits already pending stay set, and the next GetBounds replaces the value
// stored here.
void Layer::SetBounds(const IRect& bounds, bool computed)
{
    bounds_ = bounds.isEmpty() ? IRect() : bounds;
    if (computed)
        flags_ &= ~std::uint32_t(BoundsInFull | BoundsDirty);
}

const IRect& Layer::GetBounds()
{
    if (flags_ & (BoundsInFull | BoundsDirty))
        CalcBounds(nullptr);
    return bounds_;
}

void Layer::SetMaskBounds(const IRect& bounds, bool computed)
{
    maskBounds_ = bounds.isEmpty() ? IRect() : bounds;
    if (computed)
        flags_ &= ~std::uint32_t(MaskBoundsInFull | MaskBoundsDirty);
}

// While there is no mask, MaskBoundsInFull stays set and each call runs the update again, which
// returns at once. A mask set later therefore gets a full scan.
const IRect& Layer::GetMaskBounds()
{
    if (flags_ & (MaskBoundsInFull | MaskBoundsDirty))
        UpdateMaskBounds(nullptr);
    return maskBounds_;
}

namespace {

// The incremental rule of both bounds; inFull and dirty are the flag bits.
void updateBoundsWith(const DataChannel* channel, const IRect* area, std::uint32_t& flags, std::uint32_t inFull,
                      std::uint32_t dirty, IRect& bounds)
{
    // Without samples the bounds are empty, and inFull makes sure that a channel arriving later is
    // scanned as a whole.
    if (!channel || channel->width() <= 0 || channel->height() <= 0) {
        if (!(flags & inFull)) {
            flags |= inFull;
            flags &= ~dirty;
            bounds = IRect();
        }
        return;
    }
    // A null or empty area means that the extent of the change is unknown, so the whole channel is
    // scanned. A given area must cover everything changed since the bounds were last valid,
    // because the dirty bit is cleared on the strength of it.
    IRect scan = channel->rect();
    if (area && !area->isEmpty() && !(flags & inFull) && !bounds.isEmpty()) {
        const IRect& a = *area;
        // An edit strictly inside touches none of the outermost rows and columns, so the bounds
        // hold: 20 to 80 within 10 to 90 needs no scan. An edit starting at 10 could erase the
        // edge and does.
        if (a.left > bounds.left && a.top > bounds.top && a.right < bounds.right && a.bottom < bounds.bottom) {
            flags &= ~dirty;
            return;
        }
        // An edit wholly outside can only add to the bounds, so scanning it alone is enough:
        // bounds from 10 to 20 and samples found from 30 to 35 give 10 to 35.
        if (!a.intersects(bounds)) {
            const IRect found = DataChannel::dataBounds(*channel, a);
            if (found.isEmpty())
                return;
            IRect u = bounds;
            u |= found;
            bounds = u;
            flags &= ~(inFull | dirty);
            return;
        }
        // An edit across the border may grow or shrink the bounds, so both rectangles are scanned
        // together.
        scan = a;
        scan |= bounds;
    } else if (area && !area->isEmpty() && !(flags & inFull)) {
        // The bounds were known to be empty, so only the edited area can hold samples.
        scan = *area;
    }
    const IRect found = DataChannel::dataBounds(*channel, scan);
    bounds = found.isEmpty() ? IRect() : found;
    flags &= ~(inFull | dirty);
}

} // namespace

void Layer::UpdateBounds(const DataChannel* channel, const IRect* area)
{
    // Pixels of colour channels only (no alpha) are opaque: the whole plane.
    if (!channel) {
        const PlanePtr* slot = contentSlot();
        const DataStorage::PixelPlane* p = slot ? slot->get() : nullptr;
        if (p && !p->hasChannel(DataStorage::kChAlpha) &&
            p->getChannels(ChannelSet(DataStorage::kColorGroupMask)).bits() != 0 && p->width() > 0 &&
            p->height() > 0) {
            bounds_ = p->rect();
            flags_ &= ~(BoundsInFull | BoundsDirty);
            return;
        }
    }
    // A null channel that gets this far counts as no content and leaves the bounds empty.
    updateBoundsWith(channel, area, flags_, BoundsInFull, BoundsDirty, bounds_);
}

void Layer::UpdateMaskBounds(const IRect* area)
{
    updateBoundsWith(mask_.get(), area, flags_, MaskBoundsInFull, MaskBoundsDirty, maskBounds_);
}

int Layer::AddEffect(const LayerEffect::ptr_t& effect, int index)
{
    if (index >= 0 && index < int(effects_.size())) {
        effects_.insert(effects_.begin() + index, effect);
        return index;
    }
    effects_.push_back(effect);
    return int(effects_.size()) - 1;
}

// Placements are matched exactly, so an effect placed as Both (2) is not counted under 0 or 1. The
// total for 3 includes null entries, which the other counts skip.
int Layer::CountEffects(int placement) const
{
    if (placement == 3)
        return int(effects_.size());
    int n = 0;
    for (const LayerEffect::ptr_t& e : effects_)
        if (e && e->GetPlacement() == placement)
            ++n;
    return n;
}

// Kinds without the kGenerated bit leave plane and origin untouched, so the caller must set both
// beforehand. An offset of (-0.5, 3.9) gives the origin (-1, 3).
void Layer::RasterizeTo(DataStorage::PixelPlane& plane, IPoint& origin) const
{
    std::uint32_t caps = 0;
    GetCapabilities(caps);
    if (!(caps & kGenerated))
        return;
    const PlanePtr& pixels = GetPixels();
    if (pixels)
        plane = *pixels;
    origin = Detail::floorPoint(offset_);
}

void Layer::SetThumbnail(const QImage& image, bool mask, const QString& key) const
{
    ThumbnailList& list = mask ? maskThumbnails_ : contentThumbnails_;
    // A mask picture delivered after the mask was removed is dropped, and the old list goes with
    // it.
    if (mask && !mask_) {
        list.clear();
        return;
    }
    list.set(image, key);
}

bool Layer::GetThumbnail(QImage& out, bool mask, int size) const
{
    if (mask && !mask_) {
        out = QImage();
        return false;
    }
    return (mask ? maskThumbnails_ : contentThumbnails_).get(out, size);
}

QString Layer::GetThumbnailKey(bool mask) const
{
    return (mask ? maskThumbnails_ : contentThumbnails_).key();
}

void Layer::RenewContentThumbnailKey(const DocumentData& document) const
{
    contentThumbnails_.renewKey(true, [&] { return makeThumbnailKey(document.tag(), tag(), id_); });
}

PlanePtr* Layer::contentSlot()
{
    return nullptr;
}

// With bit 0 set, only a marked mask is fitted and the rest is skipped; profile, blend channels,
// keys and vector mask belong to the full pass.
void Layer::validateBase(const DocumentData& document, std::uint32_t flags)
{
    const bool onlyMarked = flags & 1;
    const ISize docSize{document.GetWidth(), document.GetHeight()};
    // Mask storage.
    if (!(onlyMarked && !(flags_ & MaskToFit)) && mask_) {
        // Called for its effect on maskBounds_, which fitChannel reads and which must be current
        // by then.
        GetMaskBounds();
        if (Detail::fitChannel(mask_, maskBounds_, maskOffset_, docSize, flags_ & CropToDocument))
            SetMaskBounds(maskBounds_, true);
    }
    flags_ &= ~std::uint32_t(MaskToFit);
    if (onlyMarked)
        return;

    // A plane without a profile takes the document's when it fits; the
    // plane may be shared, so its slot is detached first.
    const DataStorage::ProfileRef& profile = document.GetProfile();
    const PlanePtr& pixels = GetPixels();
    if (profile && pixels && !pixels->profile() && pixels->channelCount() > 0 &&
        pixels->isProfileCompatible(profile.get())) {
        if (PlanePtr* slot = contentSlot())
            slot->detach()->setProfile(profile);
    }

    // Blend channels follow the document's colour family.
    const ChannelSet d = document.GetChannels();
    std::uint32_t c = blendChannels_.bits();
    // A set of a different family takes over all the document's channels. One with nothing but
    // alpha and mask bits is kept, so a layer whose colour channels are all switched off does not
    // get them back.
    if (familyOf(c) != familyOf(d) &&
        (familyOf(c) != Family::None || (c & ~(kAlphaBit | kMaskBit | kVMaskBit)) != 0))
        c = d.bits();
    if ((c & kMaskBit) && !mask_)
        c &= ~kMaskBit;
    if ((c & kVMaskBit) && !vectorMask_)
        c &= ~kVMaskBit;
    // Alpha is added on every full pass, so the set cannot end up empty.
    blendChannels_ = c | kAlphaBit;

    // Thumbnail keys.
    maskThumbnails_.renewKey(flags & 2, [&] { return makeThumbnailKey(document.tag(), tag(), id_); });
    contentThumbnails_.renewKey(flags & 2, [&] { return makeThumbnailKey(document.tag(), tag(), id_); });

    // The path is detached before its coverage is rendered, so that another holder of the same
    // path is not changed.
    if (vectorMask_) {
        // A vector mask read from a file has its paths but no coverage yet.
        if (vectorMask_->NeedsMask())
            vectorMask_.detach()->RenderMask();
        vectorMask_->Validate(document, flags & 2);
    }
}

void Layer::fitContent(const DocumentData& document, bool crop, bool forceNew)
{
    PlanePtr* slot = contentSlot();
    if (!slot || !*slot || (*slot)->width() <= 0 || (*slot)->height() <= 0)
        return;
    const DataStorage::PixelPlane& plane = **slot;
    const ISize docSize{document.GetWidth(), document.GetHeight()};
    // GetBounds brings the content bounds up to date first, as the fit is worked out from them.
    const Detail::StorageFit fit =
        Detail::fitStorage(plane.size(), GetBounds(), Detail::floorPoint(offset_), docSize, crop);
    const ChannelSet docChannels = document.GetChannels();
    const bool formatDiffers = plane.defaultType() != document.GetElementType() ||
                               (plane.getChannels(DataStorage::kTrackedMask).bits() & DataStorage::kTrackedMask) !=
                                   (docChannels.bits() & DataStorage::kTrackedMask) ||
                               plane.profile() != document.GetProfile();
    // An empty fitted size keeps the present plane, even with forceNew.
    if ((!fit.changed && !formatDiffers && !forceNew) || fit.size.isEmpty())
        return;
    PlanePtr fitted =
        PlanePtr::make(docChannels, document.GetElementType(), fit.size, document.GetProfile());
    // plane refers to what the slot holds, so the samples must be copied before the slot is
    // replaced.
    DataStorage::copyData(*fitted.data(), plane, fit.content, fit.copyAt);
    *slot = fitted;
    // The offset becomes whole pixels along with the new plane; when the function returns early,
    // its fraction survives.
    offset_ = {double(fit.offset.x), double(fit.offset.y)};
    SetBounds(fit.bounds, true);
}

} // namespace Orvik::Document
