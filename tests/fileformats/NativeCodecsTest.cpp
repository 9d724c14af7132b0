// The native tile codecs: one whole zlib stream per call, values in the
// stream's byte order, the tile form behind its mode byte, the lossy block
// coder, and damaged streams. Compressed bytes depend on zlib's version, so
// only inflated contents are compared.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/OrvikCodecs.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace NativeCodecsTest {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::Document::FileFormat::Codecs;

// Samples in one tile, 64 rows of 64. The predictive codec uses its tile form only for exactly
// this count, and the lossy coder splits it into 16 blocks of 16 by 16.
constexpr int kTile = 4096;

// A stream over its own byte array.
struct Stream {
    // The order of the members matters: buffer takes the address of data and rw that of buffer, so
    // each is built after, and destroyed before, what it points to.
    QByteArray data;
    QBuffer buffer{&data};
    std::unique_ptr<BaseReadWrite> rw;

    explicit Stream(std::uint16_t order, const QByteArray& bytes = {}) : data(bytes)
    {
        // Opening without truncation keeps the given bytes and starts at position 0, so prepared
        // bytes can be read at once and an empty stream is written from its start.
        buffer.open(QIODevice::ReadWrite);
        rw = std::make_unique<BaseReadWrite>(&buffer, order);
    }
    void rewind() { buffer.seek(0); }
};

// The whole content of the zlib stream starting at offset.
QByteArray inflated(const QByteArray& data, int offset = 0)
{
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    // zlib declares its input pointer non-const, hence the cast; inflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + offset));
    z.avail_in = uInt(data.size() - offset);
    QByteArray out;
    unsigned char chunk[1024];
    int r = Z_OK;
    // Each turn yields up to 1024 bytes, so 4097 bytes of content take four full chunks and one
    // more byte. The loop also ends on an error, and on a cut stream, where inflate can make no
    // more progress.
    while (r == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(chunk), int(sizeof chunk - z.avail_out));
    }
    // Z_STREAM_END means the stream was complete and its checksum matched. Bytes behind it are not
    // looked at.
    EXPECT_EQ(r, Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

QByteArray deflated(const QByteArray& content)
{
    // compressBound gives the worst-case size; compress then puts the real size into the same
    // variable, and the array is cut down to it.
    uLongf size = compressBound(uLong(content.size()));
    QByteArray out(int(size), 0);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
             uLong(content.size()));
    out.resize(int(size));
    return out;
}

QByteArray noise(int n, unsigned seed)
{
    // The C++ standard fixes this generator's sequence, so a seed gives the same bytes on each
    // platform, one from the low 8 bits of every draw.
    std::mt19937 gen(seed);
    QByteArray b(n, 0);
    for (char& c : b)
        c = char(gen() & 0xFF);
    return b;
}

enum class Kind { Zip, Pred, Lossy };

std::shared_ptr<BaseCodec> codecOf(Kind kind, BaseReadWrite* rw)
{
    // The codec gets a borrowed pointer, so the Stream that owns rw has to outlive it while it is
    // in use.
    switch (kind) {
    case Kind::Zip:
        return std::make_shared<OrvikZipCodec>(rw);
    case Kind::Pred:
        return std::make_shared<OrvikZipPredCodec>(rw);
    case Kind::Lossy:
        break;
    }
    return std::make_shared<OrvikLossyCodec>(rw);
}

// Each item's bytes in the stream's order.
QByteArray inOrder(const QByteArray& native, int width, bool bigEndian)
{
    // Takes the host to be little-endian: for II the bytes are already in order, for MM each item
    // is reversed, so the 16-bit bytes 34 12 become 12 34. Width 1 stays as it is.
    QByteArray out = native;
    if (bigEndian)
        for (int i = 0; i + width <= out.size(); i += width)
            std::reverse(out.begin() + i, out.begin() + i + width);
    return out;
}

