/*
 * Checks convertElements, which converts runs or strided blocks of samples between element types
 * and reports whether it could. Calls name the destination before the source, for buffers, types
 * and strides alike; codes -1 to -4 are 8-bit, 16-bit, float and double samples, and a positive
 * code is an opaque element of that many bytes. Expected values come from tables, from the rule
 * worked out in scalar code, or from running the same input with the processor level forced to 0
 * and then 1. Several buffers are prefilled with a marker, so writes outside the requested
 * elements are noticed.
 */
#include "storage/ElementConvert.h"

#include "processing/simd/CpuLevel.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Orvik::DataStorage;
namespace Simd = Orvik::DataStorage::Simd;

namespace {

// Runs a test body with the vector path on or off.
struct LevelScope {
    explicit LevelScope(int level) { Simd::setCpuLevelOverride(level); }
    // Goes back to -1, not to the level set before, so scopes can't be nested. Being a destructor,
    // it also runs when a failed ASSERT leaves the test early.
    ~LevelScope() { Simd::setCpuLevelOverride(-1); }
};

// Converts a single element. D and S must be the C++ types of the two codes, as nothing here
// compares them; a refused pair fails the test and, with nothing written, returns zero.
template <class D, class S> D one(S v, int dstType, int srcType)
{
    D d{};
    EXPECT_TRUE(convertElements(&d, &v, dstType, srcType, 1));
    return d;
}

} // namespace

TEST(ElementConvert, RuleTable)
{
    EXPECT_EQ(one<float>(std::uint8_t(255), -3, -1), 1.0f);
    EXPECT_EQ(one<float>(std::uint8_t(128), -3, -1), 0.501960813999176f);
    EXPECT_EQ(one<float>(std::uint16_t(65535), -3, -2), 1.0f);
    EXPECT_EQ(one<float>(std::uint16_t(32768), -3, -2), 0.5000076293945312f);
    EXPECT_EQ(one<double>(std::uint8_t(255), -4, -1), 1.0);
    EXPECT_EQ(one<double>(std::uint16_t(65535), -4, -2), 1.0);
    // Integers come from x * max + 0.5 with the fraction cut off: 0.5 * 255 is 127.5 and gives
    // 128, 0.5 * 65535 is 32767.5 and gives 32768.
    EXPECT_EQ(one<std::uint8_t>(0.5f, -1, -3), 128);
    EXPECT_EQ(one<std::uint8_t>(1.0f, -1, -3), 255);
    EXPECT_EQ(one<std::uint8_t>(2.5f / 255.0f, -1, -3), 3); // the element rule takes a half upward
    EXPECT_EQ(one<std::uint16_t>(0.5, -2, -4), 32768);
    EXPECT_EQ(one<std::uint16_t>(1.0, -2, -4), 65535);
    EXPECT_EQ(one<std::uint8_t>(0.5, -1, -4), 128);
    EXPECT_EQ(one<double>(0.25f, -4, -3), 0.25);
    EXPECT_EQ(one<float>(0.1, -3, -4), 0.1f);
    EXPECT_EQ(one<double>(0.1, -4, -4), 0.1);
    EXPECT_EQ(one<float>(0.1f, -3, -3), 0.1f);
    for (int v = 0; v < 65536; ++v) {
        // 16 bits go to 8 as (v + 127) / 257 in whole numbers, and the bounds spell out where the
        // result steps. 129 gives 256 / 257 = 0, 130 gives the first 1, 386 the last 1, and 65408
        // is the first to reach 255.
        const int expect = v <= 129 ? 0 : v <= 386 ? 1 : v >= 65408 ? 255 : (v + 127) / 257;
        ASSERT_EQ(one<std::uint8_t>(std::uint16_t(v), -1, -2), expect) << v;
    }
    // Widening multiplies by 257, so v comes back exactly: (257 * v + 127) / 257 is v.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(one<std::uint8_t>(one<std::uint16_t>(std::uint8_t(v), -2, -1), -1, -2), v);
}

