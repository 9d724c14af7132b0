// Layered saves: the records the layer visitor builds (as a table of
// documents), the tagged blocks each record writes, and whole documents
// saved as PSD and PSB and read back by our own reader.

#include "PsdTestSupport.h"
#include "support/FileBytes.h"
#include "support/WorkspaceRender.h"

#include "document/ActiveLayers.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Satin.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdLayerVisitor.h"
#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "storage/ColorHandles.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace PsdLayerSaveTests {

using namespace PsdTest;
using namespace Orvik;
using namespace Orvik::Document;
using Orvik::DataStorage::VPath;
using Orvik::DataStorage::VPaths;

// The element types used here are -1 for 8 bits, -2 for 16 bits and -3 for 32-bit floats. The
// document is returned as a bare pointer: tests either hand it to listOf or delete it themselves,
// not both.
DocumentData* rgbDocument(int w, int h, int type = -1)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(type);
    doc->SetSize(w, h);
    return doc;
}

// RGBA, opaque, with a pattern that differs per channel and seed.
PlanePtr opaquePlane(ISize size, int seed, int type = -1)
{
    PlanePtr plane(new PixelPlane(ChannelSet(0x201C), type, size));
    PixelPlane* p = plane.data();
    // The buffer is sized in bytes, one, two or four per sample, because fillChannel takes raw
    // bytes at every depth. The wider samples are copied in with memcpy in native byte order.
    const int es = Orvik::DataStorage::elementSize(type);
    for (int id : {2, 3, 4, 13}) {
        std::vector<std::uint8_t> v(std::size_t(size.width * size.height * es));
        for (int i = 0; i < size.width * size.height; ++i) {
            // Channel 2 with seed 1 starts at 62 + 13 = 75. That is 75 at 8 bits, 75 * 257 + 1 =
            // 19276 at 16 bits and 75 / 255 as a float. The seed added at 16 bits makes the low
            // byte differ from the high one, so a path that drops to 8 bits is noticed. Alpha gets
            // no seed, which keeps it at 65535. The sum may wrap: 255 with seed 3 gives 2, and the
            // tests that recompute it mask with 0xFFFF.
            const int value = id == 13 ? 255 : (i * 7 + id * 31 + seed * 13) % 256;
            if (es == 1) {
                v[std::size_t(i)] = std::uint8_t(value);
            } else if (es == 4) {
                const float f = float(value) / 255.0f;
                std::memcpy(&v[std::size_t(i) * 4], &f, 4);
            } else {
                const std::uint16_t s = std::uint16_t(value * 257 + (id == 13 ? 0 : seed));
                std::memcpy(&v[std::size_t(i) * 2], &s, 2);
            }
        }
        fillChannel(*p, id, v);
    }
    return plane;
}

// The blend channels are those of the plane, so a layer mask added later is not among them until
// its bit is set. The combiner is a fresh one; tests that need another mode or opacity replace it
// afterwards.
RasterLayer* raster(const QString& name, const PlanePtr& plane, IPoint offset = {0, 0})
{
    auto* l = new RasterLayer;
    l->SetName(name);
    l->SetPixels(plane);
    l->SetOffset(offset);
    l->SetBlendChannels(plane->getChannels(DataStorage::kAllChannelsMask));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    return l;
}

// The return value is the new layer's id, which serves as the parent for children; parent 0 is the
// root. Each call puts the layer on top of its siblings, so calls run from bottom to top, while
// Children() lists the topmost layer first. The document keeps this very layer, and tests go on
// changing it through their own pointer after the call.
std::uint32_t add(DocumentData& doc, Layer* layer, std::uint32_t parent = 0)
{
    Layer::ptr_t p(layer);
    return doc.AddLayer(p, parent, 0, LayerGroup::Above);
}

// The records come in file order, bottom layer first. A group gives an end record, then its
// children, then its own record. The cast is there because Accept is not const, while the tests
// hand in a const document. The editable option switches shape and text data on together.
std::vector<PsdLayerRecord> recordsOf(const DocumentData& doc, bool editable = false)
{
    PsdLayerVisitor v(doc);
    v.writeShapes = v.writeTextData = editable;
    const_cast<Layer*>(doc.Root().data())->Accept(v);
    return v.records;
}

// The tagged blocks of one record by key, as the writer puts them down.
std::map<QByteArray, QByteArray> blocksOf(const PsdLayerRecord& r, int width = 200, int height = 100)
{
    // The canvas size matters even for a single record, since vector mask points are stored as
    // fractions of the width and height. Version 1 is PSD, where these block lengths take four
    // bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    psd.width = std::uint32_t(width);
    psd.height = std::uint32_t(height);
    const qint64 n = psd.writeLayerTaggedBlocks(r);
    EXPECT_EQ(n, bytes.size());
    std::map<QByteArray, QByteArray> out;
    int at = 0;
    // Each block is a 12-byte head, made of signature, key and length, followed by its body. The
    // length must already count any padding: the walk steps by 12 + length, so a pad byte left out
    // of it would put the next signature check one byte off. The walk has to end exactly at the
    // last byte, and a key written twice is reported, as the map would hide it.
    while (at + 12 <= bytes.size()) {
        EXPECT_EQ(bytes.mid(at, 4), QByteArray("8BIM"));
        const QByteArray key = bytes.mid(at + 4, 4);
        const int length = int(rd32(bytes, at + 8));
        EXPECT_EQ(out.count(key), 0u) << key.constData();
        out[key] = bytes.mid(at + 12, length);
        at += 12 + length;
    }
    EXPECT_EQ(at, bytes.size());
    return out;
}

// The values go down most significant byte first, as PSD stores them: {3} becomes 00 00 00 03.
QByteArray u32be(std::initializer_list<std::uint32_t> values)
{
    QByteArray b;
    for (std::uint32_t v : values)
        be32(b, v);
    return b;
}

TEST(PsdLayerSave, GroupOfTwoGivesEndChildrenAndGroupRecords)
{
    DocumentData* doc = rgbDocument(200, 100);
    auto* group = new LayerGroup;
    group->SetName(QStringLiteral("G"));
    LayerCombiner::ptr_t pass(new LayerCombiner);
    // Pass-through is a mode for groups only. It is blend mode 1 in the record and is written
    // inside the section block, as checked below.
    pass.detach()->SetMode(LayerCombiner::kPassThrough);
    group->SetCombiner(pass);
    const std::uint32_t g = add(*doc, group);
    add(*doc, raster(QStringLiteral("bottom"), opaquePlane({4, 3}, 1), {5, 6}), g);
    add(*doc, raster(QStringLiteral("top"), opaquePlane({4, 3}, 2)), g);
    const std::vector<PsdLayerRecord> r = recordsOf(*doc);
    ASSERT_EQ(r.size(), 4u);
    // The end record comes first because the file runs from bottom to top: it is the lower bracket
    // of the group, with section type 3, and the group's own record closes it from above with type
    // 1. In its flags, 0x10 marks the pixel data as irrelevant and 0x08 says that this bit is
    // meaningful.
    EXPECT_EQ(r[0].name, QStringLiteral("</Layer group>"));
    EXPECT_EQ(r[0].sectionType, 3u);
    EXPECT_EQ(r[0].flags, 0x18);
    EXPECT_EQ(r[1].name, QStringLiteral("bottom"));
    // Offset (5, 6) plus size 4 x 3 gives right 9 and bottom 9.
    EXPECT_EQ(r[1].rect, IRect(5, 6, 9, 9));
    EXPECT_EQ(r[1].nameSource, psdCode("layr"));
    EXPECT_EQ(r[2].name, QStringLiteral("top"));
    EXPECT_EQ(r[3].name, QStringLiteral("G"));
    EXPECT_EQ(r[3].sectionType, 1u);
    EXPECT_EQ(r[3].blendMode, 1);
    EXPECT_EQ(r[3].nameSource, psdCode("lset"));
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(r[i].id, i + 1);
    // The end record: transparency and three colours, all empty.
    ASSERT_EQ(r[0].channels.size(), 4u);
    // An empty channel still takes two bytes in the file, its compression word, which is why the
    // lengths here are 2 and not 0.
    EXPECT_EQ(r[0].channels[0].psdId, -1);
    for (const PsdChannelEntry& e : r[0].channels)
        EXPECT_EQ(e.length, 2u);

    const auto end = blocksOf(r[0]);
    // The end record's section block has the type alone. An open group's block goes on with the
    // signature and the blend mode key, and this is where pass-through is kept.
    EXPECT_EQ(end.at("lsct"), u32be({3}));
    const auto top = blocksOf(r[3]);
    EXPECT_EQ(top.at("lsct"), u32be({1, psdCode("8BIM"), psdCode("pass")}));

    // A closed group writes section type 2; the header key is never "pass".
    group->SetFlags(group->GetFlags() | Layer::Collapsed);
    EXPECT_EQ(recordsOf(*doc)[3].sectionType, 2u);
    const QByteArray file = saveDocument(listOf(doc));
    ASSERT_FALSE(file.isEmpty());
    // The signature and mode key also stand next to each other in the record's header, so a header
    // that said "pass" would raise this count to 2. The one match is the section block, and the
    // reader still has to give the group mode 1 from it.
    EXPECT_EQ(file.count("8BIMpass"), 1);
    const Read back = readRecords(file);
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    ASSERT_EQ(back.records.size(), 4u);
    EXPECT_EQ(back.records[3].blendMode, 1);
    EXPECT_EQ(back.records[3].sectionType, 2u);
}

// A layer or mask side past what the reader takes (possible beyond the
// canvas) is refused, never saved as a file that cannot be opened again.
TEST(PsdLayerSave, SidesPastTheLargestAreRefused)
{
    // The limit is 300000 for either side, for layers and masks alike, and PSB (version 2) gets no
    // larger one here. The cases sit exactly on the limit and one past it, for width, height and
    // mask width.
    struct Case {
        int version;
        ISize layer;
        int maskWidth; // 0: no mask
        bool saved;
    };
    const Case cases[] = {
        {1, {300000, 1}, 0, true},      {1, {300001, 1}, 0, false}, {2, {1, 300001}, 0, false},
        {2, {10, 1}, 300001, false},    {2, {10, 1}, 300000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " layer " << c.layer.width << "x" << c.layer.height
                                        << " mask " << c.maskWidth);
        DocumentData* doc = rgbDocument(10, 1);
        PlanePtr plane(new PixelPlane(ChannelSet(0x201C), -1, c.layer));
        const std::uint8_t full = 255;
        plane.detach()->getWritableChannel(13)->fillRect(plane->rect(), &full);
        RasterLayer* layer = raster(QStringLiteral("wide"), plane);
        if (c.maskWidth) {
            ChannelPtr mask(new DataChannel(ISize{c.maskWidth, 1}, -1));
            // The mask is filled because its empty border is cropped when the record is built. A
            // mask of zeros would shrink to a single pixel and never reach the limit under test.
            mask.detach()->fillRect(mask->rect(), &full);
            layer->SetMask(mask);
        }
        add(*doc, layer);
        QString error;
        const QByteArray bytes = saveDocument(listOf(doc), 0, c.version, &error);
        // A refusal has to show both ways: no bytes at all and the message. A file at the limit
        // must also open again, which ties the writer's limit to the reader's.
        EXPECT_EQ(!bytes.isEmpty(), c.saved);
        EXPECT_EQ(error.toStdString(), c.saved ? "" : "Image is too large!");
        if (c.saved) {
            Doc d;
            loadDoc(bytes, d);
            EXPECT_TRUE(d.ok) << d.error.toStdString();
        }
    }
}

