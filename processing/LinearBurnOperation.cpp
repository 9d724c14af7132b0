// The linear burn family: its factory, its public entry and the block
// functions of its members with 8-bit results (the others in
// LinearBurnOperation16.cpp and LinearBurnOperationFloat.cpp, so they compile in parallel).

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_linear_burn<A, B, B, C, D>;

} // namespace

ORVIK_COMBINER_RESULT(internalFuncLinearBurn, Simd::VoidFn, -1)

template <> ProcessingPtr Detail::createProcessing<internalFuncLinearBurn>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_linear_burn(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Linear burn");
    return Detail::createProcessing<internalFuncLinearBurn>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
