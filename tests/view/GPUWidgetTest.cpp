/*
 * Exercises a GPUWidget's device and frame handling through a ViewFixture: which thread may
 * acquire the device, what show, hide and resize do to it, when a frame is painted and presented,
 * and which cursor applies. Lambdas connected to the widget's signals either log the order of
 * events or act as the painter. In the painting tests a TestPaintGPU listener adds to two
 * counters, and these decide whether PaintGPU and Present follow.
 */
#include "ViewFixture.h"
#include "support/LogCapture.h"

#include <QResizeEvent>
#include <QThread>

#include <thread>

using namespace Orvik;
using namespace Orvik::Test;
using GPU::GPUWidget;

TEST(GPUWidget, RefusesAForeignThread)
{
    ViewFixture f(8, 8);
    GPU::D3D::Context* before = f.context();
    CriticalLogCapture log;
    // Starts as true so that only a real refusal, written by the thread, can satisfy the check;
    // the join must come before the read.
    bool result = true;
    std::thread t([&] { result = f.widget->AcquireDevice(); });
    t.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Attempt call GPU function from other thread\n")));
    EXPECT_EQ(f.context(), before);
    EXPECT_EQ(GPU::D3D::CurrentContext(), nullptr);
}

TEST(GPUWidget, ShowHideShowMakesANewDevice)
{
    // The last argument leaves the widget hidden, so the handlers are connected before the first
    // show and its "visible 1" is logged.
    ViewFixture f(8, 8, Platform::Gpu::AdapterConfig::capable(), false);
    QStringList order;
    QObject::connect(f.widget.get(), &GPUWidget::CleanupGPU,
                     [&](bool v) { order << QStringLiteral("cleanup %1").arg(v); });
    QObject::connect(f.widget.get(), &GPUWidget::VisibleChanged,
                     [&](bool v) { order << QStringLiteral("visible %1").arg(v); });
    f.widget->show();
    ASSERT_NE(f.device(), nullptr);
    f.widget->hide();
    EXPECT_EQ(f.context(), nullptr);
    f.widget->show();
    EXPECT_NE(f.device(), nullptr);
    // Hiding reports the cleanup before the visibility change, and with 0 because the device goes
    // away; a resize passes 1 and keeps the device.
    EXPECT_EQ(order, (QStringList{"visible 1", "cleanup 0", "visible 0", "visible 1"}));
    // The handlers refer to locals that are destroyed before the fixture declared above them, so
    // they must be gone before its teardown can emit again.
    QObject::disconnect(f.widget.get(), nullptr, nullptr, nullptr);
}

TEST(GPUWidget, ResizeResetsOnceAndForcesARepaint)
{
    ViewFixture f(300, 200);
    ASSERT_NE(f.device(), nullptr);
    f.widget->Render(); // the first frame clears the restore flags
    QStringList order;
    Platform::Gpu::Device* dev = f.device();
    const int resets = dev->counters().reset;
    bool forced = false;
    QObject::connect(f.widget.get(), &GPUWidget::CleanupGPU, [&](bool v) {
        // Logging the resets counted so far proves the order: "resets 0" means listeners are told
        // to clean up before the device is reset.
        order << QStringLiteral("cleanup %1 resets %2").arg(v).arg(dev->counters().reset - resets);
    });
    QObject::connect(f.widget.get(), &GPUWidget::ResizeGPU,
                     [&](int w, int h) { order << QStringLiteral("resize %1x%2").arg(w).arg(h); });
    QObject::connect(f.widget.get(), &GPUWidget::TestPaintGPU, [&](bool force, int* paints, int*) {
        forced = force;
        ++*paints;
    });
    f.widget->resize(400, 200);
    EXPECT_EQ(dev->counters().reset - resets, 1);
    EXPECT_EQ(order, (QStringList{"resize 400x200", "cleanup 1 resets 0"}));
    EXPECT_TRUE(forced);
    EXPECT_EQ(f.device()->backBuffer().width(), 400);
    QObject::disconnect(f.widget.get(), nullptr, nullptr, nullptr);
}

TEST(GPUWidget, FramesFollowTheListeners)
{
    ViewFixture f(8, 8);
    Platform::Gpu::Device* dev = f.device();
    int painted = 0, wantPaint = 0, wantPresent = 0;
    QObject::connect(f.widget.get(), &GPUWidget::TestPaintGPU, [&](bool, int* paints, int* present) {
        *paints += wantPaint;
        *present += wantPresent;
    });
    QObject::connect(f.widget.get(), &GPUWidget::PaintGPU, [&] { ++painted; });
    // Nothing to paint: no PaintGPU, the force flag stays, no Present.
    int presents = dev->counters().present;
    f.widget->Render();
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(f.widget->ForceRepaint());
    EXPECT_EQ(dev->counters().present, presents);
    wantPaint = wantPresent = 1;
    f.widget->Render();
    EXPECT_EQ(painted, 1);
    EXPECT_FALSE(f.widget->ForceRepaint());
    EXPECT_EQ(dev->counters().present, presents + 1);
    // Updates disabled: no frame at all.
    f.widget->setUpdatesEnabled(false);
    // Counting scenes also catches a frame that was begun but never reached PaintGPU.
    const int scenes = dev->counters().beginScene;
    f.widget->Render();
    EXPECT_EQ(dev->counters().beginScene, scenes);
    f.widget->setUpdatesEnabled(true);
    QObject::disconnect(f.widget.get(), nullptr, nullptr, nullptr);
}

TEST(GPUWidget, PaintEventPresentsTheBackBuffer)
{
    ViewFixture f(8, 8);
    QObject::connect(f.widget.get(), &GPUWidget::TestPaintGPU, [&](bool, int* paints, int* present) {
        ++*paints;
        ++*present;
    });
    QObject::connect(f.widget.get(), &GPUWidget::PaintGPU, [&] {
        // Four x, y corners, clockwise from the top left, covering the whole 8x8 view.
        const float quad[8] = {0, 0, 8, 0, 8, 8, 0, 8};
        f.widget->FillQuad(quad, QColor(10, 200, 30));
    });
    const QImage shot = f.widget->grab().toImage();
    // The OR forces alpha to 255 on the grabbed pixel, so only the colour is compared.
    EXPECT_EQ(shot.pixel(3, 3) | 0xFF000000u, QColor(10, 200, 30).rgba());
    QObject::disconnect(f.widget.get(), nullptr, nullptr, nullptr);
}

TEST(GPUWidget, Cursors)
{
    {
        ViewFixture f(8, 8, Platform::Gpu::AdapterConfig::capable(), false);
        f.widget->ApplyCursor(); // no device: the arrow
        EXPECT_EQ(f.widget->cursor().shape(), Qt::ArrowCursor);
        f.widget->show();
        f.widget->ApplyCursor();
        EXPECT_EQ(f.widget->cursor().shape(), Qt::BitmapCursor);
    }
    QWidget parent;
    auto* child = new GPUWidget(&parent);
    // Saves the state of having no cursor of its own, which PopCursor must bring back; a child
    // without WA_SetCursor shows its parent's cursor.
    child->PushCursor();
    child->ApplyCursor(QCursor(Qt::CrossCursor));
    EXPECT_TRUE(child->testAttribute(Qt::WA_SetCursor));
    child->PopCursor();
    EXPECT_FALSE(child->testAttribute(Qt::WA_SetCursor)); // unset, not the arrow
}
