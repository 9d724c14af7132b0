/*
 * Lays out rich text with a QTextDocument and paints it, optionally warped and transformed, into a
 * pixel plane that belongs to a text layer. The layer keeps text, box, transform, warp and pixels
 * in a shared holder, and detaches it before a change so that clones keep their state. Sizes flow
 * from RawSize (the layout box) through the warp bounds to ContentSize, which the transform is
 * built on. Warp bounds must therefore be refreshed with UpdateWarpOutline before sizes are read
 * or Render runs. Render draws in tiles through scratch images and converts them to the plane's
 * format; ApplyTransform and Validate set position and offset first and then call it.
 */
#include "document/layers/TextLayer.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/layers/GlyphOutlines.h"
#include "document/layers/ProjectedBounds.h"
#include "document/layers/RenderSupport.h"
#include "storage/ColorHandles.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace Orvik::Document {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::Region;

namespace {
namespace textlayer {

// Upper limit for either side of ContentSize, and so for the rectangle that the transform and the
// plane size are worked out from.
constexpr double kMaxSide = 16000;

// QImage::metric is protected.
struct _sGetDPI : QImage {
    explicit _sGetDPI(const QImage& i) : QImage(i) {}
    int dpi(PaintDeviceMetric m) const { return metric(m); }
};

// QImage stores its resolution as whole dots per metre, so the value is rounded: 96 dpi gives
// 3779.53 and becomes 3780. The lower limit of 1 keeps a tiny positive dpi from rounding to 0.
int dotsPerMetre(double dpi)
{
    const double v = dpi * 100 / 2.54;
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return int(std::clamp(r, 1.0, double(INT_MAX)));
}

// Entries go over in row order, so row 2 carries the translation, as QTransform has it. Products
// of both matrix types therefore read from left to right: the leftmost factor is applied first.
QTransform toQTransform(const Orvik::Detail::Matrix3x3& m)
{
    return QTransform(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

bool nearZero(double v)
{
    return std::fabs(v) <= 1e-6;
}

bool nearZeroPerspective(const XFormUtils::sXForm& t)
{
    return nearZero(t.perspectiveX) && nearZero(t.perspectiveY);
}

// Looks at the parameters alone and leaves the position out, so a layer that is merely moved still
// counts as identity. The tolerance absorbs rounding left by composed edits.
bool isLinearIdentity(const XFormUtils::sXForm& t)
{
    return nearZero(t.angle) && nearZero(t.scaleX - 1) && nearZero(t.scaleY - 1) && nearZero(t.shearX) &&
           nearZero(t.shearY) && nearZero(t.perspectiveX) && nearZero(t.perspectiveY);
}

DRect toDRect(const QRectF& r)
{
    return DRect{r.left(), r.top(), r.right(), r.bottom()};
}

// Zeroes alpha and leaves the colour channels as they are, which is enough to make the pixels
// invisible. A plane without alpha is left untouched. The 64-bit zero gives fillRect enough zero
// bytes for elements of up to eight bytes.
void clearAlphaOver(PixelPlane& plane, const IRect& r)
{
    if (DataStorage::DataChannel* a = plane.getWritableChannel(DataStorage::kChAlpha)) {
        const std::uint64_t zero = 0;
        a->fillRect(r, &zero);
    }
}

// One warped glyph and its run's colour; glyphs are filled one by one, as
// the rasteriser slows down sharply on one path of thousands of outlines.
struct InkRun {
    QPainterPath path;
    QRgb color;
};

} // namespace textlayer
} // namespace

// Turns premultiplied ARGB pixels into straight ones, rounding to nearest. With alpha 128 and red
// 64 the factor is 130561, and (64 * 130561 + 0x8000) >> 16 gives 128, the rounded value of 127.5.
// The rows must not overlap, because blocks without colour go through memcpy.
void Detail::UnpremultiplyRow(const std::uint32_t* src, std::uint32_t* dst, int count)
{
    // The reciprocals 0x00FF00FF / a, one multiplication per byte; 0 for
    // alpha 0 (the pixel becomes 0) and 1.0 for alpha 255 (kept), so no
    // pixel needs a branch.
    static const std::array<std::uint32_t, 256> inverse = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t a = 1; a < 255; ++a)
            t[a] = 0x00FF00FFu / a;
        t[255] = 0x10000;
        return t;
    }();
    auto one = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        const std::uint32_t inv = inverse[a];
        // The product fits 32 bits even in the largest case, 255 times the factor for alpha 1. The
        // 0xFF masks below keep a colour byte larger than its alpha from spilling into the
        // neighbouring byte.
        const std::uint32_t r = (((p >> 16) & 0xFF) * inv + 0x8000) >> 16;
        const std::uint32_t g = (((p >> 8) & 0xFF) * inv + 0x8000) >> 16;
        const std::uint32_t b = ((p & 0xFF) * inv + 0x8000) >> 16;
        return (a << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
    };
    // A pixel without colour (empty, or black ink at any alpha) is its own
    // result. Sixteen pixels are tested at once, so the test is mostly
    // predicted: empty between lines, black or of one colour inside them.
    constexpr int kRun = 16;
    int i = 0;
    for (; i + kRun <= count; i += kRun) {
        std::uint32_t colour = 0;
        for (int k = 0; k < kRun; ++k)
            colour |= src[i + k];
        if ((colour & 0x00FFFFFFu) == 0) {
            std::memcpy(dst + i, src + i, kRun * sizeof(std::uint32_t));
            continue;
        }
        for (int k = 0; k < kRun; ++k)
            dst[i + k] = one(src[i + k]);
    }
    for (; i < count; ++i)
        dst[i] = one(src[i]);
}

