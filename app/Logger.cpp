/*
 * Routes Qt's messages to the debug output and a log file, filtered by rules from several sources.
 * init() gathers the rules, installs a category filter and then a message handler; the file is
 * opened by the first message that reaches the handler, which writes the system report ahead of
 * it. shutdown() puts the earlier filter and handler back and resets the state, so init() can run
 * again. All of them share one LoggerState, and mtLogSink() feeds messages with numeric levels
 * into the same path.
 */
#include "app/Logger.h"

#include "app/LogCategories.h"
#include "app/Locations.h"
#include "app/ProductInfo.h"
#include "platform/CrashHandler.h"
#include "platform/DebugOutput.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTextStream>

#include <cpuinfo.h>
#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvik {

// The address is a constant expression, so the pointer is already set when static constructors
// run.
void (*const mtLogSinkHook)(int, const char*) = &mtLogSink;

namespace {

// handlerMutex covers opening, writing and closing the file. fileOpened means that opening was
// tried, fileEnabled that it succeeded. An fd of -1 means no file.
struct LoggerState {
    QVector<LogRule> rules;
    std::atomic<bool> initialised{false};
    bool fileEnabled = false;
    bool fileOpened = false;
    unsigned long mainThreadId = 0;
    std::mutex handlerMutex;
    QLoggingCategory::CategoryFilter previousFilter = nullptr;
    QtMessageHandler previousHandler = nullptr;
    int fd = -1;
    QString prefix;
    QByteArray header;
    QString errors;
    QString logPath;
};

LoggerState& state()
{
    static LoggerState s;
    return s;
}

thread_local bool t_inHandler = false;

void writeFd(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write() may take only part of the data: if 60 of 100 bytes went out, the loop goes on with
    // the other 40. An interrupted call is repeated; on another error the rest is dropped, since
    // logging must not block the caller with retries.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}

void categoryFilter(QLoggingCategory* category)
{
    LoggerState& s = state();
    // Categories that no rule matches go to the filter that was installed before, so its settings
    // still hold for them.
    if (!LogRules::apply(s.rules, category) && s.previousFilter)
        s.previousFilter(category);
}

void initLogFile(LoggerState& s)
{
    // Set before the attempt, so a failed open is not repeated for each message.
    s.fileOpened = true;
    if (s.logPath.isEmpty())
        s.logPath = Locations::join(Locations::writable(Locations::Kind::Log), QStringLiteral("ORVIK.log"));
    bool appended = false;
    s.fd = Logger::openLogFile(s.logPath, QDateTime::currentDateTime(), &appended);
    s.fileEnabled = s.fd >= 0;
    if (!s.fileEnabled) {
        Platform::debugOutput("*** initLogFile() FAILED: can't open " + s.logPath.toUtf8() + "\n");
        return;
    }
    Platform::setCrashLogDescriptor(s.fd);
    if (appended)
        writeFd(s.fd, "\n\n\n");
    writeFd(s.fd, s.header);
}

// Threads other than the main one are shown in hexadecimal, the same form as the thread ID in the
// system report.
QString threadTag(const LoggerState& s)
{
    const unsigned long id = Platform::currentThreadId();
    return id == s.mainThreadId ? QStringLiteral("main") : QString::number(qulonglong(id), 16);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LoggerState& s = state();
    if (t_inHandler) {
        // Something inside the handler logged: never recurse into the lock.
        Platform::debugOutput(message.toUtf8() + '\n');
        return;
    }
    t_inHandler = true;
    {
        // The time stamp is taken under the lock too, so lines reach the file in the order in
        // which they were stamped.
        std::lock_guard<std::mutex> lock(s.handlerMutex);
        if (!s.fileOpened)
            initLogFile(s);
        const QByteArray line = Logger::formatLine(type, context, message, s.prefix,
                                                   QDateTime::currentDateTime(), threadTag(s))
                                    .toUtf8();
        Platform::debugOutput(line);
        if (s.fileEnabled)
            writeFd(s.fd, line);
    }
    t_inHandler = false;
}

QString readRegistryRules(QString& errors)
{
    QString rules;
    // Machine rules go before user rules. As the last match wins, a user's rule overrides the
    // machine's for the same category.
    for (const auto scope : {Platform::RegistryScope::Machine, Platform::RegistryScope::User}) {
        const auto store = Platform::openRegistryStore(scope, ProductInfo::vendorName(),
                                                       ProductInfo::builtinProductName());
        const QVariant value = store->value(QStringLiteral("LoggerRules"));
        if (!value.isValid())
            continue;
        if (!rules.isEmpty())
            rules += QLatin1Char(';');
        if (value.userType() == QMetaType::QStringList)
            rules += value.toStringList().join(QLatin1Char(';'));
        else if (value.userType() == QMetaType::QString)
            rules += value.toString();
        else
            errors += QStringLiteral("LoggerRules in registry isn't String / String List\n");
    }
    return rules;
}

LogRules::FileSections readRulesFile(QString& errors)
{
    const QString path = Locations::find(Locations::Kind::Log, QStringLiteral("LogRules.txt"));
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errors += QStringLiteral("Error opening \"") + path + QStringLiteral("\"\n");
        return {};
    }
    // The section name is the product name in lower case without spaces: "Foo Bar" is looked up as
    // "foobar", so a file has to write [FooBar].
    QString productSection = ProductInfo::builtinProductName().toLower();
    productSection.remove(QLatin1Char(' '));
    return LogRules::parseFile(QString::fromUtf8(file.readAll()), productSection);
}

} // namespace

