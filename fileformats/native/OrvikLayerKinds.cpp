// Layer records beyond groups and raster layers: adjustment layers, smart
// objects with their filters, and the styled raster layers of older files.

#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/native/LegacyLayerStyle.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/OrvikLayerRead.h"
#include "fileformats/native/OrvikShapesText.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/TilePool.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/ProgressData.h"

#include <QImage>

#include <algorithm>
#include <limits>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Blocks of the styled raster layers of older files.
enum StyleTag : std::uint32_t {
    kTagStyleContent = 9,
    // Tags 10, 11 and 12 hold the same channels as 27, 28 and 29 in an older layout.
    // readStyledRasterLayer looks for the newer tag first and picks the matching reader.
    kTagOldStyleHeight = 10,
    kTagOldStyleSecond = 11,
    kTagOldStyleTexture = 12,
    kTagStyleHeight = 27,
    kTagStyleSecond = 28,
    kTagStyleTexture = 29,
    // Read for its presence only: the record then needs no content, height or second channel.
    kTagStyleSuppressed = 35,
};

// A size taken from the file against the bytes left in its window.
void requireLeft(const BaseReadWrite& s, std::uint64_t bytes)
{
    const qint64 left = bytesLeft(s);
    if (left < 0 || bytes > std::uint64_t(left))
        throwFileFormatError("Read beyond of file!");
}

// The 8-byte length is checked against the window before the array is made, so a false length
// costs no memory, and it then also fits qint64. The second test catches a stream that delivers
// less than it promised.
QByteArray readSizedBytes(BaseReadWrite& s)
{
    const std::uint64_t n = s.readU64();
    requireLeft(s, n);
    QByteArray bytes = s.readByteArray(qint64(n));
    if (std::uint64_t(bytes.size()) != n)
        throwFileFormatError("Read beyond of file!");
    return bytes;
}

int writeSizedBytes(BaseReadWrite& s, const QByteArray& bytes)
{
    int n = s.writeU64(std::uint64_t(bytes.size()));
    if (!bytes.isEmpty())
        n += s.writeBytes(bytes.constData(), bytes.size());
    return n;
}

// The field order and widths are the format: one float and six doubles, 52 bytes, in the order
// writeTransformParams uses. An added field would shift all that follows it in the smart object
// header.
void readTransformParams(BaseReadWrite& s, XFormUtils::sXForm::Params& p)
{
    p.angle = s.readFloat();
    p.scaleX = s.readDouble();
    p.scaleY = s.readDouble();
    p.shearX = s.readDouble();
    p.shearY = s.readDouble();
    p.perspectiveX = s.readDouble();
    p.perspectiveY = s.readDouble();
}

int writeTransformParams(BaseReadWrite& s, const XFormUtils::sXForm::Params& p)
{
    int n = s.writeFloat(p.angle);
    n += s.writeDouble(p.scaleX);
    n += s.writeDouble(p.scaleY);
    n += s.writeDouble(p.shearX);
    n += s.writeDouble(p.shearY);
    n += s.writeDouble(p.perspectiveX);
    n += s.writeDouble(p.perspectiveY);
    return n;
}

// The phase is opened before the read, so what readPlane reports counts towards this plane's share
// of the caller's stage. st.progress may be null and is passed on as it is.
PlanePtr readPlaneEntry(LayerReadState& st, const RecordReader& r, const RecordEntry& e, double share)
{
    if (st.progress)
        st.progress->beginPhase(share);
    PlanePtr plane(new PixelPlane);
    auto w = r.open(e);
    readPlane(*w, *st.file->pool, *plane.detach(), st.progress);
    return plane;
}

