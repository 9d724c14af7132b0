// Seeded random sequences of rectangle and ellipse selections in every
// mode, selection drags, arrow-key nudges, undo and redo on a shown image
// window, checked against a model of the history: every undo and redo
// lands exactly on the selection first seen at that position, and the
// steps of the final state alone on a fresh window give the same selection.
#include "SelectionToolFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik;
using Orvik::Test::SelectionToolFixture;

namespace selectionSequence {

// Shared by randomSteps, which draws its points from it, and Window, which makes the document that
// large; the two have to agree for points to fall on and around the image.
constexpr ISize kSize{160, 96};

enum class Op { Shape, Nudge, Undo, Redo };

// One user action. Undo and Redo read no other field, Nudge reads key, and Shape reads the rest.
// The default mode 0 is New, which the short drags in randomSteps rely on.
struct Step {
    Op op = Op::Shape;
    int mode = 0, feather = 0;
    bool antialias = true;
    int key = Qt::Key_Left;
    IPoint from, to;
};

// Goes into the failure trace, so that a failing random sequence can be read and written out again
// as fixed steps.
std::string describe(const std::vector<Step>& steps)
{
    std::ostringstream o;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        o << "  " << i << ": ";
        switch (s.op) {
        case Op::Undo: o << "undo\n"; break;
        case Op::Redo: o << "redo\n"; break;
        // The stream is set back to decimal, or the numbers of later steps would print in hex.
        case Op::Nudge: o << "nudge key " << std::hex << s.key << std::dec << "\n"; break;
        case Op::Shape:
            o << "shape mode " << s.mode << " feather " << s.feather << " antialias " << s.antialias << " ("
              << s.from.x << "," << s.from.y << ")-(" << s.to.x << "," << s.to.y << ")\n";
            break;
        }
    }
    return o.str();
}

// The same seed gives the same steps as long as the order and number of draws stay as they are; an
// added or removed uni() call shifts everything after it. The standard leaves the distribution's
// algorithm open, so another standard library may give other steps.
std::vector<Step> randomSteps(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step s;
        const int r = uni(0, 99);
        // Of a hundred draws, 20 undo, 10 redo, 8 nudge, 14 make a short drag and 48 a free shape.
        if (r < 20) {
            s.op = Op::Undo;
        } else if (r < 30) {
            s.op = Op::Redo;
        } else if (r < 38) {
            s.op = Op::Nudge;
            const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            s.key = keys[uni(0, 3)];
            uni(0, 2); // keeps the recorded seeds' sequences
        } else if (r < 52) {
            // A short New-mode drag: a move where it presses on the selection.
            s.from = {uni(0, kSize.width - 1), uni(0, kSize.height - 1)};
            s.to = {s.from.x + uni(-25, 25), s.from.y + uni(-25, 25)};
        } else {
            s.mode = uni(0, 3);
            // Three shapes in four have no feather; the others get 1 to 12.
            s.feather = uni(0, 3) ? 0 : uni(1, 12);
            s.antialias = uni(0, 1);
            // Points may lie up to 20 pixels outside the image, so clipped and fully outside
            // shapes occur too. Braced lists evaluate left to right, which fixes that x is drawn
            // before y.
            s.from = {uni(-20, kSize.width + 20), uni(-20, kSize.height + 20)};
            s.to = {uni(-20, kSize.width + 20), uni(-20, kSize.height + 20)};
        }
        steps.push_back(s);
    }
    return steps;
}

// The comparison is exact, including the offset and the channel's rectangle, so equal pixels
// stored at another offset count as a difference.
struct Snapshot {
    bool has = false;
    DPoint offset;
    IRect rect;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Snapshot& o) const
    {
        return has == o.has && offset.x == o.offset.x && offset.y == o.offset.y && rect == o.rect &&
               bytes == o.bytes;
    }
};

// An empty selection and none are the same to the user.
Snapshot snapshot(const SelectionToolFixture& f)
{
    Snapshot s;
    const Document::Selection* sel = f.selection();
    // Returns the default Snapshot, so every kind of nothing selected compares equal, whatever
    // offset or channel is left.
    if (!sel || !sel->Channel() || sel->CurrentBounds().isEmpty())
        return s;
    s.has = true;
    s.offset = sel->GetOffset();
    s.rect = sel->Channel()->rect();
    s.bytes.resize(std::size_t(s.rect.width()) * std::size_t(s.rect.height()));
    DataStorage::getData(*sel->Channel(), s.rect, s.bytes.data(), 0);
    return s;
}

