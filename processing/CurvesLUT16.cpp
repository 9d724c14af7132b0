/*
 * Instantiates the 16-bit table builders that CurvesLUT.h declares extern.
 */
#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {


template class CurvesLUT<unsigned short>;
template unsigned short curveValueToTable<unsigned short>(float);

} // namespace Orvik::DataStorage
