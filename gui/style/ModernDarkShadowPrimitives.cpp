// ModernDarkShadow's primitives: line-edit frame, button panels, radio marks,
// the status bar and three of the program's own elements.
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <cmath>

namespace Orvik::Style {

namespace {

// An absent widget reads every property as absent.
bool shadowFlag(const QWidget* w, const char* name)
{
    return w && w->property(name).toBool();
}

// The widget's own shape wins; an empty one is replaced by that of the direct parent, and the
// search goes no higher. The result may be empty, which matches none of the shape names tested in
// this style.
QString shadowShape(const QWidget* w)
{
    if (!w)
        return QString();
    QString shape = w->property("orvikShape").toString();
    if (shape.isEmpty() && w->parentWidget())
        shape = w->parentWidget()->property("orvikShape").toString();
    return shape;
}

// Both corners belong to the rectangle, as QRect counts them, so passing right() and bottom()
// covers the last column and row.
QRect cornerRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void ModernDarkShadow::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                     const QWidget* w) const
{
    // Lives until the function returns, so this style's drawing and the fallback to ModernStyle
    // both run within it.
    const FakeEnabledScope fakeEnabled(opt, w);
    if (!drawShadowPrimitive(pe, opt, p, w))
        ModernStyle::drawPrimitive(pe, opt, p, w);
}

// True means the element belongs to this style, even when the option or painter was unusable and
// nothing was painted; that keeps ModernStyle from drawing its own version. False is left for
// elements that match nothing here.
bool ModernDarkShadow::drawShadowPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                           const QWidget* w) const
{
    const auto ext = [this](int role, const QColor& fallback = QColor()) { return extendedColor(role, fallback); };
    switch (pe) {
    case PE_FrameLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        // The cast also gives null for a null option, so opt can be used freely after this test.
        if (!frame || frame->version < 3 || !p)
            return true;
        const PainterStateSaver saver(p, false);
        p->setBrush(shadowFlag(w, "About") ? QColor(85, 85, 85, 255) : ext(72));
        const bool focus = opt->state & State_HasFocus;
        const QRect& r = opt->rect;
        if (shadowFlag(w, "qlineEditModernStyle")) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(QPen(ext(focus ? 115 : 86), focus ? 2 : 1));
            // The rectangle is inset so that the stroke stays within the option's rectangle. A pen
            // of 1 at an inset of 0.5 fills the first pixel exactly; a pen of 2 at 1.5 reaches
            // from 0.5 to 2.5.
            const QRectF f = focus ? QRectF(r.x() + 1.5, r.y() + 1.5, r.width() - 3, r.height() - 3)
                                   : QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1);
            p->drawRoundedRect(f, 4, 4, Qt::AbsoluteSize);
            p->setRenderHint(QPainter::Antialiasing, false);
        } else if (!shadowFlag(w, "NoFrame")) {
            // The brush set above is painted by drawRect together with the line, so a NoFrame edit
            // without the modern look gets neither border nor background here.
            const int pw = focus ? 2 : 1;
            QPen pen(focus ? ext(115) : opt->palette.color(QPalette::Active, QPalette::Midlight));
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setWidth(pw);
            p->setPen(pen);
            // The inset is half the pen: with a pen of 2 and a width of 100 the path runs from 1
            // to 99 and the stroke from 0 to 100.
            p->drawRect(QRectF(r.x() + pw / 2.0, r.y() + pw / 2.0, r.width() - pw, r.height() - pw));
        }
        return true;
    }
    case PE_PanelButtonCommand: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
        if (!button || button->version < 1 || !p)
            return true;
        const bool enabled = opt->state & State_Enabled;
        int border = 86;
        int fill = 72;
        // The order of these tests decides the colours: hover comes before On, and On before
        // Sunken. A disabled button keeps the two defaults whatever its other flags are.
        if (enabled && (opt->state & State_MouseOver)) {
            border = 122;
            fill = 73;
        } else if (enabled && (opt->state & State_On)) {
            border = fill = 75;
        } else if (enabled && (opt->state & State_Sunken)) {
            border = 123;
            fill = 74;
        }
        const bool focus = opt->state & State_HasFocus;
        // The focus width is a fixed 2, while the plain border follows the scale and is rounded,
        // so 1.5 also becomes 2. Focus replaces only the border colour; the fill still shows the
        // state.
        const int pw = focus ? 2 : int(std::round(scaled(1)));
        const PainterStateSaver saver(p, false);
        p->setPen(QPen(QBrush(ext(focus ? 115 : border)), pw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p->setBrush(ext(fill));
        // The hint is read first and set back after the shape, so later drawing finds it as it
        // was.
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        const QRect& r = opt->rect;
        const QRectF f(r.x() + pw / 2.0, r.y() + pw / 2.0, r.width() - pw, r.height() - pw);
        if (shadowFlag(w, "RectangularPushButton"))
            p->drawRect(f);
        else
            p->drawRoundedRect(f, scaled(4), scaled(4), Qt::AbsoluteSize);
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        return true;
    }
    case PE_PanelButtonTool:
        // drawShadowToolPanel reads both pointers without a test, so they must be checked before
        // the call.
        if (opt && p)
            drawShadowToolPanel(opt, p, w);
        return true;
    case PE_IndicatorRadioButton: {
        if (!opt || !p)
            return true;
        const bool enabled = opt->state & State_Enabled;
        const bool on = opt->state & State_On;
        const char* kind = on ? "checked" : "normal";
        QByteArray name = QByteArray("skin/radiobutton-") + kind;
        // At most one suffix is added, and disabled rules out the others. A checked, enabled
        // button under the mouse gives skin/radiobutton-checked-hovered.svg, and if it is also
        // pressed the ending is -clicked.
        if (!enabled)
            name += "-disabled";
        else if (opt->state & State_Sunken)
            name += "-clicked";
        else if (opt->state & State_MouseOver)
            name += "-hovered";
        name += ".svg";
        QPixmap picture;
        // The picture is drawn at its own size from the top left corner, without stretching. If it
        // cannot be had, the mark is left out but the focus ring below is still drawn.
        if (cachedPixmap(name.constData(), picture))
            p->drawPixmap(opt->rect.topLeft(), picture);
        if (opt->state & State_HasFocus) {
            const PainterStateSaver saver(p, false);
            const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setBrush(Qt::NoBrush);
            const QRect& r = opt->rect;
            const QRectF e(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 3);
            // The wide ring in the window colour must come first. The focus ring of 1.75 then lies
            // on its middle and leaves (3 - 1.75) / 2 = 0.625 pixels of it on either side, which
            // sets the ring off from the mark.
            p->setPen(QPen(opt->palette.color(QPalette::Window), 3));
            p->drawEllipse(e);
            p->setPen(QPen(ext(115), 1.75));
            p->drawEllipse(e);
            p->setRenderHint(QPainter::Antialiasing, antialiased);
        }
        return true;
    }
    case PE_PanelStatusBar: {
        if (!opt || !p)
            return true;
        const PainterStateSaver saver(p, false);
        const QRect& r = opt->rect;
        // The top row of the bar is left unpainted, and the background is the application's window
        // brush, not the option's.
        p->fillRect(cornerRect(r.x(), r.y() + 1, r.right(), r.bottom()), QApplication::palette().window());
        p->setPen(opt->palette.color(QPalette::Active, QPalette::Midlight));
        // This line lies on the first filled row, so it has to be drawn after the fill.
        p->drawLine(r.x(), r.y() + 1, r.right(), r.y() + 1);
        return true;
    }
    default:
        break;
    }
    // Each case above returns, so only elements the switch does not know get this far.
    if (pe == PE_ItemViewBase) {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
        if (item && item->version >= 4 && p)
            p->fillRect(opt->rect, opt->palette.color(QPalette::Base));
        return true;
    }
    if (pe == PE_ToolButtonHighlight) {
        const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
        if (!tool || tool->version < 1 || !p)
            return true;
        const QRect& r = opt->rect;
        QPainterPath path;
        path.addRoundedRect(QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), scaled(4), scaled(4),
                            Qt::AbsoluteSize);
        p->fillPath(path, opt->palette.color(QPalette::Base));
        return true;
    }
    if (pe == PE_WindowShadow) {
        if (!opt || opt->version < 1 || !p)
            return true;
        // The frame's size comes with the panel's own record; a plain option
        // has none, and then the option's rectangle stands in.
        QRectF frame(0, 0, opt->rect.width(), opt->rect.height());
        if (const auto* shadow = ownPlainOption<StyleOptionShadowFrame>(opt))
            frame = shadow->frame;
        p->setRenderHint(QPainter::Antialiasing, true);
        const double radius = std::round(scaled(8));
        QPainterPath path;
        // The frame gives only its size; the outline starts at a fixed 4.5. Half-pixel edges let
        // the one-pixel pen cover whole pixels: a frame 200 wide runs from 4.5 to 203.5 and so
        // covers columns 4 to 203.
        path.addRoundedRect(QRectF(4.5, 4.5, frame.width() - 1, frame.height() - 1), radius, radius,
                            Qt::AbsoluteSize);
        p->setPen(QPen(color(103, QColor()), 1));
        p->drawPath(path);
        return true;
    }
    return false;
}

