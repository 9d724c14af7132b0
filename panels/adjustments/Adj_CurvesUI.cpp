/*
 * Edits tone curves kept in working_, a map from channel number to CurvesParams in which a missing
 * entry stands for the default curve. A curve is either a list of points (spline mode) or a drawn
 * table (pen mode). readRecord() and recordFromPreset() fill the map, curvesToEditor() shows it in
 * the curve box, and edits, eyedropper samples and the automatic correction change it.
 * writeRecord() stores a normalized copy. currentChannel_ names the curve being edited; the box
 * has its own numbering, so setupControls() must have added its curves before any are shown.
 */
#include "panels/adjustments/Adj_CurvesUI.h"

#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GradientWidget.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/adjustments/ACCOptionsDlg.h"
#include "panels/adjustments/CurvesPresets.h"
#include "panels/presets/PresetsUI.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

QString curvesText(const char* text)
{
    return QCoreApplication::translate("Adj_CurvesUIClass", text);
}

// The black end stops at 0.937, which is 1 - 0.063, so that the white end still fits within 1 at
// the distance kCurveGap.
constexpr float kCurveBlackLimit = 0.937f;
constexpr float kCurveGap = 0.063f;

// Builds the straight curve through two points, each given as input then output; the other fields
// keep their defaults.
CurvesParams twoPoints(float x0, float y0, float x1, float y1)
{
    CurvesParams c;
    c.points = {{x0, y0}, {x1, y1}};
    return c;
}

} // namespace

Adj_CurvesUI::Adj_CurvesUI(AdjustLayer* layer)
    : ToneAdjustmentPanel(layer, listOf<Presets_Adj_CurvesUI>), form_(std::make_unique<Form>())
{
}

// Brings a map to the form in which it is stored. With a changed composite curve (entry 0), each
// channel in the mask gets an entry, existing ones being kept: for channels 2, 3 and 4, {0}
// becomes {0, 2, 3, 4}. Without one, the identity curves go: {0 identity, 3 bent, 4 identity}
// becomes {3}. An empty mask leaves the map as it is.
void Adj_CurvesUI::normalizeCurves(std::uint32_t channels, ChannelMap& map)
{
    if (channels == 0)
        return;
    const auto composite = map.find(0);
    if (composite != map.end() && !composite->second.isIdentity()) {
        for (int id = 1; id < 32; ++id)
            if (channels & (1u << id))
                map.emplace(id, CurvesParams());
        return;
    }
    if (composite != map.end())
        map.erase(composite);
    // erase() returns the next iterator; advancing an erased one would be undefined.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.isIdentity() ? map.erase(it) : std::next(it);
}

// Turns a channel number into the position of its curve in the box, or -1 for a number without
// one. The positions must agree with the order in which setupControls() adds the curves from the
// channel list.
int Adj_CurvesUI::curveIndex(int channel, std::uint32_t channels)
{
    // True when exactly one bit is set: 8 & 7 is 0, while 12 & 11 is 8. A single channel has the
    // box to itself, so its curve is number 0 whatever its channel number.
    if (channels != 0 && (channels & (channels - 1)) == 0)
        return 0;
    switch (channel) {
    case 0: case 1: case 9: return 0;
    case 2: case 5: case 10: return 1;
    case 3: case 6: case 11: return 2;
    case 4: case 7: return 3;
    case 8: return 4;
    default: return -1;
    }
}

// Used opaque for the curve lines and at 0.3 for the histogram behind them. Channels without a
// case of their own, such as 0 and 8, are drawn in black.
QColor Adj_CurvesUI::channelColour(int channel, qreal alpha)
{
    switch (channel) {
    case 2: return QColor::fromRgbF(0.9, 0.1, 0, alpha);
    case 3: return QColor::fromRgbF(0.2, 0.7, 0, alpha);
    case 4: return QColor::fromRgbF(0, 0, 1, alpha);
    case 5: return QColor::fromCmykF(1, 0, 0, 0.2, alpha);
    case 6: return QColor::fromCmykF(0, 1, 0, 0.2, alpha);
    case 7: return QColor::fromCmykF(0, 0.2, 1, 0, alpha);
    default: return QColor::fromRgbF(0, 0, 0, alpha);
    }
}

