/*
 * Turns the native format's document and layer records into the document model and back again. A
 * record consists of fixed fields, then blocks, then a directory written last; beginRecord loads
 * the directory and rewinds, the fixed fields are read in sequence, and the position after them
 * becomes the base from which entry offsets count. On reading, NativeFile::open has to run first,
 * because it registers the tile pool blocks and collects the document entries; readDocuments then
 * descends through readDocument and the recursive group reader, which share one LayerReadState. On
 * writing, the visitor first gathers the layer tree into plain structs, and the writers emit these
 * recursively while counting bytes. Field order in a reader and its writer must stay identical,
 * since nothing in the stream names the fixed fields.
 */
#include "fileformats/native/OrvikLayers.h"

#include "fileformats/native/OrvikLayerRead.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/OrvikEffects.h"
#include "fileformats/native/OrvikShapesText.h"
#include "fileformats/native/TilePool.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/ProgressData.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

// Does not return, so callers go on to use a pointer right after testing it for null with this
// call.
[[noreturn]] void layerDamaged()
{
    throwFileFormatError("Damaged file!");
}

void seekOrThrow(BaseReadWrite& s, qint64 p)
{
    if (!s.seek(p))
        throwFileFormatError("Read beyond of file!");
}

// A record's directory and the fixed fields' start.
RecordReader beginRecord(BaseReadWrite& s)
{
    // The base is left for the caller to set once the fixed fields are read. Opening an entry
    // before that would count its offset from the wrong place.
    RecordReader r;
    r.stream = &s;
    r.entries = readEntries(s);
    seekOrThrow(s, 0);
    return r;
}

