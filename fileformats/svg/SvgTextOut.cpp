// Text layers as a text element of tspan runs, placed and transformed like
// the layer; text on a path as a textPath over the path's definition.

#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/svg/SvgOutput.h"
#include "fileformats/svg/SvgSave.h"
#include "storage/VPaths.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {
namespace svgtext {

// Degrees in one radian: angles are divided by it before cos and sin, and atan results are
// multiplied by it to give skew angles in degrees.
constexpr double kTextDegrees = 57.29577951308232;
// Slack for telling a shear, scale or perspective term from its neutral value, and a start offset
// from zero.
constexpr double kTextTolerance = 9.999999974752427e-7;

// A stretch of equally formatted text within one block, written as one tspan. The block position
// and width are filled in for each run but are read only where startsBlock is set. Size, family
// and weight are kept beside the font because a value set on the character format takes precedence
// over the resolved font.
struct Run {
    QString text;
    bool startsBlock = false;
    QPointF blockPosition;
    double blockWidth = 0;
    QColor colour;
    double pointSize = 0;
    QString family;
    int weight = 50;
    QFont font;
    QTextCharFormat format;
};

// Only the exact Qt stretch values have a keyword. 100, an unset 0 and values in between, such as
// 110, all come out as "normal".
QByteArray stretchKeyword(int stretch)
{
    switch (stretch) {
    case 50:
        return "ultra-condensed";
    case 62:
        return "extra-condensed";
    case 75:
        return "condensed";
    case 87:
        return "semi-condensed";
    case 112:
        return "semi-expanded";
    case 125:
        return "expanded";
    case 150:
        return "extra-expanded";
    case 200:
        return "ultra-expanded";
    default:
        return "normal";
    }
}

// Walks blocks and their fragments in document order and merges neighbours of equal format. A
// block without valid fragments adds no run, so an empty document gives an empty list, which
// writeText takes as nothing to write.
std::vector<Run> runsOf(const QTextDocument& document, double dpiY)
{
    // What a format leaves unset comes from the document's default font: a
    // run without a size of its own would otherwise be written at 0 pt.
    const QFont base = document.defaultFont();
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bool first = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // The check on first keeps merging inside a block. Fragments "ab" and "cd" of one
            // format become "abcd", but the same format at the start of the next block opens a new
            // run, since that run must carry the block's position.
            if (!first && !runs.empty() && runs.back().format == format) {
                runs.back().text += fragment.text();
                continue;
            }
            Run r;
            r.text = fragment.text();
            r.startsBlock = first;
            if (const QTextLayout* layout = block.layout()) {
                r.blockPosition = layout->position();
                r.blockWidth = layout->boundingRect().width();
            }
            r.colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                        : QColor(Qt::black);
            // Attributes set on the format win; the base font fills in the others.
            r.font = format.font().resolve(base);
            // An unset size reads as 0 and falls through to the resolved font. A font sized in
            // pixels reports no positive point size, so its pixels are converted: 16 px at 96 dpi
            // gives 12 pt.
            r.pointSize = format.property(QTextFormat::FontPointSize).toDouble();
            if (!(r.pointSize > 0))
                r.pointSize = r.font.pointSizeF() > 0 ? r.font.pointSizeF() : r.font.pixelSize() * 72.0 / dpiY;
            r.family = format.hasProperty(QTextFormat::FontFamily)
                           ? format.property(QTextFormat::FontFamily).toString()
                           : r.font.family();
            r.weight = format.hasProperty(QTextFormat::FontWeight) ? format.intProperty(QTextFormat::FontWeight)
                                                                     : r.font.weight();
            r.format = format;
            runs.push_back(std::move(r));
            // Cleared only once a run is stored, so skipped fragments don't use up the block
            // start.
            first = false;
        }
    }
    return runs;
}

// The ascent of the first run's font at the layer's resolution: the
// reader puts the box that far above the baseline, so the writer puts the
// baseline that far below the box.
double firstAscent(const Run& run, double dpiX, double dpiY)
{
    // The one-pixel image is never drawn on. It only carries the resolution, so that the metrics
    // turn points into pixels at the layer's dpi and not the screen's. 96 dpi becomes 3780 dots
    // per metre.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    QFont font = run.font;
    if (run.pointSize > 0)
        font.setPointSizeF(run.pointSize);
    return QFontMetricsF(font, &device).ascent();
}

