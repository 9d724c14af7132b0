#pragma once
// A profile's black point for black-point compensation, found with
// auxiliary stage-by-stage transforms to and from a Lab profile.

#include "color/ColorTypes.h"

namespace Orvik::CMM {

class cProfile;

// The fixed perceptual black of version 4 profiles (relative to D50).
constexpr sCIEXYZ kPerceptualBlackV4{0.00336f, 0.0034731f, 0.00287f};

// False with 0, 0, 0 when no black point can be computed. keepD50 leaves
// the result relative to D50 instead of the profile's media white.
bool findBlackPoint(sCIEXYZ& result, const cProfile& profile, int intent, bool keepD50, const cProfile& labProfile);
bool blackPointFromDeviceBlack(sCIEXYZ& result, const cProfile& profile, int intent, bool keepD50,
                               const cProfile& labProfile);
bool blackPointFromInkRoundTrip(sCIEXYZ& result, const cProfile& profile, bool keepD50, const cProfile& labProfile);

} // namespace Orvik::CMM
