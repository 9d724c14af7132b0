// The Gaussian blur of interleaved 8-bit buffers against a direct
// convolution with the three extended boxes (bands of 64 crossed in both
// axes, edges repeated, selected channels only, in place), its closeness to
// a true Gaussian, weighting by another channel, progress and cancelling,
// and the refusal of buffers it cannot address.
#include "view/ViewportCaptionBlur.h"

#include "processing/simd/BoxPass.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

using Orvik::GPU::gaussianBlurInterleaved;

namespace {

// One axis: passes convolutions with the extended box of sigma, edges
// repeated, in doubles.
std::vector<double> boxBlurLine(std::vector<double> line, float sigma)
{
    // The kernel is built for three passes, which together give the requested sigma, so the loop
    // below must run exactly three times. A zero kernel leaves the line as it is.
    const Orvik::DataStorage::ExtendedBoxKernel k(sigma, 3);
    if (k.zero)
        return line;
    const int n = int(line.size()), r = k.radius;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> out(line.size());
        for (int i = 0; i < n; ++i) {
            double s = 0;
            for (int d = -r; d <= r; ++d) {
                // The two end samples have their own weight, which lets the box have a width
                // between whole odd numbers.
                const double w = (d == -r || d == r) ? k.outer : k.inner;
                // Clamping the index repeats the edge pixel: i = 0 with d = -2 reads index 0.
                s += w * line[std::size_t(std::clamp(i + d, 0, n - 1))];
            }
            out[std::size_t(i)] = s;
        }
        // Replaced only after the whole pass, so no sample mixes values of two passes.
        line = out;
    }
    return line;
}

