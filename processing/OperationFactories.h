#pragma once
// The public entries of the operation families. Each takes the element type
// codes of the channel arguments in order (destination first) and returns
// the operation built for exactly those codes, or an empty pointer (and one
// critical record in "lib.ds") when a code is not -1, -2 or -3.

#include "processing/BaseDataProcessing.h"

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
// The dissolve of a coverage channel (destination, source). Until the
// dissolve pattern lands it copies the source; seed 0 keeps the default
// seed, and the strength (setOpacity) starts at full.
ProcessingPtr createProcessing_alpha_dissolve(int dstType, int srcType, unsigned seed);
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
