#pragma once
// Private to the operation families' .cpp files: the entries of the vector
// kernels (one line each, inserting the 16-element step after the size) and
// the dispatch entries that gate them.

#include "processing/OperationTemplates.h"
#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/LightKernels.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/SeparableKernels.h"
#include "processing/simd/VectorKernels.h"

#include <type_traits>

namespace Orvik::DataStorage::Simd {

constexpr int kVectorStep = 16;

template <class D, class S1, class S2> inline void mul(const ISize& s, D* dst, const S1* a, const S2* b)
{
    mulKernel(s.width, s.height, kVectorStep, dst, a, b);
}

template <class D, class S1, class S2> inline void invertMul(const ISize& s, D* dst, const S1* a, const S2* b)
{
    invertMulKernel(s.width, s.height, kVectorStep, dst, a, b);
}

template <class D, class S> inline void invert(const ISize& s, D* dst, const S* src)
{
    // Integer from integer (other than 8 from 16 bits): the compiler's vector
    // loop of the portable form is as fast.
    constexpr bool ownLoop = !Rules::isFloat<D> && !Rules::isFloat<S> &&
                             !(std::is_same_v<D, Rules::u8> && std::is_same_v<S, Rules::u16>);
    if constexpr (ownLoop)
        Plain::invert(s.width, s.height, kVectorStep, dst, src);
    else
        invertKernel(s.width, s.height, kVectorStep, dst, src);
}

// Full opacity.
template <class D, class S1, class S2> inline void alphaBlend(const ISize& s, D* dst, const S1* a, const S2* b)
{
    alphaBlendKernel(s.width, s.height, kVectorStep, dst, a, b);
}

// With opacity.
template <class D, class S1, class S2>
inline void alphaBlend(const ISize& s, float opacity, D* dst, const S1* a, const S2* b)
{
    alphaBlendKernel(s.width, s.height, kVectorStep, opacity, dst, a, b);
}

// Source 2 scaled by the opacity.
template <class D, class S2> inline void alphaBlendScaled(const ISize& s, float opacity, D* dst, const S2* b)
{
    alphaBlendScaledKernel(s.width, s.height, kVectorStep, opacity, dst, b);
}

// Constant-weight mix; k in the sources' integer working type.
template <class D, class S1, class S2>
inline void lerpConst(const ISize& s, Rules::WorkingType<S1, S2> k, D* dst, const S1* a, const S2* b)
{
    lerpConstKernel(s.width, s.height, kVectorStep, k, dst, a, b);
}

// Two-way interpolation at full opacity (weight in the pair working type).
template <class D, class S1, class S2, class W>
inline void lerp(const ISize& s, D* dst, const S1* a, const S2* b, const W* w)
{
    lerpKernel(s.width, s.height, kVectorStep, dst, a, b, w);
}

// Two-way interpolation, weight scaled by the stored opacity o.
template <class D, class S1, class S2, class W>
inline void lerpScaled(const ISize& s, Rules::WorkingType<S1, S2, W> o, D* dst, const S1* a, const S2* b,
                       const W* w)
{
    lerpScaledKernel(s.width, s.height, kVectorStep, o, dst, a, b, w);
}

// Constant-weight mix of two float sources.
template <class D> inline void lerpConstFloat(const ISize& s, float k, D* dst, const float* a, const float* b)
{
    lerpConstFloatKernel(s.width, s.height, kVectorStep, k, dst, a, b);
}

// Three-plane multiplication.
template <class D, class S1, class S2, class S3>
inline void mul3(const ISize& s, D* dst, const S1* a, const S2* b, const S3* c)
{
    mul3Kernel(s.width, s.height, kVectorStep, dst, a, b, c);
}

// Alpha union with opacity: true when the kernel did the whole block.
template <class D, class S1, class S2>
inline bool dispatch(const ISize& s, float opacity, D* dst, const S1* a, const S2* b)
{
    if (!vectorGate(s.width))
        return false;
    alphaBlend(s, opacity, dst, a, b);
    return true;
}

// Alpha union, source 2 scaled by the clamped opacity.
template <class D, class S2> inline bool dispatch(const ISize& s, float opacity, D* dst, const S2* b)
{
    if (!vectorGate(s.width))
        return false;
    alphaBlendScaled(s, opacity, dst, b);
    return true;
}

// Interpolation under a uniform weight (8-bit weight when the sources work
// in 8 bits, 16-bit when either is 16-bit); sources both float have no entry.
// The weight's type follows from the sources (never deduced from k).
template <class D, class S1, class S2>
inline bool dispatch(const ISize& s,
                     std::enable_if_t<!Rules::isFloat<Rules::WorkingType<S1, S2>>, Rules::WorkingType<S1, S2>> k,
                     D* dst, const S1* a, const S2* b)
{
    if (!vectorGate(s.width))
        return false;
    lerpConst(s, k, dst, a, b);
    return true;
}

// The separable modes' vector entries: the whole block, colours complemented
// in and out when complement is set. Modes with an SSE2 kernel derive it
// from BlendModeKernel (kernel, member table); the rest call the portable form.
struct ColorBurnLanes;
struct ColorBurnFn : BlendModeKernel<ColorBurnLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct ColorDodgeLanes;
struct ColorDodgeFn : BlendModeKernel<ColorDodgeLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct DarkenLanes;
struct DarkenFn : BlendModeKernel<DarkenLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct HardLightLanes;
struct HardLightFn : BlendModeKernel<HardLightLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct LightenLanes;
struct LightenFn : BlendModeKernel<LightenLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct DifferenceLanes;
struct DifferenceFn : BlendModeKernel<DifferenceLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct DivideLanes;
struct DivideFn : BlendModeKernel<DivideLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct ExclusionLanes;
struct ExclusionFn : BlendModeKernel<ExclusionLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct MultiplyLanes;
struct MultiplyFn : BlendModeKernel<MultiplyLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct OverlayLanes;
struct OverlayFn : BlendModeKernel<OverlayLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct PlusLanes;
struct PlusFn : BlendModeKernel<PlusLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct ScreenLanes;
struct ScreenFn : BlendModeKernel<ScreenLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct SoftLightLanes;
struct SoftLightFn : BlendModeKernel<SoftLightLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

struct SubtractLanes;
struct SubtractFn : BlendModeKernel<SubtractLanes> {
    template <class D, class B, class C, class L>
    static void run(const ISize& s, float o, bool complement, D* r, const B* b, const B* ab, const C* c, const L* la)
    {
        const BlockSize size{s.width, s.height};
        kernel(&size, kVectorStep, o, complement, r, b, ab, c, la);
    }
};

// No vector form.
struct VoidFn {};

} // namespace Orvik::DataStorage::Simd
