// The image window: layout of panes and divider in the split modes, scroll
// bars and zoom box in step with the view, one settled-view report per
// burst of changes, the progress widget over the view, and tools let go
// when the window goes.
#include "ImageWindowFixture.h"

#include "gui/widgets/OrvikStyledPushBTab.h"
#include "view/ImageWindowGeometry.h"
#include "view/ImageWindowLayout.h"
#include "view/MultiViewport.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;
using Orvik::Test::RecordingTool;

namespace {

// A window whose GPU widget is exactly gpuWidth wide (classic style: one
// pixel of margin on each side, the vertical bar and one more pixel).
std::unique_ptr<ImageWindowFixture> windowWithGpuWidth(int gpuWidth)
{
    auto f = std::make_unique<ImageWindowFixture>(600, 400, 600, 300);
    const int bar = f->window->GetLayout()->VerticalBar()->sizeHint().width();
    f->window->resize(gpuWidth + 3 + bar, 300);
    QApplication::processEvents();
    return f;
}

} // namespace

TEST(ImageWindow, SplitPanesAndDividerInTheGpuWidget)
{
    auto f = windowWithGpuWidth(203);
    ASSERT_EQ(f->gpu()->width(), 203);
    const int h = f->gpu()->height();
    ImageWindow& w = *f->window;

    // Single: the master pane fills the widget.
    EXPECT_EQ(w.MasterViewport()->ViewportRect(), IRect(0, 0, 203, h));

    w.SetSplitMode(2, 0);
    ASSERT_NE(w.SlaveViewport(), nullptr);
    EXPECT_EQ(w.SlaveViewport()->ViewportRect(), IRect(0, 0, 100, h));
    EXPECT_EQ(w.GetMultiViewport()->DividerViewport()->ViewportRect(), IRect(100, 0, 103, h));
    EXPECT_EQ(w.MasterViewport()->ViewportRect(), IRect(103, 0, 203, h));
    EXPECT_EQ(f->window->GetLayout()->PaneCaptionText(0), QStringLiteral("After"));

    // The divider stops at 0.1 and 0.9 whichever way it is dragged.
    ImageWindowLayout& layout = *w.GetLayout();
    layout.BeginDividerDrag({100, 10});
    layout.DragDivider({-1000, 10});
    EXPECT_DOUBLE_EQ(w.GetMultiViewport()->GetDividerPosition(), 0.9);
    layout.EndDividerDrag({5000, 10});
    EXPECT_DOUBLE_EQ(w.GetMultiViewport()->GetDividerPosition(), 0.1);

    // Exchanging the panes keeps the divider where it was on screen.
    layout.SetDividerPosition(0.3);
    const IRect before = w.GetMultiViewport()->DividerViewport()->ViewportRect();
    w.SetSplitSwapped(true);
    EXPECT_NEAR(w.GetMultiViewport()->GetDividerPosition(), 0.7, 1e-12);
    EXPECT_EQ(w.GetMultiViewport()->DividerViewport()->ViewportRect(), before);
    EXPECT_EQ(w.MasterViewport()->ViewportRect().left, 0);

    // Paired: the divider sits in the middle whatever the stored position, titles shown.
    w.SetSplitMode(3, 0);
    EXPECT_EQ(w.GetMultiViewport()->DividerViewport()->ViewportRect(), IRect(100, 0, 103, h));
    EXPECT_EQ(layout.PaneCaptionText(1), QStringLiteral("Before"));
    w.SetSplitMode(2, 0);

    // Tabbed: the tabs take the top row; the shown pane fills the widget
    // (the window grows to the tabs' minimum width).
    w.SetSplitSwapped(false);
    w.SetSplitMode(1, 0);
    QApplication::processEvents();
    EXPECT_TRUE(layout.Tab(0)->isVisibleTo(&w));
    EXPECT_LT(layout.Tab(1)->geometry().left(), layout.Tab(0)->geometry().left());
    EXPECT_GE(f->gpu()->y(), layout.Tab(0)->geometry().bottom());
    EXPECT_EQ(w.MasterViewport()->ViewportRect(), IRect(0, 0, f->gpu()->width(), f->gpu()->height()));
    EXPECT_TRUE(w.MasterViewport()->IsVisible());
    EXPECT_FALSE(w.SlaveViewport()->IsVisible());
    EXPECT_TRUE(layout.PaneCaptionText(0).isEmpty());

    // Back to single: no tabs, no titles.
    w.SetSplitMode(0, 0);
    EXPECT_FALSE(layout.Tab(0)->isVisibleTo(&w));
    QApplication::processEvents();
    EXPECT_EQ(w.MasterViewport()->ViewportRect(), IRect(0, 0, f->gpu()->width(), h));
}

