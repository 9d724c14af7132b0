/*
 * Builds a panel whose fixed height switches between a header row alone and the header plus one
 * content widget. Requests from the expander button, a click on the header or a caller all end in
 * doExpand, which either lets the animation feed heights to setBoxHeight or sets the final height
 * at once. The body has no layout: event filters fit the content to the body and the box to the
 * content. The busy flag keeps these reactions, and the adoption of new children in childEvent,
 * from answering the box's own work.
 */
#include "gui/widgets/RollupBox.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/WidgetPictures.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace Orvik::GUI {

namespace {
// Height before scaling; collapsedHeight reads the header's own minimum instead, since scaling may
// change it.
constexpr int HeaderHeight = 18;
constexpr int RoleHeaderWindow = 53;
constexpr int RoleHeaderText = 78;
} // namespace

cAnimationHelper::cAnimationHelper(QObject* parent) : QVariantAnimation(parent)
{
    setEasingCurve(QEasingCurve::InQuint);
}

// Applies one animation step to the box that owns this object. QVariantAnimation can also
// recompute its value while stopped, for instance when doExpand sets new end points, so steps
// outside the Running state are dropped; otherwise the box could jump before the run starts.
void cAnimationHelper::updateCurrentValue(const QVariant& value)
{
    if (state() != QAbstractAnimation::Running)
        return;
    if (auto* box = qobject_cast<RollupBox*>(parent()))
        box->setBoxHeight(value.toInt());
}

RollupHeaderWidget::RollupHeaderWidget(QWidget* parent) : QWidget(parent) {}

void RollupHeaderWidget::applyPalette()
{
    QPalette pal = palette();
    const QColor fallback = pal.color(QPalette::Window);
    pal.setBrush(QPalette::All, QPalette::WindowText, Orvik::Style::color(RoleHeaderText, fallback));
    pal.setBrush(QPalette::All, QPalette::Window, Orvik::Style::color(RoleHeaderWindow, fallback));
    setPalette(pal);
}

bool RollupHeaderWidget::event(QEvent* e)
{
    if (e->type() == QEvent::StyleChange)
        applyPalette();
    return QWidget::event(e);
}

RollupBox::RollupBox(QWidget* parent) : QWidget(parent)
{
    ensureWidgetPictures();
    animation = new cAnimationHelper(this);
    title = new QLabel(this);
    menuButton = new QToolButton(this);
    expander = new QToolButton(this);
    header = new RollupHeaderWidget(this);
    body = new QWidget(this);
    checkBox = new QCheckBox(this);
    Orvik::Style::setIgnoreScale(this, true, false);

    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);

    menuButton->setFocusPolicy(Qt::NoFocus);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->hide();
    Orvik::Style::setWidgetShape(menuButton, "Docking/menu_c", "None");

    expander->setFocusPolicy(Qt::NoFocus);
    expander->setCheckable(true);
    expander->setChecked(expanded);
    Orvik::Style::setWidgetShape(expander, "Docking/expander", "None");

    body->setContentsMargins(4, 4, 4, 4);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body->setFocusPolicy(Qt::NoFocus);
    body->installEventFilter(this);

    header->setObjectName(QStringLiteral("__RollupHeader__"));
    header->setFixedHeight(HeaderHeight);
    // Without this the Window brush set by applyPalette would not be painted behind the header
    // row.
    header->setAutoFillBackground(true);
    header->applyPalette();
    header->installEventFilter(this);
    Orvik::Style::scaleWidgetSizes(header, false);

    checkBox->hide();
    checkBox->setChecked(true);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(checkBox);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(menuButton);
    row->addWidget(expander);
    Orvik::Style::scaleLayout(row, Orvik::Style::scale());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    if (Orvik::Style::isModernStyle()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->setFixedHeight(1);
        column->addWidget(line);
    }
    column->addWidget(body);

    setFixedHeight(expanded ? expandedHeight() : collapsedHeight());

    connect(expander, &QToolButton::toggled, this, &RollupBox::OnExpandToggled);
    // Connected to clicked, which setChecked() does not trigger, so loading a state from code
    // emits no CheckClicked.
    connect(checkBox, &QCheckBox::clicked, this, [this](bool state) {
        checkBox->setChecked(state);
        body->setEnabled(state);
        emit CheckClicked(state);
    });
    // Must stay last: a widget created with the box as parent after this point is adopted as
    // content.
    busy = false;
}

QWidget* RollupBox::headerWidget() const
{
    return header;
}

QString RollupBox::text() const
{
    return title->text();
}

void RollupBox::setText(const QString& text)
{
    title->setText(text);
}

void RollupBox::setChecked(bool checked)
{
    checkBox->setChecked(checked);
    body->setEnabled(checked);
}

int RollupBox::collapsedHeight() const
{
    return header->minimumHeight();
}

