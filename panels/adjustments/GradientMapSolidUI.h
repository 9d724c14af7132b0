#pragma once
// The solid gradient map layer's panel: a gradient picked from the library
// or edited (with a reverse button), the smoothness and "Use alpha
// gradient".

#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "panels/adjustments/ParamsPanel.h"

#include <memory>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace Orvik::GUI {
class GradientEdit;
class GradientLibrary;
class Param;
} // namespace Orvik::GUI

namespace Orvik::Document {

class GradientMapSolidUI : public ParamsPanel<GradientMapSolidUI, Adjustment_GradientMapSolid,
                                              Adjustment_GradientMapSolid::Params> {
    Q_OBJECT
public:
    // The most stops a preset brings.
    static constexpr int kMaxPresetStops = 256;

    class sPreset : public ParamsPreset {
    public:
        using ParamsPreset::ParamsPreset;
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
    };

    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        QVBoxLayout* verticalLayout_4 = nullptr;
        QHBoxLayout* gradientEditHLayout = nullptr;
        GUI::Param* vSmoothness = nullptr;
        QCheckBox* cbUseAlpha = nullptr;
    };

    static bool equalStops(const DataStorage::GradientData& a, const DataStorage::GradientData& b);
    static bool equal(const Params& a, const Params& b);

    explicit GradientMapSolidUI(AdjustLayer* layer);

    const Form& form() const { return *form_; }
    GUI::GradientEdit* gradientEdit() const { return edit_; }
    GUI::GradientLibrary* gradientLibrary() const { return library_; }
    QToolButton* reverseButton() const { return reverse_; }

public slots:
    void SaveGradientGalleryState();
    // Found by name from the group's "Defaults" button, ahead of the frame's.
    void OnRestoreDefaults();

private slots:
    void OnSmoothnessChanged(int value);
    void OnAlphaBoxClicked(bool on);
    void OnDataChanged();
    void OnLibraryItemChanged(int index);
    void OnInverseChanged(bool);

private:
    int adjustmentType() const override { return Adjustment::TypeGradientMapSolid; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;
    void started() override;
    // The map may add transparency.
    bool invalidatesAllChannels() const override { return true; }

    void showLibraryGradient();

    std::unique_ptr<Form> form_;
    GUI::GradientEdit* edit_ = nullptr;
    GUI::GradientLibrary* library_ = nullptr;
    QToolButton* reverse_ = nullptr;
};

// The panel's process-wide preset list ("GradientMapSolid").
class Presets_GradientMapSolidUI : public Presets {
public:
    Presets_GradientMapSolidUI() : Presets("GradientMapSolid") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_GradientMapSolidUI* instance();
};

} // namespace Orvik::Document
