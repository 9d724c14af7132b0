// The LUT editor dialog: the rows it opens with, format, part and size
// rules, the curves page, the node grid, publication and the endings.
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GeneralSlider.h"
#include "panels/lut/Adj_LUTedit_UI.h"
#include "panels/lut/GridText.h"
#include "LutEditorTestSupport.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowGeometry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Orvik;
using LUT = Document::cLUT_1D3_3D;

namespace {

// Indexed by quadrant: top left, top right, bottom left, bottom right. The points sampled in the
// node grid test follow the same order.
const std::uint8_t kLeColours[4][3] = {{200, 40, 30}, {30, 160, 220}, {120, 120, 120}, {250, 230, 20}};

// 64 × 48, four quadrants of known colours.
DataStorage::PixelPlane leSample()
{
    using namespace DataStorage;
    // The fill below addresses the channels as kChRed + c, so red, green and blue have to be
    // numbered consecutively.
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {64, 48});
    const IRect quads[4] = {{0, 0, 32, 24}, {32, 0, 64, 24}, {0, 24, 32, 48}, {32, 24, 64, 48}};
    for (int q = 0; q < 4; ++q)
        for (int c = 0; c < 3; ++c)
            p.getChannelForOverwrite(kChRed + c)->fillRect(quads[q], &kLeColours[q][c]);
    return p;
}

// An opened dialog together with the parameters it publishes into. The tests read desc for what
// the dialog has published and updates for how often it signalled. desc is declared before dlg, so
// it is destroyed after it.
struct LeDialog {
    Document::Adjustment_LUT3D::sParams desc;
    std::unique_ptr<Adj_LUTedit_UI> dlg;
    std::unique_ptr<QSignalSpy> updates;
    Ui_Adj_LUTedit_UIClass* ui = nullptr;

    LeDialog(bool isNew, LUT::ptr_t lut = nullptr, const QString& name = QStringLiteral("Mine.cube"),
             const QByteArray& gridText = QByteArray())
    {
        // The name argument is dropped for a new LUT, which opens with an empty one.
        desc.name = isNew ? QString() : name;
        desc.lut = lut;
        desc.editorData = gridText;
        dlg = std::make_unique<Adj_LUTedit_UI>(isNew);
        ui = &dlg->form();
        // The spy is attached before openOn, so a publication made during loading is counted too.
        updates = std::make_unique<QSignalSpy>(dlg.get(), &Adj_LUTedit_UI::DefferedUpdate);
        LutEditorTest::openOn(*dlg, desc, leSample());
    }
    // Runs before the members are destroyed, so the view's jobs end while the dialog still exists.
    ~LeDialog() { ui->framePolarView->finishJobs(); }
    // A publication waits for the running preview.
    void settle() { LutEditorTest::settlePreview(*dlg); }
    // The pending 50 ms update, run now.
    void flush()
    {
        // Waiting first keeps a running preview from holding the publication back. With nothing
        // pending no update is made, so a flush never adds a publication of its own. The second
        // wait covers a preview begun by the update.
        settle();
        if (dlg->updatePending())
            dlg->OnDefferedUpdate();
        settle();
    }
};

LUT::ptr_t leLut1D(int n, bool equal)
{
    auto lut = std::make_shared<LUT>();
    lut->set1DSize(n);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / float(n - 1);
            lut->curves[c][std::size_t(i)] = equal ? x * x : std::pow(x, 1.0f + 0.5f * float(c));
        }
    lut->has1D = true;
    lut->stages = LUT::Stage1D;
    return lut;
}

} // namespace

