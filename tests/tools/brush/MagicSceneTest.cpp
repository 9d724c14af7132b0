// The Magic Brush over whole known-alpha scenes, brushed along the
// trimap's unknown band with Keep and Drop colours picked from the definite
// regions, against an independent double-precision model of its candidate
// and combine step.
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include "bench/quality/QualityScenes.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using QualityScenes::Kind;

namespace magic_scene {

// Colours on the 0..255 scale, in double precision for the reference model; the test fills
// matching MagicColour lists for the model under test.
struct Colours {
    std::vector<std::array<double, 3>> keep, drop;
};

// Transition must be greater than threshold, since the ramps in candidate() divide by their
// difference.
struct ModelParams {
    int mode, threshold, transition, alphaPower;
};

// The candidate (0..1) of one pixel, in the RGB model scale (0..255).
double candidate(const double p[3], const Colours& c, const ModelParams& m)
{
    auto dist = [&](const std::array<double, 3>& q) {
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    };
    const double trans = m.transition; // every Keep colour's, without per-colour weights
    double d = 0.0;
    if (m.mode == 1) {
        // Starts above the largest distance in the RGB cube, about 441.7, so the first Drop colour
        // replaces it.
        double best = std::sqrt(196608.0);
        for (const auto& q : c.drop)
            best = std::min(best, dist(q));
        // Clean's ramp uses the parameters mirrored about 100: 10 and 90 give distances 10 to 90,
        // but 25 and 60 give 40 to 75. At 10 and 90 a pixel 50 away from the nearest Drop colour
        // gets 0.5.
        const double a = 100.0 - m.transition, b = 100.0 - m.threshold;
        d = std::clamp((best - a) / (b - a), 0.0, 1.0);
    } else if (m.mode == 2) {
        // The best Keep colour wins. At 10 and 90 a distance of 30 gives (90 − 30) / 80 = 0.75.
        for (const auto& q : c.keep)
            d = std::max(d, std::clamp((trans - dist(q)) / (trans - m.threshold), 0.0, 1.0));
    } else {
        // Each Drop colour takes its best Keep partner, and the lowest of those results counts.
        // The starts 1.2 and −0.2 lie outside 0..1 so that the first real value replaces them;
        // both lists must hold a colour.
        d = 1.2;
        for (const auto& dr : c.drop) {
            double best = -0.2;
            for (const auto& k : c.keep) {
                double diff[3], len2 = 0, dot = 0, pd = 0;
                for (int i = 0; i < 3; ++i) {
                    diff[i] = k[i] - dr[i];
                    len2 += diff[i] * diff[i];
                    dot += diff[i] * dr[i];
                    pd += p[i] * diff[i];
                }
                // The pixel's place along the line from Drop (0) to Keep (1). Grey 128 between
                // black and white gives g = 0.502, and at 10 and 90 h = (90 − 49.8) / 80 = 0.502.
                // The two colours must differ, or len2 is zero.
                const double g = (pd - dot) / len2;
                const double h =
                    g <= 0 ? 0.0 : (g >= 1 ? 1.0 : std::clamp((trans - (1 - g) * 100.0) / (trans - m.threshold), 0.0, 1.0));
                best = std::max(best, h);
            }
            d = std::min(d, best);
        }
    }
    // A positive power lifts partial values and a negative one lowers them: 0.5 becomes 0.62 at 30
    // and 0.38 at −40. The ends 0 and 1 stay put.
    const double exponent = 1.0 - m.alphaPower / 100.0;
    if (exponent != 1.0 && d > 0.0 && d < 1.0)
        d = std::pow(d, exponent);
    return d;
}

const int kIds[] = {kChRed, kChGreen, kChBlue, -1};


} // namespace magic_scene

