// The source-over through a given blend value that composites the component
// blend modes: every type combination against a double-precision reference,
// and the refused type pairings.

#include "OperationHarness.h"
#include "processing/OperationFactories.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

double componentFull(int type)
{
    return type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
}

// Integer results must be exact unless the reference lies within 1e-3 of an
// 8-bit step (1e-3 / 255 normalised) of a rounding tie, where one step
// either way is accepted: single-precision arithmetic cannot place 16-bit
// results more finely. Floats within 1e-6.
::testing::AssertionResult closeToReference(int type, double got, double ref)
{
    if (type == -3) {
        if (std::fabs(got - ref) <= 1e-6)
            return ::testing::AssertionSuccess();
    } else {
        const double scaled = std::min(std::max(ref * componentFull(type), 0.0), componentFull(type));
        const double rounded = std::floor(scaled + 0.5);
        const double window = 1e-3 / 255.0 * componentFull(type);
        const bool nearTie = std::fabs(scaled - std::floor(scaled) - 0.5) < window;
        if (got == rounded || (nearTie && std::fabs(got - rounded) <= 1))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", reference " << ref;
}

} // namespace

TEST(ComponentBlendOperation, EveryTypeCombinationMatchesTheSourceOverReference)
{
    std::mt19937 rng(17);
    for (int r : kCodes)
        for (int b : kCodes)
            for (int s : kCodes)
                for (int sa : kCodes)
                    for (float opacity : {0.0f, 0.5f, 1.0f}) {
                        SCOPED_TRACE(testing::Message() << r << b << s << sa << " o " << opacity);
                        ProcessingPtr op = createProcessing_HSL(r, b, b, s, sa, -3);
                        ASSERT_TRUE(op);
                        op->setOpacity(opacity);
                        Block d(r), bc(b), ba(b), lc(s), la(sa), bv(-3);
                        const int alphas[] = {0, 1, 128, 254, 255};
                        for (int i = 0; i < 64; ++i) {
                            auto draw = [&](int type) {
                                return type == -3 ? double(float(std::uniform_real_distribution<double>(0, 1)(rng)))
                                                  : double(std::uniform_int_distribution<int>(0, int(componentFull(type)))(rng));
                            };
                            auto alpha = [&](int type, int k) {
                                return type == -1 ? k : type == -2 ? k * 257.0 : double(float(k / 255.0));
                            };
                            bc.set(i, draw(b));
                            lc.set(i, draw(s));
                            ba.set(i, alpha(b, alphas[i % 5]));
                            la.set(i, alpha(sa, alphas[(i / 5) % 5]));
                            bv.set(i, double(float(std::uniform_real_distribution<double>(0, 1)(rng))));
                        }
                        op->process6(d.data(), bc.data(), ba.data(), lc.data(), la.data(), bv.data(), ISize{64, 1}, 0);
                        for (int i = 0; i < 64; ++i) {
                            const double as = la.get(i) / componentFull(sa) * opacity;
                            const double ab = ba.get(i) / componentFull(b);
                            const double ar = as + ab - as * ab;
                            const double sv = lc.get(i) / componentFull(s), bvv = bc.get(i) / componentFull(b);
                            if (ar == 0) {
                                // The backdrop sample converted as storage converts.
                                const double x = bc.get(i);
                                const double want = b == r ? x
                                                    : r == -3 ? double(float(x) * float(1.0 / componentFull(b)))
                                                    : b == -3 ? std::floor(double(float(float(x) * float(componentFull(r))) + 0.5f))
                                                    : r == -2 ? x * 257
                                                              : std::floor((x + 127) / 257);
                                EXPECT_EQ(d.get(i), want) << "element " << i;
                                continue;
                            }
                            const double ref = (sv * as * (1 - ab) + bvv * ab * (1 - as) + bv.get(i) * as * ab) / ar;
                            EXPECT_TRUE(closeToReference(r, d.get(i), ref)) << "element " << i;
                        }
                    }
}

TEST(ComponentBlendOperation, RefusesMismatchedBackdropAlphaAndNonFloatBlendValues)
{
    Orvik::Test::CriticalLogCapture log;
    try {
        createProcessing_HSL(-1, -1, -2, -1, -1, -3);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assert a1 channelType same as x1 channelType");
    }
    try {
        createProcessing_HSL(-1, -1, -1, -1, -1, -1);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assert x3 channelType same as x1 channelType");
    }
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.ds: Assert a1 channelType same as x1 channelType\n");
    EXPECT_FALSE(createProcessing_HSL(-1, -4, -4, -1, -1, -3));
    ProcessingPtr op = createProcessing_HSL(-2, -1, -1, -3, -2, -3);
    const int expected[] = {-2, -1, -1, -3, -2, -3, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(op->getArgType(i), expected[i]);
}
