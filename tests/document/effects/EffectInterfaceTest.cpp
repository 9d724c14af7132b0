#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Document;
using namespace EffectTest;

TEST(LayerEffect, TypeTable)
{
    struct Row {
        int type;
        int placement; // -1: no kind yet
        bool knocksOut;
        bool multiple;
        int order;
    };
    const Row rows[] = {
        {0, -1, false, false, 12}, {1, 1, false, true, 5},   {2, 0, true, true, 1},    {3, 1, false, true, 8},
        {4, 1, false, false, 6},   {5, 0, true, false, 2},   {6, 1, false, false, 7},  {7, 1, false, true, 9}, 
        {8, -1, false, false, 11}, {9, -1, false, false, 10}, {10, -1, false, true, 4}, {11, -1, false, false, 3},
        {-1, -1, false, false, -1}, {12, -1, false, false, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(LayerEffect::StackingOrder(r.type), r.order) << r.type;
        EXPECT_EQ(LayerEffect::AllowsMultiple(r.type), r.multiple) << r.type;
        const LayerEffect::ptr_t e = createLayerEffect(r.type);
        ASSERT_EQ(bool(e), r.placement >= 0) << r.type;
        if (!e)
            continue;
        EXPECT_EQ(e->GetType(), r.type);
        EXPECT_EQ(e->GetPlacement(), r.placement) << r.type;
        EXPECT_EQ(e->GetPosition(), r.type == 7 ? 1 : 3) << r.type; // a stroke is centred by default
        EXPECT_EQ(e->LayerKnocksOut(), r.knocksOut) << r.type;
        EXPECT_TRUE(e->GetCombiner());
        EXPECT_EQ(e.data()->CombinerRef()->get(), e->GetCombiner().get());
        EXPECT_FALSE(e->GetSecondCombiner());
    }
}

TEST(LayerEffect, EmbossFamilyIds)
{
    const Emboss emboss;
    const Bevel bevel;
    const Scarf scarf;
    const std::pair<const LayerEffect*, int> rows[] = {{&emboss, 0}, {&bevel, 8}, {&scarf, 9}};
    for (auto [e, type] : rows) {
        EXPECT_EQ(e->GetType(), type);
        EXPECT_EQ(e->GetPlacement(), 2);
        EXPECT_EQ(LayerEffect::StackingOrder(type), type == 0 ? 12 : type == 8 ? 11 : 10);
        EXPECT_TRUE(e->GetSecondCombiner());
        EXPECT_NE(e->GetSecondCombiner().get(), e->GetCombiner().get());
    }
}

TEST(LayerEffect, BlurRadiusAndScale)
{
    const std::pair<int, int> radii[] = {{0, 1}, {5, 7}, {10, 13}, {20, 25}, {250, 301}};
    for (auto [size, reach] : radii)
        EXPECT_EQ(LayerEffect::BlurRadius(size), reach) << size;
    EXPECT_GT(LayerEffect::BlurRadius(2147483647), 0);

    DropShadow half;
    half.Scale(0.5f);
    EXPECT_EQ(half.params.distance, 8);
    EXPECT_EQ(half.params.size, 10);
    EXPECT_EQ(half.params.spread, 5);
    DropShadow big;
    big.Scale(1000.0f);
    EXPECT_EQ(big.params.size, 250);
    EXPECT_EQ(big.params.distance, 3000);
    InnerShadow inner;
    inner.params.size = 5;
    inner.params.distance = 15;
    inner.Scale(0.5f);
    EXPECT_EQ(inner.params.size, 3);
    EXPECT_EQ(inner.params.distance, 8);
    OuterGlow glow;
    glow.Scale(-2.0f);
    EXPECT_EQ(glow.params.size, 0);
}

TEST(LayerEffect, EqualityIgnoresDisabledButNotParameters)
{
    DropShadow a, b;
    b.disabled = true;
    EXPECT_TRUE(a.IsEqual(&b));
    b.params.contour.SetPreset(1);
    EXPECT_FALSE(a.IsEqual(&b));
    ColorOverlay o1, o2;
    EXPECT_TRUE(o1.IsEqual(&o2));
    o2.params.combiner.detach()->SetOpacity(0.5f);
    EXPECT_FALSE(o1.IsEqual(&o2));
    EXPECT_FALSE(o1.IsEqual(&a));
    EXPECT_FALSE(o1.IsEqual(nullptr));
    InnerGlow g1, g2;
    g2.params.range = 51;
    EXPECT_FALSE(g1.IsEqual(&g2));
}

TEST(LayerEffect, SaveLoadRoundTripsEveryKind)
{
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        LayerEffect::ptr_t e = createLayerEffect(type);
        e.data()->disabled = true;
        e.data()->CombinerRef()->detach()->SetOpacity(0.25f);
        if (auto* d = qobject_cast<DropShadow*>(e.data())) {
            d->params.distance = 33;
            d->params.layerKnocks = false;
            d->params.contour.SetPreset(11);
        } else if (auto* g = qobject_cast<OuterGlow*>(e.data())) {
            g->params.range = 40;
            g->params.contour.Noise = 12;
        } else if (auto* i = qobject_cast<InnerShadow*>(e.data())) {
            i->params.choke = 17;
        } else if (auto* t = qobject_cast<Satin*>(e.data())) {
            t->params.invert = true;
            t->params.angle = -400;
            t->params.contour.SetPreset(4);
        } else if (auto* k = qobject_cast<ColorStroke*>(e.data())) {
            k->params.size = 17;
            k->params.smooth = 4;
            k->params.position = 2;
        }
        Store s;
        e->Save(s.root);
        LayerEffect::ptr_t back = createLayerEffect(type);
        back.data()->Load(s.root);
        EXPECT_TRUE(back->IsEqual(e.get())) << type;
        EXPECT_TRUE(back->disabled) << type;
    }
}

