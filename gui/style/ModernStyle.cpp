// ModernStyle's frame: widget polish, pixel metrics, hints, the tab layout and
// the helpers its complex controls share.
#include "gui/style/FramelessWindow.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/style/StyleWidgetFacts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace Orvik::Style {

namespace {

// Prepares widgets when the style takes them on and resets them when it lets them go, and answers
// the metrics and hints that layouts and drawing ask for. The class tests at the top are shared by
// polish and unpolish, so a class added to one changes both directions. Tab layout reads its
// metrics back through the virtual pixelMetric, so a derived style that overrides a metric also
// moves the tabs. Pictures are shared through Qt's global pixmap cache with their path as the key:
// cachePixmap fills it and drawLightenedPixmap reads it, loading on demand.
bool isPrivateHoverWidget(const QWidget* w)
{
    return w->inherits("QWorkspaceTitleBar") || w->inherits("QDockSeparator") ||
           w->inherits("QDockWidgetSeparator") || w->inherits("Q3DockWindowResizeHandle");
}

// Subclasses count as well, since qobject_cast accepts them. Tool buttons, trees and lists are not
// included; polish names them separately.
bool isHoverWidget(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QSplitterHandle*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QSlider*>(w) ||
           qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// polish asks this only for widgets that passed its hover test. A class added here must pass that
// test too, or it will not be made bold.
bool isBoldWidget(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPushButton*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QTreeView*>(w) || qobject_cast<const QListView*>(w);
}

// Only a direct child of a tool bar counts; a widget nested deeper does not.
bool onToolBar(const QWidget* w)
{
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) ||
           (w->parentWidget() && qobject_cast<const QToolBar*>(w->parentWidget()));
}

// Changes the weight on a copy of the current font, so family, size and the other attributes are
// kept.
void setFontWeight(QWidget* w, int weight)
{
    QFont font = w->font();
    font.setWeight(weight);
    w->setFont(font);
}

} // namespace

// ---- polish -------------------------------------------------------------------

void ModernStyle::polish(QApplication* app)
{
    OrvikStyle::polish(app);
    // The folder is named after the application style's object name, so the arrows follow the
    // style that is in use.
    const QString prefix = QStringLiteral(":/Styles/") + QApplication::style()->objectName() +
                           QStringLiteral("/components/arrow_down-");
    // Loads the arrows ahead of use. The result is ignored, so a picture that is not there does
    // not stop the polish.
    for (const char* state : {"checked", "normal", "disabled"})
        cachePixmap(prefix + QLatin1String(state) + QStringLiteral(".svg"));
}

