/*
 * Lays a single line of text along a path and keeps the result as pixels. Settings are first
 * compared with a cache held by a buffer manager, and only real differences mark shaping or
 * placing as due. Shaping turns the text into glyph outlines, placing moves each outline onto the
 * flattened path, and rendering paints the combined outline as a shape. The order sync, Shape,
 * Place, Render must hold, since each step reads what the previous one left in the cache or the
 * holder. Transforms change the path, resolution or font size and lay the text out again; they do
 * not resample pixels.
 */
#include "document/layers/TextOnPathLayer.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/layers/RenderSupport.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "storage/VPath.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTransform>

#include <cmath>

namespace Orvik::Document {

namespace {
namespace onpath {

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where a plain floor(v +
// 0.5) would give -2.
double roundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// Fewer than two points give 0, which callers must expect before dividing by the length or taking
// a remainder.
double polylineLength(const std::vector<DPoint>& p)
{
    double d = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        d += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return d;
}

// The ends may differ by up to 1e-6 on each axis, because flattening and mapping through a
// transform can leave a closed path's ends slightly apart.
bool isClosed(const std::vector<DPoint>& p)
{
    return p.size() >= 2 && std::fabs(p.front().x - p.back().x) <= 1e-6 &&
           std::fabs(p.front().y - p.back().y) <= 1e-6;
}

// The point at arc length J and the direction there; false when no segment
// qualifies. A closed polyline wraps around (J reduced once), an open one
// continues along its first or last segment.
bool pointAt(const std::vector<DPoint>& p, bool closed, double d, double J, DPoint& at, DPoint& dir)
{
    if (!std::isfinite(J))
        return false;
    // With d = 100, a J of 230 becomes 30 and a J of -30 becomes 70; fmod keeps the sign of J,
    // hence the added d.
    if (closed && d > 0) {
        J = std::fmod(J, d);
        if (J < 0)
            J += d;
    }
    double before = 0;
    int last = -1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        // Segments shorter than 0.001 are skipped so the divisions below stay well defined. Their
        // length is not added to before either.
        const double len = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        if (len < 0.001)
            continue;
        last = int(i);
        // A negative J on an open polyline stops at the first usable segment, where J - before is
        // negative and the point lands on its backward extension.
        if (before + len >= J || (!closed && before == 0 && J < 0)) {
            dir = DPoint{(p[i].x - p[i - 1].x) / len, (p[i].y - p[i - 1].y) / len};
            at = DPoint{p[i - 1].x + dir.x * (J - before), p[i - 1].y + dir.y * (J - before)};
            return true;
        }
        before += len;
    }
    if (last < 0)
        return false;
    // Beyond the end: the last segment's extension (a closed polyline only
    // gets here through rounding at its join).
    const DPoint& a = p[std::size_t(last) - 1];
    const DPoint& b = p[std::size_t(last)];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    dir = DPoint{(b.x - a.x) / len, (b.y - a.y) / len};
    // The loop has already counted the last segment, so before goes back to that segment's start.
    // For one segment of length 100 and J = 130, before returns to 0 and the point lies 30 past
    // the end.
    before -= len;
    at = DPoint{a.x + dir.x * (J - before), a.y + dir.y * (J - before)};
    return true;
}

// All subpaths go into one path with winding fill, so glyphs that overlap on a tight bend do not
// cut holes into each other when they wind the same way.
SharedPtr<DataStorage::VPaths> toVPaths(const QPainterPath& path)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto one = DataStorage::VPaths::PathPtr::make();
    DataStorage::VPath* v = one.data();
    v->setWindingFill(true);
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            v->moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            v->lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < n) {
            // Qt stores a cubic curve as three consecutive elements: this one holds the first
            // control point and the next two hold the second control point and the end. All three
            // are consumed here; a curve without its two followers is dropped.
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            v->cubicTo(DPoint{e.x, e.y}, DPoint{c2.x, c2.y}, DPoint{end.x, end.y});
            i += 2;
        }
    }
    paths.data()->paths().push_back(one);
    return paths;
}

