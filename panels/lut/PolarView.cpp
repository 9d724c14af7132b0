/*
 * Shows the colour wheel with the image's scatter and the node grid on top, and turns mouse input
 * into node offsets. m_offs holds the grid in disc units; m_screen and m_rects are its pixel
 * positions and hit boxes, and each edit has to keep the three in step. Anchored nodes hold their
 * place while the free ones between them are spread evenly along their sector. Drags and lightness
 * changes start a short timer that ends in valueChanged. Wheel, source image and scatter are made
 * by three background jobs, which the GUI thread starts and stops and which publish an image by
 * setting their ready flag.
 */
#include "panels/lut/PolarView.h"

#include "gui/style/StyleScaling.h"
#include "processing/LutLattice.h"
#include "storage/PlaneImage.h"
#include "storage/PlaneResample.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

using Orvik::PolarColorModel;
namespace LutGrid = Orvik::LutGrid;

namespace {

// With the margin the pictures are 2·360 + 1 = 721 pixels a side, and the disc takes 350/360 of
// half of that. disc() uses the same ratio, so the nodes fit the painted wheel; change them
// together.
constexpr int kWheelRadius = 350;
constexpr int kWheelMargin = 10;
// Has to equal LutGrid::kSaturationRadius, or the painted colours would not lie where the grid
// moves them.
constexpr float kFactor = 0.86f;
// Compared with a strict less-than, so images of up to 1.5·2^20 pixels are used whole; larger ones
// are reduced to about 2^20.
constexpr int kDirectPixels = 1572865;
constexpr double kReducedPixels = 1048576.0;

int roundHalfAway(double v)
{
    return int(std::round(v));
}

} // namespace

PolarView::PolarView(QWidget* parent) : QFrame(parent), m_offs(8, 8), m_back(136, 136, 136)
{
    // Each start() begins the 50 ms again, so a run of quick edits gives one valueChanged after
    // the last of them.
    m_timer.setSingleShot(true);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &PolarView::valueChanged);
    // Without tracking there are no move events while no button is down, and both the hover state
    // and the drawn cursor live on those.
    setMouseTracking(true);
    layoutNodes(true);
}

PolarView::~PolarView()
{
    // The job bodies use this and its members, so the threads must have ended before the members
    // go. The source goes first because the scatter depends on it.
    stopJob(m_source);
    stopJob(m_scatter);
    stopJob(m_wheel);
}

// Geometry -------------------------------------------------------------------

PolarView::Disc PolarView::disc() const
{
    Disc d;
    const int fw = frameWidth();
    const int w = width() - 1 - 2 * fw, h = height() - 1 - 2 * fw;
    if (w < 0 || h < 0)
        return d;
    d.room = true;
    d.side = std::min(w, h) + 1;
    // The ratio is 350/360 of the wheel picture. A widget of 401 by 401 without a frame has side
    // 401, radius floor(200·0.9722) = 194 and centre 200.5.
    d.radius = std::floor(float(d.side / 2) * 0.9722222f);
    d.cx = float((width() - 1) / 2) + 0.5f;
    d.cy = float((height() - 1) / 2) + 0.5f;
    d.left = fw + (w - d.side + 1) / 2;
    d.top = fw + (h - d.side + 1) / 2;
    return d;
}

QRect PolarView::discSquare() const
{
    const Disc d = disc();
    return d.room ? QRect(d.left, d.top, d.side, d.side) : QRect();
}

void PolarView::nodeOf(int index, int& sector, int& circle) const
{
    if (index <= 0) {
        sector = 0;
        circle = 0;
        return;
    }
    // Index 0 is the centre, then the circles follow outwards, one sector after the other. With 8
    // sectors index 10 is circle 2, sector 1.
    circle = (index - 1) / m_sectors + 1;
    sector = (index - 1) % m_sectors;
}

QPointF PolarView::restOf(int index) const
{
    int s, c;
    nodeOf(index, s, c);
    const Disc d = disc();
    const LutGrid::PointF r = LutGrid::restPosition(s, c, m_sectors, m_circles);
    return {d.cx + d.radius * r.x, d.cy + d.radius * r.y};
}

PolarView::GridPoint PolarView::screenOf(int index) const
{
    int s, c;
    nodeOf(index, s, c);
    // Until the screen grid has the size of the node grid there are no positions, and a zero point
    // is returned.
    return m_screen.rows == m_circles && m_screen.cols == m_sectors ? m_screen[c][s] : GridPoint{};
}

PolarView::GridPoint PolarView::offsetOf(int index) const
{
    int s, c;
    nodeOf(index, s, c);
    return m_offs[c][s];
}