// Picks the channel to open on: the first with a changed curve, else the first entry, else
// kNoChannel. For {0 identity, 3 bent} that is 3.
int Adj_CurvesUI::firstChangedChannel(const ChannelMap& map)
{
    for (const auto& [id, c] : map)
        if (!c.isIdentity())
            return id;
    return map.empty() ? kNoChannel : map.begin()->first;
}

void Adj_CurvesUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_CurvesUIClass"));
    resize(299, 362);
    auto* main = new QVBoxLayout(this);
    main->setSpacing(2);
    main->setContentsMargins(0, 2, 0, 0);
    addPresetRow(main, form_->Presets, form_->line, true);

    auto* channelRow = new QHBoxLayout;
    channelRow->setContentsMargins(7, 2, 7, 2);
    form_->label_3 = new QLabel(this);
    form_->label_3->setObjectName(QStringLiteral("label_3"));
    form_->cbChannel = new QComboBox(this);
    form_->cbChannel->setObjectName(QStringLiteral("cbChannel"));
    form_->btnSplineMode = new QToolButton(this);
    form_->btnSplineMode->setObjectName(QStringLiteral("btnSplineMode"));
    form_->btnSplineMode->setCheckable(true);
    form_->btnPenMode = new QToolButton(this);
    form_->btnPenMode->setObjectName(QStringLiteral("btnPenMode"));
    form_->btnPenMode->setCheckable(true);
    form_->btnSmooth = new QPushButton(this);
    form_->btnSmooth->setObjectName(QStringLiteral("btnSmooth"));
    form_->btnSmooth->setAutoDefault(false);
    channelRow->addWidget(form_->label_3);
    channelRow->addWidget(form_->cbChannel, 1);
    channelRow->addWidget(form_->btnSplineMode);
    channelRow->addWidget(form_->btnPenMode);
    channelRow->addWidget(form_->btnSmooth);
    main->addLayout(channelRow);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(2);
    grid->setContentsMargins(7, 2, 7, 2);
    form_->frame = new GUI::GradientWidget(this);
    form_->frame->setObjectName(QStringLiteral("frame"));
    form_->frame->setMinimumWidth(8);
    form_->curveBox = new GUI::CurvesWidget(this);
    form_->curveBox->setObjectName(QStringLiteral("curveBox"));
    form_->curveBox->setMinimumSize(256, 256);
    form_->slRange = new GUI::RangeGradientSlider(this);
    form_->slRange->setObjectName(QStringLiteral("slRange"));
    form_->slRange->setMinimumHeight(13);
    grid->addWidget(form_->frame, 0, 0);
    grid->addWidget(form_->curveBox, 0, 1);
    grid->addWidget(form_->slRange, 1, 1);
    main->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(7, 0, 7, 4);
    // The four eyedropper buttons are checkable, so the active one can be shown pressed.
    auto makeTool = [this, buttons](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        buttons->addWidget(b);
        return b;
    };
    form_->btnBlackPoint = makeTool("btnBlackPoint");
    form_->btnGrayPoint = makeTool("btnGrayPoint");
    form_->btnWhitePoint = makeTool("btnWhitePoint");
    form_->btnAddPoint = makeTool("btnAddPoint");
    form_->btnAddPoint->setMinimumSize(24, 24);
    buttons->addStretch();
    form_->btnAuto = new QPushButton(this);
    form_->btnAuto->setObjectName(QStringLiteral("btnAuto"));
    form_->btnAuto->setAutoDefault(false);
    form_->btnAutoOptions = new QPushButton(this);
    form_->btnAutoOptions->setObjectName(QStringLiteral("btnAutoOptions"));
    form_->btnAutoOptions->setAutoDefault(false);
    buttons->addWidget(form_->btnAuto);
    buttons->addWidget(form_->btnAutoOptions);
    main->addLayout(buttons);
    retranslateForm();
}

