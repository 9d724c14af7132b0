// The subtract family's factory and public entry. The block functions are
// instantiated by result type in SubtractOperation8.cpp, SubtractOperation16.cpp and
// SubtractOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_subtract<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncSubtract>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_subtract(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Subtract");
    return Detail::createProcessing<internalFuncSubtract>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
