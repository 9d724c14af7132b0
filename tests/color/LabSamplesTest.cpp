/*
 * Checks how Lab pixels with 8-bit, 16-bit or float samples are read into 16-bit working words and
 * written back. readLab and writeLab put unpackLab and packLab behind vectors, so a test can state
 * whole pixels, and both check that the returned pointer moved by exactly one pixel. In the
 * working words the first three samples reach full scale at 65280 and a fourth at 65535.
 */
#include "color/LabSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Orvik::CMM::packLab;
using Orvik::CMM::SampleOrder;
using Orvik::CMM::unpackLab;

namespace {

template <class T, SampleOrder O = SampleOrder::Plain> std::vector<std::uint16_t> readLab(std::vector<T> pixel)
{
    // The prefill makes a word that unpackLab leaves untouched show up as 0xEEEE instead of
    // passing for a zero.
    std::vector<std::uint16_t> w(16, 0xEEEE);
    const auto* src = reinterpret_cast<const std::uint8_t*>(pixel.data());
    const std::uint8_t* end = unpackLab<T, O>(src, w.data(), int(pixel.size()));
    EXPECT_EQ(end, src + pixel.size() * sizeof(T));
    w.resize(pixel.size());
    return w;
}

template <class T, SampleOrder O = SampleOrder::Plain> std::vector<T> writeLab(std::vector<std::uint16_t> w)
{
    std::vector<T> pixel(w.size());
    auto* dst = reinterpret_cast<std::uint8_t*>(pixel.data());
    EXPECT_EQ((packLab<T, O>(w.data(), dst, int(w.size()))), dst + w.size() * sizeof(T));
    return pixel;
}

using W = std::vector<std::uint16_t>;

} // namespace

TEST(LabSamples, EightAndSixteenBitScales)
{
    EXPECT_EQ(readLab<std::uint8_t>({255, 128, 128}), (W{65280, 32768, 32768}));
    EXPECT_EQ(writeLab<std::uint8_t>({65280, 32768, 32768}), (std::vector<std::uint8_t>{255, 128, 128}));
    // The 16-bit scale shrinks by 256/257 on the way in: 65535 becomes 65280, and 32896, which is
    // 128 * 257, becomes 32768.
    EXPECT_EQ(readLab<std::uint16_t>({65535, 32896, 32896}), (W{65280, 32768, 32768}));
    EXPECT_EQ(writeLab<std::uint16_t>({65280, 32768, 32768}), (std::vector<std::uint16_t>{65535, 32896, 32896}));
    // An extra channel keeps the full scale.
    EXPECT_EQ(readLab<std::uint8_t>({0, 0, 0, 255})[3], 65535);
    EXPECT_EQ(writeLab<std::uint8_t>({0, 0, 0, 65535})[3], 255);
    EXPECT_EQ(readLab<std::uint16_t>({0, 0, 0, 65535})[3], 65535);
}

TEST(LabSamples, EveryEightBitValueRoundTrips)
{
    for (int v = 0; v < 256; ++v) {
        const auto b = std::uint8_t(v);
        EXPECT_EQ(writeLab<std::uint8_t>(readLab<std::uint8_t>({b, b, b})), (std::vector<std::uint8_t>{b, b, b}));
    }
}

TEST(LabSamples, TopOfTheWorkingRangeAndFloats)
{
    EXPECT_EQ(writeLab<float>({65535, 0, 0})[0], 1.0f);
    EXPECT_EQ(writeLab<std::uint16_t>({65535, 0, 0})[0], 65535);
    // 65535 / 256 rounds to 256, which would wrap to 0 in a byte, so the result has to stop at
    // 255.
    EXPECT_EQ(writeLab<std::uint8_t>({65535, 0, 0})[0], 255);
    // 1.5 would give 97920 and is capped at 65535, the limit of the word, not at the 65280 that
    // 1.0 gives.
    EXPECT_EQ(readLab<float>({-0.2f, 1.5f, 0.5f}), (W{0, 65535, 32640}));
    EXPECT_EQ(readLab<float>({128.0f / 255.0f, 0.0f, 1.0f}), (W{32768, 0, 65280}));
    // Extras read and write at 1/65535.
    EXPECT_EQ(readLab<float>({0.0f, 0.0f, 0.0f, 0.5f})[3], 32768);
    EXPECT_EQ(writeLab<float>({0, 0, 0, 65535})[3], 1.0f);
}

TEST(LabSamples, OrdersOfFourSamples)
{
    // The fourth sample scales by 257 because its full scale is 65535; the colour samples scale by
    // 256.
    const W canonical{255 * 256, 1 * 256, 2 * 256, 40 * 257}; // L, a, b, A
    using B = std::vector<std::uint8_t>;
    EXPECT_EQ((readLab<std::uint8_t, SampleOrder::Both>({2, 1, 255, 40})), canonical);
    EXPECT_EQ((readLab<std::uint8_t, SampleOrder::LastFirst>({40, 255, 1, 2})), canonical);
    EXPECT_EQ((readLab<std::uint8_t, SampleOrder::Reversed>({40, 2, 1, 255})), canonical);
    EXPECT_EQ((writeLab<std::uint8_t, SampleOrder::Both>(canonical)), (B{2, 1, 255, 40}));
    EXPECT_EQ((writeLab<std::uint8_t, SampleOrder::LastFirst>(canonical)), (B{40, 255, 1, 2}));
    EXPECT_EQ((writeLab<std::uint8_t, SampleOrder::Reversed>(canonical)), (B{40, 2, 1, 255}));
}

TEST(LabSamples, RunOfReorderedPixelsAdvances)
{
    const std::vector<std::uint16_t> run{3, 2, 1, 6, 5, 4}; // two pixels stored b, a, L
    const auto* p = reinterpret_cast<const std::uint8_t*>(run.data());
    std::uint16_t w[16];
    // The returned pointer is fed to the next call, so a wrong step would spoil the second pixel.
    p = unpackLab<std::uint16_t, SampleOrder::Reversed>(p, w, 3);
    EXPECT_EQ(w[0], 1);
    p = unpackLab<std::uint16_t, SampleOrder::Reversed>(p, w, 3);
    EXPECT_EQ((W(w, w + 3)), (W{4, 5, 6}));
    EXPECT_EQ(p, reinterpret_cast<const std::uint8_t*>(run.data() + 6));
}
