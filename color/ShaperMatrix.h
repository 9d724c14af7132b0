#pragma once
// Shaper-matrix stages: three tone curves and a 3x3 matrix taking device
// RGB (or gray) to PCS XYZ, the reverse, or - for RGB to RGB between two
// matrix-shaper profiles - one "smelted" stage straight from device to
// device. Device samples are 16-bit, PCS XYZ is 1.15 fixed point, values
// inside the routines 16.16. Each flag combination has its own routine so
// that a pixel runs without branching.

#include "color/ColorTypes.h"

#include <cstdint>
#include <vector>

namespace Orvik::CMM {

class cProfile;
class cToneCurve;

struct sShaperMatrix {
    enum Flags : std::uint32_t {
        HasMatrix = 0x1,
        HasCurvesA = 0x2,
        HasCurvesB = 0x4,
        Input = 0x8,
        Output = 0x10,
        Smelted = 0x18,
    };
    using EvalFn = void (*)(const sShaperMatrix& s, const std::uint16_t in[3], std::uint16_t out[3]);

    std::uint32_t flags = 0;
    sMatrix3Fixed matrix;
    std::int32_t curvesACount = 0, curvesADomain = 0;
    std::vector<std::uint16_t> curvesA[3]; // first on input, last on output
    std::int32_t curvesBCount = 0, curvesBDomain = 0;
    std::vector<std::uint16_t> curvesB[3]; // the input curves of a smelted stage
    EvalFn evaluate = nullptr;              // null: a failed (or empty) stage

    void swap(sShaperMatrix& other) noexcept;
    bool isValid() const { return evaluate != nullptr; }
    void eval(const std::uint16_t in[3], std::uint16_t out[3]) const { evaluate(*this, in, out); }

    // direction Input or Output. The three curves must share one length.
    static sShaperMatrix build(const sMatrix3& matrix, const cToneCurve curves[3], std::uint32_t direction);
    static sShaperMatrix buildSmelted(const sMatrix3& matrix, const cToneCurve inputCurves[3],
                                      const cToneCurve outputCurves[3]);
    // The routine of a flag combination; throws std::logic_error for one
    // the builders cannot make.
    static EvalFn select(std::uint32_t flags);
};

// Empty stages when the profile lacks what is needed.
sShaperMatrix buildInputShaper(const cProfile& profile);
sShaperMatrix buildOutputShaper(const cProfile& profile);
sShaperMatrix buildSmeltedShaper(const cProfile& input, const cProfile& output);

// Columns are the 'rXYZ', 'gXYZ', 'bXYZ' values; false unless all three exist.
bool readColorants(const cProfile& profile, sMatrix3& matrix);
// The 'rTRC', 'gTRC', 'bTRC' curves brought to one length; false when one is missing.
bool readRgbCurves(const cProfile& profile, cToneCurve curves[3]);

} // namespace Orvik::CMM
