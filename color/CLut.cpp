/*
 * Builds, edits, samples and inverts a cLUT. Resize, SetCurves and SetMatrix change a stage
 * together with its flag and finish in ChooseEvaluator, which picks the interpolator first and
 * then the routine Eval will call. Those two cached pointers depend on the flags, channel counts
 * and table size, so code that changes these public fields directly must call ChooseEvaluator
 * before evaluating. Sample and SetNode touch only table values and leave the pointers alone.
 * EvalReverse searches for an input by running Eval repeatedly.
 */
#include "color/CLut.h"

#include "color/CmmLog.h"
#include "color/ColorMath.h"

#include <stdexcept>
#include <utility>

namespace Orvik::CMM {

namespace {

// Curves past the used channels become default ones, so a copy does not carry leftovers from an
// earlier, wider shape.
void copyUsed(sCurveSet& dst, const sCurveSet& src, int used)
{
    dst.entries = src.entries;
    dst.domain = src.domain;
    for (int i = 0; i < kMaxChannels; ++i)
        dst.curves[i] = i < used ? src.curves[i] : cToneCurve();
}

bool zeroOffset(const std::int32_t* o)
{
    return !o || (o[0] == 0 && o[1] == 0 && o[2] == 0);
}

} // namespace

// Computes outputs * gridPoints^inputs. A grid of 33 points with 3 inputs and 3 outputs needs 3 *
// 35937 = 107811 samples. No grid gives 0, and channel counts out of range give -1.
std::int64_t cLUT::tableSize(int gridPoints, int inputs, int outputs)
{
    if (gridPoints <= 0)
        return 0;
    if (inputs < 0 || inputs > kMaxChannels || outputs < 0 || outputs > kMaxChannels)
        return -1;
    std::int64_t n = outputs;
    for (int i = 0; i < inputs; ++i) {
        n *= gridPoints;
        // Checked after each factor: n is then at most 2^26 before the next multiplication by an
        // int, so the 64-bit product cannot overflow.
        if (n > kMaxTableSamples)
            return -1;
    }
    return n;
}

cLUT::cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    Resize(gridPoints, inputs, outputs, tetrahedral);
}

// The interpolate and eval pointers can be copied as they are, because the routines receive the
// LUT's data as arguments and are not bound to one object.
cLUT::cLUT(const cLUT& o)
    : flags(o.flags), labShift(o.labShift), matrix(o.matrix), inputChannels(o.inputChannels),
      gridParams(o.gridParams), table(o.table), interpolate(o.interpolate), outputChannels(o.outputChannels),
      inputMatrix(o.inputMatrix), outputMatrix(o.outputMatrix), tagType(o.tagType), precision(o.precision),
      eval(o.eval)
{
    copyUsed(inputCurves, o.inputCurves, o.inputChannels);
    copyUsed(outputCurves, o.outputCurves, o.outputChannels);
    copyUsed(inputMatrixCurves, o.inputMatrixCurves, o.inputChannels);
    copyUsed(outputMatrixCurves, o.outputMatrixCurves, o.outputChannels);
    for (int i = 0; i < 3; ++i) {
        inputOffset[i] = o.inputOffset[i];
        outputOffset[i] = o.outputOffset[i];
    }
}

cLUT& cLUT::operator=(const cLUT& o)
{
    if (this != &o) {
        // The copy is made before anything here changes, so if it throws, this LUT keeps its old
        // contents.
        cLUT copy(o);
        Swap(copy);
    }
    return *this;
}

// The cached pointers travel with the table and flags they were chosen for. A new field must be
// added both here and in the copy constructor, or assignment will lose it.
void cLUT::Swap(cLUT& o) noexcept
{
    std::swap(flags, o.flags);
    std::swap(labShift, o.labShift);
    std::swap(matrix, o.matrix);
    std::swap(inputChannels, o.inputChannels);
    std::swap(inputCurves, o.inputCurves);
    gridParams.swap(o.gridParams);
    table.swap(o.table);
    std::swap(interpolate, o.interpolate);
    std::swap(outputChannels, o.outputChannels);
    std::swap(outputCurves, o.outputCurves);
    std::swap(inputMatrix, o.inputMatrix);
    std::swap(inputOffset, o.inputOffset);
    std::swap(inputMatrixCurves, o.inputMatrixCurves);
    std::swap(outputMatrix, o.outputMatrix);
    std::swap(outputOffset, o.outputOffset);
    std::swap(outputMatrixCurves, o.outputMatrixCurves);
    std::swap(tagType, o.tagType);
    std::swap(precision, o.precision);
    std::swap(eval, o.eval);
}

