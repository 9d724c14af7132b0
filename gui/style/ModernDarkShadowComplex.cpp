// ModernDarkShadow's complex controls: spin boxes with a soft inner shadow,
// combo boxes, scroll bars, sliders and tool buttons. Without a widget its
// properties read as absent.
#include "gui/style/ModernDarkShadowCustom.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace Orvik::Style {

namespace {

// Gives null for a null option, an option of another type or one older than the version asked for,
// so a caller needs one test before it reads any field.
template <class Option>
const Option* shadowComplexOption(const QStyleOption* opt, int version)
{
    const auto* typed = qstyleoption_cast<const Option*>(opt);
    return typed && typed->version >= version ? typed : nullptr;
}

// An unset property converts to false, so each of these flags has to be set on the widget to take
// effect.
bool shadowComplexFlag(const QWidget* w, const char* name)
{
    return w && w->property(name).toBool();
}

// Both corners belong to the rectangle: from (0, 0) to (9, 9) is ten pixels wide and high. Callers
// therefore pass last pixels, not sizes.
QRect shadowBox(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The name of the running application style, not of this object. It picks the resource folder and
// the few branches that differ between variants.
QString styleName()
{
    return QApplication::style()->objectName();
}

// Fills the rounded path over area with brush after outlining the inclusive
// integer rectangle with the painter's pen and brush.
void drawGroovePart(QPainter* p, const QRect& area, double radius, const QBrush& brush)
{
    p->drawRoundedRect(area, radius, radius);
    QPainterPath path;
    // Width and height of the inclusive rectangle are used, so columns 10 to 19 give a path 10
    // wide that covers the same pixels.
    path.addRoundedRect(QRectF(area.left(), area.top(), area.width(), area.height()), radius, radius);
    p->fillPath(path, brush);
}

} // namespace

// Sorts the control twice. The first switch sends everything but five controls to the custom
// drawing and, if that declines, to ModernStyle. The second runs for the five drawn here, inside a
// scope that changes the option for the time of the drawing.
void ModernDarkShadow::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                          const QWidget* w) const
{
    switch (cc) {
    case CC_SpinBox:
    case CC_ComboBox:
    case CC_ScrollBar:
    case CC_Slider:
    case CC_ToolButton:
        break;
    default:
        if (!drawShadowCustomControl(*this, cc, opt, p, w))
            ModernStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    if (!opt || !p)
        return;
    // Has to stay alive until the second switch is done, since leaving the function puts the
    // option back. The custom and ModernStyle routes return before it and get the option as the
    // caller passed it.
    const FakeEnabledScope fakeEnabled(opt, w);
    switch (cc) {
    case CC_SpinBox:
        drawShadowSpinBox(opt, p, w);
        break;
    case CC_ComboBox:
        drawShadowComboBox(opt, p, w);
        break;
    case CC_ScrollBar:
        drawShadowScrollBar(opt, p, w);
        break;
    case CC_Slider:
        drawShadowSlider(opt, p, w);
        break;
    // Just the tool button can arrive here; the first switch has returned for other controls. A
    // control added there needs its own case here too.
    default:
        drawShadowToolButton(opt, p, w);
        break;
    }
}

// Paints in layers: frame and fill, then a shadow over the whole field, then the inner colour over
// most of that shadow, and last the optional arrow. The order matters, because the visible shadow
// is what the inner layer leaves uncovered.
void ModernDarkShadow::drawShadowSpinBox(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const auto* spin = shadowComplexOption<QStyleOptionSpinBox>(opt, 1);
    if (!spin)
        return;
    const PainterStateSaver saver(p, false);
    const bool enabled = spin->state & State_Enabled;
    const bool active = enabled && (spin->state & (State_MouseOver | State_Sunken | State_On));
    const bool focus = spin->state & State_HasFocus;
    const QString name = styleName();
    // The opacity of the shadow at its darkest, from 0.2 down to 0.05 depending on the variant. An
    // active box gets 0, which skips the shadow and the inner layer altogether.
    double strength = 0.2;
    if (active)
        strength = 0;
    else if (name == QLatin1String("ModernLightShadow"))
        strength = 0.05;
    else if (name == QLatin1String("ModernMidShadow"))
        strength = 0.1;

    const bool box = shadowComplexFlag(w, "boxBorder");
    // Focus wins over boxBorder, and both give a width that does not follow the scale; just the
    // plain frame is scaled.
    const int pw = focus ? 2 : box ? 1 : qRound(scaled(1));
    const QRect& r = spin->rect;
    // Moved in by half the pen so that the stroke ends on the edge of the rectangle. For 80 by 24
    // with a pen of 2, f is 78 by 22 starting at (1, 1).
    const QRectF f(r.x() + pw / 2.0, r.y() + pw / 2.0, r.width() - pw, r.height() - pw);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(QBrush(extendedColor(focus || active ? 115 : 86, QColor())), pw, Qt::SolidLine, Qt::SquareCap,
                   Qt::MiterJoin));
    p->setBrush(extendedColor(active ? 126 : 125, QColor()));
    const double radius = scaled(4);
    // The square frame is drawn without a shadow, whatever the strength.
    if (box) {
        p->drawRect(f);
    } else {
        p->drawRoundedRect(f, radius, radius);
        // The width test also guards the division by the width below.
        if (strength != 0 && f.width() > 0) {
            // Light falls from the top right: the shadow stays along those edges.
            const double k = std::max(0.0, std::min(f.width(), f.height())) * 0.5 / f.width();
            QRadialGradient gradient(QPointF(f.x() + f.width() + 1, f.y() + 1), f.width());
            const auto black = [](double alpha) {
                QColor c(Qt::black);
                c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
                return c;
            };
            gradient.setColorAt(0, black(strength));
            gradient.setColorAt(k, black(strength));
            gradient.setColorAt(k + 0.2 * (1 - k), black(0.9 * strength));
            gradient.setColorAt(k + 0.8 * (1 - k), black(0.1 * strength));
            gradient.setColorAt(1, black(0));
            QPainterPath shade;
            shade.addRoundedRect(f, radius, radius);
            p->fillPath(shade, gradient);
            QPainterPath inner;
            // Covers the shadow except for two pixels along the top and right, inside the border.
            // With a pen of 1 and f from 0.5 to 79.5 across, this spans 1 to 77, while the
            // border's inner edges are at 1 and 79. At the bottom it reaches the border, so no
            // shadow shows there.
            inner.addRoundedRect(QRectF(f.x() + pw / 2.0, f.y() + pw / 2.0 + 2, f.width() - pw - 2, f.height() - pw - 2),
                                 radius, radius);
            p->fillPath(inner, extendedColor(83, QColor()));
        }
    }
    if (shadowComplexFlag(w, "SpinBoxDownArrow")) {
        const QRect d = subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, w);
        const QString path = QStringLiteral(":/Styles/") + name +
                             (enabled ? QStringLiteral("/components/arrow_down-normal.svg")
                                      : QStringLiteral("/components/arrow_down-disabled.svg"));
        // The sums are halved as integers, so columns 60 to 79 give 69 and not 69.5, before the
        // shift to the left and down.
        const QPointF centre((d.left() + d.right()) / 2 - scaled(6), (d.top() + d.bottom()) / 2 + scaled(1));
        drawLightenedPixmap(p, path, centre, name == QLatin1String("ModernGray") ? 150 : 100);
    }
    p->setRenderHint(QPainter::Antialiasing, false);
}

