/*
 * Runs a frameless dock together with a second window that paints its shadow. The shadow window is
 * the dock's parent widget, and the dock's move, resize, show and hide events place, show or hide
 * it. Press, move and release events form one drag: the press picks moving or resizing and stores
 * the start point, moves apply it, and the left release ends it. Hovering uses the same hit test
 * as the press to choose the cursor. The layout's size signal leads to adjustSize, which resets
 * the limits that both the hit test and the drag obey.
 */
#include "panels/lut/FloatingLUT.h"

#include "app/SettingsGroup.h"
#include "gui/LineDockLayout.h"
#include "gui/RecursiveBlur.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComplex>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

// Qt's own upper limit for a widget's width or height, 2^24 - 1; adjustSize caps its limits here.
constexpr int kQWidgetMax = 16777215;
constexpr int kArea = 0x33;
// Compared with the sum of the horizontal and vertical distances to a corner, so each corner zone
// is a triangle: (4, 6) is inside, (5, 6) is not.
constexpr int kCornerReach = 10;

// Qt's complex option with the window's contents margins after it.
class FloatingFrameOption : public QStyleOptionComplex {
public:
    // Type and version are those of a plain complex option, so qstyleoption_cast accepts it as
    // one, but they don't reveal the margins that follow.
    FloatingFrameOption() : QStyleOptionComplex(1, QStyleOption::SO_Complex) {}
    QMargins margins;
};

QPoint rounded(const QPointF& p)
{
    return p.toPoint();
}

} // namespace

// ---- RoundedWidget

RoundedWidget::RoundedWidget(QWidget* parent, FloatingLUT* content)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::NoDropShadowWindowHint),
      content_(content)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // With radius 4 and offset 3 the margins are 4 at left and top and 10 at right and bottom. The
    // silhouette, shifted by a further 3, then has 7 pixels on every side for the blur to fade in.
    const int near = blurRadius_ + 3 - offset_;
    const int far = blurRadius_ + 3 + offset_;
    setContentsMargins(near, near, far, far);
}

void RoundedWidget::paintEvent(QPaintEvent*)
{
    // There is no content between this window's construction and the dock's constructor body, nor
    // after forgetContent.
    if (!content_)
        return;
    // The blur is costly, so it runs once and is kept until a resize or style change empties the
    // cache.
    if (cache_.isNull()) {
        QRegion region = content_->mask();
        if (region.isEmpty())
            region = content_->visibleRegion() + content_->childrenRegion();
        // Rounds up to a multiple of 4, as the blur needs rows without padding: a width of 301
        // gives 304. The surplus columns fall outside the window when drawn.
        const int rowLength = (width() + 3) / 4 * 4;
        QImage image(rowLength, height(), QImage::Format_Alpha8);
        image.fill(0);
        {
            QPainter painter(&image);
            const QPoint shift(contentsMargins().left() + offset_, contentsMargins().top() + offset_);
            for (const QRect& r : region)
                painter.fillRect(r.translated(shift), QColor(0, 0, 0, 96));
        }
        // Rows of an Alpha8 image of a width divisible by 4 are packed.
        recursiveGaussianBlur(image.bits(), rowLength, image.height(), blurRadius_);
        cache_ = QPixmap::fromImage(image);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    Style::StyleOptionShadowFrame option;
    option.initFrom(this);
    option.frame = QRectF(0, 0, content_->width(), content_->height());
    option.palette = content_->palette();
    style()->drawPrimitive(Style::PE_WindowShadow, &option, &painter, this);
}

void RoundedWidget::resizeEvent(QResizeEvent* e)
{
    cache_ = QPixmap();
    QWidget::resizeEvent(e);
}

void RoundedWidget::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::StyleChange)
        cache_ = QPixmap();
    QWidget::changeEvent(e);
}

// ---- FloatingLUT

