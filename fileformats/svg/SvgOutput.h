#pragma once
// The SVG output tree: element nodes with typed attribute values, built by
// SvgWriter and written as SVG 1.1 text. Writing first makes a copy of the
// tree in which every element carries its inherited style values
// explicitly and shared values are hoisted into their group, so the file
// needs no style sheet; the tree the writers built is left as it is.
// Attributes are held (and written) in byte-wise name order.

#include "fileformats/svg/SvgValues.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class QImage;

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class VPaths;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class SvgWriter;
struct SVGLayerStruct;
struct SvgSaveState;

namespace SVG {

using AttributeMap = std::map<QByteArray, QVariant>;
class GradientTable;

class Node {
public:
    explicit Node(const QByteArray& elementName) : name(elementName) {}
    virtual ~Node();
    virtual bool hasContent() const { return false; }
    // Writes the element and everything below it at the nesting level;
    // "Write error!" when the device takes less than it is given.
    virtual void write(QIODevice* device, DataStorage::ProgressData* progress, int level) const;

    void setAttribute(const QByteArray& attributeName, const QVariant& value);
    void setFill(const QVariant& value) { setAttribute("fill", value); }
    void setStroke(const QColor& color) { setAttribute("stroke", QVariant(color)); }
    bool removeAttribute(const QByteArray& attributeName) { return attributes.erase(attributeName) != 0; }
    // steps: one progress step after each attribute (plain elements).
    void writeAttributes(QIODevice* device, DataStorage::ProgressData* progress) const;

    // Items of the "transform" attribute; angles in degrees. An item that
    // would change nothing is not written.
    void appendRotate(double angle);
    void appendRotate(double angle, double cx, double cy);
    void appendScale(double sx, double sy);
    void appendSkew(double ax, double ay);
    void appendTranslate(double tx, double ty);
    // The same translation put before the items already there.
    void prependTranslate(double tx, double ty);
    // An affine matrix (the row-vector form's six terms); the identity is not written.
    void appendMatrix(const ::Orvik::Detail::Matrix3x3& m);

    // A coordinate or size that is not finite went into the element: it
    // is left out of the file.
    bool broken() const;

    QByteArray name;
    AttributeMap attributes;

protected:
    void appendToAttribute(const char* attributeName, const QByteArray& item);
    void prependToAttribute(const char* attributeName, const QByteArray& item);
    QByteArray translateItem(double tx, double ty);
    bool m_NonFinite = false;
};
using NodePtr = std::shared_ptr<Node>;

class GroupNode : public Node {
public:
    using Node::Node;
    bool hasContent() const override { return !children.empty(); }
    void write(QIODevice* device, DataStorage::ProgressData* progress, int level) const override;
    // A "defs" child goes first, any other after the last.
    void addChild(const NodePtr& child);

    void hoistStyles(GradientTable& gradients, bool atRoot);
    struct Candidate {
        QByteArray text;
        int nameCost = 0;
        int count = 0;
        bool isDefault = false;
        // Bytes of attribute text saved by writing the value on the group.
        std::int64_t weight() const;
    };
    std::vector<Candidate> styleCandidates(const QByteArray& property, GradientTable& gradients, bool atRoot);

    std::vector<NodePtr> children;
};

class Path : public Node {
public:
    Path() : Node("path") {}
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void closePath();
};

class Text : public GroupNode {
public:
    Text() : GroupNode("text") {}
};

class TextOnPath : public GroupNode {
public:
    TextOnPath() : GroupNode("textPath") {}
};

class Tspan : public Node {
public:
    explicit Tspan(const QString& content = {}) : Node("tspan"), text(content) {}
    bool hasContent() const override { return !text.isEmpty(); }
    void write(QIODevice* device, DataStorage::ProgressData* progress, int level) const override;
    QString text;
};

// Gradients met while styles become text, under generated ids.
class GradientTable {
public:
    QByteArray registerGradient(const Gradient& gradient);
    // Into the output root's "defs" group, in id order.
    void writeGradients(const SvgWriter& writer, GroupNode& root) const;
    const std::map<QByteArray, Gradient>& entries() const { return m_Entries; }

private:
    std::map<QByteArray, Gradient> m_Entries;
    // Equal gradients share a key; the key's candidates are few.
    std::multimap<std::uint64_t, QByteArray> m_Index;
};

// The style properties the writer knows and their defaults.
const AttributeMap& styleDefaults();
bool equalsDefault(const QByteArray& property, const QVariant& value);

QByteArray valueText(const QVariant& value);
QByteArray valueText(const QVariant& value, GradientTable& gradients);
QByteArray colorText(const QColor& color);
// Six significant digits, the C locale's %g; large values keep every
// integer digit and two decimals, so a big document does not move.
inline QByteArray numberText(double v)
{
    const double a = std::fabs(v);
    int digits = 6;
    if (a >= 1e5 && a < 1e300)
        digits = std::min(17, std::max(6, int(std::floor(std::log10(a))) + 3));
    return QByteArray::number(v, 'g', digits);
}

std::shared_ptr<GroupNode> copyOutputTree(const SvgWriter& writer, GradientTable& gradients);
NodePtr copyOutputNode(const Node& node, const AttributeMap& inherited);

void writeAttributeValue(QIODevice* device, const QVariant& value);
void writePoints(QIODevice* device, const QVariantList& points);
// "data:image/png;base64," and the plane as a PNG file.
void writeEmbeddedPng(QIODevice* device, const DataStorage::PixelPlane& plane);
// The same for a QImage, through the toolkit's PNG writer.
void writeEmbeddedImage(QIODevice* device, const QImage& image);

// XML 1.0 text of UTF-8 bytes: '&', '<' and '>' as references, in an
// attribute also '"', tab, line feed and carriage return; characters XML
// forbids (and bytes that are no UTF-8) are dropped.
void appendEscaped(QByteArray& out, const QByteArray& utf8, bool attribute);

// The meta-type id under which a QVariant holds a PixelPlane.
int planeTypeId();
QVariant planeVariant(const DataStorage::PixelPlane& plane);
int gradientMetaId();

// Device writes that throw "Write error!" when they fall short.
void writeChecked(QIODevice* device, const char* data, qint64 size);
inline void writeChecked(QIODevice* device, const QByteArray& bytes)
{
    writeChecked(device, bytes.constData(), bytes.size());
}

} // namespace SVG

