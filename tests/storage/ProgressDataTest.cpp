/*
 * Checks how a job's progress fraction grows out of counted steps, weighted phases and nested
 * stages, and how a table of named weights supplies the phase sizes. A record built with `true`
 * reads as plain steps over count. A default one reads as a base plus the phase weight times that
 * share, limited to 1, and beginning a phase folds the finished steps into the base. Pushing a
 * stage maps a fresh 0 to 1 range onto the current phase, and popping it credits that phase to the
 * enclosing stage. The cases begin a phase, set its count and only then step.
 */
#include "storage/ProgressData.h"
#include "storage/ProgressWeights.h"

#include <gtest/gtest.h>

using Orvik::DataStorage::ProgressData;
using Orvik::DataStorage::ProgressWeights;

namespace {

void steps(ProgressData& p, int n)
{
    for (int i = 0; i < n; ++i)
        p.step();
}

} // namespace

TEST(ProgressData, FlatRecordIsStepsOverCount)
{
    ProgressData p(true);
    p.setStepCount(4);
    steps(p, 2);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.5);
    p.advance(2);
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);

    // A count of zero must not divide: the fraction reads 0 even after a step.
    p.setStepCount(0);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.0);

    // Stages and phases do not apply to a flat record; tile stages still
    // set the count.
    p.beginPhase(0.25);
    // 100 by 64 pixels touch two tiles of 64, so the count becomes 2. The step taken at count 0 is
    // not carried over, hence 0.5 after one more.
    ProgressData::pushTileStage(&p, 0, 0, 100, 64);
    EXPECT_EQ(p.stepCount(), 2);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.5);
    ProgressData::popTileStage(&p);
    EXPECT_EQ(p.stepCount(), 2);
}

TEST(ProgressData, PhasesFoldFinishedSteps)
{
    ProgressData p;
    p.beginPhase(0.25);
    p.setStepCount(10);
    steps(p, 10);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.25);

    // The ten finished steps become a base of 0.25, and half of the new phase adds 0.375.
    p.beginPhase(0.75);
    p.setStepCount(10);
    steps(p, 5);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.625);

    // 0.25 + 0.75 * 0.5 is done; a phase of 0.75 is cut to what is left.
    p.beginPhase(0.75);
    // With 0.625 folded in, the weight drops to 0.375, so two of two steps land exactly on 1.
    p.setStepCount(2);
    steps(p, 2);
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);
}

TEST(ProgressData, PhaseIsCutToWhatIsLeftOfTheStage)
{
    ProgressData p;
    p.beginPhase(0.75);
    p.setStepCount(1);
    p.step();
    p.beginPhase(0.5);  // base 0.75: weight becomes 0.25
    p.setStepCount(4);
    steps(p, 2);
    // 0.75 + 0.25 * 2/4.
    EXPECT_DOUBLE_EQ(p.fraction(), 0.875);
}

TEST(ProgressData, StepsBeyondTheCountAreCapped)
{
    ProgressData p;
    p.beginPhase(0.4);
    p.setStepCount(2);
    p.advance(5);
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);  // min(2.5 * 0.4, 1)
    p.advance(2);
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);  // 3.5 * 0.4 is past the end too

    // Folded as one full phase of 0.4, not 2.5 of them.
    p.beginPhase(0.3);
    p.setStepCount(1);
    p.step();
    // 0.4 + 0.3. A base built from uncapped steps would already be past the end and leave this
    // phase no weight.
    EXPECT_DOUBLE_EQ(p.fraction(), 0.7);
}

TEST(ProgressData, NestedStageSpansTheEnclosingPhase)
{
    ProgressData p;
    p.beginPhase(0.2);
    p.setStepCount(1);
    p.step();
    ASSERT_DOUBLE_EQ(p.fraction(), 0.2);

    p.beginPhase(0.5);
    // The stage covers 0.2 to 0.7 of the job, so it reads 0.2 before its first step and 0.2 + 0.5
    // * 2/4 = 0.45 halfway.
    p.pushStage();
    p.setStepCount(4);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.2);
    steps(p, 2);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.45);
    steps(p, 2);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.7);

    // Two levels deep: a stage inside the first half of the inner stage.
    p.setStepCount(0);
    p.beginPhase(0.5);
    {
        // The guard ends the stage when it leaves the scope, so it needs a name: a discarded
        // temporary would end the stage before the steps below.
        auto guard = ProgressData::scopedStage(&p);
        p.setStepCount(2);
        p.step();
    }
    p.popStage();

    // The enclosing stage's base grew by the phase the stage spanned (0.5),
    // and its step count is back.
    EXPECT_EQ(p.stepCount(), 1);
    // The spanned phase counts in full although the innermost stage stopped at one of two steps:
    // base 0.2 + 0.5 = 0.7, then 0.3 * 1/2 on top.
    p.beginPhase(0.3);
    p.setStepCount(2);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.85);
}

