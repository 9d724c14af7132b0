// Blend-if ranges: the key of each colour model, the ramps, both range sets,
// the skipped cases, saving and equality.

#include "BlendReference.h"
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/LayerBlending.h"
#include "processing/ChannelHelpers.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using DataStorage::TestHelpers::elementAt;
using DataStorage::TestHelpers::fillAll;
using Document::TestReference::idSet;

namespace {

// Runs LayerCombinerFilter over small planes and checks how four thresholds turn a pixel's key
// into a weight on its alpha. Most checks go through filtered, which builds a one-row layer, lets
// the filter change an alpha channel in place and hands back the row. Expected values come from
// hand-worked numbers first, then from a reference formula run on random samples in three element
// types. The remaining tests combine the layer's own set with the underlying one, and look at what
// Save writes and what equality compares. Each test starts from a default filter, and later steps
// in a test build on thresholds set earlier.
void setRanges(std::uint8_t* r, int a, int b, int c, int d)
{
    // The order is MinBeg, MinEnd, MaxBeg, MaxEnd: the weight rises between the first two and
    // falls between the last two.
    r[0] = std::uint8_t(a), r[1] = std::uint8_t(b), r[2] = std::uint8_t(c), r[3] = std::uint8_t(d);
}

// A 1 x n layer whose key channels hold per column the given values (one
// vector per channel), its alpha filled with alpha; returns the alpha after
// the filter's own set.
std::vector<double> filtered(const LayerCombinerFilter& f, std::initializer_list<int> ids,
                             const std::vector<std::vector<double>>& values, int type, double alpha)
{
    // The first vector sets the width, so the others must be at least as long; they are indexed
    // without a check.
    const int n = int(values[0].size());
    PixelPlane layer(idSet(ids), type, {n, 1});
    // Values pair with ids by position in the list, not by channel number.
    int k = 0;
    for (int id : ids) {
        const std::vector<double>& v = values[std::size_t(k++)];
        fillAll(*layer.getWritableChannel(id), [&](int x, int) { return v[std::size_t(x)]; });
    }
    DataChannel a({n, 1}, type);
    fillAll(a, [&](int, int) { return alpha; });
    // The layer also stands in as the underlying plane. Callers leave the underlying set at its
    // default 0, 0, 255, 255, which lets all keys through, so the result shows thisLayer alone.
    f.Apply(a, Region(IRect{0, 0, n, 1}), layer, layer);
    std::vector<double> out;
    for (int x = 0; x < n; ++x)
        out.push_back(elementAt(a, x, 0));
    return out;
}

} // namespace

TEST(BlendIf, GrayKeyRamps)
{
    LayerCombinerFilter f;
    setRanges(f.thisLayer, 50, 100, 200, 250);
    // Key 75 is halfway up the ramp: 25 * 255 / 50 = 127.5, cut to 127. Key 225 is halfway down
    // and gets 255 - 127 = 128, so the two midpoints differ by one.
    const std::vector<double> keys{49, 50, 75, 100, 150, 200, 225, 250, 251, 0, 255};
    EXPECT_EQ(filtered(f, {1}, {keys}, -1, 255), (std::vector<double>{0, 0, 127, 255, 255, 255, 128, 0, 0, 0, 0}));
    // Equal pairs turn the ramps into hard steps, with the thresholds 50 and 250 themselves still
    // inside.
    setRanges(f.thisLayer, 50, 50, 250, 250);
    EXPECT_EQ(filtered(f, {1}, {{49, 50, 250, 251}}, -1, 200), (std::vector<double>{0, 200, 200, 0}));
    // 16-bit: thresholds 12850 and 25700; key 19275 weighs 32767.
    setRanges(f.thisLayer, 50, 100, 200, 250);
    EXPECT_EQ(filtered(f, {1}, {{19275, 12849, 40000}}, -2, 65535), (std::vector<double>{32767, 0, 65535}));
    // Float: the same ramps as fractions.
    const float r8 = 1.0f / 255.0f;
    // 0.5 lies between 100/255 and 200/255, so it keeps the full alpha.
    const std::vector<double> got = filtered(f, {1}, {{75 * r8, 225 * r8, 49 * r8, 0.5}}, -3, 0.8);
    EXPECT_NEAR(got[0], 0.8 * 0.5, 1e-6);
    EXPECT_NEAR(got[1], 0.8 * 0.5, 1e-6);
    EXPECT_EQ(got[2], 0.0);
    EXPECT_NEAR(got[3], 0.8, 1e-6);
    // minBeg above maxEnd removes everything; a Lab layer keys on L.
    setRanges(f.thisLayer, 200, 200, 100, 100);
    EXPECT_EQ(filtered(f, {1}, {{0, 150, 255}}, -1, 255), (std::vector<double>{0, 0, 0}));
    setRanges(f.thisLayer, 100, 100, 255, 255);
    // The a and b values run opposite to the expected result, so a filter keyed on either of them
    // would fail here.
    EXPECT_EQ(filtered(f, {9, 10, 11}, {{99, 100}, {255, 0}, {255, 0}}, -1, 255), (std::vector<double>{0, 255}));
    // Indexed: no key, the alpha stays.
    EXPECT_EQ(filtered(f, {12}, {{0, 0}}, -1, 255), (std::vector<double>{255, 255}));
}

