/*
 * Implements adjustment layers and smart objects: copying, flag changes, fitting to the document's
 * format and dispatch to a visitor. A smart object keeps a source plane, a transformed plane and
 * the shown content, which may be one and the same plane, and pointer equality between them tells
 * what state the object is in. Setters replace planes and set dirty bits. Validate settles what is
 * pending: it converts planes, reruns changed filters where that is possible, and otherwise shows
 * the transformed plane or fits the separate content.
 */
#include "document/LayerKinds.h"

#include "document/DocumentData.h"
#include "document/SmartFilterCache.h"
#include "document/PanelFactories.h"
#include "document/LayerVisitor.h"
#include "document/StorageFit.h"
#include "document/UserCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <atomic>

namespace Orvik::Document {

using DataStorage::kChAlpha;

AdjustLayer::AdjustLayer()
{
    setObjectName(QStringLiteral("AdjustLayer"));
}

AdjustLayer::AdjustLayer(const AdjustLayer& o) : Layer(o), adjustment_(o.adjustment_) {}

AdjustLayer* AdjustLayer::Clone() const
{
    return new AdjustLayer(*this);
}

void AdjustLayer::CalcBounds(const IRect* area)
{
    UpdateBounds(nullptr, area);
}

void AdjustLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    validateBase(document, flags);
    // Bit 0 limits the call to the base work and leaves the adjustment alone.
    if (flags & 1)
        return;
    // The check reads through the shared pointer; only an adjustment that must be reset is
    // detached, so other layers sharing it keep their settings.
    if (adjustment_ && !adjustment_->IsSupported(document.ColorModel()))
        adjustment_.detach()->Reset();
}

void AdjustLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitAdjustLayer(this);
}

BaseAutomationUI* AdjustLayer::CreateUI()
{
    if (!adjustment_)
        return nullptr;
    const int type = adjustment_->GetType();
    const auto& makers = panelFactories().adjustment;
    // The type is an index into the table, so one outside it, or with an empty entry, gives null.
    if (type < 0 || std::size_t(type) >= makers.size() || !makers[std::size_t(type)])
        return nullptr;
    return makers[std::size_t(type)](this);
}

SmartObjectLayer::SmartObjectLayer()
{
    setObjectName(QStringLiteral("SmartObjectLayer"));
}

// The filter cache is shared with the original, so a stale mark set through one copy is seen by
// the other.
SmartObjectLayer::SmartObjectLayer(const SmartObjectLayer& o)
    : RasterLayer(o), embeddedData(o.embeddedData), linkedFile(o.linkedFile),
      sourcePlane_(o.sourcePlane_), transformedPlane_(o.transformedPlane_),
      transformedOrigin_(o.transformedOrigin_), transformedBounds_(o.transformedBounds_),
      objectFlags_(o.objectFlags_), placement_(o.placement_), filters_(o.filters_),
      filterCache_(o.filterCache_)
{
}

SmartObjectLayer* SmartObjectLayer::Clone() const
{
    return new SmartObjectLayer(*this);
}

void SmartObjectLayer::SetPixelEdit(bool on)
{
    objectFlags_ = on ? (objectFlags_ | PixelEdit) : (objectFlags_ & ~std::uint32_t(PixelEdit));
}

void SmartObjectLayer::SetBoundsDirty(bool on)
{
    objectFlags_ = on ? (objectFlags_ | TransformedBoundsDirty) : (objectFlags_ & ~std::uint32_t(TransformedBoundsDirty));
}

std::uint32_t SmartObjectLayer::NextFilterId()
{
    static std::atomic<std::uint32_t> counter{0};
    // Adding 1 to the old value makes the first id 1 and keeps 0 free to mean "no id yet". Relaxed
    // order is enough because only the uniqueness of the number matters.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

int SmartObjectLayer::sLinkedFile::Check() const
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    if (!info.exists())
        return 1;
    // Either difference counts, so a file rewritten with the same bytes but a new time is reported
    // as changed.
    if (info.size() != size || info.lastModified() != modified)
        return 2;
    return 0;
}

