// The render of older files' layer styles against a double-precision
// reference of its rules written here, with its own copy of the runtime's
// generator.

#include "fileformats/native/LegacyLayerStyle.h"

#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QColor>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::Document::FileFormat::LegacyLayerStyle;

namespace {

using ChannelRef = SharedPtr<DataChannel>;
using Rgba = std::array<int, 4>; // r, g, b, a

// One render's settings and pixels, fed both to the reference and, through styleOf, to the real
// style. content and height hold w * h entries row by row, texture tw * th.
struct Inputs {
    int w = 0, h = 0;
    std::uint32_t flags = 0;
    double scale = 1, depth = 0, opacity = 1, shift = 1;
    std::array<int, 3> c1{200, 30, 90}, c2{10, 240, 120};
    std::vector<Rgba> content; // empty: none
    std::vector<float> height;
    int tw = 0, th = 0;
    std::vector<std::uint8_t> texture;
};

// Rounds halves away from zero, as the cast truncates: 2.5 becomes 3 and -2.5 becomes -3.
long long nearestRef(double v)
{
    return v >= 0 ? (long long)(v + 0.5) : (long long)(v - 0.5);
}

int clamp8(long long v)
{
    return int(std::min<long long>(255, std::max<long long>(0, v)));
}

// Lights a colour of range 0 to 1 in place, for a unit normal n. Only the luma changes; the chroma
// is kept and added back. A flat normal gives e = cos(po), about 0.602, which the subtraction
// cancels, so flat areas keep nearly their own colour.
void lightRef(const double n[3], double rgb[3])
{
    const double az = double(4.1887903f), po = double(0.9250245f);
    const double L[3] = {std::cos(az) * std::sin(po), std::sin(az) * std::sin(po), std::cos(po)};
    const double e = std::max(0.0, n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
    // The z part of the light reflected about n, that is, how directly the highlight faces a
    // viewer looking straight down.
    const double k = std::max(0.0, 2 * e * n[2] - L[2]);
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    double Y = 0.299 * r + 0.587 * g + 0.114 * b + (e - 0.602) * 0.5;
    const double cb = -0.16874 * r - 0.33126 * g + 0.5 * b;
    const double cr = 0.5 * r - 0.41869 * g - 0.08131 * b;
    // The power of 32 keeps the highlight narrow: a flat normal has k near 0.6, which adds
    // practically nothing. The min holds the gain to the room left below 1.
    if (k > 0)
        Y += std::pow(k, 32) * std::min(1 - Y, 0.8 * Y);
    rgb[0] = std::clamp(Y + 1.402 * cr, 0.0, 1.0);
    rgb[1] = std::clamp(Y - 0.34414 * cb - 0.71414 * cr, 0.0, 1.0);
    rgb[2] = std::clamp(Y + 1.772 * cb, 0.0, 1.0);
}

// Scales n to length 1. A vector too short to have a usable direction becomes the flat normal,
// which also avoids a division by zero.
void unitNormal(double n[3])
{
    const double l2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (l2 < 1e-5) {
        n[0] = n[1] = 0;
        n[2] = 1;
        return;
    }
    const double l = std::sqrt(l2);
    for (int i = 0; i < 3; ++i)
        n[i] /= l;
}

// Rounds to a texel and wraps it into 0 to n - 1. C++'s % keeps the sign of the dividend, so -1
// with n = 13 gives -1 and needs n added to become 12.
int texIndex(double v, int n)
{
    long long r = nearestRef(v) % n;
    return int(r < 0 ? r + n : r);
}

// Computes the expected image in two passes: first the fill, flat or ramp, into out, then the lit
// content composited over it pixel by pixel. The second pass reads the fill back from out, so the
// order matters.
std::vector<Rgba> reference(const Inputs& in)
{
    const int W = in.w, H = in.h;
    std::vector<Rgba> out(std::size_t(W * H), Rgba{0, 0, 0, 0});
    const bool fill = (in.flags & 2) && in.opacity > 0;
    if (fill) {
        // An opacity of 0.5 gives 127.5 and so an alpha of 128.
        const int a = clamp8(nearestRef(in.opacity * 255));
        // At exactly 1 or -1 the fill is a single colour and gets no noise.
        if (in.shift == 1 || in.shift == -1) {
            const auto& c = in.shift == 1 ? in.c1 : in.c2;
            for (Rgba& p : out)
                p = {c[0], c[1], c[2], a};
        } else {
            // A positive shift moves the ramp's start inward, a negative one its end. With W =
            // 150, a shift of 0.3 runs from 44 to 149, and -0.6 runs from 0 to 60.
            const double d = std::max(in.shift, 0.0), e = in.shift < 0 ? in.shift + 1 : 1.0;
            long long x0 = nearestRef((W - 2) * d), x1 = nearestRef((W - 1) * e);
            long long y0 = nearestRef((H - 2) * d), y1 = nearestRef((H - 1) * e);
            // Keeps the span at least one pixel wide, so the divisions below never have a zero
            // divisor.
            if (x0 >= x1)
                x0 = x1 - 1;
            if (y0 >= y1)
                y0 = y1 - 1;
            // The seed is reset for each image, which makes the noise repeatable.
            std::uint32_t state = 0;
            const int tilesX = (W + 63) / 64, tilesY = (H + 63) / 64;
            for (int ty = 0; ty < tilesY; ++ty)
                for (int tx = 0; tx < tilesX; ++tx)
                    for (int ly = 0; ly < 64; ++ly)
                        for (int lx = 0; lx < 64; ++lx) {
                            // The generator steps for positions outside the image too. At a width
                            // of 150 the third tile spans 128 to 191, and its 42 outside columns
                            // still use up numbers; testing the bounds first would change the
                            // noise of the pixels that follow.
                            state = state * 214013u + 2531011u;
                            const int rnd = int((state >> 16) & 0x7FFF);
                            const int x = tx * 64 + lx, y = ty * 64 + ly;
                            if (x >= W || y >= H)
                                continue;
                            // The mean of the progress across and down, so the colours run
                            // diagonally; before the start and past the end they stay at colour 1
                            // and colour 2.
                            const double t = std::clamp(
                                0.5 * (double(y - y0) / double(y1 - y0) + double(x - x0) / double(x1 - x0)), 0.0, 1.0);
                            // The noise runs from -0.4 to 0.4 in steps of 0.08. Being under half a
                            // level, it decides how in-between values round but leaves a whole
                            // value as it is.
                            const double n = double(rnd % 11 - 5) / 5 * 0.4;
                            Rgba& p = out[std::size_t(y * W + x)];
                            for (int c = 0; c < 3; ++c)
                                p[c] = clamp8(nearestRef(in.c1[c] * (1 - t) + in.c2[c] * t + n));
                            p[3] = a;
                        }
        }
    }
    const bool hasContent = !in.content.empty();
    // A scale that is zero, negative or not finite turns the texture off, since the coordinates
    // below are divided by it.
    const bool withTexture = (in.flags & 1) && in.tw > 0 && in.th > 0 && std::isfinite(in.scale) && in.scale > 0;
    if (!withTexture && !hasContent)
        return out;
    // A neighbour outside the image takes the height of the centre pixel (ox, oy), so the slope at
    // an edge comes from the inner side alone. Without heights the surface is flat.
    auto h = [&](int x, int y, int ox, int oy) {
        if (in.height.empty())
            return 0.0;
        if (x < 0 || y < 0 || x >= W || y >= H)
            return double(in.height[std::size_t(oy * W + ox)]);
        return double(in.height[std::size_t(y * W + x)]);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgba& dst = out[std::size_t(y * W + x)];
            const Rgba src = hasContent ? in.content[std::size_t(y * W + x)] : Rgba{0, 0, 0, 0};
            const int as = src[3], ad = dst[3];
            // The texture's normal, which stays flat when the depth is 0.
            double T[3] = {0, 0, 1};
            if (withTexture) {
                if (in.depth > 0 && (as || ad)) {
                    auto tex = [&](int i, int j) { return double(in.texture[std::size_t(j * in.tw + i)]); };
                    // Image pixels are divided by the scale: at 2.5, pixel 10 reads texel 4, and
                    // the texture repeats past its end.
                    const int ix = texIndex(x / in.scale, in.tw), iy = texIndex(y / in.scale, in.th);
                    const double dx = tex(texIndex((x - 1) / in.scale, in.tw), iy) -
                                      tex(texIndex((x + 1) / in.scale, in.tw), iy);
                    const double dy = tex(ix, texIndex((y - 1) / in.scale, in.th)) -
                                      tex(ix, texIndex((y + 1) / in.scale, in.th));
                    T[0] = dx;
                    T[1] = dy;
                    // A greater depth makes z smaller and so tilts the normal more: depth 40 gives
                    // 6.375, depth 60 gives 4.25. The depth test above keeps this from dividing by
                    // zero.
                    T[2] = 255 / in.depth;
                    unitNormal(T);
                }
            } else if (as == 0) {
                // Without a texture, clear content leaves the fill as it is. With one the pixel
                // goes on, because the fill itself still has to be lit.
                continue;
            }
            int S[3] = {0, 0, 0};
            if (as) {
                // Left minus right and upper minus lower, so the normal leans away from the rising
                // side.
                double N[3] = {h(x - 1, y, x, y) - h(x + 1, y, x, y), h(x, y - 1, x, y) - h(x, y + 1, x, y), 1};
                unitNormal(N);
                if (withTexture && in.depth > 0) {
                    N[0] += T[0];
                    N[1] += T[1];
                    // Taking 1 off z makes a flat texture normal (0, 0, 1) add nothing to the
                    // content's own relief.
                    N[2] += T[2] - 1;
                    unitNormal(N);
                }
                double rgb[3] = {src[0] / 255.0, src[1] / 255.0, src[2] / 255.0};
                lightRef(N, rgb);
                for (int c = 0; c < 3; ++c)
                    S[c] = clamp8(nearestRef(255 * rgb[c]));
            }
            // Nothing lies below, or the content hides it. When both alphas are 0, S is still
            // black and the pixel comes out fully clear.
            if (ad == 0 || as == 255) {
                dst = {S[0], S[1], S[2], as};
                continue;
            }
            int F[3] = {dst[0], dst[1], dst[2]};
            // The fill is lit by the texture's normal alone; the content's heights do not shape
            // it.
            if (withTexture) {
                double rgb[3] = {F[0] / 255.0, F[1] / 255.0, F[2] / 255.0};
                lightRef(T, rgb);
                for (int c = 0; c < 3; ++c)
                    F[c] = clamp8(nearestRef(255 * rgb[c]));
            }
            // The union of both alphas in integer arithmetic: 128 over 128 gives 256 - 64 = 192.
            // It cannot be 0, as ad is above 0 here.
            const int a = ad + as - ad * as / 255;
            dst[3] = a;
            // Each colour is weighted by its visible share. S = 200 at alpha 128 over F = 100 at
            // alpha 255 gives (25600 + 12700) / 255 = 150.
            for (int c = 0; c < 3; ++c)
                dst[c] = std::min(255, (S[c] * as + F[c] * ad * (255 - as) / 255) / a);
        }
    return out;
}

// type has to match the elements behind data: bytes for content and texture, floats for heights.
ChannelRef channelOf(int w, int h, int type, const void* data)
{
    ChannelRef c(new DataChannel(ISize{w, h}, type));
    setData(*c.detach(), IRect(0, 0, w, h), data, 0);
    return c;
}

// Turns the inputs into the style under test. The settings narrow from double to float here, one
// reason why results are compared with a tolerance.
LegacyLayerStyle styleOf(const Inputs& in)
{
    LegacyLayerStyle s;
    s.flags = in.flags;
    s.textureScale = float(in.scale);
    s.reliefDepth = float(in.depth);
    s.fillOpacity = float(in.opacity);
    s.rampShift = float(in.shift);
    s.color1 = ColorExchange(QColor(in.c1[0], in.c1[1], in.c1[2]));
    s.color2 = ColorExchange(QColor(in.c2[0], in.c2[1], in.c2[2]));
    SharedPtr<PixelPlane> content(new PixelPlane);
    if (!in.content.empty()) {
        // Components 0 to 2 go to channels 2 to 4 and component 3 to the alpha channel; render
        // reads them back by the same mapping.
        for (int c = 0; c < 4; ++c) {
            std::vector<std::uint8_t> v;
            for (const Rgba& p : in.content)
                v.push_back(std::uint8_t(p[c]));
            content.detach()->setChannel(c == 3 ? kChAlpha : c + 2, *channelOf(in.w, in.h, kTypeUInt8, v.data()));
        }
    } else {
        // An empty content: every alpha tile the zero tile.
        for (int id : {int(kChAlpha), 2, 3, 4})
            content.detach()->setChannel(id, DataChannel(ISize{in.w, in.h}, kTypeUInt8));
    }
    s.content = content;
    // Without heights the style's channel stays unset, the case for which the reference assumes a
    // flat surface.
    if (!in.height.empty())
        s.height = channelOf(in.w, in.h, kTypeFloat, in.height.data());
    if (in.tw > 0)
        s.texture = channelOf(in.tw, in.th, kTypeUInt8, in.texture.data());
    return s;
}

std::vector<Rgba> render(const Inputs& in)
{
    const LegacyLayerStyle style = styleOf(in);
    PixelPlane target(ChannelSet(0x201C), kTypeUInt8, ISize{in.w, in.h});
    // The target starts out dirty, so a pixel the render fails to write or clear shows up as 77.
    const std::uint8_t junk = 77;
    for (int id : {int(kChAlpha), 2, 3, 4})
        target.getWritableChannel(id)->fillRect(target.rect(), &junk);
    tBufferMgr<PixelPlane> scratch;
    style.render(target, scratch);
    std::vector<Rgba> out(std::size_t(in.w * in.h));
    for (int c = 0; c < 4; ++c) {
        std::vector<std::uint8_t> v(out.size());
        getData(*target.getChannel(c == 3 ? kChAlpha : c + 2), target.rect(), v.data(), 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            out[i][std::size_t(c)] = v[i];
    }
    return out;
}

// Allows a difference of 1 per channel and stops after the pixel that brings the failures to five
// or more, to keep the log short. w serves just to turn an index into a position: 500 at width 150
// is pixel 50,3.
void expectNear(const std::vector<Rgba>& got, const std::vector<Rgba>& want, int w)
{
    ASSERT_EQ(got.size(), want.size());
    int bad = 0;
    for (std::size_t i = 0; i < got.size() && bad < 5; ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(got[i][std::size_t(c)] - want[i][std::size_t(c)]) > 1) {
                ADD_FAILURE() << "pixel " << i % std::size_t(w) << "," << i / std::size_t(w) << " channel " << c
                              << ": " << got[i][std::size_t(c)] << " vs " << want[i][std::size_t(c)];
                ++bad;
            }
}

// The same seed gives the same inputs, so a failure can be repeated. Without content or texture
// the matching vectors stay empty, which switches those parts off.
Inputs randomInputs(int w, int h, unsigned seed, bool content, bool texture)
{
    std::mt19937 rng(seed);
    Inputs in;
    in.w = w;
    in.h = h;
    if (content) {
        for (int i = 0; i < w * h; ++i) {
            // Every seventh pixel is clear and every fifth of the others opaque, so both shortcuts
            // of the compositing are met besides the random alphas.
            const int a = (i % 7 == 0) ? 0 : (i % 5 == 0) ? 255 : int(rng() % 256);
            in.content.push_back({int(rng() % 256), int(rng() % 256), int(rng() % 256), a});
            in.height.push_back(float(rng() % 1000) / 37.0f);
        }
    }
    if (texture) {
        // Smaller than the images used with it, so the texture has to repeat.
        in.tw = 13;
        in.th = 7;
        for (int i = 0; i < in.tw * in.th; ++i)
            in.texture.push_back(std::uint8_t(rng()));
    }
    return in;
}

} // namespace

TEST(LegacyLayerStyle, NothingToShowClearsTheTarget)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        double opacity;
    };
    // No flags; fill at opacity 0; texture relief without a texture (the fill on too).
    for (const Case& c : {Case{"flags 0", 0, 1}, Case{"opacity 0", 2, 0}, Case{"no texture", 3, 1}}) {
        SCOPED_TRACE(c.name);
        Inputs in;
        in.w = 70;
        in.h = 5;
        in.flags = c.flags;
        in.opacity = c.opacity;
        for (const Rgba& p : render(in))
            ASSERT_EQ(p, (Rgba{0, 0, 0, 0}));
    }
}