TEST(BlendIf, CompositeKeysMatchTheirFormulas)
{
    LayerCombinerFilter f;
    // A key passes (k, k, 255, 255) and fails (k + 1, k + 1, 255, 255).
    auto keyIs = [&](std::initializer_list<int> ids, const std::vector<std::vector<double>>& v, int type, int key) {
        setRanges(f.thisLayer, key, key, 255, 255);
        const bool passes = filtered(f, ids, v, type, type == -1 ? 255 : 65535)[0] != 0;
        setRanges(f.thisLayer, key + 1, key + 1, 255, 255);
        // For 255, key + 1 would wrap to 0 in the 8-bit threshold and let everything pass, so the
        // upper check is skipped.
        const bool failsAbove = key == 255 || filtered(f, ids, v, type, type == -1 ? 255 : 65535)[0] == 0;
        return passes && failsAbove;
    };
    // Pure red: 299 * 255 / 1000 = 76.245, cut to 76.
    EXPECT_TRUE(keyIs({2, 3, 4}, {{255}, {0}, {0}}, -1, 76));
    EXPECT_TRUE(keyIs({2, 3, 4}, {{255}, {255}, {255}}, -1, 255));
    // Full cyan leaves green and blue: (255000 - 76245) / 1000 = 178.755, cut to 178; zero black
    // then leaves it unchanged.
    EXPECT_TRUE(keyIs({5, 6, 7, 8}, {{255}, {0}, {0}, {0}}, -1, 178));
    // Full black multiplies the key by 0, whatever the other inks hold.
    EXPECT_TRUE(keyIs({5, 6, 7, 8}, {{10}, {20}, {30}, {255}}, -1, 0));

    // Random samples against the key and weight formulas, every type.
    std::mt19937 rng(12);
    // Both ramps need a width above zero, because the reference below divides by le - lo and he -
    // hb.
    setRanges(f.thisLayer, 40, 90, 160, 230);
    for (int type : {-1, -2, -3})
        for (bool cmyk : {false, true}) {
            const double full = type == -1 ? 255 : type == -2 ? 65535 : 1;
            const int n = 300, channels = cmyk ? 4 : 3;
            std::vector<std::vector<double>> v{std::size_t(channels), std::vector<double>(std::size_t(n))};
            for (auto& c : v)
                for (double& x : c)
                    x = type == -3 ? double(float(std::uniform_real_distribution<double>(0, 1)(rng)))
                                   : double(std::uniform_int_distribution<int>(0, int(full))(rng));
            // Integer types need a whole alpha: 191 in 8 bits, 49151 in 16.
            const double alpha = type == -3 ? 0.75 : std::floor(full * 0.75);
            const std::vector<double> got = cmyk ? filtered(f, {5, 6, 7, 8}, v, type, alpha)
                                                 : filtered(f, {2, 3, 4}, v, type, alpha);
            for (int i = 0; i < n; ++i) {
                double key;
                if (type == -3)
                    key = cmyk ? (299 * (1 - v[0][i]) + 587 * (1 - v[1][i]) + 114 * (1 - v[2][i])) / 1000 * (1 - v[3][i])
                               : (299 * v[0][i] + 587 * v[1][i] + 114 * v[2][i]) / 1000;
                else
                    key = cmyk ? std::floor(std::floor((full * 1000 - 299 * v[0][i] - 587 * v[1][i] - 114 * v[2][i]) / 1000) *
                                            (full - v[3][i]) / full)
                               : std::floor((299 * v[0][i] + 587 * v[1][i] + 114 * v[2][i]) / 1000);
                // 257 carries 255 exactly to 65535, so threshold 40 becomes 10280 in 16 bits.
                const double s = type == -1 ? 1 : type == -2 ? 257 : 1.0 / 255;
                const double lo = 40 * s, le = 90 * s, hb = 160 * s, he = 230 * s;
                // Integer weights are cut, but their product with alpha is rounded by adding half
                // of full. In 8 bits, key 65 weighs 25 * 255 / 50 = 127, and (127 * 191 + 127) /
                // 255 gives 95.
                double want;
                if (key < lo || key > he)
                    want = 0;
                else if (key <= le)
                    want = type == -3 ? alpha * (key - lo) / (le - lo)
                                      : std::floor((std::floor((key - lo) * full / (le - lo)) * alpha + std::floor(full / 2)) / full);
                else if (key >= hb)
                    want = type == -3 ? alpha * (1 - (key - hb) / (he - hb))
                                      : std::floor(((full - std::floor((key - hb) * full / (he - hb))) * alpha + std::floor(full / 2)) / full);
                else
                    want = alpha;
                // Float results get a tolerance against this double-precision reference, while
                // integer results must match exactly.
                if (type == -3)
                    ASSERT_NEAR(got[std::size_t(i)], want, 1e-5) << i;
                else
                    ASSERT_EQ(got[std::size_t(i)], want) << type << " cmyk " << cmyk << " at " << i << " key " << key;
            }
        }
}

