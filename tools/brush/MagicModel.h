#pragma once
// The colour model of the Magic Brush: the Keep and Drop colours in the
// model's colour scale, the per-pair terms of Calculate, and the transforms
// between the image's colours and the 16-bit RGB or Lab working copy.
// Prepared once per stroke; computeTile turns the colours of the Original
// image under a rectangle into the mask they call for (the candidate) and,
// in Calculate with foreground recovery, decontaminates the colours of the
// partly transparent pixels in place.

#include "storage/ColorHandles.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orvik {

namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

enum MagicMode : std::int32_t { kMagicNone = 0, kMagicClean = 1, kMagicRepair = 2, kMagicCalculate = 3 };

// The mode a stroke really runs with the list sizes at hand; 0: no stroke.
int magicEffectiveMode(int mode, int keepCount, int dropCount);

struct MagicParams {
    int mode = kMagicCalculate;
    int threshold = 10;  // 0..100
    int transition = 90; // 0..100
    int alphaPower = 0;  // -50..50 percent
    bool decont = false;
    int recovery = 25; // percent
    bool useLab = false;
    bool useWeight = false;
};

// One list entry already in the model's colour scale: RGB 0..255, or
// (L, a + 128, b + 128) in Lab mode. trans and weight (percent) are read
// for Keep colours only.
struct MagicColour {
    std::array<float, 3> c{};
    int trans = 0;
    int weight = 100;
};

class MagicModel {
public:
    // The image format's colour channels and profile decide the transforms,
    // which persist until useLab, the format or the profile change.
    // recovery: the recovery colour in the model scale, or null when unset.
    void prepare(const MagicParams& params, const std::vector<MagicColour>& keep, const std::vector<MagicColour>& drop,
                 const std::array<float, 3>* recovery, const DataStorage::PixelPlane& baseImage);

    // The candidate mask and the decontaminated colours of source over
    // rect. Writes only where the candidate is not 0; the candidate must be
    // of an 8-bit, 16-bit or float type. Any thread, concurrently for
    // disjoint rectangles.
    void computeTile(const IRect& rect, DataStorage::PixelPlane& source, DataStorage::DataChannel& candidate) const;

    int effectiveMode() const { return effectiveMode_; }
    const DataStorage::PixelFormat& workFormat() const { return workFormat_; }
    bool hasTransforms() const { return bool(toWork_); }

    // The mask value (0..1) and recovery data of one pixel p in the model
    // scale. pairWeights needs dropCount * keepCount entries.
    float value(const float p[3], float* pairWeights, float& pairSum) const;

private:
    void computePiece(const IRect& rect, DataStorage::PixelPlane& source, DataStorage::DataChannel& candidate) const;
    void calculateValues(std::size_t n, const float* p, float* d, float* sums, float* pairWeights) const;
    float ramp(float distance, float trans) const;
    bool decontaminate(const float p[3], float d, const float* pairWeights, float pairSum,
                       std::uint16_t out[3]) const;
    void writeColours(const IRect& rect, DataStorage::PixelPlane& source, const std::uint16_t* work,
                      const std::uint8_t* changed) const;

    DataStorage::PixelFormat workFormat_;
    DataStorage::PixelFormat imageFormat_;
    DataStorage::ProfileRef imageProfile_;
    bool formatsSet_ = false;
    DataStorage::TransformRef toWork_;
    DataStorage::TransformRef toImage_;

    int effectiveMode_ = 0;
    bool useLab_ = false;
    bool useWeight_ = false;
    bool decont_ = false;
    struct KeepParam {
        std::int32_t trans;
        float weight;
    };
    std::vector<KeepParam> keepParams_;
    int dropCount_ = 0;
    int keepCount_ = 0;
    std::vector<std::array<float, 3>> dropColours_;
    std::vector<std::array<float, 3>> keepColours_;
    // Per pair (drop i, keep j) at i * keepCount + j.
    std::vector<std::array<float, 3>> pairDiff_;
    std::vector<float> pairLength2_;
    std::vector<float> pairDot_;
    // The same per pair with the keep colour's ramp, laid out for the pixel loop.
    struct PairTerm {
        std::array<float, 3> diff;
        float dot;
        float inverseLength2;
        float trans;
        float inverseSpan; // 0: a step at trans
        float weight;
        bool valid;
    };
    std::vector<PairTerm> pairTerms_;
    int threshold_ = 10;
    int transition_ = 90;
    float alphaExponent_ = 1.0f;
    float recoveryFactor_ = 0.25f;
    bool recoveryColourSet_ = false;
    std::array<float, 3> recoveryComponents_{};
    float s1_ = 255.0f / 65535.0f;
    float s2_ = 255.0f / 65535.0f;
};

} // namespace Orvik