TEST(LutEditorDialog, LutsEqualWithinAMillionthOverTheStagesThatRun)
{
    LUT base;
    // Both parts and the input range are switched on, so the cases below alter data that is in
    // use; every case works on a fresh copy of this LUT.
    base.set1DSize(4);
    base.has1D = base.has1DRange = true;
    base.set3DSize(2);
    base.has3D = true;
    const struct {
        const char* what;
        std::function<void(LUT&)> change;
        bool equal;
    } cases[] = {
        {"copy", [](LUT&) {}, true},
        {"curve within 1e-6", [](LUT& l) { l.curves[1][2] += 5e-7f; }, true},
        {"curve entry", [](LUT& l) { l.curves[1][2] += 1e-3f; }, false},
        {"longer curve", [](LUT& l) { l.curves[2].push_back(1.f); }, false},
        {"1D range", [](LUT& l) { l.offset1D[2] = 0.1f; }, false},
        {"lattice node", [](LUT& l) { l.lattice.nodes[5] += 0.01f; }, false},
        {"shorter lattice", [](LUT& l) { l.lattice.nodes.pop_back(); }, false},
        {"stages", [](LUT& l) { l.stages = LUT::Stage3D; }, false},
    };
    for (const auto& c : cases) {
        LUT other = base;
        c.change(other);
        EXPECT_EQ(Adj_LUTedit_UI::lutsEqual(base, other), c.equal) << c.what;
    }
    // A stage that does not run is not compared.
    LUT only3D = base, changed = base;
    only3D.stages = changed.stages = LUT::Stage3D;
    // A change of this size in a curve would count as a difference if the 1D stage ran.
    changed.curves[0][1] = 0.9f;
    EXPECT_TRUE(Adj_LUTedit_UI::lutsEqual(only3D, changed));
}

TEST(LutEditorDialog, NewLutOpensWithItsRowsAndPublishesIdentityOnce)
{
    LeDialog d(true);
    EXPECT_EQ(d.dlg->windowTitle(), QStringLiteral("LUT Editor - Creating"));
    EXPECT_EQ(d.ui->lineFName->text(), QStringLiteral("Untitled.3dl"));
    EXPECT_FALSE(d.ui->lineFName->isReadOnly());
    EXPECT_EQ(d.ui->sboxCurveSize->value(), 25);
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 25);
    EXPECT_EQ(d.ui->cboxCubeList->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(d.ui->cboxFormat->currentText(), QStringLiteral(".3dl"));
    EXPECT_FALSE(d.ui->radio1D->isChecked());
    EXPECT_TRUE(d.ui->radio3D->isChecked());
    EXPECT_EQ(d.ui->tabWidget->currentIndex(), 1);
    EXPECT_TRUE(d.ui->radioTetrahedral->isChecked());
    EXPECT_TRUE(d.ui->btnRestore1D->isHidden());
    EXPECT_TRUE(d.ui->btnRestore3D->isHidden());
    EXPECT_TRUE(d.dlg->isReady());
    // The count includes loading: a new LUT is published while the dialog opens, before the test
    // touches a control.
    EXPECT_EQ(d.updates->count(), 1);
    EXPECT_EQ(d.desc.editCount, 1);
    ASSERT_TRUE(d.desc.lut);
    // Identity is expressed by has3D being off, although the lattice already has its 25 steps and
    // the 3D stage is the one selected.
    EXPECT_FALSE(d.desc.lut->has3D);
    EXPECT_EQ(d.desc.lut->lattice.size, 25);
    EXPECT_EQ(d.desc.lut->stages, LUT::Stage3D);
    EXPECT_FALSE(d.desc.trilinear);
}

TEST(LutEditorDialog, BuiltInNameAndOneDimensionalLut)
{
    // The leading dot is stripped from the name shown, and such a LUT has a read-only name and no
    // Save. Its 1024 entries also show that the size box follows the table instead of the default
    // 25.
    LeDialog dot(false, leLut1D(1024, false), QStringLiteral(".Film.cube"));
    EXPECT_EQ(dot.ui->lineFName->text(), QStringLiteral("Film.cube"));
    EXPECT_TRUE(dot.ui->lineFName->isReadOnly());
    EXPECT_FALSE(dot.ui->btnSave->isEnabled());
    EXPECT_EQ(dot.dlg->windowTitle(), QStringLiteral("LUT Editor - Film.cube"));
    // Only a 1D part: the 1D tab, its size, cube dimension 25.
    EXPECT_EQ(dot.ui->tabWidget->currentIndex(), 0);
    EXPECT_EQ(dot.ui->sboxCurveSize->value(), 1024);
    EXPECT_TRUE(dot.ui->radio1D->isChecked());
    EXPECT_FALSE(dot.ui->radio3D->isChecked());
    EXPECT_EQ(dot.ui->sboxCubeSize->value(), 25);
    EXPECT_EQ(dot.updates->count(), 0) << "an existing LUT is not published until edited";
}

