// Layer-effect records and the adjustment blocks read by hand: tags both
// ways, older layouts, the limits reading applies, and what the LUT
// library does with a stored 3D LUT.

#include "NativeDocumentSupport.h"
#include "support/EffectContours.h"
#include "support/ToolOutput.h"
#include "NativeTestSupport.h"

#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/LUTLibrary.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/OrvikEffects.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikValues.h"

#include "document/adjustments/AdjustmentFactory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace NativeEffectRecordsTest {

// Makes a new combiner on each call, so two effects given equal values still hold separate
// objects. Writes go through detach(), the pointer's writable access.
LayerCombiner::ptr_t combinerOf(int mode, float opacity)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.detach()->SetMode(mode);
    c.detach()->SetOpacity(opacity);
    return c;
}

// A curve that climbs to 0.8 at 0.3, falls to 0.2 at 0.7 and ends at 1, so it cannot pass for the
// linear contour a reader falls back to. Smooth holds one flag per point; keep both lists the same
// length when changing either.
EffectsContour bumpContour()
{
    EffectsContour c;
    c.Name = QStringLiteral("Bump");
    c.Points = {{0.f, 0.f}, {0.3f, 0.8f}, {0.7f, 0.2f}, {1.f, 1.f}};
    c.Smooth = {1, 0, 1, 1};
    c.Noise = 12;
    c.Antialias = true;
    return c;
}

// One effect of every kind, each away from its defaults.
std::vector<LayerEffect::ptr_t> everyKind()
{
    // The order here is part of the fixture. The expected tag list, the casts of back[6] and
    // back[7] and the line expected from the Python walker all follow it, so a kind added or moved
    // here has to be matched in those places.
    std::vector<LayerEffect::ptr_t> out;
    auto* overlay = new ColorOverlay;
    overlay->params.combiner = combinerOf(5, 0.6f);
    overlay->params.colour = ColorExchange(QColor(10, 20, 30));
    // The one effect that is switched off. The round trip compares this flag apart from IsEqual,
    // and the walker is expected to print "(off)" after this name alone.
    overlay->disabled = true;
    out.emplace_back(overlay);
    auto* shadow = new DropShadow;
    shadow->params.combiner = combinerOf(9, 0.5f);
    shadow->params.distance = 7;
    shadow->params.angle = -60;
    shadow->params.spread = 11;
    shadow->params.size = 13;
    shadow->params.layerKnocks = false;
    shadow->params.contour = bumpContour();
    out.emplace_back(shadow);
    auto* inner = new InnerShadow;
    inner->params.choke = 33;
    inner->params.contour = bumpContour();
    out.emplace_back(inner);
    auto* satin = new Satin;
    satin->params.invert = true;
    satin->params.size = 40;
    out.emplace_back(satin);
    auto* outer = new OuterGlow;
    outer->params.spread = 20;
    outer->params.range = 70;
    outer->params.colour = ColorExchange(QColor(250, 240, 10));
    out.emplace_back(outer);
    auto* innerGlow = new InnerGlow;
    innerGlow->params.choke = 15;
    innerGlow->params.range = 1;
    out.emplace_back(innerGlow);
    auto* stroke = new ColorStroke;
    stroke->params.size = 9;
    stroke->params.smooth = 4;
    stroke->params.position = LayerEffect::Outside;
    stroke->params.fourth = 3;
    out.emplace_back(stroke);
    auto* bevel = new Bevel;
    // The two combiners differ in both mode and opacity, 4 and 0.9 against 6 and 0.3, so a reader
    // that swapped highlight and shadow would be noticed.
    bevel->params.highlightCombiner = combinerOf(4, 0.9f);
    bevel->params.shadowCombiner = combinerOf(6, 0.3f);
    bevel->params.isUp = false;
    bevel->params.size = 17;
    bevel->params.gradient = 40;
    out.emplace_back(bevel);
    auto* emboss = new Emboss;
    emboss->params.angle = 90;
    emboss->params.position = LayerEffect::Outside;
    out.emplace_back(emboss);
    out.emplace_back(new Scarf);
    return out;
}

cLUT_1D3_3D::ptr_t latticeOf(int size, float offset)
{
    auto lut = std::make_shared<cLUT_1D3_3D>();
    lut->set3DSize(size);
    for (float& v : lut->lattice.nodes)
        v = std::min(1.f, v + offset);
    lut->has3D = true;
    return lut;
}

