/*
 * Handles the GUI side of a shape selection: cursor glyph and outlines, the settings panel, the
 * displayed selection and the life of the job. Settings meet in params_, which is filled from a
 * parameter map, stored settings or the panel; feather and antialias are then passed on to the
 * job, and UpdateParamsUI copies the values back to the widgets with signals blocked. The job
 * answers through three hooks, which end the hand-over, re-read the selection and switch the
 * progress bar. ResetTool abandons a shape at whatever stage it has reached, and DetachWindow
 * relies on it before the window goes.
 */
#include "tools/selection/ShapeSelectionTool.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/SkinnedSlider.h"
#include "tools/selection/ShapeSelectionJob.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ProgressWidgets.h"
#include "view/ToolHost.h"
#include "document/StorageFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaClassInfo>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik {

namespace {

constexpr double kShapeTwoPi = 6.283185307179586;

// Looks the text up in the "Brushes" context with "SelectionTool" as the disambiguation. Qt
// returns the source text when it finds no translation, so a key such as "Antialias_HINT" would
// then be shown as it stands.
QString shapeText(const char* text)
{
    return QCoreApplication::translate("Brushes", text, "SelectionTool");
}

// Reads a Q_CLASSINFO entry of the object's real class, inherited entries included. A missing
// entry gives an empty string, which AttachWindow uses to choose its fallback name.
QString shapeClassInfo(const QObject* object, const char* name)
{
    const QMetaObject* meta = object->metaObject();
    const int i = meta->indexOfClassInfo(name);
    return i >= 0 ? QString::fromLatin1(meta->classInfo(i).value()) : QString();
}

// The change bits after which a shape in progress no longer fits the document.
constexpr int kShapeResetChanges = 0x8254;

} // namespace

// The job is built from the clamped kind_, not from the argument. Members are initialised in the
// order of their declaration, so kind_ must stay declared before job_.
ShapeSelectionTool::ShapeSelectionTool(int kind, QObject* parent)
    : AbstractSelectionTool(parent), kind_(std::clamp(kind, 0, 3)), job_(std::make_unique<ShapeSelectionJob>(kind_))
{
    params_ = ShapeParams::defaults(kind_);
    params_.antialias = false; // until settings are loaded
    if (kind_ >= kFreeLines)
        polyline_.vertices.reserve(2048);
    buildDecorations();
    job_->onFinished = [this] { jobFinished(); };
    job_->onRolledBack = [this] { RefreshSelection(); };
    // The bar is looked up when the hook runs, not when it is set, so the one AttachWindow creates
    // later is found. Without a window the report is dropped.
    job_->onProgressBar = [this](bool show) {
        if (Window())
            Window()->SetProgressWidget(show ? progressBar_ : nullptr, 1000);
    };
}

ShapeSelectionTool::~ShapeSelectionTool()
{
    ShowSelectionSource();
    // A job still reporting while its thread stops must not reach back into
    // a tool that is going.
    job_->onFinished = nullptr;
    job_->onRolledBack = nullptr;
    job_->onProgressBar = nullptr;
    job_.reset();
    // DetachWindow may have deleted the bar already; this relies on progressBar_ reading as null
    // after that, since deleting null does nothing.
    delete progressBar_.data();
}

void ShapeSelectionTool::setWorkSpace(Document::WorkSpace* workspace)
{
    AbstractSelectionTool::setWorkSpace(workspace);
    job_->setWorkSpace(workspace);
}

void ShapeSelectionTool::setGuardClock(HandOverGuard::Clock clock) { guard_ = HandOverGuard(std::move(clock)); }

bool ShapeSelectionTool::jobBusy() const { return job_->busy(); }

