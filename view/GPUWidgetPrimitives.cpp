// The drawing operations of the GPU widget: default device state, depth
// mask, points, lines, marching ants and fills.
#include "platform/gpu/GpuDevice.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Orvik::GPU {

namespace G = Platform::Gpu;
using D3D::StageCombiner;

namespace {

// Upper bound on the vertices in one lock of the ring. Points and lines are cut into batches of
// this size, and a fan is held below it.
constexpr int kBatch = D3D::VertexRing::kMaxLock;

// QColor::rgba() packs as 0xAARRGGBB, so opaque red gives 0xFFFF0000. The same word serves as
// vertex colour and as texture factor, and masking with 0x00FFFFFF drops its alpha.
std::uint32_t argbOf(const QColor& c)
{
    return std::uint32_t(c.rgba());
}

float clampedAlpha(const QColor& c)
{
    return std::clamp(float(c.alphaF()), 0.0f, 1.0f);
}

} // namespace

// Puts the device into the state that the drawing methods assume on entry and put back when they
// finish: blending and alpha test off, blend factors One and Zero, texture factor white, stages
// disabled. A changed default here must also be changed in those clean-up steps. Does nothing
// without a context or device, and creates the vertex buffer if there is none yet.
void GPUWidget::InitRenderStates(bool onlyVideoMemory)
{
    D3D::Context* c = d->context.get();
    if (!c || !c->device)
        return;
    G::Device* dev = c->device;
    if (!c->vertexRing.HasBuffer())
        c->vertexRing.Create();
    auto rs = [dev](int s, std::uint32_t v) { dev->setRenderState(s, v); };
    // Render states take 32-bit integers, so a float is passed as its bit pattern, not converted:
    // 1.0f goes in as 0x3F800000, where a cast would send 1.
    auto f = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    rs(G::RS::FogEnable, 0);
    rs(G::RS::FogTableMode, G::Misc::FogLinear);
    rs(G::RS::RangeFogEnable, 0);
    rs(G::RS::FogVertexMode, G::Misc::FogNone);
    rs(G::RS::FogColor, 0xFFFFFFFFu);
    rs(G::RS::FogStart, f(0.0f));
    rs(G::RS::FogEnd, f(1.0f));
    rs(G::RS::FogDensity, f(1.0f));
    rs(G::RS::ZEnable, 0);
    rs(G::RS::ZWriteEnable, 0);
    rs(G::RS::ZFunc, G::Cmp::LessEqual);
    rs(G::RS::StencilEnable, 0);
    rs(G::RS::StencilFail, G::Misc::StencilOpZero);
    rs(G::RS::StencilZFail, G::Misc::StencilOpZero);
    rs(G::RS::StencilPass, G::Misc::StencilOpZero);
    rs(G::RS::StencilFunc, G::Cmp::Always);
    rs(G::RS::StencilRef, 0);
    rs(G::RS::StencilMask, 0);
    rs(G::RS::StencilWriteMask, 0);
    rs(G::RS::AlphaTestEnable, 0);
    // Greater with a reference of 0 means that the alpha test, once a method enables it, drops
    // just the pixels whose alpha is 0. The stippled lines rely on this for their gaps, and those
    // methods switch the test on and off without setting function or reference again.
    rs(G::RS::AlphaFunc, G::Cmp::Greater);
    rs(G::RS::AlphaRef, 0);
    rs(G::RS::AlphaBlendEnable, 0);
    rs(G::RS::SrcBlend, G::Blend::One);
    rs(G::RS::DestBlend, G::Blend::Zero);
    rs(G::RS::FillMode, G::Misc::FillSolid);
    rs(G::RS::ShadeMode, G::Misc::ShadeFlat);
    // With the last pixel off, a line leaves out its end point. Where a strip is split, the shared
    // vertex is then not drawn by both batches, which would show as a dot in blended or inverted
    // lines.
    rs(G::RS::LastPixel, 0);
    rs(G::RS::NormalizeNormals, 0);
    rs(G::RS::Clipping, 1);
    rs(G::RS::ClipPlaneEnable, 0);
    rs(G::RS::CullMode, G::Misc::CullNone);
    rs(G::RS::DitherEnable, 0);
    rs(G::RS::VertexBlend, G::Misc::VbfDisable);
    rs(G::RS::ColorWriteEnable, 15);
    rs(G::RS::Lighting, 0);
    rs(G::RS::LocalViewer, 0);
    rs(G::RS::SpecularEnable, 0);
    const G::Caps& caps = GPUCaps::ForWidget(this)->DeviceCaps();
    for (int i = 0; i < int(std::min<std::uint32_t>(caps.maxActiveLights, 8)); ++i)
        dev->lightEnable(i, false);
    rs(G::RS::ColorVertex, 1);
    rs(G::RS::AmbientMaterialSource, G::Misc::McsColor1);
    rs(G::RS::DiffuseMaterialSource, G::Misc::McsColor1);
    rs(G::RS::SpecularMaterialSource, G::Misc::McsMaterial);
    rs(G::RS::EmissiveMaterialSource, G::Misc::McsMaterial);
    rs(G::RS::TextureFactor, 0xFFFFFFFFu);
    // Stages beyond what the device reports are left alone, and the loop stops at 8 even if it
    // reports more.
    const int stages = int(std::min<std::uint32_t>(caps.maxSimultaneousTextures, 8));
    for (int i = 0; i < stages; ++i) {
        dev->setTexture(i, nullptr);
        dev->setTextureStageState(i, G::TSS::ColorOp, G::TOp::Disable);
        dev->setTextureStageState(i, G::TSS::ColorArg1, G::TA::Texture);
        dev->setTextureStageState(i, G::TSS::ColorArg2, G::TA::Diffuse);
        dev->setTextureStageState(i, G::TSS::AlphaOp, G::TOp::Disable);
        dev->setTextureStageState(i, G::TSS::AlphaArg1, G::TA::Texture);
        dev->setTextureStageState(i, G::TSS::AlphaArg2, G::TA::Diffuse);
        dev->setSamplerState(i, G::Samp::AddressU, G::TAddress::Wrap);
        dev->setSamplerState(i, G::Samp::AddressV, G::TAddress::Wrap);
        dev->setSamplerState(i, G::Samp::MipFilter, G::TexF::None);
        dev->setSamplerState(i, G::Samp::MinFilter, G::TexF::Linear);
        dev->setSamplerState(i, G::Samp::MagFilter, G::TexF::Point);
        dev->setSamplerState(i, G::Samp::MaxAnisotropy, 1);
        // The cache holds what the device was last told for the first four stages, and drawing
        // code compares with it to skip calls. It has to be reset together with the sampler states
        // above, or a later comparison would trust a stale value and leave out a call that is
        // needed.
        if (i < 4)
            c->samplerCache.stages[std::size_t(i)] = {G::TAddress::Wrap, G::TAddress::Wrap, G::TexF::None,
                                                      G::TexF::Linear, G::TexF::Point};
        dev->setTextureStageState(i, G::TSS::TexCoordIndex, std::uint32_t(i));
        dev->setTextureStageState(i, G::TSS::TextureTransformFlags, G::TTFF::Disable);
        dev->setTransform(G::Xform::Texture0 + i, G::Matrix::identity());
    }
    dev->setTransform(G::Xform::World, c->world);
    dev->setTransform(G::Xform::View, G::Matrix::identity());
    dev->setTransform(G::Xform::Projection, G::Matrix::identity());
    // Each cached stipple texture is replaced by a new one, filled again from its key, the pattern
    // word. Pointers obtained from the cache before this call are dangling afterwards.
    if (!onlyVideoMemory)
        for (auto& e : c->stippleCache) {
            e.second = std::make_unique<cTexture>();
            e.second->FillStipple(e.first);
        }
}