// The bytes writer wrote into a fresh memory file.
QByteArray written(const std::function<int(BaseReadWrite&)>& writer, int* length = nullptr)
{
    // Keeps just as many bytes as the writer says it wrote. A lambda passed in must therefore
    // return the sum of its writes; too small a count cuts the record short, and the read back
    // then shows it.
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    const int n = writer(s);
    if (length)
        *length = n;
    return file.data.left(n);
}

// reader over a window on bytes.
template <class F> void overWindow(const QByteArray& bytes, F&& reader)
{
    // The window covers exactly the given bytes, so a reader that wants more meets the window's
    // end instead of whatever lies behind the record. The file and the window live on this stack
    // frame, so the reader must not keep a reference to them.
    MemoryFile file(bytes);
    OrvikFileStruct s(&file.buffer);
    BlockFileStruct w(s, 0, bytes.size());
    reader(w);
}

// Reads through a real layer because readEffectsBlock puts its results into one. The list is
// returned by value and so outlives the local layer.
std::vector<LayerEffect::ptr_t> readBlock(const QByteArray& bytes)
{
    RasterLayer layer;
    overWindow(bytes, [&](BaseReadWrite& w) { readEffectsBlock(w, layer); });
    return layer.GetEffects();
}

// Takes the tag apart from the bytes, since a record does not carry its own tag here. That lets a
// test read the same bytes under another tag, as the short shadow (16) and the three emboss kinds
// do. The pointer stays null if the reader gives no effect.
LayerEffect::ptr_t readOne(std::uint32_t tag, const QByteArray& bytes)
{
    LayerEffect::ptr_t e;
    overWindow(bytes, [&](BaseReadWrite& w) { e = readEffect(tag, w); });
    return e;
}

// The first colour, the contour a record stores and the second combiner of an effect; null where the kind has none.
ColorExchange* colourOf(LayerEffect& e)
{
    // The base class is tested first and answers for Bevel, Emboss and Scarf together, with the
    // highlight colour as their first.
    if (auto* b = qobject_cast<BaseEmboss*>(&e))
        return &b->params.highlightColor;
    if (auto* o = qobject_cast<ColorOverlay*>(&e))
        return &o->params.colour;
    if (auto* k = qobject_cast<ColorStroke*>(&e))
        return &k->params.colour;
    if (auto* d = qobject_cast<DropShadow*>(&e))
        return &d->params.colour;
    if (auto* i = qobject_cast<InnerShadow*>(&e))
        return &i->params.colour;
    if (auto* t = qobject_cast<Satin*>(&e))
        return &t->params.colour;
    if (auto* g = qobject_cast<OuterGlow*>(&e))
        return &g->params.colour;
    // The last kind is taken for granted: whatever no branch above matched has to be an InnerGlow.
    // A further effect kind needs its own branch before this line.
    return &qobject_cast<InnerGlow*>(&e)->params.colour;
}

