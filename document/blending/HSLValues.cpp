// The blend-value kernels of the component modes and their dispatchers.
// Every kernel walks its rectangle the same way (walkTiles) and applies one
// per-pixel rule to normalised samples; the rules below follow the modes'
// formulas in single precision and in the order written.

#include "document/blending/HSLValues.h"

#include "processing/simd/CpuLevel.h"
#include "processing/simd/LumaChromaKernels.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::Document::Detail {

using namespace DataStorage;

namespace {

constexpr float kR8 = 1.0f / 255.0f;
constexpr float kR16 = 1.0f / 65535.0f;
constexpr float kWr = 0.299f, kWg = 0.587f, kWb = 0.114f;

// Above 1 gives 1, else below 0 gives 0; a NaN stays.
inline float clamp01(float v)
{
    return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v);
}

template <class T> inline float norm(T v)
{
    if constexpr (std::is_same_v<T, float>)
        return v;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return float(v) * kR8;
    else
        return float(v) * kR16;
}

// Whether Rule has a vector form on 8-bit samples (Rule::vectorU8, which
// writes the leading pixels of a run and returns how many).
template <class Rule> struct HasVectorU8 : std::false_type {
};

// Runs Rule over rect: reads Rule::N samples of backdrop and layer per
// pixel, writes Rule::N scratch values.
template <class T, class Rule> void runKernel(HSLValuesJob& job, const IRect& rect)
{
    constexpr bool hasVector = std::is_same_v<T, std::uint8_t> && HasVectorU8<Rule>::value;
    const bool vector = hasVector && Simd::cpuLevel() >= 1;
    constexpr int n = Rule::N;
    walkTiles(
        rect,
        [&](int tx, int ty) {
            for (int k = 0; k < n; ++k) {
                job.backdrop[k].moveTo(tx, ty);
                job.layer[k].moveTo(tx, ty);
                job.scratch[k].moveTo(tx, ty);
            }
        },
        [&](int first, int end) {
            const T* b[n];
            const T* l[n];
            float* o[n];
            for (int k = 0; k < n; ++k) {
                b[k] = job.backdrop[k].tile.template dataAs<T>();
                l[k] = job.layer[k].tile.template dataAs<T>();
                o[k] = job.scratch[k].tile.template dataAs<float>();
            }
            if constexpr (hasVector) {
                if (vector) {
                    const T* bf[n];
                    const T* lf[n];
                    float* of[n];
                    for (int k = 0; k < n; ++k) {
                        bf[k] = b[k] + first;
                        lf[k] = l[k] + first;
                        of[k] = o[k] + first;
                    }
                    first += Rule::vectorU8(bf, lf, of, end - first);
                }
            }
            for (int i = first; i < end; ++i) {
                float bv[n], lv[n], out[n];
                for (int k = 0; k < n; ++k) {
                    bv[k] = norm(b[k][i]);
                    lv[k] = norm(l[k][i]);
                }
                Rule::apply(bv, lv, out);
                for (int k = 0; k < n; ++k)
                    o[k][i] = out[k];
            }
        });
}

// ---- Darker Color and Lighter Color ----

struct LumaRGB {
    static constexpr int N = 3;
    static float value(const float* v) { return (kWr * v[0] + kWg * v[1]) + kWb * v[2]; }
    static void write(const float* v, float* out)
    {
        for (int k = 0; k < 3; ++k)
            out[k] = clamp01(v[k]);
    }
};

struct LumaCMYK {
    static constexpr int N = 4;
    // Works on the complements; the complements of one side are kept so
    // the written ink is 1 minus the complement, as compared.
    static float value(const float* c) { return ((kWr * c[0] + kWg * c[1]) + kWb * c[2]) * c[3]; }
};

struct LumaLab {
    static constexpr int N = 3;
    static float value(const float* v) { return v[0]; }
    static void write(const float* v, float* out)
    {
        for (int k = 0; k < 3; ++k)
            out[k] = clamp01(v[k]);
    }
};

// Darker: the backdrop when the layer compares greater, else the layer;
// Lighter: the backdrop when it compares greater. Ties and NaNs take the layer.
template <class Luma, bool Darker> struct PickPixel {
    static constexpr int N = Luma::N;
    static void apply(const float* b, const float* l, float* out)
    {
        if constexpr (N == 4) {
            float cb[4], cl[4];
            for (int k = 0; k < 4; ++k) {
                cb[k] = 1.0f - b[k];
                cl[k] = 1.0f - l[k];
            }
            const float vb = Luma::value(cb), vl = Luma::value(cl);
            const float* c = (Darker ? vl > vb : vb > vl) ? cb : cl;
            for (int k = 0; k < 4; ++k)
                out[k] = clamp01(1.0f - c[k]);
        } else {
            const float vb = Luma::value(b), vl = Luma::value(l);
            Luma::write((Darker ? vl > vb : vb > vl) ? b : l, out);
        }
    }
};

// ---- Hue, Saturation, Color, Luminosity ----

