#pragma once
// The compile-time run converters, one per pair of canonical codes: 8 x 8
// float pairs and 16 x 16 pairs of 8-bit and 16-bit codes. Built in
// several sources (StaticProcessing*.cpp) to keep each compile short.

#include "color/Processing.h"

#include <cstdint>

namespace Orvik::DataStorage::Detail {

// The canonical codes: Lab, Gray, RGB, CMYK, each without and with one
// extra channel.
inline constexpr std::uint32_t kFloatCodes[8] = {262168, 262296, 327688, 327816, 393240, 393368, 524320, 524448};
inline constexpr std::uint32_t kIntegerCodes[16] = {262169, 262170, 262297, 262298, 327689, 327690,
                                                    327817, 327818, 393241, 393242, 393369, 393370,
                                                    524321, 524322, 524449, 524450};

// A new tDefCMMProcessing<In, out>, null when out is no partner of In.
template <std::uint32_t In>
CMM::cProcessing* createStaticProcessing(std::uint32_t out, const CMM::cProcessing::xform_ptr& transform);

// Dispatches on in; null for a pair without an instance.
CMM::cProcessing* createStaticProcessing(std::uint32_t in, std::uint32_t out,
                                         const CMM::cProcessing::xform_ptr& transform);

} // namespace Orvik::DataStorage::Detail
