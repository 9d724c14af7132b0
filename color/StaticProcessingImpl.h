/*
 * Turns an output code known only at run time into a converter whose two codes are template
 * arguments, by testing it against a fixed list.
 */
#pragma once
// For the StaticProcessing*.cpp sources only: each instantiates
// createStaticProcessing for a few input codes.

#include "color/DefCMMProcessing.h"
#include "color/StaticProcessing.h"

namespace Orvik::DataStorage::Detail {

template <std::uint32_t In, std::uint32_t... Outs>
CMM::cProcessing* createOneOf(std::uint32_t out, const CMM::cProcessing::xform_ptr& transform)
{
    // The fold stops at the first match because new yields a non-null pointer; p stays null when
    // no code matches.
    CMM::cProcessing* p = nullptr;
    (void)((out == Outs && (p = new tDefCMMProcessing<In, Outs>(transform))) || ...);
    return p;
}

template <std::uint32_t In>
CMM::cProcessing* createStaticProcessing(std::uint32_t out, const CMM::cProcessing::xform_ptr& transform)
{
    // Float codes have their low three bits clear: 262168 & 7 is 0, while 262169 gives 1.
    if constexpr ((In & 0x7) == 0)
        return createOneOf<In, 262168, 262296, 327688, 327816, 393240, 393368, 524320, 524448>(out, transform);
    else
        return createOneOf<In, 262169, 262170, 262297, 262298, 327689, 327690, 327817, 327818, 393241, 393242,
                           393369, 393370, 524321, 524322, 524449, 524450>(out, transform);
}

} // namespace Orvik::DataStorage::Detail
