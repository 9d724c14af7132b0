/*
 * Lets split-view code read and change an image window through the GUI::SplitViewTarget interface.
 * Calls are passed straight on to the window; once it is gone, getters return neutral values and
 * setters do nothing.
 */
#include "view/SplitViewLink.h"

#include "gui/SplitViewTarget.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QColor>
#include <QPointer>

namespace Orvik::DataView {

namespace {

class ImageWindowTarget final : public GUI::SplitViewTarget {
public:
    explicit ImageWindowTarget(ImageWindow* w) : w_(w) {}

    QObject* signalSource() override { return w_; }
    QWidget* window() override { return w_; }
    int splitMode() const override { return w_ ? w_->GetSplitMode() : 0; }
    int splitDirection() const override { return w_ ? w_->GetSplitDirection() : 0; }
    bool isSwapped() const override { return w_ && w_->IsSplitSwapped(); }
    void setSplitMode(int mode, int dir) override
    {
        if (w_)
            w_->SetSplitMode(mode, dir);
    }
    void setSwapped(bool swapped) override
    {
        if (w_)
            w_->SetSplitSwapped(swapped);
    }
    QColor backgroundColor() const override
    {
        // A window may have no master viewport; the result is then an invalid QColor.
        GPU::FastViewport* v = w_ ? w_->MasterViewport() : nullptr;
        return v ? v->BackgroundColor() : QColor();
    }
    void setBackgroundColor(const QColor& color) override
    {
        if (w_)
            w_->SetBackgroundColor(color);
    }

private:
    // Does not own the window. QPointer turns null when the window is destroyed, hence the tests
    // before each use.
    QPointer<ImageWindow> w_;
};

} // namespace

std::shared_ptr<GUI::SplitViewTarget> splitViewTarget(ImageWindow* window)
{
    return std::make_shared<ImageWindowTarget>(window);
}

} // namespace Orvik::DataView
