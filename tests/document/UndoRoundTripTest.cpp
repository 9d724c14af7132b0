// Every document command through do, undo and redo: the whole document
// (tree, layer properties, pixels, masks, selections, paths, metadata,
// format, active record) must come back exactly as it was on either side.
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/CheckpointList.h"
#include "document/DocumentData.h"
#include "document/Guides.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TransformRecord.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/VPaths.h"

#include "DocumentTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFont>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// The two sides differ, so a channel whose width and height got swapped has another size in front
// of its hash.
constexpr int kDocW = 160;
constexpr int kDocH = 96;

// ---- the snapshot: one line per fact, so a failing comparison shows the difference

// Whether the cached bounds are current, and whether storage still waits to
// be fitted, is no part of the document's value: reading the bounds of a
// shared layer computes them in place, and opening a file fits storage.
constexpr std::uint32_t kRoundTripBoundsCache = Layer::MaskBoundsInFull | Layer::MaskBoundsDirty |
                                                Layer::BoundsInFull | Layer::BoundsDirty | Layer::MaskToFit |
                                                Layer::ContentToFit;

// Describes a channel by size, element type and the first 12 hex digits of an MD5 over its
// elements. Two channels in different storage thus compare equal when their contents do, and equal
// bytes in another shape or type still differ. A null channel gives "none".
QString roundTripChannelHash(const DataStorage::DataChannel* ch)
{
    if (!ch)
        return QStringLiteral("none");
    // The factors are widened one by one before they are multiplied, so the product is formed in
    // size_t and can't overflow int.
    std::vector<char> bytes(std::size_t(ch->width()) * std::size_t(ch->height()) *
                            std::size_t(ch->elementSize()));
    // A channel without elements skips the read, as an empty vector may have no buffer to hand
    // over; it gets the hash of no bytes.
    if (!bytes.empty())
        DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
    const QByteArray md5 =
        QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Md5);
    return QStringLiteral("%1x%2/t%3/%4")
        .arg(ch->width())
        .arg(ch->height())
        .arg(ch->type())
        .arg(QString::fromLatin1(md5.toHex().left(12)));
}

QString roundTripPoint(const DPoint& p)
{
    // For floating-point values arg() keeps six significant digits by default: 12.3456789 becomes
    // 12.3457. A smaller drift doesn't fail a comparison.
    return QStringLiteral("(%1,%2)").arg(p.x).arg(p.y);
}

// Keeps three cases apart: no path object, a path without outline data, and a full path.
QString roundTripPath(const DocPath* path)
{
    if (!path)
        return QStringLiteral("none");
    QString text = QStringLiteral("offset=") + roundTripPoint(path->offset);
    if (!path->data || !path->data->paths)
        return text + QStringLiteral(" no data");
    const DataStorage::VPaths& paths = *path->data->paths;
    const DRect box = paths.boundingRect(false);
    // The outline is summed up by its subpath count, bounding box and position. An edit that moves
    // an inner point and leaves these three as they are gives the same line.
    return text + QStringLiteral(" subpaths=%1 box=(%2,%3,%4,%5) position=%6")
                      .arg(paths.paths().size())
                      .arg(box.left)
                      .arg(box.top)
                      .arg(box.right)
                      .arg(box.bottom)
                      .arg(roundTripPoint(path->data->position));
}

// Lists a section's own entries, then its subsections by recursion. A null section adds nothing,
// and neither does one without entries and subsections, so the snapshot can't tell these two
// apart.
void roundTripSection(const MetaDataSection* s, QStringList& out)
{
    if (!s)
        return;
    // QVariant::toString() gives an empty string for a type it can't convert, so only the key of
    // such an entry takes part in the comparison.
    for (const MetaDataSection::Entry& e : s->Entries())
        out << QStringLiteral("meta %1/%2=%3")
                   .arg(QString::fromLatin1(s->Path()), QString::fromLatin1(e.first), e.second.toString());
    for (const MetaDataSection::ptr_t& sub : s->Subsections())
        roundTripSection(sub.get(), out);
}

// Lines start with the chain of ids from the root down, so those of Clipped have a prefix ending
// in "/3/5". A layer put into another group changes its prefix, and one moved within its group
// changes the order of the lines.
void roundTripLayer(const Layer* l, const QString& at, QStringList& out)
{
    const QString p = at + QStringLiteral("/%1").arg(l->GetId());
    out << p + QStringLiteral(" kind=%1 name=%2 flags=%3 locks=%4 offset=%5 maskOffset=%6 blend=%7")
                   .arg(l->GetKind())
                   .arg(l->GetName())
                   .arg(l->GetFlags() & ~kRoundTripBoundsCache, 0, 16)
                   .arg(l->GetLocks())
                   .arg(roundTripPoint(l->GetOffset()), roundTripPoint(l->GetMaskOffset()))
                   .arg(l->GetBlendChannels().bits(), 0, 16);
    out << p + QStringLiteral(" combiner=") + TestSupport::savedSettings(l->GetCombiner().get());
    out << p + QStringLiteral(" blendIf=") + TestSupport::savedSettings(l->GetCombinerFilter().get());
    out << p + QStringLiteral(" mask=") + roundTripChannelHash(l->GetMask().get());
    out << p + QStringLiteral(" vectorMask=") + roundTripPath(l->GetVectorMask().get());
    // The index is part of the line, so reordering effects shows up as well as adding or removing
    // one.
    for (std::size_t i = 0; i < l->GetEffects().size(); ++i)
        out << p + QStringLiteral(" effect%1=").arg(i) + TestSupport::savedSettings(l->GetEffects()[i].get());
    if (const auto* adjust = qobject_cast<const AdjustLayer*>(l))
        out << p + QStringLiteral(" adjustment=") + TestSupport::savedSettings(adjust->GetAdjustment().get());
    if (const auto* so = qobject_cast<const SmartObjectLayer*>(l)) {
        const XFormUtils::sXForm& t = so->Placement();
        // Of the source plane only the red channel is hashed. A row that edits the source needs to
        // touch red to be seen in this line.
        out << p + QStringLiteral(" placement angle=%1 scale=(%2,%3) translation=%4 source=%5")
                       .arg(t.angle)
                       .arg(t.scaleX)
                       .arg(t.scaleY)
                       .arg(roundTripPoint(t.translation))
                       .arg(so->SourcePlane()
                                ? roundTripChannelHash(so->SourcePlane()->getChannel(DataStorage::kChRed))
                                : QStringLiteral("none"));
    }
    // Takes the plain text and the position. Font and formatting aren't in this line, so a row
    // that changes only those must show in the pixels or the composite.
    if (const auto* text = qobject_cast<const TextLayer*>(l);
        text && text->textData && text->textData->document)
        out << p + QStringLiteral(" text=%1 at=").arg(text->textData->document->toPlainText()) +
                   roundTripPoint(text->textData->position);
    if (const PlanePtr& px = l->GetPixels(); px && px->width() > 0) {
        // The channel set is a bit mask with the channel id as bit number. For 0x201C bits 2, 3, 4
        // and 13 are set, so the loop writes the lines ch2, ch3, ch4 and ch13.
        const std::uint32_t bits = px->getChannels().bits();
        for (int id = 0; id < 32; ++id)
            if (bits & (1u << id))
                out << p + QStringLiteral(" ch%1=").arg(id) + roundTripChannelHash(px->getChannel(id));
    }
    // The static_cast relies on the IsGroup() test before it. The children get this layer's
    // prefix, which is how the chain of ids grows.
    if (l->IsGroup())
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            roundTripLayer(c.get(), p, out);
}

