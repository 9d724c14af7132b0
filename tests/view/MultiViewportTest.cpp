// The multi-viewport: requests act on the active pane and the other pane
// follows by the ratio of the image sizes (paired and split modes), the
// pane signals merged into one of each, re-entrant requests ignored, the
// common pivot of split mode (continuous across the divider, clamped to
// the image), fitting, copying views, and the divider viewport.
#include "view/MultiViewport.h"

#include "ViewFixture.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "view/FastViewport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvik;
using Orvik::DataView::MultiViewport;
using Orvik::GPU::FastViewport;

namespace {

// The multi-viewport's signals in order, as short texts.
struct MultiSignals {
    std::vector<std::string> log;
    explicit MultiSignals(MultiViewport& mv)
    {
        QObject::connect(&mv, &MultiViewport::SetBaseImage, [this] { log.push_back("base"); });
        QObject::connect(&mv, &MultiViewport::ImageZoomed,
                         [this](double z) { log.push_back("zoom " + std::to_string(z)); });
        QObject::connect(&mv, &MultiViewport::ViewportMoved,
                         [this](const DPoint&) { log.push_back("moved"); });
        QObject::connect(&mv, &MultiViewport::ViewportSized,
                         [this](const ISize&) { log.push_back("sized"); });
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& s : log)
            n += s.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// A shown GPU widget, a multi-viewport on it and the images of its panes
// (declared first: the panes let go of them before they die).
struct MultiFixture {
    Test::ViewFixture fx;
    std::unique_ptr<DataStorage::DataPyramid> images[2];
    MultiViewport mv;

    explicit MultiFixture(int w, int h) : fx(w, h) { mv.SetWidget(fx.widget.get()); }

    // Pane index over rect (widget pixels), showing an image of that size.
    FastViewport* pane(int index, const IRect& rect, ISize image)
    {
        auto* v = new FastViewport();
        mv.SetViewport(index, v);
        v->SetViewportRect(rect);
        v->show();
        if (image.width > 0) {
            const DataStorage::PixelFormat f(std::vector<int>{DataStorage::kChGray}, DataStorage::kTypeUInt8);
            images[index] = std::make_unique<DataStorage::DataPyramid>(f, image, DataStorage::ProfileRef());
            v->ConnectSource(images[index].get(), DPoint{0, 0}, 0, 1.0f);
        }
        return v;
    }
    // Split side by side: pane 1 first at x 0..73, the divider, pane 0 at
    // 76..150 (the combined area is 147 wide), both free along x.
    void split(ISize image0, ISize image1)
    {
        pane(0, IRect(76, 0, 150, 60), image0)->SetPanMode(1);
        pane(1, IRect(0, 0, 73, 60), image1)->SetPanMode(1);
        mv.SetSplitMode(2);
    }
};

// The picture position (image point over image size) under widget x of a
// pane whose rectangle starts at left.
double pictureX(const MultiFixture& f, int index, double widgetX, double left)
{
    const FastViewport* v = f.mv.Viewport(index);
    return v->ViewToImage(DPoint{widgetX - left, 30}).x / v->GetImageSize().width;
}

} // namespace

TEST(MultiViewport, SingleAndTabbedModesActOnTheShownPaneAndPassItsSignalsOn)
{
    struct Case {
        int mode, current;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " current " << c.current);
        MultiFixture f(120, 80);
        FastViewport* p0 = f.pane(0, IRect(0, 0, 120, 80), {300, 200});
        FastViewport* p1 = f.pane(1, IRect(0, 0, 120, 80), {150, 100});
        f.mv.SetSplitMode(c.mode);
        f.mv.SetCurrentIndex(c.current);
        const int active = c.mode == 1 ? c.current : 0;
        FastViewport* shown = active == 0 ? p0 : p1;
        FastViewport* other = active == 0 ? p1 : p0;
        EXPECT_EQ(f.mv.ActiveIndex(), active);
        MultiSignals seen(f.mv);
        f.mv.SetImageZoom(2.0);
        EXPECT_EQ(shown->GetScale(), 2.0);
        EXPECT_EQ(other->GetScale(), 1.0);
        EXPECT_EQ(seen.count("zoom 2.0"), 1);
        EXPECT_EQ(seen.count("zoom"), 1);
        EXPECT_EQ(f.mv.GetImageZoom(), 2.0);
        EXPECT_EQ(f.mv.GetImageSize(), shown->GetImageSize());
    }
}

