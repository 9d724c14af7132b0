/*
 * Blends one block of a separable mode, element by element, from four input planes into a result
 * plane. Element types and the blend term are fixed at compile time; opacity and the complement
 * flag are read once per block and select a loop, so they need no test per element. The macros at
 * the end emit these block functions for one result type and must be used inside this namespace,
 * since they name the class template unqualified.
 */
#pragma once
// Private to the separable families' sources: the block function of every
// member, instantiated per family and result type.

#include "processing/CombinerFrame.h"
#include "processing/VectorEntries.h"

#include <type_traits>

namespace Orvik::DataStorage {

namespace Detail {

// The one index i addresses the result and all four inputs, so the planes must share one layout.
template <class Term, bool Complement, bool FullOpacity, class TA, class TB, class TC, class TD>
void separableLoop(const ISize& size, float o, TA* r, const TB* b, const TB* ab, const TC* s, const TD* la)
{
    Simd::Rules::forEachInGroups(size.width, size.height, r, [&](long i) {
        return Simd::Rules::separableElement<Term, false, Complement, FullOpacity, TA>(o, b[i], ab[i], s[i], la[i]);
    });
}

} // namespace Detail

// The inputs arrive untyped in the order backdrop colour, backdrop alpha, layer colour, layer
// alpha; the casts rely on the caller's planes matching the type codes.
template <class F, class V, int A, int B, int B2, int C, int D>
void DataProcessing_combiner_fn<F, V, A, B, B2, C, D>::process5(void* dst, const void* s1, const void* s2,
                                                                const void* s3, const void* s4, const ISize& size,
                                                                int)
{
    using Term = typename F::Term;
    auto* r = static_cast<TA*>(dst);
    const auto* b = static_cast<const TB*>(s1);
    const auto* ab = static_cast<const TB*>(s2);
    const auto* s = static_cast<const TC*>(s3);
    const auto* la = static_cast<const TD*>(s4);
    const float o = clampedOpacity();
    const bool complement = isComplemented();
    // For VoidFn this branch is discarded at compile time, so that tag needs no run function.
    if constexpr (!std::is_same_v<V, Simd::VoidFn>) {
        if (Simd::vectorGate(size.width)) {
            V::run(size, o, complement, r, b, ab, s, la);
            return;
        }
    }
    if (complement) {
        // The exact comparison works because opacity is already clamped: 1.7 arrives as 1 and
        // takes this loop, 0.999 the general one.
        if (o == 1.0f)
            Detail::separableLoop<Term, true, true>(size, o, r, b, ab, s, la);
        else
            Detail::separableLoop<Term, true, false>(size, o, r, b, ab, s, la);
    } else {
        if (o == 1.0f)
            Detail::separableLoop<Term, false, true>(size, o, r, b, ab, s, la);
        else
            Detail::separableLoop<Term, false, false>(size, o, r, b, ab, s, la);
    }
}

// Instantiates the block functions of the family tagged F, V whose result has code A.
#define ORVIK_COMBINER_MEMBER(F, V, A, B, C, D)                                                                \
    template void DataProcessing_combiner_fn<F, V, A, B, B, C, D>::process5(                                   \
        void*, const void*, const void*, const void*, const void*, const ISize&, int);
#define ORVIK_COMBINER_C(F, V, A, B, C)                                                                        \
    ORVIK_COMBINER_MEMBER(F, V, A, B, C, -1) ORVIK_COMBINER_MEMBER(F, V, A, B, C, -2)                          \
        ORVIK_COMBINER_MEMBER(F, V, A, B, C, -3)
#define ORVIK_COMBINER_B(F, V, A, B)                                                                           \
    ORVIK_COMBINER_C(F, V, A, B, -1) ORVIK_COMBINER_C(F, V, A, B, -2) ORVIK_COMBINER_C(F, V, A, B, -3)
// One use yields 3 x 3 x 3 = 27 instantiations.
#define ORVIK_COMBINER_RESULT(F, V, A)                                                                         \
    ORVIK_COMBINER_B(F, V, A, -1) ORVIK_COMBINER_B(F, V, A, -2) ORVIK_COMBINER_B(F, V, A, -3)

} // namespace Orvik::DataStorage
