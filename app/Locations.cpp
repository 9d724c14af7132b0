/*
 * Maps each folder kind to an ordered list of candidate folders and searches for files in them.
 * dirs() is the table the lookups build on: find() takes the first existing match, dir() and
 * writable() fall back on or use the first entry, and files() runs wildcard patterns over the
 * whole list. An entry is an empty string when its folder can't be resolved, and the lookups test
 * for that before joining paths. The installation folder is shared through a function-local
 * static.
 */
#include "app/Locations.h"

#include "app/ProductInfo.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>
#include <stdexcept>

namespace Orvik::Locations {

namespace {

using Platform::KnownFolder;

QString known(KnownFolder folder)
{
    return Platform::knownFolderPath(folder);
}

// Empty in, empty out: an unresolved folder stays an empty entry.
QString sub(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : join(folder, name);
}

QString vendor(KnownFolder folder)
{
    return sub(known(folder), ProductInfo::vendorName());
}

QString product(KnownFolder folder)
{
    return sub(vendor(folder), ProductInfo::builtinProductName());
}

// A root override moves the user's folders below that root, so root "/tmp/r" and "desktop" give
// "/tmp/r/desktop"; without one, Qt's standard location is used.
QString userLocation(QStandardPaths::StandardLocation location, const char* belowRoot)
{
    const QString root = Platform::rootOverride();
    if (!root.isEmpty())
        return root + QLatin1Char('/') + QLatin1String(belowRoot);
    return QStandardPaths::writableLocation(location);
}

void collect(const QString& folder, const QStringList& parts, int k, QStringList& out)
{
    const QString& part = parts[k];
    // The last part names files, not folders. As this test precedes the one for "**", a final "**"
    // is a plain name filter and does not descend.
    if (k == parts.size() - 1) {
        const QDir dir(folder, part, QDir::Name, QDir::Files | QDir::Hidden);
        for (const QString& name : dir.entryList())
            out << join(folder, name);
        return;
    }
    if (part == QLatin1String("**")) {
        collect(folder, parts, k + 1, out);
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList below;
        while (it.hasNext())
            below << it.next();
        // QDirIterator promises no order; sorting keeps results repeatable, which matters when
        // KeepFirst picks a winner.
        below.sort();
        for (const QString& d : below)
            collect(d, parts, k + 1, out);
        return;
    }
    const QDir dir(folder, part, QDir::Name, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : dir.entryList())
        collect(join(folder, name), parts, k + 1, out);
}

} // namespace

QString displayName(Kind kind)
{
    switch (kind) {
    case Kind::InstalledData: return QStringLiteral("InstalledData");
    case Kind::UserData: return QStringLiteral("UserData");
    case Kind::CommonData: return QStringLiteral("CommonData");
    case Kind::CommonDoc: return QStringLiteral("CommonDoc");
    case Kind::Log: return QStringLiteral("Log");
    case Kind::Binaries: return QStringLiteral("Binaries");
    case Kind::Help: return QStringLiteral("Help");
    case Kind::Config: return QStringLiteral("Config");
    case Kind::NN: return QStringLiteral("NN");
    case Kind::Cache: return QStringLiteral("Cache");
    case Kind::Textures: return QStringLiteral("Textures");
    case Kind::Presets: return QStringLiteral("Presets");
    case Kind::UserPresets: return QStringLiteral("UserPresets");
    case Kind::OrvikPresets: return QStringLiteral("OrvikPresets");
    case Kind::FramePacks: return QStringLiteral("FramePacks");
    case Kind::OrvikActions: return QStringLiteral("OrvikActions");
    case Kind::UserActions: return QStringLiteral("UserActions");
    case Kind::Plugins: return QStringLiteral("Plugins");
    case Kind::ColorProfiles: return QStringLiteral("ColorProfiles");
    case Kind::UserDesktop: return QStringLiteral("UserDesktop");
    case Kind::UserDocuments: return QStringLiteral("UserDocuments");
    case Kind::UserDownloads: return QStringLiteral("UserDownloads");
    }
    return QString::number(int(kind));
}

// Adds a slash only when one is needed: "a" and "a/" both give "a/b" for the name "b". An empty
// folder yields the bare name, a relative path, so test for it first if that matters.
QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The order is a contract: find() stops at the first hit, and writable() uses the first entry
// alone, so moving an entry changes where files are written. Unresolved folders keep their place
// as empty strings; dropping them would make a later candidate the writable one.
QStringList dirs(Kind kind)
{
    switch (kind) {
    case Kind::InstalledData:
    case Kind::Textures:
        return {product(KnownFolder::CommonProgramFiles), vendor(KnownFolder::CommonProgramFiles),
                installFolder()};
    case Kind::UserData:
    case Kind::UserPresets:
        return {product(KnownFolder::LocalAppData), product(KnownFolder::RoamingAppData)};
    case Kind::CommonData:
        return {product(KnownFolder::CommonAppData), vendor(KnownFolder::CommonAppData), installFolder()};
    case Kind::CommonDoc:
    case Kind::Log:
        return {vendor(KnownFolder::CommonDocuments)};
    case Kind::Binaries: return {installFolder()};
    case Kind::Help: return {sub(installFolder(), QStringLiteral("Help"))};
    case Kind::Config: return {};
    case Kind::NN:
        return {sub(sub(vendor(KnownFolder::CommonProgramFiles), QStringLiteral("ONNX")),
                    QStringLiteral("models"))};
    case Kind::Cache: {
        const QString folder = product(KnownFolder::LocalAppData);
        // The suffix extends the product folder's own name, giving a sibling of that folder and
        // not a child. The test keeps an unresolved folder from becoming the relative path ".x64".
        return {folder.isEmpty() ? QString() : folder + QStringLiteral(".x64")};
    }
    // User presets come first, so a user's file is found before an installed one at the same
    // relative path.
    case Kind::Presets: return dirs(Kind::UserPresets) + dirs(Kind::OrvikPresets);
    case Kind::OrvikPresets: return {sub(installFolder(), QStringLiteral("Presets"))};
    case Kind::FramePacks:
        return {vendor(KnownFolder::CommonDocuments), vendor(KnownFolder::CommonProgramFiles),
                vendor(KnownFolder::CommonAppData), installFolder()};
    case Kind::OrvikActions: return {sub(installFolder(), QStringLiteral("Presets/Actions"))};
    case Kind::UserActions:
        return {sub(product(KnownFolder::LocalAppData), QStringLiteral("Actions")),
                sub(product(KnownFolder::RoamingAppData), QStringLiteral("Actions"))};
    case Kind::Plugins: return {sub(installFolder(), QStringLiteral("plugins"))};
    case Kind::ColorProfiles: return {known(KnownFolder::ColorProfiles)};
    case Kind::UserDesktop: return {userLocation(QStandardPaths::DesktopLocation, "desktop")};
    case Kind::UserDocuments: return {userLocation(QStandardPaths::DocumentsLocation, "documents")};
    case Kind::UserDownloads: return {userLocation(QStandardPaths::DownloadLocation, "downloads")};
    }
    throw std::runtime_error("Unexpected Location::dirs() parameter: ");
}

QString find(Kind kind, const QString& relativePath)
{
    for (const QString& folder : dirs(kind)) {
        // An unresolved folder must not turn the path into one relative to the working folder.
        if (folder.isEmpty())
            continue;
        const QString path = join(folder, relativePath);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString dir(Kind kind, const QString& relativePath)
{
    const QString found = find(kind, relativePath);
    if (!found.isEmpty())
        return found;
    const QStringList folders = dirs(kind);
    if (folders.isEmpty() || folders.first().isEmpty())
        return QString();
    return join(folders.first(), relativePath);
}

QString writable(Kind kind)
{
    if (kind == Kind::InstalledData || kind == Kind::Binaries)
        throw std::logic_error(("Locations::writable(" + displayName(kind) + ") called; it's RO").toStdString());
    const QStringList folders = dirs(kind);
    if (folders.isEmpty() || folders.first().isEmpty())
        return QString();
    // Per user on this platform: what the product writes is the user's alone.
    Platform::makeUserFolder(folders.first());
    return folders.first();
}

QStringList filesInFolder(const QString& folder, const QString& patterns)
{
    QStringList out;
    // An empty QDir path means the working folder, so an unresolved folder has to end the search
    // here.
    if (folder.isEmpty())
        return out;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& pattern : patterns.split(separators, Qt::SkipEmptyParts)) {
        const QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            collect(folder, parts, 0, out);
    }
    // Patterns can overlap: "*.icc;*.ic*" collects x.icc twice. KeepAll drops the repeated path
    // but keeps equal names from different folders.
    mergeDuplicates(out, Duplicates::KeepAll);
    return out;
}

QStringList files(Kind kind, const QString& patterns, Duplicates policy)
{
    QStringList out;
    for (const QString& folder : dirs(kind)) {
        QStringList found = filesInFolder(folder, patterns);
        mergeDuplicates(found, policy);
        out += found;
    }
    // Each folder was merged only by itself so far. This pass makes KeepFirst work across folders:
    // a.cube from the user's presets hides an installed a.cube, because its folder is listed
    // earlier.
    mergeDuplicates(out, policy);
    return out;
}

// The first pass removes equal paths whatever the policy, keeping the first one and the order.
// Paths are compared as text, so two spellings of one file count as different.
void mergeDuplicates(QStringList& paths, Duplicates policy)
{
    QSet<QString> seen;
    for (int i = 0; i < paths.size();) {
        if (seen.contains(paths[i])) {
            paths.removeAt(i);
        } else {
            seen.insert(paths[i]);
            ++i;
        }
    }
    switch (policy) {
    case Duplicates::KeepAll: return;
    case Duplicates::KeepNewer: throw std::runtime_error("Duplicates::KeepNewer -- not implemented yet");
    case Duplicates::KeepFirst: {
        QSet<QString> names;
        for (int i = 0; i < paths.size();) {
            const QString name = QFileInfo(paths[i]).fileName();
            if (names.contains(name)) {
                paths.removeAt(i);
            } else {
                names.insert(name);
                ++i;
            }
        }
        return;
    }
    }
    throw std::runtime_error("Unexpected Locations::Duplicates value");
}

// Tries the machine store, the user store, the product folder below ProgramFiles and last the
// executable's folder, stopping at the first non-empty result. Only the ProgramFiles candidate is
// checked here to be an existing folder.
QString findInstallFolder()
{
    const auto fromStore = [](Platform::RegistryScope scope) {
        const auto store = Platform::openRegistryStore(scope, ProductInfo::vendorName(),
                                                       ProductInfo::builtinProductName());
        const QString value = store->value(QStringLiteral("Folder")).toString();
        // An empty or over-long value counts as absent, so the next source is tried: 260
        // characters pass, 261 don't.
        return value.size() >= 1 && value.size() <= 260 ? value : QString();
    };
    QString folder = fromStore(Platform::RegistryScope::Machine);
    if (folder.isEmpty())
        folder = fromStore(Platform::RegistryScope::User);
    if (folder.isEmpty()) {
        const QString candidate = product(KnownFolder::ProgramFiles);
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            folder = candidate;
    }
    if (folder.isEmpty())
        folder = Platform::executableFolder();
    return folder;
}

QString installFolder()
{
    static std::once_flag once;
    static QString folder;
    // Threads that arrive during the first computation wait for it. A registry value changed later
    // has no effect on the running program.
    std::call_once(once, [] { folder = findInstallFolder(); });
    return folder;
}

} // namespace Orvik::Locations