TEST(LegacyLayerStyle, FillsAndRampsFollowTheReference)
{
    struct Case {
        double shift;
        double opacity;
    };
    for (const Case& c : {Case{1, 0.5}, Case{-1, 1}, Case{0, 1}, Case{0.3, 0.8}, Case{-0.6, 0.25}}) {
        SCOPED_TRACE(c.shift);
        Inputs in;
        // Neither side is a multiple of 64, so the ramp also covers cut-off tiles.
        in.w = 150;
        in.h = 90;
        in.flags = 2;
        in.shift = c.shift;
        in.opacity = c.opacity;
        const std::vector<Rgba> got = render(in);
        expectNear(got, reference(in), in.w);
        // Checked without tolerance: a flat fill has no noise, and an opacity of 0.5 rounds up to
        // 128.
        if (c.shift == 1)
            EXPECT_EQ(got[500], (Rgba{200, 30, 90, 128}));
        if (c.shift == 0) {
            // Colour 1 at the top-left corner, colour 2 at the bottom-right.
            EXPECT_EQ(got.front(), (Rgba{200, 30, 90, 255}));
            EXPECT_EQ(got.back(), (Rgba{10, 240, 120, 255}));
            // The same generator sequence at every render.
            EXPECT_EQ(got, render(in));
        }
    }
}

