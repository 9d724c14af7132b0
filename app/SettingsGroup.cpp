/*
 * Gives path-scoped access to a settings store: a view turns a relative key into a full one by
 * putting its prefix in front, then forwards the call to the ISettings it points to. Views hold no
 * values of their own, only the path and array bookkeeping. A child view fixes its prefix from the
 * parent's at construction. An array view also inserts the number of the selected element, so
 * setIndex has to come before access to an element. Two helpers convert colours to and from text.
 */
#include "app/SettingsGroup.h"

#include "app/Settings.h"

#include <QColor>

#include <cmath>

namespace Orvik {

// Strips slashes at the ends only: "//a//b/" becomes "a//b", and a text of slashes alone becomes
// empty.
QString SettingsGroupRO::normalizePath(const QString& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin] == QLatin1Char('/'))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char('/'))
        --end;
    return text.mid(begin, end - begin);
}

QString SettingsGroupRO::makePrefix(const QString& text)
{
    const QString path = normalizePath(text);
    return path.isEmpty() ? path : path + QLatin1Char('/');
}

SettingsGroupRO::SettingsGroupRO(ISettings* store, const QString& path)
    : m_store(store), m_path(normalizePath(path)), m_prefix(makePrefix(path))
{
}

// Goes through the parent's fullKey so that a selected array element becomes part of the path:
// under "list" with index 1 selected, "pen" gives the prefix "list/2/pen/". A later setIndex on
// the parent does not move this view.
SettingsGroupRO::SettingsGroupRO(const SettingsGroupRO& parent, const QString& subPath)
    : m_store(parent.m_store)
{
    const QString p = parent.fullKey(subPath);
    m_path = normalizePath(p);
    m_prefix = makePrefix(p);
}

SettingsGroupRO::~SettingsGroupRO() = default;

bool SettingsGroupRO::isWritable() const
{
    return false;
}

// An m_index of 0 means that no element is selected, so "size" resolves beside the numbered
// elements and not inside one.
QString SettingsGroupRO::currentPrefix() const
{
    if (m_isArray && m_index > 0)
        return m_prefix + QString::number(m_index) + QLatin1Char('/');
    return m_prefix;
}

QString SettingsGroupRO::fullKey(const QString& key) const
{
    return currentPrefix() + normalizePath(key);
}

QVariant SettingsGroupRO::value(const QString& key, const QVariant& defaultValue) const
{
    return m_store->value(fullKey(key), defaultValue);
}

bool SettingsGroupRO::contains(const QString& key) const
{
    return m_store->contains(fullKey(key));
}

// A non-empty prefix ends in a slash, which SettingsMap::contains takes as a question about keys
// beneath it, not about a value of that name.
bool SettingsGroupRO::exists() const
{
    return m_store->contains(currentPrefix());
}

QStringList SettingsGroupRO::allKeys() const
{
    const QStringList keys = m_store->allKeys();
    const QString p = currentPrefix();
    if (p.isEmpty())
        return keys;
    QStringList out;
    for (const QString& key : keys) {
        // The match ignores case and the prefix is cut off by length, so "Pen/width" seen from
        // "pen/" is listed as "width".
        if (key.startsWith(p, Qt::CaseInsensitive))
            out << key.mid(p.size());
    }
    return out;
}

QStringList SettingsGroupRO::childKeys() const
{
    QStringList out;
    for (const QString& key : allKeys()) {
        if (!key.contains(QLatin1Char('/')))
            out << key;
    }
    return out;
}

QStringList SettingsGroupRO::childGroups() const
{
    QStringList out;
    for (const QString& key : allKeys()) {
        const int slash = key.indexOf(QLatin1Char('/'));
        // No slash means a plain key, a slash at 0 an empty group name; neither names a child
        // group.
        if (slash <= 0)
            continue;
        const QString name = key.left(slash);
        if (!out.contains(name))
            out << name;
    }
    return out;
}

// m_count keeps the highest element number selected, not the number of calls: setIndex(4) alone
// makes it 5.
void SettingsGroupRO::setIndex(int i)
{
    m_index = i + 1;
    m_count = qMax(m_count, i + 1);
}

SettingsGroupRW::SettingsGroupRW(ISettings* store, const QString& path) : SettingsGroupRO(store, path) {}

SettingsGroupRW::SettingsGroupRW(const SettingsGroupRO& parent, const QString& subPath)
    : SettingsGroupRO(parent, subPath)
{
}

bool SettingsGroupRW::isWritable() const
{
    return m_store->isWritable();
}

void SettingsGroupRW::setValue(const QString& key, const QVariant& value)
{
    m_store->setValue(fullKey(key), value);
}

void SettingsGroupRW::remove(const QString& key)
{
    m_store->remove(fullKey(key));
}

SettingsArrayRO::SettingsArrayRO(const SettingsGroupRO& parent, const QString& name)
    : SettingsGroupRO(parent, name)
{
    m_size = m_store->value(fullKey(QStringLiteral("size")), QVariant()).toInt();
    m_isArray = true;
}

SettingsArrayRW::SettingsArrayRW(const SettingsGroupRO& parent, const QString& name, int size)
    : SettingsGroupRW(parent, name)
{
    m_isArray = true;
    // Only the old count is removed here; elements already in the store stay.
    if (size < 0) {
        m_store->remove(fullKey(QStringLiteral("size")));
        m_writeSizeOnClose = true;
    } else {
        m_store->setValue(fullKey(QStringLiteral("size")), QVariant(size));
        m_size = size;
    }
}

SettingsArrayRW::~SettingsArrayRW()
{
    if (m_writeSizeOnClose) {
        // Deselects the element, or the count would land in "list/3/size" instead of "list/size".
        m_index = 0;
        m_store->setValue(fullKey(QStringLiteral("size")), QVariant(m_count));
    }
}

QString colorToString(const QColor& color)
{
    return QStringLiteral("RGB(%1/%2/%3)")
        .arg(color.redF(), 0, 'f', 5)
        .arg(color.greenF(), 0, 'f', 5)
        .arg(color.blueF(), 0, 'f', 5);
}

QColor colorFromString(const QString& s)
{
    QColor result(Qt::white);
    const QString t = s.startsWith(QLatin1String("RGB"), Qt::CaseInsensitive) ? s.mid(3) : s;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        const QStringList parts = t.mid(1, t.size() - 2).split(QLatin1Char('/'));
        if (parts.size() != 3)
            return result;
        // Out-of-range components saturate; NaN and unreadable ones give 0.
        const auto component = [](const QString& text) {
            const double v = text.toDouble();
            return std::isnan(v) ? 0.0 : qBound(0.0, v, 1.0);
        };
        result.setRgbF(component(parts[0]), component(parts[1]), component(parts[2]), 1.0);
        return result;
    }
    if (s.startsWith(QLatin1Char('#'))) {
        // Reads two hex digits at a time: "#ff8000" gives 255, 128 and 0. A pair that is no hex
        // number counts as 0.
        const auto pair = [&s](int at) { return s.mid(at, 2).toInt(nullptr, 16); };
        result.setRgb(pair(1), pair(3), pair(5), 255);
    }
    return result;
}

} // namespace Orvik
