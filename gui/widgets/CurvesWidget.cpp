/*
 * Edits a set of curves by mouse and paints them over a grid. Each curve has points, with
 * coordinates in 0..1, and a table with one row number per column of the box, counted upwards from
 * the bottom. In mode 0 the points are dragged and the table follows from them; in mode 1 the
 * mouse draws into the table directly. A change of points goes on to updateCurveTable, which
 * brings the table into line, and then to a repaint. ChangedByMouse also follows changes made
 * through the setters, not just by mouse.
 */
#include "gui/widgets/CurvesWidget.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/WidgetPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

bool boxNear(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}

bool boxIsDiagonal(const CurvesWidget::Points& p)
{
    return p.size() == 2 && boxNear(p[0].first, 0) && boxNear(p[0].second, 0) && boxNear(p[1].first, 1) &&
           boxNear(p[1].second, 1);
}

bool boxInUnit(float v)
{
    return v >= 0.f && v <= 1.f;
}

} // namespace

CurvesWidget::CurvesWidget(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel);
    setMouseTracking(true);
    const int fw = frameWidth();
    inner_ = QRect(QPoint(fw, fw), QPoint(width() - fw - 1, height() - fw - 1));
    ensureWidgetPictures();
    penCursor_ = Style::loadCursor("pen_cursor.png", 2, 19);
}

CurvesWidget::~CurvesWidget() = default;

// Null when there is no valid selection; the mouse handlers and the point setters rely on this.
// Methods that reach into curves_ by an index argument do so unchecked, so their callers must pass
// an index that addCurve has returned.
CurvesWidget::Curve* CurvesWidget::current() const
{
    return current_ >= 0 && current_ < int(curves_.size()) ? curves_[std::size_t(current_)].get() : nullptr;
}

QSize CurvesWidget::sizeHint() const
{
    const int s = 256 + 2 * frameWidth();
    return {s, s};
}

int CurvesWidget::heightForWidth(int width) const
{
    return width;
}

// Brings the table into line with the curve's source. In mode 0 the points are cleaned and decide.
// In mode 1 a table still made from points is computed again, and a drawn one, which has no other
// source, is resampled when the box size differs from the one it was made for. Points may be
// reordered or dropped here, so an index into them must be looked up again afterwards.
void CurvesWidget::updateCurveTable(Curve& c)
{
    if (c.mode == 0) {
        c.normalize();
        c.computeTable(c.table, width_, height_);
        c.tableHeight = height_;
    } else if (c.tableFromPoints) {
        c.computeTable(c.table, width_, height_);
        c.tableHeight = height_;
    } else if (c.tableHeight >= 1 && (int(c.table.size()) != width_ || c.tableHeight != height_)) {
        c.table = resampleTable(c.table, c.tableHeight, width_, height_);
        c.tableHeight = height_;
    }
}

int CurvesWidget::addCurve(const QColor& color, bool makeCurrent)
{
    auto c = std::make_unique<Curve>();
    c->pen = QPen(color, 1, Qt::SolidLine);
    updateCurveTable(*c);
    curves_.push_back(std::move(c));
    const int index = int(curves_.size()) - 1;
    if (makeCurrent && index != current_) {
        current_ = index;
        dragging_ = changed_ = false;
        update();
    }
    return index;
}

void CurvesWidget::setCurrentCurve(int index)
{
    if (index == current_)
        return;
    // An index outside the list is accepted and means no current curve. The drag state belongs to
    // the old curve's points and is dropped with it.
    current_ = index;
    dragging_ = changed_ = false;
    grabbed_ = -1;
    if (const Curve* c = current())
        setCursor(c->mode == 1 ? penCursor_ : QCursor(Qt::ArrowCursor));
    update();
}

void CurvesWidget::setCurveVisible(int index, bool visible)
{
    Curve& c = *curves_[std::size_t(index)];
    if (c.visible == visible)
        return;
    c.visible = visible;
    update();
}

