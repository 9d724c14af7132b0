// The invert and coverage-dissolve operations: values of both invert paths,
// the dissolve threshold and mask, strength handling and refusals.

#include "ChannelHelpers.h"
#include "OperationHarness.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "support/LogCapture.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {


// The complement by the table: full - s in the source's type, then the
// conversion; float to integer rounds halves up (scalar) or to even
// (vector) and saturates, NaN giving 0.
double invertReference(int dst, int src, double s, bool even)
{
    // A float source is worked out in single precision at each step, so that the reference loses
    // the same digits as a float computation and can be compared exactly.
    if (src == -3) {
        const float c = 1.0f - float(s);
        if (dst == -3)
            return c;
        // The clamp below would let a NaN through, because comparisons with it are false, so it
        // has to be answered before that.
        if (std::isnan(c))
            return 0;
        const double x = double(float(c * float(fullOf(dst))));
        // The two roundings part at a half whose lower neighbour is even: 64.5 becomes 65 by
        // adding 0.5f and flooring but 64 by nearbyint, while 127.5 becomes 128 either way.
        const double r = even ? std::nearbyint(x) : std::floor(double(float(x + 0.5f)));
        // For an 8-bit result a source of 1.5 gives c = -0.5 and x = -127.5, which ends at 0; a
        // source of -0.5 gives 382.5, which ends at 255.
        return std::min(std::max(r, 0.0), fullOf(dst));
    }
    const double c = fullOf(src) - s;
    if (dst == src)
        return c;
    // The product with a rounded reciprocal may differ in the last bit from a division, and the
    // tests compare with EXPECT_EQ, so it must stay a product.
    if (dst == -3)
        return double(float(c) * (src == -1 ? float(1.0 / 255.0) : float(1.0 / 65535.0)));
    // Widening by 257 takes 255 to exactly 65535. Narrowing adds 127 first: source 32768 leaves c
    // = 32767, and 32894 / 257 floors to 127.
    return dst == -2 ? c * 257.0 : std::floor((c + 127.0) / 257.0);
}

// Inverts one row of equal samples and hands back its last element. The caller picks the path by
// the width together with the CPU level in force.
double invertBlock(int dst, int src, double s, int width)
{
    ProcessingPtr op = createProcessing_invert(dst, src);
    Block d(dst), a(src);
    a.setAll(s);
    op->process2(d.data(), a.data(), ISize{width, 1}, 0);
    return d.get(width - 1);
}

// T by the formulas, in 64-bit arithmetic reduced modulo 2^32.
std::uint16_t thresholdReference(std::int64_t x, std::int64_t k, std::int64_t tile, std::int64_t seed)
{
    // Going through unsigned types drops the high bits without signed overflow; the low 32 bits
    // are then read as signed, so 2^31 becomes -2^31.
    auto wrap = [](std::int64_t v) { return std::int64_t(std::int32_t(std::uint32_t(std::uint64_t(v)))); };
    const std::int64_t h = wrap((tile + 1) * seed);
    // For a non-negative k this lies in 1 to 67, so the factor is never zero.
    const std::int64_t a = k % 67 + 1;
    const std::int64_t p = wrap(wrap(wrap(wrap(3003 * (x + 1)) + h) * 386561 + 84035) * a);
    const std::int64_t q = wrap(wrap(wrap(h * 386561) - a * 698050805 - 410971083) * (x + 1));
    // The remainders keep the sign of p and q, so s runs from -42 to 42 and may be negative.
    const std::int64_t s = p % 13 + q % 31;
    // With x = 0, k = 1, tile = 0 and seed = 1: h = 1, a = 2, p = -1972340738 and q = -1806686132.
    // Then s = -4 - 25 = -29, the wrapped sum is 515940426, and the low 16 bits of the product are
    // 55198.
    return std::uint16_t(std::uint64_t(s * wrap(p + q)) & 0xFFFF);
}

// Dissolves a w x h channel of the given coverage; returns the mask.
DataChannel dissolve(int dst, int src, int seed, float opacity, const std::function<double(int, int)>& alpha,
                     ISize size = {128, 128}, const std::vector<IRect>& pieces = {})
{
    DataChannel a(size, src), m(size, dst);
    fillAll(a, alpha);
    ProcessingPtr op = createProcessing_alpha_dissolve(dst, src, seed);
    op->setOpacity(opacity);
    if (pieces.empty())
        applyProcessing(*op, dstArg(m, m.rect()), SrcArg{&a, 0, 0});
    // Every piece goes through the same operation and the same source placement. With no pieces
    // given this loop does nothing; otherwise they must cover the channel if the caller reads all
    // of it.
    for (const IRect& r : pieces)
        applyProcessing(*op, dstArg(m, r), SrcArg{&a, 0, 0});
    return m;
}

} // namespace

