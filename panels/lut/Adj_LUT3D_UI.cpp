/*
 * Lets the user choose, import, export, delete and edit the 3D LUT of an adjustment layer. The
 * state lives in record_: readRecord and writeRecord copy it from and to the adjustment, while the
 * slots change it, refresh the controls and emit DefferedUpdate. LUTLibrary supplies the list and
 * the tables, keyed by names in which a leading dot marks an installed LUT. After the list is
 * refilled, selectCurrentLut has to run to match the combo box, the record and the buttons again.
 * File dialogs and the editor run under a PopupGuard, and the editor sits in a floating dock whose
 * geometry is remembered.
 */
#include "panels/lut/Adj_LUT3D_UI.h"

#include "app/Locations.h"
#include "app/ProductInfo.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "document/adjustments/LUTFile.h"
#include "document/adjustments/LUTLibrary.h"
#include "gui/PopupDialog.h"
#include "gui/style/StyleServices.h"
#include "panels/PanelServices.h"
#include "panels/lut/FloatingLUT.h"
#include "panels/lut/LutEditorHook.h"
#include "panels/lut/LutSaving.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

// Holds the path of a file, not of a folder. Import and export both write it, so an export also
// decides where the next import dialog opens.
const char kLastPath[] = "Filters/LastLUTsPath";
const char kGeometry[] = "Filters/LastLUTsGeometry";

QString trForm(const char* text)
{
    return QCoreApplication::translate("Adj_LUT3D_UIClass", text);
}

QString trFilters(const char* text)
{
    return QCoreApplication::translate("DocumentFilters", text);
}

QString lutFilter(const QString& pattern)
{
    return QCoreApplication::translate("Adjustment_LUT3D", "3D LUTs") + QStringLiteral(" (%1)").arg(pattern);
}

bool isCubeName(const QString& path)
{
    return path.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive);
}

// Reads a LUT file as the library will; the reader's complaint when it
// refuses the file, else empty.
QString checkLutFile(const QString& path)
{
    QFile file(path);
    // The file is parsed into a throwaway record, so a refused file touches neither the panel's
    // record nor the library. Names ending in .cube in any case go to the cube reader, and
    // everything else is read as 3dl.
    Adjustment_LUT3D::sParams probe;
    probe.lut = std::make_shared<cLUT_1D3_3D>();
    const bool read = isCubeName(path) ? LUTFile::readCube(file, probe) : LUTFile::read3dl(file, probe);
    // A reader that succeeds without yielding a table still counts as a refusal. The message then
    // comes from the reader if it left one, else from a fixed text, or from the file system when
    // the file does not exist.
    if (read && probe.hasData())
        return {};
    if (!probe.lut->error.isEmpty())
        return probe.lut->error;
    return file.exists() ? trFilters("No LUT data in the file") : file.errorString();
}

// The whole of source written to target through a temporary file in
// target's folder: an existing target stays as it was unless the copy is
// complete.
bool copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile replaces the target only in commit, so each early return leaves the old file in
    // place.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        // A read gives the byte count, 0 at the end and -1 on error. A file of 150,000 bytes
        // arrives as 65,536, 65,536 and 18,928 bytes, then 0 ends the loop. A short write counts
        // as a failure like a read error.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
    }
    // Commit can still fail, for instance when the target cannot be replaced, so its result is the
    // result of the copy.
    return out.commit();
}

