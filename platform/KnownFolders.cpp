#include "platform/KnownFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace Orvik::Platform {

namespace {

QString xdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}

} // namespace

QString rootOverride()
{
    const QString root = qEnvironmentVariable(kRootOverrideVariable);
    return root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

bool makeUserFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()));
    // Each component in turn, from the root down.
    for (int slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    return QFileInfo(path).isDir();
}

QString executableFolder()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QDir::currentPath();
}

QString knownFolderPath(KnownFolder folder)
{
    const QString root = rootOverride();
    if (!root.isEmpty()) {
        switch (folder) {
        case KnownFolder::LocalAppData: return root + QStringLiteral("/local");
        case KnownFolder::RoamingAppData: return root + QStringLiteral("/roaming");
        case KnownFolder::CommonAppData: return root + QStringLiteral("/common-appdata");
        case KnownFolder::CommonDocuments: return root + QStringLiteral("/common-documents");
        case KnownFolder::CommonProgramFiles: return root + QStringLiteral("/common-programfiles");
        case KnownFolder::ProgramFiles: return root + QStringLiteral("/programfiles");
        case KnownFolder::ColorProfiles: return root + QStringLiteral("/color-profiles");
        }
    }
    switch (folder) {
    case KnownFolder::LocalAppData: return xdgFolder("XDG_DATA_HOME", ".local/share");
    case KnownFolder::RoamingAppData: return xdgFolder("XDG_CONFIG_HOME", ".config");
    case KnownFolder::CommonAppData:
        return xdgFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/orvik-common");
    case KnownFolder::CommonDocuments: return xdgFolder("XDG_STATE_HOME", ".local/state");
    case KnownFolder::CommonProgramFiles:
        return QDir::cleanPath(executableFolder() + QStringLiteral("/../lib"));
    case KnownFolder::ProgramFiles: return QStringLiteral("/opt");
    case KnownFolder::ColorProfiles:
        return xdgFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/icc");
    }
    return QString();
}

} // namespace Orvik::Platform
