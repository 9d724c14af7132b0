#pragma once
// The SVG reader stream: a byte-level XML reader over the whole input held
// in memory (a mapped file, or the device's bytes), the element tree reader
// with its style sheets and typed values, and the document's size and scale.
// File references (SVG::FileDataRef) are offsets into that memory; UTF-16
// and UCS-4 input is converted to UTF-8 first, so they are offsets into the
// converted bytes.
//
// Safety: no entity is ever expanded and no external entity is fetched. The
// DOCTYPE's internal subset is skipped unread; only the five predefined
// entities and character references are decoded, and only where bytes become
// user text (valueText). Nesting is capped, so no walk can overflow the stack.

#include "document/ActiveLayers.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/BaseReadWrite.h"
#include "fileformats/svg/SvgNodeData.h"
#include "fileformats/svg/SvgStyleSheet.h"
#include "fileformats/svg/XmlNode.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QFile;

namespace Orvik::Document {
class DocumentData;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

// One future layer: the walk of the node tree makes these, and buildLayers
// turns each into a document layer.
struct SVGLayerStruct {
    enum Kind { Group = 0, Definitions = 1, Shapes = 2, Image = 3, Text = 4, TextOnPath = 5 };
    int layerId = 0;
    int kind = Group;
    QString name;
    IPoint position;
    ISize size;
    // The layer's bounds when saving.
    ::Orvik::Detail::RectT<int> bounds;
    double opacity = 1.0;
    // Image pixels to the document; all zeros until a builder sets it.
    ::Orvik::Detail::Matrix3x3 transform{0, 0, 0, 0, 0, 0, 0, 0, 0};
    ShapesLayer::DataPtr shapesData;
    TextLayer::DataPtr textData;
    TextOnPathLayer::DataPtr textOnPathData;
    // The path kind 5 text follows (the layer, not its holder, keeps it).
    DocPath::ptr_t textPath;
    PlanePtr image;
    std::vector<std::shared_ptr<SVGLayerStruct>> children;

    // Places a text structure by its run's transform and anchor (Qt
    // alignment: 2 end, 4 middle shift the automatic box left).
    void finishTextLayer(const ::Orvik::Detail::Matrix3x3& m, int anchor);
    // Gives a text-on-path structure's path the transform's rotation,
    // scales and shear, and its resolution the scales.
    void finishTextOnPathLayer(const ::Orvik::Detail::Matrix3x3& m);
};

struct SvgTextGlyph;
struct SvgTextPositioning;
struct SvgTextRun;

// Elements nested deeper than this fail the load with "Read error!".
constexpr int kSvgMaxNesting = 256;
// Element nodes one load may make, copies of references included; beyond
// it the load fails with "Read error!" (nested uses multiply quickly).
constexpr std::int64_t kSvgMaxNodes = 1000000;
// The limit in force, kSvgMaxNodes unless set (the fuzzers lower it, so one
// input stays within their time-out).
std::int64_t svgNodeLimit();
void setSvgNodeLimit(std::int64_t limit);

// Writes a colour or gradient paint into a shapes fill; anything else
// leaves it as it is.
void applyFillPaint(ShapesLayer::sDataHolder& data, const QVariant& paint);
// The angle, scale and offsets of a gradient from its two defining points
// in user space, the transform to the bounds' space and the bounds.
void linearGradientGeometry(SVG::Gradient& gradient, const ::Orvik::Detail::Matrix3x3& m, DPoint a, DPoint e,
                            const ::Orvik::Detail::RectT<int>& bounds);
void radialGradientGeometry(SVG::Gradient& gradient, const ::Orvik::Detail::Matrix3x3& m, DPoint a, DPoint e,
                            const ::Orvik::Detail::RectT<int>& bounds);

struct SvgViewBox;

class SvgFileStruct : public BaseReadWrite {
public:
    // Takes the device's bytes: a file is mapped, a buffer's data used as
    // it is, anything else read whole. The device must stay open while the
    // reader lives.
    // mapFile false reads a file whole instead of mapping it.
    explicit SvgFileStruct(QIODevice* device, bool mapFile = true);
    ~SvgFileStruct() override;

    void readDocument();

    // The XML reader.
    std::shared_ptr<XmlNodeData> readXmlDocument();
    std::shared_ptr<XmlData> readXmlNode();
    int peekMarkup();
    QByteArray readXmlName();
    bool readXmlAttribute(QByteArray& name, QVariant& value);
    std::shared_ptr<XmlData> readXmlElement();
    std::shared_ptr<XmlData> readXmlContent(const std::shared_ptr<XmlNodeData>& element);
    std::shared_ptr<XmlData> readXmlDeclaration();
    std::shared_ptr<XmlData> readXmlText();
    std::shared_ptr<XmlData> readXmlCData();

