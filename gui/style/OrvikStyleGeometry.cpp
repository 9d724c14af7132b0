// OrvikStyle's geometry: the parts of complex controls, sub-elements and the
// tab layout, scaled with the style.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QStyleOption>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Orvik::Style {

namespace {

// Both corners are inclusive, as in QRect itself, so the width is right - left + 1: corners(0, 0,
// 9, 4) is 10 by 5. A right edge one less than the left gives an empty rectangle. The "- 1" and "+
// 1" terms in the callers follow from this.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool isSouthTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
}

bool isWestTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
}

} // namespace

// ---- complex controls -----------------------------------------------------------

QRect OrvikStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                 const QWidget* w) const
{
    // Parts handled here are computed as for a left-to-right layout and then mirrored inside the
    // control's rectangle by visualRect. A control whose option fails its cast, or a part without
    // a case of its own, ends up in QCommonStyle.
    switch (cc) {
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt)) {
            const QRect r = spin->rect;
            const int b = odd(18);
            // The division rounds down and the lower button runs to the bottom edge, so an odd
            // height gives its spare row to the lower button. At height 25, half is 12: the upper
            // button has 12 rows and the lower one 13.
            const int half = r.height() / 2;
            // A spin box without a frame still keeps a one pixel inset around its edit field.
            const int f = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, spin, w) : 1;
            const bool buttons = spin->buttonSymbols != QAbstractSpinBox::NoButtons;
            QRect part;
            switch (sc) {
            case SC_SpinBoxUp:
                if (buttons)
                    part = corners(r.right() - b + 1, r.top(), r.right(), r.top() + half - 1);
                break;
            case SC_SpinBoxDown:
                if (buttons)
                    part = corners(r.right() - b + 1, r.top() + half, r.right(), r.bottom());
                break;
            case SC_SpinBoxEditField:
                // With buttons, the field ends exactly where the button column begins (r.right() -
                // b + 1), so no frame inset is taken off on that side. Without buttons the inset f
                // applies on all four sides.
                part = corners(r.left() + f, r.top() + f, buttons ? r.right() - b : r.right() - f, r.bottom() - f);
                break;
            default:
                return QCommonStyle::subControlRect(cc, opt, sc, w);
            }
            // The part is still a null rectangle when there are no buttons to place. It is
            // returned as it is, since mirroring would move its position.
            return part.isNull() ? part : visualRect(spin->direction, r, part);
        }
        break;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
            const QRect r = combo->rect;
            const int a = odd(19);
            // The field and the arrow share the width without a gap: the arrow takes the last a
            // columns and the field what lies before them, less the frame width on each side.
            if (sc == SC_ComboBoxEditField) {
                const int frame = pixelMetric(PM_DefaultFrameWidth, combo, w);
                return visualRect(combo->direction, r,
                                  corners(r.left(), r.top(), r.right() - a, r.bottom())
                                      .adjusted(frame, frame, -frame, -frame));
            }
            if (sc == SC_ComboBoxArrow)
                return visualRect(combo->direction, r, corners(r.right() - a + 1, r.top(), r.right(), r.bottom()));
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt))
            return scrollBarRect(bar, sc, w);
        break;
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt))
            return sliderRect(slider, sc, w);
        break;
    case CC_GroupBox:
        if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(opt))
            return groupBoxRect(group, sc, w);
        break;
    default:
        break;
    }
    return QCommonStyle::subControlRect(cc, opt, sc, w);
}

