/*
 * Sets text along document paths and checks where the glyph outlines land, which glyphs are
 * dropped and what the rendered plane holds. The holder has the text and the placement values, the
 * DocPath has the line to follow, and the cache has the glyph outlines, the polyline and the
 * placed glyphs. Relayout fills the cache from the other two; after a direct edit to the holder or
 * path, SyncCache is told the kind of change so that cached parts are brought up to date. Tests of
 * whole layers use Rebuild, ApplyTransform or Validate, and the first two are given a BufferMgr in
 * which GetCache finds the layer's cache.
 */
#include "document/layers/TextOnPathLayer.h"

#include "document/DocumentData.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/VPath.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace Orvik;
using Orvik::Document::DocPath;
using Orvik::Document::PlanePtr;
using Orvik::Document::TextOnPathLayer;
namespace XForm = Orvik::Document::XFormUtils;

namespace {

using OnPathHolder = TextOnPathLayer::sDataHolder;
using OnPathCache = TextOnPathLayer::Cache;
// The document size handed to the layer calls that render.
constexpr ISize kOnPathDoc{800, 600};

// A document path through the points (closed when the last equals the first).
DocPath::ptr_t tpPolyline(std::initializer_list<DPoint> points)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    bool first = true;
    for (const DPoint& q : points) {
        // The first point opens the subpath and the others add straight segments. No separate
        // close call is made, so a closed path depends on repeating the first point exactly.
        if (first)
            p.data()->moveTo(q);
        else
            p.data()->lineTo(q);
        first = false;
    }
    paths.data()->paths().push_back(p);
    DocPath::ptr_t path(new DocPath);
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = paths;
    // The subpaths have to be in place before this call, which works on them with an identity
    // transform. UpdateData comes last, once the record is complete.
    path.detach()->data.data()->Normalize(XForm::sXForm());
    path.detach()->UpdateData();
    return path;
}

// A circle running clockwise on screen from (cx + r, cy), in four cubic quarters.
DocPath::ptr_t tpCircle(double cx, double cy, double r)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    // The usual handle length for drawing a quarter circle with one cubic curve. For r = 100 the
    // handles are about 55.23 long, and the curve stays within a few hundredths of a pixel of the
    // true circle.
    const double k = 0.5522847498 * r;
    p.data()->moveTo(cx + r, cy);
    p.data()->cubicTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    p.data()->cubicTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    p.data()->cubicTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    p.data()->cubicTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    paths.data()->paths().push_back(p);
    DocPath::ptr_t path(new DocPath);
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = paths;
    path.detach()->data.data()->Normalize(XForm::sXForm());
    path.detach()->UpdateData();
    return path;
}

// Makes a holder that is neither laid out nor rendered: its plane is 0 by 0. The size is in
// points, as the reference fonts in the tests below use setPointSize. Fields not set here keep
// their defaults, so a test changes only what it is about.
TextOnPathLayer::DataPtr tpHolder(const QString& text, std::uint32_t size = 20)
{
    TextOnPathLayer::DataPtr d = TextOnPathLayer::DataPtr::make();
    d.data()->text = text;
    d.data()->fontFamily = QStringLiteral("DejaVu Sans");
    d.data()->fontSize = size;
    d.data()->fill.color = DataStorage::ColorExchange(QColor(10, 20, 200));
    d.data()->plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
    return d;
}

// Uses the bounds of the curve itself and not of its control points, which can lie outside the ink
// and would spoil the tight tolerances below.
QRectF tpBox(const QPainterPath& p)
{
    return p.boundingRect();
}

// Sums the alpha in units of one fully covered pixel. The buffer starts zeroed, so a plane without
// an alpha channel counts as having no ink.
double tpInk(const DataStorage::PixelPlane& plane)
{
    std::vector<std::uint8_t> a(std::size_t(plane.width()) * std::size_t(plane.height()));
    if (const DataStorage::DataChannel* c = plane.getChannel(DataStorage::kChAlpha))
        DataStorage::getData(*c, plane.rect(), a.data(), unsigned(plane.width()));
    double s = 0;
    for (std::uint8_t v : a)
        s += v;
    return s / 255;
}

} // namespace