    // The element tree.
    SvgNodeData::Ptr readElement(const std::shared_ptr<XmlNodeData>& element, SvgStyleRules& rules);
    void readDefinitions(const std::shared_ptr<XmlNodeData>& defs, SvgStyleRules& rules);
    void parseAttribute(const SvgNodeData::Ptr& node, const QByteArray& name, const QVariant& value);
    // Path data as a QVariantList of SVG::Command; "Read error!" when it
    // does not begin with a command.
    QVariant readPathData(const QVariant& value);

    // Style sheets.
    void readStyleElement(SvgStyleRules& rules, const std::shared_ptr<XmlData>& styleElement);
    void readStyleSheet(SvgStyleRules& rules, const QVariant& text);
    void applyStyleRules(const SvgNodeData::Ptr& node, const SvgStyleRules& rules,
                         const SvgDeclarations& declarations);

    // Values.
    QByteArray valueBytes(const QVariant& value) const;
    // A viewBox attribute's value read up to any NUL.
    SvgViewBox viewBoxOf(const QVariant& value) const;
    QString valueText(const QVariant& value) const;
    QVariant parsePaint(const QVariant& value) const;
    double toUserUnits(const QVariant& value, double percentBase, double emBase) const;

    // References: a new copy of a definition completed through its href
    // chain, null when there is none or the chain comes back to itself.
    SvgNodeData::Ptr resolveReference(const QByteArray& id);
    // Completes a node (read under id) from the element its reference
    // names, as resolveReference completes its copies.
    void completeFromReference(const SvgNodeData::Ptr& copy, const QByteArray& id);
    // "xlink:href", else "href", without its first character.
    QByteArray referenceOf(const SvgNodeData& node) const;

    // The drawing's bounds from the shapes' geometry, grown in place.
    void contentBounds(const SvgNodeData::Ptr& node, ::Orvik::Detail::RectT<double>& bounds);

