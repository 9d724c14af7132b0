/*
 * Builds the fill and stroke pages of a shapes layer and the panel that applies them to the
 * document while they are edited. Each page writes its edits straight into a plain record and
 * emits DefferedUpdate. The layer panel then compares the records with the layer's shape holder,
 * copies over the part that differs, renders again and invalidates the touched area. All of this
 * runs inside one workspace transaction, which start opens and accept commits or cancels. The
 * records must be filled before the pages are built, because Build takes the snapshot that later
 * decides whether anything changed.
 */
#include "panels/effects/ShapesPanels.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "document/WorkSpace.h"
#include "gui/MeasureUnits.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorPalette.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientEdit.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/RecentColors.h"
#include "gui/widgets/SignalBlocker.h"
#include "storage/Region.h"
#include "document/StorageFit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// Pairs the number stored in the record with the icon that stands for it. The number travels as
// the "type" property of the menu entry, so the slots need no table lookup.
struct Choice {
    int code;
    const char* icon;
};
const Choice kGradientTypes[] = {{0, "DocumentFilters/Gradient/gradient_linear"},
                                 {1, "DocumentFilters/Gradient/gradient_radial"},
                                 {2, "DocumentFilters/Gradient/gradient_angle"},
                                 {3, "DocumentFilters/Gradient/gradient_reflected"},
                                 {4, "DocumentFilters/Gradient/gradient_diamond"}};
// The codes are the values of Qt::PenStyle from SolidLine (1) to DashDotDotLine (5), so a slot can
// cast them straight back. NoPen (0) is not offered, which leaves 0 free to mean that no entry was
// found.
const Choice kPenStyles[] = {{1, "DocumentFilters/stroke_line"},
                             {2, "DocumentFilters/stroke_dash"},
                             {3, "DocumentFilters/stroke_dot"},
                             {4, "DocumentFilters/stroke_dash_dot"},
                             {5, "DocumentFilters/stroke_dash_dot_dot"}};
// These are the values of Qt::PenCapStyle. Flat is 0 here, so the cap slot has to use -1 for a
// missing action.
const Choice kCaps[] = {
    {0, "DocumentFilters/flat_cap"}, {16, "DocumentFilters/square_cap"}, {32, "DocumentFilters/round_cap"}};
// These are the values of Qt::PenJoinStyle, and 0 is again a real choice, the miter join.
const Choice kJoins[] = {
    {0, "DocumentFilters/miter_join"}, {64, "DocumentFilters/bevel_join"}, {128, "DocumentFilters/round_join"}};

// Compares stops pairwise in their stored order, so the same stops in another order count as
// different. Positions may differ by up to 0.000001; the other fields must match exactly.
bool stopsEqual(const DataStorage::GradientData& a, const DataStorage::GradientData& b)
{
    // The size test comes first because the loop indexes both lists with the length of a.
    if (a.stops.size() != b.stops.size() || a.smoothness != b.smoothness)
        return false;
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const auto& s = a.stops[i];
        const auto& t = b.stops[i];
        if (std::abs(s.position - t.position) > 1e-6f || s.colorEnabled != t.colorEnabled ||
            s.opacityEnabled != t.opacityEnabled || s.opacity != t.opacity || !s.color.isEqual(t.color, false))
            return false;
    }
    return true;
}

// The buttons are checkable but in no exclusive group, so Qt neither unchecks the others nor stops
// a click from unchecking the current one. UpdateModeButtons sets all the checks again from the
// record after each click.
QToolButton* modeButton(QWidget* parent, const char* name, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    b->setMinimumSize(30, 30);
    b->setFocusPolicy(Qt::NoFocus);
    Style::setWidgetShape(b, icon, "ToolType");
    return b;
}

// A checkable action per choice in a menu on an instant pop-up button.
QMenu* choiceMenu(QToolButton* button, const Choice* choices, int count, int iconSide)
{
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCheckable(true);
    button->setMinimumSize(30, 30);
    button->setProperty("orvikIconSize", QSize(iconSide, iconSide));
    Style::setButtonShape(button, "ToolType");
    // The button is the menu's parent, so the menu is deleted with it.
    auto* menu = new QMenu(button);
    menu->setProperty("orvikIconSize", QSize(iconSide, iconSide));
    for (int i = 0; i < count; ++i) {
        QAction* a = menu->addAction(Style::icon(QString::fromLatin1(choices[i].icon), QSize(iconSide, iconSide)),
                                     QString());
        a->setCheckable(true);
        // checkChoice and the slots read the choice back from this property. The icon name is
        // stored beside it so that the button can take over both the icon and its name.
        a->setProperty("type", choices[i].code);
        a->setProperty("orvikIcon", QString::fromLatin1(choices[i].icon));
    }
    button->setMenu(menu);
    return menu;
}

// Checks the entry of code (signals blocked) and dresses the button from it.
void checkChoice(QToolButton* button, const QList<QObject*>& entries, int code)
{
    // Goes through all the entries, not just the match, so that the previous choice gets
    // unchecked. If no entry has the code, all end up unchecked and the button keeps its last icon
    // and tips.
    for (QObject* entry : entries) {
        // Blocked for each entry in turn, so that setting a check here does not run the handlers a
        // user's choice would.
        const GUI::SignalBlocker blocker(entry);
        const bool on = entry->property("type").toInt() == code;
        if (auto* a = qobject_cast<QAction*>(entry)) {
            if (a->isChecked() != on)
                a->setChecked(on);
            if (on) {
                button->setIcon(a->icon());
                button->setToolTip(a->toolTip());
                button->setStatusTip(a->statusTip());
            }
        } else if (auto* b = qobject_cast<QToolButton*>(entry)) {
            if (b->isChecked() != on)
                b->setChecked(on);
            if (on) {
                button->setIcon(b->icon());
                button->setToolTip(b->toolTip());
                button->setStatusTip(b->statusTip());
            }
        }
        if (on)
            button->setProperty("orvikIcon", entry->property("orvikIcon"));
    }
}

// Widens the actions to QObject so that checkChoice can serve both the menus of actions and the
// pen style buttons.
QList<QObject*> actionsOf(QMenu* menu)
{
    QList<QObject*> out;
    for (QAction* a : menu->actions())
        out << a;
    return out;
}

