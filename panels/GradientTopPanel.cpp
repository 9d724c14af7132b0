/*
 * Builds a bar of gradient controls and fills it from a gradient and a fill geometry that it holds
 * by reference, so both must outlive it. Data flows to the widgets through PropertyUpdated, which
 * blocks their signals while it sets them. In the other direction the widgets' signals reach the
 * virtual On... slots, where a subclass can react, or are passed on as signals of the panel. The
 * constructor makes and connects the widgets first, then sets captions and values.
 */
#include "panels/GradientTopPanel.h"

#include "document/blending/LayerCombiner.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientEdit.h"
#include "gui/widgets/GradientLibrary.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>

namespace Orvik::Document::Helpers {

namespace {

// Looks the text up in the context "Gradient", not under the class name, so translations have to
// be filed there.
QString trGradient(const char* text)
{
    return QCoreApplication::translate("Gradient", text);
}

// Sets a widget without it announcing anything; its former blocking stays.
template <class W, class F> void quietly(W* widget, F set)
{
    if (!widget)
        return;
    // Only the widget's own signals are held back; objects inside a composite widget still emit
    // theirs.
    const bool was = widget->blockSignals(true);
    set(widget);
    widget->blockSignals(was);
}

} // namespace

// Image y grows downwards, so the result of atan2 is negated to count counter-clockwise. From (0,
// 0) to (10, -10), up and to the right, atan2 gives -45 degrees and the result is 45; with reverse
// set the vector is (-10, 10) and the result is -135. The result stays within -180 to 180.
int gradientAngle(const DataStorage::GradientFill& g)
{
    const double dx = g.reverse ? g.startX - g.endX : g.endX - g.startX;
    const double dy = g.reverse ? g.startY - g.endY : g.endY - g.startY;
    // Without a direction there is no meaningful angle, so 0 is returned.
    if (std::fabs(dx) <= 1e-6 && std::fabs(dy) <= 1e-6)
        return 0;
    return int(std::round(-std::atan2(dy, dx) * 180.0 / M_PI)); // std::round: half away from zero
}

const char* GradientTopPanel::typeIcon(int type)
{
    static const char* const icons[] = {"gradient/linear", "gradient/radial", "gradient/angle", "gradient/reflected",
                                        "gradient/diamond"};
    // A type outside 0 to 4 gets the linear icon, so an unexpected shape value never reads past
    // the table.
    return type >= 0 && type < 5 ? icons[type] : icons[0];
}

GradientTopPanel::GradientTopPanel(DataStorage::GradientData& gradient, DataStorage::GradientFill& geometry,
                                   QWidget* parent)
    : gradient_(gradient), geometry_(geometry), bar_(new QWidget(parent)), ownsBar_(parent == nullptr)
{
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < 2; ++i) {
        w_.type[i] = new QToolButton(bar_);
        w_.reverse[i] = new QToolButton(bar_);
        w_.reverse[i]->setCheckable(true);
        w_.blendMode[i] = new QComboBox(bar_);
        // Reads geometry_ already during construction, so the caller must pass a fill that is
        // fully built.
        LayerCombiner::FillModeCombo(w_.blendMode[i], false, geometry_.extra);
        row->addWidget(w_.type[i]);
        row->addWidget(w_.reverse[i]);
        row->addWidget(w_.blendMode[i]);
        // The slots connected here are virtual, so a subclass only overrides them and needs no
        // connections of its own.
        connect(w_.type[i], &QToolButton::clicked, this, [this] { OnTypeChanged(); });
        connect(w_.reverse[i], &QToolButton::toggled, this, &GradientTopPanel::OnInverseChanged);
        // activated is emitted when the user picks an entry, even the current one, but not when
        // code calls setCurrentIndex.
        connect(w_.blendMode[i], QOverload<int>::of(&QComboBox::activated), this,
                &GradientTopPanel::OnBlendModeChanged);
    }
    // The narrow arrangement is shown instead of the wide one where room is short.
    w_.type[1]->hide();
    w_.reverse[1]->hide();
    w_.blendMode[1]->hide();

    w_.angle = new OrvikAngleParam(bar_);
    w_.opacity = new OrvikParam(bar_);
    w_.opacity->setRange(0, 100);
    w_.opacityLabel = new QLabel(bar_);
    // Opacity has two controls, this slider and the parameter field. Both have the range 0 to 100
    // and report to OnOpacityChanged, and PropertyUpdated gives both the same value.
    w_.opacityPopup = new GUI::PopupSlider(bar_);
    w_.opacityPopup->setMinimum(0);
    w_.opacityPopup->setMaximum(100);
    w_.opacityPopup->hide();
    w_.smooth = new OrvikParam(bar_);
    w_.smooth->setRange(0, 100);
    w_.editor = new GUI::GradientEdit(bar_);
    w_.dither = new QCheckBox(bar_);
    w_.libraryButton = new QToolButton(bar_);
    w_.libraryButton->setCheckable(true);
    w_.libraryMenu = new QMenu(bar_);
    w_.library = new GUI::GradientLibrary;
    auto* holder = new QWidgetAction(w_.libraryMenu);
    holder->setDefaultWidget(w_.library); // the menu's action owns the library
    w_.libraryMenu->addAction(holder);
    for (QWidget* w : std::initializer_list<QWidget*>{w_.angle, w_.opacityLabel, w_.opacity, w_.opacityPopup,
                                                      w_.smooth, w_.editor, w_.libraryButton, w_.dither})
        row->addWidget(w);

