// The exposure panel end to end: shown by the panel host over a workspace
// in an image window, edited, kept or discarded, and its eyedroppers.
#include "PresetsTestSupport.h"
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "panels/PanelHost.h"
#include "panels/adjustments/CustomSlider.h"
#include "panels/adjustments/ExposurePresets.h"
#include "panels/presets/PresetsUI.h"
#include "view/WorkSpaceViewLink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using namespace PanelsTest;

namespace {

// Ids of the two layers the scene builds. layer() finds the exposure layer by its id, and the
// stray layer further down needs an id that differs from both.
constexpr std::uint32_t kRampId = 1;
constexpr std::uint32_t kExposureId = 2;

// Runs the event loop in slices of at most 5 ms, because the graph needs delivered events to make
// progress. Returns true once the graph has nothing left to do, and false after 60 seconds.
bool settle(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // All three must hold in the same pass: an idle run state alone does not count while a
        // validation is pending or work is still going on.
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

// A 256 × 8 grey ramp (x is the grey) under an exposure layer at the
// defaults, in a workspace shown in an image window.
struct ExposureScene {
    // Member order matters: link is built from f.window, so f comes first. Destruction runs in
    // reverse, so ws goes before link, and link before the window.
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};
    PresetFolders folders;

    ExposureScene()
    {
        auto* adjust = new AdjustLayer;
        adjust->SetId(kExposureId);
        // A default-constructed exposure has offset 0 and leaves the picture unchanged, so the
        // composite at x reads x until a test edits something.
        adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Exposure));
        adjust->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // Columns run from 0 to 255, so x fits a byte without wrapping. Channel 13 is a constant
        // 255, and the other channels carry the ramp.
        const PlanePtr ramp = TestSupport::planeFrom(ISize{256, 8}, [](int ch, int x, int) {
            return std::uint8_t(ch == 13 ? 255 : x);
        });
        ws.SetDocument(TestSupport::documentOf(
            ISize{256, 8}, {Layer::ptr_t(adjust), Layer::ptr_t(TestSupport::newRaster(kRampId, ramp, 0, 0))}));
        ws.ConnectImageWindow(&link);
        // Waits for the first composite, so a test starts from a finished picture.
        settle(*ws.SceneGraph());
    }
    ~ExposureScene()
    {
        // Delivers pending deletions while the workspace and window still exist, since the panels
        // were handed a pointer to this workspace.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // hosts closed by the test
        ws.ConnectImageWindow(nullptr);
    }

    // Searches the current document on each call, so the result follows when an edit or undo swaps
    // the document. Null if the id is absent or belongs to another kind of layer.
    AdjustLayer* layer() const
    {
        return qobject_cast<AdjustLayer*>(ws.GetDocument()->FindLayer(kExposureId).data());
    }
    // The red samples of the composite at x.
    int composite(int x)
    {
        // Edits reach the composite through the event loop, so reading without this wait could
        // return the picture from before the edit.
        settle(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        // The ramp does not vary with y, so row 3 stands for all eight rows.
        return TestSupport::pixelAt(*p, x, 3).r;
    }
    // Reads all 256 columns, so comparing two results shows that the whole ramp came back and not
    // just one sampled grey.
    std::vector<int> row()
    {
        std::vector<int> out;
        for (int x = 0; x < 256; ++x)
            out.push_back(composite(x));
        return out;
    }
    // Counts the documents the undo tree lists as before. Tests compare it with an earlier count
    // and do not rely on its absolute value.
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

// The layer's panel shown by a host, with the commands it records.
struct Shown {
    PanelHost* host;
    ExposureUI* panel;
    QStringList commands;
    // -99 lies far outside the offset range of -0.5 to 0.5, so finding it here means no command
    // has delivered an offset.
    float recordedOffset = -99.f;

    // host is declared before panel, so the panel's initializer can already read it. Google Test's
    // fatal assertions cannot be used in a constructor, so a failure leaves panel null and each
    // test asserts it right afterwards.
    explicit Shown(ExposureScene& s)
        : host(PanelHost::forLayer(s.layer(), &s.ws)), panel(host ? qobject_cast<ExposureUI*>(host->panel()) : nullptr)
    {
        if (!panel)
            return;
        // Recording and the connection are in place before the host is shown, so commands written
        // from then on are captured. Using panel as the context object ends the connection with
        // the panel.
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel,
                         [this](const char* tag, WorkSpace*, SettingsGroupRO* params) {
                             commands << QString::fromUtf8(tag);
                             if (params)
                                 recordedOffset = params->value("Exposure/offset", -99.f).toFloat();
                         });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    // Typed into the offset's spin box; the box announces it after its quiet ticks.
    void typeOffset(double v)
    {
        OrvikSpinBoxDbl* box = panel->form().vOffset->spinBox();
        QLineEdit* edit = box->findChild<QLineEdit*>();
        // A fatal assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(edit);
        // Selecting everything makes the typed keys replace the old number. Four decimals match
        // the box's precision, so 0.125 is typed as 0.1250.
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(v, 'f', 4));
        // Leaving the box ends the typing (Return would be the pop-up's OK).
        emit box->findChild<QAbstractSpinBox*>()->editingFinished();
        // Waits on the panel's record and not on the box, which proves the value travelled all the
        // way. The 1e-6 tolerance is well below the box's step of 0.0001.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::abs(panel->params().offset - float(v)) < 1e-6f; }, 5000));
    }
};

} // namespace