TEST(LutEditorDialog, FormatAndPartRules)
{
    LeDialog d(true);
    d.ui->cboxFormat->setCurrentIndex(2); // .cube (Re)
    EXPECT_TRUE(d.ui->chkAllChs->isEnabled());
    // Unchecked so that the switch to .3dl has something to change: that format checks the box and
    // locks it. Going back unlocks the box but leaves it checked, so the earlier choice is not
    // remembered.
    d.ui->chkAllChs->setChecked(false);
    d.ui->cboxFormat->setCurrentIndex(0); // .3dl
    EXPECT_TRUE(d.ui->chkAllChs->isChecked());
    EXPECT_FALSE(d.ui->chkAllChs->isEnabled());
    d.ui->cboxFormat->setCurrentIndex(2);
    EXPECT_TRUE(d.ui->chkAllChs->isEnabled());
    EXPECT_TRUE(d.ui->chkAllChs->isChecked());

    // .cube (Ir) holds one part.
    d.ui->cboxFormat->setCurrentIndex(1);
    // Picking 1D drops 3D, and the controls of the dropped part go with it: the cube size is
    // disabled, and so is tab 1, which was showing.
    d.ui->radio1D->click();
    EXPECT_TRUE(d.ui->radio1D->isChecked());
    EXPECT_FALSE(d.ui->radio3D->isChecked());
    EXPECT_FALSE(d.ui->sboxCubeSize->isEnabled());
    EXPECT_FALSE(d.ui->tabWidget->isTabEnabled(1));
    EXPECT_EQ(d.ui->tabWidget->currentIndex(), 0);
    EXPECT_EQ(d.dlg->working().stages, LUT::Stage1D);
    // The stored format number is not the list index: entry 1 is held as 2.
    EXPECT_EQ(d.dlg->working().format, 2);
    EXPECT_TRUE(d.dlg->updatePending());
    d.ui->radio1D->click(); // unchecking the only part checks the other
    EXPECT_FALSE(d.ui->radio1D->isChecked());
    EXPECT_TRUE(d.ui->radio3D->isChecked());
    EXPECT_EQ(d.ui->tabWidget->currentIndex(), 1);
}

// The sample view's update lands while the loading's run is still busy: the
// run it defers starts when that run's end is taken over, and the opened
// dialog has to be idle after it, or a first preset waits for a timer.
TEST(LutEditorDialog, ViewUpdateDuringTheLoadingRunLeavesTheOpenedDialogIdle)
{
    // Built by hand instead of through LeDialog, because the test has to step in before loading
    // has finished.
    Document::Adjustment_LUT3D::sParams desc;
    Adj_LUTedit_UI dlg(true);
    QSignalSpy updates(&dlg, &Adj_LUTedit_UI::DefferedUpdate);
    dlg.resize(900, 700);
    dlg.show();
    dlg.loadLUT(desc, leSample());
    QCoreApplication::processEvents();
    // Ends the runs begun so far, so that the next emission finds the preview free and starts one
    // itself.
    LutEditorTest::settleAllPreviews(dlg);
    Q_EMIT dlg.form().viewSample->DefferedUpdate();
    ASSERT_TRUE(dlg.previewBusy());
    // This second emission meets a busy preview, so it is kept as a pending restart and does not
    // start a run.
    Q_EMIT dlg.form().viewSample->DefferedUpdate();
    ASSERT_TRUE(dlg.previewRestartPending());
    // Taking over the end of the first run consumes the pending restart, which is checked next;
    // the run it starts may still be going.
    LutEditorTest::settlePreview(dlg);
    ASSERT_FALSE(dlg.previewRestartPending());

    LutEditorTest::settleLoading(dlg);
    EXPECT_FALSE(dlg.previewBusy());
    const int published = updates.count();
    // The count is read right after the call with no events processed in between, so an update
    // left to a timer would not show up.
    dlg.form().cboxCubeList->activated(2);
    EXPECT_EQ(updates.count(), published + 1) << "a preset updates at once";
    LutEditorTest::settleAllPreviews(dlg);
    dlg.form().framePolarView->finishJobs();
}

