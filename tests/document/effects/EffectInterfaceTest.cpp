/*
 * Exercises the interface the layer effects share: the type table, equality, scaling, default
 * parameters, and saving and loading. Most tests build an effect directly or through
 * createLayerEffect, edit its public params, and either call Scale or pass it through a Store into
 * a fresh effect, then judge the result with IsEqual or field by field. The round trip tests lean
 * on IsEqual, so its own tests come first; it ignores the disabled flag, which is therefore
 * checked separately. Combiners can be held by several effects at once, so edits go through
 * detach() first. No state passes from one test to the next.
 */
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

#include <QColor>

#include <atomic>
#include <cmath>
#include <limits>
#include <tuple>

using namespace Orvik::Document;
using namespace EffectTest;

// Checks the static table by id and the created object against the same rows. Ids 10 and 11 have a
// stacking order but createLayerEffect yields nothing for them, while -1 and 12 lie just outside
// the table on either side.
TEST(LayerEffect, TypeTable)
{
    struct Row {
        int type;
        int placement; // -1: no kind yet
        bool knocksOut;
        bool multiple;
        // Ids 0 to 11 take the values 1 to 12 with no repeats, so two different kinds cannot tie;
        // an id outside the table gives -1.
        int order;
    };
    const Row rows[] = {
        {0, 2, false, false, 12},  {1, 1, false, true, 5},   {2, 0, true, true, 1},    {3, 1, false, true, 8},
        {4, 1, false, false, 6},   {5, 0, true, false, 2},   {6, 1, false, false, 7},  {7, 1, false, true, 9}, 
        {8, 2, false, false, 11},  {9, 2, false, false, 10},  {10, -1, false, true, 4}, {11, -1, false, false, 3},
        {-1, -1, false, false, -1}, {12, -1, false, false, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(LayerEffect::StackingOrder(r.type), r.order) << r.type;
        EXPECT_EQ(LayerEffect::AllowsMultiple(r.type), r.multiple) << r.type;
        const LayerEffect::ptr_t e = createLayerEffect(r.type);
        // A null result is expected exactly where the placement is -1. This has to be an ASSERT,
        // since the lines after it dereference the effect.
        ASSERT_EQ(bool(e), r.placement >= 0) << r.type;
        if (!e)
            continue;
        EXPECT_EQ(e->GetType(), r.type);
        EXPECT_EQ(e->GetPlacement(), r.placement) << r.type;
        // A stroke is centred by default; the emboss family by kind.
        const int position = r.type == 7 || r.type == 0 ? 1 : r.type == 8 ? 0 : r.type == 9 ? 2 : 3;
        EXPECT_EQ(e->GetPosition(), position) << r.type;
        EXPECT_EQ(e->LayerKnocksOut(), r.knocksOut) << r.type;
        EXPECT_TRUE(e->GetCombiner());
        // CombinerRef must expose the very holder that GetCombiner reads. Later tests edit through
        // the one and check through the other, which would prove nothing if they were separate
        // objects.
        EXPECT_EQ(e.data()->CombinerRef()->get(), e->GetCombiner().get());
        // Placement 2 belongs to ids 0, 8 and 9, the emboss family, and only those carry a second
        // combiner.
        EXPECT_EQ(bool(e->GetSecondCombiner()), r.placement == 2) << r.type;
    }
}

// Builds the three kinds directly rather than through the factory, so each class has to report its
// own id even though they share a base.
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
        // The two combiners must be separate objects, or setting the opacity of one would change
        // the other as well.
        EXPECT_NE(e->GetSecondCombiner().get(), e->GetCombiner().get());
    }
}

