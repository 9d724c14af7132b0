#pragma once
// Vector forms of the light modes with a kernel (hard light, overlay, soft
// light): portable C++ that follows the vector path of SeparableRules.h
// element for element, under the contract of SeparableKernels.h. Kept apart
// from SeparableKernels*.cpp so neither grows too heavy to compile.
//
// Instantiated for every combination of std::uint8_t, std::uint16_t and
// float for D, B, C and L.

namespace Orvik::DataStorage::Simd::Plain {

template <class D, class B, class C, class L>
void hardLight(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
               const C* s, const L* la);

template <class D, class B, class C, class L>
void overlay(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
             const C* s, const L* la);

template <class D, class B, class C, class L>
void softLight(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
               const C* s, const L* la);

} // namespace Orvik::DataStorage::Simd::Plain
