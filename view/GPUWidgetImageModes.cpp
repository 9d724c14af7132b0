// The image draw modes: how texture tiles of an image are shown (over the
// checkerboard, as an overlay, as alpha, inverted or plain).
#include "platform/gpu/GpuDevice.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/Texture.h"

#include <algorithm>
#include <cmath>

namespace Orvik::GPU {

namespace G = Platform::Gpu;

namespace {

std::uint32_t whiteAt(float opacity)
{
    // Opacity goes into the top byte over white: 0.5 gives 127.5, rounded to 128, so 0x80FFFFFF.
    // The clamp keeps values outside 0 to 1 from spilling out of that byte.
    return (std::uint32_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f)) << 24) | 0x00FFFFFFu;
}

} // namespace

void GPUWidget::SetStage(int stage, std::uint32_t colorOp, std::uint32_t colorArg1, std::uint32_t colorArg2,
                         std::uint32_t alphaOp, std::uint32_t alphaArg1, std::uint32_t alphaArg2)
{
    // The device is used untested, so the Begin methods check m_current before they call this.
    G::Device* dev = Dev();
    dev->setTextureStageState(stage, G::TSS::ColorOp, colorOp);
    dev->setTextureStageState(stage, G::TSS::ColorArg1, colorArg1);
    dev->setTextureStageState(stage, G::TSS::ColorArg2, colorArg2);
    dev->setTextureStageState(stage, G::TSS::AlphaOp, alphaOp);
    dev->setTextureStageState(stage, G::TSS::AlphaArg1, alphaArg1);
    dev->setTextureStageState(stage, G::TSS::AlphaArg2, alphaArg2);
}

void GPUWidget::TileQuad(const float* corners, const float* origin, int w, int h, cTexture* tile, bool withPattern)
{
    // Draws one tile for all image modes. The running mode has already bound the textures and set
    // the stages; this method supplies positions and texture coordinates only.
    if (!m_current || !corners || !tile)
        return;
    const float e = m_caps->brushError;
    // The tile may fill just part of its texture: w = 100 in a texture 128 wide gives u1 of about
    // 0.781. The shift of 0.0005 texel is applied to both ends, so the covered span stays w / W.
    const float W = float(std::max(1, tile->Width())), H = float(std::max(1, tile->Height()));
    const float u0 = -0.0005f / W, u1 = float(w) / W - 0.0005f / W;
    const float v0 = -0.0005f / H, v1 = float(h) / H - 0.0005f / H;
    // Strip order: top-left, top-right, bottom-left, bottom-right.
    const float xs[4] = {corners[0], corners[2], corners[6], corners[4]};
    const float ys[4] = {corners[1], corners[3], corners[7], corners[5]};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    float pu[4] = {0, 0, 0, 0}, pv[4] = {0, 0, 0, 0};
    if (withPattern && m_modeTexture && origin) {
        // Pattern coordinates count repeats in view pixels: with a pattern 8 wide, a corner 20
        // pixels right of the origin gives 2.5, less the small shift. Since zoom does not enter,
        // the squares keep their size on screen.
        const float P = float(std::max(1, m_modeTexture->Width())), Q = float(std::max(1, m_modeTexture->Height()));
        // Anchored at the grid origin, so the pattern stays with the image.
        const float left = std::fmod((corners[0] - origin[0]) / P, P) - 0.0005f / P;
        const float right = std::fmod((corners[4] - origin[0]) / P, P) - 0.0005f / P;
        const float top = std::fmod((corners[1] - origin[1]) / Q, Q) - 0.0005f / Q;
        const float bottom = std::fmod((corners[5] - origin[1]) / Q, Q) - 0.0005f / Q;
        const float pus[4] = {left, right, left, right}, pvs[4] = {top, top, bottom, bottom};
        std::copy(pus, pus + 4, pu);
        std::copy(pvs, pvs + 4, pv);
    }
    // When the ring gives no room the tile is skipped for this frame.
    G::Vertex* v = m_current->vertexRing.Lock(4);
    if (!v)
        return;
    for (int i = 0; i < 4; ++i) {
        // The first coordinate pair serves the pattern on stage 0 and the second the tile on stage
        // 1. Without a pattern both pairs carry the tile's coordinates, as the tile is then on
        // stage 0.
        if (withPattern)
            v[i] = G::Vertex{xs[i] + e, ys[i] + e, m_vertexDepth, 0xFFFFFFFFu, pu[i], pv[i], us[i], vs[i]};
        else
            v[i] = G::Vertex{xs[i] + e, ys[i] + e, m_vertexDepth, 0xFFFFFFFFu, us[i], vs[i], us[i], vs[i]};
    }
    m_current->vertexRing.Unlock();
    // Set by BeginInvertedImage and cleared by RestoreModeStates; left on, it would send the tiles
    // of the next mode through InvertedDraw too.
    if (m_modeInvert)
        InvertedDraw(G::Prim::TriangleStrip, 0, 4);
    else
        m_current->vertexRing.Draw(m_current, G::Prim::TriangleStrip, 0, 4);
}