// Covers the blur reach, round(1.2 * size + 0.5), and the rounding and limits that Scale applies
// to lengths.
TEST(LayerEffect, BlurRadiusAndScale)
{
    // Size 5 gives 6.5, rounded to 7, and size 250 gives 300.5, rounded to 301. Size 0 still
    // reaches one pixel.
    const std::pair<int, int> radii[] = {{0, 1}, {5, 7}, {10, 13}, {20, 25}, {250, 301}};
    for (auto [size, reach] : radii)
        EXPECT_EQ(LayerEffect::BlurRadius(size), reach) << size;
    // 1.2 times the largest int does not fit in an int, so the result must be limited before
    // conversion; a wrapped value could be negative and shrink a region instead of growing it.
    EXPECT_GT(LayerEffect::BlurRadius(2147483647), 0);

    // The defaults are distance 15 and size 20: half of 15 is 7.5, which rounds up to 8. Spread
    // stays at 5 because it is a share of the size, not a length.
    DropShadow half;
    half.Scale(0.5f);
    EXPECT_EQ(half.params.distance, 8);
    EXPECT_EQ(half.params.size, 10);
    EXPECT_EQ(half.params.spread, 5);
    // 20 * 1000 and 15 * 1000 are far above the limits, so size stops at 250 and distance at 3000.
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
    // A negative factor would give a negative size; it is held at 0.
    glow.Scale(-2.0f);
    EXPECT_EQ(glow.params.size, 0);
}

// Equality covers the parameters and the combiner but not the disabled flag. Another kind of
// effect or a null pointer compares unequal.
TEST(LayerEffect, EqualityIgnoresDisabledButNotParameters)
{
    DropShadow a, b;
    b.disabled = true;
    EXPECT_TRUE(a.IsEqual(&b));
    b.params.contour.SetPreset(1);
    EXPECT_FALSE(a.IsEqual(&b));
    ColorOverlay o1, o2;
    EXPECT_TRUE(o1.IsEqual(&o2));
    // detach() gives o2 a combiner of its own before the write. Without it, a combiner shared with
    // o1 would change for both and the two would still compare equal.
    o2.params.combiner.detach()->SetOpacity(0.5f);
    EXPECT_FALSE(o1.IsEqual(&o2));
    EXPECT_FALSE(o1.IsEqual(&a));
    EXPECT_FALSE(o1.IsEqual(nullptr));
    InnerGlow g1, g2;
    g2.params.range = 51;
    EXPECT_FALSE(g1.IsEqual(&g2));
    // Every parameter of a drop shadow counts, the fill opacity of its combiner too.
    for (int field = 0; field < 7; ++field) {
        // A fresh effect for each round, so that exactly one field differs from the defaults in a.
        DropShadow c;
        // Field 6 falls to the default branch, the combiner. The contour has no case here because
        // it was checked above.
        switch (field) {
        case 0: c.params.distance += 1; break;
        case 1: c.params.angle += 1; break;
        case 2: c.params.spread += 1; break;
        case 3: c.params.size += 1; break;
        case 4: c.params.layerKnocks = !c.params.layerKnocks; break;
        case 5: c.params.colour = DataStorage::ColorExchange(QColor(0, 0, 1)); break;
        default: c.params.combiner.detach()->SetFillOpacity(0.5f); break;
        }
        // Compared both ways round, since a comparison that skipped a field on one side only would
        // pass in one direction.
        EXPECT_FALSE(a.IsEqual(&c)) << field;
        EXPECT_FALSE(c.IsEqual(&a)) << field;
    }
}

// Repeats the combiner check for the ten kinds the factory can make, so that a kind whose
// comparison leaves out its combiner is found.
TEST(LayerEffect, EveryKindCountsItsCombiners)
{
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const LayerEffect::ptr_t a = createLayerEffect(type);
        LayerEffect::ptr_t b = createLayerEffect(type);
        // Two fresh effects must be equal first; otherwise the inequalities below would hold for
        // some other reason.
        ASSERT_TRUE(a.data()->IsEqual(b.data())) << type;
        b.data()->CombinerRef()->detach()->SetOpacity(0.2f);
        EXPECT_FALSE(a.data()->IsEqual(b.data())) << type;
        EXPECT_FALSE(b.data()->IsEqual(a.data())) << type;
        LayerEffect::ptr_t c = createLayerEffect(type);
        // The emboss family holds a shadow combiner too. c starts fresh and changes only that one,
        // so the difference cannot come from the edit made to b.
        if (auto* e = qobject_cast<BaseEmboss*>(c.data())) {
            e->params.shadowCombiner.detach()->SetOpacity(0.2f);
            EXPECT_FALSE(a.data()->IsEqual(c.data())) << type;
            EXPECT_FALSE(c.data()->IsEqual(a.data())) << type;
        }
    }
}

