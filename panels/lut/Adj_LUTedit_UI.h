#pragma once
// The LUT editor: a modal dialog that makes or edits a colour LUT as three
// tone curves (its 1D part) and a polar node grid (its 3D part) and shows
// it on a sample of the document. Every edit is published into the caller's
// LUT description after a 50 ms pause and announced by DefferedUpdate; the
// endings that keep the LUT publish a pending edit at once. Any ending but a
// stored "OK" puts the caller's initial LUT back.

#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/lut/PolarView.h"
#include "storage/DataPyramid.h"
#include "storage/Geometry.h"
#include "storage/HistogramData.h"
#include "view/EyeDropperTool.h"
#include "view/MoveTool.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class colorButton;

namespace Orvik::GUI {
class CurvesWidget;
class GeneralSlider;
class GradientWidget;
class RangeGradientSlider;
} // namespace Orvik::GUI
namespace Orvik::DataView {
class ImageWindow;
}

// The dialog's widgets by their object names.
struct Ui_Adj_LUTedit_UIClass {
    QTabWidget* tabWidget;
    QWidget *tabCurves, *tabCube, *tabTextes;
    QWidget* frame;
    Orvik::GUI::CurvesWidget* curveBox;
    Orvik::GUI::RangeGradientSlider* slRange;
    PolarView* framePolarView;
    QWidget* wCurrentHandle;
    QLabel* labelZOffNum;
    QSpinBox* sboxZOff;
    Orvik::GUI::GeneralSlider* sldrZOff;
    QLabel *label_11, *label_9, *label_10, *label_7, *labelFName, *label_8, *label_5, *label, *label_2;
    QPlainTextEdit* textComment;
    QLineEdit *lineCopyrt, *lineCreated, *lineFName, *lineTitle;
    QComboBox* cboxFormat;
    QCheckBox *radio1D, *radio3D;
    QStackedWidget* stackedWidget;
    QWidget *pageCurves, *pageCube, *page;
    QCheckBox* chkAllChs;
    QComboBox* cbChannel;
    QPushButton *btnReset1D, *btnRestore1D, *btnDeselect, *btnSelectAll, *btnSaveHald, *btnReset3D,
        *btnRestore3D;
    QComboBox *cboxCSpace, *cboxGridSize, *cboxHaldLevel, *cboxCubeList, *cbSampleZoom;
    QGroupBox *methodBox, *grpQuality;
    QRadioButton *radioTrilinear, *radioTetrahedral;
    QLabel *label_3D_hald, *label_3, *labelHaldSize, *label_1D, *label_1D_size, *label_3D, *label_3D_size;
    QSpinBox *sboxCurveSize, *sboxCubeSize;
    QSlider *sldrCurveSize, *sldrCubeSize;
    QWidget* frame_2;
    Orvik::DataView::ImageWindow* viewSample;
    QFrame *line_sample_T, *line_sample_L, *line_sample_R, *line_bottom;
    QLabel *labelRColor, *labelOrigin;
    QCheckBox* checkBefore;
    colorButton *currentOrigin, *currentRColor;
    QToolButton *btnSampleEyedrop, *btnSampleHandTool;
    QPushButton *btnSaveAs, *btnCancel, *btnSave;

    void setupUi(QDialog* dialog);
};

// Queues a size adjustment of every widget shown inside the dialog and of
// its grandparent (the floating dock that carries the dialog).
class ShowAdjustFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace Orvik::Document::LutSaving {
struct EditorFields;
}

class Adj_LUTedit_UI : public QDialog {
    Q_OBJECT
public:
    class PreviewThread;
    using Params = Orvik::Document::Adjustment_LUT3D::sParams;
    using LUT = Orvik::Document::cLUT_1D3_3D;
    using CurveState = Orvik::DataStorage::CurvesLUT_Base::Curve;
    using CurveMap = Orvik::Document::Adjustment_Curves::ChannelMap;

    Adj_LUTedit_UI(bool isNew, QWidget* parent = nullptr);
    ~Adj_LUTedit_UI() override;
    // Escape's ending: the caller gets its initial LUT back, as by Cancel.
    void reject() override;

    void loadLUT(Params& description, const Orvik::DataStorage::PixelPlane& sample);

