/*
 * Shows a content widget inside a bar while expanded, and in a pop-up beside or over the bar while
 * collapsed. The one content widget moves between the two layouts: showPopup takes it into the
 * pop-up, and setExpanded(true) brings it back. Button clicks toggle through setExpanded, while
 * hovering over a collapsed bar works through two single-shot timers. Entering the bar or the
 * pop-up stops the hide timer, and leaving both starts it.
 */
#include "gui/widgets/RollupBar.h"

#include "gui/style/StyleIcons.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/WidgetPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QToolButton>

namespace Orvik::GUI {

// Shared by all bars. It is set to 1 on a collapse, not added to, so repeated collapses skip a
// single entry.
int RollupBar::enterSuppressCount = 0;

namespace {
constexpr int ShowDelayMs = 250;
// Leaves time for the pointer to cross between the bar and the pop-up before the pop-up closes.
constexpr int HideDelayMs = 350;
} // namespace

RollupBar::RollupBar(QWidget* parent, int area, QWidget* content) : QWidget(parent)
{
    ensureWidgetPictures();
    // The bar owns the pop-up as its parent, but the Popup flag makes it a window of its own,
    // placed in screen coordinates.
    popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    rollupBtn = new QToolButton(this);
    rollupBtn->setObjectName(QStringLiteral("rollupBtn"));
    rollupBtn->setCheckable(false);
    rollupBtn->setAutoRaise(true);
    rollupBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    rollupBtn->setIconSize(QSize(16, 16));
    rollupBtn->setVisible(rollupEnabled && !(hasExternalButtons && expanded));
    rollupBtn->setProperty("orvikShape", QStringLiteral("None"));
    rollupBtn->setFocusPolicy(Qt::NoFocus);
    connect(rollupBtn, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);

    brushExpanded = brushCollapsed = rollupBtn->palette().brush(QPalette::Window);
    Orvik::Style::setIgnoreScale(this, true, false);

    auto* bar = new QBoxLayout(QBoxLayout::TopToBottom, this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // Ties the bar's size limits to its layout, so that the bar can shrink when the content is
    // hidden or moved out.
    bar->setSizeConstraint(QLayout::SetMinAndMaxSize);
    bar->addWidget(rollupBtn);

    auto* pop = new QBoxLayout(QBoxLayout::LeftToRight, popup);
    pop->setContentsMargins(0, 0, 0, 0);
    pop->setSpacing(0);
    popup->installEventFilter(this);

    // Both calls use the button and the two layouts, so they must come after those are created.
    setArea(area);
    setContent(content);

    showTimer.setSingleShot(true);
    showTimer.setInterval(ShowDelayMs);
    connect(&showTimer, &QTimer::timeout, this, &RollupBar::showPopup);
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(HideDelayMs);
    connect(&hideTimer, &QTimer::timeout, this, &RollupBar::hidePopup);
}

// The pop-up and the bar's button are children, deleted by the base class after this class's
// members are gone. The timers, signals and event filter are therefore cut off here first.
RollupBar::~RollupBar()
{
    showTimer.stop();
    hideTimer.stop();
    showTimer.disconnect();
    hideTimer.disconnect();
    rollupBtn->disconnect(this);
    if (externalButton1)
        externalButton1->disconnect(this);
    if (externalButton2)
        externalButton2->disconnect(this);
    popup->removeEventFilter(this);
    qDebug("~RollupBar() exec\n");
}

QBoxLayout* RollupBar::barLayout() const
{
    // The cast relies on the constructor having installed a QBoxLayout; a layout of another type
    // would break it, and the same goes for the pop-up.
    return static_cast<QBoxLayout*>(layout());
}

QBoxLayout* RollupBar::popupLayout() const
{
    return static_cast<QBoxLayout*>(popup->layout());
}

// The button is the first item in the layout, so the direction decides its side of the content:
// left for 1, right for 2, above for 4 and below for 8. For 1 and 2 the bar has a fixed width and
// stretches vertically; otherwise it is the reverse.
void RollupBar::setArea(int a)
{
    if (a == area)
        return;
    area = a;
    QBoxLayout::Direction direction = QBoxLayout::LeftToRight;
    switch (a) {
    case 2: direction = QBoxLayout::RightToLeft; break;
    case 4: direction = QBoxLayout::TopToBottom; break;
    case 8: direction = QBoxLayout::BottomToTop; break;
    default: break;
    }
    barLayout()->setDirection(direction);
    const bool side = a == 1 || a == 2;
    const QSizePolicy policy = side ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding)
                                    : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(policy);
    rollupBtn->setSizePolicy(policy);
    updateIcons();
}

// Takes over the widget as a child and disposes of the previous one; null just empties the bar.
void RollupBar::setContent(QWidget* widget)
{
    if (widget == content)
        return;
    if (content) {
        if (expanded)
            content->hide();
        // The old content may sit in either layout, depending on whether the pop-up has been shown
        // since the last expansion. Removing it from the layout that does not hold it has no
        // effect.
        barLayout()->removeWidget(content);
        popupLayout()->removeWidget(content);
        content->deleteLater();
    }
    content = widget;
    if (widget) {
        widget->setParent(this);
        barLayout()->addWidget(widget);
        // setParent hides a widget, so its visibility has to be set again afterwards.
        widget->setVisible(expanded);
    }
}

// Two different outside buttons take turns, the first while expanded and the second while
// collapsed. A single one serves both states and stays visible as long as rolling up is enabled.
void RollupBar::updateExternalVisibility()
{
    if (!hasExternalButtons) {
        rollupBtn->setVisible(rollupEnabled);
        return;
    }
    rollupBtn->setVisible(rollupEnabled && !expanded);
    if (externalButton1 != externalButton2) {
        externalButton1->setVisible(rollupEnabled && expanded);
        externalButton2->setVisible(rollupEnabled && !expanded);
    } else {
        externalButton1->setVisible(rollupEnabled);
    }
}

void RollupBar::setRollupEnabled(bool on)
{
    rollupEnabled = on;
    updateExternalVisibility();
    // With rolling up disabled no button is left to open the bar, so a collapsed one is expanded.
    // The flag is already false by now, which keeps setExpanded from showing an outside button
    // again.
    if (!on && !expanded)
        setExpanded(true);
}

// Emits expandChanged on every call, even when the state stays the same. On a collapse the hidden
// content remains in the bar's layout until showPopup moves it.
void RollupBar::setExpanded(bool on)
{
    if (content) {
        const bool swap = rollupEnabled && hasExternalButtons && externalButton1 != externalButton2;
        if (on) {
            // A different parent means that showPopup has moved the content into the pop-up.
            if (content->parentWidget() != this) {
                popupLayout()->removeWidget(content);
                content->setParent(this);
                barLayout()->addWidget(content);
            }
            // Without buttons of the owner's, the bar's own button stays: it is
            // the only way to roll the bar up again.
            if (hasExternalButtons)
                rollupBtn->hide();
            if (swap) {
                externalButton1->show();
                externalButton2->hide();
            }
            content->show();
        } else {
            content->hide();
            rollupBtn->show();
            if (swap) {
                externalButton1->hide();
                externalButton2->show();
            }
            // The mouse is on the bar's own button: its next entry must not pop up.
            if (!hasExternalButtons)
                enterSuppressCount = 1;
        }
        if (popup->isVisible())
            popup->hide();
    }
    // Must be set before the next two calls, which choose the icon and the brush from it.
    expanded = on;
    updateIcons();
    updateButtonBackground();
    emit expandChanged(on);
}

void RollupBar::my_rollupBtn_clicked()
{
    setExpanded(!expanded);
}

// Replaces the outside buttons. If one argument is null the other button fills both places; if
// both are null the bar has only its own button.
void RollupBar::setExternalButtons(QAbstractButton* a, QAbstractButton* b)
{
    if (externalButton1)
        disconnect(externalButton1, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
    if (externalButton2)
        disconnect(externalButton2, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
    externalButton1 = a ? a : b;
    externalButton2 = b ? b : externalButton1;
    hasExternalButtons = externalButton1 != nullptr;
    if (!hasExternalButtons)
        return;
    for (QAbstractButton* button : {externalButton1, externalButton2}) {
        button->setProperty("orvikShape", QStringLiteral("None"));
        // With a single button the loop connects it twice. Without UniqueConnection one click
        // would toggle the bar twice and leave it as it was.
        connect(button, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked, Qt::UniqueConnection);
    }
    if (externalButton1 != externalButton2) {
        setRollupIcon(externalButton1, true);
        setRollupIcon(externalButton2, false);
    } else {
        // A shared button copies the bar's icon, and updateIcons renews the copy whenever the
        // state or area changes.
        externalButton1->setIcon(rollupBtn->icon());
    }
}

void RollupBar::setBackgroundBrushes(const QBrush& expandedBrush, const QBrush& collapsedBrush)
{
    brushExpanded = expandedBrush;
    brushCollapsed = collapsedBrush;
    updateButtonBackground();
}

void RollupBar::updateButtonBackground()
{
    QPalette pal = rollupBtn->palette();
    pal.setBrush(QPalette::All, QPalette::Window, expanded ? brushExpanded : brushCollapsed);
    rollupBtn->setPalette(pal);
    rollupBtn->setAutoFillBackground(true);
}

// The icon points the way the bar will move on a click: for area 1 it is "png/expand_to_left"
// while expanded and "png/expand_to_right" while collapsed.
void RollupBar::setRollupIcon(QAbstractButton* button, bool expandedState)
{
    if (!button)
        return;
    QString name = QStringLiteral("png/expand_to_");
    switch (area) {
    case 1: name += expandedState ? QLatin1String("left") : QLatin1String("right"); break;
    case 2: name += expandedState ? QLatin1String("right") : QLatin1String("left"); break;
    case 4: name += expandedState ? QLatin1String("top") : QLatin1String("bottom"); break;
    case 8: name += expandedState ? QLatin1String("bottom") : QLatin1String("top"); break;
    default: break;
    }
    button->setIcon(Orvik::Style::icon(name));
}

void RollupBar::updateIcons()
{
    setRollupIcon(rollupBtn, expanded);
    if (hasExternalButtons && externalButton1 == externalButton2)
        externalButton1->setIcon(rollupBtn->icon());
}

void RollupBar::showPopup()
{
    // The state may have changed while the timer ran: setExpanded does not stop it, so an expanded
    // bar is turned away here.
    if (expanded || popup->isVisible() || !content)
        return;
    // After an earlier pop-up the content is still in the pop-up's layout and need not move again.
    if (content->parentWidget() == this) {
        barLayout()->removeWidget(content);
        popupLayout()->addWidget(content);
    }
    content->show();

    const int w = width();
    const int h = height();
    // The content may have just moved in, so the layouts are updated before the size hint is read.
    Orvik::Style::updateLayoutsRecursive(popup);
    QSize size = popup->sizeHint();
    const int pw = size.width();
    const int ph = size.height();
    QPoint offset(0, 0);
    // The pop-up takes the bar's length along its edge and its own hint across it. With outside
    // buttons it covers the bar, otherwise it opens next to it. For w = 20 and pw = 200, area 1
    // puts x at 0 or 19, and area 2 at -181 or -200.
    switch (area) {
    case 1:
        offset = hasExternalButtons ? QPoint(0, 0) : QPoint(w - 1, 0);
        size.setHeight(h);
        break;
    case 2:
        offset = hasExternalButtons ? QPoint(w - 1 - pw, 0) : QPoint(-pw, 0);
        size.setHeight(h);
        break;
    case 4:
        offset = hasExternalButtons ? QPoint(0, 0) : QPoint(0, h - 1);
        size.setWidth(w);
        break;
    case 8:
        offset = hasExternalButtons ? QPoint(0, h - 1 - ph) : QPoint(0, -ph);
        size.setWidth(w);
        break;
    default: break;
    }
    popup->resize(size);
    popup->move(mapToGlobal(offset));
    popup->show();
}

void RollupBar::hidePopup()
{
    popup->hide();
}

void RollupBar::enterEvent(QEvent* e)
{
    QWidget::enterEvent(e);
    if (expanded)
        return;
    // Comes before the checks below, so that returning to the bar keeps an open pop-up from
    // closing.
    hideTimer.stop();
    if (popup->isVisible() || !window()->isActiveWindow())
        return;
    if (enterSuppressCount > 0)
        --enterSuppressCount;
    else
        showTimer.start();
}

// Leaving the bar may mean entering the pop-up, and the reverse, so the cursor position decides
// and not the event. If another pop-up is active, such as a menu opened from the content, nothing
// is hidden.
void RollupBar::leaveTest()
{
    if (!popup->isVisible() || QApplication::activePopupWidget() != popup)
        return;
    const QPoint cursor = QCursor::pos();
    const bool inBar = rect().contains(mapFromGlobal(cursor));
    const bool inPopup = popup->rect().contains(popup->mapFromGlobal(cursor));
    if (!inBar && !inPopup)
        hideTimer.start();
}

void RollupBar::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (expanded)
        return;
    // Drops a pending pop-up when the pointer only passed over the bar.
    showTimer.stop();
    leaveTest();
}

// Watches the pop-up's events and returns false, so the pop-up still handles them itself. Qt does
// not propagate context menu and status tip events beyond a window, so they are sent to the bar's
// parent by hand.
bool RollupBar::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != popup)
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Enter: hideTimer.stop(); break;
    case QEvent::Leave: leaveTest(); break;
    case QEvent::ContextMenu:
    case QEvent::StatusTip:
        // The owner's status bar and context menu work over the pop-up too.
        if (QWidget* owner = parentWidget()) {
            QApplication::sendEvent(owner, e); // a sent event is never spontaneous
        }
        break;
    default: break;
    }
    return false;
}

} // namespace Orvik::GUI
