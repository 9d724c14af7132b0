// How pyramid samples become texels: the layout chosen per channel set,
// hidden channels, and conversions checked against the colour services'
// own run converters.
#include "color/BuiltinProfiles.h"
#include "color/ColorExchange.h"
#include "color/ColorXForm.h"
#include "color/ProcessingFactory.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/LogCapture.h"
#include "view/Texture.h"
#include "view/TextureGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;
using Entry = cTextureGrid::sCacheEntry;

namespace {

// The full tile is 64 texels wide, so the partial one has 32. randomPlane's uniform tile and the
// rectangles chosen in the tests below count on this split.
constexpr int kSide = 96; // one full tile and a partial one each way

CMM::cProfile::ptr_t namedProfile(const char* name)
{
    return cManagerCMM_Profile::instance()->getProfile(QString::fromLatin1(name));
}

// The static is filled on the first call and later calls return the same profile object. A load
// failure is recorded once, in whichever test calls first, so the ICC file has to be installed on
// the machine that runs these tests.
CMM::cProfile::ptr_t adobeRgb()
{
    static CMM::cProfile::ptr_t p = [] {
        CMM::cProfile::ptr_t q(new CMM::cProfile);
        EXPECT_TRUE(q.data()->loadFromFile(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
        return q;
    }();
    return p;
}

// A plane of random samples (one uniform 64x64 tile at the top left); floats in 0..1.
PixelPlane randomPlane(const std::vector<int>& ids, int type, const CMM::cProfile::ptr_t& profile,
                       std::uint32_t seed = 7)
{
    // Float, 16-bit and 8-bit samples have a branch of their own below; a wider type such as
    // double would fall into the byte branch and be filled wrongly laid out, so callers keep to
    // those three.
    const PixelFormat f(ids, type);
    PixelPlane plane(f, ISize{kSide, kSide}, profile ? CMM::toProfileRef(profile) : ProfileRef());
    std::vector<std::uint8_t> bytes(std::size_t(f.pixelSize()) * kSide * kSide);
    std::mt19937 rng(seed);
    const int es = elementSize(type);
    // i counts samples, not pixels or bytes. With three channels, sample 290 is pixel 96, channel
    // 2, which lands at x 0, y 1.
    for (std::size_t i = 0; i < bytes.size() / std::size_t(es); ++i) {
        const std::size_t pixel = i / ids.size(), x = pixel % kSide, y = pixel / kSide;
        // Inside the uniform tile the value depends on the channel alone, so its pixels are
        // identical while its channels differ. The generator advances just for samples outside
        // that tile, so changing the tile's size shifts the random values that follow.
        const std::uint32_t r = (x < 64 && y < 64) ? 0x9E3779B9u * std::uint32_t(i % ids.size() + 1) : rng();
        if (type == kTypeFloat) {
            // The remainder runs from 0 to 10000, so both 0.0 and 1.0 can occur.
            const float v = float(r % 10001) / 10000.0f;
            std::memcpy(&bytes[i * 4], &v, 4);
        } else if (type == kTypeUInt16) {
            const std::uint16_t v = std::uint16_t(r);
            std::memcpy(&bytes[i * 2], &v, 2);
        } else {
            bytes[i] = std::uint8_t(r >> 8);
        }
    }
    // The buffer holds its rows back to back, and the pitch is passed as 0.
    tSetData(plane, plane.rect(), bytes.data(), 0, f);
    return plane;
}

// Ids come back in entry order, which is the order of the bytes in a texel. A padding entry shows
// up as id 0, as in the X8R8G8B8 rows of the layout table.
std::vector<int> idsOf(const PixelFormat& f)
{
    std::vector<int> ids;
    for (int i = 0; i < f.count(); ++i)
        ids.push_back(f.entry(i).id);
    return ids;
}

// The texels of rect (0, 0, kSide, kSide) of level 0.
std::vector<std::uint8_t> converted(Entry& e, std::uint8_t fill = 0xAB)
{
    // The pitch comes from the entry's texel format, so Setup has to run before this helper. The
    // fill value marks bytes that Convert leaves alone.
    const int pitch = kSide * e.texturePixelFormat.pixelSize();
    std::vector<std::uint8_t> bits(std::size_t(pitch) * kSide, fill);
    EXPECT_TRUE(e.Convert(0, IRect(0, 0, kSide, kSide), bits.data(), pitch));
    return bits;
}

// What the colour services' converter makes of the plane's pixels.
std::vector<std::uint8_t> expectedThrough(const PixelPlane& plane, const PixelFormat& src,
                                          const CMM::cProfile::ptr_t& srcProfile, bool alpha,
                                          const CMM::cProfile::ptr_t& monitor)
{
    // Both layouts start with blue, green and red, the byte order of the texels. Without alpha the
    // converter writes three bytes a pixel, which are widened to four further down.
    const PixelFormat out = alpha ? PixelFormat({kChBlue, kChGreen, kChRed, kChAlpha}, kTypeUInt8)
                                  : PixelFormat({kChBlue, kChGreen, kChRed}, kTypeUInt8);
    const CMM::cProcessing::ptr_t p = getColorXForm(src, srcProfile, out, monitor, XFormOptions());
    EXPECT_TRUE(p);
    std::vector<std::uint8_t> in(std::size_t(src.pixelSize()) * kSide * kSide);
    tGetData(plane, plane.rect(), in.data(), 0, src);
    std::vector<std::uint8_t> res(std::size_t(out.pixelSize()) * kSide * kSide);
    // A missing converter has already failed the expectation above; the guard then leaves the
    // result zeroed instead of calling through a null pointer.
    if (p)
        p->process(in.data(), res.data(), kSide * kSide);
    if (alpha)
        return res;
    // Three-byte pixels are spread to four, with 0xAB in the fourth byte just as withoutPadding
    // sets it, so the two buffers can be compared whole. Pixel 2, for example, moves from byte 6
    // to byte 8.
    std::vector<std::uint8_t> padded(std::size_t(4) * kSide * kSide, 0xAB);
    for (int i = 0; i < kSide * kSide; ++i)
        std::memcpy(&padded[std::size_t(i) * 4], &res[std::size_t(i) * 3], 3);
    return padded;
}

// The fourth byte of an X8R8G8B8 texel carries no colour, so it is set to the value
// expectedThrough uses for padding. Other formats pass unchanged, which keeps alpha in the
// comparison. The buffer is taken by value, so the caller's copy stays as it was.
std::vector<std::uint8_t> withoutPadding(std::vector<std::uint8_t> bits, const Entry& e)
{
    if (e.textureFormat == TF_X8R8G8B8)
        for (std::size_t i = 3; i < bits.size(); i += 4)
            bits[i] = 0xAB;
    return bits;
}

} // namespace

// One channel of a space is enough to select its class: 0x08 gives 2 just as 0x1C does. Bits from
// two spaces give 0, as 0x1E does by joining gray's 0x2 to 0x1C. Bit 0x2000 does not take part:
// alone it gives 0, and 0x201C still gives 2.
TEST(TextureSource, ChannelSetFormatClasses)
{
    const struct {
        std::uint32_t set;
        int cls;
    } cases[] = {{0, 0},   {0x2000, 0}, {0x1C, 2}, {0x08, 2}, {0xE00, 4},  {0x200, 4},  {0x1E0, 3}, {0x20, 3},
                 {0x2, 1}, {0x1000, 5}, {0x1E, 0}, {0x3C, 0}, {0x1002, 0}, {0x201C, 2}, {0xFFFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cTextureGrid::channelSetFormat(c.set), c.cls) << std::hex << c.set;
}

// Setup is checked here without a profile or a monitor, so the layout follows from the channels
// present, their sample type and the requested set. A row with one shown channel, or just a mask
// or alpha, has 0 for both colour format codes. Alpha joins the texel when the pyramid has it,
// although the requested set does not name it.
TEST(TextureSource, LayoutTable)
{
    const struct {
        const char* name;
        std::vector<int> ids;
        int type;
        std::uint32_t requested;
        int format;
        std::vector<int> texels;
        std::uint32_t source, output;
    } cases[] = {
        {"gray", {kChGray}, kTypeUInt8, 0x2, TF_L8, {kChGray}, 0, 0},
        {"gray alpha", {kChGray, kChAlpha}, kTypeUInt16, 0x2, TF_A8L8, {kChGray, kChAlpha}, 0, 0},
        {"gray mask", {kChGray, kChMask}, kTypeUInt8, 0x2, TF_L8, {kChGray}, 0, 0},
        {"rgb",
         {kChRed, kChGreen, kChBlue},
         kTypeUInt8,
         0x1C,
         TF_X8R8G8B8,
         {kChBlue, kChGreen, kChRed, 0},
         393241,
         394265},
        {"rgba",
         {kChRed, kChGreen, kChBlue, kChAlpha},
         kTypeUInt8,
         0x1C,
         TF_A8R8G8B8,
         {kChBlue, kChGreen, kChRed, kChAlpha},
         393369,
         396441},
        {"rgb float",
         {kChRed, kChGreen, kChBlue},
         kTypeFloat,
         0x1C,
         TF_X8R8G8B8,
         {kChBlue, kChGreen, kChRed, 0},
         393240,
         394265},
        {"green only", {kChRed, kChGreen, kChBlue}, kTypeUInt8, 0x8, TF_L8, {kChGreen}, 0, 0},
        {"green only, alpha",
         {kChRed, kChGreen, kChBlue, kChAlpha},
         kTypeUInt8,
         0x8,
         TF_A8L8,
         {kChGreen, kChAlpha},
         0,
         0},
        {"cmyk 16",
         {kChCyan, kChMagenta, kChYellow, kChBlack},
         kTypeUInt16,
         0x1E0,
         TF_X8R8G8B8,
         {kChBlue, kChGreen, kChRed, 0},
         524322,
         394265},
        {"lab float alpha",
         {kChL, kChA, kChB, kChAlpha},
         kTypeFloat,
         0xE00,
         TF_A8R8G8B8,
         {kChBlue, kChGreen, kChRed, kChAlpha},
         262296,
         396441},
        {"mask", {kChMask}, kTypeUInt8, 0, TF_A8, {kChMask}, 0, 0},
        {"mask and selection", {kChMask, kChSelection}, kTypeUInt8, 0, TF_A8, {kChMask}, 0, 0},
        {"alpha", {kChAlpha}, kTypeFloat, 0, TF_A8, {kChAlpha}, 0, 0},
        {"gray and red", {kChGray, kChRed}, kTypeUInt8, 0x6, TF_None, {}, 0, 0},
        {"double rgb", {kChRed, kChGreen, kChBlue}, kTypeDouble, 0x1C, TF_None, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataPyramid pyramid(PixelFormat(c.ids, c.type), ISize{70, 70}, ProfileRef());
        Entry e(&pyramid);
        // The capture has to exist before Setup runs, since that is the call whose message is
        // looked for.
        Orvik::Test::CriticalLogCapture log;
        e.Setup(0, int(c.requested), CMM::cProfile::ptr_t());
        EXPECT_EQ(e.textureFormat, c.format);
        EXPECT_EQ(idsOf(e.texturePixelFormat), c.texels);
        EXPECT_EQ(e.sourceColorFormat, c.source);
        EXPECT_EQ(e.outputColorFormat, c.output);
        // Ink and Lab colours go through the working profiles even here.
        EXPECT_EQ(e.mode, c.source == 524322 || c.source == 262296 ? Entry::ConvertedPlanes : Entry::Direct);
        // The message must appear exactly for the rows that end in TF_None; a row with a layout
        // must not log it.
        EXPECT_EQ(log.records().contains(QStringLiteral("lib.dv: Unsupported channel set format\n")),
                  c.format == TF_None);
        // Four bytes hold one texel of the widest layout in the table. Without a layout Convert
        // has to return false.
        std::vector<std::uint8_t> bits(4);
        EXPECT_EQ(e.Convert(0, IRect(0, 0, 1, 1), bits.data(), 4), c.format != TF_None);
    }
}

// Each pixel stores index 1, so the texel must be palette colour 1 and not the index. The palette
// already holds colours in the texel's own layout, which is why the source and output codes are
// equal.
TEST(TextureSource, IndexedPyramidReadsThroughItsPalette)
{
    PaletteRef palette(new DataPalette);
    palette.data()->count = 2;
    palette.data()->colors[1] = 0xFF336699u;
    DataPyramid pyramid(palette, ISize{8, 8}, ProfileRef());
    const std::uint8_t one = 1;
    DataChannel ch(ISize{8, 8}, kTypeUInt8);
    ch.fillRect(IRect(0, 0, 8, 8), &one);
    pyramid.setChannel(kChIndexed, ch, Region(IRect(0, 0, 8, 8)));
    Entry e(&pyramid);
    e.Setup(0, 0x1000, CMM::cProfile::ptr_t());
    EXPECT_EQ(e.textureFormat, TF_A8R8G8B8);
    EXPECT_EQ(e.sourceColorFormat, 396441u);
    EXPECT_EQ(e.outputColorFormat, 396441u);
    // Read as a little-endian integer, the bytes 99 66 33 FF give 0xFF336699, so blue comes first
    // in memory.
    std::uint32_t texel = 0;
    ASSERT_TRUE(e.Convert(0, IRect(3, 3, 4, 4), reinterpret_cast<std::uint8_t*>(&texel), 4));
    EXPECT_EQ(texel, 0xFF336699u);
}

// The plane has no profile here. The expected values are read straight from it as interleaved R,
// G, B bytes, so pixel i has its red at 3i, green at 3i + 1 and blue at 3i + 2.
TEST(TextureSource, HiddenAndSingleChannelsWithoutTransform)
{
    const PixelPlane plane = randomPlane({kChRed, kChGreen, kChBlue}, kTypeUInt8, {});
    DataPyramid pyramid(plane);
    std::vector<std::uint8_t> rgb(std::size_t(3) * kSide * kSide);
    tGetData(plane, plane.rect(), rgb.data(), 0, PixelFormat({kChRed, kChGreen, kChBlue}, kTypeUInt8));

    Entry green(&pyramid);
    // A monitor profile is given on purpose: a single channel is shown as its stored values, so no
    // transform may be set up even then. Its texel is one byte, which is why g is indexed by
    // pixel.
    green.Setup(0, 0x8, namedProfile("*sRGB"));
    EXPECT_FALSE(green.transform);
    const std::vector<std::uint8_t> g = converted(green);
    for (int i = 0; i < kSide * kSide; ++i)
        ASSERT_EQ(g[std::size_t(i)], rgb[std::size_t(i) * 3 + 1]) << i;

    Entry redGreen(&pyramid);
    // 0xC asks for red (0x4) and green (0x8). Hiding blue does not narrow the texel: it stays four
    // bytes wide, and the blue byte has to read as 0.
    redGreen.Setup(0, 0xC, CMM::cProfile::ptr_t());
    EXPECT_TRUE(redGreen.maskedFlag);
    const std::vector<std::uint8_t> rg = converted(redGreen);
    for (int i = 0; i < kSide * kSide; ++i) {
        ASSERT_EQ(rg[std::size_t(i) * 4 + 0], 0) << i;
        ASSERT_EQ(rg[std::size_t(i) * 4 + 1], rgb[std::size_t(i) * 3 + 1]) << i;
        ASSERT_EQ(rg[std::size_t(i) * 4 + 2], rgb[std::size_t(i) * 3 + 0]) << i;
    }

    // 8-bit samples pass a transform-free path unchanged.
    Entry all(&pyramid);
    all.Setup(0, 0x1C, CMM::cProfile::ptr_t());
    const std::vector<std::uint8_t> bgr = converted(all);
    // Texel bytes run blue, green, red and the source bytes red, green, blue, so byte k of a texel
    // is source channel 2 - k.
    for (int i = 0; i < kSide * kSide; ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(bgr[std::size_t(i) * 4 + std::size_t(k)], rgb[std::size_t(i) * 3 + std::size_t(2 - k)])
                << i;
}

// The pyramid's profile and the monitor come from one object, so there is nothing to convert. The
// second Setup on the same entry then has to replace that state: with a different monitor the
// entry gains a transform and leaves Direct mode.
TEST(TextureSource, SameProfileObjectGivesNoTransform)
{
    const CMM::cProfile::ptr_t srgb = namedProfile("*sRGB");
    DataPyramid pyramid(randomPlane({kChRed, kChGreen, kChBlue}, kTypeUInt16, srgb));
    Entry e(&pyramid);
    e.Setup(0, 0x1C, srgb);
    EXPECT_FALSE(e.transform);
    EXPECT_FALSE(e.processing);
    EXPECT_EQ(e.mode, Entry::Direct);
    e.Setup(0, 0x1C, adobeRgb());
    EXPECT_TRUE(e.transform);
    EXPECT_EQ(e.mode, Entry::ConvertedPlanes);
}

// The table covers both ends of each range, values outside 0..1, which are clamped, and one value
// inside. For 16 bits, 32768 gives (32767 + 127) / 257, which is 127 in whole numbers. For
// doubles, 0.25 gives 0.75 * 255 = 191.25, so 191.
TEST(TextureSource, InkChannelShowsInverted)
{
    const struct {
        int type;
        double value;
        std::uint8_t byte;
    } cases[] = {{kTypeUInt8, 0, 255},     {kTypeUInt8, 255, 0},      {kTypeUInt16, 0, 255},
                 {kTypeUInt16, 65535, 0},  {kTypeUInt16, 32768, 127}, {kTypeFloat, 0.0, 255},
                 {kTypeFloat, 1.0, 0},     {kTypeFloat, -0.5, 255},   {kTypeFloat, 2.0, 0},
                 {kTypeDouble, 0.25, 191}, {kTypeFloat, 0.999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Eight bytes hold the widest sample type, a double. The value is copied in with memcpy
        // because the converter takes raw bytes plus a type code.
        std::uint8_t raw[8] = {};
        if (c.type == kTypeUInt8)
            raw[0] = std::uint8_t(c.value);
        else if (c.type == kTypeUInt16) {
            const std::uint16_t v = std::uint16_t(c.value);
            std::memcpy(raw, &v, 2);
        } else if (c.type == kTypeFloat) {
            const float v = float(c.value);
            std::memcpy(raw, &v, 4);
        } else {
            std::memcpy(raw, &c.value, 8);
        }
        // 0x55 is not an expected result of any case, so a converter that writes nothing fails the
        // check.
        std::uint8_t out = 0x55;
        invertToBytes(&out, raw, c.type, 1, 1, 1, 1, 0, 0);
        EXPECT_EQ(out, c.byte);
    }
    // NaN fails every ordered comparison, so clamping code can let it slip through; it has to end
    // as 0, the same byte as full ink.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::uint8_t out = 0x55;
    invertToBytes(&out, &nan, kTypeFloat, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(out, 0);

    // A CMYK pyramid shown as one ink: tiled and uniform tiles alike.
    const PixelPlane plane = randomPlane({kChCyan, kChMagenta, kChYellow, kChBlack}, kTypeUInt16, {});
    DataPyramid pyramid(plane);
    Entry e(&pyramid);
    // 0x40 selects magenta alone, so the texture has one byte a texel and the loop below can index
    // it by pixel.
    e.Setup(0, 0x40, CMM::cProfile::ptr_t());
    ASSERT_EQ(e.textureFormat, TF_L8);
    std::vector<std::uint16_t> magenta(std::size_t(kSide) * kSide);
    getData(*plane.getChannel(kChMagenta), plane.rect(), magenta.data(), 0);
    const std::vector<std::uint8_t> bits = converted(e);
    // The division by 257 takes 16 bits to 8, and adding 127 first rounds to the nearest byte. A
    // sample of 0 gives 65662 / 257 = 255 and 65535 gives 127 / 257 = 0.
    for (int i = 0; i < kSide * kSide; ++i)
        ASSERT_EQ(bits[std::size_t(i)], (65535u - magenta[std::size_t(i)] + 127u) / 257u) << i;
}

// Every space and sample type against the colour services: the same transform
// and the same bits, through converted planes.
TEST(TextureSource, ConversionsMatchTheColourServices)
{
    // Gray has no row in this table because it is shown without a transform, which
    // GrayShowsDirectlyAndFloatOneIsWhite checks.
    const CMM::cProfile::ptr_t monitor = namedProfile("*sRGB");
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t cmyk = m->getProfile(m->workingProfileName(ColorSpace_CMYK));
    const CMM::cProfile::ptr_t lab = m->getProfile(m->workingProfileName(ColorSpace_LAB));
    const struct {
        const char* name;
        std::vector<int> ids;
        std::uint32_t set;
        CMM::cProfile::ptr_t profile;
    } spaces[] = {
        {"rgb", {kChRed, kChGreen, kChBlue}, 0x1C, adobeRgb()},
        {"rgba", {kChRed, kChGreen, kChBlue, kChAlpha}, 0x1C, adobeRgb()},
        {"cmyk", {kChCyan, kChMagenta, kChYellow, kChBlack}, 0x1E0, cmyk},
        {"cmyka", {kChCyan, kChMagenta, kChYellow, kChBlack, kChAlpha}, 0x1E0, cmyk},
        {"lab", {kChL, kChA, kChB}, 0xE00, lab},
        {"laba", {kChL, kChA, kChB, kChAlpha}, 0xE00, lab},
    };
    for (const auto& s : spaces)
        for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
            SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type));
            const PixelPlane plane = randomPlane(s.ids, type, s.profile);
            DataPyramid pyramid(plane);
            Entry e(&pyramid);
            e.Setup(0, int(s.set), monitor);
            // With no processing the comparison below would say little, so the test stops here.
            ASSERT_TRUE(e.processing);
            EXPECT_EQ(e.mode, Entry::ConvertedPlanes);
            // The table lists alpha last where a space has it, so looking at the final id is
            // enough.
            const bool alpha = s.ids.back() == kChAlpha;
            const std::vector<std::uint8_t> want =
                expectedThrough(plane, PixelFormat(s.ids, type), s.profile, alpha, monitor);
            EXPECT_EQ(withoutPadding(converted(e), e), want);
            // Converted once: a second read comes from the planes as they are.
            EXPECT_TRUE(e.convertedPlanes.level(0).dirty.isEmpty() ||
                        e.convertedPlanes.level(0).dirty.colorRegion().isEmpty());
            // The second read starts from a different fill. An equal result shows that the
            // compared bytes are written by Convert and not left over from the buffer.
            EXPECT_EQ(withoutPadding(converted(e, 0x11), e), want);
        }
}

// 8-bit R, G, B planes go through the transform plane to plane: the same
// planes as interleaving, converting and deinterleaving, for whole and
// partial tiles, a uniform tile, odd rectangles and hidden channels (those
// interleave), with AVX2 and without (the plane path declines).
TEST(TextureSource, PlanarDisplayConversionEqualsTheInterleavedOne)
{
    const CMM::cProfile::ptr_t monitor = namedProfile("*sRGB");
    const struct {
        std::vector<int> ids;
        std::uint32_t set;
    } cases[] = {{{kChRed, kChGreen, kChBlue}, 0x1C},
                 {{kChRed, kChGreen, kChBlue, kChAlpha}, 0x1C},
                 {{kChRed, kChGreen, kChBlue, kChAlpha}, 0x14}};
    // The first rectangle covers one full tile and three partial ones. The third takes one column
    // on either side of the tile edge at 64, and the last is the single first pixel of the bottom
    // right tile.
    const IRect rects[] = {IRect(0, 0, kSide, kSide), IRect(3, 5, 90, 77), IRect(63, 0, 65, kSide),
                           IRect(64, 64, 65, 65)};
    for (const auto& c : cases)
        for (const bool avx2 : {false, true}) {
            SCOPED_TRACE(std::to_string(c.ids.size()) + " channels, set " + std::to_string(c.set) + ", AVX2 " +
                         std::to_string(avx2));
            // The level is chosen before Setup and the conversions, so everything in this pass
            // runs under it. 0 is the pass without AVX2; -1 is also the value restored at the end.
            Simd::setAvx2Override(avx2 ? -1 : 0);
            const PixelPlane source = randomPlane(c.ids, kTypeUInt8, adobeRgb(), 13);
            DataPyramid pyramid(source);
            Entry e(&pyramid);
            e.Setup(0, int(c.set), monitor);
            ASSERT_TRUE(e.processing && e.transform);
            const PixelFormat& out = e.outputPixelFormat;
            // The scratch buffers hold one 64 x 64 tile, as source pixels in one and converted
            // pixels in the other, however large the rectangle is.
            std::vector<std::uint8_t> in(std::size_t(64 * 64) * std::size_t(e.sourcePixelFormat.pixelSize()), 0);
            std::vector<std::uint8_t> mid(std::size_t(64 * 64) * std::size_t(out.pixelSize()));
            for (const IRect& r : rects) {
                PixelPlane planar(out, ISize{kSide, kSide}), interleaved(out, ISize{kSide, kSide});
                // The two calls differ in the last argument: with the transform the conversion may
                // go plane to plane, and without it the samples are interleaved.
                convertPlaneTiles(pyramid, 0, planar, r, *e.processing, e.sourcePixelFormat, out, in.data(),
                                  mid.data(), e.transform.get());
                convertPlaneTiles(pyramid, 0, interleaved, r, *e.processing, e.sourcePixelFormat, out, in.data(),
                                  mid.data());
                // The buffers start with different bytes, so a read that fills neither cannot pass
                // as equal. The whole planes are compared, not just r, so a stray write by one
                // path outside the rectangle shows up too.
                std::vector<std::uint8_t> a(std::size_t(out.pixelSize()) * kSide * kSide), b(a.size(), 1);
                tGetData(planar, planar.rect(), a.data(), 0, out);
                tGetData(interleaved, interleaved.rect(), b.data(), 0, out);
                EXPECT_EQ(a, b) << r.left << ", " << r.top << " to " << r.right << ", " << r.bottom;
            }
        }
    // The last pass already leaves -1 behind; setting it again keeps later tests independent of
    // the order of the loop.
    Simd::setAvx2Override(-1);
}

// The gray plane's profile and the monitor differ on purpose: gray must still get no transform.
// Its texels are then the samples reduced to 8 bits by the ordinary pixel transfer.
TEST(TextureSource, GrayShowsDirectlyAndFloatOneIsWhite)
{
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        const PixelPlane plane = randomPlane({kChGray}, type, namedProfile("*sRGB"));
        DataPyramid pyramid(plane);
        Entry e(&pyramid);
        e.Setup(0, 0x2, adobeRgb());
        EXPECT_FALSE(e.transform);
        std::vector<std::uint8_t> want(std::size_t(kSide) * kSide);
        tGetData(plane, plane.rect(), want.data(), 0, PixelFormat(std::vector<int>{kChGray}, kTypeUInt8));
        EXPECT_EQ(converted(e), want);
    }
    // Through a transform, 1.0 enters as 65535 and white leaves as 255.
    PixelPlane white(PixelFormat({kChRed, kChGreen, kChBlue}, kTypeFloat), ISize{4, 4},
                     CMM::toProfileRef(adobeRgb()));
    const float ones[3] = {1.0f, 1.0f, 1.0f};
    white.fillRect(white.rect(), ones, PixelFormat({kChRed, kChGreen, kChBlue}, kTypeFloat));
    DataPyramid pyramid(white);
    Entry e(&pyramid);
    e.Setup(0, 0x1C, namedProfile("*sRGB"));
    ASSERT_TRUE(e.processing);
    std::uint32_t texel = 0;
    ASSERT_TRUE(e.Convert(0, IRect(1, 1, 2, 2), reinterpret_cast<std::uint8_t*>(&texel), 4));
    // The top byte is padding in this layout and is masked off before the comparison.
    EXPECT_EQ(texel & 0xFFFFFFu, 0xFFFFFFu);
}

// An ink or Lab image without a profile used to show whatever the texture
// memory held: it now goes through the working profile of its space.
TEST(TextureSource, InkAndLabWithoutProfileUseTheWorkingProfile)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t monitor = namedProfile("*sRGB");
    const struct {
        std::vector<int> ids;
        std::uint32_t set;
        ColorSpaceType space;
    } cases[] = {{{kChCyan, kChMagenta, kChYellow, kChBlack}, 0x1E0, ColorSpace_CMYK},
                 {{kChL, kChA, kChB}, 0xE00, ColorSpace_LAB}};
    for (const auto& c : cases)
        for (const CMM::cProfile::ptr_t& screen : {monitor, CMM::cProfile::ptr_t()}) {
            SCOPED_TRACE(int(c.space));
            const PixelPlane plane = randomPlane(c.ids, kTypeUInt8, {});
            DataPyramid pyramid(plane);
            Entry e(&pyramid);
            e.Setup(0, int(c.set), screen);
            ASSERT_TRUE(e.processing);
            const CMM::cProfile::ptr_t working = m->getProfile(m->workingProfileName(c.space));
            const CMM::cProfile::ptr_t shown =
                screen ? screen : m->getProfile(m->workingProfileName(ColorSpace_RGB));
            EXPECT_EQ(withoutPadding(converted(e), e),
                      expectedThrough(plane, PixelFormat(c.ids, kTypeUInt8), working, false, shown));
        }
}

// Should the colour services give no transform, an ink or Lab level has
// none of the blue, green and red bytes laid out: they read as black, not
// as whatever the texture memory held.
TEST(TextureSource, InkAndLabWithoutATransformReadAsBlack)
{
    const std::vector<int> lab{kChL, kChA, kChB}, cmyk{kChCyan, kChMagenta, kChYellow, kChBlack};
    const struct {
        const std::vector<int>* ids;
        std::uint32_t set;
    } cases[] = {{&lab, 0xE00}, {&cmyk, 0x1E0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        DataPyramid pyramid(randomPlane(*c.ids, kTypeUInt8, {}));
        Entry e(&pyramid);
        // Setup runs normally first, and its outcome is then taken apart by hand to imitate a
        // transform that could not be made. The transform, processing, converted planes and mode
        // are changed together, so nothing of the normal path remains for Convert to use.
        e.Setup(0, int(c.set), namedProfile("*sRGB"));
        e.transform.reset();
        e.processing.reset();
        e.convertedPlanes.clear();
        e.mode = Entry::Direct;
        std::uint8_t texels[4 * 4];
        // The filler is not black, so a colour byte that Convert skips fails the test. The fourth
        // byte of each texel is not checked.
        std::memset(texels, 0xAA, sizeof texels);
        ASSERT_TRUE(e.Convert(0, IRect(0, 0, 2, 2), texels, 8));
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(texels[4 * i + k], 0) << i << " " << k;
    }
}

// A hidden Lab channel cannot simply be zeroed in the result the way a hidden blue is, since it
// feeds the transform. The expected picture is built by converting a copy of the plane whose b is
// neutral everywhere.
TEST(TextureSource, HiddenLabChannelReadsAsNeutral)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t lab = m->getProfile(m->workingProfileName(ColorSpace_LAB));
    const CMM::cProfile::ptr_t monitor = namedProfile("*sRGB");
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        SCOPED_TRACE(type);
        const PixelPlane plane = randomPlane({kChL, kChA, kChB}, type, lab);
        DataPyramid pyramid(plane);
        Entry e(&pyramid);
        e.Setup(0, 0x600, monitor); // L and a; b hidden
        ASSERT_TRUE(e.processing);
        // The same pixels with b set to the b of Lab (50, 0, 0).
        PixelPlane neutral = plane;
        std::uint8_t value[32] = {};
        const PixelFormat f({kChL, kChA, kChB}, type);
        // How neutral b is stored depends on the sample type, so the colour services supply the
        // sample instead of a constant written here.
        ColorExchange(50.0f, 0.0f, 0.0f).getValues(f, lab, value, XFormOptions());
        // offset(2) is where b starts in the three-channel pixel. The one-channel format limits
        // the fill to b, so L and a keep their random samples.
        neutral.fillRect(neutral.rect(), value + f.offset(2), PixelFormat(std::vector<int>{kChB}, type));
        EXPECT_EQ(withoutPadding(converted(e), e), expectedThrough(neutral, f, lab, false, monitor));
    }
}

// The display transforms with compile-time formats give the colour services'
// bits for every source format, alpha carried or made opaque.
TEST(TextureSource, DisplayTransformsMatchTheRunConverters)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t monitor = namedProfile("*sRGB");
    const std::uint32_t codes[] = {262168, 262169, 262170, 262296, 262297, 262298, 327688, 327689,
                                   327690, 327816, 327817, 327818, 393240, 393241, 393242, 393368,
                                   393369, 393370, 524320, 524321, 524322, 524448, 524449, 524450};
    std::mt19937 rng(3);
    // Both output codes are tried with each source, so alpha present on one side and absent on the
    // other is covered as well.
    for (std::uint32_t code : codes)
        for (std::uint32_t out : {394265u, 396441u}) {
            SCOPED_TRACE(std::to_string(code) + " -> " + std::to_string(out));
            // These bits choose a profile that fits the code: 393241 >> 16 is 6, which takes Adobe
            // RGB, and 524322 >> 16 is 8, which falls through to the CMYK working profile.
            const std::uint32_t space = (code >> 16) & 0x1F;
            const CMM::cProfile::ptr_t source =
                space == 6 ? adobeRgb()
                           : m->getProfile(m->workingProfileName(space == 4   ? ColorSpace_LAB
                                                                 : space == 5 ? ColorSpace_Gray
                                                                              : ColorSpace_CMYK));
            const CMM::cXForm::ptr_t t = m->xformManager()->getXForm(source, std::int32_t(code), monitor,
                                                                     std::int32_t(out), XFormOptions());
            ASSERT_TRUE(t);
            // Both converters are built from the same transform, so a difference in the output
            // comes from the pixel loops and not from the colour data.
            const CMM::cProcessing::ptr_t mine = makeDisplayProcessing(t), theirs = createCMMProcessing(t);
            ASSERT_TRUE(mine && theirs);
            // The input is sized for the largest pixel, five samples of four bytes, giving 6000
            // bytes for 300 pixels plus 64 spare. Smaller formats read just the front of it.
            const int n = 300, bytes = 5 * 4 * n;
            std::vector<std::uint8_t> in(std::size_t(bytes) + 64);
            for (auto& b : in)
                b = std::uint8_t(rng());
            // Random bytes read as floats would mostly be huge or tiny values, so float formats
            // get their samples written again. The remainder 0..1500 maps to -0.25..1.25, which
            // exercises clamping at both ends.
            if ((code & 7) == 0) // floats in -0.25..1.25, a NaN among them
                for (int i = 0; i < bytes / 4; ++i) {
                    const float v = i == 7 ? std::numeric_limits<float>::quiet_NaN()
                                           : float(rng() % 1501) / 1000.0f - 0.25f;
                    std::memcpy(&in[std::size_t(i) * 4], &v, 4);
                }
            // Both buffers start with the same byte, so an output byte that neither converter
            // writes does not count as a difference.
            std::vector<std::uint8_t> a(std::size_t(4) * n, 1), b(std::size_t(4) * n, 1);
            mine->process(in.data(), a.data(), n);
            theirs->process(in.data(), b.data(), n);
            EXPECT_EQ(a, b);
        }
    // Spaces without a display transform get none.
    EXPECT_FALSE(makeDisplayProcessing(CMM::cXForm::ptr_t()));
}