// Numbers are compared exactly, so the smallest edit counts as a change. The stop counts are
// compared before the loop, which lets it index both lists with one bound.
bool sameFill(const ShapeFill& a, const ShapeFill& b)
{
    if (a.mode != b.mode || a.opacity != b.opacity || a.alignWithLayer != b.alignWithLayer ||
        !a.color.isEqual(b.color, false) || a.gradient.smoothness != b.gradient.smoothness ||
        a.gradient.stops.size() != b.gradient.stops.size())
        return false;
    const GradientLayout &l = a.layout, &m = b.layout;
    if (l.mode != m.mode || l.reverse != m.reverse || l.dither != m.dither || l.shape != m.shape ||
        l.offsetX != m.offsetX || l.offsetY != m.offsetY || l.angle != m.angle || l.scale != m.scale)
        return false;
    for (std::size_t i = 0; i < a.gradient.stops.size(); ++i) {
        const auto &s = a.gradient.stops[i], &t = b.gradient.stops[i];
        if (s.position != t.position || s.colorEnabled != t.colorEnabled || s.opacityEnabled != t.opacityEnabled ||
            s.opacity != t.opacity || !s.color.isEqual(t.color, false))
            return false;
    }
    return true;
}

bool sameStroke(const ShapeStroke& a, const ShapeStroke& b)
{
    return a.mode == b.mode && a.style == b.style && a.dashes == b.dashes && a.cap == b.cap && a.join == b.join &&
           a.width == b.width && a.color.isEqual(b.color, false) && a.opacity == b.opacity;
}

} // namespace onpath
} // namespace

// ---- cache ----

bool Private::sTextOnPathLayerCache::SyncStyle(const ShapeFill& f, const ShapeStroke& s, bool aa)
{
    // The stored style is updated along with the answer, so a second call with the same values
    // returns false. The work flags stay untouched because outlines and their placement do not
    // depend on colour, stroke or antialiasing.
    bool changed = false;
    if (!onpath::sameFill(fill, f)) {
        fill = f;
        changed = true;
    }
    if (!onpath::sameStroke(stroke, s)) {
        stroke = s;
        changed = true;
    }
    if (antialias != aa) {
        antialias = aa;
        changed = true;
    }
    return changed;
}

// Does nothing unless ShapeNeeded is set. New outlines make the old placement useless, so
// PlaceNeeded is set even for empty text; Place then clears the previous result.
void Private::sTextOnPathLayerCache::Shape()
{
    if (!(work & ShapeNeeded))
        return;
    glyphs.clear();
    work = (work & ~std::uint32_t(ShapeNeeded)) | PlaceNeeded;
    if (text.isEmpty())
        return;
    // Binding the font to dpiImage makes its point size resolve at the layer's resolution instead
    // of the screen's.
    const QFont font(format.font(), &dpiImage);
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = text.size();
    range.format = format;
    const QFontMetricsF metrics(font, &dpiImage);
    // Both measures are cut to whole pixels. The space width stands for glyphs without an outline
    // in Place, and the height scales the subscript and superscript shifts: ascent 12 and descent
    // 3 give 15 * 2 / 3 = 10.
    spaceWidth = int(std::trunc(metrics.horizontalAdvance(QLatin1Char(' '))));
    lineHeight = int(std::trunc((metrics.ascent() + metrics.descent()) * 2 / 3));

    QTextLayout layout(text, font, &dpiImage);
    layout.setCacheEnabled(true);
    QTextOption option;
    // Just one line is created below, so wrapping is off; otherwise text wider than the line could
    // be broken and its remainder never laid out.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(QVector<QTextLayout::FormatRange>{range});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(16000);
    layout.endLayout();
    GlyphPathCache loaded;
    layoutGlyphOutlines(layout, QPointF(0, 0), QRectF(), glyphs, &loaded);
}

