/*
 * Creates a widget's graphics device and keeps it usable when it is lost or resized. Create builds
 * the device on a process-wide entry object, with formats the adapter accepts. A stack holds the
 * contexts made current; making one current, or falling back to it, also tests its device and
 * resets it if it can be reset. A reset needs the widget's GPU objects freed first, and a flag in
 * the context records that this was done. Vertices go through a ring buffer that is locked,
 * filled, unlocked and then drawn.
 */
#include "view/D3DContext.h"

#include "platform/gpu/GpuDevice.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/Texture.h"
#include "view/ViewLog.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <stdexcept>

namespace Orvik::GPU::D3D {

namespace G = Platform::Gpu;

namespace {

struct SystemHolder {
    G::System* system = nullptr;
    bool made = false;
    bool reported = false;
};

SystemHolder& holder()
{
    static SystemHolder h;
    return h;
}

struct StackEntry {
    Context* context;
    int nesting;
};

// The last entry is the current context; nesting counts how often it was made current in a row.
// One context can fill several entries: with A nested twice, switching to B and back to A leaves A
// on the stack twice, each at nesting 1.
std::vector<StackEntry>& stack()
{
    static std::vector<StackEntry> s;
    return s;
}

// Depths other than 16 give the 32-bit format, so a 24-bit request is checked and created as
// X8R8G8B8.
int backBufferFormat(int colorBits)
{
    return colorBits == 16 ? G::Fmt::R5G6B5 : G::Fmt::X8R8G8B8;
}

} // namespace

G::System* Initialize()
{
    SystemHolder& h = holder();
    if (!h.made) {
        // Set before the attempt, so a failed creation isn't repeated on later calls; Shutdown
        // clears it and allows another try.
        h.made = true;
        h.system = G::System::create();
        // The static's initializer runs once per process, so a system made again after Shutdown
        // doesn't register the exit handler twice.
        static const bool registered = [] {
            std::atexit(&Shutdown);
            return true;
        }();
        (void)registered;
    }
    if (!h.system && !h.reported) {
        h.reported = true;
        qCCritical(lcDv(), "DirectX not found in system!!!\n");
    }
    return h.system;
}

void Shutdown()
{
    SystemHolder& h = holder();
    if (h.system) {
        const std::uint32_t left = h.system->release();
        if (left != 0)
            qCCritical(lcDv(), "DirectX object has refs: %u", left);
    }
    h = SystemHolder{};
}

// A screen index out of range returns width, height and colour depth as -1. An unexpected depth is
// logged but kept, with the channel bits left at 0.
PixelFormat PixelFormat::FromScreen(int n)
{
    PixelFormat f;
    f.width = f.height = -1;
    f.colorBits = -1;
    const auto screens = QGuiApplication::screens();
    if (n < 0 || n >= screens.size())
        return f;
    const QScreen* s = screens[n];
    const QRect g = s->geometry();
    // QRect::right() is left + width - 1, so the 1 is added back: 0 to 1919 gives 1920.
    f.width = g.right() - g.left() + 1;
    f.height = g.bottom() - g.top() + 1;
    f.colorBits = s->depth();
    if (f.colorBits == 16) {
        f.redBits = 5;
        f.greenBits = 6;
        f.blueBits = 5;
    } else if (f.colorBits == 24 || f.colorBits == 32) {
        f.redBits = f.greenBits = f.blueBits = 8;
    } else {
        qCCritical(lcDv(), "Invalid ColorBpp:%d for screenNum: %d\n", f.colorBits, n);
    }
    return f;
}

// Defaults come first so that the limits below see real numbers. At 32-bit colour, -1/-1 becomes
// depth 24, stencil 0; at 16-bit colour, 24/8 becomes 16/8.
void PixelFormat::Normalize()
{
    if (depthBits == -1)
        depthBits = colorBits < 24 ? 16 : 24;
    if (stencilBits == -1)
        stencilBits = 0;
    if (colorBits < 24 && depthBits > 16) {
        qCWarning(lcDv(), "Change Z-Buffer from %d to %d depth\n", depthBits, 16);
        depthBits = 16;
    }
    if (stencilBits > 8) {
        qCWarning(lcDv(), "Change S-Buffer from %d to %d depth\n", stencilBits, 8);
        stencilBits = 8;
    }
}

// Rewrites the caller's depth and stencil bits through Normalize, besides returning a format. Only
// 16/0, 32/0 and depth 24 have a candidate, so 16/8 gives 0. The adapter must then accept the
// candidate both as a depth surface and together with the back buffer.
int ChooseDepthStencilFormat(std::uint32_t adapter, PixelFormat& f)
{
    f.Normalize();
    int pick = 0;
    if (f.depthBits == 16 && f.stencilBits == 0)
        pick = G::Fmt::D16;
    else if (f.depthBits == 32 && f.stencilBits == 0)
        pick = G::Fmt::D32;
    else if (f.depthBits == 24)
        pick = f.stencilBits > 0 ? G::Fmt::D24S8 : G::Fmt::D24X8;
    if (!pick)
        return 0;
    G::System* sys = Initialize();
    if (!sys)
        return 0;
    const int bb = backBufferFormat(f.colorBits);
    if (G::failed(sys->checkDeviceFormat(adapter, G::Misc::DevTypeHal, bb, G::Usage::DepthStencil,
                                         G::ResType::Surface, pick)) ||
        G::failed(sys->checkDepthStencilMatch(adapter, G::Misc::DevTypeHal, bb, bb, pick)))
        return 0;
    return pick;
}

// ---- context

Context::Context(const PixelFormat& format, GPUWidget* w)
    : status(G::Res::DeviceLost), pixelFormat(format), widget(w)
{
    world = G::Matrix::identity();
    projection = G::Matrix::identity();
}

Context::~Context()
{
    if (device) {
        if (!monotoneCache.empty())
            qCCritical(lcDv(), "MonotoneCache has texture object\n");
        // Null entries are normal, since ReleaseResources resets the textures but keeps their
        // keys. One message covers however many are still alive.
        for (const auto& e : stippleCache)
            if (e.second) {
                qCCritical(lcDv(), "StippleCache has texture object\n");
                break;
            }
    }
    // Our own objects hold device references: they go before the device.
    streamSource = nullptr;
    vertexRing.Release();
    monotoneCache.clear();
    stippleCache.clear();
    if (device) {
        const std::uint32_t left = device->release();
        device = nullptr;
        if (left != 0)
            qCCritical(lcDv(), "Context has refs: %u", left);
    }
    // The device pointer is already null, so if a nesting level of this context remains on top,
    // DoCurrentContext returns at once instead of working on an object being destroyed.
    ReleaseIfCurrent(this);
    // A context deleted while deeper in the stack must not stay there.
    auto& s = stack();
    for (auto it = s.begin(); it != s.end();)
        it = it->context == this ? s.erase(it) : it + 1;
}

void Context::ReportError(G::Result hr, const QString& message)
{
    GPUCaps::ForWidget(widget)->ReportError(hr, message);
}

// MakeCurrent tests the device and so refreshes status. The context stays current with a level to
// release, even when the answer is false.
bool Context::IsReady()
{
    MakeCurrent(this);
    return status == G::Res::Ok;
}

// Scenes don't nest: a second call before EndScene returns false and leaves the open scene alone.
bool Context::BeginScene()
{
    if (!device || inScene)
        return false;
    if (G::failed(device->beginScene()))
        return false;
    inScene = true;
    return true;
}

void Context::EndScene(bool present)
{
    if (!inScene)
        return;
    // Cleared before the device call, so a failing endScene doesn't block the next BeginScene.
    inScene = false;
    if (!G::failed(device->endScene()) && present)
        device->present();
}

// With onlyVideoMemory, just the vertex ring goes, as it lives in the default pool and must be
// gone before a device reset; the texture caches survive.
void Context::ReleaseResources(bool onlyVideoMemory)
{
    // A ring made again later may reuse the address: forget the binding.
    streamSource = nullptr;
    vertexRing.Release();
    if (onlyVideoMemory)
        return;
    monotoneCache.clear();
    for (auto& e : stippleCache)
        e.second.reset();
}

// The cache owns the texture, so the pointer holds until ReleaseResources(false) or the
// destructor. A null entry, new or emptied, is filled again here.
cTexture* Context::GetStippleTexture(std::uint32_t word)
{
    auto& entry = stippleCache[word];
    if (!entry) {
        entry = std::make_unique<cTexture>();
        entry->FillStipple(word);
    }
    return entry.get();
}

void Context::SetViewport(const G::Viewport& vp, const G::Matrix& proj)
{
    // Stored before the device check, so pushing and popping viewports also works while there is
    // no device.
    viewport = vp;
    projection = proj;
    if (!device)
        return;
    if (G::failed(device->setViewport(vp)))
        qCWarning(lcDv(), "Couldn't SetViewport\n");
    device->setTransform(G::Xform::Projection, proj);
}

// Both stacks grow and shrink together, which is why PopViewport tests only one of them for
// emptiness.
void Context::PushViewport()
{
    viewportStack.push_back(viewport);
    projectionStack.push_back(projection);
}

void Context::PopViewport()
{
    if (viewportStack.empty())
        return;
    // Copied out first, because a reference to back() would dangle after pop_back.
    const G::Viewport vp = viewportStack.back();
    const G::Matrix proj = projectionStack.back();
    viewportStack.pop_back();
    projectionStack.pop_back();
    SetViewport(vp, proj);
}

// ---- creation

bool Create(Context* c)
{
    GPUCaps* caps = GPUCaps::ForWidget(c->widget);
    if (caps->state <= 0) {
        caps->ReportError(0, QStringLiteral("D3D::Create: D3D Extentions don't initialized"));
        return false;
    }
    const G::Caps& dc = caps->DeviceCaps();
    if (!(dc.devCaps & G::DevCaps::HwRasterization)) {
        caps->ReportError(0, QStringLiteral("D3D::Create: HW rasterization is not found"));
        return false;
    }
    // The device draws into its own back buffer, which the widget presents:
    // the widget itself stands for the window.
    c->window = c->widget;
    if (!c->window) {
        caps->ReportError(0, QStringLiteral("D3D::Create: Paint device cannot be null"));
        return false;
    }
    G::System* sys = Initialize();
    if (!sys) {
        caps->ReportError(0, QStringLiteral("D3D::Create: D3D Extentions don't initialized"));
        return false;
    }
    const std::uint32_t adapter = dc.adapterOrdinal;
    PixelFormat& f = c->pixelFormat;
    // Also catches the -1 of a format that never got a depth from a screen.
    if (f.colorBits < 16)
        f.colorBits = 16;
    const int ds = ChooseDepthStencilFormat(adapter, f);
    // Fails only when a stencil was wanted too. At 16-bit colour with stencil 8 nothing fits and
    // creation stops; with stencil 0 and no accepted depth format, it goes on without a depth
    // buffer.
    if (ds == 0 && f.depthBits > 0 && f.stencilBits > 0) {
        caps->ReportError(0, QStringLiteral("D3D::Create, Unsupported PixelFormat( [%1] %2:%3_%4 )")
                                 .arg(adapter)
                                 .arg(f.colorBits)
                                 .arg(f.depthBits)
                                 .arg(f.stencilBits));
        return false;
    }
    if (ds == 0) {
        // Made without a depth buffer: nothing to mask against, so the
        // format says so and the depth mask stays off.
        f.depthBits = 0;
        f.stencilBits = 0;
    }
    std::uint32_t flags = G::Create::SoftwareVertexProcessing;
    if (dc.devCaps & G::DevCaps::HwTransformAndLight) {
        flags = G::Create::HardwareVertexProcessing;
        if (dc.devCaps & G::DevCaps::PureDevice)
            flags |= G::Create::PureDevice;
    }
    // Without this flag Direct3D 9 may switch the calling thread's floating-point unit to single
    // precision, which would degrade double arithmetic elsewhere.
    flags |= G::Create::FpuPreserve;
    // VertexRing::Create reads these flags to match its buffer to the device's vertex processing.
    c->behaviourFlags = flags;
    G::PresentParameters& pp = c->presentParams;
    pp = G::PresentParameters{};
    // An unset -1 would become 4294967295 as an unsigned size, so the smallest size passed on is
    // 1.
    pp.backBufferWidth = std::uint32_t(std::max(1, f.width));
    pp.backBufferHeight = std::uint32_t(std::max(1, f.height));
    pp.backBufferFormat = backBufferFormat(f.colorBits);
    pp.backBufferCount = 1;
    pp.swapEffect = f.windowed ? G::Misc::SwapCopy : G::Misc::SwapDiscard;
    pp.deviceWindow = c->window;
    pp.windowed = f.windowed;
    pp.enableAutoDepthStencil = ds != 0;
    pp.autoDepthStencilFormat = ds;
    pp.presentationInterval = f.windowed || !f.vsync ? G::Misc::PresentIntervalImmediate
                                                     : G::Misc::PresentIntervalDefault;
    const G::Result hr = sys->createDevice(adapter, G::Misc::DevTypeHal, c->window, flags, &pp, &c->device);
    c->status = hr;
    if (G::failed(hr)) {
        // The other methods take a null device to mean that none exists, so a failed creation must
        // leave it null.
        c->device = nullptr;
        caps->ReportError(hr, QStringLiteral("Can't D3D::CreateDevice\n"));
        return false;
    }
    return true;
}

// ---- current-context stack

void MakeCurrent(Context* c)
{
    // Repeating the top context only adds a nesting level. A different one first takes one level
    // off the top, which removes that entry if it was at 1. Null releases a level and pushes
    // nothing, so entries never hold null.
    auto& s = stack();
    if (!s.empty() && s.back().context == c) {
        DoCurrentContext(c);
        ++s.back().nesting;
        return;
    }
    if (!s.empty())
        ReleaseCurrent();
    if (c) {
        s.push_back({c, 1});
        DoCurrentContext(c);
    }
}

void ReleaseCurrent()
{
    auto& s = stack();
    if (s.empty())
        return;
    if (s.back().nesting < 2)
        s.pop_back();
    else
        --s.back().nesting;
    // The context now on top may have lost its device while another was current, so it is tested
    // again.
    if (!s.empty())
        DoCurrentContext(s.back().context);
}

Context* CurrentContext()
{
    auto& s = stack();
    return s.empty() ? nullptr : s.back().context;
}

void ReleaseIfCurrent(Context* c)
{
    if (c && CurrentContext() == c)
        ReleaseCurrent();
}

// Brings status up to date and resets the device when it reports DeviceNotReset. A device that is
// still lost can't be reset yet, so it is left for a later call.
void DoCurrentContext(Context* c)
{
    if (!c || !c->device)
        return;
    c->status = c->device->testCooperativeLevel();
    if (c->status == G::Res::Ok || c->status == G::Res::DeviceLost)
        return;
    if (c->status != G::Res::DeviceNotReset) {
        c->ReportError(c->status, QStringLiteral("D3D::DoCurrentContext, Invalid device state\n"));
        return;
    }
    // Direct3D refuses a reset while default-pool resources exist. The bit keeps repeated attempts
    // from running the same cleanup again.
    if (!(c->restoreFlags & 1)) {
        c->restoreFlags |= 1;
        c->widget->CleanupGPUObjects(true);
    }
    // The desktop mode may have changed while the device was away, so the format is read afresh
    // before the reset.
    G::System* sys = Initialize();
    G::DisplayMode mode;
    const std::uint32_t adapter = GPUCaps::ForWidget(c->widget)->DeviceCaps().adapterOrdinal;
    const G::Result hr = sys ? sys->adapterDisplayMode(adapter, &mode) : G::Res::Fail;
    if (G::failed(hr)) {
        c->status = hr;
        c->ReportError(hr, QStringLiteral("Can't D3D::GetAdapterDisplayMode( %1 ) )").arg(adapter));
        return;
    }
    int bits = 8;
    switch (mode.format) {
    case G::Fmt::R8G8B8:
        bits = 24;
        break;
    case G::Fmt::A8R8G8B8:
    case G::Fmt::X8R8G8B8:
        bits = 32;
        break;
    case G::Fmt::R5G6B5:
    case G::Fmt::X1R5G5B5:
    case G::Fmt::A1R5G5B5:
    case G::Fmt::A4R4G4B4:
    case G::Fmt::X4R4G4B4:
        bits = 16;
        break;
    default:
        break;
    }
    PixelFormat& f = c->pixelFormat;
    // Going from 32-bit to 16-bit colour with 24/0, Normalize lowers the depth to 16 and the
    // choice becomes D16. With 24/8 it ends at 16/8, finds no format and reports an error.
    if (bits != f.colorBits) {
        f.colorBits = bits;
        const int ds = ChooseDepthStencilFormat(adapter, f);
        if (ds == 0 && f.depthBits > 0 && f.stencilBits > 0) {
            c->status = hr;
            c->ReportError(hr, QStringLiteral("D3D::Create, Unsupported DS Format( [%1] %2:%3_%4 )")
                                   .arg(adapter)
                                   .arg(f.colorBits)
                                   .arg(f.depthBits)
                                   .arg(f.stencilBits));
            return;
        }
        if (ds == 0)
            f.depthBits = f.stencilBits = 0;
        c->presentParams.backBufferFormat = mode.format;
        c->presentParams.enableAutoDepthStencil = ds != 0;
        c->presentParams.autoDepthStencilFormat = ds;
    }
    c->status = c->device->reset(&c->presentParams);
    // Losing the device again during a reset is an ordinary outcome, so it isn't reported.
    if (G::failed(c->status) && c->status != G::Res::DeviceLost)
        c->ReportError(c->status, QStringLiteral("Can't D3D::DoCurrentContext->Reset\n"));
}

void ChangeBackBufferSize(Context* c, int width, int height)
{
    // The requested size is kept unclamped, even without a device; only the presentation
    // parameters are held to at least 1 by 1.
    c->pixelFormat.width = width;
    c->pixelFormat.height = height;
    if (!c->device)
        return;
    width = std::max(1, width);
    height = std::max(1, height);
    // A reset is costly and needs resources freed, so an unchanged size stops here.
    if (std::uint32_t(width) == c->presentParams.backBufferWidth &&
        std::uint32_t(height) == c->presentParams.backBufferHeight)
        return;
    c->presentParams.backBufferWidth = std::uint32_t(width);
    c->presentParams.backBufferHeight = std::uint32_t(height);
    if (!(c->restoreFlags & 1)) {
        c->restoreFlags |= 1;
        MakeCurrent(c);
        c->widget->CleanupGPUObjects(true);
        ReleaseIfCurrent(c);
    }
    c->status = c->device->reset(&c->presentParams);
    if (G::failed(c->status) && c->status != G::Res::DeviceLost)
        c->ReportError(c->status, QStringLiteral("Can't D3D::ChangeBackBufferSize->Reset\n"));
}

// ---- vertex ring

bool VertexRing::Create()
{
    // Works on the current context's device, so that context must be made current first.
    Context* c = CurrentContext();
    if (!c || !c->device)
        return false;
    std::uint32_t usage = G::Usage::Dynamic | G::Usage::WriteOnly;
    if (!(c->behaviourFlags & G::Create::HardwareVertexProcessing))
        usage |= G::Usage::SoftwareProcessing;
    if (G::failed(c->device->createVertexBuffer(kCapacity * 32, usage, G::Misc::VertexFormat, G::Pool::Default,
                                                &buffer))) {
        buffer = nullptr;
        return false;
    }
    lockStart = fillPosition = 0;
    return true;
}

// Hands out space after the vertices already drawn. At fill position 4000, 96 vertices fit
// exactly, up to 4096; 200 don't, so the ring starts over at 0. NoOverwrite promises not to touch
// vertices the GPU may still be reading.
G::Vertex* VertexRing::Lock(int n)
{
    if (!buffer || n <= 0)
        return nullptr;
    int f = fillPosition;
    std::uint32_t flags = G::Lock::NoOverwrite;
    if (n + f > kCapacity) {
        if (n > kMaxLock) {
            qCCritical(lcDv()).noquote() << QStringLiteral("Too many locked vertices:") << n;
            return nullptr;
        }
        f = 0;
        fillPosition = 0;
        // Discard lets the driver supply fresh memory, so draws still pending on the old contents
        // aren't disturbed.
        flags = G::Lock::Discard;
    }
    lockStart = f;
    void* bits = nullptr;
    if (G::failed(buffer->lock(std::uint32_t(f * 32), std::uint32_t(n * 32), &bits, flags))) {
        qCCritical(lcDv(), "Couldn't lock the vertex buffer\n");
        return nullptr;
    }
    return static_cast<G::Vertex*>(bits);
}

void VertexRing::Unlock()
{
    if (buffer)
        buffer->unlock();
}

// The range is relative to the latest Lock, so one lock can serve several draws. The buffer must
// be unlocked first.
void VertexRing::Draw(Context* c, int type, int first, int count)
{
    if (!c || !c->device || !buffer)
        return;
    if (c->streamSource != buffer) {
        c->streamSource = buffer;
        c->device->setFvf(G::Misc::VertexFormat);
        c->device->setStreamSource(0, buffer, 0, 32);
    }
    // The ring advances here, not in Lock: vertices locked but never drawn are overwritten by the
    // next lock. With lockStart 100, first 4 and count 6, the next lock starts at 110.
    fillPosition = std::max(fillPosition, lockStart + first + count);
    // Leftover vertices are ignored: 7 make 2 list triangles or a strip of 5. Too few give zero or
    // less, and nothing is drawn.
    int prims = 0;
    switch (type) {
    case G::Prim::PointList:
        prims = count;
        break;
    case G::Prim::LineList:
        prims = count / 2;
        break;
    case G::Prim::LineStrip:
        prims = count - 1;
        break;
    case G::Prim::TriangleList:
        prims = count / 3;
        break;
    case G::Prim::TriangleStrip:
    case G::Prim::TriangleFan:
        prims = count - 2;
        break;
    default:
        throw std::logic_error("Unknown the primitive type: " + std::to_string(type));
    }
    if (prims <= 0)
        return;
    if (G::failed(c->device->drawPrimitive(type, std::uint32_t(lockStart + first), std::uint32_t(prims))))
        qCCritical(lcDv(), "Couldn't DrawPrimitive\n");
}

void VertexRing::Release()
{
    if (!buffer)
        return;
    // Only the current context's binding is cleared here; Context clears its own before it calls
    // this.
    if (Context* c = CurrentContext(); c && c->streamSource == buffer)
        c->streamSource = nullptr;
    buffer->release();
    buffer = nullptr;
    lockStart = fillPosition = 0;
}

void StageCombiner::Apply(G::Device* dev, int stage) const
{
    // Replicating alpha into the colour channels means nothing for an alpha argument, so only the
    // complement bit is kept. Complement with AlphaReplicate becomes Complement; AlphaReplicate
    // alone becomes 0.
    auto alphaMod = [](std::uint32_t m) {
        return (m == G::TA::Complement || m == (G::TA::Complement | G::TA::AlphaReplicate)) ? G::TA::Complement
                                                                                              : 0u;
    };
    dev->setTextureStageState(stage, G::TSS::ColorOp, colorOp);
    dev->setTextureStageState(stage, G::TSS::ColorArg1, colorArg1 | colorMod1);
    dev->setTextureStageState(stage, G::TSS::ColorArg2, colorArg2 | colorMod2);
    dev->setTextureStageState(stage, G::TSS::AlphaOp, alphaOp);
    dev->setTextureStageState(stage, G::TSS::AlphaArg1, alphaArg1 | alphaMod(alphaMod1));
    dev->setTextureStageState(stage, G::TSS::AlphaArg2, alphaArg2 | alphaMod(alphaMod2));
}

} // namespace Orvik::GPU::D3D
