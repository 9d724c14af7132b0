// Layer styles in PSD files: the tree accessors, the object-based effects
// read from trees as the descriptor reader leaves them (one table of rows),
// written and read back through real descriptor bytes, and the older
// "lrFX" records made byte by byte.

#include "PsdTestSupport.h"

#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdShapeBlocks.h"

#include <QColor>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

namespace PsdEffectsTests {

using namespace PsdTest;
using namespace Orvik;
using namespace Orvik::Document;

// Trees in the reader's shape: no "Type" attributes.
ContainerNode::ptr_t node(const QByteArray& name)
{
    return makeContainerNode(name);
}

// Flags are plain data directly under the effect's class, unlike the values below that get a
// container of their own.
void flag(ContainerNode& c, const char* key, bool v)
{
    DataNode::ptr_t d = makeDataNode(QByteArray(key));
    d->setValue(v);
    c.setData(d);
}

// Builds key, then unit, then value. The unit is a node name, so a reader that asks for another
// unit does not find the number.
void unitValue(ContainerNode& c, const char* key, const char* unit, double v)
{
    ContainerNode::ptr_t u = node(QByteArray(key));
    DataNode::ptr_t d = makeDataNode(QByteArray(unit));
    d->setValue(v);
    u->setData(d);
    c.setChild(u);
}

// The same shape as a unit value, with the enumeration type as the inner name and the
// four-character choice as bytes.
void enumValue(ContainerNode& c, const char* key, const char* type, const QByteArray& v)
{
    ContainerNode::ptr_t e = node(QByteArray(key));
    DataNode::ptr_t d = makeDataNode(QByteArray(type));
    d->setValue(v);
    e->setData(d);
    c.setChild(e);
}

// The class container "RGBC" sits between the key and the three components, which run from 0 to
// 255.
void rgb(ContainerNode& c, const char* key, double r, double g, double b)
{
    ContainerNode::ptr_t item = node(QByteArray(key));
    ContainerNode::ptr_t cls = node("RGBC");
    for (const auto& [k, v] : {std::pair<const char*, double>{"Rd  ", r}, {"Grn ", g}, {"Bl  ", b}}) {
        DataNode::ptr_t d = makeDataNode(QByteArray(k));
        d->setValue(v);
        cls->setData(d);
    }
    item->setChild(cls);
    c.setChild(item);
}

// An effect under its key: the key container holding the class container.
struct Effect {
    ContainerNode::ptr_t key;
    ContainerNode::ptr_t cls;
};

// cls is hung into key before the caller fills it. Both handles share one node, so what a test
// later adds to cls is seen through key as well.
Effect effect(const char* key, bool enab = true)
{
    Effect e{node(QByteArray(key)), node(QByteArray(key))};
    e.key->setChild(e.cls);
    flag(*e.cls, "enab", enab);
    return e;
}

// A black-to-white "Grad" item as the descriptor reader gives it.
ContainerNode::ptr_t gradientItem()
{
    // The gradient comes from the real writer and reader, so its tree cannot drift from what a
    // file gives.
    ShapeFill fill;
    fill.mode = ShapeFill::Gradient;
    const QByteArray body = writeGradientFillDescriptor(fill);
    ContainerNode::ptr_t tree = node("0");
    // The body starts with a four-byte version that readObject does not expect, so reading begins
    // behind it.
    DescriptorReader r(body.constData() + 4, std::size_t(body.size() - 4));
    r.readObject(*tree);
    return tree->getChild(QByteArrayLiteral("null"))->getChild(QByteArrayLiteral("Grad"));
}

// Imports into a fresh layer and returns its effects in layer order. A test that leaves light out
// gets the default global light.
std::vector<LayerEffect::ptr_t> imported(const ContainerNode& root, PsdGlobalLight light = {})
{
    RasterLayer layer;
    importEffectsObject(layer, root, light);
    return layer.GetEffects();
}

// The cast is unchecked, so T must match the effect's real type or be a base of it.
template <class T> const T& as(const LayerEffect::ptr_t& e)
{
    return static_cast<const T&>(*e);
}

TEST(PsdEffects, AccessorsWrapAnglesAndCompareKeys)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Both -180 and 180 stay as they are. The rest is brought into that range: -550 leaves -190
    // after whole turns, and adding 360 gives 170.
    const std::pair<double, double> angles[] = {{180, 180}, {-180, -180}, {190, -170}, {-550, 170},
                                                {540, 180}, {-540, -180}, {721, 1}};
    for (const auto& [in, out] : angles)
        EXPECT_DOUBLE_EQ(wrapAngle180(in), out) << in;
    // At 1e300, subtracting 360 changes nothing because doubles are too coarse there, so only a
    // remainder can work. The expected value is computed that way too.
    const double big = std::fmod(1e300, 360.0);
    EXPECT_DOUBLE_EQ(wrapAngle180(1e300), big > 180 ? big - 360 : big);
    // Infinity and values that are not numbers pass through unwrapped, so the callers have to deal
    // with them.
    EXPECT_TRUE(std::isinf(wrapAngle180(inf)));
    EXPECT_TRUE(std::isnan(wrapAngle180(std::nan(""))));
    // Keys are compared with their padding, and a null key equals an empty one.
    EXPECT_FALSE(keyEquals("Md", "Md  "));
    EXPECT_TRUE(keyEquals("Md  ", "Md  "));
    EXPECT_TRUE(keyEquals(QByteArray(), nullptr));
    EXPECT_FALSE(keyEquals("x", nullptr));
    // A value that is not a number gives the lower bound. Halves round away from zero, so -2.5
    // becomes -3.
    EXPECT_EQ(roundClamped(std::nan(""), 1, 200), 1);
    EXPECT_EQ(roundClamped(-2.5, -10, 10), -3);
    EXPECT_EQ(roundClamped(1e300, 0, 100), 100);
    DataNode::ptr_t d = makeDataNode("n");
    d->setValue(2.5);
    EXPECT_EQ(nodeValueAsInt(d), 3);
    // The second argument is the index of the value, and an index past the end gives 0.
    EXPECT_EQ(nodeValueAsInt(d, 1), 0);
    EXPECT_FALSE(nodeValueAsBool(DataNode::ptr_t()));
    EXPECT_EQ(nodeValueCount(d), 1);
    EXPECT_TRUE(nodeIsEmpty(makeContainerNode("e")));
}