TEST(ProgressData, DeepStagesMultiplyTheirScales)
{
    ProgressData p;
    p.beginPhase(0.5);
    p.pushStage();          // [0, 0.5)
    p.beginPhase(0.5);
    p.pushStage();          // [0, 0.25)
    p.setStepCount(4);
    p.step();
    // 0.5 * 0.5 * 1/4: each open stage scales the ones inside it.
    EXPECT_DOUBLE_EQ(p.fraction(), 0.0625);
    steps(p, 3);
    EXPECT_DOUBLE_EQ(p.fraction(), 0.25);
    p.popStage();
    // Second half of the outer stage: (0.5 + 0.5 * 1/2) * 0.5 = 0.375.
    p.beginPhase(0.5);
    p.setStepCount(2);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.375);
    p.popStage();
    p.beginPhase(0.5);
    p.setStepCount(1);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);
}

TEST(ProgressData, StageSpanningAFreshRecordLeavesItFresh)
{
    ProgressData p;
    // No phase has begun, so the stage spans the record's whole range.
    p.pushStage();
    p.setStepCount(2);
    steps(p, 2);
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);
    p.popStage();
    // base went back to 0, not 1: a quarter of four steps reads 0.25.
    p.setStepCount(4);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.25);
}

TEST(ProgressData, StageFlagIsRestoredAndUnmatchedPopIsHarmless)
{
    ProgressData p;
    p.setStageFlag(3);
    p.pushStage();
    // The flag belongs to the stage: the pop brings back the 3 that was set before the push.
    p.setStageFlag(7);
    p.popStage();
    EXPECT_EQ(p.stageFlag(), 3);

    // One pop more than there were pushes; the record must still count normally afterwards.
    p.popStage();
    p.setStepCount(2);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.5);
}

TEST(ProgressData, ScopedStageWithNullRecordDoesNothing)
{
    // Nothing to expect here: the test passes if neither the calls nor the guard's end touch the
    // null record.
    auto guard = ProgressData::scopedStage(nullptr);
    ProgressData::pushTileStage(nullptr, 0, 0, 10, 10);
    ProgressData::popTileStage(nullptr);
}

TEST(ProgressData, TileStageCountsTouchedTiles)
{
    struct Case {
        int left, top, right, bottom, tiles;
    };
    // Right and bottom are exclusive. -1 to 1 touches two tiles on each axis, 4 in all, so
    // negative coordinates must round down, not towards zero. Empty and inverted rectangles still
    // count one tile.
    const Case cases[] = {
        {0, 0, 100, 64, 2},     {10, 10, 10, 10, 1},    {0, 0, 64, 64, 1},
        {63, 0, 65, 1, 2},      {-1, -1, 1, 1, 4},      {-128, 0, -64, 64, 1},
        {-65, 0, 0, 1, 2},      {0, 0, 4096, 4096, 4096}, {100, 0, 0, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << ","
                                        << c.bottom);
        EXPECT_EQ(ProgressData::tileCount(c.left, c.top, c.right, c.bottom), c.tiles);
    }

    ProgressData p;
    p.beginPhase(0.5);
    ProgressData::pushTileStage(&p, 0, 0, 100, 64);
    EXPECT_EQ(p.stepCount(), 2);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.25);
    // Only one of two tiles was stepped, yet the pop credits the full 0.5, which lets the second
    // phase reach 1.
    ProgressData::popTileStage(&p);
    p.beginPhase(0.5);
    p.setStepCount(1);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);
}

TEST(ProgressData, ResetPreparesTheNextJob)
{
    ProgressData p;
    p.beginPhase(0.5);
    p.pushStage();
    p.setStepCount(2);
    p.step();
    p.cancel();
    ASSERT_TRUE(p.isCancelled());

    p.reset();
    EXPECT_FALSE(p.isCancelled());
    EXPECT_DOUBLE_EQ(p.fraction(), 0.0);
    EXPECT_EQ(p.stepCount(), 0);
    EXPECT_EQ(p.stepsDone(), 0);
    p.popStage();  // the stage was dropped: nothing to end
    // Had the dropped stage's scale of 0.5 survived the reset, one step of four would read 0.125.
    p.setStepCount(4);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.25);
}

