// ModernStyle's geometry: control sizes, sub-element and sub-control rectangles.
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleScaling.h"

#include <QPushButton>
#include <QStyleOption>

#include <climits>
#include <cmath>

namespace Orvik::Style {

namespace {

// Answers Qt's layout questions for the style: how large a control should be, and where its parts
// lie inside it. Each of the three overrides switches on the element kind, casts the option to the
// type it needs and returns as soon as it has an answer; kinds without a case, and most failed
// casts, end at the OrvikStyle call at the bottom. Many cases start from QCommonStyle directly,
// which bypasses OrvikStyle's own handling. Dynamic widget properties and the string from
// shapeOf() select variants, and pixelMetric() supplies thicknesses that sizes and rectangles
// share, so a changed metric moves both together.
bool flag(const QWidget* w, const char* name)
{
    return w && w->property(name).toBool();
}

} // namespace

// The size argument is the bare contents size. Most cases add padding to it or to QCommonStyle's
// result, while the scroll bar case ignores it and builds the size from metrics alone.
QSize ModernStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                    const QWidget* w) const
{
    // Truncates instead of rounding, so a scaled value of 12.5 becomes 12. Places that need
    // rounding call qRound or lround themselves.
    const auto sc = [this](double v) { return int(scaled(v)); };
    switch (ct) {
    case CT_PushButton: {
        QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
        // The width is built from the raw contents width, so QCommonStyle's own button margins
        // don't enter it.
        int width = size.width();
        const auto* button = qobject_cast<const QPushButton*>(w);
        if (button && !button->text().isEmpty())
            width = int(scaled(10) + width);
        const QString shape = shapeOf(w);
        // The side on which a "PushLeft" or "PushRight" button meets its neighbour gets 1 instead
        // of 10. Unscaled, a plain button with 50 px of text needs 50 + 10 + 10 + 10 = 80, while
        // an icon-only one of 20 px reaches 40 and is raised to the minimum of 76.
        const int left = shape == QLatin1String("PushLeft") ? sc(1) : sc(10);
        const int right = shape == QLatin1String("PushRight") ? sc(1) : sc(10);
        result.setWidth(std::max(width + left + right, sc(76)));
        // Setting the lowest bit makes the height odd, 24 becoming 25, which leaves a single
        // middle pixel row. The combo box and spin box cases do the same.
        result.setHeight(sc(24) | 1);
        return result;
    }
    case CT_ComboBox:
        if (qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
            QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
            result.setHeight(sc(23) | 1);
            // The extra 20 is added to the finished QCommonStyle width, after frame and arrow have
            // been counted.
            if (flag(w, "fixedWidthTwinCombo"))
                result.setWidth(int(scaled(20) + result.width()));
            return result;
        }
        break;
    case CT_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
            const QFontMetrics& fm = item->fontMetrics;
            int height;
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                // A separator without text is 3 px high at any scale; one with text needs a full
                // line.
                height = item->text.isEmpty() ? 3 : fm.lineSpacing() + 1;
            } else {
                height = fm.height() + sc(6);
                if (!item->icon.isNull()) {
                    const int small = proxy()->pixelMetric(PM_SmallIconSize, opt, w);
                    // actualSize() may return less than the requested square but not more, so a
                    // small icon doesn't inflate the row. Unscaled, a 14 px font gives 20; a 16 px
                    // icon needs 16 + 4 = 20 and changes nothing, whereas a 24 px one raises the
                    // row to 28.
                    const QSize icon = item->icon.actualSize(QSize(small, small), QIcon::Normal, QIcon::Off);
                    height = std::max(height, icon.height() + 2 * sc(2));
                }
            }
            int m = size.width();
            // A tab separates the label from its shortcut text, and this is the gap between the
            // two columns.
            if (item->text.contains(QLatin1Char('\t')))
                m = int(scaled(12) + m);
            if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
                QFont bold = item->font;
                bold.setWeight(QFont::Bold);
                // The incoming width was measured in the item's font, so that text width is
                // swapped for the bold one: 100 - 60 + 66 gives 106. Without this the default item
                // could be cut off.
                m = m - QFontMetrics(item->font).horizontalAdvance(item->text) +
                    QFontMetrics(bold).horizontalAdvance(item->text);
            }
            // The room for the submenu arrow follows the row height, so the height must be final
            // by now: a row of 20 adds 8 + 8 = 16.
            if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
                m += (height - 4) / 2 + 8;
            const QString shape = shapeOf(w);
            int column;
            // maxIconWidth covers the whole menu, which keeps the texts of all rows aligned. For
            // these shapes the column may be 4 narrower than the widest icon but not below the
            // small icon size: 20 and 16 give 16. Other menus take the full 20, with at least 14
            // kept for check marks.
            if (shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton") ||
                shape == QLatin1String("IconMenu"))
                column = std::max(item->maxIconWidth - sc(4), pixelMetric(PM_SmallIconSize, opt, w));
            else
                column = std::max(item->maxIconWidth, sc(14));
            m += column;
            if (!item->text.isEmpty())
                m = int(scaled(6) + m);
            return QSize(m, height);
        }
        break;
    case CT_MenuBarItem: {
        QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
        // An item with an empty size stays empty instead of gaining clickable area from the
        // padding. The products are formed before truncation: if scaled(3) is 3.75, the width
        // grows by 15, not by 12.
        if (result.width() >= 1 && result.height() >= 1)
            result += QSize(int(scaled(3) * 4), int(scaled(3) * 2));
        return result;
    }
    case CT_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
            QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
            const int thickness = pixelMetric(PM_SliderThickness, opt, w);
            const int offset = pixelMetric(PM_SliderTickmarkOffset, opt, w);
            // Only the extent across the slider is replaced; its length stays as QCommonStyle gave
            // it. Ticks on both sides set both bits, so the offset counts twice: 16 + 4 + 4 = 24.
            // Qt gives left and right the same bits as above and below, so this also serves
            // vertical sliders.
            int cross = thickness;
            if (slider->tickPosition & QSlider::TicksBelow)
                cross += offset;
            if (slider->tickPosition & QSlider::TicksAbove)
                cross += offset;
            if (slider->orientation == Qt::Horizontal)
                result.setHeight(cross);
            else
                result.setWidth(cross);
            return result;
        }
        break;
    case CT_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
            const int e = pixelMetric(PM_ScrollBarExtent, opt, w);
            const int m = pixelMetric(PM_ScrollBarSliderMin, opt, w);
            // Along the bar only the minimum slider length is asked for. Each border the widget
            // drops takes one pixel off the thickness, so a vertical bar of 12 with both flags set
            // becomes 10 wide.
            if (bar->orientation == Qt::Horizontal)
                return QSize(m, flag(w, "noDownBorder") ? e - 1 : e);
            const int k = int(flag(w, "noScrollLeftBorder")) + int(flag(w, "noScrollRightBorder"));
            return QSize(e - k, m);
        }
        break;
    case CT_SpinBox:
        if (qstyleoption_cast<const QStyleOptionSpinBox*>(opt)) {
            QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
            result.setHeight(sc(23) | 1);
            // This metric is a lower bound only: a spin box whose contents need more keeps its
            // wider size.
            const double minimum = scaled(pixelMetric(PixelMetric(PM_CustomBase + 24), opt, w));
            result.setWidth(std::max(result.width(), int(std::lround(minimum))));
            return result;
        }
        break;
    case CT_HeaderSection: {
        const QSize start = QCommonStyle::sizeFromContents(ct, opt, size, w);
        if (!qstyleoption_cast<const QStyleOptionHeader*>(opt))
            return start;
        // Section height is fixed whatever the text or icon needs; only the width follows the
        // contents.
        return QSize(start.width(), sc(16));
    }
    default:
        break;
    }
    return OrvikStyle::sizeFromContents(ct, opt, size, w);
}