// ---- shared rules

void GPUWidget::ColorRulesBegin(float alpha)
{
    if (alpha >= 1.0f)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::SrcAlpha);
    dev->setRenderState(G::RS::DestBlend, G::Blend::InvSrcAlpha);
}

// Must get the same alpha as the matching ColorRulesBegin. With 0.5 at the start and 1.0 here, the
// early return would leave blending on for whatever is drawn next.
void GPUWidget::ColorRulesEnd(float alpha)
{
    if (alpha >= 1.0f)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaBlendEnable, 0);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::One);
    dev->setRenderState(G::RS::DestBlend, G::Blend::Zero);
    dev->setRenderState(G::RS::AlphaTestEnable, 0);
}

// Inverts what is already in the target under the shape. The vertices, or the texture on them,
// must be white, since the source is multiplied by a factor taken from the destination. The caller
// enables blending beforehand and resets both blend factors afterwards. The same vertex range is
// drawn repeatedly, so nothing may be locked in between.
void GPUWidget::InvertedDraw(int type, int first, int count)
{
    G::Device* dev = Dev();
    D3D::VertexRing& ring = m_current->vertexRing;
    // A plain inversion turns mid grey into mid grey and would hardly show, so the target is first
    // pushed towards black or white. This pass adds the destination to itself: 0.6 saturates at 1,
    // while 0.3 becomes 0.6.
    if (m_caps->DeviceCaps().destBlendCaps & G::BlendCaps::DestColor) {
        dev->setRenderState(G::RS::SrcBlend, G::Blend::DestColor);
        dev->setRenderState(G::RS::DestBlend, G::Blend::One);
        ring.Draw(m_current, type, first, count);
        // Each pass multiplies the destination by itself, so eight of them raise it to the power
        // 256. A value of 1 stays 1, and 0.6 drops to practically 0.
        dev->setRenderState(G::RS::SrcBlend, G::Blend::Zero);
        dev->setRenderState(G::RS::DestBlend, G::Blend::DestColor);
        for (int i = 0; i < 8; ++i)
            ring.Draw(m_current, type, first, count);
    }
    // The last pass writes 1 minus the destination. In the example, 0.6 ends as black and 0.3 as
    // white. Without the blend capability this is the only pass and gives an ordinary inversion.
    dev->setRenderState(G::RS::SrcBlend, G::Blend::InvDestColor);
    dev->setRenderState(G::RS::DestBlend, G::Blend::Zero);
    ring.Draw(m_current, type, first, count);
}

