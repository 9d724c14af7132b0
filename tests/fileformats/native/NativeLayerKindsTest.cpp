// Adjustment layers and smart objects in native files: their records both
// ways, and what reading does with cut or oversized fields.

#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include "document/LayerKinds.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_ColorBalance.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/native/LegacyLayerStyle.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/RecordIO.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikLayers.h"
#include "fileformats/native/TilePool.h"
#include "storage/VPaths.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

// Puts the raw pointer into a counted reference held by the list. The tests go on using doc
// directly afterwards, which holds only while the list lives.
DocumentList listOfOne(DocumentData* doc)
{
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Doc")});
    list.snapshots.current = 0;
    return list;
}

// The pointer returned holds no reference of its own, so the list must outlive its use. The list
// must have at least one document, which tests that load one check first where they can.
DocumentData* loadedDocument(const DocumentList& list)
{
    return DocumentData::FromHistory(list.snapshots.documents.at(0).first);
}

// The cast is unchecked: the root has to be a LayerGroup. Children come with the layer added last
// at index 0, an order on which the index arithmetic of the tests below depends.
const std::vector<Layer::ptr_t>& topLayers(const DocumentData& doc)
{
    return static_cast<const LayerGroup&>(*doc.Root()).Children();
}

// The channel set and sample type match those of the pattern planes the tests put into the
// document. The caller takes over the new object, normally by passing it to listOfOne.
DocumentData* baseDocument(ISize size)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(size.width, size.height);
    return doc;
}

// Channels 0 and 3 get different values and the others stay at their defaults, so parameters that
// land in the wrong channel make the comparison fail.
Adjustment::ptr_t levelsAdjustment()
{
    auto* a = new Adjustment_Levels;
    a->channels[0] = LevelsParams{0.1f, 0.9f, 1.3f, 0.05f, 0.95f};
    a->channels[3] = LevelsParams{0.2f, 0.8f, 0.7f, 0.f, 1.f};
    return Adjustment::ptr_t(a);
}

// Covers both forms a curve can take: channel 0 is given by its points, channel 2 by a table of
// values with splineMode off.
Adjustment::ptr_t curvesAdjustment()
{
    auto* a = new Adjustment_Curves;
    CurvesParams spline;
    spline.points = {{0.f, 0.f}, {0.4f, 0.6f}, {1.f, 1.f}};
    a->channels[0] = spline;
    CurvesParams pen;
    pen.splineMode = false;
    pen.penValues = {0.f, 0.3f, 0.9f, 1.f};
    a->channels[2] = pen;
    return Adjustment::ptr_t(a);
}

Adjustment::ptr_t brightnessContrast()
{
    // Both numbers are sums of powers of two (12.5 = 8 + 4 + 0.5), so they stay exact whether
    // stored in single or double precision.
    auto* a = new Adjustment_BrightnessContrast;
    a->brightness = 12.5;
    a->contrast = -40.25;
    return Adjustment::ptr_t(a);
}

