// Stored selections: defaults, channels without area, bounds, ClipRect.
#include "document/Selection.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Checks a stored selection by itself, without a document: which setters mark it as changed, how
// its bounds are found from the channel, how a rectangle is clipped to it and what a copy shares.
// The helper makes a channel with one filled rectangle, so the expected bounds are that rectangle.
// Tests of the marks clear the flags first, so that what they read comes from the call under test.
ChannelPtr channelWith(int w, int h, const IRect& on)
{
    ChannelPtr ch = ChannelPtr::make(ISize{w, h}, int(DataStorage::kTypeUInt8));
    const std::uint8_t v = 255;
    ch.data()->fillRect(on, &v);
    return ch;
}

} // namespace

TEST(Selection, NewSelectionIsEmpty)
{
    Selection s;
    EXPECT_EQ(s.GetFlags(), 0xAu);
    EXPECT_EQ(s.objectName(), QStringLiteral("Selection"));
    EXPECT_EQ(s.CurrentBounds(), IRect()); // no channel to scan
    EXPECT_EQ(s.GetBounds(), IRect());
    EXPECT_EQ(s.GetFlags(), 0xAu); // nothing to recompute
}

TEST(Selection, ChannelWithoutArea)
{
    Selection s;
    s.SetFlags(0);
    s.SetChannel(ChannelPtr::make(ISize{0, 0}, int(DataStorage::kTypeUInt8)));
    // A 0 x 0 channel is not kept: the selection ends up without one, yet it is still marked as
    // changed.
    EXPECT_FALSE(s.Channel());
    EXPECT_EQ(s.GetFlags(), 0xCu);
    s.GetBounds();
    // Of the bits in 0x6, SetChannel left 0x4 set. Asking for the bounds clears it and sets 0x2,
    // even with nothing to scan.
    EXPECT_EQ(s.GetFlags() & 0x6, 0x2u);
}

TEST(Selection, OffsetMarksOnlyOnChange)
{
    Selection s;
    s.SetFlags(0);
    s.SetOffset(IPoint{0, 0});
    EXPECT_EQ(s.GetFlags(), 0u);
    s.SetOffset(2.5, 1.0);
    EXPECT_EQ(s.GetFlags(), 0xCu);
    s.SetFlags(0);
    // The stored offset is (2.5, 1.0), yet whole (2, 1) counts as no change: the fraction is left
    // out of this comparison.
    s.SetOffset(IPoint{2, 1});
    EXPECT_EQ(s.GetFlags(), 0u);
}

TEST(Selection, ClipRect)
{
    Selection s;
    s.SetChannel(channelWith(100, 100, {10, 10, 50, 50}));
    s.SetOffset(IPoint{100, 0}); // bounds in the document: (110, 10, 150, 50)
    struct Case {
        IRect rect;
        int result;
        IRect after;
    };
    // The result is 0 when the rectangle lies inside the bounds and stays as it is, 2 when it was
    // cut, and 1 when nothing is left and it becomes empty. For example, left edge 100 moves to
    // 110, where the bounds begin.
    const Case cases[] = {
        {{110, 10, 150, 50}, 0, {110, 10, 150, 50}},
        {{120, 20, 130, 30}, 0, {120, 20, 130, 30}},
        {{100, 20, 130, 30}, 2, {110, 20, 130, 30}},
        {{0, 0, 1000, 1000}, 2, {110, 10, 150, 50}},
        {{0, 0, 50, 50}, 1, {}},
        {{150, 10, 160, 50}, 1, {}}, // touching is not overlapping
        {{}, 1, {}},
    };
    for (const Case& c : cases) {
        // ClipRect changes its argument, so each case works on a copy.
        IRect r = c.rect;
        EXPECT_EQ(s.ClipRect(r), c.result) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(r, c.after);
    }
    Selection empty;
    IRect r{0, 0, 10, 10};
    EXPECT_EQ(empty.ClipRect(r), 1);
    EXPECT_EQ(r, IRect());
}

TEST(Selection, CopySharesChannel)
{
    Selection::ptr_t a(new Selection);
    a.data()->SetChannel(channelWith(64, 64, {0, 0, 8, 8}));
    a.data()->SetName(QStringLiteral("s"));
    a.data()->SetOffset(3.5, -2.0);
    a.data()->GetBounds(); // the copy takes the bounds as computed
    Selection::ptr_t b = a;
    // Detaching gives b an object of its own, but the channel pointer inside still equals a's.
    Selection* copy = b.detach();
    EXPECT_EQ(copy->Channel().get(), a->Channel().get());
    EXPECT_EQ(copy->GetName(), QStringLiteral("s"));
    EXPECT_EQ(copy->GetOffset(), (DPoint{3.5, -2.0}));
    // These bounds are in channel coordinates: the offset (3.5, -2) does not shift them.
    EXPECT_EQ(copy->CurrentBounds(), IRect(0, 0, 8, 8));
    EXPECT_EQ(copy->GetBounds(), IRect(0, 0, 8, 8));
}