TEST(LegacyLayerStyle, ReliefAndTextureFollowTheReference)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool content, texture;
        double scale, depth, shift;
    };
    const Case cases[] = {
        {"relief over a ramp", 2, true, false, 1, 0, 0.2},
        {"relief without fill", 0x1, true, false, 1, 0, 1},
        {"texture over a fill, no content", 3, false, true, 2.5, 40, 1},
        // Clear content over nothing: the pixel stays clear.
        {"texture and content, no fill", 0x1, true, true, 1.5, 30, 1},
        {"texture, content and ramp", 3, true, true, 0.7, 25, -0.4},
        {"texture of depth 0", 3, true, true, 3, 0, 1},
        {"tiny scale, indices far below 0", 3, true, true, 0.01, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 131 by 70 the relief reads neighbours across the tile borders at 64 and 128.
        Inputs in = randomInputs(131, 70, 17, c.content, c.texture);
        in.flags = c.flags;
        in.scale = c.scale;
        in.depth = c.depth;
        in.shift = c.shift;
        expectNear(render(in), reference(in), in.w);
    }
}

// Equal heights cancel in the slopes, so the normal is (0, 0, 1) and the expected colour follows
// from lightRef alone, without the rest of the reference.
TEST(LegacyLayerStyle, FlatHeightsAndOpaqueContentShowTheLitContent)
{
    Inputs in = randomInputs(80, 66, 5, true, false);
    in.flags = 2;
    for (float& v : in.height)
        v = 7.5f;
    // With alphas of just 0 or 255 no pixel is a blend: it shows either the fill or the lit
    // content.
    for (Rgba& p : in.content)
        p[3] = p[3] == 0 ? 0 : 255;
    const std::vector<Rgba> got = render(in);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Rgba& src = in.content[i];
        Rgba want{200, 30, 90, 255}; // the fill shows where the content is clear
        if (src[3] == 255) {
            const double n[3] = {0, 0, 1};
            double rgb[3] = {src[0] / 255.0, src[1] / 255.0, src[2] / 255.0};
            lightRef(n, rgb);
            want = {int(nearestRef(rgb[0] * 255)), int(nearestRef(rgb[1] * 255)), int(nearestRef(rgb[2] * 255)), 255};
        }
        for (int c = 0; c < 4; ++c)
            ASSERT_LE(std::abs(got[i][std::size_t(c)] - want[std::size_t(c)]), 1) << i;
    }
}

