// The LZW strips: our own round trips, hand-packed codes in both bit
// orders, damaged strips, and libtiff reading ours and we reading its.

#include "LibTiffFiles.h"
#include "fileformats/codecs/tiff/TiffTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffLZWCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using namespace Orvik::Document::FileFormat;
using Codecs::TiffLZWCodec;
using TiffTest::MemoryTiff;
using Bytes = std::vector<std::uint8_t>;

Bytes lzwRandom(size_t n, int symbols, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b)
        v = std::uint8_t(rng() % unsigned(symbols) * (256 / symbols));
    return b;
}

// Encodes through the codec in rows of rowLength bytes.
QByteArray lzwEncode(const Bytes& in, int rowLength)
{
    MemoryTiff t;
    t->imageWidth = std::uint32_t(rowLength);
    TiffLZWCodec codec(t.tiff.get());
    for (size_t at = 0; at < in.size(); at += size_t(rowLength)) {
        const int n = int(std::min(in.size() - at, size_t(rowLength)));
        EXPECT_EQ(codec.writeBytes(in.data() + at, n), n);
    }
    EXPECT_EQ(codec.finish(), 0);
    return t.data;
}

// Decodes n bytes in reads of step bytes.
Bytes lzwDecode(const QByteArray& strip, size_t n, int step = 1 << 30)
{
    MemoryTiff t(strip);
    t->imageWidth = 1;
    TiffLZWCodec codec(t.tiff.get());
    codec.reset();
    Bytes out(n);
    for (size_t at = 0; at < n; at += size_t(step)) {
        const int k = int(std::min(n - at, size_t(step)));
        EXPECT_EQ(codec.readBytes(out.data() + at, k), k);
    }
    return out;
}

// Plain LZW codes of in: Clear, the codes, end of information.
std::vector<int> referenceCodes(const Bytes& in)
{
    std::map<std::string, int> dict;
    for (int i = 0; i < 256; ++i)
        dict[std::string(1, char(i))] = i;
    int next = 258;
    std::vector<int> codes{256};
    std::string w(1, char(in[0]));
    for (size_t i = 1; i < in.size(); ++i) {
        const std::string wc = w + char(in[i]);
        if (dict.count(wc)) {
            w = wc;
            continue;
        }
        codes.push_back(dict[w]);
        dict[wc] = next++;
        w = std::string(1, char(in[i]));
    }
    codes.push_back(dict[w]);
    codes.push_back(257);
    return codes;
}

// Packs codes at the widths a decoder reads them: code j after the Clear
// has min(12, bit length of 256 + j + early) bits.
QByteArray packCodes(const std::vector<int>& codes, bool msbFirst, int early)
{
    QByteArray out;
    std::uint64_t buffer = 0;
    int count = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        int width = 9;
        const std::uint32_t x = std::uint32_t(256 + i + size_t(early));
        while (width < 12 && x >= (1u << width))
            ++width;
        if (i == 0)
            width = 9;
        if (msbFirst) {
            buffer = (buffer << width) | std::uint64_t(codes[i]);
            count += width;
            while (count >= 8) {
                out.append(char(buffer >> (count - 8)));
                count -= 8;
            }
        } else {
            buffer |= std::uint64_t(codes[i]) << count;
            count += width;
            while (count >= 8) {
                out.append(char(buffer & 0xFF));
                buffer >>= 8;
                count -= 8;
            }
        }
    }
    if (count > 0)
        out.append(char(msbFirst ? buffer << (8 - count) : buffer));
    return out;
}

// Codes of a strip in the TIFF 6.0 form, with the dictionary size before
// each one, as a reader sees them.
struct ReadCode {
    int code;
    int dictSize;
    size_t produced; // bytes decoded before this code
};
std::vector<ReadCode> readCodes(const QByteArray& strip)
{
    std::vector<ReadCode> codes;
    std::vector<size_t> lengths(258, 1);
    std::uint32_t buffer = 0;
    int count = 0, width = 9, previous = -1;
    size_t produced = 0;
    for (int at = 0; at < strip.size();) {
        while (count < width && at < strip.size()) {
            buffer = (buffer << 8) | std::uint8_t(strip[at++]);
            count += 8;
        }
        if (count < width)
            break;
        count -= width;
        const int code = int((buffer >> count) & ((1u << width) - 1));
        codes.push_back({code, int(lengths.size()), produced});
        if (code == 257)
            break;
        if (code == 256) {
            lengths.resize(258);
            width = 9;
            previous = -1;
            continue;
        }
        if (previous >= 0)
            lengths.push_back(lengths[size_t(previous)] + 1);
        produced += lengths[size_t(code)];
        previous = code;
        width = 9;
        while (width < 12 && lengths.size() + 1 >= (1u << width))
            ++width;
    }
    return codes;
}

QString lzwMessage(const QByteArray& strip, size_t n)
{
    try {
        lzwDecode(strip, n);
    } catch (const FileFormatError& e) {
        return e.message();
    }
    return {};
}