// Used for both the record stored in the document and the one the workspace holds, so the two can
// be compared line by line. Ids are written in list order: the same layers in another order count
// as a change.
QString roundTripActive(const ActiveLayers& a)
{
    QStringList ids;
    for (std::uint32_t id : a.ids)
        ids << QString::number(id);
    QStringList sub;
    for (std::int32_t i : a.subItemIndices)
        sub << QString::number(i);
    QStringList points;
    // For selected path points only the number per path is recorded, not which points they are.
    for (const auto& [path, list] : a.pathPointSelection)
        points << QStringLiteral("%1:%2").arg(path).arg(list.size());
    return QStringLiteral("ids=[%1] target=%2 sub=%3[%4] selection=%5 path=%6 points=[%7]")
        .arg(ids.join(QLatin1Char(',')))
        .arg(a.editTarget)
        .arg(a.subItemKind)
        .arg(sub.join(QLatin1Char(',')))
        .arg(a.activeSelection)
        .arg(a.activePath)
        .arg(points.join(QLatin1Char(',')));
}

// The whole document as the user sees it, and what the workspace has active.
// The scene graph renders the current version first, as it does on screen:
// rendering must change neither this version nor any other.
std::string roundTripSnapshot(WorkSpace& ws)
{
    QStringList out;
    // Delivers queued events first, so that updates still waiting from the last command are
    // handled before the composite is asked for.
    QCoreApplication::processEvents();
    if (const PlanePtr& shown = ws.GetCompositePlane(3); shown && shown->width() > 0) {
        const std::uint32_t bits = shown->getChannels().bits();
        for (int id = 0; id < 32; ++id)
            if (bits & (1u << id))
                out << QStringLiteral("composite ch%1=").arg(id) +
                           roundTripChannelHash(shown->getChannel(id));
    }
    // Read after the composite was made, so a change that rendering caused in the document would
    // turn up in the lines below.
    const DocumentData* d = ws.GetDocument().get();
    if (!d)
        return "no document";
    // The profile is compared by address. The versions on both sides of an undo have to share one
    // profile object; an equal copy would count as a difference.
    out << QStringLiteral("size=%1x%2 channels=%3 type=%4 profile=%5")
               .arg(d->GetWidth())
               .arg(d->GetHeight())
               .arg(d->GetChannels().bits(), 0, 16)
               .arg(d->GetElementType())
               .arg(quintptr(d->GetProfile().get()), 0, 16);
    out << QStringLiteral("resolution=") + roundTripPoint(d->GetResolution());
    if (d->GetMetaData())
        roundTripSection(d->GetMetaData()->Root().get(), out);
    if (d->Root())
        roundTripLayer(d->Root().get(), QString(), out);
    // The bounds flags are masked out for the same reason as with layers: they describe a cache
    // and may change when bounds are read.
    for (const Selection::ptr_t& s : d->Selections())
        out << QStringLiteral("selection %1 name=%2 flags=%3 offset=%4 channel=%5")
                   .arg(s->GetId())
                   .arg(s->GetName())
                   .arg(s->GetFlags() & ~std::uint32_t(Selection::BoundsEmpty | Selection::BoundsDirty), 0,
                        16)
                   .arg(roundTripPoint(s->GetOffset()), roundTripChannelHash(s->Channel().get()));
    for (const DocPath::ptr_t& path : d->Paths())
        out << QStringLiteral("path %1 name=%2 ").arg(path->id).arg(path->name) + roundTripPath(path.get());
    out << QStringLiteral("record ") + roundTripActive(d->GetActiveLayers());
    // This line has to stay the last one, since roundTripDocumentOnly() cuts the snapshot at it.
    // "record" is what the document version stores, "active" what the workspace uses now; the two
    // may differ.
    out << QStringLiteral("active ") + roundTripActive(ws.GetActiveLayers());
    return out.join(QLatin1Char('\n')).toStdString();
}

// ---- the document every command starts from

Layer::ptr_t roundTripRaster(std::uint32_t id, const char* name, std::uint8_t red, const IRect& area)
{
    PlanePtr plane = TestSupport::rgbaPlane(kDocW, kDocH, area, 255);
    plane.data()->getWritableChannel(DataStorage::kChRed)->fillRect(area, &red);
    const std::uint8_t green = std::uint8_t(255 - red);
    // Fills the left half over the full height, also outside the area. Middle has red 200, so x
    // from 0 to 79 gets green 55 there. Layers with different red thus differ in green too, and
    // the halves of one layer can be told apart.
    plane.data()->getWritableChannel(DataStorage::kChGreen)->fillRect(IRect{0, 0, kDocW / 2, kDocH}, &green);
    Layer::ptr_t layer = TestSupport::rasterLayer(id, QString::fromLatin1(name));
    auto* raster = static_cast<RasterLayer*>(layer.data());
    raster->SetPixels(plane);
    raster->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    return layer;
}

// A closed quadrangle with a corner at (x, y).
SharedPtr<DataStorage::VPaths> roundTripOutline(double x, double y)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    SharedPtr<DataStorage::VPath, CloneViaCopyConstructor<DataStorage::VPath>> a = decltype(a)::make();
    // For (50, 30) the corners are (50, 30), (90, 30), (80, 50) and (50, 55), with a bounding box
    // 40 wide and 25 high. The slanted sides leave the outline without symmetry.
    a.data()->moveTo(x, y);
    a.data()->lineTo(x + 40, y);
    a.data()->lineTo(x + 30, y + 20);
    a.data()->lineTo(x, y + 25);
    paths.data()->paths() = {a};
    return paths;
}

