#pragma once
// A gradient fill edited on the image: its axis and one handle per colour
// stop shown as view decorations over an image window, a stop taken back
// from the stop pop-up, and a top panel of its own. Nothing in the program
// creates one yet.

#include "color/GradientData.h"
#include "color/GradientFill.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace Orvik::DataView {
class ImageWindow;
}
namespace Orvik::GPU {
class Decoration;
}
namespace Orvik::GUI {
class GradientContextUI;
}

namespace Orvik::Document::Helpers {

class GradientTopPanel;

// Where the decorations go for the axis ends a and b in view coordinates
// (in display order: end, start when reversed), the stop positions and the
// interface scale s.
struct DecorationPlan {
    bool shown = false;      // the axis
    bool stopsShown = false; // the handles
    DPoint lineFrom, lineTo;
    std::vector<DPoint> centres;
    std::vector<double> radii;
};
DecorationPlan planDecorations(const DPoint& a, const DPoint& b, const std::vector<float>& positions, double s);

class GradientController : public QObject {
    Q_OBJECT
public:
    explicit GradientController(DataView::ImageWindow* window, QObject* parent = nullptr);
    ~GradientController() override;

    DataStorage::GradientData& gradient() { return gradient_; }
    DataStorage::GradientFill& geometry() { return geometry_; }
    int currentStop() const { return current_; }
    void setCurrentStop(int index) { current_ = index; }
    GradientTopPanel* topPanel() const { return top_.get(); }
    // The pop-up whose edited stop OnContextChanged takes back.
    void setStopPopup(GUI::GradientContextUI* popup);

    // Active: the decorations are on the window's view and follow the
    // gradient; inactive: off it.
    void setActive(bool active);
    bool isActive() const { return active_; }
    void updateDecorations(bool force);

    GPU::Decoration* lineDecoration() const { return line_.get(); }
    int stopDecorationCount() const { return int(stops_.size()); }
    GPU::Decoration* stopDecoration(int i) const { return stops_[std::size_t(i)].get(); }

signals:
    void ParamsChanged();
    void EyedropperEnabled(bool on, int stop);
    void LibraryChanged();
    void GradientSelected(int id);

protected slots:
    void OnContextChanged();
    void OnTopChanged();
    void StopPopupForm(int);
    void OnLibraryItemSelected(int id);

private:
    void rebuild(bool force);
    void setConnected(bool on);

    DataStorage::GradientData gradient_;
    DataStorage::GradientFill geometry_;
    int current_ = 0;
    bool active_ = false;
    QPointer<DataView::ImageWindow> window_;
    std::unique_ptr<GPU::Decoration> line_;
    std::vector<std::unique_ptr<GPU::Decoration>> stops_;
    DataStorage::PixelPlane innerHandle_;
    DataStorage::PixelPlane endHandle_;
    QPointer<GUI::GradientContextUI> popup_;
    std::unique_ptr<GradientTopPanel> top_;
};

} // namespace Orvik::Document::Helpers
