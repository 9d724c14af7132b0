// The demosaic kernels against whole-image references of their formulas
// written plainly here in double, on random mosaics (borders included), and
// their plane passes on the edge cases: uniform scenes, narrow planes left
// alone, edge directions, ties, clamps, the staggered resampling's size.

#include "fileformats/raw/develop/DemosaicKernels.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::ISize;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelFormat;
using Orvik::DataStorage::PixelPlane;

// An image held in memory as rows of n floats per pixel.
struct Image {
    // The loops in this test count rows and columns from 0, and n is 3 for the red, green, blue
    // kernels and 4 for the GMCY one.
    int w = 0, h = 0, n = 3;
    std::vector<float> v;
    // The samples start at 0, so a reference result that a loop forgot to fill would read as black
    // rather than as NaN.
    Image(int w, int h, int n) : w(w), h(h), n(n), v(std::size_t(w) * h * n, 0.0f) {}
    // Takes row before column and checks no bounds. With w = 4 and n = 3, at(1, 2, 1) is element
    // (1 * 4 + 2) * 3 + 1 = 19.
    float& at(int y, int x, int k) { return v[(std::size_t(y) * w + x) * n + k]; }
};

// Lets a kernel read and write one image in place: read() and write() reach the same memory, so
// once a row is written its mosaic samples are gone. Tests therefore compute the reference, or
// copy the input to a plane, before running the kernel.
class ImageRows : public RowStream {
public:
    explicit ImageRows(Image& image) : image_(image) {}
    void read(int y, float* p) override
    {
        // Copies one whole row of w * n floats, so p must have room for that many.
        std::copy_n(&image_.at(y, 0, 0), image_.w * image_.n, p);
    }
    void write(int y, const float* p) override { std::copy_n(p, image_.w * image_.n, &image_.at(y, 0, 0)); }

private:
    // Held by reference, so the image must outlive the stream and results appear directly in it.
    Image& image_;
};

// A mosaic: each pixel's own channel random in [0, 1), the others NaN so a
// kernel that reads them shows it.
Image randomMosaic(int w, int h, int n, const std::function<int(int, int)>& colour, unsigned seed)
{
    // A fixed seed gives the same mosaic on each run, so a failing pixel can be found again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    Image m(w, h, n);
    // One number is drawn per pixel, in row order, because the draw happens just for the pixel's
    // own channel. Changing the loop order would change each fixture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < n; ++k)
                m.at(y, x, k) = k == colour(x, y) ? d(rng) : NAN;
    return m;
}

// Negative values become 0. A NaN fails the comparison too and also comes out as 0.
double clamp0(double v)
{
    return v > 0 ? v : 0;
}

// ---- Bayer ----------------------------------------------------------------

const std::uint8_t kRggb[16] = {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2};
// Eight rows of two columns, looked up as (y & 7) * 2 + (x & 1). Here even rows read 1, 2 and odd
// rows 0, 1, where 1 is green.
const std::uint8_t kGbrg[16] = {1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1};

