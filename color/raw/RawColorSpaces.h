#pragma once
// The colour science of camera raw development: one-dimensional functions
// (the working spaces' encodings and the default tone curve) with a numeric
// inverse, a lookup table sampling them, the two working spaces (ProPhoto
// and sRGB) with their matrices to and from D50 XYZ and their profiles, and
// the chromaticity helpers (xy and XYZ, Bradford white adaptation,
// temperature and tint). The development steps themselves live with the raw
// format; these are the numbers they use. No Qt in this header.

#include "storage/MatrixDynamic.h"
#include "storage/NotCopyable.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

// A function on 0..1.
class raw_1d_function {
public:
    virtual ~raw_1d_function() = default;
    virtual bool IsPassThrough() const { return false; }
    virtual double Apply(double x) const = 0;
    // x with Apply(x) = y: secant steps from 0 and 1, at most 30, each
    // estimate held to 0..1.
    virtual double ApplyInverse(double y) const;
};

// Gamma 1/1.8 with a cubic segment near 0 (the ProPhoto encoding).
class raw_function_GammaEncode_1_8 : public raw_1d_function {
public:
    double Apply(double x) const override;
    double ApplyInverse(double y) const override;
    static const raw_function_GammaEncode_1_8& Instance();
};

// The sRGB encoding of IEC 61966-2-1.
class raw_function_GammaEncode_sRGB : public raw_1d_function {
public:
    double Apply(double x) const override;
    double ApplyInverse(double y) const override;
    static const raw_function_GammaEncode_sRGB& Instance();
};

// The default tone curve: interpolation in a forward and an inverse table
// of 1025 entries each (argument i / 1024).
class raw_tone_curve_acr3_default : public raw_1d_function {
public:
    double Apply(double x) const override;
    double ApplyInverse(double y) const override;
    static const raw_tone_curve_acr3_default& Instance();
    // The tables, 1025 entries each.
    static const float* ForwardTable();
    static const float* InverseTable();
};

// A function sampled at i / count for i = 0..count, plus a guard entry
// repeating the last so interpolation at 1 stays inside.
class raw_1d_table : public NotCopyable {
public:
    explicit raw_1d_table(std::uint32_t count) : table(std::size_t(count) + 2, 0.0f), count(count) {}
    virtual ~raw_1d_table() = default;

    void Fill(const raw_1d_function& f);
    // Throws std::runtime_error "raw_1d_table::Interpolate parameter out of
    // range" when the index count * x falls outside 0..count (NaN included).
    float Interpolate(float x) const;

    std::vector<float> table;
    std::uint32_t count;
};

struct RawXY {
    double x = 0.0;
    double y = 0.0;
};

struct RawTemperatureTint {
    double temperature = 0.0; // kelvin
    double tint = 0.0;
};

class RawColorSpace {
public:
    virtual ~RawColorSpace() = default;
    virtual const raw_1d_function& EncodingCurve() const = 0;
    // The space's ICC profile: a process-wide block of size bytes at data.
    virtual bool ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const;

    // Sets toXYZ so that RGB (1, 1, 1) maps exactly to D50, and fromXYZ.
    void AdoptMatrix(const MatrixDynamic<double>& primaries);

    MatrixDynamic<double> toXYZ;   // linear RGB to XYZ (D50), 3x3
    MatrixDynamic<double> fromXYZ; // its inverse
};

class ColorSpace_ProPhoto : public RawColorSpace {
public:
    static const ColorSpace_ProPhoto& Instance();
    const raw_1d_function& EncodingCurve() const override;
    bool ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const override;

private:
    ColorSpace_ProPhoto();
};

class ColorSpace_sRGB : public RawColorSpace {
public:
    static const ColorSpace_sRGB& Instance();
    const raw_1d_function& EncodingCurve() const override;
    bool ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const override;

private:
    ColorSpace_sRGB();
};

// (X, Y, Z) with Y = 1; x and y are held away from 0 and 1 first.
std::vector<double> ChromaticityToXYZ(const RawXY& xy);
// D50's chromaticity when X + Y + Z is not positive.
RawXY XYZToChromaticity(const std::vector<double>& xyz);
RawXY D50Chromaticity();
std::vector<double> D50XYZ();
// The 3x3 Bradford adaptation from white1 to white2, each scale held to 0.1..10.
MatrixDynamic<double> BradfordWhiteMatrix(const RawXY& white1, const RawXY& white2);
// Robertson's method over the colour engine's table of isotemperature lines.
RawTemperatureTint ChromaticityToTemperatureTint(const RawXY& xy);

} // namespace Orvik::DataStorage
