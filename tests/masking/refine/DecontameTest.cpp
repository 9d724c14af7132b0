// The decontamination stage: output scaling per type, desaturation by the
// table, mask types, untouched opaque and clear tiles, the transform path.
#include "masking/refine/Decontame.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;
using Orvik::ISize;

namespace {

const ChannelSet kDecontLab((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2)));

// A flat Lab plane: with the same colour everywhere, a sample at any position shows the effect of
// opacity and scaling alone.
PixelPlane decontLab(ISize size, std::uint16_t l, std::uint16_t a, std::uint16_t b)
{
    PixelPlane p(kDecontLab, kTypeUInt16, size);
    const std::uint16_t v[3] = {l, a, b};
    for (int c = 0; c < 3; ++c)
        p.getWritableChannel(kChL + c)->fillRect(p.rect(), &v[c]);
    return p;
}

template <class T> T sampleAt(const PixelPlane& p, int id, int x, int y)
{
    T v{};
    getData(*p.getChannel(id), {x, y, x + 1, y + 1}, &v, 0);
    return v;
}

// Writes fixed samples whatever the input: shows every entry is filled from it.
class FixedTransform : public ColorTransform {
public:
    // Writes n pixels of three interleaved bytes, 10, 11, 12 over and over, so each output entry
    // can be told apart by its value.
    void convert(const void*, void* dst, int n) const override
    {
        auto* out = static_cast<std::uint8_t*>(dst);
        for (int i = 0; i < n * 3; ++i)
            out[i] = std::uint8_t(10 + i % 3);
    }
    std::uint32_t inputColorFormat() const override { return 0; }
    std::uint32_t outputColorFormat() const override { return 0; }
    PixelFormat inputFormat() const override { return PixelFormat(kDecontLab, kTypeUInt16); }
    PixelFormat outputFormat() const override
    {
        return PixelFormat(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8);
    }
};

} // namespace

TEST(Decontame, ScalesIntoEachOutputType)
{
    const ISize size{70, 10};
    // 32896 is 128 * 257, so it maps to 8-bit level 128 without rounding, and 65535 maps to 255.
    // Only 20000 falls between two levels.
    const PixelPlane lab = decontLab(size, 65535, 32896, 20000);
    DataChannel mask(size, kTypeUInt8);
    // A partial opacity is needed for anything to be written, since opaque and clear pixels are
    // left alone.
    const std::uint8_t halfAlpha = 128;
    mask.fillRect(mask.rect(), &halfAlpha);
    // The second argument is the desaturation in percent. At 0 the chroma is kept whole, so the
    // samples below show the scaling alone.
    DecontameParams params(0, 0);
    PixelPlane out8(kDecontLab, kTypeUInt8, size);
    ASSERT_TRUE(runDecontame(lab, mask, out8, params, mask.rect()));
    EXPECT_EQ(sampleAt<std::uint8_t>(out8, kChL, 3, 3), 255);
    // Column 66 lies in the second tile of the 70-pixel row, so the step from one tile to the next
    // is covered too.
    EXPECT_EQ(sampleAt<std::uint8_t>(out8, kChL + 1, 66, 3), 128);
    EXPECT_EQ(sampleAt<std::uint8_t>(out8, kChL + 2, 5, 7), std::lround(20000 / 257.0)); // 77.8: the nearest level
    PixelPlane outF(kDecontLab, kTypeFloat, size);
    ASSERT_TRUE(runDecontame(lab, mask, outF, params, mask.rect()));
    EXPECT_FLOAT_EQ(sampleAt<float>(outF, kChL, 3, 3), 1.0f);
    params.release();
    // Releasing twice, or releasing a default-constructed object as below, must be harmless.
    params.release();
    DecontameParams empty;
    empty.release();
}

