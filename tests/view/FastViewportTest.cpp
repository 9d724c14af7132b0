// The fast viewport's view: the zoom rule, centring, clamping and pan mode,
// point and rectangle mappings (negative view points included), the base
// source and the order of sources and decorations, what a resized base does
// to the requested pivot, the scheme setters, and owners that forget to
// disconnect.
#include "view/FastViewport.h"

#include "ViewportFixture.h"
#include "color/ProfileManager.h"
#include "support/LogCapture.h"
#include "view/Decoration.h"
#include "view/SourceItems.h"
#include "view/ZoomSteps.h"

#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>
#include <vector>

using namespace Orvik;
using namespace Orvik::GPU;
using Orvik::Test::noiseImage;
using Orvik::Test::ViewportFixture;

namespace {

// The arguments a signal carried, one entry per emission.
template <class... Args> struct Emitted {
    template <class Signal> Emitted(FastViewport* v, Signal signal)
    {
        QObject::connect(v, signal, [this](Args... a) { calls.push_back(std::make_tuple(a...)); });
    }
    int count() const { return int(calls.size()); }
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
};

} // namespace

TEST(FastViewport, ZoomRule)
{
    auto image = noiseImage(400, 300);
    ViewportFixture f(200, 100);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    ASSERT_EQ(f.viewport->ViewState(), 1);
    Emitted<double> zoomed(f.viewport.get(), &FastViewport::ImageZoomed);
    struct Case {
        DPoint scale;
        bool testZoomRange;
        double want;
    };
    const Case cases[] = {
        {{2, 5}, false, 2.0},
        {{0, 0}, false, double(1e-6f)},
        {{0.9999995, 0.9999995}, false, 1.0},
        {{1.0000015, 1.0000015}, false, 1.0}, // 1.000001 after the six decimals: still snapped
        {{1.23456789, 1.23456789}, false, 1.234567},
        {{1.23456, 1.23456}, true, 1.235},
        {{0, 0}, true, DataView::minZoom()},
        {{1000, 1000}, true, DataView::maxZoom()},
    };
    for (const Case& c : cases) {
        f.viewport->SetPivotScale({200, 150}, {3, 3}, false);
        f.viewport->SetPivotScale({200, 150}, c.scale, c.testZoomRange);
        EXPECT_EQ(f.viewport->GetScales().x, c.want) << c.scale.x;
        EXPECT_EQ(f.viewport->GetScales().y, c.want) << c.scale.x;
    }
    // Each change above was announced; an equal scale only scrolls.
    EXPECT_EQ(zoomed.count(), 2 * int(std::size(cases)));
    f.viewport->SetPivotScale({100, 100}, f.viewport->GetScales(), false);
    EXPECT_EQ(zoomed.count(), 2 * int(std::size(cases)));
}

TEST(FastViewport, CentringClampingAndPanMode)
{
    auto small = noiseImage(100, 50);
    auto large = noiseImage(400, 300);
    ViewportFixture f(200, 100);
    struct Case {
        DataStorage::DataPyramid* image;
        int panMode;
        DPoint pivot;
        DPoint offset;
        DPoint pivotAfter;
    };
    const Case cases[] = {
        // Narrower than the view: centred whatever the pivot.
        {small.get(), 0, {0, 0}, {-50, -25}, {50, 25}},
        {small.get(), 0, {90, 40}, {-50, -25}, {50, 25}},
        // Wider: never scrolled past its edges.
        {large.get(), 0, {0, 0}, {0, 0}, {100, 50}},
        {large.get(), 0, {1000, 1000}, {200, 200}, {300, 250}},
        {large.get(), 0, {150, 100}, {50, 50}, {150, 100}},
        // Near the far edge: the last view column shows the last image column.
        {large.get(), 0, {350, 280}, {200, 200}, {300, 250}},
        // Pan mode 1: x follows the pivot freely, y stays clamped; the
        // pivot is kept as asked.
        {large.get(), 1, {0, 0}, {-100, 0}, {0, 0}},
        {large.get(), -1, {0, 0}, {0, -50}, {0, 0}},
    };
    for (const Case& c : cases) {
        f.viewport->DisconnectAll();
        f.viewport->SetPanMode(c.panMode);
        f.viewport->ConnectSource(c.image, {}, 0, 1.0f);
        f.viewport->SetPivot(c.pivot, false);
        EXPECT_EQ(f.viewport->GetOffset().x, c.offset.x) << c.pivot.x << " pan " << c.panMode;
        EXPECT_EQ(f.viewport->GetOffset().y, c.offset.y) << c.pivot.y << " pan " << c.panMode;
        EXPECT_EQ(f.viewport->GetPivot().x, c.pivotAfter.x);
        EXPECT_EQ(f.viewport->GetPivot().y, c.pivotAfter.y);
    }
}