// The block is a record whose entries are filters, each a record of its own with fixed fields and
// perhaps a mask block. A layer without the block keeps the filter list it has.
void readSmartFilters(LayerReadState& st, SmartObjectLayer& layer, const RecordReader& r)
{
    const RecordEntry* block = r.first(kTagSmartFilters);
    if (!block)
        return;
    auto bw = r.open(*block);
    RecordReader list = beginRecord(*bw);
    std::vector<SmartObjectLayer::sSmartFilter> filters;
    for (const RecordEntry& e : list.entries) {
        // Entries with another tag are passed over, and so are empty ones, since BlockFileStruct
        // refuses a window of no bytes.
        if (e.tag != kTagSmartFilter || e.length == 0)
            continue;
        auto fw = list.open(e);
        RecordReader rec = beginRecord(*fw);
        SmartObjectLayer::sSmartFilter f;
        f.hidden = fw->readU8() != 0;
        f.filterId = readNativeString(*fw);
        f.displayName = readNativeString(*fw);
        f.parameters = readSizedBytes(*fw);
        LayerCombiner::ptr_t combiner(new LayerCombiner);
        combiner.detach()->SetMode(std::int32_t(fw->readU32()));
        combiner.detach()->SetOpacity(fw->readFloat());
        f.combiner = combiner;
        // Block offsets count from the end of the fixed fields, so the base is set once the
        // opacity, the last of them, has been read and before the mask is opened.
        rec.base = fw->pos();
        if (const RecordEntry* m = rec.first(kTagSelection)) {
            Selection::ptr_t mask(new Selection);
            auto mw = rec.open(*m);
            readSelection(*st.file, *mw, *mask.detach());
            f.mask = mask;
        }
        filters.push_back(std::move(f));
    }
    // The list is handed over whole, so an error in any filter leaves the layer's own list
    // untouched.
    layer.FiltersForEdit() = std::move(filters);
}

int writeSmartFilter(BaseReadWrite& s, TileWriter& writer, const SmartObjectLayer::sSmartFilter& f)
{
    int n = s.writeU8(f.hidden ? 1 : 0);
    n += writeNativeString(s, f.filterId);
    n += writeNativeString(s, f.displayName);
    n += writeSizedBytes(s, f.parameters);
    // A filter without a combiner is stored as mode 2 and opacity 1, and comes back with a
    // combiner holding these values.
    n += s.writeU32(std::uint32_t(f.combiner ? f.combiner->mode : 2));
    n += s.writeFloat(f.combiner ? f.combiner->opacity : 1.0f);
    EntryList entries;
    if (f.mask) {
        const int len = writeSelection(s, writer, *f.mask);
        addEntry(entries, kTagSelection, std::uint64_t(len));
        n += len;
    }
    return n + writeEntries(s, entries);
}

int writeSmartObjectHeader(BaseReadWrite& s, const OrvikLayerStruct& l, const SmartObjectLayer& so)
{
    int n = writeLayerHeader(s, l);
    // Only the presence of data decides the form: an object with no embedded bytes is written as a
    // linked one, even when its path is empty. readSmartObjectLayer branches on the same byte.
    const bool embedded = !so.embeddedData.isEmpty();
    n += s.writeU8(embedded ? 1 : 0);
    if (embedded) {
        n += writeSizedBytes(s, so.embeddedData);
    } else {
        n += writeNativeString(s, so.linkedFile.path);
        n += s.writeU64(std::uint64_t(so.linkedFile.size));
        n += s.writeU64(std::uint64_t(so.linkedFile.modified.isValid() ? so.linkedFile.modified.toMSecsSinceEpoch() : 0));
    }
    n += writeTransformParams(s, so.Placement().GetParams());
    n += s.writeDouble(so.TransformedOrigin().x);
    n += s.writeDouble(so.TransformedOrigin().y);
    n += s.writeDouble(so.GetOffset().x);
    n += s.writeDouble(so.GetOffset().y);
    n += s.writeU8((so.objectFlags() & SmartObjectLayer::FiltersOff) ? 1 : 0);
    return n;
}