// Draws frame, fill and arrow; the text and icon come separately through the combo-box label.
// Focus changes just the width of the border here, while hover, press and the on state change its
// colour.
void ModernDarkShadow::drawShadowComboBox(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const auto* combo = shadowComplexOption<QStyleOptionComboBox>(opt, 1);
    if (!combo)
        return;
    const PainterStateSaver saver(p, false);
    const bool enabled = combo->state & State_Enabled;
    const bool active = enabled && (combo->state & (State_MouseOver | State_Sunken | State_On));
    // 127 is reached by a disabled box that is still marked sunken, since an enabled sunken box
    // already counts as active.
    p->setBrush(extendedColor(active ? 126 : (combo->state & State_Sunken) ? 127 : 125, QColor()));
    const QRect f = subControlRect(CC_ComboBox, combo, SC_ComboBoxFrame, w);
    p->setRenderHint(QPainter::Antialiasing, true);
    const int pw = (combo->state & State_HasFocus) ? 2 : qRound(scaled(1));
    p->setPen(QPen(QBrush(extendedColor(active ? 115 : 86, QColor())), pw, Qt::SolidLine, Qt::SquareCap,
                   Qt::BevelJoin));
    p->drawRoundedRect(QRectF(f.x() + pw / 2.0, f.y() + pw / 2.0, f.width() - pw, f.height() - pw), scaled(4),
                       scaled(4));
    p->setRenderHint(QPainter::Antialiasing, false);
    const QRect a = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, w);
    const QPointF centre(a.x() + a.width() * 0.5 - scaled(4), a.y() + a.height() * 0.5 + scaled(1));
    // An editable combo box keeps the normal arrow while it is active. These three words are file
    // name endings and have to match the pixmaps cached when the application is polished.
    const char* state = !enabled ? "disabled" : active && !combo->editable ? "checked" : "normal";
    const QString name = styleName();
    const QString path = QStringLiteral(":/Styles/") + name + QStringLiteral("/topbar/arrow_down-") +
                         QLatin1String(state) + QStringLiteral(".svg");
    drawLightenedPixmap(p, path, centre, name == QLatin1String("ModernDarkShadow") ? 150 : 100);
}

