/*
 * Lets the user choose the correction algorithm and the two clip percentages, and announces each
 * change so that the result can be previewed while the dialog is open. The public options member
 * is the state: showOptions() writes it into the controls, OnParamChanged_Private() reads the
 * controls back and emits parametersChanged(). The constructor builds, labels and fills the
 * controls before it connects them. Storing is left to the caller, who asks saveAsDefaults() after
 * the dialog closes and uses the static loadOptions() and saveOptions().
 */
#include "panels/adjustments/ACCOptionsDlg.h"

#include "app/SettingsGroup.h"
#include "gui/widgets/OrvikSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::Document {

namespace {

// Looks the text up at the moment of the call, so running retranslateUi() again after a language
// change picks up the new strings.
QString accText(const char* text)
{
    return QCoreApplication::translate("ACCOptionsDlg", text);
}

// Shared by the spin boxes and readClip(), so a clip read from the settings never exceeds what a
// box can show.
constexpr double kMaxClip = 9.99;

float readClip(const SettingsGroupRO& group, const QString& key)
{
    bool ok = false;
    const double v = group.value(key, 0.1).toDouble(&ok);
    // NaN needs its own test: std::max(0.0, NaN) yields 0.0, so the clamp below would turn it into
    // 0 and not into the default 0.1.
    if (!ok || std::isnan(v))
        return 0.1f;
    return float(std::min(kMaxClip, std::max(0.0, v)));
}

} // namespace

