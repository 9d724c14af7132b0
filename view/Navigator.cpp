/*
 * Builds a panel with a small GPU-drawn view, a caption, an editable zoom box, a slider and two
 * zoom buttons, and connects them to their handlers. The constructor makes the GPU widget and its
 * viewport first, then the controls, the layout and the texts, in that order because the later
 * steps use the widgets of the earlier ones. The signals of the controls are connected last, so
 * the starting values do not set off the zoom handlers. The classic and modern styles share the
 * same controls and differ in margins, sizes, zoom entries and button visibility.
 */
#include "view/Navigator.h"

#include "app/OrvikApplication.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/OrvikToolButtonStyle.h"
#include "gui/widgets/SkinnedSlider.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/MultiViewport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Orvik::DataView {

namespace {

constexpr int kCaptionWeight = 87;
// Lies in the range that QStyle leaves to custom metrics. If the style answers 0 or less,
// buildControls leaves the slider's maximum width alone.
constexpr int kSliderMaxWidthMetric = int(0xF0000010);
constexpr int kNavigatorCheckerCell = 4;

const char* const kClassicZooms[] = {"25%", "50%", "100%", "150%", "200%", "300%", "400%"};
const char* const kModernZooms[] = {"500%", "800%", "1000%", "1200%", "1600%", "3200%", "6400%"};

} // namespace

Navigator::Navigator(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Navigator"));
    // Has to be set before buildControls, which adds it as the first zoom entry; Retranslate later
    // finds that entry by this text.
    fitText_ = tr("Fit image");
    const bool modern = Style::isModernStyle();

    // Created without a parent; buildLayout puts it into a frame's layout, and that frame then
    // owns it.
    gpu_ = new GPU::GPUWidget();
    gpu_->setObjectName(QStringLiteral("NavigatorGPU"));
    if (modern)
        gpu_->setMinimumHeight(130);
    viewport_ = new GPU::FastViewport(gpu_);
    viewport_->setObjectName(QStringLiteral("NavigatorViewport"));
    viewport_->setVisible(true);

    gpu_->installEventFilter(this);
    if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
        connect(app, &OrvikApplication::languageChanged, this, &Navigator::Retranslate);

    if (modern)
        setMinimumWidth(155);
    else
        setMinimumSize(155, 155);

    buildControls();
    buildLayout();
    Retranslate();
    setFocusProxy(gpu_);
    setFocusPolicy(Qt::WheelFocus);
    // Raises a MouseTrackingChange event, through which event() passes the setting on to gpu_.
    setMouseTracking(true);

    // Each scheme is read, changed in its size only and written back, so its other settings are
    // kept.
    GPU::FastViewport::sEffectScheme checker = viewport_->GetCheckerScheme();
    checker.size = kNavigatorCheckerCell;
    viewport_->SetCheckerScheme(checker);
    GPU::FastViewport::sEffectScheme alt = viewport_->GetAltCheckerScheme();
    alt.size = kNavigatorCheckerCell;
    viewport_->SetAltCheckerScheme(alt);

    frame_.Reset(2, 1.0f, false, 0);
    frame_.AddArea(0, 0, 0, 0, false, true, -1);
    shade_.Reset(2, 1.0f, false, 0);
    for (int id = 1; id <= 4; ++id)
        shade_.AddArea(0, 0, 0, 0, true, false, id);
    // The viewport is connected to members of this object, so the destructor has to disconnect
    // them before they go away.
    viewport_->ConnectDecoration(&shade_);
    viewport_->ConnectDecoration(&frame_);

    // Runs before the connections below, so a change it makes to the slider or the zoom box does
    // not come back as user input.
    OnSyncImageZoomed(1.0);

    connect(gpu_, &GPU::GPUWidget::ResizeGPU, this, &Navigator::OnResizeGPU);
    connect(gpu_, &QObject::destroyed, this, &Navigator::OnDestroyedGPU);
    connect(viewport_, &GPU::FastViewport::SetBaseImage, this, &Navigator::OnFitImage);
    connect(viewport_, &GPU::FastViewport::ViewportSized, this, &Navigator::OnFitImage);
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, &Navigator::OnZoomEdit);
    // Queued, so that the handler runs from the event loop after the combo box has finished
    // dealing with the selection.
    connect(zoomBox_, QOverload<int>::of(&QComboBox::activated), this, &Navigator::OnZoomEdit, Qt::QueuedConnection);
    connect(slider_, &QSlider::valueChanged, this, &Navigator::OnZoomSlider);
    connect(slider_, &OrvikSlider::calculateNowSignal, this, &Navigator::OnDefferedEndDrag);
    connect(slider_, &QSlider::sliderReleased, this, &Navigator::OnDefferedEndDrag);
    connect(zoomOut_, &QToolButton::clicked, this, &Navigator::OnZoomButtonOut);
    connect(zoomIn_, &QToolButton::clicked, this, &Navigator::OnZoomButtonIn);
}

