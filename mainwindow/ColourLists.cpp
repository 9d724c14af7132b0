/*
 * Carries changes to the Keep and Drop colours into both the tree and the tool list within one
 * call. Picks come through addColor, user edits through itemChanged and recolor, and stored lists
 * through setParams or load, which share resetList, appendRead and finishRead. UpdateGuard holds
 * listUpdating while entries change, so itemChanged returns at once and each operation must update
 * the tool list itself. Colours are kept and compared as sRGB; convertScreenColor is needed only
 * for the swatches and for what recolor's dialog returns. Preset files use the text form of
 * getParams, settings use lists of values.
 */
#include "mainwindow/ColourLists.h"

#include "app/Locations.h"
#include "app/SettingsGroup.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "mainwindow/ColourPresets.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelFormat.h"
#include "tools/base/DataUtils.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidget>

namespace Orvik::MainWindow {

int listUpdating = 0;

namespace {

// Keys shared by the preset form and the settings groups. Renaming one makes the readers miss that
// value in files and settings already written.
const QString kValue = QStringLiteral("(value)");
const QString kStats = QStringLiteral("(stats)");
const QString kTrans = QStringLiteral("(trans)");
const QString kWeight = QStringLiteral("(weight)");

// A function-local static is built on first use, so a chooser can be set at any time without
// depending on the order in which globals are initialised.
ColourChooser& chooserSlot()
{
    static ColourChooser chooser;
    return chooser;
}

// Holds the list-update flag for one operation, whatever way it ends.
class UpdateGuard {
public:
    // The flag is plain 0 or 1, not a count, so guards must not nest: the end of an inner one
    // would let itemChanged act again while the outer operation is still running.
    UpdateGuard() { listUpdating = 1; }
    ~UpdateGuard() { listUpdating = 0; }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
};

// The sRGB colour the tool list knows, not the swatch, which holds the screen's version and may
// differ from it.
QColor keptColor(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).value<QColor>();
}

bool isTicked(const QTreeWidgetItem* item)
{
    return item->checkState(0) == Qt::Checked;
}

// The colour alone identifies a mark; transition and weight are not compared. Gives the first
// match, or -1.
int indexOf(const QList<MarkColor>& list, const QColor& color)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].color == color)
            return i;
    return -1;
}

MarkColor markOf(const QColor& color, int trans, int weight)
{
    MarkColor mark;
    mark.color = color;
    mark.trans = trans;
    mark.weight = weight;
    return mark;
}

