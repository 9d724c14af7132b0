/*
 * Builds reproducible documents from seeded patterns, writes them to memory and reads them back,
 * and checks that source and result agree. The pattern helpers feed rasterLayer, addLayer hangs
 * the layers into a document, and generatedDocument combines them into one tree with selections,
 * paths and metadata. saveList and loadList carry a DocumentList to bytes and back, and
 * throughProject chains the two for a single document. expectDocumentsEqual takes the source first
 * and the loaded document second: some of its checks are one-sided, and its metadata checks expect
 * values that generatedDocument sets.
 */
#pragma once
// Generated documents for the native format's tests, and the comparison of
// two documents tile for tile.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/DocumentList.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace NativeTest {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::DataStorage;
using Orvik::Document::FileFormat::FileFormatOrvik;

// A channel of smooth values with noise, so some tiles compress and none is uniform.
inline DataChannel patternChannel(ISize size, int type, unsigned seed)
{
    DataChannel c(size, type);
    // The generator is seeded per channel and std::mt19937 is fixed by the standard, so the same
    // size, type and seed give the same values on each run.
    std::mt19937 rng(seed);
    for (int k = 0; k < c.tileCount(); ++k) {
        DataChannel::TileReadWrite t(&c, k);
        const int es = c.elementSize();
        // Fills the whole tile, including elements beyond the channel's edge in a partly used
        // tile; expectChannelsEqual compares those too.
        for (int i = 0; i < kTileElements; ++i) {
            const unsigned v = unsigned((i & 63) * 3 + (i >> 6) + (rng() & 15) + seed);
            switch (type) {
            case kTypeUInt8:
                // Values above 255 wrap, so 260 is stored as 4.
                t.data()[i] = std::uint8_t(v);
                break;
            case kTypeUInt16:
                // Multiplying by 257 repeats a byte in both halves: 200 gives 51400, which is
                // 0xC8C8.
                t.dataAs<std::uint16_t>()[i] = std::uint16_t(v * 257);
                break;
            case kTypeFloat:
                // The mask keeps floats within 0 to 1: 260 becomes 4 / 255.
                t.dataAs<float>()[i] = float(v & 255) / 255.0f;
                break;
            default:
                // Other element types get the low byte of v in each of their bytes.
                std::memset(t.data() + i * es, int(v), std::size_t(es));
                break;
            }
        }
    }
    return c;
}

inline PlanePtr patternPlane(ChannelSet set, int type, ISize size, unsigned seed)
{
    PlanePtr p(new PixelPlane);
    // Adding the id to the seed makes the channels differ, so swapped channels would be noticed:
    // with seed 3, channels 2, 3 and 4 use 5, 6 and 7.
    for (int id : set)
        p.detach()->setChannel(id, patternChannel(size, type, seed + unsigned(id)));
    return p;
}

// Returns a layer that nobody owns yet; pass it to addLayer, which takes it over. The layer blends
// all the channels its plane holds, and the combiner is filled in before the layer receives it.
inline RasterLayer* rasterLayer(const QString& name, const PlanePtr& plane, IPoint offset, int mode,
                                float opacity)
{
    auto* l = new RasterLayer;
    l->SetName(name);
    l->SetPixels(plane);
    l->SetOffset(offset);
    l->SetBlendChannels(plane->getChannels(kAllChannelsMask));
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.detach()->SetMode(mode);
    c.detach()->SetOpacity(opacity);
    l->SetCombiner(c);
    return l;
}

// Wraps the raw pointer in an owning handle, so the caller must not delete the layer. The returned
// id is what later calls pass as parent to nest layers in a group; the calls here pass 0 for
// layers outside the generated groups.
inline std::uint32_t addLayer(DocumentData& doc, Layer* layer, std::uint32_t parent)
{
    Layer::ptr_t p(layer);
    return doc.AddLayer(p, parent, 0, LayerGroup::Above);
}

// The colour set need not name alpha, since generatedDocument adds that bit itself.
struct DocShape {
    ChannelSet colour;
    int type;
    ISize size;
};