// Reference blur of one channel given as doubles (row major), rounded half up.
std::vector<int> blurReference(const std::vector<double>& values, int w, int h, float sx, float sy)
{
    // Rows are blurred first, then columns, all in doubles. Rounding happens once at the end, so
    // the reference collects no rounding error between the axes.
    std::vector<double> v = values;
    for (int y = 0; y < h; ++y) {
        std::vector<double> line(v.begin() + std::ptrdiff_t(y) * w, v.begin() + std::ptrdiff_t(y + 1) * w);
        line = boxBlurLine(line, sx);
        std::copy(line.begin(), line.end(), v.begin() + std::ptrdiff_t(y) * w);
    }
    for (int x = 0; x < w; ++x) {
        std::vector<double> line(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            line[std::size_t(y)] = v[std::size_t(y * w + x)];
        line = boxBlurLine(line, sy);
        for (int y = 0; y < h; ++y)
            v[std::size_t(y * w + x)] = line[std::size_t(y)];
    }
    std::vector<int> out(v.size());
    // 2.5 becomes 3, and the clamp keeps the result within a byte.
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = std::clamp(int(std::floor(v[i] + 0.5)), 0, 255);
    return out;
}

// An interleaved test image with optional row padding. The bytes, padding included, come from a
// seeded generator, so equal arguments give equal buffers and a test can build the same input
// twice.
struct BlurBuffer {
    int w, h, bpp, pitch;
    std::vector<std::uint8_t> bytes;
    BlurBuffer(int width, int height, int channels, int padding, unsigned seed)
        : w(width), h(height), bpp(channels), pitch(width * channels + padding),
          bytes(std::size_t(pitch) * std::size_t(height))
    {
        std::mt19937 rng(seed);
        for (auto& b : bytes)
            b = std::uint8_t(rng() & 0xFF);
    }
    std::uint8_t& at(int x, int y, int c) { return bytes[std::size_t(y * pitch + x * bpp + c)]; }
    std::uint8_t at(int x, int y, int c) const { return bytes[std::size_t(y * pitch + x * bpp + c)]; }
    // One channel as doubles, times weight's channel wc / 255 when given.
    std::vector<double> channel(int c, const BlurBuffer* weight = nullptr, int wc = 0) const
    {
        // The result is packed, w values per row without padding, as blurReference and blurMaxDiff
        // expect.
        std::vector<double> v(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v[std::size_t(y * w + x)] = at(x, y, c) * (weight ? weight->at(x, y, wc) / 255.0 : 1.0);
        return v;
    }
};

// Largest difference between a channel and the reference.
int blurMaxDiff(BlurBuffer& b, int c, const std::vector<int>& want)
{
    int worst = 0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            worst = std::max(worst, std::abs(int(b.at(x, y, c)) - want[std::size_t(y * b.w + x)]));
    return worst;
}

} // namespace

TEST(ViewportCaptionBlur, SelectedChannelsMatchTheBoxConvolution)
{
    // 70 is 64 + 6 and 131 is 2 * 64 + 3, so both axes end in a partial band. The 5 bytes of
    // padding make the pitch 285, which is not a multiple of the texel size.
    const BlurBuffer input(70, 131, 4, 5, 7);
    // The scalar and the vector passes; the override goes whatever happens.
    struct SseOverride {
        // A failed ASSERT returns from the middle of the loop; the destructor runs on that path
        // too, so later tests do not inherit the setting.
        ~SseOverride() { Orvik::DataStorage::setSSEOverride(-1); }
    } restore;
    for (int sse : {0, 1}) {
        Orvik::DataStorage::setSSEOverride(sse);
        struct Case {
            float sx, sy;
        };
        // The pairs cover equal and unequal sigmas, an axis without blur, and a sigma of 40 on
        // lines of 70, where much of each sum comes from repeated edge pixels.
        for (const Case c : {Case{1.5f, 1.5f}, Case{1.5f, 6.0f}, Case{0.0f, 2.5f}, Case{40.0f, 0.7f}}) {
            SCOPED_TRACE(testing::Message() << "sse " << sse << " sigma " << c.sx << " " << c.sy);
            BlurBuffer copy = input;
            BlurBuffer out = input;
            // The marker shows which output bytes the call writes.
            std::fill(out.bytes.begin(), out.bytes.end(), std::uint8_t(0xA5));
            // Bit c of the mask selects channel c, so 0b0101 blurs channels 0 and 2.
            ASSERT_TRUE(gaussianBlurInterleaved(copy.bytes.data(), out.bytes.data(), copy.w, copy.h,
                                                copy.pitch, 4, 0b0101u, c.sx, c.sy));
            // With a separate destination the source must stay unchanged. The in-place run further
            // down relies on this, as it starts from the same buffer.
            EXPECT_EQ(copy.bytes, input.bytes);
            for (int ch : {0, 2})
                EXPECT_LE(blurMaxDiff(out, ch, blurReference(copy.channel(ch), copy.w, copy.h, c.sx, c.sy)),
                          1);
            // Other channels are copied, the row padding is left alone.
            for (int y = 0; y < out.h; ++y) {
                for (int x = 0; x < out.w; ++x)
                    for (int ch : {1, 3})
                        ASSERT_EQ(out.at(x, y, ch), copy.at(x, y, ch));
                for (int p = out.w * 4; p < out.pitch; ++p)
                    ASSERT_EQ(out.bytes[std::size_t(y * out.pitch + p)], 0xA5);
            }
            // In place gives the same bytes.
            ASSERT_TRUE(gaussianBlurInterleaved(copy.bytes.data(), copy.bytes.data(), copy.w, copy.h,
                                                copy.pitch, 4, 0b0101u, c.sx, c.sy));
            // Only the w * 4 image bytes are compared: the padding holds the marker in one buffer
            // and random bytes in the other.
            for (int y = 0; y < out.h; ++y)
                for (int x = 0; x < out.w * 4; ++x)
                    ASSERT_EQ(copy.bytes[std::size_t(y * copy.pitch + x)],
                              out.bytes[std::size_t(y * out.pitch + x)]);
        }
    }
}

TEST(ViewportCaptionBlur, ImpulseIsCloseToAGaussianOfTheSameSigma)
{
    // The impulse is 10 pixels from each edge, more than six sigmas, so the repeated edges have no
    // visible part in the result.
    const int n = 21, mid = 10;
    std::vector<std::uint8_t> img(std::size_t(n * n), 0);
    img[std::size_t(mid * n + mid)] = 255;
    ASSERT_TRUE(gaussianBlurInterleaved(img.data(), img.data(), n, n, n, 1, 1u, 1.5f, 1.5f));
    const double twoS2 = 2 * 1.5 * 1.5;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double d2 = double((x - mid) * (x - mid) + (y - mid) * (y - mid));
            // The height of a normalised two-dimensional Gaussian: 255 / (pi * 4.5) is about 18.0
            // in the middle and about 14.4 one pixel away. The tolerance of 2.5 allows for the box
            // approximation and for rounding to bytes.
            const double g = 255.0 * std::exp(-d2 / twoS2) / (M_PI * twoS2);
            EXPECT_NEAR(img[std::size_t(y * n + x)], g, 2.5) << x << "," << y;
        }
}

