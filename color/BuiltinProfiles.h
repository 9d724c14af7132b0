#pragma once
// The engine's own profiles: Gray and RGB display profiles from a white
// point, primaries and curves; Lab and XYZ identities; sRGB; CMYK from the
// resource ":/profile/cmyk.icc". Each builder returns a new profile (null
// when it cannot be made).

#include "color/ColorTypes.h"
#include "color/Profile.h"

namespace Orvik::CMM {

class cToneCurve;

// Null arguments mean "none".
cProfile::ptr_t BuildGrayProfile(const sCIExyY* white, const cToneCurve* curve);
// Null when the primaries and white point give no colour matrix.
cProfile::ptr_t BuildRGBProfile(const sCIExyY* white, const sCIExyY* primaries, const cToneCurve* curves);
cProfile::ptr_t BuildLabIdentityProfile(const sCIExyY* white);
cProfile::ptr_t BuildXYZIdentityProfile();
cProfile::ptr_t BuildSRGBProfile();
// Null when the resource cannot be loaded (registers it first).
cProfile::ptr_t BuildCMYKProfile();

// Registers the engine's resources once (a static library does not
// register its own); safe from any thread.
void registerColorResources();

} // namespace Orvik::CMM
