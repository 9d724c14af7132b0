// Scans an 8-bit channel band by band (one tile row at a time) into run
// lists, then emits the boundary between each row and its neighbours as
// maximal horizontal pieces; vertical edges are opened and closed by the
// corners of those pieces through one open-edge entry per column.
#include "storage/DataChannel.h"
#include "storage/Outline.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvik::DataStorage {

// Serves a single trace: run() fills the run lists band by band, emitBand() compares each row with
// the rows above and below, and corner() turns the ends of horizontal pieces into vertical edges.
class OutlineTracer {
public:
    OutlineTracer(const DataChannel& channel, const IRect& rect, int threshold,
                  std::vector<OutlineSegment>& out)
        : channel_(channel), rect_(rect), threshold_(std::uint8_t(std::clamp(threshold, 0, 255))), out_(out)
    {
    }

    void run();

private:
    // Run list: [0, i1, o1, i2, o2, ..., e + 1]; even pairs outside, odd pairs inside.
    using Runs = std::vector<int>;
    // Two lists carried over from the previous band, one for each row of a tile, and one for the
    // empty row below the last.
    static constexpr int kLists = kTileSize + 3;

    void scanBand(int top, int bottom, int first);
    void emitBand(int lists, int firstRow);
    void emitAgainst(int a, int b, const Runs& neighbour, int y, int side);
    void corner(int x, int y, std::uint32_t flags);

    const DataChannel& channel_;
    const IRect rect_;
    const std::uint8_t threshold_;
    std::vector<OutlineSegment>& out_;
    // List m of a band describes row firstRow + m. The matching state is 1 while the last scanned
    // sample of that row was inside, -1 while outside.
    std::array<Runs, kLists> runs_;
    std::array<int, kLists> state_{};
    // For each grid line x, the y where a vertical edge was opened, or -1 when none is open.
    std::vector<int> columns_;
    int c_ = 0, d_ = 0, e_ = 0, f_ = 0;
};

void OutlineTracer::run()
{
    const int width = channel_.width(), height = channel_.height();
    // The scan covers one sample more than the rectangle on each side, within the channel. A mask
    // that continues past the rectangle then shows no false edge along its border.
    c_ = std::max(rect_.left - 1, 0);
    d_ = std::max(rect_.top - 1, 0);
    e_ = std::min(rect_.right + 1, width);
    f_ = std::min(rect_.bottom + 1, height);
    // Corners can fall on the line x = e_, hence one extra entry.
    columns_.assign(std::size_t(e_) + 1, -1);
    const std::size_t reserve = std::size_t(std::max(3, (e_ - c_) / 3));
    for (Runs& r : runs_) {
        r.reserve(reserve);
        r.assign(1, 0);
    }
    state_.fill(-1);
    runs_[0] = {0, e_ + 1}; // wholly outside above the first row

    int first = 1; // list of the band's first row
    for (int top = d_; top < f_;) {
        // Bands end at tile boundaries, so each scan reads from a single row of tiles; the first
        // and last may be shorter.
        const int bottom = std::min((top / kTileSize + 1) * kTileSize, f_);
        scanBand(top, bottom, first);
        int lists = first + (bottom - top);
        const bool last = bottom == f_;
        if (last)
            runs_[lists++] = {0, e_ + 1}; // wholly outside below the last row
        emitBand(lists, top - first);
        // The band's last row has not been emitted, as its lower neighbour was unknown. It moves
        // to list 1 and the row above it to list 0, and the next band's rows start at list 2.
        if (!last) {
            runs_[0].swap(runs_[lists - 2]);
            runs_[1].swap(runs_[lists - 1]);
            for (int m = 2; m < lists; ++m)
                runs_[m].assign(1, 0);
            first = 2;
        }
        top = bottom;
    }
}

void OutlineTracer::scanBand(int top, int bottom, int first)
{
    const int tileRow = top / kTileSize;
    const int rows = bottom - top;
    for (int column = c_ / kTileSize; column * kTileSize < e_; ++column) {
        const int x0 = std::max(column * kTileSize, c_);
        const int x1 = std::min((column + 1) * kTileSize, e_);
        DataChannel::TileReadOnly tile(&channel_, channel_.tileNumber(column, tileRow));
        if (tile.isUniform()) {
            std::uint8_t v = 0;
            tile.value(&v);
            // The whole tile lies on one side, so each row needs at most one new entry. Rows are
            // still tested singly, because the tile to the left may have left them in different
            // states.
            const int s = v > threshold_ ? 1 : -1;
            for (int i = 0; i < rows; ++i)
                if (state_[first + i] != s) {
                    state_[first + i] = s;
                    runs_[first + i].push_back(x0);
                }
            continue;
        }
        const std::uint8_t* data = tile.data();
        const int tileLeft = column * kTileSize;
        for (int i = 0; i < rows; ++i) {
            const std::uint8_t* line = data + ((top + i) % kTileSize) * kTileSize;
            int& s = state_[first + i];
            Runs& runs = runs_[first + i];
            int x = x0;
#if defined(__SSE2__)
            // Sixteen samples at a time: the first sample on the other side
            // of the threshold is the lowest bit that differs from the state.
            const __m128i bias = _mm_set1_epi8(char(0x80));
            // SSE2 compares bytes only as signed. Flipping the top bit maps 0..255 to -128..127 in
            // the same order: 200 becomes 72 and 100 becomes -28.
            const __m128i limit = _mm_set1_epi8(char(threshold_ ^ 0x80));
            while (x + 16 <= x1) {
                const __m128i v = _mm_xor_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + (x - tileLeft))), bias);
                const unsigned above = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, limit)));
                // With the state outside and bits 4 to 7 above the threshold, the lowest set bit
                // is 4: x advances by 4, the state flips, and the next load starts on the first
                // inside sample.
                const unsigned differ = above ^ (s > 0 ? 0xFFFFu : 0u);
                if (!differ) {
                    x += 16;
                    continue;
                }
                x += __builtin_ctz(differ);
                s = -s;
                runs.push_back(x);
            }
