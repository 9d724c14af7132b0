// The pen effect on its stroke thread: a click is one dab and one history
// state; a stroke outside the image records nothing; records are forgotten.
#include "masking/refine/PenEffect.h"
#include "masking/refine/ToolProcess.h"

#include "storage/DataPalette.h"
#include "storage/DataPyramid.h"
#include "storage/PixelTransfer.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// Stands in for the owner of the mark planes: both pyramids use one palette, and history states
// are just counted, so a test can compare the count with the strokes it posted.
class FakeMarksOwner : public PenMarksOwner {
public:
    explicit FakeMarksOwner(ISize size)
        : palette_(new DataPalette), red_(palette_, size, ProfileRef()), blue_(palette_, size, ProfileRef())
    {
    }
    DataPyramid& redMarks() override { return red_; }
    DataPyramid& blueMarks() override { return blue_; }
    void pushHistory() override { ++pushes; }
    int pushes = 0;

private:
    // Must stay declared before the pyramids: members are initialised in declaration order, and
    // both pyramids are built from palette_.
    PaletteRef palette_;
    DataPyramid red_, blue_;
};

// Level 0 row by row without padding, so pixel (x, y) is at y * width + x.
std::vector<std::uint8_t> effectMarks(const DataPyramid& p)
{
    const DataChannel* c = p.level(0).channelForRead(p.level(0).rect(), kChIndexed);
    std::vector<std::uint8_t> v(std::size_t(c->width()) * std::size_t(c->height()));
    getData(*c, c->rect(), v.data(), 0);
    return v;
}

// Members are destroyed in reverse order, so the thread goes before the effect and the effect
// before the owner it points to.
struct PenRig {
    explicit PenRig(ISize size) : owner(size), effect(&owner)
    {
        // A direct connection runs the slot inside the emit, on the emitting thread, without the
        // receiver's event loop.
        QObject::connect(&thread, &ToolProcess::guiNotify, &effect, &ToolEffect::guiNotify,
                         Qt::DirectConnection);
        thread.startProcess();
    }
    ~PenRig() { thread.stopProcess(); }

    // A record starts a new stroke and gives the event its id. Without one the event carries the
    // current counter, so moves and releases belong to the latest press.
    void post(int type, double x, double y, const StrokeRecord* r = nullptr)
    {
        const std::int32_t id = r ? effect.newStroke(*r) : effect.strokeCounter();
        thread.appendEvent({&effect, type, x, y, id});
        // A busy thread gets no wake-up for a press or move; a release wakes it in either case.
        if (thread.isIdle() || type == ToolEvent::Release)
            emit thread.wakeUp();
    }

    FakeMarksOwner owner;
    PenEffect effect;
    ToolProcess thread;
};

StrokeRecord bluePen(float size, float hardness)
{
    StrokeRecord r;
    r.mode = 3;
    r.radius = size * 0.5f;
    r.hardness = hardness;
    return r;
}

} // namespace

TEST(PenEffect, ClickMakesOneDabAndOneState)
{
    const ISize size{300, 200};
    PenRig rig(size);
    const StrokeRecord r = bluePen(50, 0.8f);
    rig.post(ToolEvent::Press, 120.3, 80.6, &r);
    rig.post(ToolEvent::Release, 120.3, 80.6);
    // Two waits, since a counted push doesn't yet show that the thread is done; the records are
    // counted only once it is idle too.
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return rig.owner.pushes == 1; }));
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return rig.thread.isIdle(); }));
    EXPECT_EQ(rig.effect.recordCount(), 0u);

    // The expected plane comes from driving a PenStroke directly with the same record and point,
    // so the comparison tests the route through the thread, not the shape of the dab.
    PenStroke one;
    one.prepare(DataChannel(size, kTypeUInt8), DataChannel(size, kTypeUInt8));
    one.setTip(r);
    one.stamp(120.3, 80.6);
    one.apply(r.mode);
    std::vector<std::uint8_t> expected(std::size_t(size.width) * size.height);
    getData(one.blueLive, one.blueLive.rect(), expected.data(), 0);
    EXPECT_EQ(effectMarks(rig.owner.blueMarks()), expected);
    // The pixel holding the press point, (120, 80). Without this check two blank planes would also
    // compare equal.
    EXPECT_EQ(effectMarks(rig.owner.blueMarks())[80 * 300 + 120], 255);
}

TEST(PenEffect, StrokeOutsideTheImageRecordsNothing)
{
    PenRig rig(ISize{100, 100});
    const StrokeRecord r = bluePen(20, 0.8f);
    rig.post(ToolEvent::Press, -300, -300, &r);
    rig.post(ToolEvent::Move, -200, -250);
    rig.post(ToolEvent::Release, -150, -250);
    // A second click inside proves the first stroke has been handled.
    rig.post(ToolEvent::Press, 50, 50, &r);
    rig.post(ToolEvent::Release, 50, 50);
    // Two strokes but one push: the outside stroke added no state, yet its record has to be gone
    // as well.
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return rig.owner.pushes == 1 && rig.effect.recordCount() == 0; }));
    EXPECT_EQ(rig.owner.pushes, 1);
}

TEST(PenEffect, MovesWithoutAPressAreIgnoredAndTheThreadRestarts)
{
    PenRig rig(ISize{100, 100});
    rig.post(ToolEvent::Move, 10, 10);
    rig.post(ToolEvent::Release, 20, 20);
    // There is no push to wait for here, so the thread is stopped before the checks.
    rig.thread.stopProcess();
    EXPECT_EQ(rig.owner.pushes, 0);
    EXPECT_EQ(effectMarks(rig.owner.redMarks()), std::vector<std::uint8_t>(100 * 100, 0));

    // The same thread object has to handle a stroke after a stop and a second start.
    rig.thread.startProcess();
    const StrokeRecord r = bluePen(20, 0.8f);
    rig.post(ToolEvent::Press, 30, 30, &r);
    rig.post(ToolEvent::Release, 40, 30);
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return rig.owner.pushes == 1; }));
}