TEST(PsdEffects, ImportRows)
{
    // One import case: build fills the root, check looks at the resulting effects, and light is
    // the document's global light, left at its default in most rows.
    struct Row {
        const char* what;
        std::function<void(ContainerNode& root)> build;
        std::function<void(const std::vector<LayerEffect::ptr_t>&)> check;
        PsdGlobalLight light = {};
    };
    // Wraps the keys of a row into an enabled drop shadow. The inner lambda holds its own copy of
    // keys, since it runs long after this call has returned.
    const auto shadow = [](std::function<void(ContainerNode&)> keys) {
        return [keys](ContainerNode& root) {
            Effect e = effect("DrSh");
            keys(*e.cls);
            root.setChild(e.key);
        };
    };
    const std::vector<Row> rows = {
        {"defaults: Normal at 1.0, the kind's own parameters", shadow([](ContainerNode&) {}),
         [](const auto& fx) {
             // With no keys but "enab", the effect keeps the values it was constructed with, such
             // as the distance of 15.
             ASSERT_EQ(fx.size(), 1u);
             const auto& p = as<DropShadow>(fx[0]).params;
             EXPECT_EQ(p.combiner->mode, 2);
             EXPECT_EQ(p.combiner->opacity, 1.0f);
             EXPECT_EQ(p.distance, 15);
             EXPECT_FALSE(fx[0]->disabled);
         }},
        {"clamps", shadow([](ContainerNode& c) {
             unitValue(c, "Dstn", "#Pxl", 5000);
             unitValue(c, "blur", "#Pxl", -3);
             unitValue(c, "Ckmt", "#Pxl", 12.5);
             unitValue(c, "lagl", "#Ang", 270);
             unitValue(c, "Nose", "#Prc", 1e12);
             unitValue(c, "Opct", "#Prc", 150);
             enumValue(c, "Md  ", "BlnM", "Mltp");
         }),
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 1u);
             const auto& p = as<DropShadow>(fx[0]).params;
             // Pixel values stop at the ends of their ranges, so 5000 becomes 3000 and -3 becomes
             // 0. In between they are rounded: 12.5 gives 13.
             EXPECT_EQ(p.distance, 3000);
             EXPECT_EQ(p.size, 0);
             EXPECT_EQ(p.spread, 13);
             // 270 is wrapped, not clamped: 270 - 360 = -90.
             EXPECT_EQ(p.angle, -90);
             EXPECT_EQ(p.contour.Noise, 100);
             // 150 percent is held at full opacity.
             EXPECT_EQ(p.combiner->opacity, 1.0f);
             EXPECT_EQ(p.combiner->mode, 11);
         }},
        {"hostile numbers", shadow([](ContainerNode& c) {
             unitValue(c, "lagl", "#Ang", std::numeric_limits<double>::infinity());
             unitValue(c, "Dstn", "#Pxl", std::nan(""));
             unitValue(c, "Nose", "#Prc", -1e12);
             unitValue(c, "Opct", "#Prc", std::nan(""));
         }),
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 1u);
             const auto& p = as<DropShadow>(fx[0]).params;
             // An infinite angle cannot be wrapped and gives 135. The distance and opacity that
             // are not numbers go to the lower end of their ranges instead.
             EXPECT_EQ(p.angle, 135);
             EXPECT_EQ(p.distance, 0);
             EXPECT_EQ(p.contour.Noise, 0);
             EXPECT_EQ(p.combiner->opacity, 0.0f);
         }},
        {"lagl -2.5 and a wrong unit", shadow([](ContainerNode& c) {
             // A negative half rounds away from zero, to -3. The distance is given in percent
             // where pixels are expected, so it is ignored and the default of 15 stays.
             unitValue(c, "lagl", "#Ang", -2.5);
             unitValue(c, "Dstn", "#Prc", 40);
         }),
         [](const auto& fx) {
             EXPECT_EQ(as<DropShadow>(fx[0]).params.angle, -3);
             EXPECT_EQ(as<DropShadow>(fx[0]).params.distance, 15);
         }},
        {"global light", shadow([](ContainerNode& c) {
             // The flag makes the layer follow the global light, so its own 77 is ignored in
             // favour of the default light's 30.
             flag(c, "uglg", true);
             unitValue(c, "lagl", "#Ang", 77);
         }),
         [](const auto& fx) { EXPECT_EQ(as<DropShadow>(fx[0]).params.angle, 30); }},
        {"enab and present",
         [](ContainerNode& root) {
             // An effect that is off but marked as present is kept in the disabled state. The next
             // one is off without that mark, and is dropped.
             Effect off = effect("IrSh", false);
             flag(*off.cls, "present", true);
             root.setChild(off.key);
             Effect gone = effect("SoFi", false);
             root.setChild(gone.key);
             // "present" alone is not enough: without "enab" nothing is imported.
             Effect none{node("FrFX"), node("FrFX")};
             none.key->setChild(none.cls);
             flag(*none.cls, "present", true);
             root.setChild(none.key);
             // Neither the gradient overlay nor the plain "Scl " value next to the effects gives
             // an effect, so the inner shadow is the only result.
             root.setChild(effect("GrFl").key);
             unitValue(root, "Scl ", "#Prc", 100);
         },
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 1u);
             EXPECT_EQ(fx[0]->GetType(), LayerEffect::TypeInnerShadow);
             EXPECT_TRUE(fx[0]->disabled);
         }},
        {"list items last to first, any count",
         [](ContainerNode& root) {
             ContainerNode::ptr_t list = node("dropShadowMulti");
             // Item i has the distance i, so the order can be read from the result: item 11
             // becomes effect 0 and item 0 becomes effect 11.
             for (int i = 0; i < 12; ++i) {
                 ContainerNode::ptr_t item = node(QByteArray::number(i));
                 ContainerNode::ptr_t cls = node("DrSh");
                 flag(*cls, "enab", true);
                 unitValue(*cls, "Dstn", "#Pxl", i);
                 item->setChild(cls);
                 list->addChild(item);
             }
             root.setChild(list);
             // Glows, satins and bevels are never list items.
             ContainerNode::ptr_t glows = node("outerGlowMulti");
             ContainerNode::ptr_t item = node("0");
             ContainerNode::ptr_t cls = node("OrGl");
             flag(*cls, "enab", true);
             item->setChild(cls);
             glows->addChild(item);
             root.setChild(glows);
         },
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 12u);
             for (int i = 0; i < 12; ++i)
                 EXPECT_EQ(as<DropShadow>(fx[std::size_t(i)]).params.distance, 11 - i);
         }},
        {"bevel kinds and clamps",
         [](ContainerNode& root) {
             Effect e = effect("ebbl");
             enumValue(*e.cls, "bvlS", "BESl", "OtrB");
             unitValue(*e.cls, "blur", "#Pxl", 0);
             unitValue(*e.cls, "srgR", "#Prc", 500);
             unitValue(*e.cls, "Sftn", "#Pxl", 80);
             enumValue(*e.cls, "bvlD", "BESs", "Out ");
             unitValue(*e.cls, "hglO", "#Prc", 50);
             flag(*e.cls, "uglg", true);
             root.setChild(e.key);
         },
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 1u);
             // The style value decides the class of the effect. "OtrB" gives a scarf although the
             // key is the same for the whole bevel family.
             EXPECT_EQ(fx[0]->GetType(), LayerEffect::TypeScarf);
             const auto& p = as<BaseEmboss>(fx[0]).params;
             // A bevel's size starts at 1, so 0 is raised. Depth and smoothness are cut from 500
             // to 150 and from 80 to 50.
             EXPECT_EQ(p.size, 1);
             EXPECT_EQ(p.depth, 150);
             EXPECT_EQ(p.smooth, 50);
             EXPECT_FALSE(p.isUp);
             EXPECT_EQ(p.highlightCombiner->opacity, 0.5f);
             // The shadow opacity is missing from the tree and stays at 1.0, independent of the
             // highlight's 50 percent.
             EXPECT_EQ(p.shadowCombiner->opacity, 1.0f);
             // Angle and altitude both come from the global light and are rounded to whole
             // degrees: 120.4 to 120 and 39.6 to 40.
             EXPECT_EQ(p.angle, 120);
             EXPECT_EQ(p.altitude, 40);
         },
         PsdGlobalLight{120.4f, 39.6f}},
        {"stroke position and gradient paint",
         [](ContainerNode& root) {
             Effect e = effect("FrFX");
             enumValue(*e.cls, "Styl", "FStl", "OutF");
             enumValue(*e.cls, "PntT", "FrFl", "GrFl");
             rgb(*e.cls, "Clr ", 255, 0, 0);
             e.cls->setChild(gradientItem());
             unitValue(*e.cls, "Sz  ", "#Pxl", 900);
             root.setChild(e.key);
         },
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 1u);
             const auto& p = as<ColorStroke>(fx[0]).params;
             // "OutF" is position 2, and the size of 900 is cut to 200.
             EXPECT_EQ(p.position, 2);
             EXPECT_EQ(p.size, 200);
             // The paint type names the gradient, so the colour is taken from its black start and
             // the red under "Clr " is ignored.
             EXPECT_EQ(p.colour.values[0], 0.0f);
         }},
        {"glow colour from its gradient, satin clamps",
         [](ContainerNode& root) {
             Effect glow = effect("OrGl");
             rgb(*glow.cls, "Clr ", 255, 0, 0);
             glow.cls->setChild(gradientItem());
             root.setChild(glow.key);
             Effect satin = effect("ChFX");
             unitValue(*satin.cls, "Dstn", "#Pxl", 500);
             unitValue(*satin.cls, "blur", "#Pxl", 400);
             flag(*satin.cls, "uglg", true);
             unitValue(*satin.cls, "lagl", "#Ang", 10);
             root.setChild(satin.key);
         },
         [](const auto& fx) {
             ASSERT_EQ(fx.size(), 2u);
             // A glow has no paint type here. The mere presence of a gradient is enough for it to
             // win over the red colour.
             EXPECT_EQ(as<OuterGlow>(fx[0]).params.colour.values[0], 0.0f);
             const auto& s = as<Satin>(fx[1]).params;
             EXPECT_EQ(s.distance, 300);
             EXPECT_EQ(s.size, 300);
             // Satin ignores the global light flag and keeps its own angle of 10.
             EXPECT_EQ(s.angle, 10);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ContainerNode::ptr_t root = node("null");
        row.build(*root);
        row.check(imported(*root, row.light));
    }
}

