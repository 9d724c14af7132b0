/*
 * Tests the colour lookup table: an optional chain of Lab conversions, matrices, curves and an
 * interpolated grid, run by an evaluator picked to suit the stages present. Small LUTs are built
 * with the helpers, given one or more stages and evaluated on 16-bit values. Results are compared
 * with hand-worked numbers or with the general routine, which has to agree with the picked one.
 * Setting a curve or matrix stage keeps flags and evaluator in step, whereas a test that writes
 * flags directly calls ChooseEvaluator afterwards. Copying, node access, inverse lookup and
 * refused sizes are covered too.
 */
#include "color/CLut.h"

#include "color/ColorMath.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

cToneCurve curve(std::vector<std::uint16_t> t)
{
    cToneCurve c;
    c.table = std::move(t);
    return c;
}

// An identity grid of n points for 3 channels.
cLUT identityGrid(int n, bool tetra = false)
{
    cLUT lut(n, 3, 3, tetra);
    lut.Sample(
        [](const std::uint16_t* in, std::uint16_t* out, void*) {
            for (int i = 0; i < 3; ++i)
                out[i] = in[i];
            return 1;
        },
        nullptr, 0);
    return lut;
}

// The output starts at 0xABCD, so a channel the evaluator does not write stands out. The input is
// a copy padded with zeros to 16 entries, which gives defined values beyond those the test names.
std::vector<std::uint16_t> run(const cLUT& lut, std::vector<std::uint16_t> in)
{
    std::vector<std::uint16_t> out(std::size_t(lut.outputChannels), 0xABCD);
    in.resize(16);
    lut.Eval(in.data(), out.data());
    return out;
}

} // namespace

TEST(CLut, WithoutGridCopiesAndPadsWithZeros)
{
    const cLUT copy3(0, 3, 3);
    ASSERT_TRUE(copy3.isValid());
    EXPECT_EQ(run(copy3, {1, 2, 3}), (std::vector<std::uint16_t>{1, 2, 3}));
    // Surplus outputs are set to 0; the single input is not repeated into them.
    const cLUT oneToThree(0, 1, 3);
    EXPECT_EQ(run(oneToThree, {77}), (std::vector<std::uint16_t>{77, 0, 0}));

    cLUT labOnly(0, 3, 3);
    // With no stage between them the two conversions cancel: 0xFF00 would go up to 0xFFFF and come
    // back to 0xFF00. Writing flags does not pick an evaluator by itself, hence the call that
    // follows.
    labOnly.flags |= cLUT::InputFromLabV2 | cLUT::OutputToLabV2;
    labOnly.ChooseEvaluator();
    EXPECT_EQ(run(labOnly, {0xFF00, 0x8000, 0x1234}), (std::vector<std::uint16_t>{0xFF00, 0x8000, 0x1234}));
}

TEST(CLut, LabEncodingFlags)
{
    // Two entries, 0 and 0xFFFF, make a straight line that changes nothing. The curves put a real
    // stage into the LUT, so here the Lab conversion shows in the result, unlike in the flags-only
    // case above.
    const cToneCurve ident[3] = {curve({0, 0xFFFF}), curve({0, 0xFFFF}), curve({0, 0xFFFF})};
    cLUT in(0, 3, 3);
    in.SetCurves(cLUT::InputCurves, ident);
    in.flags |= cLUT::InputFromLabV2;
    in.ChooseEvaluator();
    // 0x8000 x 257/256 is 0x8080 and 0xFF00 becomes 0xFFFF exactly. 0xFFFF lies above the version
    // 2 top and is held at 0xFFFF.
    EXPECT_EQ(run(in, {0xFF00, 0x8000, 0xFFFF}), (std::vector<std::uint16_t>{0xFFFF, 0x8080, 0xFFFF}));

    cLUT out(0, 3, 3);
    out.SetCurves(cLUT::InputCurves, ident);
    out.flags |= cLUT::OutputToLabV2;
    out.ChooseEvaluator();
    EXPECT_EQ(run(out, {0xFFFF, 0x8080, 0}), (std::vector<std::uint16_t>{0xFF00, 0x8000, 0}));
    // Every code: the nearest of v x 257/256 in (version 2 tops at 0xFF00),
    // of v x 256/257 out.
    for (int v = 0; v <= 0xFFFF; ++v) {
        const auto w = std::uint16_t(v);
        // Without the cap, 65535 x 257/256 would round to 65791, which wraps in 16 bits. The way
        // out needs no cap, since 65535 x 256/257 is 65280.
        const auto up = std::uint16_t(std::lround(std::min(v, 0xFF00) * 257.0 / 256.0));
        const auto down = std::uint16_t(std::lround(v * 256.0 / 257.0));
        ASSERT_EQ(run(in, {w, w, w}), (std::vector<std::uint16_t>{up, up, up})) << v;
        ASSERT_EQ(run(out, {w, w, w}), (std::vector<std::uint16_t>{down, down, down})) << v;
    }
}