TEST(MultiViewport, OtherPaneFollowsByTheRatioOfImageSizes)
{
    // Paired: each pane shows the whole picture; split: one continuous view.
    for (int mode : {3, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        MultiFixture f(150, 60);
        f.split({200, 100}, {100, 50});
        f.mv.SetSplitMode(mode);
        f.mv.SetImagePivotZoom(DPoint{100, 50}, 1.0);
        MultiSignals seen(f.mv);
        f.mv.SetImagePivotZoom(DPoint{110, 40}, 1.0);
        FastViewport* p0 = f.mv.Viewport(0);
        FastViewport* p1 = f.mv.Viewport(1);
        EXPECT_EQ(p0->GetScale(), 1.0);
        EXPECT_EQ(p1->GetScale(), 2.0);
        EXPECT_EQ(seen.count("zoom"), 0); // the scale did not change
        EXPECT_EQ(seen.count("moved"), 1);
        if (mode == 3) {
            EXPECT_EQ(p0->GetPivot().x / 2, p1->GetPivot().x);
        } else {
            // Widget x maps to the same picture position in either pane.
            for (double x : {20.0, 120.0})
                EXPECT_NEAR(pictureX(f, 0, x, 76), pictureX(f, 1, x, 0), 1.0 / 200) << x;
            EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{110, 40}));
        }
        f.mv.SetImageZoom(4.0);
        EXPECT_EQ(p1->GetScale(), 8.0);
        EXPECT_EQ(seen.count("zoom 4.0"), 1);
        EXPECT_EQ(seen.count("zoom"), 1);
    }
}

// Images of other proportions: each axis follows its own ratio (2 across,
// 1 down), the scale the one across.
TEST(MultiViewport, EachAxisFollowsItsOwnRatio)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {100, 100});
    f.mv.SetSplitMode(3);
    f.mv.SetImagePivotZoom(DPoint{100, 50}, 1.0);
    f.mv.SetImagePivotZoom(DPoint{110, 40}, 1.0);
    const FastViewport* p1 = f.mv.Viewport(1);
    EXPECT_EQ(p1->GetScale(), 2.0);
    EXPECT_EQ(p1->GetPivot().x, 55.0);
    EXPECT_EQ(p1->GetPivot().y, 40.0);
}

// Split one above the other: pane 1 on rows 0..73, pane 0 on 76..150, one
// continuous picture down the divider.
TEST(MultiViewport, StackedSplitIsContinuousAcrossTheDivider)
{
    MultiFixture f(60, 150);
    f.pane(0, IRect(0, 76, 60, 150), {100, 200})->SetPanMode(-1);
    f.pane(1, IRect(0, 0, 60, 73), {50, 100})->SetPanMode(-1);
    f.mv.SetSplitDirection(1);
    f.mv.SetSplitMode(2);
    f.mv.SetImagePivotZoom(DPoint{50, 100}, 1.0);
    f.mv.SetImagePivotZoom(DPoint{40, 110}, 1.0);
    auto pictureY = [&](int index, double widgetY, double top) {
        const FastViewport* v = f.mv.Viewport(index);
        return v->ViewToImage(DPoint{30, widgetY - top}).y / v->GetImageSize().height;
    };
    for (double y : {20.0, 120.0})
        EXPECT_NEAR(pictureY(0, y, 76), pictureY(1, y, 0), 1.0 / 200) << y;
    EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{40, 110}));
}