// Unbinds the texture and disables the stage, so that later untextured drawing uses the vertex
// colour again. Sampler states stay as they are, because the cache still describes them; the
// coordinate index and texture transform are not touched either, so a caller that changes those
// resets them itself.
void GPUWidget::RestoreStage(int stage)
{
    G::Device* dev = Dev();
    dev->setTexture(stage, nullptr);
    dev->setTextureStageState(stage, G::TSS::ColorOp, G::TOp::Disable);
    dev->setTextureStageState(stage, G::TSS::AlphaOp, G::TOp::Disable);
}

// ---- depth mask

void GPUWidget::BeginDepthMask(bool clear, float depth)
{
    if (!m_current || m_current->pixelFormat.depthBits <= 0)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::ZWriteEnable, 1);
    if (clear) {
        std::uint32_t flags = G::ClearFlag::ZBuffer;
        // The stencil is cleared along with depth, but the flag may only be given when the format
        // has stencil bits; otherwise the clear call is invalid.
        if (m_current->pixelFormat.stencilBits > 0)
            flags |= G::ClearFlag::Stencil;
        dev->clear(0, nullptr, flags, 0, depth, 0);
    }
    dev->setRenderState(G::RS::ZEnable, 1);
    dev->setRenderState(G::RS::ZFunc, G::Cmp::NotEqual);
    dev->setRenderState(G::RS::ColorWriteEnable, 0);
    if (depth == 0.0f)
        m_vertexDepth = 1.0f;
}