// Spoils one field of a default effect, writes it, reads it back and compares with a fresh
// default. As nothing else differs from the defaults, equality shows both that the bad number was
// replaced by that kind's default and that its neighbours were left alone.
TEST(NativeEffectRecords, NonFiniteNumbersReadAsTheKindsDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One way to spoil an effect. The name goes into the failure trace, and the result of spoil
    // tells the loop whether the case applies to the kind at hand.
    struct Field {
        const char* name;
        // False when the kind has no such field.
        std::function<bool(LayerEffect&)> spoil;
    };
    // The lambdas use the comma operator: the assignment runs first, then true is the result. The
    // fields are set directly rather than through a setter, so the bad number itself reaches the
    // writer.
    const Field fields[] = {
        {"opacity nan", [&](LayerEffect& e) { return e.CombinerRef()->detach()->opacity = nan, true; }},
        {"opacity inf", [&](LayerEffect& e) { return e.CombinerRef()->detach()->opacity = inf, true; }},
        {"opacity -inf", [&](LayerEffect& e) { return e.CombinerRef()->detach()->opacity = -inf, true; }},
        {"colour nan", [&](LayerEffect& e) { return colourOf(e)->values[0] = nan, true; }},
        {"colour inf", [&](LayerEffect& e) { return colourOf(e)->values[2] = inf, true; }},
        {"colour alpha nan", [&](LayerEffect& e) { return colourOf(e)->values[3] = nan, true; }},
        {"contour nan",
         [&](LayerEffect& e) {
             EffectsContour* c = EffectTest::contourOf(e);
             // For a kind without a contour the && stops at the null pointer and gives false, so
             // nothing is written through it. Otherwise the last point's output value is spoilt.
             return c && (c->Points.back().second = nan, true);
         }},
        {"contour -inf",
         [&](LayerEffect& e) {
             EffectsContour* c = EffectTest::contourOf(e);
             return c && (c->Points.back().second = -inf, true);
         }},
        {"shadow opacity nan",
         [&](LayerEffect& e) {
             auto* b = qobject_cast<BaseEmboss*>(&e);
             return b && (b->params.shadowCombiner.detach()->opacity = nan, true);
         }},
        {"shadow colour inf",
         [&](LayerEffect& e) {
             auto* b = qobject_cast<BaseEmboss*>(&e);
             return b && (b->params.shadowColor.values[1] = -inf, true);
         }},
    };
    for (int type = 0; type <= 9; ++type)
        for (const Field& f : fields) {
            LayerEffect::ptr_t spoilt = createLayerEffect(type);
            // Skips pairs that do not exist, such as the shadow colour of a glow, which would
            // otherwise compare an untouched default with itself.
            if (!f.spoil(*spoilt.data()))
                continue;
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << f.name);
            const QByteArray bytes = written([&](BaseReadWrite& s) { return writeEffect(s, *spoilt); });
            const LayerEffect::ptr_t back = readOne(effectRecordTag(type), bytes);
            ASSERT_TRUE(back);
            // The expected effect is created anew because spoilt has been changed. The temporary
            // lives until the end of the full expression, so the raw pointer from get() stays
            // valid during the comparison.
            EXPECT_TRUE(back->IsEqual(createLayerEffect(type).get()));
        }
}

TEST(NativeEffectRecords, EveryKindWritesItsTagAndReadsBackEqualInOrder)
{
    const std::vector<LayerEffect::ptr_t> effects = everyKind();
    const QByteArray block = written([&](BaseReadWrite& s) { return writeEffectsBlock(s, effects); });
    Directory tags;
    // Reads the directory by itself, without readEffectsBlock, so the stored tags are checked
    // directly. Otherwise a wrong tag that writer and reader agreed on would go unnoticed.
    overWindow(block, [&](BaseReadWrite& w) { tags = OrvikFileStruct::readDirectory(w); });
    std::vector<std::uint32_t> got;
    for (const DirectoryEntry& e : tags)
        got.push_back(e.tag);
    // The tags stand in the order of the effects and not in rising order, which shows that the
    // directory keeps the layer's order.
    EXPECT_EQ(got, (std::vector<std::uint32_t>{14, 49, 46, 50, 48, 47, 15, 43, 44, 45}));

    const std::vector<LayerEffect::ptr_t> back = readBlock(block);
    // Fatal on purpose: the loop and the fixed indexes below would run past the end of a shorter
    // list.
    ASSERT_EQ(back.size(), effects.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i]->GetType(), effects[i]->GetType());
        EXPECT_TRUE(back[i]->IsEqual(effects[i].get()));
        EXPECT_EQ(back[i]->disabled, effects[i]->disabled);
    }
    EXPECT_EQ(static_cast<const ColorStroke&>(*back[6]).params.fourth, 3);
    const auto& bevel = static_cast<const Bevel&>(*back[7]).params;
    EXPECT_EQ(bevel.shadowCombiner->mode, 6);
    EXPECT_FLOAT_EQ(bevel.highlightCombiner->opacity, 0.9f);
    EXPECT_FALSE(bevel.isUp);
    // Written again, the same bytes.
    EXPECT_EQ(written([&](BaseReadWrite& s) { return writeEffectsBlock(s, back); }), block);
}

TEST(NativeEffectRecords, TagsFollowTheEffectTable)
{
    // The rows cover types 0 to 9 and one value on either side. Both -1 and 10 give 0, which
    // stands for no tag.
    const std::pair<int, std::uint32_t> rows[] = {{0, 44}, {1, 14}, {2, 49}, {3, 46}, {4, 50}, {5, 48},
                                                  {6, 47}, {7, 15}, {8, 43}, {9, 45}, {10, 0}, {-1, 0}};
    for (const auto& [type, tag] : rows)
        EXPECT_EQ(effectRecordTag(type), tag) << type;
}

