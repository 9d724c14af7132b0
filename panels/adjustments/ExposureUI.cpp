/*
 * Edits exposure, offset and gamma, either by their controls or by picking a colour in the image.
 * A control's slot sets one field and ends in recordChanged; a picked colour is kept as the black,
 * grey or white point, and a new offset or exposure is worked out from it. While picking, the
 * image window uses eyedropper_ as its tool: activeButton_ tells which point is meant and
 * savedTool_ which tool to give back. The composite handed to the eyedropper is fetched after
 * start has returned to the event loop.
 */
#include "panels/adjustments/ExposureUI.h"

#include "app/LogCategories.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ParamDbl.h"
#include "panels/adjustments/CustomSlider.h"
#include "panels/adjustments/ExposurePresets.h"
#include "panels/presets/PresetsUI.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Orvik::Document {

namespace {

QString exposureText(const char* text)
{
    return QCoreApplication::translate("Adj_ExposureUIClass", text);
}

// Infinity becomes 20. NaN becomes -20, because std::max keeps its first argument when the
// comparison fails.
float clampExposure(float v)
{
    return std::min(20.0f, std::max(-20.0f, v));
}

} // namespace

ExposureUI::ExposureUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_ExposureUI>), form_(std::make_unique<Form>())
{
    // Registered under the full name, so connections that look the type up by name can carry it.
    qRegisterMetaType<DataStorage::ColorExchange>("Orvik::DataStorage::ColorExchange");
}

// The tool is a member of this panel, so the window would otherwise keep a pointer to a destroyed
// object. After accept the workspace is null, imageWindow() gives null and nothing happens here.
ExposureUI::~ExposureUI()
{
    // Never accepted: the eyedropper must not stay the window's tool.
    if (DataView::ImageWindow* window = imageWindow(); window && window->CurrentTool() == &eyedropper_)
        window->SetTool(savedTool_);
}

void ExposureUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_ExposureUIClass"));
    resize(274, 90);
    auto* main = addFormLayout("verticalLayout_2");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout_3"));
    top->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(2);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(2);
    rows->setContentsMargins(7, 6, 7, 3);
    form_->vExposure = new CustomSlider(this);
    form_->vExposure->setObjectName(QStringLiteral("vExposure"));
    form_->vOffset = new GUI::ParamDbl(this);
    form_->vOffset->setObjectName(QStringLiteral("vOffset"));
    form_->vGamma = new GUI::ParamDbl(this);
    form_->vGamma->setObjectName(QStringLiteral("vGamma"));
    form_->vGamma->setMinimumSize(0, 0);
    rows->addWidget(form_->vExposure);
    rows->addWidget(form_->vOffset);
    rows->addWidget(form_->vGamma);
    row->addLayout(rows);
    main->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_7"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(7, 0, 7, -1);
    auto makeButton = [this, buttons](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        buttons->addWidget(b);
        return b;
    };
    form_->btnBlackPoint = makeButton("btnBlackPoint");
    form_->btnGrayPoint = makeButton("btnGrayPoint");
    form_->btnWhitePoint = makeButton("btnWhitePoint");
    const QIcon eyeDrop(QStringLiteral(":/DocumentFilters/EyeDrop-normal.png"));
    form_->btnGrayPoint->setIcon(eyeDrop);
    form_->btnWhitePoint->setIcon(eyeDrop);
    buttons->addStretch();
    main->addLayout(buttons);
    // Called here because setupControls sets no texts for this kind.
    retranslateForm();
}

void ExposureUI::retranslateForm()
{
    setWindowTitle(exposureText("Exposure"));
    form_->vOffset->setText(exposureText("Offset"));
    form_->vGamma->setText(exposureText("Gamma"));
}

