#include "platform/Registry.h"

#include "platform/KnownFolders.h"

#include <QDir>
#include <QSettings>

namespace Orvik::Platform {

QString registryStorePath(RegistryScope scope, const QString& organisation, const QString& application)
{
    QString base;
    const QString root = rootOverride();
    if (!root.isEmpty()) {
        base = root + (scope == RegistryScope::User ? QStringLiteral("/registry-user")
                                                    : QStringLiteral("/registry-machine"));
    } else if (scope == RegistryScope::User) {
        base = knownFolderPath(KnownFolder::RoamingAppData);
    } else {
        base = QStringLiteral("/etc/xdg");
    }
    if (application.isEmpty())
        return base + QLatin1Char('/') + organisation + QStringLiteral(".ini");
    return base + QLatin1Char('/') + organisation + QLatin1Char('/') + application + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> openRegistryStore(RegistryScope scope, const QString& organisation,
                                             const QString& application)
{
    auto store = std::make_unique<QSettings>(registryStorePath(scope, organisation, application),
                                             QSettings::IniFormat);
    store->setFallbacksEnabled(false);
    return store;
}

} // namespace Orvik::Platform
