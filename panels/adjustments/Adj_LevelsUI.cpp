/*
 * Edits the input and output levels of an adjustment layer channel by channel. The shared state is
 * working_, a map from channel id to levels, and currentChannel_, which picks the entry that the
 * spin boxes and sliders show. A typed value moves a slider handle, and the slider's signal stores
 * it in OnSliderChanged; the eyedropper and the auto correction write the map directly, and
 * showRecord brings the widgets back in line with it. The map may hold identity entries while it
 * is edited, so it passes through normalize on its way to the document, to a preset or to a
 * comparison. setupForm has to create the widgets before setupControls and the display methods use
 * them.
 */
#include "panels/adjustments/Adj_LevelsUI.h"

#include "app/SettingsGroup.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/adjustments/ACCOptionsDlg.h"
#include "panels/adjustments/LevelsPresets.h"
#include "panels/presets/PresetsUI.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// Looks the text up under one fixed translation context. Qt returns the source text itself when
// that context has no entry for it.
QString levelsText(const char* text)
{
    return QCoreApplication::translate("Adj_LevelsUIClass", text);
}

// Converts a stored level, where 1.0 is full scale, to the 0 to 255 scale of the spin boxes.
// lround rounds halves away from zero, so 0.5 gives 127.5 and is shown as 128.
int levelsSpinValue(float x)
{
    return int(std::lround(255.0 * double(x)));
}

// The highest black point the eyedropper may set. Together with kGap it makes 239 + 16 = 255, so a
// white point pushed up by the gap still ends at full scale.
constexpr float kBlackLimit = 239.f / 255.f;
// The smallest distance the eyedropper leaves between the input black and white points: 16 steps
// of 255.
constexpr float kGap = 16.f / 255.f;

} // namespace

// The form object starts without its widgets; setupForm creates them later, so no widget may be
// touched here.
Adj_LevelsUI::Adj_LevelsUI(AdjustLayer* layer)
    : ToneAdjustmentPanel(layer, listOf<Presets_Adj_LevelsUI>), form_(std::make_unique<Form>())
{
}

// Brings a map to the form kept in the document, for the channels whose bits are set in the mask.
// A changed composite (id 0) needs an entry for each of those channels; otherwise just the changed
// channels stay. An empty mask leaves the map as it is.
void Adj_LevelsUI::normalize(ChannelMap& map, std::uint32_t channels)
{
    if (channels == 0)
        return;
    const auto composite = map.find(0);
    if (composite != map.end() && !composite->second.isIdentity()) {
        // emplace does not overwrite, so channels that already have levels keep them and the
        // others get default ones. Bit 0 is skipped because the composite entry exists already.
        for (int id = 1; id < 32; ++id)
            if (channels & (1u << id))
                map.emplace(id, LevelsParams());
        return;
    }
    // An identity composite goes first, then the other identity entries: a map with identity
    // levels for 0 and 1 and changed ones for 2 ends with entry 2 alone.
    if (composite != map.end())
        map.erase(composite);
    // erase returns the iterator after the removed entry, so the loop must not advance again in
    // that case.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.isIdentity() ? map.erase(it) : std::next(it);
}

// Finds where the middle input handle belongs, as the gamma has no position of its own. The handle
// stands at the input that comes out as half: with black 0.2 and white 0.8, gamma 1 gives 0.5 and
// gamma 2 gives 0.2 + 0.6 × 0.25 = 0.35. OnSliderChanged holds the inverse, so both must change
// together.
float Adj_LevelsUI::gammaPosition(const LevelsParams& p)
{
    const float span = p.srcLight - p.srcDark;
    // Without a usable span the handle rests on the black point, which keeps infinities and NaN
    // away from the slider.
    if (span == 0.f || !std::isfinite(span))
        return p.srcDark;
    return p.srcDark + span * std::pow(0.5f, p.gamma);
}

// Picks the channel to show when a record or preset is loaded. The map is ordered by id, so a
// changed composite wins over the single channels. If no entry is changed the lowest id is
// returned, and kNoChannel for an empty map.
int Adj_LevelsUI::firstChangedChannel(const ChannelMap& map)
{
    for (const auto& [id, p] : map)
        if (!p.isIdentity())
            return id;
    return map.empty() ? kNoChannel : map.begin()->first;
}