// Builds the decorations once, from the constructor. The last argument of the glyph's shapes is
// the number ShowModeSign switches by: 0 for the cross-hair and the tool's picture, which it
// leaves alone, 1 for the plus of Include, 2 for the minus of Exclude, 3 for the cross of
// Intersect, and 5 for a small circle.
void ShapeSelectionTool::buildDecorations()
{
    cursorGlyph_.Reset(9, 1.0f, false, 4);
    cursorGlyph_.AddLine(-8, 0, 0, 0, true, 0);
    cursorGlyph_.AddLine(1, 0, 9, 0, true, 0);
    cursorGlyph_.AddLine(0, -8, 0, 9, true, 0);
    switch (kind_) {
    case kRectangle:
        cursorGlyph_.AddArea(6, -21, 22, -5, false, true, 0);
        break;
    case kEllipse:
        cursorGlyph_.AddPie(DPoint{14, -13}, 9, 1, 0, kShapeTwoPi, false, true, 0);
        break;
    case kFreeLines: {
        static const DPoint lasso[] = {{9, -21}, {8, -20}, {7, -19}, {7, -17}, {8, -16}, {8, -12},
                                       {7, -11}, {7, -8},  {6, -8},  {6, -6},  {8, -4},  {14, -4},
                                       {17, -3}, {18, -4}, {20, -8}, {23, -12}, {23, -14}, {24, -16},
                                       {22, -19}, {20, -19}, {17, -18}, {14, -18}, {13, -20}, {9, -21}};
        cursorGlyph_.AddPolyline(lasso, int(std::size(lasso)), true, 0);
        break;
    }
    default: {
        static const DPoint polygon[] = {{6, -21}, {10, -14}, {7, -5}, {15, -8},
                                         {19, -4}, {23, -8},  {19, -19}, {6, -21}};
        cursorGlyph_.AddPolyline(polygon, int(std::size(polygon)), true, 0);
        break;
    }
    }
    const DPoint plus[] = {{3, 5}, {5, 5}, {6, 5}, {8, 5}, {5, 3}, {5, 8}};
    cursorGlyph_.AddLines(plus, 6, false, 1);
    cursorGlyph_.AddLine(3, 5, 8, 5, false, 2);
    const DPoint cross[] = {{3, 3}, {5, 5}, {6, 6}, {8, 8}, {3, 7}, {8, 2}};
    cursorGlyph_.AddLines(cross, 6, false, 3);
    cursorGlyph_.AddPie(DPoint{5, 5}, 2, 1, 0, kShapeTwoPi, false, false, 5);
    // No sign has the number -1, so the call below cannot take the early return for an unchanged
    // sign, and it has no earlier sign to hide.
    shownSign_ = -1;
    ShowModeSign(currentMode_);

    shapeOutline_.Reset(8, 1.0f, false, 3);
    shapeOutline_.SetColor(Qt::white);
    switch (kind_) {
    case kRectangle:
        shapeOutline_.AddArea(0, 0, 0, 0, false, true, 1);
        break;
    case kEllipse:
        shapeOutline_.AddPie(DPoint{0, 0}, 1, 1, 0, kShapeTwoPi, false, true, 2);
        break;
    default:
        shapeOutline_.SetDrawMode(9);
        shapeOutline_.AddPolyline(nullptr, 0, true, kind_ == kFreeLines ? 3 : 4);
        break;
    }
    rubberBand_.Reset(9, 1.0f, false, 3);
    rubberBand_.AddPolyline(nullptr, 0, true, 1);
}

// Swaps the small sign beside the cursor. Without a selection there is nothing to add to or cut
// from, so Include, Exclude and Intersect show no sign; 5 is exempt from that rule. Going from 1
// to 2 hides the plus and shows the minus. As the result depends on the selection, the call has to
// be repeated when the selection changes.
void ShapeSelectionTool::ShowModeSign(int sign)
{
    if (sign != 5 && !selectionChannel())
        sign = 0;
    if (sign == shownSign_)
        return;
    cursorGlyph_.MarkChanged();
    if (shownSign_ > 0)
        cursorGlyph_.SetShapeVisible(shownSign_, false);
    if (sign > 0)
        cursorGlyph_.SetShapeVisible(sign, true);
    shownSign_ = sign;
    cursorGlyph_.Update();
}

// ---- parameters

