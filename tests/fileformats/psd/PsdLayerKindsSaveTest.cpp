// Layered saves read back: text on a path goes down as pixels, a CMYK
// layer mask is stored as it is (only inks are inverted), and the opacity
// byte is rounded.

#include "PsdTestSupport.h"

#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/TextOnPathLayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace PsdLayerKindsSaveTests {

using namespace PsdTest;
using namespace Orvik;
using namespace Orvik::Document;

// The set is a bit mask by channel id. 0x201C is bits 2, 3, 4 and 13, the three colours and alpha;
// 0x21E0 is bits 5 to 8 and 13, the four inks and alpha. Element type -1 holds one byte per
// sample.
DocumentData* documentOf(ChannelSet channels, int w, int h)
{
    auto* doc = new DocumentData;
    doc->SetChannels(channels);
    doc->SetElementType(-1);
    doc->SetSize(w, h);
    return doc;
}

// Every channel of set with its own pattern; alpha opaque.
PlanePtr patternPlane(ChannelSet set, ISize size)
{
    PlanePtr plane(new PixelPlane(set, -1, size));
    for (int id : set) {
        // Each sample is 13 past the one before and each channel starts 41 past its neighbour,
        // modulo 256: channel 2 begins 82, 95, 108 and channel 3 begins 123. A swapped channel or
        // a shifted row therefore shows up in the comparison.
        std::vector<std::uint8_t> v(std::size_t(size.width * size.height));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t(id == 13 ? 255 : (int(i) * 13 + id * 41) % 256);
        fillChannel(*plane.data(), id, v);
    }
    return plane;
}

// The pixels are only read for their channel set; handing them to the layer stays with the caller,
// because a raster layer and a text layer take them in different ways. A mask is not among these
// channels, so a masked layer has to add the mask's bit after this call.
void setUp(Layer& layer, const QString& name, const PlanePtr& pixels, float opacity = 1.0f)
{
    layer.SetName(name);
    layer.SetBlendChannels(pixels->getChannels(DataStorage::kAllChannelsMask));
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    combiner.data()->opacity = opacity;
    layer.SetCombiner(combiner);
}

// The reference points into the tree held by d, so d must outlive it.
const std::vector<Layer::ptr_t>& topOf(const Doc& d)
{
    return static_cast<const LayerGroup&>(*d.doc()->Root()).Children();
}

} // namespace PsdLayerKindsSaveTests

using namespace PsdLayerKindsSaveTests;

// Text on a path has no record of its own: its rendered pixels are saved as
// a pixel layer, with the editable option or without.
TEST(PsdLayerKindsSave, TextOnAPathIsSavedAsItsPixels)
{
    for (std::uint32_t flags : {0u, 0x2u}) {
        SCOPED_TRACE(flags);
        DocumentData* doc = documentOf(ChannelSet(0x201C), 20, 12);
        auto* onPath = new TextOnPathLayer;
        TextOnPathLayer::DataPtr data = TextOnPathLayer::DataPtr::make();
        data.data()->text = QStringLiteral("along");
        // The plane is filled by hand and marked as needing no render, so the comparison at the
        // end has known samples to work with instead of rasterised glyphs.
        data.data()->plane = patternPlane(ChannelSet(0x201C), ISize{7, 4});
        data.data()->needsRender = false;
        onPath->textData = data;
        onPath->SetOffset(IPoint{5, 3});
        setUp(*onPath, QStringLiteral("On path"), data->plane);
        Layer::ptr_t held(onPath);
        doc->AddLayer(held, 0, 0, LayerGroup::Above);
        const DocumentList list = listOf(doc);
        const QByteArray file = saveDocument(list, flags);
        ASSERT_FALSE(file.isEmpty());
        const Read records = readRecords(file);
        ASSERT_EQ(records.records.size(), 1u) << records.error.toStdString();
        // The rectangle is the offset plus the plane's size: 5 + 7 = 12 and 3 + 4 = 7. The four
        // channels are alpha and the three colours.
        EXPECT_EQ(records.records[0].rect, IRect(5, 3, 12, 7));
        EXPECT_EQ(records.records[0].channels.size(), 4u);
        EXPECT_FALSE(records.records[0].typeTool) << "no text data";
        Doc back;
        loadDoc(file, back, flags);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        ASSERT_EQ(topOf(back).size(), 1u);
        const Layer& layer = *topOf(back)[0];
        EXPECT_EQ(layer.GetKind(), Layer::KindRaster);
        EXPECT_EQ(layer.GetName(), "On path");
        EXPECT_EQ(layer.GetOffset().x, 5);
        EXPECT_EQ(layer.GetOffset().y, 3);
        ASSERT_TRUE(layer.GetPixels());
        for (int id : {2, 3, 4, 13})
            EXPECT_EQ(samples(*layer.GetPixels(), id), samples(*data->plane, id)) << id;
    }
}