TEST(PsdLayerSave, RecordRowsOfLayerProperties)
{
    DocumentData* doc = rgbDocument(200, 100);
    // Adjustment: no pixels, name source "cont", channels -1, 0, 1, 2 of length 2.
    auto* adjust = new AdjustLayer;
    // An adjustment has no plane, so its channel entries are placeholders: the record still lists
    // alpha and the three colours, each with an empty pointer and a length of 2.
    adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
    adjust->SetBlendChannels(doc->GetChannels());
    add(*doc, adjust);
    // Mask content (10, 10)-(50, 40) at mask offset (100, 0).
    RasterLayer* masked = raster(QStringLiteral("masked"), opaquePlane({8, 8}, 3));
    ChannelPtr mask(new DataChannel(ISize{60, 50}, -1));
    // The samples are x + y inside the content, 20 at the least, so no content pixel is zero and
    // the crop has to find exactly x 10 to 49 and y 10 to 39. Moved by the mask offset of 100,
    // that becomes (110, 10)-(150, 40).
    std::vector<std::uint8_t> m(60 * 50, 0);
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 50; ++x)
            m[std::size_t(y * 60 + x)] = std::uint8_t(x + y);
    Orvik::DataStorage::setData(*mask.data(), mask->rect(), m.data(), 0);
    masked->SetMask(mask);
    masked->SetMaskOffset(IPoint{100, 0});
    // Bit 14 switches the mask on for blending. The check below that bit 2 of the mask flags is
    // clear depends on it.
    masked->SetBlendChannels(ChannelSet(masked->GetBlendChannels().bits() | (1u << 14)));
    add(*doc, masked);
    // Hidden, pixels locked, without Green.
    RasterLayer* hidden = raster(QStringLiteral("hidden"), opaquePlane({2, 2}, 4));
    hidden->SetVisible(false);
    hidden->SetLocks(Layer::LockPixels);
    // Clearing bit 3 takes Green out of blending. The record numbers its colours from 0, so
    // channel 3 becomes the single restriction 1 in the "brst" block.
    hidden->SetBlendChannels(ChannelSet(hidden->GetBlendChannels().bits() & ~(1u << 3)));
    add(*doc, hidden);

    // A mask that hides everything stays a mask.
    RasterLayer* hiddenAll = raster(QStringLiteral("masked away"), opaquePlane({3, 3}, 5), {7, 7});
    // The mask is all zeros, so there is no content to crop to. The record keeps one pixel at the
    // mask's offset, (7, 7)-(8, 8), since an empty rectangle would read back as no mask.
    hiddenAll->SetMask(ChannelPtr(new DataChannel(ISize{5, 5}, -1)));
    hiddenAll->SetMaskOffset(IPoint{7, 7});
    add(*doc, hiddenAll);

    const std::vector<PsdLayerRecord> all = recordsOf(*doc);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].maskRect, IRect(7, 7, 8, 8));
    const std::vector<PsdLayerRecord> r(all.begin(), all.begin() + 3);
    EXPECT_EQ(r[0].nameSource, psdCode("cont"));
    ASSERT_EQ(r[0].channels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[0].channels[std::size_t(i)].psdId, i - 1);
        EXPECT_EQ(r[0].channels[std::size_t(i)].length, 2u);
        EXPECT_FALSE(r[0].channels[std::size_t(i)].channel);
    }
    EXPECT_EQ(blocksOf(r[0]).count("nvrt"), 1u);

    EXPECT_EQ(r[1].maskRect, IRect(110, 10, 150, 40));
    const auto maskAt = std::find_if(r[1].channels.begin(), r[1].channels.end(),
                                     [](const PsdChannelEntry& e) { return e.psdId == -2; });
    ASSERT_NE(maskAt, r[1].channels.end());
    const PsdChannelEntry& maskEntry = *maskAt;
    EXPECT_EQ(maskEntry.psdId, -2);
    ASSERT_TRUE(maskEntry.channel);
    // An empty area in an entry stands for the whole channel, and a cropped mask carries its area
    // instead of a copied channel. Both forms have to be resolved this way before reading samples.
    const IRect area = maskEntry.area.isEmpty() ? maskEntry.channel->rect() : maskEntry.area;
    EXPECT_EQ(area.width(), 40);
    EXPECT_EQ(area.height(), 30);
    std::vector<std::uint8_t> got(40 * 30);
    Orvik::DataStorage::getData(*maskEntry.channel, area, got.data(), 0);
    EXPECT_EQ(got[0], 20);
    // Row 29 and column 39 of the crop are y = 39 and x = 49 of the mask, so its last sample is
    // 88.
    EXPECT_EQ(got[29 * 40 + 39], 49 + 39);
    EXPECT_EQ(r[1].maskFlags & 2, 0);

    // Three bits are expected: 0x08 as on other records, 2 for the hidden layer and 1 for the
    // pixel lock.
    EXPECT_EQ(r[2].flags, 0x08 | 2 | 1);
    EXPECT_EQ(r[2].blendingRestrictions, (std::set<std::uint32_t>{1}));
    EXPECT_EQ(blocksOf(r[2]).at("brst"), u32be({1}));

    // The whole file reads back with the mask where it was.
    const QByteArray file = saveDocument(listOf(doc));
    const Read back = readRecords(file);
    ASSERT_EQ(back.records.size(), 4u);
    EXPECT_EQ(back.records[3].maskRect, IRect(7, 7, 8, 8));
    EXPECT_EQ(back.records[1].maskRect, IRect(110, 10, 150, 40));
    EXPECT_EQ(back.records[2].flags & 3, 3);
    EXPECT_TRUE(back.records[0].adjustment);
}

TEST(PsdLayerSave, TaggedBlockRows)
{
    // Each row sets one property on an otherwise default record and looks at one block. A row
    // without a body demands that the key is missing, so a full fill opacity must write nothing.
    // An empty name still has a body, its zero count.
    struct Row {
        const char* what;
        float fill;
        std::uint32_t locks;
        int nameLength;
        const char* key;
        QByteArray body; // empty: the key must be absent
    };
    // Fill opacity is cut down to a byte, not rounded: 0.5 * 255 = 127.5 gives 0x7f and 0.75 * 255
    // = 191.25 gives 0xbf. Lock bits 1 and 4 go down as they are, while 0x10 moves to the top bit.
    // The byte strings need explicit lengths because they contain zeros.
    const Row rows[] = {
        {"fill 1.0", 1.0f, 0, 3, "iOpa", {}},
        {"fill 0.5", 0.5f, 0, 3, "iOpa", QByteArray("\x7f\0\0\0", 4)},
        {"fill 0.75", 0.75f, 0, 3, "iOpa", QByteArray("\xbf\0\0\0", 4)},
        {"locks 5", 1.0f, 5, 3, "lspf", u32be({5})},
        {"locks 0x10", 1.0f, 0x10, 3, "lspf", u32be({0x80000000u})},
        {"empty name", 1.0f, 0, 0, "luni", u32be({0})},
        // Three units take 10 bytes: two zero bytes make 12.
        {"odd name", 1.0f, 0, 3, "luni", u32be({3}) + QByteArray("\0n\0n\0n\0\0", 8)},
    };
    for (const Row& row : rows) {
        PsdLayerRecord r;
        r.fillOpacity = row.fill;
        r.locks = row.locks;
        r.name = QString(row.nameLength, QChar('n'));
        const auto blocks = blocksOf(r);
        // Looking the key up by count first turns a missing block into a failed comparison with a
        // message; at() would throw and end the test.
        if (row.body.isEmpty())
            EXPECT_EQ(blocks.count(row.key), 0u) << row.what;
        else
            EXPECT_EQ(blocks.count(row.key) ? blocks.at(row.key) : QByteArray(), row.body) << row.what;
    }

    // A 300-byte name: 255 bytes in the record, all of it in "luni".
    const auto extraName = [](const QString& name) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        PsdLayerRecord r;
        r.name = name;
        // The extra data starts with the length of everything after it, hence the size less 4.
        const qint64 n = psd.writeLayerExtraData(r);
        EXPECT_EQ(n, bytes.size());
        EXPECT_EQ(rd32(bytes, 0), std::uint32_t(bytes.size() - 4));
        return bytes;
    };
    const QByteArray longName = extraName(QString(300, QChar('x')));
    // Byte 52 is the name's length byte; ahead of it stand the total length, the mask data and the
    // blending ranges. The length byte and 255 characters make 256, already a multiple of four, so
    // "luni" follows at 53 + 255 without padding. Its body is 4 bytes of count and 300 * 2 bytes
    // of text, 604 in all.
    EXPECT_EQ(std::uint8_t(longName[52]), 255);
    EXPECT_EQ(longName.mid(53 + 255 + 0, 8), QByteArray("8BIMluni"));
    EXPECT_EQ(rd32(longName, 53 + 255 + 8), 604u);
    EXPECT_EQ(rd32(longName, 53 + 255 + 12), 300u);
    const QByteArray empty = extraName(QString());
    // An empty name is one zero length byte padded to four, so the first block begins at 56.
    EXPECT_EQ(empty.mid(52, 4), QByteArray(4, '\0'));
    EXPECT_EQ(empty.mid(56, 8), QByteArray("8BIMluni"));
    EXPECT_EQ(rd32(empty, 64), 4u);

    // Hue/Saturation: 100 bytes, degrees, percent, edges moved by 180.
    auto* hs = new Adjustment_HueSaturation;
    // The angles are in radians: 0.5 is 28.6 degrees and rounds to 29, and an edge of -1.0 is
    // -57.3 degrees, which moved by 180 gives 122.7 and rounds to 123. Saturation -0.25 becomes
    // -25 percent.
    hs->params.ranges[0].hue = 0.5f;
    hs->params.ranges[0].saturation = -0.25f;
    hs->params.ranges[2].edge1 = -1.0f;
    PsdLayerRecord r;
    r.adjustment = Adjustment::ptr_t(hs);
    const QByteArray hue = blocksOf(r).at("hue2");
    ASSERT_EQ(hue.size(), 100);
    EXPECT_EQ(rd16(hue, 0), 2);
    EXPECT_EQ(std::int16_t(rd16(hue, 10)), 29);
    EXPECT_EQ(std::int16_t(rd16(hue, 12)), -25);
    // The first 16 bytes end with the master hue, saturation and lightness; six ranges of 14 bytes
    // follow, which gives the 100. ranges[0] is the master, so ranges[2] is the second of those,
    // at 16 + 14, and its second edge is 2 bytes further in.
    EXPECT_EQ(std::int16_t(rd16(hue, 16 + 14 + 2)), 123);
    // A kind PSD has no block for writes none.
    r.adjustment = Adjustment::ptr_t(new Adjustment_Threshold);
    const auto other = blocksOf(r);
    EXPECT_EQ(other.count("hue2") + other.count("nvrt"), 0u);
}