int floorToInt(double v)
{
    // A NaN is the one value unequal to itself. It has to be caught here, because clamp would let
    // it through and converting it to int is undefined.
    if (!(v == v))
        return 0;
    // Floors rather than truncates, so -0.5 becomes -1 and not 0. Clamping comes before the cast
    // because an out-of-range double has no defined int value: 3e9 ends as 2147483647.
    return int(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
}

const char* kindName(std::uint32_t tag)
{
    // The results are string literals, so the pointer stays valid for callers that keep it.
    switch (tag) {
    case kTagAdjust:
        return "adjustment layers";
    case kTagShapes:
        return "shape layers";
    case kTagText:
    case 0x800009:
    case 0x800011:
        return "text layers";
    case kTagTextOnPath:
    case 0x800014:
    case 0x800015:
        return "text on path layers";
    case kTagSmartObject:
        return "smart objects";
    case kTagStyledRaster:
        return "styled layers";
    case kTagEffects:
        return "layer effects";
    default:
        return "unknown records";
    }
}

// Turns std::runtime_error alone into false. Other exceptions, such as std::bad_alloc, still reach
// the caller.
bool tryPlaneToImage(QImage& image, const PixelPlane& plane, int n)
{
    // Samples the image conversion cannot take make no image rather than fail the read.
    try {
        return DataStorage::planeToImage(image, plane, n);
    } catch (const std::runtime_error&) {
        return false;
    }
}

void skipRecord(std::uint32_t tag)
{
    qCWarning(fileFormatLog()) << "Native file: skipped" << kindName(tag) << QString::number(tag, 16);
}

// ---- reading layers ----

OrvikLayerRef readLayerHeader(BaseReadWrite& s)
{
    // Reads the fields in exactly the order writeLayerHeader emits them. The mask, effects and
    // fill opacity are not among them: they sit in blocks of their own, found through the
    // directory.
    OrvikLayerRef l = makeOrvikLayerStruct();
    l->id = std::int32_t(s.readU32());
    l->name = readNativeString(s);
    l->flags = s.readU32();
    l->locks = s.readU32();
    l->offset.x = std::int32_t(s.readU32());
    l->offset.y = std::int32_t(s.readU32());
    // The size has to be consumed to keep the stream in step, although applyLayerHeader does not
    // pass it on to the layer.
    l->size.x = std::int32_t(s.readU32());
    l->size.y = std::int32_t(s.readU32());
    l->blendChannels = readNativeChannelSet(s);
    l->blendMode = std::int32_t(s.readU32());
    l->opacity = s.readFloat();
    for (auto& b : l->blendIf)
        b = s.readU8();
    l->selected = s.readU8() != 0;
    return l;
}

// Installs a new combiner, so it has to run before readLayerEffects, which adds the fill opacity
// to the combiner it finds. In the other order the fill opacity would be lost.
void applyLayerHeader(Layer& layer, const OrvikLayerStruct& l)
{
    layer.SetId(std::uint32_t(l.id));
    layer.SetName(l.name);
    layer.SetFlags(l.flags);
    layer.SetLocks(l.locks);
    layer.SetOffset(l.offset);
    layer.SetBlendChannels(l.blendChannels);
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    combiner.detach()->SetMode(l.blendMode);
    combiner.detach()->SetOpacity(l.opacity);
    layer.SetCombiner(combiner);
    static const std::uint8_t neutral[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    // A filter object is attached just when one of the eight bytes differs from the neutral
    // ranges. With a first byte of 10 instead of 0 the layer gets a filter: bytes 0 to 3 for this
    // layer, 4 to 7 for the underlying one.
    if (!std::equal(l.blendIf, l.blendIf + 8, neutral)) {
        LayerCombinerFilter::ptr_t filter(new LayerCombinerFilter);
        std::copy(l.blendIf, l.blendIf + 4, filter.detach()->thisLayer);
        std::copy(l.blendIf + 4, l.blendIf + 8, filter.detach()->underlying);
        layer.SetCombinerFilter(filter);
    }
}

// Prefers the current mask block and falls back to the old one, which needs the V1 channel reader.
// The progress phase begins after a block was found, so a layer without a mask uses up none of the
// caller's share.
void readLayerMask(LayerReadState& st, Layer& layer, const RecordReader& r, double weight)
{
    const RecordEntry* e = r.first(kTagLayerMask);
    const bool current = e != nullptr;
    if (!e)
        e = r.first(kTagOldMask);
    if (!e)
        return;
    if (st.progress)
        st.progress->beginPhase(weight);
    auto w = r.open(*e);
    ChannelPtr mask(new DataChannel);
    if (current)
        readChannel(*w, *st.file->pool, *mask.detach(), st.progress);
    else
        readChannelV1(*w, *st.file->pool, *mask.detach(), st.progress);
    // An empty channel is not attached, and the offset block below is then ignored too.
    if (mask->width() > 0 && mask->height() > 0)
        layer.SetMask(mask);
    // The writer omits this block when both offsets are 0, so its absence is normal and leaves the
    // layer's mask offset as it was.
    const RecordEntry* at = r.first(kTagMaskOffset);
    if (!at || !layer.GetMask())
        return;
    auto p = r.open(*at);
    const auto x = std::int32_t(p->readU32());
    const auto y = std::int32_t(p->readU32());
    layer.SetMaskOffset(IPoint{x, y});
}

// Needs the id that insertLayer returned, so it runs after the insertion. Mask thumbnails are
// filed under 1, those of the pixels under 0. A mask that cannot be rendered just gets no
// thumbnail.
void maskThumbnail(LayerReadState& st, std::uint32_t id, const Layer& layer)
{
    if (!layer.GetMask())
        return;
    QImage image;
    if (DataStorage::channelToImage(image, *layer.GetMask(), Qt::white, 256))
        st.doc->SetThumbnail(1, id, image, QString());
}

void readVectorMask(Layer& layer, const RecordReader& r)
{
    if (const RecordEntry* e = r.first(kTagVectorMask)) {
        auto w = r.open(*e);
        DocPath::ptr_t path(new DocPath);
        readPathBody(*w, *path.detach());
        layer.SetVectorMask(path);
    }
}

// The layer's style: its effects and the fill opacity of its combiner.
void readLayerEffects(Layer& layer, const RecordReader& r)
{
    if (const RecordEntry* e = r.first(kTagEffects)) {
        auto w = r.open(*e);
        readEffectsBlock(*w, layer);
    }
    if (const RecordEntry* e = r.first(kTagFillOpacity)) {
        auto w = r.open(*e);
        const float fill = w->readFloat();
        // Changes the combiner that applyLayerHeader made, so mode and opacity survive. A new one
        // is created just for a layer that has none.
        LayerCombiner::ptr_t combiner = layer.GetCombiner();
        if (!combiner)
            combiner.reset(new LayerCombiner);
        combiner.detach()->SetFillOpacity(fill);
        layer.SetCombiner(combiner);
    }
}

namespace {

// Merges source into target recursively: matching subsections are merged instead of replaced, and
// the source's entries are then set on the target. Target entries with names the source lacks stay
// as they are.
void mergeMetaSection(MetaDataSection& target, const MetaDataSection& source, int depth = 0)
{
    // Bounds the recursion for deeply nested input: depths 0 to 64 are accepted, and 65 counts as
    // damage.
    if (depth > 64)
        layerDamaged();
    for (const MetaDataSection::ptr_t& sub : source.Subsections()) {
        if (!sub)
            continue;
        MetaDataSection::ptr_t& slot = target.SubsectionForEdit(sub->Name().constData());
        if (slot)
            mergeMetaSection(*slot.detach(), *sub, depth + 1);
    }
    for (const auto& [name, value] : source.Entries())
        target.SetValue(name, value);
}

} // namespace

std::uint32_t insertLayer(LayerReadState& st, Layer* layer, std::uint32_t parent, bool selected)
{
    // Callers already hold the same raw pointer in a smart pointer of their own. This second
    // wrapping relies on the reference count living in the layer itself; with a separate count the
    // layer would be deleted twice.
    Layer::ptr_t added(layer);
    const std::uint32_t id = st.doc->AddLayer(added, parent, 0, LayerGroup::Above);
    // An id of 0 means the layer was not added, so it must not enter the list of selected ids.
    if (selected && id != 0)
        st.selected->push_back(id);
    return id;
}

namespace {

void readRasterLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    // The stream now stands right behind the fixed fields, which is where entry offsets start.
    // This must come before r.open is used.
    r.base = s.pos();
    auto* layer = new RasterLayer;
    // Owns the layer from here on, so a damaged block that throws before the insertion does not
    // leak it.
    Layer::ptr_t holder(layer);
    applyLayerHeader(*layer, *l);
    auto stage = ProgressData::scopedStage(st.progress);
    // Divides the progress evenly over the directory entries: with 4 entries, content and mask get
    // 0.25 apiece. The max keeps an empty directory from dividing by zero.
    const double share = 1.0 / double(std::max<std::size_t>(1, r.entries.size()));
    const RecordEntry* content = r.first(kTagContent);
    // Pixel content is required even for an empty layer. VisitRasterLayer keeps to this by
    // supplying a 0 by 0 plane.
    if (!content)
        layerDamaged();
    if (st.progress)
        st.progress->beginPhase(share);
    PlanePtr plane(new PixelPlane);
    {
        auto w = r.open(*content);
        readPlane(*w, *st.file->pool, *plane.detach(), st.progress);
    }
    // The document's profile must be known by now, which is why readDocument sets it before
    // reading the layer tree. It is set before the plane is shared with the layer, as a later
    // detach could split the two.
    plane.detach()->setProfile(st.doc->GetProfile());
    layer->SetPixels(plane);
    readLayerMask(st, *layer, r, share);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    const std::uint32_t id = insertLayer(st, layer, parent, l->selected);
    QImage thumb;
    // A plane of zero width has nothing to render, and one that cannot be converted simply leaves
    // the layer without a thumbnail.
    if (plane->width() > 0 && tryPlaneToImage(thumb, *plane, 256))
        st.doc->SetThumbnail(0, id, thumb, QString());
    maskThumbnail(st, id, *layer);
}

// Reads one group record and, by recursion, the layers below it. Its own properties come first,
// because the group must be in the tree before its children can name it as parent. The depth limit
// keeps nested records from exhausting the call stack.
void readGroupLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent, int depth)
{
    if (depth > kMaxGroupDepth)
        layerDamaged();
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    r.base = s.pos();
    // 0 stands for the top of the document. It stays 0 for the root record, whose children are
    // therefore inserted without a group around them.
    std::uint32_t g = 0;
    // Only the document's root record has id 0 at the top.
    if (l->id != 0 || depth > 0) {
        auto* group = new LayerGroup;
        Layer::ptr_t holder(group);
        applyLayerHeader(*group, *l);
        // The weight is 0 because the group's own progress stage opens further down and is divided
        // among its entries there.
        readLayerMask(st, *group, r, 0.0);
        readVectorMask(*group, r);
        readLayerEffects(*group, r);
        g = insertLayer(st, group, parent, l->selected);
        maskThumbnail(st, g, *group);
        // An id of 0 means the insertion failed. Going on would hang the children at the top of
        // the document instead of in this group.
        if (g == 0)
            layerDamaged();
    }
    auto stage = ProgressData::scopedStage(st.progress);
    const double share = 1.0 / double(std::max<std::size_t>(1, r.entries.size()));
    // Entries are taken in directory order and inserted one by one, so the order of siblings in
    // the tree follows from the order of the records.
    for (const RecordEntry& e : r.entries) {
        if (e.length == 0)
            continue;
        switch (e.tag) {
        case kTagGroup: {
            if (st.progress)
                st.progress->beginPhase(share);
            auto w = r.open(e);
            readGroupLayer(st, *w, g, depth + 1);
            break;
        }
        case kTagRaster: {
            if (st.progress)
                st.progress->beginPhase(share);
            auto w = r.open(e);
            readRasterLayer(st, *w, g);
            break;
        }
        case kTagAdjust:
        case kTagSmartObject:
        case kTagStyledRaster: {
            if (st.progress)
                st.progress->beginPhase(share);
            auto w = r.open(e);
            if (e.tag == kTagAdjust)
                readAdjustLayer(st, *w, g);
            else if (e.tag == kTagSmartObject)
                readSmartObjectLayer(st, *w, g);
            else
                readStyledRasterLayer(st, *w, g);
            break;
        }
        case kTagShapes:
        case kTagOldText:
        case kTagOldText2:
        case kTagText:
        case kTagOldTextOnPath:
        case kTagOldTextOnPath2:
        case kTagTextOnPath: {
            if (st.progress)
                st.progress->beginPhase(share);
            auto w = r.open(e);
            // One reader serves several tags for text and for text on a path, so the tag is handed
            // on with the stream.
            if (e.tag == kTagShapes)
                readShapesLayer(st, *w, g);
            else if (e.tag == kTagText || e.tag == kTagOldText || e.tag == kTagOldText2)
                readTextLayer(st, *w, e.tag, g);
            else
                readTextOnPathLayer(st, *w, e.tag, g);
            break;
        }
        // Also reached by the group's own mask, vector mask and effects entries, which were dealt
        // with above, and by tags not listed here, which are passed over without an error.
        default:
            break;
        }
    }
    // Runs once per tree, after the root record's entries have all been read and the layers are in
    // place. Nested calls have a depth above 0 and skip it.
    if (g == 0 && depth == 0)
        resolvePathLinks(*st.doc);
}

} // namespace

