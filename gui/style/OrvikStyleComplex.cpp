// OrvikStyle's complex controls of the toolkit: spin boxes, combo boxes,
// scroll bars, sliders, tool buttons and group boxes. Others go to the
// common style.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StylePalette.h"

#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace Orvik::Style {

namespace {

// Paints the multi-part controls from a style option: a dispatcher casts the option to the type
// its kind needs and calls one helper per control. The helpers take part rectangles from
// subControlRect, and scaled lengths are mostly cut to whole pixels. Hover and press flags
// describe the whole control, so the spin box, scroll bar and slider narrow them with
// activeSubControls before shading a part. Scroll-bar parts go on through drawControl, and group
// boxes paint through proxy().
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Sends an option to the helper for its kind. qstyleoption_cast gives null for an option of
// another type, and the case then returns without painting instead of falling back to the common
// style.
void OrvikStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const
{
    if (!opt || !p)
        return;
    const FakeEnabledScope fakeEnabled(opt, w);
    switch (cc) {
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt))
            drawSpinBox(spin, p, w);
        return;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt))
            drawComboBox(combo, p, w);
        return;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt))
            drawScrollBar(bar, p, w);
        return;
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt))
            drawSlider(slider, p, w);
        return;
    case CC_ToolButton:
        // The tool button also needs its widget: with a null w nothing is painted.
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt); tool && w)
            drawToolButton(tool, p, w);
        return;
    case CC_GroupBox:
        if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(opt))
            drawGroupBox(group, p, w);
        return;
    default:
        break;
    }
    if (cc > CC_CustomBase) {
        drawOwnComplexControl(cc, opt, p, w);
        return;
    }
    QCommonStyle::drawComplexControl(cc, opt, p, w);
}

// Shades the two buttons separately. stepEnabled can dim one direction while the other stays live,
// and press or hover shows on a button in activeSubControls.
void OrvikStyle::drawSpinBox(const QStyleOptionSpinBox* spin, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QPalette& pal = spin->palette;
    const bool enabled = spin->state & State_Enabled;
    const bool hover = spin->state & State_MouseOver;
    const bool pressed = spin->state & (State_Sunken | State_On);
    const QColor face = pal.color(QPalette::Shadow);
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);
    p->setPen(midlight);
    p->setBrush(pal.base());
    // drawRect with a one-pixel pen reaches one pixel past the given size. A 100 by 22 box at the
    // origin is passed as 99 by 21, and its outline covers columns 0 to 99.
    p->drawRect(spin->rect.adjusted(0, 0, -1, -1));
    for (const bool up : {true, false}) {
        const SubControl part = up ? SC_SpinBoxUp : SC_SpinBoxDown;
        if (!(spin->subControls & part))
            continue;
        const QRect r = subControlRect(CC_SpinBox, spin, part, w);
        const bool live = enabled && (spin->stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled
                                                               : QAbstractSpinBox::StepDownEnabled));
        const bool active = spin->activeSubControls & part;
        const bool hot = hover && active;
        const bool down = pressed && active;
        const QColor fill = !live ? face.darker(120) : down ? face.lighter(130) : hot ? face.lighter(110) : face;
        QColor arrow = pal.color(live ? QPalette::Active : QPalette::Disabled, QPalette::BrightText);
        if (hot && live)
            arrow = arrow.lighter(down ? 130 : 110);
        // The clip hides the lines where the two buttons meet. An up button on rows 0 to 10 has an
        // outline on rows 0 to 11, and row 11 is cut off. The down rectangle starts one row early,
        // so its top line falls outside its own clip too.
        p->setClipRect(r);
        p->setPen(midlight);
        p->setBrush(fill);
        p->drawRect(up ? corners(r.left(), r.top(), r.right() - 1, r.bottom())
                       : corners(r.left(), r.top() - 1, r.right() - 1, r.bottom() - 1));
        p->setPen(arrow);
        const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
        drawArrow(p, centre, int(3 * m_scale), up ? int(-1 * m_scale) : int(-0.5 * m_scale), up ? 1 : 3);
    }
}