// Writes the rectangles into the depth buffer at m_vertexDepth, so it belongs between
// BeginDepthMask and EndDepthMask. The vertex colour has alpha 0, which means the alpha test must
// be off here, or the pixels would be dropped before they write depth.
void GPUWidget::FillDepthRects(const Detail::RectT<int>* rects, int count)
{
    if (!m_current || !rects || count <= 0)
        return;
    // Shifts edges relative to pixel centres. With -0.5, a rectangle from 10 to 20 spans 9.5 to
    // 19.5 and covers the centres 10 to 19, if centres lie on whole numbers. FillQuad adds the
    // same offset, so that fills and masks share their edges.
    const float e = m_caps ? m_caps->brushError : -0.5f;
    D3D::VertexRing& ring = m_current->vertexRing;
    for (int b = 0; b < count; b += 256) {
        const int n = std::min(256, count - b);
        G::Vertex* v = ring.Lock(n * 4);
        if (!v)
            return;
        for (int i = 0; i < n; ++i) {
            const auto& r = rects[b + i];
            // Corners go top left, top right, bottom left, bottom right, the order in which a
            // four-vertex strip forms a rectangle.
            const float xs[4] = {float(r.left), float(r.right), float(r.left), float(r.right)};
            const float ys[4] = {float(r.top), float(r.top), float(r.bottom), float(r.bottom)};
            for (int k = 0; k < 4; ++k)
                v[i * 4 + k] = G::Vertex{xs[k] + e, ys[k] + e, m_vertexDepth, 0u, 0, 0, 0, 0};
        }
        ring.Unlock();
        // One draw per rectangle, because a single strip over the whole batch would join
        // neighbouring rectangles with extra triangles.
        for (int i = 0; i < n; ++i)
            ring.Draw(m_current, G::Prim::TriangleStrip, i * 4, 4);
    }
}

// Switches from writing the mask to using it. The test stays enabled with Equal and depth writes
// go off, so following draws at depth 0 appear where the buffer holds 0 and leave the mask intact.
// It lasts until DisableDepthTest.
void GPUWidget::EndDepthMask()
{
    if (!m_current || m_current->pixelFormat.depthBits <= 0)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::ZFunc, G::Cmp::Equal);
    dev->setRenderState(G::RS::ColorWriteEnable, 15);
    dev->setRenderState(G::RS::ZWriteEnable, 0);
    m_vertexDepth = 0.0f;
}

void GPUWidget::DisableDepthTest()
{
    if (G::Device* dev = Dev())
        dev->setRenderState(G::RS::ZEnable, 0);
}

// ---- points

void GPUWidget::DrawPoints(const float* points, int count, const QColor& color)
{
    const float alpha = clampedAlpha(color);
    if (!m_current || !points || count <= 0 || alpha < 0.00001f)
        return;
    ColorRulesBegin(alpha);
    const std::uint32_t c = argbOf(color);
    for (int b = 0; b < count; b += kBatch) {
        const int n = std::min(kBatch, count - b);
        G::Vertex* v = m_current->vertexRing.Lock(n);
        // Leaves the loop rather than the method, so that ColorRulesEnd still restores the blend
        // state when a lock fails.
        if (!v)
            break;
        for (int i = 0; i < n; ++i)
            v[i] = G::Vertex{points[2 * (b + i)], points[2 * (b + i) + 1], 0.0f, c, 0, 0, 0, 0};
        m_current->vertexRing.Unlock();
        m_current->vertexRing.Draw(m_current, G::Prim::PointList, 0, n);
    }
    ColorRulesEnd(alpha);
}

// Uses white vertices, as InvertedDraw needs a source of 1. That method leaves its own blend
// factors set, so the defaults are put back once after the last batch.
void GPUWidget::DrawInvertedPoints(const float* points, int count)
{
    if (!m_current || !points || count <= 0)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    for (int b = 0; b < count; b += kBatch) {
        const int n = std::min(kBatch, count - b);
        G::Vertex* v = m_current->vertexRing.Lock(n);
        if (!v)
            break;
        for (int i = 0; i < n; ++i)
            v[i] = G::Vertex{points[2 * (b + i)], points[2 * (b + i) + 1], 0.0f, 0xFFFFFFFFu, 0, 0, 0, 0};
        m_current->vertexRing.Unlock();
        InvertedDraw(G::Prim::PointList, 0, n);
    }
    dev->setRenderState(G::RS::AlphaBlendEnable, 0);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::One);
    dev->setRenderState(G::RS::DestBlend, G::Blend::Zero);
}

// ---- lines

namespace {
enum class LineTex { None, Stipple, Ants };
}

