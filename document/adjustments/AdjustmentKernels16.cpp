/*
 * Instantiates the three kernel templates for 16-bit samples, which use tables of 65536 entries.
 */
#include "document/adjustments/AdjustmentKernelsImpl.h"

namespace Orvik::Document {

template class LevelsProcessing<unsigned short>;
template class CurvesProcessing<unsigned short>;
template class ProcessingBrightnessContrast<unsigned short>;

} // namespace Orvik::Document
