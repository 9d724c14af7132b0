#pragma once

#include "view/D3DContext.h"

#include <QColor>
#include <QCursor>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Orvik::Detail {
template <class T> struct RectT;
}

namespace Orvik::GPU {

class GPUCaps;
class cTexture;

// The widget's private part: its device object, null while it has none.
class GPUWidgetPrivate {
public:
    explicit GPUWidgetPrivate(GPUWidget* widget) : q(widget) {}
    void SetContext(D3D::Context* context);
    void DestroyContext();

    GPUWidget* q;
    std::unique_ptr<D3D::Context> context;
};

// The widget the views draw on: it owns one device, drives one frame per
// paint request through its signals, refuses GPU work from other threads,
// and is the render context of every view (the drawing operations). The
// device draws into a back buffer that the paint event presents.
class GPUWidget : public QWidget {
    Q_OBJECT
public:
    explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GPUWidget() override;

    bool AcquireDevice();
    void ReleaseDevice();
    bool IsDeviceValid() const;
    void RequestUpdate();
    void CleanupGPUObjects(bool onlyVideoMemory);

    void ApplyCursor(const QCursor& cursor);
    void ApplyCursor();
    void PushCursor();
    void PopCursor();
    void RestoreCursor();
    void SetDashPhase(std::uint64_t value) { m_dashPhase = value; }

    void EnablePaintOnScreen();
    void DisablePaintOnScreen();

    virtual void Render();
    bool CheckVideoCard();
    void InitRenderStates(bool onlyVideoMemory);

    D3D::Context* Context() const { return d->context.get(); }
    D3D::Context* CurrentContext() const { return m_current; }
    GPUCaps* Caps() const { return m_caps; }
    D3D::PixelFormat& Format() { return m_format; }
    bool ForceRepaint() const { return m_forceRepaint; }
    float VertexDepth() const { return m_vertexDepth; }

    // The warning box of a card without textured lines; tests replace it.
    using WarningBox = std::function<void(const QString& title, const QString& text)>;
    static void SetWarningBox(WarningBox box);

    // ---- drawing (inside a frame, or between AcquireDevice and ReleaseDevice)
    void BeginDepthMask(bool clear, float depth);
    void FillDepthRects(const Detail::RectT<int>* rects, int count);
    void EndDepthMask();
    void DisableDepthTest();

    void DrawPoints(const float* points, int count, const QColor& color);
    void DrawInvertedPoints(const float* points, int count);
    void DrawLines(const float* points, int count, bool strip, const QColor& color, std::uint32_t stipple,
                   float width);
    void DrawInvertedLines(const float* points, int count, bool strip, std::uint32_t stipple);
    void DrawAntsLines(const float* points, int count, bool strip, cTexture* dash, const QColor& color);
    void FillQuad(const float* corners, const QColor& color);
    void FillFan(const float* centre, const float* points, int count, const QColor& color);

    // Image draw modes: set-up, one call per tile, end. A tile is its four
    // view corners (top-left, top-right, bottom-right, bottom-left), the grid
    // origin, its size in texels and its texture.
    enum ImageDrawMode {
        CheckerImage = 0,
        CheckerOverlay = 1,
        PlainImage = 2,
        AlphaGray = 3,
        AlphaLevels = 4,
        MaskOutside = 5,
        MaskInside = 6,
        PlainImage7 = 7,
        SelectionMask = 8,
        InvertedImage = 9,
    };
    bool BeginCheckerImage(cTexture* pattern);
    void DrawCheckerImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndCheckerImage();
    bool BeginCheckerOverlay(cTexture* pattern, float opacity);
    void DrawCheckerOverlayTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndCheckerOverlay();
    bool BeginAlphaGray();
    void DrawAlphaGrayTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndAlphaGray();
    bool BeginAlphaLevels();
    void DrawAlphaLevelsTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndAlphaLevels();
    bool BeginMaskOverlay(cTexture* pattern, const QColor& color, bool inside);
    void DrawMaskOverlayTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndMaskOverlay();
    bool BeginInvertedImage();
    void DrawInvertedImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndInvertedImage();
    bool BeginPlainImage(float opacity, int tileFormat);
    void DrawPlainImageTile(const float* corners, const float* origin, int w, int h, cTexture* tile);
    void EndPlainImage();

signals:
    void ResizeGPU(int w, int h);
    void VisibleChanged(bool show);
    void ScreenChanged();
    void CleanupGPU(bool onlyVRAM_Objects);
    void TestPaintGPU(bool forceRepaint, int* paints, int* present);
    void PaintGPU();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class GPUWidgetPrivate;
    Platform::Gpu::Device* Dev() const;
    void MakeNewContext();
    void ColorRulesBegin(float alpha);
    void ColorRulesEnd(float alpha);
    void InvertedDraw(int type, int first, int count);
    void TileQuad(const float* corners, const float* origin, int w, int h, cTexture* tile, bool withPattern);
    void SetStage(int stage, std::uint32_t colorOp, std::uint32_t colorArg1, std::uint32_t colorArg2,
                  std::uint32_t alphaOp, std::uint32_t alphaArg1, std::uint32_t alphaArg2);
    void RestoreStage(int stage);
    void RestoreModeStates(bool stage1);

    std::unique_ptr<GPUWidgetPrivate> d;
    D3D::PixelFormat m_format;
    bool m_forceRepaint = true;
    D3D::Context* m_current = nullptr;
    GPUCaps* m_caps = nullptr;
    std::uint64_t m_dashPhase = 0;
    cTexture* m_modeTexture = nullptr;
    QColor m_overlayColor;
    float m_vertexDepth = 0.0f;
    struct CursorEntry {
        bool ownCursor;
        QCursor cursor;
    };
    std::vector<CursorEntry> m_cursorStack;
    QCursor m_blankCursor;
    bool m_inPaintEvent = false;
    // Set-up of the running image mode.
    bool m_modeStage1 = false;
    bool m_modeAlphaTest = false;
    bool m_modeInvert = false;
};

} // namespace Orvik::GPU