Navigator::~Navigator()
{
    if (viewport_) {
        if (viewport_->IsConnected(&frame_))
            viewport_->DisconnectDecoration(&frame_);
        if (viewport_->IsConnected(&shade_))
            viewport_->DisconnectDecoration(&shade_);
    }
    SetMultiViewport(nullptr);
    // The GPU widget outlives this destructor body and is deleted with the child widgets by the
    // base class. Without the disconnect, its destroyed signal would then call OnDestroyedGPU on
    // an object whose own part is already gone.
    if (gpu_) {
        gpu_->removeEventFilter(this);
        disconnect(gpu_, nullptr, this, nullptr);
    }
    delete viewport_;
    viewport_ = nullptr;
    // QWidget::setStyle does not take ownership, so the style shared by the two buttons is deleted
    // here.
    delete buttonStyle_;
}

void Navigator::buildControls()
{
    const bool modern = Style::isModernStyle();
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Caption"));
    QFont font = caption_->font();
    font.setWeight(kCaptionWeight);
    caption_->setFont(font);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::NoFrame);
    caption_->setLineWidth(0);
    caption_->setMinimumHeight(18);
    // The Ignored policy keeps a long translated caption from forcing the panel wider; the
    // vertical policy stays as it was.
    caption_->setSizePolicy(QSizePolicy::Ignored, caption_->sizePolicy().verticalPolicy());

    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("ZoomEdit"));
    zoomBox_->setEditable(true);
    zoomBox_->lineEdit()->setAlignment(Qt::AlignRight);
    zoomBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    zoomBox_->setFocusPolicy(Qt::ClickFocus);
    zoomBox_->addItem(fitText_);
    for (const char* z : kClassicZooms)
        zoomBox_->addItem(QString::fromLatin1(z));
    if (modern)
        for (const char* z : kModernZooms)
            zoomBox_->addItem(QString::fromLatin1(z));
    // Goes in after the entries, at index 1, to set the fit entry apart from the percentages. The
    // count used below includes it: 9 rows in the classic style, 16 in the modern one.
    zoomBox_->insertSeparator(1);
    if (modern) {
        QFont bold = zoomBox_->view()->font();
        bold.setBold(true);
        zoomBox_->view()->setFont(bold);
    }
    // The default completer would fill in a typed zoom from the list, turning "1" into "100%".
    zoomBox_->setCompleter(nullptr);
    zoomBox_->setProperty("navigatorZoomEdit", true);
    Style::setIgnoreScale(zoomBox_->view()->parentWidget() ? static_cast<QObject*>(zoomBox_->view()->parentWidget())
                                                           : zoomBox_->view(),
                          true, true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for a zoom such as "100.0%" in the interface's font, which
    // grows with the interface scale.
    const QFontMetrics zoomFont(zoomBox_->font());
    // With a text width of 40 and a font height of 16 the sum is 72, so the minimum of 80 holds;
    // at 84 and 32 the box becomes 148 wide.
    zoomBox_->setFixedWidth(std::max(80, zoomFont.horizontalAdvance(QStringLiteral("100.0%")) + 2 * zoomFont.height()));
    zoomBox_->setMaxVisibleItems(zoomBox_->count());

    auto makeButton = [&](const char* name, const char* shape) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The modern style hides the buttons but still creates them, so the layout, the texts and
        // the connections need no special case.
        b->setHidden(modern);
        Style::setWidgetShape(b, "None", shape);
        return b;
    };
    zoomOut_ = makeButton("ZoomButtonOut", "skin/palette-button-minus");
    zoomIn_ = makeButton("ZoomButtonIn", "skin/palette-button-plus");
    if (!modern) {
        buttonStyle_ = new OrvikToolButtonStyle();
        zoomOut_->setStyle(buttonStyle_);
        zoomIn_->setStyle(buttonStyle_);
    }

    slider_ = new OrvikSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("ZoomSlider"));
    slider_->setMouseTracking(true);
    slider_->setFocusPolicy(Qt::NoFocus);
    // The range comes before the value, since setValue clamps to the range in force and a slider
    // starts with 0 to 99.
    slider_->setRange(0, kSliderMaximum);
    slider_->setSingleStep(100);
    slider_->setPageStep(8000);
    slider_->setValue(kSliderMaximum / 2);
    const int maxWidth = style()->pixelMetric(QStyle::PixelMetric(kSliderMaxWidthMetric), nullptr, slider_);
    if (maxWidth > 0)
        slider_->setMaximumWidth(maxWidth);
    QSizePolicy policy(modern ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (!modern)
        policy.setHorizontalStretch(140);
    slider_->setSizePolicy(policy);
    slider_->setTickPosition(QSlider::TicksAbove);
    slider_->setTickInterval(8000);
}