// flippedTies: equal sums go the other way, to show a fixture's ties matter.
Image bayerReference(Image& in, const std::uint8_t* pat, bool flippedTies = false)
{
    // Works on whole-image grids, one stage after another. Each stage reads one row below the one
    // it fills, so the first runs to row H + 6 and each later one stops a row earlier, down to H.
    // The 8 extra rows hold these rows below the image.
    const int W = in.w, H = in.h, N = H + 8;
    // Rows above the image fold to the row of the same parity: -1 becomes 1 and -2 becomes 0. The
    // colour at that place stays the same.
    auto m = [](int r) { return r < 0 ? (r & 1) : r; };
    // Columns outside move inwards by 2, which keeps the colour: -1 becomes 1, W becomes W - 2.
    // This serves up to two columns beyond each side, the furthest any stage looks.
    auto cm = [&](int x) { return x < 0 ? x + 2 : x >= W ? x - 2 : x; };
    auto colour = [&](int x, int r) { return int(pat[(m(r) & 7) * 2 + (x & 1)]); };
    // Rows below the image step back by 2 until they are inside. With H = 8, row 11 becomes 9 and
    // then 7, the same parity and so the same colour.
    auto raw = [&](int r, int x) {
        r = m(r);
        while (r >= H)
            r -= 2;
        x = cm(x);
        return double(in.at(r, x, colour(x, r)));
    };
    using Row3 = std::vector<std::array<double, 3>>;
    // dH and dV hold, for each channel k, the pixel's own value minus its estimate of k, from
    // horizontal and vertical neighbours. An estimate is thus own value minus difference, and the
    // own channel's entry is 0. est holds the final values of channels that were not measured.
    std::vector<Row3> dH(N, Row3(W)), dV(N, Row3(W)), est(N, Row3(W));
    std::vector<std::vector<double>> gh(N, std::vector<double>(W)), gv = gh, sh = gh, sv = gh;
    std::vector<std::vector<int>> bits(N, std::vector<int>(W));
    auto H3 = [&](int r, int x) -> std::array<double, 3>& { return dH[m(r)][cm(x)]; };
    auto V3 = [&](int r, int x) -> std::array<double, 3>& { return dV[m(r)][cm(x)]; };
    auto E = [&](int r, int x) -> std::array<double, 3>& { return est[m(r)][cm(x)]; };
    // Value of channel k at (r, x): measured for its own colour, else estimated.
    auto P = [&](int r, int x, int k) { return k == colour(x, r) ? raw(r, x) : E(r, x)[k]; };
    // Weight of a neighbour by how much the values along its side differ: 1 for no difference, 0.5
    // for 2/255, and about 0.008 for a difference of 1. It never reaches 0, so the sums of weights
    // used as divisors stay positive.
    auto w = [](double d) { return 1.0 / (1.0 + 127.5 * d); };
    for (int r = 0; r <= H + 6; ++r)
        for (int x = 0; x < W; ++x) {
            // Clears the three entries so that the own channel stays 0. Green pixels get their
            // other two in the next stage.
            dH[r][x] = dV[r][x] = {0, 0, 0};
            if (colour(x, r) == 1)
                continue;
            // Own value minus the mean of the two greens in the row. With 0.5 between greens of
            // 0.2 and 0.4 the difference is 0.5 - 0.3 = 0.2.
            dH[r][x][1] = raw(r, x) - (raw(r, x - 1) + raw(r, x + 1)) / 2;
            dV[r][x][1] = raw(r, x) - (raw(r - 1, x) + raw(r + 1, x)) / 2;
        }
    for (int r = 0; r <= H + 5; ++r)
        for (int x = 0; x < W; ++x) {
            if (colour(x, r) != 1)
                continue;
            // e is the colour beside this green in its row, o the one above and below it. Red and
            // blue are 0 and 2, so 2 - e swaps them.
            const int e = colour(x + 1, r), o = 2 - e;
            // The row neighbours hold e minus green, so the negated mean is green minus e, the
            // form a green pixel needs. Both the dH and dV versions use the same positions, since
            // e occurs just to the left and right, but each reads its own grid.
            dH[r][x][e] = -(H3(r, x - 1)[1] + H3(r, x + 1)[1]) / 2;
            dH[r][x][o] = -(H3(r + 1, x)[1] + H3(r - 1, x)[1]) / 2;
            dV[r][x][e] = -(V3(r, x - 1)[1] + V3(r, x + 1)[1]) / 2;
            dV[r][x][o] = -(V3(r + 1, x)[1] + V3(r - 1, x)[1]) / 2;
        }
    for (int r = 0; r <= H + 4; ++r)
        for (int x = 0; x < W; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            const int o = 2 - c;
            dH[r][x][c] = dV[r][x][c] = 0;
            // At a green neighbour the entries are green minus o and green minus c, so subtracting
            // them leaves c minus o, which is what this pixel stores. Here the two grids do differ
            // in position: dH looks left and right, dV up and down. The greens must be complete
            // before this stage.
            dH[r][x][o] = ((H3(r, x + 1)[o] - H3(r, x + 1)[c]) + (H3(r, x - 1)[o] - H3(r, x - 1)[c])) / 2;
            dV[r][x][o] = ((V3(r + 1, x)[o] - V3(r + 1, x)[c]) + (V3(r - 1, x)[o] - V3(r - 1, x)[c])) / 2;
        }
    // Measures how much the differences vary along each direction. At the image sides both
    // neighbours fold onto the same pixel, so the value there is 0: at x = 0, column -1 becomes
    // column 1.
    for (int r = 0; r <= H + 3; ++r) {
        for (int x = 0; x < W; ++x) {
            gh[r][x] = gv[r][x] = 0;
            for (int k = 0; k < 3; ++k) {
                gh[r][x] += std::fabs(H3(r, x + 1)[k] - H3(r, x - 1)[k]);
                gv[r][x] += std::fabs(V3(r + 1, x)[k] - V3(r - 1, x)[k]);
            }
        }
        // A separate pass over the row, because the sum at x needs the gradient at x + 1, which
        // the loop above has not filled until it ends.
        for (int x = 0; x < W; ++x) {
            sh[r][x] = gh[r][cm(x - 1)] + gh[r][x] + gh[r][cm(x + 1)];
            sv[r][x] = gv[r][cm(x - 1)] + gv[r][x] + gv[r][cm(x + 1)];
        }
    }
    for (int r = 0; r <= H + 2; ++r)
        for (int x = 0; x < W; ++x) {
            // Adding three rows of three-column sums gives a 3 x 3 window. The row above row 0
            // folds to row 1.
            const double v = sv[m(r - 1)][x] + sv[r][x] + sv[r + 1][x], h = sh[m(r - 1)][x] + sh[r][x] + sh[r + 1][x];
            // A 1 means the vertical differences vary more, so colours are taken along the row.
            // Equal sums give 0, the vertical choice, unless flippedTies is set.
            bits[r][x] = flippedTies ? v >= h : v > h;
        }
    // Final green at red and blue pixels, from the direction chosen in bits. The later steps read
    // it at their neighbours, so it must be complete down to row H + 1 first.
    for (int r = 0; r <= H + 1; ++r)
        for (int x = 0; x < W; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            const double v = raw(r, x);
            double ga, gb, ca, cb;
            // ga and gb are the adjacent greens on the two sides, ca and cb the samples of the
            // pixel's own colour two steps away on the same sides.
            if (bits[r][x]) {
                ga = raw(r, x + 1), gb = raw(r, x - 1), ca = raw(r, x + 2), cb = raw(r, x - 2);
            } else {
                ga = raw(r + 1, x), gb = raw(r - 1, x), ca = raw(r + 2, x), cb = raw(r - 2, x);
            }
            // The difference between the two greens counts for both sides alike; the step in the
            // own colour decides which side weighs more.
            const double wa = w(std::fabs(ga - gb) + std::fabs(ca - v)), wb = w(std::fabs(ga - gb) + std::fabs(cb - v));
            // Each side gives green minus the own colour halfway towards it. With v = 0.4, both
            // greens 0.5, ca = 0.4 and cb = 0.8, the sides give 0.1 and -0.1 with weights 1 and
            // 1/52, so g is about 0.496. The smooth side wins over the one with the step.
            const double g = v + (wa * (ga - (v + ca) / 2) + wb * (gb - (v + cb) / 2)) / (wa + wb);
            // Rows 0 and 1 keep negative values here, and so does row 0 for the third colour
            // further down. Clamping them as well would change what the neighbouring rows compute
            // from them.
            est[r][x][1] = r < 2 ? g : clamp0(g);
        }
    // The remaining colour at red and blue pixels. The four diagonal neighbours measured it, and
    // their green comes from the stage above.
    for (int r = 0; r <= H; ++r)
        for (int x = 0; x < W; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            const int o = 2 - c;
            const double v = raw(r, x);
            // Neighbours 0 and 1 lie on one diagonal, 2 and 3 on the other. The k < 2 test below
            // relies on this order, and fr, fx hold the same directions two steps out.
            const int nr[4] = {r - 1, r + 1, r - 1, r + 1}, nx[4] = {x + 1, x - 1, x - 1, x + 1};
            const int fr[4] = {r - 2, r + 2, r - 2, r + 2}, fx[4] = {x + 2, x - 2, x - 2, x + 2};
            const double u = std::fabs(P(nr[1], nx[1], o) - P(nr[0], nx[0], o));
            const double t = std::fabs(P(nr[2], nx[2], o) - P(nr[3], nx[3], o));
            double num = 0, den = 0;
            for (int k = 0; k < 4; ++k) {
                // The weight combines the difference along the neighbour's diagonal with the step
                // in the pixel's own colour in that direction.
                const double wk = w((k < 2 ? u : t) + std::fabs(raw(fr[k], fx[k]) - v));
                num += wk * (P(nr[k], nx[k], o) - P(nr[k], nx[k], 1));
                den += wk;
            }
            // Adds the weighted mean of colour minus green at the diagonals to this pixel's own
            // green, so detail found in green carries over.
            const double value = est[r][x][1] + num / den;
            est[r][x][o] = r < 1 ? value : clamp0(value);
        }
    Image out(W, H, 3);
    // Red and blue pixels copy their measured value and two estimates. Green pixels still need red
    // and blue, which are worked out here directly and read by no other pixel.
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            const int c = colour(x, r);
            if (c != 1) {
                for (int k = 0; k < 3; ++k)
                    out.at(r, x, k) = float(P(r, x, k));
                continue;
            }
            const double g = raw(r, x);
            int ar, ax, br, bx, fa, fb;
            // a and b are the two neighbours along the chosen direction; fa and fb tell the
            // weights below whether to look two rows or two columns away for green.
            if (bits[r][x])
                ar = br = r, ax = x + 1, bx = x - 1, fa = 0, fb = 0;
            else
                ar = r + 1, br = r - 1, ax = bx = x, fa = 1, fb = 1;
            // The colour measured at neighbour a. Neighbour b measures the same one, so d compares
            // two measured samples.
            const int q = colour(ax, ar);
            const double d = std::fabs(P(br, bx, q) - P(ar, ax, q));
            const double wa = w(d + std::fabs((fa ? raw(r + 2, x) : raw(r, x + 2)) - g));
            const double wb = w(d + std::fabs((fb ? raw(r - 2, x) : raw(r, x - 2)) - g));
            out.at(r, x, 1) = float(g);
            // One of the two colours was measured at both neighbours and the other estimated
            // there; P picks the right source. The result is clamped in each row, unlike the
            // estimates in the first rows.
            for (int k : {0, 2})
                out.at(r, x, k) = float(clamp0(
                    g + (wa * (P(ar, ax, k) - P(ar, ax, 1)) + wb * (P(br, bx, k) - P(br, bx, 1))) / (wa + wb)));
        }
    return out;
}

// The size check ends just this helper when it fails, not the test that called it.
void expectNear(Image& a, Image& b, double tolerance)
{
    ASSERT_EQ(a.v.size(), b.v.size());
    int bad = 0;
    // The negated <= also catches NaN, since a comparison with NaN is false, so an unfilled or
    // wrongly read sample counts as bad. The first four are printed and the rest just counted.
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int k = 0; k < a.n; ++k)
                if (!(std::fabs(a.at(y, x, k) - b.at(y, x, k)) <= tolerance) && ++bad < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << k << ": " << a.at(y, x, k)
                                  << " vs " << b.at(y, x, k);
    EXPECT_EQ(bad, 0);
}