// On a straight path the glyphs sit where the toolkit's own layout puts them.
TEST(TextOnPathLayer, StraightPathKeepsTheLayoutAdvances)
{
    const QString text = QStringLiteral("Advance");
    TextOnPathLayer::DataPtr d = tpHolder(text);
    const DocPath::ptr_t path = tpPolyline({{10, 50}, {600, 50}});
    OnPathCache cache;
    // The result tells whether glyphs were dropped for lack of room. False here means that the
    // 590-pixel path holds the whole word.
    EXPECT_FALSE(d.data()->Relayout(path.get(), cache));
    ASSERT_EQ(cache.placed.size(), std::size_t(text.size()));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(20);
    // The reference layout uses the cache's own image as its paint device, so both layouts measure
    // the font at the same resolution.
    QTextLayout layout(text, QFont(font, &cache.dpiImage), &cache.dpiImage);
    layout.beginLayout();
    // A width far beyond the text keeps the reference on a single line.
    layout.createLine().setLineWidth(16000);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A single run with one glyph per character is needed for index i to mean the same glyph in
    // both layouts.
    ASSERT_EQ(runs.size(), 1);
    const QVector<QPointF> positions = runs[0].positions();
    const QVector<quint32> indexes = runs[0].glyphIndexes();
    ASSERT_EQ(positions.size(), text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QRectF ink = runs[0].rawFont().pathForGlyph(indexes[i]).boundingRect();
        // The path begins at x = 10, so the expected left edge is 10 plus the glyph's position in
        // the line plus the gap before its own ink.
        EXPECT_NEAR(tpBox(cache.placed[std::size_t(i)]).left(), 10 + positions[i].x() + ink.left(), 0.02) << i;
        // The baseline lies on the path.
        EXPECT_NEAR(tpBox(cache.placed[std::size_t(i)]).bottom(), 50 + ink.bottom(), 0.02) << i;
    }
}

// On a circle running clockwise the baseline lies outside, at radius plus shift.
TEST(TextOnPathLayer, CircleKeepsTheBaselineAtRadiusPlusShift)
{
    for (int shift : {0, 7, -5}) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("IIIIIIII"));
        d.data()->baselineOffset = shift;
        const DocPath::ptr_t path = tpCircle(300, 300, 100);
        OnPathCache cache;
        d.data()->Relayout(path.get(), cache);
        ASSERT_EQ(cache.placed.size(), 8u);
        for (const QPainterPath& g : cache.placed) {
            // The nearest element is a corner of the foot, slightly farther out than the baseline
            // itself. A corner 5 pixels to the side at radius 100 lies at hypot(100, 5), about
            // 100.12, which the tolerance of 0.6 allows for.
            double nearest = 1e9;
            for (int e = 0; e < g.elementCount(); ++e)
                nearest = std::min(nearest, std::hypot(g.elementAt(e).x - 300, g.elementAt(e).y - 300));
            EXPECT_NEAR(nearest, 100 + shift, 0.6) << shift;
        }
    }
}

TEST(TextOnPathLayer, OverflowDropsTheGlyphsThatDoNotFit)
{
    TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Far too long for this path"));
    const DocPath::ptr_t path = tpPolyline({{0, 40}, {80, 40}});
    OnPathCache cache;
    // The same fact is given twice, as the return value and as a flag in the cache, and the two
    // must agree.
    EXPECT_TRUE(d.data()->Relayout(path.get(), cache));
    EXPECT_TRUE(cache.overflowed);
    EXPECT_GT(cache.placed.size(), 0u);
    // The text has 26 characters, so fewer than 10 placed glyphs shows that the rest were left out
    // and not squeezed together or set beyond the end.
    EXPECT_LT(cache.placed.size(), 10u);
    for (const QPainterPath& g : cache.placed)
        EXPECT_LE(tpBox(g).right(), 80.5);
}

