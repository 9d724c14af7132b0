// Alpha from key distance over whole known-alpha scenes, with one to three
// keys taken from the background, against an independent double-precision
// model.
#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/KeyDistance.h"

#include "../refine/RefineReferenceSupport.h"
#include "bench/quality/QualityScenes.h"

#include <gtest/gtest.h>

namespace key_scene_test {

using QualityScenes::Kind;
namespace RR = RefineReference;
namespace DS = Orvik::DataStorage;

// A key on the 16-bit Lab scale, held in double to keep the model's own rounding negligible.
struct Key {
    double l, a, b;
};

// The alpha (before storing) of one 16-bit Lab pixel.
double keyAlpha(double l, double a, double b, const std::vector<Key>& keys, int mode, double low, double high)
{
    // Larger than any squared distance between 16-bit colours, so the first key replaces it.
    double best = 3.4e38;
    for (const Key& k : keys) {
        // Squared distances rank the keys in the same order, so the root is taken once, after the
        // loop. 6.5025 is 2.55 squared: an L difference of 255 counts as much as 100 in A or B.
        const double d2 = mode == 0 ? (a - k.a) * (a - k.a) + (b - k.b) * (b - k.b)
                                    : ((l - k.l) * (l - k.l) / 6.5025 + (a - k.a) * (a - k.a) + (b - k.b) * (b - k.b)) * 0.8;
        best = std::min(best, d2);
    }
    // Not clamped: a pixel equal to the key at levels 2 and 20 percent gives -327.675 / 2949.075,
    // about -0.11, and distant colours go above 1. high must differ from low, as it does in both
    // level pairs used below.
    return (std::sqrt(best) - low) / (high - low);
}

// Runs 48 combinations: four scenes, one to three requested keys, both modes and two level pairs.
// Scene and keys go through the same conversion to Lab, and pass and model get the same keys and
// levels, so the comparison covers the distance, the choice of key, the ramp and the rounding.
// Only alpha is compared; the index is requested but not read.
TEST(KeyScene, WholeScenesEqualTheModel)
{
    struct Levels {
        int threshold, transition; // percent
    };
    for (Kind kind : {Kind::HardDisc, Kind::SoftEdge, Kind::GreenScreen, Kind::Smoke}) {
        const QualityScenes::Scene s = QualityScenes::makeScene(kind, 160, 120, 5);
        const int w = s.width, h = s.height;
        const RR::LabImage lab = RR::labFromRgb(s.composite, w, h);
        for (int keyCount : {1, 2, 3})
            for (int mode : {0, 1})
                for (const Levels lv : {Levels{2, 20}, Levels{8, 45}}) {
                    // The scene's own key colour goes first, so a run with one key uses it where
                    // there is one, and the background colours fill the later places.
                    std::vector<std::uint8_t> keyRgb;
                    if (s.hasKey)
                        keyRgb.assign(s.key, s.key + 3);
                    for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapBackground, 3))
                        keyRgb.insert(keyRgb.end(), c.begin(), c.end());
                    // Three bytes per colour, treated as an image one pixel high, so colour k is
                    // sample k of each Lab channel.
                    const RR::LabImage keyLab = RR::labFromRgb(keyRgb, int(keyRgb.size() / 3), 1);
                    Orvik::ns_ChromaKey::ChromaKernelParams p;
                    std::vector<Key> keys;
                    // A scene may yield fewer colours than requested; the failure message prints
                    // the count really used.
                    p.keyCount = std::min(keyCount, keyLab.w);
                    for (int k = 0; k < p.keyCount; ++k) {
                        p.keyL[k] = keyLab.c[0][k], p.keyA[k] = keyLab.c[1][k], p.keyB[k] = keyLab.c[2][k];
                        keys.push_back({double(keyLab.c[0][k]), double(keyLab.c[1][k]), double(keyLab.c[2][k])});
                    }
                    p.mode = mode;
                    p.lowLevel = lv.threshold / 100.0f * Orvik::ns_ChromaKey::kDistanceFull;
                    p.highLevel = lv.transition / 100.0f * Orvik::ns_ChromaKey::kDistanceFull;
                    DS::DataChannel alpha({w, h}, DS::kTypeUInt8), index({w, h}, DS::kTypeUInt8);
                    ASSERT_TRUE(Orvik::ns_ChromaKey::runAlphaFromKeys(p, RR::planeFrom(lab), alpha, &index,
                                                                      alpha.rect(), nullptr));
                    const auto got = RR::samples<std::uint8_t>(alpha);
                    // Mismatches are counted, not asserted one by one, so a failing combination
                    // gives one message with its number of wrong pixels.
                    std::size_t off = 0;
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        const double want = 255.0 * keyAlpha(lab.c[0][i], lab.c[1][i], lab.c[2][i], keys, mode,
                                                             p.lowLevel, p.highLevel);
                        off += RR::withinRounding(got[i], want, 255.0) ? 0 : 1;
                    }
                    EXPECT_EQ(off, 0u) << s.name << " keys " << p.keyCount << " mode " << mode << " levels "
                                       << lv.threshold << ".." << lv.transition;
                }
    }
}

// The green screen's own key colour takes the screen out; the hard disc
// keyed by its two background colours stays within 2 % of the true alpha.
TEST(KeyScene, HardDiscOverTwoColoursStaysWithinTwoPercent)
{
    const QualityScenes::Scene s = QualityScenes::makeScene(Kind::HardDisc, 320, 240, 1);
    const RR::LabImage lab = RR::labFromRgb(s.composite, s.width, s.height);
    std::vector<std::uint8_t> keyRgb;
    for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapBackground, 2))
        keyRgb.insert(keyRgb.end(), c.begin(), c.end());
    // The width is fixed at 2, so keyRgb has to hold both background colours, six bytes.
    const RR::LabImage keyLab = RR::labFromRgb(keyRgb, 2, 1);
    Orvik::ns_ChromaKey::ChromaKernelParams p;
    p.keyCount = 2;
    for (int k = 0; k < 2; ++k)
        p.keyL[k] = keyLab.c[0][k], p.keyA[k] = keyLab.c[1][k], p.keyB[k] = keyLab.c[2][k];
    // The same levels as 2 and 20 percent elsewhere; mode keeps the default of the struct.
    p.lowLevel = 0.02f * Orvik::ns_ChromaKey::kDistanceFull;
    p.highLevel = 0.20f * Orvik::ns_ChromaKey::kDistanceFull;
    DS::DataChannel alpha({s.width, s.height}, DS::kTypeUInt8);
    ASSERT_TRUE(Orvik::ns_ChromaKey::runAlphaFromKeys(p, RR::planeFrom(lab), alpha, nullptr, alpha.rect(), nullptr));
    const auto got = RR::samples<std::uint8_t>(alpha);
    std::vector<double> est(got.size());
    // Sum of the true alpha, which makes the limit below relative to the size of the disc.
    double truth = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        est[i] = got[i] / 255.0;
        truth += s.alpha[i];
    }
    // The factor 1000 brings sad to the scale of a plain sum over pixels: with a true sum of
    // 10000, the summed error may reach 200.
    EXPECT_LE(QualityScenes::score(s, est).sad * 1000.0, 0.02 * truth);
}

} // namespace key_scene_test
