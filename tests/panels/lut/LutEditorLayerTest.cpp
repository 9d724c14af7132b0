// End to end: a node moved in the LUT editor over the composite of a
// document under a 3D LUT layer changes the caller's LUT, and the layer's
// composite with that LUT is the lattice lookup of the picture's pixels.
#include "LutCompositeCheck.h"
#include "LutEditorTestSupport.h"

#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/lut/Adj_LUTedit_UI.h"

#include <QMouseEvent>

#include <cmath>

namespace {

using namespace PanelScene;

} // namespace

TEST(LutEditorLayer, MovedNodeReachesTheLayerComposite)
{
    auto* adjustment = new Adjustment_LUT3D;
    AdjScene s(adjustment);
    const PlanePtr composite = s.ws.GetCompositePlane(2);
    ASSERT_TRUE(composite);
    Adjustment_LUT3D::sParams& params =
        qobject_cast<Adjustment_LUT3D*>(s.layer()->GetAdjustment().data())->params;

    const auto initial = params.lut;
    Adj_LUTedit_UI dlg(true);
    LutEditorTest::openOn(dlg, params, *composite);
    ASSERT_TRUE(dlg.isReady());
    // Loading published the identity: not valid, no change yet.
    ASSERT_TRUE(params.lut && !params.lut->has3D);
    const int edits = params.editCount;

    // Drag the node nearest pure red outward and round.
    PolarView* view = dlg.form().framePolarView;
    view->resize(400, 400);
    view->showPickedColor(QColor(255, 0, 0), true);
    LutEditorTest::dragCurrentNode(view, QPoint(-30, -40));
    ASSERT_TRUE(dlg.updatePending());
    // A preview run still going would defer the publication to a retry.
    LutEditorTest::settleAllPreviews(dlg);
    dlg.OnDefferedUpdate();
    ASSERT_EQ(params.editCount, edits + 1);
    ASSERT_TRUE(params.lut && params.lut->has3D);

    // The layer with the published LUT over the same picture.
    auto* published = new Adjustment_LUT3D;
    published->params = params;
    AdjScene after(published);
    const int moved = LutEditorTest::expectLatticeLookup(after, *params.lut);
    EXPECT_GT(moved, 0);
    dlg.form().btnCancel->click();
    EXPECT_EQ(params.lut, initial);
    view->finishJobs();
}
