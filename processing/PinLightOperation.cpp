// The pin light family's factory and public entry. The block functions are
// instantiated by result type in PinLightOperation8.cpp, PinLightOperation16.cpp and
// PinLightOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_pin_light<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncPinLight>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_pin_light(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Pin light");
    return Detail::createProcessing<internalFuncPinLight>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
