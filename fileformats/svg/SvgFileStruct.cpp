/*
 * Turns the bytes of an SVG document into a layer tree. The constructor brings the input into one
 * byte array; readXmlDocument walks it with a single cursor, m_Pos, making raw XML nodes and
 * noting their ids; readElement then makes SVG nodes from these, applying styles and resolving
 * references. readDocument drives both steps, fits the root to its size and starts the layer
 * build. Long values stay as offset and length into the bytes, so they can be read only while the
 * struct lives. The id stack, depth counters and node count bound cyclic and multiplying
 * references.
 */
#include "fileformats/svg/SvgFileStruct.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/svg/SvgPathData.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

// What peekMarkup found. For an element, declaration, CDATA section, comment or DOCTYPE the cursor
// already stands behind the opening characters; for an end tag or text it still stands on the
// first byte, which the reader of that kind needs.
enum Markup {
    MarkupElement = 1,
    MarkupDecl,
    MarkupCData,
    MarkupComment,
    MarkupDoctype,
    MarkupEndTag,
    MarkupText,
    MarkupEnd
};

// Longest attribute value, in bytes, that is copied into its node. A value of 256 bytes is copied;
// one of 257 is kept as a position and length in the input.
constexpr int kInlineValueLimit = 256;

// Names looked up for every element, made once.
const QByteArray kNameId = QByteArrayLiteral("id");
const QByteArray kNameTransform = QByteArrayLiteral("transform");
const QByteArray kNameXlinkHref = QByteArrayLiteral("xlink:href");
const QByteArray kNameHref = QByteArrayLiteral("href");
const QByteArray kNameViewBox = QByteArrayLiteral("viewBox");
const QByteArray kNameClass = QByteArrayLiteral("class");
const QByteArray kNameStyle = QByteArrayLiteral("style");
const QByteArray kNameDefs = QByteArrayLiteral("defs");
const QByteArray kNameTextPath = QByteArrayLiteral("textPath");
const QByteArray kNameCData = QByteArrayLiteral("CDATA");

// Every byte but 0x00-0x1F and 0x7F-0xA0.
inline bool isPrintable(unsigned char c)
{
    return c >= 0x20 && !(c >= 0x7F && c <= 0xA0);
}

// Wider than XML's own four characters: vertical tab and form feed count as space too.
inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The colon is a name character here, so a prefixed name such as xlink:href is read as one piece
// and compared as such. Bytes outside ASCII end a name.
inline bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

inline bool isNameByte(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Counts one level of recursion for as long as it lives, so that deep nesting ends in a read error
// before it can exhaust the stack. The counter is held by reference and drops again on return and
// on exceptions alike.
struct DepthGuard {
    explicit DepthGuard(int& depth) : m_Depth(depth)
    {
        if (++m_Depth > kSvgMaxNesting) {
            // An object whose constructor throws gets no destructor call, so the level is given
            // back here.
            --m_Depth;
            throwFileFormatError("Read error!");
        }
    }
    ~DepthGuard() { --m_Depth; }
    int& m_Depth;
};

// Describes a stretch of the input without copying it. The position counts from m_Data, after any
// conversion to UTF-8, not from the start of the original file.
QVariant fileRef(qint64 position, qint64 length)
{
    return QVariant::fromValue(SVG::FileDataRef{position, length});
}

// UTF-16 and UCS-4 input (by byte-order mark, or by how "<?" is spelt) as
// UTF-8; other input unchanged. converted tells which happened.
QByteArray toUtf8Input(const QByteArray& in, bool* converted)
{
    *converted = false;
    // Unsigned, because the comparisons below are with values such as 0xFE, which a signed char
    // would hold as a negative number.
    const auto* b = reinterpret_cast<const unsigned char*>(in.constData());
    const int n = in.size();
    const auto starts = [&](std::initializer_list<int> bytes) {
        int i = 0;
        for (int v : bytes) {
            if (i >= n || b[i] != v)
                return false;
            ++i;
        }
        return true;
    };
    int unit = 0, skip = 0;
    bool big = false;
    // The four-byte marks are tried before the two-byte ones: FF FE 00 00 also starts with FF FE
    // and would otherwise be taken for UTF-16.
    if (starts({0x00, 0x00, 0xFE, 0xFF}))
        unit = 4, big = true, skip = 4;
    else if (starts({0xFF, 0xFE, 0x00, 0x00}))
        unit = 4, skip = 4;
    else if (starts({0xFE, 0xFF}))
        unit = 2, big = true, skip = 2;
    else if (starts({0xFF, 0xFE}))
        unit = 2, skip = 2;
    else if (starts({0x00, 0x00, 0x00, 0x3C}))
        unit = 4, big = true;
    else if (starts({0x3C, 0x00, 0x00, 0x00}))
        unit = 4;
    else if (starts({0x00, 0x3C, 0x00, 0x3F}))
        unit = 2, big = true;
    else if (starts({0x3C, 0x00, 0x3F, 0x00}))
        unit = 2;
    if (unit == 0)
        return in;
    *converted = true;
    // The division drops an incomplete last unit: 9 bytes with a 2-byte mark leave 7, which make 3
    // UTF-16 units and one ignored byte.
    const int count = (n - skip) / unit;
    const unsigned char* p = b + skip;
    if (unit == 2) {
        QVector<ushort> units(count);
        for (int i = 0; i < count; ++i, p += 2)
            units[i] = big ? ushort(p[0] << 8 | p[1]) : ushort(p[1] << 8 | p[0]);
        return QString::fromUtf16(units.constData(), count).toUtf8();
    }
    QVector<uint> units(count);
    for (int i = 0; i < count; ++i, p += 4)
        units[i] = big ? uint(p[0]) << 24 | uint(p[1]) << 16 | uint(p[2]) << 8 | p[3]
                       : uint(p[3]) << 24 | uint(p[2]) << 16 | uint(p[1]) << 8 | p[0];
    return QString::fromUcs4(units.constData(), count).toUtf8();
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v)
{
    return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
}

// A side in pixels before it becomes an integer: positive and finite, else
// "Read error!"; beyond the readers' largest side "Image is too large!".
double checkedSide(double v)
{
    if (!std::isfinite(v) || !(v > 0))
        throwFileFormatError("Read error!");
    if (v > double(imageSizeLimits().maxSide))
        throwFileFormatError("Image is too large!");
    return v;
}

} // namespace

// Takes the bytes from a file mapping, from a QBuffer's own array or by reading the device, in
// that order of preference, then converts them if needed. A device that can seek is rewound first,
// so its earlier read position does not matter.
SvgFileStruct::SvgFileStruct(QIODevice* device, bool mapFile) : BaseReadWrite(&m_Buffer, kByteOrderMM)
{
    root = std::make_shared<SVGLayerStruct>();
    QByteArray input;
    auto* file = qobject_cast<QFile*>(device);
    uchar* mapped = nullptr;
    // The size must fit the int length of a QByteArray. An empty or larger file, or one whose
    // mapping fails, is read through the device instead.
    if (file && mapFile && file->size() > 0 && file->size() < std::numeric_limits<int>::max())
        mapped = file->map(0, file->size());
    if (file && !file->fileName().isEmpty())
        m_Folder = QFileInfo(file->fileName()).absolutePath();
    if (mapped) {
        // fromRawData makes no copy: the array points straight into the mapping, which must stay
        // in place as long as the array is in use.
        input = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), int(file->size()));
    } else if (auto* buffer = qobject_cast<QBuffer*>(device)) {
        input = buffer->data();
    } else if (device) {
        if (!device->isSequential())
            device->seek(0);
        input = device->readAll();
    }
    bool converted = false;
    m_Bytes = toUtf8Input(input, &converted);
    m_Converted = converted;
    // Converted bytes are a copy of their own, so the mapping can go at once. Unconverted ones
    // still point into it, and it is kept for the destructor to release.
    if (mapped && converted)
        file->unmap(mapped);
    else if (mapped)
        m_Mapped = {file, mapped};
    // m_Data and the buffer both refer to m_Bytes from here on. Changing m_Bytes later could move
    // its storage and leave m_Data pointing at freed memory.
    m_Data = m_Bytes.constData();
    m_Size = m_Bytes.size();
    m_Buffer.setBuffer(&m_Bytes);
    m_Buffer.open(QIODevice::ReadOnly);
}

