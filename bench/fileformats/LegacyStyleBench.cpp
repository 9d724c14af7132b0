// The render of an older file's layer style over a 4096 x 4096 layer: the
// noisy two-colour ramp, the lit relief from a float height channel and a
// tiled texture. Beside it in the same run: memcpy of the layer's RGBA
// bytes, and OpenCV's Sobel of the same height channel followed by the
// normalisation of (dx, dy, 1), the nearest outside work to the relief.

#include "fileformats/native/LegacyLayerStyle.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include "support/MemcpyBaseline.h"

#include <QColor>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::Document::FileFormat::LegacyLayerStyle;

// Times a layer style render against a plain memory copy and an OpenCV gradient pass. One Fixture,
// built on first use and then shared, holds the style with its content, height and texture
// channels, and keeps the raw float heights too. The render reads the heights through the style,
// while the OpenCV run reads the same floats straight from the vector, so both work on one
// surface.
constexpr int kSide = 4096;
constexpr std::size_t kPixels = std::size_t(kSide) * kSide;

std::vector<float> heights()
{
    std::vector<float> h(kPixels);
    // The waves stay within -20 to 20, and the steepest slope along x is 20 * 0.013 = 0.26 a
    // pixel.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            h[std::size_t(y) * kSide + x] = 20.0f * std::sin(x * 0.013f) * std::cos(y * 0.011f);
    return h;
}

struct Fixture {
    std::vector<float> height = heights();
    LegacyLayerStyle style;

    Fixture()
    {
        style.flags = LegacyLayerStyle::TextureRelief | LegacyLayerStyle::ColorFill;
        style.textureScale = 1.5f;
        style.reliefDepth = 30;
        style.fillOpacity = 0.8f;
        style.rampShift = 0.25f;
        style.color1 = ColorExchange(QColor(200, 40, 90));
        style.color2 = ColorExchange(QColor(20, 180, 240));
        auto content = SharedPtr<PixelPlane>::make(ChannelSet(0x201C), kTypeUInt8, ISize{kSide, kSide});
        std::mt19937 rng(3);
        std::vector<std::uint8_t> v(kPixels);
        // The ids are the bits set in 0x201C (4 + 8 + 16 + 8192). Channel 13 is 0 in about one
        // pixel of three and 255 in the others.
        for (int id : {2, 3, 4, 13}) {
            for (std::uint8_t& b : v)
                b = id == 13 ? std::uint8_t(rng() % 3 == 0 ? 0 : 255) : std::uint8_t(rng());
            setData(*content.data()->getWritableChannel(id), IRect(0, 0, kSide, kSide), v.data(), 0);
        }
        style.content = content;
        auto h = SharedPtr<DataChannel>::make(ISize{kSide, kSide}, kTypeFloat);
        setData(*h.data(), IRect(0, 0, kSide, kSide), height.data(), 0);
        style.height = h;
        auto t = SharedPtr<DataChannel>::make(ISize{97, 61}, kTypeUInt8);
        std::vector<std::uint8_t> tex(97 * 61);
        for (std::uint8_t& b : tex)
            b = std::uint8_t(rng());
        setData(*t.data(), IRect(0, 0, 97, 61), tex.data(), 0);
        style.texture = t;
    }
};

Fixture& fixture()
{
    // Built on the first call, which both callers make before their timed loop, so the setup is
    // not measured.
    static Fixture f;
    return f;
}

void BM_Memcpy_Layer(benchmark::State& state)
{
    Bench::memcpyBaseline(state, kPixels * 4);
}
BENCHMARK(BM_Memcpy_Layer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LegacyStyleRender(benchmark::State& state)
{
    Fixture& f = fixture();
    PixelPlane target(ChannelSet(0x201C), kTypeUInt8, ISize{kSide, kSide});
    tBufferMgr<PixelPlane> scratch;
    for (auto _ : state) {
        f.style.render(target, scratch);
        benchmark::ClobberMemory();
    }
    // Eight bytes a pixel match four content bytes plus a four-byte float height. The OpenCV run
    // counts the same, so the two rates compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 8));
}
BENCHMARK(BM_LegacyStyleRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenCvSobelNormals(benchmark::State& state)
{
    Fixture& f = fixture();
    // Wraps the fixture's vector without copying it; the static fixture outlives the Mat.
    cv::Mat h(kSide, kSide, CV_32F, f.height.data());
    cv::Mat dx, dy, len, nx, ny, nz;
    for (auto _ : state) {
        cv::Sobel(h, dx, CV_32F, 1, 0, 3);
        cv::Sobel(h, dy, CV_32F, 0, 1, 3);
        // The 1 keeps len at 1 or more, so the divisions never meet zero. With dx = 2 and dy = 2
        // the sum is 9, len is 3 and nz is 1/3.
        cv::Mat sq = dx.mul(dx) + dy.mul(dy) + 1.0f;
        cv::sqrt(sq, len);
        cv::divide(dx, len, nx);
        cv::divide(dy, len, ny);
        cv::divide(1.0f, len, nz);
        benchmark::DoNotOptimize(nz.data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 8));
}
BENCHMARK(BM_OpenCvSobelNormals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