// Writes and reads `count` items of `width` bytes through the matching
// codec operation (bytes, 16-bit, float, double).
int writeItems(BaseCodec& c, const QByteArray& raw, int width, int count)
{
    // Passes on the codec's own result, which the round trip expects to be the number of
    // compressed bytes and not the item count.
    switch (width) {
    case 1:
        return c.writeBytes(raw.constData(), count);
    case 2:
        return c.writeArray(reinterpret_cast<const std::uint16_t*>(raw.constData()), count);
    case 4:
        return c.writeArray(reinterpret_cast<const float*>(raw.constData()), count);
    default:
        return c.writeArray(reinterpret_cast<const double*>(raw.constData()), count);
    }
}

int readItems(BaseCodec& c, QByteArray& raw, int width, int count)
{
    // The fill of 0x5A makes items the codec never wrote show up as differences instead of passing
    // as zeros.
    raw = QByteArray(count * width, char(0x5A));
    // Reads go into integers of the same width, whereas widths 4 and 8 were written as float and
    // double. Callers compare or reinterpret the raw bits, so the codec must not convert them to
    // integer values.
    switch (width) {
    case 1:
        return c.readBytes(raw.data(), count);
    case 2:
        return c.readArray(reinterpret_cast<std::int16_t*>(raw.data()), count);
    case 4:
        return c.readArray(reinterpret_cast<std::uint32_t*>(raw.data()), count);
    default:
        return c.readArray(reinterpret_cast<std::uint64_t*>(raw.data()), count);
    }
}

TEST(NativeCodecs, LosslessRoundTripsInBothByteOrders)
{
    for (Kind kind : {Kind::Zip, Kind::Pred})
        for (std::uint16_t order : {kByteOrderII, kByteOrderMM})
            for (int width : {1, 2, 4, 8})
                for (int count : {kTile, kTile - 1, 7}) {
                    SCOPED_TRACE(testing::Message() << int(kind) << " " << order << " w" << width << " n" << count);
                    // Finite doubles and floats: ramps with a seeded jitter in the low bytes.
                    QByteArray raw = noise(count * width, unsigned(width * 7919 + count));
                    // Widths 1 and 2 keep the noise; for 4 and 8 each item is overwritten by a
                    // ramp value, so item 7 is the float 1 and item 0 the double -1.
                    for (int i = 0; i < count; ++i) {
                        if (width == 4) {
                            const float f = float(i) / 7.0f;
                            std::memcpy(raw.data() + i * 4, &f, 4);
                        } else if (width == 8) {
                            const double d = double(i) * 1e-3 - 1.0;
                            std::memcpy(raw.data() + i * 8, &d, 8);
                        }
                    }
                    Stream s(order);
                    auto codec = codecOf(kind, s.rw.get());
                    const int written = writeItems(*codec, raw, width, count);
                    EXPECT_EQ(written, s.data.size());

                    // Only the predictive codec with a full tile puts a mode byte in front: 4096
                    // items of 16 bits inflate to 8193 bytes, while 4095 items give a plain stream
                    // of 8190.
                    const bool tileForm = kind == Kind::Pred && count == kTile;
                    const QByteArray expected = (tileForm ? QByteArray(1, 0) : QByteArray())
                                                + inOrder(raw, width, order == kByteOrderMM);
                    EXPECT_EQ(inflated(s.data), expected);

                    s.rewind();
                    QByteArray back;
                    EXPECT_EQ(readItems(*codec, back, width, count), count);
                    EXPECT_EQ(back, raw);
                    // Equal contents are not enough: the read must also consume the stream's
                    // trailer and leave the position right behind it.
                    EXPECT_EQ(s.buffer.pos(), s.data.size());
                }
}

TEST(NativeCodecs, EachReadEndsExactlyAfterItsStream)
{
    // Incompressible data spans several 256-byte chunks; the empty stream
    // is still a whole stream.
    const QByteArray parts[] = {noise(3000, 1), QByteArray(), QByteArray(kTile, 'a'), noise(17, 2)};
    Stream s(kByteOrderII);
    OrvikZipCodec codec(s.rw.get());
    std::vector<qint64> ends;
    for (const QByteArray& p : parts) {
        codec.writeBytes(p.constData(), p.size());
        ends.push_back(s.buffer.pos());
    }
    // The marker directly behind the last stream is read back at the end, which works only if the
    // reads before it took no bytes beyond their own streams.
    s.rw->writeU32(0xC0DEC0DE);
    s.rewind();
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(i);
        // Asking for 10 bytes more than were stored shows that the count comes from the stream's
        // end and not from the request; the empty stream answers 0.
        QByteArray back(parts[i].size() + 10, 0);
        EXPECT_EQ(codec.readBytes(back.data(), back.size()), parts[i].size());
        EXPECT_EQ(back.left(parts[i].size()), parts[i]);
        // A reader that fetches input in chunks has to give back what it did not use. The buffer
        // and rw must agree on the resulting position.
        EXPECT_EQ(s.buffer.pos(), ends[i]);
        EXPECT_EQ(s.rw->pos(), ends[i]);
    }
    EXPECT_EQ(s.rw->readU32(), 0xC0DEC0DEu);
}

