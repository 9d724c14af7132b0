// Compile-time run converters from 16-bit gray.
#include "color/StaticProcessingImpl.h"

namespace Orvik::DataStorage::Detail {

template CMM::cProcessing* createStaticProcessing<327690>(std::uint32_t, const CMM::cProcessing::xform_ptr&);
template CMM::cProcessing* createStaticProcessing<327818>(std::uint32_t, const CMM::cProcessing::xform_ptr&);

} // namespace Orvik::DataStorage::Detail
