#pragma once

#include "app/LogRule.h"

#include <QString>
#include <QtGlobal>

class QDateTime;
class QMessageLogContext;

namespace Orvik {

// The process's log: rules from ORVIK_LOG_RULES, the registry value
// "LoggerRules" and the file "LogRules.txt", applied to every category; one
// handler writing each record to the debug output and to "ORVIK.log" in the
// Log folder, which starts with a system report.
class Logger {
public:
    // Once per process; later calls do nothing.
    static void init();
    // Undoes init: the previous message handler and category filter return
    // and the file is closed, so the next init starts afresh. For tests that
    // start the logger in a folder root that goes away after them.
    static void shutdown();
    static bool initialised();

    // The rules in force after normalisation (empty before init).
    static QVector<LogRule> activeRules();
    // Full path of the log file (computed on the first record).
    static QString logFilePath();

    // Building blocks, exposed for tests.
    // One line: prefix, "[hh:mm:ss] ", "[thread] ", type tag, "[category] ",
    // location for critical and fatal records, message and a newline.
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                              const QString& prefix, const QDateTime& now, const QString& thread);
    // Opens the log for writing, readable by the user only: appended to when it was
    // written within a day of now, else started afresh. Returns the descriptor or -1.
    static int openLogFile(const QString& path, const QDateTime& now, bool* appended);
    static QString systemReport(const QVector<LogRule>& rules);
    static QString cpuDescription();

private:
    Logger() = delete;
};

// Log sink of the multithreading services: 0/1 debug, 2 critical, 3 info,
// 4 warning in "lib.mt"; 5 a fatal record; higher levels are ignored.
void mtLogSink(int level, const char* message);
extern void (*const mtLogSinkHook)(int, const char*);

} // namespace Orvik
