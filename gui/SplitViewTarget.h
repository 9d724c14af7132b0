#pragma once

class QColor;
class QObject;
class QWidget;

namespace Orvik::GUI {

// What the split-view panel controls: the image window's split mode and
// direction, its swapped state and its canvas colour. The view layer
// implements it over the image window; the window (signalSource) announces
// SplitModeChanged(int) and SplitDirectionChanged(int).
class SplitViewTarget {
public:
    virtual ~SplitViewTarget() = default;

    virtual QObject* signalSource() = 0;
    // Parent of the colour dialog.
    virtual QWidget* window() = 0;
    virtual int splitMode() const = 0;
    virtual int splitDirection() const = 0;
    virtual bool isSwapped() const = 0;
    virtual void setSplitMode(int mode, int dir) = 0;
    virtual void setSwapped(bool swapped) = 0;
    // The master viewport's canvas colour.
    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
};

} // namespace Orvik::GUI
