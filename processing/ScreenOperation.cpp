// The screen family's factory and public entry. The block functions are
// instantiated by result type in ScreenOperation8.cpp, ScreenOperation16.cpp and
// ScreenOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_screen<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncScreen>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_screen(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Screen");
    return Detail::createProcessing<internalFuncScreen>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