// A record's effects trees as the layer reader keeps them: "null" under each.
ContainerNode::ptr_t effectsTree(const char* key)
{
    ContainerNode::ptr_t tree = node("0");
    ContainerNode::ptr_t root = node("null");
    root->setChild(effect(key).key);
    tree->setChild(root);
    return tree;
}

TEST(PsdEffects, SourceOrderAndTheMasterSwitch)
{
    // Both trees are filled with different effects, so the result tells which one was used: the
    // multiple effects come before the object effects.
    PsdLayerRecord r;
    r.objectEffects = effectsTree("IrSh");
    r.multipleEffects = effectsTree("DrSh");
    RasterLayer a;
    importLayerEffects(a, r, {});
    ASSERT_EQ(a.GetEffects().size(), 1u);
    EXPECT_EQ(a.GetEffects()[0]->GetType(), LayerEffect::TypeDropShadow);
    // Content without a usable root ends the search.
    r.multipleEffects = node("0");
    // The object effects still hold an inner shadow, yet it is not used. A tree that has content
    // but no "null" root counts as found.
    r.multipleEffects->setChild(node("other"));
    RasterLayer b;
    importLayerEffects(b, r, {});
    EXPECT_TRUE(b.GetEffects().empty());
    // An absent tree, in contrast, lets the search go on. The record's effects tree is then used
    // ahead of the object effects, which are still set.
    r.multipleEffects.reset();
    r.effects = effectsTree("SoFi");
    RasterLayer c;
    importLayerEffects(c, r, {});
    ASSERT_EQ(c.GetEffects().size(), 1u);
    EXPECT_EQ(c.GetEffects()[0]->GetType(), LayerEffect::TypeColorOverlay);

    // The layer starts in the opposite state each time, so the switch is seen to turn effects off
    // as well as on.
    for (const bool on : {false, true}) {
        ContainerNode::ptr_t root = node("null");
        flag(*root, "masterFXSwitch", on);
        RasterLayer l;
        l.SetEffectsDisabled(on);
        importEffectsObject(l, *root, {});
        EXPECT_EQ(bool(l.GetFlags() & Layer::EffectsDisabled), !on);
    }
    // Without the switch in the tree, the layer's own setting must be left alone.
    RasterLayer untouched;
    untouched.SetEffectsDisabled(true);
    importEffectsObject(untouched, *node("null"), {});
    EXPECT_TRUE(untouched.GetFlags() & Layer::EffectsDisabled);
}

