#include "fileformats/native/RecordIO.h"

#include "fileformats/FileFormatError.h"

#include <zlib.h>

#include <QVector>

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat {

namespace {

class Window : public BaseReadWrite {
public:
    Window(BaseReadWrite* parent, qint64 offset, qint64 length) : BaseReadWrite(*parent), m_Parent(parent)
    {
        const qint64 psize = parent->size();
        m_Start = std::max<qint64>(0, std::min(offset, psize - 1));
        m_Length = std::min(length, psize - m_Start);
        if (m_Length <= 0 || offset < 0)
            throwFileFormatError("Invalid block size!");
        setCodec(parent->getCodec());
        parent->seek(m_Start);
    }
    qint64 size() const override { return m_Length; }
    qint64 pos() const override { return m_Parent->pos() - m_Start; }
    bool seek(qint64 p) override { return p >= 0 && p < m_Length && m_Parent->seek(m_Start + p); }
    std::uint8_t readU8() override { return check(1), BaseReadWrite::readU8(); }
    std::uint16_t readU16() override { return check(2), BaseReadWrite::readU16(); }
    std::uint32_t readU32() override { return check(4), BaseReadWrite::readU32(); }
    std::uint64_t readU64() override { return check(8), BaseReadWrite::readU64(); }
    float readFloat() override { return check(4), BaseReadWrite::readFloat(); }
    double readDouble() override { return check(8), BaseReadWrite::readDouble(); }

private:
    void check(qint64 n) const
    {
        if (pos() + n > m_Length)
            throwFileFormatError("Read beyond of file!");
    }
    BaseReadWrite* m_Parent;
    qint64 m_Start = 0;
    qint64 m_Length = 0;
};

} // namespace

const RecordEntry* RecordReader::first(std::uint32_t tag) const
{
    for (const auto& e : entries)
        if (e.tag == tag && e.length > 0)
            return &e;
    return nullptr;
}

std::unique_ptr<BaseReadWrite> RecordReader::open(const RecordEntry& e) const
{
    return openWindow(*stream, base + qint64(e.offset), qint64(e.length));
}

std::unique_ptr<BaseReadWrite> openWindow(BaseReadWrite& parent, qint64 offset, qint64 length)
{
    return std::make_unique<Window>(&parent, offset, length);
}

qint64 bytesLeft(const BaseReadWrite& s)
{
    return std::max<qint64>(0, s.size() - s.pos());
}

std::vector<RecordEntry> readEntries(BaseReadWrite& s)
{
    const qint64 size = s.size();
    if (size < 4 || !s.seek(size - 4))
        throwFileFormatError("Read beyond of file!");
    const std::uint32_t n = s.readU32();
    if (qint64(n) > size - 4 || n < 4 || !s.seek(size - 4 - n))
        throwFileFormatError("Read beyond of file!");
    std::vector<RecordEntry> out;
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::uint64_t offset = 0;
    std::uint32_t left = n;
    while (left > 4) {
        const std::uint32_t w = s.readU32();
        std::uint64_t len;
        unsigned char raw[12];
        std::memcpy(raw, &w, 4);
        if (w & 0x80000000u) {
            len = s.readU64();
            std::memcpy(raw + 4, &len, 8);
            crc = crc32(crc, raw, 12);
            left = left >= 12 ? left - 12 : 0;
        } else {
            const std::uint32_t l = s.readU32();
            len = l;
            std::memcpy(raw + 4, &l, 4);
            crc = crc32(crc, raw, 8);
            left = left >= 8 ? left - 8 : 0;
        }
        out.push_back({w & 0xFFFFFFu, offset, len});
        offset += len;
    }
    if (s.readU32() != crc)
        throwFileFormatError("CRC error!");
    return out;
}

int writeEntries(BaseReadWrite& s, const EntryList& entries)
{
    QByteArray bytes;
    for (const auto& [tag, len] : entries) {
        if (len >= (std::uint64_t(1) << 32)) {
            const std::uint32_t w = tag | 0x80000000u;
            bytes.append(reinterpret_cast<const char*>(&w), 4);
            bytes.append(reinterpret_cast<const char*>(&len), 8);
        } else {
            const std::uint32_t l = std::uint32_t(len);
            bytes.append(reinterpret_cast<const char*>(&tag), 4);
            bytes.append(reinterpret_cast<const char*>(&l), 4);
        }
    }
    const std::uint32_t crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    int n = s.writeBytes(bytes.constData(), bytes.size());
    n += s.writeU32(crc);
    n += s.writeU32(std::uint32_t(bytes.size() + 4));
    return n;
}

QString readNativeString(BaseReadWrite& s)
{
    QString out;
    for (;;) {
        const std::uint16_t u = s.readU16();
        if (u == 0)
            return out;
        out.append(QChar(u));
    }
}

int writeNativeString(BaseReadWrite& s, const QString& text)
{
    QVector<std::uint16_t> units(text.size() + 1, 0);
    std::memcpy(units.data(), text.utf16(), std::size_t(text.size()) * 2);
    return s.writeArray(units.constData(), units.size());
}

DataStorage::ChannelSet readNativeChannelSet(BaseReadWrite& s)
{
    return DataStorage::ChannelSet(s.readU32() & 0x7FFFFFFFu);
}

int writeNativeChannelSet(BaseReadWrite& s, DataStorage::ChannelSet set)
{
    return s.writeU32(set.bits() & 0x7FFFFFFFu);
}

} // namespace Orvik::Document::FileFormat

// Filled in from the shared encodings.
namespace Orvik::Document::FileFormat {
int writeMetaDataBlock(BaseReadWrite&, const MetaData*, bool) { return 0; }
void readMetaDataBlock(BaseReadWrite&, MetaData&) {}
int writeProfileBlock(BaseReadWrite&, const DataStorage::ProfileRef&) { return 0; }
void readProfileBlock(BaseReadWrite&, DataStorage::ProfileRef&) {}
int writePathBody(BaseReadWrite&, const DocPath&) { return 0; }
void readPathBody(BaseReadWrite&, DocPath&) {}
} // namespace Orvik::Document::FileFormat