void Adj_CurvesUI::retranslateForm()
{
    setWindowTitle(curvesText("Curves"));
    form_->label_3->setText(curvesText("Channel"));
    form_->btnSplineMode->setToolTip(curvesText("Spline Mode"));
    form_->btnPenMode->setToolTip(curvesText("Pen Mode"));
    form_->btnSmooth->setText(curvesText("Smooth"));
    form_->btnBlackPoint->setToolTip(curvesText("Sample in image to set black point"));
    form_->btnGrayPoint->setToolTip(curvesText("Sample in image to set gray point"));
    form_->btnWhitePoint->setToolTip(curvesText("Sample in image to set white point"));
    form_->btnAddPoint->setToolTip(curvesText("Sample in image to add curve point"));
    form_->btnAuto->setText(curvesText("Auto"));
    form_->btnAutoOptions->setText(curvesText("Options..."));
}

// Chooses the starting channel, adds one curve per list entry and connects the controls. The
// channel list has to be filled before the curves are added, since both their number and their
// colours are taken from it.
void Adj_CurvesUI::setupControls()
{
    const std::uint32_t c = colourChannels();
    const bool composite = hasComposite();
    if (composite) {
        currentChannel_ = 0;
    } else {
        // Stays at 32 when the mask has no channel from 1 to 31, which matches no bit tested in
        // this class.
        currentChannel_ = 32;
        for (int id = 1; id < 32; ++id)
            if (c & (1u << id)) {
                currentChannel_ = id;
                break;
            }
    }
    fillChannelList(form_->cbChannel);
    for (int i = 0; i < form_->cbChannel->count(); ++i)
        form_->curveBox->addCurve(channelColour(form_->cbChannel->itemData(i).toInt(), 1.0), false);
    form_->curveBox->setMarkerStyle(2);
    const bool cmyk = c == kCmykChannels;
    form_->frame->setInverted(cmyk);
    // Connected after the list has been filled, so filling it does not run OnChannelsChanged().
    connect(form_->cbChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(OnChannelsChanged(int)));
    connect(form_->curveBox, SIGNAL(Resized()), this, SLOT(OnCurveBoxUpdateBackground()));
    connect(form_->curveBox, SIGNAL(ChangedByMouse(int)), this, SLOT(OnCurveBoxChanged(int)));
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(form_->btnSplineMode),
                               static_cast<QAbstractButton*>(form_->btnPenMode),
                               static_cast<QAbstractButton*>(form_->btnSmooth)})
        connect(b, SIGNAL(clicked()), this, SLOT(OnCurvesBoxMode()));
    Style::setWidgetShape(form_->btnSplineMode, "DocumentFilters/Curve/spline_mode", "None");
    Style::setWidgetShape(form_->btnPenMode, "DocumentFilters/Curve/pen_mode", "None");
    form_->slRange->setHandles({0.f, 1.f});
    // For the CMYK channel set the ends are swapped, in step with the inverted gradient beside the
    // box.
    form_->slRange->setColors(cmyk ? Qt::white : Qt::black, cmyk ? Qt::black : Qt::white);
    connect(form_->slRange, SIGNAL(valueChanged(int, float)), this, SLOT(OnCurvesSliderChanged(int, float)));
    Style::setWidgetShape(form_->btnBlackPoint, "DocumentFilters/black-eyedropper", "None");
    Style::setWidgetShape(form_->btnGrayPoint, "DocumentFilters/gray-eyedropper", "None");
    Style::setWidgetShape(form_->btnWhitePoint, "DocumentFilters/white-eyedropper", "None");
    Style::setWidgetShape(form_->btnAddPoint, "DocumentFilters/point-eyedropper", "None");
    for (QToolButton* b : {form_->btnBlackPoint, form_->btnWhitePoint, form_->btnAddPoint})
        connect(b, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    // Gray balancing works across the channels, so the button is connected only when there is a
    // composite; showControls() disables it on the same condition.
    if (composite)
        connect(form_->btnGrayPoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    connect(&eyedropper_, &DataView::EyeDropperTool::mousePress, this, &Adj_CurvesUI::OnClickColor);
    connect(&eyedropper_, &DataView::EyeDropperTool::colorSelected, this, &Adj_CurvesUI::OnSelectColor);
    connect(&eyedropper_, &DataView::EyeDropperTool::mouseRelease, this, &Adj_CurvesUI::OnReleaseColor);
    connect(form_->btnAuto, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
    connect(form_->btnAutoOptions, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
}

// Also moves to the first changed channel, so a layer with only channel 3 bent opens on 3. An
// empty map leaves the current channel alone.
void Adj_CurvesUI::readRecord(const Adjustment& adjustment)
{
    if (const auto* a = qobject_cast<const Adjustment_Curves*>(&adjustment))
        working_ = a->channels;
    if (const int first = firstChangedChannel(working_); first != kNoChannel)
        currentChannel_ = first;
}

// Normalizes the adjustment's copy and not working_, so the curves being edited keep their
// identity entries.
void Adj_CurvesUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_Curves*>(&adjustment)) {
        a->channels = working_;
        normalizeCurves(colourChannels(), a->channels);
    }
}

// Compares working_ as it is and then normalized, because writeRecord() stores the normalized
// form. An identity curve left in working_ after an edit was undone by hand therefore does not
// count as a difference.
bool Adj_CurvesUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_Curves*>(&adjustment);
    if (!a)
        return false;
    if (a->channels == working_)
        return true;
    ChannelMap normalized = working_;
    normalizeCurves(colourChannels(), normalized);
    return a->channels == normalized;
}