void cLUT::Resize(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    const std::int64_t n = tableSize(gridPoints, inputs, outputs);
    // tableSize returns 0 for a LUT without a grid before it looks at the channels, so they are
    // tested again here. This comes before any member changes.
    if (n < 0 || inputs > kMaxChannels || outputs > kMaxChannels || inputs < 0 || outputs < 0)
        throw std::length_error("colour LUT grid too large");
    inputChannels = inputs;
    outputChannels = outputs;
    if (gridPoints > 0) {
        flags |= HasGrid;
        // Existing samples keep their flat position, not their node, when the shape changes; added
        // ones start at 0.
        table.resize(std::size_t(n), 0);
    } else {
        flags &= ~HasGrid;
        table.clear();
        table.shrink_to_fit();
    }
    gridParams.init(gridPoints > 0 ? gridPoints : 0, inputs, outputs, tetrahedral);
    ChooseEvaluator();
}

// Reads one curve per channel of the chosen side, so the channel counts must be set first and the
// array must be at least that long. An unknown kind changes nothing.
void cLUT::SetCurves(int kind, const cToneCurve* curves)
{
    sCurveSet* set = nullptr;
    int count = 0;
    std::int32_t flag = 0;
    switch (kind) {
    case InputCurves:
        set = &inputCurves, count = inputChannels, flag = HasInputCurves;
        break;
    case OutputCurves:
        set = &outputCurves, count = outputChannels, flag = HasOutputCurves;
        break;
    case InputMatrixCurves:
        set = &inputMatrixCurves, count = inputChannels, flag = HasInputMatrixCurves;
        break;
    case OutputMatrixCurves:
        set = &outputMatrixCurves, count = outputChannels, flag = HasOutputMatrixCurves;
        break;
    default:
        return;
    }
    if (count > kMaxChannels)
        count = kMaxChannels;
    flags |= flag;
    for (int i = 0; i < count; ++i)
        set->curves[i] = curves[i];
    // Only the first curve is measured: 256 entries give a domain of 255. An empty curve gives 0
    // for both, not a domain of -1.
    set->entries = count > 0 ? std::int32_t(curves[0].table.size()) : 0;
    set->domain = set->entries > 0 ? set->entries - 1 : 0;
    ChooseEvaluator();
}

void cLUT::SetMatrix(int kind, const sMatrix3Fixed& m, const std::int32_t* offset)
{
    // A matrix this close to identity is dropped as a stage, which can let a shorter evaluation
    // routine be chosen.
    const bool identity = IsIdentityFixed(m, 0.0001f);
    auto setStage = [&](std::int32_t flag, sMatrix3Fixed& dst, std::int32_t* dstOffset) {
        // An offset alone keeps the stage: identity with offset {100, 0, 0} is stored, identity
        // with a null or all-zero offset clears it.
        if (!identity || !zeroOffset(offset)) {
            flags |= flag;
            dst = m;
            for (int i = 0; i < 3; ++i)
                dstOffset[i] = offset ? offset[i] : 0;
        } else if (flags & flag) {
            flags &= ~flag;
            dst = sMatrix3Fixed();
            dstOffset[0] = dstOffset[1] = dstOffset[2] = 0;
        }
    };
    switch (kind) {
    case MatrixStage:
        // This stage has no offset field, so the offset argument plays no part here.
        if (!identity) {
            flags |= HasMatrix;
            matrix = m;
        } else if (flags & HasMatrix) {
            flags &= ~HasMatrix;
            matrix = sMatrix3Fixed();
        }
        break;
    case InputMatrixStage:
        setStage(HasInputMatrix, inputMatrix, inputOffset);
        break;
    case OutputMatrixStage:
        setStage(HasOutputMatrix, outputMatrix, outputOffset);
        break;
    default:
        return;
    }
    ChooseEvaluator();
}

