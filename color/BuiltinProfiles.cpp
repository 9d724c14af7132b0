/*
 * Builds colour profiles in memory by setting tags on a new cProfile, and loads the CMYK one from
 * a Qt resource. The RGB builder is the common base: the Lab, XYZ and sRGB builders call it first,
 * then set their own class, colour spaces or texts on the result. Optional inputs arrive as
 * pointers, and a null one leaves out the tags that depend on it.
 */
#include "color/BuiltinProfiles.h"

#include "color/ColorMath.h"
#include "color/ToneCurve.h"
#include "color/WhitePoints.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initColorResources() { Q_INIT_RESOURCE(color_resources); }

namespace Orvik::CMM {

void registerColorResources()
{
    // A thread that arrives while another is registering waits here, so the resource paths can be
    // used as soon as this returns.
    static std::once_flag once;
    std::call_once(once, initColorResources);
}

namespace {

// The maker's web address, as every built-in profile carries it.
const QString kCopyright = QStringLiteral("www.quillmere.org");

constexpr std::uint32_t kDesc = makeSignature("desc");
constexpr std::uint32_t kDmnd = makeSignature("dmnd");

// The trailing space belongs to the name so that the patterns read well either way: a white point
// named W gives "Gray W virtual profile", an unnamed or null one "Gray virtual profile".
QString whiteName(const sCIExyY* white)
{
    if (!white)
        return QString();
    const QString name = whitePointName(*white);
    return name.isEmpty() ? QString() : name + QLatin1Char(' ');
}

void setTexts(cProfile& p, const QString& desc, const QString& dmnd)
{
    p.setTag(kDesc, desc);
    p.setTag(kDmnd, dmnd);
}

cProfile::ptr_t newDisplayProfile(std::uint32_t space)
{
    cProfile::ptr_t p(new cProfile);
    cProfile& w = *p.data();
    w.deviceClass = makeSignature("mntr");
    w.colorSpace = space;
    // Signatures are four characters long, so shorter names are padded with a space.
    w.pcs = makeSignature("XYZ ");
    return p;
}

// A 3-to-3 LUT without stages: it copies its channels.
cLUT copyLut()
{
    // With 0 grid points no stage flag is set, so the evaluator chosen is the plain copy.
    return cLUT(0, 3, 3, false);
}

} // namespace

cProfile::ptr_t BuildGrayProfile(const sCIExyY* white, const cToneCurve* curve)
{
    cProfile::ptr_t p = newDisplayProfile(makeSignature("GRAY"));
    cProfile& w = *p.data();
    setTexts(w, QStringLiteral("Gray %1virtual profile").arg(whiteName(white)), QStringLiteral("Gray built-in"));
    w.setTag(makeSignature("cprt"), kCopyright);
    if (white)
        w.setTag(makeSignature("wtpt"), chromaticityToXyz(*white));
    if (curve)
        w.setTag(makeSignature("kTRC"), *curve);
    return p;
}

// When given, primaries and curves must each point to three elements, in the order red, green,
// blue. The colorant tags need both white and primaries; the "chrm" tag needs primaries alone.
cProfile::ptr_t BuildRGBProfile(const sCIExyY* white, const sCIExyY* primaries, const cToneCurve* curves)
{
    cProfile::ptr_t p = newDisplayProfile(makeSignature("RGB "));
    cProfile& w = *p.data();
    setTexts(w, QStringLiteral("RGB %1virtual profile").arg(whiteName(white)), QStringLiteral("RGB built-in"));
    w.setTag(makeSignature("cprt"), kCopyright);
    if (white) {
        w.setTag(makeSignature("wtpt"), chromaticityToXyz(*white));
        if (primaries) {
            // The matrix is computed for a white of luminance 1, whatever Y the caller passed.
            const sCIExyY unit{white->x, white->y, 1.0f};
            sMatrix3 m;
            // The adaptation works on the matrix the first call fills, so the order matters. ICC
            // colorants are relative to D50.
            if (!primariesToXYZMatrix(m, unit, primaries) || !adaptMatrixToD50(m, unit))
                return cProfile::ptr_t();
            const std::uint32_t tags[3] = {makeSignature("rXYZ"), makeSignature("gXYZ"), makeSignature("bXYZ")};
            // Column c holds the XYZ of primary c, its rows being X, Y and Z.
            for (int c = 0; c < 3; ++c)
                w.setTag(tags[c], sCIEXYZ{m(0, c), m(1, c), m(2, c)});
        }
    }
    if (curves) {
        w.setTag(makeSignature("rTRC"), curves[0]);
        w.setTag(makeSignature("gTRC"), curves[1]);
        w.setTag(makeSignature("bTRC"), curves[2]);
    }
    if (primaries) {
        sChromaticities chrm;
        for (int c = 0; c < 3; ++c)
            chrm.primaries[c] = primaries[c];
        w.setTag(makeSignature("chrm"), chrm);
    }
    return p;
}

cProfile::ptr_t BuildLabIdentityProfile(const sCIExyY* white)
{
    // Without primaries the matrix step is skipped, so the null return cannot occur and the result
    // is used unchecked.
    cProfile::ptr_t p = BuildRGBProfile(white, nullptr, nullptr);
    cProfile& w = *p.data();
    w.deviceClass = makeSignature("abst");
    w.colorSpace = w.pcs = makeSignature("Lab ");
    setTexts(w, QStringLiteral("Lab %1identity").arg(whiteName(white)), QStringLiteral("Lab built-in"));
    const cLUT lut = copyLut();
    w.setTag(makeSignature("A2B0"), lut);
    w.setTag(makeSignature("B2A0"), lut);
    return p;
}

cProfile::ptr_t BuildXYZIdentityProfile()
{
    const sCIExyY white = xyzToChromaticity(kD50);
    cProfile::ptr_t p = BuildRGBProfile(&white, nullptr, nullptr);
    cProfile& w = *p.data();
    w.deviceClass = makeSignature("abst");
    w.colorSpace = w.pcs = makeSignature("XYZ ");
    setTexts(w, QStringLiteral("XYZ identity"), QStringLiteral("XYZ built-in"));
    const cLUT lut = copyLut();
    w.setTag(makeSignature("A2B0"), lut);
    w.setTag(makeSignature("B2A0"), lut);
    w.setTag(makeSignature("pre0"), lut);
    return p;
}

cProfile::ptr_t BuildSRGBProfile()
{
    sCIExyY white;
    WhitePointFromTemp(6504, white);
    // The white point tag is made from this value as it stands, Y included.
    white.Y = 1.0f;
    const sCIExyY primaries[3] = {{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    // The sRGB decoding curve: ((v + 0.055) / 1.055)^2.4 from 0.04045 upwards, v / 12.92 below.
    // Both parts give about 0.00313 where they meet.
    const float params[5] = {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f};
    cToneCurve curve;
    curve.BuildParametric(1024, 4, params);
    const cToneCurve curves[3] = {curve, curve, curve};
    cProfile::ptr_t p = BuildRGBProfile(&white, primaries, curves);
    if (p)
        setTexts(*p.data(), QStringLiteral("sRGB IEC61966-2.1"), QStringLiteral("sRGB built-in"));
    return p;
}

cProfile::ptr_t BuildCMYKProfile()
{
    // Must come before the load, which reads a path inside these resources.
    registerColorResources();
    cProfile::ptr_t p(new cProfile);
    cProfile& w = *p.data();
    if (!w.loadFromFile(QStringLiteral(":/profile/cmyk.icc")))
        return cProfile::ptr_t();
    const QString* desc = w.tag<QString>(kDesc);
    // Texts the file already carries are kept; only a missing or empty one is filled in.
    if (!desc || desc->isEmpty())
        w.setTag(kDesc, QStringLiteral("CMYK virtual profile"));
    const QString* dmnd = w.tag<QString>(kDmnd);
    if (!dmnd || dmnd->isEmpty())
        w.setTag(kDmnd, QStringLiteral("CMYK built-in"));
    return p;
}

} // namespace Orvik::CMM