Presets::Preset::ptr_t Adj_CurvesUI::presetOfRecord() const
{
    ChannelMap map = working_;
    normalizeCurves(colourChannels(), map);
    // A second pass, because normalizing adds default entries beside a changed composite. The
    // preset keeps the changed curves alone: {0 bent, 2, 3, 4} is saved as {0}.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.isIdentity() ? map.erase(it) : std::next(it);
    // A preset without curves gets colour space 0 and not the model of this document.
    const int space = map.empty() ? 0 : colourModel();
    return Presets::Preset::ptr_t(new sPreset(map, space));
}

void Adj_CurvesUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    // A preset of another type gives an empty map, which means default curves throughout.
    working_ = p ? p->map : ChannelMap();
    if (const int first = firstChangedChannel(working_); first != kNoChannel)
        currentChannel_ = first;
}

int Adj_CurvesUI::presetColourSpace(const Presets::Preset& preset) const
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    return p ? p->colorSpace : -1;
}

void Adj_CurvesUI::showRecord()
{
    // Before the panel has started, the record is kept but not drawn.
    if (!isStarted())
        return;
    // A preset may have changed the channel: its histogram (cached) too.
    redrawBackground();
    curvesToEditor();
}

// Copies working_ into the curve box, one curve per channel of the document, then updates the
// other controls. Channels missing from the map are shown with the default curve but are not added
// to it.
void Adj_CurvesUI::curvesToEditor()
{
    GUI::CurvesWidget* box = form_->curveBox;
    {
        // Without this, loading the curves could come back through OnCurveBoxChanged() and mark
        // the preset as custom.
        const QSignalBlocker block(box);
        std::vector<int> ids;
        if (hasComposite())
            ids.push_back(0);
        const std::uint32_t c = colourChannels();
        for (int id = 1; id < 32; ++id)
            if (c & (1u << id))
                ids.push_back(id);
        for (const int id : ids) {
            // A channel without a position, or with one beyond the curves added so far, is
            // skipped.
            const int e = index(id);
            if (e < 0 || e >= box->curveCount())
                continue;
            const auto it = working_.find(id);
            const CurvesParams curve = it == working_.end() ? CurvesParams() : it->second;
            // Box mode 0 takes points and mode 1 a table. A pen curve with no table yet is given
            // its points, so it starts from the shape it had as a spline.
            if (curve.splineMode) {
                box->setCurveMode(e, 0);
                box->setCurvePoints(e, curve.points);
            } else {
                box->setCurveMode(e, 1);
                if (curve.penValues.empty())
                    box->setCurvePoints(e, curve.points);
                else
                    box->setCurveTable(e, curve.penValues);
            }
            // Unchanged curves of other channels are hidden to keep the box readable; the current
            // one is shown even when it is an identity.
            box->setCurveVisible(e, id == currentChannel_ || !curve.isIdentity());
            if (id == currentChannel_)
                box->setCurrentCurve(e);
        }
    }
    showControls();
}

