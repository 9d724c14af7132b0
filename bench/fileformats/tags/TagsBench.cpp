// Tag directories: the EXIF block of a camera-like photograph (about 120
// entries with a maker note, GPS and a thumbnail) read into the tree and
// written back, beside a memcpy of the block and libexiv2 decoding and
// encoding the same block; and directories of 100 and 65535 entries read,
// per entry (the containers index their entries by name).

#include "fileformats/tags/TagsFileStruct.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#ifdef ORVIK_BENCH_EXIV2
#include <exiv2/exiv2.hpp>
#endif

#include <cstring>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;

// Builds a little-endian TIFF block by appending. Offsets it returns stay valid, as nothing is
// inserted later, so data must be added before the directory that points to it; the one forward
// reference, in the header, is filled in last with patch.
class Block {
public:
    // The length is given because the literal contains zero bytes. The last four of the eight are
    // the place for the first directory's offset.
    Block() { m_Data = QByteArray("II*\0\0\0\0\0", 8); }
    std::uint32_t end() const { return std::uint32_t(m_Data.size()); }
    // Low byte first; bits above the lowest 16 are dropped.
    void u16(std::uint32_t v) { m_Data.append(char(v)).append(char(v >> 8)); }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    std::uint32_t blob(const QByteArray& b)
    {
        const std::uint32_t at = end();
        m_Data.append(b);
        return at;
    }
    // value holds either the data itself, if it fits in four bytes, or the offset of the data.
    // Nothing here checks which applies, so the caller must choose to suit type and count.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    // Writes a 16-bit entry count, 12 bytes per entry in the order given, and the offset of the
    // next directory, where 0 ends the chain. More than 65535 entries would not fit the count.
    std::uint32_t dir(const std::vector<Entry>& entries, std::uint32_t next = 0)
    {
        const std::uint32_t at = end();
        u16(std::uint32_t(entries.size()));
        for (const Entry& e : entries) {
            u16(e.tag);
            u16(e.type);
            u32(e.count);
            u32(e.value);
        }
        u32(next);
        return at;
    }
    // Overwrites four existing bytes, low byte first, and leaves the block's size alone.
    void patch(std::uint32_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Data[int(at) + i] = char(v >> (8 * i));
    }
    const QByteArray& data() const { return m_Data; }

private:
    QByteArray m_Data;
};

const QByteArray& cameraBlock()
{
    static const QByteArray block = [] {
        Block b;
        // The 30 bytes include the closing zero. This text starts at offset 8, the rationals at
        // 38, the maker note at 166 and the thumbnail at 2214.
        const std::uint32_t text = b.blob(QByteArray("Camera maker with a long name\0", 30));
        const std::uint32_t rational = b.end();
        // Sixteen fractions of eight bytes: 100/3, 101/4 and so on. Entries below share them
        // instead of storing their own.
        for (int i = 0; i < 16; ++i) {
            b.u32(std::uint32_t(100 + i));
            b.u32(std::uint32_t(3 + i));
        }
        const std::uint32_t maker = b.blob(QByteArray(2048, 'm'));
        QByteArray jpeg(8192, '\x55');
        // The two bytes that open a JPEG stream; the rest is filler and does not decode as a
        // picture.
        jpeg[0] = char(0xFF);
        jpeg[1] = char(0xD8);
        const std::uint32_t thumb = b.blob(jpeg);
        std::vector<Block::Entry> gps;
        gps.push_back({0, 1, 4, 0x00000302});
        // Odd tags hold the text N with its closing zero inside the entry; even tags point to the
        // first three shared fractions, 24 bytes away from the directory.
        for (std::uint16_t t = 1; t < 31; ++t)
            gps.push_back({t, std::uint16_t(t % 2 ? 2 : 5), t % 2 ? 2u : 3u, t % 2 ? std::uint32_t('N') : rational});
        const std::uint32_t gpsDir = b.dir(gps);
        std::vector<Block::Entry> exif;
        const std::uint16_t exifTags[] = {33434, 33437, 34850, 34855, 36864, 37377, 37378, 37379, 37380, 37381,
                                          37382, 37383, 37384, 37385, 37386, 37396, 37520, 37521, 37522, 40960,
                                          40961, 40962, 40963, 41483, 41486, 41487, 41488, 41492, 41493, 41986,
                                          41987, 41988, 41989, 41990, 41991, 41992, 41993, 41994, 41996, 42016,
                                          42032, 42033, 42034, 42035, 42036, 42037, 36880, 36881, 36882, 34864,
                                          34866, 41495, 41728, 41729, 41985};
        for (std::uint16_t t : exifTags) {
            const bool isRational = t == 33434 || t == 33437 || (t >= 37377 && t <= 37382) || t == 37386 ||
                                    t == 41483 || t == 41486 || t == 41487 || t == 41493 || t == 41988 ||
                                    t == 41991 || t == 42034;
            // The rational test comes first because 42034 also lies in the text range below. Tag
            // 33434 leaves 10 when divided by 16, so it points to 38 + 80 = 118, the fraction
            // 110/13.
            if (isRational)
                exif.push_back({t, 5, 1, rational + 8 * (t % 16)});
            else if (t >= 42016 && t <= 42037)
                exif.push_back({t, 2, 30, text});
            else
                exif.push_back({t, 3, 1, t % 7u});
        }
        exif.push_back({37500, 7, 2048, maker});
        const std::uint32_t exifDir = b.dir(exif);
        // Tags 34665 and 34853 carry the offsets of the EXIF and GPS directories, which therefore
        // had to be written earlier.
        std::vector<Block::Entry> ifd0 = {{256, 4, 1, 6000}, {257, 4, 1, 4000}, {271, 2, 30, text},
                                          {272, 2, 30, text}, {274, 3, 1, 1},   {282, 5, 1, rational},
                                          {283, 5, 1, rational}, {296, 3, 1, 2}, {305, 2, 30, text},
                                          {306, 2, 20, text},  {315, 2, 30, text}, {33432, 2, 30, text},
                                          {34665, 4, 1, exifDir}, {34853, 4, 1, gpsDir}};
        // The thumbnail's directory, with tags 513 and 514 giving the JPEG's offset and length. It
        // precedes the main directory, whose last field links to it.
        const std::uint32_t ifd1 = b.dir({{259, 3, 1, 6}, {282, 5, 1, rational}, {283, 5, 1, rational},
                                          {296, 3, 1, 2}, {513, 4, 1, thumb}, {514, 4, 1, std::uint32_t(jpeg.size())}});
        const std::uint32_t main = b.dir(ifd0, ifd1);
        // The header now points to the main directory, at offset 11540 of 11714 bytes.
        b.patch(4, main);
        return b.data();
    }();
    return block;
}

