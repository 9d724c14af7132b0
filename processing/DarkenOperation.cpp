// The darken family's factory and public entry. The block functions are
// instantiated by result type in DarkenOperation8.cpp, DarkenOperation16.cpp and
// DarkenOperationFloat.cpp, so they compile in parallel.

#include "processing/CombinerFrame.h"

namespace Orvik::DataStorage {

namespace {

template <int A, int B, int C, int D> using Member = DataProcessing_darken<A, B, B, C, D>;

} // namespace

template <> ProcessingPtr Detail::createProcessing<internalFuncDarken>(int a, int b, int c, int d)
{
    return Detail::createFrom4<Member>(a, b, c, d);
}

ProcessingPtr createProcessing_darken(int r, int b, int ba, int s, int sa)
{
    Detail::requireOneBackdropType(b, ba, "Darken");
    return Detail::createProcessing<internalFuncDarken>(r, b, s, sa);
}

} // namespace Orvik::DataStorage