// Start 0.8 and end 0.2 on a closed path: the range covers the join.
TEST(TextOnPathLayer, ReversedFractionsWrapAcrossTheJoin)
{
    TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Across the join of the square"), 16);
    d.data()->start = 0.8;
    d.data()->end = 0.2;
    // A square of side 200 clockwise on screen: d = 800, the text starts at 640
    // on the left side going up and crosses (0, 0) onto the top side.
    const DocPath::ptr_t path = tpPolyline({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}});
    OnPathCache cache;
    EXPECT_FALSE(d.data()->Relayout(path.get(), cache));
    ASSERT_GT(cache.placed.size(), 5u);
    // Distance 640 is 40 pixels up the left side, at y = 160. The text runs upwards there with its
    // tops pointing left, away from the square, so the ink stays at x = 0 or less apart from
    // rounding.
    const QRectF first = tpBox(cache.placed.front());
    EXPECT_LT(first.right(), 1);
    EXPECT_GT(first.bottom(), 150);
    // Past the join the text runs along the top side with its tops pointing up, so the last glyph
    // lies to the right of the corner and above y = 0.
    const QRectF last = tpBox(cache.placed.back());
    EXPECT_GT(last.left(), 1);
    EXPECT_LT(last.bottom(), 1);
}

TEST(TextOnPathLayer, CentreAndJustifyPlaceTheText)
{
    const QString text = QStringLiteral("ABCDE");
    // Centre: the text's middle lies at the path's middle.
    {
        TextOnPathLayer::DataPtr d = tpHolder(text);
        d.data()->alignment = 1;
        const DocPath::ptr_t path = tpPolyline({{0, 60}, {300, 60}});
        OnPathCache cache;
        d.data()->Relayout(path.get(), cache);
        ASSERT_EQ(cache.placed.size(), 5u);
        // The text's extent is taken to the right edge of the last glyph's ink, not to its
        // advance. With v = 100 the text would start at (300 - 100) / 2 = 100, and the first
        // glyph's own left gap comes on top.
        const double v = tpBox(cache.glyphs.back().outline).right();
        EXPECT_NEAR(tpBox(cache.placed[0]).left(), (300 - v) / 2 + tpBox(cache.glyphs[0].outline).left(), 1e-6);
    }
    // Justify: a range 40 pixels longer than the text adds 10 between neighbours.
    {
        TextOnPathLayer::DataPtr d = tpHolder(text);
        // A first layout on a path with ample room measures the text, so that the second path can
        // be made exactly 40 pixels longer.
        OnPathCache probe;
        d.data()->Relayout(tpPolyline({{0, 60}, {700, 60}}).get(), probe);
        const double v = tpBox(probe.glyphs.back().outline).right();
        d.data()->alignment = 3;
        OnPathCache cache;
        d.data()->Relayout(tpPolyline({{0, 60}, {v + 40, 60}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 5u);
        // Five glyphs have four gaps, so each gap grows by 40 / 4 = 10 and glyph i moves by 10 *
        // i: the first stays in place and the last moves by 40.
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(tpBox(cache.placed[i]).left() - tpBox(cache.glyphs[i].outline).left(), 10.0 * double(i), 1e-6)
                << i;
    }
}

// End alignment on a partial range: the text ends at the range's end, and
// on the reversed path at the reversed end (d - e).
TEST(TextOnPathLayer, EndAlignmentAnchorsAtTheRangeEnd)
{
    // The range runs from 100 to 300 on a path 400 long. Forwards, the text's right edge meets
    // 300. With direction 4 the text runs from right to left, so its end is its left edge, at 400
    // - 300 = 100.
    for (std::uint32_t direction : {0u, 4u}) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("End"));
        d.data()->alignment = 2;
        d.data()->start = 0.25;
        d.data()->end = 0.75;
        d.data()->direction = direction;
        OnPathCache cache;
        d.data()->Relayout(tpPolyline({{0, 50}, {400, 50}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 3u);
        QRectF all;
        for (const QPainterPath& g : cache.placed)
            all = all.isNull() ? tpBox(g) : all.united(tpBox(g));
        if (direction == 0)
            EXPECT_NEAR(all.right(), 300, 1e-6);
        else
            EXPECT_NEAR(all.left(), 100, 1e-6);
    }
}

TEST(TextOnPathLayer, ReversingTwiceDoesNothingAndClearingRestores)
{
    TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Back"));
    const DocPath::ptr_t path = tpPolyline({{0, 10}, {100, 10}, {100, 90}});
    OnPathCache cache;
    d.data()->Relayout(path.get(), cache);
    // A copy, because the calls below change the cached polyline in place.
    const std::vector<DPoint> forward = cache.polyline;
    d.data()->direction = 4;
    // The direction is written straight into the holder, and this call brings the cached polyline
    // in line with it. The same call repeated without a new direction must not turn the polyline
    // back, so the result depends on the state and not on the number of calls.
    d.data()->SyncCache(TextOnPathLayer::OrientationChanged, path.get(), cache);
    EXPECT_EQ(cache.polyline.front().x, forward.back().x);
    EXPECT_EQ(cache.polyline.front().y, forward.back().y);
    d.data()->SyncCache(TextOnPathLayer::OrientationChanged, path.get(), cache);
    EXPECT_EQ(cache.polyline.front().y, forward.back().y);
    // A new polyline while reversed is reversed as well.
    d.data()->SyncCache(TextOnPathLayer::PathChanged, path.get(), cache);
    EXPECT_EQ(cache.polyline.front().y, forward.back().y);
    d.data()->direction = 0;
    d.data()->SyncCache(TextOnPathLayer::OrientationChanged, path.get(), cache);
    // The first point has y = 10 and the last y = 90, so the y value alone tells which way the
    // polyline runs.
    EXPECT_EQ(cache.polyline.front().y, forward.front().y);
}

TEST(TextOnPathLayer, ScaleResizesTheFontOnlyWhenAskedAndDpiZeroIsIgnored)
{
    for (bool resize : {false, true}) {
        TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
        layer.data()->textData = tpHolder(QStringLiteral("Grow"), 10);
        layer.data()->path = tpCircle(200, 200, 80);
        // Carries the cache and the edit options from Rebuild to ApplyTransform, so both calls
        // must be given the same one.
        DataStorage::BufferMgr buffers;
        layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
        // Without this buffer the font size stays at 10; with it the scale of 2 makes it 20. The
        // path itself is scaled in both cases.
        if (resize)
            buffers.GetBuffer("ResizeFont", 1, true)[0] = 1;
        *buffers.GetDoubles("DPI", 1, true) = 0;
        XForm::sXForm current;
        layer->GetTransform(current);
        XForm::sXForm edit;
        edit.SetParams({0, 2, 2, 0, 0, 0, 0});
        edit.SetGeometry(current.position, current.size);
        // Keeps the layer as it was before the edit. The detach below then writes to a separate
        // copy, and the font size of 10 checked in the source proves that the edit did not reach
        // it.
        const TextOnPathLayer::ptr_t source = layer;
        layer.detach()->ApplyTransform(source.get(), edit, kOnPathDoc, &buffers, 0, nullptr);
        EXPECT_EQ(layer->textData->fontSize, resize ? 20u : 10u);
        EXPECT_EQ(layer->textData->resolutionY, 72);
        EXPECT_NEAR(layer->path->data->params.scaleX, 2, 1e-9);
        EXPECT_EQ(source->textData->fontSize, 10u);
        EXPECT_GT(tpInk(*layer->GetPixels()), 10);
    }
}

TEST(TextOnPathLayer, EmptyTextPlacesNothingAndRendersTransparent)
{
    TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
    layer.data()->textData = tpHolder(QStringLiteral("ink"));
    layer.data()->path = tpPolyline({{0, 40}, {300, 40}});
    DataStorage::BufferMgr buffers;
    // Ink is drawn first, so that the blank plane at the end shows that the old glyphs were
    // removed.
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    EXPECT_GT(tpInk(*layer->GetPixels()), 10);
    layer.data()->textData.detach()->text.clear();
    // The text was changed behind the cache's back. It has to be told before the next Rebuild, or
    // the outlines of the old text could still be used.
    layer.data()->textData.detach()->SyncCache(TextOnPathLayer::TextChanged, layer->path.get(),
                                               *TextOnPathLayer::GetCache(buffers).data());
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    EXPECT_EQ(layer->textData->size.x, 0);
    EXPECT_EQ(TextOnPathLayer::GetCache(buffers)->placed.size(), 0u);
    EXPECT_EQ(tpInk(*layer->GetPixels()), 0);
}

// Values from files: the layout ends at once with finite or empty results.
TEST(TextOnPathLayer, HostileRangesAndOffsetsEndAtOnce)
{
    struct Case {
        const char* name;
        double start, end;
        // The two extremes matter because -2^31 has no positive counterpart in 32 bits, and adding
        // to 2^31 - 1 overflows. Such sums need a wider type.
        std::int32_t offset;
        // Closed cases use a circle, where positions can wrap around, and open ones a straight
        // line, where they cannot.
        bool closed;
    };
    const Case cases[] = {
        {"NaN start", double(NAN), 1, 0, true},
        {"infinite end", 0, double(INFINITY), 0, true},
        {"huge start", 1e300, 0.5, 0, true},
        {"start far below end", -1e300, 0.5, 0, true},
        {"offset -2^31", 0, 1, INT_MIN, true},
        {"offset 2^31-1", 0, 1, INT_MAX, true},
        {"offset -2^31 open", 0, 1, INT_MIN, false},
        {"NaN both open", double(NAN), double(NAN), 0, false},
    };
    for (const Case& c : cases) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Hostile values"), 12);
        d.data()->start = c.start;
        d.data()->end = c.end;
        d.data()->pathOffset = c.offset;
        const DocPath::ptr_t path = c.closed ? tpCircle(200, 200, 90) : tpPolyline({{0, 10}, {400, 10}});
        OnPathCache cache;
        d.data()->Relayout(path.get(), cache);
        // Reaching this line already shows that the layout ended. Bringing an offset or start into
        // range by adding one path length at a time would take practically forever with these
        // values.
        EXPECT_TRUE(std::isfinite(d->size.x) && std::isfinite(d->size.y)) << c.name;
        EXPECT_TRUE(std::isfinite(d->position.x) && std::isfinite(d->position.y)) << c.name;
    }
    // Non-finite fractions count as the whole path.
    TextOnPathLayer::DataPtr whole = tpHolder(QStringLiteral("Whole"), 12);
    // Gets a NaN start and an infinite end, and must then be placed exactly like the holder that
    // keeps its default fractions.
    TextOnPathLayer::DataPtr nan = tpHolder(QStringLiteral("Whole"), 12);
    nan.data()->start = double(NAN);
    nan.data()->end = double(-INFINITY);
    const DocPath::ptr_t path = tpCircle(200, 200, 90);
    OnPathCache a, b;
    whole.data()->Relayout(path.get(), a);
    nan.data()->Relayout(path.get(), b);
    EXPECT_EQ(whole->position.x, nan->position.x);
    EXPECT_EQ(whole->size.x, nan->size.x);
}

TEST(TextOnPathLayer, HugePlacementRendersAnEmptyPlane)
{
    TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
    layer.data()->textData = tpHolder(QStringLiteral("far away"));
    layer.data()->path = tpPolyline({{0, 40}, {300, 40}, {300, 200}});
    DataStorage::BufferMgr buffers;
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    ASSERT_GT(tpInk(*layer->GetPixels()), 10);
    // Only the path's position becomes huge, while its shape stays valid. Both the path and its
    // record are detached before the write, because either could be shared.
    layer.data()->path.detach()->DataForEdit().detach()->position.x = 1e300;
    layer.data()->textData.detach()->SyncCache(TextOnPathLayer::PathChanged, layer->path.get(),
                                               *TextOnPathLayer::GetCache(buffers).data());
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    EXPECT_EQ(tpInk(*layer->GetPixels()), 0);
    // The plane must not grow towards the far position; the render is refused with a blank plane
    // of modest size.
    EXPECT_LE(layer->GetPixels()->width(), 1024);
}

TEST(TextOnPathLayer, RotationsThatCancelLeaveTheRenderAsItWas)
{
    TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
    layer.data()->textData = tpHolder(QStringLiteral("Round and back"), 18);
    layer.data()->path = tpCircle(250.25, 240.5, 90);
    DataStorage::BufferMgr buffers;
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    const PlanePtr first = layer->GetPixels();
    const DPoint firstOffset = layer->GetOffset();
    const DPoint firstPath = layer->path->data->position;
    // The angles add up to 0, so the path should end up as it began, apart from rounding.
    for (float angle : {30.f, -30.f, 45.f, 10.f, -55.f, 20.f, -20.f, 90.f, -45.f, -45.f}) {
        XForm::sXForm current;
        layer->GetTransform(current);
        XForm::sXForm edit;
        edit.SetParams({angle, 1, 1, 0, 0, 0, 0});
        edit.SetGeometry(current.position, current.size);
        // Keeps the layer from before this turn alive, so that ApplyTransform reads one layer and
        // writes another.
        const TextOnPathLayer::ptr_t source = layer;
        layer.detach()->ApplyTransform(source.get(), edit, kOnPathDoc, &buffers, 0, nullptr);
    }
    EXPECT_NEAR(layer->path->data->params.angle, 0.f, 1e-4);
    const DPoint moved = layer->path->data->position;
    // Undoes the drift in position left by the ten turns, so that the glyphs meet the pixel grid
    // as they did at first.
    layer.detach()->MoveBy(firstPath.x - moved.x, firstPath.y - moved.y);
    // MoveBy is not given the buffers and cannot update the cache kept there, so the path change
    // is reported by hand before rendering.
    layer.data()->textData.detach()->SyncCache(TextOnPathLayer::PathChanged, layer->path.get(),
                                               *TextOnPathLayer::GetCache(buffers).data());
    layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
    // The planes can be compared pixel by pixel only if they start at the same whole pixel and
    // have the same size, so both are required first.
    ASSERT_EQ(std::floor(layer->GetOffset().x), std::floor(firstOffset.x));
    ASSERT_EQ(std::floor(layer->GetOffset().y), std::floor(firstOffset.y));
    ASSERT_EQ(layer->GetPixels()->size(), first->size());
    std::vector<std::uint8_t> a(std::size_t(first->width()) * std::size_t(first->height())), b(a.size());
    DataStorage::getData(*first->getChannel(DataStorage::kChAlpha), first->rect(), a.data(), unsigned(first->width()));
    DataStorage::getData(*layer->GetPixels()->getChannel(DataStorage::kChAlpha), first->rect(), b.data(),
                         unsigned(first->width()));
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1) << i;
}