// Reads the glyphs and the polyline and leaves the combined outline, its size, its position and
// the overflow flag. All results are reset first, so an early return leaves an empty layout rather
// than the previous one.
void Private::sTextOnPathLayerCache::Place()
{
    if (!(work & PlaceNeeded))
        return;
    work &= ~std::uint32_t(PlaceNeeded);
    placed.clear();
    combined = QPainterPath();
    combined.setFillRule(Qt::WindingFill);
    overflowed = false;
    size = position = DPoint{};
    if (glyphs.empty())
        return;

    // Without a usable path the outlines stay where Shape put them, along a straight line, and no
    // overflow test applies.
    if (polyline.size() < 2) {
        for (const GlyphOutline& g : glyphs)
            placed.push_back(g.outline);
    } else {
        const double d = onpath::polylineLength(polyline);
        const bool closed = onpath::isClosed(polyline);
        const bool reversed = (orientation & 0x4) != 0;
        // Non-finite fractions count as the whole path.
        const double sf = std::isfinite(start) ? start : 0.0;
        const double ef = std::isfinite(end) ? end : 1.0;
        // A start behind the end means the range runs across the path's join. With d = 100, start
        // 0.8 and end 0.3, the difference is 50, so S0 becomes -20 and the range is 50 long. A
        // difference of an exact multiple of d gives an empty range.
        double S0 = d * sf, S1 = d * ef;
        if (S0 > S1 && d > 0) {
            // As often subtracting d as it takes to reach S1, in one step.
            const double r = std::fmod(S0 - S1, d);
            S0 = r == 0 ? S1 : S1 - (d - r);
        }
        // From here e is where the range begins and A how long it is. A closed path allows at most
        // one full turn, so a range of 1.5 lengths is cut to d.
        double e = 0, A = 0;
        if (closed) {
            A = std::min(d, S1 - S0);
            e = d > 0 ? std::fmod(S0, d) : 0;
        } else {
            // Limiting e to d first also guarantees that the clamp on the next line gets a lower
            // bound no greater than its upper one.
            e = std::min(S0, d);
            S1 = std::clamp(S1, e, d);
            A = S1 - e;
        }
        if (A > 0 && std::isfinite(A) && std::isfinite(e)) {
            // Negative spacing can pull glyphs together by at most one space width: -8 with a
            // space of 5 counts as -5. Alignment 3 starts from no gap because it works out its own
            // step below.
            const double g = alignment == 3 ? 0.0 : std::max<double>(-spaceWidth, spacing);
            struct Item {
                std::size_t glyph;
                double centre;
                double width;
            };
            std::vector<Item> items;
            // Outlines already carry their x position from the layout, so sigma adds just the gaps
            // placed before the current glyph. w is the length used so far, including the gap that
            // would follow.
            double sigma = 0, w = 0;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const QPainterPath& o = glyphs[i].outline;
                if (o.isEmpty()) {
                    // A blank has no bounds to measure, so it is charged one space width. The
                    // first glyph that does not fit ends the loop; those before it are still
                    // placed.
                    if (A < spaceWidth + w) {
                        overflowed = true;
                        break;
                    }
                    items.push_back({i, 0, 0});
                    w += g + spaceWidth;
                } else {
                    const QRectF b = o.boundingRect();
                    const double x0 = b.left(), x1 = b.right();
                    // Outlines at 0 to 10 and 12 to 20 with a gap of 3 need 3 + 20 = 23, so the
                    // second one overflows a range of 22.
                    if (A < sigma + x1) {
                        overflowed = true;
                        break;
                    }
                    items.push_back({i, (x0 + x1) / 2, x1 - x0});
                    w = sigma + x1 + g;
                }
                sigma += g;
            }
            if (w > 0)
                w -= g;
            double v = w;
            std::size_t removed = 0;
            // Blanks at the end leave items, so alignment 3 does not spread gaps over them. Their
            // space widths come off v, while w keeps them.
            while (!items.empty() && items.back().width == 0) {
                items.pop_back();
                v -= spaceWidth;
                if (removed++ > 0)
                    v -= g;
            }
            const std::size_t n = items.size();
            const double M = std::max(w, A);
            double I = 0, step = g;
            const double shift = offset;
            // With e = 10, A = 100, v = 30 and no offset, text starts at 80 and ends at 110. The
            // offset is subtracted here, so a positive one moves the text back from the end.
            if (alignment == 2) {
                // A reversed range ends at its reversed end, d - e.
                I = reversed ? (d - e) - v - shift : (e + A) - v - shift;
            } else if (alignment == 0 || M <= v) {
                I = shift + (reversed ? d - (e + A) : e);
            } else if (alignment == 1) {
                // For e = 10, M = 100 and v = 30 the start is 10 + 35 = 45. A reversed polyline
                // counts arc length from the other end, so with d = 200 the start turns into 200 -
                // (45 + 30) = 125.
                I = shift + e + (M - v) / 2;
                if (reversed)
                    I = d - (I + v);
            } else {
                // The spare length is shared among the gaps between items: 100 - 30 over three
                // items gives a step of 35. A single item has no gap and begins at the start of
                // the range.
                if (n > 1)
                    step = (M - v) / double(n - 1);
                v = M;
                I = shift + e;
                if (reversed)
                    I = d - (I + v);
            }
            if (closed && d > 0 && std::isfinite(I)) {
                // Into [0, d) in one step, however far the offset reaches.
                I = std::fmod(I, d);
                if (I < 0)
                    I += d;
            }
            // The total shift is in whole pixels. With a lineHeight of 10, a subscript subtracts 1
            // and a superscript adds 5.
            const int B = baselineShift - (format.verticalAlignment() == QTextCharFormat::AlignSubScript
                                               ? int(std::trunc(lineHeight / 6.0))
                                               : 0) +
                          (format.verticalAlignment() == QTextCharFormat::AlignSuperScript
                               ? int(std::trunc(lineHeight / 2.0))
                               : 0);
            // U mirrors a glyph along the path and V across it. Bits 0x2 and 0x4 together or alone
            // add a half turn by negating both: orientation 4 gives (-1, -1), 1 gives (1, -1) and
            // 3 gives (1, 1). For a reversed polyline, whose direction is turned by 180 degrees,
            // that half turn keeps glyphs upright.
            double U = (orientation & 0x2) ? -1 : 1, V = (orientation & 0x1) ? -1 : 1;
            if (orientation & 0x6) {
                U = -U;
                V = -V;
            }
            for (const Item& it : items) {
                if (it.width > 0) {
                    // The path is sampled under the middle of the glyph, so a wide glyph leans
                    // evenly to both sides on a curve.
                    const double J = I + it.centre;
                    DPoint at, dir;
                    if (onpath::pointAt(polyline, closed, d, J, at, dir)) {
                        const GlyphOutline& gl = glyphs[it.glyph];
                        // Document y grows downwards, hence the minus: a positive shift lifts
                        // upright text above the path.
                        const double Y = -(B + gl.baseline);
                        const double a = std::atan2(dir.y, dir.x) * 180.0 / M_PI;
                        // An upright glyph on a horizontal stretch needs no rotation, so it is
                        // just moved.
                        if (std::fabs(a) <= 1e-6 && orientation == 0) {
                            placed.push_back(gl.outline.translated(at.x - it.centre, at.y + Y));
                        } else {
                            // Qt applies the left factor first: the glyph's centre goes to the
                            // origin with its baseline shift, is then mirrored, rotated to the
                            // path's direction and finally moved to the sampled point. Another
                            // order would rotate or mirror around the wrong point.
                            QTransform t = QTransform::fromTranslate(-it.centre, Y) * QTransform::fromScale(U, V);
                            QTransform r;
                            r.rotate(a);
                            t = t * r * QTransform::fromTranslate(at.x, at.y);
                            placed.push_back(t.map(gl.outline));
                        }
                    }
                }
                // Blanks draw nothing but still advance by the step, which keeps justified gaps
                // even.
                I += step;
            }
        }
    }
    bool any = false;
    QRectF box;
    for (const QPainterPath& p : placed) {
        combined.addPath(p);
        if (p.isEmpty())
            continue;
        // The box starts from the first outline with content, so the origin is not drawn into the
        // bounds by default.
        box = any ? box.united(p.boundingRect()) : p.boundingRect();
        any = true;
    }
    if (!any)
        return;
    size = DPoint{box.width(), box.height()};
    position = DPoint{box.left(), box.top()};
    // The outline is kept relative to its own top-left and position carries the rest. A box from
    // (40, 25) to (90, 45) gives size 50 by 20 and position (40, 25).
    if (position.x != 0 || position.y != 0)
        combined.translate(-position.x, -position.y);
}