// Back (1), Middle (2, masked, multiplied at half opacity, with an
// effect), Group (3) holding Base (4) with Clipped (5) on it; one stored
// selection, the active one; guides, a resolution, the opened file's hints
// and one of its tag directories in the metadata.
// Base has a vector mask; a smart object (6), a threshold adjustment (7)
// a shape (8) and a text (9) lie on top; one stored path.
DocumentData::ptr_t roundTripDocument()
{
    DocumentData::ptr_t doc(new DocumentData);
    DocumentData* d = doc.data();
    d->SetSize(kDocW, kDocH);
    d->SetMetaData(MetaData::ptr_t(new MetaData));
    // The variable hides the namespace std for plain name lookup only. A name in front of :: is
    // looked up among namespaces and types, which is why std::uint8_t further down still compiles.
    MetaDataSection* std = d->MetaSectionForEdit("/STD").data();
    std->SetValue("XResolution", 150.0);
    std->SetValue("YResolution", 150.0);
    std->SetValue("ResolutionUnit", 2);
    std->SetValue("Author", QStringLiteral("Someone"));
    d->MetaSectionForEdit("/ORVIK").data()->SetValue("Guidelines", QStringLiteral("10 0 0;0 33 90"));
    // The checkpoint test needs both /TMP sections set here: it expects FileHints to be left out
    // of a checkpoint and IFD0 to be kept in it.
    d->MetaSectionForEdit("/TMP/FileHints")
        .data()
        ->SetValue("OriginalFilename", QStringLiteral("/nowhere/a.tif"));
    d->MetaSectionForEdit("/TMP/IFD0").data()->SetValue("Make", QStringLiteral("Camera"));

    Layer::ptr_t back = roundTripRaster(1, "Back", 40, IRect{0, 0, kDocW, kDocH});
    // The numbers are the id of the group, 0 for the root, and the id of the neighbour, 0 for
    // none. Clipped is added with 3 and 4, so it goes into the group above Base. A neighbour has
    // to be in the document before it is named.
    d->AddLayer(back, 0, 0, LayerGroup::Above);

    Layer::ptr_t middle = roundTripRaster(2, "Middle", 200, IRect{16, 8, 120, 70});
    Layer* m = middle.data();
    ChannelPtr mask = ChannelPtr::make(ISize{kDocW, kDocH}, int(DataStorage::kTypeUInt8));
    const std::uint8_t half = 128;
    mask.data()->fillRect(IRect{20, 10, 100, 60}, &half);
    m->SetMask(mask);
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    combiner.data()->SetMode(4);
    combiner.data()->SetOpacity(0.5f);
    m->SetCombiner(combiner);
    m->AddEffect(LayerEffect::ptr_t(new ColorOverlay), -1);
    d->AddLayer(middle, 0, 1, LayerGroup::Above);

    Layer::ptr_t group = TestSupport::group(3, QStringLiteral("Group"));
    group.data()->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    group.data()->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    d->AddLayer(group, 0, 2, LayerGroup::Above);
    Layer::ptr_t base = roundTripRaster(4, "Base", 90, IRect{40, 20, 100, 80});
    d->AddLayer(base, 3, 0, LayerGroup::Above);
    Layer::ptr_t clipped = roundTripRaster(5, "Clipped", 250, IRect{0, 0, kDocW, 40});
    // The flag is added to those the layer already has; setting Clipped alone would clear the
    // others.
    clipped.data()->SetFlags(clipped->GetFlags() | Layer::Clipped);
    d->AddLayer(clipped, 3, 4, LayerGroup::Above);

    DocPath::ptr_t vmask(new DocPath);
    vmask.data()->data = DocPath::DataPtr::make();
    vmask.data()->data.data()->paths = roundTripOutline(50, 30);
    // Base is already in the document at this point. The pointer still leads to that same layer,
    // so the mask arrives there without adding the layer again.
    base.data()->SetVectorMask(vmask);

    // The raw pointer gives access to the setters of the subclass, which Layer::ptr_t doesn't
    // offer. The smart pointer on the next line takes ownership, so the raw one must not be
    // deleted. The adjustment, shape and text layers below are built in the same way.
    auto* so = new SmartObjectLayer;
    Layer::ptr_t smart(so);
    so->SetId(6);
    so->SetName(QStringLiteral("Smart"));
    so->SetSourcePlane(TestSupport::rgbaPlane(48, 32, IRect{4, 4, 40, 28}));
    so->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    so->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    d->AddLayer(smart, 0, 3, LayerGroup::Above);

    auto* adjust = new AdjustLayer;
    Layer::ptr_t adjustment(adjust);
    adjust->SetId(7);
    adjust->SetName(QStringLiteral("Threshold"));
    adjust->SetAdjustment(createAdjustmentByType(Adjustment::TypeThreshold));
    adjust->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    d->AddLayer(adjustment, 0, 6, LayerGroup::Above);

    auto* shapes = new ShapesLayer;
    Layer::ptr_t shape(shapes);
    shapes->SetId(8);
    shapes->SetName(QStringLiteral("Shape"));
    ShapesLayer::sDataHolder* holder = shapes->shapeData.detach();
    // The outline is built at its own origin, and its place in the document is held apart in the
    // position.
    holder->paths = roundTripOutline(0, 0);
    holder->position = DPoint{70, 20};
    holder->fill.color = DataStorage::ColorExchange(QColor(20, 200, 90));
    shapes->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    shapes->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    d->AddLayer(shape, 0, 7, LayerGroup::Above);

    auto* text = new TextLayer;
    Layer::ptr_t words(text);
    text->SetId(9);
    text->SetName(QStringLiteral("Words"));
    TextLayer::DataPtr data = TextLayer::DataPtr::make();
    // Where this font isn't installed, Qt takes another one. The tests still hold, as they compare
    // renderings of one run with each other and not with stored values. The size is set in pixels,
    // so it doesn't depend on the screen's resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    data.data()->document->setDefaultFont(font);
    data.data()->document->setPlainText(QStringLiteral("Hello"));
    data.data()->position = DPoint{8, 60};
    // A plane of zero size that only fixes the channels and the element type; nothing is rendered
    // while the fixture is built.
    data.data()->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
    text->SetData(data);
    text->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    text->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    d->AddLayer(words, 0, 8, LayerGroup::Above);

    DocPath::ptr_t path(new DocPath);
    path.data()->name = QStringLiteral("Path 1");
    path.data()->data = DocPath::DataPtr::make();
    path.data()->data.data()->paths = roundTripOutline(12, 70);
    d->AddPath(path, true, 0, 1);

    Selection::ptr_t sel(new Selection);
    ChannelPtr selMask = ChannelPtr::make(ISize{kDocW, kDocH}, int(DataStorage::kTypeUInt8));
    const std::uint8_t full = 255;
    selMask.data()->fillRect(IRect{30, 30, 90, 70}, &full);
    sel.data()->SetChannel(selMask);
    sel.data()->SetName(QStringLiteral("Selection 1"));
    const std::uint32_t selId = d->AddSelection(sel, 0, 0);

    // The selection commands find their target through this record, so it must carry the id that
    // AddSelection() gave out. Without it, rows such as "paint selection" would have no selection
    // to edit.
    ActiveLayers active;
    active.Set(2);
    active.activeSelection = std::int32_t(selId);
    d->ActiveLayersForEdit() = active;
    return doc;
}

// ---- the commands

using RoundTripCommand = std::function<void(WorkSpace&)>;

// An edit inside an open transaction, and the name of its state.
struct RoundTripEdit {
    // Only the pointer is stored. Copying the struct doesn't copy the characters, so the name must
    // be a literal or live at least as long as the commands made from it.
    const char* name;
    std::function<void(WorkSpace&)> edit;
};

RoundTripEdit roundTripEdit(const char* name, std::function<void(WorkSpace&)> edit)
{
    return {name, std::move(edit)};
}

// Collects the ids below a layer, a group's id before those of its children. The layer passed in
// isn't listed itself, so the root's id stays out. A null layer or one that is no group adds
// nothing.
void roundTripIds(const Layer* layer, std::vector<std::uint32_t>& out)
{
    if (!layer || !layer->IsGroup())
        return;
    for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(layer)->Children()) {
        out.push_back(c->GetId());
        roundTripIds(c.get(), out);
    }
}