// Leaving pen mode turns a drawn table into points, first by fitPoints and, if that fails, by
// sampling. A curve whose table still comes from its points needs no conversion. The signal
// follows in either case, once the mode has changed.
void CurvesWidget::setCurveMode(int index, int mode)
{
    Curve& c = *curves_[std::size_t(index)];
    if (c.mode == mode)
        return;
    c.mode = mode;
    if (index == current_)
        setCursor(mode == 1 ? penCursor_ : QCursor(Qt::ArrowCursor));
    if (!c.tableFromPoints) {
        bool fitted = false;
        if (mode == 0 && fitPoints(c.points, c.table, height_)) {
            // The fit is close but not exact, so the table is rebuilt to agree with the new
            // points.
            c.computeTable(c.table, width_, height_);
            c.tableHeight = height_;
            c.tableFromPoints = true;
            fitted = true;
        }
        if (!fitted && !c.table.empty()) {
            const float top = float(std::max(1, height_ - 1));
            const int n = int(c.table.size());
            // A drawn curve that never had points takes its own ends.
            const Point first = c.points.empty() ? Point(0.f, float(c.table.front()) / top) : c.points.front();
            const Point last = c.points.empty() ? Point(1.f, float(c.table.back()) / top) : c.points.back();
            // Eleven points: the two ends and nine columns at tenths of the width. With 256
            // columns k = 5 takes column 128, at x = 128 / 255.
            Points eleven{first};
            for (int k = 1; k <= 9; ++k) {
                const int col = std::min(n - 1, k * width_ / 10);
                eleven.emplace_back(float(col) / float(std::max(1, width_ - 1)),
                                    float(c.table[std::size_t(col)]) / top);
            }
            eleven.push_back(last);
            c.points = std::move(eleven);
            updateCurveTable(c);
        }
    }
    update();
    emit ChangedByMouse(index);
}

void CurvesWidget::setCurvePoints(int index, const Points& points)
{
    Curve& c = *curves_[std::size_t(index)];
    const bool trivial = points.size() < 2 || (points.size() == 2 && boxIsDiagonal(points));
    if (trivial) {
        if (c.mode == 0) {
            if (c.points.size() < 2 || boxIsDiagonal(c.points))
                return;
        } else if (c.table.empty()) {
            return;
        }
        // An empty list stands for the diagonal: normalize or tableOfPoints puts the two corners
        // in.
        c.points.clear();
    } else {
        // Equal points return without a signal, so a listener that writes back what it received
        // does not start a loop.
        if (c.points.size() == points.size()) {
            bool same = true;
            for (std::size_t i = 0; i < points.size() && same; ++i)
                same = boxNear(c.points[i].first, points[i].first) && boxNear(c.points[i].second, points[i].second);
            if (same)
                return;
        }
        c.points = points;
    }
    updateCurveTable(c);
    update();
    emit ChangedByMouse(index);
}

// Fills the drawn table from values in 0..1, stretched over the existing columns. With F = {0, 1,
// 0}, five columns and a height of 101, column 1 reads position 0.5, value 0.5, row 50. It needs a
// table of two or more columns and does nothing otherwise.
void CurvesWidget::setCurveTable(int index, const std::vector<float>& F)
{
    Curve& c = *curves_[std::size_t(index)];
    const int N = int(c.table.size());
    const int M = int(F.size());
    if (N < 2 || M < 1)
        return;
    const float top = float(height_ - 1);
    for (int i = 0; i < N; ++i) {
        const float pos = float(M - 1) * (float(i) / float(N - 1));
        const int j = std::min(int(pos), M - 1);
        float f = F[std::size_t(j)];
        if (pos != float(j) && j + 1 < M)
            f += (F[std::size_t(j + 1)] - f) * (pos - float(j));
        // Imported tables may hold anything: rows stay inside the box.
        f = std::isnan(f) ? 0.f : std::min(1.f, std::max(0.f, f));
        c.table[std::size_t(i)] = int(f * top);
    }
    c.tableHeight = height_;
    c.tableFromPoints = false;
    update();
    emit ChangedByMouse(index);
}

