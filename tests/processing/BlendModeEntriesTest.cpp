// The multiply, darken, colour burn, colour dodge, lighten, hard light,
// overlay, plus, screen, difference, divide, exclusion, subtract and soft
// light operations hand gated blocks to the SSE2 kernel of their own element
// types: member i of each family, run at processor level 1, writes what
// kernel i of the mode's table writes.

#include "OperationHarness.h"

#include "processing/CombinerOperations.h"
#include "processing/simd/BlendModeKernels.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <random>

namespace Orvik::DataStorage::Simd {
// Declarations are enough here, because the lane types serve only as template arguments that
// select a mode's kernel table.
struct ColorBurnLanes;
struct ColorDodgeLanes;
struct DarkenLanes;
struct DifferenceLanes;
struct DivideLanes;
struct ExclusionLanes;
struct HardLightLanes;
struct LightenLanes;
struct MultiplyLanes;
struct OverlayLanes;
struct PlusLanes;
struct ScreenLanes;
struct SoftLightLanes;
struct SubtractLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace BlendModeEntriesTests {

TEST(BlendModeEntries, EveryMemberReachesTheKernelOfItsIndex)
{
    using Factory = ProcessingPtr (*)(int, int, int, int, int);
    // Each row pairs a mode's factory with the kernel table of the same mode; a row that mixed two
    // modes would compare unrelated results.
    const struct {
        Factory factory;
        Simd::BlendModeMember (*member)(int);
    } modes[] = {{&createProcessing_multiply, &Simd::BlendModeKernel<Simd::MultiplyLanes>::member},
                 {&createProcessing_darken, &Simd::BlendModeKernel<Simd::DarkenLanes>::member},
                 {&createProcessing_color_burn, &Simd::BlendModeKernel<Simd::ColorBurnLanes>::member},
                 {&createProcessing_color_dodge, &Simd::BlendModeKernel<Simd::ColorDodgeLanes>::member},
                 {&createProcessing_lighten, &Simd::BlendModeKernel<Simd::LightenLanes>::member},
                 {&createProcessing_hard_light, &Simd::BlendModeKernel<Simd::HardLightLanes>::member},
                 {&createProcessing_overlay, &Simd::BlendModeKernel<Simd::OverlayLanes>::member},
                 {&createProcessing_difference, &Simd::BlendModeKernel<Simd::DifferenceLanes>::member},
                 {&createProcessing_divide, &Simd::BlendModeKernel<Simd::DivideLanes>::member},
                 {&createProcessing_exclusion, &Simd::BlendModeKernel<Simd::ExclusionLanes>::member},
                 {&createProcessing_subtract, &Simd::BlendModeKernel<Simd::SubtractLanes>::member},
                 {&createProcessing_plus, &Simd::BlendModeKernel<Simd::PlusLanes>::member},
                 {&createProcessing_screen, &Simd::BlendModeKernel<Simd::ScreenLanes>::member},
                 {&createProcessing_soft_light, &Simd::BlendModeKernel<Simd::SoftLightLanes>::member}};
    // One generator with a fixed seed feeds all the modes in turn, so a failure repeats, but
    // moving a row of the table changes the data that later modes see.
    std::mt19937 rng(81);
    CpuLevelScope level(1);
    for (const auto& mode : modes)
        for (int i = 0; i < 81; ++i) {
            // The index is read as four base-3 digits, the result type first. Member 50 has the
            // digits 1, 2, 1, 2, which gives a = -2, b = -3, c = -2 and d = -3.
            const int a = -1 - i / 27, b = -1 - i / 9 % 3, c = -1 - i / 3 % 3, d = -1 - i % 3;
            ProcessingPtr op = mode.factory(a, b, b, c, d);
            ASSERT_TRUE(op);
            op->setOpacity(0.7f);
            Block bc(b), ab(b), sc(c), la(d), viaOperation(a), viaKernel(a);
            auto draw = [&](int type) {
                const double u = Orvik::TestSupport::unitDraw(rng);
                return type == -1 ? std::floor(u * 255) : type == -2 ? std::floor(u * 65535) : u;
            };
            for (int k = 0; k < 4096; ++k) {
                bc.set(k, draw(b));
                // Both alphas are zero at the same places, the first 16 of every 48 elements, so
                // whole aligned groups of 16 have a result alpha of zero.
                ab.set(k, k % 48 < 16 ? 0.0 : draw(b));
                sc.set(k, draw(c));
                la.set(k, k % 48 < 16 ? 0.0 : draw(d));
            }
            op->process5(viaOperation.data(), bc.data(), ab.data(), sc.data(), la.data(), ISize{64, 64}, 0);
            const Simd::BlockSize size{64, 64};
            // The opacity must equal the one set on the operation above, and the 64 by 64 size
            // covers the same 4096 elements.
            mode.member(i).kernel(&size, 16, 0.7f, 0, viaKernel.data(), bc.data(), ab.data(), sc.data(), la.data());
            // The comparison is exact, with no step of tolerance, and a NaN on both sides would
            // also count as a difference.
            for (int k = 0; k < 4096; ++k)
                if (viaOperation.get(k) != viaKernel.get(k)) {
                    ADD_FAILURE() << "member " << i << " element " << k << ": " << viaOperation.get(k) << " vs "
                                  << viaKernel.get(k);
                    // One report per member is enough; the failure is not fatal, so the remaining
                    // members and modes still run.
                    break;
                }
        }
}

} // namespace BlendModeEntriesTests