    // For the dock, the saving code and the tests.
    Ui_Adj_LUTedit_UIClass& form() { return ui; }
    bool isReady() const { return ready; }
    const LUT& working() const { return *workingLUT; }
    const CurveMap& curveStates() const { return curves; }
    int parsedModel() const { return parsedColorModel; }
    bool updatePending() const { return updateTimer.isActive(); }
    const Orvik::DataStorage::DataPyramid& preview() const { return previewPyramid; }
    static bool lutsEqual(const LUT& a, const LUT& b);
    static QColor channelColor(int id, qreal alpha);
    static std::vector<std::pair<float, float>> curvePointsFromTable(const std::vector<float>& table,
                                                                     float scale, float offset);
    // The preview worker and its two flags, for the tests and the benchmark.
    PreviewThread& previewWorker() { return *previewThread; }
    bool previewBusy() const { return busy; }
    bool previewRestartPending() const { return restartPending; }
    // The pyramid level the preview is computed on at zoom (of levels).
    static int previewLevel(double zoom, int levels);
    // What the saving code takes from the dialog's fields.
    Orvik::Document::LutSaving::EditorFields editorFields() const;
    // Curve table size and its slider position.
    static int curveSliderOf(int size);
    static int curveSizeOf(int slider);

Q_SIGNALS:
    void DefferedUpdate();

public Q_SLOTS:
    void OnFormatChanged(int idx, bool doEmit = true);
    void OnDatasetChanged(bool btn1D, bool doEmit = true);
    void on_btnReset1D_clicked();
    void on_btnRestore1D_clicked();
    void on_btnReset3D_clicked();
    void on_btnRestore3D_clicked();
    void on_btnSave_clicked();
    void on_btnCancel_clicked();
    void on_btnSaveAs_clicked();
    void on_btnSaveHald_clicked();
    void OnChannelsChanged(int index);
    void OnCurveBoxChanged(int curve);
    void OnCurveBoxResized();
    void OnCurvesSliderChanged(int handle, float x);
    void OnCubeGridChanged();
    void OnCurrNodeChanged();
    void OnDefferedUpdate();
    void zoomSample(int zoomVal = -1);
    void OnEyeDropMoved(Orvik::DataStorage::ColorExchange color, Orvik::IPoint pt, bool mousePressed);
    void viewAreaChanged();
    void previewFinishEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finishLoading(const Orvik::DataStorage::PixelPlane& sample);
    void restoreCallerLUT();
    void abandonEdits();
    void syncCubeSize(int v);
    void onCurveSizeChanged(int v);
    void onCurveSliderMoved(int s);
    void onQualityChosen(int index);
    void onHaldLevelChosen(int index);
    void onColorModelChosen(int index);
    void onGridSizeChosen(int index);
    void selectViewItems();
    void startUpdate();
    void rebuild1D();
    void rebuild3D();
    // Curves page.
    void curvesFromLUT();
    void curvesToWidget();
    void syncChannelControls();
    int curveIndex(int id) const;
    void computeHistograms(const Orvik::DataStorage::PixelPlane& sample);
    void updateHistogram();
    void applyCurveToBox(int id, const CurveState& state);
    static bool isIdentity(const CurveState& s);
    QColor showSampleColor(const Orvik::IPoint& pt, const Orvik::DataStorage::DataPyramid& pyramid,
                           colorButton* swatch, QLabel* label);
    void stopPreview();
    void endPreviewRun();
    void publishPending();

    Ui_Adj_LUTedit_UIClass ui;
    bool isNew;
    bool libraryNameValid = false;
    bool initialTrilinear = false;
    LUT::ptr_t initialLUT;
    LUT::ptr_t workingLUT;
    LUT::ptr_t publishedLUT;
    Params* caller = nullptr;
    int parsedColorModel = 0;
    PolarView::Grid parsedGrid;
    bool ready = false;
    bool finished = false;
    int currentChannel = 2;
    CurveMap curves;
    std::map<int, int> curveIndexByChannel;
    bool dirty1D = false;
    std::vector<Orvik::DataStorage::HistogramData::Histogram> histograms;
    std::map<int, QImage> histogramImages;
    bool dirty3D = false;
    QTimer updateTimer;
    bool savedScrollPastEdges = false;
    Orvik::DataStorage::DataPyramid beforePyramid;
    Orvik::DataStorage::DataPyramid previewPyramid;
    Orvik::DataStorage::PixelPlane samplePlane;
    Orvik::DataView::EyeDropperTool eyedropper;
    Orvik::DataView::MoveTool handTool;
    bool retryScheduled = false;
    std::unique_ptr<PreviewThread> previewThread;
    bool busy = false;
    bool restartPending = false;
    QButtonGroup* methodGroup = nullptr;
};

// Makes the 3D LUT panel's Create and Edit open this dialog.
void registerLutEditor();
