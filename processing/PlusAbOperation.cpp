// The Lab plus family's factory and public entry. The block functions are
// instantiated by result type in PlusAbOperation8.cpp, PlusAbOperation16.cpp and
// PlusAbOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_plus_ab<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncPlusAb>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_plus_ab(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Lab plus");
    return Detail::createProcessing<internalFuncPlusAb>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
