#pragma once

#include "platform/gpu/GpuCodes.h"
#include "view/MonotoneCache.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Orvik::Platform::Gpu {
class System;
class Device;
class VertexBuffer;
} // namespace Orvik::Platform::Gpu

namespace Orvik::GPU {

class GPUWidget;
class GPUWidgetPrivate;
class cTexture;

namespace D3D {

class Context;

// The surface a widget asks for; -1 means "take it from the screen" or
// "choose".
struct PixelFormat {
    int width = -1, height = -1, colorBits = -1;
    int redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
    bool windowed = true;
    bool vsync = true;
    int depthBits = -1;
    int stencilBits = -1;

    static PixelFormat FromScreen(int screen);
    void Normalize();
};

// The process-wide device entry object; null when no graphics interface
// exists (reported once).
Platform::Gpu::System* Initialize();
// Releases it; the next Initialize makes it again (process exit, tests).
void Shutdown();

// 0 = none fits.
int ChooseDepthStencilFormat(std::uint32_t adapter, PixelFormat& format);

// The one dynamic vertex buffer every primitive draws from, used as a ring.
class VertexRing {
public:
    static constexpr int kCapacity = 4096;
    static constexpr int kMaxLock = 1024;

    bool Create();
    // n vertices to write, or null; the caller unlocks the buffer.
    Platform::Gpu::Vertex* Lock(int n);
    void Unlock();
    void Draw(Context* context, int primitiveType, int first, int count);
    void Release();
    bool HasBuffer() const { return buffer != nullptr; }

    int lockStart = 0;
    int fillPosition = 0;
    Platform::Gpu::VertexBuffer* buffer = nullptr;
};

// One texture stage's operations and arguments.
struct StageCombiner {
    std::uint32_t colorOp = Platform::Gpu::TOp::Disable;
    std::uint32_t colorArg1 = Platform::Gpu::TA::Current, colorMod1 = 0;
    std::uint32_t colorArg2 = Platform::Gpu::TA::Current, colorMod2 = 0;
    std::uint32_t alphaOp = Platform::Gpu::TOp::Disable;
    std::uint32_t alphaArg1 = Platform::Gpu::TA::Current, alphaMod1 = 0;
    std::uint32_t alphaArg2 = Platform::Gpu::TA::Current, alphaMod2 = 0;

    void Apply(Platform::Gpu::Device* device, int stage) const;
};

// The sampler states last set on stages 0 to 3.
struct SamplerCache {
    struct Stage {
        std::uint32_t addressU = 0, addressV = 0, mipFilter = 0, minFilter = 0, magFilter = 0;
    };
    std::array<Stage, 4> stages{};
};

// The device object of one GPU widget.
class Context {
public:
    Context(const PixelFormat& format, GPUWidget* widget);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool IsReady();
    bool BeginScene();
    void EndScene(bool present);
    void ReleaseResources(bool onlyVideoMemory);
    void ReportError(Platform::Gpu::Result hr, const QString& message);

    cTexture* GetStippleTexture(std::uint32_t word);
    void SetViewport(const Platform::Gpu::Viewport& viewport, const Platform::Gpu::Matrix& projection);
    void PushViewport();
    void PopViewport();

    void* window = nullptr;
    std::uint32_t behaviourFlags = 32;
    Platform::Gpu::PresentParameters presentParams{};
    Platform::Gpu::Device* device = nullptr;
    Platform::Gpu::Result status;
    int restoreFlags = 2;
    PixelFormat pixelFormat;
    GPUWidget* widget;
    GPUWidgetPrivate* owner = nullptr;
    Platform::Gpu::Matrix world;
    Platform::Gpu::Viewport viewport{};
    Platform::Gpu::Matrix projection;
    std::vector<Platform::Gpu::Viewport> viewportStack;
    std::vector<Platform::Gpu::Matrix> projectionStack;
    std::map<std::uint32_t, std::unique_ptr<cTexture>> stippleCache;
    MonotoneCache monotoneCache;
    bool inScene = false;
    VertexRing vertexRing;
    SamplerCache samplerCache;
    Platform::Gpu::VertexBuffer* streamSource = nullptr;
};

bool Create(Context* context);
void MakeCurrent(Context* context);
void ReleaseCurrent();
Context* CurrentContext();
void ReleaseIfCurrent(Context* context);
void DoCurrentContext(Context* context);
void ChangeBackBufferSize(Context* context, int width, int height);

} // namespace D3D
} // namespace Orvik::GPU
