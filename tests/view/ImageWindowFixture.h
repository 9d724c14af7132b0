/*
 * Drives a real image window with synthetic Qt events and logs what gets through to its tool. A
 * helper first updates the fixture's fields, then sends the event to the GPU widget; the window
 * reads those fields through its machine callbacks, routes the event, and the tool appends a line
 * to its log. Tests attach the tool with SetTool, usually clear the log before the steps they
 * check, and detach the tool with SetTool(nullptr) before it is destroyed.
 */
#pragma once
// A shown image window over a flat test image, with the machine facts (clock,
// buttons and modifiers down, pointer position) in the test's hands, and a
// tool that records what the window tells it.

#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "storage/Region.h"
#include "view/AbstractTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvik::Test {

// Records the calls it gets as short lines ("press 1 b1 m0", "move", ...).
class RecordingTool : public QObject, public DataView::AbstractTool {
public:
    std::uint32_t flags = 1;
    // False still lets Space start the hand while no button is down; with one held, as in
    // painting, the tool keeps control.
    bool allowsTemporary = false;
    // The answer given for presses, releases, moves and keys; false leaves them to the window, as
    // a click that toggles tabs needs.
    bool handles = true;
    std::vector<std::string> log;
    float pressure = -1; // of the last press: -1 without a pen state

    std::uint32_t InputFlags() override { return flags; }
    bool AllowsTemporaryTool(bool) override { return allowsTemporary; }
    void UpdateCursor(int state) override { log.push_back("cursor " + std::to_string(state)); }
    void AttachWindow(DataView::ToolHost* w) override
    {
        AbstractTool::AttachWindow(w);
        log.push_back("attach");
    }
    void DetachWindow() override
    {
        AbstractTool::DetachWindow();
        log.push_back("detach");
    }
    void OnViewChangeFinished() override { log.push_back("finished"); }
    void enterEvent(const IPoint&) override { log.push_back("enter"); }
    void leaveEvent(const IPoint&) override { log.push_back("leave"); }
    void mousePressEvent(const IPoint&, std::uint32_t buttons, std::uint32_t modifiers, int button, bool* handled,
                         int, const DataView::PenState* pen) override
    {
        log.push_back(line("press", button, buttons, modifiers));
        // Overwritten by each press, so a pen's value does not outlast the next press without one.
        pressure = pen ? pen->pressure : -1.0f;
        *handled = handles;
    }
    void mouseReleaseEvent(const IPoint&, std::uint32_t buttons, std::uint32_t modifiers, int button, bool* handled,
                           int, const DataView::PenState*) override
    {
        log.push_back(line("release", button, buttons, modifiers));
        *handled = handles;
    }
    void mouseMoveEvent(const IPoint&, std::uint32_t buttons, std::uint32_t modifiers, bool* handled, int,
                        const DataView::PenState*) override
    {
        log.push_back(line("move", 0, buttons, modifiers));
        *handled = handles;
    }
    void keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int) override
    {
        // The key code takes the button's place and b stays 0: Space would give "key 32 b0 m0".
        log.push_back(line("key", key, 0, modifiers));
        *handled = handles;
    }
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool, bool* handled, int) override
    {
        log.push_back(line("keyup", key, 0, modifiers));
        *handled = handles;
    }

    // The recorded lines that start with prefix.
    std::vector<std::string> calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // The prefix "key" also matches "keyup" lines; "key " with the space picks presses alone.
        for (const std::string& s : log)
            if (s.compare(0, prefix.size(), prefix) == 0)
                out.push_back(s);
        return out;
    }

    static std::string line(const char* what, int button, std::uint32_t buttons, std::uint32_t modifiers)
    {
        return std::string(what) + " " + std::to_string(button) + " b" + std::to_string(buttons) + " m" +
               std::to_string(modifiers);
    }
};

struct ImageWindowFixture {
    std::int64_t now = 1000;
    std::uint32_t buttons = 0;
    // Only the test changes this; key() and move() put it in their events, while press(),
    // release() and wheel() send their own mods and leave it alone.
    std::uint32_t modifiers = 0;
    QPoint pointer;
    std::unique_ptr<DataView::ImageWindow> window;
    std::unique_ptr<DataStorage::DataPyramid> image;