bool Logger::initialised()
{
    return state().initialised.load();
}

void Logger::init()
{
    LoggerState& s = state();
    // exchange() lets one caller through; further calls do nothing until shutdown() clears the
    // flag.
    if (s.initialised.exchange(true))
        return;
    QString errors;
    const QString envRules = qEnvironmentVariable("ORVIK_LOG_RULES");
    const QString registryRules = readRegistryRules(errors);
    const LogRules::FileSections fileRules = readRulesFile(errors);
    QVector<LogRule> rules;
    // Later texts win: product section over common section, over registry, over environment. With
    // "lib.mt=debug" in the environment and "lib.*=warning" in the common section, lib.mt ends at
    // warning. Parsing each text separately keeps a '#' in one from cutting off the others.
    for (const QString* text : {&envRules, &registryRules, &fileRules.common, &fileRules.product})
        LogRules::parse(*text, rules, errors);
    LogRules::normalize(rules);
    s.rules = rules;
    s.errors = errors;
    // Qt runs a new filter at once over the categories already registered, so s.rules must be set
    // before this. During that run previousFilter is still null, and unmatched categories keep the
    // switches they have.
    s.previousFilter = QLoggingCategory::installFilter(categoryFilter);

    // Header, thread ID and prefix must be ready before the handler is installed, because the next
    // message may open the file and use them. init() has to run on the main thread for the "main"
    // tag to be right.
    s.header = systemReport(s.rules).toUtf8();
    s.mainThreadId = Platform::currentThreadId();
    s.prefix = QLatin1Char('[') + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("] ");
    s.previousHandler = qInstallMessageHandler(messageHandler);
    if (!s.errors.isEmpty()) {
        // Reported only now, so the text passes through the new handler into the log.
        // QMessageLogger used directly doesn't check category switches, so no rule can hide it.
        QMessageLogger(nullptr, 0, nullptr, "default").warning().noquote()
            << "Errors during Logger initialization:" << s.errors;
        s.errors.clear();
    }
}

void Logger::shutdown()
{
    LoggerState& s = state();
    if (!s.initialised.load())
        return;
    qInstallMessageHandler(s.previousHandler);
    // Qt runs the restored filter over the registered categories, which replaces the switches set
    // by the rules.
    QLoggingCategory::installFilter(s.previousFilter);
    std::lock_guard<std::mutex> lock(s.handlerMutex);
    if (s.fd >= 0) {
        // The crash handler lets go of the descriptor before it is closed; the system may give the
        // same number to another file afterwards.
        Platform::setCrashLogDescriptor(-1);
        ::close(s.fd);
    }
    s.fd = -1;
    s.fileEnabled = false;
    s.fileOpened = false;
    s.logPath.clear();
    s.rules.clear();
    s.header.clear();
    s.errors.clear();
    s.previousFilter = nullptr;
    s.previousHandler = nullptr;
    s.initialised = false;
}

QVector<LogRule> Logger::activeRules()
{
    return state().rules;
}

QString Logger::logFilePath()
{
    return state().logPath;
}

// Builds one line such as "[1234] [10:15:02] [main] [wrn] [lib.mt] text". Time and thread are
// passed in, so the result depends on the arguments alone.
QString Logger::formatLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                           const QString& prefix, const QDateTime& now, const QString& thread)
{
    QString line;
    line.reserve(1100 + message.size());
    line += prefix;
    line += now.toString(QStringLiteral("[hh:mm:ss] "));
    line += QLatin1Char('[') + thread + QStringLiteral("] ");
    switch (type) {
    case QtDebugMsg: line += QStringLiteral("[dbg] ["); break;
    case QtInfoMsg: line += QStringLiteral("[inf] ["); break;
    case QtWarningMsg: line += QStringLiteral("[wrn] ["); break;
    case QtCriticalMsg: line += QStringLiteral("[crt] ["); break;
    case QtFatalMsg: line += QStringLiteral("[fatal] ["); break;
    default: line += QStringLiteral("[#%1] [").arg(int(type)); break;
    }
    line += QLatin1String(context.category ? context.category : "default");
    line += QStringLiteral("] ");
    // Source positions are added for critical and fatal messages only, as in "[a.cpp:12 void f()]
    // ". Messages logged with null file and function, like those of mtLogSink(), get none.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && (context.file || context.function)) {
        line += QLatin1Char('[');
        if (context.file)
            line += QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line);
        if (context.file && context.function)
            line += QLatin1Char(' ');
        if (context.function)
            line += QString::fromUtf8(context.function);
        line += QStringLiteral("] ");
    }
    line += message;
    if (!message.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    return line;
}

