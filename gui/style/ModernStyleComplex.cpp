// ModernStyle's complex controls: spin and combo boxes, scroll bars, sliders
// and tool buttons with the text glow. Without a widget every property reads
// as absent; without a suitable option nothing is drawn.
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Orvik::Style {

namespace {

// A property that was never set gives an invalid QVariant, which converts to false, so each of
// these switches is off until a widget turns it on.
bool complexFlag(const QWidget* w, const char* name)
{
    return w && w->property(name).toBool();
}

// QRect built from two corner points includes both of them: (0, 0, 9, 9) is ten pixels wide. The
// callers rely on this when they pass edges taken from getCoords() or right() and bottom().
QRect inclusiveBox(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Gives null for a null option, for one of another type and for one older than the asked version,
// so callers need a single test before they read any typed field.
template <class Option>
const Option* atLeast(const QStyleOption* opt, int version)
{
    const auto* typed = qstyleoption_cast<const Option*>(opt);
    return typed && typed->version >= version ? typed : nullptr;
}

// Builds the resource path from the application style's object name, not from the ModernStyle
// object that is painting. With the name ModernGray and the state "checked" it gives
// :/Styles/ModernGray/components/arrow_down-checked.svg, so a style name needs its own set of
// arrow files for the states used here: normal, disabled and checked.
QString arrowImage(const char* state)
{
    return QStringLiteral(":/Styles/") + QApplication::style()->objectName() +
           QStringLiteral("/components/arrow_down-") + QLatin1String(state) + QStringLiteral(".svg");
}

// The comparison is case sensitive and looks at the application's style, the same source as
// arrowImage, so picture and factor always belong to one style.
int arrowLightening()
{
    return QApplication::style()->objectName() == QLatin1String("ModernGray") ? 150 : 100;
}

// Decides between left-aligned wrapped text and centred text for glowing buttons. Both
// drawModernToolButton and textGlow ask it, because the halo fits the letters only when both lay
// the text out alike.
bool textGlowPlacement(const QWidget* w)
{
    return w && w->sizePolicy().verticalPolicy() == QSizePolicy::Preferred;
}

} // namespace

void ModernStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                     const QWidget* w) const
{
    // Declared ahead of the branch so that it stays alive while either path paints.
    const FakeEnabledScope fakeEnabled(opt, w);
    // The offsets 2 to 10 above CC_CustomBase go to drawCustomComplex. Offset 1 is left out on
    // purpose of the test and reaches the default case of drawModernComplex.
    if (cc > CC_CustomBase + 1 && cc <= CC_CustomBase + 10) {
        drawCustomComplex(cc, opt, p, w);
        return;
    }
    drawModernComplex(cc, opt, p, w);
}

// Paints one control per case. Each case checks its option before touching the painter, and
// controls without a case here fall through to OrvikStyle.
void ModernStyle::drawModernComplex(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const
{
    const auto ext = [this](int role, const QColor& fallback = QColor()) { return extendedColor(role, fallback); };
    switch (cc) {
    case CC_SpinBox: {
        const auto* spin = atLeast<QStyleOptionSpinBox>(opt, 1);
        if (!spin)
            return;
        const PainterStateSaver saver(p, false);
        const bool focus = spin->state & State_HasFocus;
        const bool box = complexFlag(w, "boxBorder");
        // Focus wins over the other two widths and is a fixed two pixels. Only the plain rounded
        // border follows the scale factor.
        const int pw = focus ? 2 : box ? 1 : qRound(scaled(1));
        p->setRenderHint(QPainter::Antialiasing, true);
        const QRect& r = spin->rect;
        // A pen is centred on its path, so the frame is moved in by half the pen width to keep the
        // stroke inside the option's rectangle. For a 100 by 24 box and a pen of 2 the path is (1,
        // 1, 98, 22), and the stroke covers exactly 0 to 100 across.
        const QRectF f(r.x() + pw / 2.0, r.y() + pw / 2.0, r.width() - pw, r.height() - pw);
        p->setPen(QPen(QBrush(ext(focus ? 115 : 90)), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p->setBrush(ext(83));
        if (box)
            p->drawRect(f);
        else
            p->drawRoundedRect(f, scaled(4), scaled(4), Qt::AbsoluteSize);
        // The frame alone is the default look; the arrow appears only for widgets that ask for it.
        if (complexFlag(w, "SpinBoxDownArrow")) {
            const QRect d = subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, w);
            // The middle is found in whole pixels before the scaled offset is applied: edges 80
            // and 99 give 89, not 89.5.
            const QPointF centre((d.left() + d.right()) / 2 - scaled(3), (d.top() + d.bottom()) / 2 + scaled(1));
            drawLightenedPixmap(p, arrowImage(spin->state & State_Enabled ? "normal" : "disabled"), centre,
                                arrowLightening());
        }
        p->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    case CC_ComboBox: {
        const auto* combo = atLeast<QStyleOptionComboBox>(opt, 1);
        if (!combo)
            return;
        const PainterStateSaver saver(p, false);
        const bool enabled = combo->state & State_Enabled;
        // A disabled box never counts as active, even with the pointer over it, so the brush and
        // arrow choices below need no further check for that.
        const bool active = enabled && (combo->state & (State_MouseOver | State_Sunken | State_On));
        // The order matters: an editable box keeps its field brush under the pointer, and the
        // active brush is reached only by boxes that are not editable. Disabled boxes of both
        // kinds take the window brush.
        if (enabled && combo->editable)
            p->setBrush(ext(83));
        else if (active)
            p->setBrush(ext(70));
        else
            p->setBrush(combo->palette.brush(QPalette::Window));
        // The frame comes from subControlRect, so a change to the sub-control layout moves the
        // painted border as well. The half-pen inset below works as for the spin box.
        const QRect f = subControlRect(CC_ComboBox, combo, SC_ComboBoxFrame, w);
        p->setRenderHint(QPainter::Antialiasing, true);
        const bool focus = combo->state & State_HasFocus;
        const int pw = focus ? 2 : qRound(scaled(1));
        p->setPen(QPen(QBrush(ext(focus ? 115 : 86)), pw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p->drawRoundedRect(QRectF(f.x() + pw / 2.0, f.y() + pw / 2.0, f.width() - pw, f.height() - pw), scaled(4),
                           scaled(4), Qt::AbsoluteSize);
        p->setRenderHint(QPainter::Antialiasing, false);
        const QRect a = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, w);
        // The "checked" picture goes with the active brush, so it is left out for editable boxes,
        // whose background does not change.
        const char* state = !enabled ? "disabled" : active && !combo->editable ? "checked" : "normal";
        drawLightenedPixmap(p, arrowImage(state),
                            QPointF(a.x() + a.width() * 0.5 - scaled(3), a.y() + a.height() * 0.5 + scaled(1)),
                            arrowLightening());
        return;
    }
    case CC_ScrollBar: {
        const auto* bar = atLeast<QStyleOptionSlider>(opt, 1);
        if (!bar)
            return;
        // The Active group is named outright so that the border keeps its colour when the window
        // is inactive or the bar is disabled.
        p->setPen(bar->palette.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(bar->palette.brush(QPalette::Window));
        // The fill has to come before the border lines, which lie on the outermost pixels of the
        // same rectangle and would be covered otherwise.
        p->fillRect(bar->rect, bar->palette.brush(QPalette::Window));
        int x1, y1, x2, y2;
        bar->rect.getCoords(&x1, &y1, &x2, &y2);
        const bool endLines = complexFlag(w, "drawScrollEndLines");
        // The long edges are drawn unless a property removes them, except the top edge of a
        // horizontal bar, which has no switch. The short edges at the two ends are drawn only with
        // drawScrollEndLines.
        if (bar->orientation == Qt::Horizontal) {
            p->drawLine(x1, y1, x2, y1);
            if (!complexFlag(w, "noDownBorder"))
                p->drawLine(x1, y2, x2, y2);
            if (endLines) {
                p->drawLine(x1, y1, x1, y2);
                p->drawLine(x2, y1, x2, y2);
            }
        } else {
            if (!complexFlag(w, "noScrollLeftBorder"))
                p->drawLine(x1, y1, x1, y2);
            if (!complexFlag(w, "noScrollRightBorder"))
                p->drawLine(x2, y1, x2, y2);
            if (endLines) {
                p->drawLine(x1, y1, x2, y1);
                p->drawLine(x1, y2, x2, y2);
            }
        }
        // The option is const and belongs to the caller, so state and rectangle are changed in a
        // copy. Version 1 is still enough for the check that CE_ScrollBarSlider makes.
        QStyleOptionSlider copy(*bar);
        copy.version = 1;
        // A bar with nothing to scroll, such as a range from 0 to 0, passes its slider on as
        // disabled.
        if (bar->minimum == bar->maximum)
            copy.state &= ~State_Enabled;
        if (bar->subControls & SC_ScrollBarSlider) {
            // This must run while copy.rect still holds the whole bar, because the slider's place
            // is worked out within it. Only afterwards is the rectangle replaced by the slider's
            // own.
            const QRect slider = subControlRect(CC_ScrollBar, &copy, SC_ScrollBarSlider, w);
            if (slider.isValid()) {
                copy.rect = slider;
                // The state bits describe the whole bar. Unless the slider itself is the active
                // part they are removed, or CE_ScrollBarSlider would lighten it while the pointer
                // is elsewhere on the bar.
                if (!(bar->activeSubControls & SC_ScrollBarSlider))
                    copy.state &= ~(State_Sunken | State_MouseOver);
                drawControl(CE_ScrollBarSlider, &copy, p, w);
            }
        }
        return;
    }
    case CC_Slider: {
        const auto* slider = atLeast<QStyleOptionSlider>(opt, 1);
        if (!slider)
            return;
        const PainterStateSaver saver(p, false);
        const QRect g = subControlRect(CC_Slider, slider, SC_SliderGroove, w);
        // These two brushes are the defaults for the parts of the groove on either side of the
        // handle; for a vertical slider "left" is the part above it.
        QBrush right(ext(64).darker(120));
        QBrush left(ext(89));
        if (const auto* gradient = gradientSliderOption(slider)) {
            // A solid, fully transparent brush counts as not set and keeps the two defaults. Any
            // other brush, even one without a pattern, paints both parts alike.
            const QBrush& groove = gradient->grooveBrush;
            if (!(groove.style() == Qt::SolidPattern && groove.color() == QColor(Qt::transparent)))
                left = right = groove;
        }
        const int t = int(scaled(pixelMetric(PM_Custom28, slider, w)));
        // Moves the thin track towards the middle of the slider's thickness. With a thickness of
        // 20 and a track of 4 the offset is 8, so the track takes the rows 8 to 11 counted from
        // the groove's top.
        const int off = (pixelMetric(PM_SliderThickness, slider, w) - t) / 2;
        const QRect hd = subControlRect(CC_Slider, slider, SC_SliderHandle, w);
        p->setRenderHint(QPainter::Antialiasing, true);
        if (slider->orientation == Qt::Horizontal) {
            const QRect track = inclusiveBox(g.left(), g.top() + off, g.right(), g.top() + off + t - 1);
            // The groove is split at the handle's centre. A handle at 40 with a width of 20 gives
            // 50: the first brush ends at pixel 49 and the second starts at 50, so translucent
            // brushes do not overlap.
            const int c = hd.left() + hd.width() / 2;
            p->fillRect(inclusiveBox(track.left(), track.top(), c - 1, track.bottom()), left);
            p->fillRect(inclusiveBox(c, track.top(), track.right(), track.bottom()), right);
        } else {
            const QRect track = inclusiveBox(g.left() + off, g.top(), g.left() + off + t - 1, g.bottom());
            const int c = hd.top() + hd.height() / 2;
            p->fillRect(inclusiveBox(track.left(), track.top(), track.right(), c - 1), left);
            p->fillRect(inclusiveBox(track.left(), c, track.right(), track.bottom()), right);
        }
        const bool enabled = slider->state & State_Enabled;
        p->setBrush(ext(enabled ? 88 : 106));
        p->setPen(ext(enabled ? 100 : 105));
        // The half-pixel inset keeps the one-pixel outline within the handle's rectangle. The
        // handle comes last so that it hides the seam between the two parts of the track.
        p->drawEllipse(QRectF(hd.x() + 0.5, hd.y() + 0.5, hd.width() - 1, hd.height() - 1));
        p->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    // drawModernToolButton reads the option at once, so null has to be stopped here.
    case CC_ToolButton:
        if (opt)
            drawModernToolButton(opt, p, w);
        return;
    default:
        OrvikStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
}

// Tries three ways in turn: the arrows that scroll a tab bar, then the shapes this style paints
// itself, then the common style with an adjusted palette. The first needs only the plain complex
// option; the other two need a real tool-button option.
void ModernStyle::drawModernToolButton(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    const auto ext = [this](int role, const QColor& fallback = QColor()) { return extendedColor(role, fallback); };
    const bool enabled = opt->state & State_Enabled;
    const bool hover = opt->state & State_MouseOver;
    const bool pressed = opt->state & (State_Sunken | State_On);
    const QRect& r = opt->rect;
    int x1, y1, x2, y2;
    r.getCoords(&x1, &y1, &x2, &y2);

    // The cast gives null for a null widget, so testing scroll first also guards the calls on w
    // that follow. A tab bar's child button without an arrow type is treated as an ordinary
    // button.
    const auto* scroll = qobject_cast<const QToolButton*>(w);
    if (scroll && w->parentWidget() && qobject_cast<const QTabBar*>(w->parentWidget()) &&
        scroll->arrowType() != Qt::NoArrow) {
        const PainterStateSaver saver(p, false);
        // Leaves room for the outline, and one pixel less on the shorter side. A 16 by 24 button
        // at the origin gives corners (0, 0) and (14, 21); a 24 by 16 one gives (0, 0) and (21,
        // 14). A square counts as wide.
        const QRect box = inclusiveBox(x1, y1, x2 - 2 + (r.width() < r.height() ? 1 : 0),
                                       y2 - 2 + (r.width() >= r.height() ? 1 : 0));
        QColor arrow = ext(59, opt->palette.color(QPalette::BrightText));
        QColor back = ext(72);
        if (enabled) {
            // Being pressed only strengthens the lightening under the pointer; a pressed button
            // without the pointer keeps its base colours.
            if (hover) {
                arrow = arrow.lighter(pressed ? 120 : 110);
                back = back.lighter(pressed ? 120 : 110);
            }
        } else {
            arrow = mixColors(arrow, back, 50);
        }
        p->setPen(opt->palette.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(back);
        p->drawRect(box);
        p->setPen(arrow);
        // The numbering is 0 left, 1 up, 2 right and 3 down. The up arrow has no case of its own
        // and relies on this starting value.
        int direction = 1;
        switch (scroll->arrowType()) {
        case Qt::LeftArrow:
            direction = 0;
            break;
        case Qt::RightArrow:
            direction = 2;
            break;
        case Qt::DownArrow:
            direction = 3;
            break;
        default:
            break;
        }
        drawLineArrow(p, QPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2), int(scaled(4)),
                      int(scaled(2)), direction);
        return;
    }

    const auto* tool = atLeast<QStyleOptionToolButton>(opt, 1);
    if (!tool)
        return; // the ordinary drawing needs a tool-button option
    // Without a widget the shape is empty and matches none of the names below, so the button goes
    // to the common style.
    const QString shape = w ? w->property("orvikShape").toString() : QString();
    const bool own = shape == QLatin1String("None") || shape == QLatin1String("ToolType") ||
                     shape == QLatin1String("ToolButton") || shape == QLatin1String("AboutButton");
    if (own) {
        // A null icon answers with an invalid size, which is how a missing icon is told from a
        // present one.
        const bool hasIcon = tool->icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off).isValid();
        const bool bare = shape == QLatin1String("None") || shape == QLatin1String("AboutButton");
        // Bare shapes drop the panel only when an icon or a text is there to be seen; an empty one
        // still gets the panel. The window brush is painted only if the widget fills its own
        // background.
        if (bare && (hasIcon || !tool->text.isEmpty())) {
            if (w && w->autoFillBackground())
                p->fillRect(r, w->palette().brush(QPalette::Window));
        } else {
            drawPrimitive(PE_PanelButtonTool, tool, p, w);
        }
        // Also governs the text placement further down, where it applies with or without the
        // pointer. The letters therefore do not jump when the halo appears.
        const bool glow = tool->toolButtonStyle == Qt::ToolButtonTextOnly && shape == QLatin1String("None");
        // Painted before the text so that the letters end up on top. The image has the button's
        // size, so its origin is the button's corner.
        if (glow && enabled && hover && !tool->text.isEmpty())
            p->drawImage(r.topLeft(), textGlow(tool, w));
        if (!glow && tool->toolButtonStyle != Qt::ToolButtonTextOnly && !tool->icon.isNull()) {
            // The pressed picture needs the pointer as well: a sunken button that is not hovered
            // shows its normal icon.
            const QIcon::Mode mode = !enabled             ? QIcon::Disabled
                                     : !hover             ? QIcon::Normal
                                     : (tool->state & State_Sunken) ? QIcon::Selected
                                                          : QIcon::Active;
            const QIcon::State state = (tool->state & State_On) ? QIcon::On : QIcon::Off;
            if (complexFlag(w, "LearnPanelScrollButtons")) {
                p->fillRect(r, QColor(155, 155, 155, 255));
                p->setPen(QColor(130, 130, 130, 255));
                // An outline drawn from a QRect reaches one pixel past its right and bottom, so
                // the rectangle is made one smaller to end on x2 and y2.
                p->drawRect(inclusiveBox(x1, y1, x2 - 1, y2 - 1));
            }
            if (complexFlag(w, "LayoutScrollButtons")) {
                p->setPen(ext(86));
                p->setBrush(tool->palette.brush(QPalette::Window));
                const int lw = qRound(scaled(1));
                const int rad = qRound(scaled(4));
                const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
                p->setRenderHint(QPainter::Antialiasing, true);
                const double half = lw / 2.0;
                const QRectF rounded(x1 + half, y1 + half, (x2 - x1) - lw, (y2 - y1) - lw);
                QPainterPath path;
                path.addRoundedRect(rounded, rad, rad);
                QPainterPath square;
                // Uniting the rounded box with a square half removes the rounding on that half.
                // With "left" set the right half is squared and the left corners stay round;
                // otherwise it is the other way round.
                if (complexFlag(w, "left"))
                    square.addRect(QRectF(x1 + (x2 - x1) / 2 + half, rounded.y(), (x2 - x1) - (x2 - x1) / 2 - lw,
                                          rounded.height()));
                else
                    square.addRect(QRectF(x1 + half, rounded.y(), (x2 - x1) / 2 - lw, rounded.height()));
                p->drawPath(path.united(square));
                p->setRenderHint(QPainter::Antialiasing, antialiased);
            }
            // Comes after both decorations, which would cover the icon.
            tool->icon.paint(p, r, Qt::AlignCenter, mode, state);
        }
        if (tool->toolButtonStyle != Qt::ToolButtonIconOnly && !tool->text.isEmpty()) {
            if (shape == QLatin1String("AboutButton")) {
                // The white goes into a copy of the palette because the option's own belongs to
                // the caller.
                QPalette white = tool->palette;
                white.setColor(QPalette::ButtonText, Qt::white);
                drawItemText(p, inclusiveBox(x1, y1, x2, y2 - int(scaled(10))), Qt::AlignHCenter | Qt::AlignBottom,
                             white, enabled, tool->text, QPalette::ButtonText);
            } else {
                QRect textRect = r;
                int alignment = tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignBottom)
                                                                                       : int(Qt::AlignCenter);
                if (glow) {
                    const int g = qRound(scaled(5));
                    // Keeps the bottom strip free, 3 pixels for g = 5. These numbers repeat those
                    // in textGlow and have to change together with them, or halo and letters drift
                    // apart.
                    textRect.setBottom(textRect.bottom() - (g + 1) / 2);
                    if (textGlowPlacement(w)) {
                        textRect.setLeft(textRect.left() + g);
                        alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
                    }
                }
                // In the option's font, as the glow measured it.
                const QFont former = p->font();
                p->setFont(tool->font);
                drawItemText(p, textRect, alignment, tool->palette, enabled, tool->text, QPalette::ButtonText);
                p->setFont(former);
            }
        }
        // A button with a separate menu part gets a panel and an arrow there. One without it gets
        // only a small arrow in the lower right corner, and the shape None gets neither.
        if (tool->features & QStyleOptionToolButton::HasMenu) {
            State flags = tool->state;
            // An auto-raise button looks flat until hovered, so the raised bit is dropped and the
            // panel test below then depends on the sunken and on bits.
            if ((flags & State_AutoRaise) && !hover)
                flags &= ~State_Raised;
            if (tool->activeSubControls & SC_ToolButtonMenu)
                flags |= State_Sunken;
            if (tool->subControls & SC_ToolButtonMenu) {
                QStyleOption menu(0, 0);
                menu.palette = tool->palette;
                menu.rect = subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, w);
                menu.state = flags;
                if (flags & (State_Sunken | State_On | State_Raised))
                    drawPrimitive(PE_PanelButtonTool, &menu, p, w);
                // Shrunk only after the panel is painted, so the panel fills the whole menu part
                // while the arrow keeps off its edges.
                menu.rect.adjust(1, 1, 0, -1);
                drawPrimitive(PE_IndicatorArrowDown, &menu, p, w);
            } else if (shape != QLatin1String("None")) {
                const int side = pixelMetric(PM_MenuButtonIndicator, tool, w) - int(scaled(6));
                QStyleOptionToolButton arrow(*tool);
                // The square ends on the button's last pixel: with a side of 10 and x2 = 49 it
                // covers the columns 40 to 49.
                arrow.rect = inclusiveBox(x2 + 1 - side, y2 + 1 - side, x2, y2);
                drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
            }
        }
        drawFocusFrame(tool, p);
        return;
    }

    // Colours are switched in a copy, since the common style takes them from the option's palette.
    // A disabled button is passed on unchanged.
    QStyleOptionToolButton copy(*tool);
    if (enabled) {
        if (hover)
            copy.palette.setColor(QPalette::ButtonText, tool->palette.color(QPalette::HighlightedText));
        const QString parentShape =
            w && w->parentWidget() ? w->parentWidget()->property("orvikShape").toString() : QString();
        // Buttons on a TopBar get this colour whenever enabled; those on a ToolBar need both a
        // menu and the pointer.
        if (((tool->features & QStyleOptionToolButton::HasMenu) && parentShape == QLatin1String("ToolBar") && hover) ||
            parentShape == QLatin1String("TopBar"))
            copy.palette.setColor(QPalette::Dark, tool->palette.color(QPalette::HighlightedText));
    }
    QCommonStyle::drawComplexControl(CC_ToolButton, &copy, p, w);
    if (tool->state & State_HasFocus) {
        p->setPen(QPen(QBrush(ext(115)), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p->setBrush(Qt::NoBrush);
        // With a pen of 2, an inset of 1 puts the outer edge of the ring on the button's edge. It
        // is painted last to lie over what the common style drew.
        p->drawRect(QRectF(x1 + 1, y1 + 1, r.width() - 2, r.height() - 2));
    }
}

// Renders the text into a scratch image, measures each pixel's distance to the nearest letter
// pixel and turns that into the opacity of a halo. Letter pixels stay transparent in the result,
// which is as large as the button, and an empty button gives an empty image.
QImage ModernStyle::textGlow(const QStyleOptionToolButton* tool, const QWidget* w) const
{
    const int g = qRound(scaled(5));
    const int width = tool->rect.width();
    const int height = tool->rect.height();
    QImage text(width, height, QImage::Format_ARGB32);
    text.fill(0);
    QImage glow(width, height, QImage::Format_ARGB32);
    glow.fill(0);
    if (width <= 0 || height <= 0)
        return glow;
    {
        // The inner block ends the painter before the pixels of its image are read. The text is
        // drawn as enabled, which matches the caller: it asks for a halo only on enabled buttons.
        QPainter painter(&text);
        painter.setFont(tool->font);
        QRect place(0, 0, width, height - (g + 1) / 2);
        int alignment = Qt::AlignCenter;
        if (textGlowPlacement(w)) {
            place.setLeft(place.left() + g);
            alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        }
        drawItemText(&painter, place, alignment, tool->palette, true, tool->text, QPalette::ButtonText);
    }
    // Only the colour is kept here and the opacity is added per pixel. ARGB32 is not
    // premultiplied, so the two can be joined without scaling the colour.
    const QRgb base = extendedColor(112, QColor()).rgb() & 0x00ffffffu;
    // The nearest letter pixel inside the (2g + 1)² window: first the nearest
    // one up or down each column (at most g rows away), then the smallest
    // (i − x)² + dy² along the row. Equals the search over the whole window.
    // One byte a pixel (distances up to g + 1, capped at 255): small enough
    // to come from the heap without fresh pages on every paint.
    const int none = std::min(g + 1, 255);
    std::vector<std::uint8_t> nearest(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The pass down finds the nearest letter above and the pass up the nearest below, keeping the
    // smaller. For g = 5 and letters in rows 2 and 10, row 7 first gets 5 and then 3.
    for (int x = 0; x < width; ++x) {
        int last = -1;
        for (int y = 0; y < height; ++y) {
            if (qAlpha(reinterpret_cast<const QRgb*>(text.constScanLine(y))[x]) > 20)
                last = y;
            nearest[size_t(y) * width + x] = std::uint8_t(last >= 0 && y - last <= g ? y - last : none);
        }
        last = -1;
        for (int y = height - 1; y >= 0; --y) {
            if (qAlpha(reinterpret_cast<const QRgb*>(text.constScanLine(y))[x]) > 20)
                last = y;
            if (last >= 0 && last - y <= g) {
                std::uint8_t& cell = nearest[size_t(y) * width + x];
                cell = std::min<std::uint8_t>(cell, std::uint8_t(last - y));
            }
        }
    }
    // The corners of the window lie farther away than its sides. This squared bound cuts it to a
    // circle: for g = 5 a corner has 50 and is dropped against 36.
    const int limit = (g + 1) * (g + 1);
    std::vector<int> nearestRow(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const QRgb* letters = reinterpret_cast<const QRgb*>(text.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int dy = nearest[size_t(y) * width + x];
            // The column distance is squared once per row, and -1 marks a column without a letter
            // in reach, so the inner loop only adds.
            nearestRow[size_t(x)] = dy <= g ? dy * dy : -1;
        }
        for (int x = 0; x < width; ++x) {
            if (qAlpha(letters[x]) > 20)
                continue;
            // Larger than the limit for usual sizes, so a pixel with no letter nearby fails the
            // test below and stays transparent.
            int d = 1000000;
            const int from = std::max(0, x - g);
            const int to = std::min(width - 1, x + g);
            for (int i = from; i <= to; ++i)
                if (nearestRow[size_t(i)] >= 0)
                    d = std::min(d, (i - x) * (i - x) + nearestRow[size_t(i)]);
            if (d < 1 || d >= limit)
                continue;
            const float q = std::sqrt(float(d) / float(limit));
            // The halo is strongest halfway out and fades both ways. With a limit of 36, d = 9
            // gives q = 0.5, k = 1 and alpha 128, while d = 1 and d = 25 both give k = 1/3 and
            // alpha 14.
            const float k = 1.0f - 2.0f * std::fabs(0.5f - q);
            const int alpha = qRound(k * k * 128.0f);
            if (alpha > 0)
                out[x] = base | (QRgb(alpha) << 24);
        }
    }
    return glow;
}

// Fills and outlines one half of the ellipse in the rectangle. On return the painter has the
// outline pen and antialiasing switched off.
void ModernStyle::drawHalfDisc(QPainter* p, const QRect& rect, bool left) const
{
    const QRectF r(rect);
    QPainterPath path;
    path.moveTo(r.center());
    // Qt counts angles from three o'clock, anticlockwise. Starting at 90, the top, a sweep of 180
    // runs down the left side and -180 down the right; closing the path adds the straight edge
    // through the centre.
    path.arcTo(r, 90, left ? 180 : -180);
    path.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->fillPath(path, extendedColor(88, QColor()));
    p->setPen(extendedColor(100, QColor()));
    p->strokePath(path, p->pen());
    p->setRenderHint(QPainter::Antialiasing, false);
}

} // namespace Orvik::Style
