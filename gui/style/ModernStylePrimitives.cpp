// ModernStyle's primitive elements.
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <qdrawutil.h>

namespace Orvik::Style {

namespace {

// Paints the style's primitive elements: frames, button panels, check and radio indicators, tool
// bar parts and a few custom shapes. Drawing enters through drawPrimitive(), which may make the
// option look enabled for the duration of the call, and continues in drawModernPrimitive(), where
// one switch picks the painting code. Colours come from the option's palette or from the style's
// own colour tables, and variants from shapeOf() and dynamic widget properties. A case that gets
// an unsuitable option draws nothing; only elements without a case reach OrvikStyle.
bool flag(const QWidget* w, const char* name)
{
    return w && w->property(name).toBool();
}

// Bevel joins cut the corners of a rectangle, so callers that want sharp ones switch the pen to
// mitre joins.
QPen standardPen(const QColor& c, qreal width)
{
    return QPen(QBrush(c), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Takes the edges as inclusive coordinates. drawRect() with a one pixel pen paints one pixel
// further right and down than the rectangle's size, so callers pass right - 1: for columns 0 to
// 99, a right edge of 98 puts the outline exactly on 0 and 99.
QRect inclusive(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// Draws a disabled widget marked "FakeDisabled" with its enabled look and
// puts the option back on every way out.
class FakeEnabled {
public:
    // Writes through the caller's const option instead of copying it, since a copy as the base
    // type would lose the derived fields. The option must therefore be a modifiable object and
    // outlive this guard.
    FakeEnabled(const QStyleOption* opt, const QWidget* w) : m_opt(const_cast<QStyleOption*>(opt))
    {
        // A null m_opt records that nothing was changed, so the destructor leaves the option
        // alone. This covers a missing option or widget, a widget that is enabled already and one
        // that really is disabled.
        if (!m_opt || !w || (m_opt->state & QStyle::State_Enabled) || !isFakeDisabled(w)) {
            m_opt = nullptr;
            return;
        }
        // Both values must be saved before the lines below overwrite them.
        m_state = m_opt->state;
        m_group = m_opt->palette.currentColorGroup();
        m_opt->state |= QStyle::State_Enabled;
        // Only the disabled group is replaced; an inactive window keeps its inactive colours.
        if (m_group == QPalette::Disabled)
            m_opt->palette.setCurrentColorGroup(QPalette::Active);
    }
    ~FakeEnabled()
    {
        if (!m_opt)
            return;
        m_opt->state = m_state;
        m_opt->palette.setCurrentColorGroup(m_group);
    }
    // A copy would restore the same option a second time, possibly after its owner has changed or
    // destroyed it.
    FakeEnabled(const FakeEnabled&) = delete;
    FakeEnabled& operator=(const FakeEnabled&) = delete;

private:
    // Not owned. Null means there is nothing to restore, and the two saved values below then have
    // no meaning.
    QStyleOption* m_opt;
    QStyle::State m_state;
    QPalette::ColorGroup m_group = QPalette::Active;
};

// Gives the file name suffix for an indicator's state. The order of the tests sets the priority:
// disabled beats pressed and pressed beats hovered, so a pressed box under the mouse yields
// "-clicked". The empty result selects the plain picture.
QString indicatorVariant(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return QStringLiteral("-disabled");
    if (state & QStyle::State_Sunken)
        return QStringLiteral("-clicked");
    if (state & QStyle::State_MouseOver)
        return QStringLiteral("-hovered");
    return QString();
}

} // namespace

// The guard has to be a named local so that it lives until painting is done; a temporary would
// restore the option before the next statement. A null option passes through both steps without
// drawing.
void ModernStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                const QWidget* w) const
{
    FakeEnabled fake(opt, w);
    drawModernPrimitive(pe, opt, p, w);
}

// Call this through drawPrimitive(), because the state and palette are read from the option as
// they stand and the "FakeDisabled" handling has to come first.
void ModernStyle::drawModernPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                      const QWidget* w) const
{
    if (!opt)
        return;
    // References into the option, so they show the palette group that FakeEnabled may have
    // switched.
    const QRect& rect = opt->rect;
    const QPalette& pal = opt->palette;
    const bool enabled = opt->state & State_Enabled;
    const bool focused = opt->state & State_HasFocus;

    switch (pe) {
    case PE_Frame: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (!frame || frame->version < 3 || frame->lineWidth <= 0)
            return;
        const QString shape = shapeOf(w);
        const int lw = qRound(scaled(frame->lineWidth));
        if (shape != QLatin1String("RoundedBox") && shape != QLatin1String("RoundedFill") &&
            shape != QLatin1String("RoundedFillBack")) {
            // Shapes other than the three rounded ones get a flat outline without a fill, and
            // their sunken or raised state has no effect.
            qDrawPlainRect(p, rect, pal.color(QPalette::Midlight), lw, nullptr);
            return;
        }
        // Sunken wins when both bits are set; with neither, the panel is drawn plain.
        const int shadow = opt->state & State_Sunken   ? QFrame::Sunken
                           : opt->state & State_Raised ? QFrame::Raised
                                                       : QFrame::Plain;
        QBrush fill;
        if (shape == QLatin1String("RoundedFill"))
            fill = pal.brush(QPalette::Midlight);
        else if (shape == QLatin1String("RoundedFillBack"))
            fill = pal.brush(QPalette::Window);
        // "RoundedBox" passes no brush, so whatever lies behind the panel stays visible. The other
        // two shapes have set the brush above.
        qDrawStylePanel(p, rect, pal, shadow, lw, qRound(scaled(6)),
                        shape == QLatin1String("RoundedBox") ? nullptr : &fill);
        return;
    }
    case PE_FrameDockWidget: {
        PainterStateSaver saver(p, false);
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        // One pixel is left free on every side: for a rectangle from 0 to 99, the outline runs on
        // 1 and 98.
        p->drawRect(inclusive(rect.left() + 1, rect.top() + 1, rect.right() - 2, rect.bottom() - 2));
        return;
    }
    case PE_FrameLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (!frame || frame->version < 3)
            return;
        PainterStateSaver saver(p, false);
        // The brush makes the outline calls below also fill the field with the base colour, so no
        // separate fill is needed.
        p->setBrush(pal.brush(QPalette::Base));
        if (flag(w, "qlineEditModernStyle")) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(
                standardPen(extendedColor(focused ? OnKeyBoardFocusColor : ComboBoxFrameColor, QColor()),
                            focused ? 2.0 : 1.0));
            // Shifting the path by half a pixel puts the centre of the 1 px stroke on pixel
            // centres, which keeps it crisp under antialiasing. The 2 px focus stroke is centred
            // at 1.5 and so covers 0.5 to 2.5, still inside the rectangle.
            const QRectF r =
                focused ? QRectF(rect.x() + 1.5, rect.y() + 1.5, rect.width() - 3, rect.height() - 3)
                        : QRectF(rect.x() + 0.5, rect.y() + 0.5, rect.width() - 1, rect.height() - 1);
            p->drawRoundedRect(r, 4.0, 4.0);
            p->setRenderHint(QPainter::Antialiasing, false);
        } else {
            const QColor c = focused ? extendedColor(OnKeyBoardFocusColor, QColor())
                                     : pal.color(QPalette::Active, QPalette::Midlight);
            const qreal t = focused ? 2.0 : 1.0;
            QPen pen = standardPen(c, t);
            // Replaces the helper's bevel join, which would clip the corners of this square frame.
            pen.setJoinStyle(Qt::MiterJoin);
            p->setPen(pen);
            // An inset of half the pen width keeps the whole stroke inside: with t at 2, it covers
            // 0 to 2. Nothing spills onto neighbouring widgets when focus makes the line thicker.
            p->drawRect(QRectF(rect.x() + t / 2, rect.y() + t / 2, rect.width() - t, rect.height() - t));
        }
        return;
    }
    case PE_FrameMenu: {
        PainterStateSaver saver(p, false);
        p->setPen(pal.color(QPalette::Midlight));
        p->drawRect(inclusive(rect.left(), rect.top(), rect.right() - 1, rect.bottom() - 1));
        return;
    }
    case PE_FrameTabWidget: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(opt);
        if (!frame || frame->version < 2)
            return;
        // Paired with the restore() at the end of the case. The option checks return before this
        // point; an early return added further down would leave the painter's stack unbalanced.
        p->save();
        QRect r = rect;
        if (w) {
            const QMargins m = w->contentsMargins();
            // The pane is drawn inside the widget's contents margins, so the margin area isn't
            // painted here.
            r.adjust(m.left(), m.top(), -m.right(), -m.bottom());
        }
        // The background has to come before the lines, which lie on the edges of the same
        // rectangle.
        p->fillRect(r, pal.brush(QPalette::Window));
        p->setPen(pal.color(QPalette::Midlight));
        p->setBackground(pal.brush(QPalette::Window));
        const QString shape = shapeOf(w);
        if (shape == QLatin1String("BorderNone") || shape == QLatin1String("BorderOver") ||
            shape == QLatin1String("ScrollOver")) {
            // The first line is the pane edge next to the tabs and the second the opposite edge.
            // "BorderNone" and "ScrollOver" draw just the first, "BorderOver" both. For tabs on
            // the left, that means the left edge and then the right one.
            QLine first;
            QLine second;
            switch (frame->shape) {
            case QTabBar::RoundedNorth:
            case QTabBar::TriangularNorth:
                first = QLine(r.topLeft(), r.topRight());
                second = QLine(r.bottomLeft(), r.bottomRight());
                break;
            case QTabBar::RoundedSouth:
            case QTabBar::TriangularSouth:
                first = QLine(r.bottomLeft(), r.bottomRight());
                second = QLine(r.topLeft(), r.topRight());
                break;
            case QTabBar::RoundedWest:
            case QTabBar::TriangularWest:
                first = QLine(r.topLeft(), r.bottomLeft());
                second = QLine(r.topRight(), r.bottomRight());
                break;
            case QTabBar::RoundedEast:
            case QTabBar::TriangularEast:
                first = QLine(r.topRight(), r.bottomRight());
                second = QLine(r.topLeft(), r.bottomLeft());
                break;
            }
            p->drawLine(first);
            if (shape == QLatin1String("BorderOver"))
                p->drawLine(second);
        } else if (flag(w, "rawDialogTabs")) {
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
        } else if (flag(w, "rawDialogTabsIns")) {
            p->drawLine(r.topLeft(), r.topRight());
        } else if (flag(w, "offsetLeftTabBorder")) {
            // Moves the left edge out by one pixel while the right edge stays: with r from 0 to
            // 99, the outline covers -1 to 99. The left line lies outside r, so clipping to r
            // would hide it.
            p->drawRect(inclusive(r.left() - 1, r.top(), r.right() - 1, r.bottom() - 1));
        } else {
            p->drawRect(inclusive(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
        }
        p->restore();
        return;
    }
    case PE_FrameTabBarBase: {
        const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(opt);
        if (!base || base->version < 2)
            return;
        const QRect& t = base->tabBarRect;
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        // The line sits one pixel above the last row of the tab bar's rectangle, not of the
        // option's own rectangle.
        p->drawLine(t.left(), t.bottom() - 1, t.right(), t.bottom() - 1);
        return;
    }
    case PE_PanelButtonCommand: {
        if (!qstyleoption_cast<const QStyleOptionButton*>(opt))
            return;
        // The first matching state wins: hovered, then checked, then pressed. A button held down
        // under the mouse therefore keeps the hover colour, and the pressed one appears only
        // without hover or check. In these states the border takes the fill's colour and blends
        // in; a disabled button keeps the normal pair.
        int fill = ButtonNormalColor;
        int frame = ComboBoxFrameColor;
        if (enabled && (opt->state & State_MouseOver))
            fill = frame = ButtonHoveredColor;
        else if (enabled && (opt->state & State_On))
            fill = frame = ButtonCheckedColor;
        else if (enabled && (opt->state & State_Sunken))
            fill = frame = ButtonClickedColor;
        QColor fillColour = extendedColor(fill, QColor());
        QColor frameColour = extendedColor(frame, QColor());
        if (!enabled) {
            fillColour = fillColour.lighter(100);
            frameColour = frameColour.lighter(100);
        }
        PainterStateSaver saver(p, false);
        qreal t = qRound(scaled(1));
        // Focus replaces the border colour chosen by state, but not the fill, so a hovered and
        // focused button shows both. The focus width is 2 at any scale.
        if (focused) {
            frameColour = extendedColor(OnKeyBoardFocusColor, QColor());
            t = 2.0;
        }
        // Computed after the focus test because the inset depends on the final pen width; with the
        // order reversed, half of the wider stroke would fall outside.
        const QRectF r(rect.x() + t / 2, rect.y() + t / 2, rect.width() - t, rect.height() - t);
        p->setPen(standardPen(frameColour, t));
        p->setBrush(fillColour);
        // The caller's antialiasing setting is remembered and put back, as it may have been on
        // already.
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        if (flag(w, "RectangularPushButton"))
            p->drawRect(r);
        else
            p->drawRoundedRect(r, scaled(4), scaled(4));
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        return;
    }
    case PE_PanelButtonTool: {
        QString shape = shapeOf(w);
        // A tool button without a shape of its own takes the one of its parent, so a container can
        // set the look for its buttons.
        if (shape.isEmpty() && w)
            shape = shapeOf(w->parentWidget());
        const int k = int(scaled(1));
        if (shape == QLatin1String("ToolButton") || shape == QLatin1String("None")) {
            PainterStateSaver saver(p, false);
            p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
            // The deductions add up: a pressed and hovered button gets 100 - 15 - 10 = 75, and
            // with the checked state on top it falls to 55. Each combination thus has its own
            // shade.
            int percent = 100;
            if (opt->state & State_Sunken)
                percent -= 15;
            if (opt->state & State_MouseOver)
                percent -= 10;
            if (opt->state & State_On)
                percent -= 20;
            p->setBrush(mixColors(extendedColor(ButtonNormalColor, QColor()),
                                  extendedColor(ToolButtonHighlight, pal.color(QPalette::Dark)), percent));
            p->drawRect(
                inclusive(rect.left() + k, rect.top() + k, rect.right() - k - 1, rect.bottom() - k - 1));
            // Leaving here keeps the frame at the end of the case off these two shapes, which have
            // just drawn their own outline.
            return;
        }
        // Hover counts only while enabled, but a checked button keeps its highlight when disabled,
        // so its state stays readable.
        if ((enabled && (opt->state & State_MouseOver)) || (opt->state & State_On)) {
            PainterStateSaver saver(p, false);
            const QColor c1 = extendedColor(ToolButtonHighlight, QColor());
            const QColor c77 = extendedColor(TooLButtonBorder, pal.color(QPalette::Dark));
            const bool rectangular = flag(w, "RectangularPushButton");
            const QRect inset =
                inclusive(rect.left() + k, rect.top() + k, rect.right() - k - 1, rect.bottom() - k - 1);
            // Checked buttons get a border first: the full area in the border colour, then an
            // inset shape over it. This must precede the shared highlight below, which would
            // otherwise be painted over. A button that is merely hovered skips this and has no
            // border.
            if (opt->state & State_On) {
                p->setPen(c77);
                p->setBrush(c1);
                p->setRenderHint(QPainter::Antialiasing, true);
                if (rectangular) {
                    p->fillRect(rect, c77);
                    p->drawRect(rect);
                    p->drawRect(inset);
                } else {
                    QPainterPath outer;
                    outer.addRoundedRect(QRectF(rect), 4.0, 4.0);
                    p->fillPath(outer, c77);
                    p->drawPath(outer);
                    p->drawRoundedRect(inset, 4.0, 4.0);
                }
                p->setRenderHint(QPainter::Antialiasing, false);
            }
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(c1);
            if (rectangular) {
                const QRect r = rect.adjusted(k, k, -k, -k);
                p->fillRect(r, c1);
                p->drawRect(r);
            } else {
                QPainterPath inner;
                inner.addRoundedRect(
                    QRectF(rect.x() + k, rect.y() + k, rect.width() - 2 * k - 1, rect.height() - 2 * k - 1),
                    4.0, 4.0);
                p->fillPath(inner, c1);
                p->drawPath(inner);
            }
            p->setRenderHint(QPainter::Antialiasing, false);
        } else {
            p->fillRect(rect, extendedColor(ButtonNormalColor, QColor()));
        }
        // The frame goes on last so that the background can't cover it. Checked and auto-raise
        // buttons go without, as do those shaped "ToolType" or "ToolBar".
        if (shape != QLatin1String("ToolType") && shape != QLatin1String("ToolBar") &&
            !(opt->state & State_On) && !(opt->state & State_AutoRaise)) {
            PainterStateSaver saver(p, false);
            const int f = pixelMetric(PM_DefaultFrameWidth) / 2;
            QPen pen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Midlight));
            // With f at 0 the pen keeps its default width, so a thin line is still drawn.
            if (f > 0) {
                pen.setWidth(f);
                pen.setJoinStyle(Qt::MiterJoin);
            }
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            // The two divisions split odd widths so that the stroke stays inside. With f at 3 and
            // columns 0 to 99, the left line is centred on 1 and covers 0 to 2, and the right one
            // is centred on 98 and covers 97 to 99.
            p->drawRect(inclusive(rect.left() + f / 2, rect.top() + f / 2, rect.right() - (f + 1) / 2,
                                  rect.bottom() - (f + 1) / 2));
        }
        return;
    }
    case PE_IndicatorCheckBox: {
        // The undecided state is tested first, so it wins if both bits are set. Together with the
        // suffix this gives names such as "skin/checkbox-partial-hovered.svg", and a picture has
        // to exist under each name that can arise.
        const char* kind = opt->state & State_NoChange ? "partial"
                           : opt->state & State_On     ? "checked"
                                                       : "normal";
        QPixmap pixmap;
        const QString name = QStringLiteral("skin/checkbox-") + QLatin1String(kind) +
                             indicatorVariant(opt->state) + QStringLiteral(".svg");
        // The converted name exists only until this statement ends, so the pointer is valid just
        // for the call.
        cachedPixmap(name.toUtf8().constData(), pixmap);
        // Drawn in the pixmap's own size from the top left corner; the option's rectangle doesn't
        // stretch it.
        p->drawPixmap(rect.topLeft(), pixmap);
        if (focused) {
            p->setPen(QPen(QBrush(extendedColor(OnKeyBoardFocusColor, QColor())), 2.0, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin));
            // The 2 px stroke exactly fills the indicator's border: for columns 0 to 15 the lines
            // lie at 1 and 15 and cover 0 to 2 and 14 to 16. It is painted over the picture, so
            // the order matters.
            p->drawRect(inclusive(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 1));
        }
        return;
    }
    case PE_IndicatorRadioButton: {
        QPixmap pixmap;
        const QString name = QStringLiteral("skin/radiobutton-") +
                             QLatin1String(opt->state & State_On ? "checked" : "normal") +
                             indicatorVariant(opt->state) + QStringLiteral(".svg");
        cachedPixmap(name.toUtf8().constData(), pixmap);
        if (!focused) {
            p->drawPixmap(rect.topLeft(), pixmap);
            return;
        }
        // The picture moves one pixel to the right to fit the focus ring, which also starts at x +
        // 1.
        p->drawPixmap(rect.topLeft() + QPoint(1, 0), pixmap);
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath halo;
        halo.addEllipse(QRectF(rect.x() + 1, rect.y() + 1, rect.width() - 2, rect.height() - 2));
        // A wide band in the window colour goes down first and covers the picture's rim, so that
        // the thinner focus ring stands out from it. Swapping the two strokes would hide most of
        // the ring.
        p->strokePath(halo, standardPen(pal.color(QPalette::Window), 3.0));
        QPainterPath ring;
        ring.addEllipse(QRectF(rect.x() + 1, rect.y(), rect.width() - 1, rect.height() - 1));
        p->strokePath(ring, standardPen(extendedColor(OnKeyBoardFocusColor, QColor()), 1.75));
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        return;
    }
    case PE_IndicatorToolBarHandle:
        if (opt->version < 1)
            return;
        p->setPen(color(ActiveTabHeaderColor, QColor()));
        // The line runs across the bar's direction: at the right edge of the handle for a
        // horizontal bar, at the bottom edge for a vertical one.
        if (opt->state & State_Horizontal)
            p->drawLine(rect.topRight(), rect.bottomRight());
        else
            p->drawLine(rect.bottomLeft(), rect.bottomRight());
        return;
    case PE_IndicatorToolBarSeparator: {
        PainterStateSaver saver(p, false);
        const QPen first(extendedColor(MenuAndComboboxSplittersColor, QColor()));
        const QPen second(pal.color(QPalette::Base));
        // A horizontal bar gets two upright lines at the left and right edges of the rectangle, a
        // vertical bar two level ones at top and bottom. The ends are trimmed: with rows 0 to 19,
        // the upright lines run from 1 to 17.
        if (opt->state & State_Horizontal) {
            p->setPen(first);
            p->drawLine(rect.left(), rect.top() + 1, rect.left(), rect.bottom() - 2);
            p->setPen(second);
            p->drawLine(rect.right(), rect.top() + 1, rect.right(), rect.bottom() - 2);
        } else {
            p->setPen(first);
            p->drawLine(rect.left() + 1, rect.top(), rect.right() - 2, rect.top());
            p->setPen(second);
            p->drawLine(rect.left() + 1, rect.bottom(), rect.right() - 2, rect.bottom());
        }
        return;
    }
    case PE_PanelStatusBar: {
        PainterStateSaver saver(p, false);
        // The background comes from the application's palette, so a palette set on the status bar
        // itself changes only the line on top.
        p->fillRect(rect, QGuiApplication::palette().brush(QPalette::Window));
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        p->drawLine(rect.topLeft(), rect.topRight());
        return;
    }
    default:
        break;
    }

    // The style's own elements, numbered 1 to 6 from PE_CustomBase. Each of them returns here,
    // including 6, which draws nothing; higher numbers go on to OrvikStyle.
    if (pe > PE_CustomBase && pe <= PE_CustomBase + 6) {
        switch (int(pe - PE_CustomBase)) {
        case 1: {
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
            if (item && item->version >= 4)
                p->fillRect(rect, color(BrushPresetUncheckedColor, QColor()));
            return;
        }
        case 2: {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
            if (!frame || frame->version < 3)
                return;
            const QColor c = extendedColor(NotificationsNewsItemBackgroundColor, QColor());
            p->setRenderHint(QPainter::Antialiasing, true);
            // Pen and brush share one colour, so the outline merges with the fill and no border
            // shows.
            p->setPen(c);
            p->setBrush(c);
            p->drawRoundedRect(QRectF(rect), 12.0, 12.0);
            p->setRenderHint(QPainter::Antialiasing, false);
            return;
        }
        case 3: {
            if (!qstyleoption_cast<const QStyleOptionToolButton*>(opt))
                return;
            p->setBrush(Qt::NoBrush);
            p->setPen(color(ComboBoxFrameColor, QColor()));
            p->setRenderHint(QPainter::Antialiasing, true);
            // Rounding to a whole pixel width, with an inset of half of it, keeps the outline
            // sharp and inside the rectangle.
            const qreal t = qRound(scaled(1));
            p->drawRoundedRect(
                QRectF(rect.x() + t / 2, rect.y() + t / 2, rect.width() - t, rect.height() - t), scaled(4),
                scaled(4));
            p->setRenderHint(QPainter::Antialiasing, false);
            return;
        }
        case 4: {
            if (!qstyleoption_cast<const QStyleOptionToolButton*>(opt))
                return;
            QColor c = color(MenuItemHighlight, QColor());
            // About half opaque (128 of 255), so what was painted before shows through and this
            // highlight can lie over it.
            c.setAlpha(128);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect.x() + 1, rect.y() + 1, rect.width() - 2, rect.height() - 2),
                                scaled(4), scaled(4));
            p->fillPath(path, c);
            return;
        }
        case 5: {
            if (!qstyleoption_cast<const QStyleOptionToolButton*>(opt))
                return;
            const QColor c = enabled ? color(IndicatorArrowBase, pal.color(QPalette::Dark))
                                     : color(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
            p->setPen(c);
            p->setBrush(c);
            // Grows to the smallest rectangle that holds all listed parts. It starts out null, and
            // uniting with a null rectangle returns the other one, so the origin isn't drawn into
            // the result.
            QRect bounds;
            if (const StyleOptionToolButtonRects* withRects = toolButtonRects(opt))
                for (const QRect& part : withRects->rects)
                    bounds |= part;
            const double s = scale();
            // Lies 5 and 3 scaled pixels left of and above the middle of the bounds, which centres
            // a picture of 10 by 6 placed there. For bounds of 20 by 12 at the origin and a scale
            // of 1, it is (5, 3).
            const QPointF centre(bounds.left() + bounds.width() * 0.5 - 5 * s,
                                 bounds.top() + bounds.height() * 0.5 - 3 * s);
            // The application style's object name is part of the resource path, so each style name
            // needs its own folder with both arrow pictures; renaming a style means moving them
            // too.
            const QString app = QApplication::style()->objectName();
            const QString path = QStringLiteral(":/Styles/") + app +
                                 (enabled ? QStringLiteral("/components/arrow_down-normal.svg")
                                          : QStringLiteral("/components/arrow_down-disabled.svg"));
            p->setRenderHint(QPainter::Antialiasing, true);
            drawLightenedPixmap(p, path, centre, app == QLatin1String("ModernGray") ? 150 : 100);
            p->setRenderHint(QPainter::Antialiasing, false);
            return;
        }
        default:
            return;
        }
    }
    // Reached only by elements that no case above has taken. It gets the same option, so while
    // FakeEnabled is in force the base class also sees it as enabled.
    OrvikStyle::drawPrimitive(pe, opt, p, w);
}

} // namespace Orvik::Style