// Works in one dimension along the bar and turns the result into a rectangle only at the end, so
// both orientations share the arithmetic. With length 232 and e 16 the groove is 200 long. For
// values 0 to 100, page step 25 and position 50, the slider is 40 long (if the minimum allows it)
// and starts at 16 + 80 = 96, so the pages meet at 116.
QRect OrvikStyle::scrollBarRect(const QStyleOptionSlider* bar, SubControl sc, const QWidget* w) const
{
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    const int length = horizontal ? r.width() : r.height();
    const int e = pixelMetric(PM_ScrollBarExtent, bar, w);
    const int groove = length - 2 * e;
    // With minimum equal to maximum there is nothing to scroll, and the slider keeps this full
    // groove length.
    int slider = groove;
    if (bar->maximum != bar->minimum) {
        // The subtraction is done in 64 bits because the distance between two int limits can
        // exceed an int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        slider = pixelMetric(PM_ScrollBarSliderMin, bar, w);
        // The slider's share of the groove is pageStep / (range + pageStep), for example 200 * 25
        // / 125 = 40. From a range of 2^30 on, the share is not computed and the minimum length is
        // used.
        if (range < (qint64(1) << 30))
            slider = std::max(slider, int(qint64(groove) * bar->pageStep / (range + bar->pageStep)));
        // This comes after the minimum is applied, so on a short bar the groove wins over the
        // minimum and the slider does not run over the line buttons.
        slider = std::min(slider, groove);
    }
    // The travel is groove - slider, not the whole groove, so at the last value the slider's end
    // meets the groove's end.
    const int start = e + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                  groove - slider, bar->upsideDown);
    const bool enabled = bar->state & State_Enabled;
    // The two pages meet under the middle of the slider and together fill the space between the
    // line buttons. A disabled bar has no slider rectangle, so there they meet at the middle of
    // the bar.
    const int middle = enabled ? start + slider / 2 : length / 2;
    // For the ScrollOver shape the add-line button starts one pixel earlier. The add page must end
    // one pixel earlier by the same amount, or the two would overlap.
    const int over = shapeOf(w) == QLatin1String("ScrollOver") ? 1 : 0;

    // Along the bar: first and last coordinate of the part, from the bar's start.
    int from = 0;
    int to = -1;
    switch (sc) {
    case SC_ScrollBarSubLine:
        from = 0, to = e - 1;
        break;
    case SC_ScrollBarAddLine:
        from = length - e - over, to = length - 1;
        break;
    case SC_ScrollBarSubPage:
        from = e, to = middle - 1;
        break;
    case SC_ScrollBarAddPage:
        from = middle, to = length - 1 - e - over;
        break;
    case SC_ScrollBarSlider:
        if (!enabled)
            return QRect();
        from = start, to = start + slider - 1;
        break;
    case SC_ScrollBarGroove:
        from = e, to = length - 1 - e;
        break;
    default:
        return QCommonStyle::subControlRect(CC_ScrollBar, bar, sc, w);
    }
    const QRect part = horizontal ? corners(r.left() + from, r.top(), r.left() + to, r.bottom())
                                  : corners(r.left(), r.top() + from, r.right(), r.top() + to);
    // An empty part, such as a page with no room left, is returned without mirroring.
    return part.isValid() ? visualRect(bar->direction, r, part) : part;
}

// The groove and the handle are placed across the slider from the same origin and the same
// offsets, so their centre lines agree. Changing t, c, k or d in one branch means checking the
// other.
QRect OrvikStyle::sliderRect(const QStyleOptionSlider* slider, SubControl sc, const QWidget* w) const
{
    const QRect r = slider->rect;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const int t = pixelMetric(PM_SliderTickmarkOffset, slider, w);
    const int c = pixelMetric(PM_SliderControlThickness, slider, w);
    const int k = pixelMetric(PM_SliderThickness, slider, w);
    // This is how far the handle reaches past the groove on one side. With k 20 and c 6 it is 7.
    const int d = (k - c) / 2;
    // The slider's own preferred size is used to centre it across its direction when the rectangle
    // is larger. At height 40 and a preferred height of 24, y0 moves down by 8; a surplus of one
    // pixel is ignored.
    const QSize size = sizeFromContents(CT_Slider, slider, r.size(), w);
    int x0 = r.left();
    int y0 = r.top();
    if (horizontal && r.height() - size.height() > 1)
        y0 += (r.height() - size.height()) / 2;
    if (!horizontal && r.width() - size.width() > 1)
        x0 += (r.width() - size.width()) / 2;

    if (sc == SC_SliderGroove) {
        // With no tick mark offset the groove moves in by d, leaving room for the handle on both
        // sides. With k 20 and c 6, the groove covers 7 to 12 and the handle 0 to 19.
        const int q = t != 0 ? t : d;
        return horizontal ? corners(x0, y0 + q, r.right(), y0 + q + c - 1)
                          : corners(x0 + q, y0, x0 + q + c - 1, r.bottom());
    }
    if (sc == SC_SliderHandle) {
        const int length = pixelMetric(PM_SliderLength, slider, w);
        const int p = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                              pixelMetric(PM_SliderSpaceAvailable, slider, w), slider->upsideDown);
        // With a tick mark offset the groove starts at t, so the handle must start d before it to
        // stay centred on it. For t 10, k 20 and c 6, the groove covers 10 to 15 and the handle 3
        // to 22.
        const int u = t > 0 ? t - d : t;
        return horizontal ? corners(x0 + p, y0 + u, x0 + p + length - 1, y0 + u + k - 1)
                          : corners(x0 + u, y0 + p, x0 + u + k - 1, y0 + p + length - 1);
    }
    return QCommonStyle::subControlRect(CC_Slider, slider, sc, w);
}

