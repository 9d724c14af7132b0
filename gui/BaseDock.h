#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>

#include <list>
#include <memory>
#include <utility>

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::GUI {

// Where a dock may lie and where a dragged dock wants to go (bits 0x1 left,
// 0x2 right, 0x4 top, 0x8 bottom, more above), and the kinds of dockable
// content (a dock takes a drag that shares a type bit with it).
using fDockArea = int;
using fDockType = int;

// A drop zone in the coordinates of the dock that produced it.
class DockOptions {
public:
    virtual ~DockOptions() = default;
    QRect zone;
};
using PDockOptions = std::shared_ptr<DockOptions>;

// The translucent highlight of a drop zone.
class Overlay : public QWidget {
    Q_OBJECT

public:
    explicit Overlay(QWidget* parent);
    QRect zone;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The base of every dock: registers itself with the dock list and owns its
// drop-zone highlight. A dock whose window becomes active goes to the back of
// the list, behind every other dock of its priority.
class BaseDock : public QWidget {
    Q_OBJECT

public:
    explicit BaseDock(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BaseDock() override;

    virtual bool acceptsArea(fDockArea areas) const;
    virtual fDockType dockTypes() const;
    virtual PDockOptions dockOptionsAt(const QPoint& globalPos);
    virtual void takeDock(QWidget* dragged, PDockOptions options) = 0;
    virtual void saveState(Orvik::SettingsGroupRO* group);

    Overlay* overlayWidget() const { return overlay; }

protected:
    bool event(QEvent* e) override;

private:
    Overlay* overlay = nullptr;
};

// The process-wide registry of docks. A floating dock connects its
// showDockZone(cursorPos, dockType, areas) and takeMe() signals to
// updateDockZone and comeToMe; the sender is the dragged dock.
class DockList : public QObject {
    Q_OBJECT

public:
    using Zone = std::pair<BaseDock*, PDockOptions>;

    static DockList* instance();

    // The registry, front first (the dock tried first among equals).
    const std::list<BaseDock*>& registry() const { return m_registry; }
    const std::shared_ptr<Zone>& currentZone() const { return m_zone; }

    // The dock under the cursor that takes the drag, with its zone.
    std::shared_ptr<Zone> findZone(const QPoint& cursorPos, QWidget* dragged, fDockType type, fDockArea areas) const;

public slots:
    void updateDockZone(const QPoint& cusorPos, int dockType, int areas);
    void comeToMe();

private:
    friend class BaseDock;
    DockList() = default;
    void add(BaseDock* dock);
    void remove(BaseDock* dock);
    void moveToBack(BaseDock* dock);
    void hideZone();

    std::list<BaseDock*> m_registry;
    std::shared_ptr<Zone> m_zone;
};

} // namespace Orvik::GUI
