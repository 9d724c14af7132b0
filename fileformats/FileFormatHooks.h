#pragma once
// What the format layer needs from the widget layer above it: the settings
// pages of the save options and the open and save dialogs. The dialog
// library (fileformats/ui) fills this table at start-up; with an entry left
// empty there is no page, and the dialogs answer as if cancelled.

#include "fileformats/FileFormatBase.h"

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace Orvik::Document::FileFormat {

class FileFormatManager;
enum class SavePageKind;

// What the save dialog is run with; documents is null for a single plane.
struct SaveDialogArgs {
    QWidget* parent = nullptr;
    FileFormatManager* manager = nullptr;
    FileFormatBase* format = nullptr;
    QString folder;
    QString name;
    const DocumentList* documents = nullptr;
    const DataStorage::PixelPlane* plane = nullptr;
    MetaData::ptr_t metadata;
    QString settingsGroup;
    bool check = true;
};

struct FileFormatHooks {
    // The page editing options, without a parent; null when there is none.
    QObject* (*createSavePage)(FileSaveOptionsBase* options, SavePageKind kind) = nullptr;
    // The chosen file as a list of one absolute path; empty when cancelled.
    QStringList (*runOpenDialog)(QWidget* parent, FileFormatManager* manager, const QString& path,
                                 const QString& caption) = nullptr;
    // The filled save request, or null (the dialog has set the registry's
    // last error where the flow asks for it).
    SaveOptionsRef (*runSaveDialog)(const SaveDialogArgs& args) = nullptr;
};

void setFileFormatHooks(const FileFormatHooks& hooks);
const FileFormatHooks& fileFormatHooks();

} // namespace Orvik::Document::FileFormat
