#pragma once
// One view of an image: a rectangle of a GPU widget in which a stack of data
// pyramids is drawn at a zoom and scroll position, with decorations on top.
// It owns the view state (scale, pivot, offset) and the mapping between
// image and view pixels, keeps the draw items of its sources ordered, holds
// the effect scheme the items paint with, and turns changes into frames of
// its widget (repaint scheduler, test pass, paint pass). GUI thread only.
//
// A point maps as view = image x scale - offset, per axis.

#include "storage/Geometry.h"
#include "view/Decoration.h"
#include "view/ItemHost.h"

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::GPU {

class ClipperItem;
class DrawItemGPU;
class DrawItemWO;
class GPUWidget;
class cTexture;

class FastViewport : public QObject, public ItemHost {
    Q_OBJECT
public:
    // Two colours and a cell (or stripe) size.
    struct sEffectScheme {
        QColor first;
        QColor second;
        int size = 0;
        bool operator==(const sEffectScheme& o) const
        {
            return first == o.first && second == o.second && size == o.size;
        }
        bool operator!=(const sEffectScheme& o) const { return !(*this == o); }
    };

    // The parts of the scheme EffectSchemeChanged names.
    enum SchemePart : int {
        kSchemeBackground = 0,
        kSchemeChecker = 1,
        kSchemeAltChecker = 2,
        kSchemeOverlay = 3,
        kSchemeStripes = 4,
    };

    // Machine facts the scheduler reads; tests replace them.
    struct Environment {
        // Steady milliseconds.
        std::function<std::int64_t()> clock;
        // The application has an active window.
        std::function<bool()> applicationActive;
        // The pointer in global (screen) coordinates.
        std::function<QPoint()> cursorPos;
    };

    // Frame state of one test pass and the paint pass after it.
    struct sPaintRecord {
        DrawItemGPU* item = nullptr;
        ClipperItem* clipper = nullptr;
        IRect clipRect;
    };
    class sPartialDrawMask;

    // The scheduler waits this long before a tick when the application is
    // inactive with the pointer elsewhere, or the device is unusable.
    static constexpr int kIdlePollMs = 250;

    explicit FastViewport(GPUWidget* widget = nullptr);
    ~FastViewport() override;

    // ---- widget and rectangle
    void SetWidget(GPUWidget* widget);
    GPUWidget* Widget() const { return widget_; }
    void SetViewportRect(const IRect& rect);
    const IRect& ViewportRect() const { return rect_; }
    ISize GetViewportSize() const { return ISize{rect_.width(), rect_.height()}; }
    // Inclusive convention: (0, 0, width - 1, height - 1).
    QRect GetViewportRect() const;
    IPoint MapFromGlobal(const IPoint& global) const;
    bool IsShown() const;
    bool IsVisible() const { return visible_; }
    int ViewState() const { return viewState_; }
    bool ForceRepaintPending() const { return forceRepaint_; }

    // ---- sources
    void ConnectSource(DataStorage::DataPyramid* source, const DPoint& offset, int effect, float opacity,
                       int position = 1, DataStorage::DataPyramid* reference = nullptr);
    void DisconnectSource(DataStorage::DataPyramid* source);
    bool IsConnected(DataStorage::DataPyramid* source) const;
    void SetSourceActive(DataStorage::DataPyramid* source, bool show, bool update);
    bool IsSourceVisible(DataStorage::DataPyramid* source) const;
    void SetSourceEffect(DataStorage::DataPyramid* source, int effect, bool repaint);
    void SetSourceChannels(DataStorage::DataPyramid* source, DataStorage::ChannelSet channels, bool repaint);
    // The item that shows source, or null.
    DrawItemWO* FindSource(const DataStorage::DataPyramid* source) const;
    const std::vector<DrawItemWO*>& Sources() const { return sources_; }

    // ---- decorations
    void ConnectDecoration(Decoration* decoration, int position = 1, Decoration* reference = nullptr);
    void DisconnectDecoration(Decoration* decoration);
    bool IsConnected(Decoration* decoration) const;
    const std::vector<Decoration*>& Decorations() const { return decorations_; }
    void DisconnectAll();

    // ---- the image
    DrawItemWO* GetBaseSource() const;
    bool HasImage() const;
    ISize GetImageSize() const;
    DPoint GetScaledImageSize() const;

    // ---- view state
    double GetScale() const { return scale_.x; }
    DPoint GetScales() const override { return scale_; }
    DPoint GetOffset() const { return offset_; }
    DPoint GetPivot() const { return pivot_; }
    void SetPivot(const DPoint& pivot, bool testChange = true);
    void SetPivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange);
    void ResetView();
    void FitImage(bool testZoomRange);
    void SetPanMode(int mode) { panMode_ = mode; }
    int PanMode() const { return panMode_; }
    void SetRequestedView(const DPoint& pivot);
    void SetRequestedView(const DPoint& pivot, const DPoint& scale);
    DPoint RequestedPivot() const { return requestedPivot_; }
    DPoint RequestedScale() const { return requestedScale_; }
    bool HasPendingView() const;
    void ApplyView();
    // The scale rule of the zoom operations: truncated to six decimals, or
    // clamped to the zoom range and rounded to three with testZoomRange.
    static double NormalizeScale(double scale, bool testZoomRange);

    // ---- mapping (source: an item of this viewport, or null for the base)
    DPoint ImageToView(const DPoint& image, DrawItemWO* source) const override;
    DPoint ImageToView(const DPoint& image) const { return ImageToView(image, nullptr); }
    // Rounded half away from zero.
    IPoint ImageToView(const IPoint& image, DrawItemWO* source = nullptr) const;
    DPoint ViewToImage(const DPoint& view, DrawItemWO* source = nullptr) const;
    // The image pixel that holds the view pixel (floor, negatives included).
    IPoint ViewToImage(const IPoint& view, DrawItemWO* source = nullptr) const;
    DRect MapRectToView(const DRect& image, DrawItemWO* source = nullptr) const;
    // Each edge rounded half away from zero.
    IRect MapRectToView(const IRect& image, DrawItemWO* source = nullptr) const;
    DRect MapRectToImage(const DRect& view, DrawItemWO* source = nullptr) const;
    DPoint ScaleToView(const DPoint& d) const { return {d.x * scale_.x, d.y * scale_.y}; }
    DPoint ScaleToImage(const DPoint& d) const { return {d.x / scale_.x, d.y / scale_.y}; }
    DAffineTransform ImageToViewTransform(DrawItemWO* source = nullptr) const;
    DRect VisibleImageRect(DrawItemWO* source, bool clip) const override;
    DRect SelectionBounds() const;

    // ---- effect scheme
    const QColor& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const QColor& color);
    const sEffectScheme& GetCheckerScheme() const { return checker_.scheme; }
    void SetCheckerScheme(const sEffectScheme& scheme);
    const sEffectScheme& GetAltCheckerScheme() const { return altChecker_.scheme; }
    void SetAltCheckerScheme(const sEffectScheme& scheme);
    const sEffectScheme& GetStripeScheme() const { return stripes_.scheme; }
    void SetStripeScheme(const sEffectScheme& scheme);
    const QColor& OverlayColor() const { return overlayColor_; }
    void SetOverlayColor(const QColor& color);
    // The scheme textures, built at the next test pass (null before).
    cTexture* DashTexture() const;    // stripes of selection outlines
    cTexture* CheckerTexture() const; // the alternative checker
    cTexture* OverlayTexture() const; // pattern under mask overlays
    cTexture* TransparencyChecker() override;

    // ---- caption (its text and style are rendered by its own code): the
    // decoration the viewport owns, and what places it when the rectangle
    // changes.
    Decoration& Caption() { return caption_; }
    void SetCaptionPlacer(std::function<void()> place) { placeCaption_ = std::move(place); }

    // ---- cursor
    void SetCursor(const QCursor& cursor);
    void RefreshCursor();

    // ---- item host
    CMM::cProfile::ptr_t MonitorProfile() const override { return monitor_; }
    void RequestRepaint(bool force) override;

    // ---- scheduler (see FastViewportPaint.cpp)
    void SetEnvironment(const Environment& environment);
    int TimerId() const { return timerId_; }
    int TimerThreshold() const { return threshold_; }
    int RequestCount() const { return requests_; }
    std::uint64_t AnimationPhase() const { return phase_; }
    // Frame state after the last test pass.
    const DataStorage::Region& DirtyRegion() const;
    // What the last paint pass redrew.
    const DataStorage::Region& PaintedRegion() const;
    const IRect& VisibleViewRect() const { return visibleView_; }
    bool ClearsMargin() const { return clearMargin_; }
    bool ClearsAll() const { return clearAll_; }
    bool IsPartial() const { return partial_; }
    // The scheduler's tick, as the timer runs it (tests call it directly).
    void Tick();