void CurvesWidget::curveTable(int index, std::vector<float>& out) const
{
    const Curve& c = *curves_[std::size_t(index)];
    const float top = float(std::max(1, height_ - 1));
    out.resize(c.table.size());
    for (std::size_t i = 0; i < c.table.size(); ++i)
        out[i] = float(c.table[i]) / top;
}

void CurvesWidget::setPointAt(float x, float y)
{
    Curve* c = current();
    if (!c || std::isnan(x))
        return;
    // One column's width counts as the same place: with 256 columns a point within 1 / 256 is
    // changed instead of gaining a neighbour.
    const float tol = 1.f / float(width_);
    int match = -1;
    std::size_t insertAt = c->points.size();
    for (std::size_t i = 0; i < c->points.size(); ++i) {
        const float px = c->points[i].first;
        if (std::fabs(px - x) <= tol) {
            match = int(i);
            break;
        }
        if (px > x) {
            insertAt = i;
            break;
        }
    }
    if (match >= 0) {
        Point& p = c->points[std::size_t(match)];
        if (std::fabs(p.second - y) <= tol)
            return;
        // A y outside 0..1, NaN included, removes the matching point; where no point matches it
        // does nothing.
        if (!boxInUnit(y))
            c->points.erase(c->points.begin() + match);
        else
            p.second = y;
    } else {
        if (!boxInUnit(y))
            return;
        c->points.insert(c->points.begin() + std::ptrdiff_t(insertAt), Point(x, y));
    }
    // Inserting or erasing shifts the indices, so a drag in progress cannot go on.
    grabbed_ = -1;
    dragging_ = false;
    updateCurveTable(*c);
    update();
    emit ChangedByMouse(current_);
}

// Moves the first point sideways, held 0.01 short of the second, and returns the x in effect. With
// the second at 0.3, a request for 0.5 gives 0.29. Without a current curve of two or more points
// it returns 0.
float CurvesWidget::setFirstPointX(float x)
{
    Curve* c = current();
    if (!c || c->points.size() < 2)
        return 0.f;
    const float second = c->points[1].first;
    const float v = x > second - 0.01f ? second - 0.01f : std::max(x, 0.f);
    if (std::fabs(v - c->points.front().first) <= 1e-6f)
        return v;
    c->points.front().first = v;
    updateCurveTable(*c);
    update();
    emit ChangedByMouse(current_);
    return v;
}

// The mirror of setFirstPointX: with the last but one at 0.7, a request for 0.6 gives 0.71 and one
// for 1.2 gives 1.
float CurvesWidget::setLastPointX(float x)
{
    Curve* c = current();
    if (!c || c->points.size() < 2)
        return 0.f;
    const float before = c->points[c->points.size() - 2].first;
    const float v = x > 1.f ? 1.f : std::max(x, before + 0.01f);
    if (std::fabs(v - c->points.back().first) <= 1e-6f)
        return v;
    c->points.back().first = v;
    updateCurveTable(*c);
    update();
    emit ChangedByMouse(current_);
    return v;
}

// Reads the table, not the points, so it works for drawn curves too. The column is truncated: with
// 256 columns x = 0.5 reads column 127.
float CurvesWidget::valueAt(float x) const
{
    const Curve* c = current();
    if (!c || c->table.empty())
        return 0.f;
    const float u = std::isnan(x) ? 0.f : std::min(1.f, std::max(0.f, x));
    const int i = int(u * float(c->table.size() - 1));
    return float(c->table[std::size_t(i)]) / float(std::max(1, height_ - 1));
}

