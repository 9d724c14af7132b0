/*
 * Draws the emboss in stages that depend on each other's order. renderEmboss splits the area to
 * redraw into blocks, and reliefBlock turns the alpha of each into a highlight and a shadow map,
 * gathered in channels 10 and 11 of a scratch plane. Only when all blocks are done are the maps
 * blurred and passed to splitHighlightShadow, which leaves the stronger of the two at each pixel.
 * The results then become the alphas of the target's two parts. Each stage reads beyond what it
 * writes, so the regions are grown step by step from the output back to the input.
 */
#pragma once
// The body of renderEmboss, included once per element type.

#include "document/ColorModelOfPlane.h"
#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "document/effects/EmbossKernel.h"
#include "document/effects/StrokeKernel.h"
#include "processing/PlaneBlur.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Orvik::Document::EmbossDetail {

// The storage type that matches T; the scratch maps are created with it, so their tiles can be
// accessed as T.
template <class T> constexpr int typeCode()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return DataStorage::kTypeUInt8;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return DataStorage::kTypeUInt16;
    else
        return DataStorage::kTypeFloat;
}

// The sample value of full coverage: 255, 65535 or 1. It scales the edge threshold and the
// finished maps.
template <class T> constexpr float fullOf()
{
    if constexpr (std::is_same_v<T, float>)
        return 1.0f;
    else
        return float(std::numeric_limits<T>::max());
}

// Gives -1, 0 or 1, used as the walking direction along an axis.
inline int sgn(int v)
{
    return (v > 0) - (v < 0);
}

// Squared distances from the edge point P into one part of an edge pixel's
// window; other edge pixels bound a quadrant and end a row or column.
inline void spreadEdgeDistance(float* dist, const std::uint8_t* cls, int W, int x0, int y0, float Px, float Py,
                               int xlim, int ylim, float cap)
{
    // Keeps the smallest squared distance seen, so the order in which edge pixels spread doesn't
    // change a minimum. It returns this point's own distance, not the stored one, because the walk
    // must end by its own reach.
    const auto update = [&](int c, int r) {
        const float a = float(c) - Px, b = float(r) - Py;
        const float q = a * a + b * b;
        float& v = dist[std::size_t(r) * std::size_t(W) + std::size_t(c)];
        if (q < v)
            v = q;
        return q;
    };
    const auto edge = [&](int c, int r) { return cls[std::size_t(r) * std::size_t(W) + std::size_t(c)] == 2; };
    // The limits choose the shape of the walk: both differing from (x0, y0) give a quadrant, one
    // gives a row or column, none the pixel itself.
    const int dx = sgn(xlim - x0), dy = sgn(ylim - y0);
    if (dx != 0 && dy != 0) {
        int xc = xlim, yr = ylim;
        for (int c = x0 + dx; dx > 0 ? c <= xc : c >= xc; c += dx) {
            int i = 0;
            for (int r = y0 + dy; dy > 0 ? r <= yr : r >= yr; r += dy, ++i) {
                if (edge(c, r)) {
                    // k and i count columns and rows from the quadrant's first pixel. An edge
                    // pixel more along the rows (k = 1, i = 3) ends this and later columns at its
                    // row, one more along the columns ends the walk at its column, and one on the
                    // diagonal does both. The edge pixel itself still gets a distance here, unlike
                    // in the straight walks below.
                    const int k = std::abs(c - (x0 + dx));
                    if (k <= i)
                        yr = r;
                    if (k >= i)
                        xc = c;
                }
                // Distances only grow further along the column, so the rest of it can be skipped.
                if (update(c, r) > cap)
                    break;
            }
        }
    } else if (dx != 0) {
        for (int c = x0 + dx; dx > 0 ? c <= xlim : c >= xlim; c += dx) {
            if (edge(c, y0) || update(c, y0) > cap)
                break;
        }
    } else if (dy != 0) {
        for (int r = y0 + dy; dy > 0 ? r <= ylim : r >= ylim; r += dy) {
            if (edge(x0, r) || update(x0, r) > cap)
                break;
        }
    } else {
        update(x0, y0);
    }
}