TEST(NativeEffectRecords, ShortDropShadowKeepsKnockOutAndTheLinearContour)
{
    DropShadow full;
    // Knock-out off and the bump contour are the opposite of what is expected after reading. The
    // true and the linear contour found below can therefore come from the defaults alone, while
    // the distance of 9 shows that the part both layouts share is still read.
    full.params.layerKnocks = false;
    full.params.distance = 9;
    full.params.contour = bumpContour();
    // The short layout is the full one cut after the size.
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeEffect(s, full); });
    // The contour's length is measured by writing it alone, so the cut stays right if its name or
    // points change. The further 1 taken off below is the single byte that the full record has
    // besides the contour after the size.
    const int contourBytes = int(written([&](BaseReadWrite& s) { return writeContour(s, full.params.contour); }).size());
    const LayerEffect::ptr_t e = readOne(16, bytes.left(bytes.size() - contourBytes - 1));
    ASSERT_TRUE(e);
    const auto& p = static_cast<const DropShadow&>(*e).params;
    EXPECT_EQ(p.distance, 9);
    EXPECT_TRUE(p.layerKnocks);
    EXPECT_EQ(p.contour.Name, QStringLiteral("Linear"));
    EXPECT_TRUE(p.contour.IsLinear());
}

TEST(NativeEffectRecords, GlowRangeIsLimitedOnReading)
{
    // Reading limits the range to 1 to 100: 0 becomes 1, 250 becomes 100 and 37 passes unchanged.
    // The -5 also tests the sign: taken as unsigned it would be a huge number and end at 100
    // instead of 1.
    const std::pair<int, int> rows[] = {{0, 1}, {250, 100}, {-5, 1}, {37, 37}};
    for (const auto& [stored, read] : rows) {
        OuterGlow glow;
        glow.params.range = stored;
        const LayerEffect::ptr_t e = readOne(48, written([&](BaseReadWrite& s) { return writeEffect(s, glow); }));
        ASSERT_TRUE(e);
        EXPECT_EQ(static_cast<const OuterGlow&>(*e).params.range, read) << stored;
        InnerGlow inner;
        inner.params.range = stored;
        const LayerEffect::ptr_t f = readOne(47, written([&](BaseReadWrite& s) { return writeEffect(s, inner); }));
        EXPECT_EQ(static_cast<const InnerGlow&>(*f).params.range, read) << stored;
    }
}

TEST(NativeEffectRecords, PositionBytesOutsideTheirCodes)
{
    // The stroke: 0 and 4 read as inside, whatever the filler holds.
    for (std::uint8_t code : {0, 4, 2}) {
        ColorStroke stroke;
        QByteArray bytes = written([&](BaseReadWrite& s) { return writeEffect(s, stroke); });
        // The position is the record's last byte. This offset and the filler's are counted from
        // the end, so a field added behind them would shift both.
        bytes[bytes.size() - 1] = char(code);
        // The filler (after the size) is skipped.
        bytes[bytes.size() - 13] = char(0x7F);
        const LayerEffect::ptr_t e = readOne(15, bytes);
        // Code 2 is the counterexample: it must still give Centre, so a reader that answered
        // Inside to everything would fail.
        EXPECT_EQ(static_cast<const ColorStroke&>(*e).params.position,
                  code == 2 ? LayerEffect::Centre : LayerEffect::Inside)
            << int(code);
    }
    // The emboss family: 0 keeps each kind's own position.
    const std::pair<std::uint32_t, int> kinds[] = {{43, 0}, {44, 1}, {45, 2}};
    for (const auto& [tag, position] : kinds) {
        // One Emboss record is read under all three tags, with its position byte set to 0. The
        // bytes being the same, the differing results 0, 1 and 2 can come only from the kind that
        // the tag creates.
        Emboss any;
        QByteArray bytes = written([&](BaseReadWrite& s) { return writeEmbossEffect(s, any); });
        bytes[bytes.size() - 1] = 0;
        const LayerEffect::ptr_t e = readOne(tag, bytes);
        EXPECT_EQ(static_cast<const BaseEmboss&>(*e).params.position, position) << tag;
    }
}