FloatingLUT::FloatingLUT(QWidget* parent)
    : LineDock(kArea, new RoundedWidget(parent, nullptr),
               Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    // The shadow must exist as LineDock's parent before this object is constructed, so it is made
    // with null content and linked here.
    static_cast<RoundedWidget*>(parentWidget())->content_ = this;
    setWindowModality(Qt::ApplicationModal);
    setWindowOpacity(1.0);
    setProperty("LUT", true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
    applyStyleMetrics();
    // Queued, so the window is resized from the event loop and not from inside the layout code
    // that emits the signal.
    connect(lineLayout(), &LineDockLayout::FloatingDockAdjustSize, this, &FloatingLUT::adjustSize,
            Qt::QueuedConnection);
    connect(this, SIGNAL(showDockZone(QPoint, Orvik::GUI::fDockType, Orvik::GUI::fDockArea)), DockList::instance(),
            SLOT(updateDockZone(QPoint, int, int)));
    connect(this, SIGNAL(takeMe()), DockList::instance(), SLOT(comeToMe()));
}

FloatingLUT::~FloatingLUT()
{
    // The shadow is the parent, so the dock first moves up to the shadow's own parent. Only then
    // is the shadow detached and deleted later; otherwise it would still own the dock while being
    // destroyed.
    if (RoundedWidget* shadow = this->shadow()) {
        shadow->forgetContent();
        setParent(shadow->parentWidget(), windowFlags());
        shadow->setParent(nullptr);
        shadow->deleteLater();
    }
}

RoundedWidget* FloatingLUT::shadow() const
{
    // Null if the parent is no RoundedWidget, and also while the shadow's base destructor is
    // deleting the dock as its child; callers must check.
    return dynamic_cast<RoundedWidget*>(parentWidget());
}

void FloatingLUT::applyStyleMetrics()
{
    LineDock::applyStyleMetrics();
    QStyle* s = style();
    setContentsMargins(s->pixelMetric(Style::PM_FloatingPanelMarginLeft, nullptr, this),
                       s->pixelMetric(Style::PM_FloatingPanelMarginTop, nullptr, this),
                       s->pixelMetric(Style::PM_FloatingPanelMarginRight, nullptr, this),
                       s->pixelMetric(Style::PM_FloatingPanelMarginBottom, nullptr, this));
    lineLayout()->setSpacing(5);
    // applyWindowMask leaves the mask untouched when the style supplies none, so the previous
    // style's mask has to go first.
    clearMask();
    applyWindowMask();
}

void FloatingLUT::applyWindowMask()
{
    QStyleOptionComplex option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width() - 1, height() - 1);
    QStyleHintReturnMask mask;
    if (style()->styleHint(QStyle::SH_WindowFrame_Mask, &option, this, &mask) && !mask.region.isEmpty())
        setMask(mask.region);
}

int FloatingLUT::hitTest(const QPoint& p) const
{
    if (moving_ || !rect().contains(p))
        return 0;
    // A direction whose minimum and maximum both equal the current size is fixed and offers no
    // border; corners need both directions free.
    const bool wide = !(minimumWidth() == width() && maximumWidth() == width());
    const bool tall = !(minimumHeight() == height() && maximumHeight() == height());
    const int w = width(), h = height();
    if (wide && tall) {
        if (p.x() + p.y() <= kCornerReach)
            return Left | Top;
        if ((w - 1 - p.x()) + p.y() <= kCornerReach)
            return Right | Top;
        if (p.x() + (h - 1 - p.y()) <= kCornerReach)
            return Left | Bottom;
        if ((w - 1 - p.x()) + (h - 1 - p.y()) <= kCornerReach)
            return Right | Bottom;
    }
    // The grip reaches past the contents margin by 3 scaled pixels: with a left margin of 4 at
    // scale 1, x from 0 to 7 counts as Left. Horizontal and vertical bits can combine here too,
    // just outside the corner triangles.
    const int k = int(std::floor(3 * Style::scale()));
    const QMargins m = contentsMargins();
    int edges = 0;
    if (wide) {
        if (p.x() <= m.left() + k)
            edges |= Left;
        if (w - 1 - p.x() <= m.right() + k)
            edges |= Right;
    }
    if (tall) {
        if (p.y() <= m.top() + k)
            edges |= Top;
        if (h - 1 - p.y() <= m.bottom() + k)
            edges |= Bottom;
    }
    return edges;
}