TEST(InvertOperation, EveryPairMatchesTheTableOnBothPaths)
{
    std::mt19937 rng(5);
    for (int dst : kCodes)
        for (int src : kCodes) {
            // Both ends of the range are put in by hand, since random draws may miss them.
            std::vector<double> values = {0, fullOf(src)};
            // Float draws are narrowed to float first, so that the reference starts from the very
            // value a float block can hold.
            for (int i = 0; i < 200; ++i)
                values.push_back(src == -3 ? double(float(Orvik::TestSupport::Uniform<double>(0, 1)(rng)))
                                           : double(std::uniform_int_distribution<int>(0, int(fullOf(src)))(rng)));
            for (double s : values) {
                SCOPED_TRACE(testing::Message() << dst << " <- " << src << " s " << s);
                EXPECT_EQ(invertBlock(dst, src, s, 3), invertReference(dst, src, s, false));
                // The scope object dies at the end of each pass, so the three-element check above
                // runs outside it.
                CpuLevelScope vector(1);
                EXPECT_EQ(invertBlock(dst, src, s, 16), invertReference(dst, src, s, true));
            }
        }
}

TEST(InvertOperation, EdgeRows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        int dst, src;
        double s;
        // Two expected values are kept because an exact half may round differently on the two
        // paths.
        double scalar, vector;
    } rows[] = {
        {-1, -2, 0, 255, 255},
        {-1, -2, 65535, 0, 0},
        {-1, -2, 32768, 127, 127},
        {-1, -3, 0.5, 128, 128},
        {-1, -3, 0.7470588, 65, 64}, // (1 - s) * 255 is exactly 64.5
        {-3, -1, 0, 1.0, 1.0},
        {-3, -1, 255, 0.0, 0.0},
        {-3, -2, 0, 1.0, 1.0},
        // Out-of-range floats saturate and NaN gives 0 instead of wrapping.
        {-1, -3, 1.5, 0, 0},
        {-1, -3, -0.5, 255, 255},
        {-2, -3, -3.0, 65535, 65535},
        {-1, -3, nan, 0, 0},
        {-2, -3, nan, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dst << " <- " << r.src << " s " << r.s);
        EXPECT_EQ(invertBlock(r.dst, r.src, r.s, 1), r.scalar);
        CpuLevelScope vector(1);
        EXPECT_EQ(invertBlock(r.dst, r.src, r.s, 32), r.vector);
    }
}

TEST(InvertOperation, RunsThroughTheDriverAndRefusesOtherCodes)
{
    // The size is no multiple of 64, and the columns read below include 63 and 64, on both sides
    // of a tile edge.
    DataChannel s({100, 70}, -2), d({100, 70}, -1);
    fillAll(s, [](int x, int y) { return pattern(x, y) * 300; });
    ProcessingPtr op = createProcessing_invert(-1, -2);
    applyProcessing(*op, dstArg(d, d.rect()), SrcArg{&s, 0, 0});
    for (int y : {0, 33, 69})
        for (int x : {0, 63, 64, 99})
            EXPECT_EQ(elementAt(d, x, y), std::floor((65535 - pattern(x, y) * 300 + 127) / 257));
    EXPECT_EQ(op->getArgType(0), -1);
    EXPECT_EQ(op->getArgType(1), -2);
    EXPECT_EQ(op->getArgType(2), 0);

    // Capturing starts only here, so the two refusals below must account for both records, in the
    // order of the calls.
    Orvik::Test::CriticalLogCapture log;
    EXPECT_FALSE(createProcessing_invert(-1, -4));
    EXPECT_FALSE(createProcessing_alpha_dissolve(2, -1, 0));
    // This must be fatal, because the next lines index the records.
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.ds: ( -1, -4 ) unsupported parameters type\n");
    EXPECT_EQ(log.records()[1], "lib.ds: ( 2, -1 ) unsupported parameters type\n");
}