void ShapeSelectionTool::getToolParameters(ToolParameterMap& map)
{
    ShapeParams p = params_;
    // SetMode changes currentMode_ but not params_.mode, so the exported copy takes the mode in
    // force.
    p.mode = currentMode_;
    p.write(map, kind_);
}

void ShapeSelectionTool::setToolParameters(const ToolParameterMap& map)
{
    // Reads into a copy that starts from the present values and becomes params_ once the read is
    // done.
    ShapeParams p = params_;
    p.read(map, kind_);
    params_ = p;
    if (map.contains(QStringLiteral("CreateMode"))) {
        // With a panel the mode goes through SetMode, which may refuse it while a shape is in
        // progress. Without one, the current and the chosen mode are set directly and the sign is
        // updated by hand.
        if (paramsUI()) {
            SetMode(p.mode, false);
        } else {
            currentMode_ = chosenMode_ = p.mode;
            ShowModeSign(currentMode_);
        }
    }
    job_->setFeather(params_.feather);
    job_->setAntialias(params_.antialias);
    UpdateParamsUI();
}

// The mode comes from currentMode_, the rest from params_. Antialias and the bounds values are
// written only when their widgets exist, so a kind without them, or a tool whose panel was not yet
// created, leaves those keys untouched. The keys must match those in LoadSettings.
void ShapeSelectionTool::SaveSettings(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("CreateMode"), currentMode_);
    group.setValue(QStringLiteral("Feather"), params_.feather);
    if (antialiasBox_)
        group.setValue(QStringLiteral("Antialias"), params_.antialias);
    if (fromCenterBox_)
        group.setValue(QStringLiteral("FromCenter"), params_.fromCenter);
    if (styleCombo_) {
        group.setValue(QStringLiteral("BoundsStyle"), params_.boundsStyle);
        group.setValue(QStringLiteral("FixedRatioX"), params_.fixedRatioX);
        group.setValue(QStringLiteral("FixedRatioY"), params_.fixedRatioY);
        group.setValue(QStringLiteral("FixedSizeX"), params_.fixedSizeX);
        group.setValue(QStringLiteral("FixedSizeY"), params_.fixedSizeY);
    }
}

void ShapeSelectionTool::LoadSettings(const SettingsGroupRO& group)
{
    const ShapeParams d = ShapeParams::defaults(kind_);
    ToolParameterMap map;
    // Copies one stored value under the same key, or the default for this kind when the group has
    // none.
    const auto take = [&](const char* key, const QVariant& fallback) {
        map.insert(QLatin1String(key), group.value(QLatin1String(key), fallback));
    };
    take("CreateMode", d.mode);
    take("Feather", d.feather);
    if (ShapeParams::hasAntialias(kind_))
        take("Antialias", d.antialias);
    if (ShapeParams::hasBounds(kind_)) {
        take("FromCenter", d.fromCenter);
        take("BoundsStyle", d.boundsStyle);
        take("FixedRatioX", d.fixedRatioX);
        take("FixedRatioY", d.fixedRatioY);
        take("FixedSizeX", d.fixedSizeX);
        take("FixedSizeY", d.fixedSizeY);
    }
    // Read through the map so the stored values get the same limits.
    ShapeParams p = params_;
    p.read(map, kind_);
    params_ = p;
    // Set before the button is checked: should the check lead to PropertyUpdated, takeMode finds
    // the wanted mode equal to the current one and does nothing.
    currentMode_ = chosenMode_ = p.mode;
    if (QToolButton* b = modeButton(currentMode_))
        b->setChecked(true);
    ShowModeSign(currentMode_);
    job_->setFeather(params_.feather);
    job_->setAntialias(params_.antialias);
    UpdateParamsUI();
}

void ShapeSelectionTool::SetDefaults()
{
    // Does nothing until the panel exists, so settings loaded before that are kept.
    if (!paramsUI())
        return;
    const ShapeParams d = ShapeParams::defaults(kind_);
    AbstractSelectionTool::SetDefaults();
    currentMode_ = chosenMode_ = kNew;
    params_ = d;
    job_->setFeather(0);
    job_->setAntialias(params_.antialias);
    UpdateParamsUI();
    ShowModeSign(currentMode_);
}