// ---- record ----

TextLayer::sDataHolder::sDataHolder() : dpiImage(1, 1, QImage::Format_Mono), document(new QTextDocument)
{
    // A plane without size or channels marks a holder that has not been rendered. Validate looks
    // for the zero width, and the first Render replaces the plane because it has no alpha channel.
    pixels = PlanePtr::make(ChannelSet(0), DataStorage::kTypeUInt8, ISize{});
    // The layout keeps a plain pointer to dpiImage and takes its font metrics from it, so the
    // image has to stay alive and in place as long as the document does.
    document->documentLayout()->setPaintDevice(&dpiImage);
    const textlayer::_sGetDPI probe(dpiImage);
    dpi = DPoint{double(probe.dpi(QPaintDevice::PdmDpiX)), double(probe.dpi(QPaintDevice::PdmDpiY))};
    QTextOption option = document->defaultTextOption();
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    // The tab distance shrinks as the resolution grows: 3500 / 96 is about 36.46. SetDPI repeats
    // this formula, so the two must be changed together.
    option.setTabStopDistance(3500.0 / dpi.x);
    document->setDefaultTextOption(option);
    document->setIndentWidth(40);
    // Qt's default margin would shift the text away from (0, 0) and enlarge the document size,
    // which RawSize returns as it is.
    document->setDocumentMargin(0);
}

// Makes an independent holder for a detach: the document is cloned and gets its own resolution
// image, while the pixel plane stays shared until one side writes to it. The reference count is
// not copied but starts afresh.
TextLayer::sDataHolder::sDataHolder(const sDataHolder& o)
    : RefCounted<MultiThreadedLocks>(), Tagged(o), antialias(o.antialias), boxSize(o.boxSize), dpi(o.dpi),
      dpiImage(o.dpiImage.copy()), document(o.document->clone()), xform(o.xform), position(o.position),
      warp(o.warp), warpOutline(o.warpOutline), warpBounds(o.warpBounds), pixels(o.pixels)
{
    // Undo is off while the clone is set up, so that the setup leaves no undo steps; the source's
    // setting is restored at the end.
    document->setUndoRedoEnabled(false);
    document->documentLayout()->setPaintDevice(&dpiImage);
    // Assigning the option to itself looks idle, but it makes Qt lay the document out again, now
    // with the metrics of this holder's own image.
    if (!document->isEmpty())
        document->setDefaultTextOption(document->defaultTextOption());
    document->setUndoRedoEnabled(o.document->isUndoRedoEnabled());
}

TextLayer::sDataHolder::~sDataHolder()
{
    // Deleted in the destructor body, which runs before the members are destroyed, so the layout
    // never outlives the dpiImage it points to.
    delete document;
}

// Size of the unwarped, untransformed text. A box counts when both sides are positive; with one
// side at 0 the size of the laid-out document is used instead.
DPoint TextLayer::sDataHolder::RawSize() const
{
    if (boxSize.x > 0 && boxSize.y > 0)
        return boxSize;
    const QSizeF s = document->size();
    return DPoint{s.width(), s.height()};
}

