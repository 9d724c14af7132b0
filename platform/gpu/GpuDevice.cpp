/*
 * Holds the state and resources of the software graphics device and answers adapter queries from
 * one process-wide configuration. System creates a Device, which creates textures and vertex
 * buffers; these hold a reference to it, so it outlives them. The device's bindings hold no
 * reference in return: a resource removes itself from them when it is destroyed and lowers the
 * live counts it raised. After a loss, the state must first move on from DeviceLost and the
 * default-pool resources must be released before reset succeeds.
 */
#include "platform/gpu/GpuDevice.h"

#include <cstring>

namespace Orvik::Platform::Gpu {

namespace {

// Formats that cannot be stored as a texture, the depth formats among them, give 0, which
// createTexture takes as a refusal.
int bytesPerTexel(int format)
{
    switch (format) {
    case Fmt::A8:
    case Fmt::L8:
        return 1;
    case Fmt::A8L8:
    case Fmt::R5G6B5:
    case Fmt::A1R5G5B5:
    case Fmt::A4R4G4B4:
    case Fmt::X1R5G5B5:
    case Fmt::X4R4G4B4:
        return 2;
    case Fmt::R8G8B8:
        return 3;
    case Fmt::A8R8G8B8:
    case Fmt::X8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

} // namespace

std::uint32_t Object::release()
{
    // The count goes into a local because refs_ no longer exists after the delete. Objects start
    // at one reference, owned by their creator, so one release without any addRef destroys them.
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// ---- textures

Texture::Texture(Device* device, int width, int height, int levels, int format, int pool)
    : device_(device), format_(format), pool_(pool)
{
    const int bpp = bytesPerTexel(format);
    for (int i = 0; i < levels; ++i) {
        Level l;
        l.width = width;
        l.height = height;
        // Rows are packed without padding: 5 texels of R5G6B5 make a pitch of 10 bytes.
        l.pitch = width * bpp;
        l.bytes.assign(std::size_t(l.pitch) * std::size_t(height), 0);
        levels_.push_back(std::move(l));
        // Each side halves, rounding down, and stops at 1 on its own: 5x2 is followed by 2x1 and
        // then 1x1.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    locked_.assign(std::size_t(levels), false);
    // Keeps the device alive until the destructor's matching release, even if the view lets go of
    // the device first.
    device_->addRef();
    ++device_->liveAll_;
    if (pool_ == Pool::Default)
        ++device_->liveDefault_;
}

Texture::~Texture()
{
    // One texture may be bound to several stages, so all of them are searched; a pointer left
    // behind would dangle.
    for (auto& t : device_->textures_)
        if (t == this)
            t = nullptr;
    --device_->liveAll_;
    if (pool_ == Pool::Default)
        --device_->liveDefault_;
    // Must come last: it may drop the final reference and delete the device, whose tables and
    // counts are used above.
    device_->release();
}

Result Texture::lockRect(int level, int* pitch, void** bits, const Rect* rect, std::uint32_t)
{
    // A refused lock writes neither output and leaves the level's lock flag alone.
    if (level < 0 || level >= levelCount() || locked_[std::size_t(level)] || !pitch || !bits)
        return Res::InvalidCall;
    Level& l = levels_[std::size_t(level)];
    long x = 0, y = 0;
    if (rect) {
        // The rectangle must lie wholly inside the level and cover at least one texel; it is
        // refused rather than clipped.
        if (rect->left < 0 || rect->top < 0 || rect->right > l.width || rect->bottom > l.height ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return Res::InvalidCall;
        x = rect->left;
        y = rect->top;
    }
    // Locks are tracked per level, so other levels stay available. The pointer lands on the
    // rectangle's top left texel: with 4-byte texels and a pitch of 64, left 3 and top 2 give 2 *
    // 64 + 3 * 4 = 140 bytes. The caller steps rows by the full level's pitch.
    locked_[std::size_t(level)] = true;
    *pitch = l.pitch;
    *bits = l.bytes.data() + std::size_t(y) * std::size_t(l.pitch) + std::size_t(x) * std::size_t(bytesPerTexel(format_));
    return Res::Ok;
}

Result Texture::unlockRect(int level)
{
    if (level < 0 || level >= levelCount() || !locked_[std::size_t(level)])
        return Res::InvalidCall;
    locked_[std::size_t(level)] = false;
    return Res::Ok;
}

// ---- vertex buffers

VertexBuffer::VertexBuffer(Device* device, std::uint32_t size, std::uint32_t usage, int pool)
    : device_(device), pool_(pool), usage_(usage), bytes_(size, 0)
{
    device_->addRef();
    ++device_->liveAll_;
    if (pool_ == Pool::Default)
        ++device_->liveDefault_;
}

VertexBuffer::~VertexBuffer()
{
    // setStreamSource takes no reference, so the binding has to be cleared before the memory goes.
    if (device_->stream_ == this)
        device_->stream_ = nullptr;
    --device_->liveAll_;
    if (pool_ == Pool::Default)
        --device_->liveDefault_;
    device_->release();
}

Result VertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** bits, std::uint32_t flags)
{
    // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus size 0x20
    // would come out as 0x10 and pass.
    if (locked_ || !bits || std::uint64_t(offset) + size > bytes_.size())
        return Res::InvalidCall;
    locked_ = true;
    // Kept for lastLockFlags() only; the old bytes stay in place whatever the flags say.
    lastLockFlags_ = flags;
    *bits = bytes_.data() + offset;
    return Res::Ok;
}

Result VertexBuffer::unlock()
{
    if (!locked_)
        return Res::InvalidCall;
    locked_ = false;
    return Res::Ok;
}

// ---- device

Device::Device(const Caps& caps, const PresentParameters& pp) : caps_(caps), pp_(pp)
{
    // The array starts as zero matrices, unlike the world, view and projection members, which are
    // initialised to identity.
    for (auto& t : texXform_)
        t = Matrix::identity();
    allocateBuffers();
    viewport_.width = pp_.backBufferWidth;
    viewport_.height = pp_.backBufferHeight;
    // Depth testing starts enabled only if allocateBuffers made a depth buffer.
    rs_[RS::ZEnable] = pp_.enableAutoDepthStencil ? 1 : 0;
    rs_[RS::ZFunc] = Cmp::LessEqual;
    // Source times one plus destination times zero: blending leaves the source colour unchanged
    // until the view picks other factors.
    rs_[RS::SrcBlend] = Blend::One;
    rs_[RS::DestBlend] = Blend::Zero;
    rs_[RS::AlphaFunc] = Cmp::Always;
    // Four bits, one for each colour channel and alpha, so everything is written.
    rs_[RS::ColorWriteEnable] = 15;
    rs_[RS::TextureFactor] = 0xFFFFFFFFu;
    rs_[RS::ShadeMode] = Misc::ShadeGouraud;
    rs_[RS::ZWriteEnable] = 1;
    for (int s = 0; s < 8; ++s) {
        // Only stage 0 is active at first: it multiplies the texture's colour by the current
        // colour and takes alpha from the texture alone.
        tss_[std::size_t(s)][TSS::ColorOp] = s == 0 ? TOp::Modulate : TOp::Disable;
        tss_[std::size_t(s)][TSS::ColorArg1] = TA::Texture;
        tss_[std::size_t(s)][TSS::ColorArg2] = TA::Current;
        tss_[std::size_t(s)][TSS::AlphaOp] = s == 0 ? TOp::SelectArg1 : TOp::Disable;
        tss_[std::size_t(s)][TSS::AlphaArg1] = TA::Texture;
        tss_[std::size_t(s)][TSS::AlphaArg2] = TA::Current;
        tss_[std::size_t(s)][TSS::TexCoordIndex] = std::uint32_t(s);
        samp_[std::size_t(s)][Samp::AddressU] = TAddress::Wrap;
        samp_[std::size_t(s)][Samp::AddressV] = TAddress::Wrap;
        samp_[std::size_t(s)][Samp::MagFilter] = TexF::Point;
        samp_[std::size_t(s)][Samp::MinFilter] = TexF::Point;
        samp_[std::size_t(s)][Samp::MipFilter] = TexF::None;
        samp_[std::size_t(s)][Samp::MaxAnisotropy] = 1;
    }
}

Device::~Device() = default;

void Device::allocateBuffers()
{
    // A zero size becomes 1, since a QImage without width or height would be null and could not be
    // drawn into.
    const int w = int(pp_.backBufferWidth ? pp_.backBufferWidth : 1);
    const int h = int(pp_.backBufferHeight ? pp_.backBufferHeight : 1);
    back_ = QImage(w, h, QImage::Format_RGB32);
    back_.fill(0xFF000000u);
    // The two images share pixels until one of them is written to, when QImage detaches it.
    front_ = back_;
    if (pp_.enableAutoDepthStencil)
        depth_.assign(std::size_t(w) * std::size_t(h), 1.0f);
    else
        depth_.clear();
}

void Device::scriptCooperativeLevel(std::initializer_list<Result> results)
{
    // Replaces any results still queued from an earlier script.
    script_.assign(results.begin(), results.end());
}

Result Device::testCooperativeLevel()
{
    ++counters_.testCooperativeLevel;
    // Each check uses up one scripted result and the last one sticks. With DeviceLost then
    // DeviceNotReset queued, the first check returns DeviceLost and later ones DeviceNotReset
    // until a reset succeeds.
    if (!script_.empty()) {
        state_ = script_.front();
        script_.pop_front();
    }
    return state_;
}

Result Device::reset(PresentParameters* params)
{
    ++counters_.reset;
    if (!params)
        return Res::InvalidCall;
    // Only DeviceLost blocks here; a reset is accepted from DeviceNotReset and also from Ok.
    if (state_ == Res::DeviceLost)
        return Res::DeviceLost;
    // Like the real interface: every default-pool object must be gone first.
    if (liveDefault_ > 0)
        return Res::InvalidCall;
    // The refusals above leave the parameters and images untouched. From here the images and depth
    // values are rebuilt, while render, stage and sampler states, matrices and bindings carry
    // over.
    pp_ = *params;
    allocateBuffers();
    viewport_ = Viewport{};
    viewport_.width = pp_.backBufferWidth;
    viewport_.height = pp_.backBufferHeight;
    // Scripted results still queued survive the reset, so the next check may change the state
    // again.
    state_ = Res::Ok;
    return Res::Ok;
}

Result Device::beginScene()
{
    // Counted before the check, so refused calls show in the counters too.
    ++counters_.beginScene;
    if (inScene_)
        return Res::InvalidCall;
    inScene_ = true;
    return Res::Ok;
}

Result Device::endScene()
{
    ++counters_.endScene;
    if (!inScene_)
        return Res::InvalidCall;
    inScene_ = false;
    return Res::Ok;
}

Result Device::present()
{
    ++counters_.present;
    // While the device is lost or awaits a reset, the front image keeps the last frame presented.
    if (state_ != Res::Ok)
        return state_;
    // A deep copy, so that later drawing to the back image cannot alter the frame being shown.
    front_ = back_.copy();
    return Res::Ok;
}

Result Device::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t,
                             int format, int pool, Texture** out)
{
    ++counters_.createTexture;
    if (!out)
        return Res::InvalidCall;
    *out = nullptr;
    // The size limits come from the caps copied when the device was created, but the format list
    // is read from the current configuration, so changing that affects existing devices.
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight ||
        bytesPerTexel(format) == 0 || !System::config().textureFormats.count(format))
        return Res::InvalidCall;
    // Zero asks for the full chain down to 1x1, counted along the longer side: 16x4 gives 16, 8,
    // 4, 2, 1, which is 5 levels.
    if (levels == 0) {
        levels = 1;
        for (std::uint32_t m = width > height ? width : height; m > 1; m /= 2)
            ++levels;
    }
    *out = new Texture(this, int(width), int(height), int(levels), format, pool);
    return Res::Ok;
}

Result Device::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t, int pool,
                                  VertexBuffer** out)
{
    ++counters_.createVertexBuffer;
    if (!out || length == 0)
        return Res::InvalidCall;
    *out = new VertexBuffer(this, length, usage, pool);
    return Res::Ok;
}

Result Device::setRenderState(int state, std::uint32_t value)
{
    ++counters_.setRenderState;
    // Only the index is checked; the value is stored as given.
    if (state < 0 || state >= RS::Count)
        return Res::InvalidCall;
    rs_[std::size_t(state)] = value;
    return Res::Ok;
}

Result Device::setTextureStageState(int stage, int type, std::uint32_t value)
{
    ++counters_.setTextureStageState;
    if (stage < 0 || stage >= 8 || type < 0 || type >= TSS::Count)
        return Res::InvalidCall;
    tss_[std::size_t(stage)][std::size_t(type)] = value;
    return Res::Ok;
}

Result Device::setSamplerState(int stage, int type, std::uint32_t value)
{
    ++counters_.setSamplerState;
    if (stage < 0 || stage >= 8 || type < 0 || type >= Samp::Count)
        return Res::InvalidCall;
    samp_[std::size_t(stage)][std::size_t(type)] = value;
    return Res::Ok;
}

Result Device::setTexture(int stage, Texture* texture)
{
    ++counters_.setTexture;
    if (stage < 0 || stage >= 8)
        return Res::InvalidCall;
    textures_[std::size_t(stage)] = texture; // not counted: unbinding a released texture is harmless here
    return Res::Ok;
}

Result Device::setTransform(int which, const Matrix& m)
{
    // Texture matrices map to their stage by subtraction: 17 sets the matrix of stage 1.
    if (which == Xform::World)
        world_ = m;
    else if (which == Xform::View)
        view_ = m;
    else if (which == Xform::Projection)
        proj_ = m;
    else if (which >= Xform::Texture0 && which < Xform::Texture0 + 8)
        texXform_[std::size_t(which - Xform::Texture0)] = m;
    else
        return Res::InvalidCall;
    return Res::Ok;
}

Result Device::setViewport(const Viewport& vp)
{
    // Added in 64 bits so a huge offset cannot wrap, and compared with the real image, which is at
    // least 1x1 even when the parameters say zero.
    if (std::uint64_t(vp.x) + vp.width > std::uint64_t(back_.width()) ||
        std::uint64_t(vp.y) + vp.height > std::uint64_t(back_.height()))
        return Res::InvalidCall;
    viewport_ = vp;
    return Res::Ok;
}

Result Device::setScissorRect(const Rect& r)
{
    scissor_ = r;
    return Res::Ok;
}

Result Device::setStreamSource(int stream, VertexBuffer* vb, std::uint32_t offset, std::uint32_t stride)
{
    ++counters_.setStreamSource;
    // There is a single stream. A null buffer unbinds it, and a bound one is not reference
    // counted.
    if (stream != 0)
        return Res::InvalidCall;
    stream_ = vb;
    streamOffset_ = offset;
    streamStride_ = stride;
    return Res::Ok;
}

Result Device::setFvf(std::uint32_t fvf)
{
    ++counters_.setFvf;
    fvf_ = fvf;
    return Res::Ok;
}

Result Device::lightEnable(int index, bool)
{
    // Nothing is stored; the call only reports whether the index exists. With 8 lights, 7 is
    // accepted and 8 refused.
    return index >= 0 && std::uint32_t(index) < caps_.maxActiveLights ? Res::Ok : Res::InvalidCall;
}

// ---- system

AdapterConfig AdapterConfig::capable()
{
    AdapterConfig c;
    std::strcpy(c.identifier.description, "Software Raster Adapter");
    std::strcpy(c.identifier.driver, "orvikraster.so");
    std::strcpy(c.identifier.deviceName, "\\\\.\\DISPLAY1");
    // Four 16-bit fields from the highest down, here 1.0.0.1.
    c.identifier.driverVersion = (std::int64_t(1) << 48) | (std::int64_t(0) << 32) | (0 << 16) | 1;
    c.caps.devCaps = DevCaps::HwRasterization | DevCaps::HwTransformAndLight;
    c.caps.lineCaps = LineCaps::Texture;
    c.caps.rasterCaps = RasterCaps::ScissorTest;
    // Ten bits, one for each factor from Blend::Zero to Blend::InvDestColor.
    c.caps.srcBlendCaps = 0x3FF;
    c.caps.destBlendCaps = 0x3FF;
    c.caps.maxTextureWidth = c.caps.maxTextureHeight = 4096;
    c.caps.maxSimultaneousTextures = 4;
    c.caps.maxTextureBlendStages = 4;
    c.caps.maxAnisotropy = 1;
    c.caps.maxActiveLights = 8;
    c.textureFormats = {Fmt::A8, Fmt::L8, Fmt::A8L8, Fmt::R5G6B5, Fmt::A1R5G5B5, Fmt::A4R4G4B4,
                        Fmt::X8R8G8B8, Fmt::A8R8G8B8};
    c.depthFormats = {Fmt::D16, Fmt::D24S8, Fmt::D24X8, Fmt::D32};
    return c;
}

AdapterConfig& System::config()
{
    // Built on the first call and returned by reference, so a change made through it is seen by
    // every later query.
    static AdapterConfig c = AdapterConfig::capable();
    return c;
}

System* System::create()
{
    // The new object carries one reference, which the caller must release.
    return config().present ? new System : nullptr;
}

Result System::adapterIdentifier(std::uint32_t adapter, std::uint32_t, AdapterIdentifier* out)
{
    if (adapter != 0 || !out)
        return Res::InvalidCall;
    // A configured failure is returned before the output is written. The caps and display mode
    // queries follow the same pattern.
    if (failed(config().identifierResult))
        return config().identifierResult;
    *out = config().identifier;
    return Res::Ok;
}

Result System::deviceCaps(std::uint32_t adapter, int, Caps* out)
{
    if (adapter != 0 || !out)
        return Res::InvalidCall;
    if (failed(config().capsResult))
        return config().capsResult;
    *out = config().caps;
    return Res::Ok;
}

Result System::checkDeviceFormat(std::uint32_t adapter, int, int, std::uint32_t usage, int resType, int format)
{
    if (adapter != 0)
        return Res::InvalidCall;
    // A surface is looked up among the depth formats even without the depth-stencil usage flag;
    // everything else uses the texture formats.
    if ((usage & Usage::DepthStencil) || resType == ResType::Surface)
        return config().depthFormats.count(format) ? Res::Ok : Res::NotAvailable;
    return config().textureFormats.count(format) ? Res::Ok : Res::NotAvailable;
}

Result System::checkDepthStencilMatch(std::uint32_t adapter, int, int, int, int depthFormat)
{
    if (adapter != 0)
        return Res::InvalidCall;
    // Only the depth format decides; the adapter and render target formats are not considered.
    return config().depthFormats.count(depthFormat) ? Res::Ok : Res::NotAvailable;
}

Result System::adapterDisplayMode(std::uint32_t adapter, DisplayMode* out)
{
    if (adapter != 0 || !out)
        return Res::InvalidCall;
    if (failed(config().displayModeResult))
        return config().displayModeResult;
    *out = config().displayMode;
    return Res::Ok;
}

Result System::createDevice(std::uint32_t adapter, int, void*, std::uint32_t, PresentParameters* params,
                            Device** out)
{
    if (!out)
        return Res::InvalidCall;
    *out = nullptr;
    // The output is already null at this point, so none of the refusals below leaves a stale
    // device pointer.
    if (adapter != 0 || !params)
        return Res::InvalidCall;
    if (failed(config().createResult))
        return config().createResult;
    // The depth format matters only when a depth buffer is requested; otherwise Unknown is
    // accepted.
    if (params->enableAutoDepthStencil && !config().depthFormats.count(params->autoDepthStencilFormat))
        return Res::InvalidCall;
    *out = new Device(config().caps, *params);
    return Res::Ok;
}

} // namespace Orvik::Platform::Gpu
