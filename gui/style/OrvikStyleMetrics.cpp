// OrvikStyle's measuring: pixel metrics, sizes from contents, hints, the
// geometry of complex controls and sub-elements, and the tab layout. Every
// size grows with the style's scale; what is not handled here is the common
// style's.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace Orvik::Style {

namespace {

// Rectangles given by inclusive corners, as the geometry rules state them.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool oneOf(const QString& shape, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (shape == QLatin1String(name))
            return true;
    return false;
}

// Own metrics by their number above the custom base (a switch cannot take
// the enumeration's values beyond int).
constexpr unsigned customIndex(QStyle::PixelMetric m)
{
    return unsigned(m) - unsigned(QStyle::PM_CustomBase);
}

} // namespace

int OrvikStyle::sc(double v) const
{
    return int(v * m_scale);
}

int OrvikStyle::odd(double v) const
{
    return sc(v) | 1;
}

// ---- pixel metrics --------------------------------------------------------------

int OrvikStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    switch (m) {
    case PM_ButtonMargin:
    case PM_SliderControlThickness:
    case PM_DockWidgetSeparatorExtent:
        return sc(6);
    case PM_ButtonDefaultIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
    case PM_TabBarTabShiftVertical:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_MenuButtonIndicator:
    case PM_TabBarIconSize:
        return sc(12);
    case PM_DefaultFrameWidth:
        return qobject_cast<const QMenu*>(w) ? sc(1) : sc(2);
    case PM_SpinBoxFrameWidth:
    case PM_SplitterWidth:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
        return sc(1);
    case PM_MaximumDragDistance:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return -1;
    case PM_ScrollBarExtent: {
        const QString shape = shapeOf(w);
        if (shape == QLatin1String("ScrollMidi"))
            return odd(10);
        if (shape == QLatin1String("ScrollMini"))
            return odd(6);
        return odd(14);
    }
    case PM_ScrollBarSliderMin:
        return odd(18);
    case PM_SliderThickness:
        return pixelMetric(PM_SliderControlThickness, opt, w) + 2 * int(m_scale);
    case PM_SliderLength:
        return sc(26);
    case PM_SliderTickmarkOffset: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        return slider && (slider->tickPosition & QSlider::TicksBothSides) ? sc(12) : 0;
    }
    case PM_SliderSpaceAvailable: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!slider)
            return 0;
        const int length = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
        return length - pixelMetric(PM_SliderLength, opt, w);
    }
    case PM_DockWidgetHandleExtent:
        return sc(20);
    case PM_DockWidgetFrameWidth:
        return 1;
    case PM_TabBarTabOverlap:
        if (const QStyleOptionTab* tab = tabOption(opt))
            return isRoundedTab(tab->shape) ? sc(2) : isTriangularTab(tab->shape) ? sc(1) : sc(3);
        return sc(3);
    case PM_TabBarTabHSpace: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
        return tab && tab->text.isEmpty() ? sc(6) : sc(24);
    }
    case PM_TabBarTabVSpace:
        if (const QStyleOptionTab* tab = tabOption(opt))
            return isRoundedTab(tab->shape) ? sc(6) : isTriangularTab(tab->shape) ? sc(7) : sc(2);
        return sc(2);
    case PM_TabBarBaseOverlap:
    case PM_DockWidgetTitleMargin:
        return 2;
    case PM_ProgressBarChunkWidth:
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
        return sc(2);
    case PM_TitleBarHeight: {
        const int line = w ? w->fontMetrics().lineSpacing() : opt ? opt->fontMetrics.lineSpacing() : 0;
        return sc(std::max(30, line));
    }
    case PM_MenuBarItemSpacing:
    case PM_HeaderMargin:
    case PM_ToolBarSeparatorExtent:
        return sc(3);
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: {
        const bool check = m == PM_IndicatorWidth || m == PM_IndicatorHeight;
        QPixmap picture;
        if (!cachedPixmap(check ? "skin/checkbox-normal.svg" : "skin/radiobutton-normal.svg", picture))
            return 0;
        return m == PM_IndicatorWidth || m == PM_ExclusiveIndicatorWidth ? picture.width() : picture.height();
    }
    case PM_MdiSubWindowFrameWidth:
        return sc(4);
    case PM_TabBarScrollButtonWidth:
        return sc(16);
    case PM_ToolBarFrameWidth:
        return shapeOf(w) == QLatin1String("TopBar") ? 0 : sc(2);
    case PM_ToolBarHandleExtent:
        return sc(9);
    case PM_ToolBarExtensionExtent:
        return sc(11);
    case PM_ToolBarIconSize:
        return sc(29);
    case PM_SmallIconSize: {
        if (w) {
            const QSize wanted = w->property("orvikIconSize").toSize();
            if (wanted.width() >= 1 && wanted.height() >= 1)
                return sc(wanted.height());
        }
        const QString shape = shapeOf(w);
        if (oneOf(shape, {"ToolType", "ToolButton"}))
            return sc(29);
        return shape.isEmpty() ? sc(16) : sc(21);
    }
    case PM_SizeGripSize: {
        // The picture's top rows are clear; a missing picture gives 0, never a negative size.
        QPixmap grip;
        if (!cachedPixmap("skin/win/statusbar-resizeico.png", grip))
            return 0;
        return sc(std::max(0, grip.height() - 5));
    }
    case PM_MessageBoxIconSize:
        return sc(32);
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin: {
        const bool window = opt ? bool(opt->state & State_Window) : w && w->isWindow();
        return window ? 11 : 9;
    }
    default:
        break;
    }
    if (m > PM_CustomBase && m <= PM_Custom28)
        return customPixelMetric(m, opt, w);
    return QCommonStyle::pixelMetric(m, opt, w);
}

