#pragma once
// One end of a conversion as our engine and the reference (lcms2, linked by
// these tests only) each hold it, for the sweeps that hand both engines the
// same profile bytes and pixels.

#include "color/BuiltinProfiles.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include "LcmsBytes.h"

#include <lcms2.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace IccEnds {

using namespace Orvik::CMM;

struct End {
    std::string what;
    QByteArray bytes; // empty for the Lab identity (D50)
    int channels = 3;
    // lab: the Lab identity; dataLab: a profile whose device values are Lab.
    bool lab = false, cmyk = false, dataLab = false;
    int bits = 32; // 8, 16 or 32 (float)
};

inline bool labValues(const End& e)
{
    return e.lab || e.dataLab;
}

inline std::uint32_t ourFormat(const End& e)
{
    if (labValues(e))
        return kLabFloat.code();
    const int k = e.bits == 8 ? 0 : e.bits == 16 ? 1 : 2;
    static const std::uint32_t gray[] = {kGray8.code(), kGray16.code(), kGrayFloat.code()};
    static const std::uint32_t rgb[] = {kRgb8.code(), kRgb16.code(), kRgbFloat.code()};
    static const std::uint32_t cmyk[] = {kCmyk8.code(), kCmyk16.code(), kCmykFloat.code()};
    return e.channels == 1 ? gray[k] : e.channels == 4 ? cmyk[k] : rgb[k];
}

inline cmsUInt32Number theirFormat(const End& e)
{
    return labValues(e)         ? TYPE_Lab_FLT
           : e.channels == 1 ? TYPE_GRAY_FLT
           : e.channels == 4 ? TYPE_CMYK_FLT
                             : TYPE_RGB_FLT;
}

// The reference's CMYK floats are percentages.
inline double theirScale(const End& e)
{
    return e.cmyk ? 100.0 : 1.0;
}

inline cProfile::ptr_t ourProfile(const End& e)
{
    if (e.bytes.isEmpty()) {
        const sCIExyY d50 = xyzToChromaticity(kD50);
        return BuildLabIdentityProfile(&d50);
    }
    auto* p = new cProfile;
    const cProfile::ptr_t held(p);
    // As a file reader takes an embedded profile.
    return p->loadFromMemory(e.bytes.constData(), e.bytes.size()) ? held : cProfile::ptr_t();
}

inline cmsHPROFILE theirProfile(const End& e)
{
    // Version 2, as our Lab identity: version 4 ends compensate black.
    return e.bytes.isEmpty() ? cmsCreateLab2Profile(nullptr)
                             : cmsOpenProfileFromMem(e.bytes.constData(), cmsUInt32Number(e.bytes.size()));
}

// Our samples of one pixel buffer, and the same values as the reference's
// floats.
struct Pixels {
    std::vector<std::uint8_t> ours;
    std::vector<float> theirs;
};

// Our output sample as 8-bit codes (Lab as L*, a*, b*).
inline double ourValue(const End& e, const std::vector<std::uint8_t>& out, int i)
{
    if (labValues(e) || e.bits == 32)
        return reinterpret_cast<const float*>(out.data())[i] * (labValues(e) ? 1.0 : 255.0);
    if (e.bits == 16)
        return reinterpret_cast<const std::uint16_t*>(out.data())[i] / 257.0;
    return out[std::size_t(i)];
}

inline QByteArray srgbBytes(bool v4)
{
    cmsHPROFILE h = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(h, v4 ? 4.3 : 2.1);
    const QByteArray bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return bytes;
}

// The other end of a sweep's conversions: 0 the Lab identity, 1 sRGB
// version 2, 2 sRGB version 4.
inline End referenceEnd(int kind)
{
    End e;
    if (kind == 0) {
        e.lab = true;
        e.what = "Lab D50";
    } else {
        e.bytes = srgbBytes(kind == 2);
        e.what = kind == 2 ? "sRGB v4" : "sRGB v2";
    }
    return e;
}

struct Result {
    double worst = 0, peer = 0;
    int compared = 0;
    std::string detail;
    bool skipped = false, noGrid = false;
};

