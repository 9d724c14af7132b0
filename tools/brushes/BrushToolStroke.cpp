// The stroke engine of the masking brushes on the work thread: stamping,
// and Apply, which turns the coverage gathered since the previous call into
// the working mask and image. Every Apply computes from the stroke-start
// copies and the whole coverage, so how the points were batched does not
// change the result.
#include "tools/brushes/BrushTool.h"

#include "tools/base/DataUtils.h"
#include "tools/brush/MagicColours.h"
#include "tools/brush/MagicCombine.h"
#include "tools/brushes/BrushStroke.h"

#include <algorithm>
#include <array>

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Tiles lie on a grid that starts at the image's origin; tileDone holds one flag for each.
constexpr int kTile = 64;

// Integer division truncates towards zero, so negative values need their own branch to round down:
// 70 gives 64 and -1 gives -64. ceilTile mirrors it, so 70 gives 128.
int floorTile(int v) { return v >= 0 ? v / kTile * kTile : -((-v + kTile - 1) / kTile * kTile); }
int ceilTile(int v) { return -floorTile(-v); }

} // namespace

// Runs from beginStroke once the stroke-start copies exist and before the transaction counts as
// open. It sets up only what the given kind's branch in Apply reads.
void BrushTool::prepareStroke(int kind, const DPoint& firstPoint)
{
    BrushStroke& s = *stroke_;
    const float r = float(penSize()) * 0.5f;
    const float hard = float(penHard()) * 0.01f * r;
    // The same pen settings give exactly the same floats, so the tip is rebuilt only after a
    // change. Size 20 with hardness 50 gives a radius of 10 and a hard radius of 5.
    if (r != s.tip.radius || hard != s.tip.hardRadius)
        s.tip.Build(hard, r);
    s.stamper.setSize(penSize(), penHard());

    // Partial tiles at the right and bottom edges count as whole ones: a 130 x 64 image gets 3 x 1
    // flags. Kinds that go through tilePass must run this first, or the flags of an earlier stroke
    // would suppress their tiles.
    const ISize size = s.baseImage.size();
    auto resetTiles = [&s, size] {
        s.doneOnce = false;
        s.tilesX = (size.width + kTile - 1) / kTile;
        const int tilesY = (size.height + kTile - 1) / kTile;
        s.tileDone.assign(std::size_t(s.tilesX) * std::size_t(std::max(tilesY, 0)), 0);
    };

    if (kind == kRestore || kind == kErase || kind == kDesaturation)
        s.opacity = float(params_.penOpacity) / 100.0f;
    switch (kind) {
    case kDesaturation:
        s.sourceCopy = s.baseImage;
        resetTiles();
        break;
    case kBlur:
        s.blur.prepare(float(params_.blurRadius));
        break;
    case kErase:
        // The sample is taken once, at the press point and from the untouched image, so the whole
        // stroke erases by the same criterion. When it is disabled, Apply takes the plain path,
        // which needs neither tiles nor a candidate mask.
        s.eraseSample = makeEraseSample(s.baseImage, firstPoint, params_.sampling, params_.tolerance,
                                        params_.erasedecont);
        if (s.eraseSample.enabled) {
            resetTiles();
            s.sourceCopy = s.baseImage;
            s.candidateMask = s.baseMask;
        }
        break;
    case kMagic: {
        // The colours come from the Original layer; without one of the
        // edited layer's size the stroke's own start image stands in.
        s.sourceCopy = s.hasOriginal && s.original.size() == size ? s.original : s.baseImage;
        // The candidate mask starts at its maximum and matches the size of the colour source and
        // the element type of the base mask.
        s.candidateMask = DataChannel(s.sourceCopy.size(), s.baseMask.type());
        s.candidateMask.fillRectMax(s.candidateMask.rect());
        resetTiles();
        MagicParams mp;
        mp.mode = params_.mode;
        mp.threshold = params_.threshold;
        mp.transition = params_.transition;
        mp.alphaPower = params_.alphaPower;
        mp.decont = params_.decont;
        mp.recovery = params_.recovery;
        mp.useLab = params_.useLab;
        mp.useWeight = params_.useWeight;
        const QList<MarkColor> none;
        const std::vector<MagicColour> keep = magicColours(dataUtils_ ? dataUtils_->keepColors : none, mp.useLab);
        const std::vector<MagicColour> drop = magicColours(dataUtils_ ? dataUtils_->dropColors : none, mp.useLab);
        std::array<float, 3> recovery{};
        const bool hasRecovery = magicRecoveryColour(std::uint32_t(params_.recoveryColor), mp.useLab, recovery);
        s.magic.prepare(mp, keep, drop, hasRecovery ? &recovery : nullptr, s.sourceCopy);
        break;
    }
    default:
        break;
    }
}

void BrushTool::DrawOne(const StrokeEvent& press)
{
    // A refused stroke (no transaction) leaves the coverage alone.
    if (transactionOpen())
        stroke_->stamper.drawOne(press.point.x, press.point.y);
}