void cLUT::SetTetrahedral(bool on)
{
    if (gridParams.tetrahedral == on)
        return;
    gridParams.tetrahedral = on;
    // The setting only affects which interpolator is picked, so without a grid there is nothing to
    // choose again.
    if (flags & HasGrid)
        ChooseEvaluator();
}

void cLUT::ChooseEvaluator()
{
    // Cleared first, so a grid that fails the test below ends up without an interpolator.
    // selectLutEvaluator then returns null and the LUT is invalid. The table must match exactly: 2
    // points, 3 inputs and 1 output need 8 samples.
    interpolate = nullptr;
    if ((flags & HasGrid) && gridParams.samples >= 2 && gridParams.inputs == inputChannels &&
        std::int64_t(table.size()) == tableSize(gridParams.samples, inputChannels, outputChannels))
        interpolate = gridParams.selectInterpolator();
    eval = selectLutEvaluator(*this);
}

bool cLUT::EvalFloat(const float* in, float* out) const
{
    if (!isValid())
        return false;
    std::uint16_t i16[kMaxChannels], o16[kMaxChannels];
    // For example 0.25 becomes 16383.75, is rounded to 16384 and, if passed through unchanged,
    // comes back as about 0.250004. All inputs are read before any output is written.
    for (int i = 0; i < inputChannels; ++i)
        i16[i] = saturate16(double(in[i]) * 65535.0);
    Eval(i16, o16);
    for (int i = 0; i < outputChannels; ++i)
        out[i] = float(o16[i]) * (1.0f / 65535.0f);
    return true;
}

// Calls back once per grid node and stores what the callback leaves in out. Returns false only
// when the callback stops the run; nodes already written by then keep their new values.
bool cLUT::Sample(LutSampleFn callback, void* cargo, std::int32_t sampleFlags)
{
    const int points = gridParams.samples;
    const int inputs = inputChannels;
    const std::int64_t nodes = inputs == 0 ? 1 : tableSize(points, inputs, 1);
    if (nodes < 1 || points < 2 || inputs > kMaxChannels || outputChannels > kMaxChannels ||
        std::int64_t(table.size()) < nodes * outputChannels)
        return true;
    std::uint16_t in[kMaxChannels] = {}, out[kMaxChannels] = {};
    for (std::int64_t i = 0; i < nodes; ++i) {
        std::int64_t rest = i;
        for (int k = inputs - 1; k >= 0; --k) {
            // The node index is read as a number in base points, with the last input as its lowest
            // digit. With 33 points and 3 inputs, index 1200 is node (1, 3, 12).
            const int coord = int(rest % points);
            rest /= points;
            in[k] = saturate16(double(float(coord) * 65535.0f / float(points - 1)));
            // The grid lies behind the input curves, so the axis value is taken back through them
            // to show the callback what the LUT itself would receive.
            if ((sampleFlags & SampleThroughInputCurves) && (flags & HasInputCurves))
                in[k] = inputCurves.curves[k].evalReverse(in[k]);
        }
        std::uint16_t* node = table.data() + i * outputChannels;
        for (int j = 0; j < outputChannels; ++j) {
            // The callback finds the node's current value in out, so it can adjust it as well as
            // replace it.
            out[j] = node[j];
            if ((sampleFlags & SampleThroughOutputCurves) && (flags & HasOutputCurves))
                out[j] = outputCurves.curves[j].eval(out[j]);
        }
        if (!callback(in, out, cargo))
            return false;
        // Values shown through the output curves are taken back through them before storing, since
        // those curves are applied again on evaluation.
        if (!(sampleFlags & SampleInspectOnly))
            for (int j = 0; j < outputChannels; ++j)
                node[j] = ((sampleFlags & SampleThroughOutputCurves) && (flags & HasOutputCurves))
                              ? outputCurves.curves[j].evalReverse(out[j])
                              : out[j];
    }
    return true;
}

