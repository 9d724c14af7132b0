// The vector form of the luma-chroma rule (Hue, Saturation, Color,
// Luminosity on 8-bit RGB and CMYK) against the scalar rule: the same
// float values bit for bit, over random tiles, partial tiles and runs that
// leave a tail, and edge rows of colour pairs (ties, zero chroma, the
// extremes and one step from them).

#include "BlendReference.h"
#include "document/blending/HSLValues.h"
#include "processing/simd/CpuLevel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document::TestReference;

namespace {

struct VectorCase {
    const char* name;
    Document::Detail::HSLValuesFn fn;
    std::vector<int> ids;
};

// Scratch values of fn over rect at the given processor level.
std::vector<std::uint32_t> scratchBitsAt(int level, const VectorCase& c, const PixelPlane& b,
                                         const PixelPlane& l, const IRect& rect)
{
    PixelPlane scratch(idSet({2, 3, 4, 5, 6, 7}), -3, b.size());
    for (int id : c.ids)
        TestHelpers::fillAll(*scratch.getWritableChannel(id), [](int, int) { return -7.0; });
    Simd::setCpuLevelOverride(level);
    c.fn(-1, Region(rect), b, l, scratch);
    Simd::setCpuLevelOverride(-1);
    std::vector<std::uint32_t> bits;
    for (int id : c.ids)
        for (int y = 0; y < b.size().height; ++y)
            for (int x = 0; x < b.size().width; ++x) {
                const float v = float(sampleOf(scratch, id, x, y));
                std::uint32_t u;
                std::memcpy(&u, &v, 4);
                bits.push_back(u);
            }
    return bits;
}

} // namespace

TEST(HSLValuesVector, EqualsTheScalarRuleBitForBit)
{
    using namespace Orvik::Document::Detail;
    const std::vector<int> rgb{2, 3, 4}, cmy{5, 6, 7};
    const VectorCase cases[] = {
        {"hue rgb", &HSLValues_Hue_RGB, rgb},       {"saturation rgb", &HSLValues_Saturation_RGB, rgb},
        {"color rgb", &HSLValues_Color_RGB, rgb},   {"luminosity rgb", &HSLValues_Luminosity_RGB, rgb},
        {"hue cmyk", &HSLValues_Hue_CMYK, cmy},     {"saturation cmyk", &HSLValues_Saturation_CMYK, cmy},
        {"color cmyk", &HSLValues_Color_CMYK, cmy}, {"luminosity cmyk", &HSLValues_Luminosity_CMYK, cmy},
    };
    // Every ordered pair of these is one pixel of the edge rows.
    const int edges[][3] = {{0, 0, 0},   {255, 255, 255}, {128, 128, 128}, {255, 0, 0},
                            {0, 255, 0}, {0, 0, 255},     {255, 255, 0},   {1, 0, 0},
                            {0, 1, 1},   {254, 255, 255}, {128, 127, 128}, {37, 200, 91}};
    constexpr int kEdges = sizeof(edges) / sizeof(edges[0]);
    const ISize size{67, 66}; // a partial tile on the right and below
    std::mt19937 rng(51);
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane b(idSet({2, 3, 4, 5, 6, 7}), -1, size), l(idSet({2, 3, 4, 5, 6, 7}), -1, size);
        for (int k = 0; k < 3; ++k) {
            std::vector<int> vb, vl;
            for (int p = 0; p < size.width * size.height; ++p) {
                const bool edge = p < kEdges * kEdges;
                vb.push_back(edge ? edges[p / kEdges][k] : int(rng() & 255));
                vl.push_back(edge ? edges[p % kEdges][k] : int(rng() & 255));
            }
            TestHelpers::fillAll(*b.getWritableChannel(c.ids[k]),
                                 [&](int x, int y) { return vb[y * size.width + x]; });
            TestHelpers::fillAll(*l.getWritableChannel(c.ids[k]),
                                 [&](int x, int y) { return vl[y * size.width + x]; });
        }
        // Whole tiles in one run, then rows of 61 (a tail of one) off the origin.
        for (const IRect& rect : {IRect{0, 0, 67, 66}, IRect{3, 1, 64, 65}}) {
            const std::vector<std::uint32_t> scalar = scratchBitsAt(0, c, b, l, rect);
            const std::vector<std::uint32_t> vector = scratchBitsAt(1, c, b, l, rect);
            ASSERT_EQ(scalar.size(), vector.size());
            for (std::size_t i = 0; i < scalar.size(); ++i)
                ASSERT_EQ(scalar[i], vector[i]) << "element " << i << " of rect at " << rect.left;
        }
    }
}
