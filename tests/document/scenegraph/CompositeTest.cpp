// Four raster layers composited by their nodes against a straightforward
// double-precision straight-alpha reference, at full size and at level 2.
#include "NodeHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// Gives the same number for the same four inputs, so the layer's plane and the reference can each
// work out a sample on their own. The unsigned products wrap around by definition, which keeps the
// values equal on any platform.
std::uint32_t compositeHash(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    std::uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^ d * 0x27D4EB2Fu;
    // The shifts carry high bits down into the low ones, which matters because callers use h % 8
    // and h >> 8.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Rounds towards minus infinity, where plain integer division rounds towards zero. For -41 it
// gives -((41 + 3) / 4) = -11, not -10. Without this, the blocks to the left of the document's
// edge would be misplaced.
int floorDiv4(int v)
{
    return v >= 0 ? v / 4 : -((-v + 3) / 4);
}

// Samples are constant over 4x4 blocks of the document, and zero in
// blocks the plane only partly covers, so halving twice is exact.
struct BlockSource {
    std::uint32_t seed;
    IPoint origin; // floor of the offset
    ISize size;
    // Takes document coordinates, not plane ones, so that blocks line up with the document's grid
    // whatever the layer's offset is.
    std::uint8_t value(int id, int docX, int docY) const
    {
        const int bx = floorDiv4(docX), by = floorDiv4(docY);
        // The block's rectangle in the plane's own coordinates. With an origin of -41, document
        // column -41 lies in block -11, whose left edge is -44 + 41 = -3. It sticks out of the
        // plane, so its samples are zero.
        const IRect block{bx * 4 - origin.x, by * 4 - origin.y, bx * 4 - origin.x + 4, by * 4 - origin.y + 4};
        if (block.left < 0 || block.top < 0 || block.right > size.width || block.bottom > size.height)
            return 0;
        const std::uint32_t h = compositeHash(seed, std::uint32_t(bx), std::uint32_t(by), std::uint32_t(id));
        // Alpha and mask samples come from a short table, so that clear, partial and opaque pixels
        // all turn up often. An even spread over 256 values would seldom give 0 or 255.
        if (id == 13 || id == 14) {
            static const std::uint8_t levels[] = {0, 40, 128, 201, 255, 255, 255, 90};
            return levels[h % 8];
        }
        return std::uint8_t(h >> 8);
    }
};

// The offset is what the layer is given, with its fraction, while the origin in the content is the
// whole pixel where the reference expects it. The mask has the same pair.
struct CompositeLayer {
    BlockSource content;
    DPoint offset;
    float opacity, fill;
    bool masked;
    BlockSource mask;
    DPoint maskOffset;
    Layer::ptr_t layer;
};

// Colours run from 0 to 255 and alpha from 0 to 1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// One layer over the backdrop: straight alpha, every result stored in 8 bits.
void referenceOver(Rgba& d, const double c[3], double a)
{
    // A result with no alpha has no defined colour, so the division is skipped and zero stored.
    // Otherwise 200 at alpha 0.5 over an opaque 100 gives (100 + 50) / 1 = 150.
    const double outA = a + d.a * (1 - a);
    double* dc[3] = {&d.r, &d.g, &d.b};
    for (int k = 0; k < 3; ++k) {
        const double v = outA > 0 ? (c[k] * a + *dc[k] * d.a * (1 - a)) / outA : 0;
        *dc[k] = std::round(v);
    }
    // Alpha is rounded to a multiple of 1/255, so the next layer starts from what a byte could
    // hold.
    d.a = std::round(outA * 255) / 255;
}

Rgba referencePixel(const std::vector<CompositeLayer>& layers, int x, int y)
{
    Rgba d;
    for (const CompositeLayer& l : layers) {
        const BlockSource& s = l.content;
        // Outside its plane a layer leaves the backdrop as it is.
        if (x < s.origin.x || y < s.origin.y || x >= s.origin.x + s.size.width ||
            y >= s.origin.y + s.size.height)
            continue;
        double alpha = s.value(13, x, y);
        if (l.masked) {
            const BlockSource& m = l.mask;
            const bool inside = x >= m.origin.x && y >= m.origin.y && x < m.origin.x + m.size.width &&
                                y < m.origin.y + m.size.height;
            // The masked alpha is rounded before opacity is applied: 201 under a mask of 128
            // becomes 101. Outside the mask's rectangle the layer is hidden.
            alpha = inside ? std::round(alpha * m.value(14, x, y) / 255.0) : 0.0;
        }
        const double a = alpha / 255.0 * l.opacity * l.fill;
        const double c[3] = {double(s.value(2, x, y)), double(s.value(3, x, y)), double(s.value(4, x, y))};
        referenceOver(d, c, a);
    }
    return d;
}

PlanePtr blockPlane(const BlockSource& s)
{
    return planeFrom(s.size,
                     [&](int id, int x, int y) { return s.value(id, x + s.origin.x, y + s.origin.y); });
}

} // namespace