void ModernStyle::polish(QWidget* widget)
{
    if (shapeOf(widget) == QLatin1String("TopBar"))
        polishTopBar(widget, false);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        polishButtonIcon(button);
    if (isHoverWidget(widget) || qobject_cast<QToolButton*>(widget) || qobject_cast<QTreeView*>(widget) ||
        qobject_cast<QListView*>(widget)) {
        // With this attribute Qt repaints the widget when the mouse enters or leaves it, which the
        // hover colours depend on.
        widget->setAttribute(Qt::WA_Hover, true);
        if (isBoldWidget(widget))
            setFontWeight(widget, QFont::Bold);
    }
    // Must come after the bold step, so that a widget marked unBoldFont ends up with normal weight
    // even when its class is a bold one.
    if (widget->property("unBoldFont").toBool())
        setFontWeight(widget, QFont::Normal);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // A flat group box reports the Flat feature in its option, which ModernDarkShadow reads as
        // a frame width of 0 when it places the contents.
        group->setFlat(true);
        group->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (isPrivateHoverWidget(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    if (onToolBar(widget))
        widget->setBackgroundRole(QPalette::Window);
    if (qobject_cast<QProgressBar*>(widget) || widget->isWindow())
        widget->installEventFilter(this);
    scaleWidgetSizes(widget, false);
}

// Nothing of a widget's earlier state was recorded by polish, so this sets fixed values chosen by
// class instead of bringing old ones back. A setting added to polish needs its counterpart here.
void ModernStyle::unpolish(QWidget* widget)
{
    if (isHoverWidget(widget) || isPrivateHoverWidget(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    // A style switch leaves no widget bold that this polish made bold.
    if (isBoldWidget(widget) && !widget->property("unBoldFont").toBool())
        setFontWeight(widget, QFont::Normal);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setFlat(false);
        group->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (onToolBar(widget) || qobject_cast<QToolBox*>(widget))
        widget->setBackgroundRole(QPalette::Button);
    if (qobject_cast<QProgressBar*>(widget) || isFramedWidget(widget))
        widget->removeEventFilter(this);
}

// ---- metrics and hints ----------------------------------------------------------

int ModernStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    // Cuts down rather than rounding, so a scaled value of 18.75 becomes 18.
    const auto sc = [this](double v) { return int(scaled(v)); };
    switch (m) {
    case PM_SpinBoxFrameWidth:
    case PM_TabBarBaseOverlap:
        return 2;
    case PM_ScrollBarExtent: {
        const QString shape = shapeOf(w);
        int b = 8;
        if (shape == QLatin1String("ScrollMini") || shape == QLatin1String("ScrollMidi"))
            b = 6;
        else if (shape == QLatin1String("ScrollBig"))
            b = 10;
        // Only the shape's own width is scaled; the 4 is added afterwards. With no scaling the
        // ordinary bar is 8 + 4 = 12 wide, and at double scale 16 + 4 = 20.
        return sc(b) + 4;
    }
    case PM_ScrollBarSliderMin:
        // Setting the lowest bit makes the length odd: 25 stays 25, and 50 becomes 51.
        return sc(25) | 1;
    case PM_SliderThickness:
        return sc(15);
    case PM_SliderControlThickness:
    case PM_SliderLength:
        return sc(13);
    case PM_SliderTickmarkOffset:
    case PM_TabBarTabShiftVertical:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_SliderSpaceAvailable: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!slider)
            return 0;
        // The room is the slider's length along its orientation less the handle: 200 pixels with a
        // handle of 13 leave 187. The handle length is asked for through the virtual call, so a
        // derived style's value is used.
        const int length = pixelMetric(PM_SliderLength, opt, w);
        return (slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height()) -
               length;
    }
    case PM_DockWidgetSeparatorExtent:
    case PM_ToolBarHandleExtent:
        return 6;
    case PM_DockWidgetHandleExtent:
        return 20;
    case PM_DockWidgetFrameWidth:
    case PM_SplitterWidth:
    case PM_ToolBarItemSpacing:
        return 1;
    case PM_TabBarTabOverlap:
        if (const QStyleOptionTab* tab = tabOption(opt))
            return isRoundedTab(tab->shape) ? 2 : 1;
        return 3;
    case PM_TabBarTabHSpace:
        return 24;
    case PM_TabBarTabVSpace:
        if (const QStyleOptionTab* tab = tabOption(opt))
            return isRoundedTab(tab->shape) ? sc(12) : sc(6);
        return -1;
    case PM_TitleBarHeight: {
        // Without a widget and an option the line height counts as 0, and the minimum of 30
        // decides.
        const int line = w ? w->fontMetrics().lineSpacing() : opt ? opt->fontMetrics.lineSpacing() : 0;
        return std::max(30, line);
    }
    case PM_HeaderMargin:
    case PM_ToolBarSeparatorExtent:
        return 3;
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarIconSize:
        return 12;
    case PM_ToolBarFrameWidth:
        return shapeOf(w) == QLatin1String("TopBar") ? 0 : 1;
    case PM_ToolBarExtensionExtent:
        return 11;
    case PM_ToolBarIconSize:
        return 29;
    case PM_CheckBoxLabelSpacing:
        return 8;
    case PM_SizeGripSize: {
        QPixmap grip;
        // Without its picture the grip keeps the base size rather than a negative one.
        if (cachedPixmap("skin/win/statusbar-resizeico.png", grip))
            return grip.height() - 5;
        // The metric is not in the custom range tested below, so from here it goes on to
        // OrvikStyle.
        break;
    }
    default:
        break;
    }
    // Each offset from 1 to 28 has a case in the switch, so an unknown custom metric is one beyond
    // the range, and it goes to OrvikStyle. A new offset needs both a case and a higher limit
    // here.
    if (m > PM_CustomBase && m <= PM_CustomBase + 28) {
        switch (int(m - PM_CustomBase)) {
        case 1:
        case 26:
            return 20;
        case 2:
        case 3:
            return 2;
        case 4:
        case 5:
        case 6:
        case 7:
            return 0;
        case 8:
        case 9:
        case 10:
        case 11:
            return 1;
        case 12:
        case 13:
            return 65;
        case 14:
            return 35;
        case 15:
            return 36;
        case 16:
            return 233;
        case 17:
            return 14;
        case 18:
            return 22;
        // This is the one constant in the list that follows the scale.
        case 19:
            return sc(40);
        case 20:
        case 21:
            return 64;
        case 22:
        case 23:
            return 70;
        case 24:
            return 62;
        case 25:
            return 23;
        case 27: {
            const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(opt);
            // A quarter of the bar's width, rounded: 200 gives 50. Without a usable progress-bar
            // option the fixed 82 is the answer.
            if (bar && bar->version >= 2)
                return int(std::lround(float(bar->rect.width()) * 0.25f));
            return 82;
        }
        case 28:
            return 5;
        default:
            break;
        }
    }
    return OrvikStyle::pixelMetric(m, opt, w);
}

int ModernStyle::styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w,
                           QStyleHintReturn* ret) const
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
    case SH_Slider_StopMouseOverSlider: // the scroll bars' hint too
    case SH_ToolBox_SelectedPageTitleBold:
    case SH_ScrollBar_LeftClickAbsolutePosition:
    case SH_TitleBar_AutoRaise:
    case SH_ItemView_ShowDecorationSelected:
    case SH_Slider_AbsoluteSetButtons:
    case SH_Slider_PageSetButtons:
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
    // For this hint 1 is not a plain yes but QFormLayout's ExpandingFieldsGrow.
    case SH_FormLayoutFieldGrowthPolicy:
        return 1;
    case SH_MainWindow_SpaceBelowMenuBar:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    // Here 0 stands for QFormLayout's DontWrapRows.
    case SH_FormLayoutWrapPolicy:
        return 0;
    case SH_ComboBox_Popup: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
        // A combo box that cannot be edited gets the popup style and an editable one does not;
        // without a combo option the answer is 0.
        return combo ? int(!combo->editable) : 0;
    }
    case SH_ToolButton_PopupDelay:
        return 400;
    case SH_WindowFrame_Mask: {
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(ret);
        // The region is filled only for a complex option together with a mask to write to;
        // otherwise the caller's data is left as it was.
        if (opt && opt->type >= QStyleOption::SO_Complex && opt->version >= 1 && mask)
            mask->region = roundedMask(opt->rect);
        return 1;
    }
    case SH_DialogButtonLayout:
        // In QDialogButtonBox the value 2 is KdeLayout.
        return 2;
    case SH_MessageBox_TextInteractionFlags:
        return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case SH_FormLayoutFormAlignment:
        return Qt::AlignLeft | Qt::AlignTop;
    case SH_FormLayoutLabelAlignment:
        return Qt::AlignRight;
    default:
        // Unlisted hints go straight to QCommonStyle, unlike the metrics, which go through
        // OrvikStyle.
        return QCommonStyle::styleHint(sh, opt, w, ret);
    }
}