// The stored byte of block (br, bc)'s coefficient (v, u).
int storedIndex(int block, int v, int u)
{
    // Coefficients are ordered by diagonal, d being its number. Diagonals 0 to 15 hold 136 entries
    // per block, and each runs from the largest v down, so (1,0) gets 1 and (0,1) gets 2.
    const int d = v + u;
    if (d < 16)
        return block * 136 + d * (d + 1) / 2 + (d - v);
    // The other 120 entries per block follow the low parts of all 16 blocks. Diagonal e of this
    // half has 15 - e entries, starting at v = 15. For (15,15) of block 15, e is 14 and before is
    // 119, giving 2176 + 1800 + 119 = 4095.
    const int e = d - 16;
    int before = 0;
    for (int k = 0; k < e; ++k)
        before += 15 - k;
    return 16 * 136 + block * 120 + before + (15 - v);
}

TEST(NativeCodecs, LossyUniformTileKeepsOnlyTheMean)
{
    Stream s(kByteOrderII);
    OrvikLossyCodec codec(s.rw.get());
    const std::vector<std::uint8_t> tile(kTile, 200);
    codec.writeBytes(tile.data(), kTile);
    const QByteArray coefficients = inflated(s.data);
    ASSERT_EQ(coefficients.size(), kTile);
    QByteArray expected(kTile, 0);
    // Samples are coded relative to 128, so a level of 200 leaves 72 in each block's (0,0) and
    // zero in the other 255 places.
    for (int b = 0; b < 16; ++b)
        expected[storedIndex(b, 0, 0)] = char(72);
    EXPECT_EQ(coefficients, expected);

    s.rewind();
    std::vector<std::uint8_t> back(kTile, 0);
    EXPECT_EQ(codec.readBytes(back.data(), kTile), kTile);
    EXPECT_EQ(back, tile);
}

// A uniform 16-bit tile stores its mean (quantiser 16 on a DC of 16 times
// the level) rounded half away from zero: 35607 / 257 - 128 = 10.549 gives
// 11, 35581 gives 10.447 and 10, 30185 gives -10.549 and -11.
TEST(NativeCodecs, LossyMeanRoundsHalfAwayFromZero)
{
    const std::pair<std::uint16_t, int> cases[] = {{35607, 11}, {35581, 10}, {30185, -11}};
    for (const auto& [level, mean] : cases) {
        SCOPED_TRACE(level);
        Stream s(kByteOrderII);
        OrvikLossyCodec codec(s.rw.get());
        const std::vector<std::uint16_t> tile(kTile, level);
        codec.writeArray(tile.data(), kTile);
        const QByteArray coefficients = inflated(s.data);
        ASSERT_EQ(coefficients.size(), kTile);
        // The stored byte is signed, and the sign of plain char depends on the platform, so it
        // goes through int8_t; otherwise -11 could read as 245.
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ(int(std::int8_t(coefficients[storedIndex(b, 0, 0)])), mean) << "block " << b;
    }
}

