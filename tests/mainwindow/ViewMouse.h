#pragma once
// Mouse input on the window's image view as a user gives it, and a script
// played once in a run's window when it takes input.

#include "mainwindow/PluginUI.h"
#include "mainwindow/PluginUIForm.h"
#include "tools/brushes/BrushTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>

namespace ViewMouse {

// The view point of an image point.
inline QPoint viewPoint(PluginUI& w, Orvik::DPoint image)
{
    const Orvik::DPoint v = w.mainView->MasterViewport()->ImageToView(image);
    return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
}

inline void send(PluginUI& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget* gpu = w.mainView->GetGPUWidget();
    QMouseEvent e(type, at, gpu->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(gpu, &e);
}

inline void click(PluginUI& w, Orvik::DPoint image)
{
    const QPoint at = viewPoint(w, image);
    send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A stroke as the view delivered it: its ends in image coordinates.
struct Stroke {
    Orvik::DPoint from, to;
};

// A left-button drag in 20 steps; returns once the brush has finished.
inline Stroke drag(PluginUI& w, Orvik::DPoint from, Orvik::DPoint to)
{
    const QPoint a = viewPoint(w, from), b = viewPoint(w, to);
    send(w, QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    send(w, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i)
        send(w, QEvent::MouseMove, a + (b - a) * i / 20, Qt::NoButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    w.brushTool().WaitIdle();
    const Orvik::GPU::FastViewport* viewport = w.mainView->MasterViewport();
    return {viewport->ViewToImage(Orvik::DPoint{double(a.x()), double(a.y())}),
            viewport->ViewToImage(Orvik::DPoint{double(b.x()), double(b.y())})};
}

// Plays the script once in the run's window once it takes input.
class ScriptedUser : public QObject {
public:
    explicit ScriptedUser(std::function<void(PluginUI&)> script) : script_(std::move(script))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    bool played() const { return played_; }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(w);
            if (played_ || !window || !window->isVisible() || !window->isInteractive())
                continue;
            played_ = true;
            timer_.stop();
            // The first zoom is queued at the first show.
            QApplication::processEvents();
            script_(*window);
        }
    }
    std::function<void(PluginUI&)> script_;
    bool played_ = false;
    QTimer timer_;
};

} // namespace ViewMouse