// Moves the slider's two handles to the input positions of the first and last curve points. Its
// signals are blocked, or the move would return through OnCurvesSliderChanged() and shift the
// points again.
void Adj_CurvesUI::followEnds(const CurvesParams& c)
{
    GUI::RangeGradientSlider* slider = form_->slRange;
    const QSignalBlocker block(slider);
    if (slider->handleCount() != 2) {
        slider->setHandles({0.f, 1.f});
        return;
    }
    const float first = c.points.empty() ? 0.f : c.points.front().first;
    const float last = c.points.empty() ? 1.f : c.points.back().first;
    // Differences of up to a millionth are ignored, so float noise does not reset a handle.
    if (std::fabs(slider->handlePosition(0) - first) > 1e-6f)
        slider->setHandle(0, first);
    if (std::fabs(slider->handlePosition(1) - last) > 1e-6f)
        slider->setHandle(1, last);
}

// Sets the buttons and the slider to the current curve's mode. The end handles and the eyedroppers
// work on points, so pen mode empties the slider and disables them, while Smooth is for pen mode
// alone.
void Adj_CurvesUI::showControls()
{
    selectChannelItem(form_->cbChannel);
    // Uses find() because operator[] would add an entry to the record just by showing it.
    const auto it = working_.find(currentChannel_);
    const CurvesParams c = it == working_.end() ? CurvesParams() : it->second;
    const bool spline = c.splineMode;
    form_->btnSplineMode->setChecked(spline);
    form_->btnPenMode->setChecked(!spline);
    form_->btnSmooth->setEnabled(!spline);
    if (spline) {
        followEnds(c);
    } else {
        const QSignalBlocker block(form_->slRange);
        form_->slRange->setHandles({});
    }
    form_->slRange->setEnabled(spline);
    form_->slRange->update();
    form_->btnBlackPoint->setEnabled(spline);
    form_->btnWhitePoint->setEnabled(spline);
    form_->btnAddPoint->setEnabled(spline);
    form_->btnGrayPoint->setEnabled(spline && hasComposite());
    emit ParamsToUICalled();
}

// Reads the channel number from the item's data, since the row in the list is not the channel
// number. No curve changes here; the background and the visible curves do.
void Adj_CurvesUI::OnChannelsChanged(int)
{
    currentChannel_ = form_->cbChannel->currentData().toInt();
    redrawBackground();
    curvesToEditor();
    emit DefferedUpdateIfClipped();
}

// Takes the edited curve from the box into working_, as points or as a table according to the
// mode. Reports for a curve other than the current one are ignored, and so are all reports once
// accepting() has set the channel to -1.
void Adj_CurvesUI::OnCurveBoxChanged(int curve)
{
    if (currentChannel_ < 0 || curve != index(currentChannel_))
        return;
    // Here operator[] is wanted: the first edit of a channel creates its entry.
    CurvesParams& c = working_[currentChannel_];
    if (c.splineMode) {
        c.points = form_->curveBox->curvePoints(curve);
        followEnds(c);
    } else {
        form_->curveBox->curveTable(curve, c.penValues);
    }
    SetCustomPreset();
    emit DefferedUpdate();
}

// Handle 0 moves the first point and the other handle the last. The box answers with the position
// it accepted, and the slider is set to that: if 0.9 is asked for and 0.6 comes back, the handle
// goes to 0.6.
void Adj_CurvesUI::OnCurvesSliderChanged(int handle, float x)
{
    if (currentChannel_ < 0)
        return;
    GUI::CurvesWidget* box = form_->curveBox;
    const float v = handle == 0 ? box->setFirstPointX(x) : box->setLastPointX(x);
    if (std::fabs(v - x) > 1e-6f) {
        const QSignalBlocker block(form_->slRange);
        form_->slRange->setHandle(handle, v);
    }
}