TEST(ExposurePanel, TypedOffsetShowsLiveAndOkKeepsOneNamedStateAndCommand)
{
    ExposureScene s;
    const std::vector<int> ramp = s.row();
    ASSERT_EQ(ramp[128], 128);
    const int statesBefore = s.states();
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    // Showing the panel opens a transaction that stays open until OK, Cancel or the pop-up's
    // deletion ends it.
    EXPECT_TRUE(s.ws.IsInTransaction());
    EXPECT_EQ(shown.panel->form().Presets->combo()->currentText(), "Default");

    shown.typeOffset(0.25);
    EXPECT_FLOAT_EQ(shown.panel->params().offset, 0.25f);
    EXPECT_EQ(shown.panel->form().Presets->combo()->currentText(), "Custom");
    // The offset is not a plain addition to the byte values: 0.25 of 255 is about 64, yet black
    // rises by 139 and 128 rises by only 51.
    EXPECT_EQ(s.composite(0), 139);
    EXPECT_EQ(s.composite(128), 179);
    // The layer object the history holds is untouched.
    EXPECT_FLOAT_EQ(qobject_cast<const Adjustment_Exposure*>(shown.panel->layer()->GetAdjustment().get())->params.offset,
                    0.f);

    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    // The count was taken before the panel opened, so the live edits and the OK together may add
    // exactly one state.
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    EXPECT_FLOAT_EQ(shown.recordedOffset, 0.25f);
    EXPECT_EQ(s.composite(0), 139);

    s.ws.Undo();
    EXPECT_EQ(s.row(), ramp);
}

TEST(ExposurePanel, OffsetReachesHalfAndTheGammaSliderMiddleIsOne)
{
    ExposureScene s;
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    shown.typeOffset(0.5);
    EXPECT_FLOAT_EQ(shown.panel->params().offset, 0.5f);
    GUI::GeneralSlider* slider = shown.panel->form().vGamma->slider();
    // Going to the minimum first makes the next call a real change of value, even if the slider
    // already stood in the middle.
    slider->setValue(slider->minimum());
    slider->setValue((slider->minimum() + slider->maximum()) / 2);
    // The scale is not linear: the arithmetic middle of the range 0.01 to 9.99 would be 5, but the
    // slider's middle must give 1.
    EXPECT_NEAR(shown.panel->form().vGamma->value(), 1.0, 1e-9);
    shown.host->cancelButton()->click();
    QCoreApplication::processEvents();
}