void CurvesWidget::smoothCurve(int index)
{
    Curve& c = *curves_[std::size_t(index)];
    // A table made from points would be computed afresh at the next update and lose the smoothing.
    if (c.tableFromPoints)
        return;
    c.table = smoothTable(c.table);
    if (c.visible)
        update();
    emit ChangedByMouse(index);
}

void CurvesWidget::setBackground(const QPixmap& background)
{
    background_ = background;
    update();
}

// ---- mouse

void CurvesWidget::takeMousePos(QMouseEvent* event)
{
    const int fw = frameWidth();
    const int x = int(std::lround(event->localPos().x())) - fw;
    // Counts rows from the bottom of the box: in a widget 260 high with a frame of 2, local y 257
    // gives row 0. Positions outside the box are kept as they are, even negative, and the handlers
    // test or limit them.
    const int y = height() - 1 - fw - int(std::lround(event->localPos().y()));
    if (x != mouseX_ || y != mouseY_) {
        mouseX_ = x;
        mouseY_ = y;
        emit MousePosChanged(QPoint(x, y));
    }
}

bool CurvesWidget::nearCurve() const
{
    const Curve* c = current();
    const int mx = mouseX_, my = mouseY_;
    if (!c || !(mx > 0 && mx < width_ - 1 && my > 0 && my < height_ - 1))
        return false;
    const int d = int(std::lround(15.0 * Style::scale()));
    const int hi = std::min(int(c->table.size()), mx + d);
    for (int i = std::max(0, mx - d); i < hi; ++i) {
        const int v = c->table[std::size_t(i)];
        if (v >= my - d && v < my + d)
            return true;
    }
    return false;
}

int CurvesWidget::pointUnderMouse(int& low, int& high) const
{
    const Curve* c = current();
    if (!c || c->points.size() < 2)
        return -1;
    const Points& p = c->points;
    const int n = int(p.size());
    const float W = float(width_), H = float(height_);
    const int mx = mouseX_, my = mouseY_;
    // Left of the first point or right of the last, that end is taken at any height, since the
    // table runs flat there.
    if (mx >= 0 && W * p.front().first > float(mx)) {
        low = 0;
        high = int(W * p[1].first - 1);
        return 0;
    }
    if (mx < width_ && float(mx) > W * p.back().first) {
        low = int(W * p[std::size_t(n - 2)].first + 1);
        high = width_ - 1;
        return n - 1;
    }
    const float r = float(5.0 * Style::scale());
    float best = r * r;
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const float dx = (W - 1) * p[std::size_t(i)].first - float(mx);
        const float dy = (H - 1) * p[std::size_t(i)].second - float(my);
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        return -1;
    low = found == 0 ? 0 : int(W * p[std::size_t(found - 1)].first + 1);
    high = found == n - 1 ? width_ - 1 : int(W * p[std::size_t(found + 1)].first - 1);
    return found;
}

void CurvesWidget::removeGrabbed()
{
    Curve* c = current();
    if (c && grabbed_ >= 0 && grabbed_ < int(c->points.size()))
        c->points.erase(c->points.begin() + grabbed_);
    grabbed_ = -1;
    dragging_ = false;
}

