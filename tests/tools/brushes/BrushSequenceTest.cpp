// Seeded random sequences of masking-brush strokes mixed with undo, redo,
// cancelled strokes and detaches, checked against a model of the history:
// every undo and redo lands exactly on the state first seen at that
// position, a stroke that leaves no state changes nothing, and the same
// steps on a fresh document give the same layer.
#include "BrushStrokeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using Orvik::BrushTool;
using Orvik::DPoint;
using Orvik::ISize;
using Orvik::Test::BrushStrokeDoc;
namespace DS = Orvik::DataStorage;

namespace brushSequence {

// The point ranges in randomSteps and the byte-to-pixel conversion in firstDifference follow this
// size. A width up to 256 also keeps the red ramp in bands within a byte.
constexpr ISize kSize{160, 96};

// Three colour bands over a darker lower strip; red is a Keep colour and
// blue a Drop colour of the fixture.
void bands(int x, int y, std::uint8_t* rgb)
{
    // The strip is a gradient, red by column and green by row. Green runs from 60 to 60 + 23 * 4 =
    // 152 in the last row, so it does not wrap.
    if (y >= 72) {
        rgb[0] = std::uint8_t(x);
        rgb[1] = std::uint8_t(60 + (y - 72) * 4);
        rgb[2] = 90;
    } else if (x < 53) {
        rgb[0] = 245, rgb[1] = 45, rgb[2] = 40;
    } else if (x < 106) {
        rgb[0] = 15, rgb[1] = 15, rgb[2] = 195;
    } else {
        rgb[0] = 40, rgb[1] = 180, rgb[2] = 60;
    }
}

// Stroke and Cancelled use the whole Step; for the other three the remaining fields keep their
// defaults and are ignored.
enum class Op { Stroke, Cancelled, Undo, Redo, Detach };

// One action with the settings it needs, so a step can be replayed on another document or tool
// without knowing what ran before it. The default applyEvery of 1 << 30 lies far above the six
// points randomSteps gives a stroke at most.
struct Step {
    Op op = Op::Stroke;
    int kind = BrushTool::kErase;
    int size = 20, hard = 50, opacity = 100;
    double blur = 1.5;
    int mode = BrushTool::kCalculate;
    bool sampling = false, erasedecont = false, decont = false, lab = false, weight = false;
    int tolerance = 20, threshold = 10, transition = 90, power = 0;
    int applyEvery = 1 << 30;
    std::vector<DPoint> points;
};

// Lists the steps under the same indices that play puts in its trace, so a failure reading "step
// 7" can be looked up here. For undo, redo and detach, continue skips the settings, while break
// leaves just the switch and goes on to print them.
std::string describe(const std::vector<Step>& steps)
{
    std::ostringstream o;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        o << "  " << i << ": ";
        switch (s.op) {
        case Op::Undo: o << "undo\n"; continue;
        case Op::Redo: o << "redo\n"; continue;
        case Op::Detach: o << "detach\n"; continue;
        case Op::Cancelled: o << "cancelled "; break;
        case Op::Stroke: o << "stroke "; break;
        }
        o << "kind " << s.kind << " size " << s.size << " hard " << s.hard << " opacity " << s.opacity
          << " blur " << s.blur << " mode " << s.mode << " sampling " << s.sampling << " erasedecont "
          << s.erasedecont << " decont " << s.decont << " lab " << s.lab << " weight " << s.weight << " tol "
          << s.tolerance << " thr " << s.threshold << "/" << s.transition << " power " << s.power << " every "
          << s.applyEvery << " at";
        for (const DPoint& p : s.points)
            o << " (" << p.x << "," << p.y << ")";
        o << "\n";
    }
    return o.str();
}