TEST(BlendIf, UnderlyingSetFollowsTheLayersOwn)
{
    // Column 0 will fail the layer's own set alone, column 1 passes both, and columns 2 and 3 fail
    // the underlying set alone.
    PixelPlane layer(idSet({1}), -1, {4, 1}), under(idSet({1}), -1, {4, 1});
    fillAll(*layer.getWritableChannel(1), [](int x, int) { return x == 0 ? 10.0 : 200.0; });
    fillAll(*under.getWritableChannel(1), [](int x, int) { return x < 2 ? 100.0 : 200.0; });
    // A fresh alpha for each run keeps one result from feeding into the next.
    auto run = [&](const LayerCombinerFilter& f, const PixelPlane& u) {
        DataChannel a({4, 1}, -1);
        fillAll(a, [](int, int) { return 255.0; });
        f.Apply(a, Region(IRect{0, 0, 4, 1}), layer, u);
        std::vector<double> out;
        for (int x = 0; x < 4; ++x)
            out.push_back(elementAt(a, x, 0));
        return out;
    };
    LayerCombinerFilter f;
    setRanges(f.underlying, 0, 0, 128, 128);
    EXPECT_EQ(run(f, under), (std::vector<double>{255, 255, 0, 0}));
    setRanges(f.thisLayer, 50, 50, 255, 255);
    EXPECT_EQ(run(f, under), (std::vector<double>{0, 255, 0, 0}));
    // An underlying plane without the key channel skips its set.
    PixelPlane rgbUnder(idSet({2, 3, 4}), -1, {4, 1});
    // Columns 2 and 3 come back to 255, since the layer's own set is all that still applies.
    EXPECT_EQ(run(f, rgbUnder), (std::vector<double>{0, 255, 255, 255}));
}

TEST(BlendIf, SaveEqualityAndCopies)
{
    LayerCombinerFilter f;
    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("Layer"));
    f.Save(root);
    for (const char* set : {"ThisLayer", "UnderlyingLayer"}) {
        SettingsGroupRO g(SettingsGroupRO(SettingsGroupRO(&store, QStringLiteral("Layer")), QStringLiteral("CombinerFilter")),
                          QString::fromLatin1(set));
        EXPECT_EQ(g.value(QStringLiteral("MinBeg")).toInt(), 0) << set;
        EXPECT_EQ(g.value(QStringLiteral("MinEnd")).toInt(), 0) << set;
        EXPECT_EQ(g.value(QStringLiteral("MaxBeg")).toInt(), 255) << set;
        EXPECT_EQ(g.value(QStringLiteral("MaxEnd")).toInt(), 255) << set;
    }
    // Four different values show which array slot lands under which name; the second Save must
    // also replace the defaults already stored.
    setRanges(f.underlying, 1, 2, 3, 4);
    f.Save(root);
    SettingsGroupRO u(SettingsGroupRO(SettingsGroupRO(&store, QStringLiteral("Layer")), QStringLiteral("CombinerFilter")),
                      QStringLiteral("UnderlyingLayer"));
    EXPECT_EQ(u.value(QStringLiteral("MaxBeg")).toInt(), 3);
    LayerCombinerFilter g(f);
    EXPECT_TRUE(g == f);
    // One changed threshold must break equality. It also shows that the copy has its own array, as
    // a shared one would change f too.
    g.thisLayer[1] = 9;
    EXPECT_FALSE(g == f);
}
