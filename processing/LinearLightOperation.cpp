// The linear light family's factory and public entry. The block functions are
// instantiated by result type in LinearLightOperation8.cpp, LinearLightOperation16.cpp and
// LinearLightOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_linear_light<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncLinearLight>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_linear_light(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Linear light");
    return Detail::createProcessing<internalFuncLinearLight>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
