// The SSE2 blend of a tetrahedral node against the scalar rule: end values,
// end weights (negative sums, ties, a single corner) and random cells.

#include "color/GridInterpInline.h"
#include "processing/simd/CpuLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace Orvik::CMM;

namespace {

#if defined(__SSE2__)
TEST(GridInterpInlineTest, VectorBlendMatchesScalarRule)
{
    std::mt19937 rng(21);
    // Four corners of four outputs; the vector reads three or four of them.
    std::uint16_t table[16];
    const std::uint16_t ends[] = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    const std::uint32_t endWeights[] = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    for (int round = 0; round < 400000; ++round) {
        for (std::uint16_t& v : table)
            v = rng() % 3 == 0 ? ends[rng() % 6] : std::uint16_t(rng());
        std::uint32_t r[3];
        for (std::uint32_t& x : r)
            x = rng() % 3 == 0 ? endWeights[rng() % 6] : rng() & 0xFFFF;
        std::sort(r, r + 3, [](std::uint32_t a, std::uint32_t b) { return a > b; });
        const GridDetail::Tetra t{0, 4, 8, 12, r[0], r[1], r[2]};
        std::uint16_t want[4], got3[4] = {}, got4[4];
        GridDetail::tetraEvalScalar<4>(t, table, want, 4);
        GridDetail::tetraEvalVector<3>(t, table, got3);
        GridDetail::tetraEvalVector<4>(t, table, got4);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(got4[i], want[i]) << "output " << i << " weights " << r[0] << ' ' << r[1] << ' ' << r[2];
            if (i < 3) {
                ASSERT_EQ(got3[i], want[i]) << "output " << i;
            }
        }
        ASSERT_EQ(got3[3], 0) << "three outputs write three";
    }
}
#endif

} // namespace