// The layer's scale, shear and rotation (forward), and back from document
// pixels to the text element's own coordinates with the resolution's scale.
struct Placement {
    double sx, sy, shx, shy, c, s, resX, resY;
    // Scales, then shears, then rotates. With sx 2, no shear and a quarter turn, (10, 0) becomes
    // (20, 0) and then (0, 20).
    DPoint forward(DPoint p) const
    {
        const double x1 = p.x * sx, y1 = p.y * sy;
        const double x2 = x1 + shx * y1, y2 = shy * x1 + y1;
        return {x2 * c - y2 * s, x2 * s + y2 * c};
    }
    // Works in the opposite order and divides by the resolution scale last, because x and y
    // attributes are read inside the element's own transform. Without rotation or shear, 100
    // pixels at resX 2 become 50.
    DPoint inverse(DPoint p) const
    {
        const double x1 = p.x * c + p.y * s, y1 = -p.x * s + p.y * c;
        const double x2 = x1 - shx * y1, y2 = -shy * x1 + y1;
        return {x2 / resX, y2 / resY};
    }
};

} // namespace svgtext
} // namespace

using namespace svgtext;

// Shared by both writers. Matches exact weights on Qt's 0 to 99 scale; 50 and values between the
// listed ones, such as 70, give "normal".
QByteArray fontWeightKeyword(int weight)
{
    switch (weight) {
    case 0:
        return "100";
    case 12:
        return "200";
    case 25:
        return "300";
    case 57:
        return "500";
    case 63:
        return "600";
    case 75:
        return "bold";
    case 81:
        return "800";
    case 87:
        return "900";
    default:
        return "normal";
    }
}

// Places the text so that the top left of its transformed content lands on the record's position,
// then writes one tspan per run. Both early returns come before beginText, so no element is left
// open.
void SvgWriter::writeText(const SVGLayerStruct& record)
{
    if (!record.textData || !record.textData->document)
        return;
    const TextLayer::sDataHolder& data = *record.textData;
    const std::vector<Run> runs = runsOf(*data.document, data.dpi.y > 0 ? data.dpi.y : 96.0);
    if (runs.empty())
        return;
    SVG::Text* text = beginText();
    if (!record.name.isEmpty())
        text->setAttribute("id", record.name.toUtf8());
    // The baseline is the origin, so the content's top edge is negative: an ascent of 15 puts the
    // box from -15 to its height less 15.
    const double y0 = -firstAscent(runs.front(), data.dpi.x > 0 ? data.dpi.x : 96.0, data.dpi.y > 0 ? data.dpi.y : 96.0);
    const bool pointText = data.boxSize.x <= 0 || data.boxSize.y <= 0;
    // The share of the text's width left of its anchor.
    double anchorShare = 0;
    if (pointText) {
        // The first block's alignment decides for the whole text. Box text skips this and keeps
        // the left edge as its anchor.
        const int alignment = int(data.document->begin().blockFormat().alignment());
        if (alignment & Qt::AlignRight) {
            text->setAttribute("text-anchor", QByteArray("end"));
            anchorShare = 1;
        } else if (alignment & Qt::AlignHCenter) {
            text->setAttribute("text-anchor", QByteArray("middle"));
            anchorShare = 0.5;
        }
    }
    const auto& p = data.xform;
    const double a = double(p.angle) / kTextDegrees;
    // The values must follow the field order of Placement. The last two join the layer's scale
    // with its resolution: 192 dpi at scale 1 gives 2.
    const Placement place{p.scaleX,
                          p.scaleY,
                          p.shearX,
                          p.shearY,
                          std::cos(a),
                          std::sin(a),
                          data.dpi.x * p.scaleX / 96.0,
                          data.dpi.y * p.scaleY / 96.0};
    const DPoint size = data.ContentSize();
    double minX = HUGE_VAL, minY = HUGE_VAL;
    // Once rotated or sheared, any corner can be the leftmost or topmost. A 100 by 20 box with y0
    // -15, turned by 90 degrees, spans x from -5 to 15 and y from 0 to 100, so a record at (50,
    // 50) puts the baseline origin at (55, 50).
    for (const DPoint corner : {DPoint{0, y0}, DPoint{0, size.y + y0}, DPoint{size.x, y0}, DPoint{size.x, size.y + y0}}) {
        const DPoint m = place.forward(corner);
        minX = std::min(minX, m.x);
        minY = std::min(minY, m.y);
    }
    const double dx = record.position.x - minX, dy = record.position.y - minY;
    const DPoint at = place.inverse({dx, dy});
    // An anchored text is placed by its anchor, not its left edge: the
    // width in the element's units (the layout's pixels at 96 dpi).
    const double anchorX = anchorShare * size.x * 96.0 / (data.dpi.x > 0 ? data.dpi.x : 96.0);
    text->setAttribute("x", at.x + anchorX);
    text->setAttribute("y", at.y);
    // In an SVG transform list the last entry acts on the points first, so this order gives scale,
    // shear, rotation as in forward. Skew takes an angle, hence atan: a shear of 1 is 45 degrees.
    text->appendRotate(double(p.angle));
    text->appendSkew(std::atan(p.shearX) * kTextDegrees, std::atan(p.shearY) * kTextDegrees);
    text->appendScale(place.resX, place.resY);

    // The position the text element already gives; a block start writes only the coordinates that
    // differ from it. A first block at (0, 0) needs neither. If it is 80 wide and the next sits at
    // (0, 20), that one gets both x and y.
    double cx = dx, cy = dy;
    for (const Run& r : runs) {
        SVG::Tspan* span = addTspan(r.text);
        span->setFill(r.colour);
        // Written in inches, a 12 pt run being one sixth.
        span->setAttribute("font-size", QVariant::fromValue(SVG::Length{SVG::UnitInch, r.pointSize / 72.0}));
        span->setAttribute("font-family", r.family);
        span->setAttribute("font-weight", fontWeightKeyword(r.weight));
        const int style = int(r.font.style());
        span->setAttribute("font-style", QByteArray(style == 1 ? "italic" : style == 2 ? "oblique" : "normal"));
        span->setAttribute("font-stretch", stretchKeyword(r.font.stretch()));
        // Holds a single keyword: strike-out wins over underline, and underline over overline.
        span->setAttribute("text-decoration", QByteArray(r.font.strikeOut()   ? "line-through"
                                                         : r.font.underline() ? "underline"
                                                         : r.font.overline()  ? "overline"
                                                                              : "none"));
        if (r.startsBlock) {
            const double px = dx + r.blockPosition.x(), py = dy + r.blockPosition.y();
            const DPoint local = place.inverse({px, py});
            if (px != cx)
                span->setAttribute("x", local.x + anchorX);
            if (py != cy)
                span->setAttribute("y", local.y);
            cx += r.blockWidth;
        }
    }
    endGroup();
}