QRect PolarView::nodeRect(float x, float y, bool anchored, bool marker) const
{
    // Half the side at scale 1 is 2 for a free node, 4 for an anchored one and 4 more with the
    // selection marker. Both corners belong to the QRect, so half size 4 covers 9 pixels.
    const int h = roundHalfAway(Orvik::Style::scale() * (2 + 2 * int(anchored) + 4 * int(marker)));
    const int ix = int(x), iy = int(y);
    return QRect(QPoint(ix - h, iy - h), QPoint(ix + h, iy + h));
}

void PolarView::updateNodeRect(int index)
{
    const GridPoint p = screenOf(index);
    m_rects[std::size_t(index)] = nodeRect(p.xoff, p.yoff, m_anchored[std::size_t(index)], false);
}

void PolarView::updateNodeRects()
{
    for (int i = 0; i < nodeCount(); ++i)
        updateNodeRect(i);
}

void PolarView::repaintMarker(int index)
{
    const GridPoint p = screenOf(index);
    // The anchored size is used for free nodes too, so the area covers the larger marker even when
    // the anchor state has just changed.
    update(nodeRect(p.xoff, p.yoff, true, true));
}

void PolarView::layoutNodes(bool reset)
{
    // The node vectors follow the grid even without room; positions need it.
    if (reset) {
        // A reset drops selection and anchors as well, since node indices mean something else in a
        // grid of another size.
        m_screen.resize(m_offs.cols, m_offs.rows);
        const std::size_t n = std::size_t(m_sectors) * std::size_t(m_circles - 1) + 1;
        m_rects.assign(n, QRect());
        m_anchored.assign(n, false);
        m_selected.assign(n, false);
        m_dragStarts.assign(n, QPoint());
        // The centre and the last circle start as anchors, so the free nodes of each sector have a
        // fixed end on both sides to be spread between.
        m_anchored[0] = true;
        for (int s = 0; s < m_sectors; ++s)
            m_anchored[std::size_t(indexOf(s, m_circles - 1))] = true;
        m_current = 0;
        m_selected[0] = true;
    }
    const Disc d = disc();
    if (!d.room || m_screen.cols != m_offs.cols || m_screen.rows != m_offs.rows)
        return;
    for (int c = 0; c < m_circles; ++c)
        for (int s = 0; s < m_sectors; ++s) {
            const LutGrid::PointF r = LutGrid::restPosition(s, c, m_sectors, m_circles);
            const GridPoint& o = m_offs[c][s];
            // zoff on screen is 0..1 with 0.5 neutral, as the node's grey is drawn from it; in
            // m_offs it is −1..1.
            m_screen[c][s] = GridPoint{d.cx + (r.x + o.xoff) * d.radius, d.cy + (r.y + o.yoff) * d.radius,
                                       (o.zoff + 1) / 2};
        }
    updateNodeRects();
}

// Node edits -----------------------------------------------------------------

bool PolarView::moveNode(int index, float x, float y, float z)
{
    // Sets a node in pixels and writes the offset that belongs to it, the reverse of layoutNodes.
    // False means that nothing changed or that there is no room. Neither anchors nor neighbours
    // are touched: the caller does that.
    const Disc d = disc();
    if (index < 0 || index >= nodeCount() || !d.room || m_screen.rows != m_circles)
        return false;
    // The limit is the square round the disc, not the disc, so a node may be dragged into the
    // corners.
    x = std::clamp(x, float(d.left) + 0.5f, float(d.left + d.side) - 0.5f);
    y = std::clamp(y, float(d.top) + 0.5f, float(d.top + d.side) - 0.5f);
    int s, c;
    nodeOf(index, s, c);
    const GridPoint& cur = m_screen[c][s];
    if (cur.xoff == x && cur.yoff == y && cur.zoff == z)
        return false;
    if (c > 0) {
        const LutGrid::PointF r = LutGrid::restPosition(s, c, m_sectors, m_circles);
        m_screen[c][s] = GridPoint{x, y, z};
        // With centre 200.5 and radius 194, a node resting at x 1 and moved to pixel 297.5 gets
        // (97/194) − 1 = −0.5. A z of 0.75 becomes an offset of 0.5.
        m_offs[c][s] = GridPoint{(x - d.cx) / d.radius - r.x, (y - d.cy) / d.radius - r.y, 2 * (z - 0.5f)};
    } else {
        const GridPoint off{(x - d.cx) / d.radius, (y - d.cy) / d.radius, 2 * (z - 0.5f)};
        // The centre is stored once per sector, and the lattice code reads whichever copy its cell
        // names, so all copies must agree.
        for (int k = 0; k < m_sectors; ++k) {
            m_screen[0][k] = GridPoint{x, y, z};
            m_offs[0][k] = off;
        }
    }
    updateNodeRect(index);
    return true;
}

