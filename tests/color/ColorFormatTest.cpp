/*
 * Exercises the routines that move one pixel between its stored layout and 16-bit working slots,
 * along with the codes and signature lookups behind them. A code selects an unpacker or packer;
 * unpackOne and packOne run it on a single pixel and check that the returned pointer lies exactly
 * past the stored samples. Working slots hold the colours in canonical order with the extra behind
 * them, whatever the stored order. Codes that cannot be handled must select a null routine.
 */
#include "color/ColorFormat.h"

#include "color/ColorTypes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Orvik::CMM;

namespace {

// Runs the unpacker on one pixel; src must hold exactly the colours plus extras of the code, or
// the end check fails. Slots start as 0xEEEE, so one left unwritten shows up in a comparison.
template <class T> std::vector<std::uint16_t> unpackOne(std::uint32_t code, std::vector<T> src)
{
    const Unpacker u = selectUnpacker(code);
    EXPECT_NE(u, nullptr);
    std::vector<std::uint16_t> w(kWorkingSlots, 0xEEEE);
    const std::uint8_t* end = u(reinterpret_cast<const std::uint8_t*>(src.data()), w.data(), cColorFormat(code).samples());
    EXPECT_EQ(end, reinterpret_cast<const std::uint8_t*>(src.data() + src.size()));
    return w;
}

// Callers list just the slots they care about; the rest become 0 up to the full slot count. That
// matters for gray with an extra, where the packer reads slot 3. n is the expected number of
// stored samples.
template <class T> std::vector<T> packOne(std::uint32_t code, std::vector<std::uint16_t> w, std::size_t n)
{
    const Packer p = selectPacker(code);
    EXPECT_NE(p, nullptr);
    w.resize(kWorkingSlots);
    std::vector<T> dst(n);
    std::uint8_t* end = p(w.data(), reinterpret_cast<std::uint8_t*>(dst.data()), cColorFormat(code).samples());
    EXPECT_EQ(end, reinterpret_cast<std::uint8_t*>(dst.data() + n));
    return dst;
}

std::vector<std::uint16_t> head(const std::vector<std::uint16_t>& w, std::size_t n)
{
    return {w.begin(), w.begin() + std::ptrdiff_t(n)};
}

} // namespace

TEST(ColorFormat, CodesSpacesAndChannelCounts)
{
    EXPECT_EQ(kRgbA8.code(), cColorFormat::make(6, 3, 1, 1).code());
    EXPECT_EQ(kBgra8.code(), cColorFormat::make(6, 3, 1, 1, true, true).code());
    EXPECT_EQ(kBgr8.code(), cColorFormat::make(6, 3, 0, 1, true).code());
    EXPECT_EQ(kCmyk16.bytesPerPixel(), 8);
    EXPECT_EQ(deviceFormat16(4), 34u);

    struct Case {
        const char* sig;
        int space, channels;
    } cases[] = {{"XYZ ", 3, 3}, {"Lab ", 4, 3}, {"GRAY", 5, 1}, {"RGB ", 6, 3}, {"CMY ", 7, 3},
                 {"CMYK", 8, 4}, {"YCbr", 9, 3}, {"LuvK", 11, 4}, {"Yxy ", 14, 3}, {"2CLR", 0, 2},
                 {"5CLR", 0, 5}, {"MCH5", 0, 5}, {"6CLR", 15, 6}, {"MCH9", 18, 9}, {"FCLR", 24, 15},
                 {"MCHF", 24, 15}, {"abcd", 0, 3}};
    // The first character of nCLR and the last of MCHn is a hex digit, so F means 15 channels.
    // From 6 channels up the space is the count plus 9 (6 gives 15, 15 gives 24); below that it is
    // 0. An unknown signature also gives 0, but with 3 channels.
    for (const Case& c : cases) {
        const std::uint32_t sig = makeSignature(*reinterpret_cast<const char(*)[5]>(c.sig));
        EXPECT_EQ(colorSpaceFromSignature(sig), c.space) << c.sig;
        EXPECT_EQ(channelCountOfSpace(sig), c.channels) << c.sig;
    }
    const std::uint16_t *w = nullptr, *b = nullptr;
    EXPECT_EQ(spaceWhiteAndBlack(makeSignature("Lab "), &w, &b), 3);
    EXPECT_EQ(w[0], 0xFF00);
    EXPECT_EQ(b[1], 0x8000);
    EXPECT_EQ(spaceWhiteAndBlack(makeSignature("CMYK"), &w, nullptr), 4);
    EXPECT_EQ(w[3], 0);
    // The address of w itself serves as a marker that no white table can share. It is only
    // compared, never read through, and proves that a return of 0 leaves the outputs alone.
    const std::uint16_t* untouched = reinterpret_cast<const std::uint16_t*>(&w);
    w = untouched;
    EXPECT_EQ(spaceWhiteAndBlack(makeSignature("XYZ "), &w, &b), 0);
    EXPECT_EQ(w, untouched);
}