int OrvikStyle::customPixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    const StyleOptionLineDock* dock = lineDockOption(opt);
    switch (customIndex(m)) {
    case customIndex(PM_Custom1):
        return sc(20);
    case customIndex(PM_Custom2):
    case customIndex(PM_Custom3):
    case customIndex(PM_Custom28):
        return 0;
    case customIndex(PM_LineDockMarginLeft):
    case customIndex(PM_LineDockMarginRight):
        if (!dock)
            break;
        return dock->orientation == StyleOptionLineDock::Horizontal ? sc(1) : 0;
    case customIndex(PM_LineDockMarginTop):
    case customIndex(PM_LineDockMarginBottom):
        if (!dock)
            break;
        return dock->orientation != StyleOptionLineDock::Horizontal ? sc(1) : 0;
    case customIndex(PM_FloatingPanelMarginLeft):
    case customIndex(PM_FloatingPanelMarginRight):
        return sc(2);
    case customIndex(PM_FloatingPanelMarginTop):
    case customIndex(PM_FloatingPanelMarginBottom):
        return sc(1);
    case customIndex(PM_Custom12):
    case customIndex(PM_Custom13):
        return sc(65);
    case customIndex(PM_Custom14):
        return sc(35);
    case customIndex(PM_Custom15):
        return sc(36);
    case customIndex(PM_Custom16):
        return sc(133);
    case customIndex(PM_Custom17):
        return sc(12);
    case customIndex(PM_Custom18):
        return sc(16);
    case customIndex(PM_Custom19):
        return sc(50);
    case customIndex(PM_Custom20):
        return sc(71);
    case customIndex(PM_Custom21):
        return sc(64);
    case customIndex(PM_Custom22):
        return int(sc(71) * m_scale);
    case customIndex(PM_Custom23):
        return int(sc(64) * m_scale);
    case customIndex(PM_ParamBoxMinWidth):
        return sc(54);
    case customIndex(PM_Custom25):
        return sc(22);
    case customIndex(PM_Custom26):
        return sc(20);
    case customIndex(PM_BusyChunkWidth):
        return sc(82);
    default:
        break;
    }
    return QCommonStyle::pixelMetric(m, opt, w);
}

// ---- sizes from contents --------------------------------------------------------