// A reader leaves the holder unrendered; the first validation lays it out,
// renders and conforms the plane to the document.
TEST(TextOnPathLayer, FirstValidationRendersAReadHolder)
{
    Orvik::Document::DocumentData doc;
    doc.SetSize(400, 300);
    TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
    layer.data()->textData = tpHolder(QStringLiteral("Validated"));
    layer.data()->path = tpPolyline({{20, 100}, {380, 100}});
    // No buffers are passed and Rebuild is not called beforehand, so validation has to do the
    // layout and the render by itself.
    layer.data()->Validate(doc, 0);
    EXPECT_FALSE(layer->textData->needsRender);
    EXPECT_GT(tpInk(*layer->GetPixels()), 10);
    // The plane was made with its own channel set, and after validation its tracked channels must
    // equal those of the document.
    EXPECT_EQ(layer->GetPixels()->getChannels(DataStorage::ChannelSet(DataStorage::kTrackedMask)), doc.GetChannels());
    EXPECT_NEAR(layer->GetOffset().x, layer->textData->position.x, 1e-9);
}

// Without antialiasing every pixel is covered or not; with it, the edges
// are partly covered. Both draw about the same ink.
TEST(TextOnPathLayer, AntialiasFlagDecidesPartialCoverage)
{
    // Index 0 holds the ink with antialiasing and index 1 the ink without; they are compared after
    // both passes.
    double ink[2] = {0, 0};
    for (const bool antialias : {true, false}) {
        TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
        layer.data()->textData = tpHolder(QStringLiteral("Slanted ink"), 30);
        layer.data()->textData.detach()->renderFlag = antialias;
        // A slanted path tilts the stems, so that their edges cut through pixels instead of
        // running along them.
        layer.data()->path = tpPolyline({{10, 80}, {400, 20}});
        DataStorage::BufferMgr buffers;
        layer.data()->Rebuild(kOnPathDoc, &buffers, nullptr);
        const DataStorage::PixelPlane& plane = *layer->GetPixels();
        std::vector<std::uint8_t> a(std::size_t(plane.width()) * std::size_t(plane.height()));
        DataStorage::getData(*plane.getChannel(DataStorage::kChAlpha), plane.rect(), a.data(), unsigned(plane.width()));
        int partial = 0;
        for (std::uint8_t v : a)
            partial += v != 0 && v != 255;
        if (antialias)
            EXPECT_GT(partial, 50);
        else
            EXPECT_EQ(partial, 0);
        ink[antialias ? 0 : 1] = tpInk(plane);
    }
    EXPECT_GT(ink[1], 100);
    // Rounding each pixel to covered or not gains some edge pixels and loses others, so the totals
    // may differ by up to 15 percent.
    EXPECT_NEAR(ink[1], ink[0], ink[0] * 0.15);
}

