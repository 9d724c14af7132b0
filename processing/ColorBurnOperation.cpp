// The colour burn family's factory and public entry. The block functions are
// instantiated by result type in ColorBurnOperation8.cpp, ColorBurnOperation16.cpp and
// ColorBurnOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_color_burn<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncColorBurn>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_color_burn(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Colour burn");
    return Detail::createProcessing<internalFuncColorBurn>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
