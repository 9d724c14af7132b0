#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace Orvik::Platform {

namespace {
std::mutex g_mutex;
UrlHandler g_handler;
QString g_opener;
std::chrono::milliseconds g_openerWait{3000};
// Openers still running when their call returned; reaped when they end.
std::vector<pid_t> g_running;

void reapEnded()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_running.erase(std::remove_if(g_running.begin(), g_running.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    g_running.end());
}

// True when the opener took the address: it ended with 0, or still runs
// after the wait. A running opener is left alone, never killed: it may be
// the browser itself, which must outlive the worker. It holds none of our
// descriptors.
bool runOpener(const QString& program, const QUrl& url, std::chrono::milliseconds wait)
{
    reapEnded();
    const QByteArray file = QFile::encodeName(program);
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    char* argv[] = {const_cast<char*>(file.constData()), const_cast<char*>(address.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, file.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::max(wait, std::chrono::milliseconds(1));
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_running.push_back(pid);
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
