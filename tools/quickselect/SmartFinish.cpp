/*
 * Turns the region map gathered by the pens into changes of the selection. Apply first closes
 * small holes in the map, then takes the bounds of the dirty region, widens them by one sample and
 * merges that area. The merge averages the map over a 3 x 3 window and raises the selection, or
 * lowers it in mode 2. The work goes tile by tile, and uniform tiles are settled without visiting
 * their samples where possible.
 */
#include "tools/quickselect/SmartToolCore.h"

#include "storage/LabelRegions.h"

#include "storage/PixelTransfer.h"
#include "storage/Tile.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::kTileShift;
using DataStorage::kTileSize;

namespace {

// The tiles that cover rect, each with its part inside rect.
template <class F> void forTiles(const DataChannel& c, const IRect& rect, F&& f)
{
    // Clipping comes first, so the tile indices stay inside the grid. The last index uses bottom -
    // 1 because bounds are exclusive: with 64-sample tiles, a bottom of 64 ends in tile row 0, not
    // 1.
    const IRect r = IRect::intersected(rect, c.rect());
    if (r.isEmpty())
        return;
    for (int ty = r.top >> kTileShift; ty <= (r.bottom - 1) >> kTileShift; ++ty)
        for (int tx = r.left >> kTileShift; tx <= (r.right - 1) >> kTileShift; ++tx) {
            const int n = c.tileNumber(tx, ty);
            const IRect tile = IRect::intersected(c.tileRect(n), c.rect());
            f(n, tile, IRect::intersected(tile, r));
        }
}

// v is written only when the tile is uniform, so callers must test the result before using it.
bool uniformValue(const DataChannel& c, int n, std::uint8_t& v)
{
    if (!c.isTileUniform(n))
        return false;
    c.getTileValue(n, &v);
    return true;
}

IRect roundOutToTiles(const IRect& r)
{
    // Left and top round down, right and bottom round up: with 64-sample tiles, 65 becomes 64 as a
    // left edge and 128 as a right edge, while 64 stays 64.
    return {(r.left >> kTileShift) << kTileShift, (r.top >> kTileShift) << kTileShift,
            ((r.right + kTileSize - 1) >> kTileShift) << kTileShift,
            ((r.bottom + kTileSize - 1) >> kTileShift) << kTileShift};
}

void fillByList(DataChannel& map, const DataChannel& labels, const std::vector<std::uint8_t>& inSet,
                std::uint8_t fill, int areaLimit, const IRect& rect)
{
    // inSet ends at the highest label of a small hole, so the size test must come before the
    // index.
    auto member = [&inSet](std::uint32_t l) { return l < inSet.size() && inSet[l]; };
    forTiles(map, rect, [&](int n, const IRect& tile, const IRect& part) {
        std::uint8_t v = 0;
        if (!uniformValue(map, n, v)) {
            const DataChannel::TileReadOnly lt(&labels, n);
            DataChannel::TileReadWrite mt(&map, n);
            const auto* l = lt.dataAs<std::uint32_t>();
            std::uint8_t* m = mt.data();
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) {
                    // The row stride is the full kTileSize even when the tile rectangle is clipped
                    // at the channel's edge.
                    const int i = (y - tile.top) * kTileSize + (x - tile.left);
                    if (member(l[i]))
                        m[i] = fill;
                }
            return;
        }
        // A hole below the limit cannot hold a uniform tile that large.
        if (v == fill || tile.width() * tile.height() >= areaLimit)
            return;
        // Only tiles clipped to less than areaLimit samples, or tiles smaller than it, get here;
        // one label then decides for the whole tile.
        std::uint32_t label = 0;
        labels.getTileValue(n, &label);
        if (member(label))
            map.fillRect(part, &fill);
    });
}

} // namespace

void SmartToolCore::Apply(int mode)
{
    qWarning("SmartTool::Apply( %d ) : lambda = %d\n", mode, m_lambda);
    // This is the same product that penShape uses as its threshold. At zero the pens paint
    // straight into m_selectionCopy, so there is no map to merge.
    if (m_dirtyRegion.isEmpty() || 4 * m_lambda == 0)
        return;
    // Holes are closed before the bounding rectangle is taken, so a hole beyond the tiles touched
    // by the pens still widens the merged area.
    IRect updated;
    DeleteSmallHoles(updated, 255, m_regionMap);
    if (!updated.isEmpty()) {
        const IRect tiles = IRect::intersected(roundOutToTiles(updated), m_selectionCopy.rect());
        if (!tiles.isEmpty())
            m_dirtyRegion.add(tiles);
    }
    qWarning("ApplySelect_PP( %dx%d, invert = %s )\n", m_regionMap.width(), m_regionMap.height(),
             mode == 2 ? "true" : "false");
    // A change also moves the average of the samples just beyond it: the
    // merge reaches one sample further, so each sample ends with its final
    // window however the stroke was cut into batches.
    const IRect changed = m_dirtyRegion.boundingRect();
    const IRect merged =
        IRect::intersected(IRect{changed.left - 1, changed.top - 1, changed.right + 1, changed.bottom + 1},
                           m_selectionCopy.rect());
    const IRect reached = IRect::intersected(roundOutToTiles(merged), m_selectionCopy.rect());
    if (reached != changed)
        m_dirtyRegion.add(reached);
    ApplySelect_PP(m_regionMap, m_selectionCopy, mode == 2, merged);
}

