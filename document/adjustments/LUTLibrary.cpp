/*
 * Keeps a map of LUT names to records over two folders and reads a file only when a record first
 * needs its data. The constructor lists names without opening files; ensureLoaded fills an entry
 * and copies it into the caller's record; saveLUT writes the file first and then resets the entry
 * through addEntry. One mutex guards the map and the revision. It is not recursive, so a method
 * must release it before calling another that locks.
 */
#include "document/adjustments/LUTLibrary.h"

#include "app/Locations.h"
#include "document/adjustments/LUTFile.h"
#include "platform/KnownFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

namespace Orvik::Document {

namespace {

// Stays valid after the Holder is destroyed, so instance() can answer null during exit.
std::atomic<bool> g_gone{false};

struct Holder {
    std::unique_ptr<LUTLibrary> library;
    // The body runs before the members are destroyed, so the flag is up before the library goes.
    ~Holder() { g_gone.store(true); }
};

QString extensionOf(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

bool isCube(const QString& path)
{
    return extensionOf(path).compare(QLatin1String("cube"), Qt::CaseInsensitive) == 0;
}

bool is3dl(const QString& path)
{
    return extensionOf(path).compare(QLatin1String("3dl"), Qt::CaseInsensitive) == 0;
}

} // namespace

LUTLibrary* LUTLibrary::instance()
{
    if (g_gone.load())
        return nullptr;
    static Holder holder{std::make_unique<LUTLibrary>(Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs")),
                                                      Locations::dir(Locations::Kind::OrvikPresets,
                                                                     QStringLiteral("LUTs")))};
    return holder.library.get();
}

LUTLibrary::LUTLibrary(const QString& userFolder, const QString& installedFolder)
    : user_(userFolder), installed_(installedFolder)
{
    const std::lock_guard<std::mutex> hold(lock_);
    scanFolder(true);
    scanFolder(false);
}

void LUTLibrary::scanFolder(bool installed)
{
    const QString folder = installed ? installed_ : user_;
    if (folder.isEmpty())
        return;
    const QDir dir(folder + QLatin1Char('/'));
    // Dot files stay out: a user's ".Look.cube" would pass for an installed LUT.
    const QStringList files =
        dir.entryList({QStringLiteral("*.cube"), QStringLiteral("*.3dl")}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        // The added dot gives installed files their own keys: Warm.cube in both folders becomes
        // .Warm.cube and Warm.cube.
        const QString name = installed ? QLatin1Char('.') + file : file;
        auto entry = std::make_shared<sParams>();
        entry->name = name;
        map_[name] = std::move(entry);
    }
}

std::vector<std::pair<QString, LUTLibrary::Entry>> LUTLibrary::entries() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    // A snapshot of the list, though its pointers share the records with the map.
    return {map_.begin(), map_.end()};
}

// Rises whenever an entry is added, replaced or removed, but not when one is loaded.
int LUTLibrary::revision() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return revision_;
}

bool LUTLibrary::isSafeName(const QString& name)
{
    const QString bare = name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
    if (bare.isEmpty() || bare.contains(QLatin1Char('/')) || bare.contains(QLatin1Char('\\')) ||
        bare.contains(QLatin1String("..")))
        return false;
    for (const QChar c : bare)
        if (c.category() == QChar::Other_Control)
            return false;
    const bool known = bare.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive) ||
                       bare.endsWith(QLatin1String(".3dl"), Qt::CaseInsensitive);
    // Something must precede the extension: a.cube has 6 characters and passes, while ..cube loses
    // one dot and is left with 5, which fails.
    return known && bare.size() > (bare.endsWith(QLatin1String(".3dl"), Qt::CaseInsensitive) ? 4 : 5);
}

QString LUTLibrary::pathOf(const QString& name) const
{
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1Char('.')))
        return installed_ + QLatin1Char('/') + name.mid(1);
    return user_ + QLatin1Char('/') + name;
}

