#pragma once

#include "platform/gpu/GpuCodes.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

// A small software graphics device: the subset of a fixed-function 3D
// interface that the image views use, drawing into a QImage. Objects are
// reference counted like the interface they stand in for (addRef/release),
// so a view that forgets to release something shows it the same way.
namespace Orvik::Platform::Gpu {

class Device;

class Object {
public:
    std::uint32_t addRef() { return ++refs_; }
    std::uint32_t release();
    std::uint32_t refCount() const { return refs_; }

protected:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    std::uint32_t refs_ = 1;
};

// A texture: one byte array per level in the format's memory layout.
class Texture : public Object {
public:
    struct Level {
        int width = 0, height = 0, pitch = 0;
        std::vector<std::uint8_t> bytes;
    };

    int format() const { return format_; }
    int levelCount() const { return int(levels_.size()); }
    const Level& level(int i) const { return levels_[std::size_t(i)]; }
    int width() const { return levels_.front().width; }
    int height() const { return levels_.front().height; }

    // Locks a rectangle of a level (the whole level for null); fails for
    // a level out of range, a rectangle outside the level or a level
    // already locked.
    Result lockRect(int level, int* pitch, void** bits, const Rect* rect, std::uint32_t flags);
    Result unlockRect(int level);

private:
    friend class Device;
    friend struct Rasteriser;
    Texture(Device* device, int width, int height, int levels, int format, int pool);
    ~Texture() override;

    Device* device_;
    int format_;
    int pool_;
    std::vector<Level> levels_;
    std::vector<bool> locked_;
};

// A vertex buffer of raw bytes (the views use one, dynamic, default pool).
class VertexBuffer : public Object {
public:
    Result lock(std::uint32_t offset, std::uint32_t size, void** bits, std::uint32_t flags);
    Result unlock();
    std::uint32_t size() const { return std::uint32_t(bytes_.size()); }
    std::uint32_t usage() const { return usage_; }
    std::uint32_t lastLockFlags() const { return lastLockFlags_; }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    friend class Device;
    VertexBuffer(Device* device, std::uint32_t size, std::uint32_t usage, int pool);
    ~VertexBuffer() override;

    Device* device_;
    int pool_;
    std::uint32_t usage_;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
    std::uint32_t lastLockFlags_ = 0;
};

// Call counts, for tests that check how a view talks to the device.
struct DeviceCounters {
    int reset = 0, beginScene = 0, endScene = 0, present = 0, clear = 0, drawPrimitive = 0;
    int setTexture = 0, setSamplerState = 0, setRenderState = 0, setTextureStageState = 0;
    int setStreamSource = 0, setFvf = 0, createTexture = 0, createVertexBuffer = 0, testCooperativeLevel = 0;
    int fastTiles = 0, fastLines = 0; // draws that took a fast path
};

class Device : public Object {
public:
    // Device state and resets.
    Result testCooperativeLevel();
    Result reset(PresentParameters* params);
    // Tests: the results the next checks return, in order (then the device
    // stays in the last state). DeviceNotReset holds until a Reset succeeds.
    void scriptCooperativeLevel(std::initializer_list<Result> results);
    void loseDevice() { state_ = Res::DeviceLost; }

    Result beginScene();
    Result endScene();
    Result present();
    Result clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                 std::uint32_t stencil);

