#pragma once

// A linear RGB profile with wide-gamut primaries and a D50 white: a
// document profile far from sRGB, for tests of what a profile changes.

#include "color/BuiltinProfiles.h"
#include "color/ToneCurve.h"

namespace OrvikTest {

inline Orvik::CMM::cProfile::ptr_t wideGamutLinearProfile()
{
    using namespace Orvik::CMM;
    const sCIExyY white{0.3457f, 0.3585f, 1.0f};
    const sCIExyY wide[3] = {{0.7347f, 0.2653f, 1}, {0.1596f, 0.8404f, 1}, {0.0366f, 0.0001f, 1}};
    cToneCurve linear;
    const float gamma = 1.0f;
    linear.BuildParametric(256, 1, &gamma);
    const cToneCurve curves[3] = {linear, linear, linear};
    return BuildRGBProfile(&white, wide, curves);
}

} // namespace OrvikTest
