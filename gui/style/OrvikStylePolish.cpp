// OrvikStyle towards the application and its widgets: polish, the standard
// icons, item text, icon states, layout spacing, and the event filter that
// animates busy progress bars.
#include "gui/style/FramelessWindow.h"
#include "gui/style/GlobalSliderMode.h"
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QStyleOption>
#include <QTabBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

#include <utility>

namespace Orvik::Style {

namespace {

// The dock and workspace helpers the toolkit keeps private, known by class name.
bool isPrivateHoverWidget(const QWidget* widget)
{
    return widget->inherits("QWorkspaceTitleBar") || widget->inherits("QDockSeparator") ||
           widget->inherits("QDockWidgetSeparator") || widget->inherits("Q3DockWindowResizeHandle");
}

// In spite of the name, these are the widgets whose WA_Hover attribute unpolish() clears. polish()
// sets it for them and for QToolButton, so a tool button is the one kind that keeps the attribute
// after unpolish().
bool hoverKeptOnUnpolish(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QGroupBox*>(widget) ||
           qobject_cast<const QSplitterHandle*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QSlider*>(widget) ||
           qobject_cast<const QSizeGrip*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QRadioButton*>(widget) || isPrivateHoverWidget(widget);
}

// A tool bar, a menu bar and a direct child of a tool bar count; a widget nested deeper does not,
// because only the immediate parent is looked at.
bool onToolBar(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QToolBar*>(widget) ||
           (widget->parentWidget() && qobject_cast<const QToolBar*>(widget->parentWidget()));
}

struct StandardIconName {
    QStyle::StandardPixmap pixmap;
    const char* name;
};

// standardIcon() walks this table and stops at the first entry for the requested pixmap, so a
// second entry for the same value would never be reached. The name goes both to icon() and into
// the button's orvikIcon property.
const StandardIconName kStandardIcons[] = {
    {QStyle::SP_MessageBoxInformation, "std/MessageBoxInformation"},
    {QStyle::SP_MessageBoxWarning, "std/MessageBoxWarning"},
    {QStyle::SP_MessageBoxCritical, "std/MessageBoxCritical"},
    {QStyle::SP_MessageBoxQuestion, "std/MessageBoxQuestion"},
    {QStyle::SP_FileDialogToParent, "std/to_parent"},
    {QStyle::SP_FileDialogNewFolder, "std/new_folder"},
    {QStyle::SP_FileDialogDetailedView, "std/view_detail"},
    {QStyle::SP_FileDialogContentsView, "std/view_thumb"},
    {QStyle::SP_FileDialogListView, "std/view_list"},
    {QStyle::SP_ArrowBack, "std/arrow_back"},
    {QStyle::SP_ArrowForward, "std/arrow_forward"},
};

} // namespace

// ---- polish -------------------------------------------------------------------

void OrvikStyle::polish(QApplication* app)
{
    // The window-theme removal belongs to Windows; the frame filter is
    // installed everywhere and handles what its platform gives it.
    installWindowsEventFilter(app);
    // A filter on the application sees the events of objects throughout the main thread, so
    // eventFilter() has to be cheap and must check what kind of object it was given.
    app->installEventFilter(this);
    applyFontScale(app);
}

void OrvikStyle::unpolish(QApplication* app)
{
    app->removeEventFilter(this);
    removeWindowsEventFilter(app);
}

void OrvikStyle::polish(QWidget* widget)
{
    // The property is read while the widget is being polished, so it has to be set before that; a
    // later change shows only after another polish.
    if (widget->property("orvikShape").toString() == QLatin1String("TopBar"))
        polishTopBar(widget, true);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        polishButtonIcon(button);
    if (hoverKeptOnUnpolish(widget) || qobject_cast<QToolButton*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    if (onToolBar(widget))
        widget->setBackgroundRole(QPalette::Window);
    if (qobject_cast<QProgressBar*>(widget) || widget->isWindow())
        widget->installEventFilter(this);
}

void OrvikStyle::unpolish(QWidget* widget)
{
    if (hoverKeptOnUnpolish(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    // polish() does not remember the earlier role, so Button is written here as a fixed value.
    // Tool boxes get it too, although polish() leaves their role alone.
    if (onToolBar(widget) || qobject_cast<QToolBox*>(widget))
        widget->setBackgroundRole(QPalette::Button);
    if (qobject_cast<QProgressBar*>(widget) || isFramedWidget(widget))
        widget->removeEventFilter(this);
}

void OrvikStyle::polishTopBar(QWidget* widget, bool whiteText) const
{
    widget->setContentsMargins(0, 0, 0, 0);
    if (auto* frame = qobject_cast<QFrame*>(widget))
        frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    // The change is made on a copy and handed back with setPalette(). Using all colour groups
    // keeps the bar the same when its window is inactive or disabled, and auto fill is needed
    // because a plain child widget does not paint its Window brush by itself.
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window,
                     QBrush(extendedColor(TopBarBackground, palette.color(QPalette::Window))));
    if (whiteText)
        palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void OrvikStyle::polishButtonIcon(QAbstractButton* button)
{
    const QString name = button->property("orvikIcon").toString();
    if (name.isEmpty())
        return;
    // A missing property gives an invalid size of -1 by -1. That size goes to icon() as it is, and
    // is replaced further down before it can become the button's icon size.
    QSize size = button->property("orvikIconSize").toSize();
    if (button->icon().isNull())
        button->setIcon(icon(name, size));
    // An icon the button already had is kept, but its size is still set when the button has an
    // orvikShape. Without a shape, or when no icon was found, the size is left alone.
    if (button->icon().isNull() || button->property("orvikShape").toString().isEmpty())
        return;
    // The icon is asked for its real size up to 512 pixels, so one that holds only a 24 by 24
    // picture yields 24 by 24.
    if (size.width() < 1 || size.height() < 1)
        size = button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
    button->setIconSize(size);
}

// ---- icons --------------------------------------------------------------------

QPixmap OrvikStyle::standardPixmap(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const
{
    return QCommonStyle::standardPixmap(sp, opt, w);
}

QIcon OrvikStyle::standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const
{
    for (const StandardIconName& entry : kStandardIcons) {
        if (entry.pixmap != sp)
            continue;
        const QString name = QString::fromLatin1(entry.name);
        const QIcon found = icon(name, QSize());
        // An entry whose picture cannot be loaded leaves the loop and ends at the common style's
        // icon, just as a pixmap missing from the table does.
        if (found.isNull())
            break;
        // The name stays on the button, where polishButtonIcon() reads it at the next polish. The
        // cast copes with a null widget.
        if (auto* button = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(w)))
            button->setProperty("orvikIcon", name);
        return found;
    }
    return QCommonStyle::standardIcon(sp, opt, w);
}

QPixmap OrvikStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                        const QStyleOption* opt) const
{
    // A palette without a distinct disabled text colour leaves icons ungreyed.
    if (mode == QIcon::Disabled && opt &&
        opt->palette.color(QPalette::Active, QPalette::WindowText) ==
            opt->palette.color(QPalette::Disabled, QPalette::WindowText))
        mode = QIcon::Active;
    return QCommonStyle::generatedIconPixmap(mode, pixmap, opt);
}

// ---- text and spacing ---------------------------------------------------------

void OrvikStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                              bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    // The pen is saved before the role's pen replaces it, and each way out below puts it back, so
    // the caller's painter keeps its own pen.
    const QPen savedPen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(
            QPen(pal.brush(textRole), savedPen.widthF(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QPen textPen = painter->pen();
    // All text of the style sits one pixel higher than the common style's.
    const QRect r = rect.adjusted(0, -1, 0, 0);
    if (!enabled) {
        if (proxy()->styleHint(SH_DitherDisabledText)) {
            QRect bounds;
            painter->drawText(r, flags, text, &bounds);
            // The stipple in the background colour goes over the finished text and knocks out part
            // of its pixels. The bounds come from drawText(), so only the area the text really
            // took is covered.
            painter->fillRect(bounds, QBrush(painter->background().color(), Qt::Dense5Pattern));
            painter->setPen(savedPen);
            return;
        }
        if (proxy()->styleHint(SH_EtchDisabledText)) {
            // The shadow's offset grows at half the rate of the scale: 1 pixel at scale 1 and 1.5
            // pixels at scale 2.
            const double off = (m_scale - 1.0) * 0.5 + 1.0;
            const QColor inactive = pal.color(QPalette::Inactive, textRole);
            const int grey = (11 * inactive.red() + 16 * inactive.green() + 5 * inactive.blue()) / 32;
            // Dark inactive text, up to a grey level of 140, gets the palette's light colour as
            // its shadow, and paler text gets a fixed grey. The text pen must return afterwards,
            // because the real text is drawn over the shadow.
            painter->setPen(grey <= 140 ? pal.color(QPalette::Light) : QColor(180, 180, 180));
            painter->drawText(QRectF(r.left() + off, r.top() + off, r.width(), r.height()), flags, text);
            painter->setPen(textPen);
        }
    }
    painter->drawText(r, flags, text);
    painter->setPen(savedPen);
}

int OrvikStyle::layoutSpacing(QSizePolicy::ControlType c1, QSizePolicy::ControlType c2, Qt::Orientation o,
                              const QStyleOption*, const QWidget*) const
{
    using P = QSizePolicy;
    // The tests run from top to bottom and the first match wins, so their order is part of the
    // result. A push button followed by a button box gets 11 from the first test, not the 9 or 10
    // of the second.
    const bool vertical = o == Qt::Vertical;
    if (c2 == P::ButtonBox)
        return 11;
    if (c1 == P::PushButton || c2 == P::PushButton || c1 == P::ButtonBox)
        return vertical ? 9 : 10;
    const P::ControlTypes besideLabel = P::DefaultType | P::CheckBox | P::ComboBox | P::Label | P::LineEdit |
                                        P::RadioButton | P::Slider | P::SpinBox | P::ToolButton;
    // This rule depends on order and comes before the one for check boxes: a label followed by a
    // check box gets 6 side by side, not 8.
    if (c1 == P::Label && besideLabel.testFlag(c2))
        return 6;
    if (vertical) {
        if ((c1 == P::CheckBox && (c2 == P::CheckBox || c2 == P::RadioButton)) ||
            (c1 == P::RadioButton && c2 == P::CheckBox))
            return 2;
        if (c1 == P::RadioButton && c2 == P::RadioButton)
            return 1;
    } else if (c2 == P::CheckBox || c2 == P::RadioButton) {
        return 8;
    }
    const P::ControlTypes boxes = P::Frame | P::GroupBox | P::TabWidget;
    if (boxes.testFlag(c1) || boxes.testFlag(c2))
        return 11;
    return 6;
}

// ---- events -------------------------------------------------------------------

namespace {
// Registers (on a new native handle) or looks up a framed window's record so
// its margins follow; the native side repaints the frame. Without system
// calls no window is registered.
void refreshFramedWindow(QObject* watched, bool create)
{
    // internalWinId() only reports a native handle, whereas winId() would create one; a widget
    // that has none yet is skipped.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || !widget->internalWinId() || !isFramedWidget(widget))
        return;
    findFramedWindow(quintptr(widget->internalWinId()), create, true);
}
} // namespace

bool OrvikStyle::eventFilter(QObject* watched, QEvent* event)
{
    // When the slider mode consumes an event, nothing below runs for it, neither the tracking of
    // progress bars nor the frame refresh.
    if (globalSliderModeFilter(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::Destroy:
    case QEvent::Hide:
        if (!m_animations.isEmpty()) {
            // timerEvent() uses each listed object, so a bar has to leave the list before it is
            // gone. Show appends without looking for an earlier entry, which is why all matches
            // are removed and not just the first.
            m_animations.removeAll(watched);
            if (m_animations.isEmpty() && m_animateTimer) {
                killTimer(m_animateTimer);
                // Zero stands for no running timer, both here and in timerEvent(), so the id has
                // to be cleared together with the timer.
                m_animateTimer = 0;
            }
        }
        break;
    case QEvent::Show:
        if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
            m_animations.append(bar);
            // Only the first bar starts the clock and the timer. Later ones share them, so all
            // busy bars move in step.
            if (m_animations.size() == 1) {
                m_animateClock.start();
                m_animateTimer = startTimer(40, Qt::CoarseTimer);
            }
        }
        break;
    case QEvent::StyleChange:
    case QEvent::WindowStateChange:
    case QEvent::WinIdChange:
        updateCaptionMetrics();
        refreshFramedWindow(watched, event->type() == QEvent::WinIdChange);
        break;
    case QEvent::ApplicationPaletteChange:
        refreshFramedWindow(watched, false);
        break;
    default:
        break;
    }
    // The watched object still receives the event, since this filter only observes it.
    return false;
}

void OrvikStyle::setAnimationClock(AnimationClock clock)
{
    // An empty clock makes timerEvent() go back to the style's own elapsed timer. A supplied one
    // has to count in milliseconds, because its value is divided by the same 40.
    m_animationClock = std::move(clock);
}

void OrvikStyle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_animateTimer && m_animateTimer) {
        const std::int64_t elapsed = m_animationClock ? m_animationClock() : m_animateClock.elapsed();
        // The step comes from elapsed time, not from counting ticks, so a late tick skips ahead
        // instead of slowing the animation: 130 milliseconds give step 3.
        m_animateStep = int(elapsed / 40);
        for (QObject* object : qAsConst(m_animations)) {
            auto* bar = qobject_cast<QProgressBar*>(object);
            // Only a bar with both limits at zero is busy and needs repainting. Others stay in the
            // list, so one that turns busy while visible starts moving without being shown again.
            if (bar && bar->minimum() == 0 && bar->maximum() == 0)
                bar->update();
        }
    }
    event->ignore();
}

} // namespace Orvik::Style