int writeSmartObjectBlocks(BaseReadWrite& s, TileWriter& writer, const SmartObjectLayer& so, EntryList& entries)
{
    int n = 0;
    auto plane = [&](const PlanePtr& p, std::uint32_t tag) {
        const int len = p ? writePlane(s, writer, *p) : 0;
        addEntry(entries, tag, std::uint64_t(len));
        n += len;
    };
    // Each missing stage falls back to the one before it, and a stage that is the same plane as
    // the one before is not written. Untransformed and without filters, all three can be one
    // plane, and kTagSmartContent alone is stored.
    const PlanePtr& source = so.SourcePlane();
    const PlanePtr& transformed = so.TransformedPlane() ? so.TransformedPlane() : source;
    const PlanePtr& pixels = so.GetPixels() ? so.GetPixels() : transformed;
    plane(source, kTagSmartContent);
    if (transformed != source)
        plane(transformed, kTagSmartTransformed);
    if (pixels != transformed)
        plane(pixels, kTagContent);
    if (!so.Filters().empty()) {
        int len = 0;
        EntryList records;
        for (const SmartObjectLayer::sSmartFilter& f : so.Filters()) {
            const int k = writeSmartFilter(s, writer, f);
            records.push_back({kTagSmartFilter, std::uint64_t(k)});
            len += k;
        }
        len += writeEntries(s, records);
        addEntry(entries, kTagSmartFilters, std::uint64_t(len));
        n += len;
    }
    return n;
}

// Whether the record's blocks, laid from base, end exactly where its
// directory starts.
bool blocksMeetDirectory(BaseReadWrite& s, const RecordReader& r, qint64 base)
{
    std::uint64_t total = 0;
    for (const RecordEntry& e : r.entries) {
        // Checks the room left below the 64-bit maximum first; a wrapped total could match the
        // directory by chance.
        if (e.length > std::numeric_limits<std::uint64_t>::max() - total)
            return false;
        total += e.length;
    }
    const qint64 at = s.pos();
    seekOrThrow(s, s.size() - 4);
    const std::uint32_t n = s.readU32();
    seekOrThrow(s, at);
    // In a record of 120 bytes with n = 12 the directory starts at 104, so a base of 20 needs
    // blocks of 84 bytes in all.
    return base >= 0 && std::uint64_t(base) + total == std::uint64_t(s.size() - 4 - qint64(n));
}

} // namespace

void readAdjustLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    // The start of the code is kept to see how many bytes it took. With codeAt at 40 and the base
    // at 48, a filler was read; if the blocks fit only from 44, those last 4 bytes were the start
    // of the first block.
    const qint64 codeAt = s.pos();
    const std::uint32_t code = readAdjustmentCode(s);
    r.base = s.pos();
    // Until the writer put the filler in, a LUT record whose first block
    // began with 16 lost that word to the filler: the blocks then overrun
    // the directory by it, and fit from right after the code.
    if (code == 15 && r.base == codeAt + 8 && !blocksMeetDirectory(s, r, r.base) &&
        blocksMeetDirectory(s, r, r.base - 4))
        r.base -= 4;
    Adjustment::ptr_t adjustment;
    // A code outside 1 to 16, such as the 0 written for a layer without an adjustment, still gives
    // a layer, with a null adjustment. A code within the range that no adjustment can be made for
    // drops the record instead.
    if (code >= 1 && code <= 16) {
        const AdjustmentRecordKind* kind = adjustmentKindByCode(code);
        adjustment = kind ? createAdjustmentByType(kind->type) : Adjustment::ptr_t();
        // Kinds whose records this version does not read yet.
        if (!adjustment) {
            skipRecord(kTagAdjust);
            return;
        }
    }
    auto* layer = new AdjustLayer;
    // holder owns the layer from here on, so an error in the reads below frees it before the
    // document has seen it.
    Layer::ptr_t holder(layer);
    applyLayerHeader(*layer, *l);
    if (adjustment) {
        if (const RecordEntry* e = r.first(kTagAdjustParams)) {
            auto w = r.open(*e);
            readAdjustmentParams(*w, *adjustment.detach());
        }
    }
    layer->SetAdjustment(adjustment);
    readLayerMask(st, *layer, r, 0.0);
    readVectorMask(*layer, r);
    // Written with every other kind's effects, so read the same way.
    readLayerEffects(*layer, r);
    insertLayer(st, layer, parent, l->selected);
}