// Draws lines in batches of at most kBatch vertices; a strip continues in
// the next batch from the last vertex of the one before, and its dash
// length keeps counting across the joins.
static void lineBatches(D3D::Context* ctx, const float* points, int count, bool strip, std::uint32_t diffuse,
                        LineTex tex, float texW, float texH, const std::function<void(int, int, int)>& draw)
{
    const int type = strip ? G::Prim::LineStrip : G::Prim::LineList;
    double length = 0.0; // along the strip, up to the batch's first vertex
    int start = 0;
    // A list needs whole pairs, so an odd last point is dropped: 7 points give 3 lines.
    const int usable = strip ? count : count - (count % 2);
    // A strip needs at least two vertices left. With 250 points and a batch size of 100, the
    // batches start at 0, 99 and 198; the last holds 52 vertices and moves start to 249, which
    // ends the loop.
    while (start < usable - 1) {
        int n = std::min(kBatch, usable - start);
        // Keeps both ends of a line in the same batch should the batch size be odd.
        if (!strip)
            n -= n % 2;
        G::Vertex* v = ctx->vertexRing.Lock(n);
        if (!v)
            return;
        double along = length;
        for (int i = 0; i < n; ++i) {
            const float x = points[2 * (start + i)], y = points[2 * (start + i) + 1];
            float u = 0, w = 0;
            // The dash coordinate follows the length drawn so far, with one texture repeat per 256
            // units and half a unit added to hit the middle of a texel. A list restarts at 0 for
            // each line, while a strip runs on: for (0,0), (3,4), (3,14) the lengths are 0, 5 and
            // 15.
            if (tex == LineTex::Stipple) {
                if (!strip && (i % 2) == 0) {
                    along = 0.0;
                } else if (i > 0) {
                    const double dx = x - points[2 * (start + i - 1)], dy = y - points[2 * (start + i - 1) + 1];
                    along += std::sqrt(dx * dx + dy * dy);
                }
                u = float(strip ? std::fmod((along + 0.5) / 256.0, 256.0) : (along + 0.5) / 256.0);
            } else if (tex == LineTex::Ants) {
                // Ants take their coordinate from the position, not from the length, so the
                // pattern is fixed in the plane and lines that meet or overlap agree on it.
                u = x / texW;
                w = y / texH;
            }
            v[i] = G::Vertex{x, y, 0.0f, diffuse, u, w, u, w};
        }
        ctx->vertexRing.Unlock();
        draw(type, 0, n);
        if (!strip) {
            start += n;
            continue;
        }
        // The length at this batch's last vertex is also the length at the next batch's first
        // vertex, since both are the same point.
        length = along;
        start += n - 1; // the next batch starts again with this one's last vertex
    }
}

void GPUWidget::DrawLines(const float* points, int count, bool strip, const QColor& color, std::uint32_t word,
                          float width)
{
    const float alpha = clampedAlpha(color);
    if (!m_current || !points || count < 2 || word == 0 || alpha < 0.00001f)
        return;
    G::Device* dev = Dev();
    ColorRulesBegin(alpha);
    const std::uint32_t argb = argbOf(color);
    auto draw = [this](int type, int first, int n) { m_current->vertexRing.Draw(m_current, type, first, n); };
    // Untextured drawing is also the fallback for devices that can't texture lines; dashes then
    // come out as a continuous line.
    const bool solid = ((word & 0xFFFF) == 0xFFFF && width == 1.0f) ||
                       !(m_caps->DeviceCaps().lineCaps & G::LineCaps::Texture);
    if (solid) {
        lineBatches(m_current, points, count, strip, argb, LineTex::None, 1, 1, draw);
        ColorRulesEnd(alpha);
        return;
    }
    cTexture* tex = m_current->GetStippleTexture(word);
    tex->Bind(m_current, 0);
    // ColorRulesBegin enables the alpha test just for translucent colours. An opaque dashed line
    // needs it too, or the texels with alpha 0 would be painted instead of leaving gaps.
    const bool testHere = alpha >= 1.0f;
    if (testHere)
        dev->setRenderState(G::RS::AlphaTestEnable, 1);
    // Device and cache change together; setting one alone would make a later comparison skip or
    // repeat a call. This runs after Bind so that the clamp holds for the texture now in place.
    auto& cache = m_current->samplerCache.stages[0];
    if (cache.addressV != G::TAddress::Clamp) {
        dev->setSamplerState(0, G::Samp::AddressV, G::TAddress::Clamp);
        cache.addressV = G::TAddress::Clamp;
    }
    StageCombiner s;
    const std::uint32_t rgb = argb & 0x00FFFFFFu;
    // The texture supplies the colour directly for white and complemented for black, which turns a
    // white texel black. Other colours multiply it by the texture factor, which is set below
    // before the draw.
    if (rgb == 0x00FFFFFFu) {
        s.colorOp = G::TOp::SelectArg1;
        s.colorArg1 = G::TA::Texture;
    } else if (rgb == 0) {
        s.colorOp = G::TOp::SelectArg1;
        s.colorArg1 = G::TA::Texture;
        s.colorMod1 = G::TA::Complement;
    } else {
        s.colorOp = G::TOp::Modulate;
        s.colorArg1 = G::TA::Texture;
        s.colorArg2 = G::TA::TFactor;
    }
    if (alpha >= 1.0f) {
        s.alphaOp = G::TOp::SelectArg1;
        s.alphaArg1 = G::TA::Texture;
    } else {
        // Texel alpha times colour alpha: gaps stay at 0 and are dropped by the alpha test, while
        // dashes take the opacity of the colour.
        s.alphaOp = G::TOp::Modulate;
        s.alphaArg1 = G::TA::Texture;
        s.alphaArg2 = G::TA::TFactor;
    }
    dev->setRenderState(G::RS::TextureFactor, argb);
    s.Apply(dev, 0);
    lineBatches(m_current, points, count, strip, 0xFFFFFFFFu, LineTex::Stipple, 256, 1, draw);
    RestoreStage(0);
    dev->setRenderState(G::RS::TextureFactor, 0xFFFFFFFFu);
    if (testHere)
        dev->setRenderState(G::RS::AlphaTestEnable, 0);
    ColorRulesEnd(alpha);
}