// Rectangles are mostly worked out for left-to-right layout and then mirrored inside opt->rect by
// visualRect(). A null rectangle tells the caller that the option doesn't fit the element.
QRect ModernStyle::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const
{
    const QRect invalid;
    switch (se) {
    case SE_HeaderLabel: {
        if (!opt)
            return invalid;
        QRect r = QCommonStyle::subElementRect(se, opt, w).adjusted(1, 0, -1, 0);
        // Only the top edge moves, so the label becomes 4 px taller and vertically centred text
        // rises by 2.
        if (w && w->parentWidget() && w->parentWidget()->property("noDownBorder").toBool())
            r.setTop(r.top() - 4);
        return visualRect(opt->direction, opt->rect, r);
    }
    case SE_TabWidgetTabContents: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(opt);
        if (!frame || frame->version < 2)
            return invalid;
        // Starts from the pane, not from QCommonStyle's contents rectangle, so the insets below
        // are the only ones. They leave room for the lines PE_FrameTabWidget paints:
        // "rawDialogTabs", for example, has lines at top and bottom only and so loses nothing at
        // the sides. The first match wins, and a line width of 0 keeps the whole pane.
        QRect r = QCommonStyle::subElementRect(SE_TabWidgetTabPane, opt, w);
        if (frame->lineWidth > 0) {
            if (shapeOf(w) == QLatin1String("ScrollOver"))
                r.adjust(0, 1, 0, 0);
            else if (flag(w, "rawDialogTabs"))
                r.adjust(0, 2, 0, -2);
            else if (flag(w, "PrefTab"))
                r.adjust(1, 0, 0, 0);
            else
                r.adjust(2, 2, -2, -2);
        }
        return r;
    }
    case SE_TabBarTabText: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
        if (!tab || tab->version < 3)
            return invalid;
        QStyleOptionTab copy = *tab;
        QRect text;
        QRect icon;
        // The layout step yields text and icon areas together; only the text area is wanted here.
        tabLayout(&copy, w, &text, &icon);
        return visualRect(opt->direction, opt->rect, text);
    }
    case SE_ToolBarHandle: {
        if (qstyleoption_cast<const QStyleOptionToolBar*>(opt))
            return visualRect(opt->direction, opt->rect, QCommonStyle::subElementRect(se, opt, w));
        if (!opt || opt->version < 1)
            return invalid;
        // Both coordinates are inclusive, so the strip is e pixels wide: an extent of 10 gives
        // offsets 1 to 9. A horizontal tool bar has its handle at the left edge, a vertical one
        // along the top.
        const int e = pixelMetric(PM_ToolBarHandleExtent) - 1;
        const QRect& o = opt->rect;
        QRect r;
        if (opt->state & State_Horizontal)
            r.setCoords(o.left() + 1, o.top() + 1, o.left() + e, o.bottom() - 1);
        else
            r.setCoords(o.left() + 1, o.top() + 1, o.right() - 1, o.top() + e);
        return visualRect(opt->direction, opt->rect, r);
    }
    default:
        break;
    }
    // These custom rectangles are fixed offsets from the origin. They ignore opt->rect and aren't
    // mirrored, so the caller has to translate them if its control starts elsewhere.
    if (se > SE_CustomBase && se <= SE_CustomBase + 10) {
        if (!opt || opt->type < QStyleOption::SO_Complex || opt->version < 1)
            return invalid;
        const double s = scale();
        const auto i = [s](double v) { return int(v * s); };
        switch (int(se - SE_CustomBase)) {
        case 1:
            return QRect(i(2), i(3), i(39), i(39));
        case 2:
            return QRect(i(21), i(23), i(38), i(38));
        case 3:
            return QRect(i(1), i(48), i(9), i(9));
        case 4:
            return QRect(i(7), i(53), i(8), i(8));
        case 5:
            // Only the position scales here, the size stays 25 by 22. At a scale of 1.5 the
            // rectangle starts at (63, 1).
            return QRect(i(42), i(1), 25, 22);
        case 6:
            return QRect(i(2), i(2), i(19), i(19));
        case 7:
            return QRect(i(16), i(16), i(18), i(18));
        case 8:
            return QRect(i(1), i(24), i(7), i(7));
        case 9:
            return QRect(i(5), i(28), i(6), i(6));
        default:
            return QRect(i(23), 0, 14, 14);
        }
    }
    return OrvikStyle::subElementRect(se, opt, w);
}