namespace {

// The walk through a cell, chosen plainly: axes by falling fraction.
void referenceTetrahedral(const sGridParams& p, const std::uint16_t* in, const std::uint16_t* table,
                          std::uint16_t* out)
{
    GridDetail::Axis a[3] = {GridDetail::axis(in[0], p.domain, p.stride[2]),
                             GridDetail::axis(in[1], p.domain, p.stride[1]),
                             GridDetail::axis(in[2], p.domain, p.stride[0])};
    // A stable insertion sort (std::stable_sort takes a heap buffer per call).
    for (int i = 1; i < 3; ++i)
        for (int j = i; j > 0 && a[j - 1].r < a[j].r; --j)
            std::swap(a[j - 1], a[j]);
    GridDetail::Tetra t;
    t.c0 = a[0].lo + a[1].lo + a[2].lo;
    t.c1 = t.c0 + (a[0].hi - a[0].lo);
    t.c2 = t.c1 + (a[1].hi - a[1].lo);
    t.c3 = t.c2 + (a[2].hi - a[2].lo);
    t.r1 = a[0].r;
    t.r2 = a[1].r;
    t.r3 = a[2].r;
    GridDetail::tetraEvalScalar<0>(t, table, out, p.outputs);
}

// The inputs of a 33-point grid for round: random ones and (odd rounds)
// ends, node positions and their neighbours; ties between two or all three.
void cellInput(std::mt19937& rng, int round, std::uint16_t in[3])
{
    const auto special = [&]() -> std::uint16_t {
        switch (rng() % 4) {
        case 0:
            return rng() % 2 ? 0 : 0xFFFF;
        case 1:
            return std::uint16_t((rng() % 33) * 65535 / 32);
        case 2:
            return std::uint16_t((rng() % 33) * 65535 / 32 + 1);
        default:
            return std::uint16_t(rng());
        }
    };
    for (int k = 0; k < 3; ++k)
        in[k] = round % 2 ? special() : std::uint16_t(rng());
    if (round % 5 == 0)
        in[rng() % 3] = in[rng() % 3]; // tied fractions
    if (round % 7 == 0)
        in[0] = in[1] = in[2];
}

// The cell walk of the fast set-up against the plain one on a grid of
// random nodes (so that a wrong corner shows): random inputs, ends, node
// positions and tied fractions.
TEST(GridInterpInlineTest, TetrahedronSetupMatchesPlainWalk)
{
    std::mt19937 rng(34);
    for (const int outputs : {3, 4}) {
        const sGridParams p(33, 3, outputs, true);
        std::vector<std::uint16_t> table(std::size_t(33 * 33 * 33 * outputs));
        for (std::uint16_t& v : table)
            v = std::uint16_t(rng());
        for (int round = 0; round < 300000; ++round) {
            std::uint16_t in[3];
            cellInput(rng, round, in);
            std::uint16_t want[4] = {}, got[4] = {};
            referenceTetrahedral(p, in, table.data(), want);
            const GridDetail::Tetra t = GridDetail::tetraSetup(p, in);
            GridDetail::tetraEvalScalar<0>(t, table.data(), got, outputs);
            for (int i = 0; i < outputs; ++i)
                ASSERT_EQ(got[i], want[i]) << "in " << in[0] << ' ' << in[1] << ' ' << in[2] << " output " << i;
        }
    }
}

// Runs against one call per evaluation on the same kind of inputs: empty,
// single, odd and whole blocks of eight with a rest, the engine's output
// counts, in place where the outputs fit, the AVX2 form off and on (the
// samples after the run stay untouched).
TEST(GridInterpInlineTest, RunsMatchOneCallPerEvaluation)
{
    namespace Simd = Orvik::DataStorage::Simd;
    std::mt19937 rng(35);
    const int lengths[] = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 64, 101, 256};
    constexpr std::uint16_t kUntouched = 0xA5C3;
    for (const int outputs : {1, 3, 4, 6}) {
        const sGridParams p(33, 3, outputs, true);
        std::vector<std::uint16_t> table(std::size_t(33 * 33 * 33 * outputs));
        for (std::uint16_t& v : table)
            v = std::uint16_t(rng());
        for (const bool avx2 : {false, true}) {
            Simd::setAvx2Override(avx2 ? -1 : 0);
            if (avx2 && !Simd::avx2Available())
                continue; // the SSE2 form is all this processor runs
            int round = 0;
            for (int pass = 0; pass < 140; ++pass)
                for (const int n : lengths) {
                    std::vector<std::uint16_t> in(std::size_t(3 * n) + 8, kUntouched);
                    for (int i = 0; i < n; ++i)
                        cellInput(rng, round++, in.data() + 3 * i);
                    std::vector<std::uint16_t> want(std::size_t(outputs * n) + 8, kUntouched), got(want);
                    for (int i = 0; i < n; ++i)
                        interpTetrahedral(p, in.data() + 3 * i, want.data() + outputs * i, table.data());
                    interpTetrahedralRun(p, in.data(), got.data(), table.data(), n);
                    std::vector<std::uint16_t> inPlace(in);
                    if (outputs <= 3)
                        interpTetrahedralRun(p, inPlace.data(), inPlace.data(), table.data(), n);
                    for (std::size_t j = 0; j < want.size(); ++j) {
                        const std::size_t at = j / std::size_t(outputs);
                        ASSERT_EQ(got[j], want[j]) << "outputs " << outputs << " avx2 " << avx2 << " length " << n
                                                   << " evaluation " << at << " in " << in[3 * at] << ' '
                                                   << in[3 * at + 1] << ' ' << in[3 * at + 2];
                        if (outputs <= 3 && j < std::size_t(outputs * n)) {
                            ASSERT_EQ(inPlace[j], want[j]) << "in place, outputs " << outputs << " length " << n;
                        }
                    }
                }
            std::vector<std::uint16_t> none(8, kUntouched);
            interpTetrahedralRun(p, none.data(), none.data(), table.data(), -1);
            EXPECT_EQ(none, std::vector<std::uint16_t>(8, kUntouched)) << "a negative count converts nothing";
        }
        Simd::setAvx2Override(-1);
    }
}

// A grid of random nodes, or (ends) of nodes mostly at the ends of the
// range and around its middle, where the rounding's cases meet.
std::vector<std::uint16_t> runTestTable(const sGridParams& p, bool ends, std::mt19937& rng)
{
    const std::uint16_t values[] = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    std::vector<std::uint16_t> table(std::size_t(p.stride[2]) * std::size_t(p.samples));
    for (std::uint16_t& v : table)
        v = ends && rng() % 4 != 0 ? values[rng() % 6] : std::uint16_t(rng());
    return table;
}