// Returns a copy, and default levels for a channel without an entry. Using find instead of the
// index operator means that merely showing a channel adds nothing to the map.
LevelsParams Adj_LevelsUI::current() const
{
    const auto it = working_.find(currentChannel_);
    return it == working_.end() ? LevelsParams() : it->second;
}

// Creates the widgets and layouts without ranges or signal connections, which setupControls adds.
// The texts come last, because retranslateForm dereferences the labels and buttons made here.
void Adj_LevelsUI::setupForm()
{
    // A name that was already given to the panel is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_LevelsUIClass"));
    resize(276, 349);
    auto* main = new QVBoxLayout(this);
    main->setSpacing(2);
    main->setContentsMargins(0, 2, 0, 0);
    addPresetRow(main, form_->Presets, form_->line, true);

    auto* body = new QVBoxLayout;
    body->setSpacing(2);
    body->setContentsMargins(7, 4, 7, 4);
    form_->label_2 = new QLabel(this);
    form_->label_2->setObjectName(QStringLiteral("label_2"));
    body->addWidget(form_->label_2);
    auto* channelRow = new QHBoxLayout;
    form_->label_3 = new QLabel(this);
    form_->label_3->setObjectName(QStringLiteral("label_3"));
    form_->cbChannel = new QComboBox(this);
    form_->cbChannel->setObjectName(QStringLiteral("cbChannel"));
    channelRow->addWidget(form_->label_3);
    channelRow->addWidget(form_->cbChannel, 1);
    body->addLayout(channelRow);
    form_->lblHistView = new QLabel(this);
    form_->lblHistView->setObjectName(QStringLiteral("lblHistView"));
    form_->lblHistView->setFrameShape(QFrame::StyledPanel);
    form_->lblHistView->resize(258, 130);
    body->addWidget(form_->lblHistView);
    form_->sliderIn = new GUI::RangeGradientSlider(this);
    form_->sliderIn->setObjectName(QStringLiteral("sliderIn"));
    form_->sliderIn->setMinimumHeight(10);
    body->addWidget(form_->sliderIn);
    auto* inRow = new QHBoxLayout;
    form_->srcDark = new OrvikSpinBox(this);
    form_->srcDark->setObjectName(QStringLiteral("srcDark"));
    form_->srcGamma = new OrvikSpinBoxDbl(this);
    form_->srcGamma->setObjectName(QStringLiteral("srcGamma"));
    form_->srcLight = new OrvikSpinBox(this);
    form_->srcLight->setObjectName(QStringLiteral("srcLight"));
    inRow->addWidget(form_->srcDark);
    inRow->addStretch();
    inRow->addWidget(form_->srcGamma);
    inRow->addStretch();
    inRow->addWidget(form_->srcLight);
    body->addLayout(inRow);
    form_->label_4 = new QLabel(this);
    form_->label_4->setObjectName(QStringLiteral("label_4"));
    body->addWidget(form_->label_4);
    form_->sliderOut = new GUI::RangeGradientSlider(this);
    form_->sliderOut->setObjectName(QStringLiteral("sliderOut"));
    form_->sliderOut->setMinimumHeight(10);
    body->addWidget(form_->sliderOut);
    auto* outRow = new QHBoxLayout;
    form_->dstDark = new OrvikSpinBox(this);
    form_->dstDark->setObjectName(QStringLiteral("dstDark"));
    form_->dstLight = new OrvikSpinBox(this);
    form_->dstLight->setObjectName(QStringLiteral("dstLight"));
    outRow->addWidget(form_->dstDark);
    outRow->addStretch();
    outRow->addWidget(form_->dstLight);
    body->addLayout(outRow);
    main->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(7, 0, 7, 4);
    auto makeTool = [this, buttons](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        // Checkable, so that a button can stay pressed while its eyedropper is in use.
        b->setCheckable(true);
        buttons->addWidget(b);
        return b;
    };
    form_->btnWhitePoint = makeTool("btnWhitePoint");
    form_->btnGrayPoint = makeTool("btnGrayPoint");
    form_->btnBlackPoint = makeTool("btnBlackPoint");
    buttons->addStretch();
    form_->btnAuto = new QPushButton(this);
    form_->btnAuto->setObjectName(QStringLiteral("btnAuto"));
    // In a dialog, Qt would otherwise let Enter, for example after typing a level, press this
    // button.
    form_->btnAuto->setAutoDefault(false);
    form_->btnAutoOptions = new QPushButton(this);
    form_->btnAutoOptions->setObjectName(QStringLiteral("btnAutoOptions"));
    form_->btnAutoOptions->setAutoDefault(false);
    buttons->addWidget(form_->btnAuto);
    buttons->addWidget(form_->btnAutoOptions);
    main->addLayout(buttons);
    retranslateForm();
}

