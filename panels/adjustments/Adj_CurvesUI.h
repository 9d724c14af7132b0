#pragma once
// The curves layer's panel: per colour channel, and for the composite of
// RGB and CMYK documents, a tone curve in the curves box, as spline points
// or drawn with the pen; a range slider moves the first and last point;
// black, grey, white and add-point eyedroppers; automatic curves.

#include "document/adjustments/Adjustment_Curves.h"
#include "panels/adjustments/ToneAdjustmentPanel.h"
#include "storage/Geometry.h"

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace Orvik::GUI {
class CurvesWidget;
class GradientWidget;
class RangeGradientSlider;
}

namespace Orvik::Document {

class PresetsUI;

class Adj_CurvesUI : public ToneAdjustmentPanel {
    Q_OBJECT
public:
    using ChannelMap = Adjustment_Curves::ChannelMap;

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
        QLabel* label_3 = nullptr;
        QComboBox* cbChannel = nullptr;
        QToolButton* btnSplineMode = nullptr;
        QToolButton* btnPenMode = nullptr;
        QPushButton* btnSmooth = nullptr;
        GUI::GradientWidget* frame = nullptr;
        GUI::CurvesWidget* curveBox = nullptr;
        GUI::RangeGradientSlider* slRange = nullptr;
        QToolButton* btnBlackPoint = nullptr;
        QToolButton* btnGrayPoint = nullptr;
        QToolButton* btnWhitePoint = nullptr;
        QToolButton* btnAddPoint = nullptr;
        QPushButton* btnAuto = nullptr;
        QPushButton* btnAutoOptions = nullptr;
    };

    explicit Adj_CurvesUI(AdjustLayer* layer);

    // With a non-identity composite every channel of the set gets a curve;
    // otherwise the identity curves go (the composite's first).
    static void normalizeCurves(std::uint32_t channels, ChannelMap& map);
    // The index of a channel's curve in the box and in the channel list.
    static int curveIndex(int channel, std::uint32_t channels);
    static QColor channelColour(int channel, qreal alpha);
    static int firstChangedChannel(const ChannelMap& map);

    const ChannelMap& curves() const { return working_; }
    const Form& form() const { return *form_; }

signals:
    void DefferedUpdateIfClipped();
    void ParamsToUICalled();

public slots:
    void OnChannelsChanged(int index);
    void OnCurvesBoxMode();
    void OnCurveBoxChanged(int curve);
    void OnCurveBoxUpdateBackground();
    void OnCurvesSliderChanged(int handle, float x);
    void OnEyeDropperBtns();
    void OnClickColor(Orvik::DataStorage::ColorExchange color, Orvik::IPoint p);
    void OnSelectColor(Orvik::DataStorage::ColorExchange color, Orvik::IPoint p);
    void OnReleaseColor();
    void OnAutoBtns();
    void OnGetAutoLevelsParams();

private:
    int adjustmentType() const override { return Adjustment::TypeCurves; }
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
    QString settingsPath() const override { return QStringLiteral("Filters/Parameters/Curves"); }

    void curvesToEditor();
    void showControls();
    void followEnds(const CurvesParams& c);
    void redrawBackground();
    int index(int channel) const { return curveIndex(channel, colourChannels()); }

    std::unique_ptr<Form> form_;
    ChannelMap working_;
    // The add-point eyedropper: the pressed image row, the tone and the
    // curve's output there at the press.
    std::int32_t pressRow_ = 0;
    float pressTone_ = 0.f;
    float pressOutput_ = 0.f;
};

} // namespace Orvik::Document