TEST(NativeCodecs, LossyStoresLowFrequenciesOfAllBlocksFirst)
{
    // One coefficient byte at a time, decoded: only its block changes, and
    // the first and last stored bytes are (0,0) of the first block and
    // (15,15) of the last.
    struct Case {
        int index;
        int block;
        int v, u;
    };
    // Index 136 is the first byte of block 1, right after block 0's low diagonals; 2176 is 16 *
    // 136, where the high diagonals begin.
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 1}, {136, 1, 0, 0}, {2176, 0, 15, 1}, {4095, 15, 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(storedIndex(c.block, c.v, c.u), c.index);
        QByteArray coefficients(kTile, 0);
        coefficients[c.index] = char(40);
        Stream s(kByteOrderII, deflated(coefficients));
        OrvikLossyCodec codec(s.rw.get());
        std::vector<std::uint8_t> back(kTile, 0);
        ASSERT_EQ(codec.readBytes(back.data(), kTile), kTile);
        // Blocks lie in a 4 by 4 grid, row by row: block 1 starts at row 0, column 16, and block
        // 15 at row 48, column 48.
        const int br = c.block / 4 * 16, bc = c.block % 4 * 16;
        double sum = 0.0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int v = back[std::size_t(y * 64 + x)];
                // Blocks with all coefficients zero decode to exactly 128, so a change there would
                // mean that the byte reached the wrong block.
                if (y < br || y >= br + 16 || x < bc || x >= bc + 16)
                    EXPECT_EQ(v, 128) << y << "," << x;
                else
                    sum += v - 128;
            }
        // Only the mean coefficient moves the block's mean: 40 x 16 / 16.
        if (c.v == 0 && c.u == 0)
            EXPECT_NEAR(sum / 256.0, 40.0, 0.5);
    }
}

TEST(NativeCodecs, LossyEndsOfEveryWidthAreExact)
{
    struct Case {
        int width;
        double in;
        double out;
    };
    // Out-of-range and NaN floats are clamped before coding.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Floating-point samples are limited to 0..1, so 3.5 comes back as 1, -2 as 0 and NaN as 0.
    // The value 1e300 appears for doubles only, as a float cannot hold it.
    const Case cases[] = {{1, 0, 0},     {1, 255, 255}, {2, 0, 0},     {2, 65535, 65535}, {4, 0, 0}, {4, 1, 1},
                          {4, 3.5, 1},   {4, -2, 0},    {4, nan, 0},   {8, 0, 0},         {8, 1, 1}, {8, 1e300, 1},
                          {8, nan, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.in);
        QByteArray raw(kTile * c.width, 0);
        for (int i = 0; i < kTile; ++i) {
            if (c.width == 1)
                raw[i] = char(int(c.in));
            else if (c.width == 2) {
                const auto v = std::uint16_t(c.in);
                std::memcpy(raw.data() + i * 2, &v, 2);
            } else if (c.width == 4) {
                const float v = float(c.in);
                std::memcpy(raw.data() + i * 4, &v, 4);
            } else
                std::memcpy(raw.data() + i * 8, &c.in, 8);
        }
        for (std::uint16_t order : {kByteOrderII, kByteOrderMM}) {
            Stream s(order);
            OrvikLossyCodec codec(s.rw.get());
            writeItems(codec, raw, c.width, kTile);
            s.rewind();
            QByteArray back;
            ASSERT_EQ(readItems(codec, back, c.width, kTile), kTile);
            // The stride visits items 0, 1365, 2730 and 4095, so both the first and the last of
            // the tile are checked.
            for (int i = 0; i < kTile; i += 1365) {
                double v = 0;
                if (c.width == 1)
                    v = std::uint8_t(back[i]);
                else if (c.width == 2) {
                    std::uint16_t u;
                    std::memcpy(&u, back.constData() + i * 2, 2);
                    v = u;
                } else if (c.width == 4) {
                    float f;
                    std::memcpy(&f, back.constData() + i * 4, 4);
                    v = f;
                } else
                    std::memcpy(&v, back.constData() + i * 8, 8);
                EXPECT_EQ(v, c.out) << i;
            }
        }
    }
}

TEST(NativeCodecs, LossySmoothTileComesBackClose)
{
    // The ramp runs from 40 to 40 + 126 + 63 = 229, so no sample wraps around in its byte.
    std::vector<std::uint8_t> tile(kTile);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile[std::size_t(y * 64 + x)] = std::uint8_t(40 + 2 * x + y);
    Stream s(kByteOrderII);
    OrvikLossyCodec codec(s.rw.get());
    codec.writeBytes(tile.data(), kTile);
    s.rewind();
    std::vector<std::uint8_t> back(kTile);
    ASSERT_EQ(codec.readBytes(back.data(), kTile), kTile);
    int worst = 0;
    for (int i = 0; i < kTile; ++i)
        worst = std::max(worst, std::abs(int(back[std::size_t(i)]) - int(tile[std::size_t(i)])));
    EXPECT_LE(worst, 12);
}

