/*
 * Keeps settings in a sorted map, where a slash in a key is the only trace of grouping. Lookups by
 * value need the exact key, while remove and contains also cover the keys beneath it. Calls that
 * change the map set m_modified, which a derived class can use to decide whether to store it.
 */
#include "app/SettingsMap.h"

namespace Orvik {

SettingsMap::~SettingsMap() = default;

void SettingsMap::clear()
{
    m_entries.clear();
    m_modified = true;
}

void SettingsMap::sync() {}

int SettingsMap::status() const
{
    return 0;
}

bool SettingsMap::isWritable() const
{
    return true;
}

QString SettingsMap::group() const
{
    return QString();
}

bool SettingsMap::hasKeys() const
{
    return !m_entries.isEmpty();
}

QStringList SettingsMap::allKeys() const
{
    return m_entries.keys();
}

void SettingsMap::setValue(const QString& key, const QVariant& value)
{
    m_modified = true;
    m_entries.insert(key, value);
}

QVariant SettingsMap::value(const QString& key, const QVariant& defaultValue) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? defaultValue : it.value();
}

// Removing "a" drops "a" and "a/x" but keeps "ab". The exact key goes separately because others,
// such as "a-b", can sort between it and "a/".
void SettingsMap::remove(const QString& key)
{
    m_modified = true;
    if (key.isEmpty()) {
        m_entries.clear();
        return;
    }
    const QString below = key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
    m_entries.remove(key);
    // Keys beneath the given one sort together right after their prefix.
    auto it = m_entries.lowerBound(below);
    while (it != m_entries.end() && it.key().startsWith(below))
        it = m_entries.erase(it);
}

bool SettingsMap::contains(const QString& key) const
{
    if (m_entries.contains(key))
        return true;
    // A key that already ends in a slash asks about the group alone.
    const QString below = key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
    const auto it = m_entries.lowerBound(below);
    return it != m_entries.constEnd() && it.key().startsWith(below);
}

} // namespace Orvik