inline void fromYCbCr(float y, float cb, float cr, float& r, float& g, float& b)
{
    r = 1.402f * cr + y;
    g = (y - 0.34414f * cb) - 0.71414f * cr;
    b = 1.772f * cb + y;
}

// The six checks of clipChroma, inlined into the kernels.
inline void clipChromaInline(float y, float& cb, float& cr, float m)
{
    auto scale = [&](float f) {
        cb = cb * f;
        cr = f * cr;
    };
    float g = (y - 0.34414f * cb) - 0.71414f * cr;
    if (0.0f > g)
        scale(y / (0.71414f * cr + 0.34414f * cb));
    g = (y - 0.34414f * cb) - 0.71414f * cr;
    if (g > m)
        scale((y - m) / (0.71414f * cr + 0.34414f * cb));
    if (-y / 1.772f > cb)
        scale(-y / (cb * 1.772f));
    if (cb > (m - y) / 1.772f)
        scale((m - y) / (cb * 1.772f));
    if (-y / 1.402f > cr)
        scale(-y / (cr * 1.402f));
    if (cr > (m - y) / 1.402f)
        scale((m - y) / (cr * 1.402f));
}

enum class Mode { Hue, Saturation, Color, Luminosity };

// The mode rule on luma and chroma: (y, cb, cr) from backdrop b and layer l.
template <Mode M> inline void combineYCbCr(const float* b, const float* l, float& y, float& cb, float& cr)
{
    y = b[0];
    if constexpr (M == Mode::Color) {
        cb = l[1];
        cr = l[2];
    } else if constexpr (M == Mode::Luminosity) {
        y = l[0];
        cb = b[1];
        cr = b[2];
    } else if constexpr (M == Mode::Hue) {
        const float s = std::sqrt(b[1] * b[1] + b[2] * b[2]);
        const float t = std::sqrt(l[1] * l[1] + l[2] * l[2]);
        // The layer's direction at the backdrop's length: cos and sin of
        // the angle are the components over the length, without the
        // trigonometry (same values within single-precision rounding).
        cb = l[1];
        cr = l[2];
        if (t > 0.0001f) {
            const float k = s / t;
            cb = l[1] * k;
            cr = l[2] * k;
        }
    } else {
        const float s = std::sqrt(b[1] * b[1] + b[2] * b[2]);
        cb = b[1];
        cr = b[2];
        if (s > 0.0001f) {
            const float k = std::sqrt(l[1] * l[1] + l[2] * l[2]) / s;
            cb = b[1] * k;
            cr = b[2] * k;
        }
    }
}

// RGB and CMYK: samples clamped to 0..1 first (so clipChroma never divides
// by zero), then the colour triple, luma-chroma, the mode, the clip and back.
template <Mode M, bool Cmyk> struct LumaChromaRule {
    static constexpr int N = 3;
    static void apply(const float* bs, const float* ls, float* out)
    {
        float b[3], l[3];
        for (int k = 0; k < 3; ++k) {
            const float x = clamp01(bs[k]), z = clamp01(ls[k]);
            b[k] = Cmyk ? 1.0f - x : x;
            l[k] = Cmyk ? 1.0f - z : z;
        }
        float yb[3], yl[3];
        rgbToYCbCr(b[0], b[1], b[2], yb[0], yb[1], yb[2]);
        rgbToYCbCr(l[0], l[1], l[2], yl[0], yl[1], yl[2]);
        float y, cb, cr;
        combineYCbCr<M>(yb, yl, y, cb, cr);
        clipChromaInline(y, cb, cr, 1.0f);
        float rgb[3];
        fromYCbCr(y, cb, cr, rgb[0], rgb[1], rgb[2]);
        for (int k = 0; k < 3; ++k) {
            const float v = clamp01(rgb[k]);
            out[k] = Cmyk ? 1.0f - v : v;
        }
    }
    // The same rule four pixels at a time (bit-identical values).
    static int vectorU8(const std::uint8_t* const* b, const std::uint8_t* const* l, float* const* o,
                        int count)
    {
        return Simd::lumaChromaKernelU8(Simd::LumaChromaMode(int(M)), Cmyk, count, b, l, o);
    }
};

template <Mode M, bool Cmyk> struct HasVectorU8<LumaChromaRule<M, Cmyk>> : std::true_type {
};