    connect(w_.angle, &OrvikAngleParam::valueChanged, this, &GradientTopPanel::OnAngleChanged);
    connect(w_.opacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacityChanged(int)));
    connect(w_.opacityPopup, SIGNAL(valueChanged(int)), this, SLOT(OnOpacityChanged(int)));
    connect(w_.smooth, SIGNAL(valueChanged(int)), this, SLOT(OnSmoothChanged(int)));
    connect(w_.dither, &QCheckBox::toggled, this, &GradientTopPanel::OnDitherChanged);
    connect(w_.editor, &GUI::GradientEdit::dataChanged, this, &GradientTopPanel::OnDataChanged);
    connect(w_.editor, &GUI::GradientEdit::EyedropperEnabled, this, &GradientTopPanel::EyedropperEnabled);
    connect(w_.libraryButton, &QToolButton::clicked, this, &GradientTopPanel::MenuExec);
    // Direct connections run in the order they were made, so listeners of the panel's
    // GradientSelected hear of the choice before OnLibraryItemChanged runs.
    connect(w_.library, &GUI::GradientLibrary::GradientSelected, this, &GradientTopPanel::GradientSelected);
    connect(w_.library, &GUI::GradientLibrary::GradientSelected, this, &GradientTopPanel::OnLibraryItemChanged);
    connect(w_.library, &GUI::GradientLibrary::LibraryChanged, this, &GradientTopPanel::LibraryChanged);
    // Both calls use the widgets in w_, so they stay at the end, after the last widget is made.
    Retranslate();
    PropertyUpdated();
}

GradientTopPanel::~GradientTopPanel()
{
    // With a parent, the bar is left to Qt's parent ownership. Without one it is deleted here;
    // bar_ is a QPointer, so a bar that is already gone reads as null and the delete does nothing.
    if (ownsBar_)
        delete bar_.data();
}

void GradientTopPanel::OnLibraryItemSelected(int id)
{
    // Carries a choice made outside the bar into the library, the opposite direction to the
    // GradientSelected signal.
    if (w_.library)
        w_.library->OnGradientSelected(id);
}

void GradientTopPanel::MenuExec()
{
    if (!w_.library || !w_.libraryButton)
        return;
    w_.library->Update();
    // Handles the events pending after Update before the menu opens, so other slots can run at
    // this point.
    QCoreApplication::processEvents();
    QToolButton* button = w_.libraryButton;
    // exec returns only once the menu has closed. The click had left the checkable button down, so
    // it is released afterwards; setChecked does not emit clicked, so the menu does not open
    // again.
    w_.libraryMenu->exec(button->mapToGlobal(button->rect().bottomRight()) + QPoint(3, 3));
    button->setChecked(false);
}

// To be called after the gradient or the geometry has been changed from outside, as the panel does
// not watch them. It copies one way only: an angle of 44.6 degrees shows as 45 while the geometry
// keeps its exact points.
void GradientTopPanel::PropertyUpdated()
{
    for (QComboBox* combo : w_.blendMode)
        quietly(combo, [this](QComboBox* c) {
            // An entry without data, such as a separator, would convert to 0 and be taken for mode
            // 0, so it is skipped. If no entry matches, the combo keeps its current one.
            for (int i = 0; i < c->count(); ++i)
                if (c->itemData(i).isValid() && c->itemData(i).toInt() == geometry_.extra) {
                    c->setCurrentIndex(i);
                    break;
                }
        });
    quietly(w_.angle, [this](OrvikAngleParam* a) { a->setValue(gradientAngle(geometry_)); });
    quietly(w_.opacity, [this](OrvikParam* p) { p->setIntValue(geometry_.opacity); });
    quietly(w_.opacityPopup, [this](GUI::PopupSlider* p) { p->setValue(geometry_.opacity); });
    quietly(w_.smooth, [this](OrvikParam* p) { p->setIntValue(gradient_.smoothness); });
    for (QToolButton* b : w_.type)
        quietly(b, [this](QToolButton* t) { Style::setWidgetShape(t, typeIcon(geometry_.shape), "ToolButton"); });
    for (QToolButton* b : w_.reverse)
        quietly(b, [this](QToolButton* t) { t->setChecked(geometry_.reverse); });
    quietly(w_.editor, [this](GUI::GradientEdit* e) { e->setGradient(gradient_); });
    quietly(w_.library, [this](GUI::GradientLibrary* l) { l->setGradient(gradient_); });
    quietly(w_.dither, [this](QCheckBox* c) { c->setChecked(geometry_.dither); });
}

void GradientTopPanel::Retranslate()
{
    // Unlike PropertyUpdated, which goes through quietly, this does not test the widgets for null,
    // so all of them must exist.
    for (QToolButton* b : w_.type)
        b->setToolTip(trGradient("Gradient Type"));
    for (QToolButton* b : w_.reverse)
        b->setToolTip(trGradient("Reverse Gradient"));
    w_.angle->setText(trGradient("Angle"));
    w_.opacity->setText(trGradient("Opacity"));
    w_.opacityLabel->setText(trGradient("Opacity"));
    w_.smooth->setText(trGradient("Smooth"));
    w_.dither->setText(trGradient("Dither"));
    for (QComboBox* combo : w_.blendMode)
        LayerCombiner::RetranslateModeCombo(combo);
}

} // namespace Orvik::Document::Helpers