    // The node tree into layer structures.
    using LayerPtr = std::shared_ptr<SVGLayerStruct>;
    LayerPtr buildLayerStruct(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildGroup(const SvgNodeData::Ptr& node);
    // What building a definition's layer structure leaves behind: the
    // paths of its shapes with an id in pathsById.
    void registerDefinitionPaths(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildDefinitionsGroup(const SvgNodeData::Ptr& node);
    void addChildLayers(const LayerPtr& parent, const SvgNodeData::Ptr& node);

    // Shapes.
    LayerPtr newShapeLayerStruct(const SvgNodeData::Ptr& node);
    QVariant strokeColor(const SvgNodeData::Ptr& node);
    // What "currentColor" paints on the node: the nearest "color" up its
    // chain, then up from above (where a copied gradient stands in the
    // document), black without one.
    QColor currentColour(const SvgNodeData& node, const SvgNodeData* above = nullptr) const;
    // The element's dash pattern and offset (lengths times factor) into
    // the stroke; a solid stroke stays solid.
    void readDashes(const SvgNodeData& node, double factor, double em, ShapeStroke& stroke) const;
    QVariant fillPaint(const SvgNodeData::Ptr& node, const ::Orvik::Detail::RectT<int>& bounds);
    LayerPtr buildPath(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildRect(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildCircle(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildEllipse(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildLine(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildPolyline(const SvgNodeData::Ptr& node, bool definition);
    LayerPtr buildPolygon(const SvgNodeData::Ptr& node, bool definition);

    // Pictures: the PNG or JPEG an image element names, into slot (left as
    // it is when none loads), and the element's placed image structure
    // (null without a picture).
    void loadImagePlane(PlanePtr& slot, const SvgNodeData::Ptr& node);
    LayerPtr buildImage(const SvgNodeData::Ptr& node);

    // Text: one text element into text and text-on-path structures, through
    // its characters and the runs they form.
    std::vector<LayerPtr> readText(const SvgNodeData::Ptr& node);
    void buildTextRuns(std::vector<SvgTextRun>& runs, const SvgNodeData::Ptr& node);
    // The walk carries the character counter, the start offset on the path,
    // the total path length, the path id and whether the text is on it.
    void collectTextGlyphs(std::vector<SvgTextGlyph>& glyphs, std::vector<SvgTextPositioning>& stack,
                           const SvgNodeData::Ptr& node, int& counter, double& startOffset, double& pathLength,
                           const QByteArray& pathId, bool onPath);
    SvgTextPositioning readTextPositions(const SvgNodeData::Ptr& node);
    void readTextStyle(SvgTextGlyph& glyph, const SvgNodeData::Ptr& node);
    QString readTextContent(const SvgNodeData::Ptr& node);

    // The layer structures below root into the document's layers; the
    // active record gets the id 1.
    void buildLayers(DocumentData& document, ActiveLayers& active, DataStorage::ProgressData* progress);
    // One layer each under the parent group's id; the group recurses. An
    // image whose transform cannot place it (singular, not finite, or over
    // 2^20 pixels a side) gives no layer and one warning.
    void buildGroupLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                         DataStorage::ProgressData* progress);
    void buildShapesLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                          DataStorage::ProgressData* progress);
    void buildImageLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                         DataStorage::ProgressData* progress);
    void buildTextLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                        DataStorage::ProgressData* progress);
    void buildTextOnPathLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent);

    // Copies of each shape's paths in its own user space, by id.
    std::map<QByteArray, SharedPtr<DataStorage::VPaths>> pathsById;

    // The input as the reader sees it.
    const QByteArray& bytes() const { return m_Bytes; }
    // The device file references are read through (a buffer over bytes()).
    QIODevice* dataDevice() { return &m_Buffer; }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double xResolution = 96.0;
    double yResolution = 96.0;
    int colorModel = 2;
    int sampleType = -1;
    double scale = 1.0;
    std::shared_ptr<SVGLayerStruct> root;
    int encoding = 1;
    std::map<QByteArray, std::shared_ptr<XmlData>> elementsById;
    std::map<QByteArray, SvgNodeData::Ptr> definitions;
    // The root node after readDocument, kept for the layer builders and tests.
    SvgNodeData::Ptr rootNode;

private:
    char readByte();
    void unreadByte() { --m_Pos; }
    bool atEnd() const { return m_Pos >= m_Size; }
    void skipWhitespace();
    // Skips past the first occurrence of terminator; throws at the end.
    qint64 scanTo(const char* terminator, int length);
    void registerId(const std::shared_ptr<XmlData>& node);
    // One shared copy per distinct name: names repeat on every element.
    QByteArray internName(qint64 start, qint64 length);

    QByteArray m_Bytes;
    QBuffer m_Buffer;
    std::pair<QFile*, uchar*> m_Mapped{nullptr, nullptr};
    // The last rule list applyStyleRules sorted, and its order by weight.
    SvgStyleRules m_SortedRules;
    struct RankedRule {
        int weight;
        int index;
        SvgSelector selector;
    };
    std::vector<RankedRule> m_RuleOrder;
    const char* m_Data = nullptr;
    qint64 m_Size = 0;
    qint64 m_Pos = 0;
    // Keys point into m_Bytes, which outlives the table.
    std::unordered_map<std::string_view, QByteArray> m_Names;
    // Children of the open elements, innermost last: each element takes
    // its own at its end tag, so child lists never grow block by block.
    std::vector<std::shared_ptr<XmlData>> m_OpenChildren;
    int m_XmlDepth = 0;
    int m_ElementDepth = 0;
    // Element nodes made so far, copies included.
    std::int64_t m_NodeCount = 0;
    // Whether the content bounds hold a shape yet (a flat one is empty).
    bool m_BoundsStarted = false;
    // The id the last layer built was given.
    std::uint32_t m_LastLayerId = 0;
    // Ids of the elements being read and of the references being resolved:
    // one that comes back is a cycle and counts as unresolved.
    std::vector<QByteArray> m_Resolving;
    // The element whose defs gave each definition, while it lives: a
    // definition's copy has no parents, but its stops inherit from there.
    std::map<QByteArray, std::weak_ptr<SvgNodeData>> m_DefinitionOwners;
    std::weak_ptr<SvgNodeData> m_DefsOwner;
    // The page in user units while the tree is read, for percentages.
    double m_PageWidth = 0;
    double m_PageHeight = 0;
    bool resolving(const QByteArray& id) const;
    void countNodes(std::int64_t n);
    SvgNodeData::Ptr resolveUse(const std::shared_ptr<XmlNodeData>& element, const QByteArray& id,
                                ::Orvik::Detail::Matrix3x3 m, SvgStyleRules& rules);
    void shapeDone(const LayerPtr& r, const SvgNodeData::Ptr& node, std::size_t firstPath, bool definition,
                   bool fill);
    double geometry(const SvgNodeData::Ptr& node, const char* name, bool horizontal, double em) const;
    void buildLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                    DataStorage::ProgressData* progress);
    // The steps every builder shares, on a layer not yet inserted.
    void prepareLayer(Layer& layer, const SVGLayerStruct& record, const DocumentData& document,
                      double opacity);
    // Input converted from UTF-16 or UCS-4: values decode as UTF-8.
    bool m_Converted = false;
    // The absolute folder of the file read, empty for other devices.
    QString m_Folder;
};

// The view box: min-x, min-y, width and height; valid with four numbers and
// a positive size.
struct SvgViewBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool valid = false;
};
SvgViewBox parseViewBox(const QString& text);

// A box of bw x bh fitted into w x h as a preserveAspectRatio value says:
// the scales, and the share of the room left on each axis that comes before
// the box (0, 0.5 or 1; 0 for "none"). Without slice, a slice fits like a meet.
struct SvgFit {
    double sx = 1, sy = 1, ax = 0, ay = 0;
};
SvgFit fitAspect(const QByteArray& aspect, double bw, double bh, double w, double h, bool slice = true);

// The five predefined entities and character references decoded; anything
// else stays as written.
QString decodeXmlText(const QString& text);

} // namespace Orvik::Document::FileFormat
