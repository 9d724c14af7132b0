/*
 * Pins the two mappings between packed 32-bit format codes and PixelFormat channel lists, then the
 * classing of signatures and channel sets into colour spaces. Table tests fix each direction
 * against literal codes, with idsOf building formats and idList flattening them for comparison. A
 * later test sends codes through both directions, which works only while alpha is the sole extra.
 * Inputs without an equivalent give an empty format or 0, and some tests also capture the critical
 * log.
 */
#include "color/ColorFormatCodes.h"

#include "color/ColorTypes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

// Inside the namespace: other files of the batch bring the engine's names in.
namespace Orvik::DataStorage {

namespace {

constexpr std::uint32_t kExtra2 = 2u << 7;
// For R, G, B, A, 0x400 gives A, B, G, R and 0x800 gives A, R, G, B. With both set, alpha moves to
// the front first and the list is then reversed: B, G, R, A.
constexpr std::uint32_t kReversed = 0x400;
constexpr std::uint32_t kLastFirst = 0x800;

PixelFormat idsOf(std::vector<int> ids, int type)
{
    return PixelFormat(ids, type);
}

// Keeps storage order but drops element types, which therefore need a check of their own.
std::vector<int> idList(const PixelFormat& f)
{
    std::vector<int> ids;
    for (int i = 0; i < f.count(); ++i)
        ids.push_back(f.entry(i).id);
    return ids;
}

} // namespace

TEST(ColorFormatCodes, CodeToPixelFormat)
{
    const int R = kChRed, G = kChGreen, B = kChBlue, A = kChAlpha;
    struct Case {
        // Fields of a code: space from bit 16, extras from bit 7, colour channels from bit 3,
        // sample kind in the low bits. So 393369 is 6 << 16 | 1 << 7 | 3 << 3 | 1, meaning RGB,
        // one extra, three channels, kTypeUInt8.
        std::uint32_t code;
        std::vector<int> ids;
        int type;
    } cases[] = {
        {393240, {R, G, B}, kTypeFloat},
        {393369, {R, G, B, A}, kTypeUInt8},
        {396441, {B, G, R, A}, kTypeUInt8},
        {393369 | kLastFirst, {A, R, G, B}, kTypeUInt8},
        {393369 | kReversed, {A, B, G, R}, kTypeUInt8},
        {394265, {B, G, R}, kTypeUInt8},
        {327690, {kChGray}, kTypeUInt16},
        {327817 | kLastFirst, {A, kChGray}, kTypeUInt8},
        {262298, {kChL, kChA, kChB, A}, kTypeUInt16},
        {524450, {kChCyan, kChMagenta, kChYellow, kChBlack, A}, kTypeUInt16},
        // Two extra channels: the pixel format knows alpha alone.
        {393241 | kExtra2, {R, G, B}, kTypeUInt8},
        {0x30019, {}, 0},       // XYZ
        {393240 | 3u, {}, 0},   // sample kind 3
        {393241 | 0x1000, {R, G, B}, kTypeUInt8}, // reserved bit: ignored here
    };
    for (const Case& c : cases) {
        const PixelFormat f = pixelFormatFromColorFormat(c.code);
        EXPECT_EQ(idList(f), c.ids) << c.code;
        // An empty format has no element type to compare, so the 0 in those rows is filler.
        if (f.count()) {
            EXPECT_EQ(f.commonType(), c.type) << c.code;
        }
    }
}

TEST(ColorFormatCodes, FlavourBitGivesEmptyFormatAndRecord)
{
    Orvik::Test::CriticalLogCapture log;
    EXPECT_EQ(pixelFormatFromColorFormat(393369 | 0x2000).count(), 0);
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_EQ(log.records()[0], "lib.cmm: CMM Flavor in color format not supported\n");
}

TEST(ColorFormatCodes, PixelFormatToCode)
{
    const int R = kChRed, G = kChGreen, B = kChBlue, A = kChAlpha;
    struct Case {
        std::vector<int> ids;
        int type;
        // 0 means the format has no code. Alpha, mask and selection behind the colours count as
        // extras, here 3 << 7, but alpha between the colours makes the layout inexpressible.
        std::uint32_t code;
    } cases[] = {
        {{R, G, B, A}, kTypeUInt16, 393370},
        {{B, G, R, A}, kTypeUInt8, 396441},
        {{B, G, R}, kTypeUInt8, 394265},
        {{A, R, G, B}, kTypeUInt8, 393369 | kLastFirst},
        {{A, B, G, R}, kTypeUInt8, 393369 | kReversed},
        {{A, kChGray}, kTypeUInt8, 327817 | kLastFirst},
        {{kChGray, A}, kTypeFloat, 327816},
        {{kChL, kChA, kChB}, kTypeFloat, 262168},
        {{kChBlack, kChYellow, kChMagenta, kChCyan}, kTypeUInt16, 524322 | kReversed},
        {{R, G, B, A, kChMask}, kTypeUInt8, 393241 | kExtra2},
        {{R, A, G, B}, kTypeUInt8, 0},
        {{R, G, B, A, kChMask, kChSelection}, kTypeUInt8, 0x60019 | (3u << 7)},
        {{R, A, G, B, kChMask}, kTypeUInt8, 0},
        {{A, R, G, B, kChMask}, kTypeUInt8, 0}, // mask after the colours: not trailing extras
        {{R, G, B}, kTypeDouble, 0},
        {{kChIndexed}, kTypeUInt8, 0},
        {{R, G}, kTypeUInt8, 0},
        // Seven extra channels fill bits 7..9; eight have no code.
        {{kChGray, 13, 14, 15, 16, 17, 18, 19}, kTypeUInt8, 327689 | 7u << 7},
        {{kChGray, 13, 14, 15, 16, 17, 18, 19, 20}, kTypeUInt8, 0},
        {{R, G, B, kChGray}, kTypeUInt8, 0},
    };
    Orvik::Test::CriticalLogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(colorFormatFromPixelFormat(idsOf(c.ids, c.type)), c.code);
    // One capture spans the whole table, so the rows that map to 0 must stay silent too; mixed
    // element types do leave a record.
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(ColorFormatCodes, MixedElementTypesGiveZeroAndRecord)
{
    const PixelFormat::Entry pairs[] = {
        {kChRed, kTypeUInt8}, {kChGreen, kTypeUInt8}, {kChBlue, kTypeUInt16}, {-1, 0}};
    Orvik::Test::CriticalLogCapture log;
    EXPECT_EQ(colorFormatFromPixelFormat(PixelFormat(pairs)), 0u);
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_EQ(log.records()[0], "lib.cmm: Not identical pixel type in Orvik pixel format not supported\n");
}

TEST(ColorFormatCodes, EveryAlphaOnlyFormatMapsBack)
{
    // The two mappings agree for every space, sample kind and order.
    for (std::uint32_t space : {4u, 5u, 6u, 8u})
        for (std::uint32_t kind : {0u, 1u, 2u})
            for (std::uint32_t extra : {0u, 1u})
                for (std::uint32_t order : {0u, kReversed, kLastFirst, kReversed | kLastFirst}) {
                    // Without extras, last-first only rotates the colours: no format has that order.
                    if (extra == 0 && (order & kLastFirst))
                        continue;
                    const std::uint32_t channels = space == 5 ? 1 : space == 8 ? 4 : 3;
                    const std::uint32_t code = space << 16 | extra << 7 | channels << 3 | kind | order;
                    const PixelFormat f = pixelFormatFromColorFormat(code);
                    // Stops on an empty format, because two empty formats could compare equal
                    // below and hide the failure.
                    ASSERT_GT(f.count(), 0) << code;
                    const std::uint32_t back = colorFormatFromPixelFormat(f);
                    // Compares formats rather than codes, since codes can share a layout: gray
                    // with alpha has two arrangements but four order values.
                    EXPECT_EQ(pixelFormatFromColorFormat(back), f) << code << " -> " << back;
                    // Gray and single-channel pixels carry order bits that change nothing.
                    if (channels > 1 && extra == 1) {
                        // With three or four colours plus alpha, the four orders all differ, so
                        // the code itself must come back unchanged.
                        EXPECT_EQ(back, code);
                    }
                }
}

TEST(ColorFormatCodes, SignaturesAndChannelRules)
{
    using Orvik::CMM::makeSignature;
    EXPECT_EQ(colorSpaceFromSignature(makeSignature("Lab ")), ColorSpace_LAB);
    EXPECT_EQ(colorSpaceFromSignature(makeSignature("GRAY")), ColorSpace_Gray);
    EXPECT_EQ(colorSpaceFromSignature(makeSignature("RGB ")), ColorSpace_RGB);
    EXPECT_EQ(colorSpaceFromSignature(makeSignature("CMYK")), ColorSpace_CMYK);
    EXPECT_EQ(colorSpaceFromSignature(makeSignature("XYZ ")), ColorSpace_Unknown);

    struct Case {
        // Bit 13 is alpha, bit 1 gray, bits 2 to 4 RGB, 5 to 8 CMYK, 9 to 11 Lab, 12 indexed.
        // Exact wants every colour channel of one space, inclusive accepts some of them, and both
        // disregard alpha: 0x2004 is RGB to inclusive alone. Channels of two spaces fail both.
        std::uint32_t set;
        ColorSpaceType exact, inclusive;
    } cases[] = {
        {0x2000, ColorSpace_Unknown, ColorSpace_Unknown},
        {0x2004, ColorSpace_Unknown, ColorSpace_RGB}, // red and alpha
        {0x201C, ColorSpace_RGB, ColorSpace_RGB},
        {0x600, ColorSpace_Unknown, ColorSpace_LAB},
        {0x2E00, ColorSpace_LAB, ColorSpace_LAB},
        {0x120, ColorSpace_Unknown, ColorSpace_CMYK},
        {0x1E0, ColorSpace_CMYK, ColorSpace_CMYK},
        {0x2002, ColorSpace_Gray, ColorSpace_Gray},
        {0x6, ColorSpace_Unknown, ColorSpace_Unknown}, // gray with red
        {0x1000, ColorSpace_Indexed, ColorSpace_Indexed},
        {0x1004, ColorSpace_Unknown, ColorSpace_Unknown},
        {0x220, ColorSpace_Unknown, ColorSpace_Unknown}, // cyan with L
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorSpaceOfChannelsExact(ChannelSet(c.set)), c.exact) << std::hex << c.set;
        EXPECT_EQ(colorSpaceOfChannelsInclusive(ChannelSet(c.set)), c.inclusive) << std::hex << c.set;
    }
    // Both tables are indexed by the enum value, so a new space needs an entry in each, at its own
    // position.
    for (int s = 0; s < ColorSpace_Count; ++s) {
        EXPECT_EQ(colorSpaceOfChannelsExact(ChannelSet(kColorSpaceChannels[s])), ColorSpaceType(s));
        EXPECT_EQ(colorSpaceOfChannelsExact(ChannelSet(kColorSpaceValueChannels[s])), ColorSpaceType(s));
    }
}

} // namespace Orvik::DataStorage