SvgFileStruct::~SvgFileStruct()
{
    // The order counts: the buffer and the byte array may still point into the mapping, so both
    // let go before it is released. Releasing it goes through the caller's QFile, which must still
    // exist at this point.
    m_Buffer.close();
    m_Bytes.clear();
    if (m_Mapped.first)
        m_Mapped.first->unmap(m_Mapped.second);
}

// The end of the input is an exception rather than a return value, so the loops built on this need
// no bounds check of their own.
char SvgFileStruct::readByte()
{
    if (m_Pos >= m_Size)
        throwFileFormatError("Read error!");
    return m_Data[m_Pos++];
}

// Reads one byte too far and steps back, leaving the cursor on the first byte that is not space.
// Space that runs to the end of the input is therefore a read error.
void SvgFileStruct::skipWhitespace()
{
    while (isXmlSpace(readByte())) {
    }
    unreadByte();
}

// Returns the number of bytes before the terminator and leaves the cursor behind it: on "abc-->"
// with the terminator "-->" the result is 3 and the cursor moves by 6. Without a match the cursor
// goes to the end and the read fails.
qint64 SvgFileStruct::scanTo(const char* terminator, int length)
{
    const qint64 start = m_Pos;
    const void* hit = memmem(m_Data + start, std::size_t(m_Size - start), terminator, std::size_t(length));
    if (!hit) {
        m_Pos = m_Size;
        throwFileFormatError("Read error!");
    }
    const qint64 at = static_cast<const char*>(hit) - m_Data;
    m_Pos = at + length;
    return at - start;
}

// A repeated id replaces the earlier entry. Nodes are registered once they are complete, so
// children come before their parent, and a parent with the same id as its child wins.
void SvgFileStruct::registerId(const std::shared_ptr<XmlData>& node)
{
    const QVariant id = node->attribute(kNameId);
    if (id.isValid())
        elementsById[valueBytes(id)] = node;
}

// Reads top-level nodes until the first null one. That is the end of the input, but also a stray
// end tag or a tag that cannot be read; what follows it is left unread.
std::shared_ptr<XmlNodeData> SvgFileStruct::readXmlDocument()
{
    m_Pos = 0;
    // A read that ended in an exception may have left children of unfinished elements on this
    // stack.
    m_OpenChildren.clear();
    auto document = std::make_shared<XmlNodeData>("/");
    while (auto node = readXmlNode()) {
        document->appendChild(node);
        registerId(node);
    }
    return document;
}

// Finds the next piece of markup and tells its kind, passing over processing instructions and
// unknown declarations on the way. The length checks come before each comparison, so none of them
// reads past the end of the input.
int SvgFileStruct::peekMarkup()
{
    for (;;) {
        // A space counts as printable, so it is not skipped. In a line break followed by two
        // spaces and a tag, the line break is dropped and the two spaces become a text node.
        while (m_Pos < m_Size && !isPrintable(static_cast<unsigned char>(m_Data[m_Pos])))
            ++m_Pos;
        if (m_Pos >= m_Size)
            return MarkupEnd;
        if (m_Data[m_Pos] != '<')
            return MarkupText;
        const qint64 start = m_Pos;
        const qint64 left = m_Size - start;
        const char* p = m_Data + start;
        // A lone "<" as the last byte opens nothing and counts as the end.
        if (left < 2) {
            m_Pos = m_Size;
            return MarkupEnd;
        }
        const char c = p[1];
        if (c == '/')
            return MarkupEndTag;
        if (c == '?') {
            // The space after "<?xml" is required: without that test "<?xml-stylesheet" would pass
            // for the declaration. The length test covers the byte at index 5.
            if (left > 5 && std::memcmp(p, "<?xml", 5) == 0 && isXmlSpace(p[5])) {
                m_Pos = start + 5;
                return MarkupDecl;
            }
            // Any other processing instruction (a style-sheet link, say)
            // is skipped whole and gives no node.
            m_Pos = start + 2;
            scanTo("?>", 2);
            continue;
        }
        if (c == '!') {
            if (left >= 4 && std::memcmp(p, "<!--", 4) == 0) {
                m_Pos = start + 4;
                return MarkupComment;
            }
            if (left >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
                m_Pos = start + 9;
                return MarkupCData;
            }
            if (left >= 9 && std::memcmp(p, "<!DOCTYPE", 9) == 0) {
                m_Pos = start + 9;
                return MarkupDoctype;
            }
            // Other markup declarations are skipped to their end.
            m_Pos = start + 2;
            scanTo(">", 1);
            continue;
        }
        m_Pos = start + 1;
        return MarkupElement;
    }
}

// Reads one node of whatever kind comes next. Null tells the caller that its run of siblings is
// over; at an end tag the cursor is still on the "<", where readXmlContent picks it up.
std::shared_ptr<XmlData> SvgFileStruct::readXmlNode()
{
    switch (peekMarkup()) {
    case MarkupElement:
        return readXmlElement();
    case MarkupDecl:
        return readXmlDeclaration();
    case MarkupCData:
        return readXmlCData();
    case MarkupComment: {
        const qint64 start = m_Pos;
        const qint64 length = scanTo("-->", 3);
        return std::make_shared<XmlSimpleData>(fileRef(start, length));
    }
    case MarkupDoctype:
        // The internal subset is skipped unread: no entity is ever declared.
        for (;;) {
            const char c = readByte();
            // A ">" between the brackets belongs to a declaration in there and must not end the
            // DOCTYPE, so the bracketed part is passed over first.
            if (c == '[') {
                while (readByte() != ']') {
                }
            } else if (c == '>') {
                break;
            }
        }
        return std::make_shared<XmlNodeData>("DOCTYPE");
    case MarkupText:
        return readXmlText();
    default:
        return {};
    }
}

// Gives an empty name when the next byte cannot start one, with the cursor left on that byte for
// the caller to judge.
QByteArray SvgFileStruct::readXmlName()
{
    skipWhitespace();
    const qint64 start = m_Pos;
    if (!isNameStart(readByte())) {
        unreadByte();
        return {};
    }
    while (isNameByte(readByte())) {
    }
    unreadByte();
    return internName(start, m_Pos - start);
}

// Equal names share one implicitly shared QByteArray, so a name that occurs in thousands of
// elements is allocated once.
QByteArray SvgFileStruct::internName(qint64 start, qint64 length)
{
    const std::string_view key(m_Data + start, std::size_t(length));
    const auto it = m_Names.find(key);
    if (it != m_Names.end())
        return it->second;
    QByteArray name(m_Data + start, int(length));
    m_Names.emplace(key, name);
    return name;
}