void Navigator::buildLayout()
{
    const bool modern = Style::isModernStyle();
    auto* info = new QHBoxLayout();
    info->setObjectName(QStringLiteral("InfoBarLayout"));
    info->setContentsMargins(0, 4, 0, modern ? 4 : 1);
    info->setSpacing(6);
    info->addWidget(zoomBox_);
    info->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    info->addWidget(zoomOut_);
    info->addWidget(slider_);
    info->addWidget(zoomIn_);

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("mainLayout"));
    main->setSpacing(0);
    main->setContentsMargins(modern ? 0 : 6, 0, modern ? 0 : 6, 0);
    main->addWidget(caption_);
    auto* gpuFrame = new QFrame(this);
    auto* gpuLayout = new QVBoxLayout(gpuFrame);
    gpuLayout->setSpacing(0);
    if (modern) {
        gpuFrame->setFrameShape(QFrame::NoFrame);
        gpuLayout->setContentsMargins(0, 1, 0, 4);
        main->addSpacing(4);
    } else {
        gpuFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        gpuLayout->setContentsMargins(1, 1, 1, 1);
    }
    gpuLayout->addWidget(gpu_);
    // The stretch of 1 gives the spare height to the view, while the caption and the zoom row keep
    // theirs.
    main->addWidget(gpuFrame, 1);
    if (modern) {
        main->addSpacing(2);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        main->addWidget(line);
        info->setContentsMargins(6, 3, 6, 4);
    }
    main->addLayout(info);
}

void Navigator::SetCaptionVisible(bool visible)
{
    caption_->setVisible(visible);
}

void Navigator::Retranslate()
{
    setStatusTip(tr("NAVIGATOR_HINT"));
    caption_->setText(tr("Navigator"));
    caption_->setToolTip(tr("Navigator"));
    zoomBox_->setToolTip(tr("Scaling"));
    slider_->setToolTip(tr("Scaling"));
    zoomOut_->setToolTip(tr("Reduce Scale"));
    zoomIn_->setToolTip(tr("Increase Scale"));
    // Changing the text of the current entry also rewrites the line edit, so what stands there,
    // such as a typed 75%, is saved first and put back below with signals blocked.
    const QString edit = zoomBox_->currentText();
    // The entry is looked up under the old text, so this has to happen before fitText_ is
    // replaced.
    const int fit = zoomBox_->findText(fitText_);
    fitText_ = tr("Fit image");
    if (fit >= 0)
        zoomBox_->setItemText(fit, fitText_);
    zoomBox_->view()->setMinimumWidth(zoomBox_->fontMetrics().horizontalAdvance(fitText_) + 6);
    const bool blocked = zoomBox_->blockSignals(true);
    zoomBox_->setEditText(edit);
    zoomBox_->blockSignals(blocked);
}

void Navigator::OnResizeGPU(int w, int h)
{
    if (viewport_)
        viewport_->SetViewportRect(IRect(0, 0, w, h));
}

void Navigator::OnDestroyedGPU()
{
    // The viewport must let go of the dying widget too. Clearing gpu_ makes event() and the
    // destructor skip it from then on.
    if (viewport_)
        viewport_->SetWidget(nullptr);
    gpu_ = nullptr;
}

bool Navigator::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ContextMenu:
        // A context menu event from the mouse is consumed here and does not travel on to the
        // parent; one from the keyboard takes the normal path.
        if (static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse) {
            e->accept();
            return true;
        }
        break;
    case QEvent::StyleChange: {
        // The new style can bring another font, so the caption's weight is set again and the
        // popup's minimum width is measured anew.
        QFont font = caption_->font();
        font.setWeight(kCaptionWeight);
        caption_->setFont(font);
        zoomBox_->view()->setMinimumWidth(zoomBox_->fontMetrics().horizontalAdvance(fitText_) + 6);
        break;
    }
    case QEvent::MouseTrackingChange:
        if (gpu_)
            gpu_->setMouseTracking(hasMouseTracking());
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

} // namespace Orvik::DataView
