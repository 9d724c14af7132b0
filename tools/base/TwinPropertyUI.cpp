/*
 * Builds a pop-up of twin widgets from a list of panel widgets, passes values between the two
 * sides and takes the pop-up down once it is answered. CreateContextUI fills three lists that
 * share one index: the panel widget, its twin and the value saved for a cancel; separators and
 * unmirrored widgets keep a slot with a null twin and an invalid value. A twin's signal arrives in
 * ChangeContextUI, which finds the pair through sender(), while the filter's accept signal arrives
 * in AcceptContextUI. valueOf and setValueQuietly carry the values as QVariant, and an invalid one
 * means there is nothing to copy.
 */
#include "tools/base/TwinPropertyUI.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PowerParam.h"
#include "gui/widgets/SignalBlocker.h"
#include "gui/widgets/SkinnedSlider.h"
#include "tools/base/ContextUiEvent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace Orvik {

namespace {

// None stands for a null pointer as well as for a class that is not mirrored.
enum class TwinKind { None, ToolButton, CheckBox, ComboBox, Param, ParamDouble, Power };

// The casts also match subclasses, so a class derived from QCheckBox is treated as a CheckBox. The
// other helpers choose their static_cast by this result, so a new kind has to be added here and in
// each of their switches.
TwinKind kindOf(const QWidget* w)
{
    if (!w)
        return TwinKind::None;
    if (qobject_cast<const QToolButton*>(w))
        return TwinKind::ToolButton;
    if (qobject_cast<const QCheckBox*>(w))
        return TwinKind::CheckBox;
    if (qobject_cast<const QComboBox*>(w))
        return TwinKind::ComboBox;
    if (qobject_cast<const OrvikParam*>(w))
        return TwinKind::Param;
    if (qobject_cast<const OrvikParamDouble*>(w))
        return TwinKind::ParamDouble;
    if (qobject_cast<const PowerParam*>(w))
        return TwinKind::Power;
    return TwinKind::None;
}

// Reads the one value that is mirrored for the widget's kind, in the type setValueQuietly expects
// back: bool for buttons and check boxes, int for an index, an OrvikParam or a PowerParam, double
// for an OrvikParamDouble.
QVariant valueOf(const QWidget* w)
{
    switch (kindOf(w)) {
    case TwinKind::ToolButton: {
        const auto* b = static_cast<const QToolButton*>(w);
        // A button that is not checkable has no state to copy; its effect is passed on by the
        // click link made in connectTwin.
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    }
    case TwinKind::CheckBox:
        return static_cast<const QCheckBox*>(w)->isChecked();
    case TwinKind::ComboBox:
        return static_cast<const QComboBox*>(w)->currentIndex();
    case TwinKind::Param:
        return static_cast<const OrvikParam*>(w)->value();
    case TwinKind::ParamDouble:
        return static_cast<const OrvikParamDouble*>(w)->doubleValue();
    case TwinKind::Power:
        return static_cast<const PowerParam*>(w)->value();
    case TwinKind::None:
        break;
    }
    return QVariant();
}

// Sets the value with w's signals blocked: the tool hears of it once,
// through PropertyUpdated, not per widget.
void setValueQuietly(QWidget* w, const QVariant& value)
{
    // Separators, unmirrored widgets and plain buttons yield an invalid value. Without this test
    // toInt() or toBool() would turn it into 0 or false.
    if (!value.isValid())
        return;
    const Orvik::GUI::SignalBlocker blocker(w);
    switch (kindOf(w)) {
    case TwinKind::ToolButton: {
        auto* b = static_cast<QToolButton*>(w);
        if (b->isCheckable())
            b->setChecked(value.toBool());
        break;
    }
    case TwinKind::CheckBox:
        static_cast<QCheckBox*>(w)->setChecked(value.toBool());
        break;
    case TwinKind::ComboBox:
        static_cast<QComboBox*>(w)->setCurrentIndex(value.toInt());
        break;
    case TwinKind::Param:
        static_cast<OrvikParam*>(w)->setIntValue(value.toInt());
        break;
    case TwinKind::ParamDouble:
        static_cast<OrvikParamDouble*>(w)->setDoubleValue(value.toDouble());
        break;
    case TwinKind::Power:
        static_cast<PowerParam*>(w)->setValue(value.toInt());
        break;
    case TwinKind::None:
        break;
    }
}

QToolButton* twinToolButton(const QToolButton* panel)
{
    auto* twin = new QToolButton;
    twin->setText(panel->text());
    twin->setObjectName(panel->objectName());
    twin->setToolTip(panel->toolTip());
    twin->setStatusTip(panel->statusTip());
    twin->setCheckable(panel->isCheckable());
    if (panel->isCheckable()) {
        twin->setChecked(panel->isChecked());
        // Auto-exclusive buttons under the same parent form one group, so the twins exclude one
        // another once the layout has placed them in the pop-up.
        twin->setAutoExclusive(panel->autoExclusive());
    }
    // property() returns an invalid variant for a name the panel button does not have; such names
    // stay unset on the twin too.
    for (const char* name : {"orvikShape", "orvikIcon", "orvikIconSize"}) {
        const QVariant v = panel->property(name);
        if (v.isValid())
            twin->setProperty(name, v);
    }
    twin->setIcon(panel->icon());
    twin->setEnabled(panel->isEnabled());
    return twin;
}

QCheckBox* twinCheckBox(const QCheckBox* panel)
{
    auto* twin = new QCheckBox(panel->text());
    twin->setObjectName(panel->objectName());
    twin->setStatusTip(panel->statusTip());
    twin->setChecked(panel->isChecked());
    twin->setEnabled(panel->isEnabled());
    return twin;
}

// The combo box's caption is its window title, shown in a label before it.
QComboBox* twinComboBox(const QComboBox* panel, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* label = new QLabel(panel->windowTitle());
    label->setStatusTip(panel->statusTip());
    label->setEnabled(panel->isEnabled());
    auto* twin = new QComboBox;
    label->setBuddy(twin);
    twin->setObjectName(panel->objectName());
    twin->setStatusTip(panel->statusTip());
    twin->setEnabled(panel->isEnabled());
    // The items keep their icons, but at zero size the twin shows them as text.
    twin->setIconSize(QSize(0, 0));
    for (int i = 0; i < panel->count(); ++i) {
        const QString text = panel->itemText(i);
        // An item without text is taken as a separator. A separator occupies an index of its own,
        // so the positions stay equal: with "A", "", "B" the last item is index 2 in both boxes.
        // The value is copied by index and depends on this.
        if (text.isEmpty())
            twin->insertSeparator(twin->count());
        else
            twin->addItem(panel->itemIcon(i), text, panel->itemData(i));
    }
    twin->setCurrentIndex(panel->currentIndex());
    row->addWidget(label);
    row->addWidget(twin);
    layout->addLayout(row);
    return twin;
}

OrvikParam* twinParam(const OrvikParam* panel)
{
    auto* twin = new OrvikParam;
    twin->setText(panel->text());
    twin->setObjectName(panel->objectName());
    twin->setStatusTip(panel->statusTip());
    twin->setEnabled(panel->isEnabled());
    // The range goes in before the value, which could otherwise be cut to the limits of a newly
    // made widget.
    twin->setRange(panel->spinBox()->minimum(), panel->spinBox()->maximum());
    twin->setIntValue(panel->value());
    return twin;
}

OrvikParamDouble* twinParamDouble(const OrvikParamDouble* panel)
{
    auto* twin = new OrvikParamDouble;
    twin->setText(panel->text());
    twin->setObjectName(panel->objectName());
    twin->setStatusTip(panel->statusTip());
    twin->setEnabled(panel->isEnabled());
    const QDoubleSpinBox* box = panel->spinBox();
    twin->setRange(box->minimum(), box->maximum(), box->decimals());
    twin->setSliderRange(panel->slider()->minimum(), panel->slider()->maximum());
    // The starting value goes in through setIntValue, the entry that connectTwin also uses for
    // slider moves, so the range, decimals and slider range must already match the panel's. Later
    // copies go through doubleValue and setDoubleValue.
    twin->setIntValue(panel->value());
    return twin;
}

PowerParam* twinPower(const PowerParam* panel)
{
    auto* twin = new PowerParam;
    int min = 0;
    int max = 0;
    int linearEnd = 0;
    // The three numbers are handed on together, so that the twin has the same limits and the same
    // linearEnd as the panel widget.
    panel->range(&min, &max, &linearEnd);
    twin->setRange(min, max, linearEnd);
    twin->setText(panel->text());
    twin->setObjectName(panel->objectName());
    twin->setStatusTip(panel->statusTip());
    twin->setValue(panel->value());
    twin->setEnabled(panel->isEnabled());
    return twin;
}

} // namespace