// One adjustment of every other kind, each away from its defaults.
std::vector<std::pair<const char*, Adjustment::ptr_t>> otherKinds()
{
    std::vector<std::pair<const char*, Adjustment::ptr_t>> out;
    auto* balance = new Adjustment_ColorBalance;
    // One component is set in each tonal range and at a different index, 0, 1 and 2, so swapped
    // ranges or components cannot cancel out.
    balance->params.shadows[0] = 12;
    balance->params.midtones[1] = -30;
    balance->params.highlights[2] = 7;
    balance->params.preserveLuminosity = true;
    out.emplace_back("ColorBalance", Adjustment::ptr_t(balance));
    // The flag both ways: a reader stuck at either value loses one of them.
    auto* plainBalance = new Adjustment_ColorBalance;
    plainBalance->params.midtones[0] = 25;
    plainBalance->params.preserveLuminosity = false;
    out.emplace_back("ColorBalancePlain", Adjustment::ptr_t(plainBalance));
    auto* hue = new Adjustment_HueSaturation;
    hue->params.colorize = true;
    hue->params.hueColorize = 1.5f;
    hue->params.saturationColorize = 0.6f;
    hue->params.lightnessColorize = -0.2f;
    // Changes fields in two separate ranges, so a reader that applies one range's values to
    // another is noticed.
    hue->params.ranges[0].saturation = 0.3f;
    hue->params.ranges[4].hue = -0.5f;
    hue->params.ranges[4].edge2 = 0.9f;
    out.emplace_back("HueSaturation", Adjustment::ptr_t(hue));
    auto* threshold = new Adjustment_Threshold;
    threshold->threshold = 97;
    out.emplace_back("Threshold", Adjustment::ptr_t(threshold));
    auto* posterize = new Adjustment_Posterize;
    posterize->levels = 6;
    // The kind's own IsEqual leaves this value out; the round trip test compares it with 5 by
    // itself, so both places have to change together.
    posterize->secondValue = 5;
    out.emplace_back("Posterize", Adjustment::ptr_t(posterize));
    auto* grey = new Adjustment_BlackAndWhite;
    grey->params.coloration = 1.f;
    grey->params.hue = 0.3f;
    grey->params.saturation = 0.25f;
    grey->params.weights[2] = 0.8f;
    out.emplace_back("BlackAndWhite", Adjustment::ptr_t(grey));
    auto* vibrance = new Adjustment_VibranceSaturation;
    vibrance->vibrance = 35.5;
    vibrance->saturation = -12.25;
    out.emplace_back("VibranceSaturation", Adjustment::ptr_t(vibrance));
    auto* filter = new Adjustment_PhotoFilter;
    filter->density = 70;
    filter->filterIndex = 5;
    // The two flags get opposite values, so a reader that swaps them is caught.
    filter->useFilter = false;
    filter->preserveLuminosity = true;
    filter->color = QColor(10, 200, 90);
    out.emplace_back("PhotoFilter", Adjustment::ptr_t(filter));
    auto* solid = new Adjustment_GradientMapSolid;
    solid->params.useAlpha = true;
    solid->params.smoothness = 40.f;
    solid->params.gradient.smoothness = 70;
    // Relies on the default gradient having at least two stops.
    solid->params.gradient.stops[1].opacity = 60;
    solid->params.gradient.stops[1].color = ColorExchange(QColor(250, 120, 0));
    out.emplace_back("GradientMapSolid", Adjustment::ptr_t(solid));
    auto* noise = new Adjustment_GradientMapNoise;
    noise->params.colorModelType = 1;
    noise->params.seed = 4242;
    noise->params.useTransparency = true;
    noise->params.channel2Min = 0.25f;
    noise->params.channel3Max = 0.75f;
    noise->params.roughness = 80.f;
    out.emplace_back("GradientMapNoise", Adjustment::ptr_t(noise));
    auto* selective = new Adjustment_SelectiveColor;
    selective->params.relative = false;
    // Entries 0 and 8 are far apart, so a reader that stops early or shifts the ranges loses one
    // of them. The second adjustment of this kind below carries the opposite relative flag.
    selective->params.ranges[0] = {0.4f, -0.3f, 0.2f, 0.1f};
    selective->params.ranges[8] = {0.f, 0.f, -1.f, 0.5f};
    out.emplace_back("SelectiveColor", Adjustment::ptr_t(selective));
    auto* relativeSelective = new Adjustment_SelectiveColor;
    relativeSelective->params.relative = true;
    relativeSelective->params.ranges[2] = {0.1f, 0.2f, -0.3f, 0.f};
    out.emplace_back("SelectiveColorRelative", Adjustment::ptr_t(relativeSelective));
    // A name the library does not know: the document's numbers are kept.
    auto* lut = new Adjustment_LUT3D;
    lut->params.name = QStringLiteral("Stored only.cube");
    auto data = std::make_shared<cLUT_1D3_3D>();
    // Fills the 1D curves as well as the 3D lattice, each with one altered entry and its own flag.
    // The round trip test compares these numbers itself because the kind's own comparison does not
    // look at them.
    data->set1DSize(3);
    data->curves[1][1] = 0.25f;
    data->has1D = true;
    data->set3DSize(2);
    data->lattice.nodes[5] = 0.5f;
    data->has3D = true;
    lut->params.lut = data;
    out.emplace_back("LUT3D", Adjustment::ptr_t(lut));
    auto* exposure = new Adjustment_Exposure;
    exposure->params.exposure = 0.75f;
    exposure->params.offset = -0.05f;
    exposure->params.gamma = 1.4f;
    out.emplace_back("Exposure", Adjustment::ptr_t(exposure));
    return out;
}

// A null adjustment is allowed and gives a layer without one, which the tests use on purpose. The
// caller has to hand the returned layer to a document or to a counted pointer.
AdjustLayer* adjustLayer(const QString& name, const Adjustment::ptr_t& a)
{
    auto* l = new AdjustLayer;
    l->SetName(name);
    l->SetAdjustment(a);
    return l;
}

// Saves, loads, and saves what was loaded twice more: the last two saves must match.
// The source list keeps the document alive.
QByteArray roundTrip(const DocumentList& source, const PixelPlane& composite, DocumentList& loaded)
{
    // Makes one save and one load; the repeated saves are the work of expectStableSave, which
    // takes the loaded list from here. The checks are EXPECT because the fatal ones cannot be used
    // in a function that returns a value, so callers must look at the loaded list before indexing
    // into it.
    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, source, composite, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    EXPECT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    return bytes;
}

// Compares the second save with the third rather than with the first, so what a load normalises
// once is tolerated but a change on each further cycle is not. A failing ASSERT here ends this
// helper, not the test that called it.
void expectStableSave(const DocumentList& loaded, const PixelPlane& composite)
{
    FileFormatOrvik format;
    const QByteArray second = saveList(format, loaded, composite);
    ASSERT_FALSE(second.isEmpty());
    DocumentList again;
    ASSERT_TRUE(loadList(format, second, again));
    EXPECT_TRUE(second == saveList(format, again, composite));
}

// The directory of one layer record written alone.
Directory writtenEntries(const Layer::ptr_t& layer, std::uint32_t tag)
{
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    // Takes the tiles of the layer's planes. They are not written out here, so the result is good
    // for looking at the directory and not for loading pixels.
    TileWriter writer;
    OrvikLayerStruct l;
    l.tag = tag;
    l.layer = layer;
    // The buffer is empty before this call, so the record starts at 0 and its length n is also
    // where it ends. The window over exactly those bytes lets readDirectory find the directory
    // that belongs to this record.
    const int n = writeLayer(s, writer, l);
    BlockFileStruct w(s, 0, n);
    return OrvikFileStruct::readDirectory(w);
}

} // namespace