bool PolarView::resetNode(int index)
{
    const Disc d = disc();
    if (index < 0 || index >= nodeCount() || !d.room || m_screen.rows != m_circles)
        return false;
    int s, c;
    nodeOf(index, s, c);
    // A node without an offset reports false, which lets releaseNode skip the neighbours.
    if (m_offs[c][s].isZero())
        return false;
    if (c > 0) {
        const QPointF r = restOf(index);
        // The zero offset is written directly; going through pixels and back could leave a tiny
        // remainder that isZero would not accept.
        m_offs[c][s] = GridPoint{};
        m_screen[c][s] = GridPoint{float(r.x()), float(r.y()), 0.5f};
    } else {
        for (int k = 0; k < m_sectors; ++k) {
            m_offs[0][k] = GridPoint{};
            m_screen[0][k] = GridPoint{d.cx, d.cy, 0.5f};
        }
    }
    updateNodeRect(index);
    return true;
}

void PolarView::interpolateSector(int a, int b, int sector)
{
    const int lo = std::min(a, b), hi = std::max(a, b);
    // Neighbouring circles have nothing between them.
    if (hi - lo < 2)
        return;
    // Between two nodes at rest the others are reset, not computed, so their offsets are exactly
    // zero and their cells count as untouched.
    if (m_offs[lo][sector].isZero() && m_offs[hi][sector].isZero()) {
        for (int c = lo + 1; c < hi; ++c)
            resetNode(indexOf(sector, c));
        return;
    }
    const GridPoint p0 = m_screen[lo][sector], p1 = m_screen[hi][sector];
    for (int k = 1; k < hi - lo; ++k) {
        // Rest positions along a sector are evenly spaced, so an even spread of positions is an
        // even spread of offsets too. Between circles 2 and 6 the free nodes get 1/4, 1/2 and 3/4
        // of the way.
        const float t = float(k) / float(hi - lo);
        moveNode(indexOf(sector, lo + k), p0.xoff + (p1.xoff - p0.xoff) * t,
                 p0.yoff + (p1.yoff - p0.yoff) * t, p0.zoff + (p1.zoff - p0.zoff) * t);
    }
}

void PolarView::interpolateAround(int index)
{
    int s, c;
    nodeOf(index, s, c);
    // The centre belongs to each sector, so each one is spread again up to its first anchor
    // outwards.
    if (index == 0) {
        for (int k = 0; k < m_sectors; ++k)
            for (int o = 1; o < m_circles; ++o)
                if (m_anchored[std::size_t(indexOf(k, o))]) {
                    interpolateSector(0, o, k);
                    break;
                }
        return;
    }
    // Another node affects its own sector only, up to the nearest anchor on either side; what lies
    // behind those anchors does not change. The node itself must already be in place, as its
    // screen position is one end of both spreads.
    for (int o = c + 1; o < m_circles; ++o)
        if (m_anchored[std::size_t(indexOf(s, o))]) {
            interpolateSector(c, o, s);
            break;
        }
    for (int i = c - 1; i >= 0; --i)
        if (m_anchored[std::size_t(indexOf(s, i))]) {
            interpolateSector(i, c, s);
            break;
        }
}

bool PolarView::releaseNode(int index)
{
    int s, c;
    nodeOf(index, s, c);
    // A node between centre and last circle loses its anchor and falls into line with its
    // neighbours, which counts as a change even when it does not move. The centre and the last
    // circle keep their anchors and go back to rest instead.
    if (c >= 1 && c <= m_circles - 2) {
        m_anchored[std::size_t(index)] = false;
        updateNodeRect(index);
        int outer = -1, inner = -1;
        for (int o = c + 1; o < m_circles && outer < 0; ++o)
            if (m_anchored[std::size_t(indexOf(s, o))])
                outer = o;
        for (int i = c - 1; i >= 0 && inner < 0; --i)
            if (m_anchored[std::size_t(indexOf(s, i))])
                inner = i;
        if (outer >= 0 && inner >= 0)
            interpolateSector(inner, outer, s);
        return true;
    }
    if (!resetNode(index))
        return false;
    interpolateAround(index);
    return true;
}

void PolarView::setCurrNode(int index)
{
    if (index < 0 || index >= nodeCount())
        return;
    // Becoming current makes a node an anchor, even before it is moved.
    if (!m_anchored[std::size_t(index)]) {
        m_anchored[std::size_t(index)] = true;
        updateNodeRect(index);
        repaintMarker(index);
    }
    // A node that is already selected leaves the selection alone, which lets a press on one of
    // several selected nodes drag them all. Otherwise it becomes the only one selected.
    if (!m_selected[std::size_t(index)]) {
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)]) {
                m_selected[std::size_t(i)] = false;
                repaintMarker(i);
            }
        m_selected[std::size_t(index)] = true;
        repaintMarker(index);
    }
    if (index != m_current) {
        m_current = index;
        Q_EMIT currNodeChanged();
    }
}

