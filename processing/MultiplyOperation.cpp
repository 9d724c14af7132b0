// The multiply family: its factory, its public entry and the block
// functions of its members with 8-bit results (the others in
// MultiplyOperation16.cpp and MultiplyOperationFloat.cpp, so they compile in parallel).

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_multiply<A, B, B, C, D>;

} // namespace

ORVIK_COMBINER_RESULT(internalFuncMultiply, Simd::MultiplyFn, -1)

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
