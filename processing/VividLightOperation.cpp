// The vivid light family's factory and public entry. The block functions are
// instantiated by result type in VividLightOperation8.cpp, VividLightOperation16.cpp and
// VividLightOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_vivid_light<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncVividLight>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_vivid_light(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Vivid light");
    return Detail::createProcessing<internalFuncVividLight>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
