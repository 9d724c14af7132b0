// The plane form of the block driver, with a filter simple enough to check
// every sample: each output is its source sample plus one.
#include "algorithms/MegatileProcessing.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// Reads each inner sample at its place in the outer block; cancels the
// record during block cancelIn (counting from 1) and still completes it.
class PlusOne : public Orvik::MegatileProcessing<unsigned char, unsigned char> {
public:
    using MegatileProcessing::MegatileProcessing;
    bool processMegatile(const IRect& outer, const unsigned char* src, const IRect& inner, unsigned char* dst,
                         ProgressData* progress) override
    {
        for (int y = inner.top; y < inner.bottom; ++y)
            for (int x = inner.left; x < inner.right; ++x)
                dst[std::size_t(y - inner.top) * inner.width() + std::size_t(x - inner.left)] = static_cast<
                    unsigned char>(src[std::size_t(y - outer.top) * outer.width() + std::size_t(x - outer.left)] + 1);
        if (++blocks == cancelIn)
            progress->cancel();
        return true;
    }
    int blocks = 0, cancelIn = -1;
};

} // namespace

TEST(PlaneBlocks, ACancellationKeepsTheBlocksWrittenBeforeIt)
{
    // 1600 wide: two blocks of 800 side by side. A record cancelled during
    // the last block still makes the run report it.
    const int w = 1600, h = 10;
    const PixelFormat grey(ChannelSet::of(kChGray), kTypeUInt8);
    std::mt19937 rng(3);
    std::vector<unsigned char> v(std::size_t(w) * h);
    for (auto& s : v)
        s = static_cast<unsigned char>(rng() % 200);
    PixelPlane src(ChannelSet::of(kChGray), kTypeUInt8, ISize{w, h});
    tSetData(src, src.rect(), v.data(), unsigned(w), grey);
    struct Case {
        bool cancelledBefore;
        int cancelIn;
        bool finished;
        int writtenUpTo; // columns holding the result
    };
    for (const Case& c : {Case{false, -1, true, w}, Case{true, -1, false, 0}, Case{false, 1, false, 800},
                          Case{false, 2, false, w}}) {
        PixelPlane dst(ChannelSet::of(kChGray), kTypeUInt8, ISize{w, h});
        const unsigned char zero = 0;
        dst.fillRect(dst.rect(), &zero, grey);
        PlusOne filter(&src, &dst, ChannelSet::of(kChGray), 1);
        filter.cancelIn = c.cancelIn;
        ProgressData progress;
        if (c.cancelledBefore)
            progress.cancel();
        EXPECT_EQ(filter.run(src.rect(), &progress), c.finished);
        std::vector<unsigned char> out(v.size());
        tGetData(dst, dst.rect(), out.data(), unsigned(w), grey);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                ASSERT_EQ(out[i], x < c.writtenUpTo ? v[i] + 1 : 0)
                    << "at " << x << "," << y << " cancelled in " << c.cancelIn << " before " << c.cancelledBefore;
            }
    }
}