// Compares the kernel with the reference for two patterns. The 4 x 8 size lies just above the
// sizes the plane pass leaves alone further down (12 x 7 and 3 x 12), and 9 x 13 has odd sides
// that end within a 2 x 2 cell.
TEST(RawDemosaic, BayerEqualsReference)
{
    for (const std::uint8_t* pat : {kRggb, kGbrg})
        for (ISize size : {ISize{4, 8}, ISize{9, 13}, ISize{37, 22}}) {
            Image mosaic = randomMosaic(size.width, size.height, 3,
                                        [&](int x, int y) { return pat[(y & 7) * 2 + (x & 1)]; }, 7u + size.width);
            // Must come before the kernel, which overwrites the mosaic in place.
            Image expected = bayerReference(mosaic, pat);
            ImageRows rows(mosaic);
            demosaicBayerRows(rows, size.width, size.height, pat);
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
            expectNear(mosaic, expected, 1e-5);
        }
}

// ---- 6 x 6 ----------------------------------------------------------------

const std::uint8_t kXTrans[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                  1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};

// Works out both directional estimates for the whole image, then picks one per pixel by the
// smaller variation. As in the Bayer reference, DH and DV hold own value minus channel k.
Image xtransReference(Image& in, const std::uint8_t* pat, bool flippedTies = false)
{
    const int W = in.w, H = in.h;
    // Moves a row outside the image by whole periods of 6, so its colour is kept. With H = 8, row
    // -1 becomes 5 and row 8 becomes 2. The image needs at least 6 rows, and the same holds for
    // columns in mx.
    auto my = [&](int r) { return r < 0 ? r + 6 * ((5 - r) / 6) : r >= H ? r - 6 * ((r - H) / 6 + 1) : r; };
    auto mx = [&](int x) { return x < 0 ? x + 6 * ((5 - x) / 6) : x >= W ? x - 6 * ((x - W) / 6 + 1) : x; };
    // The double remainder keeps the index in 0 to 5 for negative coordinates, where a plain %
    // would give a negative result.
    auto colour = [&](int r, int x) { return int(pat[(((r % 6) + 6) % 6) * 6 + ((x % 6) + 6) % 6]); };
    auto green = [&](int r, int x) { return colour(r, x) == 1; };
    auto raw = [&](int r, int x) { return double(in.at(my(r), mx(x), colour(r, x))); };
    using Grid = std::vector<std::vector<std::array<double, 3>>>;
    Grid DH(H, std::vector<std::array<double, 3>>(W, {0, 0, 0})), DV = DH;
    auto dh = [&](int r, int x) -> std::array<double, 3>& { return DH[my(r)][mx(x)]; };
    auto dv = [&](int r, int x) -> std::array<double, 3>& { return DV[my(r)][mx(x)]; };
    // Stage 1: green at non-green pixels.
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            if (green(r, x))
                continue;
            const double v = raw(r, x);
            // a and b say whether the near neighbours are green. With both, green is their mean.
            // With one, it is interpolated between that neighbour and the sample two steps away on
            // the other side, weighted 2 to 1 by distance: v = 0.6, na = 0.3 and fb = 0.6 give 0.6
            // - 1.2 / 3 = 0.2. With neither, the difference is 0.
            auto side = [&](bool a, bool b, double na, double nb, double fa, double fb) {
                return a && b ? v - (na + nb) / 2 : a ? v - (2 * na + fb) / 3 : b ? v - (2 * nb + fa) / 3 : 0.0;
            };
            DH[r][x][1] = side(green(r, x - 1), green(r, x + 1), raw(r, x - 1), raw(r, x + 1), raw(r, x - 2), raw(r, x + 2));
            DV[r][x][1] = side(green(r - 1, x), green(r + 1, x), raw(r - 1, x), raw(r + 1, x), raw(r - 2, x), raw(r + 2, x));
        }
    // Stages 2 and 3: greens.
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            if (!green(r, x))
                continue;
            const double v = raw(r, x);
            const int cl = colour(r, x - 1), cr = colour(r, x + 1), cu = colour(r - 1, x), cd = colour(r + 1, x);
            // A lone green between two pixels of one colour in its row, and two of the other
            // colour in its column, such as row 2, column 2 of kXTrans. Each direction measures
            // one colour directly.
            if (cl != 1 && cl == cr) {
                DH[r][x][cl] = v - (raw(r, x - 1) + raw(r, x + 1)) / 2;
                DV[r][x][cu] = v - (raw(r - 1, x) + raw(r + 1, x)) / 2;
                // The colour across the direction has no samples along it, so it comes from the
                // green differences at the neighbours above and below, negated to read as green
                // minus that colour. This needs stage 1 complete.
                DH[r][x][cu] = -(dh(r - 1, x)[1] + dh(r + 1, x)[1]) / 2;
                DV[r][x][cl] = -(dv(r, x - 1)[1] + dv(r, x + 1)[1]) / 2;
                continue;
            }
            // The other greens form 2 x 2 blocks. The two sides with red or blue tell which corner
            // this is, and sx and sy mirror the offsets below so that one table serves all four
            // corners.
            const int sx = (cl != 1 && cu != 1) ? 1 : (cr != 1 && cu != 1) ? -1 : (cl != 1 && cd != 1) ? 1 : -1;
            const int sy = (cl != 1 && cu != 1) ? 1 : (cr != 1 && cu != 1) ? 1 : (cl != 1 && cd != 1) ? -1 : -1;
            // Row and column offsets, nearest first. At row 0, column 0 of kXTrans the first set
            // lands on four blue pixels and the second, the same offsets with rows and columns
            // swapped, on four red ones.
            const int off[2][4][2] = {{{0, -1}, {-1, 1}, {1, 2}, {2, 0}}, {{-1, 0}, {1, -1}, {2, 1}, {0, 2}}};
            for (int set = 0; set < 2; ++set) {
                const int c = colour(r + off[set][0][0] * sy, x + off[set][0][1] * sx);
                double h = 0, vv = 0, wt = 1;
                // The weights 1, 1/2, 1/4 and 1/8 add up to 1.875, the divisor used below.
                for (int k = 0; k < 4; ++k, wt /= 2) {
                    h += wt * dh(r + off[set][k][0] * sy, x + off[set][k][1] * sx)[1];
                    vv += wt * dv(r + off[set][k][0] * sy, x + off[set][k][1] * sx)[1];
                }
                if (c != 1) {
                    DH[r][x][c] = -h / 1.875;
                    DV[r][x][c] = -vv / 1.875;
                }
            }
        }
    // Stage 4: the third colour (greens only give estimates).
    Grid DH4 = DH, DV4 = DV;
    // Written to copies, DH4 and DV4, while the estimates are read from the greens of DH and DV.
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            const int f = colour(r, x);
            if (f == 1)
                continue;
            const int j = 2 - f;
            // At a green, the difference of its two entries is f minus j, the form a pixel of
            // colour f stores. A pixel that is not green contributes 0.
            auto eH = [&](int y, int z) { return green(y, z) ? dh(y, z)[j] - dh(y, z)[f] : 0.0; };
            auto eV = [&](int y, int z) { return green(y, z) ? dv(y, z)[j] - dv(y, z)[f] : 0.0; };
            const bool gl = green(r, x - 1), gr = green(r, x + 1), gu = green(r - 1, x), gd = green(r + 1, x);
            // With greens on both sides this is their mean. With one, the missing side is replaced
            // by the mean of the two diagonal greens there, and both sides count half.
            DH4[r][x][j] = gl && gr ? (eH(r, x - 1) + eH(r, x + 1)) / 2
                           : gl     ? (eH(r, x - 1) + (eH(r - 1, x + 1) + eH(r + 1, x + 1)) / 2) / 2
                           : gr     ? (eH(r, x + 1) + (eH(r - 1, x - 1) + eH(r + 1, x - 1)) / 2) / 2
                                    : 0.0;
            DV4[r][x][j] = gu && gd ? (eV(r - 1, x) + eV(r + 1, x)) / 2
                           : gu     ? (eV(r - 1, x) + (eV(r + 1, x - 1) + eV(r + 1, x + 1)) / 2) / 2
                           : gd     ? (eV(r + 1, x) + (eV(r - 1, x - 1) + eV(r - 1, x + 1)) / 2) / 2
                                    : 0.0;
        }
    Image out(W, H, 3);
    for (int version = 0; version < 2; ++version) {
        // The colours are rebuilt twice, first unclamped and then clamped. Rows 0 to 5 come from
        // the first version and the rest from the second. Each version covers the whole image
        // because the window of row 5 reads row 6 and must see that row's unclamped values.
        Grid RH = DH, RV = DV;
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x) {
                const int c = colour(r, x);
                const double v = raw(r, x);
                for (int dir = 0; dir < 2; ++dir) {
                    const auto& d = dir ? DV4[r][x] : DH4[r][x];
                    auto& o = dir ? RV[r][x] : RH[r][x];
                    // Clamping applies to red and blue at green pixels. The estimates at red and
                    // blue pixels stay unclamped in both versions, so the output may hold negative
                    // values.
                    if (c == 1)
                        o = {version ? clamp0(v - d[0]) : v - d[0], v, version ? clamp0(v - d[2]) : v - d[2]};
                    else {
                        o[c] = v;
                        o[1] = v - d[1];
                        o[2 - c] = v - d[2 - c];
                    }
                }
            }
        // Unlike the Bayer reference, the variation is measured on the rebuilt colours, not on the
        // differences.
        std::vector<std::vector<double>> gH(H, std::vector<double>(W)), gV = gH;
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x)
                for (int k = 0; k < 3; ++k) {
                    gH[r][x] += std::fabs(RH[r][mx(x + 1)][k] - RH[r][mx(x - 1)][k]);
                    gV[r][x] += std::fabs(RV[my(r + 1)][x][k] - RV[my(r - 1)][x][k]);
                }
        // Version 0 fills rows 0 to 5, version 1 rows 6 to H - 1, so each row is written once.
        for (int r = version ? 6 : 0; r < (version ? H : 6); ++r)
            for (int x = 0; x < W; ++x) {
                double sh = 0, sv = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        sh += gH[my(r + dy)][mx(x + dx)];
                        sv += gV[my(r + dy)][mx(x + dx)];
                    }
                // The vertical result is taken when the horizontal one varies more; equal sums
                // stay horizontal. This is the opposite of the Bayer rule.
                const auto& o = (flippedTies ? sh >= sv : sh > sv) ? RV[r][x] : RH[r][x];
                for (int k = 0; k < 3; ++k)
                    out.at(r, x, k) = float(o[k]);
            }
    }
    return out;
}

