/*
 * Runs the preset row of an effect panel: a combo box of presets with import, export and one
 * action button whose meaning follows mode_. The combo keeps a fixed frame that much of the code
 * counts on: "Default" at index 0, a separator at 1, the presets, and "Custom" last. The panel is
 * reached only through signals wired in connectPanel(): a choice goes out as activatedPreset,
 * current values come back through getParams, and validate lets the panel refuse a preset. A save
 * or delete made here changes the combo first and then the Presets list, with originator set so
 * that this row ignores the resulting signal while other rows on the same list follow it.
 */
#include "panels/presets/PresetsUI.h"

#include "app/OrvikApplication.h"
#include "gui/PopupDialog.h"
#include "gui/style/StyleServices.h"
#include "panels/PanelServices.h"
#include "panels/presets/PresetsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orvik::Document {

// Shared by all rows and set only while one of them runs its own setPreset() or remove(). It
// therefore filters only signals delivered during that call, not queued ones.
PresetsUI* PresetsUI::originator = nullptr;

namespace {

QString uiText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// insertSeparator() marks its items with this accessible description. An index out of range counts
// as no separator.
bool isSeparator(const QComboBox* combo, int index)
{
    return index >= 0 && index < combo->count() && combo->itemData(index, Qt::AccessibleDescriptionRole) ==
                                                         QLatin1String("separator");
}

// The key is kept in UserRole, apart from the visible text, which may be translated. Separators
// have no key and give an empty string.
QString keyAt(const QComboBox* combo, int index)
{
    return combo->itemData(index, Qt::UserRole).toString();
}

// Runs fn with the combo's signals blocked.
template <class Fn> void quietly(QComboBox* combo, Fn fn)
{
    const QSignalBlocker block(combo);
    fn();
}

} // namespace

PresetsUI::PresetsUI(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Presets"));
    resize(265, 48);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    outer->addWidget(label_);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    row->setContentsMargins(0, 1, 0, 4);
    cbPresets_ = new QComboBox(this);
    cbPresets_->setObjectName(QStringLiteral("cbPresets"));
    cbPresets_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbPresets_->setIconSize(QSize(0, 0));
    bnExport_ = new QToolButton(this);
    bnExport_->setObjectName(QStringLiteral("bnExport"));
    bnImport_ = new QToolButton(this);
    bnImport_->setObjectName(QStringLiteral("bnImport"));
    bnCustomAction_ = new QToolButton(this);
    bnCustomAction_->setObjectName(QStringLiteral("bnCustomAction"));
    row->addWidget(cbPresets_);
    row->addWidget(bnExport_);
    row->addWidget(bnImport_);
    row->addWidget(bnCustomAction_);
    outer->addLayout(row);
    // The combo is still empty here, so this sets only the label and the tool tips; the entries
    // come with fillCombo().
    Retranslate();
    if (OrvikApplication* app = OrvikApplication::instance())
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
}

PresetsUI::~PresetsUI()
{
    // Keeps the static from pointing at a destroyed row if a slot deletes this one while its own
    // change is being announced.
    if (originator == this)
        originator = nullptr;
}