// Without a profile or monitor the entry stays in Direct mode, and the texels must equal what the
// ordinary pixel transfer gives for blue, green, red, alpha.
TEST(TextureSource, DirectReadsEqualThePlaneInTextureLayout)
{
    const PixelFormat bgra({kChBlue, kChGreen, kChRed, kChAlpha}, kTypeUInt8);
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        SCOPED_TRACE(type);
        const PixelPlane plane = randomPlane({kChRed, kChGreen, kChBlue, kChAlpha}, type, {});
        DataPyramid pyramid(plane);
        Entry e(&pyramid);
        e.Setup(0, 0x1C, CMM::cProfile::ptr_t());
        ASSERT_EQ(e.mode, Entry::Direct);
        std::vector<std::uint8_t> want(std::size_t(4) * kSide * kSide);
        tGetData(plane, plane.rect(), want.data(), 0, bgra);
        EXPECT_EQ(converted(e), want);
        // A rectangle reaching past the level writes only its inside.
        std::vector<std::uint8_t> edge(std::size_t(4) * 64 * 64, 0xAB);
        // The rectangle is 64 texels wide, but the level ends at 96, so 32 columns and rows lie
        // inside. Texel (31, 31) is the level's last pixel (95, 95), and texel (32, 32) is the
        // first outside on both axes and must keep its 0xAB.
        ASSERT_TRUE(e.Convert(0, IRect(64, 64, 128, 128), edge.data(), 4 * 64));
        EXPECT_EQ(edge[std::size_t(4) * (31 * 64 + 31)], want[std::size_t(4) * (95 * kSide + 95)]);
        EXPECT_EQ(edge[std::size_t(4) * (32 * 64 + 32)], 0xAB);
    }
}

