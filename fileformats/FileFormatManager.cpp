/*
 * Keeps the registered formats in two lists that are reordered together: the owned format objects
 * and their extensions, each pointing back at its format. Picking a format by extension moves it
 * to the front of both, and loading then tries the formats in list order until one accepts the
 * content. Saving runs in two stages: a dialog reached through the hook table yields filled
 * options, then the format writes them into a locked temporary file that is renamed over the
 * target. Failures are left in one shared last-error text, which a save also shows as a warning.
 */
#include "fileformats/FileFormatManager.h"

#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/FormatCatalog.h"
#include "fileformats/options/FileSaveOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvik::Document::FileFormat {

namespace {

// The temporary file of a save: "<target>.~orvik-<pid>-<n>.tmp", locked
// (flock) while its save runs. A save killed midway leaves it unlocked: the
// next save of the same target removes it. Files of other names, and ours
// that a running save holds, are left alone.
const QString kTemporaryInfix = QStringLiteral(".~orvik-");

// Accepts exactly what createTemporary builds. For the target "a.png", "a.png.~orvik-812-3.tmp"
// leaves the middle "812-3", two runs of digits, and passes; "a.png.~orvik-old.tmp" has one part
// and is refused. An empty middle splits into a single empty part and is refused too.
bool isOurTemporary(const QString& name, const QString& targetName)
{
    if (!name.startsWith(targetName + kTemporaryInfix) || !name.endsWith(QLatin1String(".tmp")))
        return false;
    // The 4 is the length of ".tmp". The prefix ends in a dash, which ".tmp" does not contain, so
    // the two cannot overlap and the length is never negative.
    const QString middle = name.mid(targetName.size() + kTemporaryInfix.size(),
                                    name.size() - targetName.size() - kTemporaryInfix.size() - 4);
    const QStringList parts = middle.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        // Compared with the ASCII digits directly, because QChar's own digit test would also
        // accept digits of other scripts.
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

void removeStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QDir folder = info.absoluteDir();
    // The wildcard only narrows the listing; isOurTemporary makes the exact decision before
    // anything is removed.
    for (const QString& name : folder.entryList({targetName + kTemporaryInfix + QLatin1Char('*')},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isOurTemporary(name, targetName))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        // A lock made with flock belongs to the open file description, so this separate open
        // conflicts with a running save even inside the same process. O_NOFOLLOW makes the open
        // fail on a symbolic link, which is then skipped. The file is unlinked while the lock is
        // held, and the close releases it.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Locked: a save in progress, here or in another process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// A new temporary file for target, open and locked; null with error set on failure.
std::unique_ptr<QFile> createTemporary(const QString& target, QString* error)
{
    // Shared by all managers of the process, so that parallel saves of one target get different
    // names; the process id separates them from other processes.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto file = std::make_unique<QFile>(target + kTemporaryInfix + QString::number(::getpid()) +
                                            QLatin1Char('-') + QString::number(counter.fetch_add(1) + 1) +
                                            QStringLiteral(".tmp"));
        if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            // The name is taken, so the next attempt uses the next number. Any other failure, such
            // as a missing folder, would recur with each name and ends the search at once.
            if (file->exists())
                continue;
            *error = file->errorString();
            return nullptr;
        }
        // The lock call waits if a clean-up holds the file at that moment. Afterwards the open
        // file and the file now found under the name must have the same inode and device; if the
        // name is gone or belongs to another file, a new one is tried.
        struct stat opened {}, named {};
        // Another save's clean-up may have taken it between the creation and the lock.
        if (::flock(file->handle(), LOCK_EX) == 0 && ::fstat(file->handle(), &opened) == 0 &&
            ::stat(QFile::encodeName(file->fileName()).constData(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
            return file;
    }
    *error = QString::fromLocal8Bit(std::strerror(EEXIST));
    return nullptr;
}

// Sets the standard date to the file's modification time unless the image has its own DateTime,
// which wins. That may be a date or a text such as "2021:05:04 10:20:30"; a text that does not
// parse gives an invalid date, and then nothing is written.
void fillDates(MetaData& metadata, const QFileInfo& file)
{
    QDateTime date = file.lastModified();
    if (const MetaDataSection::ptr_t& ifd0 = metadata.GetSection("/TMP/IFD0"); ifd0 && ifd0->HasValue("DateTime")) {
        const QVariant value = ifd0->GetValue("DateTime");
        date = value.type() == QVariant::DateTime
                   ? value.toDateTime()
                   : QDateTime::fromString(value.toString().trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    }
    if (date.isValid())
        metadata.SectionForEdit("/STD").detach()->SetValue("DateTime", date);
}

} // namespace

SaveRequest::SaveRequest() = default;

SaveRequest::SaveRequest(SaveOptionsRef options) : m_Options(std::move(options)) {}

SaveRequest::~SaveRequest() = default;

QString SaveRequest::targetPath() const
{
    return m_Options ? m_Options->m_FileName : QString();
}

// The five values fill Flags by position, so their order must match its fields; SVG, ODI and PDF
// stay off.
FileFormatManager::FileFormatManager(bool native, bool psd, bool cameraRaw, bool raster, bool hdr, QObject* parent)
    : FileFormatManager(Flags{native, psd, cameraRaw, raster, hdr}, parent)
{
}

// The order of these blocks matters: it is the order in which loadFile tries the formats and in
// which pickFormat looks for a fallback, until a pick changes it.
FileFormatManager::FileFormatManager(const Flags& flags, QObject* parent) : QObject(parent)
{
    const bool native = flags.native, psd = flags.psd, cameraRaw = flags.cameraRaw, raster = flags.raster;
    const bool hdr = flags.hdr;
    m_Formats.reserve(25);
    if (raster)
        for (int id : {FormatPNG, FormatBMP, FormatJpeg, FormatTiff, FormatWebp, FormatTGA})
            registerCatalog(id);
    if (native)
        registerCatalog(FormatOrvik);
    if (psd) {
        registerCatalog(FormatPSD);
        registerCatalog(FormatPSB);
    }
    if (cameraRaw)
        registerCatalog(FormatLibRaw);
    if (hdr)
        registerCatalog(FormatHDR);
    if (flags.svg)
        registerCatalog(FormatSVG);
    if (flags.odi)
        registerCatalog(FormatODI);
    if (flags.pdf)
        registerCatalog(FormatPDF);
    // The application object shows the warnings when it offers the slot.
    if (QCoreApplication* app = QCoreApplication::instance();
        app && app->metaObject()->indexOfSlot("show_dialog(QString,QString)") >= 0)
        connect(this, SIGNAL(ShowWarning(QString, QString)), app, SLOT(show_dialog(QString, QString)));
}

// Only m_Formats owns the objects; m_Extensions repeats the same pointers. A format added twice
// would be deleted twice.
FileFormatManager::~FileFormatManager()
{
    for (FileFormatBase* format : m_Formats)
        delete format;
}

// An id without a factory, or a factory that returns null, registers nothing.
void FileFormatManager::registerCatalog(int id)
{
    if (const FormatFactory factory = formatFactory(id))
        if (FileFormatBase* format = factory())
            addFormat(format);
}

void FileFormatManager::addFormat(FileFormatBase* format)
{
    m_Formats.push_back(format);
    addExtensions(format);
}

// Reads the patterns between the first pair of brackets of the filter. "JPEG (*.jpg *.jpeg)" gives
// "*.jpg *.jpeg": the first match at 0 moves to 2, the blank is at 5, so "jpg" is stored; the next
// starts at 8 with no blank after it, so the rest, "jpeg", is stored. A format without such a
// pattern stays in m_Formats but cannot be found by pickFormat.
void FileFormatManager::addExtensions(FileFormatBase* format)
{
    const QString filter = QString::fromLatin1(format->GetFilterString());
    const int open = filter.indexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : filter.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return;
    const QString patterns = filter.mid(open + 1, close - open - 1);
    for (int at = patterns.indexOf(QLatin1String("*.")); at >= 0; at = patterns.indexOf(QLatin1String("*."), at)) {
        at += 2;
        const int blank = patterns.indexOf(QLatin1Char(' '), at);
        m_Extensions.emplace_back(patterns.mid(at, blank < 0 ? -1 : blank - at), format);
    }
}

// Reaches only the formats registered so far; one added later keeps its own flags.
void FileFormatManager::setFormatFlags(std::uint32_t flags)
{
    for (FileFormatBase* format : m_Formats)
        format->m_Flags = flags;
}

FileFormatBase* FileFormatManager::pickFormat(const QString& extension, int mode, std::uint32_t smallestSize,
                                              bool strict)
{
    // A saver must take the longer edge of the image: with smallestSize 40000, a format limited to
    // 30000 does not fit. A mode other than 0 or 1 fits nothing.
    const auto fits = [&](const FileFormatBase* f) {
        if (mode == 0)
            return (f->GetFeatures() & FeatureLoad) != 0;
        return mode == 1 && (f->GetFeatures() & FeatureSave) && f->GetMaxDimension() >= smallestSize;
    };
    FileFormatBase* first = nullptr;
    FileFormatBase* matched = nullptr;
    for (const auto& [ext, format] : m_Extensions) {
        if (!fits(format))
            continue;
        if (!first)
            first = format;
        if (!extension.isEmpty() && ext.compare(extension, Qt::CaseInsensitive) == 0)
            matched = format;
    }
    if (!first)
        return nullptr;
    // Without strict, an unknown or missing extension yields the first fitting format, which after
    // earlier picks tends to be a recently matched one.
    if (!matched)
        return strict ? nullptr : first;
    // The format's first entry is moved, not necessarily the one that matched. It is a swap, so
    // the former front takes the vacated place: picking the last of png, bmp, tga gives tga, bmp,
    // png. Both searches succeed because addFormat fills both lists.
    const auto entry = std::find_if(m_Extensions.begin(), m_Extensions.end(),
                                    [&](const auto& e) { return e.second == matched; });
    std::iter_swap(m_Extensions.begin(), entry);
    std::iter_swap(m_Formats.begin(), std::find(m_Formats.begin(), m_Formats.end(), matched));
    return matched;
}

// Unlike pickFormat, this leaves the order alone and ignores the size limit.
bool FileFormatManager::isExtensionSupported(const QString& extension, int mode) const
{
    if (extension.isEmpty() || (mode != 0 && mode != 1))
        return false;
    for (const auto& [ext, format] : m_Extensions)
        if (ext.compare(extension, Qt::CaseInsensitive) == 0)
            return (format->GetFeatures() & (mode == 0 ? FeatureLoad : FeatureSave)) != 0;
    return false;
}

QStringList FileFormatManager::getOpenFileName(QWidget* parent, const QString& path, const QString& caption)
{
    qWarning("FFM::gofn.1\n");
    QStringList files;
    if (const auto run = fileFormatHooks().runOpenDialog)
        files = run(parent, this, path, caption);
    qWarning("FFM::gofn.=\n");
    return files;
}

// Completes the arguments prepared by saveDocumentAs or savePlaneAs. args.plane must be set, since
// its size helps to choose the format offered first.
SaveOptionsRef FileFormatManager::runSaveDialog(SaveDialogArgs& args, const QString& path,
                                                const MetaData::ptr_t& hints)
{
    const QFileInfo info(path);
    args.manager = this;
    args.folder = path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                 : info.absolutePath();
    args.name = info.fileName();
    QString extension = info.suffix();
    // The format hint in the metadata counts only when the path has no suffix of its own.
    if (extension.isEmpty() && hints)
        if (const MetaDataSection::ptr_t& section = hints->GetSection("/TMP/FileHints"))
            extension = section->GetValue("FileFormat").toString();
    const DataStorage::PixelPlane& plane = *args.plane;
    args.format = pickFormat(extension, 1, std::uint32_t(std::max(plane.width(), plane.height())), false);
    const auto run = fileFormatHooks().runSaveDialog;
    if (!args.format || !run) {
        m_LastError = args.format ? textCanceled() : textBadFileFormat();
        return {};
    }
    SaveOptionsRef request = run(args);
    // On null the error is left as it is, because the dialog may have set it.
    if (request)
        m_LastError.clear();
    return request;
}

SaveOptionsRef FileFormatManager::saveDocumentAs(QWidget* parent, const QString& path, const DocumentList& documents,
                                                 const DataStorage::PixelPlane& plane, const QString& settingsGroup)
{
    SaveDialogArgs args;
    args.parent = parent;
    args.documents = &documents;
    args.plane = &plane;
    args.settingsGroup = settingsGroup;
    args.check = true;
    // The current document's metadata serves only as a source of the format hint here; it is not
    // put into the arguments.
    const DocumentData* active = documents.current();
    return runSaveDialog(args, path, active ? active->GetMetaData() : MetaData::ptr_t());
}

SaveOptionsRef FileFormatManager::savePlaneAs(QWidget* parent, const QString& path, const DataStorage::PixelPlane& plane,
                                              const MetaData::ptr_t& metadata, const QString& settingsGroup, bool check)
{
    SaveDialogArgs args;
    args.parent = parent;
    args.plane = &plane;
    args.metadata = metadata;
    args.settingsGroup = settingsGroup;
    args.check = check;
    return runSaveDialog(args, path, metadata);
}

bool FileFormatManager::loadFile(const QString& fileName, DocumentList& documents,
                                 DataStorage::ProgressData* progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_LastError = file.errorString();
        return false;
    }
    const QFileInfo info(fileName);
    // Called mainly for its side effect: the format matching the suffix moves to the front and is
    // tried first. A wrong suffix costs only extra attempts.
    if (!pickFormat(info.suffix(), 0, 0, false)) {
        m_LastError = textBadFileFormat();
        return false;
    }
    const QString badFormat = textBadFileFormat();
    // What a failed format appended must not be there for the next one.
    const DocumentList before = documents;
    // A copy, so a pick that reorders m_Formats during a load cannot disturb this loop.
    const std::vector<FileFormatBase*> order = m_Formats;
    for (FileFormatBase* format : order) {
        if (!(format->GetFeatures() & FeatureLoad))
            continue;
        documents = before;
        if (format->LoadData(&file, &documents, progress)) {
            DocumentData* document = documents.current();
            // A reported success without a current document, a positive size and channels is
            // treated like a wrong format, and the next one is tried.
            if (!document || document->GetWidth() <= 0 || document->GetHeight() <= 0 ||
                document->GetChannels().isEmpty()) {
                m_LastError = badFormat;
                file.seek(0);
                continue;
            }
            m_LastError.clear();
            m_LastLoaded = fileName;
            if (MetaData::ptr_t metadata = document->GetMetaData()) {
                MetaData* edit = metadata.detach();
                fillDates(*edit, info);
                edit->SectionForEdit("/TMP/FileHints").detach()->SetValue("OriginalFilename", fileName);
                document->SetMetaData(metadata);
            }
            return true;
        }
        m_LastError = format->m_LastError;
        // The error text steers the loop: one containing the bad-format message means the content
        // is not this format's, so the next is tried. Any other error, such as a cancellation,
        // ends the attempts and is what the caller sees.
        if (!m_LastError.contains(badFormat))
            break;
        // Each format must find the file at its start, wherever the previous one stopped reading.
        file.seek(0);
    }
    documents = before;
    return false;
}

bool FileFormatManager::saveFile(FileSaveOptionsBase* request, DataStorage::ProgressData* progress)
{
    FileFormatBase* format = request ? request->m_pFormat : nullptr;
    if (!format) {
        m_LastError = textBadFileFormat();
        showLastError();
        return false;
    }
    std::unique_ptr<QFile> temporary;
    QString temporaryName;
    // A request that brings its own device is written straight to it, without a temporary file or
    // a rename.
    if (!request->m_pDevice) {
        removeStaleTemporaries(request->m_FileName);
        // The lock lives as long as the file is open: until after the rename.
        temporary = createTemporary(request->m_FileName, &m_LastError);
        if (!temporary) {
            showLastError();
            return false;
        }
        temporaryName = temporary->fileName();
        request->m_pDevice = temporary.get();
    }
    // Save is skipped when the conversion fails; either way the reason is taken from the format's
    // last error.
    bool ok = format->ConvertForSave(request) && format->Save(request, progress);
    QString error = format->m_LastError;
    if (temporary) {
        // The request only borrowed the temporary file. Clearing the pointer keeps it from
        // dangling and lets the same request be saved again through a new file.
        request->m_pDevice = nullptr;
        // Data still in QFile's buffer may fail to be written, for instance on a full disk. This
        // has to show before the rename, while the old target still exists.
        if (ok && !temporary->flush()) {
            ok = false;
            error = temporary->errorString();
        }
        const QString target = request->m_FileName;
        if (ok) {
            // The rename puts a new file in the target's place, so the old file's permissions are
            // copied onto it first.
            if (QFileInfo::exists(target))
                QFile::setPermissions(temporaryName, QFile::permissions(target));
            // rename(2) replaces the target in one step: it is the old file or the new one, never neither.
            if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(target).constData()) !=
                0) {
                ok = false;
                error = QString::fromLocal8Bit(std::strerror(errno));
            }
        }
        if (!ok)
            ::unlink(QFile::encodeName(temporaryName).constData());
        temporary->close();
    }
    if (!ok) {
        m_LastError = error;
        showLastError();
        return false;
    }
    m_LastError.clear();
    m_LastSaved = request->m_FileName;
    return true;
}

