/*
 * Finds a profile's black by sending a dark colour through temporary transforms into Lab and
 * reducing the outcome to a neutral XYZ. findBlackPoint chooses the route: a fixed value for
 * version 4 profiles without matrix-shaper tags at intents 0 and 2, a trip from Lab to ink and
 * back for CMYK printers at intent 1, and otherwise the colour of the device's own black.
 */
#include "color/BlackPoint.h"

#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/Profile.h"
#include "color/WhitePoints.h"
#include "color/XForm.h"

#include <algorithm>

namespace Orvik::CMM {

namespace {

// L* clipped to 50 and a*, b* to 0, as XYZ; adapted to the media white
// unless the D50 value is wanted.
sCIEXYZ neutralBlack(const float lab[3], const cProfile& p, bool keepD50)
{
    // A measured 62, 4, -3 becomes 50, 0, 0, and 12, 4, -3 becomes 12, 0, 0.
    const sCIELab clipped{std::min(lab[0], 50.0f), 0.0f, 0.0f};
    const sCIEXYZ xyz = labToXyz(clipped);
    if (keepD50)
        return xyz;
    sCIEXYZ adapted = xyz;
    // If the adaptation fails, the D50 value is returned; the caller is not told.
    if (!adaptXYZ(adapted, kD50, p.mediaWhitePoint, xyz))
        return xyz;
    return adapted;
}

} // namespace

bool blackPointFromDeviceBlack(sCIEXYZ& result, const cProfile& p, int intent, bool keepD50, const cProfile& lab)
{
    result = sCIEXYZ();
    if (!supportsIntent(p, intent, 0))
        return false;
    const std::uint16_t *white = nullptr, *black = nullptr;
    const int n = spaceWhiteAndBlack(p.colorSpace, &white, &black);
    if (n <= 0 || !black)
        return false;
    const cXForm t(&p, deviceFormat16(n), &lab, kLabFloat.code(), intent, cXForm::StageByStage);
    if (!t.isValid())
        return false;
    std::uint16_t in[kWorkingSlots] = {};
    std::copy(black, black + n, in);
    float out[3] = {};
    cInternalProcessing(&t, deviceFormat16(n), kLabFloat.code()).process(in, out, 1);
    const sCIEXYZ xyz = neutralBlack(out, p, true);
    // Intent 3 keeps the D50 value whatever keepD50 says.
    result = intent == 3 || keepD50 ? xyz : neutralBlack(out, p, false);
    return true;
}

bool blackPointFromInkRoundTrip(sCIEXYZ& result, const cProfile& p, bool keepD50, const cProfile& lab)
{
    result = sCIEXYZ();
    if (!supportsIntent(p, 0, 0))
        return false;
    // Lab black goes to ink at intent 0, which shows the ink the profile itself uses for black;
    // intent 1 then reads the colour of that ink.
    const cXForm toInk(&lab, kLabFloat.code(), &p, kCmyk16.code(), 0, cXForm::StageByStage);
    const cXForm back(&p, kCmyk16.code(), &lab, kLabFloat.code(), 1, cXForm::StageByStage);
    if (!toInk.isValid() || !back.isValid())
        return false;
    const float black[3] = {0.0f, 0.0f, 0.0f};
    std::uint16_t ink[4] = {};
    float out[3] = {};
    cInternalProcessing(&toInk, kLabFloat.code(), kCmyk16.code()).process(black, ink, 1);
    cInternalProcessing(&back, kCmyk16.code(), kLabFloat.code()).process(ink, out, 1);
    result = neutralBlack(out, p, keepD50);
    return true;
}

bool findBlackPoint(sCIEXYZ& result, const cProfile& p, int intent, bool keepD50, const cProfile& lab)
{
    result = sCIEXYZ();
    if (p.majorVersion() >= 4 && (intent == 0 || intent == 2)) {
        if (!hasMatrixShaperTags(p)) {
            result = kPerceptualBlackV4;
            if (!keepD50) {
                sCIEXYZ adapted;
                if (adaptXYZ(adapted, kD50, p.mediaWhitePoint, kPerceptualBlackV4))
                    result = adapted;
            }
            return true;
        }
        // A version 4 matrix-shaper profile does not get the fixed black; its black is measured at
        // intent 1 instead.
        intent = 1;
    }
    if (intent == 1 && p.deviceClass == makeSignature("prtr") && p.colorSpace == makeSignature("CMYK"))
        return blackPointFromInkRoundTrip(result, p, keepD50, lab);
    return blackPointFromDeviceBlack(result, p, intent, keepD50, lab);
}

} // namespace Orvik::CMM
