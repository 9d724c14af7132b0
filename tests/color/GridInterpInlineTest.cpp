// The SSE2 blend of a tetrahedral node against the scalar rule: end values,
// end weights (negative sums, ties, a single corner) and random cells.

#include "color/GridInterpInline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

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
