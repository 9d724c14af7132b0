// The colour dodge family's factory and public entry. The block functions are
// instantiated by result type in ColorDodgeOperation8.cpp, ColorDodgeOperation16.cpp and
// ColorDodgeOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_color_dodge<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncColorDodge>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_color_dodge(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Colour dodge");
    return Detail::createProcessing<internalFuncColorDodge>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