// Meant to be called once per selector: the string-based connections would be doubled by a second
// call, and each click would then run its slot twice. The list and the panel slots are connected
// before fillCombo(), which already emits validate for each preset.
void PresetsUI::connectPanel(PresetsUI* selector, Presets* list, QObject* panel, const char* activatedSlot,
                             const char* getParamsSlot, const char* validateSlot)
{
    if (!selector)
        return;
    selector->presets_ = list;
    if (list)
        connect(list, SIGNAL(changed(QString, int)), selector, SLOT(OnPresets_changed(QString, int)));
    // getParams and validate answer through reference arguments, so their slots must have run when
    // emit returns, which a direct connection ensures. With no slot connected, a preset counts as
    // valid and getParams leaves the pointer null.
    if (panel) {
        if (activatedSlot)
            connect(selector, SIGNAL(activatedPreset(QString)), panel, activatedSlot, Qt::DirectConnection);
        if (getParamsSlot)
            connect(selector, SIGNAL(getParams(Presets::Preset::ptr_t&)), panel, getParamsSlot,
                    Qt::DirectConnection);
        if (validateSlot && *validateSlot)
            connect(selector, SIGNAL(validate(bool, const Presets::Preset*, bool&)), panel, validateSlot,
                    Qt::DirectConnection);
    }
    selector->bnImport_->setEnabled(true);
    selector->bnExport_->setEnabled(false);
    selector->bnCustomAction_->setEnabled(false);
    Style::setWidgetShape(selector->bnImport_, "components/load", "None");
    Style::setWidgetShape(selector->bnExport_, "components/save", "None");
    Style::setWidgetShape(selector->bnCustomAction_, "components/add", "None");
    connect(selector->bnImport_, SIGNAL(clicked()), selector, SLOT(OnImport_clicked()));
    connect(selector->bnExport_, SIGNAL(clicked()), selector, SLOT(OnExport_clicked()));
    connect(selector->bnCustomAction_, SIGNAL(clicked()), selector, SLOT(OnBnCustomAction_clicked()));
    // Return in the line edit must not make the combo add the typed text itself; insertUserEntry()
    // places it in key order with its key attached.
    selector->cbPresets_->setInsertPolicy(QComboBox::NoInsert);
    selector->cbPresets_->setDuplicatesEnabled(true);
    selector->fillCombo();
    connect(selector->cbPresets_, SIGNAL(activated(int)), selector, SLOT(OnCbPresets_activated(int)));
    selector->cbPresets_->installEventFilter(selector);
}

// With keys ".A", ".B" and "mine" the result is 0 "Default", 1 separator, 2 ".A", 3 ".B", 4
// separator, 5 "mine", 6 separator, 7 "Custom". Without presets it is "Default", separator,
// "Custom". The selection is lost, so callers that need it restore it by key.
void PresetsUI::fillCombo()
{
    quietly(cbPresets_, [this] {
        cbPresets_->clear();
        cbPresets_->addItem(uiText("DocumentFilters", "Default"), QStringLiteral("Default"));
        cbPresets_->insertSeparator(1);
        int i = 2;
        if (presets_) {
            bool builtIn = false;
            for (const QString& key : presets_->keys()) {
                QString text;
                if (Presets::isBuiltInKey(key)) {
                    text = QCoreApplication::translate("CTX:PresetTexts", key.mid(1).toUtf8().constData());
                    builtIn = true;
                } else {
                    // A separator goes in where the first user key follows a built-in one.
                    if (builtIn) {
                        cbPresets_->insertSeparator(i++);
                        builtIn = false;
                    }
                    text = key;
                }
                cbPresets_->insertItem(i, text, key);
                bool valid = true;
                const Presets::Preset::ptr_t preset = presets_->find(key);
                // True marks the check made while filling; choosing an entry asks again with
                // false. A refused preset is only greyed here and can still be picked, so
                // OnCbPresets_activated() has to handle it.
                emit validate(true, preset.get(), valid);
                if (!valid)
                    cbPresets_->setItemData(i, QApplication::palette().color(QPalette::Disabled, QPalette::Text),
                                            Qt::ForegroundRole);
                ++i;
            }
            // i is still 2 when no preset was added; the separator at index 1 then already stands
            // before "Custom".
            if (i > 2)
                cbPresets_->insertSeparator(i++);
        }
        cbPresets_->insertItem(i, uiText("DocumentFilters", "Custom"), QStringLiteral("Custom"));
        cbPresets_->setMaxVisibleItems(std::min(cbPresets_->count(), 50));
    });
}

// An empty key means "Default", and a key that is not in the combo falls back to "Custom".
// Changing the index emits the combo's signals, so callers wrap this in quietly().
int PresetsUI::selectKey(const QString& key)
{
    int index;
    const int last = cbPresets_->count() - 1;
    if (key.isEmpty() || key == QLatin1String("Default"))
        index = 0;
    else if (key == QLatin1String("Custom"))
        index = last;
    else {
        index = -1;
        for (int i = 1; i < last; ++i)
            if (!isSeparator(cbPresets_, i) && keyAt(cbPresets_, i) == key) {
                index = i;
                break;
            }
        if (index < 0)
            index = last;
    }
    if (cbPresets_->currentIndex() != index)
        cbPresets_->setCurrentIndex(index);
    return index;
}

