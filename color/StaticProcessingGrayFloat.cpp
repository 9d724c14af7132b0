// Compile-time run converters from float gray.
#include "color/StaticProcessingImpl.h"

namespace Orvik::DataStorage::Detail {

template CMM::cProcessing* createStaticProcessing<327688>(std::uint32_t, const CMM::cProcessing::xform_ptr&);
template CMM::cProcessing* createStaticProcessing<327816>(std::uint32_t, const CMM::cProcessing::xform_ptr&);

} // namespace Orvik::DataStorage::Detail
