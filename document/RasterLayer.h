#pragma once
// A layer of pixels: a content plane placed at the layer's offset.

#include "document/Layer.h"

namespace Orvik::Document {

class RasterLayer : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<RasterLayer>;

    RasterLayer();
    RasterLayer(const RasterLayer& o);
    RasterLayer* Clone() const override;

    int GetKind() const override { return KindRaster; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0xB; }
    const PlanePtr& GetPixels() const override;
    // Drops a plane without area; marks the position changed.
    void SetPixels(const PlanePtr& plane);
    // The plane slot, with the position marked changed; the caller detaches
    // the plane before writing.
    PlanePtr& PlaneForEdit()
    {
        MarkPositionChanged();
        return pixels_;
    }
    // Bounds of the transparency channel.
    void CalcBounds(const IRect* area) override;
    void MoveBy(double dx, double dy) override;
    // The source's content mapped through the record into new storage; a
    // cancelled or refused transform leaves the layer as it was.
    void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                        DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t flags,
                        DataStorage::ProgressData* progress) override;
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    // Multiplies the transparency by the layer mask (zero outside it).
    void ApplyMask() override;
    void Accept(LayerVisitor& visitor) override;

protected:
    PlanePtr* contentSlot() override { return &pixels_; }

    PlanePtr pixels_;
};

} // namespace Orvik::Document