// Runs against one call per evaluation where the blocks of eight meet their
// limits: nodes at the ends of the range, the largest grids the blocks take
// and the smallest they leave to the one-at-a-time form, and outputs behind
// their inputs in one buffer (as 16-bit conversions allow); AVX2 off and on.
TEST(GridInterpInlineTest, RunBlocksMatchOneCallAtTheirLimits)
{
    namespace Simd = Orvik::DataStorage::Simd;
    struct Case {
        int samples, outputs;
        bool ends;
        int behind; // samples the output starts before the input (3 outputs)
    };
    const Case cases[] = {{33, 3, true, 0},   {33, 4, true, 0},   {17, 3, false, 1}, {33, 3, true, 5},
                          {104, 3, false, 0}, {105, 3, false, 0}, {90, 4, false, 0}, {91, 4, false, 0},
                          {2, 3, true, 0},    {2, 4, false, 0}};
    std::mt19937 rng(36);
    for (const Case& c : cases) {
        const sGridParams p(c.samples, 3, c.outputs, true);
        const std::vector<std::uint16_t> table = runTestTable(p, c.ends, rng);
        const int rounds = c.samples > 33 ? 4 : 40;
        for (const bool avx2 : {false, true}) {
            Simd::setAvx2Override(avx2 ? -1 : 0);
            if (avx2 && !Simd::avx2Available())
                continue;
            int round = 0;
            for (int pass = 0; pass < rounds; ++pass)
                for (const int n : {8, 13, 24, 57, 200}) {
                    // One buffer: inputs from c.behind, outputs from 0.
                    std::vector<std::uint16_t> want(std::size_t(c.behind + std::max(3, c.outputs) * n) + 8);
                    for (int i = 0; i < n; ++i)
                        cellInput(rng, round++, want.data() + c.behind + 3 * i);
                    std::vector<std::uint16_t> got(want);
                    const std::vector<std::uint16_t> in(want);
                    if (c.behind == 0) {
                        for (int i = 0; i < n; ++i)
                            interpTetrahedral(p, in.data() + 3 * i, want.data() + c.outputs * i,
                                              table.data());
                        interpTetrahedralRun(p, in.data(), got.data(), table.data(), n);
                    } else {
                        for (int i = 0; i < n; ++i)
                            interpTetrahedral(p, want.data() + c.behind + 3 * i, want.data() + 3 * i,
                                              table.data());
                        interpTetrahedralRun(p, got.data() + c.behind, got.data(), table.data(), n);
                    }
                    for (std::size_t j = 0; j < want.size(); ++j) {
                        const std::size_t at =
                            std::min<std::size_t>(j / std::size_t(c.outputs), std::size_t(n - 1));
                        ASSERT_EQ(got[j], want[j])
                            << c.samples << " points, outputs " << c.outputs << " avx2 " << avx2 << " behind "
                            << c.behind << " length " << n << " evaluation " << at << " in "
                            << in[c.behind + 3 * at] << ' ' << in[c.behind + 3 * at + 1] << ' '
                            << in[c.behind + 3 * at + 2];
                    }
                }
        }
        Simd::setAvx2Override(-1);
    }
}

// The one-product grid position against the two-step one for every input,
// on domains from none to the largest it takes.
TEST(GridInterpInlineTest, ScaledPositionMatchesToDomain)
{
    for (const std::uint32_t domain : {0u, 1u, 2u, 3u, 16u, 32u, 254u, 255u, 4095u, 65534u, 65535u}) {
        const std::uint64_t scale = GridDetail::axisScale(domain);
        for (std::uint32_t u = 0; u <= 0xFFFF; ++u)
            ASSERT_EQ(std::uint32_t((u * scale + GridDetail::kAxisRound) >> 32),
                      GridDetail::toDomain(u * domain))
                << "domain " << domain << " u " << u;
    }
}