TEST(ImageWindow, SameSplitModeOnlyChangesTheDirection)
{
    ImageWindowFixture f(300, 200);
    ImageWindow& w = *f.window;
    w.SetSplitMode(2, 0);
    QSignalSpy mode(&w, &ImageWindow::SplitModeChanged);
    QSignalSpy dir(&w, &ImageWindow::SplitDirectionChanged);
    w.SetSplitMode(2, 1);
    w.SetSplitMode(2, 1);
    EXPECT_EQ(mode.count(), 0);
    ASSERT_EQ(dir.count(), 2); // also when the direction is unchanged
    EXPECT_EQ(dir.at(1).at(0).toInt(), 1);
    EXPECT_EQ(w.GetSplitDirection(), 1);
    EXPECT_EQ(w.GetLayout()->Arrangement(), 2);
}

TEST(ImageWindow, ScrollBarsFollowZoomAndPan)
{
    ImageWindowFixture f(1000, 800);
    ImageWindow& w = *f.window;
    QScrollBar* h = w.GetLayout()->HorizontalBar();
    QScrollBar* v = w.GetLayout()->VerticalBar();
    const ISize pane = w.MasterViewport()->GetViewportSize();

    w.SetImagePivotZoom(DPoint{500, 400}, 0.5);
    EXPECT_EQ(h->maximum(), 50000 - pane.width * 100);
    EXPECT_EQ(v->maximum(), 40000 - pane.height * 100);
    EXPECT_EQ(h->pageStep(), pane.width * 100);
    EXPECT_EQ(h->singleStep(), 50);
    const DPoint origin = w.MasterViewport()->ImageToView(DPoint{0, 0});
    EXPECT_EQ(h->value(), int(std::round(-100 * origin.x)));
    EXPECT_EQ(v->value(), int(std::round(-100 * origin.y)));

    // Panning moves the sliders; moving a slider pans.
    w.SetImagePivot(DPoint{300, 250});
    EXPECT_EQ(h->value(), int(std::round(-100 * w.MasterViewport()->ImageToView(DPoint{0, 0}).x)));
    h->setValue(0);
    EXPECT_NEAR(w.MasterViewport()->ImageToView(DPoint{0, 0}).x, 0.0, 0.5);

    // Smaller than the pane: no travel either way.
    w.SetImageZoom(0.1);
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(v->maximum(), 0);
}