TEST(LutEditorDialog, CubeAndCurveSizeControls)
{
    LeDialog d(true);
    // A Hald level exists where the cube size is a perfect square: the level is its root and the
    // image side is the level cubed. Size 25 gives level 5 and 5³ = 125; size 64 gives level 8 and
    // 8³ = 512. Size 33 has no whole root, so the level reads "None" and the image cannot be
    // saved.
    const struct {
        int size;
        const char* quality;
        const char* hald;
        const char* sizes;
        bool write;
    } cubes[] = {{33, "Middle", "None", "0 x 0", false}, {64, "High", "8", "512 x 512", true},
                 {25, "Normal", "5", "125 x 125", true}, {50, "Middle", "None", "0 x 0", false},
                 {2, "Minimum", "None", "0 x 0", false}, {256, "Maximum", "16", "4096 x 4096", true}};
    for (const auto& c : cubes) {
        d.ui->sboxCubeSize->setValue(c.size);
        EXPECT_EQ(d.ui->cboxCubeList->currentText(), QString::fromLatin1(c.quality)) << c.size;
        EXPECT_EQ(d.ui->cboxHaldLevel->currentText(), QString::fromLatin1(c.hald)) << c.size;
        EXPECT_EQ(d.ui->labelHaldSize->text(), QString::fromLatin1(c.sizes)) << c.size;
        EXPECT_EQ(d.ui->btnSaveHald->isEnabled(), c.write) << c.size;
    }
    // Taken after the size changes above, so that the preset's own publication can be told apart.
    const int published = d.updates->count();
    // Emitting the signal stands in for a user's pick and does not move the combo's own index.
    d.dlg->findChild<QComboBox*>("cboxCubeList")->activated(2); // Low
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 17);
    EXPECT_EQ(d.updates->count(), published + 1) << "a preset updates at once";
    EXPECT_EQ(d.desc.lut->lattice.size, 17);
    d.ui->cboxCubeList->activated(6); // Very High
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 128);
    // The way back from level to size: 6² = 36.
    d.ui->cboxHaldLevel->activated(d.ui->cboxHaldLevel->findText("6"));
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 36);

    // The slider has its own scale: from 1500 to 2000 it covers sizes 2048 to 4096, and its
    // midpoint 1750 gives 3072, halfway between them. curveSizeOf has to turn these positions back
    // into exactly the same sizes.
    const struct {
        int size, slider;
    } curves[] = {{1024, 1000}, {2048, 1500}, {4096, 2000}, {9, 0}, {3072, 1750}};
    for (const auto& c : curves) {
        d.ui->sboxCurveSize->setValue(c.size);
        EXPECT_EQ(d.ui->sldrCurveSize->value(), c.slider) << c.size;
        EXPECT_EQ(Adj_LUTedit_UI::curveSizeOf(c.slider), c.size);
    }
    // Now from slider to box. The last case left the slider at 1750, so this is a real change and
    // its signal is sent.
    d.ui->sldrCurveSize->setValue(0);
    EXPECT_EQ(d.ui->sboxCurveSize->value(), 9);
}

TEST(LutEditorDialog, CancelRestoresOnceUntouchedEmitsNothing)
{
    // Shared by the first two blocks and compared by pointer below: cancelling has to hand back
    // this very object, not an equal copy.
    auto initial = leLut1D(33, true);
    {
        LeDialog d(false, initial);
        // A preset publishes within the call, so the edit count is 1 and the LUT already replaced
        // with no flush in between.
        d.ui->cboxCubeList->activated(3);
        ASSERT_EQ(d.desc.editCount, 1);
        ASSERT_NE(d.desc.lut, initial);
        const int before = d.updates->count();
        d.ui->btnCancel->click();
        EXPECT_EQ(d.updates->count(), before + 1);
        EXPECT_EQ(d.desc.lut, initial);
        EXPECT_EQ(d.desc.editCount, 0);
        // Closing after Cancel must not restore and signal a second time.
        d.dlg->close();
        EXPECT_EQ(d.updates->count(), before + 1);
    }
    {
        LeDialog d(false, initial);
        // Nothing was published, so there is nothing to take back and no listener is told.
        d.ui->btnCancel->click();
        d.dlg->close();
        EXPECT_EQ(d.updates->count(), 0);
        EXPECT_EQ(d.desc.lut, initial);
    }
    {
        // A new LUT always gets the caller's LUT back, also on closing.
        LeDialog d(true);
        // The publication made on opening is already in this number; the close has to add one
        // more.
        const int before = d.updates->count();
        d.dlg->close();
        EXPECT_EQ(d.updates->count(), before + 1);
        EXPECT_EQ(d.desc.lut, nullptr);
    }
}

