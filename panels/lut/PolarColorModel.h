#pragma once
// RGB to and from the polar plane of the LUT editor (hue as angle,
// saturation as radius, lightness beside) in seven colour models, and the two
// pictures painted on that plane: a model's colour wheel and an image's
// colour scatter. Its own arithmetic, not the colour engine: the curves of
// sRGB and CIE Lab are four small tables read by position, since the scatter
// converts every pixel of an image and the lattice builder every lattice
// point twice. Read only after construction, so any thread may convert.

#include <array>

class QImage;

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik {

class PolarColorModel {
public:
    // The codes of PolarView::eColorSpace.
    enum Model { HSL = 1, HSV = 2, HSI = 3, Lab = 4, YUV = 5, AHSL = 6, HCY = 7 };

    struct Polar {
        float angle = 0;      // radians in [0, 2π), counter-clockwise, y up
        float saturation = 0; // 0 centre, 1 the model's full saturation
        float lightness = 0;  // 0..1
    };
    struct RGB {
        float r = 0, g = 0, b = 0; // 0..255 scale
    };

    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kQuarterPi = 0.7853982f;
    static constexpr int kTableSize = 1024;

    PolarColorModel();

    // Inputs 0..255. An unknown model gives angle π/4, saturation and lightness 0.
    Polar toPolar(int model, float r, float g, float b) const;
    // HSL, HSV and HSI are not clamped; Lab, YUV and HCY lie in 0..255. An
    // unknown model gives black.
    RGB fromPolar(int model, float angle, float saturation, float lightness) const;

    // The wheel of a model, (2·(radius + margin) + 1)² opaque pixels; the
    // saturation circle has radius radius·factor. A cancelled run returns
    // false and leaves the rows finished so far.
    bool renderWheel(int model, int radius, int margin, float factor, QImage& image,
                     DataStorage::ProgressData* progress) const;
    // Where the colours of source lie: white with the density as alpha. A
    // cancelled run returns false and leaves image untouched.
    bool renderScatter(int model, int radius, int margin, float factor, QImage& image, const QImage& source,
                       DataStorage::ProgressData* progress) const;

    // The per-model steps, public for their tests.
    Polar rgbToPolar(int index, float r, float g, float b) const;
    RGB polarToRgb(int index, float angle, float saturation, float lightness) const;
    static RGB hsvToRgb(float hue, float saturation, float value);
    // AHSL: hue in degrees, lightness percent −100..100, saturation 0..1.
    static void rgbToHueLight(float r, float g, float b, float& hue, float& lightPercent, float& saturation);
    void rgbToLab(float r, float g, float b, float& L, float& a, float& bb) const;
    RGB labToRgb(float L, float a, float b) const;

    // Table reads: T0 by byte, the others interpolated at x·511.
    float decode(int byte) const;
    float labF(float x) const { return readTable(m_tables[1], x); }
    float labFInverse(float x) const { return readTable(m_tables[2], x); }
    float encode(float x) const { return readTable(m_tables[3], x); }

private:
    static float readTable(const std::array<float, kTableSize>& t, float x);

    std::array<std::array<float, kTableSize>, 4> m_tables;
};

} // namespace Orvik
