#pragma once
// Readers and writers of Lab pixels in the colour services' working
// encoding (CmmSampleConv.h): the first three samples are L, a and b at the
// Lab scale, the rest extra channels at full scale. One member per sample
// type and order, chosen once per run converter; the signatures are the
// engine's Unpacker and Packer.

#include "color/CmmSampleConv.h"

#include <cstdint>

namespace Orvik::CMM {

using DataStorage::Detail::SampleOrder;

// Reads one pixel of n samples into w[0..n-1]; returns src past the pixel.
template <class T, SampleOrder O> const std::uint8_t* unpackLab(const std::uint8_t* src, std::uint16_t* w, int n)
{
    using namespace DataStorage::Detail;
    for (int k = 0; k < n; ++k) {
        const T x = loadSample<T>(src, storedIndex<O>(k, n));
        w[k] = k < 3 ? InputConvDo::lab(x) : InputConvDo::plain(x);
    }
    return src + std::size_t(n) * sizeof(T);
}

// Writes one pixel of n samples from w[0..n-1]; returns dst past the pixel.
template <class T, SampleOrder O> std::uint8_t* packLab(const std::uint16_t* w, std::uint8_t* dst, int n)
{
    using namespace DataStorage::Detail;
    for (int k = 0; k < n; ++k)
        storeSample<T>(dst, storedIndex<O>(k, n), k < 3 ? OutputConvDo::lab<T>(w[k]) : OutputConvDo::plain<T>(w[k]));
    return dst + std::size_t(n) * sizeof(T);
}

} // namespace Orvik::CMM
