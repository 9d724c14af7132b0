// Quick-selection strokes on a shown image window, through the tool's work
// thread: mouse drags, each one undo state on the current selection; modes,
// tolerance 0, an offset selection, the mask's dropped pixels and the stroke
// refused without a Lab copy.
#include "QuickSelectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Orvik::IPoint;
using Orvik::ISize;
using Orvik::SmartTool;
using Orvik::Test::QuickSelectDoc;
namespace DS = Orvik::DataStorage;

TEST(SmartToolStroke, ClickSelectsTheSimilarAreaAsOneNamedUndoState)
{
    QuickSelectDoc d;
    const int states = d.undoStates();
    d.click({70, 70});
    ASSERT_NE(d.selection(), nullptr);
    EXPECT_EQ(d.at(42, 42), 255);
    EXPECT_EQ(d.at(97, 97), 255);
    EXPECT_EQ(d.at(20, 20), 0);
    EXPECT_EQ(d.at(150, 130), 0);
    EXPECT_EQ(d.undoStates(), states + 1);
    EXPECT_EQ(d.lastStateName(), QStringLiteral("Quick Selection{TC}PluginUIClass"));
    EXPECT_FALSE(d.ws->IsInTransaction());
    // A Replace stroke that selected something goes on in Add.
    EXPECT_EQ(d.tool.mode(), SmartTool::kAdd);
}

TEST(SmartToolStroke, SubtractOnAnEmptySelectionRunsAsReplace)
{
    QuickSelectDoc d;
    d.tool.setMode(SmartTool::kSubtract);
    d.click({70, 70});
    EXPECT_EQ(d.at(70, 70), 255);
    EXPECT_EQ(d.tool.mode(), SmartTool::kAdd);

    // With a selection there, Subtract takes the area away again.
    d.tool.setMode(SmartTool::kSubtract);
    d.click({70, 70});
    EXPECT_EQ(d.at(70, 70), 0);
    EXPECT_EQ(d.tool.mode(), SmartTool::kSubtract);
}

TEST(SmartToolStroke, StrokeOutsideTheImageLeavesNoUndoStateAndKeepsReplace)
{
    QuickSelectDoc d;
    const int states = d.undoStates();
    d.drag({{-40, -40}, {-30, -40}, {-20, -40}});
    EXPECT_EQ(d.undoStates(), states);
    EXPECT_FALSE(d.ws->IsInTransaction());
    EXPECT_EQ(d.tool.mode(), SmartTool::kReplace);
}

TEST(SmartToolStroke, ToleranceZeroPaintsTheBrushWithoutGrowth)
{
    QuickSelectDoc d;
    d.tool.setLambda(0);
    d.click({150, 130});
    EXPECT_EQ(d.at(150, 130), 255);
    EXPECT_EQ(d.at(150, 138), 0);
    EXPECT_EQ(d.at(70, 70), 0);
    // The rim is anti-aliased: something between at the brush edge.
    int partial = 0;
    for (int x = 140; x <= 160; ++x) {
        const int v = d.at(x, 130);
        partial += v > 0 && v < 255;
    }
    EXPECT_GT(partial, 0);
}

TEST(SmartToolStroke, UndoRestoresTheSelectionBitForBit)
{
    QuickSelectDoc d;
    d.click({70, 70});
    const std::vector<std::uint8_t> first = d.selectionBytes();
    d.tool.setLambda(0);
    d.drag({{120, 120}, {140, 125}, {170, 140}});
    ASSERT_NE(d.selectionBytes(), first);
    d.ws->Undo();
    EXPECT_EQ(d.selectionBytes(), first);
}

TEST(SmartToolStroke, OffsetSelectionIsEditedInDocumentCoordinates)
{
    QuickSelectDoc d;
    // A selection at (10, 20) whose own (0, 0)-(20, 20) is selected.
    d.ws->BeginTransaction(QStringLiteral("Setup"), QString(), 0);
    Orvik::Document::Selection::ptr_t out;
    Orvik::Document::ChannelPtr* slot = d.ws->SelectionMaskForEdit(out, true, false);
    ASSERT_TRUE(slot && *slot && out);
    slot->detach()->fillRectMax({0, 0, 20, 20});
    out.data()->SetOffset(10.0, 20.0);
    out.data()->MarkChanged();
    d.ws->Commit();

    d.tool.setMode(SmartTool::kAdd);
    d.tool.setLambda(0);
    d.click({150, 130});
    const Orvik::Document::Selection* s = d.selection();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetOffset().x, 10.0);
    EXPECT_EQ(s->GetOffset().y, 20.0);
    auto own = [s](int x, int y) {
        std::uint8_t v = 0;
        DS::getData(*s->Channel(), {x, y, x + 1, y + 1}, &v, 0);
        return v;
    };
    EXPECT_EQ(own(140, 110), 255); // document (150, 130)
    EXPECT_EQ(own(150, 130), 0);
    EXPECT_EQ(own(5, 5), 255);     // kept
    EXPECT_EQ(d.at(15, 25), 255);
}

