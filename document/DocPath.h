#pragma once
// A document path: a named vector outline with an id, kept in the
// document's path list or as a layer's vector mask. The path kinds' editing
// and rendering come with the layer kinds; the document model needs its
// identity, data, bounds, offset and thumbnails.

#include "document/Scriptable.h"
#include "document/Thumbnails.h"
#include "document/layers/TransformRecord.h"
#include "storage/DataChannel.h"
#include "storage/VPaths.h"

#include <cstdint>

namespace Orvik::Document {

class DocumentData;

class DocPath : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<DocPath>;

    // The outline and what it was placed with; shared between copies of
    // the path until one of them detaches it.
    struct sDataHolder : RefCounted<MultiThreadedLocks>, Tagged {
        SharedPtr<DataStorage::VPaths> paths;
        SharedPtr<DataStorage::DataChannel> mask;
        XFormUtils::sXForm placement;
        DPoint position;
        std::uint8_t flags = 0;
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
