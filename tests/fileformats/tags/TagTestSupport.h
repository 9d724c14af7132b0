/*
 * Provides the byte-level TIFF builder, the reader fixture and the small node helpers for the tag
 * tests. Data goes into a Builder first, because blob() and dir() return the positions that later
 * entries refer to; setFirst() and setNext() then patch the links between directories. A Reader
 * takes the finished bytes and yields a tree, or gives access to the stream itself. Nothing here
 * checks the structure, so tests can also build broken files.
 */
#pragma once
// Builds TIFF-structured blocks byte by byte for the tag tests: blobs and
// directories appended in either byte order, offsets returned to chain them.

#include "fileformats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace TagTest {

using namespace Orvik::Document::FileFormat;

// One directory entry of 12 bytes. A raw that is not empty takes the place of value.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value = 0;  // the value field as a number
    QByteArray raw = {};      // or its four bytes as stored
};

class Builder {
public:
    explicit Builder(bool big = false) : m_Big(big)
    {
        // The length is given because the signature contains a NUL, at which a plain C string
        // would end.
        m_Data = big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
        // Reserves bytes 4 to 7 for the first directory's offset, which setFirst() fills in later.
        u32(0);
    }
    bool big() const { return m_Big; }
    std::uint32_t end() const { return std::uint32_t(m_Data.size()); }
    void u8(int v) { m_Data.append(char(v)); }
    void u16(std::uint32_t v)
    {
        if (m_Big) {
            u8(v >> 8);
            u8(v);
        } else {
            u8(v);
            u8(v >> 8);
        }
    }
    void u32(std::uint32_t v)
    {
        if (m_Big) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    void at32(std::uint32_t pos, std::uint32_t v)
    {
        // u32() can only append, so the tail is set aside, the data cut at pos, the number written
        // and the tail put back. The size stays the same as long as pos + 4 lies within the data.
        QByteArray saved = m_Data.mid(int(pos) + 4);
        m_Data.truncate(int(pos));
        u32(v);
        m_Data.append(saved);
    }
    void setFirst(std::uint32_t offset) { at32(4, offset); }
    std::uint32_t blob(const QByteArray& bytes)
    {
        const std::uint32_t at = end();
        m_Data.append(bytes);
        return at;
    }
    // SHORT values inline: the first two 16-bit words of the field.
    std::uint32_t shorts(std::uint32_t a, std::uint32_t b = 0) const { return m_Big ? (a << 16) | b : a | (b << 16); }
    // Appends a directory; its next field is at the returned offset + 2 + 12n.
    std::uint32_t dir(const std::vector<Entry>& entries, std::uint32_t next = 0)
    {
        const std::uint32_t at = end();
        u16(std::uint32_t(entries.size()));
        for (const Entry& e : entries) {
            u16(e.tag);
            u16(e.type);
            u32(e.count);
            if (e.raw.isEmpty())
                u32(e.value);
            else
                m_Data.append(e.raw.left(4).leftJustified(4, '\0'));
        }
        u32(next);
        return at;
    }
    void setNext(std::uint32_t dirOffset, std::uint32_t next)
    {
        // The entry count is read back from the directory itself, in the file's byte order, to
        // find the field behind the last entry.
        const int n = m_Big ? (std::uint8_t(m_Data[int(dirOffset)]) << 8) | std::uint8_t(m_Data[int(dirOffset) + 1])
                            : std::uint8_t(m_Data[int(dirOffset)]) | (std::uint8_t(m_Data[int(dirOffset) + 1]) << 8);
        at32(dirOffset + 2 + 12 * std::uint32_t(n), next);
    }
    const QByteArray& data() const { return m_Data; }

private:
    bool m_Big;
    QByteArray m_Data;
};

// A tags stream over a copy of the bytes.
struct Reader {
    // The buffer works on the member data and tags on the member device. Their declaration order
    // makes tags go first on destruction.
    explicit Reader(const QByteArray& bytes) : data(bytes)
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadOnly);
        // The byte order is just a starting value; tests read MM files through this same
        // constructor.
        tags = std::make_unique<TagsFileStruct>(&device, kByteOrderII);
    }
    ContainerNode::ptr_t read()
    {
        ContainerNode::ptr_t root = makeContainerNode();
        tags->readMetaData(root);
        return root;
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<TagsFileStruct> tags;
};

inline ContainerNode::ptr_t readTree(const QByteArray& bytes)
{
    // The stream ends with this call, while the returned tree is used on.
    Reader r(bytes);
    return r.read();
}

inline bool hasChild(const ContainerNode& c, const QByteArray& name)
{
    for (const auto& child : c.children())
        if (child->name() == name)
            return true;
    return false;
}

inline bool hasData(const ContainerNode& c, const QByteArray& name)
{
    for (const auto& d : c.dataNodes())
        if (d->name() == name)
            return true;
    return false;
}

// A named data node with these values.
inline DataNode::ptr_t node(const char* name, std::initializer_list<QVariant> values)
{
    auto n = makeDataNode(QByteArray(name));
    for (const QVariant& v : values)
        n->append(v);
    return n;
}

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

} // namespace TagTest
