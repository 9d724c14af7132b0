// Conversions of standard profiles against an independent colour engine
// (lcms2, linked by these tests only). Profiles come from the Debian
// packages scripts/install-deps.sh installs: icc-profiles-free
// (/usr/share/color/icc), colord-data (.../icc/colord) and libgs-common
// (.../icc/ghostscript). lcms2 runs with the observer adaptation state 0
// that our transforms carry, so absolute intent undoes the adaptation of
// both ends as ours does.

#include "color/BuiltinProfiles.h"
#include "color/CLut.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/ToneCurve.h"
#include "color/XForm.h"
#include "color/raw/RawColorSpaces.h"

#include "LcmsBytes.h"
#include "TestProfiles.h"

#include <lcms2.h>

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::CMM;

namespace {

constexpr const char* kSRGB = "/usr/share/color/icc/colord/sRGB.icc";

cProfile::ptr_t loadOurs(const char* path)
{
    auto* p = new cProfile;
    const cProfile::ptr_t held(p);
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return cProfile::ptr_t();
    return held;
}

struct LcmsProfile {
    explicit LcmsProfile(const char* path) : h(cmsOpenProfileFromFile(path, "r")) {}
    ~LcmsProfile()
    {
        if (h)
            cmsCloseProfile(h);
    }
    LcmsProfile(const LcmsProfile&) = delete;
    LcmsProfile& operator=(const LcmsProfile&) = delete;
    cmsHPROFILE h;
};

// lcms2's figures for 8-bit pixels, converted in float (no grid of its own)
// and rounded to 8 bits.
std::vector<std::uint8_t> lcmsConvert(const char* from, cmsUInt32Number inFormat, int inChannels, const char* to,
                                      cmsUInt32Number outFormat, int outChannels, int intent,
                                      const std::vector<std::uint8_t>& src)
{
    cmsSetAdaptationState(0.0);
    const LcmsProfile a(from), b(to);
    if (!a.h || !b.h)
        return {};
    cmsHTRANSFORM t = cmsCreateTransform(a.h, inFormat, b.h, outFormat, cmsUInt32Number(intent), 0);
    if (!t)
        return {};
    const std::size_t pixels = src.size() / std::size_t(inChannels);
    std::vector<float> in(src.size()), out(pixels * std::size_t(outChannels));
    for (std::size_t i = 0; i < src.size(); ++i)
        in[i] = float(src[i]) / 255.0f;
    cmsDoTransform(t, in.data(), out.data(), cmsUInt32Number(pixels));
    cmsDeleteTransform(t);
    std::vector<std::uint8_t> bytes(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        bytes[i] = std::uint8_t(std::lround(std::min(1.0f, std::max(0.0f, out[i])) * 255.0f));
    return bytes;
}

} // namespace

// Gray to RGB in absolute intent clips the red channel of a D50 gray below
// its white in a D65 space: every level, including those past the clip,
// converts as the reference does, precalculated or stage by stage.
TEST(ReferenceCmm, GrayToRgbAbsoluteKeepsTheLevelsPastAClippedChannel)
{
    const char* grays[] = {"/usr/share/color/icc/Gray.icc", "/usr/share/color/icc/ghostscript/ps_gray.icc"};
    std::vector<std::uint8_t> levels(256);
    for (int i = 0; i < 256; ++i)
        levels[std::size_t(i)] = std::uint8_t(i);
    const cProfile::ptr_t srgb = loadOurs(kSRGB);
    ASSERT_TRUE(srgb);
    for (const char* path : grays) {
        const cProfile::ptr_t gray = loadOurs(path);
        ASSERT_TRUE(gray) << path;
        for (const int intent : {1, 3}) {
            const std::vector<std::uint8_t> want =
                lcmsConvert(path, TYPE_GRAY_FLT, 1, kSRGB, TYPE_RGB_FLT, 3, intent, levels);
            ASSERT_EQ(want.size(), 256u * 3) << path;
            for (const std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
                const cXForm::ptr_t t(new cXForm(gray.data(), kGray8.code(), srgb.data(), kRgb8.code(), intent, flags));
                ASSERT_TRUE(t->isValid()) << path;
                std::vector<std::uint8_t> got(want.size());
                t->convert(levels.data(), got.data(), 256);
                // The grid's interpolation across the clip's kink may add one.
                const int tolerance = flags ? 1 : 2;
                for (std::size_t i = 0; i < got.size(); ++i)
                    ASSERT_LE(std::abs(int(got[i]) - int(want[i])), tolerance)
                        << path << " intent " << intent << " flags " << flags << " level " << i / 3 << " channel "
                        << i % 3;
            }
        }
    }
}

namespace {

// An affine grid function: trilinear and tetrahedral interpolation are both
// exact on it, so what differs is what was read.
cmsInt32Number affineNodes(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    const double r = in[0] / 65535.0, g = in[1] / 65535.0, b = in[2] / 65535.0;
    out[0] = cmsUInt16Number(std::lround(65535.0 * (0.6 * r + 0.3 * g + 0.1 * b)));
    out[1] = cmsUInt16Number(std::lround(65535.0 * (0.2 * r + 0.5 * g + 0.3 * b)));
    out[2] = cmsUInt16Number(std::lround(65535.0 * (0.1 * r + 0.2 * g + 0.7 * b)));
    return 1;
}

// A version 4 output profile written by lcms2 whose A2B0 (lutAtoB) or B2A0
// (lutBtoA) holds every element: curves of all five parametric kinds and a
// table, a grid with the given points per input, a matrix with offsets.
QByteArray lcmsLutProfile(bool aToB, bool labPcs, const cmsUInt32Number points[3])
{
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigRgbData);
    cmsSetPCS(h, labPcs ? cmsSigLabData : cmsSigXYZData);
    const double p1[] = {2.2}, p2[] = {2.0, 0.9, 0.1}, p3[] = {1.8, 0.95, 0.05, 0.02},
                 p4[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045},
                 p5[] = {2.1, 0.9, 0.05, 0.061, 0.1, 0.01, 0.02};
    const cmsUInt16Number sampled[] = {0, 5000, 20000, 36000, 50000, 60000, 65535};
    cmsToneCurve* a[3] = {cmsBuildParametricToneCurve(nullptr, 1, p1), cmsBuildParametricToneCurve(nullptr, 2, p2),
                          cmsBuildParametricToneCurve(nullptr, 3, p3)};
    cmsToneCurve* m[3] = {cmsBuildParametricToneCurve(nullptr, 4, p4), cmsBuildParametricToneCurve(nullptr, 5, p5),
                          cmsBuildGamma(nullptr, 0.8)};
    cmsToneCurve* b[3] = {cmsBuildTabulatedToneCurve16(nullptr, 7, sampled), cmsBuildGamma(nullptr, 1.3),
                          cmsBuildGamma(nullptr, 1.0)};
    const double matrix[9] = {0.8, 0.1, 0.05, 0.1, 0.7, 0.1, 0.05, 0.1, 0.75}, offset[3] = {0.02, 0.05, 0.01};
    cmsStage* grid = cmsStageAllocCLut16bitGranular(nullptr, points, 3, 3, nullptr);
    cmsStageSampleCLut16bit(grid, affineNodes, nullptr, 0);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* stages[5] = {cmsStageAllocToneCurves(nullptr, 3, a), grid, cmsStageAllocToneCurves(nullptr, 3, m),
                           cmsStageAllocMatrix(nullptr, 3, 3, matrix, offset), cmsStageAllocToneCurves(nullptr, 3, b)};
    // lutAtoB runs A, grid, M, matrix, B; lutBtoA the reverse order.
    for (int i = 0; i < 5; ++i)
        cmsPipelineInsertStage(lut, cmsAT_END, stages[aToB ? i : 4 - i]);
    cmsWriteTag(h, aToB ? cmsSigAToB0Tag : cmsSigBToA0Tag, lut);
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    const QByteArray bytes = lcmsProfileBytes(h);
    cmsPipelineFree(lut);
    for (int i = 0; i < 3; ++i) {
        cmsFreeToneCurve(a[i]);
        cmsFreeToneCurve(m[i]);
        cmsFreeToneCurve(b[i]);
    }
    cmsCloseProfile(h);
    return bytes;
}

} // namespace