// Refuses a change while the button is down, while a polyline is open or while the job runs, so
// one shape keeps one mode from start to merge. The refusal is silent: a caller that has already
// changed a button must compare currentMode_ afterwards, as PropertyUpdated does.
void ShapeSelectionTool::SetMode(int mode, bool temporary)
{
    if (jobBusy() || pressed_ || !polyline_.vertices.empty())
        return;
    AbstractSelectionTool::SetMode(mode, temporary);
    ShowModeSign(currentMode_);
}

void ShapeSelectionTool::UpdateHover(const DPoint& viewPoint)
{
    // While a polyline is being drawn, hover_ is held false, so crossing the existing selection
    // does not switch to the move cursor.
    if (kind_ == kPolylines && !polyline_.vertices.empty()) {
        hover_ = false;
        return;
    }
    AbstractSelectionTool::UpdateHover(viewPoint);
}

// ---- panel

QWidget* ShapeSelectionTool::CreateParamsUI()
{
    // The panel is built once; later calls return the same one.
    if (paramsUI())
        return paramsUI();
    QWidget* panel = AbstractSelectionTool::CreateParamsUI();
    // The rows are added to the base panel's own layout, found by object name, so this name must
    // match the one the base class sets.
    auto* layout = panel->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"));

    featherRow_ = new OrvikParam(panel);
    featherRow_->setText(QStringLiteral("Feather"));
    featherRow_->setObjectName(QStringLiteral("ui_chFeather"));
    featherRow_->setRange(0, ShapeParams::kMaxFeather);
    featherRow_->setValue(params_.feather);
    layout->addWidget(featherRow_);
    panelWidgets().append(featherRow_);
    // Connected after the value is set, so filling in the start value does not report a change.
    // The other widgets follow the same order.
    connect(featherRow_, QOverload<int>::of(&OrvikParam::valueChanged), this, &ShapeSelectionTool::PropertyUpdated);

    if (ShapeParams::hasAntialias(kind_)) {
        antialiasBox_ = new QCheckBox(QStringLiteral("Antialias"), panel);
        antialiasBox_->setObjectName(QStringLiteral("ui_chAntialias"));
        antialiasBox_->setChecked(params_.antialias);
        layout->addWidget(antialiasBox_);
        panelWidgets().append(antialiasBox_);
        connect(antialiasBox_, &QCheckBox::stateChanged, this, &ShapeSelectionTool::PropertyUpdated);
    }
    if (ShapeParams::hasBounds(kind_)) {
        fromCenterBox_ = new QCheckBox(QStringLiteral("From center"), panel);
        fromCenterBox_->setObjectName(QStringLiteral("chFromCenter"));
        fromCenterBox_->setChecked(params_.fromCenter);
        layout->addWidget(fromCenterBox_);
        panelWidgets().append(fromCenterBox_);
        connect(fromCenterBox_, &QCheckBox::stateChanged, this, &ShapeSelectionTool::PropertyUpdated);

        auto* styleRow = new QHBoxLayout;
        styleRow->setSpacing(5);
        styleLabel_ = new QLabel(panel);
        styleLabel_->setObjectName(QStringLiteral("lBoundsStyle"));
        styleLabel_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        styleCombo_ = new QComboBox(panel);
        styleCombo_->setObjectName(QStringLiteral("cbBoundsStyle"));
        styleCombo_->setEditable(false);
        styleCombo_->setIconSize(QSize(0, 0));
        styleCombo_->addItem(QStringLiteral("Normal"), 0);
        styleCombo_->addItem(QStringLiteral("Fixed ratio"), 1);
        styleCombo_->addItem(QStringLiteral("Fixed size"), 2);
        // findData gives -1 for an unknown style, which max turns into index 0, "Normal".
        styleCombo_->setCurrentIndex(std::max(0, styleCombo_->findData(params_.boundsStyle)));
        styleRow->addWidget(styleLabel_);
        styleRow->addWidget(styleCombo_);
        layout->addLayout(styleRow);
        panelWidgets().append(styleCombo_);
        connect(styleCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ShapeSelectionTool::PropertyUpdated);

        auto* sizeRow = new QHBoxLayout;
        sizeRow->setSpacing(5);
        // Builds the width and height rows alike. They start disabled, and UpdateSizeRows at the
        // end of this block gives them range, value and state for the current style.
        for (OrvikParam** row : {&widthRow_, &heightRow_}) {
            auto* r = new OrvikParam(panel);
            r->slider()->hide();
            r->setEnabled(false);
            sizeRow->addWidget(r);
            panelWidgets().append(r);
            connect(r, QOverload<int>::of(&OrvikParam::valueChanged), this, &ShapeSelectionTool::PropertyUpdated);
            *row = r;
        }
        widthRow_->setText(QStringLiteral("Width"));
        widthRow_->setObjectName(QStringLiteral("ui_vFixedWidth"));
        heightRow_->setText(QStringLiteral("Height"));
        heightRow_->setObjectName(QStringLiteral("ui_vFixedHeight"));
        sizeRow->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(sizeRow);
        UpdateSizeRows();
    }
    Retranslate();
    return panel;
}