// ---- tabs -----------------------------------------------------------------------

void ModernStyle::tabLayout(const QStyleOptionTab* opt, const QWidget* widget, QRect* textRect,
                            QRect* iconRect) const
{
    // A vertical tab is laid out as if lying flat: a tab 30 wide and 120 high becomes 120 by 30 at
    // the origin. Its results stay in those turned coordinates, so whoever draws it must turn the
    // painter to match.
    const bool vertical = isVerticalTab(opt->shape);
    QRect tr = opt->rect;
    if (vertical)
        tr.setRect(0, 0, tr.height(), tr.width());
    int shift = pixelMetric(PM_TabBarTabShiftVertical, opt, widget);
    // Tabs below the page shift the other way, so the sign is turned. The metric is 0 in this
    // style, so this matters only when a derived style returns something else.
    if (opt->shape == QTabBar::RoundedSouth || opt->shape == QTabBar::TriangularSouth)
        shift = -shift;
    const int vpad = pixelMetric(PM_TabBarTabVSpace, opt, widget) / 2;
    // The area grows by vpad above and below: a vertical space of 12 adds 6 on each side, so the
    // middle stays where it was.
    tr.adjust(0, shift - vpad, 0, vpad);

    const int pad = int(scale() * 4.0);
    // A button takes its extent along the tab plus a pad on both sides: 16 wide with a pad of 4
    // gives 24. With no button only the pad is left. On a vertical tab the button's height is the
    // extent that counts.
    const auto margin = [&](const QSize& button) {
        if (button.width() >= 1 && button.height() >= 1)
            return (vertical ? button.height() : button.width()) + 2 * pad;
        return pad;
    };
    int left = margin(opt->leftButtonSize);
    int right = margin(opt->rightButtonSize);

    // iconRect is written only when there is an icon, so the caller must not rely on it for a tab
    // without one. textRect is always written.
    if (!opt->icon.isNull()) {
        QSize wanted = opt->iconSize;
        // An icon size that was never set is negative and is replaced by the small icon size.
        if (wanted.width() < 0 || wanted.height() < 0) {
            const int small = pixelMetric(PM_SmallIconSize);
            wanted = QSize(small, small);
        }
        // The icon may offer less than was wanted, so the layout goes by the size it will really
        // have.
        const QSize size =
            opt->icon.actualSize(wanted, opt->state & State_Enabled ? QIcon::Normal : QIcon::Disabled,
                                 opt->state & State_Selected ? QIcon::On : QIcon::Off);
        // The last 1 makes up for bottom() being the last row inside: from 0 to 29 with an icon of
        // 16 gives 14 - 8 + 1 = 7, which leaves 7 rows above and 7 below.
        const int top = (tr.top() + tr.bottom()) / 2 - size.height() / 2 + 1;
        const bool atLeft = widget && widget->parentWidget() &&
                            widget->parentWidget()->property("leftTabHeaderIcon").toBool();
        // Without the parent's leftTabHeaderIcon the icon is centred over the whole tab, with no
        // regard to the buttons.
        const int x = atLeft ? tr.left() + left : (tr.left() + tr.right()) / 2 - size.width() / 2;
        QRect ir(x, top, size.width(), size.height());
        // Mirrors the rectangle for right-to-left layouts; vertical tabs are not mirrored.
        if (!vertical)
            ir = visualRect(opt->direction, opt->rect, ir);
        *iconRect = ir;
        // The text gives way by the icon's width in both placements, also when the icon is
        // centred.
        left += size.width() + pad;
    }
    // Keeps at least 2 pixels at each end when a small scale makes the pad shorter than that.
    left = std::max(left, 2);
    right = std::max(right, 2);
    QRect text = tr.adjusted(left, 0, -right, 0);
    if (!vertical)
        text = visualRect(opt->direction, opt->rect, text);
    *textRect = text;
}

