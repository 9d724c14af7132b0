/*
 * Instantiates the 2048-entry levels table for 16-bit samples.
 */
#include "processing/LevelsLUTImpl.h"

#include <cstdint>

namespace Orvik::DataStorage {


template class LevelsLUT<unsigned short>;

} // namespace Orvik::DataStorage
