// Directional Bayer demosaic: green along the direction whose colour
// differences vary less over a 3 x 3 window, then red and blue as
// differences to green with weights falling with the local gradient.
//
// Every row-wise quantity lives in a ring of 16 rows indexed by image row;
// rows above the image are the period-2 copies of rows 0 and 1 (of every
// quantity, so the first rows see the same neighbours below and above),
// raw rows below it the copies of the raw rows two above. Buffers carry two
// columns of margin that repeat the columns two inside, refreshed after
// every step that writes a row.

#include "fileformats/raw/develop/DemosaicKernels.h"

#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

// A power of two, so that slot can mask. One pass of run touches rows y - 2 to y + 7, ten rows, so
// no row still in use is overwritten.
constexpr int kRing = 16;

// Falls from 1 at d = 0 to about 0.0078 at d = 1. It stays above zero for finite d, so the sums of
// weights used as divisors below do not vanish.
inline float bayerWeight(float d)
{
    return 1.0f / (1.0f + 127.5f * d);
}

inline float atLeastZero(float v)
{
    return v > 0.0f ? v : 0.0f; // NaN too
}

// Carries the rows through a chain of stages, each a fixed number of rows ahead of the one
// written. In diffH_ and diffV_ entry k of a pixel means its own colour minus colour k, estimated
// along the row or along the column; every sign below follows from that.
class BayerKernel {
public:
    BayerKernel(RowStream& rows, int width, int height, const std::uint8_t* pattern)
        : rows_(rows), w_(width), h_(height), stride_((width + 4) * 3)
    {
        // Folding the second green to 1 lets the stages find the opposite colour as 2 - c, which
        // swaps 0 and 2.
        for (int i = 0; i < 16; ++i)
            pattern_[i] = pattern[i] > 2 ? 1 : pattern[i]; // a second green counts as green
        pixels_.assign(std::size_t(kRing) * stride_, 0.0f);
        diffH_.assign(std::size_t(kRing) * stride_, 0.0f);
        diffV_.assign(std::size_t(kRing) * stride_, 0.0f);
        gradH_.assign(std::size_t(kRing) * (w_ + 4), 0.0f);
        gradV_.assign(std::size_t(kRing) * (w_ + 4), 0.0f);
        sumH_.assign(std::size_t(kRing) * (w_ + 4), 0.0f);
        sumV_.assign(std::size_t(kRing) * (w_ + 4), 0.0f);
        bits_.assign(std::size_t(kRing) * (w_ + 4), 0);
    }

    // Each stage needs the row below its own from the stage before, so the leads shrink from 7 to
    // 0 and the order of the calls matters. Starting at y = -7 reads row 0 first; when row 0 is
    // written, row 7 has been read.
    void run()
    {
        for (int y = -7; y < h_; ++y) {
            // In the lead-in passes results are not clamped: green of rows 0 and 1 and the missing
            // colour of row 0 may stay negative for the rows computed from them.
            const bool setup = y < 0;
            if (y + 7 >= 0)
                readRow(y + 7);
            if (y + 6 >= 0)
                differences(y + 6);
            if (y + 5 >= 0)
                greenDifferences(y + 5);
            if (y + 4 >= 0)
                thirdColour(y + 4);
            if (y + 3 >= 0)
                gradients(y + 3);
            if (y + 2 >= 0) {
                directions(y + 2);
                green(y + 2, !setup);
            }
            if (y + 1 >= 0)
                missingColour(y + 1, !setup);
            if (y >= 0) {
                redBlueAtGreen(y);
                rows_.write(y, px(y, 0));
                rows_.rowDone();
            }
        }
    }

private:
    // Rows above the image fold onto 0 and 1: -1 gives slot 1, -2 gives slot 0. Row 17 also lands
    // in slot 1, by which time row 1 is no longer read.
    static int slot(int r) { return (r < 0 ? (r & 1) : r) & (kRing - 1); }
    int colour(int x, int r) const
    {
        // Folds negative rows just as slot does, so the colour asked for matches the data found
        // there. Row 9, column 3 reads pattern_[3].
        const int rr = r < 0 ? (r & 1) : r;
        return pattern_[(rr & 7) * 2 + (x & 1)];
    }
    float* px(int r, int x) { return pixels_.data() + std::size_t(slot(r)) * stride_ + (x + 2) * 3; }
    float* dh(int r, int x) { return diffH_.data() + std::size_t(slot(r)) * stride_ + (x + 2) * 3; }
    float* dv(int r, int x) { return diffV_.data() + std::size_t(slot(r)) * stride_ + (x + 2) * 3; }
    float* row1(std::vector<float>& v, int r) { return v.data() + std::size_t(slot(r)) * (w_ + 4) + 2; }