// lutAtoB and lutBtoA tags with a grid of its own point count per input
// (the format allows it) read and evaluate as the reference reads them.
TEST(ReferenceCmm, LutTagsWithGridPointsPerInputEvaluateAsTheReference)
{
    const cmsUInt32Number grids[][3] = {{5, 9, 3}, {2, 17, 33}, {9, 9, 9}};
    for (const auto& points : grids)
        for (const bool aToB : {true, false})
            for (const bool labPcs : {true, false}) {
                const QByteArray bytes = lcmsLutProfile(aToB, labPcs, points);
                const std::string name = std::string(aToB ? "A2B0" : "B2A0") + (labPcs ? " Lab" : " XYZ") + " grid " +
                                         std::to_string(points[0]) + "x" + std::to_string(points[1]) + "x" +
                                         std::to_string(points[2]);
                auto* p = new cProfile;
                const cProfile::ptr_t held(p);
                ASSERT_TRUE(p->loadFromMemory(bytes.constData(), bytes.size())) << name;
                const cmsTagSignature sig = aToB ? cmsSigAToB0Tag : cmsSigBToA0Tag;
                const cLUT* ours = p->tag<cLUT>(std::uint32_t(sig));
                ASSERT_TRUE(ours && ours->isValid()) << name;
                cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
                ASSERT_TRUE(h) << name;
                const auto* theirs = static_cast<const cmsPipeline*>(cmsReadTag(h, sig));
                ASSERT_TRUE(theirs) << name;
                // Our Lab samples are the version 2 encoding (white L* at 0xFF00).
                const double toOurLab = 65280.0 / 65535.0;
                const bool labIn = (ours->flags & cLUT::InputFromLabV2) != 0;
                const bool labOut = (ours->flags & cLUT::OutputToLabV2) != 0;
                EXPECT_EQ(labIn, labPcs && !aToB) << name;
                EXPECT_EQ(labOut, labPcs) << name;
                int worst = 0;
                for (int i = 0; i < 17 * 17 * 17; ++i) {
                    const int node[3] = {i / 289, i / 17 % 17, i % 17};
                    cmsUInt16Number in[3], want[3];
                    std::uint16_t mine[kMaxChannels] = {}, got[kMaxChannels] = {};
                    for (int c = 0; c < 3; ++c) {
                        in[c] = cmsUInt16Number(std::min(65535, node[c] * 4096));
                        mine[c] = labIn ? std::uint16_t(std::lround(in[c] * toOurLab)) : in[c];
                    }
                    ours->Eval(mine, got);
                    cmsPipelineEval16(in, want, theirs);
                    for (int c = 0; c < 3; ++c) {
                        const double w = labOut ? want[c] * toOurLab : want[c];
                        worst = std::max(worst, int(std::lround(std::abs(got[c] - w))));
                    }
                }
                // Five 16-bit stages round on their own.
                EXPECT_LE(worst, 6) << name;
                cmsCloseProfile(h);
            }
}

namespace {

struct Built {
    const char* name;
    cProfile::ptr_t profile;
    QByteArray bytes; // as the profile is embedded in saved files
};

QByteArray savedBytes(const cProfile::ptr_t& p)
{
    cProfile copy(*p);
    QBuffer buffer;
    return copy.saveToDevice(&buffer) ? buffer.data() : QByteArray();
}

} // namespace

