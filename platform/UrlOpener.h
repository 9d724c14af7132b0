#pragma once

#include <functional>

class QUrl;

namespace Orvik::Platform {

// Hands an address to the desktop's default handler (QDesktopServices::openUrl).
// Tests replace the handler to record what would have been opened.
using UrlHandler = std::function<bool(const QUrl&)>;

bool openUrlInDesktop(const QUrl& url);

// Installs a replacement handler; an empty one restores the desktop's.
void setUrlHandler(UrlHandler handler);

} // namespace Orvik::Platform
