/*
 * Turns PSD descriptor bytes into trees of container and data nodes and back, including the text
 * engine data embedded in them. DescriptorReader moves one cursor forward through take, which
 * checks bounds first, while readObject and readItem call each other for nested values. Items
 * carry no overall length, so each type has to consume exactly its own bytes. When writing,
 * writeObject, writeItem and writeValue append to one buffer and choose the layout by the numeric
 * Type attribute. A tdta item is handed to EngineParser on reading and to EngineDataWriter on
 * writing.
 */
#include "fileformats/psd/PsdDescriptor.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Orvik::Document::FileFormat {

namespace {

// Shifting puts the most significant byte first whatever the byte order of the host.
void putU32(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Descriptor nodes hold a numeric code in Type. A missing or textual value converts to 0, which
// matches no case in the writers' switches.
std::uint32_t typeOf(const NodeAttributes& node)
{
    return node.attribute("Type").toUInt();
}

// Engine data uses the same attribute with the text "Array" in place of a number, which tells the
// writer to print brackets.
bool isArray(const NodeAttributes& node)
{
    return node.attribute("Type").toString() == QLatin1String("Array");
}

} // namespace

// Reading descriptors.

void DescriptorReader::need(std::uint64_t n) const
{
    // Comparing with the bytes left avoids the overflow that m_Pos + n could have. The subtraction
    // cannot wrap as long as m_Pos stays within m_Size, which take ensures by checking before it
    // moves.
    if (n > m_Size - m_Pos)
        throwPsdDamaged();
}

// Returns a pointer into the source buffer, not a copy, so the result is valid only while that
// buffer lives. On a failed check the cursor stays where it was.
const char* DescriptorReader::take(std::size_t n)
{
    need(n);
    const char* p = m_Data + m_Pos;
    m_Pos += n;
    return p;
}

std::uint32_t DescriptorReader::readU32()
{
    return qFromBigEndian<std::uint32_t>(reinterpret_cast<const uchar*>(take(4)));
}

double DescriptorReader::readDouble()
{
    const std::uint64_t bits = qFromBigEndian<quint64>(reinterpret_cast<const uchar*>(take(8)));
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QByteArray DescriptorReader::readKey()
{
    const std::uint32_t length = readU32();
    // A length of 0 stands for a key of exactly four characters; writeDescriptorKey uses the same
    // convention.
    if (length == 0)
        return QByteArray(take(4), 4);
    const char* p = take(length);
    QByteArray key;
    // Zero bytes are left out of long keys, so the result can be shorter than the stored length
    // while the cursor still moves by the full length.
    for (std::uint32_t i = 0; i < length; ++i)
        if (p[i] != 0)
            key.append(p[i]);
    return key;
}

QString DescriptorReader::readUnicodeString()
{
    const std::uint32_t count = readU32();
    // Checked before reserve, so a damaged count cannot request memory the data could not fill.
    // The 64-bit product cannot overflow.
    need(std::uint64_t(count) * 2);
    QString text;
    text.reserve(int(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const uchar*>(take(2));
        const ushort unit = ushort((p[0] << 8) | p[1]);
        // Zero units are dropped, terminators included. The class name that writeObject stores, a
        // single zero unit, therefore reads back as empty text.
        if (unit != 0)
            text.append(QChar(unit));
    }
    return text;
}

// Adds the class as a child of parent, named by its id, and puts the items inside that class. The
// text in front of the id is read only to move past it. An object and its items each use a depth
// step, so one nested object costs two.
void DescriptorReader::readObject(ContainerNode& parent, int depth)
{
    if (depth > kMaxDepth)
        throwPsdDamaged();
    readUnicodeString();
    const ContainerNode::ptr_t cls = makeContainerNode(readKey());
    parent.setChild(cls);
    const std::uint32_t count = readU32();
    // Each item takes at least 12 bytes (a four-byte key and a type code).
    need(std::uint64_t(count) * 12);
    for (std::uint32_t i = 0; i < count; ++i) {
        const QByteArray key = readKey();
        readItem(key, *cls, depth + 1);
    }
}

// References leave no node in the tree, but each form still has to be consumed field by field so
// that the next item starts at the right byte.
void DescriptorReader::skipReference()
{
    const std::uint32_t count = readU32();
    need(std::uint64_t(count) * 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t form = readU32();
        switch (form) {
        case psdCode("prop"):
            readUnicodeString();
            readKey();
            readKey();
            break;
        case psdCode("Clss"):
            readUnicodeString();
            readKey();
            break;
        case psdCode("Enmr"):
            readUnicodeString();
            readKey();
            readKey();
            readKey();
            break;
        case psdCode("rele"):
            readUnicodeString();
            readKey();
            readU32();
            break;
        case psdCode("Idnt"):
        case psdCode("indx"):
            readU32();
            break;
        case psdCode("name"):
            readUnicodeString();
            readKey();
            readUnicodeString();
            break;
        default:
            // The size of an unknown form cannot be known, so there is no way to find the next
            // one.
            throw PsdUnknownItem(form);
        }
    }
}

// Reads the type code and value that follow a key. Simple values become data nodes of parent;
// objects, lists, unit values and enumerations become containers named by key, so readers look for
// them with getChild and not getData.
void DescriptorReader::readItem(const QByteArray& key, ContainerNode& parent, int depth)
{
    if (depth > kMaxDepth)
        throwPsdDamaged();
    const std::uint32_t type = readU32();
    switch (type) {
    // Has one extra number in front and then the same layout as a plain object, hence the fall
    // through.
    case psdCode("ObAr"):
        readU32();
        [[fallthrough]];
    case psdCode("Objc"):
    case psdCode("GlbO"): {
        const ContainerNode::ptr_t c = makeContainerNode(key);
        parent.setChild(c);
        readObject(*c, depth + 1);
        break;
    }
    case psdCode("VlLs"): {
        const std::uint32_t count = readU32();
        // Every entry has at least its four-byte type code, so a larger count is damage and is
        // refused before the loop starts.
        need(std::uint64_t(count) * 4);
        const ContainerNode::ptr_t c = makeContainerNode(key);
        parent.setChild(c);
        // List entries have no key of their own and are named "0", "1" and so on.
        for (std::uint32_t i = 0; i < count; ++i)
            readItem(QByteArray::number(i), *c, depth + 1);
        break;
    }
    // The unit becomes the name of the data node inside. A key Opct with the unit #Prc and the
    // value 50 gives a container Opct holding #Prc = 50, the form readGradientDescriptor looks
    // for.
    case psdCode("UntF"): {
        const QByteArray unit(take(4), 4);
        const ContainerNode::ptr_t c = makeContainerNode(key);
        DataNode::ptr_t d = makeDataNode(unit);
        d->setValue(readDouble());
        c->setData(d);
        parent.setChild(c);
        break;
    }
    // One unit applies to the whole run of doubles, so a single data node collects them all.
    case psdCode("UnFl"): {
        const QByteArray unit(take(4), 4);
        const std::uint32_t count = readU32();
        need(std::uint64_t(count) * 8);
        const ContainerNode::ptr_t c = makeContainerNode(key);
        DataNode::ptr_t d = makeDataNode(unit);
        for (std::uint32_t i = 0; i < count; ++i)
            d->append(readDouble());
        c->setData(d);
        parent.setChild(c);
        break;
    }
    case psdCode("TEXT"): {
        DataNode::ptr_t d = makeDataNode(key);
        d->setValue(readUnicodeString());
        parent.setData(d);
        break;
    }
    case psdCode("bool"): {
        DataNode::ptr_t d = makeDataNode(key);
        d->setValue(*take(1) != 0);
        parent.setData(d);
        break;
    }
    case psdCode("doub"): {
        DataNode::ptr_t d = makeDataNode(key);
        d->setValue(readDouble());
        parent.setData(d);
        break;
    }
    case psdCode("long"): {
        DataNode::ptr_t d = makeDataNode(key);
        d->setValue(readU32());
        parent.setData(d);
        break;
    }
    // The enumeration type names the data node and the chosen key is its value, which is how
    // writeItem takes the pair apart again.
    case psdCode("enum"): {
        const QByteArray enumType = readKey();
        const QByteArray value = readKey();
        const ContainerNode::ptr_t c = makeContainerNode(key);
        DataNode::ptr_t d = makeDataNode(enumType);
        d->setValue(value);
        c->setData(d);
        parent.setChild(c);
        break;
    }
    case psdCode("tdta"): {
        const std::uint32_t length = readU32();
        // The whole block is taken before parsing. If the engine data turns out damaged, the
        // cursor already stands behind it and the remaining items can still be read.
        const char* text = take(length);
        try {
            EngineDataReader::parse(text, length, key, parent);
        } catch (const FileFormatError&) {
        }
        break;
    }
    case psdCode("obj "):
        skipReference();
        break;
    // This type and the cases below up to default are consumed without adding a node.
    case psdCode("type"):
    case psdCode("GlbC"):
        readUnicodeString();
        readKey();
        break;
    case psdCode("alis"):
    case psdCode("Pth "):
        take(readU32());
        break;
    case psdCode("comp"):
        take(8);
        break;
    // Without a known type the length is unknown too, so reading cannot go on behind this item.
    default:
        throw PsdUnknownItem(type);
    }
}

// Writing descriptors.

std::size_t writeDescriptorKey(QByteArray& out, const QByteArray& name)
{
    QByteArray key = name;
    while (key.size() < 4)
        key.append(' ');
    if (key.size() == 4) {
        putU32(out, 0);
    } else {
        putU32(out, std::uint32_t(key.size()));
    }
    out.append(key);
    return 4 + std::size_t(key.size());
}

namespace {

std::size_t writeItem(QByteArray& out, const ContainerNode& item, int depth);

// Writes the type code and then the value; the key has already been written by writeObject. Text
// is counted in UTF-16 units, not bytes, and gets no terminator: "A" is the count 1 followed by
// the bytes 00 41.
std::size_t writeValue(QByteArray& out, const DataNode& node)
{
    const int start = out.size();
    const std::uint32_t type = typeOf(node);
    putU32(out, type);
    const QVariant v = node.valueAt(0);
    switch (type) {
    case psdCode("TEXT"): {
        const QString text = v.toString();
        putU32(out, std::uint32_t(text.size()));
        for (QChar c : text)
            out.append(char(c.unicode() >> 8)).append(char(c.unicode()));
        break;
    }
    case psdCode("bool"):
        out.append(char(v.toUInt() & 0xFF));
        break;
    case psdCode("doub"): {
        const double d = v.toDouble();
        std::uint64_t bits;
        // Copying the bits gives an integer that can be written high half first, independent of
        // the host's byte order.
        std::memcpy(&bits, &d, 8);
        putU32(out, std::uint32_t(bits >> 32));
        putU32(out, std::uint32_t(bits));
        break;
    }
    case psdCode("long"):
        putU32(out, v.toUInt());
        break;
    default:
        break;
    }
    return std::size_t(out.size() - start);
}

// Writes a class name of one zero unit, the class id, the item count and the items. The count
// covers data nodes and containers together and has to match what the two loops write. Data nodes
// come first, so the order between the two kinds is not kept from the source.
std::size_t writeObject(QByteArray& out, const ContainerNode& cls, int depth)
{
    if (depth > DescriptorReader::kMaxDepth)
        throwPsdDamaged();
    const int start = out.size();
    putU32(out, 1);
    out.append('\0').append('\0');
    writeDescriptorKey(out, cls.name());
    putU32(out, std::uint32_t(cls.dataNodes().size() + cls.children().size()));
    for (const DataNode::ptr_t& d : cls.dataNodes()) {
        writeDescriptorKey(out, d->name());
        writeValue(out, *d);
    }
    for (const ContainerNode::ptr_t& c : cls.children()) {
        writeDescriptorKey(out, c->name());
        writeItem(out, *c, depth + 1);
    }
    return std::size_t(out.size() - start);
}

// Writes a container's type code and content but not its key. That lets the same function serve
// items of an object, where writeObject writes the key first, and entries of a list, which have
// none. Depth is counted as in the reader, with the same limit.
std::size_t writeItem(QByteArray& out, const ContainerNode& item, int depth)
{
    if (depth > DescriptorReader::kMaxDepth)
        throwPsdDamaged();
    const int start = out.size();
    const std::uint32_t type = typeOf(item);
    putU32(out, type);
    switch (type) {
    case psdCode("Objc"):
        if (const ContainerNode::ptr_t cls = item.getChild(0))
            writeObject(out, *cls, depth + 1);
        break;
    case psdCode("UntF"): {
        const DataNode::ptr_t d = item.getData(0);
        // The unit has no length field, so it has to be exactly four bytes: longer names are cut
        // and shorter ones padded.
        QByteArray unit = d ? d->name().left(4) : QByteArray();
        while (unit.size() < 4)
            unit.append(' ');
        out.append(unit);
        const double v = d ? d->valueAt(0).toDouble() : 0.0;
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        putU32(out, std::uint32_t(bits >> 32));
        putU32(out, std::uint32_t(bits));
        break;
    }
    case psdCode("VlLs"):
        putU32(out, std::uint32_t(item.children().size()));
        for (const ContainerNode::ptr_t& c : item.children())
            writeItem(out, *c, depth + 1);
        break;
    case psdCode("enum"): {
        const DataNode::ptr_t d = item.getData(0);
        writeDescriptorKey(out, d ? d->name() : QByteArray());
        writeDescriptorKey(out, d ? d->valueAt(0).toByteArray() : QByteArray());
        break;
    }
    case psdCode("tdta"): {
        // The length comes before the text but is known only afterwards, so four bytes are
        // reserved here and replaced below. The position is kept as an offset because appending
        // may move the buffer.
        const int at = out.size();
        putU32(out, 0);
        out.append("\n\n");
        EngineDataWriter writer;
        // The 2 accounts for the line breaks in front of the dictionary, which belong to the
        // block.
        const std::size_t n = 2 + writer.writeDictionary(out, item);
        QByteArray length;
        putU32(length, std::uint32_t(n));
        out.replace(at, 4, length);
        break;
    }
    default:
        break;
    }
    return std::size_t(out.size() - start);
}

} // namespace

std::size_t writeDescriptorObject(QByteArray& out, const ContainerNode& classContainer)
{
    return writeObject(out, classContainer, 0);
}

// Text engine data.

namespace {

// Takes an int so that the -1 from get() matches nothing and ends a word at the end of the data.
bool isWordChar(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
           c == '=' || c == '-' || c == '.' || c == '+' || c == '&' || c == '#' || c == '$' || c == '!';
}

// TokIgnored covers stray characters as well as the end of the data, so loops over tokens also
// have to test atEnd().
enum Token { TokIgnored, TokWord, TokString, TokName, TokDictStart, TokDictEnd, TokArrayStart, TokArrayEnd };

// Recursive parser for engine data. nextToken classifies what comes next, and the caller then
// picks the function that reads the content from the shared position. The data is not copied and
// has to outlive the parser.
class EngineParser {
public:
    EngineParser(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool atEnd() const { return m_Pos >= m_Size; }
    // -1 past the end: the data ends there, nothing is read.
    int get() { return m_Pos < m_Size ? std::uint8_t(m_Data[m_Pos++]) : -1; }
    void unget(int c)
    {
        // get() does not advance at the end, so there is no step to take back for -1.
        if (c >= 0)
            --m_Pos;
    }

    Token nextToken()
    {
        int c = get();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
            c = get();
        if (c < 0)
            return TokIgnored;
        if (isWordChar(c)) {
            // The first character belongs to the word and is put back for readWordBytes. For
            // strings and names the opening mark stays consumed, since it is not part of the
            // content.
            unget(c);
            return TokWord;
        }
        switch (c) {
        case '(':
            return TokString;
        case '/': {
            const int n = get();
            if (n == '/')
                return TokIgnored;
            unget(n);
            return TokName;
        }
        case '<': {
            const int n = get();
            if (n == '<')
                return TokDictStart;
            unget(n);
            return TokIgnored;
        }
        case '>': {
            const int n = get();
            if (n == '>')
                return TokDictEnd;
            unget(n);
            return TokIgnored;
        }
        case '[':
            return TokArrayStart;
        case ']':
            return TokArrayEnd;
        default:
            return TokIgnored;
        }
    }

    QByteArray readWordBytes()
    {
        QByteArray w;
        while (!atEnd()) {
            const int c = get();
            if (!isWordChar(c)) {
                unget(c);
                break;
            }
            w.append(char(c));
        }
        return w;
    }

    // Tries the narrowest reading first: "12" is an int, "1.5" a double, and "3000000000" a double
    // because it does not fit an int. Words that are neither numbers nor true or false stay bytes.
    static QVariant wordValue(const QByteArray& w)
    {
        bool ok = false;
        const int i = w.toInt(&ok, 10);
        if (ok)
            return i;
        const double d = w.toDouble(&ok);
        if (ok)
            return d;
        if (w == "true")
            return true;
        if (w == "false")
            return false;
        return w;
    }

    // Reads up to the closing parenthesis; the opening one is already consumed. Text starting with
    // the bytes FE FF is read as two-byte units, other text as one unit per byte. Unescaped inner
    // pairs are counted and kept, so the bytes (a(b)c) give a(b)c.
    QString readString()
    {
        QString out;
        const int a = get();
        const int b = get();
        const bool wide = a == 0xFE && b == 0xFF;
        if (!wide) {
            // Without the marker both bytes are text. If the data ended early, only the bytes
            // really read are put back.
            unget(b);
            unget(a);
        }
        int level = 0;
        while (!atEnd()) {
            bool escaped = false;
            int c = get();
            if (c == '\\') {
                c = get();
                escaped = true;
            }
            if (c < 0)
                break;
            ushort unit = ushort(c);
            bool unescapedParen = !escaped;
            if (wide) {
                // The closing parenthesis is a single byte, so it has to be recognised before a
                // low byte is fetched. An escaped one is the high byte of a character: U+2900 is
                // stored as 5C 29 00.
                if (!escaped && c == ')' && level == 0)
                    break;
                int lo = get();
                bool loEscaped = false;
                // Escapes apply to each byte, so the low byte can have its own backslash.
                if (lo == '\\') {
                    lo = get();
                    loEscaped = true;
                }
                if (lo < 0)
                    break;
                unit = ushort((c << 8) | lo);
                unescapedParen = !loEscaped;
            }
            if (unit == '(' && unescapedParen) {
                ++level;
                out.append(QChar(unit));
            } else if (unit == ')' && unescapedParen) {
                if (level == 0)
                    break;
                --level;
                out.append(QChar(unit));
            } else {
                out.append(QChar(unit));
                if (unit == 0)
                    break;
            }
        }
        return out;
    }

    // Reads entries up to the closing mark, the opening one being consumed already. A name token
    // only sets key; the value after it creates the node. If the data ends first, the entries read
    // so far are returned.
    ContainerNode::ptr_t readDictionary(const QByteArray& name, int depth)
    {
        if (depth > EngineDataReader::kMaxDepth)
            throwPsdDamaged();
        ContainerNode::ptr_t dict = makeContainerNode(name);
        QByteArray key;
        while (!atEnd()) {
            switch (nextToken()) {
            case TokName:
                key = readWordBytes();
                break;
            case TokString: {
                DataNode::ptr_t d = makeDataNode(key);
                d->setValue(readString());
                dict->setData(d);
                break;
            }
            case TokWord: {
                DataNode::ptr_t d = makeDataNode(key);
                d->setValue(wordValue(readWordBytes()));
                dict->setData(d);
                break;
            }
            case TokDictStart:
                dict->setChild(readDictionary(key, depth + 1));
                break;
            case TokArrayStart:
                readArray(key, *dict, depth + 1);
                break;
            case TokDictEnd:
                return dict;
            // Stray tokens are skipped. nextToken has consumed at least one character for them, so
            // the loop still moves on.
            default:
                break;
            }
        }
        return dict;
    }

    // Sorts elements by kind: plain values go into one data node and dictionaries into one
    // container, both named key, and an empty one is not added to parent. Depth is checked in
    // readDictionary, through which deeper nesting passes.
    void readArray(const QByteArray& key, ContainerNode& parent, int depth)
    {
        DataNode::ptr_t values = makeDataNode(key);
        ContainerNode::ptr_t dicts = makeContainerNode(key);
        int i = 0;
        while (!atEnd()) {
            switch (nextToken()) {
            case TokString:
                values->append(readString());
                break;
            case TokWord:
                values->append(wordValue(readWordBytes()));
                break;
            case TokDictStart:
                // Dictionaries in an array have no name and are numbered "[0]", "[1]" and so on;
                // plain values do not advance the number.
                dicts->addChild(readDictionary("[" + QByteArray::number(i++) + "]", depth + 1));
                break;
            case TokArrayEnd:
                if (!dicts->children().empty() || !dicts->dataNodes().empty())
                    parent.setChild(dicts);
                if (!values->values().empty())
                    parent.setData(values);
                return;
            default:
                break;
            }
        }
    }

private:
    const char* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};

} // namespace

// The first token is normally the opening mark of the outer dictionary and is consumed here,
// because readDictionary expects to start behind it. Empty data or a stray first character adds
// nothing to parent.
void EngineDataReader::parse(const char* data, std::size_t size, const QByteArray& name, ContainerNode& parent)
{
    EngineParser p(data, size);
    if (p.nextToken() == TokIgnored)
        return;
    parent.setChild(p.readDictionary(name, 0));
}

// Writes at most four decimals, drops trailing zeros but keeps one digit, and omits a lone leading
// zero: 12.25 gives 12.25, 3 gives 3.0 and 0.5 gives .5, while -0.5 keeps its zero because the
// whole part is "-0".
QByteArray EngineDataWriter::formatDouble(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    // printf keeps the sign of a negative zero, so "-0.0" writes back as itself.
    char buffer[400];
    // The largest double has 309 digits before the point, so with sign, point, decimals and
    // terminator it fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    QByteArray fixed(buffer);
    const int dot = fixed.indexOf('.');
    if (dot < 0)
        return fixed + ".0";
    QByteArray whole = fixed.left(dot);
    QByteArray fraction = fixed.mid(dot + 1);
    while (fraction.size() > 1 && fraction.endsWith('0'))
        fraction.chop(1);
    if (fraction == "0")
        return whole + ".0";
    if (whole == "0")
        return "." + fraction;
    return whole + "." + fraction;
}

// Writes the FE FF marker and two bytes per unit, high byte first. Escaping works on bytes and not
// characters, since either half can equal a parenthesis or backslash: "(" becomes 00 5C 28.
// readString undoes this in the same way.
QByteArray EngineDataWriter::formatString(const QString& text)
{
    QByteArray out("(\xFE\xFF", 3);
    for (QChar c : text) {
        for (const char b : {char(c.unicode() >> 8), char(c.unicode())}) {
            if (b == '\\' || b == '(' || b == ')')
                out.append('\\');
            out.append(b);
        }
    }
    out.append(')');
    return out;
}

// The stored type decides the form: an int 1 is written as 1 and a double 1 as 1.0, so wordValue
// gives back the same kind of number.
QByteArray EngineDataWriter::formatValue(const QVariant& value)
{
    switch (int(value.type())) {
    case QVariant::Bool:
        return value.toBool() ? "true" : "false";
    case QVariant::Int:
        return QByteArray::number(value.toInt());
    case QVariant::UInt:
        return QByteArray::number(value.toUInt());
    case QVariant::Double:
        return formatDouble(value.toDouble());
    case QMetaType::Float:
        return formatDouble(double(value.toFloat()));
    case QVariant::String:
        return formatString(value.toString());
    default:
        return QByteArray::number(value.toInt());
    }
}

void EngineDataWriter::indent(QByteArray& out) const
{
    out.append(QByteArray(int(m_Level), '\t'));
}

// Writes the entries between the marks, data nodes before containers, and returns the bytes
// appended, which writeItem needs for its length field. m_Level is both the indentation and the
// count of open dictionaries, so it also limits the recursion.
std::size_t EngineDataWriter::writeDictionary(QByteArray& out, const ContainerNode& container)
{
    if (m_Level > std::uint32_t(EngineDataReader::kMaxDepth) * 2)
        throwPsdDamaged();
    const int start = out.size();
    indent(out);
    out.append("<<\n");
    ++m_Level;
    for (const DataNode::ptr_t& d : container.dataNodes())
        writeData(out, *d);
    for (const ContainerNode::ptr_t& c : container.children())
        writeContainer(out, *c);
    // Lowered before the closing mark so that it lines up with the opening one.
    --m_Level;
    indent(out);
    out.append(">>\n");
    return std::size_t(out.size() - start);
}

// Writes the name and then either one dictionary or a bracketed row of them. Elements of an array
// go straight to writeDictionary, so their own names, such as "[0]", are not written.
std::size_t EngineDataWriter::writeContainer(QByteArray& out, const ContainerNode& container)
{
    const int start = out.size();
    indent(out);
    out.append('/').append(container.name());
    if (isArray(container)) {
        out.append(" [\n");
        for (const ContainerNode::ptr_t& c : container.children())
            writeDictionary(out, *c);
        indent(out);
        out.append("]\n");
    } else {
        out.append('\n');
        writeDictionary(out, container);
    }
    return std::size_t(out.size() - start);
}

// Writes a name and its value on one line. An array prints every value with a space behind it,
// giving for example "[ 1 2 ]"; otherwise only the first value is used.
std::size_t EngineDataWriter::writeData(QByteArray& out, const DataNode& data)
{
    const int start = out.size();
    indent(out);
    out.append('/').append(data.name()).append(' ');
    if (isArray(data)) {
        out.append("[ ");
        for (const QVariant& v : data.values())
            out.append(formatValue(v)).append(' ');
        out.append(']');
    } else {
        out.append(formatValue(data.valueAt(0)));
    }
    out.append('\n');
    return std::size_t(out.size() - start);
}

} // namespace Orvik::Document::FileFormat
