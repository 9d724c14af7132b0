// The difference family's factory and public entry. The block functions are
// instantiated by result type in DifferenceOperation8.cpp, DifferenceOperation16.cpp and
// DifferenceOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_difference<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncDifference>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_difference(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Difference");
    return Detail::createProcessing<internalFuncDifference>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
