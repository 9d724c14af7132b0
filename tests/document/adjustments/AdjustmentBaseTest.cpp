/*
 * Checks what adjustments have in common: which colour models accept them, how they are created
 * from a native code or a type, which tables they leave in a buffer manager, and what happens to
 * samples of an element type they have no operation for. The model rule is tried through a stub
 * that answers only with its type, and then through levels and curves, whose answer follows from
 * their channel entries. The pixel tests build planes with the helpers of AdjustmentTestSupport,
 * apply an adjustment, and then look at the samples or at the cached tables.
 */
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {
// A kind of any type id, for the base rule.
class AnyKind : public Adjustment {
public:
    explicit AnyKind(int t) : type(t) {}
    AnyKind* Clone() const override { return new AnyKind(*this); }
    void Reset() override {}
    // IsSupported is not overridden here, so the base class answers it for whatever type this
    // returns.
    int GetType() const override { return type; }
    void Apply(const PixelPlane&, PixelPlane&, const ChannelRegion&, ProgressData*, Buffers*) const override {}
    int type;
};
} // namespace

TEST(AdjustmentBase, IsSupportedByTypeAndModel)
{
    for (int type = 0; type < 16; ++type) {
        const AnyKind a(type);
        const bool rgbOnly = type == 3 || type == 4 || type == 5 || type == 9 || type == 10 || type == 13 || type == 14;
        for (int model = 0; model < 6; ++model) {
            // Model 0 is refused for every type and model 1 for the seven types above: type 3
            // gives false for models 0 and 1 and true for 2 to 5.
            const bool want = model != 0 && !(model == 1 && rgbOnly);
            EXPECT_EQ(a.IsSupported(model), want) << "type " << type << " model " << model;
        }
    }
    // Levels and curves look at their channels instead.
    Adjustment_Levels levels;
    Adjustment_Curves curves;
    // Freshly made levels and curves accept even model 0, which the base rule refuses.
    for (int model = 0; model < 6; ++model) {
        EXPECT_TRUE(levels.IsSupported(model));
        EXPECT_TRUE(curves.IsSupported(model));
    }
    levels.channels[0] = LevelsParams{0.1f, 1, 1, 0, 1};
    curves.channels[0].points = {{0, 0}, {1, 0.5f}};
    for (int model = 0; model < 6; ++model) {
        EXPECT_EQ(levels.IsSupported(model), model == 2 || model == 3) << model;
        EXPECT_EQ(curves.IsSupported(model), model == 2 || model == 3) << model;
    }
    // Cleared first so that the answer comes from the entry of channel 9, or channel 10 for
    // curves, alone.
    levels.channels.clear();
    levels.channels[9] = LevelsParams{0.1f, 1, 1, 0, 1};
    curves.channels.clear();
    curves.channels[10].points = {{0, 0}, {1, 0.5f}};
    for (int model = 0; model < 6; ++model) {
        EXPECT_EQ(levels.IsSupported(model), model == 4) << model;
        EXPECT_EQ(curves.IsSupported(model), model == 4) << model;
    }
    // Channel 10 fits model 4 and channel 2 fits model 2, so an entry for each leaves model 4
    // unsupported.
    curves.channels[2].points = {{0, 0}, {1, 0.5f}};
    EXPECT_FALSE(curves.IsSupported(4));
    // A lone entry fits the model its channel belongs to, and no other.
    const struct {
        // The ids include both ends of a model's range, such as 5 and 8 for model 3. Ids 13 and 17
        // belong to no colour model and fit model 0 alone.
        int id, model;
    } owners[] = {{1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {11, 4}, {12, 5}, {13, 0}, {17, 0}};
    for (const auto& o : owners) {
        Adjustment_Levels lone;
        lone.channels[o.id] = LevelsParams{0.1f, 1, 1, 0, 1};
        for (int model = 0; model < 6; ++model)
            EXPECT_EQ(lone.IsSupported(model), model == o.model) << "channel " << o.id << " model " << model;
    }
}

TEST(AdjustmentBase, FactoryByNativeCodeAndType)
{
    struct Row {
        int code;
        int type;
        const char* cls;
    };
    // Native codes and types are separate numberings: code 3 makes type 5, while code 6 happens to
    // make type 6. The class name comes from the Qt meta object, which would report a base class
    // if the class had no Q_OBJECT macro of its own.
    const Row rows[] = {{1, 0, "Orvik::Document::Adjustment_Levels"},
                        {2, 1, "Orvik::Document::Adjustment_Curves"},
                        {4, 2, "Orvik::Document::Adjustment_BrightnessContrast"},
                        {6, 6, "Orvik::Document::Adjustment_Invert"},
                        {3, 5, "Orvik::Document::Adjustment_ColorBalance"},
                        {11, 10, "Orvik::Document::Adjustment_PhotoFilter"},
                        {14, 13, "Orvik::Document::Adjustment_SelectiveColor"},
                        {16, 15, "Orvik::Document::Adjustment_Exposure"}};
    for (const Row& r : rows) {
        Adjustment::ptr_t a = createAdjustmentByNativeCode(r.code);
        ASSERT_TRUE(a) << r.code;
        EXPECT_EQ(a->GetType(), r.type);
        EXPECT_STREQ(a->metaObject()->className(), r.cls);
        EXPECT_EQ(createAdjustmentByType(r.type)->GetType(), r.type);
    }
    // An unknown code gives a null pointer, so callers have to test the result; 17 is the first
    // code past the last one in the table.
    for (int code : {0, -1, 17, 1000})
        EXPECT_FALSE(createAdjustmentByNativeCode(code)) << code;
    EXPECT_EQ(adjustmentTypeOfNativeCode(3), 5);
    EXPECT_EQ(adjustmentTypeOfNativeCode(10), 3);
}

TEST(AdjustmentBase, EachManagerKeepsItsOwnTables)
{
    Adjustment_Levels a;
    a.channels[2] = LevelsParams{0.2f, 0.8f, 1, 0, 1};
    BufferMgr one, two;
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    PixelPlane q = ramp<std::uint8_t>(kRGB, -1);
    a.Apply(p, p, whole(p, kRGB), nullptr, &one);
    auto first = one.getPrecalcParams<Adjustment_Levels::sPrecalcParams>("Levels", false);
    ASSERT_TRUE(first);
    // The address tells a table that was reused from an equal one that was built again, which
    // comparing contents could not.
    const void* table = first->tables.at(2).get();
    a.Apply(q, q, whole(q, kRGB), nullptr, &one);
    EXPECT_EQ(one.getPrecalcParams<Adjustment_Levels::sPrecalcParams>("Levels", false)->tables.at(2).get(), table);
    a.Apply(q, q, whole(q, kRGB), nullptr, &two);
    EXPECT_NE(two.getPrecalcParams<Adjustment_Levels::sPrecalcParams>("Levels", false).get(), first.get());
}

TEST(AdjustmentBase, UnknownElementTypeCopiesTheSource)
{
    // 64-bit float planes have no operation: the destination takes the source.
    PixelPlane s(ChannelSet(kRGB), -4, {8, 8});
    PixelPlane d(ChannelSet(kRGB), -4, {8, 8});
    const double v = 0.25;
    s.getWritableChannel(2)->fillRect(s.rect(), &v);
    Adjustment_Levels levels;
    levels.channels[2] = LevelsParams{0.2f, 0.8f, 1, 0, 1};
    BufferMgr b;
    levels.Apply(s, d, whole(s, kRGB), nullptr, &b);
    // A levels operation would have turned 0.25 into (0.25 - 0.2) / 0.6, about 0.083.
    EXPECT_EQ(get<double>(d, 2)[0], 0.25);
    Adjustment_Invert inv;
    EXPECT_NO_THROW(inv.Apply(s, s, whole(s, kRGB), nullptr, nullptr));
    Adjustment_BrightnessContrast bc;
    bc.brightness = 50;
    EXPECT_NO_THROW(bc.Apply(s, s, whole(s, kRGB), nullptr, nullptr));
    // One check serves both in-place runs: inverting would have left 0.75, and brightness 50 would
    // have scaled the sample by 1.5.
    EXPECT_EQ(get<double>(s, 2)[0], 0.25);
}
