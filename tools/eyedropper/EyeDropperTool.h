#pragma once
// The masking eyedropper: picks Keep and Drop colours and the brushes'
// recovery colour from the image. A colour ring follows the pointer with
// the exact colour under it, its six neighbours, averages over six growing
// squares, a lightness ramp and the last picked colour; Ctrl freezes the
// ring so that a click on a segment picks the colour shown there. The tool
// has no parameters and ignores its id. GUI thread only.

#include "color/ColorExchange.h"
#include "storage/PixelPlane.h"
#include "tools/base/MyAbstractTool.h"
#include "view/Decoration.h"

#include <QColor>
#include <QCursor>

#include <vector>

namespace Orvik::DataStorage {
class DataPyramid;
class PixelFormat;
} // namespace Orvik::DataStorage

namespace Orvik {

class DataUtils;

class EyeDropperTool : public MyAbstractTool {
    Q_OBJECT
public:
    static constexpr int kAreas = 6;

    explicit EyeDropperTool(QObject* parent = nullptr);
    ~EyeDropperTool() override;

    void setDataUtils(DataUtils* data) { data_ = data; }
    // Samples from this pyramid's level 0 in every view instead of the
    // workspace's rendered document and the source image (tests).
    void SetSampleSource(const DataStorage::DataPyramid* source) { testSource_ = source; }

    virtual void BuildDecoration();
    virtual void SampleAt(const IPoint& p);

    const DataStorage::ColorExchange& CurrentColor() const { return current_; }
    const DataStorage::ColorExchange& HeldColor() const { return held_; }
    const DataStorage::ColorExchange& ReferenceColor() const { return reference_; }
    const DataStorage::ColorExchange& Average(int i) const { return averages_[i]; }
    const DataStorage::ColorExchange& Neighbour(int i) const { return neighbours_[i]; }
    bool IsFrozen() const { return frozen_; }
    GPU::Decoration& Ring() { return ring_; }
    GPU::FastViewport* RingView() const { return ringView_; }
    // The ring picture last painted (RGBA 8-bit, 125 x 125).
    const DataStorage::PixelPlane& RingPicture() const { return ringPicture_; }

    void AttachWindow(DataView::ToolHost* window) override;
    void DetachWindow() override;
    std::uint32_t InputFlags() override { return kBothPanes; }
    void UpdateCursor(int state) override;
    void enterEvent(const IPoint& position) override;
    void leaveEvent(const IPoint& position) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const DataView::PenState* pen) override;
    void mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                               bool* handled, int time, const DataView::PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const DataView::PenState* pen) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

signals:
    void colorSelected(QColor color);

private:
    bool hasSource() const;
    bool documentFacts(DataStorage::PixelFormat& format, DataStorage::ProfileRef& profile, ISize& size) const;
    bool readArea(const IRect& area, const DataStorage::PixelFormat& format);
    void moveRing(const IPoint& viewPoint);
    void disconnectRing();
    void pickFromRing(const IPoint& viewPoint);
    void repaintRing();

    QCursor cursor_;
    DataUtils* data_ = nullptr;
    IPoint lastPoint_;
    bool hasLastPoint_ = false;
    bool pressed_ = false;
    bool frozen_ = false;
    bool emptyShown_ = false;
    DataStorage::ColorExchange current_;
    DataStorage::ColorExchange held_;
    DataStorage::ColorExchange reference_;
    DataStorage::ColorExchange averages_[kAreas];
    DataStorage::ColorExchange neighbours_[kAreas];
    GPU::Decoration ring_;
    GPU::FastViewport* ringView_ = nullptr;
    IPoint ringCentre_;
    std::vector<float> sampleBuffer_;
    DataStorage::PixelPlane ringPicture_;
    const DataStorage::DataPyramid* testSource_ = nullptr;
};

} // namespace Orvik
