#pragma once

#include "gui/BaseDock.h"

#include <QLayout>
#include <QList>
#include <QScrollBar>
#include <QWidgetItem>

#include <map>
#include <vector>

namespace Orvik::GUI {

class LineDock;

// A line's item: as long as its widget currently is, so a length set by
// dragging a handle stays until the user changes it again.
class LineDockLayoutItem : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    QSize sizeHint() const override;
    bool isEmpty() const override;
};

// The line's own scroll bar; announces when it is shown.
class LineDockScrollBar : public QScrollBar {
    Q_OBJECT

public:
    LineDockScrollBar(Qt::Orientation orientation, QWidget* parent);

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;
};

// Stands a dock's widgets in one line (horizontal when the line flags have a
// bit of 0xC, else vertical), separated by drag handles after every widget
// whose length is not fixed. The last flexible widget absorbs spare or
// missing length; beyond that the line scrolls, each widget masked to what
// shows of it. "Main" below is the line's direction, "cross" the other.
class LineDockLayout : public QLayout {
    Q_OBJECT

public:
    static constexpr int SizeCap = 0xFFFFFF;

    LineDockLayout(fDockArea lineFlags, LineDock* dock);
    ~LineDockLayout() override;

    void insertWidget(int index, QWidget* widget, bool show, bool scrollTo);
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    bool handleAt(const QPoint& globalPos);
    bool dragTo(const QPoint& globalPos);

    fDockArea lineFlags() const { return m_lineFlags; }
    fDockType dockTypes() const { return m_dockTypes; }
    bool isHorizontal() const { return (m_lineFlags & 0xC) != 0; }
    Qt::Orientation orientation() const { return isHorizontal() ? Qt::Horizontal : Qt::Vertical; }
    LineDockScrollBar* scrollBar() const { return m_scrollBar; }
    const std::map<int, QRect>& handles() const { return m_handles; }
    int overflow() const { return m_overflow; }
    int scrollOffset() const { return m_scrollOffset; }

    bool dragging = false;
    int dragHandle = -1;
    QPoint lastDragPos;
    bool cursorShown = false;

signals:
    void FloatingDockAdjustSize();
    void scrollToWidget(const QWidget* widget);

public slots:
    void onValueChanged(int value);
    void onShowScrollBar();
    void onScrollToWidget(const QWidget* widget);
    void onChildGroupTabChanged(int);
    void onScrollGroup() {}

private:
    struct Record {
        QSize hint;
        QSize maximum;
        QSize minimum;
        bool canGrow = false;
        bool canShrink = false;
        int index = 0; // in the item list
    };

    void setupGeometry() const;
    int splitterWidth() const;
    int main(const QSize& s) const { return isHorizontal() ? s.width() : s.height(); }
    int cross(const QSize& s) const { return isHorizontal() ? s.height() : s.width(); }
    QSize sized(int mainLength, int crossLength) const
    {
        return isHorizontal() ? QSize(mainLength, crossLength) : QSize(crossLength, mainLength);
    }
    int scrollBarThickness() const;
    QWidget* dockWidget() const;

    QList<LineDockLayoutItem*> m_items;
    std::map<int, QRect> m_handles;
    fDockArea m_lineFlags;
    fDockType m_dockTypes = 6;
    LineDockScrollBar* m_scrollBar = nullptr;
    mutable bool m_dirty = true;
    int m_overflow = 0;
    int m_scrollOffset = 0;
    mutable std::vector<Record> m_records;
    mutable QSize m_hint;
    mutable QSize m_minimum;
    mutable QSize m_maximum;
    bool m_layoutGuard = false;
};

} // namespace Orvik::GUI