void FloatingLUT::showCursorFor(int edges)
{
    // Hover events come in streams; the cursor is touched only when the borders under it change.
    if (edges == cursorEdges_)
        return;
    if (edges == 0)
        unsetCursor();
    else if (edges == (Left | Top) || edges == (Right | Bottom))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Left | Bottom) || edges == (Right | Top))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges == Left || edges == Right)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::SizeVerCursor);
    cursorEdges_ = edges;
}

bool FloatingLUT::acceptsArea(fDockArea areas) const
{
    // The cast also gives null for an empty options_, and the constructor's area bits then decide.
    if (const auto* line = dynamic_cast<const LineDock::Options*>(options_.get()))
        return (areas & line->lineFlags) != 0;
    return (areas & kArea) != 0;
}

void FloatingLUT::saveState(Orvik::SettingsGroupRO* group)
{
    if (!group)
        return;
    Orvik::SettingsArrayRW array(*group, QStringLiteral("FloatingDock"), -1);
    // The two size values hold the preferred size; the actual size and position are in the
    // saveGeometry data.
    const QSize hint = sizeHint();
    array.setValue(QStringLiteral("SavedWidth"), hint.width());
    array.setValue(QStringLiteral("SavedHeight"), hint.height());
    array.setValue(QStringLiteral("Geometry"), saveGeometry());
    array.setValue(QStringLiteral("Area"), 0);
    // Panel groups and tool palettes would save themselves per item here;
    // this dock holds only the editor.
}

bool FloatingLUT::hoverEnter(QHoverEvent* e)
{
    return hoverMove(e);
}

bool FloatingLUT::hoverMove(QHoverEvent* e)
{
    const int edges = hitTest(rounded(e->posF()));
    const int before = cursorEdges_;
    showCursorFor(edges);
    // The event is consumed only when the pointer reaches a border or passes to a different one.
    // Further moves along the same border go on to LineDock.
    if (edges != 0 && edges != before)
        return true;
    return LineDock::hoverMove(e);
}

bool FloatingLUT::hoverLeave(QHoverEvent* e)
{
    if (cursorEdges_) {
        unsetCursor();
        cursorEdges_ = 0;
    }
    LineDock::hoverLeave(e);
    return false;
}

bool FloatingLUT::event(QEvent* e)
{
    if (e->type() == QEvent::ContextMenu || e->type() == QEvent::StatusTip) {
        if (RoundedWidget* s = shadow()) {
            // Cleared first, so the result returned below reflects what the forwarded event's
            // receivers did with it.
            e->setAccepted(false);
            // A copy without the spontaneous mark: the parent sees it as ours.
            QCoreApplication::sendEvent(s, e);
            return e->isAccepted();
        }
    }
    return LineDock::event(e);
}

bool FloatingLUT::eventFilter(QObject* watched, QEvent* e)
{
    // A press on a child doesn't start in mousePressEvent, so its position is noted here as the
    // base for the next move's delta.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        lastGlobal_ = static_cast<QMouseEvent*>(e)->globalPos();
    return LineDock::eventFilter(watched, e);
}

void FloatingLUT::childEvent(QChildEvent* e)
{
    // Covers direct child widgets only. Qt keeps a filter once per object, so adding the same
    // child again doesn't make it run twice.
    if (e->added() && e->child()->isWidgetType())
        e->child()->installEventFilter(this);
    LineDock::childEvent(e);
}

