/*
 * Holds the state of one selection and keeps its cached bounds in step with its channel. Setters
 * that change the pixels or the place raise Changed, which is BoundsDirty and ToFit together;
 * GetBounds clears the dirty state by measuring the channel, and Validate clears ToFit by fitting
 * the channel to the document. The bounds are in channel coordinates, so ClipRect shifts a
 * document rectangle by the offset before comparing.
 */
#include "document/Selection.h"

#include "document/DocumentData.h"
#include "document/StorageFit.h"
#include "document/layers/TransformRecord.h"

namespace Orvik::Document {

Selection::Selection()
{
    setObjectName(QStringLiteral("Selection"));
}

Selection::Selection(const Selection& o)
    : Scriptable(o), id_(o.id_), name_(o.name_), flags_(o.flags_), offset_(o.offset_), bounds_(o.bounds_),
      channel_(o.channel_), thumbnails_(o.thumbnails_)
{
}

Selection* Selection::Clone() const
{
    return new Selection(*this);
}

void Selection::SetOffset(const IPoint& p)
{
    // An offset that already floors to p keeps its fraction and raises no flag.
    if (Detail::floorPoint(offset_) == p)
        return;
    offset_ = {double(p.x), double(p.y)};
    flags_ |= Changed;
}

void Selection::SetOffset(double x, double y)
{
    if (x == offset_.x && y == offset_.y)
        return;
    offset_ = {x, y};
    flags_ |= Changed;
}

void Selection::SetChannel(const ChannelPtr& channel)
{
    flags_ |= Changed;
    if (channel && (channel->width() <= 0 || channel->height() <= 0))
        channel_.reset();
    else
        channel_ = channel;
}

ChannelPtr& Selection::ChannelForEdit()
{
    // The flags are raised before the caller writes, so GetBounds must not be called between
    // taking this slot and finishing the edit.
    flags_ |= Changed;
    return channel_;
}

void Selection::SetBounds(const IRect& bounds, bool computed)
{
    bounds_ = bounds;
    if (computed)
        flags_ &= ~std::uint32_t(BoundsEmpty | BoundsDirty);
}

const IRect& Selection::GetBounds()
{
    if (flags_ & (BoundsEmpty | BoundsDirty)) {
        if (channel_ && channel_->width() > 0 && channel_->height() > 0) {
            bounds_ = DataStorage::DataChannel::dataBounds(*channel_, channel_->rect());
            flags_ &= ~std::uint32_t(BoundsEmpty | BoundsDirty);
        } else if (!(flags_ & BoundsEmpty)) {
            flags_ |= BoundsEmpty;
            flags_ &= ~std::uint32_t(BoundsDirty);
            bounds_ = IRect();
        }
    }
    return bounds_;
}

// Measures the channel on each call while the cache is out of date, because a const call cannot
// store the result.
IRect Selection::CurrentBounds() const
{
    if (!(flags_ & (BoundsEmpty | BoundsDirty)))
        return bounds_;
    if (channel_ && channel_->width() > 0 && channel_->height() > 0)
        return DataStorage::DataChannel::dataBounds(*channel_, channel_->rect());
    return {};
}

void Selection::GetTransform(XFormUtils::sXForm& record) const
{
    record.Reset();
    if (channel_ && channel_->width() > 0 && channel_->height() > 0)
        record.SetGeometry(offset_, DPoint{double(channel_->width()), double(channel_->height())});
}

int Selection::ClipRect(IRect& rect)
{
    const IRect& b = GetBounds();
    if (!b.isEmpty() && !rect.isEmpty()) {
        const IPoint o = Detail::floorPoint(offset_);
        const IRect r = rect.translated(-o.x, -o.y);
        if (r.intersects(b)) {
            if (b.contains(r))
                return 0;
            rect = r.intersected(b).translated(o.x, o.y);
            return 2;
        }
    }
    rect = IRect();
    return 1;
}

void Selection::MoveBy(double dx, double dy)
{
    offset_.x += dx;
    offset_.y += dy;
    // A move leaves channel-relative bounds valid, so BoundsDirty stays as it was.
    flags_ |= ToFit;
}

void Selection::Validate(const DocumentData& document, std::uint32_t flags)
{
    // Bit 0 skips the fit when ToFit is clear; without it the fit runs regardless.
    if (!((flags & 1) && !(flags_ & ToFit))) {
        const bool crop = flags_ & CropToDocument;
        flags_ &= ~std::uint32_t(ToFit | CropToDocument);
        // fitChannel takes bounds_ directly, so they are brought up to date first.
        GetBounds();
        if (Detail::fitChannel(channel_, bounds_, offset_, {document.GetWidth(), document.GetHeight()}, crop))
            SetBounds(bounds_, true);
    }
    if (flags & 1)
        return;
    thumbnails_.renewKey(flags & 2, [&] { return makeThumbnailKey(document.tag(), tag(), id_); });
}

} // namespace Orvik::Document
