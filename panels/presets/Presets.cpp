/*
 * Keeps a keyed collection of parameter presets in memory and moves it to and from XML settings.
 * Built-in and user presets share one map and are told apart by a leading dot in the key, which
 * loading adds for the former and strips for the latter. Edits and imports just mark the
 * collection modified; flush, which the destructor also calls, then rewrites the user file. A
 * separate exchange path saves chosen presets to a caller's store and imports them from one. The
 * map, the modified flag and the last error are guarded by one recursive lock, because locked
 * methods call each other.
 */
#include "panels/presets/Presets.h"

#include "app/LogCategories.h"
#include "app/Locations.h"
#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Orvik::Document {

namespace {

// One slot for the whole process, built on first use, so a locator can be set before any Presets
// object exists.
Presets::FileLocator& locatorSlot()
{
    static Presets::FileLocator locator;
    return locator;
}

// The parameters of an item: its "PresetData" group when it has one (the
// user-file layout), else the item itself (the exchange layout).
SettingsGroupRO parameterGroup(const SettingsGroupRO& item)
{
    // The two layouts differ in where the parameters sit: writeUser puts them in a subgroup,
    // saveToXml puts them beside "Name" in the item itself. Probing for the subgroup lets load and
    // importPresets accept either.
    SettingsGroupRO data(item, QStringLiteral("PresetData"));
    if (data.exists())
        return data;
    return SettingsGroupRO(item, QString());
}

// Turns "..Soft" into "Soft" and "..." into an empty string, so callers must test for empty
// afterwards.
QString stripLeadingDots(QString name)
{
    int n = 0;
    while (n < name.size() && name[n] == QLatin1Char('.'))
        ++n;
    return name.mid(n);
}

// The selector's own entries are never keys.
bool isFixedEntry(const QString& name)
{
    return name == QLatin1String("Default") || name == QLatin1String("Custom");
}

} // namespace

Presets::Preset::~Preset() = default;

Presets::Presets(const char* name) : name_(QString::fromUtf8(name)) {}

// Last chance to store pending edits; a failure here can only be logged. The guard is released at
// the end of the body, before the mutex member is destroyed.
Presets::~Presets()
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    flush();
}

QString Presets::groupPath() const
{
    return QStringLiteral("%1Preset").arg(name_);
}

// Gives a null pointer for an unknown key. A null can also be a stored value, so it does not prove
// that the key is free.
Presets::Preset::ptr_t Presets::find(const QString& key) const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const auto it = presets_.find(key);
    return it == presets_.end() ? Preset::ptr_t() : it->second;
}

// Matches by parameter values, not by pointer: the first stored preset that compares equal names
// the result. Null counts as "Default", and values that match nothing stored are "Custom".
QString Presets::findPresetName(const Preset* preset) const
{
    if (!preset || preset->IsDefault())
        return QStringLiteral("Default");
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const auto& [key, stored] : presets_)
        if (stored && stored->IsEqual(preset))
            return key;
    return QStringLiteral("Custom");
}

void Presets::setPreset(const QString& key, const Preset::ptr_t& preset)
{
    bool added = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        auto it = presets_.find(key);
        // Must be decided before the assignment below, since operator[] creates the missing entry.
        added = it == presets_.end();
        presets_[key] = preset;
        modified_ = true;
    }
    // Sent after the guard's scope has closed, so a directly connected slot does not run under the
    // lock taken here.
    emit changed(key, added ? Added : Replaced);
}

void Presets::remove(const QString& key)
{
    bool erased = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        erased = presets_.erase(key) > 0;
        if (erased)
            modified_ = true;
    }
    if (erased)
        emit changed(key, Removed);
}

// The counter moves past each number tried, and the name is not reserved. With the counter at 3
// and "Custom_3" taken, the result is "Custom_4" and the next search starts at 5.
QString Presets::newCustomName()
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const QString base = QCoreApplication::translate("DocumentFilters", "Custom");
    for (;;) {
        const QString candidate = QStringLiteral("%1_%2").arg(base).arg(customCounter_++);
        if (presets_.find(candidate) == presets_.end())
            return candidate;
    }
}

QStringList Presets::keys() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    QStringList out;
    for (const auto& entry : presets_)
        out << entry.first;
    return out;
}

bool Presets::isModified() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return modified_;
}

QString Presets::lastError() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return lastError_;
}

// Affects every Presets object, so set it before the loads and saves that should use it. An empty
// locator brings back the standard folders.
void Presets::setFileLocator(FileLocator locator)
{
    locatorSlot() = std::move(locator);
}

QString Presets::filePath(const QString& effect, bool builtIn)
{
    const QString file = effect + QStringLiteral(".presets");
    if (const FileLocator& locator = locatorSlot())
        return locator(builtIn, file);
    return Locations::dir(builtIn ? Locations::Kind::OrvikPresets : Locations::Kind::UserPresets, file);
}

