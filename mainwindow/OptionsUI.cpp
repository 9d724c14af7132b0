/*
 * Fills the options dialog from the run's settings and writes them back when OK is pressed. The
 * constructor loads the controls and builds the hot-key tables, and the first showEvent opens the
 * boxes that were left open. on_btnOk_clicked stores the controls, moves the tables into the
 * hot-key entries and ends in accept, which saves those entries. The settings are opened anew each
 * time they are needed; without a store the controls start from their defaults.
 */
#include "mainwindow/OptionsUI.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/HotkeyEditor.h"
#include "mainwindow/Hotkeys.h"
#include "mainwindow/WindowServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>


namespace {

// The same group as the hot keys: saveHotkeys removes only its context subgroups, so the box
// states survive it.
const QString kOptionsBoxesGroup = QStringLiteral("Hotkeys");
const QString kOptionsDefaultHints = QStringLiteral("right");

struct OptionsHintsEntry {
    const char* text;
    const char* data;
};
// The text is only marked for translation here and translated when the combo is filled; data is
// what the settings store, so changing it orphans stored choices.
const OptionsHintsEntry kOptionsHintsEntries[] = {
    {QT_TRANSLATE_NOOP("OptionsUIClass", "Under Settings Panel"), "right"},
    {QT_TRANSLATE_NOOP("OptionsUIClass", "Under Image Window"), "left"},
    {QT_TRANSLATE_NOOP("OptionsUIClass", "Hide"), "hide"},
};

} // namespace

OptionsUI::OptionsUI(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    const std::unique_ptr<Orvik::SettingsGroupRW> root = Orvik::MainWindow::openRootSettings();
    const auto read = [&root](const QString& key, const QVariant& fallback) {
        return root ? root->value(key, fallback) : fallback;
    };

    Orvik::Style::setButtonShape(tabWidget, "BorderNone");
    tabWidget->setCurrentIndex(0);

    // The combos are hidden yet still filled below, because on_btnOk_clicked writes their current
    // values.
    for (QWidget* w : {static_cast<QWidget*>(styleCombo), static_cast<QWidget*>(themeLabel),
                       static_cast<QWidget*>(scaleCombo), static_cast<QWidget*>(scaleLabel)})
        w->hide();
    if (OrvikApplication* app = OrvikApplication::instance())
        app->fillLanguageCombo(langCombo);
    Orvik::Style::fillStyleCombo(styleCombo);
    Orvik::Style::fillScaleCombo(scaleCombo);
    initialStyle = styleCombo->currentData().toString();
    initialScale = scaleCombo->currentData().toDouble();

    const bool zoom100 = read(QStringLiteral("InitZoom"), false).toBool();
    (zoom100 ? btnZoom100 : btnZoomFit)->setChecked(true);

    const QString hints = read(QStringLiteral("showHints"), kOptionsDefaultHints).toString();
    hintsCombo->setIconSize(QSize(0, 0));
    for (const OptionsHintsEntry& entry : kOptionsHintsEntries)
        hintsCombo->addItem(QCoreApplication::translate("OptionsUIClass", entry.text), QString::fromLatin1(entry.data));
    // An unknown stored value selects nothing; OK then writes it empty.
    hintsCombo->setCurrentIndex(hintsCombo->findData(hints, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));

    chkLockTopPanel->setChecked(read(QStringLiteral("Topbar/LockPanel"), true).toBool());

    hotkeyEditor = new Orvik::MainWindow::HotkeyEditor(this);
    // The numbers are the group ids of the entries, not the indexes in boxStates, which only order
    // the boxes.
    hotkeyEditor->build({{1, boxCommonTopPanel}, {2, boxCommonToolPanel}, {3, boxCommonOther}, {4, boxManualMode}});

    frameHints->setPalette(QApplication::style()->standardPalette());
}

OptionsUI::~OptionsUI()
{
    // Whether accepted or not, the next dialog shows the boxes as left.
    const std::unique_ptr<Orvik::SettingsGroupRW> root = Orvik::MainWindow::openRootSettings();
    if (!root)
        return;
    Orvik::SettingsGroupRW group(*root, kOptionsBoxesGroup);
    for (const auto& [index, state] : boxStates()) {
        (void)index;
        group.setValue(QLatin1String(state.key), state.box->isExpanded());
    }
}