void readSelection(NativeFile& f, BaseReadWrite& s, Selection& sel)
{
    RecordReader r = beginRecord(s);
    sel.SetName(readNativeString(s));
    const std::uint32_t flags = s.readU32();
    // Takes bit 0 alone from the file and keeps the selection's other bits: stored flags 0x7 on a
    // selection holding 0x8 give 0x9.
    sel.SetFlags((sel.GetFlags() & ~1u) | (flags & 1u));
    const IPoint offset{std::int32_t(s.readU32()), std::int32_t(s.readU32())};
    IRect bounds;
    bounds.left = std::int32_t(s.readU32());
    bounds.top = std::int32_t(s.readU32());
    bounds.right = std::int32_t(s.readU32());
    bounds.bottom = std::int32_t(s.readU32());
    r.base = s.pos();
    // The file holds whole numbers, so the current offset is floored for the comparison. An offset
    // of 2.5 against a stored 2 counts as equal and keeps its fraction.
    if (offset.x != floorToInt(sel.GetOffset().x) || offset.y != floorToInt(sel.GetOffset().y)) {
        sel.SetOffset(offset);
        sel.SetFlags(sel.GetFlags() | 0xC);
    }
    sel.SetBounds(bounds, true);
    // Has to follow both the offset and the bounds. It clears bits 0x2 and 0x4, so the 0x4 of the
    // 0xC set above goes away again.
    sel.SetFlags(sel.GetFlags() & ~6u);
    const RecordEntry* e = r.first(kTagChannel);
    const bool current = e != nullptr;
    if (!e)
        e = r.first(kTagOldChannel);
    // Without a channel block the selection consists of its bounds alone.
    if (!e)
        return;
    auto w = r.open(*e);
    ChannelPtr c(new DataChannel);
    if (current)
        readChannel(*w, *f.pool, *c.detach(), nullptr);
    else
        readChannelV1(*w, *f.pool, *c.detach(), nullptr);
    if (c->width() > 0 && c->height() > 0) {
        sel.SetChannel(c);
        QImage image;
        if (DataStorage::channelToImage(image, *c, Qt::white, 256))
            sel.SetThumbnail(image, QString());
    }
}