// Adds the content's minimum height, or its size hint when no minimum is set, and the body's
// margins to the header. Unscaled, a header of 18, a content minimum of 100 and margins of 4 and 4
// give 126. An invalid hint of -1 counts as 0, and without content the result equals the collapsed
// height.
int RollupBox::expandedHeight() const
{
    int h = collapsedHeight();
    if (content) {
        int contentHeight = content->minimumHeight();
        if (contentHeight < 1)
            contentHeight = content->sizeHint().height();
        const QMargins m = body->contentsMargins();
        h += qMax(0, contentHeight) + m.top() + m.bottom();
    }
    return h;
}

void RollupBox::setBoxHeight(int h)
{
    // A box that is itself a window also has limits on its native window; the old minimum is
    // cleared first so that it cannot exceed a smaller maximum.
    if (QWindow* window = windowHandle(); window && isWindow()) {
        window->setMinimumHeight(0);
        window->setMaximumHeight(h);
    }
    setFixedHeight(h);
}

// A run between equal heights counts as not running, so it does not hold back the fitting of the
// content.
bool RollupBox::animationRunning() const
{
    return animation->state() == QAbstractAnimation::Running &&
           animation->startValue() != animation->endValue();
}

// Records the new state first, then brings the expander in line with its signals blocked, so that
// OnExpandToggled is not entered again. Asking for the current state skips the animation and just
// sets the height. expandChanged is emitted in either case, at the start of an animation rather
// than its end, and its flag tells whether one was really started.
void RollupBox::doExpand(bool on, bool animate)
{
    const bool was = expanded;
    expanded = on;
    const bool blocked = expander->blockSignals(true);
    expander->setChecked(on);
    expander->blockSignals(blocked);
    animation->stop();

    const int from = on ? collapsedHeight() : expandedHeight();
    const int to = on ? expandedHeight() : collapsedHeight();
    animate = animate && on != was;
    if (animate) {
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->start(QAbstractAnimation::KeepWhenStopped);
    } else {
        setBoxHeight(to);
    }
    emit expandChanged(on, animate);
}

void RollupBox::OnExpandToggled(bool on)
{
    if (on == expanded)
        return;
    // Emitted before the state changes: a slot still reads the old value from isExpanded().
    emit expandClicked(on);
    doExpand(on, animated);
}

// Needs a content widget; callers check for one first.
void RollupBox::fitContent()
{
    content->setGeometry(body->contentsRect());
}

// Swaps the content while busy holds off the filter's reaction to the content's resizing. A
// replaced widget is hidden and left without a parent, so the caller has to take care of it unless
// deleteOld is set. Passing the current widget again keeps it, and null empties the box.
void RollupBox::setContent(QWidget* widget, bool deleteOld)
{
    busy = true;
    if (QWidget* old = content; old && old != widget) {
        old->removeEventFilter(this);
        old->hide();
        old->setParent(nullptr);
        if (deleteOld)
            old->deleteLater();
    }
    content = widget;
    if (widget) {
        if (widget->parentWidget() != body)
            widget->setParent(body);
        widget->show();
        widget->installEventFilter(this);
    }
    if (expanded) {
        const int h = expandedHeight();
        // At an unchanged height the body gets no resize event, so the content is placed here;
        // otherwise the new height resizes the body and the event filter places it.
        if (minimumHeight() == h && maximumHeight() == h) {
            if (content)
                fitContent();
        } else {
            setBoxHeight(h);
        }
    }
    busy = false;
}

void RollupBox::childEvent(QChildEvent* e)
{
    QWidget::childEvent(e);
    if (busy || e->type() != QEvent::ChildAdded)
        return;
    // Only widgets made with the box as parent: the box's own parts are made
    // while it is busy.
    if (auto* widget = qobject_cast<QWidget*>(e->child())) {
        // For a child under construction this runs inside its QWidget constructor, so overrides of
        // sizeHint() do not apply yet; a later resize of the content corrects the height.
        setContent(widget, true);
        e->accept();
    }
}

bool RollupBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == header && e->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton && header->isEnabled()) {
            emit expandClicked(!expanded);
            doExpand(!expanded, animated);
            return true;
        }
        return false;
    }
    if (watched == body && e->type() == QEvent::Resize) {
        if (expanded && content && !animationRunning()) {
            // Placing the content resizes it; busy stops that resize from setting the box's height
            // in turn.
            busy = true;
            fitContent();
            busy = false;
            return true;
        }
        return false;
    }
    if (watched == content && e->type() == QEvent::Resize) {
        if (expanded && !busy && !animationRunning())
            setBoxHeight(expandedHeight());
        return false;
    }
    return QWidget::eventFilter(watched, e);
}

bool RollupBox::event(QEvent* e)
{
    if (e->type() == QEvent::StyleChange) {
        Orvik::Style::updateLayoutsRecursive(body);
        setBoxHeight(expanded ? expandedHeight() : collapsedHeight());
        if (content)
            content->update();
    }
    return QWidget::event(e);
}

} // namespace Orvik::GUI
