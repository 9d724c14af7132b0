#pragma once
// The open and save dialogs of the format registry. Both ask through the
// toolkit's file dialogs; the save dialog first warns what the chosen
// format would lose (offering the native format or PNG instead), then
// picks the format from the typed extension, builds the save options and
// shows their page in an options window before the request is filled.
// Every question is answerable from tests (setFileDialogAnswers).

#include "fileformats/FileFormatHooks.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/ui/FileFormatUi.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace Orvik::Document::FileFormat {

// Replaceable answers; an empty function restores the toolkit's dialog.
struct FileDialogAnswers {
    // (parent, caption, start path, filters) -> chosen file, empty when cancelled.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> openFile;
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> saveFile;
    // (parent, title, text, buttons) -> the button pressed (QMessageBox codes).
    std::function<int(QWidget*, const QString&, const QString&, int)> lostData;
    // The options window, already built: true when accepted.
    std::function<bool(QDialog*)> optionsWindow;
};
void setFileDialogAnswers(const FileDialogAnswers& answers);

class LoadFileDialog : public QObject {
    Q_OBJECT
public:
    LoadFileDialog(QWidget* parent, FileFormatManager* manager, const QString& path, const QString& caption);
    bool exec();

    QStringList m_Files;
    QWidget* m_pParent;
    FileFormatManager* m_pManager;
    QString m_FilePath;
    QString m_Caption;
    QString m_FileFilters;
};

class SaveFileDialog : public QObject {
    Q_OBJECT
public:
    // A plane (documents null) or a document list with its flattened plane.
    explicit SaveFileDialog(const SaveDialogArgs& args);
    bool exec();
    SaveOptionsRef request() const { return m_pRequest; }

    SaveOptionsRef m_pRequest;
    QWidget* m_pParent;
    FileFormatManager* m_pManager;
    FileFormatBase* m_pFormat;
    const DocumentList* m_pDocuments;
    const DataStorage::PixelPlane* m_pPlane;
    MetaData::ptr_t m_MetaData;
    QString m_FilePath;
    QString m_FileFilters;
    QString m_SettingsGroup;

private:
    void warnAboutLostData(const QString& folder, const QString& name, bool check);
    void computeLost(std::uint32_t& source, std::uint32_t& lost);
    // Shows the page in the options window; false when it was rejected.
    bool runOptionsWindow(QWidget* page);
    std::uint32_t size() const;
};

// The lost parts named by lost bits, in the warning's order, joined by ", ".
QString lostDataWords(std::uint32_t lost);

} // namespace Orvik::Document::FileFormat