// Moves the held point to the mouse within its drag limits and rebuilds the table. End points are
// held inside the box; an inner point taken to the edge or beyond is removed. removeGrabbed resets
// grabbed_, which is why it is tested again after each step.
void CurvesWidget::dragTo(bool emitChange, bool releasing)
{
    Curve* c = current();
    if (!c || grabbed_ < 0 || grabbed_ >= int(c->points.size()))
        return;
    const int n = int(c->points.size());
    const int mx = std::min(std::max(mouseX_, dragLow_), dragHigh_);
    const float W1 = float(width_ - 1), H1 = float(height_ - 1);
    Point& p = c->points[std::size_t(grabbed_)];
    if (grabbed_ == 0 || grabbed_ == n - 1) {
        p.first = float(mx) / W1;
        p.second = float(std::min(std::max(mouseY_, 0), height_ - 1)) / H1;
    } else if (mouseX_ > 0 && mouseX_ < width_ - 1 && mouseY_ > 0 && mouseY_ < height_ - 1) {
        p.first = float(mx) / W1;
        p.second = float(mouseY_) / H1;
    } else {
        removeGrabbed();
    }
    if (releasing && grabbed_ >= 0) {
        // Dropped onto a neighbour (or past it): the two merge.
        const std::size_t g = std::size_t(grabbed_);
        const float x = c->points[g].first;
        const bool onNext = g + 1 < c->points.size() && !(x < c->points[g + 1].first);
        const bool onPrev = g > 0 && !(c->points[g - 1].first < x);
        if (onNext || onPrev)
            removeGrabbed();
    }
    const Point held = grabbed_ >= 0 ? c->points[std::size_t(grabbed_)] : Point();
    changed_ = true;
    updateCurveTable(*c);
    if (grabbed_ >= 0) {
        // Normalizing may reorder the list: follow the held point.
        const auto it = std::find(c->points.begin(), c->points.end(), held);
        grabbed_ = it == c->points.end() ? -1 : int(it - c->points.begin());
        if (grabbed_ < 0)
            dragging_ = false;
    }
    update();
    if (emitChange)
        emit ChangedByMouse(current_);
}

void CurvesWidget::mousePressEvent(QMouseEvent* event)
{
    takeMousePos(event);
    Curve* c = current();
    if (!c)
        return;
    if (c->mode == 1) {
        const int mx = mouseX_, my = mouseY_;
        pressed_ = true;
        if (mx >= 0 && mx < width_ && my >= 0 && my < height_ && mx < int(c->table.size())) {
            c->table[std::size_t(mx)] = my;
            c->tableHeight = height_;
            c->tableFromPoints = false;
            const int ex = int(std::lround(event->localPos().x()));
            // One column changes the two lines that meet in it, so three pixels across the full
            // height are enough.
            update(QRect(ex - 1, 0, 3, height()));
            if (penTimer_ < 0)
                penTimer_ = startTimer(200, Qt::CoarseTimer);
            // Pending without dirty lets the next timer tick report a press that is not followed
            // by a move.
            penDirty_ = false;
            penPending_ = true;
        }
        return;
    }
    changed_ = false;
    if (event->button() == Qt::LeftButton) {
        nearCurve_ = nearCurve();
        if (nearCurve_) {
            int low = 0, high = 0;
            const int hit = pointUnderMouse(low, high);
            const Point at(float(mouseX_) / float(width_ - 1), float(mouseY_) / float(height_ - 1));
            if (hit >= 0) {
                // A grabbed point jumps to the mouse at once. ChangedByMouse is not emitted by the
                // press: it comes with a move or the release.
                c->points[std::size_t(hit)] = at;
                grabbed_ = hit;
                dragLow_ = low;
                dragHigh_ = high;
                dragging_ = true;
            } else {
                // Finds the first point with a larger x; the new point goes before it, provided it
                // has a neighbour on both sides.
                auto next = std::find_if(c->points.begin(), c->points.end(),
                                         [&](const Point& p) { return p.first > at.first; });
                if (next != c->points.end() && next != c->points.begin()) {
                    const float W = float(width_);
                    // The limits are read before insert, which invalidates next.
                    dragLow_ = int(W * (next - 1)->first + 1);
                    dragHigh_ = int(W * next->first - 1);
                    grabbed_ = int(c->points.insert(next, at) - c->points.begin());
                    changed_ = true;
                    dragging_ = true;
                }
            }
        }
    } else if (event->button() == Qt::RightButton && !dragging_) {
        int low = 0, high = 0;
        const int hit = pointUnderMouse(low, high);
        // The end points cannot be removed by a right click. The change is reported on release.
        if (hit > 0 && hit < int(c->points.size()) - 1) {
            c->points.erase(c->points.begin() + hit);
            changed_ = true;
        }
    }
    updateCurveTable(*c);
    update();
}

void CurvesWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int px = mouseX_, py = mouseY_;
    takeMousePos(event);
    Curve* c = current();
    if (!c)
        return;
    if (c->mode == 1) {
        const int mx = mouseX_, my = mouseY_;
        auto inBox = [this](int x, int y) { return x >= 0 && x < width_ && y >= 0 && y < height_; };
        if (!pressed_ || !inBox(px, py) || !inBox(mx, my) || mx >= int(c->table.size()))
            return;
        c->tableFromPoints = false;
        c->tableHeight = height_;
        if (mx == px) {
            c->table[std::size_t(mx)] = my;
        } else {
            // Fast moves skip columns, so each one from the old to the new is filled along a
            // straight line: from (10, 20) to (14, 40) column 12 gets row 30.
            const int step = mx > px ? 1 : -1;
            for (int i = px;; i += step) {
                c->table[std::size_t(i)] =
                    int(float(py) + float(i - px) / float(mx - px) * float(my - py));
                if (i == mx)
                    break;
            }
        }
        update();
        penDirty_ = true;
        return;
    }
    if (dragging_) {
        // The button may have been released where this widget did not see it; then the drag ends.
        if (event->buttons() & Qt::LeftButton)
            dragTo(true, false);
        else
            dragging_ = false;
        return;
    }
    int low = 0, high = 0;
    nearCurve_ = nearCurve();
    if (nearCurve_)
        setCursor(pointUnderMouse(low, high) >= 0 ? Qt::SizeAllCursor : Qt::CrossCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void CurvesWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Curve* c = current();
    if (c && c->mode == 1) {
        takeMousePos(event);
        stopPenTimer();
        pressed_ = false;
        // Sends what the timer, now stopped, had not yet reported.
        if (penDirty_ || penPending_)
            emit ChangedByMouse(current_);
        penDirty_ = penPending_ = false;
        update();
        return;
    }
    takeMousePos(event);
    if (!c)
        return;
    if (event->button() == Qt::RightButton) {
        if (changed_)
            emit ChangedByMouse(current_);
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // Moves without a signal, so that the release emits once, after the point is settled or
    // merged.
    dragTo(false, true);
    dragging_ = false;
    grabbed_ = -1;
    updateCurveTable(*c);
    update();
    emit ChangedByMouse(current_);
}

void CurvesWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    Curve* c = current();
    if (c && c->mode == 0 && dragging_) {
        // An inner point still held is dropped, like one dragged out of the box; an end point
        // stays where it was last put.
        if (grabbed_ > 0 && grabbed_ < int(c->points.size()) - 1) {
            c->points.erase(c->points.begin() + grabbed_);
            updateCurveTable(*c);
            update();
            emit ChangedByMouse(current_);
        }
    }
    dragging_ = false;
    grabbed_ = -1;
    nearCurve_ = false;
}

void CurvesWidget::stopPenTimer()
{
    if (penTimer_ >= 0)
        killTimer(penTimer_);
    penTimer_ = -1;
}

void CurvesWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != penTimer_) {
        QFrame::timerEvent(event);
        return;
    }
    // Delays the signal until the pen rests. A tick with new strokes turns dirty into pending; the
    // next tick emits if no stroke came in between. Steady drawing thus sends nothing until it
    // pauses or the button is released.
    if (penDirty_) {
        penDirty_ = false;
        penPending_ = true;
    } else if (penPending_) {
        penPending_ = false;
        emit ChangedByMouse(current_);
    }
}

// ---- painting and size

void CurvesWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(inner_, Qt::ReplaceClip);
    const QRect exposed = event->rect();
    const int fw = frameWidth();
    // Drawn before the axes are flipped, or the picture would be upside down.
    if (!background_.isNull())
        painter.drawPixmap(exposed, background_, exposed.translated(-fw, -fw));
    gridPen_.setColor(Style::color(7, QColor(0xBB, 0xBB, 0xBB)));
    // From here y grows upwards and row 0 lies on the bottom line of the box, as in takeMousePos,
    // so table rows are drawn without conversion.
    painter.translate(fw, height_ + fw - 1);
    painter.scale(1, -1);

    // Grid: full lines, then the halves and quarters fainter.
    const float cw = float(width_) / float(gridColumns_), ch = float(height_) / float(gridRows_);
    // Finer passes set oddOnly because their even lines fall on the coarser grid: with cells of
    // 64, the half step 32 draws 32 and 96 and skips 64.
    auto lines = [&](float stepX, float stepY, bool oddOnly) {
        for (int k = 1;; ++k) {
            const int x = int(stepX * float(k));
            if (x >= width_ - 1)
                break;
            if (!oddOnly || k % 2 == 1)
                painter.drawLine(x, 0, x, height_ - 1);
        }
        for (int k = 1;; ++k) {
            const int y = int(stepY * float(k));
            if (y >= height_ - 1)
                break;
            if (!oddOnly || k % 2 == 1)
                painter.drawLine(0, y, width_ - 1, y);
        }
    };
    painter.setPen(gridPen_);
    lines(cw, ch, false);
    const qreal opacity = painter.opacity();
    painter.setOpacity(0.4);
    lines(cw / 2, ch / 2, true);
    QPen dashed = gridPen_;
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    lines(cw / 4, ch / 4, true);
    painter.setOpacity(opacity);

    // Limits drawing to the exposed columns. Each line joins column i - 1 to i, so it begins at 1
    // at the earliest and goes one column past the right edge, which covers the line crossing it.
    const int from = std::max(1, exposed.left() - fw);
    const int to = exposed.right() - fw + 1;
    auto drawCurve = [&](const Curve& c, bool isCurrent) {
        if (!c.visible || c.table.empty())
            return;
        QPen pen = c.pen;
        if (!isCurrent) {
            QColor col = pen.color();
            col.setAlphaF(0.5);
            pen.setColor(col);
        }
        painter.setPen(pen);
        const int last = std::min(int(c.table.size()) - 1, to);
        for (int i = from; i <= last; ++i)
            painter.drawLine(i - 1, c.table[std::size_t(i - 1)], i, c.table[std::size_t(i)]);
        if (!isCurrent || c.mode != 0)
            return;
        const int r = int(2.0 * Style::scale());
        painter.setBrush(Qt::NoBrush);
        for (const Point& p : c.points) {
            const int px = int(float(width_ - 1) * p.first), py = int(float(height_ - 1) * p.second);
            if (markerStyle_ == 2) {
                painter.drawRect(px - r, py - r, 2 * r, 2 * r);
            } else if (markerStyle_ == 3) {
                painter.drawLine(px - 2 * r, py, px + 2 * r, py);
                painter.drawLine(px, py - 2 * r, px, py + 2 * r);
            } else {
                painter.drawEllipse(px - r, py - r, 2 * r, 2 * r);
            }
        }
    };
    // The current curve comes last, so it lies on top of the others.
    for (int i = 0; i < int(curves_.size()); ++i)
        if (i != current_)
            drawCurve(*curves_[std::size_t(i)], false);
    if (const Curve* c = current())
        drawCurve(*c, true);
}

void CurvesWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    prevWidth_ = width_;
    prevHeight_ = height_;
    const int fw = frameWidth();
    // A minimum of 2 keeps width_ - 1 and height_ - 1 at 1 or more, since the mouse handlers
    // divide by them.
    width_ = std::max(2, width() - 2 * fw);
    height_ = std::max(2, height() - 2 * fw);
    inner_ = QRect(QPoint(fw, fw), QPoint(width() - fw - 1, height() - fw - 1));
    for (auto& c : curves_)
        updateCurveTable(*c);
    // Emitted after the tables have the new size, so listeners read matching data.
    emit Resized();
}

} // namespace Orvik::GUI
