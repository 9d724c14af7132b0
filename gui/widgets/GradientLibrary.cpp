/*
 * Keeps a collection of named gradients, shows them as strips in a list, and stores the user's own
 * in the settings or in exchange files. m_library holds name and gradient under an id, and a list
 * row carries the same id: negative ids are built-in presets, ids from 0 up belong to the user. An
 * edit changes m_library, then calls save, then emits signals; reload brings the settings back in
 * when their timestamp differs. The library widgets share one Signaller, through which New and
 * Delete make the others reload.
 */
#include "gui/widgets/GradientLibrary.h"

#include "app/Locations.h"
#include "app/OrvikApplication.h"
#include "gui/OrvikMessageBox.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/GradientLibraryFile.h"
#include "gui/widgets/GradientStrip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <mutex>

// The built-in gradients ship inside the library too, for an installation
// without a presets folder, beside the buttons' pictures. Q_INIT_RESOURCE
// must stay outside namespaces.
static void initGradientResources()
{
    // The constructor and loadPresets both come here, and the flag keeps the registration to a
    // single run.
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(gradient_presets);
        Q_INIT_RESOURCE(gradient_pictures);
    });
}

namespace Orvik::GUI {

using DataStorage::GradientData;

namespace {

// Counts the living library widgets: the first creates the shared Signaller and the last deletes
// it. The counter has no lock, so it relies on widgets living in the GUI thread.
int s_instances = 0;
Signaller* s_signaller = nullptr;

QString gradientText(const char* text)
{
    return QCoreApplication::translate("Gradient", text);
}

QString newGradientName()
{
    return gradientText("New Gradient");
}

SettingsGroupRW gradientGroup()
{
    return OrvikApplication::instance()->settingsGroup(QStringLiteral("Gradient"));
}

// Compares what the gradients show, not their names. Positions may differ by up to 1e-6, which
// absorbs float rounding from writing and reading; flags, opacity and smoothness must match
// exactly.
bool sameGradient(const GradientData& a, const GradientData& b)
{
    if (a.stops.size() != b.stops.size() || a.smoothness != b.smoothness)
        return false;
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const auto& s = a.stops[i];
        const auto& t = b.stops[i];
        if (std::fabs(s.position - t.position) > 1e-6f || s.colorEnabled != t.colorEnabled ||
            s.opacityEnabled != t.opacityEnabled || s.opacity != t.opacity || !s.color.isEqual(t.color, false))
            return false;
    }
    return true;
}

// "Sky (2)" → "Sky (3)", "Sky" → "Sky (1)".
QString derivedName(const QString& name)
{
    static const QRegularExpression numbered(QStringLiteral("\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = numbered.match(name);
    bool ok = false;
    const qulonglong n = m.hasMatch() ? m.captured(1).toULongLong(&ok) : 0;
    // Covers a name without a number, one with too many digits for 64 bits, and the largest
    // number, which would wrap to 0 when raised. Such a name is kept whole and gets a new suffix.
    if (!ok || n == ULLONG_MAX)
        return name + QStringLiteral(" (1)");
    QString derived = name;
    // Replaces the digits alone, so the brackets stay. Leading zeros are lost: "Sky (009)" becomes
    // "Sky (10)".
    derived.replace(m.capturedStart(1), m.capturedLength(1), QString::number(n + 1));
    return derived;
}

void criticalBox(QWidget* parent, const char* text, const QString& path, const QString& error)
{
    // Path and error go into one arg call, so a "%2" that happens to be in the path is not taken
    // for a placeholder.
    OrvikMessageBox::critical(parent, QCoreApplication::translate("Gradient", "Gradients Library"),
                              gradientText(text).arg(path, error), QMessageBox::Ok);
}

} // namespace

// Null before the first library widget is created and after the last one is gone.
Signaller* GradientLibrary::signaller()
{
    return s_signaller;
}

GradientsDelegate::GradientsDelegate(GradientLibrary* library) : QAbstractItemDelegate(library), m_library(library) {}

// Fills the row with the base or highlight colour and draws the strip inside it, so a selected row
// shows as a frame around its gradient. The frame is 2 pixels wide at scale 1 and 3 at scale 1.5.
// The gradient is looked up by the row's id, so the row holds no copy that could grow stale.
void GradientsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const bool enabled = option.state & QStyle::State_Enabled;
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QPalette::ColorRole role = (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base;
    painter->fillRect(option.rect, option.palette.brush(group, role).color());
    const GradientData gradient = m_library->gradient(index.data(Qt::UserRole).toInt());
    const int d = int(std::lround(2.0 * Style::scale()));
    drawGradientStrip(*painter, m_library, gradient, option.rect.adjusted(d, d, -d, -d), enabled);
    painter->restore();
}

// A size stored on the row takes precedence, and a stored value that is no size gives an invalid
// QSize. Otherwise the row asks for 100 by 20 pixels times the scale, such as 150 by 30 at 1.5.
QSize GradientsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return hint.canConvert<QSize>() ? hint.toSize() : QSize();
    const double s = Style::scale();
    return QSize(int(std::lround(100 * s)), int(std::lround(20 * s)));
}

// Builds an empty library: the gradients arrive later, through Update or ReloadLib.
GradientLibrary::GradientLibrary(QWidget* parent) : QWidget(parent)
{
    setupForm();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    Style::setButtonShape(m_list->verticalScrollBar(), "ScrollMini");
    m_delegate = new GradientsDelegate(this);
    m_list->setItemDelegate(m_delegate);
    connect(m_list, &QListWidget::itemClicked, this, &GradientLibrary::OnItemChanged);

    m_name = newGradientName();
    m_nameEdit->setText(m_name);
    // Typing updates m_name at once, while the return key applies the name to the selected
    // gradient.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &GradientLibrary::OnEditFinished);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &GradientLibrary::OnNameChanged);

    initGradientResources();
    Style::setWidgetShape(m_btnNew, "components/add", "None");
    Style::setWidgetShape(m_btnExport, "components/save", "None");
    Style::setWidgetShape(m_btnImport, "components/load", "None");
    Style::setWidgetShape(m_btnDelete, "components/delete", "None");
    connect(m_btnNew, &QToolButton::clicked, this, &GradientLibrary::OnNewClicked);
    connect(m_btnExport, &QToolButton::clicked, this, &GradientLibrary::OnExportClicked);
    connect(m_btnImport, &QToolButton::clicked, this, &GradientLibrary::OnImportClicked);
    connect(m_btnDelete, &QToolButton::clicked, this, &GradientLibrary::OnDeleteClicked);

    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &GradientLibrary::Retranslate);