TEST(AlphaDissolveOperation, ThresholdTable)
{
    // x, k (row term), tile, seed, T
    const int rows[][5] = {
        {0, 1, 0, 1, 55198}, {1, 3, 0, 1, 42840},  {3, 4, 5, 1, 9483},
        {10, 11, 3, 1, 24411}, {0, 64, 0, 7, 24352},
    };
    // Fixed numbers pin both the operation and the reference, so a mistake shared by the two
    // cannot hide in the random comparison below.
    for (const auto& r : rows) {
        EXPECT_EQ(DataStorage::Detail::dissolveThreshold(r[0], r[1], r[2], r[3]), r[4]);
        EXPECT_EQ(thresholdReference(r[0], r[1], r[2], r[3]), r[4]);
    }
    std::mt19937 rng(9);
    for (int i = 0; i < 2000; ++i) {
        // The range of x covers the 64 * 64 places of a tile, and the seed takes any 32-bit
        // pattern, negative values included.
        const int x = int(rng() % 4096), tile = int(rng() % 5000), seed = int(rng());
        EXPECT_EQ(DataStorage::Detail::dissolveThreshold(x, x + 1, tile, seed), thresholdReference(x, x + 1, tile, seed));
    }
}

TEST(AlphaDissolveOperation, MaskFollowsValueAgainstThresholdOfThePlaceInTheTile)
{
    struct Case {
        int dst, src;
        int seed;
        float opacity;
    } cases[] = {{-1, -1, 1, 1.0f}, {-2, -1, 0, 1.0f}, {-1, -1, 9, 0.6f}, {-3, -2, 7, 0.5f}, {-1, -3, 3, 0.75f}, {-2, -2, 11, 0.3f}};
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst << " <- " << c.src << " seed " << c.seed);
        std::vector<double> alpha(128 * 128);
        for (double& v : alpha)
            v = c.src == -3 ? Orvik::TestSupport::Uniform<double>(0, 1)(rng)
                            : double(std::uniform_int_distribution<int>(0, int(fullOf(c.src)))(rng));
        const DataChannel m = dissolve(c.dst, c.src, c.seed, c.opacity, [&](int x, int y) { return alpha[y * 128 + x]; });
        // A seed of 0 must act as 1, so the reference is given the replaced value.
        const int seed = c.seed ? c.seed : 1;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const double s = c.src == -3 ? double(float(alpha[y * 128 + x])) : alpha[y * 128 + x];
                double v;
                if (c.src == -1) {
                    // For 8-bit coverage the strength is first rounded to 8 bits: 0.6 becomes 153.
                    // Coverage 200 then gives (200 * 153 + 127) / 255, floored to 120, and v = 120
                    // * 257 = 30840.
                    const double o = std::floor(c.opacity * 255.0 + 0.5);
                    v = std::floor((s * o + 127) / 255) * 257;
                } else if (c.src == -2) {
                    const double o = std::floor(c.opacity * 65535.0 + 0.5);
                    v = std::floor((s * o + 32767) / 65535);
                } else {
                    v = std::floor(double(float(float(float(s) * c.opacity) * 65535.0f) + 0.5f));
                }
                // Places count row by row inside a 64 x 64 tile, and tiles count row by row with
                // two to a row. Element (70, 65) is place 70 of tile 3.
                const int pos = (y & 63) * 64 + (x & 63);
                const int tile = (y >> 6) * 2 + (x >> 6);
                // The test for zero is needed because a threshold may itself be 0, and empty
                // coverage must still leave the mask clear.
                const bool full = v != 0 && v >= thresholdReference(pos, pos + 1, tile, seed);
                ASSERT_EQ(elementAt(m, x, y), full ? fullOf(c.dst) : 0.0) << x << "," << y;
            }
    }
}

TEST(AlphaDissolveOperation, TileGivesOneMaskWholeOrInPieces)
{
    auto alpha = [](int x, int y) { return double((x * 37 + y * 11) % 256); };
    const DataChannel whole = dissolve(-1, -1, 5, 0.8f, alpha);
    // The cuts at 20, 90 and 7 fall inside tiles, so a threshold counted from a piece's corner
    // instead of the tile's would show up here.
    const DataChannel pieces = dissolve(-1, -1, 5, 0.8f, alpha, {128, 128},
                                        {{0, 0, 20, 128}, {20, 0, 128, 7}, {20, 7, 90, 128}, {90, 7, 128, 128}});
    int full = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(elementAt(pieces, x, y), elementAt(whole, x, y)) << x << "," << y;
            full += elementAt(whole, x, y) != 0;
        }
    // Coverage averages half, times 0.8.
    EXPECT_NEAR(full / (128.0 * 128.0), 0.4, 0.03);
}

