#pragma once
// The public entries of the operation families. Each takes the element type
// codes of the channel arguments in order (destination first) and returns
// the operation built for exactly those codes, or an empty pointer (and one
// critical record in "lib.ds") when a code is not -1, -2 or -3.

#include "processing/BaseDataProcessing.h"

#include <cstdint>

namespace Orvik::DataStorage {

// Selection (argument 1) merged with a mask (argument 2). mode: 0 and 1
// union, 2 subtraction, 3 intersection.
ProcessingPtr createProcessing_ApplyMaskToSelection(int mode, int dstType, int src1Type, int src2Type);
// Coverage union: a + b * opacity - a * b * opacity (opacity from setOpacity, 1 at start).
ProcessingPtr createProcessing_alpha_blend(int dstType, int src1Type, int src2Type);
// Argument 1 copied where argument 2 is non-zero.
ProcessingPtr createProcessing_copy_not_zero(int dstType, int src1Type, int src2Type);
// Argument 1 times the complement of argument 2.
ProcessingPtr createProcessing_invert_mul(int dstType, int src1Type, int src2Type);
// The dissolve of a coverage channel (destination, source) into 0 or full
// by a position-seeded threshold; the share of full elements follows
// coverage times strength (setOpacity, clamped to 0..1; full until set).
// Seed 0 keeps the default seed 1.
ProcessingPtr createProcessing_alpha_dissolve(int dstType, int srcType, int seed);
namespace Detail {
// The dissolve threshold of the element in column x with row term k in tile
// number tile (signed 32-bit wrap-around); inside a tile x is
// 64 * row + column and k is x + 1.
std::uint16_t dissolveThreshold(int x, int k, int tile, int seed);
} // namespace Detail
// The complement of the source (destination, source), converted on the way.
ProcessingPtr createProcessing_invert(int dstType, int srcType);
// Source-over with a given blend value: arguments result colour, backdrop
// colour, backdrop alpha, layer colour, layer alpha, blend value (float).
// Throws std::logic_error (after a critical record) when the backdrop
// alpha's type differs from the backdrop colour's or the blend value is
// not float.
ProcessingPtr createProcessing_HSL(int resultType, int backdropType, int backdropAlphaType, int layerType,
                                   int layerAlphaType, int blendValueType);
// Argument 1 times argument 2.
ProcessingPtr createProcessing_mul(int dstType, int src1Type, int src2Type);

// Two-way interpolation: (1 - t) * argument 1 + t * argument 2, t = argument 3
// (the weight) scaled by the opacity (setOpacity, 1 at start).
ProcessingPtr createProcessing_ipol3(int dstType, int src1Type, int src2Type, int weightType);
// Argument 1 times argument 2 times argument 3.
ProcessingPtr createProcessing_mul3(int dstType, int src1Type, int src2Type, int src3Type);
// Premultiplied mix of colour 1 (argument 1, alpha argument 2) and colour 2
// (argument 3, alpha argument 4) under a weight (argument 5) scaled by the
// opacity; writes colour only.
ProcessingPtr createProcessing_ipol5(int dstType, int side1Type, int side2Type, int weightType);

} // namespace Orvik::DataStorage
