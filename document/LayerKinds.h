#pragma once
// The layer kinds besides groups and raster layers, as far as the document
// model reaches them: the adjustment layer's adjustment, the smart object's
// planes, placement and filter records, and the generated-content layers
// (text, shapes, text on a path) with their data holders. Rendering and
// transforms of the generated kinds come with the layer library.

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "document/DocPath.h"
#include "document/Layer.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextWarp.h"
#include "document/layers/TransformRecord.h"

#include <QDateTime>
#include <QFont>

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

    // The embedded file (empty for a linked one) and the linked file as it
    // was when linked.
    QByteArray embeddedData;
    sLinkedFile linkedFile;

private:
    // The transformed plane becomes the raster content.
    void takeTransformedPlane();

    PlanePtr sourcePlane_;
    PlanePtr transformedPlane_;
    DPoint transformedOrigin_;
    IRect transformedBounds_;
    std::uint32_t objectFlags_ = 0;
    XFormUtils::sXForm placement_;
    std::vector<sSmartFilter> filters_;
};

// What text layers share of their text between copies: the rich text (HTML),
// its default font, box, placement, resolution and warp.
struct TextData : RefCounted<MultiThreadedLocks>, Tagged {
    QString text;
    QFont font;
    // Both above 0: wrapped text of that width.
    double boxWidth = 0;
    double boxHeight = 0;
    XFormUtils::sXForm::Params transform;
    DPoint origin;
    double resolutionX = 72;
    double resolutionY = 72;
    bool antialias = true;
    sWarpParams warp;
    PlanePtr plane;
};

// Text that follows a path, with its character format, fill and stroke.
struct TextOnPathData : RefCounted<MultiThreadedLocks>, Tagged {
    QString text;
    double resolutionX = 72;
    double resolutionY = 72;
    QString fontFamily = QStringLiteral("Arial");
    std::uint32_t fontSize = 10;
    std::uint32_t weight = 50;
    bool italic = false;
    // Qt's font capitalisation and vertical alignment values.
    std::uint32_t capitalization = 0;
    std::uint32_t verticalAlignment = 0;
    // Bit 0 and 1 mirror the glyphs across and along the path, bit 2 runs
    // the text backwards; 7 puts it on the other side.
    std::uint32_t direction = 0;
    // Handed to the renderer with the fill and stroke.
    bool renderFlag = true;
    // 0 start, 1 centre, 2 end, 3 stretched over the span.
    std::uint32_t alignment = 0;
    std::int32_t pathOffset = 0;
    std::int32_t baselineOffset = 0;
    std::int32_t letterSpacing = 0;
    ShapeFill fill;
    ShapeStroke stroke;
    // The span of the path that holds the text, as fractions of its length.
    double start = 0;
    double end = 1;
    PlanePtr plane;
};

// The generated kinds keep the plane they rendered last as their pixels;
// they validate as the base does (their content is rendered, not fitted).
class GeneratedLayer : public Layer {
    Q_OBJECT
public:
    GeneratedLayer();
    GeneratedLayer(const GeneratedLayer& o);
    const PlanePtr& GetPixels() const override;
    void CalcBounds(const IRect* area) override;

    PlanePtr rendered;

protected:
    PlanePtr* contentSlot() override { return &rendered; }
};

class TextLayer : public GeneratedLayer {
    Q_OBJECT
public:
    using ptr_t = Ptr<TextLayer>;
    TextLayer();
    TextLayer(const TextLayer& o);
    TextLayer* Clone() const override;
    int GetKind() const override { return KindText; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0x16; }
    void Accept(LayerVisitor& visitor) override;

    SharedPtr<TextData> textData;
};

class TextOnPathLayer : public GeneratedLayer {
    Q_OBJECT
public:
    using ptr_t = Ptr<TextOnPathLayer>;
    TextOnPathLayer();
    TextOnPathLayer(const TextOnPathLayer& o);
    TextOnPathLayer* Clone() const override;
    int GetKind() const override { return KindTextOnPath; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0x36; }
    void Accept(LayerVisitor& visitor) override;

    SharedPtr<TextOnPathData> textData;
    DocPath::ptr_t path; // the path the text follows
};

} // namespace Orvik::Document