TEST(ImageWindow, MovingASliderShowsTheImageFromItsValue)
{
    // A bar's value is where the pane's top-left corner lies on the zoomed
    // image, in hundredths of a view pixel; values between whole pixels too.
    const struct {
        double zoom;
        int h, v;
    } cases[] = {{2.0, 12345, 54321}, {0.5, 1777, 903}, {1.37, 40001, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        ImageWindowFixture f(1000, 800);
        ImageWindow& w = *f.window;
        w.SetImagePivotZoom(DPoint{500, 400}, c.zoom);
        QScrollBar* h = w.GetLayout()->HorizontalBar();
        QScrollBar* v = w.GetLayout()->VerticalBar();
        ASSERT_GE(h->maximum(), c.h);
        ASSERT_GE(v->maximum(), c.v);
        h->setValue(c.h);
        v->setValue(c.v);
        // The view lands on the nearest whole view pixel and the slider with it.
        const double px = std::round(c.h / 100.0), py = std::round(c.v / 100.0);
        const DPoint corner = w.MasterViewport()->ViewToImage(DPoint{0, 0});
        EXPECT_NEAR(corner.x, px / c.zoom, 1e-6);
        EXPECT_NEAR(corner.y, py / c.zoom, 1e-6);
        EXPECT_EQ(h->value(), int(px) * 100);
        EXPECT_EQ(v->value(), int(py) * 100);
    }
}

TEST(ImageWindow, ZoomBoxIgnoresATypedZoomWithinTolerance)
{
    ImageWindowFixture f(1000, 800);
    ImageWindow& w = *f.window;
    w.SetImageZoom(1.0);
    f.settle();
    QDoubleSpinBox* box = w.GetLayout()->ZoomBox();
    EXPECT_DOUBLE_EQ(box->value(), 100.0);

    box->setValue(100.05);
    emit box->editingFinished();
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), 1.0);
    EXPECT_EQ(w.UpdateTimerId(), 0);

    box->setValue(150);
    emit box->editingFinished();
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), 1.5);
    EXPECT_NE(w.UpdateTimerId(), 0);
}

