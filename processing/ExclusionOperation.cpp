// The exclusion family's factory and public entry. The block functions are
// instantiated by result type in ExclusionOperation8.cpp, ExclusionOperation16.cpp and
// ExclusionOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_exclusion<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncExclusion>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_exclusion(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Exclusion");
    return Detail::createProcessing<internalFuncExclusion>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
