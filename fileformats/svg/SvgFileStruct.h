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

namespace Orvik::Document::FileFormat {

// One future layer. The reader makes the root group; turning the node tree
// into layer records comes with the layer builders.
struct SVGLayerStruct {
    int kind = 0; // 0 group
    QString name;
    double opacity = 1.0;
    std::vector<std::shared_ptr<SVGLayerStruct>> children;
};

// Elements nested deeper than this fail the load with "Read error!".
constexpr int kSvgMaxNesting = 256;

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

    // Style sheets.
    void readStyleElement(SvgStyleRules& rules, const std::shared_ptr<XmlData>& styleElement);
    void readStyleSheet(SvgStyleRules& rules, const QVariant& text);
    void applyStyleRules(const SvgNodeData::Ptr& node, const SvgStyleRules& rules,
                         const SvgDeclarations& declarations);

    // Values.
    QByteArray valueBytes(const QVariant& value) const;
    QString valueText(const QVariant& value) const;
    QVariant parsePaint(const QVariant& value) const;
    double toUserUnits(const QVariant& value, double percentBase, double emBase) const;

    // Seams of the layer builders: the drawing's bounds (left as given)
    // and the root's child layers (none yet).
    void contentBounds(const SvgNodeData::Ptr& root, Detail::RectT<double>& bounds);
    void addChildLayers(const std::shared_ptr<SVGLayerStruct>& parent, const SvgNodeData::Ptr& node);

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
    // Input converted from UTF-16 or UCS-4: values decode as UTF-8.
    bool m_Converted = false;
};

// The view box: min-x, min-y, width and height; valid with four numbers and
// a positive size.
struct SvgViewBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool valid = false;
};
SvgViewBox parseViewBox(const QString& text);

// The five predefined entities and character references decoded; anything
// else stays as written.
QString decodeXmlText(const QString& text);

} // namespace Orvik::Document::FileFormat