// Fitting takes the tighter of the two axes and centres the image.
TEST(FastViewport, FitImageTakesTheTighterAxis)
{
    struct Case {
        int w, h;
        double zoom;
    };
    for (const Case& c : {Case{400, 100, 0.5}, Case{100, 400, 0.25}, Case{100, 20, 2.0}}) {
        auto image = noiseImage(c.w, c.h);
        ViewportFixture f(200, 100);
        f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.viewport->FitImage(true);
        EXPECT_EQ(f.viewport->GetScales().x, c.zoom) << c.w << "x" << c.h;
        EXPECT_EQ(f.viewport->GetScales().y, c.zoom) << c.w << "x" << c.h;
        // The offset is whole view pixels: the centre is off by at most half of one.
        EXPECT_NEAR(f.viewport->GetPivot().x, c.w / 2.0, 0.5 / c.zoom) << c.w << "x" << c.h;
        EXPECT_NEAR(f.viewport->GetPivot().y, c.h / 2.0, 0.5 / c.zoom) << c.w << "x" << c.h;
    }
}

TEST(FastViewport, PointAndRectMappings)
{
    auto image = noiseImage(400, 400);
    auto overlay = noiseImage(50, 50);
    ViewportFixture f(100, 100);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.viewport->ConnectSource(overlay.get(), {5, 7}, 2, 1.0f);
    DrawItemWO* base = f.viewport->FindSource(image.get());
    DrawItemWO* over = f.viewport->FindSource(overlay.get());
    f.viewport->SetPivotScale({25, 25}, {2, 2}, false);
    ASSERT_EQ(f.viewport->GetOffset().x, 0.0);

    // Integer view points: the pixel that holds them.
    struct IntCase {
        IPoint view;
        IPoint image;
    };
    const IntCase toImage[] = {
        {{-1, -1}, {-1, -1}}, {{-2, 0}, {-1, 0}}, {{-3, 3}, {-2, 1}}, {{1, 1}, {0, 0}}, {{4, 5}, {2, 2}}};
    for (const IntCase& c : toImage) {
        const IPoint p = f.viewport->ViewToImage(c.view);
        EXPECT_EQ(p.x, c.image.x) << c.view.x;
        EXPECT_EQ(p.y, c.image.y) << c.view.y;
    }
    // A source's offset counts unless it is the base.
    EXPECT_EQ(f.viewport->ImageToView(DPoint{1, 1}, over).x, 12.0);
    EXPECT_EQ(f.viewport->ImageToView(DPoint{1, 1}, over).y, 16.0);
    EXPECT_EQ(f.viewport->ImageToView(DPoint{1, 1}, base).x, 2.0);
    EXPECT_EQ(f.viewport->ViewToImage(DPoint{12, 16}, over).x, 1.0);
    EXPECT_EQ(f.viewport->ViewToImage(DPoint{12, 16}, over).y, 1.0);

    // Integer image points round halves away from zero.
    f.viewport->SetPivotScale({100, 100}, {0.5, 0.5}, false);
    ASSERT_EQ(f.viewport->GetOffset().x, 0.0);
    const IPoint r = f.viewport->ImageToView(IPoint{3, -3});
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, -2);
    EXPECT_EQ(f.viewport->MapRectToView(IRect(1, 3, 5, 7)), IRect(1, 2, 3, 4));
    // A rectangle that maps onto one edge keeps a width of one double step.
    const DRect thin = f.viewport->MapRectToImage(DRect(10, 10, 10, 12));
    EXPECT_EQ(thin.left, 20.0);
    EXPECT_GT(thin.right, 20.0);
    EXPECT_FALSE(thin.isEmpty());

    const DAffineTransform m = f.viewport->ImageToViewTransform(over);
    const DPoint q = m.map(DPoint{2, 2});
    EXPECT_EQ(q.x, f.viewport->ImageToView(DPoint{2, 2}, over).x);
    EXPECT_EQ(q.y, f.viewport->ImageToView(DPoint{2, 2}, over).y);
    const DRect visible = f.viewport->VisibleImageRect(nullptr, true);
    EXPECT_EQ(visible, DRect(0, 0, 200, 200));
    EXPECT_EQ(f.viewport->VisibleImageRect(over, true), DRect(0, 0, 50, 50));
}