// Shows a preset chosen elsewhere without emitting activatedPreset, so the panel is not asked to
// load it again. An unknown key lands on "Custom" and keeps the present mode.
void PresetsUI::ActivatePreset(QString key)
{
    quietly(cbPresets_, [&] { selectKey(key); });
    if (key == QLatin1String("Default"))
        setMode(None, false);
    else if (key == QLatin1String("Custom"))
        setMode(Save, true);
    else
        updateMode();
}

// Derives the mode from the selected entry: "Default" and built-in presets offer no action, a user
// preset offers Delete.
void PresetsUI::updateMode()
{
    const int current = cbPresets_->currentIndex();
    // "Custom" keeps its mode: a reload while unsaved values show must not
    // offer to delete "Custom" itself.
    if (current == cbPresets_->count() - 1)
        return;
    if (current <= 0) {
        setMode(None, false);
        return;
    }
    setMode(Presets::isBuiltInKey(keyAt(cbPresets_, current)) ? None : Delete, false);
}

// Sets the mode together with the look of the buttons, and ends name editing if it is on. Delete
// reads the current index, so the entry must be selected before the call.
void PresetsUI::setMode(CustomActionMode newMode, bool selectCustom)
{
    const int last = cbPresets_->count() - 1;
    // The same mode skips the button update and the end of editing; only the selection and the
    // export button are brought up to date.
    if (newMode == mode_) {
        if (selectCustom && cbPresets_->currentIndex() != last)
            quietly(cbPresets_, [&] { cbPresets_->setCurrentIndex(last); });
        bnExport_->setEnabled(hasUserPresets());
        return;
    }
    // An editable combo means a name is being typed. The pop-up gets its keyboard handling back
    // through the event loop, after the current event is done.
    if (cbPresets_->isEditable()) {
        Style::setComboEditable(cbPresets_, false);
        if (auto* popup = qobject_cast<GUI::PopupDialog*>(window()))
            QTimer::singleShot(0, popup, SLOT(SetEnabledKeyboard()));
    }
    mode_ = newMode;
    bnImport_->setEnabled(true);
    bnExport_->setEnabled(hasUserPresets());
    switch (newMode) {
    case None:
        Style::setWidgetShape(bnCustomAction_, "components/add", "None");
        bnCustomAction_->setToolTip(QString());
        bnCustomAction_->setEnabled(false);
        break;
    case Delete: {
        Style::setWidgetShape(bnCustomAction_, "components/delete", "None");
        bnCustomAction_->setToolTip(uiText("DocumentFilters", "Delete custom preset"));
        const int current = cbPresets_->currentIndex();
        bnCustomAction_->setEnabled(!Presets::isBuiltInKey(keyAt(cbPresets_, current)));
        break;
    }
    case Save:
        Style::setWidgetShape(bnCustomAction_, "components/add", "None");
        bnCustomAction_->setToolTip(uiText("DocumentFilters", "Save custom preset"));
        bnCustomAction_->setEnabled(true);
        break;
    case Cancel:
        Style::setWidgetShape(bnCustomAction_, "components/cancel", "None");
        bnCustomAction_->setToolTip(uiText("DocumentFilters", "Cancel save custom preset"));
        bnCustomAction_->setEnabled(true);
        break;
    }
    // Done last and with signals blocked, so moving to "Custom" is not seen as a choice by the
    // user.
    if (selectCustom)
        quietly(cbPresets_, [&] { cbPresets_->setCurrentIndex(cbPresets_->count() - 1); });
}

// Looks at the last preset entry: "Custom" is at n - 1, its separator at n - 2, the preset at n -
// 3. For "Default", separator, "mine", separator, "Custom", n is 5 and index 2 holds "mine".
// Without presets n is 3, hence the check for fewer than 4.
bool PresetsUI::hasUserPresets() const
{
    const int n = cbPresets_->count();
    if (n < 4)
        return false;
    const QString key = keyAt(cbPresets_, n - 3);
    return !key.isEmpty() && !Presets::isBuiltInKey(key);
}

