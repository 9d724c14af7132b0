#pragma once

#include "app/Settings.h"

#include <QMap>

namespace Orvik {

// Settings kept in memory: a map ordered by key (case-sensitive). Code builds
// one on the stack to collect parameters and hands it around through group views.
class SettingsMap : public ISettings {
public:
    SettingsMap() = default;
    ~SettingsMap() override;

    void clear() override;
    void sync() override;
    int status() const override;
    bool isWritable() const override;
    QString group() const override;
    bool hasKeys() const override;
    QStringList allKeys() const override;
    void setValue(const QString& key, const QVariant& value) override;
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;

    const QMap<QString, QVariant>& entries() const { return m_entries; }

protected:
    QMap<QString, QVariant> m_entries;
};

} // namespace Orvik
