/*
 * Prepares and draws a viewport's sources in two steps per frame. TestPaint works out which part
 * of the source is visible, brings the tile grid or the outline up to date and adds to the dirty
 * region what has to be drawn. IsAffected and Paint then work from the state TestPaint left
 * behind, so it has to run first. Setters mostly just store values, which the next TestPaint or
 * Paint picks up. Both items hold plain pointers to the host and the pyramid, which must outlive
 * their use here.
 */
#include "view/SourceItems.h"

#include "storage/DataPyramid.h"
#include "storage/Region.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ItemHost.h"
#include "view/MaskOutline.h"
#include "view/TextureGrid.h"
#include "view/ViewLog.h"

#include <cmath>

namespace Orvik::GPU {

namespace DS = DataStorage;

namespace {

// Bit n stands for id n, so the clear lowest bit leaves out id 0.
constexpr std::uint32_t kSourceIds = 0x3FFFEu; // ids 1 to 17

// The image-to-view transform of a source: the view scales, then the view
// position of the source's origin.
DAffineTransform sourceToView(ItemHost& host, DrawItemWO* item, double levelFactor)
{
    // levelFactor is the number of source pixels along one side of a level pixel. At a view scale
    // of 0.3 and a factor of 2, a level pixel covers 0.6 view pixels. The last row of the matrix
    // is the translation.
    const DPoint s = host.GetScales();
    const DPoint origin = host.ImageToView(DPoint{0, 0}, item);
    return DAffineTransform(s.x * levelFactor, 0, 0, 0, s.y * levelFactor, 0, origin.x, origin.y, 1);
}

// Floor of the minimum, ceiling of the maximum, at least a pixel each way.
IRect wholePixels(const DRect& r)
{
    // 2.3 to 5.1 becomes 2 to 6, while 4.0 to 4.0 gives no width and is widened to 4 to 5.
    IRect out(int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)), int(std::ceil(r.bottom)));
    if (out.right <= out.left)
        out.right = out.left + 1;
    if (out.bottom <= out.top)
        out.bottom = out.top + 1;
    return out;
}

// The bounding rectangle is a quick way out. It cannot confirm a hit: with two dirty rectangles in
// opposite corners, a tile in the middle lies inside the bounds but touches neither, so the
// rectangles are tried one by one.
bool meets(const IRect& r, const DS::Region& region)
{
    if (r.isEmpty() || !r.intersects(region.boundingRect()))
        return false;
    for (const IRect& d : region.rects())
        if (r.intersects(d))
            return true;
    return false;
}

} // namespace

DS::ChannelSet initialChannels(const DS::DataPyramid* pyramid)
{
    // Level 0 may be asked for only when the pyramid has levels; otherwise the item starts with no
    // channels.
    if (!pyramid || pyramid->levelCount() == 0)
        return {};
    return pyramid->level(0).getChannels(kSourceIds);
}

// --- VirtualImage ---

VirtualImage::VirtualImage(ItemHost* host, DS::DataPyramid* pyramid, const DPoint& offset, int effect,
                           float opacity)
    : host_(host),
      source_(pyramid),
      channels_(initialChannels(pyramid)),
      offset_(offset),
      effect_(effect),
      opacity_(opacity),
      grid_(std::make_unique<cTextureGrid>())
{
    // The initialiser takes the offset as given, so the rule for the base image has to be applied
    // here as well.
    checkBaseOffset();
}

VirtualImage::~VirtualImage() = default;

// Runs after each change of offset or effect, since either can break the rule. An item at (5, 0)
// that becomes the base loses its offset for good; a later change of effect does not bring it
// back. Offsets up to 1e-6 pass as zero and are left as they are.
void VirtualImage::checkBaseOffset()
{
    if (effect_ != kEffectBase || (std::fabs(offset_.x) <= 1e-6 && std::fabs(offset_.y) <= 1e-6))
        return;
    qCCritical(lcDv, "At base image, offset not allowed\n");
    offset_ = DPoint{0, 0};
}

void VirtualImage::SetOffset(const DPoint& offset)
{
    offset_ = offset;
    checkBaseOffset();
}

void VirtualImage::SetEffect(int effect)
{
    effect_ = effect;
    checkBaseOffset();
}

QObject* VirtualImage::GetSource() { return source_; }
bool VirtualImage::IsProfileIndependent() { return grid_->IsDirectDisplay(); }
void VirtualImage::InvalidateAll(int transaction) { grid_->InvalidateAll(transaction); }
void VirtualImage::InvalidateUpdated(int transaction) { grid_->InvalidateUpdated(transaction); }
bool VirtualImage::HasGPUObjects() { return grid_->HasTextures(); }
void VirtualImage::ReleaseGPUObjects(FastViewport*) { grid_->ReleaseTextures(); }