TEST(MagicScene, WholeScenesEqualTheModel)
{
    using namespace magic_scene;
    const ModelParams settings[] = {{3, 10, 90, 0}, {3, 25, 60, 30}, {1, 10, 90, 0}, {2, 10, 90, -40}};
    for (Kind kind : {Kind::HardDisc, Kind::Strand, Kind::HairBokeh, Kind::GreenScreen}) {
        const QualityScenes::Scene s = QualityScenes::makeScene(kind, 160, 120, 3);
        const int w = s.width, h = s.height;
        PixelPlane image(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {w, h});
        tSetData(image, image.rect(), s.composite.data(), 0, PixelFormat(kIds, kTypeUInt8));
        Colours colours;
        std::vector<MagicColour> keep, drop;
        // Each colour goes into both lists, as double for the reference and as float for the
        // model, so the two work from the same input.
        for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapForeground, 3)) {
            colours.keep.push_back({double(c[0]), double(c[1]), double(c[2])});
            keep.push_back({{float(c[0]), float(c[1]), float(c[2])}, 0, 100});
        }
        for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapBackground, 3)) {
            colours.drop.push_back({double(c[0]), double(c[1]), double(c[2])});
            drop.push_back({{float(c[0]), float(c[1]), float(c[2])}, 0, 100});
        }
        // The brush covers the band: fully on even columns, about half on odd ones.
        std::vector<std::uint16_t> cover(s.pixels());
        std::vector<std::uint8_t> base(s.pixels());
        for (std::size_t i = 0; i < cover.size(); ++i) {
            // i % 2 follows the column only because the width, 160, is even. 30000 of 65535 is a
            // share of about 0.46.
            cover[i] = s.trimap[i] != QualityScenes::kTrimapUnknown ? 0 : (i % 2 ? 30000 : 65535);
            base[i] = s.trimap[i] == QualityScenes::kTrimapForeground ? 255 : (s.trimap[i] == 0 ? 0 : 128);
        }
        DataChannel coverage({w, h}, kTypeUInt16), baseMask({w, h}, kTypeUInt8);
        setData(coverage, coverage.rect(), cover.data(), 0);
        setData(baseMask, baseMask.rect(), base.data(), 0);
        for (const ModelParams& setting : settings) {
            ModelParams m = setting;
            // The mode the lists allow: Calculate without Keep colours cleans, Repair without them does nothing.
            const int keeps = int(keep.size()), drops = int(drop.size());
            // The fallback is worked out here independently, while params below gets the mode as
            // requested, so prepare() has to reach the same result by itself.
            if ((drops == 0 && (keeps == 0 || m.mode == 1)) || (keeps == 0 && m.mode == 2))
                m.mode = 0;
            else if (m.mode == 3 && (drops == 0 || keeps == 0))
                m.mode = drops == 0 ? 2 : 1;
            if (m.mode == 0)
                continue; // no stroke starts
            MagicParams params;
            params.mode = setting.mode;
            params.threshold = m.threshold;
            params.transition = m.transition;
            params.alphaPower = m.alphaPower;
            MagicModel model;
            model.prepare(params, keep, drop, nullptr, image);
            // computeTile can write recovered colours into the image it is given, so it works on a
            // copy and image stays the stroke-start state the combine needs.
            PixelPlane source(image), working(image);
            DataChannel cand({w, h}, kTypeUInt8), workingMask(baseMask);
            cand.fillRectMax(cand.rect());
            // The stroke's walk: the tiles the band touches, one at a time,
            // then the combine over the band's bounds.
            IRect bounds;
            for (int ty = 0; ty < h; ty += 64)
                for (int tx = 0; tx < w; tx += 64) {
                    // Clipping matters at the edges: 160 by 120 leaves a last column 32 wide and a
                    // last row 56 high.
                    const IRect tile = IRect(tx, ty, tx + 64, ty + 64).intersected(image.rect());
                    bool touched = false;
                    for (int y = tile.top; y < tile.bottom && !touched; ++y)
                        for (int x = tile.left; x < tile.right && !touched; ++x)
                            touched = cover[std::size_t(y) * w + x] != 0;
                    if (!touched)
                        continue;
                    model.computeTile(tile, source, cand);
                    // The bounds are one rectangle around the touched tiles and may take in
                    // skipped ones. Those still hold the full candidate, but their coverage is
                    // zero, so the mask there does not move.
                    bounds |= tile;
                }
            MagicCombine(coverage, baseMask, cand, workingMask, image, source, working, model.effectiveMode())
                .run(bounds);
            std::vector<std::uint8_t> got(s.pixels());
            getData(workingMask, workingMask.rect(), got.data(), 0);
            // Counts pixels more than one 8-bit step off. A candidate tipped by one step moves the
            // mask by 1 at full coverage, or by 0.46 plus up to 0.5 of rounding on odd columns, so
            // both fit the limit.
            std::size_t off = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const double p[3] = {double(s.composite[3 * i]), double(s.composite[3 * i + 1]),
                                     double(s.composite[3 * i + 2])};
                const double a0 = base[i] / 255.0;
                // The stored candidate is what the combine step reads.
                const double a1 = std::floor(candidate(p, colours, m) * 255.0 + 0.5) / 255.0;
                double want = base[i];
                const bool applies = m.mode == 3 || (m.mode == 1 && a1 < a0) || (m.mode == 2 && a1 > a0);
                // Kept unrounded: base 128 with candidate 255 and coverage 30000 gives 128 + 127 ·
                // 0.458 = 186.1.
                if (cover[i] != 0 && applies)
                    want = (a0 + (a1 - a0) * cover[i] / 65535.0) * 255.0;
                // Single precision may tip a candidate on a rounding edge by one step.
                off += std::abs(got[i] - want) <= 1.0 + 1e-3 ? 0 : 1;
            }
            EXPECT_EQ(off, 0u) << s.name << " mode " << m.mode << " " << m.threshold << ".." << m.transition;
        }
    }
}