    if (s_instances++ == 0)
        s_signaller = new Signaller;
    // This widget also receives its own notify; the timestamp check in reload makes that call
    // return early after a save.
    connect(s_signaller, &Signaller::notify, this, &GradientLibrary::ReloadLib);
    updateDeleteButton();
}

GradientLibrary::~GradientLibrary()
{
    if (--s_instances == 0) {
        delete s_signaller;
        s_signaller = nullptr;
    }
}

void GradientLibrary::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GradientLibrary"));
    resize(642, 428);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(2);
    m_verticalLayout->setContentsMargins(0, 2, 0, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("gradientList"));
    m_verticalLayout->addWidget(m_list);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_verticalLayout->addWidget(m_nameEdit);
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(5);
    auto button = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_btnNew = button("btnNew");
    m_btnDelete = button("btnDelete");
    m_btnImport = button("btnImport");
    m_btnExport = button("btnExport");
    m_horizontalLayout->addWidget(m_btnNew);
    m_horizontalLayout->addWidget(m_btnDelete);
    m_horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_horizontalLayout->addWidget(m_btnImport);
    m_horizontalLayout->addWidget(m_btnExport);
    m_verticalLayout->addLayout(m_horizontalLayout);
    // Comes last because it sets texts on the buttons created above.
    Retranslate();
}