namespace {

// Returns the first unused path id at or above the given one: with 2 and 3 taken, a start at 2
// gives 4.
std::int32_t freePathId(const DocumentData& doc, std::int32_t from)
{
    std::int32_t id = from;
    while (doc.FindPath(id))
        ++id;
    return id;
}

// Builds one document in a fixed order: size and sample type, metadata and profile, layer tree,
// selections, paths, active layers. Layers depend on the profile, and the active layers on ids
// handed out while the tree is read.
void readDocument(NativeFile& f, const RecordEntry& entry, DocumentList& list, ProgressData* progress)
{
    auto w = f.top.open(entry);
    BaseReadWrite& s = *w;
    RecordReader r = beginRecord(s);
    const QString name = readNativeString(s);
    const std::uint32_t width = s.readU32();
    const std::uint32_t height = s.readU32();
    const ChannelSet channels = readNativeChannelSet(s);
    // The byte is signed, so a stored 0xFF reads as -1.
    const int type = std::int8_t(s.readU8());
    const std::uint32_t activeSelection = s.readU32();
    std::uint32_t activePath = 0;
    // Old document records lack this field. Reading it for them would move the base by four bytes
    // and misplace their blocks.
    if (entry.tag == kTagDocument)
        activePath = s.readU32();
    r.base = s.pos();
    // Checked before the values reach the document, so oversized dimensions never lead to an
    // allocation. A side of 0 is accepted; a sample type of 0 is not.
    if (width > kNativeMaxSide || height > kNativeMaxSide || type == 0 || type < DataStorage::kTypeDouble)
        layerDamaged();

    DocumentData::ptr_t document(new DocumentData);
    DocumentData* doc = document.data();
    // The document keeps just the tracked channels, while the full set from the file goes on to
    // choose the colour model for the profile below.
    doc->SetChannels(ChannelSet(channels.bits() & DataStorage::kTrackedMask));
    doc->SetElementType(type);
    doc->SetSize(int(width), int(height));
    MetaData::ptr_t metadata(new MetaData);
    if (const RecordEntry* e = r.first(kTagDocMeta)) {
        auto mw = r.open(*e);
        readMetaDataBlock(*mw, *f.pool, metadata);
    }
    doc->SetMetaData(metadata);
    DataStorage::ProfileRef profile;
    if (const RecordEntry* e = r.first(kTagProfile)) {
        auto pw = r.open(*e);
        readProfileBlock(*pw, profile);
    }
    // Also runs when there is no profile block, as in files written without keepProfile; the
    // profile passed in is then empty.
    adoptBuiltInProfile(&profile, colorModelOfSet(channels));
    doc->SetProfile(profile);

    const RecordEntry* root = r.first(kTagGroup);
    if (!root)
        layerDamaged();
    std::vector<std::uint32_t> selected;
    LayerReadState st{&f, doc, &selected, progress};
    {
        auto rw = r.open(*root);
        readGroupLayer(st, *rw, 0, 0);
    }
    std::uint32_t previous = 0;
    std::int32_t keptSelection = 0;
    for (const RecordEntry& e : r.entries) {
        if (e.tag != kTagSelection || e.length == 0)
            continue;
        Selection::ptr_t sel(new Selection);
        auto sw = r.open(e);
        readSelection(f, *sw, *sel.detach());
        // AddSelection receives the id of the selection added before, and returns the id for this
        // one. Reading in directory order thus keeps the selections in sequence.
        previous = doc->AddSelection(sel, previous, 2);
        // The stored active id counts just when a selection really received it; otherwise the
        // document ends up with active selection 0.
        if (previous == activeSelection && activeSelection != 0)
            keptSelection = std::int32_t(previous);
    }
    doc->SetActiveSelection(keptSelection);
    if (entry.tag == kTagDocument) {
        std::int32_t previousPath = 0;
        std::int32_t keptPath = 0;
        for (const RecordEntry& e : r.entries) {
            if ((e.tag != kTagPath && e.tag != kTagFirstPath) || e.length == 0)
                continue;
            DocPath::ptr_t path(new DocPath);
            auto pw = r.open(e);
            readPathBody(*pw, *path.detach());
            // Ids are assigned anew. The first record tagged kTagFirstPath gets 1 and others take
            // the lowest free id from 2 up, so a first path and two more become 1, 2 and 3. A
            // second kTagFirstPath record is numbered like the others.
            path.detach()->id = (e.tag == kTagFirstPath && !doc->FindPath(1)) ? 1 : freePathId(*doc, 2);
            previousPath = doc->AddPath(path, true, previousPath, 2);
            if (activePath != 0 && previousPath == std::int32_t(activePath))
                keptPath = previousPath;
        }
        doc->SetActivePath(keptPath);
    }
    // With nothing selected in the file, the document's own active layers are left alone.
    if (!selected.empty()) {
        ActiveLayers active = doc->GetActiveLayers();
        active.ids = selected;
        doc->SetActiveLayers(active);
    }
    // Comes last, so a document whose reading throws does not appear in the list half built.
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), name});
}

} // namespace

