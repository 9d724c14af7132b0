#pragma once
// The navigator panel: a small view of the whole document with a frame
// around the part the image window shows, and zoom controls (a zoom box
// with presets, out and in buttons, a slider). It follows the image
// window's multi-viewport: mirrors its zoom, draws its visible rectangle,
// and changes its zoom and pivot when the user works the controls or drags
// the frame. The workspace connects the document's pyramids to Viewport().

#include "view/Decoration.h"

#include <QColor>
#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class OrvikSlider;
class OrvikToolButtonStyle;

namespace Orvik::GPU {
class FastViewport;
class GPUWidget;
} // namespace Orvik::GPU

namespace Orvik::DataView {

class MultiViewport;

class Navigator : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSliderMaximum = 160000;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void SetMultiViewport(MultiViewport* multiViewport);
    MultiViewport* FollowedViewport() const { return followed_; }
    void SetCaptionVisible(bool visible);
    GPU::FastViewport* Viewport() const { return viewport_; }
    GPU::GPUWidget* GpuWidget() const { return gpu_; }

    // For the tests and the style: the parts by role.
    QComboBox* ZoomBox() const { return zoomBox_; }
    OrvikSlider* ZoomSlider() const { return slider_; }
    QToolButton* ZoomOutButton() const { return zoomOut_; }
    QToolButton* ZoomInButton() const { return zoomIn_; }
    GPU::Decoration& FrameDecoration() { return frame_; }
    GPU::Decoration& ShadeDecoration() { return shade_; }
    DPoint Ratios() const { return {ratioX_, ratioY_}; }
    bool IsFitted() const { return fitted_; }
    bool IsDragging() const { return dragging_; }
    const QString& FitText() const { return fitText_; }

public slots:
    void Retranslate();
    void OnResizeGPU(int w, int h);
    void OnDestroyedGPU();
    void OnSetBaseImage();
    void OnSyncVRect();
    void OnFitImage();
    void OnSyncImageZoomed(double imageZoom);
    void OnDefferedEndDrag();
    void OnSyncViewportEffectSchemeChanged(int effect);
    void OnZoomEdit();
    void OnZoomSlider(int value);
    void OnZoomButtonOut();
    void OnZoomButtonIn();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildLayout();
    bool followsImage() const;
    void syncVRect(bool fromSignal);
    void setControlsEnabled(bool on);
    void hideDecorations();
    void endDrag();
    void UpdateFrame();
    DPoint imagePointAt(const QPoint& local) const;
    void copySchemes();

    GPU::GPUWidget* gpu_ = nullptr;
    GPU::FastViewport* viewport_ = nullptr;
    MultiViewport* followed_ = nullptr; // cleared when it is destroyed
    GPU::Decoration frame_;
    GPU::Decoration shade_;
    double ratioX_ = 1.0;
    double ratioY_ = 1.0;
    bool fitted_ = false;
    bool dragging_ = false;
    double dragOffsetX_ = 0.0;
    double dragOffsetY_ = 0.0;
    QColor frameColor_{190, 60, 60, 255};
    QColor dragColor_{0, 255, 0, 255};
    QColor shadeColor_{128, 128, 128, 90};
    QString fitText_;
    QLabel* caption_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    OrvikSlider* slider_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* zoomIn_ = nullptr;
    OrvikToolButtonStyle* buttonStyle_ = nullptr;
};

} // namespace Orvik::DataView
