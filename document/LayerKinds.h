#pragma once
// The layer kinds besides groups and raster layers, as far as the document
// model reaches them: the adjustment layer's adjustment and the smart
// object's planes, placement and filter records. The kinds rendered from
// vector or text data (shapes, text, text on a path) live in the layer
// library and are included from here.

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "document/DocPath.h"
#include "document/Layer.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "document/layers/TextWarp.h"
#include "document/layers/TransformRecord.h"

#include <QDateTime>
#include <QFont>

#include <memory>
#include <vector>

namespace Orvik::Document {

class AdjustLayer : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<AdjustLayer>;

    AdjustLayer();
    AdjustLayer(const AdjustLayer& o);
    AdjustLayer* Clone() const override;

    int GetKind() const override { return KindAdjust; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0; }
    void CalcBounds(const IRect* area) override;
    // Resets an adjustment the document's colour model does not support.
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    void Accept(LayerVisitor& visitor) override;
    // The adjustment's panel for this layer (PanelFactories.h); null
    // without an adjustment or a registered panel.
    BaseAutomationUI* CreateUI() override;

    const Adjustment::ptr_t& GetAdjustment() const { return adjustment_; }
    void SetAdjustment(const Adjustment::ptr_t& a) { adjustment_ = a; }

private:
    Adjustment::ptr_t adjustment_;
};

// The raster content of a smart object is its source plane placed through
// its transform, optionally run through its smart filters.
class sBaseSOFsCache;

class SmartObjectLayer : public RasterLayer {
    Q_OBJECT
public:
    using ptr_t = Ptr<SmartObjectLayer>;
    enum ObjectFlag : std::uint32_t {
        TransformedBoundsDirty = 0x1,
        FiltersChanged = 0x2,
        FiltersOff = 0x4,
        PixelEdit = 0x8,
    };
    // The file a linked smart object shows; an empty path for an embedded one.
    struct sLinkedFile {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        // 0 embedded or unchanged, 1 the file is gone, 2 its size or time changed.
        int Check() const;
    };
    // One entry of the filter stack as far as the document keeps it.
    struct sSmartFilter {
        Selection::ptr_t mask;
        // 0 until NextFilterId gives one.
        std::uint32_t id = 0;
        // A hidden filter takes no part.
        bool hidden = false;
        QString filterId;
        QString displayName;
        // The filter's settings as an XML settings text, kept byte for byte.
        QByteArray parameters;
        LayerCombiner::ptr_t combiner;

        // Exchanges everything but the ids.
        void swap(sSmartFilter& other) noexcept;
    };

    SmartObjectLayer();
    SmartObjectLayer(const SmartObjectLayer& o);
    SmartObjectLayer* Clone() const override;

    // Raster (1) while a raster tool edits the object's pixels.
    int GetKind() const override { return (objectFlags_ & PixelEdit) ? KindRaster : KindSmartObject; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = kGenerated; }
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    void Accept(LayerVisitor& visitor) override;
    BaseAutomationUI* CreateUI() override;
    // The placement of the source plane (LayerTransforms.cpp); the raster
    // layer's while pixels are edited.
    void GetTransform(XFormUtils::sXForm& record) const override;
    void MoveBy(double dx, double dy) override;
    // A new placement from the record and the source plane resampled
    // through it; filter masks follow. A cancel leaves the object as it was.
    void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                        DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t flags,
                        DataStorage::ProgressData* progress) override;

    void SetPixelEdit(bool on);
    void SetBoundsDirty(bool on);
    void MarkFiltersDirty();
    // False with the filters off; else true when a filter is not hidden.
    bool HasActiveFilters() const;
    // A process-wide counter: 1 on the first call.
    static std::uint32_t NextFilterId();

    std::uint32_t objectFlags() const { return objectFlags_; }
    const PlanePtr& SourcePlane() const { return sourcePlane_; }
    // The content until a transform is applied.
    void SetSourcePlane(const PlanePtr& plane);
    const PlanePtr& TransformedPlane() const { return transformedPlane_; }
    const std::vector<sSmartFilter>& Filters() const { return filters_; }
    std::vector<sSmartFilter>& FiltersForEdit() { return filters_; }
    const XFormUtils::sXForm& Placement() const { return placement_; }
    void SetPlacement(const XFormUtils::sXForm& placement) { placement_ = placement; }
    const DPoint& TransformedOrigin() const { return transformedOrigin_; }
    // The transformed content and where it lies; it becomes the content.
    void SetTransformedPlane(const PlanePtr& plane, const DPoint& origin);
    void SetFiltersOff(bool on);
    // The transformed plane becomes the raster content at the transformed
    // origin; the layer bounds become its alpha bounds (recomputed when dirty).
    void UseRendered();
    // The alpha bounds of the transformed plane, recomputed when dirty.
    const IRect& RenderedBounds();

    // The smart-filter cache kept for this object; a stale one is dropped
    // first. Copies share it until one drops it.
    std::shared_ptr<sBaseSOFsCache>& FilterCache();
    void DropFilterCache() { filterCache_.reset(); }

private:
    // The filters run over the transformed plane; false when they cannot
    // run here.
    bool renderFilters(const DocumentData& document);

public:

    // The embedded file (empty for a linked one) and the linked file as it
    // was when linked.
    QByteArray embeddedData;
    sLinkedFile linkedFile;

private:
    PlanePtr sourcePlane_;
    PlanePtr transformedPlane_;
    DPoint transformedOrigin_;
    IRect transformedBounds_;
    std::uint32_t objectFlags_ = 0;
    XFormUtils::sXForm placement_;
    std::vector<sSmartFilter> filters_;
    std::shared_ptr<sBaseSOFsCache> filterCache_;
};

} // namespace Orvik::Document