// ---- holder ----

XFormUtils::sXForm TextOnPathLayer::sDataHolder::GetTransform() const
{
    XFormUtils::sXForm record;
    if (size.x > 0 && size.y > 0)
        record.SetGeometry(position, size);
    return record;
}

// Gives the margin the stroke may need around the outline. A width of 4 gives 8 with mitred joins,
// whose corners reach further, and 2 with others; a visible stroke gets at least 1.
float TextOnPathLayer::sDataHolder::StrokeExtent() const
{
    if (stroke.mode == 0 || stroke.width == 0)
        return 0;
    const float f = stroke.join == Qt::MiterJoin ? 2.0f : 0.5f;
    return std::max(float(stroke.width) * f, 1.0f);
}

// C names the groups of settings to compare; a group not named is assumed unchanged. Differences
// are copied into the cache and recorded in work, and the holder's needsRender is raised but not
// cleared here.
void TextOnPathLayer::sDataHolder::SyncCache(std::uint32_t C, const DocPath* path, Cache& cache)
{
    // The cache may last have served another holder, so a foreign tag forces a comparison of all
    // groups, whatever the caller passed.
    if (cache.holderTag != tag()) {
        cache.holderTag = tag();
        C = AllChanged;
    }
    constexpr std::uint32_t both = Cache::ShapeNeeded | Cache::PlaceNeeded;
    if (C & FontChanged) {
        QTextCharFormat f;
        f.setFontFamily(fontFamily);
        // The limits keep the stored numbers within what Qt accepts: a point size above 0, a
        // weight up to 99 and values inside the two enumerations.
        f.setFontPointSize(double(std::max<std::uint32_t>(fontSize, 1)));
        f.setFontWeight(int(std::min<std::uint32_t>(weight, 99)));
        f.setFontItalic(italic);
        f.setFontCapitalization(QFont::Capitalization(std::min<std::uint32_t>(capitalization, 4)));
        f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(std::min<std::uint32_t>(verticalAlignment, 2)));
        if (f != cache.format) {
            cache.format = f;
            cache.work = both;
        }
    }
    if ((C & TextChanged) && text != cache.text) {
        cache.text = text;
        cache.work = both;
    }
    if (C & ResolutionChanged) {
        // A resolution of 0 or a non-finite one keeps the current one.
        const double rx = std::isfinite(resolutionX) && resolutionX > 0 ? resolutionX : 72;
        const double ry = std::isfinite(resolutionY) && resolutionY > 0 ? resolutionY : 72;
        // An unusable resolution has become 72 by now. Qt wants dots per metre as integers: 72 *
        // 100 / 2.54 is 2834.6, stored as 2835. The change tests below compare these integers, so
        // tiny differences in resolution cause no new layout.
        const int dx = int(std::clamp(onpath::roundHalfAway(rx * 100 / 2.54), 1.0, 1e9));
        const int dy = int(std::clamp(onpath::roundHalfAway(ry * 100 / 2.54), 1.0, 1e9));
        if (cache.dpiImage.dotsPerMeterX() != dx || cache.dpiImage.dotsPerMeterY() != dy) {
            cache.dpiImage.setDotsPerMeterX(dx);
            cache.dpiImage.setDotsPerMeterY(dy);
            cache.work = both;
        }
    }
    if (C & PathChanged) {
        std::vector<DPoint> poly;
        const DocPath::sDataHolder* pd = path && path->data ? path->data.get() : nullptr;
        // Only the first polygon of the first path carries text. A missing or empty path leaves
        // poly empty, which makes Place lay the text out straight.
        if (pd && pd->paths && !pd->paths->paths().empty() && pd->paths->paths()[0]) {
            std::vector<DataStorage::VPath::Polygon> polygons;
            pd->paths->paths()[0]->flatten(polygons, 0, 0.5);
            if (!polygons.empty()) {
                const XFormUtils::sXForm t = pd->GetTransform();
                poly.reserve(polygons[0].size());
                for (const DPoint& q : polygons[0])
                    poly.push_back(t.matrix.map(q));
            }
        }
        // The cached polyline may be stored back to front, so it is read from the far end when
        // comparing: of four points, new point 0 is checked against cached point 3.
        const bool wasReversed = (cache.orientation & 0x4) != 0;
        bool same = poly.size() == cache.polyline.size();
        for (std::size_t i = 0; same && i < poly.size(); ++i) {
            const DPoint& c = cache.polyline[wasReversed ? poly.size() - 1 - i : i];
            same = c.x == poly[i].x && c.y == poly[i].y;
        }
        if (!same) {
            // The new points are in path order, so the reversed bit is cleared to match them.
            // Requesting the orientation step then reverses them again if direction asks for it,
            // which is why that step must come after this one.
            cache.polyline.swap(poly);
            cache.work |= Cache::PlaceNeeded;
            if (wasReversed) {
                cache.orientation &= ~std::uint32_t(0x4);
                C |= OrientationChanged;
            }
        }
    }
    if (C & PlacementChanged) {
        // These values affect just where glyphs go, so the shaped outlines are kept and Place
        // alone runs again.
        if (cache.start != start || cache.end != end || cache.alignment != alignment ||
            cache.offset != pathOffset || cache.baselineShift != baselineOffset || cache.spacing != letterSpacing) {
            cache.start = start;
            cache.end = end;
            cache.alignment = alignment;
            cache.offset = pathOffset;
            cache.baselineShift = baselineOffset;
            cache.spacing = letterSpacing;
            cache.work |= Cache::PlaceNeeded;
        }
    }
    if ((C & OrientationChanged) && cache.orientation != direction) {
        // The points are turned around only when bit 0x4 flips; the polyline's order and that bit
        // must change together.
        if ((cache.orientation ^ direction) & 0x4)
            std::reverse(cache.polyline.begin(), cache.polyline.end());
        cache.orientation = direction;
        cache.work |= Cache::PlaceNeeded;
    }
    if ((C & StyleChanged) && cache.SyncStyle(fill, stroke, renderFlag))
        needsRender = true;
    if (cache.work != 0)
        needsRender = true;
}

