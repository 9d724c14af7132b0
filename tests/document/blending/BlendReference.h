#pragma once
// Independent double-precision references of the component blend modes and
// the helpers their tests share: planes filled element by element, sample
// normalisation and the comparison rule for rounded results.

#include "processing/ChannelHelpers.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace Orvik::Document::TestReference {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

inline double fullValue(int type)
{
    return type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
}

inline double sampleOf(const PixelPlane& p, int id, int x, int y)
{
    return DataStorage::TestHelpers::elementAt(*p.getChannel(id), x, y);
}

inline double normalised(const PixelPlane& p, int id, int x, int y)
{
    return sampleOf(p, id, x, y) / fullValue(p.getChannelType(id));
}

inline ChannelSet idSet(std::initializer_list<int> ids)
{
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// The channels ids and the alpha (13).
inline ChannelSet setOf(const std::vector<int>& ids)
{
    std::uint32_t bits = 1u << 13;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// The samples as the separable operations read them: stored values times
// the single-precision reciprocals of 255 and 65535.
inline double workingValue(const PixelPlane& p, int id, int x, int y)
{
    const double v = sampleOf(p, id, x, y);
    const int type = p.getChannelType(id);
    return type == -1   ? double(float(v) * (1.0f / 255.0f))
           : type == -2 ? double(float(v) * (1.0f / 65535.0f))
                        : v;
}

// An integer result must be the rounded reference, or one step off where
// the reference lies within 1e-3 of an 8-bit step (1e-3 / 255 normalised)
// of a rounding tie: single precision cannot place 16-bit results more
// finely. A float result lies within floatTolerance.
inline ::testing::AssertionResult matchesReference(int type, double got, double ref, double floatTolerance)
{
    if (type == -3) {
        if (std::fabs(got - ref) <= floatTolerance)
            return ::testing::AssertionSuccess();
    } else {
        const double scaled = std::min(std::max(ref * fullValue(type), 0.0), fullValue(type));
        const double rounded = std::floor(scaled + 0.5);
        const double window = 1e-3 / 255.0 * fullValue(type);
        const bool nearTie = std::fabs(scaled - std::floor(scaled) - 0.5) < window;
        if (got == rounded || (nearTie && std::fabs(got - rounded) <= 1))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", reference " << ref << " (type " << type << ")";
}

// A plane of the given colour channels and alpha, colours drawn at random
// (rows 0 to 3 ramps), alpha cycling through 0, 1, 128, 254 and full.
inline PixelPlane rampAndRandomPlane(const std::vector<int>& ids, int type, ISize size,
                                     std::mt19937& rng, int alphaStride)
{
    std::uint32_t bits = 1u << 13;
    for (int id : ids)
        bits |= 1u << id;
    PixelPlane p(ChannelSet(bits), type, size);
    const double full = fullValue(type);
    for (int id : ids)
        DataStorage::TestHelpers::fillAll(*p.getWritableChannel(id), [&](int x, int y) {
            const double u = y < 4 ? double(x) / (size.width - 1) : std::uniform_real_distribution<double>(0, 1)(rng);
            return type == -3 ? double(float(u)) : std::floor(u * full + 0.5);
        });
    const int alphas[] = {0, 1, 128, 254, 255};
    DataStorage::TestHelpers::fillAll(*p.getWritableChannel(13), [&](int x, int y) {
        const int a = alphas[(x / alphaStride + y) % 5];
        return type == -1 ? a : type == -2 ? a * 257.0 : double(float(a / 255.0));
    });
    return p;
}

inline double clamp01(double v)
{
    return v > 1 ? 1 : v < 0 ? 0 : v;
}

// ---- luma and chroma (full-range BT.601) ----

struct YCC {
    double y, cb, cr;
};

inline YCC toYCC(double r, double g, double b)
{
    return {0.299 * r + 0.587 * g + 0.114 * b, -0.16874 * r - 0.33126 * g + 0.5 * b,
            0.5 * r - 0.41869 * g - 0.08131 * b};
}

inline void fromYCC(const YCC& c, double rgb[3])
{
    rgb[0] = 1.402 * c.cr + c.y;
    rgb[1] = c.y - 0.34414 * c.cb - 0.71414 * c.cr;
    rgb[2] = 1.772 * c.cb + c.y;
}

// Shortens the chroma until every channel lies within 0..1.
inline void clipChromaRef(YCC& c)
{
    auto scale = [&](double f) {
        c.cb *= f;
        c.cr *= f;
    };
    double g = c.y - 0.34414 * c.cb - 0.71414 * c.cr;
    if (g < 0)
        scale(c.y / (0.71414 * c.cr + 0.34414 * c.cb));
    g = c.y - 0.34414 * c.cb - 0.71414 * c.cr;
    if (g > 1)
        scale((c.y - 1) / (0.71414 * c.cr + 0.34414 * c.cb));
    if (c.cb < -c.y / 1.772)
        scale(-c.y / (c.cb * 1.772));
    if (c.cb > (1 - c.y) / 1.772)
        scale((1 - c.y) / (c.cb * 1.772));
    if (c.cr < -c.y / 1.402)
        scale(-c.y / (c.cr * 1.402));
    if (c.cr > (1 - c.y) / 1.402)
        scale((1 - c.y) / (c.cr * 1.402));
}

enum class Mode { DarkerColor, LighterColor, Hue, Saturation, Color, Luminosity };
enum class Model { RGB, CMYK, Lab };

// Blend values of one pixel: b and l the normalised samples of the model's
// channels (RGB: R, G, B; CMYK: C, M, Y, K; Lab: L, a, b), out the values
// per channel in the same order. ambiguous is set where Darker or Lighter
// Color compare two values too close for either precision to decide.
inline void blendValues(Mode mode, Model model, const double* b, const double* l, double* out, bool& ambiguous)
{
    ambiguous = false;
    if (mode == Mode::DarkerColor || mode == Mode::LighterColor) {
        auto value = [&](const double* v) {
            if (model == Model::RGB)
                return 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2];
            if (model == Model::CMYK)
                return (0.299 * (1 - v[0]) + 0.587 * (1 - v[1]) + 0.114 * (1 - v[2])) * (1 - v[3]);
            return v[0];
        };
        const double vb = value(b), vl = value(l);
        ambiguous = std::fabs(vb - vl) < 1e-6;
        const bool takeBackdrop = mode == Mode::DarkerColor ? vl > vb : vb > vl;
        const int n = model == Model::CMYK ? 4 : 3;
        for (int k = 0; k < n; ++k)
            out[k] = clamp01(takeBackdrop ? b[k] : l[k]);
        return;
    }
    if (model == Model::Lab) {
        if (mode == Mode::Color || mode == Mode::Luminosity) {
            const bool lFromLayer = mode == Mode::Luminosity;
            out[0] = lFromLayer ? l[0] : b[0];
            out[1] = lFromLayer ? b[1] : l[1];
            out[2] = lFromLayer ? b[2] : l[2];
            return;
        }
        const double ba = 240 * b[1] - 120, bb = 240 * b[2] - 120;
        const double la = 240 * l[1] - 120, lb = 240 * l[2] - 120;
        const double s = std::hypot(ba, bb), t = std::hypot(la, lb);
        double a, bv;
        if (mode == Mode::Hue) {
            a = la;
            bv = lb;
            if (t >= 0.9) {
                a = la / t * s;
                bv = lb / t * s;
            }
        } else {
            a = ba;
            bv = bb;
            if (s >= 0.8) {
                a = ba / s * t;
                bv = bb / s * t;
            }
        }
        out[0] = clamp01(b[0]);
        out[1] = clamp01((a + 120) / 240);
        out[2] = clamp01((bv + 120) / 240);
        return;
    }
    // RGB and CMYK: samples limited to 0..1, CMYK through its complements.
    const bool cmyk = model == Model::CMYK;
    auto colour = [&](const double* v, int k) { return cmyk ? 1 - clamp01(v[k]) : clamp01(v[k]); };
    const YCC cb = toYCC(colour(b, 0), colour(b, 1), colour(b, 2));
    const YCC cl = toYCC(colour(l, 0), colour(l, 1), colour(l, 2));
    YCC r{cb.y, 0, 0};
    const double sb = std::hypot(cb.cb, cb.cr), sl = std::hypot(cl.cb, cl.cr);
    switch (mode) {
    case Mode::Color:
        r = {cb.y, cl.cb, cl.cr};
        break;
    case Mode::Luminosity:
        r = {cl.y, cb.cb, cb.cr};
        break;
    case Mode::Hue:
        r = sl > 0.0001 ? YCC{cb.y, cl.cb / sl * sb, cl.cr / sl * sb} : YCC{cb.y, cl.cb, cl.cr};
        break;
    default:
        r = sb > 0.0001 ? YCC{cb.y, cb.cb / sb * sl, cb.cr / sb * sl} : YCC{cb.y, cb.cb, cb.cr};
        break;
    }
    clipChromaRef(r);
    double rgb[3];
    fromYCC(r, rgb);
    for (int k = 0; k < 3; ++k)
        out[k] = cmyk ? 1 - clamp01(rgb[k]) : clamp01(rgb[k]);
    if (cmyk)
        out[3] = l[3]; // Black is the layer's
}

// Source-over through a blend value on normalised samples.
inline double sourceOver(double s, double as, double b, double ab, double blend)
{
    const double ar = as + ab - as * ab;
    return (s * as * (1 - ab) + b * ab * (1 - as) + blend * as * ab) / ar;
}

} // namespace Orvik::Document::TestReference
