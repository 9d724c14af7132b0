// The tiled blur's exact results, held as digests of whole destination
// channels: any change of the order of its float operations, of its
// uniform-tile shortcuts or of the elements it writes changes a digest.
// Cases mix random detail, uniform tile runs (some differing by less than
// the uniformity tolerance), edge tiles, sub-rectangles, in-place use,
// clamping and the weighted plane form.

#include "ChannelHelpers.h"

#include "processing/ChannelBlur.h"
#include "processing/PlaneBlur.h"
#include "processing/simd/BoxPass.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

std::uint64_t digestOf(const DataChannel& ch)
{
    std::uint64_t h = 1469598103934665603ull;
    const int es = ch.elementSize();
    for (int n = 0; n < ch.tileCount(); ++n) {
        DataChannel::TileReadOnly pin(&ch, n);
        const auto* p = pin.data();
        for (int i = 0; i < 4096 * es; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

double scaled(double unit, int type)
{
    return type == -3 ? unit : type == -2 ? unit * 65535.0 : unit * 255.0;
}

// Random detail with uniform tile runs: a band of one value, a block of a
// value a hair above it (within the tolerance for floats), a block of a
// clearly different value and a few detail islands inside the runs.
void structure(DataChannel& ch, unsigned seed, bool uniformRuns)
{
    const int type = ch.type();
    const ISize size = ch.size();
    // A fixed integer hash, so the digests do not hang on a library's generator.
    fillAll(ch, [&](int x, int y) {
        std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ seed * 83492791u;
        h = (h ^ (h >> 13)) * 0x5bd1e995u;
        const double v = scaled(double(h >> 8) / double(1u << 24), type);
        return type == -3 ? v : double(int(v));
    });
    if (!uniformRuns)
        return;
    auto fillValue = [&](const IRect& r, double unit) {
        const std::uint8_t b = std::uint8_t(scaled(unit, -1));
        const std::uint16_t s = std::uint16_t(scaled(unit, -2));
        const float f = float(unit);
        ch.fillRect(r, type == -1   ? static_cast<const void*>(&b)
                       : type == -2 ? static_cast<const void*>(&s)
                                    : &f);
    };
    fillValue({0, 64, size.width, 320}, 0.5);
    fillValue({128, 128, 320, 448}, 0.5000001);
    fillValue({0, 384, 192, 640}, 0.25);
    fill(ch, {150, 200, 153, 203}, [&](int, int) { return scaled(0.9, type); });
}

struct BlurCase {
    int type;
    ISize size;
    bool uniformRuns;
    float rx, ry;
    IRect rect;   // empty: the whole channel
    IRect bounds; // empty: the whole channel
    bool inPlace;
    bool clamp;
    std::uint64_t digest;
};

// The digests of the results as they stood when the blur was last rebuilt.
const BlurCase kCases[] = {
    {-1, {300, 260}, false, 2.0f, 2.0f, {}, {}, false, false, 0xd1b85dfca956f6ull},
    {-1, {520, 700}, true, 5.0f, 5.0f, {}, {}, false, false, 0x7e32f18650fee5deull},
    {-1, {520, 700}, true, 25.0f, 9.0f, {}, {}, false, false, 0x2a00a283db0470bcull},
    {-1, {520, 700}, true, 0.0f, 70.0f, {}, {}, false, false, 0xc5a64761eb2e6d9eull},
    {-1, {129, 70}, false, 0.7f, 30.0f, {}, {}, true, false, 0x9a35a181fa9e87cdull},
    {-2, {520, 700}, true, 6.0f, 3.0f, {}, {}, false, false, 0xeb4532d130f484f3ull},
    {-2, {1, 200}, false, 4.0f, 4.0f, {}, {}, false, false, 0x1a352ab9f02e0c31ull},
    {-3, {520, 700}, true, 5.0f, 5.0f, {}, {}, false, false, 0x86ce5930802631dull},
    {-3, {520, 700}, true, 40.0f, 130.0f, {}, {}, false, false, 0x55dffa990f756397ull},
    {-3, {500, 40}, false, 3.0f, 0.0f, {}, {}, false, false, 0x417393ad4dd1c0f9ull},
    {-3,
     {520, 700},
     true,
     3.0f,
     3.0f,
     {70, 100, 400, 390},
     {0, 0, 460, 650},
     false,
     false,
     0xd3830e295fbaf926ull},
    {-1, {520, 700}, true, 12.0f, 12.0f, {65, 63, 300, 129}, {}, true, false, 0x33be10951bb37896ull},
    {-3, {300, 260}, false, 1.5f, 1.5f, {}, {}, false, true, 0x5129384584a1cf92ull},
};

namespace {

// Every case's digest with the AVX2 passes held off (avx2 0) or not, and
// their AVX-512 forms held off (avx512 0) or not.
void expectDigests(int avx2, int avx512)
{
    setBoxPassAvx512Override(avx512);
    for (const BlurCase& c : kCases) {
        Simd::setAvx2Override(avx2);
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " size " << c.size.width << "x" << c.size.height << " radii "
                     << c.rx << "," << c.ry << " avx2 " << avx2 << " avx512 " << avx512);
        DataChannel src(c.size, c.type);
        structure(src, 7u + unsigned(c.size.width), c.uniformRuns);
        if (c.clamp)
            fillAll(src, [](int x, int y) { return ((x * 13 + y * 7) % 200) / 100.0; });
        DataChannel separate(c.size, c.type);
        DataChannel& dst = c.inPlace ? src : separate;
        const IRect rect = c.rect.isEmpty() ? dst.rect() : c.rect;
        const IRect bounds = c.bounds.isEmpty() ? dst.rect() : c.bounds;
        if (c.type == -1)
            blurChannel<std::uint8_t>(src, dst, c.rx, c.ry, rect, bounds, nullptr, c.clamp);
        else if (c.type == -2)
            blurChannel<std::uint16_t>(src, dst, c.rx, c.ry, rect, bounds, nullptr, c.clamp);
        else
            blurChannel<float>(src, dst, c.rx, c.ry, rect, bounds, nullptr, c.clamp);
        EXPECT_EQ(digestOf(dst), c.digest) << std::hex << "0x" << digestOf(dst);
        Simd::setAvx2Override(-1);
    }
    setBoxPassAvx512Override(-1);
}

} // namespace

// With the SSE2 passes and, where the processor has them, the AVX2 ones.
TEST(BlurDigest, ResultsStayBitIdentical)
{
    for (int avx2 : {0, -1})
        expectDigests(avx2, -1);
}

// The AVX2 passes with their AVX-512 forms held off.
TEST(BlurDigest, ResultsStayBitIdenticalWithoutAvx512)
{
    expectDigests(-1, 0);
}

// Alpha weighting: colour loaded times alpha and divided by the blurred
// alpha, with transparent runs (weight 0) and a half-transparent block.
TEST(BlurDigest, WeightedPlaneStaysBitIdentical)
{
    struct PlaneCase {
        int type;
        float radius;
        std::uint64_t red, alpha;
    };
    const PlaneCase cases[] = {
        // The integer alphas are the blurred float alpha stored whole tiles
        // at a time, exact halves going up.
        {-1, 4.0f, 0x9519d548eb9747b2ull, 0xf5dd2875ae78b0a3ull},
        {-2, 20.0f, 0xac335a17c81340d4ull, 0xaff1bb5cda109610ull},
        {-3, 9.0f, 0x602610ddc644f0ecull, 0x9f5e6cc77466a957ull},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.type);
        const ISize size{330, 460};
        PixelPlane src(ChannelSet((1u << 1) | (1u << kChAlpha)), c.type, size);
        structure(*src.getWritableChannel(1), 3, true);
        DataChannel& alpha = *src.getWritableChannel(kChAlpha);
        fillAll(alpha, [&](int x, int y) { return scaled(((x / 40 + y / 50) % 3) / 2.0, c.type); });
        const std::uint8_t b0 = 0;
        const std::uint16_t s0 = 0;
        const float f0 = 0.0f;
        alpha.fillRect({0, 320, 330, 460}, c.type == -1   ? static_cast<const void*>(&b0)
                                           : c.type == -2 ? static_cast<const void*>(&s0)
                                                          : &f0);
        PixelPlane dst(ChannelSet((1u << 1) | (1u << kChAlpha)), c.type, size);
        if (c.type == -1)
            blurPlane<std::uint8_t>(src, dst, c.radius, c.radius, dst.rect(),
                                    dst.getChannels(ChannelSet(~0u)), dst.rect(), nullptr, false, true);
        else if (c.type == -2)
            blurPlane<std::uint16_t>(src, dst, c.radius, c.radius, dst.rect(),
                                     dst.getChannels(ChannelSet(~0u)), dst.rect(), nullptr, false, true);
        else
            blurPlane<float>(src, dst, c.radius, c.radius, dst.rect(), dst.getChannels(ChannelSet(~0u)),
                             dst.rect(), nullptr, false, true);
        EXPECT_EQ(digestOf(*dst.getChannel(1)), c.red) << std::hex << "0x" << digestOf(*dst.getChannel(1));
        EXPECT_EQ(digestOf(*dst.getChannel(kChAlpha)), c.alpha)
            << std::hex << "0x" << digestOf(*dst.getChannel(kChAlpha));
    }
}

} // namespace