TEST(PsdEffects, HostileListsEndInBoundedTime)
{
    ContainerNode::ptr_t root = node("null");
    ContainerNode::ptr_t list = node("frameFXMulti");
    // There is no limit on the number of list items, so the time has to stay in proportion. A
    // search through the list for each item would take about 5 000 000 000 steps here.
    for (int i = 0; i < 100000; ++i) {
        ContainerNode::ptr_t item = node(QByteArray::number(i));
        ContainerNode::ptr_t cls = node("FrFX");
        flag(*cls, "enab", true);
        item->setChild(cls);
        list->addChild(item);
    }
    root->setChild(list);
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<LayerEffect::ptr_t> fx = imported(*root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(fx.size(), 100000u);
    EXPECT_LT(seconds, 30.0);
}

// The effects of layer written as "lfx2" descriptor bytes and read back.
ContainerNode::ptr_t throughBytes(const Layer& layer)
{
    // A layer without effects has no tree, and that null goes straight to the caller, who must
    // check it.
    const ContainerNode::ptr_t tree = exportLayerEffects(layer);
    if (!tree)
        return tree;
    QByteArray bytes;
    writeDescriptorObject(bytes, *tree);
    ContainerNode::ptr_t read = node("0");
    DescriptorReader r(bytes.constData(), std::size_t(bytes.size()));
    r.readObject(*read);
    // The reader has to stop exactly at the last byte written. Anything else means a count or
    // length does not match the data.
    EXPECT_EQ(r.pos(), std::size_t(bytes.size()));
    return read->getChild(QByteArrayLiteral("null"));
}

LayerCombiner::ptr_t combiner(int mode, float opacity)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.detach()->SetMode(mode);
    c.detach()->SetOpacity(opacity);
    return c;
}

TEST(PsdEffects, ExportThenImportGivesEqualEffects)
{
    // Points on the file's 0..255 grid, so that they come back exactly.
    EffectsContour curved;
    curved.Name = QStringLiteral("Custom");
    // 0.2 and 0.8 are 51 and 204 on that grid, both whole numbers.
    curved.Points = {{0.0f, 0.0f}, {0.2f, 0.8f}, {1.0f, 1.0f}};
    curved.Smooth = {1, 1, 1};
    curved.Antialias = true;
    curved.Noise = 12;
    // With a linear contour the round trip could not show that points and smoothing survive.
    ASSERT_FALSE(curved.IsLinear());
    // Each inner list becomes one layer. The effects are bare pointers until AddEffect wraps them
    // further down, and each may be handed over only once.
    std::vector<std::vector<LayerEffect*>> layers;
    {
        auto* a = new DropShadow;
        a->params.combiner = combiner(11, 0.25f);
        a->params.distance = 40;
        a->params.angle = -120;
        a->params.contour = curved;
        auto* b = new DropShadow;
        // The three shadows differ in one property or another, so a swap in the order of the list
        // would be noticed.
        b->params.size = 3;
        b->disabled = true;
        auto* c = new DropShadow;
        c->params.spread = 77;
        auto* inner = new InnerShadow;
        inner->params.choke = 9;
        inner->params.colour = DataStorage::ColorExchange(QColor(10, 200, 30));
        // Kinds are grouped in the order they first appear.
        layers.push_back({a, b, c, inner});
    }
    {
        auto* glow = new OuterGlow;
        glow->params.spread = 20;
        glow->params.range = 70;
        glow->params.contour = curved;
        auto* inner = new InnerGlow;
        inner->params.choke = 4;
        auto* satin = new Satin;
        satin->params.invert = true;
        satin->params.distance = 200;
        satin->params.contour.SetShape(curved);
        auto* stroke = new ColorStroke;
        stroke->params.position = 0;
        stroke->params.size = 12;
        auto* overlay = new ColorOverlay;
        overlay->params.combiner = combiner(21, 0.5f);
        auto* overlay2 = new ColorOverlay;
        auto* bevel = new Bevel;
        bevel->params.isUp = false;
        // The bevel's two opacities are written in whole percent, so values such as 0.3 and 0.9
        // are needed for an exact return. 0.125 would come back as 0.13.
        bevel->params.highlightCombiner = combiner(30, 0.3f);
        bevel->params.shadowCombiner = combiner(11, 0.9f);
        bevel->params.angle = 100;
        bevel->params.altitude = 45;
        bevel->params.smooth = 7;
        layers.push_back({glow, inner, satin, stroke, overlay, overlay2, bevel});
    }
    for (const Emboss* e : {new Emboss}) {
        // The layer gets the copy, with its depth changed. The object it was copied from is not
        // handed over and is deleted here.
        auto* copy = new Emboss(*e);
        copy->params.depth = 99;
        layers.push_back({copy});
        delete e;
    }
    for (const auto& effects : layers) {
        RasterLayer layer;
        // From here on the layer owns the effect. The bare pointer stays usable for the
        // comparisons below because layer lives to the end of the pass.
        for (LayerEffect* e : effects)
            layer.AddEffect(LayerEffect::ptr_t(e), -1);
        const ContainerNode::ptr_t root = throughBytes(layer);
        ASSERT_TRUE(root);
        RasterLayer back;
        importEffectsObject(back, *root, {});
        // The counts must agree before the loop uses i on both lists.
        ASSERT_EQ(back.GetEffects().size(), layer.GetEffects().size());
        for (std::size_t i = 0; i < effects.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "effect " << i << " type " << effects[i]->GetType());
            EXPECT_EQ(back.GetEffects()[i]->GetType(), effects[i]->GetType());
            EXPECT_TRUE(back.GetEffects()[i]->IsEqual(effects[i]));
            EXPECT_EQ(back.GetEffects()[i]->disabled, effects[i]->disabled);
        }
    }
}

