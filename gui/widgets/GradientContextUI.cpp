/*
 * Edits one gradient stop through a set of controls and keeps the public stop record in step with
 * them. The owner fills stop and endStop and then calls updateControls, which shows the record
 * with signals held back. A user's change runs the other way, from a control through a slot into
 * stop, and ends in ParamsChanged, except for a colour the palette reports as selected but not yet
 * finished. Showing the widget loads the recent colours and the colour space from the settings,
 * and hiding it saves the recent colours again.
 */
#include "gui/widgets/GradientContextUI.h"

#include "app/OrvikApplication.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorPalette.h"
#include "gui/widgets/ColorSpaceSliders.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/RecentColors.h"
#include "gui/widgets/SignalBlocker.h"

#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::GUI {

using DataStorage::ColorExchange;

namespace {

// Stops keep RGB colours: what the working RGB profile shows.
ColorExchange rgbValue(const ColorExchange& color)
{
    return ColorExchange(color.toQColor());
}

// Calls one setter while the widget's own signals are blocked, so the slots connected in the
// constructor do not take the new value for a user edit.
template <typename W, typename V, typename Setter>
void setQuietly(W* widget, V value, Setter set)
{
    const bool was = widget->blockSignals(true);
    (widget->*set)(value);
    // Puts back the earlier state instead of plain false, so a widget that a caller had already
    // blocked stays blocked.
    widget->blockSignals(was);
}

} // namespace

GradientContextUI::GradientContextUI(QWidget* parent) : QWidget(parent)
{
    setMinimumWidth(180);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* main = new QVBoxLayout(this);
    main->setSpacing(2);
    main->setContentsMargins(3, 2, 3, 2);

    m_palette = new ColorPalette(this);
    m_palette->setMinimumSize(185, 53);
    m_palette->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The palette reports in two stages: colorSelected updates the display and the record, while
    // colorFinished also adds to the recent colours and announces the change.
    connect(m_palette, &ColorPalette::colorSelected, this, &GradientContextUI::OnColorSelected);
    connect(m_palette, &ColorPalette::colorFinished, this, &GradientContextUI::OnColorFinished);
    main->addWidget(m_palette);

    auto* row = new QHBoxLayout();
    auto* grid = new QGridLayout();
    QMargins margins = grid->contentsMargins();
    margins.setRight(margins.right() + 2);
    grid->setContentsMargins(margins);

    auto* colorRow = new QHBoxLayout();
    m_colorCheck = new QCheckBox(this);
    connect(m_colorCheck, &QCheckBox::toggled, this, &GradientContextUI::OnParamsChanged);
    colorRow->addWidget(m_colorCheck);
    m_recent = new RecentColors(this);
    m_recent->build(5);
    m_recent->setMinimumSize(15, 15);
    m_recent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_recent, &RecentColors::ColorSelected, this, &GradientContextUI::OnColorFinished);
    colorRow->addWidget(m_recent);
    grid->addLayout(colorRow, 0, 0, 1, 2);

    m_opacityCheck = new QCheckBox(this);
    connect(m_opacityCheck, &QCheckBox::toggled, this, &GradientContextUI::OnParamsChanged);
    grid->addWidget(m_opacityCheck, 1, 0);
    m_opacityBox = new OrvikSpinBox(this);
    m_opacityBox->setMaximum(100);
    m_opacityBox->setMinimum(0);
    m_opacityBox->setSingleStep(1);
    m_opacityBox->setMinimumWidth(50);
    m_opacityBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Connected after the range is set: a value clamped by the range would otherwise reach
    // OnParamsChanged, which reads m_positionBox and m_sliders, both still null here.
    connect(m_opacityBox, &OrvikSpinBox::valueChanged, this, &GradientContextUI::OnParamsChanged);
    grid->addWidget(m_opacityBox, 1, 1);

    m_positionLabel = new QLabel(this);
    grid->addWidget(m_positionLabel, 2, 0);
    m_positionBox = new OrvikSpinBox(this);
    m_positionBox->setMaximum(99);
    m_positionBox->setMinimum(1);
    m_positionBox->setSingleStep(1);
    m_positionBox->setMinimumWidth(50);
    m_positionBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The same order matters here, since raising the minimum to 1 can move the value while
    // m_sliders does not exist yet.
    connect(m_positionBox, &OrvikSpinBox::valueChanged, this, &GradientContextUI::OnParamsChanged);
    grid->addWidget(m_positionBox, 2, 1);
    row->addLayout(grid);

    auto* swatchBox = new QVBoxLayout();
    swatchBox->setAlignment(Qt::AlignTop);
    m_swatch = new ColorWidget(this);
    m_swatch->setMinimumSize(57, 57);
    m_swatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_swatch->clickMode = 0;
    connect(m_swatch, &ColorWidget::colorSelected, this, &GradientContextUI::OnColorFinished);
    swatchBox->addWidget(m_swatch);
    row->addLayout(swatchBox);
    main->addLayout(row);

    auto* slidersBox = new QVBoxLayout();
    slidersBox->setContentsMargins(0, 0, 0, 0);
    m_sliders = new ColorSpaceSliders(this);
    m_sliders->layout()->setContentsMargins(0, 0, 0, 0);
    connect(m_sliders, &ColorSpaceSliders::colorChanged, this, &GradientContextUI::OnColorChanged);
    slidersBox->addWidget(m_sliders);
    main->addLayout(slidersBox);

    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &GradientContextUI::Retranslate);
    // The check boxes and the label were created without text, so this first call fills them in.
    Retranslate();
}

