// PackBits and the Radiance scanline run lengths.

#include "CodecTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/PackBitsCodec.h"

#include <QIODevice>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::bytes;
using CodecTest::MemoryStream;

// Drives the PackBits codec and NewRleCodec over in-memory streams and checks their packets byte
// by byte. A helper for each codec encodes raw bytes into a fresh stream and returns what was
// written; the tests then decode such bytes, or hand-made ones, through a second codec on its own
// stream. Besides the decoded bytes they check return counts and the stream position, because
// image rows lie back to back and a reader that stops at the wrong byte spoils the next row.
// Broken input differs by codec: PackBits throws FileFormatError, while NewRleCodec returns a
// short count.
QByteArray packBitsOf(const QByteArray& raw)
{
    MemoryStream out;
    Codecs::PackBitsCodec codec(out.get());
    EXPECT_EQ(codec.writeBytes(raw.constData(), raw.size()), out.data.size());
    return out.data;
}

TEST(PackBits, EncodesRunsAndLiteralsAndReadsThemBack)
{
    struct Case {
        QByteArray raw;
        QByteArray coded;
    };
    // A control byte n up to 0x7F announces n + 1 literal bytes, and one above 0x80 repeats the
    // next byte 257 - n times. So 0xFE is a run of 3 and 0xFF a run of 2, and 130 equal bytes
    // split into 0x81 (257 - 129 = 128) and 0xFF for the last two.
    const Case cases[] = {
        {bytes({'A', 'A', 'A', 'B', 'C', 'C'}), bytes({0xFE, 'A', 0x00, 'B', 0xFF, 'C'})},
        {QByteArray(130, 'x'), bytes({0x81, 'x', 0xFF, 'x'})},
        {bytes({'A'}), bytes({0x00, 'A'})},
        {bytes({'A', 'B', 'C', 'C'}), bytes({0x01, 'A', 'B', 0xFF, 'C'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toHex().toStdString());
        const QByteArray coded = packBitsOf(c.raw);
        EXPECT_EQ(coded.toHex(), c.coded.toHex());
        MemoryStream in(coded);
        Codecs::PackBitsCodec codec(in.get());
        QByteArray back(c.raw.size(), 0);
        EXPECT_EQ(codec.readBytes(back.data(), back.size()), back.size());
        EXPECT_EQ(back, c.raw);
        // The reader must have used up every coded byte, no more and no fewer.
        EXPECT_EQ(in->pos(), coded.size());
    }
}

TEST(PackBits, LongLiteralsSplitAtTheirLimitAndRoundTrip)
{
    QByteArray raw(1000, 0);
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char((i * 7) & 0xFF); // no two neighbours equal
    // A literal packet holds at most 128 bytes, announced by 127. With the first control at 0, its
    // data fills 1 to 128 and the next control stands at 129. The 1000 bytes make seven full
    // packets and one of 104.
    const QByteArray coded = packBitsOf(raw);
    EXPECT_EQ(std::uint8_t(coded[0]), 127);
    EXPECT_EQ(std::uint8_t(coded[129]), 127);
    MemoryStream in(coded);
    Codecs::PackBitsCodec codec(in.get());
    QByteArray back(raw.size(), 0);
    codec.readBytes(back.data(), back.size());
    EXPECT_EQ(back, raw);
}

TEST(PackBits, SkipsNoOpControlsAndStopsWithinAPacket)
{
    // 0x80 produces nothing; the run's tail beyond the request is dropped
    // and the literal's tail stays unread for the next call.
    MemoryStream in(bytes({0x80, 0xFD, 7, 0x02, 1, 2, 3}));
    // 0xFD is a run of 257 - 253 = 4 sevens, of which the first call wants two. The second call
    // then starts at control 0x02, a literal of three, and takes 1 and 2. That leaves the position
    // at 6, just before the last of the seven bytes.
    Codecs::PackBitsCodec codec(in.get());
    std::uint8_t row[2] = {};
    EXPECT_EQ(codec.readBytes(row, 2), 2);
    EXPECT_EQ(row[0], 7);
    EXPECT_EQ(row[1], 7);
    std::uint8_t next[2] = {};
    EXPECT_EQ(codec.readBytes(next, 2), 2);
    EXPECT_EQ(next[0], 1);
    EXPECT_EQ(next[1], 2);
    EXPECT_EQ(in->pos(), 6);
}

TEST(PackBits, TruncatedDataIsAReadError)
{
    // The three ways to run dry: no control byte at all, a literal that promises six bytes but has
    // two, and a run whose value byte is absent.
    const QByteArray inputs[] = {bytes({}), bytes({0x05, 1, 2}), bytes({0xFB})};
    for (const QByteArray& input : inputs) {
        MemoryStream in(input);
        Codecs::PackBitsCodec codec(in.get());
        std::vector<std::uint8_t> row(100000);
        try {
            codec.readBytes(row.data(), int(row.size()));
            // Reached only if readBytes returns normally; without this line a codec that threw
            // nothing would pass unnoticed.
            ADD_FAILURE() << "no error for " << input.toHex().toStdString();
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QLatin1String("Read error!"));
        }
    }
}

TEST(PackBits, TypedRowsTakeTheStreamByteOrder)
{
    // The samples are packed as single bytes, high byte first, giving 1 2 1 2 3 4. The two equal
    // 16-bit values make no run, since no neighbouring bytes are equal, so the result is one
    // literal of six (0x05).
    const std::uint16_t values[] = {0x0102, 0x0102, 0x0304};
    MemoryStream out;
    Codecs::PackBitsCodec writer(out.get());
    writer.writeArray(values, 3);
    EXPECT_EQ(out.data.toHex(), bytes({0x05, 1, 2, 1, 2, 3, 4}).toHex());

    MemoryStream in(out.data);
    Codecs::PackBitsCodec reader(in.get());
    std::int16_t back[3] = {};
    // The count returned is in elements, not bytes: 3 for six bytes.
    EXPECT_EQ(reader.readArray(back, 3), 3);
    EXPECT_EQ(std::uint16_t(back[2]), 0x0304);

    const float f[] = {1.0f, 2.0f};
    MemoryStream fout;
    Codecs::PackBitsCodec fwriter(fout.get());
    fwriter.writeArray(f, 2);
    MemoryStream fin(fout.data);
    Codecs::PackBitsCodec freader(fin.get());
    // Reading the floats back as 32-bit integers shows that their bit patterns are stored
    // unconverted: 1.0f is 0x3F800000.
    std::uint32_t words[2] = {};
    EXPECT_EQ(freader.readArray(words, 2), 2);
    EXPECT_EQ(words[0], 0x3F800000u);
    EXPECT_EQ(words[1], 0x40000000u);
}

QByteArray scanlineOf(const QByteArray& pixels, int* result = nullptr)
{
    MemoryStream out;
    Codecs::NewRleCodec codec(out.get());
    // Unlike PackBits' writeBytes, whose result is the coded size, this one returns the number of
    // pixel bytes taken in: 12 for the three-pixel line below, though 16 bytes are written.
    const int written = codec.writeBytes(pixels.constData(), pixels.size());
    if (result)
        *result = written;
    return out.data;
}

TEST(RadianceRunLengths, WritesTheWidthThreeScanlineByteForByte)
{
    // The header is 2, 2 and the width in two bytes, high byte first. The four components follow
    // one after another, each split into its own packets: a control above 128 is a run of control
    // - 128, any other a literal of that many bytes. Green 20 20 21 thus becomes 0x82 20 and 0x01
    // 21.
    const QByteArray pixels = bytes({10, 20, 30, 128, 10, 20, 31, 128, 10, 21, 32, 128});
    int result = 0;
    const QByteArray coded = scanlineOf(pixels, &result);
    EXPECT_EQ(coded.toHex(), bytes({2, 2, 0, 3, 0x83, 10, 0x82, 20, 0x01, 21, 0x03, 30, 31, 32, 0x83, 128}).toHex());
    EXPECT_EQ(result, 12);
    MemoryStream in(coded);
    Codecs::NewRleCodec reader(in.get());
    QByteArray back(12, 0);
    EXPECT_EQ(reader.readBytes(back.data(), 12), 12);
    EXPECT_EQ(back, pixels);
}

// One component's packets for w pixels whose red bytes are given, the
// other components constant.
QByteArray redPackets(const QByteArray& red)
{
    QByteArray pixels;
    for (char r : red)
        pixels.append(r).append(char(1)).append(char(1)).append(char(1));
    // Dropping the four header bytes puts red's first control at index 0. The packets of the other
    // components still follow, so callers look only at the front of the result.
    return scanlineOf(pixels).mid(4);
}

TEST(RadianceRunLengths, SplitsLongRunsAndLiterals)
{
    // A run stops at 127, coded as 128 + 127 = 255. The remaining 200 - 127 = 73 give 128 + 73 =
    // 201.
    const QByteArray equal = redPackets(QByteArray(200, 'e'));
    EXPECT_EQ(std::uint8_t(equal[0]), 255);
    EXPECT_EQ(std::uint8_t(equal[2]), 201);

    QByteArray distinct(300, 0);
    for (int i = 0; i < 300; ++i)
        distinct[i] = char(i % 251);
    // Literals are cut at 127 too, so controls stand at 0, 128 and 256, the last one announcing
    // 300 - 254 = 46. The modulus 251 keeps neighbours different even where the values wrap to 0.
    const QByteArray literals = redPackets(distinct);
    EXPECT_EQ(std::uint8_t(literals[0]), 127);
    EXPECT_EQ(std::uint8_t(literals[128]), 127);
    EXPECT_EQ(std::uint8_t(literals[256]), 46);

    // A literal ends where a run begins: 1 2, then three 3s as a run.
    EXPECT_EQ(redPackets(bytes({1, 2, 3, 3, 3})).left(5).toHex(), bytes({2, 1, 2, 0x83, 3}).toHex());
}

TEST(RadianceRunLengths, ReadsALiteralOf128)
{
    // The writer stops literals at 127, but the reader must also accept 128 and take it as a
    // literal, not as an empty run.
    QByteArray coded = bytes({2, 2, 0, 128, 128});
    for (int i = 0; i < 128; ++i)
        coded.append(char(i));
    // Each remaining component fills its 128 bytes with a run of 127 and a run of 1.
    for (int k = 1; k < 4; ++k)
        coded.append(char(128 + 127)).append(char(k)).append(char(129)).append(char(k));
    MemoryStream in(coded);
    Codecs::NewRleCodec reader(in.get());
    QByteArray back(512, 0);
    EXPECT_EQ(reader.readBytes(back.data(), 512), 512);
    EXPECT_EQ(std::uint8_t(back[4 * 127]), 127);
    EXPECT_EQ(std::uint8_t(back[4 * 127 + 3]), 3);
}

TEST(RadianceRunLengths, MalformedOrCutScanlinesGiveAShortCount)
{
    // Width 4: 16 bytes wanted.
    struct Case {
        const char* what;
        QByteArray coded;
        int produced;
    };
    // The count is in component bytes, not whole pixels. A packet that crosses the end of its
    // component is used up to that end: 0x82 gives 2, then 0x83 adds only 2 of its 3, so 4. A run
    // longer than the whole 16 bytes, such as 0xFF for 127, yields nothing.
    const Case cases[] = {
        {"count 0", bytes({2, 2, 0, 4, 0x82, 9, 0}), 2},
        {"run beyond the scanline", bytes({2, 2, 0, 4, 0xFF, 9}), 0},
        {"run crossing its component", bytes({2, 2, 0, 4, 0x82, 9, 0x83, 8}), 4},
        {"literal crossing its component", bytes({2, 2, 0, 4, 0x05, 1, 2, 3, 4, 5}), 4},
        {"data ends", bytes({2, 2, 0, 4, 0x84, 9, 0x02, 1}), 5},
        {"header cut", bytes({2, 2}), 0},
        {"nothing", bytes({}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.coded);
        Codecs::NewRleCodec reader(in.get());
        QByteArray back(16, 0);
        EXPECT_EQ(reader.readBytes(back.data(), 16), c.produced);
    }
}

TEST(RadianceRunLengths, AStoppedScanlineLeavesTheStreamAfterTheBytesItUsed)
{
    // Width 4 and more bytes behind: the reader takes its bytes in blocks,
    // so what it took past its stop must be back in the stream.
    struct Case {
        const char* what;
        QByteArray coded;
        int used;
    };
    // Four header bytes come first in each count. The oversized run stops after its control byte
    // (5), the crossing run has also read its value (8), and the crossing literal has read its
    // control and the four bytes that fit (9), leaving its fifth.
    const Case cases[] = {
        {"count 0", bytes({2, 2, 0, 4, 0x82, 9, 0}), 7},
        {"run beyond the scanline", bytes({2, 2, 0, 4, 0xFF, 9}), 5},
        {"run crossing its component", bytes({2, 2, 0, 4, 0x82, 9, 0x83, 8}), 8},
        {"literal crossing its component", bytes({2, 2, 0, 4, 0x05, 1, 2, 3, 4, 5}), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.coded + QByteArray(5000, 'x'));
        Codecs::NewRleCodec reader(in.get());
        QByteArray back(16, 0);
        reader.readBytes(back.data(), 16);
        EXPECT_EQ(in->pos(), c.used);
    }
}

// Bytes handed out once, front to back, as a pipe does.
class PipeBytes : public QIODevice {
public:
    explicit PipeBytes(QByteArray data) : m_Data(std::move(data)) { open(QIODevice::ReadOnly); }
    // A sequential device cannot seek, so a reader on it cannot hand back surplus bytes by moving
    // the position.
    bool isSequential() const override { return true; }
    // QIODevice may hold bytes in its own buffer that readData has already delivered, so the base
    // class count is added.
    qint64 bytesAvailable() const override { return m_Data.size() - m_At + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* out, qint64 n) override
    {
        // Clamping to what is left makes a read at the end return 0 with nothing copied.
        n = std::min<qint64>(n, m_Data.size() - m_At);
        std::memcpy(out, m_Data.constData() + m_At, std::size_t(n));
        m_At += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_Data;
    qint64 m_At = 0;
};

TEST(RadianceRunLengths, ScanlinesFollowEachOtherOnSeekableAndSequentialDevices)
{
    QByteArray first, second;
    for (int i = 0; i < 300; ++i) {
        first.append(char(i / 7)).append(char(i)).append(char(9)).append(char(130));
        second.append(char(i % 5)).append(char(255 - i)).append(char(i / 50)).append(char(131));
    }
    // The bytes after each scanline show whether the reader overran it: the second scanline would
    // decode wrongly, or END would lose its start.
    const QByteArray coded = scanlineOf(first) + scanlineOf(second) + "END";
    MemoryStream seekable(coded);
    PipeBytes pipe(coded);
    BaseReadWrite sequential(&pipe, kByteOrderMM);
    for (BaseReadWrite* stream : {seekable.get(), &sequential}) {
        Codecs::NewRleCodec reader(stream);
        QByteArray back(first.size(), 0);
        EXPECT_EQ(reader.readBytes(back.data(), back.size()), back.size());
        EXPECT_EQ(back, first);
        EXPECT_EQ(reader.readBytes(back.data(), back.size()), back.size());
        EXPECT_EQ(back, second);
        // Four bytes are requested but three remain, so the last zero stays and ends the string
        // for the comparison.
        char tail[4] = {};
        EXPECT_EQ(stream->readBytes(tail, 4), 3);
        EXPECT_STREQ(tail, "END");
    }
}

TEST(RadianceRunLengths, RoundTripsMixedScanlines)
{
    QByteArray pixels;
    // Red comes in runs of nine, green changes at every pixel, blue is mostly pairs of 5 between
    // single bytes, and the exponent is constant. A width of 700 also needs both width bytes of
    // the header: 2 and 188.
    for (int i = 0; i < 700; ++i)
        pixels.append(char(i / 9)).append(char(i & 0xFF)).append(char(i % 3 ? 5 : i)).append(char(128));
    const QByteArray coded = scanlineOf(pixels);
    MemoryStream in(coded);
    Codecs::NewRleCodec reader(in.get());
    QByteArray back(pixels.size(), 0);
    EXPECT_EQ(reader.readBytes(back.data(), back.size()), pixels.size());
    EXPECT_EQ(back, pixels);
    EXPECT_EQ(in->pos(), coded.size());
}

} // namespace