// Copies the state to the widgets with signals blocked. PropertyUpdated reads several widgets at
// once, so an unblocked change would bring back old values: with antialias just loaded as true and
// its box still unchecked, a signal from the feather row would set params_.antialias to false
// before the box is reached.
void ShapeSelectionTool::UpdateParamsUI()
{
    if (!paramsUI())
        return;
    if (QToolButton* b = modeButton(currentMode_)) {
        const QSignalBlocker block(b);
        b->setChecked(true);
    }
    if (featherRow_) {
        const QSignalBlocker block(featherRow_);
        featherRow_->setValue(params_.feather);
    }
    if (antialiasBox_) {
        const QSignalBlocker block(antialiasBox_);
        antialiasBox_->setChecked(params_.antialias);
    }
    if (fromCenterBox_) {
        const QSignalBlocker block(fromCenterBox_);
        fromCenterBox_->setChecked(params_.fromCenter);
    }
    if (styleCombo_) {
        const QSignalBlocker block(styleCombo_);
        styleCombo_->setCurrentIndex(std::max(0, styleCombo_->findData(params_.boundsStyle)));
    }
    UpdateSizeRows();
}

// Shows the pair that belongs to the style. A ratio of 4 to 3 gives range 1 to kMaxFixed with
// values 4 and 3; the Normal style shows 0 and 0 in disabled rows, which is why its lower limit is
// 0.
void ShapeSelectionTool::UpdateSizeRows()
{
    if (!styleCombo_)
        return;
    const int style = params_.boundsStyle;
    const int low = style != 0 ? 1 : 0;
    const int w = style == 1 ? params_.fixedRatioX : style == 2 ? params_.fixedSizeX : 0;
    const int h = style == 1 ? params_.fixedRatioY : style == 2 ? params_.fixedSizeY : 0;
    for (auto [row, value] : {std::pair{widthRow_, w}, std::pair{heightRow_, h}}) {
        const QSignalBlocker block(row);
        row->setEnabled(style != 0);
        // The range is set before the value, so that the value is not held to the limits of the
        // previous style.
        row->setRange(low, ShapeParams::kMaxFixed);
        row->setValue(value);
    }
}

