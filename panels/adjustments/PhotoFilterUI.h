/*
 * Declares a panel that works on its own copy of the settings, a Params value, and the preset that
 * stores the same type. The hooks inherited from AdjustmentPanel move that value between the
 * adjustment, the widgets and presets, while the public slots take in edits. Params' initial
 * values define the default for panel and preset alike, so changing one affects both
 * recordIsDefault and IsDefault, as well as what a preset with missing keys loads.
 */
#pragma once
// The photo filter layer's panel: one of twenty named filters or a custom
// colour, the density and whether luminosity is kept.

#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "panels/adjustments/AdjustmentPanel.h"

#include <QColor>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QRadioButton;
class colorButton;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class PhotoFilterUI : public AdjustmentPanel {
    Q_OBJECT
public:
    struct Params {
        // Corresponds to the adjustment's density; the panel's control offers 1 to 100.
        int coef_lightness = 50;
        // Kept while a named filter is chosen, so switching back to the custom colour finds it
        // again.
        QColor color1{128, 128, 128};
        bool _IsFilter = true;
        // Index into kFilterNames, 0 to 19 for a listed filter; it is likewise kept while
        // _IsFilter is false.
        int filterColor = 0;
        bool preserve_luminosity = false;

        // Each field has to take part: recordEquals, recordIsDefault and the preset comparisons
        // rest on this, and a field left out would have its changes go unnoticed.
        friend bool operator==(const Params& a, const Params& b)
        {
            return a.coef_lightness == b.coef_lightness && a.color1 == b.color1 &&
                   a._IsFilter == b._IsFilter && a.filterColor == b.filterColor &&
                   a.preserve_luminosity == b.preserve_luminosity;
        }
        friend bool operator!=(const Params& a, const Params& b) { return !(a == b); }
    };

    class sPreset : public Presets::Preset {
    public:
        sPreset() = default;
        explicit sPreset(const Params& p) : params(p) {}
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override { return params == Params(); }
        bool IsEqual(const Presets::Preset* other) const override;
        Params params;
    };

    // Plain pointers that own nothing: the widgets created in setupForm are children of the panel,
    // and addPresetRow fills in Presets and line.
    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        QRadioButton* rbFilter = nullptr;
        QComboBox* cbFilter = nullptr;
        QRadioButton* rbColor = nullptr;
        colorButton* photoFilterColor = nullptr;
        GUI::Param* vCoefLightness = nullptr;
        QCheckBox* chbPerserveLuminocity = nullptr;
        QButtonGroup* bgFilterColor = nullptr;
    };

    // The twenty filter names (translated in context "PhotoFilter").
    static const char* const kFilterNames[20];

    explicit PhotoFilterUI(AdjustLayer* layer);

    const Params& params() const { return params_; }
    const Form& form() const { return *form_; }

public slots:
    void OnCoefLightnessChanged(int value);
    void OnrbFilterOrColorChanged(int btn, bool btnChecked);
    void OnColorChanged(int argb);
    void OnPositionChanged(int row);
    void OnchbPerserveLuminocityChanged(int state);

private:
    int adjustmentType() const override { return Adjustment::TypePhotoFilter; }
    void setupForm() override;
    void retranslateForm() override;
    // Null until setupForm has run.
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    bool recordIsDefault() const override { return params_ == Params(); }
    void setDefaultRecord() override { params_ = Params(); }
    Presets::Preset::ptr_t presetOfRecord() const override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;

    static Params recordOf(const Adjustment_PhotoFilter& a);

    std::unique_ptr<Form> form_;
    // The working copy that the slots edit; the adjustment takes its values in writeRecord.
    Params params_;
};

// The panel's process-wide preset list ("PhotoFilter").
class Presets_PhotoFilterUI : public Presets {
public:
    Presets_PhotoFilterUI() : Presets("PhotoFilter") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_PhotoFilterUI* instance();
};

} // namespace Orvik::Document
