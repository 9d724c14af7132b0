// End to end: a node moved in the LUT editor over the composite of a
// document under a 3D LUT layer changes the caller's LUT, and the layer's
// composite with that LUT is the lattice lookup of the picture's pixels.
#include "panels/PanelSceneSupport.h"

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
    dlg.resize(900, 700);
    dlg.show();
    dlg.loadLUT(params, *composite);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dlg.isReady());
    // Loading published the identity: not valid, no change yet.
    ASSERT_TRUE(params.lut && !params.lut->has3D);
    const int edits = params.editCount;

    // Drag the node nearest pure red outward and round.
    PolarView* view = dlg.form().framePolarView;
    view->resize(400, 400);
    view->showPickedColor(QColor(255, 0, 0), true);
    const auto sp = view->screenOf(view->currentNode());
    const QPoint p(int(sp.xoff), int(sp.yoff));
    QMouseEvent hover(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &hover);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent drag(QEvent::MouseMove, p + QPoint(-30, -40), view->mapToGlobal(p), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, p + QPoint(-30, -40));
    ASSERT_TRUE(dlg.updatePending());
    dlg.OnDefferedUpdate();
    ASSERT_EQ(params.editCount, edits + 1);
    ASSERT_TRUE(params.lut && params.lut->has3D);

    // The layer with the published LUT over the same picture.
    auto* published = new Adjustment_LUT3D;
    published->params = params;
    AdjScene after(published);
    int moved = 0;
    for (int y : {0, 3, 4, 5, 6, 7})
        for (int x : {0, 40, 128, 200, 255}) {
            const auto c = fixtureColour(x, y);
            float rgb[3] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
            params.lut->lattice.lookupTetrahedral(rgb, rgb);
            const TestSupport::Pixel px = after.pixel(x, y);
            EXPECT_NEAR(px.r, std::round(255 * rgb[0]), 1.0) << x << "," << y;
            EXPECT_NEAR(px.g, std::round(255 * rgb[1]), 1.0) << x << "," << y;
            EXPECT_NEAR(px.b, std::round(255 * rgb[2]), 1.0) << x << "," << y;
            moved += px.r != c[0] || px.g != c[1] || px.b != c[2];
        }
    EXPECT_GT(moved, 0);
    dlg.form().btnCancel->click();
    EXPECT_EQ(params.lut, initial);
    view->finishJobs();
}