// The outline is a triangle closed by a last line back to its start. Its points are relative to
// the position (12, 7), which is kept apart from the path. No pixels are set, so the layer has
// only its shape data to offer. A stroke mode of 0 means no stroke.
ShapesLayer* shapes(std::uint8_t fill, std::uint8_t strokeMode)
{
    auto* l = new ShapesLayer;
    l->SetName(QStringLiteral("shape"));
    ShapesLayer::sDataHolder* d = l->shapeData.detach();
    SharedPtr<VPaths> paths(new VPaths);
    VPaths::PathPtr path(new VPath);
    path.detach()->moveTo(0, 0);
    path.detach()->lineTo(30, 0);
    path.detach()->lineTo(30, 20);
    path.detach()->lineTo(0, 0);
    paths.detach()->paths().push_back(path);
    d->paths = paths;
    d->position = DPoint{12, 7};
    d->fill.mode = fill;
    d->stroke.mode = strokeMode;
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    l->SetBlendChannels(ChannelSet(0x201C));
    return l;
}

TEST(PsdLayerSave, ShapeRecordsWithTheEditableOption)
{
    struct Row {
        std::uint8_t fill;
        std::uint8_t stroke;
        const char* fillKey;
        bool vstk;
    };
    // The fill mode decides which fill block is written, and the stroke block appears only beside
    // a stroke. The vector mask is there in each case, since it carries the outline itself.
    for (const Row& row : {Row{ShapeFill::Solid, 0, "SoCo", false}, Row{ShapeFill::Gradient, 0, "GdFl", false},
                           Row{ShapeFill::Solid, 1, "SoCo", true}}) {
        DocumentData* doc = rgbDocument(64, 48);
        add(*doc, shapes(row.fill, row.stroke));
        const std::vector<PsdLayerRecord> r = recordsOf(*doc, true);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].nameSource, psdCode("shap"));
        const auto blocks = blocksOf(r[0], 64, 48);
        EXPECT_EQ(blocks.count(row.fillKey), 1u) << row.fillKey;
        EXPECT_EQ(blocks.count("vstk"), row.vstk ? 1u : 0u) << row.fillKey;
        ASSERT_EQ(blocks.count("vmsk"), 1u);
        // A vector mask block begins with its version, 3.
        EXPECT_EQ(rd32(blocks.at("vmsk"), 0), 3u);
        EXPECT_EQ(blocks.at("vmsk").size() % 4, 0);
        // Without the editable option the same layer must not be recorded as a shape, so the name
        // source separates the two paths.
        EXPECT_EQ(recordsOf(*doc, false)[0].nameSource == psdCode("shap"), false);
        // This document never went to listOf, so the test has to free it.
        delete doc;
    }
}

// A stroke's width goes down in points at the document's resolution, which
// its metadata may give per centimetre.
TEST(PsdLayerSave, StrokeWidthsTakeTheResolutionPerInch)
{
    // The lambda saves one stroked shape in a document with the given resolution and returns the
    // body of its stroke block. It finds the block by signature and key in the whole file, then
    // reads the length at 8 and the body at 12 bytes from there. No match gives an empty array,
    // which the first assertion rejects.
    const auto strokeBlock = [](double resolution, unsigned unit) {
        DocumentData* doc = rgbDocument(64, 48);
        ShapesLayer* layer = shapes(ShapeFill::Solid, 1);
        layer->shapeData.detach()->stroke.width = 25;
        add(*doc, layer);
        MetaData::ptr_t meta(new MetaData);
        auto std = meta.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", resolution);
        std->SetValue("YResolution", resolution);
        std->SetValue("ResolutionUnit", unit);
        doc->SetMetaData(meta);
        const QByteArray file = saveDocument(listOf(doc), 0x2);
        const int at = file.indexOf("8BIMvstk");
        return at < 0 ? QByteArray() : file.mid(at + 12, int(rd32(file, at + 8)));
    };
    const QByteArray perInch = strokeBlock(300, 2);
    ASSERT_FALSE(perInch.isEmpty());
    // Unit 2 is inches and unit 3 centimetres. 300 per inch equals 118.11 per centimetre, so both
    // must give the same bytes: 25 pixels are 25 * 72 / 300 = 6 points. Read as per inch, 118.11
    // would make them 15.24 points, and the last check makes sure that this difference reaches the
    // file.
    EXPECT_EQ(strokeBlock(300 / 2.54, 3), perInch);
    EXPECT_NE(strokeBlock(300 / 2.54, 2), perInch);
}

// Layer trees equal in what PSD carries.
void expectSameTree(const std::vector<Layer::ptr_t>& want, const std::vector<Layer::ptr_t>& got, const QString& where)
{
    // A failed ASSERT leaves only this call, so after a mismatch in one group the comparison still
    // goes on with that group's siblings. The count has to be checked first because got is indexed
    // by want's positions.
    ASSERT_EQ(want.size(), got.size()) << where.toStdString();
    for (std::size_t i = 0; i < want.size(); ++i) {
        Layer& a = *want[i].data();
        Layer& b = *got[i].data();
        const std::string at = (where + "/" + a.GetName()).toStdString();
        EXPECT_EQ(a.GetName(), b.GetName()) << at;
        EXPECT_EQ(a.GetKind(), b.GetKind()) << at;
        // Only these flags are compared; others can change on the way through the reader.
        constexpr std::uint32_t kKept = Layer::Visible | Layer::Collapsed | Layer::Clipped | Layer::EffectsDisabled;
        EXPECT_EQ(a.GetFlags() & kKept, b.GetFlags() & kKept) << at;
        EXPECT_EQ(a.GetLocks(), b.GetLocks()) << at;
        ASSERT_TRUE(b.GetCombiner()) << at;
        EXPECT_EQ(a.GetCombiner()->mode, b.GetCombiner()->mode) << at;
        // The tolerances follow the way the bytes are made. Opacity is rounded, so it is off by
        // half a step at most; fill opacity is cut down, so it can lose nearly a whole step, as
        // 0.5 turning into 127 of 255 does.
        EXPECT_NEAR(a.GetCombiner()->opacity, b.GetCombiner()->opacity, 0.5 / 255) << at;
        EXPECT_NEAR(a.GetCombiner()->fillOpacity, b.GetCombiner()->fillOpacity, 1.0 / 255) << at;
        EXPECT_EQ(a.GetEffects().size(), b.GetEffects().size()) << at;
        // The sizes are checked just above without stopping, so the loop runs to the shorter list
        // and does not read past either.
        for (std::size_t k = 0; k < std::min(a.GetEffects().size(), b.GetEffects().size()); ++k)
            EXPECT_TRUE(a.GetEffects()[k]->IsEqual(b.GetEffects()[k].data())) << at << " effect " << k;
        EXPECT_EQ(bool(a.GetMask()), bool(b.GetMask())) << at;
        if (a.GetMask() && b.GetMask()) {
            // A mask can come back with another channel rectangle and another offset for the same
            // content. What is compared is therefore the used area: its width, its left edge in
            // document coordinates (offset plus bounds) and its samples.
            const IRect ma = a.GetMaskBounds();
            const IRect mb = b.GetMaskBounds();
            EXPECT_EQ(ma.width(), mb.width()) << at;
            EXPECT_EQ(a.GetMaskOffset().x + ma.left, b.GetMaskOffset().x + mb.left) << at;
            std::vector<std::uint8_t> va(std::size_t(std::max(ma.width() * ma.height(), 0)));
            std::vector<std::uint8_t> vb(va.size());
            Orvik::DataStorage::getData(*a.GetMask(), ma, va.data(), 0);
            Orvik::DataStorage::getData(*b.GetMask(), mb, vb.data(), 0);
            EXPECT_EQ(va, vb) << at;
        }
        EXPECT_EQ(bool(a.GetVectorMask()), bool(b.GetVectorMask())) << at;
        // A group has no plane, so it is compared through its children and skips the pixel checks.
        if (a.IsGroup()) {
            expectSameTree(static_cast<LayerGroup&>(a).Children(), static_cast<LayerGroup&>(b).Children(),
                           where + "/" + a.GetName());
            continue;
        }
        // Text and adjustment layers get only the checks above; offsets and samples are compared
        // for raster layers alone.
        if (a.GetKind() != Layer::KindRaster)
            continue;
        EXPECT_EQ(a.GetOffset().x, b.GetOffset().x) << at;
        EXPECT_EQ(a.GetOffset().y, b.GetOffset().y) << at;
        const PixelPlane& pa = *a.GetPixels();
        const PixelPlane& pb = *b.GetPixels();
        ASSERT_EQ(pa.size(), pb.size()) << at;
        for (int id : pa.getChannels(ChannelSet(0x201C)))
            EXPECT_EQ(samples(pa, id), samples(pb, id)) << at << " channel " << id;
    }
}

DocumentData* layeredDocument(int type)
{
    // Two helpers lean on these exact values: the tests that read the file with other programs
    // repeat the boxes, seeds and mask values as literals, so a change here has to be carried over
    // there. From bottom to top the root holds the group with A and B, the inverting adjustment,
    // and Top, which covers the canvas.
    DocumentData* doc = rgbDocument(40, 30, type);
    auto* group = new LayerGroup;
    group->SetName(QStringLiteral("Group"));
    group->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    group->SetFlags(group->GetFlags() | Layer::Collapsed);
    const std::uint32_t g = add(*doc, group);
    RasterLayer* a = raster(QStringLiteral("A"), opaquePlane({9, 7}, 1, type), {3, 4});
    LayerCombiner::ptr_t c(new LayerCombiner);
    // Mode 11 is multiply. The opacities fall on whole bytes, 0.6 * 255 = 153 and 0.4 * 255 = 102,
    // so other readers can be checked for equality.
    c.detach()->SetMode(11);
    c.detach()->SetOpacity(0.6f);
    c.detach()->SetFillOpacity(0.4f);
    a->SetCombiner(c);
    a->SetLocks(Layer::LockPosition | Layer::LockTransparency);
    ChannelPtr mask(new DataChannel(ISize{6, 5}, -1));
    std::vector<std::uint8_t> m(30);
    // The values run from 10 to 10 + 8 * 29 = 242. None is zero, so the mask is not cropped and
    // keeps its box from (2, 1) to (8, 6).
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::uint8_t(10 + 8 * i);
    Orvik::DataStorage::setData(*mask.data(), mask->rect(), m.data(), 0);
    a->SetMask(mask);
    a->SetMaskOffset(IPoint{2, 1});
    auto* shadow = new DropShadow;
    shadow->params.distance = 9;
    shadow->params.combiner.detach()->SetOpacity(0.5f);
    a->AddEffect(LayerEffect::ptr_t(shadow), -1);
    a->AddEffect(LayerEffect::ptr_t(new Satin), -1);
    add(*doc, a, g);
    // B begins at x = -2, left of the canvas, so the records have to keep negative coordinates and
    // the pixels out there. Its name goes beyond ASCII and needs the Unicode name block to
    // survive.
    RasterLayer* b = raster(QStringLiteral("B – ünïcode"), opaquePlane({5, 5}, 2, type), {-2, 20});
    b->SetVisible(false);
    b->SetFlags(b->GetFlags() | Layer::Clipped);
    add(*doc, b, g);
    auto* adjust = new AdjustLayer;
    adjust->SetName(QStringLiteral("Invert"));
    adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
    adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    adjust->SetBlendChannels(doc->GetChannels());
    // Blend-clipped adjustments come back wrapped with the layer below.
    adjust->SetFlags(adjust->GetFlags() & ~std::uint32_t(Layer::ClipAsGroup));
    add(*doc, adjust);
    add(*doc, raster(QStringLiteral("Top"), opaquePlane({40, 30}, 3, type)));
    return doc;
}

