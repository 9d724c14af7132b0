/*
 * Builds colour profile tags byte by byte in memory, runs them through tagTypeHandler, and checks
 * the values, the bytes written back, the stream status and the logged message. readTag and
 * tryWriteTag each wrap a buffer in a stream and an sTagContext, so a test chooses signature,
 * profile version, colour space and connection space without a whole profile around the tag. The
 * byte builders below work in layers: head gives the 8 common bytes, and lutHead, mluc, lutTag and
 * mabTag put counts, offsets and tables behind it. Tests of refused input open a log capture
 * before reading and compare its first record, so the wording of the messages is part of what they
 * pin down.
 */
#include "color/IccTagTypes.h"

#include "support/LogCapture.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Orvik::CMM;

namespace {

// The major version sits in the top byte, as in a profile header: 0x02100000 is 2.1 and 0x04200000
// is 4.2. Reading and writing both depend on it.
constexpr std::uint32_t kV2 = 0x02100000, kV4 = 0x04200000;
constexpr std::uint32_t kRGB = makeSignature("RGB "), kXYZ = makeSignature("XYZ "), kLab = makeSignature("Lab ");

// Tag bytes written through a big-endian stream.
QByteArray bytes(const std::function<void(QDataStream&)>& fill)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // The stream writes as many bytes as the argument's type has, so the casts in the fill
    // functions set the field widths. Dropping a std::uint16_t cast would write four bytes and
    // move everything behind it.
    fill(s);
    return b;
}

void head(QDataStream& s, const char (&type)[5])
{
    // The type signature and four reserved zero bytes make the 8 bytes each tag here starts with.
    // Offsets inside a tag count from the first of them. The array parameter of five chars takes a
    // four-letter literal with its terminator and nothing shorter or longer.
    s << makeSignature(type) << std::uint32_t(0);
}

// The start of a lut8 or lut16 tag of three inputs and outputs, a grid of
// two points and the identity matrix.
void lutHead(QDataStream& s, const char (&type)[5])
{
    head(s, type);
    // Inputs, outputs, grid points and a padding byte. With the 8-byte head and the nine matrix
    // numbers this comes to 48 bytes. A lut16 continues with its two entry counts, a lut8 directly
    // with its tables.
    s << std::uint8_t(3) << std::uint8_t(3) << std::uint8_t(2) << std::uint8_t(0);
    // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix, and 0x10000 is 1.0 in s15.16.
    for (int i = 0; i < 9; ++i)
        s << std::int32_t(i % 4 == 0 ? 0x10000 : 0);
}

// What one read left behind: value is empty when the tag was refused, and status is the stream's
// state afterwards. The tests check both, since a refusal has to show in the stream as well.
struct Read {
    std::optional<TagValue> value;
    QDataStream::Status status;
};

// size: the directory's size of the tag, its byte count unless given.
Read readTag(std::uint32_t sig, QByteArray data, std::uint32_t version = kV2, std::uint32_t space = kRGB,
             std::uint32_t pcs = kXYZ, std::int64_t size = -1)
{
    // QBuffer works on the array it is pointed to and wants it non-const, hence data is taken by
    // value. The tag starts at position 0, so positions in the buffer equal offsets in the tag.
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QDataStream s(&buf);
    sTagContext ctx;
    ctx.stream = &s;
    ctx.signature = sig;
    ctx.version = version;
    ctx.colorSpace = space;
    ctx.pcs = pcs;
    // A size given by the caller may differ from the bytes held, which is how a directory entry
    // that claims too much is played through. The Ok here is a placeholder until the next line.
    Read r{tagTypeHandler::read(ctx, std::uint32_t(size < 0 ? data.size() : size)), QDataStream::Ok};
    // Taken after the read, since reading is what sets an error state.
    r.status = s.status();
    return r;
}

// Nothing when the writer refuses the value.
std::optional<QByteArray> tryWriteTag(std::uint32_t sig, const TagValue& v, std::uint32_t version = kV2,
                                      std::uint32_t space = kRGB, std::uint32_t pcs = kXYZ)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    QDataStream s(&buf);
    sTagContext ctx;
    ctx.stream = &s;
    ctx.signature = sig;
    ctx.version = version;
    ctx.colorSpace = space;
    ctx.pcs = pcs;
    if (!tagTypeHandler::write(ctx, v))
        return std::nullopt;
    return buf.data();
}

// For tests that expect the write to succeed. It uses EXPECT because gtest's ASSERT macros return
// without a value and so need a void function; after a refusal the test is marked failed and gets
// an empty array.
QByteArray writeTag(std::uint32_t sig, const TagValue& v, std::uint32_t version = kV2, std::uint32_t space = kRGB,
                    std::uint32_t pcs = kXYZ)
{
    const std::optional<QByteArray> tag = tryWriteTag(sig, v, version, space, pcs);
    EXPECT_TRUE(tag);
    return tag.value_or(QByteArray());
}

std::uint32_t typeOf(const QByteArray& tag)
{
    // Puts the first four bytes together most significant first: "curv" gives 0x63757276, the
    // value makeSignature has for it. Each char goes through std::uint8_t, since a signed char of
    // 0x80 or more would otherwise fill the higher bits with ones. The tag must hold at least four
    // bytes.
    return std::uint32_t(std::uint8_t(tag[0])) << 24 | std::uint32_t(std::uint8_t(tag[1])) << 16 |
           std::uint32_t(std::uint8_t(tag[2])) << 8 | std::uint8_t(tag[3]);
}

// Records laid out 12 bytes apart whatever recordSize claims.
QByteArray mluc(const std::vector<std::pair<const char*, QString>>& records, std::uint32_t recordSize = 12)
{
    return bytes([&](QDataStream& s) {
        head(s, "mluc");
        s << std::uint32_t(records.size()) << recordSize;
        // Text offsets count from the start of the tag: 8 bytes of head, 4 of count and 4 of
        // record size make 16, then come the records. A single record's text therefore starts at
        // 28, the first of three at 52.
        std::uint32_t offset = 16 + 12 * std::uint32_t(records.size());
        for (const auto& [locale, text] : records) {
            s.writeRawData(locale, 4);
            // Lengths are in bytes and QString::size() counts UTF-16 units, hence the factor of
            // two: "Color" is stored as 10. No terminator is written or counted.
            s << std::uint32_t(2 * text.size()) << offset;
            offset += 2 * std::uint32_t(text.size());
        }
        // The texts follow in the order of their records. The offsets above were summed in that
        // order, so the two loops have to stay in step.
        for (const auto& r : records)
            for (QChar c : r.second)
                s << std::uint16_t(c.unicode());
    });
}

