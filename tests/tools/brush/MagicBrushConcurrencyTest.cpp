// The Magic Brush computes its tiles on the worker pool: the result over a
// many-tile rectangle equals the one computed tile by tile in turn.
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

const int kConcurrencyRgb[] = {kChRed, kChGreen, kChBlue, -1};

PixelPlane gradientImage(ISize size)
{
    PixelPlane p(PixelFormat(kConcurrencyRgb, kTypeUInt8).getChannels(), kTypeUInt8, size);
    std::vector<std::uint8_t> px(std::size_t(size.width) * std::size_t(size.height) * 3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            std::uint8_t* q = &px[(std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * 3];
            q[0] = std::uint8_t(x * 255 / size.width);
            q[1] = std::uint8_t(y * 255 / size.height);
            q[2] = std::uint8_t((x + y) & 0xFF);
        }
    tSetData(p, p.rect(), px.data(), 0, PixelFormat(kConcurrencyRgb, kTypeUInt8));
    return p;
}

template <class T> std::vector<T> everything(const DataChannel& ch)
{
    std::vector<T> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

} // namespace

TEST(MagicBrushConcurrency, PooledTilesEqualTilesInTurn)
{
    const ISize size{300, 260};
    const PixelPlane image = gradientImage(size);
    MagicParams params;
    params.decont = true;
    const std::vector<MagicColour> keep = {{{250, 40, 40}, 90, 100}, {{30, 200, 60}, 90, 100}};
    const std::vector<MagicColour> drop = {{{10, 10, 200}, 0, 100}, {{128, 128, 128}, 0, 100}};
    MagicModel model;
    model.prepare(params, keep, drop, nullptr, image);

    PixelPlane pooled = image, serial = image;
    DataChannel pooledMask(size, kTypeUInt8), serialMask(size, kTypeUInt8);
    pooledMask.fillRectMax(pooledMask.rect());
    serialMask.fillRectMax(serialMask.rect());
    model.computeTile(image.rect(), pooled, pooledMask);
    for (int y = 0; y < size.height; y += 64)
        for (int x = 0; x < size.width; x += 64)
            model.computeTile({x, y, x + 64, y + 64}, serial, serialMask);
    EXPECT_EQ(everything<std::uint8_t>(pooledMask), everything<std::uint8_t>(serialMask));
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        EXPECT_EQ(everything<std::uint8_t>(*pooled.getChannel(id)), everything<std::uint8_t>(*serial.getChannel(id)));

    DataChannel coverage(size, kTypeUInt16);
    coverage.fillRectMax({20, 30, 280, 250});
    DataChannel base(size, kTypeUInt8);
    base.fillRectMax(base.rect());
    DataChannel pooledWorking = base, serialWorking = base;
    PixelPlane pooledImage = image, serialImage = image;
    MagicCombine(coverage, base, pooledMask, pooledWorking, image, pooled, pooledImage, 3).run(base.rect());
    MagicCombine serialCombine(coverage, base, pooledMask, serialWorking, image, pooled, serialImage, 3);
    for (int y = 0; y < size.height; y += 64)
        for (int x = 0; x < size.width; x += 64)
            serialCombine.run({x, y, x + 64, y + 64});
    EXPECT_EQ(everything<std::uint8_t>(pooledWorking), everything<std::uint8_t>(serialWorking));
    EXPECT_EQ(everything<std::uint8_t>(*pooledImage.getChannel(kChRed)),
              everything<std::uint8_t>(*serialImage.getChannel(kChRed)));
}