// The profiles we build and embed open in the reference, every tag reads,
// and device values convert to Lab as ours convert them.
TEST(ReferenceCmm, ProfilesWeBuildReadAndConvertAsOurs)
{
    registerColorResources();
    sCIExyY d65;
    ASSERT_TRUE(WhitePointFromTemp(6504, d65));
    d65.Y = 1.0f;
    const sCIExyY primaries[3] = {{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    cToneCurve gray22, pngGamma;
    const float g22[1] = {2.2f}, fileGamma[1] = {0.45455f};
    gray22.BuildParametric(256, 1, g22);
    pngGamma.BuildParametric(1024, -1, fileGamma);
    const cToneCurve pngCurves[3] = {pngGamma, pngGamma, pngGamma};
    std::vector<Built> built = {
        {"built-in sRGB", BuildSRGBProfile(), {}},
        {"built-in CMYK", BuildCMYKProfile(), {}},
        {"gray gamma 2.2", BuildGrayProfile(&d65, &gray22), {}},
        {"RGB from file gamma and primaries", BuildRGBProfile(&d65, primaries, pngCurves), {}},
        {"Lab identity", BuildLabIdentityProfile(&d65), {}},
        {"XYZ identity", BuildXYZIdentityProfile(), {}},
    };
    for (Built& b : built) {
        ASSERT_TRUE(b.profile) << b.name;
        b.bytes = savedBytes(b.profile);
    }
    const Orvik::DataStorage::RawColorSpace* raw[] = {&Orvik::DataStorage::ColorSpace_ProPhoto::Instance(),
                                                      &Orvik::DataStorage::ColorSpace_sRGB::Instance()};
    for (const auto* space : raw) {
        std::uint32_t size = 0;
        const std::uint8_t* data = nullptr;
        ASSERT_TRUE(space->ProfileBytes(size, data));
        auto* p = new cProfile;
        const cProfile::ptr_t held(p);
        ASSERT_TRUE(p->loadFromMemory(data, size));
        built.push_back({"raw working space", held, QByteArray(reinterpret_cast<const char*>(data), int(size))});
    }

    sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t ourLab = BuildLabIdentityProfile(&d50);
    cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
    for (const Built& b : built) {
        ASSERT_FALSE(b.bytes.isEmpty()) << b.name;
        cmsHPROFILE h = cmsOpenProfileFromMem(b.bytes.constData(), cmsUInt32Number(b.bytes.size()));
        ASSERT_TRUE(h) << b.name;
        for (cmsInt32Number i = 0; i < cmsGetTagCount(h); ++i)
            EXPECT_TRUE(cmsReadTag(h, cmsGetTagSignature(h, cmsUInt32Number(i)))) << b.name << " tag " << i;
        const cProfile& p = *b.profile;
        const int channels = channelCountOfSpace(p.colorSpace);
        const bool labIn = p.colorSpace == makeSignature("Lab ");
        // 16-bit samples: device values, XYZ as 1.15, Lab as the version 2 encoding.
        const cmsUInt32Number lcmsIn = labIn ? TYPE_LabV2_16
                                             : COLORSPACE_SH(_cmsLCMScolorSpace(cmsGetColorSpace(h))) |
                                                   CHANNELS_SH(cmsUInt32Number(channels)) | BYTES_SH(2);
        const std::uint32_t oursIn =
            (std::uint32_t(colorSpaceFromSignature(p.colorSpace)) << 16) | std::uint32_t(channels << 3) | 2u;
        const int steps = channels == 4 ? 6 : channels == 1 ? 65 : 9;
        int n = 1;
        for (int c = 0; c < channels; ++c)
            n *= steps;
        std::vector<std::uint16_t> src(std::size_t(n) * channels);
        for (int i = 0; i < n; ++i)
            for (int c = 0, q = i; c < channels; ++c, q /= steps) {
                // Lab and XYZ stay inside their real ranges (L* to 100, a* and b* to 127, XYZ to 1).
                const int top = labIn ? 0xFF00 : p.colorSpace == makeSignature("XYZ ") ? 0x8000 : 0xFFFF;
                src[std::size_t(i) * channels + c] = std::uint16_t(q % steps * top / (steps - 1));
            }
        cmsHTRANSFORM t = cmsCreateTransform(h, lcmsIn, lab, TYPE_Lab_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE);
        ASSERT_TRUE(t) << b.name;
        std::vector<float> want(std::size_t(n) * 3), got(want.size());
        cmsDoTransform(t, src.data(), want.data(), cmsUInt32Number(n));
        cmsDeleteTransform(t);
        const cXForm::ptr_t x(new cXForm(b.profile.data(), oursIn, ourLab.data(), kLabFloat.code(), 1,
                                         cXForm::StageByStage));
        ASSERT_TRUE(x->isValid()) << b.name;
        x->convert(src.data(), got.data(), n);
        double worst = 0.0;
        for (int i = 0; i < n; ++i) {
            const float* w = &want[std::size_t(i) * 3];
            const float* o = &got[std::size_t(i) * 3];
            // Our Lab samples hold a* and b* from -128 to 128 only.
            if (std::abs(w[1]) > 127.0f || std::abs(w[2]) > 127.0f)
                continue;
            worst = std::max(worst, std::sqrt(double(w[0] - o[0]) * (w[0] - o[0]) + double(w[1] - o[1]) * (w[1] - o[1]) +
                                              double(w[2] - o[2]) * (w[2] - o[2])));
        }
        // Our stages work in 16 bits.
        EXPECT_LE(worst, 0.25) << b.name;
        cmsCloseProfile(h);
    }
    cmsCloseProfile(lab);
}

namespace {

// A named-colour profile as the reference writes one: two colours with
// their Lab and RGB device values.
QByteArray lcmsNamedColourProfile()
{
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigNamedColorClass);
    cmsSetColorSpace(h, cmsSigRgbData);
    cmsSetPCS(h, cmsSigLabData);
    cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(nullptr, 2, 3, "Pre", "Suf");
    cmsUInt16Number lab[3] = {0x8000, 0x8000, 0x8000}, device[cmsMAXCHANNELS] = {0x1000, 0x2000, 0x3000};
    cmsAppendNamedColor(list, "One", lab, device);
    lab[0] = 0xFFFF;
    device[2] = 0xFFFF;
    cmsAppendNamedColor(list, "Two", lab, device);
    cmsWriteTag(h, cmsSigNamedColor2Tag, list);
    cmsFreeNamedColorList(list);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Two named colours");
    cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    const QByteArray bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return bytes;
}

// The largest difference between two of the reference's pipelines over a
// regular grid of inputs in [0, 1] (1 when the second is missing).
double lcmsLutDistance(cmsPipeline* a, cmsPipeline* b)
{
    if (!b || cmsPipelineInputChannels(a) != cmsPipelineInputChannels(b) ||
        cmsPipelineOutputChannels(a) != cmsPipelineOutputChannels(b))
        return 1.0;
    const int inputs = int(cmsPipelineInputChannels(a)), outputs = int(cmsPipelineOutputChannels(a));
    const int steps = inputs > 4 ? 5 : inputs == 4 ? 9 : 17;
    int n = 1;
    for (int i = 0; i < inputs; ++i)
        n *= steps;
    double worst = 0.0;
    for (int k = 0; k < n; ++k) {
        float in[cmsMAXCHANNELS] = {}, x[cmsMAXCHANNELS] = {}, y[cmsMAXCHANNELS] = {};
        for (int i = 0, q = k; i < inputs; ++i, q /= steps)
            in[i] = float(q % steps) / float(steps - 1);
        cmsPipelineEvalFloat(in, x, a);
        cmsPipelineEvalFloat(in, y, b);
        for (int o = 0; o < outputs; ++o)
            worst = std::max(worst, double(std::abs(x[o] - y[o])));
    }
    return worst;
}

std::wstring lcmsDescription(cmsHPROFILE h)
{
    wchar_t text[512] = {};
    cmsGetProfileInfo(h, cmsInfoDescription, "en", "US", text, 512);
    return text;
}

} // namespace

// Every profile of the machine, and a named-colour one, saved by us opens in
// the reference: each tag it reads in the original it reads in our copy, the
// English description and the white read the same, tables and curves
// evaluate the same, and tags we keep as bytes (named colours,
// dictionaries, other arrays) come back byte for byte.
TEST(ReferenceCmm, SavedProfilesReadInTheReferenceAsTheOriginals)
{
    std::vector<std::pair<std::string, QByteArray>> originals = {{"named colours", lcmsNamedColourProfile()}};
    for (const QString& path : Orvik::Test::debianTestProfiles()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        originals.emplace_back(path.toStdString(), f.readAll());
    }
    ASSERT_GE(originals.size(), 60u);
    int rawTags = 0;
    for (const auto& [name, bytes] : originals) {
        auto* p = new cProfile;
        const cProfile::ptr_t held(p);
        if (!p->loadFromMemory(bytes.constData(), bytes.size()))
            continue; // the refused ones have their own test
        QBuffer out;
        ASSERT_TRUE(p->saveToDevice(&out)) << name;
        cmsHPROFILE a = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        cmsHPROFILE b = cmsOpenProfileFromMem(out.data().constData(), cmsUInt32Number(out.data().size()));
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(cmsGetDeviceClass(b), cmsGetDeviceClass(a)) << name;
        EXPECT_TRUE(lcmsDescription(b) == lcmsDescription(a)) << name;
        for (cmsInt32Number i = 0; i < cmsGetTagCount(a); ++i) {
            const cmsTagSignature sig = cmsGetTagSignature(a, cmsUInt32Number(i));
            if (!cmsReadTag(a, sig))
                continue;
            EXPECT_TRUE(cmsReadTag(b, sig)) << name << " tag " << std::hex << sig;
            if (sig == cmsSigMediaWhitePointTag) {
                const auto* x = static_cast<const cmsCIEXYZ*>(cmsReadTag(a, sig));
                const auto* y = static_cast<const cmsCIEXYZ*>(cmsReadTag(b, sig));
                if (y)
                    EXPECT_LT(std::abs(x->X - y->X) + std::abs(x->Y - y->Y) + std::abs(x->Z - y->Z), 1e-4) << name;
            }
            if (p->tag<cLUT>(std::uint32_t(sig))) {
                EXPECT_LE(lcmsLutDistance(static_cast<cmsPipeline*>(cmsReadTag(a, sig)),
                                          static_cast<cmsPipeline*>(cmsReadTag(b, sig))),
                          1.0 / 65535)
                    << name << " tag " << std::hex << sig;
                continue;
            }
            if (p->tag<cToneCurve>(std::uint32_t(sig))) {
                const auto* x = static_cast<const cmsToneCurve*>(cmsReadTag(a, sig));
                const auto* y = static_cast<const cmsToneCurve*>(cmsReadTag(b, sig));
                double worst = y ? 0.0 : 1.0;
                for (int i = 0; y && i <= 4096; ++i)
                    worst = std::max(worst, double(std::abs(cmsEvalToneCurveFloat(x, float(i) / 4096.0f) -
                                                            cmsEvalToneCurveFloat(y, float(i) / 4096.0f))));
                EXPECT_LE(worst, 1.0 / 65535) << name << " tag " << std::hex << sig;
                continue;
            }
            if (!p->tag<sRawTag>(std::uint32_t(sig)))
                continue;
            ++rawTags;
            std::vector<char> x(std::size_t(cmsReadRawTag(a, sig, nullptr, 0))),
                y(std::size_t(cmsReadRawTag(b, sig, nullptr, 0)));
            cmsReadRawTag(a, sig, x.data(), cmsUInt32Number(x.size()));
            cmsReadRawTag(b, sig, y.data(), cmsUInt32Number(y.size()));
            EXPECT_TRUE(x == y) << name << " tag " << std::hex << sig;
        }
        cmsCloseProfile(a);
        cmsCloseProfile(b);
    }
    EXPECT_GT(rawTags, 0);
}

namespace {

// One end of a conversion: a profile file, or null for the Lab identity
// (D50); our format and the reference's, both float.
struct End {
    const char* path;
    std::uint32_t ours;
    cmsUInt32Number theirs;
    int channels;
};

constexpr const char* kColordSRGB = "/usr/share/color/icc/colord/sRGB.icc";
constexpr const char* kDefaultCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Device values on a lattice (levels per channel), or Lab values across
// lightness and both opponent axes (within the range of the 16-bit XYZ
// encoding).
std::vector<float> samplesOf(const End& e)
{
    std::vector<float> s;
    if (!e.path) {
        for (int l = 0; l <= 100; l += 10)
            for (int a = -60; a <= 60; a += 20)
                for (int b = -60; b <= 60; b += 20)
                    s.insert(s.end(), {float(l), float(a), float(b)});
        return s;
    }
    const int levels = e.channels == 1 ? 256 : e.channels == 3 ? 9 : 5;
    int total = 1;
    for (int c = 0; c < e.channels; ++c)
        total *= levels;
    for (int i = 0; i < total; ++i)
        for (int c = 0, k = i; c < e.channels; ++c, k /= levels)
            s.push_back(float(k % levels) / float(levels - 1));
    return s;
}

cmsHPROFILE openTheirs(const End& e)
{
    return e.path ? cmsOpenProfileFromFile(e.path, "r") : cmsCreateLab4Profile(nullptr);
}

cProfile::ptr_t openOurs(const End& e)
{
    if (e.path)
        return loadOurs(e.path);
    const sCIExyY d50 = xyzToChromaticity(kD50);
    return BuildLabIdentityProfile(&d50);
}

// The reference's CMYK floats are percentages; Lab stays L*, a*, b*.
float referenceScale(const End& e)
{
    return e.theirs == TYPE_CMYK_FLT ? 100.0f : 1.0f;
}

} // namespace

// Standard profiles of every kind convert as the reference converts them:
// matrix-shaper and table profiles, version 2 and 4, XYZ and Lab
// connection spaces, every intent, with and without black point
// compensation, precalculated and stage by stage (within two 8-bit codes
// or two delta E: the steep ends of inverse curves through 16-bit tables).
TEST(ReferenceCmm, StandardProfilesConvertAsTheReference)
{
    const End rgb{kColordSRGB, kRgbFloat.code(), TYPE_RGB_FLT, 3};
    const End rgbV2{"/usr/share/color/icc/ghostscript/srgb.icc", kRgbFloat.code(), TYPE_RGB_FLT, 3};
    const End adobe{"/usr/share/color/icc/colord/AdobeRGB1998.icc", kRgbFloat.code(), TYPE_RGB_FLT, 3};
    const End prophoto{"/usr/share/color/icc/colord/ProPhotoRGB.icc", kRgbFloat.code(), TYPE_RGB_FLT, 3};
    const End gray{"/usr/share/color/icc/ghostscript/sgray.icc", kGrayFloat.code(), TYPE_GRAY_FLT, 1};
    const End cmykV2{kDefaultCmyk, kCmykFloat.code(), TYPE_CMYK_FLT, 4};
    const End cmykV4{"/usr/share/color/icc/ghostscript/ps_cmyk.icc", kCmykFloat.code(), TYPE_CMYK_FLT, 4};
    const End lab{nullptr, kLabFloat.code(), TYPE_Lab_FLT, 3};
    const std::uint32_t bpc = cXForm::CompensateBlack;
    // Left out where the two engines differ by design: a version 4 input
    // into a version 2 output in perceptual or saturation intent (ours
    // compensates black when either end is version 4, the reference when the
    // output is), and a version 4 printer's relative black against the Lab
    // profile, whose black ours takes as the perceptual black.
    struct Case {
        End from, to;
        int intent;
        std::uint32_t flags;
    } cases[] = {
        {rgb, adobe, 1, 0},    {rgbV2, prophoto, 3, 0}, {rgbV2, rgb, 1, 0},      {rgb, lab, 1, 0},
        {rgb, lab, 3, 0},      {lab, rgb, 1, 0},        {rgb, gray, 1, 0},       {gray, lab, 3, 0},
        {rgbV2, cmykV2, 0, 0}, {rgbV2, cmykV2, 1, 0},   {rgbV2, cmykV2, 2, 0},   {lab, cmykV2, 1, 0},
        {cmykV2, rgb, 0, 0},   {cmykV2, rgb, 2, 0},     {cmykV2, lab, 3, 0},     {cmykV4, rgb, 0, 0},
        {cmykV4, rgb, 2, 0},   {cmykV2, rgb, 1, bpc}, {rgb, cmykV2, 3, 0}, {cmykV2, rgb, 3, 0},   {rgbV2, cmykV2, 1, bpc},
    };
    cmsSetAdaptationState(0.0);
    for (const Case& c : cases) {
        const std::string name = std::string(c.from.path ? c.from.path : "Lab") + " -> " +
                                 (c.to.path ? c.to.path : "Lab") + " intent " + std::to_string(c.intent) +
                                 (c.flags ? " bpc" : "");
        const std::vector<float> src = samplesOf(c.from);
        const std::size_t pixels = src.size() / std::size_t(c.from.channels);
        std::vector<float> theirsIn(src), want(pixels * std::size_t(c.to.channels));
        for (float& v : theirsIn)
            v *= referenceScale(c.from);
        cmsHPROFILE a = openTheirs(c.from), b = openTheirs(c.to);
        ASSERT_TRUE(a && b) << name;
        cmsHTRANSFORM ref = cmsCreateTransform(a, c.from.theirs, b, c.to.theirs, cmsUInt32Number(c.intent),
                                               c.flags ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        ASSERT_TRUE(ref) << name;
        cmsDoTransform(ref, theirsIn.data(), want.data(), cmsUInt32Number(pixels));
        cmsDeleteTransform(ref);
        cmsCloseProfile(a);
        cmsCloseProfile(b);
        const cProfile::ptr_t from = openOurs(c.from), to = openOurs(c.to);
        ASSERT_TRUE(from && to) << name;
        for (const std::uint32_t extra : {0u, std::uint32_t(cXForm::StageByStage)}) {
            // A grid over Lab holds colours past the device's gamut, whose
            // clipping bends the channels between nodes: Lab in is compared
            // stage by stage.
            if (!c.from.path && extra == 0)
                continue;
            const cXForm t(from.data(), c.from.ours, to.data(), c.to.ours, c.intent, c.flags | extra);
            ASSERT_TRUE(t.isValid()) << name;
            std::vector<float> got(want.size());
            t.convert(src.data(), got.data(), int(pixels));
            double worst = 0.0;
            std::size_t at = 0;
            for (std::size_t p = 0; p < pixels; ++p) {
                const std::size_t o = p * std::size_t(c.to.channels);
                double d = 0.0;
                bool inRange = true;
                if (!c.to.path) {
                    // Lab: the distance in delta E.
                    inRange = want[o] >= 0.0f;
                    for (int k = 0; k < 3; ++k)
                        d += (got[o + k] - want[o + k]) * double(got[o + k] - want[o + k]);
                    d = std::sqrt(d);
                } else {
                    // Device values in 8-bit codes.
                    for (int k = 0; k < c.to.channels; ++k) {
                        const double w = double(want[o + k]) / referenceScale(c.to);
                        inRange = inRange && w >= -0.5 / 255 && w <= 1.0 + 0.5 / 255;
                        d = std::max(d, std::abs(double(got[o + k]) - w) * 255.0);
                    }
                }
                // Colours the reference takes past the device range: the two
                // engines clip at different stages (ours in the 16-bit PCS).
                if (inRange && d > worst) {
                    worst = d;
                    at = p;
                }
            }
            std::string input;
            for (int k = 0; k < c.from.channels; ++k)
                input += " " + std::to_string(src[at * std::size_t(c.from.channels) + std::size_t(k)]);
            EXPECT_LE(worst, 2.0) << name << (extra ? " stage by stage" : "") << " worst at" << input;
        }
    }
}

// A grey profile over the Lab connection space: its curve gives L*, as the
// reference reads it, into Lab and back out of it.
TEST(ReferenceCmm, GrayProfilesOverLabConvertAsTheReference)
{
    cmsSetAdaptationState(0.0);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE made = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    cmsSetPCS(made, cmsSigLabData);
    const QByteArray bytes = lcmsProfileBytes(made);
    cmsCloseProfile(made);
    auto* p = new cProfile;
    const cProfile::ptr_t gray(p);
    ASSERT_TRUE(p->loadFromMemory(bytes.constData(), bytes.size()));
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t ourLab = BuildLabIdentityProfile(&d50);
    cmsHPROFILE theirGray = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    cmsHPROFILE theirLab = cmsCreateLab4Profile(nullptr);
    ASSERT_TRUE(theirGray && theirLab);

    std::vector<float> grays, labs;
    for (int i = 0; i <= 64; ++i) {
        grays.push_back(float(i) / 64.0f);
        labs.insert(labs.end(), {float(i) * 100.0f / 64.0f, 0.0f, 0.0f});
    }
    const int n = int(grays.size());
    std::vector<float> wantLab(labs.size()), wantGray(grays.size());
    cmsHTRANSFORM in = cmsCreateTransform(theirGray, TYPE_GRAY_FLT, theirLab, TYPE_Lab_FLT,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM out = cmsCreateTransform(theirLab, TYPE_Lab_FLT, theirGray, TYPE_GRAY_FLT,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    ASSERT_TRUE(in && out);
    cmsDoTransform(in, grays.data(), wantLab.data(), cmsUInt32Number(n));
    cmsDoTransform(out, labs.data(), wantGray.data(), cmsUInt32Number(n));
    cmsDeleteTransform(in);
    cmsDeleteTransform(out);
    cmsCloseProfile(theirGray);
    cmsCloseProfile(theirLab);
    // The reference's L* of grey 0.5 is 100 x 0.5^1.8, not the L* of luminance 0.5^1.8.
    ASSERT_NEAR(wantLab[32 * 3], 100.0 * std::pow(0.5, 1.8), 0.01);

    for (const std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
        SCOPED_TRACE(flags);
        const cXForm toLab(gray.data(), kGrayFloat.code(), ourLab.data(), kLabFloat.code(), 1, flags);
        const cXForm fromLab(ourLab.data(), kLabFloat.code(), gray.data(), kGrayFloat.code(), 1, flags);
        ASSERT_TRUE(toLab.isValid() && fromLab.isValid());
        std::vector<float> gotLab(wantLab.size()), gotGray(wantGray.size());
        toLab.convert(grays.data(), gotLab.data(), n);
        fromLab.convert(labs.data(), gotGray.data(), n);
        double worstLab = 0.0, worstGray = 0.0;
        for (int i = 0; i < n; ++i) {
            double d = 0.0;
            for (int k = 0; k < 3; ++k)
                d += std::pow(double(gotLab[std::size_t(i * 3 + k)]) - wantLab[std::size_t(i * 3 + k)], 2.0);
            worstLab = std::max(worstLab, std::sqrt(d));
            worstGray = std::max(worstGray, std::abs(double(gotGray[std::size_t(i)]) - wantGray[std::size_t(i)]));
        }
        EXPECT_LE(worstLab, 0.25);
        // A grid over Lab bends the steep start of the inverse curve between
        // its first nodes: Lab in is compared stage by stage.
        if (flags)
            EXPECT_LE(worstGray * 255.0, 0.5);
    }
}

// Absolute intent between ends whose adaptations do not commute (a plain
// scaling of XYZ at one end, Bradford at the other): the order in which one
// end's adaptation is undone and the other's applied shows in the colours, and the media white stays off the device white.
TEST(ReferenceCmm, AbsoluteIntentBetweenUnlikeAdaptations)
{
    cmsSetAdaptationState(0.0);
    cmsCIExyY d65, d55;
    ASSERT_TRUE(cmsWhitePointFromTemp(&d65, 6504) && cmsWhitePointFromTemp(&d55, 5500));
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* const curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE scaled = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsHPROFILE bradford = cmsCreateRGBProfile(&d55, &primaries, curves);
    cmsFreeToneCurve(gamma);
    ASSERT_TRUE(scaled && bradford);
    cmsCIEXYZ white;
    cmsxyY2XYZ(&white, &d65);
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    const cmsFloat64Number chad[9] = {d50->X / white.X, 0, 0, 0, d50->Y / white.Y, 0, 0, 0, d50->Z / white.Z};
    ASSERT_TRUE(cmsWriteTag(scaled, cmsSigChromaticAdaptationTag, chad));
    const QByteArray scaledBytes = lcmsProfileBytes(scaled), bradfordBytes = lcmsProfileBytes(bradford);
    cmsCloseProfile(scaled);
    cmsCloseProfile(bradford);

    std::vector<float> src;
    for (int r = 0; r <= 4; ++r)
        for (int g = 0; g <= 4; ++g)
            for (int b = 0; b <= 4; ++b)
                src.insert(src.end(), {r / 4.0f, g / 4.0f, b / 4.0f});
    const int pixels = int(src.size() / 3);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "scaled to Bradford" : "Bradford to scaled");
        const QByteArray& from = forward ? scaledBytes : bradfordBytes;
        const QByteArray& to = forward ? bradfordBytes : scaledBytes;
        cmsHPROFILE a = cmsOpenProfileFromMem(from.constData(), cmsUInt32Number(from.size()));
        cmsHPROFILE b = cmsOpenProfileFromMem(to.constData(), cmsUInt32Number(to.size()));
        ASSERT_TRUE(a && b);
        cmsHTRANSFORM ref = cmsCreateTransform(a, TYPE_RGB_FLT, b, TYPE_RGB_FLT, INTENT_ABSOLUTE_COLORIMETRIC,
                                               cmsFLAGS_NOOPTIMIZE);
        ASSERT_TRUE(ref);
        std::vector<float> want(src.size());
        cmsDoTransform(ref, src.data(), want.data(), cmsUInt32Number(pixels));
        cmsDeleteTransform(ref);
        cmsCloseProfile(a);
        cmsCloseProfile(b);
        auto* in = new cProfile;
        auto* out = new cProfile;
        const cProfile::ptr_t holdIn(in), holdOut(out);
        ASSERT_TRUE(in->loadFromMemory(from.constData(), from.size()));
        ASSERT_TRUE(out->loadFromMemory(to.constData(), to.size()));
        for (const std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
            const cXForm t(in, kRgbFloat.code(), out, kRgbFloat.code(), 3, flags);
            ASSERT_TRUE(t.isValid()) << flags;
            std::vector<float> got(src.size());
            t.convert(src.data(), got.data(), pixels);
            double worst = 0.0;
            for (std::size_t i = 0; i < got.size(); ++i)
                if (want[i] >= 0.0f && want[i] <= 1.0f)
                    worst = std::max(worst, std::abs(double(got[i]) - want[i]) * 255.0);
            EXPECT_LE(worst, 3.0) << flags;
        }
    }
}

namespace {

struct DirectoryEntry {
    std::uint32_t signature, offset, size;
};

std::uint32_t be32At(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

std::vector<DirectoryEntry> directoryOf(const QByteArray& b)
{
    std::vector<DirectoryEntry> entries;
    const int count = b.size() >= 132 ? int(be32At(b, 128)) : 0;
    for (int i = 0; i < count && 144 + 12 * i <= b.size(); ++i)
        entries.push_back({be32At(b, 132 + 12 * i), be32At(b, 136 + 12 * i), be32At(b, 140 + 12 * i)});
    return entries;
}

const DirectoryEntry* entryOf(const std::vector<DirectoryEntry>& d, std::uint32_t signature)
{
    for (const DirectoryEntry& e : d)
        if (e.signature == signature)
            return &e;
    return nullptr;
}

// Each output a mix of two inputs; cargo points at the input and output counts.
cmsInt32Number rampSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const int* counts = static_cast<const int*>(cargo);
    for (int o = 0; o < counts[1]; ++o)
        out[o] = cmsUInt16Number(in[o % counts[0]] / 2 + in[(o + 1) % counts[0]] / 3);
    return TRUE;
}

// A small printer profile as the reference writes one (version 4, lutAtoB
// and lutBtoA tables of 3 points a side): each direction's three intents
// linked to one table.
QByteArray lcmsLinkedPrinterProfile()
{
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    const struct {
        int in, out;
        cmsTagSignature first, second, third;
    } tables[] = {{4, 3, cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag},
                  {3, 4, cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}};
    for (const auto& t : tables) {
        cmsPipeline* lut = cmsPipelineAlloc(nullptr, cmsUInt32Number(t.in), cmsUInt32Number(t.out));
        cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 3, cmsUInt32Number(t.in), cmsUInt32Number(t.out), nullptr);
        int counts[2] = {t.in, t.out};
        cmsStageSampleCLut16bit(grid, rampSampler, counts, 0);
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(t.in), nullptr));
        cmsPipelineInsertStage(lut, cmsAT_END, grid);
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(t.out), nullptr));
        cmsWriteTag(h, t.first, lut);
        cmsLinkTag(h, t.second, t.first);
        cmsLinkTag(h, t.third, t.first);
        cmsPipelineFree(lut);
    }
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Linked intents");
    cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    const QByteArray bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return bytes;
}

} // namespace

