/*
 * Checks that channels cut into tiles are written as records of pool indices, that the tiles go
 * into separate pool blocks, and that both come back unchanged or fail with the right message. A
 * TileWriter gathers tiles while writeChannel or writePlane writes the records, and writePool then
 * writes the gathered tiles as blocks. On the way back a TilePool must be told of a block through
 * addBlock before readChannel, readPlane or loadTile can follow an index into it. Damaged input is
 * built by hand, byte by byte, and recognised by the message of the exception.
 */
#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikLayers.h"
#include "fileformats/native/TilePool.h"

#include <zlib.h>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

// A channel record written alone, with the pool that follows it in a file.
struct WrittenChannel {
    // The complete content of the file, which holds the record only, because the gathered tiles
    // are counted but not written.
    QByteArray record;
    std::size_t items;
};

// Reads the count from the writer's pending list, so items is the number of tiles still to be
// stored, after equal ones have been merged.
WrittenChannel writeAlone(const DataChannel& c)
{
    MemoryFile f;
    OrvikFileStruct s(&f.buffer);
    TileWriter writer;
    writeChannel(s, writer, c);
    return {f.data, writer.pending().size()};
}

} // namespace

TEST(NativeTilePool, ChannelRecordsHoldOneIndexPerTile)
{
    struct Case {
        ISize size;
        int tiles;
    };
    // Tiles are 64 on a side and a partly covered one counts in full: 65 x 64 needs 2 x 1 tiles,
    // 130 x 130 needs 3 x 3.
    for (const Case& c : {Case{{1, 1}, 1}, Case{{64, 64}, 1}, Case{{65, 64}, 2}, Case{{130, 130}, 9}}) {
        // Zeros: one shared tile, so one item and equal indices.
        const WrittenChannel w = writeAlone(DataChannel(c.size, kTypeUInt8));
        // Two u32 sides, a type byte and a form byte make the 10. An index below 128 takes one
        // LEB128 byte, so nine tiles give 19 bytes.
        EXPECT_EQ(w.record.size(), 10 + c.tiles) << c.size.width;
        EXPECT_EQ(w.items, 1u);
        // The pattern makes the tiles differ from each other, so none is merged and the item count
        // equals the tile count.
        const WrittenChannel p = writeAlone(patternChannel(c.size, kTypeUInt16, 3));
        EXPECT_EQ(std::size_t(p.items), std::size_t(c.tiles));
    }
}

TEST(NativeTilePool, UniformPlanesAndEmptyPlanesWriteNoItem)
{
    MemoryFile f;
    OrvikFileStruct s(&f.buffer);
    TileWriter writer;
    PixelPlane uniform(ChannelSet(0x1C), kTypeUInt16, ISize{300, 200});
    EXPECT_GT(writePlane(s, writer, uniform), 0);
    // A uniform channel keeps its value inside its own record, so nothing is left for the pool.
    EXPECT_TRUE(writer.empty());
    // A uniform 16-bit channel record: 4 + 4 + 1 + 1 + 2 bytes.
    const Directory dir = OrvikFileStruct::readDirectory(s);
    // Mask 0x1C has bits 2, 3 and 4 set, which gives three channels and one directory entry for
    // each.
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_EQ(dir[0].length, 12u);

    MemoryFile g;
    OrvikFileStruct t(&g.buffer);
    PixelPlane empty(ChannelSet(0x6), kTypeFloat, ISize{0, 5});
    writePlane(t, writer, empty);
    TilePool pool(&t);
    PixelPlane back;
    readPlane(t, pool, back, nullptr);
    EXPECT_EQ(back.getChannels(kAllChannelsMask), ChannelSet(0x6));
    // With one side zero there are no pixels, and the plane comes back as 0 x 0; the other side,
    // 5, is not kept. Channels and element type do survive.
    EXPECT_EQ(back.size(), (ISize{0, 0}));
    EXPECT_EQ(back.defaultType(), kTypeFloat);
}

// Older channel records have no form byte: a record of the element size + 9
// bytes is one value for the whole channel.
TEST(NativeTilePool, OlderUniformChannelRecordsHoldOneValue)
{
    // Little-endian values: 0.3 as a double.
    const std::pair<int, QByteArray> cases[] = {{kTypeUInt8, QByteArray("\xC8", 1)},
                                                {kTypeUInt16, QByteArray("\x34\x12", 2)},
                                                {kTypeDouble, QByteArray("\x33\x33\x33\x33\x33\x33\xD3\x3F", 8)}};
    for (const auto& [type, value] : cases) {
        QByteArray record;
        // Width first, then height, low byte first: 70 is stored as 46 00 00 00.
        for (const std::uint32_t side : {70u, 65u})
            for (int i = 0; i < 4; ++i)
                record.append(char(side >> (8 * i)));
        record.append(char(type));
        record.append(value);
        MemoryFile f(record);
        OrvikFileStruct s(&f.buffer);
        TilePool pool(&s);
        // The window must span exactly the record, since its length marks the one-value form: 10,
        // 11 and 17 bytes for the three types.
        BlockFileStruct w(s, 0, record.size());
        DataChannel back;
        readChannelV1(w, pool, back, nullptr);
        ASSERT_EQ(back.size(), (ISize{70, 65})) << type;
        ASSERT_EQ(back.type(), type);
        // 70 x 65 covers 2 x 2 tiles, and each must hold the value, also those that reach past the
        // channel's edge.
        for (int k = 0; k < back.tileCount(); ++k) {
            DataChannel::TileReadOnly tile(&back, k);
            EXPECT_EQ(0, std::memcmp(tile.data(), value.constData(), std::size_t(value.size()))) << type << " " << k;
        }
    }
}

