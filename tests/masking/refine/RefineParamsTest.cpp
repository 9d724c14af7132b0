// Which parameter changes need a new pass, and which records change nothing.
#include "masking/refine/RefineParams.h"

#include <gtest/gtest.h>

#include <functional>

using Orvik::ns_RefineEdge::calcParams;
using Orvik::ns_RefineEdge::sameResult;

// Table checks of the rules that decide whether a refinement record needs work. In the two record
// tables each row starts from default calcParams, applies its edits and compares a predicate's
// answer with the expected flag: first whether two records lead to the same result, then whether
// one record asks for nothing at all. The last table checks the reduction factor chosen for a
// source and the size that follows from it. Rows share no state, because each pass of a loop
// builds its own records.
TEST(RefineParams, EqualsTable)
{
    struct Case {
        const char* what;
        // Applied before the copy, so both records get it; change touches the second record alone.
        // That lets a row test one field with the band active or idle.
        std::function<void(calcParams&)> base;
        std::function<void(calcParams&)> change;
        bool same;
    };
    const auto none = [](calcParams&) {};
    const auto radius5 = [](calcParams& p) { p.edgeRadius = 5; };
    const auto strokes = [](calcParams& p) { p.noStrokes = 0; };
    const auto mask = [](calcParams& p) { p.maskMode = 1; };
    const Case cases[] = {
        {"idle band ignores ThresDrop", none, [](calcParams& p) { p.thresDrop = 7; }, true},
        {"active band compares ThresDrop", radius5, [](calcParams& p) { p.thresDrop = 7; }, false},
        {"active band compares TransDrop", radius5, [](calcParams& p) { p.transDrop = 60; }, false},
        {"radius 0 vs 5", none, radius5, false},
        {"radius 5 vs 6", radius5, [](calcParams& p) { p.edgeRadius = 6; }, false},
        {"stroke version while idle", none, [](calcParams& p) { p.strokeVersion = 3; }, true},
        {"stroke version with strokes", strokes, [](calcParams& p) { p.strokeVersion = 3; }, false},
        {"strokes appear", none, strokes, false},
        {"Smooth", none, [](calcParams& p) { p.smooth = 1; }, false},
        {"Feather", none, [](calcParams& p) { p.feather = 5; }, false},
        {"Contrast", none, [](calcParams& p) { p.contrast = 1; }, false},
        {"Shift", none, [](calcParams& p) { p.shift = -1; }, false},
        {"mask mode", none, mask, false},
        {"Desaturate on the selection", none, [](calcParams& p) { p.desaturate = 40; }, true},
        {"Desaturate on the mask", mask, [](calcParams& p) { p.desaturate = 40; }, false},
        {"decontamination on the mask", mask, [](calcParams& p) { p.decontamination = 1; }, false},
    };
    for (const Case& c : cases) {
        calcParams a;
        c.base(a);
        calcParams b = a;
        c.change(b);
        EXPECT_EQ(calcParams::equals(a, b), c.same) << c.what;
        // The records go in swapped here, so each row also checks the opposite order and that both
        // functions agree.
        EXPECT_EQ(sameResult(b, a), c.same) << c.what;
    }
}

TEST(RefineParams, IsIdentityTable)
{
    struct Case {
        const char* what;
        std::function<void(calcParams&)> change;
        bool identity;
    };
    const Case cases[] = {
        {"defaults", [](calcParams&) {}, true},
        {"strokes", [](calcParams& p) { p.noStrokes = 0; }, false},
        {"radius", [](calcParams& p) { p.edgeRadius = 1; }, false},
        {"smooth", [](calcParams& p) { p.smooth = 1; }, false},
        {"feather", [](calcParams& p) { p.feather = 1; }, false},
        {"contrast", [](calcParams& p) { p.contrast = 1; }, false},
        {"shift", [](calcParams& p) { p.shift = 1; }, false},
        {"desaturate on the selection", [](calcParams& p) { p.desaturate = 50; }, true},
        {"mask, nothing to do", [](calcParams& p) { p.maskMode = 1; }, true},
        {"desaturate on the mask",
         [](calcParams& p) {
             // Both edits are needed: other rows expect maskMode alone and desaturate alone to
             // remain an identity.
             p.maskMode = 1;
             p.desaturate = 50;
         },
         false},
        {"ramp alone changes nothing", [](calcParams& p) { p.thresDrop = 20; }, true},
    };
    for (const Case& c : cases) {
        calcParams p;
        c.change(p);
        EXPECT_EQ(calcParams::isIdentity(p), c.identity) << c.what;
    }
}

TEST(RefineParams, ReductionFactorBySourceDiagonal)
{
    using Orvik::ISize;
    struct Case {
        ISize source;
        int factor;
        ISize reduced;
    };
    // 2599 and 2600 pin the step from factor 1 to 2. Reduced sides round up: 3001 / 2 gives 1501
    // and 4000 / 3 gives 1334. An empty source keeps factor 1, so the divisor is not zero.
    for (const Case c : {Case{{2000, 1600}, 1, {2000, 1600}}, Case{{3000, 2000}, 2, {1500, 1000}},
                         Case{{3001, 2001}, 2, {1501, 1001}},
                         Case{{2599, 1}, 1, {2599, 1}}, Case{{2600, 1}, 2, {1300, 1}}, Case{{4000, 3000}, 3, {1334, 1000}},
                         Case{{0, 0}, 1, {0, 0}}}) {
        const int f = Orvik::ns_RefineEdge::reductionFactor(c.source);
        EXPECT_EQ(f, c.factor) << c.source.width;
        // Uses the returned f, not the expected factor, so a wrong factor normally shows in the
        // size too.
        EXPECT_EQ(Orvik::ns_RefineEdge::reducedSize(c.source, f), c.reduced) << c.source.width;
    }
}