// One conversion of n pixels by both engines: the worst difference in
// 8-bit codes or delta E over the pixels both engines keep in range, and the
// worst of the reference's own 16-bit grid (skipped: the reference builds no
// transform; worst 999: ours reads no profile or builds no transform).
inline Result compareWithReference(const End& from, const End& to, const Pixels& src, int n, int intent, bool bpc,
                                   bool stages, bool lutBased)
{
    Result r;
    cmsHPROFILE a = theirProfile(from), b = theirProfile(to);
    const cProfile::ptr_t ourFrom = ourProfile(from), ourTo = ourProfile(to);
    if (!ourFrom || !ourTo) {
        r.worst = 999;
        r.detail = " ours reads no profile";
        if (a)
            cmsCloseProfile(a);
        if (b)
            cmsCloseProfile(b);
        return r;
    }
    // Perceptual and saturation compensate black when either end is
    // version 4 in ours, when the output is in the reference: asked for
    // explicitly there.
    const bool v4 = ourFrom->version >= 0x04000000u || ourTo->version >= 0x04000000u;
    const bool theirBpc = bpc || ((intent == 0 || intent == 2) && v4);
    cmsSetAdaptationState(0.0);
    cmsHTRANSFORM ref = cmsCreateTransform(a, theirFormat(from), b, theirFormat(to), cmsUInt32Number(intent),
                                           cmsFLAGS_NOOPTIMIZE | (theirBpc ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0));
    if (!ref) {
        r.skipped = true;
        cmsCloseProfile(a);
        cmsCloseProfile(b);
        return r;
    }
    const int toCh = (to.lab || to.dataLab) ? 3 : to.channels;
    const int fromCh = (from.lab || from.dataLab) ? 3 : from.channels;
    std::vector<float> want(std::size_t(n * toCh));
    cmsDoTransform(ref, src.theirs.data(), want.data(), cmsUInt32Number(n));
    cmsDeleteTransform(ref);
    // Our grid is held to the reference's own, 16-bit grid of as many
    // points (forced where it would join two matrix-shapers without one),
    // over the same pixels: within a grid cell that a gamut's edge crosses,
    // interpolating clipped nodes bends the result by more than two codes
    // in both.
    std::vector<float> peer;
    if (!stages) {
        const bool fl = from.lab || from.dataLab, tl = to.lab || to.dataLab;
        const cmsUInt32Number fin = fl ? TYPE_Lab_16 : theirFormat(from) & ~cmsUInt32Number(FLOAT_SH(1) | 0x7);
        const cmsUInt32Number fout = tl ? TYPE_Lab_16 : theirFormat(to) & ~cmsUInt32Number(FLOAT_SH(1) | 0x7);
        cmsHTRANSFORM grid = cmsCreateTransform(a, fin | (fl ? 0 : BYTES_SH(2)), b, fout | (tl ? 0 : BYTES_SH(2)),
                                                cmsUInt32Number(intent),
                                                cmsFLAGS_FORCE_CLUT | (theirBpc ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0));
        r.noGrid = !grid;
        if (grid) {
            std::vector<cmsUInt16Number> in(src.theirs.size()), out(want.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                const int k = int(i % std::size_t(fromCh));
                in[i] = fl ? cmsUInt16Number(std::lround(std::clamp(
                                 k == 0 ? src.theirs[i] * 655.35 : (src.theirs[i] + 128.0) * 257.0, 0.0, 65535.0)))
                           : cmsUInt16Number(std::lround(src.theirs[i] / theirScale(from) * 65535.0));
            }
            cmsDoTransform(grid, in.data(), out.data(), cmsUInt32Number(n));
            cmsDeleteTransform(grid);
            peer.resize(out.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                const int k = int(i % std::size_t(toCh));
                peer[i] = tl ? float(k == 0 ? out[i] / 655.35 : out[i] / 257.0 - 128.0)
                             : float(out[i] / 65535.0 * theirScale(to));
            }
        }
    }
    // Colours past the 16-bit XYZ encoding (a negative component, or one
    // of 2 or more: saturated table colours, a black that is not neutral
    // moved by compensation), which ours clips in its connection space and
    // the reference's floats keep: those pixels are left out, judged by the
    // reference's connection-space values.
    std::vector<float> pcs;
    {
        cmsHPROFILE xyz = cmsCreateXYZProfile();
        cmsHTRANSFORM toPcs = cmsCreateTransform(a, theirFormat(from), xyz, TYPE_XYZ_FLT, cmsUInt32Number(intent),
                                                 cmsFLAGS_NOOPTIMIZE |
                                                     (theirBpc ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0));
        cmsCloseProfile(xyz);
        if (toPcs) {
            pcs.resize(std::size_t(n * 3));
            cmsDoTransform(toPcs, src.theirs.data(), pcs.data(), cmsUInt32Number(n));
            cmsDeleteTransform(toPcs);
        }
    }
    // The colours the two outputs stand for, decoded alike by the reference
    // (device values only): a steep inverse curve turns the 16-bit
    // connection space's last bit into several codes of a colour that
    // differs by nothing visible.
    std::vector<float> wantColour, gotColour;
    const auto decode = [&](const std::vector<float>& device, std::vector<float>& lab) {
        cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM d = cmsCreateTransform(b, theirFormat(to), labProfile, TYPE_Lab_FLT,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
        cmsCloseProfile(labProfile);
        lab.assign(std::size_t(n * 3), 0.0f);
        if (d) {
            cmsDoTransform(d, device.data(), lab.data(), cmsUInt32Number(n));
            cmsDeleteTransform(d);
        }
    };
    // Between two RGB matrix-shapers ours joins both ends into one stage
    // unless compensation is asked for, and leaves out the compensation that
    // version 4 brings to perceptual and saturation: asked for here, as the
    // reference always compensates there. Our grid puts device white on
    // output white (as the reference's own grids do); random tables take
    // white elsewhere, so the fix is left out for table profiles.
    const bool smelted = from.channels == 3 && to.channels == 3 && !from.lab && !to.lab && !from.dataLab &&
                         !to.dataLab && !lutBased;
    const bool askBpc = bpc || (smelted && theirBpc);
    const std::uint32_t flags = (askBpc ? std::uint32_t(cXForm::CompensateBlack) : 0u) |
                                (lutBased ? std::uint32_t(cXForm::KeepGridWhite) : 0u) |
                                (stages ? std::uint32_t(cXForm::StageByStage) : 0u);
    const cXForm t(ourFrom.data(), ourFormat(from), ourTo.data(), ourFormat(to), intent, flags);
    if (!t.isValid()) {
        r.worst = 999;
        r.detail = " ours builds no transform";
        cmsCloseProfile(a);
        cmsCloseProfile(b);
        return r;
    }
    const bool toLab = to.lab || to.dataLab;
    std::vector<std::uint8_t> got(std::size_t(n * toCh) * std::size_t(toLab ? 4 : to.bits / 8));
    t.convert(src.ours.data(), got.data(), n);
    if (!toLab) {
        std::vector<float> ours(want.size());
        for (std::size_t i = 0; i < ours.size(); ++i)
            ours[i] = float(ourValue(to, got, int(i)) / 255.0 * theirScale(to));
        decode(want, wantColour);
        decode(ours, gotColour);
    }
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    int at = -1;
    for (int p = 0; p < n; ++p) {
        double d = 0.0, dp = 0.0;
        bool inRange = true;
        for (int k = 0; k < toCh; ++k) {
            const int i = p * toCh + k;
            const double unit = (toLab ? 1.0 : 255.0) / theirScale(to);
            const double w = want[std::size_t(i)] * unit;
            const double diff = ourValue(to, got, i) - w;
            const double diffPeer = peer.empty() ? 0.0 : peer[std::size_t(i)] * unit - w;
            if (toLab) {
                dp += diffPeer * diffPeer;
                d += diff * diff;
                inRange = inRange && (k == 0 ? w >= 0.0 && w <= 100.0 : w >= -128.0 && w <= 127.0);
            } else {
                d = std::max(d, std::abs(diff));
                dp = std::max(dp, std::abs(diffPeer));
                inRange = inRange && w >= -0.5 && w <= 255.5;
            }
        }
        if (toLab) {
            d = std::sqrt(d);
            dp = std::sqrt(dp);
        }
        // Lab in past the 16-bit XYZ encoding (negative or above 2), where
        // ours clips in the connection space.
        if (from.lab || from.dataLab) {
            const float* v = &src.theirs[std::size_t(p * 3)];
            const cmsCIELab lab{v[0], v[1], v[2]};
            cmsCIEXYZ xyz;
            cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
            inRange = inRange && std::min({xyz.X, xyz.Y, xyz.Z}) >= 0.0 && std::max({xyz.X, xyz.Y, xyz.Z}) < 1.99;
        }
        if (!pcs.empty()) {
            const float* x = &pcs[std::size_t(p * 3)];
            inRange = inRange && std::min({x[0], x[1], x[2]}) >= -1e-4f && std::max({x[0], x[1], x[2]}) < 1.99f;
        }
        if (!inRange)
            continue;
        if (!toLab && d > 2.0) {
            double e = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double diff = gotColour[std::size_t(p * 3 + k)] - wantColour[std::size_t(p * 3 + k)];
                e += diff * diff;
            }
            // One delta E apart: as close as two codes.
            if (std::sqrt(e) <= 1.0)
                d = std::min(d, 2.0);
        }
        ++r.compared;
        r.peer = std::max(r.peer, dp);
        if (d > r.worst) {
            r.worst = d;
            at = p;
        }
    }
    if (at >= 0) {
        std::ostringstream detail;
        detail << " worst at " << at << " in";
        for (int k = 0; k < fromCh; ++k)
            detail << " " << src.theirs[std::size_t(at * fromCh + k)];
        detail << " want";
        for (int k = 0; k < toCh; ++k)
            detail << " " << want[std::size_t(at * toCh + k)];
        detail << " got";
        for (int k = 0; k < toCh; ++k)
            detail << " " << ourValue(to, got, at * toCh + k);
        if (!wantColour.empty())
            detail << " colours " << wantColour[std::size_t(at * 3)] << " " << wantColour[std::size_t(at * 3 + 1)] << " "
                   << wantColour[std::size_t(at * 3 + 2)] << " / " << gotColour[std::size_t(at * 3)] << " "
                   << gotColour[std::size_t(at * 3 + 1)] << " " << gotColour[std::size_t(at * 3 + 2)];
        r.detail = detail.str();
    }
    return r;
}

} // namespace IccEnds
