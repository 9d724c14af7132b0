// The hard light family's factory and public entry. The block functions are
// instantiated by result type in HardLightOperation8.cpp, HardLightOperation16.cpp and
// HardLightOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_hard_light<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncHardLight>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_hard_light(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Hard light");
    return Detail::createProcessing<internalFuncHardLight>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
