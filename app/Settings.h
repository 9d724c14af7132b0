#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Orvik {

// A store of settings: '/'-separated keys, QVariant values. Callers normally
// go through the group views of SettingsGroup.h.
class ISettings {
public:
    virtual ~ISettings() = default;

    virtual void clear() = 0;
    virtual void sync() = 0;
    // 0 when the last load or write succeeded, else an implementation's error code.
    virtual int status() const = 0;
    virtual bool isWritable() const = 0;
    virtual QString group() const = 0;
    virtual bool hasKeys() const = 0;
    virtual QStringList allKeys() const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    // Removes the key and every key beneath it.
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;

    bool isModified() const { return m_modified; }

protected:
    bool m_modified = false;
};

// ISettings over a toolkit settings object that the caller owns.
template <class Store>
class TSettings : public ISettings {
public:
    explicit TSettings(Store* store) : m_store(store) {}

    void clear() override
    {
        m_modified = true;
        m_store->clear();
    }
    void sync() override
    {
        m_store->sync();
        m_modified = false;
    }
    int status() const override { return int(m_store->status()); }
    bool isWritable() const override { return m_store->isWritable(); }
    QString group() const override { return m_store->group(); }
    bool hasKeys() const override { return !m_store->allKeys().isEmpty(); }
    QStringList allKeys() const override { return m_store->allKeys(); }
    void setValue(const QString& key, const QVariant& value) override
    {
        m_modified = true;
        m_store->setValue(key, value);
    }
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override
    {
        return m_store->value(key, defaultValue);
    }
    void remove(const QString& key) override
    {
        m_modified = true;
        m_store->remove(key);
    }
    bool contains(const QString& key) const override { return m_store->contains(key); }

    Store* store() const { return m_store; }

private:
    Store* m_store;
};

} // namespace Orvik