TEST(LayerEffect, MissingKeysTakeTheDefaults)
{
    Store s;
    s.set(QStringLiteral("DropShadow/Distance"), 7);
    DropShadow d;
    d.params.spread = 60;
    d.params.layerKnocks = false;
    d.Load(s.root);
    EXPECT_EQ(d.params.distance, 7);
    EXPECT_EQ(d.params.spread, 5);
    EXPECT_TRUE(d.params.layerKnocks);
    EXPECT_EQ(d.params.combiner->mode, 2); // a combiner without a stored group reads Normal
    EXPECT_FALSE(d.disabled);
}

TEST(LayerEffect, HostileValuesLoadWithinTheirRanges)
{
    struct Row {
        const char* key;
        QVariant value;
        int want;
    };
    const Row drop[] = {{"Distance", 1000000, 3000}, {"Distance", -5, 0},  {"Size", 2147483647, 250},
                        {"Size", -1, 0},             {"Spread", 500, 100}, {"Spread", -3, 0},
                        {"Size", QStringLiteral("x"), 0}};
    for (const Row& r : drop) {
        Store s;
        s.set(QStringLiteral("DropShadow/") + QLatin1String(r.key), r.value);
        DropShadow d;
        d.Load(s.root);
        const int got = QLatin1String(r.key) == QLatin1String("Distance") ? d.params.distance
                        : QLatin1String(r.key) == QLatin1String("Size")   ? d.params.size
                                                                          : d.params.spread;
        EXPECT_EQ(got, r.want) << r.key;
    }
    const std::pair<int, int> ranges[] = {{0, 100}, {101, 100}, {-5, 100}, {1, 1}, {150, 100}, {50, 50}};
    for (auto [stored, want] : ranges) {
        Store s;
        s.set(QStringLiteral("OuterGlow/Range"), stored);
        s.set(QStringLiteral("InnerGlow/Range"), stored);
        OuterGlow o;
        o.Load(s.root);
        InnerGlow i;
        i.Load(s.root);
        EXPECT_EQ(o.params.range, want) << stored;
        EXPECT_EQ(i.params.range, want) << stored;
    }
    Store s;
    s.set(QStringLiteral("InnerGlow/Choke"), 1000);
    s.set(QStringLiteral("InnerShadow/Choke"), -1000);
    InnerGlow ig;
    ig.Load(s.root);
    InnerShadow is;
    is.Load(s.root);
    EXPECT_EQ(ig.params.choke, 100);
    EXPECT_EQ(is.params.choke, 0);
}

TEST(LayerEffect, LoadingIntoASharedCombinerLeavesTheOtherHolder)
{
    Store s;
    SettingsGroupRW c(s.root, QStringLiteral("X/Combiner"));
    c.setValue(QStringLiteral("OpacityCoeff"), 0.2);
    for (const char* name : {"ColorOverlay", "DropShadow", "InnerShadow", "OuterGlow", "InnerGlow", "Satin", "ColorStroke"}) {
        SettingsGroupRW g(s.root, QString::fromLatin1(name) + QStringLiteral("/Combiner"));
        g.setValue(QStringLiteral("OpacityCoeff"), 0.2);
    }
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        LayerEffect::ptr_t original = createLayerEffect(type);
        const float before = original->GetCombiner()->opacity;
        LayerEffect::ptr_t clone(original->Clone());
        EXPECT_EQ(clone->GetCombiner().get(), original->GetCombiner().get()) << type;
        clone.data()->Load(s.root);
        EXPECT_FLOAT_EQ(clone->GetCombiner()->opacity, 0.2f) << type;
        EXPECT_FLOAT_EQ(original->GetCombiner()->opacity, before) << type;
    }
}

TEST(LayerEffect, SatinScalesUnclampedAndLoadsClamped)
{
    Satin half;
    half.Scale(0.5f);
    EXPECT_EQ(half.params.distance, 13);
    EXPECT_EQ(half.params.size, 13);
    Satin big;
    big.Scale(200.0f);
    EXPECT_EQ(big.params.size, 5000);
    EXPECT_EQ(big.params.distance, 5000);
    Satin huge;
    huge.params.size = 2147483647;
    huge.Scale(4.0f);
    EXPECT_EQ(huge.params.size, 2147483647); // saturates, never wraps

    const Satin d;
    EXPECT_EQ(d.params.combiner->mode, 2);
    EXPECT_FLOAT_EQ(d.params.combiner->opacity, 0.6f);
    EXPECT_EQ(d.params.angle, 135);
    EXPECT_FALSE(d.params.invert);

    struct Row {
        const char* key;
        QVariant value;
        int want;
    };
    const Row rows[] = {{"Distance", 1000000, 3000}, {"Distance", -5, 0}, {"Size", 2147483647, 250},
                        {"Size", -1, 0},             {"Angle", -400, -400}};
    for (const Row& r : rows) {
        Store s;
        s.set(QStringLiteral("Satin/") + QLatin1String(r.key), r.value);
        Satin t;
        t.Load(s.root);
        const int got = QLatin1String(r.key) == QLatin1String("Distance") ? t.params.distance
                        : QLatin1String(r.key) == QLatin1String("Size")   ? t.params.size
                                                                          : t.params.angle;
        EXPECT_EQ(got, r.want) << r.key;
    }
}
