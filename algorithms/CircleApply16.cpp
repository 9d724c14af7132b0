// The disc passes on unsigned short samples; one file per element type so that the
// instances compile in parallel.
#include "algorithms/CircleApplyImpl.h"

namespace Orvik::DataStorage {

template class vHGW_Circle_apply<unsigned short, fmax<unsigned short>, kMegatileNominal>;
template class vHGW_Circle_apply<unsigned short, fmin<unsigned short>, kMegatileNominal>;

} // namespace Orvik::DataStorage