TEST(ProgressWeights, FractionIsShareOfTheSum)
{
    ProgressWeights w;
    EXPECT_DOUBLE_EQ(w.fraction("a"), 0.0);
    w.setWeight("zero", 0.0);
    EXPECT_DOUBLE_EQ(w.fraction("zero"), 0.0);  // sum 0 counts as 1

    w.setWeight("a", 1.0);
    // A negative weight counts by its size: the sum is 0 + 1 + 3 = 4.
    w.setWeight("b", -3.0);
    EXPECT_DOUBLE_EQ(w.fraction("a"), 0.25);
    EXPECT_DOUBLE_EQ(w.fraction("b"), 0.75);
    EXPECT_DOUBLE_EQ(w.fraction("c"), 0.0);

    // Setting a name again counts it again in the sum.
    w.setWeight("a", 1.0);
    // The sum is now 5, but the weight itself is replaced, not added up: 1/5 and 3/5.
    EXPECT_DOUBLE_EQ(w.fraction("a"), 0.2);
    EXPECT_DOUBLE_EQ(w.fraction("b"), 0.6);
}

TEST(ProgressWeights, DrivesPhasesOfAJob)
{
    // The premultiplied resampling shape: alpha weight 1, three colour
    // phases of weight n each.
    const int n = 3;
    ProgressWeights w;
    w.setWeight("alphaScale", 1);
    w.setWeight("colorMul", n);
    w.setWeight("colorScale", n);
    w.setWeight("colorDiv", n);
    ProgressData p;
    // Every weight has to be set before the first fraction is read, since a later one changes the
    // sum. Here it is 1 + 3 * 3 = 10, giving shares of 0.1 and three times 0.3.
    p.beginPhase(w.fraction("alphaScale"));
    p.setStepCount(1);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.1);
    for (const char* name : {"colorMul", "colorScale", "colorDiv"}) {
        p.beginPhase(w.fraction(name));
        p.setStepCount(1);
        p.step();
    }
    // Adding 0.3 three times in binary floating point need not give exactly 1.
    EXPECT_NEAR(p.fraction(), 1.0, 1e-12);
}

TEST(ProgressData, ResetClearsTheInterruptWithTheCancel)
{
    ProgressData p;
    p.interrupt();
    p.cancel();
    ASSERT_TRUE(p.isInterrupted());
    p.reset();
    EXPECT_FALSE(p.isInterrupted());
    EXPECT_FALSE(p.isCancelled());

    // The rectangle form of the tile stage counts the same tiles.
    for (const Orvik::IRect& r : {Orvik::IRect{0, 0, 64, 64}, Orvik::IRect{0, 0, 65, 64}, Orvik::IRect{10, 10, 10, 10}}) {
        ProgressData q;
        ProgressData::pushTileStage(&q, r);
        EXPECT_EQ(q.stepCount(), ProgressData::tileCount(r.left, r.top, r.right, r.bottom));
    }
}

TEST(ProgressWeights, AddIsTheSetterUnderItsJobName)
{
    ProgressWeights w;
    w.add("a", 0.5);
    w.add("b", 0.5);
    EXPECT_DOUBLE_EQ(w.fraction("a"), 0.5);
    EXPECT_DOUBLE_EQ(w.fraction("never"), 0.0);

    ProgressWeights zeros;
    zeros.add("x", 0.0);
    zeros.add("y", 0.0);
    EXPECT_DOUBLE_EQ(zeros.fraction("x"), 0.0);
    EXPECT_DOUBLE_EQ(zeros.fraction("y"), 0.0);
}

// What a widget shows: range times fraction to the nearest integer, plus the offset.
TEST(ProgressData, DisplayValueRoundsToTheNearest)
{
    // 1/8 of 20 is 2.5 and shows as 3 + 10, so a half goes up. 2/3 of 1000 rounds to 667 before
    // the offset of -5 makes it 662.
    const struct {
        int steps, of, offset, range, shown;
    } cases[] = {{5, 9, 0, 100, 56}, {4, 9, 0, 100, 44}, {1, 8, 10, 20, 13}, {2, 3, -5, 1000, 662}, {3, 3, 7, 50, 57}};
    for (const auto& c : cases) {
        ProgressData p(true);
        p.setDisplayRange(c.offset, c.range);
        p.setStepCount(c.of);
        p.advance(c.steps);
        EXPECT_EQ(p.displayValue(), c.shown) << c.steps << "/" << c.of;
    }
}