TEST(LutEditorDialog, EveryOtherEndingLeavesTheInitialLutDespiteAPendingEdit)
{
    enum Ending { CancelButton, EscapeKey, CloseWindow };
    // Each ending gets a fresh dialog and LUT, so a leftover of one cannot hide a failure in the
    // next.
    for (Ending e : {CancelButton, EscapeKey, CloseWindow}) {
        SCOPED_TRACE(int(e));
        const auto initial = leLut1D(33, true);
        LeDialog d(false, initial);
        d.desc.trilinear = true;
        d.ui->sboxCubeSize->setValue(9);
        // Publishes the first size change, so the ending has an edit to take back.
        d.flush();
        ASSERT_NE(d.desc.lut, initial);
        ASSERT_GT(d.desc.editCount, 0);
        // Left unflushed on purpose: besides the published edit, the ending now has a pending one
        // to drop.
        d.ui->sboxCubeSize->setValue(16);
        ASSERT_TRUE(d.dlg->updatePending());
        switch (e) {
        case CancelButton:
            d.ui->btnCancel->click();
            break;
        case EscapeKey:
            QTest::keyClick(d.dlg.get(), Qt::Key_Escape);
            break;
        case CloseWindow:
            d.dlg->close();
            break;
        }
        EXPECT_EQ(d.desc.lut, initial);
        EXPECT_EQ(d.desc.editCount, 0);
        // The pause's end, or a retry, after the ending.
        d.settle();
        // Called directly, without asking updatePending as flush does, because a late call has to
        // be harmless whatever the flag says.
        d.dlg->OnDefferedUpdate();
        EXPECT_EQ(d.desc.lut, initial);
        EXPECT_EQ(d.desc.editCount, 0);
    }
}

TEST(LutEditorDialog, CurvesFromTablesAndBack)
{
    {
        // A LUT without tables yields no curve states, and the box falls back to showing curve 0
        // alone.
        LeDialog d(false, std::make_shared<LUT>());
        EXPECT_TRUE(d.dlg->curveStates().empty());
        auto* box = d.ui->curveBox;
        EXPECT_TRUE(box->curveVisible(0));
        EXPECT_FALSE(box->curveVisible(1));
        EXPECT_FALSE(box->curveVisible(2));
        EXPECT_EQ(box->currentCurve(), 0);
    }
    {
        // Three identical tables make the dialog open with the all-channels box checked.
        LeDialog d(false, leLut1D(17, true));
        EXPECT_TRUE(d.ui->chkAllChs->isChecked());
        ASSERT_EQ(d.dlg->curveStates().size(), 3u);
        // The states are keyed by channel number, 2 to 4 for red, green and blue, while the curve
        // box counts its curves from 0.
        const auto& red = d.dlg->curveStates().at(2);
        EXPECT_TRUE(red.points == d.dlg->curveStates().at(4).points);
        // The 17 entries went through the 256-wide table and a short fit.
        EXPECT_LT(red.points.size(), 10u);
        // The fitted points are turned back into 256 entries and compared with the source curve,
        // for example 255 × (150 / 255)² ≈ 88 at i = 150. The tolerance of 12 leaves room for a
        // fit with fewer than ten points.
        std::vector<int> table;
        Orvik::GUI::CurvesWidget::tableOfPoints(red.points, table, 256, 256);
        for (int i = 0; i < 256; i += 15) {
            const float x = float(i) / 255;
            EXPECT_NEAR(table[std::size_t(i)], 255 * x * x, 12) << i;
        }
        // Clear and Restore of an untouched LUT change nothing.
        const int before = d.updates->count();
        d.ui->btnRestore1D->click();
        EXPECT_EQ(d.updates->count(), before);
    }
    {
        // Red is the plain diagonal and blue is x², so the channels cannot share one curve and the
        // box opens unchecked.
        LeDialog d(false, leLut1D(256, false));
        EXPECT_FALSE(d.ui->chkAllChs->isChecked());
        EXPECT_FALSE(d.dlg->curveStates().at(2).points == d.dlg->curveStates().at(4).points);
    }
}