// The fixed fields are read in the order writeSmartObjectHeader puts them, then the blocks by tag.
// The layer joins the document after its planes and filters are in place, so a damaged record adds
// no layer.
void readSmartObjectLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    auto* layer = new SmartObjectLayer;
    Layer::ptr_t holder(layer);
    applyLayerHeader(*layer, *l);
    if (s.readU8() != 0) {
        layer->embeddedData = readSizedBytes(s);
    } else {
        layer->linkedFile.path = readNativeString(s);
        layer->linkedFile.size = qint64(s.readU64());
        layer->linkedFile.modified = QDateTime::fromMSecsSinceEpoch(qint64(s.readU64()), Qt::UTC);
    }
    XFormUtils::sXForm::Params params;
    readTransformParams(s, params);
    XFormUtils::sXForm placement = layer->Placement();
    placement.SetParams(params);
    layer->SetPlacement(placement);
    DPoint origin;
    origin.x = s.readDouble();
    origin.y = s.readDouble();
    DPoint offset;
    offset.x = s.readDouble();
    offset.y = s.readDouble();
    const bool filtersOff = s.readU8() != 0;
    r.base = s.pos();

    auto stage = ProgressData::scopedStage(st.progress);
    // With 4 entries each plane gets a quarter of the stage; the max keeps an empty directory from
    // dividing by zero.
    const double share = 1.0 / double(std::max<std::size_t>(1, r.entries.size()));
    readLayerMask(st, *layer, r, share);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    // The source is the one plane that must be there. The transformed plane falls back to it, and
    // pixels are set only when their own block exists, which mirrors what writeSmartObjectBlocks
    // leaves out.
    const RecordEntry* content = r.first(kTagSmartContent);
    if (!content)
        layerDamaged();
    PlanePtr source = readPlaneEntry(st, r, *content, share);
    source.detach()->setProfile(st.doc->GetProfile());
    layer->SetSourcePlane(source);
    PlanePtr transformed = source;
    if (const RecordEntry* e = r.first(kTagSmartTransformed)) {
        transformed = readPlaneEntry(st, r, *e, share);
        transformed.detach()->setProfile(st.doc->GetProfile());
    }
    layer->SetTransformedPlane(transformed, origin);
    if (const RecordEntry* e = r.first(kTagContent)) {
        PlanePtr pixels = readPlaneEntry(st, r, *e, share);
        pixels.detach()->setProfile(st.doc->GetProfile());
        layer->SetPixels(pixels);
    }
    layer->SetOffset(offset.x, offset.y);
    layer->SetFiltersOff(filtersOff);
    readSmartFilters(st, *layer, r);
    // The id for the thumbnail comes from insertLayer, so this has to run first. Missing or empty
    // pixels, or a failed conversion, cost the thumbnail and not the layer.
    const std::uint32_t id = insertLayer(st, layer, parent, l->selected);
    const PlanePtr& pixels = layer->GetPixels();
    QImage thumb;
    if (pixels && pixels->width() > 0 && tryPlaneToImage(thumb, *pixels, 256))
        st.doc->SetThumbnail(0, id, thumb, QString());
}

int writeKindHeader(BaseReadWrite& s, const OrvikLayerStruct& l)
{
    switch (l.tag) {
    case kTagAdjust: {
        const auto& layer = static_cast<const AdjustLayer&>(*l.layer);
        const Adjustment::ptr_t& a = layer.GetAdjustment();
        // A null adjustment and a type without a record kind both get code 0, which
        // readAdjustLayer turns into a layer with no adjustment.
        const AdjustmentRecordKind* kind = a ? adjustmentKindByType(a->GetType()) : nullptr;
        return writeLayerHeader(s, l) + writeAdjustmentCode(s, kind ? kind->code : 0);
    }
    case kTagSmartObject:
        return writeSmartObjectHeader(s, l, static_cast<const SmartObjectLayer&>(*l.layer));
    case kTagShapes:
    case kTagText:
    case kTagTextOnPath:
        return writeShapesTextHeader(s, l);
    default:
        return writeLayerHeader(s, l);
    }
}

