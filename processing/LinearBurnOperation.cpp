// The linear burn family's factory and public entry. The block functions are
// instantiated by result type in LinearBurnOperation8.cpp, LinearBurnOperation16.cpp and
// LinearBurnOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_linear_burn<A, B, B, C, D>;

} // namespace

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
