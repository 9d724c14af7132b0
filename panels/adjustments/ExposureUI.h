#pragma once
// The exposure layer's panel: preset row, exposure control, offset and
// gamma rows, and three eyedroppers (black, grey and white point) that
// derive the offset or the exposure from a colour clicked in the image.

#include "document/adjustments/Adjustment_Exposure.h"
#include "panels/adjustments/ParamsPanel.h"
#include "storage/PixelPlane.h"
#include "view/EyeDropperTool.h"

#include <memory>

class CustomSlider;
class QFrame;
class QToolButton;

namespace Orvik::DataView {
class AbstractTool;
class ImageWindow;
}
namespace Orvik::GUI {
class ParamDbl;
}

namespace Orvik::Document {

class PresetsUI;

class ExposureUI : public ParamsPanel<ExposureUI, Adjustment_Exposure, Adjustment_Exposure::Params> {
    Q_OBJECT
public:
    class sPreset : public ParamsPreset {
    public:
        using ParamsPreset::ParamsPreset;
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override;
    };

    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        CustomSlider* vExposure = nullptr;
        GUI::ParamDbl* vOffset = nullptr;
        GUI::ParamDbl* vGamma = nullptr;
        QToolButton* btnBlackPoint = nullptr;
        QToolButton* btnGrayPoint = nullptr;
        QToolButton* btnWhitePoint = nullptr;
    };

    explicit ExposureUI(AdjustLayer* layer);
    ~ExposureUI() override;

    // Record equality: numbers within 1e-6, colours exactly.
    static bool equal(const Params& a, const Params& b);

    const Form& form() const { return *form_; }
    DataView::EyeDropperTool& eyeDropper() { return eyedropper_; }
    QObject* activeEyeDropperButton() const { return activeButton_; }

private slots:
    void OnExpChanged(double value);
    void OnOffsetChanged(double value);
    void OnGammaChanged(double value);
    void OnEyeDropperBtns();
    void OnGetColor(Orvik::DataStorage::ColorExchange color);
    void takeComposite();

private:
    int adjustmentType() const override { return Adjustment::TypeExposure; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;
    void started() override;
    void accepting(bool ok) override;

    DataView::ImageWindow* imageWindow() const;
    void restoreSavedTool();

    std::unique_ptr<Form> form_;
    DataView::AbstractTool* savedTool_ = nullptr;
    DataView::EyeDropperTool eyedropper_;
    QObject* activeButton_ = nullptr;
    // The composite the eyedroppers sample, taken on the GUI thread.
    DataStorage::PixelPlane composite_;
};

} // namespace Orvik::Document