// Paints the trough and its border lines, then hands the slider to drawControl. The border lines
// are chosen by widget flags, some of which remove a line and some of which add one.
void ModernDarkShadow::drawShadowScrollBar(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const auto* bar = shadowComplexOption<QStyleOptionSlider>(opt, 1);
    if (!bar)
        return;
    p->setPen(bar->palette.color(QPalette::Active, QPalette::Midlight));
    p->setBrush(bar->palette.brush(QPalette::Base));
    p->fillRect(bar->rect, bar->palette.brush(QPalette::Base));
    int x1, y1, x2, y2;
    bar->rect.getCoords(&x1, &y1, &x2, &y2);
    const bool endLines = shadowComplexFlag(w, "drawScrollEndLines");
    if (bar->orientation == Qt::Horizontal) {
        // A horizontal bar has no flag that removes its top line. A vertical bar can lose either
        // side line, because each has its own flag.
        p->drawLine(x1, y1, x2, y1);
        if (!shadowComplexFlag(w, "noDownBorder"))
            p->drawLine(x1, y2, x2, y2);
        if (endLines) {
            p->drawLine(x1, y1, x1, y2);
            p->drawLine(x2, y1, x2, y2);
        }
    } else {
        if (!shadowComplexFlag(w, "noScrollLeftBorder"))
            p->drawLine(x1, y1, x1, y2);
        if (!shadowComplexFlag(w, "noScrollRightBorder"))
            p->drawLine(x2, y1, x2, y2);
        if (endLines) {
            p->drawLine(x1, y1, x2, y1);
            p->drawLine(x1, y2, x2, y2);
        }
        if (shadowComplexFlag(w, "OnlyEndBorder"))
            p->drawLine(x1, y2, x2, y2);
    }
    // Lies one pixel above the bottom edge, next to the bottom line and not on it, for both
    // orientations.
    if (shadowComplexFlag(w, "LineDockScrollBar"))
        p->drawLine(QLineF(x1, y2 - 1, x2, y2 - 1));
    // The slider needs its own rectangle and state, so they go into a copy and the caller's option
    // stays as it was.
    QStyleOptionSlider copy(*bar);
    // With an empty range there is nothing to scroll, so the slider is shown as disabled.
    if (bar->minimum == bar->maximum)
        copy.state &= ~State_Enabled;
    if (bar->subControls & SC_ScrollBarSlider) {
        copy.rect = subControlRect(CC_ScrollBar, &copy, SC_ScrollBarSlider, w);
        if (copy.rect.isValid()) {
            // Hover and press in the option describe the whole bar. They are kept just when the
            // slider is the active part, or it would light up while the pointer is over the
            // trough.
            if (!(bar->activeSubControls & SC_ScrollBarSlider))
                copy.state &= ~(State_MouseOver | State_Sunken);
            drawControl(CE_ScrollBarSlider, &copy, p, w);
        }
    }
}