void cLUT::SetNode(const std::uint16_t* inputs, const std::uint16_t* outputs, int count, int inputCount)
{
    // With input curves present, the given inputs would not be positions on the grid's own axes.
    if ((flags & HasInputCurves) || !(flags & HasGrid) || inputCount != gridParams.inputs)
        return;
    const int index = PatchLUT(gridParams, inputs, inputCount);
    if (index < 0)
        return;
    if (count > outputChannels)
        count = outputChannels;
    // A negative count is taken as 0 here, and the loop below then writes nothing.
    if (std::size_t(index) + std::size_t(count > 0 ? count : 0) > table.size())
        return;
    for (int i = 0; i < count; ++i)
        table[std::size_t(index + i)] = outputs[i];
}

// Newton's method on the first three inputs, aiming at the Lab colour in target. With four inputs
// the last is held at target[3]. Returns the Lab distance of the best point found; an unsuitable
// LUT leaves result untouched.
float cLUT::EvalReverse(const std::uint16_t target[4], std::uint16_t result[4], const std::uint16_t start[4]) const
{
    if (!isValid() || outputChannels < 3 || (inputChannels != 3 && inputChannels != 4)) {
        qCCritical(cmmLog, "cLUT::EvalReverse, LUT is not valid\n");
        return 0.0f;
    }
    const sCIELab goal = decodeLab16(target);
    const std::uint16_t k = inputChannels == 4 ? target[3] : 0;
    float x[3] = {0.3f, 0.3f, 0.3f};
    // A nonzero start[3] marks the starting point as usable; otherwise the search begins at 0.3 in
    // each channel.
    if (start && start[3] != 0)
        for (int i = 0; i < 3; ++i)
            x[i] = float(start[i]) / 65535.0f;
    float best = 1e20f;
    std::uint16_t point[3] = {0, 0, 0};
    auto labAt = [&](const float* p, std::uint16_t* q) {
        std::uint16_t in[4], out[kMaxChannels];
        // q records the rounded inputs actually evaluated, so the point reported is the one whose
        // error was measured.
        for (int i = 0; i < 3; ++i)
            in[i] = q[i] = saturate16(double(p[i] * 65535.0f));
        in[3] = k;
        Eval(in, out);
        return decodeLab16(out);
    };
    for (int iter = 0; iter < 30; ++iter) {
        std::uint16_t q[3];
        const sCIELab at = labAt(x, q);
        const float error = labDistance(at, goal);
        // Stops as soon as a step brings no gain; point still holds the better position before it.
        if (error >= best)
            break;
        best = error;
        for (int i = 0; i < 3; ++i)
            point[i] = q[i];
        sMatrix3 jac;
        for (int j = 0; j < 3; ++j) {
            // A step of 0.001 is about 65 of the 16-bit levels, enough to survive rounding. Near
            // the top it goes downwards to stay in range, and dividing by the signed step keeps
            // the slope's sign right.
            const float step = x[j] < 0.999f ? 0.001f : -0.001f;
            float moved[3] = {x[0], x[1], x[2]};
            moved[j] += step;
            std::uint16_t mq[3];
            const sCIELab m = labAt(moved, mq);
            jac(0, j) = (m.L - at.L) / step;
            jac(1, j) = (m.a - at.a) / step;
            jac(2, j) = (m.b - at.b) / step;
        }
        sMatrix3 inv;
        // A singular matrix gives no direction to move in, so the best point so far stands.
        if (!InvertMatrix3(jac, inv))
            break;
        const float d[3] = {at.L - goal.L, at.a - goal.a, at.b - goal.b};
        for (int i = 0; i < 3; ++i) {
            float v = x[i] - (inv(i, 0) * d[0] + inv(i, 1) * d[1] + inv(i, 2) * d[2]);
            x[i] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
    }
    for (int i = 0; i < 3; ++i)
        result[i] = point[i];
    result[3] = k;
    return best;
}

} // namespace Orvik::CMM