TEST(MultiViewport, RequestsWhileAPaneIsDrivenAreIgnored)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {100, 50});
    f.mv.SetSplitMode(3);
    int calls = 0;
    QObject::connect(&f.mv, &MultiViewport::ImageZoomed, [&](double) {
        ++calls;
        f.mv.SetImageZoom(5.0);
        f.mv.SetImagePivot(DPoint{1, 1});
        f.mv.Fit2Viewport();
    });
    // The pane moved by the multi-viewport answers with its own signals;
    // they are dropped, so the first pane is not pulled back.
    f.mv.SetImageZoom(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.mv.Viewport(0)->GetScale(), 2.0);
    EXPECT_EQ(f.mv.Viewport(1)->GetScale(), 4.0);
    EXPECT_EQ(f.mv.DriveIndex(), 2);

    // A locked multi-viewport passes nothing on and brings nobody along.
    f.mv.BeginUpdate();
    f.mv.Viewport(0)->SetPivotScale(DPoint{100, 50}, DPoint{1, 1}, false);
    f.mv.EndUpdate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.mv.Viewport(1)->GetScale(), 4.0);
}

TEST(MultiViewport, FitsTheActivePaneImage)
{
    struct Case {
        const char* name;
        void (MultiViewport::*fit)(bool);
        double zoom;
    };
    const Case cases[] = {
        {"filled", &MultiViewport::FitFilled2Viewport, 2.0},
        {"fit", &MultiViewport::Fit2Viewport, 0.5},
        {"width", &MultiViewport::FitWidth2Viewport, 0.5},
        {"height", &MultiViewport::FitHeight2Viewport, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiFixture f(200, 200);
        FastViewport* p = f.pane(0, IRect(0, 0, 200, 200), {400, 100});
        (f.mv.*c.fit)(false);
        EXPECT_EQ(p->GetScale(), c.zoom);
        EXPECT_EQ(p->GetPivot(), (DPoint{200, 50}));
    }
    MultiFixture f(200, 200);
    FastViewport* p = f.pane(0, IRect(0, 0, 200, 200), {400, 100});
    f.mv.FitRect2Viewport(IRect(10, 20, 110, 70));
    EXPECT_EQ(p->GetScale(), 2.0);
    {
        // A wide pane: the rectangle's height limits, and it is centred.
        MultiFixture wide(300, 100);
        FastViewport* q = wide.pane(0, IRect(0, 0, 300, 100), {400, 100});
        wide.mv.FitRect2Viewport(IRect(100, 20, 200, 70));
        EXPECT_EQ(q->GetScale(), 2.0);
        EXPECT_EQ(q->GetPivot(), (DPoint{150, 45}));
    }
    f.mv.Reset();
    EXPECT_EQ(p->GetScale(), 1.0);
    EXPECT_EQ(p->GetPivot(), (DPoint{200, 50}));
    // Filling ignores the zoom range; fitting with the range clamps.
    f.mv.FitFilled2Viewport(true);
    EXPECT_EQ(p->GetScale(), 2.0);
    MultiFixture tiny(200, 200);
    FastViewport* t = tiny.pane(0, IRect(0, 0, 200, 200), {2, 1});
    tiny.mv.Fit2Viewport(true);
    EXPECT_EQ(t->GetScale(), 64.0);
    tiny.mv.FitFilled2Viewport(true);
    EXPECT_EQ(t->GetScale(), 200.0);
}

TEST(MultiViewport, SplitModeKeepsTheCommonPivotOverTheImage)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {100, 50});
    f.mv.SetImagePivotZoom(DPoint{100, 50}, 1.0);
    // The combined area (147 x 60 image pixels at scale 1) cannot leave the
    // image: the pivot stays within half the area of the image's edges.
    f.mv.SetImagePivot(DPoint{500, -40});
    EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{200 - 73.5, 30}));
    f.mv.SetImagePivot(DPoint{-10, 1000});
    EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{73.5, 70}));
    // An image narrower than the area keeps its centre.
    f.mv.SetImageZoom(0.5);
    EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{100, 50}));
}