// "r/g/b" with three decimal numbers of 0 to 255; anything else gives an
// invalid colour, which the readers skip.
QColor colorFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only the first three parts count, so "10/20/30/40" reads as 10, 20, 30, while "10/20" is
    // refused.
    if (parts.size() < 3)
        return QColor();
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return QColor();
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// A stored colour as it is; another value converts, else an invalid colour.
QColor colorFromSetting(const QVariant& value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

QStringList splitNumbers(const QVariant& value)
{
    return value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Counterpart of splitNumbers: one number per entry, in tree order and with unticked entries
// included, such as "100;60;100". The positions must line up with the colours written beside them.
QString joinColumn(const QTreeWidget* tree, int column)
{
    QStringList parts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        parts << QString::number(tree->topLevelItem(i)->data(column, Qt::EditRole).toInt());
    return parts.join(QLatin1Char(';'));
}

QString groupName(bool keep)
{
    return keep ? QStringLiteral("Step3/Keep") : QStringLiteral("Step3/Drop");
}

} // namespace

// Each obstacle on the way (no profile manager, a missing profile, equal profiles, no transform)
// ends with the input colour unchanged, so callers need no error path.
QRgb convertScreenColor(QRgb color, bool towardsSrgb, const QWidget* view)
{
    using namespace Orvik::DataStorage;
    cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
    if (!profiles)
        return color;
    const CMM::cProfile::ptr_t srgb = profiles->getProfile(QStringLiteral("*sRGB"));
    const CMM::cProfile::ptr_t screen = profiles->getProfile(cManagerCMM_Profile::screenProfileName(view));
    if (!srgb || !screen || srgb == screen)
        return color;
    // QRgb lies in memory as blue, green, red, alpha.
    static const PixelFormat argb = PixelFormat::argb32();
    const CMM::cProcessing::ptr_t convert = towardsSrgb
                                                ? getColorXForm(argb, screen, argb, srgb, XFormOptions{})
                                                : getColorXForm(argb, srgb, argb, screen, XFormOptions{});
    // One pixel, converted in place: source and destination are the same variable.
    if (convert)
        convert->process(&color, &color, 1);
    return color;
}

void setColourChooser(ColourChooser chooser)
{
    chooserSlot() = std::move(chooser);
}

QString presetProposal(const QString& folder, const QString& windowFileName)
{
    // A name that comes with its folder proposes the name only.
    QString name = QFileInfo(windowFileName).fileName();
    if (name.isEmpty())
        name = QStringLiteral("noname");
    // Only the last extension goes: "shot.v2.psd" proposes "shot.v2.xml". A dot in first place is
    // kept, so ".psd" does not become an empty name.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return folder + QLatin1Char('/') + name + QStringLiteral(".xml");
}

QString presetSavePath(const QString& chosen)
{
    QString path = chosen.trimmed();
    // Trailing dots go before the suffix test, so "look." becomes "look.xml" and "look.xml." is
    // not given a second suffix. The test is case-sensitive: "look.XML" is written as
    // "look.XML.xml".
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    if (!path.endsWith(QStringLiteral(".xml")))
        path += QStringLiteral(".xml");
    return path;
}

ColourLists::ColourLists(QTreeWidget* keep, QTreeWidget* drop, Orvik::DataUtils* data, QWidget* window,
                         const QWidget* screenView, QObject* parent)
    : QObject(parent), m_keep(keep), m_drop(drop), m_data(data), m_window(window), m_screenView(screenView)
{
}

QList<MarkColor>& ColourLists::toolList(bool keep) const
{
    return keep ? m_data->keepColors : m_data->dropColors;
}

// The entry is filled before it belongs to a tree, so setting its data raises no change signal.
// The caller owns it until it is added.
QTreeWidgetItem* ColourLists::makeEntry(bool keep, const QColor& color, bool ticked, const QVariant& trans,
                                        const QVariant& weight) const
{
    auto* item = new QTreeWidgetItem();
    const QColor shown = QColor::fromRgb(convertScreenColor(color.rgba(), false, m_screenView));
    item->setData(0, Qt::DecorationRole, QColor(shown.red(), shown.green(), shown.blue()));
    item->setData(0, Qt::UserRole, color);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    // Only Keep entries get numbers and the editable flag; Drop entries leave columns 1 and 2
    // empty, and their marks take 100 for both.
    if (keep) {
        item->setData(1, Qt::EditRole, trans);
        item->setData(2, Qt::EditRole, weight);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    return item;
}

void ColourLists::addColor(bool keep, const QColor& picked)
{
    // Rebuilt from the three channels to drop alpha and any other colour model. QColor's
    // comparison includes both, so an unnormalised colour could fail to match an equal-looking
    // entry.
    const QColor color(picked.red(), picked.green(), picked.blue());
    QTreeWidget* list = tree(keep);
    QList<MarkColor>& marks = toolList(keep);
    if (list->topLevelItemCount() >= kMaxListColors) {
        showMessageBox(QMessageBox::Information, m_window, m_boxTitle,
                       QCoreApplication::translate("PluginUIClass", "The number of colors is limited by 5"),
                       QMessageBox::Ok);
        return;
    }
    // The mark is added by hand because the guard below keeps itemChanged from doing it when the
    // entry is ticked. The test avoids a second mark when a ticked entry already shows this
    // colour.
    if (indexOf(marks, color) < 0)
        marks.append(markOf(color, 100, 100));
    UpdateGuard guard;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (keptColor(item) == color) {
            item->setCheckState(0, Qt::Checked);
            return;
        }
    }
    QTreeWidgetItem* item = makeEntry(keep, color, true, 100, 100);
    list->addTopLevelItem(item);
    list->setCurrentItem(item);
}

// Expects the entry in question to be unticked or already out of the tree; otherwise the scan
// finds that entry itself and the mark stays.
void ColourLists::forget(QTreeWidget* list, QList<MarkColor>& marks, const QColor& color)
{
    if (indexOf(marks, color) < 0)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (isTicked(item) && keptColor(item) == color)
            return;
    }
    // Backwards, so a removal does not shift the marks still to be checked.
    for (int i = marks.size() - 1; i >= 0; --i)
        if (marks[i].color == color)
            marks.removeAt(i);
}

