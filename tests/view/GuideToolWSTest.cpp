// The guide tool a workspace embeds, over a real image window: each guide
// change is one named undo state that undo takes back, nothing is recorded
// while another edit is open, the right-click menu and its actions, the
// guidelines dialog, and what connecting the window sends to its guides.
#include "ImageWindowFixture.h"

#include "document/Guides.h"
#include "document/MetaData.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/GraphHarness.h"
#include "view/GuideToolWS.h"
#include "view/Ruler.h"
#include "view/Guidelines.h"
#include "view/WorkSpaceViewLink.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Document::GuideToolWS;
using Orvik::Document::WorkSpace;

namespace {

// Processes events until the graph is idle (a guard against hanging, not
// a timing check).
void settleGuideGraph(Document::Detail::cSceneGraph& g)
{
    // At least one round of events is processed even when the graph already looks idle, so work
    // still queued gets its chance to start. After 60000 ms the function simply returns and
    // reports nothing; the expectations of the calling test then run on an unsettled graph.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // All three conditions must hold in the same pass: an idle run state alone does not end
        // the wait while a validation is pending or work is going on.
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return;
    }
}

// The factory is set while the fixture's workspace is built, then removed.
struct InstalledGuideTool {
    InstalledGuideTool() { Document::InstallGuideToolWS(); }
    // The factory is set through a free function, not on one workspace, so without this reset it
    // would outlast the test that installed it.
    ~InstalledGuideTool() { Document::SetGuideToolFactory(nullptr); }
};

struct GuideToolFixture {
    // The order of these members matters. The factory has to be installed before ws is built, and
    // link takes the window out of f. Destruction runs backwards, so ws goes while the link and
    // the window still exist.
    InstalledGuideTool installed;
    Orvik::Test::ImageWindowFixture f{0, 0, 480, 360};
    ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};
    // Borrowed from ws, which must outlive each use of it; the fixture never deletes it.
    GuideToolWS* tool = nullptr;
    std::vector<std::vector<QAction*>> menus; // the actions of each menu opened
    int notices = 0;                          // "Guidelines is locked" told

    // A 400 × 300 document with a layer over (0, 0)-(100, 50) and, when
    // stored is given, those guides in its metadata.
    explicit GuideToolFixture(const char* stored = nullptr)
    {
        auto doc = Document::TestSupport::documentOf(
            ISize{400, 300}, {Document::TestSupport::solidLayer(1, IRect(0, 0, 100, 50), 200, 10, 10, 255)});
        if (stored) {
            // A metadata object is put on the document before its section is edited. In the stored
            // text each guide is x:y:angle closed by a semicolon, so "50:0:90;0:40:0;" reads back
            // as {50, 0, 90} and {0, 40, 0}.
            doc.data()->SetMetaData(Document::MetaData::ptr_t(new Document::MetaData));
            doc.data()->MetaSectionForEdit("/ORVIK").data()->SetValue("Guidelines", QString::fromLatin1(stored));
        }
        // The document comes first, so that connecting the window already has guides and layer
        // bounds to send. Settling before the constructor returns keeps this start-up work out of
        // what the tests measure.
        ws.SetDocument(doc);
        ws.ConnectImageWindow(&link);
        settleGuideGraph(*ws.SceneGraph());
        // static_cast checks nothing: this relies on the installed factory having made a
        // GuideToolWS.
        tool = static_cast<GuideToolWS*>(ws.GuideTool());
        // The runner stands in for showing the menu. It notes the actions and returns at once, so
        // no popup waits for input; a test then picks an entry by triggering its action.
        tool->SetMenuRunner([this](QMenu& menu, const QPoint&) {
            const QList<QAction*> actions = menu.actions();
            menus.emplace_back(actions.begin(), actions.end());
        });
        Guidelines::SetLockedNotice([this](QWidget*) { ++notices; });
    }
    ~GuideToolFixture()
    {
        // The notice is static and its handler captures this fixture, so leaving it set would let
        // a later notice call into a destroyed object. The window is disconnected here while every
        // member is still alive.
        Guidelines::SetLockedNotice({});
        ws.ConnectImageWindow(nullptr);
    }

    Guidelines& model() { return *f.window->GetGuidelines(); }
    // Counts the states of the current undo node only. Tests compare it with a count taken
    // earlier, so states that were there from the start do not matter.
    int states() const { return int(ws.UndoTree().CurrentNode()->states.size()); }
    QString lastName() const { return ws.UndoTree().CurrentNode()->states.back().name; }
    std::vector<GuidePosition> stored() const
    {
        // Read from the workspace, not from the window. Comparing it with model() shows whether
        // the document and the view agree.
        std::vector<GuidePosition> out;
        ws.GetGuides(out);
        return out;
    }
    // The view pixel over an image point.
    IPoint viewAt(double x, double y) const
    {
        // Rounded to the nearest whole pixel, since a mouse event carries integer positions; the
        // click can lie up to half a view pixel off the image point on each axis.
        const DPoint v = f.window->ImageToView({x, y});
        return {int(std::lround(v.x)), int(std::lround(v.y))};
    }
    // button is the one that caused the press, buttons all that are down. The tool takes them in
    // another order than this helper. handled starts out false, so true comes back only if the
    // tool claimed the press.
    bool press(const IPoint& at, int button, std::uint32_t buttons, std::uint32_t modifiers)
    {
        bool handled = false;
        tool->mousePressEvent(at, buttons, modifiers, button, &handled, 0, nullptr);
        return handled;
    }
    // A right click on the guide at model index 0 (vertical at x 50).
    bool rightClickOnGuide() { return press(viewAt(50, 120), Qt::RightButton, Qt::RightButton, 0); }
};

} // namespace

