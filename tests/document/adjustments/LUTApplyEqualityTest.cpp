// applyLUT against the per-pixel path it must reproduce to the bit:
// mapRGB of the sample's value, then the saturating conversion back. Random
// LUTs (every stage, ranges, nodes outside 0..1) and random pixels weighted
// towards ties, lattice nodes, the ends and, for float, values outside 0..1.
#include "document/adjustments/LUTData.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace lut_apply_equality {

float toUnit(std::uint8_t v) { return float(v) / 255.f; }
float toUnit(std::uint16_t v) { return float(v) / 65535.f; }
float toUnit(float v) { return v; }
// mapRGB works on floats, so a double is narrowed before it is mapped.
float toUnit(double v) { return float(v); }

// The reference for the way back from a mapped value. Integers saturate at both ends and round
// half up, so 0.5 in 8 bits is 127.5 and becomes 128; floats are clamped to 0..1.
template <class T> T fromUnit(float y)
{
    if constexpr (std::is_integral_v<T>) {
        const float top = float(std::numeric_limits<T>::max());
        const float v = y * top;
        // Written as a negation so that NaN, which fails any comparison, also ends here as 0.
        if (!(v > 0.f))
            return 0;
        // Values at or over the top leave before the cast, which is undefined for a value the type
        // cannot hold.
        if (v >= top)
            return std::numeric_limits<T>::max();
        // The half is added in double. In float, 0.49999997 + 0.5 would round up to 1 and turn a
        // value just below the tie into 1 instead of 0.
        return T(double(v) + 0.5);
    } else {
        // NaN and negative zero both fail the first test and give a positive zero, which matters
        // because results are compared by their bytes.
        return y > 0.f ? (y < 1.f ? T(y) : T(1)) : T(0);
    }
}

// Starts from the identity that set3DSize and set1DSize fill in and overwrites about three
// quarters of the lattice and the whole of the curves. Nodes reach from -0.2 to 1.2, so the output
// has to saturate at both ends.
cLUT_1D3_3D::ptr_t randomLut(std::mt19937& rng, int n, bool withCurves, bool withRanges)
{
    std::uniform_real_distribution<float> node(-0.2f, 1.2f);
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set3DSize(n);
    for (float& v : l->lattice.nodes)
        if (rng() % 4 != 0)
            v = node(rng);
    // The flags are set after the sizes because sizing a table clears its flag.
    l->has3D = true;
    if (withCurves) {
        l->set1DSize(int(2 + rng() % 40));
        for (auto& c : l->curves)
            for (float& v : c)
                v = node(rng);
        l->has1D = true;
    }
    if (withRanges) {
        std::uniform_real_distribution<float> scale(0.5f, 1.5f), offset(-0.2f, 0.2f);
        l->has3DRange = true;
        // The 1D range is switched on only together with curves, though its scale and offset are
        // drawn either way.
        l->has1DRange = withCurves;
        for (int c = 0; c < 3; ++c) {
            l->scale3D[c] = scale(rng);
            l->offset3D[c] = offset(rng);
            l->scale1D[c] = scale(rng);
            l->offset1D[c] = offset(rng);
        }
    }
    return l;
}