TEST(ElementConvert, FloatToIntegerSaturatesInEveryPath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Unclamped, 1.002 would become 255.51 and round to 256, which wraps to 0 in a byte. 3e9 lies
    // beyond the range of a 32-bit int, and NaN fails every ordered comparison, so a clamp must be
    // written to catch it.
    const struct {
        float x;
        int u8, u16;
    } cases[] = {{1.002f, 255, 65535}, {1.5f, 255, 65535}, {200.0f, 255, 65535}, {-0.1f, 0, 0}, {nan, 0, 0},
                 {inf, 255, 65535},    {-inf, 0, 0},       {3e9f, 255, 65535},   {-3e9f, 0, 0}};
    for (int level : {0, 1}) {
        LevelScope scope(level);
        for (const auto& c : cases) {
            // 32 copies: the first 16 go through the kernel when it is on.
            std::vector<float> in(32, c.x);
            std::vector<std::uint8_t> o8(32);
            std::vector<std::uint16_t> o16(32);
            ASSERT_TRUE(convertElements(o8.data(), in.data(), -1, -3, 32));
            ASSERT_TRUE(convertElements(o16.data(), in.data(), -2, -3, 32));
            for (int i = 0; i < 32; ++i) {
                EXPECT_EQ(o8[std::size_t(i)], c.u8) << c.x << " level " << level << " at " << i;
                EXPECT_EQ(o16[std::size_t(i)], c.u16) << c.x << " level " << level << " at " << i;
            }
            const double d = c.x;
            EXPECT_EQ(one<std::uint8_t>(d, -1, -4), c.u8) << d;
            EXPECT_EQ(one<std::uint16_t>(d, -2, -4), c.u16) << d;
        }
    }
}

// An exact half goes up at every position of runs short and long, at every
// processor level, one element at a time and in blocks: one value, one result.
TEST(ElementConvert, ExactHalvesGoUpAtEveryPositionAndLevel)
{
    for (int level : {0, 1}) {
        LevelScope scope(level);
        int halves = 0;
        for (int k = 0; k < 255; ++k) {
            const float tie = (float(k) + 0.5f) / 255.0f;
            // k + 0.5 may not survive the division and multiplication in float. Values that miss
            // the exact half are skipped, and the count below makes sure that more than 100
            // remain.
            if (tie * 255.0f != float(k) + 0.5f)
                continue;
            ++halves;
            // The lengths lie around the 16-element block: less than a block, exactly one, one
            // with a single element over, and two with five over.
            for (int n : {1, 15, 16, 17, 37}) {
                for (int at = 0; at < n; ++at) {
                    std::vector<float> in(std::size_t(n), 0.0f);
                    in[std::size_t(at)] = tie;
                    std::vector<std::uint8_t> out(std::size_t(n), 0xEE);
                    ASSERT_TRUE(convertElements(out.data(), in.data(), -1, -3, n));
                    ASSERT_EQ(out[std::size_t(at)], k + 1) << "k " << k << " n " << n << " at " << at;
                }
            }
            std::uint8_t strided[2] = {0xEE, 0xEE};
            ASSERT_TRUE(convertElements(strided, &tie, -1, -3, 1, 1, 2, 4, 2, 4));
            ASSERT_EQ(strided[0], k + 1) << "block form, k " << k;
        }
        EXPECT_GT(halves, 100);
        // The same in 16 bits.
        std::vector<float> in(37, 2.5f / 65535.0f);
        ASSERT_EQ(in[0] * 65535.0f, 2.5f);
        std::vector<std::uint16_t> out(37);
        ASSERT_TRUE(convertElements(out.data(), in.data(), -2, -3, 37));
        for (int i = 0; i < 37; ++i)
            EXPECT_EQ(out[std::size_t(i)], 3) << i << " level " << level;
    }
}