// While a file dialog or the editor runs, the pop-up holding the panel
// must not close when its window loses the focus.
class PopupGuard {
public:
    explicit PopupGuard(QWidget* panel) : panel_(panel)
    {
        // Only the nearest enclosing pop-up is marked. A panel docked elsewhere finds none, and
        // the guard then just gives the focus back at its end.
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
            if (w->inherits("Orvik::GUI::PopupDialog")) {
                popup_ = w;
                popup_->setProperty("IgnoreAll", true);
                break;
            }
    }
    ~PopupGuard() { end(); }
    void end()
    {
        // Runs its work once: runEditor ends the guard early, and the destructor's later call must
        // not take the focus again.
        if (ended_)
            return;
        ended_ = true;
        // The panel's window is activated while the pop-up still ignores focus changes; only then
        // is the property removed, which an invalid QVariant does for a dynamic property.
        if (panel_)
            panel_->activateWindow();
        if (popup_)
            popup_->setProperty("IgnoreAll", QVariant());
    }

private:
    // Dialogs spin their own event loop, in which either widget may be destroyed. A QPointer turns
    // null then, and end() skips it.
    QPointer<QWidget> panel_;
    QPointer<QWidget> popup_;
    bool ended_ = false;
};

void loadFromLibrary(Adjustment_LUT3D::sParams& record)
{
    // The library may be absent; the record then stays without a table and updateButtons shows it
    // as empty.
    if (LUTLibrary* library = LUTLibrary::instance())
        library->ensureLoaded(record);
}

Presets* noPresets()
{
    // The base panel asks for a preset source; this panel has its LUT list instead and supplies
    // none.
    return nullptr;
}

} // namespace

Adj_LUT3D_UI::Adj_LUT3D_UI(AdjustLayer* layer) : AdjustmentPanel(layer, &noPresets)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_LUT3D_UIClass"));
    resize(265, 136);
}

Adj_LUT3D_UI::~Adj_LUT3D_UI() = default;

void Adj_LUT3D_UI::setupForm()
{
    form_ = std::make_unique<Form>();
    Form& f = *form_;
    QVBoxLayout* main = addFormLayout("verticalLayout_2");

    auto* top = new QVBoxLayout;
    top->setObjectName(QStringLiteral("verticalLayout"));
    top->setSpacing(2);
    top->setContentsMargins(7, 0, 7, 4);
    f.label = new QLabel(this);
    f.label->setObjectName(QStringLiteral("label"));
    top->addWidget(f.label);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    f.cbLUTs = new QComboBox(this);
    f.cbLUTs->setObjectName(QStringLiteral("cbLUTs"));
    f.cbLUTs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    f.cbLUTs->setIconSize(QSize(0, 0));
    row->addWidget(f.cbLUTs);
    // Makes one tool button, stores it in the given form field and appends it to the row, so the
    // order of the calls is the order on screen.
    auto tool = [this, row](QToolButton*& b, const char* name) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
    };
    tool(f.bnExport, "bnExport");
    tool(f.bnImport, "bnImport");
    tool(f.bnDelete, "bnDelete");
    top->addLayout(row);
    main->addLayout(top);

    f.line = new QFrame(this);
    f.line->setObjectName(QStringLiteral("line"));
    f.line->setFrameShape(QFrame::HLine);
    f.line->setFrameShadow(QFrame::Plain);
    main->addWidget(f.line);

    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_3"));
    body->setSpacing(2);
    body->setContentsMargins(7, 0, 7, -1);
    f.sStatus = new QLabel(this);
    f.sStatus->setObjectName(QStringLiteral("sStatus"));
    f.sStatus->setMinimumHeight(30);
    f.sStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.sStatus->setWordWrap(true);
    body->addWidget(f.sStatus);

    f.boxEditLUT = new QWidget(this);
    f.boxEditLUT->setObjectName(QStringLiteral("boxEditLUT"));
    auto* edit = new QHBoxLayout(f.boxEditLUT);
    edit->setSpacing(6);
    edit->setContentsMargins(7, 4, 7, 5);
    edit->addStretch();
    f.btnNewLUT = new QPushButton(f.boxEditLUT);
    f.btnNewLUT->setObjectName(QStringLiteral("btnNewLUT"));
    edit->addWidget(f.btnNewLUT);
    f.btnEditLUT = new QPushButton(f.boxEditLUT);
    f.btnEditLUT->setObjectName(QStringLiteral("btnEditLUT"));
    edit->addWidget(f.btnEditLUT);
    edit->addStretch();
    body->addWidget(f.boxEditLUT);

    f.methodBox = new QWidget(this);
    f.methodBox->setObjectName(QStringLiteral("methodBox"));
    auto* method = new QHBoxLayout(f.methodBox);
    method->setSpacing(6);
    method->setContentsMargins(7, 0, 7, 0);
    f.label_2 = new QLabel(f.methodBox);
    f.label_2->setObjectName(QStringLiteral("label_2"));
    method->addWidget(f.label_2);
    method->addSpacing(8);
    f.radioTrilinear = new QRadioButton(f.methodBox);
    f.radioTrilinear->setObjectName(QStringLiteral("radioTrilinear"));
    method->addWidget(f.radioTrilinear);
    f.radioTetrahedral = new QRadioButton(f.methodBox);
    f.radioTetrahedral->setObjectName(QStringLiteral("radioTetrahedral"));
    // Checked to agree with a fresh record, which the panel shows as tetrahedral as long as its
    // trilinear flag is off.
    f.radioTetrahedral->setChecked(true);
    method->addWidget(f.radioTetrahedral);
    method->addStretch();
    body->addWidget(f.methodBox);
    main->addLayout(body);

    // The focus chain differs from the layout: it begins at the method buttons at the bottom and
    // then goes through the list, the tool buttons and the editor buttons.
    setTabOrder(f.radioTrilinear, f.radioTetrahedral);
    setTabOrder(f.radioTetrahedral, f.cbLUTs);
    setTabOrder(f.cbLUTs, f.bnExport);
    setTabOrder(f.bnExport, f.bnImport);
    setTabOrder(f.bnImport, f.bnDelete);
    setTabOrder(f.bnDelete, f.btnNewLUT);
    setTabOrder(f.btnNewLUT, f.btnEditLUT);
    // Comes last because it writes to the widgets made above through form_.
    retranslateForm();
}

