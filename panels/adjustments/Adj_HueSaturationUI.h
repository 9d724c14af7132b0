#pragma once
// The hue/saturation layer's panel: the preset row, the colour range
// ("Master" or one of six colours) with its hue, saturation and lightness
// rows and the range slider under the spectrum, or the three colorize rows.
// The result bar under the slider follows the master range once the
// document has changed.

#include "document/adjustments/Adjustment_HueSaturation.h"
#include "panels/adjustments/AdjustmentPanel.h"

#include <QColor>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;

namespace Orvik::GUI {
class HueSaturationSlider;
class Param;
} // namespace Orvik::GUI

namespace Orvik::Document {

class Adj_HueSaturationUI : public AdjustmentPanel {
    Q_OBJECT
public:
    using Params = Adjustment_HueSaturation::sParams;

    class sPreset : public Presets::Preset {
    public:
        sPreset() = default;
        explicit sPreset(const Params& p) : params(p) {}
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override;
        bool IsEqual(const Presets::Preset* other) const override;
        Params params;
    };

    struct Form {
        PresetsUI* Presets = nullptr;
        QComboBox* cbMode = nullptr;
        GUI::Param* paramHueColorize = nullptr;
        GUI::Param* paramSaturationColorize = nullptr;
        GUI::Param* paramLightnessColorize = nullptr;
        GUI::Param* paramHue = nullptr;
        GUI::Param* paramSaturation = nullptr;
        GUI::Param* paramLightness = nullptr;
        QCheckBox* paramChbColorize = nullptr;
        QLabel* lblOriginColors = nullptr;
        GUI::HueSaturationSlider* rangeSelector = nullptr;
        QLabel* lblResultColors = nullptr;
    };

    explicit Adj_HueSaturationUI(AdjustLayer* layer);

    // The first range (0 to 6) with a hue, saturation or lightness edit.
    static int firstEditedRange(const Params& params);
    // The fully saturated colour of a hue in degrees (above 360 reduced).
    static QColor pureHueColor(double degrees);

    const Params& params() const { return params_; }
    int currentRange() const { return current_; }
    const Form& form() const { return *form_; }
    // The colour stops the saturation rows show now.
    const std::vector<QColor>& saturationGradient() const { return saturationGradient_; }
    const std::vector<QColor>& saturationColorizeGradient() const { return saturationColorizeGradient_; }
    // The picture of the result bar (1025 × 8).
    const QImage& resultBar() const { return resultBar_; }

public slots:
    void OnParamChbColorizeChecked();
    void OnParamChbColorize();
    void OnParamChangedColorize(int value);
    void OnParamChanged(int value);
    void OnComboBoxChanged(int index);
    void OnRangeChanged();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void updateResultBar();

private:
    int adjustmentType() const override { return Adjustment::TypeHueSaturation; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    bool recordIsDefault() const override { return Params::isEqual(params_, Params()); }
    void setDefaultRecord() override { params_.setDefaults(); }
    Presets::Preset::ptr_t presetOfRecord() const override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;
    void started() override;

    void paintSpectrum();
    void setSaturationGradient(GUI::Param* row, std::vector<QColor>& kept, double hueDegrees);
    void storeChange(float& field, float value);

    std::unique_ptr<Form> form_;
    Params params_;
    int current_ = 0;
    SharedPtr<Adjustment_HueSaturation::sPrecalcParams> precalc_;
    std::vector<QColor> saturationGradient_;
    std::vector<QColor> saturationColorizeGradient_;
    QImage resultBar_;
};

// The panel's process-wide preset list ("HueSaturation").
class Presets_Adj_HueSaturationUI : public Presets {
public:
    Presets_Adj_HueSaturationUI() : Presets("HueSaturation") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_HueSaturationUI* instance();
};

} // namespace Orvik::Document