// Nested groups, raster layers with masks (two sharing one), blend-if,
// a selection; the colour channels and alpha the shape names.
inline DocumentData* generatedDocument(const DocShape& shape, unsigned seed)
{
    auto* doc = new DocumentData;
    const ChannelSet set(shape.colour.bits() | (1u << kChAlpha));
    doc->SetChannels(set);
    doc->SetElementType(shape.type);
    doc->SetSize(shape.size.width, shape.size.height);
    auto* outer = new LayerGroup;
    outer->SetName(QStringLiteral("Outer"));
    LayerCombiner::ptr_t pass(new LayerCombiner);
    pass.detach()->SetMode(LayerCombiner::kPassThrough);
    outer->SetCombiner(pass);
    const std::uint32_t g1 = addLayer(*doc, outer, 0);
    auto* inner = new LayerGroup;
    inner->SetName(QStringLiteral("Inner"));
    // Adds the flag to the group's existing ones instead of replacing them.
    inner->SetFlags(inner->GetFlags() | Layer::Collapsed);
    LayerCombiner::ptr_t innerCombiner(new LayerCombiner);
    innerCombiner.detach()->SetFillOpacity(0.75f);
    inner->SetCombiner(innerCombiner);
    const std::uint32_t g2 = addLayer(*doc, inner, g1);
    // One channel object is given to both A and B. It is 8-bit whatever element type the shape
    // asks for.
    ChannelPtr mask(new DataChannel(patternChannel(shape.size, kTypeUInt8, seed + 7)));
    // A name counting its terminating NUL, as some writers of layered files
    // give it.
    RasterLayer* a = rasterLayer(QStringLiteral("A") + QChar(0), patternPlane(set, shape.type, shape.size, seed),
                                 {0, 0}, 2, 1.0f);
    a->SetMask(mask);
    addLayer(*doc, a, g2);
    // Takes the same plane as A, so two layers share their pixels as well as their mask. The
    // negative offset moves it partly off the canvas, and the name holds a noncharacter, a NUL and
    // a control character in its middle.
    RasterLayer* b = rasterLayer(QStringLiteral("B") + QChar(0xFFFF) + QChar(0) + QChar(1) + QStringLiteral(" copy"),
                                 a->GetPixels(), {3, -5}, 11, 0.5f);
    b->SetMask(mask);
    // expectLayersEqual expects a filter after loading only where the source's filter is not
    // neutral, so this layer sets one of its values.
    LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
    f.detach()->underlying[3] = 254;
    b->SetCombinerFilter(f);
    addLayer(*doc, b, g2);
    // Smaller than the canvas for ordinary sizes, and the + 1 keeps each side at least 1: 140x75
    // gives 71x26, and 1x1 gives 1x1.
    const ISize small{shape.size.width / 2 + 1, shape.size.height / 3 + 1};
    RasterLayer* c = rasterLayer(QStringLiteral("Top"), patternPlane(set, shape.type, small, seed + 40),
                                 {10, 20}, 5, 0.25f);
    c->SetFlags(c->GetFlags() & ~Layer::Visible);
    c->SetLocks(Layer::LockPixels);
    // Only the fill opacity changes; the mode 5 and opacity 0.25 set by rasterLayer stay. The
    // handle is then set back on the layer so that it holds the changed combiner.
    LayerCombiner::ptr_t topCombiner = c->GetCombiner();
    topCombiner.detach()->SetFillOpacity(0.375f);
    c->SetCombiner(topCombiner);
    addLayer(*doc, c, 0);
    // A uniform plane (no pool item) and a plane of width 0.
    PlanePtr uniform(new PixelPlane(set, shape.type, small));
    addLayer(*doc, rasterLayer(QStringLiteral("Zero"), uniform, {0, 0}, 2, 1.0f), g1);
    Selection::ptr_t sel(new Selection);
    sel.detach()->SetName(QStringLiteral("Sel"));
    sel.detach()->SetChannel(ChannelPtr(new DataChannel(patternChannel(shape.size, kTypeUInt8, seed + 99))));
    // Shown, and moved away from the origin.
    sel.detach()->SetVisible(true);
    sel.detach()->SetOffset(IPoint{-3, 7});
    doc->AddSelection(sel, 0, 2);
    // This selection is given a name but no channel. It is added with the first one's id, so sel
    // has to be in the document before.
    Selection::ptr_t second(new Selection);
    second.detach()->SetName(QStringLiteral("Second"));
    doc->AddSelection(second, sel->GetId(), 2);
    // Paths: id 1 and another, with the other active.
    for (const int id : {1, 7}) {
        DocPath::ptr_t path(new DocPath);
        DocPath* p = path.detach();
        p->name = QStringLiteral("Path %1").arg(id);
        p->id = id;
        // The nested data, path list and path are each made before they are reached through. The
        // end points differ by id: 21 for path 1 and 27 for path 7.
        p->data = DocPath::DataPtr::make();
        p->data.data()->paths = SharedPtr<VPaths>::make();
        auto vpath = SharedPtr<VPath>::make();
        vpath.data()->moveTo(1, 1);
        vpath.data()->lineTo(20 + id, 2);
        p->data.data()->paths.data()->paths().push_back(vpath);
        doc->AddPath(path, true, 0, 2);
    }
    MetaData::ptr_t meta(new MetaData);
    // expectDocumentsEqual has this 300.0 and the zoom of 1.5 below written into it, so change
    // them in both places.
    meta.detach()->SectionForEdit("/STD").detach()->SetValue("XResolution", 300.0);
    meta.detach()->SectionForEdit("/ORVIK/View").detach()->SetValue("Zoom", 1.5);
    MetaDataSection* dates = meta.detach()->SectionForEdit("/STD").detach();
    // The dates cover a fixed offset of -18000 seconds, a local time with milliseconds and a UTC
    // time, as each needs its own kind of time restored.
    dates->SetValue("DateTime", QDateTime(QDate(2023, 7, 14), QTime(9, 5, 7), Qt::OffsetFromUTC, -5 * 3600));
    dates->SetValue("Taken", QDateTime(QDate(2021, 1, 2), QTime(23, 59, 58, 5)));
    dates->SetValue("Sent", QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC));
    dates->SetValue("Day", QDate(1970, 1, 1));
    dates->SetValue("Clock", QTime(14, 30, 0, 250));
    // Midnight is a valid time and QTime() a null one, so the two must not be read back as the
    // same value.
    dates->SetValue("Midnight", QTime(0, 0));
    dates->SetValue("NoTime", QTime());
    dates->SetValue("Words", QStringList{QStringLiteral("a\u0000b"), QString(), QStringLiteral("\u00e4")});
    // The explicit length is needed: the data starts with a NUL, and without it the array would be
    // empty.
    dates->SetValue("Bytes", QByteArray("\0\x01\0", 3));
    dates->SetValue("Byte lists", QVariantList{QByteArray("x"), QByteArray("\0", 1)});
    dates->SetValue("Title", QStringLiteral("one\u0000two"));
    // The key is 8 bytes long with a NUL after its first five. Cut at that NUL it would be the
    // same key as the entry above, and one of the two values would be lost.
    dates->SetValue(QByteArray("Title\0 2", 8), QStringLiteral("second"));
    doc->SetMetaData(meta);
    // The record also carries the active selection and path, so it is copied, changed and put back
    // before those two are set below.
    ActiveLayers active = doc->GetActiveLayers();
    active.ids = {g2};
    doc->SetActiveLayers(active);
    doc->SetActiveSelection(std::int32_t(second->GetId()));
    doc->SetActivePath(7);
    // The caller owns the result and hands it to an UndoTreeDocument handle.
    return doc;
}

