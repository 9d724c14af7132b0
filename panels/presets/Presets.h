#pragma once
// The named parameter sets of one effect: built-in presets (keys with a
// leading '.') from the installation's file and the user's own from the
// user's file, plus the "*.presets" exchange files. What a preset holds is
// the panel's: each panel derives its sPreset from Preset and its list from
// Presets. Preset files are outside input: reads are bounded, a damaged
// file loads what it can and never stops the program.

#include "storage/RefCounted.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

namespace Orvik {
class ISettings;
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::Document {

class Presets : public QObject {
    Q_OBJECT
public:
    class Preset : public RefCounted<MultiThreadedLocks> {
    public:
        using ptr_t = SharedPtr<Preset>;
        ~Preset() override;
        virtual void Save(SettingsGroupRW& group) const = 0;
        // A missing, unreadable or non-finite value takes the default.
        virtual void Load(const SettingsGroupRO& group) = 0;
        virtual bool IsDefault() const = 0;
        virtual bool IsEqual(const Preset* other) const = 0;
    };

    // Actions of `changed`.
    enum Action { Added = 0, Replaced = 1, Removed = 2 };

    // Larger preset files are refused unread.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    explicit Presets(const char* name);
    // Writes pending user changes.
    ~Presets() override;

    // A new preset holding the effect's defaults.
    virtual Preset::ptr_t CreatePreset() const = 0;

    const QString& name() const { return name_; }
    Preset::ptr_t find(const QString& key) const;
    // "Default", the first key (in key order) of an equal preset, or "Custom".
    QString findPresetName(const Preset* preset) const;
    void setPreset(const QString& key, const Preset::ptr_t& preset);
    void remove(const QString& key);
    // "Custom_N" with a number never handed out before in this process.
    QString newCustomName();
    QStringList keys() const;
    bool isModified() const;

    void loadFile(bool builtIn);
    void load(ISettings& store, bool builtIn);
    // Rewrites the user file whole. False (and still modified) when the
    // write failed; `lastError` says why.
    bool saveUserFile();
    // saveUserFile when modified; true when nothing needed writing.
    bool flush();
    bool storeIfChanged() { return flush(); }
    // Export: the named user presets into the store (its effect group replaced).
    bool saveToXml(ISettings& store, const QStringList& names);
    // Merge of the named presets of an exchange store.
    void importPresets(ISettings& store, const QStringList& names, bool replace, bool deleteAll);
    // The preset names the store holds for this effect; false when none.
    bool readNames(ISettings& store, QStringList& out) const;
    QString lastError() const;

    // Where the built-in or user file of an effect lives; tests replace it.
    using FileLocator = std::function<QString(bool builtIn, const QString& fileName)>;
    static void setFileLocator(FileLocator locator);
    static QString filePath(const QString& effect, bool builtIn);

    // Reads at most kMaxFileBytes of a file; false with a reason otherwise.
    static bool readBounded(const QString& path, QByteArray& out, QString* error);
    // Writes a settings document to a file; false with a reason.
    static bool writeStore(const QString& path, const QByteArray& xml, QString* error);

    // Names a user may not give a preset: "Default", "Custom" and any name
    // starting with '.' (the built-in marker).
    static bool isReservedName(const QString& name);
    static bool isBuiltInKey(const QString& key) { return key.startsWith(QLatin1Char('.')); }

signals:
    void changed(QString key, int action);

private:
    QString groupPath() const;
    // Writes the user presets into store; the caller holds the lock.
    void writeUser(ISettings& store) const;

    QString name_;
    std::map<QString, Preset::ptr_t> presets_;
    bool modified_ = false;
    int customCounter_ = 1;
    QString lastError_;
    mutable std::recursive_mutex lock_;
};

// The array items an exchange, user or built-in store really holds for a
// group: indices (from 0) of the numbered items present, in order, never
// more than the items in the store whatever its "size" claims.
std::vector<int> presentArrayItems(const SettingsGroupRO& array);

// A float of the group; missing, unreadable, NaN or infinite gives def.
float readFiniteFloat(const SettingsGroupRO& group, const QString& key, float def);

} // namespace Orvik::Document