OrvikLayerRef makeOrvikLayerStruct()
{
    return std::make_shared<OrvikLayerStruct>();
}

// ---- the visitor ----

OrvikLayerVisitor::OrvikLayerVisitor(const std::vector<std::uint32_t>* activeIds)
    : LayerVisitor(true, false), m_ActiveIds(activeIds)
{
}

OrvikLayerVisitor::~OrvikLayerVisitor() = default;

// Copies what all layer kinds have in common. Blend and filter fields are overwritten just when
// the layer has such an object, so a value set by the caller beforehand acts as the default.
void OrvikLayerVisitor::fillCommonFields(OrvikLayerStruct& s, Layer& layer)
{
    s.id = std::int32_t(layer.GetId());
    s.name = layer.GetName();
    s.flags = layer.GetFlags();
    s.locks = layer.GetLocks();
    s.offset = IPoint{floorToInt(layer.GetOffset().x), floorToInt(layer.GetOffset().y)};
    if (const PlanePtr& pixels = layer.GetPixels())
        s.size = IPoint{pixels->width(), pixels->height()};
    s.blendChannels = layer.GetBlendChannels();
    if (const LayerCombiner::ptr_t& c = layer.GetCombiner()) {
        s.blendMode = c->mode;
        s.opacity = c->opacity;
        s.fillOpacity = c->fillOpacity;
    }
    if (const LayerCombinerFilter::ptr_t& f = layer.GetCombinerFilter()) {
        std::copy(f->thisLayer, f->thisLayer + 4, s.blendIf);
        std::copy(f->underlying, f->underlying + 4, s.blendIf + 4);
    }
    // A null list of active ids means that no layer is marked as selected.
    s.selected = m_ActiveIds &&
                 std::find(m_ActiveIds->begin(), m_ActiveIds->end(), layer.GetId()) != m_ActiveIds->end();
    s.effects = layer.GetEffects();
    s.mask = layer.GetMask();
    if (s.mask)
        s.maskOffset = IPoint{floorToInt(layer.GetMaskOffset().x), floorToInt(layer.GetMaskOffset().y)};
    s.vectorMask = layer.GetVectorMask();
}

// Adds the record to the innermost open group. With no group open it is dropped, so layers have to
// be visited between EnterGroup and LeaveGroup.
void OrvikLayerVisitor::append(const OrvikLayerRef& s)
{
    if (!m_Stack.empty())
        m_Stack.back()->push_back(s);
}

void OrvikLayerVisitor::EnterGroup(LayerGroup* group)
{
    OrvikLayerRef s = makeOrvikLayerStruct();
    s->tag = kTagGroup;
    // Set before fillCommonFields so that it holds for a group without a combiner; a combiner's
    // mode replaces it.
    s->blendMode = 1;
    fillCommonFields(*s, *group);
    // The first group with id 0 becomes the root. Other groups are appended to the group open
    // around them, which is why this happens before the push below.
    if (group->GetId() != 0 || root) {
        append(s);
    } else {
        root = s;
    }
    // The stack holds a bare pointer into the record, so the root or a parent's list has to own
    // the record until LeaveGroup. The record itself lies on the heap, so a growing parent list
    // does not move it.
    m_Stack.push_back(&s->children);
}

void OrvikLayerVisitor::LeaveGroup(LayerGroup*)
{
    if (!m_Stack.empty())
        m_Stack.pop_back();
}

void OrvikLayerVisitor::VisitRasterLayer(RasterLayer* layer)
{
    OrvikLayerRef s = makeOrvikLayerStruct();
    s->tag = kTagRaster;
    fillCommonFields(*s, *layer);
    // Content may be null or have no channels. A 0 by 0 plane then replaces it, because
    // readRasterLayer takes a raster record without content for damage.
    s->content = layer->GetPixels();
    if (!s->content || s->content->channelCount() == 0) {
        // A plane block needs a channel: alpha alone for a document without channels.
        const ChannelSet channels = emptyChannels.isEmpty() ? ChannelSet(1u << DataStorage::kChAlpha) : emptyChannels;
        s->content = PlanePtr::make(channels, emptyType, ISize{0, 0});
    }
    append(s);
}

void OrvikLayerVisitor::unsupportedKind(Layer*, std::uint32_t tag, const char* what)
{
    Q_UNUSED(tag);
    const QString name = QString::fromLatin1(what);
    // Keeps one mention per kind, however many such layers the document has.
    if (!unsupported.contains(name))
        unsupported << name;
}

void OrvikLayerVisitor::VisitAdjustLayer(AdjustLayer* l)
{
    const Adjustment::ptr_t& a = l->GetAdjustment();
    // An adjustment with no record kind is reported and left out of the tree. A layer with no
    // adjustment at all is still recorded.
    if (a && !adjustmentKindByType(a->GetType())) {
        unsupportedKind(l, kTagAdjust, kindName(kTagAdjust));
        return;
    }
    OrvikLayerRef s = makeOrvikLayerStruct();
    s->tag = kTagAdjust;
    fillCommonFields(*s, *l);
    s->layer = Layer::ptr_t(l);
    append(s);
}
void OrvikLayerVisitor::generatedKind(Layer* l, std::uint32_t tag)
{
    OrvikLayerRef s = makeOrvikLayerStruct();
    s->tag = tag;
    fillCommonFields(*s, *l);
    // Holding the layer itself is what makes writeLayerRecord use writeKindHeader and
    // writeKindBlocks, which take the fields particular to the kind from it.
    s->layer = Layer::ptr_t(l);
    append(s);
}
void OrvikLayerVisitor::VisitShapesLayer(ShapesLayer* l)
{
    generatedKind(l, kTagShapes);
}
void OrvikLayerVisitor::VisitTextLayer(TextLayer* l)
{
    generatedKind(l, kTagText);
}
void OrvikLayerVisitor::VisitTextOnPathLayer(TextOnPathLayer* l)
{
    generatedKind(l, kTagTextOnPath);
}
void OrvikLayerVisitor::VisitSmartObjectLayer(SmartObjectLayer* l)
{
    OrvikLayerRef s = makeOrvikLayerStruct();
    s->tag = kTagSmartObject;
    fillCommonFields(*s, *l);
    s->layer = Layer::ptr_t(l);
    append(s);
}

