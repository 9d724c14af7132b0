#pragma once

#include "app/Settings.h"
#include "app/SettingsGroup.h"

#include <QString>

#include <memory>

class QSettings;

namespace Orvik {

// The application's user settings store (the registry's user hive, organisation
// "ORVIK") with its ISettings view and the settings root under which groups
// are opened: "Filters/OXB/Quillmere" while a run is served, empty otherwise.
// The application object owns one.
class ApplicationSettings {
public:
    explicit ApplicationSettings(const QString& applicationName);
    ~ApplicationSettings();
    ApplicationSettings(const ApplicationSettings&) = delete;
    ApplicationSettings& operator=(const ApplicationSettings&) = delete;

    QSettings& store() { return *m_store; }
    ISettings& settings() { return *m_settings; }

    // A writable group under the current root; it keeps its path when the root changes.
    SettingsGroupRW settingsGroup(const QString& subPath = QString());

    QString settingsRoot() const { return m_root; }
    void setSettingsRoot(const QString& root) { m_root = root; }

    // "Filters/OXB/" followed by the product's built-in name.
    static QString runSettingsRoot();

private:
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<TSettings<QSettings>> m_settings;
    QString m_root;
};

} // namespace Orvik