QString LUTLibrary::filePath(const sParams& record) const
{
    return pathOf(record.name);
}

bool LUTLibrary::ensureLoaded(sParams& record)
{
    if (record.hasData())
        return true;
    if (record.name.isEmpty())
        return false;
    // Held during the read too, so callers wanting the same file read it once.
    const std::lock_guard<std::mutex> hold(lock_);
    const auto it = map_.find(record.name);
    if (it == map_.end())
        return false;
    sParams& e = *it->second;
    // A non-zero editCount can come from registerIfMissing, which copies the caller's record; its
    // numbers need not be the file's, so the file is read. A failed read leaves e.lut set: later
    // calls then skip the disk until addEntry replaces the entry.
    if (!e.lut || e.editCount != 0) {
        // A new object, since others may still share the old one.
        e.lut = std::make_shared<cLUT_1D3_3D>();
        e.editCount = 0;
        const QString path = pathOf(e.name);
        QFile file(path);
        if (isCube(path))
            LUTFile::readCube(file, e);
        else if (is3dl(path))
            LUTFile::read3dl(file, e);
    }
    // The entry gives the file's data and texts; the layer's own counter
    // and interpolation stay (a render must not reset them).
    const int count = record.editCount;
    const bool trilinear = record.trilinear;
    record = e;
    record.editCount = count;
    record.trilinear = trilinear;
    return record.hasData();
}

bool LUTLibrary::registerIfMissing(const sParams& record)
{
    if (record.name.isEmpty() || !isSafeName(record.name))
        return false;
    const std::lock_guard<std::mutex> hold(lock_);
    // An existing entry wins, so a caller's record cannot displace it.
    if (map_.count(record.name))
        return false;
    ++revision_;
    map_[record.name] = std::make_shared<sParams>(record);
    return true;
}

bool LUTLibrary::addEntry(const QString& name)
{
    if (name.isEmpty() || !isSafeName(name))
        return false;
    const std::lock_guard<std::mutex> hold(lock_);
    ++revision_;
    auto entry = std::make_shared<sParams>();
    entry->name = name;
    // Replaces a loaded entry with an empty one, so the next ensureLoaded reads the file anew.
    map_[name] = std::move(entry);
    return true;
}

bool LUTLibrary::removeLUT(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !isSafeName(name))
        return false;
    const std::lock_guard<std::mutex> hold(lock_);
    const auto it = map_.find(name);
    if (it == map_.end())
        return false;
    ++revision_;
    map_.erase(it);
    const QString path = user_ + QLatin1Char('/') + name;
    // An entry from registerIfMissing may have no file; the result reports the removal from the
    // map.
    if (QFileInfo(path).isFile())
        QFile::remove(path);
    return true;
}

bool LUTLibrary::saveToFile(const sParams& record, const QString& path)
{
    // Another extension has no writer: refused before any file is touched.
    const bool cube = path.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive);
    if (!cube && !path.endsWith(QLatin1String(".3dl"), Qt::CaseInsensitive))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed or
    // cancelled save leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        file.cancelWriting();
        return false;
    }
    const bool ok = cube ? LUTFile::writeCube(file, record) : LUTFile::write3dl(file, record);
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool LUTLibrary::saveLUT(const sParams& record, bool asNew)
{
    if (record.name.isEmpty() || !record.hasData() || record.name.startsWith(QLatin1Char('.')) ||
        !isSafeName(record.name))
        return false;
    if (asNew) {
        const std::lock_guard<std::mutex> hold(lock_);
        // Checks the installed spelling too. The lock ends with this block because addEntry takes
        // it again.
        if (map_.count(record.name) || map_.count(QLatin1Char('.') + record.name))
            return false;
    }
    // A first save finds no user folder yet.
    if (!Platform::makeUserFolder(user_))
        return false;
    if (!saveToFile(record, filePath(record)))
        return false;
    return addEntry(record.name);
}

} // namespace Orvik::Document
