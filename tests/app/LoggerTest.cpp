/*
 * Checks the logger from the single line up to the whole start: formatting, opening the log file,
 * the system report, and init(), which gathers rules from the environment, the registry and a
 * rules file before records reach the log. The logger's state belongs to the process, so each test
 * that calls init() also calls shutdown(), and it prepares its rule sources beforehand. The last
 * test covers mtLogSink, which turns numeric levels into records of the lib.mt category.
 */
#include "app/LogCategories.h"
#include "app/Locations.h"
#include "app/Logger.h"
#include "platform/Registry.h"

#include "app/TestRoot.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace Orvik;

namespace {

// Writes a file and moves its times back by the given number of seconds, so that a log looks old
// without waiting. An age of 0 leaves it current.
void writeFile(const QString& path, const QByteArray& bytes, qint64 ageSeconds)
{
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, bytes, OrvikTest::Folder::Make));
    const time_t when = time(nullptr) - time_t(ageSeconds);
    struct utimbuf times {when, when};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// The struct starts zeroed, so a path that cannot be examined yields mode 0 and fails a comparison
// with 0600.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(Logger, LineFormat)
{
    // Time and thread name are arguments, so the expected lines can be written out in full.
    const QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 9));
    QMessageLogContext plain(nullptr, 0, nullptr, "lib.ds");
    // The parts come in a fixed order: prefix, time, thread, type, category, an optional location
    // and the message. The prefix goes in unchanged and therefore brings its own trailing space.
    EXPECT_EQ(Logger::formatLine(QtDebugMsg, plain, "hello", "[42] ", at, "main"),
              QStringLiteral("[42] [07:08:09] [main] [dbg] [lib.ds] hello\n"));
    // A message that ends in a newline gets no second one.
    EXPECT_EQ(Logger::formatLine(QtInfoMsg, plain, "x\n", "", at, "1a2b"),
              QStringLiteral("[07:08:09] [1a2b] [inf] [lib.ds] x\n"));
    EXPECT_EQ(Logger::formatLine(QtWarningMsg, plain, "w", "", at, "main"),
              QStringLiteral("[07:08:09] [main] [wrn] [lib.ds] w\n"));
    QMessageLogContext located("file.cpp", 12, "void f()", "lib.kernel");
    EXPECT_EQ(Logger::formatLine(QtCriticalMsg, located, "c", "", at, "main"),
              QStringLiteral("[07:08:09] [main] [crt] [lib.kernel] [file.cpp:12 void f()] c\n"));
    // Without a file name the location shrinks to the function alone, with no stray colon or line
    // number.
    QMessageLogContext functionOnly(nullptr, 0, "g", "default");
    EXPECT_EQ(Logger::formatLine(QtFatalMsg, functionOnly, "f", "", at, "main"),
              QStringLiteral("[07:08:09] [main] [fatal] [default] [g] f\n"));
    // Warnings carry no location.
    EXPECT_EQ(Logger::formatLine(QtWarningMsg, located, "w", "", at, "main"),
              QStringLiteral("[07:08:09] [main] [wrn] [lib.kernel] w\n"));
    // An unknown type (7 is the largest the enum's range can hold).
    EXPECT_EQ(Logger::formatLine(QtMsgType(7), plain, "n", "", at, "main"),
              QStringLiteral("[07:08:09] [main] [#7] [lib.ds] n\n"));
}

TEST(Logger, DayOldLogIsStartedAfreshYoungerOneAppendedTo)
{
    ScopedTestRoot root;
    const QString oldLog = root.path() + "/old.log";
    const QString youngLog = root.path() + "/young.log";
    // Two days is 172800 seconds, beyond the one-day limit; the 3600 seconds of the other file
    // stay well within it.
    writeFile(oldLog, "previous\n", 2 * 24 * 3600);
    writeFile(youngLog, "previous\n", 3600);
    ::chmod(QFile::encodeName(youngLog).constData(), 0666);

    // Starts as true, so the false expected below must have been written by openLogFile().
    bool appended = true;
    int fd = Logger::openLogFile(oldLog, QDateTime::currentDateTime(), &appended);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(appended);
    ::close(fd);
    EXPECT_TRUE(OrvikTest::fileBytes(oldLog).isEmpty());

    // The caller owns the descriptor and has to close it.
    fd = Logger::openLogFile(youngLog, QDateTime::currentDateTime(), &appended);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(appended);
    // Nothing seeks before this write, so the descriptor must already stand at the end or
    // "previous" would be overwritten.
    ASSERT_EQ(::write(fd, "more", 4), 4);
    ::close(fd);
    EXPECT_EQ(OrvikTest::fileBytes(youngLog), QByteArray("previous\nmore"));
    // The log is for the user alone, also when it was created more open.
    EXPECT_EQ(modeOf(youngLog), 0600u);

    fd = Logger::openLogFile(root.path() + "/new.log", QDateTime::currentDateTime(), &appended);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(modeOf(root.path() + "/new.log"), 0600u);
    // A missing parent folder is not created; the call reports -1.
    EXPECT_EQ(Logger::openLogFile(root.path() + "/missing/dir/x.log", QDateTime::currentDateTime(), &appended), -1);
}