// The sub-control parameter is called part here because the name sc would hide the scaling
// function sc(), which the title strip needs.
QRect OrvikStyle::groupBoxRect(const QStyleOptionGroupBox* group, SubControl part, const QWidget* w) const
{
    const QRect r = group->rect;
    const bool checkable = group->subControls & SC_GroupBoxCheckBox;
    switch (part) {
    case SC_GroupBoxCheckBox:
    case SC_GroupBoxLabel: {
        // Without a widget the option's font stands in.
        QFont font = w ? w->font() : QFont();
        // The weight is set before the metrics are taken, so the title's height and width belong
        // to this font and not to group->fontMetrics, which the frame uses below.
        font.setWeight(75);
        const QFontMetrics metrics(font);
        const int fh = metrics.height();
        // The mnemonic flag keeps the ampersand marker out of the width, and the appended space
        // widens the title a little.
        const int tw = metrics.size(Qt::TextShowMnemonic, group->text + QLatin1Char(' ')).width();
        const QRect strip = corners(r.left() + sc(8), r.top(), r.right() - sc(8), r.top() + fh - 1);
        const int indicator = pixelMetric(PM_IndicatorWidth, group, w);
        // This is the width set aside for the check box and its gap. An indicator of 13 and a
        // spacing of 6 give 18, so a text width of 60 makes a title 78 wide.
        const int cw = checkable ? indicator + pixelMetric(PM_CheckBoxLabelSpacing, group, w) - 1 : 0;
        // Check box and text are aligned as one block, and alignedRect already takes the direction
        // into account. The parts are therefore cut out of the title by hand for each direction
        // and not mirrored again.
        const QRect title = alignedRect(group->direction, group->textAlignment, QSize(cw + tw, fh), strip);
        if (!checkable)
            return title;
        const bool rtl = group->direction == Qt::RightToLeft;
        if (part == SC_GroupBoxCheckBox) {
            const int height = pixelMetric(PM_IndicatorHeight, group, w);
            // In a right-to-left layout the check box sits at the right end of the title, and the
            // label ends before it.
            const int left = rtl ? title.right() - indicator : title.left();
            return QRect(left, title.top() + (fh - height) / 2, indicator, height);
        }
        // Both directions leave the label tw wide. In left-to-right layouts it is also moved two
        // pixels towards the check box: for a title from 8 to 85 and cw 18, the label covers 24 to
        // 83.
        return rtl ? corners(title.left(), title.top(), title.right() - cw, title.bottom())
                   : corners(title.left() + cw - 2, title.top(), title.right() - 2, title.bottom());
    }
    case SC_GroupBoxFrame:
    case SC_GroupBoxContents: {
        int top = 0;
        // Room for the title is needed only if there is text or a check box; otherwise the frame
        // starts at 0.
        if (!group->text.isEmpty() || checkable) {
            const int h = group->fontMetrics.height();
            const int v = styleHint(SH_GroupBox_TextLabelVerticalAlignment, group, w);
            // A vertically centred title puts the frame's edge through the middle of the text
            // line, and a top-aligned one puts the frame below it. A font height of 17 gives 8 or
            // 17; other alignments give 0.
            top = v & Qt::AlignVCenter ? h / 2 : v & Qt::AlignTop ? h : 0;
        }
        if (part == SC_GroupBoxFrame)
            return corners(r.left(), top, r.right(), r.bottom());
        const bool flat = group->features & QStyleOptionFrame::Flat;
        // A flat box, or a widget that inherits Q3GroupBox, gets no frame inset, so its contents
        // fill the whole frame rectangle.
        const int frame = flat || (w && w->inherits("Q3GroupBox")) ? 0 : pixelMetric(PM_DefaultFrameWidth, group, w);
        return corners(r.left() + frame, top + frame, r.right() - frame, r.bottom() - frame);
    }
    default:
        return QCommonStyle::subControlRect(CC_GroupBox, group, part, w);
    }
}

