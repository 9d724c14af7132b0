#pragma once
// The quick-selection tool's pixel work, free of Qt: the pens that grow the
// region map (or paint the selection copy directly at tolerance 0). The
// tool owns one and calls it on its work thread.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

#include <cstdint>

namespace Orvik {

namespace DataStorage {
class PixelPlane;
}

class SmartToolCore {
public:
    // 0 outside, 255 inside the grown region.
    DataStorage::DataChannel m_regionMap;
    // The selection being edited, merged from the region map.
    DataStorage::DataChannel m_selectionCopy;
    // 8-bit Lab copy of the image (ids 9, 10, 11); not owned.
    const DataStorage::PixelPlane* m_labPlane = nullptr;
    // Whole tiles changed since the last copy into the document.
    DataStorage::Region m_dirtyRegion;
    // Tolerance; 0 paints.
    int m_lambda = 25;

    // The Lab copy is there, 8-bit L, a, b of the maps' size. The tool
    // refuses strokes otherwise (a failed or cancelled Lab build); growth
    // pens do nothing without it.
    bool labReady() const;

    // mode 0 Replace, 1 Add, 2 Subtract.
    void penCircle(int mode, float cx, float cy, float radius);
    void penStroke(int mode, float x0, float y0, float x1, float y1, float radius);

    // After a batch of pen work: fill the region's small holes, soften its
    // edge by one pixel and merge it into the selection copy over the dirty
    // region (minimum with the complement in Subtract, mode 2). Nothing in
    // painting mode.
    void Apply(int mode);
    // Fills every 4-connected area of map samples other than value smaller
    // than kSmallHole with value; unites the filled bounds into updated.
    static bool DeleteSmallHoles(IRect& updated, std::uint8_t value, DataStorage::DataChannel& map);
    // Merges the 3x3 average of map (the window cut only at the map's
    // edges) into selection over rect: maximum, or minimum with
    // 255 - average when inverting.
    static void ApplySelect_PP(const DataStorage::DataChannel& map, DataStorage::DataChannel& selection,
                               bool invert, const IRect& rect);
    // destination = 255 where source equals value, else 0, over rect.
    static void MakeBinaryMap_PP(const DataStorage::DataChannel& source,
                                 DataStorage::DataChannel& destination, std::uint8_t value,
                                 const IRect& rect);

    static constexpr int kSmallHole = 400;
    // Wave step limit of one growth.
    static constexpr int kStepLimit = 20000;

    // A pen's outline (disc or capsule), defined with the pens.
    struct Shape;

private:
    void penShape(int mode, const Shape& shape, const IRect& box, IPoint reference, bool initialWave);
    void recordChanged(const IRect& changed);
};

} // namespace Orvik
