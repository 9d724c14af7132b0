// Digests of whole strokes: the layer's mask and colours after an Erase
// stroke and Magic strokes with one and five colours a list, applied in
// batches as the work thread does. The stroke runs over both image edges,
// on fractional points and through an even and an odd tip.
#include "BrushStrokeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Orvik::BrushTool;
using Orvik::DPoint;
using Orvik::MarkColor;
using Orvik::Test::BrushStrokeDoc;
using Orvik::Test::channelBytes;
namespace DS = Orvik::DataStorage;

namespace {

std::uint64_t digestBytes(const std::vector<std::uint8_t>& v, std::uint64_t h)
{
    for (std::uint8_t b : v)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

std::uint64_t layerDigest(const BrushStrokeDoc& d)
{
    std::uint64_t h = digestBytes(channelBytes(d.layerMask()), 1469598103934665603ull);
    for (int id : {DS::kChRed, DS::kChGreen, DS::kChBlue, DS::kChAlpha})
        h = digestBytes(channelBytes(*d.layerPixels().getChannel(id)), h);
    return h;
}

} // namespace

TEST(BrushToolDigest, EraseAndMagicStrokes)
{
    struct Case {
        int kind;
        int colours;
        int penSize;
        std::uint64_t digest;
    };
    const Case cases[] = {{BrushTool::kErase, 0, 40, 0xdbe11f2fcfc8b2c4ull},
                          {BrushTool::kErase, 0, 33, 0xd6b79ba20cdcda22ull},
                          {BrushTool::kMagic, 1, 40, 0xa9157800c4f1df3cull},
                          {BrushTool::kMagic, 5, 40, 0x8a2b1dbdd7b7ca0full},
                          {BrushTool::kMagic, 5, 33, 0xa195fa48d00028ddull}};
    const std::vector<DPoint> points = {{-8.5, 30.25}, {20.75, 41.5}, {64.0, 64.0},    {101.125, 70.5},
                                        {150.5, 71.0}, {190.0, 120.75}, {240.25, 180.5}, {262.0, 199.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.colours * 10 + c.penSize);
        BrushStrokeDoc d;
        d.tool.setPenSize(c.penSize);
        d.data.keepColors.clear();
        d.data.dropColors.clear();
        for (int i = 0; i < c.colours; ++i) {
            d.data.keepColors.append(MarkColor{QColor(200 + i * 10, 40 + i * 30, 40), 90, 100});
            d.data.dropColors.append(MarkColor{QColor(10 + i * 20, 10, 200 - i * 20), 0, 100});
        }
        d.stroke(c.kind, points, 2);
        const std::uint64_t h = layerDigest(d);
        EXPECT_EQ(h, c.digest) << std::hex << h;
    }
}
