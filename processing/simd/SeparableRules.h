#pragma once
// Element rules of the separable blend modes, shared by the operations'
// scalar loops and their vector forms: the source-over frame every mode
// shares and each mode's overlap term, with the exact grouping the results
// depend on. Single precision throughout, one rounding per operation, no
// contraction.
//
// Per element, with as the layer alpha times the opacity, ab the backdrop
// alpha, p = as * ab and ar = (as + ab) - p: where ar is 0 the backdrop
// colour passes through (converted to the result type); elsewhere a mode's
// term gives the composed colour co from the working colours b and s, and
// the result is co / ar, exactly full where co reaches ar.
//
// The two paths part in three places only. The scalar loop (Vector false)
// stores full where co >= ar and rounds integers half up; the vector path
// takes the ratio co / ar where co < ar and 1 everywhere else (NaN
// included) and rounds integers to nearest with ties to even. Colour burn's
// cap of (1 - b) / s at 1 keeps a NaN on the scalar path and takes 1 on the
// vector one. Integers saturate and a NaN ratio gives 0 on both. Beyond
// those, a few terms pick the other product on a NaN (their comments say).

#include "processing/simd/PixelRules.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Orvik::DataStorage::Simd::Rules {

// The working value of a colour sample, or of its complement (taken in the
// sample's own type before normalising).
template <bool Complement, class T> inline float colourValue(T x)
{
    if constexpr (Complement)
        return normalise(T(fullValue<T>() - x));
    else
        return normalise(x);
}

// v or its complement in T.
template <bool Complement, class T> inline T complementedOut(T v)
{
    if constexpr (Complement)
        return T(fullValue<T>() - v);
    else
        return v;
}

// The backdrop colour where nothing covers the element: converted to the
// result type (through the complements when the flag is set).
template <class TA, bool Vector, bool Complement, class TB> inline TA passThrough(TB x)
{
    return complementedOut<Complement>(convert<TA, TB, Vector>(TB(complementedOut<Complement>(x))));
}

// co against ar into the result type, before the flag's complement.
template <class TA, bool Vector> inline TA encode(float co, float ar)
{
    if constexpr (Vector) {
        const float ratio = co < ar ? co / ar : 1.0f;
        if constexpr (isFloat<TA>)
            return ratio + 0.0f;
        else
            return floatToIntNearestEven<TA>(ratio);
    } else {
        if (co >= ar)
            return fullValue<TA>();
        const float q = co / ar;
        if constexpr (isFloat<TA>)
            return q + 0.0f; // a zero ratio is stored as +0
        else
            return floatToIntHalfUp<TA>(q);
    }
}

// ---- the modes' terms: co from b, s, ab, as and p = as * ab ----

// Single cover of both sides, added before the overlap term.
inline float singleCover(float sas, float bab, float ab, float as)
{
    return (1.0f - ab) * sas + (1.0f - as) * bab;
}

// min(b, s): the smaller of the two premultiplied products. On a tie or a
// NaN the vector path takes the layer's product S * ab, the scalar loop the
// backdrop's Bp * as.
struct DarkenTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float m1 = sas * ab, m2 = bab * as;
        float m;
        if constexpr (Vector)
            m = m2 < m1 ? m2 : m1;
        else
            m = m1 < m2 ? m1 : m2;
        return singleCover(sas, bab, ab, as) + m;
    }
};

// max(b, s): the larger of the two premultiplied products, never as P times
// max(b, s), which rounds otherwise. On a NaN the vector path takes the
// layer's product, the scalar loop the backdrop's.
struct LightenTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float hs = sas * ab, hb = bab * as;
        if constexpr (Vector)
            return singleCover(sas, bab, ab, as) + (hb > hs ? hb : hs);
        else
            return singleCover(sas, bab, ab, as) + (hs > hb ? hs : hb);
    }
};

// |b - s| as (S + Bp) - 2m, m the smaller cross product S * ab or Bp * as;
// never forms |b - s| itself. On a tie or a NaN the vector path takes the
// layer's product S * ab, the scalar loop the backdrop's.
struct DifferenceTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float m1 = sas * ab, m2 = bab * as;
        float m;
        if constexpr (Vector)
            m = m2 < m1 ? m2 : m1;
        else
            m = m1 < m2 ? m1 : m2;
        return (sas + bab) - (m + m);
    }
};

// 1 where b >= s (0 / 0 included), else b / s; a NaN takes the division.
struct DivideTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float q = b / s;
        const float d = b >= s ? 1.0f : q;
        return singleCover(sas, bab, ab, as) + (d * ab) * as;
    }
};