TEST(Logger, SystemReportListsTheActiveRules)
{
    QVector<LogRule> rules;
    QString errors;
    LogRules::parse("lib.*=debug;lib.ds=debug;lib.mt=info", rules, errors);
    // Drops lib.ds=debug, which lib.*=debug already covers. Two rules remain for the report.
    LogRules::normalize(rules);
    const QString report = Logger::systemReport(rules);
    const QStringList lines = report.split('\n');
    // One line of stars, nine labelled lines, stars, the heading, two rules and closing stars make
    // 15. The ASSERT keeps the indexing below within the list.
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ(lines[0], QString(40, '*'));
    const char* labels[] = {"Started  : ", "Process  : ", "Version  : ", "OS       : ", "CPU      : ",
                            "GPU      : ", "Memory   : ", "PID      : ", "Thread ID: "};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(labels[i]))) << lines[i + 1].toStdString();
    EXPECT_TRUE(lines[3].endsWith("15.1.3019.30546 oxb (64bit)"));
    EXPECT_TRUE(lines[5].contains("Instructions Set:") || lines[5].endsWith("UNKNOWN"));
    EXPECT_TRUE(lines[9].endsWith(" - main"));
    EXPECT_EQ(lines[10], QString(40, '*'));
    EXPECT_EQ(lines[11], "Active Log Rules:");
    EXPECT_EQ(lines[12], "lib.*=debug");
    EXPECT_EQ(lines[13], "lib.mt=info");
    EXPECT_EQ(lines[14], QString(40, '*'));
}

// One process, one logger: this test owns the whole start-up path.
TEST(Logger, InitReadsEveryRuleSourceAndWritesTheLog)
{
    ScopedTestRoot root;
    // "bad rule" has no '=', so it must end up in the log as an error while the two rules before
    // it stay in force.
    qputenv("ORVIK_LOG_RULES", "lib.*=warning;lib.kernel=debug;bad rule");
    Platform::openRegistryStore(Platform::RegistryScope::Machine, "ORVIK", "Quillmere")
        ->setValue("LoggerRules", "lib.doc=info");
    // The machine's value above is a plain string and this one a list; both forms have to be read.
    Platform::openRegistryStore(Platform::RegistryScope::User, "ORVIK", "Quillmere")
        ->setValue("LoggerRules", QStringList({"lib.ff=critical", "lib.gui=info"}));
    // dirs() only names the folder. It comes into being when the first file is written into it.
    const QString logFolder = Locations::dirs(Locations::Kind::Log).value(0);
    writeFile(logFolder + "/LogRules.txt", "[common]\nlib.view=debug\n[other]\nlib.skip=debug\n[Quillmere]\nlib.mine=info\n", 0);
    // A log from two days ago is started afresh.
    writeFile(logFolder + "/ORVIK.log", "stale\n", 2 * 24 * 3600);

    Logger::init();
    // Removed at once, so that later tests in this process do not pick up these rules.
    qunsetenv("ORVIK_LOG_RULES");
    QStringList active;
    for (const LogRule& r : Logger::activeRules())
        active << r.text();
    // The order shows the precedence, since later rules win: environment, machine registry, user
    // registry, then the file's common section and its product section.
    EXPECT_EQ(active, QStringList({"lib.*=warning", "lib.kernel=debug", "lib.doc=info", "lib.ff=critical",
                                   "lib.gui=info", "lib.view=debug", "lib.mine=info"}));

    // Created after init() with debug switched on, yet lib.*=warning must still reach it.
    QLoggingCategory ds("lib.ds", QtDebugMsg);
    EXPECT_FALSE(ds.isDebugEnabled());
    EXPECT_TRUE(lcKernel().isDebugEnabled());
    qCDebug(lcKernel) << "kernel record";
    qCDebug(ds) << "ds record";
    qCWarning(ds, "ds warning\n");

    const QString logPath = logFolder + "/ORVIK.log";
    EXPECT_EQ(Logger::logFilePath(), logPath);
    // Read while the logger is still running, so records have to be in the file without a shutdown
    // to flush them.
    const QString log = QString::fromUtf8(OrvikTest::fileBytes(logPath));
    EXPECT_FALSE(log.contains("stale"));
    EXPECT_TRUE(log.startsWith(QString(40, '*') + "\nStarted  : "));
    EXPECT_EQ(log.count(QStringLiteral("Started  : ")), 1); // one report, however many records follow
    EXPECT_TRUE(log.contains("Errors during Logger initialization: Logger ERROR: LogRule::parse() failed on \"bad rule\""));
    EXPECT_TRUE(log.contains("] [main] [dbg] [lib.kernel] kernel record\n"));
    EXPECT_FALSE(log.contains("ds record"));
    EXPECT_TRUE(log.contains("] [main] [wrn] [lib.ds] ds warning\n"));
    EXPECT_FALSE(log.contains("ds warning\n\n"));
    // Record lines begin with the process id, whereas the report at the top of the file starts
    // directly with its stars.
    const QString prefix = QStringLiteral("[%1] [").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(log.contains("\n" + prefix)) << log.toStdString();
    EXPECT_EQ(modeOf(logPath), 0600u);
    Logger::init(); // a second call changes nothing
    // The variable is unset by now, so reading the sources again would find only five rules; seven
    // shows that init() returned early.
    EXPECT_EQ(Logger::activeRules().size(), 7);

    // Undone, the next start writes where its own folders say.
    Logger::shutdown();
    EXPECT_FALSE(Logger::initialised());
    EXPECT_TRUE(Logger::logFilePath().isEmpty());
    qCWarning(lcKernel, "after the shutdown");
    EXPECT_FALSE(OrvikTest::fileBytes(logPath).contains("after the shutdown"));
}

