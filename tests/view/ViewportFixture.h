#pragma once
// A shown GPU widget with one fast viewport over all of it, a manual clock
// and an application that is active with the pointer far away, and the
// pyramids the viewport tests show.

#include "ViewFixture.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "view/FastViewport.h"

#include <cstdint>
#include <memory>

namespace Orvik::Test {

// RGB pixels that differ from their neighbours.
inline std::uint32_t viewportNoise(int x, int y)
{
    return 0xFF000000u | (std::uint32_t((x * 37 + y * 11) & 0xFF) << 16) |
           (std::uint32_t((x * 5 + y * 71) & 0xFF) << 8) | std::uint32_t((x ^ y) & 0xFF);
}

// Smooth colours: a filter that samples a little off shows as a small error.
inline std::uint32_t viewportRamp(int x, int y)
{
    return 0xFF000000u | std::uint32_t(x * 255 / 299 & 0xFF) << 16 |
           std::uint32_t(y * 255 / 199 & 0xFF) << 8 | std::uint32_t((x + y) / 2 & 0xFF);
}

// w x h of pixel(x, y); with alpha, pixels where transparent(x, y) get alpha 0.
template <class Pixel, class Transparent>
std::unique_ptr<DataStorage::DataPyramid> pixelImage(int w, int h, Pixel pixel, bool alpha,
                                                     Transparent transparent)
{
    using namespace DataStorage;
    const PixelFormat f = alpha ? PixelFormat({kChRed, kChGreen, kChBlue, kChAlpha}, kTypeUInt8)
                                : PixelFormat({kChRed, kChGreen, kChBlue}, kTypeUInt8);
    const int n = alpha ? 4 : 3;
    std::vector<std::uint8_t> buffer(std::size_t(w) * h * std::size_t(n));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = pixel(x, y);
            std::uint8_t* px = &buffer[(std::size_t(y) * w + x) * std::size_t(n)];
            px[0] = std::uint8_t(c >> 16);
            px[1] = std::uint8_t(c >> 8);
            px[2] = std::uint8_t(c);
            if (alpha)
                px[3] = transparent(x, y) ? 0 : 255;
        }
    PixelPlane plane(f, ISize{w, h});
    tSetData(plane, plane.rect(), buffer.data(), 0, f);
    return std::make_unique<DataPyramid>(plane);
}

template <class Transparent>
std::unique_ptr<DataStorage::DataPyramid> noiseImage(int w, int h, bool alpha, Transparent transparent)
{
    return pixelImage(w, h, viewportNoise, alpha, transparent);
}

inline std::unique_ptr<DataStorage::DataPyramid> noiseImage(int w, int h)
{
    return noiseImage(w, h, false, [](int, int) { return false; });
}

struct ViewportFixture : ViewFixture {
    std::unique_ptr<GPU::FastViewport> viewport;
    std::int64_t now = 1000;
    bool active = true;
    QPoint cursor{-10000, -10000};

    explicit ViewportFixture(int w, int h, const G::AdapterConfig& config = G::AdapterConfig::capable())
        : ViewFixture(w, h, config)
    {
        viewport = std::make_unique<GPU::FastViewport>();
        GPU::FastViewport::Environment env;
        env.clock = [this] { return now; };
        env.applicationActive = [this] { return active; };
        env.cursorPos = [this] { return cursor; };
        viewport->SetEnvironment(env);
        viewport->SetWidget(widget.get());
        viewport->SetViewportRect(IRect(0, 0, w, h));
        viewport->show();
    }
    ~ViewportFixture() { viewport.reset(); }

    // One frame of the widget; uploads may take several.
    QImage frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            widget->Render();
        return image();
    }
    // The back buffer filled with one colour, to see what the next frame touches.
    void fillBackBuffer(std::uint32_t color)
    {
        widget->AcquireDevice();
        device()->clear(0, nullptr, G::ClearFlag::Target, color, 1.0f, 0);
        widget->ReleaseDevice();
    }
};

} // namespace Orvik::Test