// Paints the frame and the arrow button; the current text is a separate element, CE_ComboBoxLabel.
// activeSubControls is not looked at, so hover or press on the control as a whole lights the arrow
// button.
void OrvikStyle::drawComboBox(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QPalette& pal = combo->palette;
    const bool enabled = combo->state & State_Enabled;
    const bool hover = combo->state & State_MouseOver;
    const bool pressed = combo->state & (State_Sunken | State_On);
    const QColor shadow = pal.color(QPalette::Shadow);
    p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    p->setBrush(pal.base());
    p->drawRect(combo->rect.adjusted(0, 0, -1, -1));
    const QRect r = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, w);
    const QColor fill = !enabled ? shadow.darker(120)
                        : pressed ? shadow.lighter(130)
                        : hover   ? shadow.lighter(110)
                                  : shadow;
    QColor arrow = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::BrightText);
    if (hover && enabled)
        arrow = arrow.lighter(pressed ? 130 : 110);
    p->setBrush(fill);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(arrow);
    drawArrow(p, QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2), int(4 * m_scale), int(2 * m_scale), 3);
}

// Hands each requested part to drawControl with a copy of the option whose rect and state are
// narrowed to that part. The slider stands last in the table, so it is painted over the page
// areas.
void OrvikStyle::drawScrollBar(const QStyleOptionSlider* bar, QPainter* p, const QWidget* w) const
{
    QStyleOptionSlider copy(*bar);
    if (bar->minimum == bar->maximum)
        copy.state &= ~State_Enabled;
    const State saved = copy.state;
    const struct {
        SubControl part;
        ControlElement element;
    } parts[] = {{SC_ScrollBarSubLine, CE_ScrollBarSubLine}, {SC_ScrollBarAddLine, CE_ScrollBarAddLine},
                 {SC_ScrollBarSubPage, CE_ScrollBarSubPage}, {SC_ScrollBarAddPage, CE_ScrollBarAddPage},
                 {SC_ScrollBarFirst, CE_ScrollBarFirst},     {SC_ScrollBarLast, CE_ScrollBarLast},
                 {SC_ScrollBarSlider, CE_ScrollBarSlider}};
    for (const auto& part : parts) {
        if (!(bar->subControls & part.part))
            continue;
        // Puts back the flags stripped for the previous part; otherwise one inactive part would
        // take hover and press from those after it.
        copy.state = saved;
        // The slider of a bar without range is still painted, so its place
        // comes from the bar's own state.
        QStyleOptionSlider geometry(*bar);
        geometry.state = part.part == SC_ScrollBarSlider ? bar->state : saved;
        copy.rect = subControlRect(CC_ScrollBar, &geometry, part.part, w);
        if (!copy.rect.isValid())
            continue;
        if (!(bar->activeSubControls & part.part))
            copy.state &= ~(State_Sunken | State_MouseOver);
        drawControl(part.element, &copy, p, w);
    }
}