// Splits the groove at the middle of the handle and paints two parts, then the handle last so that
// it covers the seam. The lower brush serves the part left of or above the handle and the upper
// brush the rest.
void ModernDarkShadow::drawShadowSlider(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const auto* slider = shadowComplexOption<QStyleOptionSlider>(opt, 1);
    if (!slider)
        return;
    const PainterStateSaver saver(p, false);
    const QRect g = subControlRect(CC_Slider, slider, SC_SliderGroove, w);
    const QRect h = subControlRect(CC_Slider, slider, SC_SliderHandle, w);
    const QColor light = slider->palette.color(QPalette::Active, QPalette::Midlight);
    QBrush lower(extendedColor(89, QColor()));
    QBrush upper(extendedColor(128, QColor()));
    if (const auto* gradient = gradientSliderOption(slider)) {
        const QBrush& groove = gradient->grooveBrush;
        // A solid, fully transparent brush counts as no brush given and leaves the two default
        // colours. Any other groove brush is used on both sides of the handle.
        if (!(groove.style() == Qt::SolidPattern && groove.color() == QColor(Qt::transparent)))
            lower = upper = groove;
    }
    const int t = int(scaled(pixelMetric(PM_Custom28, slider, w)));
    // Centres the band across the slider: with a thickness of 20 and a band of 4, o is 8 and the
    // band takes pixels 8 to 11 from the groove's edge.
    const int o = (pixelMetric(PM_SliderThickness, slider, w) - t) / 2;
    p->setRenderHint(QPainter::Antialiasing, true);
    const double rr = qRound(3 * scale());
    p->setPen(light);
    if (slider->orientation == Qt::Horizontal) {
        const QRect band = shadowBox(g.left(), g.top() + o, g.right(), g.top() + o + t - 1);
        // The first part ends one pixel before c and the second starts on it, so they do not
        // overlap. A handle at 40 with a width of 16 gives c = 48: the parts end at 47 and start
        // at 48.
        const int c = h.left() + h.width() / 2;
        drawGroovePart(p, shadowBox(band.left(), band.top(), c - 1, band.bottom()), rr, lower);
        drawGroovePart(p, shadowBox(c, band.top(), band.right(), band.bottom()), rr, upper);
    } else {
        const QRect band = shadowBox(g.left() + o, g.top(), g.left() + o + t - 1, g.bottom());
        const int c = h.top() + h.height() / 2;
        drawGroovePart(p, shadowBox(band.left(), band.top(), band.right(), c - 1), rr, lower);
        drawGroovePart(p, shadowBox(band.left(), c, band.right(), band.bottom()), rr, upper);
    }
    const bool enabled = slider->state & State_Enabled;
    p->setBrush(extendedColor(enabled ? 88 : 106, QColor()));
    p->setPen(extendedColor(enabled ? 100 : 105, QColor()));
    // The half pixel puts the one-wide outline on pixel centres and keeps it within the handle's
    // rectangle.
    p->drawEllipse(QRectF(h.x() + 0.5, h.y() + 0.5, h.width() - 1, h.height() - 1));
    p->setRenderHint(QPainter::Antialiasing, false);
}