// What each kind starts with: mode, opacity and fill opacity of its combiner, and its colour.
TEST(LayerEffect, DefaultCombinersAndColours)
{
    const ColorOverlay overlay;
    const DropShadow drop;
    const InnerShadow inner;
    const OuterGlow outer;
    const InnerGlow innerGlow;
    const Satin satin;
    const ColorStroke stroke;
    // The rows hold raw pointers into the effects declared above, which must therefore outlive the
    // loop. The emboss family is left out, as it has two combiners and two colours; its defaults
    // are checked in EmbossFamilyRecord.
    struct Row {
        const char* kind;
        const LayerCombiner* combiner;
        const DataStorage::ColorExchange* colour;
        // 2 is Normal and 11 is Multiply; only the two shadows start with Multiply.
        int mode;
        float opacity;
        QColor rgb;
    };
    const QColor black(0, 0, 0), white(255, 255, 255);
    const Row rows[] = {
        {"overlay", overlay.params.combiner.get(), &overlay.params.colour, 2, 1.0f, QColor(255, 0, 0)},
        {"drop shadow", drop.params.combiner.get(), &drop.params.colour, 11, 0.65f, black},
        {"inner shadow", inner.params.combiner.get(), &inner.params.colour, 11, 0.5f, black},
        {"outer glow", outer.params.combiner.get(), &outer.params.colour, 2, 0.35f, white},
        {"inner glow", innerGlow.params.combiner.get(), &innerGlow.params.colour, 2, 0.35f, white},
        {"satin", satin.params.combiner.get(), &satin.params.colour, 2, 0.6f, black},
        {"stroke", stroke.params.combiner.get(), &stroke.params.colour, 2, 1.0f, black},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(r.combiner) << r.kind;
        EXPECT_EQ(r.combiner->mode, r.mode) << r.kind;
        EXPECT_FLOAT_EQ(r.combiner->opacity, r.opacity) << r.kind;
        EXPECT_FLOAT_EQ(r.combiner->fillOpacity, 1.0f) << r.kind;
        EXPECT_TRUE(r.colour->isEqual(DataStorage::ColorExchange(r.rgb), false)) << r.kind;
    }
}

// A non-finite opacity or fill opacity takes the kind's default for that
// same field; the finite one stays.
TEST(LayerEffect, NonFiniteOpacitiesTakeTheirOwnDefaults)
{
    // Drop shadow suits this test because its two defaults differ, 0.65 and 1.0: a replacement
    // taken from the wrong field would show.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DropShadow d; // Multiply at 65 %, fill 100 %
    d.params.combiner.detach()->opacity = nan;
    d.params.combiner.detach()->fillOpacity = nan;
    EXPECT_TRUE(replaceNonFinite(d));
    EXPECT_FLOAT_EQ(d.params.combiner->opacity, 0.65f);
    EXPECT_FLOAT_EQ(d.params.combiner->fillOpacity, 1.0f);
    // Second round, with only one bad field: 0.3 must survive while the infinite fill opacity goes
    // back to 1.0.
    d.params.combiner.detach()->opacity = 0.3f;
    d.params.combiner.detach()->fillOpacity = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(replaceNonFinite(d));
    EXPECT_FLOAT_EQ(d.params.combiner->opacity, 0.3f);
    EXPECT_FLOAT_EQ(d.params.combiner->fillOpacity, 1.0f);
}

