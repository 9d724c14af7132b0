// The disc passes on float samples; one file per element type so that the
// instances compile in parallel.
#include "algorithms/CircleApplyImpl.h"

namespace Orvik::DataStorage {

template class vHGW_Circle_apply<float, fmax<float>, kMegatileNominal>;
template class vHGW_Circle_apply<float, fmin<float>, kMegatileNominal>;

} // namespace Orvik::DataStorage