    // Takes a pointer to column 0. Columns -2 and -1 become copies of 0 and 1, columns w_ and w_ +
    // 1 of w_ - 2 and w_ - 1; a shift by two columns keeps the colour phase.
    void extendTriples(float* x0)
    {
        float* b = x0 - 6;
        for (int k = 0; k < 6; ++k) {
            b[k] = b[k + 6];
            b[(w_ + 2) * 3 + k] = b[w_ * 3 + k];
        }
    }
    void extendFloats(float* x0)
    {
        float* b = x0 - 2;
        b[0] = b[2];
        b[1] = b[3];
        b[w_ + 2] = b[w_];
        b[w_ + 3] = b[w_ + 1];
    }

    void readRow(int r)
    {
        float* dst = px(r, 0);
        if (r < h_) {
            rows_.read(r, dst);
        } else {
            // With height 10, row 10 is copied from row 8 and row 12 from row 10. The source is
            // still raw, because green has come no further than row r - 6 at this point.
            const float* src = px(r - 2, -2);
            std::copy(src, src + stride_, dst - 6);
        }
        extendTriples(dst);
    }

    // At red and blue pixels, stores own colour minus the mean of the two greens beside it (h) and
    // above and below it (v). A value of 0.5 between greens 0.3 and 0.5 gives 0.1.
    void differences(int r)
    {
        for (int x = 0; x < w_; ++x) {
            float* h = dh(r, x);
            float* v = dv(r, x);
            const int c = colour(x, r);
            // The slot still holds the row from 16 rows earlier, so green pixels are cleared as
            // well before greenDifferences fills two of their entries.
            h[0] = h[1] = h[2] = v[0] = v[1] = v[2] = 0.0f;
            if (c == 1)
                continue;
            const float cx = px(r, x)[c];
            h[1] = cx - (px(r, x - 1)[1] + px(r, x + 1)[1]) * 0.5f;
            v[1] = cx - (px(r - 1, x)[1] + px(r + 1, x)[1]) * 0.5f;
        }
        extendTriples(dh(r, 0));
        extendTriples(dv(r, 0));
    }

    // At green pixels, e is the colour to the left and right and m the one above and below. The
    // neighbours hold colour minus green, so their mean is negated to give green minus colour.
    // Needs differences for rows r - 1 to r + 1.
    void greenDifferences(int r)
    {
        for (int x = 0; x < w_; ++x) {
            if (colour(x, r) != 1)
                continue;
            const int e = colour(x + 1, r);
            const int m = 2 - e;
            float* h = dh(r, x);
            float* v = dv(r, x);
            h[e] = -(dh(r, x - 1)[1] + dh(r, x + 1)[1]) * 0.5f;
            h[m] = -(dh(r + 1, x)[1] + dh(r - 1, x)[1]) * 0.5f;
            v[e] = -(dv(r, x - 1)[1] + dv(r, x + 1)[1]) * 0.5f;
            v[m] = -(dv(r + 1, x)[1] + dv(r - 1, x)[1]) * 0.5f;
        }
        extendTriples(dh(r, 0));
        extendTriples(dv(r, 0));
    }

