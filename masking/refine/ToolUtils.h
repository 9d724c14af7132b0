#pragma once
// The marks of the edge-refinement dialog and the tools that paint them:
// two 8-bit planes (red and blue) shown over the image as overlays, three
// pens with their sizes and hardness, the stroke thread that rasterises the
// pens' strokes, and the history of mark states with undo and redo. After
// every finished stroke, undo or redo, UndoRedoChanged tells the dialog to
// hand the current marks and their state id to its calculation.

#include "masking/refine/PenEffect.h"
#include "masking/refine/StrokeHistory.h"
#include "storage/DataPalette.h"
#include "storage/DataPyramid.h"
#include "view/PenTool.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <mutex>

namespace Orvik {

class SettingsGroupRW;

namespace DataView {
class ImageWindow;
}

struct PenSettings {
    std::int32_t sizeMin = 10;
    std::int32_t sizeMax = 3000;
    std::int32_t size = 100;
    std::int32_t hardMin = 0;
    std::int32_t hardMax = 100;
    std::int32_t hard = 80;
};

class ToolUtils : public QObject, public PenMarksOwner {
    Q_OBJECT
public:
    // Tool ids of the dialog's tool bar; the first three are the pens.
    enum ToolId : int { MinusTool = 100, PlusTool = 101, EraseTool = 102, HandTool = 103, ZoomTool = 104 };
    // Pen codes of the stroke records.
    enum PenCode : int { ErasePen = 0, RedPen = 1, BluePen = 3 };

    // settings: the group the pens are kept in; by default "RefineTools"
    // under the application's settings root (none without the application).
    explicit ToolUtils(QObject* parent = nullptr, const SettingsGroupRW* settings = nullptr);
    ~ToolUtils() override;

    void attachToWindow(DataView::ImageWindow* window);
    void detachFromWindow(DataView::ImageWindow* window);
    // New empty marks of the size and a fresh history (none for an empty size).
    void resetMarks(ISize size);

    void pushHistory() override;
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool hasHistory() const;
    MarkSnapshot currentMarks() const;
    std::int32_t currentStateId() const;

    void selectPen(int toolId);
    PenSettings& penSettings(int toolId);
    int currentPenId() const;
    int currentPenCode() const { return penCode_; }

    // Stops the stroke thread and waits for it; nothing when it does not run.
    void stopProcess();

    DataStorage::DataPyramid& redMarks() override { return red_; }
    DataStorage::DataPyramid& blueMarks() override { return blue_; }
    DataView::PenTool& penTool() { return penTool_; }
    ToolProcess& strokeThread() { return *thread_; }
    PenEffect& penEffect() { return *effect_; }
    bool strokesVisible() const { return strokesVisible_; }
    void setStrokesVisible(bool visible) { strokesVisible_ = visible; }
    double overlayOpacity() const { return opacity_; }

public slots:
    void pen_key_pressed(bool pressed, QPointF point);
    void pen_mouse_moved(QPointF from, QPointF to);

signals:
    void UndoRedoChanged();
    void strokeVisibleChanged(bool visible);

private:
    void readSettings();
    void writeSettings();
    void restore(const MarkSnapshot& snapshot);

    std::unique_ptr<ToolProcess> thread_;
    std::unique_ptr<PenEffect> effect_;
    DataStorage::PaletteRef redPalette_;
    DataStorage::PaletteRef bluePalette_;
    DataStorage::DataPyramid red_;
    DataStorage::DataPyramid blue_;
    std::unique_ptr<StrokeHistory> history_;
    mutable std::mutex historyMutex_;
    PenSettings pens_[3]; // red, blue, erase
    int penCode_ = BluePen;
    DataView::PenTool penTool_;
    bool strokesVisible_ = true;
    double opacity_ = 0.6;
    std::unique_ptr<SettingsGroupRW> settings_;
};

} // namespace Orvik
