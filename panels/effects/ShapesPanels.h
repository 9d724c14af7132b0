#pragma once
// The shapes layer panel and its two pages. Each page edits one working
// record (fill or stroke) in place and emits DefferedUpdate after every
// change that reaches it; the panel applies the records at once, each
// change through its own detach of the layer and its shape. One
// transaction "Shapes Layer Property" per panel; nothing is recorded as a
// command.

#include "document/layers/ShapesLayer.h"
#include "storage/Region.h"
#include "gui/BaseAutomationUI.h"

#include <array>
#include <memory>

class OrvikAngleParam;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace Orvik::GUI {
class ColorPalette;
class ColorWidget;
class GradientEdit;
class Param;
class RecentColors;
} // namespace Orvik::GUI

namespace Orvik::Document {

class WorkSpace;

// The comparisons the panel commits by.
bool shapeFillEqual(const ShapeFill& a, const ShapeFill& b);
bool shapeStrokeEqual(const ShapeStroke& a, const ShapeStroke& b);

// What both pages share: the colour area, mode switching and colour slots.
class ShapesPageBase : public BaseAutomationUI {
    Q_OBJECT
public:
    struct ColourForm {
        GUI::ColorWidget* bnSolidColor = nullptr;
        QLineEdit* solidEditHex = nullptr;
        GUI::ColorPalette* solidColorPalette = nullptr;
        GUI::RecentColors* solidRecentColors = nullptr;
        GUI::Param* opacity = nullptr;
        QLabel* label = nullptr;
    };
    const ColourForm& colourForm() const { return colour_; }
    // "#" then hexadecimal digits, or the digits alone; anything else black.
    static DataStorage::ColorExchange colourFromHex(const QString& text);

signals:
    void DefferedUpdate();

protected:
    explicit ShapesPageBase(const char* formClass);
    QString tr2(const char* text) const;
    // The colour grid of both pages into layout.
    QWidget* buildColourArea(QWidget* parent, const char* opacityName);
    void showColour(const DataStorage::ColorExchange& colour);
    // The record's colour and mode of the concrete page.
    virtual DataStorage::ColorExchange& recordColour() = 0;
    // Mode none/off to solid; true when it switched.
    virtual bool switchToSolid() = 0;
    void colourFinished(const DataStorage::ColorExchange& c);
    void colourChanged(const DataStorage::ColorExchange& c);
    void hexChanged(const QString& text);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void UpdateControls() = 0;

    ColourForm colour_;
    const char* formClass_;
};

class ShapesFillUI : public ShapesPageBase {
    Q_OBJECT
public:
    struct Form {
        QToolButton* rbFillNone = nullptr;
        QToolButton* rbFillSolidColor = nullptr;
        QToolButton* rbFillGradient = nullptr;
        QStackedWidget* swFillMode = nullptr;
        QToolButton* bnGrType = nullptr;
        QMenu* typeMenu = nullptr;
        QToolButton* bnGrReverse = nullptr;
        QCheckBox* chGrLayerAlign = nullptr;
        QCheckBox* chGrDither = nullptr;
        GUI::GradientEdit* gradientEdit = nullptr;
        GUI::Param* vGrScale = nullptr;
        OrvikAngleParam* vGrRotate = nullptr;
        GUI::Param* vGrSmooth = nullptr;
        GUI::Param* vGrOpacity = nullptr;
        QPushButton* bnDefaultsFill = nullptr;
    };
    explicit ShapesFillUI(ShapeFill* record);
    void Build();
    const Form& form() const { return form_; }
    const ShapeFill& initial() const { return initial_; }
    void UpdateControls() override;
    void UpdateModeButtons();

private slots:
    void Retranslate();
    void OnFillDefaults();
    void onTextChanged(const QString& text);
    void OnModeClicked();
    void OnGrEditChanged();
    void OnGrTypeChanged(QAction* action);
    void OnGrReverseChanged(bool on);
    void OnGrDitherChanged(bool on);
    void OnGrLayerAlignChanged(bool on);
    void OnGrScale(int v);
    void OnGrRotate(int v);
    void OnGrSmooth(int v);
    void OnOpacity(int v);
    void OnColorChanged(Orvik::DataStorage::ColorExchange color);
    void OnColorFinished(Orvik::DataStorage::ColorExchange color);

private:
    DataStorage::ColorExchange& recordColour() override { return record_->color; }
    bool switchToSolid() override;
    void dressTypeButton();