void PolarView::updateHover(const QPoint& pos, bool force)
{
    bool over = false;
    for (const QRect& r : m_rects)
        if (r.contains(pos)) {
            over = true;
            break;
        }
    // force sets the cursor shape again even though the hover state is the same, as after a press
    // or release.
    if (over == m_hover && !force)
        return;
    m_hover = over;
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

bool PolarView::setNodeZOff(int index, float zoff)
{
    int s, c;
    nodeOf(index, s, c);
    if (m_offs[c][s].zoff == zoff)
        return false;
    // For the centre the range covers the copies of all sectors, otherwise only the node's own.
    const int from = c == 0 ? 0 : s, to = c == 0 ? m_sectors : s + 1;
    for (int k = from; k < to; ++k) {
        m_offs[c][k].zoff = zoff;
        // Lightness needs no disc geometry, so unlike moveNode this also works while the widget
        // has no room.
        if (m_screen.rows == m_circles)
            m_screen[c][k].zoff = (zoff + 1) / 2;
    }
    return true;
}

// Public operations ----------------------------------------------------------

void PolarView::setBackColor(const QColor& color)
{
    if (color == m_back)
        return;
    m_back = color;
    update();
}

void PolarView::setGridSize(int sectors, int circles)
{
    // A real change of size starts from an empty grid: offsets, anchors and selection are gone.
    // valueChanged is not emitted.
    if (sectors < 1 || circles < 2 || (sectors == m_sectors && circles == m_circles))
        return;
    m_sectors = sectors;
    m_circles = circles;
    m_offs = Grid(sectors, circles);
    layoutNodes(true);
    update();
    Q_EMIT currNodeChanged();
}

void PolarView::setColorSpace(int code)
{
    if (code == m_model || code < 1 || code > 7)
        return;
    m_model = code;
    startWheel();
    // While the source is still being prepared there is nothing to scatter; sourceFinished then
    // starts it with the model current at that time.
    if (m_source.ready.load())
        restartScatter();
}

void PolarView::setOffs(int code, const Grid& grid)
{
    if (grid.cols < 1 || grid.rows < 2)
        return;
    m_sectors = grid.cols;
    m_circles = grid.rows;
    m_offs = grid;
    // The order matters: layoutNodes resets the anchors, rebuildAnchors adds those the grid
    // implies, and the hit boxes come last because their size depends on the anchors.
    layoutNodes(true);
    rebuildAnchors();
    updateNodeRects();
    // An unknown code is ignored while the grid is still taken over.
    if (code != m_model && code >= 1 && code <= 7) {
        m_model = code;
        startWheel();
        if (m_source.ready.load())
            restartScatter();
    }
    Q_EMIT currNodeChanged();
    update();
}

void PolarView::rebuildAnchors()
{
    for (int s = 0; s < m_sectors; ++s) {
        // b is the last anchor found. The node before j is tested against the line from b to j,
        // and if it is off by more than 0.001 it becomes an anchor and the new b. The last circle
        // needs no test, as layoutNodes has anchored it.
        int b = 0;
        for (int j = 2; j < m_circles; ++j) {
            const GridPoint& nj = m_offs[j][s];
            const GridPoint& nb = m_offs[b][s];
            const GridPoint& prev = m_offs[j - 1][s];
            // One step back from j on a line of j − b steps: with b 0 and j 4 the node at 3 should
            // lie a quarter of the way from j to b.
            const float k = 1.0f / float(j - b);
            const bool onLine = std::fabs(prev.xoff - (nj.xoff - (nj.xoff - nb.xoff) * k)) <= 0.001f &&
                                std::fabs(prev.yoff - (nj.yoff - (nj.yoff - nb.yoff) * k)) <= 0.001f &&
                                std::fabs(prev.zoff - (nj.zoff - (nj.zoff - nb.zoff) * k)) <= 0.001f;
            if (!onLine) {
                m_anchored[std::size_t(indexOf(s, j - 1))] = true;
                b = j - 1;
            }
        }
    }
}

bool PolarView::makeOffsByLUT(const Orvik::LutLattice& lut)
{
    int model = 0;
    Grid grid;
    // When no grid fits, the view keeps its model and nodes.
    if (!LutGrid::fitOffsByLUT(m_converter, lut, model, grid))
        return false;
    setOffs(model, grid);
    return true;
}

bool PolarView::makeLUTbyOffs(int model, const Grid& offsets, std::vector<float>& lattice, int size) const
{
    return LutGrid::makeLUTbyOffs(m_converter, model, offsets, lattice, size);
}

void PolarView::resetOffs()
{
    // A grid without offsets returns at once, which also keeps its anchors and selection.
    if (!LutGrid::anyOffset(m_offs))
        return;
    m_offs = Grid(m_sectors, m_circles);
    layoutNodes(true);
    update();
    Q_EMIT currNodeChanged();
}

QPoint PolarView::currNodePos() const
{
    int s, c;
    nodeOf(m_current, s, c);
    return {s, c};
}

float PolarView::currZOff() const
{
    if (m_offs.cols == 0 || m_current < 0 || m_current >= nodeCount())
        return 0;
    return offsetOf(m_current).zoff;
}

void PolarView::showPickedColor(const QColor& color, bool select)
{
    const Disc d = disc();
    const PolarColorModel::Polar p =
        m_converter.toPolar(m_model, float(color.red()), float(color.green()), float(color.blue()));
    // Stronger colours than saturation 1 land outside the dashed circle, which is drawn with the
    // same factor.
    const QPoint marker(int(d.cx + std::cos(p.angle) * p.saturation * kFactor * d.radius),
                        int(d.cy - std::sin(p.angle) * p.saturation * kFactor * d.radius));
    if (marker != m_pick) {
        m_pick = marker;
        update();
    }
    if (!select)
        return;
    // With 8 circles saturation 1 gives 7·0.86 = 6.02, circle 6, since the last circle lies beyond
    // full saturation.
    const int circle = roundHalfAway(double(m_circles - 1) * kFactor * p.saturation);
    // An angle just short of a full turn rounds up to the sector count, and the modulo brings it
    // back to 0: with 8 sectors 0.96 of a turn gives 7.68, then 8, then 0.
    const int sector = roundHalfAway(double(m_sectors) * p.angle / PolarColorModel::kTwoPi) % m_sectors;
    setCurrNode(circle <= 0 ? 0 : indexOf(sector, std::min(circle, m_circles - 1)));
}

void PolarView::hidePickMarker()
{
    // A null point stands for no marker.
    if (m_pick.isNull())
        return;
    m_pick = QPoint();
    update();
}

// Slots ----------------------------------------------------------------------

void PolarView::setCurrZOff(float zoff, bool do_emit)
{
    if (m_offs.cols == 0 || m_current < 0 || m_current >= nodeCount())
        return;
    zoff = std::clamp(zoff, -1.0f, 1.0f);
    // If the current node is selected, the whole selection gets the value; otherwise only the
    // current node does.
    if (m_selected[std::size_t(m_current)]) {
        // All selected nodes become anchors before the first one is spread. Otherwise the spread
        // from one could run across another selected node and overwrite it.
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)]) {
                m_anchored[std::size_t(i)] = true;
                updateNodeRect(i);
            }
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)]) {
                setNodeZOff(i, zoff);
                interpolateAround(i);
            }
    } else {
        setNodeZOff(m_current, zoff);
        m_anchored[std::size_t(m_current)] = true;
        updateNodeRect(m_current);
        interpolateAround(m_current);
    }
    update();
    // Without do_emit this call does not start the timer, so it causes no valueChanged of its own.
    if (do_emit)
        m_timer.start();
}

