// Compile-time run converters from float CMYK.
#include "color/StaticProcessingImpl.h"

namespace Orvik::DataStorage::Detail {

template CMM::cProcessing* createStaticProcessing<524320>(std::uint32_t, const CMM::cProcessing::xform_ptr&);
template CMM::cProcessing* createStaticProcessing<524448>(std::uint32_t, const CMM::cProcessing::xform_ptr&);

} // namespace Orvik::DataStorage::Detail