// Short text for failure messages. The sum is just a hint: two masks may differ and still print
// alike.
std::string show(const Snapshot& s)
{
    std::ostringstream o;
    if (!s.has)
        return "none";
    int sum = 0;
    for (std::uint8_t b : s.bytes)
        sum += b;
    o << "offset (" << s.offset.x << "," << s.offset.y << ") rect " << s.rect.left << "," << s.rect.top << ","
      << s.rect.right << "," << s.rect.bottom << " sum " << sum;
    return o.str();
}

// Adds what the plain fixture leaves out: the tool hears of workspace changes. Undo and redo in
// runStep go straight to the workspace, and this signal is how the tool learns of them.
struct Window {
    SelectionToolFixture f;
    explicit Window(int kind) : f(kind, kSize)
    {
        QObject::connect(f.ws.get(), &Document::WorkSpace::WorkSpaceChanges, f.tool.get(),
                         &ShapeSelectionTool::OnWorkSpaceChanges);
    }
};

void runStep(SelectionToolFixture& f, const Step& s)
{
    switch (s.op) {
    case Op::Undo:
        f.ws->Undo();
        break;
    case Op::Redo:
        f.ws->Redo();
        break;
    case Op::Nudge:
        f.key(s.key, true);
        f.key(s.key, false);
        break;
    case Op::Shape: {
        f.tool->SetMode(s.mode, false);
        ToolParameterMap map;
        map.insert(QStringLiteral("Feather"), s.feather);
        map.insert(QStringLiteral("Antialias"), s.antialias);
        f.tool->setToolParameters(map);
        f.drag(f.view(s.from.x, s.from.y), f.view(s.to.x, s.to.y));
        // The shape is merged by a job that reports through the event loop, so a snapshot taken
        // before it settles could still show the old selection.
        f.settleJob();
        // Moves the clock past the guard's 500 ms, so that the next step's press is not blocked.
        f.clockMs += 1000;
        break;
    }
    }
    QApplication::processEvents();
}

// Plays the steps while modelling the history: states[n] is the selection at position n, madeBy[n]
// the step that made it, and pos the current position. Shape, shape, undo, shape ends with pos 2
// and madeBy {0, 0, 3}, so path becomes {0, 3}. Returns the selection at the final position.
Snapshot play(const std::vector<Step>& steps, int kind, SelectionToolFixture& f, std::vector<std::size_t>& path)
{
    std::vector<Snapshot> states{snapshot(f)};
    // The first entry is a filler that keeps both vectors the same length; no step made the
    // initial state, and path skips it.
    std::vector<std::size_t> madeBy{0};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // The same step by a new tool on a window showing this document: what
        // the tool kept from earlier steps never changes an edit's outcome.
        Snapshot probed;
        if (s.op == Op::Shape || s.op == Op::Nudge) {
            // Runs ahead of the real step, since it has to start from the document as it is before
            // that step.
            Window probe(kind);
            probe.f.ws->SetDocument(f.ws->GetDocument());
            probe.f.ws->SetActiveLayers(f.ws->GetActiveLayers());
            probe.f.tool->RefreshSelection();
            runStep(probe.f, s);
            probed = snapshot(probe.f);
        }
        const auto before = f.ws->UndoTree().CurrentState().document;
        const bool couldUndo = f.ws->CanUndo(), couldRedo = f.ws->CanRedo();
        runStep(f, s);
        if (s.op == Op::Shape || s.op == Op::Nudge) {
            EXPECT_TRUE(snapshot(f) == probed) << "a new tool gives " << show(probed) << ", this one " << show(snapshot(f));
        }
        EXPECT_FALSE(f.ws->IsInTransaction());
        if (s.op == Op::Undo) {
            // An undo must be possible exactly when the model is past its first position. EXPECT
            // does not stop the test, so the condition below also checks pos and keeps it from
            // wrapping below zero.
            EXPECT_EQ(couldUndo, pos > 0);
            if (couldUndo && pos > 0)
                --pos;
        } else if (s.op == Op::Redo) {
            EXPECT_EQ(couldRedo, pos + 1 < states.size());
            if (couldRedo && pos + 1 < states.size())
                ++pos;
        } else if (f.ws->UndoTree().CurrentState().document != before) {
            // A changed document means a new history state. An edit made after undos discards the
            // redo branch, so everything beyond pos goes before the new entry is added.
            states.resize(pos + 1);
            madeBy.resize(pos + 1);
            states.push_back(snapshot(f));
            madeBy.push_back(i);
            ++pos;
        }
        const Snapshot now = snapshot(f);
        // Also holds for steps that made no state: they must leave the selection as it was. After
        // a mismatch the run stops, because later steps would just repeat it.
        if (!(now == states[pos])) {
            ADD_FAILURE() << "selection differs from history position " << pos << ": " << show(now) << " vs "
                          << show(states[pos]);
            return now;
        }
    }
    // Takes entries 1 to pos. States beyond pos were undone and do not belong to the final
    // selection.
    path.assign(madeBy.begin() + 1, madeBy.begin() + std::ptrdiff_t(pos) + 1);
    while (f.ws->CanUndo())
        f.ws->Undo();
    EXPECT_TRUE(snapshot(f) == states.front()) << "after undoing all: " << show(snapshot(f));
    // Redoing everything may run past pos to the newest state, so the result is compared with
    // states.back(), while the function returns states[pos] and not the current selection.
    while (f.ws->CanRedo())
        f.ws->Redo();
    EXPECT_TRUE(snapshot(f) == states.back()) << "after redoing all: " << show(snapshot(f));
    return states[pos];
}

