#pragma once
// The pixel work behind the shape selection tools: a finished rectangle,
// ellipse or polygon rasterised into a scratch 8-bit mask of the document's
// size (255 inside, 0 outside, coverage at anti-aliased edges), feathered
// with the channel blur, and merged into the selection channel by the
// selection mode (0 New, 1 Include, 2 Exclude, 3 Intersect).
//
// Each rasteriser returns the rectangle it wrote, empty when the shape
// covers no pixel of the mask or the job was cancelled. No Qt here: the
// polygon painter lives in ShapePolygon.cpp.

#include "storage/Geometry.h"

#include <vector>

namespace Orvik::DataStorage {
class DataChannel;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ShapeRaster {

// The pixels a rectangle or ellipse box touches: left and top truncated,
// right and bottom rounded (x + 0.5 truncated), clipped to size.
IRect shapeClipRect(const DRect& box, ISize size);

// Fills the clip rectangle with 255. One progress step.
IRect rasterRectangle(DataStorage::DataChannel& mask, const DRect& box, DataStorage::ProgressData* progress);

// The ellipse inscribed in box. Hard: 255 where a pixel centre lies inside.
// Anti-aliased: coverage from 9x9 sub-samples in a band of about 0.71 pixel
// either side of the edge. Whole 64x64 tiles inside become one uniform
// tile, tiles outside are skipped; one step per tile, stops on cancel.
IRect rasterEllipse(DataStorage::DataChannel& mask, const DRect& box, bool antialias,
                    DataStorage::ProgressData* progress);

// The half-open bounding box of the vertices (a single vertex covers one pixel).
DRect polygonBounds(const std::vector<DPoint>& vertices);
// The area painted for a polygon: its box widened by a pixel or two, clipped.
IRect polygonArea(const std::vector<DPoint>& vertices, ISize size);
// Fills the closed polygon (non-zero winding) with 255 over polygonArea.
IRect rasterPolygon(DataStorage::DataChannel& mask, const std::vector<DPoint>& vertices, bool antialias);

// Blurs dirty by a Gaussian of standard deviation radius and returns dirty
// grown by 3 * radius (which may leave the mask). When the grown rectangle
// leaves the mask the blur runs on a zero-padded copy, so the edges of the
// document do not act as mirrors. radius <= 0 returns dirty unchanged.
IRect featherMask(DataStorage::DataChannel& mask, const IRect& dirty, int radius,
                  DataStorage::ProgressData* progress);

// How the shape meets the current selection.
struct MergePlan {
    bool apply = false;   // false: leave the selection as it was (roll back)
    bool combine = false; // merge with the existing selection (else replace it)
    IRect dirty;          // document rectangle to write
};

// haveSelection: the selection layer has content; selectionBounds: its
// content bounds in document coordinates. Without content every mode acts
// as New. Exclude and Intersect are clipped to the selection's bounds;
// Exclude beside it changes nothing, Intersect beside it empties it.
MergePlan planShapeMerge(int mode, bool haveSelection, const IRect& selectionBounds, const IRect& dirty);

// Writes the shape into selection (8-bit, placed at position in the
// document): combine merges over plan.dirty by the mode (Intersect first
// clears what lies in layerBounds, layer coordinates, outside the shape's
// rectangle); otherwise the shape's rectangle is copied in.
void mergeShape(DataStorage::DataChannel& selection, const DataStorage::DataChannel& shape, const MergePlan& plan,
                int mode, IPoint position, const IRect& layerBounds);

} // namespace Orvik::ShapeRaster