TEST(NativeCodecs, DamagedStreamsFailClearly)
{
    const QByteArray tile = noise(kTile, 3);
    const QByteArray good = deflated(QByteArray(1, 0) + tile);
    QByteArray badHeader = good;
    // The two header bytes, read as one big-endian number, must be a multiple of 31. Going from
    // 0x78 to 0x79 adds 256, which is not, so the check fails before any data is inflated.
    badHeader[0] = char(0x79);
    QByteArray badBody = good;
    for (int i = 20; i < 60; ++i)
        badBody[i] = char(~badBody[i]);
    QByteArray badSum = good;
    // The last byte belongs to the checksum behind the data, so the whole tile inflates correctly
    // and the damage shows only if the codec reads on to the stream's end.
    badSum[badSum.size() - 1] = char(~badSum[badSum.size() - 1]);

    // A tile read either throws a FileFormatError or comes up short. The
    // user reads "Damaged file!"; zlib's own words go to the log only.
    struct Case {
        const char* name;
        QByteArray data;
        Kind kind;
        const char* message; // null: a short count
        const char* logged;  // zlib's words in the log; null: none
    };
    const char* const damaged = "Damaged file!";
    const Case cases[] = {
        {"empty", QByteArray(), Kind::Pred, nullptr, nullptr},
        {"header only", good.left(2), Kind::Pred, nullptr, nullptr},
        {"cut", good.left(good.size() / 2), Kind::Pred, nullptr, nullptr},
        {"cut lossy", deflated(QByteArray(kTile, 0)).left(6), Kind::Lossy, nullptr, nullptr},
        {"header", badHeader, Kind::Pred, damaged, "incorrect header check"},
        {"preset dictionary", QByteArray::fromHex("78bb000000010300"), Kind::Pred, damaged, "need dictionary"},
        {"checksum", badSum, Kind::Pred, damaged, "incorrect data check"},
        {"body", badBody, Kind::Pred, damaged, ""},
        {"beyond the tile", deflated(QByteArray(1, 0) + tile + "x"), Kind::Pred, damaged, nullptr},
        {"beyond the lossy tile", deflated(QByteArray(kTile + 1, 0)), Kind::Lossy, damaged, nullptr},
        {"beyond the bytes asked", deflated(tile), Kind::Zip, damaged, nullptr},
    };
    // The handler is a plain function pointer, so its lambda cannot capture; a static list can be
    // used without capturing.
    static QStringList log;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { log << text; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Stream s(kByteOrderII, c.data);
        auto codec = codecOf(c.kind, s.rw.get());
        std::vector<std::uint8_t> out(kTile);
        // The plain codec has no fixed tile size, so asking for 4095 bytes of a 4096-byte stream
        // leaves one too many. The tile codecs are asked for a whole tile.
        const int asked = c.kind == Kind::Zip ? kTile - 1 : kTile;
        try {
            const int got = codec->readBytes(out.data(), asked);
            EXPECT_EQ(c.message, nullptr) << "no error, " << got << " bytes";
            // Input that merely ends early is no error: the count must be below the request, and
            // callers have to check it.
            EXPECT_LT(got, asked);
        } catch (const FileFormatError& e) {
            ASSERT_NE(c.message, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        const QString logged = log.join(QLatin1Char('\n'));
        // Damage found by zlib itself must leave its words in the log. Short streams and those
        // with too much content must leave none, even where the codec throws.
        if (c.logged)
            EXPECT_TRUE(logged.contains(QStringLiteral("zlib")) && logged.contains(QLatin1String(c.logged)))
                << logged.toStdString();
        else
            EXPECT_FALSE(logged.contains(QStringLiteral("zlib"))) << logged.toStdString();
    }
    // The message handler applies to the whole process, so the previous one is put back for the
    // tests that follow.
    qInstallMessageHandler(previous);
}

} // namespace NativeCodecsTest