bool Presets::readBounded(const QString& path, QByteArray& out, QString* error)
{
    out.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes);
        return false;
    }
    // Asks for one byte more than allowed, because the size tested above may be stale if the file
    // is still growing. Getting that extra byte proves the limit is exceeded.
    out = file.read(kMaxFileBytes + 1);
    if (out.size() > kMaxFileBytes) {
        out.clear();
        if (error)
            *error = QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes);
        return false;
    }
    return true;
}

bool Presets::writeStore(const QString& path, const QByteArray& xml, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    // The chain stops at the first failure, so a short write never reaches commit. QSaveFile
    // writes to a temporary file and replaces the target on commit, which leaves the previous file
    // intact on any earlier error.
    const bool ok =
        file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size() && file.flush() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool Presets::isReservedName(const QString& name)
{
    return name == QLatin1String("Default") || name == QLatin1String("Custom") || isBuiltInKey(name);
}

void Presets::loadFile(bool builtIn)
{
    const QString path = filePath(name_, builtIn);
    QByteArray data;
    QString error;
    if (!readBounded(path, data, &error)) {
        // A file that does not exist is a normal state and stays silent; one that exists but
        // cannot be read or is too large is logged.
        if (QFile::exists(path))
            qCWarning(lcKernel).noquote() << QStringLiteral("Presets::loadFile(%1): %2").arg(path, error);
        return;
    }
    SettingsXML store(&data, true);
    load(store, builtIn);
}

// Adds to what is already in memory without clearing it, marking it modified or sending a signal.
// A built-in item "Soft" is stored as ".Soft", so it can coexist with a user preset "Soft".
void Presets::load(ISettings& store, bool builtIn)
{
    if (store.status() != 0)
        return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const SettingsGroupRO group(&store, groupPath());
    SettingsArrayRO array(group, QStringLiteral("presets"));
    for (int i : presentArrayItems(array)) {
        array.setIndex(i);
        QString name = array.value(QStringLiteral("Name")).toString();
        // A user key never starts with the built-in marker.
        if (!builtIn)
            name = stripLeadingDots(name);
        if (name.isEmpty() || isFixedEntry(name))
            continue;
        if (builtIn)
            name.prepend(QLatin1Char('.'));
        Preset::ptr_t preset = CreatePreset();
        preset.data()->Load(parameterGroup(array));
        if (preset->IsDefault())
            continue;
        // emplace leaves an existing entry alone, so the first of several items with the same name
        // wins.
        presets_.emplace(name, preset);
    }
}

// Takes no lock itself; the caller must hold it, as saveUserFile does.
void Presets::writeUser(ISettings& store) const
{
    SettingsGroupRW group(&store, groupPath());
    group.remove(QString());
    const bool anyUser = std::any_of(presets_.begin(), presets_.end(),
                                     [](const auto& entry) { return !isBuiltInKey(entry.first); });
    if (!anyUser)
        return;
    SettingsArrayRW array(group, QStringLiteral("presets"), -1);
    int i = 0;
    for (const auto& [key, preset] : presets_) {
        if (isBuiltInKey(key))
            continue;
        // The index advances even when the entry is then skipped. For A, a default-valued B and C,
        // the values go to indexes 0 and 2; loading copes with the gap because presentArrayItems
        // lists the indexes that exist.
        array.setIndex(i++);
        if (!preset || preset->IsDefault())
            continue;
        array.setValue(QStringLiteral("Name"), key);
        SettingsGroupRW data(array, QStringLiteral("PresetData"));
        preset->Save(data);
    }
}

bool Presets::saveUserFile()
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const QString path = filePath(name_, false);
    // The document is built completely in memory, and the store's scope ends before the buffer is
    // used, so the file is touched only once the XML is finished.
    QByteArray xml;
    {
        SettingsXML store(&xml, false);
        writeUser(store);
        store.setValue(QStringLiteral("~"), 0); // forces a document even with no keys
        store.remove(QStringLiteral("~"));
        store.sync();
    }
    QString error;
    if (!writeStore(path, xml, &error)) {
        // Kept modified: the next flush tries again.
        lastError_ = error;
        qCWarning(lcKernel).noquote() << QStringLiteral("SettingsXML::sync(%1): %2").arg(path, error);
        return false;
    }
    lastError_.clear();
    modified_ = false;
    return true;
}

// Returns true when there was nothing to save, so false always means that a write failed and the
// edits are still pending.
bool Presets::flush()
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return modified_ ? saveUserFile() : true;
}

// Unknown, built-in and null entries are skipped without affecting the result; false means just
// that the store is not writable. The modified flag stays as it was, since the user file is not
// involved.
bool Presets::saveToXml(ISettings& store, const QStringList& names)
{
    if (!store.isWritable())
        return false;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    SettingsGroupRW group(&store, groupPath());
    group.remove(QString());
    if (presets_.empty())
        return true;
    SettingsArrayRW array(group, QStringLiteral("presets"), -1);
    int i = 0;
    for (const QString& name : names) {
        const auto it = presets_.find(name);
        if (it == presets_.end() || isBuiltInKey(name) || !it->second)
            continue;
        // Advances for written entries alone, so the items are contiguous: for A, an unknown name
        // and B, the indexes are 0 and 1.
        array.setIndex(i++);
        array.setValue(QStringLiteral("Name"), name);
        SettingsGroupRW item(array, QString());
        it->second->Save(item);
    }
    return true;
}