TEST(ColorFormat, OrdersMoveSamplesAsLaidOut)
{
    using B = std::vector<std::uint8_t>;
    using W = std::vector<std::uint16_t>;
    // 396441: bytes B, G, R, A -> working R, G, B, A, and back.
    EXPECT_EQ(head(unpackOne<std::uint8_t>(kBgra8.code(), {1, 2, 3, 4}), 4), (W{3 * 257, 2 * 257, 1 * 257, 4 * 257}));
    EXPECT_EQ(packOne<std::uint8_t>(kBgra8.code(), {3 * 257, 2 * 257, 1 * 257, 4 * 257}, 4), (B{1, 2, 3, 4}));
    EXPECT_EQ(head(unpackOne<std::uint8_t>(kBgr8.code(), {1, 2, 3}), 3), (W{3 * 257, 2 * 257, 257}));
    // Gray with one extra: G, A -> G, G, G, A; packing takes slots 0 and 3.
    EXPECT_EQ(head(unpackOne<std::uint8_t>(kGrayA8.code(), {10, 20}), 4), (W{2570, 2570, 2570, 5140}));
    EXPECT_EQ(packOne<std::uint8_t>(kGrayA8.code(), {2570, 1, 1, 5140}, 2), (B{10, 20}));
    const std::uint32_t grayRev = kGrayA8.code() | 0x400; // A, G
    EXPECT_EQ(head(unpackOne<std::uint8_t>(grayRev, {20, 10}), 4), (W{2570, 2570, 2570, 5140}));
    EXPECT_EQ(packOne<std::uint8_t>(grayRev, {2570, 1, 1, 5140}, 2), (B{20, 10}));
    // RGB + A in 16 bits: reversed A,B,G,R; last first A,R,G,B; both B,G,R,A.
    const W rgba{1, 2, 3, 4};
    EXPECT_EQ(packOne<std::uint16_t>(kRgbA16.code() | 0x400, rgba, 4), (W{4, 3, 2, 1}));
    EXPECT_EQ(packOne<std::uint16_t>(kRgbA16.code() | 0x800, rgba, 4), (W{4, 1, 2, 3}));
    EXPECT_EQ(packOne<std::uint16_t>(kRgbA16.code() | 0xC00, rgba, 4), (W{3, 2, 1, 4}));
    // Packing and unpacking with the same order bits must cancel out, whichever order is stored in
    // between.
    for (std::uint32_t bits : {0u, 0x400u, 0x800u, 0xC00u}) {
        const W stored = packOne<std::uint16_t>(kRgbA16.code() | bits, rgba, 4);
        EXPECT_EQ(head(unpackOne<std::uint16_t>(kRgbA16.code() | bits, stored), 4), rgba) << bits;
    }
}

