#pragma once
// A shapes layer: vector paths in their own coordinates, placed by seven
// transform parameters and a position, filled with a colour or a gradient
// and stroked. It renders its own plane from them after every change, so a
// transform never resamples pixels. The data live in a shared holder that
// is detached before any change. Fill and stroke records, and the gradient
// steps, serve text on a path too.

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "color/GradientFill.h"
#include "document/Layer.h"
#include "document/layers/TransformRecord.h"
#include "storage/RefCounted.h"
#include "storage/VPaths.h"

#include <Qt>

#include <vector>

namespace Orvik::DataStorage {
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

// How a gradient fill is laid out over its layer; the renderer's mode is kept as it is.
struct GradientLayout {
    enum Shape : std::uint8_t { Linear = 0, Radial = 1, Angle = 2, Reflected = 3, Diamond = 4 };
    std::uint32_t mode = 2;
    bool reverse = false;
    bool dither = true;
    std::uint8_t shape = Linear;
    double offsetX = 0;
    double offsetY = 0;
    double angle = 0;
    double scale = 1;
};

// The fill of shapes and of text on a path.
struct ShapeFill {
    enum Mode : std::uint8_t { None = 0, Solid = 1, Gradient = 2 };
    std::uint8_t mode = Solid;
    // Opaque; the opacity is kept apart.
    DataStorage::ColorExchange color{DataStorage::ColorSpace_RGB};
    // Percent, 0 to 100.
    int opacity = 100;
    // True: the gradient spans the content's bounds; false: the document,
    // and stays in place when the layer moves.
    bool alignWithLayer = true;
    DataStorage::GradientData gradient;
    GradientLayout layout;
};

// The outline drawn along shapes and text on a path.
struct ShapeStroke {
    // 0 none, 1 solid colour; 2 is kept as it is.
    std::uint8_t mode = 0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    std::uint32_t width = 1;
    DataStorage::ColorExchange color{DataStorage::ColorSpace_RGB};
    std::uint32_t opacity = 100;
    Qt::PenStyle style = Qt::SolidLine;
    // The custom pattern (style Qt::CustomDashLine).
    std::vector<float> dashes;
};

namespace Private {

// One per scratch-buffer manager: the gradient planes of the last fills
// (slot 0 aligned with the layer, slot 1 the document) and the stroke
// plane of gradient fills, reused while nothing they depend on changed.
struct sShapesLayerFillCache : RefCounted<MultiThreadedLocks> {
    DataStorage::GradientData gradient[2];
    DataStorage::GradientFill::Params params[2];
    bool filled[2] = {false, false};
    PlanePtr gradientPlane[2];
    PlanePtr strokePlane;
    DataStorage::ColorExchange strokeColor{DataStorage::ColorSpace_RGB};
    bool strokeColorValid = false;
    float strokeOpacity = 1;
    // How often a gradient plane was filled (for tests).
    int fills = 0;
};

} // namespace Private

class ShapesLayer : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<ShapesLayer>;
    using sFill = ShapeFill;
    using sStroke = ShapeStroke;
    using BufferMgr = DataStorage::tBufferMgr<DataStorage::PixelPlane>;

    struct sDataHolder : RefCounted<MultiThreadedLocks>, Tagged {
        // Normalised: their box starts at (0, 0).
        SharedPtr<DataStorage::VPaths> paths;
        XFormUtils::sXForm::Params params;
        sFill fill;
        sStroke stroke;
        // Document position of the top-left of the placed paths' box.
        DPoint position;
        // The rendered content; pixel (0, 0) at the floored layer offset.
        PlanePtr plane;
        // False until the first Render: a holder as a reader fills it keeps
        // the position of the path origin, and Validate renders it.
        bool rendered = false;
        // The document size of the last Render: a move renders a document
        // gradient again at it.
        ISize documentSize;
        // Where the last Render put the plane: the layer offset that places
        // its pixel (0, 0) (position less the stroke extent, unless the
        // plane starts where the document's window does), and whether part
        // of the shape lies outside the plane (a move renders again then).
        DPoint planeOffset;
        bool clipped = false;

        XFormUtils::sXForm GetTransform() const;
        // How far the stroke reaches outside the outline (at least 1 while
        // a stroke draws).
        float StrokeExtent() const;
        // Moves the paths to start at (0, 0); position follows through
        // record (the transform before) when it has a size; the layer's
        // offset becomes position minus the stroke extent.
        void Normalize(Layer& layer, const XFormUtils::sXForm& record);
        // Renders plane; changed receives every rectangle drawn or cleared.
        // buffers may be null (a private fill cache is used). Text on a path
        // may turn antialiasing off.
        void Render(ISize documentSize, BufferMgr* buffers, DataStorage::Region* changed, bool antialias = true);
    };
    using DataPtr = SharedPtr<sDataHolder>;

    ShapesLayer();
    ShapesLayer(const ShapesLayer& o);
    ShapesLayer* Clone() const override;
    int GetKind() const override { return KindShapes; }
    // The fill and stroke panel, from the panel table.
    BaseAutomationUI* CreateUI() override;
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0x26; }
    void GetTransform(XFormUtils::sXForm& record) const override;
    const PlanePtr& GetPixels() const override;
    void CalcBounds(const IRect* area) override;
    // A move; a document gradient renders again (it stays in place).
    void MoveBy(double dx, double dy) override;
    void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                        BufferMgr* buffers, std::uint32_t flags,
                        DataStorage::ProgressData* progress) override;
    // A holder never rendered (as read from a file) is normalised and
    // rendered; then the base validation, and the plane conformed to the
    // document's channels, element type and profile (on a detached holder).
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    void Accept(LayerVisitor& visitor) override;

    // The cache of gradient planes and the stroke plane that every shapes
    // and text-on-path layer rendered with buffers shares.
    static SharedPtr<Private::sShapesLayerFillCache> GetFillCache(BufferMgr& buffers);

    // Never null after construction.
    DataPtr shapeData;

protected:
    PlanePtr* contentSlot() override;
};

} // namespace Orvik::Document