void Presets::importPresets(ISettings& store, const QStringList& names, bool replace, bool deleteAll)
{
    // Leaving before the deletion keeps the user's presets when the store could not be read.
    if (store.status() != 0)
        return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (deleteAll) {
        // Only the user's presets: built-ins stay whatever sorts before them.
        for (auto it = presets_.begin(); it != presets_.end();)
            it = isBuiltInKey(it->first) ? std::next(it) : presets_.erase(it);
    }
    const SettingsGroupRO group(&store, groupPath());
    SettingsArrayRO array(group, QStringLiteral("presets"));
    for (int i : presentArrayItems(array)) {
        array.setIndex(i);
        const QString fileName = array.value(QStringLiteral("Name")).toString();
        // The wanted names are compared with the name as stored in the file, before dots are
        // stripped, which is the form readNames returns.
        if (fileName.isEmpty() || !names.contains(fileName))
            continue;
        // An imported preset is a user preset: no built-in marker.
        QString name = stripLeadingDots(fileName);
        if (name.isEmpty() || isFixedEntry(name))
            continue;
        const SettingsGroupRO params = parameterGroup(array);
        auto existing = presets_.find(name);
        if (existing != presets_.end()) {
            if (replace) {
                // A fresh preset, not the stored object: others may hold it.
                Preset::ptr_t preset = CreatePreset();
                preset.data()->Load(params);
                // Default values are never kept under a key here, so replacing a preset with them
                // removes it.
                if (preset->IsDefault())
                    presets_.erase(existing);
                else
                    existing->second = preset;
                continue;
            }
            // Without replace, a taken name gets the first free number: "Soft" becomes "Soft1",
            // then "Soft2". This also separates two items of the same name within one import.
            for (int n = 1;; ++n) {
                const QString candidate = QStringLiteral("%1%2").arg(name).arg(n);
                if (presets_.find(candidate) == presets_.end()) {
                    name = candidate;
                    break;
                }
            }
        }
        Preset::ptr_t preset = CreatePreset();
        preset.data()->Load(params);
        if (!preset->IsDefault())
            presets_.emplace(name, preset);
    }
    modified_ = true;
    // One signal with an empty key covers the whole import, including any deletions, however many
    // presets changed.
    emit changed(QString(), Added);
}

// Appends to the list without clearing it. The result tells whether the array has items at all, so
// it can be true with no names added.
bool Presets::readNames(ISettings& store, QStringList& out) const
{
    if (store.status() != 0)
        return false;
    const SettingsGroupRO group(&store, groupPath());
    SettingsArrayRO array(group, QStringLiteral("presets"));
    const std::vector<int> items = presentArrayItems(array);
    for (int i : items) {
        array.setIndex(i);
        const QString name = array.value(QStringLiteral("Name")).toString();
        if (!name.isEmpty())
            out << name;
    }
    return !items.empty();
}

// Returns sorted, unique, zero-based indexes for setIndex, while the keys count from one. Keys
// "1/Name", "3/Name" and "3/PresetData/x" give 0 and 2; with a "size" of 2 the result is 0 alone.
// Walking the existing keys instead of counting up to "size" keeps a huge claimed size from
// causing a long loop.
std::vector<int> presentArrayItems(const SettingsGroupRO& array)
{
    // The "array"/"aitem" form of the settings files stores no "size": its
    // items count as they are.
    const bool sized = array.contains(QStringLiteral("size"));
    bool ok = false;
    // A claimed size beyond int (2^31 and up) still only caps the items.
    const qint64 claimed = array.value(QStringLiteral("size")).toLongLong(&ok);
    if (sized && (!ok || claimed <= 0))
        return {};
    const qint64 size = std::min<qint64>(claimed, std::numeric_limits<int>::max());
    std::set<int> found;
    for (const QString& key : array.allKeys()) {
        const int slash = key.indexOf(QLatin1Char('/'));
        // Skips keys without an item number in front, such as "size" itself.
        if (slash <= 0)
            continue;
        const int n = key.leftRef(slash).toInt(&ok);
        if (ok && n >= 1 && (!sized || n <= size))
            found.insert(n - 1);
    }
    return {found.begin(), found.end()};
}

// Falls back to the default for a missing, non-numeric, infinite or NaN value. Parsing follows the
// C locale, so "0.5" is read but "0,5" is not.
float readFiniteFloat(const SettingsGroupRO& group, const QString& key, float def)
{
    const QVariant v = group.value(key);
    if (!v.isValid())
        return def;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return def;
    const float f = float(d);
    // A finite double can still exceed float: "1e39" passes the test above but becomes infinite
    // here, so the default is returned.
    return std::isfinite(f) ? f : def;
}

} // namespace Orvik::Document