// Size of what is shown before the transform: the warp bounds for warped text, otherwise the raw
// size, each side capped at kMaxSide. An empty or NaN side gives (0, 0), which callers take as
// nothing to draw. Stale warp bounds give a stale size here.
DPoint TextLayer::sDataHolder::ContentSize() const
{
    DPoint s = RawSize();
    if (IsWarped() && s.x > 0 && s.y > 0)
        s = DPoint{warpBounds.width(), warpBounds.height()};
    if (!(s.x > 0 && s.y > 0))
        return DPoint{};
    return DPoint{std::min(s.x, textlayer::kMaxSide), std::min(s.y, textlayer::kMaxSide)};
}

XFormUtils::sXForm TextLayer::sDataHolder::GetTransform(const DPoint& at) const
{
    XFormUtils::sXForm record;
    record.SetParams(xform);
    record.SetGeometry(at, ContentSize());
    return record;
}

void TextLayer::sDataHolder::SetDPI(double x, double y)
{
    // Files and scaled readers may give 0 or non-finite values: the text
    // keeps the resolution it has.
    if (!(std::isfinite(x) && x > 0 && std::isfinite(y) && y > 0))
        return;
    if (x == dpi.x && y == dpi.y)
        return;
    // The exact values are kept here because the image holds a rounded resolution; comparing
    // against the image would make an unchanged dpi look like a change.
    dpi = DPoint{x, y};
    dpiImage.setDotsPerMeterX(textlayer::dotsPerMetre(x));
    dpiImage.setDotsPerMeterY(textlayer::dotsPerMetre(y));
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(3500.0 / x);
    document->setDefaultTextOption(option);
    if (!document->isEmpty()) {
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        document->documentLayout()->setPaintDevice(&dpiImage);
        document->setDefaultTextOption(document->defaultTextOption());
        document->setUndoRedoEnabled(undo);
    }
}

// Sends the raw box through the same warp as the glyphs and keeps the result and its bounds. The
// return value tells whether the bounds changed, not the outline: another warp with equal bounds
// returns false although the outline is new.
bool TextLayer::sDataHolder::UpdateWarpOutline()
{
    const DRect old = warpBounds;
    if (!IsWarped()) {
        if (warpBounds.isEmpty())
            return false;
        warpOutline = QPainterPath();
        warpBounds = DRect{};
        return true;
    }
    const DPoint raw = RawSize();
    if (!(raw.x > 0 && raw.y > 0)) {
        warpOutline = QPainterPath();
        warpBounds = DRect{};
        return old.left != 0 || old.top != 0 || old.right != 0 || old.bottom != 0;
    }
    QPainterPath box;
    box.setFillRule(Qt::WindingFill);
    box.addRect(0, 0, raw.x, raw.y);
    TextWarp::WarpPath(box, warp, DRect{0, 0, raw.x, raw.y});
    warpOutline = box;
    const QRectF b = box.boundingRect();
    warpBounds = DRect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return old.left != warpBounds.left || old.top != warpBounds.top || old.right != warpBounds.right ||
           old.bottom != warpBounds.bottom;
}

// Finds the document position of the visible top-left corner, whereas position belongs to the
// unwarped box. Without a transform, position (100, 50) and warp bounds starting at (-10, -5) give
// (90, 45). With one, the bounds are mapped by a transform built on the raw size.
DPoint TextLayer::sDataHolder::WarpedOrigin() const
{
    XFormUtils::sXForm t;
    t.SetParams(xform);
    if (t.IsIdentityParams())
        return DPoint{position.x + warpBounds.left, position.y + warpBounds.top};
    t.SetGeometry(position, RawSize());
    const DRect r = t.MapRect(warpBounds);
    return DPoint{r.left, r.top};
}

// Estimates which part of the raw box lands in a rectangle of warped content, by unwarping a grid
// of 7 by 7 points that includes the edges. Points reported as (-1, -1) have no source and are
// skipped; if none is left, the result stays a default DRect.
DRect TextLayer::sDataHolder::UnwarpRect(const DRect& s) const
{
    const DPoint raw = RawSize();
    const DRect box{0, 0, raw.x, raw.y};
    DRect out;
    bool any = false;
    for (int i = 0; i <= 6; ++i) {
        for (int j = 0; j <= 6; ++j) {
            const TextWarp::Point p{float(s.left + j * (s.right - s.left) / 6 + warpBounds.left),
                                    float(s.top + i * (s.bottom - s.top) / 6 + warpBounds.top)};
            const TextWarp::Point u = TextWarp::UnwarpPoint(p, warp, box);
            if (u.x == -1 && u.y == -1)
                continue;
            if (!any) {
                out = DRect{u.x, u.y, double(u.x) + 1, double(u.y) + 1};
                any = true;
                continue;
            }
            out.left = std::min(out.left, double(u.x));
            out.top = std::min(out.top, double(u.y));
            // The right and bottom edges are exclusive, so they move to the next double above the
            // point to keep the point inside.
            if (u.x >= out.right)
                out.right = std::nextafter(double(u.x), HUGE_VAL);
            if (u.y >= out.bottom)
                out.bottom = std::nextafter(double(u.y), HUGE_VAL);
        }
    }
    return out;
}