#endif
            // Handles the fewer than sixteen samples left over, or the whole line without SSE2.
            for (; x < x1; ++x) {
                const int t = line[x - tileLeft] > threshold_ ? 1 : -1;
                if (t != s) {
                    s = t;
                    runs.push_back(x);
                }
            }
        }
    }
    for (int i = 0; i < rows; ++i) {
        Runs& runs = runs_[first + i];
        // An inside run that reaches the scan's end is closed there, and the extra e_ + 1 gives a
        // last outside interval. With e_ = 10 and samples inside from 4 on, the list is 0, 4, 10,
        // 11. The state is back at -1 for the next band.
        if (state_[first + i] > 0) {
            runs.push_back(e_);
            state_[first + i] = -1;
        }
        runs.push_back(e_ + 1);
    }
}

void OutlineTracer::emitBand(int lists, int firstRow)
{
    // The first and last lists serve only as neighbours.
    for (int m = 1; m <= lists - 2; ++m) {
        const Runs& runs = runs_[m];
        const int y = firstRow + m;
        for (std::size_t k = 1; k + 1 < runs.size(); k += 2) {
            const int a = runs[k], b = runs[k + 1];
            emitAgainst(a, b, runs_[m - 1], y, 1);
            emitAgainst(a, b, runs_[m + 1], y + 1, 0);
        }
    }
}

void OutlineTracer::corner(int x, int y, std::uint32_t flags)
{
    // Corners toggle the column: the first opens an edge, the next closes it. Rows are emitted
    // from top to bottom, so y never decreases within a column. The flags of the closing corner
    // are the ones stored.
    int& open = columns_[std::size_t(x)];
    if (open < 0) {
        open = y;
        return;
    }
    int y0 = open;
    open = -1;
    // The entry is already reset at this point, so a dropped edge does not disturb later pairs.
    // Lines on the rectangle's own border are kept.
    if (x < rect_.left || x > rect_.right)
        return;
    int y1 = y;
    y0 = std::max(y0, rect_.top);
    y1 = std::min(y1, rect_.bottom);
    if (y0 < y1)
        out_.push_back({x, y0, x, y1, flags});
}

// Emits the parts of the inside run a..b that face outside samples in the neighbouring row. Side
// is 1 for the run's upper edge and 0 for its lower one.
void OutlineTracer::emitAgainst(int a, int b, const Runs& neighbour, int y, int side)
{
    // Outside intervals of the neighbour are sorted: skip to the first that may overlap.
    std::size_t j = std::size_t(std::upper_bound(neighbour.begin(), neighbour.end(), a) - neighbour.begin());
    // Rounds down to the start of an outside pair. For a run 2..8 and neighbour 0, 4, 10, 11 the
    // search gives 1, so j is 0 and the piece is 2..4; the next pair starts at 10 and ends the
    // loop.
    j = j == 0 ? 0 : ((j - 1) & ~std::size_t(1));
    for (; j + 1 < neighbour.size(); j += 2) {
        const int h = neighbour[j], l = neighbour[j + 1];
        if (h >= b)
            break;
        const int x0 = std::max(a, h), x1 = std::min(b, l);
        if (x0 >= x1)
            continue;
        // Corners are reported before any clipping. Leaving out those of a dropped piece would put
        // the open and close pairs of their columns out of step.
        corner(x0, y, std::uint32_t(side));
        corner(x1, y, std::uint32_t(1 - side));
        // A piece lying wholly in the extra column on either side would have no length once
        // clipped.
        const bool left = x0 < rect_.left && x1 <= rect_.left;
        const bool right = std::max(x0, rect_.left) >= rect_.right && x1 > rect_.right;
        if (left || right || y < rect_.top || y > rect_.bottom)
            continue;
        out_.push_back({std::max(x0, rect_.left), y, std::min(x1, rect_.right), y,
                        kOutlineHorizontal + std::uint32_t(1 - side)});
    }
}

void DataChannel::traceOutline(const IRect& rect, int threshold, std::vector<OutlineSegment>& segments) const
{
    // Checked before the list is cleared, so a wrong channel type leaves the caller's segments
    // unchanged.
    if (type() != kTypeUInt8)
        throw std::invalid_argument("traceOutline: the channel must hold 8-bit samples");
    segments.clear();
    segments.reserve(1024);
    if (rect.isEmpty())
        return;
    // A rectangle wholly outside the channel becomes empty here and yields no segments.
    const IRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width()),
                  std::min(rect.bottom, height())};
    if (r.isEmpty())
        return;
    OutlineTracer(*this, r, threshold, segments).run();
}

} // namespace Orvik::DataStorage