// A lut16 ("mft2") or lut8 ("mft1") tag with all its tables: inputs tables
// of n entries (256 in a lut8), the grid of points^inputs nodes, outputs
// tables of m entries; cut bytes short of that. Ramps and an arbitrary grid.
QByteArray lutTag(bool eight, int inputs, int outputs, int points, int n = 2, int m = 2, int cut = 0,
                  const std::int32_t* matrix = nullptr)
{
    QByteArray tag = bytes([&](QDataStream& s) {
        head(s, eight ? "mft1" : "mft2");
        s << std::uint8_t(inputs) << std::uint8_t(outputs) << std::uint8_t(points) << std::uint8_t(0);
        for (int i = 0; i < 9; ++i)
            s << (matrix ? matrix[i] : std::int32_t(i % 4 == 0 ? 0x10000 : 0));
        // The two entry counts exist in a lut16 alone; a lut8 table has 256 entries by definition,
        // so n and m go unused there.
        if (!eight)
            s << std::uint16_t(n) << std::uint16_t(m);
        auto tables = [&](int count, int entries) {
            for (int c = 0; c < count; ++c)
                for (int k = 0; k < entries; ++k) {
                    // A lut8 ramp is the entry's own index. A lut16 ramp is spread over the full
                    // range, so two entries are 0 and 65535; a single entry is written as 0, which
                    // keeps the division away from zero.
                    if (eight)
                        s << std::uint8_t(k);
                    else
                        s << std::uint16_t(entries > 1 ? k * 65535 / (entries - 1) : 0);
                }
        };
        tables(inputs, eight ? 256 : n);
        // A grid of no points has no samples at all, which gives a tag without a grid. Otherwise
        // the count is outputs x points^inputs: 24 for 3 x 3 channels and two points, 3 for a grid
        // of one point.
        std::int64_t samples = points > 0 ? outputs : 0;
        for (int i = 0; i < inputs; ++i)
            samples *= points;
        // The casts wrap on purpose of size: sample 7 of a lut8 is 259 mod 256 = 3. The pattern is
        // what Lut8OfADeviceOverLabByDirection recomputes, so the factor 37 must match there.
        for (std::int64_t k = 0; k < samples; ++k) {
            if (eight)
                s << std::uint8_t(k * 37);
            else
                s << std::uint16_t(k * 977);
        }
        tables(outputs, eight ? 256 : m);
    });
    // The counts in the head stay as they were, so a cut tag promises more than it holds. The
    // whole lut16 of 3 x 3 channels with two points and two-entry tables has 48 + 4 + 12 + 48 + 12
    // = 124 bytes.
    tag.chop(cut);
    return tag;
}

// An "mAB " tag of inputs x outputs whose one element (B curves, matrix or
// CLUT, by offset field) starts right after the 32-byte head.
enum class Element { BCurves = 0, Matrix = 1, Clut = 3, ACurves = 4 };
QByteArray mabTag(int inputs, int outputs, Element at, const std::function<void(QDataStream&)>& element,
                  int cut = 0)
{
    QByteArray tag = bytes([&](QDataStream& s) {
        head(s, "mAB ");
        s << std::uint8_t(inputs) << std::uint8_t(outputs) << std::uint16_t(0);
        // Five offset fields in the order B curves, matrix, M curves, CLUT, A curves; the Element
        // values are indices into them. Zero stands for an absent element. 8 + 4 + 20 bytes put
        // the first free byte at 32.
        for (int e = 0; e < 5; ++e)
            s << std::uint32_t(e == int(at) ? 32 : 0);
        element(s);
    });
    tag.chop(cut);
    return tag;
}

// count "curv" curves of two entries, each padded to four bytes.
std::function<void(QDataStream&)> curveSet(int count)
{
    // Each curve is 8 bytes of head, 4 of count and two 16-bit entries, 16 in total, so the next
    // one starts on a four-byte boundary without filler. The count is captured by value because
    // the returned function outlives this call.
    return [count](QDataStream& s) {
        for (int c = 0; c < count; ++c)
            s << makeSignature("curv") << std::uint32_t(0) << std::uint32_t(2) << std::uint16_t(0)
              << std::uint16_t(65535);
    };
}

// A CLUT element: one point count for every input, the precision byte and
// nodes x outputs samples of `sampleBytes` bytes each.
std::function<void(QDataStream&)> clut(int inputs, int outputs, int points, int precision, int sampleBytes)
{
    return [=](QDataStream& s) {
        // The field has 16 bytes whatever the number of inputs, and those beyond the inputs stay
        // zero. With the precision byte and its padding the element's head is 20 bytes.
        std::uint8_t g[16] = {};
        for (int i = 0; i < inputs; ++i)
            g[i] = std::uint8_t(points);
        s.writeRawData(reinterpret_cast<const char*>(g), 16);
        s << std::uint8_t(precision) << std::uint8_t(0) << std::uint16_t(0);
        // The bytes stored follow sampleBytes and not the precision byte, so a case can name a
        // precision the reader refuses and still hold plausible samples. A sampleBytes of 0 leaves
        // the bare head.
        int samples = outputs;
        for (int i = 0; i < inputs; ++i)
            samples *= points;
        for (int k = 0; k < samples * sampleBytes; ++k)
            s << std::uint8_t(k);
    };
}

} // namespace

// A "curv" counts its entries in 32 bits, but the reader takes at most
// 65535: the writer writes no table the reader refuses.
TEST(IccTagTypes, CurveTablesWrittenAreTheOnesTheReaderTakes)
{
    // The last length the reader takes and the first one it refuses.
    for (const std::size_t n : {std::size_t(65535), std::size_t(65536)}) {
        SCOPED_TRACE(n);
        cToneCurve c;
        c.table.resize(n);
        // A ramp from 0 to 65535. The product is formed in std::size_t: at 65535 x 65535 it would
        // overflow an int.
        for (std::size_t i = 0; i < n; ++i)
            c.table[i] = std::uint16_t(i * 65535 / (n - 1));
        const std::optional<QByteArray> tag = tryWriteTag(makeSignature("rTRC"), TagValue(c));
        // The longer table must be refused by the writer itself; there is then no tag to read, and
        // the loop moves on.
        EXPECT_EQ(bool(tag), n <= 65535);
        if (!tag)
            continue;
        const Read r = readTag(makeSignature("rTRC"), *tag);
        ASSERT_TRUE(r.value);
        EXPECT_EQ(std::get<cToneCurve>(*r.value).table.size(), n);
    }
}