void SmartObjectLayer::sSmartFilter::swap(sSmartFilter& other) noexcept
{
    mask.swap(other.mask);
    std::swap(hidden, other.hidden);
    filterId.swap(other.filterId);
    displayName.swap(other.displayName);
    parameters.swap(other.parameters);
    combiner.swap(other.combiner);
}

// Returns the slot itself, so a caller can store a new cache in it. Dropping a stale cache
// releases only this object's share, and the result may be null.
std::shared_ptr<sBaseSOFsCache>& SmartObjectLayer::FilterCache()
{
    if (filterCache_ && filterCache_->stale)
        filterCache_.reset();
    return filterCache_;
}

void SmartObjectLayer::MarkFiltersDirty()
{
    // Both bits are needed: ContentToFit gets Validate past its early return when bit 0 of its
    // flags is set, and FiltersChanged makes it run the filters.
    flags_ |= ContentToFit;
    objectFlags_ |= FiltersChanged;
}

bool SmartObjectLayer::HasActiveFilters() const
{
    if (objectFlags_ & FiltersOff)
        return false;
    for (const sSmartFilter& f : filters_)
        if (!f.hidden)
            return true;
    return false;
}

void SmartObjectLayer::SetSourcePlane(const PlanePtr& plane)
{
    // Untransformed: the source is shown as it is, at the object's origin.
    sourcePlane_ = plane;
    // One plane in all three slots is how Validate recognises an untransformed object whose
    // content is unfiltered.
    transformedPlane_ = plane;
    pixels_ = plane;
    // Keeps a later UseRendered from moving the object, since that call copies this origin into
    // offset_.
    transformedOrigin_ = offset_;
    objectFlags_ |= TransformedBoundsDirty;
    MarkPositionChanged();
}

void SmartObjectLayer::SetTransformedPlane(const PlanePtr& plane, const DPoint& origin)
{
    transformedPlane_ = plane;
    transformedOrigin_ = origin;
    // Must be set before UseRendered, which would otherwise publish the bounds of the previous
    // plane.
    objectFlags_ |= TransformedBoundsDirty;
    UseRendered();
    MarkPositionChanged();
}

void SmartObjectLayer::SetFiltersOff(bool on)
{
    objectFlags_ = on ? (objectFlags_ | FiltersOff) : (objectFlags_ & ~std::uint32_t(FiltersOff));
}

// The rectangle is in the plane's own pixels, without the origin. A missing or empty plane, or one
// without alpha, gives an empty rectangle.
const IRect& SmartObjectLayer::RenderedBounds()
{
    if (objectFlags_ & TransformedBoundsDirty) {
        const DataStorage::PixelPlane* p = transformedPlane_.get();
        const DataStorage::DataChannel* alpha =
            p && p->width() > 0 && p->height() > 0 ? p->getChannel(kChAlpha) : nullptr;
        transformedBounds_ = alpha ? DataStorage::DataChannel::dataBounds(*alpha, alpha->rect()) : IRect();
        objectFlags_ &= ~std::uint32_t(TransformedBoundsDirty);
    }
    return transformedBounds_;
}

void SmartObjectLayer::UseRendered()
{
    pixels_ = transformedPlane_;
    offset_ = transformedOrigin_;
    SetBounds(RenderedBounds(), true);
}