void GPUWidget::DrawInvertedLines(const float* points, int count, bool strip, std::uint32_t word)
{
    if (!m_current || !points || count < 2 || word == 0)
        return;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    // The blend factors of InvertedDraw ignore source alpha, so blending alone would invert the
    // gaps as well. The alpha test rejects them in each of its passes. Solid lines have alpha 255
    // and are not affected.
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    const bool stippled = (word & 0xFFFF) != 0xFFFF && (m_caps->DeviceCaps().lineCaps & G::LineCaps::Texture);
    if (stippled) {
        m_current->GetStippleTexture(word)->Bind(m_current, 0);
        auto& cache = m_current->samplerCache.stages[0];
        if (cache.addressV != G::TAddress::Clamp) {
            dev->setSamplerState(0, G::Samp::AddressV, G::TAddress::Clamp);
            cache.addressV = G::TAddress::Clamp;
        }
        StageCombiner s;
        s.colorOp = s.alphaOp = G::TOp::SelectArg1;
        s.colorArg1 = s.alphaArg1 = G::TA::Texture;
        s.Apply(dev, 0);
    }
    lineBatches(m_current, points, count, strip, 0xFFFFFFFFu, stippled ? LineTex::Stipple : LineTex::None, 256, 1,
                [this](int type, int first, int n) { InvertedDraw(type, first, n); });
    if (stippled)
        RestoreStage(0);
    dev->setRenderState(G::RS::AlphaTestEnable, 0);
    dev->setRenderState(G::RS::AlphaBlendEnable, 0);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::One);
    dev->setRenderState(G::RS::DestBlend, G::Blend::Zero);
}