// Puts one adjustment layer per kind above a raster layer, takes the document through a file and
// compares it twice: as a layer tree, then adjustment by adjustment for values that the general
// comparison may miss.
TEST(NativeAdjustments, EveryKindRoundTripsAndSavesTheSameBytesAgain)
{
    DocumentData* doc = baseDocument({40, 30});
    const PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {40, 30}, 3);
    struct Row {
        const char* name;
        Adjustment::ptr_t adjustment;
    };
    // Invert has no parameters and Empty has no adjustment at all; after loading, the two still
    // have to be told apart.
    std::vector<Row> rows = {{"Levels", levelsAdjustment()},
                             {"Curves", curvesAdjustment()},
                             {"Brightness", brightnessContrast()},
                             {"Invert", Adjustment::ptr_t(new Adjustment_Invert)},
                             {"Empty", Adjustment::ptr_t()}};
    for (const auto& [name, a] : otherKinds())
        rows.push_back({name, a});
    for (const Row& row : rows)
        addLayer(*doc, adjustLayer(QString::fromLatin1(row.name), row.adjustment), 0);
    // Added last, the raster layer becomes child 0. That is why the comparison loop starts at 1,
    // where the cast to AdjustLayer is valid.
    addLayer(*doc, rasterLayer(QStringLiteral("Base"), plane, {0, 0}, 2, 1.0f), 0);

    const DocumentList source = listOfOne(doc);
    DocumentList loaded;
    roundTrip(source, *plane, loaded);
    ASSERT_EQ(loaded.snapshots.documents.size(), 1u);
    const DocumentData& back = *loadedDocument(loaded);
    expectLayersEqual(*doc->Root(), *back.Root());
    const auto& a = topLayers(*doc);
    const auto& b = topLayers(back);
    // The loop uses one index for both lists, so their lengths have to agree before it runs.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 1; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->GetName().toStdString());
        const auto& x = static_cast<const AdjustLayer&>(*a[i]).GetAdjustment();
        const auto& y = static_cast<const AdjustLayer&>(*b[i]).GetAdjustment();
        // Null has to stay null. For the Empty row both sides are false and the comparisons below
        // are skipped.
        ASSERT_EQ(bool(x), bool(y));
        if (x) {
            EXPECT_EQ(x->GetType(), y->GetType());
            EXPECT_TRUE(x->IsEqual(*y));
        }
        // What the kinds' own comparisons leave out.
        if (x && x->GetType() == Adjustment::TypeLUT3D) {
            const auto& p = static_cast<const Adjustment_LUT3D&>(*x).params;
            const auto& q = static_cast<const Adjustment_LUT3D&>(*y).params;
            ASSERT_TRUE(q.lut);
            // The curves are compared in full, so the altered entry curves[1][1] = 0.25 has to
            // return at its place and the untouched entries have to stay as they were.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(p.lut->curves[c], q.lut->curves[c]);
            EXPECT_EQ(p.lut->lattice.nodes, q.lut->lattice.nodes);
            EXPECT_TRUE(q.lut->has1D && q.lut->has3D);
        }
        if (x && x->GetType() == Adjustment::TypePosterize)
            EXPECT_EQ(static_cast<const Adjustment_Posterize&>(*y).secondValue, 5);
    }
    expectStableSave(loaded, *plane);
}

