// The hard mix family's factory and public entry. The block functions are
// instantiated by result type in HardMixOperation8.cpp, HardMixOperation16.cpp and
// HardMixOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_hard_mix<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncHardMix>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_hard_mix(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Hard mix");
    return Detail::createProcessing<internalFuncHardMix>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