void ColourLists::deleteSelected(bool keep)
{
    QTreeWidget* list = tree(keep);
    UpdateGuard guard;
    QList<QTreeWidgetItem*> doomed = list->selectedItems();
    if (doomed.isEmpty() && list->currentItem())
        doomed.append(list->currentItem());
    for (int i = doomed.size() - 1; i >= 0; --i) {
        // Taking the entry out first keeps it from counting as a ticked holder of its colour in
        // forget. With two ticked red entries, deleting one leaves the red mark and deleting the
        // second removes it. The call also hands over ownership, hence the delete below.
        QTreeWidgetItem* item = list->takeTopLevelItem(list->indexOfTopLevelItem(doomed[i]));
        if (!item)
            continue;
        const QColor color = keptColor(item);
        forget(list, toolList(keep), color);
        delete item;
    }
}

void ColourLists::clear(bool keep)
{
    // The tree and the tool list are emptied together; marks left behind would have no entry
    // through which the user could remove them.
    UpdateGuard guard;
    tree(keep)->clear();
    toolList(keep).clear();
}

void ColourLists::deleteFocused()
{
    if (m_keep->hasFocus())
        deleteSelected(true);
    if (m_drop->hasFocus())
        deleteSelected(false);
}

void ColourLists::clearFocused()
{
    if (m_drop->hasFocus())
        clear(false);
    if (m_keep->hasFocus())
        clear(true);
}

void ColourLists::itemChanged(QTreeWidget* sender, QTreeWidgetItem* item, int column)
{
    // Drop entries have no numbers, so only their tick column matters. The flag test drops signals
    // caused by this class's own changes.
    if ((sender != m_keep && sender != m_drop) || !item || (sender == m_drop && column != 0) || listUpdating)
        return;
    UpdateGuard guard;
    const bool keep = sender == m_keep;
    const QColor color = keptColor(item);
    const bool ticked = isTicked(item);
    QList<MarkColor>& marks = toolList(keep);
    const int trans = keep ? item->data(1, Qt::EditRole).toInt() : 100;
    const int weight = keep ? item->data(2, Qt::EditRole).toInt() : 100;
    // Numbers edited on an unticked entry stay in the tree alone. They reach the tool list when
    // the entry is ticked: a weight set to 40 while unticked is then appended as 40, provided no
    // mark has that colour yet.
    if (column == 1 || column == 2) {
        const int at = indexOf(marks, color);
        if (ticked && at >= 0) {
            marks[at].trans = trans;
            marks[at].weight = weight;
        }
    } else if (column == 0) {
        if (ticked) {
            if (indexOf(marks, color) < 0)
                marks.append(markOf(color, trans, weight));
        } else {
            // The entry is already unticked here, so the mark survives only if another ticked
            // entry has the same colour.
            forget(sender, marks, color);
        }
    }
}