TwinPropertyUI::TwinPropertyUI(QObject* parent) : QObject(parent) {}

// A pop-up or filter that has a parent is left for that parent to delete. The guarded pointers are
// null if the object has already gone.
TwinPropertyUI::~TwinPropertyUI()
{
    if (popup_ && !popup_->parent())
        popup_->deleteLater();
    if (filter_ && !filter_->parent())
        filter_->deleteLater();
    panelWidgets_.clear();
    twins_.clear();
    savedValues_.clear();
}

// Sets popup_ and returns the layout that will take the rows, either found in the given widget or
// made in a new one.
QVBoxLayout* TwinPropertyUI::preparePopup(QWidget* parent, QWidget* existing)
{
    if (existing) {
        auto* layout = existing->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"));
        // Thrown before popup_ is set, so a failed request leaves no pop-up behind and a later
        // call can start afresh.
        if (!layout)
            throw std::logic_error(
                "TwinPropertyUI: the given pop-up has no vertical layout \"paramsLayout\"");
        popup_ = existing;
        return layout;
    }
    auto* popup = new QWidget(parent, Qt::Popup | Qt::FramelessWindowHint);
    popup->setMinimumWidth(200);
    popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(popup);
    layout->setObjectName(QStringLiteral("paramsLayout"));
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    popup_ = popup;
    return layout;
}

