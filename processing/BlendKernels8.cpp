// The Normal blend's block functions whose result is 8-bit.

#include "processing/BlendKernelBody.h"

namespace Orvik::DataStorage {

// The body is a template visible only to the sources that include the private header, so each
// instance must be generated explicitly. B is passed twice because backdrop colour and alpha share
// a type.
#define ORVIK_BLEND_KERNEL(B, C, D)                                                                            \
    template void DataProcessing_blend<-1, B, B, C, D>::process5(void*, const void*, const void*, const void*,  \
                                                                 const void*, const ISize&, int);
#define ORVIK_BLEND_C(B, C) ORVIK_BLEND_KERNEL(B, C, -1) ORVIK_BLEND_KERNEL(B, C, -2) ORVIK_BLEND_KERNEL(B, C, -3)
#define ORVIK_BLEND_B(B) ORVIK_BLEND_C(B, -1) ORVIK_BLEND_C(B, -2) ORVIK_BLEND_C(B, -3)

// Each line yields nine instances, 27 for this result type.
ORVIK_BLEND_B(-1)
ORVIK_BLEND_B(-2)
ORVIK_BLEND_B(-3)

} // namespace Orvik::DataStorage