// End alignment: the last glyph's right edge sits on the range end less the
// offset, whatever the spacing between the glyphs.
TEST(TextOnPathLayer, EndAlignmentHonoursOffsetAndSpacing)
{
    struct Case {
        std::int32_t offset, spacing;
        // The range ends at 0.75 * 400 = 300, and the offset is taken off: 20 gives 280 and -15
        // gives 315. Spacing does not enter, so no gap may be added after the last glyph.
        double right;
    };
    for (const Case c : {Case{20, 0, 280}, Case{0, 10, 300}, Case{-15, 6, 315}}) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("End"));
        d.data()->alignment = 2;
        d.data()->start = 0.25;
        d.data()->end = 0.75;
        d.data()->pathOffset = c.offset;
        d.data()->letterSpacing = c.spacing;
        OnPathCache cache;
        d.data()->Relayout(tpPolyline({{0, 50}, {400, 50}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 3u);
        EXPECT_NEAR(tpBox(cache.placed.back()).right(), c.right, 1e-6) << c.offset << " " << c.spacing;
    }
}

// Spacing tighter than minus one space width is held there: the second
// glyph moves left by the whole part of a space's advance and no further.
TEST(TextOnPathLayer, SpacingBelowMinusASpaceIsHeldThere)
{
    double second[2] = {0, 0};
    double space = 0;
    for (int k = 0; k < 2; ++k) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("ab"));
        // The first pass gives the position without spacing and the second asks for far more
        // tightening than is allowed.
        d.data()->letterSpacing = k ? -1000 : 0;
        OnPathCache cache;
        d.data()->Relayout(tpPolyline({{10, 50}, {600, 50}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 2u);
        second[k] = tpBox(cache.placed[1]).left();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(20);
        // The limit is the space's advance with its decimals cut off; an advance of 6.4, for
        // example, would allow a shift of 6.
        space = std::trunc(QFontMetricsF(QFont(font, &cache.dpiImage), &cache.dpiImage).horizontalAdvance(QLatin1Char(' ')));
    }
    // A space of almost no width would make the two positions nearly equal and the check below
    // meaningless.
    ASSERT_GT(space, 2);
    EXPECT_NEAR(second[1], second[0] - space, 1e-6);
}

