#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>

namespace Orvik::Platform {

namespace {

bool headlessPlatformName(const QString& name)
{
    return name.startsWith(QLatin1String("offscreen")) || name.startsWith(QLatin1String("minimal"));
}

// 0: ask the platform, 1: headless, 2: a display.
std::atomic<int> g_headlessOverride{0};

} // namespace

void overrideHeadless(std::optional<bool> headless)
{
    g_headlessOverride = headless ? (*headless ? 1 : 2) : 0;
}

bool isHeadless()
{
    if (const int forced = g_headlessOverride.load())
        return forced == 1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return headlessPlatformName(QGuiApplication::platformName());
    if (QCoreApplication::instance())
        return true; // a console application has no windows to show
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return headlessPlatformName(platform);
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void showMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon,
                    std::chrono::milliseconds timeout)
{
    if (isHeadless()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return;
    }
    // Early errors may come before the application object exists.
    std::unique_ptr<QApplication> temporary;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quillmere";
        static char* argv[] = {name, nullptr};
        temporary = std::make_unique<QApplication>(argc, argv);
    }
    const QMessageBox::Icon qtIcon = icon == MessageBoxIcon::Information ? QMessageBox::Information
                                     : icon == MessageBoxIcon::Warning   ? QMessageBox::Warning
                                                                         : QMessageBox::Critical;
    QMessageBox box(qtIcon, QString::fromLocal8Bit(caption.c_str()), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok);
    QTimer unanswered;
    if (timeout.count() > 0) {
        unanswered.setSingleShot(true);
        unanswered.setInterval(int(std::min<std::chrono::milliseconds::rep>(timeout.count(), INT_MAX)));
        QObject::connect(&unanswered, &QTimer::timeout, &box, &QMessageBox::reject);
        unanswered.start();
    }
    box.exec();
}

} // namespace Orvik::Platform
