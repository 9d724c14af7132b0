#pragma once
// Renders the small previews of layers, masks, selections and of the whole
// document on a low-priority work thread: requests from the workspace are
// merged per owner, kind and layer, rendered newest first into images of
// at most 256 pixels on the longer side, and handed back one by one
// through a blocking report (tag 0, the request's address).

#include "document/WorkJob.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::Document {
class DocumentData;
}

namespace Orvik::Document::Detail {

struct ThumbnailRequest {
    // 0 the pixels of a layer or of the document; anything else a mask or selection.
    std::int32_t kind = 0;
    QPointer<DocumentData> owner;
    // 0 for the document itself.
    std::uint32_t layerId = 0;
    // The layer (or other document object) the thumbnail belongs to.
    QPointer<QObject> layer;
    // In the layer's own frame, at offset in the document.
    DataStorage::PixelPlane pixels;
    IPoint offset;
    // The document's size when posted: the work thread frames the pixels
    // with it rather than reading a document the GUI thread may delete.
    ISize documentSize;
    // Carried unchanged for the workspace.
    QString text;
    QImage image;

    // Both guarded references still point to objects.
    bool IsLive() const { return !owner.isNull() && !layer.isNull(); }
};

class ThumbnailThread : public WorkJobContext {
public:
    // The longest side of a thumbnail and of the stand-in image.
    static constexpr int kSide = 256;

    ThumbnailThread();
    ~ThumbnailThread() override;

    // The pause between two thumbnails of one batch (100 ms).
    void SetBatchPause(int milliseconds) { batchPauseMs_ = milliseconds < 0 ? 0 : milliseconds; }

    // Renders the request's image from its pixels; an empty or off-document
    // plane gives the stand-in. Any thread; the GUI thread renders empty
    // objects itself.
    static void Render(ThumbnailRequest& r);

protected:
    // Takes a const ThumbnailRequest*: merged into a queued request for the
    // same owner, kind and layer, or queued as a copy.
    void AcceptRequest(const void* request) override;
    bool TakeWork() override;
    void DoWork() override;

private:
    using Owned = std::unique_ptr<ThumbnailRequest>;

    std::vector<Owned> incoming_; // under the thread's mutex
    std::int32_t current_ = -1;   // index in working_ being rendered
    std::vector<Owned> working_;
    int batchPauseMs_ = 100;
};

} // namespace Orvik::Document::Detail
