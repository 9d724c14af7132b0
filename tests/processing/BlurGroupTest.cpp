// The stripe groups handed from the vertical to the horizontal direction
// change only the order of the work: whatever their height (the automatic
// choice, the former fixed 8 rows, odd heights, one group for all), every
// element of the result is the same, for random data with uniform runs,
// odd widths, sub-rectangles, in place and each element type.

#include "BlurGroupCases.h"

#include "processing/ChannelBlur.h"
#include "processing/simd/BoxPass.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/JobsPool.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::BlurGroupCases;

TEST(BlurGroups, EveryGroupHeightGivesTheSameElements)
{
    const GroupCase cases[] = {
        {-1, 333, 1201, 2.0f, 2.0f, {}, false},
        {-1, 129, 1100, 1.0f, 1.0f, {}, true},
        {-1, 517, 1090, 2.0f, 3.0f, {37, 70, 450, 1001}, false},
        {-1, 65, 1279, 0.5f, 5.0f, {}, false},
        {-1, 250, 1150, 25.0f, 2.0f, {}, false},
        {-2, 201, 1111, 2.0f, 2.0f, {}, false},
        {-3, 190, 1093, 2.0f, 1.5f, {3, 0, 190, 900}, true},
    };
    unsigned seed = 5;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << "x" << c.height << ", radii "
                                        << c.radiusX << "/" << c.radiusY);
        const DataChannel src = groupSource(c, seed++);
        const DataChannel former = blurWithGroups(c, src, 8);
        for (int rows : {0, 1, 3, 16, 64}) {
            SCOPED_TRACE(testing::Message() << "group rows " << rows);
            EXPECT_EQ(countDiffering(c, blurWithGroups(c, src, rows), former), 0);
        }
    }
}

// The vertical passes in one sweep, a few positions behind each other,
// against the rings of whole tiles they replace: lags of one to three
// chunks, uniform runs (settled and unread tiles, sums started below the
// top), bands ending inside a tile and inside a chunk, pauses at every
// group height, with vectors and without.
TEST(BlurGroups, OneSweepGivesTheRingsElements)
{
    const GroupCase cases[] = {
        {-1, 333, 1201, 2.0f, 2.0f, {}, false},
        {-1, 129, 1100, 1.0f, 1.0f, {}, true},
        {-1, 517, 1093, 5.0f, 3.0f, {37, 70, 450, 1001}, false},
        {-1, 65, 1279, 2.0f, 9.0f, {}, false},
        {-1, 250, 1150, 3.0f, 20.0f, {}, false},
        {-1, 97, 1030, 0.0f, 4.0f, {}, false},
        {-2, 201, 1111, 2.0f, 2.0f, {}, false},
        {-3, 190, 1093, 2.0f, 1.5f, {3, 0, 190, 900}, true},
        {-3, 70, 1187, 1.0f, 12.0f, {}, false},
    };
    unsigned seed = 11;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << "x" << c.height << ", radii "
                                        << c.radiusX << "/" << c.radiusY);
        const DataChannel src = groupSource(c, seed++);
        // Portable, SSE2, AVX2 where the processor has it.
        for (int mode : {0, 1, 2}) {
            setSSEOverride(mode > 0 ? 1 : 0);
            Simd::setAvx2Override(mode == 1 ? 0 : -1);
            const DataChannel rings = blurWithGroups(c, src, 0, 0);
            for (int rows : {0, 1, 3, 64}) {
                SCOPED_TRACE(testing::Message() << "group rows " << rows << ", mode " << mode);
                EXPECT_EQ(countDiffering(c, blurWithGroups(c, src, rows, 1), rings), 0);
            }
            setSSEOverride(-1);
            Simd::setAvx2Override(-1);
        }
    }
}

// The horizontal bands following the vertical ones through a ring of
// handed columns, against whole stripes handed at once: blocks of one to
// three columns (the ring wraps many times), group heights, radii up to
// the sweep's limit (and one above it, which keeps the stripes), uniform
// runs and transitions (a run of two tiles before a step settles only its
// first), sub-rectangles that skip stripes, in place, with vectors and
// without.
TEST(BlurGroups, FusedBandsGiveTheStripesElements)
{
    const GroupCase cases[] = {
        {-1, 1000, 333, 2.0f, 2.0f, {}, false},
        {-1, 333, 1201, 2.0f, 2.0f, {}, true},
        {-1, 517, 700, 5.0f, 3.0f, {37, 270, 450, 601}, false},
        {-1, 901, 260, 24.0f, 24.0f, {}, false},
        {-1, 700, 190, 24.5f, 2.0f, {}, false},
        {-1, 645, 131, 1.0f, 9.0f, {0, 0, 645, 60}, false},
        {-2, 777, 211, 2.0f, 2.0f, {}, false},
        {-3, 590, 393, 2.0f, 1.5f, {3, 0, 590, 300}, true},
        {-3, 1030, 77, 12.0f, 0.0f, {}, false},
    };
    unsigned seed = 17;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << "x" << c.height << ", radii "
                                        << c.radiusX << "/" << c.radiusY);
        const DataChannel src = groupSource(c, seed, seed % 2 ? 128 : 200);
        ++seed;
        for (int mode : {0, 1, 2}) {
            setSSEOverride(mode > 0 ? 1 : 0);
            Simd::setAvx2Override(mode == 1 ? 0 : -1);
            const DataChannel stripes = blurWithGroups(c, src, 0, -1, 0);
            for (int rows : {0, 1, 3}) {
                for (int columns : {-1, 1, 2, 3}) {
                    SCOPED_TRACE(testing::Message() << "group rows " << rows << ", columns " << columns
                                                    << ", mode " << mode);
                    // The default: the ring on one thread.
                    const int threads = hardwareThreads;
                    if (columns < 0)
                        hardwareThreads = 1;
                    const DataChannel fused = blurWithGroups(c, src, rows, -1, columns);
                    hardwareThreads = threads;
                    EXPECT_EQ(countDiffering(c, fused, stripes), 0);
                }
            }
            setSSEOverride(-1);
            Simd::setAvx2Override(-1);
        }
    }
}