void GradientLibrary::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("GradientLibrary", "Form"));
    m_btnNew->setToolTip(QCoreApplication::translate("GradientLibrary", "New Gradient"));
    m_btnDelete->setToolTip(QCoreApplication::translate("GradientLibrary", "Delete Gradient"));
    m_btnImport->setToolTip(QCoreApplication::translate("GradientLibrary", "Import Library"));
    m_btnExport->setToolTip(QCoreApplication::translate("GradientLibrary", "Export Library"));
    for (QToolButton* b : {m_btnNew, m_btnDelete, m_btnImport, m_btnExport})
        b->setText(QString());
}

// Gives NewId when no row is current, which Update takes as nothing to select again.
int GradientLibrary::currentId() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : NewId;
}

// Setting the text runs OnEditFinished, so m_name has to hold the new name before this is called.
void GradientLibrary::showName()
{
    m_nameEdit->setText(m_name);
}

// Built-in gradients have negative ids and cannot be deleted, so the button needs a current row
// with an id from 0 up.
void GradientLibrary::updateDeleteButton()
{
    const QListWidgetItem* item = m_list->currentItem();
    m_btnDelete->setEnabled(!m_library.empty() && item && item->data(Qt::UserRole).toInt() >= 0);
}

// Empties rows and entries together, since each row refers to an entry by id. Numbering starts at
// 0 again.
void GradientLibrary::clearLibrary()
{
    m_list->clear();
    m_library.clear();
    m_nextId = 0;
}

// Adds a row and its entry under the same id. With NewId the next free user id is taken; an empty
// name is replaced by one made from the name field. With select the new row becomes current and
// its name is shown.
void GradientLibrary::addGradient(const GradientData& gradient, const QString& name, bool select, int id)
{
    // One row per id: a listed id, or one whose successor would overflow,
    // is given a new one.
    if (id != NewId && (m_library.count(id) || id == INT_MAX))
        id = NewId;
    auto* item = new QListWidgetItem(m_list);
    const QListWidgetItem* current = m_list->currentItem();
    QString base;
    if (current) {
        const auto it = m_library.find(current->data(Qt::UserRole).toInt());
        if (it != m_library.end())
            base = it->second.name;
    }
    // Keeps m_nextId above the user ids in use: adding id 7 to an empty library makes 8 the next
    // one. Negative built-in ids leave it alone.
    if (id == NewId)
        id = m_nextId++;
    else if (id >= 0)
        m_nextId = std::max(m_nextId, id + 1);
    item->setData(Qt::UserRole, id);
    QString entryName = name;
    // When the field still shows the current row's name, a number is added to tell the two apart,
    // so "Sky" gives "Sky (1)". A name typed by the user is taken as it is.
    if (entryName.isEmpty())
        entryName = base == m_name ? derivedName(m_name) : m_name;
    item->setData(Qt::ToolTipRole, entryName);
    m_library[id] = Entry{entryName, gradient};
    if (select) {
        m_list->setCurrentItem(item);
        m_name = entryName;
        showName();
        updateDeleteButton();
    }
}

// Prefers the presets file of the installation and falls back to the copy in the resources, which
// must be registered before the path is opened.
void GradientLibrary::loadPresets()
{
    QString path = Locations::dir(Locations::Kind::OrvikPresets, QStringLiteral("gradient.presets"));
    if (!QFile::exists(path)) {
        initGradientResources();
        path = QStringLiteral(":/presets/gradient.presets");
    }
    loadFile(path, true);
}

// Returns true when the file could be opened, whatever number of gradients it held. A missing
// built-in file gives false without a message, since the user did not ask for it.
bool GradientLibrary::loadFile(const QString& path, bool builtin)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (!builtin)
            criticalBox(this, "Cannot read file %1:\n%2.", path, file.errorString());
        return false;
    }
    addEntries(readGradientLibrary(file), builtin);
    return true;
}