TEST(IccTagTypes, CurvesReadAndWriteBack)
{
    const Read empty = readTag(makeSignature("rTRC"), bytes([](QDataStream& s) {
                                   head(s, "curv");
                                   s << std::uint32_t(0);
                               }));
    ASSERT_TRUE(empty.value);
    EXPECT_EQ(std::get<cToneCurve>(*empty.value).table, (std::vector<std::uint16_t>{0, 65535}));

    // A single entry is a gamma in 8.8 fixed point: 0x0233 is 563, and 563 / 256 = 2.19921875. The
    // curve keeps that parameter beside a sampled table of 4096 entries.
    const QByteArray gamma = bytes([](QDataStream& s) {
        head(s, "curv");
        s << std::uint32_t(1) << std::uint16_t(0x0233);
    });
    const Read g = readTag(makeSignature("gTRC"), gamma);
    ASSERT_TRUE(g.value);
    const cToneCurve& c = std::get<cToneCurve>(*g.value);
    EXPECT_EQ(c.type, 1);
    EXPECT_FLOAT_EQ(c.params[0], 563.0f / 256.0f);
    EXPECT_EQ(c.table.size(), 4096u);
    // Since 8.8 bits hold this gamma exactly, even version 4 gets the short "curv" back, byte for
    // byte.
    EXPECT_EQ(writeTag(makeSignature("gTRC"), c, kV4), gamma);

    // "para" function 1 (type 2): a v2 profile gets the table, a v4 "para" again.
    const QByteArray para = bytes([](QDataStream& s) {
        head(s, "para");
        // The function number is followed by a reserved field and the parameters in s15.16: about
        // 2.2, then 0.9375 and 0.0625. The function number in the tag is one less than the curve's
        // type.
        s << std::uint16_t(1) << std::uint16_t(0) << std::int32_t(0x23333) << std::int32_t(0xF000) << std::int32_t(0x1000);
    });
    const Read p = readTag(makeSignature("bTRC"), para);
    ASSERT_TRUE(p.value);
    const cToneCurve& pc = std::get<cToneCurve>(*p.value);
    EXPECT_EQ(pc.type, 2);
    const QByteArray v2 = writeTag(makeSignature("bTRC"), pc, kV2);
    EXPECT_EQ(typeOf(v2), makeSignature("curv"));
    // 12 bytes of head and count, then the sampled table at two bytes an entry.
    EXPECT_EQ(v2.size(), 12 + 2 * 4096);
    EXPECT_EQ(writeTag(makeSignature("bTRC"), pc, kV4), para);
    // A "para" gamma that 8.8 bits do not hold stays "para" (not rounded).
    const QByteArray para18 = bytes([](QDataStream& s) {
        head(s, "para");
        // 0x1CCCD is just under 1.8. An 8.8 gamma holds multiples of 0x100 in this scale, and the
        // low byte 0xCD would be lost.
        s << std::uint16_t(0) << std::uint16_t(0) << std::int32_t(0x1CCCD);
    });
    const Read p18 = readTag(makeSignature("kTRC"), para18);
    ASSERT_TRUE(p18.value);
    EXPECT_EQ(writeTag(makeSignature("kTRC"), *p18.value, kV4), para18);
}