TEST(PsdLayerKindsSave, CmykMasksAreNotInvertedAndOpacityIsRounded)
{
    DocumentData* doc = documentOf(ChannelSet(0x21E0), 8, 4);
    auto* layer = new RasterLayer;
    const PlanePtr pixels = patternPlane(ChannelSet(0x21E0), ISize{8, 4});
    layer->SetPixels(pixels);
    setUp(*layer, QStringLiteral("Masked"), pixels, 0.5f);
    ChannelPtr mask(new DataChannel(ISize{8, 4}, -1));
    std::vector<std::uint8_t> m(32);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = i % 8 < 4 ? 0 : 255; // left half hidden
    DataStorage::setData(*mask.data(), mask->rect(), m.data(), 0);
    layer->SetMask(mask);
    // setUp gave the layer the channels of its pixels only. The mask takes part in blending
    // through its own bit here, so this has to follow setUp, which would overwrite it.
    layer->SetBlendChannels(ChannelSet(layer->GetBlendChannels().bits() | (1u << DataStorage::kChMask)));
    Layer::ptr_t held(layer);
    doc->AddLayer(held, 0, 0, LayerGroup::Above);
    const DocumentList list = listOf(doc);
    const QByteArray file = saveDocument(list);
    ASSERT_FALSE(file.isEmpty());
    // The colour mode is the last field of the 26-byte PSD header, after the depth; 4 stands for
    // CMYK.
    EXPECT_EQ(rd16(file, 24), 4) << "CMYK";
    const Read records = readRecords(file);
    ASSERT_EQ(records.records.size(), 1u) << records.error.toStdString();
    // 0.5 of 255 is 127.5: the byte is 128.
    EXPECT_EQ(std::lround(records.records[0].opacity * 255.0f), 128);
    Doc back;
    loadDoc(file, back);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    ASSERT_EQ(topOf(back).size(), 1u);
    const Layer& read = *topOf(back)[0];
    ASSERT_TRUE(read.GetMask());
    // The mask over the layer: its stored rectangle, the default colour around it.
    const DataChannel& stored = *read.GetMask();
    // The mask may come back as a smaller rectangle than the 8 x 4 one put in, so the full mask is
    // rebuilt before comparing. It starts filled with the record's default colour and the stored
    // samples are pasted at their offset, clipped to the layer. If only the right half were
    // stored, at offset 4, its first sample would land at index 4 and the left half would stay at
    // the default.
    std::vector<std::uint8_t> inside(std::size_t(stored.width() * stored.height()));
    DataStorage::getData(stored, stored.rect(), inside.data(), 0);
    const int ox = int(read.GetMaskOffset().x), oy = int(read.GetMaskOffset().y);
    std::vector<std::uint8_t> got(32, records.records[0].maskColor);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            if (x + ox >= 0 && x + ox < 8 && y + oy >= 0 && y + oy < 4)
                got[std::size_t((y + oy) * 8 + x + ox)] = inside[std::size_t(y * stored.width() + x)];
    EXPECT_EQ(got, m);
    // The inks must match the values put in, so whatever inversion the file uses for them has been
    // undone by the reader, while the mask above went through without one.
    for (int id : {5, 6, 7, 8})
        EXPECT_EQ(samples(*read.GetPixels(), id), samples(*pixels, id)) << id;
}

