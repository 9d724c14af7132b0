// Seeded sequences through the refinement panel: row changes (also while a
// held run computes), strokes of each pen, undo and redo, switching Mask and
// Selection. Whatever the path, the document ends with what one quiet run
// of the final rows and marks gives, also after redoing to the tip; undo all
// gives the start marks and their result, redo all the tip's again; the same
// steps give the same bytes again.

#include "../StageHoldSupport.h"
#include "color/ColorXForm.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "masking/refine/RefineThread.h"
#include "RefineDocSupport.h"
#include "RefineThreadSupport.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace RefineSequenceTest {

using namespace Orvik;
using namespace Orvik::DataStorage;
using ns_RefineEdge::calcParams;

using RefineDocTest::kForeground;
constexpr ISize kSize{160, 96};

double ramp(double d) { return std::min(1.0, std::max(0.0, d)); }

// A warm disc with a soft rim and a cool bar on a grey gradient; the mask
// cuts the disc a little inside its rim and keeps the bar, the selection
// keeps the top rows.
struct SequenceDoc : RefineDocTest::RefineDoc {
    explicit SequenceDoc(bool withSelection)
    {
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(kSize.width, kSize.height);
        std::vector<std::uint8_t> px(std::size_t(kSize.width * kSize.height * 3));
        std::vector<std::uint8_t> mask(std::size_t(kSize.width * kSize.height));
        for (int y = 0; y < kSize.height; ++y)
            for (int x = 0; x < kSize.width; ++x) {
                const double disc = ramp((24.0 - std::hypot(x + 0.5 - 52, y + 0.5 - 48)) / 3.0);
                const double bar = ramp((x - 104.0) / 2.0) * ramp((140.0 - x) / 2.0) * ramp((y - 16.0) / 2.0) *
                                   ramp((84.0 - y) / 2.0);
                const double grey = 60 + x * 0.5;
                std::uint8_t* q = &px[std::size_t((y * kSize.width + x) * 3)];
                q[0] = std::uint8_t(std::lround(grey + disc * (230 - grey) + bar * (30 - grey)));
                q[1] = std::uint8_t(std::lround(grey + disc * (90 - grey) + bar * (120 - grey)));
                q[2] = std::uint8_t(std::lround(grey + disc * (40 - grey) + bar * (220 - grey)));
                const bool in = std::hypot(x + 0.5 - 52, y + 0.5 - 48) < 22.5 || (x >= 106 && x < 138 && y >= 18 &&
                                                                                   y < 82);
                mask[std::size_t(y * kSize.width + x)] = in ? 255 : 0;
            }
        addLayers(*doc.data(), kSize, px, [&](Document::RasterLayer& layer) {
            Document::ChannelPtr m = Document::ChannelPtr::make(kSize, kTypeUInt8);
            setData(*m.data(), m->rect(), mask.data(), 0);
            layer.SetMask(m);
        });
        if (withSelection) {
            Document::Selection::ptr_t selection(new Document::Selection);
            DataChannel channel(kSize, kTypeUInt8);
            channel.fillRectMax(IRect{0, 0, kSize.width, 40});
            selection.data()->SetChannel(Document::ChannelPtr::make(channel));
            selectionId = doc.data()->AddSelection(selection, 0, 0);
        }
        show(doc);
    }
};

std::vector<std::uint8_t> bytesOf(const DataChannel& c) { return RefineDocTest::channelBytes(c); }