TEST(PsdLayerSave, LayeredDocumentsRoundTripThroughTheFormat)
{
    struct Row {
        int version;
        int type;
    };
    // PSD and PSB are tried at 8 bits and PSD also at 16 bits. The version is read back from
    // offset 4 of the header, right after the signature, to show that the requested format was
    // written.
    for (const Row& row : {Row{1, -1}, Row{2, -1}, Row{1, -2}}) {
        SCOPED_TRACE(testing::Message() << "version " << row.version << " type " << row.type);
        DocumentData* doc = layeredDocument(row.type);
        const Orvik::Document::DocumentList list = listOf(doc);
        QString error;
        const QByteArray file = saveDocument(list, 0, row.version, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        EXPECT_EQ(rd16(file, 4), row.version);
        const Read records = readRecords(file);
        ASSERT_TRUE(records.error.isEmpty()) << records.error.toStdString();
        Doc back;
        loadDoc(file, back);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        // The comparison is with the document built in memory, so whatever the writer drops and
        // whatever the reader adds both count as differences.
        expectSameTree(static_cast<const LayerGroup&>(*doc->Root()).Children(),
                       static_cast<const LayerGroup&>(*back.doc()->Root()).Children(), QString());
    }
}

TEST(PsdLayerSave, SmartObjectsKeepTheirPixels)
{
    DocumentData* doc = rgbDocument(20, 10);
    auto* smart = new SmartObjectLayer;
    smart->SetName(QStringLiteral("Smart"));
    smart->SetPixels(opaquePlane({6, 4}, 5));
    smart->SetOffset(IPoint{2, 3});
    smart->SetBlendChannels(ChannelSet(0x201C));
    smart->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    add(*doc, smart);
    const std::vector<PsdLayerRecord> r = recordsOf(*doc);
    ASSERT_EQ(r.size(), 1u);
    // A smart object is recorded like a plain pixel layer, with the same name source and with its
    // box taken from offset and plane: 2 + 6 = 8 and 3 + 4 = 7. After loading, only its samples
    // are compared, not its kind.
    EXPECT_EQ(r[0].nameSource, psdCode("layr"));
    EXPECT_EQ(r[0].rect, IRect(2, 3, 8, 7));
    const Orvik::Document::DocumentList list = listOf(doc);
    Doc back;
    loadDoc(saveDocument(list), back);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& top = static_cast<const LayerGroup&>(*back.doc()->Root()).Children();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(samples(*top[0]->GetPixels(), 2), samples(*smart->GetPixels(), 2));
}

} // namespace PsdLayerSaveTests

namespace PsdLayerSaveTests {



// The search goes depth first and returns the first match. An unknown name gives an empty object,
// whose lookups read as false, 0 or an empty string, so a check for false needs a positive check
// beside it, as the clipping check is for B.
QJsonObject findByName(const QJsonArray& items, const QString& name)
{
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        if (o["name"].toString() == name)
            return o;
        if (o.contains("children")) {
            const QJsonObject inner = findByName(o["children"].toArray(), name);
            if (!inner.isEmpty())
                return inner;
        }
    }
    return QJsonObject();
}

TextLayer* wordsLayer(ISize documentSize)
{
    auto* text = new TextLayer;
    TextLayer::DataPtr holder = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* d = holder.data();
    // At 72 dots per inch one point is one pixel, so the 14 point font is 14 pixels high.
    d->SetDPI(72, 72);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    d->document->setDefaultFont(font);
    QTextCursor(d->document).insertText(QStringLiteral("Words"));
    d->position = DPoint{2, 2};
    // The plane starts out at 0 x 0, and Render runs before the holder is given to the layer, so
    // the layer is complete by the time it is added. The layer's offset repeats the text's
    // position.
    d->pixels = PlanePtr::make(ChannelSet(0x201C), -1, ISize{0, 0});
    QAbstractTextDocumentLayout::PaintContext context;
    d->Render(nullptr, documentSize, context, nullptr);
    text->SetData(holder);
    text->SetOffset(2, 2);
    text->SetName(QStringLiteral("Words"));
    text->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    text->SetBlendChannels(ChannelSet(0x201C));
    return text;
}

// Every blend mode a layer record can carry, saved one layer each: psd-tools
// names each layer's mode as the table (the format's own keys, written
// apart) says, and our reader gives each layer its mode back.
TEST(PsdLayerSavePeers, EveryLayerBlendModeAsPsdToolsNamesIt)
{
    // The numbers are the combiner's modes and the names are psd-tools' own. Pass-through is
    // missing from the list because it belongs to groups. The table is written by hand, so a wrong
    // key shared by our writer and reader would still be caught.
    const std::pair<int, const char*> modes[] = {
        {3, "DISSOLVE"},       {10, "DARKEN"},       {11, "MULTIPLY"},      {12, "COLOR_BURN"},
        {13, "LINEAR_BURN"},   {14, "DARKER_COLOR"}, {20, "LIGHTEN"},       {21, "SCREEN"},
        {22, "COLOR_DODGE"},   {23, "LINEAR_DODGE"}, {24, "LIGHTER_COLOR"}, {30, "OVERLAY"},
        {31, "SOFT_LIGHT"},    {32, "HARD_LIGHT"},   {33, "LINEAR_LIGHT"},  {34, "VIVID_LIGHT"},
        {35, "PIN_LIGHT"},     {36, "HARD_MIX"},     {40, "DIFFERENCE"},    {41, "EXCLUSION"},
        {42, "SUBTRACT"},      {43, "DIVIDE"},       {51, "HUE"},           {52, "SATURATION"},
        {53, "COLOR"},         {54, "LUMINOSITY"},   {2, "NORMAL"}};
    DocumentData* doc = rgbDocument(8, 8);
    for (const auto& m : modes) {
        // Each layer is named after its mode number. This lets both readers' results be looked up
        // by name, whatever order they list the layers in.
        RasterLayer* l = raster(QString::number(m.first), opaquePlane({2, 2}, m.first));
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.detach()->SetMode(m.first);
        l->SetCombiner(c);
        add(*doc, l);
    }
    const QByteArray file = saveDocument(listOf(doc));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("modes.psd");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const QJsonArray tree = QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kPsdToolsTreeScript, path})).array();
    // The count is checked first, so a layer that psd-tools dropped is reported as such and not as
    // a wrong mode.
    ASSERT_EQ(tree.size(), int(std::size(modes)));
    Doc back;
    loadDoc(file, back);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& layers = static_cast<const LayerGroup&>(*back.doc()->Root()).Children();
    ASSERT_EQ(layers.size(), std::size(modes));
    for (const auto& m : modes) {
        SCOPED_TRACE(m.second);
        EXPECT_EQ(findByName(tree, QString::number(m.first))["mode"].toString(), QString::fromLatin1(m.second));
        const auto it = std::find_if(layers.begin(), layers.end(),
                                     [&](const Layer::ptr_t& l) { return l->GetName() == QString::number(m.first); });
        ASSERT_NE(it, layers.end());
        EXPECT_EQ((*it)->GetCombiner()->mode, m.first);
    }
}

TEST(PsdLayerSavePeers, PsdToolsAndGimpReadOurLayeredFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DocumentData* doc = layeredDocument(-1);
    TextLayer* text = wordsLayer(doc->GetSize());
    add(*doc, text);
    const Orvik::Document::DocumentList list = listOf(doc);
    const QString ours = dir.filePath("ours.psd");
    {
        QFile f(ours);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The editable text flag is needed here: the checks on "Words" below want a type layer
        // with its text and engine data, not a layer of pixels.
        f.write(saveDocument(list, FileFormatPSD::kFlagEditableText));
    }
    const QJsonArray tree = QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kPsdToolsTreeScript, ours})).array();
    // Four items at the top: the group, the adjustment, Top and Words. A and B sit inside the
    // group and are found by findByName's descent.
    ASSERT_EQ(tree.size(), 4) << QJsonDocument(tree).toJson().toStdString();
    const QJsonObject group = findByName(tree, "Group");
    EXPECT_TRUE(group["group"].toBool());
    EXPECT_EQ(group["children"].toArray().size(), 2);
    const QJsonObject a = findByName(tree, "A");
    EXPECT_EQ(a["mode"].toString(), QStringLiteral("MULTIPLY"));
    // Opacity 0.6 is 153 of 255 and fill opacity 0.4 is 102.
    EXPECT_EQ(a["opacity"].toInt(), 153);
    EXPECT_EQ(a["fill"].toInt(), 102);
    EXPECT_TRUE(a["lockAlpha"].toBool()) << "GIMP reads a locked transparency from the record's flags alone";
    EXPECT_TRUE(a["mask"].toBool());
    // The effects must keep the order in which they were added, the shadow before the satin.
    const QJsonArray effects = a["effects"].toArray();
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0].toArray()[0].toString(), QStringLiteral("DropShadow"));
    EXPECT_TRUE(effects[0].toArray()[1].toBool());
    EXPECT_EQ(effects[1].toArray()[0].toString(), QStringLiteral("Satin"));
    const QJsonObject b = findByName(tree, QStringLiteral("B – ünïcode"));
    EXPECT_FALSE(b["visible"].toBool());
    EXPECT_TRUE(b["clipping"].toBool());
    const QJsonObject words = findByName(tree, "Words");
    EXPECT_EQ(words["kind"].toString(), QStringLiteral("type"));
    EXPECT_EQ(words["text"].toString(), QStringLiteral("Words"));
    EXPECT_TRUE(words["engine"].toBool());
    EXPECT_EQ(findByName(tree, "Invert")["kind"].toString(), QStringLiteral("invert"));

    // GIMP opens the file; its own save of it names the same layers, and
    // our reader takes that file back with the pixels we wrote.
    const QString theirs = dir.filePath("theirs.psd");
    // The two paths are put in by one arg call, which replaces both markers in a single pass, so a
    // percent sign within a path is not taken for a marker. runGimp answers with an empty string
    // when the script went through.
    const QString script =
        QStringLiteral("(let* ((img (car (file-psd-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                       "       (layer (car (gimp-image-get-active-layer img))))"
                       "  (file-psd-save RUN-NONINTERACTIVE img layer \"%2\" \"%2\" 0 0))")
            .arg(ours, theirs);
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    const QJsonArray gimpTree =
        QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kPsdToolsTreeScript, theirs})).array();
    for (const char* name : {"Group", "A", "Top", "Words"})
        EXPECT_FALSE(findByName(gimpTree, QString::fromUtf8(name)).isEmpty()) << name;
    EXPECT_EQ(findByName(gimpTree, "A")["mode"].toString(), QStringLiteral("MULTIPLY"));
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Doc back;
    loadDoc(f.readAll(), back);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& top = static_cast<const LayerGroup&>(*back.doc()->Root()).Children();
    // Top is looked up by name on both sides, since GIMP writes its own file and positions need
    // not agree. Only the three colours are compared.
    const auto found = std::find_if(top.begin(), top.end(), [](const Layer::ptr_t& l) {
        return l->GetName() == QStringLiteral("Top");
    });
    ASSERT_NE(found, top.end());
    const auto& mine = static_cast<const LayerGroup&>(*doc->Root()).Children();
    const auto original = std::find_if(mine.begin(), mine.end(), [](const Layer::ptr_t& l) {
        return l->GetName() == QStringLiteral("Top");
    });
    for (int id : {2, 3, 4})
        EXPECT_EQ(samples(*(*found)->GetPixels(), id), samples(*(*original)->GetPixels(), id)) << id;
}