// The 8 x 8 size is one above the height and width of 7 that the plane pass leaves alone; 13 and
// 25 end within a pattern period.
TEST(RawDemosaic, XTransEqualsReference)
{
    for (ISize size : {ISize{8, 8}, ISize{13, 12}, ISize{30, 25}}) {
        Image mosaic = randomMosaic(size.width, size.height, 3,
                                    [&](int x, int y) { return kXTrans[(y % 6) * 6 + x % 6]; }, 11u + size.width);
        Image expected = xtransReference(mosaic, kXTrans);
        ImageRows rows(mosaic);
        demosaicXTransRows(rows, size.width, size.height, kXTrans);
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        expectNear(mosaic, expected, 1e-5);
    }
}

// ---- Staggered grid -------------------------------------------------------

// Greens in odd columns, red and blue alternating in the even ones.
const std::uint8_t kStaggeredOdd[16] = {0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1};
// Greens in even columns.
const std::uint8_t kStaggeredEven[16] = {1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0};

// Odd columns lie half a row below even ones, so each pixel has four nearest neighbours on two
// diagonals. Set A follows one diagonal and set B the other, again as own value minus channel k,
// and each pixel takes the set that varies less.
Image staggeredReference(Image& in, const std::uint8_t* pat, bool flippedTies = false)
{
    const int W = in.w, H = in.h;
    // The parity of the green columns, 0 for kStaggeredEven and 1 for kStaggeredOdd.
    const int gp = pat[0] == 1 ? 0 : 1;
    auto colour = [&](int y, int x) { return int(pat[(y & 3) * 4 + (x & 3)]); };
    // A green column moves inwards by 2, but a red and blue one by 4, because there the colours of
    // a row alternate from one such column to the next. So -1 becomes 1 or 3, and W becomes W - 2
    // or W - 4. The width must be at least 4.
    auto mx = [&](int x) {
        const bool g = (x & 1) == gp;
        return x == -1 ? (g ? 1 : 3) : x == -2 ? (g ? 0 : 2) : x == W ? (g ? W - 2 : W - 4) : x == W + 1 ? (g ? W - 1 : W - 3) : x;
    };
    // Covers rows below the image, where steps of 2 keep the colour. There is no folding above;
    // row 0 is handled separately in each stage.
    auto ry = [&](int y) {
        while (y >= H)
            y -= 2;
        return y;
    };
    auto raw = [&](int y, int x) { return double(in.at(ry(y), mx(x), colour(ry(y), mx(x)))); };
    // Four extra rows below the image. Each of the next two stages reads one row further down than
    // it fills, so their loops stop at N - 1 and N - 2.
    const int N = H + 4;
    using Row = std::vector<std::array<double, 3>>;
    std::vector<Row> A(N, Row(W, {0, 0, 0})), B = A;
    auto a = [&](int y, int x) -> std::array<double, 3>& { return A[y][mx(x)]; };
    auto b = [&](int y, int x) -> std::array<double, 3>& { return B[y][mx(x)]; };
    struct P {
        int y0, x0, y1, x1;
    };
    // For an even column the neighbours lie in rows y - 1 and y, for an odd one in rows y and y +
    // 1. p1 runs down to the right, p2 down to the left.
    auto p1 = [](int y, int x) { return (x & 1) == 0 ? P{y - 1, x - 1, y, x + 1} : P{y, x - 1, y + 1, x + 1}; };
    auto p2 = [](int y, int x) { return (x & 1) == 0 ? P{y - 1, x + 1, y, x - 1} : P{y, x + 1, y + 1, x - 1}; };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < W; ++x) {
            if (colour(y, x) == 1)
                continue;
            const double v = raw(y, x);
            // An even column in row 0 has no neighbours above, so both sets use the left and right
            // samples of row 0.
            if (y == 0 && (x & 1) == 0) {
                A[y][x][1] = B[y][x][1] = v - (raw(0, x - 1) + raw(0, x + 1)) / 2;
                continue;
            }
            const P p = p1(y, x), q = p2(y, x);
            A[y][x][1] = v - (raw(p.y0, p.x0) + raw(p.y1, p.x1)) / 2;
            B[y][x][1] = v - (raw(q.y0, q.x0) + raw(q.y1, q.x1)) / 2;
        }
    for (int y = 0; y < N - 1; ++y)
        for (int x = 0; x < W; ++x) {
            if (colour(y, x) != 1)
                continue;
            // In row 0 each colour has a single neighbour here, so its negated difference is used
            // without a mean.
            if (y == 0 && (x & 1) == 0) {
                for (int nx : {x + 1, x - 1}) {
                    const int c = colour(0, nx);
                    A[0][x][c] = -a(0, nx)[1];
                    B[0][x][c] = -b(0, nx)[1];
                }
                continue;
            }
            const P p = p1(y, x), q = p2(y, x);
            // The two ends of a diagonal have the same colour: c1 is the one on p1 and c2 the one
            // on p2. Both sets read the same positions, each from its own grid.
            const int c1 = colour(y, (x & 1) == 0 ? x + 1 : x - 1), c2 = colour(y, (x & 1) == 0 ? x - 1 : x + 1);
            A[y][x][c1] = -(a(p.y0, p.x0)[1] + a(p.y1, p.x1)[1]) / 2;
            B[y][x][c1] = -(b(p.y0, p.x0)[1] + b(p.y1, p.x1)[1]) / 2;
            A[y][x][c2] = -(a(q.y0, q.x0)[1] + a(q.y1, q.x1)[1]) / 2;
            B[y][x][c2] = -(b(q.y0, q.x0)[1] + b(q.y1, q.x1)[1]) / 2;
        }
    for (int y = 0; y < N - 2; ++y)
        for (int x = 0; x < W; ++x) {
            const int f = colour(y, x);
            if (f == 1)
                continue;
            // In a row the colours of the red and blue columns alternate, so two columns on lies
            // the colour that is neither f nor green.
            const int j = colour(y, x + 2);
            P p = p1(y, x), q = p2(y, x);
            if (y == 0 && (x & 1) == 0)
                p = q = P{0, x - 1, 0, x + 1};
            // Differences at the two greens give f minus j. Here the sets part: A reads along p1
            // and B along p2.
            A[y][x][j] = ((a(p.y0, p.x0)[j] - a(p.y0, p.x0)[f]) + (a(p.y1, p.x1)[j] - a(p.y1, p.x1)[f])) / 2;
            B[y][x][j] = ((b(q.y0, q.x0)[j] - b(q.y0, q.x0)[f]) + (b(q.y1, q.x1)[j] - b(q.y1, q.x1)[f])) / 2;
            A[y][x][f] = B[y][x][f] = 0;
        }
    // The change of a set's differences between the two ends of its diagonal. Row 0, rows above it
    // and columns more than one outside the image count as 0, which keeps the folding within its
    // range.
    auto grad = [&](bool setB, int y, int x) {
        if (y < 1 || x < -1 || x > W)
            return 0.0;
        const P p = setB ? p2(y, x) : p1(y, x);
        const auto& u = setB ? b(p.y0, p.x0) : a(p.y0, p.x0);
        const auto& v = setB ? b(p.y1, p.x1) : a(p.y1, p.x1);
        return std::fabs(u[0] - v[0]) + std::fabs(u[1] - v[1]) + std::fabs(u[2] - v[2]);
    };
    Image out(W, H, 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double s[2];
            for (int set = 0; set < 2; ++set) {
                // The row that holds the other two diagonal neighbours: above for even columns,
                // below for odd ones. The window sums nine gradients: five in the row, one above,
                // one below and these two.
                const int dy = (x & 1) == 0 ? -1 : 1;
                s[set] = grad(set, y, x - 2) + grad(set, y, x - 1) + grad(set, y, x) + grad(set, y, x + 1) +
                         grad(set, y, x + 2) + grad(set, y - 1, x) + grad(set, y + 1, x) + grad(set, y + dy, x - 1) +
                         grad(set, y + dy, x + 1);
            }
            // Set B is used when A varies more, and equal sums go to A. The own channel's
            // difference is 0, so the output keeps the measured value there, and all rows are
            // clamped.
            const auto& d = (flippedTies ? s[0] >= s[1] : s[0] > s[1]) ? B[y][x] : A[y][x];
            for (int k = 0; k < 3; ++k)
                out.at(y, x, k) = float(clamp0(raw(y, x) - d[k]));
        }
    return out;
}

