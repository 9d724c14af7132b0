#include "fileformats/svg/XmlNode.h"

#include "fileformats/FileFormatError.h"

#include <QIODevice>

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

QVariant XmlNodeData::attribute(const QByteArray& name) const
{
    const auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? QVariant() : it->second;
}

const QVariant* XmlNodeData::findAttribute(const QByteArray& name) const
{
    const auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? nullptr : &it->second;
}

QByteArray XmlNodeData::attributeName(int index) const
{
    if (unsigned(index) >= m_Attributes.size())
        return {};
    return std::next(m_Attributes.begin(), index)->first;
}

std::shared_ptr<XmlData> XmlNodeData::childAt(int index) const
{
    if (unsigned(index) >= m_Children.size())
        return {};
    return *std::next(m_Children.begin(), index);
}

std::shared_ptr<XmlData> XmlNodeData::findChild(const QByteArray& name) const
{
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

DataSourceMem::DataSourceMem(const QByteArray& bytes) : m_Bytes(bytes)
{
    m_Buffer.setBuffer(&m_Bytes);
    m_Buffer.open(QIODevice::ReadOnly);
}

std::unique_ptr<DataSource> dataSourceFor(const QVariant& value, QIODevice* device)
{
    if (SVG::holdsFileDataRef(value)) {
        const auto ref = value.value<SVG::FileDataRef>();
        return std::make_unique<DataSourceFile>(device, ref.first, ref.second);
    }
    if (!value.canConvert<QByteArray>())
        throwFileFormatError("Read error!");
    return std::make_unique<DataSourceMem>(value.toByteArray());
}

} // namespace Orvik::Document::FileFormat
