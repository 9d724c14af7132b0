/*
 * Computes in double precision what each refinement step should give, so that stored results can
 * be compared with it pixel by pixel. A LabImage holds the picture as three planes; band() turns a
 * mask into edge weights, background() spreads colour from the least weighted background pixels
 * under the edge, mix() rebuilds a mask value from the distance to that colour, and smooth() and
 * curve() finish it. The steps pass row-major vectors with explicit width and height and share no
 * state. band() has to run before background(), and mix() needs the results of both. Small
 * converters carry the data to and from the storage types.
 */
#pragma once
// An independent double-precision model of the edge refinement, written
// from its description: the band, the background estimate (its blur and
// scaling are the storage services', called as the refinement calls them),
// the colour mix, the trimmed-median smoothing and the shift and contrast
// curve; plus the known-alpha scenes as 16-bit Lab planes.

#include "bench/quality/QualityScenes.h"
#include "processing/PlaneBlur.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace RefineReference {

using namespace Orvik::DataStorage;

// Row-major planes of w * h samples: c[0] is L, c[1] is a, c[2] is b. Setting w and h does not
// size the vectors, so whoever fills an image has to resize them as well.
struct LabImage {
    int w = 0, h = 0;
    std::array<std::vector<std::uint16_t>, 3> c;
    std::size_t size() const { return std::size_t(w) * h; }
};

// sRGB bytes to 16-bit Lab (L on 0..100, a and b + 128 on 0..256 scaled to 0..65535).
inline LabImage labFromRgb(const std::vector<std::uint8_t>& rgb, int w, int h)
{
    LabImage out;
    out.w = w, out.h = h;
    for (auto& ch : out.c)
        ch.resize(std::size_t(w) * h);
    // Decodes sRGB to linear light. Near black the curve is a straight line: byte 10 (0.0392)
    // takes the linear branch, byte 11 (0.0431) the power one.
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The CIE Lab function. Both branches meet at the switch: for t = 216/24389 the cube root is
    // 6/29, and the line gives (8 + 16) / 116, which is the same value.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double r = lin(rgb[3 * i]), g = lin(rgb[3 * i + 1]), b = lin(rgb[3 * i + 2]);
        // X and Z are divided by the white point, so that white gives about 1 in each of the three
        // and a and b come out near 0 for greys.
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        const double L = 116.0 * f(y) - 16.0, A = 500.0 * (f(x) - f(y)), B = 200.0 * (f(y) - f(z));
        // The clamp comes before the rounding: 65535.0 + 0.5 still truncates to 65535, where an
        // unclamped larger value would not fit the type.
        auto enc = [](double v) { return std::uint16_t(std::clamp(v, 0.0, 65535.0) + 0.5); };
        out.c[0][i] = enc(L / 100.0 * 65535.0);
        // A neutral colour (A = 0) is stored as 128 * 256 = 32768.
        out.c[1][i] = enc((A + 128.0) * 256.0);
        out.c[2][i] = enc((B + 128.0) * 256.0);
    }
    return out;
}

inline PixelPlane planeFrom(const LabImage& lab)
{
    // The loop below adds k to kChL, so it relies on the L, a and b channel ids being consecutive
    // and in that order.
    PixelPlane p(ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB)), kTypeUInt16, {lab.w, lab.h});
    for (int k = 0; k < 3; ++k)
        setData(*p.getWritableChannel(kChL + k), p.rect(), lab.c[k].data(), 0);
    return p;
}

// The way back from planeFrom. The plane has to carry L, a and b, because each channel is
// dereferenced without a check.
inline LabImage labFrom(const PixelPlane& p)
{
    LabImage out;
    out.w = p.width(), out.h = p.height();
    for (int k = 0; k < 3; ++k) {
        out.c[k].resize(out.size());
        getData(*p.getChannel(kChL + k), p.rect(), out.c[k].data(), 0);
    }
    return out;
}