// Tags run from 0 upwards, with each value stored in its entry. Of the sizes used, 100 has no
// replaced tag, 1000 and 10000 have four, and 65535 has twelve, so tag 65535 then occurs twelve
// times.
QByteArray flatDirectory(int entries)
{
    Block b;
    std::vector<Block::Entry> list;
    for (int i = 0; i < entries; ++i) {
        std::uint16_t tag = std::uint16_t(i);
        // Tags that lead to other blocks would be followed; use plain ones.
        if (tag == 330 || tag == 513 || tag == 514 || tag == 700 || tag == 33424 || tag == 33723 || tag == 34310 ||
            tag == 34665 || tag == 34853 || tag == 50740 || tag == 51071 || tag == 65024)
            tag = 65535;
        list.push_back({tag, 4, 1, std::uint32_t(i)});
    }
    b.patch(4, b.dir(list));
    return b.data();
}

// QBuffer needs a modifiable QByteArray, hence the local one, which shares the bytes instead of
// copying them. The byte order is passed in rather than taken from the block's header.
ContainerNode::ptr_t readTree(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, kByteOrderII);
    ContainerNode::ptr_t root = makeContainerNode();
    tags.readMetaData(root);
    return root;
}

void BM_ExifRead_Orvik(benchmark::State& state)
{
    const QByteArray& block = cameraBlock();
    for (auto _ : state)
        benchmark::DoNotOptimize(readTree(block));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ExifRead_Orvik);

// Reading and regrouping happen once, before the loop. The tree read back has its main directory
// under TMP, while the writer is given one IFD0 node with EXIF and GPS as children.
void BM_ExifWrite_Orvik(benchmark::State& state)
{
    const QByteArray& block = cameraBlock();
    const auto root = readTree(block);
    auto ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
    for (const auto& d : root->findPath("TMP/IFD0")->dataNodes())
        ifd0->setData(d);
    ifd0->addChild(root->getChild(QByteArray("EXIF")));
    ifd0->addChild(root->getChild(QByteArray("GPS")));
    auto ifd1 = root->findPath("TMP/IFD1");
    for (auto _ : state) {
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::ReadWrite);
        BaseReadWrite stream(&device, kByteOrderII);
        stream.writeU16(kByteOrderII);
        stream.writeU16(42);
        // The first directory follows the eight header bytes directly.
        stream.writeU32(8);
        std::vector<std::uint32_t> relocations;
        std::uint32_t next = 0, scratch = 0;
        TagsFileStruct::writeExifIfds(ifd0, stream, relocations, next);
        // The first call leaves in next the position of IFD0's link field. The current end of the
        // stream is written there, since IFD1 will start at it, and the stream returns to the end
        // before IFD1 is appended. The link position reported for IFD1 goes to scratch and stays
        // unused.
        stream.seek(next);
        stream.writeU32(std::uint32_t(stream.size()));
        stream.seek(stream.size());
        TagsFileStruct::writeExifIfds(ifd1, stream, relocations, scratch);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ExifWrite_Orvik);

void BM_ExifBlock_Memcpy(benchmark::State& state)
{
    const QByteArray& block = cameraBlock();
    // Allocated once, so the loop times the copy alone.
    std::vector<char> out(std::size_t(block.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), block.constData(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ExifBlock_Memcpy);

#ifdef ORVIK_BENCH_EXIV2
void BM_ExifRead_Exiv2(benchmark::State& state)
{
    const QByteArray& block = cameraBlock();
    for (auto _ : state) {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()), block.size());
        benchmark::DoNotOptimize(exif.count());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ExifRead_Exiv2);

void BM_ExifWrite_Exiv2(benchmark::State& state)
{
    const QByteArray& block = cameraBlock();
    // Decoded once outside the loop; the iterations encode the same data into a new blob.
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()), block.size());
    for (auto _ : state) {
        Exiv2::Blob out;
        Exiv2::ExifParser::encode(out, Exiv2::littleEndian, exif);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ExifWrite_Exiv2);
#endif

// Per entry: 65535 entries should cost within twice what 100 do.
void BM_DirectoryRead_Orvik(benchmark::State& state)
{
    const QByteArray block = flatDirectory(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readTree(block));
    // Items are directory entries, so the rates for different sizes compare directly.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
// 65535 is the largest number a directory's 16-bit count can hold.
BENCHMARK(BM_DirectoryRead_Orvik)->Arg(100)->Arg(1000)->Arg(10000)->Arg(65535);

} // namespace