// The edit as one named state. Like the panels and tools, it tells the
// scene graph what it changed (here: the document and every layer, in full).
RoundTripCommand roundTripCommitted(const RoundTripEdit& e, int code = WorkSpace::BusyEdit)
{
    // The edit and the code are captured by value: callers pass temporaries, and the returned
    // function runs long after these are gone.
    return [e, code](WorkSpace& ws) {
        ws.BeginTransaction(QString::fromLatin1(e.name), QString(), code);
        e.edit(ws);
        // Collected after the edit has run, so layers it added are reported too and layers it
        // deleted are not looked up any more.
        std::vector<std::uint32_t> ids;
        roundTripIds(ws.GetDocument()->Root().get(), ids);
        for (std::uint32_t id : ids) {
            ws.InvalidateLayer(id, false);
            ws.UpdateLayerNode(id, 0);
        }
        ws.NotifyChanges(0x1);
        // The notices above go out while the transaction is still open; the commit then closes it
        // and makes one state of the whole edit.
        ws.Commit();
    };
}

ActiveLayers roundTripLayers(std::vector<std::uint32_t> ids)
{
    // Only the list of layers is filled in; the other fields keep their defaults, so no sub-item
    // or path is named.
    ActiveLayers a;
    a.ids = std::move(ids);
    return a;
}

// One row of the table. The command is complete in itself, transaction included. An empty edit
// marks a command that records its own state; it can't run inside a caller's transaction, and the
// cancel test passes it over. An empty prepare means the row starts from the opened fixture.
struct RoundTripCase {
    const char* name;
    RoundTripCommand command;
    // Set for the edits that run inside a caller's transaction.
    std::function<void(WorkSpace&)> edit;
    // Committed before the comparison starts.
    RoundTripCommand prepare;
};