// Passing 0 compares settings only if the cache belongs to another holder. Edits made under an
// unchanged tag must therefore be synced with their own flags beforehand. Nothing is painted; the
// result tells whether some glyphs did not fit.
bool TextOnPathLayer::sDataHolder::Relayout(const DocPath* path, Cache& cache)
{
    SyncCache(0, path, cache);
    cache.Shape();
    cache.Place();
    size = cache.size;
    position = cache.position;
    return cache.overflowed;
}

double TextOnPathLayer::sDataHolder::PathLength(const DocPath* path, Cache& cache)
{
    // The layout runs first so that the polyline matches the given path; the length is thus
    // measured after the path's transform.
    Relayout(path, cache);
    return cache.polyline.size() < 2 ? 0.0 : onpath::polylineLength(cache.polyline);
}

// Expects size and position to have been copied from the same cache, since the outline is relative
// to that position. An empty layout still renders, just without paths, and the plane, its offset
// and the clipped flag are taken back afterwards.
void TextOnPathLayer::sDataHolder::Render(ISize documentSize, Cache& cache, BufferMgr* buffers,
                                          DataStorage::Region* changed)
{
    // The shapes render over the combined outline, placed as it is.
    ShapesLayer::sDataHolder shapes;
    if (size.x > 0 && size.y > 0 && !cache.combined.isEmpty())
        shapes.paths = onpath::toVPaths(cache.combined);
    shapes.fill = fill;
    shapes.stroke = stroke;
    shapes.position = position;
    shapes.plane = plane;
    shapes.Render(documentSize, buffers, changed, renderFlag);
    plane = shapes.plane;
    planeOffset = shapes.planeOffset;
    clipped = shapes.clipped;
}

