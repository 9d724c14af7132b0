// The multiply family's factory and public entry. The block functions are
// instantiated by result type in MultiplyOperation8.cpp, MultiplyOperation16.cpp and
// MultiplyOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_multiply<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncMultiply>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_multiply(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Multiply");
    return Detail::createProcessing<internalFuncMultiply>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
