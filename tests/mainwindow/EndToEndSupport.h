#pragma once
// One run end to end inside the test process: the stand-in host on a
// thread, the worker's message loop on the main thread with the real
// window, whose buttons are pressed the way a user would.

#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"
#include "hostsim/HostSession.h"
#include "mainwindow/PluginHooks.h"
#include "mainwindow/PluginUI.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/LinkWatchdog.h"

#include <QApplication>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <boost/interprocess/shared_memory_object.hpp>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace EndToEnd {

enum class Press { Apply, Cancel };

inline Orvik::OXB::BrokerOptions fastOptions()
{
    Orvik::OXB::BrokerOptions o;
    o.livenessStep = std::chrono::milliseconds(20);
    o.answerLimit = std::chrono::seconds(60);
    o.quitPause = std::chrono::milliseconds(1);
    return o;
}

// Presses the buttons of each run's window in turn once it is shown.
class User : public QObject {
public:
    explicit User(std::vector<Press> presses) : presses_(std::move(presses))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    int pressed() const { return pressed_; }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(w);
            // Marked on the window itself: the next run's window may reuse the address.
            // The window takes input once its start-up calculation has ended.
            if (!window || !window->isVisible() || !window->isInteractive() ||
                window->property("pressed").toBool() || pressed_ >= int(presses_.size()))
                continue;
            window->setProperty("pressed", true);
            if (presses_[pressed_++] == Press::Apply)
                QTest::mouseClick(window->btnOK, Qt::LeftButton);
            else
                window->close(); // closing the window cancels
        }
    }
    std::vector<Press> presses_;
    int pressed_ = 0;
    QTimer timer_;
};

// Runs the host with options on a thread and the worker (with its own
// bridge options) here; returns the host's report and sets workerExit to
// the loop's exit code.
inline Orvik::HostSim::HostReport run(Orvik::HostSim::HostOptions options, const Orvik::OXB::WorkerHooks& hooks,
                                      int* workerExit = nullptr,
                                      const Orvik::OXB::BrokerOptions& worker = fastOptions())
{
    static std::atomic<unsigned> counter{0};
    options.linkName = "e2etest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    LinkWatchdog watchdog(options.linkName);
    options.broker = fastOptions();
    std::promise<bool> padReady;
    bool announced = false;
    options.broker.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
        announced = true;
        padReady.set_value(true);
        return ::getpid();
    };
    Orvik::HostSim::HostReport report;
    std::thread host([&] {
        report = Orvik::HostSim::runHost(options);
        if (!announced)
            padReady.set_value(false);
    });
    int code = -1;
    if (padReady.get_future().get())
        code = Orvik::OXB::serveHost(options.linkName, worker, hooks);
    host.join();
    boost::interprocess::shared_memory_object::remove(options.linkName.c_str());
    if (workerExit)
        *workerExit = code;
    return report;
}

namespace DS = Orvik::DataStorage;

inline const int kRgbIds[] = {DS::kChRed, DS::kChGreen, DS::kChBlue, -1};
inline const int kLabIds[] = {DS::kChL, DS::kChA, DS::kChB, -1};

// 16-bit colour rows (three values per pixel) from one space to the other
// through the colour services.
inline std::vector<std::uint16_t> convert16(const std::vector<std::uint16_t>& values, int w, int h, const int* from,
                                            const int* to)
{
    const DS::PixelFormat fromFormat(from, DS::kTypeUInt16);
    const DS::PixelFormat toFormat(to, DS::kTypeUInt16);
    DS::PixelPlane src(fromFormat.getChannels(), DS::kTypeUInt16, {w, h});
    DS::tSetData(src, src.rect(), values.data(), 0, fromFormat);
    DS::PixelPlane dst(toFormat, {w, h});
    DS::copyData(dst, src, dst.rect(), Orvik::IPoint{0, 0});
    std::vector<std::uint16_t> out(values.size());
    DS::tGetData(dst, dst.rect(), out.data(), 0, toFormat);
    return out;
}

inline std::vector<std::uint16_t> toLab(const std::vector<std::uint16_t>& rgb, int w, int h)
{
    return convert16(rgb, w, h, kRgbIds, kLabIds);
}

inline std::vector<std::uint16_t> toRgb(const std::vector<std::uint16_t>& lab, int w, int h)
{
    return convert16(lab, w, h, kLabIds, kRgbIds);
}

} // namespace EndToEnd
