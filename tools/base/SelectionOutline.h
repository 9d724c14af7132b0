#pragma once
// The mask views of the chroma-key and edge-refinement dialogs would show
// the selection's ants over the mask: both switch the outline off in the
// image window's master viewport while such a view is shown, and back on
// when they leave it or close (the workspace does not show it again by
// itself while the selection stays unchanged).

#include <QPointer>

namespace Orvik::Document {
class WorkSpace;
}

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::DataView {
class ImageWindow;
}

namespace Orvik {

class SelectionOutlineHider {
public:
    // Switches the active selection's outline off when a selection with
    // pixels exists and its outline is connected to the window's master
    // viewport.
    void hide(Document::WorkSpace& ws, DataView::ImageWindow* window);
    // Switches back on what hide() switched off, while it is still connected.
    void restore();

private:
    QPointer<DataView::ImageWindow> window_;
    QPointer<DataStorage::DataPyramid> source_;
};

} // namespace Orvik