TEST(ExposurePanel, OffsetAndGammaRowsHaveTheirDecimalsAndRanges)
{
    ExposureScene s;
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    struct Row {
        const char* name;
        GUI::ParamDbl* row;
        int decimals;
        double minimum, maximum;
    };
    const Row rows[] = {
        {"offset", shown.panel->form().vOffset, 4, -0.5, 0.5},
        {"gamma", shown.panel->form().vGamma, 2, 0.01, 9.99},
    };
    for (const Row& r : rows) {
        const OrvikSpinBoxDbl* box = r.row->spinBox();
        EXPECT_EQ(box->decimals(), r.decimals) << r.name;
        // One step changes the last shown decimal: 0.0001 for the offset and 0.01 for gamma.
        EXPECT_DOUBLE_EQ(box->singleStep(), std::pow(10.0, -r.decimals)) << r.name;
        EXPECT_DOUBLE_EQ(box->minimum(), r.minimum) << r.name;
        EXPECT_DOUBLE_EQ(box->maximum(), r.maximum) << r.name;
    }
    shown.host->cancelButton()->click();
    QCoreApplication::processEvents();
}

TEST(ExposurePanel, CancelOrAChangeTakenBackLeavesNoStateAndNoCommand)
{
    ExposureScene s;
    const std::vector<int> ramp = s.row();
    const int statesBefore = s.states();
    // The first round types 0.25 and cancels. The second types 0.25, then 0 again, and presses OK:
    // since the values end where they began, OK must leave as little behind as Cancel.
    for (const bool takeBack : {false, true}) {
        // A finished host is not reused, so each round shows a new one over the same scene.
        Shown shown(s);
        ASSERT_TRUE(shown.panel);
        shown.typeOffset(0.25);
        EXPECT_EQ(s.composite(0), 139);
        if (takeBack) {
            shown.typeOffset(0.0);
            shown.host->okButton()->click();
        } else {
            shown.host->cancelButton()->click();
        }
        EXPECT_FALSE(s.ws.IsInTransaction()) << takeBack;
        EXPECT_EQ(s.states(), statesBefore) << takeBack;
        EXPECT_TRUE(shown.commands.isEmpty()) << takeBack;
        EXPECT_EQ(s.row(), ramp) << takeBack;
        QCoreApplication::processEvents(); // the host's deletion
    }
}

TEST(ExposurePanel, LateSignalsAndAVanishedLayerChangeNothing)
{
    ExposureScene s;
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    // QPointer turns null when its object is deleted, which lets the test tell a closed panel
    // still waiting for deletion from one that is gone.
    QPointer<ExposureUI> panel = shown.panel;
    shown.host->cancelButton()->click();
    ASSERT_TRUE(panel); // deleted later
    // After accept: no exception leaves the slot, the document stays.
    const auto doc = s.ws.GetDocument();
    EXPECT_NO_THROW(panel->form().vOffset->setValue(0.3));
    EXPECT_EQ(s.ws.GetDocument(), doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);

    // A panel whose layer id names no adjustment layer edits nothing.
    AdjustLayer stray;
    // The document only holds ids 1 and 2, so looking up 999 finds nothing.
    stray.SetId(999);
    stray.SetAdjustment(Adjustment::ptr_t(new Adjustment_Exposure));
    // There is no host here, so the test calls start() and accept() itself. The panel is declared
    // after stray and is therefore destroyed before it.
    ExposureUI lost(&stray);
    lost.start(&s.ws);
    ASSERT_TRUE(s.ws.IsInTransaction());
    lost.form().vOffset->setValue(0.3);
    // The panel's own record takes the new value, but there is no adjustment to write it to, so
    // the document pointer must stay the same.
    EXPECT_FLOAT_EQ(lost.params().offset, 0.3f);
    EXPECT_EQ(lost.editedAdjustment(), nullptr);
    EXPECT_EQ(s.ws.GetDocument(), doc);
    const int states = s.states();
    // Accepting must still close the transaction that start() opened, without adding a state.
    lost.accept(true);
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), states);
}