// ---- layer ----

TextOnPathLayer::TextOnPathLayer() : textData(DataPtr::make())
{
    setObjectName(QStringLiteral("TextOnPathLayer"));
}

// Copies share the record and the path; the methods that change them detach first, so an edit to
// one layer does not reach the other.
TextOnPathLayer::TextOnPathLayer(const TextOnPathLayer& o) : Layer(o), textData(o.textData), path(o.path) {}

TextOnPathLayer* TextOnPathLayer::Clone() const
{
    return new TextOnPathLayer(*this);
}

// The cache is looked up by a fixed name, so text layers using the same manager share it. The
// holder tag is what tells them apart.
SharedPtr<Private::sTextOnPathLayerCache> TextOnPathLayer::GetCache(BufferMgr& buffers)
{
    return buffers.getPrecalcParams<Private::sTextOnPathLayerCache>("TextOnPathLayerCache", true);
}

void TextOnPathLayer::GetTransform(XFormUtils::sXForm& record) const
{
    record = textData ? textData->GetTransform() : XFormUtils::sXForm();
}

const PlanePtr& TextOnPathLayer::GetPixels() const
{
    return textData && textData->plane ? textData->plane : Layer::GetPixels();
}

PlanePtr* TextOnPathLayer::contentSlot()
{
    if (!textData)
        textData = DataPtr::make();
    // Detaching before handing out the slot keeps a write through it from changing the pixels of
    // layers that share the record.
    return &textData.detach()->plane;
}