// Sizes from the file are checked against what the window holds before any
// tile slot is made; indices past u32 or 5 bytes are damaged.
TEST(NativeTilePool, SizesAndIndicesFromTheFileAreChecked)
{
    struct Case {
        const char* name;
        QByteArray record;
    };
    // Builds the 10-byte header and appends the rest. The sides are copied in the machine's byte
    // order, which matches the format on a little-endian machine.
    auto record = [](std::uint32_t w, std::uint32_t h, std::int8_t type, std::uint8_t form,
                     const QByteArray& rest) {
        QByteArray b;
        b.append(reinterpret_cast<const char*>(&w), 4);
        b.append(reinterpret_cast<const char*>(&h), 4);
        b.append(char(type));
        b.append(char(form));
        return b + rest;
    };
    // Each record breaks one rule. 300000 x 300000 would need 4688 x 4688 tiles, about 22 million,
    // against 16 index bytes. In the last one the fifth byte 1f adds five bits to the 28 before
    // it, one more than a u32 holds.
    const Case cases[] = {
        {"side above 300000", record(300001, 1, -1, 77, QByteArray(1, 0))},
        {"more tiles than bytes", record(300000, 300000, -1, 0, QByteArray(16, 0))},
        {"type below -4", record(1, 1, -5, 0, QByteArray(1, 0))},
        {"LEB128 of 6 bytes", record(1, 1, -1, 0, QByteArray("\x80\x80\x80\x80\x80\x01", 6))},
        {"LEB128 past u32", record(1, 1, -1, 0, QByteArray("\xff\xff\xff\xff\x1f", 5))},
    };
    for (const Case& c : cases) {
        MemoryFile f(c.record);
        OrvikFileStruct s(&f.buffer);
        BlockFileStruct w(s, 0, c.record.size());
        TilePool pool(&s);
        DataChannel channel;
        EXPECT_EQ(messageOf([&] { readChannel(w, pool, channel, nullptr); }), QStringLiteral("Damaged file!"))
            << c.name;
        // The failure must come before the channel is given tiles, so a huge size costs no memory.
        EXPECT_EQ(channel.tileCount(), 0) << c.name;
    }
    // An index naming no pool item.
    MemoryFile f(record(1, 1, -1, 0, QByteArray(1, 5)));
    OrvikFileStruct s(&f.buffer);
    BlockFileStruct w(s, 0, f.data.size());
    // This pool has no blocks, so index 5 is well formed but leads nowhere, which is reported as a
    // read error and not as damage.
    TilePool pool(&s);
    DataChannel channel;
    EXPECT_EQ(messageOf([&] { readChannel(w, pool, channel, nullptr); }), QStringLiteral("Read error!"));
}

TEST(NativeTilePool, ChannelsOfDifferentSizesInOnePlaneAreDamaged)
{
    PixelPlane plane;
    plane.setChannel(2, patternChannel(ISize{70, 10}, kTypeUInt8, 1));
    plane.setChannel(3, patternChannel(ISize{70, 10}, kTypeUInt8, 2));
    MemoryFile f;
    OrvikFileStruct s(&f.buffer);
    TileWriter writer;
    // Write a plane whose second channel record is of another size.
    int n = s.writeU32(0xC);
    BlockList entries;
    int len = writeChannel(s, writer, *plane.getChannel(2));
    entries.push_back({25, std::uint64_t(len)});
    n += len;
    // Width 71 needs two tiles just as 70 does, so only the stated size tells the records apart.
    len = writeChannel(s, writer, patternChannel(ISize{71, 10}, kTypeUInt8, 2));
    entries.push_back({25, std::uint64_t(len)});
    OrvikFileStruct::writeDirectory(s, entries);
    BlockList pool;
    writePool(s, writer, pool, nullptr);
    TilePool items(&s);
    // The plane is the mask word, two records and the directory: n covers the mask and first
    // record, len the second, 16 the two short entries, 8 the CRC and length. The pool starts
    // right behind it.
    const qint64 planeEnd = qint64(n + len + 8 + 16);
    items.addBlock(planeEnd, f.data.size() - planeEnd, true);
    BlockFileStruct w(s, 0, planeEnd);
    PixelPlane back;
    EXPECT_EQ(messageOf([&] { readPlane(w, items, back, nullptr); }), QStringLiteral("Damaged file!"));
    // The plane must stay without channels, although the first record was sound.
    EXPECT_EQ(back.channelCount(), 0);
}

