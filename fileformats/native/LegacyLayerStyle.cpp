/*
 * Renders a layer style into a target plane: an optional two-colour ramp as backdrop, the content
 * shaded as a relief from its height map, and an optional tiled texture that bends the lighting of
 * both. The render method first lays the backdrop into an 8-bit scratch plane, then brings the
 * content and texture into layouts that the Relief struct can read directly. Relief::run then
 * lights and composites tile by tile over that backdrop, so the backdrop must be finished before
 * it starts. The result is copied to the target last. Lighting goes through legacyLightColor,
 * which takes a unit normal and changes one colour in place.
 */
#include "fileformats/native/LegacyLayerStyle.h"

#include "platform/CrtRandom.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::kTileElements;
using DataStorage::kTileSize;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

using PlanePtr = SharedPtr<PixelPlane>;

namespace {

// The low part, 0x1C, is bits 2, 3 and 4, the channel ids in kRgb. The mask must also cover
// kChAlpha, because render and Relief::run fetch that channel from planes made with it.
constexpr std::uint32_t kScratchChannels = 0x201C;
constexpr int kRgb[3] = {2, 3, 4};
// Larger textures are not copied flat; the style then shows no texture relief.
constexpr std::int64_t kMaxTexturePixels = std::int64_t(1) << 28;

struct Light {
    float x, y, z;
};

// The unit vector towards the light, built once on first use. The angles are 240 and 53 degrees,
// which gives about (-0.40, -0.69, 0.60); the last value is what a flat surface receives.
const Light& light()
{
    static const Light l = [] {
        const float azimuth = 4.1887903f;
        const float polar = 0.9250245f;
        return Light{std::cos(azimuth) * std::sin(polar), std::sin(azimuth) * std::sin(polar), std::cos(polar)};
    }();
    return l;
}

// Half away from zero; NaN gives 0 and values beyond the int range saturate.
inline int nearest(float v)
{
    if (!(v == v))
        return 0;
    // The limit is the largest float below 2^31. Without the clamp, converting a larger value to
    // int would be undefined.
    v = std::clamp(v, -2147483520.0f, 2147483520.0f);
    return v >= 0 ? int(v + 0.5f) : int(v - 0.5f);
}

inline std::uint8_t sat8(int v)
{
    return std::uint8_t(std::clamp(v, 0, 255));
}

// Maps 0..1 to a byte with clamping: 0.5 becomes 127.5 and rounds to 128, while 1.2 gives 255 and
// NaN gives 0.
inline std::uint8_t unitTo8(float v)
{
    return v == v ? sat8(nearest(255.0f * v)) : 0;
}

// A texture index: nearest(v) wrapped into 0 .. n-1 with a true modulo.
inline int wrapIndex(double v, int n)
{
    // The rounding stays in double because v may lie far outside the int range when the scale is
    // tiny. fmod keeps the sign of its first operand, hence the added n: v = -1 with n = 8 leaves
    // -1, which becomes 7.
    const double r = v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    const double m = std::fmod(r, double(n));
    return int(m < 0 ? m + n : m);
}

inline void normalise(float n[3])
{
    const float l2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // A vector too short to have a usable direction becomes the flat normal (0, 0, 1), which also
    // avoids dividing by zero.
    if (l2 < 1e-5f) {
        n[0] = 0;
        n[1] = 0;
        n[2] = 1;
        return;
    }
    const float inv = 1.0f / std::sqrt(l2);
    n[0] *= inv;
    n[1] *= inv;
    n[2] *= inv;
}

// Decides from tile summaries, without scanning pixels. A tile that is not marked uniform counts
// as content even if its alpha might be zero throughout, so false means "perhaps not empty" while
// true is certain. Missing content or missing alpha counts as empty.
bool contentEmpty(const PlanePtr& content, int w, int h)
{
    if (!content || content->width() < 1 || content->height() < 1)
        return true;
    const DataChannel* alpha = content->getChannel(kChAlpha);
    if (!alpha)
        return true;
    const int tilesX = (w + kTileSize - 1) / kTileSize;
    const int tilesY = (h + kTileSize - 1) / kTileSize;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // The tile grid is that of the target, so smaller content can run out of tiles; the
            // answer is then the cautious one.
            if (tx >= alpha->tilesX() || ty * alpha->tilesX() + tx >= alpha->tileCount())
                return false;
            const int k = alpha->tileNumber(tx, ty);
            if (!alpha->isTileUniform(k))
                return false;
            std::uint64_t v = 0;
            alpha->getTileValue(k, &v);
            if (v != 0)
                return false;
        }
    }
    return true;
}