// Drops the alpha byte and pads to six digits, which the input mask of the hex field expects. Red
// 0, green 10, blue 255 is 0xFF000AFF, becomes 0x000AFF after the mask and is shown as "000AFF".
QString hexOf(const DataStorage::ColorExchange& c)
{
    const QColor q = c.toQColor();
    return QStringLiteral("%1").arg(q.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Whether an edit after the page's switch to solid has nothing to set (its
// value is refused or already held); the switch alone must still reach the
// layer.
bool nothingToSet(ShapesPageBase* page, bool switched, bool unchanged)
{
    // When the value does change nothing is emitted here: the caller stores it and emits once,
    // which covers the switch as well. When neither mode nor value changed, the caller returns
    // without a signal.
    if (unchanged && switched)
        emit page->DefferedUpdate();
    return unchanged;
}

} // namespace

// Compares the whole record whatever the mode is, so a changed gradient counts as a difference
// even while the fill is solid. Only the offsets and the stop positions have a tolerance; angle
// and scale must match exactly.
bool shapeFillEqual(const ShapeFill& a, const ShapeFill& b)
{
    const GradientLayout& p = a.layout;
    const GradientLayout& q = b.layout;
    return a.mode == b.mode && a.color.isEqual(b.color, false) && stopsEqual(a.gradient, b.gradient) &&
           std::abs(p.offsetX - q.offsetX) <= 1e-6 && std::abs(p.offsetY - q.offsetY) <= 1e-6 &&
           p.angle == q.angle && p.scale == q.scale && p.shape == q.shape && a.opacity == b.opacity &&
           p.mode == q.mode && p.reverse == q.reverse && p.dither == q.dither && a.alignWithLayer == b.alignWithLayer;
}

// All fields must match exactly, including the dash pattern, which counts even when the style is
// not a custom one.
bool shapeStrokeEqual(const ShapeStroke& a, const ShapeStroke& b)
{
    return a.mode == b.mode && a.style == b.style && a.dashes == b.dashes && a.cap == b.cap && a.join == b.join &&
           a.width == b.width && a.color.isEqual(b.color, false) && a.opacity == b.opacity;
}

// ---- shared page

ShapesPageBase::ShapesPageBase(const char* formClass) : BaseAutomationUI(nullptr), formClass_(formClass)
{
    // Registering the type lets Qt copy it as the argument of a queued connection. The name is the
    // full spelling also used in the SIGNAL and SLOT strings below.
    qRegisterMetaType<DataStorage::ColorExchange>("Orvik::DataStorage::ColorExchange");
}

// The form's class name is the translation context, so each page finds its texts under its own
// name.
QString ShapesPageBase::tr2(const char* text) const
{
    return QCoreApplication::translate(formClass_, text);
}

// Reads the text as one hexadecimal number and makes an opaque colour of it. "#1A2B3C" gives 1A,
// 2B, 3C; a short "FF" is the number 0x0000FF and so blue; digits above the lowest six are masked
// off. Empty or unreadable text gives black.
DataStorage::ColorExchange ShapesPageBase::colourFromHex(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    const QColor colour = ok ? QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu))) : QColor(0, 0, 0);
    return DataStorage::ColorExchange(colour);
}

// Makes the colour widgets both pages share and keeps them in colour_. The caller places the
// returned area and connects the signals. It must run before showColour, which uses the swatch and
// hex field without a null test.
QWidget* ShapesPageBase::buildColourArea(QWidget* parent, const char* opacityName)
{
    auto* area = new QWidget(parent);
    auto* grid = new QGridLayout(area);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(7, 4, 7, 4);
    colour_.label = new QLabel(area);
    colour_.label->setObjectName(QStringLiteral("label"));
    colour_.solidRecentColors = new GUI::RecentColors(area);
    colour_.solidRecentColors->setObjectName(QStringLiteral("solidRecentColors"));
    colour_.solidRecentColors->build(14);
    colour_.opacity = new GUI::Param(area);
    colour_.opacity->setObjectName(QString::fromLatin1(opacityName));
    colour_.opacity->setMinimumWidth(232);
    colour_.opacity->setRange(0, 100);
    colour_.bnSolidColor = new GUI::ColorWidget(area);
    colour_.bnSolidColor->setObjectName(QStringLiteral("bnSolidColor"));
    colour_.bnSolidColor->setMinimumSize(65, 65);
    colour_.bnSolidColor->clickMode = 0; // a single click opens the dialog
    colour_.solidEditHex = new QLineEdit(area);
    colour_.solidEditHex->setObjectName(QStringLiteral("solidEditHex"));
    // The ">" turns letters to upper case, as hexOf does, and each H accepts one hexadecimal
    // digit.
    colour_.solidEditHex->setInputMask(QStringLiteral(">HHHHHH"));
    colour_.solidColorPalette = new GUI::ColorPalette(area);
    colour_.solidColorPalette->setObjectName(QStringLiteral("solidColorPalette"));
    grid->addWidget(colour_.label, 0, 0);
    grid->addWidget(colour_.solidRecentColors, 0, 1, Qt::AlignRight);
    grid->addWidget(colour_.opacity, 1, 0, 1, 2);
    grid->addWidget(colour_.bnSolidColor, 2, 0);
    grid->addWidget(colour_.solidEditHex, 3, 0);
    // Spans two rows, so the palette stands beside both the swatch and the hex field.
    grid->addWidget(colour_.solidColorPalette, 2, 1, 2, 1);
    return area;
}

void ShapesPageBase::showColour(const DataStorage::ColorExchange& colour)
{
    // Without the block, setText would emit textChanged, which leads through hexChanged to
    // colourFinished, and a colour that is only being previewed would be stored.
    const GUI::SignalBlocker blocker(QList<QObject*>{colour_.bnSolidColor, colour_.solidEditHex});
    colour_.bnSolidColor->setColor(colour);
    colour_.solidEditHex->setText(hexOf(colour));
}

void ShapesPageBase::colourChanged(const DataStorage::ColorExchange& c)
{
    // A colour being chosen: shown, not stored.
    showColour(c);
    // The record still holds the old colour, so this preview alone gives the layer panel no
    // difference to apply.
    emit DefferedUpdate();
}

// Takes a final colour. The switch comes before the comparison because picking the colour already
// stored must still turn on a fill or stroke that was off. With the mode at none and black in the
// record, picking black sets the mode to solid, nothingToSet emits, and the method ends there.
void ShapesPageBase::colourFinished(const DataStorage::ColorExchange& c)
{
    const bool switched = switchToSolid();
    if (nothingToSet(this, switched, c.isEqual(recordColour(), false)))
        return;
    recordColour() = c;
    showColour(c);
    // Reached only when the colour really changed, so choosing the stored colour again does not
    // push it onto the recent list.
    colour_.solidRecentColors->PushColor(c);
    emit DefferedUpdate();
}

