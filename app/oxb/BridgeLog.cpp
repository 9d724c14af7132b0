/*
 * Formats printf-style messages and appends them to a log file shared by two processes, with error
 * variants that also show a message box. Trace and error calls get their prefix in
 * writePrefixed(), box calls are formatted in errorBox(), and both end in rpc_log_write(), the one
 * place that writes the file. The switch and the side letter are atomics, so threads may read and
 * change them without a lock.
 */
#include "app/oxb/BridgeLog.h"

#include "platform/KnownFolders.h"
#include "platform/MessageBox.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvik::OXB {

namespace {

constexpr size_t kLineBuffer = 4096;

std::atomic<bool> logEnabled{std::getenv("ORVIK_RPC_LOG") != nullptr};
std::atomic<char> sideLetter{'S'};

// "[S]: " followed by the text, cut to the buffer.
void writePrefixed(const char* format, va_list args)
{
    char buffer[kLineBuffer];
    const int n = std::snprintf(buffer, sizeof buffer, "[%c]: ", sideLetter.load());
    // The prefix takes 5 characters, so 4096 - 5 = 4091 bytes remain: up to 4090 characters of
    // text and the terminator.
    std::vsnprintf(buffer + n, sizeof buffer - size_t(n), format, args);
    rpc_log_write(buffer);
}

// Makes missing parents by recursion. If only /a exists, mkdir of /a/b/c fails with ENOENT, the
// inner call makes /a/b, and the second mkdir makes c. EEXIST counts as success, so both processes
// may try at once.
bool ensureFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0 || !ensureFolder(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

bool rpcLogEnabled()
{
    return logEnabled.load(std::memory_order_relaxed);
}
void setRpcLogEnabled(bool enabled)
{
    logEnabled.store(enabled, std::memory_order_relaxed);
}
char rpcSideLetter()
{
    return sideLetter.load(std::memory_order_relaxed);
}
void setRpcSideLetter(char side)
{
    sideLetter.store(side, std::memory_order_relaxed);
}

std::string rpcLogPath()
{
    const QString folder = Platform::knownFolderPath(Platform::KnownFolder::CommonDocuments);
    return folder.toStdString() + "/ORVIK/orvik_oxb_log.txt";
}

void rpc_log_write(const char* text)
{
    // Not cached: the folder is asked for again when it could not be made.
    const std::string path = rpcLogPath();
    if (!ensureFolder(path.substr(0, path.rfind('/'))))
        return;
    // O_APPEND puts the write at the current end of the file even if the other process has just
    // written. O_CLOEXEC keeps the descriptor out of started programs.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write per line: appends of both processes interleave whole.
    const size_t len = std::strlen(text);
    size_t done = 0;
    // A short write continues with the rest and EINTR tries again; any other failure drops the
    // remainder.
    while (done < len) {
        const ssize_t w = ::write(fd, text + done, len - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += size_t(w);
    }
    ::close(fd);
}

void rpc_log(const char* format, ...)
{
    if (!rpcLogEnabled())
        return;
    va_list args;
    va_start(args, format);
    writePrefixed(format, args);
    va_end(args);
}

void rpc_error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writePrefixed(format, args);
    va_end(args);
}

namespace {

void errorBox(std::chrono::milliseconds timeout, const char* format, va_list args)
{
    char buffer[kLineBuffer];
    std::vsnprintf(buffer, 4094, format, args); // at most 4093 characters, room for the line end
    const size_t len = std::strlen(buffer);
    buffer[len] = '\n';
    buffer[len + 1] = 0;
    rpc_log_write(buffer);
    // The log needs the line end but the box does not, so it is cut off again.
    buffer[len] = 0;
    Platform::showMessageBox("Error", buffer, Platform::MessageBoxIcon::Error, timeout);
}

} // namespace

void rpc_error_box(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    errorBox(std::chrono::milliseconds(0), format, args);
    va_end(args);
}

void rpc_timed_error_box(std::chrono::milliseconds timeout, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    errorBox(timeout, format, args);
    va_end(args);
}

void rpc_assert_failed(const char* source, int line, const char* function, const char* condition)
{
    rpc_error("ASSERTION FAILED: %s:%d, %s: %s\n", source, line, function, condition);
    std::terminate();
}

} // namespace Orvik::OXB
