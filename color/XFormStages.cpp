// How a transform assembles its path: the stages of each side, device
// links, and the conversions between the two sides' connection spaces.

#include "color/BlackPoint.h"
#include "color/BuiltinProfiles.h"
#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/WhitePoints.h"
#include "color/XForm.h"

#include <cmath>

namespace Orvik::CMM {

namespace {

// Fixed-point matrix and offset on encoded XYZ. Doubling turns 1.15 input into 16.16, the products
// are rounded back by 16 bits, the 16.16 offset is added, and the last shift returns to 1.15. With
// a matrix entry of 1.0 (0x10000), 0x8000 becomes 0x10000 and comes out as 0x8000 again. The sums
// need 64 bits, because 0x10000 times 0x10000 already overflows 32.
void xyzToXyz(const sPCSConversion& c, const std::uint16_t in[3], std::uint16_t out[3])
{
    const std::int32_t v[3] = {std::int32_t(in[0]) * 2, std::int32_t(in[1]) * 2, std::int32_t(in[2]) * 2};
    for (int r = 0; r < 3; ++r) {
        const std::int64_t s = std::int64_t(c.matrix.m[r * 3]) * v[0] + std::int64_t(c.matrix.m[r * 3 + 1]) * v[1] +
                               std::int64_t(c.matrix.m[r * 3 + 2]) * v[2];
        const std::int64_t x = (((s + 0x8000) >> 16) + c.offset[r]) >> 1;
        // Results outside the 16-bit range are clamped, since a plain cast would wrap a slightly
        // negative black to near white.
        out[r] = x < 0 ? 0 : x > 0xFFFF ? 0xFFFF : std::uint16_t(x);
    }
}

void xyzToLabEncoded(const std::uint16_t xyz[3], std::uint16_t out[3])
{
    // All-zero XYZ is written directly as L 0 with neutral a and b at 0x8000, skipping the Lab
    // arithmetic.
    if (xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0) {
        out[0] = 0;
        out[1] = out[2] = 0x8000;
        return;
    }
    encodeLab16(xyzToLab(decodeXyz16(xyz)), out);
}

void xyzToLabConv(const sPCSConversion& c, const std::uint16_t in[3], std::uint16_t out[3])
{
    std::uint16_t x[3];
    xyzToXyz(c, in, x);
    xyzToLabEncoded(x, out);
}

void labToXyzConv(const sPCSConversion& c, const std::uint16_t in[3], std::uint16_t out[3])
{
    std::uint16_t x[3];
    encodeXyz16(labToXyz(decodeLab16(in)), x);
    xyzToXyz(c, x, out);
}

// Goes through XYZ because the matrix and offset are defined there. The intermediate is 16-bit
// XYZ, so whatever does not fit that range is clipped before it returns to Lab.
void labToLabConv(const sPCSConversion& c, const std::uint16_t in[3], std::uint16_t out[3])
{
    std::uint16_t x[3];
    labToXyzConv(c, in, x);
    xyzToLabEncoded(x, out);
}

// Undoes both ends' chromatic adaptation (observer adaptation state 0):
// the input's adaptation is undone first, the output's applied last.
void absoluteFactors(const sPCSEnd& from, const sPCSEnd& to, sMatrix3& m)
{
    const sCIEXYZ ai = applyMatrix(from.adaptation, from.white);
    const sCIEXYZ ao = applyMatrix(to.adaptation, to.white);
    sMatrix3 s;
    // The scale is the ratio of the adapted whites, so no component of the output's adapted white
    // may be zero. With two equal ends it is 1 on each axis, the adaptations cancel, and
    // setupPCSConversion can drop the step.
    s(0, 0) = ai.X / ao.X;
    s(1, 1) = ai.Y / ao.Y;
    s(2, 2) = ai.Z / ao.Z;
    sMatrix3 ciInverse;
    // A singular adaptation has no inverse, so a default matrix takes its place and the
    // calculation goes on.
    if (!InvertMatrix3(from.adaptation, ciInverse))
        ciInverse = sMatrix3();
    m = multiplyMatrix(multiplyMatrix(to.adaptation, s), ciInverse);
}

// Maps the input black to the output black and keeps the illuminant.
void bpcFactors(const sPCSEnd& from, const sPCSEnd& to, sMatrix3& m, float o[3])
{
    sCIEXYZ bi = from.black, bo = to.black;
    // Both blacks are first moved from their media white to the illuminant, so that they are on
    // the same footing as the illuminants used below.
    adaptXYZ(bi, from.white, from.illuminant, from.black);
    adaptXYZ(bo, to.white, to.illuminant, to.black);
    const float bic[3] = {bi.X, bi.Y, bi.Z}, boc[3] = {bo.X, bo.Y, bo.Z};
    const float iic[3] = {from.illuminant.X, from.illuminant.Y, from.illuminant.Z};
    const float ioc[3] = {to.illuminant.X, to.illuminant.Y, to.illuminant.Z};
    m = sMatrix3();
    for (int c = 0; c < 3; ++c) {
        // Each axis gets its own line through two points, black to black and illuminant to
        // illuminant, which is exact when both ends share the illuminant. With illuminant 1, input
        // black 0.02 and output black 0.01, d is -0.98, the scale 1.0102 and the offset -0.0102:
        // 0.02 goes to 0.01 and 1 stays 1. A black equal to its illuminant on some axis would make
        // d zero.
        const float d = bic[c] - iic[c];
        m(c, c) = (boc[c] - ioc[c]) / d;
        o[c] = -ioc[c] * (boc[c] - bic[c]) / d;
    }
}

// The tolerance is smaller than one 16.16 step, about 1.5e-5, so it ignores only differences the
// fixed-point matrix can hardly express.
bool nearIdentity(const sMatrix3& m, const float o[3])
{
    return IsIdentity(m, 1e-5f) && std::abs(o[0]) <= 1e-5f && std::abs(o[1]) <= 1e-5f && std::abs(o[2]) <= 1e-5f;
}

// These adapters share one signature so that selectStages can store any of them as a stage
// pointer. Each reads its table or shaper from the transform, which must therefore be filled
// before the stage runs.
void evalInputTable(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.inputTable.Eval(in, out);
}
void evalOutputTable(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.outputTable.Eval(in, out);
}
void evalInputShaper(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.inputShaperStage.eval(in, out);
}
void evalOutputShaper(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.outputShaperStage.eval(in, out);
}
void evalSmelted(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.smeltedStage.eval(in, out);
}

// The black taken here is the profile's own media black. setupConversions overwrites it with
// findBlackPoint's result when black compensation is on.
sPCSEnd endOf(const cProfile& p, int phase)
{
    sPCSEnd e;
    e.phase = phase;
    e.white = p.mediaWhitePoint;
    e.black = p.mediaBlackPoint;
    e.illuminant = p.illuminant;
    e.adaptation = p.chromaticAdaptation();
    return e;
}

} // namespace

// The result is the phase code used throughout: 1 for Lab, 0 for XYZ. An unknown connection space
// is logged and then treated as XYZ.
int pcsPhase(const cProfile& p)
{
    if (p.pcs == makeSignature("Lab "))
        return 1;
    if (p.pcs != makeSignature("XYZ "))
        qCCritical(cmmLog, "Invalid PCS\n");
    return 0;
}

// Picks the function that joins two stages and fills its fixed-point matrix and offset. A null
// function means the values can pass unchanged. Absolute wins when both flags are set, so black
// compensation is then ignored.
void setupPCSConversion(sPCSConversion& c, const sPCSEnd& from, const sPCSEnd& to, bool absolute,
                        bool compensateBlack)
{
    c = sPCSConversion();
    sMatrix3 m;
    float o[3] = {};
    if (absolute)
        absoluteFactors(from, to, m);
    else if (compensateBlack)
        bpcFactors(from, to, m, o);
    const bool adjusts = absolute || compensateBlack;
    if (from.phase == 0)
        c.function = to.phase == 0 ? (adjusts ? xyzToXyz : nullptr) : xyzToLabConv;
    else if (from.phase == 1)
        c.function = to.phase == 0 ? labToXyzConv : (adjusts ? labToLabConv : nullptr);
    else
        throw std::logic_error("(internal) phase error\n");
    // Only conversions that stay in one space may be dropped. The XYZ to Lab and Lab to XYZ
    // functions must remain even with an identity matrix, because they also change the encoding.
    if ((c.function == xyzToXyz || c.function == labToLabConv) && nearIdentity(m, o))
        c.function = nullptr;
    for (int r = 0; r < 3; ++r)
        ToFixed3(&m.m[r * 3], &c.matrix.m[r * 3]);
    ToFixed3(o, c.offset);
}

// Chooses how each side reaches the connection space: a nonzero tag names a lookup table, zero
// means a matrix shaper. A false return follows a logged error and may leave members already
// changed. Shaper sides set their phase to XYZ here, while table sides leave the phase as it was.
bool cXForm::selectStages(const cProfile& input, std::uint32_t inputTag, const cProfile& output,
                          std::uint32_t outputTag, bool proofing)
{
    const std::uint32_t rgb = makeSignature("RGB ");
    // Two RGB shapers can be merged into one device-to-device stage, but only if nothing has to
    // happen between them. Proofing, absolute intent (3) and black compensation each need the
    // connection space, so they rule it out.
    if (inputTag == 0 && outputTag == 0 && !proofing && intent != 3 && inputSpace == rgb && outputSpace == rgb &&
        !(flags & CompensateBlack)) {
        pixelFn = evalSmelted;
        smeltedStage = buildSmeltedShaper(input, output);
        if (!smeltedStage.isValid()) {
            qCCritical(cmmLog, "Unable to smelt shaper-matrix, required tags missing");
            return false;
        }
        inputPhase = outputPhase = 0;
        return true;
    }
    if (inputTag != 0) {
        inputStage = evalInputTable;
        const cLUT* lut = input.tag<cLUT>(inputTag);
        if (!lut || !lut->isValid()) {
            qCCritical(cmmLog, "Profile is unsuitable for input");
            return false;
        }
        inputTable = *lut;
    } else {
        inputStage = evalInputShaper;
        inputShaperStage = buildInputShaper(input);
        if (!inputShaperStage.isValid()) {
            qCCritical(cmmLog, "Profile is unsuitable for input");
            return false;
        }
        inputPhase = 0;
    }
    if (outputTag != 0) {
        outputStage = evalOutputTable;
        const cLUT* lut = output.tag<cLUT>(outputTag);
        if (!lut || !lut->isValid()) {
            qCCritical(cmmLog, "Profile is unsuitable for output");
            return false;
        }
        outputTable = *lut;
        return true;
    }
    outputStage = evalOutputShaper;
    outputShaperStage = buildOutputShaper(output);
    if (!outputShaperStage.isValid()) {
        qCCritical(cmmLog, "Profile is unsuitable for output");
        return false;
    }
    outputPhase = 0;
    return true;
}

// Needs the stages, phases and pixel function to be in place already, since it returns without a
// pixel function and reads the phases to choose conversions.
void cXForm::setupConversions(const cProfile& input, const cProfile& output, const cProfile* proof,
                              bool compensateBlack)
{
    // A smelted stage goes device to device: there is no PCS to bridge.
    if (pixelFn == nullptr || smeltedStage.isValid())
        return;
    sPCSEnd from = endOf(input, inputPhase), to = endOf(output, outputPhase);
    if (proof && (proofPreviewTable.isValid() || proofGamutTable.isValid())) {
        sPCSEnd mid = endOf(*proof, proofPhase);
        bool bpc = compensateBlack;
        if (bpc) {
            const sCIExyY d50 = xyzToChromaticity(kD50);
            const cProfile::ptr_t lab = BuildLabIdentityProfile(&d50);
            findBlackPoint(mid.black, *proof, intent, false, *lab);
            findBlackPoint(from.black, input, intent, false, *lab);
            findBlackPoint(to.black, output, intent, false, *lab);
            // Equal blacks would give an identity mapping, so compensation is switched off and the
            // conversion can be left out.
            if (from.black.X == mid.black.X && from.black.Y == mid.black.Y && from.black.Z == mid.black.Z)
                bpc = false;
        }
        // A proof splits the path in two: input to proof under the main intent, then proof to
        // output under the proofing intent. Black compensation applies only to the first half.
        setupPCSConversion(conversion1, from, mid, intent == 3, bpc);
        setupPCSConversion(conversion2, mid, to, proofIntent == 3, false);
        return;
    }
    bool bpc = compensateBlack;
    // Perceptual (0) and saturation (2) intents with a version 4 profile on either side turn
    // compensation on even if the caller did not ask for it. The test after this one must stay
    // later, as it overrides both for absolute intent and device links.
    if ((intent == 0 || intent == 2) && (inputIsV4 || outputIsV4))
        bpc = true;
    const std::uint32_t link = makeSignature("link");
    if (intent == 3 || input.deviceClass == link || output.deviceClass == link)
        bpc = false;
    if (bpc) {
        const sCIExyY d50 = xyzToChromaticity(kD50);
        const cProfile::ptr_t lab = BuildLabIdentityProfile(&d50);
        findBlackPoint(from.black, input, intent, false, *lab);
        findBlackPoint(to.black, output, intent, false, *lab);
        if (from.black.X == to.black.X && from.black.Y == to.black.Y && from.black.Z == to.black.Z)
            bpc = false;
    }
    setupPCSConversion(conversion1, from, to, intent == 3, bpc);
}

// A device link replaces both sides with a single table. Wrong formats or a bad table end the
// setup before a pixel function is selected, whereas a superfluous proof or output profile is only
// logged.
void cXForm::setupDeviceLink(const cProfile& link, const cProfile* output, const cProfile* proof)
{
    const cColorFormat inFmt(inputFormat_), outFmt(outputFormat_);
    // A format that leaves its colour space at 0 is accepted for any link. For the output check,
    // the link's pcs field holds the destination device space.
    if (inFmt.space() != 0 && int(inFmt.space()) != colorSpaceFromSignature(link.colorSpace)) {
        qCCritical(cmmLog, "Device link is operating on wrong colorspace on input\n");
        return;
    }
    if (outFmt.space() != 0 && int(outFmt.space()) != colorSpaceFromSignature(link.pcs)) {
        qCCritical(cmmLog, "Device link is operating on wrong colorspace on output\n");
        return;
    }
    if (proof)
        qCCritical(cmmLog, "Proofing not supported on device link transforms\n");
    if (output)
        qCCritical(cmmLog, "Output Profile profile should be nullptr, since this is a device-link transform\n");
    const cLUT* a2b0 = link.tag<cLUT>(makeSignature("A2B0"));
    if (!a2b0 || !a2b0->isValid()) {
        qCCritical(cmmLog, "Noncompliant device-link profile\n");
        return;
    }
    linkTable = *a2b0;
    // Phase -1 marks that there is no connection space. setupPCSConversion would throw if it were
    // given such a starting phase.
    inputPhase = proofPhase = outputPhase = -1;
    inputSpace = link.colorSpace;
    outputSpace = link.pcs;
    setOutputWhite(outputSpace);
    if (inputSpace == makeSignature("RGB ") || inputSpace == makeSignature("CMY "))
        linkTable.SetTetrahedral(true);
    if (!packersUsable())
        return;
    selectPixelFn();
}

} // namespace Orvik::CMM
