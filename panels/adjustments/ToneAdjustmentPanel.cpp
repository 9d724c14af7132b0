/*
 * Feeds a tone panel from the rendered image. Once the panel has opened, a queued call copies the
 * composite, hands the copy to the eyedropper, counts its histograms once and tells the derived
 * panel to redraw. Channel ids tie the parts together: combo item data, histogram tags and sampled
 * values use the same numbers, with 0 for the composite. The eyedropper takes over the window's
 * tool, so the earlier tool is remembered at the first activation and put back when the button is
 * released or the panel ends.
 */
#include "panels/adjustments/ToneAdjustmentPanel.h"

#include "app/LogCategories.h"
#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "color/ColorExchange.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "panels/PanelServices.h"
#include "panels/adjustments/ACCOptionsDlg.h"
#include "storage/PixelFormat.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace Orvik::Document {

ToneAdjustmentPanel::ToneAdjustmentPanel(AdjustLayer* layer, ListOf list) : AdjustmentPanel(layer, list)
{
    // Registered under its full name so that the type can be carried by queued signal connections.
    qRegisterMetaType<DataStorage::ColorExchange>("Orvik::DataStorage::ColorExchange");
    // Algorithm 0 marks the options as not loaded yet; ensureOptions() tests for it.
    options_.algorithm = 0;
}

// eyedropper_ is a member, so a window still using it would be left with a pointer to a destroyed
// tool.
ToneAdjustmentPanel::~ToneAdjustmentPanel()
{
    // Never accepted: the eyedropper must not stay the window's tool.
    if (DataView::ImageWindow* window = imageWindow(); window && window->CurrentTool() == &eyedropper_)
        window->SetTool(savedTool_);
}

std::uint32_t ToneAdjustmentPanel::colourChannels() const
{
    WorkSpace* ws = workspace();
    // The mask keeps the bits of ids 1 to 12 and drops bit 0 and those from 13 up.
    if (ws && ws->GetDocument())
        return std::uint32_t(ws->GetDocument()->GetChannels()) & 0x1FFEu;
    return 0;
}

// RGB is ids 2, 3 and 4: 4 + 8 + 16 = 28. CMYK is ids 5 to 8: 32 + 64 + 128 + 256 = 480. The sets
// must match exactly, so a document with one colour channel more or less has no composite.
bool ToneAdjustmentPanel::hasComposite() const
{
    const std::uint32_t c = colourChannels();
    return c == kRgbChannels || c == kCmykChannels;
}

int ToneAdjustmentPanel::elementType() const
{
    WorkSpace* ws = workspace();
    return ws && ws->GetDocument() ? ws->GetDocument()->GetElementType() : int(DataStorage::kTypeUInt8);
}

void ToneAdjustmentPanel::fillChannelList(QComboBox* combo) const
{
    const std::uint32_t c = colourChannels();
    combo->clear();
    if (c == kRgbChannels)
        combo->addItem(QStringLiteral("RGB"), 0);
    else if (c == kCmykChannels)
        combo->addItem(QStringLiteral("CMYK"), 0);
    for (int id = 1; id <= 12; ++id)
        if (c & (1u << id))
            combo->addItem(QString::fromLatin1(DataStorage::channelIdName(unsigned(id))), id);
}