// The channel set 0x1C asks for three 8-bit values, in the order red, green, blue; the buffer's
// fourth byte is not passed on.
void colorBytes(const DataStorage::ColorExchange& c, std::uint8_t out[3])
{
    std::uint8_t rgb[4] = {0, 0, 0, 0};
    c.getValues(PixelFormat(ChannelSet(0x1C), DataStorage::kTypeUInt8), CMM::cProfile::ptr_t(), rgb,
                DataStorage::XFormOptions());
    std::copy(rgb, rgb + 3, out);
}

// The two-colour ramp with its noise, tile by tile over whole tiles: the
// generator advances once per pixel of every tile, edges included.
void fillRamp(PixelPlane& scratch, int w, int h, const std::uint8_t c1[3], const std::uint8_t c2[3], float s)
{
    // The shift is -1 to 1 in any sound file; beyond, the ramp ends stay within reach of the image.
    s = s == s ? std::clamp(s, -1e6f, 1e6f) : 0.0f;
    // A positive shift moves the start of the ramp and a negative one moves its end. With w = 101,
    // a shift of 0.5 runs from x0 = 50 (49.5 rounded) to x1 = 100, and -0.5 runs from 0 to 50.
    const float d = std::max(s, 0.0f);
    const float e = s < 0 ? s + 1 : 1.0f;
    const int x1 = nearest(std::clamp(float(w - 1) * e, -1e9f, 1e9f));
    const int y1 = nearest(std::clamp(float(h - 1) * e, -1e9f, 1e9f));
    int x0 = nearest(std::clamp(float(w - 2) * d, -1e9f, 1e9f));
    int y0 = nearest(std::clamp(float(h - 2) * d, -1e9f, 1e9f));
    // Keeps the ramp at least one pixel long, so the divisions below cannot be by zero. At w = 1
    // and no shift both ends are 0, and x0 becomes -1.
    if (x0 >= x1)
        x0 = x1 - 1;
    if (y0 >= y1)
        y0 = y1 - 1;
    const float sx = 1.0f / float(x1 - x0);
    const float sy = 1.0f / float(y1 - y0);
    // The fixed seed makes the noise repeat from one render to the next. The pattern also depends
    // on the order of tiles and pixels below, so splitting or reordering the loops would change
    // the picture.
    Platform::crtSrand(0);
    DataChannel* ch[3] = {scratch.getWritableChannel(kRgb[0]), scratch.getWritableChannel(kRgb[1]),
                          scratch.getWritableChannel(kRgb[2])};
    const int tilesX = ch[0]->tilesX();
    const int tiles = ch[0]->tileCount();
    for (int k = 0; k < tiles; ++k) {
        const int ox = (k % tilesX) * kTileSize;
        const int oy = (k / tilesX) * kTileSize;
        DataChannel::TileReadWrite t0(ch[0], k), t1(ch[1], k), t2(ch[2], k);
        std::uint8_t* p[3] = {t0.data(), t1.data(), t2.data()};
        for (int i = 0; i < kTileElements; ++i) {
            // The mask works as a remainder only while kTileSize is a power of two.
            const int x = ox + (i & (kTileSize - 1));
            const int y = oy + i / kTileSize;
            // The position is the mean of the horizontal and vertical progress, so the ramp runs
            // diagonally from the top left, with colour 1 at t = 0 and colour 2 at t = 1.
            const float t = std::clamp(0.5f * (float(y - y0) * sy + float(x - x0) * sx), 0.0f, 1.0f);
            // One noise value from -0.4 to 0.4 of a byte level is shared by the three channels. It
            // can only tip the rounding: 100.3 may become 101 with +0.4, whereas an exact 100
            // stays 100.
            const float n = float(Platform::crtRand() % 11 - 5) / 5.0f * 0.4f;
            for (int c = 0; c < 3; ++c)
                p[c][i] = sat8(nearest(float(c1[c]) * (1 - t) + float(c2[c]) * t + n));
        }
    }
}

