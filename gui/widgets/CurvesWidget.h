#pragma once
// The square editor of tone curves: a grid, an optional background picture
// and every visible curve; the current curve is edited with the mouse, as
// control points through a natural spline or as a table drawn freehand.
// Every edit ends in ChangedByMouse, from which the owner reads the curve.

#include <QCursor>
#include <QFrame>
#include <QPen>
#include <QPixmap>

#include <memory>
#include <utility>
#include <vector>

namespace Orvik::GUI {

class CurvesWidget : public QFrame {
    Q_OBJECT
public:
    using Point = std::pair<float, float>;
    using Points = std::vector<Point>;

    // A curve: control points (fractions, y upward) and one output row per
    // column of the box.
    struct Curve {
        Points points;
        std::vector<int> table;
        int mode = 0; // 0 spline, 1 pen
        bool visible = true;
        // The table is the one computed from the points; cleared when drawn
        // or set directly.
        bool tableFromPoints = true;
        QPen pen;
        // The height the table's rows are counted in.
        int tableHeight = 0;

        // Cleans, sorts and completes the points (at least two afterwards).
        void normalize();
        // The table of the points for a box of width × height. Works on any
        // list: NaN points are dropped, coordinates clamped to 0..1 and x
        // kept strictly rising; no points gives the diagonal.
        void computeTable(std::vector<int>& out, int width, int height) const;
    };

    // Points without NaN, within 0..1, sorted with strictly rising x (the
    // later of two points at one x goes).
    static Points cleanPoints(const Points& points);
    // The table of points (cleaned) for width × height.
    static void tableOfPoints(const Points& points, std::vector<int>& out, int width, int height);
    // A short point list whose table follows table within height/25 rows;
    // false and out untouched when none of at most nine points does.
    static bool fitPoints(Points& out, const std::vector<int>& table, int height);
    // A drawn table for a new box size.
    static std::vector<int> resampleTable(const std::vector<int>& table, int oldHeight, int width, int height);
    // Each entry the rounded mean of its unsmoothed neighbours within 3.
    static std::vector<int> smoothTable(const std::vector<int>& table);

    explicit CurvesWidget(QWidget* parent = nullptr);
    ~CurvesWidget() override;

    int addCurve(const QColor& color, bool makeCurrent);
    int curveCount() const { return int(curves_.size()); }
    int currentCurve() const { return current_; }
    void setCurrentCurve(int index);
    void setCurveVisible(int index, bool visible);
    bool curveVisible(int index) const { return curves_[std::size_t(index)]->visible; }
    void setCurveMode(int index, int mode);
    int curveMode(int index) const { return curves_[std::size_t(index)]->mode; }
    void setCurvePoints(int index, const Points& points);
    Points curvePoints(int index) const { return curves_[std::size_t(index)]->points; }
    // Entries resampled from fractions; the table keeps its size.
    void setCurveTable(int index, const std::vector<float>& fractions);
    void curveTable(int index, std::vector<float>& out) const;
    const Curve& curve(int index) const { return *curves_[std::size_t(index)]; }

    // On the current curve.
    void setPointAt(float x, float y);
    float setFirstPointX(float x);
    float setLastPointX(float x);
    float valueAt(float x) const;

    void smoothCurve(int index);
    void setMarkerStyle(int style) { markerStyle_ = style; }
    int markerStyle() const { return markerStyle_; }
    void setBackground(const QPixmap& background);
    const QPixmap& background() const { return background_; }

    int boxWidth() const { return width_; }
    int boxHeight() const { return height_; }
    // The pen-mode notification timer, -1 when none runs.
    int penTimerId() const { return penTimer_; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

signals:
    void MousePosChanged(QPoint newMousePos);
    void ChangedByMouse(int curve);
    void Resized();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Curve* current() const;
    void updateCurveTable(Curve& curve);
    void takeMousePos(QMouseEvent* event);
    bool nearCurve() const;
    int pointUnderMouse(int& low, int& high) const;
    void dragTo(bool emitChange, bool releasing);
    void removeGrabbed();
    void stopPenTimer();

    int dragLow_ = 0, dragHigh_ = 0;
    int width_ = 256, height_ = 256;
    QRect inner_;
    int prevWidth_ = 0, prevHeight_ = 0;
    int gridColumns_ = 4, gridRows_ = 4;
    QPen gridPen_;
    int mouseX_ = 0, mouseY_ = 0;
    bool dragging_ = false;
    bool changed_ = false;
    bool nearCurve_ = false;
    int grabbed_ = -1;
    bool pressed_ = false;
    int penTimer_ = -1;
    bool penDirty_ = false, penPending_ = false;
    int markerStyle_ = 1;
    QPixmap background_;
    int current_ = -1;
    std::vector<std::unique_ptr<Curve>> curves_;
    QCursor penCursor_;
};

} // namespace Orvik::GUI