QSize OrvikStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                   const QWidget* w) const
{
    if (ct == CT_HeaderSection) {
        // Header sections are sized without their icon.
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(opt)) {
            QStyleOptionHeader plain(*header);
            plain.icon = QIcon();
            return QCommonStyle::sizeFromContents(ct, &plain, size, w);
        }
    }
    QSize result = QCommonStyle::sizeFromContents(ct, opt, size, w);
    const QString shape = shapeOf(w);
    switch (ct) {
    case CT_PushButton: {
        const auto* button = qobject_cast<const QPushButton*>(w);
        int width = size.width();
        if (button && !button->text().isEmpty())
            width += sc(10);
        width += shape == QLatin1String("PushLeft") ? sc(1) : sc(10);
        width += shape == QLatin1String("PushRight") ? sc(1) : sc(10);
        return QSize(std::max(width, sc(50)), odd(18));
    }
    case CT_ToolButton: {
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button || !oneOf(shape, {"None", "ToolType", "ToolButton", "AboutButton"}))
            return result;
        if (!button->icon().isNull()) {
            result = button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
            if (!result.isValid())
                result = button->iconSize();
        } else if (button->text().isEmpty()) {
            result = button->iconSize();
        } else {
            return result;
        }
        const auto* tool = qobject_cast<const QToolButton*>(w);
        if (tool && tool->popupMode() == QToolButton::MenuButtonPopup)
            result.rwidth() += pixelMetric(PM_MenuButtonIndicator, opt, w);
        return result;
    }
    case CT_ComboBox:
        result.setHeight(odd(19));
        return result;
    case CT_Splitter: {
        const int side = std::max(3, pixelMetric(PM_SplitterWidth, opt, w));
        return QSize(side, side);
    }
    case CT_ProgressBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(opt);
        if (!bar || bar->version < 2)
            return result;
        const int thickness = int(18.0 * m_scale + 1.0);
        if (bar->orientation == Qt::Vertical)
            result.setWidth(thickness);
        else
            result.setHeight(thickness);
        return result;
    }
    case CT_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt))
            return menuItemSize(item, size, w);
        return result;
    case CT_MenuBarItem:
        if (result.width() > 0 && result.height() > 0)
            result += QSize(sc(12), sc(6));
        return result;
    case CT_Slider: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!slider)
            return result;
        int cross = pixelMetric(PM_SliderThickness, opt, w);
        const int offset = pixelMetric(PM_SliderTickmarkOffset, opt, w);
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
    case CT_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!bar)
            return result;
        const int e = pixelMetric(PM_ScrollBarExtent, opt, w);
        const int m = pixelMetric(PM_ScrollBarSliderMin, opt, w);
        return bar->orientation == Qt::Horizontal ? QSize(m + 2 * e, e) : QSize(e, m + 2 * e);
    }
    case CT_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt))
            return spinBoxSize(spin, size, w);
        return result;
    case CT_SizeGrip: {
        QPixmap grip;
        if (!cachedPixmap("skin/win/statusbar-resizeico.png", grip))
            return QSize(0, 0);
        return QSize(grip.width(), std::max(0, grip.height() - 5));
    }
    default:
        return result;
    }
}

QSize OrvikStyle::menuItemSize(const QStyleOptionMenuItem* item, const QSize& size, const QWidget* w) const
{
    int height;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        height = item->text.isEmpty() ? 2 : item->fontMetrics.lineSpacing();
    } else {
        height = item->fontMetrics.height() + sc(6);
        if (!item->icon.isNull()) {
            const int small = pixelMetric(PM_SmallIconSize, item, w);
            const int icon = item->icon.actualSize(QSize(small, small), QIcon::Normal, QIcon::Off).height();
            height = std::max(height, icon + 2 * sc(2));
        }
    }
    const bool iconMenu = oneOf(shapeOf(w), {"ToolType", "ToolButton", "IconMenu"});
    int width = size.width();
    if (item->text.contains(QLatin1Char('\t')))
        width += sc(12);
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        QFont bold = item->font;
        bold.setBold(true);
        width += QFontMetrics(bold).horizontalAdvance(item->text) - item->fontMetrics.horizontalAdvance(item->text);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        width += (height - 4) / 2 + 8;
    width += iconMenu ? std::max(pixelMetric(PM_SmallIconSize, item, w), item->maxIconWidth - sc(4))
                      : std::max(sc(14), item->maxIconWidth);
    if (!item->text.isEmpty())
        width += sc(6);
    return QSize(width, height);
}

