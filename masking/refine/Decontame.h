#pragma once
// The "Decontame" stage: the colours of the mask's partly transparent
// pixels are pulled towards grey by "Desaturate" (more where the pixel is
// more transparent) and written into the result colours, directly when
// they are Lab and through a colour transform otherwise.

#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_RefineEdge {

// Shared by every tile of one stage run: its scratch pixels make it
// single-threaded.
struct DecontameParams {
    int lIndex = 0; // positions of L, a, b in the transform's input pixel
    int aIndex = 1;
    int bIndex = 2;
    float decontamination = 0.0f; // always 0: no control offers it
    float desaturation = 0.0f;    // "Desaturate" / 100
    // Lab to the result colours, into the source's own profile; null when
    // the result colours are Lab already.
    DataStorage::TransformRef transform;
    std::uint16_t inputPixel[25] = {};
    alignas(4) std::uint8_t outputPixel[50] = {};
    std::vector<float> table; // (i / 999)^(5 d + 1), empty when d = 0

    DecontameParams() = default;
    DecontameParams(int decontaminationPercent, int desaturatePercent, DataStorage::TransformRef xform = {});
    // Frees the table and drops the transform; valid on an empty record.
    void release();
    // The table at 0..1 by linear interpolation.
    float tableAt(float x) const;
};

// One stage run for result colours of element type T.
template <class T> class DecontContext {
public:
    DecontContext(const DataStorage::PixelPlane& lab, const DataStorage::DataChannel& mask,
                  DataStorage::PixelPlane& output, DecontameParams& params);
    ~DecontContext();
    DecontContext(const DecontContext&) = delete;
    DecontContext& operator=(const DecontContext&) = delete;

    // Treats the tiles of rect; false on a cancel.
    bool run(const IRect& rect, DataStorage::ProgressData* progress);

    int entryCount() const { return int(writers_.size()); }
    int lEntry() const { return lEntry_; }
    int aEntry() const { return aEntry_; }
    int bEntry() const { return bEntry_; }
    static float outputScale();

private:
    template <class A> void treatTile(int n, bool uniformPartial, const DataStorage::DataChannel::TileReadOnly& alpha);
    void storePixel(int n, int i, float l, float a, float b);

    DataStorage::DataChannel::TileReadOnly labReaders_[3];
    const DataStorage::DataChannel* labChannels_[3] = {};
    const DataStorage::DataChannel* mask_;
    std::vector<DataStorage::DataChannel*> writerChannels_;
    std::vector<DataStorage::DataChannel::TileReadWrite> writers_;
    DecontameParams& params_;
    int lEntry_ = -1;
    int aEntry_ = -1;
    int bEntry_ = -1;
    float neutral_ = 32767.5f;
};

template <class T> using DecontameJob = DecontContext<T>;

template <class T>
bool runTileJob(DecontContext<T>& job, const IRect& rect, DataStorage::ProgressData* progress = nullptr)
{
    return job.run(rect, progress);
}

// The stage over rect, picking the member by the result's element type.
// The mask may be 8-bit, 16-bit or float. False on a cancel; throws
// std::invalid_argument for other types or planes without 16-bit Lab.
bool runDecontame(const DataStorage::PixelPlane& lab, const DataStorage::DataChannel& mask,
                  DataStorage::PixelPlane& output, DecontameParams& params, const IRect& rect,
                  DataStorage::ProgressData* progress = nullptr);

} // namespace Orvik::ns_RefineEdge