QPointer<QWidget> TwinPropertyUI::CreateContextUI(const QVector<QWidget*>& panelWidgets, QWidget* parent,
                                                  QWidget* existing, const TwinMap& supplied)
{
    // While a pop-up exists the arguments of a new request are ignored, and its saved values are
    // kept.
    if (popup_)
        return popup_;
    QVBoxLayout* layout = preparePopup(parent, existing);
    popup_->setProperty("ContextUI", true);

    panelWidgets_.clear();
    for (QWidget* w : panelWidgets)
        panelWidgets_.append(w);
    // Both lists are reset to the length of panelWidgets_, which clears whatever an earlier pop-up
    // left if it was deleted without an answer.
    twins_.fill(nullptr, panelWidgets_.size());
    savedValues_.fill(QVariant(), panelWidgets_.size());

    for (int i = 0; i < panelWidgets_.size(); ++i) {
        QWidget* panel = panelWidgets_[i];
        if (!panel) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            layout->addWidget(line);
            continue;
        }
        const TwinKind kind = kindOf(panel);
        if (kind == TwinKind::None)
            continue;
        // Saved for the supplied twins too, before the pop-up can change anything, so that a
        // cancel can restore those panel widgets as well.
        savedValues_[i] = valueOf(panel);
        QWidget* given = supplied.value(panel, nullptr);
        // A PowerParam gets a newly made twin even when the caller supplied one.
        if (given && kind != TwinKind::Power) {
            // The caller may connect a supplied twin to ChangeContextUI itself; being in twins_,
            // it is then recognised as the sender.
            twins_[i] = given;
            continue;
        }
        QWidget* twin = makeTwin(panel, layout);
        twins_[i] = twin;
        // Connected after the twin has received its starting value, so building the pop-up does
        // not call ChangeContextUI.
        connectTwin(panel, twin);
    }

    layout->addSpacing(4);
    auto* defaults = new QPushButton(QCoreApplication::translate("Tools", "Set Defaults"));
    defaults->setStatusTip(QCoreApplication::translate("Tools", "SET_DEFAULTS_HINT"));
    // ChangeContextUI recognises the button by this name; change both together.
    defaults->setObjectName(QStringLiteral("Defaults"));
    layout->addWidget(defaults, 0, Qt::AlignRight);
    connect(defaults, &QPushButton::clicked, this, &TwinPropertyUI::ChangeContextUI);

    // A pop-up deleted without an answer can leave its filter alive, and that filter is used again
    // here. Its closed flag is reset, and the unique connection keeps one answer from running
    // AcceptContextUI twice.
    if (!filter_)
        filter_ = new GUI::ContextUiEvent(parent);
    filter_->closed = false;
    popup_->installEventFilter(filter_);
    connect(filter_, &GUI::ContextUiEvent::accept, this, &TwinPropertyUI::AcceptContextUI,
            Qt::UniqueConnection);
    return popup_;
}