// Finds the item by its data, not by its position. kNoChannel, or an id the document lacks, is not
// found and falls back to the first item. Signals are blocked so that this is not taken for a
// choice by the user.
void ToneAdjustmentPanel::selectChannelItem(QComboBox* combo) const
{
    const QSignalBlocker block(combo);
    int index = combo->findData(currentChannel_);
    if (index < 0)
        index = 0;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// The map is empty when the document has no colour channels or the conversion throws, so callers
// must look an id up before using it.
std::map<int, float> ToneAdjustmentPanel::channelValues(const DataStorage::ColorExchange& colour) const
{
    const std::uint32_t c = colourChannels();
    std::vector<int> ids;
    for (int id = 1; id <= 12; ++id)
        if (c & (1u << id))
            ids.push_back(id);
    std::map<int, float> out;
    if (ids.empty())
        return out;
    // The id list ends with -1, for RGB 2, 3, 4, -1. The value buffer gets a slot for that entry
    // too, and the copy loop below stops before it.
    ids.push_back(-1);
    std::vector<float> values(ids.size(), 0.f);
    try {
        colour.getValues(DataStorage::PixelFormat(ids.data(), DataStorage::kTypeFloat), CMM::cProfile::ptr_t(),
                         values.data(), DataStorage::XFormOptions{});
    } catch (const std::exception& e) {
        qCWarning(lcKernel).noquote() << QStringLiteral("Tone panel: the sample failed: %1").arg(e.what());
        return out;
    }
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        out[ids[i]] = values[i];
    return out;
}

const DataStorage::HistogramData::Histogram* ToneAdjustmentPanel::histogramOf(int channel) const
{
    for (const auto& h : histograms_)
        if (h.type() == channel)
            return &h;
    return nullptr;
}

QImage ToneAdjustmentPanel::histogramImage(DataStorage::HistogramData::Histogram histogram, int w, int h,
                                           const QColor& colour)
{
    // A negative width or height asks for one column per bin: 256 bins give an image of 256 by
    // 129.
    if (w < 0 || h < 0) {
        w = int(histogram.bins.size());
        h = w / 2 + 1;
    }
    if (histogram.bins.empty() || w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    DataStorage::HistogramData::Histogram bars;
    histogram.resample(bars, w);
    const long long c = bars.displayMax();
    // With nothing counted the image stays white; this also keeps the division below from dividing
    // by zero.
    if (c <= 0)
        return image;
    const QRgb rgb = colour.rgba();
    for (int i = 0; i < w && i < int(bars.bins.size()); ++i) {
        // Counts above the display maximum are cut to full height. The division rounds up, so a
        // non-zero bin is at least one pixel high: with h = 100 and c = 1000, a count of 1 gives
        // (100 + 999) / 1000 = 1.
        const long long d = std::min<long long>(bars.bins[std::size_t(i)], c);
        const int height = int((h * d + c - 1) / c);
        for (int y = h - height; y < h; ++y) {
            if (colour.alpha() == 255) {
                image.setPixel(i, y, rgb);
            } else {
                // The mixed pixel is opaque again: pure red at half alpha over white becomes red
                // 1, green 0.5, blue 0.5.
                const QColor under = image.pixelColor(i, y);
                const double a = colour.alphaF();
                image.setPixelColor(i, y,
                                    QColor::fromRgbF(colour.redF() * a + under.redF() * (1 - a),
                                                     colour.greenF() * a + under.greenF() * (1 - a),
                                                     colour.blueF() * a + under.blueF() * (1 - a)));
            }
        }
    }
    return image;
}

void ToneAdjustmentPanel::started()
{
    // The rendered image is taken after the panel has opened, on the GUI
    // thread that owns the scene graph and the eyedropper.
    QTimer::singleShot(0, this, &ToneAdjustmentPanel::takeComposite);
}

void ToneAdjustmentPanel::takeComposite()
{
    WorkSpace* ws = workspace();
    // The call was queued, so the panel may have been accepted or the transaction ended before it
    // runs.
    if (!ws || isAccepted() || !ws->IsInTransaction())
        return;
    try {
        const PlanePtr& plane = ws->GetCompositePlane(2);
        if (plane && (plane->width() != 0 || plane->height() != 0)) {
            composite_ = *plane;
            // The eyedropper is given the address of the member, which lives as long as the tool
            // itself, not that of the workspace's plane.
            eyedropper_.SetSourcePlane(&composite_);
        }
    } catch (const std::exception& e) {
        qCWarning(lcKernel).noquote() << QStringLiteral("Tone panel: the composite failed: %1").arg(e.what());
    }
    if (composite_.width() == 0 && composite_.height() == 0) {
        histograms_.clear();
    } else if (!counted_) {
        // Counted once per panel; the layer's own changes do not recount.
        counted_ = true;
        std::uint32_t set = colourChannels();
        // Bit 24 asks for the composite's histogram as well. Its tag becomes 0 below, the data of
        // the "RGB" or "CMYK" item, so that histogramOf(0) finds it.
        if (hasComposite())
            set |= 1u << 24;
        DataStorage::HistogramData data;
        data.setChannels(DataStorage::ChannelSet(set));
        data.compute(composite_, nullptr);
        histograms_.clear();
        for (int i = 0; i < data.count(); ++i) {
            DataStorage::HistogramData::Histogram& h = data.channel(i);
            if (h.type() == 24)
                h.setType(0);
            histograms_.push_back(h);
        }
    }
    // Images drawn from older histograms go before the derived panel redraws. This point is also
    // reached without a composite, so histogramsChanged() must cope with an empty list.
    histogramImages_.clear();
    histogramsChanged();
}

// The answer goes out through valid; a null preset is refused too. Only a refusal with quiet false
// shows the message.
void ToneAdjustmentPanel::Preset_Validate(bool quiet, const Presets::Preset* preset, bool& valid)
{
    valid = preset && presetColourSpace(*preset) == colourModel();
    if (!valid && !quiet)
        panelMessageBox(QMessageBox::Critical, this,
                        QCoreApplication::translate("DocumentFilters", "Incompatible Color Space"), QMessageBox::Ok);
}

void ToneAdjustmentPanel::ensureOptions()
{
    if (options_.algorithm != 0)
        return;
    OrvikApplication* app = OrvikApplication::instance();
    // Without an application there are no settings to read. The defaults get algorithm 2, which is
    // not 0 and so counts as loaded from then on.
    if (!app) {
        options_ = AutoColorCorrection::Options();
        options_.algorithm = 2;
        return;
    }
    const SettingsGroupRW group = app->settingsGroup(settingsPath());
    options_ = ACCOptionsDlg::loadOptions(group);
}

// Writes to the settings only; options_ is left as it is.
void ToneAdjustmentPanel::saveOptions(const AutoColorCorrection::Options& options)
{
    if (OrvikApplication* app = OrvikApplication::instance()) {
        SettingsGroupRW group = app->settingsGroup(settingsPath());
        ACCOptionsDlg::saveOptions(group, options);
    }
}

DataView::ImageWindow* ToneAdjustmentPanel::imageWindow() const
{
    WorkSpace* ws = workspace();
    auto* link = ws ? dynamic_cast<DataView::ImageWindowLink*>(ws->ImageWindow()) : nullptr;
    return link ? link->Window() : nullptr;
}

void ToneAdjustmentPanel::activateHost()
{
    if (!layer())
        return;
    // The slot is looked up by name because the host is known here only as a QWidget; a host
    // without it is left alone. The call runs from the event loop, after the current handler has
    // returned.
    if (QWidget* host = parentWidget(); host && host->metaObject()->indexOfSlot("Activate()") >= 0)
        QTimer::singleShot(0, host, SLOT(Activate()));
}

// Pressing the active button releases the eyedropper, pressing another one hands it over, and
// pressing one while none is active starts it.
void ToneAdjustmentPanel::toggleEyeDropper(QToolButton* button)
{
    DataView::ImageWindow* window = imageWindow();
    if (!button || !window)
        return;
    QWidget* host = layer() ? parentWidget() : nullptr;
    if (button == activeButton_) {
        button->setChecked(false);
        if (host)
            host->setProperty("IgnoreWidget", QVariant());
        window->SetTool(savedTool_);
        savedTool_ = nullptr;
        activeButton_ = nullptr;
        return;
    }
    // On a hand-over the window's tool is already the eyedropper. Reading CurrentTool() again here
    // would replace the remembered tool with the eyedropper and lose the way back.
    if (activeButton_) {
        if (auto* b = qobject_cast<QToolButton*>(activeButton_))
            b->setChecked(false);
    } else {
        savedTool_ = window->CurrentTool();
        if (host)
            host->setProperty("IgnoreWidget", QVariant::fromValue<QWidget*>(window));
    }
    activeButton_ = button;
    button->setChecked(true);
    window->SetTool(&eyedropper_);
    eyedropper_.UpdateCursor(0);
}

void ToneAdjustmentPanel::dropEyeDropper()
{
    if (!activeButton_)
        return;
    if (auto* b = qobject_cast<QToolButton*>(activeButton_))
        b->setChecked(false);
    if (DataView::ImageWindow* window = imageWindow())
        window->SetTool(savedTool_);
    if (QWidget* host = layer() ? parentWidget() : nullptr)
        host->setProperty("IgnoreWidget", QVariant());
    // Cleared even when the window is gone, so that a second call does nothing.
    savedTool_ = nullptr;
    activeButton_ = nullptr;
}

// Accepting and cancelling are treated alike. If the eyedropper is still set although no button is
// active, there is no remembered tool to return to and the window gets null.
void ToneAdjustmentPanel::accepting(bool)
{
    if (activeButton_)
        dropEyeDropper();
    else if (DataView::ImageWindow* window = imageWindow(); window && window->CurrentTool() == &eyedropper_)
        window->SetTool(nullptr);
}

} // namespace Orvik::Document
