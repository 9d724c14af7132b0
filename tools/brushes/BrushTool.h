#pragma once
// The one tool object behind the five masking brushes. The main window
// switches it between the kinds by setting toolId (6 Magic, 7 Restore,
// 8 Erase opacity, 9 Blur, 10 Desaturation Brush); the controls shown, the
// keys written and the defaults follow the id at the moment of each call.
// Every control exists twice, in the options panel and in the right-click
// pop-up, and the two follow the parameter record.

#include "tools/base/ThreadTool.h"

#include <QPointer>

#include <functional>
#include <memory>

class OrvikDualParam;
class OrvikParam;
class OrvikParamDouble;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QToolButton;
class colorButton;

namespace Orvik {

class DataUtils;
struct BrushStroke;

class BrushTool : public ThreadTool {
    Q_OBJECT
public:
    enum Kind { kMagic = 6, kRestore = 7, kErase = 8, kBlur = 9, kDesaturation = 10 };
    // Magic Brush modes.
    enum Mode { kClean = 1, kRepair = 2, kCalculate = 3 };

    struct sParams {
        std::int32_t penOpacity = 100; // percent, Restore, Erase and Desaturation
        double blurRadius = 1.5;
        bool sampling = false;         // Erase limited to colours near the first point's
        std::int32_t tolerance = 20;   // percent
        bool erasedecont = false;      // sampled Erase also writes colours back
        std::int32_t mode = kCalculate;
        std::int32_t transition = 90;
        std::int32_t threshold = 10;
        std::int32_t alphaPower = 0;   // "Sensitivity"
        bool decont = false;           // "Foreground Recovery"
        std::int32_t recovery = 50;    // percent
        std::int32_t recoveryColor = 0; // packed ARGB; alpha 0: none
        bool useLab = false;
        bool useWeight = false;
    };

    // The controls of the panel or the pop-up.
    struct Controls {
        OrvikParam* strength = nullptr;
        OrvikParamDouble* blurRadius = nullptr;
        QFrame* samplingFrame = nullptr;
        QCheckBox* sampling = nullptr;
        OrvikParam* tolerance = nullptr;
        QFrame* magicFrame = nullptr;
        QCheckBox* useLab = nullptr;
        QCheckBox* useWeights = nullptr;
        QButtonGroup* modes = nullptr;
        QToolButton* clean = nullptr;
        QToolButton* calculate = nullptr;
        QToolButton* repair = nullptr;
        QGroupBox* fineTuning = nullptr;
        OrvikDualParam* keepDrop = nullptr;
        OrvikParam* sensitivity = nullptr;
        QGroupBox* recoveryGroup = nullptr;
        colorButton* recoveryColor = nullptr;
        OrvikParam* recoveryStrength = nullptr;
    };

    explicit BrushTool(bool secondView = false, QObject* parent = nullptr);
    ~BrushTool() override;

    const sParams& params() const { return params_; }
    // The Keep/Drop block of the main window ("OptionsStep3", holding a
    // horizontal layout "iconLayout") and its data holder; neither is owned.
    void setOptionsBlock(QWidget* block) { optionsBlock_ = block; }
    QWidget* optionsBlock() const { return optionsBlock_; }
    void setDataUtils(DataUtils* data) { dataUtils_ = data; }
    DataUtils* dataUtils() const { return dataUtils_; }
    // Null while the panel or the pop-up does not exist.
    const Controls* controls(bool popup) const;

    void setMode(int mode);

    void getToolParameters(Orvik::ToolParameterMap& map) override;
    void setToolParameters(const Orvik::ToolParameterMap& map) override;
    QWidget* CreateParamsUI() override;
    QWidget* CreateContextUI() override;
    void DetachWindow() override;
    void DrawOne(const StrokeEvent& press) override;
    void DrawPair(const StrokeEvent& earlier, const StrokeEvent& later) override;
    void Apply(int toolId) override;

    // The state of the current (or last) stroke.
    BrushStroke& stroke() { return *stroke_; }
    // Stroke start, after the copies of the edited layer are in place:
    // the tip, the strength and the per-kind intermediates. GUI thread.
    void prepareStroke(int kind, const DPoint& firstPoint);

public slots:
    void setPenOpacity(int n);
    void setBlurRadius(double n);
    void setSampling(bool x);
    void setTolerance(int x);
    void setEraseDecont(bool x);
    void setThresholds(int thresh, int trans);
    void setAlphaPower(int power);
    void setDecont(bool x);
    void setRecovery(int x);
    void setRecoveryColor(int x);
    void setMagicLab(bool x);
    void setMagicWeight(bool x);

signals:
    void pickerClicked(QAbstractButton* pickButton);
    void weightsToggled(bool checked);

protected slots:
    void modeChanged();
    void setDefaults() override;
    void getRecoveryColor();
    void AcceptContextUI(bool ok) override;
    void Retranslate() override;
    void SignalFromWorkThread(int tag, const void* userData) override;

private slots:
    void emitPicker();

private:
    Controls& controlsOf(bool popup) { return popup ? popupControls_ : panelControls_; }
    void buildControls(QWidget* parent, Controls& c, bool popup);
    void insertControls(QVBoxLayout* layout, Controls& c);
    void connectControls(Controls& c, bool popup);
    void retranslate(Controls& c);
    void applyVisibility(Controls& c);
    void showMode(Controls& c);
    // Calls f with the controls of the panel and of the pop-up that exist.
    template <class F>
    void forEachControls(F f)
    {
        if (paramsUI() && panelControls_.strength)
            f(panelControls_);
        if (contextUI() && popupControls_.strength)
            f(popupControls_);
    }

    // Stroke engine (BrushToolStroke.cpp) and its GUI side (BrushToolHandOff.cpp).
    void tilePass(const IRect& tileRect, const std::function<void(const IRect&)>& compute);
    void magicTile(const IRect& rect);
    void beginStroke(const StrokeEvent& press);
    void updateLayer();
    void endStroke(bool cancelled);
    void releaseStroke();

    sParams params_;
    sParams saved_;
    std::unique_ptr<BrushStroke> stroke_;
    QPointer<QWidget> optionsBlock_;
    DataUtils* dataUtils_ = nullptr;
    Controls panelControls_;
    Controls popupControls_;
};

} // namespace Orvik