void Adj_LUT3D_UI::retranslateForm()
{
    Form& f = *form_;
    f.label->setText(trForm("LUTs"));
    f.bnExport->setToolTip(trForm("Export LUT"));
    f.bnImport->setToolTip(trForm("Import LUT"));
    f.bnDelete->setToolTip(trForm("Delete LUT"));
    f.btnNewLUT->setText(trForm("Create"));
    f.btnEditLUT->setText(trForm("Edit"));
    f.methodBox->setToolTip(trForm("Interpolation method"));
    f.label_2->setText(trForm("Method"));
    f.radioTrilinear->setText(trForm("Trilinear"));
    f.radioTetrahedral->setText(trForm("Tetrahedral"));
    // The first call comes from setupForm, when the status label is still blank; an empty record
    // then leaves the buttons to setupControls. Later calls refresh the status, whose empty text
    // is translated too.
    if (record_.hasData() || !f.sStatus->text().isEmpty())
        updateButtons();
    setPlaceholder();
}

void Adj_LUT3D_UI::setPlaceholder()
{
    const QString text = QCoreApplication::translate("LUT", "Choose 3DLUT file");
    // The text goes into a dynamic property for every Qt version and into the combo box's own
    // placeholder from 5.15 on, which Qt shows while no row is current, the state selectCurrentLut
    // sets for an empty record.
    form_->cbLUTs->setProperty("PlaceholderText", text);
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    form_->cbLUTs->setPlaceholderText(text);
#endif
}

