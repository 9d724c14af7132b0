/*
 * Builds three tabs of three sliders and a check box, and moves values between them and params_. A
 * slider change reads all nine rows into the record and passes it on through recordChanged;
 * showRecord goes the other way with the rows' signals blocked. The form pointers are filled by
 * setupForm, which therefore has to run before the other form methods. Whether the document is Lab
 * is kept in lab_ and decides the labels, the slider colours and which rows are visible.
 */
#include "panels/adjustments/ColorBalanceUI.h"

#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

QString colorBalanceText(const char* text)
{
    return QCoreApplication::translate("ColorBalance", text);
}

// Channel ids 9, 10 and 11: 0x200 + 0x400 + 0x800 = 0xE00.
constexpr std::uint32_t kColorBalanceLab = (1u << 9) | (1u << 10) | (1u << 11);

} // namespace

ColorBalanceUI::ColorBalanceUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_ColorBalanceUI>), form_(std::make_unique<Form>())
{
}

// The colour channels must be exactly these three. Channels 0xE01 still match, because the mask
// drops bit 0, while 0xE02 does not. Without a workspace or a document the answer is false.
bool ColorBalanceUI::documentIsLab() const
{
    WorkSpace* ws = workspace();
    // DocPtr() makes the whole expression a temporary, and binding it to the reference keeps it
    // alive until the method returns.
    const WorkSpace::DocPtr& doc = ws ? ws->GetDocument() : WorkSpace::DocPtr();
    return doc && (std::uint32_t(doc->GetChannels()) & 0x1FFEu) == kColorBalanceLab;
}

void ColorBalanceUI::setupForm()
{
    // A name the host has already given is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorBalance"));
    resize(321, 146);
    auto* main = addFormLayout("verticalLayout");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame_4"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_8"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(1, 5, 0, 0);
    form_->tabWidget = new QTabWidget(frame);
    form_->tabWidget->setObjectName(QStringLiteral("tabWidget"));
    form_->tabWidget->setProperty("AllTabs", true);
    static const char* const pages[3] = {"tab", "tab_2", "tab_3"};
    static const char* const prefixes[3] = {"ap_cr", "ap_mg", "ap_yb"};
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(pages[t]));
        auto* outer = new QVBoxLayout(page);
        outer->setSpacing(4);
        outer->setContentsMargins(2, 4, 2, 4);
        auto* inner = new QVBoxLayout;
        for (int c = 0; c < 3; ++c) {
            auto* row = new GUI::Param(page);
            // Tone 1 and pair 2 give "ap_yb2": the pair picks the prefix, the tone the number.
            row->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefixes[c])).arg(t + 1));
            inner->addWidget(row);
            form_->sliders[std::size_t(t)][std::size_t(c)] = row;
        }
        outer->addLayout(inner);
        // The page has no parent until the tab widget takes it over here. The title stays empty
        // until retranslateForm sets it by index, so the tab order must match the order there.
        form_->tabWidget->addTab(page, QString());
    }
    frameLayout->addWidget(form_->tabWidget);
    main->addWidget(frame);
    auto* check = new QHBoxLayout;
    check->setObjectName(QStringLiteral("horizontalLayout_2"));
    check->setContentsMargins(7, 4, 7, -1);
    form_->chbPerserveLuminocity = new QCheckBox(this);
    form_->chbPerserveLuminocity->setObjectName(QStringLiteral("chbPerserveLuminocity"));
    check->addWidget(form_->chbPerserveLuminocity);
    check->addSpacerItem(new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    main->addLayout(check);
    form_->tabWidget->setCurrentIndex(0);
}

void ColorBalanceUI::retranslateForm()
{
    form_->tabWidget->setTabText(0, colorBalanceText("Shadows"));
    form_->tabWidget->setTabText(1, colorBalanceText("Midtones"));
    form_->tabWidget->setTabText(2, colorBalanceText("Highlights"));
    form_->chbPerserveLuminocity->setText(colorBalanceText("Preserve Luminocity"));
    // Looked up again for the labels alone; the hidden rows and slider colours stay as
    // setupControls left them.
    lab_ = documentIsLab();
    for (auto& tone : form_->sliders) {
        tone[0]->setText(colorBalanceText("Cyan Red"));
        tone[1]->setText(colorBalanceText(lab_ ? "Green Magenta" : "Magenta Green"));
        tone[2]->setText(colorBalanceText(lab_ ? "Blue Yellow" : "Yellow Blue"));
    }
}

void ColorBalanceUI::setupControls()
{
    Style::setButtonShape(form_->tabWidget, "BorderOver");
    form_->tabWidget->setCurrentIndex(0);
    form_->tabWidget->setTabShape(Style::isModernStyle() ? QTabWidget::Rounded : QTabWidget::Triangular);
    form_->tabWidget->setUsesScrollButtons(false);
    lab_ = documentIsLab();
    for (auto& tone : form_->sliders) {
        for (GUI::Param* row : tone)
            row->setRange(-100, 100);
        tone[0]->setSliderColors({Qt::cyan, Qt::red});
        // A hidden row still takes part in showRecord and OnColorChanged, so the layer's cyan-red
        // values are not lost by editing in a Lab document.
        tone[0]->setVisible(!lab_);
        // Just the colours and labels turn round in Lab. The slider's number goes into the record
        // with the same sign in both cases.
        if (lab_) {
            tone[1]->setSliderColors({Qt::green, Qt::magenta});
            tone[2]->setSliderColors({Qt::blue, Qt::yellow});
        } else {
            tone[1]->setSliderColors({Qt::magenta, Qt::green});
            tone[2]->setSliderColors({Qt::yellow, Qt::blue});
        }
        // Connected after setRange, so a value adjusted to the new range does not count as an
        // edit.
        for (GUI::Param* row : tone)
            connect(row, &GUI::Param::valueChanged, this, &ColorBalanceUI::OnColorChanged);
    }
    // QCheckBox emits clicked for the user's action and not for setChecked, which is why
    // showRecord needs no blocker for this box.
    connect(form_->chbPerserveLuminocity, &QCheckBox::clicked, this,
            &ColorBalanceUI::OnchbPerserveLuminocityChanged);
    retranslateForm();
}

void ColorBalanceUI::showRecord()
{
    form_->chbPerserveLuminocity->setChecked(params_.preserveLuminosity);
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c) {
            GUI::Param* row = form_->sliders[std::size_t(t)][std::size_t(c)];
            // Without the block the first setValue could call OnColorChanged, which would copy all
            // nine rows into params_ while the others still show old values.
            GUI::SignalBlocker blocker(row);
            row->setValue(field(params_, t)[c]);
        }
}

void ColorBalanceUI::OnColorChanged()
{
    // Every row is read back, so values beyond the rows' range become the
    // clamped ones shown.
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c)
            field(params_, t)[c] = form_->sliders[std::size_t(t)][std::size_t(c)]->value();
    // Called without comparing old and new values. OnLayerInvalidate drops a record equal to the
    // written one, but the preset row has moved to "Custom" by then.
    recordChanged();
}

void ColorBalanceUI::OnchbPerserveLuminocityChanged()
{
    const bool on = form_->chbPerserveLuminocity->isChecked();
    setRecordField(params_.preserveLuminosity, on);
}

} // namespace Orvik::Document
