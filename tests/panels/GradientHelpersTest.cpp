// The gradient bar and the on-image gradient controller: the angle shown,
// the bar following its gradient and geometry without echoing, where the
// axis and the stop handles go, and a stop taken back from the pop-up.
#include "view/ImageWindowFixture.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"
#include "panels/GradientController.h"
#include "panels/GradientTopPanel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelTransfer.h"
#include "view/DecoShape.h"
#include "view/DecoShapeImage.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace GradientHelpersTest {

using namespace Orvik;
using namespace Orvik::Document::Helpers;

// Sets the two ends and the direction and leaves the remaining fields at their defaults, so a test
// that needs opacity or shape adds them afterwards.
DataStorage::GradientFill geometryOf(double x0, double y0, double x1, double y1, bool reverse)
{
    DataStorage::GradientFill g;
    g.startX = x0;
    g.startY = y0;
    g.endX = x1;
    g.endY = y1;
    g.reverse = reverse;
    return g;
}

TEST(GradientHelpers, AngleTable)
{
    struct Case {
        double x0, y0, x1, y1;
        bool reverse;
        int angle;
    };
    // Angles grow anticlockwise although y points down, so an end below the start gives -90.
    // Results are rounded: a slope of 0.0087 is about 0.498 degrees and gives 0, while 1.7 over
    // 100 is about 0.97 and gives 1. Reversing a horizontal axis must give -180, not 180.
    const Case cases[] = {
        {5, 5, 5, 5, false, 0},          {5, 5, 5 + 1e-7, 5, false, 0}, {0, 0, 10, 0, false, 0},
        {0, 0, 0, 10, false, -90},       {0, 0, 0, -10, false, 90},     {0, 0, -10, -10, false, 135},
        {0, 0, 10, 0, true, -180},       {0, 0, 0, 10, true, 90},       {0, 0, 10, 10.0 * 0.0087, false, 0},
        {0, 0, 100, -1.7, false, 1},     {0, 0, -100, 1.7, false, -179},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gradientAngle(geometryOf(c.x0, c.y0, c.x1, c.y1, c.reverse)), c.angle)
            << c.x1 << "," << c.y1 << (c.reverse ? " reversed" : "");
}

TEST(GradientHelpers, DecorationPlanRules)
{
    // A scale other than 1 shows that the limits are scaled: the shortest length with handles is
    // 30 here and the gap at each end 15.
    const double s = 1.5;
    const std::vector<float> stops = {0.0f, 0.25f, 1.0f};
    // Same place: nothing.
    DecorationPlan p = planDecorations({10, 10}, {10, 10}, stops, s);
    EXPECT_FALSE(p.shown);
    EXPECT_FALSE(p.stopsShown);
    // Closer than 20·s: the axis joins the ends, no handle.
    p = planDecorations({10, 10}, {10 + 20 * s - 0.5, 10}, stops, s);
    EXPECT_TRUE(p.shown);
    EXPECT_FALSE(p.stopsShown);
    EXPECT_DOUBLE_EQ(p.lineFrom.x, 10);
    EXPECT_DOUBLE_EQ(p.lineTo.x, 10 + 20 * s - 0.5);
    // Far enough: the axis 10·s inside each end, handles at the stops.
    p = planDecorations({0, 0}, {0, 100}, stops, s);
    ASSERT_TRUE(p.stopsShown);
    EXPECT_DOUBLE_EQ(p.lineFrom.y, 15);
    EXPECT_DOUBLE_EQ(p.lineTo.y, 85);
    ASSERT_EQ(p.centres.size(), 3u);
    // Stops are placed along the whole distance and not along the shortened line: 0.25 of 100 is
    // 25, where the line from 15 to 85 would have given 32.5.
    EXPECT_DOUBLE_EQ(p.centres[1].y, 25);
    // The first and last handles are 2 larger than the inner ones: 11, 9 and 11 at this scale.
    EXPECT_EQ(p.radii, (std::vector<double>{6 * s + 2, 6 * s, 6 * s + 2}));
}