QSize OrvikStyle::spinBoxSize(const QStyleOptionSpinBox* spin, const QSize& size, const QWidget* w) const
{
    const int b = odd(18);
    const int t = spin->fontMetrics.horizontalAdvance(QStringLiteral("1000")) + 2;
    QStyleOptionSpinBox probe(*spin);
    const QRect r = spin->rect;
    probe.rect = corners(r.left(), r.top(), r.left() + 34 + t, r.top() + b + 5);
    const QRect r1 = subControlRect(CC_SpinBox, &probe, SC_SpinBoxEditField, w);
    const int x = 34 + t - (r1.right() - r1.left());
    probe.rect = corners(r.left(), r.top(), r.left() + x + t - 1, r.top() + 2 * b - r1.height() + 5);
    const QRect r2 = subControlRect(CC_SpinBox, &probe, SC_SpinBoxEditField, w);
    const int frame = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, spin, w) : 0;
    const int width = std::max(size.width() + 2 * frame + b, r2.left() - 1 + 2 * t - r2.right() + x);
    return QSize(width, b);
}

// ---- style hints ----------------------------------------------------------------

int OrvikStyle::styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const
{
    switch (sh) {
    case SH_ScrollBar_MiddleClickAbsolutePosition:
    case SH_Slider_SnapToValue:
    case SH_PrintDialog_RightAlignButtons:
    case SH_FontDialog_SelectAssociatedText:
    case SH_Menu_AllowActiveAndDisabled:
    case SH_MenuBar_AltKeyNavigation:
    case SH_ComboBox_ListMouseTracking:
    case SH_Menu_MouseTracking:
    case SH_MenuBar_MouseTracking:
    case SH_ItemView_ChangeHighlightOnFocus:
    case SH_TitleBar_NoBorder:
    case SH_Slider_StopMouseOverSlider:
    case SH_ToolBox_SelectedPageTitleBold:
    case SH_TitleBar_AutoRaise:
    case SH_ItemView_ShowDecorationSelected:
    case SH_Slider_AbsoluteSetButtons:
    case SH_Slider_PageSetButtons:
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
    case SH_FormLayoutFieldGrowthPolicy:
        return 1;
    case SH_MainWindow_SpaceBelowMenuBar:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_FormLayoutWrapPolicy:
        return 0;
    case SH_ComboBox_Popup: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
        return combo && !combo->editable ? 1 : 0;
    }
    case SH_ToolButton_PopupDelay:
        return 400;
    case SH_WindowFrame_Mask: {
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(ret);
        if (mask && opt) {
            if (qstyleoption_cast<const QStyleOptionComplex*>(opt)) {
                mask->region = QRegion();
            } else {
                // The window's corners are cut by one or two pixels.
                const QRect r = opt->rect;
                QRegion region(r);
                const QPoint cut[] = {{r.left(), r.top()},         {r.left() + 1, r.top()},
                                      {r.right() - 1, r.top()},    {r.right(), r.top()},
                                      {r.left(), r.top() + 1},     {r.right(), r.top() + 1},
                                      {r.left(), r.bottom()},      {r.right(), r.bottom()}};
                for (const QPoint& p : cut)
                    region -= QRegion(p.x(), p.y(), 1, 1);
                mask->region = region;
            }
        }
        return 1;
    }
    case SH_DialogButtonLayout:
    case SH_FormLayoutLabelAlignment:
        return 2;
    case SH_MessageBox_TextInteractionFlags:
        return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case SH_FormLayoutFormAlignment:
        return Qt::AlignLeft | Qt::AlignTop;
    default:
        return QCommonStyle::styleHint(sh, opt, w, ret);
    }
}

} // namespace Orvik::Style