TEST(Logger, RuleSourcesItCannotReadAreReportedInTheLog)
{
    ScopedTestRoot root;
    // A binary registry value, and a rules "file" that cannot be opened.
    Platform::openRegistryStore(Platform::RegistryScope::User, "ORVIK", "Quillmere")
        ->setValue("LoggerRules", QByteArray("lib.*=debug"));
    const QString logFolder = Locations::dirs(Locations::Kind::Log).value(0);
    ASSERT_TRUE(QDir().mkpath(logFolder + "/LogRules.txt"));

    Logger::init();
    // The bytes would form a valid rule as text, so an empty list shows that the value's type
    // decides.
    EXPECT_TRUE(Logger::activeRules().isEmpty());
    const QString log = QString::fromUtf8(OrvikTest::fileBytes(logFolder + "/ORVIK.log"));
    Logger::shutdown();
    // Errors from different sources each stand on their own line, in the order in which the
    // sources were read.
    EXPECT_TRUE(log.contains("Errors during Logger initialization: LoggerRules in registry isn't String / String List\n"
                             "Error opening \"" + logFolder + "/LogRules.txt\"\n"))
        << log.toStdString();
}

namespace {
// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QList<QPair<QtMsgType, QString>> g_captured;
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_captured.append({type, QString::fromLatin1(context.category) + QLatin1Char(':') + message});
}
} // namespace

TEST(Logger, MultithreadingSinkMapsLevelsToRecords)
{
    // A repeated run starts from nothing, not from the last run's records.
    g_captured.clear();
    // The earlier handler is put back before the first ASSERT, which could leave the test and keep
    // capture() installed.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    auto& mt = const_cast<QLoggingCategory&>(lcMt());
    // Switched on explicitly, because rules applied by earlier tests may have left the category in
    // another state.
    for (QtMsgType t : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        mt.setEnabled(t, true);
    // Six calls lead to five records, so one of these levels is deliberately silent. The numbers
    // do not rise with severity: the critical record comes before the info and warning ones.
    for (int level : {0, 1, 2, 3, 4, 6})
        mtLogSink(level, "m");
    mt.setEnabled(QtDebugMsg, false);
    // The sink must respect the category's switches: with debug off, level 0 adds no sixth record.
    mtLogSink(0, "hidden");
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_captured.size(), 5);
    const QtMsgType expected[] = {QtDebugMsg, QtDebugMsg, QtCriticalMsg, QtInfoMsg, QtWarningMsg};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_captured[i].first, expected[i]);
        EXPECT_EQ(g_captured[i].second, QStringLiteral("lib.mt:m"));
    }
    EXPECT_EQ(mtLogSinkHook, &mtLogSink);
}