// The activated signal comes from user choices only, not from setCurrentIndex(). It is ignored
// while a name is being typed.
void PresetsUI::OnCbPresets_activated(int index)
{
    if (cbPresets_->isEditable())
        return;
    const int last = cbPresets_->count() - 1;
    // Choosing "Custom" emits nothing, so the panel keeps its values. Save stays on offer if it
    // was already; any other mode becomes None.
    if (index == last) {
        setMode(mode_ == Save ? Save : None, false);
        return;
    }
    QString key;
    CustomActionMode newMode = None;
    if (index <= 0) {
        key = QStringLiteral("Default");
    } else {
        key = keyAt(cbPresets_, index);
        const Presets::Preset::ptr_t preset = presets_ ? presets_->find(key) : Presets::Preset::ptr_t();
        // A preset that is no longer in the list, or that the panel refuses below, moves the
        // selection to "Custom" without activatedPreset, so the panel's values stay untouched.
        if (!preset) {
            setMode(None, true);
            return;
        }
        bool valid = true;
        emit validate(false, preset.get(), valid);
        if (!valid) {
            setMode(None, true);
            return;
        }
        newMode = Presets::isBuiltInKey(key) ? None : Delete;
    }
    // The mode comes first, so that the panel's slot finds the row already in its new state.
    setMode(newMode, false);
    emit activatedPreset(key);
}

// Also drops a separator that the removal leaves doubled or at an end. Removing 2 from "Default",
// separator, "mine", separator, "Custom" puts two separators at 1 and 2; the one at 2 goes too,
// which restores the layout of an empty list.
void PresetsUI::removeEntryAt(int a)
{
    cbPresets_->removeItem(a);
    if (a < cbPresets_->count() && isSeparator(cbPresets_, a) &&
        (a == 0 || a == cbPresets_->count() - 1 || isSeparator(cbPresets_, a - 1)))
        cbPresets_->removeItem(a);
}

void PresetsUI::refocusCombo()
{
    cbPresets_->setFocus();
}

// One button for several actions: Save starts typing a name, Cancel gives that up and returns to
// Save, and Delete removes the selected user preset.
void PresetsUI::OnBnCustomAction_clicked()
{
    switch (mode_) {
    case Cancel:
        setMode(Save, false);
        break;
    case Save: {
        bnCustomAction_->setFocus();
        // Set directly because setMode() would enable the import button and possibly the export
        // button, and both must stay off while a name is being typed.
        mode_ = Cancel;
        bnImport_->setEnabled(false);
        bnExport_->setEnabled(false);
        bnCustomAction_->setToolTip(uiText("DocumentFilters", "Cancel save custom preset"));
        Style::setWidgetShape(bnCustomAction_, "components/cancel", "None");
        Style::setComboEditable(cbPresets_, true);
        // The pop-up holding the panel (the row's window, whatever widgets
        // lie between) must not take Return or Escape while a name is typed.
        if (auto* popup = qobject_cast<GUI::PopupDialog*>(window()))
            popup->SetIgnoreKeyboard();
        if (QLineEdit* edit = cbPresets_->lineEdit()) {
            // The combo's own completer would extend a typed name to that of an existing entry.
            edit->setCompleter(nullptr);
            edit->setText(presets_ ? presets_->newCustomName() : QString());
            edit->selectAll();
            cbPresets_->setFocus();
            // The combo box hands an unused Return back to its line edit,
            // which reports it a second time: one press, one answer.
            connect(edit, &QLineEdit::returnPressed, this, [this] {
                if (returnQueued_)
                    return;
                returnQueued_ = true;
                // Put off until the line edit has finished its signal, because
                // OnCustomEditingFinished() can make the combo non-editable and so take that line
                // edit away.
                QTimer::singleShot(0, this, [this] {
                    returnQueued_ = false;
                    OnCustomEditingFinished();
                });
            });
        }
        break;
    }
    case Delete: {
        const int current = cbPresets_->currentIndex();
        // Read before the entry goes, since the index then refers to a different item.
        const QString key = keyAt(cbPresets_, current);
        quietly(cbPresets_, [&] { removeEntryAt(current); });
        // The panel is told nothing and keeps the deleted preset's values, so "Custom" is selected
        // and saving them again is offered.
        setMode(Save, true);
        if (presets_) {
            originator = this;
            presets_->remove(key);
            originator = nullptr;
        }
        break;
    }
    case None:
        break;
    }
}

