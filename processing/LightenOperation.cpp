// The lighten family's factory and public entry. The block functions are
// instantiated by result type in LightenOperation8.cpp, LightenOperation16.cpp and
// LightenOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_lighten<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncLighten>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_lighten(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Lighten");
    return Detail::createProcessing<internalFuncLighten>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
