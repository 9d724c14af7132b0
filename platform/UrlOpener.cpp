#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <mutex>

namespace Orvik::Platform {

namespace {
std::mutex g_mutex;
UrlHandler g_handler;
} // namespace

bool openUrlInDesktop(const QUrl& url)
{
    UrlHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        return handler(url);
    return QDesktopServices::openUrl(url);
}

void setUrlHandler(UrlHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

} // namespace Orvik::Platform