TEST(GuideToolWS, IsEmbeddedWithItsActionsAndRegisteredWithTheWindow)
{
    GuideToolFixture h("50:0:90;0:40:0;");
    ASSERT_NE(h.tool, nullptr);
    EXPECT_EQ(h.tool->GetWorkSpace(), &h.ws);
    EXPECT_TRUE(h.tool->CreatesFromRuler());
    EXPECT_EQ(h.model().GetGuideTool(), h.tool);
    EXPECT_EQ(h.tool->GuideWindow(), h.f.window.get());
    // Connecting sent the stored guides and the one layer's bounds.
    EXPECT_EQ(h.model().GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}, {0, 40, 0}}));
    // The layer covers 100 × 50 of a 400 × 300 document, so its bounds are worth snapping to; the
    // next test has a layer that fills its document.
    EXPECT_EQ(h.model().GetSnapRects(), (std::vector<DRect>{DRect(0, 0, 100, 50)}));

    EXPECT_EQ(h.tool->DialogAction()->text(), QStringLiteral("Guidelines Dialog..."));
    EXPECT_EQ(h.tool->DialogAction()->statusTip(), QStringLiteral("GuidelinesDlg_HINT"));
    EXPECT_EQ(h.tool->DeleteAction()->text(), QStringLiteral("Guideline Delete"));
    EXPECT_EQ(h.tool->ClearAction()->text(), QStringLiteral("Clear Guidelines"));
    EXPECT_EQ(h.tool->LockAction()->text(), QStringLiteral("Lock Guidelines"));
    EXPECT_EQ(h.tool->LockAction()->statusTip(), QStringLiteral("LockGuidelines_HINT"));
    EXPECT_TRUE(h.tool->LockAction()->isCheckable());

    // Without the window the tool has none, the window's guides let go of
    // it, and every slot does nothing.
    h.ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(h.tool->GuideWindow(), nullptr);
    EXPECT_EQ(h.model().GetGuideTool(), nullptr);
    // The guides are still in the document after this trigger, which shows that the action needs a
    // connected window to change anything.
    h.tool->ClearAction()->trigger();
    EXPECT_TRUE(h.ws.HasGuides());
}

TEST(GuideToolWS, ALayerOverTheWholeDocumentAddsNoSnapRectangle)
{
    InstalledGuideTool installed;
    Orvik::Test::ImageWindowFixture f{0, 0, 320, 240};
    ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};
    ws.SetDocument(Document::TestSupport::documentOf(
        ISize{64, 64}, {Document::TestSupport::solidLayer(1, IRect(0, 0, 64, 64), 1, 2, 3, 255)}));
    // A rectangle is planted first. Without it the list would be empty from the start, and the
    // check below could not tell a replaced list from one never touched.
    f.window->GetGuidelines()->SetSnapRects({DRect(1, 1, 2, 2)});
    ws.ConnectImageWindow(&link);
    settleGuideGraph(*ws.SceneGraph());
    // The old rectangles go; nothing takes their place.
    EXPECT_TRUE(f.window->GetGuidelines()->GetSnapRects().empty());
    ws.ConnectImageWindow(nullptr);
}