// T is the caller's choice and is not checked against the channel's element type, so the two have
// to be kept in step by hand.
template <class T> std::vector<T> samples(const DataChannel& ch)
{
    std::vector<T> v(std::size_t(ch.width()) * ch.height());
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

// The type argument has to describe T, and v has to hold w * h values, since the whole rectangle
// is filled from it.
template <class T> DataChannel channelFrom(const std::vector<T>& v, int w, int h, int type)
{
    DataChannel ch({w, h}, type);
    setData(ch, ch.rect(), v.data(), 0);
    return ch;
}

// Block means over L x L (the reduced copy the thread hands in; any content would do).
inline LabImage reduceLab(const LabImage& full, int L)
{
    LabImage out;
    // Rounded up so that a partial last block still gets a cell: 160 columns at L = 3 give 54
    // cells, the last covering column 159 alone.
    out.w = (full.w + L - 1) / L, out.h = (full.h + L - 1) / L;
    for (int k = 0; k < 3; ++k) {
        out.c[k].resize(out.size());
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) {
                double s = 0;
                // Counts the pixels really summed, so a block cut off by the image border is still
                // a true mean. Rounding the size up leaves at least one pixel in each block, so n
                // is not zero.
                int n = 0;
                for (int yy = y * L; yy < std::min(full.h, y * L + L); ++yy)
                    for (int xx = x * L; xx < std::min(full.w, x * L + L); ++xx, ++n)
                        s += full.c[k][std::size_t(yy) * full.w + xx];
                out.c[k][std::size_t(y) * out.w + x] = std::uint16_t(s / n + 0.5);
            }
    }
    return out;
}