void TextOnPathLayer::CalcBounds(const IRect* area)
{
    const DataStorage::PixelPlane* p = textData ? textData->plane.get() : nullptr;
    UpdateBounds(p && p->width() > 0 && p->height() > 0 ? p->getChannel(DataStorage::kChAlpha) : nullptr, area);
}

void TextOnPathLayer::MoveBy(double dx, double dy)
{
    if (!textData || !path || (dx == 0 && dy == 0))
        return;
    sDataHolder* d = textData.detach();
    // Path, text position and layer offset move by the same amount, so the existing pixels still
    // fit and need no new rendering.
    path.detach()->Translate(DPoint{dx, dy});
    d->position.x += dx;
    d->position.y += dy;
    SetOffset(offset_.x + dx, offset_.y + dy);
    // A plane that holds only part of the text renders again when validated.
    if (d->clipped)
        d->needsRender = true;
}

// Needs textData to be set. Without a manager a temporary one is used, whose fresh cache means a
// full layout.
void TextOnPathLayer::Rebuild(ISize documentSize, BufferMgr* buffers, DataStorage::Region* changed)
{
    std::unique_ptr<BufferMgr> own;
    if (!buffers) {
        own = std::make_unique<BufferMgr>();
        buffers = own.get();
    }
    SharedPtr<Cache> cache = GetCache(*buffers);
    sDataHolder* d = textData.detach();
    // A matching tag is taken to mean that the caller has already synced its changes, as
    // ApplyTransform does.
    if (cache->holderTag != d->tag())
        d->SyncCache(AllChanged, path.get(), *cache.data());
    cache.data()->Shape();
    cache.data()->Place();
    d->size = cache->size;
    d->position = cache->position;
    // Size and position are refreshed even when the pixels are still current.
    if (!d->needsRender)
        return;
    d->needsRender = false;
    // The layer first goes to where the outline with its stroke margin should begin; after
    // rendering, the offset the plane really got replaces it. With position.x = 40 and an extent
    // of 2, the first x offset is 38.
    const double E = d->StrokeExtent();
    if (offset_.x != d->position.x - E || offset_.y != d->position.y - E)
        SetOffset(d->position.x - E, d->position.y - E);
    d->Render(documentSize, *cache.data(), buffers, changed);
    if (offset_.x != d->planeOffset.x || offset_.y != d->planeOffset.y)
        SetOffset(d->planeOffset.x, d->planeOffset.y);
}