// The selection's bounds in base image pixels: moved by its item's offset,
// cut to the image.
TEST(FastViewport, SelectionBoundsCountTheSelectionsOffset)
{
    using namespace DataStorage;
    auto image = noiseImage(40, 40);
    const PixelFormat a(std::vector<int>{kChAlpha}, kTypeUInt8);
    DataPyramid mask(a, ISize{40, 40}, ProfileRef());
    const std::uint8_t on = 255;
    mask.fill(Region(IRect(10, 10, 20, 20)), &on, a);
    mask.flushUpdates();
    ViewportFixture f(40, 40);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.viewport->ConnectSource(&mask, {5, 3}, 8, 1.0f);
    f.frame();
    EXPECT_EQ(f.viewport->SelectionBounds(), DRect(15, 13, 25, 23));
    f.viewport->FindSource(&mask)->SetOffset({25, 0});
    EXPECT_EQ(f.viewport->SelectionBounds(), DRect(35, 10, 40, 20));
}

TEST(FastViewport, SecondBaseStartsHiddenAndTakesOver)
{
    auto first = noiseImage(40, 40);
    auto second = noiseImage(80, 20);
    ViewportFixture f(64, 64);
    Emitted<> based(f.viewport.get(), &FastViewport::SetBaseImage);
    f.viewport->ConnectSource(first.get(), {}, 0, 1.0f);
    f.viewport->ConnectSource(second.get(), {}, 0, 1.0f);
    EXPECT_TRUE(f.viewport->IsSourceVisible(first.get()));
    EXPECT_FALSE(f.viewport->IsSourceVisible(second.get()));
    EXPECT_EQ(f.viewport->GetImageSize(), (ISize{40, 40}));
    EXPECT_EQ(based.count(), 1);

    // Hiding the base shows the other; disconnecting it brings the first back.
    f.viewport->SetSourceActive(first.get(), false, true);
    EXPECT_TRUE(f.viewport->IsSourceVisible(second.get()));
    EXPECT_EQ(f.viewport->GetImageSize(), (ISize{80, 20}));
    f.viewport->DisconnectSource(second.get());
    EXPECT_TRUE(f.viewport->IsSourceVisible(first.get()));
    EXPECT_EQ(f.viewport->GetImageSize(), (ISize{40, 40}));
    EXPECT_FALSE(f.viewport->IsConnected(second.get()));
    EXPECT_FALSE(f.viewport->IsSourceVisible(second.get()));
}

