/*
 * Counts the live scope objects under one mutex and installs the process-wide crash handler when
 * the first is made. The report's path, comment and kind are settled at that moment and handed
 * over in one configuration. Destroying reporters lowers the count but leaves the handler in
 * place.
 */
#include "app/CrashReporter.h"

#include "app/LogCategories.h"
#include "app/ProductInfo.h"
#include "platform/CrashHandler.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <QSettings>

#include <mutex>

namespace {

std::mutex g_mutex;
int g_nesting = 0;

constexpr unsigned kFullKind = 0x81104;

} // namespace

CrashReporter::CrashReporter()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The result is kept because only a reporter that acquired the stack may release it.
    m_ownsStack = Orvik::Platform::acquireAlternateStack();
    // The second test matters when the count has dropped back to 0 and a new reporter is made: the
    // handler is still installed then.
    if (g_nesting == 0 && !Orvik::Platform::crashHandlerInstalled()) {
        qCDebug(Orvik::lcKernel) << "CrashReporter installing signal handlers";
        const auto machine = Orvik::Platform::openRegistryStore(Orvik::Platform::RegistryScope::Machine,
                                                                Orvik::ProductInfo::vendorName(), QString());
        Orvik::Platform::CrashHandlerConfig config;
        // Number 0 adds no digits, so cutting the extension leaves a stem ending in "/crash".
        QString stem = reportPath(Orvik::Platform::knownFolderPath(Orvik::Platform::KnownFolder::CommonDocuments), 0);
        stem.chop(4); // ".dmp"
        config.reportStem = QFile::encodeName(stem);
        config.comment = comment();
        config.contact = Orvik::ProductInfo::crashReportContact().toUtf8();
        config.reportKind = reportKind(machine->value(QStringLiteral("DumpType")));
        if (Orvik::Platform::installCrashHandler(config))
            qCDebug(Orvik::lcKernel) << "CrashReporter: signal handlers installed\n";
        else
            qCInfo(Orvik::lcKernel) << "CrashReporter: handler already set\n";
    }
    ++g_nesting;
}

// Must run on the thread that made the reporter, since the alternate stack belongs to that thread.
CrashReporter::~CrashReporter()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    --g_nesting;
    if (m_ownsStack)
        Orvik::Platform::releaseAlternateStack();
}

int CrashReporter::nestingCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_nesting;
}

QString CrashReporter::reportPath(const QString& commonDocumentsFolder, int crashNumber)
{
    QString path = commonDocumentsFolder;
    // A trailing slash is not doubled; an empty folder yields a path under the root directory.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += Orvik::ProductInfo::vendorName() + QStringLiteral("/crash");
    if (crashNumber != 0)
        path += QString::number(crashNumber);
    return path + QStringLiteral(".dmp");
}

unsigned CrashReporter::reportKind(const QVariant& dumpTypeSetting)
{
    // There is no debug-help library to ask here; the fuller kind is what a
    // current one gives.
    unsigned kind = kFullKind;
    bool ok = false;
    const uint value = dumpTypeSetting.toUInt(&ok);
    // A missing setting or text that is no number keeps the default, while a stored 0 is a valid
    // number and is used.
    if (dumpTypeSetting.isValid() && ok)
        kind = value;
    return kind;
}

QByteArray CrashReporter::comment()
{
    const QString text = QStringLiteral("*** ") + Orvik::ProductInfo::builtinProductName() + QLatin1Char(' ')
                         + Orvik::ProductInfo::fullVersion() + QStringLiteral(" ***");
    // Latin-1 takes one byte per character, so the cut can't split one.
    return text.toLatin1().left(255);
}
