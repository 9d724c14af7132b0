#pragma once
// The edit cycle every layer-effect panel shares. `start` opens one
// workspace transaction "Layer Effect Options"; every effective control
// change edits the effect inside a detached copy of the layer at once (live
// preview); `accept(true)` with a real change records "SetLayerEffectParams"
// and then commits one undo state, anything else rolls the document back.
// A kind builds its rows with the form helpers below and reaches its own
// parameter record through `modify`.

#include "color/ColorExchange.h"
#include "document/effects/EffectsContour.h"
#include "gui/BaseAutomationUI.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class OrvikAngleParam;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace Orvik::GUI {
class ColorWidget;
class Param;
} // namespace Orvik::GUI

namespace Orvik::Document {

class Layer;
class LayerCombiner;
class LayerEffect;
class WorkSpace;

class EffectPanel : public BaseAutomationUI {
    Q_OBJECT
public:
    // The controls the frame knows; a kind's own rows live in its class.
    struct FrameForm {
        QLayout* outer = nullptr;
        QGroupBox* groupBox_DropShadow = nullptr;
        QVBoxLayout* rows = nullptr;
        QLabel* label = nullptr;
        QComboBox* cbBlendMode = nullptr;
        QLabel* label_Color = nullptr;
        GUI::ColorWidget* swatch = nullptr;
        GUI::Param* slOpacity = nullptr;
        QLabel* label_2 = nullptr;
        QComboBox* cbContour = nullptr;
        QCheckBox* chkAntialias = nullptr;
        GUI::Param* slNoise = nullptr;
        QFrame* line = nullptr;
        QPushButton* btnDefault = nullptr;
    };

    EffectPanel(Layer* layer, int index, QWidget* parent);
    ~EffectPanel() override;

    const FrameForm& frame() const { return frame_; }
    Layer* layer() const { return layer_; }
    int effectIndex() const { return index_; }
    WorkSpace* workspace() const { return workspace_; }
    // Null until the first effective change.
    Layer* editedLayer() const { return editedLayer_; }
    // The effect the widgets show: the document's copy once edited.
    const LayerEffect* currentEffect() const;
    const EffectsContour& startContour() const { return startContour_; }

    // The name a contour is shown and compared by: the text after the first
    // '=' (up to a next '=') when there is one, else the whole name.
    static QString contourDisplayName(const QString& name);

public slots:
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Orvik::DataStorage::ColorExchange color);
    void OnContourChanged(int index);
    void OnAntialiasChanged(bool on);
    void OnNoiseChanged(int value);
    void OnDefaultPressed();

protected:
    using Test = std::function<bool(const LayerEffect&)>;
    using Setter = std::function<void(LayerEffect&)>;

    // ---- what a kind supplies
    // The kind's colour and contour inside an effect of the kind (null
    // contour: the kind has none).
    virtual DataStorage::ColorExchange& colourOf(LayerEffect& effect) const = 0;
    virtual EffectsContour* contourOf(LayerEffect& effect) const = 0;
    // A fresh combiner with the kind's default mode and opacity.
    virtual LayerCombiner* newDefaultCombiner() const = 0;
    // Whether effect holds the kind's defaults; resets it to them.
    virtual bool isDefault(const LayerEffect& effect) const = 0;
    virtual void setDefaults(LayerEffect& effect) const = 0;
    // Sets the kind's rows from effect (signals are blocked).
    virtual void showOwn(const LayerEffect& effect) = 0;
    // The kind's controls, for the blocker of ParamsToUI.
    virtual QList<QObject*> ownControls() const = 0;
    // Whether a control change asks the workspace to process the gathered
    // changes at once (the overlay leaves them to the next processing).
    virtual bool processesChangesAtOnce() const { return true; }

    // ---- form helpers, in row order
    // The group box with the blend-mode, colour and opacity rows.
    void beginForm(const char* formClass, const char* title, const char* swatchName, bool gridOuter,
                   const char* groupName = "groupBox_DropShadow");
    GUI::Param* addParam(const char* name, const char* text);
    OrvikAngleParam* addAngle(const char* name, const char* text);
    QCheckBox* addCheck(const char* name, const char* text);
    // The contour box and the hidden "Anti-aliased" box.
    void addContourRows();
    GUI::Param* addNoise();
    // A labelled combo box row.
    QComboBox* addCombo(const char* name, const char* labelName, const char* text);
    // The line, the Default button and the frame's connections; Default
    // acts on the press instead of the click when asked.
    void endForm(bool defaultOnPress = false);
    QString tr2(const char* text) const;
    // For kinds that lay out their own form: set the frame's controls
    // they have (the rest stay null) before endForm.
    FrameForm& frameForEdit() { return frame_; }
    void setFormClass(const char* formClass);
    // The frame's swatch set-up (click opens the dialog, no clearing, the
    // style's frame colour).
    static void setUpSwatch(GUI::ColorWidget* swatch);
    // Called by start before the record is shown.
    virtual void starting(const LayerEffect&) {}

    // The single path of every control change.
    void ModifyParams(const Test& test, const Setter& setter);
    template <class E, class T, class S> void modify(T test, S setter)
    {
        ModifyParams([&](const LayerEffect& e) { return test(static_cast<const E&>(e).params); },
                     [&](LayerEffect& e) { setter(static_cast<E&>(e).params); });
    }
    // Makes sure the detached layer exists; false when the layer or the
    // effect is gone (then nothing changes).
    bool PrepareLayerEdit();
    void ParamsToUI(const LayerEffect& effect);

private:
    // The combiner of effect, created with the kind's defaults first when
    // it has none, detached for writing.
    LayerCombiner* combinerForEdit(LayerEffect& effect) const;

    FrameForm frame_;
    const char* formClass_ = "";
    WorkSpace* workspace_ = nullptr;
    Layer* layer_ = nullptr;
    int index_ = -1;
    Layer* currentLayer_ = nullptr;
    Layer* editedLayer_ = nullptr;
    EffectsContour startContour_;
    bool started_ = false;
    bool accepted_ = false;
};

// The layer effect at index of layer, or null.
const LayerEffect* effectAt(const Layer* layer, int index);

// Fills the document model's panel table with this folder's panels and the
// layer panels (shapes, text on a path, smart object).
void registerEffectPanels();

} // namespace Orvik::Document
