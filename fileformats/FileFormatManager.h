#pragma once
// The format registry: owns one object per registered format, chooses the
// format of a file by its extension with the content as the final judge,
// runs the open and save dialogs (through the hook table the dialog library
// fills), loads a file into a document list and writes a save request
// through a temporary file that replaces the target only after success.
// The window reaches it through the virtual operations below; tests may
// derive an in-memory manager built with no flags.

#include "fileformats/FileFormatBase.h"
#include "storage/PixelPlane.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document {
struct DocumentList;
class MetaData;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

// What a save dialog chose: the format's save options, which carry the
// target and the data to write.
class SaveRequest {
public:
    SaveRequest();
    explicit SaveRequest(SaveOptionsRef options);
    virtual ~SaveRequest();
    virtual QString targetPath() const;
    FileSaveOptionsBase* options() const { return m_Options.data(); }

private:
    SaveOptionsRef m_Options;
};
using SaveRequestPtr = std::shared_ptr<SaveRequest>;

class FileFormatManager : public QObject {
    Q_OBJECT

public:
    // Registers the formats of the set flags whose factories are filled:
    // raster (PNG, BMP, JPEG, TIFF, WebP, TGA), native, PSD and PSB,
    // camera raw, HDR, in that order whatever the flags' order.
    explicit FileFormatManager(bool native = false, bool psd = false, bool cameraRaw = false, bool raster = false,
                               bool hdr = false, QObject* parent = nullptr);
    // Every registration flag, the formats the window never registers
    // included: they follow HDR as SVG, ODI, PDF.
    struct Flags {
        bool native = false, psd = false, cameraRaw = false, raster = false, hdr = false;
        bool svg = false, odi = false, pdf = false;
    };
    explicit FileFormatManager(const Flags& flags, QObject* parent = nullptr);
    ~FileFormatManager() override;

    void setSilent(bool silent) { m_Silent = silent; }
    void setFormatFlags(std::uint32_t flags);
    // Takes ownership; the format is tried after those registered before.
    void addFormat(FileFormatBase* format);

    // mode 0 loaders, 1 savers accepting smallestSize; a match moves to the
    // front of both lists. Null when nothing fits (or strict and no match).
    FileFormatBase* pickFormat(const QString& extension, int mode, std::uint32_t smallestSize, bool strict);
    bool isExtensionSupported(const QString& extension, int mode) const;
    QStringList getOpenFileName(QWidget* parent, const QString& path, const QString& caption);
    SaveOptionsRef saveDocumentAs(QWidget* parent, const QString& path, const DocumentList& documents,
                                  const DataStorage::PixelPlane& plane, const QString& settingsGroup);
    SaveOptionsRef savePlaneAs(QWidget* parent, const QString& path, const DataStorage::PixelPlane& plane,
                               const MetaData::ptr_t& metadata, const QString& settingsGroup, bool check);
    bool loadFile(const QString& fileName, DocumentList& documents, DataStorage::ProgressData* progress);
    bool saveFile(FileSaveOptionsBase* request, DataStorage::ProgressData* progress);
    void showLastError();

    const std::vector<FileFormatBase*>& formats() const { return m_Formats; }
    const std::vector<std::pair<QString, FileFormatBase*>>& extensions() const { return m_Extensions; }
    void setLastError(const QString& error) { m_LastError = error; }
    QString lastSavedPath() const { return m_LastSaved; }

    // What the window calls.
    virtual bool Load(const QString& path, DocumentList& list, DataStorage::ProgressData* progress);
    // flag and text are kept for the window's call; the text is the caption.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& startPath, int flag, const QString& text);
    // text is the settings group; null when cancelled.
    virtual SaveRequestPtr SaveDocumentDialog(QWidget* parent, const QString& path, const DocumentList& list,
                                              const DataStorage::PixelPlane& composite, const QString& text);
    virtual SaveRequestPtr SavePlaneDialog(QWidget* parent, const QString& path, const DataStorage::PixelPlane& plane,
                                           const MetaData* metadata, const QString& text, int flag);
    virtual bool Save(const SaveRequestPtr& request, DataStorage::ProgressData* progress);
    // mode 0 load, 1 save; false for an empty or unknown suffix.
    virtual bool supportsSuffix(const QString& suffix, int mode) const;
    virtual QString lastError() const { return m_LastError; }
    virtual QString lastLoadedPath() const { return m_LastLoaded; }

signals:
    void ShowWarning(QString title, QString text);

private:
    SaveOptionsRef runSaveDialog(struct SaveDialogArgs& args, const QString& path, const MetaData::ptr_t& hints);
    void addExtensions(FileFormatBase* format);
    void registerCatalog(int id);

    bool m_Silent = false;
    std::vector<FileFormatBase*> m_Formats;
    std::vector<std::pair<QString, FileFormatBase*>> m_Extensions;
    QString m_LastLoaded;
    QString m_LastSaved;
    QString m_LastError;
};

} // namespace Orvik::Document::FileFormat
