/*
 * Labels 4-connected regions in one pass over the source tiles, using a union-find forest held in
 * Labeller. Each sample that differs from the given value takes the label of its left or upper
 * neighbour, or a new one; where the two disagree their trees are joined. Two border arrays carry
 * labels from finished tiles to the next, so tiles must be visited row by row, left to right. A
 * second pass replaces stored labels by their roots, and only then are the records of joined
 * labels folded together and compacted.
 */
#include "storage/LabelRegions.h"

#include "storage/DataChannel.h"
#include "storage/Tile.h"

#include <algorithm>

namespace Orvik::DataStorage {

namespace {

constexpr int kLabelType = 4; // 4-byte opaque element

class Labeller {
public:
    // Entry 0 stands for no region and is its own root. It also makes the first make() return 1,
    // so label l owns record l - 1.
    explicit Labeller(std::vector<RegionRecord>& regions) : regions_(regions) { parent_.push_back(0); }

    std::uint32_t root(std::uint32_t l)
    {
        while (parent_[l] != l) {
            parent_[l] = parent_[parent_[l]]; // halving keeps the roots as they are
            l = parent_[l];
        }
        return l;
    }
    // Roots a and b: the larger takes the smaller as parent.
    std::uint32_t unite(std::uint32_t a, std::uint32_t b)
    {
        if (a == b)
            return a;
        if (a > b)
            std::swap(a, b);
        // Both arguments must be roots: overwriting the parent of a non-root would cut it off from
        // its tree. Records are not merged here; that waits for the final fold.
        parent_[b] = a;
        return a;
    }
    std::uint32_t make(const IRect& bounds, std::int32_t area)
    {
        const std::uint32_t l = std::uint32_t(parent_.size());
        parent_.push_back(l);
        regions_.push_back({std::int32_t(l), bounds, area});
        return l;
    }
    // The reference dies at the next make(), which may reallocate the records, so fetch it after
    // the label is settled. Label 0 has no record.
    RegionRecord& record(std::uint32_t l) { return regions_[l - 1]; }
    bool isRoot(std::uint32_t l) const { return parent_[l] == l; }

private:
    std::vector<RegionRecord>& regions_;
    std::vector<std::uint32_t> parent_;
};

// Right and bottom are exclusive: bounds 3, 2, 4, 3 grown by sample (5, 2) become 3, 2, 6, 3.
void growBounds(IRect& b, int x, int y)
{
    b.left = std::min(b.left, x);
    b.top = std::min(b.top, y);
    b.right = std::max(b.right, x + 1);
    b.bottom = std::max(b.bottom, y + 1);
}

} // namespace

bool labelRegions(DataChannel& labels, std::vector<RegionRecord>& regions, const DataChannel& source,
                  std::uint8_t value)
{
    const int w = source.width();
    const int h = source.height();
    DataChannel out({w, h}, kLabelType);
    std::vector<RegionRecord> records;
    records.reserve(8);
    Labeller lab(records);
    // Label of the lowest finished sample in each column, and below it that of the rightmost
    // finished sample in each row. Zeros make the channel's top and left edges behave like
    // background.
    std::vector<std::uint32_t> colBorder(std::size_t(w), 0);
    std::vector<std::uint32_t> rowBorder(std::size_t(h), 0);

    for (int ty = 0; ty < source.tilesY(); ++ty) {
        for (int tx = 0; tx < source.tilesX(); ++tx) {
            const int n = source.tileNumber(tx, ty);
            const IRect tile = IRect::intersected(source.tileRect(n), source.rect());
            if (source.isTileUniform(n)) {
                std::uint8_t v = 0;
                source.getTileValue(n, &v);
                std::uint32_t label = 0;
                if (v != value) {
                    // Joins the tile with one bordering label. Background is skipped, and label
                    // stays a root throughout, as unite() requires.
                    auto meet = [&](std::uint32_t border) {
                        if (!border)
                            return;
                        const std::uint32_t r = lab.root(border);
                        label = label ? lab.unite(label, r) : r;
                    };
                    for (int x = tile.left; x < tile.right; ++x)
                        meet(colBorder[std::size_t(x)]);
                    for (int y = tile.top; y < tile.bottom; ++y)
                        meet(rowBorder[std::size_t(y)]);
                    // The tile is already clipped to the channel, so an edge tile counts only its
                    // real samples.
                    const std::int32_t area = tile.width() * tile.height();
                    if (label) {
                        RegionRecord& rec = lab.record(label);
                        rec.area += area;
                        rec.bounds |= tile;
                    } else {
                        label = lab.make(tile, area);
                    }
                    out.fillTile(n, &label);
                }
                // Also needed when label is 0: a background tile must wipe the older labels, or
                // regions on its two sides would be joined through it.
                std::fill(colBorder.begin() + tile.left, colBorder.begin() + tile.right, label);
                std::fill(rowBorder.begin() + tile.top, rowBorder.begin() + tile.bottom, label);
                continue;
            }

            const DataChannel::TileReadOnly src(&source, n);
            DataChannel::TileReadWrite dst(&out, n);
            const std::uint8_t* s = src.data();
            auto* d = dst.dataAs<std::uint32_t>();
            for (int y = tile.top; y < tile.bottom; ++y) {
                const int row = (y - tile.top) * kTileSize;
                for (int x = tile.left; x < tile.right; ++x) {
                    const int i = row + (x - tile.left);
                    if (s[i] == value) {
                        d[i] = 0;
                        continue;
                    }
                    // Inside the tile the neighbour comes from the labels just written, on its
                    // first column or row from the borders. Either may be out of date after a
                    // join, hence the root lookups.
                    const std::uint32_t leftL = x > tile.left ? d[i - 1] : rowBorder[std::size_t(y)];
                    const std::uint32_t upL = y > tile.top ? d[i - kTileSize] : colBorder[std::size_t(x)];
                    const std::uint32_t leftR = leftL ? lab.root(leftL) : 0;
                    const std::uint32_t upR = upL ? lab.root(upL) : 0;
                    std::uint32_t label;
                    // For rows X.X and XXX, the top row makes labels 1 and 2. At the last sample
                    // up is 2 and left is 1, so they unite to 1; record 1 ends with area 4 and
                    // record 2 keeps area 1 until the fold gives 5.
                    if (upR)
                        label = leftR && leftR != upR ? lab.unite(upR, leftR) : upR;
                    else if (leftR)
                        label = leftR;
                    else
                        label = lab.make({x, y, x + 1, y + 1}, 0);
                    d[i] = label;
                    RegionRecord& rec = lab.record(label);
                    ++rec.area;
                    growBounds(rec.bounds, x, y);
                }
            }
            // Borders are taken from the clipped tile's last row and column, not from the full
            // tile size.
            const int lastRow = (tile.bottom - 1 - tile.top) * kTileSize;
            for (int x = tile.left; x < tile.right; ++x)
                colBorder[std::size_t(x)] = d[lastRow + (x - tile.left)];
            for (int y = tile.top; y < tile.bottom; ++y)
                rowBorder[std::size_t(y)] = d[(y - tile.top) * kTileSize + (tile.right - 1 - tile.left)];
        }
    }

    // Stored labels may have been united since: settle them to their roots.
    for (int n = 0; n < out.tileCount(); ++n) {
        // A uniform tile needs one lookup and one fill in place of a visit to every sample.
        if (out.isTileUniform(n)) {
            std::uint32_t l = 0;
            out.getTileValue(n, &l);
            if (l && !lab.isRoot(l)) {
                const std::uint32_t r = lab.root(l);
                out.fillTile(n, &r);
            }
            continue;
        }
        const IRect tile = IRect::intersected(out.tileRect(n), out.rect());
        DataChannel::TileReadWrite dst(&out, n);
        auto* d = dst.dataAs<std::uint32_t>();
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                std::uint32_t& l = d[y * kTileSize + x];
                if (l && !lab.isRoot(l))
                    l = lab.root(l);
            }
    }

    // Fold the records of non-roots into their roots, last first (a root is
    // always smaller than what hangs under it).
    std::vector<bool> dead(records.size(), false);
    for (std::size_t i = records.size(); i-- > 0;) {
        const std::uint32_t l = std::uint32_t(records[i].label);
        if (lab.isRoot(l))
            continue;
        // The lookup goes straight to the final root, so each joined record is added once. Labels
        // still index the records here; compaction ends that.
        RegionRecord& root = lab.record(lab.root(l));
        root.area += records[i].area;
        root.bounds |= records[i].bounds;
        dead[i] = true;
    }
    // Survivors move down in place, keeping label order: with labels 1, 2, 3 and 2 joined to 1,
    // labels 1 and 3 remain.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!dead[i])
            records[keep++] = records[i];
    records.resize(keep);

    // The outputs are touched only here, so an exception further up leaves both as they were.
    labels.swap(out);
    regions.swap(records);
    return true;
}

} // namespace Orvik::DataStorage