// Composites lit content over whatever the scratch plane already holds. The pointers are borrowed
// and must stay valid until run returns; if content[0] is set, the other three must be as well,
// and all must cover w x h with 8-bit samples.
struct Relief {
    int w = 0, h = 0;
    // Content (null without content) and heights (null: flat).
    const DataChannel* content[4] = {nullptr, nullptr, nullptr, nullptr}; // alpha, red, green, blue
    // Samples must be float and cover w x h, since run reads them by the image's own tile grid.
    const DataChannel* height = nullptr;
    // Texture: flat bytes tw x th; null without texture relief.
    const std::uint8_t* texture = nullptr;
    int tw = 0, th = 0;
    // Output pixels per texture pixel: at 2, each texture pixel spans two output pixels. It must
    // be positive, as run divides by it.
    double scale = 1;
    float depth = 0;

    void run(PixelPlane& scratch);

private:
    void texNormal(int x, int y, float t[3]) const;

    // Texture indices of every column and row: the index of v at [v + 1],
    // its neighbours at [v] and [v + 2].
    std::vector<int> m_Columns;
    std::vector<int> m_Rows;
};

// Builds the normal from the differences between opposite neighbours, so a surface rising to the
// right leans left. Depth must be above 0, which run checks first. At depth 1 a full step of 255
// equals the z part of 255 and tilts the normal by 45 degrees.
void Relief::texNormal(int x, int y, float t[3]) const
{
    const int ix = m_Columns[std::size_t(x) + 1];
    const int iy = m_Rows[std::size_t(y) + 1];
    const float dx = float(texture[iy * tw + m_Columns[std::size_t(x)]]) -
                     float(texture[iy * tw + m_Columns[std::size_t(x) + 2]]);
    const float dy = float(texture[m_Rows[std::size_t(y)] * tw + ix]) -
                     float(texture[m_Rows[std::size_t(y) + 2] * tw + ix]);
    t[0] = dx;
    t[1] = dy;
    t[2] = 255.0f / depth;
    normalise(t);
}

