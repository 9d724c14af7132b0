/*
 * Places vector paths in a document and draws their coverage mask. Normalize moves the outline to
 * the origin and shifts the position to make up for it; UpdateMask counts on that and draws the
 * outline through the parameters and the position. Edits go through DataForEdit and then detach
 * the holder, so copies of a path that share it stay as they were. Changing the position or
 * parameters does not redraw the mask by itself.
 */
#include "document/DocPath.h"

#include "document/DocumentData.h"
#include "document/layers/RenderSupport.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "storage/VPathCache.h"

#include <QPainter>

#include <cmath>

namespace Orvik::Document {

namespace {

// Entries go over in the same order, so m(2, 0) and m(2, 1) are the translation, as QTransform has
// it.
QTransform toQTransform(const ::Orvik::Detail::Matrix3x3& m)
{
    return QTransform(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

// Integer box of a document rectangle: floor left/top (not below 0), ceil right/bottom.
IRect targetRect(const DRect& box)
{
    // Rounds outwards so that partly covered edge pixels are kept: 0.25 to 10.5 becomes 0 to 11,
    // and a left edge of -3.2 becomes 0.
    return {int(std::max(0.0, std::floor(box.left))), int(std::max(0.0, std::floor(box.top))),
            int(std::ceil(box.right)), int(std::ceil(box.bottom))};
}

void clearChannel(DataStorage::DataChannel& channel, const IRect& r)
{
    const std::uint8_t zero = 0;
    channel.fillRect(r, &zero);
}

} // namespace

XFormUtils::sXForm DocPath::sDataHolder::GetTransform() const
{
    XFormUtils::sXForm record;
    if (!paths)
        return record;
    const DRect box = paths->boundingRect(true);
    if (box.isEmpty())
        return record;
    record.SetParams(params);
    record.SetGeometry(position, DPoint{box.width(), box.height()});
    return record;
}

void DocPath::sDataHolder::Normalize(const XFormUtils::sXForm& record)
{
    // The box is taken before the paths move, because the new position is worked out from where
    // they lay.
    const DRect box = paths ? paths->boundingRect(true) : DRect();
    if (box.isEmpty()) {
        position = DPoint{};
        return;
    }
    if (box.left != 0 || box.top != 0)
        paths.detach()->translate(DPoint{-box.left, -box.top});
    // Without a size in the record there is no transform to follow, so the paths' own corner
    // becomes the position.
    if (!(record.size.x > 0 && record.size.y > 0)) {
        position = DPoint{box.left, box.top};
        return;
    }
    // For a record that only moves by (5, 5), a box starting at (10, 20) gives position (15, 25),
    // and the placed outline stays where it was.
    const DRect mapped = record.matrix.mapRect(box);
    if (position.x != mapped.left || position.y != mapped.top)
        position = DPoint{mapped.left, mapped.top};
}

// Draws the placed outline tile by tile into the mask and blanks what it no longer covers. The
// paths must be normalised, since the box is taken to start at (0, 0). Empty paths, a matrix that
// is not finite and a refused size blank the existing mask and keep its size.
void DocPath::sDataHolder::UpdateMask(DataStorage::Region* changed)
{
    const DRect box = paths ? paths->boundingRect(true) : DRect();
    const IRect whole = mask ? mask->rect() : IRect();
    maskBoundsDirty = true;
    auto clearAll = [&] {
        if (!whole.isEmpty()) {
            clearChannel(*mask.detach(), whole);
            if (changed)
                changed->set(whole);
        }
    };
    if (box.isEmpty()) {
        clearAll();
        return;
    }
    XFormUtils::sXForm record;
    record.SetParams(params);
    // Only the fraction of the position enters the matrix, because mask pixel (0, 0) lies at its
    // floor: 12.75 draws at 0.75 with pixel 0 on document column 12, and -1.25 also draws at 0.75,
    // on column -2.
    record.SetGeometry(DPoint{position.x - std::floor(position.x), position.y - std::floor(position.y)},
                       DPoint{box.width(), box.height()});
    const ::Orvik::Detail::Matrix3x3& M = record.matrix;
    const DRect mapped = M.mapRect(DRect{0, 0, box.width(), box.height()});
    if (!M.isFinite() || !Detail::RenderSizeAllowed(mapped.right - std::max(0.0, mapped.left),
                                                    mapped.bottom - std::max(0.0, mapped.top), "Path mask")) {
        clearAll();
        return;
    }
    const IRect T = targetRect(mapped);
    if (T.isEmpty())
        return;
    DataStorage::Region clear;
    // The part of the old mask outside the new target still holds old coverage and has to be
    // blanked.
    if (!whole.isEmpty()) {
        clear.set(whole);
        clear.subtract(T);
    }
    const ISize needed{T.right - T.left, T.bottom - T.top};
    const ISize size = Detail::FitRenderSize(whole.isEmpty() ? ISize{} : mask->size(), needed);
    if (!mask || mask->size() != size) {
        // A new channel starts blank: the old content lay in the clear region or T.
        mask = SharedPtr<DataStorage::DataChannel>::make(size, -1);
    }
    DataStorage::DataChannel& out = *mask.detach();

    QImage& image = Detail::GetScratchImage(needed, QImage::Format_Grayscale8);
    // The scratch image may be smaller than the mask. A mask 3000 wide with an image 1024 wide is
    // drawn in columns 0 to 1024, 1024 to 2048 and 2048 to 3000.
    const int tileW = std::min(needed.width, image.width());
    const int tileH = std::min(needed.height, image.height());
    const ::Orvik::Detail::Matrix3x3 inverse = M.inverted();
    const QPainterPath& shape = paths->cache()->path;
    DataStorage::Region drawn;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int y = T.top; y < T.bottom; y += tileH) {
        for (int x = T.left; x < T.right; x += tileW) {
            const IRect R{x, y, std::min(x + tileW, T.right), std::min(y + tileH, T.bottom)};
            // The tile is taken back to path coordinates, where the outline can be tested against
            // it without drawing. The clip is rounded outwards so that no edge coverage is lost.
            const DRect P =
                inverse.mapRect(DRect{double(R.left), double(R.top), double(R.right), double(R.bottom)});
            const QRectF clip(std::floor(P.left), std::floor(P.top), std::ceil(P.right) - std::floor(P.left),
                              std::ceil(P.bottom) - std::floor(P.top));
            if (P.isEmpty() || shape.isEmpty() || !shape.intersects(clip)) {
                clear.add(R);
                continue;
            }
            // The outline is placed first and then shifted so that the tile's corner falls on
            // image pixel (0, 0). The transform must be set before the clip, which the painter
            // reads in path coordinates.
            painter.setTransform(toQTransform(M) * QTransform::fromTranslate(-R.left, -R.top));
            painter.setClipRect(clip, Qt::ReplaceClip);
            // The image is reused for each tile, and leftovers of the last one would show through
            // the outline.
            Detail::ClearImageRect(image, R.right - R.left, R.bottom - R.top);
            painter.drawPath(shape);
            DataStorage::setData(out, R, image.constBits(), unsigned(image.bytesPerLine()));
            drawn.add(R);
        }
    }
    painter.end();
    if (changed) {
        // Taken before the subtraction below, so the caller gets drawn and blanked areas together.
        DataStorage::Region all = drawn;
        all.unite(clear);
        changed->swap(all);
    }
    // Keeps the blanking off tiles that were just drawn.
    clear.subtract(drawn);
    for (const IRect& r : clear.rects())
        clearChannel(out, r);
}

DocPath::DocPath() : data(DataPtr::make())
{
    setObjectName(QStringLiteral("DocPath"));
}

DocPath::DocPath(const DocPath& o)
    : Scriptable(o), id(o.id), name(o.name), data(o.data), bounds(o.bounds), offset(o.offset),
      thumbnails(o.thumbnails)
{
}

DocPath* DocPath::Clone() const
{
    return new DocPath(*this);
}

bool DocPath::HasContent() const
{
    return data && data->paths && !data->paths->paths().empty();
}

void DocPath::UpdateData()
{
    bounds = HasContent() ? data->paths->boundingRect(true) : DRect();
}

DocPath::DataPtr& DocPath::DataForEdit()
{
    if (!data)
        data = DataPtr::make();
    // Set before the caller detaches, so copies sharing the holder are marked too; they just work
    // out the same bounds again from their mask.
    data->maskBoundsDirty = true;
    return data;
}

void DocPath::Translate(const DPoint& delta)
{
    sDataHolder* d = DataForEdit().detach();
    d->position.x += delta.x;
    d->position.y += delta.y;
}

bool DocPath::NeedsMask() const
{
    return HasContent() && !data->mask;
}

void DocPath::RenderMask()
{
    sDataHolder* d = DataForEdit().detach();
    // The transform is read from the paths before Normalize moves them. Normalising has to come
    // before UpdateMask, which draws from the origin.
    d->Normalize(d->GetTransform());
    d->UpdateMask();
    d->maskBoundsDirty = true;
    UpdateData();
}

IRect DocPath::MaskBounds() const
{
    if (!data)
        return IRect();
    // The bounds are worked out on the first request after a change and kept in the holder; a
    // missing or empty mask gives an empty rectangle.
    if (data->maskBoundsDirty) {
        const DataStorage::DataChannel* m = data->mask.get();
        data->maskBounds = m && m->width() > 0 && m->height() > 0
                               ? DataStorage::DataChannel::dataBounds(*m, m->rect())
                               : IRect();
        data->maskBoundsDirty = false;
    }
    return data->maskBounds;
}

void DocPath::ApplyTransform(const DocPath& source, const XFormUtils::sXForm& record,
                             DataStorage::tBufferMgr<DataStorage::PixelPlane>* buffers)
{
    if (!(record.size.x > 0 && record.size.y > 0))
        return;
    // Read before data is replaced, so the edit is composed onto the source's placement. The
    // detach below then keeps the source's holder unchanged.
    const XFormUtils::sXForm current = source.data ? source.data->GetTransform() : XFormUtils::sXForm();
    if (&source != this)
        data = source.data ? source.data : DataPtr::make();
    sDataHolder* d = DataForEdit().detach();
    const bool direct = buffers && XFormUtils::IsDirectXForm(*buffers);
    const XFormUtils::ComposedEdit edit = XFormUtils::ComposeEdit(current, record, direct);
    d->params = edit.params;
    d->position = edit.position;
    d->UpdateMask(nullptr);
    d->maskBoundsDirty = true;
}

void DocPath::Validate(const DocumentData& document, bool force) const
{
    thumbnails.renewKey(force, [&] { return makeThumbnailKey(document.tag(), tag(), id); });
}

} // namespace Orvik::Document