TEST(LegacyLayerStyle, UnusableTextureScalesRenderWithoutTextureRelief)
{
    for (double scale : {0.0, -2.0, double(NAN), double(INFINITY)}) {
        SCOPED_TRACE(scale);
        Inputs in = randomInputs(70, 40, 9, true, true);
        in.flags = 3;
        in.depth = 30;
        in.scale = scale;
        // The same content and fill with the texture taken away. Both sides come from the real
        // render, so they have to match exactly.
        Inputs plain = in;
        plain.flags = 2;
        plain.tw = plain.th = 0;
        plain.texture.clear();
        EXPECT_EQ(render(in), render(plain));
    }
}

// Checks that the alpha is full at the default opacity of 1, and leaves the colours open. The
// reference is not used, as its cast to long long is undefined for values such as 1e33 or NaN.
TEST(LegacyLayerStyle, ShiftsFarOutsideTheirRangeStillFillEveryPixel)
{
    for (double shift : {1e33, -1e33, 3e38, double(NAN), 7.0}) {
        SCOPED_TRACE(shift);
        Inputs in;
        in.w = 70;
        in.h = 3;
        in.flags = 2;
        in.shift = shift;
        for (const Rgba& p : render(in))
            ASSERT_EQ(p[3], 255);
    }
}
