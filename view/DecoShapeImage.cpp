/*
 * Keeps a copy of part of an image and shows it as tiled textures or, in the ants mode, as a mask
 * outline. The constructor copies the pixels and builds a pyramid with a texture grid, or just the
 * outline. prepare must then run for the current transform and viewport: it picks a pyramid level
 * and updates the tiles in view, and draw shows those that are ready and touch the dirty region.
 * Two flags link these steps: busy_ blocks drawing until a preparation has gone through, and
 * empty_ marks a shape with nothing to show.
 */
#include "view/DecoShapeImage.h"

#include "color/ProfileManager.h"
#include "platform/gpu/GpuCodes.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/TextureGrid.h"

#include <cmath>
#include <stdexcept>

namespace Orvik::GPU {

namespace DS = DataStorage;

namespace {

// Ids a pyramid can hold (its slots stop at 16).
constexpr std::uint32_t kImageChannels = 0x1FFFE;

bool meetsRegion(const DS::Region& region, const IRect& r)
{
    for (const IRect& q : region.rects())
        if (q.intersects(r))
            return true;
    return false;
}

CMM::cProfile::ptr_t workingProfileOf(int model)
{
    DS::cManagerCMM_Profile* m = DS::cManagerCMM_Profile::instance();
    if (!m)
        return {};
    const QString name = m->workingProfileName(model);
    return name.isEmpty() ? CMM::cProfile::ptr_t() : m->getProfile(name);
}

} // namespace

// Unsigned arithmetic lets the counter wrap without undefined behaviour. Zero is skipped because
// it is the generation of a shape that never got a pyramid.
int cShapeImage::nextGeneration()
{
    static std::uint32_t counter = 0;
    if (++counter == 0)
        ++counter;
    return int(counter);
}

// empty_ starts true and is cleared only once there is an outline or a pyramid, so a return before
// that leaves a shape that bounds(), prepare() and draw() all skip.
cShapeImage::cShapeImage(Decoration* owner, int id, const DecoStyle& style, const DS::PixelPlane& plane,
                         const IRect& rect, const DPoint& offset)
    : cDecoShape(owner, id, style), offset_(offset)
{
    const IRect whole = plane.rect();
    if (whole.isEmpty())
        return;
    IRect part = whole;
    if (rect != whole)
        part = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, whole.right),
                std::min(rect.bottom, whole.bottom)};
    if (part.isEmpty())
        return;
    const DS::ChannelSet ids = plane.getChannels(DS::ChannelSet(kImageChannels));
    if (ids.isEmpty())
        return;

    DS::PixelPlane copy;
    for (int chId : ids) {
        const DS::DataChannel* ch = plane.getChannel(chId);
        if (part == whole) {
            copy.setChannel(chId, *ch);
        } else {
            DS::DataChannel piece({part.width(), part.height()}, ch->type());
            piece.copyRect(*ch, part, {0, 0});
            copy.setChannel(chId, piece);
        }
    }
    // The copy starts at its own origin wherever it was cut from: a part from (100, 50) to (300,
    // 200) gives a rectangle of 200 by 150 at (0, 0). Its place comes from offset_ alone, which is
    // subtracted, so an offset of (-100, -50) would put it back where it was.
    imageRect_ = {0, 0, double(part.width()), double(part.height())};

    if (drawMode() == kAnts) {
        // Only the outline is kept.
        outline_.BuildFromPlane(part == whole ? plane : copy);
        empty_ = false;
        busy_ = true;
        return;
    }
    copy.setPalette(plane.palette());
    // A plane without a profile of its own is given the working profile of its colour model.
    DS::ProfileRef profile = plane.profile();
    if (!profile)
        profile = CMM::toProfileRef(workingProfileOf(DS::colorModelOf(ids)));
    copy.setProfile(profile);
    try {
        pyramid_ = std::make_unique<DS::DataPyramid>(copy);
    } catch (const std::runtime_error&) {
        // Mixed element types and other layouts a pyramid cannot hold show nothing.
        return;
    }
    channels_ = ids.bits();
    grid_ = std::make_unique<cTextureGrid>();
    generation_ = nextGeneration();
    empty_ = false;
}