// Run with greens in odd and in even columns, since the folding and the row 0 case depend on
// which. The 4 x 6 size is the smallest above the limits tested for the plane pass.
TEST(RawDemosaic, StaggeredEqualsReference)
{
    for (const std::uint8_t* pat : {kStaggeredOdd, kStaggeredEven})
        for (ISize size : {ISize{4, 6}, ISize{10, 9}, ISize{24, 19}}) {
            Image mosaic = randomMosaic(size.width, size.height, 3,
                                        [&](int x, int y) { return pat[(y & 3) * 4 + (x & 3)]; }, 5u + size.width);
            Image expected = staggeredReference(mosaic, pat);
            ImageRows rows(mosaic);
            demosaicStaggeredRows(rows, size.width, size.height, pat);
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " greens " << int(pat[0] == 1));
            expectNear(mosaic, expected, 1e-5);
        }
}

// ---- Ties -------------------------------------------------------------------

// Equal window sums, where the kernel's rule picks one of two different
// results. Sample values are multiples of `step`, so the sums are exact in
// float and double alike: eighths for the kernels that halve, multiples of
// 45/1024 for the 6 x 6 one, whose thirds and 1.875ths then divide evenly.
// Two fixtures make ties common: a flat field with every `spacing`-th sample
// raised by 0 to 2 steps, and (spacing 0) random levels mirrored about the
// diagonal. The 6 x 6 pattern turned over its diagonal swaps red and blue,
// which the kernel treats alike, so each diagonal pixel (all green) has
// equal sums and a horizontal result that is the vertical one with red and
// blue swapped.
TEST(RawDemosaic, TiesFollowEachKernelsRule)
{
    using Reference = Image (*)(Image&, const std::uint8_t*, bool);
    using Kernel = void (*)(RowStream&, int, int, const std::uint8_t*);
    // One kernel with its reference and fixture. The colour function takes the pattern as an
    // argument, so the lambdas below need no captures and convert to plain function pointers.
    struct Case {
        const char* name;
        const std::uint8_t* pattern;
        int (*colour)(const std::uint8_t*, int, int);
        float step;
        int spacing;
        Reference reference;
        Kernel kernel;
    };
    auto two = [](const std::uint8_t* p, int x, int y) { return int(p[(y & 7) * 2 + (x & 1)]); };
    auto six = [](const std::uint8_t* p, int x, int y) { return int(p[(y % 6) * 6 + x % 6]); };
    auto four = [](const std::uint8_t* p, int x, int y) { return int(p[(y & 3) * 4 + (x & 3)]); };
    const Case cases[] = {
        {"Bayer, ties vertical", kRggb, two, 0.125f, 7, bayerReference, demosaicBayerRows},
        {"6x6, ties horizontal", kXTrans, six, 45.0f / 1024.0f, 0, xtransReference, demosaicXTransRows},
        {"staggered, ties set A", kStaggeredOdd, four, 0.125f, 5, staggeredReference, demosaicStaggeredRows},
        {"staggered greens even, ties set A", kStaggeredEven, four, 0.125f, 5, staggeredReference, demosaicStaggeredRows},
    };
    // A square image, as mirroring about the diagonal requires, and a multiple of the 6 x 6
    // period.
    const int size = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto colour = [&](int x, int y) { return c.colour(c.pattern, x, y); };
        Image mosaic = randomMosaic(size, size, 3, colour, 21);
        int i = 0;
        for (float& v : mosaic.v)
            if (!std::isnan(v)) {
                // Turns the random value into a level of 0, 1 or 2; 0.7 gives floor(2.1) = 2.
                const float level = std::floor(v * 3.0f);
                // With spacing 7 and step 0.125, measured samples 0, 7, 14 and so on become 0.5,
                // 0.625 or 0.75 and the others 0.5. The counter runs over measured samples alone,
                // as NaN entries are skipped.
                v = c.step * (c.spacing == 0 ? level : i++ % c.spacing == 0 ? 4.0f + level : 4.0f);
            }
        // Copies the lower triangle to the upper one. Each value goes into the target pixel's own
        // channel, which may differ from the source's.
        if (c.spacing == 0)
            for (int y = 0; y < size; ++y)
                for (int x = y + 1; x < size; ++x)
                    mosaic.at(y, x, colour(x, y)) = mosaic.at(x, y, colour(y, x));
        Image expected = c.reference(mosaic, c.pattern, false);
        // The same reference with the opposite tie rule. Values where the two disagree are those a
        // tie decides, and their number shows that the fixture tests the rule at all.
        Image other = c.reference(mosaic, c.pattern, true);
        int decided = 0;
        // The limit is ten times the tolerance used below, so a kernel with the wrong rule would
        // fail the comparison at these values.
        for (std::size_t k = 0; k < expected.v.size(); ++k)
            decided += std::fabs(expected.v[k] - other.v[k]) > 1e-4;
        EXPECT_GE(decided, 10) << "the fixture has too few ties that change a pixel";
        ImageRows rows(mosaic);
        c.kernel(rows, size, size, c.pattern);
        expectNear(mosaic, expected, 1e-5);
    }
}