// The registry with the PSD formats, its save dialog answered: a layered
// document with effects and text comes back equal tile for tile.
TEST(PsdLayerSavePeers, VectorMasksAndBlendIfRangesAsPsdToolsReadThem)
{
    // Two layers with a rectangle for vector mask and a layer mask, one
    // linked and shown, one unlinked and switched off; a third with blend-if
    // ranges.
    DocumentData* doc = rgbDocument(40, 20);
    struct Row {
        const char* name;
        bool linked;
        bool enabled;
    };
    const Row rows[] = {{"on", true, true}, {"off", false, false}};
    for (const Row& row : rows) {
        RasterLayer* l = raster(QString::fromLatin1(row.name), opaquePlane({10, 8}, 2), {5, 4});
        // The outline has five points, the last one back on the first. Its coordinates are
        // relative to the position (8, 5) set below, so the stored rectangle should run from (8,
        // 5) to (28, 15).
        auto box = SharedPtr<Orvik::DataStorage::VPath>::make();
        box.data()->moveTo(0, 0);
        box.data()->lineTo(20, 0);
        box.data()->lineTo(20, 10);
        box.data()->lineTo(0, 10);
        box.data()->lineTo(0, 0);
        SharedPtr<Orvik::DataStorage::VPaths> paths(new Orvik::DataStorage::VPaths);
        paths.detach()->paths().push_back(box);
        DocPath::ptr_t vector(new DocPath);
        vector.detach()->data = DocPath::DataPtr::make();
        vector.detach()->data.data()->paths = paths;
        vector.detach()->data.data()->position = DPoint{8, 5};
        l->SetVectorMask(vector);
        // Linking is a layer flag, while switching the mask on is a bit in the blend channels.
        // Each is cleared first and then set only when the row asks for it, so the outcome does
        // not depend on the layer's defaults.
        std::uint32_t flags = l->GetFlags() & ~std::uint32_t(Layer::VectorMaskLinked);
        l->SetFlags(row.linked ? flags | Layer::VectorMaskLinked : flags);
        std::uint32_t blend = l->GetBlendChannels().bits() & ~(1u << Orvik::DataStorage::kChVMask);
        l->SetBlendChannels(ChannelSet(row.enabled ? blend | (1u << Orvik::DataStorage::kChVMask) : blend));
        // A layer mask linked and shown the same way.
        ChannelPtr mask(new DataChannel(ISize{10, 8}, Orvik::DataStorage::kTypeUInt8));
        const std::uint8_t grey = 90;
        mask.detach()->fillRect(IRect(2, 2, 6, 6), &grey);
        l->SetMask(mask);
        // The flags and blend channels are read again from the layer here, so that the vector mask
        // bits set above are carried along and not overwritten.
        flags = l->GetFlags() & ~std::uint32_t(Layer::MaskLinked);
        l->SetFlags(row.linked ? flags | Layer::MaskLinked : flags);
        blend = l->GetBlendChannels().bits() & ~(1u << Orvik::DataStorage::kChMask);
        l->SetBlendChannels(ChannelSet(row.enabled ? blend | (1u << Orvik::DataStorage::kChMask) : blend));
        add(*doc, l);
    }
    RasterLayer* ranged = raster(QStringLiteral("ranged"), opaquePlane({6, 6}, 3));
    LayerCombinerFilter::ptr_t filter(new LayerCombinerFilter);
    // Each array holds the two black bounds and then the two white ones, in rising order. All
    // eight values differ enough that swapped halves or swapped ranges would show in the check.
    const std::uint8_t thisLayer[4] = {10, 20, 200, 240};
    const std::uint8_t underlying[4] = {0, 5, 128, 255};
    std::copy(thisLayer, thisLayer + 4, filter.detach()->thisLayer);
    std::copy(underlying, underlying + 4, filter.detach()->underlying);
    ranged->SetCombinerFilter(filter);
    add(*doc, ranged);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("vector.psd");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saveDocument(listOf(doc)));
    }
    // psd-tools gives anchors as fractions with y before x, so the script swaps them and
    // multiplies by the canvas size to get pixels.
    const char* const script = R"(
import sys, json
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
out = {}
for layer in psd:
    item = {'vector': layer.has_vector_mask()}
    if layer.has_vector_mask():
        m = layer.vector_mask
        item['disabled'] = bool(m.disabled)
        item['notLinked'] = bool(m.not_linked)
        item['anchors'] = [[k.anchor[1] * psd.width, k.anchor[0] * psd.height] for p in m.paths for k in p]
    if layer.mask is not None:
        item['maskDisabled'] = bool(layer.mask.flags.mask_disabled)
        item['maskRelative'] = bool(layer.mask.flags.pos_relative_to_layer)
    r = layer._record.blending_ranges
    item['composite'] = [list(v) for v in r.composite_ranges] if r else []
    out[layer.name] = item
print(json.dumps(out))
)";
    const QJsonObject seen = QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", script, path})).object();
    // The rectangle placed at (8, 5), in 8.24 fractions of the canvas.
    const double corners[4][2] = {{8, 5}, {28, 5}, {28, 15}, {8, 15}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QJsonObject item = seen[QString::fromLatin1(row.name)].toObject();
        ASSERT_TRUE(item["vector"].toBool());
        // psd-tools reports the negative of both properties, disabled and not linked, hence the
        // inverted expectations for vector mask and layer mask alike.
        EXPECT_EQ(item["disabled"].toBool(), !row.enabled);
        EXPECT_EQ(item["notLinked"].toBool(), !row.linked);
        // The layer mask's flag bits: 0 for an unlinked mask, 1 for one switched off.
        ASSERT_TRUE(item.contains("maskDisabled"));
        EXPECT_EQ(item["maskDisabled"].toBool(), !row.enabled);
        EXPECT_EQ(item["maskRelative"].toBool(), !row.linked);
        const QJsonArray anchors = item["anchors"].toArray();
        // Four anchors, not five: the closing point that repeats the first is not stored a second
        // time.
        ASSERT_EQ(anchors.size(), 4);
        for (int k = 0; k < 4; ++k) {
            // With 24 fraction bits on a canvas 40 wide, one step is about 0.0000024 pixels, so
            // the tolerance leaves ample room for rounding.
            EXPECT_NEAR(anchors[k].toArray()[0].toDouble(), corners[k][0], 1e-4) << k;
            EXPECT_NEAR(anchors[k].toArray()[1].toDouble(), corners[k][1], 1e-4) << k;
        }
    }
    // Each range: two black bytes, then two white ones, read as 16-bit words.
    const QJsonArray ranges = seen["ranged"].toObject()["composite"].toArray();
    ASSERT_EQ(ranges.size(), 2);
    // Two neighbouring bytes make one big-endian word, so 10 and 20 read as 2580 and 200 and 240
    // as 51440. Range 0 is this layer and range 1 the one underneath.
    EXPECT_EQ(ranges[0].toArray()[0].toInt(), 10 * 256 + 20);
    EXPECT_EQ(ranges[0].toArray()[1].toInt(), 200 * 256 + 240);
    EXPECT_EQ(ranges[1].toArray()[0].toInt(), 0 * 256 + 5);
    EXPECT_EQ(ranges[1].toArray()[1].toInt(), 128 * 256 + 255);
    EXPECT_FALSE(seen["ranged"].toObject()["vector"].toBool());
}

TEST(PsdLayerSave, EndToEndThroughTheRegistry)
{
    // The dialog hook is a lambda without captures, so the file name reaches it through a static
    // inside this local struct. It must be set before the dialog is run.
    struct Answer {
        static QString& path()
        {
            static QString p;
            return p;
        }
    };
    const FileFormatHooks saved = fileFormatHooks();
    FileFormatHooks hooks = saved;
    // The hook stands in for the user's answers. It picks the format, builds its options for the
    // composite's size and turns layers and alpha on before PrepareSaveFromDocument, which
    // receives the finished choices. The options come back as a const reference type, so they are
    // cast in order to be filled in.
    hooks.runSaveDialog = [](const SaveDialogArgs& args) {
        FileFormatBase* format = args.manager->pickFormat(QStringLiteral("psd"), 1, 0, false);
        SaveOptionsRef request = format->CreateSaveOptions(2, -1, args.plane->size(), 0x7FFFFFFF, 0, args.settingsGroup);
        FileSaveOptionsBase* r = const_cast<FileSaveOptionsBase*>(request.data());
        r->setUsedLayers(true);
        r->setUsedAlpha(true);
        format->PrepareSaveFromDocument(r, *args.documents, *args.plane);
        r->m_FileName = Answer::path();
        return request;
    };
    setFileFormatHooks(hooks);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Answer::path() = dir.filePath("end.psd");
    registerFileFormatPSD();
    FileFormatManager registry(false, true, false, false, false);
    registry.setSilent(true);
    registry.setFormatFlags(FileFormatPSD::kFlagEditableText);
    DocumentData* doc = layeredDocument(-1);
    // The text layer is added last and so becomes the topmost one, which is index 0 in both trees
    // below.
    add(*doc, wordsLayer(doc->GetSize()));
    const Orvik::Document::DocumentList list = listOf(doc);
    const PixelPlane composite(doc->GetChannels(), doc->GetElementType(), doc->GetSize());
    const SaveRequestPtr request = registry.SaveDocumentDialog(nullptr, Answer::path(), list, composite, QString());
    // The former hooks go back before the request is checked, because a failed ASSERT leaves the
    // test at once and later tests would otherwise meet this one's dialog.
    setFileFormatHooks(saved);
    ASSERT_TRUE(request) << registry.lastError().toStdString();
    ASSERT_TRUE(registry.Save(request, nullptr)) << registry.lastError().toStdString();
    Orvik::Document::DocumentList back;
    ASSERT_TRUE(registry.Load(Answer::path(), back, nullptr)) << registry.lastError().toStdString();
    const auto& a = static_cast<const LayerGroup&>(*doc->Root()).Children();
    const auto& b = static_cast<const LayerGroup&>(*back.current()->Root()).Children();
    ASSERT_EQ(a.size(), b.size());
    // The comparison starts at index 1; the text layer at index 0 is checked on its own, by kind
    // and plain text.
    expectSameTree(std::vector<Layer::ptr_t>(a.begin() + 1, a.end()), std::vector<Layer::ptr_t>(b.begin() + 1, b.end()),
                   QString());
    ASSERT_EQ(b[0]->GetKind(), Layer::KindText);
    EXPECT_EQ(static_cast<const TextLayer&>(*b[0]).textData->document->toPlainText(), QStringLiteral("Words"));
    // Tile for tile: the raster layer's planes.
    const PixelPlane& pa = *a[1]->GetPixels();
    const PixelPlane& pb = *b[1]->GetPixels();
    for (int id : {2, 3, 4, 13}) {
        const DataChannel& ca = *pa.getChannel(id);
        const DataChannel& cb = *pb.getChannel(id);
        ASSERT_EQ(ca.tileCount(), cb.tileCount());
        for (int k = 0; k < ca.tileCount(); ++k) {
            // The document has 8-bit samples, so the number of elements in a tile is also its
            // number of bytes. Whole tiles are compared, including the part beyond the 40 x 30
            // image.
            DataChannel::TileReadOnly ta(&ca, k), tb(&cb, k);
            EXPECT_EQ(0, std::memcmp(ta.data(), tb.data(), std::size_t(Orvik::DataStorage::kTileElements)))
                << "channel " << id << " tile " << k;
        }
    }
}