void PolarView::doSelectAll()
{
    bool changed = false;
    for (std::size_t i = 0; i < m_selected.size(); ++i)
        if (!m_selected[i]) {
            m_selected[i] = true;
            changed = true;
        }
    if (changed)
        update();
}

void PolarView::doDeselect()
{
    bool changed = false;
    for (int i = 0; i < nodeCount(); ++i) {
        // The current node stays selected, so the selection is not left empty.
        const bool want = i == m_current;
        if (m_selected[std::size_t(i)] != want) {
            m_selected[std::size_t(i)] = want;
            changed = true;
        }
    }
    if (changed)
        update();
}

// Mouse ----------------------------------------------------------------------

int PolarView::nodeAt(const QPoint& pos) const
{
    int last = -1;
    for (int i = 0; i < nodeCount(); ++i) {
        if (!m_rects[std::size_t(i)].contains(pos))
            continue;
        // Where boxes overlap, the first anchored node with an offset wins over nodes that are
        // free or at rest. Failing that, the hit with the highest index is taken.
        if (m_anchored[std::size_t(i)] && !offsetOf(i).isZero())
            return i;
        last = i;
    }
    return last;
}

void PolarView::mousePressEvent(QMouseEvent* event)
{
    m_buttonDown = true;
    // m_hover comes from the latest updateHover, so a press away from the nodes ends here.
    if (!m_hover)
        return;
    const QPoint pos = event->pos();
    const int node = nodeAt(pos);
    if (node < 0 || node >= nodeCount())
        return;
    // Only these three keys count; others, such as the keypad flag, do not block a click.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->button() == Qt::LeftButton) {
        updateHover(pos, true);
        m_selected[std::size_t(node)] = !m_selected[std::size_t(node)];
        repaintMarker(node);
        return;
    }
    if (mods != Qt::NoModifier)
        return;
    if (event->button() == Qt::RightButton) {
        bool changed = false;
        if (m_selected[std::size_t(node)]) {
            // releaseNode stands before the ||, so it runs for each node even after one has
            // reported a change.
            for (int i = 0; i < nodeCount(); ++i)
                if (m_selected[std::size_t(i)] && m_anchored[std::size_t(i)])
                    changed = releaseNode(i) || changed;
        } else if (m_anchored[std::size_t(node)]) {
            changed = releaseNode(node);
        }
        if (changed) {
            updateHover(pos, false);
            update();
            // The change is reported at once, so a pending delayed report is dropped and does not
            // follow as a second one.
            m_timer.stop();
            Q_EMIT valueChanged();
            Q_EMIT currNodeChanged();
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        updateHover(pos, true);
        m_pressPos = pos;
        m_dragged = node;
        auto start = [&](int i) {
            const GridPoint p = screenOf(i);
            m_dragStarts[std::size_t(i)] = QPoint(int(p.xoff), int(p.yoff));
        };
        // The pressed node is recorded apart from the selection, because setCurrNode below may
        // make it the only one selected.
        start(node);
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)])
                start(i);
        setCurrNode(node);
    }
}

void PolarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (event->buttons() == Qt::NoButton) {
        updateHover(pos, false);
        update();
        return;
    }
    if (m_dragged < 0)
        return;
    if (event->buttons() & Qt::LeftButton) {
        // The distance is taken from the press, not from the last move, so a node held at the
        // border comes back in step with the pointer.
        const QPoint delta = pos - m_pressPos;
        // Three passes in this order: all selected nodes move, then all become anchors, then the
        // free nodes are spread. The spread reads both of its end positions and stops at anchors,
        // so a single pass would use ends that are not in place yet.
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)]) {
                const QPoint s = m_dragStarts[std::size_t(i)];
                moveNode(i, float(s.x() + delta.x()) + 0.5f, float(s.y() + delta.y()) + 0.5f,
                         screenOf(i).zoff);
            }
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)] && !m_anchored[std::size_t(i)]) {
                m_anchored[std::size_t(i)] = true;
                updateNodeRect(i);
            }
        for (int i = 0; i < nodeCount(); ++i)
            if (m_selected[std::size_t(i)])
                interpolateAround(i);
        update();
        m_timer.start();
        return;
    }
    // Some other button is down but the left one is not, so the drag has ended without its release
    // being handled; it is closed here as in mouseReleaseEvent.
    m_dragged = -1;
    m_buttonDown = event->buttons() != Qt::NoButton;
    m_pressPos = QPoint();
    updateHover(pos, true);
    if (m_timer.isActive()) {
        m_timer.stop();
        Q_EMIT valueChanged();
    }
}

void PolarView::mouseReleaseEvent(QMouseEvent* event)
{
    m_buttonDown = event->buttons() != Qt::NoButton;
    if (event->button() == Qt::LeftButton && m_dragged >= 0) {
        m_dragged = -1;
        m_pressPos = QPoint();
        updateHover(event->pos(), true);
        // A report still waiting on the timer is sent now, so the final position does not wait out
        // the 50 ms.
        if (m_timer.isActive()) {
            m_timer.stop();
            Q_EMIT valueChanged();
        }
    }
}

void PolarView::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_pick = QPoint();
    update();
}

void PolarView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Offsets, anchors and selection stay; only pixel positions and hit boxes follow the new size.
    layoutNodes(false);
    update();
}

// Painting -------------------------------------------------------------------

