#pragma once
// Profiles and options the colour-service tests share (read in place from
// the Debian packages install-deps installs).

#include "color/Profile.h"
#include "color/XForm.h"
#include "color/XFormOptions.h"

#include <gtest/gtest.h>

namespace ServiceTest {

inline const char* const kAdobeRgb = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
inline const char* const kPrinterCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

inline Orvik::CMM::cProfile::ptr_t fileProfile(const char* path)
{
    Orvik::CMM::cProfile::ptr_t p(new Orvik::CMM::cProfile);
    EXPECT_TRUE(p.data()->loadFromFile(QString::fromLatin1(path))) << path;
    return p;
}

// No precalculated grid: quick to build.
inline Orvik::DataStorage::XFormOptions cheapOptions()
{
    Orvik::DataStorage::XFormOptions o;
    o.flags = Orvik::CMM::cXForm::StageByStage;
    return o;
}

} // namespace ServiceTest
