#pragma once
// The eyedropper the adjustment panels and the LUT editor own: a click
// samples a small square around the pixel and reports its colour, a drag
// reports colours as it goes, optional point types (plain, add, subtract,
// chosen with Shift and Alt) tell the owner what a click is for, and
// tracking reports the colour under the pointer on every move. Colours are
// in the colour space and profile of the sampled plane.

#include "color/ColorExchange.h"
#include "view/AbstractTool.h"

#include <QCursor>
#include <QObject>

#include <functional>

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::DataView {

class EyeDropperTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    enum PointType { kPlain = 0, kAdd = 1, kSubtract = 2 };

    EyeDropperTool();
    ~EyeDropperTool() override;

    // Not owned; a plane without pixels counts as none.
    void SetSourcePlane(const DataStorage::PixelPlane* plane);
    const DataStorage::PixelPlane* SourcePlane() const { return source_; }

    // Set by the owner.
    int sampleSize = 3;
    bool pointTypesEnabled = false;
    int currentPointType = kPlain;
    int defaultPointType = kPlain;
    bool trackCurrentColor = false;

    // The square of side `size` around image pixel p, clipped to the image,
    // as one colour; false when nothing could be sampled.
    bool Sample(const IPoint& p, int size, DataStorage::ColorExchange* color);
    // The point type the keyboard modifiers choose.
    int PointTypeFor(std::uint32_t modifiers) const;
    // The cursor last applied (point type), -1 before any.
    int ShownCursor() const { return shownCursor_; }

    // The keyboard modifiers held now (tests replace them).
    void SetModifierSource(std::function<std::uint32_t()> source) { modifiers_ = std::move(source); }

    void AttachWindow(ToolHost* window) override;
    void DetachWindow() override;
    std::uint32_t InputFlags() override { return kBothPanes; }
    void UpdateCursor(int state) override;
    void enterEvent(const IPoint& position) override;
    void leaveEvent(const IPoint& position) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const PenState* pen) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

signals:
    void colorSelected(Orvik::DataStorage::ColorExchange color, Orvik::IPoint p);
    void pointSelected(Orvik::IPoint p, int mode);
    void colorRequested();
    void mousePress(Orvik::DataStorage::ColorExchange color, Orvik::IPoint p);
    void mouseRelease();
    void pointTypeChanged(int type);
    void disconnected();
    void currentColor(Orvik::DataStorage::ColorExchange color, Orvik::IPoint p, bool mousePressed);

private:
    void TakePointType(std::uint32_t modifiers);
    void KeyEvent(int key, std::uint32_t modifiers, bool* handled);
    bool InImage(const IPoint& p) const;
    IPoint ToImage(const IPoint& view) const;
    void EmitCurrent(const IPoint& p, bool pressed);

    QCursor cursors_[3];
    const DataStorage::PixelPlane* source_ = nullptr;
    bool pressed_ = false;
    int shownCursor_ = -1;
    std::function<std::uint32_t()> modifiers_;
};

} // namespace Orvik::DataView

Q_DECLARE_METATYPE(Orvik::IPoint)