// Changes each effect away from its defaults, saves it and loads it into a fresh one of the same
// type. A key that is not written or not read leaves a default behind and breaks the equality.
TEST(LayerEffect, SaveLoadRoundTripsEveryKind)
{
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        LayerEffect::ptr_t e = createLayerEffect(type);
        e.data()->disabled = true;
        // 0.25, like the 0.125 further down, is exact in binary, so the comparison does not hinge
        // on rounding in the store.
        e.data()->CombinerRef()->detach()->SetOpacity(0.25f);
        // At most one branch applies to an effect. Colour overlay and inner glow match none, so
        // for them only the flag and the combiner opacity differ from the defaults.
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
            // More than a full turn, and negative: the angle must come back as it was, not wrapped
            // into 0 to 360.
            t->params.angle = -400;
            t->params.contour.SetPreset(4);
        } else if (auto* k = qobject_cast<ColorStroke*>(e.data())) {
            k->params.size = 17;
            k->params.smooth = 4;
            k->params.position = 2;
        } else if (auto* b = qobject_cast<BaseEmboss*>(e.data())) {
            b->params.depth = 77;
            b->params.shadowCombiner.detach()->SetOpacity(0.125f);
            // Every kind's default is another position.
            b->params.position = (b->params.position + 1) % 3;
            b->params.isUp = false;
            b->params.angle = -60;
            b->params.altitude = 45;
            b->params.border = 20;
            b->params.gradient = 7;
        }
        Store s;
        e->Save(s.root);
        LayerEffect::ptr_t back = createLayerEffect(type);
        back.data()->Load(s.root);
        EXPECT_TRUE(back->IsEqual(e.get())) << type;
        // Needs its own check because IsEqual ignores the flag.
        EXPECT_TRUE(back->disabled) << type;
    }
}

// Load replaces the whole record. A field whose key is missing goes back to its default instead of
// keeping the value the object held before.
TEST(LayerEffect, MissingKeysTakeTheDefaults)
{
    Store s;
    s.set(QStringLiteral("DropShadow/Distance"), 7);
    DropShadow d;
    // Set away from the defaults first, so that the 5 and the true below can only come from Load.
    d.params.spread = 60;
    d.params.layerKnocks = false;
    d.Load(s.root);
    EXPECT_EQ(d.params.distance, 7);
    EXPECT_EQ(d.params.spread, 5);
    EXPECT_TRUE(d.params.layerKnocks);
    EXPECT_EQ(d.params.combiner->mode, 2); // a combiner without a stored group reads Normal
    EXPECT_FALSE(d.disabled);
}

// Numbers beyond a limit are pulled to the nearest end: 1000000 becomes distance 3000 and -5
// becomes 0. Text that is no number reads as 0, not as the default size of 20.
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
        // A new store for each row, so an earlier value under another key cannot affect this one.
        Store s;
        s.set(QStringLiteral("DropShadow/") + QLatin1String(r.key), r.value);
        DropShadow d;
        d.Load(s.root);
        // Picks the field that the row's key names; whatever is neither Distance nor Size is
        // Spread.
        const int got = QLatin1String(r.key) == QLatin1String("Distance") ? d.params.distance
                        : QLatin1String(r.key) == QLatin1String("Size")   ? d.params.size
                                                                          : d.params.spread;
        EXPECT_EQ(got, r.want) << r.key;
    }
    // Range behaves differently from the other values: anything outside 1 to 100 becomes 100, so 0
    // and -5 go to the top of the range and not to 1.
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