std::vector<RoundTripCase> roundTripCases()
{
    // The row names double as keys: other tests fetch rows by them through roundTripFind().
    // Renaming a row means changing those calls as well.
    std::vector<RoundTripCase> cases;
    // The type of the argument picks the overload. A lambda converts to RoundTripCommand, while a
    // RoundTripEdit isn't callable and so doesn't; a plain command therefore can't be taken for an
    // edit or the other way round. The struct holds a reference, so it can't be used after the
    // list is gone.
    struct Adder {
        std::vector<RoundTripCase>& cases;
        void operator()(const char* name, RoundTripCommand c) const
        {
            cases.push_back({name, std::move(c), {}, {}});
        }
        void operator()(const char* name, const RoundTripEdit& prepare, RoundTripCommand c) const
        {
            // The preparing edit is committed on its own. Such a row has one more state in its
            // history than the others, which the test of repeated undo allows for.
            cases.push_back({name, std::move(c), {}, roundTripCommitted(prepare)});
        }
        void operator()(const char* name, const RoundTripEdit& e) const
        {
            // The bare edit is kept beside the committed form, so the cancel test can run it in a
            // transaction that it rolls back itself.
            cases.push_back({name, roundTripCommitted(e), e.edit, {}});
        }
    } add{cases};

    add("rename", roundTripEdit("Rename", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 2, 0).data()->SetName(QStringLiteral("Renamed"));
        }));
    add("opacity, fill and mode", roundTripEdit("Blending", [](WorkSpace& ws) {
            Layer* l = ws.EditLayer(ws.EditDocument(), 2, 1).data();
            LayerCombiner::ptr_t c = l->GetCombiner();
            // Here c is a further reference to the combiner that the earlier version uses too.
            // Detaching gives it a copy of its own before the first write; without that, undo
            // would come back to a version with the new opacity. The next two calls write to the
            // same copy.
            c.detach()->SetOpacity(0.25f);
            c.data()->SetFillOpacity(0.75f);
            c.data()->SetMode(9);
            l->SetCombiner(c);
        }));
    add("visibility", roundTripEdit("Hide", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 4, 1).data()->SetVisible(false);
        }));
    add("locks", roundTripEdit("Lock", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetLocks(Layer::LockPixels | Layer::LockPosition);
        }));
    add("release clipping", roundTripEdit("Release Clipping Mask", [](WorkSpace& ws) {
            Layer* l = ws.EditLayer(ws.EditDocument(), 5, 1).data();
            l->SetFlags(l->GetFlags() & ~Layer::Clipped);
        }));
    add("effect disabled",
        roundTripEdit("Effect", [](WorkSpace& ws) { ws.EditLayerEffect(2, 0)->disabled = true; }));
    add("effects removed", roundTripEdit("Clear Layer Style", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 2, 1).data()->EffectsForEdit().clear();
        }));
    add("add layer", roundTripEdit("New Layer", [](WorkSpace& ws) {
            Layer::ptr_t layer = roundTripRaster(0, "New", 7, IRect{0, 0, 10, 10});
            ws.AddLayer(layer, true, 0, 2, LayerGroup::Above);
        }));
    add("delete layer",
        roundTripEdit("Delete Layer", [](WorkSpace& ws) { ws.DeleteLayers(roundTripLayers({2})); }));
    add("delete a clipping base with another", roundTripEdit("Delete Layers", [](WorkSpace& ws) {
            // The two layers have different parents, 4 in the group and 1 at the root, and 4 is
            // the one that 5 is clipped to.
            ws.DeleteLayers(roundTripLayers({4, 1}));
        }));
    add("delete group",
        roundTripEdit("Delete Layer", [](WorkSpace& ws) { ws.DeleteLayers(roundTripLayers({3})); }));
    add("duplicate layer", roundTripEdit("Duplicate Layer", [](WorkSpace& ws) {
            std::vector<WorkSpace::sCopyRecord> records;
            // Layers are read from the same document that they are added to. Holding a reference
            // to the current version keeps the source in place while the workspace edits.
            const DocumentData::ptr_t source = ws.GetDocument();
            ws.InsertLayersFrom(source, roundTripLayers({2}), DPoint{0, 0}, records, 1);
        }));
    add("duplicate moved with its vector mask", roundTripEdit("Duplicate Layer", [](WorkSpace& ws) {
            std::vector<WorkSpace::sCopyRecord> records;
            const DocumentData::ptr_t source = ws.GetDocument();
            ws.InsertLayersFrom(source, roundTripLayers({4}), DPoint{-8, 5}, records, 1);
        }));
    add("reorder", roundTripEdit("Move Layer", [](WorkSpace& ws) {
            auto* root = static_cast<LayerGroup*>(ws.EditRootGroup(ws.EditDocument(), 1).data());
            // Between removal and insertion the layer belongs to no group, and this pointer is
            // what keeps it alive.
            Layer::ptr_t moved = root->RemoveLayer(1);
            root->InsertLayer(moved, 2, LayerGroup::Above);
        }));
    add("move layer", roundTripEdit("Move", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 2, 1).data()->MoveBy(5, 7);
        }));
    add("paint pixels", roundTripEdit("Brush", [](WorkSpace& ws) {
            // Fills x 5 to 69 and y 5 to 39 of Back's blue channel. The merge test takes this edit
            // as its first stroke.
            PlanePtr* px = ws.EditLayerPixels(1, 1);
            const std::uint8_t v = 9;
            px->data()->getWritableChannel(DataStorage::kChBlue)->fillRect(IRect{5, 5, 70, 40}, &v);
        }));
    add("paint mask", roundTripEdit("Mask", [](WorkSpace& ws) {
            ChannelPtr* mask = ws.EditLayerMask(2);
            const std::uint8_t v = 3;
            mask->data()->fillRect(IRect{0, 0, 50, 50}, &v);
        }));
    add("delete mask", roundTripEdit("Delete Layer Mask", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 2, 1).data()->SetMask(ChannelPtr());
        }));
    add("apply mask", roundTripEdit("Apply Layer Mask", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 2, 1).data()->ApplyMask();
        }));
    add("paint selection", roundTripEdit("Lasso", [](WorkSpace& ws) {
            // The id comes from the workspace's active record, which has the fixture's stored
            // selection in it after opening.
            ChannelPtr* ch = ws.EditSelectionMask(std::uint32_t(ws.GetActiveLayers().activeSelection));
            const std::uint8_t v = 200;
            ch->data()->fillRect(IRect{0, 0, 20, 20}, &v);
        }));
    // A failed ASSERT_TRUE returns from the lambda only. The test goes on, and if the command had
    // no effect, the comparison reports that as well.
    add("select all", [](WorkSpace& ws) { ASSERT_TRUE(UserCommands::SelectAll(ws)); });
    add("deselect", [](WorkSpace& ws) { ASSERT_TRUE(UserCommands::Deselect(ws)); });
    add("inverse", [](WorkSpace& ws) { ASSERT_TRUE(UserCommands::InverseSelection(ws)); });
    // The last argument picks what is merged: 4 the layers given, 1 a group, 2 a clipping base
    // with the layers on it, 8 the visible layers and 16 all of them. With 8 and 16 the list still
    // names a layer, here Middle.
    add("merge layers", [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({1, 2}), 4); });
    add("merge group", [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({3}), 1); });
    add("merge clipping", [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({4}), 2); });
    add("merge visible", [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({2}), 8); });
    add("merge all", [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({2}), 16); });
    // Hides one layer within the group and one at the root, so "merge visible" meets a hidden
    // layer on both levels and "merge group" one among its children.
    const RoundTripEdit hideInGroup = roundTripEdit("Hide", [](WorkSpace& ws) {
        // A reference to the workspace's own pointer, not a copy: both calls below then work on
        // the same editable version.
        DocumentData::ptr_t& doc = ws.EditDocument();
        ws.EditLayer(doc, 5, 1).data()->SetVisible(false);
        ws.EditLayer(doc, 1, 1).data()->SetVisible(false);
    });
    add("merge visible over hidden layers", hideInGroup,
        [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({2}), 8); });
    add("merge group over a hidden layer", hideInGroup,
        [](WorkSpace& ws) { UserCommands::MergeLayers(ws, roundTripLayers({3}), 1); });
    // This call records a state by itself, so it isn't wrapped in a transaction. "guides in a
    // transaction" covers the way in which the caller opens one.
    add("guides", [](WorkSpace& ws) {
        ws.RecordGuideChange(QStringLiteral("Add Guide"), {{0, 50, 90}, {12, 0, 0}, {4, 4, 30}});
    });
    add("clear guides", [](WorkSpace& ws) { ws.ClearGuidelines(); });
    add("metadata", roundTripEdit("File Info", [](WorkSpace& ws) {
            ws.EditDocument().data()->MetaSectionForEdit("/STD").data()->SetValue("Author",
                                                                                  QStringLiteral("Else"));
        }));
    add("resolution", roundTripEdit("Image Size", [](WorkSpace& ws) {
            MetaDataSection* std = ws.EditDocument().data()->MetaSectionForEdit("/STD").data();
            std->SetValue("XResolution", 300.0);
            std->SetValue("YResolution", 300.0);
        }));
    add("threshold edited", roundTripEdit("Threshold", [](WorkSpace& ws) {
            Layer::ptr_t& slot = ws.EditAdjustLayer(ws.EditDocument(), 7, 1);
            // The cast isn't checked; it rests on layer 7 being the fixture's adjustment layer.
            auto* layer = static_cast<AdjustLayer*>(slot.data());
            Adjustment::ptr_t a = layer->GetAdjustment();
            // Detached for the same reason as the combiner above: the threshold has to change in a
            // copy, as the earlier version refers to the same adjustment.
            static_cast<Adjustment_Threshold*>(a.detach())->threshold = 80;
            layer->SetAdjustment(a);
        }));
    add("new adjustment layer", roundTripEdit("New Adjustment Layer", [](WorkSpace& ws) {
            auto* adjust = new AdjustLayer;
            Layer::ptr_t layer(adjust);
            adjust->SetName(QStringLiteral("Invert"));
            adjust->SetAdjustment(createAdjustmentByType(Adjustment::TypeInvert));
            adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            ws.AddLayer(layer, true, 3, 5, LayerGroup::Above);
        }));
    add("rasterize smart object",
        [](WorkSpace& ws) { UserCommands::RasterizeLayer(ws, roundTripLayers({6}), QString()); });
    add("transform layer", roundTripEdit("Free Transform", [](WorkSpace& ws) {
            // Fetched before the edit begins, so it is the layer as it was. The transform gets
            // this untouched version as its source and the editable one as its target.
            const Layer::ptr_t source = ws.GetDocument()->FindLayer(2);
            XFormUtils::sXForm turn;
            turn.angle = 30;
            turn.scaleX = 0.75;
            turn.SetGeometry(DPoint{0, 0}, DPoint{kDocW, kDocH});
            // Angle, scale and geometry have to be set by now, as the matrix is worked out from
            // them. A field changed after this call would leave the matrix behind.
            turn.UpdateMatrix();
            ws.EditLayer(ws.EditDocument(), 2, 1)
                .data()
                ->ApplyTransform(source.get(), turn, ISize{kDocW, kDocH}, nullptr, 0, nullptr);
        }));
    add("transform smart object", roundTripEdit("Free Transform", [](WorkSpace& ws) {
            const Layer::ptr_t source = ws.GetDocument()->FindLayer(6);
            XFormUtils::sXForm turn;
            turn.angle = 45;
            // The geometry is that of the fixture's source plane, 48 by 32, and not the document's
            // size as with the raster layer.
            turn.SetGeometry(DPoint{0, 0}, DPoint{48, 32});
            turn.UpdateMatrix();
            ws.EditLayer(ws.EditDocument(), 6, 1)
                .data()
                ->ApplyTransform(source.get(), turn, ISize{kDocW, kDocH}, nullptr, 0, nullptr);
        }));
    add("move smart object", roundTripEdit("Move", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 6, 1).data()->MoveBy(-3, 11);
        }));
    add("move selection", roundTripEdit("Move Selection", [](WorkSpace& ws) {
            DocumentData::ptr_t& doc = ws.EditDocument();
            ws.EditSelection(doc, std::uint32_t(ws.GetActiveLayers().activeSelection), 1)
                .data()
                ->SetOffset(IPoint{6, -4});
        }));
    add("transform selection", roundTripEdit("Transform Selection", [](WorkSpace& ws) {
            const std::uint32_t id = std::uint32_t(ws.GetActiveLayers().activeSelection);
            const Selection::ptr_t source = ws.GetDocument()->FindSelection(id, false);
            XFormUtils::sXForm turn;
            turn.angle = 20;
            turn.SetGeometry(DPoint{0, 0}, DPoint{kDocW, kDocH});
            turn.UpdateMatrix();
            DocumentData::ptr_t& doc = ws.EditDocument();
            ws.EditSelection(doc, id, 1).data()->ApplyTransform(source.get(), turn, nullptr, 0, nullptr);
        }));
    add("new selection over the old", roundTripEdit("Rectangle Select", [](WorkSpace& ws) {
            Selection::ptr_t out;
            ChannelPtr* ch = ws.SelectionMaskForEdit(out, true, false);
            const std::uint8_t v = 255;
            ch->detach()->fillRect(IRect{1, 1, 9, 9}, &v);
        }));
    // Differs from the row before in the last argument only: false replaces the selection, true
    // keeps it and adds to it. The square from 1 to 8 lies clear of the stored selection, which
    // begins at 30, so the two outcomes can't look the same.
    add("selection added to", roundTripEdit("Rectangle Select", [](WorkSpace& ws) {
            Selection::ptr_t out;
            ChannelPtr* ch = ws.SelectionMaskForEdit(out, true, true);
            const std::uint8_t v = 255;
            ch->detach()->fillRect(IRect{1, 1, 9, 9}, &v);
        }));
    add("new stored selection", roundTripEdit("Save Selection", [](WorkSpace& ws) {
            Selection::ptr_t sel(new Selection);
            ChannelPtr ch = ChannelPtr::make(ISize{kDocW, kDocH}, int(DataStorage::kTypeUInt8));
            const std::uint8_t v = 77;
            ch.data()->fillRect(IRect{0, 50, 160, 96}, &v);
            sel.data()->SetChannel(ch);
            ws.AddSelection(sel, true);
        }));
    add("move path", roundTripEdit("Move Path", [](WorkSpace& ws) {
            // Path, data and outline are three shared objects inside one another, and each must be
            // detached on the way down. Leaving one out would shift the outline in the version
            // that undo goes back to. front() relies on the fixture having a stored path.
            DocPath* path = ws.EditDocument().data()->PathsForEdit().front().detach();
            path->data.detach()->paths.detach()->translate(DPoint{9, -5});
        }));
    add("delete path", roundTripEdit("Delete Path", [](WorkSpace& ws) {
            ws.EditDocument().data()->PathsForEdit().clear();
        }));
    add("move vector mask", roundTripEdit("Move Vector Mask", [](WorkSpace& ws) {
            Layer* layer = ws.EditLayer(ws.EditDocument(), 4, 1).data();
            DocPath* mask = layer->VectorMaskForEdit().detach();
            // The same chain as for the stored path: the mask was detached in the line before, its
            // data and outline follow here.
            mask->data.detach()->paths.detach()->translate(DPoint{-7, 3});
        }));
    add("delete vector mask", roundTripEdit("Delete Vector Mask", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 4, 1).data()->SetVectorMask(DocPath::ptr_t());
        }));
    add("move with masks", roundTripEdit("Move", [](WorkSpace& ws) {
            Layer* layer = ws.EditLayer(ws.EditDocument(), 2, 1).data();
            // Pixels and mask have separate offsets. Two calls with the same step keep them in
            // line with each other.
            layer->MoveBy(-12, 4);
            layer->MoveMaskBy(-12, 4);
        }));
    add("release clipped layers", roundTripEdit("Release Clipping Mask", [](WorkSpace& ws) {
            DocumentData::ptr_t& doc = ws.EditDocument();
            ws.ReleaseClippedLayers(doc, *ws.EditLayerGroup(doc, 3, 2), 4);
        }));
    add("guides in a transaction", roundTripEdit("Guides", [](WorkSpace& ws) { ws.SetGuides({{3, 0, 0}}); }));
    add("duplicate group moved", roundTripEdit("Duplicate Group", [](WorkSpace& ws) {
            std::vector<WorkSpace::sCopyRecord> records;
            const DocumentData::ptr_t source = ws.GetDocument();
            ws.InsertLayersFrom(source, roundTripLayers({3}), DPoint{5, 6}, records, 2);
        }));
    add("layers from another document", roundTripEdit("Paste Layers", [](WorkSpace& ws) {
            std::vector<WorkSpace::sCopyRecord> records;
            // This is a second copy of the fixture, so the ids 2 and 4 of the layers being pasted
            // are already taken in the target document.
            const DocumentData::ptr_t other = roundTripDocument();
            ws.InsertLayersFrom(other, roundTripLayers({2, 4}), DPoint{-3, 2}, records, 1);
        }));
    add("canvas moved", roundTripEdit("Canvas Size", [](WorkSpace& ws) {
            DocumentData::ptr_t& doc = ws.EditDocument();
            // The canvas grows by 40 and 20 to 200 by 116, and the layers move by half of that, 20
            // and 10, so their content stays centred. The new size must be set before Validate(),
            // which is handed the document.
            doc.data()->SetSize(kDocW + 40, kDocH + 20);
            for (std::uint32_t id : {1u, 2u, 4u, 5u, 6u}) {
                Layer* layer = ws.EditLayer(doc, id, 1).data();
                layer->MoveBy(20, 10);
                layer->MoveMaskBy(20, 10);
                layer->Validate(*doc, 0);
            }
        }));
    add("depth converted", roundTripEdit("16 Bits/Channel", [](WorkSpace& ws) {
            DocumentData::ptr_t& doc = ws.EditDocument();
            // Changed before the loop, because Validate() gets the document and has to meet the
            // new element type there.
            doc.data()->SetElementType(DataStorage::kTypeUInt16);
            for (std::uint32_t id : {1u, 2u, 4u, 5u, 6u})
                ws.EditLayer(doc, id, 1).data()->Validate(*doc, 0);
        }));
    add("shape recoloured", roundTripEdit("Fill", [](WorkSpace& ws) {
            ShapesLayer* layer = ws.EditShapesLayer(ws.EditDocument(), 8, 4);
            ShapesLayer::sDataHolder* holder = layer->shapeData.detach();
            holder->fill.color = DataStorage::ColorExchange(QColor(250, 10, 10));
            // Changing the colour draws nothing by itself, so the edit has to render. The bounds
            // are worked out after that, from the new state of the layer.
            holder->Render(ws.GetDocument()->GetSize(), nullptr, nullptr);
            layer->CalcBounds(nullptr);
        }));
    add("shape moved", roundTripEdit("Move", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 8, 1).data()->MoveBy(-30, 17);
        }));
    add("shape transformed", roundTripEdit("Free Transform", [](WorkSpace& ws) {
            const Layer::ptr_t source = ws.GetDocument()->FindLayer(8);
            XFormUtils::sXForm record;
            // Begins with the shape's present transform and not a fresh one as the rows above do.
            // The 25 degrees are added to the angle it has, while the vertical scale is replaced
            // by 1.5.
            source->GetTransform(record);
            record.angle += 25;
            record.scaleY = 1.5;
            record.UpdateMatrix();
            ws.EditLayer(ws.EditDocument(), 8, 1)
                .data()
                ->ApplyTransform(source.get(), record, ISize{kDocW, kDocH}, nullptr, 0, nullptr);
        }));
    add("rasterize shape",
        [](WorkSpace& ws) { UserCommands::RasterizeLayer(ws, roundTripLayers({8}), QString()); });
    add("text edited", roundTripEdit("Edit Text", [](WorkSpace& ws) {
            Layer* layer = ws.EditLayer(ws.EditDocument(), 9, 4).data();
            auto* text = static_cast<TextLayer*>(layer);
            // Detached before the text is replaced, since the earlier version refers to the same
            // holder. As with the shape, rendering and bounds follow by hand, in this order.
            TextLayer::sDataHolder* holder = text->textData.detach();
            holder->document->setPlainText(QStringLiteral("Hi there"));
            QAbstractTextDocumentLayout::PaintContext context;
            holder->Render(nullptr, ws.GetDocument()->GetSize(), context, nullptr);
            text->CalcBounds(nullptr);
        }));
    add("text moved", roundTripEdit("Move", [](WorkSpace& ws) {
            ws.EditLayer(ws.EditDocument(), 9, 1).data()->MoveBy(12, -9);
        }));
    add("rasterize text",
        [](WorkSpace& ws) { UserCommands::RasterizeLayer(ws, roundTripLayers({9}), QString()); });
    return cases;
}

