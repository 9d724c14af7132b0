// The plus (Linear Dodge) family's factory and public entry. The block functions are
// instantiated by result type in PlusOperation8.cpp, PlusOperation16.cpp and
// PlusOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_plus<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncPlus>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_plus(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Linear dodge");
    return Detail::createProcessing<internalFuncPlus>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
