// Changes that reach the thread while it computes: the last request always
// ends up computed, and its result is the one a quiet run gives.
#include "ChromaThreadSupport.h"

#include <gtest/gtest.h>

using namespace ChromaThreadTest;

namespace {

// Gives the reference alpha for the test below: a fresh thread gets one request and no change
// while it runs. A missing result is only reported here, and the samples are read all the same.
std::vector<std::uint8_t> quietResult(const PixelPlane& source, const ChromaKeyParams& p)
{
    calcThread t;
    t.setSource(source, initialMaskOf(source.width(), source.height(), 255));
    t.request(p);
    runToEnd(t);
    EXPECT_TRUE(t.resultReady.load());
    return readAll<std::uint8_t>(t.alphaChannel);
}

} // namespace

TEST(ChromaKeyThreadConcurrency, LastChangeWinsWithOrWithoutInterrupt)
{
    const PixelPlane source = keyedLayer(512, 384);
    ChromaKeyParams b = greenKey(30, 60);
    b.smartBlur = 2;
    const auto expected = quietResult(source, b);
    for (bool interrupt : {false, true}) {
        for (int round = 0; round < 4; ++round) {
            calcThread t;
            t.setSource(source, initialMaskOf(512, 384, 255));
            ChromaKeyParams a = greenKey();
            // Unlike b, which asks for a smart blur of 2, so the two records never compare equal.
            a.smartBlur = 5;
            t.request(a);
            t.start();
            // Round 0 sends b right after start(); rounds 1 to 3 wait about 2, 4 and 6 ms first,
            // so the change can land at different points of the run of a.
            if (round > 0)
                QThread::usleep(unsigned(round * 2000));
            t.request(b);
            if (interrupt)
                t.interrupt();
            finishLikeThePanel(t);
            ASSERT_TRUE(t.resultUsable()) << interrupt << round;
            {
                std::lock_guard<std::mutex> lock(t.mutex);
                EXPECT_EQ(t.computed, b);
            }
            EXPECT_EQ(readAll<std::uint8_t>(t.alphaChannel), expected) << interrupt << round;
        }
    }
}