TEST(CLut, EachStageOnItsOwn)
{
    // A falling line: x becomes 0xFFFF - x, so 0x4000 gives 0xBFFF.
    const cToneCurve invert[3] = {curve({0xFFFF, 0}), curve({0xFFFF, 0}), curve({0xFFFF, 0})};
    // Matrix entries are fixed point with 0x10000 as 1.0, so 0x8000 halves a channel. Entries 0, 4
    // and 8 are the diagonal; the others keep their default of zero.
    sMatrix3Fixed half;
    for (int i : {0, 4, 8})
        half.m[i] = 0x8000;
    // Offsets use the same scale as the matrix. On the first channel 0x4000 x 0.5 + 0x1000 gives
    // the 0x3000 expected below.
    const std::int32_t offset[3] = {0x1000, 0, 0}; // + 1/16 on the first row
    // Each case changes an empty 3-to-3 LUT through set, names the one flag this must raise and
    // lists the output. The grid case replaces the whole LUT instead of adding to it.
    struct Case {
        const char* name;
        std::function<void(cLUT&)> set;
        std::int32_t flag;
        std::vector<std::uint16_t> expect; // for the input 0x4000, 0x8000, 0xC000
    } cases[] = {
        {"matrix", [&](cLUT& l) { l.SetMatrix(cLUT::MatrixStage, half); }, cLUT::HasMatrix, {0x2000, 0x4000, 0x6000}},
        {"input curves", [&](cLUT& l) { l.SetCurves(cLUT::InputCurves, invert); }, cLUT::HasInputCurves,
         {0xBFFF, 0x7FFF, 0x3FFF}},
        {"input matrix", [&](cLUT& l) { l.SetMatrix(cLUT::InputMatrixStage, half, offset); }, cLUT::HasInputMatrix,
         {0x3000, 0x4000, 0x6000}},
        {"input matrix curves", [&](cLUT& l) { l.SetCurves(cLUT::InputMatrixCurves, invert); },
         cLUT::HasInputMatrixCurves, {0xBFFF, 0x7FFF, 0x3FFF}},
        {"grid", [&](cLUT& l) { l = identityGrid(2); }, cLUT::HasGrid, {0x4000, 0x8000, 0xC000}},
        {"output matrix curves", [&](cLUT& l) { l.SetCurves(cLUT::OutputMatrixCurves, invert); },
         cLUT::HasOutputMatrixCurves, {0xBFFF, 0x7FFF, 0x3FFF}},
        {"output matrix", [&](cLUT& l) { l.SetMatrix(cLUT::OutputMatrixStage, half, offset); }, cLUT::HasOutputMatrix,
         {0x3000, 0x4000, 0x6000}},
        {"output curves", [&](cLUT& l) { l.SetCurves(cLUT::OutputCurves, invert); }, cLUT::HasOutputCurves,
         {0xBFFF, 0x7FFF, 0x3FFF}},
    };
    for (const Case& c : cases) {
        cLUT lut(0, 3, 3);
        c.set(lut);
        // Equality, not a bit test: adding one stage must not raise the flag of another.
        EXPECT_EQ(lut.flags, c.flag) << c.name;
        ASSERT_TRUE(lut.isValid()) << c.name;
        const std::vector<std::uint16_t> got = run(lut, {0x4000, 0x8000, 0xC000});
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[std::size_t(i)], c.expect[std::size_t(i)], 1) << c.name << " " << i;
        // The general routine agrees with the chosen one.
        std::vector<std::uint16_t> in{0x4000, 0x8000, 0xC000}, full(3);
        cLUT::EvalFull(lut, in.data(), full.data());
        EXPECT_EQ(full, got) << c.name;
    }
}