// Up, left, right, down. The order matters: both wave loops replace a seed only for a strictly
// smaller distance, so between equal candidates the first one visited wins.
constexpr int kDx[4] = {0, -1, 1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

struct Box {
    int l, t, r, b; // right and bottom exclusive
    bool empty() const { return r <= l || b <= t; }
    bool contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
    // Grows by d on all four sides and cuts the result to the w x h image.
    Box grown(int d, int w, int h) const
    {
        return {std::max(0, l - d), std::max(0, t - d), std::min(w, r + d), std::min(h, b + d)};
    }
};

template <class Pred> Box boundsOf(int w, int h, Pred nonZero)
{
    // Starts inside out so that the first hit sets all four sides. Without a hit the box comes
    // back as it is, and empty() reports it.
    Box bx{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (nonZero(std::size_t(y) * w + x)) {
                bx.l = std::min(bx.l, x), bx.t = std::min(bx.t, y);
                bx.r = std::max(bx.r, x + 1), bx.b = std::max(bx.b, y + 1);
            }
    return bx;
}

// Blocks of `size` with `rounding`: rows = max(1, (h + rounding) div size), height ceil(h / rows).
inline std::vector<Box> blocksOf(const Box& bx, int size, int rounding)
{
    // A side of 1100 with size 512 and rounding 256 gives 1356 / 512 = 2 blocks of 550. A side of
    // 767 still gives one block, so a block can be larger than the size asked for.
    const int bw = bx.r - bx.l, bh = bx.b - bx.t;
    const int rows = std::max(1, (bh + rounding) / size), cols = std::max(1, (bw + rounding) / size);
    const int rh = (bh + rows - 1) / rows, cw = (bw + cols - 1) / cols;
    std::vector<Box> out;
    for (int y = bx.t; y < bx.b; y += rh)
        for (int x = bx.l; x < bx.r; x += cw)
            out.push_back({x, y, std::min(bx.r, x + cw), std::min(bx.b, y + rh)});
    return out;
}

// The threshold itself counts as inside here: 127 in 8 bits, 32767 in 16 bits, 0.5 in float.
// onSide1 below is strict, so a pixel of exactly that value is inside for the band and yet on side
// 0 for the background.
template <class T> bool insideForBand(T v)
{
    if constexpr (std::is_same_v<T, float>)
        return !(v < 0.5f);
    else
        return double(v) >= (sizeof(T) == 1 ? 127.0 : 32767.0);
}

// The band: smoothstep of the wave distance to the nearest inside pixel that touches an outside one.
template <class T> std::vector<std::uint16_t> band(const std::vector<T>& mask, int w, int h, int d)
{
    std::vector<std::uint16_t> out(mask.size(), 0);
    // Weights fall to 0 at distance d from an inside pixel, and inside pixels are not zero, so
    // nothing beyond this box can receive one.
    const Box bounds = boundsOf(w, h, [&](std::size_t i) { return mask[i] != T(0); }).grown(d, w, h);
    if (bounds.empty() || d <= 0)
        return out;
    for (const Box& block : blocksOf(bounds, d <= 64 ? 512 : 1024, d <= 64 ? 256 : 512)) {
        // A seed up to d away can still reach a pixel of the block, and knowing that it is a seed
        // takes its outside neighbour, hence one pixel more.
        const Box read = block.grown(d + 1, w, h);
        const int rw = read.r - read.l, rh = read.b - read.t;
        auto at = [&](int x, int y) { return std::size_t(y - read.t) * rw + (x - read.l); };
        std::vector<char> in(std::size_t(rw) * rh);
        bool anyIn = false, anyOut = false;
        for (int y = read.t; y < read.b; ++y)
            for (int x = read.l; x < read.r; ++x) {
                in[at(x, y)] = insideForBand(mask[std::size_t(y) * w + x]);
                (in[at(x, y)] ? anyIn : anyOut) = true;
            }
        // Without both kinds of pixel there is no edge in reach, and the block keeps its initial
        // zeros.
        if (!anyIn || !anyOut)
            continue;
        const long long d2 = (long long)d * d;
        // Squared distances, starting at the limit: a pixel the wave does not reach ends with g =
        // 0 and weight 0.
        std::vector<long long> q(in.size(), d2);
        std::vector<std::array<int, 2>> seed(in.size(), {-1, -1});
        std::vector<std::array<int, 2>> front, next;
        for (int y = read.t; y < read.b; ++y)
            for (int x = read.l; x < read.r; ++x) {
                if (!in[at(x, y)])
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + kDx[k], ny = y + kDy[k];
                    // Neighbours beyond the read box are skipped, so the image border does not
                    // count as an edge of the mask.
                    if (read.contains(nx, ny) && !in[at(nx, ny)]) {
                        q[at(x, y)] = 0;
                        seed[at(x, y)] = {x, y};
                        front.push_back({x, y});
                        break;
                    }
                }
            }
        // Each ring hands its seed on to its neighbours, so the distance is the one to the seed
        // that arrived, found without a search over all seeds. It ends because a pixel is queued
        // again only when its squared distance drops.
        while (!front.empty()) {
            next.clear();
            for (const auto& p : front) {
                const auto s = seed[at(p[0], p[1])];
                for (int k = 0; k < 4; ++k) {
                    const int nx = p[0] + kDx[k], ny = p[1] + kDy[k];
                    if (!read.contains(nx, ny))
                        continue;
                    const long long dq = (long long)(nx - s[0]) * (nx - s[0]) + (long long)(ny - s[1]) * (ny - s[1]);
                    if (dq < d2 && dq < q[at(nx, ny)]) {
                        q[at(nx, ny)] = dq;
                        seed[at(nx, ny)] = s;
                        next.push_back({nx, ny});
                    }
                }
            }
            front.swap(next);
        }
        // Only the block is written, not the larger box that was read; the margin belongs to the
        // neighbouring blocks, where its distances are complete.
        for (int y = block.t; y < block.b; ++y)
            for (int x = block.l; x < block.r; ++x) {
                // With d = 4 a pixel at distance 2 has q = 4 of 16, so g = 0.5, the smoothstep
                // gives 0.5 and 32768 is stored. A seed has g = 1 and gets 65535.
                const double g = 1.0 - std::sqrt(double(q[at(x, y)]) / double(d2));
                out[std::size_t(y) * w + x] = std::uint16_t((3 * g * g - 2 * g * g * g) * 65535.0 + 0.5);
            }
    }
    return out;
}

template <class T> bool onSide1(T v)
{
    if constexpr (std::is_same_v<T, float>)
        return v > 0.5f;
    else
        return double(v) > (sizeof(T) == 1 ? 127.0 : 32767.0);
}

// The background estimate behind side 0 of the mask, full size; false when no pixel lies there.
template <class T>
bool background(const LabImage& reduced, int L, const std::vector<T>& mask, const std::vector<std::uint16_t>& bandW,
                const std::vector<std::uint16_t>& strokes, int w, int h, LabImage& out)
{
    const int rw = reduced.w, rh = reduced.h;
    std::vector<std::uint8_t> marks(reduced.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (onSide1(mask[i]))
                continue;
            // Ranks a background pixel as a colour source: 1 when a weight is above two thirds of
            // the range (43690 of 65535), 2 when it has some weight, 3 when it has none. Pixels on
            // side 1 leave the mark at 0.
            const std::uint8_t code =
                bandW[i] > 43690 || strokes[i] > 43690 ? 1 : (bandW[i] != 0 || strokes[i] != 0 ? 2 : 3);
            std::uint8_t& m = marks[std::size_t(y / L) * rw + x / L];
            // A reduced cell takes the best rank among the full-size pixels it covers.
            m = std::max(m, code);
        }
    // The best rank present decides which cells act as sources. If the band covers the whole
    // background and no 3 exists, the cells ranked 2 are used, and failing those the ones ranked
    // 1.
    const std::uint8_t red = *std::max_element(marks.begin(), marks.end());
    if (red == 0)
        return false;
    // Front: red pixels next to a non-red one, block by block.
    const Box bounds = boundsOf(rw, rh, [&](std::size_t i) { return marks[i] != 0; }).grown(1, rw, rh);
    auto at = [&](int x, int y) { return std::size_t(y) * rw + x; };
    std::vector<std::array<int, 2>> front, next;
    for (const Box& block : blocksOf(bounds, 512, 256)) {
        // One pixel of margin lets a cell at a block's side see its neighbour in the next block.
        // The block order also sets the order of the front, and with it which of two equally near
        // seeds wins.
        const Box read = block.grown(1, rw, rh);
        for (int y = block.t; y < block.b; ++y)
            for (int x = block.l; x < block.r; ++x) {
                if (marks[at(x, y)] != red)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + kDx[k], ny = y + kDy[k];
                    if (read.contains(nx, ny) && marks[at(nx, ny)] != red) {
                        front.push_back({x, y});
                        break;
                    }
                }
            }
    }
    std::vector<std::array<int, 2>> seed(reduced.size(), {-1, -1});
    while (!front.empty()) {
        next.clear();
        for (const auto& p : front) {
            // A source cell has no stored seed, so it stands as its own. Cells reached by the wave
            // pass on the one they were given.
            auto s = seed[at(p[0], p[1])];
            if (s[0] < 0)
                s = p;
            for (int k = 0; k < 4; ++k) {
                const int nx = p[0] + kDx[k], ny = p[1] + kDy[k];
                if (nx < 0 || ny < 0 || nx >= rw || ny >= rh || marks[at(nx, ny)] == red)
                    continue;
                auto& ns = seed[at(nx, ny)];
                const double dNew = double(nx - s[0]) * (nx - s[0]) + double(ny - s[1]) * (ny - s[1]);
                const double dOld = double(nx - ns[0]) * (nx - ns[0]) + double(ny - ns[1]) * (ny - ns[1]);
                // The test for an unset seed has to come first, as dOld is meaningless while ns is
                // still -1. Unlike in the band there is no distance limit, so the wave also
                // crosses cells marked 0.
                if (ns[0] < 0 || dNew < dOld) {
                    ns = s;
                    next.push_back({nx, ny});
                }
            }
        }
        front.swap(next);
    }
    // Colours are read from reduced and written to the copy. If all cells are sources, the front
    // is empty and the copy stays unchanged.
    LabImage fill = reduced;
    for (std::size_t i = 0; i < fill.size(); ++i)
        if (marks[i] != red && seed[i][0] >= 0)
            for (int k = 0; k < 3; ++k)
                fill.c[k][i] = reduced.c[k][at(seed[i][0], seed[i][1])];
    // The blur and the scaling are the storage services, as the estimate calls them.
    PixelPlane fillPlane = planeFrom(fill);
    LabImage full;
    full.w = w, full.h = h;
    for (auto& ch : full.c)
        ch.assign(std::size_t(w) * h, 0);
    PixelPlane outPlane = planeFrom(full);
    if (L == 1) {
        blurPlane(fillPlane, outPlane, 20.0f, nullptr, true, false);
    } else {
        // The reduced image is blurred by a proportionally smaller amount, 10 at L = 2, so that
        // the blur matches 20 at full size once the result is scaled up.
        blurPlane(fillPlane, fillPlane, 20.0f / float(L), nullptr, true, false);
        for (int k = 0; k < 3; ++k)
            outPlane.getWritableChannel(kChL + k)->resampleBilinear(*fillPlane.getChannel(kChL + k), outPlane.rect(),
                                                                    fillPlane.rect());
    }
    out = labFrom(outPlane);
    return true;
}

