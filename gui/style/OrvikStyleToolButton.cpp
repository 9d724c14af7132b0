// OrvikStyle's tool buttons: tab-bar scroll buttons, the program's own
// shapes with their raised, glowing text, and the rest through the common
// style.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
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

// A ring of alpha around the text's pixels: nothing on the letters, a peak
// half the radius away, nothing again at radius + 1.
QImage glowAround(const QImage& text, int radius)
{
    QImage glow(text.size(), QImage::Format_ARGB32);
    // The fill is needed because a new QImage holds uninitialised memory, and the pixels skipped
    // below must stay at alpha 0.
    glow.fill(0);
    const float outer = float((radius + 1) * (radius + 1));
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            if (qAlpha(text.pixel(x, y)) > 20)
                continue;
            // best is the squared distance to the nearest letter pixel, or -1 while none is found.
            // Radius 5 means up to 121 reads for each pixel outside the letters.
            int best = -1;
            for (int yy = std::max(0, y - radius); yy <= std::min(text.height() - 1, y + radius); ++yy)
                for (int xx = std::max(0, x - radius); xx <= std::min(text.width() - 1, x + radius); ++xx)
                    if (qAlpha(text.pixel(xx, yy)) > 20) {
                        const int d = (xx - x) * (xx - x) + (yy - y) * (yy - y);
                        if (best < 0 || d < best)
                            best = d;
                    }
            // The search window is square but the glow is round: with radius 5, a nearest letter
            // pixel at offset (5, 5) gives 50, beyond outer = 36, so the pixel stays clear.
            if (best < 0 || float(best) >= outer)
                continue;
            // With radius 5, best 9 gives sqrt(9 / 36) = 0.5, so ring is 1 and alpha 128; best 1
            // and best 25 both give ring 1/3 and, once squared, alpha 14.
            const float ring = 1.0f - 2.0f * std::fabs(0.5f - std::sqrt(float(best) / outer));
            glow.setPixel(x, y, qRgba(0, 0, 0, qRound(128.0f * ring * ring)));
        }
    }
    return glow;
}

} // namespace