QStyle::SubControl OrvikStyle::hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                                     const QPoint& pt, const QWidget* w) const
{
    // The slider lies over the pages, so it is tested first.
    if (cc == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
        // A disabled bar has an empty slider rectangle, which contains no point, so the base class
        // decides between the remaining parts.
        if (subControlRect(cc, opt, SC_ScrollBarSlider, w).contains(pt))
            return SC_ScrollBarSlider;
    } else if (cc == CC_Slider && qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
        // The handle overlaps the groove and must be tested before it, or a press on the handle
        // over the groove would be reported as the groove.
        const QRect handle = subControlRect(cc, opt, SC_SliderHandle, w);
        if (handle.isValid() && handle.contains(pt))
            return SC_SliderHandle;
        const QRect groove = subControlRect(cc, opt, SC_SliderGroove, w);
        if (groove.isValid() && groove.contains(pt))
            return SC_SliderGroove;
    }
    return QCommonStyle::hitTestComplexControl(cc, opt, pt, w);
}

// ---- sub-elements ---------------------------------------------------------------

QRect OrvikStyle::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const
{
    // These elements lie beyond SE_CustomBase and are answered here in full, so they do not reach
    // the base class.
    if (se > SE_CustomBase && se <= SE_ColorPairSmallCorner) {
        // The colour pairs' parts; only a complex option asks for them.
        if (!qstyleoption_cast<const QStyleOptionComplex*>(opt))
            return QRect();
        const double s = scale();
        const auto at = [s](double x, double y, double width, double height) {
            // Each number is scaled and cut to an int separately. At scale 1.5, at(1, 48, 9, 9)
            // becomes x 1, y 72 and 13 by 13. The option's rectangle is not used, so positions
            // count from (0, 0).
            return QRect(int(x * s), int(y * s), int(width * s), int(height * s));
        };
        switch (unsigned(se) - unsigned(SE_CustomBase)) {
        case unsigned(SE_ColorPairForeground) - unsigned(SE_CustomBase):
            return at(2, 3, 39, 39);
        case unsigned(SE_ColorPairBackground) - unsigned(SE_CustomBase):
            return at(21, 23, 38, 38);
        case unsigned(SE_ColorPairDefaultForeground) - unsigned(SE_CustomBase):
            return at(1, 48, 9, 9);
        case unsigned(SE_ColorPairDefaultBackground) - unsigned(SE_CustomBase):
            return at(7, 53, 8, 8);
        case unsigned(SE_ColorPairCorner) - unsigned(SE_CustomBase):
            // Only the position follows the scale here; the size stays 25 by 22 pixels.
            return QRect(int(42 * s), int(1 * s), 25, 22);
        case unsigned(SE_ColorPairSmallForeground) - unsigned(SE_CustomBase):
            return at(2, 2, 19, 19);
        case unsigned(SE_ColorPairSmallBackground) - unsigned(SE_CustomBase):
            return at(16, 16, 18, 18);
        case unsigned(SE_ColorPairSmallDefaultForeground) - unsigned(SE_CustomBase):
            return at(1, 24, 7, 7);
        case unsigned(SE_ColorPairSmallDefaultBackground) - unsigned(SE_CustomBase):
            return at(5, 28, 6, 6);
        default:
            // SE_ColorPairSmallCorner has no case of its own and is answered here, again with a
            // fixed size and a scaled position.
            return QRect(int(24 * s), 0, 14, 14);
        }
    }
    switch (se) {
    case SE_RadioButtonIndicator:
        if (opt) {
            // The base class returns a mirrored rectangle. Applying visualRect again undoes the
            // mirroring, so the extra pixel is added on the logical right. In a right-to-left box
            // from 0 to 99, an indicator at 87 to 99 becomes 0 to 12, grows to 0 to 13 and comes
            // back as 86 to 99.
            QRect r = visualRect(opt->direction, opt->rect, QCommonStyle::subElementRect(se, opt, w));
            r.adjust(0, 0, 1, 1);
            return visualRect(opt->direction, opt->rect, r);
        }
        break;
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
    case SE_ProgressBarLabel:
        // Groove, contents and label share the full rectangle, so the label lies over the bar and
        // takes no space beside it.
        if (opt)
            return opt->rect;
        break;
    case SE_HeaderLabel:
        if (opt) {
            QRect r = visualRect(opt->direction, opt->rect, QCommonStyle::subElementRect(se, opt, w));
            r.adjust(1, 0, -1, 0);
            return visualRect(opt->direction, opt->rect, r);
        }
        break;
    case SE_TabWidgetTabContents: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(opt);
        if (!frame || frame->version < 2)
            break;
        // The call names QCommonStyle, so it starts from the base class's pane and does not come
        // back through this method.
        QRect r = QCommonStyle::subElementRect(SE_TabWidgetTabPane, opt, w);
        // A pane without a line is left whole. Otherwise the ScrollOver shape gives up only its
        // top row, and the other shapes two pixels on each side.
        if (frame->lineWidth >= 1) {
            if (shapeOf(w) == QLatin1String("ScrollOver"))
                r.setTop(r.top() + 1);
            else
                r.adjust(2, 2, -2, -2);
        }
        return r;
    }
    case SE_GroupBoxLayoutItem:
        if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(opt)) {
            QRect r = group->rect;
            if (group->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel))
                r.setTop(r.top() + 2);
            return visualRect(group->direction, group->rect, r);
        }
        break;
    case SE_TabBarTabLeftButton:
    case SE_TabBarTabRightButton:
        // The version check comes first because tabButtonRect reads the button sizes from the
        // option; an older option goes to the base class.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt); tab && tab->version >= 3)
            return tabButtonRect(tab, se == SE_TabBarTabLeftButton, w);
        break;
    case SE_TabBarTabText:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt); tab && tab->version >= 3) {
            QStyleOptionTab copy(*tab);
            QRect text;
            QRect icon;
            tabLayout(&copy, w, &text, &icon);
            return visualRect(tab->direction, tab->rect, text);
        }
        break;
    case SE_ToolBarHandle:
        // A real tool bar option goes to the base class. Only another kind of option, together
        // with a widget, gets the handle strip here: e pixels thick, placed by the widget's
        // contents margins.
        if (!qstyleoption_cast<const QStyleOptionToolBar*>(opt) && opt && w) {
            const QMargins margins = w->contentsMargins();
            const int e = pixelMetric(PM_ToolBarHandleExtent, opt, w);
            const QRect r = opt->rect;
            if (opt->state & State_Horizontal)
                return corners(margins.left(), margins.top(), margins.left() + e - 1,
                               margins.top() + (r.bottom() - r.top()) - margins.bottom());
            return corners(margins.left(), margins.top(), margins.left() + (r.right() - r.left()) - margins.right(),
                           margins.top() + e - 1);
        }
        break;
    default:
        break;
    }
    return QCommonStyle::subElementRect(se, opt, w);
}

