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
// Argument 1 times argument 2.
ProcessingPtr createProcessing_mul(int dstType, int src1Type, int src2Type);

} // namespace Orvik::DataStorage