// Adds what a file held, following different id rules for presets and for a user's file. A user id
// from 0 up is passed on, and addGradient replaces it if it is taken.
void GradientLibrary::addEntries(const std::vector<GradientFileEntry>& entries, bool builtin)
{
    for (const GradientFileEntry& entry : entries) {
        int id = entry.id;
        if (builtin) {
            // Built-in ids 0..999 become -1000..-1.
            if (id < 0 || id >= 1000 || m_library.count(id - 1000))
                continue;
            // Moves presets out of the user's range: id 0 becomes -1000, 5 becomes -995 and 999
            // becomes -1.
            id -= 1000;
        } else if (id < 0) {
            // An exported built-in: the same one listed already is not added
            // twice; anything else becomes a user gradient.
            const auto it = m_library.find(id);
            if (it != m_library.end() && it->second.name == entry.name &&
                sameGradient(it->second.gradient, entry.gradient))
                continue;
            id = NewId;
        }
        addGradient(entry.gradient, entry.name, false, id);
    }
}

// Writes the user's gradients to the settings, replacing the stored set. Built-in ones are skipped
// because reload takes them from the presets file.
void GradientLibrary::save()
{
    SettingsGroupRW group = gradientGroup();
    SettingsGroupRW library(group, QStringLiteral("GradientLibrary"));
    // Other libraries reload on a changed value: a second save within the
    // same second still stores a new one.
    const quint32 stored = library.value(QStringLiteral("Timestamp"), 0).toUInt();
    const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
    // The stamp has to differ from both the stored and the loaded one. With both at 1000, a save
    // at second 1000 stores 1001, and a save at second 1005 stores 1005.
    const quint32 stamp = now > stored && now > m_loadedTimestamp ? now : std::max(stored, m_loadedTimestamp) + 1;
    library.remove(QString());
    // Recording the stamp as loaded keeps this widget from reloading its own save, which would
    // rebuild the list and lose the selection.
    m_loadedTimestamp = stamp;
    m_loadedOnce = true;
    library.setValue(QStringLiteral("Timestamp"), stamp);
    for (const auto& [id, entry] : m_library) {
        if (id < 0)
            continue;
        // The id is padded to five digits, so 7 is stored as Item_00007. Longer ids are written in
        // full, and reload accepts any number of digits.
        SettingsGroupRW item(library, QStringLiteral("Item_%1").arg(id, 5, 10, QLatin1Char('0')));
        item.setValue(QStringLiteral("Name"), entry.name);
        entry.gradient.write(item);
    }
}

// Rebuilds the list from the presets and the settings, unless the stored timestamp is the one
// already loaded. Rebuilding deletes the rows, so item pointers from before the call must not be
// used afterwards.
void GradientLibrary::reload(const SettingsGroupRO& group)
{
    const SettingsGroupRO library(group, QStringLiteral("GradientLibrary"));
    const quint32 stamp = library.value(QStringLiteral("Timestamp"), 0).toUInt();
    // The first call must load even if the stamps agree, as they can when nothing has been stored
    // and the value reads as 0.
    if (m_loadedOnce && stamp == m_loadedTimestamp)
        return;
    m_loadedOnce = true;
    m_loadedTimestamp = stamp;
    clearLibrary();
    loadPresets();
    static const QRegularExpression itemName(QStringLiteral("^Item_(\\d+)$"));
    for (const QString& child : library.childGroups()) {
        const QRegularExpressionMatch m = itemName.match(child);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        int id = m.captured(1).toInt(&ok);
        // Digits too large for an int still name a valid gradient, which then gets a new id.
        if (!ok)
            id = NewId;
        const SettingsGroupRO itemGroup(library, child);
        GradientData gradient;
        // A stored gradient that cannot be read is left out, and the rest still load.
        if (!gradient.read(itemGroup))
            continue;
        // Item_7 and Item_00007 would both give id 7; addGradient then assigns the second one a
        // new id.
        addGradient(gradient, itemGroup.value(QStringLiteral("Name"), QString()).toString(), false, id);
    }
}

void GradientLibrary::ReloadLib()
{
    reload(gradientGroup());
}

// Brings the list up to date and selects the same gradient again by its id. The id is read first
// because reload may delete the rows.
void GradientLibrary::Update()
{
    const int id = currentId();
    reload(gradientGroup());
    if (id == NewId) {
        m_name = newGradientName();
        showName();
    } else {
        OnGradientSelected(id);
    }
}