    // At red and blue pixels, finds the difference to the opposite colour through the green
    // neighbours: (green - o) - (green - c) leaves c - o. Both entries there must already come
    // from greenDifferences, for v in row r + 1 too.
    void thirdColour(int r)
    {
        for (int x = 0; x < w_; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            const int o = 2 - c;
            float* h = dh(r, x);
            float* v = dv(r, x);
            h[c] = v[c] = 0.0f;
            const float* hr = dh(r, x + 1);
            const float* hl = dh(r, x - 1);
            const float* vd = dv(r + 1, x);
            const float* vu = dv(r - 1, x);
            h[o] = ((hr[o] - hr[c]) + (hl[o] - hl[c])) * 0.5f;
            v[o] = ((vd[o] - vd[c]) + (vu[o] - vu[c])) * 0.5f;
        }
        extendTriples(dh(r, 0));
        extendTriples(dv(r, 0));
    }

    // Measures how much the three differences change across each pixel, diffH_ from left to right
    // and diffV_ from above to below. Only the sum over three columns is stored; directions adds
    // the three rows.
    void gradients(int r)
    {
        float* gh = row1(gradH_, r);
        float* gv = row1(gradV_, r);
        for (int x = 0; x < w_; ++x) {
            const float* a = dh(r, x + 1);
            const float* b = dh(r, x - 1);
            const float* c = dv(r + 1, x);
            const float* d = dv(r - 1, x);
            gh[x] = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
            gv[x] = std::fabs(c[0] - d[0]) + std::fabs(c[1] - d[1]) + std::fabs(c[2] - d[2]);
        }
        // The sums at columns 0 and w_ - 1 read one column outside the image, so the margins must
        // be filled first.
        extendFloats(gh);
        extendFloats(gv);
        float* sh = row1(sumH_, r);
        float* sv = row1(sumV_, r);
        for (int x = 0; x < w_; ++x) {
            sh[x] = gh[x - 1] + gh[x] + gh[x + 1];
            sv[x] = gv[x - 1] + gv[x] + gv[x + 1];
        }
    }

    void directions(int r)
    {
        const float* sh0 = row1(sumH_, r - 1);
        const float* sh1 = row1(sumH_, r);
        const float* sh2 = row1(sumH_, r + 1);
        const float* sv0 = row1(sumV_, r - 1);
        const float* sv1 = row1(sumV_, r);
        const float* sv2 = row1(sumV_, r + 1);
        std::uint8_t* bits = bits_.data() + std::size_t(slot(r)) * (w_ + 4) + 2;
        // 1 means interpolate along the row, chosen when the vertical differences vary more. A tie
        // goes to the column.
        for (int x = 0; x < w_; ++x)
            bits[x] = (sv0[x] + sv1[x] + sv2[x]) > (sh0[x] + sh1[x] + sh2[x]) ? 1 : 0;
    }

    // Estimates green at red and blue pixels from both sides of the chosen direction, each side
    // correcting its green by the pixel's own colour there. With v = 0.4, ga = 0.5, ca = 0.6, gb =
    // 0.3 and cb = 0.4 the sides give 0.4 and 0.3; the flatter second side weighs about twice as
    // much and the result is near 0.334.
    void green(int r, bool clamp)
    {
        const std::uint8_t* bits = bits_.data() + std::size_t(slot(r)) * (w_ + 4) + 2;
        for (int x = 0; x < w_; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            float* p = px(r, x);
            const float v = p[c];
            float ga, gb, ca, cb;
            if (bits[x]) {
                ga = px(r, x + 1)[1];
                gb = px(r, x - 1)[1];
                ca = px(r, x + 2)[c];
                cb = px(r, x - 2)[c];
            } else {
                ga = px(r + 1, x)[1];
                gb = px(r - 1, x)[1];
                ca = px(r + 2, x)[c];
                cb = px(r - 2, x)[c];
            }
            const float dg = std::fabs(ga - gb);
            const float wa = bayerWeight(dg + std::fabs(ca - v));
            const float wb = bayerWeight(dg + std::fabs(cb - v));
            const float g = v + (wa * (ga - (v + ca) * 0.5f) + wb * (gb - (v + cb) * 0.5f)) / (wa + wb);
            p[1] = clamp ? atLeastZero(g) : g;
        }
        extendTriples(px(r, 0));
    }

