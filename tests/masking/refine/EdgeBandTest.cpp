// The edge band: close to a brute-force Euclidean smoothstep, the inside
// threshold, and the masks that leave it empty.
#include "masking/refine/EdgeBand.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;

namespace {

std::vector<std::uint16_t> bandOf(const DataChannel& mask, int d)
{
    DataChannel band(mask.size(), kTypeUInt16);
    EXPECT_TRUE(makeRadiusMap(mask, band, d));
    std::vector<std::uint16_t> v(std::size_t(mask.width()) * mask.height());
    getData(band, band.rect(), v.data(), 0);
    return v;
}

// Smoothstep of the true distance to the nearest inside pixel that has a
// 4-neighbour outside.
std::vector<double> bruteBand(const std::vector<std::uint8_t>& m, int w, int h, int d)
{
    std::vector<std::pair<int, int>> seeds;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (m[std::size_t(y) * w + x] < 127)
                continue;
            const int nx[4] = {x, x - 1, x + 1, x};
            const int ny[4] = {y - 1, y, y, y + 1};
            for (int k = 0; k < 4; ++k)
                if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < w && ny[k] < h && m[std::size_t(ny[k]) * w + nx[k]] < 127) {
                    seeds.emplace_back(x, y);
                    break;
                }
        }
    std::vector<double> out(m.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = double(d) * d;
            for (const auto& s : seeds)
                best = std::min(best, double((x - s.first) * (x - s.first) + (y - s.second) * (y - s.second)));
            const double g = 1.0 - std::sqrt(best / (double(d) * d));
            out[std::size_t(y) * w + x] = (3 * g * g - 2 * g * g * g) * 65535.0;
        }
    return out;
}

} // namespace

TEST(EdgeBand, NearEuclideanReference)
{
    std::mt19937 rng(11);
    for (const int d : {5, 64, 65}) {
        const int w = 150;
        const int h = 110;
        std::vector<std::uint8_t> m(std::size_t(w) * h, 0);
        // A few random discs and specks.
        for (int k = 0; k < 6; ++k) {
            const int cx = int(rng() % w);
            const int cy = int(rng() % h);
            const int r = int(rng() % 20);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        m[std::size_t(y) * w + x] = 255;
        }
        for (int k = 0; k < 20; ++k)
            m[std::size_t(rng() % h) * w + rng() % w] = 200;
        DataChannel mask({w, h}, kTypeUInt8);
        setData(mask, mask.rect(), m.data(), 0);
        const auto got = bandOf(mask, d);
        const auto ref = bruteBand(m, w, h, d);
        double worst = 0;
        for (std::size_t i = 0; i < m.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - ref[i]));
        // The four-neighbour wave misses the true nearest seed by a fraction
        // of a pixel; the smoothstep's slope is at most 1.5 / d per pixel.
        EXPECT_LT(worst, 65535.0 * 1.5 * 0.3 / d) << d;
    }
}

TEST(EdgeBand, EmptyCases)
{
    DataChannel mask({80, 70}, kTypeUInt8);
    const std::uint8_t full = 255;
    mask.fillRect({10, 10, 40, 40}, &full);
    const std::vector<std::uint16_t> zeros(80 * 70, 0);
    EXPECT_EQ(bandOf(mask, 0), zeros);
    DataChannel none({80, 70}, kTypeUInt8);
    EXPECT_EQ(bandOf(none, 8), zeros);
    DataChannel all({80, 70}, kTypeUInt8);
    all.fillRect(all.rect(), &full);
    EXPECT_EQ(bandOf(all, 8), zeros);

    DataChannel band({80, 71}, kTypeUInt16);
    EXPECT_FALSE(makeRadiusMap(mask, band, 5));
    DataChannel empty({0, 5}, kTypeUInt8);
    DataChannel emptyBand({0, 5}, kTypeUInt16);
    EXPECT_FALSE(makeRadiusMap(empty, emptyBand, 5));
}

TEST(EdgeBand, InsideThresholdPerType)
{
    struct Case {
        int type;
        double value;
        bool seed;
    };
    for (const Case c : {Case{kTypeUInt8, 127, true}, Case{kTypeUInt8, 126, false}, Case{kTypeUInt16, 32767, true},
                         Case{kTypeUInt16, 32766, false}, Case{kTypeFloat, 0.5, true},
                         Case{kTypeFloat, 0.49, false}}) {
        DataChannel mask({20, 20}, c.type);
        if (c.type == kTypeUInt8) {
            const auto v = std::uint8_t(c.value);
            mask.fillRect({10, 10, 11, 11}, &v);
        } else if (c.type == kTypeUInt16) {
            const auto v = std::uint16_t(c.value);
            mask.fillRect({10, 10, 11, 11}, &v);
        } else {
            const auto v = float(c.value);
            mask.fillRect({10, 10, 11, 11}, &v);
        }
        const auto band = bandOf(mask, 4);
        EXPECT_EQ(band[10 * 20 + 10], c.seed ? 65535 : 0) << c.type << " " << c.value;
        // Distance 2 of 4: g = 0.5, smoothstep 0.5.
        EXPECT_EQ(band[10 * 20 + 12], c.seed ? 32768 : 0) << c.type << " " << c.value;
        // Distance exactly d gives 0.
        EXPECT_EQ(band[10 * 20 + 14], 0);
    }
}

