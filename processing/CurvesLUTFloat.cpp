/*
 * Instantiates the float table builders that CurvesLUT.h declares extern.
 */
#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {


template class CurvesLUT<float>;
template float curveValueToTable<float>(float);

} // namespace Orvik::DataStorage