template <class T> constexpr double fullScale() { return std::is_same_v<T, float> ? 1.0 : (sizeof(T) == 1 ? 255.0 : 65535.0); }

// The mixed value before it is stored.
template <class T>
double mix(const LabImage& image, const LabImage& bg, std::size_t i, T mask, std::uint16_t b, std::uint16_t s, int thres,
           int trans)
{
    if (b == 0 && s == 0)
        return double(mask);
    // The lightness difference is taken back to the 0..100 scale; for a and b the stored offset of
    // 128 cancels in the subtraction.
    const double dl = (double(image.c[0][i]) - bg.c[0][i]) * 100.0 / 65535.0;
    const double da = (double(image.c[1][i]) - bg.c[1][i]) / 257.0;
    const double db = (double(image.c[2][i]) - bg.c[2][i]) / 257.0;
    const double d = std::sqrt(dl * dl + da * da + db * db);
    // 0 up to thres, 1 from trans on, linear between: 10..30 with distance 20 gives 0.5. A
    // negative thres lifts even an exact colour match, as -10..5 gives 10 / 15 at distance 0. The
    // two must differ.
    const double t = std::clamp((d - thres) / double(trans - thres), 0.0, 1.0);
    const double bw = b / 65535.0, sw = s / 65535.0;
    // Joins the two weights without passing 1: 0.5 and 0.5 give 0.75, and a full stroke gives 1
    // whatever the band says.
    const double wgt = bw + sw - bw * sw;
    return (1.0 - wgt) * double(mask) + wgt * t * fullScale<T>();
}