TEST(GuideToolWS, AGuideChangeIsOneNamedStateThatUndoTakesBack)
{
    GuideToolFixture h;
    const int before = h.states();
    // GetGuides hands out the live list, so this edits the window's guides without recording
    // anything; CommitGuides then takes the list over into the document. The 12.5 also checks that
    // a fraction survives being stored.
    h.model().GetGuides().push_back({12.5, 0, 90});
    h.tool->CommitGuides(QStringLiteral("New Guidelines"));
    EXPECT_EQ(h.states(), before + 1);
    EXPECT_EQ(h.lastName(), QStringLiteral("New Guidelines"));
    EXPECT_EQ(h.stored(), (std::vector<GuidePosition>{{12.5, 0, 90}}));

    // Undo has to reach both sides: the document loses its guides and the window's list follows.
    // Redo brings the guide back to the window in the same way.
    h.ws.Undo();
    EXPECT_FALSE(h.ws.HasGuides());
    EXPECT_TRUE(h.model().GetGuides().empty());
    h.ws.Redo();
    EXPECT_EQ(h.model().GetGuides(), (std::vector<GuidePosition>{{12.5, 0, 90}}));
}

TEST(GuideToolWS, NothingIsRecordedWhileAnotherEditIsOpen)
{
    GuideToolFixture h("50:0:90;");
    const int before = h.states();
    // This transaction stays open until CancelTransaction below, so everything between the two
    // runs in the refused condition.
    h.ws.BeginTransaction(QStringLiteral("Other"), QString(), WorkSpace::BusyEdit);
    EXPECT_FALSE(h.tool->CanEdit());
    // The press is ignored: no menu, and it is not handled.
    EXPECT_FALSE(h.rightClickOnGuide());
    EXPECT_TRUE(h.menus.empty());
    // A change arriving anyway is not kept: the window shows the document's guides.
    h.model().GetGuides().clear();
    // The list was just emptied by hand, and the refused commit fills it again from the document,
    // so {50, 0, 90} is back.
    h.tool->CommitGuides(QStringLiteral("Delete Guideline"));
    EXPECT_EQ(h.model().GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}}));
    h.tool->ClearAction()->trigger();
    h.ws.CancelTransaction();
    EXPECT_EQ(h.states(), before);
    EXPECT_TRUE(h.ws.HasGuides());
    EXPECT_TRUE(h.tool->CanEdit());
}

TEST(GuideToolWS, TheMenuOpensOnARightClickAloneOverAGuide)
{
    struct Case {
        const char* what;
        int button;
        std::uint32_t buttons;
        std::uint32_t modifiers;
        bool onGuide;
        bool menu;
    };
    const Case cases[] = {
        {"right alone on a guide", Qt::RightButton, Qt::RightButton, 0, true, true},
        {"keypad modifier does not count", Qt::RightButton, Qt::RightButton, Qt::KeypadModifier, true, true},
        {"away from the guides", Qt::RightButton, Qt::RightButton, 0, false, false},
        {"left button", Qt::LeftButton, Qt::LeftButton, 0, true, false},
        {"left also down", Qt::RightButton, Qt::RightButton | Qt::LeftButton, 0, true, false},
        {"Shift", Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, true, false},
        {"Control", Qt::RightButton, Qt::RightButton, Qt::ControlModifier, true, false},
        {"Alt", Qt::RightButton, Qt::RightButton, Qt::AltModifier, true, false},
    };
    GuideToolFixture h("50:0:90;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so a size of 1 means that this very press opened the menu.
        h.menus.clear();
        const IPoint at = c.onGuide ? h.viewAt(50, 120) : h.viewAt(200, 120);
        // One column serves for both results: a press that opens the menu is handled, and one that
        // does not is left unhandled.
        EXPECT_EQ(h.press(at, c.button, c.buttons, c.modifiers), c.menu);
        ASSERT_EQ(h.menus.size(), c.menu ? 1u : 0u);
        if (c.menu) {
            // Pointers are compared, in order, so the menu has to offer the tool's own actions and
            // not copies of them.
            EXPECT_EQ(h.menus[0], (std::vector<QAction*>{h.tool->DialogAction(), h.tool->DeleteAction(),
                                                         h.tool->ClearAction(), h.tool->LockAction()}));
        }
    }
}