// ---- GMCY -----------------------------------------------------------------

const std::uint8_t kGmcy[16] = {0, 2, 1, 3, 2, 0, 3, 1, 0, 2, 1, 3, 2, 0, 3, 1};

// Fills in the second colour of each row, turns all four into one brightness and two colour
// differences, smooths the differences and converts back.
Image gmcyReference(Image& in, const std::uint8_t* pat)
{
    const int W = in.w, H = in.h;
    auto colour = [&](int x, int y) { return int(pat[(y & 7) * 2 + (x & 1)]); };
    // Reflects about the edge column: -1 becomes 1 and W becomes W - 2. The width must be at least
    // 2, and ry needs the same of the height.
    auto rx = [&](int x) { return x < 0 ? 1 : x >= W ? W - 2 : x; };
    std::vector<std::vector<std::array<double, 4>>> rows(H, std::vector<std::array<double, 4>>(W));
    for (int y = 0; y < H; ++y) {
        const int a = colour(0, y), b = colour(1, y);
        auto own = [&](int x) { return double(in.at(y, rx(x), colour(rx(x), y))); };
        std::vector<double> d(W);
        // The mean of the row's other colour at both sides minus the own value.
        for (int x = 0; x < W; ++x)
            d[x] = (own(x - 1) + own(x + 1)) / 2 - own(x);
        for (int x = 0; x < W; ++x) {
            rows[y][x][colour(x, y)] = own(x);
            // The neighbours hold this pixel's colour minus theirs, so subtracting the mean leaves
            // the row's other colour. Odd columns measure b and lack a, even ones the reverse.
            rows[y][x][(x & 1) ? a : b] = own(x) - (d[rx(x - 1)] + d[rx(x + 1)]) / 2;
        }
    }
    auto ry = [&](int y) { return y < 0 ? 1 : y >= H ? H - 2 : y; };
    auto yd = [&](int y, int ownRow, int above, int below) {
        std::vector<std::array<double, 3>> t(W);
        const int a = colour(0, ownRow), b = colour(1, ownRow);
        for (int x = 0; x < W; ++x) {
            double c[4];
            // Two of the colours are in the row itself; the other two come from the mean of the
            // rows above and below.
            for (int k = 0; k < 4; ++k)
                c[k] = (k == a || k == b) ? rows[ownRow][x][k] : (rows[above][x][k] + rows[below][x][k]) / 2;
            t[x] = {(c[0] + c[1] + c[2] + c[3]) / 4, (c[1] + c[2]) - (c[0] + c[3]), (c[2] + c[3]) - (c[0] + c[1])};
        }
        (void)y;
        return t;
    };
    // Shifted by one: Y[y + 1] belongs to row y, leaving room for a row above and one below the
    // image.
    std::vector<std::vector<std::array<double, 3>>> Y(H + 2);
    // The row above the image is built from row 1 with row 0 on both sides. It and row 0 skip the
    // smoothing that later rows get.
    Y[0] = yd(-1, 1, 0, 0);
    Y[1] = yd(0, 0, 1, 1);
    for (int y = 1; y < H; ++y) {
        auto t = yd(y, y, y - 1, ry(y + 1));
        // A copy, so that each mean of three reads values that are not yet smoothed. Component 0,
        // the brightness, is left as it is.
        auto s = t;
        for (int x = 0; x < W; ++x)
            for (int k = 1; k < 3; ++k)
                s[x][k] = (t[rx(x - 1)][k] + t[x][k] + t[rx(x + 1)][k]) / 3;
        Y[y + 1] = s;
    }
    // The row below the image repeats row H - 2, the same reflection as in ry.
    Y[H + 1] = Y[H - 1];
    Image out(W, H, 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double lum = Y[y + 1][x][0];
            // Dividing by 12 takes the mean of three rows and the factor 4 of the back conversion
            // in one step.
            const double c1 = (Y[y][x][1] + Y[y + 1][x][1] + Y[y + 2][x][1]) / 12;
            const double c2 = (Y[y][x][2] + Y[y + 1][x][2] + Y[y + 2][x][2]) / 12;
            // For flat colours 0.2, 0.4, 0.6, 0.4 the brightness is 0.4 and both c1 and c2 are
            // 0.1, which gives the four values back. That works when colours 0 and 2 add up to the
            // same as 1 and 3; otherwise even a measured sample changes.
            const double v[4] = {lum - c1 - c2, lum + c1 - c2, lum + c1 + c2, lum - c1 + c2};
            for (int k = 0; k < 4; ++k)
                out.at(y, x, k) = float(clamp0(v[k]));
        }
    return out;
}

TEST(RawDemosaic, GmcyUniformAndResampledUniform)
{
    Image grey(11, 9, 4);
    std::fill(grey.v.begin(), grey.v.end(), 0.4f);
    ImageRows rows(grey);
    demosaicGmcyRows(rows, 11, 9, kGmcy);
    for (float v : grey.v)
        ASSERT_NEAR(v, 0.4f, 1e-6);

    // Uniform stays uniform through the resampling; negative input gives 0.
    for (float level : {0.3f, -0.2f}) {
        // The resampling weights add up to 1, so a level is kept. The level of -0.2 tests the
        // clamp at the output.
        Image in(12, 8, 3);
        std::fill(in.v.begin(), in.v.end(), level);
        const StaggeredSize size = staggeredOutputSize(12, 8);
        Image out(size.width, size.height, 3);
        ImageRows source(in), target(out);
        resampleStaggeredRows(source, target, 12, 8);
        for (float v : out.v)
            ASSERT_NEAR(v, std::max(level, 0.0f), 1e-6);
    }
    // One column or row: nothing to pair with, left as it is.
    Image narrow(1, 5, 4);
    // All NaN, so any ordinary number written by the kernel would show.
    std::fill(narrow.v.begin(), narrow.v.end(), NAN);
    ImageRows narrowRows(narrow);
    demosaicGmcyRows(narrowRows, 1, 5, kGmcy);
    for (float v : narrow.v)
        ASSERT_TRUE(std::isnan(v));
}

// 2 x 2 is the smallest size the reflections in the reference allow.
TEST(RawDemosaic, GmcyEqualsReference)
{
    for (ISize size : {ISize{2, 2}, ISize{3, 5}, ISize{20, 17}}) {
        Image mosaic = randomMosaic(size.width, size.height, 4,
                                    [&](int x, int y) { return kGmcy[(y & 7) * 2 + (x & 1)]; }, 3u + size.height);
        Image expected = gmcyReference(mosaic, kGmcy);
        ImageRows rows(mosaic);
        demosaicGmcyRows(rows, size.width, size.height, kGmcy);
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        expectNear(mosaic, expected, 1e-5);
    }
}

// ---- Staggered resampling -------------------------------------------------