// ---- writers ----

int writeLayerHeader(BaseReadWrite& s, const OrvikLayerStruct& l)
{
    // The order here is the file layout and has to match readLayerHeader field by field. The
    // result is the number of bytes written, from which the callers work out entry lengths.
    int n = s.writeU32(std::uint32_t(l.id));
    n += writeNativeString(s, l.name);
    n += s.writeU32(l.flags);
    n += s.writeU32(l.locks);
    n += s.writeU32(std::uint32_t(l.offset.x));
    n += s.writeU32(std::uint32_t(l.offset.y));
    n += s.writeU32(std::uint32_t(l.size.x));
    n += s.writeU32(std::uint32_t(l.size.y));
    n += writeNativeChannelSet(s, l.blendChannels);
    n += s.writeU32(std::uint32_t(l.blendMode));
    n += s.writeFloat(l.opacity);
    n += s.writeBytes(l.blendIf, 8);
    n += s.writeU8(l.selected ? 1 : 0);
    return n;
}

namespace {

int writeLayerRecord(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l, int* headerLength);

// Whether the record is an adjustment layer of the LUT code (15).
bool hasLutCode(const OrvikLayerStruct& l)
{
    // The tag is tested before the cast below: the layer may be of another kind, and the tag is
    // what shows that it is an AdjustLayer.
    if (!l.layer || l.tag != kTagAdjust)
        return false;
    const Adjustment::ptr_t& a = static_cast<const AdjustLayer&>(*l.layer).GetAdjustment();
    const AdjustmentRecordKind* kind = a ? adjustmentKindByType(a->GetType()) : nullptr;
    return kind && kind->code == 15;
}

} // namespace

// Writes a record directly unless it has the LUT code. Those go through memory first, since the
// need for a filler shows only once the bytes behind the header exist.
int writeLayer(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l)
{
    if (!hasLutCode(l))
        return writeLayerRecord(s, writer, l, nullptr);
    // Readers take a 16 right after the LUT code for a filler of older
    // writers. When the record's first field after the code is 16 (a mask
    // 16 wide, say) that filler is written, so the field keeps its place.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    OrvikFileStruct scratch(&buffer);
    // The scratch stream must use the target's codec, or the blocks copied over would be encoded
    // differently from the rest of the file.
    OrvikFileStruct::setCodecById(scratch, OrvikFileStruct::codecIdOf(s));
    int header = 0;
    const int n = writeLayerRecord(scratch, writer, l, &header);
    int filler = 0;
    // Looks at the four bytes right behind the header. With a header of 60 bytes and a 16 at bytes
    // 60 to 63, another 16 is inserted at 60, the reader drops that one, and the real field
    // follows. The length test prevents reading past the end.
    if (n >= header + 4 && qFromLittleEndian<std::uint32_t>(bytes.constData() + header) == 16) {
        s.writeBytes(bytes.constData(), header);
        filler = s.writeU32(16);
        s.writeBytes(bytes.constData() + header, n - header);
    } else {
        s.writeBytes(bytes.constData(), n);
    }
    // The filler belongs in the result, because the parent's directory records this length. The
    // record's own directory was written without counting it.
    return n + filler;
}

namespace {

int writeLayerRecord(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l, int* headerLength)
{
    // Reports the header length separately, since writeLayer has to know where the first block
    // begins.
    int n = l.layer ? writeKindHeader(s, l) : writeLayerHeader(s, l);
    if (headerLength)
        *headerLength = n;
    // addEntry gets a tag and a length but no position, so entries have to be added in the order
    // in which their blocks are written, with no unrecorded bytes between them.
    EntryList entries;
    int len;
    if (l.mask) {
        len = writeChannel(s, writer, *l.mask);
        addEntry(entries, kTagLayerMask, std::uint64_t(len));
        n += len;
        // The offset is stored just for a mask that produced bytes and is not at 0, 0;
        // readLayerMask copes with its absence.
        if (len != 0 && (l.maskOffset.x != 0 || l.maskOffset.y != 0)) {
            len = s.writeU32(std::uint32_t(l.maskOffset.x));
            len += s.writeU32(std::uint32_t(l.maskOffset.y));
            addEntry(entries, kTagMaskOffset, std::uint64_t(len));
            n += len;
        }
    }
    if (l.vectorMask) {
        len = writePathBody(s, *l.vectorMask);
        addEntry(entries, kTagVectorMask, std::uint64_t(len));
        n += len;
    }
    if (!l.effects.empty()) {
        len = writeEffectsBlock(s, l.effects);
        addEntry(entries, kTagEffects, std::uint64_t(len));
        n += len;
    }
    if (l.fillOpacity != 1.0f) {
        len = s.writeFloat(l.fillOpacity);
        addEntry(entries, kTagFillOpacity, std::uint64_t(len));
        n += len;
    }
    if (l.content) {
        len = writePlane(s, writer, *l.content);
        addEntry(entries, kTagContent, std::uint64_t(len));
        n += len;
    }
    if (l.layer)
        n += writeKindBlocks(s, writer, l, entries);
    // Children follow the group's own blocks and go through writeLayer again, so LUT layers in
    // nested groups get their filler too. The child's tag in the directory is what readGroupLayer
    // switches on.
    for (const OrvikLayerRef& child : l.children) {
        len = writeLayer(s, writer, *child);
        addEntry(entries, child->tag, std::uint64_t(len));
        n += len;
    }
    return n + writeEntries(s, entries);
}

} // namespace

