// The stamp kernel against the plain per-pixel form it replaced: random
// points, tips of both mask parities, whole-pixel and sub-pixel modes,
// buffers partly at full coverage and stamps clipped by the buffer, the
// coverage and the image edge; digests of whole strokes, so a change of
// the stamping arithmetic shows; and the Erase Brush's multiply against
// its 64-bit form.
#include "tools/brush/BrushStamper.h"
#include "tools/brush/BrushTip.h"
#include "tools/brush/InvertMulOperation.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using Orvik::BrushStamper;
using Orvik::BrushTip;
using Orvik::IRect;
using Orvik::ISize;
using namespace Orvik::DataStorage;

namespace {

BrushTip kernelTip(int penSize, int hardness)
{
    BrushTip tip;
    const float r = float(penSize) * 0.5f;
    tip.Build(float(hardness) * 0.01f * r, r);
    return tip;
}

int kernelRoundDown64(int v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64); }

// The per-pixel stamp as first written: bounds-checked tip reads, 64-bit
// sums, and the touched box grown pixel by pixel.
bool referenceStamp(BrushTip& t, std::vector<std::uint16_t>& buffer, const IRect& b, float x, float y, int w, int h,
                    const IRect& coverageRect, IRect* touchedOut)
{
    const int left = int(x - float(w) * 0.5f), top = int(y - float(h) * 0.5f);
    IRect r(left, top, left + w + 1, top + h + 1);
    r.intersect(b);
    if (r.isEmpty())
        return false;
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    if (t.maskWidth % 2 == 0 && fx >= 0.5f) {
        ++ix;
        fx = x - float(ix);
    }
    if (t.maskHeight % 2 == 0 && fy >= 0.5f) {
        ++iy;
        fy = y - float(iy);
    }
    int stepX, stepY, wSelf, wX, wY, wXY;
    if (t.mode == 1) {
        stepX = stepY = 0;
        wSelf = 10000;
        wX = wY = wXY = 0;
    } else {
        if (t.maskWidth % 2 != 0)
            fx -= 0.5f;
        if (t.maskHeight % 2 != 0)
            fy -= 0.5f;
        stepX = fx >= 0.0f ? -1 : 1;
        stepY = fy >= 0.0f ? -1 : 1;
        const int ax = int(std::fabs(fx) * 10000.0f + 0.5f);
        const int ay = int(std::fabs(fy) * 10000.0f + 0.5f);
        wSelf = (10000 - ax) * (10000 - ay) / 10000;
        wX = ax * (10000 - ay) / 10000;
        wY = (10000 - ax) * ay / 10000;
        wXY = ax * ay / 10000;
    }
    int tl = std::numeric_limits<int>::max(), tt = tl, tr = std::numeric_limits<int>::min(), tb = tr;
    for (int py = r.top; py < r.bottom; ++py) {
        std::uint16_t* row = buffer.data() + std::size_t(py - b.top) * std::size_t(b.width());
        const int j = t.maskHeight / 2 + py - iy;
        for (int px = r.left; px < r.right; ++px) {
            std::uint16_t& m = row[px - b.left];
            if (m >= 65535)
                continue;
            const int i = t.maskWidth / 2 + px - ix;
            const std::int64_t o = (std::int64_t(t.at(j + stepY, i + stepX)) * wXY +
                                    std::int64_t(t.at(j + stepY, i)) * wY + std::int64_t(t.at(j, i)) * wSelf +
                                    std::int64_t(t.at(j, i + stepX)) * wX + 5000) /
                                   10000;
            m = Orvik::screenAdd(m, std::uint32_t(std::min<std::int64_t>(o, 65535)));
            tl = std::min(tl, px);
            tr = std::max(tr, px + 1);
            tt = std::min(tt, py);
            tb = std::max(tb, py + 1);
        }
    }
    if (tl >= tr)
        return false;
    IRect touched(kernelRoundDown64(tl), kernelRoundDown64(tt), -kernelRoundDown64(-tr), -kernelRoundDown64(-tb));
    touched.intersect(coverageRect);
    if (touched.isEmpty())
        return false;
    *touchedOut = touched;
    return true;
}

