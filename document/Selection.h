#pragma once
// A stored selection: an 8-bit coverage channel placed in the document,
// with an id, a name, flags, cached bounds and a thumbnail list. Also the
// mask of a smart filter.

#include "document/Layer.h"

namespace Orvik::Document {

class Selection : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<Selection>;
    enum Flag : std::uint32_t {
        Visible = 0x1,
        BoundsEmpty = 0x2,
        BoundsDirty = 0x4,
        ToFit = 0x8,
        CropToDocument = 0x10,
        Changed = 0xC,
        DefaultFlags = 0xA,
    };

    Selection();
    Selection(const Selection& o);
    Selection* Clone() const override;

    std::uint32_t GetId() const { return id_; }
    void SetId(std::uint32_t id) { id_ = id; }
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    std::uint32_t GetFlags() const { return flags_; }
    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    void SetVisible(bool on) { flags_ = on ? (flags_ | Visible) : (flags_ & ~std::uint32_t(Visible)); }

    const DPoint& GetOffset() const { return offset_; }
    void SetOffset(const IPoint& p);
    void SetOffset(double x, double y);
    void MarkChanged() { flags_ |= Changed; }

    // A channel without area is released: the selection has none.
    void SetChannel(const ChannelPtr& channel);
    const ChannelPtr& Channel() const { return channel_; }
    ChannelPtr& ChannelForEdit();

    void SetBounds(const IRect& bounds, bool computed);
    // Recomputed over the whole channel when empty or out of date.
    const IRect& GetBounds();
    // The bounds without touching the cache (for shared selections).
    IRect CurrentBounds() const;
    void GetTransform(XFormUtils::sXForm& record) const;
    // 0: the rectangle lies within the bounds (unchanged); 2: cut to them;
    // 1: no overlap, or either is empty (the rectangle becomes all zero).
    int ClipRect(IRect& rect);

    void MoveBy(double dx, double dy);
    // The source's channel mapped through the record; a cancel leaves the
    // selection as it was. False when cancelled or refused.
    bool ApplyTransform(const Selection* source, const XFormUtils::sXForm& record,
                        DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t flags,
                        DataStorage::ProgressData* progress);
    // Fits the channel to the document; renews the thumbnail key.
    void Validate(const DocumentData& document, std::uint32_t flags);
    void SetThumbnail(const QImage& image, const QString& key) const { thumbnails_.set(image, key); }
    bool GetThumbnail(QImage& out, int size) const { return thumbnails_.get(out, size); }
    QString GetThumbnailKey() const { return thumbnails_.key(); }

private:
    std::uint32_t id_ = 0;
    QString name_;
    std::uint32_t flags_ = DefaultFlags;
    DPoint offset_;
    IRect bounds_;
    ChannelPtr channel_;
    mutable ThumbnailList thumbnails_;
};

} // namespace Orvik::Document