// Paints ticks, groove and handle in that order. The groove rectangle is fetched even when the
// groove is not asked for, because the ticks are placed from it.
void OrvikStyle::drawSlider(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QPalette& pal = slider->palette;
    const bool enabled = slider->state & State_Enabled;
    const bool onHandle = slider->activeSubControls & SC_SliderHandle;
    const bool hotH = onHandle && (slider->state & State_MouseOver);
    const bool downH = onHandle && (slider->state & (State_Sunken | State_On));
    const int tickOffset = pixelMetric(PM_SliderTickmarkOffset, slider, w);
    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, w);
    const bool horizontal = slider->orientation == Qt::Horizontal;

    if ((slider->subControls & SC_SliderTickmarks) && tickOffset > 0)
        drawSliderTicks(slider, p, w, groove, tickOffset);
    if (slider->subControls & SC_SliderGroove) {
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(pal.button());
        p->drawRect(groove.adjusted(0, 0, -1, -1));
    }
    if (slider->subControls & SC_SliderHandle) {
        QColor frame = extendedColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid));
        if (!enabled)
            frame = mixColor(frame, pal.color(QPalette::Active, QPalette::Window), 75);
        QColor fill = pal.color(QPalette::Button).lighter(enabled ? 120 : 105);
        if (hotH && enabled)
            fill = fill.lighter(downH ? 120 : 110);
        const int ctl = pixelMetric(PM_SliderControlThickness, slider, w);
        const int th = pixelMetric(PM_SliderThickness, slider, w);
        QRect h = subControlRect(CC_Slider, slider, SC_SliderHandle, w);
        // Centres the handle within the slider's thickness. On a horizontal slider with th 16 and
        // ctl 10, d is 3: rows 0 to 15 shrink to 3 to 11, and the outline's extra row ends at 12,
        // which makes 10 rows.
        const int d = (th - ctl) / 2;
        h.setTop(h.top() + d);
        h.setRight(h.right() - 1);
        h.setBottom(h.bottom() - d - 1);
        p->setPen(frame);
        p->setBrush(fill);
        p->drawRect(h);
        const int a = int(0.5 * m_scale);
        const int b = int(2 * m_scale);
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        if (horizontal) {
            // The outline reaches one column past h, hence the added 1. With h from 10 to 19 the
            // outline ends at 20, cx is 15, and at scale 1 the grip lines stand at 13, 15 and 17.
            const int cx = (h.left() + h.right()) / 2 + 1;
            for (const int x : {cx - b, cx, cx + b})
                p->drawLine(x, h.top() + a + 1, x, h.bottom() - a);
        } else {
            const int cy = (h.top() + h.bottom()) / 2 + 1;
            for (const int y : {cy - b, cy, cy + b})
                p->drawLine(h.left() + a + 1, y, h.right() - a, y);
        }
    }
}

// Paints a wedge of ticks that grow with the value. With tickOffset 11 at scale 1, full is 8; over
// 0 to 100, value 0 ends 3 pixels from the groove, where it starts, 50 ends 7 away and 100 ends 11
// away. The pen is left changed, so the caller must hold the painter's state.
void OrvikStyle::drawSliderTicks(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w, const QRect& groove,
                                 int tickOffset) const
{
    const int length = pixelMetric(PM_SliderLength, slider, w);
    const int available = pixelMetric(PM_SliderSpaceAvailable, slider, w);
    int interval = slider->tickInterval;
    // Without a set interval, ticks follow singleStep unless that moves less than 3 pixels. Over 0
    // to 1000 on 200 pixels, a single step of 1 moves 0 pixels, so pageStep is used.
    if (interval <= 0) {
        interval = slider->singleStep;
        if (sliderPositionFromValue(slider->minimum, slider->maximum, interval, available) -
                sliderPositionFromValue(slider->minimum, slider->maximum, 0, available) <
            3)
            interval = slider->pageStep;
    }
    // A step of 0 would keep the loop below from ending.
    interval = std::max(interval, 1);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const int tickStart = horizontal ? groove.top() - tickOffset : groove.left() - tickOffset;
    const int tickEnd = horizontal ? groove.bottom() : groove.right();
    const QColor tick = color(NavigatorTicks, QColor(179, 179, 179));
    const QColor window = slider->palette.color(QPalette::Window);
    const double full = tickOffset - 3 * m_scale;
    const double range = double(slider->maximum) - slider->minimum;
    // Counts in 64 bits because maximum + 1 may not fit an int. Going one past maximum lets 0 to
    // 99 with interval 10 reach 100, which is clamped to 99 and gives a closing tick; with
    // interval 1 that pass would just repeat the last tick.
    for (qint64 v = slider->minimum; v <= qint64(slider->maximum) + 1; v += interval) {
        if (interval == 1 && v == qint64(slider->maximum) + 1)
            break;
        const int value = int(std::min<qint64>(v, slider->maximum));
        const double frac = range > 0 ? full * (slider->maximum - value) / range : 0.0;
        const int t = int(frac);
        // The position is that of the handle's near edge; half the handle's length moves the tick
        // to its middle.
        int pos = sliderPositionFromValue(slider->minimum, slider->maximum, value, available) + length / 2;
        const auto stroke = [&](const QPoint& a, const QPoint& b) {
            p->setPen(tick);
            p->drawLine(a, b);
            // Paints the end point again in a mixed colour, weighted by the fraction lost in
            // cutting to whole pixels: a frac of 2.5 gives t 2 and a weight of 50.
            p->setPen(mixColor(window, tick, int((frac - t) * 100)));
            p->drawPoint(b);
        };
        if (horizontal) {
            pos += groove.left();
            if (slider->tickPosition & QSlider::TicksAbove)
                stroke(QPoint(pos, int(groove.top() - 3 * m_scale)), QPoint(pos, tickStart + t));
            if (slider->tickPosition & QSlider::TicksBelow)
                stroke(QPoint(pos, int(groove.bottom() + 3 * m_scale)), QPoint(pos, tickOffset + tickEnd - t));
        } else {
            pos += groove.top();
            if (slider->tickPosition & QSlider::TicksLeft)
                stroke(QPoint(int(groove.left() - 3 * m_scale), pos), QPoint(tickStart + t, pos));
            if (slider->tickPosition & QSlider::TicksRight)
                stroke(QPoint(int(groove.right() + 3 * m_scale), pos), QPoint(tickOffset + tickEnd - t, pos));
        }
    }
}

