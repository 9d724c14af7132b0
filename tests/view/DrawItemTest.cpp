// The draw-item protocol through a test double: a shape-list item with an
// optional clipper, driven frame by frame the way a viewport drives its
// items (every TestPaint, then IsAffected and Paint in list order).
#include "view/DrawItem.h"

#include "ViewFixture.h"
#include "storage/Region.h"
#include "view/ClipperItem.h"
#include "view/DecoShape.h"
#include "view/FastViewport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik;
using namespace Orvik::GPU;

namespace {

// Shapes drawn as one item; its painted area is remembered so that a move
// repaints where it was, and released GPU state makes the next frame
// report the whole item.
class ShapeListItem : public DrawItemGPU {
public:
    bool visible = true;
    bool animated = false;
    int paints = 0;
    DAffineTransform transform;
    ClipperItem* clipper = nullptr;
    std::vector<std::unique_ptr<cDecoShape>> shapes;

    bool TestPaint(FastViewport&, DataStorage::Region& dirty, const IRect& clipRect, bool animationStep,
                   int* animationCount) override
    {
        IRect now;
        if (visible) {
            for (auto& s : shapes) {
                s->project(transform, clipRect);
                const std::vector<float>& v = s->vertices();
                for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                    now |= IRect(int(v[i]), int(v[i + 1]), int(v[i]) + 1, int(v[i + 1]) + 1);
            }
            if (clipper && !now.isEmpty())
                clipper->AddDirtyRect(now, now);
        }
        IRect area = now;
        if (!released_)
            area |= painted_;
        else
            released_ = false;
        if (!area.isEmpty())
            dirty.add(area.intersected(clipRect));
        if (visible && animated && animationStep && animationCount)
            ++*animationCount;
        painted_ = now;
        return visible && !now.isEmpty();
    }
    bool IsAffected(const DataStorage::Region& dirty) override
    {
        for (const IRect& r : dirty.rects())
            if (visible && r.intersects(painted_))
                return true;
        return false;
    }
    void Paint(FastViewport& viewport, const DataStorage::Region& dirty) override
    {
        ++paints;
        for (auto& s : shapes)
            s->draw(viewport, dirty);
    }
    bool HasGPUObjects() override { return false; }
    void ReleaseGPUObjects(FastViewport*) override { released_ = true; }
    ClipperItem* GetClipper() override { return clipper; }

private:
    IRect painted_;
    bool released_ = false;
};

struct FrameResult {
    DataStorage::Region dirty;
    int animating = 0;
};

FrameResult runFrame(FastViewport& viewport, std::vector<DrawItemGPU*> items, const IRect& view, bool step)
{
    FrameResult r;
    std::vector<DrawItemGPU*> taking;
    for (DrawItemGPU* item : items) {
        DataStorage::Region d;
        if (item->TestPaint(viewport, d, view, step, &r.animating))
            taking.push_back(item);
        r.dirty.unite(d);
    }
    for (DrawItemGPU* item : taking)
        if (item->IsAffected(r.dirty))
            item->Paint(viewport, r.dirty);
    return r;
}

DecoStyle itemStyle()
{
    DecoStyle s;
    s.color = QColor(255, 255, 255);
    return s;
}

} // namespace

TEST(DrawItem, EffectClassesAndDefaults)
{
    const int expected[] = {0, 1, 2, 3, 3, 3, 3, 7, 8, 9};
    for (int e = 0; e < 10; ++e)
        EXPECT_EQ(drawEffectClass(e), expected[e]) << e;
    ShapeListItem item;
    DrawItemGPU& asInterface = item;
    EXPECT_EQ(asInterface.GetClipper(), nullptr);
}

TEST(DrawItem, FramesRepaintMovesHideAndRelease)
{
    Orvik::Test::ViewFixture f(64, 64);
    FastViewport viewport(f.widget.get());
    const IRect view{0, 0, 64, 64};
    ShapeListItem item, hidden;
    item.shapes.push_back(std::make_unique<cShapeArea>(nullptr, -1, itemStyle(), DRect{4, 4, 12, 12}, true));
    item.animated = true;
    hidden.visible = false;
    hidden.animated = true;
    hidden.shapes.push_back(
        std::make_unique<cShapeArea>(nullptr, -2, itemStyle(), DRect{0, 0, 64, 64}, true));

    ASSERT_TRUE(f.begin());
    FrameResult r = runFrame(viewport, {&item, &hidden}, view, true);
    f.end();
    EXPECT_EQ(r.dirty.boundingRect(), IRect(4, 4, 13, 13));
    EXPECT_EQ(item.paints, 1);
    EXPECT_EQ(hidden.paints, 0); // never painted, whatever the dirty region
    EXPECT_EQ(r.animating, 1);   // a visible animated item counts on animation steps only
    EXPECT_NE(f.image().pixel(5, 5) & 0xFFFFFF, 0u);

    // A move repaints the old and the new place.
    item.transform = DAffineTransform::translation(30, 0);
    r = runFrame(viewport, {&item, &hidden}, view, false);
    EXPECT_EQ(r.animating, 0);
    EXPECT_EQ(r.dirty.boundingRect(), IRect(4, 4, 43, 13));
    item.animated = false; // stopped animating: no longer keeps the clock going
    EXPECT_EQ(runFrame(viewport, {&item}, view, true).animating, 0);

    // Unchanged and released: the next frame reports the whole item again.
    item.ReleaseGPUObjects(&viewport);
    r = runFrame(viewport, {&item}, view, false);
    EXPECT_EQ(r.dirty.boundingRect(), IRect(34, 4, 43, 13));

    // Tied to a clipper drawing inside: the dirty area snaps to its bounds.
    ClipperItem clipper;
    clipper.SetClipRect({34.5, 4.5, 40, 10});
    clipper.SetInside(true);
    item.clipper = &clipper;
    r = runFrame(viewport, {&item}, view, false);
    EXPECT_EQ(item.GetClipper(), &clipper);
    EXPECT_EQ(r.dirty.boundingRect(), IRect(32, 0, 48, 16));
}