void Adj_LUT3D_UI::setupControls()
{
    Form& f = *form_;
    f.bnImport->setEnabled(true);
    f.bnExport->setEnabled(false);
    f.bnDelete->setEnabled(false);
    Style::setWidgetShape(f.bnExport, "components/save", "None");
    Style::setWidgetShape(f.bnImport, "components/load", "None");
    Style::setWidgetShape(f.bnDelete, "components/delete", "None");
    connect(f.bnImport, &QToolButton::clicked, this, &Adj_LUT3D_UI::OnImport_clicked);
    connect(f.bnExport, &QToolButton::clicked, this, &Adj_LUT3D_UI::OnExport_clicked);
    connect(f.bnDelete, &QToolButton::clicked, this, &Adj_LUT3D_UI::OnBnDelete_clicked);

    f.cbLUTs->setEditable(false);
    f.cbLUTs->setInsertPolicy(QComboBox::NoInsert);
    setPlaceholder();
    fillLutList();
    // The activated signal reports choices by the user only, so setCurrentIndex in
    // selectCurrentLut does not come back here as a new choice.
    connect(f.cbLUTs, SIGNAL(activated(int)), this, SLOT(OnCbLUTs_activated(int)));
    f.sStatus->hide();

    f.btnEditLUT->setEnabled(false);
    // Creating needs only an installed editor maker, while editing also needs a loaded LUT and so
    // starts disabled.
    f.btnNewLUT->setEnabled(bool(lutEditorMaker()));
    connect(f.btnEditLUT, &QPushButton::clicked, this, &Adj_LUT3D_UI::On_btnEditLUT_clicked);
    connect(f.btnNewLUT, &QPushButton::clicked, this, &Adj_LUT3D_UI::On_btnNewLUT_clicked);

    f.methods = new QButtonGroup(this);
    f.methods->addButton(f.radioTrilinear);
    f.methods->addButton(f.radioTetrahedral);
    // The group signals clicks, not setChecked calls, so the radio buttons can be set from the
    // record without marking the layer as changed.
    connect(f.methods, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &Adj_LUT3D_UI::onMethodClicked);
}

void Adj_LUT3D_UI::readRecord(const Adjustment& adjustment)
{
    // An adjustment of another type fails the cast and leaves the record as it was.
    if (const auto* lut = dynamic_cast<const Adjustment_LUT3D*>(&adjustment))
        record_ = lut->params;
}

void Adj_LUT3D_UI::writeRecord(Adjustment& adjustment) const
{
    if (auto* lut = dynamic_cast<Adjustment_LUT3D*>(&adjustment))
        lut->params = record_;
}

bool Adj_LUT3D_UI::recordEquals(const Adjustment& adjustment) const
{
    const auto* lut = dynamic_cast<const Adjustment_LUT3D*>(&adjustment);
    // The tables themselves are not compared. New contents under an unchanged name are seen only
    // through editCount, which is why an import over the current LUT has to raise it.
    return lut && lut->params.name == record_.name && lut->params.editCount == record_.editCount &&
           lut->params.trilinear == record_.trilinear;
}

bool Adj_LUT3D_UI::recordIsDefault() const
{
    // The method does not count: a record with neither name nor table is default even when
    // trilinear is set.
    return record_.name.isEmpty() && !record_.lut;
}

void Adj_LUT3D_UI::setDefaultRecord()
{
    record_ = sParams();
}

void Adj_LUT3D_UI::showRecord()
{
    (record_.trilinear ? form_->radioTrilinear : form_->radioTetrahedral)->setChecked(true);
    selectCurrentLut();
}

void Adj_LUT3D_UI::started()
{
    if (WorkSpace* ws = workspace())
        sample_ = ws->GetCompositePlane(2);
}

void Adj_LUT3D_UI::onMethodClicked(QAbstractButton* button)
{
    const bool trilinear = button == form_->radioTrilinear;
    // A click on the button already checked is reported as well and must not cause an update.
    if (trilinear == record_.trilinear)
        return;
    record_.trilinear = trilinear;
    // With no LUT chosen the method has nothing to act on, so it is only remembered.
    if (!record_.name.isEmpty())
        emit DefferedUpdate();
}