Image resampleReference(Image& in)
{
    // Forms a denser set of intermediate rows from means of neighbouring samples, then
    // interpolates across and down with four-point weights. The size comes from
    // staggeredOutputSize, so this comparison does not check the size itself.
    const int W = in.w, H = in.h;
    const StaggeredSize size = staggeredOutputSize(W, H);
    const int M = size.width, N = size.height;
    // Cubic Lagrange weights for points at -1, 0, 1 and 2. At f = 0 they are 0, 1, 0, 0; at f =
    // 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625. The negative ones can push a result below 0.
    auto lag = [](double f) {
        return std::array<double, 4>{-f * (1 - f) * (2 - f) / 6, (1 + f) * (1 - f) * (2 - f) / 2,
                                     (1 + f) * f * (2 - f) / 2, -(1 + f) * f * (1 - f) / 6};
    };
    // Rows below the image step back by an even number: H becomes H - 2 and H + 1 becomes H - 1.
    auto src = [&](int y) { return y < H ? y : y - 2 * ((y - H) / 2 + 1); };
    // Intermediate row t, two for each source row. Even t averages neighbours within a row and odd
    // t across two rows. T(-1) crosses rows 0 and 1, T(0) lies within row 1 and T(1) crosses rows
    // 1 and 2.
    auto T = [&](int t) {
        std::vector<std::array<double, 3>> x(W);
        const bool cross = t & 1;
        const int y = cross ? (t + 1) / 2 : t / 2 + 1; // T(2y - 1) = cross(y, y + 1), T(2y - 2) = within(y)
        // A row of W samples has W - 1 pairs. The cross rows take the odd column from row y and
        // the even one from row y + 1: i = 0 pairs columns 1 and 0, i = 1 pairs columns 1 and 2.
        for (int i = 0; i <= W - 2; ++i)
            for (int c = 0; c < 3; ++c)
                x[i][c] = cross ? (in.at(src(y), 2 * (i / 2) + 1, c) + in.at(src(y + 1), 2 * ((i + 1) / 2), c)) / 2.0
                                : (in.at(src(y), i, c) + in.at(src(y), i + 1, c)) / 2.0;
        // Repeats the last pair, so that k + 2 stays inside the row at the right end.
        x[W - 1] = x[W - 2];
        std::vector<std::array<double, 3>> o(M);
        for (int j = 0; j < M; ++j) {
            // Spreads the M columns over samples 0 to W - 2. The position is found in float, and
            // its rounding decides both k and the fraction, so working it out in double could give
            // other weights.
            const float r = float(j) / (float(M - 1) / float(W - 2));
            int k = int(r);
            std::array<double, 4> w = lag(double(r - float(k)));
            // The last column lies exactly on sample W - 2. Naming it directly avoids k = W - 2,
            // for which k + 2 would lie past the end of x.
            if (j == M - 1)
                k = W - 3, w = {0, 0, 1, 0};
            for (int c = 0; c < 3; ++c)
                o[j][c] = w[0] * x[std::max(k - 1, 0)][c] + w[1] * x[k][c] + w[2] * x[k + 1][c] + w[3] * x[k + 2][c];
        }
        return o;
    };
    Image out(M, N, 3);
    for (int i = 0; i < N; ++i) {
        // Spreads the N output rows over intermediate rows 0 to 2 * (H - 1), as there are two per
        // source row.
        const float v = float(i) / ((float(N - 1) / float(H - 1)) * 0.5f);
        const int t = int(v);
        const auto w = lag(double(v - float(t)));
        const auto a = T(t - 1), b = T(t), c = T(t + 1), d = T(t + 2);
        for (int j = 0; j < M; ++j)
            for (int k = 0; k < 3; ++k)
                out.at(i, j, k) = float(clamp0(w[0] * a[j][k] + w[1] * b[j][k] + w[2] * c[j][k] + w[3] * d[j][k]));
    }
    return out;
}

TEST(RawDemosaic, StaggeredResamplingEqualsReference)
{
    for (ISize size : {ISize{4, 6}, ISize{10, 7}, ISize{31, 20}}) {
        Image in(size.width, size.height, 3);
        std::mt19937 rng(size.width);
        // The range starts below 0 so that clamping is tested along with the interpolation.
        std::uniform_real_distribution<float> d(-0.1f, 1.0f);
        for (float& v : in.v)
            v = d(rng);
        Image expected = resampleReference(in);
        Image out(expected.w, expected.h, 3);
        ImageRows source(in), target(out);
        resampleStaggeredRows(source, target, size.width, size.height);
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        expectNear(out, expected, 1e-5);
    }
}

// ---- Plane passes ---------------------------------------------------------

const PixelFormat kRgbFloat(ChannelSet(0x1Cu), -3);

// The image must have three floats per pixel, in the channel order of kRgbFloat, which imageOf
// uses as well.
PixelPlane planeOf(Image& image)
{
    PixelPlane plane(ChannelSet(0x1Cu), -3, ISize{image.w, image.h});
    Orvik::DataStorage::tSetData(plane, plane.rect(), image.v.data(), 0, kRgbFloat);
    return plane;
}

Image imageOf(const PixelPlane& plane)
{
    Image image(plane.width(), plane.height(), 3);
    Orvik::DataStorage::tGetData(plane, plane.rect(), image.v.data(), 0, kRgbFloat);
    return image;
}

// Takes 16 bytes, which suits the Bayer, staggered and GMCY patterns. The 36 bytes of the 6 x 6
// pattern are wrapped where they are used.
QByteArray pattern16(const std::uint8_t* p)
{
    return QByteArray(reinterpret_cast<const char*>(p), 16);
}

TEST(RawDemosaic, UniformStaysUniformAndLowPlanesStayAlone)
{
    Image grey(21, 12, 3);
    // All channels are filled, not just the measured ones, so the fixture fits each of the three
    // patterns below.
    std::fill(grey.v.begin(), grey.v.end(), 0.25f);
    PixelPlane plane = planeOf(grey);
    DemosaicBayerDirectional(plane, pattern16(kRggb), nullptr);
    for (float v : imageOf(plane).v)
        ASSERT_FLOAT_EQ(v, 0.25f);
    // A new plane for each pass, since a pass changes its plane in place.
    PixelPlane staggered = planeOf(grey);
    DemosaicStaggered(staggered, pattern16(kStaggeredOdd), nullptr);
    for (float v : imageOf(staggered).v)
        ASSERT_FLOAT_EQ(v, 0.25f);
    PixelPlane six = planeOf(grey);
    DemosaicXTrans(six, QByteArray(reinterpret_cast<const char*>(kXTrans), 36), nullptr);
    for (float v : imageOf(six).v)
        ASSERT_FLOAT_EQ(v, 0.25f);

    // Too low or too narrow: nothing happens (NaN elsewhere would show).
    for (ISize size : {ISize{12, 7}, ISize{3, 12}}) {
        Image m = randomMosaic(size.width, size.height, 3, [](int x, int y) { return kRggb[(y & 7) * 2 + (x & 1)]; }, 1);
        PixelPlane p = planeOf(m);
        DemosaicBayerDirectional(p, pattern16(kRggb), nullptr);
        Image after = imageOf(p);
        // NaN is not equal to itself, so the unmeasured channels are compared with isnan and the
        // measured ones exactly.
        for (std::size_t i = 0; i < m.v.size(); ++i)
            ASSERT_TRUE(std::isnan(m.v[i]) ? std::isnan(after.v[i]) : after.v[i] == m.v[i]);
    }
    for (ISize size : {ISize{12, 7}, ISize{7, 12}}) {
        Image m = randomMosaic(size.width, size.height, 3, [](int x, int y) { return kXTrans[(y % 6) * 6 + x % 6]; }, 2);
        PixelPlane p = planeOf(m);
        DemosaicXTrans(p, QByteArray(reinterpret_cast<const char*>(kXTrans), 36), nullptr);
        Image after = imageOf(p);
        for (std::size_t i = 0; i < m.v.size(); ++i)
            ASSERT_TRUE(std::isnan(m.v[i]) ? std::isnan(after.v[i]) : after.v[i] == m.v[i]);
    }
    for (ISize size : {ISize{12, 5}, ISize{3, 12}}) {
        Image m = randomMosaic(size.width, size.height, 3, [](int x, int y) { return kStaggeredOdd[(y & 3) * 4 + (x & 3)]; }, 4);
        PixelPlane p = planeOf(m);
        DemosaicStaggered(p, pattern16(kStaggeredOdd), nullptr);
        Image after = imageOf(p);
        for (std::size_t i = 0; i < m.v.size(); ++i)
            ASSERT_TRUE(std::isnan(m.v[i]) ? std::isnan(after.v[i]) : after.v[i] == m.v[i]);
    }
    PixelPlane low(ChannelSet(0x1Cu), -3, ISize{40, 5});
    ResampleStaggeredPlane(low, nullptr);
    EXPECT_EQ(low.size(), (ISize{40, 5}));
}