// Runs of every short length and one long run, at every start offset
// within a block, give the element rule throughout at both levels.
TEST(ElementConvert, RunsOfEveryLengthAndOffset)
{
    // There are 17 values, one more than a block of 16, so over the repeated pool each value comes
    // to stand at every position of a block.
    const float specials[] = {0.0f, -0.0f, 1e-45f, 0.5f / 255, 2.5f / 255, 0.49999997f / 255, 1.0000001f, 1.002f,
                              1.5f, -0.002f, 1e10f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                              0.3f, 0.77f, 128.0f / 255};
    std::vector<int> lengths;
    for (int n = 0; n <= 40; ++n)
        lengths.push_back(n);
    lengths.push_back((1 << 20) + 5);
    // 16 elements more than the longest run, so that the largest offset, 15, still reads inside
    // the pool.
    std::vector<float> pool((1 << 20) + 5 + 16);
    for (std::size_t i = 0; i < pool.size(); ++i)
        pool[i] = specials[i % (sizeof specials / sizeof specials[0])];
    // Adds a half and cuts off the fraction: 0.77 gives 196.85 and so 196. The negated test also
    // sends NaN to 0, and both limits are checked before the cast, which is undefined for values
    // an int can't hold. It stays in float because a sum just below a whole number may round up to
    // it in float but not in double.
    auto elementRule = [](float x) {
        const float v = x * 255.0f + 0.5f;
        if (!(v > 0.0f))
            return 0;
        return v >= 255.0f ? 255 : int(v);
    };
    for (int level : {0, 1})
        for (int n : lengths)
            for (int offset = 0; offset < 16; ++offset) {
                const float* src = pool.data() + offset;
                std::vector<std::uint8_t> out(std::size_t(n) + 1, 0xEE);
                LevelScope scope(level);
                ASSERT_TRUE(convertElements(out.data(), src, -1, -3, n));
                for (int i = 0; i < n; ++i) {
                    const int expect = elementRule(src[i]);
                    ASSERT_EQ(out[std::size_t(i)], expect)
                        << "level " << level << " n " << n << " offset " << offset << " at " << i;
                }
                ASSERT_EQ(out[std::size_t(n)], 0xEE) << "written past the run, n " << n;
            }
}

TEST(ElementConvert, VectorPathEqualsScalarForEveryIntegerInput)
{
    std::vector<std::uint8_t> u8(256);
    for (int i = 0; i < 256; ++i)
        u8[std::size_t(i)] = std::uint8_t(i);
    std::vector<std::uint16_t> u16(65536);
    for (int i = 0; i < 65536; ++i)
        u16[std::size_t(i)] = std::uint16_t(i);

    // Runs the same input at level 0 and level 1 and compares the bytes, so the results must agree
    // bit for bit, floats included. Whole vectors are compared, so elements past n must be equal
    // in both beforehand.
    auto both = [](auto& dst0, auto& dst1, const void* src, int dt, int st, int n) {
        {
            LevelScope s(0);
            ASSERT_TRUE(convertElements(dst0.data(), src, dt, st, n));
        }
        {
            LevelScope s(1);
            ASSERT_TRUE(convertElements(dst1.data(), src, dt, st, n));
        }
        ASSERT_EQ(std::memcmp(dst0.data(), dst1.data(), dst0.size() * sizeof(dst0[0])), 0) << dt << " " << st;
    };
    std::vector<std::uint16_t> a16(256), b16(256);
    both(a16, b16, u8.data(), -2, -1, 256);
    std::vector<float> af(65536), bf(65536);
    both(af, bf, u8.data(), -3, -1, 256);
    both(af, bf, u16.data(), -3, -2, 65536);
    std::vector<std::uint8_t> a8(65536), b8(65536);
    both(a8, b8, u16.data(), -1, -2, 65536);
    // Floats made from every 8-bit input convert back identically through both paths.
    std::vector<float> f8(256), g8(256);
    both(f8, g8, u8.data(), -3, -1, 256);
    std::vector<std::uint8_t> r8(256), s8(256);
    both(r8, s8, f8.data(), -1, -3, 256);
    EXPECT_EQ(r8, u8);
    std::vector<std::uint16_t> c16(65536), d16(65536);
    // af holds the floats made from all 16-bit values, because the 65536-element call came after
    // the 256-element one. Going back must return each input.
    both(c16, d16, af.data(), -2, -3, 65536);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(c16[std::size_t(i)], i);
}