// b + s - 2bs from the premultiplied colours, the blend term added first.
struct ExclusionTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float bb = b * ab, ss = s * as;
        const float t6 = ((bb * as) + (ss * ab)) - (ss + ss) * bb;
        return t6 + ((1.0f - ab) * ss + (1.0f - as) * bb);
    }
};

// b * s, as the product of the premultiplied colours.
struct MultiplyTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        return singleCover(sas, bab, ab, as) + sas * bab;
    }
};

// b + s - b * s on the premultiplied colours: (S + Bp) - S * Bp.
struct ScreenTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        return (sas + bab) - sas * bab;
    }
};

// b + s - 1 limited to 0..1 (a NaN passes).
struct LinearBurnTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        float g = (b + s) - 1.0f;
        g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// b + s limited to 1 from above. The scalar loop also limits it to 0 from
// below (a NaN passes); the vector path has no floor and takes 1 for a NaN
// sum, so the two part only where float colours give a sum below 0.
struct PlusTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        float g = b + s;
        if constexpr (Vector)
            g = g < 1.0f ? g : 1.0f;
        else
            g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// The Lab a and b channels: b + s about the neutral 128/255 of every depth
// (8-bit 128, 16-bit 32896), limited to 0..1, so a neutral layer leaves the
// backdrop; 0.5 would shift it by a step.
struct PlusAbTerm {
    static constexpr float kNeutral = 128.0f * kInv255f;
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        float g = (b + s) - kNeutral;
        g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// b - s where b > s, else 0 (a NaN gives 0). The vector path tests the
// difference instead, the same thing for every pair (two floats that differ
// never subtract to 0), as one max.
struct SubtractTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        float d;
        if constexpr (Vector) {
            d = b - s;
            d = d > 0.0f ? d : 0.0f;
        } else {
            d = b > s ? b - s : 0.0f;
        }
        return singleCover(sas, bab, ab, as) + (d * ab) * as;
    }
};

// 1 - min(1, (1 - b) / s); where the layer adds no colour (s * as exactly
// 0) the term is full only for a full backdrop (b * ab exactly ab).
struct ColorBurnTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float p)
    {
        const float sb = b * ab, ss = s * as;
        const float bare = sb * (1.0f - as);
        const float none = sb == ab ? bare + p : bare;
        const float q = (1.0f - b) / s;
        float m;
        if constexpr (Vector)
            m = q < 1.0f ? q : 1.0f;
        else
            m = 1.0f < q ? 1.0f : q;
        const float burnt = (((1.0f - ab) * ss + sb * (1.0f - as)) + p) - m * p;
        return ss == 0.0f ? none : burnt;
    }
};

// b / (1 - s) capped at 1, in three cases tested on the products: the
// division where the layer is not full (as > s * as), the bare overlap P
// where it is and the backdrop has colour, and the layer's share alone
// where the backdrop has none. The + 0.0f steps keep a zero co positive.
struct ColorDodgeTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float p)
    {
        const float r = b * ab + 0.0f, q = s * as + 0.0f;
        const float x = (1.0f - ab) * q;
        const float mix = (x + (1.0f - as) * r) + 0.0f;
        const float d = b / (1.0f - s);
        float m;
        if constexpr (Vector)
            m = d < 1.0f ? d : 1.0f;
        else
            m = 1.0f < d ? 1.0f : d;
        const float dodged = mix + (m * p + 0.0f);
        const float full = mix + (p + 0.0f);
        return as > q ? dodged : r != 0.0f ? full : x + 0.0f;
    }
};

// ---- the light and mix modes ----

// 2bs on the multiply side (as >= S + S), 1 - 2(1 - b)(1 - s) on the
// screen side; the vector path takes the screen side at the tie.
struct HardLightTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float p)
    {
        const float sas = s * as, bab = b * ab;
        const float twice = sas + sas;
        const bool multiplySide = Vector ? as > twice : as >= twice;
        // The vector path doubles S before the product; the two part only
        // where the product falls among the subnormals.
        const float lo = Vector ? twice * bab : 2.0f * (sas * bab);
        const float hi = p - 2.0f * ((as - sas) * (ab - bab));
        return singleCover(sas, bab, ab, as) + (multiplySide ? lo : hi);
    }
};

// Full where s > 1 - b (strict) or b is exactly 1, on the normalised samples.
struct HardMixTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float p)
    {
        const float sas = s * as, bab = b * ab;
        const float nb = 1.0f - b;
        const bool full = s > nb || nb == 0.0f;
        return singleCover(sas, bab, ab, as) + (full ? p : 0.0f);
    }
};

// ((s + s) + b) - 1 limited to 0..1 (a NaN passes).
struct LinearLightTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        float g = ((s + s) + b) - 1.0f;
        g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// Hard light with the roles swapped: the multiply side where ab >= 2b'
