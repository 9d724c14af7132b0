/*
 * Instantiates the levels table whose entries stay unrounded floats.
 */
#include "processing/LevelsLUTImpl.h"

namespace Orvik::DataStorage {


template class LevelsLUT<float>;

} // namespace Orvik::DataStorage