void Adj_CurvesUI::OnCurvesBoxMode()
{
    QObject* s = sender();
    if (currentChannel_ < 0)
        return;
    const int e = index(currentChannel_);
    if (s == form_->btnSmooth) {
        if (e >= 0)
            form_->curveBox->smoothCurve(e);
        return;
    }
    const bool spline = s == form_->btnSplineMode;
    if (!spline && s != form_->btnPenMode)
        return;
    CurvesParams& c = working_[currentChannel_];
    // Clicking the button of the active mode unchecks it, because it is checkable; it is checked
    // again here and nothing else happens.
    if (c.splineMode == spline) {
        qobject_cast<QToolButton*>(s)->setChecked(true);
        return;
    }
    // The eyedroppers need points, so an active one is put down before the curve goes over to pen
    // mode.
    if (!spline && activeButton_)
        dropEyeDropper();
    c.splineMode = spline;
    showControls();
    if (e >= 0) {
        // The box converts the curve itself when its mode changes; blocked, the conversion is not
        // reported as a mouse edit.
        const QSignalBlocker block(form_->curveBox);
        form_->curveBox->setCurveMode(e, spline ? 0 : 1);
        // A drawn table fitted back to points: the working curve follows.
        if (spline)
            c.points = form_->curveBox->curvePoints(e);
    }
    emit DefferedUpdateIfClipped();
}

// The cached histogram images were drawn for the old size, so all channels are dropped, not just
// the current one.
void Adj_CurvesUI::OnCurveBoxUpdateBackground()
{
    histogramImages_.clear();
    redrawBackground();
}

void Adj_CurvesUI::histogramsChanged()
{
    redrawBackground();
}