TEST(ExposurePanel, EyeDroppersSetOffsetOrExposureAndRestoreTheTool)
{
    ExposureScene s;
    Orvik::Test::RecordingTool hand;
    // Set before the panel opens, so this is the tool the eyedroppers have to give back.
    s.f.window->SetTool(&hand);
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    QCoreApplication::processEvents(); // the composite reaches the eyedropper
    EXPECT_NE(shown.panel->eyeDropper().SourcePlane(), nullptr);
    const ExposureUI::Form& form = shown.panel->form();

    struct Case {
        QToolButton* button;
        QColor pick;
        float exposureBefore;
        bool offset; // else exposure
        float expected;
    };
    // Black point: the smallest non-zero channel over 255, doubled per unit of exposure, negated
    // and limited to -0.5. So (200, 50, 0) gives -50/255, 51 at exposure 1 gives -0.4, and 70
    // would give -0.549 but stops at -0.5. White point: the largest channel decides, whatever the
    // exposure was before, so 128 gives about 1. Picking pure black leaves offset 0 or the old
    // exposure alone.
    const Case cases[] = {
        {form.btnBlackPoint, QColor(20, 0, 0), 0.f, true, -20.f / 255.f},
        {form.btnBlackPoint, QColor(200, 50, 0), 0.f, true, -50.f / 255.f},
        {form.btnBlackPoint, QColor(200, 0, 0), 0.f, true, -0.5f},
        {form.btnBlackPoint, QColor(0, 0, 0), 0.f, true, 0.f},
        {form.btnBlackPoint, QColor(51, 0, 0), 1.f, true, -0.4f},
        {form.btnBlackPoint, QColor(70, 0, 0), 1.f, true, -0.5f},
        {form.btnWhitePoint, QColor(255, 255, 255), 1.f, false, 0.f},
        {form.btnWhitePoint, QColor(128, 20, 20), 0.f, false, 14.f / std::pow(128.f / 255.f, 0.1f) - 14.f},
        {form.btnWhitePoint, QColor(0, 0, 0), 2.5f, false, 2.5f},
        {form.btnGrayPoint, QColor(100, 100, 100), 0.f, false, 17100.f / std::pow(100.f / 100.f, 0.0001f) - 17102.47f},
    };
    QToolButton* active = nullptr;
    for (const Case& c : cases) {
        // The buttons toggle, so clicking again for the next case with the same button would
        // switch the eyedropper off. It stays on after a pick.
        if (active != c.button) {
            c.button->click();
            active = c.button;
        }
        ASSERT_EQ(s.f.window->CurrentTool(), &shown.panel->eyeDropper());
        ASSERT_TRUE(c.button->isChecked());
        shown.panel->form().vExposure->setValue(c.exposureBefore);
        // Emitted by hand so the panel hears the starting exposure whatever setValue itself
        // announces; the black point results depend on it.
        emit shown.panel->form().vExposure->valueChanged(c.exposureBefore);
        emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(c.pick), IPoint{1, 1});
        const float got = c.offset ? shown.panel->params().offset : shown.panel->params().exposure;
        // The grey case subtracts two floats near 17100, where neighbouring values lie about 0.002
        // apart, so a much tighter tolerance would not suit it.
        EXPECT_NEAR(got, c.expected, 2e-3) << c.pick.name().toStdString();
    }
    EXPECT_NEAR(shown.panel->params().exposure, -2.47f, 0.01f);
    // Switching off the last button gives back the tool from before any.
    active->click();
    // Three buttons were used in turn, so moving from one to the next must not have remembered the
    // eyedropper itself as the tool to restore.
    EXPECT_EQ(s.f.window->CurrentTool(), &hand);
    EXPECT_FALSE(active->isChecked());
    // OK with an eyedropper on restores it as well.
    form.btnBlackPoint->click();
    EXPECT_EQ(s.f.window->CurrentTool(), &shown.panel->eyeDropper());
    shown.host->okButton()->click();
    EXPECT_EQ(s.f.window->CurrentTool(), &hand);
    // hand is destroyed before the scene, so the window has to let go of it first.
    s.f.window->SetTool(nullptr);
}

