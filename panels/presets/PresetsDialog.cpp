/*
 * Shows a checkable list of preset names and hands the ticked ones to the export or import
 * variant. Each show fills the list from names(), and OK passes the ticked names and the clash
 * options to apply(). The variants ask for their file at different moments: import inside names(),
 * because the list comes from that file, and export inside apply(), once the choice is made.
 * Exchange data passes through a memory buffer between the settings store and the bounded read or
 * write helpers of Presets. The tick boxes, the select-all box and OK are kept in step by
 * updateSelectAll().
 */
#include "panels/presets/PresetsDialog.h"

#include "app/Locations.h"
#include "app/LogCategories.h"
#include "app/SettingsXML.h"
#include "panels/PanelServices.h"
#include "panels/presets/Presets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

QString dialogText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setMaximumHeight(1);
    return f;
}

// Holds a full file path, not a folder, and is shared by export and import, so each starts where
// the other last went.
const QString kLastPathKey = QStringLiteral("Filters/LastPresetsPath");

} // namespace

// The list stays empty here: names() is pure virtual in this class and can only be called once the
// derived object exists, so filling waits for showEvent().
PresetsDialog::PresetsDialog(Presets* presets, bool import, QWidget* parent)
    : FileOptionsDialog(parent, 29), presets_(presets)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PresetsDialog"));
    resize(320, 240);
    setMinimumSize(320, 240);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    GUI::setLayoutMargins(outer, 32);
    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setContentsMargins(0, 6, 0, 6);
    auto* listBox = new QVBoxLayout;
    listBox->setObjectName(QStringLiteral("verticalLayout_3"));
    listBox->setSpacing(6);
    listBox->setContentsMargins(7, 0, 7, 3);
    lsPresets_ = new QListWidget(this);
    lsPresets_->setObjectName(QStringLiteral("lsPresets"));
    ckGlobal_ = new QCheckBox(dialogText("PresetsDialog", "Select all"), this);
    ckGlobal_->setObjectName(QStringLiteral("ckGlobal"));
    listBox->addWidget(lsPresets_);
    listBox->addWidget(ckGlobal_);
    body->addLayout(listBox);
    QFrame* line2 = line(this, "line_2");
    body->addWidget(line2);
    auto* options = new QVBoxLayout;
    options->setObjectName(QStringLiteral("verticalLayout_4"));
    options->setSpacing(6);
    options->setContentsMargins(7, 3, 7, 3);
    chkDeleteAll_ = new QCheckBox(dialogText("PresetsDialog", "Delete all before import"), this);
    chkDeleteAll_->setObjectName(QStringLiteral("chkDeleteAll"));
    grpAction_ = new QGroupBox(dialogText("PresetsDialog", "If preset name already used, then"), this);
    grpAction_->setObjectName(QStringLiteral("grpAction"));
    auto* choice = new QHBoxLayout(grpAction_);
    choice->setObjectName(QStringLiteral("horizontalLayout_2"));
    choice->setSpacing(6);
    choice->setContentsMargins(7, 6, 7, 0);
    btnRename_ = new QRadioButton(dialogText("PresetsDialog", "Rename And Add"), grpAction_);
    btnRename_->setObjectName(QStringLiteral("btnRename"));
    btnRename_->setChecked(true);
    btnReplace_ = new QRadioButton(dialogText("PresetsDialog", "Replace"), grpAction_);
    btnReplace_->setObjectName(QStringLiteral("btnReplace"));
    choice->addWidget(btnRename_);
    choice->addWidget(btnReplace_);
    options->addWidget(chkDeleteAll_);
    options->addWidget(grpAction_);
    body->addLayout(options);
    body->addWidget(line(this, "line"));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(7, 6, 7, 6);
    buttons->addStretch();
    btnOk_ = new QPushButton(import ? dialogText("PresetsDialogUIClass", "Import") : dialogText("PresetsDialogUIClass", "Export"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    // Stays off until updateSelectAll() finds at least one ticked item.
    btnOk_->setEnabled(false);
    btnCancel_ = new QPushButton(dialogText("PresetsDialog", "Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setDefault(true);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    body->addLayout(buttons);
    outer->addLayout(body);
    setWindowTitle(dialogText("PresetsDialogUIClass", "User presets"));
    // The import options are hidden but still created, so on_btnOk_clicked() can read them in both
    // variants; the export apply() ignores the two flags.
    if (!import) {
        line2->hide();
        chkDeleteAll_->hide();
        grpAction_->hide();
    }
    // Ticking "Delete all" greys out the clash choice but does not reset it: the radio button's
    // state is still passed to apply().
    connect(chkDeleteAll_, &QCheckBox::toggled, grpAction_, &QWidget::setDisabled);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Connects the on_<object name>_<signal> slots, so the names "ckGlobal", "lsPresets" and
    // "btnOk" set above are part of the wiring. Renaming one, or making this call before the
    // children are named, would leave its slot unconnected. Cancel has no such slot and is
    // connected by hand.
    QMetaObject::connectSlotsByName(this);
}

PresetsDialog::~PresetsDialog() = default;

QString PresetsDialog::presetsFilter()
{
    return dialogText("Presets", "presets") + QStringLiteral(" (*.presets)");
}

// Rebuilds the list with every entry ticked, so earlier ticks do not survive another show event.
// For import, names() opens the file chooser from here.
void PresetsDialog::showEvent(QShowEvent* event)
{
    {
        // Without the block each new tick would emit itemChanged and recount the list; one
        // updateSelectAll() afterwards does it for all items.
        const QSignalBlocker block(lsPresets_);
        lsPresets_->clear();
        for (const QString& name : names()) {
            auto* item = new QListWidgetItem(name, lsPresets_);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Checked);
        }
    }
    updateSelectAll();
    FileOptionsDialog::showEvent(event);
    // Nothing to choose from, for instance after a cancelled file choice or when there are no user
    // presets to export. The reject is posted so that it runs after this show event has been
    // handled.
    if (lsPresets_->count() == 0)
        QTimer::singleShot(0, this, SLOT(reject()));
}

// Derives the select-all box and OK from the item ticks. With three items, two ticked give a
// partial mark and an enabled OK; none ticked gives an empty box and a disabled OK.
void PresetsDialog::updateSelectAll()
{
    int checked = 0;
    const int n = lsPresets_->count();
    for (int i = 0; i < n; ++i)
        checked += lsPresets_->item(i)->checkState() == Qt::Checked;
    // The third state is switched off for a uniform list, so that a click toggles between all and
    // none. The other branch needs no counterpart, since setCheckState(PartiallyChecked) turns the
    // third state on itself.
    if (n == 0 || checked == 0 || checked == n) {
        ckGlobal_->setTristate(false);
        ckGlobal_->setCheckState(n > 0 && checked == n ? Qt::Checked : Qt::Unchecked);
    } else {
        ckGlobal_->setCheckState(Qt::PartiallyChecked);
    }
    btnOk_->setEnabled(checked > 0);
}

// Runs after the click has already moved the box to its next state, and only for user clicks: the
// setCheckState() calls in updateSelectAll() do not emit clicked.
void PresetsDialog::on_ckGlobal_clicked()
{
    Qt::CheckState state = ckGlobal_->checkState();
    btnOk_->setEnabled(state != Qt::Unchecked);
    // A mixed list leaves the third state on, and the blocked signals below keep updateSelectAll()
    // from clearing it. Successive clicks then give checked, unchecked, partial; that partial is
    // turned into checked here, as "select part" means nothing as a command.
    if (state == Qt::PartiallyChecked) {
        ckGlobal_->setCheckState(Qt::Checked);
        ckGlobal_->setTristate(false);
        state = Qt::Checked;
    }
    const QSignalBlocker block(lsPresets_);
    for (int i = 0; i < lsPresets_->count(); ++i)
        lsPresets_->item(i)->setCheckState(state);
}

void PresetsDialog::on_lsPresets_itemChanged(QListWidgetItem*)
{
    updateSelectAll();
}

// Collects the ticked names in list order. The dialog closes as accepted whatever apply() did, so
// its result does not tell whether a file was written.
void PresetsDialog::on_btnOk_clicked()
{
    QStringList checked;
    for (int i = 0; i < lsPresets_->count(); ++i)
        if (lsPresets_->item(i)->checkState() == Qt::Checked)
            checked << lsPresets_->item(i)->text();
    apply(checked, btnReplace_->isChecked(), chkDeleteAll_->isChecked());
    accept();
}

// A remembered "/home/u/sets/a.presets" gives "/home/u/sets"; with nothing remembered, the
// writable user preset location is used.
QString PresetsDialog::lastPresetsDir()
{
    const QString path = panelSetting(kLastPathKey).toString();
    if (!path.isEmpty())
        return QFileInfo(path).absolutePath();
    return Locations::writable(Locations::Kind::UserPresets);
}

// ---- export

ExportPresetsDialog::ExportPresetsDialog(Presets* presets, QWidget* parent) : PresetsDialog(presets, false, parent) {}

// Built-in keys are left out. A null preset list gives no names, which makes showEvent() close the
// dialog.
QStringList ExportPresetsDialog::names()
{
    QStringList out;
    if (presets_)
        for (const QString& key : presets_->keys())
            if (!Presets::isBuiltInKey(key))
                out << key;
    return out;
}

// For example " Soft.. " becomes "Soft" and then "Soft.presets", while "Soft.PRESETS" keeps its
// ending. A name made only of dots ends up empty, which the callers treat like a cancelled choice.
QString ExportPresetsDialog::normalizeSavePath(QString path)
{
    path = path.trimmed();
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    if (path.isEmpty())
        return path;
    if (!path.toLower().endsWith(QLatin1String(".presets")))
        path += QStringLiteral(".presets");
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString ExportPresetsDialog::askSaveFile(const QString& defaultName)
{
    QString folder = lastPresetsDir();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    const QString chosen =
        choosePanelFile(true, this, dialogText("PresetsDialogUIClass", "Export presets"), folder + defaultName, presetsFilter());
    if (chosen.isEmpty())
        return QString();
    const QString path = normalizeSavePath(chosen);
    // Remembered before anything is written, so the folder is offered again even if the export
    // then fails.
    if (!path.isEmpty())
        setPanelSetting(kLastPathKey, path);
    return path;
}

void ExportPresetsDialog::apply(const QStringList& names, bool, bool)
{
    if (!presets_)
        return;
    const QString path = askSaveFile(QStringLiteral("%1_exported").arg(presets_->name()));
    if (path.isEmpty())
        return;
    QByteArray xml;
    {
        // The store works on the xml buffer through a pointer. It is synced and destroyed at the
        // end of this block, before writeStore() reads the bytes.
        SettingsXML store(&xml, false);
        presets_->saveToXml(store, names);
        store.setValue(QStringLiteral("~"), 0); // a document even when nothing was written
        store.remove(QStringLiteral("~"));
        store.sync();
    }
    QString error;
    if (!Presets::writeStore(path, xml, &error)) {
        qCWarning(lcKernel).noquote() << QStringLiteral("SettingsXML::sync(%1): %2").arg(path, error);
        panelMessageBox(QMessageBox::Critical, this,
                        dialogText("DocumentFilters", "The presets file \"%1\" could not be written: %2").arg(path, error),
                        QMessageBox::Ok);
    }
}

// ---- import

ImportPresetsDialog::ImportPresetsDialog(Presets* presets, QWidget* parent, const QString& filePath)
    : PresetsDialog(presets, true, parent), filePath_(filePath)
{
}

// Cancelling returns an empty string and leaves both filePath_ and the remembered path as they
// were.
QString ImportPresetsDialog::askOpenFile()
{
    QString chosen =
        choosePanelFile(false, this, dialogText("PresetsDialogUIClass", "Import presets"), lastPresetsDir(), presetsFilter());
    if (!chosen.isEmpty()) {
        chosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
        setPanelSetting(kLastPathKey, chosen);
        // names() and the later apply() both read this path, so the ticked names and the imported
        // presets refer to the same file.
        filePath_ = chosen;
    }
    return chosen;
}

QStringList ImportPresetsDialog::names()
{
    QStringList out;
    if (!presets_ || askOpenFile().isEmpty())
        return out;
    QByteArray data;
    bool found = false;
    // found stays false both when the file cannot be read and when it holds no presets for this
    // effect, so both end in the message below.
    if (Presets::readBounded(filePath_, data, nullptr)) {
        SettingsXML store(&data, true);
        found = presets_->readNames(store, out);
    }
    if (!found)
        panelMessageBox(QMessageBox::Critical, this, dialogText("DocumentFilters", "The presets file is designed for another effect"),
                        QMessageBox::Ok);
    return out;
}

void ImportPresetsDialog::apply(const QStringList& names, bool replace, bool deleteAll)
{
    QByteArray data;
    // The file is read again because names() keeps only its path. A failed read returns before
    // importPresets(), so "Delete all" removes nothing in that case.
    if (!presets_ || !Presets::readBounded(filePath_, data, nullptr))
        return;
    SettingsXML store(&data, true);
    presets_->importPresets(store, names, replace, deleteAll);
}

} // namespace Orvik::Document
