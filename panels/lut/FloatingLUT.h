#pragma once
// The LUT editor's window: a frameless, application-modal line dock that
// draws its frame and title through the style, moves by its title strip,
// resizes at its borders and corners, fits its height to its contents, and
// lies over RoundedWidget, an input-transparent window that paints its
// blurred shadow and follows it.

#include "gui/LineDock.h"

#include <QPixmap>
#include <QPointer>

namespace Orvik::GUI {

class FloatingLUT;

class RoundedWidget : public QWidget {
public:
    RoundedWidget(QWidget* parent, FloatingLUT* content);

    FloatingLUT* content() const { return content_; }
    void forgetContent() { content_ = nullptr; }
    int blurRadius() const { return blurRadius_; }
    int offset() const { return offset_; }
    const QPixmap& cache() const { return cache_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class FloatingLUT;
    FloatingLUT* content_ = nullptr;
    int blurRadius_ = 4;
    int offset_ = 3;
    QPixmap cache_;
};

class FloatingLUT : public LineDock {
    Q_OBJECT
public:
    // Edge bits of the resize hit test.
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    explicit FloatingLUT(QWidget* parent);
    ~FloatingLUT() override;

    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }
    void setMoving(bool moving) { moving_ = moving; }
    bool isMoving() const { return moving_; }
    int resizeEdges() const { return resizeEdges_; }
    int cursorEdges() const { return cursorEdges_; }
    QRect titleRect() const { return titleRect_; }
    // The borders a left press at p (widget coordinates) would drag.
    int hitTest(const QPoint& p) const;
    RoundedWidget* shadow() const;

    bool acceptsArea(fDockArea areas) const override;
    void saveState(Orvik::SettingsGroupRO* group) override;
    bool hoverEnter(QHoverEvent* e) override;
    bool hoverLeave(QHoverEvent* e) override;
    bool hoverMove(QHoverEvent* e) override;
    void applyStyleMetrics() override;

signals:
    void showDockZone(QPoint cursorPos, Orvik::GUI::fDockType dockType, Orvik::GUI::fDockArea areas);
    void takeMe();

public slots:
    void adjustSize();
    void onParentStateChanged(Qt::WindowStates states);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void childEvent(QChildEvent* e) override;

private:
    void showCursorFor(int edges);
    void followShadow();
    void applyWindowMask();

    bool moving_ = false;
    QString title_;
    int resizeEdges_ = 0;
    int cursorEdges_ = 0;
    QRect titleRect_;
    QPoint lastGlobal_;
    QPoint pressGlobal_;
    QPoint startPos_;
    PDockOptions options_;
};

} // namespace Orvik::GUI