// Builds the output tree: a root, a stack of open groups, and operations
// that add elements to the open group; the layer writers are its operations.
class SvgWriter {
public:
    SvgWriter();
    ~SvgWriter();

    SVG::GroupNode* beginDocument();
    SVG::GroupNode* beginGroup();
    SVG::Text* beginText();
    SVG::TextOnPath* beginTextPath();
    SVG::GroupNode* beginDefs();
    void endGroup();
    SVG::Node* addElement(const QByteArray& name);
    // An element with its attributes, as the shape operations make them.
    SVG::Node* addElement(const QByteArray& name, std::initializer_list<std::pair<const char*, QVariant>> attributes);
    SVG::Path* addPath();
    SVG::Tspan* addTspan(const QString& text);
    void write(QIODevice* device, DataStorage::ProgressData* progress) const;

    // Vector paths into shape elements; offset is added to every
    // coordinate (a double, so a shape keeps its sub-pixel position).
    struct PathPoint {
        double x = 0, y = 0;
        int kind = 0;
    };
    struct PointList {
        std::vector<PathPoint> points;
        bool closed = false;
    };
    // The rotation a recognised outline's element is turned by about its
    // centre, in the element's coordinates; angle 0 when it is not turned.
    struct Turn {
        double angle = 0, cx = 0, cy = 0;
    };
    // turn, when given, receives the element's rotation.
    SVG::Node* addPathElement(const DataStorage::VPaths& paths, DPoint offset, Turn* turn = nullptr);
    static PointList collectPathPoints(const DataStorage::VPaths& paths);
    SVG::Node* matchRect(const PointList& list, DPoint offset, Turn& turn);
    SVG::Node* matchEllipse(const PointList& list, DPoint offset, Turn& turn);
    SVG::Node* matchRoundedRect(const PointList& list, DPoint offset, Turn& turn);
    SVG::Node* matchPolygon(const PointList& list, DPoint offset);
    SVG::Node* matchPolyline(const PointList& list, DPoint offset);
    SVG::Node* addCircle(double cx, double cy, double r);
    SVG::Node* addEllipse(double cx, double cy, double rx, double ry);
    SVG::Node* addLine(double x1, double y1, double x2, double y2);
    SVG::Node* addRect(double x, double y, double width, double height);
    SVG::Node* addRoundedRect(double x, double y, double width, double height, double rx, double ry);
    SVG::Node* addPolygon(const QVariantList& points);
    SVG::Node* addPolyline(const QVariantList& points);
    SVG::Node* addImage(const DataStorage::PixelPlane& plane);

    // The layer writers.
    void writeDocument(const SvgSaveState& state);
    void writePathDefinitions(const SvgSaveState& state);
    void writeLayer(const SVGLayerStruct& record, const SvgSaveState& state);
    void writeGroup(const SVGLayerStruct& record, const SvgSaveState& state);
    void writeImage(const SVGLayerStruct& record);
    void writeShapes(const SVGLayerStruct& record, const SvgSaveState& state);
    void writeText(const SVGLayerStruct& record);
    void writeTextOnPath(const SVGLayerStruct& record, const SvgSaveState& state);

    const std::shared_ptr<SVG::GroupNode>& root() const { return m_Root; }
    SVG::GroupNode* current() const { return m_Open.empty() ? nullptr : m_Open.back().get(); }

private:
    template <class T> T* add(std::shared_ptr<T> node);
    template <class T> T* open(std::shared_ptr<T> node);

    std::shared_ptr<SVG::GroupNode> m_Root;
    std::deque<std::shared_ptr<SVG::GroupNode>> m_Open;
};

} // namespace Orvik::Document::FileFormat