TEST(ExposurePanel, PresetsAndDefaultsChangeTheDocumentAndNamingKeepsThePopupOpen)
{
    ExposureScene s;
    const std::vector<int> ramp = s.row();
    Presets* list = Presets_ExposureUI::instance();
    ASSERT_TRUE(list);
    // Stored before the panel opens, so that the combo box can list it.
    list->setPreset("Bright", exposure(0.f, 0.25f));
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    PresetsUI* row = shown.panel->form().Presets;
    EXPECT_EQ(row->combo()->currentText(), "Default");

    const int bright = row->combo()->findData("Bright");
    // findData returns -1 for a missing entry, and index 0 is ruled out too.
    ASSERT_GT(bright, 0);
    row->combo()->setCurrentIndex(bright);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the slot is
    // called directly.
    row->OnCbPresets_activated(bright);
    EXPECT_FLOAT_EQ(shown.panel->params().offset, 0.25f);
    EXPECT_NEAR(shown.panel->form().vOffset->value(), 0.25, 1e-9);
    EXPECT_EQ(s.composite(0), 139);
    EXPECT_EQ(row->mode(), PresetsUI::Delete);

    // Defaults: the record, the row and the document go back.
    QPushButton* defaults = nullptr;
    for (QPushButton* b : shown.panel->findChildren<QPushButton*>())
        if (b->text() == "Defaults")
            defaults = b;
    ASSERT_TRUE(defaults);
    defaults->click();
    EXPECT_EQ(row->combo()->currentText(), "Default");
    EXPECT_EQ(s.row(), ramp);

    // Naming a preset: Return stores it and the pop-up stays open.
    shown.typeOffset(0.125);
    // Unsaved values put the row in Save mode, whereas a chosen stored preset put it in Delete
    // mode above.
    ASSERT_EQ(row->mode(), PresetsUI::Save);
    row->customActionButton()->click();
    // A combo box has a line edit only while it is editable, so this shows that the button started
    // the naming.
    ASSERT_TRUE(row->combo()->lineEdit());
    row->combo()->lineEdit()->setText("Eighth");
    QTest::keyClick(row->combo()->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.host->isFinished());
    ASSERT_TRUE(list->find("Eighth"));
    EXPECT_FLOAT_EQ(static_cast<const ExposureUI::sPreset*>(list->find("Eighth").get())->params.offset, 0.125f);
    EXPECT_EQ(row->combo()->currentText(), "Eighth");

    shown.host->cancelButton()->click();
    // The list is a shared instance that outlives the scene, so both presets are taken out again
    // for the tests that follow.
    list->remove("Bright");
    list->remove("Eighth");
}

TEST(ExposurePanel, TheHostRetranslatesAndAcceptsOnceEvenWhenItsPopupIsDeleted)
{
    ExposureScene s;
    Shown shown(s);
    ASSERT_TRUE(shown.panel);
    // A wrong title set on purpose: only a retranslation can turn it back into Exposure.
    shown.panel->setWindowTitle("stale");
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(shown.panel->windowTitle(), "Exposure");
    EXPECT_EQ(shown.host->okButton()->text(), "OK");
    EXPECT_EQ(shown.host->cancelButton()->text(), "Cancel");

    shown.typeOffset(0.25);
    ASSERT_TRUE(s.ws.IsInTransaction());
    const int states = s.states();
    // Deleting the pop-up with an edit pending must act like Cancel: the transaction closes, no
    // state is added, and black falls from 139 back to 0.
    delete shown.host->popup(); // neither OK nor Cancel
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), states);
    EXPECT_EQ(s.composite(0), 0);
}
