#pragma once
// The polar node grid of the LUT editor: the colour wheel of a model with
// an image's colour scatter on top and a grid of nodes on circles and
// sectors that the user drags, lifts or lowers in lightness, selects and
// releases. The offsets of the nodes are the 3D part of the LUT being
// edited. Wheel, reduced source image and scatter are rendered by one
// thread each; only the GUI thread starts and stops them.

#include "panels/lut/PolarColorModel.h"
#include "panels/lut/PolarLattice.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace Orvik {
class LutLattice;
}

class PolarView : public QFrame {
    Q_OBJECT
public:
    using GridPoint = Orvik::LutGrid::GridPoint;
    using Grid = Orvik::LutGrid::Grid;
    enum eColorSpace { csHSL = 1, csHSV = 2, csHSI = 3, csLab = 4, csYUV = 5, csAHSL = 6, csHCY = 7 };

    explicit PolarView(QWidget* parent = nullptr);
    ~PolarView() override;

    void setBackColor(const QColor& color);
    QColor backColor() const { return m_back; }
    // Refused below one sector or two circles; the same size changes nothing.
    void setGridSize(int sectors, int circles);
    void setColorSpace(int code);
    int colorSpace() const { return m_model; }
    int sectors() const { return m_sectors; }
    int circles() const { return m_circles; }
    const Grid& offsets() const { return m_offs; }
    void setSourcePlane(const Orvik::DataStorage::PixelPlane& plane);
    // Refused (nothing changes) for grids below one sector or two circles.
    void setOffs(int code, const Grid& grid);
    bool makeOffsByLUT(const Orvik::LutLattice& lut);
    bool makeLUTbyOffs(int model, const Grid& offsets, std::vector<float>& lattice, int size) const;
    void resetOffs();
    QPoint currNodePos() const;
    float currZOff() const;
    void showPickedColor(const QColor& color, bool select);
    void hidePickMarker();
    const Orvik::PolarColorModel& converter() const { return m_converter; }

    // Node state, for the dialog and the tests.
    int nodeCount() const { return int(m_rects.size()); }
    int currentNode() const { return m_current; }
    bool isAnchored(int index) const { return m_anchored[std::size_t(index)]; }
    bool isSelected(int index) const { return m_selected[std::size_t(index)]; }
    QRect nodeRectOf(int index) const { return m_rects[std::size_t(index)]; }
    // Screen position (x, y) and z' of a node.
    GridPoint screenOf(int index) const;
    GridPoint offsetOf(int index) const;
    QPointF restOf(int index) const;
    QRect discSquare() const;
    bool timerActive() const { return m_timer.isActive(); }
    QPoint pickMarker() const { return m_pick; }

    // Waits for the running jobs and delivers what they posted (tests and
    // the dialog's teardown); no timed wait.
    void finishJobs();
    bool wheelReady() const { return m_wheel.ready.load(); }
    bool sourceReady() const { return m_source.ready.load(); }
    bool scatterReady() const { return m_scatter.ready.load(); }
    int scatterStarts() const { return m_scatterStarts; }

Q_SIGNALS:
    void valueChanged();
    void currNodeChanged();

public Q_SLOTS:
    void setCurrZOff(float zoff, bool do_emit);
    void setCurrZOff(float zoff) { setCurrZOff(zoff, true); }
    void doSelectAll();
    void doDeselect();

private Q_SLOTS:
    // Queued by a finished source job: the scatter starts unless one for
    // this source and model already runs or is done.
    void sourceFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Job {
        QImage image;
        std::atomic<bool> ready{false};
        Orvik::DataStorage::ProgressData progress;
        QThread* thread = nullptr;
        bool everStarted = false;
        // Set last by the thread: after QThread::wait, reading it orders the
        // thread's writes before ours where a race detector can see it.
        std::atomic<bool> done{false};
    };
    struct Disc {
        bool room = false;
        int left = 0, top = 0, side = 0;
        float radius = 0, cx = 0, cy = 0;
    };

    Disc disc() const;
    int indexOf(int sector, int circle) const
    {
        return circle == 0 ? 0 : (circle - 1) * m_sectors + sector + 1;
    }
    void nodeOf(int index, int& sector, int& circle) const;
    void layoutNodes(bool reset);
    QRect nodeRect(float x, float y, bool anchored, bool marker) const;
    void updateNodeRects();
    void updateNodeRect(int index);
    void repaintMarker(int index);
    bool moveNode(int index, float x, float y, float z);
    bool resetNode(int index);
    void interpolateSector(int a, int b, int sector);
    void interpolateAround(int index);
    bool releaseNode(int index);
    void setCurrNode(int index);
    void updateHover(const QPoint& pos, bool force);
    bool setNodeZOff(int index, float zoff);
    int nodeAt(const QPoint& pos) const;
    void rebuildAnchors();
    void drawCursor(QPainter& p, const Disc& d);

    void stopJob(Job& job);
    void startJob(Job& job, std::function<void()> body);
    static void joinJob(Job& job);
    void startWheel();
    void restartScatter();
    void startSource(const Orvik::DataStorage::PixelPlane& plane);
    void repaintLater();

    int m_model = csHSL;
    int m_sectors = 8;
    int m_circles = 8;
    Grid m_offs;
    Grid m_screen;
    std::vector<QRect> m_rects;
    std::vector<bool> m_anchored;
    std::vector<bool> m_selected;
    int m_current = 0;
    bool m_hover = false;
    bool m_buttonDown = false;
    int m_dragged = -1;
    QPoint m_pressPos;
    std::vector<QPoint> m_dragStarts;
    QPoint m_pick;
    QColor m_back;
    QTimer m_timer;
    Orvik::PolarColorModel m_converter;
    Job m_wheel, m_scatter, m_source;
    int m_scatterStarts = 0;
    int m_sourceGeneration = 0;
    std::pair<int, int> m_scatterFor{-1, 0}; // source generation, model
};
