#pragma once
// The colour balance's processing: per RGB (or complemented CMY) channel a
// tone curve from the shadow, midtone and highlight values of its pair; in
// Lab, a and b shifted under smooth masks of the lightness.

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

struct ColorBalanceParams {
    // Percent, index 0 cyan-red, 1 magenta-green, 2 yellow-blue.
    int shadows[3] = {0, 0, 0};
    int midtones[3] = {0, 0, 0};
    int highlights[3] = {0, 0, 0};
    bool preserveLuminosity = false;

    friend bool operator==(const ColorBalanceParams& a, const ColorBalanceParams& b);
};

// The curve of channel i (0 red or cyan, 1 green or magenta, 2 blue or
// yellow) on x in [0, 1] (for inks the complement), values as fractions.
class ColorBalanceCurve {
public:
    ColorBalanceCurve(const ColorBalanceParams& p, int channel);
    float operator()(float x) const;

private:
    bool relative;
    float lo, high, C, mid;
};

// Shape functions of the curves and the Lab masks.
float balanceBump(float C, float t);
float toneShape(float p, float t);
float smoothRise(float x, float start, float width);
float smoothFall(float x, float end, float width);
float smoothBand(float x, float lower, float upper, float width);

// applyColorBalance picks the entry by the source's exact colour channels
// (RGB, CMYK, Lab; others: nothing). Channels 13 to 30 are copied over
// region when the planes differ; colour is written over region only.
void applyColorBalance(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                       const ColorBalanceParams& params, const DataStorage::Region& region,
                       DataStorage::ProgressData* progress);
void colorBalanceRGB(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                     const ColorBalanceParams& params, const DataStorage::Region& region,
                     DataStorage::ProgressData* progress);
void colorBalanceLab(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                     const ColorBalanceParams& params, const DataStorage::Region& region,
                     DataStorage::ProgressData* progress);
void colorBalanceCMYK(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                      const ColorBalanceParams& params, const DataStorage::Region& region,
                      DataStorage::ProgressData* progress);

} // namespace Orvik::Document