TEST(GuideToolWS, TheLockActionFollowsTheModelAndLockedGuidesStay)
{
    GuideToolFixture h("50:0:90;0:40:0;");
    const int before = h.states();
    // Locked through the model, not through the action, so the check mark seen after the right
    // click must have been taken from the model.
    h.model().SetLocked(true);
    ASSERT_TRUE(h.rightClickOnGuide());
    EXPECT_TRUE(h.tool->LockAction()->isChecked());

    // Locked: deleting and clearing are refused with the notice, no state made.
    h.tool->DeleteAction()->trigger();
    h.tool->ClearAction()->trigger();
    // One notice for the refused delete and one for the refused clear.
    EXPECT_EQ(h.notices, 2);
    EXPECT_EQ(h.model().GetGuides().size(), 2u);
    EXPECT_EQ(h.states(), before);

    // The action unlocks the model; the next menu shows it unchecked.
    h.tool->LockAction()->trigger();
    EXPECT_FALSE(h.model().IsLocked());
    // This click also settles which guide Delete acts on: the one at x 50. At y 120 it is far from
    // the horizontal guide at y 40, which therefore remains.
    ASSERT_TRUE(h.rightClickOnGuide());
    EXPECT_FALSE(h.tool->LockAction()->isChecked());

    // Deleting the guide under the cursor is one state.
    h.tool->DeleteAction()->trigger();
    EXPECT_EQ(h.states(), before + 1);
    EXPECT_EQ(h.lastName(), QStringLiteral("Delete Guideline"));
    EXPECT_EQ(h.stored(), (std::vector<GuidePosition>{{0, 40, 0}}));
    EXPECT_EQ(h.model().GetGuides(), h.stored());
}

TEST(GuideToolWS, ClearingIsOneStateAndNothingWithoutGuides)
{
    GuideToolFixture h;
    const int before = h.states();
    h.tool->ClearAction()->trigger();
    EXPECT_EQ(h.states(), before);

    h.model().GetGuides() = {{3, 4, 45}};
    h.tool->CommitGuides(QStringLiteral("New Guidelines"));
    h.tool->ClearAction()->trigger();
    // One state for the new guide and one for clearing it; the first clear, with no guides, added
    // none.
    EXPECT_EQ(h.states(), before + 2);
    EXPECT_EQ(h.lastName(), QStringLiteral("Clear Guidelines"));
    EXPECT_FALSE(h.ws.HasGuides());
    EXPECT_TRUE(h.model().GetGuides().empty());
    // The whole section is gone, not just emptied of its guides.
    EXPECT_FALSE(h.ws.GetDocument()->GetMetaSection("/ORVIK"));
}

TEST(GuideToolWS, TheDialogRecordsItsChangeOnlyWhenAcceptedWithAName)
{
    GuideToolFixture h;
    const int before = h.states();
    // The same form object is used for all three rounds below. Calling its slots directly takes
    // the place of typing into the fields and clicking the buttons.
    GuidelinesUI& form = h.tool->PopupForm();
    h.tool->DialogAction()->trigger();
    ASSERT_TRUE(form.IsOpen());
    EXPECT_EQ(form.Model(), &h.model());
    EXPECT_EQ(form.Parent(), h.f.window.get());

    // Add, then Cancel: the guide goes again and nothing is recorded.
    form.on_finalized_A(90);
    form.on_finalized_X(50);
    form.on_add();
    // Only the angle and X were entered. Y is 150, half the document's height of 300; in the last
    // round X is likewise 200, half of 400, for the horizontal guide.
    EXPECT_EQ(h.model().GetGuides(), (std::vector<GuidePosition>{{50, 150, 90}}));
    form.on_rejected();
    EXPECT_FALSE(form.IsOpen());
    EXPECT_TRUE(h.model().GetGuides().empty());
    EXPECT_EQ(h.states(), before);

    h.tool->ShowGuidelinesPopupForm(h.f.window.get());
    // OK alone is not enough to make a state: the guides must have changed while the form was
    // open.
    form.on_accepted(); // without a change
    EXPECT_EQ(h.states(), before);

    // Add, Add, OK: one state under the name of a sequence of edits.
    h.tool->ShowGuidelinesPopupForm(h.f.window.get());
    EXPECT_EQ(form.Parent(), h.f.window.get());
    form.on_finalized_A(90);
    form.on_finalized_X(50);
    form.on_add();
    form.on_finalized_A(0);
    form.on_finalized_Y(40);
    form.on_add();
    form.on_accepted();
    EXPECT_EQ(h.states(), before + 1);
    EXPECT_EQ(h.lastName(), QStringLiteral("Changing Guidelines"));
    EXPECT_EQ(h.stored(), (std::vector<GuidePosition>{{50, 150, 90}, {200, 40, 0}}));
}

