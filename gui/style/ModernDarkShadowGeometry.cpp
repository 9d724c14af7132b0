// ModernDarkShadow's sizes: its metrics, push-button, tab and spin-box sizes and
// the group-box rectangles. Everything else is ModernStyle's.
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"

#include <QPushButton>
#include <QStyleOption>

#include <cmath>

namespace Orvik::Style {

// Answers the size questions of the style by handling a few cases itself and handing the rest up
// the class chain, so a value not listed here comes from a base class. The content sizes and the
// group-box rectangles read metrics back through pixelMetric or proxy(), so a changed metric also
// moves those layouts. Lengths passed through scaled() follow the scale and are mostly cut down to
// whole pixels, while the bare constants stay the same at any scale. Nothing is stored between
// calls; results come from the option, the widget and the scale.
int ModernDarkShadow::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    switch (m) {
    case PM_SliderThickness:
        return int(scaled(15));
    case PM_SplitterWidth:
    case PM_TabBarTabShiftVertical:
    case PM_ToolBarSeparatorExtent:
        return 0;
    case PM_MenuBarItemSpacing:
        return 8;
    case PM_TabBarTabShiftHorizontal:
        return 11;
    case PM_ToolBarItemSpacing:
        return 1;
    case PM_CheckBoxLabelSpacing:
        return 7;
    default:
        break;
    }
    // The program's own metrics are offsets from PM_CustomBase. A standard metric lies far from
    // that base, matches no case here and goes on to ModernStyle.
    switch (int(m) - int(PM_CustomBase)) {
    case 1:
        return 22;
    case 2:
    case 3:
    case 7:
    case 11:
        return 0;
    case 8:
    case 9:
    case 10:
        return 1;
    case 24:
        return 80;
    case 26:
        return 20;
    default:
        return ModernStyle::pixelMetric(m, opt, w);
    }
}

QSize ModernDarkShadow::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                         const QWidget* w) const
{
    switch (ct) {
    case CT_PushButton: {
        const QString shape = w ? w->property("orvikShape").toString() : QString();
        const bool noMargins = w && w->property("NoMargins").toBool();
        int width = size.width();
        const auto* button = qobject_cast<const QPushButton*>(w);
        // Only a QPushButton with text gets this padding. Without a widget or a text, the width
        // the caller measured stays as it is.
        if (button && !button->text().isEmpty())
            width = int(scaled(noMargins ? 2 : 10) + width);
        // PushLeft and PushRight shrink only the margin on their own side, while NoMargins shrinks
        // both.
        const int left = int(scaled(shape == QLatin1String("PushLeft") || noMargins ? 1 : 12));
        const int right = int(scaled(shape == QLatin1String("PushRight") || noMargins ? 1 : 12));
        // Setting the lowest bit and taking one off rounds the height down to an even number: 33
        // becomes 32 and 22 stays 22. With scaled() leaving numbers unchanged, text 60 wide gives
        // 60 + 10 + 24 = 94, and with NoMargins 60 + 2 + 2 = 64, which is raised to 76.
        return QSize(std::max(left + right + width, int(scaled(76))), (int(scaled(22)) | 1) - 1);
    }
    case CT_TabBarTab: {
        // The size comes straight from OrvikStyle, passing over ModernStyle. Only the width is
        // capped; the height is kept.
        QSize tab = OrvikStyle::sizeFromContents(ct, opt, size, w);
        tab.setWidth(std::min(tab.width(), int(scaled(200))));
        return tab;
    }
    case CT_SpinBox:
        // The size passed in is ignored for a real spin-box option: the width follows the metric
        // and the height is forced odd, so 22 becomes 23.
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt); spin && spin->version >= 1) {
            const double width = scaled(pixelMetric(PM_ParamBoxMinWidth, opt, w));
            return QSize(int(std::round(width)), int(scaled(22)) | 1);
        }
        return QCommonStyle::sizeFromContents(ct, opt, size, w);
    default:
        return ModernStyle::sizeFromContents(ct, opt, size, w);
    }
}