TEST(PsdEffects, ExportRows)
{
    // Bevel over Emboss over Scarf; surplus kinds are left out.
    struct Row {
        // The effect types in the order they are added, the bevel style expected in the file, or
        // null if there is none, and the expected effect count.
        std::vector<int> types;
        const char* style;
        int count;
    };
    const auto make = [](int type) -> LayerEffect* {
        switch (type) {
        case LayerEffect::TypeBevel:
            return new Bevel;
        case LayerEffect::TypeEmboss:
            return new Emboss;
        case LayerEffect::TypeScarf:
            return new Scarf;
        default:
            return new OuterGlow;
        }
    };
    // A later kind that outranks an earlier one takes its place, and both are counted: scarf then
    // emboss gives 2. A later kind of lower rank is left out and not counted, so emboss then scarf
    // gives 1.
    const Row rows[] = {
        {{LayerEffect::TypeScarf, LayerEffect::TypeBevel}, "InrB", 2},
        {{LayerEffect::TypeEmboss, LayerEffect::TypeScarf}, "Embs", 1},
        {{LayerEffect::TypeScarf, LayerEffect::TypeEmboss}, "Embs", 2},
        {{LayerEffect::TypeOuterGlow, LayerEffect::TypeOuterGlow}, nullptr, 1},
    };
    for (const Row& row : rows) {
        RasterLayer layer;
        for (int t : row.types)
            layer.AddEffect(LayerEffect::ptr_t(make(t)), -1);
        const ContainerNode::ptr_t root = exportLayerEffects(layer);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getData(QByteArrayLiteral("numModifyingFX"))->valueAt(0).toInt(), row.count);
        if (row.style)
            EXPECT_EQ(root->findPath("ebbl/ebbl/bvlS")->getData(QByteArrayLiteral("BESl"))->valueAt(0).toByteArray(),
                      QByteArray(row.style));
    }

    // What the file cannot hold is logged, naming the layer.
    {
        // Qt takes a plain function pointer as its handler, so the lambda cannot capture anything
        // and the list has to be static. Being static, it must also be cleared in case the test
        // runs again in the same process.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
        RasterLayer twice;
        twice.SetName(QStringLiteral("Glowing"));
        twice.AddEffect(LayerEffect::ptr_t(new OuterGlow), -1);
        twice.AddEffect(LayerEffect::ptr_t(new OuterGlow), -1);
        twice.AddEffect(LayerEffect::ptr_t(new Scarf), -1);
        twice.AddEffect(LayerEffect::ptr_t(new Bevel), -1);
        exportLayerEffects(twice);
        // The old handler goes back before the checks. A failing ASSERT leaves the test at once
        // and would otherwise keep the handler installed for the tests after it.
        qInstallMessageHandler(previous);
        // One message is for the second glow and one for the scarf, which had to give way to the
        // bevel.
        ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].contains("Glowing") && messages[0].contains("OuterGlow"));
        EXPECT_TRUE(messages[1].contains("Scarf"));
    }

    RasterLayer layer;
    // A layer without effects exports no tree at all, not an empty one.
    EXPECT_FALSE(exportLayerEffects(layer));
    auto* shadow = new DropShadow;
    shadow->params.combiner = combiner(2, 0.125f);
    shadow->params.layerKnocks = false;
    layer.AddEffect(LayerEffect::ptr_t(shadow), -1);
    auto* bevel = new Bevel;
    bevel->params.highlightCombiner = combiner(2, 0.125f);
    layer.AddEffect(LayerEffect::ptr_t(bevel), -1);
    layer.SetEffectsDisabled(true);
    const ContainerNode::ptr_t root = exportLayerEffects(layer);
    // The switch has the opposite sense of the layer's flag: effects disabled is written as false.
    EXPECT_FALSE(root->getData(QByteArrayLiteral("masterFXSwitch"))->valueAt(0).toBool());
    const ContainerNode::ptr_t drsh = root->findPath("DrSh/DrSh");
    // A shadow's opacity keeps its fraction, 12.5 percent. The bevel's highlight further down has
    // the same 0.125 but is rounded to 13.
    EXPECT_DOUBLE_EQ(drsh->getChild(QByteArrayLiteral("Opct"))->getData(QByteArrayLiteral("#Prc"))->valueAt(0).toDouble(), 12.5);
    // This flag is written as true although layerKnocks was turned off above.
    EXPECT_TRUE(drsh->getData(QByteArrayLiteral("layerConceals"))->valueAt(0).toBool());
    EXPECT_TRUE(drsh->getChild(QByteArrayLiteral("TrnS"))->children().empty());
    const ContainerNode::ptr_t ebbl = root->findPath("ebbl/ebbl");
    EXPECT_DOUBLE_EQ(ebbl->getChild(QByteArrayLiteral("hglO"))->getData(QByteArrayLiteral("#Prc"))->valueAt(0).toDouble(), 13);
    // The order of the plain values is part of the output, and "antialiasGloss" has to be the last
    // of them.
    EXPECT_EQ(ebbl->dataNodes().back()->name(), QByteArray("antialiasGloss"));

    // Three drop shadows: a list whose item "0" is the last.
    RasterLayer three;
    for (int d : {1, 2, 3}) {
        auto* s = new DropShadow;
        s->params.distance = d;
        three.AddEffect(LayerEffect::ptr_t(s), -1);
    }
    const ContainerNode::ptr_t list = exportLayerEffects(three);
    EXPECT_EQ(list->getData(QByteArrayLiteral("numModifyingFX"))->valueAt(0).toInt(), 3);
    // The import reads lists from last to first, so writing them in reverse brings the layer's own
    // order back.
    const ContainerNode::ptr_t item0 = list->findPath("dropShadowMulti/0/DrSh/Dstn");
    EXPECT_EQ(item0->getData(QByteArrayLiteral("#Pxl"))->valueAt(0).toDouble(), 3.0);
}

