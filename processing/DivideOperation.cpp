// The divide family's factory and public entry. The block functions are
// instantiated by result type in DivideOperation8.cpp, DivideOperation16.cpp and
// DivideOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_divide<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncDivide>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_divide(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Divide");
    return Detail::createProcessing<internalFuncDivide>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
