/*
 * Turns queued layer, mask and document pixels into small preview images on a work thread and
 * reports each one to the GUI. New requests either refresh a matching entry already in the working
 * list or wait in the incoming list. TakeWork moves the incoming ones over and picks the newest
 * live entry, and DoWork then renders it, reports it and marks it dead so that the next TakeWork
 * moves on to an older one. Render touches only the request it is given.
 */
#include "document/scenegraph/ThumbnailThread.h"

#include "document/DocumentData.h"
#include "storage/PlaneImage.h"

#include <QThread>

namespace Orvik::Document::Detail {

ThumbnailThread::ThumbnailThread() = default;

ThumbnailThread::~ThumbnailThread()
{
    // The thread calls this object's overrides: it ends before the lists go.
    Stop();
    working_.clear();
    incoming_.clear();
}

void ThumbnailThread::AcceptRequest(const void* request)
{
    const auto& r = *static_cast<const ThumbnailRequest*>(request);
    for (std::size_t i = 0; i < working_.size(); ++i) {
        if (std::int32_t(i) == current_)
            continue; // being rendered: left alone
        // A rendered entry has a null owner, so it can't absorb a new request that would then
        // never be drawn.
        ThumbnailRequest& q = *working_[i];
        if (q.owner.isNull() || q.owner != r.owner || q.kind != r.kind)
            continue;
        const bool sameLayer = (!q.layer.isNull() && !r.layer.isNull() && q.layer == r.layer) ||
                               (r.layer.isNull() && q.layer.isNull());
        if (!sameLayer)
            continue;
        // The newer pixels, at their own place in the document as it was
        // when they were posted.
        q.pixels = r.pixels;
        q.offset = r.offset;
        q.documentSize = r.documentSize;
        return;
    }
    incoming_.push_back(std::make_unique<ThumbnailRequest>(r));
}

bool ThumbnailThread::TakeWork()
{
    // Appending keeps arrival order, so the backward search below finds the newest request first.
    for (Owned& r : incoming_)
        working_.push_back(std::move(r));
    incoming_.clear();
    current_ = -1;
    for (std::size_t i = working_.size(); i-- > 0;)
        if (working_[i]->IsLive()) {
            current_ = std::int32_t(i);
            break;
        }
    if (current_ < 0) {
        working_.clear();
        return false;
    }
    // Everything above the newest live request is dead or already rendered.
    working_.resize(std::size_t(current_) + 1);
    return true;
}

void ThumbnailThread::Render(ThumbnailRequest& r)
{
    const ISize size = r.pixels.size();
    ISize doc = r.documentSize;
    if (doc.width <= 0 || doc.height <= 0)
        if (const DocumentData* owner = r.owner.data())
            doc = owner->GetSize();
    if (size.width > 0 && size.height > 0 && doc.width > 0 && doc.height > 0) {
        const IRect placed{r.offset.x, r.offset.y, r.offset.x + size.width, r.offset.y + size.height};
        const IRect shown = IRect::intersected(placed, IRect{0, 0, doc.width, doc.height});
        if (!shown.isEmpty()) {
            // A 300x200 plane at (0, 0) in a 200x200 document shows only 200 columns, so it is
            // copied into a 200x200 frame first.
            if (r.offset.x != 0 || r.offset.y != 0 || shown.width() < size.width ||
                shown.height() < size.height) {
                // The layer in the document's frame; what lies outside falls away.
                DataStorage::PixelPlane framed(r.pixels.getChannels(DataStorage::kAllChannelsMask),
                                               r.pixels.defaultType(), doc, r.pixels.profile());
                DataStorage::copyChannels(framed, r.pixels, DataStorage::kAllChannelsMask, r.pixels.rect(),
                                          r.offset);
                r.pixels = std::move(framed);
            }
            if (DataStorage::planeToImage(r.image, r.pixels, kSide))
                return;
        }
    }
    // Also reached when planeToImage fails: opaque black for a mask or selection, fully
    // transparent for pixels.
    r.image = QImage(kSide, kSide, QImage::Format_ARGB32);
    r.image.fill(r.kind != 0 ? QColor(0, 0, 0, 255) : QColor(255, 255, 255, 0));
}

void ThumbnailThread::DoWork()
{
    if (current_ < 0 || current_ >= std::int32_t(working_.size()))
        return;
    ThumbnailRequest& r = *working_[std::size_t(current_)];
    Render(r);
    SignalToGUI(0, &r);
    // Clearing the guards makes IsLive false; otherwise TakeWork would pick this same request
    // again.
    r.owner.clear();
    r.layer.clear();
    // TakeWork left this request last in the list, so a size of one means no older entry is
    // waiting.
    if (working_.size() >= 2 && batchPauseMs_ > 0)
        QThread::msleep(unsigned(batchPauseMs_));
}

} // namespace Orvik::Document::Detail