// Direct reads of texture tiles inside a wider grid, on the current level
// and a coarser one, follow a change made between two conversions.
TEST(TextureSource, DirectReadsFollowChangesBetweenConversions)
{
    const std::vector<int> ids = {kChRed, kChGreen, kChBlue, kChAlpha};
    const PixelFormat rgba(ids, kTypeUInt8);
    PixelPlane plane(rgba, ISize{320, 200});
    std::vector<std::uint8_t> bytes(std::size_t(4) * 320 * 200);
    std::mt19937 rng(11);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(rng() >> 8);
    tSetData(plane, plane.rect(), bytes.data(), 0, rgba);
    DataPyramid pyramid(plane);
    Entry e(&pyramid);
    e.Setup(0, 0x1C, CMM::cProfile::ptr_t());
    ASSERT_EQ(e.mode, Entry::Direct);
    const PixelFormat bgra({kChBlue, kChGreen, kChRed, kChAlpha}, kTypeUInt8);
    // The buffer is always 128 x 128 texels. Level 1 is 100 rows high, so a read there leaves the
    // rows from 100 down at 0xAB.
    auto convert = [&](int level, const IRect& r) {
        std::vector<std::uint8_t> bits(std::size_t(4) * 128 * 128, 0xAB);
        EXPECT_TRUE(e.Convert(level, r, bits.data(), 4 * 128));
        return bits;
    };
    // The whole level, five tiles wide, in one conversion.
    {
        std::vector<std::uint8_t> all(std::size_t(4) * 320 * 200, 0xAB), whole(all.size());
        ASSERT_TRUE(e.Convert(0, plane.rect(), all.data(), 4 * 320));
        tGetData(plane, plane.rect(), whole.data(), 4 * 320, bgra);
        EXPECT_EQ(all, whole);
    }
    // Two by two tiles of a five-tile-wide grid.
    const IRect r0(64, 64, 192, 192);
    std::vector<std::uint8_t> want(std::size_t(4) * 128 * 128);
    tGetData(plane, r0, want.data(), 4 * 128, bgra);
    EXPECT_EQ(convert(0, r0), want);
    // Both levels are converted once before the change. This way the later reads would expose
    // anything kept from the first conversion.
    const std::vector<std::uint8_t> before = convert(1, IRect(0, 0, 128, 128));

    // One sample value per channel over level 0's (128, 128, 256, 192):
    // level 1's (64, 64, 128, 96) holds the same values.
    const std::uint8_t value[4] = {10, 20, 30, 40};
    PixelPlane patch(rgba, ISize{128, 64});
    for (int k = 0; k < 4; ++k)
        patch.getWritableChannel(ids[std::size_t(k)])->fillRect(patch.rect(), &value[k]);
    // The patch goes straight into the pyramid, with no flushUpdates before the next conversion.
    // The vectors want and before are copies, so they still hold the old texels for the area
    // outside the patch.
    pyramid.copyData(patch, patch.getChannels(), patch.rect(), IPoint{128, 128});
    const std::vector<std::uint8_t> after0 = convert(0, r0);
    const std::vector<std::uint8_t> after1 = convert(1, IRect(0, 0, 128, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const std::size_t at = std::size_t(4) * std::size_t(y * 128 + x);
            // Buffer coordinates are level coordinates minus the origin of the rectangle read. At
            // level 0 that is (64, 64), so the patch at (128, 128) begins at 64 and its bottom at
            // 192 becomes 128. Level 1 is read from (0, 0), so its bounds need no shift.
            const bool in0 = x >= 64 && y >= 64 && y < 128;
            const bool in1 = x >= 64 && y >= 64 && y < 96;
            for (int c = 0; c < 4; ++c) {
                // The values are listed as R, G, B, A but texels run B, G, R, A: byte 0 takes 30,
                // byte 1 takes 20, byte 2 takes 10 and byte 3 takes 40.
                const std::uint8_t v = value[c == 3 ? 3 : 2 - c]; // B, G, R, A
                ASSERT_EQ(after0[at + std::size_t(c)], in0 ? v : want[at + std::size_t(c)]) << x << "," << y;
                if (y < 100) { // level 1 is 160 x 100
                    ASSERT_EQ(after1[at + std::size_t(c)], in1 ? v : before[at + std::size_t(c)]) << x << "," << y;
                }
            }
        }
}