TEST(CLut, MatrixStagesAndOffsets)
{
    cLUT lut(0, 3, 3);
    // A default matrix is the identity, and an identity without offset is no stage at all, so no
    // flag is raised and evaluation skips it.
    lut.SetMatrix(cLUT::MatrixStage, sMatrix3Fixed());
    EXPECT_EQ(lut.flags, 0);
    // The same identity matrix counts as a stage once an offset comes with it. Setting it again
    // without the offset must clear both the stage and its flag.
    const std::int32_t offset[3] = {0, 0x100, 0};
    lut.SetMatrix(cLUT::InputMatrixStage, sMatrix3Fixed(), offset);
    EXPECT_EQ(lut.flags, cLUT::HasInputMatrix);
    lut.SetMatrix(cLUT::InputMatrixStage, sMatrix3Fixed());
    EXPECT_EQ(lut.flags, 0);

    // The offset of the output stage comes after its matrix: 0.5 x + 0.25.
    sMatrix3Fixed half;
    half.m[0] = 0x8000;
    const std::int32_t quarter[3] = {0x4000, 0, 0};
    lut.SetMatrix(cLUT::OutputMatrixStage, half, quarter);
    EXPECT_EQ(lut.flags, cLUT::HasOutputMatrix);
    // 0.5 x 0x8000 + 0x4000 is 0x8000. Adding the offset before the matrix would give 0x6000, so
    // the order is visible in the result.
    EXPECT_NEAR(run(lut, {0x8000, 0, 0})[0], 0x8000, 1);
    // Input and output stages hold separate offsets; setting the output one must leave the input
    // one alone.
    EXPECT_EQ(lut.inputOffset[0], 0);
}

TEST(CLut, SpecialisedEvaluatorsMatchTheGeneralChain)
{
    std::mt19937 rng(3);
    // Four curves of different lengths and uneven slopes, enough for the widest case. A mix-up of
    // channels or of table sizes changes the numbers.
    const cToneCurve g[4] = {curve({0, 9000, 40000, 65535}), curve({0, 30000, 65535}), curve({100, 65000}),
                             curve({0, 20000, 21000, 65535})};
    // Two channels are left out on purpose: a grid with two inputs has no interpolator, as
    // GridWithoutInterpolatorIsInvalid shows.
    for (int ni : {1, 3, 4}) {
        for (int no : {1, 3, 4}) {
            cLUT lut(5, ni, no, true);
            // Random nodes have no smoothness to hide behind: a wrong cell, weight or axis order
            // in a fixed-size form gives a clearly different value.
            for (std::uint16_t& v : lut.table)
                v = std::uint16_t(rng());
            lut.SetCurves(cLUT::InputCurves, g);
            // If the general form were picked, the loop below would compare a function with itself
            // and prove nothing.
            ASSERT_EQ(lut.eval == cLUT::EvalCurvesGrid, false) << "a fixed-size form is chosen";
            for (int trial = 0; trial < 50; ++trial) {
                std::uint16_t in[16], a[16], b[16];
                for (int i = 0; i < ni; ++i)
                    in[i] = std::uint16_t(rng());
                lut.Eval(in, a);
                cLUT::EvalCurvesGrid(lut, in, b);
                for (int o = 0; o < no; ++o)
                    ASSERT_EQ(a[o], b[o]);
                cLUT::EvalFull(lut, in, b);
                for (int o = 0; o < no; ++o)
                    ASSERT_EQ(a[o], b[o]);
            }
            // Adds a stage after the grid, which changes the choice of evaluator. From here the
            // reference is EvalFull, which runs the whole chain.
            lut.SetCurves(cLUT::OutputCurves, g);
            for (int trial = 0; trial < 50; ++trial) {
                std::uint16_t in[16], a[16], b[16];
                for (int i = 0; i < ni; ++i)
                    in[i] = std::uint16_t(rng());
                lut.Eval(in, a);
                cLUT::EvalFull(lut, in, b);
                for (int o = 0; o < no; ++o)
                    ASSERT_EQ(a[o], b[o]);
            }
        }
    }
}