// The panel reads the gradient and geometry it was built with again at each PropertyUpdated,
// without being handed them anew, so both must outlive it. That is why they are declared first.
TEST(GradientHelpers, TopPanelFollowsWithoutEchoing)
{
    DataStorage::GradientData gradient;
    gradient.smoothness = 37;
    DataStorage::GradientFill geometry = geometryOf(0, 0, 0, -10, false);
    geometry.opacity = 64;
    geometry.dither = false;
    geometry.reverse = true;
    geometry.shape = 2;
    GradientTopPanel panel(gradient, geometry);
    const GradientTopPanel::Widgets& w = panel.widgets();
    // A blend mode the combos offer.
    const int code = w.blendMode[0]->itemData(w.blendMode[0]->count() - 1).toInt();
    geometry.extra = code;
    QSignalSpy angle(w.angle, SIGNAL(valueChanged(int)));
    QSignalSpy opacity(w.opacity, SIGNAL(valueChanged(int)));
    panel.PropertyUpdated();
    // A signal here would mean that filling in the controls was reported as if the user had
    // changed them.
    EXPECT_EQ(angle.count(), 0);
    EXPECT_EQ(opacity.count(), 0);
    // Blend mode, reverse and type exist twice in the bar, and both copies have to show the same
    // state.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w.blendMode[i]->currentData().toInt(), code);
        EXPECT_TRUE(w.reverse[i]->isChecked());
        EXPECT_EQ(w.type[i]->property("orvikIcon").toString(), GradientTopPanel::typeIcon(2));
        EXPECT_EQ(w.type[i]->toolTip(), "Gradient Type");
        EXPECT_EQ(w.reverse[i]->toolTip(), "Reverse Gradient");
    }
    // From (0, 0) to (0, -10) the axis points up, which is 90; with reverse set it is read the
    // other way round and becomes -90.
    EXPECT_EQ(w.angle->spinBox()->value(), -90) << "reversed: from the end to the start";
    EXPECT_EQ(w.opacity->value(), 64);
    EXPECT_EQ(w.opacityPopup->value(), 64);
    EXPECT_EQ(w.smooth->value(), 37);
    EXPECT_FALSE(w.dither->isChecked());
    EXPECT_EQ(w.dither->text(), "Dither");
    // Signals must be on again after the update, or later edits by the user would go unnoticed.
    EXPECT_FALSE(w.angle->signalsBlocked());
    // Full opacity fits both the row and the pop-up.
    geometry.opacity = 100;
    panel.PropertyUpdated();
    EXPECT_EQ(w.opacity->value(), 100);
    EXPECT_EQ(w.opacityPopup->value(), 100);
    gradient.smoothness = 100;
    panel.PropertyUpdated();
    EXPECT_EQ(w.smooth->value(), 100);
}

// The order of the members matters: the controller and the view are both taken from the window in
// f, so f is built first and destroyed last.
struct ControllerScene {
    Test::ImageWindowFixture f{200, 200, 400, 300};
    GradientController controller{f.window.get()};
    GPU::FastViewport* view = f.window->MasterViewport();

    ControllerScene()
    {
        auto& stops = controller.gradient().stops;
        // A copy and not a reference, since inserting into the list may move its elements. The new
        // stop goes in at index 1 so that the positions stay in rising order.
        DataStorage::GradientData::Stop mid = stops.front();
        mid.position = 0.25f;
        stops.insert(stops.begin() + 1, mid);
    }
    DPoint viewOf(double x, double y) const { return view->ImageToView(DPoint{x, y}); }
    // Where a handle sits in the view: its transform applied to the origin of its own shape.
    DPoint placed(int i) const
    {
        const DAffineTransform& t = controller.stopDecoration(i)->Transform();
        return t.map(DPoint{0, 0});
    }
};

TEST(GradientHelpers, ControllerShowsTheAxisAndHandlesByTheRules)
{
    ControllerScene s;
    ASSERT_TRUE(s.view);
    GradientController& c = s.controller;
    c.geometry() = geometryOf(50, 50, 50, 50, false);
    c.setActive(true);
    EXPECT_TRUE(s.view->IsConnected(c.lineDecoration()));
    ASSERT_EQ(c.stopDecorationCount(), 3);
    EXPECT_FALSE(c.lineDecoration()->IsVisible()) << "same points: nothing shown";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c.stopDecoration(i)->IsVisible());

    // Far apart, reversed: the first stop sits on the end point.
    c.geometry() = geometryOf(20, 20, 180, 20, true);
    // The geometry was changed through a reference, which the controller cannot notice, so it has
    // to be told to place its decorations again.
    c.updateDecorations(false);
    EXPECT_TRUE(c.lineDecoration()->IsVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(c.stopDecoration(i)->IsVisible()) << i;
    const DPoint end = s.viewOf(180, 20), start = s.viewOf(20, 20);
    EXPECT_NEAR(s.placed(0).x, end.x, 1e-9);
    EXPECT_NEAR(s.placed(2).x, start.x, 1e-9);
    // With reverse on, positions count from the end point, so the stop at 0.25 lies a quarter of
    // the way from the end back to the start.
    EXPECT_NEAR(s.placed(1).x, end.x + (start.x - end.x) * 0.25, 1e-6);
    // Each handle's disc takes its own stop's colour.
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (int i = 0; i < 3; ++i)
        c.gradient().stops[std::size_t(i)].color = DataStorage::ColorExchange(colours[i]);
    c.updateDecorations(false);
    for (int i = 0; i < 3; ++i) {
        const GPU::cDecoShape* disc = c.stopDecoration(i)->FindShape(0, 2);
        ASSERT_TRUE(disc) << i;
        EXPECT_EQ(disc->color(), colours[i]) << i;
    }

    // Ends closer than 20·s view pixels: the axis only.
    const double scale = Style::scale();
    // The number of view pixels to one image pixel, from the distance between two neighbours, so
    // that any offset of the view cancels out.
    const double perImage = s.viewOf(1, 0).x - s.viewOf(0, 0).x;
    // Comes to 15 times the scale in view pixels, whatever the zoom, and so stays under the limit
    // of 20 times the scale.
    c.geometry() = geometryOf(20, 20, 20 + 15 * scale / perImage, 20, false);
    c.updateDecorations(false);
    EXPECT_TRUE(c.lineDecoration()->IsVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c.stopDecoration(i)->IsVisible()) << i;

    c.setActive(false);
    EXPECT_FALSE(s.view->IsConnected(c.lineDecoration()));
}