// Works from its arguments alone and keeps no state. Magnification is smoothed only strictly
// between 1 and 2: a scale of 1.5 gives magFilter 1, while 1.0 and 2.0 give 0.
VirtualImage::Sampling VirtualImage::samplingFor(const DS::DataPyramid& pyramid, double scale)
{
    Sampling s;
    const bool smoothMagnification = scale > 1.0 && scale < 2.0;
    s.remainingScale = scale;
    s.level = pyramid.levelForScale(s.remainingScale);
    // Indexed pyramids halve by sampling and carry no filter flag of their
    // own: their levels are shown unfiltered.
    s.minFilter = s.remainingScale < 1.0 && pyramid.smooth() && !pyramid.palette() ? 1 : 0;
    s.magFilter = smoothMagnification ? 1 : 0;
    return s;
}

// Turns the visible image area into a range of tiles at the chosen level and has the grid prepare
// them. On false there is nothing to paint, and the bounds cleared first keep IsAffected from
// reporting an earlier frame's area.
bool VirtualImage::TestPaint(FastViewport&, DS::Region& dirty, const IRect& clipRect, bool, int*)
{
    viewBounds_ = IRect();
    if (!visible_ || !source_ || source_->levelCount() == 0)
        return false;
    DRect visible = host_->VisibleImageRect(this, true);
    if (visible.isEmpty())
        return false;
    // Channels and monitor profile are handed over on each call, which is how a change made
    // through SetChannels reaches the grid.
    if (!grid_->Attach(source_, int(channels_.bits()), host_->MonitorProfile()))
        return false;

    sampling_ = samplingFor(*source_, host_->GetScales().x);
    const int k = sampling_.level;
    const double factor = double(1 << k);
    const DRect levelRect(visible.left / factor, visible.top / factor, visible.right / factor,
                          visible.bottom / factor);
    // Rounded outward so that partly visible pixels are included: 101 to 203 at factor 2 is 50.5
    // to 101.5 and becomes 50 to 102. The step after it cuts this to the level's own area.
    IRect pixels(int(std::floor(levelRect.left)), int(std::floor(levelRect.top)), int(std::ceil(levelRect.right)),
                 int(std::ceil(levelRect.bottom)));
    if (pixels.isEmpty())
        return false;
    pixels.intersect(source_->level(k).rect());
    if (pixels.isEmpty())
        return false;

    const DAffineTransform toView = sourceToView(*host_, this, factor);
    const DPoint scales = host_->GetScales();
    const int size = cTextureGrid::kTileSize;
    // The right and bottom ends are exclusive and rounded up: pixels 0 to size need one tile, 0 to
    // size + 1 need two.
    IRect tiles(pixels.left / size, pixels.top / size, (pixels.right + size - 1) / size,
                (pixels.bottom + size - 1) / size);
    if (tiles.right <= tiles.left)
        tiles.right = tiles.left + 1;
    if (tiles.bottom <= tiles.top)
        tiles.bottom = tiles.top + 1;
    if (grid_->Update(tiles, k, DPoint{scales.x * factor, scales.y * factor}, toView, sampling_.minFilter,
                      sampling_.magFilter, effect_ != kEffectBase) != 0)
        host_->RequestRepaint(true);

    // Mapped from the unrounded levelRect, so the bounds follow the visible area rather than whole
    // tiles. IsAffected tests these bounds.
    viewBounds_ = wholePixels(toView.mapRect(levelRect)).intersected(clipRect);
    if (viewBounds_.isEmpty())
        viewBounds_ = IRect();
    grid_->AddUndrawnArea(dirty, clipRect);
    return true;
}

bool VirtualImage::IsAffected(const DS::Region& dirty)
{
    return visible_ && meets(viewBounds_, dirty);
}