// Tags whose directory entries point at one copy of their data (a printer
// profile's three intents, an RGB profile's three curves) share one copy in
// our save as well: the copy is no larger than the source beyond what our
// encodings of the texts add, its directory is sound, and the reference
// reads each shared tag from it as from the source.
TEST(ReferenceCmm, TagsSharingDataInTheSourceShareItInOurCopy)
{
    std::vector<std::pair<std::string, QByteArray>> sources = {{"reference, linked intents", lcmsLinkedPrinterProfile()}};
    for (const char* path : {kDefaultCmyk, "/usr/share/color/icc/ghostscript/lab.icc",
                             "/usr/share/color/argyll/ref/sRGB.icm", kColordSRGB}) {
        QFile f(QString::fromLatin1(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        sources.emplace_back(path, f.readAll());
    }
    for (const auto& [name, bytes] : sources) {
        SCOPED_TRACE(name);
        auto* p = new cProfile;
        const cProfile::ptr_t held(p);
        ASSERT_TRUE(p->loadFromMemory(bytes.constData(), bytes.size()));
        QBuffer out;
        ASSERT_TRUE(p->saveToDevice(&out));
        const QByteArray ours = out.data();
        // Written apart, the printer profile's tables come to three times its size.
        EXPECT_LE(ours.size(), bytes.size() + 64);

        const std::vector<DirectoryEntry> source = directoryOf(bytes), copy = directoryOf(ours);
        ASSERT_EQ(copy.size(), source.size());
        ASSERT_EQ(be32At(ours, 0), std::uint32_t(ours.size()));
        for (const DirectoryEntry& e : copy) {
            EXPECT_EQ(e.offset % 4, 0u) << std::hex << e.signature;
            EXPECT_GE(e.offset, 132 + 12 * copy.size());
            EXPECT_LE(qint64(e.offset) + e.size, ours.size());
        }
        int shared = 0;
        for (std::size_t i = 0; i < source.size(); ++i)
            for (std::size_t j = i + 1; j < source.size(); ++j) {
                if (source[i].offset != source[j].offset || source[i].size != source[j].size)
                    continue;
                ++shared;
                const DirectoryEntry* a = entryOf(copy, source[i].signature);
                const DirectoryEntry* b = entryOf(copy, source[j].signature);
                ASSERT_TRUE(a && b);
                EXPECT_TRUE(a->offset == b->offset && a->size == b->size)
                    << std::hex << a->signature << " and " << b->signature;
            }
        EXPECT_GT(shared, 0);

        cmsHPROFILE theirs = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        cmsHPROFILE mine = cmsOpenProfileFromMem(ours.constData(), cmsUInt32Number(ours.size()));
        ASSERT_TRUE(theirs && mine);
        EXPECT_EQ(cmsGetEncodedICCversion(mine), cmsGetEncodedICCversion(theirs));
        EXPECT_EQ(cmsGetTagCount(mine), cmsGetTagCount(theirs));
        // The reference links a tag to an earlier one of its directory with
        // the same data and a compatible type: as many links in both.
        const auto links = [](cmsHPROFILE h) {
            int n = 0;
            for (cmsInt32Number i = 0; i < cmsGetTagCount(h); ++i)
                n += cmsTagLinkedTo(h, cmsGetTagSignature(h, cmsUInt32Number(i))) != 0;
            return n;
        };
        EXPECT_EQ(links(mine), links(theirs));
        for (const DirectoryEntry& e : source) {
            const auto sig = cmsTagSignature(e.signature);
            if (!cmsReadTag(theirs, sig))
                continue;
            if (p->tag<cLUT>(e.signature)) {
                EXPECT_LE(lcmsLutDistance(static_cast<cmsPipeline*>(cmsReadTag(theirs, sig)),
                                          static_cast<cmsPipeline*>(cmsReadTag(mine, sig))),
                          1.0 / 65535)
                    << std::hex << e.signature;
            } else if (p->tag<cToneCurve>(e.signature)) {
                const auto* x = static_cast<const cmsToneCurve*>(cmsReadTag(theirs, sig));
                const auto* y = static_cast<const cmsToneCurve*>(cmsReadTag(mine, sig));
                ASSERT_TRUE(y) << std::hex << e.signature;
                double worst = 0.0;
                for (int k = 0; k <= 1024; ++k)
                    worst = std::max(worst, double(std::abs(cmsEvalToneCurveFloat(x, float(k) / 1024.0f) -
                                                            cmsEvalToneCurveFloat(y, float(k) / 1024.0f))));
                EXPECT_LE(worst, 1.0 / 65535) << std::hex << e.signature;
            } else {
                EXPECT_TRUE(cmsReadTag(mine, sig)) << std::hex << e.signature;
            }
        }
        cmsCloseProfile(theirs);
        cmsCloseProfile(mine);
    }
}
