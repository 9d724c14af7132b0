/*
 * Instantiates the 8-bit table builders that CurvesLUT.h declares extern.
 */
#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {


template class CurvesLUT<unsigned char>;
template unsigned char curveValueToTable<unsigned char>(float);

} // namespace Orvik::DataStorage