TEST(MultiViewport, SplitGeometryAndMapping)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {100, 50});
    EXPECT_EQ(f.mv.GetCombinedSize(), (ISize{147, 60}));
    // Pane 1 comes first unless swapped; the second pane sees the area
    // begin before its own edge by the first pane and the divider.
    EXPECT_EQ(f.mv.PaneRect(1), DRect(0, 0, 147, 60));
    EXPECT_EQ(f.mv.PaneRect(0), DRect(-76, 0, 71, 60));
    f.mv.SetSwapped(true);
    EXPECT_EQ(f.mv.PaneRect(0), DRect(0, 0, 147, 60));
    EXPECT_EQ(f.mv.PaneRect(1), DRect(-77, 0, 70, 60));
    f.mv.SetSwapped(false);

    f.mv.SetImagePivotZoom(DPoint{100, 50}, 1.0);
    const DPoint image{120, 40};
    const DPoint local = f.mv.ImageToView(image, true);
    const DPoint combined = f.mv.ImageToView(image);
    EXPECT_EQ(combined.x, local.x + 76);
    EXPECT_EQ(combined.y, local.y);
    EXPECT_EQ(f.mv.ViewToImage(combined), image);
    EXPECT_EQ(f.mv.ViewToImage(local, true), image);
    // The whole combined area, in pane 0's image.
    const DRect visible = f.mv.VisibleImageRect(false);
    EXPECT_NEAR(visible.width(), 147, 1e-9);
    EXPECT_NEAR((visible.left + visible.right) / 2, 100, 0.51);
    EXPECT_EQ(f.mv.MapRectToView(visible), DRect(0, 0, 147, 60));
}

TEST(MultiViewport, PanePivotsFromTheCommonPivotForANewLayout)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {100, 50});
    f.mv.SetImagePivotZoom(DPoint{100, 50}, 1.0);
    // The layout moves the divider (pane 0 to 53..150, pane 1 to 0..50),
    // giving each pane its view before its new rectangle.
    f.mv.SetPanePivot(0, ISize{97, 60}, IRect(53, 0, 150, 60));
    f.mv.Viewport(0)->SetViewportRect(IRect(53, 0, 150, 60));
    f.mv.SetPanePivot(1, ISize{50, 60}, IRect(0, 0, 50, 60));
    f.mv.Viewport(1)->SetViewportRect(IRect(0, 0, 50, 60));
    for (double x : {10.0, 100.0})
        EXPECT_NEAR(pictureX(f, 0, x, 53), pictureX(f, 1, x, 0), 1.0 / 200) << x;
    // The middle of the combined area still shows the common pivot.
    EXPECT_NEAR(pictureX(f, 0, 73.5, 53), 0.5, 1.0 / 200);
}

TEST(MultiViewport, CopiesViewsBetweenPanes)
{
    MultiFixture f(100, 100);
    FastViewport* p0 = f.pane(0, IRect(0, 0, 100, 100), {200, 100});
    FastViewport* p1 = f.pane(1, IRect(0, 0, 100, 100), {100, 50});
    f.mv.SetSplitMode(1);
    p0->SetPivotScale(DPoint{60, 40}, DPoint{2, 2}, false);
    // Into the requested view only, then applied.
    f.mv.SyncFrom(0, 1, true);
    EXPECT_EQ(p1->GetScale(), 1.0);
    EXPECT_EQ(p1->RequestedScale(), (DPoint{4, 4}));
    EXPECT_EQ(p1->RequestedPivot(), (DPoint{30, 20}));
    f.mv.ApplyPendingViews();
    EXPECT_EQ(p1->GetScale(), 4.0);
    EXPECT_EQ(p1->GetPivot(), (DPoint{30, 20}));
    // A source without image copies nothing; a pane without image keeps the
    // view as requested.
    f.mv.SyncFrom(1, 1, false);
    FastViewport* empty = f.pane(1, IRect(0, 0, 100, 100), {0, 0});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.mv.SyncFrom(1, 0, false);
    EXPECT_EQ(p0->GetScale(), 2.0);
    f.mv.SyncFrom(0, 2, false);
    EXPECT_EQ(empty->RequestedScale(), (DPoint{2, 2}));
    EXPECT_EQ(empty->RequestedPivot(), (DPoint{60, 40}));
}

