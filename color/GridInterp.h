#pragma once
// 16-bit fixed-point evaluation of grids and curves: the grid record, the
// interpolators for one and three to eight inputs, curve and reverse-curve
// interpolation and the s15.16 matrix product. Pure functions: one grid
// may be evaluated from any number of threads.

#include "color/ColorTypes.h"

#include <cstdint>

namespace Orvik::CMM {

constexpr int kMaxGridInputs = 8;
constexpr int kMaxChannels = 16;

struct sGridParams;
using InterpFn = void (*)(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                          const std::uint16_t* table);

struct sGridParams {
    std::int32_t samples = 0; // points per input axis
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::int32_t domain = 0; // samples - 1
    // stride[k-1]: table distance between neighbours along the k-th axis
    // counted from the last input (stride[0] == outputs).
    std::int32_t stride[kMaxGridInputs] = {};
    bool tetrahedral = false;
    // Per-axis multiplier of the 3-input evaluation; 0 (the plain
    // arithmetic serves) for other input counts, grids of one point or of
    // more than 65536, and tables of 2^31 samples or more.
    std::uint64_t positionScale = 0;

    sGridParams() = default;
    sGridParams(int samples, int inputs, int outputs, bool tetrahedral) { init(samples, inputs, outputs, tetrahedral); }
    // Strides are kept only for inputs 1..8 and only while they fit 32 bits;
    // callers bound the table size before building one.
    void init(int samples, int inputs, int outputs, bool tetrahedral);
    void clear() { *this = sGridParams(); }
    void swap(sGridParams& o) noexcept;
    // Null (after a critical record) for 0, 2 or more than 8 inputs.
    InterpFn selectInterpolator() const;
};

// A curve table of n entries, domain n - 1.
struct sCurveParams {
    std::int32_t n = 0;
    std::int32_t domain = 0;
};

// Index of the grid node exactly at `at`, or -1.
int PatchLUT(const sGridParams& p, const std::uint16_t* at, int inputs);

void interpOneInput(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpTrilinear(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpTetrahedral(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
// n evaluations of a 3-input grid, inputs and outputs packed: the same
// bytes as n calls of interpTetrahedral, the set-up done once (grids of 3
// or 4 outputs eight at a time, in AVX2 where the processor has it, else in
// SSE2). out may equal in, or lie behind it, when the grid has at most 3
// outputs; n <= 0 converts nothing.
void interpTetrahedralRun(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                          const std::uint16_t* table, int n);
void interpFourInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpFiveInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpSixInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpSevenInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);
void interpEightInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table);

// Tables of fewer than two entries give their only entry (or 0).
std::uint16_t interpCurve16(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table);
std::int32_t interpCurveWide(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table);
std::uint16_t reverseInterpCurve16(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table);

void mulMatrixFixed(const sMatrix3Fixed& m, const std::int32_t in[3], std::int32_t out[3]);

} // namespace Orvik::CMM