std::map<int, OptionsUI::BoxState> OptionsUI::boxStates() const
{
    // With nothing stored only the top panel box opens; the others default to closed.
    return {
        {0, {boxCommonTopPanel, "boxCTopExpanded", true}},
        {1, {boxCommonToolPanel, "boxCTooExpanded", false}},
        {2, {boxCommonOther, "boxCOthExpanded", false}},
        {3, {boxManualMode, "boxManuExpanded", false}},
    };
}

void OptionsUI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shownOnce)
        return;
    // Later shows leave the boxes as the user has set them.
    shownOnce = true;
    const std::unique_ptr<Orvik::SettingsGroupRW> root = Orvik::MainWindow::openRootSettings();
    for (const auto& [index, state] : boxStates()) {
        (void)index;
        const bool expanded = root ? Orvik::SettingsGroupRO(*root, kOptionsBoxesGroup)
                                         .value(QLatin1String(state.key), state.expandedByDefault)
                                         .toBool()
                                   : state.expandedByDefault;
        // Expanding through the header's own path sizes the box's content.
        if (expanded && !state.box->isExpanded()) {
            QToolButton* header = state.box->expanderButton();
            // Runs once the event loop is reached again, after this show event; header as context
            // drops the click if it is destroyed first.
            QTimer::singleShot(0, header, [header] { header->click(); });
        }
    }
}

void OptionsUI::on_btnOk_clicked()
{
    const std::unique_ptr<Orvik::SettingsGroupRW> root = Orvik::MainWindow::openRootSettings();
    if (OrvikApplication* app = OrvikApplication::instance()) {
        const QString language = langCombo->currentData().toString();
        // With no language selected the current one stays.
        if (!language.isEmpty())
            app->switchLanguage(language);
    }

    const QString style = styleCombo->currentData().toString();
    const double scale = scaleCombo->currentData().toDouble();
    if (const std::unique_ptr<Orvik::SettingsGroupRW> top = Orvik::MainWindow::openStyleSettings()) {
        top->setValue(QStringLiteral("Style"), style);
        top->setValue(QStringLiteral("UIScale"), scale);
    }
    // The style is rebuilt only on a change; the exact comparison of scales works because both
    // come from the same combo's data.
    if (style != initialStyle || scale != initialScale)
        Orvik::Style::setScale(Orvik::Style::createStyle(style), scale);

    if (root) {
        root->setValue(QStringLiteral("InitZoom"), btnZoom100->isChecked());
        root->setValue(QStringLiteral("showHints"), hintsCombo->currentData().toString());
        root->setValue(QStringLiteral("Topbar/LockPanel"), chkLockTopPanel->isChecked());
    }
    // Must precede accept, which saves the entries; otherwise the old keys would be written.
    hotkeyEditor->applyTables();
    accept();
}

void OptionsUI::on_btnCancel_clicked()
{
    // Table edits are dropped, since they have not reached the entries; the destructor still saves
    // the box states.
    reject();
}

void OptionsUI::on_btnReset_clicked()
{
    // Default acts on the visible tab: on any but the first it restores the hot keys and leaves
    // the other options alone.
    if (tabWidget->currentIndex() != 0) {
        hotkeyEditor->resetToDefaults();
        return;
    }
    const int style = styleCombo->findData(Orvik::Style::defaultStyleName(), Qt::UserRole,
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If the default style is not in the list, findData gives -1 and the current choice stays.
    if (style >= 0)
        styleCombo->setCurrentIndex(style);
    scaleCombo->setCurrentIndex(0);
    // This and the two settings below match the fallbacks the constructor reads with, so keep both
    // in step.
    btnZoomFit->setChecked(true);
    hintsCombo->setCurrentIndex(hintsCombo->findData(kOptionsDefaultHints));
    chkLockTopPanel->setChecked(true);
}

void OptionsUI::accept()
{
    Orvik::MainWindow::saveHotkeys();
    QDialog::accept();
}