// A superscript sits half a line height above the path, a subscript a sixth
// below it, the line height being two thirds of the font's height, whole
// pixels both.
TEST(TextOnPathLayer, ScriptsShiftTheBaselineByTheLineHeight)
{
    // Indexed by script: 0 is normal, 1 superscript and 2 subscript. The letter x rests on the
    // baseline, so its lower edge shows how far the baseline moved.
    double bottom[3] = {0, 0, 0};
    double lineHeight = 0;
    for (std::uint32_t script : {0u, 1u, 2u}) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("x"));
        d.data()->verticalAlignment = script;
        OnPathCache cache;
        d.data()->Relayout(tpPolyline({{10, 50}, {600, 50}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 1u);
        bottom[script] = tpBox(cache.placed[0]).bottom();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(20);
        const QFontMetricsF m(QFont(font, &cache.dpiImage), &cache.dpiImage);
        // Follows the rule above with whole numbers: a font height of 24 gives 16, hence a rise of
        // 8 and a drop of 2, since 16 / 6 = 2.67 loses its decimals.
        lineHeight = std::trunc((m.ascent() + m.descent()) * 2 / 3);
    }
    ASSERT_GT(lineHeight, 6);
    // The y axis points down, so a raised glyph has the smaller bottom value and is the one
    // subtracted here; the subscript line below is the other way round.
    EXPECT_NEAR(bottom[0] - bottom[1], std::trunc(lineHeight / 2), 1.0);
    EXPECT_NEAR(bottom[2] - bottom[0], std::trunc(lineHeight / 6), 1.0);
}

