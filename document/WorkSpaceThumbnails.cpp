// Thumbnails in the workspace: the scene graph's queued requests become
// jobs of the thumbnail thread after a validation; results come back on the
// GUI thread, are stored on their objects (and on the same objects of later
// undo states) and announced with ThumbnailReady.

#include "document/DocPath.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <QImage>
#include <QThread>

#include <algorithm>

namespace Orvik::Document {

using Detail::cSceneGraph;
using Detail::ThumbnailRequest;
using Detail::ThumbnailThread;

namespace {

// These numbers travel as plain ints: ScheduleThumbnails casts a request's kind straight to one of
// them, and jobs, SetThumbnail and ThumbnailReady pass them on. Renumbering an entry therefore
// breaks the match with the kinds the requests carry.
enum Kind : int { KindContent = 0, KindMask = 1, KindVectorMask = 2, KindSelection = 3, KindPath = 4, KindTextPath = 5 };

// Id 0 stands for the root, which is taken from the document directly. The pointer is borrowed: it
// is good only while the document keeps that layer.
const Layer* findLayerOrRoot(const DocumentData& d, std::uint32_t id)
{
    return id == 0 ? d.Root().get() : d.FindLayer(id).get();
}

// The path a path kind names in a document: a layer's vector mask, a
// listed path or the path a text follows.
const DocPath* findPath(const DocumentData& d, int kind, std::uint32_t id)
{
    // Path ids are signed but travel in an unsigned field, so the cast brings negative ones back:
    // 0xFFFFFFFF becomes -1. For the other kinds the id is that of a layer.
    if (kind == KindPath)
        return d.FindPath(std::int32_t(id)).get();
    const Layer* layer = d.FindLayer(id).get();
    if (!layer)
        return nullptr;
    if (kind == KindVectorMask)
        return layer->GetVectorMask().get();
    // A text layer that follows no path gives null here, the same answer as a missing layer.
    if (const auto* text = qobject_cast<const TextOnPathLayer*>(layer))
        return text->path.get();
    return nullptr;
}

QString keyOf(const DocPath& path)
{
    return path.thumbnails.key();
}

} // namespace

void WorkSpace::startThumbnails()
{
    thumbnailJob_ = std::make_unique<ThumbnailThread>();
    // The slot is named as a string, so a change to the signature of SignalFromThumbnailThread has
    // to be repeated here; the compiler does not notice a mismatch. Low priority lets other
    // threads go first.
    thumbnailJob_->Start(this, SLOT(SignalFromThumbnailThread(int, const void*)), true,
                         int(QThread::LowPriority));
}

void WorkSpace::renderPendingThumbnails()
{
    ScheduleThumbnails(document_.get());
}

// Walks the queue once. A request is dropped, rendered on the spot, posted to the thread or put
// into staying, and staying then becomes the new queue. Bit 0x10 of deferredDisplay_ tells
// afterwards whether requests are still waiting.
void WorkSpace::ScheduleThumbnails(const DocumentData* validatedDoc)
{
    auto& queue = sceneGraph_->ThumbnailQueue();
    // Without a thread the bit is cleared too, though the queue keeps its entries: there is
    // nothing to serve them.
    if (queue.empty() || !thumbnailJob_) {
        deferredDisplay_ &= ~0x10;
        return;
    }
    const bool graphHasLevels = sceneGraph_->GetRunState() != cSceneGraph::NoNodes;
    std::vector<cSceneGraph::ThumbnailRequest> staying;
    bool posted = false;
    bool validatedSeen = false; // an earlier request belonged to validatedDoc

    // Once one request of a document waits, later layer requests of that document wait as well,
    // and so do those for selections other than the graph's current one.
    auto stays = [&](const DocumentData* d) {
        return std::any_of(staying.begin(), staying.end(),
                           [d](const cSceneGraph::ThumbnailRequest& s) { return s.document.data() == d; });
    };
    // The thread is set running once after the loop, so posted only notes that there is work for
    // it.
    auto post = [&](ThumbnailRequest& job) {
        thumbnailJob_->RunLocked(&job);
        posted = true;
    };
    // An object without pixels: its stand-in is made here and now.
    auto renderNow = [&](ThumbnailRequest& job, DocumentData& d) {
        // The result is stored and announced right here and does not pass through
        // SignalFromThumbnailThread, so it reaches this document's object only and not the same
        // object in later undo states.
        ThumbnailThread::Render(job);
        // A text's path is not stored through DocumentData::SetThumbnail as the other kinds are;
        // it is looked up again and set directly.
        if (job.kind == KindTextPath) {
            if (const DocPath* path = findPath(d, KindTextPath, job.layerId))
                path->SetThumbnail(job.image, job.text);
        } else {
            d.SetThumbnail(job.kind, job.layerId, job.image, job.text);
        }
        emit ThumbnailReady(job.kind, int(job.layerId));
    };

    for (const cSceneGraph::ThumbnailRequest& request : queue) {
        // The pointer is null when the document is gone; its request goes with it.
        DocumentData* d = request.document.data();
        if (!d)
            continue;
        // Holds the state before this request, while validatedSeen already includes it. Example
        // with A validated and the queue B root, A layer, C root: B root is dropped because
        // nothing of A came earlier, while C root is kept because the layer of A did.
        const bool earlierValidated = validatedSeen;
        validatedSeen = validatedSeen || d == validatedDoc;
        const bool sameGraph = d == validatedDoc && graphHasLevels;
        int kind = int(request.kind);
        const std::uint32_t id = request.id;

        ThumbnailRequest job;
        job.kind = kind;
        job.owner = d;
        job.layerId = id;
        job.documentSize = d->GetSize();

        // The root's picture is taken from the scene graph's composite, so it can be made only for
        // the validated document and only while the graph has levels.
        if (kind == KindContent && id == 0) {
            if (sameGraph) {
                DataStorage::PlaneRegionList& levels = sceneGraph_->Composite();
                const Layer* root = d->Root().get();
                if (root && levels.levelCount() > 0) {
                    // The level last requested may lie outside the present list: with 3 levels, 5
                    // becomes 2 and -1 becomes 0.
                    const int level = std::clamp(sceneGraph_->Request().level, 0, levels.levelCount() - 1);
                    job.layer = const_cast<Layer*>(root);
                    job.pixels = levels.level(level).plane;
                    // Replaces the full document size set above, so that the size matches the
                    // scale of the level's pixels.
                    job.documentSize = job.pixels.size();
                    // A key the object already has is used again; a new one is made only when it
                    // has none. The same rule holds for the other kinds below.
                    job.text = root->GetThumbnailKey(false);
                    if (job.text.isEmpty())
                        job.text = d->MakeThumbnailKey(*root, 0);
                    post(job);
                }
                // Also reached without a root or without levels; such a request is dropped, not
                // kept for later.
                continue;
            }
            if (earlierValidated || d == validatedDoc)
                staying.push_back(request);
            continue;
        }

        if (kind == KindContent || kind == KindMask) {
            const Layer* layer = d->FindLayer(id).get();
            if (!layer)
                continue;
            const auto* text = qobject_cast<const TextOnPathLayer*>(layer);
            // A text on a path is shown by its path. The changed kind lets the request leave this
            // block and be handled by the path branch below; a text without a path is treated like
            // any other layer.
            if (kind == KindContent && text && text->path) {
                kind = KindTextPath;
                job.kind = kind;
            } else {
                if (stays(d)) {
                    staying.push_back(request);
                    continue;
                }
                const bool mask = kind == KindMask;
                job.layer = const_cast<Layer*>(layer);
                job.text = layer->GetThumbnailKey(mask);
                if (job.text.isEmpty())
                    job.text = d->MakeThumbnailKey(*layer, id);
                if (mask) {
                    if (layer->GetMask() && layer->GetMask()->width() > 0 && layer->GetMask()->height() > 0)
                        job.pixels = DataStorage::PixelPlane(*layer->GetMask(), DataStorage::kChMask);
                    const DPoint o = layer->GetMaskOffset();
                    // The conversion cuts toward zero: 12.7 becomes 12 and -0.5 becomes 0.
                    job.offset = IPoint{int(o.x), int(o.y)};
                } else {
                    if (const PlanePtr& pixels = layer->GetPixels())
                        job.pixels = *pixels;
                    const DPoint o = layer->GetOffset();
                    job.offset = IPoint{int(o.x), int(o.y)};
                }
                const ISize size = job.pixels.size();
                if (size.width <= 0 || size.height <= 0)
                    renderNow(job, *d);
                else
                    post(job);
                continue;
            }
        }

        if (kind == KindVectorMask || kind == KindPath || kind == KindTextPath) {
            const DocPath* path = findPath(*d, kind, id);
            if (!path)
                continue;
            // Despite its name, job.layer holds the object the result is stored on, here a path
            // and further down a selection. SignalFromThumbnailThread casts it back according to
            // the kind.
            job.layer = const_cast<DocPath*>(path);
            job.text = keyOf(*path);
            if (job.text.isEmpty())
                job.text = d->MakeThumbnailKey(*path, id);
            const auto& mask = path->data ? path->data->mask : SharedPtr<DataStorage::DataChannel>();
            if (mask && mask->width() > 0 && mask->height() > 0) {
                job.pixels = DataStorage::PixelPlane(*mask, DataStorage::kChVMask);
                post(job);
            } else {
                renderNow(job, *d);
            }
            continue;
        }

        if (kind == KindSelection) {
            const Selection* selection = d->FindSelection(id, false).get();
            if (!selection)
                continue;
            // The graph's current selection in the validated document goes ahead even if other
            // requests of that document wait.
            if (!sameGraph || sceneGraph_->CurrentSelectionId() != id) {
                if (stays(d)) {
                    staying.push_back(request);
                    continue;
                }
            }
            job.layer = const_cast<Selection*>(selection);
            job.text = selection->GetThumbnailKey();
            if (job.text.isEmpty())
                job.text = d->MakeThumbnailKey(*selection, id);
            const ChannelPtr& channel = selection->Channel();
            if (channel && channel->width() > 0 && channel->height() > 0) {
                job.pixels = DataStorage::PixelPlane(*channel, DataStorage::kChSelection);
                const DPoint o = selection->GetOffset();
                job.offset = IPoint{int(o.x), int(o.y)};
                post(job);
            } else {
                renderNow(job, *d);
            }
            continue;
        }
        // Any other kind is dropped.
    }

    // queue refers to the scene graph's own list, so what stays is found there by the next call.
    queue = std::move(staying);
    // Requests left waiting are looked at again after the next validation.
    if (queue.empty())
        deferredDisplay_ &= ~0x10;
    else
        deferredDisplay_ |= 0x10;
    if (posted)
        thumbnailJob_->SetRunning(true);
}

// Takes a finished job from the thread and stores it first on the object it was made for, then on
// that object in the states after it. A job whose object has been deleted meanwhile is ignored.
void WorkSpace::SignalFromThumbnailThread(int, const void* data)
{
    const auto& job = *static_cast<const ThumbnailRequest*>(data);
    if (job.layer.isNull())
        return;
    const DocumentData* d = job.owner.isNull() ? document_.get() : job.owner.data();
    // The serial in the key orders results by age. With a job of serial 7 and later states holding
    // 3, 3 and 9, the first two take the new image and the third ends the walk, because its own
    // thumbnail is newer.
    const std::uint32_t generation = thumbnailKeySerial(job.text);
    const int kind = job.kind;
    const std::uint32_t id = job.layerId;

    // Stores the result on one document's object; false when the walk over
    // the later states stops there.
    auto store = [&](const DocumentData* doc, bool first) {
        if (kind == KindContent || kind == KindMask) {
            // The first store uses the object held by the job and skips the age test; in later
            // documents the counterpart is found by id. The cast gives null, and so no store, if
            // the object is not of the type its kind asks for.
            const Layer* layer = first ? qobject_cast<const Layer*>(job.layer.data()) : findLayerOrRoot(*doc, id);
            if (!layer)
                return false;
            if (!first && thumbnailKeySerial(layer->GetThumbnailKey(kind == KindMask)) >= generation)
                return false;
            layer->SetThumbnail(job.image, kind == KindMask, job.text);
            return true;
        }
        if (kind == KindSelection) {
            const Selection* s = first ? qobject_cast<const Selection*>(job.layer.data())
                                       : doc->FindSelection(id, false).get();
            if (!s)
                return false;
            if (!first && thumbnailKeySerial(s->GetThumbnailKey()) >= generation)
                return false;
            s->SetThumbnail(job.image, job.text);
            return true;
        }
        if (kind == KindVectorMask || kind == KindPath || kind == KindTextPath) {
            const DocPath* p = first ? qobject_cast<const DocPath*>(job.layer.data()) : findPath(*doc, kind, id);
            if (!p)
                return false;
            if (!first && thumbnailKeySerial(keyOf(*p)) >= generation)
                return false;
            p->SetThumbnail(job.image, job.text);
            return true;
        }
        return false;
    };

    // If the object itself takes nothing, later states are not touched and nothing is announced.
    if (!store(d, true))
        return;
    if (d) {
        std::vector<UndoTreeDocument::ptr_t> later;
        undo_.DocumentsAfter(later, asHistory(DocPtr(const_cast<DocumentData*>(d))));
        for (const UndoTreeDocument::ptr_t& p : later) {
            const DocumentData* next = DocumentData::FromHistory(p);
            // The walk stops at the first state that refuses, so states beyond it are not
            // examined.
            if (!next || !store(next, false))
                break;
        }
    }
    emit ThumbnailReady(kind, int(id));
}

// Fetches a stored thumbnail and renders none itself. If the current document has none yet, the
// states before it are asked in turn, so an older picture can stand in until the new one arrives.
void WorkSpace::RenderThumbnail(int kind, std::uint32_t id, QImage* image, int size)
{
    if (!image)
        return;
    if (!document_) {
        *image = QImage();
        return;
    }
    std::vector<const DocumentData*> documents{document_.get()};
    std::vector<UndoTreeDocument::ptr_t> before;
    undo_.DocumentsBefore(before);
    // The list is read from its back, after the current document. Entries without a document are
    // skipped, and so is one equal to its neighbour, which would only give the same answer twice.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        if (const DocumentData* d = DocumentData::FromHistory(*it))
            if (d != documents.back())
                documents.push_back(d);

    static const QString kKeyText = QStringLiteral("Thumbnail");
    // If no state has a keyed thumbnail, the caller is left with what the last GetThumbnail call
    // gave, without the key text.
    for (const DocumentData* d : documents) {
        *image = QImage();
        bool empty = false;
        const Scriptable* object = nullptr;
        if (kind == KindContent || kind == KindMask) {
            const Layer* layer = findLayerOrRoot(*d, id);
            object = layer;
            if (!layer)
                empty = true;
            else if (kind == KindMask)
                empty = !layer->GetMask() || layer->CachedMaskBounds().isEmpty();
            else
                empty = id != 0 && layer->CachedBounds().isEmpty();
            if (layer)
                layer->GetThumbnail(*image, kind == KindMask, size);
        } else if (kind == KindSelection) {
            const Selection* s = d->FindSelection(id, false).get();
            object = s;
            empty = !s || s->CurrentBounds().isEmpty();
            if (s)
                s->GetThumbnail(*image, size);
        } else if (kind == KindVectorMask || kind == KindPath || kind == KindTextPath) {
            const DocPath* p = findPath(*d, kind, id);
            object = p;
            empty = !p || !p->HasContent();
            if (p)
                p->GetThumbnail(*image, size);
        } else {
            *image = QImage();
            return;
        }
        // The key text marks a real stored thumbnail; an image without it is not accepted.
        if (!image->text(kKeyText).isEmpty())
            return;
        // An object that is empty or absent in this state ends the search, since an older picture
        // would show content the state no longer has. An empty object yields one transparent pixel
        // carrying a key, an absent one a null image.
        if (empty) {
            if (object) {
                *image = QImage(1, 1, QImage::Format_ARGB32);
                image->fill(Qt::transparent);
                image->setText(kKeyText, d->MakeThumbnailKey(*object, id));
            }
            return;
        }
    }
}

} // namespace Orvik::Document
