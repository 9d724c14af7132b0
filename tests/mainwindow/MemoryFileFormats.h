/*
 * Replaces disk access and dialogs for window tests by working on a map from path to stored
 * document list. Saving takes two steps: a dialog method packs the path, and the list if there is
 * one, into a Request, and Save then files it under that path. Load looks up the same path, builds
 * new document entries from the stored ones and writes the stored format name into their metadata.
 * Tests steer the outcome through openAnswer, cancelSave and failSave before the window acts, and
 * afterwards read the offered paths and the files map.
 */
#pragma once
// A file-format manager that keeps its files in memory: a saved document
// list comes back as it was written, with the format's name in its hints.
// The dialogs answer from fields the test sets and record what they were
// offered.

#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"

#include <QString>
#include <QStringList>

#include <map>

namespace MainWindowTest {

class MemoryFormats : public Orvik::Document::FileFormat::FileFormatManager {
public:
    struct File {
        Orvik::Document::DocumentList list;
        QString format;
    };
    // Carries what a dialog method decided over to Save. With plane set, the list stays empty.
    class Request : public Orvik::Document::FileFormat::SaveRequest {
    public:
        QString targetPath() const override { return target; }
        QString target;
        Orvik::Document::DocumentList list;
        bool plane = false;
    };

    bool Load(const QString& path, Orvik::Document::DocumentList& list, Orvik::DataStorage::ProgressData*) override
    {
        using namespace Orvik::Document;
        const auto it = files.find(path);
        if (it == files.end()) {
            error = QStringLiteral("Bad File Format");
            return false;
        }
        // Cleared only once the path is known to exist, so a failed load leaves the caller's list
        // as it was.
        list.clear();
        for (const auto& pair : it->second.list.snapshots.documents) {
            DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
            DocumentData* d = doc.detach();
            // The format hint below is written into the metadata, so a document without any gets
            // an empty one first.
            if (!d->GetMetaData())
                d->SetMetaData(MetaData::ptr_t(new MetaData));
            d->MetaSectionForEdit("/TMP/FileHints").detach()->SetValue("FileFormat", it->second.format);
            list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(d), pair.second});
        }
        list.snapshots.current = it->second.list.snapshots.current;
        list.privateData = it->second.list.privateData;
        error.clear();
        // Changes on success only; after a failed load it still names the last file that was
        // loaded.
        loaded = path;
        return true;
    }
    QStringList GetOpenFileNames(QWidget*, const QString& startPath, int, const QString&) override
    {
        openOffered = startPath;
        return openAnswer;
    }
    Orvik::Document::FileFormat::SaveRequestPtr SaveDocumentDialog(QWidget*, const QString& path,
                                                                   const Orvik::Document::DocumentList& list,
                                                                   const Orvik::DataStorage::PixelPlane&,
                                                                   const QString&) override
    {
        // Recorded before the cancel check, so a test can see the offered path even when the
        // dialog is cancelled. An empty pointer stands for the cancelled dialog.
        saveOffered = path;
        if (cancelSave)
            return {};
        auto request = std::make_shared<Request>();
        request->target = path;
        request->list = list;
        return request;
    }
    Orvik::Document::FileFormat::SaveRequestPtr SavePlaneDialog(QWidget*, const QString& path,
                                                                const Orvik::DataStorage::PixelPlane&,
                                                                const Orvik::Document::MetaData*, const QString&,
                                                                int) override
    {
        saveOffered = path;
        if (cancelSave)
            return {};
        auto request = std::make_shared<Request>();
        request->target = path;
        request->plane = true;
        return request;
    }
    bool Save(const Orvik::Document::FileFormat::SaveRequestPtr& request, Orvik::DataStorage::ProgressData*) override
    {
        // The cast holds because both dialog methods here create Request objects; a request of
        // another class must not be passed in.
        const auto* r = static_cast<const Request*>(request.get());
        if (failSave) {
            error = QStringLiteral("Disk full");
            return false;
        }
        // Reached only when failSave is off, so a failed save keeps the earlier content of that
        // path. A second save to the same path replaces the first.
        files[r->target] = File{r->list, r->plane ? QStringLiteral("PNG") : QStringLiteral("Orvik")};
        error.clear();
        return true;
    }
    bool supportsSuffix(const QString& suffix, int mode) const override
    {
        // Mode 0 asks about loading and any other value about saving. With the default lists,
        // "PNG" is accepted for saving, whatever its case, but not for loading.
        const QStringList& known = mode == 0 ? loadSuffixes : saveSuffixes;
        return !suffix.isEmpty() && known.contains(suffix, Qt::CaseInsensitive);
    }
    QString lastError() const override { return error; }
    QString lastLoadedPath() const override { return loaded; }

    std::map<QString, File> files;
    QStringList loadSuffixes{QStringLiteral("orvik")};
    QStringList saveSuffixes{QStringLiteral("png"), QStringLiteral("tif")};
    QStringList openAnswer;
    QString openOffered;
    QString saveOffered;
    bool cancelSave = false;
    bool failSave = false;
    QString error;
    QString loaded;
};

} // namespace MainWindowTest