void PolarView::paintEvent(QPaintEvent* event)
{
    if (frameWidth() > 0)
        QFrame::paintEvent(event);
    const Disc d = disc();
    if (!d.room)
        return;
    QPainter p(this);
    const QRect content = contentsRect();
    p.fillRect(content, m_back);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect square(d.left, d.top, d.side, d.side);
    // The flag is read before the image, as the worker stores the image before it sets the flag.
    if (m_wheel.ready.load()) {
        p.drawImage(square, m_wheel.image);
        if (m_scatter.ready.load())
            p.drawImage(square, m_scatter.image);
    } else if (!m_wheel.everStarted) {
        // The first paint starts the wheel if nothing else has. A run that was started but has not
        // finished is not started again from here.
        startWheel();
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(Qt::yellow), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(0.4);
    p.drawEllipse(QPointF(d.cx, d.cy), kFactor * d.radius, kFactor * d.radius);
    p.setOpacity(1);

    if (m_screen.rows == m_circles && m_screen.cols == m_sectors) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black));
        for (int i = 1; i < m_circles; ++i)
            for (int j = 0; j < m_sectors; ++j) {
                // Each node draws the spoke towards the centre and the ring to the next sector;
                // the modulo closes the ring.
                const GridPoint a = m_screen[i - 1][j], b = m_screen[i][j],
                                c = m_screen[i][(j + 1) % m_sectors];
                p.drawLine(QPointF(a.xoff, a.yoff), QPointF(b.xoff, b.yoff));
                p.drawLine(QPointF(b.xoff, b.yoff), QPointF(c.xoff, c.yoff));
            }
        p.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (int i = 0; i < nodeCount(); ++i) {
            const QRect& r = m_rects[std::size_t(i)];
            // A neutral node has z 0.5 and gets grey 128; a darker node is lowered and a brighter
            // one raised in lightness.
            const int g = roundHalfAway(255.0 * screenOf(i).zoff);
            p.setBrush(QColor(std::clamp(g, 0, 255), std::clamp(g, 0, 255), std::clamp(g, 0, 255)));
            // drawRect with a one-pixel pen reaches one pixel further right and down than its
            // rectangle, so the corner is pulled in to stay inside the hit box.
            p.drawRect(QRect(r.topLeft(), r.bottomRight() - QPoint(1, 1)));
        }
        p.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const double sc = Orvik::Style::scale();
        for (int i = 0; i < nodeCount(); ++i) {
            if (!m_selected[std::size_t(i)])
                continue;
            const GridPoint s = screenOf(i);
            // Matches the marker sizes of nodeRect, so that repaintMarker covers what is drawn
            // here.
            const int h = roundHalfAway(sc * (m_anchored[std::size_t(i)] ? 8 : 6));
            const int x = int(s.xoff), y = int(s.yoff);
            p.drawRect(QRect(QPoint(x - h, y - h), QPoint(x + h - 1, y + h - 1)));
        }
    }
    drawCursor(p, d);
}