namespace {

bool formatDiffers(const DataStorage::PixelPlane& plane, const DocumentData& document)
{
    // Channels outside the tracked mask are ignored, so an extra one does not force a conversion.
    return plane.defaultType() != document.GetElementType() ||
           (plane.getChannels(DataStorage::kTrackedMask).bits() & DataStorage::kTrackedMask) !=
               (document.GetChannels().bits() & DataStorage::kTrackedMask) ||
           plane.profile() != document.GetProfile();
}

// A plane without a profile takes the document's when it fits.
void adoptProfile(PlanePtr& plane, const DocumentData& document)
{
    const DataStorage::ProfileRef& profile = document.GetProfile();
    if (plane && profile && !plane->profile() && plane->channelCount() > 0 &&
        plane->isProfileCompatible(profile.get()))
        plane.detach()->setProfile(profile);
}

PlanePtr converted(const DataStorage::PixelPlane& plane, const DocumentData& document)
{
    PlanePtr out =
        PlanePtr::make(document.GetChannels(), document.GetElementType(), plane.size(), document.GetProfile());
    DataStorage::copyData(*out.data(), plane, plane.rect(), {0, 0});
    return out;
}

} // namespace

bool SmartObjectLayer::renderFilters(const DocumentData& document)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    // A hidden filter may be of an unknown class, but one unknown visible filter stops the run
    // before it starts, so the stack is not applied in part.
    for (const sSmartFilter& f : filters_)
        if (!f.hidden && !UserCommands::CanCreateFilter(f.filterId))
            return false;
    SmartFilterCache chain(nullptr, document, this, -1);
    chain.RenderUpTo(-2);
    return true;
}

void SmartObjectLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    validateBase(document, flags);
    for (sSmartFilter& f : filters_) {
        if (f.id == 0)
            f.id = NextFilterId();
        if (!f.mask)
            continue;
        Selection* mask = f.mask.detach();
        // The low 24 bits of a mask's id must equal its layer's id. For layer 5, mask id
        // 0x02000005 passes, while one ending in 000004, as after copying from layer 4, is
        // replaced.
        if ((mask->GetId() & 0xFFFFFFu) != id_)
            mask->SetId(DocumentData::MakeSmartFilterId(*this));
        mask->Validate(document, flags);
    }
    // With bit 0 set, only content marked ContentToFit is processed further; the filter masks
    // above have been validated either way.
    if ((flags & 1) && !(flags_ & ContentToFit))
        return;
    const bool crop = flags_ & CropToDocument;
    flags_ &= ~std::uint32_t(ContentToFit | CropToDocument);

    // Must be read before adoptProfile, which may detach the source plane and so break the pointer
    // equality.
    const bool untransformed = transformedPlane_ == sourcePlane_;
    bool sourceConverted = false;
    adoptProfile(sourcePlane_, document);
    if (sourcePlane_ && formatDiffers(*sourcePlane_, document)) {
        sourcePlane_ = converted(*sourcePlane_, document);
        sourceConverted = true;
        // What the filters made of the old source no longer holds.
        if (const auto& cache = FilterCache())
            cache->stale = true;
    }
    if (untransformed) {
        // Also read before the assignment below; afterwards the old transformed plane can no
        // longer be compared with the content.
        const bool wasContent = pixels_ == transformedPlane_;
        transformedPlane_ = sourcePlane_;
        if (wasContent)
            pixels_ = transformedPlane_;
    } else {
        const bool wasContent = pixels_ == transformedPlane_;
        adoptProfile(transformedPlane_, document);
        if (sourceConverted && transformedPlane_)
            transformedPlane_ = converted(*transformedPlane_, document);
        if (wasContent)
            pixels_ = transformedPlane_;
    }
    // Changed filters run again, here on the GUI thread; elsewhere, or while
    // some filter's class is unknown (a file's content is then kept as it
    // came), FiltersChanged stays set and the content stays as it is.
    if (!filters_.empty() && (objectFlags_ & FiltersChanged) && renderFilters(document)) {
        objectFlags_ &= ~std::uint32_t(FiltersChanged);
        // The filters have produced the content, so the steps below, which would show or fit the
        // unfiltered content, are skipped.
        return;
    }
    if (pixels_ && pixels_ == transformedPlane_) {
        UseRendered();
        return;
    }
    // Reached when the content is a plane of its own, such as an earlier filter result, which is
    // fitted like raster pixels.
    fitContent(document, crop, sourceConverted);
}

void SmartObjectLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitSmartObjectLayer(this);
}

} // namespace Orvik::Document