QRect ModernDarkShadow::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                       const QWidget* w) const
{
    if (cc != CC_GroupBox)
        return ModernStyle::subControlRect(cc, opt, sc, w);
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
    if (!group || group->version < 1)
        return QCommonStyle::subControlRect(cc, opt, sc, w);
    const QRect r = group->rect;
    const bool hasCheckBox = group->subControls & SC_GroupBoxCheckBox;
    switch (sc) {
    case SC_GroupBoxFrame:
    case SC_GroupBoxContents: {
        const int align = proxy()->styleHint(SH_GroupBox_TextLabelVerticalAlignment, opt, w);
        int topHeight = 0;
        int topMargin = 0;
        // The frame's top edge moves down by half the title height when centred and by all of it
        // when top-aligned. A title 16 high and centred gives a margin of 8, so the frame line
        // runs through the middle of the text.
        if (!group->text.isEmpty() || hasCheckBox) {
            topHeight = group->fontMetrics.height();
            if (align & Qt::AlignVCenter)
                topMargin = topHeight / 2;
            else if (align & Qt::AlignTop)
                topMargin = topHeight;
        }
        QRect frame = r;
        frame.setTop(topMargin);
        if (sc == SC_GroupBoxFrame)
            return frame;
        const bool flat = (w && w->inherits("Q3GroupBox")) || (group->features & QStyleOptionFrame::Flat);
        const int frameWidth = flat ? 0 : proxy()->pixelMetric(PM_DefaultFrameWidth, opt, w);
        // The contents start below the whole title, not at the frame line: with a title of 16 and
        // a frame width of 1 they begin at 17, while a centred title's frame begins at 8.
        return QRect(QPoint(frame.left() + frameWidth, frameWidth + topHeight),
                     QPoint(frame.right() - frameWidth, frame.bottom() - frameWidth));
    }
    case SC_GroupBoxCheckBox:
    case SC_GroupBoxLabel: {
        // Without a widget the option's font stands in for the widget's.
        QFont font = w ? w->font() : QFont();
        // Only this copy of the font gets the new weight, for measuring; the widget's own font is
        // untouched.
        font.setWeight(75);
        const QFontMetrics fm = w ? QFontMetrics(font) : group->fontMetrics;
        const int h = fm.height();
        // The added space leaves a little room after the title, and the mnemonic flag keeps the
        // ampersand from being counted as text.
        const int tw = fm.size(Qt::TextShowMnemonic, group->text + QLatin1Char(' ')).width();
        const int margin = int(scaled(7));
        const QRect base(QPoint(r.left() + margin, r.top()), QPoint(r.right() - margin, r.top() + h - 1));
        const int indicatorWidth = proxy()->pixelMetric(PM_IndicatorWidth, opt, w);
        const int checkSize =
            hasCheckBox ? indicatorWidth + proxy()->pixelMetric(PM_CheckBoxLabelSpacing, opt, w) - 1 : 0;
        // Check box and title are aligned as one block, so they stay side by side for each
        // alignment and direction; the branches below only divide this block.
        const QRect total = alignedRect(group->direction, group->textAlignment, QSize(tw + checkSize, h), base);
        if (!hasCheckBox)
            return total;
        const bool rtl = group->direction == Qt::RightToLeft;
        if (sc == SC_GroupBoxCheckBox) {
            const int indicatorHeight = proxy()->pixelMetric(PM_IndicatorHeight, opt, w);
            const int left = rtl ? total.right() - indicatorWidth : total.left();
            return QRect(left, total.top() + (h - indicatorHeight) / 2, indicatorWidth, indicatorHeight);
        }
        if (rtl)
            return QRect(QPoint(total.left(), total.top()), QPoint(total.right() - checkSize, total.bottom()));
        // Both edges move left by 2, so the title keeps its measured width. A block starting at 7
        // with a check part of 22 and a text of 80 ends at 108, and the title runs from 27 to 106,
        // which is 80 pixels.
        return QRect(QPoint(total.left() + checkSize - 2, total.top()), QPoint(total.right() - 2, total.bottom()));
    }
    default:
        return ModernStyle::subControlRect(cc, opt, sc, w);
    }
}

} // namespace Orvik::Style
