// The stroke engine and its hand-off to the document, driven report by
// report on one thread: results do not depend on how points were batched,
// every stroke is one named undo state, and strokes that change nothing
// leave none.
#include "BrushStrokeFixture.h"

#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Orvik::BrushTool;
using Orvik::DPoint;
using Orvik::ISize;
using Orvik::Test::BrushStrokeDoc;
using Orvik::Test::channelBytes;
namespace DS = Orvik::DataStorage;

namespace {

// Nine points give eight segments, some ending on fractional positions. The path runs from column
// 30 to 221 and so crosses the fixture's clear band at columns 128 to 157, which gives the Blur
// Brush a mask edge to change.
const std::vector<DPoint> kStrokePoints = {{30, 60},   {47.5, 66}, {61, 71.25}, {90, 80},  {118, 95},
                                           {131, 101}, {160, 115}, {190, 120},  {221, 131}};

std::vector<std::uint8_t> strokeLayerRed(const BrushStrokeDoc& d)
{
    return channelBytes(*d.layerPixels().getChannel(DS::kChRed));
}

// Reads one pixel through a rectangle one wide and one high; right and bottom are exclusive.
std::uint8_t maskAt(const DS::DataChannel& mask, int x, int y)
{
    std::uint8_t v = 0;
    DS::getData(mask, {x, y, x + 1, y + 1}, &v, 0);
    return v;
}

} // namespace