void BrushTool::DrawPair(const StrokeEvent& earlier, const StrokeEvent& later)
{
    stroke_->stamper.drawPair(earlier.point.x, earlier.point.y, later.point.x, later.point.y);
}

// Runs compute over the tiles not yet done in this stroke. The left and top of tileRect must be
// non-negative multiples of kTile, which Apply ensures by rounding before it clips to the image.
void BrushTool::tilePass(const IRect& tileRect, const std::function<void(const IRect&)>& compute)
{
    BrushStroke& s = *stroke_;
    const IRect image = s.baseImage.rect();
    // The first call has nothing to skip, so it computes the whole rectangle at once and then
    // flags its tiles. With three tiles a row, x from 64 to 130 in the top row sets flags 1 and 2.
    if (!s.doneOnce) {
        compute(tileRect);
        for (int y = tileRect.top; y < tileRect.bottom; y += kTile)
            for (int x = tileRect.left; x < tileRect.right; x += kTile)
                s.tileDone[std::size_t(y / kTile) * std::size_t(s.tilesX) + std::size_t(x / kTile)] = 1;
        s.doneOnce = true;
        return;
    }
    for (int y = tileRect.top; y < tileRect.bottom; y += kTile)
        for (int x = tileRect.left; x < tileRect.right; x += kTile) {
            std::uint8_t& done = s.tileDone[std::size_t(y / kTile) * std::size_t(s.tilesX) + std::size_t(x / kTile)];
            if (done)
                continue;
            // A tile in the last column or row can reach past the image, so it is cut to the image
            // here.
            compute(IRect(x, y, x + kTile, y + kTile).intersected(image));
            done = 1;
        }
}

void BrushTool::magicTile(const IRect& rect)
{
    BrushStroke& s = *stroke_;
    s.magic.computeTile(rect, s.sourceCopy, s.candidateMask);
}

// Candidates or source tiles are brought up to date first, then the stroke's coverage is combined
// with them over the pending area.
void BrushTool::Apply(int kind)
{
    BrushStroke& s = *stroke_;
    DataStorage::Region& pending = s.pendingRegion();
    if (pending.isEmpty())
        return;
    // The stamped bounds may reach outside the image; tileRect may not. Bounds from x = 70 to 130
    // widen to 64 to 192 before the clipping.
    const IRect bounds = pending.boundingRect();
    const IRect tileRect = IRect(floorTile(bounds.left), floorTile(bounds.top), ceilTile(bounds.right),
                                 ceilTile(bounds.bottom))
                               .intersected(s.baseImage.rect());
    if (!tileRect.isEmpty()) {
        switch (kind) {
        case kMagic:
            tilePass(tileRect, [this](const IRect& r) { magicTile(r); });
            MagicCombine(s.coverage, s.baseMask, s.candidateMask, s.workingMask, s.baseImage, s.sourceCopy,
                         s.workingImage, s.magic.effectiveMode())
                .run(bounds);
            break;
        case kRestore:
            // Without an Original of the same size the working mask and image stay as they were.
            if (s.hasOriginal && s.original.size() == s.baseImage.size())
                restoreStroke(bounds, s.opacity, s.baseMask, s.baseImage, s.original, s.coverage, s.workingMask,
                              s.workingImage);
            break;
        case kErase:
            if (s.eraseSample.enabled) {
                // sampledErase reads the candidate mask, so the tiles under the pending area have
                // to be filled before it.
                tilePass(tileRect, [&s](const IRect& r) {
                    sampleEraseTile(s.eraseSample, r, s.sourceCopy, s.candidateMask);
                });
                sampledErase(s.opacity, pending, s.baseMask, s.candidateMask, s.coverage, s.workingMask);
            } else {
                plainErase(s.opacity, pending, s.baseMask, s.coverage, s.workingMask);
            }
            break;
        case kBlur:
            s.blur.blurStroke(bounds, s.coverage, s.lastCoverage, s.baseMask, s.workingMask);
            // lastCoverage must still hold the previous call's coverage while blurStroke runs, so
            // it catches up only afterwards.
            s.lastCoverage.copyRect(s.coverage, tileRect, IPoint{tileRect.left, tileRect.top});
            break;
        case kDesaturation: {
            // The lambda may hold this local plane by reference because tilePass finishes with it
            // before returning.
            PixelPlane gray = makeGrayPlane(s.baseImage);
            tilePass(tileRect, [&s, &gray](const IRect& r) { desaturateTile(r, s.baseImage, gray, s.sourceCopy); });
            desaturateStroke(bounds, s.opacity, s.baseImage, s.sourceCopy, s.coverage, s.workingImage);
            break;
        }
        default:
            break;
        }
    }
    // Cleared even when the stamps fell wholly outside the image, so the next call sees only newer
    // ones.
    pending.clear();
}

} // namespace Orvik