void Adj_LevelsUI::retranslateForm()
{
    setWindowTitle(levelsText("Levels"));
    form_->label_2->setText(levelsText("Input levels"));
    form_->label_3->setText(levelsText("Channel"));
    form_->label_4->setText(levelsText("Output levels"));
    form_->btnWhitePoint->setToolTip(levelsText("Sample in image to set white point"));
    form_->btnGrayPoint->setToolTip(levelsText("Sample in image to set gray point"));
    form_->btnBlackPoint->setToolTip(levelsText("Sample in image to set black point"));
    form_->btnAuto->setText(levelsText("Auto"));
    form_->btnAutoOptions->setText(levelsText("Options..."));
}

// Chooses the starting channel, then sets ranges, handles and connections. Each control is filled
// before it is connected, so the setup itself does not run the slots as if the user had edited
// something.
void Adj_LevelsUI::setupControls()
{
    const std::uint32_t c = colourChannels();
    if (c == kRgbChannels || c == kCmykChannels) {
        currentChannel_ = 0;
    } else {
        // 32 stands for no channel: it is outside the ids 1 to 31 tested below, and
        // OnSliderChanged refuses to store anything for it. Otherwise the lowest channel in the
        // mask is taken, so a mask with bits 3 and 5 starts at 3.
        currentChannel_ = 32;
        for (int id = 1; id < 32; ++id)
            if (c & (1u << id)) {
                currentChannel_ = id;
                break;
            }
    }
    // Filled before the connection below, since a combo box reports an index change when its first
    // item arrives.
    fillChannelList(form_->cbChannel);
    connect(form_->cbChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(OnChannelsChanged(int)));
    // A label takes the size of its pixmap as its minimum size hint. The explicit small width lets
    // the panel become narrower again after a wide histogram was shown.
    form_->lblHistView->setMinimumSize(3, 130);
    // The histogram images are drawn for one label size, so eventFilter watches for resizing.
    form_->lblHistView->installEventFilter(this);

    for (OrvikSpinBox* box : {form_->srcDark, form_->srcLight, form_->dstDark, form_->dstLight}) {
        box->setRange(0, 255);
        connect(box, SIGNAL(valueChanged(int)), this, SLOT(OnParameterChanged()));
    }
    form_->srcGamma->setRange(0.1, 9.9);
    form_->srcGamma->setSingleStep(0.01);
    form_->srcGamma->setDecimals(2);
    connect(form_->srcGamma, SIGNAL(valueChanged(double)), this, SLOT(OnParameterChanged()));

    form_->sliderIn->setHandles({0.f, 0.f, 0.f});
    form_->sliderIn->setHandleColors(0, Qt::black, Qt::white);
    form_->sliderIn->setHandleColors(1, Qt::gray, Qt::black);
    form_->sliderIn->setHandleColors(2, Qt::white, Qt::black);
    form_->sliderOut->setHandles({0.f, 0.f});
    form_->sliderOut->setHandleColors(0, Qt::black, Qt::white);
    form_->sliderOut->setHandleColors(1, Qt::white, Qt::black);
    form_->sliderOut->setFree(true);
    connect(form_->sliderIn, SIGNAL(valueChanged(int, float)), this, SLOT(OnSliderChanged(int, float)));
    connect(form_->sliderOut, SIGNAL(valueChanged(int, float)), this, SLOT(OnSliderChanged(int, float)));

    Style::setWidgetShape(form_->btnWhitePoint, "DocumentFilters/white-eyedropper", "None");
    Style::setWidgetShape(form_->btnGrayPoint, "DocumentFilters/gray-eyedropper", "None");
    Style::setWidgetShape(form_->btnBlackPoint, "DocumentFilters/black-eyedropper", "None");
    connect(form_->btnWhitePoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    connect(form_->btnBlackPoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    // The gray point balances several channels against each other, so the button works only where
    // there is a composite channel.
    if (hasComposite())
        connect(form_->btnGrayPoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    else
        form_->btnGrayPoint->setEnabled(false);
    connect(&eyedropper_, &DataView::EyeDropperTool::mousePress, this, &Adj_LevelsUI::OnGetColor);
    connect(form_->btnAuto, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
    connect(form_->btnAutoOptions, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
}

// A record of another adjustment type leaves working_ alone. When the map is empty the channel
// chosen before stays selected.
void Adj_LevelsUI::readRecord(const Adjustment& adjustment)
{
    if (const auto* a = qobject_cast<const Adjustment_Levels*>(&adjustment))
        working_ = a->channels;
    if (const int first = firstChangedChannel(working_); first != kNoChannel)
        currentChannel_ = first;
}

// Normalizes the copy in the adjustment and not working_, so that entries in use by the panel do
// not vanish during editing.
void Adj_LevelsUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_Levels*>(&adjustment)) {
        a->channels = working_;
        normalize(a->channels, colourChannels());
    }
}

// Compares the map as it stands first, then in the form writeRecord would store. A channel that
// was touched and set back to the identity therefore equals a record without an entry for it.
bool Adj_LevelsUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_Levels*>(&adjustment);
    if (!a)
        return false;
    if (a->channels == working_)
        return true;
    ChannelMap normalized = working_;
    normalize(normalized, colourChannels());
    return a->channels == normalized;
}

// Builds a preset that holds changed channels only. The colour model is stored with it, or 0 when
// no channel is changed.
Presets::Preset::ptr_t Adj_LevelsUI::presetOfRecord() const
{
    std::uint32_t set = colourChannels();
    if (set == kCmykChannels)
        set &= ~(1u << 8);
    ChannelMap map = working_;
    normalize(map, set);
    // With a changed composite, normalize has added identity entries for the other channels; a
    // preset does without them, so they are removed again.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.isIdentity() ? map.erase(it) : std::next(it);
    const int space = map.empty() ? 0 : colourModel();
    return Presets::Preset::ptr_t(new sPreset(map, space));
}

// A preset of another type resets the levels to an empty map. Otherwise the display moves to the
// first changed channel, so the effect of the preset is visible at once.
void Adj_LevelsUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    working_ = p ? p->map : ChannelMap();
    if (const int first = firstChangedChannel(working_); first != kNoChannel)
        currentChannel_ = first;
}

// Returns -1 for a preset of another type, which is distinct from the 0 that presetOfRecord stores
// for an unchanged one.
int Adj_LevelsUI::presetColourSpace(const Presets::Preset& preset) const
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    return p ? p->colorSpace : -1;
}