// Hit testing and painting both depend on these rectangles, so a change here moves what the user
// sees as well as what reacts to the mouse.
QRect ModernStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                  const QWidget* w) const
{
    switch (cc) {
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt)) {
            const int fw = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, opt, w) : 1;
            const QRect r = opt->rect;
            QRect result = r;
            // In this variant there is no up button. For a 100 px wide rectangle at the origin,
            // with fw 2 and a 16, the edit field ends at column 81 and the down button begins at
            // 83.
            if (flag(w, "SpinBoxDownArrow")) {
                const int a = int(scaled(16));
                const int h = r.height();
                if (sc == SC_SpinBoxUp)
                    result = QRect();
                else if (sc == SC_SpinBoxDown)
                    result = QRect((r.right() - r.left()) - a - fw + 2, fw - 2, h, h);
                else if (sc == SC_SpinBoxEditField)
                    result = r.adjusted(fw + 6, fw - 2, -(a + fw), -fw);
            } else if (sc == SC_SpinBoxEditField) {
                // Without the property, sub-controls other than the edit field receive the full
                // rectangle.
                result = r.adjusted(fw, fw - 2, -fw, -fw);
            }
            return result.isValid() ? visualRect(opt->direction, opt->rect, result) : result;
        }
        break;
    case CC_ComboBox:
        if (qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
            QRect r = opt->rect;
            switch (sc) {
            case SC_ComboBoxFrame:
                return r;
            case SC_ComboBoxEditField: {
                const int f = pixelMetric(PM_DefaultFrameWidth);
                // The arrow's share comes off the right before the frame is applied, so the frame
                // is subtracted only on the other three sides. Columns 0 to 99 with a frame of 2
                // give an edit field from 2 to 83. The arrow case must round its 16 the same way,
                // or the two areas drift apart.
                r.setRight(r.right() - qRound(scaled(16)));
                r.adjust(f, f, 0, -f);
                return visualRect(opt->direction, opt->rect, r);
            }
            case SC_ComboBoxArrow: {
                const int b = qRound(scaled(1));
                const int a = qRound(scaled(16));
                QRect arrow;
                arrow.setCoords(r.right() - a, r.top() + b, r.right() - 1, r.bottom() - b);
                return visualRect(opt->direction, opt->rect, arrow);
            }
            default:
                return QCommonStyle::subControlRect(cc, opt, sc, w);
            }
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
            const bool horizontal = bar->orientation == Qt::Horizontal;
            const int total = horizontal ? bar->rect.width() : bar->rect.height();
            // 64-bit arithmetic is needed because maximum minus minimum can exceed an int, as can
            // page times total.
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            int length = total;
            if (range != 0) {
                const qint64 page = bar->pageStep;
                // The slider's share of the groove equals the page's share of the whole document:
                // range 900, page 100 and a 200 px bar give 20. A range of 0 skips this, and the
                // slider fills the bar.
                length = int(page * total / std::max<qint64>(range + page, 1));
                const int minimum = pixelMetric(PM_ScrollBarSliderMin, opt, w);
                if (length < minimum || range > INT_MAX / 2)
                    length = minimum;
                // A bar shorter than the minimum slider would otherwise leave a negative travel
                // distance for the position below.
                length = std::min(length, total);
            }
            // The slider travels over total - length, so at the maximum its end meets the bar's
            // end. With 180 px of travel, value 450 of 0 to 900 lands at 90.
            const int position = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                         total - length, bar->upsideDown);
            const QRect& o = bar->rect;
            QRect result;
            switch (sc) {
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine:
                // There are no arrow buttons, which is why the groove and the slider's travel use
                // the full length.
                return QRect();
            case SC_ScrollBarSlider:
                // A disabled bar reports no slider, leaving only the groove.
                if (!(opt->state & State_Enabled))
                    return QRect();
                if (horizontal)
                    result.setCoords(o.left() + position, o.top() + 1, o.left() + position + length - 1,
                                     o.bottom() - 1);
                else
                    result.setCoords(o.left() + 1, o.top() + position, o.right() - 1,
                                     o.top() + position + length - 1);
                break;
            case SC_ScrollBarGroove:
                result = o;
                break;
            default:
                result = QCommonStyle::subControlRect(cc, opt, sc, w);
                break;
            }
            return result.isValid() ? visualRect(opt->direction, opt->rect, result) : result;
        }
        break;
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
            const int len = pixelMetric(PM_SliderControlThickness, opt, w);
            const int thick = pixelMetric(PM_SliderThickness, opt, w);
            // Centres the square handle across the track: a thickness of 16 and a handle of 10
            // give an offset of 3.
            const int off = (thick - len) / 2;
            const QRect& o = slider->rect;
            const bool horizontal = slider->orientation == Qt::Horizontal;
            // The groove keeps to the top or left strip, so any extra size reserved for ticks lies
            // beyond it. Groove and handle aren't passed through visualRect(); direction reaches
            // the handle only through upsideDown.
            if (sc == SC_SliderGroove)
                return horizontal ? QRect(o.left(), o.top(), o.width(), thick)
                                  : QRect(o.left(), o.top(), thick, o.height());
            if (sc == SC_SliderHandle) {
                const int pos =
                    sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                            pixelMetric(PM_SliderSpaceAvailable, opt, w), slider->upsideDown);
                return horizontal ? QRect(o.left() + pos, o.top() + off, len, len)
                                  : QRect(o.left() + off, o.top() + pos, len, len);
            }
            return QCommonStyle::subControlRect(cc, opt, sc, w);
        }
        break;
    default:
        break;
    }
    return OrvikStyle::subControlRect(cc, opt, sc, w);
}

} // namespace Orvik::Style