TEST(MultiViewport, PanesIndexesAndTheDivider)
{
    MultiFixture f(100, 100);
    EXPECT_EQ(f.mv.Viewport(2), nullptr);
    f.mv.SetCurrentIndex(2);
    EXPECT_EQ(f.mv.CurrentViewport(), nullptr);
    FastViewport* p0 = f.pane(0, IRect(0, 0, 48, 100), {10, 10});
    FastViewport* p1 = f.pane(1, IRect(51, 0, 100, 100), {10, 10});
    EXPECT_EQ(f.mv.IndexOf(p1), 1);
    EXPECT_EQ(f.mv.IndexOf(f.mv.DividerViewport()), 2);
    EXPECT_EQ(p0->Widget(), f.fx.widget.get());

    FastViewport* divider = f.mv.DividerViewport();
    EXPECT_EQ(divider->objectName(), QStringLiteral("SplitterLine"));
    EXPECT_FALSE(divider->IsVisible());
    EXPECT_EQ(divider->Widget(), f.fx.widget.get());
    EXPECT_TRUE(divider->IsConnected(&f.mv.DividerDecoration()));
    EXPECT_EQ(f.mv.DividerDecoration().DrawOrder(), 4);
    EXPECT_FALSE(f.mv.DividerDecoration().IsVisible());
    EXPECT_NE(f.mv.DividerDecoration().FindShape(GPU::cDecoShape::kLine, f.mv.DividerLineId()), nullptr);

    // Pane 0's canvas colour goes to pane 1.
    std::vector<int> effects;
    QObject::connect(&f.mv, &MultiViewport::EffectSchemeChanged, [&](int e) { effects.push_back(e); });
    p0->SetBackgroundColor(QColor(1, 2, 3));
    p1->SetOverlayColor(QColor(9, 9, 9));
    EXPECT_EQ(p1->BackgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(effects, std::vector<int>{0});

    // Points over the widget find the pane under them.
    f.fx.widget->move(0, 0);
    const QPoint origin = f.fx.widget->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(f.mv.ViewportAt(IPoint{origin.x() + 60, origin.y() + 5}, false), p1);
    EXPECT_EQ(f.mv.ViewportAt(IPoint{origin.x() + 10, origin.y() + 5}, false), p0);
    EXPECT_EQ(f.mv.ViewportAt(IPoint{origin.x() + 49, origin.y() + 5}, true), nullptr);
    divider->SetViewportRect(IRect(48, 0, 51, 100));
    divider->show();
    EXPECT_EQ(f.mv.ViewportAt(IPoint{origin.x() + 49, origin.y() + 5}, false), nullptr);
    EXPECT_EQ(f.mv.ViewportAt(IPoint{origin.x() + 49, origin.y() + 5}, true), divider);

    // A new widget takes all three viewports along.
    f.mv.SetWidget(nullptr);
    EXPECT_EQ(p0->Widget(), nullptr);
    EXPECT_EQ(divider->Widget(), nullptr);
}

TEST(MultiViewport, AnImageArrivingInTheSecondPaneTakesTheFirstPanesView)
{
    MultiFixture f(150, 60);
    f.split({200, 100}, {0, 0});
    f.mv.SetImagePivotZoom(DPoint{110, 40}, 1.0);
    MultiSignals seen(f.mv);
    const DataStorage::PixelFormat gray(std::vector<int>{DataStorage::kChGray}, DataStorage::kTypeUInt8);
    f.images[1] = std::make_unique<DataStorage::DataPyramid>(gray, ISize{100, 50}, DataStorage::ProfileRef());
    f.mv.Viewport(1)->ConnectSource(f.images[1].get(), DPoint{0, 0}, 0, 1.0f);
    EXPECT_EQ(f.mv.Viewport(0)->GetScale(), 1.0);
    EXPECT_EQ(f.mv.Viewport(1)->GetScale(), 2.0);
    EXPECT_EQ(f.mv.GetImagePivot(), (DPoint{110, 40}));
    for (double x : {20.0, 120.0})
        EXPECT_NEAR(pictureX(f, 0, x, 76), pictureX(f, 1, x, 0), 1.0 / 200) << x;
    EXPECT_EQ(seen.count("base"), 1);
}

TEST(MultiViewport, AWidgetDestroyedFirstIsForgotten)
{
    auto fx = std::make_unique<Orvik::Test::ViewFixture>(100, 100);
    MultiViewport mv;
    mv.SetWidget(fx->widget.get());
    // A pane that came after the widget hears of its end after the
    // multi-viewport does.
    auto* pane = new FastViewport();
    mv.SetViewport(0, pane);
    pane->show();
    fx.reset();
    EXPECT_EQ(mv.GetWidget(), nullptr);
    EXPECT_EQ(pane->Widget(), nullptr);
    EXPECT_EQ(mv.DividerViewport()->Widget(), nullptr);
}

// Nothing to fit: no image in the pane, or a pane of no size. Every fit
// leaves the view as it was.
TEST(MultiViewport, FittingWithoutAnImageOrAnAreaChangesNothing)
{
    void (MultiViewport::*const fits[])(bool) = {&MultiViewport::FitFilled2Viewport, &MultiViewport::Fit2Viewport,
                                                 &MultiViewport::FitWidth2Viewport,
                                                 &MultiViewport::FitHeight2Viewport};
    const struct {
        IRect rect;
        ISize image;
    } cases[] = {{IRect(0, 0, 200, 200), {0, 0}}, {IRect(0, 0, 0, 0), {400, 100}}};
    for (const auto& c : cases)
        for (auto fit : fits) {
            SCOPED_TRACE(c.image.width);
            MultiFixture f(200, 200);
            FastViewport* p = f.pane(0, c.rect, c.image);
            p->SetPivotScale(DPoint{7, 3}, DPoint{1.5, 1.5}, false);
            const DPoint pivot = p->GetPivot();
            (f.mv.*fit)(false);
            EXPECT_EQ(p->GetScale(), 1.5);
            EXPECT_EQ(p->GetPivot(), pivot);
        }
}

TEST(MultiViewport, HasImageAsksTheCurrentPaneThenOutsideTabsTheOther)
{
    struct Case {
        int mode, current;
        bool image0, image1, has;
    };
    const Case cases[] = {{0, 0, true, false, true},  {0, 1, true, false, true}, {1, 1, true, false, false},
                          {1, 0, true, false, true},  {0, 2, true, false, true}, {2, 2, false, true, true},
                          {1, 2, true, true, false},  {0, 2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " current " << c.current << " images "
                                        << c.image0 << c.image1);
        MultiFixture f(120, 80);
        f.pane(0, IRect(0, 0, 120, 80), c.image0 ? ISize{30, 20} : ISize{0, 0});
        f.pane(1, IRect(0, 0, 120, 80), c.image1 ? ISize{30, 20} : ISize{0, 0});
        f.mv.SetSplitMode(c.mode);
        f.mv.SetCurrentIndex(c.current);
        EXPECT_EQ(f.mv.HasImage(), c.has);
    }
}