void GPUWidget::DrawAntsLines(const float* points, int count, bool strip, cTexture* dash, const QColor& color)
{
    if (!m_current || !points || count < 2)
        return;
    // Falls back to an inverted line that doesn't move. The low 16 bits of the word are 0x5555,
    // not all set, so DrawInvertedLines stipples it if the device can texture lines, as when just
    // the dash texture is absent; otherwise the line is solid.
    if (!(m_caps->DeviceCaps().lineCaps & G::LineCaps::Texture) || !dash) {
        DrawInvertedLines(points, count, strip, 0x15555);
        return;
    }
    G::Device* dev = Dev();
    dash->Bind(m_current, 0);
    StageCombiner s;
    const std::uint32_t rgb = argbOf(color) & 0x00FFFFFFu;
    // White and black both show the dash texture as it is, unlike in DrawLines, where black
    // complements it. Other colours tint it. The colour's alpha plays no part, as blending is not
    // enabled here.
    if (rgb == 0x00FFFFFFu || rgb == 0) {
        s.colorOp = G::TOp::SelectArg1;
        s.colorArg1 = G::TA::Texture;
    } else {
        dev->setRenderState(G::RS::TextureFactor, argbOf(color));
        s.colorOp = G::TOp::Modulate;
        s.colorArg1 = G::TA::Texture;
        s.colorArg2 = G::TA::TFactor;
    }
    s.alphaOp = G::TOp::SelectArg1;
    s.alphaArg1 = G::TA::Texture;
    s.Apply(dev, 0);
    G::Matrix t = G::Matrix::identity();
    // Slides the pattern by the dash phase; with two-component coordinates the third matrix row is
    // the translation. A phase of 2500 shifts u by -0.25, and 10000 equals one whole texture
    // width, so the modulo starts over without a jump as long as u wraps.
    t.m[2][0] = -(float(m_dashPhase % 10000) / 1000.0f) / 10.0f;
    dev->setTransform(G::Xform::Texture0, t);
    dev->setTextureStageState(0, G::TSS::TexCoordIndex, 0);
    dev->setTextureStageState(0, G::TSS::TextureTransformFlags, G::TTFF::Count2);
    lineBatches(m_current, points, count, strip, 0xFFFFFFFFu, LineTex::Ants, float(dash->Width()),
                float(dash->Height()),
                [this](int type, int first, int n) { m_current->vertexRing.Draw(m_current, type, first, n); });
    RestoreStage(0);
    // The transform has to go back to identity and disabled, or the next textured draw on stage 0
    // would be shifted by the dash phase.
    dev->setTextureStageState(0, G::TSS::TexCoordIndex, 0);
    dev->setTextureStageState(0, G::TSS::TextureTransformFlags, G::TTFF::Disable);
    dev->setTransform(G::Xform::Texture0, G::Matrix::identity());
    dev->setRenderState(G::RS::TextureFactor, 0xFFFFFFFFu);
}

// ---- fills

void GPUWidget::FillQuad(const float* corners, const QColor& color)
{
    const float alpha = clampedAlpha(color);
    if (!m_current || !corners || alpha < 0.00001f)
        return;
    ColorRulesBegin(alpha);
    const float e = m_caps->brushError;
    const std::uint32_t c = argbOf(color);
    if (G::Vertex* v = m_current->vertexRing.Lock(4)) {
        // Corners arrive in order around the outline, but a strip needs the last two swapped. Top
        // left, top right, bottom right, bottom left becomes top left, top right, bottom left,
        // bottom right; without the swap the triangles would overlap and leave part of the quad
        // empty.
        const int order[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i)
            v[i] = G::Vertex{corners[2 * order[i]] + e, corners[2 * order[i] + 1] + e, m_vertexDepth, c, 0, 0, 0, 0};
        m_current->vertexRing.Unlock();
        m_current->vertexRing.Draw(m_current, G::Prim::TriangleStrip, 0, 4);
    }
    ColorRulesEnd(alpha);
}

// Fills the triangles between the centre and successive points, so two points give one triangle.
// The outline is not closed: for a full shape the caller repeats the first point at the end.
void GPUWidget::FillFan(const float* centre, const float* points, int count, const QColor& color)
{
    const float alpha = clampedAlpha(color);
    if (!m_current || !centre || !points || count < 2 || alpha < 0.00001f)
        return;
    ColorRulesBegin(alpha);
    const std::uint32_t c = argbOf(color);
    // The centre takes one vertex of the lock. A fan is not split into batches, so points beyond
    // this limit are not drawn.
    const int n = std::min(count, kBatch - 1);
    if (G::Vertex* v = m_current->vertexRing.Lock(n + 1)) {
        v[0] = G::Vertex{centre[0], centre[1], 0.0f, c, 0, 0, 0, 0};
        for (int i = 0; i < n; ++i)
            v[i + 1] = G::Vertex{points[2 * i], points[2 * i + 1], m_vertexDepth, c, 0, 0, 0, 0};
        m_current->vertexRing.Unlock();
        m_current->vertexRing.Draw(m_current, G::Prim::TriangleFan, 0, n + 1);
    }
    ColorRulesEnd(alpha);
}

} // namespace Orvik::GPU