// Defined here, where the pyramid and the grid are complete types, as the unique_ptr members need
// for deletion.
cShapeImage::~cShapeImage() = default;

DRect cShapeImage::bounds()
{
    if (!isVisible() || empty_)
        return {};
    return imageRect_.translated(-offset_.x, -offset_.y);
}

const std::vector<float>& cShapeImage::vertices() const
{
    static const std::vector<float> none;
    return none;
}

// False means that nothing can be shown, that the outline is up to date, or that the textures are
// complete. An early return leaves busy_ set, so draw() shows nothing rather than tiles prepared
// for an older view.
bool cShapeImage::prepare(const DAffineTransform& transform, const IRect& view,
                          const CMM::cProfile::ptr_t& monitor, DS::Region* frameDirty)
{
    if (!isVisible() || empty_)
        return false;
    busy_ = true;
    // The offset applies first, in image pixels, then the decoration's transform. The inverse of
    // both brings the viewport back into the copy's own pixels.
    const DAffineTransform full = DAffineTransform::translation(-offset_.x, -offset_.y) * transform;
    DRect visible = full.inverted().mapRect(view);
    visible.intersect(imageRect_);
    // A left edge that is not finite stops here, before the casts to int below, which are
    // undefined for such values.
    if (visible.isEmpty() || !std::isfinite(visible.left))
        return false;
    const IRect outward{int(std::floor(visible.left)), int(std::floor(visible.top)),
                        int(std::ceil(visible.right)), int(std::ceil(visible.bottom))};

    if (drawMode() == kAnts) {
        outline_.Project(outward, full);
        if (frameDirty)
            outline_.CollectDirty(*frameDirty, view);
        busy_ = false;
        return false;
    }
    if (!grid_ || !grid_->Attach(pyramid_.get(), int(channels_), monitor))
        return false;

    const DPoint factors = full.scaleFactors();
    const double s = std::max(std::fabs(factors.x), std::fabs(factors.y));
    double left = s;
    const int level = pyramid_->levelForScale(left);
    if (level < 0 || level >= pyramid_->levelCount())
        return false;
    // Each level halves the one before. At level 2 the step is 4, so visible columns 100 to 900
    // become level columns 25 to 225; rounding outward keeps pixels that are only partly in view.
    const double step = std::ldexp(1.0, level);
    const auto& lv = pyramid_->level(level);
    IRect r{int(std::floor(visible.left / step)), int(std::floor(visible.top / step)),
            int(std::ceil(visible.right / step)), int(std::ceil(visible.bottom / step))};
    r = r.intersected(lv.rect());
    if (r.isEmpty())
        return false;
    const DAffineTransform toView = level >= 1 ? DAffineTransform::scaling(step, step) * full : full;

    // Tiles cover 128 level pixels and the right and bottom ends are exclusive. Columns 25 to 225
    // give 25 >> 7 = 0 and (225 + 127) >> 7 = 2, so tile columns 0 and 1.
    const int tl = r.left >> 7, tt = r.top >> 7;
    const IRect tiles{tl, tt, std::max((r.right + 127) >> 7, tl + 1),
                      std::max((r.bottom + 127) >> 7, tt + 1)};
    constexpr double eps = Detail::Matrix3x3::kEpsilon;
    const bool turned = std::fabs(full(0, 1)) > eps || std::fabs(full(1, 0)) > eps;
    namespace TF = Platform::Gpu::TexF;
    // The filters follow the scale of the whole image, not of the level. An upright image at 0.3
    // is minified linearly, at 1.5 it is magnified linearly, and from 2 upwards its pixels stay
    // hard-edged squares. At exactly 1 both filters are Point, so pixels pass through unblended.
    const int minFilter = s < 1 || turned ? TF::Linear : TF::Point;
    const int magFilter = s > 1 && s < 2 ? TF::Linear : TF::Point;
    const int more = grid_->Update(tiles, level, toView.scaleFactors(), toView, minFilter, magFilter, true);
    // Tiles still waiting for upload do not hold back the finished ones, since draw() passes over
    // those that are not valid.
    busy_ = false;
    return more > 0;
}