void ShapesPageBase::hexChanged(const QString& text)
{
    colourFinished(colourFromHex(text));
}

// The recent colours are loaded at each show, not once in Build. The controls are then set from
// the record, which may have been written while the page was hidden. Before the colour area exists
// the loading is skipped.
void ShapesPageBase::showEvent(QShowEvent* event)
{
    BaseAutomationUI::showEvent(event);
    if (colour_.solidRecentColors)
        if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
            colour_.solidRecentColors->load(app->settingsGroup());
    UpdateControls();
}

void ShapesPageBase::hideEvent(QHideEvent* event)
{
    BaseAutomationUI::hideEvent(event);
    // The settings are written only if the list was changed. The null test covers a page that is
    // hidden without having been built.
    if (colour_.solidRecentColors && colour_.solidRecentColors->changed)
        if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance())) {
            SettingsGroupRW group = app->settingsGroup();
            colour_.solidRecentColors->save(group);
        }
}

// ---- fill page

ShapesFillUI::ShapesFillUI(ShapeFill* record) : ShapesPageBase("ShapesFillUIClass"), record_(record), initial_(*record)
{
    // The page keeps the raw record pointer, so the record must outlive it. The connection uses
    // strings because languageChanged is not a signal of QCoreApplication, the pointer's static
    // type; Qt looks it up on the real object at run time.
    if (auto* app = QCoreApplication::instance())
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

// Turns a fill of none into a solid one, because changing a colour or opacity asks for something
// visible; a gradient is left alone. It emits nothing itself: a true result obliges the caller to
// see that DefferedUpdate is sent.
bool ShapesFillUI::switchToSolid()
{
    if (record_->mode != ShapeFill::None)
        return false;
    record_->mode = ShapeFill::Solid;
    UpdateModeButtons();
    return true;
}

void ShapesFillUI::Build()
{
    // Taken again here because the record is filled between the constructor and Build.
    // ShapesPages::ChangedFrom compares against this snapshot, so a stale one would make an
    // untouched layer look edited.
    initial_ = *record_;
    setObjectName(QStringLiteral("ShapesFillUIClass"));
    resize(349, 231);
    setMinimumWidth(235);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 4, 0, 0);
    auto* modes = new QHBoxLayout;
    modes->setObjectName(QStringLiteral("horizontalLayout"));
    modes->setSpacing(6);
    modes->setContentsMargins(7, -1, 7, 5);
    form_.rbFillNone = modeButton(this, "rbFillNone", "DocumentFilters/select_no_color_mode");
    form_.rbFillSolidColor = modeButton(this, "rbFillSolidColor", "DocumentFilters/select_solid_mode");
    form_.rbFillGradient = modeButton(this, "rbFillGradient", "DocumentFilters/select_gradient_mode");
    modes->addWidget(form_.rbFillNone);
    modes->addWidget(form_.rbFillSolidColor);
    modes->addWidget(form_.rbFillGradient);
    modes->addStretch(1);
    outer->addLayout(modes);
    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("line_2"));
    line2->setFrameShape(QFrame::HLine);
    outer->addWidget(line2);

    // A non-null stack is also the sign that the page is built; Retranslate, UpdateModeButtons and
    // UpdateControls return early without it.
    form_.swFillMode = new QStackedWidget(this);
    form_.swFillMode->setObjectName(QStringLiteral("swFillMode"));
    form_.swFillMode->setMinimumWidth(235);
    QWidget* solid = buildColourArea(form_.swFillMode, "vSolidlOpacity");
    solid->setObjectName(QStringLiteral("pageSolidColor"));
    solid->setMinimumWidth(285);
    // The order of adding matters: UpdateModeButtons expects the solid page at index 0 and the
    // gradient page at index 1.
    form_.swFillMode->addWidget(solid);

    auto* gradient = new QWidget(form_.swFillMode);
    gradient->setObjectName(QStringLiteral("pageGradient"));
    auto* column = new QVBoxLayout(gradient);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_5"));
    form_.bnGrType = new QToolButton(gradient);
    form_.bnGrType->setObjectName(QStringLiteral("bnGrType"));
    // The count 5 is the length of kGradientTypes and must follow it when an entry is added.
    form_.typeMenu = choiceMenu(form_.bnGrType, kGradientTypes, 5, 26);
    form_.bnGrReverse = new QToolButton(gradient);
    form_.bnGrReverse->setObjectName(QStringLiteral("bnGrReverse"));
    form_.bnGrReverse->setCheckable(true);
    form_.bnGrReverse->setMinimumSize(30, 30);
    Style::setWidgetShape(form_.bnGrReverse, "DocumentFilters/Gradient/reverse_gradient", "ToolButton");
    form_.chGrLayerAlign = new QCheckBox(gradient);
    form_.chGrLayerAlign->setObjectName(QStringLiteral("chGrLayerAlign"));
    form_.chGrDither = new QCheckBox(gradient);
    form_.chGrDither->setObjectName(QStringLiteral("chGrDither"));
    row->addWidget(form_.bnGrType);
    row->addWidget(form_.bnGrReverse);
    row->addWidget(form_.chGrLayerAlign);
    row->addWidget(form_.chGrDither);
    column->addLayout(row);
    form_.gradientEdit = new GUI::GradientEdit(gradient);
    form_.gradientEdit->setObjectName(QStringLiteral("gradientEdit"));
    form_.gradientEdit->setMinimumHeight(24);
    form_.vGrScale = new GUI::Param(gradient);
    form_.vGrScale->setObjectName(QStringLiteral("vGrScale"));
    form_.vGrRotate = new OrvikAngleParam(gradient);
    form_.vGrRotate->setObjectName(QStringLiteral("vGrRotate"));
    form_.vGrSmooth = new GUI::Param(gradient);
    form_.vGrSmooth->setObjectName(QStringLiteral("vGrSmooth"));
    form_.vGrOpacity = new GUI::Param(gradient);
    form_.vGrOpacity->setObjectName(QStringLiteral("vGrOpacity"));
    // The casts give the list one element type, which a range-for over a braced list of different
    // widget classes needs.
    for (QWidget* w : {static_cast<QWidget*>(form_.gradientEdit), static_cast<QWidget*>(form_.vGrScale),
                       static_cast<QWidget*>(form_.vGrRotate), static_cast<QWidget*>(form_.vGrSmooth),
                       static_cast<QWidget*>(form_.vGrOpacity)})
        column->addWidget(w);
    column->addStretch(1);
    form_.swFillMode->addWidget(gradient);
    form_.swFillMode->setCurrentIndex(0);
    outer->addWidget(form_.swFillMode);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    outer->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    form_.bnDefaultsFill = new QPushButton(this);
    form_.bnDefaultsFill->setObjectName(QStringLiteral("bnDefaultsFill"));
    buttons->addWidget(form_.bnDefaultsFill);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(colour_.opacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacity(int)));
    for (QToolButton* b : {form_.rbFillNone, form_.rbFillSolidColor, form_.rbFillGradient})
        connect(b, SIGNAL(clicked(bool)), this, SLOT(OnModeClicked()));
    connect(form_.bnDefaultsFill, SIGNAL(clicked(bool)), this, SLOT(OnFillDefaults()));
    connect(colour_.bnSolidColor, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    // The signal is spelled with a capital C here and with a small one on the swatch and palette.
    // String connections are checked only at run time, so a wrong letter compiles and merely fails
    // to connect.
    connect(colour_.solidRecentColors, SIGNAL(ColorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    // The palette reports two stages: colours passed over while choosing go to the preview slot,
    // and the final one goes to the slot that stores it.
    connect(colour_.solidColorPalette, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorChanged(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidColorPalette, SIGNAL(colorFinished(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidEditHex, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(form_.bnGrType, SIGNAL(triggered(QAction*)), this, SLOT(OnGrTypeChanged(QAction*)));
    connect(form_.bnGrReverse, SIGNAL(toggled(bool)), this, SLOT(OnGrReverseChanged(bool)));
    connect(form_.chGrLayerAlign, SIGNAL(toggled(bool)), this, SLOT(OnGrLayerAlignChanged(bool)));
    connect(form_.chGrDither, SIGNAL(toggled(bool)), this, SLOT(OnGrDitherChanged(bool)));
    connect(form_.gradientEdit, SIGNAL(dataChanged()), this, SLOT(OnGrEditChanged()));
    // Each range is set before its slider is connected, so a value moved by the new range cannot
    // be taken for an edit and written into the record.
    form_.vGrScale->setRange(10, 150);
    connect(form_.vGrScale, SIGNAL(valueChanged(int)), this, SLOT(OnGrScale(int)));
    form_.vGrRotate->setInverted(false);
    connect(form_.vGrRotate, SIGNAL(valueChanged(int)), this, SLOT(OnGrRotate(int)));
    form_.vGrSmooth->setRange(0, 100);
    connect(form_.vGrSmooth, SIGNAL(valueChanged(int)), this, SLOT(OnGrSmooth(int)));
    form_.vGrOpacity->setRange(0, 100);
    connect(form_.vGrOpacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacity(int)));
    // Both calls come last because, past their one guard, they use all the widgets made above
    // without further tests.
    Retranslate();
    UpdateControls();
}

void ShapesFillUI::Retranslate()
{
    // The language signal is connected in the constructor and can arrive before Build has made any
    // widgets.
    if (!form_.swFillMode)
        return;
    colour_.opacity->setText(tr2("Opacity"));
    form_.vGrOpacity->setText(tr2("Opacity"));
    colour_.bnSolidColor->setToolTip(tr2("Font Color"));
    colour_.bnSolidColor->setStatusTip(tr2("ComponentCurrentColor_HINT"));
    colour_.label->setText(tr2("Color"));
    form_.chGrLayerAlign->setText(tr2("Align with Layer"));
    form_.chGrDither->setText(tr2("Dither"));
    form_.vGrScale->setText(tr2("Scale"));
    form_.vGrRotate->setStatusTip(tr2("MotionAngle_HINT"));
    form_.vGrRotate->setText(tr2("Angle"));
    form_.vGrSmooth->setText(tr2("Smooth"));
    form_.bnDefaultsFill->setText(tr2("Defaults"));
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setText(QString());
}

void ShapesFillUI::UpdateModeButtons()
{
    if (!form_.swFillMode)
        return;
    const int mode = record_->mode;
    const QList<QPair<QToolButton*, int>> buttons{
        {form_.rbFillNone, 0}, {form_.rbFillSolidColor, 1}, {form_.rbFillGradient, 2}};
    for (const auto& [button, m] : buttons) {
        // Each check is set from the record, so exactly the button of the current mode stays down
        // whatever the click did to it.
        const GUI::SignalBlocker blocker(button);
        button->setChecked(mode == m);
    }
    // A fill of none also shows the solid page, so a colour can be picked there at once;
    // colourFinished then switches the mode to solid.
    const int page = mode == ShapeFill::Gradient ? 1 : 0;
    if (form_.swFillMode->currentIndex() != page) {
        const GUI::SignalBlocker blocker(form_.swFillMode);
        form_.swFillMode->setCurrentIndex(page);
    }
}

void ShapesFillUI::dressTypeButton()
{
    checkChoice(form_.bnGrType, actionsOf(form_.typeMenu), record_->layout.shape);
}

void ShapesFillUI::UpdateControls()
{
    if (!form_.swFillMode)
        return;
    UpdateModeButtons();
    showColour(record_->color);
    // Unblocked, showing a record could change it, since the sliders hold whole numbers. A scale
    // of 1.234 is shown as 123, and OnGrScale(123) would then store 1.23; an angle of 45.7 would
    // come back as 45.
    const GUI::SignalBlocker blocker(QList<QObject*>{colour_.opacity, form_.vGrOpacity, form_.bnGrReverse,
                                                     form_.chGrLayerAlign, form_.chGrDither, form_.gradientEdit,
                                                     form_.vGrScale, form_.vGrRotate, form_.vGrSmooth});
    colour_.opacity->setValue(record_->opacity);
    // Both opacity sliders show the same field; only one of them is visible at a time.
    form_.vGrOpacity->setValue(record_->opacity);
    dressTypeButton();
    form_.bnGrReverse->setChecked(record_->layout.reverse);
    form_.chGrLayerAlign->setChecked(record_->alignWithLayer);
    form_.chGrDither->setChecked(record_->layout.dither);
    form_.gradientEdit->setGradient(record_->gradient);
    // Rounded rather than cut, because a product can fall just short of the whole number: 0.29 *
    // 100.0 is slightly below 29 in a double, and a plain cast would show 28.
    form_.vGrScale->setValue(int(std::lround(record_->layout.scale * 100.0)));
    form_.vGrRotate->setValue(int(record_->layout.angle));
    form_.vGrSmooth->setValue(record_->gradient.smoothness);
}

// Replaces the whole record, mode included, with a default one, then shows it with signals
// blocked, so the reset reaches the layer as a single update.
void ShapesFillUI::OnFillDefaults()
{
    *record_ = ShapeFill();
    UpdateControls();
    emit DefferedUpdate();
}

void ShapesFillUI::onTextChanged(const QString& text)
{
    hexChanged(text);
}

// Finds the mode from the clicked button, so it has to be called through a signal; any other
// sender leaves the mode as it is. It listens to clicked, which setChecked does not emit, so
// UpdateModeButtons cannot start it.
void ShapesFillUI::OnModeClicked()
{
    QObject* s = sender();
    if (s == form_.rbFillNone)
        record_->mode = ShapeFill::None;
    else if (s == form_.rbFillSolidColor)
        record_->mode = ShapeFill::Solid;
    else if (s == form_.rbFillGradient)
        record_->mode = ShapeFill::Gradient;
    UpdateModeButtons();
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrEditChanged()
{
    const DataStorage::GradientData& shown = form_.gradientEdit->gradient();
    // The editor can report a change that leaves the gradient as stored, for example a stop moved
    // by less than 0.000001; that is not passed on.
    if (stopsEqual(shown, record_->gradient))
        return;
    record_->gradient.stops = shown.stops;
    record_->gradient.smoothness = shown.smoothness;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrTypeChanged(QAction* action)
{
    // A missing action becomes -1 because 0 is a real type, the linear one. The codes run from 0
    // to 4 and so fit the eight-bit field.
    const int t = action ? action->property("type").toInt() : -1;
    if (t < 0 || t == record_->layout.shape)
        return;
    record_->layout.shape = std::uint8_t(t);
    // Reads the shape from the record, so it must come after the assignment above.
    dressTypeButton();
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrReverseChanged(bool on)
{
    // The simple gradient slots all compare with the record first, so a signal that brings nothing
    // new does not reach the layer.
    if (on == record_->layout.reverse)
        return;
    record_->layout.reverse = on;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrDitherChanged(bool on)
{
    if (on == record_->layout.dither)
        return;
    record_->layout.dither = on;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrLayerAlignChanged(bool on)
{
    if (on == record_->alignWithLayer)
        return;
    record_->alignWithLayer = on;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrScale(int v)
{
    // Per cent to factor: 75 becomes 0.75, and a value of 5 would be raised to 10 and stored as
    // 0.10. Neighbouring steps are 0.01 apart, far above the tolerance below, so no real step is
    // lost.
    const double x = std::clamp(v, 10, 150) / 100.0;
    if (std::abs(record_->layout.scale - x) <= 1e-6)
        return;
    record_->layout.scale = x;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrRotate(int v)
{
    if (std::abs(record_->layout.angle - v) <= 1e-6)
        return;
    record_->layout.angle = v;
    emit DefferedUpdate();
}

void ShapesFillUI::OnGrSmooth(int v)
{
    if (v == record_->gradient.smoothness)
        return;
    record_->gradient.smoothness = v;
    emit DefferedUpdate();
}

void ShapesFillUI::OnOpacity(int v)
{
    // The opacity sliders of both pages end here, and the sender tells them apart. Only the solid
    // page's slider may turn a fill of none into a solid one; the gradient slider belongs to a
    // page shown only in gradient mode.
    const bool fromSolid = sender() == colour_.opacity;
    const bool switched = fromSolid && switchToSolid();
    if (nothingToSet(this, switched, v == record_->opacity))
        return;
    record_->opacity = v;
    GUI::Param* other = fromSolid ? form_.vGrOpacity : colour_.opacity;
    // The second slider has to follow because both show one field; the block keeps it from calling
    // this slot again.
    const GUI::SignalBlocker blocker(other);
    other->setValue(v);
    emit DefferedUpdate();
}

void ShapesFillUI::OnColorChanged(DataStorage::ColorExchange color)
{
    colourChanged(color);
}

void ShapesFillUI::OnColorFinished(DataStorage::ColorExchange color)
{
    colourFinished(color);
}

// ---- stroke page

ShapesStrokeUI::ShapesStrokeUI(ShapeStroke* record)
    : ShapesPageBase("ShapesStrokeUIClass"), record_(record), initial_(*record)
{
    if (auto* app = QCoreApplication::instance())
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

// The stroke has two modes, 0 for none and 1 for solid. As on the fill page, a true result means
// that an update is still owed to the layer.
bool ShapesStrokeUI::switchToSolid()
{
    if (record_->mode != 0)
        return false;
    record_->mode = 1;
    UpdateModeButtons();
    return true;
}

void ShapesStrokeUI::Build()
{
    // Retaken for the same reason as on the fill page: the record is filled after the constructor
    // has run.
    initial_ = *record_;
    setObjectName(QStringLiteral("ShapesStrokeUIClass"));
    resize(240, 305);
    setMinimumWidth(235);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 4, 0, 0);
    auto* modes = new QHBoxLayout;
    modes->setObjectName(QStringLiteral("horizontalLayout_2"));
    modes->setContentsMargins(7, -1, 7, 5);
    form_.rbStrokeNone = modeButton(this, "rbStrokeNone", "DocumentFilters/select_no_color_mode");
    form_.rbStrokeSolidColor = modeButton(this, "rbStrokeSolidColor", "DocumentFilters/select_solid_mode");
    modes->addWidget(form_.rbStrokeNone);
    modes->addWidget(form_.rbStrokeSolidColor);
    modes->addStretch(1);
    outer->addLayout(modes);
    auto* line3 = new QFrame(this);
    line3->setObjectName(QStringLiteral("line_3"));
    line3->setFrameShape(QFrame::HLine);
    outer->addWidget(line3);
    outer->addWidget(buildColourArea(this, "vSolidOpacity"));

    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(7, 0, 7, 0);
    form_.vStrokeWidth = new GUI::Param(this);
    form_.vStrokeWidth->setObjectName(QStringLiteral("vStrokeWidth"));
    column->addWidget(form_.vStrokeWidth);
    outer->addLayout(column);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(7, 4, 7, 4);
    form_.bnStrokeCapStyle = new QToolButton(this);
    form_.bnStrokeCapStyle->setObjectName(QStringLiteral("bnStrokeCapStyle"));
    form_.capMenu = choiceMenu(form_.bnStrokeCapStyle, kCaps, 3, 30);
    form_.bnStrokeJoinStyle = new QToolButton(this);
    form_.bnStrokeJoinStyle->setObjectName(QStringLiteral("bnStrokeJoinStyle"));
    form_.joinMenu = choiceMenu(form_.bnStrokeJoinStyle, kJoins, 3, 30);
    form_.bnStrokeStyle = new QToolButton(this);
    form_.bnStrokeStyle->setObjectName(QStringLiteral("bnStrokeStyle"));
    form_.bnStrokeStyle->setPopupMode(QToolButton::InstantPopup);
    form_.bnStrokeStyle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    form_.bnStrokeStyle->setCheckable(true);
    form_.bnStrokeStyle->setMinimumSize(18, 18);
    Style::setButtonShape(form_.bnStrokeStyle, "ToolType");
    form_.styleMenu = new QMenu(form_.bnStrokeStyle);
    form_.styleMenu->setProperty("orvikIconSize", QSize(30, 30));
    // The pen styles are real buttons in a widget placed inside the menu, not actions. They
    // therefore report through clicked, and the slot has to ask for its sender instead of
    // receiving an action.
    auto* styles = new QWidget(form_.styleMenu);
    auto* styleColumn = new QVBoxLayout(styles);
    styleColumn->setContentsMargins(0, 0, 0, 0);
    styleColumn->setSpacing(2);
    // The bound is the length of kPenStyles and also the number of slots filled in styleButtons,
    // so all three must change together.
    for (std::size_t i = 0; i < 5; ++i) {
        auto* b = new QToolButton(styles);
        b->setCheckable(true);
        b->setProperty("type", kPenStyles[i].code);
        b->setProperty("orvikIcon", QString::fromLatin1(kPenStyles[i].icon));
        Style::setWidgetShape(b, kPenStyles[i].icon, "ToolType", QSize(30, 30));
        b->setMinimumSize(30, 30);
        styleColumn->addWidget(b);
        form_.styleButtons[i] = b;
        connect(b, SIGNAL(clicked()), this, SLOT(OnStrokeStyleChanged()));
        // A click on a widget inside a menu does not close the menu, so it is hidden here. Qt
        // calls slots in the order they were connected, so the style is stored before the menu
        // goes.
        connect(b, SIGNAL(clicked()), form_.styleMenu, SLOT(hide()));
    }
    auto* holder = new QWidgetAction(form_.styleMenu);
    // The action takes ownership of the widget, and the menu in turn is the parent of the action.
    holder->setDefaultWidget(styles);
    form_.styleMenu->addAction(holder);
    form_.bnStrokeStyle->setMenu(form_.styleMenu);
    row->addWidget(form_.bnStrokeCapStyle);
    row->addWidget(form_.bnStrokeJoinStyle);
    row->addWidget(form_.bnStrokeStyle);
    row->addStretch(1);
    outer->addLayout(row);

    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("line_2"));
    line2->setFrameShape(QFrame::HLine);
    outer->addWidget(line2);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    form_.bnDefaultsStroke = new QPushButton(this);
    form_.bnDefaultsStroke->setObjectName(QStringLiteral("bnDefaultsStroke"));
    buttons->addWidget(form_.bnDefaultsStroke);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    for (QToolButton* b : {form_.rbStrokeNone, form_.rbStrokeSolidColor})
        connect(b, SIGNAL(clicked(bool)), this, SLOT(OnModeClicked()));
    connect(form_.bnDefaultsStroke, SIGNAL(clicked(bool)), this, SLOT(OnStrokeDefaults()));
    connect(colour_.opacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacity(int)));
    connect(colour_.bnSolidColor, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidRecentColors, SIGNAL(ColorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidColorPalette, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorChanged(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidColorPalette, SIGNAL(colorFinished(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Orvik::DataStorage::ColorExchange)));
    connect(colour_.solidEditHex, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(form_.bnStrokeCapStyle, SIGNAL(triggered(QAction*)), this, SLOT(OnStrokeCapStyleChanged(QAction*)));
    connect(form_.bnStrokeJoinStyle, SIGNAL(triggered(QAction*)), this, SLOT(OnStrokeJoinStyleChanged(QAction*)));
    // The lower bound of 1 means that a stroke cannot be given zero width here; it is turned off
    // through the mode instead.
    form_.vStrokeWidth->setRange(1, 1000);
    connect(form_.vStrokeWidth, SIGNAL(valueChanged(int)), this, SLOT(OnStrokeWidthChanged(int)));
    Retranslate();
    UpdateControls();
}

void ShapesStrokeUI::Retranslate()
{
    if (!form_.vStrokeWidth)
        return;
    // Set together with the texts so that the suffix is fetched again when the language changes.
    form_.vStrokeWidth->setSuffix(GUI::unitSuffix(GUI::unitPixels));
    colour_.opacity->setText(tr2("Opacity"));
    colour_.bnSolidColor->setToolTip(tr2("Font Color"));
    colour_.bnSolidColor->setStatusTip(tr2("ComponentCurrentColor_HINT"));
    colour_.label->setText(tr2("Color"));
    form_.vStrokeWidth->setText(tr2("Width"));
    form_.bnDefaultsStroke->setText(tr2("Defaults"));
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setText(QString());
}

void ShapesStrokeUI::UpdateModeButtons()
{
    if (!form_.rbStrokeNone)
        return;
    const GUI::SignalBlocker blocker(QList<QObject*>{form_.rbStrokeNone, form_.rbStrokeSolidColor});
    // A mode other than 0 or 1 would leave both buttons unchecked.
    form_.rbStrokeNone->setChecked(record_->mode == 0);
    form_.rbStrokeSolidColor->setChecked(record_->mode == 1);
}

void ShapesStrokeUI::UpdateControls()
{
    if (!form_.vStrokeWidth)
        return;
    UpdateModeButtons();
    showColour(record_->color);
    // Here the block also protects the mode. OnOpacity and OnStrokeWidthChanged call switchToSolid
    // before anything else, so merely showing another value for a stroke of none would turn the
    // stroke on.
    const GUI::SignalBlocker blocker(QList<QObject*>{colour_.opacity, form_.vStrokeWidth});
    colour_.opacity->setValue(int(record_->opacity));
    QList<QObject*> styleEntries;
    for (QToolButton* b : form_.styleButtons)
        styleEntries << b;
    // A custom dash style (6) has no button: none is checked.
    checkChoice(form_.bnStrokeStyle, styleEntries, int(record_->style));
    // Caps and joins are menus of actions, so their entries come from the menu; the style above
    // had to collect its buttons.
    checkChoice(form_.bnStrokeCapStyle, actionsOf(form_.capMenu), int(record_->cap));
    checkChoice(form_.bnStrokeJoinStyle, actionsOf(form_.joinMenu), int(record_->join));
    form_.vStrokeWidth->setValue(int(record_->width));
}

void ShapesStrokeUI::OnStrokeDefaults()
{
    *record_ = ShapeStroke();
    UpdateControls();
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnModeClicked()
{
    // Any sender other than the none button selects solid, unlike the fill page, which tests each
    // button.
    record_->mode = sender() == form_.rbStrokeNone ? 0 : 1;
    UpdateModeButtons();
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnColorChanged(DataStorage::ColorExchange color)
{
    colourChanged(color);
}

void ShapesStrokeUI::OnColorFinished(DataStorage::ColorExchange color)
{
    colourFinished(color);
}

// Like the other stroke edits, it turns on a stroke that was off. The slider's range of 0 to 100
// keeps the conversion to unsigned from wrapping.
void ShapesStrokeUI::OnOpacity(int v)
{
    const bool switched = switchToSolid();
    if (nothingToSet(this, switched, std::uint32_t(v) == record_->opacity))
        return;
    record_->opacity = std::uint32_t(v);
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnStrokeWidthChanged(int v)
{
    // With mode 0 and width 3, moving the slider to 5 sets the mode to 1 and the width to 5, and
    // the layer hears of both in one update. The switch stays first, so that an equal width would
    // still report the new mode.
    const bool switched = switchToSolid();
    if (nothingToSet(this, switched, std::uint32_t(v) == record_->width))
        return;
    record_->width = std::uint32_t(v);
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnStrokeStyleChanged()
{
    const bool switched = switchToSolid();
    const QObject* s = sender();
    // A missing sender or an entry without the property gives 0, which no style button carries, so
    // 0 is refused below.
    const int t = s ? s->property("type").toInt() : 0;
    if (nothingToSet(this, switched, t == 0 || t == int(record_->style)))
        return;
    // The custom dash pattern stays in the record.
    record_->style = Qt::PenStyle(t);
    QList<QObject*> entries;
    for (QToolButton* b : form_.styleButtons)
        entries << b;
    // The clicked button has only toggled itself; this unchecks the previous one and gives the
    // menu button the new icon and tips.
    checkChoice(form_.bnStrokeStyle, entries, t);
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnStrokeCapStyleChanged(QAction* action)
{
    const bool switched = switchToSolid();
    // -1 marks a missing action and is refused below, while 0 has to pass because it is the flat
    // cap.
    const int t = action ? action->property("type").toInt() : -1;
    if (nothingToSet(this, switched, t < 0 || t == int(record_->cap)))
        return;
    record_->cap = Qt::PenCapStyle(t);
    checkChoice(form_.bnStrokeCapStyle, actionsOf(form_.capMenu), t);
    emit DefferedUpdate();
}

void ShapesStrokeUI::OnStrokeJoinStyleChanged(QAction* action)
{
    const bool switched = switchToSolid();
    const int t = action ? action->property("type").toInt() : -1;
    if (nothingToSet(this, switched, t < 0 || t == int(record_->join)))
        return;
    record_->join = Qt::PenJoinStyle(t);
    // Takes the new code directly, which by now equals the value in the record.
    checkChoice(form_.bnStrokeJoinStyle, actionsOf(form_.joinMenu), t);
    emit DefferedUpdate();
}

void ShapesStrokeUI::onTextChanged(const QString& text)
{
    hexChanged(text);
}

// ---- the panel

ShapesPages::ShapesPages()
    : fillPage_(std::make_unique<ShapesFillUI>(&fill)), strokePage_(std::make_unique<ShapesStrokeUI>(&stroke))
{
}

// A panel that holds this object as a member destroys it before its QWidget base deletes the child
// widgets. If the pages still had a parent then, the unique pointers and the tabs would take turns
// at deleting them; without a parent each page is deleted once.
ShapesPages::~ShapesPages()
{
    // The pages live in the tabs once built; the owners here delete them.
    fillPage_->setParent(nullptr);
    strokePage_->setParent(nullptr);
}

// Compares with the snapshots taken in Build, not with the last edit, so a value changed and then
// set back counts as unchanged.
bool ShapesPages::ChangedFrom(const ShapeFill& f, const ShapeStroke& s) const
{
    return !shapeFillEqual(fillPage_->initial(), f) || !shapeStrokeEqual(strokePage_->initial(), s);
}

void ShapesPages::Finish(WorkSpace*& workspace, bool ok, bool changed)
{
    // Clears the caller's pointer before anything else, so a second call finds null and returns. A
    // transaction that is already closed is neither committed nor cancelled.
    WorkSpace* ws = std::exchange(workspace, nullptr);
    if (!ws || !ws->IsInTransaction())
        return;
    // Accepting without a net change cancels too, so a commit needs both the confirmation and a
    // difference.
    if (ok && changed)
        ws->Commit();
    else
        ws->CancelTransaction();
}

QTabWidget* ShapesPages::Build(QWidget* panel)
{
    // These locals hide the members fill and stroke, which are the records; below, the names mean
    // the pages.
    ShapesFillUI* fill = fillPage_.get();
    ShapesStrokeUI* stroke = strokePage_.get();
    panel->resize(235, 335);
    panel->setMinimumWidth(235);
    auto* outer = new QVBoxLayout(panel);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 5);
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("tblMode"));
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabs->setMinimumWidth(235);
    tabs->setProperty("offsetLeftTabBorder", true);
    tabs->setProperty("AllTabs", true);
    // Wraps a page in a tab widget made without a parent. The layout moves the page into the tab,
    // and addTab moves the tab into the tab widget.
    auto page = [&](const char* name, const char* layoutName, QWidget* content) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        tab->setMinimumWidth(235);
        tab->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        auto* layout = new QVBoxLayout(tab);
        layout->setObjectName(QString::fromLatin1(layoutName));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 5);
        layout->addWidget(content);
        return tab;
    };
    // The pages take their snapshots and show their records here, so both records must already be
    // filled.
    fill->Build();
    stroke->Build();
    tabs->addTab(page("Fill", "mainLayout1", fill), QString());
    tabs->addTab(page("Stroke", "mainLayout2", stroke), QString());
    outer->addWidget(tabs);
    // The tabs were added without titles; they get them here by index, Fill at 0 and Stroke at 1,
    // so the order of addTab must stay.
    retranslateShapesTabs(tabs);
    tabs->setCurrentIndex(0);
    Style::setButtonShape(tabs, "BorderNone");
    // Built while the host's pop-up is being shown, so its size left the
    // pages out: it fits them once they are on screen.
    QMetaObject::invokeMethod(
        panel,
        [panel] {
            // A panel that is its own window has no host to fit. The panel is also the context
            // object of the queued call, so the call is dropped if the panel is deleted first.
            if (QWidget* host = panel->window(); host != panel)
                host->adjustSize();
        },
        Qt::QueuedConnection);
    return tabs;
}

void retranslateShapesTabs(QTabWidget* tabs)
{
    // Lets a language change arrive before start has built the tabs.
    if (!tabs)
        return;
    tabs->setTabText(0, QCoreApplication::translate("ShapesFS_UIClass", "Fill"));
    tabs->setTabText(1, QCoreApplication::translate("ShapesFS_UIClass", "Stroke"));
}

ShapesLayerUI::ShapesLayerUI(ShapesLayer* layer)
    : BaseAutomationUI(nullptr), layer_(layer)
{
    setObjectName(QStringLiteral("ShapesFS_UIClass"));
    if (auto* app = QCoreApplication::instance())
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

ShapesLayerUI::~ShapesLayerUI() = default;

void ShapesLayerUI::start(WorkSpace* ws)
{
    // Runs once: a second call would open another transaction and build a second set of tabs.
    // Without a workspace or a layer the panel stays empty.
    if (workspace_ || !ws || !layer_)
        return;
    workspace_ = ws;
    ws->BeginTransaction(QStringLiteral("Shapes Layer Property"), QString(), WorkSpace::BusyPanel);
    const WorkSpace::DocPtr& current = ws->GetDocument();
    // The layer is looked up and its type tested through the read-only document, so the document
    // is opened for editing only when there is a shapes layer to edit.
    if (current && qobject_cast<const ShapesLayer*>(current->FindLayer(layer_->GetId()).get())) {
        WorkSpace::DocPtr& document = ws->EditDocument();
        Layer::ptr_t& slot = ws->EditLayer(document, layer_->GetId(), 4);
        edited_ = slot ? qobject_cast<ShapesLayer*>(slot.detach()) : nullptr;
    }
    if (edited_) {
        // The holder is shared with the history: edit a copy.
        if (edited_->shapeData)
            holder_ = edited_->shapeData.detach();
        if (holder_) {
            // Must come before pages_.Build, which shows these values and keeps them as the
            // starting point for accept.
            pages_.fill = holder_->fill;
            pages_.stroke = holder_->stroke;
        }
    }

    // Also runs when no layer was found. The pages then show default records, and
    // OnLayerInvalidateFS ignores their edits because edited_ is null.
    tabs_ = pages_.Build(this);
    // Connected after Build, so nothing emitted while the pages are being set up reaches the
    // layer.
    connect(fillPage(), &ShapesFillUI::DefferedUpdate, this, &ShapesLayerUI::OnLayerInvalidateFS);
    connect(strokePage(), &ShapesStrokeUI::DefferedUpdate, this, &ShapesLayerUI::OnLayerInvalidateFS);
}

void ShapesLayerUI::Retranslate()
{
    retranslateShapesTabs(tabs_);
}

void ShapesLayerUI::OnLayerInvalidateFS()
{
    // Applies nothing once the panel is accepted, after the transaction has ended or when there is
    // no shape to write to.
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction() || !edited_ || !holder_)
        return;
    // The holder has the state last applied and the records have the state now wanted. Updates
    // that stored nothing, such as a colour preview, end at the test below.
    const bool fillChanged = !shapeFillEqual(holder_->fill, pages_.fill);
    const bool strokeChanged = !shapeStrokeEqual(holder_->stroke, pages_.stroke);
    if (!strokeChanged && !fillChanged)
        return;
    // Every change detaches again: whatever took the document since the
    // last change keeps the layer and shape it took.
    ShapesLayer* edited = workspace_->EditShapesLayer(workspace_->EditDocument(), layer_->GetId(), 4);
    if (!edited || !edited->shapeData)
        return; // the layer is gone or no longer a shapes layer
    // Both pointers are renewed before they are written through, since the ones from the last
    // change may now belong to a state that someone else keeps.
    edited_ = edited;
    holder_ = edited->shapeData.detach();
    bool extentChanged = false;
    if (fillChanged)
        holder_->fill = pages_.fill;
    if (strokeChanged) {
        // Must be read before the new stroke is assigned, because the extent is asked of the
        // holder itself.
        const float before = holder_->StrokeExtent();
        holder_->stroke = pages_.stroke;
        // Compared with the fraction cut off: going from 2.2 to 2.9 leaves the layer origin alone,
        // while going from 2.9 to 3.1 moves it.
        extentChanged = int(before) != int(holder_->StrokeExtent());
    }

    DataStorage::Region dirty;
    // The old bounds have to be taken before the layer is moved and rendered. Otherwise the pixels
    // a thinner stroke gives up would not be in the dirty region and would stay on screen.
    edited_->CalcBounds(nullptr);
    const IRect bounds = edited_->GetBounds();
    // A lambda rather than a stored point, because the offset may change in between: the first
    // call gives the old origin, the later one the new.
    auto origin = [this] {
        return Document::Detail::floorPoint(edited_->GetOffset());
    };
    if (!bounds.isEmpty())
        dirty.add(offsetRegion(DataStorage::Region(bounds), origin()).boundingRect());
    if (extentChanged) {
        // The layer origin follows the path origin less the new extent.
        const double e = holder_->StrokeExtent();
        // With the path at (100, 50) and an extent of 3, the layer origin becomes (97, 47), which
        // leaves room for the stroke on the left and above.
        edited_->SetOffset(holder_->position.x - e, holder_->position.y - e);
    }
    const ISize size = workspace_->GetDocument() ? workspace_->GetDocument()->GetSize() : ISize{};
    DataStorage::Region changed;
    holder_->Render(size, &cache_, &changed);
    edited_->CalcBounds(nullptr);
    // The region reported by Render is shifted by the origin as it is now and added to the old
    // area, so one repaint clears the old shape and shows the new.
    dirty.unite(offsetRegion(changed, origin()));
    lastDirty_ = dirty;
    const DataStorage::ChannelSet channels =
        workspace_->GetDocument() ? workspace_->GetDocument()->GetChannels() : DataStorage::ChannelSet();
    workspace_->InvalidateLayerRegion(layer_->GetId(), DataStorage::ChannelRegion(dirty, channels), true);
    workspace_->NotifyChanges(64);
}

void ShapesLayerUI::accept(bool ok)
{
    if (!workspace_ || accepted_)
        return;
    // Set before the transaction is finished, so an update that arrives during the commit or
    // cancel is ignored by OnLayerInvalidateFS.
    accepted_ = true;
    // Tests what was applied to the holder, not what the pages hold. Without a holder nothing can
    // have changed, so the transaction is cancelled; Finish also clears workspace_.
    ShapesPages::Finish(workspace_, ok, holder_ && pages_.ChangedFrom(holder_->fill, holder_->stroke));
}

} // namespace Orvik::Document