TEST(EdgeBand, BlocksSeeTheSeedsJustBeyondTheirEdge)
{
    // 1024 columns cut into two blocks at x = 512. One object's right edge
    // lies d - 2 columns past the cut, so its seeds there lie d - 1 from the
    // left block's last column and still reach into it; the other's left
    // edge lies d - 1 columns before the cut and reaches into the right block.
    const int w = 1024, h = 40, d = 4;
    std::vector<std::uint8_t> m(std::size_t(w) * h, 0);
    m[0] = 255;
    m[m.size() - 1] = 255;
    for (int y = 5; y < 15; ++y)
        for (int x = 482; x <= 512 + d - 2; ++x)
            m[std::size_t(y) * w + x] = 255;
    for (int y = 25; y < 35; ++y)
        for (int x = 512 - d + 1; x < 540; ++x)
            m[std::size_t(y) * w + x] = 255;
    DataChannel mask({w, h}, kTypeUInt8);
    setData(mask, mask.rect(), m.data(), 0);
    const auto got = bandOf(mask, d);
    const auto ref = bruteBand(m, w, h, d);
    for (int y = 0; y < h; ++y)
        for (int x = 500; x < 530; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            ASSERT_NEAR(got[i], ref[i], 65535.0 * 1.5 * 0.3 / d) << x << "," << y;
        }
}

TEST(EdgeBand, EdgesOnePixelFromTheMaskBorder)
{
    // The object fills the mask but for one row or column at a border: its
    // seeds lie on the pixels next to that border.
    const int w = 30, h = 20, d = 4;
    struct Case {
        const char* name;
        int left, top, right, bottom;
    };
    for (const Case c : {Case{"left", 1, 0, w, h}, Case{"top", 0, 1, w, h}, Case{"right", 0, 0, w - 1, h},
                         Case{"bottom", 0, 0, w, h - 1}}) {
        std::vector<std::uint8_t> m(std::size_t(w) * h, 0);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                m[std::size_t(y) * w + x] = 255;
        DataChannel mask({w, h}, kTypeUInt8);
        setData(mask, mask.rect(), m.data(), 0);
        const auto got = bandOf(mask, d);
        const auto ref = bruteBand(m, w, h, d);
        for (std::size_t i = 0; i < m.size(); ++i)
            ASSERT_NEAR(got[i], ref[i], 1.0) << c.name << " " << i % w << "," << i / w;
    }
}

TEST(EdgeBand, ProgressEndsWholeAndACancelStops)
{
    // A dot whose wave runs more rounds than the radius, a mask the wave
    // crosses in fewer, and a wide mask of three blocks whose middle one
    // holds no edge.
    const auto dot = [] {
        DataChannel m({30, 30}, kTypeUInt8);
        const std::uint8_t in = 255;
        m.fillRect({15, 15, 16, 16}, &in);
        return m;
    };
    const auto half = [] {
        DataChannel m({12, 12}, kTypeUInt8);
        const std::uint8_t in = 255;
        m.fillRect({0, 0, 6, 12}, &in);
        return m;
    };
    const auto wide = [] {
        DataChannel m({1300, 20}, kTypeUInt8);
        const std::uint8_t in = 255;
        m.fillRect({2, 5, 6, 9}, &in);
        m.fillRect({1294, 5, 1298, 9}, &in);
        return m;
    };
    struct Case {
        const char* name;
        DataChannel mask;
        int d;
    };
    for (const Case& c : {Case{"dot", dot(), 8}, Case{"half", half(), 40}, Case{"wide", wide(), 6}}) {
        for (const bool flat : {true, false}) {
            DataChannel band(c.mask.size(), kTypeUInt16);
            ProgressData progress(flat);
            ASSERT_TRUE(makeRadiusMap(c.mask, band, c.d, &progress)) << c.name;
            // Flat, the record shows the last block alone.
            EXPECT_DOUBLE_EQ(progress.fraction(), 1.0) << c.name << " " << flat;
        }
        DataChannel band(c.mask.size(), kTypeUInt16);
        ProgressData cancelled(true);
        cancelled.cancel();
        EXPECT_FALSE(makeRadiusMap(c.mask, band, c.d, &cancelled)) << c.name;
        ProgressData interrupted(true);
        interrupted.interrupt();
        EXPECT_FALSE(makeRadiusMap(c.mask, band, c.d, &interrupted)) << c.name;
    }
}