// Plays the same points on three identical documents that differ only in how often Apply runs:
// once at the end, after each segment, and after segments 3 and 6 and again at the end. The final
// mask and red channel must be equal byte for byte, since the work thread's batches depend on
// timing.
TEST(BrushToolStroke, BatchingDoesNotChangeTheResult)
{
    struct Case {
        int kind;
        bool changesMask;
        int changesColours; // -1: either
    };
    const Case cases[] = {{BrushTool::kMagic, true, -1},
                          {BrushTool::kErase, true, 0},
                          {BrushTool::kBlur, true, 0},
                          {BrushTool::kDesaturation, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BrushStrokeDoc once, perPoint, pairs;
        // The documents are built alike, so the state of one before its stroke stands for all
        // three.
        const std::vector<std::uint8_t> maskBefore = channelBytes(once.layerMask());
        const std::vector<std::uint8_t> redBefore = strokeLayerRed(once);
        once.stroke(c.kind, kStrokePoints);
        perPoint.stroke(c.kind, kStrokePoints, 1);
        pairs.stroke(c.kind, kStrokePoints, 3);
        const std::vector<std::uint8_t> mask = channelBytes(once.layerMask());
        // Equality between the three runs would also hold if the brush did nothing, so the
        // single-batch run is first checked for a change, or for none, against the start.
        EXPECT_EQ(mask != maskBefore, c.changesMask);
        if (c.changesColours >= 0) {
            EXPECT_EQ(strokeLayerRed(once) != redBefore, c.changesColours == 1);
        }
        EXPECT_EQ(channelBytes(perPoint.layerMask()), mask);
        EXPECT_EQ(channelBytes(pairs.layerMask()), mask);
        EXPECT_EQ(strokeLayerRed(perPoint), strokeLayerRed(once));
        EXPECT_EQ(strokeLayerRed(pairs), strokeLayerRed(once));
    }
}

TEST(BrushToolStroke, FirstApplyComputesEveryTileOfItsRectangle)
{
    // A stroke of one point has no segments: the press is drawn and a single Apply follows at the
    // end.
    BrushStrokeDoc d;
    // r 20 around (70, 70): the stamped boxes span tiles 0..1 in x and y.
    d.stroke(BrushTool::kMagic, {{70, 70}});
    Orvik::BrushStroke& s = d.tool.stroke();
    // The expected list is laid out row by row with four tiles to a row, so it can only be
    // compared once the row length is known to fit. Twelve entries are three rows for the 256 by
    // 192 image, which makes a tile 64 pixels. The stamp covers about 50 to 90 on both axes and
    // crosses the border at 64, hence the two by two block of ones.
    ASSERT_EQ(s.tilesX, 4);
    const std::vector<std::uint8_t> want = {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(s.tileDone, want);
}

TEST(BrushToolStroke, StrokeOutsideTheImageLeavesNoUndoState)
{
    BrushStrokeDoc d;
    const int states = d.undoStates();
    // The rightmost point is at x = -120 and the radius is 20, so no stamp comes near the image.
    d.stroke(BrushTool::kErase, {{-200, -200}, {-150, -210}, {-120, -260}});
    EXPECT_TRUE(d.tool.stroke().strokeRegion.isEmpty());
    EXPECT_FALSE(d.ws->IsInTransaction());
    EXPECT_FALSE(d.tool.transactionOpen());
    EXPECT_EQ(d.undoStates(), states);
}

TEST(BrushToolStroke, SecondStrokeStartsFromTheFirstOnesResult)
{
    BrushStrokeDoc d;
    // At half strength the results show which mask a stroke began with: 255 becomes 127, then 127
    // becomes 63. A second stroke that started again from the untouched mask would end at 127.
    d.tool.setPenOpacity(50);
    d.stroke(BrushTool::kErase, {{60, 60}});
    EXPECT_EQ(maskAt(d.layerMask(), 60, 60), 127);
    d.stroke(BrushTool::kErase, {{60, 60}});
    // The base mask is the state the last stroke started from, so it holds the first stroke's
    // result and not the second's.
    EXPECT_EQ(maskAt(d.tool.stroke().baseMask, 60, 60), 127);
    EXPECT_EQ(maskAt(d.layerMask(), 60, 60), 63);
}

TEST(BrushToolStroke, EachKindIsOneNamedUndoStateAndUndoRestoresTheLayer)
{
    struct Case {
        int kind;
        const char* name;
    };
    // An undo name is the title and the context given to setToolTitle in the fixture, joined by
    // {TC}. The ids are written as numbers because the titles are registered for 6 to 10.
    const Case cases[] = {{6, "Magic Brush{TC}PluginUIClass"},
                          {7, "Restore Brush{TC}PluginUIClass"},
                          {8, "Erase opacity Brush{TC}PluginUIClass"},
                          {9, "Blur Brush{TC}PluginUIClass"},
                          {10, "Desaturation Brush{TC}PluginUIClass"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushStrokeDoc d;
        const int states = d.undoStates();
        const std::vector<std::uint8_t> mask = channelBytes(d.layerMask());
        const std::vector<std::uint8_t> red = strokeLayerRed(d);
        // Restore works where something differs from the Original.
        const std::vector<DPoint> points = c.kind == 7 ? std::vector<DPoint>{{140, 90}, {150, 95}}
                                                       : std::vector<DPoint>{{120, 90}, {150, 95}};
        // Both Restore points lie inside the clear band, where the foreground's mask is 0. The
        // other kinds start at column 120 and cross the band's left edge at 128.
        d.stroke(c.kind, points);
        EXPECT_EQ(d.undoStates(), states + 1);
        EXPECT_EQ(d.ws->UndoTree().CurrentState().name, QString::fromLatin1(c.name));
        if (c.kind == BrushTool::kDesaturation) {
            EXPECT_NE(strokeLayerRed(d), red);
        } else {
            EXPECT_NE(channelBytes(d.layerMask()), mask);
        }
        // Mask and red are both compared after the undo, whichever of them the kind changed, so an
        // undo that brings back one and disturbs the other is caught.
        d.ws->Undo();
        EXPECT_EQ(channelBytes(d.layerMask()), mask);
        EXPECT_EQ(strokeLayerRed(d), red);
    }
}

TEST(BrushToolStroke, MagicWithoutUsableColoursDoesNothing)
{
    struct Case {
        int mode;
        bool keep, drop;
        bool runs;
    };
    // keep and drop say which of the fixture's two colour lists stay filled. Clean does not run on
    // Keep colours alone, nor Repair on Drop colours alone. Calculate needs at least one list: it
    // runs with Keep only and not with both empty.
    const Case cases[] = {{BrushTool::kClean, true, false, false}, {BrushTool::kRepair, false, true, false},
                          {BrushTool::kCalculate, false, false, false}, {BrushTool::kCalculate, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        BrushStrokeDoc d;
        if (!c.keep)
            d.data.keepColors.clear();
        if (!c.drop)
            d.data.dropColors.clear();
        d.tool.setMode(c.mode);
        const int states = d.undoStates();
        const std::vector<std::uint8_t> mask = channelBytes(d.layerMask());
        d.stroke(BrushTool::kMagic, {{40, 40}, {90, 60}});
        EXPECT_EQ(d.undoStates(), states + (c.runs ? 1 : 0));
        // A stroke that is turned down must leave no open transaction behind, just like one that
        // ran to its end.
        EXPECT_FALSE(d.ws->IsInTransaction());
        EXPECT_FALSE(d.tool.transactionOpen());
        if (!c.runs) {
            EXPECT_EQ(channelBytes(d.layerMask()), mask);
        }
    }
}

// Compares the address of the layer's pixel plane before and after a stroke. A new address means
// the stroke gave the layer its own copy of the colours, even if the values came out the same.
// Erase does so only with sampling and erasedecont both on.
TEST(BrushToolStroke, OnlyColourBrushesEditTheLayersPixels)
{
    struct Case {
        int kind;
        bool sampling, erasedecont;
        bool copiesColours;
    };
    const Case cases[] = {{BrushTool::kBlur, false, false, false},
                          {BrushTool::kErase, false, false, false},
                          {BrushTool::kErase, true, false, false},
                          {BrushTool::kErase, true, true, true},
                          {BrushTool::kDesaturation, false, false, true},
                          {BrushTool::kMagic, false, false, true}};
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: kind 8 with both flags on reads
        // 83.
        SCOPED_TRACE(c.kind * 10 + c.sampling * 2 + c.erasedecont);
        BrushStrokeDoc d;
        d.tool.setSampling(c.sampling);
        d.tool.setEraseDecont(c.erasedecont);
        const DS::PixelPlane* before = d.ws->GetLayerPixels(BrushStrokeDoc::kForeground).get();
        d.stroke(c.kind, {{40, 40}, {90, 60}});
        EXPECT_EQ(d.ws->GetLayerPixels(BrushStrokeDoc::kForeground).get() != before, c.copiesColours);
    }
}

TEST(BrushToolStroke, LayerMissingAtAnUpdateIsNeverWritten)
{
    BrushStrokeDoc d;
    const int states = d.undoStates();
    const std::vector<std::uint8_t> mask = channelBytes(d.layerMask());
    d.tool.setToolId(BrushTool::kErase);
    Orvik::ThreadTool::StrokeEvent e{BrushTool::kErase, Orvik::ThreadTool::kPress, {50, 50}, 0};
    d.report(Orvik::ThreadTool::kStrokeBegins, e);
    // Without an open transaction the rest would pass for the wrong reason, as there would be
    // nothing to write.
    ASSERT_TRUE(d.tool.transactionOpen());
    d.tool.DrawOne(e);
    // Apply runs while the layer is still there, so finished results are waiting when the update
    // finds no layer for the tag.
    d.tool.Apply(BrushTool::kErase);
    d.data.foregroundTag = 99; // the edited layer is gone
    d.report(Orvik::ThreadTool::kResultsReady, e);
    d.report(Orvik::ThreadTool::kStrokeEnds, e);
    d.data.foregroundTag = BrushStrokeDoc::kForeground;
    EXPECT_EQ(channelBytes(d.layerMask()), mask);
    EXPECT_EQ(d.undoStates(), states);
    EXPECT_FALSE(d.ws->IsInTransaction());
}

TEST(BrushToolStroke, DetachReleasesTheStrokeAndTheNextStrokeRebuildsIt)
{
    BrushStrokeDoc d;
    d.stroke(BrushTool::kErase, {{40, 40}});
    d.tool.DetachWindow();
    // The reference is kept across the next stroke: detaching empties the buffers, but the
    // BrushStroke object itself stays and is filled again.
    Orvik::BrushStroke& s = d.tool.stroke();
    EXPECT_EQ(s.coverage.size(), (ISize{0, 0}));
    EXPECT_EQ(s.workingMask.size(), (ISize{0, 0}));
    EXPECT_EQ(s.baseImage.size(), (ISize{0, 0}));
    EXPECT_TRUE(s.stamper.stampBuffer.empty());

    // Taken after the first stroke, so a later difference can only come from the second one.
    const std::vector<std::uint8_t> mask = channelBytes(d.layerMask());
    d.stroke(BrushTool::kErase, {{150, 150}});
    EXPECT_EQ(s.coverage.size(), d.size);
    // Radius 20 around column 150 reaches past the clear band, and the mask changes in the columns
    // to the right of 157.
    EXPECT_NE(channelBytes(d.layerMask()), mask);
    EXPECT_EQ(maskAt(d.layerMask(), 150, 150), 0);
}

TEST(BrushToolStroke, ReleaseWithoutItsOwnUpdateStillLandsTheStroke)
{
    // The work thread sends no update for a release at the last move's
    // point when both came in one batch; the end copies what Apply made.
    BrushStrokeDoc d;
    const int states = d.undoStates();
    d.tool.setToolId(BrushTool::kErase);
    const Orvik::ThreadTool::StrokeEvent press{BrushTool::kErase, Orvik::ThreadTool::kPress, {40, 40}, 0};
    const Orvik::ThreadTool::StrokeEvent move{BrushTool::kErase, Orvik::ThreadTool::kMove, {90, 60}, 0};
    const Orvik::ThreadTool::StrokeEvent release{BrushTool::kErase, Orvik::ThreadTool::kRelease, {90, 60}, 0};
    d.report(Orvik::ThreadTool::kStrokeBegins, press);
    d.tool.DrawOne(press);
    d.tool.DrawPair(press, move);
    // Move and release share a point, so this segment has no length and must do no harm to the
    // stroke.
    d.tool.DrawPair(move, release);
    d.tool.Apply(BrushTool::kErase);
    // No kResultsReady report was sent before this one, so the end report alone has to bring the
    // result into the layer.
    d.report(Orvik::ThreadTool::kStrokeEnds, release);
    // (60, 48) lies exactly on the line from (40, 40) to (90, 60).
    EXPECT_EQ(maskAt(d.layerMask(), 60, 48), 0);
    EXPECT_EQ(d.undoStates(), states + 1);
}

TEST(BrushToolStroke, HardnessSetsTheFullyErasedCore)
{
    // Size 40 (radius 20) at hardness 80: full strength within 16 pixels.
    BrushStrokeDoc d;
    d.tool.setPenHard(80);
    d.stroke(BrushTool::kErase, {{60, 60}});
    // Distances from the centre are 14 and 15 here, inside the 16-pixel core. The next two are 19,
    // in the soft rim between 16 and 20, and 22, outside the tip where the mask keeps its 255.
    EXPECT_EQ(maskAt(d.layerMask(), 74, 60), 0);
    EXPECT_EQ(maskAt(d.layerMask(), 60, 45), 0);
    EXPECT_GT(maskAt(d.layerMask(), 79, 60), 0);
    EXPECT_EQ(maskAt(d.layerMask(), 82, 60), 255);
}

TEST(BrushToolStroke, DesaturationFollowsTheOpacity)
{
    BrushStrokeDoc full, half;
    half.tool.setPenOpacity(50);
    // 60 * 256 + 60 is the pixel at (60, 60) in the fixture's default width of 256.
    const std::uint8_t before = strokeLayerRed(full)[60 * 256 + 60];
    full.stroke(BrushTool::kDesaturation, {{60, 60}});
    half.stroke(BrushTool::kDesaturation, {{60, 60}});
    const int grey = strokeLayerRed(full)[60 * 256 + 60];
    // The stroke must move red by more than 8, so that the midpoint is over 4 levels from either
    // end and the tolerance of 1 below cannot mistake no effect, or the full effect, for half.
    ASSERT_GT(std::abs(grey - int(before)), 8);
    EXPECT_NEAR(strokeLayerRed(half)[60 * 256 + 60], (grey + int(before)) / 2.0, 1.0);
}

// An Original of another size than the layer is not used: the Restore Brush
// leaves mask and colours as they were, the Magic Brush takes its colours
// from the stroke's start image (here the same pixels as the Original).
TEST(BrushToolStroke, AnOriginalOfAnotherSizeIsNotUsed)
{
    // The first two points lie in the clear band, where a usable Original would give the Restore
    // Brush something to bring back.
    const std::vector<DPoint> points{{140, 90}, {150, 95}, {60, 40}};
    BrushStrokeDoc matching;
    const std::vector<std::uint8_t> mask = channelBytes(matching.layerMask());
    const std::vector<std::uint8_t> red = strokeLayerRed(matching);
    matching.stroke(BrushTool::kMagic, points);
    const std::vector<std::uint8_t> magic = channelBytes(matching.layerMask());
    const std::vector<std::uint8_t> magicRed = strokeLayerRed(matching);
    // The Magic result serves as the reference below, so it has to differ from the untouched mask.
    ASSERT_NE(magic, mask);

    for (int kind : {int(BrushTool::kRestore), int(BrushTool::kMagic)}) {
        SCOPED_TRACE(kind);
        BrushStrokeDoc d;
        {
            using namespace Orvik::DataStorage;
            namespace Document = Orvik::Document;
            // The document is reached through const access, so the cast is needed to swap the
            // Original's pixels in place. This happens before the stroke, which then meets a 100
            // by 80 Original under a 256 by 192 layer.
            const Document::Layer* original = d.ws->GetDocument()->FindLayer(BrushStrokeDoc::kOriginal).get();
            auto* raster = const_cast<Document::RasterLayer*>(dynamic_cast<const Document::RasterLayer*>(original));
            ASSERT_NE(raster, nullptr);
            const int ids[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};
            raster->SetPixels(Document::PlanePtr::make(PixelFormat(ids, kTypeUInt8).getChannels(), kTypeUInt8,
                                                       ISize{100, 80}));
        }
        d.stroke(kind, points);
        EXPECT_EQ(channelBytes(d.layerMask()), kind == BrushTool::kMagic ? magic : mask);
        EXPECT_EQ(strokeLayerRed(d), kind == BrushTool::kMagic ? magicRed : red);
    }
}