// psd-tools' reading of a file: each pixel layer's box, samples and mask,
// and the merged image when it has no transparency (its own unpremultiplying
// of a 32-bit merged image fails), all as floats from 0 to 1.
const char* const kDeepSamplesScript = R"(
import sys, json
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
out = {'depth': psd.depth, 'layers': {}}
for layer in psd.descendants():
    if layer.kind != 'pixel':
        continue
    item = {'bbox': list(layer.bbox), 'px': [float(v) for v in layer.numpy().ravel()]}
    if layer.has_mask():
        item['maskBox'] = list(layer.mask.bbox)
        item['mask'] = [float(v) for v in layer.numpy('mask').ravel()]
    out['layers'][layer.name] = item
if len(psd) == 0:
    out['merged'] = [float(v) for v in psd.numpy().ravel()]
print(json.dumps(out))
)";

QJsonObject psdToolsSamples(const QTemporaryDir& dir, const QByteArray& file)
{
    // Each call writes to the same file name in the test's directory, so a result has to be read
    // before the next call. A file that cannot be written gives an empty object, which fails the
    // size checks in the caller.
    const QString path = dir.filePath(QStringLiteral("deep.psd"));
    if (!OrvikTest::writeFileBytes(path, file))
        return QJsonObject();
    return QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kDeepSamplesScript, path})).object();
}

// Layers, their masks and a flat image at 16 and 32 bits as psd-tools (and
// GIMP at 16 bits) read them, against the values put in: 32-bit samples are
// floats, not integers.
TEST(PsdLayerSavePeers, PeersReadDeepLayersMasksAndMergedImages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Expected {
        const char* name;
        int seed;
        int box[4]; // left, top, right, bottom
    };
    // The boxes are offset plus size from layeredDocument: A is 9 x 7 at (3, 4), so it ends at
    // (12, 11), and B is 5 x 5 at (-2, 20), so it ends at (3, 25).
    const Expected layers[] = {
        {"A", 1, {3, 4, 12, 11}}, {"B – ünïcode", 2, {-2, 20, 3, 25}}, {"Top", 3, {0, 0, 40, 30}}};
    for (int type : {-2, -3}) {
        SCOPED_TRACE(type);
        const Orvik::Document::DocumentList list = listOf(layeredDocument(type));
        QString error;
        const QByteArray file = saveDocument(list, 0, 1, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        const QJsonObject read = psdToolsSamples(dir, file);
        EXPECT_EQ(read["depth"].toInt(), type == -2 ? 16 : 32);
        const QJsonObject found = read["layers"].toObject();
        for (const Expected& e : layers) {
            SCOPED_TRACE(e.name);
            const QJsonObject layer = found[QString::fromUtf8(e.name)].toObject();
            const QJsonArray box = layer["bbox"].toArray();
            ASSERT_EQ(box.size(), 4);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(box[k].toInt(), e.box[k]) << k;
            const int n = (e.box[2] - e.box[0]) * (e.box[3] - e.box[1]);
            const QJsonArray px = layer["px"].toArray();
            ASSERT_EQ(px.size(), n * 4);
            // Mismatches are counted and checked once, since Top alone has 4800 samples and a
            // failure would otherwise print a line for each.
            int wrong = 0;
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 4; ++c) {
                    // This repeats opaquePlane's formula with c + 2 as the channel id, because
                    // psd-tools delivers red, green, blue and alpha interleaved. The first red
                    // sample of A is 75: 75 / 255 as a float, but 19276 / 65535 at 16 bits, where
                    // the seed is added. The two differ by more than the tolerance, so the depths
                    // cannot be mixed up.
                    const int value = c == 3 ? 255 : (i * 7 + (c + 2) * 31 + e.seed * 13) % 256;
                    const double want =
                        type == -3 || c == 3 ? value / 255.0 : ((value * 257 + e.seed) & 0xFFFF) / 65535.0;
                    wrong += std::abs(px[i * 4 + c].toDouble() - want) > 1e-6;
                }
            EXPECT_EQ(wrong, 0);
        }
        const QJsonObject a = found["A"].toObject();
        const QJsonArray maskBox = a["maskBox"].toArray();
        ASSERT_EQ(maskBox.size(), 4);
        // The mask is 6 x 5 at (2, 1), so it ends at (8, 6), in document coordinates and not
        // relative to its layer.
        EXPECT_EQ(maskBox[0].toInt(), 2);
        EXPECT_EQ(maskBox[1].toInt(), 1);
        EXPECT_EQ(maskBox[2].toInt(), 8);
        EXPECT_EQ(maskBox[3].toInt(), 6);
        const QJsonArray mask = a["mask"].toArray();
        ASSERT_EQ(mask.size(), 30);
        // The mask is made of 8-bit samples while the file is deeper, so the writer has to widen
        // them: each must read as its byte divided by 255 at both depths.
        for (int i = 0; i < 30; ++i)
            EXPECT_NEAR(mask[i].toDouble(), (10 + 8 * i) / 255.0, 1e-6) << i;
        if (type == -2) {
            // GIMP keeps 16 bits: the top layer and the mask of A as it
            // exports them, sample for sample.
            const QString psd = dir.filePath(QStringLiteral("deep16.psd"));
            const QString top = dir.filePath(QStringLiteral("top.png"));
            const QString maskPng = dir.filePath(QStringLiteral("mask.png"));
            {
                QFile f(psd);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(file);
            }
            // The script saves two images, the layer Top and the mask of A, each as a PNG of its
            // own.
            const QString script =
                QStringLiteral(
                    "(let* ((img (car (file-psd-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                    "       (top (car (gimp-image-get-layer-by-name img \"Top\")))"
                    "       (a (car (gimp-image-get-layer-by-name img \"A\"))))"
                    "  (file-png-save RUN-NONINTERACTIVE img top \"%2\" \"%2\" 0 9 0 0 0 0 0)"
                    "  (file-png-save RUN-NONINTERACTIVE img (car (gimp-layer-get-mask a)) \"%3\" \"%3\""
                    "   0 9 0 0 0 0 0))")
                    .arg(psd, top, maskPng);
            const std::string gimp = runGimp(script, dir.path());
            ASSERT_TRUE(gimp.empty()) << gimp;
            const QImage shown = QImage(top).convertToFormat(QImage::Format_RGBA64);
            ASSERT_EQ(shown.size(), QSize(40, 30));
            int wrong = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const QRgba64 p = reinterpret_cast<const QRgba64*>(shown.constScanLine(y))[x];
                    const int got[4] = {p.red(), p.green(), p.blue(), p.alpha()};
                    for (int c = 0; c < 4; ++c) {
                        // The same formula once more, now as integers, with y * 40 + x for the
                        // index and Top's seed 3. The comparison is exact, as GIMP should pass
                        // 16-bit samples through unchanged.
                        const int value = c == 3 ? 255 : ((y * 40 + x) * 7 + (c + 2) * 31 + 3 * 13) % 256;
                        wrong += got[c] != (c == 3 ? 65535 : (value * 257 + 3) & 0xFFFF);
                    }
                }
            EXPECT_EQ(wrong, 0);
            // GIMP's mask spans the layer; the stored one covers its top left.
            // GIMP holds masks linear and exports them through the sRGB curve.
            const QImage m = QImage(maskPng).convertToFormat(QImage::Format_Grayscale16);
            ASSERT_EQ(m.size(), QSize(9, 7));
            // This is the standard sRGB encoding, with its linear part near black. It is applied
            // to the expected value, because the exported mask has been through the curve.
            const auto srgb = [](double v) {
                return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
            };
            // The layer starts at (3, 4) and the mask at (2, 1), so layer pixel (x, y) is mask
            // pixel (x + 1, y + 3). The 6 x 5 mask then covers only 5 columns and 2 rows of the
            // layer. Pixel (0, 0) is mask index 3 * 6 + 1 = 19, whose value is 10 + 152 = 162.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_NEAR(reinterpret_cast<const quint16*>(m.constScanLine(y))[x],
                                srgb((10 + 8 * ((y + 3) * 6 + x + 1)) / 255.0) * 65535, 1.0)
                        << x << "," << y;
        }

        // An opaque flat image: the merged data alone.
        SaveChoices c;
        c.sampleType = type;
        c.alpha = false;
        const PlanePtr layer = opaquePlane({13, 5}, 4, type);
        // The set 0x1C has the three colours and no alpha, and no layers are written, so the
        // script takes its branch for the merged image.
        PixelPlane plane(ChannelSet(0x1C), type, ISize{13, 5});
        for (int id : {2, 3, 4})
            fillChannel(plane, id, samples(*layer, id));
        const QJsonArray merged = psdToolsSamples(dir, savePlane(plane, c))["merged"].toArray();
        ASSERT_EQ(merged.size(), 13 * 5 * 3);
        for (int k = 0; k < 3; ++k) {
            int wrong = 0;
            // The 65 pixels are interleaved in threes, and the expected values use seed 4 as the
            // plane above does.
            for (int i = 0; i < 65; ++i) {
                const int value = (i * 7 + (k + 2) * 31 + 4 * 13) % 256;
                const double want = type == -3 ? value / 255.0 : ((value * 257 + 4) & 0xFFFF) / 65535.0;
                wrong += std::abs(merged[i * 3 + k].toDouble() - want) > 1e-6;
            }
            EXPECT_EQ(wrong, 0) << "channel " << k;
        }
    }
}

// Effect-free Normal layers: GIMP and psd-tools show our file as we composite it.
TEST(PsdLayerSavePeers, PeersCompositeOurNormalLayersAsWeDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DocumentData* doc = rgbDocument(16, 12);
    auto* group = new LayerGroup;
    group->SetName(QStringLiteral("grp"));
    group->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    group->SetBlendChannels(doc->GetChannels());
    // The bottom layer is opaque and covers the whole canvas, so the result has no transparent
    // pixels, and differences in how programs treat colour under zero alpha cannot enter.
    add(*doc, raster(QStringLiteral("bottom"), opaquePlane({16, 12}, 1)));
    const std::uint32_t g = add(*doc, group);
    RasterLayer* child = raster(QStringLiteral("child"), opaquePlane({6, 5}, 2), {2, 1});
    LayerCombiner::ptr_t half(new LayerCombiner);
    half.detach()->SetOpacity(0.6f);
    child->SetCombiner(half);
    add(*doc, child, g);
    RasterLayer* masked = raster(QStringLiteral("masked"), opaquePlane({8, 6}, 3), {7, 5});
    ChannelPtr mask(new DataChannel(ISize{8, 6}, -1));
    std::vector<std::uint8_t> m(48);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::uint8_t(i % 8 < 4 ? 255 : 40);
    Orvik::DataStorage::setData(*mask.data(), mask->rect(), m.data(), 0);
    masked->SetMask(mask);
    // The mask offset is in document coordinates, so it repeats the layer's own offset to line the
    // mask up with the layer's pixels.
    masked->SetMaskOffset(IPoint{7, 5});
    masked->SetBlendChannels(ChannelSet(masked->GetBlendChannels().bits() | (1u << 14)));
    add(*doc, masked);
    const Orvik::Document::DocumentList list = listOf(doc);

    // This is our side of the comparison: the document itself, rendered from its layers and not
    // from the saved file.
    const PixelPlane ours = Orvik::TestSupport::renderAsWorkspace(doc);
    ASSERT_EQ(ours.size(), (ISize{16, 12}));

    const QString psd = dir.filePath("ours.psd");
    const QString png = dir.filePath("shown.png");
    {
        QFile f(psd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saveDocument(list));
    }
    // GIMP makes one new layer from everything visible and exports that, which is its own
    // compositing of the layers.
    const QString script =
        QStringLiteral("(let* ((img (car (file-psd-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                       "       (shown (car (gimp-layer-new-from-visible img img \"shown\"))))"
                       "  (file-png-save-defaults RUN-NONINTERACTIVE img shown \"%2\" \"%2\"))")
            .arg(psd, png);
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    // psd-tools' own compositing of the layers, its stored preview ignored.
    const QString tools = dir.filePath("tools.png");
    runPeer("/usr/bin/python3",
            {"-c",
             "import sys\nfrom psd_tools import PSDImage\n"
             "PSDImage.open(sys.argv[1]).composite(ignore_preview=True).convert('RGBA').save(sys.argv[2])\n",
             psd, tools});
    const std::vector<std::uint8_t> channels[4] = {samples(ours, 2), samples(ours, 3), samples(ours, 4),
                                                   samples(ours, 13)};
    for (const QString& file : {png, tools}) {
        const QImage shown = QImage(file).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(shown.size(), QSize(16, 12)) << file.toStdString();
        int worst = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = shown.pixel(x, y);
                const int theirs[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
                // One step of difference per channel is allowed for rounding, because the three
                // programs may round the partly opaque layers at different points. The worst
                // sample decides.
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(int(channels[c][std::size_t(y * 16 + x)]) - theirs[c]));
            }
        EXPECT_LE(worst, 1) << file.toStdString();
    }
}


// The format rounds every tagged block up to an even length; GIMP's loader
// checks that each record's extra data comes out even and says so when not.
// Effects and shape descriptors hold one-byte booleans, so their bodies can
// be odd.
TEST(PsdLayerSavePeers, TaggedBlocksKeepEvenLengthsAsGimpReadsThem)
{
    DocumentData* doc = rgbDocument(16, 12);
    RasterLayer* shadowed = raster(QStringLiteral("shadowed"), opaquePlane({6, 5}, 1), {2, 2});
    auto* shadow = new DropShadow;
    shadow->params.distance = 3;
    shadowed->AddEffect(LayerEffect::ptr_t(shadow), -1);
    add(*doc, shadowed);
    add(*doc, shapes(ShapeFill::Solid, 1));
    add(*doc, shapes(ShapeFill::Gradient, 1));
    // The bodies are tested from the records first, which names the layer and key at fault. The
    // sizes include padding, since blocksOf takes the length as written. GIMP's reading of the
    // whole file then covers the sum of each record's extra data.
    for (const PsdLayerRecord& r : recordsOf(*doc, true))
        for (const auto& [key, body] : blocksOf(r, 16, 12))
            EXPECT_EQ(body.size() % 2, 0) << r.name.toStdString() << " " << key.constData() << " " << body.size();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("even.psd");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saveDocument(listOf(doc), FileFormatPSD::kFlagEditableText));
    }
    // GIMP is started directly here because the test needs everything it prints: a complaint about
    // an odd length can come from a run that still ends with exit code 0. The limit for the run is
    // five minutes.
    QProcess gimp;
    gimp.setProcessEnvironment(OrvikTest::gimpEnvironment(dir.path()));
    gimp.start("gimp-console",
               {"-i", "-d", "-f", "-b",
                QStringLiteral("(file-psd-load RUN-NONINTERACTIVE \"%1\" \"%1\")").arg(path), "-b", "(gimp-quit 0)"});
    ASSERT_TRUE(gimp.waitForFinished(300000)) << "GIMP did not finish";
    const QString said = QString::fromUtf8(gimp.readAllStandardError() + gimp.readAllStandardOutput());
    ASSERT_EQ(gimp.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("should be even"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("execution error"))) << said.toStdString();
}
} // namespace PsdLayerSaveTests