// Picks a matching begin, tile and finish call for the effect, then draws the tiles that touch the
// dirty region. An effect outside 0 to 9 draws nothing, and when begin reports false neither tile
// nor finish is called.
void VirtualImage::Paint(FastViewport& viewport, const DS::Region& dirty)
{
    GPUWidget* w = viewport.Widget();
    if (!w || grid_->Columns() == 0 || grid_->Rows() == 0)
        return;
    using Tile = void (GPUWidget::*)(const float*, const float*, int, int, cTexture*);
    Tile tile = nullptr;
    void (GPUWidget::*finish)() = nullptr;
    bool ready = false;
    switch (effect_) {
    case 0:
        ready = w->BeginCheckerImage(host_->TransparencyChecker());
        tile = &GPUWidget::DrawCheckerImageTile;
        finish = &GPUWidget::EndCheckerImage;
        break;
    case 1:
        ready = w->BeginCheckerOverlay(viewport.CheckerTexture(), opacity_);
        tile = &GPUWidget::DrawCheckerOverlayTile;
        finish = &GPUWidget::EndCheckerOverlay;
        break;
    case 2:
    case 7:
        ready = w->BeginPlainImage(opacity_, grid_->GetTextureFormat());
        tile = &GPUWidget::DrawPlainImageTile;
        finish = &GPUWidget::EndPlainImage;
        break;
    case 3:
        ready = w->BeginAlphaGray();
        tile = &GPUWidget::DrawAlphaGrayTile;
        finish = &GPUWidget::EndAlphaGray;
        break;
    case 4:
        ready = w->BeginAlphaLevels();
        tile = &GPUWidget::DrawAlphaLevelsTile;
        finish = &GPUWidget::EndAlphaLevels;
        break;
    case 5:
    case 6:
    case 8:
        ready = w->BeginMaskOverlay(host_->TransparencyChecker(), viewport.OverlayColor(), effect_ != 5);
        tile = &GPUWidget::DrawMaskOverlayTile;
        finish = &GPUWidget::EndMaskOverlay;
        break;
    case 9:
        ready = w->BeginInvertedImage();
        tile = &GPUWidget::DrawInvertedImageTile;
        finish = &GPUWidget::EndInvertedImage;
        break;
    default:
        return;
    }
    if (!ready)
        return;
    // The first node's corner is the common reference passed with each tile, even if that node
    // itself is skipped. Reading it relies on the check above that the grid has columns and rows.
    const float* origin = grid_->Node(0, 0).corners[0];
    for (int row = 0; row < grid_->Rows(); ++row)
        for (int column = 0; column < grid_->Columns(); ++column) {
            cTextureGrid::sNodeInfo& node = grid_->Node(column, row);
            // A tile that is not ready is passed over and does not get the Drawn flag here.
            if (!meets(node.viewRect, dirty) || !(node.flags & cTextureGrid::sNodeInfo::Valid) || !node.texture)
                continue;
            node.flags |= cTextureGrid::sNodeInfo::Drawn;
            (w->*tile)(&node.corners[0][0], origin, node.tileWidth, node.tileHeight, node.texture);
        }
    (w->*finish)();
}

// --- SelectionDI ---

SelectionDI::SelectionDI(ItemHost* host, DS::DataPyramid* pyramid, const DPoint& offset)
    : host_(host),
      source_(pyramid),
      channels_(initialChannels(pyramid)),
      offset_(offset),
      outline_(std::make_unique<MaskOutline>())
{
}

SelectionDI::~SelectionDI() = default;

QObject* SelectionDI::GetSource() { return source_; }
void SelectionDI::InvalidateAll(int) { outline_->Invalidate(); }
void SelectionDI::InvalidateUpdated(int) { outline_->Invalidate(); }
DRect SelectionDI::Bounds() const { return outline_->ImageBounds(); }

// Rebuilds the outline from the pyramid and projects its visible part. stale_ is set first and
// cleared only when CollectDirty reports true, so until then IsAffected answers false. The same
// success adds one to the caller's animation count.
bool SelectionDI::TestPaint(FastViewport&, DS::Region& dirty, const IRect& clipRect, bool, int* animationCount)
{
    if (!visible_ || !source_ || source_->levelCount() == 0)
        return outline_->TakeDirty(dirty, clipRect);
    stale_ = true;
    const DRect visible = host_->VisibleImageRect(this, true);
    if (!visible.isEmpty() && outline_->BuildFromPyramid(*source_)) {
        // Halves away from zero.
        IRect r(int(std::round(visible.left)), int(std::round(visible.top)), int(std::round(visible.right)),
                int(std::round(visible.bottom)));
        r.intersect(source_->level(0).rect());
        // The factor is 1.0 because the rectangle was clipped to level 0, the full-size level.
        if (!r.isEmpty())
            outline_->Project(r, sourceToView(*host_, this, 1.0));
    }
    if (outline_->CollectDirty(dirty, clipRect)) {
        stale_ = false;
        if (animationCount)
            ++*animationCount;
    }
    return true;
}

// The region is ignored on purpose of the split in work: Paint tests the bounds of each view
// against it.
bool SelectionDI::IsAffected(const DS::Region&)
{
    return visible_ && !stale_ && source_ && source_->levelCount() > 0;
}

void SelectionDI::Paint(FastViewport& viewport, const DS::Region& dirty)
{
    GPUWidget* w = viewport.Widget();
    if (!w)
        return;
    const QColor white(255, 255, 255);
    // The views are taken by reference because kDrawn is stored back into those that were drawn.
    for (MaskOutline::View& v : outline_->Views()) {
        if (!(v.flags & MaskOutline::kHasGeometry) || !meets(v.bounds, dirty))
            continue;
        // Half the element count is passed, since two elements make one point.
        if (!v.segments.empty())
            w->DrawAntsLines(v.segments.data(), int(v.segments.size() / 2), false, viewport.DashTexture(), white);
        if (!v.strip.empty())
            w->DrawAntsLines(v.strip.data(), int(v.strip.size() / 2), true, viewport.DashTexture(), white);
        v.flags |= MaskOutline::kDrawn;
    }
}

} // namespace Orvik::GPU