// A mask placed apart from its layer's content (an unlinked mask moved, a
// mask read from a layered file) stays where it was put.
TEST(NativeLayerMasks, EveryKindKeepsItsMaskWhereItWasPlaced)
{
    DocumentData* doc = baseDocument({60, 40});
    const PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {20, 10}, 3);
    struct Row {
        const char* name;
        Layer* layer;
        IPoint maskAt;
    };
    auto* group = new LayerGroup;
    LayerCombiner::ptr_t pass(new LayerCombiner);
    pass.detach()->SetMode(LayerCombiner::kPassThrough);
    group->SetCombiner(pass);
    // In the first row the mask lies at {12, 23} and the layer at {10, 20}, so a mask placed by
    // its layer would be noticed. The others try negative positions, a mask at the origin under a
    // layer that is not there, and two layer kinds without pixels of their own to be placed by.
    const Row rows[] = {
        {"Raster", rasterLayer(QString(), plane, {10, 20}, 2, 1.0f), {12, 23}},
        {"Left of the canvas", rasterLayer(QString(), plane, {0, 0}, 2, 1.0f), {-7, -3}},
        {"At the origin", rasterLayer(QString(), plane, {5, 5}, 2, 1.0f), {0, 0}},
        {"Group", group, {0, 5}},
        {"Adjustment", adjustLayer(QString(), Adjustment::ptr_t(new Adjustment_Invert)), {30, 1}},
    };
    for (const Row& row : rows) {
        row.layer->SetName(QString::fromLatin1(row.name));
        // The masks share size and pattern, so the rows differ in placement and not in mask
        // content.
        row.layer->SetMask(ChannelPtr(new DataChannel(patternChannel({9, 7}, kTypeUInt8, 11))));
        row.layer->SetMaskLinked(false);
        row.layer->SetMaskOffset(row.maskAt);
        // A vector mask beside the pixel one, placed apart from both.
        auto outline = SharedPtr<VPath>::make();
        outline.data()->moveTo(0, 0);
        // The corner depends on the row, which gives each outline its own shape: for a mask at x =
        // 12 the line ends at 20, for one at x = -7 it ends at 1.
        outline.data()->lineTo(double(row.maskAt.x + 8), 0);
        // A curved segment among straight ones makes the comparison of node types below
        // meaningful.
        outline.data()->cubicTo({9, 2}, {9, 5}, {4, 6});
        outline.data()->lineTo(0, 0);
        SharedPtr<VPaths> outlines(new VPaths);
        outlines.detach()->paths().push_back(outline);
        DocPath::ptr_t vector(new DocPath);
        vector.detach()->data = DocPath::DataPtr::make();
        vector.detach()->data.data()->paths = outlines;
        // The half and quarter are there to catch storage in whole pixels: a mask at x = 12 has
        // its outline at 12.5. Both fractions are exact in binary, so the test can compare them
        // with EXPECT_EQ.
        vector.detach()->data.data()->position = DPoint{row.maskAt.x + 0.5, 2.25};
        row.layer->SetVectorMask(vector);
        addLayer(*doc, row.layer, 0);
    }
    const DocumentList source = listOfOne(doc);
    DocumentList loaded;
    roundTrip(source, *plane, loaded);
    const auto& back = topLayers(*loadedDocument(loaded));
    // Has to hold before rows is indexed backwards from the number of children.
    ASSERT_EQ(back.size(), std::size(rows));
    for (std::size_t i = 0; i < back.size(); ++i) {
        // Added above each other: the last row is the first child.
        const Row& row = rows[std::size(rows) - 1 - i];
        const Layer& b = *back[i];
        SCOPED_TRACE(row.name);
        ASSERT_EQ(b.GetName(), QString::fromLatin1(row.name));
        ASSERT_TRUE(b.GetMask());
        // The layers in rows are still valid here because source keeps the document, and with it
        // these layers, alive.
        expectChannelsEqual(*row.layer->GetMask(), *b.GetMask(), "mask");
        EXPECT_EQ(b.GetMaskOffset().x, row.maskAt.x);
        EXPECT_EQ(b.GetMaskOffset().y, row.maskAt.y);
        // Each link is tested before the next one is followed; a vector mask without data or paths
        // ends the test here rather than crashing it.
        ASSERT_TRUE(b.GetVectorMask() && b.GetVectorMask()->data && b.GetVectorMask()->data->paths);
        const auto& wantPaths = row.layer->GetVectorMask()->data->paths->paths();
        const auto& gotPaths = b.GetVectorMask()->data->paths->paths();
        ASSERT_EQ(gotPaths.size(), 1u);
        ASSERT_EQ(gotPaths[0]->nodes().size(), wantPaths[0]->nodes().size());
        for (std::size_t k = 0; k < gotPaths[0]->nodes().size(); ++k) {
            EXPECT_EQ(gotPaths[0]->nodes()[k].x, wantPaths[0]->nodes()[k].x) << k;
            EXPECT_EQ(gotPaths[0]->nodes()[k].y, wantPaths[0]->nodes()[k].y) << k;
            EXPECT_EQ(gotPaths[0]->nodes()[k].type, wantPaths[0]->nodes()[k].type) << k;
        }
        EXPECT_EQ(b.GetVectorMask()->data->position.x, row.maskAt.x + 0.5);
        EXPECT_EQ(b.GetVectorMask()->data->position.y, 2.25);
        // Placing the mask apart must leave the layer's own offset as it was.
        EXPECT_EQ(b.GetOffset().x, row.layer->GetOffset().x);
        EXPECT_EQ(b.GetOffset().y, row.layer->GetOffset().y);
    }
    expectStableSave(loaded, *plane);
}

// Invert has nothing to store, so its directory entry of length 0 is what separates it from a
// layer without an adjustment, which lists no entry at all. Leaving out empty blocks when writing
// would make the two records alike.
TEST(NativeAdjustments, InvertListsAnEmptyParameterBlockAndNoAdjustmentNone)
{
    const Directory invert =
        writtenEntries(Layer::ptr_t(adjustLayer(QStringLiteral("I"), Adjustment::ptr_t(new Adjustment_Invert))),
                       kTagAdjust);
    ASSERT_EQ(invert.size(), 1u);
    EXPECT_EQ(invert[0].tag, 34u);
    EXPECT_EQ(invert[0].length, 0u);
    EXPECT_TRUE(writtenEntries(Layer::ptr_t(adjustLayer(QStringLiteral("N"), {})), kTagAdjust).empty());
}

// The code is one 32-bit word, except that a 15 directly followed by a 16 takes both. For {15, 16,
// 7} the position ends at 8, for {15, 17} at 4, and {1, 16} shows that 16 is left alone after
// another code.
TEST(NativeAdjustments, LutCodeSwallowsAFollowing16Only)
{
    struct Case {
        std::vector<std::uint32_t> words;
        qint64 after;
    };
    const Case cases[] = {{{15, 16, 7}, 8}, {{15, 17}, 4}, {{15}, 4}, {{1, 16}, 4}};
    for (const Case& c : cases) {
        QByteArray bytes(reinterpret_cast<const char*>(c.words.data()), int(c.words.size() * 4));
        MemoryFile file(bytes);
        OrvikFileStruct s(&file.buffer);
        // The window ends with the last word, so in the case {15} there is nothing left to look
        // ahead at, and the reader must still return 15 and stop at 4.
        BlockFileStruct w(s, 0, bytes.size());
        // The first word is the result in each case, also where the 16 after it is consumed.
        EXPECT_EQ(readAdjustmentCode(w), c.words[0]);
        EXPECT_EQ(w.pos(), c.after) << c.words.size();
    }
}