// One slot for all the panel's widgets; sender() tells which one changed. Mode, feather and the
// check boxes are read on every pass, while style and sizes are taken only from their own widgets.
// Called directly, with no sender, it skips the style and size parts.
void ShapeSelectionTool::PropertyUpdated()
{
    if (!paramsUI())
        return;
    QObject* s = sender();
    const auto takeMode = [this] {
        QButtonGroup* group = modeButton(0) ? modeButton(0)->group() : nullptr;
        const int wanted = group ? group->checkedId() : currentMode_;
        // checkedId is -1 when no button is checked; the mode then stays as it is.
        if (wanted < 0 || wanted == currentMode_)
            return;
        SetMode(wanted, false);
        // SetMode may have refused. The button of the mode still in force is checked again, so the
        // panel does not show a mode that is not used.
        if (currentMode_ != wanted)
            if (QToolButton* b = modeButton(currentMode_))
                b->setChecked(true);
    };
    if (auto* button = qobject_cast<QToolButton*>(s);
        button && button->objectName().contains(QLatin1String("bnCreate"))) {
        takeMode();
        return;
    }
    // The pop-up copies its twins into the panel, mode buttons included.
    takeMode();
    params_.feather = std::clamp(featherRow_->value(), 0, ShapeParams::kMaxFeather);
    if (antialiasBox_)
        params_.antialias = antialiasBox_->isChecked();
    if (fromCenterBox_)
        params_.fromCenter = fromCenterBox_->isChecked();
    if (styleCombo_ && s == styleCombo_) {
        const int style = styleCombo_->currentData().toInt();
        params_.boundsStyle = style >= 0 && style <= 2 ? style : 0;
        // The rows now load the pair stored for the new style; ratio and size are kept apart, so
        // changing the style back and forth loses neither.
        UpdateSizeRows();
    }
    if (widthRow_ && (s == widthRow_ || s == heightRow_)) {
        const int w = std::clamp(widthRow_->value(), 1, ShapeParams::kMaxFixed);
        const int h = std::clamp(heightRow_->value(), 1, ShapeParams::kMaxFixed);
        // Stored by style. Under Normal neither branch applies, so the 0 shown in the rows, raised
        // to 1 by the clamp, does not overwrite a stored pair.
        if (params_.boundsStyle == 1) {
            params_.fixedRatioX = w;
            params_.fixedRatioY = h;
        } else if (params_.boundsStyle == 2) {
            params_.fixedSizeX = w;
            params_.fixedSizeY = h;
        }
    }
    job_->setFeather(params_.feather);
    job_->setAntialias(params_.antialias);
}

void ShapeSelectionTool::Retranslate()
{
    if (!paramsUI())
        return;
    AbstractSelectionTool::Retranslate();
    featherRow_->setText(shapeText("Feather"));
    featherRow_->setStatusTip(shapeText("All_HINT_Feather"));
    if (antialiasBox_) {
        antialiasBox_->setText(shapeText("Antialias"));
        antialiasBox_->setStatusTip(shapeText("Antialias_HINT"));
    }
    if (fromCenterBox_) {
        fromCenterBox_->setText(shapeText("From center"));
        fromCenterBox_->setStatusTip(shapeText("From center_HINT"));
    }
    // The label, the style list and the two size rows are created together, so this one check
    // covers everything below.
    if (!styleLabel_)
        return;
    styleLabel_->setText(shapeText("Style") + QLatin1Char(':'));
    styleLabel_->setStatusTip(shapeText("StyleBounds_HINT"));
    static const char* const items[] = {"Normal", "Fixed ratio", "Fixed size"};
    for (int i = 0; i < styleCombo_->count(); ++i) {
        // The text is chosen by the item's data, not its row, so it stays right if the items are
        // reordered.
        const int data = styleCombo_->itemData(i).toInt();
        if (data >= 0 && data <= 2)
            styleCombo_->setItemText(i, shapeText(items[data]));
    }
    styleCombo_->setStatusTip(styleLabel_->statusTip());
    styleCombo_->setWindowTitle(styleLabel_->text());
    widthRow_->setText(shapeText("Width"));
    widthRow_->setStatusTip(shapeText("Width_HINT"));
    heightRow_->setText(shapeText("Height"));
    heightRow_->setStatusTip(shapeText("Height_HINT"));
}

// ---- the selection and the document