TEST(GuideToolWS, TheWindowForgetsTheToolWhenTheWorkspaceGoes)
{
    InstalledGuideTool installed;
    Orvik::Test::ImageWindowFixture f{0, 0, 320, 240};
    ImageWindowLink link{f.window.get()};
    {
        // The inner scope destroys the workspace while the window and link live on. The window is
        // deliberately not disconnected first, so the workspace's own end has to unregister the
        // tool.
        WorkSpace ws{3, false};
        ws.SetDocument(Document::TestSupport::documentOf(
            ISize{64, 64}, {Document::TestSupport::solidLayer(1, IRect(0, 0, 8, 8), 1, 2, 3, 255)}));
        ws.ConnectImageWindow(&link);
        settleGuideGraph(*ws.SceneGraph());
        // Shows that the tool was registered at all; otherwise the null check after the scope
        // would prove nothing.
        EXPECT_NE(f.window->GetGuidelines()->GetGuideTool(), nullptr);
    }
    EXPECT_EQ(f.window->GetGuidelines()->GetGuideTool(), nullptr);
}

TEST(GuideToolWS, AGuidePulledFromTheRulerIsStoredUndoneAndSnappedTo)
{
    GuideToolFixture h;
    Guidelines& g = h.model();
    g.SetRulersVisible(true);
    // Qt ignores a resize to the same size, so one extra pixel of width makes a real change that
    // gets the rulers laid out.
    h.f.window->resize(h.f.window->width() + 1, h.f.window->height());
    QApplication::processEvents();
    Ruler* ruler = g.HorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->isVisible());
    const int before = h.states();

    // Pulled from the top ruler down to image y 40.
    const QPoint target = h.f.gpu()->mapToGlobal(QPoint(h.viewAt(150, 40).x, h.viewAt(150, 40).y));
    const QPoint start(100, ruler->height() / 2);
    // The fixture's pointer and buttons are updated before each event is sent, so they agree with
    // what the event says.
    h.f.pointer = ruler->mapToGlobal(start);
    h.f.buttons = Qt::LeftButton;
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, start);
    h.f.pointer = target;
    // A move names no button of its own but carries the held left one. It goes to the ruler
    // although the target lies over the image, as it would while the ruler holds the mouse during
    // a drag.
    QMouseEvent move(QEvent::MouseMove, ruler->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    h.f.buttons = 0;
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, ruler->mapFromGlobal(target));

    // Only y comes from the drop point. The pointer was at x 150, yet the guide has x 200, the
    // middle of the 400 wide document.
    EXPECT_EQ(g.GetGuides(), (std::vector<GuidePosition>{{200, 40, 0}}));
    EXPECT_TRUE(g.GuidesVisible());
    EXPECT_EQ(h.states(), before + 1);
    EXPECT_EQ(h.lastName(), QStringLiteral("New Guidelines"));
    EXPECT_EQ(h.stored(), (std::vector<GuidePosition>{{200, 40, 0}}));
    EXPECT_FALSE(h.f.window->IsTemporaryToolActive());

    // A selection rectangle 2 pixels above it snaps onto it.
    Orvik::Test::RecordingTool selection;
    h.f.window->SetTool(&selection);
    // The top edge at 38 is 2 from the guide at 40, so the offset is +2. The layer's bottom edge
    // at 50 is farther from both edges: 12 from the top one and 10 from the one at 60.
    const DPoint offset = selection.SnapRect(DRect(150, 38, 180, 60));
    EXPECT_NEAR(offset.y, 2, 1e-9);
    EXPECT_EQ(selection.SnappedY(), 1);
    // selection is a local and is destroyed before the window, so the window must let go of it
    // first.
    h.f.window->SetTool(nullptr);

    h.ws.Undo();
    EXPECT_TRUE(g.GetGuides().empty());
    EXPECT_FALSE(h.ws.HasGuides());
}