// One "lrFX" record: signature, key, size and the data.
QByteArray legacyRecord(const char* key, const QByteArray& data)
{
    // The size counts the data alone, without the 12 bytes of signature, key and size in front of
    // it.
    QByteArray b("8BIM");
    b.append(key, 4);
    be32(b, std::uint32_t(data.size()));
    return b + data;
}

// Signed 16.16 fixed point: 10.25 is stored as 671744. Going through a signed integer first gives
// negative values their two's complement bytes.
QByteArray fixed(double v)
{
    QByteArray b;
    be32(b, std::uint32_t(std::int32_t(std::lround(v * 65536))));
    return b;
}

// Ten bytes in total: a colour space of 0 and then four 16-bit components, of which the last is
// unused for RGB.
QByteArray colour(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d = 0)
{
    QByteArray out;
    for (std::uint16_t v : {std::uint16_t(0), a, b, c, d})
        be16(out, v);
    return out;
}

// The fields add up to 4 + 16 + 10 + 8 + 3 = 41 bytes, and the native colour brings that to 51.
// The size is all that tells the reader whether the native colour is there.
QByteArray shadowData(double blur, double angle, double distance, int enabled, int global, bool native,
                      const char* mode = "mul ")
{
    QByteArray d;
    be32(d, 2);
    d += fixed(blur) + fixed(75) + fixed(angle) + fixed(distance) + colour(65535, 32896, 0);
    d += QByteArray("8BIM") + QByteArray(mode, 4);
    d.append(char(enabled)).append(char(global)).append(char(191));
    if (native)
        d += colour(0, 0, 0);
    return d;
}

// The fields come to 58 bytes, and the two real colours make 78. Unlike the shadow's opacity byte,
// which is a share of 255, the 50 and 80 here are percentages.
QByteArray bevelData(double angle, double blur, int style, int up, bool real)
{
    QByteArray d;
    be32(d, 2);
    d += fixed(angle) + fixed(1) + fixed(blur);
    d += QByteArray("8BIMscrn8BIMmul ") + colour(65535, 65535, 65535) + colour(0, 0, 0);
    d.append(char(style)).append(char(50)).append(char(80)).append(char(1)).append(char(0)).append(char(up));
    if (real)
        d += colour(1, 2, 3) + colour(4, 5, 6);
    return d;
}

// The number of records is written as given and the records follow without padding, so a record of
// odd size shifts the next one to an odd offset.
QByteArray legacyBlock(const std::vector<QByteArray>& records)
{
    QByteArray b;
    be16(b, 0);
    be16(b, std::uint32_t(records.size()));
    for (const QByteArray& r : records)
        b += r;
    return b;
}

// Runs both steps, bytes to tree and tree to effects. A caller that also needs the layer's flags
// passes its own layer in out. Mode 3 is RGB in the file format.
std::vector<LayerEffect::ptr_t> legacyEffects(const QByteArray& block, int mode = 3, PsdGlobalLight light = {},
                                              Layer* out = nullptr)
{
    const ContainerNode::ptr_t tree = readLegacyEffects(block.constData(), std::size_t(block.size()), mode);
    RasterLayer scratch;
    // The effects are returned by value as shared pointers, so they outlive the scratch layer.
    Layer& layer = out ? *out : scratch;
    buildLegacyEffects(layer, *tree, light);
    return layer.GetEffects();
}