TEST(ElementConvert, RefusedPairsWriteNothing)
{
    std::uint8_t src[4] = {1, 2, 3, 4};
    std::uint8_t dst[4] = {9, 9, 9, 9};
    EXPECT_FALSE(convertElements(dst, src, 1, -1, 4));
    EXPECT_FALSE(convertElements(dst, src, 3, 2, 1));
    EXPECT_FALSE(convertElements(dst, src, 0, 0, 1));
    EXPECT_FALSE(convertElements(dst, src, -5, -1, 1));
    EXPECT_EQ(dst[0], 9);
    // A count of 0 succeeds for a valid pair and writes nothing, so the small buffer is enough
    // even for doubles.
    EXPECT_TRUE(convertElements(dst, src, -4, -2, 0));
    std::uint8_t three[6] = {1, 2, 3, 4, 5, 6};
    std::uint8_t out[6] = {};
    EXPECT_TRUE(convertElements(out, three, 3, 3, 2));
    EXPECT_EQ(std::memcmp(out, three, 6), 0);
}

TEST(ElementConvert, BlockFormMatchesRunAndHonoursSteps)
{
    std::vector<std::uint8_t> src(64 * 3);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = std::uint8_t(i * 7);
    std::vector<float> run(src.size()), block(src.size());
    ASSERT_TRUE(convertElements(run.data(), src.data(), -3, -1, int(src.size())));
    ASSERT_TRUE(convertElements(block.data(), src.data(), -3, -1, 64, 3, 4, 1, 256, 64));
    EXPECT_EQ(run, block);
    // Interleave into every other float of a padded buffer.
    std::vector<float> wide(2 * 70 * 3, -1.0f);
    // A step of 8 bytes writes every other float. Rows are 70 pairs apart, which is 560 bytes or
    // 140 floats, although only 64 pairs are filled.
    ASSERT_TRUE(convertElements(wide.data(), src.data(), -3, -1, 64, 3, 8, 1, 70 * 8, 64));
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(wide[std::size_t(r * 140 + 2 * i)], run[std::size_t(r * 64 + i)]);
            EXPECT_EQ(wide[std::size_t(r * 140 + 2 * i + 1)], -1.0f);
        }
    // Same type, strided, opaque 3-byte elements.
    std::uint8_t in3[2 * 3 * 2], out3[2 * 3 * 2] = {};
    for (int i = 0; i < 12; ++i)
        in3[i] = std::uint8_t(i + 1);
    ASSERT_TRUE(convertElements(out3, in3, 3, 3, 2, 2, 3, 3, 6, 6));
    EXPECT_EQ(std::memcmp(in3, out3, 12), 0);
    // No elements per row makes an empty block, which succeeds even with five rows.
    EXPECT_TRUE(convertElements(out3, in3, -1, -2, 0, 5, 1, 2, 0, 0));
    // Same type from tight rows into padded rows: every row starts at the
    // destination's own stride and the padding stays as it was.
    for (int type : {-1, -2, -3, -4}) {
        SCOPED_TRACE(type);
        const int es = type == -1 ? 1 : type == -2 ? 2 : type == -3 ? 4 : 8;
        const int width = 5, rows = 4, dstRow = 8 * es;
        std::vector<std::uint8_t> tight(std::size_t(width * rows * es));
        // At most 160 bytes are filled, so no data byte equals the 0xEE (238) of the padding.
        for (std::size_t i = 0; i < tight.size(); ++i)
            tight[i] = std::uint8_t(i + 1);
        std::vector<std::uint8_t> padded(std::size_t(dstRow * rows), 0xEE);
        ASSERT_TRUE(convertElements(padded.data(), tight.data(), type, type, width, rows, es, es, dstRow,
                                    width * es));
        for (int r = 0; r < rows; ++r)
            for (int b = 0; b < dstRow; ++b) {
                const std::uint8_t expect = b < width * es ? tight[std::size_t(r * width * es + b)] : 0xEE;
                ASSERT_EQ(padded[std::size_t(r * dstRow + b)], expect) << r << ',' << b;
            }
    }
    // Converting from tight rows into padded ones, and back: 8 bits widen by 257.
    std::vector<std::uint8_t> tight8(5 * 4);
    for (std::size_t i = 0; i < tight8.size(); ++i)
        tight8[i] = std::uint8_t(i * 13 + 1);
    std::vector<std::uint16_t> padded16(8 * 4, 0xEEEE);
    ASSERT_TRUE(convertElements(padded16.data(), tight8.data(), -2, -1, 5, 4, 2, 1, 16, 5));
    std::vector<std::uint8_t> back(5 * 4, 0);
    ASSERT_TRUE(convertElements(back.data(), padded16.data(), -1, -2, 5, 4, 1, 2, 5, 16));
    EXPECT_EQ(back, tight8);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(padded16[std::size_t(r * 8 + i)], i < 5 ? tight8[std::size_t(r * 5 + i)] * 257 : 0xEEEE)
                << r << ',' << i;
}