TEST(ImageWindow, ControlDragOnTheZoomBoxSlidesAHundredthPerPixel)
{
    ImageWindowFixture f(1000, 800);
    ImageWindow& w = *f.window;
    w.SetImageZoom(1.0);
    f.settle();
    QLineEdit* field = w.GetLayout()->ZoomBox()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, 5), field->mapToGlobal(QPoint(x, 5)), button, buttons,
                      Qt::ControlModifier);
        QApplication::sendEvent(field, &e);
    };
    send(QEvent::MouseMove, 10, Qt::NoButton, Qt::NoButton); // Control is seen down
    send(QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    // 100 % sits mid-slider; 7 pixels right is 0.57, 96 % of the way from
    // 125 % to 150 % (28 steps above 100 %).
    send(QEvent::MouseMove, 17, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(w.GetImageZoom(), 1.49, 1e-9);
    // 12 back is 0.45, a tenth of the way from 66 % to 100 % (18 steps below).
    send(QEvent::MouseMove, 5, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(w.GetImageZoom(), 0.694, 1e-9);
    send(QEvent::MouseButtonRelease, 5, Qt::LeftButton, Qt::NoButton);
}

TEST(ImageWindow, BurstOfViewChangesGivesOneSettledReport)
{
    ImageWindowFixture f(1000, 800);
    ImageWindow& w = *f.window;
    RecordingTool tool;
    w.SetTool(&tool);
    f.settle();
    QSignalSpy settled(&w, &ImageWindow::DefferedUpdate);
    w.SetImageZoom(2.0);
    w.SetImagePivot(DPoint{200, 100});
    w.Fit2Viewport();
    w.SetImageZoom(0.5);
    f.settle();
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(tool.calls("finished").size(), 1u);
    EXPECT_DOUBLE_EQ(w.GetLayout()->ZoomBox()->value(), 50.0);

    // An unchanged view: the timer runs again but reports nothing.
    w.Fit2Viewport();
    w.Fit2Viewport();
    f.settle();
    const int after = settled.count();
    w.Fit2Viewport();
    EXPECT_NE(w.UpdateTimerId(), 0);
    f.settle();
    EXPECT_EQ(settled.count(), after);
    w.SetTool(nullptr);
}

TEST(ImageWindow, ProgressWidgetFloatsOverTheTopOfTheView)
{
    ImageWindowFixture f(300, 200);
    ImageWindow& w = *f.window;
    QWidget progress;
    progress.resize(50, 10);
    w.SetProgressWidget(&progress, 0);
    QTest::qWait(20);
    ASSERT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.geometry(), QRect(f.gpu()->mapToGlobal(QPoint(0, 0)), QSize(f.gpu()->width(), 24)));
    EXPECT_EQ(progress.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);

    // Hidden with the window, and back with it.
    w.hide();
    EXPECT_FALSE(progress.isVisible());
    w.show();
    EXPECT_TRUE(progress.isVisible());

    // Set while the window is hidden: shown when the window is.
    w.SetProgressWidget(nullptr, 0);
    EXPECT_FALSE(progress.isVisible());
    w.hide();
    w.SetProgressWidget(&progress, 0);
    QTest::qWait(20);
    EXPECT_FALSE(progress.isVisible());
    w.show();
    EXPECT_TRUE(progress.isVisible());
    w.SetProgressWidget(nullptr, 0);

    // A widget that another widget's layout places is refused.
    QWidget host;
    auto* hostLayout = new QVBoxLayout(&host);
    auto* placed = new QWidget;
    hostLayout->addWidget(placed);
    w.SetProgressWidget(placed, 0);
    EXPECT_EQ(w.GetProgressWidget(), nullptr);
    EXPECT_EQ(placed->parentWidget(), &host);
}

TEST(ImageWindow, ToolsAreLetGoWhenTheWindowGoes)
{
    // A tool outliving its window must not keep a pointer to it: its next
    // detach would use the dead window.
    RecordingTool tool;
    {
        ImageWindowFixture f(100, 100);
        f.window->SetTool(&tool);
        EXPECT_EQ(tool.Window(), f.window.get());
    }
    EXPECT_EQ(tool.Window(), nullptr);
    EXPECT_EQ(tool.calls("detach").size(), 1u);
    tool.DetachWindow();
}

// Shown rulers add their thickness (13 pixels at style scale 1) to both
// sides of the window's size hint and minimum size.
TEST(ImageWindow, ShownRulersGrowTheSizeHintsByTheirThickness)
{
    ImageWindowFixture f(600, 400, 600, 300);
    ImageWindowLayout& layout = *f.window->GetLayout();
    Guidelines& guides = *f.window->GetGuidelines();
    guides.SetRulersVisible(false);
    const QSize hint = layout.sizeHint(), minimum = layout.minimumSize();
    guides.SetRulersVisible(true);
    ASSERT_EQ(guides.RulerThickness(), 13);
    EXPECT_EQ(layout.sizeHint(), hint + QSize(13, 13));
    EXPECT_EQ(layout.minimumSize(), minimum + QSize(13, 13));
}

// The minimum size is the size hint's sum over the widgets' minimum sizes:
// the vertical bar's minimum hint plus 131, and twice a tab's in tabbed mode.
TEST(ImageWindow, MinimumSizeSumsTheWidgetsMinimumHints)
{
    ImageWindowFixture f(600, 400, 600, 300);
    ImageWindowLayout& layout = *f.window->GetLayout();
    f.window->GetGuidelines()->SetRulersVisible(false);
    const QScrollBar* bar = layout.VerticalBar();
    // A scroll bar has no minimum hint of its own (-1): the two sums differ.
    ASSERT_NE(bar->minimumSizeHint().width(), bar->sizeHint().width());
    EXPECT_EQ(layout.minimumSize().width(), bar->minimumSizeHint().width() + 131);
    EXPECT_EQ(layout.sizeHint().width(), bar->sizeHint().width() + 131);
    f.window->SetSplitMode(1, 0);
    const QWidget* tab = layout.Tab(0);
    EXPECT_EQ(layout.minimumSize().width(), bar->minimumSizeHint().width() + 131 + 2 * tab->minimumSizeHint().width());
    EXPECT_EQ(layout.sizeHint().width(), bar->sizeHint().width() + 131 + 2 * tab->sizeHint().width());
}