// Bit 0x1 mirrors the glyphs across the path, so they hang below it.
TEST(TextOnPathLayer, MirroredGlyphsHangBelowThePath)
{
    TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Tip"));
    d.data()->direction = 1;
    OnPathCache cache;
    d.data()->Relayout(tpPolyline({{10, 50}, {600, 50}}).get(), cache);
    ASSERT_EQ(cache.placed.size(), 3u);
    const QRectF t = tpBox(cache.placed[0]);
    // The path lies at y = 50. An ordinary T would reach up from there, while the mirrored one
    // begins at the path, give or take a pixel, and extends down past 60.
    EXPECT_GE(t.top(), 49.0);
    EXPECT_GT(t.bottom(), 60.0);
}

// Each placement value on its own moves the glyphs where a fresh cache
// puts them.
TEST(TextOnPathLayer, APlacementChangeAloneLaysOutAgain)
{
    const DocPath::ptr_t path = tpPolyline({{0, 50}, {400, 50}});
    const struct {
        const char* name;
        std::uint32_t alignment;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(OnPathHolder&);
    } changes[] = {
        {"start", 0, [](OnPathHolder& h) { h.start = 0.25; }},
        {"end", 2, [](OnPathHolder& h) { h.end = 0.5; }},
    };
    for (const auto& c : changes) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Place"));
        d.data()->alignment = c.alignment;
        OnPathCache cache;
        d.data()->Relayout(path.get(), cache);
        ASSERT_EQ(cache.placed.size(), 5u) << c.name;
        const double before = tpBox(cache.placed[0]).left();
        c.change(*d.data());
        // Reports the direct change, so that the following Relayout places the glyphs anew in a
        // cache that already holds a finished layout.
        d.data()->SyncCache(TextOnPathLayer::PlacementChanged, path.get(), cache);
        d.data()->Relayout(path.get(), cache);
        OnPathCache fresh;
        d.data()->Relayout(path.get(), fresh);
        ASSERT_EQ(cache.placed.size(), fresh.placed.size()) << c.name;
        EXPECT_GT(std::fabs(tpBox(cache.placed[0]).left() - before), 50) << c.name;
        // Exact equality is expected, since the reused cache and the fresh one must go through the
        // same calculation.
        EXPECT_EQ(tpBox(cache.placed[0]).left(), tpBox(fresh.placed[0]).left()) << c.name;
    }
}