TEST(Decontame, DesaturatesByOpacityForEveryMaskType)
{
    const ISize size{20, 20};
    const PixelPlane lab = decontLab(size, 40000, 50000, 50000);
    DecontameParams params(0, 50);
    // 50 percent gives the exponent 1 + 5 * 0.5 = 3.5, so at half opacity about 0.088 of the
    // chroma is kept.
    EXPECT_NEAR(params.tableAt(0.5f), std::pow(0.5f, 3.5f), 1e-3f);
    struct Case {
        int type;
        double opacity;
    };
    // The integer masks can't hold exactly 0.5: 128 / 255 is about 0.502. Each case therefore
    // carries its true opacity for the tight check below.
    for (const Case c : {Case{kTypeFloat, 0.5}, Case{kTypeUInt16, 32768.0 / 65535.0}, Case{kTypeUInt8, 128.0 / 255.0}}) {
        DataChannel mask(size, c.type);
        if (c.type == kTypeFloat) {
            const float v = 0.5f;
            // Only the left ten columns are filled; the rest stays at 0, which makes the single
            // tile mixed.
            mask.fillRect({0, 0, 10, 20}, &v);
        } else if (c.type == kTypeUInt16) {
            const std::uint16_t v = 32768;
            mask.fillRect({0, 0, 10, 20}, &v);
        } else {
            const std::uint8_t v = 128;
            mask.fillRect({0, 0, 10, 20}, &v);
        }
        PixelPlane out(kDecontLab, kTypeUInt16, size);
        ASSERT_TRUE(runDecontame(lab, mask, out, params, mask.rect()));
        // Desaturation acts on the chroma channels only, so the lightness comes through unchanged.
        EXPECT_EQ(sampleAt<std::uint16_t>(out, kChL, 2, 2), 40000) << c.type;
        // At opacity 0.5 the chroma becomes 32767.5 + 17232.5 * 0.0884, about 34290. The 8-bit
        // mask's 0.502 gives about 34312, which the tolerance of 60 still admits.
        EXPECT_NEAR(sampleAt<std::uint16_t>(out, kChL + 1, 2, 2), 34290, 60) << c.type;
        // Grey plus the chroma kept by opacity^(1 + 5 x 0.5), to the nearest level.
        const double kept = 32767.5 + (50000 - 32767.5) * std::pow(c.opacity, 3.5);
        EXPECT_NEAR(sampleAt<std::uint16_t>(out, kChL + 1, 2, 2), kept, 1.0) << c.type;
        // Alpha 0 in a mixed tile: untouched.
        EXPECT_EQ(sampleAt<std::uint16_t>(out, kChL + 1, 15, 2), 0) << c.type;
    }
}

TEST(Decontame, OpaqueAndClearTilesStayAndTransformFillsEveryEntry)
{
    const ISize size{128, 64};
    const PixelPlane lab = decontLab(size, 30000, 30000, 30000);
    DataChannel mask(size, kTypeUInt8);
    const std::uint8_t opaque = 255;
    mask.fillRect({0, 0, 64, 64}, &opaque); // tile 0 opaque, tile 1 clear
    PixelPlane out(kDecontLab, kTypeUInt16, size);
    DecontameParams params(0, 100);
    ASSERT_TRUE(runDecontame(lab, mask, out, params, mask.rect()));
    std::uint16_t v = 1;
    // The output starts at 0 and the source holds 30000, so a single written pixel would end the
    // uniformity.
    EXPECT_TRUE(out.getChannel(kChL)->isUniform(&v));
    EXPECT_EQ(v, 0);

    const std::uint8_t part = 100;
    // One partly transparent pixel makes tile 0 mixed, so it can no longer be skipped as a whole.
    mask.fillRect({0, 0, 1, 1}, &part);
    PixelPlane rgb(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, size);
    // With a transform the output is RGB: it has three entries to fill but no L or b channel,
    // which is why both entry lookups below give -1.
    DecontameParams withXform(0, 0, TransformRef(new FixedTransform));
    DecontContext<std::uint8_t> context(lab, mask, rgb, withXform);
    EXPECT_EQ(context.entryCount(), 3);
    EXPECT_EQ(context.lEntry(), -1);
    EXPECT_EQ(context.bEntry(), -1);
    ASSERT_TRUE(context.run(mask.rect(), nullptr));
    // The entries follow the order red, green, blue, matching the 10, 11, 12 that the transform
    // writes for each pixel.
    EXPECT_EQ(sampleAt<std::uint8_t>(rgb, kChRed, 0, 0), 10);
    EXPECT_EQ(sampleAt<std::uint8_t>(rgb, kChGreen, 0, 0), 11);
    EXPECT_EQ(sampleAt<std::uint8_t>(rgb, kChBlue, 0, 0), 12);
    // The neighbour at (1, 0) has opacity 255 and stays 0, so opaque pixels are skipped one by one
    // inside a mixed tile as well.
    EXPECT_EQ(sampleAt<std::uint8_t>(rgb, kChRed, 1, 0), 0);
}