// One block: alpha in data; the highlight map into data and the shadow map
// into data2 at the pixels of t. False when cancelled.
template <class T>
bool reliefBlock(T* data, T* data2, int W, int H, const DataStorage::Region& t, const BaseEmboss::EffectParams& p,
                 const std::atomic<int>* cancel, LayerEffect::Buffers& buffers)
{
    namespace Steps = EffectSteps;
    const std::size_t n = std::size_t(W) * std::size_t(H);
    const int pos = p.position;
    // The cast turns negative positions into large numbers, so one test catches both ends; an
    // unknown position gives empty maps.
    if (unsigned(pos) > 2u) {
        for (const IRect& r : t.rects())
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    data[std::size_t(y) * W + x] = T(0);
                    data2[std::size_t(y) * W + x] = T(0);
                }
        return true;
    }
    const float V = fullOf<T>();
    // The alpha at which the shape's edge lies, border being a percentage: 50 gives 127.5 in 8
    // bits.
    const float K = float(p.border) * 0.01f * V;
    const Relief rel = reliefOf(p.size, p.smooth, pos);
    const float J = rel.J, cap = rel.cap;
    const int R = rel.R;
    // The class assumed beyond the block. For Outside it equals the drawn class, so the block's
    // border makes no edge; for the other positions a shape touching the border has an edge there.
    const std::uint8_t out = pos == LayerEffect::Outside ? 1 : 0;
    std::uint8_t* cls = buffers.template getBuffer<std::uint8_t>("Mask_buf", n, true);
    float* dist = buffers.template getBuffer<float>("Float_buf", n, true);
    const auto alpha = [&](int x, int y) { return float(data[std::size_t(y) * W + x]); };
    const auto at = [&](int x, int y) -> std::uint8_t& { return cls[std::size_t(y) * W + x]; };

    // 1. Classes.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (Steps::cancelled(cancel))
                return false;
            const float a = alpha(x, y);
            // Class 1 is the side the band belongs to: below the threshold for Outside, at or
            // above it otherwise. Distances start at J squared, so a pixel no edge reaches ends up
            // at J, just outside the band.
            at(x, y) = pos == LayerEffect::Outside ? (a < K ? 1 : 0) : (a >= K ? 1 : 0);
            dist[std::size_t(y) * W + x] = J * J;
        }
    // 2. Edge pixels: inside, next to outside (beyond the block counts as out).
    const auto classOf = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return out;
        return at(x, y);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (Steps::cancelled(cancel))
                return false;
            if (at(x, y) != 1)
                continue;
            // Marking in place doesn't disturb the scan, as the neighbours are only compared with
            // 0 and the marks turn 1 into 2.
            if (classOf(x - 1, y) == 0 || classOf(x + 1, y) == 0 || classOf(x, y - 1) == 0 || classOf(x, y + 1) == 0)
                at(x, y) = 2;
        }
    // 3. Distances from sub-pixel edge points.
    const auto alphaOrZero = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 0.0f;
        return alpha(x, y);
    };
    // Beyond the block counts as an edge pixel, which keeps the diagonal walks from starting
    // there.
    const auto diagonal = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 2;
        return at(x, y);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (Steps::cancelled(cancel))
                return false;
            if (at(x, y) != 2)
                continue;
            const float a = alpha(x, y), dk = a - K;
            const int cL = classOf(x - 1, y), cR = classOf(x + 1, y), cU = classOf(x, y - 1), cD = classOf(x, y + 1);
            float ox = 0, oy = 0;
            // Interpolates where alpha crosses K between the two pixels. With K = 127.5, a = 200
            // and 50 to the right, ox = 72.5 / 150, about 0.48 of a pixel to the right. If both
            // neighbours or neither are outside, the offset on that axis stays 0.
            if (cL == 0 && cR != 0)
                ox = -dk / (a - alphaOrZero(x - 1, y));
            else if (cL != 0 && cR == 0)
                ox = dk / (a - alphaOrZero(x + 1, y));
            if (cU == 0 && cD != 0)
                oy = -dk / (a - alphaOrZero(x, y - 1));
            else if (cU != 0 && cD == 0)
                oy = dk / (a - alphaOrZero(x, y + 1));
            if (std::fabs(ox) > 1e-6f && std::fabs(oy) > 1e-6f) {
                // The point of the straight edge through (ox, 0) and (0, oy) nearest the centre.
                const float l = std::sqrt(ox * ox + oy * oy), f = ox / l;
                // The foot of the perpendicular from the centre: offsets 0.5 and 0.5 give (0.25,
                // 0.25).
                const float nx = (oy / l) * (f * oy), ny = (f * oy) * f;
                ox = nx;
                oy = ny;
            }
            const float Px = float(x) + ox, Py = float(y) + oy;
            // The window is cut to the block here because spreadEdgeDistance does no bounds checks
            // of its own.
            const int xl = std::max(x - R, 0), xr = std::min(x + R, W - 1);
            const int yt = std::max(y - R, 0), yb = std::min(y + R, H - 1);
            const int cUL = diagonal(x - 1, y - 1), cUR = diagonal(x + 1, y - 1);
            const int cDL = diagonal(x - 1, y + 1), cDR = diagonal(x + 1, y + 1);
            // The window is covered in up to eight parts plus the pixel itself. A direction whose
            // neighbour is also an edge pixel is left to that neighbour, and a quadrant is walked
            // only if the diagonal and both sides next to it are free of edge pixels.
            if (cU != 2) {
                if (cL != 2 && cUL != 2)
                    spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xl, yt, cap);
                if (y > 0)
                    spreadEdgeDistance(dist, cls, W, x, y, Px, Py, x, yt, cap);
            }
            if (cR != 2 && cU != 2 && cUR != 2)
                spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xr, yt, cap);
            if (cL != 2 && x > 0)
                spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xl, y, cap);
            spreadEdgeDistance(dist, cls, W, x, y, Px, Py, x, y, cap);
            if (cR != 2 && x < W - 1)
                spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xr, y, cap);
            if (cD != 2) {
                if (cL != 2 && cDL != 2)
                    spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xl, yb, cap);
                if (y < H - 1)
                    spreadEdgeDistance(dist, cls, W, x, y, Px, Py, x, yb, cap);
            }
            if (cR != 2 && cD != 2 && cDR != 2)
                spreadEdgeDistance(dist, cls, W, x, y, Px, Py, xr, yb, cap);
        }
    // 4. Signed distance, positive on the opaque side.
    for (std::size_t i = 0; i < n; ++i) {
        if (Steps::cancelled(cancel))
            return false;
        const float m = std::sqrt(dist[i]);
        // Class 0 is the opaque side for Outside, the other classes are for the rest. isUp changes
        // only the sign and so the slope's direction; the band below uses the absolute distance.
        const bool positive = pos == LayerEffect::Outside ? cls[i] == 0 : cls[i] != 0;
        float d = positive ? m : -m;
        dist[i] = p.isUp ? d : -d;
    }
    // 5. Gradient: smoothed copies across each axis, then the derivative along it.
    const GradientTaps taps = gradientTaps(rel.g);
    const int N = taps.N;
    float* Gx = buffers.template getBuffer<float>("Float_buf2", n, true);
    float* Gy = buffers.template getBuffer<float>("Float_buf3", n, true);
    float* Vs = buffers.template getBuffer<float>("Float_buf4", n, true);
    float* Hs = buffers.template getBuffer<float>("Float_buf5", n, true);
    const auto cx = [&](int x) { return std::clamp(x, 0, W - 1); };
    const auto cy = [&](int y) { return std::clamp(y, 0, H - 1); };
    // The derivative reads up to N - 1 pixels to either side of t, so the smoothed copies must
    // exist there too. Reads past the block repeat its border pixels.
    DataStorage::Region P = EffectSteps::grown(t, N);
    P.clip(IRect{0, 0, W, H});
    for (const IRect& r : P.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // Vs is smoothed down the columns and Hs along the rows; dividing by the tap sum Z
                // keeps a constant area at its value.
                const float c = dist[std::size_t(y) * W + x];
                float v = taps.k[0] * c, h = taps.k[0] * c;
                for (int j = 1; j < N; ++j) {
                    v += taps.k[j] * (dist[std::size_t(cy(y - j)) * W + x] + dist[std::size_t(cy(y + j)) * W + x]);
                    h += taps.k[j] * (dist[std::size_t(y) * W + cx(x - j)] + dist[std::size_t(y) * W + cx(x + j)]);
                }
                Vs[std::size_t(y) * W + x] = v / taps.Z;
                Hs[std::size_t(y) * W + x] = h / taps.Z;
            }
    for (const IRect& r : t.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // Each derivative runs across the direction already smoothed: Gx along x from Vs,
                // Gy along y from Hs. Opposite samples are subtracted, so a flat stretch gives 0.
                float gx = 0, gy = 0;
                for (int j = 1; j < N; ++j) {
                    gx += taps.d[j] * (Vs[std::size_t(y) * W + cx(x - j)] - Vs[std::size_t(y) * W + cx(x + j)]);
                    gy += taps.d[j] * (Hs[std::size_t(cy(y - j)) * W + x] - Hs[std::size_t(cy(y + j)) * W + x]);
                }
                Gx[std::size_t(y) * W + x] = gx;
                Gy[std::size_t(y) * W + x] = gy;
            }
    // 6. Shading.
    const float a = float(double(p.angle) * 3.14159265358979323846 / 180.0);
    // The light's angle from the vertical, which makes (Lx, Ly, Lz) a unit vector. Angle 0 and
    // altitude 30 give about (-0.87, 0, 0.5); altitude 90 gives light from straight above.
    const float b = float(double(90 - p.altitude) * 3.14159265358979323846 / 180.0);
    const float Lx = -std::cos(a) * std::sin(b), Ly = std::sin(a) * std::sin(b), Lz = std::cos(b);
    // A larger depth shrinks the normal's z part and steepens the relief: depth 10 gives 1, depth
    // 20 gives 0.5. Depth 0 has no usable factor, and the test before the shading leaves such
    // pixels at 0.
    const float fz = 1.0f / (float(p.depth) * 0.1f);
    const float g = float(rel.g);
    for (const IRect& r : t.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (Steps::cancelled(cancel))
                    return false;
                const std::size_t i = std::size_t(y) * W + x;
                const float e = std::fabs(dist[i]);
                const int c = cls[i];
                // w is the coverage of the band, and -1 means outside it. It fades over the last
                // pixel, so J = 5 and e = 4.6 give 0.4. For positions other than Centre, the first
                // pixel across the edge gets 1 - e, which softens the rim.
                float w = -1.0f;
                if (e < J && (pos == LayerEffect::Centre || c != 0))
                    w = e > J - 1.0f ? std::max(0.0f, J - e) : 1.0f;
                else if (pos != LayerEffect::Centre && c == 0 && e < 1.0f)
                    w = 1.0f - e;
                float h = 0, s = 0;
                if (w >= 0.0f && p.depth != 0) {
                    const float gx = Gx[i] / g, gy = Gy[i] / g, q = gx * gx + gy * gy;
                    // The slope forms the x and y parts of a unit normal, which leaves sqrt(1 - q)
                    // for z; with q above 1 there is no such normal and both maps stay 0. After
                    // the depth scaling the normal is normalised again, and the sign of L sends
                    // the pixel to the highlight or the shadow.
                    if (q <= 1.0f) {
                        const float nz = std::sqrt(1.0f - q) * fz;
                        const float L = (gx * Lx + gy * Ly + nz * Lz) / std::sqrt(q + nz * nz);
                        h = std::max(L, 0.0f) * w;
                        s = std::max(-L, 0.0f) * w;
                    }
                }
                if constexpr (std::is_same_v<T, float>) {
                    data[i] = std::clamp(h, 0.0f, 1.0f);
                    data2[i] = std::clamp(s, 0.0f, 1.0f);
                } else {
                    // Truncates rather than rounds, so half strength in 8 bits is 127.
                    data[i] = T(std::clamp(std::trunc(h * V), 0.0f, V));
                    data2[i] = T(std::clamp(std::trunc(s * V), 0.0f, V));
                }
            }
    return true;
}