TEST(LutEditorDialog, CurveEditsAllChannelsAndTheDiagonal)
{
    LeDialog d(true);
    auto* box = d.ui->curveBox;
    // This format leaves the all-channels box enabled, so it can be unchecked further down.
    d.ui->cboxFormat->setCurrentIndex(2);
    d.ui->radio1D->click();
    d.ui->chkAllChs->setChecked(true);
    d.ui->cbChannel->setCurrentIndex(1); // Green
    const int green = box->currentCurve();
    ASSERT_EQ(green, 1);
    box->setCurvePoints(green, {{0, 0}, {0.5f, 0.7f}, {1, 1}});
    // The dialog takes the new points over in this handler, called here directly with the curve's
    // number.
    d.dlg->OnCurveBoxChanged(green);
    ASSERT_EQ(d.dlg->curveStates().size(), 3u);
    // Green was edited, yet red (key 2) has to match it (key 3), and the curve box has to show the
    // same points for both.
    EXPECT_TRUE(d.dlg->curveStates().at(2).points == d.dlg->curveStates().at(3).points);
    EXPECT_TRUE(box->curvePoints(0) == box->curvePoints(1));
    d.flush();
    ASSERT_TRUE(d.desc.lut->has1D);
    EXPECT_EQ(d.desc.lut->size1D, 25);
    // Entry 12 of 25 is the input 12 / 24 = 0.5, where the edited point stands at 0.7. Reading
    // curve 0 shows that the green edit reached red in the published table as well.
    EXPECT_GT(d.desc.lut->curves[0][12], 0.6f);

    // Back to the diagonal: the entry goes; with none left the tables are identity.
    d.ui->chkAllChs->setChecked(false);
    // With the channels separate, each curve has to go back to the diagonal by itself before the
    // last state disappears.
    for (int c = 0; c < 3; ++c) {
        d.ui->cbChannel->setCurrentIndex(c);
        box->setCurvePoints(c, {{0, 0}, {1, 1}});
        d.dlg->OnCurveBoxChanged(c);
    }
    EXPECT_TRUE(d.dlg->curveStates().empty());
    EXPECT_FALSE(d.dlg->working().has1D);
    d.flush();
    EXPECT_FALSE(d.desc.lut->has1D);
    // The same middle entry as above, now the identity's 0.5.
    EXPECT_FLOAT_EQ(d.desc.lut->curves[1][12], 0.5f);
    // Clear with nothing edited publishes nothing.
    const int before = d.updates->count();
    d.ui->btnReset1D->click();
    EXPECT_EQ(d.updates->count(), before);
}

