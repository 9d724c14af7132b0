#pragma once
// What the levels and curves panels share on top of the edit cycle: the
// document's colour channels and their list, the histograms of the rendered
// image, the eyedropper buttons, the automatic-correction options and the
// colour-space check of their presets.

#include "document/adjustments/AutoColorCorrection.h"
#include "panels/adjustments/AdjustmentPanel.h"
#include "storage/HistogramData.h"
#include "storage/PixelPlane.h"
#include "view/EyeDropperTool.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <map>
#include <vector>

class QComboBox;
class QToolButton;

namespace Orvik::DataView {
class AbstractTool;
class ImageWindow;
}

namespace Orvik::Document {

class ToneAdjustmentPanel : public AdjustmentPanel {
    Q_OBJECT
public:
    using Histograms = std::vector<DataStorage::HistogramData::Histogram>;
    static constexpr int kNoChannel = 31;
    static constexpr std::uint32_t kRgbChannels = 28;
    static constexpr std::uint32_t kCmykChannels = 480;

    ToneAdjustmentPanel(AdjustLayer* layer, ListOf list);
    ~ToneAdjustmentPanel() override;

    int currentChannel() const { return currentChannel_; }
    const AutoColorCorrection::Options& autoOptions() const { return options_; }
    const Histograms& histograms() const { return histograms_; }
    DataView::EyeDropperTool& eyeDropper() { return eyedropper_; }
    QObject* activeEyeDropperButton() const { return activeButton_; }

    // The colour channels of the document (masked with 0x1FFE).
    std::uint32_t colourChannels() const;
    int colourModel() const { return AutoColorCorrection::colorModel(colourChannels()); }
    bool hasComposite() const;
    // 8-bit, 16-bit or float (element type code); 8-bit without a document.
    int elementType() const;

    // The image of a histogram drawn into w × h: white, one bar per column
    // in colour, the display maximum filling the height.
    static QImage histogramImage(DataStorage::HistogramData::Histogram histogram, int w, int h, const QColor& colour);

public slots:
    void Preset_Validate(bool silence, const Presets::Preset* preset, bool& valid);

protected:
    // The colour space a preset of this kind was saved for.
    virtual int presetColourSpace(const Presets::Preset& preset) const = 0;
    // The histograms were counted (or found missing): redraw.
    virtual void histogramsChanged() = 0;
    // The settings group of the automatic options.
    virtual QString settingsPath() const = 0;

    const char* presetValidateSlot() const override
    {
        return "1Preset_Validate(bool, const Presets::Preset*, bool&)";
    }
    void started() override;
    void accepting(bool ok) override;

    // The list: the composite ("RGB" or "CMYK", data 0) first, then each
    // colour channel by name with its id as data.
    void fillChannelList(QComboBox* combo) const;
    void selectChannelItem(QComboBox* combo) const;
    // The sampled colour as values of the document's colour channels.
    std::map<int, float> channelValues(const DataStorage::ColorExchange& colour) const;
    // The first histogram tagged with the channel, null when none.
    const DataStorage::HistogramData::Histogram* histogramOf(int channel) const;
    // Loads the options from the settings when not yet loaded.
    void ensureOptions();
    void saveOptions(const AutoColorCorrection::Options& options);
    // The button activation shared by every eyedropper button.
    void toggleEyeDropper(QToolButton* button);
    void dropEyeDropper();
    DataView::ImageWindow* imageWindow() const;
    // Queues the host's Activate (the pop-up comes back to the front).
    void activateHost();

    int currentChannel_ = kNoChannel;
    AutoColorCorrection::Options options_;
    Histograms histograms_;
    std::map<int, QImage> histogramImages_;
    QObject* activeButton_ = nullptr;
    DataView::AbstractTool* savedTool_ = nullptr;
    DataView::EyeDropperTool eyedropper_;

private slots:
    void takeComposite();

private:
    DataStorage::PixelPlane composite_;
    bool counted_ = false;
};

} // namespace Orvik::Document