TEST(NodeComposite, FourLayersMatchTheReferenceAtLevelsZeroAndTwo)
{
    const ISize doc{1100, 700};
    // Listed from the bottom up. The fractions check that offsets are floored, also below zero:
    // 100.9 lands on 100 and -40.7 on -41. The third layer also hangs over the document's left and
    // bottom edges.
    std::vector<CompositeLayer> layers = {
        {{1, {36, 20}, {600, 400}}, {36.5, 20.2}, 1.0f, 1.0f, false, {}, {}, {}},
        {{2, {400, 100}, {500, 500}},
         {400.0, 100.9},
         0.8f,
         0.9f,
         true,
         {3, {420, 150}, {300, 300}},
         {420.3, 150.7},
         {}},
        {{4, {-41, 500}, {300, 300}}, {-40.7, 500.5}, 1.0f, 0.7f, false, {}, {}, {}},
        {{5, {768, 384}, {256, 256}}, {768.0, 384.0}, 0.6f, 1.0f, false, {}, {}, {}},
    };
    NodeHarness g(doc);
    std::uint32_t id = 1;
    for (CompositeLayer& l : layers) {
        l.layer = Layer::ptr_t(newRaster(id++, blockPlane(l.content), l.offset.x, l.offset.y));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetOpacity(l.opacity);
        comb.data()->SetFillOpacity(l.fill);
        l.layer.data()->SetCombiner(comb);
        if (l.masked) {
            ChannelPtr mask = ChannelPtr::make(l.mask.size, int(DataStorage::kTypeUInt8));
            // The mask is written tile by tile. A row in a tile's buffer is 64 samples long, even
            // when the tile's rectangle is narrower at the right edge, so the index must not use
            // the rectangle's width.
            for (int t = 0; t < mask->tileCount(); ++t) {
                const IRect r = mask->tileRect(t);
                DataChannel::TileReadWrite w(mask.data(), t);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        w.data()[(y - r.top) * 64 + (x - r.left)] =
                            l.mask.value(14, x + l.mask.origin.x, y + l.mask.origin.y);
            }
            l.layer.data()->SetMask(mask);
            // The whole-number offset is cleared first and the fractional one applied as a move,
            // so the mask should end up at the floor, (420, 150), where the reference looks for
            // it.
            l.layer.data()->SetMaskOffset(IPoint{0, 0});
            l.layer.data()->MoveMaskBy(l.maskOffset.x, l.maskOffset.y);
        }
        g.add(l.layer.data());
    }
    g.adoptAll();
    g.prepare();

    for (int level : {0, 2}) {
        ASSERT_LT(level, g.composite.levelCount());
        g.render(level);
        const PixelPlane& out = g.composite.level(level).plane;
        // Pixel x at level 2 is compared with document pixel 4x. That works because the samples do
        // not vary within a 4x4 block.
        const int step = 1 << level;
        int worst = 0, checked = 0;
        const PlanePixels outAt(out);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const Rgba want = referencePixel(layers, x * step, y * step);
                const int wantA = int(std::lround(want.a * 255));
                const Pixel got = outAt.at(x, y);
                const int gotA = got.a;
                worst = std::max(worst, std::abs(gotA - wantA));
                // Where nothing is expected to show, alpha has been compared already and the
                // colour means nothing.
                if (wantA == 0)
                    continue;
                ++checked;
                worst = std::max({worst, std::abs(got.r - int(want.r)), std::abs(got.g - int(want.g)),
                                  std::abs(got.b - int(want.b))});
                // Stops at the first pixel off by more than 1, so a broken render reports one
                // position and not thousands.
                if (worst > 1) {
                    ADD_FAILURE() << "level " << level << " at " << x << "," << y << ": alpha " << gotA
                                  << " want " << wantA;
                    return;
                }
            }
        EXPECT_LE(worst, 1) << "level " << level;
        // Guards against passing on a nearly empty picture: over a quarter of the pixels must have
        // had a colour to compare.
        EXPECT_GT(checked, out.width() * out.height() / 4) << "level " << level;
    }
}
