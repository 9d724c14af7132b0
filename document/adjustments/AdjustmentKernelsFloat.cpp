/*
 * Instantiates the three kernel templates for float samples, which are computed per element, and
 * picks the brightness-contrast kernel for a run-time type code.
 */
#include "document/adjustments/AdjustmentKernelsImpl.h"

namespace Orvik::Document {

template class LevelsProcessing<float>;
template class CurvesProcessing<float>;
template class ProcessingBrightnessContrast<float>;

} // namespace Orvik::Document

namespace Orvik::Document {

DataStorage::ProcessingPtr createBrightnessContrast(int type, float gain, float offset)
{
    // The codes match AdjustmentSupport::typeCode, so the created kernel reports the same code
    // from getArgType.
    switch (type) {
    case -1:
        return DataStorage::ProcessingPtr(new ProcessingBrightnessContrast<unsigned char>(gain, offset));
    case -2:
        return DataStorage::ProcessingPtr(new ProcessingBrightnessContrast<unsigned short>(gain, offset));
    case -3:
        return DataStorage::ProcessingPtr(new ProcessingBrightnessContrast<float>(gain, offset));
    default:
        return {};
    }
}

} // namespace Orvik::Document