template <class T> T randomSample(std::mt19937& rng, int latticeSize)
{
    if constexpr (std::is_integral_v<T>) {
        const unsigned top = std::numeric_limits<T>::max();
        switch (rng() % 4) {
        case 0: return rng() % 2 ? T(0) : T(top);
        case 1: {
            // On or next to a lattice node.
            const unsigned k = unsigned(rng() % unsigned(latticeSize));
            // With 5 nodes in 8 bits, node 1 lies at 63.75, which rounds to 64 and yields 63, 64
            // or 65. One below the first node or one above the last would leave the type's range,
            // hence the clamp.
            const long long at = std::llround(double(k) * top / double(latticeSize - 1)) + int(rng() % 3) - 1;
            return T(std::clamp<long long>(at, 0, top));
        }
        default: return T(rng() % (top + 1));
        }
    } else {
        std::uniform_real_distribution<float> wide(-0.3f, 1.3f), unit(0.f, 1.f);
        // The values are drawn as float even when T is double, so toUnit loses nothing in
        // narrowing them.
        switch (rng() % 8) {
        case 0: return T(std::numeric_limits<float>::quiet_NaN());
        case 1: return T(rng() % 2 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
        case 2: return T(float(rng() % unsigned(latticeSize)) / float(latticeSize - 1));
        case 3: return T(wide(rng));
        default: return T(unit(rng));
        }
    }
}

// 200 × 150 spans partial tiles; the 40 × 20 part stays below the 8-bit
// table's threshold. 520 × 520 is large enough for 16-bit cells tables.
template <class T> void checkType(int type, std::mt19937& rng, int w = 200, int h = 150, int rounds = 24)
{
    // The round number picks the mix: the lattice size cycles through five values, curves come in
    // one round of three, ranges in two of four. Of 24 rounds, 6, 13 and 20 allow the 1D stage
    // alone; 6 and 20 have no curves, so there no table runs.
    for (int round = 0; round < rounds; ++round) {
        const int sizes[] = {2, 3, 5, 17, 33};
        const int n = sizes[round % 5];
        const auto lut = randomLut(rng, n, round % 3 == 1, round % 4 >= 2);
        if (round % 7 == 6)
            lut->stages = cLUT_1D3_3D::Stage1D;
        std::vector<T> c[3];
        for (auto& v : c)
            v.resize(std::size_t(w) * h);
        for (std::size_t i = 0; i < c[0].size(); ++i) {
            for (auto& v : c)
                v[i] = randomSample<T>(rng, n);
            // Equal fractions pick the tetrahedron by the earlier case.
            switch (rng() % 6) {
            case 0: c[1][i] = c[0][i]; break;
            case 1: c[2][i] = c[1][i]; break;
            case 2: c[2][i] = c[0][i]; break;
            case 3: c[1][i] = c[2][i] = c[0][i]; break;
            default: break;
            }
        }
        for (bool trilinear : {false, true}) {
            // The per-pixel path once for both parts.
            std::vector<T> want[3];
            for (auto& v : want)
                v.resize(c[0].size());
            for (std::size_t i = 0; i < c[0].size(); ++i) {
                float v[3] = {toUnit(c[0][i]), toUnit(c[1][i]), toUnit(c[2][i])};
                lut->mapRGB(v, v, trilinear);
                for (int k = 0; k < 3; ++k)
                    want[k][i] = fromUnit<T>(v[k]);
            }
            for (bool small : {false, true}) {
                PixelPlane src(ChannelSet(kRGB), type, {w, h});
                for (int k = 0; k < 3; ++k)
                    put(src, 2 + k, c[k]);
                // The destination starts as a copy of the source, so a pixel outside the rectangle
                // must still hold its own sample, bit for bit.
                PixelPlane dst = src;
                // The large part leaves out three columns on the left and five rows at the bottom,
                // so untouched pixels are checked in both cases.
                const IRect part = small ? IRect{70, 60, 110, 80} : IRect{3, 0, w, h - 5};
                applyLUT(type, Region(part), nullptr, src, dst, *lut, trilinear);
                const std::vector<T> out[3] = {get<T>(dst, 2), get<T>(dst, 3), get<T>(dst, 4)};
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const std::size_t i = std::size_t(y) * w + std::size_t(x);
                        const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                        for (int k = 0; k < 3; ++k) {
                            const T& expected = inside ? want[k][i] : c[k][i];
                            // Bytes, not values: NaN and the sign of zero count.
                            if (std::memcmp(&out[k][i], &expected, sizeof(T)) == 0)
                                continue;
                            // FAIL returns from this function at the first differing sample; the
                            // calling test still goes on to its next type.
                            FAIL() << "type " << type << " round " << round << " size " << n << " trilinear "
                                   << trilinear << " pixel " << x << "," << y << " channel " << k << ": "
                                   << double(out[k][i]) << " vs " << double(expected) << " from " << double(c[0][i])
                                   << "," << double(c[1][i]) << "," << double(c[2][i]);
                        }
                    }
            }
        }
    }
}

} // namespace lut_apply_equality

TEST(LUTApplyEquality, EveryTypeMatchesThePerPixelPath)
{
    using namespace lut_apply_equality;
    // One generator serves all the calls in turn, so an added draw or call changes the data of
    // those after it.
    std::mt19937 rng(102);
    checkType<std::uint8_t>(-1, rng);
    checkType<std::uint16_t>(-2, rng);
    checkType<float>(-3, rng);
    checkType<double>(-4, rng);
    checkType<std::uint16_t>(-2, rng, 520, 520, 4);
}

TEST(LUTApplyEquality, InPlaceMatchesCopy)
{
    using namespace lut_apply_equality;
    std::mt19937 rng(7);
    const auto lut = randomLut(rng, 33, true, true);
    const int w = 300, h = 260;
    PixelPlane src(ChannelSet(kRGB), -1, {w, h});
    for (int k = 0; k < 3; ++k) {
        std::vector<std::uint8_t> v(std::size_t(w) * h);
        for (auto& s : v)
            s = std::uint8_t(rng());
        put(src, 2 + k, v);
    }
    for (bool trilinear : {false, true}) {
        PixelPlane copy = src, inPlace = src;
        applyLUT(-1, Region(src.rect()), nullptr, src, copy, *lut, trilinear);
        // Source and destination are the same plane here. All three channels of a pixel must be
        // read before one is written, or a mapped red would choose the nodes for green and blue.
        applyLUT(-1, Region(src.rect()), nullptr, inPlace, inPlace, *lut, trilinear);
        for (int id : {2, 3, 4})
            EXPECT_EQ(get<std::uint8_t>(copy, id), get<std::uint8_t>(inPlace, id));
    }
}