TEST(SmartToolStroke, PixelsTheMaskDropsDoNotJoin)
{
    // A dark square on a darker ground; the mask drops the square's right
    // half, which then looks white to the growth.
    QuickSelectDoc d({192, 160}, [](int x, int y, std::uint8_t* lab) {
        const bool in = x >= 40 && x < 100 && y >= 40 && y < 100;
        lab[0] = in ? 120 : 30;
        lab[1] = 128;
        lab[2] = 128;
    });
    d.ws->BeginTransaction(QStringLiteral("Setup"), QString(), 0);
    Orvik::Document::ChannelPtr* mask = d.ws->EditLayerMask(QuickSelectDoc::kForeground);
    ASSERT_TRUE(mask && *mask);
    mask->detach()->fillRect({70, 0, 192, 160}, nullptr);
    d.ws->Commit();
    const DS::PlaneRef shared = d.data.labImage;

    d.click({50, 70});
    EXPECT_EQ(d.at(60, 70), 255);
    EXPECT_EQ(d.at(90, 70), 0);
    // The holder's Lab copy is left as it was.
    std::uint8_t l = 0;
    DS::getData(*shared->getChannel(DS::kChL), {90, 70, 91, 71}, &l, 0);
    EXPECT_EQ(l, 120);
}

TEST(SmartToolStroke, StrokeWithoutAUsableLabCopyIsRefused)
{
    struct Case {
        const char* name;
        ISize labSize; // 0 x 0: no copy at all
    };
    const Case cases[] = {{"no copy", {0, 0}}, {"other size", {96, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickSelectDoc d;
        if (c.labSize.width == 0)
            d.data.labImage = DS::PlaneRef();
        else
            d.data.labImage = DS::PlaneRef::make(DS::ChannelSet(0xE00u), DS::kTypeUInt8, c.labSize);
        const int states = d.undoStates();
        d.click({70, 70});
        EXPECT_EQ(d.undoStates(), states);
        EXPECT_FALSE(d.ws->IsInTransaction());
        EXPECT_FALSE(d.tool.transactionOpen());
        EXPECT_EQ(d.selection(), nullptr);
        EXPECT_EQ(d.tool.mode(), SmartTool::kReplace);
    }
}

// A disc of one colour on another, both noisy, far apart in colour: one
// short stroke inside selects the disc and stays inside it.
TEST(SmartToolQuality, ShortStrokeSelectsANoisyDisc)
{
    constexpr int kSize = 512;
    constexpr double kCx = 256, kCy = 256, kR = 120;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-3, 3);
    auto inDisc = [](double x, double y) {
        return (x + 0.5 - kCx) * (x + 0.5 - kCx) + (y + 0.5 - kCy) * (y + 0.5 - kCy) <= kR * kR;
    };
    auto lab = [&](int x, int y, std::uint8_t* v) {
        const bool in = inDisc(x, y);
        const int base[3] = {in ? 170 : 90, in ? 150 : 128, in ? 110 : 128};
        for (int c = 0; c < 3; ++c)
            v[c] = std::uint8_t(base[c] + noise(rng));
    };
    QuickSelectDoc d({kSize, kSize}, lab);
    d.tool.setPenSize(50);
    d.drag({{220, 250}, {260, 250}, {300, 260}});

    const std::vector<std::uint8_t> sel = d.selectionBytes();
    long both = 0, either = 0, strayOutside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool selected = sel[std::size_t(y) * kSize + std::size_t(x)] >= 128;
            const bool disc = inDisc(x, y);
            both += selected && disc;
            either += selected || disc;
            const double dist = std::hypot(x + 0.5 - kCx, y + 0.5 - kCy);
            strayOutside += selected && dist > kR + 1.0;
        }
    EXPECT_GE(double(both) / double(either), 0.99);
    EXPECT_EQ(strayOutside, 0);
}

TEST(SmartToolStroke, AddAndSubtractKeepTheRestOfTheSelection)
{
    // Two areas in one tile, each far from the background and from each
    // other, with background between them.
    QuickSelectDoc d({192, 160}, [](int x, int y, std::uint8_t* lab) {
        const bool a = x >= 8 && x < 28 && y >= 8 && y < 56;
        const bool b = x >= 36 && x < 56 && y >= 8 && y < 56;
        lab[0] = a ? 220 : b ? 140 : 60;
        lab[1] = 128;
        lab[2] = 128;
    });
    struct Step {
        SmartTool::Mode mode;
        IPoint at;
        std::uint8_t a, b, between;
    };
    const Step steps[] = {{SmartTool::kReplace, {18, 32}, 255, 0, 0},
                          {SmartTool::kAdd, {46, 32}, 255, 255, 0},
                          {SmartTool::kSubtract, {46, 32}, 255, 0, 0}};
    for (const Step& s : steps) {
        d.tool.setMode(s.mode);
        d.click(s.at);
        EXPECT_EQ(d.at(18, 32), s.a) << s.mode;
        EXPECT_EQ(d.at(46, 32), s.b) << s.mode;
        EXPECT_EQ(d.at(32, 32), s.between) << s.mode;
    }
}