// A clone shares its combiner with the original until one of them writes. Load must detach before
// it stores the new opacity, or loading a clone would silently alter the effect it was copied
// from.
TEST(LayerEffect, LoadingIntoASharedCombinerLeavesTheOtherHolder)
{
    Store s;
    SettingsGroupRW c(s.root, QStringLiteral("X/Combiner"));
    c.setValue(QStringLiteral("OpacityCoeff"), 0.2);
    for (const char* name : {"ColorOverlay", "DropShadow", "InnerShadow", "OuterGlow", "InnerGlow", "Satin", "ColorStroke"}) {
        SettingsGroupRW g(s.root, QString::fromLatin1(name) + QStringLiteral("/Combiner"));
        g.setValue(QStringLiteral("OpacityCoeff"), 0.2);
    }
    // The kinds with a single combiner. Their default opacities run from 0.35 to 1.0, so none
    // equals the stored 0.2 and a leak into the original would be visible.
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        LayerEffect::ptr_t original = createLayerEffect(type);
        const float before = original->GetCombiner()->opacity;
        LayerEffect::ptr_t clone(original->Clone());
        // Establishes that the combiner really is shared at this point; without that the last
        // check would pass trivially.
        EXPECT_EQ(clone->GetCombiner().get(), original->GetCombiner().get()) << type;
        clone.data()->Load(s.root);
        EXPECT_FLOAT_EQ(clone->GetCombiner()->opacity, 0.2f) << type;
        EXPECT_FLOAT_EQ(original->GetCombiner()->opacity, before) << type;
    }
}

