#pragma once

#include <chrono>
#include <functional>

class QString;
class QUrl;

namespace Orvik::Platform {

// Hands an address to the desktop's default handler. Where the desktop's
// opener program (xdg-open) exists it is run and its failure counts: it
// starts even when no browser can show the page. Elsewhere
// QDesktopServices::openUrl. Tests replace the handler to record what
// would have been opened.
using UrlHandler = std::function<bool(const QUrl&)>;

bool openUrlInDesktop(const QUrl& url);

// Installs a replacement handler; an empty one restores the desktop's.
void setUrlHandler(UrlHandler handler);

// The opener program run with the address as its only argument (empty: xdg-open
// on the PATH), and how long its answer is awaited: one still running by then
// has handed the address on (xdg-open may wait for the browser it started).
void setUrlOpenerCommand(const QString& program, std::chrono::milliseconds wait = std::chrono::seconds(3));

} // namespace Orvik::Platform
