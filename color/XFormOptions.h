#pragma once
// The options of a transform request. -1 (or a null proof profile) leaves a
// field to the transform manager's default.

#include "color/Profile.h"

#include <cstdint>

namespace Orvik::DataStorage {

struct XFormOptions {
    std::int32_t intent = -1; // 0 perceptual .. 3 absolute colorimetric
    std::int32_t flags = -1;  // cXForm flags
    CMM::cProfile::ptr_t proofProfile;
    std::int32_t proofIntent = -1;
};

} // namespace Orvik::DataStorage