    // Fills blue at red pixels and red at blue ones from the four diagonal neighbours, which
    // measured that colour. Their difference to green is averaged and added to this pixel's green,
    // so green must have finished row r + 1.
    void missingColour(int r, bool clamp)
    {
        for (int x = 0; x < w_; ++x) {
            const int c = colour(x, r);
            if (c == 1)
                continue;
            const int o = 2 - c;
            float* p = px(r, x);
            const float v = p[c];
            const float* ne = px(r - 1, x + 1);
            const float* sw = px(r + 1, x - 1);
            const float* nw = px(r - 1, x - 1);
            const float* se = px(r + 1, x + 1);
            // Each diagonal has one gradient shared by its two ends; the same-colour pixel two
            // steps out then tells the ends apart.
            const float u = std::fabs(sw[o] - ne[o]);
            const float t = std::fabs(nw[o] - se[o]);
            const float wne = bayerWeight(u + std::fabs(px(r - 2, x + 2)[c] - v));
            const float wsw = bayerWeight(u + std::fabs(px(r + 2, x - 2)[c] - v));
            const float wnw = bayerWeight(t + std::fabs(px(r - 2, x - 2)[c] - v));
            const float wse = bayerWeight(t + std::fabs(px(r + 2, x + 2)[c] - v));
            const float num =
                wne * (ne[o] - ne[1]) + wsw * (sw[o] - sw[1]) + wnw * (nw[o] - nw[1]) + wse * (se[o] - se[1]);
            const float value = p[1] + num / (wne + wsw + wnw + wse);
            p[o] = clamp ? atLeastZero(value) : value;
        }
        extendTriples(px(r, 0));
    }

    // Completes green pixels from two neighbours in the direction already chosen for them. Those
    // neighbours need all three colours, so missingColour must have finished row r + 1 before a
    // vertical choice reads it.
    void redBlueAtGreen(int r)
    {
        const std::uint8_t* bits = bits_.data() + std::size_t(slot(r)) * (w_ + 4) + 2;
        for (int x = 0; x < w_; ++x) {
            if (colour(x, r) != 1)
                continue;
            float* p = px(r, x);
            const float g = p[1];
            const float *a, *b;
            float wa, wb;
            if (bits[x]) {
                // Picks the channel these neighbours measured, so the gradient rests on raw values
                // rather than on interpolated ones.
                const int hc = colour(x + 1, r);
                a = px(r, x + 1);
                b = px(r, x - 1);
                const float d = std::fabs(b[hc] - a[hc]);
                wa = bayerWeight(d + std::fabs(px(r, x + 2)[1] - g));
                wb = bayerWeight(d + std::fabs(px(r, x - 2)[1] - g));
            } else {
                const int q = colour(x, r + 1);
                a = px(r + 1, x);
                b = px(r - 1, x);
                const float d = std::fabs(b[q] - a[q]);
                wa = bayerWeight(d + std::fabs(px(r + 2, x)[1] - g));
                wb = bayerWeight(d + std::fabs(px(r - 2, x)[1] - g));
            }
            const float sum = wa + wb;
            p[0] = atLeastZero(g + (wa * (a[0] - a[1]) + wb * (b[0] - b[1])) / sum);
            p[2] = atLeastZero(g + (wa * (a[2] - a[1]) + wb * (b[2] - b[1])) / sum);
        }
        extendTriples(px(r, 0));
    }

    RowStream& rows_;
    int w_, h_, stride_;
    std::uint8_t pattern_[16];
    std::vector<float> pixels_, diffH_, diffV_, gradH_, gradV_, sumH_, sumV_;
    std::vector<std::uint8_t> bits_;
};

} // namespace

void demosaicBayerRows(RowStream& rows, int width, int height, const std::uint8_t* pattern)
{
    if (width < kBayerMinWidth || height < kBayerMinHeight)
        return;
    BayerKernel(rows, width, height, pattern).run();
}

} // namespace Orvik::Document::FileFormat
