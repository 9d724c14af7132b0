// Validation: storage fitted to the document on the tile grid, format and
// blend channels following the document, and thumbnail keys.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/StorageFit.h"
#include "document/Thumbnails.h"

#include "DocumentTestSupport.h"

#include <QImage>

#include <limits>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::rgbaPlane;

namespace {

// The default channel set 0x201C is what the cases below treat as RGB with alpha: alpha is the
// 0x2000 bit and colours sit in 0x1C. A test that needs another colour model passes its own set,
// such as 0x21E0 for CMYK.
DocumentData::ptr_t document(int w, int h, std::uint32_t channels = 0x201C)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(w, h);
    doc.data()->SetChannels(channels);
    return doc;
}

// Measures the box from the alpha channel itself over its whole rectangle, in storage coordinates.
// Comparing it with CachedBounds shows that the pixels moved along with the cached box, which a
// check of the cache alone would miss.
IRect alphaBounds(const Layer& layer)
{
    const auto* alpha = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    return DataStorage::DataChannel::dataBounds(*alpha, alpha->rect());
}

QImage image(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage has uninitialised memory, so it is filled before use.
    img.fill(Qt::red);
    return img;
}

} // namespace

// Drives the pure fitting function without a layer. The storage must cover the document and,
// unless cropping, the content too; a left or top edge that falls below zero goes down to a
// multiple of 64, while the right and bottom edges stay exact.
TEST(Validation, FittingRule)
{
    struct Case {
        const char* what;
        ISize storage;
        // Empty bounds stand for the whole storage, so a case that leaves them out is fitted as if
        // all 100 by 100 pixels held content.
        IRect bounds;
        IPoint origin;
        ISize document;
        bool crop;
        ISize size;
        IPoint offset;
        // Where the top left of the copied part lands in the new storage: origin plus bounds
        // corner minus new offset. In "bounds only", y is -70 + 10 + 64 = 4. It can be negative
        // when cropping, as the -10 in "crop" shows.
        IPoint copyAt;
        IRect after;
    };
    // Traced for "hangs left": the content spans x from -10 to 90 and the document 0 to 200. The
    // left edge -10 goes down to -64, so the width is 200 + 64 = 264 and the content starts at -10
    // + 64 = 54. With no document the content alone sets the extent, 90 + 64 = 154 wide, and the
    // top stays at 5.
    const Case cases[] = {
        {"hangs left", {100, 100}, {}, {-10, 5}, {200, 150}, false, {264, 150}, {-64, 0}, {54, 5}, {54, 5, 154, 105}},
        {"inside", {100, 100}, {}, {20, 30}, {200, 150}, false, {200, 150}, {0, 0}, {20, 30}, {20, 30, 120, 130}},
        {"bounds only", {100, 100}, {10, 10, 20, 20}, {-10, -70}, {200, 150}, false, {200, 214}, {0, -64}, {0, 4},
         {0, 4, 10, 14}},
        {"hangs right", {100, 100}, {}, {150, 0}, {200, 150}, false, {250, 150}, {0, 0}, {150, 0}, {150, 0, 250, 100}},
        {"crop", {100, 100}, {}, {-10, 100}, {200, 150}, true, {200, 150}, {0, 0}, {-10, 100}, {0, 100, 90, 150}},
        {"no document", {100, 100}, {}, {-10, 5}, {0, 0}, false, {154, 100}, {-64, 5}, {54, 0}, {54, 0, 154, 100}},
        {"already fitted", {264, 150}, {54, 5, 154, 105}, {-64, 0}, {200, 150}, false, {264, 150}, {-64, 0}, {54, 5},
         {54, 5, 154, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Document::Detail::StorageFit fit = Document::Detail::fitStorage(c.storage, c.bounds, c.origin, c.document, c.crop);
        EXPECT_EQ(fit.size, c.size);
        EXPECT_EQ(fit.offset, c.offset);
        EXPECT_EQ(fit.copyAt, c.copyAt);
        EXPECT_EQ(fit.bounds, c.after);
    }
    // Fitting the result of "hangs left" once more must report no change; otherwise each
    // validation would rebuild storage that already fits.
    EXPECT_FALSE(Document::Detail::fitStorage({264, 150}, {54, 5, 154, 105}, {-64, 0}, {200, 150}, false).changed);
}

// Offsets read from files can be anything: they floor, saturate well inside
// the int range (an offset plus a layer's bounds must stay an int) and NaN
// gives 0.
TEST(Validation, OffsetsFloorIntoTheCoordinateRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Flooring differs from truncation only below zero, hence -2.2 giving -3. The limit is 2 to
    // the power 30, which leaves as much room again before an int overflows, and infinities end at
    // the same limit as huge finite values.
    const struct {
        DPoint in;
        IPoint out;
    } rows[] = {{{2.7, -2.2}, {2, -3}},
                {{-1.11111e109, 1e109}, {-(1 << 30), 1 << 30}},
                {{nan, -std::numeric_limits<double>::infinity()}, {0, -(1 << 30)}}};
    for (const auto& r : rows) {
        const IPoint p = Document::Detail::floorPoint(r.in);
        EXPECT_EQ(p.x, r.out.x);
        EXPECT_EQ(p.y, r.out.y);
    }
}

// The layer counterpart of the "hangs left" case: the same numbers must come out of plane size,
// offset and bounds together, since a plane grown by 54 on the left without the matching offset
// would shift the picture.
TEST(Validation, RasterLayerFitsDocument)
{
    DocumentData::ptr_t doc = document(200, 150);
    RasterLayer layer;
    layer.SetPixels(rgbaPlane(100, 100, {0, 0, 100, 100}));
    layer.SetOffset(-10.0, 5.0);
    layer.Validate(*doc, 0);
    EXPECT_EQ(layer.GetPixels()->size(), (ISize{264, 150}));
    EXPECT_EQ(layer.GetOffset(), (DPoint{-64, 0}));
    EXPECT_EQ(layer.CachedBounds(), IRect(54, 5, 154, 105));
    EXPECT_EQ(alphaBounds(layer), IRect(54, 5, 154, 105));
    EXPECT_FALSE(layer.GetFlags() & 0x1C0);

    // Nothing marked: a validation of marked parts only changes nothing.
    const auto* plane = layer.GetPixels().get();
    // Comparing the plane's address and the full flag word catches both a needless copy and a mark
    // left behind or newly set by the second call.
    const std::uint32_t flags = layer.GetFlags();
    layer.Validate(*doc, 1);
    EXPECT_EQ(layer.GetPixels().get(), plane);
    EXPECT_EQ(layer.GetFlags(), flags);
}

// The layer covers x 150 to 250 and y -20 to 80. Cut to the 200 by 150 document, x 150 to 200 and
// y 0 to 80 remain, and the storage takes exactly the document's size.
TEST(Validation, CropRequest)
{
    DocumentData::ptr_t doc = document(200, 150);
    RasterLayer layer;
    layer.SetPixels(rgbaPlane(100, 100, {0, 0, 100, 100}));
    layer.SetOffset(150.0, -20.0);
    layer.SetFlags(layer.GetFlags() | Layer::CropToDocument);
    layer.Validate(*doc, 0);
    EXPECT_EQ(layer.GetPixels()->size(), (ISize{200, 150}));
    EXPECT_EQ(layer.CachedBounds(), IRect(150, 0, 200, 80));
    EXPECT_EQ(alphaBounds(layer), IRect(150, 0, 200, 80));
    // The crop is a single request: validation clears the flag, so content later moved outside the
    // document is not cut by an old request.
    EXPECT_FALSE(layer.GetFlags() & Layer::CropToDocument);
}

TEST(Validation, MovedContentNotLostWithStaleBounds)
{
    // Bounds cached before content was drawn outside them: the fitting
    // takes the current content, not the stale box.
    DocumentData::ptr_t doc = document(64, 64);
    RasterLayer layer;
    layer.SetPixels(rgbaPlane(128, 64, {0, 0, 128, 64}));
    // The cached box covers 10 by 10 pixels while the plane is filled to 128 by 64. A copy limited
    // to that box would drop nearly all of the content.
    layer.SetBounds({0, 0, 10, 10}, true);
    layer.MarkPositionChanged();
    layer.Validate(*doc, 0);
    EXPECT_EQ(alphaBounds(layer), IRect(0, 0, 128, 64));
}

// A move by one full tile side keeps the content on the grid, so the refit can hand over tile
// records instead of copying pixels.
TEST(Validation, WholeTilesAreShared)
{
    DocumentData::ptr_t doc = document(128, 128);
    RasterLayer layer;
    PlanePtr source = rgbaPlane(128, 128, {0, 0, 128, 128});
    layer.SetPixels(source);
    layer.Validate(*doc, 0);
    const auto* before = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    layer.MoveBy(64, 0);
    layer.Validate(*doc, 0);
    const auto* after = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    // The content now spans x 64 to 192 and the storage still begins at 0, which makes three tiles
    // across. An assertion is used because the tile indices below depend on this width.
    ASSERT_EQ(after->width(), 192);
    // Equal records mean the same tile is in use, one column further right: old tile 0 is now 1
    // and old tile 1 is now 2. Tile 0 is the uncovered part.
    EXPECT_EQ(after->tileRecord(1), before->tileRecord(0));
    EXPECT_EQ(after->tileRecord(2), before->tileRecord(1));
}

// Alpha is added to every result. Colour bits the document has are kept as chosen; colour bits it
// lacks bring in the document's whole set, so 0x0C in a 0x21E0 document gives 0x21E0. No colour
// bits at all leave alpha alone. A mask bit survives only if the layer has that mask, and is not
// switched on merely because a mask exists.
TEST(Validation, BlendChannelsFollowTheDocument)
{
    struct Case {
        const char* what;
        std::uint32_t document;
        std::uint32_t blend;
        bool mask;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"alpha only", 0x1E0 | 0x2000, 0x2000, false, 0x2000},
        {"red and green in RGB", 0x201C, 0x000C, false, 0x200C},
        {"red and green to CMYK", 0x21E0, 0x000C, false, 0x21E0},
        {"mask bit without mask", 0x201C, 0x601C, false, 0x201C},
        {"mask bit with mask", 0x201C, 0x601C, true, 0x601C},
        {"mask bit stays clear", 0x201C, 0x201C, true, 0x201C},
        {"vector mask bit without one", 0x201C, 0x2201C, false, 0x201C},
        {"nothing", 0x201C, 0, false, 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentData::ptr_t doc = document(64, 64, c.document);
        RasterLayer layer;
        layer.SetBlendChannels(c.blend);
        // Only the presence of a mask matters to these cases, so its size and content are
        // arbitrary.
        if (c.mask)
            layer.SetMask(ChannelPtr::make(ISize{8, 8}, int(DataStorage::kTypeUInt8)));
        layer.Validate(*doc, 0);
        EXPECT_EQ(layer.GetBlendChannels().bits(), c.expected);
    }
}

// Moving a layer to a document with another colour model and depth must convert the plane's
// format, even though its size already fits.
TEST(Validation, LayerMovedToCmykDocument)
{
    DocumentData::ptr_t rgb = document(64, 64);
    RasterLayer layer;
    layer.SetPixels(rgbaPlane(64, 64, {0, 0, 32, 32}));
    layer.SetBlendChannels(0x201C);
    layer.Validate(*rgb, 0);
    const auto* fitted = layer.GetPixels().get();
    EXPECT_EQ(layer.GetBlendChannels().bits(), 0x201Cu);

    DocumentData::ptr_t cmyk = document(64, 64, 0x21E0);
    cmyk.data()->SetElementType(DataStorage::kTypeUInt16);
    // The validation below handles marked parts only, so the layer has to be marked before it.
    layer.MarkPositionChanged();
    layer.Validate(*cmyk, 1);
    EXPECT_NE(layer.GetPixels().get(), fitted);
    // The channel set is narrowed to the tracked ones before the comparison, so other channels on
    // the plane would not affect it.
    EXPECT_EQ(layer.GetPixels()->getChannels(DataStorage::kTrackedMask).bits(), 0x21E0u);
    EXPECT_EQ(layer.GetPixels()->defaultType(), DataStorage::kTypeUInt16);
    EXPECT_EQ(alphaBounds(layer), IRect(0, 0, 32, 32));
    // The blend channels are checked after a full validation. The old colour bits 0x1C have
    // nothing in common with 0x21E0, so the document's whole set replaces them.
    layer.Validate(*cmyk, 0);
    EXPECT_EQ(layer.GetBlendChannels().bits(), 0x21E0u);
}

// Masks and selections follow the same fitting rule as pixels. At x -20 the left edge goes to -64,
// so the width is 100 + 64 = 164 and the 50 pixel square starts at 44.
TEST(Validation, MaskAndSelectionFit)
{
    DocumentData::ptr_t doc = document(100, 100);
    RasterLayer layer;
    ChannelPtr mask = ChannelPtr::make(ISize{50, 50}, int(DataStorage::kTypeUInt8));
    // The fill value is passed by address, so its type has to match the channel's 8-bit elements.
    const std::uint8_t on = 255;
    mask.data()->fillRect({0, 0, 50, 50}, &on);
    layer.SetMask(mask);
    layer.SetMaskOffset(IPoint{-20, 10});
    layer.Validate(*doc, 0);
    EXPECT_EQ(layer.GetMask()->size(), (ISize{164, 100}));
    EXPECT_EQ(layer.GetMaskOffset(), (DPoint{-64, 0}));
    EXPECT_EQ(layer.CachedMaskBounds(), IRect(44, 10, 94, 60));
    EXPECT_FALSE(layer.GetFlags() & 0x38);

    Selection sel;
    // This is the channel the layer was given. Bounds of 10 to 60 come out only if it is still 50
    // by 50, so fitting the layer's mask did not alter the shared channel.
    sel.SetChannel(mask);
    sel.SetOffset(IPoint{10, 10});
    sel.Validate(*doc, 0);
    EXPECT_EQ(sel.Channel()->size(), (ISize{100, 100}));
    EXPECT_EQ(sel.GetBounds(), IRect(10, 10, 60, 60));
    EXPECT_FALSE(sel.GetFlags() & 0x1E);
    // Moved out over the left edge, it is fitted again by a validation of
    // what is marked, as the mask above: the same document extent.
    sel.MoveBy(-30, 0);
    sel.Validate(*doc, 1);
    EXPECT_EQ(sel.Channel()->size(), (ISize{164, 100}));
    EXPECT_EQ(sel.GetOffset(), (DPoint{-64, 0}));
    EXPECT_EQ(sel.GetBounds(), IRect(44, 10, 94, 60));
}

// An adjustment that cannot work in the document's colour model is reset, but on a copy of the
// layer's own, because the same object may be held elsewhere.
TEST(Validation, AdjustmentResetWhenUnsupported)
{
    class GrayOnly : public Adjustment {
    public:
        // The copy must be of the same class with its level carried over: the casts below rely on
        // the class, and the reset acts on this copy.
        GrayOnly* Clone() const override { return new GrayOnly(*this); }
        bool IsSupported(int model) const override { return model == 1; }
        void Reset() override { level = 0; }
        int GetType() const override { return TypeLevels; }
        void Apply(const DataStorage::PixelPlane&, DataStorage::PixelPlane&, const DataStorage::ChannelRegion&,
                   DataStorage::ProgressData*, Buffers*) const override
        {
        }
        int level = 5;
    };
    Adjustment::ptr_t shared(new GrayOnly);
    AdjustLayer layer;
    layer.SetAdjustment(shared);
    // The temporary document pointer lives until the end of the full expression, so the reference
    // is valid for the whole call.
    layer.Validate(*document(8, 8, 0x2002), 0);
    EXPECT_EQ(static_cast<const GrayOnly*>(layer.GetAdjustment().get())->level, 5);
    layer.Validate(*document(8, 8), 0);
    EXPECT_EQ(static_cast<const GrayOnly*>(layer.GetAdjustment().get())->level, 0);
    // The adjustment shared with the first holder was not reset.
    EXPECT_EQ(static_cast<const GrayOnly*>(shared.get())->level, 5);
}

// A filter mask's id combines a high part with its owner's id. With owner 9, the mask id 0x1000003
// becomes 0x1000009: the high part stays and the low part is replaced.
TEST(Validation, SmartFilterMasksTakeTheOwnersId)
{
    DocumentData::ptr_t doc = document(64, 64);
    SmartObjectLayer so;
    so.SetId(9);
    so.SetSourcePlane(rgbaPlane(64, 64, {0, 0, 10, 10}));
    SmartObjectLayer::sSmartFilter f;
    f.mask.reset(new Selection);
    f.mask.data()->SetId(0x1000003);
    so.FiltersForEdit().push_back(f);
    so.Validate(*doc, 0);
    EXPECT_EQ(so.Filters()[0].mask->GetId(), 0x1000009u);
    EXPECT_NE(so.Filters()[0].id, 0u);
    // The layer shows the transformed plane itself, so the addresses must be equal and not just
    // the pixels.
    EXPECT_EQ(so.GetPixels().get(), so.TransformedPlane().get());
    EXPECT_EQ(so.CachedBounds(), IRect(0, 0, 10, 10));
}

// A stored thumbnail is limited to 256 on its larger side, so 1000 by 500 becomes 256 by 128. A
// side of -1 asks for the stored size; another side gives a scaled copy that still carries the key
// as image text.
TEST(Thumbnails, SizesAndCache)
{
    RasterLayer layer;
    layer.SetThumbnail(image(1000, 500), false, QStringLiteral("k"));
    QImage out;
    ASSERT_TRUE(layer.GetThumbnail(out, false, -1));
    EXPECT_EQ(out.size(), QSize(256, 128));
    EXPECT_EQ(out.text(QStringLiteral("Thumbnail")), QStringLiteral("k"));

    ASSERT_TRUE(layer.GetThumbnail(out, false, 64));
    EXPECT_EQ(out.size(), QSize(64, 32));
    EXPECT_EQ(out.text(QStringLiteral("Thumbnail")), QStringLiteral("k"));
    const qint64 key = out.cacheKey();
    ASSERT_TRUE(layer.GetThumbnail(out, false, 64));
    // QImage gives new pixel data a new cache key, so an equal key proves that the image was not
    // scaled again.
    EXPECT_EQ(out.cacheKey(), key); // the cached copy

    // The mask list stays empty while there is no mask.
    layer.SetThumbnail(image(10, 10), true, QStringLiteral("m"));
    EXPECT_FALSE(layer.GetThumbnail(out, true, -1));
    // The variable still held the 64 by 32 image from before, so this also checks that a failed
    // call clears its output.
    EXPECT_TRUE(out.isNull());

    // A null image with an empty key empties the list.
    layer.SetThumbnail(QImage(), false, QString());
    EXPECT_FALSE(layer.GetThumbnail(out, false, -1));
    EXPECT_TRUE(layer.GetThumbnailKey(false).isEmpty());
}

// A key holds two lower case hexadecimal tags and an id, then a serial after an at sign. The
// serial is read after the last at sign, and anything without a readable number gives 0.
TEST(Thumbnails, KeysAndSerials)
{
    const QString a = makeThumbnailKey(0x1A, 0xFF, 3);
    const QString b = makeThumbnailKey(0x1A, 0xFF, 3);
    EXPECT_TRUE(a.startsWith(QStringLiteral("Thumbnail_1a:ff:3@")));
    // This holds only because no other key is made between the two calls.
    EXPECT_EQ(thumbnailKeySerial(b), thumbnailKeySerial(a) + 1);
    EXPECT_EQ(thumbnailKeySerial(QStringLiteral("Thumbnail_1:2:3@15")), 15u);
    EXPECT_EQ(thumbnailKeySerial(QStringLiteral("x@1@7")), 7u);
    EXPECT_EQ(thumbnailKeySerial(QStringLiteral("no serial")), 0u);
    EXPECT_EQ(thumbnailKeySerial(QStringLiteral("bad@x")), 0u);
    EXPECT_EQ(thumbnailKeySerial(QString()), 0u);
}

// A thumbnail stored without a key gets one at validation, built from the document's tag, the
// layer's tag and its id.
TEST(Thumbnails, ValidationRenewsKeys)
{
    DocumentData::ptr_t doc = document(64, 64);
    RasterLayer layer;
    layer.SetId(4);
    layer.SetThumbnail(image(32, 32), false, QString());
    layer.Validate(*doc, 0);
    const QString first = layer.GetThumbnailKey(false);
    EXPECT_TRUE(first.startsWith(QStringLiteral("Thumbnail_%1:%2:4@").arg(doc->tag(), 0, 16).arg(layer.tag(), 0, 16)));
    layer.Validate(*doc, 0); // a key is there: kept
    EXPECT_EQ(layer.GetThumbnailKey(false), first);
    layer.Validate(*doc, 2); // forced
    // Only growth is required, not a step of exactly one, since the serials are not counted per
    // layer.
    EXPECT_GT(thumbnailKeySerial(layer.GetThumbnailKey(false)), thumbnailKeySerial(first));
}

// The first argument picks the kind of target, 0 for layers and 3 for selections, and the second
// its id; layer id 0 reaches the root. An empty key is replaced by a generated one at delivery.
TEST(Thumbnails, DeliveredToTheDocument)
{
    DocumentData::ptr_t doc = document(64, 64);
    Layer::ptr_t layer = TestSupport::rasterLayer(0);
    doc.data()->AddLayer(layer, 0, 0, 1);
    Selection::ptr_t sel(new Selection);
    doc.data()->AddSelection(sel, 0, 1);

    doc.data()->SetThumbnail(0, 1, image(8, 8), QString());
    EXPECT_TRUE(doc->FindLayer(1)->GetThumbnailKey(false).startsWith(QStringLiteral("Thumbnail_")));
    doc.data()->SetThumbnail(0, 0, image(8, 8), QStringLiteral("root"));
    EXPECT_EQ(doc->Root()->GetThumbnailKey(false), QStringLiteral("root"));
    doc.data()->SetThumbnail(3, 1, image(8, 8), QStringLiteral("sel"));
    EXPECT_EQ(doc->Selections()[0]->GetThumbnailKey(), QStringLiteral("sel"));
    doc.data()->SetThumbnail(0, 77, image(8, 8), QStringLiteral("none")); // skipped
    // Neither this call nor the one before has an expectation: an unknown target passes by
    // returning quietly.
    doc.data()->SetThumbnail(4, 1, image(8, 8), QStringLiteral("none"));
}

TEST(Validation, DocumentProfileGoesOnAPrivatePlane)
{
    class RgbProfile : public DataStorage::ColorProfileHandle {
    public:
        std::uint32_t colorSpaceSignature() const override { return DataStorage::kSigRgbData; }
    };
    DocumentData::ptr_t doc = document(64, 64);
    doc.data()->SetProfile(DataStorage::ProfileRef(new RgbProfile));
    RasterLayer layer;
    // The plane has the document's size and channels already, so the profile is the one thing left
    // to change on it.
    PlanePtr shared = rgbaPlane(64, 64, {0, 0, 64, 64});
    layer.SetPixels(shared);
    layer.Validate(*doc, 0);
    EXPECT_EQ(layer.GetPixels()->profile(), doc->GetProfile());
    // The plane another holder shares was not changed under it.
    EXPECT_FALSE(shared->profile());
    // The private plane still uses the same tile, so setting a profile costs no copy of pixels.
    EXPECT_EQ(layer.GetPixels()->getChannel(DataStorage::kChAlpha)->tileRecord(0),
              shared->getChannel(DataStorage::kChAlpha)->tileRecord(0));
}
