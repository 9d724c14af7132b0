#pragma once
// The quick-selection growth test: a sample joins when its weighted squared
// colour distance from the wave's seed is below the threshold. Lightness
// (channel 9) counts 13 times less than the other channels.

#include "storage/SeedWave.h"

#include "storage/DataChannel.h"

#include <cstdint>
#include <vector>

namespace Orvik {

namespace DataStorage {
class PixelPlane;
}

template <class T> class cByColorPotting : public DataStorage::cSeedWave {
public:
    // The colour channels are the plane's ids 1 to 12; plane must outlive the object.
    cByColorPotting(DataStorage::DataChannel& regionMap, const DataStorage::PixelPlane& plane,
                    int threshold);
    ~cByColorPotting() override;

    bool acceptPoint(const IPoint& p) override;
    bool isTileSolid(int tileNum) override;
    bool acceptTile(int tileNum) override;
    // A tile beyond the plane's grid is a broken invariant: fatal log.
    void prepareTile(int tileNum) override;
    void setSeed(const IPoint& p) override;

    // Weighted distance of values against the current seed colour.
    int distance(const int* values) const;
    // The samples of every colour channel at p.
    std::vector<int> samplesAt(const IPoint& p) const;
    void setReference(const std::vector<int>& colour) { m_seed = colour; }
    int channelCount() const { return m_channelCount; }

private:
    int m_threshold;
    int m_channelCount = 0;
    std::vector<int> m_seed;
    std::vector<DataStorage::DataChannel::TileReadOnly> m_readers;
    std::vector<const T*> m_tileData;
    std::vector<int> m_weights;
};

extern template class cByColorPotting<unsigned char>;

} // namespace Orvik