// Lab: L from the backdrop, a and b by the polar rule; the layer's L is unused.
template <Mode M> struct LabRule {
    static constexpr int N = 3;
    static void apply(const float* bs, const float* ls, float* out)
    {
        const float L = 100.0f * bs[0];
        const float ba = 240.0f * bs[1] - 120.0f, bb = 240.0f * bs[2] - 120.0f;
        const float la = 240.0f * ls[1] - 120.0f, lb = 240.0f * ls[2] - 120.0f;
        float a, b;
        if constexpr (M == Mode::Hue) {
            const float s = std::sqrt(ba * ba + bb * bb);
            const float t = std::sqrt(la * la + lb * lb);
            a = la;
            b = lb;
            if (t >= 0.9f) {
                const float theta = std::atan2(lb, la);
                a = std::cos(theta) * s;
                b = std::sin(theta) * s;
            }
        } else {
            const float s = std::sqrt(ba * ba + bb * bb);
            a = ba;
            b = bb;
            if (s >= 0.8f) {
                const float theta = std::atan2(bb, ba);
                const float t = std::sqrt(la * la + lb * lb);
                a = std::cos(theta) * t;
                b = std::sin(theta) * t;
            }
        }
        out[0] = clamp01(L / 100.0f);
        out[1] = clamp01((a + 120.0f) / 240.0f);
        out[2] = clamp01((b + 120.0f) / 240.0f);
    }
};

constexpr int kRGB[] = {2, 3, 4};
constexpr int kCMYK[] = {5, 6, 7, 8};
constexpr int kLab[] = {9, 10, 11};

template <class Rule>
void dispatch(const int* ids, int type, const Region& region, const PixelPlane& backdrop,
              const PixelPlane& layer, PixelPlane& scratch)
{
    using Kernel = void (*)(HSLValuesJob&, const IRect&);
    Kernel kernel = type == -1   ? &runKernel<std::uint8_t, Rule>
                    : type == -2 ? &runKernel<std::uint16_t, Rule>
                    : type == -3 ? &runKernel<float, Rule>
                                 : nullptr;
    if (!kernel)
        return;
    HSLValuesJob job;
    job.count = Rule::N;
    for (int k = 0; k < Rule::N; ++k) {
        job.backdrop[k].reset(backdrop.getChannel(ids[k]));
        job.layer[k].reset(layer.getChannel(ids[k]));
        job.scratch[k].reset(scratch.getWritableChannel(ids[k]));
    }
    for (const IRect& r : region.rects())
        kernel(job, r);
}

} // namespace

void rgbToYCbCr(float r, float g, float b, float& y, float& cb, float& cr)
{
    y = (kWr * r + kWg * g) + kWb * b;
    cb = (-0.16874f * r - 0.33126f * g) + 0.5f * b;
    cr = (0.5f * r - 0.41869f * g) - 0.08131f * b;
}

void clipChroma(float y, float& cb, float& cr, float m)
{
    clipChromaInline(y, cb, cr, m);
}

namespace {
using DarkerColorRGB = PickPixel<LumaRGB, true>;
using DarkerColorCMYK = PickPixel<LumaCMYK, true>;
using DarkerColorLab = PickPixel<LumaLab, true>;
using LighterColorRGB = PickPixel<LumaRGB, false>;
using LighterColorCMYK = PickPixel<LumaCMYK, false>;
using LighterColorLab = PickPixel<LumaLab, false>;
using HueRGB = LumaChromaRule<Mode::Hue, false>;
using HueCMYK = LumaChromaRule<Mode::Hue, true>;
using HueLab = LabRule<Mode::Hue>;
using SaturationRGB = LumaChromaRule<Mode::Saturation, false>;
using SaturationCMYK = LumaChromaRule<Mode::Saturation, true>;
using SaturationLab = LabRule<Mode::Saturation>;
using ColorRGB = LumaChromaRule<Mode::Color, false>;
using ColorCMYK = LumaChromaRule<Mode::Color, true>;
using LuminosityRGB = LumaChromaRule<Mode::Luminosity, false>;
using LuminosityCMYK = LumaChromaRule<Mode::Luminosity, true>;
} // namespace

#define ORVIK_HSL_VALUES(Mode, Model)                                                                        \
    void HSLValues_##Mode##_##Model(int type, const Region& region, const PixelPlane& backdrop,              \
                                    const PixelPlane& layer, PixelPlane& scratch)                            \
    {                                                                                                        \
        dispatch<Mode##Model>(k##Model, type, region, backdrop, layer, scratch);                             \
    }
ORVIK_HSL_VALUES(DarkerColor, RGB)
ORVIK_HSL_VALUES(DarkerColor, CMYK)
ORVIK_HSL_VALUES(DarkerColor, Lab)
ORVIK_HSL_VALUES(LighterColor, RGB)
ORVIK_HSL_VALUES(LighterColor, CMYK)
ORVIK_HSL_VALUES(LighterColor, Lab)
ORVIK_HSL_VALUES(Hue, RGB)
ORVIK_HSL_VALUES(Hue, CMYK)
ORVIK_HSL_VALUES(Hue, Lab)
ORVIK_HSL_VALUES(Saturation, RGB)
ORVIK_HSL_VALUES(Saturation, CMYK)
ORVIK_HSL_VALUES(Saturation, Lab)
ORVIK_HSL_VALUES(Color, RGB)
ORVIK_HSL_VALUES(Color, CMYK)
ORVIK_HSL_VALUES(Luminosity, RGB)
ORVIK_HSL_VALUES(Luminosity, CMYK)
#undef ORVIK_HSL_VALUES

} // namespace Orvik::Document::Detail