// One trimmed-median pass with edge replication.
// Sorted by insertion into a plain array: test code is built unoptimised,
// where std::sort's iterator calls made this model most of its test's time.
inline std::vector<std::uint8_t> medianPass(const std::vector<std::uint8_t>& in, int w, int h, int r)
{
    std::vector<std::uint8_t> out(in.size());
    // Room for a 7 x 7 window, so r may be at most 3.
    int win[49];
    // Index of the median in the sorted window: 4 of 9 for r = 1, 12 of 25 for r = 2, 24 of 49 for
    // r = 3.
    const int m = (2 * r + 1) * (2 * r + 1) / 2;
    const std::uint8_t* src = in.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy < 0 ? 0 : y + dy > h - 1 ? h - 1 : y + dy;
                const std::uint8_t* row = src + std::size_t(yy) * w;
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = x + dx < 0 ? 0 : x + dx > w - 1 ? w - 1 : x + dx;
                    const int v = row[xx];
                    int k = n++;
                    for (; k > 0 && win[k - 1] > v; --k)
                        win[k] = win[k - 1];
                    win[k] = v;
                }
            }
            // Averages the 2r + 1 middle values, rounding down. With r = 1, four pixels of 255
            // among five zeros leave 0, 0, 255 in the middle and give 85.
            int sum = 0;
            for (int k = m - r; k <= m + r; ++k)
                sum += win[k];
            out[std::size_t(y) * w + x] = std::uint8_t(sum / (2 * r + 1));
        }
    return out;
}

