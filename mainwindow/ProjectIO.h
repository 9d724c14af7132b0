#pragma once
// Projects: the window's document with its fixed layers plus a private
// section (colour lists, tool parameters, background colour, view mode),
// loaded and saved on threads of their own. The threads report only through
// finished (connected queued to the window); the window reads their results
// after that and waits for them before it is destroyed.

#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/Geometry.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class DataUtils;

namespace Orvik::DataStorage {
class ProgressData;
}
namespace Orvik::Document {
class DocumentData;
class MetaDataSection;
} // namespace Orvik::Document

namespace Orvik::MainWindow {

struct ToolEntry;

// The private section's name and the native format's name in the file hints.
extern const char* const kProjectSection;
extern const char* const kNativeFormatName;

// The path's file name with its extension replaced by suffix (".orvik");
// a name without extension gets it appended. Dots in folders do not count.
QString replaceSuffix(const QString& path, const QString& suffix);
// The file name without folder and last extension; "noname" when empty.
QString documentBaseName(const QString& fileName);
// The folder of the first of the two stored paths that is set; else the
// folder of the image when its name carries one; else the user's documents.
QString startFolder(const QString& first, const QString& second, const QString& fileName);
// Where saving an image starts: the start folder (last save, last load) with
// the document's file name.
QString proposedSavePath(const QString& savePath, const QString& loadPath, const QString& fileName);
// Where "Save Project" starts: the start folder (last save, last load) with
// the document's base name and ".orvik".
QString proposedProjectPath(const QString& savePath, const QString& loadPath, const QString& fileName);
// Where "Load Project" starts: as saving, the last load's folder first.
QString projectStartPath(const QString& loadPath, const QString& savePath, const QString& fileName);
// The box after a failed load or save: which file, the reason as the format
// or the system gave it, and that the window's work has not changed.
QString loadFailureText(const QString& path, const QString& reason);
QString saveFailureText(const QString& path, const QString& reason);
// " - name (model/depth, WxH)" of the window title.
QString documentTitleSuffix(const QString& name, std::uint32_t channels, int elementType, int width, int height);

// Why the loaded document is no project of a window editing an image of
// size expected; empty when it is one. layers gets the fixed layer ids.
// A project must name the native format in its hints, hold the foreground,
// background and Original layers, be of the edited size, and carry an
// Original plane and a foreground mask of that size.
QString projectRefusal(const Document::DocumentData* document, ISize expected, ClassifyLayers& layers);

// The project's values for the entry's parameters, except "maxSize" (the
// program's limit): in the built-in types, values that do not convert
// ignored, sizes kept within 1 to "maxSize" and percentages within 0 to 100.
void restoreToolParameters(ToolEntry& entry, const Document::MetaDataSection& section);

} // namespace Orvik::MainWindow

class FileLoadThread : public QThread {
public:
    explicit FileLoadThread(QObject* parent);
    ~FileLoadThread() override;

    // Set on the GUI thread before start.
    void prepare(const QString& path, Orvik::Document::FileFormat::FileFormatManager* manager, ::DataUtils* data,
                 Orvik::ISize expected);

    Orvik::DataStorage::ProgressData& progress() { return *m_progress; }
    // Valid once finished was delivered.
    bool labReady() const { return m_labReady.load(std::memory_order_acquire); }
    bool isProject() const { return m_project; }
    const QString& errorText() const { return m_error; }
    const ClassifyLayers& layers() const { return m_layers; }
    Orvik::Document::DocumentList& documents() { return m_list; }
    Orvik::Document::FileFormat::FileFormatManager* manager() const { return m_manager; }
    const QString& path() const { return m_path; }
    // After the result was taken: the documents released, no manager.
    void release();

protected:
    void run() override;

private:
    bool loadProject();

    QString m_path;
    Orvik::Document::FileFormat::FileFormatManager* m_manager = nullptr;
    ::DataUtils* m_data = nullptr;
    Orvik::Document::DocumentList m_list;
    std::unique_ptr<Orvik::DataStorage::ProgressData> m_progress;
    ClassifyLayers m_layers;
    Orvik::ISize m_expected;
    bool m_project = false;
    std::atomic<bool> m_labReady{false};
    QString m_error;
};

class FileSaveThread : public QThread {
public:
    explicit FileSaveThread(QObject* parent);
    ~FileSaveThread() override;

    void prepare(Orvik::Document::FileFormat::FileFormatManager* manager,
                 Orvik::Document::FileFormat::SaveRequestPtr request);
    Orvik::DataStorage::ProgressData& progress() { return *m_progress; }
    bool result() const { return m_result.load(std::memory_order_acquire); }
    Orvik::Document::FileFormat::FileFormatManager* manager() const { return m_manager; }
    // The request's target; empty once released.
    QString targetPath() const;
    void release();

protected:
    void run() override;

private:
    Orvik::Document::FileFormat::FileFormatManager* m_manager = nullptr;
    Orvik::Document::FileFormat::SaveRequestPtr m_request;
    std::unique_ptr<Orvik::DataStorage::ProgressData> m_progress;
    std::atomic<bool> m_result{false};
};
