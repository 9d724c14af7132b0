// Gaussian kernel, rounding, the progress stage scope and the vector gate.

#include "processing/GaussKernel.h"
#include "processing/OperationTemplates.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace Orvik::DataStorage;

TEST(RoundToInt, HalvesGoAwayFromZero)
{
    // The value 0.49999997f is 0.5 - 2^-25. Adding 0.5f in float gives a tie that rounds to 1.0,
    // which is why 1 is expected although the input lies below one half. Values beyond the int
    // range, such as 3e9, must saturate at the limits.
    struct Case {
        float x;
        int expected;
    } cases[] = {{2.5f, 3},  {-2.5f, -3}, {0.5f, 1},           {-0.5f, -1}, {0.0f, 0},
                 {0.49999997f, 1}, {1.4f, 1}, {-1.4f, -1}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(roundToInt(c.x), c.expected) << c.x;
    EXPECT_EQ(roundToInt(std::nanf("")), 0);
}

TEST(GaussKernel, SizesAndNormalisation)
{
    // The cap applies before the count is made odd, so the kernel may exceed maxSize by one: sigma
    // 10 asks for 61 taps, is cut to 30 and becomes 31, and a cap of 2 becomes 3. A cap of 1 is
    // already odd and stays.
    struct Case {
        float sigma;
        int maxSize;
        std::size_t taps;
    } cases[] = {{0.5f, 30, 5}, {0.1f, 30, 3}, {10.0f, 30, 31}, {1.0f, 1, 1}, {1.0f, 2, 3},
                 {1.0f, 30, 7}}; // 6 sigma + 1 taps, made odd
    for (const Case& c : cases) {
        std::vector<float> k;
        makeGaussKernel(k, c.sigma, c.maxSize);
        ASSERT_EQ(k.size(), c.taps) << c.sigma;
        EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-6);
        const std::size_t mid = k.size() / 2;
        for (std::size_t i = 0; i < k.size(); ++i) {
            // Symmetry is compared exactly, so both halves must hold identical floats and not
            // merely close ones.
            EXPECT_EQ(k[i], k[k.size() - 1 - i]);
            EXPECT_LE(k[i], k[mid]);
        }
    }
    std::vector<float> one;
    makeGaussKernel(one, 1.0f, 1);
    EXPECT_EQ(one[0], 1.0f);
    std::vector<float> narrow;
    makeGaussKernel(narrow, 0.1f, 30);
    // With sigma 0.1 the neighbour lies one element away, so its exponent is -1 / (2 x 0.01) =
    // -50. Taking the ratio to the centre cancels the normalisation.
    EXPECT_NEAR(narrow[0] / narrow[1], std::exp(-50.0), 1e-25);
}

TEST(ProgressStageScope, NestsAndRestoresTheEnclosingStage)
{
    ProgressData p;
    p.setStepCount(10);
    p.beginPhase(0.4);
    for (int i = 0; i < 5; ++i)
        p.step();
    EXPECT_NEAR(p.fraction(), 0.2, 1e-12);
    {
        // The new stage starts from the fraction reached, 0.2, and keeps the phase weight 0.4 with
        // its own step count. One step of two therefore gives 0.4.
        auto guard = ProgressData::scopedStage(&p);
        p.setStepCount(2);
        p.step();
        EXPECT_NEAR(p.fraction(), 0.2 + 0.4 * 0.5, 1e-12);
        {
            auto inner = ProgressData::scopedStage(&p);
            p.setStepCount(4);
            p.step();
            EXPECT_NEAR(p.fraction(), 0.4 + 0.4 * 0.25, 1e-12);
        }
        // Closing the inner scope must not move the reported fraction, which stays at 0.5.
        EXPECT_NEAR(p.fraction(), 0.4 + 0.4 * 0.25, 1e-12);
    }
    // Base 0.2 + 0.4 = 0.6, weight 0.4, counter at 0.
    EXPECT_EQ(p.stepsDone(), 0);
    // One step adds 0.04, a tenth of the weight, which shows that the step count of 10 came back
    // and not the 2 or 4 set inside the scopes.
    p.step();
    EXPECT_NEAR(p.fraction(), 0.6 + 0.4 * 0.1, 1e-12);

    ProgressData flat(true);
    flat.setStepCount(4);
    {
        auto guard = ProgressData::scopedStage(&flat);
        flat.step();
    }
    // Built with true, the object still shows the step taken inside the scope as 1 of 4 after the
    // guard has gone.
    EXPECT_EQ(flat.fraction(), 0.25);
    // A null progress pointer must be accepted both here and when the guard is destroyed at the
    // end of the test.
    auto none = ProgressData::scopedStage(nullptr);
    (void)none;
}
