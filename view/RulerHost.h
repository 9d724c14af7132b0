#pragma once
// What the rulers, their corner widget, the set-origin tool and the pointer
// readout read and change of the image window's guidelines, which own them:
// the window, ruler style and unit, origin, resolution, the guide tool a
// pulled guide goes to, and the readout panel. Kept abstract so the widgets
// need not see the guide model. GUI thread only.

#include "storage/Geometry.h"

namespace Orvik::DataView {

class GuideTool;
class ImageWindow;
class MouseInfoPanel;
struct RulerStyle;

class RulerHost {
public:
    virtual ~RulerHost() = default;

    virtual ImageWindow* RulerWindow() const = 0;
    virtual const RulerStyle& GetRulerStyle() const = 0;
    // Stores the unit, repaints the corner and repaints both rulers fully.
    virtual void SetRulerUnit(int unit) = 0;
    virtual IPoint GetOrigin() const = 0;
    // Nothing when unchanged; else stores it and repaints what counts from it.
    virtual void SetOrigin(const IPoint& origin) = 0;
    // Dots per inch, x and y.
    virtual DPoint GetResolution() const = 0;
    // The guide tool while guides may be created from the rulers now, else null.
    virtual GuideTool* ActiveGuideTool() = 0;
    // Orientation of the guide being pulled: 0 horizontal, 1 vertical.
    virtual void SetNewGuideVertical(int vertical) = 0;
    // The readout panel, created when asked and missing.
    virtual MouseInfoPanel* GetInfoPanel(bool create) = 0;
};

} // namespace Orvik::DataView
