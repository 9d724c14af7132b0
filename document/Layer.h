#pragma once
// The base of every layer kind: identity, flags and locks, the position and
// cached bounds of the content and of the layer mask, the masks, the
// blending state, the layer effects and the thumbnail lists.
//
// Edits only set flag bits; GetBounds, GetMaskBounds and Validate do the
// work they imply later, on the writer's private copy.

#include "document/DocPath.h"
#include "document/LayerBlending.h"
#include "document/Scriptable.h"
#include "document/Thumbnails.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class ProgressData;
template <class T> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class DocumentData;
class LayerVisitor;
namespace XFormUtils {
struct sXForm;
}

using ChannelPtr = SharedPtr<DataStorage::DataChannel>;
using PlanePtr = SharedPtr<DataStorage::PixelPlane>;

class Layer : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<Layer>;

    enum Kind { KindGroup = 0, KindRaster = 1, KindText = 3, KindAdjust = 4, KindShapes = 5, KindTextOnPath = 7,
                KindSmartObject = 8 };
    enum Flag : std::uint32_t {
        Visible = 0x1,
        MaskLinked = 0x2,
        EffectsDisabled = 0x4,
        MaskBoundsInFull = 0x8,
        MaskBoundsDirty = 0x10,
        MaskToFit = 0x20,
        BoundsInFull = 0x40,
        BoundsDirty = 0x80,
        ContentToFit = 0x100,
        Collapsed = 0x200,
        Clipped = 0x400,
        ClipAsGroup = 0x800,
        VectorMaskLinked = 0x1000,
        CropToDocument = 0x2000,
        MaskChanged = 0x30,
        PositionChanged = 0x180,
        DefaultFlags = 0x96B,
    };
    enum Lock : std::uint32_t { LockPosition = 0x1, LockPixels = 0x2, LockTransparency = 0x4, LockAll = 0x10 };
    // Capability bit: the content is generated and can be rasterised.
    static constexpr std::uint32_t kGenerated = 0x4;

    Layer();
    Layer(const Layer& o);
    ~Layer() override;

    Layer* Clone() const override = 0;
    virtual int GetKind() const = 0;
    virtual void GetCapabilities(std::uint32_t& caps) const = 0;
    // Flag 0x1 and at least one blend channel.
    virtual bool IsVisible() const;
    virtual void GetTransform(XFormUtils::sXForm& record) const;
    virtual void MoveBy(double dx, double dy);
    virtual void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                                DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t flags,
                                DataStorage::ProgressData* progress);
    // Recomputes the content bounds (see UpdateBounds); area may be null.
    virtual void CalcBounds(const IRect* area) = 0;
    // The content plane; a shared empty plane for kinds without pixels.
    virtual const PlanePtr& GetPixels() const;
    // The content plane's slot for kinds that own one, else null.
    PlanePtr* ContentForEdit() { return contentSlot(); }
    // Fits storage to the document and renews thumbnail keys. Flags: bit 0
    // only what is marked, bit 1 force new keys.
    virtual void Validate(const DocumentData& document, std::uint32_t flags);
    virtual void ApplyMask();
    virtual void SetCombiner(const LayerCombiner::ptr_t& combiner);
    virtual void SetBlendChannels(DataStorage::ChannelSet channels);
    virtual void SetCombinerFilter(const LayerCombinerFilter::ptr_t& filter);
    // Only groups contain layers: the null slot here.
    virtual const ptr_t& FindLayer(std::uint32_t id) const;
    virtual ptr_t& FindLayerForEdit(std::uint32_t id);
    virtual void Accept(LayerVisitor& visitor);
    // True for groups; a plain field so that tree walks need no cast.
    bool IsGroup() const { return isGroup_; }

    std::uint32_t GetId() const { return id_; }
    void SetId(std::uint32_t id) { id_ = id; }
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    std::uint32_t GetFlags() const { return flags_; }
    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    std::uint32_t GetLocks() const { return locks_; }
    void SetLocks(std::uint32_t locks) { locks_ = locks; }
    void SetVisible(bool on) { setFlag(Visible, on); }
    void SetMaskLinked(bool on) { setFlag(MaskLinked, on); }
    void SetEffectsDisabled(bool on) { setFlag(EffectsDisabled, on); }

    const DPoint& GetOffset() const { return offset_; }
    void SetOffset(double x, double y);
    void SetOffset(const IPoint& p);
    const DPoint& GetMaskOffset() const { return maskOffset_; }
    void SetMaskOffset(const IPoint& p);
    void MarkPositionChanged() { flags_ |= PositionChanged; }
    void MarkMaskChanged() { flags_ |= MaskChanged; }

    const ChannelPtr& GetMask() const { return mask_; }
    // A channel without area is dropped: the layer is left without a mask.
    void SetMask(const ChannelPtr& mask);
    // Marks the mask changed; the caller detaches and writes the slot.
    ChannelPtr& MaskForEdit();
    void MoveMaskBy(double dx, double dy);
    const DocPath::ptr_t& GetVectorMask() const { return vectorMask_; }
    void SetVectorMask(const DocPath::ptr_t& path) { vectorMask_ = path; }
    DocPath::ptr_t& VectorMaskForEdit() { return vectorMask_; }

    // An empty rectangle is stored as all zero; computed clears 0xC0.
    void SetBounds(const IRect& bounds, bool computed);
    const IRect& GetBounds();
    void SetMaskBounds(const IRect& bounds, bool computed);
    const IRect& GetMaskBounds();
    // The cached value as it stands, without recomputing.
    const IRect& CachedBounds() const { return bounds_; }
    const IRect& CachedMaskBounds() const { return maskBounds_; }
    // Incremental bounds of the non-zero samples of channel; area may be null.
    void UpdateBounds(const DataStorage::DataChannel* channel, const IRect* area);
    void UpdateMaskBounds(const IRect* area);

    const LayerCombiner::ptr_t& GetCombiner() const { return combiner_; }
    DataStorage::ChannelSet GetBlendChannels() const { return blendChannels_; }
    const LayerCombinerFilter::ptr_t& GetCombinerFilter() const { return combinerFilter_; }

    const std::vector<LayerEffect::ptr_t>& GetEffects() const { return effects_; }
    std::vector<LayerEffect::ptr_t>& EffectsForEdit() { return effects_; }
    // At index when 0 <= index < count, else appended; the index used.
    int AddEffect(const LayerEffect::ptr_t& effect, int index);
    // 3: all effects; otherwise those of that placement.
    int CountEffects(int placement) const;

    // For generated content: the pixels into plane, the floor of the offset as origin.
    void RasterizeTo(DataStorage::PixelPlane& plane, IPoint& origin) const;

    // Thumbnails (mask: the mask list; empty while the layer has no mask).
    // The lists are a cache beside the layer's value, guarded by their own
    // lock: storing a delivered thumbnail does not detach the layer.
    void SetThumbnail(const QImage& image, bool mask, const QString& key) const;
    bool GetThumbnail(QImage& out, bool mask, int size) const;
    QString GetThumbnailKey(bool mask) const;
    // The content thumbnails stay but count as new (a fresh key).
    void RenewContentThumbnailKey(const DocumentData& document) const;

protected:
    void setFlag(std::uint32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
    // The base validation: mask fitting, profile, blend channels, keys.
    void validateBase(const DocumentData& document, std::uint32_t flags);
    // The slot of the content plane for kinds that own one; null here.
    virtual PlanePtr* contentSlot();
    // Fits the content plane to the document (raster kinds) and converts
    // it to the document's format; forceNew makes a new plane even when
    // the geometry holds.
    void fitContent(const DocumentData& document, bool crop, bool forceNew);

    bool isGroup_ = false;
    std::uint32_t id_ = 0;
    QString name_;
    std::uint32_t flags_ = DefaultFlags;
    std::uint32_t locks_ = 0;
    DPoint offset_;
    IRect bounds_;
    DPoint maskOffset_;
    IRect maskBounds_;
    ChannelPtr mask_;
    DocPath::ptr_t vectorMask_;
    LayerCombiner::ptr_t combiner_;
    DataStorage::ChannelSet blendChannels_;
    LayerCombinerFilter::ptr_t combinerFilter_;
    std::vector<LayerEffect::ptr_t> effects_;
    mutable ThumbnailList contentThumbnails_;
    mutable ThumbnailList maskThumbnails_;
};

} // namespace Orvik::Document