// The scaled set-up (and the one-call evaluation built on it) against the
// plain set-up, output by output, on grids of 2 to 65 points and 1 to 8
// outputs: every triple of ends, node positions, their neighbours and
// in-cell values (so every order of the fractions and every tie), then
// random inputs.
TEST(GridInterpInlineTest, ScaledSetupMatchesPlainSetup)
{
    std::mt19937 rng(38);
    struct Case {
        int samples, outputs;
    };
    const Case cases[] = {{2, 3}, {3, 3}, {17, 3}, {33, 3}, {65, 3}, {33, 1}, {33, 2}, {33, 4}, {9, 5}, {9, 8}};
    for (const Case& c : cases) {
        const sGridParams p(c.samples, 3, c.outputs, true);
        ASSERT_NE(p.positionScale, 0u);
        const std::vector<std::uint16_t> table = runTestTable(p, rng() % 2 == 0, rng);
        const int cell = int(rng() % std::uint32_t(p.domain));
        const auto node = [&](int k) { return std::uint16_t((k * 65535 + p.domain - 1) / p.domain); };
        const std::uint16_t lo = node(cell), hi = node(cell + 1);
        const std::uint16_t values[] = {0, 1, 0xFFFE, 0xFFFF, lo, hi, std::uint16_t(hi - 1), std::uint16_t(lo + 1),
                                        std::uint16_t(lo + (hi - lo) / 3), std::uint16_t(lo + (hi - lo) / 2),
                                        std::uint16_t(hi - (hi - lo) / 3)};
        std::vector<std::uint16_t> inputs;
        for (const std::uint16_t x : values)
            for (const std::uint16_t y : values)
                for (const std::uint16_t z : values)
                    inputs.insert(inputs.end(), {x, y, z});
        for (int round = 0; round < 6000; ++round) {
            std::uint16_t in[3];
            cellInput(rng, round, in);
            inputs.insert(inputs.end(), in, in + 3);
        }
        for (std::size_t i = 0; i < inputs.size(); i += 3) {
            const std::uint16_t* in = inputs.data() + i;
            std::uint16_t want[8] = {}, got[8] = {}, one[8] = {};
            GridDetail::tetraEvalScalar<0>(GridDetail::tetraSetup(p, in), table.data(), want, c.outputs);
            GridDetail::tetraEvalScalar<0>(GridDetail::tetraSetupScaled(p, in, p.positionScale), table.data(),
                                           got, c.outputs);
            interpTetrahedral(p, in, one, table.data());
            for (int o = 0; o < c.outputs; ++o) {
                ASSERT_EQ(got[o], want[o]) << c.samples << " points, in " << in[0] << ' ' << in[1] << ' '
                                           << in[2] << " output " << o;
                ASSERT_EQ(one[o], want[o]) << c.samples << " points, one call, in " << in[0] << ' ' << in[1]
                                           << ' ' << in[2] << " output " << o;
            }
        }
    }
}

// One call of three outputs against the plain walk on every grid of 2 to 65
// points and on grids whose strides pass 16 bits: inputs at the ends of the
// range (0 and 65535, where the call takes its other path), on nodes and
// beside them, tied, and random.
TEST(GridInterpInlineTest, OneCallOfThreeOutputsMatchesPlainWalk)
{
    std::mt19937 rng(39);
    std::vector<int> sizes;
    for (int s = 2; s <= 65; ++s)
        sizes.push_back(s);
    sizes.insert(sizes.end(), {150, 160});
    for (const int samples : sizes) {
        const sGridParams p(samples, 3, 3, true);
        ASSERT_NE(p.positionScale, 0u);
        const std::vector<std::uint16_t> table = runTestTable(p, rng() % 2 == 0, rng);
        const auto input = [&]() -> std::uint16_t {
            const int node = int(rng() % std::uint32_t(samples));
            const std::uint16_t at = std::uint16_t((node * 65535 + p.domain - 1) / p.domain);
            switch (rng() % 6) {
            case 0:
                return rng() % 2 ? 0 : 0xFFFF;
            case 1:
                return at;
            case 2:
                return std::uint16_t(at + (rng() % 2 ? 1 : -1));
            case 3:
                return std::uint16_t(65535 - rng() % 64);
            default:
                return std::uint16_t(rng());
            }
        };
        const int rounds = samples > 65 ? 200000 : 40000;
        for (int round = 0; round < rounds; ++round) {
            std::uint16_t in[3];
            for (std::uint16_t& u : in)
                u = round % 2 ? input() : std::uint16_t(rng());
            if (round % 5 == 0)
                in[rng() % 3] = in[rng() % 3];
            std::uint16_t want[3], got[4] = {0, 0, 0, 0x5A5A};
            referenceTetrahedral(p, in, table.data(), want);
            interpTetrahedral(p, in, got, table.data());
            for (int o = 0; o < 3; ++o)
                ASSERT_EQ(got[o], want[o]) << samples << " points, in " << in[0] << ' ' << in[1] << ' ' << in[2]
                                           << " output " << o;
            ASSERT_EQ(got[3], 0x5A5A) << "three outputs write three";
        }
    }
}