// Reads one name="value" pair. False ends the attribute list: at ">" or "/" the name comes back
// empty, the test for "=" fails, and the cursor is put back on that byte for readXmlElement.
bool SvgFileStruct::readXmlAttribute(QByteArray& name, QVariant& value)
{
    name = readXmlName();
    skipWhitespace();
    if (readByte() != '=') {
        unreadByte();
        return false;
    }
    skipWhitespace();
    const char quote = readByte();
    if (quote != '"' && quote != '\'')
        return false;
    const qint64 start = m_Pos;
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    const void* end = std::memchr(m_Data + start, quote, std::size_t(m_Size - start));
    if (!end) {
        m_Pos = m_Size;
        throwFileFormatError("Read error!");
    }
    const qint64 length = static_cast<const char*>(end) - (m_Data + start);
    m_Pos = start + length + 1;
    if (length <= kInlineValueLimit)
        value = QByteArray(m_Data + start, int(length));
    else
        value = fileRef(start, length);
    return true;
}

// The cursor stands behind the "<" on entry. A tag that is not closed properly gives null, which
// also ends the sibling list it stood in.
std::shared_ptr<XmlData> SvgFileStruct::readXmlElement()
{
    DepthGuard depth(m_XmlDepth);
    QByteArray name = readXmlName();
    // A "<" that starts no name is no element.
    if (name.isEmpty())
        return {};
    auto element = std::make_shared<XmlNodeData>(std::move(name));
    element->reserveAttributes(4);
    QByteArray attributeName;
    QVariant value;
    while (readXmlAttribute(attributeName, value))
        element->setAttribute(attributeName, value);
    skipWhitespace();
    const char c = readByte();
    if (c == '/')
        return readByte() == '>' ? element : nullptr;
    if (c == '>')
        return readXmlContent(element);
    return {};
}

// Collects the children, then looks for the matching end tag. Children of all open elements lie on
// one shared stack, and each element remembers where its own begin. With 2 entries waiting there,
// an element with 3 children uses places 2 to 4, takes them over and cuts the stack back to 2. An
// index is kept because nested reads can reallocate the vector.
std::shared_ptr<XmlData> SvgFileStruct::readXmlContent(const std::shared_ptr<XmlNodeData>& element)
{
    const std::size_t first = m_OpenChildren.size();
    while (auto node = readXmlNode()) {
        registerId(node);
        m_OpenChildren.push_back(std::move(node));
    }
    element->assignChildren(m_OpenChildren.begin() + std::ptrdiff_t(first), m_OpenChildren.end());
    m_OpenChildren.resize(first);
    const QByteArray& name = element->nameRef();
    // The child loop may have stopped short of this element's own end tag. Everything up to that
    // tag is passed over, including end tags with other names: in "<a></b></a>" the "</b>" is
    // ignored and "</a>" closes the element.
    for (;;) {
        const void* lt = std::memchr(m_Data + m_Pos, '<', std::size_t(m_Size - m_Pos));
        if (!lt) {
            m_Pos = m_Size;
            throwFileFormatError("Read error!");
        }
        m_Pos = static_cast<const char*>(lt) - m_Data + 1;
        if (readByte() != '/') {
            // The byte just read may itself be a "<", so the next search has to see it again.
            unreadByte();
            continue;
        }
        const QByteArray endName = readXmlName();
        const void* gt = std::memchr(m_Data + m_Pos, '>', std::size_t(m_Size - m_Pos));
        if (!gt) {
            m_Pos = m_Size;
            throwFileFormatError("Read error!");
        }
        m_Pos = static_cast<const char*>(gt) - m_Data + 1;
        if (endName == name)
            return element;
    }
}

// Keeps three attributes and ignores others. The version is stored as a number and dropped when it
// is none; encoding and standalone keep their bytes, and readDocument checks the encoding later.
std::shared_ptr<XmlData> SvgFileStruct::readXmlDeclaration()
{
    auto node = std::make_shared<XmlNodeData>("XMLDecl");
    QByteArray name;
    QVariant value;
    while (readXmlAttribute(name, value)) {
        if (name == "version") {
            bool ok = false;
            const double version = valueBytes(value).toDouble(&ok);
            if (ok)
                node->setAttribute(name, version);
        } else if (name == "encoding" || name == "standalone") {
            node->setAttribute(name, value);
        }
    }
    skipWhitespace();
    if (readByte() == '?' && readByte() == '>')
        return node;
    return {};
}

// Text reaches up to the next "<" and is stored by position, with its entities undecoded until
// valueText. Text with no "<" behind it is the tail of the input and gives no node.
std::shared_ptr<XmlData> SvgFileStruct::readXmlText()
{
    const qint64 start = m_Pos;
    const void* lt = std::memchr(m_Data + start, '<', std::size_t(m_Size - start));
    if (!lt) {
        m_Pos = m_Size;
        return {};
    }
    m_Pos = static_cast<const char*>(lt) - m_Data;
    return std::make_shared<XmlSimpleData>(fileRef(start, m_Pos - start));
}

// The content sits as an unnamed child under a node named CDATA, which lets readStyleElement tell
// it from plain text.
std::shared_ptr<XmlData> SvgFileStruct::readXmlCData()
{
    const qint64 start = m_Pos;
    const qint64 length = scanTo("]]>", 3);
    auto node = std::make_shared<XmlNodeData>(kNameCData);
    node->appendChild(std::make_shared<XmlSimpleData>(fileRef(start, length)));
    return node;
}

// Gives the bytes of either form of value, the copied one or the position in the input. The range
// test subtracts instead of adding, so that a huge length cannot overflow the sum; a range outside
// the input gives an empty array.
QByteArray SvgFileStruct::valueBytes(const QVariant& value) const
{
    if (SVG::holdsFileDataRef(value)) {
        const auto ref = value.value<SVG::FileDataRef>();
        if (ref.first < 0 || ref.second < 0 || ref.first > m_Size || ref.second > m_Size - ref.first)
            return {};
        return QByteArray(m_Data + ref.first, int(ref.second));
    }
    return value.toByteArray();
}

// Decodes a value by the document's encoding and then replaces its entities. The codes are the
// places in readDocument's list: 0 is Latin-1, 1 is UTF-8, 2 and 3 have two-byte units, 4 has
// four-byte units. Values that are not bytes, such as parsed numbers, become text directly.
QString SvgFileStruct::valueText(const QVariant& value) const
{
    const bool ref = SVG::holdsFileDataRef(value);
    if (!ref && value.userType() != QMetaType::QByteArray)
        return value.toString();
    const QByteArray bytes = valueBytes(value);
    // Input converted by the constructor is UTF-8 by now, whatever its declaration still says.
    const int code = m_Converted ? 1 : encoding;
    QString text;
    switch (code) {
    case 0:
        text = QString::fromLatin1(bytes);
        break;
    case 1:
        text = QString::fromUtf8(bytes);
        break;
    case 2:
    case 3: {
        // Units are taken high byte first, so 00 41 is "A"; an odd last byte is dropped.
        QVector<ushort> units(bytes.size() / 2);
        for (int i = 0; i < units.size(); ++i)
            units[i] = ushort(uchar(bytes[2 * i]) << 8 | uchar(bytes[2 * i + 1]));
        text = QString::fromUtf16(units.constData(), units.size());
        break;
    }
    case 4: {
        QVector<uint> units(bytes.size() / 4);
        for (int i = 0; i < units.size(); ++i)
            units[i] = uint(uchar(bytes[4 * i])) << 24 | uint(uchar(bytes[4 * i + 1])) << 16 |
                       uint(uchar(bytes[4 * i + 2])) << 8 | uchar(bytes[4 * i + 3]);
        text = QString::fromUcs4(units.constData(), units.size());
        break;
    }
    default:
        return ref ? QString() : value.toString();
    }
    return decodeXmlText(text);
}