// Runs after writeKindHeader, so that the blocks start at the base the reader computes. Entries
// must be added in the order the bytes are written, because offsets are derived from the lengths
// before them.
int writeKindBlocks(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l, EntryList& entries)
{
    switch (l.tag) {
    case kTagAdjust: {
        const auto& layer = static_cast<const AdjustLayer&>(*l.layer);
        const Adjustment::ptr_t& a = layer.GetAdjustment();
        if (!a)
            return 0;
        const int len = writeAdjustmentParams(s, *a);
        // Listed even when empty: the reader tells the kinds without parameters by it.
        entries.push_back({kTagAdjustParams, std::uint64_t(len)});
        return len;
    }
    case kTagSmartObject:
        return writeSmartObjectBlocks(s, writer, static_cast<const SmartObjectLayer&>(*l.layer), entries);
    case kTagShapes:
    case kTagText:
    case kTagTextOnPath:
        return writeShapesTextBlocks(s, l, entries);
    default:
        return 0;
    }
}

// The style is not kept: it is collected from the record and rendered once into pixels of the
// document's format, and the result is an ordinary raster layer.
void readStyledRasterLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    LegacyLayerStyle style;
    style.flags = s.readU32();
    style.textureScale = s.readFloat();
    style.reliefDepth = s.readFloat();
    style.fillOpacity = s.readFloat();
    style.rampShift = s.readFloat();
    style.color1 = readColor(s);
    style.color2 = readColor(s);
    r.base = s.pos();
    auto* layer = new RasterLayer;
    Layer::ptr_t holder(layer);
    applyLayerHeader(*layer, *l);
    auto stage = ProgressData::scopedStage(st.progress);
    const double share = 1.0 / double(std::max<std::size_t>(1, r.entries.size()));
    auto channel = [&](std::uint32_t current, std::uint32_t older, bool required) -> ChannelPtr {
        const RecordEntry* e = r.first(current);
        // The tag that was found decides the layout, and so whether readChannel or readChannelV1
        // runs.
        const bool isCurrent = e != nullptr;
        if (!e)
            e = r.first(older);
        if (!e) {
            if (required)
                layerDamaged();
            return {};
        }
        if (st.progress)
            st.progress->beginPhase(share);
        ChannelPtr c(new DataStorage::DataChannel);
        auto w = r.open(*e);
        if (isCurrent)
            readChannel(*w, *st.file->pool, *c.detach(), st.progress);
        else
            readChannelV1(*w, *st.file->pool, *c.detach(), st.progress);
        return c;
    };
    // A suppressed style has no content, so rendering is skipped below and the layer goes in
    // without pixels.
    if (!r.first(kTagStyleSuppressed)) {
        const RecordEntry* content = r.first(kTagStyleContent);
        if (!content)
            layerDamaged();
        style.content = readPlaneEntry(st, r, *content, share);
        style.height = channel(kTagStyleHeight, kTagOldStyleHeight, true);
        style.secondChannel = channel(kTagStyleSecond, kTagOldStyleSecond, true);
    }
    style.texture = channel(kTagStyleTexture, kTagOldStyleTexture, false);
    readLayerMask(st, *layer, r, share);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    if (style.content) {
        // The render visits every pixel, however little of the file the content took.
        checkImageSize(std::uint64_t(std::max(0, style.content->width())),
                       std::uint64_t(std::max(0, style.content->height())));
        // The target takes its channels, element type and profile from the document and only its
        // size from the content plane.
        PlanePtr pixels = PlanePtr::make(st.doc->GetChannels(), st.doc->GetElementType(), style.content->size(),
                                         st.doc->GetProfile());
        DataStorage::tBufferMgr<PixelPlane> scratch;
        style.render(*pixels.data(), scratch);
        layer->SetPixels(pixels);
    }
    insertLayer(st, layer, parent, l->selected);
}

} // namespace Orvik::Document::FileFormat