// Must run before the preset is stored: it looks for the first existing key greater than the name
// and takes that key's place. With "a" and "c" present, "b" goes in at the index of "c". With no
// greater key the entry goes just before the separator of "Custom".
int PresetsUI::insertUserEntry(const QString& name)
{
    int position = cbPresets_->count() - 2; // the separator before "Custom"
    if (presets_) {
        for (const QString& key : presets_->keys())
            if (name < key) {
                for (int i = 1; i < cbPresets_->count() - 1; ++i)
                    if (keyAt(cbPresets_, i) == key) {
                        position = i;
                        break;
                    }
                break;
            }
    }
    if (presets_ && presets_->keys().isEmpty())
        position = 2; // no separator before "Custom" yet: the entry and one come in
    quietly(cbPresets_, [&] {
        if (presets_ && presets_->keys().isEmpty()) {
            cbPresets_->insertItem(position, name, name);
            cbPresets_->insertSeparator(position + 1);
        } else {
            cbPresets_->insertItem(position, name, name);
            // This is the first user entry after the built-ins. With ".A" at 2 and a separator at
            // 3, the name goes in at 3, a separator is then put before it, and the name moves to
            // 4, so position must follow for the selection below.
            if (position > 0 && Presets::isBuiltInKey(keyAt(cbPresets_, position - 1))) {
                cbPresets_->insertSeparator(position);
                ++position;
            }
        }
        cbPresets_->setCurrentIndex(position);
        cbPresets_->setMaxVisibleItems(std::min(cbPresets_->count(), 50));
    });
    return position;
}

// The combo must already show the entry, because OnPresets_changed() skips this row while
// originator is set.
void PresetsUI::storeNamed(const QString& name, const Presets::Preset::ptr_t& preset, int)
{
    if (!presets_)
        return;
    originator = this;
    presets_->setPreset(name, preset);
    originator = nullptr;
}

void PresetsUI::OnCustomEditingFinished()
{
    QLineEdit* edit = cbPresets_->lineEdit();
    // The call arrives through a timer, so naming may have ended in the meantime; it is then
    // ignored. An empty name, below, leaves the line edit open.
    if (!edit || mode_ != Cancel)
        return;
    const QString name = edit->text();
    if (name.isEmpty())
        return;
    // A leading '.' is the built-in marker: such a preset could never be
    // written, exported or deleted.
    if (Presets::isReservedName(name)) {
        panelMessageBox(QMessageBox::Critical, this,
                        uiText("DocumentFilters", "Preset name \"%1\" reservied").arg(name), QMessageBox::Ok);
        refocusCombo();
        return;
    }
    // Compares visible texts, not keys, so a name also clashes with the translated text of a
    // built-in preset or of "Custom".
    int existing = -1;
    for (int i = 1; i < cbPresets_->count(); ++i)
        if (!isSeparator(cbPresets_, i) && cbPresets_->itemText(i) == name) {
            existing = i;
            break;
        }
    if (existing >= 0) {
        const int answer = panelMessageBox(QMessageBox::Question, this,
                                           uiText("DocumentFilters", "Preset name \"%1\" already exist, override ?").arg(name),
                                           QMessageBox::Yes | QMessageBox::No);
        // The combo stays editable, so the user can go on with another name.
        if (answer != QMessageBox::Yes) {
            refocusCombo();
            return;
        }
    }
    Presets::Preset::ptr_t preset;
    emit getParams(preset);
    // A null preset means the panel supplied nothing, and default values are already covered by
    // "Default"; naming ends without storing anything.
    if (!preset || preset->IsDefault()) {
        setMode(None, false);
        return;
    }
    // Leave naming before the combo changes under the line edit.
    Style::setComboEditable(cbPresets_, false);
    // Needed here because setMode() at the end finds the combo no longer editable and skips its
    // own restoring of the keyboard.
    if (auto* popup = qobject_cast<GUI::PopupDialog*>(window()))
        QTimer::singleShot(0, popup, SLOT(SetEnabledKeyboard()));
    if (existing < 0) {
        insertUserEntry(name);
        storeNamed(name, preset, Presets::Added);
    } else if (presets_ && presets_->find(name)) {
        quietly(cbPresets_, [&] { cbPresets_->setCurrentIndex(existing); });
        storeNamed(name, preset, Presets::Replaced);
    } else {
        // The text is taken by an entry that has no preset under that key, such as a built-in
        // shown as "Soft". The preset is stored as "Soft1", or as "Soft2" if "Soft1" exists, so
        // the built-in is not overwritten.
        QString numbered;
        for (int n = 1;; ++n) {
            numbered = QStringLiteral("%1%2").arg(name).arg(n);
            if (!presets_ || !presets_->find(numbered))
                break;
        }
        insertUserEntry(numbered);
        storeNamed(numbered, preset, Presets::Added);
    }
    mode_ = Cancel; // makes setMode apply the Delete face
    setMode(Delete, false);
}