TEST(NativeEffectRecords, LegacyBevelTakesItsPercents)
{
    const QByteArray bytes = written([](BaseReadWrite& s) {
        // Builds the older layout, tag 17, by hand. The order and width of these writes are the
        // format itself, and n has to add up each of them because written() cuts the result to
        // that count.
        int n = s.writeU8(0);
        n += s.writeU32(7);     // highlight mode
        n += s.writeFloat(0.2f); // replaced by the percent
        n += writeColor(s, ColorExchange(QColor(255, 255, 255)));
        n += writeColor(s, ColorExchange(QColor(0, 0, 0)));
        // The two percents follow both colours, highlight first: 75 becomes an opacity of 0.75 and
        // replaces the 0.2 written earlier, and 40 becomes 0.40 for the shadow.
        n += s.writeU32(75);
        n += s.writeU32(40);
        for (std::int32_t v : {12, 2, 120, 30, 100, 50, 15})
            n += s.writeU32(std::uint32_t(v));
        // The closing position byte: a stored 2 reads as position 1. A Bevel's own position is 0,
        // as the test of position bytes shows, so the 1 expected below has to come from this byte.
        return n + s.writeU8(2);
    });
    const LayerEffect::ptr_t e = readOne(17, bytes);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetType(), LayerEffect::TypeBevel);
    const auto& p = static_cast<const Bevel&>(*e).params;
    EXPECT_EQ(p.highlightCombiner->mode, 7);
    EXPECT_FLOAT_EQ(p.highlightCombiner->opacity, 0.75f);
    EXPECT_FLOAT_EQ(p.shadowCombiner->opacity, 0.40f);
    // This layout carries one mode, for the highlight, so the shadow is expected to read as
    // normal.
    EXPECT_EQ(p.shadowCombiner->mode, LayerCombiner::kNormal);
    EXPECT_EQ(p.size, 12);
    EXPECT_EQ(p.angle, 120);
    EXPECT_EQ(p.position, 1);
    // The record has no direction either. Comparing with a new Bevel instead of a literal keeps
    // this right if the default changes.
    EXPECT_EQ(p.isUp, Bevel().params.isUp);
}

TEST(NativeEffectRecords, ContourWithoutPointsAndContourCountsBeyondTheRecord)
{
    EffectsContour empty;
    empty.Name = QStringLiteral("Flat");
    // Points and their smooth flags are emptied together so that the two lists still match.
    empty.Points.clear();
    empty.Smooth.clear();
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeContour(s, empty); });
    // Name with its 0 unit, noise, antialias, count.
    EXPECT_EQ(bytes.size(), 2 * 5 + 4 + 1 + 4);
    EffectsContour back;
    overWindow(bytes, [&](BaseReadWrite& w) { readContour(w, back); });
    EXPECT_EQ(back.Name, QStringLiteral("Flat"));
    EXPECT_TRUE(back.Points.empty());

    QByteArray huge = bytes;
    const std::uint32_t count = 0x10000000;
    // Overwrites the count, the last four bytes, with 268,435,456 points. The bytes are copied in
    // the machine's own order, so this relies on the record using the same order.
    huge.replace(bytes.size() - 4, 4, reinterpret_cast<const char*>(&count), 4);
    // Leaves some bytes to read after the count, though far fewer than it promises, so the refusal
    // is tested on a record that does not simply end there.
    huge.append(QByteArray(64, '\0'));
    EXPECT_EQ(messageOf([&] { overWindow(huge, [&](BaseReadWrite& w) { readContour(w, back); }); }),
              QStringLiteral("Read beyond of file!"));
}

TEST(NativeEffectRecords, BlocksOfUnknownTagsOnlyGiveNoEffects)
{
    const QByteArray block = written([](BaseReadWrite& s) {
        // Two 4-byte payloads, matching the two entries of length 4, with the directory written
        // after them. The values 1 and 2 have no meaning; the reader is expected to pass over both
        // entries without an error.
        int n = s.writeU32(1) + s.writeU32(2);
        BlockList entries{{23, 4}, {30, 4}};
        return n + int(OrvikFileStruct::writeDirectory(s, entries));
    });
    EXPECT_TRUE(readBlock(block).empty());
}

