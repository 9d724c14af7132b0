#pragma once
// The assistant of the workspace's active filter, installed in the image
// window with SetInternalAssistant. It follows the view as the tools do and
// gets the keys no tool took; it gets no mouse events. It keeps whether it
// is attached to the navigator, and the window asks before attaching or
// detaching it.

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::DataView {

class ImageWindow;
class Navigator;

class ViewAssistant {
public:
    virtual ~ViewAssistant() = default;

    virtual void AttachWindow(ImageWindow* window) = 0;
    virtual void DetachWindow() = 0;
    virtual void AttachNavigator(Navigator* navigator) = 0;
    virtual void DetachNavigator() = 0;
    virtual bool IsNavigatorAttached() const = 0;
    // 1 the view became active, 2 the pointer left.
    virtual void UpdateCursor(int state) = 0;
    virtual void OnSplitModeChanged(int mode) = 0;
    virtual void OnSplitTabbedIndexChanged(int index) = 0;
    virtual void OnViewChangeFinished() = 0;
    virtual void OnImageZoomed(double zoom) = 0;
    virtual void OnViewportMoved(const DPoint& pivot) = 0;
    virtual void OnViewportSized(const ISize& size) = 0;
    virtual void OnNavigatorSized(const ISize& size) = 0;
    virtual void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) = 0;
    virtual void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) = 0;
};

} // namespace Orvik::DataView
