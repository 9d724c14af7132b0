/*
 * Measures how far the colour of a sample or of a uniform tile lies from a seed colour, so that a
 * wave can decide what joins the region. The seed is set first through setSeed or setReference.
 * prepareTile then attaches each channel's reader to one tile, and acceptPoint reads through those
 * pointers. For tiles uniform in every channel, isTileSolid and acceptTile settle the whole tile
 * from one value per channel.
 */
#include "tools/quickselect/ColorPotting.h"

#include "storage/PixelPlane.h"
#include "storage/Tile.h"

#include <QtGlobal>

namespace Orvik {

using DataStorage::DataChannel;

template <class T>
cByColorPotting<T>::cByColorPotting(DataChannel& regionMap, const DataStorage::PixelPlane& plane,
                                    int threshold)
    : cSeedWave(regionMap), m_threshold(threshold)
{
    // Ids without a channel are skipped, so index k in the parallel vectors counts the channels
    // found and is not the channel id.
    for (int id = 1; id <= 12; ++id) {
        const DataChannel* c = plane.getChannel(id);
        if (!c)
            continue;
        ++m_channelCount;
        m_readers.emplace_back(c, -1);
        m_weights.push_back(id == 9 ? 13 : 1);
    }
    m_seed.assign(std::size_t(m_channelCount), 0);
    m_tileData.assign(std::size_t(m_channelCount), nullptr);
    qWarning("cByColorPotting( %dx%d, %d )\n", plane.width(), plane.height(), threshold);
}

template <class T> cByColorPotting<T>::~cByColorPotting() = default;

template <class T> int cByColorPotting<T>::distance(const int* values) const
{
    int sum = 0;
    for (int k = 0; k < m_channelCount; ++k) {
        const int d = values[k] - m_seed[std::size_t(k)];
        // The integer division drops small lightness differences: with weight 13, d = 3 adds 9 /
        // 13 = 0, while d = 4 adds 16 / 13 = 1.
        sum += d * d / m_weights[std::size_t(k)];
    }
    return sum;
}

// The offset is relative to the tile, so prepareTile must last have been called for the tile that
// holds p.
template <class T> bool cByColorPotting<T>::acceptPoint(const IPoint& p)
{
    const int offset = (p.y & (DataStorage::kTileSize - 1)) * DataStorage::kTileSize +
                       (p.x & (DataStorage::kTileSize - 1));
    int sum = 0;
    for (int k = 0; k < m_channelCount; ++k) {
        const int d = int(m_tileData[std::size_t(k)][offset]) - m_seed[std::size_t(k)];
        sum += d * d / m_weights[std::size_t(k)];
    }
    return sum < m_threshold;
}

template <class T> bool cByColorPotting<T>::isTileSolid(int tileNum)
{
    for (const auto& r : m_readers)
        if (!r.channel()->isTileUniform(tileNum))
            return false;
    return true;
}

// Reads a single value per channel, so the answer holds for the whole tile only if isTileSolid
// returned true.
template <class T> bool cByColorPotting<T>::acceptTile(int tileNum)
{
    std::vector<int> values(std::size_t(m_channelCount), 0);
    for (int k = 0; k < m_channelCount; ++k) {
        T v{};
        m_readers[std::size_t(k)].channel()->getTileValue(tileNum, &v);
        values[std::size_t(k)] = int(v);
    }
    return distance(values.data()) < m_threshold;
}

template <class T> void cByColorPotting<T>::prepareTile(int tileNum)
{
    if (m_channelCount == 0)
        return;
    const DataChannel* first = m_readers.front().channel();
    const int count = first->tilesX() * first->tilesY();
    if (tileNum < 0 || tileNum >= count)
        qFatal("cByColorPotting::prepareTile( %d ), tileCount = %d\n", tileNum, count);
    for (int k = 0; k < m_channelCount; ++k) {
        m_readers[std::size_t(k)].switchTo(tileNum);
        m_tileData[std::size_t(k)] = m_readers[std::size_t(k)].template dataAs<T>();
    }
}

// Opens its own readers, which leaves the tile chosen by prepareTile in place. A channel whose
// tile does not attach gives 0.
template <class T> std::vector<int> cByColorPotting<T>::samplesAt(const IPoint& p) const
{
    std::vector<int> out(std::size_t(m_channelCount), 0);
    for (int k = 0; k < m_channelCount; ++k) {
        const DataChannel* c = m_readers[std::size_t(k)].channel();
        const DataChannel::TileReadOnly r(
            c, c->tileNumber(p.x >> DataStorage::kTileShift, p.y >> DataStorage::kTileShift));
        if (r.isAttached())
            out[std::size_t(k)] = int(r.dataAs<T>()[(p.y & (DataStorage::kTileSize - 1)) *
                                                         DataStorage::kTileSize +
                                                     (p.x & (DataStorage::kTileSize - 1))]);
    }
    return out;
}

template <class T> void cByColorPotting<T>::setSeed(const IPoint& p)
{
    m_seed = samplesAt(p);
}

template class cByColorPotting<unsigned char>;

} // namespace Orvik
