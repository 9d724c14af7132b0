#pragma once

#include <memory>

namespace Orvik::GUI {
class SplitViewTarget;
}

namespace Orvik::DataView {

class ImageWindow;

// The split-view panel's handle on an image window; it forgets a window
// destroyed before the panel.
std::shared_ptr<GUI::SplitViewTarget> splitViewTarget(ImageWindow* window);

} // namespace Orvik::DataView
