#pragma once
// A rectangle of the image shown on an image view as an overlay that keeps
// its place while the view zooms, pans or resizes. The adjustment panels own
// one while an eyedropper is active.

#include "storage/Geometry.h"

#include <QObject>

namespace Orvik::DataView {
class ImageWindow;
}
namespace Orvik::GPU {
class Decoration;
}

namespace Orvik::Document {

class cFixedBoxFrame : public QObject {
    Q_OBJECT
public:
    // overlay (owned) must hold an area shape of id 1; without one the frame stays inert.
    explicit cFixedBoxFrame(GPU::Decoration* overlay = nullptr);
    ~cFixedBoxFrame() override;

    // Shows box (image coordinates, right and bottom exclusive) on window
    // and follows its view; nothing while already shown.
    void attach(DataView::ImageWindow* window, const IRect& box);
    // Hides the overlay and stops following; window and box stay remembered.
    void detach();
    bool decoration() const;

    DataView::ImageWindow* attachedWindow() const { return window; }
    const IRect& currentBox() const { return box; }
    GPU::Decoration* overlayItem() const { return overlay; }

public slots:
    void updateViewportDecoration();

private:
    DataView::ImageWindow* window = nullptr;
    GPU::Decoration* overlay = nullptr;
    IRect box;
};

} // namespace Orvik::Document