TEST(TiffLZWCodec, RoundTrips)
{
    Bytes ramp(40000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::uint8_t(i);
    const std::vector<std::pair<const char*, Bytes>> inputs = {
        {"random", lzwRandom(50000, 256, 1)},
        {"four symbols", lzwRandom(70000, 4, 2)},
        {"ramp", ramp},
        {"constant", Bytes(30000, 0x5A)},
        {"one byte", Bytes(1, 7)},
    };
    for (const auto& [name, in] : inputs) {
        const QByteArray strip = lzwEncode(in, 1000);
        EXPECT_EQ(std::uint8_t(strip[0]), 0x80) << name; // Clear, most significant bit first
        EXPECT_EQ(lzwDecode(strip, in.size()), in) << name;
        const auto codes = readCodes(strip);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back().code, 257) << name;
    }
}

TEST(TiffLZWCodec, SecondStripStartsAfresh)
{
    MemoryTiff t;
    TiffLZWCodec codec(t.tiff.get());
    const Bytes a = lzwRandom(5000, 8, 3), b = lzwRandom(7000, 16, 4);
    codec.writeBytes(a.data(), int(a.size()));
    codec.finish();
    const int split = t.data.size();
    codec.writeBytes(b.data(), int(b.size()));
    codec.finish();
    EXPECT_EQ(lzwDecode(t.data.left(split), a.size()), a);
    EXPECT_EQ(lzwDecode(t.data.mid(split), b.size()), b);
}

TEST(TiffLZWCodec, ReadsBothBitOrders)
{
    // The first byte 0x41 makes the second byte of an old strip 0x83, not
    // 0x01: only its lowest bit belongs to the Clear code.
    for (const Bytes& in : {lzwRandom(6000, 4, 5), Bytes{0x41, 0x41, 0x42, 0x43}, lzwRandom(3000, 2, 6)}) {
        const auto codes = referenceCodes(in);
        ASSERT_LT(codes.size(), 3800u);
        for (bool msb : {true, false}) {
            const QByteArray strip = packCodes(codes, msb, msb ? 1 : 0);
            MemoryTiff t(strip);
            TiffLZWCodec codec(t.tiff.get());
            codec.reset();
            EXPECT_EQ(codec.oldStyle(), !msb);
            Bytes out(in.size());
            EXPECT_EQ(codec.readBytes(out.data(), int(out.size())), int(out.size()));
            EXPECT_EQ(out, in) << (msb ? "msb" : "lsb") << " " << in.size();
        }
    }
}

TEST(TiffLZWCodec, KwKwK)
{
    // Clear, 'A', then the code being defined: "A" followed by "AA".
    const QByteArray strip = packCodes({256, 65, 258, 257}, true, 1);
    EXPECT_EQ(lzwDecode(strip, 3), (Bytes{65, 65, 65}));
}

TEST(TiffLZWCodec, SmallReadsEqualOneRead)
{
    const Bytes in = lzwRandom(20000, 8, 7);
    const QByteArray strip = lzwEncode(in, 333);
    EXPECT_EQ(lzwDecode(strip, in.size(), 1), in);
    EXPECT_EQ(lzwDecode(strip, in.size(), 7), in);
}

TEST(TiffLZWCodec, ZerosAfterTheEnd)
{
    const Bytes in = lzwRandom(1000, 4, 8);
    MemoryTiff t(lzwEncode(in, 1000) + QByteArray(10, '\x77'));
    TiffLZWCodec codec(t.tiff.get());
    codec.reset();
    Bytes out(1500, 0xEE);
    EXPECT_EQ(codec.readBytes(out.data(), 1500), 1500);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 1000, out.end(), [](std::uint8_t v) { return v == 0; }));
    Bytes more(50, 0xEE);
    EXPECT_EQ(codec.readBytes(more.data(), 50), 50);
    EXPECT_EQ(more, Bytes(50, 0));
    // What was read ahead went back: the stream stands after the strip.
    EXPECT_EQ(t->pos(), t.data.size() - 10);
}

TEST(TiffLZWCodec, ClearAtTheFirstCheckpointThatDoesNotImprove)
{
    // A long run compresses far better than what follows, so the ratio
    // falls at the second checkpoint and the encoder starts afresh there,
    // long before the table is full.
    Bytes in(10000, 9);
    const Bytes tail = lzwRandom(14000, 4, 9);
    in.insert(in.end(), tail.begin(), tail.end());
    const QByteArray strip = lzwEncode(in, 4096);
    EXPECT_EQ(lzwDecode(strip, in.size()), in);
    const auto codes = readCodes(strip);
    auto clear = std::find_if(codes.begin() + 1, codes.end(), [](const ReadCode& c) { return c.code == 256; });
    ASSERT_NE(clear, codes.end());
    EXPECT_LT(clear->dictSize, 4000);
    EXPECT_GE(clear->produced, 20000u);
    EXPECT_LT(clear->produced, 20100u);
}

