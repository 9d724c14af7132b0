#pragma once
// Block-wise filtering: an area is cut into blocks of about 1024 samples a
// side, each read with a margin around it so that a filter with a reach up
// to the margin sees its full window and no seam shows. Memory stays
// bounded by the block size whatever the image size.
//
// Two forms share the grid: the plane form (Orvik::MegatileProcessing,
// channels interleaved, a fixed margin; the Lab copy) and the channel form
// (Orvik::DataStorage::MegatileProcessing, one channel in its own element
// type, a margin per instance, blocks filtered in place; the disc
// morphology).

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik {

constexpr int kMegatileNominal = 1024;
constexpr int kMegatileMargin = 6;
// The largest block edge (1535) plus both margins, rounded up.
constexpr int kMegatileBufferSide = 1548;

// Blocks along one extent: max(1, (extent + nominal / 2) div nominal).
int megatileCount(int extent, int nominal = kMegatileNominal);
// The edge of each of those blocks: the extent divided by the count, rounded up.
int megatileEdge(int extent, int nominal = kMegatileNominal);

template <class TSrc, class TDst> class MegatileProcessing {
public:
    // destination may share channels with source (writing detaches them).
    MegatileProcessing(const DataStorage::PixelPlane* source, DataStorage::PixelPlane* destination,
                       DataStorage::ChannelSet channels, int channelCount);
    MegatileProcessing(const MegatileProcessing&) = delete;
    MegatileProcessing& operator=(const MegatileProcessing&) = delete;

    // Filters rect of the source into the destination; false when cancelled
    // or a block fails.
    bool run(const Detail::RectT<int>& rect, DataStorage::ProgressData* progress);

    // One block: src holds outer row by row (channels interleaved), dst gets inner.
    virtual bool processMegatile(const Detail::RectT<int>& outer, const TSrc* src, const Detail::RectT<int>& inner,
                                 TDst* dst, DataStorage::ProgressData* progress) = 0;
    virtual ~MegatileProcessing();

protected:
    const DataStorage::PixelPlane* m_source;
    DataStorage::PixelPlane* m_destination;
    DataStorage::ChannelSet m_channels;
    int m_channelCount;
};

extern template class MegatileProcessing<unsigned char, unsigned char>;

namespace DataStorage {

// The channel form: runs processBlock over the blocks of a region of one
// channel of element type T (unsigned char, unsigned short or float). Every
// read goes through a copy of the source taken at construction, whose
// tiles are shared with it, so source and destination may be one channel:
// each block sees the samples as they were before the run.
template <class T, int Nominal> class MegatileProcessing {
public:
    MegatileProcessing(DataChannel* destination, const DataChannel& source, int margin);
    MegatileProcessing(const MegatileProcessing&) = delete;
    MegatileProcessing& operator=(const MegatileProcessing&) = delete;
    virtual ~MegatileProcessing();

    // Whether the block inner, read as padded (inner widened by the margin
    // and clipped to the channel), has to be computed; otherwise inner is
    // copied from the source.
    virtual bool needsProcessing(const IRect& padded, const IRect& inner);
    // Filters size.width × size.height samples (row stride the width) in
    // place; false when the block was not completed.
    virtual bool processBlock(ISize size, T* block, ProgressData* progress) = 0;

    // False when cancelled or a block failed. The destination receives the
    // whole bounding rectangle of the region's part in each block. Source
    // or destination of another element type than T: false, nothing written.
    bool run(const Region& region, ProgressData* progress);

    int margin() const { return m_margin; }

protected:
    DataChannel* m_destination;
    DataChannel m_source;
    int m_margin;
};

extern template class MegatileProcessing<unsigned char, kMegatileNominal>;
extern template class MegatileProcessing<unsigned short, kMegatileNominal>;
extern template class MegatileProcessing<float, kMegatileNominal>;

} // namespace DataStorage

} // namespace Orvik