TEST(NativeEffectRecords, StyledRasterAndAdjustmentLayersKeepTheirEffectsThroughAFile)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(32, 24);
    const PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {32, 24}, 9);
    RasterLayer* raster = rasterLayer(QStringLiteral("Styled"), plane, {0, 0}, 2, 1.0f);
    // The index -1 appends, so the layer holds the effects in the order of everyKind().
    for (const LayerEffect::ptr_t& e : everyKind())
        raster->AddEffect(e, -1);
    auto* adjust = new AdjustLayer;
    adjust->SetName(QStringLiteral("Adjusted"));
    adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_PhotoFilter));
    adjust->AddEffect(LayerEffect::ptr_t(new Satin), -1);
    adjust->AddEffect(LayerEffect::ptr_t(new ColorOverlay), -1);
    addLayer(*doc, raster, 0);
    addLayer(*doc, adjust, 0);
    DocumentList list;
    // From here the list holds the document, while doc is still used below for the comparison. The
    // list must therefore stay alive until the end of the test.
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Doc")});
    list.snapshots.current = 0;

    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, list, *plane, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    // A reference into loaded, which has to outlive it.
    const DocumentData& back = *DocumentData::FromHistory(loaded.snapshots.documents.at(0).first);
    const auto& before = static_cast<const LayerGroup&>(*doc->Root()).Children();
    const auto& after = static_cast<const LayerGroup&>(*back.Root()).Children();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]->GetName().toStdString());
        const auto& x = before[i]->GetEffects();
        const auto& y = after[i]->GetEffects();
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t k = 0; k < x.size(); ++k)
            EXPECT_TRUE(y[k]->IsEqual(x[k].get())) << k;
    }
    // What was read saves, and reads and saves again to the same bytes.
    const QByteArray second = saveList(format, loaded, *plane);
    DocumentList again;
    ASSERT_TRUE(loadList(format, second, again));
    EXPECT_TRUE(saveList(format, again, *plane) == second);
}

TEST(NativeEffectRecords, TheIndependentReaderWalksEffectsAndEveryAdjustmentBlock)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(24, 16);
    const PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {24, 16}, 4);
    // One layer for each adjustment type up to TypeExposure. If a type is added after it, this
    // bound and the list of codes at the end of the test have to move together.
    for (int type = 0; type <= Adjustment::TypeExposure; ++type) {
        auto* adjust = new AdjustLayer;
        adjust->SetName(QStringLiteral("Kind %1").arg(type));
        Adjustment::ptr_t a = createAdjustmentByType(type);
        ASSERT_TRUE(a) << type;
        // A LUT without a name is stored as an empty name and two zero sizes. Giving it a name and
        // a lattice of size 3 makes the walker step over real table data.
        if (type == Adjustment::TypeLUT3D) {
            auto& p = static_cast<Adjustment_LUT3D&>(*a.detach()).params;
            p.name = QStringLiteral("Walked.cube");
            p.lut = latticeOf(3, 0.f);
        }
        adjust->SetAdjustment(a);
        addLayer(*doc, adjust, 0);
    }
    RasterLayer* raster = rasterLayer(QStringLiteral("Styled"), plane, {0, 0}, 2, 1.0f);
    for (const LayerEffect::ptr_t& e : everyKind())
        raster->AddEffect(e, -1);
    addLayer(*doc, raster, 0);
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Walked")});
    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, list, *plane, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.orvik"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closed before the script starts, so the buffered bytes have been handed on and the other
    // process can read the whole file.
    file.close();
    // If the script gives no result, the output becomes an empty array, and the checks below fail
    // with a message instead of reading an empty optional.
    const QString output = QString::fromLocal8Bit(
        OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/native/orvik_walk.py"), {path}, dir.path(), 60000)
            .value_or(QByteArray()));
    EXPECT_TRUE(output.contains(QStringLiteral("effects ColorOverlay (off), DropShadow, InnerShadow, Satin, "
                                               "OuterGlow, InnerGlow, ColorStroke, Bevel, Emboss, Scarf")))
        << output.toStdString();
    // The line break belongs to the searched text: without it, "kind 1" would also be found in
    // "kind 10" to "kind 16", and a missing code 1 would go unnoticed.
    for (std::uint32_t code = 1; code <= 16; ++code)
        EXPECT_TRUE(output.contains(QStringLiteral(" kind %1\n").arg(code))) << code;
}

// ---- adjustment blocks ----

QByteArray adjustmentBlock(const Adjustment& a)
{
    // The parameters alone, with no layer or tag around them, so the reader has to be told the
    // kind.
    return written([&](BaseReadWrite& s) { return writeAdjustmentParams(s, a); });
}

// The caller names the kind, and the block is read into a default-constructed object. An error
// thrown by the reader passes straight through, which the LUT test relies on.
template <class A> A readAdjustment(const QByteArray& bytes)
{
    A a;
    overWindow(bytes, [&](BaseReadWrite& w) { readAdjustmentParams(w, a); });
    return a;
}