int writeSelection(BaseReadWrite& s, TileWriter& writer, const Selection& sel)
{
    int n = writeNativeString(s, sel.GetName());
    n += s.writeU32(sel.GetFlags());
    // Offsets are floored just as readSelection floors the value it compares them with, so
    // negative fractions agree: -0.5 is stored as -1.
    n += s.writeU32(std::uint32_t(floorToInt(sel.GetOffset().x)));
    n += s.writeU32(std::uint32_t(floorToInt(sel.GetOffset().y)));
    const IRect b = sel.CurrentBounds();
    n += s.writeU32(std::uint32_t(b.left));
    n += s.writeU32(std::uint32_t(b.top));
    n += s.writeU32(std::uint32_t(b.right));
    n += s.writeU32(std::uint32_t(b.bottom));
    EntryList entries;
    if (const ChannelPtr& c = sel.Channel()) {
        const int len = writeChannel(s, writer, *c);
        addEntry(entries, kTagChannel, std::uint64_t(len));
        n += len;
    }
    return n + writeEntries(s, entries);
}

int writeDocument(BaseReadWrite& s, TileWriter& writer, const OrvikDocumentStruct& d, bool keepExif,
                  bool keepProfile)
{
    // Checked before the first byte is written, so a document too large for the format leaves no
    // partial record behind.
    checkNativeSides(d.width, d.height);
    int n = writeNativeString(s, d.name);
    n += s.writeU32(d.width);
    n += s.writeU32(d.height);
    n += writeNativeChannelSet(s, d.channels);
    n += s.writeU8(std::uint8_t(std::int8_t(d.sampleType)));
    n += s.writeU32(d.activeSelectionId);
    // Written without condition, so the record has to be listed under kTagDocument, the tag for
    // which readDocument expects this field.
    n += s.writeU32(d.activePathId);
    EntryList entries;
    int len = writeMetaDataBlock(s, writer, d.metadata.data(), keepExif);
    addEntry(entries, kTagDocMeta, std::uint64_t(len));
    n += len;
    if (keepProfile) {
        len = writeProfileBlock(s, d.profile);
        addEntry(entries, kTagProfile, std::uint64_t(len));
        n += len;
    }
    // readDocument takes a missing group record for damage, so a document that is to be read back
    // needs a root.
    if (d.root) {
        len = writeLayer(s, writer, *d.root);
        addEntry(entries, kTagGroup, std::uint64_t(len));
        n += len;
    }
    for (const Selection::ptr_t& sel : d.selections) {
        if (!sel)
            continue;
        len = writeSelection(s, writer, *sel);
        addEntry(entries, kTagSelection, std::uint64_t(len));
        n += len;
    }
    for (const DocPath::ptr_t& p : d.paths) {
        if (!p)
            continue;
        len = writePathBody(s, *p);
        // Path 1 gets a tag of its own, which lets readDocument give it id 1 again.
        addEntry(entries, p->id == 1 ? kTagFirstPath : kTagPath, std::uint64_t(len));
        n += len;
    }
    return n + writeEntries(s, entries);
}

// ---- top level ----

void NativeFile::open(BaseReadWrite* w, TilePool* tilePool)
{
    window = w;
    pool = tilePool;
    top = beginRecord(*w);
    activeIndex = w->readU16();
    top.base = w->pos();
    documents.clear();
    bool old = false;
    for (const RecordEntry& e : top.entries)
        old = old || (e.tag == kTagOldDocument && e.length > 0);
    // The list points into top.entries and is valid just as long as that list is not changed.
    for (const RecordEntry& e : top.entries)
        if ((e.tag == kTagOldDocument || e.tag == kTagDocument) && e.length > 0)
            documents.push_back(&e);
    (void)old;
    if (pool) {
        for (const RecordEntry& e : top.entries) {
            // The pool works with positions in the file, so the base is added: a base of 100 and
            // an offset of 40 give 140. The last argument tells current blocks from old ones.
            if ((e.tag == kTagPool || e.tag == kTagOldPool) && e.length > 0)
                pool->addBlock(top.base + qint64(e.offset), qint64(e.length), e.tag == kTagPool);
        }
    }
}

// Returns false when the file has no preview at all, whereas a preview that is present but cannot
// be rendered counts as damage. The plane branch dereferences the pool, so open must have been
// given one.
bool readPreview(NativeFile& f, QImage& image, int n)
{
    if (const RecordEntry* e = f.top.first(kTagPreview)) {
        PixelPlane plane;
        auto w = f.top.open(*e);
        readPlane(*w, *f.pool, plane, nullptr);
        if (!tryPlaneToImage(image, plane, n))
            layerDamaged();
        return true;
    }
    // Older files keep a JPEG.
    if (const RecordEntry* e = f.top.first(kTagJpegThumbnail)) {
        auto w = f.top.open(*e);
        PixelPlane plane;
        // The library's own texts stay out of the native format's messages.
        try {
            JpegFileStruct jpeg(*w, 0);
            jpeg.readHeader(true, false);
            jpeg.readImage(plane, 1, false, 1, nullptr);
        } catch (const FileFormatError&) {
            layerDamaged();
        }
        if (!tryPlaneToImage(image, plane, n))
            layerDamaged();
        return true;
    }
    return false;
}