// The list depends on seed and count alone, which makes a failing seed repeatable. The values come
// from one generator in sequence, so adding, dropping or moving a draw changes what later steps
// get. The standard fixes the numbers of mt19937 but not those of uniform_int_distribution, so
// another standard library may give other steps for the same seed.
std::vector<Step> randomSteps(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step s;
        // Out of 100 values, 16 are undo, 10 redo, 3 detach, 5 cancelled strokes and 66 strokes,
        // so histories tend to grow while still branching.
        const int r = uni(0, 99);
        if (r < 16) {
            s.op = Op::Undo;
        } else if (r < 26) {
            s.op = Op::Redo;
        } else if (r < 29) {
            s.op = Op::Detach;
        } else {
            s.op = r < 34 ? Op::Cancelled : Op::Stroke;
            s.kind = uni(BrushTool::kMagic, BrushTool::kDesaturation);
            s.size = uni(2, 70);
            s.hard = uni(0, 100);
            s.opacity = uni(1, 100);
            // Radii from 0.25 to 10 in quarter steps, which a double holds exactly.
            s.blur = uni(1, 40) / 4.0;
            s.mode = uni(BrushTool::kClean, BrushTool::kCalculate);
            s.sampling = uni(0, 1);
            s.erasedecont = uni(0, 1);
            s.decont = uni(0, 1);
            s.lab = uni(0, 1);
            s.weight = uni(0, 1);
            s.tolerance = uni(0, 100);
            s.threshold = uni(0, 50);
            // Drawn from the threshold upwards, so the transition is never below it.
            s.transition = uni(s.threshold, 100);
            s.power = uni(-50, 50);
            // Two strokes in three use a small interval of 1 to 3; the rest use the huge one.
            s.applyEvery = uni(0, 2) ? uni(1, 3) : 1 << 30;
            const int n = uni(1, 6);
            // Points lie from -40 to 200.75 across and -40 to 136.75 down, in quarter pixels, so
            // strokes also start, end or run outside the layer.
            for (int k = 0; k < n; ++k)
                s.points.push_back({uni(-40, kSize.width + 40) + uni(0, 3) * 0.25,
                                    uni(-40, kSize.height + 40) + uni(0, 3) * 0.25});
        }
        steps.push_back(s);
    }
    return steps;
}

// A copy of the layer's samples, unaffected by later edits, undo or redo. hasMask is kept apart
// from the bytes so that a missing mask counts as a difference in its own right.
struct Snapshot {
    bool hasMask = false;
    std::vector<std::uint8_t> mask;
    std::vector<std::vector<std::uint8_t>> colours;
    // Compares bytes with no tolerance: undo and redo must restore the layer exactly, for float
    // layers too.
    bool operator==(const Snapshot& o) const
    {
        return hasMask == o.hasMask && mask == o.mask && colours == o.colours;
    }
};

// A channel's samples in its own element type, as bytes.
std::vector<std::uint8_t> samples(const DS::DataChannel& ch)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()) * std::size_t(ch.elementSize()));
    DS::getData(ch, ch.rect(), v.data(), 0);
    return v;
}

Snapshot snapshot(const BrushStrokeDoc& d)
{
    Snapshot s;
    if (const auto& mask = d.ws->GetDocument()->FindLayer(BrushStrokeDoc::kForeground)->GetMask()) {
        s.hasMask = true;
        s.mask = samples(*mask);
    }
    // The order red, green, blue, alpha must match the names in firstDifference.
    for (int id : {DS::kChRed, DS::kChGreen, DS::kChBlue, DS::kChAlpha})
        s.colours.push_back(samples(*d.layerPixels().getChannel(id)));
    return s;
}

// The first differing position, for the failure message.
std::string firstDifference(const Snapshot& a, const Snapshot& b)
{
    std::ostringstream o;
    auto at = [&](const char* what, const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y) {
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (x[i] != y[i]) {
                // Turns a byte index into a pixel index for any element size. In a 16-bit channel
                // of 30720 bytes, byte 323 gives 323 * 15360 / 30720 = 161, which is pixel (1, 1).
                // Multiplying first matters, as the integer division would otherwise cut to 0.
                const std::size_t px = i * std::size_t(kSize.width) * std::size_t(kSize.height) / x.size();
                o << what << " at (" << px % std::size_t(kSize.width) << "," << px / std::size_t(kSize.width)
                  << ") byte " << int(x[i]) << " vs " << int(y[i]);
                return true;
            }
        return false;
    };
    // Checked first, because the byte loop finds nothing to compare when one of the masks is
    // empty.
    if (a.hasMask != b.hasMask)
        return "mask presence";
    if (at("mask", a.mask, b.mask))
        return o.str();
    const char* names[] = {"red", "green", "blue", "alpha"};
    for (std::size_t c = 0; c < a.colours.size(); ++c)
        if (at(names[c], a.colours[c], b.colours[c]))
            return o.str();
    return "none";
}