TEST(ColorFormat, SampleConversions)
{
    using W = std::vector<std::uint16_t>;
    // 8-bit: 255 <-> 65535; 32767 -> 127 and 32896 -> 128.
    EXPECT_EQ(unpackOne<std::uint8_t>(kGray8.code(), {255})[0], 65535);
    // One 8-bit step is 257 working units: 32896 is exactly 128 × 257, while 32767 / 257 is about
    // 127.498 and lands on 127.
    EXPECT_EQ(packOne<std::uint8_t>(kRgb8.code(), {65535, 32767, 32896}, 3), (std::vector<std::uint8_t>{255, 127, 128}));
    // Float: clamped after scaling; NaN gives 0.
    EXPECT_EQ(head(unpackOne<float>(kRgbAFloat.code(), {1.0f, 1.5f, -0.2f, 0.5f}), 4), (W{65535, 65535, 0, 32768}));
    EXPECT_EQ(head(unpackOne<float>(kRgbFloat.code(), {NAN, INFINITY, -INFINITY}), 3), (W{0, 65535, 0}));
    EXPECT_FLOAT_EQ(packOne<float>(kGrayFloat.code(), {65535}, 1)[0], 1.0f);
    // Lab float: L* 100 <-> 65280, a* 0 <-> 32768, a* +-200 clamp.
    EXPECT_EQ(head(unpackOne<float>(kLabFloat.code(), {100.0f, 0.0f, 200.0f}), 3), (W{65280, 32768, 65535}));
    // L* scales by 652.8 (100 gives 65280) and a*, b* by 256 after adding 128. So -200 becomes -72
    // × 256 and clamps to 0, and on packing a stored 0 becomes -128.
    EXPECT_EQ(head(unpackOne<float>(kLabFloat.code(), {NAN, -200.0f, NAN}), 3), (W{0, 0, 0}));
    const std::vector<float> lab = packOne<float>(kLabFloat.code(), {65280, 32768, 0}, 3);
    EXPECT_FLOAT_EQ(lab[0], 100.0f);
    EXPECT_FLOAT_EQ(lab[1], 0.0f);
    EXPECT_FLOAT_EQ(lab[2], -128.0f);
    // 262296: the plain Lab float routine, the extra converted as a float.
    EXPECT_EQ(selectUnpacker(kLabAFloat.code()), selectUnpacker(kLabFloat.code()));
    // The same routine serves Lab with and without alpha, so the sample count passed in has to
    // tell it about the fourth value. That value uses the plain float scale: 0.5 × 65535 =
    // 32767.5, giving 32768.
    EXPECT_EQ(head(unpackOne<float>(kLabAFloat.code(), {50.0f, 0.0f, 0.0f, 0.5f}), 4), (W{32640, 32768, 32768, 32768}));
    // The reordering Lab routines consume samples x 4 bytes per pixel.
    const std::uint32_t labBoth = kLabAFloat.code() | 0xC00;
    // Two pixels stored as b, a, L, alpha. Feeding the returned pointer back in must reach the
    // second one, whose L* of 50 gives 32640; a wrong stride would read another value.
    const std::vector<float> run{0.0f, 0.0f, 100.0f, 1.0f, 0.0f, 0.0f, 50.0f, 0.5f};
    const Unpacker u = selectUnpacker(labBoth);
    std::uint16_t w[16];
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(run.data());
    p = u(p, w, 4);
    EXPECT_EQ(w[0], 65280);
    EXPECT_EQ(w[3], 65535);
    p = u(p, w, 4);
    EXPECT_EQ(p, reinterpret_cast<const std::uint8_t*>(run.data() + 8));
    EXPECT_EQ(w[0], 32640);
}

TEST(ColorFormat, UnusableFormatsSelectNothing)
{
    Orvik::Test::CriticalLogCapture log;
    const std::uint32_t kind3 = cColorFormat::make(6, 3, 0, 3).code();
    EXPECT_EQ(selectUnpacker(kind3), nullptr);
    EXPECT_EQ(selectPacker(kind3), nullptr);
    // Only the first record is checked, as each selector may log its own. Its text has no trailing
    // newline.
    ASSERT_GE(log.records().size(), 1);
    EXPECT_EQ(log.records()[0], "lib.cmm: Unsupported bytes size: 3");
    // 15 colour channels and 7 extra need 22 working slots.
    const std::uint32_t wide = cColorFormat::make(24, 15, 7, 2).code();
    EXPECT_EQ(selectUnpacker(wide), nullptr);
    EXPECT_EQ(selectPacker(wide), nullptr);
    // 15 colours and 1 extra need 16 slots, which still fit.
    const std::uint32_t widest = cColorFormat::make(24, 15, 1, 2).code();
    EXPECT_NE(selectPacker(widest), nullptr);
}