TextLayer::Warper TextLayer::sDataHolder::CreateWarper() const
{
    // Everything the returned function needs is captured by value, so it does not depend on the
    // holder's lifetime. It also means that a warper made before a change of warp or box keeps
    // using the old values. The shift brings the warp bounds to (0, 0), where content coordinates
    // start.
    const QPointF offset(-warpBounds.left, -warpBounds.top);
    const sWarpParams params = warp;
    const DPoint raw = RawSize();
    const DRect box{0, 0, raw.x, raw.y};
    return [offset, params, box](QPainter*, QPainterPath& path) {
        TextWarp::WarpPath(path, params, box);
        path.translate(offset);
    };
}

// Redraws the part of the plane that region touches, or all of it when region is null or empty.
// The region is in coordinates of the unwarped layout; out receives drawn and cleared rectangles
// in plane pixels. The resolution, the position, the transform and the warp bounds must be up to
// date before the call.
void TextLayer::sDataHolder::Render(const Region* region, ISize, QAbstractTextDocumentLayout::PaintContext& context,
                                    Region* out)
{
    const IRect whole = pixels && pixels->width() > 0 && pixels->height() > 0 ? pixels->rect() : IRect();
    auto clearWhole = [&] {
        if (whole.isEmpty())
            return;
        textlayer::clearAlphaOver(*pixels.detach(), whole);
        if (out)
            out->set(whole);
    };
    const QSizeF docSize = document->size();
    if (!(docSize.width() > 0) || !(docSize.height() > 0)) {
        clearWhole();
        return;
    }
    const bool warped = IsWarped();
    const DPoint origin = warped ? WarpedOrigin() : position;
    // The plane's pixel (0, 0) sits at the floored origin and the remainder goes into the
    // transform. An origin of -3.5 gives -4 and 0.5; truncating would give a negative remainder.
    const double fx = std::floor(origin.x), fy = std::floor(origin.y);
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9 || std::fabs(fy) > 1e9) {
        // Called for its warning alone; such a position is refused whatever it returns. The 1e9
        // limit keeps pixel positions within int.
        Detail::RenderSizeAllowed(HUGE_VAL, HUGE_VAL, "Text layer");
        clearWhole();
        return;
    }
    const DPoint f{origin.x - fx, origin.y - fy};
    const DPoint content = ContentSize();
    XFormUtils::sXForm T;
    T.SetParams(xform);
    T.SetGeometry(f, content);
    const DPoint raw = RawSize();
    // The raw size rounded up limits each tile's source rectangle further down, which is in layout
    // coordinates and not in plane ones.
    const double cw = std::ceil(raw.x), ch = std::ceil(raw.y);
    const bool identity = T.IsIdentityParams();

    // Content rectangle N, in plane coordinates.
    DRect nd = identity ? DRect{0, 0, std::ceil(content.x), std::ceil(content.y)}
                        : T.MapRect(DRect{0, 0, content.x, content.y});
    const bool finite = T.matrix.isFinite() && std::isfinite(nd.left) && std::isfinite(nd.top) &&
                        std::isfinite(nd.right) && std::isfinite(nd.bottom);
    // Non-finite geometry is refused with the same single warning as a size.
    if (!Detail::RenderSizeAllowed(finite ? nd.right - std::max(nd.left, 0.0) : HUGE_VAL,
                                   finite ? nd.bottom - std::max(nd.top, 0.0) : HUGE_VAL, "Text layer")) {
        clearWhole();
        return;
    }
    IRect N = identity ? IRect{0, 0, int(nd.right), int(nd.bottom)} : XFormUtils::ToIntRect(nd, true);
    N.left = std::max(N.left, 0);
    N.top = std::max(N.top, 0);

    // Starts as the whole old plane. Subtracting N leaves old pixels that the content no longer
    // covers, tiles without content are added in the loop, and what remains at the end gets its
    // alpha zeroed.
    Region cleared;
    if (!whole.isEmpty())
        cleared.set(whole);
    Region rendered;

    // The render rectangle and the extra rows above it.
    IRect Rr = N;
    // Extra scratch rows above the tile, as high as the first text line, for a partial antialiased
    // redraw. With 18 such rows, plane row 40 of a tile starting there is drawn at image row 18;
    // the rows above it are never copied to the plane.
    int E = 0;
    if (region && !region->isEmpty()) {
        const IRect b = region->boundingRect();
        DRect r{double(b.left), double(b.top), double(b.right), double(b.bottom)};
        if (warped) {
            // The changed rectangle follows the path the text takes: warped as an outline, reduced
            // to its bounds, shifted so that the warp bounds start at (0, 0), then transformed.
            QPainterPath p;
            p.setFillRule(Qt::WindingFill);
            p.addRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            TextWarp::WarpPath(p, warp, DRect{0, 0, raw.x, raw.y});
            r = textlayer::toDRect(p.boundingRect());
            r = DRect{r.left - warpBounds.left, r.top - warpBounds.top, r.right - warpBounds.left,
                      r.bottom - warpBounds.top};
        }
        if (!identity)
            r = T.MapRect(r);
        Rr = XFormUtils::ToIntRect(r, true);
        Rr = IRect{std::max(Rr.left, N.left), std::max(Rr.top, N.top), std::min(Rr.right, N.right),
                   std::min(Rr.bottom, N.bottom)};
        if (antialias && Rr.top > 0) {
            const QTextBlock first = document->firstBlock();
            if (first.isValid() && first.layout() && first.layout()->lineCount() > 0)
                E = std::max(0, int(first.layout()->lineAt(0).height()));
        }
    }
    // A change outside the content ends here, before the plane is detached, so plane and out stay
    // as they were.
    if (Rr.isEmpty())
        return;

    // Target format and colour transform from the painter's BGRA bytes.
    const PixelFormat argb = PixelFormat::argb32();

    cleared.subtract(N);

    // Plane size.
    int P = N.width(), Q = N.height();
    const int W = whole.isEmpty() ? 0 : pixels->width(), H = whole.isEmpty() ? 0 : pixels->height();
    ISize wanted{P, Q};
    const bool box = boxSize.x > 0 && boxSize.y > 0;
    if (W > 0 && H > 0) {
        if (!box || warped) {
            wanted = Detail::FitRenderSize(ISize{W, H}, ISize{P, Q});
        } else {
            // Limiting the box to 1e9 before the conversion keeps a huge box side from overflowing
            // int.
            IRect B = identity ? IRect{0, 0, int(std::ceil(std::min(boxSize.x, 1e9))),
                                       int(std::ceil(std::min(boxSize.y, 1e9)))}
                               : XFormUtils::ToIntRect(T.MapRect(DRect{0, 0, boxSize.x, boxSize.y}), true);
            // N has lost what lies left of 0, but the box still counts up to the old plane width.
            // With a box from -20 to 200 and an old width of 210, N is 200 wide and P becomes
            // max(200, min(220, 210)) = 210.
            P = std::max(P, std::min(B.width(), W));
            Q = std::max(Q, std::min(B.height(), H));
            wanted = Detail::FitRenderSize(ISize{}, ISize{P, Q});
        }
    } else {
        wanted = Detail::FitRenderSize(ISize{}, ISize{P, Q});
    }
    if (wanted.width != W || wanted.height != H) {
        const PixelPlane* old = pixels.get();
        const ChannelSet kept = old ? old->getChannels(ChannelSet(0x7FFFFFFE)) : ChannelSet(0);
        // Without alpha the old channels cannot hold text. This is so on the first render of a new
        // holder, which then gets an 8-bit RGB plane with alpha; otherwise channels, element type
        // and profile carry over.
        const bool usable = (kept.bits() & (1u << DataStorage::kChAlpha)) != 0;
        PlanePtr next = usable ? PlanePtr::make(kept, old->defaultType(), wanted, old->profile())
                               : PlanePtr::make(ChannelSet((1u << DataStorage::kChRed) |
                                                           (1u << DataStorage::kChGreen) |
                                                           (1u << DataStorage::kChBlue) |
                                                           (1u << DataStorage::kChAlpha)),
                                                DataStorage::kTypeUInt8, wanted, old ? old->profile()
                                                                                     : DataStorage::ProfileRef());
        if (usable && W > 0 && H > 0) {
            // A partial redraw must not lose the rest of the text, so content outside Rr is copied
            // from the old plane as far as that reached. On a full redraw Rr equals N and nothing
            // is copied.
            Region keep(N);
            keep.subtract(Rr);
            keep.clip(IRect{0, 0, W, H});
            for (const IRect& r : keep.rects())
                DataStorage::copyData(*next.detach(), *old, r, IPoint{r.left, r.top});
        }
        pixels = next;
    }
    // Other holders may share this plane, so it is detached before the first write.
    PixelPlane& plane = *pixels.detach();
    const PixelFormat planeFormat = plane.getPixelFormat(ChannelSet(plane.getChannels(ChannelSet(0x3FFFE))));
    const DataStorage::TransformRef colorXForm =
        DataStorage::getColorXForm(argb, nullptr, planeFormat, plane.profile().get());

    // Scratch images and tiles.
    QImage& I1 = Detail::GetScratchImage(ISize{Rr.width(), Rr.height() + E}, QImage::Format_ARGB32_Premultiplied);
    QImage& I2 = Detail::GetScratchImage(ISize{Rr.width(), Rr.height() + E}, QImage::Format_ARGB32);
    // The painter's device needs the resolution the text was laid out for, or glyph sizes and line
    // positions could disagree.
    I1.setDotsPerMeterX(dpiImage.dotsPerMeterX());
    I1.setDotsPerMeterY(dpiImage.dotsPerMeterY());
    // Leaves at least one row of the image for the tile itself, below the extra rows.
    E = std::min(E, std::max(0, I1.height() - 1));
    // A scratch image may be smaller than requested, and the area is then split into tiles. For
    // 1000 pixels and an image 512 wide, nx is (1000 + 511) / 512 = 2, with tiles of 512 and 488.
    const int tw = std::min(Rr.width(), I1.width());
    const int th = std::min(Rr.height(), std::min(I1.height(), I2.height()) - E);
    const int nx = (Rr.width() + tw - 1) / tw, ny = (Rr.height() + th - 1) / th;
    // X says that the painter needs a full transform and each tile its own source rectangle. C
    // adds a clip where text overflows its box; with one untransformed tile the image edge already
    // cuts it off.
    const bool X = nx > 1 || ny > 1 || !identity || warped;
    const bool C = X && box && !warped && (docSize.width() > boxSize.x || docSize.height() > boxSize.y);

    // Text without a colour of its own takes the palette's Text brush, so it is fixed at black and
    // does not follow the application's theme.
    context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::black));
    // Warped text: every block's lines as glyph outlines, warped once here
    // and filled per tile with their runs' colours.
    std::vector<textlayer::InkRun> ink;
    QPainterPath clipPath;
    if (warped) {
        const Warper warper = CreateWarper();
        std::vector<GlyphOutline> glyphs;
        GlyphPathCache loaded;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            if (QTextLayout* l = b.layout())
                layoutGlyphOutlines(*l, QPointF(0, 0), QRectF(), glyphs, &loaded);
        for (GlyphOutline& g : glyphs) {
            if (g.outline.isEmpty())
                continue;
            ink.push_back({std::move(g.outline), g.color});
            ink.back().path.setFillRule(Qt::WindingFill);
        }
        for (textlayer::InkRun& run : ink)
            warper(nullptr, run.path);
        // The warped box in the coordinates of the warped glyphs, used to find tiles that the text
        // cannot reach.
        clipPath = warpOutline.translated(-warpBounds.left, -warpBounds.top);
    }
    QPainter painter(&I1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    const Orvik::Detail::Matrix3x3 inverse = T.matrix.inverted();
    const DRect contentRect{0, 0, content.x, content.y};
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const IRect tile{Rr.left + i * tw, Rr.top + j * th, std::min(Rr.left + (i + 1) * tw, Rr.right),
                             std::min(Rr.top + (j + 1) * th, Rr.bottom)};
            if (tile.isEmpty())
                continue;
            const DRect td{double(tile.left), double(tile.top), double(tile.right), double(tile.bottom)};
            if (X) {
                DRect s;
                if (textlayer::isLinearIdentity(T)) {
                    // From here on s is the tile taken back to content coordinates, by the
                    // cheapest method that fits the transform: as it is, through the inverse, or
                    // with perspective through a projection bounded by the content.
                    s = td;
                } else if (!textlayer::nearZeroPerspective(T)) {
                    Orvik::Detail::ProjectedAABB(inverse, T.matrix, td, contentRect, s);
                    if (s.isEmpty())
                        continue;
                } else {
                    s = inverse.mapRect(td);
                }
                if (warped && !s.isEmpty()) {
                    if (!clipPath.intersects(QRectF(s.left, s.top, s.width(), s.height()))) {
                        cleared.add(tile);
                        continue;
                    }
                    // For warped text the result just decides between drawing and clearing the
                    // tile, as the glyph paths are filled whole and context.clip is not set.
                    s = UnwarpRect(s);
                }
                if (!s.isEmpty()) {
                    s = DRect{std::max(s.left, 0.0), std::max(s.top, 0.0), std::min(s.right, cw),
                              std::min(s.bottom, ch)};
                }
                if (s.isEmpty()) {
                    cleared.add(tile);
                    continue;
                }
                // Rounded outwards so that the layout can skip text outside the tile without
                // cutting glyphs at fractional edges.
                if (!warped)
                    context.clip = QRectF(std::floor(s.left), std::floor(s.top),
                                          std::ceil(s.right) - std::floor(s.left),
                                          std::ceil(s.bottom) - std::floor(s.top));
                // First content to plane, then plane to scratch image: the tile's left edge goes
                // to column 0 and its top to row E.
                painter.setTransform(textlayer::toQTransform(T.matrix) *
                                     QTransform::fromTranslate(-tile.left, E - tile.top));
                if (C) {
                    if (warped)
                        painter.setClipPath(clipPath, Qt::ReplaceClip);
                    else
                        painter.setClipRect(context.clip, Qt::ReplaceClip);
                }
            } else if (tile.left != 0 || tile.top != 0 || E != 0) {
                painter.setTransform(QTransform::fromTranslate(-tile.left, E - tile.top));
            }
            // Zero the tile's rows below the extra ones.
            for (int y = 0; y < tile.height(); ++y)
                std::memset(I1.scanLine(E + y), 0, std::size_t(tile.width()) * 4);
            if (warped) {
                // The hook's fill is antialiased whatever the text asks.
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                for (const textlayer::InkRun& run : ink)
                    painter.fillPath(run.path, QColor::fromRgba(run.color));
            } else {
                document->documentLayout()->draw(&painter, context);
            }
            // The painter works on premultiplied pixels, but the plane is given straight colour,
            // so the rows are converted into the second image at the same height.
            for (int y = 0; y < tile.height(); ++y)
                Detail::UnpremultiplyRow(reinterpret_cast<const std::uint32_t*>(I1.constScanLine(E + y)),
                                         reinterpret_cast<std::uint32_t*>(I2.scanLine(E + y)), tile.width());
            const std::uint8_t* src = I2.constScanLine(E);
            if (colorXForm)
                plane.setConvertedData(tile, src, unsigned(I2.bytesPerLine()), *colorXForm);
            else
                DataStorage::tSetData(plane, tile, src, unsigned(I2.bytesPerLine()), argb);
            rendered.add(tile);
        }
    }
    painter.end();
    if (out) {
        Region all = rendered;
        all.unite(cleared);
        out->swap(all);
    }
    cleared.subtract(rendered);
    if (!cleared.isEmpty() && plane.width() > 0 && plane.height() > 0)
        for (const IRect& r : cleared.rects())
            textlayer::clearAlphaOver(plane, r);
}