// Plays the sequence twice on fresh windows to show that it repeats exactly, then runs just the
// steps in path on a third. That last run has no undo or redo, so a difference there means undone
// steps left a trace.
void check(const std::vector<Step>& steps, int kind)
{
    std::vector<std::size_t> path, unused;
    Snapshot a, b;
    {
        Window w(kind);
        a = play(steps, kind, w.f, path);
    }
    {
        Window w(kind);
        b = play(steps, kind, w.f, unused);
    }
    EXPECT_TRUE(a == b) << "replay differs: " << show(a) << " vs " << show(b);
    Window direct(kind);
    for (std::size_t i : path)
        runStep(direct.f, steps[i]);
    const Snapshot c = snapshot(direct.f);
    EXPECT_TRUE(a == c) << "the edits alone give another selection: " << show(a) << " vs " << show(c);
}


// Short sequences: ones that once failed, and an undo under a move.
TEST(SelectionSequence, FoundSequencesKeepTheHistoryExact)
{
    // Fills a Step by hand; op stays at its default, Shape.
    auto shape = [](int mode, int feather, bool antialias, IPoint from, IPoint to) {
        Step s;
        s.mode = mode, s.feather = feather, s.antialias = antialias, s.from = from, s.to = to;
        return s;
    };
    Step undo;
    undo.op = Op::Undo;
    Step nudgeDown;
    nudgeDown.op = Op::Nudge;
    nudgeDown.key = Qt::Key_Down;
    struct Case {
        const char* name;
        int kind;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // A drag of the selection snapped its press from the previous shape's
        // press, so a shape that changed nothing moved the next drag by a pixel.
        {"MoveAfterAShapeThatChangedNothing",
         1,
         {shape(3, 0, false, {-10, 24}, {153, -15}), nudgeDown, shape(2, 0, true, {138, 18}, {110, 12}),
          shape(3, 0, false, {176, 36}, {177, 96}), shape(0, 10, false, {144, 2}, {50, 17})}},
        // After the undo the press lands on the selection brought back: a move.
        {"DragOnASelectionBroughtBackByUndo",
         0,
         {shape(0, 0, false, {20, 20}, {60, 50}), shape(0, 0, false, {100, 40}, {140, 80}), undo,
          shape(0, 0, false, {40, 30}, {52, 36})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "\n" + describe(c.steps));
        check(c.steps, c.kind);
    }
}

TEST(SelectionSequence, SeededSequencesKeepTheHistoryExact)
{
    // ORVIK_SELECTION_SEQ="first count length" hunts further seeds locally.
    unsigned first = 1, count = 4;
    int length = 16;
    // Numbers left out keep their defaults: "7" runs seeds 7 to 10 with 16 steps each.
    if (const char* env = std::getenv("ORVIK_SELECTION_SEQ"))
        std::istringstream(env) >> first >> count >> length;
    for (unsigned seed = first; seed < first + count; ++seed) {
        const std::vector<Step> steps = randomSteps(seed, length);
        const int kind = int(seed % 2); // rectangle or ellipse
        SCOPED_TRACE("seed " + std::to_string(seed) + " kind " + std::to_string(kind) + "\n" + describe(steps));
        check(steps, kind);
        // The checks inside do not end the loop, so this stops at the first failing seed and keeps
        // its trace readable.
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace selectionSequence
