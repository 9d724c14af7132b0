#pragma once
// The edge-refinement panel: its form, a tool bar with the three refine
// pens and the hand and zoom tools, and a top bar with the pen size and
// hardness, the marks' visibility, undo, redo, OK and Cancel. The pens'
// marks and their history live in ToolUtils.

#include "masking/refine/RefineParams.h"
#include "masking/refine/ToolUtils.h"
#include "tools/base/SelectionOutline.h"
#include "view/MoveTool.h"
#include "view/ZoomTool.h"

#include "storage/DataChannel.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class OrvikParam;
class PowerParam;
class QCheckBox;
class QLabel;
class QToolButton;
class Ui_RefineEdgeUIClass;

namespace Orvik {

class DataUtils;

namespace DataStorage {
class ProgressData;
}

namespace ns_RefineEdge {
class calcThread;
}

namespace GUI {
class ContextUiEvent;
class PopupSlider;
} // namespace GUI

namespace DataView {
class AbstractTool;
class ImageWindow;
} // namespace DataView

class RefineEdgeUI : public QWidget {
    Q_OBJECT
public:
    struct ToolEntry {
        DataView::AbstractTool* tool = nullptr;
        QToolButton* button = nullptr;
    };

    explicit RefineEdgeUI(QWidget* parent = nullptr);
    ~RefineEdgeUI() override;

    // Binds the panel to the window's data and image window for one opening:
    // opens the transaction "Refine" and starts the calculation.
    void OnConnect(DataUtils* data, DataView::ImageWindow* window);
    // accepted: commit the transaction, else roll the document back.
    void OnDisconnect(bool accepted);
    bool isConnected() const { return dataUtils != nullptr; }
    ns_RefineEdge::calcThread& calculation() { return *thread; }
    bool calculationIdle() const { return calcIdle.load(); }
    const ns_RefineEdge::calcParams& lastAppliedParams() const { return appliedParams; }
    // How long the waits sleep between looks at the calculation.
    void setPollInterval(std::chrono::milliseconds interval) { poll = interval; }
    // Waits for the calculation (and its finished handler); cancel: end it
    // without a result first.
    void waitForCalc(bool cancel);

    QWidget* toolBarWidget() const { return toolBar; }
    QWidget* topBarWidget() const { return topBar; }
    Ui_RefineEdgeUIClass& form() { return *ui; }
    ToolUtils& brushTools() { return tools; }
    const std::map<int, ToolEntry>& toolEntries() const { return toolMap; }

    // Feather in tenths, halves rounded up, as the record and settings keep it.
    static int featherTenths(double feather);

    // The rows and the data choice to and from a parameter record (the
    // stroke fields are the marks', not the rows').
    void setParams(const ns_RefineEdge::calcParams& params);
    ns_RefineEdge::calcParams readParams() const;
    // The group "RefineEdge": parameters and view mode (a stored 7 reads
    // as 0); settings: the group, by default under the application's root.
    void readSettings(const SettingsGroupRW* settings = nullptr);
    void writeSettings(const SettingsGroupRW* settings = nullptr) const;
    int currentViewMode() const { return viewMode; }

    bool canUndo() const { return tools.canUndo(); }
    bool canRedo() const { return tools.canRedo(); }
    // The main window's brush-size keys: the active pen's size by step.
    void changeToolSize(int step);

    // Top-bar parts, for the host and tests.
    GUI::PopupSlider* sizeSlider() const { return topSize; }
    GUI::PopupSlider* hardSlider() const { return topHard; }
    QLabel* sizeLabel() const { return topSizeLabel; }
    QLabel* hardLabel() const { return topHardLabel; }
    QCheckBox* strokeBox() const { return topShowStroke; }
    QToolButton* currentToolButton() const { return topCurrentTool; }
    QToolButton* undoButton() const { return topUndo; }
    QToolButton* redoButton() const { return topRedo; }
    QWidget* contextPopup() const { return contextUI; }
    PowerParam* contextSizeRow() const { return contextSize; }
    OrvikParam* contextHardRow() const { return contextHard; }
    QCheckBox* contextShowBox() const { return contextShow; }

signals:
    void Dlg_closed(bool accepted);

public slots:
    void paramChanged();
    void runFinished();
    void channelChanged();
    void OnViewModeChanged(int mode);
    void on_btnDefault_clicked();
    void zoomFitToView();
    void zoomScaleToOne();
    void on_btnBox_accepted();
    void on_btnBox_rejected();
    void showClicked(bool checked);
    void showChanged(bool painting);
    void Retranslate();
    void toolBtnClicked(bool checked, int toolId = -1);
    void toolSizeChanged(int value);
    void toolHardChanged(int value);
    void toolUndoRedoChanged(bool recalc = true);
    void checkUndoRedo();
    void doUndo();
    void doRedo();
    void ExecContextUI();
    void AcceptContextUI(bool accepted);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // The window the panel works in while connected (none: tools do nothing).
    void bindWindow(DataView::ImageWindow* window) { imageWindow = window; }
    DataView::ImageWindow* boundWindow() const { return imageWindow; }
    void setMarksVisible(bool visible);

private:
    void buildToolBar();
    void buildTopBar();
    void setupParamRows();
    void applyHardness(int value);
    bool hasDocument() const;
    void applyViewMode(int mode);
    void startCalc();
    void waitUntilIdle();
    void removeProgressWidget();
    void installFilters(bool on);

    ToolUtils tools;
    DataView::MoveTool moveTool;
    DataView::ZoomTool zoomTool;
    std::map<int, ToolEntry> toolMap;
    std::unique_ptr<Ui_RefineEdgeUIClass> ui;
    QPointer<QWidget> toolBar;
    QPointer<QWidget> topBar;
    DataView::ImageWindow* imageWindow = nullptr;
    int viewMode = 0;
    SelectionOutlineHider outline;

    DataStorage::DataChannel savedMask;
    DataStorage::DataChannel savedSelection;
    bool selectionPresent = false;
    std::atomic<bool> calcIdle{true};
    bool closing = false;
    bool switchingData = false; // channelChanged is replacing the thread's input
    // runFinished is on the stack; a marks change reached meanwhile (its
    // document edits process events) is left to the handler's follow-up.
    bool inFinished = false;
    bool changeDeferred = false;
    ns_RefineEdge::calcParams appliedParams;
    std::unique_ptr<ns_RefineEdge::calcThread> thread;
    DataUtils* dataUtils = nullptr;
    QPointer<QWidget> progressBar;
    IPoint layerOffset{0, 0};
    IPoint maskOffset{0, 0};
    IPoint selectionOffset{0, 0};
    std::uint32_t selectionId = 0;
    std::chrono::milliseconds poll{50};

    GUI::PopupSlider* topSize = nullptr;
    GUI::PopupSlider* topHard = nullptr;
    QLabel* topSizeLabel = nullptr;
    QLabel* topHardLabel = nullptr;
    QCheckBox* topShowStroke = nullptr;
    QToolButton* topCurrentTool = nullptr;
    QToolButton* topUndo = nullptr;
    QToolButton* topRedo = nullptr;
    QToolButton* topOk = nullptr;
    QToolButton* topCancel = nullptr;

    // The brush pop-up and the values it restores on Escape.
    QPointer<QWidget> contextUI;
    QPointer<GUI::ContextUiEvent> contextFilter;
    PowerParam* contextSize = nullptr;
    OrvikParam* contextHard = nullptr;
    QCheckBox* contextShow = nullptr;
    int savedSize = 0;
    int savedHard = 0;
};

} // namespace Orvik