void Relief::run(PixelPlane& scratch)
{
    if (texture) {
        // Two extra entries hold the positions -1 and w, so texNormal can read both neighbours at
        // the image border without a test, already wrapped. Neighbours are one output pixel apart,
        // so at large scales they often hit the same texture pixel and give no slope.
        m_Columns.resize(std::size_t(w) + 2);
        m_Rows.resize(std::size_t(h) + 2);
        for (int v = -1; v <= w; ++v)
            m_Columns[std::size_t(v + 1)] = wrapIndex(double(v) / scale, tw);
        for (int v = -1; v <= h; ++v)
            m_Rows[std::size_t(v + 1)] = wrapIndex(double(v) / scale, th);
    }
    DataChannel* sc[4] = {scratch.getWritableChannel(kChAlpha), scratch.getWritableChannel(kRgb[0]),
                          scratch.getWritableChannel(kRgb[1]), scratch.getWritableChannel(kRgb[2])};
    const int tilesX = (w + kTileSize - 1) / kTileSize;
    const int tilesY = (h + kTileSize - 1) / kTileSize;
    const bool withTexture = texture != nullptr;
    const bool texRelief = withTexture && depth > 0;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // This numbering fits the scratch plane, which is exactly w x h. Content and heights
            // may be larger, so their tiles are looked up with tileNumber instead.
            const int k = ty * tilesX + tx;
            DataChannel::TileReadOnly src[4];
            const std::uint8_t* cs[4] = {nullptr, nullptr, nullptr, nullptr};
            if (content[0]) {
                for (int c = 0; c < 4; ++c) {
                    src[c] = DataChannel::TileReadOnly(content[c], content[c]->tileNumber(tx, ty));
                    cs[c] = src[c].data();
                }
            }
            // The height tile and its four neighbours (edge pixels reach into them).
            DataChannel::TileReadOnly ht[5];
            const float* hp[5] = {nullptr, nullptr, nullptr, nullptr, nullptr}; // own, left, right, up, down
            if (height && cs[0]) {
                const int nx[5] = {tx, tx - 1, tx + 1, tx, tx};
                const int ny[5] = {ty, ty, ty, ty - 1, ty + 1};
                for (int j = 0; j < 5; ++j) {
                    // Neighbours outside the image stay null; the edge case below uses the pixel's
                    // own height there and does not touch them.
                    if (nx[j] < 0 || ny[j] < 0 || nx[j] >= tilesX || ny[j] >= tilesY)
                        continue;
                    ht[j] = DataChannel::TileReadOnly(height, height->tileNumber(nx[j], ny[j]));
                    hp[j] = ht[j].dataAs<float>();
                }
            }
            DataChannel::TileReadWrite dst[4] = {{sc[0], k}, {sc[1], k}, {sc[2], k}, {sc[3], k}};
            std::uint8_t* ds[4] = {dst[0].data(), dst[1].data(), dst[2].data(), dst[3].data()};
            const int ox = tx * kTileSize;
            const int oy = ty * kTileSize;
            const int lw = std::min(kTileSize, w - ox);
            const int lh = std::min(kTileSize, h - oy);
            for (int ly = 0; ly < lh; ++ly) {
                const int y = oy + ly;
                for (int lx = 0; lx < lw; ++lx) {
                    const int x = ox + lx;
                    const int i = ly * kTileSize + lx;
                    const int as = cs[0] ? cs[0][i] : 0;
                    const int ad = ds[0][i];
                    float t[3] = {0, 0, 1};
                    if (withTexture) {
                        // Where both alphas are 0 the lighting cannot show, so the costly normal
                        // is skipped.
                        if (texRelief && (as != 0 || ad != 0))
                            texNormal(x, y, t);
                    } else if (as == 0) {
                        // Without a texture, transparent content leaves the backdrop as it is.
                        // With one, the loop must go on, because the backdrop itself still has to
                        // be lit.
                        continue;
                    }
                    int sRgb[3] = {0, 0, 0};
                    if (as != 0) {
                        float m = 0, o = 0;
                        if (hp[0]) {
                            const float own = hp[0][i];
                            // The fast path needs all four neighbours in this tile and inside the
                            // image; the last tile may extend past the image, hence the tests on x
                            // and y.
                            const bool inner = lx > 0 && ly > 0 && lx < kTileSize - 1 && ly < kTileSize - 1 &&
                                               x + 1 < w && y + 1 < h;
                            if (inner) {
                                m = hp[0][i - 1] - hp[0][i + 1];
                                o = hp[0][i - kTileSize] - hp[0][i + kTileSize];
                            } else {
                                // Across the tile's edge from the adjacent tile; outside the image its own height.
                                const float left = x == 0 ? own : lx > 0 ? hp[0][i - 1] : hp[1][i + kTileSize - 1];
                                const float right = x + 1 >= w                ? own
                                                    : lx < kTileSize - 1 ? hp[0][i + 1]
                                                                             : hp[2][i - (kTileSize - 1)];
                                const float up = y == 0 ? own
                                                 : ly > 0 ? hp[0][i - kTileSize]
                                                          : hp[3][i + kTileSize * (kTileSize - 1)];
                                const float down = y + 1 >= h                ? own
                                                   : ly < kTileSize - 1 ? hp[0][i + kTileSize]
                                                                            : hp[4][i - kTileSize * (kTileSize - 1)];
                                m = left - right;
                                o = up - down;
                            }
                            // A NaN height, or a difference of two equal infinities, counts as no
                            // slope on that axis.
                            if (!(m == m))
                                m = 0;
                            if (!(o == o))
                                o = 0;
                        }
                        float n[3] = {m, o, 1};
                        normalise(n);
                        if (texRelief) {
                            // Adds the texture normal's deviation from (0, 0, 1), so a flat spot
                            // in the texture leaves the content's normal unchanged.
                            n[0] += t[0];
                            n[1] += t[1];
                            n[2] += t[2] - 1;
                            normalise(n);
                        }
                        float rgb[3] = {cs[1][i] / 255.0f, cs[2][i] / 255.0f, cs[3][i] / 255.0f};
                        legacyLightColor(n, rgb);
                        for (int c = 0; c < 3; ++c)
                            sRgb[c] = unitTo8(rgb[c]);
                    }
                    // With no backdrop, or with opaque content, the result is the content alone.
                    // This also guarantees that ad is above 0 further down, so the division by a
                    // is never by zero.
                    if (ad == 0 || as == 255) {
                        ds[0][i] = std::uint8_t(as);
                        for (int c = 0; c < 3; ++c)
                            ds[c + 1][i] = std::uint8_t(sRgb[c]);
                        continue;
                    }
                    int f[3] = {ds[1][i], ds[2][i], ds[3][i]};
                    // The backdrop is lit by the texture normal alone; the content's heights do
                    // not affect it.
                    if (withTexture) {
                        float rgb[3] = {f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f};
                        legacyLightColor(t, rgb);
                        for (int c = 0; c < 3; ++c)
                            f[c] = unitTo8(rgb[c]);
                    }
                    // Source-over with colours not multiplied by alpha. For as = 128 over ad =
                    // 255, a is 255 + 128 - 128 = 255, and a content value of 200 over 100 gives
                    // (25600 + 12700) / 255 = 150.
                    const int a = ad + as - ad * as / 255;
                    ds[0][i] = std::uint8_t(a);
                    for (int c = 0; c < 3; ++c)
                        ds[c + 1][i] = std::uint8_t(std::min(255, (sRgb[c] * as + f[c] * ad * (255 - as) / 255) / a));
                }
            }
        }
    }
}

} // namespace

