/*
 * Edits one tone range of a selective colour record at a time through a combo box, four sliders
 * and a check box. The widgets are built first and wired afterwards, because the wiring step uses
 * the pointers that the building step stores in the form. From then on tone_ picks the row of
 * params_ that both directions use: showing a record copies that row to the sliders with signals
 * blocked, and a user's change copies the sliders back and reports the record as changed.
 */
#include "panels/adjustments/SelectiveColorUI.h"

#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

QString selectiveText(const char* text)
{
    return QCoreApplication::translate("SelectiveColorUIClass", text);
}

// The position in this list is the combo index, which becomes tone_ and so the row of
// params_.ranges. The order must therefore stay that of the preset's tone keys.
const char* const kSelectiveTones[9] = {"Reds",     "Yellows", "Greens",   "Cyans", "Blues",
                                        "Magentas", "Whites",  "Neutrals", "Blacks"};

} // namespace

// The form exists from construction, with null widget pointers, so presetRow() can be called
// before the widgets are made.
SelectiveColorUI::SelectiveColorUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_SelectiveColorUI>), form_(std::make_unique<Form>())
{
}

void SelectiveColorUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SelectiveColorUIClass"));
    resize(376, 127);
    setWindowTitle(QStringLiteral("SelectiveColor"));
    auto* main = addFormLayout("verticalLayout");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    top->setSpacing(6);
    auto* toneRow = new QHBoxLayout;
    toneRow->setObjectName(QStringLiteral("horizontalLayout"));
    toneRow->setSpacing(6);
    toneRow->setContentsMargins(7, 4, 7, 5);
    form_->label_tone = new QLabel(this);
    form_->label_tone->setObjectName(QStringLiteral("label_tone"));
    form_->label_tone->setTextFormat(Qt::PlainText);
    form_->cbTone = new QComboBox(this);
    form_->cbTone->setObjectName(QStringLiteral("cbTone"));
    form_->cbTone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toneRow->addWidget(form_->label_tone);
    toneRow->addWidget(form_->cbTone);
    toneRow->addStretch();
    main->addLayout(toneRow);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    rows->setSpacing(6);
    rows->setContentsMargins(7, -1, 7, -1);
    static const char* const names[4] = {"paramCyan", "paramMagenta", "paramYellow", "paramBlack"};
    for (std::size_t i = 0; i < 4; ++i) {
        form_->rows[i] = new GUI::Param(this);
        form_->rows[i]->setObjectName(QLatin1String(names[i]));
        rows->addWidget(form_->rows[i]);
    }
    main->addLayout(rows);
    auto* checkRow = new QHBoxLayout;
    checkRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    checkRow->setSpacing(6);
    checkRow->setContentsMargins(7, 5, 7, 0);
    form_->cBoxRealtive = new QCheckBox(this);
    form_->cBoxRealtive->setObjectName(QStringLiteral("cBoxRealtive"));
    form_->cBoxRealtive->setLayoutDirection(Qt::RightToLeft);
    form_->cBoxRealtive->setChecked(true);
    form_->label = new QLabel(this);
    form_->label->setObjectName(QStringLiteral("label"));
    checkRow->addWidget(form_->cBoxRealtive);
    checkRow->addWidget(form_->label);
    checkRow->addStretch();
    main->addLayout(checkRow);
    // Comes last because it dereferences the labels, rows and boxes made above.
    retranslateForm();
}

void SelectiveColorUI::retranslateForm()
{
    form_->label_tone->setText(selectiveText("Tone"));
    // Emptying the box reports index -1, which is ignored; the refilled box
    // reports 0, so "Reds" is shown afterwards.
    form_->cbTone->clear();
    for (const char* tone : kSelectiveTones)
        form_->cbTone->addItem(selectiveText(tone));
    form_->rows[0]->setText(selectiveText("Cyan"));
    form_->rows[1]->setText(selectiveText("Magenta"));
    form_->rows[2]->setText(selectiveText("Yallow"));
    form_->rows[3]->setText(selectiveText("Black"));
    form_->cBoxRealtive->setText(QString());
    form_->label->setText(selectiveText("Relative"));
}

void SelectiveColorUI::setupControls()
{
    for (GUI::Param* row : form_->rows) {
        GUI::SignalBlocker blocker(row);
        // Sliders count in hundredths: -100 to 100 stands for -1.0 to 1.0 in the record.
        row->setRange(-100, 100);
    }
    connect(form_->cbTone, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SelectiveColorUI::OnComboBoxChanged);
    connect(form_->cBoxRealtive, &QCheckBox::stateChanged, this, &SelectiveColorUI::OnParameterChanged);
    for (GUI::Param* row : form_->rows)
        connect(row, &GUI::Param::valueChanged, this, &SelectiveColorUI::OnParameterChanged);
}

// Signals are blocked because OnParameterChanged() reads all four sliders at once. Without that,
// going from Reds at 10, 20, 0, 0 to Yellows at 50, 60, 0, 0 would store 50, 20, 0, 0 as Yellows
// as soon as the first slider moved.
void SelectiveColorUI::showRecord()
{
    {
        GUI::SignalBlocker blocker(form_->cBoxRealtive);
        form_->cBoxRealtive->setChecked(params_.relative);
    }
    const auto& range = params_.ranges[std::size_t(tone_)];
    for (std::size_t i = 0; i < 4; ++i) {
        GUI::SignalBlocker blocker(form_->rows[i]);
        form_->rows[i]->setValue(int(range[i] * 100.0f)); // truncated toward zero
    }
}

// Changes only which row is shown. The record stays as it was, so recordChanged() is not called.
void SelectiveColorUI::OnComboBoxChanged(int index)
{
    if (index < 0 || index >= Params::kRangeCount)
        return;
    // Must be set before showRecord(), which picks the row by it.
    tone_ = index;
    showRecord();
}

// Serves the check box and the sliders alike, so the argument is ignored and the visible state is
// read back whole. A slider at -35 is stored as -0.35; the rows of the other tones are not
// touched.
void SelectiveColorUI::OnParameterChanged(int)
{
    auto& range = params_.ranges[std::size_t(tone_)];
    for (std::size_t i = 0; i < 4; ++i)
        range[i] = float(form_->rows[i]->value()) / 100.0f;
    params_.relative = form_->cBoxRealtive->isChecked();
    recordChanged();
}

} // namespace Orvik::Document