// The scaled form serves 3-input grids of 2 to 65536 points whose table
// stays below 2^31 samples; the others keep the plain arithmetic, and a
// one-point grid gives its node.
TEST(GridInterpInlineTest, ScaledSetupOnlyWhereItHolds)
{
    struct Case {
        int samples, inputs, outputs;
        bool scaled;
    };
    const Case cases[] = {{1, 3, 3, false},    {2, 3, 3, true},     {33, 3, 3, true},   {33, 3, 16, true},
                          {33, 4, 3, false},   {33, 1, 3, false},   {1290, 3, 1, true}, {1291, 3, 1, false},
                          {70000, 3, 3, false}};
    for (const Case& c : cases) {
        const sGridParams p(c.samples, c.inputs, c.outputs, true);
        EXPECT_EQ(p.positionScale != 0, c.scaled) << c.samples << " points, " << c.inputs << " inputs";
    }
    // A grid of one point gives its node and reads nothing past it (the
    // sanitizers see the table's end), one call at a time and in runs.
    const sGridParams one(1, 3, 3, true);
    const std::uint16_t node[3] = {0x1234, 0xFFFF, 7};
    std::vector<std::uint16_t> in, want;
    for (int k = 0; k < 17; ++k) {
        const std::uint16_t u = std::uint16_t(k * 0x1001 + (k == 16 ? 0xEFEF : 0));
        in.insert(in.end(), {u, std::uint16_t(0xFFFF - u), std::uint16_t(u ^ 0x5A5A)});
        want.insert(want.end(), node, node + 3);
    }
    for (std::size_t k = 0; k < 17; ++k) {
        std::uint16_t out[3] = {};
        interpTetrahedral(one, in.data() + 3 * k, out, node);
        EXPECT_TRUE(std::equal(out, out + 3, node)) << "one point, evaluation " << k;
        const sGridParams trilinear(1, 3, 3, false);
        std::fill(out, out + 3, 0);
        interpTrilinear(trilinear, in.data() + 3 * k, out, node);
        EXPECT_TRUE(std::equal(out, out + 3, node)) << "one point, trilinear, evaluation " << k;
    }
    std::vector<std::uint16_t> out(want.size());
    interpTetrahedralRun(one, in.data(), out.data(), node, 17);
    EXPECT_EQ(out, want);
}

#if defined(__linux__)
// Evaluations in the grid's last cell read no sample past the table, in
// runs or one call at a time, and give the plain walk's bytes: the table
// ends where an unreadable page begins.
TEST(GridInterpInlineTest, RunsReadNothingPastTheTable)
{
    namespace Simd = Orvik::DataStorage::Simd;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::mt19937 rng(37);
    for (const int outputs : {3, 4}) {
        const sGridParams p(33, 3, outputs, true);
        const std::vector<std::uint16_t> table = runTestTable(p, false, rng);
        const std::size_t bytes = table.size() * sizeof(std::uint16_t);
        const std::size_t mapped = (bytes + page - 1) / page * page;
        void* region =
            mmap(nullptr, mapped + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(region, MAP_FAILED);
        ASSERT_EQ(mprotect(static_cast<char*>(region) + mapped, page, PROT_NONE), 0);
        auto* guarded = reinterpret_cast<std::uint16_t*>(static_cast<char*>(region) + mapped - bytes);
        std::memcpy(guarded, table.data(), bytes);
        for (const bool avx2 : {false, true}) {
            Simd::setAvx2Override(avx2 ? -1 : 0);
            if (avx2 && !Simd::avx2Available())
                continue;
            // Inputs in the top cell of each axis, a third of them at 0xFFFF.
            const int n = 4096;
            std::vector<std::uint16_t> in(3 * std::size_t(n));
            for (std::uint16_t& v : in)
                v = rng() % 3 == 0 ? 0xFFFF : std::uint16_t(65535 - rng() % 2048);
            std::vector<std::uint16_t> want(std::size_t(outputs) * std::size_t(n)), got(want), one(want);
            for (int i = 0; i < n; ++i) {
                referenceTetrahedral(p, in.data() + 3 * i, table.data(), want.data() + outputs * i);
                interpTetrahedral(p, in.data() + 3 * i, one.data() + outputs * i, guarded);
            }
            interpTetrahedralRun(p, in.data(), got.data(), guarded, n);
            EXPECT_EQ(got, want) << "outputs " << outputs << " avx2 " << avx2;
            EXPECT_EQ(one, want) << "outputs " << outputs << " one call at a time";
        }
        Simd::setAvx2Override(-1);
        munmap(region, mapped + page);
    }
}
#endif

} // namespace