void ColourLists::recolor(QTreeWidget* sender, QTreeWidgetItem* item, int column)
{
    if ((sender != m_keep && sender != m_drop) || !item || column != 0)
        return;
    // The dialog starts from the swatch, a screen colour, so its answer is a screen colour too and
    // must be converted to sRGB before it is compared or kept.
    const QColor initial = item->data(0, Qt::DecorationRole).value<QColor>();
    const ColourChooser& chooser = chooserSlot();
    const QColor chosen = chooser ? chooser(initial, m_window) : QColorDialog::getColor(initial, m_window, QString());
    if (!chosen.isValid())
        return;
    const QColor converted = QColor::fromRgb(convertScreenColor(chosen.rgba(), true, m_screenView));
    const QColor stored(converted.red(), converted.green(), converted.blue());
    const QColor old = keptColor(item);
    if (stored == old)
        return;
    UpdateGuard guard;
    // The swatch takes the chosen colour directly instead of converting the stored one back, so
    // the user sees exactly what was picked.
    item->setData(0, Qt::DecorationRole, chosen);
    item->setData(0, Qt::UserRole, stored);
    // An unticked entry has no mark of its own; its new colour enters the tool list when it is
    // ticked.
    if (!isTicked(item))
        return;
    QList<MarkColor>& marks = toolList(sender == m_keep);
    const int at = indexOf(marks, old);
    // Another ticked entry still showing the old colour keeps it in the list.
    bool oldStillShown = false;
    for (int i = 0; i < sender->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* other = sender->topLevelItem(i);
        if (other != item && isTicked(other) && keptColor(other) == old)
            oldStillShown = true;
    }
    // Replacing the colour in place keeps the mark's position, transition and weight. If a second
    // ticked entry is still red when this one turns blue, the red mark stays and a blue one is
    // appended.
    if (at >= 0 && !oldStillShown)
        marks[at].color = stored;
    else
        marks.append(markOf(stored, 100, 100));
}

// Writes entries in tree order, unticked ones too. A ticked 255/0/0 and an unticked 0/128/64 give
// "255/0/0;0/128/64", the tick bytes 1 and 0, and for Keep, with default numbers, "100;100" twice.
void ColourLists::getParams(bool keep, QStringList& names, QVariantList& values) const
{
    const QTreeWidget* list = tree(keep);
    QStringList colors;
    QByteArray stats;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        const QColor color = keptColor(item);
        colors << QStringLiteral("%1/%2/%3").arg(color.red()).arg(color.green()).arg(color.blue());
        stats.append(char(isTicked(item) ? 1 : 0));
    }
    names = QStringList{kValue, kStats};
    values = QVariantList{colors.join(QLatin1Char(';')), stats};
    if (keep) {
        names << kTrans << kWeight;
        values << joinColumn(list, 1) << joinColumn(list, 2);
    }
}

// First step of both read paths, so a read replaces the list instead of adding to it, even when
// nothing stored turns out to be usable.
void ColourLists::resetList(bool keep)
{
    UpdateGuard guard;
    tree(keep)->clear();
    toolList(keep).clear();
}

bool ColourLists::appendRead(bool keep, const QColor& color, bool ticked, const QVariant& trans,
                             const QVariant& weight)
{
    QTreeWidget* list = tree(keep);
    // The limit is tested before the colour, and an invalid colour is skipped without using a
    // place. Of seven stored colours with the second unreadable, the first and the third to sixth
    // are taken, and the seventh ends the loop.
    if (list->topLevelItemCount() >= kMaxListColors)
        return false;
    if (!color.isValid())
        return true;
    UpdateGuard guard;
    list->addTopLevelItem(makeEntry(keep, color, ticked, trans, weight));
    // Under the guard the tick does not reach itemChanged, so the mark is added here. Reading in
    // stored order gives the marks the order of the ticked entries.
    if (ticked)
        toolList(keep).append(keep ? markOf(color, trans.toInt(), weight.toInt()) : markOf(color, 100, 100));
    return true;
}

void ColourLists::finishRead(bool keep)
{
    QTreeWidget* list = tree(keep);
    list->expandAll();
    // The first entry becomes current, which also gives deleteSelected a target when nothing is
    // selected. An empty list gets none.
    if (list->topLevelItemCount() > 0) {
        UpdateGuard guard;
        list->setCurrentItem(list->topLevelItem(0));
    }
}