// Goes through proxy(), so a proxy style's overrides of the rectangles and primitives take effect.
// The frame is clipped around the title, and its saver ends with that block, because title and
// check box are drawn afterwards inside the gap.
void OrvikStyle::drawGroupBox(const QStyleOptionGroupBox* group, QPainter* p, const QWidget* w) const
{
    const QStyle* style = proxy();
    const QRect textRect = style->subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, w);
    const QRect checkRect = style->subControlRect(CC_GroupBox, group, SC_GroupBoxCheckBox, w);
    if (group->subControls & SC_GroupBoxFrame) {
        const PainterStateSaver saver(p, false);
        QStyleOptionFrame frame;
        // Assigning through the base class copies shared fields such as state and palette but
        // keeps the frame option's own type and version, which qstyleoption_cast tests.
        frame.QStyleOption::operator=(*group);
        frame.features = group->features;
        frame.lineWidth = group->lineWidth;
        frame.midLineWidth = group->midLineWidth;
        frame.rect = style->subControlRect(CC_GroupBox, group, SC_GroupBoxFrame, w);
        QRegion region(group->rect);
        if (!group->text.isEmpty()) {
            QRect gap = textRect;
            if (group->subControls & SC_GroupBoxCheckBox) {
                gap = gap.united(checkRect);
                // Widens the gap on the leading side. Left to right, a check box at 8 to 21 and a
                // title at 26 to 80 unite to 8 to 80, which becomes 4 to 80.
                if (group->direction == Qt::LeftToRight)
                    gap.setLeft(gap.left() - 4);
                else
                    gap.setRight(gap.right() + 4);
            }
            region -= gap;
        }
        p->setClipRegion(region);
        style->drawPrimitive(PE_FrameGroupBox, &frame, p, w);
    }
    if ((group->subControls & SC_GroupBoxLabel) && !group->text.isEmpty()) {
        const PainterStateSaver saver(p, true);
        if (group->textColor.isValid())
            p->setPen(group->textColor);
        QFont font = w ? w->font() : p->font();
        font.setWeight(75);
        p->setFont(font);
        int flags = int(group->textAlignment) | Qt::TextShowMnemonic | Qt::AlignHCenter;
        if (!style->styleHint(SH_UnderlineShortcut, group, w))
            flags |= Qt::TextHideMnemonic;
        // NoRole leaves the pen alone, so the textColor set above survives; WindowText would
        // replace it with the palette's colour.
        style->drawItemText(p, textRect, flags, group->palette, group->state & State_Enabled, group->text,
                            group->textColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
        if (group->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*group);
            focus.rect = textRect;
            style->drawPrimitive(PE_FrameFocusRect, &focus, p, w);
        }
    }
    if (group->subControls & SC_GroupBoxCheckBox) {
        QStyleOptionButton box;
        box.QStyleOption::operator=(*group);
        box.rect = checkRect;
        style->drawPrimitive(PE_IndicatorCheckBox, &box, p, w);
    }
}

} // namespace Orvik::Style