void ExposureUI::setupControls()
{
    form_->vGamma->setDecimals(2);
    form_->vGamma->setNonLinearRange(0.01, 9.99, 1.0);
    form_->vGamma->setSpinBoxMinimumWidth(80);
    form_->vOffset->setDecimals(4);
    form_->vOffset->setRange(-0.5, 0.5);
    connect(form_->vExposure, &CustomSlider::valueChanged, this, &ExposureUI::OnExpChanged);
    connect(form_->vOffset, &GUI::ParamDbl::valueChanged, this, &ExposureUI::OnOffsetChanged);
    connect(form_->vGamma, &GUI::ParamDbl::valueChanged, this, &ExposureUI::OnGammaChanged);
    Style::setWidgetShape(form_->btnWhitePoint, "DocumentFilters/white-eyedropper", "None");
    Style::setWidgetShape(form_->btnGrayPoint, "DocumentFilters/gray-eyedropper", "None");
    Style::setWidgetShape(form_->btnBlackPoint, "DocumentFilters/black-eyedropper", "None");
    // One slot serves the three buttons and tells them apart by sender().
    for (QToolButton* b : {form_->btnBlackPoint, form_->btnGrayPoint, form_->btnWhitePoint})
        connect(b, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    connect(&eyedropper_, &DataView::EyeDropperTool::mousePress, this, &ExposureUI::OnGetColor);
}

// The whole record is replaced, picked colours included. A preset of another kind gives the
// defaults.
void ExposureUI::recordFromPreset(const Presets::Preset& preset)
{
    if (const auto* p = dynamic_cast<const sPreset*>(&preset))
        params_ = p->params;
    else
        params_ = Params();
}

void ExposureUI::showRecord()
{
    form_->vExposure->setValue(params_.exposure);
    form_->vOffset->setValue(params_.offset);
    form_->vGamma->setValue(params_.gamma);
}

void ExposureUI::OnExpChanged(double value)
{
    // Narrowed before the comparison in setRecordField. The double 0.1 differs from the float 0.1,
    // so a control repeating the stored value would otherwise look like an edit.
    const float v = float(value);
    setRecordField(params_.exposure, v);
}

void ExposureUI::OnOffsetChanged(double value)
{
    const float v = float(value);
    setRecordField(params_.offset, v);
}

void ExposureUI::OnGammaChanged(double value)
{
    const float v = float(value);
    setRecordField(params_.gamma, v);
}

void ExposureUI::started()
{
    // The composite is rendered after the panel has opened, on the GUI
    // thread that owns the scene graph and the eyedropper.
    QTimer::singleShot(0, this, &ExposureUI::takeComposite);
}

void ExposureUI::takeComposite()
{
    WorkSpace* ws = workspace();
    // The call comes from the event loop, so the panel may have been accepted since the timer was
    // set.
    if (!ws || isAccepted() || !ws->IsInTransaction())
        return;
    // An exception must not escape into Qt's event loop. After a failure the panel goes on without
    // a source plane for the eyedropper.
    try {
        const PlanePtr& plane = ws->GetCompositePlane(2);
        if (plane && (plane->width() != 0 || plane->height() != 0)) {
            // The eyedropper receives an address, so the plane is copied into a member that lives
            // as long as the panel.
            composite_ = *plane;
            eyedropper_.SetSourcePlane(&composite_);
        }
    } catch (const std::exception& e) {
        qCWarning(lcKernel).noquote() << QStringLiteral("ExposureUI: the composite failed: %1").arg(e.what());
    }
}

// Null without a workspace, and also when the workspace's link is not an ImageWindowLink; callers
// have to test it.
DataView::ImageWindow* ExposureUI::imageWindow() const
{
    WorkSpace* ws = workspace();
    auto* link = ws ? dynamic_cast<DataView::ImageWindowLink*>(ws->ImageWindow()) : nullptr;
    return link ? link->Window() : nullptr;
}

void ExposureUI::restoreSavedTool()
{
    if (DataView::ImageWindow* window = imageWindow())
        window->SetTool(savedTool_);
    // Cleared even if the window is gone, so an old tool pointer is not used later.
    savedTool_ = nullptr;
}

// Gives the window its tool back before the workspace pointer is dropped. With no saved tool, an
// eyedropper that is still current is replaced by null, so the window does not keep it.
void ExposureUI::accepting(bool)
{
    if (savedTool_ && eyedropper_.Window())
        restoreSavedTool();
    else if (DataView::ImageWindow* window = imageWindow(); window && window->CurrentTool() == &eyedropper_)
        window->SetTool(nullptr);
    savedTool_ = nullptr;
    if (activeButton_) {
        if (auto* b = qobject_cast<QToolButton*>(activeButton_))
            b->setChecked(false);
        activeButton_ = nullptr;
    }
}

// A click on the active button ends picking, a click on another one moves the choice, and a first
// click starts picking. A direct call has no sender() and does nothing.
void ExposureUI::OnEyeDropperBtns()
{
    QObject* button = sender();
    DataView::ImageWindow* window = imageWindow();
    if (!button || !window)
        return;
    QWidget* host = parentWidget();
    if (button == activeButton_) {
        if (auto* b = qobject_cast<QToolButton*>(button))
            b->setChecked(false);
        // Setting an invalid QVariant removes a dynamic property in Qt.
        if (host)
            host->setProperty("IgnoreWidget", QVariant());
        restoreSavedTool();
        activeButton_ = nullptr;
        return;
    }
    if (activeButton_) {
        if (auto* b = qobject_cast<QToolButton*>(activeButton_))
            b->setChecked(false);
    } else {
        // Saved on the first click alone. When switching buttons the current tool is already the
        // eyedropper, and saving it would lose the user's own tool.
        savedTool_ = window->CurrentTool();
        if (host)
            host->setProperty("IgnoreWidget", QVariant::fromValue<QWidget*>(window));
    }
    activeButton_ = button;
    if (auto* b = qobject_cast<QToolButton*>(button))
        b->setChecked(true);
    window->SetTool(&eyedropper_);
    eyedropper_.UpdateCursor(0);
}

void ExposureUI::OnGetColor(DataStorage::ColorExchange color)
{
    // The slot is looked up by name, as the host may be a widget without it. The zero timer lets
    // the mouse press finish first.
    if (QWidget* host = parentWidget(); host && host->metaObject()->indexOfSlot("Activate()") >= 0)
        QTimer::singleShot(0, host, SLOT(Activate()));
    WorkSpace* ws = workspace();
    if (!ws || isAccepted() || !ws->IsInTransaction())
        return;
    // The gain of the present exposure: 1 gives 2, -1 gives 0.5. The offset below depends on it
    // and is not worked out again when the exposure changes later.
    const float d = std::pow(2.0f, params_.exposure);
    const QColor q = color.toQColor();
    if (activeButton_ == form_->btnBlackPoint) {
        params_.blackPoint = q;
        // Green and blue lower c only if they are not 0: red 40, green 0 and blue 25 give 25.
        int c = q.red();
        if (q.green() != 0 && q.green() < c)
            c = q.green();
        if (q.blue() != 0 && q.blue() < c)
            c = q.blue();
        const float x = float(c) / 255.0f;
        // Keeps the offset within the control's range of -0.5 to 0.5. At exposure 1, d is 2 and
        // the limit for x is 0.25: c = 51 gives x = 0.2 and offset -0.4, while c = 102 gives x =
        // 0.4 and offset -0.5.
        params_.offset = x >= 0.5f / d ? -0.5f : -x * d;
    } else if (activeButton_ == form_->btnGrayPoint) {
        params_.greyPoint = q;
        const float L = float(q.lightness()) / 100.0f;
        // A lightness of 0 keeps the old exposure, as the power would be 0 and the division
        // infinite. Lightness 100 gives L = 1 and an exposure of about -2.47.
        if (L > 0)
            params_.exposure = clampExposure(17100.0f / std::pow(L, 0.0001f) - 17102.47f);
    } else if (activeButton_ == form_->btnWhitePoint) {
        params_.whitePoint = q;
        // The brightest component decides: 255 gives exposure 0, 128 about 1. Pure black leaves
        // the exposure as it was, again to avoid dividing by 0.
        const float m = float(std::max({q.red(), q.green(), q.blue()})) / 255.0f;
        if (m > 0)
            params_.exposure = clampExposure(14.0f / std::pow(m, 0.1f) - 14.0f);
    }
    SetCustomPreset();
    // The new numbers came from the image, so the controls have to be set from the record, which
    // recordChanged alone would not do.
    showRecord();
    emit DefferedUpdate();
}

} // namespace Orvik::Document