void ColourLists::setParams(bool keep, const QStringList& names, const QVariantList& values)
{
    resetList(keep);
    auto valueOf = [&](const QString& name) {
        const int at = names.indexOf(name);
        return at >= 0 && at < values.size() ? values[at] : QVariant();
    };
    const QStringList colors = valueOf(kValue).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QByteArray stats = valueOf(kStats).toByteArray();
    // Missing tick bytes count as ticked: three colours with the single byte 0 read as 0, 1, 1.
    // The padding also keeps stats.at(i) within range in the loop below.
    if (stats.size() < colors.size())
        stats.append(QByteArray(colors.size() - stats.size(), char(1)));
    QStringList trans, weights;
    if (keep && names.contains(kTrans) && names.contains(kWeight)) {
        trans = splitNumbers(valueOf(kTrans));
        weights = splitNumbers(valueOf(kWeight));
    }
    // Stored numbers are used only if both columns have one per colour. Three colours with
    // "50;60;70" and "80;90" all get 100 and 100, as no number could be matched to its colour with
    // certainty. Drop lists have no columns and end up there too.
    const bool ownColumns = trans.size() == colors.size() && weights.size() == colors.size();
    for (int i = 0; i < colors.size(); ++i) {
        const QVariant t = ownColumns ? QVariant(trans[i].toInt()) : QVariant(100);
        const QVariant w = ownColumns ? QVariant(weights[i].toInt()) : QVariant(100);
        // The index moves on past a skipped colour, so the later ticks and numbers still belong to
        // their own colours.
        if (!appendRead(keep, colorFromText(colors[i]), stats.at(i) != 0, t, w))
            break;
    }
    finishRead(keep);
}

// Reads what save wrote: lists of values, not the joined text of getParams, so the two forms are
// not interchangeable.
void ColourLists::load(const Orvik::SettingsGroupRO& root, bool keep)
{
    resetList(keep);
    const SettingsGroupRO group(root, groupName(keep));
    const QVariantList colors = group.value(kValue).toList();
    const QByteArray stats = group.value(kStats).toByteArray();
    QVariantList trans, weights;
    if (keep) {
        trans = group.value(kTrans).toList();
        weights = group.value(kWeight).toList();
    }
    const bool ownColumns = trans.size() == colors.size() && weights.size() == colors.size();
    for (int i = 0; i < colors.size(); ++i) {
        // Unlike in setParams, a colour without a tick byte comes back unticked.
        const bool ticked = i < stats.size() && stats.at(i) != 0;
        const QVariant t = ownColumns ? QVariant(trans[i].toInt()) : QVariant(100);
        const QVariant w = ownColumns ? QVariant(weights[i].toInt()) : QVariant(100);
        if (!appendRead(keep, colorFromSetting(colors[i]), ticked, t, w))
            break;
    }
    finishRead(keep);
}

void ColourLists::save(const Orvik::SettingsGroupRO& root, bool keep) const
{
    SettingsGroupRW group(root, groupName(keep));
    // Has to come before the setValue calls, which then write the group anew.
    group.remove(QString());
    const QTreeWidget* list = tree(keep);
    QVariantList colors, trans, weights;
    QByteArray stats;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        colors << keptColor(item);
        stats.append(char(isTicked(item) ? 1 : 0));
        trans << item->data(1, Qt::EditRole);
        weights << item->data(2, Qt::EditRole);
    }
    group.setValue(kValue, colors);
    group.setValue(kStats, stats);
    // The two number columns are gathered for both lists but written for Keep alone; load does not
    // look for them under Drop.
    if (keep) {
        group.setValue(kTrans, trans);
        group.setValue(kWeight, weights);
    }
}

