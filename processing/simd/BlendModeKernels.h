#pragma once
// SSE2 kernels of the separable blend modes: one frame (BlendModeKernelBody.h)
// around a mode's lane rule, told by a tag type (ColorBurnLanes, ...) that
// only the mode's own sources define. Each kernel gives exactly the values of
// the mode's portable form in Plain (SeparableKernels.h): rows 64 elements
// apart (or one run of 64·h elements), width a multiple of the step, which
// is 16. Callers run them only where cpuLevel() is at least 1.

#include <cstdint>

namespace Orvik::DataStorage::Simd {

// Width in elements, then rows.
struct BlockSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One member with its element types erased, for tables that tests and
// benchmarks walk: the kernel and the portable form it must equal.
using ErasedBlendKernel = void (*)(const BlockSize* size, int step, float opacity, int complement, void* result,
                                   const void* backdrop, const void* backdropAlpha, const void* layer,
                                   const void* layerAlpha);
struct BlendModeMember {
    ErasedBlendKernel kernel = nullptr;
    ErasedBlendKernel plain = nullptr;
};

template <class Mode> struct BlendModeKernel {
    // D result, B backdrop colour and alpha, C layer colour, L layer alpha:
    // each std::uint8_t, std::uint16_t or float. complement: only its low
    // byte counts. opacity is already clamped by the caller.
    template <class D, class B, class C, class L>
    static void kernel(const BlockSize* size, int step, float opacity, int complement, D* result,
                       const B* backdrop, const B* backdropAlpha, const C* layer, const L* layerAlpha);

    // Member i = 27a + 9b + 3c + d, with a, b, c, d 0 for 8-bit, 1 for
    // 16-bit, 2 for float of the result, backdrop, layer colour and layer
    // alpha; empty outside 0..80.
    static BlendModeMember member(int i);
};

// Members 27k .. 27k + 26 (D the result type of k), j = i - 27k; defined by
// the mode's source for that result type.
template <class Mode, class D> BlendModeMember blendModeMember(int j);

template <class Mode> BlendModeMember BlendModeKernel<Mode>::member(int i)
{
    if (i < 0 || i > 80)
        return {};
    if (i < 27)
        return blendModeMember<Mode, std::uint8_t>(i);
    if (i < 54)
        return blendModeMember<Mode, std::uint16_t>(i - 27);
    return blendModeMember<Mode, float>(i - 54);
}

} // namespace Orvik::DataStorage::Simd