TEST(NativeAdjustmentRecords, HueSaturationOlderBlockHoldsOnlyTheRanges)
{
    Adjustment_HueSaturation hue;
    // The colorize values are moved away from what an older block gives, 0.8 against 0.25 for the
    // saturation, so that values left over from the current layout would show.
    hue.params.colorize = true;
    hue.params.saturationColorize = 0.8f;
    hue.params.hueColorize = 2.f;
    hue.params.ranges[3].lightness = 0.4f;
    const QByteArray current = adjustmentBlock(hue);
    ASSERT_EQ(current.size(), 212);
    const auto back = readAdjustment<Adjustment_HueSaturation>(current);
    // The current block is 212 bytes: 16 for the colorize values at the front and 196 for the
    // ranges. Dropping the first 16 leaves the older block. The lightness of range 3 then shows
    // that the ranges were read from the right offset.
    EXPECT_TRUE(back.IsEqual(hue));
    // The ranges alone: the colorize values take their older defaults.
    const auto older = readAdjustment<Adjustment_HueSaturation>(current.mid(16));
    EXPECT_FALSE(older.params.colorize);
    EXPECT_EQ(older.params.hueColorize, 0.f);
    EXPECT_EQ(older.params.saturationColorize, 0.25f);
    EXPECT_EQ(older.params.lightnessColorize, 0.f);
    EXPECT_EQ(older.params.ranges[3].lightness, 0.4f);
}

TEST(NativeAdjustmentRecords, PhotoFilterColourReadsOpaque)
{
    Adjustment_PhotoFilter filter;
    filter.color = QColor(20, 140, 230, 128);
    const QByteArray bytes = adjustmentBlock(filter);
    ASSERT_EQ(bytes.size(), 20);
    // The writer stores the alpha of 128 in the last byte, so the opaque colour found below is the
    // reader's doing.
    EXPECT_EQ(std::uint8_t(bytes[19]), 128); // the alpha byte as it was
    const auto back = readAdjustment<Adjustment_PhotoFilter>(bytes);
    EXPECT_EQ(back.color, QColor(20, 140, 230));
    EXPECT_EQ(back.color.alpha(), 255);
}

TEST(NativeAdjustmentRecords, GradientMapsReadWithinTheSettingsLimits)
{
    Adjustment_GradientMapNoise noise;
    // A NaN compares false with both bounds, so a plain std::clamp would let it through; it needs
    // handling of its own and is expected as 0. Ordinary numbers go to the nearer bound: -3
    // becomes 0 and 7 becomes 1.
    noise.params.roughness = std::numeric_limits<float>::quiet_NaN();
    noise.params.channel1Max = -3.f;
    noise.params.channel2Min = std::numeric_limits<float>::quiet_NaN();
    noise.params.channel3Max = 7.f;
    const auto n = readAdjustment<Adjustment_GradientMapNoise>(adjustmentBlock(noise));
    EXPECT_EQ(n.params.roughness, 0.f);
    EXPECT_EQ(n.params.channel1Max, 0.f);
    EXPECT_EQ(n.params.channel2Min, 0.f);
    EXPECT_EQ(n.params.channel3Max, 1.f);

    Adjustment_GradientMapSolid solid;
    solid.params.gradient.stops[0].position = 1.7f;
    solid.params.gradient.stops[0].opacity = 300;
    solid.params.gradient.stops[1].position = 0.4f;
    const auto s = readAdjustment<Adjustment_GradientMapSolid>(adjustmentBlock(solid));
    ASSERT_EQ(s.params.gradient.stops.size(), 2u);
    // The stops come back limited and sorted by position. The first, at 1.7 with opacity 300,
    // becomes position 1 and opacity 100 and moves behind the one at 0.4, taking its opacity
    // along.
    EXPECT_EQ(s.params.gradient.stops[0].position, 0.4f);
    EXPECT_EQ(s.params.gradient.stops[1].position, 1.f);
    EXPECT_EQ(s.params.gradient.stops[1].opacity, 100);
}

// Goes through the entries instead of asking for the LUT by name, so the check itself cannot add
// anything. The match is exact, including case, and the library must exist.
bool libraryKnows(const QString& name)
{
    for (const auto& [key, entry] : LUTLibrary::instance()->entries())
        if (key == name)
            return true;
    return false;
}