// Sets each tool setting a Step carries, so none is left over from the stroke before. The kind,
// the points and applyEvery are passed with the stroke itself.
void configure(BrushTool& t, const Step& s)
{
    t.setPenSize(s.size);
    t.setPenHard(s.hard);
    t.setPenOpacity(s.opacity);
    t.setBlurRadius(s.blur);
    t.setMode(s.mode);
    t.setSampling(s.sampling);
    t.setEraseDecont(s.erasedecont);
    t.setDecont(s.decont);
    t.setMagicLab(s.lab);
    t.setMagicWeight(s.weight);
    t.setTolerance(s.tolerance);
    t.setThresholds(s.threshold, s.transition);
    t.setAlphaPower(s.power);
}

// A stroke the user cancels after its first update.
void cancelledStroke(BrushStrokeDoc& d, const Step& s)
{
    using Orvik::ThreadTool;
    d.tool.setToolId(s.kind);
    // Needs at least one point; randomSteps gives between one and six.
    ThreadTool::StrokeEvent e{s.kind, ThreadTool::kPress, s.points.front(), 0};
    d.report(ThreadTool::kStrokeBegins, e);
    d.tool.DrawOne(e);
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        const ThreadTool::StrokeEvent next{s.kind, ThreadTool::kMove, s.points[i], 0};
        // Without an open transaction there is nothing to draw into, yet e still moves on, so the
        // next segment and the closing report use the latest point.
        if (d.tool.transactionOpen())
            d.tool.DrawPair(e, next);
        e = next;
    }
    // Applies once and reports the results before cancelling, so the cancel has to take back a
    // layer update and not just a pending stroke.
    if (d.tool.transactionOpen()) {
        d.tool.Apply(s.kind);
        d.report(ThreadTool::kResultsReady, e);
    }
    d.report(ThreadTool::kStrokeCancelled, e);
}

// Settings are applied for cancelled strokes as well, so the next step starts from a tool whose
// settings have changed.
void runStroke(BrushStrokeDoc& d, const Step& s)
{
    configure(d.tool, s);
    if (s.op == Op::Stroke)
        d.stroke(s.kind, s.points, s.applyEvery);
    else
        cancelledStroke(d, s);
}

// Plays the steps, checking each against the history model; returns the
// final layer, or stops at the first mismatch. path gets the steps whose
// strokes made the states up to the final position.
Snapshot play(const std::vector<Step>& steps, BrushStrokeDoc& d, std::vector<std::size_t>& path)
{
    // states[0] is the untouched layer and pos the current place in the list. madeBy runs
    // parallel, naming the step behind each state; its first entry is a filler, as no step made
    // the start.
    std::vector<Snapshot> states{snapshot(d)};
    std::vector<std::size_t> madeBy{0};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.op) {
        case Op::Undo:
            // The workspace and the model must agree on whether an undo is possible: it is refused
            // exactly at position 0.
            if (d.ws->CanUndo()) {
                EXPECT_GT(pos, 0u);
                d.ws->Undo();
                // EXPECT_GT does not stop the test, so this keeps the unsigned pos from wrapping
                // below zero after a failure.
                if (pos > 0)
                    --pos;
            } else {
                EXPECT_EQ(pos, 0u);
            }
            break;
        case Op::Redo:
            if (d.ws->CanRedo()) {
                EXPECT_LT(pos + 1, states.size());
                d.ws->Redo();
                if (pos + 1 < states.size())
                    ++pos;
            } else {
                EXPECT_EQ(pos + 1, states.size());
            }
            break;
        case Op::Detach:
            // Leaves pos alone: the comparison after the switch then requires that detaching
            // changed nothing in the layer.
            d.tool.DetachWindow();
            break;
        case Op::Stroke:
        case Op::Cancelled: {
            // The same stroke by a new tool first, then undone: what this
            // tool kept from earlier strokes never changes a stroke's result.
            Snapshot probed;
            if (s.op == Op::Stroke) {
                const auto start = d.ws->UndoTree().CurrentState().document;
                BrushTool fresh;
                d.attach(fresh);
                configure(fresh, s);
                BrushStrokeDoc::stroke(fresh, s.kind, s.points, s.applyEvery);
                probed = snapshot(d);
                // Undoes only when the probe left a state; otherwise the undo would take back an
                // earlier stroke and put the model out of step.
                if (d.ws->UndoTree().CurrentState().document != start)
                    d.ws->Undo();
            }
            // Taken after the probe is undone, so a changed document below can only come from this
            // tool's stroke.
            const auto before = d.ws->UndoTree().CurrentState().document;
            runStroke(d, s);
            if (s.op == Op::Stroke) {
                EXPECT_TRUE(snapshot(d) == probed) << "a new tool gives another layer: " << firstDifference(snapshot(d), probed);
            }
            EXPECT_FALSE(d.ws->IsInTransaction());
            EXPECT_FALSE(d.tool.transactionOpen());
            if (d.ws->UndoTree().CurrentState().document != before) {
                EXPECT_EQ(s.op, Op::Stroke) << "a cancelled stroke left a state";
                // A stroke after undos drops the states that could be redone. With five states and
                // pos 2, three are kept, the new one becomes the fourth and pos moves to 3.
                states.resize(pos + 1);
                madeBy.resize(pos + 1);
                states.push_back(snapshot(d));
                madeBy.push_back(i);
                ++pos;
                EXPECT_FALSE(d.ws->CanRedo());
            }
            break;
        }
        }
        // Runs after every kind of step, so strokes without a new state, cancelled strokes and
        // detaches are held to the unchanged layer too.
        const Snapshot now = snapshot(d);
        if (!(now == states[pos])) {
            ADD_FAILURE() << "layer differs from history position " << pos << ": "
                          << firstDifference(now, states[pos]);
            // Later steps would start from a wrong layer and add only noise. path is not filled on
            // this way out.
            return now;
        }
    }
    // Skips the filler and takes the makers of states 1 to pos; with pos 3 that is madeBy[1] to
    // madeBy[3]. Undone strokes beyond pos are left out.
    path.assign(madeBy.begin() + 1, madeBy.begin() + std::ptrdiff_t(pos) + 1);
    // Undo everything, then redo everything.
    while (d.ws->CanUndo())
        d.ws->Undo();
    EXPECT_TRUE(snapshot(d) == states.front()) << "after undoing all: " << firstDifference(snapshot(d), states.front());
    while (d.ws->CanRedo())
        d.ws->Redo();
    // Redoing everything ends at the newest state, which may lie beyond pos.
    EXPECT_TRUE(snapshot(d) == states.back()) << "after redoing all: " << firstDifference(snapshot(d), states.back());
    // Returned from the model, because the document now stands at the newest state and not at pos.
    return states[pos];
}

