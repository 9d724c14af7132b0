#pragma once
// The Quick Selection tool (id 5): a round brush whose stroke grows into
// connected pixels of similar colour on the 8-bit Lab copy and writes the
// current selection, one undo state per stroke. Replace, Add and Subtract
// decide what the grown region does to the selection; tolerance (lambda)
// 0 paints an anti-aliased brush without growth. The pixel work lives in
// SmartToolCore; this class owns its panels, parameters and the hand-off
// between the work thread and the document.

#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "tools/base/ThreadTool.h"
#include "tools/quickselect/SmartToolCore.h"

#include <cstdint>

class OrvikParam;
class QToolButton;

namespace Orvik {

class DataUtils;

class SmartTool : public ThreadTool {
    Q_OBJECT
public:
    enum Mode { kReplace = 0, kAdd = 1, kSubtract = 2 };
    static constexpr int kDefaultLambda = 25;
    static constexpr int kMaxLambda = 100;

    // The mode buttons and the tolerance row of the panel or the pop-up.
    struct Controls {
        QToolButton* replace = nullptr;
        QToolButton* add = nullptr;
        QToolButton* subtract = nullptr;
        OrvikParam* tolerance = nullptr;
    };

    explicit SmartTool(bool secondView = false, QObject* parent = nullptr);
    ~SmartTool() override;

    int lambda() const { return m_lambda; }
    int mode() const { return m_mode; }
    // The main window's holder (workspace, Lab copy, foreground tag); not owned.
    void setDataUtils(DataUtils* data) { m_context = data; }
    DataUtils* dataUtils() const { return m_context; }
    // Null while the panel or the pop-up does not exist.
    const Controls* controls(bool popup) const;
    // The stroke's channels; read them only while the work thread is idle.
    const SmartToolCore& core() const { return m_core; }

    void getToolParameters(Orvik::ToolParameterMap& map) override;
    void setToolParameters(const Orvik::ToolParameterMap& map) override;
    QWidget* CreateParamsUI() override;
    QWidget* CreateContextUI() override;
    void AttachWindow(DataView::ToolHost* window) override;
    void DetachWindow() override;
    void DrawOne(const StrokeEvent& press) override;
    void DrawPair(const StrokeEvent& earlier, const StrokeEvent& later) override;
    void Apply(int mode) override;

public slots:
    // Clamped to 0..100.
    void setLambda(int lambda);
    // Outside 0..2 becomes Replace.
    void setMode(int mode);
    void SignalFromWorkThread(int tag, const void* data) override;
    void AcceptContextUI(bool ok) override;
    void Retranslate() override;
    void setDefaults() override;
    virtual void modeChanged();

protected:
    // Queues the event with the mode in force; Subtract on an empty
    // selection runs as Replace.
    void PostJob(const StrokeEvent& event) override;

private:
    Controls& controlsOf(bool popup) { return popup ? m_popupControls : m_panelControls; }
    void buildControls(QWidget* panel, Controls& c, bool popup);
    bool selectionHasContent() const;
    // GUI side of the reports (SmartToolHandOff.cpp).
    void beginStroke(const StrokeEvent& press);
    void copyToDocument();
    void endStroke(bool cancelled, int strokeMode);
    // The Lab copy is there, of the document's size, with 8-bit L, a, b.
    bool labUsable(const ISize& documentSize) const;
    void whitenDroppedPixels();

    int m_lambda = kDefaultLambda;
    int m_mode = kReplace;
    Controls m_popupControls;
    Controls m_panelControls;
    int m_savedLambda = kDefaultLambda;
    int m_savedMode = kReplace;
    DataUtils* m_context = nullptr;

    // Stroke state. Written on the GUI thread inside the reports (while the
    // work thread waits) and read by the work thread between them.
    SmartToolCore m_core;
    DataStorage::PixelPlane m_labPlane;
    DataStorage::Region m_appliedRegion;
    IPoint m_layerOffset;
    std::uint32_t m_selectionId = 0;
    float m_strokeRadius = 0;
};

} // namespace Orvik