// Lights one colour in place by shifting its luma and keeping its two chroma values. The normal
// must have unit length, or both the diffuse and highlight terms are off.
void legacyLightColor(const float n[3], float rgb[3])
{
    const Light& l = light();
    const float e = std::max(0.0f, n[0] * l.x + n[1] * l.y + n[2] * l.z);
    // The z part of the light's reflection about the normal, so the highlight is seen from
    // straight above.
    const float k = std::max(0.0f, 2 * e * n[2] - l.z);
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    // A flat normal gives e of about 0.602 and so leaves the luma practically unchanged; a normal
    // facing the light adds about 0.2, and one turned away takes off about 0.3.
    float y = 0.299f * r + 0.587f * g + 0.114f * b + (e - 0.602f) * 0.5f;
    const float cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
    const float cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
    if (k > 0) {
        float k32 = k * k; // k^2
        k32 *= k32;        // ^4
        k32 *= k32;        // ^8
        k32 *= k32;        // ^16
        k32 *= k32;        // ^32
        // The highlight is limited by the distance to white and by 0.8 of the luma, so dark
        // colours gain little. At full strength 0.5 rises to 0.9 and 0.75 to 1. A flat surface has
        // k near 0.6, whose 32nd power is negligible.
        y += k32 * std::min(1 - y, 0.8f * y);
    }
    rgb[0] = std::clamp(y + 1.402f * cr, 0.0f, 1.0f);
    rgb[1] = std::clamp(y - 0.34414f * cb - 0.71414f * cr, 0.0f, 1.0f);
    rgb[2] = std::clamp(y + 1.772f * cb, 0.0f, 1.0f);
}