void GPUWidget::RestoreModeStates(bool stage1)
{
    // Common end of the blending modes: blending and alpha test off, source copied as it is,
    // factor back to opaque white. stage1 tells whether the mode used the second stage.
    G::Device* dev = Dev();
    if (stage1)
        RestoreStage(1);
    RestoreStage(0);
    dev->setRenderState(G::RS::AlphaBlendEnable, 0);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::One);
    dev->setRenderState(G::RS::DestBlend, G::Blend::Zero);
    dev->setRenderState(G::RS::AlphaTestEnable, 0);
    dev->setRenderState(G::RS::TextureFactor, 0xFFFFFFFFu);
    m_modeTexture = nullptr;
    m_modeStage1 = false;
    m_modeInvert = false;
}

// ---- 0: the image over the checkerboard, opaque

bool GPUWidget::BeginCheckerImage(cTexture* pattern)
{
    // Stage 0 yields the pattern, stage 1 mixes the tile over it by the tile's alpha: alpha 64 of
    // 255 shows about a quarter tile and three quarters pattern. The mix happens in the stages, so
    // framebuffer blending is not switched on.
    if (!m_current || !pattern)
        return false;
    m_modeTexture = pattern;
    pattern->Bind(m_current, 0);
    SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
             G::TA::Diffuse);
    SetStage(1, G::TOp::BlendTextureAlpha, G::TA::Texture, G::TA::Current, G::TOp::SelectArg1, G::TA::Current,
             G::TA::Diffuse);
    return true;
}

void GPUWidget::DrawCheckerImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile)
        return;
    // Stage 0 keeps the pattern for the whole mode; only the tile on stage 1 changes from call to
    // call.
    tile->Bind(m_current, 1);
    TileQuad(corners, origin, w, h, tile, true);
}

void GPUWidget::EndCheckerImage()
{
    if (!m_current)
        return;
    // Begin changed no render states, so restoring the two stages and forgetting the pattern is
    // enough.
    RestoreStage(1);
    RestoreStage(0);
    m_modeTexture = nullptr;
}

// ---- 1: the pattern over what is drawn, where the tile is opaque

bool GPUWidget::BeginCheckerOverlay(cTexture* pattern, float opacity)
{
    // An opacity above 1 is treated as 1. One that is practically zero is refused before a state
    // is changed, so no End call is needed after false.
    opacity = std::min(opacity, 1.0f);
    if (!m_current || !pattern || opacity <= 0.00001f)
        return false;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::SrcAlpha);
    dev->setRenderState(G::RS::DestBlend, G::Blend::InvSrcAlpha);
    m_modeTexture = pattern;
    pattern->Bind(m_current, 0);
    SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
             G::TA::Diffuse);
    // Colour comes from the pattern and alpha from the tile, so the pattern shows where the tile
    // is opaque. With opacity 0.5 the factor's alpha is 128, and a tile alpha of 255 gives 128; at
    // full opacity the multiplication is left out.
    if (opacity < 1.0f) {
        dev->setRenderState(G::RS::TextureFactor, whiteAt(opacity));
        SetStage(1, G::TOp::SelectArg1, G::TA::Current, G::TA::Diffuse, G::TOp::Modulate, G::TA::Texture,
                 G::TA::TFactor);
    } else {
        SetStage(1, G::TOp::SelectArg1, G::TA::Current, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
                 G::TA::Diffuse);
    }
    m_modeStage1 = true;
    return true;
}

void GPUWidget::DrawCheckerOverlayTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile || tile->Uniform() < 0)
        return;
    tile->Bind(m_current, 1);
    TileQuad(corners, origin, w, h, tile, true);
}

