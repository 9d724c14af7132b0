#pragma once
// The levels layer's panel: per colour channel, and for the composite of
// RGB and CMYK documents, input black, gamma and white over the channel's
// histogram and the output black and white; black, grey and white
// eyedroppers and the automatic levels with their options.

#include "document/adjustments/Adjustment_Levels.h"
#include "panels/adjustments/ToneAdjustmentPanel.h"

#include <memory>

class OrvikSpinBox;
class OrvikSpinBoxDbl;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace Orvik::GUI {
class RangeGradientSlider;
}

namespace Orvik::Document {

class PresetsUI;

class Adj_LevelsUI : public ToneAdjustmentPanel {
    Q_OBJECT
public:
    using ChannelMap = Adjustment_Levels::ChannelMap;

    class sPreset : public Presets::Preset {
    public:
        sPreset() = default;
        sPreset(const ChannelMap& m, int space) : map(m), colorSpace(space) {}
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
        bool IsDefault() const override;
        bool IsEqual(const Presets::Preset* other) const override;
        ChannelMap map;
        int colorSpace = 0;
    };

    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        QLabel* label_2 = nullptr;
        QLabel* label_3 = nullptr;
        QComboBox* cbChannel = nullptr;
        QLabel* lblHistView = nullptr;
        GUI::RangeGradientSlider* sliderIn = nullptr;
        OrvikSpinBox* srcDark = nullptr;
        OrvikSpinBoxDbl* srcGamma = nullptr;
        OrvikSpinBox* srcLight = nullptr;
        QLabel* label_4 = nullptr;
        GUI::RangeGradientSlider* sliderOut = nullptr;
        OrvikSpinBox* dstDark = nullptr;
        OrvikSpinBox* dstLight = nullptr;
        QToolButton* btnWhitePoint = nullptr;
        QToolButton* btnGrayPoint = nullptr;
        QToolButton* btnBlackPoint = nullptr;
        QPushButton* btnAuto = nullptr;
        QPushButton* btnAutoOptions = nullptr;
    };

    explicit Adj_LevelsUI(AdjustLayer* layer);

    // With a non-identity composite every channel of the set gets an
    // entry; otherwise the identity entries go (the composite's first).
    static void normalize(ChannelMap& map, std::uint32_t channels);
    // The input that maps to mid-grey; a channel without input span keeps
    // its handle at SrcDark.
    static float gammaPosition(const LevelsParams& p);
    // The lowest id that changes anything, else the lowest id, else 31.
    static int firstChangedChannel(const ChannelMap& map);

    const ChannelMap& channels() const { return working_; }
    const Form& form() const { return *form_; }

public slots:
    void OnParameterChanged();
    void OnChannelsChanged(int index);
    void OnSliderChanged(int handle, float x);
    void OnEyeDropperBtns();
    void OnAutoBtns();
    void OnGetColor(Orvik::DataStorage::ColorExchange color);
    void OnGetAutoLevelsParams();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int adjustmentType() const override { return Adjustment::TypeLevels; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    bool recordIsDefault() const override { return working_.empty(); }
    void setDefaultRecord() override { working_.clear(); }
    Presets::Preset::ptr_t presetOfRecord() const override;
    void recordFromPreset(const Presets::Preset& preset) override;
    void showRecord() override;
    void accepting(bool ok) override;
    int presetColourSpace(const Presets::Preset& preset) const override;
    void histogramsChanged() override;
    QString settingsPath() const override { return QStringLiteral("Filters/Parameters/Levels"); }

    void showSpinBoxes();
    void redrawHistogram();
    LevelsParams current() const;

    std::unique_ptr<Form> form_;
    ChannelMap working_;
};

} // namespace Orvik::Document