    // A window whose GPU widget is about gpuWidth × gpuHeight over a flat
    // grey image of the given size.
    ImageWindowFixture(int imageWidth, int imageHeight, int width = 400, int height = 300)
    {
        ViewFixture::resetAdapter(Platform::Gpu::AdapterConfig::capable());
        window = std::make_unique<DataView::ImageWindow>();
        DataView::ImageWindow::Machine m;
        m.clock = [this] { return now; };
        m.buttons = [this] { return buttons; };
        m.modifiers = [this] { return modifiers; };
        m.pointer = [this] { return pointer; };
        // Installed before show(), so events caused by showing already read the test's values. The
        // lambdas hold this, so the fixture must stay at one address.
        window->SetMachine(m);
        window->resize(width, height);
        window->show();
        QApplication::processEvents();
        // A width of zero or less leaves image null and the window empty, which the destructor
        // allows for.
        if (imageWidth > 0) {
            using namespace DataStorage;
            const PixelFormat f({kChRed, kChGreen, kChBlue}, kTypeUInt8);
            image = std::make_unique<DataPyramid>(f, ISize{imageWidth, imageHeight}, ProfileRef());
            const std::uint8_t grey[3] = {120, 130, 140};
            image->fill(Region(IRect(0, 0, imageWidth, imageHeight)), grey, f);
            image->flushUpdates();
            window->MasterViewport()->ConnectSource(image.get(), DPoint{0, 0}, 0, 1.0f);
        }
        QApplication::processEvents();
    }
    ~ImageWindowFixture()
    {
        if (image && window)
            for (int i = 0; i < 2; ++i)
                if (GPU::FastViewport* v = window->Viewport(i); v && v->IsConnected(image.get()))
                    v->DisconnectSource(image.get());
        // Left to themselves the members would go in reverse order, image first; the explicit
        // resets end the window while the image it showed still exists.
        window.reset();
        image.reset();
    }

    GPU::GPUWidget* gpu() const { return window->GetGPUWidget(); }
    // A point of the GPU widget in screen coordinates; the pointer goes there.
    QPoint at(int x, int y)
    {
        pointer = gpu()->mapToGlobal(QPoint(x, y));
        return QPoint(x, y);
    }
    // Runs the update timer out.
    void settle()
    {
        // A nonzero id means the timer runs, and qWait lets it fire. After about a second (100 ×
        // 10 ms) this returns even if it is still running.
        for (int i = 0; i < 100 && window->UpdateTimerId(); ++i)
            QTest::qWait(10);
    }

    void press(Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Set before the event goes out, so the window finds the button down if it asks the
        // machine while handling the press.
        buttons |= std::uint32_t(b);
        QTest::mousePress(gpu(), b, mods, at(x, y));
    }
    void release(Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        buttons &= ~std::uint32_t(b);
        QTest::mouseRelease(gpu(), b, mods, at(x, y));
    }
    void move(int x, int y)
    {
        const QPoint p = at(x, y);
        QMouseEvent e(QEvent::MouseMove, p, gpu()->mapToGlobal(p), Qt::NoButton, Qt::MouseButtons(int(buttons)),
                      Qt::KeyboardModifiers(int(modifiers)));
        QApplication::sendEvent(gpu(), &e);
    }
    // For a modifier key the test changes modifiers itself before the call, on press and on
    // release.
    void key(QEvent::Type type, int k, bool autoRepeat = false)
    {
        QKeyEvent e(type, k, Qt::KeyboardModifiers(int(modifiers)), QString(), autoRepeat);
        QApplication::sendEvent(gpu(), &e);
    }
    // A delta of 120 is one notch of an ordinary wheel, turned away from the user; with Alt that
    // zooms from 1 to 1.25.
    void wheel(int x, int y, int delta, Qt::KeyboardModifiers mods)
    {
        const QPoint p = at(x, y);
        QWheelEvent e(QPointF(p), QPointF(gpu()->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                      Qt::MouseButtons(int(buttons)), mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(gpu(), &e);
    }
};

} // namespace Orvik::Test