inline void expectChannelsEqual(const DataChannel& a, const DataChannel& b, const char* what)
{
    ASSERT_EQ(a.width(), b.width()) << what;
    ASSERT_EQ(a.height(), b.height()) << what;
    ASSERT_EQ(a.type(), b.type()) << what;
    // Equal sizes and types were asserted above, so a's tile count and element size hold for b as
    // well. The comparison is of raw bytes: floats must match bit for bit, and 0.0 differs from
    // -0.0.
    for (int k = 0; k < a.tileCount(); ++k) {
        DataChannel::TileReadOnly ta(&a, k), tb(&b, k);
        ASSERT_EQ(0, std::memcmp(ta.data(), tb.data(), std::size_t(kTileElements * a.elementSize())))
            << what << " tile " << k;
    }
}

inline void expectPlanesEqual(const PixelPlane& a, const PixelPlane& b, const char* what)
{
    // The sets must match before the loop, which reads each of a's channels from b too.
    ASSERT_EQ(a.getChannels(kAllChannelsMask), b.getChannels(kAllChannelsMask)) << what;
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int id : a.getChannels(kAllChannelsMask))
        expectChannelsEqual(*a.getChannel(id), *b.getChannel(id), what);
}

// ignored: flag bits that caches set and clear (bounds and positions by default).
inline void expectLayersEqual(const Layer& a, const Layer& b, std::uint32_t ignored = 0x1B0)
{
    // Traces pile up through the recursion, so a failure deep in the tree names each group on the
    // way to it.
    SCOPED_TRACE(a.GetName().toStdString());
    // Layers keep their ids through a save, unlike selections and paths.
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetKind(), b.GetKind());
    // The default mask 0x1B0 clears bits 4, 5, 7 and 8 on both sides; the other bits, such as a
    // changed visibility, must agree.
    EXPECT_EQ(a.GetFlags() & ~ignored, b.GetFlags() & ~ignored);
    EXPECT_EQ(a.GetLocks(), b.GetLocks());
    EXPECT_EQ(a.GetOffset().x, b.GetOffset().x);
    EXPECT_EQ(a.GetOffset().y, b.GetOffset().y);
    EXPECT_EQ(a.GetBlendChannels(), b.GetBlendChannels());
    if (a.GetCombiner()) {
        ASSERT_TRUE(b.GetCombiner());
        EXPECT_EQ(a.GetCombiner()->mode, b.GetCombiner()->mode);
        EXPECT_EQ(a.GetCombiner()->opacity, b.GetCombiner()->opacity);
        // The comparison is exact, so rounding to 8 bits would fail: 0.375 would become 96 / 255,
        // about 0.3765.
        EXPECT_EQ(a.GetCombiner()->fillOpacity, b.GetCombiner()->fillOpacity);
    }
    // A neutral filter counts as none, and the loaded layer must then have no filter at all.
    const bool filterA = a.GetCombinerFilter() && !a.GetCombinerFilter()->IsNeutral();
    ASSERT_EQ(filterA, bool(b.GetCombinerFilter()));
    if (filterA)
        EXPECT_TRUE(*a.GetCombinerFilter() == *b.GetCombinerFilter());
    ASSERT_EQ(bool(a.GetMask()), bool(b.GetMask()));
    if (a.GetMask())
        expectChannelsEqual(*a.GetMask(), *b.GetMask(), "mask");
    ASSERT_EQ(bool(a.GetPixels()), bool(b.GetPixels()));
    if (a.GetPixels())
        expectPlanesEqual(*a.GetPixels(), *b.GetPixels(), "content");
    if (a.IsGroup()) {
        const auto& ca = static_cast<const LayerGroup&>(a).Children();
        const auto& cb = static_cast<const LayerGroup&>(b).Children();
        // Children are compared by position, so a changed stacking order fails even when the same
        // layers are there.
        ASSERT_EQ(ca.size(), cb.size());
        for (std::size_t i = 0; i < ca.size(); ++i)
            expectLayersEqual(*ca[i], *cb[i], ignored);
    }
}

