// The soft light family's factory and public entry. The block functions are
// instantiated by result type in SoftLightOperation8.cpp, SoftLightOperation16.cpp and
// SoftLightOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_soft_light<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncSoftLight>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_soft_light(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Soft light");
    return Detail::createProcessing<internalFuncSoftLight>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