// The fixture as a file reader hands it over: loaded, first validation done.
void roundTripOpen(WorkSpace& ws)
{
    DocumentData::ptr_t doc = roundTripDocument();
    snapshots_t list;
    // A second smart pointer is made from the raw one, which works because the reference count is
    // kept in the object. Resetting the first then leaves the list as the owner, and the workspace
    // isn't given a document that this function still holds.
    list.documents.push_back({UndoTreeDocument::ptr_t(doc.data()), QString()});
    doc.reset();
    ws.SetDocuments(list, QString(), true);
}

// Takes a fresh workspace for each row, so no history is carried over from one command to the
// next. The snapshots on either side of the command are the reference for the checks that follow.
TEST(UndoRoundTrip, EveryCommandComesBackExactlyOnBothSides)
{
    for (const RoundTripCase& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        WorkSpace w(3, false);
        roundTripOpen(w);
        if (c.prepare)
            c.prepare(w);
        // Taken after the preparing edit, so "before" is the state right ahead of the command and
        // not always the opened document.
        const std::string before = roundTripSnapshot(w);
        c.command(w);
        const std::string after = roundTripSnapshot(w);
        // A command without effect would pass the undo checks below for nothing. The rest of the
        // row is skipped, since an undo could then take back the preparing edit instead.
        if (after == before) {
            ADD_FAILURE() << "the command changed nothing";
            continue;
        }
        w.Undo();
        EXPECT_EQ(roundTripSnapshot(w), before) << "after undo";
        w.Redo();
        EXPECT_EQ(roundTripSnapshot(w), after) << "after redo";
        // Twice over: the history positions stay the documents they were
        // (past the prepared state, or refused at the opening).
        w.Undo();
        w.Undo();
        w.Redo();
        // Without a preparing edit the history has positions 0 and 1: the second undo is refused
        // at 0, and the redo leads to 1, which is "after". With one, the positions are 0 to 2: two
        // undos lead to 0, and the redo stops at 1, which is "before".
        EXPECT_EQ(roundTripSnapshot(w), c.prepare ? before : after) << "after a second undo";
        w.Redo();
        // At least one of these two redos finds nothing left to do and must leave the document
        // alone. Without a preparing edit that holds for both.
        w.Redo();
        EXPECT_EQ(roundTripSnapshot(w), after) << "after a second redo at the end";
        // The undone version handed out for saving and taken back in.
        w.Undo();
        snapshots_t list;
        w.GetDocuments(list);
        WorkSpace reopened(3, false);
        reopened.SetDocuments(list, QString(), true);
        // The comparison includes the "active" line, so the new workspace has to take its active
        // layers from the record stored in the document.
        EXPECT_EQ(roundTripSnapshot(reopened), before) << "after saving the undone version";
    }
}