TEST(CLut, GridWithoutInterpolatorIsInvalid)
{
    Orvik::Test::CriticalLogCapture log;
    // Two inputs have no interpolator, so eval stays null. Callers have to ask isValid first;
    // EvalFloat does its own check and answers false.
    cLUT two(5, 2, 3);
    EXPECT_FALSE(two.isValid());
    EXPECT_EQ(two.eval, nullptr);
    // One point per axis leaves no cell to interpolate in.
    cLUT onePoint(1, 3, 3);
    EXPECT_FALSE(onePoint.isValid());
    float in[3] = {0.5f, 0.5f, 0.5f}, out[3];
    EXPECT_FALSE(two.EvalFloat(in, out));
    // 255 to the power 8 still just fits in 64 bits, but not once multiplied by 16 outputs, so the
    // size has to be checked at each step of the product.
    EXPECT_THROW(cLUT(255, 8, 16), std::length_error);
    // This table would be small (2^17 x 3 entries); what is refused is the seventeenth input
    // channel.
    EXPECT_THROW(cLUT(2, 17, 3), std::length_error);
}

TEST(CLut, CopiesAreDeepAndSwapExchanges)
{
    cLUT a = identityGrid(3);
    const cToneCurve inv[3] = {curve({0xFFFF, 0}), curve({0xFFFF, 0}), curve({0xFFFF, 0})};
    a.SetCurves(cLUT::OutputCurves, inv);
    cLUT b(a);
    b.table[0] = 999;
    EXPECT_EQ(a.table[0], 0);
    // This input lies far from node 0, so the changed entry carries no weight and both LUTs agree.
    // At black, the next check, node 0 is all that is read and they differ.
    EXPECT_EQ(run(b, {0xFFFF, 0x4000, 0xFFFF}), run(a, {0xFFFF, 0x4000, 0xFFFF}));
    EXPECT_NE(run(b, {0, 0, 0}), run(a, {0, 0, 0}));
    cLUT c;
    c.Swap(b);
    // A default LUT is not valid, and after the swap b holds that empty state.
    EXPECT_FALSE(b.isValid());
    EXPECT_TRUE(c.isValid());
    EXPECT_EQ(c.table[0], 999);
    // The output curves invert: 0.25 becomes 0.75, and 2.0 is first held at 1.0 and so ends as 0.
    float in[3] = {0.25f, NAN, 2.0f}, out[3];
    ASSERT_TRUE(a.EvalFloat(in, out));
    EXPECT_NEAR(out[0], 0.75f, 1e-4f);
    EXPECT_EQ(out[1], 1.0f) << "NaN enters as 0, inverted";
    EXPECT_EQ(out[2], 0.0f);
}

TEST(CLut, SampleAndSetNode)
{
    cLUT lut(2, 3, 3);
    std::vector<std::vector<std::uint16_t>> seen;
    // A value other than zero, so that the comparison after the inspecting pass covers more than
    // an empty table.
    lut.table[5] = 42;
    const auto before = lut.table;
    // Writes 7 into the output although the first pass only inspects: that write must not reach
    // the table. The cargo pointer carries the list of visited nodes through the plain function
    // pointer.
    auto record = [](const std::uint16_t* in, std::uint16_t* out, void* cargo) {
        static_cast<std::vector<std::vector<std::uint16_t>>*>(cargo)->push_back({in[0], in[1], in[2]});
        out[0] = 7;
        return 1;
    };
    EXPECT_TRUE(lut.Sample(record, &seen, cLUT::SampleInspectOnly));
    EXPECT_EQ(lut.table, before);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], (std::vector<std::uint16_t>{0, 0, 0}));
    EXPECT_EQ(seen[1], (std::vector<std::uint16_t>{0, 0, 65535}));
    EXPECT_EQ(seen[2], (std::vector<std::uint16_t>{0, 65535, 0}));
    EXPECT_EQ(seen[4], (std::vector<std::uint16_t>{65535, 0, 0}));
    // A zero answer stops sampling with false.
    EXPECT_FALSE(lut.Sample([](const std::uint16_t*, std::uint16_t*, void*) { return 0; }, nullptr, 0));

    // With two points per axis, at is node (1, 0, 1), index 1 x 4 + 0 x 2 + 1 = 5. The 0x8000 in
    // off falls between two nodes, so that call must change nothing.
    const std::uint16_t at[3] = {0xFFFF, 0, 0xFFFF}, off[3] = {0x8000, 0, 0}, v[3] = {1, 2, 3};
    lut.SetNode(at, v, 3, 3);
    EXPECT_EQ(lut.table[5 * 3], 1);
    EXPECT_EQ(lut.table[5 * 3 + 2], 3);
    // The last input runs fastest, as Sample visits the nodes.
    const std::uint16_t lastUp[3] = {0, 0, 0xFFFF}, w[3] = {9, 9, 9};
    lut.SetNode(lastUp, w, 3, 3);
    EXPECT_EQ(lut.table[1 * 3], 9);
    // Node 4 is where the values would land if the first input ran fastest.
    EXPECT_EQ(lut.table[4 * 3], before[4 * 3]);
    const auto afterSet = lut.table;
    lut.SetNode(off, v, 3, 3);
    EXPECT_EQ(lut.table, afterSet);
    const cToneCurve ident[3] = {curve({0, 0xFFFF}), curve({0, 0xFFFF}), curve({0, 0xFFFF})};
    // Once input curves are present, SetNode leaves the table alone. The curves used here are the
    // identity, so it is their presence that counts, not their shape.
    lut.SetCurves(cLUT::InputCurves, ident);
    const std::uint16_t zero[3] = {0, 0, 0};
    lut.SetNode(zero, v, 3, 3);
    EXPECT_EQ(lut.table, afterSet);
}