// Colour-preset files: the file dialogs, the folder remembered across runs
// and the boxes on failure.
namespace {

PresetFileChooser& presetChooserSlot()
{
    static PresetFileChooser chooser;
    return chooser;
}

// Loading and saving share one remembered folder. The user data folder stands in when the settings
// cannot be opened or no folder has been stored yet.
QString presetFolder()
{
    QString folder;
    if (const std::unique_ptr<SettingsGroupRW> root = openRootSettings())
        folder = root->value(QStringLiteral("LastUsedFolder"), QString()).toString();
    return folder.isEmpty() ? Locations::writable(Locations::Kind::UserData) : folder;
}

void rememberFolder(const QString& path)
{
    if (const std::unique_ptr<SettingsGroupRW> root = openRootSettings())
        root->setValue(QStringLiteral("LastUsedFolder"), QFileInfo(path).absolutePath());
}

QString presetFilter()
{
    return QCoreApplication::translate("Quillmere", "Quillmere preset") + QStringLiteral(" (*.xml)");
}

// The window disabled under a wait cursor while a file is read or written.
class BusyWindow {
public:
    // A null window is allowed; then only the cursor changes.
    explicit BusyWindow(QWidget* window) : m_window(window)
    {
        if (m_window)
            m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the disabled window and the cursor show before the file work blocks the thread.
        // User input is held back, so no click can start another operation in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~BusyWindow()
    {
        // Override cursors form a stack in Qt, so each one set needs exactly one restore. Doing it
        // in the destructor covers early exits as well.
        QApplication::restoreOverrideCursor();
        if (m_window)
            m_window->setEnabled(true);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* m_window;
};

QString choosePresetFile(bool save, QWidget* parent, const QString& caption, const QString& start)
{
    if (const PresetFileChooser& chooser = presetChooserSlot())
        return chooser(save, parent, caption, start, presetFilter());
    return save ? QFileDialog::getSaveFileName(parent, caption, start, presetFilter())
                : QFileDialog::getOpenFileName(parent, caption, start, presetFilter());
}

// The text is looked up in the "QObject" translation context; wording that differs from the
// catalogue entry is shown untranslated.
void presetWarning(QWidget* parent, const char* text)
{
    showMessageBox(QMessageBox::Warning, parent, QCoreApplication::translate("QObject", "Warning"),
                   QCoreApplication::translate("QObject", text), QMessageBox::Ok);
}

} // namespace

void setPresetFileChooser(PresetFileChooser chooser)
{
    presetChooserSlot() = std::move(chooser);
}

void ColourLists::loadPreset()
{
    const QString path = choosePresetFile(false, m_window, QCoreApplication::translate("Quillmere", "Load preset from"),
                                          presetProposal(presetFolder(), m_fileName));
    if (path.isEmpty())
        return;
    // Remembered before the file is read, so the next dialog opens in this folder even if loading
    // fails.
    rememberFolder(path);
    QStringList groups;
    PresetNames names;
    PresetValues values;
    bool read = false;
    {
        // The inner scope ends before the warning, so the box appears with the window enabled and
        // the normal cursor back.
        BusyWindow busy(m_window);
        read = loadPresetFile(path, groups, names, values);
        if (read) {
            // The three lists run in parallel, one position per group, and the shortest sets the
            // end. Unknown groups are passed over, and a list whose group is absent from the file
            // keeps its current entries.
            for (int i = 0; i < groups.size() && i < names.size() && i < values.size(); ++i) {
                if (groups[i] == QLatin1String("Drop Colors"))
                    setParams(false, names[i], values[i]);
                else if (groups[i] == QLatin1String("Keep Colors"))
                    setParams(true, names[i], values[i]);
            }
        }
    }
    if (!read)
        presetWarning(m_window, "Error during preset loading");
}

void ColourLists::savePreset()
{
    const QString chosen = choosePresetFile(true, m_window,
                                            QCoreApplication::translate("Quillmere", "Save current preset as"),
                                            presetProposal(presetFolder(), m_fileName));
    if (chosen.isEmpty())
        return;
    rememberFolder(chosen);
    bool written = false;
    {
        BusyWindow busy(m_window);
        // Position 0 is Drop and position 1 is Keep in all three lists; the getParams calls below
        // must fill the same positions, and loadPreset recognises the groups by these exact names.
        QStringList groups{QStringLiteral("Drop Colors"), QStringLiteral("Keep Colors")};
        PresetNames names{{}, {}};
        PresetValues values{{}, {}};
        getParams(false, names[0], values[0]);
        getParams(true, names[1], values[1]);
        // The file is written under the adjusted name, which can differ from the one chosen:
        // "look" is saved as "look.xml".
        written = savePresetFile(presetSavePath(chosen), groups, names, values);
    }
    if (!written)
        presetWarning(m_window, "Error during preset saving");
}

} // namespace Orvik::MainWindow
