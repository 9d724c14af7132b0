/*
 * Vets a loaded project against the open image, builds the paths and messages used around opening
 * and saving, and runs both jobs on their own threads. A thread object is filled by prepare and
 * then started; run works on its fields and publishes the outcome last, through an atomic flag,
 * and release lets go of what was borrowed or loaded. Loading passes from the format manager into
 * m_list, through projectRefusal, and on to makeSrcLab. A refusal is a translated text, and an
 * empty one means the project is accepted.
 */
#include "mainwindow/ProjectIO.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/MetaData.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/ToolRegistry.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace Orvik::MainWindow {

const char* const kProjectSection = "Quillmere";
const char* const kNativeFormatName = "Orvik";

namespace {

const char* const kUnknownProject = "Unknown preset file format, can't get a image info";
const char* const kOtherSize = "This preset file from image with another size";

QString refusalText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

bool namesNativeFormat(const Document::DocumentData& document)
{
    const Document::MetaData* meta = document.GetMetaData().get();
    if (!meta || !meta->HasSection("/TMP/FileHints"))
        return false;
    const Document::MetaDataSection* hints = meta->GetSection("/TMP/FileHints").get();
    if (!hints || !hints->HasValue("FileFormat"))
        return false;
    const QString name = hints->GetValue("FileFormat").toString();
    const QString native = QLatin1String(kNativeFormatName);
    // The full name or its first three letters in capitals is accepted, so "Orvik" and "ORV" both
    // pass.
    return name == native || name == native.left(3).toUpper();
}

// Percent-valued tool parameters.
bool isPercentage(const QString& key)
{
    static const char* const keys[] = {"brushHard", "penOpacity", "transition", "recovery"};
    return std::any_of(std::begin(keys), std::end(keys), [&key](const char* k) { return key == QLatin1String(k); });
}

} // namespace

// A dot inside a folder name does not count: "/a.b/pic" gets the suffix appended, while
// "/a.b/pic.png" has ".png" replaced. The suffix must bring its own dot.
QString replaceSuffix(const QString& path, const QString& suffix)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return path.left(dot) + suffix;
    return path + suffix;
}

QString documentBaseName(const QString& fileName)
{
    // The host may send the image's name with its folder.
    QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".png" stays whole, while "a.b.png" becomes
    // "a.b".
    if (dot > 0)
        name.truncate(dot);
    return name.isEmpty() ? QStringLiteral("noname") : name;
}

QString startFolder(const QString& first, const QString& second, const QString& fileName)
{
    // The first path that is not empty wins, so the argument order sets the preference: the save
    // proposals pass the save path first, projectStartPath the load path.
    for (const QString& path : {first, second})
        if (!path.isEmpty())
            return QFileInfo(path).absolutePath();
    // Nothing stored yet: beside the image, never the process's own folder.
    if (QFileInfo(fileName).isAbsolute())
        return QFileInfo(fileName).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString proposedSavePath(const QString& savePath, const QString& loadPath, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    return startFolder(savePath, loadPath, fileName) + QLatin1Char('/') +
           (name.isEmpty() ? documentBaseName(name) : name);
}

QString proposedProjectPath(const QString& savePath, const QString& loadPath, const QString& fileName)
{
    return startFolder(savePath, loadPath, fileName) + QLatin1Char('/') + documentBaseName(fileName) +
           QStringLiteral(".orvik");
}

QString projectStartPath(const QString& loadPath, const QString& savePath, const QString& fileName)
{
    return startFolder(loadPath, savePath, fileName) + QLatin1Char('/') + documentBaseName(fileName) +
           QStringLiteral(".orvik");
}

namespace {
QString failureText(const char* what, const QString& path, const QString& reason)
{
    return QCoreApplication::translate("QObject", what).arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') +
           reason + QStringLiteral("\n\n") + QCoreApplication::translate("QObject", "The current work is unchanged.");
}
} // namespace

QString loadFailureText(const QString& path, const QString& reason)
{
    return failureText("Could not open %1:", path, reason);
}

QString saveFailureText(const QString& path, const QString& reason)
{
    return failureText("Could not save %1:", path, reason);
}

QString documentTitleSuffix(const QString& name, std::uint32_t channels, int elementType, int width, int height)
{
    QString model;
    // The mask drops bit 0 and those above bit 12, so 0x1D is still 0x1C and reads RGB. A partial
    // set such as 0xC matches no case and reads Unknown.
    switch (channels & 0x1FFE) {
    case 0x2: model = QStringLiteral("Gray"); break;
    case 0x1C: model = QStringLiteral("RGB"); break;
    case 0x1E0: model = QStringLiteral("CMYK"); break;
    case 0xE00: model = QStringLiteral("Lab"); break;
    default: model = QStringLiteral("Unknown"); break;
    }
    QString depth;
    switch (elementType) {
    case -3: depth = QStringLiteral("32"); break;
    case -2: depth = QStringLiteral("16"); break;
    case -1: depth = QStringLiteral("8"); break;
    default: depth = QStringLiteral("Unknown"); break;
    }
    return QStringLiteral(" - %1 (%2/%3, %4x%5)").arg(name, model, depth).arg(width).arg(height);
}

QString projectRefusal(const Document::DocumentData* document, ISize expected, ClassifyLayers& layers)
{
    layers = ClassifyLayers();
    if (!document || !document->Root() || !namesNativeFormat(*document))
        return refusalText(kUnknownProject);
    const_cast<Document::Layer*>(document->Root().get())->Accept(layers);
    if (!layers.Foreground || !layers.Background || !layers.Original)
        return refusalText(kUnknownProject);
    const ISize size{document->GetWidth(), document->GetHeight()};
    if (size != expected)
        return refusalText(kOtherSize);
    // A damaged project: the masking tools read the Original plane and the
    // mask is what the user made; neither may be missing or misfit.
    const Document::Layer* original = document->FindLayer(layers.Original).get();
    const Document::Layer* foreground = document->FindLayer(layers.Foreground).get();
    const DataStorage::PixelPlane* plane = original ? original->GetPixels().get() : nullptr;
    const DataStorage::DataChannel* mask = foreground ? foreground->GetMask().get() : nullptr;
    if (!plane || plane->size() != size || !mask || mask->size() != size)
        return refusalText(kUnknownProject);
    return {};
}

void restoreToolParameters(ToolEntry& entry, const Document::MetaDataSection& section)
{
    // The limit comes from the entry and is never read from the section, so a stored project
    // cannot raise it.
    const int maxSize = entry.parameters.value(QStringLiteral("maxSize"), 0).toInt();
    // Walks the entry's own keys, so unknown keys in the section are ignored and missing ones keep
    // their present value.
    for (auto it = entry.parameters.begin(); it != entry.parameters.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("maxSize") || !section.HasValue(key.toUtf8()))
            continue;
        QVariant value = section.GetValue(key.toUtf8());
        const int type = it.value().userType();
        if (value.userType() != type && !value.convert(type))
            continue;
        if (type == QMetaType::Int) {
            int v = value.toInt();
            // With a maxSize of 200, 300 becomes 200 and 0 becomes 1. Without a positive maxSize
            // the size is taken as stored.
            if (key == QLatin1String("penSize") && maxSize > 0)
                v = std::clamp(v, 1, maxSize);
            else if (isPercentage(key))
                v = std::clamp(v, 0, 100);
            value = v;
        } else if (type == QMetaType::Double && !std::isfinite(value.toDouble())) {
            continue;
        }
        it.value() = value;
    }
}

} // namespace Orvik::MainWindow

