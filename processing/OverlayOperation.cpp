// The overlay family's factory and public entry. The block functions are
// instantiated by result type in OverlayOperation8.cpp, OverlayOperation16.cpp and
// OverlayOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_overlay<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncOverlay>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_overlay(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Overlay");
    return Detail::createProcessing<internalFuncOverlay>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
