#pragma once
// The file-format manager as the window uses it: load a file into a document
// list, the open and save dialogs, and writing a save request. The formats
// and dialogs live behind this interface; tests drive the window through an
// in-memory manager.

#include "storage/PixelPlane.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document {
struct DocumentList;
class MetaData;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

// What a save dialog chose: the format's own data to write and the target.
class SaveRequest {
public:
    virtual ~SaveRequest() = default;
    virtual QString targetPath() const = 0;
};
using SaveRequestPtr = std::shared_ptr<SaveRequest>;

class FileFormatManager {
public:
    virtual ~FileFormatManager() = default;

    // The file into list. On success the last error is empty and the path
    // is the last loaded path; a loaded document records its format's name
    // under "FileFormat" in "/TMP/FileHints" ("Orvik" for the native format).
    virtual bool Load(const QString& path, DocumentList& list, DataStorage::ProgressData* progress) = 0;
    // The chosen paths; empty when cancelled.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& startPath, int flag, const QString& text) = 0;
    // Null when cancelled.
    virtual SaveRequestPtr SaveDocumentDialog(QWidget* parent, const QString& path, const DocumentList& list,
                                              const DataStorage::PixelPlane& composite, const QString& text) = 0;
    virtual SaveRequestPtr SavePlaneDialog(QWidget* parent, const QString& path, const DataStorage::PixelPlane& plane,
                                           const MetaData* metadata, const QString& text, int flag) = 0;
    // Writes the target with ".tmp" appended, then replaces the target.
    virtual bool Save(const SaveRequestPtr& request, DataStorage::ProgressData* progress) = 0;
    // mode 0 load, 1 save; false for an empty or unknown suffix.
    virtual bool supportsSuffix(const QString& suffix, int mode) const = 0;

    virtual QString lastError() const = 0;
    virtual QString lastLoadedPath() const = 0;
};

} // namespace Orvik::Document::FileFormat
