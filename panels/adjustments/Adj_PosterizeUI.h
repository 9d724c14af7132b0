/*
 * Declares a panel whose whole state is the int levels_, and the preset that stores the same int.
 * The private overrides are the steps through which AdjustmentPanel loads, compares, shows and
 * writes the record, so the panel itself holds little control flow. Presets and record meet in
 * presetOfRecord and recordFromPreset, which convert one into the other.
 */
#pragma once
// The posterize layer's panel: the preset row and the row of level counts
// (2 to 255). The panel sets the row with its signals blocked, so only the
// user's changes reach the slot.

#include "document/adjustments/Adjustment_Posterize.h"
#include "panels/adjustments/AdjustmentPanel.h"

#include <memory>

class QFrame;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class Adj_PosterizeUI : public AdjustmentPanel {
    Q_OBJECT
public:
    // Shared by new presets, the default tests, the reset of the record and the fallback for an
    // unreadable preset, so these agree when the number changes.
    static constexpr int kDefault = 4;

    class sPreset : public Presets::Preset {
    public:
        sPreset() = default;
        explicit sPreset(int v) : levels(v) {}
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override { return levels == kDefault; }
        bool IsEqual(const Presets::Preset* other) const override;
        int levels = kDefault;
    };

    // Only pointers: they are null until setupForm has run, and the form does not delete the
    // widgets, which belong to the panel as their Qt parent.
    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        GUI::Param* vSample = nullptr;
    };

    explicit Adj_PosterizeUI(AdjustLayer* layer);

    int levels() const { return levels_; }
    const Form& form() const { return *form_; }

public slots:
    void OnParameterChanged(int value);

private:
    int adjustmentType() const override { return Adjustment::TypePosterize; }
    void setupForm() override;
    void retranslateForm() override;
    // Null before setupForm, since the row is created there.
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    // Has to match sPreset::IsDefault, so that a default record and its preset are judged alike.
    bool recordIsDefault() const override { return levels_ == kDefault; }
    void setDefaultRecord() override { levels_ = kDefault; }
    Presets::Preset::ptr_t presetOfRecord() const override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;

    std::unique_ptr<Form> form_;
    int levels_ = kDefault;
};

// The panel's process-wide preset list ("Posterize").
class Presets_Adj_PosterizeUI : public Presets {
public:
    Presets_Adj_PosterizeUI() : Presets("Posterize") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_PosterizeUI* instance();
};

} // namespace Orvik::Document