std::uint64_t fnv1a(const void* data, std::size_t bytes, std::uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace

TEST(BrushStampKernel, MatchesThePerPixelForm)
{
    std::mt19937 rng(59);
    const IRect coverageRect(0, 0, 300, 260);
    struct TipCase {
        int penSize, hardness, mode;
        float aspect;
    };
    // Even and odd mask sides, the one-pixel tip, whole-pixel stamps, and
    // an elliptic tip whose mask is wider than high.
    const TipCase tips[] = {{10, 50, 2, 1.0f}, {7, 0, 2, 1.0f}, {1, 100, 2, 1.0f}, {41, 80, 2, 1.0f},
                            {200, 50, 2, 1.0f}, {9, 30, 1, 1.0f}, {24, 60, 2, 0.4f}};
    for (const TipCase& tc : tips) {
        SCOPED_TRACE(tc.penSize);
        BrushTip tip;
        tip.aspect = tc.aspect;
        tip.Build(float(tc.hardness) * 0.01f * float(tc.penSize) * 0.5f, float(tc.penSize) * 0.5f);
        if (tc.mode == 1)
            tip.mode = 1;
        DataChannel coverage({coverageRect.width(), coverageRect.height()}, kTypeUInt16);
        BrushStamper stamper(tip, coverage);
        const int w = tip.footprintWidth, h = tip.footprintHeight;
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            // A buffer over part of the coverage (odd sizes, sometimes over
            // its edge), with runs of full coverage and random values.
            const int bl = int(rng() % 80) - 20, bt = int(rng() % 80) - 20;
            IRect b(bl, bt, bl + 3 + int(rng() % 250), bt + 3 + int(rng() % 220));
            std::vector<std::uint16_t> buffer(std::size_t(b.width()) * std::size_t(b.height()));
            const int fill = round % 4;
            for (std::uint16_t& v : buffer) {
                const std::uint32_t pick = rng();
                v = fill == 0   ? 0
                    : fill == 1 ? std::uint16_t(pick)
                    : fill == 2 ? (pick % 3 == 0 ? 65535 : std::uint16_t(pick >> 8))
                                : 65535;
            }
            if (fill == 3) // full but for a few holes
                for (int k = 0; k < 5; ++k)
                    buffer[rng() % buffer.size()] = std::uint16_t(rng() % 65535);
            std::vector<std::uint16_t> expected = buffer;
            // Points inside, on whole and half pixels, near and past the
            // buffer's edges.
            float x = float(b.left) + float(int(rng() % std::uint32_t(b.width() + 2 * w))) - float(w) +
                      float(rng() % 8) * 0.125f;
            float y = float(b.top) + float(int(rng() % std::uint32_t(b.height() + 2 * h))) - float(h) +
                      float(rng() % 8) * 0.125f;
            if (round % 7 == 0)
                x = std::nextafter(x, 0.0f);
            IRect expectedTouched;
            BrushTip refTip = tip;
            const bool expectedChanged =
                referenceStamp(refTip, expected, b, x, y, w, h, coverageRect, &expectedTouched);
            stamper.stampBuffer = buffer;
            stamper.pendingRegion.clear();
            stamper.updateRegion.clear();
            const bool changed = stamper.stampPoint(b, x, y, w, h);
            ASSERT_EQ(changed, expectedChanged) << x << "," << y;
            ASSERT_EQ(stamper.stampBuffer, expected) << x << "," << y;
            if (changed) {
                ASSERT_EQ(stamper.pendingRegion.boundingRect(), expectedTouched);
                ASSERT_EQ(stamper.updateRegion.boundingRect(), expectedTouched);
            } else {
                ASSERT_TRUE(stamper.pendingRegion.isEmpty());
            }
        }
    }
}

TEST(BrushStampKernel, StrokeDigests)
{
    struct Case {
        int penSize, hardness;
        std::uint64_t digest;
    };
    // Digests of the coverage the stroke below leaves, taken from the
    // per-pixel form.
    const Case cases[] = {{10, 50, 0x835435cef5d59449ull},
                          {7, 0, 0xc5619d4ba147807cull},
                          {41, 80, 0xc5e5e2a7ebffe98cull},
                          {200, 50, 0xbbd0eea6501da9cbull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.penSize);
        DataChannel coverage({333, 250}, kTypeUInt16);
        BrushTip tip = kernelTip(c.penSize, c.hardness);
        BrushStamper stamper(tip, coverage);
        stamper.setSize(c.penSize, c.hardness);
        const double points[][2] = {{-5.25, 40.5}, {60.125, 47.75}, {150.5, 150.0}, {151.0, 151.0},
                                    {300.75, 30.3}, {320.0, 240.9}, {10.0, 249.5}};
        stamper.drawOne(points[0][0], points[0][1]);
        for (std::size_t i = 1; i < std::size(points); ++i)
            stamper.drawPair(points[i - 1][0], points[i - 1][1], points[i][0], points[i][1]);
        std::vector<std::uint16_t> v(std::size_t(coverage.width()) * std::size_t(coverage.height()));
        getData(coverage, coverage.rect(), v.data(), 0);
        std::uint64_t h = fnv1a(v.data(), v.size() * 2);
        for (const IRect& r : stamper.updateRegion.rects())
            h = fnv1a(&r, sizeof r, h);
        EXPECT_EQ(h, c.digest) << std::hex << h;
    }
}

TEST(BrushStampKernel, EraseMultiplyMatchesTheWideForm)
{
    // Every strength on random 64-wide blocks of odd sizes, with the ends
    // of both ranges mixed in, against the product taken in 64 bits.
    std::mt19937 rng(8);
    const ISize sizes[] = {{64, 64}, {37, 5}, {1, 1}, {63, 17}};
    for (int strength = 0; strength < 256; ++strength) {
        for (const ISize& size : sizes) {
            std::vector<std::uint16_t> cover(64 * 64), mask16(64 * 64), out16(64 * 64);
            std::vector<std::uint8_t> mask8(64 * 64), out8(64 * 64);
            for (std::size_t i = 0; i < cover.size(); ++i) {
                const std::uint32_t pick = rng();
                cover[i] = pick % 5 == 0 ? 65535 : pick % 5 == 1 ? 0 : std::uint16_t(pick);
                mask16[i] = pick % 7 == 0 ? 65535 : std::uint16_t(rng());
                mask8[i] = std::uint8_t(mask16[i] >> 8);
            }
            ProcessingPtr op8 = Orvik::createBrushInvertMul(kTypeUInt8, std::uint8_t(strength));
            ProcessingPtr op16 = Orvik::createBrushInvertMul(kTypeUInt16, std::uint8_t(strength));
            op8->process3(out8.data(), mask8.data(), cover.data(), size, 0);
            op16->process3(out16.data(), mask16.data(), cover.data(), size, 0);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
                    const std::uint64_t k = 65535u - std::uint32_t(cover[i]) * std::uint32_t(strength) / 255u;
                    ASSERT_EQ(out8[i], std::uint8_t(k * mask8[i] / 65535u)) << strength << " " << i;
                    ASSERT_EQ(out16[i], std::uint16_t(k * mask16[i] / 65535u)) << strength << " " << i;
                }
        }
    }
}