TEST(PsdLegacyEffects, RecordsByTheirSizeColoursAndClamps)
{
    // Tails by size: 41 and 51 for shadows, 43 for an inner glow, 78 for a bevel.
    const QByteArray dsdw41 = legacyRecord("dsdw", shadowData(-3, 100, 500, 1, 0, false));
    ASSERT_EQ(dsdw41.size(), 12 + 41);
    const QByteArray isdw51 = legacyRecord("isdw", shadowData(8, 10, 4, 0, 1, true));
    ASSERT_EQ(isdw51.size(), 12 + 51);
    // The outer glow's fields come to 32 bytes. The inner glow below adds an invert byte and a
    // native colour of 10 bytes, which makes 43.
    QByteArray glow;
    be32(glow, 2);
    glow += fixed(400) + fixed(1) + colour(0, 65535, 0) + QByteArray("8BIMnorm");
    glow.append(char(1)).append(char(255));
    QByteArray inner = glow;
    inner.append(char(1));
    inner += colour(0, 0, 0);
    ASSERT_EQ(inner.size(), 43);
    const QByteArray bevl78 = legacyRecord("bevl", bevelData(120, 10.25, 3, 0, true));
    ASSERT_EQ(bevl78.size(), 12 + 78);
    QByteArray sofi;
    be32(sofi, 2);
    sofi += QByteArray("8BIMnorm") + colour(0, 0, 65535);
    sofi.append(char(128)).append(char(1));
    sofi += colour(0, 0, 0);
    // The first byte after the version is the visibility of the effects as a whole. It is 0 here,
    // and the layer must therefore end up with its effects disabled.
    QByteArray common;
    be32(common, 0);
    common.append(char(0)).append(char(0)).append(char(0));
    // The overlay comes first in the file and last in the layer; a record
    // longer than its fields keeps the next one in place.
    QByteArray longer = legacyRecord("oglw", glow + QByteArray(9, '\x55'));
    // Eight records give six effects: "cmnS" only sets the layer's flag, and the unknown "xtra" is
    // stepped over by its size.
    const QByteArray block = legacyBlock({legacyRecord("sofi", sofi), legacyRecord("cmnS", common), dsdw41,
                                          isdw51, longer, legacyRecord("iglw", inner), bevl78,
                                          legacyRecord("xtra", QByteArray(5, 'z'))});
    const ContainerNode::ptr_t tree = readLegacyEffects(block.constData(), std::size_t(block.size()), 3);
    // The short shadow has no room for a native colour, so that node stays empty. The longer inner
    // shadow has one.
    EXPECT_TRUE(nodeIsEmpty(tree->getChild(QByteArrayLiteral("dsdw"))->getChild(QByteArrayLiteral("NativeColor"))));
    EXPECT_TRUE(nodeHasContent(tree->getChild(QByteArrayLiteral("isdw"))->getChild(QByteArrayLiteral("NativeColor"))));
    EXPECT_TRUE(nodeHasContent(tree->getChild(QByteArrayLiteral("iglw"))->getData(QByteArrayLiteral("Invert"))));
    EXPECT_TRUE(nodeHasContent(tree->getChild(QByteArrayLiteral("bevl"))->getChild(QByteArrayLiteral("RealShadowColor"))));
    EXPECT_EQ(tree->getChild(QByteArrayLiteral("dsdw"))->getData(QByteArrayLiteral("BlendMode"))->valueAt(0).toUInt(),
              psdCode("mul "));

    RasterLayer layer;
    const std::vector<LayerEffect::ptr_t> fx = legacyEffects(block, 3, {30.4f, 0}, &layer);
    EXPECT_TRUE(layer.GetFlags() & Layer::EffectsDisabled);
    ASSERT_EQ(fx.size(), 6u);
    const auto& drop = as<DropShadow>(fx[0]).params;
    EXPECT_EQ(fx[0]->GetType(), LayerEffect::TypeDropShadow);
    // The older records obey the same limits as the newer ones: 500 is cut to 300 and the blur of
    // -3 becomes 0.
    EXPECT_EQ(drop.distance, 300);
    EXPECT_EQ(drop.size, 0);
    EXPECT_EQ(drop.angle, 100);
    EXPECT_EQ(drop.combiner->mode, 11);
    EXPECT_NEAR(drop.combiner->opacity, 191.0 / 255, 1e-6);
    EXPECT_NEAR(drop.colour.values[0], 1.0, 1e-6);
    // 32896 is 128 * 257, so the 16-bit component stands for exactly 128 of 255.
    EXPECT_NEAR(drop.colour.values[1], 128.0 / 255, 1e-3);
    const auto& innerShadow = as<InnerShadow>(fx[1]).params;
    EXPECT_TRUE(fx[1]->disabled);
    // The record's own angle is 10, but its global flag is set, so the light's 30.4 is used and
    // rounded. The effect is switched off in the record and kept as disabled.
    EXPECT_EQ(innerShadow.angle, 30);
    EXPECT_EQ(as<OuterGlow>(fx[2]).params.size, 300);
    EXPECT_EQ(fx[3]->GetType(), LayerEffect::TypeInnerGlow);
    EXPECT_EQ(fx[4]->GetType(), LayerEffect::TypeEmboss);
    const auto& emboss = as<BaseEmboss>(fx[4]).params;
    // The direction byte is 0, for down. That is expressed by turning the light around: 120 - 180
    // = -60.
    EXPECT_EQ(emboss.angle, -60);
    // A bevel's size is twice its blur, then rounded: 10.25 * 2 = 20.5 gives 21.
    EXPECT_EQ(emboss.size, 21);
    EXPECT_EQ(emboss.highlightCombiner->mode, blendModeFromKey(psdCode("scrn")));
    EXPECT_NEAR(emboss.highlightCombiner->opacity, 0.5, 1e-6);
    EXPECT_NEAR(emboss.shadowCombiner->opacity, 0.8, 1e-6);
    EXPECT_EQ(fx[5]->GetType(), LayerEffect::TypeColorOverlay);

    // Bevel style and blur rows.
    struct BevelRow {
        int style;
        double blur;
        double angle;
        int up;
        int type;
        int size;
        int wantAngle;
    };
    // Doubling comes before the limits, so a blur of 150 becomes 300 and is cut to 200, and 0 is
    // raised to 1. The angle -90 with direction down turns to 90, and 190 is wrapped to -170.
    for (const BevelRow& b : {BevelRow{1, 150, -90, 0, LayerEffect::TypeEmboss, 200, 90},
                              BevelRow{2, 0, 45, 1, LayerEffect::TypeBevel, 1, 45},
                              BevelRow{5, 3, 190, 1, LayerEffect::TypeBevel, 6, -170}}) {
        const auto e = legacyEffects(legacyBlock({legacyRecord("bevl", bevelData(b.angle, b.blur, b.style, b.up, false))}));
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0]->GetType(), b.type) << b.style;
        EXPECT_EQ(as<BaseEmboss>(e[0]).params.size, b.size) << b.style;
        EXPECT_EQ(as<BaseEmboss>(e[0]).params.angle, b.wantAngle) << b.style;
    }
}