TEST(FastViewport, SourcesKeepTheirClassOrder)
{
    std::vector<std::unique_ptr<DataStorage::DataPyramid>> p;
    for (int i = 0; i < 6; ++i)
        p.push_back(noiseImage(8, 8));
    ViewportFixture f(32, 32);
    auto effects = [&] {
        std::vector<int> e;
        for (DrawItemWO* item : f.viewport->Sources())
            e.push_back(
                item->GetEffect() * 10 +
                int(std::find_if(p.begin(), p.end(), [&](auto& q) { return q.get() == item->GetSource(); }) -
                    p.begin()));
        return e;
    };
    f.viewport->ConnectSource(p[0].get(), {}, 8, 1.0f);
    f.viewport->ConnectSource(p[1].get(), {}, 2, 1.0f);
    f.viewport->ConnectSource(p[2].get(), {}, 0, 1.0f);
    f.viewport->ConnectSource(p[3].get(), {}, 4, 1.0f);
    // Effects 3 to 6 are one class: a reference of that class places it.
    f.viewport->ConnectSource(p[4].get(), {}, 5, 1.0f, 0, p[3].get());
    // A reference of another class only decides before or after its class.
    f.viewport->ConnectSource(p[5].get(), {}, 2, 1.0f, 1, p[0].get());
    EXPECT_EQ(effects(), (std::vector<int>{2, 21, 25, 54, 43, 80}));
    EXPECT_TRUE(dynamic_cast<SelectionDI*>(f.viewport->Sources().back()) != nullptr);

    // A change of class moves the item; to and from 8 replaces it.
    f.viewport->SetSourceEffect(p[1].get(), 8, false);
    EXPECT_EQ(effects(), (std::vector<int>{2, 25, 54, 43, 80, 81}));
    EXPECT_TRUE(dynamic_cast<SelectionDI*>(f.viewport->FindSource(p[1].get())) != nullptr);
    f.viewport->SetSourceEffect(p[0].get(), 0, false);
    EXPECT_EQ(effects(), (std::vector<int>{2, 0, 25, 54, 43, 81}));
    // A second base stays hidden.
    EXPECT_FALSE(f.viewport->IsSourceVisible(p[0].get()));
    EXPECT_TRUE(dynamic_cast<VirtualImage*>(f.viewport->FindSource(p[0].get())) != nullptr);
}

TEST(FastViewport, DecorationsKeepTheirDrawOrder)
{
    ViewportFixture f(32, 32);
    Decoration a, b, c, d;
    a.Reset(2, 1, true, 3);
    b.Reset(2, 1, true, 1);
    c.Reset(2, 1, true, 3);
    d.Reset(2, 1, true, 2);
    f.viewport->ConnectDecoration(&a);
    f.viewport->ConnectDecoration(&b);
    f.viewport->ConnectDecoration(&c, 0, &a); // same order as the reference: before it
    f.viewport->ConnectDecoration(&d, 0, &a); // lower than the reference: after its own order
    EXPECT_EQ(f.viewport->Decorations(), (std::vector<Decoration*>{&b, &d, &c, &a}));
    EXPECT_TRUE(a.IsConnected());
    f.viewport->ConnectDecoration(&a);
    EXPECT_EQ(f.viewport->Decorations().size(), 4u);
    f.viewport->DisconnectDecoration(&d);
    EXPECT_FALSE(d.IsConnected());
    f.viewport->DisconnectDecoration(&d);
    EXPECT_EQ(f.viewport->Decorations(), (std::vector<Decoration*>{&b, &c, &a}));

    // Every one still held when the viewport goes is let go, so their
    // owners never keep a dead viewport.
    f.viewport.reset();
    EXPECT_FALSE(a.IsConnected());
    EXPECT_FALSE(b.IsConnected());
    EXPECT_FALSE(c.IsConnected());
}

TEST(FastViewport, DestroyedWhileConnectedIsLoggedAndDropped)
{
    auto keep = noiseImage(16, 16);
    auto lost = noiseImage(16, 16);
    ViewportFixture f(32, 32);
    f.viewport->ConnectSource(keep.get(), {}, 0, 1.0f);
    f.viewport->ConnectSource(lost.get(), {}, 2, 1.0f);
    auto deco = std::make_unique<Decoration>();
    f.viewport->ConnectDecoration(deco.get());
    f.frame();
    {
        Orvik::Test::CriticalLogCapture log;
        lost.reset();
        deco.reset();
        EXPECT_TRUE(log.records().contains("lib.dv: Data source destroyed before disconnect from viewport"));
        EXPECT_TRUE(log.records().contains("lib.dv: Decoration destroyed before disconnect from viewport"));
    }
    EXPECT_EQ(f.viewport->Sources().size(), 1u);
    EXPECT_TRUE(f.viewport->Decorations().empty());
    f.frame(); // nothing left points at the dead objects
}