void ShapeSelectionTool::RefreshSelection()
{
    // Cleared first, so each early end below leaves the tool without a selection instead of with
    // an outdated one.
    setSelection({}, {}, {});
    GPU::FastViewport* viewport = ToolViewport();
    const ISize size = viewport && viewport->HasImage() ? viewport->GetImageSize() : ISize{};
    if (size.isEmpty()) {
        unavailableMessage_ = QCoreApplication::translate("Brushes", "Empty layer data inadmissible");
        available_ = false;
        return;
    }
    unavailableMessage_.clear();
    available_ = true;
    // Reset because the selection may have moved or gone; it is worked out again below if there is
    // a selection and the pointer is over the view.
    hover_ = false;
    if (const std::uint32_t id = activeSelectionId(); id && workSpace()->GetDocument()) {
        const Document::Selection::ptr_t& s = workSpace()->GetDocument()->FindSelection(id, false);
        if (s && s->Channel() && !s->CurrentBounds().isEmpty()) {
            // Rounded down like the job's flooredOffset, so the displayed selection and the merge
            // agree on whole pixels for negative offsets too.
            const IPoint at = Document::Detail::floorPoint(s->GetOffset());
            setSelection(s->Channel(), at, s->CurrentBounds());
            DPoint cursor;
            if (cursorInView(&cursor))
                UpdateHover(cursor);
        }
    }
    // The sign depends on whether a selection was found, so it is renewed here. New has the number
    // 0 and shows no sign.
    if (currentMode_ != kNew)
        ShowModeSign(currentMode_);
}

void ShapeSelectionTool::OnWorkSpaceChanges(int changes)
{
    // One common bit is enough: a change of 0x0004 passes, while 0x0001 shares no bit with 0x8254
    // and is ignored.
    if (!(changes & kShapeResetChanges))
        return;
    if (pressed_ || !polyline_.vertices.empty())
        ResetTool();
    RefreshSelection();
}

// Reached after a merge and after a discard alike. The outline goes, the selection is shown again
// and re-read, since the merge may have changed its channel and bounds. After a roll-back the
// other hook reads it once more.
void ShapeSelectionTool::jobFinished()
{
    handedOver_ = false;
    shapeOutline_.SetVisible(false);
    ShowSelectionSource();
    RefreshSelection();
}

// Abandons the shape at any stage and clears the input state; also the slot for the progress bar's
// cancel signal. busy() becomes true only when the job's first report arrives, so handedOver_
// covers the time between the post and that report.
void ShapeSelectionTool::ResetTool()
{
    HideSnapMarker();
    ShowModeSign(currentMode_);
    ShowSelectionSource();
    // A shape handed over but not yet taken by the job is dropped too.
    if (jobBusy() || handedOver_) {
        job_->cancelJob();
        handedOver_ = false;
    }
    pressed_ = false;
    shiftHeld_ = false;
    shapeOutline_.SetVisible(false);
    rubberBand_.SetVisible(false);
    preview_.SetVisible(false);
    pressPoint_ = DPoint();
    polyline_.reset();
}

// ---- window

void ShapeSelectionTool::connectDecorations(bool on)
{
    if (!Window())
        return;
    // Disconnecting checks each decoration first, so switching off twice does no harm.
    for (GPU::Decoration* d : {&cursorGlyph_, &shapeOutline_, &rubberBand_, &preview_}) {
        if (on)
            Window()->ConnectDecoration(0, d);
        else if (d->IsConnected())
            Window()->DisconnectDecoration(0, d);
    }
}

void ShapeSelectionTool::AttachWindow(DataView::ToolHost* window)
{
    // The base class comes first: connectDecorations does nothing while Window() is null.
    AbstractSelectionTool::AttachWindow(window);
    connectDecorations(true);
    pressed_ = false;
    const QString name = shapeClassInfo(this, "ToolName");
    // The undo name is the class's "ToolName", or the tool title when there is none, followed by
    // "{TC}" and the tool context: "Lasso" in context "X" gives "Lasso{TC}X".
    job_->setUndoName(name.isEmpty() ? QString(toolTitle()) + QLatin1String("{TC}") + QString(toolContext())
                                     : name + QLatin1String("{TC}") + QString(toolContext()),
                      shapeClassInfo(this, "ToolIcon"));
    RefreshSelection();
    DPoint cursor;
    // The pointer may already be over the view when the tool is attached, so its state is asked
    // for here and the cursor set at once, without waiting for a movement.
    pointerInside_ = cursorInView(&cursor);
    if (pointerInside_) {
        if (available_)
            UpdatePointer(cursor, true);
        UpdateCursor(kCursorRefresh);
    }
    progressBar_ = DataView::makeProgressWidget(&job_->Progress(), window->ProgressParent());
    // The connection is made by text at run time, so the signal is looked up first; a bar without
    // it simply has no way to cancel.
    if (progressBar_ && progressBar_->metaObject()->indexOfSignal("Canceled()") >= 0)
        connect(progressBar_, SIGNAL(Canceled()), this, SLOT(ResetTool()));
}