// ---- layer ----

TextLayer::TextLayer()
{
    setObjectName(QStringLiteral("TextLayer"));
}

// Both layers share one holder after this; the first change through either of them detaches its
// own.
TextLayer::TextLayer(const TextLayer& o) : Layer(o), textData(o.textData) {}

TextLayer* TextLayer::Clone() const
{
    return new TextLayer(*this);
}

// Replaces the holder without rendering it or moving the layer's offset, so a caller with a holder
// at another place has to set the offset as well.
void TextLayer::SetData(const DataPtr& data)
{
    textData = data;
    flags_ |= PositionChanged;
}

// Uses the layer's offset, the corner of the visible content, and not the holder's position, which
// differs from it for warped text.
void TextLayer::GetTransform(XFormUtils::sXForm& record) const
{
    if (!textData) {
        record = XFormUtils::sXForm();
        return;
    }
    record = textData->GetTransform(offset_);
}

const PlanePtr& TextLayer::GetPixels() const
{
    return textData && textData->pixels ? textData->pixels : Layer::GetPixels();
}

// The caller may write through the pointer, so the holder is created if missing and detached
// first; clones keep their own plane.
PlanePtr* TextLayer::contentSlot()
{
    if (!textData)
        textData = DataPtr::make();
    return &textData.detach()->pixels;
}