TEST(CLut, EvalReverseFindsDeviceValuesOfALabTarget)
{
    // A synthetic device-to-Lab grid: L from the mean, a and b from differences.
    cLUT lut(17, 3, 3, true);
    lut.Sample(
        [](const std::uint16_t* in, std::uint16_t* out, void*) {
            // This mapping is linear and can be solved by hand: the target (40, 10, -12) needs r =
            // 0.417, g = 0.292 and b = 0.492, all within range, so a small error is attainable.
            const float r = in[0] / 65535.0f, g = in[1] / 65535.0f, b = in[2] / 65535.0f;
            encodeLab16({100.0f * (r + g + b) / 3.0f, 80.0f * (r - g), 60.0f * (g - b)}, out);
            return 1;
        },
        nullptr, 0);
    std::uint16_t target[4];
    encodeLab16({40.0f, 10.0f, -12.0f}, target);
    target[3] = 0;
    // Starts at 1 so that the 0 expected in the fourth place must have been written by
    // EvalReverse.
    std::uint16_t result[4] = {1, 1, 1, 1};
    const std::uint16_t noStart[4] = {};
    const float err = lut.EvalReverse(target, result, noStart);
    EXPECT_LT(err, 0.5f);
    std::uint16_t check[3];
    lut.Eval(result, check);
    EXPECT_NEAR(labDistance(decodeLab16(check), decodeLab16(target)), err, 1e-3f) << "the error of the point returned";
    EXPECT_EQ(result[3], 0);

    // Four inputs: K passes through.
    cLUT cmyk(5, 4, 3);
    cmyk.Sample(
        [](const std::uint16_t* in, std::uint16_t* out, void*) {
            encodeLab16({100.0f - 30.0f * (in[1] + in[2] + in[3]) / 65535.0f - 10.0f * in[0] / 65535.0f,
                         40.0f * (in[1] - in[2]) / 65535.0f, 40.0f * (in[2] - in[3]) / 65535.0f},
                        out);
            return 1;
        },
        nullptr, 0);
    encodeLab16({60.0f, 5.0f, 5.0f}, target);
    // The fourth target value is the K to hold, not part of the colour. The search runs over the
    // other three inputs and hands K back unchanged.
    target[3] = 0x4000;
    cmyk.EvalReverse(target, result, noStart);
    EXPECT_EQ(result[3], 0x4000);

    Orvik::Test::CriticalLogCapture log;
    const cLUT invalid;
    // An invalid LUT answers 0.0, the same number as a perfect match; the log record is what tells
    // the two apart.
    EXPECT_EQ(invalid.EvalReverse(target, result, noStart), 0.0f);
    EXPECT_EQ(log.records().value(0), "lib.cmm: cLUT::EvalReverse, LUT is not valid\n");
}