GradientContextUI::~GradientContextUI() = default;

// Takes a colour that may still change: the record, swatch and sliders follow it, but the slot
// itself emits no ParamsChanged and leaves the recent colours alone.
void GradientContextUI::OnColorSelected(ColorExchange color)
{
    stop.color = rgbValue(color);
    m_swatch->setColor(color);
    m_sliders->setColor(stop.color);
}

// Takes a final colour from the palette, the recent colours or the swatch. The stop gets the RGB
// value, while the controls are given the colour as it came. The record is written before
// ParamsChanged because receivers read stop from there.
void GradientContextUI::OnColorFinished(ColorExchange color)
{
    stop.color = rgbValue(color);
    m_swatch->setColor(color);
    m_recent->PushColor(color);
    m_sliders->setColor(color);
    emit ParamsChanged();
}

// Here the sliders are the source, so they are not set again, which would feed their own colour
// back to them while the user moves one.
void GradientContextUI::OnColorChanged(ColorExchange color)
{
    stop.color = rgbValue(color);
    m_swatch->setColor(color);
    m_recent->PushColor(color);
    emit ParamsChanged();
}

void GradientContextUI::enableColorControls()
{
    m_swatch->setEnabled(stop.colorEnabled);
    m_palette->setEnabled(stop.colorEnabled);
    m_sliders->setEnabled(stop.colorEnabled);
    m_opacityBox->setEnabled(stop.opacityEnabled);
}

// Reads all the controls back into the record, whichever of them changed. This works only while
// they show the current stop, which is why updateControls must finish without triggering it. An
// end stop keeps its position; for an inner one a box value of 25 becomes 0.25.
void GradientContextUI::OnParamsChanged()
{
    stop.colorEnabled = m_colorCheck->isChecked();
    stop.opacityEnabled = m_opacityCheck->isChecked();
    stop.color = rgbValue(m_sliders->currentColor());
    stop.opacity = m_opacityBox->value();
    if (!endStop)
        stop.position = float(m_positionBox->value() * 0.01);
    enableColorControls();
    emit ParamsChanged();
}

