/*
 * Asks the user what to open or save and plugs these dialogs, with the option pages, into the
 * format layer's hooks. Opening turns the registered formats into a filter string and returns one
 * absolute path. Saving has two stages: the constructor finds what the current format would lose,
 * may swap that format and proposes a path; exec then asks for the target, picks the format again
 * from its suffix and fills a save request. Questions pass through one shared table of replaceable
 * answers.
 */
#include "fileformats/ui/FileDialogs.h"

#include "app/ProductInfo.h"
#include "color/Profile.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/ui/SaveOptionsPages.h"
#include "gui/FileOptionsDialog.h"
#include "gui/OrvikMessageBox.h"
#include "gui/style/StyleServices.h"
#include "storage/PixelPlane.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>

namespace Orvik::Document::FileFormat {

namespace {

// Built on first use and shared by both dialogs. Install answers before constructing a
// SaveFileDialog, because its constructor may already ask the lost-data question.
FileDialogAnswers& answers()
{
    static FileDialogAnswers table;
    return table;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString askOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filters)
{
    if (answers().openFile)
        return answers().openFile(parent, caption, start, filters);
    return QFileDialog::getOpenFileName(parent, caption, start, filters);
}

QString askSave(QWidget* parent, const QString& caption, const QString& start, const QString& filters)
{
    if (answers().saveFile)
        return answers().saveFile(parent, caption, start, filters);
    return QFileDialog::getSaveFileName(parent, caption, start, filters);
}

// The text inside a filter's parentheses; null without both.
QString filterPatterns(const char* filter)
{
    // "PNG (*.png *.apng)" gives "*.png *.apng". The search for ")" starts at the "(", so an
    // earlier stray ")" is ignored.
    const QString text = QString::fromLatin1(filter);
    const int open = text.indexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open);
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

// Row order is the word order in the warning. A lost bit without a row is left out, and if no
// other bit is set, no warning appears.
constexpr std::pair<std::uint32_t, const char*> kLostWords[] = {
    {LostAlpha, "Transparency"},
    {LostProfile, "Profile"},
    {LostExif, "EXIF/IPTC"},
    {LostLayers, "Layers"},
    {LostNonRasterLayers, "Not Raster Layers"},
    {LostSmartObjects, "Smart Objects"},
    {LostPaths, "Paths"},
    {LostSelections, "Selections"},
    {LostColorModel, "Color Space"},
    {LostSampleType, "Bit Depth"},
    {LostPrivateData, "Orvik Info"},
};

} // namespace

void setFileDialogAnswers(const FileDialogAnswers& a)
{
    // Replaces the whole table, so a member left empty also drops an answer set earlier.
    answers() = a;
}

QString lostDataWords(std::uint32_t lost)
{
    QStringList words;
    for (const auto& [bit, word] : kLostWords)
        if (lost & bit)
            words << formatText(word, "Attention");
    return words.join(QStringLiteral(", "));
}

LoadFileDialog::LoadFileDialog(QWidget* parent, FileFormatManager* manager, const QString& path,
                               const QString& caption)
    : m_pParent(parent), m_pManager(manager), m_Caption(caption)
{
    if (path.isEmpty()) {
        m_FilePath = documentsFolder();
    } else {
        const QFileInfo info(path);
        // Only the folder has to exist. A missing file in an existing folder is still proposed,
        // while a vanished folder falls back to the documents folder.
        m_FilePath = QDir(info.absolutePath()).exists() ? info.absoluteFilePath() : documentsFolder();
    }
    QString filters;
    QStringList patterns;
    for (const FileFormatBase* format : manager->formats()) {
        const QString inside = filterPatterns(format->GetFilterString());
        if (!(format->GetFeatures() & FeatureLoad) || inside.isNull())
            continue;
        filters += QString::fromLatin1(format->GetFilterString()) + QStringLiteral(";;");
        patterns << inside;
    }
    // For "PNG (*.png)" and "BMP (*.bmp)", both loadable, the result is "Image types (*.png
    // *.bmp);;PNG (*.png);;BMP (*.bmp);;All files (*)". The combined entry comes first because the
    // toolkit preselects the first filter. The count covers all registered formats, loadable or
    // not.
    if (manager->formats().size() > 1)
        m_FileFilters = formatText("Image types") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                        QStringLiteral(");;");
    m_FileFilters += filters + QStringLiteral("All files (*)");
}

bool LoadFileDialog::exec()
{
    qWarning("LFD:exec(sys)\n");
    const QString parent = m_pParent ? m_pParent->objectName() + QLatin1Char('[') +
                                           QLatin1String(m_pParent->metaObject()->className()) + QLatin1Char(']')
                                     : QStringLiteral("nullptr");
    qDebug("LFD:exec.sys.1 m_pParent = %s m_FilePath = %s m_FileFilters = %s", qUtf8Printable(parent),
           qUtf8Printable(m_FilePath), qUtf8Printable(m_FileFilters));
    const QString answer =
        askOpen(m_pParent, m_Caption.isEmpty() ? formatText("Select file to open") : m_Caption, m_FilePath,
                m_FileFilters);
    qWarning("LFD:exec.sys.1a\n");
    // Cleared before the cancel test, so a cancelled run leaves no files from an earlier one.
    m_Files.clear();
    if (answer.isEmpty()) {
        qWarning("LFD:exec.sys.2=\n");
        return false;
    }
    qWarning("LFD:exec.sys.3 = %s\n", qUtf8Printable(answer));
    m_Files << QFileInfo(answer).absoluteFilePath();
    qWarning("LFD:exec.sys.6, %d files:\n", int(m_Files.size()));
    for (int i = 0; i < m_Files.size(); ++i)
        qWarning("#%d : %s\n", i, qUtf8Printable(m_Files.at(i)));
    qWarning("LFD:exec.=\n");
    return true;
}

SaveFileDialog::SaveFileDialog(const SaveDialogArgs& args)
    : m_pParent(args.parent), m_pManager(args.manager), m_pFormat(args.format), m_pDocuments(args.documents),
      m_pPlane(args.plane), m_MetaData(args.metadata), m_SettingsGroup(args.settingsGroup)
{
    // A document list is always checked; for a lone plane args.check decides. The call is needed
    // even without a check, since it also sets the filters and the proposed path.
    warnAboutLostData(args.folder, args.name, args.documents ? true : args.check);
}

// Format limits are compared with the longer side: a 4000 x 3000 plane gives 4000, so a format
// limited to 3999 is not offered.
std::uint32_t SaveFileDialog::size() const
{
    return std::uint32_t(std::max(m_pPlane->width(), m_pPlane->height()));
}

// The result depends on m_pFormat, so it must be computed again once the format changes, as exec
// does.
void SaveFileDialog::computeLost(std::uint32_t& source, std::uint32_t& lost)
{
    source = lost = 0;
    if (m_pDocuments)
        m_pFormat->GetLostDataForDocument(*m_pDocuments, *m_pPlane, source, lost);
    else
        m_pFormat->GetLostDataForPlane(*m_pPlane, m_pPlane->profile(), m_MetaData, source, lost);
}

void SaveFileDialog::warnAboutLostData(const QString& folder, const QString& name, bool check)
{
    std::uint32_t source = 0;
    std::uint32_t lost = 0;
    if (check)
        computeLost(source, lost);
    const QString words = lostDataWords(lost);
    if (!words.isEmpty()) {
        // The orvik format is preferred to png. If pickFormat finds neither, there is nothing to
        // offer and the warning is skipped.
        FileFormatBase* replacement = m_pManager->pickFormat(QStringLiteral("orvik"), 1, size(), true);
        if (!replacement)
            replacement = m_pManager->pickFormat(QStringLiteral("png"), 1, size(), true);
        if (replacement) {
            const QString title = formatText("Lost data", "Attention");
            const QString text =
                formatText("Writing to a file with the extension '%1' will lose the: %2,\nChange the "
                           "format to '%3'",
                           "Attention")
                    .arg(QLatin1String(m_pFormat->GetDefaultExtension()), words,
                         QLatin1String(replacement->GetDefaultExtension()));
            const int buttons = QMessageBox::Yes | QMessageBox::No;
            const int pressed = answers().lostData ? answers().lostData(m_pParent, title, text, buttons)
                                                   : OrvikMessageBox::warning(m_pParent, title, text, buttons);
            // Any answer but Yes keeps the extension and looks its format up again; if that finds
            // none, m_pFormat stays as it was.
            if (pressed == QMessageBox::Yes) {
                m_pFormat = replacement;
            } else if (FileFormatBase* same = m_pManager->pickFormat(
                           QLatin1String(m_pFormat->GetDefaultExtension()), 1, size(), true)) {
                m_pFormat = same;
            }
        }
    }
    QStringList filters;
    for (const FileFormatBase* format : m_pManager->formats())
        if ((format->GetFeatures() & FeatureSave) && format->GetMaxDimension() >= size())
            filters << QString::fromLatin1(format->GetFilterString());
    m_FileFilters = filters.join(QStringLiteral(";;"));
    // Done last so that the extension follows a format swapped above. Folder "/a", name
    // "pic.v2.png" and default extension "psd" give "/a/pic.v2.psd", since only the last suffix is
    // dropped. An empty name leaves m_FilePath empty.
    if (!name.isEmpty())
        m_FilePath = QFileInfo(folder + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QLatin1Char('.') +
                               QLatin1String(m_pFormat->GetDefaultExtension()))
                         .absoluteFilePath();
}

// The page's slots write each change straight into the save options, so rejecting the window stops
// the save but does not undo what was clicked.
bool SaveFileDialog::runOptionsWindow(QWidget* page)
{
    page->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The name is passed on only when the plane's profile is a CMM::cProfile with a non-empty
    // description and the page derives from SaveOptionsBaseWidget.
    if (const auto* icc = dynamic_cast<const CMM::cProfile*>(m_pPlane->profile().get()))
        if (const QString description = icc->getDescription(); !description.isEmpty())
            if (auto* options = dynamic_cast<SaveOptionsBaseWidget*>(page))
                options->setProfileName(description);
    const bool modern = Style::isModernStyle();
    QDialog* window = nullptr;
    if (modern) {
        auto* framed = new GUI::FileOptionsDialog(m_pParent, 29);
        framed->setWindowTitle(ProductInfo::productName());
        window = framed;
    } else {
        window = new QDialog(m_pParent);
    }
    auto* grid = new QGridLayout(window);
    // The layout makes the page a child of the window, so deleting the window below destroys the
    // page too.
    grid->addWidget(page, 0, 0);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    if (modern) {
        grid->setContentsMargins(0, 0, 0, 5);
        grid->setHorizontalSpacing(5);
        grid->setVerticalSpacing(3);
        box->setContentsMargins(0, 0, 7, 0);
        auto* line = new QFrame(window);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(line, 1, 0);
        grid->addWidget(box, 2, 0);
        GUI::setLayoutMargins(grid, 32);
    } else {
        grid->addWidget(box, 1, 0);
    }
    QObject::connect(box, &QDialogButtonBox::accepted, window, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, window, &QDialog::reject);
    page->show();
    // The window is complete and its buttons are connected by now, so a replacement answer can
    // inspect or operate it without running the modal loop.
    const bool accepted = answers().optionsWindow ? answers().optionsWindow(window) : window->exec() == QDialog::Accepted;
    delete window;
    return accepted;
}

bool SaveFileDialog::exec()
{
    const QString answer = askSave(m_pParent, formatText("Save as"), m_FilePath, m_FileFilters);
    if (answer.isEmpty()) {
        m_pManager->setLastError(textCanceled());
        m_pRequest.reset();
        return false;
    }
    const QString target = QFileInfo(answer).absoluteFilePath();
    // The suffix of the answer decides, not the filter or the format proposed earlier: typing
    // "photo.png" over a proposed psd path looks up png.
    FileFormatBase* format = m_pManager->pickFormat(QFileInfo(target).suffix(), 1, size(), false);
    if (!format) {
        m_pManager->setLastError(textBadFileFormat());
        m_pRequest.reset();
        return false;
    }
    m_pFormat = format;
    std::uint32_t source = 0;
    std::uint32_t lost = 0;
    computeLost(source, lost);
    // A request already made for this format is reused, so its options carry over when exec runs
    // again. Another format gets a new request.
    if (!m_pRequest || m_pRequest->m_pFormat != m_pFormat) {
        const DataStorage::ChannelSet set = m_pPlane->getChannels(DataStorage::ChannelSet(DataStorage::kTrackedMask));
        m_pRequest = m_pFormat->CreateSaveOptionsWithPage(colorModelOfSet(set), m_pPlane->getColorType(),
                                                          m_pPlane->size(), source, lost, m_SettingsGroup);
    }
    if (!m_pRequest) {
        m_pManager->setLastError(textBadFileFormat());
        return false;
    }
    FileSaveOptionsBase* request = m_pRequest.data();
    // A null page, or one without child widgets such as the PDF page, has nothing to ask, so no
    // window opens.
    if (auto* page = qobject_cast<QWidget*>(request->page()); page && !page->children().isEmpty())
        if (!runOptionsWindow(page))
            return false;
    // Comes after the options window so that it sees the user's final choices. The file name and
    // device are set after it, so those values stand.
    if (m_pDocuments)
        m_pFormat->PrepareSaveFromDocument(request, *m_pDocuments, *m_pPlane);
    else
        m_pFormat->PrepareSaveFromPlane(request, *m_pPlane, m_pPlane->profile(), m_MetaData);
    request->m_FileName = target;
    request->m_pDevice = nullptr;
    return true;
}

void registerFileFormatUi()
{
    FileFormatHooks hooks;
    hooks.createSavePage = [](FileSaveOptionsBase* options, SavePageKind kind) -> QObject* {
        return createSaveOptionsPage(options, kind);
    };
    hooks.runOpenDialog = [](QWidget* parent, FileFormatManager* manager, const QString& path,
                             const QString& caption) {
        LoadFileDialog dialog(parent, manager, path, caption);
        qWarning("FFM::gofn.2\n");
        if (!dialog.exec())
            return QStringList();
        qWarning("FFM::gofn.3\n");
        return dialog.m_Files;
    };
    hooks.runSaveDialog = [](const SaveDialogArgs& args) {
        SaveFileDialog dialog(args);
        // Go by the result of exec, not by request() alone: after a rejected options window the
        // request can still be set.
        return dialog.exec() ? dialog.request() : SaveOptionsRef();
    };
    setFileFormatHooks(hooks);
}

} // namespace Orvik::Document::FileFormat