inline std::vector<std::uint8_t> smooth(std::vector<std::uint8_t> v, int w, int h, int strength)
{
    // The radii of the passes add up to b, half the strength rounded up. Strength 35 gives b = 18:
    // eight passes of radius 1 and five of radius 2. Strength 0 gives no pass at all.
    const int b = (strength + 1) / 2;
    int ones = std::min(b, 8), rest = b - ones;
    int twos = std::min(rest / 2, 8);
    rest -= 2 * twos;
    const int threes = rest / 3;
    rest -= 3 * threes;
    // Whatever the threes leave over is 0, 1 or 2 and becomes one more small pass. Strength 100
    // gives b = 50: 8 ones, 8 twos and 8 threes leave 2, so there are 9 twos.
    ones += rest == 1 ? 1 : 0;
    twos += rest == 2 ? 1 : 0;
    for (int k = 0; k < ones; ++k)
        v = medianPass(v, w, h, 1);
    for (int k = 0; k < twos; ++k)
        v = medianPass(v, w, h, 2);
    for (int k = 0; k < threes; ++k)
        v = medianPass(v, w, h, 3);
    return v;
}

// The shift and contrast curve before rounding, on the range 0..full.
inline double curve(double x, double full, int shift, int contrast)
{
    const double a = shift / 100.0, c = contrast / 100.0;
    // A raising shift leaves the lowest 1% alone and a lowering one the highest 1%, so pure black
    // and pure white survive any shift inside the range.
    const double lo = 0.01 * full, hi = 0.99 * full;
    // At a shift of 100 or -100 the divisor is 0; the branches below then take a constant and do
    // not use the gain.
    const double gain = a > 0 ? 1.0 / (1.0 - a) : 1.0 / (1.0 + a);
    if (a > 0 && x > lo)
        x = a < 1 ? (x - lo) * gain + lo : full;
    else if (a < 0 && x < hi)
        x = a > -1 ? hi - (hi - x) * gain : 0.0;
    x = std::clamp(x, 0.0, full);
    if (c > 0) {
        // The exponent grows from 1 to 26 with the contrast. Both halves meet at 0.5, but the ends
        // overshoot to -0.02 and 1.02 of full, so callers have to clamp the result.
        const double p = 25.0 * c * c + 1.0, u = x / full;
        const double y = u <= 0.5 ? std::pow(2 * u, p) * 0.52 - 0.02 : 1.0 - (std::pow(2 * (1 - u), p) * 0.52 - 0.02);
        x = y * full;
    }
    return x;
}

// Stored value within the rounding of its computed one: a float-precision
// value off by a hair at a .5 boundary may round either way.
inline bool withinRounding(double stored, double computed, double full)
{
    // The computed value is clamped first because the curve may overshoot. The allowance beyond
    // half a step grows with the range: 0.5255 in total for 8 bits, about 7.05 for 16 bits.
    const double c = std::clamp(computed, 0.0, full);
    return std::abs(stored - c) <= 0.5 + 1e-4 * full;
}

// A hard mask from a scene's alpha (what a rough cut-out gives).
inline std::vector<std::uint8_t> hardMask(const QualityScenes::Scene& s)
{
    std::vector<std::uint8_t> m(s.pixels());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = s.alpha[i] >= 0.5 ? 255 : 0;
    return m;
}

// A stroke weight: a soft disc.
inline std::vector<std::uint16_t> strokeDisc(int w, int h, double cx, double cy, double r)
{
    // Distances run from pixel centres, hence the 0.5. The weight is full up to r - 3 and falls
    // linearly to 0 at r, so half a weight lies 1.5 pixels inside the rim.
    std::vector<std::uint16_t> s(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s[std::size_t(y) * w + x] = std::uint16_t(
                std::clamp((r - std::hypot(x + 0.5 - cx, y + 0.5 - cy)) / 3.0, 0.0, 1.0) * 65535.0 + 0.5);
    return s;
}

} // namespace RefineReference