void FloatingLUT::mousePressEvent(QMouseEvent* e)
{
    // Ignored by default; only a press that grabs a border is accepted below.
    e->ignore();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = rounded(e->localPos());
    const QPoint global = rounded(e->screenPos());
    // paintEvent sets titleRect_, so before the first paint it is empty and the press goes on to
    // the border test.
    if (titleRect_.contains(p)) {
        moving_ = true;
        setWindowOpacity(1.0);
        lastGlobal_ = pressGlobal_ = global;
        startPos_ = pos();
        return;
    }
    // Must precede hitTest, which returns 0 while moving_ is set.
    moving_ = false;
    lastGlobal_ = pressGlobal_ = global;
    startPos_ = pos();
    resizeEdges_ = hitTest(p);
    if (resizeEdges_) {
        activateWindow();
        e->accept();
    }
}

void FloatingLUT::mouseMoveEvent(QMouseEvent* e)
{
    QPoint g = rounded(e->screenPos());
    const QPoint d = g - lastGlobal_;
    if (moving_) {
        // Computed from the press point and the starting position, not step by step, so errors
        // can't add up over a long drag.
        move(startPos_ + g - pressGlobal_);
    } else if (resizeEdges_) {
        QRect r = geometry();
        // std::clamp needs the minimum not to exceed the maximum; adjustSize keeps them so.
        const QSize lo = minimumSize(), hi = maximumSize();
        QPoint cursorFix(0, 0);
        if (resizeEdges_ & Left) {
            // Dragging the left border 30 to the right at width 300 with minimum 280 gives nw =
            // 280 and a cursor correction of 300 - 280 - 30 = -10. The left side moves by 20 and
            // the right side stays put.
            const int nw = std::clamp(r.width() - d.x(), lo.width(), hi.width());
            cursorFix.rx() = r.width() - nw - d.x();
            r.setLeft(r.left() + (r.width() - nw));
        } else if (resizeEdges_ & Right) {
            const int nw = std::clamp(r.width() + d.x(), lo.width(), hi.width());
            cursorFix.rx() = nw - r.width() - d.x();
            r.setWidth(nw);
        }
        if (resizeEdges_ & Top) {
            const int nh = std::clamp(r.height() - d.y(), lo.height(), hi.height());
            cursorFix.ry() = r.height() - nh - d.y();
            r.setTop(r.top() + (r.height() - nh));
        } else if (resizeEdges_ & Bottom) {
            const int nh = std::clamp(r.height() + d.y(), lo.height(), hi.height());
            cursorFix.ry() = nh - r.height() - d.y();
            r.setHeight(nh);
        }
        // The border stopped short of the mouse: the pointer goes back onto it.
        if (!cursorFix.isNull()) {
            // The corrected point is also what lastGlobal_ receives, so the next delta starts at
            // the border and not at the overshoot.
            g += cursorFix;
            QCursor::setPos(g);
        }
        setGeometry(r);
    } else {
        LineDock::mouseMoveEvent(e);
    }
    lastGlobal_ = g;
}

void FloatingLUT::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing another button leaves a running drag alone.
    if (e->button() == Qt::LeftButton) {
        resizeEdges_ = 0;
        if (moving_) {
            setWindowOpacity(1.0);
            moving_ = false;
        }
    }
    LineDock::mouseReleaseEvent(e);
}

void FloatingLUT::leaveEvent(QEvent* e)
{
    // A fast drag can outrun the window; the resize cursor must survive that.
    if (!moving_ && !resizeEdges_) {
        unsetCursor();
        cursorEdges_ = 0;
    }
    LineDock::leaveEvent(e);
}