namespace {
QString lastCritical;
// Qt takes a plain function pointer as message handler, so the text has to go through lastCritical
// at namespace scope. Messages of other types and categories are dropped while this is installed.
void captureCritical(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtCriticalMsg && QLatin1String(ctx.category) == QLatin1String("lib.ds"))
        lastCritical = msg;
}
} // namespace

TEST(ElementConvert, RefusalIsLoggedWithSourceThenDestinationType)
{
    lastCritical.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&captureCritical);
    std::uint8_t v = 1, out = 0;
    EXPECT_FALSE(convertElements(&out, &v, 1, -1, 1));
    // The check above is an EXPECT, so its failure doesn't return before the previous handler is
    // back.
    qInstallMessageHandler(previous);
    EXPECT_EQ(lastCritical, QStringLiteral("can't convert memory for src type: -1, dst type: 1\n"));
}

// Same type into interleaved pixels (one channel of several per pixel, as
// the pixel transfers write it): whole elements land at every step, the
// bytes between them stay as they were. Opaque 3-byte elements take the
// byte-wise form.
TEST(ElementConvert, SameTypeStridedCopyMovesWholeElements)
{
    const struct {
        int type;
        int size;
    } cases[] = {{-1, 1}, {-2, 2}, {-3, 4}, {-4, 8}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const int width = 5, rows = 3, es = c.size;
        // Source elements are two apart in rows of 11 elements, destination ones three apart in
        // rows of 17, so there are spare bytes both between elements and at the row ends.
        const std::ptrdiff_t sStep = 2 * es, sRow = 11 * es, dStep = 3 * es, dRow = 17 * es;
        std::vector<std::uint8_t> src(std::size_t(sRow * rows));
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = std::uint8_t(i * 29 + 3);
        std::vector<std::uint8_t> dst(std::size_t(dRow * rows), 0xEE);
        ASSERT_TRUE(convertElements(dst.data(), src.data(), c.type, c.type, width, rows, dStep, sStep, dRow, sRow));
        // Starts as all marker and receives the source elements byte by byte, so comparing whole
        // buffers checks the gaps as well as the data.
        std::vector<std::uint8_t> expect(dst.size(), 0xEE);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < width; ++i)
                for (int b = 0; b < es; ++b)
                    expect[std::size_t(r * dRow + i * dStep + b)] = src[std::size_t(r * sRow + i * sStep + b)];
        EXPECT_EQ(dst, expect);
    }
}
