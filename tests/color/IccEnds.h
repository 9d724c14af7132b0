#pragma once
// One end of a conversion as our engine and the reference (lcms2, linked by
// these tests only) each hold it, for the sweeps that hand both engines the
// same profile bytes and pixels.

#include "color/BuiltinProfiles.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/Profile.h"

#include "LcmsBytes.h"

#include <lcms2.h>

#include <QByteArray>

#include <cstdint>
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

} // namespace IccEnds