signals:
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Orvik::DPoint& imagePivot);
    void ViewportSized(const Orvik::ISize& viewportSize);
    void EffectSchemeChanged(int effect);

public slots:
    void Repaint(int deferMS);
    void Repaint() { Repaint(0); }
    void setVisible(bool set);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Driven by the widget (connected by SetWidget).
    void OnScreenChanged();
    void OnVisibleChanged(bool show);
    void OnCleanupGPU(bool onlyVRAM_Objects);
    void OnTestPaintGPU(bool forceRepaint, int* paints, int* present);
    void OnPaintGPU();

private slots:
    void DecorationDestroyed(QObject* pObject);
    void SourceDestroyed(QObject* pObject);
    void SourceRecreated(int transaction);
    void SourceUpdated(int transaction);
    void SourceFullRepaint(int transaction);
    void MonitorProfileChanged(Orvik::CMM::cProfile::ptr_t rNewProfile,
                               Orvik::CMM::cProfile::ptr_t rOldProfile);
    void DecorationUpdated(bool fullRepaint);
    void OnApplicationStateChanged(Qt::ApplicationState state);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct SchemeTexture {
        sEffectScheme scheme;
        bool built = false;
        std::unique_ptr<cTexture> texture;
    };

    // mapping and view (FastViewportMapping.cpp)
    void BaseChanged();
    static double place(double p, double v, double i, bool free);
    DrawItemWO* OffsetSource(DrawItemWO* source) const;

    // sources and decorations (FastViewport.cpp)
    int FindSourceIndex(const QObject* source) const;
    void InsertSource(DrawItemWO* item, int position, int referenceIndex);
    void ShowFirstOtherBase(DrawItemWO* except);
    void ReleaseItem(DrawItemGPU* item);
    void ConnectSourceSignals(DataStorage::DataPyramid* source);
    void ReleaseSchemeTextures();
    // Every source, decoration and scheme texture lets go of its GPU objects (device held).
    void ReleaseGPUObjects();
    DataStorage::DataPyramid* SenderPyramid(const char* unknownText);
    void SetScheme(SchemeTexture& target, const sEffectScheme& scheme, int part);
    // A scheme part changed: a shown viewport redraws everything.
    void SchemeChanged(int part);

    // scheduler and passes (FastViewportPaint.cpp)
    bool Drawable() const;
    bool DeviceUsable() const;
    bool ApplicationActive() const;
    std::int64_t Now() const;
    void RestartClock() { clockStart_ = Now(); }
    void StartTimer(int threshold, int interval);
    void StopTimer();
    void RepaintNow();
    void AnimationUpkeep();
    void BuildSchemeTextures();
    void Record(DrawItemGPU* item, std::vector<sPaintRecord>& records, const IRect& clip);
    void DrawRecords(const std::vector<sPaintRecord>& records, ClipperItem*& current);
    void SetDeviceViewport(const IRect& widgetRect);

    GPUWidget* widget_ = nullptr;
    IRect rect_;
    bool visible_ = false;
    bool forceRepaint_ = true;
    int viewState_ = 0;
    int requests_ = 0;
    int threshold_ = 32;
    int timerId_ = 0;
    bool waitingForActivation_ = false;
    std::int64_t clockStart_ = 0;
    std::uint64_t phase_ = 0;
    bool animationStep_ = false;
    Environment env_;

    QColor background_;
    Decoration caption_;
    std::function<void()> placeCaption_;
    SchemeTexture stripes_;
    SchemeTexture altChecker_;
    SchemeTexture checker_;
    QColor overlayColor_ = QColor(255, 0, 0, 128);
    CMM::cProfile::ptr_t monitor_;
    QCursor cursor_;

    int panMode_ = 0;
    DPoint pivot_{0, 0};
    DPoint lastPivot_{-1, -1};
    DPoint requestedPivot_{0, 0};
    DPoint requestedScale_{1, 1};
    ISize lastBaseSize_{-666, -666};
    DPoint scale_{1, 1};
    DPoint offset_{0, 0};

    std::vector<DrawItemWO*> sources_;     // owned
    std::vector<Decoration*> decorations_; // not owned

    // frame state
    IRect originRect_;
    IRect visibleView_;
    std::unique_ptr<DataStorage::Region> dirty_;
    std::unique_ptr<DataStorage::Region> painted_;
    bool clearMargin_ = false;
    bool clearAll_ = false;
    bool imageFrame_ = false;
    bool partial_ = false;
    std::vector<sPaintRecord> sourceRecords_;
    std::vector<sPaintRecord> decorationRecords_;
};

} // namespace Orvik::GPU