// Feeds hand-made parameter blocks to the reader. Counts that promise more than the window holds,
// and blocks that stop too early, have to end in the read error instead of a huge allocation or a
// read past the end.
TEST(NativeAdjustments, BlocksAreCheckedAgainstTheirWindow)
{
    // Copies each word as it lies in memory, so the bytes are little-endian on a little-endian
    // host.
    auto le = [](std::initializer_list<std::uint32_t> words) {
        QByteArray b;
        for (std::uint32_t w : words)
            b.append(reinterpret_cast<const char*>(&w), 4);
        return b;
    };
    struct Case {
        const char* name;
        int type;
        QByteArray block;
        // An empty text means that the read has to succeed and leave the parameters at their
        // defaults.
        const char* error;
    };
    // The counts are chosen to break careless size sums. 0x40000000 points of 4 or 8 bytes wrap to
    // 0 in 32 bits and would look as if they fitted. In "levels cut" one entry is announced, but
    // after the count only 12 bytes follow for its five level values.
    const Case cases[] = {
        {"levels n 0", Adjustment::TypeLevels, le({0}), ""},
        {"levels n huge", Adjustment::TypeLevels, le({0x7FFFFFFF, 1, 0, 0}), "Read beyond of file!"},
        {"levels cut", Adjustment::TypeLevels, le({1, 1, 0, 0}), "Read beyond of file!"},
        {"curves points huge", Adjustment::TypeCurves, le({1, 0}).append('\1').append(le({0x40000000, 0})),
         "Read beyond of file!"},
        {"curves table huge", Adjustment::TypeCurves, le({1, 0}).append('\0').append(le({0, 0x7FFFFFFF})),
         "Read beyond of file!"},
        {"brightness cut", Adjustment::TypeBrightnessContrast, le({0, 0, 0}), "Read beyond of file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adjustment::ptr_t a = createAdjustmentByType(c.type);
        // A second, untouched object of the same type serves as the reference for the case that
        // reads without an error.
        Adjustment::ptr_t defaults = createAdjustmentByType(c.type);
        MemoryFile file(c.block);
        OrvikFileStruct s(&file.buffer);
        BlockFileStruct w(s, 0, c.block.size());
        // Gives an empty message when the read ends normally, so one comparison covers both
        // outcomes.
        EXPECT_EQ(messageOf([&] { readAdjustmentParams(w, *a.detach()); }), QString::fromLatin1(c.error));
        if (!*c.error)
            EXPECT_TRUE(a->IsEqual(*defaults));
    }
}

namespace {

Selection::ptr_t filterMask(ISize size, unsigned seed)
{
    Selection::ptr_t sel(new Selection);
    sel.detach()->SetChannel(ChannelPtr(new DataChannel(patternChannel(size, kTypeUInt8, seed))));
    return sel;
}

// A null mask is allowed and makes a filter without one. The display name is derived from the id,
// "blur" becoming "Filter blur", so the two texts differ and cannot be swapped unnoticed.
SmartObjectLayer::sSmartFilter smartFilter(const char* id, bool disabled, int mode, float opacity,
                                          Selection::ptr_t mask)
{
    SmartObjectLayer::sSmartFilter f;
    f.filterId = QString::fromLatin1(id);
    f.displayName = QStringLiteral("Filter ") + f.filterId;
    f.parameters = QByteArray("<settings a=\"1\"/>");
    f.hidden = disabled;
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.detach()->SetMode(mode);
    c.detach()->SetOpacity(opacity);
    f.combiner = c;
    f.mask = mask;
    return f;
}

} // namespace

// Uses two opposite smart objects: one embedded with three separate planes, a placement and
// filters, and one linked with a single plane. The first shows that the parts are kept apart, the
// second that shared planes are stored once and shared again after loading.
TEST(NativeSmartObjects, PlanesFiltersAndLinksRoundTrip)
{
    const ISize size{50, 40};
    DocumentData* doc = baseDocument(size);
    const PlanePtr base = patternPlane(ChannelSet(0x201C), kTypeUInt8, size, 5);

    // Embedded, transformed, filtered: three planes.
    auto* full = new SmartObjectLayer;
    full->SetName(QStringLiteral("Full"));
    // The length is given because the data has a zero byte inside: 8 + 1 + 4 = 13 bytes. Without
    // it the array would end after the 8 bytes of "embedded", and a reader that cuts at zero would
    // pass.
    full->embeddedData = QByteArray("embedded\0file", 13);
    full->SetSourcePlane(patternPlane(ChannelSet(0x201C), kTypeUInt8, {20, 10}, 11));
    XFormUtils::sXForm placement;
    placement.SetParams({12.5f, 2.0, 3.0, 0.25, 0, 0, 0});
    full->SetPlacement(placement);
    full->SetTransformedPlane(patternPlane(ChannelSet(0x201C), kTypeUInt8, {30, 35}, 12), DPoint{4.5, 6.25});
    // Has the same size as the transformed plane but another pattern seed, so mixing up the two
    // shows in the content alone.
    full->SetPixels(patternPlane(ChannelSet(0x201C), kTypeUInt8, {30, 35}, 13));
    full->SetOffset(4.5, 6.25);
    // The first filter is active and has a mask of the document's size; the second is hidden and
    // has none. The switch for all filters is set after them and is stored apart from each
    // filter's own hidden flag.
    full->FiltersForEdit().push_back(smartFilter("blur", false, 11, 0.5f, filterMask(size, 3)));
    full->FiltersForEdit().push_back(smartFilter("noise", true, 2, 1.0f, {}));
    full->SetFiltersOff(true);
    addLayer(*doc, full, 0);

    // Embedded with no bytes is stored as linked; one plane for all three.
    auto* linked = new SmartObjectLayer;
    linked->SetName(QStringLiteral("Linked"));
    linked->linkedFile.path = QStringLiteral("C:/images/linked.orvik");
    // Larger than 2^32 (4294967296), so a size kept in 32 bits would come back wrong.
    linked->linkedFile.size = 123456789012ll;
    // The last three digits are milliseconds; a time stored in whole seconds would lose the 123.
    linked->linkedFile.modified = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    linked->SetSourcePlane(patternPlane(ChannelSet(0x201C), kTypeUInt8, {16, 16}, 21));
    addLayer(*doc, linked, 0);
    addLayer(*doc, rasterLayer(QStringLiteral("Base"), base, {0, 0}, 2, 1.0f), 0);

    // With one plane for all uses and no filters, the record needs a single entry for its content.
    // Further entries would mean that the shared plane was written again.
    const Directory one = writtenEntries(Layer::ptr_t(linked), kTagSmartObject);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].tag, std::uint32_t(kTagSmartContent));

    const DocumentList source = listOfOne(doc);
    DocumentList loaded;
    roundTrip(source, *base, loaded);
    const DocumentData& back = *loadedDocument(loaded);
    // Reading computes the bounds of the transformed content anew.
    expectLayersEqual(*doc->Root(), *back.Root(), 0x1F0);
    const auto& top = topLayers(back);
    // Base was added last and is child 0, so Linked is at 1 and Full at 2; the casts below rest on
    // that order.
    ASSERT_EQ(top.size(), 3u);

    const auto& l = static_cast<const SmartObjectLayer&>(*top[1]);
    EXPECT_TRUE(l.embeddedData.isEmpty());
    EXPECT_EQ(l.linkedFile.path, linked->linkedFile.path);
    EXPECT_EQ(l.linkedFile.size, linked->linkedFile.size);
    EXPECT_EQ(l.linkedFile.modified, linked->linkedFile.modified);
    // The three accessors must lead to the same plane after loading, as they did before saving.
    EXPECT_TRUE(l.SourcePlane() == l.TransformedPlane());
    EXPECT_TRUE(l.GetPixels() == l.TransformedPlane());

    const auto& f = static_cast<const SmartObjectLayer&>(*top[2]);
    // Compares all 13 bytes, including the zero and what follows it.
    EXPECT_EQ(f.embeddedData, full->embeddedData);
    EXPECT_FLOAT_EQ(f.Placement().angle, 12.5f);
    EXPECT_EQ(f.Placement().scaleY, 3.0);
    EXPECT_EQ(f.Placement().shearX, 0.25);
    EXPECT_EQ(f.TransformedOrigin().x, 4.5);
    EXPECT_EQ(f.GetOffset().y, 6.25);
    EXPECT_TRUE(f.objectFlags() & SmartObjectLayer::FiltersOff);
    expectPlanesEqual(*full->SourcePlane(), *f.SourcePlane(), "source");
    expectPlanesEqual(*full->TransformedPlane(), *f.TransformedPlane(), "transformed");
    ASSERT_EQ(f.Filters().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& x = full->Filters()[i];
        const auto& y = f.Filters()[i];
        EXPECT_EQ(x.filterId, y.filterId);
        EXPECT_EQ(x.displayName, y.displayName);
        EXPECT_EQ(x.parameters, y.parameters);
        EXPECT_EQ(x.hidden, y.hidden);
        ASSERT_TRUE(y.combiner);
        EXPECT_EQ(x.combiner->mode, y.combiner->mode);
        EXPECT_EQ(x.combiner->opacity, y.combiner->opacity);
        // Both or neither must have a mask. The second filter has none, so the channels are
        // compared for the first one only.
        ASSERT_EQ(bool(x.mask), bool(y.mask));
        if (x.mask)
            expectChannelsEqual(*x.mask->Channel(), *y.mask->Channel(), "filter mask");
    }
    expectStableSave(loaded, *base);
}