TEST(FastViewport, ResizedBaseScalesTheRequestedPivot)
{
    auto image = noiseImage(100, 100);
    ViewportFixture f(50, 50);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.viewport->SetPivot({30, 40}, false);
    ASSERT_EQ(f.viewport->RequestedPivot().x, 30.0);
    Emitted<const DPoint&> moved(f.viewport.get(), &FastViewport::ViewportMoved);
    Emitted<> based(f.viewport.get(), &FastViewport::SetBaseImage);
    using namespace DataStorage;
    image->assign(PixelPlane(PixelFormat({kChRed, kChGreen, kChBlue}, kTypeUInt8), ISize{200, 300}));
    EXPECT_EQ(f.viewport->GetImageSize(), (ISize{200, 300}));
    EXPECT_EQ(f.viewport->GetPivot().x, 60.0);
    EXPECT_EQ(f.viewport->GetPivot().y, 120.0);
    // The new base is announced as such, not as a move.
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(based.count(), 1);
    // A move below the tolerance is not announced.
    f.viewport->SetPanMode(1);
    f.viewport->SetPivot({70, 80}, false);
    EXPECT_EQ(moved.count(), 1);
    f.viewport->SetPivot({70.0000001, 80}, false);
    EXPECT_EQ(moved.count(), 1);
}

TEST(FastViewport, SchemeSettersAnnounceOnlyChanges)
{
    ViewportFixture f(16, 16);
    Emitted<int> changed(f.viewport.get(), &FastViewport::EffectSchemeChanged);
    const QColor bg = f.viewport->BackgroundColor();
    EXPECT_EQ(bg, QColor(136, 136, 136));
    f.viewport->SetBackgroundColor(bg);
    f.viewport->SetCheckerScheme(f.viewport->GetCheckerScheme());
    f.viewport->SetAltCheckerScheme(f.viewport->GetAltCheckerScheme());
    f.viewport->SetStripeScheme(f.viewport->GetStripeScheme());
    f.viewport->SetOverlayColor(f.viewport->OverlayColor());
    EXPECT_EQ(changed.count(), 0);
    f.viewport->SetBackgroundColor(Qt::red);
    f.viewport->SetCheckerScheme({Qt::red, Qt::blue, 16});
    f.viewport->SetAltCheckerScheme({Qt::red, Qt::blue, 16});
    f.viewport->SetOverlayColor(Qt::green);
    f.viewport->SetStripeScheme({Qt::red, Qt::blue, 2});
    ASSERT_EQ(changed.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::get<0>(changed.calls[std::size_t(i)]), i);
    EXPECT_TRUE(f.viewport->ForceRepaintPending());
}

TEST(FastViewport, SourceUpdatesWaitLongerInTheNavigator)
{
    for (const char* name : {"FastViewport", "NavigatorViewport"}) {
        auto image = noiseImage(32, 32);
        ViewportFixture f(32, 32);
        f.viewport->setObjectName(QLatin1String(name));
        f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.frame(2);
        ASSERT_EQ(f.viewport->TimerId(), 0);
        const std::uint8_t black[3] = {0, 0, 0};
        image->fill(
            DataStorage::Region(IRect(0, 0, 4, 4)), black,
            DataStorage::PixelFormat({DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue},
                                     DataStorage::kTypeUInt8));
        image->flushUpdates();
        EXPECT_NE(f.viewport->TimerId(), 0) << name;
        EXPECT_EQ(f.viewport->TimerThreshold(), std::string(name) == "FastViewport" ? 1 : 500) << name;
    }
}

TEST(FastViewport, OutlivesItsWidget)
{
    auto image = noiseImage(16, 16);
    Orvik::Test::ViewFixture f(32, 32);
    FastViewport viewport;
    viewport.SetWidget(f.widget.get());
    viewport.SetViewportRect(IRect(0, 0, 32, 32));
    viewport.show();
    viewport.ConnectSource(image.get(), {}, 0, 1.0f);
    f.widget->Render();
    f.widget.reset();
    EXPECT_EQ(viewport.Widget(), nullptr);
    EXPECT_FALSE(viewport.IsShown());
    viewport.Repaint(1);
    viewport.DisconnectSource(image.get());
}