int Logger::openLogFile(const QString& path, const QDateTime& now, bool* appended)
{
    const QFileInfo info(path);
    // A log changed within the last day is continued, an older one is emptied: 23 hours old is
    // appended to, 25 hours old starts afresh.
    const bool append = info.exists() && info.lastModified() >= now.addDays(-1);
    if (appended)
        *appended = append;
    const QByteArray native = QFile::encodeName(path);
    // Created readable by the user only: the log may hold file names and settings.
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0)
        return -1;
    // The mode given to open() applies only to a file it creates, so an existing log with other
    // permission bits is changed here.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0600)
        ::fchmod(fd, 0600);
    return fd;
}

QString Logger::cpuDescription()
{
    static const QString description = [] {
        if (!cpuinfo_initialize())
            return QStringLiteral("UNKNOWN");
        const cpuinfo_package* package = cpuinfo_get_package(0);
        const std::string name = package ? package->name : "";
        const unsigned cores = cpuinfo_get_cores_count();
        const unsigned logical = cpuinfo_get_processors_count();
        // The logical count is shown only if it differs: 8 cores with 16 logical processors read
        // "cores: 8 [16]".
        std::string text = cores == logical
                               ? fmt::format("{:s}, cores: {:d}, Instructions Set:", name, cores)
                               : fmt::format("{:s}, cores: {:d} [{:d}], Instructions Set:", name, cores, logical);
#if defined(__x86_64__) || defined(__i386__)
        // Tested from the newest set down, so only the highest one found is named.
        if (cpuinfo_has_x86_avx2())
            text += " AVX2";
        else if (cpuinfo_has_x86_avx())
            text += " AVX";
        else if (cpuinfo_has_x86_sse4_2())
            text += " SSE4.2";
        else if (cpuinfo_has_x86_sse4_1())
            text += " SSE4.1";
        else if (cpuinfo_has_x86_sse3())
            text += " SSE3";
        else
            text += " SSE2";
#endif
        return QString::fromStdString(text);
    }();
    return description;
}

QString Logger::systemReport(const QVector<LogRule>& rules)
{
    const QString stars = QString(40, QLatin1Char('*')) + QLatin1Char('\n');
    QString report;
    report.reserve(4200);
    report += stars;
    report += QStringLiteral("Started  : ")
              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\n');
    QString process = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // An empty or over-long link target gives way to the path that Qt reports.
    if (process.isEmpty() || process.size() > 260)
        process = QCoreApplication::applicationFilePath();
    report += QStringLiteral("Process  : ") + process + QLatin1Char('\n');
    QString version;
    const QString appVersion = QCoreApplication::applicationVersion();
    // The application's own version is put in front only if it differs from the product's, as in
    // "2.0 / 1.9".
    if (!appVersion.isEmpty() && appVersion != ProductInfo::fullVersion())
        version = appVersion + QStringLiteral(" / ");
    report += QStringLiteral("Version  : ") + version + ProductInfo::fullVersion() + QLatin1Char('\n');
    report += QStringLiteral("OS       : ") + Platform::osDescription() + QLatin1Char('\n');
    report += QStringLiteral("CPU      : ") + cpuDescription() + QLatin1Char('\n');
    report += QStringLiteral("GPU      : ") + Platform::gpuDescription() + QLatin1Char('\n');
    report += QStringLiteral("Memory   : ") + Platform::memoryDescription() + QLatin1Char('\n');
    report += QStringLiteral("PID      : ") + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('\n');
    report += QStringLiteral("Thread ID: ") + QString::number(qulonglong(Platform::currentThreadId()), 16)
              + QStringLiteral(" - main\n");
    report += stars;
    report += QStringLiteral("Active Log Rules:\n");
    for (const LogRule& rule : rules)
        report += rule.text() + QLatin1Char('\n');
    report += stars;
    return report;
}

// Levels 0 and 1 go out as debug, 2 as critical, 3 as info and 4 as warning; values outside 0 to 5
// are dropped. The switches are tested here because QMessageLogger used directly would ignore
// them. A null message is logged as empty text.
void mtLogSink(int level, const char* message)
{
    const QLoggingCategory& category = lcMt();
    const QString text = QString::fromUtf8(message ? message : "");
    switch (level) {
    case 0:
    case 1:
        if (category.isDebugEnabled())
            QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug().noquote() << text;
        break;
    case 2:
        if (category.isCriticalEnabled())
            QMessageLogger(nullptr, 0, nullptr, category.categoryName()).critical().noquote() << text;
        break;
    case 3:
        if (category.isInfoEnabled())
            QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote() << text;
        break;
    case 4:
        if (category.isWarningEnabled())
            QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning().noquote() << text;
        break;
    case 5:
        // Not filtered, and it doesn't return: Qt ends the program after a fatal message. Passing
        // the text through "%s" keeps percent signs in it from being read as format codes.
        QMessageLogger(nullptr, 0, nullptr, "default").fatal("%s\n", message ? message : "");
    default: break;
    }
}

} // namespace Orvik