void TextLayer::CalcBounds(const IRect* area)
{
    const PixelPlane* p = textData ? textData->pixels.get() : nullptr;
    if (p && p->width() > 0 && p->height() > 0)
        UpdateBounds(p->getChannel(DataStorage::kChAlpha), area);
    else
        UpdateBounds(nullptr, nullptr);
}

// Shifts the holder's position and the layer's offset by the same amount, so the distance between
// them that a warp causes is kept. The pixels are reused without a render.
void TextLayer::MoveBy(double dx, double dy)
{
    if (!textData || (dx == 0 && dy == 0))
        return;
    sDataHolder* d = textData.detach();
    d->position.x += dx;
    d->position.y += dy;
    SetOffset(offset_.x + dx, offset_.y + dy);
}

// Rebuilds this layer from source with record applied, then renders the text afresh instead of
// resampling pixels. Since it starts from the source's holder, repeated calls during one edit do
// not add up when source is a separate layer. Layers without content are left alone.
void TextLayer::ApplyTransform(const Layer* source, const XFormUtils::sXForm& record, ISize documentSize,
                               DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers, std::uint32_t,
                               DataStorage::ProgressData*)
{
    if (!textData)
        return;
    const DPoint own = textData->ContentSize();
    if (!(own.x > 0 && own.y > 0))
        return;
    const auto* S = qobject_cast<const TextLayer*>(source);
    if (!S)
        S = this;
    // The source's sizes and transform are read before the detach below, because source may be
    // this very layer and its holder may then be replaced.
    const sDataHolder* sd = S->textData.get();
    const DPoint sourceSize = sd ? sd->ContentSize() : DPoint{};
    XFormUtils::sXForm K;
    if (sd)
        K = sd->GetTransform(S->GetOffset());
    const DRect sourceRect{0, 0, sourceSize.x, sourceSize.y};
    const DRect sourceWarp = sd ? sd->warpBounds : DRect{};
    const DPoint sourceRaw = sd ? sd->RawSize() : DPoint{};
    flags_ |= PositionChanged;
    if (S != this && S->textData)
        textData = S->textData;
    sDataHolder* d = textData.detach();
    const bool direct = buffers && XFormUtils::IsDirectXForm(*buffers);
    // Maps source content to the document. A direct record does so alone; otherwise K places the
    // content first and record's position is taken off. A point that K puts at (110, 60) enters
    // record.matrix as (10, 10) when that position is (100, 50).
    const Orvik::Detail::Matrix3x3 M =
        direct ? record.matrix
               : K.matrix * Orvik::Detail::Matrix3x3::translation(-record.position.x, -record.position.y) *
                     record.matrix;
    const DRect box = M.mapRect(sourceRect);
    SetOffset(box.left, box.top);
    if (d->IsWarped()) {
        // The raw box seen from the corner of the warped content. With warp bounds starting at -10
        // and a raw width of 200 it runs from 10 to 210. Its mapped corner becomes position, while
        // the offset follows the visible content.
        const DRect r = M.mapRect(DRect{-sourceWarp.left, -sourceWarp.top, sourceRaw.x - sourceWarp.left,
                                        sourceRaw.y - sourceWarp.top});
        if (d->position.x != r.left || d->position.y != r.top)
            d->position = DPoint{r.left, r.top};
    } else {
        d->position = offset_;
    }
    d->xform = XFormUtils::ComposeEdit(K, record, direct).params;
    QAbstractTextDocumentLayout::PaintContext context;
    // Render reads position, transform and warp from the holder, so it comes after they are set;
    // the null region redraws everything.
    d->Render(nullptr, documentSize, context, nullptr);
    flags_ |= PositionChanged;
}

void TextLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    // A record as a reader leaves it has no pixels yet.
    if (textData && textData->pixels && textData->pixels->width() == 0 && textData->ContentSize().x > 0) {
        sDataHolder* d = textData.detach();
        // The offset marks the visible corner, so warped text takes it from the warp bounds, which
        // the reader must have left up to date.
        const DPoint at = d->IsWarped() ? d->WarpedOrigin() : d->position;
        SetOffset(at.x, at.y);
        QAbstractTextDocumentLayout::PaintContext context;
        d->Render(nullptr, document.GetSize(), context, nullptr);
        flags_ |= PositionChanged;
    }
    validateBase(document, flags);
    // Bit 0 of flags skips the conversion and leaves the plane in the format it has.
    if ((flags & 1) || !textData || !textData->pixels)
        return;
    PlanePtr conformed;
    // The holder is detached only when a conversion took place, so a plane that already matches
    // stays shared with clones.
    if (Detail::ConformToDocument(*textData->pixels, document, conformed))
        textData.detach()->pixels = conformed;
}

void TextLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitTextLayer(this);
}

} // namespace Orvik::Document