void FloatingLUT::paintEvent(QPaintEvent*)
{
    const double s = Style::scale();
    FloatingFrameOption option;
    option.initFrom(this);
    option.margins = contentsMargins();
    // Both corners are inclusive: at scale 1.5 the strip covers rows 0 to 41. mousePressEvent
    // relies on this rectangle.
    titleRect_ = QRect(QPoint(0, 0), QPoint(width() - 1, int(std::floor(28 * s)) - 1));
    QPainter painter(this);
    style()->drawComplexControl(Style::CC_FloatingFrame, &option, &painter, this);
    QFont font = painter.font();
    font.setWeight(75);
    painter.setFont(font);
    const QMargins m = contentsMargins();
    // The point is the text's baseline, not its top: a top margin of 4 at scale 1.5 puts it at
    // floor(4 + 25.5) = 29.
    painter.drawText(QPoint(int(std::floor(option.rect.left() + m.left() + 11 * s)),
                            int(std::floor(option.rect.top() + m.top() + 17 * s))),
                     title_);
}

void FloatingLUT::followShadow()
{
    RoundedWidget* s = shadow();
    if (!s)
        return;
    const QMargins m = s->contentsMargins();
    const QRect g = geometry();
    // Grows the dock's rectangle by the shadow's margins: a 300 x 200 dock at (100, 100) gets a
    // 314 x 214 shadow at (96, 96).
    s->setGeometry(QRect(QPoint(g.x() - m.left(), g.y() - m.top()),
                         QPoint(g.x() + g.width() - 1 + m.right(), g.y() + g.height() - 1 + m.bottom())));
}

void FloatingLUT::moveEvent(QMoveEvent* e)
{
    followShadow();
    LineDock::moveEvent(e);
}

void FloatingLUT::resizeEvent(QResizeEvent* e)
{
    // The mask comes first because the shadow, whose cache a resize empties, redraws its
    // silhouette from it.
    applyWindowMask();
    followShadow();
    LineDock::resizeEvent(e);
}

void FloatingLUT::showEvent(QShowEvent* e)
{
    if (RoundedWidget* s = shadow()) {
        // Placed before it is shown, so it doesn't appear at an old position.
        followShadow();
        s->show();
    }
    LineDock::showEvent(e);
}

void FloatingLUT::hideEvent(QHideEvent* e)
{
    if (RoundedWidget* s = shadow())
        s->hide();
    LineDock::hideEvent(e);
}

void FloatingLUT::adjustSize()
{
    // The queued call can arrive after the dock was hidden.
    if (!isVisible())
        return;
    const QMargins m = contentsMargins();
    const int hm = m.left() + m.right(), vm = m.top() + m.bottom();
    QLayout* l = layout();
    const QSize lmin = l->minimumSize(), lmax = l->maximumSize();
    const QSize lo(std::min(lmin.width() + hm, kQWidgetMax), std::min(lmin.height() + vm, kQWidgetMax));
    // The maximum is raised to at least the minimum, which keeps the clamps here and in
    // mouseMoveEvent valid.
    const QSize hi(std::min(std::max(lmax.width() + hm, lo.width()), kQWidgetMax),
                   std::min(std::max(lmax.height() + vm, lo.height()), kQWidgetMax));
    setMinimumSize(lo);
    setMaximumSize(hi);
    const int w = std::clamp(width(), lo.width(), hi.width());
    // screenAt gives null when the top left corner lies outside every screen; the widget's own
    // screen then serves.
    QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = this->screen();
    int h = l->sizeHint().height() + vm;
    // At most nine tenths of the usable height: 1080 gives 972.
    if (screen)
        h = std::min(h, screen->availableGeometry().height() * 9 / 10);
    // Applied after the screen cap, so the layout's minimum height wins on a small screen. The
    // width only changes if it breaks the new limits.
    h = std::clamp(h, lo.height(), hi.height());
    if (w >= 0 && h >= 0)
        resize(w, h);
}

void FloatingLUT::onParentStateChanged(Qt::WindowStates states)
{
    // Any state without the minimized bit shows the dock again; the shadow follows through
    // showEvent and hideEvent.
    if (states & Qt::WindowMinimized)
        hide();
    else
        show();
}

} // namespace Orvik::GUI