// Escape while typing a name acts like the button in Cancel mode. The action is posted, so the
// combo is not switched while its key event is still being handled, and returning true stops the
// event here.
bool PresetsUI::eventFilter(QObject* object, QEvent* event)
{
    if (object == cbPresets_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && cbPresets_->isEditable() &&
            cbPresets_->hasFocus()) {
            QTimer::singleShot(0, this, SLOT(OnBnCustomAction_clicked()));
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

void PresetsUI::OnPresets_changed(QString key, int action)
{
    if (originator == this)
        return;
    if (action == Presets::Removed) {
        int index = -1;
        for (int i = 1; i < cbPresets_->count() - 1; ++i)
            if (!isSeparator(cbPresets_, i) && keyAt(cbPresets_, i) == key) {
                index = i;
                break;
            }
        if (index < 0)
            return;
        const bool wasCurrent = cbPresets_->currentIndex() == index;
        quietly(cbPresets_, [&] { removeEntryAt(index); });
        // The panel still shows the removed preset's values, so they become unsaved "Custom"
        // values.
        if (wasCurrent)
            setMode(Save, true);
        return;
    }
    // The combo holds only names and keys, which a replacement leaves unchanged.
    if (action == Presets::Replaced)
        return;
    const int current = cbPresets_->currentIndex();
    // Kept as a key because fillCombo() resets the selection and may shift the indices.
    const QString currentKey = keyAt(cbPresets_, current);
    // An empty key stands for a change of the list as a whole. The old selection is looked up
    // again, falls back to "Custom" if its key is gone, and the mode is worked out anew.
    if (key.isEmpty()) {
        fillCombo();
        quietly(cbPresets_, [&] { selectKey(currentKey); });
        updateMode();
        return;
    }
    // Adding some other preset leaves the selected key and the mode as they were; only when the
    // added key is the selected one is the mode worked out again.
    const bool followNew = current > 0 && currentKey == key;
    fillCombo();
    quietly(cbPresets_, [&] { selectKey(followNew ? key : currentKey); });
    if (followNew)
        updateMode();
}

// Changes only the visible texts in place, so keys, order and selection survive a language change.
// User names are left as typed.
void PresetsUI::Retranslate()
{
    label_->setText(uiText("Presets", "Presets"));
    bnExport_->setToolTip(uiText("Presets", "Export Preset"));
    bnImport_->setToolTip(uiText("Presets", "Import Preset"));
    if (cbPresets_->count() > 0) {
        cbPresets_->setItemText(0, uiText("DocumentFilters", "Default"));
        cbPresets_->setItemText(cbPresets_->count() - 1, uiText("DocumentFilters", "Custom"));
        // Passed to translate() as the disambiguation, so the same built-in name can be translated
        // differently for different effects.
        const QByteArray effect = presets_ ? presets_->name().toUtf8() : QByteArray();
        for (int i = 1; i < cbPresets_->count() - 1; ++i) {
            const QString key = keyAt(cbPresets_, i);
            if (Presets::isBuiltInKey(key))
                cbPresets_->setItemText(
                    i, QCoreApplication::translate("CTX:PresetTexts", key.mid(1).toUtf8().constData(), effect.constData()));
        }
    }
}

void PresetsUI::OnExport_clicked()
{
    if (!presets_)
        return;
    ExportPresetsDialog dialog(presets_, this);
    dialog.exec();
}

// originator is not set here, so changes the list announces during the import reach this row
// through OnPresets_changed() as for any other row.
void PresetsUI::OnImport_clicked()
{
    if (!presets_)
        return;
    ImportPresetsDialog dialog(presets_, this);
    dialog.exec();
}

} // namespace Orvik::Document