// The order matters. The job is cancelled and waited for while the window is still attached,
// because its hooks use Window(); then the bar is taken out of the window before it is deleted;
// the decorations are disconnected before the base class lets the window go.
void ShapeSelectionTool::DetachWindow()
{
    ResetTool();
    job_->WaitIdle();
    // Only our own bar: the window may show another job's by now.
    if (progressBar_ && Window()->GetProgressWidget() == progressBar_)
        Window()->SetProgressWidget(nullptr, 1000);
    delete progressBar_.data();
    connectDecorations(false);
    AbstractSelectionTool::DetachWindow();
}

bool ShapeSelectionTool::AllowsTemporaryTool(bool) { return true; }

// Writes the point only on success, so a caller must not use it after false.
bool ShapeSelectionTool::cursorInView(DPoint* viewPoint) const
{
    IPoint at;
    if (!Window() || !Window()->PointerInPane(0, &at))
        return false;
    *viewPoint = DPoint{double(at.x), double(at.y)};
    return true;
}

// Moves the glyph to the pointer and chooses between glyph and move cursor. Without hoverTest the
// last hover_ still counts.
void ShapeSelectionTool::UpdatePointer(const DPoint& viewPoint, bool hoverTest)
{
    if (!available_)
        return;
    cursorGlyph_.SetTransform(DAffineTransform::translation(viewPoint.x, viewPoint.y));
    if (hoverTest)
        UpdateHover(viewPoint);
    // The cursor is touched only when the state changes: with hover_ and moveCursorShown_ both
    // true, a further movement just moves the hidden glyph.
    if (hover_ == moveCursorShown_)
        return;
    moveCursorShown_ = hover_;
    GPU::GPUWidget* widget = Window() ? Window()->GetGPUWidget() : nullptr;
    if (hover_) {
        if (widget)
            widget->ApplyCursor(moveCursor_);
        cursorGlyph_.SetVisible(false);
    } else {
        if (widget)
            widget->ApplyCursor();
        cursorGlyph_.SetVisible(true);
    }
}

void ShapeSelectionTool::UpdateCursor(int state)
{
    if (state == kCursorRefresh && Window() && !IsActiveOnView())
        return;
    GPU::GPUWidget* widget = Window() ? Window()->GetGPUWidget() : nullptr;
    // This also stops kCursorLeave, so pointerInside_ must still be true when the leave is
    // reported; cleared earlier, the arrow would not be set and the glyph would stay.
    if (!ToolViewport() || !widget || !pointerInside_)
        return;
    if (state == kCursorLeave) {
        // Forgotten on leaving, so that coming back over the selection counts as a change in
        // UpdatePointer and applies the move cursor again.
        moveCursorShown_ = false;
        widget->ApplyCursor(QCursor(Qt::ArrowCursor));
        cursorGlyph_.SetVisible(false);
        return;
    }
    if (available_) {
        // Over the selection the move cursor belongs to UpdatePointer and is left alone.
        if (hover_)
            return;
        moveCursorShown_ = false;
        widget->ApplyCursor();
        cursorGlyph_.SetVisible(true);
    } else {
        // Without an image to work on, the glyph gives way to busyCursor_; RefreshSelection
        // decides this through available_.
        widget->ApplyCursor(busyCursor_);
        cursorGlyph_.SetVisible(false);
    }
}

} // namespace Orvik