void GPUWidget::EndCheckerOverlay()
{
    if (m_current)
        RestoreModeStates(true);
}

// ---- 3: alpha as a grey image

bool GPUWidget::BeginAlphaGray()
{
    if (!m_current)
        return false;
    // Alpha is copied into all colour channels while the output alpha comes from the white factor:
    // a texel with alpha 100 becomes grey 100, 100, 100 with alpha 255.
    Dev()->setRenderState(G::RS::TextureFactor, 0xFFFFFFFFu);
    SetStage(0, G::TOp::SelectArg1, G::TA::Texture | G::TA::AlphaReplicate, G::TA::Diffuse, G::TOp::SelectArg1,
             G::TA::TFactor, G::TA::Diffuse);
    return true;
}

void GPUWidget::DrawAlphaGrayTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile)
        return;
    tile->Bind(m_current, 0);
    // No pattern here, so origin has no effect on the result.
    TileQuad(corners, origin, w, h, tile, false);
}

void GPUWidget::EndAlphaGray()
{
    if (m_current)
        RestoreStage(0);
}

// ---- 4: alpha in three levels (0 black, 255 white, between dark grey)

bool GPUWidget::BeginAlphaLevels()
{
    if (!m_current)
        return false;
    // The texture supplies only the alpha for the test; the visible colour is the factor.
    // Comparison, reference and colour are set anew for each pass of each tile.
    Dev()->setRenderState(G::RS::AlphaTestEnable, 1);
    SetStage(0, G::TOp::SelectArg1, G::TA::TFactor, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
             G::TA::Diffuse);
    return true;
}

void GPUWidget::DrawAlphaLevelsTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile)
        return;
    G::Device* dev = Dev();
    tile->Bind(m_current, 0);
    // The order matters: the first pass covers the whole tile with dark grey, then alpha 0 is
    // painted over in black and alpha 255 in white. Alpha 100 matches neither later pass and stays
    // grey. Run last, the first pass would hide the other two.
    const struct {
        int func;
        std::uint32_t ref, factor;
    } passes[3] = {{G::Cmp::Always, 255, QColor(Qt::darkGray).rgba()},
                   {G::Cmp::Equal, 0, 0xFF000000u},
                   {G::Cmp::Equal, 255, 0xFFFFFFFFu}};
    for (const auto& p : passes) {
        dev->setRenderState(G::RS::AlphaFunc, std::uint32_t(p.func));
        dev->setRenderState(G::RS::AlphaRef, p.ref);
        dev->setRenderState(G::RS::TextureFactor, p.factor);
        TileQuad(corners, origin, w, h, tile, false);
    }
}

void GPUWidget::EndAlphaLevels()
{
    if (!m_current)
        return;
    G::Device* dev = Dev();
    // The other modes switch the alpha test on without choosing a comparison, so "greater than 0"
    // has to be back in place; a leftover "equal 255" would drop their translucent texels.
    dev->setRenderState(G::RS::AlphaFunc, G::Cmp::Greater);
    dev->setRenderState(G::RS::AlphaRef, 0);
    dev->setRenderState(G::RS::AlphaTestEnable, 0);
    dev->setRenderState(G::RS::TextureFactor, 0xFFFFFFFFu);
    RestoreStage(0);
}

// ---- 5, 6, 8: a colour inside or outside the mask

bool GPUWidget::BeginMaskOverlay(cTexture* pattern, const QColor& color, bool inside)
{
    if (!m_current)
        return false;
    G::Device* dev = Dev();
    QColor c = color;
    // Inside the mask a colour is at least half opaque: alpha 40 becomes 128. It follows that the
    // pattern branch below is reached only for the outside.
    if (inside && c.alpha() < 128)
        c.setAlpha(128);
    m_overlayColor = c;
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::SrcAlpha);
    dev->setRenderState(G::RS::DestBlend, G::Blend::InvSrcAlpha);
    // Outside uses the complement of the mask's alpha, so mask alpha 255 counts as 0 and 0 as 255.
    const std::uint32_t mask = inside ? G::TA::Texture : (G::TA::Texture | G::TA::Complement);
    // A fully transparent colour asks for the pattern instead: the pattern supplies the colour on
    // stage 0 and the mask supplies the alpha on stage 1.
    if (c.alphaF() < 0.00001) {
        if (!pattern)
            return false;
        m_modeTexture = pattern;
        pattern->Bind(m_current, 0);
        SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
                 G::TA::Diffuse);
        SetStage(1, G::TOp::SelectArg1, G::TA::Current, G::TA::Diffuse, G::TOp::SelectArg1, mask, G::TA::Diffuse);
        m_modeStage1 = true;
    } else {
        // One stage is enough for a plain colour, its alpha multiplied by the mask's: colour alpha
        // 128 with mask value 255 gives 128, with mask value 0 gives 0.
        dev->setRenderState(G::RS::TextureFactor, std::uint32_t(c.rgba()));
        SetStage(0, G::TOp::SelectArg1, G::TA::TFactor, G::TA::Diffuse, G::TOp::Modulate, mask, G::TA::TFactor);
        m_modeStage1 = false;
    }
    return true;
}

