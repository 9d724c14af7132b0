#include "platform/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace Orvik::Platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
constexpr int kPathCapacity = 4096;
constexpr int kTextCapacity = 1024;

// Everything the handler reads is prepared at installation: no allocation,
// no locks and no library state inside the handler.
struct State {
    char stem[kPathCapacity];
    char comment[256];
    char contact[kTextCapacity];
    unsigned kind;
    struct sigaction previous[kSignalCount];
};

State g_state;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_inHandler{false};
std::atomic<int> g_crashNumber{-1};
std::atomic<int> g_logFd{-1};

thread_local void* t_altStack = nullptr;
thread_local size_t t_altStackSize = 0;

void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// Unsigned number in a base into buf (at least 24 bytes); returns buf.
const char* formatNumber(char* buf, unsigned long long value, unsigned base)
{
    char tmp[24];
    int n = 0;
    do {
        const unsigned digit = unsigned(value % base);
        tmp[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && n < 23);
    int i = 0;
    while (n > 0)
        buf[i++] = tmp[--n];
    buf[i] = '\0';
    return buf;
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void copyFileTo(const char* path, int fd)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        writeAll(fd, buf, size_t(n));
    }
    ::close(in);
}

void writeReport(int fd, int sig, const siginfo_t* info)
{
    char num[24];
    writeText(fd, g_state.comment);
    writeText(fd, "\nSignal   : ");
    writeText(fd, signalName(sig));
    writeText(fd, " (");
    writeText(fd, formatNumber(num, unsigned(sig), 10));
    writeText(fd, "), code ");
    if (info && info->si_code < 0) {
        writeText(fd, "-");
        writeText(fd, formatNumber(num, unsigned(-info->si_code), 10));
    } else {
        writeText(fd, formatNumber(num, info ? unsigned(info->si_code) : 0u, 10));
    }
    writeText(fd, "\nAddress  : 0x");
    writeText(fd, formatNumber(num, info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0, 16));
    writeText(fd, "\nPID      : ");
    writeText(fd, formatNumber(num, unsigned(::getpid()), 10));
    writeText(fd, "\nThread ID: ");
    writeText(fd, formatNumber(num, static_cast<unsigned long long>(::syscall(SYS_gettid)), 16));
    writeText(fd, "\nBacktrace:\n");
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    if (g_state.kind & kReportModuleList) {
        writeText(fd, "Modules:\n");
        copyFileTo("/proc/self/maps", fd);
    }
}

void crashHandler(int sig, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    // Crashes in several threads are reported one after the other; the first
    // report ends the process, so a later thread just waits for that.
    bool expected = false;
    while (!g_inHandler.compare_exchange_strong(expected, true)) {
        expected = false;
        const struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    const int number = g_crashNumber.fetch_add(1) + 1;
    char path[kPathCapacity];
    bool written = false;
    if (formatCrashReportPath(path, kPathCapacity, g_state.stem, number) > 0) {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeReport(fd, sig, info);
            written = ::close(fd) == 0;
        }
    }
    if (written) {
        const int logFd = g_logFd.load();
        if (logFd >= 0) {
            writeText(logFd, "Crash dump saved:");
            writeText(logFd, path);
            writeText(logFd, "\n");
        }
        writeText(STDERR_FILENO, "Unhandled exception! Crash dump saved.\nPlease send us the file ");
        writeText(STDERR_FILENO, path);
        writeText(STDERR_FILENO, " at ");
        writeText(STDERR_FILENO, g_state.contact);
        writeText(STDERR_FILENO, "\n");
    } else {
        char num[24];
        writeText(STDERR_FILENO, "Unable to write dump: unhandled exception at 0x");
        writeText(STDERR_FILENO,
                  formatNumber(num, info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0, 16));
        writeText(STDERR_FILENO, "\n");
    }
    // Hand every signal back to whoever had it before (the default action, or a
    // sanitizer's handler): this one is delivered again when the handler
    // returns, and an abort() on that path makes no second report.
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
    g_inHandler.store(false);
    errno = savedErrno;
    ::raise(sig);
}

void copyText(char* out, size_t capacity, const QByteArray& text)
{
    const size_t n = std::min(capacity - 1, size_t(text.size()));
    std::memcpy(out, text.constData(), n);
    out[n] = '\0';
}

} // namespace

int formatCrashReportPath(char* out, int capacity, const char* stem, int crashNumber)
{
    if (!out || capacity <= 0 || !stem)
        return -1;
    char num[24] = "";
    if (crashNumber != 0)
        formatNumber(num, unsigned(crashNumber), 10);
    const size_t stemLength = std::strlen(stem);
    const size_t numLength = std::strlen(num);
    const size_t total = stemLength + numLength + 4;
    if (total + 1 > size_t(capacity))
        return -1;
    std::memcpy(out, stem, stemLength);
    std::memcpy(out + stemLength, num, numLength);
    std::memcpy(out + stemLength + numLength, ".dmp", 5);
    return int(total);
}

bool installCrashHandler(const CrashHandlerConfig& config)
{
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true))
        return false;
    copyText(g_state.stem, sizeof g_state.stem, config.reportStem);
    copyText(g_state.comment, sizeof g_state.comment, config.comment);
    copyText(g_state.contact, sizeof g_state.contact, config.contact);
    g_state.kind = config.reportKind;
    // The first backtrace() loads the unwinder; do it now, not in the handler.
    void* frame[1];
    ::backtrace(frame, 1);
    struct sigaction action {};
    action.sa_sigaction = crashHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_state.previous[i]);
    return true;
}

void setCrashLogDescriptor(int fd)
{
    g_logFd.store(fd);
}

bool crashHandlerInstalled()
{
    return g_installed.load();
}

bool acquireAlternateStack()
{
    stack_t current {};
    if (::sigaltstack(nullptr, &current) != 0)
        return false;
    if (!(current.ss_flags & SS_DISABLE))
        return false;
    // Room for the report writer and the unwinder, also after a stack overflow.
    const size_t size = std::max<size_t>(size_t(SIGSTKSZ), 64 * 1024);
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, size);
        return false;
    }
    t_altStack = memory;
    t_altStackSize = size;
    return true;
}

void releaseAlternateStack()
{
    if (!t_altStack)
        return;
    stack_t current {};
    ::sigaltstack(nullptr, &current);
    if (current.ss_sp == t_altStack) {
        stack_t disable {};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
    }
    ::munmap(t_altStack, t_altStackSize);
    t_altStack = nullptr;
    t_altStackSize = 0;
}

} // namespace Orvik::Platform