// Emits nothing when silent or when called outside the manager's own thread, as in a background
// save; the text can still be read through lastError.
void FileFormatManager::showLastError()
{
    if (m_Silent || QThread::currentThread() != thread())
        return;
    emit ShowWarning(formatText("Error"), m_LastError);
}

bool FileFormatManager::Load(const QString& path, DocumentList& list, DataStorage::ProgressData* progress)
{
    return loadFile(path, list, progress);
}

QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& startPath, int, const QString& text)
{
    return getOpenFileName(parent, startPath, text);
}

SaveRequestPtr FileFormatManager::SaveDocumentDialog(QWidget* parent, const QString& path, const DocumentList& list,
                                                     const DataStorage::PixelPlane& composite, const QString& text)
{
    SaveOptionsRef options = saveDocumentAs(parent, path, list, composite, text);
    return options ? std::make_shared<SaveRequest>(options) : nullptr;
}

SaveRequestPtr FileFormatManager::SavePlaneDialog(QWidget* parent, const QString& path,
                                                  const DataStorage::PixelPlane& plane, const MetaData* metadata,
                                                  const QString& text, int flag)
{
    // The pointer type takes non-const metadata, hence the cast. Of flag, only zero or non-zero
    // matters: it becomes the dialog's check setting.
    SaveOptionsRef options =
        savePlaneAs(parent, path, plane, MetaData::ptr_t(const_cast<MetaData*>(metadata)), text, flag != 0);
    return options ? std::make_shared<SaveRequest>(options) : nullptr;
}

bool FileFormatManager::Save(const SaveRequestPtr& request, DataStorage::ProgressData* progress)
{
    // A null request is passed on as null options, which saveFile reports as a bad file format.
    return saveFile(request ? request->options() : nullptr, progress);
}

bool FileFormatManager::supportsSuffix(const QString& suffix, int mode) const
{
    return isExtensionSupported(suffix, mode);
}

} // namespace Orvik::Document::FileFormat