std::vector<std::uint8_t> bytesOf(const PixelPlane& p)
{
    std::vector<std::uint8_t> out;
    for (int id : {kChRed, kChGreen, kChBlue}) {
        const auto c = bytesOf(*p.getChannel(id));
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

bool emptyMarks(const DataChannel& c)
{
    return c.width() <= 0 || c.height() <= 0 || DataChannel::dataBounds(c, c.rect()).isEmpty();
}

// What the document holds after the panel settled.
struct Outcome {
    std::vector<std::uint8_t> mask, selection, colours;
    bool operator==(const Outcome& o) const
    {
        return mask == o.mask && selection == o.selection && colours == o.colours;
    }
    // The parts that differ, for the failure message.
    std::string diff(const Outcome& o) const
    {
        return std::string(mask != o.mask ? "mask " : "") + (selection != o.selection ? "selection " : "") +
               (colours != o.colours ? "colours " : "");
    }
};

// One quiet run on a fresh thread of the rows and marks the panel shows now,
// written as the panel writes it into a fresh copy of the document's start.
Outcome quietOutcome(RefineEdgeUI& panel, const SequenceDoc& doc, const Outcome& start)
{
    calcParams p = panel.readParams();
    const MarkSnapshot marks = panel.brushTools().currentMarks();
    p.noStrokes = emptyMarks(marks.red) && emptyMarks(marks.blue) ? 1 : 0;
    p.strokeVersion = panel.brushTools().currentStateId();
    ns_RefineEdge::calcThread t;
    t.setSourceImage(doc.original());
    DataChannel alpha(kSize, kTypeUInt8);
    setData(alpha, alpha.rect(), p.maskMode ? start.mask.data() : start.selection.data(), 0);
    t.setSourceAlpha(alpha);
    t.setMarks(marks.red, marks.blue, p.strokeVersion);
    t.request(p);
    t.start();
    t.waitForEnd();
    Outcome out = start;
    const bool changed = t.hasResult();
    if (changed)
        (p.maskMode ? out.mask : out.selection) = bytesOf(t.resultAlpha());
    if (changed && p.maskMode && (p.desaturate || p.decontamination) && !t.resultColours().getChannels().isEmpty())
        out.colours = bytesOf(t.resultColours());
    return out;
}

Outcome outcomeOf(const SequenceDoc& doc)
{
    Outcome o;
    o.mask = bytesOf(doc.mask());
    if (doc.selectionId)
        o.selection = bytesOf(doc.selection());
    o.colours = bytesOf(doc.pixels());
    return o;
}

using MaskingTest::StageHold;

class Sequence {
public:
    Sequence(RefineEdgeUI& panel, SequenceDoc& doc, unsigned seed) : panel_(panel), doc_(doc), rng_(seed) {}

    std::string log;

    void settle()
    {
        const auto idle = [this] {
            return panel_.calculationIdle() && !panel_.calculation().isRunning() && !panel_.calculation().needsRun();
        };
        // Twice: a queued recalculation (a stroke's, an undo's) may start a run after the first.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(OrvikTest::waitUntil(idle)) << "the calculation never became idle";
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(OrvikTest::waitUntil(idle)) << "the calculation never became idle";
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void rowEdit()
    {
        Ui_RefineEdgeUIClass& ui = panel_.form();
        std::ostringstream s;
        seen_.push_back(panel_.readParams());
        switch (pick(0, 8)) {
        case 8: {
            // Back to rows shown before, as one change.
            calcParams p = seen_[std::size_t(pick(0, int(seen_.size()) - 1))];
            p.maskMode = panel_.readParams().maskMode;
            panel_.setParams(p);
            panel_.paramChanged();
            s << "back to t" << p.thresDrop << "/" << p.transDrop << " r" << p.edgeRadius << " s" << p.smooth
              << " f" << p.feather << " c" << p.contrast << " sh" << p.shift << " d" << p.desaturate;
            break;
        }
        case 0: {
            const int thres = pick(-10, 95);
            const int trans = std::min(100, thres + pick(5, 60));
            ui.vThresTrans->setValues(thres, trans);
            emit ui.vThresTrans->valueChanged(thres, trans);
            s << "thres/trans " << thres << "/" << trans;
            break;
        }
        case 1: {
            static const int radii[] = {0, 0, 1, 3, 7, 12, 250};
            const int r = radii[pick(0, 6)];
            ui.pwrEdgeRadius->setValue(r);
            emit ui.pwrEdgeRadius->valueChanged(r);
            s << "radius " << r;
            break;
        }
        case 2: {
            static const double feathers[] = {0.0, 0.1, 0.5, 1.3, 4.0};
            const double f = feathers[pick(0, 4)];
            ui.vFeather->setValue(f);
            emit ui.vFeather->valueChanged(f);
            s << "feather " << f;
            break;
        }
        default: {
            struct Row {
                OrvikParam* row;
                const char* name;
                int lo, hi;
            } rows[] = {{ui.vSmooth, "smooth", 0, 12},
                        {ui.vContrast, "contrast", 0, 100},
                        {ui.vShift, "shift", -100, 100},
                        {ui.vDesaturate, "desaturate", 0, 100},
                        {ui.vSmooth, "smooth", 0, 1}};
            const Row& r = rows[pick(0, 4)];
            const int v = pick(0, 3) == 0 ? 0 : pick(r.lo, r.hi);
            r.row->setIntValue(v);
            emit r.row->valueChanged(v);
            s << r.name << " " << v;
            break;
        }
        }
        log += s.str() + "; ";
    }

    // A stroke of one of the three pens, through the stroke thread.
    void stroke()
    {
        static const int pens[] = {ToolUtils::MinusTool, ToolUtils::PlusTool, ToolUtils::EraseTool};
        static const char* names[] = {"red", "blue", "erase"};
        const int which = pick(0, 2);
        ToolUtils& tools = panel_.brushTools();
        tools.penSettings(pens[which]).size = pick(10, 40);
        tools.penSettings(pens[which]).hard = pick(0, 100);
        tools.selectPen(pens[which]);
        QSignalSpy changed(&tools, &ToolUtils::UndoRedoChanged);
        QPointF at(pick(0, kSize.width - 1), pick(0, kSize.height - 1));
        std::ostringstream s;
        s << names[which] << " stroke s" << tools.penSettings(pens[which]).size << " h"
          << tools.penSettings(pens[which]).hard << " (" << at.x() << "," << at.y() << ")";
        tools.pen_key_pressed(true, at);
        for (int i = pick(0, 3); i > 0; --i) {
            const QPointF to(pick(0, kSize.width - 1), pick(0, kSize.height - 1));
            tools.pen_mouse_moved(at, to);
            s << "-(" << to.x() << "," << to.y() << ")";
            at = to;
        }
        tools.pen_key_pressed(false, at);
        log += s.str() + "; ";
        ASSERT_TRUE(OrvikTest::waitUntil([&] {
            return tools.penEffect().recordCount() == 0 && tools.strokeThread().isIdle() && changed.count() > 0;
        })) << "the stroke never reached the history";
    }

    void undoRedo()
    {
        if (pick(0, 1) == 0 && panel_.canUndo()) {
            panel_.doUndo();
            log += "undo; ";
        } else if (panel_.canRedo()) {
            panel_.doRedo();
            log += "redo; ";
        }
    }

    void switchData()
    {
        if (!doc_.selectionId)
            return;
        Ui_RefineEdgeUIClass& ui = panel_.form();
        if (ui.btnUseMask->isChecked())
            ui.btnUseSelect->click();
        else
            ui.btnUseMask->click();
        log += ui.btnUseMask->isChecked() ? "to mask; " : "to selection; ";
    }

    // Row changes while a run is held at a stage: they only restart it.
    // The run held is the one the first change starts (the panel is idle
    // before), and the draws do not depend on whether it held, so that the
    // same seed takes the same steps.
    void heldEdits(StageHold& hold)
    {
        settle();
        const int n = pick(1, 4);
        const int more = pick(1, 3);
        hold.arm(n);
        const auto opener = hold.openOnExit();
        log += "[hold at stage " + std::to_string(n) + ": ";
        rowEdit();
        // The run's end is handled by events (its finished call blocks it).
        bool held = false;
        ASSERT_TRUE(OrvikTest::waitUntil([&] {
            held = hold.held();
            return held || (panel_.calculationIdle() && !panel_.calculation().isRunning());
        }));
        log += held ? "held: " : "not held: ";
        for (int i = more; i > 0; --i)
            rowEdit();
        log += "] ";
    }

    void step(StageHold& hold)
    {
        switch (pick(0, 10)) {
        case 0:
        case 1:
        case 2:
            rowEdit();
            break;
        case 3:
        case 4:
            heldEdits(hold);
            break;
        case 5:
        case 6:
            stroke();
            break;
        case 7:
            undoRedo();
            break;
        case 8:
            switchData();
            break;
        case 9:
            QCoreApplication::processEvents();
            log += "events; ";
            break;
        default:
            // Reset All: default rows, no marks, a new history.
            panel_.form().btnDefault->click();
            log += "reset all; ";
            break;
        }
    }

private:
    RefineEdgeUI& panel_;
    SequenceDoc& doc_;
    std::mt19937 rng_;
    std::vector<calcParams> seen_;
};

struct SequenceRun {
    Outcome end, tip, undone, redone;
    std::string log;
};

// Connects the panel to doc, its calculation held by hold when armed.
void connectPanel(RefineEdgeUI& panel, SequenceDoc& doc, StageHold& hold)
{
    panel.setPollInterval(std::chrono::milliseconds(1));
    panel.calculation().stageHook = hold.hook();
    panel.OnConnect(&doc.data, nullptr);
    // No window: the stroke thread starts as a window would start it.
    panel.brushTools().attachToWindow(nullptr);
}

void disconnectPanel(RefineEdgeUI& panel, bool ok)
{
    panel.OnDisconnect(ok);
    panel.calculation().stageHook = nullptr;
}

// Runs the seed's steps on a fresh document and panel, checking the
// invariants as it goes; returns what the document held at each check.
SequenceRun runSequence(unsigned seed, int steps)
{
    SequenceRun run;
    SequenceDoc doc(seed % 2 == 0);
    const Outcome start = outcomeOf(doc);
    RefineEdgeUI panel;
    StageHold hold;
    connectPanel(panel, doc, hold);
    Sequence seq(panel, doc, seed);
    for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i)
        seq.step(hold);
    run.log = seq.log;
    const std::string trace = "seed " + std::to_string(seed) + ": " + seq.log;
    if (seed % 3 == 1) {
        // OK with a run or a recalculation possibly still going: what is
        // committed is the result of the rows and marks shown.
        const Outcome wanted = quietOutcome(panel, doc, start);
        disconnectPanel(panel, true);
        run.end = outcomeOf(doc);
        EXPECT_TRUE(run.end == wanted) << "OK: " << run.end.diff(wanted) << "; " << trace;
        return run;
    }
    // Settled, the document holds what one quiet run of the rows and marks shown gives.
    const auto settledIsQuiet = [&](Outcome& got, const char* where) {
        seq.settle();
        got = outcomeOf(doc);
        const Outcome wanted = quietOutcome(panel, doc, start);
        EXPECT_TRUE(got == wanted) << where << ": " << got.diff(wanted) << "; " << trace;
    };
    settledIsQuiet(run.end, "at the end");

    while (panel.canRedo())
        panel.doRedo();
    settledIsQuiet(run.tip, "at the tip");
    const MarkSnapshot tip = panel.brushTools().currentMarks();

    while (panel.canUndo())
        panel.doUndo();
    settledIsQuiet(run.undone, "undo all");
    EXPECT_TRUE(emptyMarks(panel.brushTools().currentMarks().red) &&
                emptyMarks(panel.brushTools().currentMarks().blue))
        << "undo all; " << trace;

    while (panel.canRedo())
        panel.doRedo();
    seq.settle();
    run.redone = outcomeOf(doc);
    const MarkSnapshot back = panel.brushTools().currentMarks();
    EXPECT_EQ(bytesOf(back.red), bytesOf(tip.red)) << "redo all; " << trace;
    EXPECT_EQ(bytesOf(back.blue), bytesOf(tip.blue)) << "redo all; " << trace;
    EXPECT_TRUE(run.redone == run.tip) << "redo all; " << trace;

    disconnectPanel(panel, false);
    EXPECT_TRUE(outcomeOf(doc) == start) << "cancel; " << trace;
    return run;
}

// Short paths, each for a fault it once showed.
TEST(RefineEdgeSequence, NamedPaths)
{
    struct Case {
        const char* name;
        bool selection;
        std::function<void(RefineEdgeUI&, StageHold&, std::function<void()> settle)> steps;
    };
    const auto edit = [](OrvikParam* row, int v) {
        row->setIntValue(v);
        emit row->valueChanged(v);
    };
    // The run start() begins is held at its first stage (of the kind given) while during() runs.
    const auto held = [](StageHold& hold, const std::function<void()>& start, const std::function<void()>& during,
                         int stage = -1) {
        hold.arm(1, stage);
        const auto opener = hold.openOnExit();
        start();
        ASSERT_TRUE(OrvikTest::waitUntil([&] { return hold.held(); })) << "the run never held";
        during();
    };
    const Case cases[] = {
        // The row goes back to the finished value while its change computes:
        // the run ends without a result, and the change made again must run.
        {"back and forth while running", false,
         [&](RefineEdgeUI& panel, StageHold& hold, std::function<void()> settle) {
             edit(panel.form().vSmooth, 3);
             settle();
             held(hold, [&] { edit(panel.form().vSmooth, 6); }, [&] { edit(panel.form().vSmooth, 3); });
             settle();
             edit(panel.form().vSmooth, 6);
         }},
        // Desaturation switched off while its stage runs, with another row:
        // the colours it wrote must not stay in the next result.
        {"desaturation off during its stage", false,
         [&](RefineEdgeUI& panel, StageHold& hold, std::function<void()> settle) {
             edit(panel.form().vSmooth, 3);
             settle();
             held(
                 hold, [&] { edit(panel.form().vDesaturate, 64); },
                 [&] {
                     edit(panel.form().vDesaturate, 0);
                     edit(panel.form().vContrast, 10);
                 },
                 ns_RefineEdge::eStageDecontame);
         }},
        // The soft rim desaturated, then made hard again with desaturation
        // still on: the rim pixels no longer treated must get their colours back.
        {"desaturated rim made hard", false,
         [&](RefineEdgeUI& panel, StageHold&, std::function<void()> settle) {
             edit(panel.form().vSmooth, 3);
             edit(panel.form().vDesaturate, 64);
             settle();
             edit(panel.form().vSmooth, 0);
         }},
        // A switch of the data right after a mark change, whose recalculation
        // is still queued: the switch's waits and document edits must not
        // start a run on half-switched input.
        {"switch right after a mark change", true,
         [&](RefineEdgeUI& panel, StageHold&, std::function<void()> settle) {
             panel.form().btnUseMask->click();
             edit(panel.form().vDesaturate, 57);
             settle();
             DataPyramid& blue = panel.brushTools().blueMarks();
             blue.level(0).channelForWrite(blue.level(0).rect(), kChIndexed)->fillRectMax(IRect{20, 20, 90, 70});
             panel.brushTools().pushHistory();
             panel.form().btnUseSelect->click();
             DataPyramid& red = panel.brushTools().redMarks();
             red.level(0).channelForWrite(red.level(0).rect(), kChIndexed)->fillRectMax(IRect{100, 10, 150, 90});
             panel.brushTools().pushHistory();
             panel.form().btnUseMask->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceDoc doc(c.selection);
        const Outcome start = outcomeOf(doc);
        RefineEdgeUI panel;
        StageHold hold;
        connectPanel(panel, doc, hold);
        Sequence seq(panel, doc, 0);
        c.steps(panel, hold, [&seq] { seq.settle(); });
        seq.settle();
        const Outcome wanted = quietOutcome(panel, doc, start);
        const Outcome got = outcomeOf(doc);
        EXPECT_TRUE(got == wanted) << got.diff(wanted);
        disconnectPanel(panel, false);
    }
}

// REFINE_SEQUENCE_SEEDS=n (from REFINE_SEQUENCE_FIRST) runs n seeds of 20
// steps instead of the fixed ones, to hunt.
TEST(RefineEdgeSequence, AnyPathEndsWithTheQuietResult)
{
    const unsigned seeds = unsigned(qgetenv("REFINE_SEQUENCE_SEEDS").toUInt());
    const unsigned first = unsigned(qgetenv("REFINE_SEQUENCE_FIRST").toUInt());
    for (unsigned seed : {3u, 8u, 22u, 42u}) {
        if (seeds)
            break;
        SCOPED_TRACE(seed);
        runSequence(seed, 14);
    }
    for (unsigned seed = first; seed < first + seeds && !::testing::Test::HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        runSequence(seed, 20);
    }
}

TEST(RefineEdgeSequence, TheSameStepsGiveTheSameBytes)
{
    const SequenceRun a = runSequence(5, 12);
    const SequenceRun b = runSequence(5, 12);
    EXPECT_EQ(a.log, b.log);
    EXPECT_TRUE(a.end == b.end && a.tip == b.tip && a.undone == b.undone && a.redone == b.redone) << a.log;
}

} // namespace RefineSequenceTest
