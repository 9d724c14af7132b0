#pragma once
// The image shape of decorations: its own copy of a plane's pixels shown
// through a tiled texture cache, or, in the marching-ants mode, only the
// mask outline of that copy.

#include "color/Profile.h"
#include "view/DecoShape.h"
#include "view/MaskOutline.h"

#include <memory>

namespace Orvik::DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace Orvik::DataStorage

namespace Orvik::GPU {

class cTextureGrid;

class cShapeImage : public cDecoShape {
public:
    // rect is clipped to the plane; only that part is copied. A plane
    // without pixels gives an empty shape.
    cShapeImage(Decoration* owner, int id, const DecoStyle& style, const DataStorage::PixelPlane& plane,
                const IRect& rect, const DPoint& offset);
    ~cShapeImage() override;

    int kind() const override { return kImage; }
    DRect bounds() override;
    // Images are prepared instead (below).
    void project(const DAffineTransform&, const IRect&) override {}
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;
    const std::vector<float>& vertices() const override;
    bool refreshColorTransform() override;
    bool hasGPUObjects() const override;
    void releaseGPUObjects() override;

    // Brings the textures (or the outline) up to date for the view through
    // the decoration's transform; the outline's dirty area joins frameDirty.
    // True while uploads remain, so the viewport paints again.
    bool prepare(const DAffineTransform& transform, const IRect& view, const CMM::cProfile::ptr_t& monitor,
                 DataStorage::Region* frameDirty);

    bool isBusy() const { return busy_; }
    bool isEmpty() const { return empty_; }
    int generation() const { return generation_; }
    const DRect& imageRect() const { return imageRect_; }
    const DataStorage::DataPyramid* pyramid() const { return pyramid_.get(); }
    const MaskOutline& outline() const { return outline_; }
    const cTextureGrid* grid() const { return grid_.get(); }

    // Process-wide generation numbers: 1, 2, ... continuing at 1 after -1.
    static int nextGeneration();

protected:
    bool hit(const DPoint&, int) override { return true; }

private:
    std::unique_ptr<DataStorage::DataPyramid> pyramid_;
    std::unique_ptr<cTextureGrid> grid_;
    MaskOutline outline_;
    DRect imageRect_;
    DPoint offset_;
    bool busy_ = true;
    bool empty_ = true;
    int generation_ = 0;
    std::uint32_t channels_ = 0;
};

} // namespace Orvik::GPU