// Chooses the builder by kind and places the result in the layout. CreateContextUI has already
// passed over widgets of kind None, for which this returns null.
QWidget* TwinPropertyUI::makeTwin(QWidget* panel, QVBoxLayout* layout)
{
    QWidget* twin = nullptr;
    switch (kindOf(panel)) {
    case TwinKind::ToolButton:
        twin = twinToolButton(static_cast<QToolButton*>(panel));
        break;
    case TwinKind::CheckBox:
        twin = twinCheckBox(static_cast<QCheckBox*>(panel));
        break;
    case TwinKind::ComboBox:
        // Placed in its own row with its caption.
        return twinComboBox(static_cast<QComboBox*>(panel), layout);
    case TwinKind::Param:
        twin = twinParam(static_cast<OrvikParam*>(panel));
        break;
    case TwinKind::ParamDouble:
        twin = twinParamDouble(static_cast<OrvikParamDouble*>(panel));
        break;
    case TwinKind::Power:
        twin = twinPower(static_cast<PowerParam*>(panel));
        break;
    case TwinKind::None:
        return nullptr;
    }
    // The layout gives the twin to the widget it is installed on, so the twin is deleted together
    // with the pop-up.
    layout->addWidget(twin);
    return twin;
}

// Links a twin made here to ChangeContextUI, which depends on sender() and so needs the signal to
// come from the twin itself.
void TwinPropertyUI::connectTwin(QWidget* panel, QWidget* twin)
{
    switch (kindOf(panel)) {
    case TwinKind::ToolButton: {
        // The panel button is clicked first, so the copy of the twin's state
        // that follows finds the two in step.
        auto* button = static_cast<QToolButton*>(panel);
        connect(static_cast<QToolButton*>(twin), &QToolButton::clicked, button, &QToolButton::click);
        connect(static_cast<QToolButton*>(twin), &QToolButton::clicked, this,
                &TwinPropertyUI::ChangeContextUI);
        break;
    }
    case TwinKind::CheckBox:
        // toggled also fires when code changes the box. Setting the twin after a reset to defaults
        // therefore has to go through setValueQuietly, or it would come straight back here.
        connect(static_cast<QCheckBox*>(twin), &QCheckBox::toggled, this, &TwinPropertyUI::ChangeContextUI);
        break;
    case TwinKind::ComboBox:
        connect(static_cast<QComboBox*>(twin), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &TwinPropertyUI::ChangeContextUI);
        break;
    case TwinKind::Param: {
        auto* t = static_cast<OrvikParam*>(twin);
        connect(t, QOverload<int>::of(&OrvikParam::valueChanged), this, &TwinPropertyUI::ChangeContextUI);
        // This link sets the panel widget directly. Unlike the copy in ChangeContextUI it does not
        // block the panel widget's signals, and it does not emit PropertyUpdated.
        connect(t, &OrvikParam::sliderChanged, static_cast<OrvikParam*>(panel), &OrvikParam::setIntValue);
        break;
    }
    case TwinKind::ParamDouble: {
        auto* t = static_cast<OrvikParamDouble*>(twin);
        connect(t, QOverload<double>::of(&OrvikParamDouble::valueChanged), this,
                &TwinPropertyUI::ChangeContextUI);
        // The slider's integer position is passed on, not the double value. It fits the panel
        // widget because twinParamDouble copied the slider range.
        connect(t, &OrvikParamDouble::sliderChanged, static_cast<OrvikParamDouble*>(panel),
                &OrvikParamDouble::setIntValue);
        break;
    }
    case TwinKind::Power: {
        auto* t = static_cast<PowerParam*>(twin);
        connect(t, &PowerParam::valueChanged, this, &TwinPropertyUI::ChangeContextUI);
        connect(t, &PowerParam::sliderChanged, static_cast<PowerParam*>(panel), &PowerParam::setValue);
        break;
    }
    case TwinKind::None:
        break;
    }
}