TEST(FastViewport, DisconnectAllKeepsTheCaption)
{
    auto image = noiseImage(16, 16);
    ViewportFixture f(32, 32);
    int placed = 0;
    f.viewport->SetCaptionPlacer([&placed] { ++placed; });
    Decoration& caption = f.viewport->Caption();
    EXPECT_FALSE(caption.IsVisible());
    EXPECT_EQ(caption.DrawOrder(), 1);
    EXPECT_EQ(caption.ShapeCount(), 1);
    caption.SetVisible(true);
    f.viewport->ConnectDecoration(&caption);
    Decoration other;
    f.viewport->ConnectDecoration(&other);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.viewport->DisconnectAll();
    EXPECT_TRUE(f.viewport->Sources().empty());
    EXPECT_EQ(f.viewport->Decorations(), std::vector<Decoration*>{&caption});
    EXPECT_TRUE(caption.IsVisible());
    EXPECT_FALSE(other.IsConnected());
    // A new rectangle places the shown caption again.
    f.viewport->SetViewportRect(IRect(0, 0, 20, 20));
    EXPECT_EQ(placed, 1);
}

TEST(FastViewport, MonitorProfileFollowsOnlyItsOwnScreen)
{
    ViewportFixture f(16, 16);
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(manager);
    const CMM::cProfile::ptr_t screen = f.viewport->MonitorProfile();
    ASSERT_TRUE(bool(screen));
    const CMM::cProfile::ptr_t other = manager->getProfile(QStringLiteral("*Lab"));
    const CMM::cProfile::ptr_t next = manager->getProfile(QStringLiteral("*XYZ"));
    auto change = [&](const CMM::cProfile::ptr_t& to, const CMM::cProfile::ptr_t& from) {
        QMetaObject::invokeMethod(f.viewport.get(), "MonitorProfileChanged",
                                  Q_ARG(Orvik::CMM::cProfile::ptr_t, to),
                                  Q_ARG(Orvik::CMM::cProfile::ptr_t, from));
    };
    change(next, other); // another screen's change
    EXPECT_TRUE(f.viewport->MonitorProfile() == screen);
    change(next, screen);
    EXPECT_TRUE(f.viewport->MonitorProfile() == next);
    // Without a widget there is no screen.
    f.viewport->SetWidget(nullptr);
    EXPECT_FALSE(bool(f.viewport->MonitorProfile()));
}

// Other channels of a shown source redraw the whole viewport next frame.
TEST(FastViewport, ChannelChangeOfAShownSourceForcesAFullRepaint)
{
    auto image = noiseImage(32, 32);
    ViewportFixture f(32, 32);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.frame(2);
    ASSERT_FALSE(f.viewport->ForceRepaintPending());
    f.viewport->SetSourceChannels(image.get(), 1u << DataStorage::kChRed, false);
    EXPECT_TRUE(f.viewport->ForceRepaintPending());
    EXPECT_EQ(f.viewport->TimerId(), 0); // no repaint asked
}

// A widget dropped while its device is lost leaves the textures with the
// items; removing an item afterwards frees them without a widget.
TEST(FastViewport, ItemsOutliveAWidgetDroppedOnALostDevice)
{
    auto image = noiseImage(32, 32);
    ViewportFixture f(32, 32);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.frame(2);
    f.device()->scriptCooperativeLevel({Platform::Gpu::Res::DeviceLost});
    f.viewport->SetWidget(nullptr);
    f.viewport->DisconnectSource(image.get());
    EXPECT_EQ(f.viewport->Widget(), nullptr);
}

// Shown again, the viewport asks for a full repaint on a visible widget
// only; a hidden widget or none waits for the frame that shows it.
TEST(FastViewport, ShownAgainRepaintsOnlyOnAVisibleWidget)
{
    enum class Widget { Visible, Hidden, None };
    for (const Widget w : {Widget::Visible, Widget::Hidden, Widget::None}) {
        SCOPED_TRACE(int(w));
        auto image = noiseImage(32, 32);
        ViewportFixture f(32, 32);
        f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.frame(2);
        f.viewport->hide();
        if (w == Widget::Hidden)
            f.widget->hide();
        if (w == Widget::None)
            f.viewport->SetWidget(nullptr);
        ASSERT_EQ(f.viewport->TimerId(), 0);
        f.viewport->show();
        EXPECT_EQ(f.viewport->ForceRepaintPending(), w == Widget::Visible);
        EXPECT_EQ(f.viewport->TimerId() != 0, w == Widget::Visible);
        if (w != Widget::None)
            f.viewport->SetWidget(nullptr);
        f.viewport->DisconnectSource(image.get());
    }
}
