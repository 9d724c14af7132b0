#pragma once

#include <QByteArray>
#include <QString>

class QVariant;

// Scope object: while it lives, a crash in this thread writes a crash report
// before the process ends. Every long-lived thread function creates one first.
// The first one installs the process's fatal-signal handlers; each one gives
// its thread an alternate signal stack, so a stack overflow is reported too.
class CrashReporter {
public:
    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Number of live reporters in the process.
    static int nestingCount();

    // Report path for a crash number: "<folder>/ORVIK/crash.dmp" for 0,
    // "<folder>/ORVIK/crash<N>.dmp" after.
    static QString reportPath(const QString& commonDocumentsFolder, int crashNumber);
    // Report kind: 0x81104 (the fuller report, with the module list) unless the
    // machine setting "DumpType" holds a number, which is then used unchanged.
    static unsigned reportKind(const QVariant& dumpTypeSetting);
    // "*** Quillmere <full version> ***", at most 255 bytes of Latin-1.
    static QByteArray comment();

private:
    bool m_ownsStack = false;
};