void Adj_CurvesUI::redrawBackground()
{
    GUI::CurvesWidget* box = form_->curveBox;
    if (!box)
        return;
    // One image per channel is kept, so switching back and forth does not redraw it. An image that
    // is still null, because there was no histogram, is tried again at the next call.
    QImage& image = histogramImages_[currentChannel_];
    if (image.isNull()) {
        // The image covers the inside of the frame: a box 256 wide with a frame of 1 gets an image
        // 254 wide.
        const int fw = box->frameWidth();
        if (const auto* hist = histogramOf(currentChannel_); hist && !hist->bins.empty())
            image = histogramImage(*hist, box->width() - 2 * fw, box->height() - 2 * fw,
                                   channelColour(currentChannel_, 0.3));
    }
    box->setBackground(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// The four buttons share this slot, and sender() tells which was clicked.
void Adj_CurvesUI::OnEyeDropperBtns()
{
    toggleEyeDropper(qobject_cast<QToolButton*>(sender()));
}

void Adj_CurvesUI::OnReleaseColor()
{
    activateHost();
}

// Applies the sampled colour according to the active eyedropper. Black and white move one end of a
// curve, gray adds a middle point to each channel, and the last tool sets a point on the current
// curve that OnSelectColor() then drags. Nothing happens outside a transaction, after the panel
// was accepted or with none of the four tools active.
void Adj_CurvesUI::OnClickColor(DataStorage::ColorExchange color, IPoint p)
{
    WorkSpace* ws = workspace();
    if (!ws || isAccepted() || !ws->IsInTransaction())
        return;
    const std::uint32_t c = colourChannels();
    const int model = colourModel();
    const std::map<int, float> v = channelValues(color);
    auto valueOf = [&](int id) {
        const auto it = v.find(id);
        return it == v.end() ? 0.f : it->second;
    };
    const bool black = activeButton_ == form_->btnBlackPoint;
    const bool white = activeButton_ == form_->btnWhitePoint;
    const bool inked = model == 2 || model == 3;
    if (black || white) {
        // Collects the channels to change with the tone sampled for each. Model 2 changes all its
        // channels and straightens the composite; model 3 changes either channel 8 or the others,
        // depending on which is current; the rest change the current channel, with model 4 reading
        // its tone from 9.
        std::vector<std::pair<int, float>> targets;
        if (model == 2) {
            targets.emplace_back(0, 0.f);
            for (int id = 1; id <= 12; ++id)
                if (c & (1u << id))
                    targets.emplace_back(id, valueOf(id));
        } else if (model == 3) {
            // Ink is inverted: a sample's tone is 1 − its ink.
            for (int id = 1; id <= 12; ++id)
                if ((c & (1u << id)) && ((currentChannel_ == 8) == (id == 8)))
                    targets.emplace_back(id, 1.f - valueOf(id));
        } else if (currentChannel_ > 0 && currentChannel_ < 32) {
            targets.emplace_back(currentChannel_, valueOf(model == 4 ? 9 : currentChannel_));
        }
        for (const auto& [id, value] : targets) {
            if (id == 0) {
                working_[0] = twoPoints(0.f, 0.f, 1.f, 1.f);
                continue;
            }
            const auto it = working_.find(id);
            const CurvesParams before = it == working_.end() ? CurvesParams() : it->second;
            // In models 2 and 3 the points of a pen curve are not taken over, so the opposite end
            // falls back to 0 or 1.
            const bool usable = !before.points.empty() && (!inked || before.splineMode);
            const float x = std::isnan(value) ? 0.f : std::min(1.f, std::max(0.f, value));
            float b = 0.f, w = 1.f;
            if (black) {
                // The opposite end stays unless it comes too close, and is then pushed away. Black
                // sampled at 0.5 with white at 0.52 gives white 0.563; white sampled at 0.3 with
                // black at 0.28 gives black 0.237.
                b = std::min(x, kCurveBlackLimit);
                w = usable ? before.points.back().first : 1.f;
                if (w < b + kCurveGap)
                    w = b + kCurveGap;
            } else {
                w = std::max(x, kCurveGap);
                b = usable ? before.points.front().first : 0.f;
                if (b > w - kCurveGap)
                    b = w - kCurveGap;
            }
            // The new curve has just its two ends, so points the user had placed between them are
            // dropped.
            working_[id] = twoPoints(b, 0.f, w, 1.f);
        }
    } else if (activeButton_ == form_->btnGrayPoint) {
        double sum = 0;
        int n = 0;
        for (int id = 1; id <= 12; ++id)
            if (c & (1u << id)) {
                sum += double(valueOf(id)) * double(valueOf(id));
                ++n;
            }
        // The root mean square of the sampled channels is the common tone that each of them is
        // bent towards.
        const double r = n ? std::sqrt(sum / n) : 0.0;
        for (int id = 1; id <= 12; ++id) {
            if (!(c & (1u << id)))
                continue;
            const auto it = working_.find(id);
            const CurvesParams before = it == working_.end() ? CurvesParams() : it->second;
            float x0 = 0.f, y0 = 0.f, x1 = 1.f, y1 = 1.f;
            if (before.splineMode && !before.points.empty()) {
                x0 = before.points.front().first;
                y0 = before.points.front().second;
                x1 = before.points.back().first;
                y1 = before.points.back().second;
            }
            CurvesParams curve;
            curve.points.emplace_back(x0, y0);
            // The middle point is left out when the ends are too close for the margins below, or
            // when r is near 0 or 1, where log2(r) is infinite or zero and the division breaks
            // down.
            if (x1 - x0 > kCurveGap && std::abs(r) > 1e-6 && std::abs(r - 1) > 1e-6) {
                // Kept 0.0315, half of kCurveGap, inside the ends, so t stays strictly between 0
                // and 1 and its logarithm is finite and negative.
                float X = valueOf(id);
                if (X > x1 - 0.0315f)
                    X = x1 - 0.0315f;
                else if (X < x0 + 0.0315f)
                    X = x0 + 0.0315f;
                const double t = double(X - x0) / double(x1 - x0);
                // Finds where the power curve that takes t to r reaches one half. With ends at 0
                // and 1, t = 0.25 and r = 0.5, the exponent is -2 and mx is 0.25, so an input of
                // 0.25 comes out as 0.5. When t equals r, mx is the midpoint and the curve stays
                // straight.
                const double mx = x0 + (x1 - x0) * std::pow(2.0, -std::log2(t) / std::log2(r));
                curve.points.emplace_back(float(mx), (y0 + y1) / 2);
            }
            curve.points.emplace_back(x1, y1);
            working_[id] = curve;
        }
    } else if (activeButton_ == form_->btnAddPoint) {
        if (currentChannel_ < 0)
            return;
        // Row, tone and output of the press are remembered, because OnSelectColor() measures the
        // drag from them and not from the previous move.
        pressRow_ = p.y;
        float tone = valueOf(currentChannel_);
        // The composite has no sample of its own, so its tone is the root mean square of three
        // channels: 0.2, 0.4 and 0.4 give about 0.346.
        if (currentChannel_ == 0) {
            const int first = model == 3 ? 5 : 2;
            double sum = 0;
            for (int id = first; id < first + 3; ++id)
                sum += double(valueOf(id)) * double(valueOf(id));
            tone = float(std::sqrt(sum / 3));
        }
        pressTone_ = tone;
        pressOutput_ = form_->curveBox->valueAt(tone);
        form_->curveBox->setPointAt(pressTone_, pressOutput_);
    } else {
        return;
    }
    SetCustomPreset();
    curvesToEditor();
    emit DefferedUpdate();
}

// Drags the point set by OnClickColor() up or down. The tone under the pointer is ignored: the
// point keeps the input of the press and changes its output alone.
void Adj_CurvesUI::OnSelectColor(DataStorage::ColorExchange, IPoint p)
{
    WorkSpace* ws = workspace();
    if (activeButton_ != form_->btnAddPoint || !ws || !ws->ImageWindow() || isAccepted())
        return;
    DataView::ImageWindow* window = imageWindow();
    GPU::FastViewport* viewport = window ? window->CurrentViewport() : nullptr;
    const int h = viewport ? viewport->GetViewportSize().height : 0;
    // A window without a viewport height gives no scale for the drag.
    if (h <= 0)
        return;
    // A drag over the full viewport height spans the whole output range. Pressed at row 300 and
    // now at 200 with a height of 800, d is -100 and the output rises by 0.125.
    const int d = std::min(h, std::max(-h, p.y - pressRow_));
    form_->curveBox->setPointAt(pressTone_, pressOutput_ - float(d) / float(h));
    SetCustomPreset();
    curvesToEditor();
    emit DefferedUpdate();
}

// Auto applies the stored options at once. Options opens the dialog, which previews each change
// through OnGetAutoLevelsParams(); accepting it keeps the last preview, and the options themselves
// are kept only when they are to be the defaults.
void Adj_CurvesUI::OnAutoBtns()
{
    ensureOptions();
    if (sender() == form_->btnAuto) {
        OnGetAutoLevelsParams();
    } else if (sender() == form_->btnAutoOptions) {
        // The previews overwrite working_, so this copy is what cancelling puts back.
        const ChannelMap before = working_;
        ACCOptionsDlg dialog(options_, this);
        connect(&dialog, SIGNAL(parametersChanged()), this, SLOT(OnGetAutoLevelsParams()));
        if (dialog.exec() != QDialog::Accepted) {
            working_ = before;
            curvesToEditor();
        } else if (dialog.saveAsDefaults()) {
            options_ = dialog.options;
            saveOptions(options_);
        }
    }
    emit DefferedUpdate();
}

// Computes levels from the histograms and replaces all curves with straight ones. Called by the
// dialog's signal it uses the options being edited there; called from the Auto button the sender
// is not a dialog, and options_ applies.
void Adj_CurvesUI::OnGetAutoLevelsParams()
{
    const auto* dialog = qobject_cast<const ACCOptionsDlg*>(sender());
    const AutoColorCorrection::Options options = dialog ? dialog->options : options_;
    Adjustment_Levels::ChannelMap levels;
    AutoColorCorrection::compute(options, colourChannels(), histograms_, levels);
    working_.clear();
    // The dark and light ends of the levels become the two points: sources 0.1 and 0.9 with
    // targets 0 and 1 give (0.1, 0) and (0.9, 1).
    for (const auto& [id, p] : levels)
        working_[id] = twoPoints(p.srcDark, p.dstDark, p.srcLight, p.dstLight);
    curvesToEditor();
    SetCustomPreset();
    emit DefferedUpdate();
}

// Sets the channel to -1 first, which makes the handlers for the box, the slider and the mode
// buttons return early. The base class then runs, and recording is switched off when normalizing
// leaves no curve at all.
void Adj_CurvesUI::accepting(bool ok)
{
    // A late change from the box after this point changes nothing.
    currentChannel_ = -1;
    ToneAdjustmentPanel::accepting(ok);
    ChannelMap map = working_;
    normalizeCurves(colourChannels(), map);
    if (map.empty())
        recording = false;
}

} // namespace Orvik::Document