// H <- max(H - S, 0), S <- max(S - H, 0) over rect; uniform tile pairs
// wholly inside stay uniform.
template <class T>
void splitHighlightShadow(DataStorage::DataChannel& Hc, DataStorage::DataChannel& Sc, const IRect& rect)
{
    // Always subtracts the smaller from the larger, so unsigned samples can't wrap: 200 and 50
    // become 150 and 0, equal values become 0 and 0. The difference must be taken before the other
    // value is cleared.
    const auto split = [](T& h, T& s) {
        if (h > s) {
            h = T(h - s);
            s = T(0);
        } else {
            s = T(s - h);
            h = T(0);
        }
    };
    const int c0 = rect.left / 64, r0 = rect.top / 64;
    const int c1 = std::min((rect.right + 63) / 64, Hc.tilesX()), r1 = std::min((rect.bottom + 63) / 64, Hc.tilesY());
    DataStorage::TileIteratorRW ih(&Hc), is(&Sc);
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const int n = Hc.tileNumber(col, row);
            const IRect tr = Hc.tileRect(n);
            const IRect part = IRect::intersected(tr, rect);
            if (part.isEmpty())
                continue;
            // A uniform pair gives one result for the whole tile, but only if rect covers it
            // completely; otherwise the fill would change pixels outside.
            if (part == tr && Hc.isTileUniform(n) && Sc.isTileUniform(n)) {
                T h{}, s{};
                Hc.getTileValue(n, &h);
                Sc.getTileValue(n, &s);
                split(h, s);
                Hc.fillTile(n, &h);
                Sc.fillTile(n, &s);
                continue;
            }
            ih.moveTo(col, row);
            is.moveTo(col, row);
            T* ph = ih.tile.template dataAs<T>();
            T* ps = is.tile.template dataAs<T>();
            for (int y = part.top; y < part.bottom; ++y) {
                // Folds the tile's left edge into the row offset so that x can stay in channel
                // coordinates: for a tile at left 64, row 3 gives o = 128, and x = 70 is sample
                // 198.
                const int o = (y - tr.top) * 64 - tr.left;
                for (int x = part.left; x < part.right; ++x)
                    split(ph[o + x], ps[o + x]);
            }
        }
}

} // namespace Orvik::Document::EmbossDetail

