#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <mutex>

namespace Orvik::Platform {

namespace {
std::mutex g_mutex;
UrlHandler g_handler;
QString g_opener;
std::chrono::milliseconds g_openerWait{3000};

// True when the opener took the address: it ended with 0, or still runs
// after the wait (it is then left to end on its own).
bool runOpener(const QString& program, const QUrl& url, std::chrono::milliseconds wait)
{
    auto* process = new QProcess;
    // It may outlive the call (and the browser it starts with it): it holds
    // none of our pipes.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, {url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    const int ms = int(std::min<std::chrono::milliseconds::rep>(std::max<std::chrono::milliseconds::rep>(wait.count(), 1),
                                                                INT_MAX));
    if (process->waitForFinished(ms)) {
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return ok;
    }
    // Deleting it would kill the browser's starter; it goes once it ends.
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     &QObject::deleteLater);
    return true;
}
} // namespace

bool openUrlInDesktop(const QUrl& url)
{
    UrlHandler handler;
    QString opener;
    std::chrono::milliseconds wait;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
        opener = g_opener;
        wait = g_openerWait;
    }
    if (handler)
        return handler(url);
    if (opener.isEmpty())
        opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return runOpener(opener, url, wait);
    return QDesktopServices::openUrl(url);
}

void setUrlHandler(UrlHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

void setUrlOpenerCommand(const QString& program, std::chrono::milliseconds wait)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opener = program;
    g_openerWait = wait;
}

} // namespace Orvik::Platform