namespace PsdLayerSaveTests {

// The tree as text: kind, name, the flags PSD carries and the blend mode,
// children in brackets.
QString treeText(const std::vector<Layer::ptr_t>& layers, std::uint32_t ignored = 0)
{
    // The ignored flags are taken out of the text on both sides of a comparison, for properties
    // known to change on the way. A layer without a combiner shows mode -1. Having the whole tree
    // in one string makes a difference in nesting as visible as one in flags.
    const std::uint32_t kStored = (Layer::Visible | Layer::MaskLinked | Layer::Collapsed | Layer::Clipped |
                                   Layer::ClipAsGroup | Layer::VectorMaskLinked) &
                                  ~ignored;
    QString out;
    for (const Layer::ptr_t& p : layers) {
        const Layer& l = *p;
        out += QStringLiteral("%1:%2:%3:%4 ")
                   .arg(l.GetKind())
                   .arg(l.GetName())
                   .arg(l.GetFlags() & kStored, 0, 16)
                   .arg(l.GetCombiner() ? l.GetCombiner()->mode : -1);
        if (l.IsGroup())
            out += "[" + treeText(static_cast<const LayerGroup&>(l).Children(), ignored) + "] ";
    }
    return out;
}

// An adjustment that blends clipped above a layer that does too comes back
// wrapped with it in a group; saving that group again must not wrap the pair
// once more, so the tree settles after the first round trip.
TEST(PsdLayerSave, WrappedAdjustmentsKeepTheirTreeOverRoundTrips)
{
    // The rows vary what lies under the adjustment, which adjustment it is, whether the pair
    // already has a group around it and whether a second adjustment follows. Base is present in
    // every row and lies below the pair.
    struct Row {
        const char* what;
        bool groupBelow;
        bool hueSaturation;
        const char* around; // a group of the user's holding the pair
        bool stacked;       // a second adjustment above; the lower one loses
                            // its blend clipping, which a top layer has no use for
    };
    for (const Row& row : {Row{"raster below", false, false, nullptr, false},
                           Row{"group below", true, false, nullptr, false},
                           Row{"hue/saturation", false, true, nullptr, false},
                           Row{"in a named group", false, false, "Mine", false},
                           Row{"two adjustments", false, false, nullptr, true}}) {
        SCOPED_TRACE(row.what);
        DocumentData* doc = rgbDocument(20, 10);
        add(*doc, raster(QStringLiteral("Base"), opaquePlane({20, 10}, 1)));
        std::uint32_t parent = 0;
        if (row.around) {
            auto* group = new LayerGroup;
            group->SetName(QString::fromUtf8(row.around));
            group->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            parent = add(*doc, group);
        }
        if (row.groupBelow) {
            auto* group = new LayerGroup;
            group->SetName(QStringLiteral("Under"));
            group->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            const std::uint32_t g = add(*doc, group, parent);
            add(*doc, raster(QStringLiteral("Inside"), opaquePlane({6, 4}, 2), {1, 2}), g);
        } else {
            add(*doc, raster(QStringLiteral("Under"), opaquePlane({6, 4}, 2), {1, 2}), parent);
        }
        for (int k = 0; k < (row.stacked ? 2 : 1); ++k) {
            auto* adjust = new AdjustLayer;
            adjust->SetName(QStringLiteral("Adjust %1").arg(k));
            adjust->SetAdjustment(row.hueSaturation ? Adjustment::ptr_t(new Adjustment_HueSaturation)
                                                    : Adjustment::ptr_t(new Adjustment_Invert));
            adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            adjust->SetBlendChannels(doc->GetChannels());
            // The test depends on new adjustments having blend clipping on by default. If that
            // default changed, no wrapping would take place and the rest would prove nothing.
            ASSERT_TRUE(adjust->GetFlags() & Layer::ClipAsGroup);
            add(*doc, adjust, parent);
        }

        QString error;
        const QByteArray first = saveDocument(listOf(doc), 0, 1, &error);
        ASSERT_FALSE(first.isEmpty()) << error.toStdString();
        Doc once;
        loadDoc(first, once);
        ASSERT_TRUE(once.ok) << once.error.toStdString();
        const auto& top = static_cast<const LayerGroup&>(*once.doc()->Root()).Children();
        // Index 0 is the topmost layer and has to be a group. For a single adjustment it holds the
        // pair, next to Base at the top level; in the named row that group is the user's own. With
        // two adjustments the root has one group with three children.
        ASSERT_EQ(top.size(), row.stacked ? 1u : 2u);
        ASSERT_TRUE(top[0]->IsGroup());
        EXPECT_EQ(static_cast<const LayerGroup&>(*top[0]).Children().size(), row.stacked ? 3u : 2u);

        const QByteArray second = saveDocument(once.list, 0, 1, &error);
        ASSERT_FALSE(second.isEmpty()) << error.toStdString();
        // An equal record count shows that the group made by the reader was not written as a
        // group: its end record and its own record would add two.
        EXPECT_EQ(readRecords(second).records.size(), readRecords(first).records.size());
        Doc twice;
        loadDoc(second, twice);
        ASSERT_TRUE(twice.ok) << twice.error.toStdString();
        const std::uint32_t ignored = row.stacked ? std::uint32_t(Layer::ClipAsGroup) : 0u;
        // The tree after the first load is the reference, not the document built above, because
        // the first trip is allowed to add the wrapping group. The second and third trips must
        // then change nothing.
        const QString want = treeText(top, ignored);
        EXPECT_EQ(treeText(static_cast<const LayerGroup&>(*twice.doc()->Root()).Children(), ignored).toStdString(),
                  want.toStdString());

        Doc thrice;
        loadDoc(saveDocument(twice.list, 0, 1, &error), thrice);
        ASSERT_TRUE(thrice.ok) << thrice.error.toStdString();
        EXPECT_EQ(treeText(static_cast<const LayerGroup&>(*thrice.doc()->Root()).Children(), ignored).toStdString(),
                  want.toStdString());
    }
}

} // namespace PsdLayerSaveTests

