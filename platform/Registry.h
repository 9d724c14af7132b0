#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace Orvik::Platform {

// The registry's two hives as settings stores. A key "Software\<organisation>\<application>"
// of a hive is one INI file; both hives move under rootOverride() when it is set.
//   user:    $XDG_CONFIG_HOME/<organisation>/<application>.ini
//   machine: /etc/xdg/<organisation>/<application>.ini (read-only for normal users)
// An empty application names the key "Software\<organisation>" itself.
// INI stores give every value back as a string: read them with conversions.
enum class RegistryScope { User, Machine };

QString registryStorePath(RegistryScope scope, const QString& organisation, const QString& application);

// A store over the file above; the caller owns it.
std::unique_ptr<QSettings> openRegistryStore(RegistryScope scope, const QString& organisation,
                                             const QString& application);

} // namespace Orvik::Platform
