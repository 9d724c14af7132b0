#pragma once
// A tone curve: a table of 16-bit samples over the 16-bit input range,
// optionally with the parametric form it was computed from. The checksum
// tells whether the table still matches the parameters, so that Reverse
// can build the exact analytic inverse.

#include "color/GridInterp.h"

#include <cstdint>
#include <vector>

namespace Orvik::CMM {

class cToneCurve {
public:
    // Types 1..5 are the ICC parametric functions 0..4; -t is the inverse.
    static int paramCount(int type);
    static constexpr int kMaxEntries = 65530;

    std::uint32_t checksum = 0;
    std::int32_t type = 0;
    float params[10] = {};
    std::vector<std::uint16_t> table;

    // Throws std::invalid_argument for type 0 or |type| > 5 (a caller
    // error: file readers refuse such types before calling).
    void BuildParametric(int count, int type, const float* params);
    std::uint32_t Checksum() const;
    bool checksumValid() const { return checksum == Checksum(); }

    static cToneCurve FromSamples(const std::vector<float>& samples, float fullScale);
    std::vector<float> ToSamples(int count) const;
    void Resample(int count);
    cToneCurve Reverse(int count = 0) const;
    bool IsMonotonic() const;
    bool HasFullRange() const;
    void LimitSlope();

    sCurveParams curveParams() const { return {std::int32_t(table.size()), std::int32_t(table.size()) - 1}; }
    std::uint16_t eval(std::uint16_t v) const { return interpCurve16(curveParams(), v, table.data()); }
    std::uint16_t evalReverse(std::uint16_t v) const { return reverseInterpCurve16(curveParams(), v, table.data()); }
    // The parametric form at x in [0, 1] (not the table).
    float evalParametric(float x) const;

    friend bool operator==(const cToneCurve& a, const cToneCurve& b);
};

std::uint32_t CurveCRC(std::uint32_t reg, const void* bytes, std::size_t length);
// y^-1 o x on 8-bit inputs: 256 entries.
cToneCurve JoinCurves(const cToneCurve& x, const cToneCurve& y);
void BuildLabPrelinearization(cToneCurve curves[3]);
void BuildNeutralXYZCurves(const cToneCurve& lCurve, cToneCurve curves[3]);

} // namespace Orvik::CMM