    // Resources.
    Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                         int format, int pool, Texture** out);
    Result createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, int pool,
                              VertexBuffer** out);

    // State.
    Result setRenderState(int state, std::uint32_t value);
    std::uint32_t renderState(int state) const { return rs_[std::size_t(state)]; }
    Result setTextureStageState(int stage, int type, std::uint32_t value);
    std::uint32_t textureStageState(int stage, int type) const { return tss_[std::size_t(stage)][std::size_t(type)]; }
    Result setSamplerState(int stage, int type, std::uint32_t value);
    std::uint32_t samplerState(int stage, int type) const { return samp_[std::size_t(stage)][std::size_t(type)]; }
    Result setTexture(int stage, Texture* texture);
    Texture* texture(int stage) const { return textures_[std::size_t(stage)]; }
    Result setTransform(int which, const Matrix& m);
    Result setViewport(const Viewport& vp);
    // Drawing is limited to it while ScissorTestEnable is set.
    Result setScissorRect(const Rect& r);
    Result setStreamSource(int stream, VertexBuffer* vb, std::uint32_t offset, std::uint32_t stride);
    VertexBuffer* streamSource() const { return stream_; }
    Result setFvf(std::uint32_t fvf);
    Result lightEnable(int index, bool on);

    Result drawPrimitive(int type, std::uint32_t start, std::uint32_t primitiveCount);

    // For the widget and tests.
    const QImage& backBuffer() const { return back_; }
    const QImage& frontBuffer() const { return front_; }
    const std::vector<float>& depthBuffer() const { return depth_; }
    const PresentParameters& presentParameters() const { return pp_; }
    DeviceCounters& counters() { return counters_; }
    int liveDefaultPoolResources() const { return liveDefault_; }
    int liveResources() const { return liveAll_; }
    // Tests compare the fast paths with the generic rasteriser.
    void setFastPaths(bool on) { fastPaths_ = on; }
    bool inScene() const { return inScene_; }

private:
    friend class System;
    friend class Texture;
    friend class VertexBuffer;
    friend struct Rasteriser;
    Device(const Caps& caps, const PresentParameters& pp);
    ~Device() override;
    void allocateBuffers();

    Caps caps_;
    PresentParameters pp_;
    Result state_ = Res::Ok;
    std::deque<Result> script_;
    bool inScene_ = false;
    bool fastPaths_ = true;
    QImage back_, front_;
    std::vector<float> depth_;
    std::array<std::uint32_t, RS::Count> rs_{};
    std::array<std::array<std::uint32_t, TSS::Count>, 8> tss_{};
    std::array<std::array<std::uint32_t, Samp::Count>, 8> samp_{};
    std::array<Texture*, 8> textures_{};
    Matrix world_ = Matrix::identity(), view_ = Matrix::identity(), proj_ = Matrix::identity();
    std::array<Matrix, 8> texXform_{};
    Viewport viewport_;
    Rect scissor_{0, 0, 0, 0};
    VertexBuffer* stream_ = nullptr;
    std::uint32_t streamOffset_ = 0, streamStride_ = 0;
    std::uint32_t fvf_ = 0;
    DeviceCounters counters_;
    int liveDefault_ = 0, liveAll_ = 0;
};

// What the adapter reports; tests change it before the views first ask.
struct AdapterConfig {
    bool present = true; // false: no graphics interface at all
    AdapterIdentifier identifier;
    Caps caps;
    std::set<int> textureFormats; // formats a texture may have
    std::set<int> depthFormats;   // depth-stencil formats
    DisplayMode displayMode;
    Result identifierResult = Res::Ok, capsResult = Res::Ok, createResult = Res::Ok,
           displayModeResult = Res::Ok;

    // A capable adapter: every format, 4096 texels, four stages, textured lines.
    static AdapterConfig capable();
};

// The process-wide entry object: adapter queries and device creation.
class System : public Object {
public:
    // Null when the configuration says no graphics interface is present.
    static System* create();
    static AdapterConfig& config();

    Result adapterIdentifier(std::uint32_t adapter, std::uint32_t flags, AdapterIdentifier* out);
    Result deviceCaps(std::uint32_t adapter, int devType, Caps* out);
    Result checkDeviceFormat(std::uint32_t adapter, int devType, int adapterFormat, std::uint32_t usage,
                             int resType, int format);
    Result checkDepthStencilMatch(std::uint32_t adapter, int devType, int adapterFormat, int renderTargetFormat,
                                  int depthFormat);
    Result adapterDisplayMode(std::uint32_t adapter, DisplayMode* out);
    Result createDevice(std::uint32_t adapter, int devType, void* window, std::uint32_t flags,
                        PresentParameters* params, Device** out);

private:
    System() = default;
};

} // namespace Orvik::Platform::Gpu