// Writes the text along its path's definition, or as plain text when no usable path is found. The
// path is mapped by the element's transform, while alignment and range become an anchor and a
// start offset.
void SvgWriter::writeTextOnPath(const SVGLayerStruct& record, const SvgSaveState& state)
{
    if (!record.textOnPathData)
        return;
    const TextOnPathLayer::sDataHolder& data = *record.textOnPathData;
    // The path the text follows, through the name its definition got.
    DocPath::ptr_t path;
    QByteArray pathName;
    if (const auto it = state.pathNames.find(record.layerId); it != state.pathNames.end()) {
        pathName = it->second;
        // The number after the name's first nine characters is the path's index in the saved list.
        // Text that is no number reads as 0, and the index is clamped to the list's size, so a too
        // large one ends at end() and leaves the path null.
        const int index = pathName.mid(9).toInt();
        auto p = state.paths.begin();
        std::advance(p, std::min<std::size_t>(std::size_t(std::max(0, index)), state.paths.size()));
        if (p != state.paths.end())
            path = *p;
    }
    // A path that gives no element has no definition to refer to: the text
    // is written as plain text then.
    bool hasPath = path && path->data && path->data->paths;
    if (hasPath) {
        const PointList points = collectPathPoints(*path->data->paths);
        hasPath = !points.points.empty() && points.points.front().kind == 0;
    }
    double length = 0;
    if (hasPath) {
        // The layout runs on a copy: the record shares the layer's holder.
        TextOnPathLayer::sDataHolder copy(data);
        Orvik::SharedPtr<TextOnPathLayer::Cache> cache(new TextOnPathLayer::Cache);
        // Relayout comes first, and PathLength then gets the same cache. Justified text that
        // overflows is dropped here, before an element is opened.
        const bool overflows = copy.Relayout(path.data(), *cache.data());
        if (data.alignment == 3 && overflows)
            return;
        length = copy.PathLength(path.data(), *cache.data());
    }
    const double resolution = data.resolutionX;
    SVG::Text* text = beginText();
    if (!record.name.isEmpty())
        text->setAttribute("id", record.name.toUtf8());
    if (data.stroke.mode == 1) {
        text->setStroke(data.stroke.color.toQColor());
        text->setAttribute("stroke-width", int(data.stroke.width));
    }
    // The plain colour also serves gradients that are neither linear nor radial. No fill is passed
    // on as an invalid colour.
    QVariant fill = data.fill.color.toQColor();
    if (data.fill.mode == ShapeFill::None) {
        fill = QColor();
    } else if (data.fill.mode == ShapeFill::Gradient &&
               (data.fill.layout.shape == GradientLayout::Linear || data.fill.layout.shape == GradientLayout::Radial)) {
        // The gradient spans the document unless it is aligned with the layer. Then the edges are
        // cut to whole pixels: position 10.6 and size 50.9 give 10 to 60.
        DRect box{0, 0, double(state.documentSize.width), double(state.documentSize.height)};
        if (data.fill.alignWithLayer) {
            box.left = std::trunc(data.position.x);
            box.right = std::trunc(std::trunc(data.size.x) + data.position.x);
            box.top = std::trunc(data.position.y);
            box.bottom = std::trunc(std::trunc(data.size.y) + data.position.y);
        }
        fill = QVariant::fromValue(svgGradientOf(data.fill, box));
    }
    text->setAttribute("font-family", data.fontFamily);
    // The size is scaled by resolution over 96 before it becomes inches: 12 at 192 dpi gives 24
    // pt, a third of an inch.
    text->setAttribute("font-size",
                       QVariant::fromValue(SVG::Length{SVG::UnitInch, data.fontSize * (resolution / 96.0) / 72.0}));
    text->setAttribute("font-weight", fontWeightKeyword(int(data.weight)));
    text->setFill(fill);
    text->setAttribute("font-style", QByteArray(data.italic ? "italic" : "normal"));
    // Only the text element is open at this point, so one endGroup closes it.
    if (!hasPath) {
        addTspan(data.text);
        endGroup();
        return;
    }
    // The definition holds the path untransformed at its own origin.
    // The layer follows the path as its transform record maps it; the
    // element maps the definition the same way. A rotation turns about the
    // pivot after the record's translation.
    const auto& params = path->data->params;
    const XFormUtils::sXForm placed = path->data->GetTransform();
    // True when shear, scale and perspective are neutral, which leaves at most a rotation and a
    // translation.
    const bool turnedOnly = std::fabs(params.shearX) <= kTextTolerance && std::fabs(params.shearY) <= kTextTolerance &&
                            std::fabs(params.scaleX - 1) <= kTextTolerance &&
                            std::fabs(params.scaleY - 1) <= kTextTolerance &&
                            std::fabs(params.perspectiveX) <= kTextTolerance &&
                            std::fabs(params.perspectiveY) <= kTextTolerance;
    if (std::fabs(params.angle) <= 1e-6f && turnedOnly) {
        text->appendTranslate(path->data->position.x, path->data->position.y);
    } else if (turnedOnly) {
        // Rotating about the pivot leaves the pivot in place, so the translation must bring it to
        // its target: pivot (10, 10) and translation (110, 60) give a translate of (100, 50).
        text->appendTranslate(placed.translation.x - placed.pivot.x, placed.translation.y - placed.pivot.y);
        text->appendRotate(double(params.angle), placed.pivot.x, placed.pivot.y);
    } else {
        text->appendMatrix(placed.matrix);
    }

    // The other side of the path: the range seen from the path's end.
    const bool otherSide = (data.direction & 0x4) != 0;
    // A range of 0.2 to 0.5 becomes 0.5 to 0.8 when measured from the other end.
    const double start = otherSide ? 1 - data.end : data.start;
    const double end = otherSide ? 1 - data.start : data.end;
    int shift = data.pathOffset;
    double percent = 0;
    // The anchor and the percentage must agree: start, middle or end of the range. A range of 0.2
    // to 0.6 centred gives 40.
    switch (data.alignment) {
    case 0:
        text->setAttribute("text-anchor", QByteArray("start"));
        percent = start * 100;
        break;
    case 1:
        text->setAttribute("text-anchor", QByteArray("middle"));
        percent = (start + end) * 50;
        break;
    case 2:
        text->setAttribute("text-anchor", QByteArray("end"));
        percent = end * 100;
        // The offset counts the other way for end-aligned text.
        shift = -shift;
        break;
    case 3:
        // Justified text is fitted to its share of the path: 0.2 to 0.8 of a length of 500 gives
        // 300.
        text->setAttribute("textLength", (end - start) * length);
        text->setAttribute("text-anchor", QByteArray("start"));
        percent = start * 100;
        break;
    default:
        break;
    }
    // A negative start is counted back from the path's end: -10 becomes 90.
    if (percent < 0)
        percent += 100;
    if (data.letterSpacing != 0)
        text->setAttribute("letter-spacing", data.letterSpacing);
    SVG::TextOnPath* on = beginTextPath();
    on->setAttribute("xlink:href", "#" + pathName);
    // Zero is the default for startOffset, so it is left out.
    if (std::fabs(percent) > kTextTolerance)
        on->setAttribute("startOffset", SVG::numberText(percent) + "%");
    if (otherSide)
        on->setAttribute("side", QByteArray("right"));
    SVG::Tspan* span = addTspan(data.text);
    if (shift != 0)
        span->setAttribute("dx", shift);
    // SVG's y axis points down, so a positive baseline offset, which raises the text, is written
    // negated.
    if (data.baselineOffset != 0)
        span->setAttribute("dy", -data.baselineOffset);
    // Closes the textPath first, then the text element around it.
    endGroup();
    endGroup();
}

} // namespace Orvik::Document::FileFormat