void Adj_LUT3D_UI::fillLutList()
{
    QComboBox* box = form_->cbLUTs;
    const QSignalBlocker block(box);
    box->clear();
    LUTLibrary* library = LUTLibrary::instance();
    if (!library)
        return;
    int i = 0;
    bool builtIn = false;
    // The separator goes in where a user LUT follows an installed one: keys .Film and Warm give
    // Film at 0, the separator at 1 and Warm at 2. The full key, dot included, is kept as item
    // data, and lookups use that instead of the shown text.
    for (const auto& [key, entry] : library->entries()) {
        QString shown = key;
        if (key.startsWith(QLatin1Char('.'))) {
            shown.remove(0, 1);
            builtIn = true;
        } else if (builtIn) {
            box->insertSeparator(i++);
            builtIn = false;
        }
        box->insertItem(i++, shown, key);
    }
}

int Adj_LUT3D_UI::selectCurrentLut()
{
    QComboBox* box = form_->cbLUTs;
    int index = -1;
    // An empty name must skip the search, because a separator has no item data and would match it.
    if (!record_.name.isEmpty())
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toString() == record_.name) {
                index = i;
                break;
            }
    if (box->currentIndex() != index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    if (index < 0) {
        // A name the list does not hold empties the whole record, so the panel never keeps a LUT
        // that cannot be picked from the list.
        record_ = sParams();
    } else {
        loadFromLibrary(record_);
    }
    updateButtons();
    return index;
}

void Adj_LUT3D_UI::updateButtons()
{
    Form& f = *form_;
    const bool loaded = record_.hasData();
    f.bnExport->setEnabled(loaded);
    // Installed LUTs can be exported and edited but not deleted.
    f.bnDelete->setEnabled(loaded && !record_.name.startsWith(QLatin1Char('.')));
    const bool editor = bool(lutEditorMaker());
    f.btnEditLUT->setEnabled(loaded && editor);
    f.btnNewLUT->setEnabled(editor);
    f.sStatus->setText(loaded ? record_.title : trFilters("Empty LUT"));
}

void Adj_LUT3D_UI::OnCbLUTs_activated(int index)
{
    const QString name = index < 0 ? QString() : form_->cbLUTs->itemData(index).toString();
    // Choosing the current row again changes nothing and keeps the method.
    if (name == record_.name)
        return;
    record_.name = name;
    // The old table is dropped before loading, so that a failed load leaves an empty record and
    // not the previous LUT under the new name.
    record_.lut.reset();
    loadFromLibrary(record_);
    updateButtons();
    // Each newly chosen LUT starts with the tetrahedral method, whatever the previous one used.
    record_.trilinear = false;
    form_->radioTetrahedral->setChecked(true);
    emit DefferedUpdate();
}

QStringList Adj_LUT3D_UI::askImportFiles()
{
    const QString last = panelSetting(QLatin1String(kLastPath)).toString();
    // The stored value is a file path, so its folder is taken: D:/luts/a.cube opens the dialog in
    // D:/luts.
    const QString start = last.isEmpty() ? Locations::dir(Locations::Kind::UserDocuments, QStringLiteral("/"))
                                         : QFileInfo(last).absolutePath();
    const QStringList files =
        choosePanelFiles(this, trFilters("Import LUT"), start, lutFilter(QStringLiteral("*.cube *.3dl")));
    // A cancelled dialog gives an empty list and keeps the remembered path.
    if (!files.isEmpty())
        setPanelSetting(QLatin1String(kLastPath), QDir::fromNativeSeparators(files.first()));
    return files;
}