QVariant SvgFileStruct::parsePaint(const QVariant& value) const
{
    return svgParsePaint(value.toByteArray());
}

// Reduces a parsed length to user units; the caller supplies what percent and em refer to. 50
// percent of a base of 200 gives 100, and 1.5 em at 16 gives 24. A plain number passes unchanged,
// while a value that is neither length nor number gives 0.
double SvgFileStruct::toUserUnits(const QVariant& value, double percentBase, double emBase) const
{
    if (SVG::holdsLength(value)) {
        const auto l = value.value<SVG::Length>();
        switch (l.unit) {
        case SVG::UnitUser:
            return l.value;
        case SVG::UnitInch:
            return l.value * yResolution;
        case SVG::UnitPercent:
            return l.value * percentBase / 100;
        case SVG::UnitEm:
            return l.value * emBase;
        default:
            return 0;
        }
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0;
}

// Sorts an attribute into the node's style values or its other attributes, parsed by its kind.
// With a null node nothing is stored.
void SvgFileStruct::parseAttribute(const SvgNodeData::Ptr& node, const QByteArray& name,
                                   const QVariant& value)
{
    if (isStyleProperty(name)) {
        QVariant result;
        if (svgColorProperties().count(name)) {
            result = parsePaint(value);
        } else if (svgLengthAttributes().count(name)) {
            result = svgParseLengthList(valueBytes(value));
        } else if (name == "transform") {
            if (node) {
                ::Orvik::Detail::Matrix3x3 m;
                svgParseTransform(m, valueBytes(value));
                node->transform = m;
            }
            return;
        } else {
            result = value;
        }
        if (node)
            node->styleAttributes[name] = result;
        return;
    }
    if (!node)
        return;
    if (name == "offset") {
        const SVG::Length l = svgParseOffset(valueBytes(value));
        // An offset that does not parse still gets its key, with an invalid value behind it.
        node->attributes[name] = l.unit != SVG::UnitNone ? QVariant::fromValue(l) : QVariant();
    } else if (svgLengthAttributes().count(name)) {
        node->attributes[name] = svgParseLengthList(valueBytes(value));
    } else if (name == "d" && node->name == "path") {
        node->attributes[name] = readPathData(value);
    } else {
        node->attributes[name] = value;
    }
}

// A CDATA section takes precedence: when there is one, plain text beside it is not read. Otherwise
// the first child counts, provided it has no name and so is not an element.
void SvgFileStruct::readStyleElement(SvgStyleRules& rules, const std::shared_ptr<XmlData>& styleElement)
{
    if (const auto cdata = styleElement->child(kNameCData)) {
        const auto text = cdata->childAt(0);
        if (text && text->name().isEmpty())
            readStyleSheet(rules, text->value());
        return;
    }
    const auto first = styleElement->childAt(0);
    if (first && first->name().isEmpty())
        readStyleSheet(rules, first->value());
}

// The new rules go behind those already there, and that position decides later between selectors
// of equal weight.
void SvgFileStruct::readStyleSheet(SvgStyleRules& rules, const QVariant& text)
{
    const std::unique_ptr<DataSource> source = dataSourceFor(text, dataDevice());
    SvgCssParser parser(source.get());
    rules.append(parser.parse());
}

// Fills the node's declared values from the rules that match it and from its own style attribute.
// They are stored in rising order of weight, so a later store of the same name overwrites the
// weaker one. The node needs its id and classes before this call, since the selectors are matched
// against it.
void SvgFileStruct::applyStyleRules(const SvgNodeData::Ptr& node, const SvgStyleRules& rules,
                                    const SvgDeclarations& declarations)
{
    const auto store = [&](const SvgDeclaration& d) {
        const QByteArray& name = d.first;
        if (isStyleProperty(name)) {
            // Read as the attribute of the same name is: a length keeps its unit.
            node->declaredStyle[name] = svgColorProperties().count(name)    ? svgParsePaint(d.second)
                                        : svgLengthAttributes().count(name) ? svgParseLengthList(d.second)
                                                                            : QVariant(d.second);
        } else if (name == "offset") {
            const SVG::Length l = svgParseOffset(d.second);
            node->declaredAttributes[name] = l.unit != SVG::UnitNone ? QVariant::fromValue(l) : QVariant();
        } else {
            node->declaredAttributes[name] =
                svgLengthAttributes().count(name) ? svgParseLengthList(d.second) : QVariant(d.second);
        }
    };
    // Each scope's list is sorted once: children share their parent's list
    // until a style element extends it, and the cache keeps that list alive,
    // so its address cannot come back with other rules.
    if (rules.isEmpty()) {
        // Without rules the cached list is let go, and only the element's own declarations are
        // applied further down.
        m_SortedRules.clear();
    } else if (m_SortedRules.isEmpty() || &m_SortedRules.at(0) != &rules.at(0) ||
               m_SortedRules.size() != rules.size()) {
        m_SortedRules = rules;
        m_RuleOrder.clear();
        // Each entry keeps the rule's place in the unsorted list, so the sort moves these small
        // records and not the rules.
        for (int i = 0; i < rules.size(); ++i)
            m_RuleOrder.push_back(
                {selectorSpecificity(rules.at(i).selector), i, parseSelector(rules.at(i).selector)});
        // The sort has to be stable: among equal weights the sheet's order survives, and the later
        // rule is stored last and wins.
        std::stable_sort(m_RuleOrder.begin(), m_RuleOrder.end(),
                         [](const RankedRule& a, const RankedRule& b) { return a.weight < b.weight; });
    }
    // True from the start when the element has no style attribute, so that nothing is applied for
    // it.
    bool ownApplied = declarations.isEmpty();
    const auto applyOwn = [&] {
        for (const SvgDeclaration& d : declarations)
            store(d);
        ownApplied = true;
    };
    if (!rules.isEmpty()) {
        for (const RankedRule& ranked : m_RuleOrder) {
            // The element's own "style" weighs 1000 and comes after equal weights.
            if (!ownApplied && ranked.weight > 1000)
                applyOwn();
            if (selectorMatches(*node, ranked.selector))
                for (const SvgDeclaration& d : m_SortedRules.at(ranked.index).declarations)
                    store(d);
        }
    }
    // Reached when there are no rules or none outweighs the style attribute.
    if (!ownApplied)
        applyOwn();
}

// Reads the children of one defs element into the definitions by id. Its style element is read
// before the others, wherever it stands, so its rules reach the definitions in front of it too.
// Those rules stay in the caller's list. A repeated id replaces the earlier definition.
void SvgFileStruct::readDefinitions(const std::shared_ptr<XmlNodeData>& defs, SvgStyleRules& rules)
{
    if (const auto style = defs->child(kNameStyle))
        readStyleElement(rules, style);
    for (const auto& child : defs->children()) {
        const auto element = std::dynamic_pointer_cast<XmlNodeData>(child);
        if (!element || element->nameRef() == "style")
            continue;
        const SvgNodeData::Ptr node = readElement(element, rules);
        if (node && !node->id.isEmpty()) {
            definitions[node->id] = node;
            m_DefinitionOwners[node->id] = m_DefsOwner;
            // Built once so that its paths are registered by id; only what
            // carries an id is kept, so nothing else is built.
            registerDefinitionPaths(node, true);
        }
    }
}

// Makes the SVG node for an XML element and, by recursion, for its subtree. The rules list works
// both ways: it brings in what applies here and takes back what this element's defs add. Null
// means hidden or not resolvable, and the caller then leaves the child out.
SvgNodeData::Ptr SvgFileStruct::readElement(const std::shared_ptr<XmlNodeData>& element, SvgStyleRules& rules)
{
    DepthGuard depth(m_ElementDepth);
    const QByteArray& elementName = element->nameRef();
    const QVariant* idValue = element->findAttribute(kNameId);
    const QByteArray id = idValue ? valueBytes(*idValue) : QByteArray();
    ::Orvik::Detail::Matrix3x3 m;
    if (const QVariant* t = element->findAttribute(kNameTransform))
        svgParseTransform(m, valueBytes(*t));

    if (elementName == "use") {
        const QVariant* href = element->findAttribute(kNameXlinkHref);
        if (!href)
            href = element->findAttribute(kNameHref);
        // A use that names nothing goes on below as an ordinary element.
        if (href && !valueBytes(*href).isEmpty())
            return resolveUse(element, id, m, rules);
    }

    countNodes(1);
    // An element names itself while it is read: a use or text path inside
    // it that comes back to it is a cycle.
    struct IdScope {
        std::vector<QByteArray>& stack;
        bool pushed;
        // Runs on the early returns for hidden elements and on exceptions as well, so the id
        // cannot stay on the stack after its element is done.
        ~IdScope()
        {
            if (pushed)
                stack.pop_back();
        }
    } idScope{m_Resolving, !id.isEmpty()};
    if (idScope.pushed)
        m_Resolving.push_back(id);
    auto node = std::make_shared<SvgNodeData>(elementName);
    if (elementName == "svg") {
        // The node has no values and no parent yet: the em size is the default font size's.
        const double em = toUserUnits(node->fontSize(), height, 0);
        const auto length = [&](const char* name, double base) {
            const QVariant* v = element->findAttribute(name);
            return v ? toUserUnits(svgParseLengthList(valueBytes(*v)), base, em) : 0.0;
        };
        // The outermost svg's x and y place nothing.
        const double x = m_ElementDepth > 1 ? length("x", m_PageWidth) : 0.0;
        const double y = m_ElementDepth > 1 ? length("y", m_PageHeight) : 0.0;
        m.multiply(::Orvik::Detail::Matrix3x3::translation(x, y));
        if (const QVariant* vb = element->findAttribute(kNameViewBox)) {
            const SvgViewBox box = viewBoxOf(*vb);
            // The root is fitted to the document size by the loader; a nested
            // one fits its view box into its own width and height.
            const double w = m_ElementDepth > 1 ? length("width", m_PageWidth) : 0.0;
            const double h = m_ElementDepth > 1 ? length("height", m_PageHeight) : 0.0;
            // Without a usable width and height there is no fit, and only the view box's origin is
            // taken off below.
            if (box.valid && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) {
                QByteArray aspect;
                if (const QVariant* a = element->findAttribute("preserveAspectRatio"))
                    aspect = valueBytes(*a).simplified();
                // A view box of 100 by 50 in 200 by 200 is scaled by 2, the smaller of 2 and 4.
                // That leaves 100 of the height over, and the default alignment puts 50 of it in
                // front.
                const SvgFit f = fitAspect(aspect, box.width, box.height, w, h);
                m.multiply(::Orvik::Detail::Matrix3x3::translation((w - box.width * f.sx) * f.ax,
                                                                   (h - box.height * f.sy) * f.ay));
                m.multiply(::Orvik::Detail::Matrix3x3::scaling(f.sx, f.sy));
            }
            if (box.valid)
                m.multiply(::Orvik::Detail::Matrix3x3::translation(-box.x, -box.y));
        }
    }
    if (!id.isEmpty())
        node->setId(id);
    if (const QVariant* c = element->findAttribute(kNameClass))
        node->addClasses(valueBytes(*c));
    node->transform = m;
    // Parsed here but applied only together with the rules, because some of them may outweigh it.
    SvgDeclarations declarations;
    if (const QVariant* s = element->findAttribute(kNameStyle))
        declarations = parseStyleAttribute(valueBytes(*s));

    // The element's own style sheet styles its definitions too (gradient
    // stops and symbols styled by class, as sprite files are); the rules a
    // defs adds still reach the later siblings, and only those.
    SvgStyleRules sheet;
    const auto style = element->child(kNameStyle);
    if (style)
        readStyleElement(sheet, style);
    // Every defs element counts, not only the first.
    const std::weak_ptr<SvgNodeData> outerOwner = std::exchange(m_DefsOwner, node);
    for (const auto& child : element->children())
        if (const auto defs = std::dynamic_pointer_cast<XmlNodeData>(child);
            defs && defs->nameRef() == kNameDefs) {
            if (sheet.isEmpty()) {
                readDefinitions(defs, rules);
                continue;
            }
            // The sheet's rules must not leak to the siblings, so they are joined in a temporary
            // list. With 2 inherited rules and 3 from the sheet, a rule added by the defs is at
            // place 5; cutting from there hands just that one back to the caller.
            SvgStyleRules scoped = rules + sheet;
            const int before = scoped.size();
            readDefinitions(defs, scoped);
            rules += scoped.mid(before);
        }
    m_DefsOwner = outerOwner;
    // A copy, handed to the children below. What their defs add reaches this element's later
    // children and is gone when the element is finished.
    SvgStyleRules own = rules;
    own += sheet;

    for (const auto& [name, value] : element->attributes()) {
        // These four are already dealt with above.
        if (name == "id" || name == "class" || name == "style" || name == "transform")
            continue;
        if (name == "display" && valueBytes(value) == "none")
            return {};
        parseAttribute(node, name, value);
    }
    applyStyleRules(node, own, declarations);
    // display is no inherited property: declared in a style it sits with
    // the other declared attributes, and hides the element as the
    // attribute does.
    if (const auto it = node->declaredAttributes.find("display");
        it != node->declaredAttributes.end() && valueBytes(it->second).trimmed() == "none")
        return {};

    node->children.reserve(element->children().size());
    for (const auto& child : element->children()) {
        // An unnamed child is character data. Its value is passed on as stored, so text held by
        // position is not copied here.
        const QByteArray childName = child->name();
        if (childName.isEmpty()) {
            if (dynamic_cast<const XmlSimpleData*>(child.get())) {
                auto text = std::make_shared<SvgNodeData>(QByteArray());
                text->setText(child->value());
                node->appendChild(text);
            }
            continue;
        }
        // Style and defs were read above, before the other children, and metadata gives no node.
        if (childName == "style" || childName == "defs" || childName == "metadata")
            continue;
        const auto childElement = std::dynamic_pointer_cast<XmlNodeData>(child);
        if (!childElement)
            continue;
        SvgNodeData::Ptr read = readElement(childElement, own);
        if (!read)
            continue;
        if (childName == "text" && childElement->hasChild(kNameTextPath)) {
            // A text on a path is placed by its target's total transform.
            read->transform = ::Orvik::Detail::Matrix3x3();
            const auto textPath = std::dynamic_pointer_cast<XmlNodeData>(childElement->child(kNameTextPath));
            QByteArray ref;
            if (textPath) {
                const QVariant* href = textPath->findAttribute(kNameXlinkHref);
                if (!href)
                    href = textPath->findAttribute(kNameHref);
                ref = href ? valueBytes(*href).mid(1) : QByteArray();
            }
            SvgNodeData::Ptr target;
            if (!ref.isEmpty() && !resolving(ref)) {
                // The definitions are searched first. An element elsewhere in the document is
                // found by its id and read anew, even when it stands later in the file.
                target = resolveReference(ref);
                if (!target) {
                    const auto it = elementsById.find(ref);
                    if (const auto e = it != elementsById.end() ? std::dynamic_pointer_cast<XmlNodeData>(it->second)
                                                                : nullptr)
                        target = readElement(e, own);
                }
            }
            if (target) {
                ::Orvik::Detail::Matrix3x3 textTransform;
                // Read again from the XML, since the node's own transform has just been cleared.
                if (const QVariant* t = childElement->findAttribute(kNameTransform))
                    svgParseTransform(textTransform, valueBytes(*t));
                read->transform = target->accumulatedTransform() * textTransform;
            }
        }
        node->appendChild(read);
    }
    return node;
}

// Tells whether the element with this id is still being read or resolved further up the call
// chain; following a reference to it would never end.
bool SvgFileStruct::resolving(const QByteArray& id) const
{
    return std::find(m_Resolving.begin(), m_Resolving.end(), id) != m_Resolving.end();
}

namespace {
// Shared by all readers in the process and therefore atomic. Relaxed order is enough, as no other
// data depends on seeing the new value.
std::atomic<std::int64_t> g_NodeLimit{kSvgMaxNodes};
} // namespace

std::int64_t svgNodeLimit()
{
    return g_NodeLimit.load(std::memory_order_relaxed);
}

// Zero or a negative number restores the built-in limit.
void setSvgNodeLimit(std::int64_t limit)
{
    g_NodeLimit.store(limit > 0 ? limit : kSvgMaxNodes, std::memory_order_relaxed);
}

// The count adds up over the whole read, for elements and for copies made by references. Reaching
// the limit exactly still passes: with a limit of 10 and 8 counted, 2 more are accepted and 3 are
// refused.
void SvgFileStruct::countNodes(std::int64_t n)
{
    m_NodeCount += n;
    if (m_NodeCount > svgNodeLimit())
        throwFileFormatError("Read error!");
}

// Gives the id a node refers to, without its leading "#": "#a" becomes "a". The xlink spelling is
// preferred when both are there.
QByteArray SvgFileStruct::referenceOf(const SvgNodeData& node) const
{
    auto it = node.attributes.find(kNameXlinkHref);
    if (it == node.attributes.end())
        it = node.attributes.find(kNameHref);
    if (it == node.attributes.end())
        return {};
    return valueBytes(it->second).mid(1);
}

// Hands out a copy of a definition, completed by whatever that definition refers to in turn. It
// has to be a copy because resolveUse goes on to change its name, id and transform. Null means the
// id is unknown or still being resolved.
SvgNodeData::Ptr SvgFileStruct::resolveReference(const QByteArray& id)
{
    const auto it = definitions.find(id);
    if (it == definitions.end() || resolving(id))
        return {};
    // The copy is counted before it is made: nested references multiply.
    countNodes(it->second->subtreeSize());
    auto copy = SvgNodeData::referencedCopy(*it->second);
    completeFromReference(copy, id);
    return copy;
}

// Fills gaps in the copy from the element it refers to. The referenced one is completed first, so
// a whole chain of references arrives through one step.
void SvgFileStruct::completeFromReference(const SvgNodeData::Ptr& copy, const QByteArray& id)
{
    const QByteArray ref = referenceOf(*copy);
    // A chain longer than any nesting ends unresolved, before the stack does.
    if (ref.isEmpty() || resolving(ref) || m_Resolving.size() >= std::size_t(kSvgMaxNesting))
        return;
    const bool gradient = copy->name.endsWith("Gradient");
    // Marks the id for the time of the lookup. When a refers to b and b back to a, the copy of b
    // finds a on the stack and stays as it is, which ends the circle.
    m_Resolving.push_back(id);
    SvgNodeData::Ptr r;
    try {
        r = resolveReference(ref);
        // A gradient may name one outside the definitions.
        if (!r && gradient) {
            const auto found = elementsById.find(ref);
            if (const auto target = found != elementsById.end()
                                        ? std::dynamic_pointer_cast<XmlNodeData>(found->second)
                                        : nullptr) {
                // An element read this way sees no style rules from outside; its attributes and
                // its own style still count.
                SvgStyleRules none;
                r = readElement(target, none);
                if (r)
                    completeFromReference(r, ref);
            }
        }
    } catch (...) {
        m_Resolving.pop_back();
        throw;
    }
    m_Resolving.pop_back();
    if (!r)
        return;
    // The copy's own attribute wins, and a value the referenced element declares in a style goes
    // before its attribute. The reference itself is not passed on, since it has already been
    // followed.
    const auto take = [&](const QByteArray& name, const QVariant& value) {
        if (name == kNameXlinkHref || name == kNameHref || copy->attributes.count(name))
            return;
        const QVariant declared = r->declaredAttribute(name);
        copy->attributes[name] = declared.isValid() ? declared : value;
    };
    const bool gradients = gradient && r->name.endsWith("Gradient");
    if (r->name == copy->name) {
        for (const auto& [name, value] : r->attributes)
            take(name, value);
    } else if (gradients) {
        // Gradients of the other kind share their units, transform and spread.
        for (const char* name : {"gradientUnits", "gradientTransform", "spreadMethod"})
            if (const auto a = r->attributes.find(name); a != r->attributes.end())
                take(a->first, a->second);
    }
    // A gradient takes the stops it names only when it has none of its own.
    const auto hasStops = [](const SvgNodeData& n) {
        return std::any_of(n.children.begin(), n.children.end(),
                           [](const SvgNodeData::Ptr& c) { return c && c->name == "stop"; });
    };
    if (gradients ? !hasStops(*copy) && hasStops(*r) : r->children.size() > 1)
        for (const SvgNodeData::Ptr& c : r->children)
            copy->appendChild(c);
}

// Resolves a use to a copy of what it names, carrying the use's own id, position and style. No
// wrapper node enters the tree; the use node made below is a temporary holder for its values. Null
// when the target is unknown, hidden or already being read.
SvgNodeData::Ptr SvgFileStruct::resolveUse(const std::shared_ptr<XmlNodeData>& element, const QByteArray& id,
                                           ::Orvik::Detail::Matrix3x3 m, SvgStyleRules& rules)
{
    const QVariant* href = element->findAttribute(kNameXlinkHref);
    if (!href)
        href = element->findAttribute(kNameHref);
    const QByteArray ref = href ? valueBytes(*href).mid(1) : QByteArray();
    if (ref.isEmpty() || resolving(ref))
        return {};
    SvgNodeData::Ptr copy = resolveReference(ref);
    if (!copy) {
        const auto it = elementsById.find(ref);
        const auto target = it != elementsById.end() ? std::dynamic_pointer_cast<XmlNodeData>(it->second) : nullptr;
        if (!target)
            return {};
        m_Resolving.push_back(ref);
        try {
            copy = readElement(target, rules);
        } catch (...) {
            m_Resolving.pop_back();
            throw;
        }
        m_Resolving.pop_back();
        if (!copy)
            return {};
    }
    // The copy answers to the use's id, and has none when the use has none.
    copy->id = id;
    const double em = toUserUnits(copy->fontSize(), height, 0);
    const auto length = [&](const QByteArray& name, double base) {
        const QVariant* v = element->findAttribute(name);
        return v ? toUserUnits(svgParseLengthList(valueBytes(*v)), base, em) : 0.0;
    };
    const double x = length("x", m_PageWidth), y = length("y", m_PageHeight);
    // A symbol shows only through a use, as a group whose view box is fitted
    // into the use's width and height (its own size when the use gives none).
    if (copy->name == "symbol") {
        copy->name = "g";
        const SvgViewBox box =
            copy->hasAttribute(kNameViewBox)
                ? parseViewBox(QString::fromUtf8(valueBytes(SvgNodeData::attribute(copy, kNameViewBox))))
                : SvgViewBox{};
        if (box.valid) {
            const double w = element->findAttribute("width") ? length("width", m_PageWidth) : box.width;
            const double h = element->findAttribute("height") ? length("height", m_PageHeight) : box.height;
            const QByteArray aspect =
                copy->hasAttribute("preserveAspectRatio")
                    ? valueBytes(SvgNodeData::attribute(copy, "preserveAspectRatio")).simplified()
                    : QByteArray();
            const SvgFit f = fitAspect(aspect, box.width, box.height, w, h);
            if (std::isfinite(f.sx) && std::isfinite(f.sy) && f.sx > 0 && f.sy > 0)
                copy->transform = ::Orvik::Detail::Matrix3x3::translation(-box.x, -box.y) *
                                  ::Orvik::Detail::Matrix3x3::scaling(f.sx, f.sy) *
                                  ::Orvik::Detail::Matrix3x3::translation((w - box.width * f.sx) * f.ax,
                                                                          (h - box.height * f.sy) * f.ay) *
                                  copy->transform;
        }
    }
    // The use's own values reach the copy as an enclosing group's would:
    // whatever the copy gives itself wins, and both opacities apply.
    auto use = std::make_shared<SvgNodeData>(QByteArrayLiteral("use"));
    // The id and classes are needed so that selectors can match the use itself in applyStyleRules
    // below.
    use->setId(id);
    if (const QVariant* c = element->findAttribute(kNameClass))
        use->addClasses(valueBytes(*c));
    for (const auto& [name, value] : element->attributes()) {
        if (name == "id" || name == "x" || name == "y" || name == "width" || name == "height" ||
            name == "class" || name == "style" || name == "transform" || name == kNameXlinkHref ||
            name == kNameHref || name == "display")
            continue;
        parseAttribute(use, name, value);
    }
    SvgDeclarations declarations;
    if (const QVariant* s = element->findAttribute(kNameStyle))
        declarations = parseStyleAttribute(valueBytes(*s));
    applyStyleRules(use, rules, declarations);
    // A declared opacity goes before the attribute; without either the value is 1.
    const auto opacityOf = [](const SvgNodeData& n) {
        for (const SvgNodeData::ValueMap* values : {&n.declaredStyle, &n.styleAttributes})
            if (const auto it = values->find("opacity"); it != values->end())
                return it->second.toDouble();
        return 1.0;
    };
    // Worked out before the use's values are merged into the copy, or the use's opacity would
    // count twice. Two values of 0.5 give 0.25.
    const double opacity = opacityOf(*use) * opacityOf(*copy);
    // Looks in both maps, because a declared value taken from the use would otherwise hide the
    // copy's plain attribute.
    const auto ownStyle = [&](const QByteArray& name) {
        return copy->declaredStyle.count(name) || copy->styleAttributes.count(name);
    };
    // Declared values are merged before the attributes. Once a name is filled from here the next
    // loop skips it, which keeps the use's style ahead of its attribute.
    for (const auto& [name, value] : use->declaredStyle)
        if (!ownStyle(name))
            copy->declaredStyle[name] = value;
    for (const auto& [name, value] : use->styleAttributes)
        if (!ownStyle(name))
            copy->styleAttributes[name] = value;
    for (const auto& [name, value] : use->declaredAttributes)
        if (!copy->declaredAttributes.count(name) && !copy->attributes.count(name))
            copy->declaredAttributes[name] = value;
    for (const auto& [name, value] : use->attributes)
        if (!copy->declaredAttributes.count(name) && !copy->attributes.count(name))
            copy->attributes[name] = value;
    if (opacity != 1.0) {
        // A declared value would be found before the attribute, so it has to go for the product to
        // take effect.
        copy->declaredStyle.erase("opacity");
        copy->styleAttributes["opacity"] = opacity;
    }
    m.multiply(::Orvik::Detail::Matrix3x3::translation(x, y));
    // The copy's own transform comes first in the product, followed by the use's with its x and y.
    if (!m.isIdentity())
        copy->transform = copy->accumulatedTransform() * m;
    return copy;
}

// Works on short data held in the value and on long data still lying in the input, since the
// source is made to suit either form.
QVariant SvgFileStruct::readPathData(const QVariant& value)
{
    const std::unique_ptr<DataSource> source = dataSourceFor(value, dataDevice());
    return readPathCommands(source.get());
}

// Runs the whole read once. The XML tree is finished before any element is interpreted, so that a
// reference to an id further down the file can be resolved.
void SvgFileStruct::readDocument()
{
    const std::shared_ptr<XmlNodeData> document = readXmlDocument();

    if (const auto decl = document->child("XMLDecl"); decl && decl->hasAttribute("encoding")) {
        static const char* const kEncodings[] = {"iso-8859-1", "UTF-8", "UTF-16", "ISO-10646-UCS-2",
                                                 "ISO-10646-UCS-4"};
        const QByteArray name = valueBytes(decl->attribute("encoding"));
        int code = -1;
        // The comparison ignores case, so "utf-8" gives code 1. A name containing a null byte is
        // refused, as the comparison would stop there and accept whatever follows.
        for (int i = 0; i < 5 && code < 0; ++i)
            if (qstricmp(name.constData(), kEncodings[i]) == 0 && !name.contains('\0'))
                code = i;
        if (code < 0)
            throw FileFormatError(formatText("Unsupported encoding: %1").arg(QString::fromUtf8(name)));
        encoding = code;
    }

    const auto svg = std::dynamic_pointer_cast<XmlNodeData>(document->child("svg"));
    if (!svg)
        throwFileFormatError("Missing 'svg' section!");
    // Percentages of nested svg and use elements count against the page:
    // its view box, else its own width and height where they are lengths.
    {
        const double em = toUserUnits(SvgNodeData("svg").fontSize(), 0, 0);
        // The percentage base is 0 here, so a width of 100% yields 0 and counts as not given.
        auto side = [&](const char* name) {
            const QVariant* v = svg->findAttribute(name);
            const double d = v ? toUserUnits(svgParseLengthList(valueBytes(*v)), 0, em) : 0.0;
            return d > 0 && std::isfinite(d) ? d : 0.0;
        };
        m_PageWidth = side("width");
        m_PageHeight = side("height");
        if (const QVariant* vb = svg->findAttribute(kNameViewBox)) {
            const SvgViewBox box = viewBoxOf(*vb);
            if (box.valid && box.width > 0 && box.height > 0) {
                m_PageWidth = box.width;
                m_PageHeight = box.height;
            }
        }
    }
    SvgStyleRules rules;
    const SvgNodeData::Ptr r = readElement(svg, rules);
    // A hidden root shows nothing.
    if (!r)
        throwFileFormatError("Read error!");
    rootNode = r;

    ::Orvik::Detail::RectT<double> bounds;
    // Measured before the root's transform is replaced below. These bounds give the size and
    // origin when there is no valid view box.
    contentBounds(r, bounds);

    SvgViewBox box;
    if (const auto it = r->attributes.find("viewBox"); it != r->attributes.end())
        box = viewBoxOf(it->second);
    // Sizes stay doubles until they are checked.
    double w = box.valid ? box.width : roundHalfAway(bounds.right - bounds.left);
    double h = box.valid ? box.height : roundHalfAway(bounds.bottom - bounds.top);
    double fx = 1, fy = 1, ox = 0, oy = 0;
    // Handles one side. With a view box, a given size yields a factor in user units per pixel: 100
    // units shown at 200 pixels give 0.5. Without one, the given size is the drawing's size, and a
    // side not given takes the content's bounds and shifts by their origin.
    const auto side = [&](const char* name, double& size, double& factor, double& offset,
                          double boundsOrigin) {
        if (r->hasAttribute(name)) {
            const double given =
                checkedSide(roundHalfAway(toUserUnits(SvgNodeData::attribute(r, name), size, 0)));
            if (box.valid) {
                factor = size / given;
                if (std::isnan(factor))
                    throwFileFormatError("Read error!");
            } else {
                size = given;
            }
        } else if (!box.valid) {
            offset = boundsOrigin;
        }
    };
    side("width", w, fx, ox, bounds.left);
    side("height", h, fy, oy, bounds.top);
    // One scale serves both directions, the smaller one, so proportions hold. A view box of 100 by
    // 50 with width and height of 200 has factors 0.5 and 0.25, hence 2 and 4, and the scale is 2.
    scale = std::min(1 / fx, 1 / fy);

    ::Orvik::Detail::Matrix3x3 m = r->accumulatedTransform() * ::Orvik::Detail::Matrix3x3::scaling(scale, scale) *
                          ::Orvik::Detail::Matrix3x3::translation(-ox, -oy);
    r->transform = m;

    // The builders measure percentages against the drawing's size in user units.
    width = std::uint32_t(w == w ? std::clamp(w, 0.0, 4294967295.0) : 0.0);
    // The self-comparison fails only for NaN, which becomes 0. The clamp matters because
    // converting a double outside the integer's range is undefined.
    height = std::uint32_t(h == h ? std::clamp(h, 0.0, 4294967295.0) : 0.0);
    // Needs the root's new transform and the width and height in user units, both set just above;
    // the two sizes are overwritten with pixels afterwards.
    addChildLayers(root, r);

    // A side the root gives keeps that size where the view box fits it:
    // the fit's product may fall a hair short of the whole number.
    const auto pixels = [&](const char* name, double v) {
        // A side given as 200 that comes out as 199.9999 is rounded to 200, while a size merely
        // derived is cut, 99.7 to 99.
        return box.valid && r->hasAttribute(name) ? roundHalfAway(checkedSide(v))
                                                  : std::trunc(checkedSide(v));
    };
    const double fw = pixels("width", w * scale);
    const double fh = pixels("height", h * scale);
    // A side below one pixel passes the check for being positive and is then cut to 0, which ends
    // here.
    if (!(fw > 0) || !(fh > 0))
        throwFileFormatError("Read error!");
    // The limits are checked on the wide integers, before the values are narrowed to 32 bits.
    checkImageSize(std::uint64_t(fw), std::uint64_t(fh));
    width = std::uint32_t(fw);
    height = std::uint32_t(fh);
}

// Works out how a box is scaled into an area and which share of the space left over goes in front
// of it. The box's sides are divisors, so callers pass only a valid view box. With "none" each
// direction is stretched by itself and no space is left to share.
SvgFit fitAspect(const QByteArray& aspect, double bw, double bh, double w, double h, bool slice)
{
    SvgFit f{w / bw, h / bh, 0, 0};
    if (aspect.startsWith("none"))
        return f;
    // For a box of 100 by 50 in 200 by 200 the candidates are 2 and 4: normally 2, so the box fits
    // whole, but 4 when slicing is asked for and allowed by the caller.
    f.sx = f.sy = slice && aspect.contains("slice") ? std::max(f.sx, f.sy) : std::min(f.sx, f.sy);
    // The share is 0 for the near edge, 1 for the far edge and a half for the middle, which also
    // applies when no alignment is named.
    f.ax = aspect.contains("xMin") ? 0 : aspect.contains("xMax") ? 1 : 0.5;
    f.ay = aspect.contains("YMin") ? 0 : aspect.contains("YMax") ? 1 : 0.5;
    return f;
}

SvgViewBox SvgFileStruct::viewBoxOf(const QVariant& value) const
{
    QByteArray bytes = valueBytes(value);
    // Cuts the value at its first null byte, if it has one, before the numbers are parsed.
    bytes.truncate(int(qstrnlen(bytes.constData(), uint(bytes.size()))));
    return parseViewBox(QString::fromUtf8(bytes));
}

// Accepts spaces, commas or both between the numbers: "0, 0 100 50" and "0,0,100,50" read alike.
// Fewer than four parts, or one that is no number, give the default box; parts after the fourth
// are ignored.
SvgViewBox parseViewBox(const QString& text)
{
    QString t = text.simplified();
    t.replace(' ', ',');
    const QStringList parts = t.split(',', Qt::SkipEmptyParts);
    SvgViewBox box;
    if (parts.size() < 4)
        return box;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok)
            return box;
    }
    box = {v[0], v[1], v[2], v[3], false};
    // A box without a positive width and height keeps its numbers but is not valid, and callers
    // test that flag before they divide by its sides.
    box.valid = v[2] > 0 && v[3] > 0;
    return box;
}