// ---- shared drawing -------------------------------------------------------------

void ModernStyle::drawFocusFrame(const QStyleOption* opt, QPainter* painter) const
{
    if (!(opt->state & State_HasFocus))
        return;
    PainterStateSaver saver(painter, false);
    const qreal opacity = painter->opacity();
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    // setOpacity replaces the painter's value instead of multiplying it, so the frame has 0.7
    // whatever was set before; the old value is put back at the end.
    painter->setOpacity(0.7);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(extendedColor(OnKeyBoardFocusColor, QColor())), 2.0, Qt::SolidLine,
                         Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The inset of 1 is half the pen's width of 2, so the stroke's outer edge meets the edge of
    // the option's rectangle.
    const QRectF r(opt->rect.x() + 1, opt->rect.y() + 1, opt->rect.width() - 2, opt->rect.height() - 2);
    painter->drawRoundedRect(r, scaled(4), scaled(4), Qt::AbsoluteSize);
    painter->setOpacity(opacity);
    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

// True means the picture was found or has just been loaded. After a failed load nothing is stored,
// so the next call tries again.
bool ModernStyle::cachePixmap(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return true;
    pixmap = loadScaledPixmap(path, QSize(), scale());
    if (pixmap.isNull())
        return false;
    QPixmapCache::insert(path, pixmap);
    return true;
}

void ModernStyle::drawLightenedPixmap(QPainter* painter, const QString& path, const QPointF& centre,
                                      int factor)
{
    QPixmap pixmap;
    // The cache is asked again after loading because an insert can be refused or the entry dropped
    // at once, so the return value of cachePixmap alone does not prove the pixmap is there.
    if (!QPixmapCache::find(path, &pixmap) && !(cachePixmap(path) && QPixmapCache::find(path, &pixmap)))
        return;
    const int x = qRound(centre.x() - pixmap.width() * 0.5);
    const int y = qRound(centre.y() - pixmap.height() * 0.5);
    // The work is done on an image copy, so the cached pixmap keeps its colours for other callers.
    // The format has 32 bits a pixel without premultiplied alpha, which is what the QRgb access
    // below needs.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // A factor of 100 would change nothing, and zero or less is no usable factor, so the picture
    // is then drawn as it is. With 150 a pixel's brightness is multiplied by 1.5; below 100 it
    // gets darker.
    if (factor > 0 && factor != 100) {
        for (int row = 0; row < image.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < image.width(); ++col) {
                const QColor lighter = QColor::fromRgba(line[col]).lighter(factor);
                // The alpha is taken from the original pixel, so soft and transparent edges stay
                // as they were.
                line[col] = qRgba(lighter.red(), lighter.green(), lighter.blue(), qAlpha(line[col]));
            }
        }
    }
    painter->drawImage(QPoint(x, y), image);
}

} // namespace Orvik::Style