namespace {

// An older file by hand: one document whose root group holds one styled
// raster record with uniform planes.
struct StyledRecord {
    // Its width of 70 is above the side limit of 64 set in a later case, while its 2800 pixels
    // stay below 64 * 64 = 4096. It is the width, then, that gets the record refused there.
    ISize size{70, 40};
    // The values go to channels 2, 3, 4 and alpha in this order, so 40 is the red value that the
    // mixing test refers to.
    std::uint8_t rgba[4] = {40, 160, 220, 255};
    float heightValue = 3.0f;
    // Adds the block tagged 35, after which the loaded layer is expected to have no pixels.
    bool suppressed = false;
    // When false, block 27 is left out while block 28 is still written, which the reader has to
    // report as a damaged file.
    bool withHeight = true;
    // Type and channels are written to the document record only; the layer's content stays 8-bit
    // with its own channel set, so the two can disagree on purpose.
    int documentType = kTypeUInt8;
    std::uint32_t documentChannels = 0x201C;
};

// The value must point to one sample of the channel's own type, a byte for the content and a float
// for the height. The untyped pointer lets a mismatch compile.
void uniformChannel(DataChannel& c, const void* value)
{
    c.fillRect(IRect(0, 0, c.width(), c.height()), value);
}

// Builds the file from the inside out. Each write returns its number of bytes, and these sums
// become the lengths of layer, group and document in the directories. A write whose result is not
// added would make the directories of the enclosing records point wrong.
QByteArray styledFile(const StyledRecord& rec)
{
    MemoryFile out;
    OrvikFileStruct s(&out.buffer);
    TileWriter writer;
    s.writeHeader(0);
    // Document record.
    int doc = writeNativeString(s, QStringLiteral("Old"));
    doc += s.writeU32(std::uint32_t(rec.size.width));
    doc += s.writeU32(std::uint32_t(rec.size.height));
    doc += writeNativeChannelSet(s, ChannelSet(rec.documentChannels));
    doc += s.writeU8(std::uint8_t(std::int8_t(rec.documentType)));
    doc += s.writeU32(0);
    doc += s.writeU32(0);
    // Root group with the styled layer.
    OrvikLayerStruct root;
    root.blendMode = 1;
    int group = writeLayerHeader(s, root);
    OrvikLayerStruct header;
    header.id = 4;
    header.name = QStringLiteral("Styled");
    int layer = writeLayerHeader(s, header);
    layer += s.writeU32(LegacyLayerStyle::ColorFill);
    layer += s.writeFloat(1.0f);
    layer += s.writeFloat(0.0f);
    layer += s.writeFloat(1.0f);
    layer += s.writeFloat(1.0f);
    layer += writeColor(s, ColorExchange(QColor(200, 30, 90)));
    layer += writeColor(s, ColorExchange(QColor(0, 0, 0)));
    EntryList blocks;
    PixelPlane content(ChannelSet(0x201C), kTypeUInt8, rec.size);
    const int ids[4] = {2, 3, 4, kChAlpha};
    for (int c = 0; c < 4; ++c)
        uniformChannel(*content.getWritableChannel(ids[c]), &rec.rgba[c]);
    DataChannel height(rec.size, kTypeFloat);
    uniformChannel(height, &rec.heightValue);
    // The argument is evaluated before the call, so the block's bytes are already in the file when
    // its tag and length are noted. The entries thus keep the order of the data, and the length
    // also counts towards the layer.
    auto block = [&](std::uint32_t tag, int len) {
        blocks.push_back({tag, std::uint64_t(len)});
        layer += len;
    };
    if (rec.suppressed)
        block(35, s.writeU32(0));
    block(9, writePlane(s, writer, content));
    if (rec.withHeight)
        block(27, writeChannel(s, writer, height));
    block(28, writeChannel(s, writer, height));
    // The layer's directory comes after its blocks and is part of its length, so this has to
    // happen before the length is passed on to the group.
    layer += writeEntries(s, blocks);
    group += layer;
    // Lists the finished layer by its length. Adding to the layer after this point would make the
    // entry too short.
    group += writeEntries(s, EntryList{{0x80000c, std::uint64_t(layer)}});
    doc += group;
    doc += writeEntries(s, EntryList{{kTagGroup, std::uint64_t(group)}});
    BlockList top{{kTagDocument, std::uint64_t(doc)}};
    // The planes' tiles were collected in writer while the records were written, so the pool can
    // follow only now. The top directory comes last, after writePool has been given the list.
    writePool(s, writer, top, nullptr);
    s.writeDirectory(top);
    return out.data;
}

} // namespace

