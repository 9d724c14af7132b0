/*
 * Declares a panel with two separate pieces of state: threshold_, which is the record, and
 * histograms_ with painted_, which only serve the picture. The private overrides let
 * AdjustmentPanel load, compare, show and write the record. started is the hook that fills the
 * histogram part, and that part never enters a preset or an adjustment. The sPreset class carries
 * the threshold alone, in the same unit as the record.
 */
#pragma once
// The threshold layer's panel: the preset row, the histogram of the image
// as it was rendered when the panel opened, and the threshold row (percent
// of the sample range).

#include "document/adjustments/Adjustment_Threshold.h"
#include "panels/adjustments/AdjustmentPanel.h"
#include "storage/HistogramData.h"

#include <memory>
#include <vector>

class QFrame;
class QLabel;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class Adj_ThresholdUI : public AdjustmentPanel {
    Q_OBJECT
public:
    // Used for new presets, the default tests, the reset of the record and the fallback for an
    // unreadable preset, which therefore stay in step.
    static constexpr int kDefault = 50;

    class sPreset : public Presets::Preset {
    public:
        sPreset() = default;
        explicit sPreset(int v) : threshold(v) {}
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override { return threshold == kDefault; }
        bool IsEqual(const Presets::Preset* other) const override;
        int threshold = kDefault;
    };

    // Holds pointers without owning them: the widgets are children of the panel. They are null
    // until setupForm has created them.
    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        QLabel* vImage = nullptr;
        GUI::Param* vThreshold = nullptr;
    };

    explicit Adj_ThresholdUI(AdjustLayer* layer);

    int threshold() const { return threshold_; }
    const Form& form() const { return *form_; }
    // Refers to the panel's own vector, which computeHistogram clears or refills; copy it to keep
    // the values beyond that.
    const std::vector<DataStorage::HistogramData::Histogram>& histograms() const { return histograms_; }
    // The channel id the picture shows; 0 when there is no histogram.
    int paintedChannel() const { return painted_; }

public slots:
    void OnThresholdChanged(int b);

private:
    int adjustmentType() const override { return Adjustment::TypeThreshold; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    // Has to give the same answer as sPreset::IsDefault for the same threshold.
    bool recordIsDefault() const override { return threshold_ == kDefault; }
    void setDefaultRecord() override { threshold_ = kDefault; }
    Presets::Preset::ptr_t presetOfRecord() const override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;
    void started() override;

    void computeHistogram();
    // Draws whatever histograms_ and painted_ hold, so both must be set before the call; an empty
    // list is allowed.
    void paintHistogram();

    std::unique_ptr<Form> form_;
    int threshold_ = kDefault;
    // One entry for each counted channel, which can include id 25 besides the plane's own
    // channels.
    std::vector<DataStorage::HistogramData::Histogram> histograms_;
    // Changed together with histograms_, since it selects one of its entries by channel id, not by
    // index.
    int painted_ = 0;
};

// The panel's process-wide preset list ("Threshold").
class Presets_Adj_ThresholdUI : public Presets {
public:
    Presets_Adj_ThresholdUI() : Presets("Threshold") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_ThresholdUI* instance();
};

} // namespace Orvik::Document