// Works in up to two layers: a background chosen by state, then a border for the shapes that want
// one. The ToolButton and None shapes leave early with a single filled rectangle. The shape may
// come from the parent widget, but the RectangularPushButton and NoBG flags are read from the
// widget alone.
void ModernDarkShadow::drawShadowToolPanel(const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const auto ext = [this](int role, const QColor& fallback = QColor()) { return extendedColor(role, fallback); };
    const bool on = opt->state & State_On;
    const bool mouseOver = opt->state & State_MouseOver;
    const bool sunken = opt->state & State_Sunken;
    const bool enabled = opt->state & State_Enabled;
    const QString shape = shadowShape(w);
    const QRect& r = opt->rect;
    const int p1 = int(scaled(1));
    if (shape == QLatin1String("ToolButton") || shape == QLatin1String("None")) {
        const PainterStateSaver saver(p, false);
        const QColor c1 = ext(1, opt->palette.color(QPalette::Dark));
        p->setPen(color(77, QColor()));
        // Each active state lowers the mixing factor by its own amount and they add up: pressed,
        // hovered and on together give 100 - 15 - 10 - 20 = 55, the lowest value possible.
        const int f = 100 - (sunken ? 15 : 0) - (mouseOver ? 10 : 0) - (on ? 20 : 0);
        p->setBrush(mixColors(ext(72), c1, f));
        // The outline of a drawRect reaches one pixel beyond the rectangle at the right and
        // bottom, so those edges are pulled in by p1.
        p->drawRect(cornerRect(r.x(), r.y(), r.right() - p1, r.bottom() - p1));
        return;
    }
    const bool rectangular = shadowFlag(w, "RectangularPushButton");
    // Hover counts only on an enabled button, but On is shown on a disabled one too.
    if ((mouseOver && enabled) || on) {
        const PainterStateSaver saver(p, false);
        const QColor c1 = ext(1);
        const QColor c77 = ext(77, opt->palette.color(QPalette::Dark));
        const QRect inner = cornerRect(r.x() + p1, r.y() + p1, r.right() - p1, r.bottom() - p1);
        // A button that is on first gets a full-size layer in the role 77 colour. The c1 fill
        // after this block is inset by p1 and covers its middle, leaving the first layer as a rim;
        // in the other order the rim colour would hide the fill.
        if (on) {
            p->setPen(c77);
            p->setBrush(c1);
            p->setRenderHint(QPainter::Antialiasing, true);
            if (rectangular) {
                p->fillRect(r, c77);
                p->drawRect(r);
                p->drawRect(inner);
            } else {
                QPainterPath outer;
                outer.addRoundedRect(QRectF(r), 4, 4, Qt::AbsoluteSize);
                p->fillPath(outer, c77);
                p->drawPath(outer);
                p->drawRoundedRect(cornerRect(r.x() + p1, r.y() + p1, r.right() - p1 - 1, r.bottom() - p1 - 1), 4, 4,
                                   Qt::AbsoluteSize);
            }
            p->setRenderHint(QPainter::Antialiasing, false);
        }
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(c1);
        if (rectangular) {
            p->fillRect(inner, c1);
            p->drawRect(inner);
        } else {
            QPainterPath path;
            path.addRoundedRect(QRectF(r.x() + p1, r.y() + p1, r.width() - 2 * p1 - 1, r.height() - 2 * p1 - 1), 4, 4,
                                Qt::AbsoluteSize);
            p->fillPath(path, c1);
            p->drawPath(path);
        }
        p->setRenderHint(QPainter::Antialiasing, false);
    } else if (!shadowFlag(w, "NoBG")) {
        // With NoBG set nothing is painted here, and what lies behind the button stays visible.
        p->fillRect(r, ext(124));
    }
    // These shapes, and buttons that are on or raise themselves, have no border, so the background
    // is all they get.
    if (shape == QLatin1String("ToolType") || shape == QLatin1String("ToolBar") || on ||
        (opt->state & State_AutoRaise))
        return;
    const PainterStateSaver saver(p, false);
    QPen pen(opt->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Midlight));
    const int fw = pixelMetric(PM_DefaultFrameWidth, opt, w);
    // The pen is half the frame width. When that half is 0, the pen keeps its default width rather
    // than being set to 0.
    if (fw / 2 > 0) {
        pen.setWidth(fw / 2);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // The pen's width is shared between the two sides, and the odd pixel goes to the right and
    // bottom, where drawRect reaches further. A frame width of 2 gives a pen of 1 with insets 0
    // and 1; a frame width of 4 gives a pen of 2 with insets 1 and 1.
    const int q = (fw / 2) / 2;
    const int rr = (fw / 2 + 1) / 2;
    p->drawRect(cornerRect(r.x() + q, r.y() + q, r.right() - rr, r.bottom() - rr));
}

} // namespace Orvik::Style
