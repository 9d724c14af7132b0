// The fixed-function pipeline of the software device: vertex transform,
// points, one-pixel lines, triangles, two texture stages, alpha test, depth
// test, blending and the colour write mask. Pixel centres lie on integer
// coordinates; triangles follow the top-left fill rule.
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuPixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::Platform::Gpu {

using namespace Pixel;

namespace {

// Sizes each per-stage array here. transform() fills both coordinate pairs even if fewer stages
// are active, so the device's per-stage tables need at least this many entries.
constexpr int kStages = 2;

// No w is kept after the projection divide, so texture coordinates, colour and depth are all
// interpolated linearly in screen space, without perspective correction.
struct SV { // a vertex in screen space
    double x, y, z;
    std::uint32_t diffuse;
    double tc[kStages][2]; // per stage, after coordinate-set choice and transform
};

// Expands one texel to 0xAARRGGBB. Narrow channels repeat their top bits at the bottom so that
// full scale reaches 255: five bits 31 give 248 | 7 = 255, 16 gives 128 | 4 = 132, and a 4-bit 15
// gives 15 * 17 = 255. 16-bit texels are read low byte first. An unlisted format gives transparent
// black.
std::uint32_t decodeTexel(const std::uint8_t* p, int format)
{
    switch (format) {
    case Fmt::A8:
        return std::uint32_t(p[0]) << 24;
    case Fmt::L8:
        return 0xFF000000u | std::uint32_t(p[0]) * 0x010101u;
    case Fmt::A8L8:
        return (std::uint32_t(p[1]) << 24) | std::uint32_t(p[0]) * 0x010101u;
    case Fmt::R5G6B5: {
        const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
        const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        return pack(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
    }
    case Fmt::A1R5G5B5: {
        const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
        const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return pack((v & 0x8000) ? 255 : 0, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case Fmt::A4R4G4B4: {
        const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
        return pack(((v >> 12) & 15) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
    }
    case Fmt::X8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case Fmt::A8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return 0;
    }
}

// Has to agree with the number of bytes decodeTexel reads for each format, since sample()
// multiplies the column by it. Whatever is not listed counts as two bytes.
int bytesOf(int format)
{
    switch (format) {
    case Fmt::A8:
    case Fmt::L8:
        return 1;
    case Fmt::A8R8G8B8:
    case Fmt::X8R8G8B8:
        return 4;
    default:
        return 2;
    }
}

// Bilinear weights carry 12 fractional bits, as filtering hardware keeps a
// few sub-texel bits; the generic and fast paths share this arithmetic so
// they agree to the bit. Per lane: 255 * 4096 * 4096 + rounding < 2^32.
constexpr std::uint32_t kSubBits = 12, kSub = 1u << kSubBits;

// For a fraction in [0, 1) the result runs from 0 to 4096 inclusive: 0.9999 rounds up to 4096,
// which bilerp takes as the right or lower texel alone.
std::uint32_t subWeight(double frac) { return std::uint32_t(std::lround(frac * kSub)); }

// Weights are 0 to 4096, so the four products' weights add up to 2^24. Four equal texels therefore
// come back unchanged, and a lane cannot carry into its neighbour.
std::uint32_t bilerp(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, std::uint32_t wx,
                     std::uint32_t wy)
{
    // Two 32-bit lanes per 64-bit word: blue and red, then green and alpha.
    auto lanes = [](std::uint32_t c, int shift) {
        return std::uint64_t((c >> shift) & 0xFFu) | std::uint64_t((c >> (shift + 16)) & 0xFFu) << 32;
    };
    const std::uint64_t ix = kSub - wx, iy = kSub - wy;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 16; shift += 8) {
        const std::uint64_t top = lanes(c00, shift) * ix + lanes(c10, shift) * wx;
        const std::uint64_t bot = lanes(c01, shift) * ix + lanes(c11, shift) * wx;
        // The multiplier puts one half (2^23) into both 32-bit lanes at once. Halfway between 0
        // and 255 (wx = 2048, wy = 0) a lane holds 255 * 2^23 + 2^23 = 2^31, and the shift by 24
        // gives 128.
        const std::uint64_t v = top * iy + bot * wy + (std::uint64_t(1u << (2 * kSubBits - 1)) * 0x100000001ull);
        out |= std::uint32_t((v >> (2 * kSubBits)) & 0xFFu) << shift;
        out |= std::uint32_t((v >> (32 + 2 * kSubBits)) & 0xFFu) << (shift + 16);
    }
    return out;
}

// Maps any texel index into 0 to n - 1; n must be positive. Every mode except Clamp repeats the
// texture.
int addressTexel(long i, int n, std::uint32_t mode)
{
    // Inside the texture every mode gives the index itself; no division.
    if (i >= 0 && i < n)
        return int(i);
    if (mode == TAddress::Clamp)
        return int(std::clamp<long>(i, 0, n - 1));
    // The remainder takes the sign of i, so negative indices need n added: with n = 4, index -1
    // leaves -1 and becomes 3, while -4 leaves 0 and stays.
    long m = i % n;
    return int(m < 0 ? m + n : m);
}

// The device's comparison functions, for depth (double) and alpha (int) tests.
template <class V>
bool compare(int func, V a, V b)
{
    switch (func) {
    case Cmp::Never:
        return false;
    case Cmp::Less:
        return a < b;
    case Cmp::Equal:
        return a == b;
    case Cmp::LessEqual:
        return a <= b;
    case Cmp::Greater:
        return a > b;
    case Cmp::NotEqual:
        return a != b;
    case Cmp::GreaterEqual:
        return a >= b;
    // Any function value without a case of its own passes the test.
    default:
        return true;
    }
}

std::uint32_t modulate(std::uint32_t a, std::uint32_t b)
{
    return pack(mul255(a >> 24, b >> 24), mul255(channel(a, 16), channel(b, 16)), mul255(channel(a, 8), channel(b, 8)),
                mul255(channel(a, 0), channel(b, 0)));
}

// t is the weight of a1: 255 returns a1 and 0 returns a2, alpha included. Callers that want only
// the colour mask the alpha out themselves.
std::uint32_t lerpByAlpha(std::uint32_t a1, std::uint32_t a2, std::uint32_t t)
{
    return lerp255(a1, a2, t);
}

// Returns the factor, 0 to 255, for the byte at shift. output() also calls it with shift 24, where
// the colour factors pick the alpha byte. An unknown factor counts as Zero.
std::uint32_t blendFactor(int f, std::uint32_t src, std::uint32_t dst, int shift)
{
    switch (f) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return channel(src, shift);
    case Blend::InvSrcColor:
        return 255 - channel(src, shift);
    case Blend::SrcAlpha:
        return src >> 24;
    case Blend::InvSrcAlpha:
        return 255 - (src >> 24);
    case Blend::DestAlpha:
        return dst >> 24;
    case Blend::InvDestAlpha:
        return 255 - (dst >> 24);
    case Blend::DestColor:
        return channel(dst, shift);
    case Blend::InvDestColor:
        return 255 - channel(dst, shift);
    default:
        return 0;
    }
}

} // namespace

// The state of one draw call, read once.
struct Rasteriser {
    // Held by reference: textures, sampler states and stage states are still read through it
    // during the draw, while the fields below are copies. The object must not outlive the draw
    // call or see the state change under it.
    Device& d;
    int vx0, vy0, vx1, vy1; // clip rectangle, exclusive right/bottom
    bool depthTest, depthWrite, alphaTest, blend;
    int zfunc, afunc, aref, srcBlend, dstBlend;
    std::uint32_t writeMask, tfactor;
    int activeStages = 0;
    bool flat;

    // Raw pointer into the back buffer, valid only while that image keeps its storage; rowOf()
    // steps through it by the stride in bytes.
    std::uint8_t* backBits;
    std::size_t backStride;
    std::uint8_t* rowOf(int y) const { return backBits + std::size_t(y) * backStride; }

    explicit Rasteriser(Device& dev) : d(dev)
    {
        // Detached once per draw rather than at every row.
        backBits = d.back_.bits();
        backStride = std::size_t(d.back_.bytesPerLine());
        const Viewport& vp = d.viewport_;
        vx0 = int(vp.x);
        vy0 = int(vp.y);
        vx1 = std::min(int(vp.x + vp.width), d.back_.width());
        vy1 = std::min(int(vp.y + vp.height), d.back_.height());
        if (d.rs_[RS::ScissorTestEnable] != 0) {
            vx0 = std::max(vx0, int(d.scissor_.left));
            vy0 = std::max(vy0, int(d.scissor_.top));
            vx1 = std::min(vx1, int(d.scissor_.right));
            vy1 = std::min(vy1, int(d.scissor_.bottom));
        }
        // Without a depth buffer the test is off whatever the state says, which keeps output()
        // from indexing an empty array. Depth writes hang on the test, so turning ZEnable off
        // stops them too.
        depthTest = d.rs_[RS::ZEnable] != 0 && !d.depth_.empty();
        depthWrite = depthTest && d.rs_[RS::ZWriteEnable] != 0;
        zfunc = int(d.rs_[RS::ZFunc]);
        alphaTest = d.rs_[RS::AlphaTestEnable] != 0;
        afunc = int(d.rs_[RS::AlphaFunc]);
        aref = int(d.rs_[RS::AlphaRef] & 0xFF);
        blend = d.rs_[RS::AlphaBlendEnable] != 0;
        srcBlend = int(d.rs_[RS::SrcBlend]);
        dstBlend = int(d.rs_[RS::DestBlend]);
        writeMask = d.rs_[RS::ColorWriteEnable] & 15;
        tfactor = d.rs_[RS::TextureFactor];
        flat = d.rs_[RS::ShadeMode] == std::uint32_t(Misc::ShadeFlat);
        // A reported limit of 0 counts as one stage. Counting ends at the first stage whose colour
        // operation is Disable, so stage 1 is ignored when stage 0 is disabled; with no active
        // stage shade() returns the diffuse colour.
        const int maxStages = std::min<int>(kStages, int(d.caps_.maxSimultaneousTextures ? d.caps_.maxSimultaneousTextures : 1));
        while (activeStages < maxStages && d.tss_[std::size_t(activeStages)][TSS::ColorOp] != std::uint32_t(TOp::Disable))
            ++activeStages;
    }

    // ---- vertices

    SV transform(const Vertex& v) const
    {
        // Vertices are row vectors, so the product reads left to right: world, then view, then
        // projection.
        Matrix m = multiply(multiply(d.world_, d.view_), d.proj_);
        const double in[4] = {v.x, v.y, v.z, 1.0};
        double o[4];
        for (int c = 0; c < 4; ++c)
            o[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
        // The loop divides o[3] last, so x, y and z still see the original w. A w of 0 leaves the
        // coordinates undivided instead of making them infinite.
        if (o[3] != 0.0 && o[3] != 1.0)
            for (double& c : o)
                c /= o[3];
        const Viewport& vp = d.viewport_;
        SV s;
        // Clip space -1 to 1 maps onto the viewport with y flipped: for x = 0 and width 800, o[0]
        // = 0 gives 400, and o[1] = 1 lands on the top edge. No half-pixel offset is added.
        s.x = vp.x + (o[0] + 1.0) * 0.5 * vp.width;
        s.y = vp.y + (1.0 - o[1]) * 0.5 * vp.height;
        s.z = vp.minZ + o[2] * (vp.maxZ - vp.minZ);
        s.diffuse = v.diffuse;
        const float sets[2][2] = {{v.u0, v.v0}, {v.u1, v.v1}};
        for (int st = 0; st < kStages; ++st) {
            // Only the lowest bit of the set index counts, as a vertex has two sets; index 2
            // selects set 0 again.
            const int set = int(d.tss_[std::size_t(st)][TSS::TexCoordIndex] & 0xFFFF) & 1;
            double u = sets[set][0], w = sets[set][1];
            // The pair is treated as the row (u, w, 1), so the translation sits in the matrix's
            // third row. Both results are computed before either input is overwritten, because
            // each needs the old u and w.
            if ((d.tss_[std::size_t(st)][TSS::TextureTransformFlags] & 0xFF) == std::uint32_t(TTFF::Count2)) {
                const Matrix& t = d.texXform_[std::size_t(st)];
                const double u2 = u * t.m[0][0] + w * t.m[1][0] + t.m[2][0];
                const double w2 = u * t.m[0][1] + w * t.m[1][1] + t.m[2][1];
                u = u2;
                w = w2;
            }
            s.tc[st][0] = u;
            s.tc[st][1] = w;
        }
        return s;
    }

    // Row-by-column product in float, so a is the transform applied first.
    static Matrix multiply(const Matrix& a, const Matrix& b)
    {
        Matrix r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += a.m[i][k] * b.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }

    // ---- texturing

    std::uint32_t sample(int stage, double u, double v, bool minify) const
    {
        // Coordinates are in units of the whole texture, 1.0 being its full width or height. A
        // stage without a texture reads as opaque black, and only the first level is ever sampled.
        const Texture* t = d.textures_[std::size_t(stage)];
        if (!t)
            return 0xFF000000u;
        const Texture::Level& l = t->levels_.front();
        const auto& sm = d.samp_[std::size_t(stage)];
        const std::uint32_t au = sm[Samp::AddressU], av = sm[Samp::AddressV];
        const bool linear = (minify ? sm[Samp::MinFilter] : sm[Samp::MagFilter]) == std::uint32_t(TexF::Linear);
        const int bpp = bytesOf(t->format_);
        auto at = [&](long x, long y) {
            const int xi = addressTexel(x, l.width, au), yi = addressTexel(y, l.height, av);
            return decodeTexel(l.bytes.data() + std::size_t(yi) * std::size_t(l.pitch) + std::size_t(xi) * std::size_t(bpp),
                               t->format_);
        };
        // Floor, not truncation: a coordinate just below zero must give texel -1 for addressTexel
        // to wrap or clamp, where a cast would give 0.
        if (!linear)
            return at(long(std::floor(u * l.width)), long(std::floor(v * l.height)));
        // Texel centres lie at half-integers, hence the 0.5. With u = 0.5 and width 4, fx is 1.5,
        // so texels 1 and 2 are mixed equally. Each neighbour is addressed on its own, so at a
        // repeating border the last column blends with the first.
        const double fx = u * l.width - 0.5, fy = v * l.height - 0.5;
        const long x0 = long(std::floor(fx)), y0 = long(std::floor(fy));
        const double ax = fx - double(x0), ay = fy - double(y0);
        return bilerp(at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1), subWeight(ax), subWeight(ay));
    }

    std::uint32_t argument(std::uint32_t sel, std::uint32_t diffuse, std::uint32_t current, std::uint32_t tex) const
    {
        std::uint32_t v;
        switch (sel & TA::SelectMask) {
        case TA::Diffuse:
            v = diffuse;
            break;
        case TA::Texture:
            v = tex;
            break;
        case TA::TFactor:
            v = tfactor;
            break;
        default:
            v = current;
            break;
        }
        // The complement comes before the alpha replication, so with both flags the replicated
        // value is the inverted alpha: alpha 0x40 gives 0xBFBFBFBF.
        if (sel & TA::Complement)
            v = ~v;
        if (sel & TA::AlphaReplicate)
            v = (v & 0xFF000000u) | (v >> 24) * 0x010101u;
        return v;
    }

    // Works on all four channels; shade() keeps the colour of one call and the alpha of another.
    // BlendTextureAlpha weighs by this stage's texel, whatever a1 is. An operation without a case
    // passes the previous result through.
    static std::uint32_t operate(std::uint32_t op, std::uint32_t a1, std::uint32_t a2, std::uint32_t tex,
                                 std::uint32_t current)
    {
        switch (op) {
        case TOp::SelectArg1:
            return a1;
        case TOp::SelectArg2:
            return a2;
        case TOp::Modulate:
            return modulate(a1, a2);
        case TOp::BlendTextureAlpha:
            return lerpByAlpha(a1, a2, tex >> 24);
        default:
            return current;
        }
    }

    // Runs the active stages in order, each feeding its result to the next through current. It
    // starts as the diffuse colour, so that is what Current means in stage 0.
    std::uint32_t shade(std::uint32_t diffuse, const double tc[kStages][2], const bool minify[kStages]) const
    {
        std::uint32_t current = diffuse;
        for (int s = 0; s < activeStages; ++s) {
            const auto& st = d.tss_[std::size_t(s)];
            const std::uint32_t tex = sample(s, tc[s][0], tc[s][1], minify[s]);
            const std::uint32_t c = operate(st[TSS::ColorOp], argument(st[TSS::ColorArg1], diffuse, current, tex),
                                            argument(st[TSS::ColorArg2], diffuse, current, tex), tex, current);
            // The alpha operation must see the same current as the colour operation did, so
            // current is replaced only after both are done. With AlphaOp disabled the earlier
            // alpha carries on.
            std::uint32_t a = current;
            if (st[TSS::AlphaOp] != std::uint32_t(TOp::Disable))
                a = operate(st[TSS::AlphaOp], argument(st[TSS::AlphaArg1], diffuse, current, tex),
                            argument(st[TSS::AlphaArg2], diffuse, current, tex), tex, current);
            current = (c & 0x00FFFFFFu) | (a & 0xFF000000u);
        }
        return current;
    }

    // ---- output merger

    void output(int x, int y, double z, std::uint32_t src)
    {
        // Comes first so that a pixel failing the alpha test leaves the depth buffer untouched.
        // The caller has already clipped x and y; nothing is checked against the buffer's bounds
        // here.
        if (alphaTest && !compare(afunc, double(src >> 24), double(aref)))
            return;
        // Depth values are packed at the back buffer's width, with no row padding, unlike the
        // colour rows that use a byte stride.
        const std::size_t di = std::size_t(y) * std::size_t(d.back_.width()) + std::size_t(x);
        if (depthTest) {
            float& stored = d.depth_[di];
            // Rounded to float before the comparison, because the stored value is a float: the
            // same depth kept as a double could differ from it and fail Equal or LessEqual.
            const float zf = float(std::clamp(z, 0.0, 1.0));
            if (!compare(zfunc, zf, stored))
                return;
            if (depthWrite)
                stored = zf;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(rowOf(y));
        const std::uint32_t dst = row[x];
        std::uint32_t out = src;
        if (blend) {
            out = 0;
            // Each product is rounded on its own and the sum then capped. A source channel of 255
            // with alpha 128 over 100, with SrcAlpha and InvSrcAlpha, gives 128 + 50 = 178.
            // blendOver must give the same, since fastTile uses it in place of this loop.
            for (int s = 0; s < 32; s += 8) {
                const std::uint32_t v = mul255(channel(src, s), blendFactor(srcBlend, src, dst, s)) +
                                        mul255(channel(dst, s), blendFactor(dstBlend, src, dst, s));
                out |= std::min<std::uint32_t>(v, 255u) << s;
            }
        }
        // Bits 1, 2 and 4 enable red, green and blue. The remaining bit, 8, changes nothing in the
        // result, as alpha is forced to 255 below.
        if (writeMask != 15) {
            std::uint32_t keep = 0;
            if (!(writeMask & 1))
                keep |= 0x00FF0000u;
            if (!(writeMask & 2))
                keep |= 0x0000FF00u;
            if (!(writeMask & 4))
                keep |= 0x000000FFu;
            out = (out & ~keep) | (dst & keep);
        }
        row[x] = out | 0xFF000000u; // the back buffer keeps no alpha
    }

    // ---- primitives

    void point(const SV& v)
    {
        // Rounds to the nearest pixel centre, halves upwards: 10.5 draws pixel 11.
        const int x = int(std::floor(v.x + 0.5)), y = int(std::floor(v.y + 0.5));
        if (x < vx0 || y < vy0 || x >= vx1 || y >= vy1)
            return;
        // The flags say whether to minify; false makes sample() use the magnification filter.
        const bool mag[kStages] = {false, false};
        output(x, y, v.z, shade(v.diffuse, v.tc, mag));
    }

    // Steps one pixel at a time along the longer axis and rounds the position on the other axis,
    // so there are no gaps and one pixel per step. drawPrimitive decides through lastPixel whether
    // the end point is drawn.
    void line(const SV& a, const SV& b, bool lastPixel)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const bool xMajor = std::fabs(dx) >= std::fabs(dy);
        const double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
        const double dMajor = major1 - major0;
        // The major axis has the larger extent, so zero here means both ends coincide. Nothing is
        // drawn then, even with lastPixel, and the division by dMajor in the loop stays defined.
        if (dMajor == 0.0)
            return;
        const long s = long(std::floor(major0 + 0.5)), e = long(std::floor(major1 + 0.5));
        const long step = e >= s ? 1 : -1;
        // The end is exclusive and lies one step beyond the last pixel: from 2 to 5 the loop draws
        // 2, 3 and 4, and 5 only with lastPixel. Leftward or upward lines step by -1.
        const long end = lastPixel ? e + step : e;
        double len = std::sqrt(dx * dx + dy * dy);
        bool minify[kStages];
        for (int st = 0; st < kStages; ++st) {
            const Texture* t = d.textures_[std::size_t(st)];
            const double du = (b.tc[st][0] - a.tc[st][0]) * (t ? t->width() : 1);
            const double dv = (b.tc[st][1] - a.tc[st][1]) * (t ? t->height() : 1);
            // Minified when the line crosses more texels than its length in pixels. The small
            // margin keeps rounding noise at a scale of exactly one texel per pixel from switching
            // the filter.
            minify[st] = len > 0 && std::sqrt(du * du + dv * dv) > len * 1.000001;
        }
        const std::uint32_t* table = d.fastPaths_ ? stippleTable(a, b) : nullptr;
        if (table)
            ++d.counters_.fastLines;
        for (long m = s; m != end; m += step) {
            // The rounded first or last pixel can lie outside the segment: starting at 2.4 the
            // first pixel is 2, and t would be negative. Clamping stops colour, depth and
            // coordinates from being extrapolated.
            const double t = std::clamp((double(m) - major0) / dMajor, 0.0, 1.0);
            const double minor = xMajor ? a.y + t * dy : a.x + t * dx;
            const long n = long(std::floor(minor + 0.5));
            const int x = int(xMajor ? m : n), y = int(xMajor ? n : m);
            // Clipping skips pixels rather than moving the start, so t and the stipple phase do
            // not depend on the clip rectangle.
            if (x < vx0 || y < vy0 || x >= vx1 || y >= vy1)
                continue;
            if (table) {
                // Has to pick the texel as sample() does for point filtering. v is left out
                // because the table is built only for one-row textures.
                const double u = a.tc[0][0] + t * (b.tc[0][0] - a.tc[0][0]);
                const Texture* tex = d.textures_[0];
                output(x, y, a.z + t * (b.z - a.z),
                       table[addressTexel(long(std::floor(u * tex->width())), tex->width(), d.samp_[0][Samp::AddressU])]);
                continue;
            }
            double tc[kStages][2];
            for (int st = 0; st < kStages; ++st)
                for (int c = 0; c < 2; ++c)
                    tc[st][c] = a.tc[st][c] + t * (b.tc[st][c] - a.tc[st][c]);
            // The weight t belongs to b, so b goes first: t = 0 gives a's colour. Flat shading
            // takes the first vertex.
            const std::uint32_t diffuse = flat ? a.diffuse : lerpByAlpha(b.diffuse, a.diffuse, std::uint32_t(std::lround(t * 255)));
            output(x, y, a.z + t * (b.z - a.z), shade(diffuse, tc, minify));
        }
    }

    // Stippled lines: one stage over a one-row, point-sampled texture with a
    // flat colour. Each pixel's colour then depends on its texel alone, so
    // it is shaded once per texel, by the generic rule.
    const std::uint32_t* stippleTable(const SV& a, const SV& b)
    {
        // One row makes v irrelevant, since addressTexel returns 0 for any row when n is 1. The
        // width limit bounds the work and memory spent on the table.
        const Texture* t = d.textures_[0];
        if (activeStages != 1 || !t || t->height() != 1 || t->width() > 4096)
            return nullptr;
        const auto& sm = d.samp_[0];
        if (sm[Samp::MinFilter] != std::uint32_t(TexF::Point) || sm[Samp::MagFilter] != std::uint32_t(TexF::Point))
            return nullptr;
        if (!flat && a.diffuse != b.diffuse)
            return nullptr;
        // Texture and diffuse are enough as a key only because the object serves a single draw,
        // during which stages and texture factor stay fixed. The segments of a strip or list thus
        // share the table; a different key overwrites it.
        if (tableTexture_ == t && tableDiffuse_ == a.diffuse)
            return table_.data();
        const int w = t->width();
        table_.resize(std::size_t(w));
        const bool point[kStages] = {false, false};
        for (int k = 0; k < w; ++k) {
            // Samples at the texel's centre so that the floor in sample() returns k: for k = 3 and
            // w = 8, u is 0.4375 and u * 8 is 3.5.
            double tc[kStages][2] = {{(k + 0.5) / w, 0.5}, {0.0, 0.0}};
            table_[std::size_t(k)] = shade(a.diffuse, tc, point);
        }
        tableTexture_ = t;
        tableDiffuse_ = a.diffuse;
        return table_.data();
    }

    std::vector<std::uint32_t> table_;
    const Texture* tableTexture_ = nullptr;
    std::uint32_t tableDiffuse_ = 0;

    // Tests each pixel centre of the clipped bounding box against the three edges and shades those
    // inside. The vertices are copies because two may be swapped; flatColor is passed apart since
    // the vertex that supplies it depends on the primitive type.
    void triangle(SV a, SV b, SV c, std::uint32_t flatColor)
    {
        double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area == 0.0 || !std::isfinite(area))
            return;
        // Both windings are drawn. Swapping two vertices makes the area positive, which the inside
        // test and the top-left rule below rely on.
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        // Both bounds are inclusive. Pixel centres are integers, so the first candidate is the
        // ceiling of the minimum and the last the floor of the maximum; vx1 is exclusive, hence
        // the minus one.
        const int x0 = std::max(vx0, int(std::ceil(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(vx1 - 1, int(std::floor(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(vy0, int(std::ceil(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(vy1 - 1, int(std::floor(std::max({a.y, b.y, c.y}))));
        if (x0 > x1 || y0 > y1)
            return;
        const SV* v[3] = {&a, &b, &c};
        // Edge i runs from v[i+1] to v[i+2]; its function is zero on the edge and
        // equals the area at v[i]. Top-left edges own the pixels on them.
        bool topLeft[3];
        for (int i = 0; i < 3; ++i) {
            const SV& p0 = *v[(i + 1) % 3];
            const SV& p1 = *v[(i + 2) % 3];
            const double ex = p1.x - p0.x, ey = p1.y - p0.y;
            // With positive area and y pointing down, a top edge runs rightwards and a left edge
            // upwards. Neighbouring triangles run along a shared edge in opposite directions, so
            // only one of them owns its pixels and blending never hits them twice.
            topLeft[i] = (ey == 0.0 && ex > 0.0) || ey < 0.0;
        }
        bool minify[kStages];
        for (int st = 0; st < kStages; ++st) {
            const Texture* t = d.textures_[std::size_t(st)];
            const double W = t ? t->width() : 1, H = t ? t->height() : 1;
            // Texels per pixel, from u along x and v along y only. fastStage computes the same two
            // steps for axis-aligned quads and must keep the same threshold.
            const double dudx = ((b.tc[st][0] - a.tc[st][0]) * (c.y - a.y) - (c.tc[st][0] - a.tc[st][0]) * (b.y - a.y)) / area * W;
            const double dvdy = ((c.tc[st][1] - a.tc[st][1]) * (b.x - a.x) - (b.tc[st][1] - a.tc[st][1]) * (c.x - a.x)) / area * H;
            minify[st] = std::fabs(dudx) > 1.000001 || std::fabs(dvdy) > 1.000001;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                double w[3];
                bool inside = true;
                // The loop stops at the first edge that rejects the pixel, leaving later entries
                // of w unset; they are read only after the inside check.
                for (int i = 0; i < 3 && inside; ++i) {
                    const SV& p0 = *v[(i + 1) % 3];
                    const SV& p1 = *v[(i + 2) % 3];
                    w[i] = (p1.x - p0.x) * (y - p0.y) - (p1.y - p0.y) * (x - p0.x);
                    inside = w[i] > 0.0 || (w[i] == 0.0 && topLeft[i]);
                }
                if (!inside)
                    continue;
                // Each edge function over the area is the weight of the opposite vertex, and the
                // three add up to 1.
                const double l0 = w[0] / area, l1 = w[1] / area, l2 = w[2] / area;
                double tc[kStages][2];
                for (int st = 0; st < kStages; ++st)
                    for (int k = 0; k < 2; ++k)
                        tc[st][k] = l0 * a.tc[st][k] + l1 * b.tc[st][k] + l2 * c.tc[st][k];
                std::uint32_t diffuse = flatColor;
                if (!flat) {
                    diffuse = 0;
                    for (int s = 0; s < 32; s += 8) {
                        // Weights are not exact in floating point, so the sum may fall slightly
                        // outside the range; the clamp keeps it from spilling into the next byte.
                        const double ch = l0 * channel(a.diffuse, s) + l1 * channel(b.diffuse, s) + l2 * channel(c.diffuse, s);
                        diffuse |= std::uint32_t(std::clamp(std::lround(ch), 0L, 255L)) << s;
                    }
                }
                output(x, y, l0 * a.z + l1 * b.z + l2 * c.z, shade(diffuse, tc, minify));
            }
        }
    }

    // An axis-aligned quad with point-sampled 32-bit textures: the image
    // tiles, alone (one stage, the texel as colour) or over a pattern (two
    // stages, the tile blended over the pattern by its alpha). Same
    // coverage, coordinates and arithmetic as triangle(), without the
    // per-pixel state walk.
    bool stageIs(int s, std::uint32_t colorOp, std::uint32_t colorArg1, std::uint32_t colorArg2, std::uint32_t alphaOp,
                 std::uint32_t alphaArg1) const
    {
        // The second colour argument matters only to the blend, so SelectArg1 accepts any value
        // there. Arguments are compared whole: one carrying Complement or AlphaReplicate does not
        // match, and the quad goes to triangle().
        const auto& st = d.tss_[std::size_t(s)];
        return st[TSS::ColorOp] == colorOp && st[TSS::ColorArg1] == colorArg1 &&
               (colorOp != std::uint32_t(TOp::BlendTextureAlpha) || st[TSS::ColorArg2] == colorArg2) &&
               st[TSS::AlphaOp] == alphaOp && st[TSS::AlphaArg1] == alphaArg1;
    }

    // Per stage of a fast tile: point sampling keeps the texel column of each
    // pixel; bilinear sampling keeps both columns and the weight, filters a
    // row into `row` and hands that out as a contiguous source.
    struct FastStage {
        bool linear = false;
        double dv = 0; // the texture row's step per pixel row, as fastRow takes it
        std::vector<int> left, right;
        std::vector<std::uint32_t> wx, row;
    };

    // Prepares stage s for pixels x0 to x1 - 1: cols gets the source index of each pixel, and
    // contiguous tells whether these rise by one throughout. False means the quad must take the
    // generic path.
    bool fastStage(const SV* q, int s, int x0, int x1, std::vector<int>& cols, bool& contiguous)
    {
        const Texture* t = d.textures_[std::size_t(s)];
        if (!t || (t->format_ != Fmt::A8R8G8B8 && t->format_ != Fmt::X8R8G8B8))
            return false;
        // u may change only from left to right and v only from top to bottom. That is what lets
        // the columns be computed once for all rows; rotated or skewed mappings are refused.
        if (q[0].tc[s][0] != q[2].tc[s][0] || q[1].tc[s][0] != q[3].tc[s][0] || q[0].tc[s][1] != q[1].tc[s][1] ||
            q[2].tc[s][1] != q[3].tc[s][1])
            return false;
        const Texture::Level& l = t->levels_.front();
        const auto& sm = d.samp_[std::size_t(s)];
        // fastTile has already checked that the quad has positive width and height, so neither
        // divisor is zero.
        const double du = (q[1].tc[s][0] - q[0].tc[s][0]) / (q[1].x - q[0].x);
        const double dv = (q[2].tc[s][1] - q[0].tc[s][1]) / (q[2].y - q[0].y);
        // The filter triangle() would choose for this quad.
        const bool minify = std::fabs(du * l.width) > 1.000001 || std::fabs(dv * l.height) > 1.000001;
        const std::uint32_t filter = minify ? sm[Samp::MinFilter] : sm[Samp::MagFilter];
        if (filter != std::uint32_t(TexF::Point) && filter != std::uint32_t(TexF::Linear))
            return false;
        FastStage& f = stages_[std::size_t(s)];
        f.linear = filter == std::uint32_t(TexF::Linear);
        f.dv = dv;
        // The range can be empty or reversed here, since fastTile tests for that only after the
        // stages are accepted.
        const std::size_t n = std::size_t(std::max(0, x1 - x0));
        cols.resize(n);
        contiguous = true;
        if (f.linear) {
            f.left.resize(n);
            f.right.resize(n);
            f.wx.resize(n);
            f.row.resize(n);
        }
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = std::size_t(x - x0);
            const double u = q[0].tc[s][0] + (x - q[0].x) * du;
            if (f.linear) {
                const double fx = u * l.width - 0.5;
                const long c = long(std::floor(fx));
                f.left[i] = addressTexel(c, l.width, sm[Samp::AddressU]);
                f.right[i] = addressTexel(c + 1, l.width, sm[Samp::AddressU]);
                f.wx[i] = subWeight(fx - double(c));
                // fastRow filters into a row that begins at pixel x0, so the index is simply the
                // pixel's offset and contiguous stays true.
                cols[i] = int(i);
                continue;
            }
            cols[i] = addressTexel(long(std::floor(u * l.width)), l.width, sm[Samp::AddressU]);
            // Scaling, clamping or wrapping breaks the run: columns 6, 7, 0 in an 8-wide texture
            // repeat correctly but cannot be read as one block.
            if (i > 0 && cols[i] != cols[i - 1] + 1)
                contiguous = false;
        }
        return true;
    }

    // Reads texels as whole 32-bit words without decoding, which holds only for the two formats
    // fastStage lets through.
    const std::uint32_t* texRow(const Texture::Level& l, int row) const
    {
        return reinterpret_cast<const std::uint32_t*>(l.bytes.data() + std::size_t(row) * std::size_t(l.pitch));
    }

    // With point sampling the pointer is the texture's own row, to be indexed through the column
    // table. With bilinear sampling it is the stage's buffer, overwritten by the next call for
    // that stage; each stage has its own, so both rows can be in use together.
    const std::uint32_t* fastRow(const SV* q, int s, int y)
    {
        const Texture* t = d.textures_[std::size_t(s)];
        const Texture::Level& l = t->levels_.front();
        const std::uint32_t av = d.samp_[std::size_t(s)][Samp::AddressV];
        FastStage& f = stages_[std::size_t(s)];
        const double v = q[0].tc[s][1] + (y - q[0].y) * f.dv;
        if (!f.linear)
            return texRow(l, addressTexel(long(std::floor(v * l.height)), l.height, av));
        const double fy = v * l.height - 0.5;
        const long r = long(std::floor(fy));
        const std::uint32_t* top = texRow(l, addressTexel(r, l.height, av));
        const std::uint32_t* bot = texRow(l, addressTexel(r + 1, l.height, av));
        const std::uint32_t wy = subWeight(fy - double(r));
        // The unused byte of X8R8G8B8 must become 255 before filtering, as decodeTexel makes it in
        // the generic path.
        const std::uint32_t force = t->format_ == Fmt::X8R8G8B8 ? 0xFF000000u : 0u;
        const std::size_t n = f.row.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int a = f.left[i], b = f.right[i];
            f.row[i] = bilerp(top[a] | force, top[b] | force, bot[a] | force, bot[b] | force, f.wx[i], wy);
        }
        return f.row.data();
    }

    // One row of a fast tile, the per-draw choices made at compile time.
    template <bool Over, bool Blend, bool AlphaTest>
    void span(std::uint32_t* dst, int n, const std::uint32_t* src, const std::uint32_t* tile, bool xrgb0,
              bool xrgb1) const
    {
        // src belongs to stage 0 and tile to stage 1; tile is null and never read when Over is
        // false. dst already points at the first clipped pixel, matching entry 0 of both column
        // tables.
        const std::uint32_t force0 = xrgb0 ? 0xFF000000u : 0u, force1 = xrgb1 ? 0xFF000000u : 0u;
        const int* c0 = cols_.data();
        const int* c1 = cols1_.data();
        for (int i = 0; i < n; ++i) {
            std::uint32_t s = src[c0[i]] | force0;
            if (Over) {
                const std::uint32_t t = tile[c1[i]] | force1;
                const std::uint32_t ta = t >> 24;
                // Alpha 255 and 0 are shortcuts for what lerp255 would return. In all three cases
                // the pattern's alpha survives, as stage 1 selects Current for alpha.
                if (ta == 255)
                    s = (t & 0x00FFFFFFu) | (s & 0xFF000000u);
                else if (ta != 0)
                    s = (lerp255(t, s, ta) & 0x00FFFFFFu) | (s & 0xFF000000u);
            }
            if (AlphaTest && !compare(afunc, int(s >> 24), aref))
                continue;
            dst[i] = Blend ? blendOver(s, dst[i]) : (s | 0xFF000000u);
        }
    }

    // Draws the whole quad and returns true, or returns false before touching a pixel so that the
    // caller can fall back on triangle(). Vertex colours are not looked at, since the accepted
    // stages never use diffuse.
    bool fastTile(const SV* q)
    {
        if (depthTest || writeMask != 15 || activeStages < 1 || activeStages > 2)
            return false;
        const bool overPattern = activeStages == 2;
        if (!stageIs(0, TOp::SelectArg1, TA::Texture, 0, TOp::SelectArg1, TA::Texture))
            return false;
        if (overPattern && !stageIs(1, TOp::BlendTextureAlpha, TA::Texture, TA::Current, TOp::SelectArg1, TA::Current))
            return false;
        // The only blend blendOver computes; any other pair of factors goes through output().
        if (blend && !(srcBlend == Blend::SrcAlpha && dstBlend == Blend::InvSrcAlpha))
            return false;
        // q: top-left, top-right, bottom-left, bottom-right.
        if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x || !(q[0].x < q[1].x) ||
            !(q[0].y < q[2].y))
            return false;
        // Taking the ceiling at both ends reproduces the top-left rule: a quad from 10 to 14
        // covers pixels 10 to 13, and so does one from 9.5 to 13.5.
        const int x0 = std::max(vx0, int(std::ceil(q[0].x))), x1 = std::min(vx1, int(std::ceil(q[1].x)));
        const int y0 = std::max(vy0, int(std::ceil(q[0].y))), y1 = std::min(vy1, int(std::ceil(q[2].y)));
        bool contiguous = true, contiguous1 = true;
        if (!fastStage(q, 0, x0, x1, cols_, contiguous))
            return false;
        if (overPattern && !fastStage(q, 1, x0, x1, cols1_, contiguous1))
            return false;
        // Fully clipped: there is nothing to draw, and true spares the caller the generic path.
        if (x0 >= x1 || y0 >= y1)
            return true;
        const bool xrgb0 = d.textures_[0]->format_ == Fmt::X8R8G8B8;
        const bool xrgb1 = overPattern && d.textures_[1]->format_ == Fmt::X8R8G8B8;
        // X8R8G8B8 needs no special care in this case, because the copy sets the alpha byte
        // anyway.
        const bool opaqueCopy = !overPattern && !blend && !alphaTest;
        const int n = x1 - x0;
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* src = fastRow(q, 0, y);
            auto* dst = reinterpret_cast<std::uint32_t*>(rowOf(y)) + x0;
            if (opaqueCopy) {
                // The back buffer keeps no alpha.
                if (contiguous) {
                    copyOpaqueSpan(dst, src + cols_[0], n);
                } else {
                    for (int i = 0; i < n; ++i)
                        dst[i] = src[cols_[std::size_t(i)]] | 0xFF000000u;
                }
                continue;
            }
            // blendOverRow takes alpha straight from the source words and reads them as one run,
            // so X8R8G8B8 textures and broken column runs go to span() instead.
            if (blend && !alphaTest && !overPattern && !xrgb0 && contiguous) {
                // A tile's row is a few lines of the back buffer's row, too
                // short for the hardware prefetcher to start on: the row two
                // further down is asked for now.
                if (y + 2 < y1) {
                    const auto* ahead = reinterpret_cast<const char*>(reinterpret_cast<std::uint32_t*>(rowOf(y + 2)) + x0);
                    for (int o = 0; o < n * 4; o += 64)
                        __builtin_prefetch(ahead + o, 1);
                }
                blendOverRow(dst, src + cols_[0], n);
                continue;
            }
            const std::uint32_t* tile = overPattern ? fastRow(q, 1, y) : nullptr;
            // One bit per template argument: 4 for the pattern, 2 for blending, 1 for the alpha
            // test. A pattern with the alpha test but no blending is 5, hence span<true, false,
            // true>.
            const int sel = (overPattern ? 4 : 0) | (blend ? 2 : 0) | (alphaTest ? 1 : 0);
            switch (sel) {
            case 0: span<false, false, false>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 1: span<false, false, true>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 2: span<false, true, false>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 3: span<false, true, true>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 4: span<true, false, false>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 5: span<true, false, true>(dst, n, src, tile, xrgb0, xrgb1); break;
            case 6: span<true, true, false>(dst, n, src, tile, xrgb0, xrgb1); break;
            default: span<true, true, true>(dst, n, src, tile, xrgb0, xrgb1); break;
            }
        }
        return true;
    }

    // Filled by fastStage before any row is drawn, then read by fastTile and span(); cols1_ is
    // meaningful only with a pattern.
    std::vector<int> cols_, cols1_;
    FastStage stages_[kStages];
};

// Fills the given rectangles, or the whole viewport when count is 0, in colour, depth or both.
// Rectangles are cut to the viewport and the back buffer, but the scissor is not applied. Invalid
// calls are counted too and fail before anything is written.
Result Device::clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                     std::uint32_t)
{
    ++counters_.clear;
    if (count > 0 && !rects)
        return Res::InvalidCall;
    if ((flags & ClearFlag::ZBuffer) && depth_.empty())
        return Res::InvalidCall;
    const int vx0 = int(viewport_.x), vy0 = int(viewport_.y);
    const int vx1 = std::min(int(viewport_.x + viewport_.width), back_.width());
    const int vy1 = std::min(int(viewport_.y + viewport_.height), back_.height());
    auto fill = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, vx0);
        y0 = std::max(y0, vy0);
        x1 = std::min(x1, vx1);
        y1 = std::min(y1, vy1);
        if (x1 <= x0 || y1 <= y0)
            return;
        const std::size_t rowBytes = std::size_t(x1 - x0) * 4;
        // Starts afresh for every rectangle, since the row to copy must have that rectangle's
        // width and position.
        const std::uint32_t* first = nullptr;
        for (int y = y0; y < y1; ++y) {
            if (flags & ClearFlag::Target) {
                // One row filled, the others copied from it: the copy runs at memcpy speed.
                auto* row = reinterpret_cast<std::uint32_t*>(back_.scanLine(y)) + x0;
                if (first)
                    std::memcpy(row, first, rowBytes);
                else
                    std::fill_n(row, x1 - x0, color | 0xFF000000u);
                first = row;
            }
            if (flags & ClearFlag::ZBuffer)
                std::fill_n(depth_.begin() + std::ptrdiff_t(y) * back_.width() + x0, std::max(0, x1 - x0), z);
        }
    };
    if (count == 0)
        fill(vx0, vy0, vx1, vy1);
    for (std::uint32_t i = 0; i < count; ++i)
        fill(int(rects[i].left), int(rects[i].top), int(rects[i].right), int(rects[i].bottom));
    return Res::Ok;
}

// Checks the call, transforms all the vertices, then assembles primitives from them and hands each
// to the Rasteriser. Vertices shared within a strip or fan are thus transformed once.
Result Device::drawPrimitive(int type, std::uint32_t start, std::uint32_t primitiveCount)
{
    ++counters_.drawPrimitive;
    if (!stream_ || streamStride_ != sizeof(Vertex) || fvf_ != Misc::VertexFormat || !inScene_)
        return Res::InvalidCall;
    std::uint32_t n;
    switch (type) {
    case Prim::PointList:
        n = primitiveCount;
        break;
    case Prim::LineList:
        n = primitiveCount * 2;
        break;
    case Prim::LineStrip:
        n = primitiveCount + 1;
        break;
    case Prim::TriangleList:
        n = primitiveCount * 3;
        break;
    case Prim::TriangleStrip:
    case Prim::TriangleFan:
        n = primitiveCount + 2;
        break;
    default:
        return Res::InvalidCall;
    }
    // The last vertex needed must end inside the stream. Zero primitives is an error, which also
    // keeps strips and fans from passing with one or two leftover vertices.
    if (primitiveCount == 0 || std::uint64_t(streamOffset_) + (std::uint64_t(start) + n) * sizeof(Vertex) > stream_->size())
        return Res::InvalidCall;
    // Placed after the checks, so a wrong call is still reported on a lost device.
    if (state_ != Res::Ok)
        return Res::Ok; // a lost device draws nothing but does not fail
    Rasteriser r(*this);
    std::vector<SV> v(n);
    const auto* src = reinterpret_cast<const Vertex*>(stream_->data() + streamOffset_) + start;
    for (std::uint32_t i = 0; i < n; ++i) {
        Vertex vx;
        // Copied out byte by byte because the stream offset need not be aligned for Vertex.
        std::memcpy(&vx, src + i, sizeof vx);
        v[i] = r.transform(vx);
    }
    const bool lastPixel = rs_[RS::LastPixel] != 0;
    switch (type) {
    case Prim::PointList:
        for (const SV& p : v)
            r.point(p);
        break;
    case Prim::LineList:
        for (std::uint32_t i = 0; i + 1 < n; i += 2)
            r.line(v[i], v[i + 1], lastPixel);
        break;
    case Prim::LineStrip:
        // Only the final segment may draw its end pixel; each inner joint is drawn as the first
        // pixel of the next segment. With n = 4 the segments are 0, 1 and 2, and i = 2 is the
        // last.
        for (std::uint32_t i = 0; i + 1 < n; ++i)
            r.line(v[i], v[i + 1], lastPixel && i + 2 == n);
        break;
    case Prim::TriangleList:
        for (std::uint32_t i = 0; i + 2 < n; i += 3)
            r.triangle(v[i], v[i + 1], v[i + 2], v[i].diffuse);
        break;
    case Prim::TriangleStrip:
        // When fastTile refuses, it has drawn nothing, so the loop below can draw the quad from
        // scratch without blending twice.
        if (n == 4 && fastPaths_ && r.fastTile(v.data())) {
            ++counters_.fastTiles;
            break;
        }
        // Every second triangle of a strip has the opposite winding; triangle() evens that out, so
        // the order is not swapped here.
        for (std::uint32_t i = 0; i + 2 < n; ++i)
            r.triangle(v[i], v[i + 1], v[i + 2], v[i].diffuse);
        break;
    case Prim::TriangleFan:
        // The flat colour comes from v[i], not from the shared centre v[0], so each triangle of
        // the fan can have its own. Five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            r.triangle(v[0], v[i], v[i + 1], v[i].diffuse);
        break;
    }
    return Res::Ok;
}

} // namespace Orvik::Platform::Gpu
