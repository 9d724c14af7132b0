#pragma once
// The SSE2 tile kernels. Each gives exactly the values of its portable form
// in Plain (same name less "Kernel", same arguments) under the common
// contract of OperationKernels.h: rows 64 elements apart (or one run of
// 64·h elements), width a multiple of the step, which is 16. Callers run
// them only where cpuLevel() is at least 1.
//
// alphaBlendKernel: every combination of std::uint8_t, std::uint16_t and
// float. blendOverFullKernel, blendOverKernel: every combination of D, B,
// C, L. lerpKernel: every combination of D, S1, S2, W. interpolation5Kernel: std::uint8_t only.
// mulKernel, invertMulKernel, invertKernel, lerpConstKernel: see below.

#include "processing/simd/PixelRules.h"

#include <cstdint>

namespace Orvik::DataStorage::Simd {

// dst = (a + b) - a * b with a, b the normalised sources.
template <class D, class S1, class S2>
void alphaBlendKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// dst = (b + a) - b * a with b the normalised source 2 times opacity.
template <class D, class S1, class S2>
void alphaBlendKernel(int width, int height, int step, float opacity, D* dst, const S1* src1, const S2* src2);

// Whether the all-8-bit union with 0 <= opacity <= 1 may take its AVX-512F
// form (the float steps on sixteen lanes): avx2Available() and cpuinfo
// reports AVX-512F. setUnionAvx512Override(0) holds it off (for tests and
// benchmarks); a negative value removes the override.
bool unionAvx512Available();
void setUnionAvx512Override(int on);

// dst = src2 scaled by opacity (Plain::alphaBlendScaled): the alpha union
// over an empty first source, in source 2's depth for integers. All 9.
template <class D, class S2>
void alphaBlendScaledKernel(int width, int height, int step, float opacity, D* dst, const S2* src2);

// Source over at full opacity: as = normalised la.
template <class D, class B, class C, class L>
void blendOverFullKernel(int width, int height, int step, D* dst, const B* b, const B* ab, const C* s,
                         const L* la);

// Source over with opacity: as = normalised la * opacity.
template <class D, class B, class C, class L>
void blendOverKernel(int width, int height, int step, float opacity, D* dst, const B* b, const B* ab,
                     const C* s, const L* la);

// Source over with one layer alpha for the whole block: as = alpha. The
// layer alpha plane la is never read; only its pointer takes part in the
// choice of streaming stores. All 27 (one per D, B, C, whatever la holds).
template <class D, class B, class C>
void blendOverUniformKernel(int width, int height, int step, float alpha, D* dst, const B* b, const B* ab,
                            const C* s, const void* la);

// Two-way interpolation at full opacity with a weight plane.
template <class D, class S1, class S2, class W>
void lerpKernel(int width, int height, int step, D* dst, const S1* a, const S2* b, const W* w);

// Three-way interpolation of 8-bit planes: c1 and c2 mixed premultiplied
// by a1 and a2 under w scaled by opacity (on the 16-bit scale), divided by
// the alpha mix. The scalar rule of the operation with every type 8-bit.
void interpolation5Kernel(int width, int height, int step, std::uint16_t opacity, std::uint8_t* dst,
                          const std::uint8_t* c1, const std::uint8_t* a1, const std::uint8_t* c2,
                          const std::uint8_t* a2, const std::uint8_t* w);

// Two-way interpolation with the weight scaled by the stored opacity o
// first (Plain::lerpScaled). All 81.
template <class D, class S1, class S2, class W>
void lerpScaledKernel(int width, int height, int step, Rules::WorkingType<S1, S2, W> o, D* dst, const S1* a,
                      const S2* b, const W* w);

// dst = s1 * s2 * s3 in the working type of the three sources. All 81.
template <class D, class S1, class S2, class S3>
void mul3Kernel(int width, int height, int step, D* dst, const S1* s1, const S2* s2, const S3* s3);

// dst = src1 * src2 in the working type of the two sources. All 27.
template <class D, class S1, class S2>
void mulKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// dst = src1 * (full - src2) in the working type of the two sources. All 27.
template <class D, class S1, class S2>
void invertMulKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// dst = the complement of src, for the six pairs whose types differ or are
// float (u8 <- u16, u8 <- float, u16 <- float, float <- any); the other
// three are left to the compiler's vector loop of the portable form.
template <class D, class S> void invertKernel(int width, int height, int step, D* dst, const S* src);

// Mix of a and b under one weight k in the sources' integer working type;
// the 24 members whose sources are not both float.
template <class D, class S1, class S2>
void lerpConstKernel(int width, int height, int step, Rules::WorkingType<S1, S2> k, D* dst, const S1* a,
                     const S2* b);

// Mix of two float sources under one float weight k: (1 - k) * a + k * b
// (Plain::lerpConstFloat). All 3.
template <class D>
void lerpConstFloatKernel(int width, int height, int step, float k, D* dst, const float* a, const float* b);

// Whether aligned blocks are written with streaming stores (off by
// default: plain stores measured faster); both give the same values. For
// measuring the two.
bool streamingStores();
void setStreamingStores(bool on);

} // namespace Orvik::DataStorage::Simd