void Adj_LevelsUI::showSpinBoxes()
{
    const LevelsParams p = current();
    // Blocked: a float shown at two decimals would come back as a change.
    const QSignalBlocker b0(form_->srcDark), b1(form_->srcGamma), b2(form_->srcLight), b3(form_->dstDark),
        b4(form_->dstLight);
    form_->srcDark->setValue(levelsSpinValue(p.srcDark));
    form_->srcGamma->setValue(double(p.gamma));
    form_->srcLight->setValue(levelsSpinValue(p.srcLight));
    form_->dstDark->setValue(levelsSpinValue(p.dstDark));
    form_->dstLight->setValue(levelsSpinValue(p.dstLight));
}

// Brings the widgets in line with working_ and currentChannel_ without changing either. Does
// nothing until the panel has started.
void Adj_LevelsUI::showRecord()
{
    if (!isStarted())
        return;
    showSpinBoxes();
    selectChannelItem(form_->cbChannel);
    // A preset may have changed the channel: its histogram (cached) too.
    redrawHistogram();
    const LevelsParams p = current();
    {
        // With signals on, placing the handles would run OnSliderChanged, which would store half
        // updated positions as edits.
        const QSignalBlocker block(form_->sliderIn);
        const bool wasFree = form_->sliderIn->isFree();
        form_->sliderIn->setFree(true);
        form_->sliderIn->setHandle(0, p.srcDark);
        // The middle handle is derived from all three input values, so it is computed from the
        // record and not from the other handles.
        form_->sliderIn->setHandle(1, gammaPosition(p));
        form_->sliderIn->setHandle(2, p.srcLight);
        form_->sliderIn->setFree(wasFree);
    }
    {
        const QSignalBlocker block(form_->sliderOut);
        const bool wasFree = form_->sliderOut->isFree();
        form_->sliderOut->setFree(true);
        form_->sliderOut->setHandle(0, p.dstDark);
        form_->sliderOut->setHandle(1, p.dstLight);
        form_->sliderOut->setFree(wasFree);
    }
    form_->sliderIn->update();
    form_->sliderOut->update();
}