void readDocuments(NativeFile& f, DocumentList& list, ProgressData* progress)
{
    if (f.documents.empty())
        layerDamaged();
    QImage preview;
    // The older JPEG thumbnails were made for 160 pixels.
    const bool hasPreview = readPreview(f, preview, f.top.first(kTagPreview) ? 256 : 160);
    auto stage = ProgressData::scopedStage(progress);
    // The list was built with the same conditions as the loop uses, so the shares add up to 1; it
    // was checked for being empty above, so there is no division by zero.
    const double share = 1.0 / double(f.documents.size());
    for (const RecordEntry& e : f.top.entries) {
        if (e.length == 0)
            continue;
        if (e.tag == kTagDocument || e.tag == kTagOldDocument) {
            if (progress)
                progress->beginPhase(share);
            readDocument(f, e, list, progress);
        } else if (e.tag == kTagFileMeta) {
            MetaData::ptr_t meta(new MetaData);
            auto w = f.top.open(e);
            readMetaDataBlock(*w, *f.pool, meta);
            list.privateData = meta;
        }
    }
    const int count = int(list.snapshots.documents.size());
    // An active index past the end gives -1, meaning no current document: with 2 documents,
    // indexes 0 and 1 are kept and 2 is not.
    list.snapshots.current = f.activeIndex < count ? int(f.activeIndex) : -1;
    if (hasPreview) {
        // Runs after the current index is set, because current() depends on it. Id 0 files the
        // preview under the document as a whole.
        if (DocumentData* doc = list.current())
            doc->SetThumbnail(0, 0, preview, QString());
    }
}

// Reads the leading fields without loading the directory or any blocks. On a false result the size
// and channels have already been stored in the output arguments.
bool readDocumentHeader(NativeFile& f, const RecordEntry& e, std::uint32_t& w, std::uint32_t& h,
                        ChannelSet& channels, int& sampleType)
{
    auto win = f.top.open(e);
    seekOrThrow(*win, 0);
    readNativeString(*win);
    w = win->readU32();
    h = win->readU32();
    channels = readNativeChannelSet(*win);
    sampleType = std::int8_t(win->readU8());
    if (sampleType < DataStorage::kTypeDouble)
        return false;
    win->readU32();
    return true;
}

// Fetches profile and metadata without building the document. The fields it discards must still be
// read one by one, in readDocument's order, to find the base of the blocks.
void readDocumentProfile(NativeFile& f, const RecordEntry& e, DataStorage::ProfileRef* profile,
                         MetaData::ptr_t* metadata)
{
    auto w = f.top.open(e);
    RecordReader r = beginRecord(*w);
    readNativeString(*w);
    w->readU32();
    w->readU32();
    const ChannelSet channels = readNativeChannelSet(*w);
    w->readU8();
    w->readU32();
    if (e.tag == kTagDocument)
        w->readU32();
    r.base = w->pos();
    DataStorage::ProfileRef p;
    if (const RecordEntry* pe = r.first(kTagProfile)) {
        auto pw = r.open(*pe);
        readProfileBlock(*pw, p);
    }
    adoptBuiltInProfile(&p, colorModelOfSet(channels));
    // A null argument means the caller does not want that part. The metadata argument also stays
    // untouched when the document has no such block.
    if (profile)
        *profile = p;
    if (metadata) {
        if (const RecordEntry* me = r.first(kTagDocMeta)) {
            MetaData::ptr_t meta(new MetaData);
            auto mw = r.open(*me);
            readMetaDataBlock(*mw, *f.pool, meta);
            *metadata = meta;
        }
    }
}

void readCompositePlane(NativeFile& f, PixelPlane& plane, DataStorage::ProfileRef* profile,
                        MetaData::ptr_t* metadata, QImage* preview, ProgressData* progress)
{
    if (f.documents.empty())
        layerDamaged();
    // The result is ignored on purpose of being optional: a file without a preview still yields
    // its composite.
    if (preview)
        readPreview(f, *preview, 256);
    const RecordEntry* composite = f.top.first(kTagComposite);
    if (!composite)
        layerDamaged();
    {
        auto w = f.top.open(*composite);
        readPlane(*w, *f.pool, plane, progress);
    }
    // An active index out of range falls back to the first document, unlike in readDocuments,
    // where it leaves none current.
    const std::size_t k = f.activeIndex < f.documents.size() ? f.activeIndex : 0;
    readDocumentProfile(f, *f.documents[k], profile, metadata);
}

// Combines the active document's metadata with the file's own ORVIK section. It returns false just
// for a file without documents; true does not promise that any metadata was found.
bool readMetaInfo(NativeFile& f, MetaData::ptr_t& metadata)
{
    if (f.documents.empty())
        return false;
    const std::size_t k = f.activeIndex < f.documents.size() ? f.activeIndex : 0;
    // The document's metadata comes first so that the file's section is merged into it instead of
    // being replaced by it.
    readDocumentProfile(f, *f.documents[k], nullptr, &metadata);
    if (const RecordEntry* e = f.top.first(kTagFileMeta)) {
        MetaData::ptr_t meta(new MetaData);
        auto w = f.top.open(*e);
        readMetaDataBlock(*w, *f.pool, meta);
        if (const MetaDataSection::ptr_t& src = meta->GetSection("ORVIK")) {
            // Still null when the document had no metadata block, so the merge needs an object to
            // work on.
            if (!metadata)
                metadata = MetaData::ptr_t(new MetaData);
            mergeMetaSection(*metadata.detach()->SectionForEdit("ORVIK").detach(), *src);
        }
    }
    return true;
}

} // namespace Orvik::Document::FileFormat
