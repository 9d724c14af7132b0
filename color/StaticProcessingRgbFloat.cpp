// Compile-time run converters from float RGB.
#include "color/StaticProcessingImpl.h"

namespace Orvik::DataStorage::Detail {

template CMM::cProcessing* createStaticProcessing<393240>(std::uint32_t, const CMM::cProcessing::xform_ptr&);
template CMM::cProcessing* createStaticProcessing<393368>(std::uint32_t, const CMM::cProcessing::xform_ptr&);

} // namespace Orvik::DataStorage::Detail