// Serves all five spin boxes and tells them apart by the sender, so it has to be reached by a
// signal. It stores nothing itself: moving the handle makes the slider report the value, and
// OnSliderChanged writes it to working_.
void Adj_LevelsUI::OnParameterChanged()
{
    QObject* s = sender();
    if (s == form_->srcDark) {
        form_->sliderIn->setHandle(0, float(form_->srcDark->value()) / 255.f);
    } else if (s == form_->srcLight) {
        form_->sliderIn->setHandle(2, float(form_->srcLight->value()) / 255.f);
    } else if (s == form_->dstDark) {
        form_->sliderOut->setHandle(0, float(form_->dstDark->value()) / 255.f);
    } else if (s == form_->dstLight) {
        form_->sliderOut->setHandle(1, float(form_->dstLight->value()) / 255.f);
    } else if (s == form_->srcGamma) {
        const float h0 = form_->sliderIn->handlePosition(0), h2 = form_->sliderIn->handlePosition(2);
        // The same rule as gammaPosition, taken from the outer handles: with those at 0 and 1, a
        // typed gamma of 2 puts the middle handle at 0.25, which OnSliderChanged turns back into
        // -log2(0.25) = 2.
        form_->sliderIn->setHandle(1, h0 + (h2 - h0) * float(std::pow(0.5, form_->srcGamma->value())));
    }
    SetCustomPreset();
}

// Stores a moved handle in the current channel, whether it was dragged or moved by a spin box. The
// x it receives is on the 0 to 1 scale of the record.
void Adj_LevelsUI::OnSliderChanged(int handle, float x)
{
    auto* slider = qobject_cast<GUI::RangeGradientSlider*>(sender());
    if (!slider || currentChannel_ == kNoChannel || currentChannel_ == 32)
        return;
    // The handle corrections below would otherwise call this slot again from within itself.
    const QSignalBlocker block(slider);
    // Creates default levels when the channel has no entry yet, hence the channel check above.
    LevelsParams& p = working_[currentChannel_];
    if (slider == form_->sliderIn) {
        if (handle == 0) {
            // Keeps the black and white points from meeting, since their difference is a divisor
            // later. With white at 0.5, a black handle at 0.495 is stepped back to 0.485.
            if (p.srcLight - x < 0.01f) {
                x -= 0.01f;
                slider->setHandle(0, x);
            }
            p.srcDark = x;
            // The gamma stays the same when an end point moves, so the middle handle has to travel
            // with it.
            slider->setHandle(1, gammaPosition(p));
        } else if (handle == 1) {
            const float span = p.srcLight - p.srcDark;
            if (span != 0.f) {
                // Inverts gammaPosition: a handle halfway between the end points gives 1, one at a
                // quarter gives 2. The result is limited to 0.1 to 10.
                const double g = -std::log2(double(x - p.srcDark) / double(span));
                // NaN (a handle at or left of SrcDark) takes the largest gamma.
                p.gamma = std::isnan(g) ? 10.f : float(std::min(10.0, std::max(0.1, g)));
            } else {
                // With no span there is nothing to divide by, so the gamma is reset and the handle
                // joins the black point.
                p.gamma = 1.f;
                slider->setHandle(1, p.srcDark);
            }
        } else if (handle == 2) {
            if (x - p.srcDark < 0.01f) {
                x += 0.01f;
                slider->setHandle(2, x);
            }
            p.srcLight = x;
            slider->setHandle(1, gammaPosition(p));
        }
    } else if (slider == form_->sliderOut) {
        if (handle == 0) {
            if (p.dstLight - x < 0.01f) {
                x -= 0.01f;
                slider->setHandle(0, x);
            }
            p.dstDark = x;
        } else if (handle == 1) {
            if (x - p.dstDark < 0.01f) {
                x += 0.01f;
                slider->setHandle(1, x);
            }
            p.dstLight = x;
        }
    }
    SetCustomPreset();
    // Shows the values as they were stored, including any correction made above.
    showSpinBoxes();
    emit DefferedUpdate();
}