TEST(PsdLegacyEffects, ColoursByDocumentModeAndHostileBlocks)
{
    struct Row {
        // The document's mode decides how the four components are read. The colour space inside
        // the record stays 0 in each row.
        int mode;
        std::uint16_t c[4];
        const char* cls;
        const char* key;
        double value;
    };
    // CMYK is stored inverted, so 0 is 100 percent ink and 65535 is none. Lab and grey are in
    // hundredths: -2000 gives -20, which also shows that the component is read as signed, and 5000
    // gives 50.
    const Row rows[] = {
        {3, {65535, 32896, 0, 0}, "RGBC", "Rd  ", 255},
        {4, {0, 65535, 0, 0}, "CMYC", "Cyn ", 100},
        {4, {0, 65535, 0, 0}, "CMYC", "Mgnt", 0},
        {9, {5000, std::uint16_t(-2000), 0, 0}, "LbCl", "A   ", -20},
        {1, {5000, 0, 0, 0}, "Grsc", "Gry ", 50},
    };
    for (const Row& row : rows) {
        QByteArray d;
        be32(d, 2);
        d += QByteArray("8BIMnorm") + colour(row.c[0], row.c[1], row.c[2], row.c[3]);
        d.append(char(255)).append(char(1));
        d += colour(0, 0, 0);
        const QByteArray block = legacyBlock({legacyRecord("sofi", d)});
        const ContainerNode::ptr_t tree = readLegacyEffects(block.constData(), std::size_t(block.size()), row.mode);
        const ContainerNode::ptr_t cls = tree->findPath(QByteArray("sofi/Color/") + row.cls);
        ASSERT_TRUE(nodeHasContent(cls)) << row.mode;
        EXPECT_NEAR(nodeValueAsDouble(cls->getData(QByteArray(row.key))), row.value, 1e-9) << row.mode << row.key;
    }
    // Missing "Enabled", a cut record, a wrong signature, counts beyond the block.
    QByteArray cut;
    // The data ends after the blur, well before the enabled byte, so no effect may come of it. The
    // glow after it is shorter than even its version field.
    be32(cut, 2);
    cut += fixed(5);
    const QByteArray hostile = legacyBlock({legacyRecord("dsdw", cut), legacyRecord("oglw", QByteArray(2, '\0'))});
    EXPECT_TRUE(legacyEffects(hostile).empty());
    QByteArray huge;
    be16(huge, 0);
    // The block claims 65535 records and holds one, whose size is close to 2^32. Both numbers must
    // be limited by the bytes that are really there, and the one shadow still loads.
    be16(huge, 65535);
    huge += QByteArray("8BIMdsdw");
    be32(huge, 0xFFFFFFF0u);
    huge += shadowData(1, 1, 1, 1, 0, false);
    const auto e = legacyEffects(huge);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(as<DropShadow>(e[0]).params.distance, 1);
    // Two bytes do not even hold the version and the count. That gives no effects and no error.
    EXPECT_TRUE(legacyEffects(QByteArray("8B")).empty());
    EXPECT_TRUE(legacyEffects(legacyBlock({})).empty());
    // A record shorter than its fields ends at its own size, not in the next record.
    QByteArray versionOnly;
    // After the four bytes of version, the visibility byte would be the "8" of the next record's
    // signature. It has to count as missing.
    be32(versionOnly, 0);
    const QByteArray shortFirst = legacyBlock({legacyRecord("cmnS", versionOnly), legacyRecord("xtra", QByteArray(4, '\1'))});
    const ContainerNode::ptr_t shortTree = readLegacyEffects(shortFirst.constData(), std::size_t(shortFirst.size()), 3);
    ASSERT_TRUE(nodeHasContent(shortTree->getChild(QByteArrayLiteral("cmnS"))));
    EXPECT_FALSE(nodeHasContent(shortTree->getChild(QByteArrayLiteral("cmnS"))->getData(QByteArrayLiteral("Visible"))));
}

TEST(PsdLegacyEffects, FilesWithOnlyLegacyRecordsLoadThem)
{
    // A layered file written by us, its "lfx2" replaced by an "lrFX" block.
    auto* doc = new DocumentData;
    // 0x201C has the bits 2, 3, 4 and 13 set: the three colour channels and the transparency,
    // which is filled to its maximum below so that the layer has visible pixels.
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(-1);
    doc->SetSize(8, 8);
    auto* layer = new RasterLayer;
    layer->SetName(QStringLiteral("L"));
    PlanePtr plane(new PixelPlane(ChannelSet(0x201C), -1, ISize{8, 8}));
    plane.data()->getWritableChannel(13)->fillRectMax(IRect(0, 0, 8, 8));
    layer->SetPixels(plane);
    layer->SetBlendChannels(ChannelSet(0x201C));
    layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    Layer::ptr_t p(layer);
    doc->AddLayer(p, 0, 0, 1);
    const DocumentList list = listOf(doc);
    QByteArray file = saveDocument(list);
    ASSERT_FALSE(file.isEmpty());
    // "luni" is the first block: put the legacy block in place of its body.
    const int luni = file.indexOf("8BIMluni");
    ASSERT_GT(luni, 0);
    const QByteArray block = legacyBlock({legacyRecord("dsdw", shadowData(4, 60, 7, 1, 0, false))});
    QByteArray padded = block;
    // The length of a block in the layer's extra data is kept a multiple of four. The 57 bytes
    // here are padded to 60, and the reader has to accept the surplus.
    while (padded.size() % 4)
        padded.append('\0');
    // The length follows the four-byte signature and the four-byte key, hence the offset of 8 here
    // and the 12 bytes of header in the replacement below.
    const int oldLength = int(rd32(file, luni + 8));
    QByteArray replacement("8BIMlrFX");
    be32(replacement, std::uint32_t(padded.size()));
    replacement += padded;
    const int delta = replacement.size() - (12 + oldLength);
    file.replace(luni, 12 + oldLength, replacement);
    // Lengths that hold the block: extra data, layer info, section.
    const Sections s = sections(file);
    // Adds the change in size to a length field in place. delta may have either sign: as an
    // unsigned number it wraps around, and so does the sum, to the right result.
    const auto grow = [&](int at) {
        QByteArray v;
        be32(v, rd32(file, at) + std::uint32_t(delta));
        file.replace(at, 4, v);
    };
    // The section's length comes first and the layer info's length four bytes after it. Both
    // enclose the replaced block.
    grow(s.layers);
    grow(s.layers + 4);
    // After the two lengths come the layer count (2), the box (16), the channel count (2), four
    // channels of six bytes, and then signature, blend key and four single bytes. The extra data's
    // length lies 64 bytes into the section.
    const int extraAt = s.layers + 4 + 4 + 2 + 16 + 2 + 4 * 6 + 4 + 4 + 4;
    grow(extraAt);
    Doc back;
    // If one of the three lengths were left as it was, the reader would take the end of the
    // layer's data for something else.
    loadDoc(file, back);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& top = static_cast<const LayerGroup&>(*back.doc()->Root()).Children();
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0]->GetEffects().size(), 1u);
    // The distance of 7 can only come from the older block, since the layer was saved without any
    // effects.
    EXPECT_EQ(as<DropShadow>(top[0]->GetEffects()[0]).params.distance, 7);
}

} // namespace PsdEffectsTests