// The sections share one library, and what a read adds to it stays there for the later ones. So
// each section uses a name of its own, except the last, which needs the entry that the section
// before it made.
TEST(NativeAdjustmentRecords, LutBlocksAndTheLibrary)
{
    ASSERT_TRUE(LUTLibrary::instance());
    // An empty name: the 0 unit and two zero sizes.
    Adjustment_LUT3D none;
    const QByteArray empty = adjustmentBlock(none);
    EXPECT_EQ(empty, QByteArray(10, '\0'));
    const auto noName = readAdjustment<Adjustment_LUT3D>(empty);
    EXPECT_TRUE(noName.params.name.isEmpty());
    EXPECT_FALSE(noName.params.lut);

    // Sizes beyond the bounds: the name alone, the library not asked.
    Adjustment_LUT3D big;
    big.params.name = QStringLiteral("Too big.cube");
    big.params.lut = latticeOf(2, 0.f);
    const QByteArray block = adjustmentBlock(big);
    // The sizes follow the name and its closing 0, at 2 bytes a unit: "Too big.cube" has 12
    // characters, so they start at byte 26, with the curve size first and the lattice size 4 bytes
    // later.
    const int sizesAt = 2 * (big.params.name.size() + 1);
    // Each value is one above the largest size taken, 4096 for curves and 256 for a lattice. Each
    // pass starts from the unchanged block, so just one size is out of bounds at a time.
    for (const auto& [at, value] : {std::pair<int, std::uint32_t>{0, 4097}, {4, 257}}) {
        QByteArray cut = block;
        cut.replace(sizesAt + at, 4, reinterpret_cast<const char*>(&value), 4);
        const auto back = readAdjustment<Adjustment_LUT3D>(cut);
        EXPECT_EQ(back.params.name, big.params.name);
        EXPECT_FALSE(back.params.lut) << value;
        EXPECT_FALSE(libraryKnows(big.params.name));
    }
    // The largest curves taken: 4096 entries each.
    Adjustment_LUT3D longest;
    longest.params.name = QStringLiteral("Longest curves.cube");
    auto curves = std::make_shared<cLUT_1D3_3D>();
    curves->set1DSize(4096);
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < curves->curves[c].size(); ++i)
            curves->curves[c][i] = float((i * (c + 3)) % 4096) / 4095.f;
    curves->has1D = true;
    longest.params.lut = curves;
    const auto back4096 = readAdjustment<Adjustment_LUT3D>(adjustmentBlock(longest));
    ASSERT_TRUE(back4096.params.lut);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(back4096.params.lut->curves[c], curves->curves[c]) << c;

    // A lattice larger than the block: refused before it is sized.
    QByteArray huge = block.left(sizesAt);
    // A lattice size of 256 is within the bound, so the size check lets it pass. It asks for
    // 16,777,216 points with 64 bytes left, and the error has to come from comparing the two.
    const std::uint32_t sizes[2] = {0, 256};
    huge.append(reinterpret_cast<const char*>(sizes), 8).append(QByteArray(64, '\0'));
    EXPECT_EQ(messageOf([&] { readAdjustment<Adjustment_LUT3D>(huge); }), QStringLiteral("Read beyond of file!"));

    // A name the library does not know joins it with the document's numbers.
    Adjustment_LUT3D fresh;
    fresh.params.name = QStringLiteral("From document.cube");
    fresh.params.lut = latticeOf(3, 0.1f);
    const auto joined = readAdjustment<Adjustment_LUT3D>(adjustmentBlock(fresh));
    ASSERT_TRUE(joined.params.lut);
    EXPECT_EQ(joined.params.lut->lattice.nodes, fresh.params.lut->lattice.nodes);
    EXPECT_TRUE(libraryKnows(fresh.params.name));

    // A name it knows: its numbers win over the document's.
    Adjustment_LUT3D other;
    other.params.name = fresh.params.name;
    other.params.lut = latticeOf(2, 0.3f);
    const auto known = readAdjustment<Adjustment_LUT3D>(adjustmentBlock(other));
    ASSERT_TRUE(known.params.lut);
    // The document brought a lattice of size 2, yet the nodes of size 3 from the earlier read come
    // back. For a name already in the library, the numbers stored in a document have no effect on
    // what is loaded.
    EXPECT_EQ(known.params.lut->lattice.nodes, fresh.params.lut->lattice.nodes);
}

} // namespace NativeEffectRecordsTest