// The list index is not the channel id, so the id is read from the item's data.
void Adj_LevelsUI::OnChannelsChanged(int)
{
    currentChannel_ = form_->cbChannel->currentData().toInt();
    redrawHistogram();
    showRecord();
}

// Resizing makes the images of all channels useless, not just the visible one, so the whole cache
// is dropped. The event still goes on to the base class.
bool Adj_LevelsUI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_->lblHistView && event->type() == QEvent::Resize) {
        histogramImages_.clear();
        redrawHistogram();
    }
    return ToneAdjustmentPanel::eventFilter(watched, event);
}

void Adj_LevelsUI::histogramsChanged()
{
    redrawHistogram();
}

// Shows the current channel's histogram and draws it only when no image is cached. A channel
// without bins keeps a null image, which blanks the label and makes the next call try again.
void Adj_LevelsUI::redrawHistogram()
{
    QLabel* label = form_->lblHistView;
    if (!label)
        return;
    QImage& image = histogramImages_[currentChannel_];
    if (image.isNull()) {
        const int fw = label->frameWidth();
        // The frame lies inside the label's size and is taken off on both sides: 258 wide with a
        // frame of 1 leaves 256.
        const int w = label->width() - 2 * fw, h = label->height() - 2 * fw;
        if (const auto* hist = histogramOf(currentChannel_); hist && !hist->bins.empty()) {
            image = histogramImage(*hist, w, h, Qt::black);
            // The picture is flipped left to right for CMYK, before it is cached, so it is flipped
            // once.
            if (colourChannels() == kCmykChannels)
                image = image.mirrored(true, false);
        }
    }
    label->setPixmap(QPixmap::fromImage(image));
}

void Adj_LevelsUI::OnEyeDropperBtns()
{
    toggleEyeDropper(qobject_cast<QToolButton*>(sender()));
}

// Applies a colour picked in the image according to the pressed button. It edits only inside an
// open transaction and before the panel is accepted.
void Adj_LevelsUI::OnGetColor(DataStorage::ColorExchange color)
{
    activateHost();
    WorkSpace* ws = workspace();
    if (!ws || isAccepted() || !ws->IsInTransaction())
        return;
    const std::uint32_t c = colourChannels();
    const int model = colourModel();
    const std::map<int, float> v = channelValues(color);
    // A channel that the picked colour does not supply counts as 0.
    auto valueOf = [&](int id) {
        const auto it = v.find(id);
        return it == v.end() ? 0.f : it->second;
    };
    const bool black = activeButton_ == form_->btnBlackPoint;
    const bool white = activeButton_ == form_->btnWhitePoint;
    // Sets the black point to the sample and moves the white point only if it gets too close. On
    // the 255 scale, a sample of 100 with white at 110 gives black 100 and white 116.
    auto blackRule = [](LevelsParams& p, float x) {
        p.srcDark = std::min(x, kBlackLimit);
        if (p.srcLight > 1.f)
            p.srcLight = 1.f;
        else if (p.srcLight < p.srcDark + kGap)
            p.srcLight = p.srcDark + kGap;
    };
    // The mirror image of blackRule. The white point is at least kGap, so a black point placed one
    // gap below it cannot fall under 0.
    auto whiteRule = [](LevelsParams& p, float x) {
        p.srcLight = std::max(x, kGap);
        if (p.srcDark > p.srcLight - kGap)
            p.srcDark = p.srcLight - kGap;
        else if (p.srcDark < 0.f)
            p.srcDark = 0.f;
    };
    if (black || white) {
        std::vector<int> ids;
        if (model == 2) {
            // The composite is reset to default levels, so that the points set for the single
            // channels are not shifted again by it.
            ids.push_back(0);
            for (int id = 1; id <= 12; ++id)
                if (c & (1u << id))
                    ids.push_back(id);
        } else if (model == 3) {
            // Channel 8 is handled apart: it is set alone when it is selected and left alone
            // otherwise.
            if (currentChannel_ == 8) {
                ids.push_back(8);
            } else {
                for (int id = 1; id <= 12; ++id)
                    if (id != 8 && (c & (1u << id)))
                        ids.push_back(id);
            }
        }
        if (model == 2 || model == 3) {
            for (const int id : ids) {
                if (id == 0) {
                    working_[0] = LevelsParams();
                    continue;
                }
                LevelsParams& p = working_[id];
                (black ? blackRule : whiteRule)(p, valueOf(id));
            }
        } else if (currentChannel_ > 0 && currentChannel_ < 32) {
            // The remaining models change the selected channel only and store the sample without
            // the limits of the two rules.
            const float x = valueOf(model == 4 ? 9 : currentChannel_);
            LevelsParams& p = working_[currentChannel_];
            (black ? p.srcDark : p.srcLight) = x;
        }
    } else if (activeButton_ == form_->btnGrayPoint) {
        double sum = 0;
        int n = 0;
        for (int id = 1; id <= 12; ++id)
            if (c & (1u << id)) {
                sum += double(valueOf(id)) * double(valueOf(id));
                ++n;
            }
        // The gray target is the root mean square of the channels: samples 0.4, 0.5 and 0.6 give
        // about 0.507.
        const double r = n ? std::sqrt(sum / n) : 0.0;
        for (int id = 1; id <= 12; ++id) {
            if (!(c & (1u << id)))
                continue;
            LevelsParams& p = working_[id];
            const double srcSpan = double(p.srcLight) - p.srcDark, dstSpan = double(p.dstLight) - p.dstDark;
            // A channel without input or output span keeps gamma 1.
            if (srcSpan == 0 || dstSpan == 0) {
                p.gamma = 1.f;
                continue;
            }
            // Sample and target are placed within the input and output ranges, as l and m. The
            // gamma log(l) / log(m) makes l raised to 1/gamma equal m: with full ranges, 0.4 and
            // the target 0.507 give about 1.35.
            const double l = (valueOf(id) - p.srcDark) / srcSpan;
            const double m = (r - p.dstDark) / dstSpan;
            // Guards the logarithms: values of 0 or less have none, and m near 1 would divide by
            // about 0. Equal values need no correction.
            if (std::abs(l - m) <= 1e-6 || l <= 0 || m <= 0 || std::abs(m - 1) <= 1e-6)
                p.gamma = 1.f;
            else
                p.gamma = float(std::min(9.9, std::max(0.1, std::log(l) / std::log(m))));
        }
    } else {
        return;
    }
    SetCustomPreset();
    showRecord();
    emit DefferedUpdate();
}

