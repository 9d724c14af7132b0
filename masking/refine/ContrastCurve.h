#pragma once
// The shift and contrast curve of the refined mask: "Shift" pushes values
// up or down from a 1 % margin, "Contrast" steepens them around the middle.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::ns_RefineEdge {

// T: std::uint8_t, std::uint16_t or float (the mask's element type).
template <class T> class ContrastCurve;
template <class T> using ContrastJob = ContrastCurve<T>;

template <class T> class ContrastCurve {
public:
    // a = "Shift" / 100, c = "Contrast" / 100.
    ContrastCurve(DataStorage::DataChannel* mask, float a, float c);

    T operator()(T x) const;
    // The curve before storing, on the type's own range.
    float evaluate(float x) const;

    // Rewrites the samples of rect in place; false on a cancel.
    bool apply(DataStorage::ProgressData* progress = nullptr);

    IRect rect;
    DataStorage::ProgressData* progress = nullptr;

private:
    DataStorage::TileIteratorRW cursor_;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float shift_ = 0.0f;
    float gain_ = 1.0f;
    float low_ = 0.0f;
    float high_ = 0.0f;
    float contrast_ = 0.0f;
    std::uint8_t table_[256] = {};
};

extern template class ContrastCurve<std::uint8_t>;
extern template class ContrastCurve<std::uint16_t>;
extern template class ContrastCurve<float>;

// The job over the tiles of rect, one progress step a tile; false on a cancel.
template <class T>
bool runTileJob(ContrastCurve<T>& job, const IRect& rect, DataStorage::ProgressData* progress = nullptr);

// The thread's "Contrast" stage over the whole mask, by its element type.
bool applyContrast(DataStorage::DataChannel& mask, int shift, int contrast,
                   DataStorage::ProgressData* progress = nullptr);

} // namespace Orvik::ns_RefineEdge
