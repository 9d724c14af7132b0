/*
 * Gives the node base class neutral answers (an empty name, no attributes, no children, an invalid
 * value), so code can walk mixed children without asking for their type. Elements override these
 * with a name-sorted attribute array and a child list. Values, whether held in memory or left in
 * the input, are opened through dataSourceFor as a stream of characters. A source over the input
 * works on the caller's device and shares its read position.
 */
#include "fileformats/svg/XmlNode.h"

#include "fileformats/FileFormatError.h"

#include <QIODevice>

#include <algorithm>

namespace Orvik::Document::FileFormat {

XmlData::~XmlData() = default;
QByteArray XmlData::name() const
{
    return {};
}
int XmlData::attributeCount() const
{
    return 0;
}
bool XmlData::hasAttribute(const QByteArray&) const
{
    return false;
}
QVariant XmlData::attribute(const QByteArray&) const
{
    return {};
}
QByteArray XmlData::attributeName(int) const
{
    return {};
}
void XmlData::setAttribute(const QByteArray&, const QVariant&) {}
int XmlData::childCount() const
{
    return 0;
}
void XmlData::appendChild(std::shared_ptr<XmlData>) {}
bool XmlData::hasChild(const QByteArray&) const
{
    return false;
}
std::shared_ptr<XmlData> XmlData::childAt(int) const
{
    return {};
}
std::shared_ptr<XmlData> XmlData::child(const QByteArray&) const
{
    return {};
}
QVariant XmlData::value() const
{
    return {};
}

namespace {

struct NameLess {
    bool operator()(const std::pair<QByteArray, QVariant>& a, const QByteArray& name) const
    {
        return a.first < name;
    }
};

} // namespace

QVariant XmlNodeData::attribute(const QByteArray& name) const
{
    const QVariant* v = findAttribute(name);
    return v ? *v : QVariant();
}

const QVariant* XmlNodeData::findAttribute(const QByteArray& name) const
{
    // The binary search needs m_Attributes in byte order of the names, which setAttribute keeps by
    // inserting at the position found.
    const auto it = std::lower_bound(m_Attributes.begin(), m_Attributes.end(), name, NameLess());
    return it != m_Attributes.end() && it->first == name ? &it->second : nullptr;
}

void XmlNodeData::setAttribute(const QByteArray& name, const QVariant& value)
{
    const auto it = std::lower_bound(m_Attributes.begin(), m_Attributes.end(), name, NameLess());
    // A name set twice keeps one entry, with the later value.
    if (it != m_Attributes.end() && it->first == name)
        it->second = value;
    else
        m_Attributes.insert(it, {name, value});
}

QByteArray XmlNodeData::attributeName(int index) const
{
    // The cast turns a negative index into a huge one, so one comparison rejects both ends: -1
    // becomes 4294967295.
    if (unsigned(index) >= m_Attributes.size())
        return {};
    return m_Attributes[std::size_t(index)].first;
}

std::shared_ptr<XmlData> XmlNodeData::childAt(int index) const
{
    if (unsigned(index) >= m_Children.size())
        return {};
    return m_Children[std::size_t(index)];
}

std::shared_ptr<XmlData> XmlNodeData::findChild(const QByteArray& name) const
{
    // Text and comment nodes answer with an empty name, so a search for one would return them as
    // if they were elements.
    if (name.isEmpty())
        return {};
    for (const auto& c : m_Children)
        if (c->name() == name)
            return c;
    return {};
}

DataSource::~DataSource() = default;

DataSourceFile::DataSourceFile(QIODevice* device, qint64 start, qint64 length)
    : m_Device(device), m_Start(start), m_Length(length)
{
    m_Device->seek(start);
}

bool DataSourceFile::atEnd()
{
    // The end is judged by the device's own position, so moving the device elsewhere while this
    // source is in use changes what it reads.
    return m_Device->pos() >= m_Start + m_Length;
}

bool DataSourceFile::getChar(char* c)
{
    if (m_Device->pos() >= m_Start + m_Length)
        return false;
    return m_Device->getChar(c);
}

void DataSourceFile::ungetChar(char c)
{
    m_Device->ungetChar(c);
}

std::unique_ptr<DataSource> dataSourceFor(const QVariant& value, QIODevice* device)
{
    // Tested first, so that a reference is read from the device and not tried as bytes.
    if (SVG::holdsFileDataRef(value)) {
        const auto ref = value.value<SVG::FileDataRef>();
        return std::make_unique<DataSourceFile>(device, ref.first, ref.second);
    }
    if (!value.canConvert<QByteArray>())
        throwFileFormatError("Read error!");
    return std::make_unique<DataSourceMem>(value.toByteArray());
}

} // namespace Orvik::Document::FileFormat