// Tab-bar arrows and shapes outside the own list each finish in their own block and return. The
// rest is painted back to front, background, glow, icon, text, then menu mark, so the order of the
// blocks decides what covers what.
void OrvikStyle::drawToolButton(const QStyleOptionToolButton* tool, QPainter* p, const QWidget* w) const
{
    const QPalette& pal = tool->palette;
    const QRect rect = tool->rect;
    const bool hover = tool->state & State_MouseOver;
    const bool sunken = tool->state & State_Sunken;
    const bool enabled = tool->state & State_Enabled;
    const auto* button = qobject_cast<const QToolButton*>(w);

    if (button && button->arrowType() != Qt::NoArrow && qobject_cast<const QTabBar*>(w->parentWidget())) {
        // The light saver puts pen, brush and clip back at the return below.
        const PainterStateSaver saver(p, false);
        // A one-pixel outline covers one pixel more than its rect to the right and below. A 16 by
        // 24 button gives 15 by 22 here and paints 16 by 23, leaving one row free at the end of
        // the long side.
        const QRect r = rect.height() > rect.width() ? rect.adjusted(0, 0, -1, -2) : rect.adjusted(0, 0, -2, -1);
        const int f = tool->state & (State_Sunken | State_On) ? 120 : 110;
        QColor arrow = extendedColor(SliderArrow, pal.color(QPalette::BrightText));
        QColor background = w->palette().color(QPalette::Window);
        if (enabled && hover) {
            arrow = arrow.lighter(f);
            background = background.lighter(f);
        } else if (!enabled) {
            arrow = mixColor(arrow, background, 50);
        }
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(background);
        p->drawRect(r);
        p->setPen(arrow);
        // These numbers are the direction codes of drawArrow: 0 left, 1 up, 2 right, 3 down.
        const int direction = button->arrowType() == Qt::UpArrow     ? 1
                              : button->arrowType() == Qt::DownArrow ? 3
                              : button->arrowType() == Qt::LeftArrow ? 0
                                                                     : 2;
        drawArrow(p, r.center(), int(4 * m_scale), int(2 * m_scale), direction);
        return;
    }

    const QString shape = shapeOf(w);
    const bool own = shape == QLatin1String("None") || shape == QLatin1String("ToolType") ||
                     shape == QLatin1String("ToolButton") || shape == QLatin1String("AboutButton");
    if (!own) {
        // The palette changes go into a copy, so the caller's option stays as it was. All three
        // colour groups are set, so the result doesn't depend on which group is current.
        QStyleOptionToolButton copy(*tool);
        if (enabled) {
            const QBrush highlighted = pal.brush(QPalette::HighlightedText);
            if (hover)
                for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    copy.palette.setBrush(group, QPalette::ButtonText, highlighted);
            const QString parentShape = shapeOf(w->parentWidget());
            if ((tool->features & QStyleOptionToolButton::HasMenu) &&
                ((parentShape == QLatin1String("ToolBar") && hover) || parentShape == QLatin1String("TopBar")))
                for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    copy.palette.setBrush(group, QPalette::Dark, highlighted);
        }
        // The qualified call runs the base implementation directly instead of dispatching to an
        // override in this style.
        QCommonStyle::drawComplexControl(CC_ToolButton, &copy, p, w);
        return;
    }

    // 512 by 512 is only an upper bound for the query, not a drawing size; a null icon answers
    // with an invalid size.
    const bool hasIcon = tool->icon.actualSize(QSize(512, 512)).isValid();
    // None and AboutButton with an icon or text get at most a flat fill. ToolType, ToolButton and
    // buttons with no content get the panel.
    if (shape != QLatin1String("ToolType") && shape != QLatin1String("ToolButton") && (hasIcon || !tool->text.isEmpty())) {
        if (w->autoFillBackground())
            p->fillRect(rect, w->palette().window());
    } else {
        drawPrimitive(PE_PanelButtonTool, tool, p, w);
    }

    const bool raised = shape == QLatin1String("None") && tool->toolButtonStyle == Qt::ToolButtonTextOnly;
    // At scale 1 the text rises by 1 pixel, at scale 2 by 3 (2.8 rounded).
    const int lift = raised ? qRound(1.4 * m_scale) : 0;
    int raisedFlags = Qt::AlignCenter;
    if (raised && w->sizePolicy().verticalPolicy() == QSizePolicy::Preferred)
        raisedFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // The glow goes down before the text and takes the same lift and flags; if either differed,
    // the ring would not line up with the letters.
    if (raised && enabled && hover && !tool->text.isEmpty())
        drawTextGlow(tool, p, lift, raisedFlags);

    bool withText = true;
    if (tool->toolButtonStyle != Qt::ToolButtonTextOnly) {
        if (!tool->icon.isNull()) {
            // Disabled wins over hover, and a pressed button without the mouse over it keeps the
            // Normal icon.
            const QIcon::Mode mode = !enabled             ? QIcon::Disabled
                                     : hover && sunken   ? QIcon::Selected
                                     : hover             ? QIcon::Active
                                                         : QIcon::Normal;
            tool->icon.paint(p, rect, Qt::AlignCenter, mode, tool->state & State_On ? QIcon::On : QIcon::Off);
        }
        withText = tool->toolButtonStyle != Qt::ToolButtonIconOnly;
    }
    if (withText && !tool->text.isEmpty()) {
        if (shape == QLatin1String("AboutButton")) {
            QPalette white = pal;
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                white.setColor(group, QPalette::ButtonText, Qt::white);
            // The bottom edge moves up by 10 scaled pixels, so the bottom-aligned caption keeps
            // that distance from the button's edge.
            drawItemText(p, rect.adjusted(0, 0, 0, -int(10 * m_scale)), Qt::AlignHCenter | Qt::AlignBottom, white,
                         enabled, tool->text, QPalette::ButtonText);
        } else {
            const int flags = raised ? raisedFlags
                              : tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignHCenter | Qt::AlignBottom)
                                                                                     : int(Qt::AlignCenter);
            drawItemText(p, rect.translated(0, -lift), flags, pal, enabled, tool->text, QPalette::ButtonText);
        }
    }

    if (tool->features & QStyleOptionToolButton::HasMenu) {
        State menuState = tool->state;
        // An auto-raise button away from the mouse loses its raised flag, so its menu part gets no
        // panel below unless it is sunken or on.
        if ((menuState & State_AutoRaise) && !(menuState & State_MouseOver))
            menuState &= ~State_Raised;
        if (tool->activeSubControls & SC_ToolButtonMenu)
            menuState |= State_Sunken;
        // With a menu part of its own, the arrow goes into that sub-rect; otherwise shapes other
        // than None get a small arrow in the corner.
        if (tool->subControls & SC_ToolButtonMenu) {
            QStyleOption menu;
            menu.palette = pal;
            menu.rect = subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, w);
            menu.state = menuState;
            if (menuState & (State_Sunken | State_On | State_Raised))
                drawPrimitive(PE_PanelButtonTool, &menu, p, w);
            menu.rect.adjust(1, 1, -1, 0);
            drawPrimitive(PE_IndicatorArrowDown, &menu, p, w);
        } else if (shape != QLatin1String("None")) {
            const int indicator = pixelMetric(PM_MenuButtonIndicator, tool, w);
            const int k = int(6 * m_scale);
            const int h = rect.height();
            QStyleOptionToolButton arrow(*tool);
            // For a rect starting at y 0 this is a square of side indicator - k in the bottom
            // right corner: indicator 14 at scale 1 gives 8 by 8.
            arrow.rect = QRect(QPoint(rect.right() + k - indicator + 1, h + k - indicator), QPoint(rect.right(), h - 1));
            drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
        }
    }
}

// Draws the text into an off-screen image, lets glowAround turn its alpha into a ring, recolours
// that ring and paints it over the button's area and a margin around it.
void OrvikStyle::drawTextGlow(const QStyleOptionToolButton* tool, QPainter* p, int lift, int flags) const
{
    const int radius = qRound(5 * m_scale);
    // The margin of one radius on each side leaves room for glow around letters that touch the
    // button's edge.
    const QSize size = tool->rect.size() + QSize(2 * radius, 2 * radius);
    QImage text(size, QImage::Format_ARGB32);
    text.fill(0);
    {
        // The inner scope ends this painter before the image is read.
        QPainter painter(&text);
        painter.setFont(tool->font);
        // glowAround looks only at alpha, so the colour here doesn't reach the result.
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(radius, radius - lift),
                               QPoint(radius + tool->rect.width() - 1, radius + tool->rect.height() - 1 - lift)),
                         flags, tool->text);
    }
    QImage glow = glowAround(text, radius);
    // The ring comes back black; only its colour is replaced, and each pixel keeps its alpha.
    const QRgb bright = tool->palette.color(QPalette::BrightText).rgb();
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x)
            if (const int alpha = qAlpha(glow.pixel(x, y)))
                glow.setPixel(x, y, qRgba(qRed(bright), qGreen(bright), qBlue(bright), alpha));
    // Moving back by radius cancels the margin, so image pixel (radius, radius) lands on the
    // button's top left corner.
    p->drawImage(tool->rect.left() - radius, tool->rect.top() - radius, glow);
}

} // namespace Orvik::Style