TEST(Decontame, OpaqueAndClearTilesOfDeepMasksStay)
{
    // Tile 0 fully opaque, tile 1 clear, in a 16-bit and in a float mask: the
    // result is left as it was.
    const ISize size{128, 64};
    const PixelPlane lab = decontLab(size, 30000, 30000, 30000);
    const std::uint16_t opaque16 = 65535;
    const float opaqueFloat = 1.0f;
    // The fill value is passed by untyped pointer because its element type differs from case to
    // case; it has to match the type beside it.
    const struct {
        int type;
        const void* opaque;
    } cases[] = {{kTypeUInt16, &opaque16}, {kTypeFloat, &opaqueFloat}};
    for (const auto& c : cases) {
        DataChannel mask(size, c.type);
        // Covers exactly the first 64 x 64 tile. The second keeps the channel's initial 0 and so
        // is the clear one.
        mask.fillRect({0, 0, 64, 64}, c.opaque);
        PixelPlane out(kDecontLab, kTypeUInt16, size);
        DecontameParams params(0, 100);
        ASSERT_TRUE(runDecontame(lab, mask, out, params, mask.rect())) << c.type;
        for (int id : {int(kChL), kChL + 1, kChL + 2}) {
            std::uint16_t v = 1;
            EXPECT_TRUE(out.getChannel(id)->isUniform(&v)) << c.type << " " << id;
            EXPECT_EQ(v, 0) << c.type << " " << id;
        }
    }
}

TEST(Decontame, EmptyAreaIsDoneAndProgressEndsWhole)
{
    // 130 x 70, all partly transparent: three tile columns, two rows.
    const ISize size{130, 70};
    const PixelPlane lab = decontLab(size, 30000, 40000, 40000);
    DataChannel mask(size, kTypeUInt8);
    const std::uint8_t half = 128;
    mask.fillRect(mask.rect(), &half);
    DecontameParams params(0, 50);
    PixelPlane out(kDecontLab, kTypeUInt16, size);
    // Nothing to do is done, and writes nothing.
    EXPECT_TRUE(runDecontame(lab, mask, out, params, Orvik::IRect{}));
    // This rectangle is not empty itself, but it starts at column 200 of a 130-pixel image, so
    // nothing is left once it is limited to the plane.
    EXPECT_TRUE(runDecontame(lab, mask, out, params, {200, 0, 300, 10}));
    std::uint16_t v = 1;
    EXPECT_TRUE(out.getChannel(kChL)->isUniform(&v));
    EXPECT_EQ(v, 0);
    // One step per tile the area touches: a flat record ends at exactly 1.
    for (const Orvik::IRect r : {Orvik::IRect{0, 0, 130, 70}, Orvik::IRect{70, 10, 80, 20}}) {
        // The first area touches all six tiles, the second lies inside one. The step count must
        // follow the area, or the fraction would end below or above 1.
        ProgressData progress(true);
        ASSERT_TRUE(runDecontame(lab, mask, out, params, r, &progress));
        EXPECT_DOUBLE_EQ(progress.fraction(), 1.0) << r.left;
    }
    // An area ending on a tile border leaves the next tile column and row alone.
    PixelPlane cut(kDecontLab, kTypeUInt16, size);
    // Right and bottom are exclusive, so pixel 63 is the last one written. Taking 64 as included
    // would draw in the next tile column and row, which the two samples at 64 would show.
    ASSERT_TRUE(runDecontame(lab, mask, cut, params, {0, 0, 64, 64}));
    EXPECT_EQ(sampleAt<std::uint16_t>(cut, kChL, 63, 63), 30000);
    EXPECT_EQ(sampleAt<std::uint16_t>(cut, kChL, 64, 10), 0);
    EXPECT_EQ(sampleAt<std::uint16_t>(cut, kChL, 10, 64), 0);
    // Without desaturation there is no table: every opacity keeps its chroma.
    EXPECT_EQ(DecontameParams(0, 0).tableAt(0.5f), 1.0f);
    // The curve's ends: full opacity keeps the whole chroma.
    EXPECT_EQ(params.tableAt(1.0f), 1.0f);
    // An opacity above 1 takes the table's last value instead of reading past its end.
    EXPECT_EQ(params.tableAt(2.0f), 1.0f);
    EXPECT_EQ(params.tableAt(0.0f), 0.0f);
}