// The controls are filled before any connection exists, so opening the dialog neither emits
// parametersChanged() nor rounds the caller's options at this point.
ACCOptionsDlg::ACCOptionsDlg(const Options& initial, QWidget* parent)
    : GUI::FileOptionsDialog(parent, 29), options(initial), form_(std::make_unique<Form>())
{
    setupUi();
    retranslateUi();
    showOptions();
    form_->chbSaveAsDefaults->setChecked(false);
    connect(form_->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(form_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(form_->btnRestoreDefaults, &QPushButton::clicked, this, &ACCOptionsDlg::OnRestoreDefaults);
    connect(form_->rbMonochromatic, &QRadioButton::toggled, this, &ACCOptionsDlg::OnRbAlgParamChanged);
    connect(form_->rbPerChannel, &QRadioButton::toggled, this, &ACCOptionsDlg::OnRbAlgParamChanged);
    // These string connections are matched at run time: renaming the slot still compiles but
    // leaves the box unconnected.
    connect(form_->sbShadows, SIGNAL(valueChanged(double)), this, SLOT(OnParamChanged_Private()));
    connect(form_->sbHighlights, SIGNAL(valueChanged(double)), this, SLOT(OnParamChanged_Private()));
    connect(form_->chbSaveAsDefaults, &QCheckBox::toggled, this, &ACCOptionsDlg::OnSaveAsDefaults);
}

ACCOptionsDlg::~ACCOptionsDlg() = default;

void ACCOptionsDlg::setupUi()
{
    auto* main = new QVBoxLayout(this);
    main->setSpacing(2);
    main->setContentsMargins(0, 5, 0, 6);
    GUI::setLayoutMargins(main, 32);

    form_->groupAlgorithms = new QGroupBox(this);
    auto* algs = new QVBoxLayout(form_->groupAlgorithms);
    algs->setSpacing(6);
    algs->setContentsMargins(0, 4, 0, 6);
    auto* algRow = new QHBoxLayout;
    algRow->setSpacing(2);
    algRow->setContentsMargins(7, 0, 7, 0);
    form_->rbMonochromatic = new QRadioButton(form_->groupAlgorithms);
    form_->rbMonochromatic->setObjectName(QStringLiteral("rbMonochromatic"));
    form_->rbPerChannel = new QRadioButton(form_->groupAlgorithms);
    form_->rbPerChannel->setObjectName(QStringLiteral("rbPerChannel"));
    form_->rbPerChannel->setChecked(true);
    algRow->addWidget(form_->rbMonochromatic);
    algRow->addWidget(form_->rbPerChannel);
    algs->addLayout(algRow);
    main->addWidget(form_->groupAlgorithms);

    form_->groupClipping = new QGroupBox(this);
    auto* clips = new QVBoxLayout(form_->groupClipping);
    clips->setSpacing(6);
    clips->setContentsMargins(0, 4, 0, 6);
    // Builds both clip rows, so their range, step and decimals stay the same. The label and box
    // arguments are references to the Form's pointers, which are set here.
    auto clipRow = [&](QLabel*& label, OrvikSpinBoxDbl*& box, const char* name) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->setContentsMargins(7, 0, 7, 0);
        label = new QLabel(form_->groupClipping);
        box = new OrvikSpinBoxDbl(form_->groupClipping);
        box->setObjectName(QLatin1String(name));
        box->setMinimum(0.0);
        box->setMaximum(kMaxClip);
        box->setSingleStep(0.01);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral("%"));
        row->addWidget(label);
        row->addStretch();
        row->addWidget(box);
        clips->addLayout(row);
    };
    clipRow(form_->lblShadows, form_->sbShadows, "sbShadows");
    clipRow(form_->lblHighlights, form_->sbHighlights, "sbHighlights");
    main->addWidget(form_->groupClipping);

    form_->chbSaveAsDefaults = new QCheckBox(this);
    form_->chbSaveAsDefaults->setObjectName(QStringLiteral("chbSaveAsDefaults"));
    auto* checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(7, 0, 7, 0);
    checkRow->addWidget(form_->chbSaveAsDefaults);
    main->addLayout(checkRow);

    form_->line = new QFrame(this);
    form_->line->setFrameShape(QFrame::HLine);
    form_->line->setFrameShadow(QFrame::Plain);
    main->addWidget(form_->line);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->setContentsMargins(7, 3, 7, 0);
    form_->btnRestoreDefaults = new QPushButton(this);
    form_->btnRestoreDefaults->setObjectName(QStringLiteral("btnRestoreDefaults"));
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter does
    // not restore the defaults just because the button has the focus.
    form_->btnRestoreDefaults->setAutoDefault(false);
    form_->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    bottom->addWidget(form_->btnRestoreDefaults);
    bottom->addWidget(form_->buttonBox);
    main->addLayout(bottom);
    resize(sizeHint());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ACCOptionsDlg::retranslateUi()
{
    setWindowTitle(accText("Auto Color Correction Options"));
    form_->groupAlgorithms->setTitle(accText("Algorithms"));
    form_->rbMonochromatic->setText(accText("Enhance Monochromatic Contrast"));
    form_->rbPerChannel->setText(accText("Enhance Per Channel Contrast"));
    // The doubled ampersand is shown as one; a single one would be taken as a shortcut marker.
    form_->groupClipping->setTitle(accText("Target Colors && Clipping"));
    form_->lblShadows->setText(accText("Shadows clip"));
    form_->lblHighlights->setText(accText("Highlights clip"));
    form_->chbSaveAsDefaults->setText(accText("Save as defaults"));
    form_->btnRestoreDefaults->setText(accText("Restore Defaults"));
}

void ACCOptionsDlg::showOptions()
{
    // Blocked: a float shown at two decimals would come back as a change. The clips go first: the
    // radio button's toggle reads them back into the options.
    {
        const QSignalBlocker b0(form_->sbShadows), b1(form_->sbHighlights);
        form_->sbShadows->setValue(options.shadowsClip);
        form_->sbHighlights->setValue(options.highlightsClip);
    }
    (options.algorithm == 2 ? form_->rbPerChannel : form_->rbMonochromatic)->setChecked(true);
}

ACCOptionsDlg::Options ACCOptionsDlg::loadOptions(const SettingsGroupRO& panelGroup)
{
    const SettingsGroupRO group(panelGroup, QStringLiteral("Auto"));
    Options o;
    // Text that is not a number converts to 0 and so ends at 2, like any value other than 1.
    const int algorithm = group.value(QStringLiteral("Algorithm"), 2).toInt();
    o.algorithm = algorithm == 1 ? 1 : 2;
    o.shadowsClip = readClip(group, QStringLiteral("ShadowsClip"));
    o.highlightsClip = readClip(group, QStringLiteral("HighlightsClip"));
    return o;
}

// Writes the keys that loadOptions() reads. Nothing is clamped here; the limits are applied on
// reading.
void ACCOptionsDlg::saveOptions(SettingsGroupRW& panelGroup, const Options& o)
{
    SettingsGroupRW group(panelGroup, QStringLiteral("Auto"));
    group.setValue(QStringLiteral("Algorithm"), o.algorithm);
    group.setValue(QStringLiteral("ShadowsClip"), double(o.shadowsClip));
    group.setValue(QStringLiteral("HighlightsClip"), double(o.highlightsClip));
}

// Notes what the controls show, resets options and controls, then compares. If the defaults were
// already on show, no parametersChanged() is emitted; otherwise it is emitted once, however many
// controls moved.
void ACCOptionsDlg::OnRestoreDefaults()
{
    const bool perChannel = form_->rbPerChannel->isChecked();
    const double shadows = form_->sbShadows->value(), highlights = form_->sbHighlights->value();
    options = Options();
    saveAsDefaults_ = false;
    form_->chbSaveAsDefaults->setChecked(false);
    // Shown silently, then announced once when anything shown changed.
    {
        // Unblocked, a change of algorithm would run OnRbAlgParamChanged() inside showOptions()
        // and add an announcement of its own.
        const QSignalBlocker b0(form_->rbPerChannel), b1(form_->rbMonochromatic);
        showOptions();
    }
    if (form_->rbPerChannel->isChecked() != perChannel || form_->sbShadows->value() != shadows ||
        form_->sbHighlights->value() != highlights)
        OnParamChanged_Private();
}

// Reads all three controls whichever one changed. The clips thereby take on the two decimals of
// the boxes: an initial 0.123 comes back as 0.12.
void ACCOptionsDlg::OnParamChanged_Private()
{
    options.algorithm = form_->rbPerChannel->isChecked() ? 2 : 1;
    options.shadowsClip = float(form_->sbShadows->value());
    options.highlightsClip = float(form_->sbHighlights->value());
    emit parametersChanged();
}

// Switching algorithms toggles both radio buttons, one off and one on. Reacting to the one
// switched on gives a single announcement per switch.
void ACCOptionsDlg::OnRbAlgParamChanged(bool set)
{
    if (set)
        OnParamChanged_Private();
}

void ACCOptionsDlg::OnSaveAsDefaults()
{
    saveAsDefaults_ = form_->chbSaveAsDefaults->isChecked();
}

void ACCOptionsDlg::showEvent(QShowEvent* event)
{
    GUI::FileOptionsDialog::showEvent(event);
    // A zero timer delays the first announcement until the event loop runs again, after this show
    // event is done. The listener thus gets a preview of the initial options before the user
    // touches anything. With this dialog as the context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, &ACCOptionsDlg::OnParamChanged_Private);
}

void ACCOptionsDlg::changeEvent(QEvent* event)
{
    GUI::FileOptionsDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

} // namespace Orvik::Document