TEST(AlphaDissolveOperation, SeedAndStrength)
{
    auto alpha = [](int x, int y) { return double((x * 13 + y * 29) % 256); };
    auto same = [](const DataChannel& a, const DataChannel& b) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (elementAt(a, x, y) != elementAt(b, x, y))
                    return false;
        return true;
    };
    auto allZero = [](const DataChannel& a) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (elementAt(a, x, y) != 0)
                    return false;
        return true;
    };
    EXPECT_TRUE(same(dissolve(-1, -1, 0, 0.6f, alpha), dissolve(-1, -1, 1, 0.6f, alpha)));
    EXPECT_FALSE(same(dissolve(-1, -1, 2, 0.6f, alpha), dissolve(-1, -1, 1, 0.6f, alpha)));
    // Above 1 counts as full; below 0 and NaN as nothing.
    EXPECT_TRUE(same(dissolve(-2, -2, 4, 1.7f, alpha), dissolve(-2, -2, 4, 1.0f, alpha)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int src : kCodes)
        for (float o : {0.0f, -0.2f, nan})
            EXPECT_TRUE(allZero(dissolve(-1, src, 4, o, [&](int x, int y) { return alpha(x, y) * fullOf(src) / 255; })))
                << src << " " << o;

    for (int src : kCodes) {
        ProcessingPtr op = createProcessing_alpha_dissolve(-1, src, 0);
        op->setOpacity(1.7f);
        // The strength reads back as it was set; limiting it to 1 shows only in the results.
        EXPECT_EQ(op->opacity(), 1.7f);
        EXPECT_FALSE(op->hasShortcut());
        const Value full(src, fullOf(src)), zero(src, 0), half(src, fullOf(src) / 2);
        // At full strength the two ends do not depend on the place: full coverage gives v = 65535,
        // which reaches every 16-bit threshold, and zero coverage stays clear.
        EXPECT_EQ(op->checkConstant2(full.get()), 1);
        EXPECT_EQ(op->checkConstant2(zero.get()), 1);
        EXPECT_EQ(op->checkConstant2(half.get()), kCheckProcess);
        op->setOpacity(-0.2f);
        EXPECT_TRUE(op->hasShortcut());
        EXPECT_EQ(op->checkConstant2(full.get()), kCheckFill);
        // With no strength the result is zero whatever the coverage, so even a null constant must
        // be accepted.
        EXPECT_EQ(op->checkConstant2(nullptr), kCheckFill);
        op->setOpacity(0.5f);
        // At half strength full 8-bit coverage gives v = 128 * 257 = 32896, so the thresholds
        // decide again and the work cannot be skipped.
        EXPECT_EQ(op->checkConstant2(full.get()), kCheckProcess);
    }
}

TEST(AlphaDissolveOperation, ValuesAtFullStrengthAndOutOfRangeFloats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        int src;
        double s;
        bool full; // at element (0, 0) of tile 0, seed 1: T = 55198
    } rows[] = {
        {-1, 200, false},  // v = 51400
        {-1, 215, true},   // v = 55255
        {-1, 255, true},   {-2, 55197, false}, {-2, 55198, true},
        {-3, 1.5, true},   // saturates to full rather than wrapping to 32767
        {-3, -0.5, false}, {-3, nan, false},
    };
    // One element is enough, since the rows are written for place 0 of tile 0. The pair 55197 and
    // 55198 shows that a value equal to the threshold counts as full.
    for (const Row& r : rows) {
        const DataChannel m = dissolve(-1, r.src, 1, 1.0f, [&](int, int) { return r.s; }, {1, 1});
        EXPECT_EQ(elementAt(m, 0, 0), r.full ? 255 : 0) << r.src << " " << r.s;
    }
}

TEST(AlphaDissolveOperation, OutsideTheSourceFillsZero)
{
    DataChannel a({64, 64}, -1), m({128, 64}, -1);
    fillAll(a, [](int, int) { return 255.0; });
    // The mask starts at 9, so an element left untouched would differ from both expected values.
    fillAll(m, [](int, int) { return 9.0; });
    ProcessingPtr op = createProcessing_alpha_dissolve(-1, -1, 0);
    op->setOpacity(1.0f);
    applyProcessing(*op, dstArg(m, m.rect(), true, 0), SrcArg{&a, 0, 0});
    EXPECT_EQ(elementAt(m, 10, 10), 255);
    EXPECT_EQ(elementAt(m, 100, 10), 0);
}