TEST(LutEditorDialog, NodeGridPublishesTheLatticeAndKeepsTheSampleInStep)
{
    LeDialog d(true);
    PolarView* view = d.ui->framePolarView;
    // The view needs a size and finished jobs before screenOf is asked for a node position.
    view->resize(400, 400);
    view->finishJobs();
    // Drag node (1, 4) of the 8 × 8 grid: the sample's red lies in its cell.
    const int node = (4 - 1) * 8 + 1 + 1;
    // The node number works out as 3 × 8 + 1 + 1 = 26.
    const auto s = view->screenOf(node);
    const QPoint p(int(s.xoff), int(s.yoff));
    // A move without buttons comes first, so the view has seen the pointer over the node before
    // the press arrives.
    QMouseEvent hover(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &hover);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p);
    // The event is built by hand so that it carries the held left button, which makes the move a
    // drag.
    QMouseEvent drag(QEvent::MouseMove, p + QPoint(25, 30), view->mapToGlobal(p), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, p + QPoint(25, 30));
    ASSERT_TRUE(d.dlg->updatePending());
    const int before = d.updates->count();
    d.flush();
    EXPECT_EQ(d.updates->count(), before + 1);
    ASSERT_TRUE(d.desc.lut->has3D);
    std::vector<float> expected;
    // The reference lattice is computed from the view's own colour space and offsets at the
    // dialog's cube size of 25, and is compared without a tolerance.
    view->makeLUTbyOffs(view->colorSpace(), view->offsets(), expected, 25);
    EXPECT_EQ(d.desc.lut->lattice.nodes, expected);

    // The preview is the sample through the published lattice.
    const auto& level = d.dlg->preview().level(0);
    // Three interleaved bytes per pixel, rows of 64: the point (40, 30) starts at byte (30 × 64 +
    // 40) × 3 = 5880.
    std::vector<std::uint8_t> out(64 * 48 * 3);
    level.readData({0, 0, 64, 48}, out.data(), 0,
                   DataStorage::PixelFormat(DataStorage::ChannelSet((1u << 2) | (1u << 3) | (1u << 4)),
                                            DataStorage::kTypeUInt8));
    // One point well inside each quadrant, so no edge between two colours is sampled.
    const int at[4][2] = {{5, 5}, {40, 5}, {5, 30}, {40, 30}};
    int moved = 0;
    for (int q = 0; q < 4; ++q) {
        float rgb[3] = {kLeColours[q][0] / 255.0f, kLeColours[q][1] / 255.0f, kLeColours[q][2] / 255.0f};
        d.desc.lut->lattice.lookupTetrahedral(rgb, rgb);
        const std::uint8_t* px = &out[std::size_t((at[q][1] * 64 + at[q][0]) * 3)];
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(px[c], std::round(255 * rgb[c]), 1.0) << q << "," << c;
            moved += px[c] != kLeColours[q][c];
        }
    }
    // An identity lattice would pass the comparison above as well, so at least one sample has to
    // have changed.
    EXPECT_GT(moved, 0);

    // Lightness through the slider, then Clear: identity, not valid, tetrahedral.
    d.ui->sldrZOff->setValue(-37);
    // The slider counts hundredths.
    EXPECT_FLOAT_EQ(view->currZOff(), -0.37f);
    // Waits for the preview, so the interpolation choice that follows can reach desc within the
    // click.
    d.settle();
    d.ui->radioTrilinear->click();
    EXPECT_TRUE(d.desc.trilinear);
    d.settle();
    d.ui->btnReset3D->click();
    EXPECT_TRUE(d.ui->radioTetrahedral->isChecked());
    EXPECT_FALSE(d.desc.lut->has3D);
    EXPECT_FALSE(d.desc.trilinear);
}

TEST(LutEditorDialog, StoredGridTextIsInstalledAndRestored)
{
    PolarView::Grid grid(12, 12);
    // A single displaced node makes this grid differ from an untouched one, and the text carries
    // it into the dialog.
    grid[5][3] = PolarView::GridPoint{0.05f, -0.02f, 0.4f};
    const QString text = LutGrid::makeGridText(PolarView::csHSV, grid);
    auto lut = std::make_shared<LUT>();
    lut->set3DSize(9);
    lut->has3D = true;
    lut->stages = LUT::Stage3D;
    LeDialog d(false, lut, QStringLiteral("Graded.3dl"), text.toUtf8());
    EXPECT_EQ(d.dlg->parsedModel(), PolarView::csHSV);
    EXPECT_EQ(d.ui->framePolarView->colorSpace(), PolarView::csHSV);
    EXPECT_EQ(d.ui->cboxCSpace->currentIndex(), -1) << "HSV is not offered";
    EXPECT_EQ(d.ui->cboxGridSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 9);
    // A new model from the list rebuilds at once.
    d.ui->cboxCSpace->activated(2); // Lab
    EXPECT_EQ(d.ui->framePolarView->colorSpace(), PolarView::csLab);
    // This is the first publication, since opening an existing LUT makes none.
    EXPECT_EQ(d.updates->count(), 1);
    EXPECT_TRUE(d.desc.lut->has3D);
    // Without this wait the preview of the rebuild could still be running, and the preset would be
    // deferred instead of published at once.
    d.settle();
    d.ui->cboxCubeList->activated(2); // Low: 17
    EXPECT_EQ(d.updates->count(), 2);
    EXPECT_EQ(d.desc.lut->lattice.size, 17);
    // Restore: the initial lattice and its size, the grid read at loading.
    d.settle();
    d.ui->btnRestore3D->click();
    EXPECT_EQ(d.updates->count(), 3);
    EXPECT_EQ(d.ui->framePolarView->colorSpace(), PolarView::csHSV);
    // The nodes are compared with those of the LUT passed in, so Restore has to bring back the
    // initial lattice itself and not one rebuilt from the grid.
    EXPECT_EQ(d.desc.lut->lattice.nodes, lut->lattice.nodes);
    EXPECT_EQ(d.ui->sboxCubeSize->value(), 9);
    EXPECT_EQ(d.ui->cboxCubeList->currentText(), QStringLiteral("Very Low"));
    EXPECT_EQ(d.ui->sldrCubeSize->value(), 317);
    // Setting the size controls back must not leave an update behind that would publish over the
    // restored lattice.
    EXPECT_FALSE(d.dlg->updatePending());
}