void PolarView::drawCursor(QPainter& p, const Disc& d)
{
    const QRect content = contentsRect();
    QPoint point = mapFromGlobal(QCursor::pos());
    // The real pointer goes first; the marker of a picked colour is used only while the pointer is
    // outside the widget's contents.
    if (!content.contains(point) && !m_pick.isNull())
        point = m_pick;
    if (!content.contains(point))
        return;
    QPointF start, end;
    if (m_dragged < 0) {
        if (!QRect(d.left, d.top, d.side, d.side).contains(point))
            return;
        start = QPointF(point) + QPointF(0.5, 0.5);
        // Without a drag the arrow leads from the point under the cursor to where the grid moves
        // it. A result of (0, 0) means that it stays, and then only the cross is drawn.
        const LutGrid::PointF q = LutGrid::mapPoint(
            {float((start.x() - d.cx) / d.radius), float((start.y() - d.cy) / d.radius)}, m_offs);
        end = q.x == 0 && q.y == 0 ? start : QPointF(d.cx + q.x * d.radius, d.cy + q.y * d.radius);
    } else {
        // During a drag the arrow leads from the node's rest position to where it is now.
        start = restOf(m_dragged);
        const GridPoint s = screenOf(m_dragged);
        end = QPointF(s.xoff, s.yoff);
    }
    if (start.isNull())
        return;
    const double m = 5 * Orvik::Style::scale();
    QVector<QLineF> lines{QLineF(start.x() - m, start.y() - m, start.x() + m, start.y() + m),
                          QLineF(start.x() + m, start.y() - m, start.x() - m, start.y() + m)};
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLines(lines);
    if (end != start) {
        // The ends differ here, so the length is not zero. The head reaches 2·m back along the
        // arrow and m to either side: 10 by 10 pixels at scale 1.
        const QPointF dir = (end - start) / std::hypot(end.x() - start.x(), end.y() - start.y());
        const QPointF base = end - 2 * m * dir;
        const QPointF side(dir.y() * m, -dir.x() * m);
        lines << QLineF(start, end) << QLineF(end, base + side) << QLineF(end, base - side);
    }
    p.setPen(QPen(QBrush(Qt::white), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLines(lines);
}

// Background jobs ------------------------------------------------------------

void PolarView::joinJob(Job& job)
{
    if (!job.thread)
        return;
    // Waiting neither cancels nor deletes the thread, so a job can be joined more than once.
    job.thread->wait();
    (void)job.done.load(std::memory_order_acquire);
}

void PolarView::stopJob(Job& job)
{
    if (job.thread) {
        job.progress.cancel();
        joinJob(job);
        delete job.thread;
        job.thread = nullptr;
    }
    // Cleared only after the thread has ended, as the body may still set it on its last steps. The
    // call blocks until the body notices the cancel or finishes.
    job.ready.store(false);
}

void PolarView::startJob(Job& job, std::function<void()> body)
{
    // The job must have been stopped before, since its thread pointer is overwritten here and its
    // progress may still be marked cancelled from the last run.
    job.progress.reset();
    job.done.store(false);
    Job* j = &job;
    job.thread = QThread::create([j, body = std::move(body)] {
        body();
        j->done.store(true, std::memory_order_release);
    });
    job.thread->start();
}

void PolarView::repaintLater()
{
    // By name: the queued call is then made and freed inside Qt alone.
    QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
}

void PolarView::startWheel()
{
    stopJob(m_wheel);
    m_wheel.everStarted = true;
    // Copied here, so the worker does not read m_model while the GUI thread may change it.
    const int model = m_model;
    startJob(m_wheel, [this, model] {
        // Drawn into a local image, so a cancelled run leaves nothing half finished in m_wheel.
        QImage image;
        if (m_converter.renderWheel(model, kWheelRadius, kWheelMargin, kFactor, image, &m_wheel.progress)) {
            m_wheel.image = image;
            m_wheel.ready.store(true);
            repaintLater();
        }
    });
}

void PolarView::restartScatter()
{
    // The old scatter goes in any case, even when no source is ready to make a new one.
    stopJob(m_scatter);
    if (!m_source.ready.load())
        return;
    ++m_scatterStarts;
    // Notes which source and model this run belongs to, for sourceFinished to compare.
    m_scatterFor = {m_sourceGeneration, m_model};
    const int model = m_model;
    // Read on the GUI thread while the source job is known to be done with it.
    const QImage source = m_source.image;
    startJob(m_scatter, [this, model, source] {
        QImage image;
        if (m_converter.renderScatter(model, kWheelRadius, kWheelMargin, kFactor, image, source,
                                      &m_scatter.progress)) {
            m_scatter.image = image;
            m_scatter.ready.store(true);
            repaintLater();
        }
    });
}

void PolarView::setSourcePlane(const Orvik::DataStorage::PixelPlane& plane)
{
    // The source job is joined before the generation goes up and the next one starts. A scatter
    // already shown stays until sourceFinished replaces it.
    stopJob(m_source);
    ++m_sourceGeneration;
    startSource(plane);
}

void PolarView::sourceFinished()
{
    // The call arrives through the event queue, so a change of model may have started the right
    // scatter in the meantime; it is then not started a second time. A call left over from an
    // earlier source finds another generation and does not match.
    const bool current = m_scatterFor == std::make_pair(m_sourceGeneration, m_model);
    if (current && (m_scatter.thread || m_scatter.ready.load()))
        return;
    restartScatter();
}

void PolarView::startSource(const Orvik::DataStorage::PixelPlane& plane)
{
    // Taken before the thread starts, so the worker does not depend on the caller's object still
    // being there.
    const Orvik::DataStorage::PixelPlane copy = plane;
    startJob(m_source, [this, copy] {
        using namespace Orvik::DataStorage;
        // The product is formed in double, where large sides cannot overflow an int.
        const double pixels = double(copy.width()) * double(copy.height());
        QImage image;
        bool ok;
        if (pixels < kDirectPixels) {
            ok = imageFromPlane(image, {}, copy, true);
        } else {
            // The square root spreads the reduction over both sides: 6000 by 4000 gives f 0.209
            // and a plane of 1254 by 836.
            const double f = std::sqrt(kReducedPixels / pixels);
            const Orvik::ISize size{roundHalfAway(copy.width() * f), roundHalfAway(copy.height() * f)};
            PixelPlane reduced(copy.getPixelFormat(copy.getChannels()), size, copy.profile());
            ok = resamplePlane(reduced, reduced.rect(), copy, copy.rect(), true, &m_source.progress) &&
                 imageFromPlane(image, {}, reduced, true);
        }
        // Checked once more after the work, because the direct path has no progress to stop it; a
        // cancelled run publishes nothing and queues no call.
        if (!ok || image.isNull() || m_source.progress.isCancelled())
            return;
        m_source.image = image;
        m_source.ready.store(true);
        // Only the GUI thread starts and stops jobs: the scatter restart is
        // queued there instead of racing a model change from this thread.
        QMetaObject::invokeMethod(this, "sourceFinished", Qt::QueuedConnection);
    });
}

void PolarView::finishJobs()
{
    // A finished source job queues the scatter start, so two rounds.
    for (int round = 0; round < 3; ++round) {
        // Joining comes before delivery, so whatever the workers queued is already posted when the
        // events are sent. The scatter that sourceFinished starts in one round is joined in the
        // next.
        for (Job* job : {&m_source, &m_wheel, &m_scatter})
            joinJob(*job);
        QCoreApplication::sendPostedEvents(this);
    }
}