inline void expectDocumentsEqual(const DocumentData& a, const DocumentData& b)
{
    EXPECT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(a.GetChannels(), b.GetChannels());
    EXPECT_EQ(a.GetElementType(), b.GetElementType());
    expectLayersEqual(*a.Root(), *b.Root());
    EXPECT_EQ(a.GetActiveLayers().ids, b.GetActiveLayers().ids);
    ASSERT_EQ(a.Selections().size(), b.Selections().size());
    for (std::size_t i = 0; i < a.Selections().size(); ++i) {
        EXPECT_EQ(a.Selections()[i]->GetName(), b.Selections()[i]->GetName());
        // Only visibility is compared; the other selection flags may differ.
        const std::uint32_t shown = Selection::Visible;
        EXPECT_EQ(a.Selections()[i]->GetFlags() & shown, b.Selections()[i]->GetFlags() & shown);
        EXPECT_EQ(a.Selections()[i]->GetOffset().x, b.Selections()[i]->GetOffset().x);
        EXPECT_EQ(a.Selections()[i]->GetOffset().y, b.Selections()[i]->GetOffset().y);
        ASSERT_EQ(bool(a.Selections()[i]->Channel()), bool(b.Selections()[i]->Channel()));
        if (a.Selections()[i]->Channel())
            expectChannelsEqual(*a.Selections()[i]->Channel(), *b.Selections()[i]->Channel(), "selection");
    }
    // The active selection and path are the same objects after loading
    // (their ids are given anew: selections from 1, paths 1 and then 2 up).
    auto selectionName = [](const DocumentData& d) {
        // The stored id is looked up in its own document and turned into a name, since the numbers
        // need not agree. With nothing active both sides give an empty string and match.
        const Selection::ptr_t& s =
            d.FindSelection(std::uint32_t(d.GetActiveLayers().activeSelection), false);
        return s ? s->GetName() : QString();
    };
    EXPECT_EQ(selectionName(a), selectionName(b));
    auto pathName = [](const DocumentData& d) {
        const DocPath::ptr_t& p = d.FindPath(d.GetActiveLayers().activePath);
        return p ? p->name : QString();
    };
    EXPECT_EQ(pathName(a), pathName(b));
    ASSERT_EQ(a.Paths().size(), b.Paths().size());
    for (std::size_t i = 0; i < a.Paths().size(); ++i) {
        EXPECT_EQ(a.Paths()[i]->name, b.Paths()[i]->name);
        // Path 1 is the special one and keeps its id; the others are renumbered.
        EXPECT_EQ(a.Paths()[i]->id == 1, b.Paths()[i]->id == 1) << i;
    }
    // Runs only when the source has this section. It then demands 300.0 and 1.5 as well, so a
    // source with other metadata would fail here.
    if (a.GetMetaData() && a.GetMetaData()->GetSection("/STD")) {
        ASSERT_TRUE(b.GetMetaData() && b.GetMetaData()->GetSection("/STD"));
        EXPECT_EQ(b.GetMetaData()->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
        for (const auto& [name, value] : a.GetMetaData()->GetSection("/STD")->Entries()) {
            const QVariant read = b.GetMetaData()->GetSection("/STD")->GetValue(name);
            // The type is checked separately because QVariant can call values of different types
            // equal, such as int 300 and double 300.0.
            EXPECT_EQ(read.userType(), value.userType()) << name.constData();
            EXPECT_EQ(read, value) << name.constData() << " " << read.toString().toStdString();
            // QDateTime compares instants, so 09:05:07 at -05:00 equals 14:05:07 UTC; the offset
            // needs its own check.
            if (value.userType() == QMetaType::QDateTime)
                EXPECT_EQ(read.toDateTime().offsetFromUtc(), value.toDateTime().offsetFromUtc()) << name.constData();
        }
        EXPECT_EQ(b.GetMetaData()->GetSection("/ORVIK/View")->GetValue("Zoom").toDouble(), 1.5);
    }
}

// Saves the list (composite: the first layer's plane) into bytes; empty with the error on failure.
inline QByteArray saveList(FileFormatOrvik& format, const DocumentList& list, const PixelPlane& composite,
                           QString* error = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    auto request = format.CreateSaveOptions(2, -1, ISize{composite.width(), composite.height()}, 0x7FFFFFFF,
                                            0, QStringLiteral("NativeTest"));
    format.PrepareSaveFromDocument(request.data(), list, composite);
    // The request only borrows the local buffer, so the save has to finish within this function.
    request.data()->m_pDevice = &buffer;
    const bool ok = format.Save(request.data(), nullptr);
    if (error)
        *error = format.m_LastError;
    // Bytes written before a failure are dropped, so an empty result is the sign of failure. The
    // error text is copied on success too.
    return ok ? bytes : QByteArray();
}

inline bool loadList(FileFormatOrvik& format, const QByteArray& bytes, DocumentList& list)
{
    // QBuffer takes a pointer to a non-const array, hence the copy of the constant input. On
    // failure the reason is in format.m_LastError.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return format.LoadData(&buffer, &list, nullptr);
}

// A one-layer 8-bit document of an opened file's plane, profile and metadata.
inline UndoTreeDocument::ptr_t photoDocument(const PlanePtr& plane, const ProfileRef& profile,
                                             const MetaData::ptr_t& meta)
{
    auto* doc = new DocumentData;
    // Channels and size come from the plane, so the single layer at the origin covers the canvas
    // exactly. The element type is fixed, so the plane should be 8-bit.
    doc->SetChannels(plane->getChannels(kAllChannelsMask));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(plane->width(), plane->height());
    doc->SetProfile(profile);
    addLayer(*doc, rasterLayer(QStringLiteral("Photo"), plane, {0, 0}, 2, 1.0f), 0);
    doc->SetMetaData(meta);
    return UndoTreeDocument::ptr_t(doc);
}

// The document kept in a project (composite: plane) and read back; null
// with the failure in error.
inline UndoTreeDocument::ptr_t throughProject(const UndoTreeDocument::ptr_t& doc, const PixelPlane& plane,
                                              QString& error)
{
    DocumentList list;
    list.snapshots.documents.push_back({doc, QStringLiteral("Photo")});
    FileFormatOrvik native;
    // Go by the returned handle to tell failure, not by error, which saveList also sets when it
    // succeeds.
    const QByteArray project = saveList(native, list, plane, &error);
    if (project.isEmpty())
        return {};
    DocumentList loaded;
    if (!loadList(native, project, loaded)) {
        error = native.m_LastError;
        return {};
    }
    // The handle is returned by value, so the document outlives the local list.
    return loaded.snapshots.documents.at(0).first;
}

} // namespace NativeTest
