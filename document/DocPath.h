#pragma once
// A document path: a set of vector paths placed in the document (a layer's
// vector mask, the path text follows, a path made from shapes). The paths
// stay in their own coordinates, normalised to start at (0, 0); seven
// transform parameters and a position place them, so any number of
// transforms leaves the nodes alone. A rendered 8-bit coverage mask of the
// placed paths, with its bounds, is kept beside them for the scene graph.

#include "document/Scriptable.h"
#include "document/Thumbnails.h"
#include "document/layers/TransformRecord.h"
#include "storage/DataChannel.h"
#include "storage/VPaths.h"

#include <cstdint>

namespace Orvik::DataStorage {
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class DocumentData;

class DocPath : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<DocPath>;

    // Shared between copies of the path; detached before every change (a
    // copy shares the paths and the mask's tiles).
    struct sDataHolder : RefCounted<MultiThreadedLocks>, Tagged {
        SharedPtr<DataStorage::VPaths> paths;
        XFormUtils::sXForm::Params params;
        // Document position of the top-left of the placed paths' box.
        DPoint position;
        // Coverage of the placed paths; pixel (0, 0) lies at floor(position).
        // Null until the first UpdateMask (a 0 x 0 mask).
        SharedPtr<DataStorage::DataChannel> mask;
        // The bounds below are a cache of the mask, kept in the holder so
        // copies share them.
        mutable bool maskBoundsDirty = true;
        mutable IRect maskBounds;

        // Identity and 0 x 0 for empty paths; else the parameters placed at
        // position over the paths' box.
        XFormUtils::sXForm GetTransform() const;
        // Moves the paths to start at (0, 0); position follows through
        // record (the transform the paths had before) when it has a size.
        void Normalize(const XFormUtils::sXForm& record);
        // Renders the mask; changed receives every rectangle drawn or cleared.
        void UpdateMask(DataStorage::Region* changed = nullptr);
    };
    using DataPtr = SharedPtr<sDataHolder>;

    DocPath();
    DocPath(const DocPath& o);
    DocPath* Clone() const override;

    bool HasContent() const;
    // Bounds of the outline in the path's own coordinates (after UpdateData).
    const DRect& GetBounds() const { return bounds; }
    // Brings the bounds in line with the path data after it changed.
    void UpdateData();

    // The holder slot for a writer, which detaches it before writing.
    DataPtr& DataForEdit();
    // Moves the placed paths; the mask is not redrawn.
    void Translate(const DPoint& delta);
    // Bounds of the non-zero mask pixels, in mask coordinates.
    IRect MaskBounds() const;
    // Paths without a mask yet: as a reader leaves them.
    bool NeedsMask() const;
    // Normalises the paths of a holder as read (its position is that of the
    // path origin) and draws the mask.
    void RenderMask();
    // This path becomes source (which may be this path) with the edit record
    // composed into its parameters, and the mask is drawn again. A record
    // without size changes nothing.
    void ApplyTransform(const DocPath& source, const XFormUtils::sXForm& record,
                        DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers);

    void SetThumbnail(const QImage& image, const QString& key) const { thumbnails.set(image, key); }
    bool GetThumbnail(QImage& out, int size) const { return thumbnails.get(out, size); }
    // Renews the thumbnail key when forced or missing (the key list is a
    // cache beside the path's value).
    void Validate(const DocumentData& document, bool force) const;

    std::int32_t id = 0;
    QString name;
    DataPtr data;
    DRect bounds;
    DPoint offset;
    mutable ThumbnailList thumbnails;
};

} // namespace Orvik::Document