// An id that is not listed gives m_current, the gradient last set from outside or clicked.
GradientData GradientLibrary::gradient(int id) const
{
    const auto it = m_library.find(id);
    return it != m_library.end() ? it->second.gradient : m_current;
}

// Selects the row with this id and shows its name, without emitting GradientSelected. An id that
// has no row changes nothing.
void GradientLibrary::OnGradientSelected(int id)
{
    for (QListWidgetItem* item : m_list->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchWrap)) {
        if (item->data(Qt::UserRole).toInt() != id)
            continue;
        // Holds back the list's own signals, so selecting from code is not seen as an action of
        // the user.
        const bool was = m_list->blockSignals(true);
        m_list->setCurrentItem(item);
        m_list->blockSignals(was);
        const auto it = m_library.find(id);
        if (it != m_library.end())
            m_name = it->second.name;
        showName();
        updateDeleteButton();
        return;
    }
}

// Takes over a gradient from outside and selects an equal one if the library has it. Otherwise no
// row stays selected and the name field offers the name for a new entry.
void GradientLibrary::setGradient(const GradientData& gradient)
{
    m_current = gradient;
    for (const auto& [id, entry] : m_library) {
        if (sameGradient(entry.gradient, gradient)) {
            OnGradientSelected(id);
            return;
        }
    }
    m_name = newGradientName();
    {
        const bool was = m_list->selectionModel()->blockSignals(true);
        // Resetting the model clears the current row as well as the selection, so currentId gives
        // NewId afterwards.
        m_list->selectionModel()->reset();
        m_list->selectionModel()->blockSignals(was);
    }
    showName();
    updateDeleteButton();
}

// Reacts to a click on a row. m_name and m_current are set before GradientSelected goes out, so a
// receiver that asks this widget already finds the clicked gradient.
void GradientLibrary::OnItemChanged(QListWidgetItem* item)
{
    if (item) {
        const int id = item->data(Qt::UserRole).toInt();
        const auto it = m_library.find(id);
        if (it != m_library.end()) {
            m_name = it->second.name;
            m_current = it->second.gradient;
        }
        emit GradientSelected(id);
    } else {
        m_name = newGradientName();
    }
    showName();
    updateDeleteButton();
}

void GradientLibrary::OnEditFinished()
{
    if (m_nameEdit->text() != m_name)
        m_name = m_nameEdit->text();
    updateDeleteButton();
}

// Applies the typed name on return. A user gradient is renamed in place, while a built-in one
// stays as it is and m_current is added as a new user gradient under that name. Without a current
// row the name just waits in the field for the next New.
void GradientLibrary::OnNameChanged()
{
    if (QListWidgetItem* item = m_list->currentItem()) {
        const int id = item->data(Qt::UserRole).toInt();
        if (id < 0) {
            addGradient(m_current, m_name, true, NewId);
        } else {
            m_library[id].name = m_name;
            item->setData(Qt::ToolTipRole, m_name);
        }
        updateDeleteButton();
        save();
        emit LibraryChanged();
    }
    m_nameEdit->clearFocus();
}

// Adds m_current under a name based on the field and selects it.
void GradientLibrary::OnNewClicked()
{
    addGradient(m_current, QString(), true, NewId);
    save();
    emit LibraryChanged();
    // Other library widgets read the settings when notified, so save has to come first.
    if (s_signaller)
        emit s_signaller->notify();
}

// Deletes the current user gradient after asking; a built-in one is left alone.
void GradientLibrary::OnDeleteClicked()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    const auto it = m_library.find(id);
    if (it == m_library.end() || id < 0)
        return;
    const int answer = OrvikMessageBox::question(this, gradientText("Warning"),
                                                 gradientText("Do you want to delete %1?").arg(it->second.name),
                                                 QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    m_library.erase(it);
    // Deleting the item also takes its row out of the list. The entry is already gone, and the
    // name in the question was read before that.
    delete item;
    updateDeleteButton();
    save();
    emit LibraryChanged();
    if (s_signaller)
        emit s_signaller->notify();
}