namespace PsdLayerSaveTests {

// Only a group the reader would rebuild from its two children alone is left
// out of the records; any property of its own keeps it a group.
TEST(PsdLayerSave, OnlyGroupsTheReaderRebuildsAreUnwrapped)
{
    struct Row {
        const char* what;
        bool base;
        QString name;
        float opacity;
        int above; // 0 nothing, 1 a blend-clipped adjustment, 2 a blend-clipped raster
        std::size_t records;
        float fill = 1.0f;
    };
    // A group left out costs nothing, so Base, Under and the adjustment make 3 records; a group
    // kept adds its end and its own record, which makes 5. Without Base that is 4, with a second
    // adjustment above 6, and with a raster above an unwrapped group 4. The fill of 254 of 255 is
    // the smallest step away from a full one.
    for (const Row& row : {Row{"as the reader makes it", true, QString(), 1.0f, 0, 3},
                           Row{"named", true, QStringLiteral("Mine"), 1.0f, 0, 5},
                           Row{"half opaque", true, QString(), 0.5f, 0, 5},
                           Row{"filled 254 of 255", true, QString(), 1.0f, 0, 5, 254.0f / 255.0f},
                           Row{"at the bottom", false, QString(), 1.0f, 0, 4},
                           Row{"under a blend-clipped adjustment", true, QString(), 1.0f, 1, 6},
                           // The reader wraps adjustments only: a raster above changes nothing.
                           Row{"under a blend-clipped raster", true, QString(), 1.0f, 2, 4}}) {
        SCOPED_TRACE(row.what);
        DocumentData* doc = rgbDocument(20, 10);
        if (row.base)
            add(*doc, raster(QStringLiteral("Base"), opaquePlane({20, 10}, 1)));
        auto* group = new LayerGroup;
        group->SetName(row.name);
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.detach()->SetOpacity(row.opacity);
        c.detach()->SetFillOpacity(row.fill);
        group->SetCombiner(c);
        // The reader gives its group the stored flags of the layer below.
        group->SetFlags((group->GetFlags() | Layer::Collapsed) & ~std::uint32_t(Layer::ClipAsGroup | Layer::MaskLinked));
        const std::uint32_t g = add(*doc, group);
        add(*doc, raster(QStringLiteral("Under"), opaquePlane({6, 4}, 2)), g);
        const auto adjustment = [&](std::uint32_t parent) {
            auto* adjust = new AdjustLayer;
            adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
            adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            add(*doc, adjust, parent);
        };
        adjustment(g);
        if (row.above == 1)
            adjustment(0);
        if (row.above == 2) {
            auto* top = raster(QStringLiteral("Top"), opaquePlane({6, 4}, 3));
            top->SetFlags(top->GetFlags() | Layer::ClipAsGroup);
            add(*doc, top);
        }
        const std::vector<PsdLayerRecord> r = recordsOf(*doc);
        ASSERT_EQ(r.size(), row.records);
        // A group kept: its adjustment does not ask the reader to wrap again.
        const std::size_t adjust = std::size_t(std::find_if(r.begin(), r.end(), [](const PsdLayerRecord& x) {
                                                   return bool(x.adjustment);
                                               }) - r.begin());
        ASSERT_LT(adjust, r.size());
        // The expected count tells whether the group was dropped: 3, or 4 with the extra raster on
        // top. The row at the bottom also has 4 records but keeps its group, which is why the
        // count is read together with above.
        const bool unwrapped = row.records == (row.above == 2 ? 4u : 3u);
        // The blend-clipped mark is what makes the reader wrap. It stays on when the group was
        // left out, so that the group is rebuilt, and goes off when the group is in the file
        // already.
        EXPECT_EQ(int(r[adjust].blendClipped), unwrapped ? 1 : 0);
        delete doc;
    }
}

// Grey, CMYK and Lab documents in profiles other than sRGB, one opaque layer
// off the tile grid whose pixels come from another model: loaded and shown
// as the workspace shows them, the composite holds the layer's pixels
// converted to the document's channels and profile one pixel at a time, and
// nothing outside the layer.
TEST(PsdLayerSave, OtherModelsCompositeTheirLayerConverted)
{
    struct Model {
        const char* name;
        std::uint32_t colour;
        const char* document;        // the document's profile
        std::uint32_t pixelsColour;  // the model and profile of the pixels
        const char* pixels;          // the layer takes after loading
    };
    const Model models[] = {{"grey", 0x2, "*Gray_1.8", 0x1C, "*sRGB"},
                            {"CMYK", 0x1E0, "*CMYK", 0x2, "*Gray_2.2"},
                            {"Lab", 0xE00, "*Lab", 0x2, "*Gray_2.2"}};
    auto* profiles = DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(profiles);
    // The manager hands out const profiles while ProfileRef takes a mutable one, hence the cast.
    auto profileOf = [&](const char* name) {
        const CMM::cProfile::ptr_t p = profiles->getProfile(QString::fromLatin1(name));
        return DataStorage::ProfileRef(const_cast<CMM::cProfile*>(p.get()));
    };
    // The layer covers x from 26 to 293 and y from 16 to 223, so there is a margin on all four
    // sides in which nothing may be drawn.
    const ISize docSize{320, 240}, layerSize{268, 208};
    const IPoint at{26, 16};
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        const ChannelSet colour(m.colour), withAlpha(m.colour | 0x2000);
        auto* doc = new DocumentData;
        doc->SetChannels(withAlpha);
        doc->SetElementType(-1);
        doc->SetSize(docSize.width, docSize.height);
        doc->SetProfile(profileOf(m.document));
        ASSERT_TRUE(doc->GetProfile());
        // The value grows by 3 per column and 5 per row, so a pixel fetched from a neighbouring
        // position has another value. The channel id shifts the pattern, and alpha is opaque.
        auto patterned = [&](ChannelSet set) {
            PlanePtr plane(new PixelPlane(set, -1, layerSize));
            for (int id : set) {
                std::vector<std::uint8_t> v(std::size_t(layerSize.width * layerSize.height));
                for (int i = 0; i < layerSize.width * layerSize.height; ++i)
                    v[std::size_t(i)] = std::uint8_t(
                        id == 13 ? 255 : (i % layerSize.width * 3 + i / layerSize.width * 5 + id * 29) % 256);
                fillChannel(*plane.data(), id, v);
            }
            return plane;
        };
        add(*doc, raster(QStringLiteral("only"), patterned(withAlpha), at));
        QString error;
        const Orvik::Document::DocumentList list = listOf(doc);
        const QByteArray bytes = saveDocument(list, 0, 1, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        Doc o;
        loadDoc(bytes, o);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        DocumentData* loaded = o.list.current();
        auto& layers = static_cast<LayerGroup*>(loaded->RootForEdit().detach())->ChildrenForEdit();
        ASSERT_EQ(layers.size(), 1u);
        // The loaded layer takes pixels of another model and profile (as a
        // layer brought in from another document has): showing the document
        // converts them to its own.
        PlanePtr* slot = layers.front().detach()->ContentForEdit();
        // The pixels are exchanged after loading, so the file itself holds only the document's own
        // model. What is tested from here on is the conversion at display time.
        ASSERT_TRUE(slot && *slot);
        *slot = patterned(ChannelSet(m.pixelsColour | 0x2000));
        // The profile has to be set on the new plane, because the reference conversion below takes
        // its source profile from there.
        slot->detach()->setProfile(profileOf(m.pixels));
        const PlanePtr pixels = *slot;
        const IPoint off{int(layers.front()->GetOffset().x), int(layers.front()->GetOffset().y)};
        ASSERT_EQ(pixels->size(), layerSize);
        ASSERT_EQ(off.x, at.x);
        ASSERT_EQ(off.y, at.y);

        // The reference: every pixel of the layer as read, converted alone.
        const DataStorage::PixelFormat inFormat = pixels->getPixelFormat(DataStorage::kColorGroupMask);
        const DataStorage::PixelFormat outFormat(colour, -1);
        // The colour services are registered before the transform is asked for.
        DataStorage::registerColorServices();
        const DataStorage::TransformRef xform = DataStorage::getColorXForm(
            inFormat, pixels->profile().get(), outFormat, loaded->GetProfile().get());
        std::vector<std::uint8_t> in(std::size_t(layerSize.width * layerSize.height) * std::size_t(inFormat.pixelSize()));
        DataStorage::tGetData(*pixels, pixels->rect(), in.data(), 0, inFormat);
        const int n = outFormat.pixelSize();
        std::vector<std::uint8_t> want(std::size_t(layerSize.width * layerSize.height) * std::size_t(n));
        // Converting one pixel per call gives a reference that does not depend on tiles, rows or
        // batches, which are what the display path adds.
        for (int i = 0; i < layerSize.width * layerSize.height; ++i) {
            const std::uint8_t* src = in.data() + std::size_t(i) * std::size_t(inFormat.pixelSize());
            if (xform)
                xform->convert(src, want.data() + std::size_t(i) * std::size_t(n), 1);
            else
                std::memcpy(want.data() + std::size_t(i) * std::size_t(n), src, std::size_t(n));
        }

        // A null transform would mean that source and target already agree, and the test would
        // then compare plain copies. Every row is meant to need a real conversion.
        ASSERT_TRUE(xform);
        const PixelPlane ours = Orvik::TestSupport::renderAsWorkspace(loaded);
        ASSERT_EQ(ours.size(), docSize);
        std::vector<std::uint8_t> got(std::size_t(docSize.width * docSize.height) * std::size_t(n));
        DataStorage::tGetData(ours, ours.rect(), got.data(), 0, outFormat);
        const std::vector<std::uint8_t> alpha = samples(ours, 13);
        int wrong = 0, worst = 0;
        for (int y = 0; y < docSize.height; ++y)
            for (int x = 0; x < docSize.width; ++x) {
                const int lx = x - at.x, ly = y - at.y;
                const bool inside = lx >= 0 && ly >= 0 && lx < layerSize.width && ly < layerSize.height;
                const int a = alpha[std::size_t(y * docSize.width + x)];
                // Alpha has to be 255 inside the layer and 0 outside. A pixel that fails this is
                // counted once and its colours are skipped; outside the layer there is no colour
                // to compare.
                if (a != (inside ? 255 : 0)) {
                    ++wrong;
                    continue;
                }
                if (!inside)
                    continue;
                for (int c = 0; c < n; ++c) {
                    // The rendered image is indexed in document coordinates and the reference in
                    // layer coordinates, which differ by the layer's offset: document pixel (26,
                    // 16) is the reference's pixel 0. A difference of one step is accepted as
                    // rounding, and the worst one is printed on failure.
                    const int d = std::abs(int(got[std::size_t((y * docSize.width + x) * n + c)]) -
                                           int(want[std::size_t((ly * layerSize.width + lx) * n + c)]));
                    worst = std::max(worst, d);
                    wrong += d > 1;
                }
            }
        EXPECT_EQ(wrong, 0) << "worst " << worst;
    }
}

} // namespace PsdLayerSaveTests