    ShapeFill* record_;
    ShapeFill initial_;
    Form form_;
};

class ShapesStrokeUI : public ShapesPageBase {
    Q_OBJECT
public:
    struct Form {
        QToolButton* rbStrokeNone = nullptr;
        QToolButton* rbStrokeSolidColor = nullptr;
        GUI::Param* vStrokeWidth = nullptr;
        QToolButton* bnStrokeCapStyle = nullptr;
        QToolButton* bnStrokeJoinStyle = nullptr;
        QToolButton* bnStrokeStyle = nullptr;
        QMenu* capMenu = nullptr;
        QMenu* joinMenu = nullptr;
        QMenu* styleMenu = nullptr;
        std::array<QToolButton*, 5> styleButtons{};
        QPushButton* bnDefaultsStroke = nullptr;
    };
    explicit ShapesStrokeUI(ShapeStroke* record);
    void Build();
    const Form& form() const { return form_; }
    const ShapeStroke& initial() const { return initial_; }
    void UpdateControls() override;
    void UpdateModeButtons();

private slots:
    void Retranslate();
    void OnStrokeDefaults();
    void OnModeClicked();
    void OnColorChanged(Orvik::DataStorage::ColorExchange color);
    void OnColorFinished(Orvik::DataStorage::ColorExchange color);
    void OnOpacity(int v);
    void OnStrokeStyleChanged();
    void OnStrokeCapStyleChanged(QAction* action);
    void OnStrokeJoinStyleChanged(QAction* action);
    void onTextChanged(const QString& text);
    void OnStrokeWidthChanged(int v);

private:
    DataStorage::ColorExchange& recordColour() override { return record_->color; }
    bool switchToSolid() override;

    ShapeStroke* record_;
    ShapeStroke initial_;
    Form form_;
};

// The two pages of a fill-and-stroke panel over the working records they
// edit; shared by the shapes and the text-on-path panel.
class ShapesPages {
public:
    ShapesPages();
    ~ShapesPages();
    ShapesPages(const ShapesPages&) = delete;
    ShapesPages& operator=(const ShapesPages&) = delete;

    ShapesFillUI* fillPage() const { return fillPage_.get(); }
    ShapesStrokeUI* strokePage() const { return strokePage_.get(); }
    // The form into panel: tabs "Fill" and "Stroke", "Fill" current.
    QTabWidget* Build(QWidget* panel);
    // Whether the records differ from what the pages started with.
    bool ChangedFrom(const ShapeFill& fill, const ShapeStroke& stroke) const;
    // Ends the panel's transaction once: a commit when ok and changed, else a rollback.
    static void Finish(WorkSpace*& workspace, bool ok, bool changed);

    ShapeFill fill;
    ShapeStroke stroke;

private:
    std::unique_ptr<ShapesFillUI> fillPage_;
    std::unique_ptr<ShapesStrokeUI> strokePage_;
};
void retranslateShapesTabs(QTabWidget* tabs);

class ShapesLayerUI : public BaseAutomationUI {
    Q_OBJECT
public:
    explicit ShapesLayerUI(ShapesLayer* layer);
    ~ShapesLayerUI() override;

    ShapesFillUI* fillPage() const { return pages_.fillPage(); }
    ShapesStrokeUI* strokePage() const { return pages_.strokePage(); }
    QTabWidget* tabs() const { return tabs_; }
    ShapesLayer* editedLayer() const { return edited_; }
    // The area the last application invalidated (document coordinates).
    const DataStorage::Region& lastDirty() const { return lastDirty_; }

public slots:
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidateFS();
    void Retranslate();

private:
    ShapesPages pages_;
    ShapesLayer::BufferMgr cache_;
    WorkSpace* workspace_ = nullptr;
    ShapesLayer* layer_ = nullptr;
    ShapesLayer* edited_ = nullptr;
    ShapesLayer::sDataHolder* holder_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DataStorage::Region lastDirty_;
    bool accepted_ = false;
};

} // namespace Orvik::Document