TEST(IccTagTypes, XyzNormalisesPercentages)
{
    // The first case has Y at 100 and is scaled down by 100; the second is already in range. The
    // third has X and Z of 3 with Y at 1 and must stay as it is: a component above 1 alone does
    // not mark percentages.
    struct Case {
        std::int32_t in[3];
        float out[3];
    } cases[] = {
        {{int(96.42 * 65536), 100 * 65536, int(82.49 * 65536)}, {0.9642f, 1.0f, 0.8249f}},
        {{int(0.9642 * 65536), 65536, int(0.8249 * 65536)}, {0.9642f, 1.0f, 0.8249f}},
        {{3 * 65536, 65536, 3 * 65536}, {3.0f, 1.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        const Read r = readTag(makeSignature("wtpt"), bytes([&](QDataStream& s) {
                                   head(s, "XYZ ");
                                   s << c.in[0] << c.in[1] << c.in[2];
                               }));
        ASSERT_TRUE(r.value);
        const sCIEXYZ& v = std::get<sCIEXYZ>(*r.value);
        // The inputs are cut to s15.16, so they are up to 1/65536, about 0.000015, off the decimal
        // figures.
        EXPECT_NEAR(v.X, c.out[0], 1e-4f);
        EXPECT_NEAR(v.Y, c.out[1], 1e-4f);
        EXPECT_NEAR(v.Z, c.out[2], 1e-4f);
    }
}

TEST(IccTagTypes, TextsByVersionAndLocale)
{
    // The "mluc" cases fix the order of choice: en/US wins wherever it stands; without it, the
    // first record that matches either the language or the country; without that, the first
    // record. So "frUS" beats a later "enGB", and "enGB" a later "esUS". A record size other than
    // 12 yields an empty text and not a failed tag.
    struct Case {
        QByteArray tag;
        const char* expect;
    } cases[] = {
        {mluc({{"deDE", "Farbe"}, {"enGB", "Colour"}, {"enUS", "Color"}}), "Color"},
        {mluc({{"deDE", "Farbe"}, {"frFR", "Couleur"}}), "Farbe"},
        {mluc({{"frUS", "Couleur US"}, {"enGB", "Colour"}}), "Couleur US"},
        {mluc({{"enUS", "First"}, {"deDE", "Zweite"}}), "First"},
        {mluc({{"deDE", "Farbe"}, {"esES", "Color ES"}}), "Farbe"},
        {mluc({{"deDE", "Farbe"}, {"enGB", "Colour"}, {"esUS", "Color ES"}}), "Colour"},
        {mluc({{"enUS", "Color"}}, 11), ""},
        {mluc({{"enUS", "Color"}}, 13), ""},
        {bytes([](QDataStream& s) { head(s, "text"); }), ""},
        {bytes([](QDataStream& s) {
             head(s, "text");
             // The length is given because the bytes contain a zero, at which the text has to end:
             // "junk" must not appear.
             s.writeRawData("Caf\xE9\0junk", 9);
         }),
         "Caf\xC3\xA9"}, // Windows-1252
        {bytes([](QDataStream& s) {
             head(s, "desc");
             // The count covers four letters without a terminator, and the tag ends right behind
             // them. The reader takes that as a whole description.
             s << std::uint32_t(4);
             s.writeRawData("sRGB", 4);
         }),
         "sRGB"},
    };
    for (const Case& c : cases) {
        // Each case is read under the signature "desc" in a version 2 profile, so the type inside
        // the tag, not the tag's name or the version, picks the layout.
        const Read r = readTag(makeSignature("desc"), c.tag);
        ASSERT_TRUE(r.value);
        EXPECT_EQ(std::get<QString>(*r.value), QString::fromUtf8(c.expect));
    }
    // Version 4 writes "mluc", except "targ"; version 2 "desc", except "cprt" and "targ".
    struct W {
        const char* sig;
        std::uint32_t version;
        const char* type;
    } writes[] = {{"desc", kV4, "mluc"}, {"cprt", kV4, "mluc"}, {"targ", kV4, "text"},
                  {"desc", kV2, "desc"}, {"cprt", kV2, "text"}, {"targ", kV2, "text"}};
    const QString text = QString::fromUtf8("Profil \xC2\xA9 2026");
    for (const W& w : writes) {
        // makeSignature takes an array of five chars while the table holds plain pointers; the
        // cast restores the array type. It needs a literal of exactly four letters, as the entries
        // here are. The other tables of this kind rely on the same.
        const std::uint32_t sig = makeSignature(*reinterpret_cast<const char(*)[5]>(w.sig));
        const QByteArray tag = writeTag(sig, text, w.version);
        EXPECT_EQ(typeOf(tag), makeSignature(*reinterpret_cast<const char(*)[5]>(w.type))) << w.sig;
        const Read back = readTag(sig, tag, w.version);
        ASSERT_TRUE(back.value) << w.sig;
        EXPECT_EQ(std::get<QString>(*back.value), text) << w.sig;
    }
}

TEST(IccTagTypes, ValuesSurviveWriteAndRead)
{
    sMatrix3 chad;
    // Quarters are exact in s15.16, so no rounding enters the round trip.
    chad.m[1] = 0.25f;
    chad.m[8] = 0.75f;
    sChromaticities chrm;
    chrm.primaries[0] = {0.64f, 0.33f, 1};
    chrm.primaries[1] = {0.3f, 0.6f, 1};
    chrm.primaries[2] = {0.15f, 0.06f, 1};
    const QDateTime when(QDate(2026, 12, 17), QTime(3, 4, 5), Qt::LocalTime);
    cToneCurve sampled;
    sampled.table = {0, 100, 30000, 65535};
    sampled.checksum = sampled.Checksum();
    // One value for each of several kinds of tag. The raw tag's bytes include its own 8-byte type
    // head, and its length is given because of the zeros inside.
    const std::pair<const char*, TagValue> values[] = {
        {"chad", chad},       {"chrm", chrm}, {"calt", when}, {"rTRC", sampled},
        {"bXYZ", sCIEXYZ{0.25f, 0.5f, 0.75f}}, {"zzzz", sRawTag{QByteArray("zzzz\0\0\0\0abc", 11)}},
    };
    for (const auto& [name, value] : values) {
        const std::uint32_t sig = makeSignature(*reinterpret_cast<const char(*)[5]>(name));
        const QByteArray tag = writeTag(sig, value, kV4);
        const Read back = readTag(sig, tag, kV4);
        ASSERT_TRUE(back.value) << name;
        // The same alternative of the variant has to come back. The contents are then compared by
        // writing them once more, which needs no comparison operators on the value types.
        ASSERT_EQ(back.value->index(), value.index()) << name;
        EXPECT_EQ(writeTag(sig, *back.value, kV4), tag) << name; // byte for byte
    }
    // A signature without a handler keeps the tag's bytes whole, type head included, even though
    // the type "abcd" differs from the signature.
    const Read raw = readTag(makeSignature("zzzz"), QByteArray("abcd\0\0\0\0xy", 10));
    ASSERT_TRUE(raw.value);
    EXPECT_EQ(std::get<sRawTag>(*raw.value).bytes, QByteArray("abcd\0\0\0\0xy", 10));
    // create() has nothing to return for such a signature and throws; read() above takes the same
    // signature as a raw tag.
    EXPECT_THROW(tagTypeHandler::create(makeSignature("zzzz"), 0), std::invalid_argument);
}

TEST(IccTagTypes, LutsReadAsLaidOutAndWriteBack)
{
    // lut16: identity input tables within 3 are dropped; written back with 2 entries.
    const QByteArray lut16 = bytes([](QDataStream& s) {
        lutHead(s, "mft2");
        s << std::uint16_t(3) << std::uint16_t(2);
        // The straight line over three entries is 0, 32768, 65535, so these are off by 2, 2 and 0.
        for (int c = 0; c < 3; ++c)
            s << std::uint16_t(2) << std::uint16_t(32766) << std::uint16_t(65535);
        // The first input varies slowest: node 5 is binary 101 and stands for inputs high, low,
        // high. Output o copies input o, so the grid is the identity.
        for (int n = 0; n < 8; ++n)
            for (int o = 0; o < 3; ++o)
                s << std::uint16_t((n >> (2 - o)) & 1 ? 65535 : 0);
        // Falling output tables invert each channel. They are far from the line and must survive
        // as curves.
        for (int c = 0; c < 3; ++c)
            s << std::uint16_t(65535) << std::uint16_t(0);
    });
    const Read r = readTag(makeSignature("A2B0"), lut16);
    ASSERT_TRUE(r.value);
    const cLUT& lut = std::get<cLUT>(*r.value);
    EXPECT_TRUE(lut.isValid());
    EXPECT_EQ(lut.flags, cLUT::HasGrid | cLUT::HasOutputCurves);
    // These inputs hit node 5 exactly, the grid passes them on and the output tables turn them
    // round: 0, 65535, 0.
    const std::uint16_t in[3] = {65535, 0, 65535};
    std::uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 65535);
    const QByteArray written = writeTag(makeSignature("A2B0"), lut);
    // The input entry count is the first field after the 48-byte head, stored high byte first. The
    // dropped tables are written as the shortest identity, two entries.
    EXPECT_EQ(std::uint8_t(written[48]), 0);
    EXPECT_EQ(std::uint8_t(written[49]), 2) << "input entries";
    const Read again = readTag(makeSignature("A2B0"), written);
    ASSERT_TRUE(again.value);
    EXPECT_EQ(std::get<cLUT>(*again.value).table, lut.table);

    // lut8: 20 inputs in the header are read as 16 (no grid here).
    const QByteArray lut8 = bytes([](QDataStream& s) {
        head(s, "mft1");
        s << std::uint8_t(20) << std::uint8_t(1) << std::uint8_t(0) << std::uint8_t(0);
        for (int i = 0; i < 9; ++i)
            s << std::int32_t(0);
        // Tables for 16 inputs and one output, as the reader counts them after limiting the 20.
        // The cast wraps at 256, so each table is the ramp 0 to 255. A lut16 with too many inputs
        // is refused instead, as other tests here show.
        for (int t = 0; t < 17 * 256; ++t)
            s << std::uint8_t(t);
    });
    const Read r8 = readTag(makeSignature("A2B0"), lut8);
    ASSERT_TRUE(r8.value);
    EXPECT_EQ(std::get<cLUT>(*r8.value).inputChannels, 16);

    // lutAtoB: B curves right after the 32-byte head, 0 for absent elements.
    cLUT ab(3, 3, 3);
    ab.tagType = makeSignature("mAB ");
    cToneCurve curves[3];
    for (cToneCurve& c : curves)
        c.table = {0, 20000, 65535};
    ab.SetCurves(cLUT::OutputCurves, curves);
    for (std::size_t i = 0; i < ab.table.size(); ++i)
        ab.table[i] = std::uint16_t(i * 997);
    const QByteArray abBytes = writeTag(makeSignature("A2B1"), ab);
    // The five offset fields. A curve of three entries is 12 + 6 = 18 bytes, padded to 20, so the
    // CLUT follows the three B curves at 32 + 60 = 92. Matrix, M curves and A curves are absent.
    const QByteArray offsets = abBytes.mid(12, 20);
    EXPECT_EQ(offsets, bytes([&](QDataStream& s) {
                  s << std::uint32_t(32) << std::uint32_t(0) << std::uint32_t(0)
                    << std::uint32_t(32 + 3 * 20) << std::uint32_t(0);
              }));
    const Read abBack = readTag(makeSignature("A2B1"), abBytes, kV4, kRGB, kLab);
    ASSERT_TRUE(abBack.value);
    const cLUT& abLut = std::get<cLUT>(*abBack.value);
    EXPECT_EQ(abLut.table, ab.table);
    EXPECT_EQ(abLut.flags, ab.flags | cLUT::OutputToLabV2) << "version 4 Lab connection";
    QByteArray baBytes = abBytes;
    // Changing the type alone turns the tag's direction round: the curves stored as B curves now
    // come back as input curves. With three channels on both sides the dimensions remain valid.
    baBytes.replace(0, 4, "mBA ");
    const Read baBack = readTag(makeSignature("B2A1"), baBytes, kV4, kRGB, kLab);
    ASSERT_TRUE(baBack.value);
    EXPECT_EQ(std::get<cLUT>(*baBack.value).flags,
              cLUT::HasGrid | cLUT::HasInputCurves | cLUT::InputFromLabV2 | cLUT::OutputToLabV2);
}

TEST(IccTagTypes, MalformedTagsAreErrorsWithTheirMessage)
{
    // The fixtures carry little beyond the field at fault. Where data is missing behind that field
    // too, the expected message shows which check comes first.
    struct Case {
        const char* name;
        const char* sig;
        QByteArray tag;
        const char* message; // null: refused without a record of its own
    } cases[] = {
        {"zero type", "wtpt", bytes([](QDataStream& s) { s << std::uint32_t(0) << std::uint32_t(0); }),
         "Bad icTagBase\n"},
        {"wrong type", "wtpt", bytes([](QDataStream& s) { head(s, "text"); }), "Bad tag signature 74657874 found\n"},
        {"desc count", "desc",
         bytes([](QDataStream& s) {
             head(s, "desc");
             s << std::uint32_t(100);
             s.writeRawData("abcd", 4);
         }),
         "Invalid TextDescriptionType structure\n"},
        {"sf32 of 60 bytes", "chad",
         bytes([](QDataStream& s) {
             head(s, "sf32");
             // Thirteen numbers behind the 8-byte head make 60 bytes, and the eight in the next
             // case make 40. A 3x3 matrix needs nine numbers, 44 bytes.
             for (int i = 0; i < 13; ++i)
                 s << std::int32_t(0);
         }),
         "Bad array size of 5 entries.\n"},
        {"sf32 of 40 bytes", "chad",
         bytes([](QDataStream& s) {
             head(s, "sf32");
             for (int i = 0; i < 8; ++i)
                 s << std::int32_t(0);
         }),
         "Bad array size of 3 entries.\n"},
        {"chrm channels", "chrm",
         bytes([](QDataStream& s) {
             head(s, "chrm");
             s << std::uint16_t(4) << std::uint16_t(0);
         }),
         "Bad channels count 4.\n"},
        {"curve too large", "rTRC",
         bytes([](QDataStream& s) {
             head(s, "curv");
             // One past the limit and with no entries behind it: the count has to be refused
             // before the table's bytes are looked for.
             s << std::uint32_t(65536);
         }),
         "Too large curve table: 65536 items.\n"},
        {"curve longer than its tag", "rTRC",
         bytes([](QDataStream& s) {
             head(s, "curv");
             // This count is allowed, but the tag holds a single entry. The status must not be Ok;
             // no message is checked.
             s << std::uint32_t(30000) << std::uint16_t(0);
         }),
         nullptr},
        {"para type", "rTRC",
         bytes([](QDataStream& s) {
             head(s, "para");
             // Functions 0 to 4 are the defined ones, so 5 is the first unknown number.
             s << std::uint16_t(5) << std::uint16_t(0);
         }),
         "Unknown parametric curve type '5' found.\n"},
        {"lut16 with 17 inputs", "A2B0",
         bytes([](QDataStream& s) {
             head(s, "mft2");
             s << std::uint8_t(17) << std::uint8_t(3) << std::uint8_t(2) << std::uint8_t(0);
             for (int i = 0; i < 11; ++i)
                 s << std::int32_t(0);
         }),
         "Invalid LUT dimensions: 17 inputs, 3 outputs, 2 grid points\n"},
        {"lut16 grid of one point", "A2B0",
         bytes([](QDataStream& s) {
             head(s, "mft2");
             s << std::uint8_t(3) << std::uint8_t(3) << std::uint8_t(1) << std::uint8_t(0);
             for (int i = 0; i < 11; ++i)
                 s << std::int32_t(0);
         }),
         "Invalid LUT dimensions: 3 inputs, 3 outputs, 1 grid points\n"},
        {"lut16 grid larger than the tag", "A2B0",
         bytes([](QDataStream& s) {
             head(s, "mft2");
             // Each dimension is plausible by itself, but 255^8 x 16 samples exceed 64 bits. The
             // size must be recognised as too large and not wrap round to a small number that
             // fits.
             s << std::uint8_t(8) << std::uint8_t(16) << std::uint8_t(255) << std::uint8_t(0);
             for (int i = 0; i < 9; ++i)
                 s << std::int32_t(0);
             s << std::uint16_t(0) << std::uint16_t(0);
         }),
         "Invalid LUT dimensions: 8 inputs, 16 outputs, 255 grid points\n"},
    };
    for (const Case& c : cases) {
        // Created anew for each case and before the read, so record 0 belongs to this tag.
        Orvik::Test::CriticalLogCapture log;
        const Read r = readTag(makeSignature(*reinterpret_cast<const char(*)[5]>(c.sig)), c.tag);
        EXPECT_FALSE(r.value) << c.name;
        EXPECT_NE(r.status, QDataStream::Ok) << c.name;
        if (c.message) {
            EXPECT_EQ(r.status, QDataStream::ReadCorruptData) << c.name;
            // value(0) gives an empty string when nothing was logged, so a missing message fails
            // the comparison without an index out of range.
            EXPECT_EQ(log.records().value(0), QStringLiteral("lib.cmm: ") + QString::fromLatin1(c.message)) << c.name;
        }
    }
}

TEST(IccTagTypes, TextShorterThanItsDirectorySize)
{
    Orvik::Test::CriticalLogCapture log;
    // The tag holds 8 bytes of head and 4 of text, 12 in all, while the directory claims 20.
    const Read r = readTag(makeSignature("cprt"), QByteArray("text\0\0\0\0abcd", 12), kV2, kRGB, kXYZ, 20);
    EXPECT_FALSE(r.value);
    EXPECT_EQ(r.status, QDataStream::ReadCorruptData);
    EXPECT_EQ(log.records().value(0), "lib.cmm: Invalid plane text structure\n");
}

TEST(IccTagTypes, ClutElementChecks)
{
    auto mab = [](std::function<void(QDataStream&)> clut) {
        return bytes([&](QDataStream& s) {
            head(s, "mAB ");
            s << std::uint8_t(3) << std::uint8_t(3) << std::uint16_t(0);
            // The CLUT is the fourth offset field, and it points right behind the 32-byte head.
            s << std::uint32_t(0) << std::uint32_t(0) << std::uint32_t(0) << std::uint32_t(32) << std::uint32_t(0);
            clut(s);
        });
    };
    auto gridHead = [](QDataStream& s, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t precision) {
        // Takes a point count for each of the three inputs, which the clut builder above cannot
        // vary. No samples follow, so the tag ends at 32 + 20 = 52 bytes.
        std::uint8_t g[16] = {a, b, c};
        s.writeRawData(reinterpret_cast<const char*>(g), 16);
        s << precision << std::uint8_t(0) << std::uint16_t(0);
    };
    // The sizes in the messages count from the start of the tag: 2 x 3 x 2 nodes of three 16-bit
    // samples are 72 bytes, and 52 + 72 = 124. For 200 points per input it is 200^3 x 6 + 52 =
    // 48000052.
    struct Case {
        const char* name;
        QByteArray tag;
        const char* message;
    } cases[] = {
        {"short head", mab([](QDataStream& s) { s << std::uint32_t(0); }), "Invalid CLUT structure\n"},
        {"precision 3", mab([&](QDataStream& s) { gridHead(s, 2, 2, 2, 3); }), "Unknow CLUT precission of 3"},
        // Each input's own point count sizes the stored samples: 2 x 3 x 2 nodes of 3.
        {"points per input differ", mab([&](QDataStream& s) { gridHead(s, 2, 3, 2, 2); }),
         "CLUT samples past the tag's end: 124 bytes needed, 52 held\n"},
        {"grid past the tag", mab([&](QDataStream& s) { gridHead(s, 200, 200, 200, 2); }),
         "CLUT samples past the tag's end: 48000052 bytes needed, 52 held\n"},
    };
    for (const Case& c : cases) {
        Orvik::Test::CriticalLogCapture log;
        const Read r = readTag(makeSignature("A2B0"), c.tag);
        EXPECT_FALSE(r.value) << c.name;
        EXPECT_EQ(log.records().value(0), QStringLiteral("lib.cmm: ") + QString::fromLatin1(c.message)) << c.name;
    }
    // An element past the tag's end fails the tag without a message of its own.
    Orvik::Test::CriticalLogCapture log;
    // Nothing follows the head, so the CLUT offset of 32 points exactly at the tag's end.
    QByteArray tag = mab([](QDataStream&) {});
    EXPECT_FALSE(readTag(makeSignature("A2B0"), tag).value);
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(IccTagTypes, HugeRecordCountIsBoundedByTheTag)
{
    const QByteArray tag = bytes([](QDataStream& s) {
        head(s, "mluc");
        // The tag holds 16 bytes of head, one record of 12 and a text of 4, so there is room for
        // one record, whatever the count says. That text starts at 28. A loop that followed the
        // count would run four thousand million times.
        s << std::uint32_t(0xFFFFFFFF) << std::uint32_t(12);
        s.writeRawData("deDE", 4);
        s << std::uint32_t(4) << std::uint32_t(28) << std::uint16_t('A') << std::uint16_t('B');
    });
    // The count is bounded by the records the tag holds.
    const Read r = readTag(makeSignature("desc"), tag);
    ASSERT_TRUE(r.value);
    EXPECT_EQ(std::get<QString>(*r.value), QStringLiteral("AB"));
}

// Each fixture is whole but for the one thing its check refuses, so only
// that check can refuse it; the same tag without the fault reads.
TEST(IccTagTypes, LutChecksRefuseOnTheirOwn)
{
    // Sizes in the LUT, CLUT and matrix messages count from the tag's start: 32 + 20 + 48 = 100
    // for the CLUT, 32 + 48 = 80 for the matrix. The curve message counts from the start of the
    // curve instead, 16 bytes for a curve of two entries. The cases without a message sit right
    // beside a limit, such as 16 inputs against 17, or 8 inputs of a CLUT against 9.
    struct Case {
        const char* name;
        QByteArray tag;
        const char* message; // null: the tag reads
    } cases[] = {
        {"lut16 of 17 inputs without grid", lutTag(false, 17, 3, 0),
         "Invalid LUT dimensions: 17 inputs, 3 outputs, 0 grid points\n"},
        {"lut16 of 17 outputs without grid", lutTag(false, 3, 17, 0),
         "Invalid LUT dimensions: 3 inputs, 17 outputs, 0 grid points\n"},
        {"lut16 of 16 inputs without grid", lutTag(false, 16, 3, 0), nullptr},
        {"lut16 grid of one point holding its samples", lutTag(false, 3, 3, 1),
         "Invalid LUT dimensions: 3 inputs, 3 outputs, 1 grid points\n"},
        {"lut16 input tables of one entry", lutTag(false, 3, 3, 2, 1, 2),
         "Invalid LUT table entries: 1 input, 2 output\n"},
        {"lut16 output tables of one entry", lutTag(false, 3, 3, 2, 2, 1),
         "Invalid LUT table entries: 2 input, 1 output\n"},
        {"lut16 whole", lutTag(false, 3, 3, 2), nullptr},
        {"lut16 one byte short", lutTag(false, 3, 3, 2, 2, 2, 1),
         "LUT tables past the tag's end: 124 bytes needed, 123 held\n"},
        {"lut8 whole", lutTag(true, 3, 3, 2), nullptr},
        {"lut8 one byte short", lutTag(true, 3, 3, 2, 0, 0, 1),
         "LUT tables past the tag's end: 1608 bytes needed, 1607 held\n"},
        {"lutAtoB of 17 inputs", mabTag(17, 3, Element::ACurves, curveSet(17)),
         "Invalid LUT dimensions: 17 inputs, 3 outputs, 0 grid points\n"},
        {"lutAtoB of 16 inputs", mabTag(16, 3, Element::ACurves, curveSet(16)), nullptr},
        {"CLUT precision 0", mabTag(3, 3, Element::Clut, clut(3, 3, 2, 0, 2)), "Unknow CLUT precission of 0"},
        {"CLUT precision 3", mabTag(3, 3, Element::Clut, clut(3, 3, 2, 3, 3)), "Unknow CLUT precission of 3"},
        {"CLUT of one point holding its samples", mabTag(3, 3, Element::Clut, clut(3, 3, 1, 2, 2)),
         "Invalid LUT dimensions: 3 inputs, 3 outputs, 1 grid points\n"},
        {"CLUT whole", mabTag(3, 3, Element::Clut, clut(3, 3, 2, 2, 2)), nullptr},
        {"CLUT of 8 inputs", mabTag(8, 3, Element::Clut, clut(8, 3, 2, 2, 2)), nullptr},
        {"CLUT of 9 inputs", mabTag(9, 3, Element::Clut, clut(9, 3, 2, 2, 2)),
         "Invalid LUT dimensions: 9 inputs, 3 outputs, 2 grid points\n"},
        {"CLUT head one byte short", mabTag(3, 3, Element::Clut, clut(3, 3, 2, 2, 0), 1),
         "Invalid CLUT structure\n"},
        {"CLUT samples one byte short", mabTag(3, 3, Element::Clut, clut(3, 3, 2, 2, 2), 1),
         "CLUT samples past the tag's end: 100 bytes needed, 99 held\n"},
        {"curves whole", mabTag(3, 3, Element::BCurves, curveSet(3)), nullptr},
        {"curves one byte short", mabTag(3, 3, Element::BCurves, curveSet(3), 1),
         "Curve table past the tag's end: 16 bytes needed, 15 held\n"},
        {"matrix whole",
         mabTag(3, 3, Element::Matrix,
                [](QDataStream& s) {
                    // Nine matrix numbers and three offsets. The remainder test picks 0, 4 and 8,
                    // the diagonal; 9 to 11 stay zero, so the offsets are zero too.
                    for (int i = 0; i < 12; ++i)
                        s << std::int32_t(i % 4 == 0 ? 0x10000 : 0);
                }),
         nullptr},
        {"matrix one byte short",
         mabTag(
             3, 3, Element::Matrix,
             [](QDataStream& s) {
                 for (int i = 0; i < 12; ++i)
                     s << std::int32_t(0);
             },
             1),
         "LUT matrix past the tag's end: 80 bytes needed, 79 held\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orvik::Test::CriticalLogCapture log;
        Read r;
        // r is declared outside the macro so that it is still there for the checks below. A
        // refusal has to come back as an empty value; an exception ends the test.
        ASSERT_NO_THROW(r = readTag(makeSignature("A2B0"), c.tag));
        if (!c.message) {
            EXPECT_TRUE(r.value);
            EXPECT_EQ(r.status, QDataStream::Ok);
            // A whole tag must read without a critical record, not merely yield a value.
            EXPECT_TRUE(log.records().isEmpty()) << log.records().join(QString()).toStdString();
            continue;
        }
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.status, QDataStream::ReadCorruptData);
        EXPECT_EQ(log.records().value(0), QStringLiteral("lib.cmm: ") + QString::fromLatin1(c.message));
    }
}

// An 8-bit LUT of a Lab profile: the a and b inputs are shifted by 128
// only when that brings the Lab white closer to the space's white.
TEST(IccTagTypes, Lut8LabShiftIsChosenByTheWhite)
{
    // A 2-point grid whose output channel c is lo[c] or 255 by input c.
    auto lab8 = [](std::uint8_t abLow) {
        return bytes([&](QDataStream& s) {
            lutHead(s, "mft1");
            for (int t = 0; t < 3 * 256; ++t)
                s << std::uint8_t(t);
            // Input c is bit 2 - c of the node number, so the first input varies slowest.
            // Lightness runs from 0 in both cases; the low end of a and b is what the cases
            // change.
            for (int node = 0; node < 8; ++node)
                for (int c = 0; c < 3; ++c)
                    s << std::uint8_t((node >> (2 - c)) & 1 ? 255 : c == 0 ? 0 : abLow);
            for (int t = 0; t < 3 * 256; ++t)
                s << std::uint8_t(t);
        });
    };
    // White in the version 2 encoding of Lab: L* of 100 is 0xFF00, and a* and b* of 0 are 0x8000.
    const std::uint16_t white[3] = {0xFF00, 0x8000, 0x8000};
    struct Case {
        const char* name;
        std::uint8_t abLow;
        bool shift;
    } cases[] = {
        // v x 256 through the 257/256 diagonal lands on the white unshifted.
        {"plain grid", 0, false},
        // a and b run from 256: the shifted white comes out at 0x8001.
        {"grid offset by one step", 1, true},
    };
    // In the plain grid a = 0x8000 becomes 32896 through the matrix, and 32896 x 65280 / 65535 is
    // 32768 again. With a low end of 256 the same input would come out near 32896, about 128 too
    // high, and so the shift is the better choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = readTag(makeSignature("A2B0"), lab8(c.abLow), kV2, kLab, kLab);
        ASSERT_TRUE(r.value);
        const cLUT& lut = std::get<cLUT>(*r.value);
        EXPECT_TRUE(lut.flags & cLUT::HasMatrix);
        EXPECT_EQ(lut.matrix.m[0], 65792) << "257/256 in s15.16";
        EXPECT_EQ(lut.labShift, c.shift);
        std::uint16_t out[3];
        lut.Eval(white, out);
        EXPECT_EQ(out[0], 0xFF00);
        EXPECT_NEAR(out[1], 0x8000, 1);
        EXPECT_NEAR(out[2], 0x8000, 1);
    }
}

// An 8-bit LUT of an RGB profile over Lab: the tags towards the device
// (B2A, gamut, preview) get the 257/256 matrix and keep their samples as
// v x 257; the others keep their matrix and hold each sample as v x 256.
TEST(IccTagTypes, Lut8OfADeviceOverLabByDirection)
{
    struct Case {
        const char* tag;
        bool toDevice;
    } cases[] = {{"A2B0", false}, {"A2B2", false}, {"B2A0", true}, {"B2A1", true}, {"B2A2", true},
                 {"gamt", true},  {"pre0", true},  {"pre1", true}, {"pre2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // typeOf reads the four letters as it would a tag's type, which spares the cast to an
        // array.
        const std::uint32_t sig = typeOf(QByteArray(c.tag, 4));
        const Read r = readTag(sig, lutTag(true, 3, 3, 2), kV2, kRGB, kLab);
        ASSERT_TRUE(r.value);
        const cLUT& lut = std::get<cLUT>(*r.value);
        EXPECT_EQ(lut.matrix.m[0], c.toDevice ? 65792 : 65536);
        ASSERT_EQ(lut.table.size(), 24u);
        // lutTag's grid byte k is k x 37 (mod 256).
        for (std::size_t k = 0; k < lut.table.size(); ++k) {
            // Sample 7 is 7 x 37 = 259, stored as 3: it is held as 771 towards the device and as
            // 768 the other way.
            const int v = int(k * 37) & 0xFF;
            EXPECT_EQ(lut.table[k], c.toDevice ? v * 257 : v * 256) << k;
        }
    }
}

// lut16 tables within 3 of the straight line are dropped as the identity;
// a code further off is a curve the LUT keeps and applies.
TEST(IccTagTypes, Lut16TablesNearTheIdentity)
{
    auto lut16 = [](std::uint16_t middle) {
        return bytes([&](QDataStream& s) {
            lutHead(s, "mft2");
            s << std::uint16_t(3) << std::uint16_t(2);
            for (int c = 0; c < 3; ++c)
                s << std::uint16_t(0) << middle << std::uint16_t(65535);
            for (int n = 0; n < 8; ++n)
                for (int o = 0; o < 3; ++o)
                    s << std::uint16_t((n >> (2 - o)) & 1 ? 65535 : 0);
            for (int c = 0; c < 3; ++c)
                s << std::uint16_t(0) << std::uint16_t(65535);
        });
    };
    // The straight line's middle entry rounds to 32768.
    struct Case {
        std::uint16_t middle;
        // The cases stand on both sides of the limit: 3 away from 32768 is dropped, 4 away is
        // kept.
        bool kept;
    } cases[] = {{32771, false}, {32765, false}, {32772, true}, {32764, true}, {30000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        const Read r = readTag(makeSignature("A2B0"), lut16(c.middle));
        ASSERT_TRUE(r.value);
        const cLUT& lut = std::get<cLUT>(*r.value);
        EXPECT_EQ(bool(lut.flags & cLUT::HasInputCurves), c.kept);
        const std::uint16_t in[3] = {32768, 32768, 32768};
        std::uint16_t out[3];
        lut.Eval(in, out);
        // An input of 32768 lands practically on the middle entry, and the grid and output tables
        // pass it on. For 32771 and 32765 the result must be 32768: the tolerance of 1 is smaller
        // than the 3 they are off, so a table still applied would show.
        EXPECT_NEAR(out[0], c.kept ? c.middle : 32768, 1);
    }
}

// A lut8 holds tables of 256 entries: curves of another length fail the
// write with their message.
TEST(IccTagTypes, Lut8WritesOnlyCurvesOf256Entries)
{
    auto write = [](const cLUT& lut) { return bool(tryWriteTag(makeSignature("A2B0"), TagValue(lut))); };
    struct Case {
        int inEntries, outEntries;
        const char* message; // null: written
    } cases[] = {{256, 256, nullptr},
                 {4096, 256, "LUT8 needs 256 entries on prelinearization\n"},
                 {256, 4096, "LUT8 needs 256 entries on postlinearization\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inEntries << " / " << c.outEntries);
        cLUT lut(2, 3, 3);
        // The tag type decides which layout the writer uses, and with it the rule of 256 entries.
        lut.tagType = makeSignature("mft1");
        const float g = 2.2f;
        cToneCurve in[3], out[3];
        for (int k = 0; k < 3; ++k) {
            // The same gamma of 2.2 is sampled at the length under test, so the cases differ in
            // table length alone.
            in[k].BuildParametric(c.inEntries, 1, &g);
            out[k].BuildParametric(c.outEntries, 1, &g);
        }
        lut.SetCurves(cLUT::InputCurves, in);
        lut.SetCurves(cLUT::OutputCurves, out);
        Orvik::Test::CriticalLogCapture log;
        EXPECT_EQ(write(lut), !c.message);
        // A successful write logs nothing, and value(0) of an empty list equals the empty string
        // expected then.
        EXPECT_EQ(log.records().value(0), c.message ? QStringLiteral("lib.cmm: ") + QString::fromLatin1(c.message)
                                                    : QString());
    }
}

// A lut8 grid is written as each sample's nearest 8-bit code; an "mAB "
// CLUT keeps the precision of its samples through a save.
TEST(IccTagTypes, LutGridsWriteAtTheirPrecision)
{
    // 257 k + 128 lies below the middle between two codes, 257 k + 129 above it.
    const std::uint16_t samples[8] = {0, 128, 129, 257 + 128, 257 + 129, 40000, 65407, 65535};
    // Two points, three inputs and one output give the eight nodes that the samples fill.
    cLUT lut8(2, 3, 1);
    lut8.tagType = makeSignature("mft1");
    lut8.table.assign(std::begin(samples), std::end(samples));
    const QByteArray tag = writeTag(makeSignature("A2B0"), lut8);
    const int grid = 48 + 3 * 256; // head, matrix, three input tables
    // Eight grid bytes and one output table of 256 follow. The tables are written although no
    // curves were set.
    ASSERT_EQ(tag.size(), grid + 8 + 256);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(std::uint8_t(tag[grid + k]), std::lround(samples[k] / 257.0)) << samples[k];

    for (const int precision : {1, 2}) {
        SCOPED_TRACE(precision);
        cLUT ab(2, 3, 3);
        ab.tagType = makeSignature("mAB ");
        ab.precision = precision;
        // 2570 is 10 x 257, so each sample is a whole 8-bit code and one byte holds it without
        // loss. The largest, 23 x 2570 = 59110, stays within 16 bits.
        for (std::size_t i = 0; i < ab.table.size(); ++i)
            ab.table[i] = std::uint16_t(i * 2570); // whole 8-bit codes
        const Read back = readTag(makeSignature("A2B0"), writeTag(makeSignature("A2B0"), ab, kV4), kV4);
        ASSERT_TRUE(back.value);
        const cLUT& got = std::get<cLUT>(*back.value);
        EXPECT_EQ(got.precision, precision);
        EXPECT_EQ(got.table, ab.table);
    }
}