// Takes one of three routes: the scroll buttons of a tab bar, buttons whose orvikShape is one of
// four names, which are drawn completely here, and the rest, which QCommonStyle draws with an
// adjusted palette. Without a widget the shape is empty, so the last route applies.
void ModernDarkShadow::drawShadowToolButton(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const bool enabled = opt->state & State_Enabled;
    const bool mouseOver = opt->state & State_MouseOver;
    const bool sunken = opt->state & State_Sunken;
    const bool pressedOrOn = opt->state & (State_Sunken | State_On);
    const QRect& r = opt->rect;
    int x1, y1, x2, y2;
    r.getCoords(&x1, &y1, &x2, &y2);

    // A tab bar's scroll button.
    const auto* scroll = qobject_cast<const QToolButton*>(w);
    // The cast fails for a null widget, so the later tests may use w. This route reads just the
    // basic option fields, which is why it can come before the tool-button cast.
    if (scroll && qobject_cast<const QTabBar*>(w->parentWidget()) && scroll->arrowType() != Qt::NoArrow) {
        const PainterStateSaver saver(p, false);
        // The outline of drawRect ends one pixel past the rectangle. A button 16 wide and 24 high
        // thus has its right line in the last column and its bottom line one row short of the
        // last; a button that is not narrower than high has it the other way round.
        const QRect q = shadowBox(x1, y1, x2 - 2 + (r.width() < r.height() ? 1 : 0),
                                  y2 - 2 + (r.width() < r.height() ? 0 : 1));
        QColor arrow = extendedColor(59, opt->palette.color(QPalette::BrightText));
        QColor face = extendedColor(72, QColor());
        // Pressed or on brightens more than hover, but just while the pointer is over the button.
        if (enabled && mouseOver) {
            arrow = arrow.lighter(pressedOrOn ? 120 : 110);
            face = face.lighter(pressedOrOn ? 120 : 110);
        } else if (!enabled) {
            arrow = mixColors(arrow, face, 50);
        }
        p->setPen(opt->palette.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(face);
        p->drawRect(q);
        p->setPen(arrow);
        // 1 stands for the up arrow, the one type left once the others are tested, as NoArrow does
        // not get here.
        int direction = 1;
        if (scroll->arrowType() == Qt::LeftArrow)
            direction = 0;
        else if (scroll->arrowType() == Qt::RightArrow)
            direction = 2;
        else if (scroll->arrowType() == Qt::DownArrow)
            direction = 3;
        drawLineArrow(p, QPoint((q.left() + q.right()) / 2, (q.top() + q.bottom()) / 2), int(scaled(4)),
                      int(scaled(2)), direction);
        return;
    }

    const auto* tool = shadowComplexOption<QStyleOptionToolButton>(opt, 1);
    if (!tool)
        return;
    const QString shape = w ? w->property("orvikShape").toString() : QString();
    const bool none = shape == QLatin1String("None");
    const bool about = shape == QLatin1String("AboutButton");
    if (none || about || shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton")) {
        // Asks for the size the icon can really deliver, so an icon object without any picture
        // counts as no icon.
        const bool hasIcon = tool->icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off).isValid();
        // ToolType and ToolButton always get a panel. None and AboutButton get one just when they
        // have neither icon nor text and would otherwise stay blank.
        if (!(none || about) || (!hasIcon && tool->text.isEmpty()))
            drawPrimitive(PE_PanelButtonTool, tool, p, w);
        const bool textOnly = tool->toolButtonStyle == Qt::ToolButtonTextOnly;
        const bool glowLayout = textOnly && none;
        // The glow goes down before the label so that the text lies on top of it.
        if (glowLayout && enabled && mouseOver && !tool->text.isEmpty())
            p->drawImage(r.topLeft(), textGlow(tool, w));
        bool label = textOnly || tool->toolButtonStyle != Qt::ToolButtonIconOnly;
        if (!textOnly && !tool->icon.isNull()) {
            // Selected needs both press and hover; a button held down with the pointer outside
            // shows its normal icon. The on state is passed separately through the icon state.
            const QIcon::Mode mode = !enabled               ? QIcon::Disabled
                                     : mouseOver && sunken  ? QIcon::Selected
                                     : mouseOver            ? QIcon::Active
                                                            : QIcon::Normal;
            const QIcon::State state = (tool->state & State_On) ? QIcon::On : QIcon::Off;
            if (shadowComplexFlag(w, "LearnPanelScrollButtons")) {
                p->fillRect(r, QColor(155, 155, 155));
                const PainterStateSaver saver(p, false);
                p->setPen(QColor(130, 130, 130));
                p->setBrush(Qt::NoBrush);
                // One less to the right and bottom, because the outline is drawn one pixel past
                // the rectangle.
                p->drawRect(shadowBox(x1, y1, x2 - 1, y2 - 1));
            }
            if (shadowComplexFlag(w, "LayoutScrollButtons")) {
                const PainterStateSaver saver(p, false);
                const int pw = qRound(scaled(1));
                const int rr = qRound(scaled(4));
                const double hpw = pw / 2.0;
                const int w1 = r.width() - 1, h1 = r.height() - 1;
                const int half = w1 / 2;
                p->setPen(QPen(extendedColor(86, QColor()), 1));
                p->setBrush(tool->palette.brush(QPalette::Window));
                const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
                p->setRenderHint(QPainter::Antialiasing, true);
                QPainterPath rounded;
                rounded.addRoundedRect(QRectF(x1 + hpw, y1 + hpw, w1 - pw, h1 - pw), rr, rr);
                QPainterPath plain;
                // The plain rectangle squares the corners of one half when united with the rounded
                // one. A button flagged left keeps its left corners round and gets a square right
                // half; any other gets a square left half. For a width of 40, w1 is 39 and half is
                // 19, so the right piece starts 19 in and ends on the same edge as the rounded
                // shape.
                if (shadowComplexFlag(w, "left"))
                    plain.addRect(QRectF(x1 + half + hpw, y1 + hpw, w1 - half - pw, h1 - pw));
                else
                    plain.addRect(QRectF(x1 + hpw, y1 + hpw, half - pw, h1 - pw));
                p->drawPath(rounded.united(plain));
                p->setRenderHint(QPainter::Antialiasing, antialiased);
            }
            tool->icon.paint(p, r, Qt::AlignCenter, mode, state);
        }
        if (label && !tool->text.isEmpty()) {
            if (about) {
                // The white text colour goes into a copy of the palette, so the option keeps its
                // own.
                QPalette white = tool->palette;
                white.setColor(QPalette::ButtonText, Qt::white);
                QRect textRect = r;
                textRect.setBottom(textRect.bottom() - int(scaled(10)));
                drawItemText(p, textRect, Qt::AlignHCenter | Qt::AlignBottom, white, enabled, tool->text,
                             QPalette::ButtonText);
            } else {
                QRect textRect = r;
                int flags = tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignBottom)
                                                                                  : int(Qt::AlignCenter);
                if (glowLayout) {
                    const int g = qRound(scaled(5));
                    // Lifts the text by half the glow margin, rounded up: a margin of 5 gives 3.
                    textRect.setBottom(textRect.bottom() - (g + 1) / 2);
                    // A Preferred vertical policy switches from centred text to wrapped text at
                    // the left, moved in by the glow margin.
                    if (w && w->sizePolicy().verticalPolicy() == QSizePolicy::Preferred) {
                        textRect.setLeft(textRect.left() + g);
                        flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
                    }
                }
                // In the option's font, as the glow measured it.
                const QFont former = p->font();
                p->setFont(tool->font);
                drawItemText(p, textRect, flags, tool->palette, enabled, tool->text, QPalette::ButtonText);
                p->setFont(former);
            }
        }
        if (tool->features & QStyleOptionToolButton::HasMenu) {
            // This state serves the separate menu part: a flat button away from the pointer loses
            // its raised look, and a pressed menu part looks sunken even if the button itself is
            // not.
            State st = tool->state;
            if ((st & State_AutoRaise) && !(st & State_MouseOver))
                st &= ~State_Raised;
            if (tool->activeSubControls & SC_ToolButtonMenu)
                st |= State_Sunken;
            // A menu part of its own gets a panel and an arrow in its own rectangle. Otherwise a
            // small arrow is laid over the button, except for the shape None.
            if (tool->subControls & SC_ToolButtonMenu) {
                QStyleOption menu;
                menu.palette = tool->palette;
                menu.state = st;
                menu.rect = subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, w);
                if (st & (State_Raised | State_Sunken | State_On))
                    drawPrimitive(PE_PanelButtonTool, &menu, p, w);
                menu.rect.adjust(1, 1, 0, -1);
                drawPrimitive(PE_IndicatorArrowDown, &menu, p, w);
            } else if (!none) {
                const int mbi = pixelMetric(PM_MenuButtonIndicator, tool, w);
                const int m6 = int(scaled(6));
                QStyleOptionToolButton arrow(*tool);
                // The arrow ends at the right edge: with x2 = 39, mbi = 12 and m6 = 6 it starts at
                // 34 and is 6 wide.
                arrow.rect = QRect(x2 + 1 + m6 - mbi, r.height() + m6 - mbi, mbi - m6, mbi - m6);
                drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
            }
        }
        if (tool->state & State_HasFocus)
            drawFocusFrame(tool, p);
        return;
    }

    // Changes the palette in a copy, and just for an enabled button, before the common drawing
    // reads it.
    QStyleOptionToolButton copy(*tool);
    if (enabled) {
        const QBrush highlighted = tool->palette.brush(QPalette::HighlightedText);
        if (mouseOver)
            copy.palette.setBrush(QPalette::ButtonText, highlighted);
        const QString parentShape =
            w && w->parentWidget() ? w->parentWidget()->property("orvikShape").toString() : QString();
        // Under a TopBar parent a button with a menu gets the highlighted Dark colour at all
        // times, under a ToolBar parent just while hovered.
        if ((tool->features & QStyleOptionToolButton::HasMenu) &&
            (parentShape == QLatin1String("TopBar") || (parentShape == QLatin1String("ToolBar") && mouseOver)))
            copy.palette.setBrush(QPalette::Dark, highlighted);
    }
    // Calls QCommonStyle by name and so passes over ModernStyle, but QCommonStyle draws the panel
    // and label through proxy(), which leads back to the active style.
    QCommonStyle::drawComplexControl(CC_ToolButton, &copy, p, w);
    if (tool->state & State_HasFocus) {
        const PainterStateSaver saver(p, false);
        p->setPen(QPen(QBrush(extendedColor(115, QColor())), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p->setBrush(Qt::NoBrush);
        // Moved in by one, half the pen, so that the two-pixel frame ends at the button's edge.
        p->drawRect(QRectF(x1 + 1, y1 + 1, r.width() - 2, r.height() - 2));
    }
}

} // namespace Orvik::Style
