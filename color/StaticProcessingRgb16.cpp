// Compile-time run converters from 16-bit RGB.
#include "color/StaticProcessingImpl.h"

namespace Orvik::DataStorage::Detail {

template CMM::cProcessing* createStaticProcessing<393242>(std::uint32_t, const CMM::cProcessing::xform_ptr&);
template CMM::cProcessing* createStaticProcessing<393370>(std::uint32_t, const CMM::cProcessing::xform_ptr&);

} // namespace Orvik::DataStorage::Detail