// Copies stop and endStop into the controls. If the first check box were set with its signals on,
// OnParamsChanged would read the old slider colour and opacity into stop before they had been
// shown here.
void GradientContextUI::updateControls()
{
    {
        // A narrower range clamps the shown value; that is no user edit.
        SignalBlocker quiet(QList<QObject*>{m_positionBox, m_positionBox->spinBox()});
        // An end stop may show 0 or 100, while an inner stop is held to 1 to 99 so that it cannot
        // be typed onto an end.
        if (endStop)
            m_positionBox->setRange(0, 100);
        else
            m_positionBox->setRange(1, 99);
    }
    setQuietly(m_colorCheck, stop.colorEnabled, &QCheckBox::setChecked);
    setQuietly(m_opacityCheck, stop.opacityEnabled, &QCheckBox::setChecked);
    setQuietly(m_swatch, stop.color, &ColorWidget::setColor);
    setQuietly(m_opacityBox, int(stop.opacity), &OrvikSpinBox::setValue);
    // Rounds to the nearest percent: 0.29 stored as a float gives about 28.999999, which a plain
    // cast would show as 28 instead of 29.
    setQuietly(m_positionBox, int(std::floor(double(stop.position) * 100.0 + 0.5)), &OrvikSpinBox::setValue);
    setQuietly(m_sliders, stop.color, &ColorSpaceSliders::setColor);
    // An end stop has its flags and position locked, but its colour and opacity can still be
    // edited as far as the flags allow.
    for (QWidget* w : {static_cast<QWidget*>(m_colorCheck), static_cast<QWidget*>(m_opacityCheck),
                       static_cast<QWidget*>(m_positionBox), static_cast<QWidget*>(m_positionLabel)})
        w->setEnabled(!endStop);
    enableColorControls();
}

void GradientContextUI::Retranslate()
{
    m_colorCheck->setText(QCoreApplication::translate("GradientEditor", "Color"));
    m_opacityCheck->setText(QCoreApplication::translate("GradientEditor", "Opacity"));
    m_positionLabel->setText(QCoreApplication::translate("GradientEditor", "Position"));
    // A translated text can have another width, so the layout is worked out again at once.
    if (layout())
        layout()->activate();
}

// Prepares the editor each time it appears, so a changed colour space setting or recent colours
// saved elsewhere are picked up. The parent is resized because it is the pop-up wrapped around
// this widget.
void GradientContextUI::showEvent(QShowEvent* event)
{
    OrvikApplication* app = OrvikApplication::instance();
    if (parentWidget()) {
        const int space = app ? app->settingsGroup().value(QStringLiteral("colorSpaceForPopup"), 2).toInt() : 2;
        m_sliders->setContextMenuPolicy(space == 1 ? Qt::NoContextMenu : Qt::CustomContextMenu);
        m_sliders->setupSliders(space);
        int height = 0;
        // The height follows the number of sliders, so it is chosen after setupSliders. Three
        // components at a scale of 1.5 give 228 * 1.5 = 342 pixels.
        switch (m_sliders->componentCount()) {
        case 1: height = 158; break;
        case 3: height = 228; break;
        case 4: height = 265; break;
        default: break;
        }
        parentWidget()->setFixedHeight(int(std::lround(height * Style::scale())));
    }
    if (app)
        m_recent->load(app->settingsGroup());
    // hideEvent makes the same two calls with -1, so the pair of handlers must be changed
    // together.
    Style::setFakeDisabled(m_colorCheck, 1, true);
    Style::setFakeDisabled(m_opacityCheck, 1, true);
    QWidget::showEvent(event);
}

void GradientContextUI::hideEvent(QHideEvent* event)
{
    if (auto* app = OrvikApplication::instance()) {
        SettingsGroupRW root = app->settingsGroup();
        m_recent->save(root);
    }
    Style::setFakeDisabled(m_colorCheck, -1, true);
    Style::setFakeDisabled(m_opacityCheck, -1, true);
    QWidget::hideEvent(event);
}

} // namespace Orvik::GUI
