#pragma once

// Scope object: while it lives, a crash in this thread writes a crash report
// before the process ends. Every long-lived thread function creates one first.
class CrashReporter {
public:
    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;
};