void GPUWidget::DrawMaskOverlayTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile)
        return;
    // The mask goes to the stage that Begin set up for it, behind the pattern or alone, and the
    // same flag selects the matching coordinate layout in TileQuad.
    tile->Bind(m_current, m_modeStage1 ? 1 : 0);
    TileQuad(corners, origin, w, h, tile, m_modeStage1);
}

void GPUWidget::EndMaskOverlay()
{
    // The flag is passed by value, so RestoreModeStates can clear the member and still know which
    // stages to restore.
    if (m_current)
        RestoreModeStates(m_modeStage1);
}

// ---- 9: inverted

bool GPUWidget::BeginInvertedImage()
{
    if (!m_current)
        return false;
    G::Device* dev = Dev();
    // The tile's alpha becomes both colour and alpha, so the image's own colours play no part.
    // Blend factors are not chosen here; the flag set below sends each tile through InvertedDraw
    // instead of the normal draw.
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    SetStage(0, G::TOp::SelectArg1, G::TA::Texture | G::TA::AlphaReplicate, G::TA::Diffuse, G::TOp::SelectArg1,
             G::TA::Texture, G::TA::Diffuse);
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    m_modeInvert = true;
    return true;
}

void GPUWidget::DrawInvertedImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile || tile->Uniform() < 0)
        return;
    tile->Bind(m_current, 0);
    TileQuad(corners, origin, w, h, tile, false);
}

void GPUWidget::EndInvertedImage()
{
    // Also clears the invert flag, so this must run before another mode draws tiles.
    if (m_current)
        RestoreModeStates(false);
}

// ---- 2, 7 and others: plain, with an opacity

bool GPUWidget::BeginPlainImage(float opacity, int tileFormat)
{
    // Same limits as the checker overlay: above 1 counts as 1, and practically zero returns false
    // with the states unchanged.
    opacity = std::min(opacity, 1.0f);
    if (!m_current || opacity <= 0.00001f)
        return false;
    G::Device* dev = Dev();
    dev->setRenderState(G::RS::AlphaTestEnable, 1);
    dev->setRenderState(G::RS::AlphaBlendEnable, 1);
    dev->setRenderState(G::RS::SrcBlend, G::Blend::SrcAlpha);
    dev->setRenderState(G::RS::DestBlend, G::Blend::InvSrcAlpha);
    // At full opacity the tile's own alpha is used directly, with no factor.
    if (opacity > 0.99999f) {
        SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::Texture,
                 G::TA::Diffuse);
    } else {
        dev->setRenderState(G::RS::TextureFactor, whiteAt(opacity));
        // With opacity 0.5 the factor's alpha is 128. A format with alpha multiplies the two, so
        // texel alpha 128 gives about 64; a format without alpha takes the factor's 128 alone.
        // tileFormat must therefore match the tiles drawn until EndPlainImage.
        if (hasAlpha(tileFormat))
            SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::Modulate, G::TA::Texture,
                     G::TA::TFactor);
        else
            SetStage(0, G::TOp::SelectArg1, G::TA::Texture, G::TA::Diffuse, G::TOp::SelectArg1, G::TA::TFactor,
                     G::TA::Diffuse);
    }
    return true;
}

void GPUWidget::DrawPlainImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile)
{
    if (!m_current || !tile || tile->Uniform() < 0)
        return;
    tile->Bind(m_current, 0);
    TileQuad(corners, origin, w, h, tile, false);
}

void GPUWidget::EndPlainImage()
{
    // This mode sets up stage 0 only, so stage 1 is left alone.
    if (m_current)
        RestoreModeStates(false);
}

} // namespace Orvik::GPU
