// The quick-selection colour test and pens: the tolerance limits, pen pixels
// that never start a wave, the painting rim, stroke splitting and the
// recorded dirty tiles.
#include "tools/quickselect/ColorPotting.h"
#include "tools/quickselect/SmartToolCore.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr std::uint32_t kLabSet = (1u << 9) | (1u << 10) | (1u << 11);

// A Lab plane filled with one colour.
PixelPlane labOf(ISize size, int l, int a, int b)
{
    PixelPlane p(ChannelSet(kLabSet), kTypeUInt8, size);
    const int v[3] = {l, a, b};
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t s = std::uint8_t(v[k]);
        p.getWritableChannel(9 + k)->fillRect(p.rect(), &s);
    }
    return p;
}

void paintLab(PixelPlane& p, const IRect& r, int l, int a, int b)
{
    const int v[3] = {l, a, b};
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t s = std::uint8_t(v[k]);
        p.getWritableChannel(9 + k)->fillRect(r, &s);
    }
}

std::uint8_t sampleOf(const DataChannel& c, int x, int y)
{
    std::uint8_t v = 0;
    getData(c, {x, y, x + 1, y + 1}, &v, 1);
    return v;
}

SmartToolCore coreOf(ISize size, const PixelPlane* lab, int lambda)
{
    SmartToolCore c;
    c.m_regionMap = DataChannel(size, kTypeUInt8);
    c.m_selectionCopy = DataChannel(size, kTypeUInt8);
    c.m_labPlane = lab;
    c.m_lambda = lambda;
    return c;
}

// Counts the unsplit stroke pieces by their log line.
int g_strokeLines = 0;
void countStrokeLines(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    if (msg.startsWith(QStringLiteral("SmartTool::penStroke()")))
        ++g_strokeLines;
}

} // namespace

TEST(SmartPens, ColourLimitsPerTolerance)
{
    struct Case {
        int lambda, channel, limit;
    };
    // a (and b) may differ by the limit; L by the larger limit.
    const Case cases[] = {{25, 10, 9}, {25, 11, 9}, {25, 9, 36}, {100, 10, 19},
                          {100, 9, 72}, {1, 10, 1},  {1, 9, 7}};
    for (const Case& c : cases) {
        PixelPlane lab = labOf({4, 1}, 100, 100, 100);
        for (int k = 0; k < 3; ++k) {
            std::uint8_t v[2] = {100, 100};
            if (9 + k == c.channel) {
                v[0] = std::uint8_t(100 + c.limit);
                v[1] = std::uint8_t(100 + c.limit + 1);
            }
            setData(*lab.getWritableChannel(9 + k), {1, 0, 3, 1}, v, 2);
        }
        DataChannel map({4, 1}, kTypeUInt8);
        cByColorPotting<unsigned char> wave(map, lab, 4 * c.lambda);
        wave.setSeed({0, 0});
        wave.prepareTile(0);
        EXPECT_TRUE(wave.acceptPoint({1, 0})) << c.lambda << " " << c.channel;
        EXPECT_FALSE(wave.acceptPoint({2, 0})) << c.lambda << " " << c.channel;
    }
}

TEST(SmartPensDeathTest, PrepareTileBeyondTheGridIsFatal)
{
    PixelPlane lab = labOf({64, 64}, 0, 0, 0);
    DataChannel map({64, 64}, kTypeUInt8);
    cByColorPotting<unsigned char> wave(map, lab, 100);
    EXPECT_DEATH(wave.prepareTile(1), "prepareTile");
}

TEST(SmartPens, FarPenPixelsJoinWithoutGrowing)
{
    // Left of x = 100 colour A, right of it B, far apart; a dab on the border.
    PixelPlane lab = labOf({200, 100}, 100, 100, 100);
    paintLab(lab, {100, 0, 200, 100}, 100, 200, 100);
    SmartToolCore core = coreOf({200, 100}, &lab, 25);
    core.penCircle(0, 98.5f, 50.5f, 5.0f);
    int inB = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint8_t v = sampleOf(core.m_regionMap, x, y);
            if (x < 100)
                ASSERT_EQ(v, 255) << x << "," << y; // A grew whole
            else
                inB += v == 255;
        }
    // B joins only under the pen: the disc's pixels right of the border.
    int discB = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            discB += (x - 98.0) * (x - 98.0) + (y - 50.0) * (y - 50.0) <= 25.0;
    EXPECT_EQ(inB, discB);
    EXPECT_GT(inB, 0);
    EXPECT_EQ(core.m_dirtyRegion.boundingRect(), (IRect{0, 0, 128, 100})); // whole tiles
}

