#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QColor;

namespace Orvik {

class ISettings;

// A view on a store that prefixes every key with the group's path. Views are
// values built on the stack; the store must outlive them.
class SettingsGroupRO {
public:
    SettingsGroupRO(ISettings* store, const QString& path);
    SettingsGroupRO(const SettingsGroupRO& parent, const QString& subPath);
    virtual ~SettingsGroupRO();

    virtual bool isWritable() const;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    bool contains(const QString& key) const;
    bool exists() const;
    QStringList allKeys() const;
    QStringList childKeys() const;
    QStringList childGroups() const;

    int size() const { return m_size; }
    // Arrays: selects element i (from 0).
    void setIndex(int i);

    QString path() const { return m_path; }
    QString currentPrefix() const;
    QString fullKey(const QString& key) const;
    ISettings* store() const { return m_store; }

    static QString normalizePath(const QString& text);
    static QString makePrefix(const QString& text);

protected:
    ISettings* m_store;
    QString m_path;
    QString m_prefix;
    int m_index = 0;
    int m_count = 0;
    int m_size = 0;
    bool m_isArray = false;
};

class SettingsGroupRW : public SettingsGroupRO {
public:
    SettingsGroupRW(ISettings* store, const QString& path);
    SettingsGroupRW(const SettingsGroupRO& parent, const QString& subPath);

    bool isWritable() const override;

    void setValue(const QString& key, const QVariant& value);
    // An empty key removes the whole group (or the selected element).
    void remove(const QString& key);
};

// Reads an array: numbered sub-groups "1", "2", ... and the count in "size".
class SettingsArrayRO : public SettingsGroupRO {
public:
    SettingsArrayRO(const SettingsGroupRO& parent, const QString& name);
};

// Writes an array. A negative size stores the count of selected elements
// when the view is destroyed; otherwise the size is stored at once.
class SettingsArrayRW : public SettingsGroupRW {
public:
    SettingsArrayRW(const SettingsGroupRO& parent, const QString& name, int size);
    ~SettingsArrayRW() override;

private:
    bool m_writeSizeOnClose = false;
};

// "RGB(r/g/b)" with components 0..1 and five decimals; alpha is not stored.
QString colorToString(const QColor& color);
// Reads "RGB(r/g/b)" (any case) or "#rrggbb"; anything else is opaque white.
QColor colorFromString(const QString& text);

} // namespace Orvik
