/*
 * Turns a vector path with a fill and a stroke into a pixel plane and keeps that plane placed as
 * the shape is moved or transformed. Validate renders on first use, ApplyTransform after an edit,
 * and MoveBy only when moving the plane is not enough. Render draws tiles through the thread's
 * scratch image; a colour fill goes straight to the plane, while a gradient first collects
 * coverage and is coloured after the last tile. The path's corner is in position and the plane's
 * in planeOffset, which callers copy to the layer offset after rendering. Layer copies share one
 * data holder, so changes go through detach.
 */
#include "document/layers/ShapesLayer.h"

#include "color/GradientFill.h"
#include "color/Profile.h"
#include "document/ColorModelOfPlane.h"
#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/PanelFactories.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/RenderSupport.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/BufferMgr.h"
#include "storage/ColorHandles.h"
#include "storage/ElementConvert.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "storage/VPathCache.h"

#include <QPainter>

#include <cmath>

namespace Orvik::Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::Region;

namespace {

using FillCache = Private::sShapesLayerFillCache;
constexpr std::uint32_t kAlphaBit = 1u << kChAlpha;
constexpr std::uint32_t kRGBABits =
    (1u << DataStorage::kChRed) | (1u << DataStorage::kChGreen) | (1u << DataStorage::kChBlue) | kAlphaBit;

// Both matrix types use row vectors with the translation in the third row, so the elements pass
// over in the same order, without transposing.
QTransform toQTransform(const Orvik::Detail::Matrix3x3& m)
{
    return QTransform(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

DataStorage::GradientFill::Params gradientParams(const ShapeFill& fill)
{
    DataStorage::GradientFill::Params p;
    p.shape = fill.layout.shape;
    p.opacity = fill.opacity;
    p.extra = std::int32_t(fill.layout.mode);
    p.reverse = fill.layout.reverse;
    p.dither = fill.layout.dither;
    p.offsetX = fill.layout.offsetX;
    p.offsetY = fill.layout.offsetY;
    p.angle = fill.layout.angle;
    p.scale = fill.layout.scale;
    return p;
}

// Decides whether a cached gradient plane can be used again. Whatever changes the filled pixels
// has to be compared here, or an edit would leave the old gradient on screen. Only the stop
// positions have a tolerance.
bool sameGradient(const DataStorage::GradientData& a, const DataStorage::GradientData& b)
{
    if (a.stops.size() != b.stops.size() || a.smoothness != b.smoothness)
        return false;
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const auto& s = a.stops[i];
        const auto& t = b.stops[i];
        if (std::fabs(s.position - t.position) > 1e-6f || s.colorEnabled != t.colorEnabled ||
            s.opacityEnabled != t.opacityEnabled || s.opacity != t.opacity ||
            !s.color.isEqual(t.color, false))
            return false;
    }
    return true;
}

// The second half of the cache test. Opacity is among the parameters, so changing it fills the
// gradient plane again.
bool sameParams(const DataStorage::GradientFill::Params& a, const DataStorage::GradientFill::Params& b)
{
    return a.shape == b.shape && a.opacity == b.opacity && a.extra == b.extra && a.reverse == b.reverse &&
           a.dither == b.dither && std::fabs(a.offsetX - b.offsetX) <= 1e-6 &&
           std::fabs(a.offsetY - b.offsetY) <= 1e-6 && a.angle == b.angle && a.scale == b.scale;
}

ChannelSet colorChannels(const PixelPlane& plane)
{
    return plane.getChannels(ChannelSet(DataStorage::kColorGroupMask));
}

// A fill with opacity 0 counts as no fill, so Render can skip its brush and, without a stroke, the
// whole drawing.
bool fillDraws(const ShapeFill& f)
{
    return f.mode != ShapeFill::None && f.opacity != 0;
}

QColor withOpacity(const DataStorage::ColorExchange& c, double percent)
{
    QColor q = c.toQColor();
    q.setAlphaF(std::clamp(percent / 100.0, 0.0, 1.0));
    return q;
}

QPen strokePen(const ShapeStroke& s, const QColor& color)
{
    QPen pen(color);
    pen.setStyle(s.style);
    pen.setCapStyle(s.cap);
    pen.setJoinStyle(s.join);
    // Qt takes a width of 0 as a cosmetic pen, one pixel wide under any transform; the minimum of
    // 1 keeps the stroke scaling with the shape.
    pen.setWidthF(std::max<std::uint32_t>(s.width, 1));
    pen.setMiterLimit(2.0);
    if (s.style == Qt::CustomDashLine && !s.dashes.empty()) {
        QVector<qreal> pattern;
        for (float d : s.dashes)
            pattern.push_back(qreal(d));
        // Qt expects dashes and gaps in pairs. An odd list repeats its last entry: 4, 2, 1 becomes
        // 4, 2, 1, 1. The pattern is set after the style because setStyle drops an earlier one.
        if (pattern.size() % 2)
            pattern.push_back(pattern.back());
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Only alpha is zeroed: the colour values stay in the plane but no longer show. A plane without
// alpha is left as it is.
void clearAlpha(PixelPlane& plane, const IRect& r)
{
    if (DataChannel* a = plane.getWritableChannel(kChAlpha)) {
        const std::uint64_t zero = 0;
        a->fillRect(r, &zero);
    }
}

// Takes over the format of the old plane but not its pixels, so a plane that Validate has
// converted to the document's format keeps that format when its size changes. The first plane is
// 8-bit RGBA.
PlanePtr blankLike(const PixelPlane* old, ISize size)
{
    if (!old)
        return PlanePtr::make(ChannelSet(kRGBABits), DataStorage::kTypeUInt8, size);
    return PlanePtr::make(old->getChannels(), old->defaultType(), size, old->profile());
}

// Writes the alpha bytes of the image's top-left R-sized area into channel
// over R, as coverage in the channel's own element type: full cover is
// 65535 or 1.0 there, not 255.
void setFromImageBytes(DataChannel& channel, const QImage& image, const IRect& r)
{
    const int w = r.width(), h = r.height();
    const int type = channel.type();
    const std::size_t size = std::size_t(DataStorage::elementSize(type));
    std::uint8_t* rows = DataStorage::threadConvertBuffer(std::size_t(w) * std::size_t(h) * size);
    // In ARGB32 on a little-endian machine the bytes of a pixel are B, G, R, A: alpha is at byte 3
    // and the next one 4 bytes on. When the conversion fails, the channel keeps its old content.
    if (!DataStorage::convertElements(rows, image.constBits() + 3, type, DataStorage::kTypeUInt8, w, h,
                                      std::ptrdiff_t(size), 4, std::ptrdiff_t(size * std::size_t(w)),
                                      image.bytesPerLine()))
        return;
    DataStorage::setData(channel, r, rows, unsigned(std::size_t(w) * size));
}

// The stroke plane (colour channels filled with the stroke colour) and the
// stroke coverage S for a gradient fill with a stroke.
DataChannel* prepareGradient(const ShapeFill& fill, const ShapeStroke& stroke, FillCache& cache,
                             PixelPlane& plane, DataChannel*& A)
{
    // A is the coverage of the fill and the returned channel that of the stroke. Both stay null
    // for a plain colour fill, and the stroke's also when stroke.mode is 0; later steps test the
    // pointers, not the modes.
    A = nullptr;
    if (fill.mode != ShapeFill::Gradient)
        return nullptr;
    if (!plane.hasChannel(kChAlpha))
        plane.addChannel(kChAlpha, plane.defaultType());
    A = plane.getWritableChannel(kChAlpha);
    if (stroke.mode == 0)
        return nullptr;
    const ChannelSet colors = colorChannels(plane);
    // A new stroke plane does not hold the stroke colour yet, so dropping strokeColorValid forces
    // the fill below.
    if (!cache.strokePlane || cache.strokePlane->size() != plane.size() ||
        colorChannels(*cache.strokePlane) != colors) {
        cache.strokePlane = PlanePtr::make(ChannelSet(std::uint32_t(colors) | kAlphaBit),
                                           DataStorage::kTypeUInt8, plane.size(), plane.profile());
        cache.strokeColorValid = false;
    }
    PixelPlane& sp = *cache.strokePlane.detach();
    // Opacity is kept beside the plane and applied when the stroke is composed, so changing it
    // needs no new colour fill.
    cache.strokeOpacity = float(std::min<std::uint32_t>(stroke.opacity, 100)) / 100.f;
    // The colour covers the whole plane whatever the shape is; the alpha channel alone decides
    // where the stroke shows. Redrawing with the same colour therefore skips this block.
    if (!cache.strokeColorValid || !stroke.color.isEqual(cache.strokeColor, false)) {
        cache.strokeColor = stroke.color;
        cache.strokeColorValid = true;
        const PixelFormat format = sp.getPixelFormat(colors);
        // At least one byte, so that data() points to storage even when the format has no
        // channels.
        std::vector<std::uint8_t> pixel(std::size_t(std::max(format.pixelSize(), 1)));
        const DataStorage::ProfileRef ref = sp.profile();
        CMM::cProfile::ptr_t profile(dynamic_cast<CMM::cProfile*>(ref.data()));
        stroke.color.getValues(format, profile, pixel.data(), DataStorage::XFormOptions{});
        sp.fillRect(sp.rect(), pixel.data(), format);
    }
    return sp.getWritableChannel(kChAlpha);
}

// The gradient's colours where the fill covers, its alpha into the coverage.
void gradientIntoFill(ISize D, IPoint O, const ShapeFill& fill, FillCache& cache, PixelPlane& plane, DataChannel* A)
{
    if (!A)
        return;
    // Read after the tiles have written A: an aligned gradient spans the coverage that was really
    // drawn, not the box of the path.
    const IRect bounds = DataChannel::dataBounds(*A, A->rect());
    if (bounds.isEmpty())
        return;
    const bool aligned = fill.alignWithLayer;
    // An aligned gradient is as large as the covered area, any other as large as the document.
    // Each kind has its own slot, so switching between them does not push out the other's plane.
    const ISize G = aligned ? ISize{bounds.width(), bounds.height()} : D;
    const int slot = aligned ? 0 : 1;
    if (G.isEmpty())
        return;
    const ChannelSet colors = colorChannels(plane);
    const ChannelSet needed(std::uint32_t(colors) | kAlphaBit);
    PlanePtr& gp = cache.gradientPlane[slot];
    bool refill = false;
    // The gradient is filled in the plane's own type, channels and profile, so the copies below
    // need no colour conversion. Any difference calls for a new plane, which is always filled.
    if (!gp || gp->size() != G || gp->defaultType() != plane.defaultType() || gp->getChannels() != needed ||
        gp->profile().get() != plane.profile().get()) {
        gp = PlanePtr::make(needed, plane.defaultType(), G, plane.profile());
        refill = true;
    }
    const DataStorage::GradientFill::Params params = gradientParams(fill);
    if (refill || !cache.filled[slot] || !sameGradient(cache.gradient[slot], fill.gradient) ||
        !sameParams(cache.params[slot], params)) {
        // The inputs are stored with the pixels they produce; the next call compares against them
        // to tell whether this plane is still good.
        cache.gradient[slot] = fill.gradient;
        cache.params[slot] = params;
        cache.filled[slot] = true;
        DataStorage::GradientFill geometry;
        geometry.setup(params, IRect{0, 0, G.width, G.height});
        PixelPlane& target = *gp.detach();
        DataStorage::fillGradient(target, fill.gradient, geometry, Region(target.rect()), nullptr, 0,
                                  nullptr);
        ++cache.fills;
    }
    // Where the gradient's first pixel lies in plane coordinates. A document gradient starts at
    // document (0, 0): with the plane's origin at (40, 10) that is (-40, -10).
    const IPoint c = aligned ? IPoint{bounds.left, bounds.top} : IPoint{-O.x, -O.y};
    // Colours are copied before the gradient's alpha is multiplied into A, so the mask here is
    // still the plain coverage of the fill.
    for (int id : colors) {
        DataChannel* out = plane.getWritableChannel(id);
        const DataChannel* src = gp->getChannel(id);
        if (!out || !src)
            continue;
        DataStorage::ProcessingPtr op =
            DataStorage::createProcessing_copy_not_zero(out->type(), src->type(), A->type());
        if (!op)
            continue;
        DataStorage::DstArg dst;
        dst.channel = out;
        dst.region = Region(bounds);
        DataStorage::applyProcessing(*op, dst, {src, c.x, c.y}, {A, 0, 0});
    }
    if (const DataChannel* ga = gp->getChannel(kChAlpha)) {
        // Coverage and gradient alpha multiply: a half-covered edge pixel under a half-transparent
        // gradient ends with a quarter.
        DataStorage::ProcessingPtr op = DataStorage::createProcessing_mul(A->type(), A->type(), ga->type());
        if (op) {
            DataStorage::DstArg dst;
            dst.channel = A;
            dst.region = Region(bounds);
            DataStorage::applyProcessing(*op, dst, {A, 0, 0}, {ga, c.x, c.y});
        }
    }
}

// A fill that covers nothing still leaves the stroke to draw.
void applyGradient(ISize D, IPoint O, const ShapeFill& fill, FillCache& cache, DataChannel* S,
                   PixelPlane& plane, DataChannel* A, DataStorage::BufferMgr& buffers)
{
    gradientIntoFill(D, O, fill, cache, plane, A);
    const ChannelSet colors = colorChannels(plane);
    // The stroke is composed after the fill and so lies over it, with the plane serving as both
    // backdrop and target. prepareGradient has made the stroke plane the same size, so one region
    // fits both.
    if (S && cache.strokePlane) {
        const PixelPlane& sp = *cache.strokePlane;
        LayerCombiner::CmbFn_Normal(plane, Region(sp.rect()), ChannelSet(std::uint32_t(colors) | kAlphaBit),
                                    plane, plane.getChannel(kChAlpha), sp, S, IPoint{0, 0}, IPoint{0, 0},
                                    cache.strokeOpacity, buffers);
    }
}

} // namespace

// ---- holder ----

XFormUtils::sXForm ShapesLayer::sDataHolder::GetTransform() const
{
    XFormUtils::sXForm record;
    // An empty path has no size to build a transform from, so the caller gets a default record.
    // Only width and height of the box are used, which fits a path that Normalize has moved to
    // start at (0, 0).
    const DRect box = paths ? paths->boundingRect(true) : DRect();
    if (box.isEmpty())
        return record;
    record.SetParams(params);
    record.SetGeometry(position, DPoint{box.width(), box.height()});
    return record;
}

float ShapesLayer::sDataHolder::StrokeExtent() const
{
    if (stroke.mode == 0 || stroke.width == 0)
        return 0;
    // A miter tip may reach two widths out, in step with the pen's miter limit of 2; other joins
    // stay within half a width. Width 3 gives 6 with a miter join and 1.5 with a round one, and a
    // thin stroke still gets 1.
    const float f = stroke.join == Qt::MiterJoin ? 2.0f : 0.5f;
    return std::max(float(stroke.width) * f, 1.0f);
}

// Moves the path so that its box starts at (0, 0) and carries its place over to position. record
// has to describe the path as it was before the move, since its matrix is applied to the old box.
void ShapesLayer::sDataHolder::Normalize(Layer& layer, const XFormUtils::sXForm& record)
{
    const double E = StrokeExtent();
    const DRect box = paths ? paths->boundingRect(true) : DRect();
    if (box.isEmpty()) {
        position = DPoint{};
        layer.SetOffset(-E, -E);
        return;
    }
    // The path data is detached first because other holders may share it. box is a copy and still
    // has the old corner for the steps below.
    if (box.left != 0 || box.top != 0)
        paths.detach()->translate(DPoint{-box.left, -box.top});
    if (!(record.size.x > 0 && record.size.y > 0)) {
        position = DPoint{box.left, box.top};
    } else {
        const DRect mapped = record.matrix.mapRect(box);
        if (position.x != mapped.left || position.y != mapped.top)
            position = DPoint{mapped.left, mapped.top};
    }
    // The offset leaves room for the stroke: position 10 with a stroke extent of 6 puts the layer
    // at 4.
    if (layer.GetOffset().x != position.x - E || layer.GetOffset().y != position.y - E)
        layer.SetOffset(position.x - E, position.y - E);
}

void ShapesLayer::sDataHolder::Render(ISize D, BufferMgr* buffers, Region* changed, bool antialias)
{
    // Set before the early returns, so that a shape with nothing to draw also counts as rendered
    // and Validate does not try again.
    rendered = true;
    // Kept for MoveBy, which renders without a document at hand.
    documentSize = D;
    clipped = false;
    planeOffset = DPoint{position.x - StrokeExtent(), position.y - StrokeExtent()};
    const DRect B = paths ? paths->boundingRect(true) : DRect();
    const IRect whole = plane ? plane->rect() : IRect();
    // Leaves the plane allocated but transparent when there is nothing to show, and reports the
    // whole of it as changed. Without an old plane there is nothing to do.
    auto clearWhole = [&] {
        if (!whole.isEmpty()) {
            clearAlpha(*plane.detach(), whole);
            if (changed)
                changed->set(whole);
        }
    };
    if (B.isEmpty() || (!fillDraws(fill) && stroke.mode == 0)) {
        clearWhole();
        return;
    }
    const double E = StrokeExtent();
    // Non-finite or far-off positions render nothing (below, with the size
    // check's warning); the origin's conversion must stay defined meanwhile.
    const double ox = std::floor(position.x - E), oy = std::floor(position.y - E);
    // Comparisons with NaN are false, so a NaN position also counts as not placed and never
    // reaches the int conversion.
    const bool placed = std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9;
    const IPoint O{placed ? int(ox) : 0, placed ? int(oy) : 0};
    XFormUtils::sXForm record;
    record.SetParams(params);
    // The geometry is relative to the whole-pixel origin O. With position 10.25 and a stroke
    // extent of 6, O is 4 and the path starts at 6.25, which leaves the stroke its room on the
    // left.
    record.SetGeometry(DPoint{position.x - O.x, position.y - O.y}, DPoint{B.width(), B.height()});
    const Orvik::Detail::Matrix3x3& fullMatrix = record.matrix;
    const DRect box = fullMatrix.mapRect(DRect{0, 0, B.width(), B.height()});
    // The box starts at position - O, whatever the matrix rounded it to: a
    // fraction just below 1 may come back as 1, whose floor would cut off
    // the last row or column.
    const double left = std::min(box.left, position.x - O.x), top = std::min(box.top, position.y - O.y);
    // Going on with that example, a path 20 wide ends at 26.25, so w is 27 - 6 + 12 = 33; the
    // stroke ends at 32.25 and fits.
    const double w = std::ceil(box.right) - std::max(std::floor(left), 0.0) + 2 * std::trunc(E);
    const double h = std::ceil(box.bottom) - std::max(std::floor(top), 0.0) + 2 * std::trunc(E);
    // Has to come before w and h are turned into int: a size that passes is finite and within the
    // limits.
    if (!placed || !fullMatrix.isFinite() || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !Detail::RenderSizeAllowed(w, h, "Shapes layer")) {
        clearWhole();
        return;
    }
    if (!(w > 0) || !(h > 0))
        return;
    // Only what the document can show is rendered: the canvas and one
    // canvas on every side (room for effects and moves; a move further out
    // renders again). The plane then starts where that window does.
    IPoint shift{0, 0};
    int W = int(w), H = int(h);
    // For a document 1000 wide, a shape from -1500 to 1500 is cut at -1000: shift.x is 500, W is
    // 2500 and planeOffset.x is -1000. A document without a size sets no window, and the whole
    // shape is rendered.
    if (D.width > 0 && D.height > 0) {
        const double left0 = std::max(double(O.x), -double(D.width));
        const double top0 = std::max(double(O.y), -double(D.height));
        const double right0 = std::min(double(O.x) + w, 2.0 * D.width);
        const double bottom0 = std::min(double(O.y) + h, 2.0 * D.height);
        if (!(right0 > left0) || !(bottom0 > top0)) {
            // Out of view but still marked as clipped, so that a later MoveBy renders the shape
            // when it comes back.
            clipped = true;
            clearWhole();
            return;
        }
        shift = IPoint{int(left0 - O.x), int(top0 - O.y)};
        clipped = shift.x > 0 || shift.y > 0 || right0 < O.x + w || bottom0 < O.y + h;
        W = int(right0 - left0);
        H = int(bottom0 - top0);
        // Only a side that was cut gets a new offset; the other keeps the fraction of the
        // position.
        if (shift.x > 0)
            planeOffset.x = left0;
        if (shift.y > 0)
            planeOffset.y = top0;
    }
    // With row vectors the right-hand factor acts last, so the shift is taken off after the shape
    // has been transformed.
    const Orvik::Detail::Matrix3x3 M =
        shift.x || shift.y ? fullMatrix * Orvik::Detail::Matrix3x3::translation(-shift.x, -shift.y) : fullMatrix;
    // The document position of the plane's pixel (0, 0), which a document-sized gradient needs to
    // line up.
    const IPoint origin{O.x + shift.x, O.y + shift.y};
    const IRect T{0, 0, W, H};
    // Collects the parts of the old plane that the new drawing does not reach. FitRenderSize may
    // keep a larger plane, and its old pixels beyond W x H would otherwise still show.
    Region clear;
    if (!whole.isEmpty()) {
        clear.set(whole);
        clear.subtract(T);
    }
    const ISize size = Detail::FitRenderSize(whole.isEmpty() ? ISize{} : plane->size(), ISize{W, H});
    // The old plane is read for its format before the assignment lets go of it.
    if (!plane || plane->size() != size)
        plane = blankLike(plane.get(), size);
    PixelPlane& out = *plane.detach();
    if (!out.hasChannel(kChAlpha))
        out.addChannel(kChAlpha, out.defaultType());

    // A manager made here starts without a fill cache, so such a call fills its gradient anew. It
    // has to live until applyGradient is done, hence the declaration at this level.
    std::unique_ptr<DataStorage::BufferMgr> ownBuffers;
    if (!buffers) {
        ownBuffers = std::make_unique<DataStorage::BufferMgr>();
        buffers = ownBuffers.get();
    }
    SharedPtr<FillCache> cache = ShapesLayer::GetFillCache(*buffers);
    DataChannel* A = nullptr;
    // A and S point into the plane and the cached stroke plane, so neither may be replaced until
    // the gradient has been applied.
    DataChannel* S = prepareGradient(fill, stroke, *cache.data(), out, A);
    const bool gradient = fill.mode == ShapeFill::Gradient;

    const PixelFormat argb = PixelFormat::argb32();
    const ChannelSet target(colorChannels(out).bits() | kAlphaBit);
    const PixelFormat planeFormat = out.getPixelFormat(target);
    const DataStorage::ProfileRef rgb = WorkSpace::WorkingProfile(2);
    // With a gradient the tiles deliver coverage only, so there are no colours to convert.
    const DataStorage::TransformRef xform =
        gradient ? DataStorage::TransformRef()
                 : DataStorage::getColorXForm(argb, rgb.get(), planeFormat, out.profile().get());

    // Straight, not premultiplied, ARGB, because the tiles' bytes go into the plane as they are.
    // The image belongs to the thread: nothing called inside the loop may ask for a scratch image
    // of this format.
    QImage& image = Detail::GetScratchImage(ISize{W, H}, QImage::Format_ARGB32);
    // The image may be smaller than the plane. With a limit of 2048, a width of 3000 is drawn as 0
    // to 2048 and 2048 to 3000.
    const int tileW = std::min(W, image.width()), tileH = std::min(H, image.height());
    const Orvik::Detail::Matrix3x3 inverse = M.inverted();
    const QPainterPath& shape = paths->cache()->path;
    const bool strokes = stroke.mode == 1;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    // A gradient fill draws its coverage first; the fill's opacity scales
    // that coverage as it scales a colour fill's alpha.
    QColor coverage(Qt::white);
    coverage.setAlphaF(std::clamp(fill.opacity / 100.0, 0.0, 1.0));
    if (!fillDraws(fill))
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(gradient ? QBrush(coverage) : QBrush(withOpacity(fill.color, fill.opacity)));
    // Opaque white, because this pen draws pure coverage for the gradient case; the stroke's
    // opacity comes in when the stroke plane is composed.
    const QPen separatePen = strokes ? strokePen(stroke, Qt::white) : QPen(Qt::NoPen);
    if (!strokes || gradient)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(strokePen(stroke, withOpacity(stroke.color, stroke.opacity)));
    Region drawn;
    for (int y = 0; y < H; y += tileH) {
        for (int x = 0; x < W; x += tileW) {
            const IRect R{x, y, std::min(x + tileW, W), std::min(y + tileH, H)};
            // The tile is mapped back to path coordinates, since the clip rectangle below is given
            // in the coordinates of the path.
            const DRect P =
                inverse.mapRect(DRect{double(R.left), double(R.top), double(R.right), double(R.bottom)});
            // A tile that cannot be mapped back or has no path joins the region to be made
            // transparent instead of being drawn.
            if (P.isEmpty() || shape.isEmpty()) {
                clear.add(R);
                continue;
            }
            const QRectF clip(std::floor(P.left), std::floor(P.top), std::ceil(P.right) - std::floor(P.left),
                              std::ceil(P.bottom) - std::floor(P.top));
            // Order matters here: the clip is read through the transform in force, so the
            // transform comes first. Taking off R's corner last puts the tile at the image's
            // top-left.
            painter.setTransform(toQTransform(M) * QTransform::fromTranslate(-R.left, -R.top));
            painter.setClipRect(clip, Qt::ReplaceClip);
            // The image still holds the previous tile or another drawing, and SourceOver would
            // blend with it.
            Detail::ClearImageRect(image, R.width(), R.height());
            // For a gradient without a visible fill the image stays empty and A receives zero
            // coverage; a colour shape is drawn even without a fill, for its stroke.
            if (fillDraws(fill) || !gradient)
                painter.drawPath(shape);
            if (gradient) {
                painter.end();
                setFromImageBytes(*A, image, R);
                // The fill's coverage is already in A, so the same image can take the stroke's.
                if (S) {
                    Detail::ClearImageRect(image, R.width(), R.height());
                    painter.begin(&image);
                    painter.setRenderHint(QPainter::Antialiasing, antialias);
                    painter.setTransform(toQTransform(M) * QTransform::fromTranslate(-R.left, -R.top));
                    painter.setClipRect(clip, Qt::ReplaceClip);
                    painter.strokePath(shape, separatePen);
                    painter.end();
                    setFromImageBytes(*S, image, R);
                }
                // begin resets the painter, so brush, pen, hint and mode are set again for the
                // next tile; transform and clip are set by each tile anyway.
                painter.begin(&image);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setRenderHint(QPainter::Antialiasing, antialias);
                painter.setBrush(fillDraws(fill) ? QBrush(coverage) : QBrush(Qt::NoBrush));
                painter.setPen(Qt::NoPen);
            } else {
                painter.end();
                // Without a transform the pixels are stored directly, with only their format
                // given.
                if (xform)
                    out.setConvertedData(R, image.constBits(), unsigned(image.bytesPerLine()), *xform);
                else
                    DataStorage::tSetData(out, R, image.constBits(), unsigned(image.bytesPerLine()), argb);
                painter.begin(&image);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setRenderHint(QPainter::Antialiasing, antialias);
                painter.setBrush(fillDraws(fill) ? QBrush(withOpacity(fill.color, fill.opacity))
                                                 : QBrush(Qt::NoBrush));
                painter.setPen(strokes ? strokePen(stroke, withOpacity(stroke.color, stroke.opacity))
                                       : QPen(Qt::NoPen));
            }
            drawn.add(R);
        }
    }
    painter.end();
    // Waits for the last tile, because an aligned gradient takes its extent from the complete
    // coverage.
    if (gradient)
        applyGradient(D, origin, fill, *cache.data(), S, out, A, *buffers);
    // Reports both the drawn tiles and the areas about to be cleared, since both change what is
    // seen.
    if (changed) {
        Region all = drawn;
        all.unite(clear);
        changed->swap(all);
    }
    // Clears what no tile has drawn, so pixels of an earlier, larger shape do not stay behind.
    clear.subtract(drawn);
    for (const IRect& r : clear.rects())
        clearAlpha(out, r);
}

// ---- layer ----

ShapesLayer::ShapesLayer() : shapeData(DataPtr::make())
{
    setObjectName(QStringLiteral("ShapesLayer"));
}

// The copy shares the data holder, plane included; whichever layer changes first detaches its own.
ShapesLayer::ShapesLayer(const ShapesLayer& o) : Layer(o), shapeData(o.shapeData) {}

ShapesLayer* ShapesLayer::Clone() const
{
    return new ShapesLayer(*this);
}

void ShapesLayer::GetTransform(XFormUtils::sXForm& record) const
{
    record = shapeData ? shapeData->GetTransform() : XFormUtils::sXForm();
}

// Falls back to the base class until a plane exists. The reference is to the stored pointer
// itself, so it follows the holder and should not be kept across a change.
const PlanePtr& ShapesLayer::GetPixels() const
{
    return shapeData && shapeData->plane ? shapeData->plane : Layer::GetPixels();
}

// Gives write access to the plane pointer, so the holder is detached first to keep layer copies
// from seeing the change. The address is good only until the holder is replaced or detached again.
PlanePtr* ShapesLayer::contentSlot()
{
    if (!shapeData)
        shapeData = DataPtr::make();
    return &shapeData.detach()->plane;
}

BaseAutomationUI* ShapesLayer::CreateUI()
{
    return panelFactories().shapes ? panelFactories().shapes(this) : nullptr;
}

void ShapesLayer::CalcBounds(const IRect* area)
{
    const PixelPlane* p = shapeData ? shapeData->plane.get() : nullptr;
    // Bounds come from alpha. A null channel stands for a layer without pixels.
    UpdateBounds(p && p->width() > 0 && p->height() > 0 ? p->getChannel(kChAlpha) : nullptr, area);
}

void ShapesLayer::MoveBy(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    SetOffset(offset_.x + dx, offset_.y + dy);
    flags_ |= PositionChanged;
    if (!shapeData)
        shapeData = DataPtr::make();
    sDataHolder* d = shapeData.detach();
    // position and offset move by the same amount, so the existing plane stays right and usually
    // nothing is drawn.
    d->position.x += dx;
    d->position.y += dy;
    // A document gradient stays in place; a plane that holds only part of
    // the shape may now have to show another part.
    if ((d->fill.mode == ShapeFill::Gradient && !d->fill.alignWithLayer) || d->clipped) {
        // Uses the document size of the last rendering. The plane may now start elsewhere, hence
        // the new offset afterwards.
        d->Render(d->documentSize, nullptr, nullptr);
        SetOffset(d->planeOffset.x, d->planeOffset.y);
    }
}

void ShapesLayer::ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                                 BufferMgr* buffers, std::uint32_t, DataStorage::ProgressData*)
{
    if (!(record.size.x > 0 && record.size.y > 0))
        return;
    // Read before shapeData is replaced or changed. With a source layer, both the transform and
    // the data start from the source, so repeated calls with the same source do not add up.
    XFormUtils::sXForm K;
    (source ? source : this)->GetTransform(K);
    flags_ |= PositionChanged;
    if (const auto* s = qobject_cast<const ShapesLayer*>(source))
        shapeData = s->shapeData;
    if (!shapeData)
        shapeData = DataPtr::make();
    sDataHolder* d = shapeData.detach();
    // Without buffers the edit is never treated as direct.
    const bool direct = buffers && XFormUtils::IsDirectXForm(*buffers);
    const XFormUtils::ComposedEdit edit = XFormUtils::ComposeEdit(K, record, direct);
    d->params = edit.params;
    d->position = edit.position;
    const double E = d->StrokeExtent();
    if (offset_.x != d->position.x - E || offset_.y != d->position.y - E)
        SetOffset(d->position.x - E, d->position.y - E);
    d->Render(documentSize, buffers, nullptr);
    // Render may have cut the plane to the window around the document; only then does its offset
    // differ from the one set above.
    if (offset_.x != d->planeOffset.x || offset_.y != d->planeOffset.y)
        SetOffset(d->planeOffset.x, d->planeOffset.y);
    flags_ |= PositionChanged;
}

void ShapesLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    if (shapeData && !shapeData->rendered) {
        sDataHolder* d = shapeData.detach();
        // The transform is taken as an argument before Normalize moves the path, and Render needs
        // the path at (0, 0), so this order has to stay.
        d->Normalize(*this, d->GetTransform());
        d->Render(document.GetSize(), nullptr, nullptr);
        if (offset_.x != d->planeOffset.x || offset_.y != d->planeOffset.y)
            SetOffset(d->planeOffset.x, d->planeOffset.y);
        flags_ |= PositionChanged;
    }
    validateBase(document, flags);
    // With this bit set the plane keeps its present format; the first rendering above has been
    // done all the same.
    if (flags & 1)
        return;
    const PixelPlane* p = shapeData ? shapeData->plane.get() : nullptr;
    if (!p)
        return;
    const ChannelSet docSet = document.GetChannels();
    const int docType = document.GetElementType();
    const DataStorage::ProfileRef profile = document.GetProfile();
    const ChannelSet have = p->getChannels(ChannelSet(0x3FFFE));
    // Profiles are compared by address, so an equal profile in another object still leads to a
    // conversion.
    if (p->defaultType() == docType && have == docSet && p->profile().get() == profile.get())
        return;
    // Always on a detached holder: undo states share the old one.
    sDataHolder* d = shapeData.detach();
    // Converted into a separate plane. p stays valid meanwhile, because the detached holder refers
    // to the same plane until the assignment at the end.
    PlanePtr converted = PlanePtr::make(docSet, docType, p->size(), profile);
    if (p->width() > 0 && p->height() > 0) {
        const PixelFormat srcFormat = p->getPixelFormat(ChannelSet(0x3FFFE));
        const PixelFormat dstFormat = converted->getPixelFormat(ChannelSet(0x3FFFE));
        DataStorage::TransformRef xform =
            DataStorage::getColorXForm(srcFormat, p->profile().get(), dstFormat, profile.get());
        // Without a colour transform the channels are copied as they are.
        if (xform)
            DataStorage::copyData(*converted.detach(), *p, *xform, p->rect(), IPoint{0, 0});
        else
            DataStorage::copyData(*converted.detach(), *p, p->rect(), IPoint{0, 0});
    }
    d->plane = converted;
}

void ShapesLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitShapesLayer(this);
}

SharedPtr<Private::sShapesLayerFillCache> ShapesLayer::GetFillCache(BufferMgr& buffers)
{
    // The cache belongs to the manager, not to the layer: shapes layers rendered through one
    // manager share it, and the comparisons in prepareGradient and gradientIntoFill decide what
    // can be used again.
    return buffers.getPrecalcParams<Private::sShapesLayerFillCache>("ShapesLayerFillCache", true);
}

} // namespace Orvik::Document