// Writes all listed gradients, presets included, with their ids. The negative ids let addEntries
// recognise the presets on import and skip those already listed.
bool GradientLibrary::exportFile(const QString& path)
{
    // Stored before writing, so the dialogs offer this path next time even if the export fails.
    gradientGroup().setValue(QStringLiteral("lastGradientsLibraryFile"), path);
    std::vector<GradientFileEntry> entries;
    for (const auto& [id, entry] : m_library)
        entries.push_back(GradientFileEntry{id, entry.name, entry.gradient});
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        writeGradientLibrary(file, entries);
        // QSaveFile writes to a temporary file and replaces the target here, so a failed export
        // leaves an existing file as it was.
        if (file.commit())
            return true;
    }
    criticalBox(this, "Cannot write file %1:\n%2.", path, file.errorString());
    return false;
}

QString GradientLibrary::backupPath() const
{
    if (!m_backupPath.isEmpty())
        return m_backupPath;
    return QDir(Locations::writable(Locations::Kind::UserPresets))
        .filePath(QStringLiteral("GradientLibrary-backup.gradlib"));
}

// Replaces the user's gradients with those from a file. Reading and the backup come first, and
// either can still end the call with the library unchanged; from clearLibrary on the change is
// made and saved.
bool GradientLibrary::importFile(const QString& chosen)
{
    QString path = chosen;
    // A missing ending is added, so "sky" becomes "sky.gradlib", while "SKY.GRADLIB" is kept.
    if (!path.endsWith(QStringLiteral(".gradlib"), Qt::CaseInsensitive))
        path += QStringLiteral(".gradlib");
    // Filled in a block of its own, so the source file is closed before the backup may replace the
    // same file.
    std::vector<GradientFileEntry> imported;
    {
        // Read first: the file may be the backup written below.
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            criticalBox(this, "Cannot read file %1:\n%2.", path, source.errorString());
            return false;
        }
        imported = readGradientLibrary(source);
    }
    // The import replaces every user gradient: keep them in a file the
    // user can import again, and change nothing when that fails.
    std::vector<GradientFileEntry> previous;
    for (const auto& [id, entry] : m_library)
        if (id >= 0)
            previous.push_back(GradientFileEntry{id, entry.name, entry.gradient});
    // Without user gradients there is nothing to keep, and an earlier backup is not overwritten
    // with an empty one.
    if (!previous.empty()) {
        const QString backup = backupPath();
        QSaveFile file(backup);
        bool written = false;
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            writeGradientLibrary(file, previous);
            written = file.commit();
        }
        if (!written) {
            criticalBox(this, "Cannot write file %1:\n%2.", backup, file.errorString());
            return false;
        }
    }
    clearLibrary();
    m_name = newGradientName();
    showName();
    updateDeleteButton();
    // The presets must be listed before the imported entries, because addEntries compares exported
    // presets with them to avoid adding them twice.
    loadPresets();
    addEntries(imported, false);
    gradientGroup().setValue(QStringLiteral("lastGradientsLibraryFile"), path);
    save();
    emit LibraryChanged();
    return true;
}

void GradientLibrary::OnExportClicked()
{
    const QString last = gradientGroup().value(QStringLiteral("lastGradientsLibraryFile"), QString()).toString();
    const QString filter = gradientText("Gradients Library Files") + QStringLiteral(" (*.gradlib)");
    const QString path = QFileDialog::getSaveFileName(this, gradientText("Export Gradients Library"), last, filter);
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        exportFile(path);
}

void GradientLibrary::OnImportClicked()
{
    const QString last = gradientGroup().value(QStringLiteral("lastGradientsLibraryFile"), QString()).toString();
    const QString filter = gradientText("Gradients Library Files") + QStringLiteral(" (*.gradlib)");
    const QString path = QFileDialog::getOpenFileName(this, gradientText("Import Gradients Library"), last, filter);
    if (!path.isEmpty())
        importFile(path);
}

} // namespace Orvik::GUI