// Runs the correction at once or through the options dialog, which previews each change by calling
// OnGetAutoLevelsParams.
void Adj_LevelsUI::OnAutoBtns()
{
    ensureOptions();
    if (sender() == form_->btnAuto) {
        OnGetAutoLevelsParams();
    } else if (sender() == form_->btnAutoOptions) {
        // The previews overwrite working_, so cancelling needs this copy to return to the earlier
        // levels.
        const ChannelMap before = working_;
        ACCOptionsDlg dialog(options_, this);
        connect(&dialog, SIGNAL(parametersChanged()), this, SLOT(OnGetAutoLevelsParams()));
        if (dialog.exec() != QDialog::Accepted) {
            working_ = before;
            showRecord();
        } else if (dialog.saveAsDefaults()) {
            // Accepted options become the panel's own only when the user asked to keep them;
            // otherwise just the computed levels remain.
            options_ = dialog.options;
            saveOptions(options_);
        }
    }
    // Also sent after a cancel, so that the image drops the last preview.
    emit DefferedUpdate();
}

void Adj_LevelsUI::OnGetAutoLevelsParams()
{
    // During a preview the sender is the dialog and its unsaved options apply. Called from the
    // Auto button, the sender is that button, the cast gives null and options_ is used.
    const auto* dialog = qobject_cast<const ACCOptionsDlg*>(sender());
    const AutoColorCorrection::Options options = dialog ? dialog->options : options_;
    AutoColorCorrection::compute(options, colourChannels(), histograms_, working_);
    if (currentChannel_ != 0)
        showRecord();
    SetCustomPreset();
    emit DefferedUpdate();
}

// The base class runs first, so that the decision on recording made here is the last one. It is
// judged on a normalized copy: a gamma moved to 2 and back to 1 leaves an empty map.
void Adj_LevelsUI::accepting(bool ok)
{
    ToneAdjustmentPanel::accepting(ok);
    // An edit that ends with every channel at the identity is kept but not recorded.
    ChannelMap map = working_;
    normalize(map, colourChannels());
    if (map.empty())
        recording = false;
}

} // namespace Orvik::Document