TEST(GradientHelpers, HandlePicturesAreDiscsCentredInTheirSquares)
{
    ControllerScene s;
    GradientController& c = s.controller;
    c.geometry() = geometryOf(20, 20, 180, 20, false);
    c.setActive(true);
    ASSERT_EQ(c.stopDecorationCount(), 3);
    // Both kinds are checked because they have different radii, and so pictures that can be
    // centred or off centre independently.
    for (int i : {0, 1}) { // an end handle and an inner one
        const auto* image =
            dynamic_cast<const GPU::cShapeImage*>(c.stopDecoration(i)->FindShape(GPU::cDecoShape::kImage, 3));
        ASSERT_TRUE(image && image->pyramid()) << i;
        const DataStorage::DataPyramid::Level& level = image->pyramid()->level(0);
        const int n = level.width();
        ASSERT_EQ(level.height(), n);
        std::vector<std::uint8_t> alpha(std::size_t(n) * std::size_t(n));
        DataStorage::getData(*level.channelForRead(level.rect(), 13), level.rect(), alpha.data(), 0);
        auto at = [&](int x, int y) { return alpha[std::size_t(y) * std::size_t(n) + std::size_t(x)]; };
        int unlike = 0;
        // Compares each pixel with its mirror image across both axes. Pairing x with n - 1 - x
        // works for odd and even sizes, and a disc one pixel off centre already gives mismatches.
        // They are added up so that a failure prints one number.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                unlike += at(x, y) != at(n - 1 - x, y) || at(x, y) != at(x, n - 1 - y);
        EXPECT_EQ(unlike, 0) << i;
        // An empty or completely filled picture would be symmetrical too, so the middle must be
        // opaque and the corner clear.
        EXPECT_EQ(at(n / 2, n / 2), 255) << i;
        EXPECT_EQ(at(0, 0), 0) << i;
    }
}

// Moving stop 1 from 0.25 to 0.75 turns the order 0, 0.25, 0.5, 1 into 0, 0.5, 0.75, 1. The
// current index has to go along to 2, or the next edit would change the neighbour.
TEST(GradientHelpers, StopMovedPastItsNeighbourBecomesCurrentAtItsNewIndex)
{
    ControllerScene s;
    GradientController& c = s.controller;
    GUI::GradientContextUI popup;
    c.setStopPopup(&popup);
    auto& stops = c.gradient().stops;
    DataStorage::GradientData::Stop half = stops[1];
    half.position = 0.5f;
    stops.insert(stops.begin() + 2, half); // 0, 0.25, 0.5, 1
    c.setCurrentStop(1);
    popup.stop = stops[1];
    popup.stop.position = 0.75f; // past its neighbour at 0.5
    QSignalSpy changed(&c, SIGNAL(ParamsChanged()));
    // Called by name through the meta-object, which returns false if no such slot exists. In the
    // same thread it runs at once, so the results can be checked on the next lines.
    ASSERT_TRUE(QMetaObject::invokeMethod(&c, "OnContextChanged"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.currentStop(), 2);
    EXPECT_FLOAT_EQ(c.gradient().stops[2].position, 0.75f);
    EXPECT_FLOAT_EQ(c.gradient().stops[1].position, 0.5f);

    QSignalSpy eyedropper(&c, SIGNAL(EyedropperEnabled(bool, int)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&c, "StopPopupForm", Q_ARG(int, 1)));
    ASSERT_EQ(eyedropper.count(), 1);
    // The first argument of the signal is the on or off flag: the slot must report the eyedropper
    // as off, and do so exactly once.
    EXPECT_FALSE(eyedropper.at(0).at(0).toBool());
}

} // namespace GradientHelpersTest