QWidget* TwinPropertyUI::twinOf(const QWidget* panelWidget) const
{
    // After an answer twins_ is empty while panelWidgets_ keeps its entries, so unequal sizes mean
    // there is nothing to look up. A null argument is refused because it would match a separator's
    // null entry.
    if (!panelWidget || twins_.size() != panelWidgets_.size())
        return nullptr;
    for (int i = 0; i < panelWidgets_.size(); ++i) {
        if (panelWidgets_[i] == panelWidget)
            return twins_[i];
    }
    return nullptr;
}

// Called after each change, because the panel may enable or disable widgets in response, for
// instance a slider that depends on a check box.
void TwinPropertyUI::syncEnabled()
{
    for (int i = 0; i < twins_.size() && i < panelWidgets_.size(); ++i) {
        if (twins_[i] && panelWidgets_[i])
            twins_[i]->setEnabled(panelWidgets_[i]->isEnabled());
    }
}

// Copies in one of two directions: after the defaults button from the panel to the twins,
// otherwise from the sending twin to its panel widget. A sender that is no twin copies nothing,
// yet PropertyUpdated is still emitted.
void TwinPropertyUI::ChangeContextUI()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button && button->objectName() == QLatin1String("Defaults")) {
        // Slots connected directly have reset the panel by the time emit returns, so the loop
        // below reads the default values.
        emit SetDefaults();
        for (int i = 0; i < twins_.size() && i < panelWidgets_.size(); ++i) {
            if (twins_[i] && panelWidgets_[i])
                setValueQuietly(twins_[i], valueOf(panelWidgets_[i]));
        }
    } else {
        for (int i = 0; i < twins_.size() && i < panelWidgets_.size(); ++i) {
            if (!twins_[i] || twins_[i] != sender() || !panelWidgets_[i])
                continue;
            // A plain tool button has acted through its click() link.
            setValueQuietly(panelWidgets_[i], valueOf(twins_[i]));
            break;
        }
        emit PropertyUpdated();
    }
    // Last, so that what the slots of either signal enabled or disabled reaches the twins.
    syncEnabled();
}

// Announces the answer, restores the panel on a cancel and then dismantles the pop-up. popup_ is
// null afterwards, so a second answer does nothing.
void TwinPropertyUI::AcceptContextUI(bool accepted)
{
    if (!popup_)
        return;
    // Emitted before the restore, so on a cancel directly connected slots still find the changed
    // values in the panel; PropertyUpdated follows once the old ones are back.
    emit AcceptContext(accepted);
    if (!accepted) {
        // If a box was ticked at build time and cleared in the pop-up, its saved true ticks it
        // again here. Panel widgets deleted meanwhile are passed over.
        for (int i = 0; i < panelWidgets_.size() && i < savedValues_.size(); ++i) {
            if (panelWidgets_[i])
                setValueQuietly(panelWidgets_[i], savedValues_[i]);
        }
        emit PropertyUpdated();
    }
    for (int i = 0; i < twins_.size() && i < panelWidgets_.size(); ++i) {
        // Drops the connections made from any of the twin's signals, including those a caller made
        // on a supplied twin.
        if (twins_[i] && panelWidgets_[i])
            twins_[i]->disconnect();
    }
    twins_.clear();
    savedValues_.clear();
    if (filter_) {
        // Tested again because a slot of the signals emitted above may have deleted the pop-up.
        if (popup_)
            popup_->removeEventFilter(filter_);
        filter_->setParent(nullptr);
        // This call may come from the filter's own accept signal, so the filter must outlive it;
        // deletion waits for the event loop.
        filter_->deleteLater();
    }
    // A pop-up the caller handed in as existing is deleted here as well.
    if (popup_)
        popup_->deleteLater();
    // Forget both now, not at their deferred deletion: a late answer must
    // not restore from the emptied lists, and the next request must not
    // reuse a filter about to go.
    filter_ = nullptr;
    popup_ = nullptr;
}

} // namespace Orvik
