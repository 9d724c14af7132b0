#pragma once
// Hue and saturation: colorize (one hue and saturation for every pixel,
// its own shifted lightness) or a master range and six colour ranges that
// shift hue, scale saturation and change lightness by how far a pixel's hue
// lies inside each range's edges.

#include "document/LayerBlending.h"
#include "storage/RefCounted.h"

#include <vector>

namespace Orvik::Document {

class Adjustment_HueSaturation : public Adjustment {
    Q_OBJECT
public:
    struct sRange {
        float hue = 0;        // radians
        float saturation = 0; // -1 .. 1
        float lightness = 0;  // -1 .. 1
        // Edge angles in radians, each stored as (angle - pi).
        float edge0 = 0, edge1 = 0, edge2 = 0, edge3 = 0;
    };
    struct sParams {
        bool colorize = false;
        float hueColorize = 0; // hundreds of degrees
        float saturationColorize = 0.25f;
        float lightnessColorize = 0;
        // 0 the master range, 1 .. 6 reds, yellows, greens, cyans, blues, magentas.
        sRange ranges[7];

        sParams() { setDefaults(); }
        void setDefaults();
        static bool isEqual(const sParams& a, const sParams& b);
    };
    // Kept in the caller's buffer manager under "HueSaturation".
    struct sPrecalcParams : RefCounted<MultiThreadedLocks> {
        static constexpr int kCells = 1025;
        sParams params;
        // kCells cells of seven floats: four zeros, then master hue, saturation, lightness.
        std::vector<float> table = std::vector<float>(std::size_t(kCells) * 7, 0.f);
        void fillTable();
    };

    Adjustment_HueSaturation();
    Adjustment_HueSaturation(const Adjustment_HueSaturation& o);
    Adjustment_HueSaturation* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeHueSaturation; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(sParams& params, const SettingsGroupRO& group);
    static void writeParams(const sParams& params, SettingsGroupRW& group);

    sParams params;
};

// The colour conversions of both modes, in single precision: hue in
// degrees, saturation, value and lightness in percent, components 0 .. 255.
namespace HueSaturationColor {
void rgbToHsv(int R, int G, int B, float& H, float& S, float& V);
void rgbToHsv(float R, float G, float B, float& H, float& S, float& V);
void rgbToHsl(float R, float G, float B, float& H, float& S, float& L);
void hsvToRgb(float H, float S, float V, float& R, float& G, float& B);
void hslToRgb(float H, float S, float L, float& R, float& G, float& B);
} // namespace HueSaturationColor

// The range-mode rule of one Apply call.
class HueSaturationProcessing {
public:
    HueSaturationProcessing(const Adjustment_HueSaturation::sParams& params, const float* masterCell);
    // Weight of hue angle x (radians) in colour range i (0 .. 5).
    float rangeWeight(int i, float x) const;
    // Components normalised to 0 .. 1 (red, green, blue), in place. byteSteps reads them in whole
    // steps of 1/255, as 8-bit data always was; deeper data keeps its precision.
    void rgbPixel(float& r, float& g, float& b, bool byteSteps) const;
    // Every range and the master at zero: the rule changes nothing.
    bool isIdentity() const;
    // L, A, B normalised to 0 .. 1 in; L written in units of F (255, 65535 or 1), A and B 0 .. 1.
    void labPixel(float L, float A, float B, float F, float& outL, float& outA, float& outB) const;

private:
    float masterHue_, masterSaturation_, masterLightness_;
    float shift_[6][3];
    float edge_[6][4];
    // The colour ranges with any shift; the others add nothing.
    int active_[6];
    int activeCount_ = 0;
    void sums(float h, float& L, float& H, float& S) const;
};

// The colorize rule of one Apply call.
class HueSaturationColorizeProcessing {
public:
    explicit HueSaturationColorizeProcessing(const Adjustment_HueSaturation::sParams& params);
    void rgbPixel(float& r, float& g, float& b) const;
    void labPixel(float& L, float& A, float& B) const;
    // Cyan, magenta, yellow and black normalised, in place.
    void cmykPixel(float& c, float& m, float& y, float& k) const;

private:
    float lightnessOf(float l) const;
    float hue_, sat_, light_;
};

} // namespace Orvik::Document