TEST(RawDemosaic, PlanePassesEqualKernels)
{
    // Taller than the strips the plane rows move in.
    Image m = randomMosaic(70, 150, 3, [](int x, int y) { return kXTrans[(y % 6) * 6 + x % 6]; }, 9);
    // The plane takes the mosaic before the kernel below overwrites m.
    PixelPlane p = planeOf(m);
    DemosaicXTrans(p, QByteArray(reinterpret_cast<const char*>(kXTrans), 36), nullptr);
    ImageRows rows(m);
    demosaicXTransRows(rows, 70, 150, kXTrans);
    // Exact equality, without a tolerance: plane and kernel must agree in each float. A NaN left
    // in the result would fail too, as it never equals itself.
    EXPECT_TRUE(imageOf(p).v == m.v);

    Image b = randomMosaic(70, 150, 3, [](int x, int y) { return kRggb[(y & 7) * 2 + (x & 1)]; }, 10);
    PixelPlane q = planeOf(b);
    DemosaicBayerDirectional(q, pattern16(kRggb), nullptr);
    ImageRows bayerRows(b);
    demosaicBayerRows(bayerRows, 70, 150, kRggb);
    EXPECT_TRUE(imageOf(q).v == b.v);
    // Four colours: component k of the kernel is LibRaw colour k, held in
    // green, cyan, magenta and yellow in that order.
    const PixelFormat gmcyFloat(std::vector<int>{3, 5, 6, 7}, -3);
    Image g = randomMosaic(70, 150, 4, [](int x, int y) { return kGmcy[(y & 7) * 2 + (x & 1)]; }, 12);
    PixelPlane four(ChannelSet((1u << 3) | (1u << 5) | (1u << 6) | (1u << 7)), -3, ISize{70, 150});
    Orvik::DataStorage::tSetData(four, four.rect(), g.v.data(), 0, gmcyFloat);
    DemosaicGMCY(four, pattern16(kGmcy), nullptr);
    ImageRows gmcyRows(g);
    demosaicGmcyRows(gmcyRows, 70, 150, kGmcy);
    Image fourOut(70, 150, 4);
    Orvik::DataStorage::tGetData(four, four.rect(), fourOut.v.data(), 0, gmcyFloat);
    EXPECT_TRUE(fourOut.v == g.v);
}

TEST(RawDemosaic, BayerEdgeDirections)
{
    // Columns left of 10 dark, right bright: green at red and blue pixels
    // near the edge is interpolated vertically, so it stays on its side.
    Image m(20, 16, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            m.at(y, x, kRggb[(y & 7) * 2 + (x & 1)]) = x < 10 ? 0.1f : 0.9f;
    Image t = m;
    ImageRows rows(m);
    demosaicBayerRows(rows, 20, 16, kRggb);
    // Leaves out two rows at the top and bottom, where the folding at the borders takes part.
    for (int y = 2; y < 14; ++y) {
        // At row 3, column 9, a blue pixel, the greens above and below are 0.1 but the one to the
        // right is 0.9. Mixing that one in would lift the result. In even rows column 9 is a
        // measured green.
        EXPECT_NEAR(m.at(y, 9, 1), 0.1f, 1e-6) << y;
        EXPECT_NEAR(m.at(y, 10, 1), 0.9f, 1e-6) << y;
    }
    // Turned: a horizontal edge keeps green on its side along the rows.
    Image r(16, 20, 3);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x)
            r.at(y, x, kRggb[(y & 7) * 2 + (x & 1)]) = y < 10 ? 0.1f : 0.9f;
    ImageRows turned(r);
    demosaicBayerRows(turned, 16, 20, kRggb);
    for (int x = 2; x < 14; ++x) {
        EXPECT_NEAR(r.at(9, x, 1), 0.1f, 1e-6) << x;
        EXPECT_NEAR(r.at(10, x, 1), 0.9f, 1e-6) << x;
    }
}

TEST(RawDemosaic, XTransHorizontalEdgeKeepsRows)
{
    // Rows above 9 dark, below bright: the horizontal estimates never mix
    // the two, so every pixel keeps its side's value.
    Image m(18, 18, 3);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            m.at(y, x, kXTrans[(y % 6) * 6 + x % 6]) = y < 9 ? 0.1f : 0.9f;
    ImageRows rows(m);
    demosaicXTransRows(rows, 18, 18, kXTrans);
    // Along a row nothing changes, so the horizontal sums are 0 and cannot exceed the vertical
    // ones. The tie rule also favours horizontal, so rows 8 and 9 on both sides of the edge keep
    // their values in all channels.
    for (int x = 0; x < 18; ++x)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.at(8, x, k), 0.1f, 1e-6) << x;
            EXPECT_NEAR(m.at(9, x, k), 0.9f, 1e-6) << x;
        }
}

TEST(RawDemosaic, StaggeredPlaneSizeAndLastColumn)
{
    PixelPlane plane(ChannelSet(0x1Cu), -3, ISize{1000, 600});
    Image in(1000, 600, 3);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1000; ++x)
            for (int k = 0; k < 3; ++k)
                in.at(y, x, k) = float((x * 7 + y * 3 + k) % 101) / 100.0f;
    // Replaces the empty plane with one that holds the test image.
    plane = planeOf(in);
    ResampleStaggeredPlane(plane, nullptr);
    // The width shrinks and the height grows while the number of pixels stays nearly the same:
    // 600,243 against 600,000.
    EXPECT_EQ(plane.size(), (ISize{707, 849}));
    EXPECT_TRUE(plane.hasChannel(13));
    // Output row 0 is T(0) ... : at f = 0 the row is T(0), the within row of
    // source row 1; its last column is intermediate sample W - 2.
    Image out = imageOf(plane);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(out.at(0, 706, k), (in.at(1, 998, k) + in.at(1, 999, k)) / 2);
}

TEST(RawDemosaic, ClampsToZero)
{
    // A bright spike beside dark pixels pulls interpolated colours below 0.
    Image m(16, 16, 3);
    // Whole 2 x 2 cells alternate between 0 and 1, so all colours of a cell are bright or dark
    // together and each cell borders its opposites.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            m.at(y, x, kRggb[(y & 7) * 2 + (x & 1)]) = ((x / 2 + y / 2) & 1) ? 1.0f : 0.0f;
    ImageRows rows(m);
    demosaicBayerRows(rows, 16, 16, kRggb);
    // Rows 0 and 1 hold the set-up's estimates, which are not clamped.
    for (int y = 2; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_GE(m.at(y, x, k), 0.0f) << x << "," << y;
}

} // namespace