TEST(SmartPens, PaintingRim)
{
    struct Case {
        int mode, before, x, y, after;
        float r;
    };
    const Case cases[] = {
        {1, 0, 10, 10, 255, 2.5f},   // centre
        {1, 0, 12, 10, 255, 2.5f},   // distance 2 <= r - 0.5
        {1, 0, 13, 10, 0, 2.5f},     // distance 3: coverage 0
        {1, 0, 12, 12, 44, 2.5f},    // coverage 3 - sqrt(8)
        {1, 0, 12, 11, 195, 2.5f},   // sqrt(5) lies in the rim: coverage 3 - sqrt(5)
        {1, 200, 12, 12, 200, 2.5f}, // never lowered in Add
        {2, 100, 13, 10, 100, 2.75f}, // coverage 0.25 gives 191: not raised in Subtract
        {2, 255, 13, 10, 191, 2.75f},
        {2, 255, 12, 10, 0, 2.75f},
    };
    // A tolerance of 0 paints whether or not a Lab copy is ready.
    const PixelPlane lab = labOf({40, 40}, 50, 50, 50);
    for (const PixelPlane* l : {static_cast<const PixelPlane*>(nullptr), &lab})
        for (const Case& c : cases) {
            SmartToolCore core = coreOf({40, 40}, l, 0);
            const std::uint8_t before = std::uint8_t(c.before);
            core.m_selectionCopy.fillRect(core.m_selectionCopy.rect(), &before);
            core.penCircle(c.mode, 10.5f, 10.5f, c.r);
            EXPECT_EQ(sampleOf(core.m_selectionCopy, c.x, c.y), c.after) << c.x << "," << c.y << " lab " << bool(l);
        }
}

