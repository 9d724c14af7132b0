#pragma once

#include <QByteArray>

namespace Orvik::Platform {

// Fatal-signal handling (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). The handler
// runs on the thread's alternate stack, does only async-signal-safe work,
// writes a text report and then lets the signal take its previous course.

struct CrashHandlerConfig {
    QByteArray reportStem; // report path without number and extension: ".../ORVIK/crash"
    QByteArray comment;    // first line of every report (at most 255 bytes are kept)
    QByteArray contact;    // where the user is asked to send the report
    unsigned reportKind = 0; // bit 0x80000 adds the process's module list
};

// Installs the handlers once per process; later calls return false and change nothing.
bool installCrashHandler(const CrashHandlerConfig& config);
bool crashHandlerInstalled();

// Gives the calling thread an alternate signal stack unless it has one.
// Returns true when this call created it; only then release it later.
bool acquireAlternateStack();
void releaseAlternateStack();

// Report path for a crash number: stem + ".dmp" for 0, stem + number + ".dmp" after.
// Writes at most capacity - 1 bytes and a terminating zero; returns the length or
// -1 when it does not fit. Async-signal-safe.
int formatCrashReportPath(char* out, int capacity, const char* stem, int crashNumber);

// The open log file, where the handler notes the report's path (-1: none).
void setCrashLogDescriptor(int fd);

// Report kind bit that adds the module list.
inline constexpr unsigned kReportModuleList = 0x80000;

} // namespace Orvik::Platform