// Places a tab's button beside the text. Along the tab it keeps the scaled margin from the end,
// and across the tab it is centred. The margin is the same sc(4) that tabLayout reserves on both
// sides of a button, so the two must change together.
QRect OrvikStyle::tabButtonRect(const QStyleOptionTab* tab, bool left, const QWidget* w) const
{
    const int margin = sc(4);
    int vertical = pixelMetric(PM_TabBarTabShiftVertical, tab, w);
    int horizontal = pixelMetric(PM_TabBarTabShiftHorizontal, tab, w);
    // On tabs below the page the shift points the other way.
    if (isSouthTab(tab->shape))
        vertical = -vertical;
    const bool side = isVerticalTab(tab->shape);
    if (side) {
        // On vertical tabs the two shifts change places and sign, and a west tab turns the
        // horizontal one back. With a vertical shift of 2 and a horizontal one of 0, an east tab
        // gets -2 across and a west tab +2.
        std::swap(vertical, horizontal);
        vertical = -vertical;
        horizontal = -horizontal;
        if (isWestTab(tab->shape))
            horizontal = -horizontal;
    }
    QRect r = tab->rect;
    // Only the right and bottom edges move, so the rectangle changes size and the centring below
    // shifts by half of that. A selected tab is left alone.
    if (!(tab->state & State_Selected))
        r.adjust(0, 0, horizontal, vertical);
    const QSize size = left ? tab->leftButtonSize : tab->rightButtonSize;
    // An odd difference is rounded up here but down for mx: 9 spare pixels give 5 and 4.
    const int my = int(std::ceil((r.height() - size.height()) / 2.0));
    const int mx = (r.width() - size.width()) / 2;
    if (!side) {
        const int x = left ? r.left() + margin : r.right() - margin - size.width();
        return visualRect(tab->direction, tab->rect, QRect(x, my, size.width(), size.height()));
    }
    // The left button belongs to the start of the text. It goes to the bottom on a west tab and to
    // the top on an east tab, and the right button takes the opposite end.
    const bool farEnd = left == isWestTab(tab->shape);
    const int y = farEnd ? r.top() + r.height() - margin - size.height() : r.top() + margin;
    return QRect(mx, y, size.width(), size.height());
}