TEST(ViewportCaptionBlur, ZeroSigmasOrNoChannelCopyTheBuffer)
{
    const BlurBuffer input(9, 5, 3, 2, 3);
    // Three ways to have nothing to blur: both sigmas zero, an empty mask, and a mask whose only
    // bit, 3, lies beyond the three channels. Each must still fill the destination.
    for (auto [mask, sx, sy] :
         {std::tuple{7u, 0.0f, 0.0f}, std::tuple{0u, 3.0f, 3.0f}, std::tuple{8u, 3.0f, 3.0f}}) {
        BlurBuffer out = input;
        std::fill(out.bytes.begin(), out.bytes.end(), std::uint8_t(0));
        ASSERT_TRUE(gaussianBlurInterleaved(input.bytes.data(), out.bytes.data(), 9, 5, input.pitch, 3, mask,
                                            sx, sy));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 27; ++x)
                ASSERT_EQ(out.bytes[std::size_t(y * out.pitch + x)],
                          input.bytes[std::size_t(y * input.pitch + x)]);
    }
}

TEST(ViewportCaptionBlur, WeightChannelScalesTheOthersAndIsBlurredUnweighted)
{
    // Either channel weights the other (channel 0 is a weight too); both
    // are blurred, in place.
    for (int wc : {1, 0}) {
        SCOPED_TRACE(wc);
        BlurBuffer b(67, 40, 2, 0, 11);
        // The blur overwrites its input, so both references need the values from before the call.
        const BlurBuffer before = b;
        const int c = 1 - wc;
        ASSERT_TRUE(
            gaussianBlurInterleaved(b.bytes.data(), b.bytes.data(), b.w, b.h, b.pitch, 2, 3u, 2.0f, 2.0f, wc));
        // The weighted channel is multiplied before the blur and not divided back afterwards: a
        // value of 200 with weight 51 enters as 200 * 51 / 255 = 40.
        EXPECT_LE(blurMaxDiff(b, c, blurReference(before.channel(c, &before, wc), b.w, b.h, 2.0f, 2.0f)), 1);
        EXPECT_LE(blurMaxDiff(b, wc, blurReference(before.channel(wc), b.w, b.h, 2.0f, 2.0f)), 1);
    }
}

TEST(ViewportCaptionBlur, ReportsProgressAndStopsWhenCancelled)
{
    BlurBuffer b(200, 150, 1, 0, 5);
    Orvik::DataStorage::ProgressData progress;
    ASSERT_TRUE(gaussianBlurInterleaved(b.bytes.data(), b.bytes.data(), b.w, b.h, b.pitch, 1, 1u, 1.5f, 1.5f,
                                        -1, &progress));
    EXPECT_NEAR(progress.fraction(), 1.0, 1e-9);

    // Same size and seed as the first buffer. That one now holds blurred data, so it is refilled
    // from here before the cancelled run.
    const BlurBuffer before(200, 150, 1, 0, 5);
    Orvik::DataStorage::ProgressData cancelled;
    // Cancelled before the call starts, so the first check the blur makes already sees it.
    cancelled.cancel();
    b = before;
    EXPECT_FALSE(gaussianBlurInterleaved(b.bytes.data(), b.bytes.data(), b.w, b.h, b.pitch, 1, 1u, 1.5f, 1.5f,
                                         -1, &cancelled));
    // The first band of the first axis was done, nothing was written back.
    EXPECT_EQ(b.bytes, before.bytes);
}

TEST(ViewportCaptionBlur, RefusesBuffersItCannotAddress)
{
    std::vector<std::uint8_t> buf(64, 0);
    // A pitch of 7 cannot hold 8 one-byte pixels.
    EXPECT_THROW(gaussianBlurInterleaved(buf.data(), buf.data(), 8, 4, 7, 1, 1u, 1.0f, 1.0f),
                 std::invalid_argument);
    // With two channels the weight index may be 0 or 1, so 2 is out of range.
    EXPECT_THROW(gaussianBlurInterleaved(buf.data(), buf.data(), 4, 4, 8, 2, 1u, 1.0f, 1.0f, 2),
                 std::invalid_argument);
    EXPECT_THROW(gaussianBlurInterleaved(nullptr, buf.data(), 4, 4, 8, 2, 1u, 1.0f, 1.0f),
                 std::invalid_argument);
    // A width of 0 leaves nothing to read or write, so even null pointers are accepted and the
    // call succeeds.
    EXPECT_TRUE(gaussianBlurInterleaved(nullptr, nullptr, 0, 4, 8, 2, 1u, 1.0f, 1.0f));
}
