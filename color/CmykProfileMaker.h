#pragma once
// The generator of the built-in CMYK profile: a version 2.1 output profile
// with a Lab connection space, fitted to measured CMYK to Lab patches (a
// characterisation data file in the CGATS text form). Kept in the engine so
// that a test can regenerate the committed resource byte for byte.

#include "color/ColorTypes.h"
#include "color/Profile.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Orvik::CMM {

struct sCmykPatch {
    float cmyk[4] = {}; // 0..1
    sCIELab lab;        // as measured (absolute)
};

struct sCmykProfileSettings {
    int a2bPoints = 11;      // per axis of the CMYK to Lab grid
    int b2aPoints = 33;      // per axis of the Lab to CMYK and gamut grids
    float bandwidth = 0.06f; // narrowest Gaussian kernel of the local fit, in ink fractions
    float inkLimit = 3.0f;   // total of C, M, Y and K (300 %)
};

// CMYK_C..CMYK_K and LAB_L..LAB_B fields; empty when the file cannot be read.
std::vector<sCmykPatch> readCmykPatches(const QString& path);

// The measured Lab seen relative to the paper, as the colorimetric tables hold it.
sCIELab paperRelativeLab(const sCIELab& measured, const sCIELab& paper);

// Black generation: K for a lightness, before the ink limit.
float cmykBlackFor(float lightness);

// Null without a paper (0, 0, 0, 0) patch or with fewer than 11 patches.
cProfile::ptr_t makeCmykProfile(const std::vector<sCmykPatch>& patches, const sCmykProfileSettings& settings = {});
// The ICC bytes of makeCmykProfile; empty on failure.
QByteArray makeCmykProfileBytes(const std::vector<sCmykPatch>& patches, const sCmykProfileSettings& settings = {});

} // namespace Orvik::CMM
