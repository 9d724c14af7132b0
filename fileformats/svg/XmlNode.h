#pragma once
// The XML node model of the SVG reader: elements (and the document node, the
// declaration, DOCTYPE and CDATA sections) are XmlNodeData, character data
// and comments XmlSimpleData. Long texts are not copied: they stay in the
// input as SVG::FileDataRef, read later through a data source or
// SvgFileStruct::valueBytes.

#include "fileformats/svg/SvgValues.h"

#include <QBuffer>
#include <QByteArray>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

namespace Orvik::Document::FileFormat {

class XmlData {
public:
    virtual ~XmlData();
    virtual QByteArray name() const;
    virtual int attributeCount() const;
    virtual bool hasAttribute(const QByteArray& name) const;
    virtual QVariant attribute(const QByteArray& name) const;
    virtual QByteArray attributeName(int index) const;
    virtual void setAttribute(const QByteArray& name, const QVariant& value);
    virtual int childCount() const;
    virtual void appendChild(std::shared_ptr<XmlData> child);
    virtual bool hasChild(const QByteArray& name) const;
    virtual std::shared_ptr<XmlData> childAt(int index) const;
    virtual std::shared_ptr<XmlData> child(const QByteArray& name) const;
    virtual QVariant value() const;
};

class XmlNodeData : public XmlData {
public:
    explicit XmlNodeData(QByteArray name) : m_Name(std::move(name)) {}
    // Room for this many attributes without growing.
    void reserveAttributes(int count) { m_Attributes.reserve(std::size_t(count)); }

    QByteArray name() const override { return m_Name; }
    int attributeCount() const override { return int(m_Attributes.size()); }
    bool hasAttribute(const QByteArray& name) const override { return findAttribute(name) != nullptr; }
    QVariant attribute(const QByteArray& name) const override;
    QByteArray attributeName(int index) const override;
    void setAttribute(const QByteArray& name, const QVariant& value) override;
    int childCount() const override { return int(m_Children.size()); }
    void appendChild(std::shared_ptr<XmlData> child) override { m_Children.push_back(std::move(child)); }
    // Replaces the children by the range, in one block of its exact size.
    template <class It> void assignChildren(It first, It last) { m_Children.assign(first, last); }
    bool hasChild(const QByteArray& name) const override { return findChild(name) != nullptr; }
    std::shared_ptr<XmlData> childAt(int index) const override;
    std::shared_ptr<XmlData> child(const QByteArray& name) const override { return findChild(name); }

    // Direct access for the readers that walk every node.
    const QByteArray& nameRef() const { return m_Name; }
    // In byte order of the names.
    const std::vector<std::pair<QByteArray, QVariant>>& attributes() const { return m_Attributes; }
    const std::vector<std::shared_ptr<XmlData>>& children() const { return m_Children; }
    // The value under name, or null; no copy.
    const QVariant* findAttribute(const QByteArray& name) const;

private:
    std::shared_ptr<XmlData> findChild(const QByteArray& name) const;

    QByteArray m_Name;
    // Sorted by name: an element has a handful, so one block beats a tree.
    std::vector<std::pair<QByteArray, QVariant>> m_Attributes;
    std::vector<std::shared_ptr<XmlData>> m_Children;
};

class XmlSimpleData : public XmlData {
public:
    explicit XmlSimpleData(QVariant value) : m_Value(std::move(value)) {}
    QVariant value() const override { return m_Value; }

private:
    QVariant m_Value;
};

// Character input of the scanners of long values, one byte of push-back.
class DataSource {
public:
    virtual ~DataSource();
    virtual bool atEnd() = 0;
    virtual bool getChar(char* c) = 0;
    virtual void ungetChar(char c) = 0;
};

// A stretch of the reader's device; seeks there on construction.
class DataSourceFile : public DataSource {
public:
    DataSourceFile(QIODevice* device, qint64 start, qint64 length);
    bool atEnd() override;
    bool getChar(char* c) override;
    void ungetChar(char c) override;

private:
    QIODevice* m_Device;
    qint64 m_Start;
    qint64 m_Length;
};

// Reads the bytes in place: every path's "d" gets one, and a device over
// them costs a QObject and a read buffer each.
class DataSourceMem : public DataSource {
public:
    explicit DataSourceMem(const QByteArray& bytes) : m_Bytes(bytes) {}
    bool atEnd() override { return m_Pushed.empty() && m_Pos >= m_Bytes.size(); }
    bool getChar(char* c) override
    {
        if (!m_Pushed.empty()) {
            *c = m_Pushed.back();
            m_Pushed.pop_back();
            return true;
        }
        if (m_Pos >= m_Bytes.size())
            return false;
        *c = m_Bytes.at(m_Pos++);
        return true;
    }
    void ungetChar(char c) override { m_Pushed.push_back(c); }

private:
    QByteArray m_Bytes;
    int m_Pos = 0;
    std::string m_Pushed;
};

// A file reference gives a DataSourceFile over device, bytes a
// DataSourceMem; anything else throws "Read error!".
std::unique_ptr<DataSource> dataSourceFor(const QVariant& value, QIODevice* device);

} // namespace Orvik::Document::FileFormat
