#pragma once
// Text on a path: one line of text whose glyphs sit at their arc length
// along a document path, turned to its direction, then filled and stroked
// as a shapes layer. The text is shaped once per change of font or text and
// placed once per change of path or placement; both results live in a cache
// per scratch-buffer manager, so moving between layers costs one layout.

#include "document/DocPath.h"
#include "document/Layer.h"
#include "document/layers/GlyphOutlines.h"
#include "document/layers/ShapesLayer.h"

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QTextCharFormat>

#include <vector>

namespace Orvik::DataStorage {
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

namespace Private {

// The layout of the holder last laid out through one manager.
struct sTextOnPathLayerCache : RefCounted<MultiThreadedLocks> {
    enum Work : std::uint32_t { ShapeNeeded = 0x1, PlaceNeeded = 0x2 };
    std::uint32_t holderTag = 0;
    std::uint32_t work = ShapeNeeded | PlaceNeeded;
    // Its dots per metre carry the resolution of the layout.
    QImage dpiImage{1, 1, QImage::Format_Mono};
    QTextCharFormat format;
    double start = 0;
    double end = 1;
    std::uint32_t alignment = 0;
    std::int32_t offset = 0;
    std::int32_t baselineShift = 0;
    std::int32_t spacing = 0;
    QString text;
    ShapeFill fill;
    ShapeStroke stroke;
    bool antialias = true;
    // Document coordinates; reversed while orientation bit 0x4 is cached.
    std::vector<DPoint> polyline;
    int spaceWidth = 0;
    int lineHeight = 0;
    std::uint32_t orientation = 0;
    std::vector<GlyphOutline> glyphs;
    std::vector<QPainterPath> placed;
    // Winding fill, moved to start at (0, 0).
    QPainterPath combined;
    bool overflowed = false;
    DPoint size;
    DPoint position;

    void Shape();
    void Place();
    // Copies what differs; true when anything did.
    bool SyncStyle(const ShapeFill& fill, const ShapeStroke& stroke, bool antialias);
};

} // namespace Private

class TextOnPathLayer : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<TextOnPathLayer>;
    using BufferMgr = DataStorage::tBufferMgr<DataStorage::PixelPlane>;
    using Cache = Private::sTextOnPathLayerCache;

    // What SyncCache is told changed.
    enum Change : std::uint32_t {
        FontChanged = 0x1,
        PlacementChanged = 0x2,
        StyleChanged = 0x4,
        TextChanged = 0x8,
        ResolutionChanged = 0x10,
        PathChanged = 0x20,
        OrientationChanged = 0x40,
        AllChanged = 0x7F,
    };

    struct sDataHolder : RefCounted<MultiThreadedLocks>, Tagged {
        QString text;
        // The style, from the family to the spacing.
        QString fontFamily = QStringLiteral("Arial");
        std::uint32_t fontSize = 10; // points
        std::uint32_t weight = 50;   // the toolkit's scale
        bool italic = false;
        ShapeFill fill;
        ShapeStroke stroke;
        // The toolkit's capitalization; 0 normal, 1 superscript, 2 subscript.
        std::uint32_t capitalization = 0;
        std::uint32_t verticalAlignment = 0;
        // Bits 0x1 and 0x2 mirror the glyphs, 0x4 runs the text along the
        // reversed path.
        std::uint32_t direction = 0;
        // Antialiased rendering.
        bool renderFlag = true;
        // 0 start, 1 centre, 2 end, 3 justify.
        std::uint32_t alignment = 0;
        std::int32_t pathOffset = 0;     // along the path, pixels
        std::int32_t baselineOffset = 0; // from the path, pixels
        std::int32_t letterSpacing = 0;  // after every glyph, pixels
        double resolutionX = 72;
        double resolutionY = 72;
        // The range of the path that holds the text, as fractions of its
        // length; non-finite values count as 0 and 1.
        double start = 0;
        double end = 1;
        DPoint size;
        // Document position of the placed text's top-left.
        DPoint position;
        bool needsRender = true;
        // Pixel (0, 0) at the floored layer offset.
        PlanePtr plane;
        // As the shapes layer's: the layer offset that places the plane, and
        // whether part of the text lies outside it.
        DPoint planeOffset;
        bool clipped = false;

        XFormUtils::sXForm GetTransform() const;
        float StrokeExtent() const;
        void SyncCache(std::uint32_t changes, const DocPath* path, Cache& cache);
        // Lays the text out again; true when it overflowed its range.
        bool Relayout(const DocPath* path, Cache& cache);
        double PathLength(const DocPath* path, Cache& cache);
        // Renders the cache's combined path into plane.
        void Render(ISize documentSize, Cache& cache, BufferMgr* buffers, DataStorage::Region* changed);
    };
    using DataPtr = SharedPtr<sDataHolder>;

    TextOnPathLayer();
    TextOnPathLayer(const TextOnPathLayer& o);
    TextOnPathLayer* Clone() const override;
    int GetKind() const override { return KindTextOnPath; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0x36; }
    void GetTransform(XFormUtils::sXForm& record) const override;
    const PlanePtr& GetPixels() const override;
    void CalcBounds(const IRect* area) override;
    // Moves the path and the placed text; nothing renders again.
    void MoveBy(double dx, double dy) override;
    void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                        BufferMgr* buffers, std::uint32_t flags, DataStorage::ProgressData* progress) override;
    // A holder that needs a render (as a reader leaves it) is laid out and
    // rendered; then the plane is conformed to the document's format.
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    void Accept(LayerVisitor& visitor) override;
    BaseAutomationUI* CreateUI() override;

    static SharedPtr<Cache> GetCache(BufferMgr& buffers);
    // Lays out and, when needed, renders; the layer offset follows.
    void Rebuild(ISize documentSize, BufferMgr* buffers, DataStorage::Region* changed);

    // Never null after construction.
    DataPtr textData;
    // The path the text follows; may be null (the text is set straight).
    DocPath::ptr_t path;

protected:
    PlanePtr* contentSlot() override;
};

} // namespace Orvik::Document
