// The disc passes on unsigned char samples; one file per element type so that the
// instances compile in parallel.
#include "algorithms/CircleApplyImpl.h"

namespace Orvik::DataStorage {

template class vHGW_Circle_apply<unsigned char, fmax<unsigned char>, kMegatileNominal>;
template class vHGW_Circle_apply<unsigned char, fmin<unsigned char>, kMegatileNominal>;

} // namespace Orvik::DataStorage
