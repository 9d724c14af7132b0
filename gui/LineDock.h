#pragma once

#include "gui/BaseDock.h"

class QHoverEvent;

namespace Orvik::GUI {

class LineDockLayout;

// A dock that stands its widgets in one line separated by drag handles; the
// arithmetic lives in its LineDockLayout. Settings: the array "LineDock" with
// "SavedWidth" and "SavedHeight".
class LineDock : public BaseDock {
    Q_OBJECT

public:
    // The zone of a drop, with the index at which dropped widgets go (-1: the end).
    class Options : public DockOptions {
    public:
        fDockArea lineFlags = 0;
        int index = -1;
    };

    LineDock(fDockArea lineFlags, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    bool acceptsArea(fDockArea areas) const override;
    fDockType dockTypes() const override;
    PDockOptions dockOptionsAt(const QPoint& globalPos) override;
    void takeDock(QWidget* dragged, PDockOptions options) override;
    void saveState(Orvik::SettingsGroupRO* group) override;

    virtual void addWidget(QWidget* widget);
    virtual int insertWidget(int index, QWidget* widget, bool show, bool scrollTo);
    virtual void removeWidget(QWidget* widget);
    virtual QWidget* takeWidget(int index);
    virtual bool hoverEnter(QHoverEvent* e);
    virtual bool hoverLeave(QHoverEvent* e);
    virtual bool hoverMove(QHoverEvent* e);
    virtual void applyStyleMetrics();

    LineDockLayout* lineLayout() const;

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
};

} // namespace Orvik::GUI