void LegacyLayerStyle::render(PixelPlane& target, DataStorage::tBufferMgr<PixelPlane>& scratch) const
{
    const int w = target.width();
    const int h = target.height();
    if (w < 1 || h < 1)
        return;
    const IRect area(0, 0, w, h);
    const bool empty = contentEmpty(content, w, h);
    const bool textureOk = texture && texture->width() >= 1 && texture->height() >= 1;
    const bool showsNothing = flags == 0 || ((flags & ColorFill) && std::fabs(fillOpacity) <= 1e-6f) ||
                              ((flags & TextureRelief) && !textureOk);
    if (empty && showsNothing) {
        // With nothing to draw, the target's channels are filled over the whole area so that no
        // earlier pixels remain, and no scratch memory is requested.
        for (int id : target.getChannels(ChannelSet(DataStorage::kAllChannelsMask)))
            target.getWritableChannel(id)->fillRect(area, nullptr);
        return;
    }
    PixelPlane& cache =
        *scratch.GetPlane("cachePP", DataStorage::kTypeUInt8, ISize{w, h}, ChannelSet(kScratchChannels), true);
    // Rounded up to whole tiles, so the plain fills cover the same area that fillRamp writes.
    const IRect tiles(0, 0, (w + kTileSize - 1) / kTileSize * kTileSize, (h + kTileSize - 1) / kTileSize * kTileSize);
    if ((flags & ColorFill) && fillOpacity > 0) {
        std::uint8_t c1[3], c2[3];
        colorBytes(color1, c1);
        colorBytes(color2, c2);
        // At either extreme the ramp shrinks to a single step at one edge, so a plain fill without
        // noise stands in: colour 1 for a shift of 1, colour 2 for -1.
        if (rampShift == 1.0f || rampShift == -1.0f) {
            const std::uint8_t* c = rampShift == 1.0f ? c1 : c2;
            for (int j = 0; j < 3; ++j)
                cache.getWritableChannel(kRgb[j])->fillRect(tiles, &c[j]);
        } else {
            fillRamp(cache, w, h, c1, c2, rampShift);
        }
        const std::uint8_t a = sat8(nearest(std::min(fillOpacity, 1.0f) * 255.0f));
        cache.getWritableChannel(kChAlpha)->fillRect(tiles, &a);
    } else {
        // Filling alpha is enough here, as run ignores the backdrop's colours wherever its alpha
        // is 0.
        cache.getWritableChannel(kChAlpha)->fillRect(tiles, nullptr);
    }

    // The content in the scratch layout, 8-bit.
    PlanePtr ownContent;
    const bool haveContent = content && content->width() >= 1 && content->height() >= 1;
    if (haveContent) {
        // Content is read in place only if it covers the target and has all four channels in 8
        // bits; otherwise a w x h copy is made. Either way ownContent holds a reference, which
        // keeps the raw channel pointers in relief valid during run.
        bool direct = content->width() >= w && content->height() >= h;
        for (int id : {int(kChAlpha), 2, 3, 4}) {
            const DataChannel* c = content->getChannel(id);
            direct = direct && c && c->type() == DataStorage::kTypeUInt8;
        }
        if (direct) {
            ownContent = content;
        } else {
            ownContent = PlanePtr::make(ChannelSet(kScratchChannels), DataStorage::kTypeUInt8, ISize{w, h});
            DataStorage::copyData(*ownContent.data(), *content, content->rect(), IPoint{0, 0});
        }
    }
    Relief relief;
    relief.w = w;
    relief.h = h;
    if (haveContent) {
        const int ids[4] = {kChAlpha, 2, 3, 4};
        for (int c = 0; c < 4; ++c)
            relief.content[c] = ownContent->getChannel(ids[c]);
        // Heights that do not cover the content read as a flat surface.
        if (height && height->type() == DataStorage::kTypeFloat && height->width() >= w && height->height() >= h)
            relief.height = height.get();
    }
    // The scale is a divisor in run, so zero, negative, NaN and infinite values rule the texture
    // out; the content is then still drawn, without it.
    const bool scaleOk = std::isfinite(textureScale) && textureScale > 0;
    if ((flags & TextureRelief) && textureOk && texture->type() == DataStorage::kTypeUInt8 && scaleOk &&
        std::int64_t(texture->width()) * texture->height() <= kMaxTexturePixels) {
        const int tw = texture->width();
        const int th = texture->height();
        // The size is passed in units of four bytes, rounded up: a 5 x 3 texture needs 15 bytes
        // and asks for 4 units. The product is widened to 64 bits before multiplying.
        auto* bytes = reinterpret_cast<std::uint8_t*>(
            scratch.GetBuffer("textureBumpBuff", (std::int64_t(tw) * th + 3) / 4, true));
        DataStorage::getData(*texture, IRect(0, 0, tw, th), bytes, unsigned(tw));
        relief.texture = bytes;
        relief.tw = tw;
        relief.th = th;
        relief.scale = double(textureScale);
        relief.depth = reliefDepth;
        // Runs even without content, because the texture still has to shade the ramp.
        relief.run(cache);
    } else if (haveContent) {
        relief.run(cache);
    }
    DataStorage::copyData(target, cache, area, IPoint{0, 0});
}

} // namespace Orvik::Document::FileFormat
