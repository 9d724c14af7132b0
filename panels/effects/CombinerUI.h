#pragma once
// The blending options of one layer: blend mode, opacity, fill opacity,
// the colour channels it blends into and its blend-if ranges. One edit
// cycle per panel: `start` opens "Blend Property"; `accept(true)` with a
// change records "SetLayerBlendParams" with only the parts that changed,
// then commits; anything else rolls back. Each change writes into a copy of
// the combiner or ranges whenever a render still holds the last ones.

#include "gui/BaseAutomationUI.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

namespace Orvik {
class SettingsGroupRW;
}
namespace Orvik::GUI {
class Param;
class RangeGradientSlider;
} // namespace Orvik::GUI

namespace Orvik::Document {

class Layer;
class LayerCombiner;
class LayerCombinerFilter;
class WorkSpace;

// Writes "Set": the names of the channels in *set, lowest id first,
// joined by '|' (empty for an empty set).
void saveChannelSet(const std::uint32_t* set, SettingsGroupRW& group);

class CombinerUI : public BaseAutomationUI {
    Q_OBJECT
public:
    struct Form {
        QComboBox* cbBlendMode = nullptr;
        GUI::Param* slOpacity = nullptr;
        GUI::Param* slFill = nullptr;
        std::array<QCheckBox*, 4> channels{};
        GUI::RangeGradientSlider* slThisLayer = nullptr;
        GUI::RangeGradientSlider* slUnderLayer = nullptr;
        QLabel* vThisLayerMin = nullptr;
        QLabel* vThisLayerMax = nullptr;
        QLabel* vUnderLayerMin = nullptr;
        QLabel* vUnderLayerMax = nullptr;
    };

    explicit CombinerUI(Layer* layer, QWidget* parent = nullptr);
    ~CombinerUI() override;

    const Form& form() const { return form_; }
    Layer* editedLayer() const { return editedLayer_; }

    // The scene-graph change code of a mode change: -4 when exactly one
    // side is Pass Through, else -3 when exactly one is Dissolve, else -2.
    static int modeChangeCode(int oldMode, int newMode);
    // "%1" for equal values, else "%1 / %2".
    static QString rangeText(int first, int second);

public slots:
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnFillChanged(int value);
    void OnChannelsChanged();
    void OnCombinerFilterChanged();

private:
    bool editable() const;
    int defaultMode() const;
    bool PrepareLayerEdit();
    bool PrepareCombinerEdit();
    bool PrepareFilterEdit();
    void ShowRangeValues(QLabel* lower, QLabel* upper, const std::uint8_t values[4]);

    Form form_;
    Layer* layer_ = nullptr;
    WorkSpace* workspace_ = nullptr;
    Layer* currentLayer_ = nullptr;
    Layer* editedLayer_ = nullptr;
    const LayerCombiner* currentCombiner_ = nullptr;
    LayerCombiner* editedCombiner_ = nullptr;
    const LayerCombinerFilter* currentFilter_ = nullptr;
    LayerCombinerFilter* editedFilter_ = nullptr;
};

} // namespace Orvik::Document