// Satin applies its limits in Load only. Scale rounds and stops at the largest int, unlike the
// drop shadow's, which also holds values to 250 and 3000.
TEST(LayerEffect, SatinScalesUnclampedAndLoadsClamped)
{
    Satin half;
    half.Scale(0.5f);
    // Half of the default 25 is 12.5, which rounds up to 13.
    EXPECT_EQ(half.params.distance, 13);
    EXPECT_EQ(half.params.size, 13);
    Satin big;
    big.Scale(200.0f);
    // 25 * 200 = 5000, beyond both limits that Load enforces for the same fields.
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
    // Distance and size are held to 0..3000 and 0..250, while the angle has no limits and -400
    // loads unchanged.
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

// Covers the geometry, the limits, the defaults and the equality of the record the three emboss
// kinds share.
TEST(LayerEffect, EmbossFamilyRecord)
{
    // Margins: size + smooth + clamp(smooth, 2, 15) + 1.
    const std::tuple<int, int, int> margins[] = {{8, 3, 15}, {10, 3, 17}, {10, 0, 13}, {10, 40, 66}};
    // Size 10 with smooth 0 gives 10 + 0 + 2 + 1 = 13, the lower clamp; with smooth 40 it gives 10
    // + 40 + 15 + 1 = 66, the upper one.
    for (auto [size, smooth, want] : margins)
        EXPECT_EQ(BaseEmboss::Margin(size, smooth), want) << size << "/" << smooth;
    // At half scale size 10 becomes 5 and smooth 3 becomes 1.5, rounded to 2. The margin is 5 + 2
    // + 2 + 1 = 10 on each side, and the rectangle itself is not scaled.
    EXPECT_EQ(Bevel().GetBounds(IRect(0, 0, 10, 10), 0.5f), IRect(-10, -10, 20, 20));
    Bevel tiny;
    tiny.params.size = 1;
    tiny.Scale(0.25f);
    // 1 * 0.25 would round to 0; the family keeps a size of at least 1, where the shadows and
    // glows may reach 0.
    EXPECT_EQ(tiny.params.size, 1);
    Emboss big;
    big.Scale(100.0f);
    // 8 * 100 and 3 * 100 stop at the limits, 250 for size and 50 for smooth.
    EXPECT_EQ(big.params.size, 250);
    EXPECT_EQ(big.params.smooth, 50);

    // Defaults per kind.
    struct Row {
        const BaseEmboss* e;
        float opacity;
        int position, size, angle, altitude, depth;
    };
    const Emboss emboss;
    const Bevel bevel;
    const Scarf scarf;
    const Row rows[] = {{&emboss, 1.0f, 1, 8, 35, 6, 29}, {&bevel, 0.8f, 0, 10, 135, 20, 30},
                        {&scarf, 0.8f, 2, 10, 135, 30, 50}};
    for (const Row& r : rows) {
        const BaseEmboss::EffectParams& p = r.e->params;
        EXPECT_FLOAT_EQ(p.highlightCombiner->opacity, r.opacity) << r.e->GetName().toStdString();
        EXPECT_FLOAT_EQ(p.shadowCombiner->opacity, r.opacity);
        EXPECT_EQ(p.position, r.position);
        EXPECT_EQ(p.size, r.size);
        EXPECT_EQ(p.angle, r.angle);
        EXPECT_EQ(p.altitude, r.altitude);
        EXPECT_EQ(p.depth, r.depth);
        EXPECT_EQ(p.smooth, 3);
        EXPECT_EQ(p.border, 50);
        EXPECT_EQ(p.gradient, 15);
        EXPECT_TRUE(p.isUp);
        EXPECT_TRUE(p.highlightColor.isEqual(DataStorage::ColorExchange(QColor(255, 255, 255)), false));
        // DefaultParams must agree with what the constructor sets, so a field changed in only one
        // of the two places fails here.
        EXPECT_TRUE(r.e->DefaultParams() == p);
    }
    // An emboss equals a bevel with the same record, never a drop shadow.
    Emboss likeBevel;
    likeBevel.params = bevel.params;
    EXPECT_TRUE(likeBevel.IsEqual(&bevel));
    const DropShadow shadow;
    EXPECT_FALSE(likeBevel.IsEqual(&shadow));
}

TEST(LayerEffect, EmbossCombinersStayApart)
{
    Bevel b;
    b.disabled = true;
    b.params.highlightCombiner.detach()->SetOpacity(0.3f);
    b.params.shadowCombiner.detach()->SetMode(11);
    b.params.shadowCombiner.detach()->SetOpacity(0.6f);
    b.params.isUp = false;
    b.params.border = 70;
    b.params.gradient = 4;
    b.params.contour.SetPreset(2);
    Store s;
    b.Save(s.root);
    Bevel back;
    back.Load(s.root);
    EXPECT_TRUE(back.IsEqual(&b));
    EXPECT_TRUE(back.disabled);
    EXPECT_FLOAT_EQ(back.params.highlightCombiner->opacity, 0.3f);
    EXPECT_FLOAT_EQ(back.params.shadowCombiner->opacity, 0.6f);
    EXPECT_EQ(back.params.shadowCombiner->mode, 11);

    // A lone "Combiner" loads into both; the old opacity keys then apply.
    Store old;
    SettingsGroupRW c(old.root, QStringLiteral("Scarf/Combiner"));
    c.setValue(QStringLiteral("OpacityCoeff"), 0.5);
    Scarf sc;
    sc.Load(old.root);
    EXPECT_FLOAT_EQ(sc.params.highlightCombiner->opacity, 0.5f);
    EXPECT_FLOAT_EQ(sc.params.shadowCombiner->opacity, 0.5f);
    EXPECT_EQ(sc.params.altitude, 30); // missing keys: the kind's defaults
    // The old keys hold percentages: 40 becomes 0.4, and values outside 0 to 100 are held to 1.0
    // and 0.0. The store still contains the Combiner group with 0.5, so these results also show
    // that the old keys win over it.
    const std::pair<int, float> opacities[] = {{40, 0.4f}, {150, 1.0f}, {-3, 0.0f}};
    for (auto [stored, want] : opacities) {
        old.set(QStringLiteral("Scarf/HighlightOpacity"), stored);
        old.set(QStringLiteral("Scarf/ShadowOpacity"), stored);
        sc.Load(old.root);
        EXPECT_FLOAT_EQ(sc.params.highlightCombiner->opacity, want) << stored;
        EXPECT_FLOAT_EQ(sc.params.shadowCombiner->opacity, want) << stored;
    }
    // Size and smooth are clamped to what a level draws.
    old.set(QStringLiteral("Scarf/Size"), 100000);
    old.set(QStringLiteral("Scarf/Smooth"), -1);
    sc.Load(old.root);
    EXPECT_EQ(sc.params.size, 250);
    EXPECT_EQ(sc.params.smooth, 0);
}

// Spoils one colour component, saves and loads, and expects the kind's default colour back. The
// loaded effect is then rendered to check that no NaN or infinity reaches the pixels.
TEST(LayerEffect, NonFiniteColoursLoadAsTheKindsDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Field {
        const char* name;
        int component;
        float value;
        bool second; // the emboss family's shadow colour
    };
    const Field fields[] = {{"colour nan", 0, nan, false},
                            {"colour inf", 2, inf, false},
                            {"colour alpha -inf", 3, -inf, false},
                            {"shadow colour nan", 1, nan, true}};
    for (int type = 0; type <= 9; ++type)
        for (const Field& f : fields) {
            LayerEffect::ptr_t spoilt = createLayerEffect(type);
            auto* emboss = qobject_cast<BaseEmboss*>(spoilt.data());
            // Only the emboss family has a second colour; the other kinds skip that case.
            if (f.second && !emboss)
                continue;
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << f.name);
            // Each kind keeps its colour in its own params type, so the casts find the concrete
            // class. The final branch casts without a test, as inner glow is the one kind left.
            DataStorage::ColorExchange* colour = nullptr;
            if (emboss)
                colour = f.second ? &emboss->params.shadowColor : &emboss->params.highlightColor;
            else if (auto* o = qobject_cast<ColorOverlay*>(spoilt.data()))
                colour = &o->params.colour;
            else if (auto* k = qobject_cast<ColorStroke*>(spoilt.data()))
                colour = &k->params.colour;
            else if (auto* d = qobject_cast<DropShadow*>(spoilt.data()))
                colour = &d->params.colour;
            else if (auto* i = qobject_cast<InnerShadow*>(spoilt.data()))
                colour = &i->params.colour;
            else if (auto* t = qobject_cast<Satin*>(spoilt.data()))
                colour = &t->params.colour;
            else if (auto* g = qobject_cast<OuterGlow*>(spoilt.data()))
                colour = &g->params.colour;
            else
                colour = &qobject_cast<InnerGlow*>(spoilt.data())->params.colour;
            // Written straight into the values, so the non-finite number reaches Save as it is.
            colour->values[f.component] = f.value;
            Store s;
            spoilt->Save(s.root);
            LayerEffect::ptr_t back = createLayerEffect(type);
            back.data()->Load(s.root);
            // Compared with an untouched effect. A NaN left in place would fail too, as NaN is
            // unequal to everything, itself included.
            EXPECT_TRUE(back->IsEqual(createLayerEffect(type).get()));

            // The render stays finite.
            DataChannel alpha(ISize{24, 16}, kTypeUInt8);
            // A fully covered rectangle with a half covered one inside it, so the effects meet
            // empty, partial and full coverage as well as edges.
            const std::uint8_t full = 255, half = 128;
            alpha.fillRect({6, 4, 18, 12}, &full);
            alpha.fillRect({9, 6, 14, 9}, &half);
            // 0x201C has bits 2, 3, 4 and 13 set, the same channels read back below. The target is
            // float because an 8 bit channel could not hold a NaN or an infinity.
            PixelPlane target(ChannelSet(0x201Cu), kTypeFloat, alpha.size());
            IRect area = alpha.rect();
            BufferMgr buffers;
            // Stays 0, so the render is not cut short before the samples are read.
            const std::atomic<int> cancel{0};
            back->Render(ChannelRegion(Region(area), ChannelSet(0x201Cu)), alpha, 1.0f, target, area, &cancel,
                         buffers);
            // Gathered into one flag so that a bad render gives one failure per case instead of
            // one for each sample.
            bool finite = true;
            for (int id : {2, 3, 4, 13})
                for (double v : samples(*target.getChannel(id), target.rect()))
                    finite = finite && std::isfinite(v);
            EXPECT_TRUE(finite);
        }
}