// The snapshot without the workspace's own active record: a rollback keeps
// the user's choice of layers where it still names layers of the document.
std::string roundTripDocumentOnly(WorkSpace& ws)
{
    std::string s = roundTripSnapshot(ws);
    // Searches from the end, where the "active" line stands. For "no document" nothing is found,
    // rfind() returns npos, and substr() gives back the whole text.
    return s.substr(0, s.rfind("\nactive "));
}

// An edit rolled back leaves the document, with its own active record, and
// the history exactly as they were.
TEST(UndoRoundTrip, EveryEditCancelledLeavesTheDocumentAsItWas)
{
    for (const RoundTripCase& c : roundTripCases()) {
        // Rows with a preparing edit are skipped here too, since the overload that adds them
        // leaves the edit empty. That is why nothing is prepared below.
        if (!c.edit)
            continue;
        SCOPED_TRACE(c.name);
        WorkSpace w(3, false);
        roundTripOpen(w);
        const std::string before = roundTripDocumentOnly(w);
        w.BeginTransaction(QStringLiteral("Edit"), QString(), WorkSpace::BusyEdit);
        c.edit(w);
        w.CancelTransaction();
        EXPECT_EQ(roundTripDocumentOnly(w), before);
        // The opening state must still be the only one to stand on, and an empty stack shows that
        // the cancelled transaction was really closed.
        EXPECT_FALSE(w.CanUndo());
        EXPECT_TRUE(w.BusyStack().empty());
    }
}

// Gives the result of a command run on a freshly opened fixture. A row's preparing edit isn't run,
// so the function suits rows without one.
std::string roundTripAfter(const RoundTripCase& c)
{
    WorkSpace w(3, false);
    roundTripOpen(w);
    c.command(w);
    return roundTripSnapshot(w);
}

// The result refers into the vector that was passed in. Callers keep the list in a variable; with
// a temporary list the reference would dangle.
const RoundTripCase& roundTripFind(const std::vector<RoundTripCase>& cases, const char* name)
{
    for (const RoundTripCase& c : cases)
        if (std::string(c.name) == name)
            return c;
    // An unknown name throws, so the test that asked for it fails at once instead of going on with
    // some other row.
    throw std::logic_error(name);
}

