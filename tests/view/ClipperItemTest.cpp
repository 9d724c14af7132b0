// The clipper: view bounds cached until the area changes, its dirty
// contribution inside (snapped to 8 pixels) and outside, items refreshed
// once per change and asked for their masks in order.
#include "view/ClipperItem.h"

#include "storage/Region.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik;
using Orvik::GPU::ClipperItem;

namespace {

struct LoggedClipItem : ClipperItem::Item {
    LoggedClipItem(std::string& log, char name) : log(log), name(name) {}
    void Refresh() override
    {
        log += 'r';
        log += name;
    }
    void DrawMask(GPU::FastViewport*) override
    {
        log += 'm';
        log += name;
    }
    std::string& log;
    char name;
};

struct ClipperWithItems : ClipperItem {
    std::string log;
    ClipperWithItems()
    {
        items_.push_back(std::make_unique<LoggedClipItem>(log, 'a'));
        items_.push_back(std::make_unique<LoggedClipItem>(log, 'b'));
    }
};

} // namespace

TEST(ClipperItem, DirtyContributionInsideAndOutside)
{
    ClipperItem clipper;
    EXPECT_EQ(clipper.Flags(), 12u);
    IRect dirty{1, 1, 2, 2};
    clipper.AddDirtyRect(dirty, {0, 0, 100, 100}); // empty clip rectangle: untouched
    EXPECT_EQ(dirty, IRect(1, 1, 2, 2));

    clipper.SetClipRect({10.5, 3.2, 20.1, 9.9});
    clipper.SetInside(true);
    struct Case {
        IRect dirty;
        IRect expected;
    } cases[] = {
        {{}, {8, 0, 24, 16}},               // an empty dirty rectangle takes the contribution
        {{30, 30, 40, 40}, {8, 0, 40, 40}}, // a non-empty one grows to the union
        {{10, 2, 12, 4}, {8, 0, 24, 16}},
    };
    for (const Case& c : cases) {
        IRect d = c.dirty;
        clipper.AddDirtyRect(d, {50, 50, 60, 60});
        EXPECT_EQ(d, c.expected);
    }
    // Negative view bounds snap down in two's complement.
    clipper.SetTransform(DAffineTransform::translation(-20, -20));
    IRect d;
    clipper.AddDirtyRect(d, {});
    EXPECT_EQ(d, IRect(-16, -24, 8, -8));

    // Outside: the caller's rectangle.
    clipper.SetInside(false);
    d = {};
    clipper.AddDirtyRect(d, {50, 50, 60, 60});
    EXPECT_EQ(d, IRect(50, 50, 60, 60));
    // A transform that collapses the area contributes nothing.
    clipper.SetTransform(DAffineTransform::scaling(0, 1));
    d = {};
    clipper.AddDirtyRect(d, {50, 50, 60, 60});
    EXPECT_TRUE(d.isEmpty());
}

TEST(ClipperItem, ViewBoundsAndItemsFollowChanges)
{
    ClipperWithItems clipper;
    int invalidated = 0;
    QObject::connect(&clipper, &ClipperItem::Invalidate, [&invalidated] { ++invalidated; });
    EXPECT_EQ(clipper.ViewBounds(), DRect());
    clipper.SetClipRect({0, 0, 10, 5});
    clipper.SetTransform(DAffineTransform::scaling(2, 3));
    EXPECT_EQ(invalidated, 2);
    EXPECT_EQ(clipper.ViewBounds(), DRect(0, 0, 20, 15));
    EXPECT_EQ(clipper.Flags() & ClipperItem::kViewBoundsStale, 0u);

    IRect d;
    clipper.AddDirtyRect(d, {});
    clipper.AddDirtyRect(d, {});
    EXPECT_EQ(clipper.log, "rarb"); // refreshed once per change
    clipper.Notify(nullptr, DataStorage::Region());
    EXPECT_EQ(clipper.log, "rarbmamb");
    clipper.SetClipRect({0, 0, 1, 1});
    clipper.AddDirtyRect(d, {});
    EXPECT_EQ(clipper.log, "rarbmambrarb");
}