// Collects the labels of regions with fewer than kSmallHole samples and fills them in one pass
// over their joint bounds; a region of exactly kSmallHole stays. The result is true even when
// nothing was filled, so callers learn of a change from updated, which is widened only if a hole
// was found.
bool SmartToolCore::DeleteSmallHoles(IRect& updated, std::uint8_t value, DataChannel& map)
{
    qWarning("SmartTool::DeleteSmallHoles( m_data = %d )\n", int(value));
    DataChannel labels;
    std::vector<DataStorage::RegionRecord> regions;
    DataStorage::labelRegions(labels, regions, map, value);
    std::vector<std::uint8_t> inSet;
    IRect holes;
    for (const auto& r : regions) {
        if (r.area >= kSmallHole)
            continue;
        if (inSet.size() <= std::size_t(r.label))
            inSet.resize(std::size_t(r.label) + 1, 0);
        inSet[std::size_t(r.label)] = 1;
        holes |= r.bounds;
    }
    if (!inSet.empty()) {
        qWarning("fillByList( %dx%d )\n", labels.width(), labels.height());
        fillByList(map, labels, inSet, value, kSmallHole, holes);
        updated |= holes;
    }
    qWarning("SmartTool::DeleteSmallHoles(): updateRc = [%d,%d,%d,%d]\n", holes.left, holes.top,
             holes.right, holes.bottom);
    return true;
}

void SmartToolCore::ApplySelect_PP(const DataChannel& map, DataChannel& selection, bool invert,
                                   const IRect& rect0)
{
    const IRect rect = IRect::intersected(rect0, map.rect());
    const std::uint8_t target = invert ? 0 : 255;
    std::vector<std::uint8_t> window;
    forTiles(map, rect, [&](int n, const IRect& tile, const IRect& part) {
        std::uint8_t mv = 0, sv = 0;
        const bool mapUniform = uniformValue(map, n, mv);
        if (mapUniform && mv == 0)
            return;
        // The merge only moves samples towards target, so a tile already filled with it cannot
        // change.
        const bool selUniform = uniformValue(selection, n, sv);
        if (selUniform && sv == target)
            return;
        // The map around the tile's part, one sample wider inside the map:
        // the window does not depend on how far this merge reaches.
        const IRect around = IRect::intersected(
            IRect{part.left - 1, part.top - 1, part.right + 1, part.bottom + 1}, map.rect());
        const int aw = around.width();
        window.resize(std::size_t(aw) * std::size_t(around.height()));
        if (mapUniform && selUniform) {
            // Surrounded by region on every side: the whole tile is in.
            const IRect ring = IRect::intersected(
                IRect{tile.left - 1, tile.top - 1, tile.right + 1, tile.bottom + 1}, map.rect());
            // The ring equals the tile only when the tile covers the whole map. Otherwise the ring
            // includes the tile's own samples, so all 255 means every window in the tile averages
            // 255 and filling beyond part is still correct.
            if (ring != tile) {
                std::vector<std::uint8_t> r(std::size_t(ring.width()) * std::size_t(ring.height()));
                getData(map, ring, r.data(), unsigned(ring.width()));
                if (std::all_of(r.begin(), r.end(), [](std::uint8_t s) { return s == 255; })) {
                    selection.fillTile(n, &target);
                    return;
                }
            }
        }
        getData(map, around, window.data(), unsigned(aw));
        DataChannel::TileReadWrite st(&selection, n);
        std::uint8_t* s = st.data();
        for (int y = part.top; y < part.bottom; ++y) {
            const int y0 = std::max(y - 1, around.top), y1 = std::min(y + 2, around.bottom);
            for (int x = part.left; x < part.right; ++x) {
                const int x0 = std::max(x - 1, around.left), x1 = std::min(x + 2, around.right);
                int sum = 0;
                for (int wy = y0; wy < y1; ++wy) {
                    // The pointer is shifted so that it can be indexed by map x; wx never falls
                    // below around.left, which keeps the reads inside window.
                    const std::uint8_t* row = window.data() + (wy - around.top) * aw - around.left;
                    for (int wx = x0; wx < x1; ++wx)
                        sum += row[wx];
                }
                const int count = (y1 - y0) * (x1 - x0);
                // Rounds to nearest over the samples that exist: 9 inside the map, fewer at its
                // border. With three of nine at 255, (765 + 4) / 9 gives 85; inverted, the
                // selection is lowered to at most 170.
                const int v = (sum + count / 2) / count;
                std::uint8_t& out = s[(y - tile.top) * kTileSize + (x - tile.left)];
                // Adding keeps the larger value and removing the smaller, so merging the same map
                // twice changes nothing and overlapping merges cannot undo each other.
                if (!invert) {
                    if (v > out)
                        out = std::uint8_t(v);
                } else if (255 - v < out) {
                    out = std::uint8_t(255 - v);
                }
            }
        }
    });
}

// Writes 255 where source equals value and 0 elsewhere. Tile numbers come from source and are used
// for destination, so both need the same tile grid. A uniform source tile fills its whole
// destination tile, even where rect covers only part of it; a mixed tile is written only inside
// rect.
void SmartToolCore::MakeBinaryMap_PP(const DataChannel& source, DataChannel& destination,
                                     std::uint8_t value, const IRect& rect)
{
    qWarning("MakeBinaryMap_PP( %dx%d, %d )\n", destination.width(), destination.height(), int(value));
    forTiles(source, rect, [&](int n, const IRect& tile, const IRect& part) {
        std::uint8_t v = 0;
        if (uniformValue(source, n, v)) {
            const std::uint8_t out = v == value ? 255 : 0;
            destination.fillTile(n, &out);
            return;
        }
        const DataChannel::TileReadOnly st(&source, n);
        DataChannel::TileReadWrite dt(&destination, n);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const int i = (y - tile.top) * kTileSize + (x - tile.left);
                dt.data()[i] = st.data()[i] == value ? 255 : 0;
            }
    });
}

} // namespace Orvik