namespace Orvik::Document {

// area is in and out, and is already grown when an empty dirty region ends the call. Until the
// blur is finished only scratch storage is written, so a cancel up to then leaves the target's
// pixels as they were.
template <class T>
void renderEmboss(const DataStorage::ChannelRegion& dirty, IRect& area, const DataStorage::DataChannel& layerAlpha,
                  DataStorage::PixelPlane& target, const BaseEmboss::EffectParams& p, const std::atomic<int>* cancel,
                  LayerEffect::Buffers& buffers)
{
    using namespace EmbossDetail;
    using DataStorage::ChannelSet;
    using DataStorage::Region;
    namespace Steps = EffectSteps;
    const int g = std::clamp(p.smooth, 2, 15);
    const int M = BaseEmboss::Margin(p.size, p.smooth);
    const IRect E = layerAlpha.rect();
    area = IRect{area.left - M, area.top - M, area.right + M, area.bottom + M};
    area &= E;
    const Region U = dirty.totalRegion();
    if (U.isEmpty())
        return;
    // The pixels to redraw: a changed alpha affects the relief up to M away.
    Region O = Steps::grown(U, M);
    O.clip(area);
    if (O.isEmpty())
        return;
    // The blur of the maps needs a surround of smooth pixels, which is three times its sigma, so
    // the relief is computed over A, although only O reaches the target.
    const Region A = Steps::grown(O, p.smooth).clipped(E);
    const IRect BA = A.boundingRect();

    const ChannelSet maps((1u << 10) | (1u << 11));
    DataStorage::PixelPlane& S = *buffers.GetPlane("tmp_pp", typeCode<T>(), layerAlpha.size(), maps, true);
    DataStorage::DataChannel& Hc = *S.getWritableChannel(10);
    DataStorage::DataChannel& Sc = *S.getWritableChannel(11);

    // The block size bounds the work buffers, which would otherwise have to hold all of BA.
    const int bw = StrokeDetail::blockLength(BA.width()), bh = StrokeDetail::blockLength(BA.height());
    for (int by = BA.top; by < BA.bottom; by += bh)
        for (int bx = BA.left; bx < BA.right; bx += bw) {
            if (Steps::cancelled(cancel))
                return;
            Region t = A.clipped(IRect{bx, by, bx + bw, by + bh});
            if (t.isEmpty())
                continue;
            // What drawing t has to read: g more pixels for the gradient, then size more for the
            // edges whose distances count there. Only t itself is written, so neighbouring blocks
            // overlap in reading but not in writing.
            const Region u = Steps::grown(t, g).clipped(E);
            const IRect B = Steps::grown(u, p.size).clipped(E).boundingRect();
            const int W = B.width(), H = B.height();
            const std::size_t n = std::size_t(W) * std::size_t(H);
            // From here t is in block coordinates, with B's corner as the origin; dst below moves
            // the result back.
            t = DataStorage::offsetRegion(t, IPoint{-B.left, -B.top});
            T* data = buffers.template getBuffer<T>("Data_buf", n, true);
            T* data2 = buffers.template getBuffer<T>("Data_buf2", n, true);
            DataStorage::getData(layerAlpha, B, data, unsigned(std::size_t(W) * sizeof(T)));
            // False means cancelled, with the maps of this block incomplete, so nothing of it is
            // stored.
            if (!reliefBlock<T>(data, data2, W, H, t, p, cancel, buffers))
                return;
            const IRect tb = t.boundingRect();
            const std::size_t start = std::size_t(tb.top) * W + std::size_t(tb.left);
            const IRect dst = tb.translated(B.left, B.top);
            DataStorage::setData(Hc, dst, data + start, unsigned(std::size_t(W) * sizeof(T)));
            DataStorage::setData(Sc, dst, data2 + start, unsigned(std::size_t(W) * sizeof(T)));
        }

    // Runs after the last block so that it smooths across block borders. A smooth of 6 gives sigma
    // 2; 0 skips the step, as there is nothing to widen.
    if (p.smooth > 0) {
        const float sigma = float(p.smooth) / 3.0f;
        DataStorage::blurPlaneChannels<T>(S, S, sigma, sigma, BA, maps, E, nullptr, true, false);
        if (Steps::cancelled(cancel))
            return;
    }

    // The shadow part is drawn in a plane sharing the target's channels,
    // whose colour channels and alpha are the target's 18 + k and 16.
    DataStorage::PixelPlane V(target);
    const ChannelSet model = colorModelChannels(colorModelOfPlane(target));
    if (target.hasChannel(18)) {
        int s = 18;
        // s advances even for a model channel that V lacks, so 18 + k always belongs to the k-th
        // channel of the model. The loop that hands the channels back below counts in the same
        // way.
        for (int c : model) {
            if (V.hasChannel(c))
                V.exchangeChannel(s, V, c);
            ++s;
        }
        V.exchangeChannel(16, V, 13);
    }
    const DataStorage::ColorExchange& hi = p.highlightColor;
    const DataStorage::ColorExchange& sh = p.shadowColor;
    const DataStorage::ChannelRegion C(O, dirty.channels());
    // Highlight and shadow take the target's colour format and profile alike.
    Steps::fillColour(target, C, O, hi);
    Steps::fillColour(V, C, O, sh);

    // Split after the blur, since smoothing makes the two maps overlap again, and only over O,
    // because the surround in A has served its purpose.
    for (const IRect& r : O.rects())
        splitHighlightShadow<T>(Hc, Sc, r);
    // The split maps pass to the two alphas converted to their element type.
    DataStorage::DataChannel* ta = target.getWritableChannel(13);
    DataStorage::DataChannel* va = V.hasChannel(13) ? V.getWritableChannel(13) : nullptr;
    // Without an alpha of its own V gets one of the same element type as the target's, so that the
    // shadow map has somewhere to go.
    if (!va && ta) {
        V.addChannel(13, ta->type());
        va = V.getWritableChannel(13);
    }
    for (const IRect& r : O.rects()) {
        if (ta)
            ta->copyRect(Hc, r, IPoint{r.left, r.top});
        if (va)
            va->copyRect(Sc, r, IPoint{r.left, r.top});
    }
    if (Steps::cancelled(cancel))
        return;
    // Hands over what was drawn in V: its alpha goes to the target's channel 16 and its colours to
    // 18 + k, the reverse of the exchange made above.
    target.exchangeChannel(16, V, 13);
    int s = 18;
    for (int c : model) {
        if (V.hasChannel(c))
            target.exchangeChannel(s, V, c);
        ++s;
    }
    // The effect draws nothing outside area, so both alphas, 13 and 16, are refilled over the rest
    // of the layer's rectangle; -1 ends the list of ids.
    Region Z(E);
    Z.subtract(area);
    if (!Z.isEmpty()) {
        const int ids[] = {13, 16, -1};
        target.fillRegion(Z, nullptr, DataStorage::PixelFormat(ids, target.defaultType()));
    }
}

} // namespace Orvik::Document