void cShapeImage::draw(FastViewport& viewport, const DS::Region& dirty)
{
    GPUWidget* w = viewport.Widget();
    if (!w || !isVisible() || empty_ || busy_)
        return;
    if (drawMode() == kAnts) {
        const QColor white(255, 255, 255);
        for (MaskOutline::View& v : outline_.Views()) {
            if (!(v.flags & MaskOutline::kHasGeometry) || !meetsRegion(dirty, v.bounds))
                continue;
            if (v.segments.size() >= 4)
                w->DrawAntsLines(v.segments.data(), int(v.segments.size() / 2), false, viewport.DashTexture(),
                                 white);
            if (v.strip.size() >= 4)
                w->DrawAntsLines(v.strip.data(), int(v.strip.size() / 2), true, viewport.DashTexture(),
                                 white);
            v.flags |= MaskOutline::kDrawn;
        }
        return;
    }
    if (!grid_ || grid_->Columns() == 0 || grid_->Rows() == 0)
        return;
    using TileFn = void (GPUWidget::*)(const float*, const float*, int, int, cTexture*);
    using EndFn = void (GPUWidget::*)();
    // The mode is resolved once into a tile call and an end call, so one loop serves all image
    // modes. If the begin call fails or the mode is unknown, begun stays false and neither is
    // made; a successful begin is always followed by its end.
    TileFn tile = nullptr;
    EndFn end = nullptr;
    bool begun = false;
    switch (drawMode()) {
    case 1:
        begun = w->BeginCheckerOverlay(viewport.CheckerTexture(), opacity());
        tile = &GPUWidget::DrawCheckerOverlayTile;
        end = &GPUWidget::EndCheckerOverlay;
        break;
    case kColored:
    case kColoredAlt:
        begun = w->BeginPlainImage(opacity(), grid_->GetTextureFormat());
        tile = &GPUWidget::DrawPlainImageTile;
        end = &GPUWidget::EndPlainImage;
        break;
    case 3:
        begun = w->BeginAlphaGray();
        tile = &GPUWidget::DrawAlphaGrayTile;
        end = &GPUWidget::EndAlphaGray;
        break;
    case 4:
        begun = w->BeginAlphaLevels();
        tile = &GPUWidget::DrawAlphaLevelsTile;
        end = &GPUWidget::EndAlphaLevels;
        break;
    case 5:
    case 6:
        begun = w->BeginMaskOverlay(viewport.OverlayTexture(), viewport.OverlayColor(), drawMode() == 6);
        tile = &GPUWidget::DrawMaskOverlayTile;
        end = &GPUWidget::EndMaskOverlay;
        break;
    case kInverted:
        begun = w->BeginInvertedImage();
        tile = &GPUWidget::DrawInvertedImageTile;
        end = &GPUWidget::EndInvertedImage;
        break;
    default:
        break;
    }
    if (!begun)
        return;
    const float* origin = grid_->Node(0, 0).corners[0];
    for (int row = 0; row < grid_->Rows(); ++row)
        for (int col = 0; col < grid_->Columns(); ++col) {
            cTextureGrid::sNodeInfo& n = grid_->Node(col, row);
            if (!(n.flags & cTextureGrid::sNodeInfo::Valid) || !n.texture || !meetsRegion(dirty, n.viewRect))
                continue;
            (w->*tile)(&n.corners[0][0], origin, n.tileWidth, n.tileHeight, n.texture);
            n.flags |= cTextureGrid::sNodeInfo::Drawn;
        }
    (w->*end)();
}

// True tells the decoration to mark its geometry stale, which leads to the next prepare(). Tiles
// that go straight to the display do not depend on the monitor profile and are left alone.
bool cShapeImage::refreshColorTransform()
{
    // Shown through a display transform: take the new monitor profile at the next preparation.
    if (drawMode() == kAnts || !grid_ || !grid_->IsValid() || grid_->IsDirectDisplay())
        return false;
    grid_->InvalidateAll(0);
    generation_ = nextGeneration();
    return true;
}

bool cShapeImage::hasGPUObjects() const
{
    return grid_ && grid_->HasTextures();
}

// Just the textures go; the pyramid stays, so a later prepare() has the pixels to fill them again.
void cShapeImage::releaseGPUObjects()
{
    if (grid_)
        grid_->ReleaseTextures();
}

} // namespace Orvik::GPU