TEST(NativeStyledLayers, OlderStyledRecordsOpenRenderedIntoPixels)
{
    FileFormatOrvik format;
    {
        // Half-covered content over the fill: the two mix.
        StyledRecord rec;
        // 128 of 255 is about half, so the fill shows through: without lighting, red would be near
        // 0.5 * 40 + 0.5 * 200 = 120. The checks allow a wide range because the lighting shifts
        // the content's share.
        rec.rgba[3] = 128;
        DocumentList list;
        ASSERT_TRUE(loadList(format, styledFile(rec), list)) << format.m_LastError.toStdString();
        const auto& top = topLayers(*loadedDocument(list));
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0]->GetKind(), int(Layer::KindRaster));
        EXPECT_EQ(top[0]->GetName(), QStringLiteral("Styled"));
        const PlanePtr& pixels = top[0]->GetPixels();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->size(), (ISize{70, 40}));
        std::uint64_t a = 0, r = 0;
        // Content and height are uniform, so the rendered channels have to be uniform too. A
        // differing edge or tile would fail here before the values are looked at.
        ASSERT_TRUE(pixels->getChannel(kChAlpha)->isUniform(&a));
        ASSERT_TRUE(pixels->getChannel(2)->isUniform(&r));
        // The content is only half covered, yet the result is opaque because the colour fill lies
        // behind it.
        EXPECT_EQ(a, 255u);
        // Between the lit content's red (about 40) and the fill's 200.
        EXPECT_GT(r, 60u);
        EXPECT_LT(r, 200u);
    }
    {
        StyledRecord rec;
        rec.suppressed = true;
        DocumentList list;
        ASSERT_TRUE(loadList(format, styledFile(rec), list)) << format.m_LastError.toStdString();
        const PlanePtr& pixels = topLayers(*loadedDocument(list))[0]->GetPixels();
        // Accepts a missing plane as well as an empty one.
        EXPECT_TRUE(!pixels || pixels->width() == 0);
        // A raster layer without pixels saves with an empty plane, and loads again.
        QString error;
        const QByteArray saved = saveList(format, list, PixelPlane(), &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        DocumentList again;
        ASSERT_TRUE(loadList(format, saved, again)) << format.m_LastError.toStdString();
        EXPECT_EQ(topLayers(*loadedDocument(again)).size(), 1u);
    }
    // A document of an opaque sample type (its pixels make no thumbnail) and
    // one without channels (its layer has no pixels): what loads saves and
    // loads again.
    for (const auto& [type, channels] : {std::pair<int, std::uint32_t>{101, 0x201C}, {kTypeUInt8, 0}}) {
        StyledRecord rec;
        // 101 still fits the signed byte that styledFile writes the type into.
        rec.documentType = type;
        rec.documentChannels = channels;
        DocumentList list;
        ASSERT_TRUE(loadList(format, styledFile(rec), list)) << format.m_LastError.toStdString();
        QString error;
        const QByteArray saved = saveList(format, list, PixelPlane(), &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        DocumentList again;
        EXPECT_TRUE(loadList(format, saved, again)) << format.m_LastError.toStdString();
    }
    {
        // The render visits every pixel: content beyond the readers' size limit is refused.
        const ImageSizeLimits saved = imageSizeLimits();
        setImageSizeLimits({64, 64 * 64});
        DocumentList list;
        EXPECT_FALSE(loadList(format, styledFile(StyledRecord()), list));
        EXPECT_EQ(format.m_LastError, QStringLiteral("Image is too large!"));
        setImageSizeLimits(saved);
    }
    {
        StyledRecord rec;
        rec.withHeight = false;
        DocumentList list;
        EXPECT_FALSE(loadList(format, styledFile(rec), list));
        EXPECT_EQ(format.m_LastError, QStringLiteral("Damaged file!"));
    }
}

namespace {

// A small project of every stored kind beside one raster layer.
QByteArray kindsProject(PlanePtr& base)
{
    // The plane returned through base is also the composite that the project is saved with. The
    // bytes returned do not depend on the local document, which goes away with its list; they are
    // empty if saving failed.
    DocumentData* doc = baseDocument({24, 20});
    base = patternPlane(ChannelSet(0x201C), kTypeUInt8, {24, 20}, 6);
    addLayer(*doc, adjustLayer(QStringLiteral("Levels"), levelsAdjustment()), 0);
    addLayer(*doc, adjustLayer(QStringLiteral("Curves"), curvesAdjustment()), 0);
    auto* smart = new SmartObjectLayer;
    smart->embeddedData = QByteArray("abc");
    smart->SetSourcePlane(patternPlane(ChannelSet(0x201C), kTypeUInt8, {8, 8}, 2));
    // The filter mask has the document's size of 24 x 20 rather than that of the 8 x 8 source
    // plane.
    smart->FiltersForEdit().push_back(smartFilter("f", false, 2, 1.0f, filterMask({24, 20}, 1)));
    addLayer(*doc, smart, 0);
    auto* shapes = new ShapesLayer;
    auto sd = SharedPtr<ShapesLayer::sDataHolder>::make();
    sd.data()->paths = SharedPtr<VPaths>::make();
    auto p = SharedPtr<VPath>::make();
    p.data()->moveTo(1, 1);
    p.data()->lineTo(9, 4);
    sd.data()->paths.data()->paths().push_back(p);
    // Gradient fill and a custom dash pattern replace plain settings, so the shape record holds
    // more fields for the damage test to hit.
    sd.data()->fill.mode = ShapeFill::Gradient;
    sd.data()->stroke.style = Qt::CustomDashLine;
    sd.data()->stroke.dashes = {2, 1};
    shapes->shapeData = sd;
    addLayer(*doc, shapes, 0);
    auto* text = new TextLayer;
    auto td = TextLayer::DataPtr::make();
    td.data()->document->setHtml(QStringLiteral("<p>text</p>"));
    td.data()->warp = sWarpParams{2, 0, 50, 0, 0};
    text->SetData(td);
    addLayer(*doc, text, 0);
    auto* onPath = new TextOnPathLayer;
    auto od = TextOnPathLayer::DataPtr::make();
    od.data()->text = QStringLiteral("path text");
    onPath->textData = od;
    addLayer(*doc, onPath, 0);
    addLayer(*doc, rasterLayer(QStringLiteral("Base"), base, {0, 0}, 2, 1.0f), 0);
    const DocumentList list = listOfOne(doc);
    FileFormatOrvik format;
    return saveList(format, list, *base);
}

} // namespace

// Bytes changed inside the kinds' records (the directories' CRCs stay right):
// every load ends, with a message or with a document that saves and loads again.
TEST(NativeDamagedKinds, ChangedFieldsEndInAnErrorOrADocumentThatSavesAgain)
{
    PlanePtr base;
    const QByteArray bytes = kindsProject(base);
    ASSERT_FALSE(bytes.isEmpty());
    FileFormatOrvik format;
    int refused = 0;
    // Aims at about 400 positions whatever the size of the file: 20000 bytes give steps of 50. The
    // lower bound of 1 keeps a file under 400 bytes from giving a step of 0 and an endless loop.
    const int stride = std::max(1, bytes.size() / 400);
    // Leaves the first 10 and the last 8 bytes of the file as they were written.
    for (int at = 10; at < bytes.size() - 8; at += stride) {
        // As the top byte of a signed number, 0xFF and 0x80 make it negative and 0x7F makes it
        // very large, which are the values that counts and lengths must withstand.
        for (const char value : {char(0xFF), char(0x80), char(0x7F)}) {
            // The copy separates from bytes at the first write, so each trial starts from the
            // intact project with a single byte changed.
            QByteArray changed = bytes;
            changed[at] = value;
            DocumentList list;
            if (!loadList(format, changed, list)) {
                EXPECT_FALSE(format.m_LastError.isEmpty()) << at;
                ++refused;
                continue;
            }
            DocumentData* doc = list.current();
            ASSERT_TRUE(doc);
            // Sized by the loaded document and not by the original plane, because the changed byte
            // may have altered the document's size.
            PixelPlane composite(ChannelSet(0x201C), kTypeUInt8, doc->GetSize());
            const QByteArray again = saveList(format, list, composite);
            if (again.isEmpty())
                continue;
            DocumentList reloaded;
            EXPECT_TRUE(loadList(format, again, reloaded)) << at << " " << format.m_LastError.toStdString();
        }
    }
    // Shows that the changes reach data the reader checks; if no load were refused, the loop would
    // prove little.
    EXPECT_GT(refused, 0);
}