// A command after an undo starts another history; the flip goes back to
// the old one at the position it was left and forth again, and on the old
// one the undone command can still be redone.
TEST(UndoRoundTrip, TheFlipKeepsBothBranchesWhole)
{
    const std::vector<RoundTripCase> cases = roundTripCases();
    // In each pair the first command is undone and stays on the old branch, and the second one
    // starts the new branch. The two must lead to different documents, or the flips would prove
    // nothing.
    const std::pair<const char*, const char*> branches[] = {
        {"paint pixels", "rename"},
        {"delete layer", "merge all"},
        {"paint mask", "apply mask"},
        {"select all", "inverse"},
        {"transform smart object", "rasterize smart object"},
    };
    for (const auto& [first, second] : branches) {
        SCOPED_TRACE(std::string(first) + " / " + second);
        const RoundTripCase& a = roundTripFind(cases, first);
        const RoundTripCase& b = roundTripFind(cases, second);
        WorkSpace w(3, false);
        roundTripOpen(w);
        const std::string before = roundTripSnapshot(w);
        // Both results come from workspaces of their own, so they don't depend on the history that
        // is built up in w.
        const std::string afterA = roundTripAfter(a);
        const std::string afterB = roundTripAfter(b);
        ASSERT_NE(afterA, afterB);
        a.command(w);
        w.Undo();
        b.command(w);
        // The second command must give the same here as on a fresh document, though another
        // command was done and undone before it. The steps below rest on this, hence the ASSERT.
        ASSERT_EQ(roundTripSnapshot(w), afterB);
        w.FlipState();
        EXPECT_EQ(roundTripSnapshot(w), before) << "the old branch where it was left";
        w.FlipState();
        EXPECT_EQ(roundTripSnapshot(w), afterB) << "back on the new branch";
        w.FlipState();
        // The old branch was left before the first command, so one redo there must bring that
        // command back, even though another branch has been started since.
        w.Redo();
        EXPECT_EQ(roundTripSnapshot(w), afterA) << "the undone command redone on the old branch";
        w.Undo();
        EXPECT_EQ(roundTripSnapshot(w), before);
    }
}

// A snapshot of the history is the current version less the open's hints,
// with its creation date; it stays what it was through undo, redo, saving
// and reopening, and the version it was taken of keeps its metadata.
TEST(UndoRoundTrip, ACheckpointIsTheVersionItWasTakenOf)
{
    const std::vector<RoundTripCase> cases = roundTripCases();
    const RoundTripCase& a = roundTripFind(cases, "paint mask");
    for (const bool withHints : {true, false}) {
        SCOPED_TRACE(withHints ? "with the open's metadata" : "without any");
        WorkSpace w(3, false);
        roundTripOpen(w);
        // Taking out the whole /TMP section is an edit of its own, so this run has one more state
        // than the other.
        if (!withHints)
            roundTripCommitted(roundTripEdit(
                "File Info", [](WorkSpace& ws) { ws.EditDocument().data()->RemoveMetaSection("/TMP"); }))(w);
        a.command(w);
        const std::string afterA = roundTripSnapshot(w);
        // With the hints the opening is 0, the mask edit 1 and the checkpoint 2. Without them
        // "File Info" comes in at 1 and moves the checkpoint to 3.
        const int at = withHints ? 2 : 3;
        ASSERT_EQ(w.CreateSnapshot(QStringLiteral("Snapshot 1"), -1, 0), at);

        // What the checkpoint should hold, written apart from the copy's rule.
        QStringList expected;
        // The snapshot has one fact per line, so dropping lines by their beginning removes just
        // the hints; the IFD0 entries remain. In the run without /TMP no line matches, and all of
        // them are expected.
        for (const QString& line : QString::fromStdString(afterA).split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("meta /TMP/FileHints")))
                expected << line;
        const auto checkpointState = [](WorkSpace& ws) {
            // The history stands on the new checkpoint right after it was made, so the state at
            // the current position is the one to look at. This holds until the undo further down.
            const UndoRedo* root = ws.UndoTree().ActiveRoot();
            return DocumentData::FromHistory(root->states[std::size_t(root->position)].document);
        };
        const DocumentData* checkpoint = checkpointState(w);
        ASSERT_NE(checkpoint, nullptr);
        ASSERT_TRUE(checkpoint->GetMetaSection("/STD")->GetValue("CreationDate").isValid());
        EXPECT_EQ(bool(checkpoint->GetMetaSection("/TMP/IFD0")), withHints);
        EXPECT_FALSE(checkpoint->GetMetaSection("/TMP/FileHints"));

        // The history moves onto the checkpoint's own version (undo and redo
        // pass checkpoints by; a click in the history reaches them).
        const auto withoutDate = [](const std::string& s) {
            QStringList kept;
            for (const QString& line : QString::fromStdString(s).split(QLatin1Char('\n')))
                if (!line.startsWith(QLatin1String("meta /STD/CreationDate")))
                    kept << line;
            return kept.join(QLatin1Char('\n')).toStdString();
        };
        w.Undo();
        // The line comparison includes the hints, so this shows that making the checkpoint removed
        // them from the copy and not from the version it was taken of.
        EXPECT_EQ(roundTripSnapshot(w), afterA);
        w.SetUndoPosition(0, at);
        const std::string onCheckpoint = roundTripSnapshot(w);
        EXPECT_EQ(withoutDate(onCheckpoint), expected.join(QLatin1Char('\n')).toStdString());
        // The date depends on when the test runs and can't be predicted, so it is filtered out for
        // the comparison above. That the filter changed the text proves that there was a date
        // line.
        EXPECT_NE(withoutDate(onCheckpoint), onCheckpoint);

        // Saved and reopened, the checkpoint comes back named and current.
        snapshots_t list;
        w.GetDocuments(list);
        // The current version is also the named snapshot, and it must be handed out once. The
        // second member of the entry carries its name, which is left empty when the fixture is
        // opened.
        ASSERT_EQ(list.documents.size(), 1u);
        EXPECT_EQ(list.documents[0].second, QStringLiteral("Snapshot 1"));
        WorkSpace reopened(3, false);
        reopened.SetDocuments(list, QString(), true);
        // Compared with the date line included: saving and reopening must keep the creation date
        // and not set a new one.
        EXPECT_EQ(roundTripSnapshot(reopened), onCheckpoint);
    }
}

// Two edits of the same name merged into one state go back together.
TEST(UndoRoundTrip, EditsMergedIntoOneStateUndoTogether)
{
    const std::vector<RoundTripCase> cases = roundTripCases();
    WorkSpace w(3, false);
    roundTripOpen(w);
    const std::string before = roundTripSnapshot(w);
    const int merged = WorkSpace::BusyEdit | WorkSpace::kMergeSameName;
    // In the table these edits are called "Brush" and "Mask", and different names wouldn't merge.
    // Both are therefore wrapped again under one name, with only the edits taken from the rows.
    const RoundTripEdit strokes[] = {
        roundTripEdit("Brush", roundTripFind(cases, "paint pixels").edit),
        roundTripEdit("Brush", roundTripFind(cases, "paint mask").edit),
    };
    // The merge flag is set for the first stroke too. It must still become a state of its own, as
    // the unnamed opening state isn't one to merge into.
    roundTripCommitted(strokes[0], merged)(w);
    const std::string once = roundTripSnapshot(w);
    roundTripCommitted(strokes[1], merged)(w);
    const std::string twice = roundTripSnapshot(w);
    // Makes sure that the second stroke had a visible effect; otherwise the redo below couldn't
    // tell one stroke from two.
    ASSERT_NE(once, twice);
    w.Undo();
    EXPECT_EQ(roundTripSnapshot(w), before);
    // One undo has to lead straight to the opening. If the strokes were two states, another undo
    // would be left here.
    EXPECT_FALSE(w.CanUndo());
    w.Redo();
    EXPECT_EQ(roundTripSnapshot(w), twice);
    EXPECT_FALSE(w.CanRedo());
}

} // namespace
