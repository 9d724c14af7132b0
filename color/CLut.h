#pragma once
// cLUT: the engine's general 16-bit conversion stage. Up to three 3x3
// s15.16 matrices, four sets of per-channel tone curves and a grid, each
// present or absent, evaluated in a fixed order by a routine chosen once
// per change of the stages. Values are copyable (duplication is a deep
// copy) and may be evaluated from any number of threads once built.

#include "color/GridInterp.h"
#include "color/ToneCurve.h"

#include <cstdint>
#include <vector>

namespace Orvik::CMM {

class cLUT;
using LutEvalFn = void (*)(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out);
// Returns 0 to stop sampling.
using LutSampleFn = int (*)(const std::uint16_t* in, std::uint16_t* out, void* cargo);

struct sCurveSet {
    std::int32_t entries = 0; // of the first curve; the interpolation domain is entries - 1
    std::int32_t domain = 0;
    cToneCurve curves[kMaxChannels];
};

class cLUT {
public:
    enum Flags : std::int32_t {
        HasMatrix = 0x1,
        HasInputCurves = 0x2,
        HasGrid = 0x4,
        HasOutputCurves = 0x8,
        HasInputMatrix = 0x400,
        HasInputMatrixCurves = 0x800,
        HasOutputMatrix = 0x1000,
        HasOutputMatrixCurves = 0x2000,
        OutputToLabV2 = 0x4000,
        InputFromLabV2 = 0x8000,
    };
    enum CurveKind { InputCurves = 1, OutputCurves = 2, InputMatrixCurves = 3, OutputMatrixCurves = 4 };
    enum MatrixKind { MatrixStage = 1, InputMatrixStage = 1024, OutputMatrixStage = 4096 };
    enum SampleFlags : std::int32_t {
        SampleThroughInputCurves = 0x2,
        SampleThroughOutputCurves = 0x8,
        SampleInspectOnly = 0x40000000,
    };
    // Grids larger than this many samples are refused when built.
    static constexpr std::int64_t kMaxTableSamples = std::int64_t(1) << 26;

    std::int32_t flags = 0;
    bool labShift = false; // lower the 2nd and 3rd inputs of `matrix` by 128
    sMatrix3Fixed matrix;
    std::int32_t inputChannels = 0;
    sCurveSet inputCurves;
    sGridParams gridParams;
    std::vector<std::uint16_t> table; // the first input varies slowest, a node's outputs contiguous
    InterpFn interpolate = nullptr;
    std::int32_t outputChannels = 0;
    sCurveSet outputCurves;
    sMatrix3Fixed inputMatrix;
    std::int32_t inputOffset[3] = {};
    sCurveSet inputMatrixCurves;
    sMatrix3Fixed outputMatrix;
    std::int32_t outputOffset[3] = {};
    sCurveSet outputMatrixCurves;
    std::uint32_t tagType = 0x6D667432; // 'mft2'
    std::int32_t precision = 2;
    LutEvalFn eval = nullptr;

    cLUT() = default;
    // Throws std::length_error when the grid exceeds kMaxTableSamples or
    // has more than 16 channels.
    cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral = false);
    cLUT(const cLUT& other);
    cLUT& operator=(const cLUT& other);
    cLUT(cLUT&&) noexcept = default;
    cLUT& operator=(cLUT&&) noexcept = default;
    ~cLUT() = default;
    void Swap(cLUT& other) noexcept;

    // The number of grid samples, or -1 when it exceeds kMaxTableSamples.
    static std::int64_t tableSize(int gridPoints, int inputs, int outputs);
    void Resize(int gridPoints, int inputs, int outputs, bool tetrahedral = false);
    void SetCurves(int kind, const cToneCurve* curves);
    void SetMatrix(int kind, const sMatrix3Fixed& m, const std::int32_t* offset = nullptr);
    void SetTetrahedral(bool on);
    void ChooseEvaluator();

    // A grid without an interpolator leaves the LUT invalid.
    bool isValid() const { return eval && inputChannels > 0 && outputChannels > 0; }
    void Eval(const std::uint16_t* in, std::uint16_t* out) const { eval(*this, in, out); }
    // Floats in [0, 1] through the 16-bit stages (rounded and clamped; NaN
    // gives 0); false for an invalid LUT.
    bool EvalFloat(const float* in, float* out) const;

    bool Sample(LutSampleFn callback, void* cargo, std::int32_t sampleFlags);
    void SetNode(const std::uint16_t* inputs, const std::uint16_t* outputs, int count, int inputCount);
    float EvalReverse(const std::uint16_t target[4], std::uint16_t result[4], const std::uint16_t start[4]) const;

    // The evaluation routines; ChooseEvaluator picks one.
    static void EvalCopy(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out);
    static void EvalGrid(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out);
    static void EvalCurvesGrid(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out);
    static void EvalFull(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out);
};

// The routine ChooseEvaluator picks for the flags and channel counts (the
// specialised forms give the same results as the general ones).
LutEvalFn selectLutEvaluator(const cLUT& lut);

} // namespace Orvik::CMM
