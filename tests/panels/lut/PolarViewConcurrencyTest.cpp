// The LUT editor's threads: the polar view's wheel, source and scatter
// jobs (only the GUI thread starts them) and the lattice builder on the
// pool. Built a second time with ThreadSanitizer.
#include "panels/lut/PolarLattice.h"
#include "panels/lut/PolarView.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::LutGrid;
using Orvik::PolarColorModel;

TEST(PolarViewConcurrency, LatticePoolAndSerialGiveTheSameLattice)
{
    PolarColorModel pcm;
    Grid grid(12, 12);
    grid[0][0] = GridPoint{0.02f, 0.01f, 0.1f};
    for (int s = 1; s < 12; ++s)
        grid[0][s] = grid[0][0];
    grid[5][4] = GridPoint{-0.1f, 0.07f, -0.5f};
    grid[11][9] = GridPoint{0.05f, 0.0f, 0.2f};
    std::vector<float> pool, serial, seventy;
    EXPECT_TRUE(makeLUTbyOffs(pcm, PolarColorModel::Lab, grid, pool, 71));
    EXPECT_TRUE(makeLUTbyOffs(pcm, PolarColorModel::Lab, grid, serial, 71, 1 << 30));
    EXPECT_EQ(pool, serial);
    EXPECT_TRUE(makeLUTbyOffs(pcm, PolarColorModel::Lab, grid, seventy, 70));
    EXPECT_EQ(seventy.size(), std::size_t(70 * 70 * 70 * 3));
}

TEST(PolarViewConcurrency, JobsRenderAndOnlyTheGuiThreadRestartsScatter)
{
    using namespace Orvik::DataStorage;
    PolarView view;
    view.resize(400, 400);
    view.show();
    PixelPlane plane(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {32, 16});
    const std::uint8_t r = 200, g = 40, b = 10;
    plane.getChannelForOverwrite(kChRed)->fillRect(plane.rect(), &r);
    plane.getChannelForOverwrite(kChGreen)->fillRect(plane.rect(), &g);
    plane.getChannelForOverwrite(kChBlue)->fillRect(plane.rect(), &b);
    view.setSourcePlane(plane);
    view.setColorSpace(PolarView::csLab);
    view.finishJobs();
    EXPECT_TRUE(view.wheelReady());
    EXPECT_TRUE(view.sourceReady());
    EXPECT_TRUE(view.scatterReady());
    EXPECT_EQ(view.scatterStarts(), 1);
    // A model change restarts the scatter on a ready source.
    view.setColorSpace(PolarView::csYUV);
    EXPECT_FALSE(view.scatterReady());
    view.finishJobs();
    EXPECT_EQ(view.scatterStarts(), 2);
    EXPECT_TRUE(view.scatterReady());
    // A new source in flight while the model changes again: one more
    // scatter, started from the GUI thread once the source is done.
    view.setSourcePlane(plane);
    view.setColorSpace(PolarView::csHSL);
    view.finishJobs();
    EXPECT_EQ(view.scatterStarts(), 3);
    EXPECT_TRUE(view.scatterReady());
    view.repaint();
}

TEST(PolarViewConcurrency, DestroyedWhileJobsRun)
{
    using namespace Orvik::DataStorage;
    PixelPlane plane(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {300, 200});
    for (int round = 0; round < 3; ++round) {
        auto view = std::make_unique<PolarView>();
        view->resize(300, 300);
        view->setSourcePlane(plane);
        view->setColorSpace(PolarView::csHCY);
        view->repaint();
        if (round == 1)
            view->setSourcePlane(plane);
        view.reset(); // cancels and joins every job
    }
    SUCCEED();
}