// A painted stroke reaches as far below its line as above it: pixels within
// r - 0.5 of the segment from (9.5, 19.5) to (29.5, 19.5) are full, those
// r + 0.5 away empty; past the ends sqrt(4.5^2 + 0.5^2) leaves 0.972 (248).
TEST(SmartPens, PaintedStrokeIsSymmetric)
{
    SmartToolCore core = coreOf({64, 64}, nullptr, 0);
    core.penStroke(1, 10.f, 20.f, 30.f, 20.f, 5.f);
    struct Case {
        int x, y, v;
    };
    const Case cases[] = {{20, 15, 255}, {20, 24, 255}, {20, 14, 0}, {20, 25, 0},
                          {34, 19, 248}, {35, 19, 0}, {5, 19, 248}, {4, 19, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(sampleOf(core.m_selectionCopy, c.x, c.y), c.v) << c.x << "," << c.y;
}

// The same disc painted again finds every rim pixel at its value already:
// nothing changes and nothing is recorded, in Add and in Subtract.
TEST(SmartPens, RepaintingTheSameDiscRecordsNothing)
{
    for (const int mode : {1, 2}) {
        SmartToolCore core = coreOf({40, 40}, nullptr, 0);
        const std::uint8_t before = mode == 2 ? 255 : 0;
        core.m_selectionCopy.fillRect(core.m_selectionCopy.rect(), &before);
        core.penCircle(mode, 10.5f, 10.5f, 2.5f);
        ASSERT_FALSE(core.m_dirtyRegion.isEmpty()) << mode;
        core.m_dirtyRegion.clear();
        core.penCircle(mode, 10.5f, 10.5f, 2.5f);
        EXPECT_TRUE(core.m_dirtyRegion.isEmpty()) << mode;
    }
}

TEST(SmartPens, EqualStrokeEndsChangeNothing)
{
    PixelPlane lab = labOf({64, 64}, 50, 50, 50);
    for (int lambda : {0, 25}) {
        SmartToolCore core = coreOf({64, 64}, &lab, lambda);
        core.penStroke(1, 20.f, 20.f, 20.f, 20.f, 5.f);
        EXPECT_TRUE(core.m_dirtyRegion.isEmpty());
        std::uint8_t v = 1;
        EXPECT_TRUE(core.m_regionMap.isUniform(&v) && v == 0);
        EXPECT_TRUE(core.m_selectionCopy.isUniform(&v) && v == 0);
    }
}

TEST(SmartPens, LongDiagonalIsSplitHorizontalNever)
{
    SmartToolCore core = coreOf({1024, 1024}, nullptr, 0);
    const QtMessageHandler previous = qInstallMessageHandler(&countStrokeLines);
    g_strokeLines = 0;
    core.penStroke(1, 0.f, 0.f, 1000.f, 1000.f, 5.f);
    const int diagonal = g_strokeLines;
    g_strokeLines = 0;
    core.penStroke(1, 0.f, 500.f, 1000.f, 500.f, 5.f);
    const int horizontal = g_strokeLines;
    qInstallMessageHandler(previous);
    EXPECT_GE(diagonal, 16);
    EXPECT_EQ(horizontal, 1);
    // The split pieces leave no gap along the diagonal.
    for (int i = 0; i < 1000; i += 7)
        ASSERT_EQ(sampleOf(core.m_selectionCopy, i, i), 255) << i;
}

TEST(SmartPens, WholeCoveredTilesAreRecorded)
{
    // Tile (1, 1) lies wholly inside the disc and is empty; all else is already full.
    SmartToolCore core = coreOf({256, 256}, nullptr, 0);
    const std::uint8_t full = 255, none = 0;
    core.m_selectionCopy.fillRect(core.m_selectionCopy.rect(), &full);
    core.m_selectionCopy.fillRect({64, 64, 128, 128}, &none);
    core.penCircle(1, 128.f, 128.f, 100.f);
    ASSERT_EQ(core.m_dirtyRegion.rects().size(), 1u);
    EXPECT_EQ(core.m_dirtyRegion.rects().front(), (IRect{64, 64, 128, 128}));
    std::uint8_t v = 0;
    EXPECT_TRUE(core.m_selectionCopy.isUniform(&v) && v == 255);
}

TEST(SmartPens, GrowthNeedsALabCopyOfTheImageSize)
{
    PixelPlane good = labOf({64, 64}, 50, 50, 50);
    PixelPlane small = labOf({32, 64}, 50, 50, 50);
    PixelPlane noB = labOf({64, 64}, 50, 50, 50);
    noB.removeChannel(11);
    PixelPlane wide = labOf({64, 64}, 50, 50, 50);
    wide.addChannel(10, kTypeUInt16);
    struct Case {
        const PixelPlane* lab;
        bool ready;
    };
    const Case cases[] = {{&good, true}, {nullptr, false}, {&small, false}, {&noB, false}, {&wide, false}};
    for (const Case& c : cases) {
        SmartToolCore core = coreOf({64, 64}, c.lab, 25);
        EXPECT_EQ(core.labReady(), c.ready);
        core.penCircle(0, 20.f, 20.f, 5.f);
        EXPECT_EQ(core.m_dirtyRegion.isEmpty(), !c.ready);
    }
}

TEST(SmartPens, PenPixelsAtTheToleranceLimitDoNotGrow)
{
    // B differs from A by exactly the limit (a squared difference of 4 x 25):
    // strictly below it grows, so B joins only under the pen.
    // B begins inside a tile, and on a tile's edge where the wave meets B's
    // tiles whole.
    for (const int edge : {100, 128}) {
        PixelPlane lab = labOf({256, 100}, 100, 100, 100);
        paintLab(lab, {edge, 0, 256, 100}, 100, 110, 100);
        SmartToolCore core = coreOf({256, 100}, &lab, 25);
        core.penCircle(0, float(edge) - 1.5f, 50.5f, 5.0f);
        int inB = 0, discB = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = edge; x < 256; ++x) {
                inB += sampleOf(core.m_regionMap, x, y) == 255;
                discB += (x - (edge - 2.0)) * (x - (edge - 2.0)) + (y - 50.0) * (y - 50.0) <= 25.0;
            }
        EXPECT_EQ(inB, discB) << edge;
        EXPECT_EQ(sampleOf(core.m_regionMap, 0, 0), 255) << edge;
    }
}