// Opaque elements go through the codec as raw bytes when a tile's payload
// fits an item's u16 length; otherwise the save fails.
TEST(NativeTilePool, OpaqueElementsTravelAsRawBytesWhenTheyFit)
{
    for (const int codec : {CodecRaw, CodecZipPred}) {
        const DataChannel source = patternChannel(ISize{100, 70}, 3, 7);
        MemoryFile f;
        OrvikFileStruct s(&f.buffer);
        OrvikFileStruct::setCodecById(s, codec);
        TileWriter writer;
        const int length = writeChannel(s, writer, source);
        BlockList pool;
        writePool(s, writer, pool, nullptr);
        TilePool items(&s);
        // The blocks lie back to back after the record, so each one's offset is the sum of the
        // lengths before it.
        qint64 at = length;
        for (const BlockEntry& b : pool) {
            items.addBlock(at, qint64(b.length), true);
            at += qint64(b.length);
        }
        BlockFileStruct w(s, 0, length);
        DataChannel back;
        readChannel(w, items, back, nullptr);
        expectChannelsEqual(source, back, "opaque");
    }
    MemoryFile f;
    OrvikFileStruct s(&f.buffer);
    OrvikFileStruct::setCodecById(s, CodecRaw);
    TileWriter writer;
    // 4096 elements of 20 bytes are 81920 bytes, above the 65535 a u16 can state, and the raw
    // codec does not shrink them.
    writeChannel(s, writer, patternChannel(ISize{64, 64}, 20, 1));
    BlockList pool;
    EXPECT_FALSE(messageOf([&] { writePool(s, writer, pool, nullptr); }).isEmpty());
}

// One pool block (codec byte, then u16 length and data per item) at the
// start of a file.
QByteArray poolBlock(int codec, const std::vector<QByteArray>& items)
{
    QByteArray b(1, char(codec));
    for (const QByteArray& item : items) {
        // An item may be at most 65535 bytes, or the stored length would wrap; the largest used
        // here is 32768.
        const std::uint16_t n = std::uint16_t(item.size());
        b.append(reinterpret_cast<const char*>(&n), 2);
        b.append(item);
    }
    return b;
}

TEST(NativeTilePool, AnItemNamedByChannelsOfTwoTypesIsDecodedForEach)
{
    // Enough bytes for a tile of doubles; narrower channels take the first ones.
    QByteArray raw(8 * kTileElements, '\0');
    // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each run, so data taken from a
    // wrong offset shows.
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char((i * 7 + i / 256) & 0xFF);
    MemoryFile f(poolBlock(CodecRaw, {raw}));
    OrvikFileStruct s(&f.buffer);
    TilePool pool(&s);
    pool.addBlock(0, f.data.size(), true);
    DataChannel bytes(ISize{64, 64}, kTypeUInt8), words(ISize{64, 64}, kTypeUInt16);
    // Item 0 is asked for with different types in turn: bytes need its first 4096 bytes, words
    // 8192, doubles all 32768.
    pool.loadTile(bytes, 0, 0);
    pool.loadTile(words, 0, 0);
    DataChannel::TileReadOnly b(&bytes, 0), w(&words, 0);
    for (int i = 0; i < kTileElements; ++i) {
        ASSERT_EQ(b.data()[i], std::uint8_t(raw[i])) << i;
        // Little-endian words of the same bytes.
        const std::uint16_t expected = std::uint16_t(std::uint8_t(raw[2 * i]) | std::uint8_t(raw[2 * i + 1]) << 8);
        ASSERT_EQ(reinterpret_cast<const std::uint16_t*>(w.data())[i], expected) << i;
    }
    DataChannel doubles(ISize{64, 64}, kTypeDouble);
    // The widest type comes last, when a result decoded for a narrower one would be too short to
    // reuse.
    pool.loadTile(doubles, 0, 0);
    DataChannel::TileReadOnly d(&doubles, 0);
    for (int i = 0; i < kTileElements; ++i) {
        std::uint64_t expected = 0;
        for (int k = 7; k >= 0; --k)
            expected = expected << 8 | std::uint8_t(raw[8 * i + k]);
        std::uint64_t got = 0;
        // Compared as bits, because some patterns may be NaN, which is unequal even to itself.
        std::memcpy(&got, d.data() + 8 * i, 8);
        ASSERT_EQ(got, expected) << i;
    }
}

TEST(NativeTilePool, AnItemOfFewerElementsThanATileIsAReadError)
{
    QByteArray data(100, 'x');
    QByteArray packed(int(compressBound(uLong(data.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size())),
              Z_OK);
    // compress sets packedSize to the bytes it really used; the spare room must go, since the
    // item's length is taken from the array.
    packed.resize(int(packedSize));
    MemoryFile f(poolBlock(CodecZip, {packed}));
    OrvikFileStruct s(&f.buffer);
    TilePool pool(&s);
    pool.addBlock(0, f.data.size(), true);
    DataChannel channel(ISize{64, 64}, kTypeUInt8);
    // The item inflates without error but yields 100 elements where a tile needs 4096.
    EXPECT_EQ(messageOf([&] { pool.loadTile(channel, 0, 0); }), QStringLiteral("Read error!"));
}