void TextOnPathLayer::ApplyTransform(const Layer* source, const XFormUtils::sXForm& N, ISize documentSize,
                                     BufferMgr* buffers, std::uint32_t, DataStorage::ProgressData*)
{
    if (!(N.size.x > 0 && N.size.y > 0))
        return;
    // Set before the checks below, so it stays raised even when nothing needs rendering.
    flags_ |= PositionChanged;
    const auto* S = qobject_cast<const TextOnPathLayer*>(source);
    // A null source or one of another type makes the layer transform itself.
    if (!S)
        S = this;
    // Starting from the source's record keeps repeated calls from piling up: a size of 12 at scale
    // 2 gives 24 each time. When the layer is its own source, each call builds on the last.
    if (S != this)
        textData = S->textData;
    if (!textData)
        textData = DataPtr::make();
    sDataHolder* d = textData.detach();
    std::uint32_t changes = 0;
    if (S->path) {
        // This handle keeps the original path alive while detaching may give the layer a new one,
        // which matters when source and target are the same.
        const DocPath::ptr_t from = S->path;
        if (!path)
            path = from;
        path.detach()->ApplyTransform(*from, N, buffers);
        changes |= PathChanged;
    }
    if (buffers) {
        if (const double* dpi = buffers->GetDoubles("DPI", 1, false)) {
            if (std::isfinite(*dpi) && *dpi > 0 && std::fabs(*dpi - d->resolutionY) > 1e-6) {
                d->resolutionX = d->resolutionY = *dpi;
                changes |= ResolutionChanged;
            }
        }
        const double sy = std::fabs(N.scaleY);
        if (std::fabs(sy - 1) > 1e-6 && buffers->contains("ResizeFont") && std::isfinite(sy)) {
            // The size follows the vertical scale alone, without its sign: 12 at 1.3 is 15.6 and
            // becomes 16. Tiny scales stop at 1.
            const double scaled = onpath::roundHalfAway(sy * double(d->fontSize));
            d->fontSize = std::uint32_t(std::clamp(scaled, 1.0, 1e6));
            changes |= FontChanged;
        }
    }
    if (changes == 0)
        return;
    std::unique_ptr<BufferMgr> own;
    if (!buffers) {
        own = std::make_unique<BufferMgr>();
        buffers = own.get();
    }
    SharedPtr<Cache> cache = GetCache(*buffers);
    // Must precede Rebuild, which skips syncing when the tag already matches and would then miss
    // these changes.
    d->SyncCache(changes, path.get(), *cache.data());
    Rebuild(documentSize, buffers, nullptr);
}

void TextOnPathLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    // Pending rendering comes first so that the base validation and the format conversion work on
    // current pixels.
    if (textData && textData->needsRender) {
        Rebuild(document.GetSize(), nullptr, nullptr);
        flags_ |= PositionChanged;
    }
    validateBase(document, flags);
    if (flags & 1)
        return;
    if (textData && textData->plane) {
        PlanePtr conformed;
        // The record is detached only when a converted plane exists, so layers sharing an already
        // fitting plane go on sharing it.
        if (Detail::ConformToDocument(*textData->plane, document, conformed))
            textData.detach()->plane = conformed;
    }
}

void TextOnPathLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitTextOnPathLayer(this);
}

} // namespace Orvik::Document