// (the vector path takes the screen side at the tie).
struct OverlayTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float p)
    {
        const float sas = s * as, bab = b * ab;
        const float twice = bab + bab;
        const bool multiplySide = Vector ? ab > twice : ab >= twice;
        const float m = sas * bab;
        const float d = (as - sas) * (ab - bab);
        const float e = multiplySide ? (Vector ? twice * sas : m + m) : p - (d + d);
        return singleCover(sas, bab, ab, as) + e;
    }
};

// Above one half the lighter of b and 2s - 1, else the darker of b and 2s
// (b on a tie or a NaN), limited to 0..1.
struct PinLightTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float up = (s - 0.5f) * 2.0f, down = s * 2.0f;
        const float lighter = up > b ? up : b, darker = down < b ? down : b;
        float g = s > 0.5f ? lighter : darker;
        g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// Three cases on the premultiplied values: as >= 2S, then ab >= 4Dca (the
// cubic), else the root; the vector path's tests are strict (as > 2S, then
// ab > 4Dca). The root of a negative b is a NaN, as sqrtf gives.
struct SoftLightTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float dca = b * ab, sca = s * as;
        const float two = sca + sca;
        const float k = (two - as) * ab;
        const float kb = k * b;
        const float first = kb * (1.0f - b);
        const float poly = ((b * 16.0f + 4.0f) * (b - 1.0f)) + 7.0f;
        const float second = poly * kb;
        const float root = b >= 0.0f ? std::sqrt(b >= 0.0f ? b : 0.0f) : std::numeric_limits<float>::quiet_NaN();
        const float third = k * (root - b);
        const bool linear = Vector ? two < as : two <= as;
        const bool cubic = Vector ? dca * 4.0f < ab : dca * 4.0f <= ab;
        const float t = linear ? first : cubic ? second : third;
        return ((1.0f - ab) * sca + (1.0f - as) * dca) + (dca * as + t);
    }
};

// s >= 1 gives 1 and s <= 0 gives 0 whatever b; between, the colour dodge
// of b by 2s - 1 above one half, the colour burn by 2s below; limited to
// 0..1 (a NaN passes). The divisions are formed for every element and the
// ones by zero selected away.
struct VividLightTerm {
    template <bool Vector> static float compose(float b, float s, float ab, float as, float)
    {
        const float sas = s * as, bab = b * ab;
        const float t = s - 0.5f;
        const float qd = b / (1.0f - (t + t));
        const float dodge = 1.0f < qd ? 1.0f : qd;
        const float qb = (1.0f - b) / (s + s);
        const float burn = 1.0f - (1.0f < qb ? 1.0f : qb);
        float g = s >= 1.0f ? 1.0f : s <= 0.0f ? 0.0f : s > 0.5f ? dodge : burn;
        g = g > 1.0f ? 1.0f : g < 0.0f ? 0.0f : g;
        return singleCover(sas, bab, ab, as) + (g * ab) * as;
    }
};

// One element of a separable mode. FullOpacity leaves out the product with
// o, which changes nothing (the scalar loops' copies for opacity 1). Both
// outcomes are computed and one selected, so the loops vectorise.
template <class Term, bool Vector, bool Complement, bool FullOpacity, class TA, class TB, class TC, class TD>
inline TA separableElement(float o, TB bc, TB ba, TC sc, TD la)
{
    const float as = FullOpacity ? normalise(la) : normalise(la) * o;
    const float ab = normalise(ba);
    const float p = as * ab;
    const float ar = (as + ab) - p;
    const float b = colourValue<Complement>(bc), s = colourValue<Complement>(sc);
    const float co = Term::template compose<Vector>(b, s, ab, as, p);
    const TA blended = complementedOut<Complement>(encode<TA, Vector>(co, ar));
    return ar == 0.0f ? passThrough<TA, Vector, Complement>(bc) : blended;
}

// Writes dst[i] = f(i) over a block (rows 64 apart), 16 elements at a time
// through a local array, so the loop vectorises also where dst is one of
// the inputs; the columns after the last whole group one by one.
template <class D, class F> inline void forEachInGroups(int width, int height, D* dst, F f)
{
    constexpr int kGroup = 16;
    for (int r = 0; r < height; ++r) {
        long i = long(r) * 64;
        const long e = i + width;
        for (; i + kGroup <= e; i += kGroup) {
            D out[kGroup];
            for (int k = 0; k < kGroup; ++k)
                out[k] = f(i + k);
            std::memcpy(dst + i, out, sizeof out);
        }
        for (; i < e; ++i)
            dst[i] = f(i);
    }
}

} // namespace Orvik::DataStorage::Simd::Rules
