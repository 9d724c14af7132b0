#pragma once
// Private to the blend-mode kernels: the AVX2 forms of the separable modes.
// Each is the mode's portable form (Rules::separableElement, the vector
// path) built for AVX2 without FMA, so it gives exactly the portable form's
// bytes eight lanes to a register; like the SSE2 kernel, a step of 16 whose
// unions are all 0 writes the converted backdrop and never reads the layer
// colour. The frame's block shape. Callers take them when avx2Available().

namespace Orvik::DataStorage::Simd::Wide {

template <class Term, class D, class B, class C, class L>
void separable(int width, int height, float opacity, bool complement, D* dst, const B* b, const B* ab, const C* s,
               const L* la);

} // namespace Orvik::DataStorage::Simd::Wide