using Orvik::DataStorage::ProgressData;

FileLoadThread::FileLoadThread(QObject* parent) : QThread(parent), m_progress(std::make_unique<ProgressData>(false)) {}

FileLoadThread::~FileLoadThread()
{
    qWarning("~FileLoadThread() exec\n");
    // run uses the members of this class, so the wait has to happen here, before they are
    // destroyed; it blocks until the thread has ended.
    wait();
}

// Call only while the thread is not running, since run reads these plain fields without a lock.
// The manager and data are borrowed and must outlive the run.
void FileLoadThread::prepare(const QString& path, Orvik::Document::FileFormat::FileFormatManager* manager,
                             ::DataUtils* data, Orvik::ISize expected)
{
    m_path = path;
    m_manager = manager;
    m_data = data;
    m_expected = expected;
    m_labReady.store(false);
}

void FileLoadThread::release()
{
    m_list.clear();
    m_manager = nullptr;
}

void FileLoadThread::run()
{
    // The release pairs with labReady's acquire: whatever way the body
    // ended, what it wrote is visible to loadFinishEvent.
    m_labReady.store(loadProject(), std::memory_order_release);
}

// m_project tells whether the file was accepted, the return value whether makeSrcLab succeeded
// too, so a project can be accepted and the result still be false. A cancel noticed after loading
// returns false with an empty m_error.
bool FileLoadThread::loadProject()
{
    m_project = false;
    m_error.clear();
    qWarning("FileLoadThread: LoadData() exec\n");
    ProgressData* progress = m_progress.get();
    const auto stage = ProgressData::scopedStage(progress);
    // Loading gets 0.2 of the progress and makeSrcLab the other 0.8, so a change to one share
    // needs the matching change to the other.
    progress->beginPhase(1.0 - 0.8);
    if (!m_manager || !m_manager->Load(m_path, m_list, progress)) {
        m_error = m_manager ? m_manager->lastError() : QString();
        return false;
    }
    if (progress->isCancelled())
        return false;
    Orvik::Document::DocumentData* document = m_list.current();
    // A null document is refused here, and an empty refusal proves that the Original layer and its
    // plane exist, which the unchecked dereferences below rely on.
    m_error = Orvik::MainWindow::projectRefusal(document, m_expected, m_layers);
    if (!m_error.isEmpty())
        return false;
    m_project = true;
    document->ActiveLayersForEdit().Set(m_layers.Foreground);

    qWarning("FileLoadThread: makeSrcLab() exec\n");
    progress->beginPhase(0.8);
    // The plane object is copied so that setProfile acts on the copy and leaves the document's
    // plane alone.
    Orvik::DataStorage::PixelPlane original(*document->FindLayer(m_layers.Original)->GetPixels());
    original.setProfile(document->GetProfile());
    return m_data->makeSrcLab(original, progress);
}

FileSaveThread::FileSaveThread(QObject* parent) : QThread(parent), m_progress(std::make_unique<ProgressData>(false)) {}

FileSaveThread::~FileSaveThread()
{
    qWarning("~FileSaveThread() exec\n");
    wait();
}

void FileSaveThread::prepare(Orvik::Document::FileFormat::FileFormatManager* manager,
                             Orvik::Document::FileFormat::SaveRequestPtr request)
{
    m_manager = manager;
    // The request is kept until release, so targetPath still answers after run has ended; once
    // released, it gives an empty string.
    m_request = std::move(request);
    m_result.store(false);
}

QString FileSaveThread::targetPath() const
{
    return m_request ? m_request->targetPath() : QString();
}

void FileSaveThread::release()
{
    m_request.reset();
    m_manager = nullptr;
}

void FileSaveThread::run()
{
    // A missing manager or request counts as a failed save. The result is stored last, with
    // release order, so a reader that acquires it also sees what Save wrote.
    const bool ok = m_manager && m_request && m_manager->Save(m_request, m_progress.get());
    m_result.store(ok, std::memory_order_release);
}
