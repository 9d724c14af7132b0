#pragma once
// A text layer: formatted text in a QTextDocument, placed by a text box or a
// point, a resolution, seven transform parameters and a position, with an
// optional warp. Every transform renders the text again from the document;
// pixels are never resampled. The data live in a record shared between
// copies and detached before any change. Rendering goes in tiles through
// two per-thread scratch images, so text of any size needs bounded memory.

#include "document/Layer.h"
#include "document/layers/TextWarp.h"
#include "document/layers/TransformRecord.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <functional>

class QPainter;
class QTextDocument;

namespace Orvik::DataStorage {
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class TextLayer : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<TextLayer>;
    using sWarpParams = Document::sWarpParams;
    using Warper = std::function<void(QPainter*, QPainterPath&)>;

    struct sDataHolder : RefCounted<MultiThreadedLocks>, Tagged {
        bool antialias = true;
        // Both above 0: box text of that size; otherwise point text.
        DPoint boxSize;
        DPoint dpi;
        // The layout's paint device; its dots per metre carry dpi.
        QImage dpiImage;
        // Owned.
        QTextDocument* document = nullptr;
        XFormUtils::sXForm::Params xform;
        // Document position of the text box's top-left.
        DPoint position;
        sWarpParams warp{0, 0, 50, 0, 0};
        // The box (0, 0, raw size) after the warp, and its bounds.
        QPainterPath warpOutline;
        DRect warpBounds;
        PlanePtr pixels;

        sDataHolder();
        sDataHolder(const sDataHolder& o);
        sDataHolder& operator=(const sDataHolder&) = delete;
        ~sDataHolder() override;

        bool IsWarped() const { return warp.IsActive(); }
        // The box when it has one, else the document's size.
        DPoint RawSize() const;
        // The raw size or, warped, the warped bounds' size; each side at
        // most 16000; (0, 0) unless both are positive.
        DPoint ContentSize() const;
        XFormUtils::sXForm GetTransform(const DPoint& at) const;
        // 0, negative or non-finite values keep the current resolution.
        void SetDPI(double x, double y);
        // True when warpBounds changed.
        bool UpdateWarpOutline();
        DPoint WarpedOrigin() const;
        DRect UnwarpRect(const DRect& s) const;
        Warper CreateWarper() const;
        // An empty (or null) region draws everything; out receives every
        // rectangle of pixels written or cleared.
        void Render(const DataStorage::Region* region, ISize documentSize,
                    QAbstractTextDocumentLayout::PaintContext& context, DataStorage::Region* out);
    };
    using DataPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor<sDataHolder>>;

    TextLayer();
    TextLayer(const TextLayer& o);
    TextLayer* Clone() const override;
    int GetKind() const override { return KindText; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0x16; }
    void SetData(const DataPtr& data);
    void GetTransform(XFormUtils::sXForm& record) const override;
    const PlanePtr& GetPixels() const override;
    void CalcBounds(const IRect* area) override;
    void MoveBy(double dx, double dy) override;
    void ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                        DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t flags,
                        DataStorage::ProgressData* progress) override;
    // The plane conformed to the document's format, on a detached record.
    void Validate(const DocumentData& document, std::uint32_t flags) override;
    void Accept(LayerVisitor& visitor) override;

    // Null until SetData.
    DataPtr textData;

protected:
    PlanePtr* contentSlot() override;
};

} // namespace Orvik::Document