// A layer whose path is gone, or holds no subpath, has no polyline: the text
// is set straight, every glyph as laid out.
TEST(TextOnPathLayer, AMissingOrEmptyPathSetsTheTextStraight)
{
    DocPath::ptr_t empty(new DocPath);
    empty.detach()->data = DocPath::DataPtr::make();
    // The list of subpaths exists but has no entries, which differs from the null path tried in
    // the same loop.
    empty.detach()->data.data()->paths = SharedPtr<DataStorage::VPaths>::make();
    for (const DocPath* path : {static_cast<const DocPath*>(nullptr), empty.get()}) {
        TextOnPathLayer::DataPtr d = tpHolder(QStringLiteral("Gone"));
        OnPathCache cache;
        // A layout on a real path comes first, so the cache holds a polyline that the path change
        // must discard.
        d.data()->Relayout(tpPolyline({{0, 50}, {400, 50}}).get(), cache);
        ASSERT_EQ(cache.placed.size(), 4u);
        d.data()->SyncCache(TextOnPathLayer::PathChanged, path, cache);
        d.data()->Relayout(path, cache);
        EXPECT_TRUE(cache.polyline.empty());
        ASSERT_EQ(cache.placed.size(), cache.glyphs.size());
        for (std::size_t i = 0; i < cache.glyphs.size(); ++i)
            EXPECT_EQ(cache.placed[i], cache.glyphs[i].outline) << i;
    }
}
