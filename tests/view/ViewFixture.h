/*
 * Gives view tests a GPU widget on a chosen adapter configuration and the means to compare
 * rendered images. Building a fixture resets the global adapter state, then creates the widget. A
 * frame is begin, the test's own drawing, then end, and image reads the back buffer. Because the
 * adapter state is global, a second fixture would replace it under the widget of the first, so
 * keep one alive at a time.
 */
#pragma once

#include "platform/gpu/GpuDevice.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "storage/Geometry.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace Orvik::Test {

namespace G = Platform::Gpu;

// A shown GPU widget on a fresh adapter configuration, with helpers to draw
// one frame by hand and read the back buffer.
struct ViewFixture {
    std::unique_ptr<GPU::GPUWidget> widget;

    explicit ViewFixture(int w = 16, int h = 16, const G::AdapterConfig& config = G::AdapterConfig::capable(),
                         bool show = true)
    {
        resetAdapter(config);
        widget = std::make_unique<GPU::GPUWidget>();
        widget->resize(w, h);
        if (show)
            widget->show();
    }
    ~ViewFixture() { widget.reset(); }

    static void resetAdapter(const G::AdapterConfig& config)
    {
        // Whatever an earlier test left behind is dropped before the new configuration is written.
        GPU::GPUCaps::ForgetAll();
        GPU::D3D::Shutdown();
        G::System::config() = config;
    }

    GPU::D3D::Context* context() const { return widget->Context(); }
    // Null as long as the widget has no context; image does not check for that.
    G::Device* device() const { return context() ? context()->device : nullptr; }

    // Acquires the device, sets the default states and a projection that
    // maps view coordinates to back-buffer pixels, clears to `background`.
    bool begin(std::uint32_t background = 0xFF000000u)
    {
        // On false no frame was started, so end must not be called.
        if (!widget->AcquireDevice())
            return false;
        auto* c = context();
        // A nonzero value asks for the default states, with 1 passing true and other values false.
        // Clearing it keeps the next frame from setting them again.
        if (c->restoreFlags) {
            widget->InitRenderStates(c->restoreFlags == 1);
            c->restoreFlags = 0;
        }
        c->BeginScene();
        const int w = int(c->presentParams.backBufferWidth), h = int(c->presentParams.backBufferHeight);
        G::Viewport vp;
        vp.width = std::uint32_t(w);
        vp.height = std::uint32_t(h);
        G::Matrix p = G::Matrix::identity();
        // Maps x to 2x / w - 1 and y to 1 - 2y / h. At width 16, x = 0, 8 and 16 become -1, 0 and
        // 1; the negative y scale puts row 0 at the top.
        p.m[0][0] = 2.0f / float(w);
        p.m[1][1] = -2.0f / float(h);
        p.m[3][0] = -1.0f;
        p.m[3][1] = 1.0f;
        c->SetViewport(vp, p);
        device()->clear(0, nullptr, G::ClearFlag::Target, background, 1.0f, 0);
        return true;
    }
    void end()
    {
        context()->EndScene(false);
        widget->ReleaseDevice();
    }
    QImage image() const { return device()->backBuffer(); }
};

// Pixel-for-pixel comparison with the first few differences in the message.
inline ::testing::AssertionResult sameImage(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size differs";
    QString diffs;
    // Counts each differing pixel, while the text stops after six. Alpha is forced to 0xFF on both
    // sides and so ignored.
    int n = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if ((got.pixel(x, y) | 0xFF000000u) != (want.pixel(x, y) | 0xFF000000u) && n++ < 6)
                diffs += QStringLiteral("(%1,%2) got %3 want %4; ")
                             .arg(x)
                             .arg(y)
                             .arg(got.pixel(x, y), 8, 16, QLatin1Char('0'))
                             .arg(want.pixel(x, y), 8, 16, QLatin1Char('0'));
    if (n == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << n << " pixels differ: " << diffs.toStdString();
}

inline QImage blank(int w, int h, std::uint32_t color = 0xFF000000u)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

} // namespace Orvik::Test