TEST(TiffLZWCodec, DamagedStrips)
{
    const Bytes in = lzwRandom(4000, 8, 10);
    const QByteArray strip = lzwEncode(in, 4000);
    const QString readError = QStringLiteral("Read error!");
    struct Case {
        const char* name;
        QByteArray strip;
    };
    const Case cases[] = {
        // A code of 258 right after Clear named no entry and read past the
        // dictionary.
        {"258 after Clear", packCodes({256, 258, 65, 257}, true, 1)},
        {"4095 after Clear", packCodes({256, 4095 & 511, 257}, true, 1)},
        {"no Clear first", packCodes({65, 66, 257}, true, 1)},
        {"cut short", strip.left(strip.size() / 2)},
        {"one byte", strip.left(1)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lzwMessage(c.strip, in.size()), readError) << c.name;
}

TEST(TiffLZWCodec, LibTiffReadsOursAndWeReadItsFiles)
{
    QTemporaryDir dir;
    TiffTest::Image image;
    image.width = 301;
    image.height = 97;
    image.samples = 3;
    image.pixels.resize(size_t(image.width) * image.height * 3);
    std::mt19937 rng(11);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = std::uint8_t((i / 3 % 301) / 7 * 9 + (rng() % 4));
    const QByteArray ours = lzwEncode(image.pixels, int(image.width) * 3);
    const std::vector<std::uint8_t> raw(ours.begin(), ours.end());
    const QString ourFile = dir.filePath("ours.tif");
    ASSERT_TRUE(TiffTest::writeTiff(ourFile, image, 5, &raw, 2));
    EXPECT_EQ(TiffTest::decodedStrip(ourFile), image.pixels);

    const QString plain = dir.filePath("plain.tif"), theirs = dir.filePath("theirs.tif");
    ASSERT_TRUE(TiffTest::writeTiff(plain, image, 1, nullptr, 2));
    ASSERT_TRUE(TiffTest::runTool("tiffcp", {"-c", "lzw", "-r", "1000", plain, theirs}));
    const Bytes strip = TiffTest::rawStrip(theirs);
    ASSERT_FALSE(strip.empty());
    EXPECT_EQ(lzwDecode(TiffTest::toBytes(strip), image.pixels.size()), image.pixels);
}

// A strip that fills the 4096 entries, goes on coding with the full table
// without a Clear, then clears and codes more: libtiff decodes it, and so
// must we (a table that grew past its end would spoil the entries made
// after the Clear).
TEST(TiffLZWCodec, FullTableWithoutClearDecodesAsLibtiff)
{
    Bytes in = lzwRandom(200000, 4, 12);
    std::map<std::string, int> dict;
    for (int i = 0; i < 256; ++i)
        dict[std::string(1, char(i))] = i;
    int next = 258;
    // 700 codes beyond the full table, well within what libtiff takes.
    const std::size_t target = 1 + (4096 - 258) + 700;
    std::vector<int> codes{256};
    std::string w(1, char(in[0]));
    std::size_t used = in.size();
    for (std::size_t i = 1; i < in.size(); ++i) {
        const std::string wc = w + char(in[i]);
        if (dict.count(wc)) {
            w = wc;
            continue;
        }
        codes.push_back(dict[w]);
        if (next < 4096)
            dict[wc] = next++;
        w = std::string(1, char(in[i]));
        if (codes.size() == target) {
            used = i + 1;
            break;
        }
    }
    ASSERT_EQ(codes.size(), target);
    codes.push_back(dict[w]);
    in.resize(used);
    const Bytes more = lzwRandom(3000, 4, 13);
    const std::vector<int> after = referenceCodes(more); // Clear, codes, end
    codes.insert(codes.end(), after.begin(), after.end());
    in.insert(in.end(), more.begin(), more.end());

    // Packed at the widths a reader uses: 9 bits after each Clear, one more
    // each time the next entry reaches a power of two (early change), 12 at
    // most.
    QByteArray strip;
    std::uint64_t buffer = 0;
    int count = 0, width = 9, size = 258;
    bool first = true;
    for (int code : codes) {
        buffer = (buffer << width) | std::uint64_t(code);
        count += width;
        while (count >= 8) {
            strip.append(char(buffer >> (count - 8)));
            count -= 8;
        }
        if (code == 256) {
            width = 9;
            size = 258;
            first = true;
            continue;
        }
        if (!first && size < 4096)
            ++size;
        first = false;
        while (width < 12 && size + 1 >= (1 << width))
            ++width;
    }
    if (count > 0)
        strip.append(char(buffer << (8 - count)));

    QTemporaryDir dir;
    TiffTest::Image image;
    image.width = std::uint32_t(in.size());
    image.height = 1;
    image.pixels = in;
    const std::vector<std::uint8_t> raw(strip.begin(), strip.end());
    const QString file = dir.filePath("full.tif");
    ASSERT_TRUE(TiffTest::writeTiff(file, image, 5, &raw));
    ASSERT_EQ(TiffTest::decodedStrip(file), in);
    EXPECT_EQ(lzwDecode(strip, in.size()), in);
}

} // namespace