// Calculate with colours from the two sides of a hard disc over two flat
// colours stays within 2 % of the true alpha's sum.
TEST(MagicScene, HardDiscOverTwoColoursStaysWithinTwoPercent)
{
    const QualityScenes::Scene s = QualityScenes::makeScene(Kind::HardDisc, 320, 240, 1);
    const int w = s.width, h = s.height;
    PixelPlane image(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {w, h});
    tSetData(image, image.rect(), s.composite.data(), 0, PixelFormat(magic_scene::kIds, kTypeUInt8));
    std::vector<MagicColour> keep, drop;
    for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapForeground, 3))
        keep.push_back({{float(c[0]), float(c[1]), float(c[2])}, 0, 100});
    for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapBackground, 3))
        drop.push_back({{float(c[0]), float(c[1]), float(c[2])}, 0, 100});
    MagicModel model;
    model.prepare(MagicParams{}, keep, drop, nullptr, image);
    PixelPlane source(image);
    DataChannel cand({w, h}, kTypeUInt8);
    cand.fillRectMax(cand.rect());
    // Here the whole image is computed in one call, not tile by tile, and the raw candidate is
    // judged without a combine step.
    model.computeTile(image.rect(), source, cand);
    std::vector<std::uint8_t> c(s.pixels());
    getData(cand, cand.rect(), c.data(), 0);
    std::vector<double> est(s.pixels());
    double truth = 0;
    // Definite pixels take the true alpha, so the error comes from the unknown band alone, while
    // truth sums alpha over the whole image.
    for (std::size_t i = 0; i < est.size(); ++i) {
        est[i] = s.trimap[i] == QualityScenes::kTrimapUnknown ? c[i] / 255.0 : s.alpha[i];
        truth += s.alpha[i];
    }
    // The factor 1000 brings sad to the unit of truth, a plain sum of alpha; a sum of 10000 would
    // allow an error of 200.
    EXPECT_LE(QualityScenes::score(s, est).sad * 1000.0, 0.02 * truth);
}