TEST(LutEditorDialog, ScrollPastEdgesIsSavedClearedAndRestored)
{
    // A global setting: the dialog clears it while it is open and puts it back when it is
    // destroyed, hence the inner block.
    DataView::scrollPastEdges = true;
    {
        LeDialog d(true);
        EXPECT_FALSE(DataView::scrollPastEdges);
    }
    EXPECT_TRUE(DataView::scrollPastEdges);
    // The same geometry is measured with the setting on and then off. The horizontal maximum is
    // 200 × 100 = 20000 without it and 100 × 100 more, 30000, with it. The test leaves the setting
    // off.
    const DataView::ScrollBarState past = DataView::scrollBarState({100, 50}, 300, 200, {0, 0}, {1, 1});
    DataView::scrollPastEdges = false;
    const DataView::ScrollBarState plain = DataView::scrollBarState({100, 50}, 300, 200, {0, 0}, {1, 1});
    EXPECT_EQ(past.hMax, plain.hMax + 100 * 100);
    EXPECT_EQ(past.hValue, plain.hValue + 50 * 100);
    EXPECT_EQ(plain.hMax, 200 * 100);
}

TEST(LutEditorDialog, RebuiltTablesDropTheInputRangeTheCurvesAlreadyHold)
{
    // A 1D part read through scale 0.5: the curves are made from the table
    // as it reads, so the rebuilt tables must not be read through it again.
    auto lut = leLut1D(33, true);
    lut->has1DRange = true;
    for (int c = 0; c < 3; ++c)
        lut->scale1D[c] = 0.5f;
    // Opening builds the curve states from the table as read through the scale, so the 0.5 is
    // already contained in the points edited below.
    LeDialog d(false, lut);
    ASSERT_EQ(d.dlg->curveStates().size(), 3u);
    auto* box = d.ui->curveBox;
    auto points = box->curvePoints(0);
    ASSERT_GE(points.size(), 2u);
    points.back().second = 0.9f; // lower the top end a little
    box->setCurvePoints(0, points);
    d.dlg->OnCurveBoxChanged(0);
    d.flush();
    ASSERT_TRUE(d.desc.lut->has1D);
    EXPECT_FALSE(d.desc.lut->has1DRange);
    // The published tables carry no range flag and a neutral scale, which keeps the 0.5 from being
    // applied twice.
    EXPECT_EQ(d.desc.lut->scale1D[0], 1.0f);
    // Input 1 read as the original did at 0.5 (0.25), except for the edit.
    float in[3] = {0.5f, 0.5f, 0.5f}, out[3];
    d.desc.lut->mapRGB(in, out, false);
    float ref[3];
    lut->mapRGB(in, ref, false);
    // The original reads 0.5 as 0.25 and gives 0.25² = 0.0625. If an unedited rebuilt curve were
    // read through the scale again, it would give 0.125² ≈ 0.016, which is outside the tolerance
    // of 0.03.
    EXPECT_NEAR(out[1], ref[1], 0.03f);
}
