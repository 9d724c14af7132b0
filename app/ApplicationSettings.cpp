/*
 * Opens the per-user store and hands out writable groups whose path joins the current root and a
 * sub-path.
 */
#include "app/ApplicationSettings.h"

#include "app/ProductInfo.h"
#include "platform/Registry.h"

#include <QSettings>

namespace Orvik {

ApplicationSettings::ApplicationSettings(const QString& applicationName)
    : m_store(Platform::openRegistryStore(Platform::RegistryScope::User, ProductInfo::vendorName(),
                                          applicationName)),
      m_settings(std::make_unique<TSettings<QSettings>>(m_store.get()))
{
}

ApplicationSettings::~ApplicationSettings()
{
    // The view works on a raw pointer to the store, so it goes first; sync then writes out pending
    // changes.
    m_settings.reset();
    m_store->sync();
}

SettingsGroupRW ApplicationSettings::settingsGroup(const QString& subPath)
{
    const QString root = m_root;
    QString path = root;
    // The slash appears only between two non-empty parts.
    if (!subPath.isEmpty())
        path = root.isEmpty() ? subPath : root + QLatin1Char('/') + subPath;
    return SettingsGroupRW(m_settings.get(), path);
}

QString ApplicationSettings::runSettingsRoot()
{
    return QStringLiteral("Filters/OXB/") + ProductInfo::builtinProductName();
}

} // namespace Orvik