// ---- tabs -----------------------------------------------------------------------

void OrvikStyle::tabLayout(const QStyleOptionTab* opt, const QWidget* widget, QRect* textRect,
                           QRect* iconRect) const
{
    // The outputs are left untouched in this case, so callers should pass in rectangles that
    // already hold a usable value.
    if (!opt || opt->version < 3)
        return;
    const bool vertical = isVerticalTab(opt->shape);
    const bool rounded = isRoundedTab(opt->shape);
    QRect r = opt->rect;
    // Vertical tabs are laid out as if lying flat, with width and height exchanged and the origin
    // at (0, 0). A tab 24 wide and 100 high becomes 100 by 24, and the results stay in that turned
    // system.
    if (vertical)
        r = QRect(0, 0, r.height(), r.width());
    int vs = pixelMetric(PM_TabBarTabShiftVertical, opt, widget);
    if (isSouthTab(opt->shape))
        vs = -vs;
    const int hs = pixelMetric(PM_TabBarTabShiftHorizontal, opt, widget);
    const int hp = pixelMetric(PM_TabBarTabHSpace, opt, widget) / 2;
    const int vp = pixelMetric(PM_TabBarTabVSpace, opt, widget);
    // The area grows by half the vertical space at top and bottom, and its top also moves by the
    // shift. For a height of 24, vp 8 and vs 2, it covers -2 to 27.
    r.setTop(r.top() - vp / 2 + vs);
    r.setBottom(r.bottom() + vp / 2);
    // A selected rounded tab takes the shift back, so the same example covers -4 to 27 and its
    // text is centred one pixel higher than on an unselected tab. Triangular tabs keep the shift
    // in both states.
    if (rounded && (opt->state & State_Selected)) {
        r.setTop(r.top() - vs);
        r.setRight(r.right() - hs);
    }
    const int minimum = rounded ? hp : 2;
    const int m = sc(4);
    const auto margin = [&](const QSize& button) {
        // Space is reserved along the text, which on a vertical tab is the button's height. With m
        // 4, a 16 pixel button needs 24, and without a button only the plain margin of 4 remains.
        return button.isValid() ? (vertical ? button.height() : button.width()) + 2 * m : m;
    };
    int a = margin(opt->leftButtonSize);
    const int b = margin(opt->rightButtonSize);

    if (!opt->icon.isNull()) {
        QSize wanted = opt->iconSize;
        if (!wanted.isValid()) {
            const int small = pixelMetric(PM_SmallIconSize, opt, widget);
            wanted = QSize(small, small);
        }
        // The icon may offer a smaller size than the one wanted, so both the centring and the
        // space taken from the text use the actual size.
        const QSize size =
            opt->icon.actualSize(wanted, opt->state & State_Enabled ? QIcon::Normal : QIcon::Disabled,
                                 opt->state & State_Selected ? QIcon::On : QIcon::Off);
        QRect icon(r.left() + a, (r.top() + r.bottom()) / 2 - size.height() / 2 + 1, size.width(), size.height());
        if (!vertical)
            icon = visualRect(opt->direction, opt->rect, icon);
        if (iconRect)
            *iconRect = icon;
        // The text starts after the icon and one more margin. Without buttons, a 16 pixel icon and
        // m 4 give 4 + 16 + 4 = 24.
        a += size.width() + m;
    }
    // The margins found so far apply unless they fall below the minimum for the shape. With hp 12
    // and m 4, a rounded tab without icon or buttons gets 12 on both sides, and one with a 16
    // pixel icon 24 and 12.
    r.setLeft(r.left() + std::max(a, minimum));
    r.setRight(r.right() - std::max(b, minimum));
    // Mirroring comes last and only for horizontal tabs, since the turned rectangle of a vertical
    // tab does not lie within opt->rect.
    if (!vertical)
        r = visualRect(opt->direction, opt->rect, r);
    if (textRect)
        *textRect = r;
}

} // namespace Orvik::Style