void Adj_LUT3D_UI::OnImport_clicked()
{
    PopupGuard guard(this);
    LUTLibrary* library = LUTLibrary::instance();
    const QStringList files = askImportFiles();
    if (files.isEmpty() || !library)
        return;
    // Name and count are saved before the loop changes the record; they tell afterwards whether
    // the current LUT was replaced by a file of the same name.
    const QString oldName = record_.name;
    const int oldCount = record_.editCount;
    bool first = true;
    const QString folder = QDir::fromNativeSeparators(Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs")));
    for (const QString& file : files) {
        // A leading dot would pass the copy off as an installed LUT.
        QString name = QFileInfo(file).fileName();
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        const QString target = folder + QLatin1Char('/') + name;
        // The name is checked before the file is read, and a refusal skips just this file while
        // the rest of the selection goes on.
        const QString refused = LUTLibrary::isSafeName(name) ? checkLutFile(file) : trFilters("Invalid file name");
        if (!refused.isEmpty()) {
            panelMessageBox(QMessageBox::Critical, this, QDir::toNativeSeparators(file) + QLatin1Char('\n') + refused,
                            QMessageBox::Ok);
            continue;
        }
        if (QFileInfo::exists(target)) {
            const int answer = panelMessageBox(
                QMessageBox::Question, this, trFilters("3D LUT \"%1\"\nalready exist, override ?").arg(target),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                continue;
        } else {
            // An existing target proves that the folder exists, so it is created only in this
            // branch.
            QDir().mkpath(folder);
        }
        if (!copyReplacing(file, target)) {
            panelMessageBox(QMessageBox::Critical, this, trFilters("Error copy the LUT file to:\n\"%1\"").arg(folder),
                            QMessageBox::Ok);
            return;
        }
        // The first file taken becomes the panel's LUT; the others only join the library. Dropping
        // the table makes selectCurrentLut load the new file.
        if (first) {
            record_.name = name;
            record_.lut.reset();
        }
        library->importFile(name);
        first = false;
    }
    // Still true when every file was refused or declined, and then neither record nor list has
    // changed.
    if (first)
        return;
    fillLutList();
    selectCurrentLut();
    // Replacing the current LUT leaves its name equal, so recordEquals would see no change. The
    // saved count plus one makes the difference: 3 becomes 4, whatever the reload left in the
    // record.
    if (record_.name == oldName)
        record_.editCount = oldCount + 1;
    emit DefferedUpdate();
}

void Adj_LUT3D_UI::OnExport_clicked()
{
    PopupGuard guard(this);
    LUTLibrary* library = LUTLibrary::instance();
    const QString source = library ? library->filePath(record_) : QString();
    // The library may know no file for the record, or the file may be gone from disk; there is
    // nothing to copy then.
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    const QString start = LutSaving::lutStartFolder() + QFileInfo(source).fileName();
    // The export is a plain copy without conversion, so the source's extension is kept: for
    // Warm.cube the filter is *.cube, and a typed name of out becomes out.cube.
    const QString ext = QLatin1Char('.') + source.mid(source.lastIndexOf(QLatin1Char('.')) + 1);
    QString path = choosePanelFile(true, this, trFilters("Export LUT"), start, lutFilter(QLatin1Char('*') + ext));
    if (path.isEmpty())
        return;
    if (!path.endsWith(ext, Qt::CaseInsensitive))
        path += ext;
    path = QDir::fromNativeSeparators(path);
    setPanelSetting(QLatin1String(kLastPath), path);
    // The save dialog already agreed to replace an existing file.
    if (!copyReplacing(source, path))
        panelMessageBox(QMessageBox::Critical, this, trFilters("Error copy the LUT file to:\n\"%1\"").arg(path),
                        QMessageBox::Ok);
}

void Adj_LUT3D_UI::OnBnDelete_clicked()
{
    Form& f = *form_;
    // The button is normally off for these records; the check keeps an installed LUT from being
    // removed if the slot runs all the same.
    if (record_.name.isEmpty() || record_.name.startsWith(QLatin1Char('.'))) {
        f.bnDelete->setEnabled(false);
        return;
    }
    // The user's file goes with the entry: asked first.
    if (panelMessageBox(QMessageBox::Question, this, trFilters("Delete the LUT \"%1\"?").arg(record_.name),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QComboBox* box = f.cbLUTs;
    {
        const QSignalBlocker block(box);
        int i = box->currentIndex();
        if (i >= 0) {
            box->removeItem(i);
            // Removing the last user LUT would leave the separator hanging at the end. With Film,
            // separator and Warm, removing row 2 leaves a count of 2, and row 1 is the separator,
            // so it goes too.
            if (i > 0 && i == box->count() && box->itemData(i - 1, Qt::AccessibleDescriptionRole).toString() ==
                                                  QLatin1String("separator"))
                box->removeItem(i - 1);
        }
        box->setCurrentIndex(-1);
    }
    if (LUTLibrary* library = LUTLibrary::instance())
        library->removeLUT(record_.name);
    // The record is cleared only after removeLUT, which needs its name.
    record_ = sParams();
    updateButtons();
    emit DefferedUpdate();
}

void Adj_LUT3D_UI::On_btnEditLUT_clicked()
{
    if (record_.name.isEmpty()) {
        form_->btnEditLUT->setEnabled(false);
        return;
    }
    runEditor(false);
}

void Adj_LUT3D_UI::On_btnNewLUT_clicked()
{
    runEditor(true);
}

void Adj_LUT3D_UI::runEditor(bool isNew)
{
    const LutEditorMaker& maker = lutEditorMaker();
    // The maker may have gone since the buttons were last updated, so they are refreshed in place
    // of opening anything.
    if (!maker) {
        updateButtons();
        return;
    }
    // Kept to notice a save under another name, since the editor is given record_ itself to work
    // on.
    const QString before = record_.name;
    PopupGuard guard(this);
    // Static, so the blank plane outlives this call, as the editor does until deleteLater takes
    // effect.
    static const DataStorage::PixelPlane noSample;
    QDialog* editor = maker(isNew, record_, sample_ ? *sample_ : noSample);
    if (!editor)
        return;
    // Setting window flags hides a widget, so this is done before the dock takes the editor in.
    editor->setWindowFlags(editor->windowFlags() | Qt::FramelessWindowHint);
    auto* dock = new GUI::FloatingLUT(window());
    dock->addWidget(editor);
    dock->setTitle(editor->windowTitle());
    dock->setMoving(false);
    // The two geometry helpers work on dock_, which is therefore set before the restore and
    // cleared only after the save.
    dock_ = dock;
    restoreDockGeometry();
    dock->raise();
    dock->show();
    // Connected by name because QDialog does not declare this signal; the concrete editor type is
    // not known here.
    connect(editor, SIGNAL(DefferedUpdate()), this, SLOT(OnLutEditUpdated()));
    const int result = editor->exec();
    disconnect(editor, nullptr, this, nullptr);
    saveDockGeometry();
    dock->hide();
    dock_ = nullptr;
    editor->deleteLater();
    dock->deleteLater();
    if (result != QDialog::Accepted)
        return;
    emit DefferedUpdate();
    // Focus returns to the panel before the list is rebuilt, not at the end of the method.
    guard.end();
    // A user LUT saved under a new name is moved; the library keeps an installed one.
    if (!isNew && record_.name != before)
        if (LUTLibrary* library = LUTLibrary::instance())
            library->removeLUT(before);
    fillLutList();
    selectCurrentLut();
}

void Adj_LUT3D_UI::OnLutEditUpdated()
{
    (record_.trilinear ? form_->radioTrilinear : form_->radioTetrahedral)->setChecked(true);
}

void Adj_LUT3D_UI::restoreDockGeometry()
{
    if (!dock_)
        return;
    const QVariant saved = panelSetting(QLatin1String(kGeometry));
    // Falls through to centring when nothing was saved or Qt rejects the saved bytes.
    if (saved.isValid() && dock_->restoreGeometry(saved.toByteArray()))
        return;
    QScreen* screen = dock_->screen() ? dock_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRectF area = screen->availableGeometry();
    const QSizeF hint = dock_->sizeHint();
    // Half the size hint is taken off the centre: on an area of 1920 by 1040 at 0, 0, a hint of
    // 400 by 300 puts the dock at 760, 370.
    dock_->move(qRound(area.center().x() - hint.width() / 2), qRound(area.center().y() - hint.height() / 2));
}

void Adj_LUT3D_UI::saveDockGeometry()
{
    if (dock_)
        setPanelSetting(QLatin1String(kGeometry), dock_->saveGeometry());
}

} // namespace Orvik::Document