// Replaces the five predefined entities and numeric references in one pass. Replaced text is not
// scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
QString decodeXmlText(const QString& text)
{
    if (!text.contains('&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int semi = c == '&' ? text.indexOf(';', i + 1) : -1;
        // An "&" with no ";" within the next 12 characters is taken as a plain character.
        if (semi < 0 || semi - i > 12) {
            out.append(c);
            continue;
        }
        const QStringRef entity = text.midRef(i + 1, semi - i - 1);
        static const struct {
            const char* name;
            char value;
        } kPredefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& p : kPredefined) {
            if (entity == QLatin1String(p.name)) {
                out.append(QLatin1Char(p.value));
                done = true;
                break;
            }
        }
        if (!done && entity.startsWith('#') && entity.size() > 1) {
            bool ok = false;
            // Hexadecimal takes a lower-case x only: "&#x41;" and "&#65;" both give "A", while
            // "&#X41;" stays as written.
            const bool hex = entity.at(1) == 'x';
            const uint code = hex ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
            // The number parser alone would also take a sign or surrounding space, so each
            // character is checked too.
            const bool digitsOnly = std::all_of(entity.begin() + (hex ? 2 : 1), entity.end(), [&](QChar d) {
                return hex ? std::isxdigit(d.unicode()) : d.isDigit();
            });
            // Zero, surrogate halves and values beyond the last Unicode code point stand for no
            // character, and such a reference remains in the text as written.
            if (ok && digitsOnly && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const uint ucs[1] = {code};
                out.append(QString::fromUcs4(ucs, 1));
                done = true;
            }
        }
        if (!done) {
            // Only the "&" is written here; the loop then copies the rest of the unknown entity
            // character by character.
            out.append(c);
            continue;
        }
        // Moves to the semicolon, and the loop's own step goes past it.
        i = semi;
    }
    return out;
}

} // namespace Orvik::Document::FileFormat