// CMYK layer channels hold 255 (65535) less the ink at 8 and 16 bits, alpha
// as it is: psd-tools' decode of the stored rows, without its colour
// conversion, is the reference.
TEST(PsdLayerKindsSave, CmykLayerInksAreStoredInvertedAtEachDepth)
{
    const ChannelSet set(0x21E0);
    const ISize size{6, 3};
    for (const int type : {DataStorage::kTypeUInt8, DataStorage::kTypeUInt16}) {
        SCOPED_TRACE(type);
        const bool wide = type == DataStorage::kTypeUInt16;
        auto* doc = new DocumentData;
        doc->SetChannels(set);
        doc->SetElementType(type);
        doc->SetSize(size.width, size.height);
        PlanePtr pixels(new PixelPlane(set, type, size));
        std::map<int, std::vector<int>> inks;
        for (int id : set) {
            std::vector<int>& v = inks[id];
            std::vector<std::uint16_t> words;
            std::vector<std::uint8_t> bytes;
            for (int i = 0; i < size.width * size.height; ++i) {
                // The factor 251 spreads the 16-bit values over both bytes. For channel 5 at i = 1
                // the base is 37 + 55 = 92: at 8 bits the sample is 92 and the file should hold
                // 255 - 92 = 163; at 16 bits it is 92 * 251 = 23092 and the file should hold 65535
                // - 23092 = 42443.
                const int x = id == 13 ? (wide ? 65535 : 255) : (i * 37 + id * 11) * (wide ? 251 : 1) % (wide ? 65536 : 256);
                v.push_back(x);
                words.push_back(std::uint16_t(x));
                bytes.push_back(std::uint8_t(x));
            }
            DataChannel* c = pixels.data()->getWritableChannel(id);
            if (wide)
                DataStorage::setData(*c, c->rect(), words.data(), 0);
            else
                DataStorage::setData(*c, c->rect(), bytes.data(), 0);
        }
        auto* layer = new RasterLayer;
        layer->SetPixels(pixels);
        setUp(*layer, QStringLiteral("Inks"), pixels);
        Layer::ptr_t held(layer);
        doc->AddLayer(held, 0, 0, LayerGroup::Above);
        const QByteArray file = saveDocument(listOf(doc));
        ASSERT_FALSE(file.isEmpty());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("inks.psd");
        {
            // The inner scope closes the file, and so flushes it, before the Python process opens
            // it by path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const char* const script = R"(
import sys, json, struct
from psd_tools import PSDImage
from psd_tools.constants import Tag
psd = PSDImage.open(sys.argv[1])
section = psd._record.layer_and_mask_information
# 16-bit files keep their records in the "Lr16" block.
info = section.layer_info if psd.depth == 8 else section.tagged_blocks.get_data(Tag.LAYER_16)
r = info.layer_records[0]
out = {}
for c, d in zip(r.channel_info, info.channel_image_data[0]):
    raw = d.get_data(r.width, r.height, psd.depth)
    n = len(raw) // (psd.depth // 8)
    out[str(int(c.id))] = list(struct.unpack('>%d%s' % (n, 'H' if psd.depth == 16 else 'B'), raw))
print(json.dumps(out))
)";
        const QJsonObject seen = QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", script, path})).object();
        const int top = wide ? 65535 : 255;
        // The file's channel numbers: -1 alpha, 0..3 cyan, magenta, yellow, black.
        const std::pair<const char*, int> channels[] = {{"-1", 13}, {"0", 5}, {"1", 6}, {"2", 7}, {"3", 8}};
        for (const auto& [key, id] : channels) {
            const QJsonArray got = seen[QLatin1String(key)].toArray();
            // Output that is not valid JSON parses to an empty object, so this size check fails
            // for it and also guards the indexing below. 6 x 3 pixels make 18 samples per channel.
            ASSERT_EQ(got.size(), size.width * size.height) << key;
            for (int i = 0; i < got.size(); ++i) {
                const int want = id == 13 ? inks[id][std::size_t(i)] : top - inks[id][std::size_t(i)];
                ASSERT_EQ(got[i].toInt(), want) << key << " at " << i;
            }
        }
    }
}