void check(const std::vector<Step>& steps, int type)
{
    // Three equal documents: two play the full sequence, the third just the strokes listed in
    // path.
    BrushStrokeDoc first(kSize, bands, type), again(kSize, bands, type), direct(kSize, bands, type);
    std::vector<std::size_t> path, pathAgain;
    const Snapshot a = play(steps, first, path);
    const Snapshot b = play(steps, again, pathAgain);
    // Equal results here show that the outcome depends on the steps alone.
    EXPECT_TRUE(a == b) << "replay differs: " << firstDifference(a, b);
    // Only the strokes that made the final state, without the undone ones,
    // cancels and detaches between them: a stroke's result depends on the
    // layer it starts from, not on what the tool did before.
    // Each on a new tool: what one stroke leaves in the tool never shows
    // in the next.
    for (std::size_t i : path) {
        BrushTool fresh;
        direct.attach(fresh);
        configure(fresh, steps[i]);
        BrushStrokeDoc::stroke(fresh, steps[i].kind, steps[i].points, steps[i].applyEvery);
    }
    const Snapshot c = snapshot(direct);
    EXPECT_TRUE(a == c) << "the strokes alone give another layer: " << firstDifference(a, c);
}


TEST(BrushSequence, SeededSequencesKeepTheHistoryExact)
{
    // ORVIK_BRUSH_SEQ="first count length" hunts further seeds locally.
    unsigned first = 1, count = 6;
    int length = 24;
    // "7 20 40" runs seeds 7 to 26 with 40 steps each. A shorter string such as "7" leaves the
    // remaining values at their defaults.
    if (const char* env = std::getenv("ORVIK_BRUSH_SEQ"))
        std::istringstream(env) >> first >> count >> length;
    const int types[] = {DS::kTypeUInt8, DS::kTypeUInt16, DS::kTypeFloat};
    for (unsigned seed = first; seed < first + count; ++seed) {
        const std::vector<Step> steps = randomSteps(seed, length);
        // The type follows from the seed, so a single seed reproduces a failure. Seeds 1 to 6 give
        // each of the three types twice.
        const int type = types[seed % 3];
        SCOPED_TRACE("seed " + std::to_string(seed) + " type " + std::to_string(type) + "\n" + describe(steps));
        check(steps, type);
        // Stops after the first failing seed, which keeps the report to one sequence.
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace brushSequence
