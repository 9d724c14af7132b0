/*
 * Instantiates the three kernel templates for 8-bit samples, mostly served by 256-entry tables.
 */
#include "document/adjustments/AdjustmentKernelsImpl.h"

namespace Orvik::Document {

template class LevelsProcessing<unsigned char>;
template class CurvesProcessing<unsigned char>;
template class ProcessingBrightnessContrast<unsigned char>;

} // namespace Orvik::Document
